// What the world map does so that nothing the player earns or pays for is lost: the daily bonus
// taken however the popup is left and whenever it becomes due, a purchase the host never answers,
// and a backend copy that arrives after Start.
#include <string>

#include "Lobby_Fixture.h"
#include "Purchase_Flow.h"

namespace lobby_test {
namespace {

class Map_Saves_Test : public Lobby_Test {
protected:
    Scene_Main* Map_At(int reached) {
        g_Info.Set_Stage(reached);
        g_Info.Set_Stage_Select(reached);
        g_Info.Set_Review(1);
        return Run_Map();
    }
    static std::string Bonus_File_Day(const std::string& bytes) { return bytes.size() == 13 ? bytes.substr(0, 12) : ""; }
    std::string Today() const {
        const eng::LocalDate d = const_cast<Map_Saves_Test*>(this)->clock().localDate(clock_seconds());
        std::string s;
        for (int32_t v : {d.year, d.month, d.day}) {
            for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
        }
        return s;
    }
    int64_t clock_seconds() const { return const_cast<Map_Saves_Test*>(this)->clock().seconds(); }
    int Toasts(int textId) {
        int n = 0;
        for (const auto& c : host().Calls_To("MessageShow")) n += c.args.at(0).text == g_TEXT.Get_Text(textId);
        return n;
    }
};

// The daily bonus cannot be turned down: the back key takes it as OK does, and the map stays.
TEST_F(Map_Saves_Test, TheBackKeyTakesTheDailyBonusAsOkDoes) {
    g_Info.Set_Main(false);
    g_Info.Set_Jewel(10);
    Config config;
    config.bonusDue = true;
    Configure(config);  // day 1: 3 jewels
    Scene_Main* map = Map_At(5);
    ASSERT_TRUE(map->Get_Daily_Bonus()->Get_Visible());
    Settle();
    back();
    ASSERT_EQ(0, map->Get_Leaving()) << "the key does not leave for the title";
    EXPECT_FALSE(map->Get_Daily_Bonus()->Get_Visible());
    EXPECT_EQ(13, g_Info.Get_Jewel());
    EXPECT_EQ(Today(), Bonus_File_Day(test::Read_File(writable() + "Bonus.txt"))) << "the day is taken";
    Settle();
    back();
    EXPECT_EQ(1, map->Get_Leaving());
    EXPECT_EQ(13, g_Info.Get_Jewel());
}

// The configuration (and with it the day's bonus) arrives after the map's queue was filled: the
// bonus shows as soon as nothing else does, and is taken once.
TEST_F(Map_Saves_Test, ADailyBonusThatBecomesDueOnTheMapIsShown) {
    g_Info.Set_Main(false);
    g_Info.Set_Jewel(10);
    Scene_Main* map = Map_At(5);
    Settle();
    ASSERT_FALSE(map->Get_Daily_Bonus()->Get_Visible());
    Press(map->Get_HUD_Item(2));  // the options popup is open when the reply lands
    Settle(0.5);
    ASSERT_TRUE(map->Get_Popup_Option()->Get_Visible());
    Config config;
    config.bonusDue = true;
    Configure(config);
    ASSERT_EQ(1, g_Info.Get_Daily_Bonus());
    Settle();
    EXPECT_FALSE(map->Get_Daily_Bonus()->Get_Visible()) << "not over another popup";
    back();
    ASSERT_TRUE(runUntil([&] { return map->Get_Daily_Bonus()->Get_Visible(); }, 2.0));
    EXPECT_EQ("x3", map->Get_Daily_Bonus()->Get_Amount_Label()->text());
    Settle();
    Press(map->Get_Daily_Bonus()->Get_Ok());
    EXPECT_EQ(13, g_Info.Get_Jewel());
    Settle(2.0);
    EXPECT_FALSE(map->Get_Daily_Bonus()->Get_Visible()) << "once";
    EXPECT_EQ(13, g_Info.Get_Jewel());
}

// A purchase the host never answers holds the map for the wait and no longer: then the map and
// the store work again, the player is told to try later, and the late answer is still credited,
// once, as is the next purchase's own.
TEST_F(Map_Saves_Test, APurchaseTheHostNeverAnswersFreesTheMapAfterItsWait) {
    g_Info.Set_Jewel(0);
    Scene_Main* map = Map_At(20);
    Settle();
    Press(map->Get_HUD_Item(0));
    Settle();
    Popup_Jewel* store = map->Get_Popup_Jewel();
    ASSERT_TRUE(store->Get_Visible());
    Press(store->Get_Buy(3));  // 50 jewels
    ASSERT_EQ(0, g_InApp_Billing_Result);
    stepSeconds(Purchase_Flow::WAIT_SECONDS - 1);
    back();
    Settle();
    EXPECT_TRUE(store->Get_Visible()) << "still waiting: the back key is refused";
    EXPECT_EQ(0, Toasts(Purchase_Flow::TEXT_TRY_LATER));

    stepSeconds(2);
    EXPECT_EQ(-1, g_InApp_Billing_Result);
    EXPECT_EQ(1, Toasts(Purchase_Flow::TEXT_TRY_LATER)) << "the player is told";
    back();
    Settle();
    EXPECT_FALSE(store->Get_Visible()) << "the back key works again";
    Tap_Stage(map, 3);
    EXPECT_TRUE(map->Get_Popup_Play()->Get_Visible()) << "and so do map touches";
    back();
    Settle();

    Press(map->Get_HUD_Item(0));
    Settle();
    Press(store->Get_Buy(2));  // 10 jewels: the store sells again
    EXPECT_EQ(2, host().Count("purchaseIAB"));
    Native_Callback::InAppBillingResult(1);  // the first purchase's late answer
    step(2, 10);
    EXPECT_EQ(50, g_Info.Get_Jewel());
    Native_Callback::InAppBillingResult(1);
    step(2, 10);
    EXPECT_EQ(60, g_Info.Get_Jewel());
    Native_Callback::InAppBillingResult(1);  // nothing more is owed
    step(2, 10);
    EXPECT_EQ(60, g_Info.Get_Jewel());
    EXPECT_EQ(-1, g_InApp_Billing_Result);
}

// Signed in, Start pressed before the backend copy came: when it lands on the map and wins, the
// map shows it, and the next save pushes it, not the device's older state.
TEST_F(Map_Saves_Test, ABackendCopyThatArrivesOnTheMapIsComparedAndShown) {
    host().Answer("IsFaceBook", 1);
    g_Info.Set_Player_Id_Source([] { return "1234567890"; });
    g_Info.Set_Jewel(77);
    g_Info.Set_Stage(5);
    g_Info.CHK_SAVE_DATA();  // Start
    g_Info.Save();
    Scene_Main* map = Map_At(5);
    Settle();
    ASSERT_EQ("ch_01_btn_stage_off.png", map->Get_Stage_Btn(30).m_pBtn->frameName());
    const size_t pushes = host().Calls_To("SaveJNI").size();
    std::vector<int32_t> ranks(420, 0), scores(420, 0);
    Native_Callback::LoadJNI(50, 0, 0, 0, 0, 0, 0, 0, 500, 5, "", "", ranks.data(), ranks.size(), scores.data(), scores.size());
    step(2, 10);
    EXPECT_EQ(50, g_Info.Get_Stage());
    EXPECT_EQ(500, g_Info.Get_Jewel());
    EXPECT_EQ("ch_01_btn_stage.png", map->Get_Stage_Btn(30).m_pBtn->frameName());
    EXPECT_NE(nullptr, test::Find_Node(map->Get_Jewel_Count()->Get_Container(), "frame:no_wb_05.png"));
    g_Info.Save();
    const auto calls = host().Calls_To("SaveJNI");
    ASSERT_GT(calls.size(), pushes);
    for (size_t i = pushes; i < calls.size(); ++i) EXPECT_EQ(50, calls[i].args[0].value) << i;
}

}  // namespace
}  // namespace lobby_test
