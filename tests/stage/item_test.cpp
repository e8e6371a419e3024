// The item bar: the one-time gifts, which buttons show, aiming, spending and what each item does.
#include <gtest/gtest.h>

#include "CBlock.h"
#include "Slot.h"
#include "Stage_Fixture.h"

namespace stage_test {
namespace {

// Checks the item bar through real taps on a running stage: which buttons it offers, how an item
// is aimed, and when its count drops. The bar moves from ITEM_STATE_NONE to SELECT when an owned
// item is pressed, to USE when a valid target is tapped, and back to NONE when the strike ends and
// the board takes over. Counts live in g_Info, which the tests change directly, so they call
// UpDate afterwards to make the bar show the new numbers. Saved counts are read through a separate
// Info, which keeps memory and storage apart.
class Item_Test : public Stage_Test {
protected:
    // Gives null when there is no area, no slot or no piece at the cell, so a test should check
    // the result before using it. The pointer names a piece, not a cell: after a swap or a cascade
    // the cell has to be looked up again.
    CBlock* Piece(int col, int row) {
        const Area* a = scene().board.Get_Area();
        const Slot* s = a ? a->Get_Slot(static_cast<uint8_t>(col), static_cast<uint8_t>(row), false) : nullptr;
        return s ? s->Get_Block() : nullptr;
    }
    Info Saved() {
        Info saved;
        saved.Load();
        return saved;
    }
};

TEST_F(Item_Test, OneTimeGiftsOnTheirStages) {
    struct Case {
        int32_t stage;
        int item;  // -1: no gift
    };
    // The last row has no gift: -1 matches no index in the loop below, so all counts must be 0 and
    // no gift node may exist.
    const Case kCases[] = {{10, ITEM_HAMMER}, {24, ITEM_HAMMER_CROSS}, {49, ITEM_HAMMER_COLOR}, {169, ITEM_TONG}, {11, -1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.stage);
        Run_Scene(c.stage);
        UI_Item& bar = scene().item;
        for (int i = 0; i < UI_Item::ITEM_COUNT; ++i) {
            EXPECT_EQ(i == c.item ? 5 : 0, UI_Item::Count_Of(i)) << i;
            EXPECT_EQ(i == c.item, bar.Get_Gift(i) != nullptr) << i;
        }
        if (c.item >= 0) {
            EXPECT_EQ("lingpoint", bar.Get_Gift(c.item)->animationName(0));
            // The four saved counts are added up, so a total of 5 also rules out a second gift of
            // another kind.
            EXPECT_EQ(5, Saved().Get_Item_Hammer_Count() + Saved().Get_Item_Hammer_Cross_Count() +
                             Saved().Get_Item_Hammer_Color_Count() + Saved().Get_Item_Tong_Count());
            Info flags;
            flags.Load_Bonus();
            // Indexed by item constant, so the order here must follow the values of ITEM_HAMMER,
            // ITEM_HAMMER_CROSS, ITEM_HAMMER_COLOR and ITEM_TONG.
            const uint8_t set[4] = {flags.Get_CHK_Bonus_Item_Hammer(), flags.Get_CHK_Bonus_Item_Hammer_Cross(),
                                    flags.Get_CHK_Bonus_Item_Hammer_Color(), flags.Get_CHK_Bonus_Item_Tong()};
            EXPECT_EQ(1, set[c.item]) << "written to \"Bonus\"";
            // The same stage played again gives nothing.
            UI_Item again;
            // A second bar set up on the same scene runs the gift check again; the flag already
            // set must keep the count at 5 instead of 10.
            again.Init_UI_Item(&scene(), nullptr);
            EXPECT_EQ(5, UI_Item::Count_Of(c.item));
        }
        // The counts checked at the top of the loop must be 0 for the other items, so a gift from
        // this case may not carry over into the next.
        Restart();
    }
}

TEST_F(Item_Test, ButtonsByCountAndStageReached) {
    struct Case {
        int item;
        int32_t count, reached;
        bool shown;
        const char* badge;
    };
    // A button shows when the item is owned or its stage has been reached: 10, 24, 49 and 169. The
    // pairs 9 and 10, 23 and 24, 168 and 169 sit on both sides of a limit, and the row with 2
    // hammers at stage 0 shows that owning one is enough. A null badge means that the badge is not
    // looked at.
    const Case kCases[] = {
        {ITEM_HAMMER, 0, 9, false, nullptr},
        {ITEM_HAMMER, 0, 10, true, "mark_plus.png"},
        {ITEM_HAMMER, 2, 0, true, "mark_count.png"},
        {ITEM_HAMMER_CROSS, 0, 23, false, nullptr},
        {ITEM_HAMMER_CROSS, 0, 24, true, "mark_plus.png"},
        {ITEM_HAMMER_COLOR, 0, 49, true, "mark_plus.png"},
        {ITEM_TONG, 0, 168, false, nullptr},
        {ITEM_TONG, 0, 169, true, "mark_plus.png"},
    };
    Run_Scene(4);
    UI_Item& bar = scene().item;
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.item << " " << c.count << " " << c.reached);
        g_Info.Set_Item_Hammer_Count(0);
        g_Info.Set_Item_Hammer_Cross_Count(0);
        g_Info.Set_Item_Hammer_Color_Count(0);
        g_Info.Set_Item_Tong_Count(0);
        // Only hammer rows have a count above 0; a row that owns another item would need its own
        // setter here.
        if (c.item == ITEM_HAMMER) g_Info.Set_Item_Hammer_Count(c.count);
        g_Info.Set_Stage(c.reached);
        bar.UpDate();
        EXPECT_EQ(c.shown, Shows(bar.Get_Button(c.item)));
        if (c.badge) { EXPECT_EQ(c.badge, bar.Get_Badge(c.item)->frameName()); }
        EXPECT_EQ(c.count > 0, bar.Get_Number(c.item).Get_Visible());
    }
}

