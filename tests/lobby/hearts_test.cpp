// The world map's hearts clock: the catch-up when the map opens or the app returns, the refill
// every 1,800 s, unlimited periods and the clock set back.
#include <cstdio>

#include "Lobby_Fixture.h"

namespace lobby_test {
namespace {

class Hearts_Test : public Lobby_Test {
protected:
    // "HR.txt" says the running refill period began `ago` seconds before now.
    void Period_Began(long ago) { g_Info.Save_Heart(-ago); }
    int64_t Now() { return clock().seconds(); }
    std::string Heart_Text(Scene_Main* map) { return map->Get_Heart_Label()->text(); }
};

TEST_F(Hearts_Test, CatchUpWhenTheMapOpens) {
    const struct {
        const char* name;
        int hearts;
        long began;  // seconds before opening; -1: no "HR.txt"
        int expected;
        float countdown;  // 0: full
        const char* label;
        long periodBegan;  // "HR.txt" afterwards, seconds before now
    } kCases[] = {
        {"3 hearts, 4,000 s later", 3, 4000, 5, 0, nullptr, 0},    {"2 hearts, 2,000 s later", 2, 2000, 3, 1600, "26:40", 200},
        {"4 hearts, 10 s later", 4, 10, 4, 1790, "29:50", 10},     {"no HR.txt", 1, -1, 5, 0, nullptr, 0},
        {"clock set back 5,000 s", 2, -5000, 2, 1800, "30:00", 0}, {"a damaged count below 0", -3, 1900, 1, 1700, "28:20", 100},
    };
    for (const auto& c : kCases) {
        std::remove((writable() + "HR.txt").c_str());
        if (c.began >= 0) {
            Period_Began(c.began);
        } else if (c.began < -1) {
            // The period's start lies in the future: the device clock went back.
            g_Info.Save_Heart(-c.began);
        }
        g_Info.Set_Heart(c.hearts);
        // Read as set-up leaves it, before a frame counts down.
        Scene_Main* map = Scene_Main::create();
        ASSERT_NE(nullptr, map);
        EXPECT_EQ(c.expected, g_Info.Get_Heart()) << c.name;
        EXPECT_NEAR(c.countdown, map->Get_Heart_Time(), 0.05) << c.name;
        EXPECT_EQ(c.countdown == 0, map->Get_Full_Sign()->visible()) << c.name;
        EXPECT_EQ(c.countdown != 0, map->Get_Heart_Label()->visible()) << c.name;
        if (c.label) { EXPECT_EQ(c.label, Heart_Text(map)) << c.name; }
        EXPECT_EQ(Now() - c.periodBegan, g_Info.Load_Heart()) << c.name;
    }
}

TEST_F(Hearts_Test, FullHeartsLeaveTheRefillFileAlone) {
    Period_Began(123);
    const long before = g_Info.Load_Heart();
    g_Info.Set_Heart(5);
    Run_Map();
    clock().advanceSeconds(50);
    EXPECT_EQ(before, g_Info.Load_Heart());
}

TEST_F(Hearts_Test, AHeartReturnsWhenTheCountdownEnds) {
    Period_Began(1797);
    g_Info.Set_Heart(4);
    Scene_Main* map = Run_Map();
    EXPECT_NEAR(3, map->Get_Heart_Time(), 0.05);
    const int saves = Saves();
    stepSeconds(1.0);
    EXPECT_EQ(4, g_Info.Get_Heart());
    EXPECT_EQ("00:02", Heart_Text(map).substr(0, 5));
    stepSeconds(2.1);
    EXPECT_EQ(5, g_Info.Get_Heart());
    EXPECT_FLOAT_EQ(0, map->Get_Heart_Time());
    EXPECT_TRUE(map->Get_Full_Sign()->visible());
    EXPECT_FALSE(map->Get_Heart_Label()->visible());
    EXPECT_EQ(Now(), g_Info.Load_Heart()) << "a new period begins";
    EXPECT_EQ(saves + 1, Saves());
    EXPECT_NE(nullptr, test::Find_Node(map->Get_Heart_Count()->Get_Container(), "frame:no_wb_05.png"));
}

TEST_F(Hearts_Test, AReturnedHeartIsKeptOnTheDeviceBeforeTheCloudCopyArrives) {
    // Signed in, the backend copy not here yet: nothing is pushed, but the device keeps the heart
    // that "HR.txt" has already counted.
    host().Answer("IsFaceBook", 1);
    Period_Began(1799);
    g_Info.Set_Heart(4);
    Run_Map();
    stepSeconds(1.5);
    ASSERT_EQ(5, g_Info.Get_Heart());
    EXPECT_EQ(0, Saves());
    Info reloaded;
    reloaded.Load();
    EXPECT_EQ(5, reloaded.Get_Heart());
}

TEST_F(Hearts_Test, BelowFourTheNextPeriodStartsAtOnce) {
    Period_Began(1799);
    g_Info.Set_Heart(1);
    Scene_Main* map = Run_Map();
    stepSeconds(1.5);
    EXPECT_EQ(2, g_Info.Get_Heart());
    EXPECT_NEAR(1800 - 0.5, map->Get_Heart_Time(), 0.1);
    EXPECT_TRUE(map->Get_Heart_Label()->visible());
}

TEST_F(Hearts_Test, ReturnFromTheBackgroundRecounts) {
    Period_Began(100);
    g_Info.Set_Heart(1);
    Scene_Main* map = Run_Map();
    EXPECT_NEAR(1700, map->Get_Heart_Time(), 0.1);
    // An hour away: no frames ran; the first one after the return recounts.
    clock().advanceSeconds(3600);
    Reset_Time_Delta();
    g_Resume_Heart = true;
    step(1, 10);
    EXPECT_FALSE(g_Resume_Heart);
    EXPECT_EQ(3, g_Info.Get_Heart());
    EXPECT_NEAR(1700, map->Get_Heart_Time(), 0.1) << "the period's remainder goes on";

    // The clock set back while away never takes a heart.
    clock().setSeconds(Now() - 7200);
    g_Resume_Heart = true;
    step(1, 10);
    EXPECT_EQ(3, g_Info.Get_Heart());
    EXPECT_GE(map->Get_Heart_Time(), 0);
    EXPECT_LE(map->Get_Heart_Time(), 1800);
}

TEST_F(Hearts_Test, UnlimitedPeriodShowsItsTimeAndEndsBackOnTheClock) {
    Period_Began(0);
    g_Info.Set_Heart(3);
    Scene_Main* map = Run_Map();
    map->Set_Heart_Time_Infinit(3725);
    EXPECT_TRUE(g_Info.Is_HI());
    EXPECT_TRUE(map->Get_Infinity_Icon()->visible());
    EXPECT_FALSE(map->Get_Heart_Count()->Get_Visible());
    EXPECT_FALSE(map->Get_HUD_Item(1)->isEnabled());
    EXPECT_FALSE(map->Get_HUD_Item(1)->childByTag(Scene_Main::TAG_HEART_PLUS)->visible());
    EXPECT_EQ(eng::Vec2(88, 30), map->Get_Heart_Label()->position());
    step(1, 10);
    EXPECT_EQ("01:02:04", Heart_Text(map));

    // A shorter period bought meanwhile never shortens the running one.
    map->Set_Heart_Time_Infinit(60);
    EXPECT_GT(g_Info.Get_Heart_Infinity_Time(), 3700);

    // The heart clock runs on underneath.
    stepSeconds(1800, 2000);
    stepSeconds(0.5, 500);
    EXPECT_EQ(4, g_Info.Get_Heart());
    EXPECT_TRUE(g_Info.Is_HI());
    EXPECT_EQ("00:32:04", Heart_Text(map).substr(0, 8));

    stepSeconds(1926, 2000);
    EXPECT_FALSE(g_Info.Is_HI());
    EXPECT_TRUE(map->Get_HUD_Item(1)->isEnabled());
    EXPECT_TRUE(map->Get_HUD_Item(1)->childByTag(Scene_Main::TAG_HEART_PLUS)->visible());
    EXPECT_FALSE(map->Get_Infinity_Icon()->visible());
    EXPECT_TRUE(map->Get_Heart_Count()->Get_Visible());
    EXPECT_EQ(eng::Vec2(80, 30), map->Get_Heart_Label()->position());
    EXPECT_EQ(5, g_Info.Get_Heart());
    EXPECT_TRUE(map->Get_Full_Sign()->visible());
}

TEST_F(Hearts_Test, UnlimitedPeriodFromAnEarlierRunShowsAtOnce) {
    g_Info.Save_HI(600);
    g_Info.Set_Heart_Infinity_Time(0);
    Scene_Main* map = Run_Map();
    EXPECT_TRUE(g_Info.Is_HI());
    EXPECT_TRUE(map->Get_Infinity_Icon()->visible());
}

// A package's two hours show on the heart bar in the frame they are credited: by the package
// popup that asked, or by the map after that popup has gone.
TEST_F(Hearts_Test, UnlimitedHeartsBoughtOnTheMapShowAtOnce) {
    const struct {
        int hearts;
        bool closedFirst;
    } kCases[] = {{3, false}, {5, false}, {3, true}, {5, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.hearts << " hearts, popup closed first " << c.closedFirst);
        g_Info = Info();
        g_Info.Set_Main(true);
        g_Info.Set_Heart(c.hearts);
        g_Info.Set_Stage(30);
        g_Info.Set_Stage_Select(29);
        g_Info.Set_Review(1);
        std::remove((writable() + "HI.txt").c_str());
        Period_Began(0);
        Config config;
        config.package = 1;
        config.packageLeft = 3600;
        Configure(config);
        Scene_Main* map = Run_Map();
        Press(map->Get_HUD_Item(4));
        Settle();
        Popup_Package* package = map->Get_Popup_Package();
        ASSERT_TRUE(package->Get_Visible());
        Press(package->Get_Buy());
        ASSERT_EQ(0, g_InApp_Billing_Result) << "the purchase is asked for";
        if (c.closedFirst) {
            package->Callback_Close(nullptr);
            Settle();
        }
        EXPECT_FALSE(map->Get_Infinity_Icon()->visible());
        Native_Callback::InAppBillingResult(1);
        step(1, 10);
        step(1, 10);
        ASSERT_TRUE(g_Info.Is_HI());
        EXPECT_TRUE(map->Get_Infinity_Icon()->visible());
        EXPECT_FALSE(map->Get_Heart_Count()->Get_Visible());
        EXPECT_FALSE(map->Get_Full_Sign()->visible());
        EXPECT_TRUE(map->Get_Heart_Label()->visible());
        EXPECT_EQ(eng::Vec2(88, 30), map->Get_Heart_Label()->position());
        EXPECT_EQ("01:59:59", Heart_Text(map));
        EXPECT_FALSE(map->Get_HUD_Item(1)->isEnabled());
        EXPECT_FALSE(map->Get_HUD_Item(1)->childByTag(Scene_Main::TAG_HEART_PLUS)->visible());
    }
}

TEST_F(Hearts_Test, SetHeartFromPostsAndTheRefill) {
    Period_Began(0);
    g_Info.Set_Heart(2);
    Scene_Main* map = Run_Map();
    stepSeconds(100, 1000);
    map->Set_Heart(3, false);
    EXPECT_EQ(3, g_Info.Get_Heart());
    EXPECT_NEAR(1700, map->Get_Heart_Time(), 0.5) << "the running countdown keeps its value";
    map->Set_Heart(5, true);
    EXPECT_EQ(5, g_Info.Get_Heart());
    EXPECT_FLOAT_EQ(0, map->Get_Heart_Time());
    EXPECT_TRUE(map->Get_Full_Sign()->visible());
    EXPECT_EQ(Now(), g_Info.Load_Heart());
    map->Set_Heart(9, false);
    EXPECT_EQ(5, g_Info.Get_Heart());
}

}  // namespace
}  // namespace lobby_test
