// The quick jewel offer and the item shop: which pack is offered, who is hidden and given back,
// what a purchase takes and adds.
#include <gtest/gtest.h>

#include <functional>

#include "Popup_Fixture.h"

namespace popup_test {
namespace {

using eng::Vec2;

class Quick_Test : public Popup_Test {};

// The offer is the smallest of the 10, 50, 110, 360 and 1400 packs that is not below the need, so
// 50 still gets the 50 pack and 51 moves on to 110. Product numbers do not follow size: in that
// order the packs are products 2, 3, 0, 4 and 1. A zero or negative need falls to the 10 pack.
TEST_F(Quick_Test, OffersTheSmallestPackThatCoversTheNeed) {
    struct Case {
        int need, product;
        const char* amount;
    };
    // The limits 10, 50, 110 and 360 each appear together with the value just above them, so a
    // comparison that is off by one fails here.
    const Case kCases[] = {
        {-5, 2, "text_10.png"},   {0, 2, "text_10.png"},    {6, 2, "text_10.png"},    {9, 2, "text_10.png"},
        {10, 2, "text_10.png"},   {11, 3, "text_50.png"},   {49, 3, "text_50.png"},   {50, 3, "text_50.png"},
        {51, 0, "text_110.png"},  {57, 0, "text_110.png"},  {110, 0, "text_110.png"}, {111, 4, "text_360.png"},
        {115, 4, "text_360.png"}, {129, 4, "text_360.png"}, {360, 4, "text_360.png"}, {361, 1, "text_1400.png"},
    };
    Fake_Stage* stage = Run_Host<Fake_Stage>();
    Popup_Jewel_Quick& quick = stage->cont_quick;
    for (const Case& c : kCases) {
        quick.Set_Visible(true, c.need);
        EXPECT_EQ(c.product, quick.Get_Product()) << c.need;
        EXPECT_EQ(c.amount, quick.Get_Card(0).m_pAmount->frameName()) << c.need;
        // The second card holds the 1400 pack whatever the need is; at 361 both cards therefore
        // show the same pack.
        EXPECT_EQ("text_1400.png", quick.Get_Card(1).m_pAmount->frameName());
        EXPECT_EQ("img_jewel_04.png", quick.Get_Card(1).m_pIcon->frameName());
        quick.Set_Visible(false, 0);
    }
}

TEST_F(Quick_Test, ExtraBonusMarkFollowsTheCardsPack) {
    // The percentages go by pack size, not by product number: the first, 20, lands on the 10 pack
    // (product 2) and the last, 30, on the 1400 pack (product 1).
    Set_Percent(20, 0, 0, 0, 30);
    Fake_Stage* stage = Run_Host<Fake_Stage>();
    Popup_Jewel_Quick& quick = stage->cont_quick;
    quick.Set_Visible(true, 9);
    EXPECT_TRUE(quick.Get_Mark(0)->visible());
    EXPECT_EQ("mark_jewel_20per.png", quick.Get_Mark(0)->frameName());
    EXPECT_EQ("mark_jewel_30per.png", quick.Get_Mark(1)->frameName());
    quick.Set_Visible(false, 0);
    // A need of 100 puts the 110 pack on the first card. Its bonus is 0, so the mark that the
    // earlier showing turned on has to be hidden again.
    quick.Set_Visible(true, 100);
    EXPECT_FALSE(quick.Get_Mark(0)->visible());
    EXPECT_TRUE(quick.Get_Mark(1)->visible());
}

TEST_F(Quick_Test, HidesItsOwnerAndGivesItBackOnce) {
    Fake_Stage* stage = Run_Host<Fake_Stage>();
    Popup_Jewel_Quick& quick = stage->cont_quick;
    quick.Set_Visible(true, 9);
    EXPECT_EQ(stage, quick.Get_Panel()->parent());
    EXPECT_EQ(102, quick.Get_Panel()->localZ());
    EXPECT_EQ(Vec2(240, 430), quick.Get_Panel()->position());
    EXPECT_EQ("Fail.Popup_Opened", calls.joined());
    Press(quick.Get_Close());
    // The close button has already closed the offer, so this call must change nothing; otherwise a
    // second Popup_Closed would give the owner back twice.
    quick.Set_Visible(false, 0);
    EXPECT_FALSE(quick.Get_Visible());
    EXPECT_EQ("Fail.Popup_Opened, Fail.Popup_Closed", calls.joined());
}

TEST_F(Quick_Test, ASuccessRefreshesEveryJewelCountOfItsOwners) {
    g_Info.Set_Jewel(3);
    Fake_Stage* stage = Run_Host<Fake_Stage>();
    stage->cont_quick.Set_Visible(true, 9);
    Press(stage->cont_quick.Get_Buy(0));
    EXPECT_EQ(2, Product_Asked(0));
    Purchase_Result(1);
    EXPECT_EQ(13, g_Info.Get_Jewel());
    // Opening the offer has already recorded a call, so the refresh is counted by its own text
    // instead of comparing the whole record. 13 is the 3 jewels from the start plus the pack of
    // 10.
    EXPECT_EQ(1, calls.count("Fail.Jewels_Changed 13"));
    EXPECT_EQ(1, Toasts(89));
    EXPECT_TRUE(stage->cont_quick.Get_Visible()) << "the offer stays open";

    // The hearts popup's offer on the world map tells the map and the popup.
    Fake_Main* map = Run_Host<Fake_Main>();
    g_Info.Set_Heart(0);
    map->heart.Set_Visible(true, Popup_Heart::TYPE_EMPTY);
    Settle();
    // Two jewels are too few for the refill, which makes the button open the quick offer instead
    // of filling the hearts.
    g_Info.Set_Jewel(2);
    Press(map->heart.Get_Refill());
    Popup_Jewel_Quick* quick = map->heart.Get_Popup_Jewel_Quick();
    ASSERT_TRUE(quick->Get_Visible());
    EXPECT_EQ(map, quick->Get_Panel()->parent());
    EXPECT_EQ(100, quick->Get_Panel()->localZ());
    calls.clear();
    Press(quick->Get_Buy(1));
    EXPECT_EQ(1, Product_Asked(1));
    Purchase_Result(1);
    // The second card's 1400 jewels are added to the 2 left, and the record was cleared
    // beforehand, so the map must be told exactly once.
    EXPECT_EQ(1402, g_Info.Get_Jewel());
    EXPECT_EQ("Main.Set_Jewel 1402", calls.joined());
}

TEST_F(Quick_Test, TheItemShopsOfferSitsWhereTheShopsScenePutsItAndRefreshesHolderThenShop) {
    struct Case {
        const char* name;
        // Each function starts its host only when its case is reached, so building the table runs
        // no scene.
        std::function<Popup_Item_Shop*()> shop;
        // The depth of the offer, not of the shop. On the event map the two differ: the shop's
        // panel sits at 102 and its offer at 100.
        int z;
        const char* holder_jewels;
    };
    const Case kCases[] = {
        {"world map", [this] { return &Run_Host<Fake_Main>()->play_shop; }, 100, "Play.Jewels_Changed 10"},
        {"event map", [this] { return &Run_Host<Fake_Event>()->event_shop; }, 100, "Event_Play.Jewels_Changed 10"},
        {"stage", [this] { return &Run_Host<Fake_Stage>()->bar_shop; }, 102, "Item_Bar.Jewels_Changed 10"},
    };
    for (const Case& c : kCases) {
        // Starting each case from 0 makes the press fail for lack of jewels and makes the bought
        // pack of 10 leave exactly 10, the number in the expected calls.
        g_Info.Set_Jewel(0);
        Popup_Item_Shop* shop = c.shop();
        shop->Set_Visible(true, 1);
        Press(shop->Get_Buy(0));
        Popup_Jewel_Quick* quick = shop->Get_Popup_Jewel_Quick();
        ASSERT_TRUE(quick->Get_Visible()) << c.name;
        EXPECT_EQ(shop->Get_Panel()->parent(), quick->Get_Panel()->parent()) << c.name;
        EXPECT_EQ(c.z, quick->Get_Panel()->localZ()) << c.name;
        // Drops the calls made while the shop and the offer opened, so that only the refresh after
        // the purchase is compared.
        calls.clear();
        Press(quick->Get_Buy(0));
        Purchase_Result(1);
        EXPECT_EQ(c.holder_jewels, calls.joined()) << c.name;
        // The shop's own refresh leaves no entry in the recorded calls, so it is checked through
        // its counter, which holds one child for each digit.
        EXPECT_EQ(2, shop->Get_Jewel_Count().Get_Container()->children().size()) << c.name << ": 10 on the shop's bar";
        quick->Set_Visible(false, 0);
        shop->Set_Visible(false, 0);
    }
}

class Item_Shop_Test : public Popup_Test {};

// A holder must see one Popup_Opened and one Popup_Closed for each showing; a missing close would
// leave it hidden. The record is shared by the hosts, so it is emptied between showings.
TEST_F(Item_Shop_Test, EachHolderIsHiddenAndGivenBackOnceAndPlacesTheShop) {
    // Stage-entry popup on the world map.
    {
        Fake_Main* map = Run_Host<Fake_Main>();
        map->play_shop.Set_Visible(true, 2);
        EXPECT_EQ(map, map->play_shop.Get_Panel()->parent());
        EXPECT_EQ(100, map->play_shop.Get_Panel()->localZ());
        EXPECT_EQ(100, map->play_shop.Get_Jewel_Bar()->localZ());
        map->play_shop.Callback_Close(nullptr);
        EXPECT_EQ("Play.Popup_Opened, Play.Popup_Closed", calls.joined());
        calls.clear();
    }
    // The item bar and the failed result popup in a stage: over the stage's dim layer.
    {
        Fake_Stage* stage = Run_Host<Fake_Stage>();
        stage->bar_shop.Set_Visible(true, 4);
        EXPECT_EQ(stage, stage->bar_shop.Get_Panel()->parent());
        EXPECT_EQ(102, stage->bar_shop.Get_Panel()->localZ());
        EXPECT_EQ(102, stage->bar_shop.Get_Jewel_Bar()->localZ());
        stage->bar_shop.Callback_Close(nullptr);
        EXPECT_EQ("Item_Bar.Popup_Opened, Item_Bar.Popup_Closed", calls.joined());
        calls.clear();

        // Same stage, other shop: the calls must now reach the failed result popup and not the
        // item bar, since each shop reports to its own holder.
        stage->fail_shop.Set_Visible(true, 1);
        stage->fail_shop.Callback_Close(nullptr);
        EXPECT_EQ("Result_Fail.Popup_Opened, Result_Fail.Popup_Closed", calls.joined());
        calls.clear();
    }
    // The event stage-entry popup.
    {
        Fake_Event* event = Run_Host<Fake_Event>();
        event->event_shop.Set_Visible(true, 3);
        EXPECT_EQ(event, event->event_shop.Get_Panel()->parent());
        EXPECT_EQ(102, event->event_shop.Get_Panel()->localZ());
        event->event_shop.Callback_Close(nullptr);
        event->event_shop.Callback_Close(nullptr);  // a second close gives back nothing more
        EXPECT_EQ("Event_Play.Popup_Opened, Event_Play.Popup_Closed", calls.joined());
    }
}

TEST_F(Item_Shop_Test, ShowsTheKindsTextsPricesAndJewels) {
    g_Info.Set_Jewel(42);
    Fake_Stage* stage = Run_Host<Fake_Stage>();
    Popup_Item_Shop& shop = stage->bar_shop;
    shop.Set_Visible(true, 7);
    EXPECT_EQ(g_TEXT.Get_Text(77), shop.Get_Title()->text());
    EXPECT_EQ(g_TEXT.Get_Text(78), shop.Get_Desc()->text());
    const char* prices[3] = {"18", "43", "129"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(prices[i], shop.Get_Row(i).m_pPrice->text());
        EXPECT_EQ("icon_pincers.png", shop.Get_Row(i).m_pIcon->frameName());
    }
    EXPECT_EQ(Vec2(100, 740), shop.Get_Jewel_Bar()->position());
    EXPECT_TRUE(shop.Get_Jewel_Bar()->visible());
    EXPECT_EQ(2, shop.Get_Jewel_Count().Get_Container()->children().size()) << "42 in two digits";
    // The 0 passed on closing is not taken as a kind, which the check for kind 7 below relies on.
    shop.Set_Visible(false, 0);
    Settle(0.3);
    EXPECT_FLOAT_EQ(0, shop.Get_Jewel_Bar()->scale()) << "the bar shrinks away";
    EXPECT_EQ(7, shop.Get_Kind()) << "closing keeps the kind";

    // Kinds outside 1..7 open nothing.
    calls.clear();
    // 0 and 8 lie just outside the range. The empty record shows that the holder is not hidden
    // either, as it would get no matching close.
    shop.Set_Visible(true, 0);
    shop.Set_Visible(true, 8);
    EXPECT_FALSE(shop.Get_Visible());
    EXPECT_TRUE(calls.lines.empty());
}

// The row decides the amount for each kind: row 0 adds 1, row 1 adds 3 and row 2 adds 12. The
// table visits each of the seven kinds once, with its own counter in Info.
TEST_F(Item_Shop_Test, BuyingTakesThePriceAddsThePackAndSavesOnce) {
    struct Case {
        int kind, row, jewels;
        int32_t (Info::*count)() const;
        int added;
    };
    const Case kCases[] = {
        {4, 2, 57, &Info::Get_Item_Hammer_Count, 12},      {1, 0, 7, &Info::Get_Item_Color_Count, 1},
        {2, 1, 100, &Info::Get_Item_Move_Count, 3},        {3, 2, 49, &Info::Get_Item_Special_Count, 12},
        {5, 1, 38, &Info::Get_Item_Hammer_Cross_Count, 3}, {6, 0, 16, &Info::Get_Item_Hammer_Color_Count, 1},
        {7, 2, 129, &Info::Get_Item_Tong_Count, 12},
    };
    Fake_Stage* stage = Run_Host<Fake_Stage>();
    Popup_Item_Shop& shop = stage->bar_shop;
    for (const Case& c : kCases) {
        // The jewels have to cover the price, or the press would open the quick offer instead. For
        // kinds 4, 1 and 7 they equal the price (57, 7 and 129), so having exactly enough must be
        // accepted.
        g_Info.Set_Jewel(c.jewels);
        const int before = (g_Info.*c.count)();
        shop.Set_Visible(true, c.kind);
        // Read after the shop has opened, so that only saves made by the purchase are counted.
        const int saves = Saves();
        Press(shop.Get_Buy(c.row));
        const int price = Popup_Item_Shop::Get_Price(c.kind, c.row);
        EXPECT_EQ(c.jewels - price, g_Info.Get_Jewel()) << c.kind;
        EXPECT_EQ(before + c.added, (g_Info.*c.count)()) << c.kind;
        EXPECT_EQ(saves + 1, Saves());
        EXPECT_FALSE(shop.Get_Visible()) << "a purchase closes the shop";
    }
}

// The offer is chosen by the row's full price and not by the jewels that are lacking. With 17
// jewels against a price of 18 only 1 is missing, yet the 50 pack (product 3) is offered, because
// 18 is above 10.
TEST_F(Item_Shop_Test, TooFewJewelsOpenTheQuickOfferForTheRowsPrice) {
    struct Case {
        int kind, row, jewels, product;
    };
    const Case kCases[] = {{7, 0, 17, 3}, {1, 0, 6, 2}, {4, 2, 56, 0}, {5, 2, 114, 4}};
    Fake_Stage* stage = Run_Host<Fake_Stage>();
    Popup_Item_Shop& shop = stage->bar_shop;
    for (const Case& c : kCases) {
        g_Info.Set_Jewel(c.jewels);
        shop.Set_Visible(true, c.kind);
        // The holder was hidden when the shop opened. From here on the record must stay empty,
        // because switching to the offer must neither hide the holder again nor give it back.
        calls.clear();
        Press(shop.Get_Buy(c.row));
        Popup_Jewel_Quick* quick = shop.Get_Popup_Jewel_Quick();
        ASSERT_TRUE(quick->Get_Visible()) << c.kind;
        EXPECT_EQ(c.product, quick->Get_Product()) << c.kind;
        EXPECT_EQ(c.jewels, g_Info.Get_Jewel()) << "nothing taken";
        EXPECT_FALSE(shop.Get_Panel()->visible());
        EXPECT_TRUE(shop.Get_Visible()) << "the shop still counts as open through the offer";
        EXPECT_TRUE(calls.lines.empty()) << calls.joined();

        // The holder's close (or back key) closes only the offer, and the shop sells the same kind.
        shop.Callback_Close(nullptr);
        EXPECT_FALSE(quick->Get_Visible());
        EXPECT_TRUE(shop.Get_Panel()->visible());
        EXPECT_EQ(c.kind, shop.Get_Kind());
        // With the offer gone, the same callback now closes the shop itself, so leaving from the
        // offer takes two closes.
        shop.Callback_Close(nullptr);
        EXPECT_FALSE(shop.Get_Visible());
    }
}

// Follows the jewels through the whole detour: 5 do not pay for the row, the pack of 10 makes 15,
// and the row's price of 8 leaves 7.
TEST_F(Item_Shop_Test, AJewelPurchaseInTheOfferLetsTheSameRowBuy) {
    g_Info.Set_Jewel(5);
    Fake_Stage* stage = Run_Host<Fake_Stage>();
    Popup_Item_Shop& shop = stage->bar_shop;
    shop.Set_Visible(true, 4);
    Press(shop.Get_Buy(0));
    Popup_Jewel_Quick* quick = shop.Get_Popup_Jewel_Quick();
    Press(quick->Get_Buy(0));
    Purchase_Result(1);
    EXPECT_EQ(15, g_Info.Get_Jewel());
    EXPECT_EQ(2, shop.Get_Jewel_Count().Get_Container()->children().size());
    // The purchase leaves the offer open and the shop's panel hidden, so the offer has to be
    // closed before the row can be pressed again.
    Press(quick->Get_Close());
    ASSERT_TRUE(shop.Get_Panel()->visible());
    Press(shop.Get_Buy(0));
    EXPECT_EQ(7, g_Info.Get_Jewel());
    EXPECT_EQ(1, g_Info.Get_Item_Hammer_Count());
}

}  // namespace
}  // namespace popup_test