TEST_F(Item_Test, AnItemNotOwnedOpensTheShopAndPressesOutsidePlayDoNothing) {
    Run_Scene(4);
    // Stage 200 is past all four limits, so a button shows even for an item with a count of 0.
    g_Info.Set_Stage(200);
    Start_Play();
    UI_Item& bar = scene().item;
    bar.UpDate();
    // The counters have been running since the scene opened, so the checks below compare with
    // these starting values.
    const int hides = scene().hides;
    const int pauses = Music_Ops("pause"), resumes = Music_Ops("resume");
    Press(bar.Get_Button(ITEM_HAMMER_CROSS));
    Popup_Item_Shop* shop = bar.Get_Popup_Item_Shop();
    ASSERT_TRUE(shop->Get_Visible());
    EXPECT_EQ(5, shop->Get_Kind());
    EXPECT_EQ(hides + 1, scene().hides) << "the shop dims the stage";
    EXPECT_EQ(pauses + 1, Music_Ops("pause"));
    EXPECT_TRUE(bar.CHK_BackKey());
    back();
    step(1, 10);
    stepSeconds(0.3);
    EXPECT_FALSE(shop->Get_Visible());
    EXPECT_EQ(scene().hides, scene().shows);
    EXPECT_EQ(resumes + 1, Music_Ops("resume"));
    EXPECT_EQ(ITEM_STATE_NONE, bar.Get_State());

    // What the shop sold shows on the bar once it has closed.
    g_Info.Set_Jewel(20);
    // The number must stay hidden while the shop is open and appear after the purchase without a
    // call to UpDate from the test: closing the shop has to refresh the bar.
    Press(bar.Get_Button(ITEM_HAMMER_CROSS));
    ASSERT_TRUE(shop->Get_Visible());
    EXPECT_FALSE(bar.Get_Number(ITEM_HAMMER_CROSS).Get_Visible());
    Press(shop->Get_Buy(0));
    EXPECT_FALSE(shop->Get_Visible());
    EXPECT_EQ(1, g_Info.Get_Item_Hammer_Cross_Count());
    EXPECT_TRUE(bar.Get_Number(ITEM_HAMMER_CROSS).Get_Visible());
    stepSeconds(0.3);

    // While the board cascades the buttons are dead.
    g_Info.Set_Item_Hammer_Count(1);
    bar.UpDate();
    scene().board.Set_State(STAGE_STATE_MATCH);
    Clear_Sounds();
    // The handler is called directly to get past any touch blocking. A hammer is owned by now, so
    // the state stays NONE because of the board, and the silent button shows that the press was
    // turned down before its sound.
    bar.Callback_Btn(bar.Get_Button(ITEM_HAMMER));
    EXPECT_EQ(ITEM_STATE_NONE, bar.Get_State());
    EXPECT_EQ(0, Sounds("SOUND_BUTTON.wav"));
}

