// The lobby popups on a running world map: the stage-entry popup's boosters and one-time gifts,
// the daily bonus, the gift box, the event entry and the store's purchase through the map.
#include <cstdio>

#include "Lobby_Fixture.h"
#include "Purchase_Flow.h"

namespace lobby_test {
namespace {

using eng::Vec2;

// Popup tests share this way of starting: progress goes into the global g_Info, a new map is run
// from it, and each popup is fetched from that map. Tests that loop over cases build a new map per
// pass, while g_Info, the written files and the recorded sounds carry over, so a pass has to reset
// or discount whatever it depends on.
class Lobby_Popups_Test : public Lobby_Test {
protected:
    // Progress is stored before Run_Map creates the map, so the map is built from it. The selected
    // stage is the one before the reached one, held at 0: 40 selects 39, and 0 selects 0.
    Scene_Main* Map_At(int reached) {
        g_Info.Set_Stage(reached);
        g_Info.Set_Stage_Select(reached > 0 ? reached - 1 : 0);
        g_Info.Set_Review(1);
        return Run_Map();
    }
};

// A booster is offered once its stage is reached or when some are in stock. With nothing owned,
// the first is absent at 18 and present at 19; the third appears as early as 5 because one is
// owned. An offered booster without stock carries the plus badge, one with stock the count badge.
TEST_F(Lobby_Popups_Test, BoostersAreOfferedByStageOrStock) {
    const struct {
        int reached, color, move, special;
        bool shown[3];
        const char* badge[3];
    } kCases[] = {
        {18, 0, 0, 0, {false, false, false}, {"", "", ""}},
        {19, 0, 0, 0, {true, false, false}, {"mark_plus.png", "", ""}},
        {34, 0, 2, 0, {true, true, false}, {"mark_plus.png", "mark_count.png", ""}},
        {5, 0, 0, 1, {false, false, true}, {"", "", "mark_count.png"}},
    };
    for (const auto& c : kCases) {
        // These are the flags as the one-time gifts leave them, so no gift can add to the stock
        // that the row sets.
        g_Info.Set_CHK_Bonus_Item_Color(1);
        g_Info.Set_CHK_Bonus_Item_Move(1);
        g_Info.Set_Item_Color_Count(c.color);
        g_Info.Set_Item_Move_Count(c.move);
        g_Info.Set_Item_Special_Count(c.special);
        Scene_Main* map = Map_At(c.reached);
        Popup_Play* play = map->Get_Popup_Play();
        play->Set_Visible(true, 2);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(c.shown[i], play->Get_Booster(i)->visible()) << c.reached << " booster " << i;
            // The badge frame is compared only for an offered booster; a hidden one has no frame
            // the test relies on.
            if (c.shown[i]) { EXPECT_EQ(c.badge[i], play->Get_Booster_Badge(i)->frameName()) << c.reached << " " << i; }
            // The number belongs to the count badge alone, so it must be off both for a plus badge
            // and for a booster that is not offered.
            EXPECT_EQ(c.badge[i] == std::string("mark_count.png"), play->Get_Booster_Number(i)->Get_Visible());
        }
    }
}

TEST_F(Lobby_Popups_Test, ArmingTogglesAndTheItemShopDisarms) {
    g_Info.Set_Item_Move_Count(2);
    Scene_Main* map = Map_At(40);
    Popup_Play* play = map->Get_Popup_Play();
    // Index 20 is neither 19 nor 34, the indexes at which the gift tests receive five boosters, so
    // the stock stays at two moves and no colour boosters.
    play->Set_Visible(true, 20);
    Settle();
    Press(play->Get_Booster(1));
    EXPECT_TRUE(g_Info.Get_Item_Move_CHK());
    EXPECT_EQ("mark_check.png", play->Get_Booster_Badge(1)->frameName());
    EXPECT_FALSE(play->Get_Booster_Number(1)->Get_Visible());
    // The second press takes the arming back, and the badge returns from the check mark to the
    // count.
    Press(play->Get_Booster(1));
    EXPECT_FALSE(g_Info.Get_Item_Move_CHK());
    EXPECT_EQ("mark_count.png", play->Get_Booster_Badge(1)->frameName());
    EXPECT_EQ(2, g_Info.Get_Item_Move_Count()) << "arming spends nothing";

    // Armed once more so that the visit to the shop has something to disarm.
    Press(play->Get_Booster(1));
    ASSERT_TRUE(g_Info.Get_Item_Move_CHK());
    Press(play->Get_Booster(0));  // none owned: the item shop for colour boosters
    ASSERT_TRUE(play->Get_Popup_Item_Shop()->Get_Visible());
    EXPECT_EQ(1, play->Get_Popup_Item_Shop()->Get_Kind());
    // The shop replaces only the board. The entry popup still counts as open underneath, which
    // lets it come back when the shop closes.
    EXPECT_FALSE(play->Get_Board()->visible());
    EXPECT_TRUE(play->Get_Visible());
    Settle();
    // Writing to g_Info does not redraw the map's counter, so the digit 7 of 37 is missing until
    // closing the shop refreshes it. This stands in for jewels changing inside the shop.
    g_Info.Set_Jewel(37);
    EXPECT_EQ(nullptr, test::Find_Node(map->Get_Jewel_Count()->Get_Container(), "frame:no_wb_07.png"));
    back();  // closes the shop first
    Settle();
    EXPECT_FALSE(play->Get_Popup_Item_Shop()->Get_Visible());
    EXPECT_TRUE(play->Get_Board()->visible());
    EXPECT_FALSE(g_Info.Get_Item_Move_CHK()) << "back from the shop, every booster is disarmed";
    EXPECT_NE(nullptr, test::Find_Node(map->Get_Jewel_Count()->Get_Container(), "frame:no_wb_07.png"))
        << "the map shows the jewels the shop left";
}

// Stage indexes start at 0, so index 19 is stage 20. Opening the popup there credits five colour
// boosters, sets the flag, saves once and starts a hint in two parts: "booster01" cannot be
// dismissed, "booster02" goes away on a touch.
TEST_F(Lobby_Popups_Test, ColourGiftAtStage20GivesFiveOnceWithItsHint) {
    Scene_Main* map = Map_At(25);
    Popup_Play* play = map->Get_Popup_Play();
    const int saves = Saves();
    play->Set_Visible(true, 19);
    EXPECT_EQ(5, g_Info.Get_Item_Color_Count());
    EXPECT_EQ(1, g_Info.Get_CHK_Bonus_Item_Color());
    // The file "Bonus" keeps the one-time gift flags and is not the "Bonus.txt" of the daily
    // bonus. Its first byte is the colour gift's flag.
    EXPECT_EQ(std::string("\x01", 1), test::Read_File(writable() + "Bonus").substr(0, 1));
    EXPECT_EQ(saves + 1, Saves());
    ASSERT_NE(nullptr, play->Get_Hint());
    EXPECT_EQ("booster01", play->Get_Hint()->animationName(0));
    // The popup's own menu is off for as long as the hint is up, so the touch that dismisses the
    // hint cannot also press a button.
    EXPECT_FALSE(play->Get_Menu()->isEnabled());
    ASSERT_NE(nullptr, play->Get_Highlight(0));

    // A touch while "booster01" plays does not dismiss it.
    tap(Vec2(240, 400));
    step(1, 10);
    EXPECT_TRUE(play->Get_Hint()->visible());
    // Long enough for "booster01" to end and "booster02" to take over, which is when the body text
    // shows and touches begin to count.
    stepSeconds(1.6);
    EXPECT_EQ("booster02", play->Get_Hint()->animationName(0));
    EXPECT_TRUE(play->Get_Hint_Body()->visible());
    EXPECT_FALSE(play->Get_Highlight(0)->visible()) << "the one-shot highlight hides itself";
    tap(Vec2(240, 400));
    step(1, 10);
    EXPECT_FALSE(play->Get_Hint()->visible());
    EXPECT_FALSE(play->Get_Hint_Title()->visible());
    EXPECT_TRUE(play->Get_Menu()->isEnabled());

    play->Set_Visible(false, 0);
    // The same stage is opened again with the flag set: the stock stays at 5 instead of growing to
    // 10.
    play->Set_Visible(true, 19);
    EXPECT_EQ(5, g_Info.Get_Item_Color_Count()) << "once per saved game";
}

// Index 34 is stage 35. The moves gift credits five just as the colour gift does, but it brings no
// hint, so the menu stays enabled throughout.
TEST_F(Lobby_Popups_Test, MovesGiftAtStage35HighlightsOnly) {
    Scene_Main* map = Map_At(40);
    Popup_Play* play = map->Get_Popup_Play();
    play->Set_Visible(true, 34);
    EXPECT_EQ(5, g_Info.Get_Item_Move_Count());
    EXPECT_EQ(nullptr, play->Get_Hint());
    ASSERT_NE(nullptr, play->Get_Highlight(1));
    EXPECT_EQ("lingpoint", play->Get_Highlight(1)->animationName(0));
    EXPECT_TRUE(play->Get_Menu()->isEnabled());
    play->Set_Visible(false, 0);
    play->Set_Visible(true, 34);
    EXPECT_EQ(5, g_Info.Get_Item_Move_Count());
}

// The target type alone decides the text number and the icon, so no map is needed. Types 53 and 57
// share one result, type 10 has a text but no icon, and 255 shows the fallback, text 22 without an
// icon.
TEST_F(Lobby_Popups_Test, MissionTextFollowsTheFirstTarget) {
    const struct {
        uint8_t type;
        int text;
        const char* icon;
    } kCases[] = {{10, 80, ""},
                  {3, 81, "block_jelly_orange.png"},
                  {53, 82, "block_jelly_special.png"},
                  {20, 83, "block_cracker_01.png"},
                  {40, 84, "block_jam.png"},
                  {130, 85, "block_sugar.png"},
                  {92, 86, "block_waffle_01.png"},
                  {30, 87, "block_ginger.png"},
                  {100, 88, "block_candy.png"},
                  {140, 90, "icon_bug.png"},
                  {57, 82, "block_jelly_special.png"},
                  {255, 22, ""}};
    for (const auto& c : kCases) {
        EXPECT_EQ(c.text, Popup_Play::Mission_Text(c.type)) << int(c.type);
        EXPECT_EQ(c.icon, std::string(Popup_Play::Icon_Frame(c.type))) << int(c.type);
    }
}

TEST_F(Lobby_Popups_Test, ClosingTheEntryPopupRestoresTheMapOnce) {
    Scene_Main* map = Map_At(10);
    Popup_Play* play = map->Get_Popup_Play();
    play->Set_Visible(true, 3);
    Settle();
    Press(play->Get_Close());
    EXPECT_FALSE(play->Get_Visible());
    Settle();
    EXPECT_TRUE(map->Get_Map_Input());
    // A close of a popup that is not open changes nothing.
    map->Set_Hide(0);
    // Set_Hide(0) has just switched the map's input off, so a second restore would be seen as the
    // input coming back on.
    play->Set_Visible(false, 0);
    EXPECT_FALSE(map->Get_Map_Input());
}

TEST_F(Lobby_Popups_Test, ClosingTheEntryPopupClosesWhatItOpened) {
    // Closed as the login prompt closes it, with its item shop, and then the shop's quick
    // offer, over it.
    for (bool quick : {false, true}) {
        SCOPED_TRACE(quick);
        g_Info = Info();
        g_Info.Set_Heart(5);
        g_Info.Set_Main(true);
        // The jewels decide how deep the popups stack: with 100 the shop alone is open, with 0 the
        // press on its buy button brings up the quick offer as well.
        g_Info.Set_Jewel(quick ? 0 : 100);
        Scene_Main* map = Map_At(40);
        Popup_Play* play = map->Get_Popup_Play();
        Popup_Item_Shop* shop = play->Get_Popup_Item_Shop();
        play->Set_Visible(true, 30);
        Settle();
        Press(play->Get_Booster(0));
        if (quick) Press(shop->Get_Buy(0));
        ASSERT_EQ(quick, Shows(shop->Get_Popup_Jewel_Quick()->Get_Panel()));
        ASSERT_TRUE(Shows(shop->Get_Jewel_Bar()));
        EXPECT_FALSE(Shows(play->Get_Popup_Rank()->Get_Connect_Bar())) << "the strip goes with the board";

        // Only the entry popup is told to close; the shop and the quick offer above it have to
        // follow, and the map must get back its input, its HUD menu and an undimmed view.
        play->Set_Visible(false, 0);
        Settle();
        EXPECT_FALSE(play->Get_Visible());
        EXPECT_FALSE(shop->Get_Visible());
        EXPECT_FALSE(Shows(shop->Get_Panel()));
        EXPECT_FALSE(Shows(shop->Get_Popup_Jewel_Quick()->Get_Panel()));
        EXPECT_FLOAT_EQ(0, shop->Get_Jewel_Bar()->scale());
        EXPECT_FALSE(Shows(play->Get_Board()));
        EXPECT_FALSE(Shows(play->Get_Popup_Rank()->Get_Connect_Bar()));
        EXPECT_TRUE(map->Get_Map_Input());
        EXPECT_TRUE(map->Get_HUD_Menu()->isEnabled());
        EXPECT_FALSE(Shows(map->Get_Dimmer()));
    }
}

// Rewards exist for days 1 to 7. A day outside that range, here 0 and 8, gives an amount of 0 and
// an empty icon name.
TEST_F(Lobby_Popups_Test, DailyBonusDays) {
    const struct {
        int day;
        int jewels, hammer, color, move, cross;
        const char* icon;
    } kCases[] = {
        {1, 3, 0, 0, 0, 0, "icon_jewel.png"},
        {2, 0, 1, 0, 0, 0, "icon_hammer_normal.png"},
        {3, 5, 0, 0, 0, 0, "icon_jewel.png"},
        {4, 0, 0, 1, 0, 0, "block_jelly_special.png"},
        {5, 0, 0, 0, 1, 0, "icon_moves5.png"},
        {6, 7, 0, 0, 0, 0, "icon_jewel.png"},
        {7, 0, 0, 0, 0, 1, "icon_hammer_cross.png"},
        {0, 0, 0, 0, 0, 0, ""},
        {8, 0, 0, 0, 0, 0, ""},
    };
    for (const auto& c : kCases) {
        const Daily_Bonus::Day_Reward r = Daily_Bonus::Reward_Of_Day(c.day);
        // Each row fills at most one of the five columns, so their sum is the amount: day 6 is 7 +
        // 0 + 0 + 0 + 0 = 7. The icon tells which kind it is.
        EXPECT_EQ(c.jewels + c.hammer + c.color + c.move + c.cross, r.amount) << c.day;
        EXPECT_EQ(c.icon, std::string(r.icon)) << c.day;
    }
}

TEST_F(Lobby_Popups_Test, DailyBonusCreditsOnCloseByEitherButtonOnce) {
    for (bool ok : {true, false}) {
        g_Info = Info();
        g_Info.Set_Heart(5);
        g_Info.Set_Main(true);
        g_Info.Set_Jewel(10);
        // The first pass leaves the day marked as taken; without removing the file, the second
        // pass would have no bonus due.
        std::remove((writable() + "Bonus.txt").c_str());
        Config config;
        config.bonusDue = true;
        Configure(config);  // day 1 is due
        ASSERT_EQ(1, g_Info.Get_Daily_Bonus());
        Scene_Main* map = Map_At(10);
        Daily_Bonus* bonus = map->Get_Daily_Bonus();
        bonus->Set_Visible(true);
        EXPECT_EQ("x3", bonus->Get_Amount_Label()->text());
        EXPECT_EQ("icon_jewel.png", bonus->Get_Icon()->frameName());
        Settle();
        const int saves = Saves();
        // OK and close both credit: 10 jewels plus the 3 of day 1 make 13, with a single save.
        Press(ok ? bonus->Get_Ok() : bonus->Get_Close());
        EXPECT_EQ(13, g_Info.Get_Jewel()) << ok;
        EXPECT_EQ(saves + 1, Saves());
        EXPECT_NE(nullptr, test::Find_Node(map->Get_Jewel_Count()->Get_Container(), "frame:no_wb_03.png"));
        EXPECT_EQ(2, map->Get_Queue_Pos()) << "the queue goes on";
        // Closing again and calling the OK handler directly must neither credit a second time nor
        // move the map's popup queue past 2.
        bonus->Set_Visible(false);
        bonus->Callback_Ok(nullptr);
        EXPECT_EQ(13, g_Info.Get_Jewel()) << "one credit per day";
        EXPECT_EQ(2, map->Get_Queue_Pos());
    }
}

TEST_F(Lobby_Popups_Test, GiftBoxGivesItsItemsOncePerCode) {
    const struct {
        int type, count;
        const char* icon;
        int Info::*unused;
    } kCases[] = {
        {1, 100, "icon_jewel.png", nullptr}, {4, 3, "icon_moves5.png", nullptr}, {7, 2, "icon_hammer_rainbow.png", nullptr}};
    int serial = 0;
    for (const auto& c : kCases) {
        g_Info = Info();
        g_Info.Set_Heart(5);
        g_Info.Set_Main(true);
        char code[16];
        // Every pass gets its own code, CODE0001 and so on, because a code already recorded in
        // "FT.txt" would count as taken.
        std::snprintf(code, sizeof code, "CODE%04d", ++serial);
        Config config;
        config.gift = c.type;
        config.giftCount = c.count;
        config.giftLeft = 3600;
        config.giftCode = code;
        Configure(config);
        Scene_Main* map = Map_At(10);
        ASSERT_TRUE(map->Get_HUD_Item(5)->visible());
        Press(map->Get_HUD_Item(5));
        Popup_Gift* gift = map->Get_Popup_Gift();
        ASSERT_TRUE(gift->Get_Visible() || gift->Get_Panel());
        // Touches before the title shows do nothing.
        step(1, 10);
        gift->Touch_Up(Vec2(240, 350));
        EXPECT_EQ(Popup_Gift::STATE_CLOSED, gift->Get_State());
        stepSeconds(1.5);
        ASSERT_TRUE(gift->Get_Visible());
        tap(Vec2(240, 350));
        step(1, 10);
        ASSERT_EQ(Popup_Gift::STATE_OPENING, gift->Get_State());
        EXPECT_EQ(c.icon, gift->Get_Reward_Icon()->frameName());
        EXPECT_EQ(std::to_string(c.count), gift->Get_Count_Label()->text());
        tap(Vec2(20, 20));  // ignored while the box opens
        step(1, 10);
        EXPECT_TRUE(gift->Get_Visible());
        stepSeconds(1.2);
        EXPECT_EQ(Popup_Gift::STATE_GIVEN, gift->Get_State());
        // Recorded sounds add up over the passes, so those of the earlier ones are subtracted: in
        // the third pass 3 - 2 = 1.
        EXPECT_EQ(1, Sounds("SOUND_GIFTBOX_OPEN.wav") - (serial - 1));
        EXPECT_TRUE(g_Info.CHK_Gift());
        // Giving the gift writes its code at the start of the file, and the gift's entry on the
        // map disappears with it.
        EXPECT_EQ(code, test::Read_File(writable() + "FT.txt").substr(0, 8));
        EXPECT_FALSE(map->Get_HUD_Item(5)->visible());
        if (c.type == 1) { EXPECT_EQ(100, g_Info.Get_Jewel()); }
        if (c.type == 4) { EXPECT_EQ(3, g_Info.Get_Item_Special_Count()); }
        if (c.type == 7) { EXPECT_EQ(2, g_Info.Get_Item_Hammer_Color_Count()); }
        back();
        EXPECT_FALSE(gift->Get_Visible());
        Settle();
        EXPECT_TRUE(map->Get_Map_Input());
    }
}

TEST_F(Lobby_Popups_Test, GiftTouchedBesideTheBoxClosesAndKeepsTheGift) {
    Config config;
    config.gift = 1;
    config.giftCount = 50;
    config.giftLeft = 3600;
    Configure(config);
    Scene_Main* map = Map_At(10);
    Popup_Gift* gift = map->Get_Popup_Gift();
    map->Callback_Gift(nullptr);
    stepSeconds(1.5);
    // This point lies outside the box, so the touch closes the popup without opening it: nothing
    // is credited and the entry stays on the map.
    tap(Vec2(40, 700));
    step(1, 10);
    EXPECT_FALSE(gift->Get_Visible());
    EXPECT_FALSE(g_Info.CHK_Gift());
    EXPECT_TRUE(map->Get_HUD_Item(5)->visible());

    // Closed during the flight and opened again: exactly one credit.
    Settle();
    map->Callback_Gift(nullptr);
    stepSeconds(1.5);
    tap(Vec2(240, 350));
    step(1, 10);
    // The touch has already started the opening, so back hides the popup but does not cancel the
    // credit, which comes when the flight ends.
    back();
    EXPECT_FALSE(gift->Get_Visible());
    stepSeconds(1.5);
    EXPECT_EQ(50, g_Info.Get_Jewel()) << "the flight's end still credits";
    // The handler is called directly because the entry on the map is hidden once the gift is
    // given. The box can be opened again and plays its animation, yet the jewels stay at 50.
    map->Callback_Gift(nullptr);
    stepSeconds(1.5);
    EXPECT_EQ(nullptr, gift->Get_Opening()) << "the opening animation went with the close";
    tap(Vec2(240, 350));
    step(1, 10);
    ASSERT_NE(nullptr, gift->Get_Opening());
    stepSeconds(1.5);
    EXPECT_EQ(50, g_Info.Get_Jewel());
}

TEST_F(Lobby_Popups_Test, EventEntryCountsDownAndStartsTheEvent) {
    Config config;
    config.cafe = 2;
    config.cafeLeft = 3726;
    Configure(config);
    Scene_Main* map = Map_At(30);
    // Set after the map has run its first frames, to fix the starting value. 3,725 s is 1 h 2 min
    // 5 s, and the extra 0.9 s keeps the text at 01:02:05 while the press is played out.
    g_Info.Set_Cafe_Time(3725.9);
    ASSERT_TRUE(map->Get_HUD_Item(3)->visible());
    Press(map->Get_HUD_Item(3));
    Popup_Cafe* cafe = map->Get_Popup_Cafe();
    ASSERT_TRUE(cafe->Get_Visible());
    // The panel starts beyond the left edge and slides in to x 240, which is checked after
    // settling.
    EXPECT_EQ(Vec2(-420, 380), cafe->Get_Panel()->position());
    EXPECT_EQ("01:02:05", cafe->Get_Countdown()->text().substr(0, 8));
    EXPECT_NE(nullptr, test::Find_Node(cafe->Get_Panel(), "text:" + std::string(g_TEXT.Get_Text(108))));
    Settle();
    EXPECT_EQ(Vec2(240, 380), cafe->Get_Panel()->position());
    EXPECT_TRUE(eng::missing::names().empty()) << Missing_List();
    Press(cafe->Get_Start());
    // A second press and the back key follow while the switch to the event is under way; neither
    // may start another scene switch or cancel the first.
    Press(cafe->Get_Start());
    back();
    ASSERT_TRUE(runUntil([&] { return sceneName() == "Scene_Event" && !eng::rt().inTransition(); }, 1.0));
    EXPECT_EQ(0, logCount("a scene switch replaced an earlier one"));
}

TEST_F(Lobby_Popups_Test, EventCountdownFormats) {
    Scene_Main* map = Map_At(30);
    Popup_Cafe* cafe = map->Get_Popup_Cafe();
    g_Info.Set_Cafe_Time(0);
    cafe->Set_Visible(true);
    step(1, 10);
    EXPECT_EQ("", cafe->Get_Countdown()->text()) << "no time: the label keeps what it showed";
    cafe->Callback_Close(nullptr);
    Settle();
    g_Info.Set_Cafe_Time(360000);
    cafe->Set_Visible(true);
    // A step of zero writes the label without taking time off: 360,000 s is exactly 100 hours.
    cafe->Process(0);
    EXPECT_EQ("100:00:00", cafe->Get_Countdown()->text()) << "hours are not capped";
    // 360,000 - 1.5 leaves 359,998.5 s, and the fraction is dropped, giving 99:59:58.
    cafe->Process(1.5f);
    EXPECT_EQ("99:59:58", cafe->Get_Countdown()->text());
    // A step longer than the time left stops the countdown at 0 instead of going negative.
    cafe->Process(400000);
    EXPECT_EQ("00:00:00", cafe->Get_Countdown()->text());
    EXPECT_FLOAT_EQ(0, cafe->Get_Time());
}

// A purchase from the map's jewel store is credited once, also when the store has closed
// before the host answered.
TEST_F(Lobby_Popups_Test, StorePurchasesAreCreditedOnce) {
    g_Info.Set_Jewel(5);
    Scene_Main* map = Map_At(30);
    Popup_Jewel* store = map->Get_Popup_Jewel();
    map->Callback_Shop_Jewel(nullptr);
    Settle();
    ASSERT_TRUE(store->Get_Visible());
    store->Callback_Jewel(store->Get_Buy(2));
    ASSERT_EQ(1, host().Count("purchaseIAB"));
    // The product number is taken from the recorded host call, so the expected jewels follow what
    // was really asked for.
    const int product = host().Calls_To("purchaseIAB")[0].args.at(0).value;
    const int64_t pack = Purchase_Flow::Pack_Jewels(product);
    // With a pack of 0 the later comparisons would hold even if nothing were credited.
    ASSERT_GT(pack, 0);
    store->Callback_Close(nullptr);
    Settle();
    Native_Callback::InAppBillingResult(1);
    // The store has closed by now, so it is the running map that has to pick up the answer and
    // credit it.
    step(1, 10);
    EXPECT_EQ(5 + pack, g_Info.Get_Jewel());
    // Back at -1, no purchase is waiting; that is why the next success finds nothing to credit.
    EXPECT_EQ(-1, g_InApp_Billing_Result);
    Native_Callback::InAppBillingResult(1);  // a second, unasked success
    step(3, 10);
    EXPECT_EQ(5 + pack, g_Info.Get_Jewel());
    EXPECT_NE(nullptr, test::Find_Node(map->Get_Jewel_Count()->Get_Container(), "Sprite"));
}

}  // namespace
}  // namespace lobby_test
