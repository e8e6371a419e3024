// The jewel store, the sale packages and the purchase flow they share with the quick offers:
// what is credited, exactly once, whoever takes the host's answer.
#include <gtest/gtest.h>

#include "Popup_Fixture.h"

namespace popup_test {
namespace {

using eng::Vec2;

class Store_Test : public Popup_Test {
protected:
    // Opens the store over a new map and waits for the slide to end. The log is emptied last,
    // because opening writes Main.Set_Hide 2 and some tests compare the whole log.
    Fake_Main* Open_Store() {
        Fake_Main* map = Run_Host<Fake_Main>();
        map->jewel.Set_Visible(true);
        Settle();
        calls.clear();
        return map;
    }
};

TEST_F(Store_Test, OpensSlidingInAndClosesOnceWithTheMapRestored) {
    Fake_Main* map = Run_Host<Fake_Main>();
    map->jewel.Set_Visible(true);
    eng::Sprite* panel = map->jewel.Get_Panel();
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ(map, panel->parent());
    EXPECT_EQ(100, panel->localZ());
    EXPECT_EQ(Vec2(-420, 380), panel->position());
    EXPECT_EQ("Main.Set_Hide 2", calls.joined());
    Settle();
    EXPECT_EQ(Vec2(240, 380), panel->position());
    auto* title = dynamic_cast<eng::Label*>(panel->childByTag(1000));
    ASSERT_NE(nullptr, title);
    EXPECT_EQ(g_TEXT.Get_Text(18), title->text());
    // Prices the host never reported read as the "buy" text.
    for (int i = 0; i < Popup_Jewel::ROW_COUNT; ++i) EXPECT_EQ(g_TEXT.Get_Text(37), map->jewel.Get_Row(i).m_pPrice->text());

    calls.clear();
    // The back key starts the close. The second key and the press on the close button come while
    // the panel is still moving, so a store that took them too would log Main.Set_Show 2 more than
    // once.
    back();
    step(5, 10);
    EXPECT_TRUE(map->jewel.Get_Visible()) << "still sliding out";
    back();  // a second back key during the slide
    Press(map->jewel.Get_Close());
    Settle();
    EXPECT_FALSE(map->jewel.Get_Visible());
    EXPECT_EQ("Main.Set_Show 2", calls.joined());
}

TEST_F(Store_Test, CreditsEachPackWithItsConfiguredBonus) {
    struct Case {
        int product;
        int percent[5];  // by slot: 10, 50, 110, 360, 1,400 jewels
        int credited;
    };
    // Products are not in slot order: 2, 3, 0, 4 and 1 sell slots 0 to 4. The credit is the base
    // plus its percentage: product 0 has slot 2, so 110 + 10% = 121, and product 4 has slot 3, so
    // 360 + 25% = 450. The last row puts the bonus on slot 2 while product 4 is bought, so 360
    // stays 360.
    const Case kCases[] = {
        {0, {0, 0, 10, 0, 0}, 121}, {0, {0, 0, 0, 0, 0}, 110}, {4, {0, 0, 0, 25, 0}, 450}, {1, {0, 0, 0, 0, 40}, 1960},
        {2, {100, 0, 0, 0, 0}, 20}, {3, {0, 30, 0, 0, 0}, 65}, {2, {0, 0, 0, 0, 0}, 10},   {4, {0, 0, 10, 0, 0}, 360},
    };
    Fake_Main* map = Open_Store();
    for (const Case& c : kCases) {
        Set_Percent(c.percent[0], c.percent[1], c.percent[2], c.percent[3], c.percent[4]);
        // A balance that is not zero shows that the pack is added and not stored over it: 5 + 121
        // = 126 in the first row.
        g_Info.Set_Jewel(5);
        calls.clear();
        const int saves = Saves();
        const int toasts = Toasts(89);
        Press(map->jewel.Get_Buy(c.product));
        // 0 marks a purchase that was asked and waits for its answer; -1, tested after the answer,
        // means that nothing is outstanding.
        EXPECT_EQ(0, g_InApp_Billing_Result) << c.product;
        EXPECT_EQ(c.product, map->jewel.Get_Select_Product());
        Purchase_Result(1);
        EXPECT_EQ(5 + c.credited, g_Info.Get_Jewel()) << "product " << c.product;
        EXPECT_EQ(-1, g_InApp_Billing_Result);
        EXPECT_EQ(-1, map->jewel.Get_Select_Product());
        EXPECT_EQ(saves + 1, Saves());
        EXPECT_EQ(toasts + 1, Toasts(89));
        EXPECT_EQ(1, calls.count("Main.Set_Jewel " + std::to_string(5 + c.credited))) << calls.joined();
    }
    EXPECT_FALSE(test::Read_File(writable() + "root.txt").empty());
}

TEST_F(Store_Test, ExtraBonusMarksShowForTwentyAndThirtyPercentOnly) {
    Set_Percent(20, 30, 25, 0, 20);
    Fake_Main* map = Run_Host<Fake_Main>();
    map->jewel.Set_Visible(true);
    // Products 2, 3, 0, 4, 1 hold slots 0..4.
    EXPECT_TRUE(map->jewel.Get_Mark(2)->visible());
    EXPECT_EQ("mark_jewel_20per.png", map->jewel.Get_Mark(2)->frameName());
    EXPECT_TRUE(map->jewel.Get_Mark(3)->visible());
    EXPECT_EQ("mark_jewel_30per.png", map->jewel.Get_Mark(3)->frameName());
    // Slot 2 does have a bonus, 25 percent, but no mark goes with that figure, so product 0 shows
    // none. Product 4 has slot 3, with no bonus at all.
    EXPECT_FALSE(map->jewel.Get_Mark(0)->visible());
    EXPECT_FALSE(map->jewel.Get_Mark(4)->visible());
    EXPECT_TRUE(map->jewel.Get_Mark(1)->visible());
}

TEST_F(Store_Test, ResultsAreCreditedOnceAndOnlyForWhatWasAsked) {
    Fake_Main* map = Open_Store();
    g_Info.Set_Jewel(0);

    // Twice: the second answer finds nothing outstanding.
    Press(map->jewel.Get_Buy(3));
    Purchase_Result(1);
    // The first answer has put the billing result back to -1, so this one has no purchase to
    // belong to and the balance stays at 50.
    Purchase_Result(1);
    step(3, 10);
    EXPECT_EQ(50, g_Info.Get_Jewel());
    EXPECT_EQ(-1, g_InApp_Billing_Result);

    // A press while a purchase is pending changes nothing.
    Press(map->jewel.Get_Buy(3));
    Press(map->jewel.Get_Buy(0));
    // Two requests in the whole test so far: the finished one and this press on product 3. The
    // press on product 0 did not reach the host.
    EXPECT_EQ(2, Purchases_Asked());
    EXPECT_EQ(3, map->jewel.Get_Select_Product());
    Purchase_Result(2);
    EXPECT_EQ(50, g_Info.Get_Jewel()) << "a failure credits nothing";
    EXPECT_EQ(-1, g_InApp_Billing_Result);
    EXPECT_EQ(-1, map->jewel.Get_Select_Product());

    // Nothing asked at all.
    Native_Callback::InAppBillingResult(1);
    step(3, 10);
    EXPECT_EQ(50, g_Info.Get_Jewel());
    EXPECT_EQ(-1, g_InApp_Billing_Result);
    // Still the one message from the first success: the repeated, failed and unasked answers
    // announced nothing.
    EXPECT_EQ(1, Toasts(89));

    // Late: the store slid out before the answer; it is still credited, and shown on the map.
    Press(map->jewel.Get_Buy(0));
    map->jewel.Callback_Close(nullptr);
    Settle();
    ASSERT_FALSE(map->jewel.Get_Visible());
    // Emptied after the slide, so the calls made by closing are gone and the log can show that the
    // late answer leads to one call and no more. The balance goes from 50 to 50 + 110 = 160.
    calls.clear();
    Purchase_Result(1);
    EXPECT_EQ(160, g_Info.Get_Jewel());
    EXPECT_EQ("Main.Set_Jewel 160", calls.joined());
}

TEST_F(Store_Test, APurchaseWhosePopupWentIsCreditedByTheMapOnce) {
    g_Info.Set_Jewel(0);
    // Asked from a stage's continue offer; the stage is then replaced by the world map.
    Fake_Stage* stage = Run_Host<Fake_Stage>();
    stage->cont_quick.Set_Visible(true, 9);
    Press(stage->cont_quick.Get_Buy(1));
    ASSERT_EQ(1, Purchases_Asked());
    eng::Scene* next = eng::create<eng::Scene>();
    Fake_Main* map = eng::create<Fake_Main>(&calls);
    next->addChild(map);
    eng::rt().replaceScene(next);
    step(2, 10);
    ASSERT_EQ("Fake_Main", sceneName());
    EXPECT_EQ(-1, g_InApp_Billing_Result) << "nobody on the map owns it";

    calls.clear();
    Purchase_Result(1);
    step(3, 10);
    EXPECT_EQ(1400, g_Info.Get_Jewel());
    EXPECT_EQ(-1, g_InApp_Billing_Result);
    EXPECT_EQ(1, calls.count("Main.Set_Jewel 1400"));

    // A later purchase is its own.
    map->jewel.Set_Visible(true);
    Settle();
    Press(map->jewel.Get_Buy(2));
    Purchase_Result(1);
    // 1400 + 10: had the first purchase still been held somewhere, this answer could have credited
    // it again.
    EXPECT_EQ(1410, g_Info.Get_Jewel());
}

TEST_F(Store_Test, AHostThatCannotSellLeavesNothingPending) {
    // Without this method there is no answer to wait for. Both marks must be back at -1 straight
    // after the press, or later presses would be turned away as if a purchase were pending.
    host().Remove_Method("purchaseIAB");
    Fake_Main* map = Open_Store();
    Press(map->jewel.Get_Buy(0));
    EXPECT_EQ(-1, g_InApp_Billing_Result);
    EXPECT_EQ(-1, map->jewel.Get_Select_Product());
}

class Package_Test : public Popup_Test {
protected:
    static void Offer(int type) { g_Info.Set_Package(type); }
};

TEST_F(Package_Test, BuysEachPackageWithItsBundleAndUnlimitedHearts) {
    struct Case {
        int type, product, jewels, cross, rainbow, moves, colour, title;
        const char* banner;
        const char* contents;
    };
    const Case kCases[] = {
        {1, 5, 10, 2, 0, 2, 0, 35, "special", "event_img_package_special.png"},
        {2, 6, 30, 0, 3, 0, 3, 36, "premium", "event_img_package_premium.png"},
    };
    for (const Case& c : kCases) {
        // A new Info for each case, because the item counts below are compared as totals and the
        // first bundle would otherwise still be in them.
        g_Info = Info();
        g_Info.Set_Jewel(1);
        // 40 minutes of unlimited hearts left: the package gives two hours from now, not more.
        g_Info.Save_HI(2400);
        Offer(c.type);
        Fake_Main* map = Run_Host<Fake_Main>();
        map->package.Set_Visible(true);
        EXPECT_EQ(101, map->package.Get_Panel()->localZ());
        EXPECT_EQ(Vec2(900, 380), map->package.Get_Panel()->position()) << "slides in from the right";
        Settle();
        EXPECT_EQ(g_TEXT.Get_Text(c.title), map->package.Get_Title()->text());
        EXPECT_EQ(c.banner, map->package.Get_Banner()->animationName(0));
        EXPECT_EQ(c.contents, map->package.Get_Contents()->frameName());
        EXPECT_EQ(g_TEXT.Get_Text(37), map->package.Get_Price()->text());

        const int saves = Saves();
        Press(map->package.Get_Buy());
        EXPECT_EQ(c.product, Product_Asked(Purchases_Asked() - 1));
        Purchase_Result(1);
        EXPECT_EQ(1 + c.jewels, g_Info.Get_Jewel()) << c.type;
        EXPECT_EQ(c.cross, g_Info.Get_Item_Hammer_Cross_Count());
        EXPECT_EQ(c.rainbow, g_Info.Get_Item_Hammer_Color_Count());
        EXPECT_EQ(c.moves, g_Info.Get_Item_Move_Count());
        EXPECT_EQ(c.colour, g_Info.Get_Item_Color_Count());
        // 7,200 seconds are the two hours. Adding them to the 2,400 left would give 9,600.
        EXPECT_FLOAT_EQ(7200, g_Info.Get_Heart_Infinity_Time());
        EXPECT_EQ(saves + 1, Saves());
        EXPECT_EQ(0, Toasts(89)) << "packages show no message";
        EXPECT_EQ(1, calls.count("Main.Set_Jewel " + std::to_string(1 + c.jewels)));
        calls.clear();
    }
}

TEST_F(Package_Test, ClosingAlwaysContinuesTheLobbyQueueOnce) {
    Offer(1);
    Fake_Main* map = Run_Host<Fake_Main>();
    map->package.Set_Visible(true);
    Settle();
    calls.clear();
    back();
    step(3, 10);
    back();
    // A third attempt to close, after the two back keys. The exact log below has room for one
    // Main.Popup_Show, so the lobby queue moves on by one step.
    map->package.Callback_Close(nullptr);
    Settle();
    EXPECT_FALSE(map->package.Get_Visible());
    EXPECT_EQ("Main.Set_Show 0, Main.Popup_Show", calls.joined());
    EXPECT_EQ(Vec2(900, 380), map->package.Get_Panel()->position());
}

TEST_F(Package_Test, NoSaleStartsNoPurchaseAndALateSuccessIsStillCredited) {
    Offer(0);
    Fake_Main* map = Run_Host<Fake_Main>();
    map->package.Set_Visible(true);
    Settle();
    Press(map->package.Get_Buy());
    EXPECT_EQ(0, Purchases_Asked());

    Offer(2);
    map->package.Set_Visible(false);
    Settle();
    map->package.Set_Visible(true);
    Settle();
    Press(map->package.Get_Buy());
    // Closed before the answer comes: the bundle of package 2 must arrive although its popup is no
    // longer shown.
    map->package.Callback_Close(nullptr);
    Settle();
    Purchase_Result(1);
    EXPECT_EQ(30, g_Info.Get_Jewel());
    EXPECT_EQ(3, g_Info.Get_Item_Color_Count());
}

TEST_F(Package_Test, TheStoreDoesNotTakeThePackagesSuccess) {
    Offer(1);
    Fake_Main* map = Run_Host<Fake_Main>();
    map->jewel.Set_Visible(true);
    Settle();
    Press(map->jewel.Get_Buy(2));
    Purchase_Result(1);
    ASSERT_EQ(10, g_Info.Get_Jewel());
    map->jewel.Set_Visible(false);
    Settle();

    map->package.Set_Visible(true);
    Settle();
    Press(map->package.Get_Buy());
    Purchase_Result(1);
    EXPECT_EQ(20, g_Info.Get_Jewel());
    // The hammers tell who took the answer. Both purchases bring 10 jewels, so a balance of 20
    // would also fit a store that credited its own pack twice.
    EXPECT_EQ(2, g_Info.Get_Item_Hammer_Cross_Count());
    EXPECT_EQ(1, Toasts(89)) << "only the store's own purchase was announced";
}

}  // namespace
}  // namespace popup_test