TEST_F(Item_Test, TheHammerIsSpentAndSavedWhenTheStrikeStarts) {
    Run_Scene(4);
    g_Info.Set_Item_Hammer_Count(2);
    Start_Play();
    UI_Item& bar = scene().item;
    bar.UpDate();
    Press(bar.Get_Button(ITEM_HAMMER));
    ASSERT_EQ(ITEM_STATE_SELECT, bar.Get_State());
    EXPECT_TRUE(Shows(bar.Get_Aim_Strip()));
    EXPECT_FALSE(Shows(bar.Get_Bar()));
    EXPECT_FALSE(scene().main_menu->visible());
    EXPECT_FALSE(scene().run);
    EXPECT_EQ(g_TEXT.Get_Text(95), bar.Get_Hint()->text());
    EXPECT_EQ(2, g_Info.Get_Item_Hammer_Count()) << "aiming spends nothing";

    CBlock* target = Piece(4, 4);
    ASSERT_NE(nullptr, target);
    tap(Cell_Point(4, 4));
    ASSERT_EQ(ITEM_STATE_USE, bar.Get_State());
    // The count drops from 2 to 1 and is saved as soon as the strike starts, so quitting during
    // the animation cannot bring the hammer back.
    EXPECT_EQ(1, g_Info.Get_Item_Hammer_Count());
    EXPECT_EQ(1, Saved().Get_Item_Hammer_Count());
    EXPECT_EQ("hammernormal", bar.Get_Strike(ITEM_HAMMER)->animationName(0));
    // Taps and the back key while it strikes change nothing.
    tap(Cell_Point(5, 5));
    back();
    step(1, 10);
    EXPECT_EQ(ITEM_STATE_USE, bar.Get_State());
    EXPECT_EQ(1, g_Info.Get_Item_Hammer_Count());

    ASSERT_TRUE(runUntil([&] { return bar.Get_State() == ITEM_STATE_NONE; }, 1));
    // The strike hands over to the board in the match state, so the cascade runs after the item
    // itself has finished.
    EXPECT_EQ(STAGE_STATE_MATCH, scene().board.Get_State());
    EXPECT_EQ(1, scene().Get_Item_Used());
    EXPECT_TRUE(scene().run);
    EXPECT_TRUE(scene().main_menu->visible());
    EXPECT_TRUE(Shows(bar.Get_Bar()));
    // Read before the cascade, then compared after the board has settled and half a second more
    // has passed, which leaves time for a late deduction to show.
    const int32_t moves = scene().Get_Moves();
    ASSERT_TRUE(runUntil([&] { return scene().board.Get_State() == STAGE_STATE_PLAY; }, 10));
    stepSeconds(0.5);
    EXPECT_EQ(moves, scene().Get_Moves()) << "the item's cascade costs no move";
    EXPECT_EQ(1, g_Info.Get_Item_Hammer_Count());
}

TEST_F(Item_Test, CancellingTheAimSpendsNothing) {
    Run_Scene(4);
    g_Info.Set_Item_Tong_Count(1);
    Start_Play();
    UI_Item& bar = scene().item;
    bar.UpDate();
    Press(bar.Get_Button(ITEM_TONG));
    ASSERT_EQ(ITEM_STATE_SELECT, bar.Get_State());
    // The pincers need two cells. The first tap only picks up a piece, which is the half-done
    // state the back key has to undo.
    tap(Cell_Point(1, 1));
    ASSERT_NE(nullptr, bar.Get_Slot());
    ASSERT_TRUE(Shows(bar.Get_Tong_Marker()));
    back();
    step(1, 10);
    EXPECT_EQ(ITEM_STATE_NONE, bar.Get_State());
    EXPECT_EQ(1, g_Info.Get_Item_Tong_Count());
    EXPECT_FALSE(Shows(bar.Get_Tong_Marker()));
    EXPECT_EQ(1, Piece(1, 1)->Get_SPR()->localZ()) << "the lifted piece goes back down";
    EXPECT_TRUE(scene().run);
}

TEST_F(Item_Test, ThePincersSwapTwoDistantPiecesForFree) {
    Run_Scene(4);
    g_Info.Set_Item_Tong_Count(2);
    Start_Play();
    UI_Item& bar = scene().item;
    bar.UpDate();
    // The cells are eight columns and eight rows apart, so an ordinary swap of neighbours could
    // not join them.
    CBlock* a = Piece(8, 0);
    CBlock* b = Piece(0, 8);
    ASSERT_TRUE(a && b);
    const uint8_t ka = a->Get_Kind(), kb = b->Get_Kind();
    // With equal kinds the swap could not be told from no swap at all.
    ASSERT_NE(ka, kb);
    Press(bar.Get_Button(ITEM_TONG));
    tap(Cell_Point(8, 0));
    tap(Cell_Point(8, 0));  // the same cell again does nothing
    EXPECT_EQ(ITEM_STATE_SELECT, bar.Get_State());
    tap(Cell_Point(0, 8));
    ASSERT_EQ(ITEM_STATE_USE, bar.Get_State());
    EXPECT_EQ(1, g_Info.Get_Item_Tong_Count());
    EXPECT_EQ(1, Saved().Get_Item_Tong_Count());
    const int32_t moves = scene().Get_Moves();
    ASSERT_TRUE(runUntil([&] { return bar.Get_State() == ITEM_STATE_NONE; }, 1));
    // Checked right after the item ends, before the board is stepped on and the cascade can change
    // these cells. Each cell must now hold the kind the other one had.
    EXPECT_EQ(kb, Piece(8, 0)->Get_Kind());
    EXPECT_EQ(ka, Piece(0, 8)->Get_Kind());
    EXPECT_EQ(1, scene().Get_Item_Used());
    ASSERT_TRUE(runUntil([&] { return scene().board.Get_State() == STAGE_STATE_PLAY; }, 10));
    stepSeconds(0.5);
    EXPECT_EQ(moves, scene().Get_Moves());
    EXPECT_FALSE(Shows(bar.Get_Tong_Marker()));
}

TEST_F(Item_Test, TheColourHammerTakesOnlyAFreeJelly) {
    Run_Scene(4);
    g_Info.Set_Item_Hammer_Color_Count(1);
    Start_Play();
    UI_Item& bar = scene().item;
    bar.UpDate();
    Press(bar.Get_Button(ITEM_HAMMER_COLOR));
    CBlock* p = Piece(3, 3);
    ASSERT_NE(nullptr, p);
    p->Set_Fix(1);
    tap(Cell_Point(3, 3));
    EXPECT_EQ(ITEM_STATE_SELECT, bar.Get_State()) << "a fixed piece is refused";
    // Only the fix is changed between the two taps on the same cell, so it alone accounts for the
    // refusal and then the acceptance.
    p->Set_Fix(0);
    tap(Cell_Point(3, 3));
    ASSERT_EQ(ITEM_STATE_USE, bar.Get_State());
    ASSERT_TRUE(runUntil([&] { return bar.Get_State() == ITEM_STATE_NONE; }, 1));
    EXPECT_EQ(0, g_Info.Get_Item_Hammer_Color_Count());
}

}  // namespace
}  // namespace stage_test
