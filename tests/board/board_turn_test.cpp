// The turn state machine frame by frame: swaps that stay or go back, moves shown ahead and
// spent at the turn's close, cascades and their combo, free turns, the goal and failure checks,
// the pre-play boosters, the end bonus and the break sounds.
#include <cstdio>

#include "Board_Globals.h"
#include "Board_Test.h"
#include "CResource.h"
#include "Global_Func.h"
#include "Info.h"
#include "engine/audio.h"
#include "engine/random.h"
#include "engine/sprite.h"

namespace test {
namespace {

// Brings the board to its first wait for a swap, then lets a test compare the states it passed
// through since. The fixed seed in Start keeps refills, and so cascades, the same from run to run.
class Board_Turn : public Board_Test {
protected:
    // The cascade fixture with a goal and a number of moves, up to the first wait for a swap.
    void Start(int goal_type, int goal_count, int moves, const std::vector<std::string>& lines = Cascade_Lines()) {
        Stage_Map map;
        Set_Header(&map, 5, moves, goal_type, goal_count);
        Area_From_Text(Add_Area(&map, 0), lines);
        ASSERT_TRUE(Build(map, 21)) << stage().Get_Refusal();
        ASSERT_TRUE(sim().Start_Play());
        Settle();
        // Marked after the first settle, so the states of the opening do not show up in
        // States_Since.
        trace_from_ = sim().Trace().size();
    }
    // The states entered since Start.
    std::vector<int> States_Since() const {
        std::vector<int> v;
        for (size_t i = trace_from_; i < sim_->Trace().size(); ++i) v.push_back(sim_->Trace()[i].state);
        return v;
    }
    // An empty cell gives -1, so kinds can be compared without first checking for a piece.
    int Kind(int col, int row) { return Piece(col, row) ? Piece(col, row)->Get_Kind() : -1; }
    // Compares three positions for each occupied cell: the slot's, the piece's own and its
    // sprite's. The match is exact, so a piece that stops a fraction short of its centre after a
    // swap or a fall fails. Empty cells are skipped.
    void Expect_On_Centres() {
        const Area* a = stage().Get_Area();
        for (int i = 0; i < 81; ++i) {
            const Slot* s = a->Get_Slot_Index(i);
            if (!s->Get_Block()) continue;
            EXPECT_EQ(s->Get_Block()->Get_Pos_X(), s->Get_Pos_X()) << i;
            EXPECT_EQ(s->Get_Block()->Get_Pos_Y(), s->Get_Pos_Y()) << i;
            EXPECT_EQ(s->Get_Block()->Get_SPR()->position(), eng::Vec2(s->Get_Pos_X(), s->Get_Pos_Y())) << i;
        }
    }
    size_t trace_from_ = 0;
};

using States = std::vector<int>;

TEST_F(Board_Turn, SwapWithoutMatchGoesBackAndCostsNoMove) {
    Start(10, 100000, 20);
    const int a = Kind(5, 5), b = Kind(5, 6);
    // Cleared after Start, so the count of move updates below covers this swap alone.
    host().Clear_Calls();
    sim().Swap(5, 5, 0, 1);
    Settle();
    // MATCH is missing from the list: the swap is undone before any removing pass, which is why no
    // move is spent and the map's move count stays at 0.
    EXPECT_EQ(States_Since(), (States{STAGE_STATE_CHANGE, STAGE_STATE_CHANGE_BACK, STAGE_STATE_PLAY}));
    EXPECT_EQ(Kind(5, 5), a);
    EXPECT_EQ(Kind(5, 6), b);
    EXPECT_EQ(host().Get_Moves(), 20);
    EXPECT_EQ(host().Count("Set_Moves"), 0);
    EXPECT_EQ(g_Info.Get_Map_Move_Count(0), 0);
    // Back to waiting: the search runs again and the hint waits its 3 s.
    EXPECT_EQ(stage().Get_Find_Match_Show(), 0);
    EXPECT_LT(stage().Get_Find_Match_Time(), 0.0f);
    Expect_On_Centres();
}

TEST_F(Board_Turn, DeveloperSwitchKeepsASwapWithoutMatch) {
    Start(10, 100000, 20);
    g_Match_Move_DEV = 1;
    const int a = Kind(5, 5), b = Kind(5, 6);
    sim().Swap(5, 5, 0, 1);
    Settle();
    // Neither MATCH nor CHANGE_BACK is entered: the pieces stay swapped and play resumes at once.
    // The turn still costs no move, since it had no match.
    EXPECT_EQ(States_Since(), (States{STAGE_STATE_CHANGE, STAGE_STATE_PLAY}));
    EXPECT_EQ(Kind(5, 5), b);
    EXPECT_EQ(Kind(5, 6), a);
    EXPECT_EQ(host().Get_Moves(), 20);
    Expect_On_Centres();
}

TEST_F(Board_Turn, ValidSwapShowsTheMoveAheadAndSpendsItAtTheClose) {
    Start(10, 100000, 20);
    host().Clear_Calls();
    // The touches are sent one by one, not through Swap, so that the selected slot can be checked
    // between pressing and dragging.
    sim().Touch_Down(sim().Cell_Point(2, 2));
    EXPECT_EQ(stage().Get_Touch_Slot(), stage().Get_Area()->Get_Slot(2, 2, false));
    sim().Frame();
    sim().Touch_Move(sim().Cell_Point(2, 3));
    // No frame runs between the drag and this check: the touch handler itself starts the swap.
    EXPECT_EQ(stage().Get_State(), STAGE_STATE_CHANGE);
    ASSERT_TRUE(sim().Run_Until([&] { return stage().Get_State() == STAGE_STATE_MATCH; }, 2));
    // Two counts are kept. The one shown ahead drops to 19 as the match begins, while the real one
    // stays at 20 until the board has settled.
    EXPECT_EQ(host().Moves_Pre(), 19);
    EXPECT_EQ(host().Get_Moves(), 20);
    EXPECT_EQ(host().Count("Set_Moves("), 0);
    Settle();
    EXPECT_EQ(States_Since(), (States{STAGE_STATE_CHANGE, STAGE_STATE_MATCH, STAGE_STATE_PLAY}));
    EXPECT_EQ(host().Get_Moves(), 19);
    EXPECT_EQ(host().Count("Set_Moves(19)"), 1);
    EXPECT_EQ(g_Info.Get_Map_Move_Count(0), 1);
    // The cascade in column 0 makes a second removing pass at least.
    ASSERT_EQ(host().Count("Set_Effect_Combo("), 1);
    // The combo values outlast the turn, so they can still be read after Settle. It is the next
    // touch that clears them, as checked at the end.
    EXPECT_GE(g_SOUND_BLOCK_COMBO, 2);
    EXPECT_EQ(host().Last("Set_Effect_Combo("), "Set_Effect_Combo(" + std::to_string(g_SOUND_BLOCK_COMBO) + ")");
    // Each removing pass adds 5, so a combo of 2 leaves 10 here.
    EXPECT_EQ(g_Score_Combo, 5 * g_SOUND_BLOCK_COMBO);
    // The first run pays at least three pieces at 10 and the cascade three more at 15, so the goal
    // must have grown by 75 or more.
    EXPECT_GE(host().Goal_Count(0), 3 * 10 + 3 * 15);
    Expect_On_Centres();
    // The next touch starts the count again.
    sim().Touch_Down(sim().Cell_Point(6, 6));
    EXPECT_EQ(g_Score_Combo, 0);
    EXPECT_EQ(g_SOUND_BLOCK_COMBO, 0);
}

TEST_F(Board_Turn, ATurnAfterAnItemCostsNoMove) {
    Start(10, 100000, 20);
    sim().Swap(2, 2, 0, 1);
    // Set straight after the swap, before any frame runs, so the flag is up when the turn closes.
    // The close reads it, spends no move and puts it back to 0, so that the next turn is paid
    // again.
    host().Set_Item_Used(1);  // the item bar acted during this turn
    Settle();
    EXPECT_EQ(host().Get_Moves(), 20);
    EXPECT_EQ(host().Get_Item_Used(), 0);
    EXPECT_EQ(g_Info.Get_Map_Move_Count(0), 0);
}

TEST_F(Board_Turn, GoalsMetOnTheLastMoveWinAndTheBonusEndsInResult) {
    // One run of three pieces at 10 each meets the goal of 30, on the only move there is. When the
    // turn closes, the goal is met and the moves are gone at the same moment, and the win has to
    // come first.
    Start(10, 30, 1);
    sim().Swap(2, 2, 0, 1);
    ASSERT_TRUE(sim().Run_Until([&] { return sim().Ended(); }, 30)) << sim().Trace_Text();
    // BONUS_MOVE is passed through even with no move left to turn into a spark.
    EXPECT_EQ(States_Since(), (States{STAGE_STATE_CHANGE, STAGE_STATE_MATCH, STAGE_STATE_SUCCESS, STAGE_STATE_BONUS_BOMB,
                                      STAGE_STATE_BONUS_MOVE, STAGE_STATE_BONUS_END, STAGE_STATE_RESULT}));
    EXPECT_EQ(host().UI(), (std::vector<int>{1, 2}));
    EXPECT_EQ(host().Get_Moves(), 0);
}

TEST_F(Board_Turn, OutOfMovesFailsAndAContinueReturnsToPlay) {
    Start(10, 100000, 1);
    // The host has one continue to give, so the failure is not the end: the count falls from 1 to
    // 0, and the continue brings it to 5.
    host().Set_Continues(1);
    // Starts at a value other than 0, so that the 0 found after the failure shows a change.
    g_MUSIC_TYPE = 2;
    sim().Swap(2, 2, 0, 1);
    ASSERT_TRUE(sim().Run_Until([&] { return stage().Get_State() == STAGE_STATE_FAIL; }, 30));
    EXPECT_EQ(host().UI(), (std::vector<int>{3}));
    EXPECT_EQ(g_MUSIC_TYPE, 0);
    Settle();
    EXPECT_EQ(host().Get_Moves(), 5);
    EXPECT_TRUE(sim().Ready());
}

TEST_F(Board_Turn, TimerAtOneEndsTheStageAfterAPaidMoveOnly) {
    Start(10, 100000, 20,
          Pattern_Lines(true, {{2, 0, "3"}, {2, 1, "3"}, {2, 3, "3"}, {3, 0, "1"}, {1, 0, "1"}, {0, 0, "1"}, {6, 7, "150"}}));
    CBlock* timer = Piece(6, 7);
    ASSERT_TRUE(Is_Timer_Kind(timer->Get_Kind()));
    // One life left means that the next countdown ends the stage.
    timer->Set_Life(1);
    // A free turn does not count down.
    sim().Swap(2, 2, 0, 1);
    host().Set_Item_Used(1);
    Settle();
    EXPECT_EQ(timer->Get_Life(), 1);
    EXPECT_EQ(stage().Get_State(), STAGE_STATE_PLAY);
    // A paid one does, and the stage fails at 0.
    std::vector<Board_Swap> swaps = Board_List_Swaps(stage());
    ASSERT_FALSE(swaps.empty());
    sim().Swap(swaps[0].col, swaps[0].row, swaps[0].dcol, swaps[0].drow);
    ASSERT_TRUE(sim().Run_Until([&] { return stage().Get_State() == STAGE_STATE_FAIL; }, 30)) << sim().Trace_Text();
    // Moves are left over, so it was the timer that failed the stage and not the move count.
    EXPECT_GT(host().Get_Moves(), 0);
    EXPECT_EQ(timer->Get_Life(), 0);
    // Gives the timer back the life it started with, which is what lets a failed stage go on
    // without failing again at once.
    stage().Reset_Bomb_Time();
    EXPECT_EQ(timer->Get_Life(), timer->Get_Life_Origin());
}

TEST_F(Board_Turn, BoostersAreSpentOnceOnTheFirstEntryIntoPlay) {
    // The three boosters start at 2, 2 and 1, so one use of each leaves 1, 1 and 0. Each also has
    // an armed flag, which must be cleared when it is spent.
    g_Info.Set_Item_Color_CHK(true);
    g_Info.Set_Item_Color_Count(2);
    g_Info.Set_Item_Move_CHK(true);
    g_Info.Set_Item_Move_Count(2);
    g_Info.Set_Item_Special_CHK(true);
    g_Info.Set_Item_Special_Count(1);
    Stage_Map map;
    Set_Header(&map, 5, 20, 10, 100000);
    Area_From_Text(Add_Area(&map, 0), Cascade_Lines());
    ASSERT_TRUE(Build(map, 4));
    ASSERT_TRUE(sim().Start_Play());
    // Start is not used in this test because its Settle would run past the flights. Here the board
    // is caught in ITEM, with the sprites on their way and the boosters already paid for.
    EXPECT_EQ(stage().Get_State(), STAGE_STATE_ITEM);
    EXPECT_EQ(g_Info.Get_Item_Color_Count(), 1);
    EXPECT_EQ(g_Info.Get_Item_Move_Count(), 1);
    EXPECT_EQ(g_Info.Get_Item_Special_Count(), 0);
    EXPECT_FALSE(g_Info.Get_Item_Color_CHK());
    EXPECT_FALSE(g_Info.Get_Item_Move_CHK());
    EXPECT_FALSE(g_Info.Get_Item_Special_CHK());
    EXPECT_FALSE(Read_File(g_Get_File_Path("root.txt")).empty());
    // Three boosters armed: both flying sprites start at x = 240 - 3 x 35.
    eng::Node* colour = host().childByTag(1);
    eng::Node* moves = host().childByTag(2);
    ASSERT_NE(colour, nullptr);
    ASSERT_NE(moves, nullptr);
    EXPECT_EQ(colour->position(), eng::Vec2(135, 400));
    EXPECT_EQ(moves->position(), eng::Vec2(135, 400));
    // Kept from before the landing, so the check for a colour bomb looks at the very piece that
    // was chosen.
    CBlock* target = stage().Get_Item_Block();
    ASSERT_NE(target, nullptr);
    // The colour sprite lands after 0.7 s: the piece becomes a colour bomb and play starts.
    ASSERT_TRUE(sim().Run_Until([&] { return stage().Get_State() == STAGE_STATE_PLAY; }, 1.0));
    EXPECT_NEAR(sim().Seconds(), 0.7, 0.02);
    EXPECT_EQ(target->Get_Bomb(), BLOCK_BOMB_KIND);
    // Play has begun, but the five extra moves are not there yet: they come with the second
    // sprite.
    EXPECT_EQ(host().Get_Moves(), 20);
    // The moves sprite left 0.5 s later and adds five moves when it lands.
    ASSERT_TRUE(sim().Run_Until([&] { return host().Get_Moves() == 25; }, 1.0));
    // The wait of 0.5 s and a flight of about 0.7 s add up to roughly 1.2 s from the start.
    EXPECT_NEAR(sim().Seconds(), 1.21, 0.02);
    // Entering play again spends nothing more.
    stage().Set_State(STAGE_STATE_PLAY);
    EXPECT_EQ(stage().Get_State(), STAGE_STATE_PLAY);
    EXPECT_EQ(g_Info.Get_Item_Color_Count(), 1);
    EXPECT_EQ(g_Info.Get_Item_Move_Count(), 1);
}

TEST_F(Board_Turn, TheSpecialBoosterAloneIsSpentAndPlayStartsAtOnce) {
    // Armed before Start, since boosters are spent on the first entry into play, which happens
    // inside it.
    g_Info.Set_Item_Special_CHK(true);
    g_Info.Set_Item_Special_Count(3);
    Start(10, 100000, 20);
    EXPECT_EQ(g_Info.Get_Item_Special_Count(), 2);
    // This booster sends no flying sprite, so there is nothing to wait for and the board is ready
    // straight away.
    EXPECT_EQ(host().childByTag(1), nullptr);
    EXPECT_EQ(host().childByTag(2), nullptr);
    EXPECT_TRUE(sim().Ready());
}

TEST_F(Board_Turn, EndBonusTurnsEachMoveLeftIntoASpark) {
    // Four moves less the winning swap leave three, hence three sparks.
    Start(10, 30, 4);
    sim().Swap(2, 2, 0, 1);
    ASSERT_TRUE(sim().Run_Until([&] { return stage().Get_State() == STAGE_STATE_BONUS_MOVE; }, 30));
    std::vector<uint64_t> sparks;
    // The condition also records the frame of each spark. It adds at most one entry a call, so two
    // sparks in the same frame would show up as a gap far below six and fail the check on spacing.
    ASSERT_TRUE(sim().Run_Until(
        [&] {
            const int n = host().Count("Set_Effect_Bonus(");
            if (n > static_cast<int>(sparks.size())) sparks.push_back(sim().Frame_Count());
            return stage().Get_State() == STAGE_STATE_BONUS_END;
        },
        10));
    ASSERT_EQ(sparks.size(), 3u);
    // 0.1 s apart: six frames of 1/60 s, or seven where float sums fall short of 0.1.
    EXPECT_NEAR(static_cast<double>(sparks[1] - sparks[0]), 6.5, 0.5);
    EXPECT_NEAR(static_cast<double>(sparks[2] - sparks[1]), 6.5, 0.5);
    EXPECT_EQ(host().Get_Moves(), 0);
    EXPECT_EQ(stage().Get_Bonus_Index(), 3);
    ASSERT_TRUE(sim().Run_Until([&] { return stage().Get_State() == STAGE_STATE_RESULT; }, 20));
    // Only colour pieces were picked to become line specials.
    for (int i = 0; i < stage().Get_Bonus_Count(); ++i) {
        const int k = stage().Get_Bonus_List(i)->Get_Kind();
        EXPECT_TRUE(Is_Colour_Kind(k) || Is_Timer_Kind(k)) << k;
    }
}

TEST_F(Board_Turn, TheEndBonusSetsOffTheSpecialsLeftOneAtATimeTopLineFirst) {
    // Two vertical line clearers far from the winning swap: (1, 6) low, (7, 1) high.
    std::vector<std::string> lines = Pattern_Lines(
        true, {{2, 0, "3"}, {2, 1, "3"}, {2, 3, "3"}, {3, 0, "1"}, {1, 0, "1"}, {0, 0, "1"}, {1, 6, "52"}, {7, 1, "53"}});
    Start(10, 30, 5, lines);
    // Read before the swap, since the pieces may be gone by the time their shots are looked at.
    // The heights then tell which special fired.
    const float high_y = Piece(7, 1)->Get_Pos_Y(), low_y = Piece(1, 6)->Get_Pos_Y();
    sim().Swap(2, 2, 0, 1);
    ASSERT_TRUE(sim().Run_Until([&] { return stage().Get_State() == STAGE_STATE_BONUS_BOMB; }, 30));
    // Drops any arrows from the winning turn, so the shots counted belong to the bonus.
    host().Clear_Calls();
    std::vector<std::pair<uint64_t, std::string>> shots;
    ASSERT_TRUE(sim().Run_Until(
        [&] {
            // Catches up with each arrow call not yet recorded, even several in one frame. The
            // inner loop numbers the arrow calls with k and keeps the one numbered n: with one
            // shot stored and two calls logged, n is 1 and the second call is taken.
            for (int n = static_cast<int>(shots.size()); n < host().Count("Set_Effect_Arrow("); ++n) {
                int k = 0;
                for (const std::string& c : host().Calls()) {
                    if (c.rfind("Set_Effect_Arrow(", 0) == 0 && k++ == n) shots.emplace_back(sim().Frame_Count(), c);
                }
            }
            return stage().Get_State() == STAGE_STATE_BONUS_MOVE;
        },
        10));
    ASSERT_EQ(2u, shots.size());
    char high[64], low[64];
    // The comma and space on both sides keep the height from matching inside a longer number.
    std::snprintf(high, sizeof high, ", %g, ", high_y);
    std::snprintf(low, sizeof low, ", %g, ", low_y);
    EXPECT_NE(std::string::npos, shots[0].second.find(high)) << shots[0].second;
    EXPECT_NE(std::string::npos, shots[1].second.find(low)) << shots[1].second;
    // A step of 0.15 s apart, and each fires 0.1 s after it is set off.
    EXPECT_NEAR(static_cast<double>(shots[1].first - shots[0].first), 9.5, 1.0);
}

// While moves are left to spark, only free specials go off: one under a cage waits for the end.
TEST_F(Board_Turn, ACagedSpecialLeftWaitsUntilTheSparksAreSpent) {
    std::vector<std::string> lines = Pattern_Lines(
        true, {{2, 0, "3"}, {2, 1, "3"}, {2, 3, "3"}, {3, 0, "1"}, {1, 0, "1"}, {0, 0, "1"}, {1, 6, "52"}, {7, 1, "53"}});
    Start(10, 30, 5, lines);
    sim().Swap(2, 2, 0, 1);
    ASSERT_TRUE(sim().Run_Until([&] { return stage().Get_State() == STAGE_STATE_BONUS_BOMB; }, 30));
    // The one the scan meets first, the top line's, goes under a cage as the bonus starts.
    CBlock* caged = nullptr;
    int specials = 0;
    // The first index is the height, with 8 at the top, so this walks the lines from the top down
    // and each line from its left end.
    for (int col = 8; col >= 0; --col) {
        for (int row = 0; row <= 8; ++row) {
            CBlock* b = Piece(col, row);
            if (!b || b->Get_Bomb() == BLOCK_BOMB_NONE) continue;
            ++specials;
            if (!caged) caged = b;
        }
    }
    ASSERT_EQ(specials, 2);
    // The slot is held apart from the piece, so it can still be asked who sits in it after the
    // piece has gone.
    const Slot* cell = caged->Get_Slot();
    caged->Set_Overlap_Kind(BLOCK_KIND_CAGE);
    caged->Set_Fix(1);
    host().Clear_Calls();
    ASSERT_TRUE(sim().Run_Until([&] { return stage().Get_State() == STAGE_STATE_BONUS_MOVE; }, 10));
    EXPECT_EQ(1, host().Count("Set_Effect_Arrow(")) << "the free one only";
    EXPECT_EQ(cell->Get_Block(), caged);
    EXPECT_EQ(caged->Get_Overlap_Kind(), BLOCK_KIND_CAGE);
    ASSERT_TRUE(sim().Run_Until([&] { return stage().Get_State() == STAGE_STATE_BONUS_END; }, 10));
    // Either result will do: the piece has left its cell or its cage has broken. The cell is
    // tested first, so the piece is read only while it is still there.
    EXPECT_TRUE(sim().Run_Until([&] { return cell->Get_Block() != caged || caged->Get_Overlap_Kind() == 0; }, 10))
        << "the caged special is taken once the sparks are spent";
}

TEST_F(Board_Turn, BonusSparksGoOnlyToFreeUncoveredColourPieces) {
    Stage_Map map;
    Set_Header(&map, 5, 6, 10, 30);
    DATA_AREA_INFO* a = Add_Area(&map, 0);
    Area_From_Text(a, Pattern_Lines(true, {{2, 0, "3"},
                                           {2, 1, "3"},
                                           {2, 3, "3"},
                                           {3, 0, "1"},
                                           {1, 0, "1"},
                                           {0, 0, "1"},
                                           {6, 6, "12"},
                                           {6, 7, "30"},
                                           {5, 5, "141"}}));
    // These two are colour pieces by kind, so only the cage and the glass can keep them out of the
    // list. The cake, gingerbread man and cookie above are left out by their kind.
    a->Top->Set(7, 7, 120);
    a->Top->Set(7, 8, 111);
    ASSERT_TRUE(Build(map, 21)) << stage().Get_Refusal();
    ASSERT_TRUE(sim().Start_Play());
    Settle();
    // Remembered by address before the swap, so they can be recognised in the list wherever they
    // end up.
    const CBlock* caged = Piece(7, 7);
    const CBlock* glass = Piece(7, 8);
    sim().Swap(2, 2, 0, 1);
    ASSERT_TRUE(sim().Run_Until([&] { return stage().Get_State() == STAGE_STATE_BONUS_MOVE; }, 30));
    int colour_pieces = 0;
    for (int i = 0; i < 81; ++i) {
        const CBlock* b = stage().Get_Area()->Get_Slot_Index(i)->Get_Block();
        // Counts the eligible pieces straight from the board, to compare with the list the game
        // made. Timers may be picked too, but this board has none, so colour kinds alone give the
        // full number.
        if (b && Is_Colour_Kind(b->Get_Kind()) && b->Get_Fix() == 0 && b->Get_Overlap_Kind() == 0) ++colour_pieces;
    }
    EXPECT_EQ(colour_pieces, stage().Get_Bonus_Count());
    for (int i = 0; i < stage().Get_Bonus_Count(); ++i) {
        const CBlock* b = stage().Get_Bonus_List(i);
        EXPECT_NE(caged, b);
        EXPECT_NE(glass, b);
        EXPECT_TRUE(Is_Colour_Kind(b->Get_Kind())) << b->Get_Kind();
    }
}

TEST_F(Board_Turn, EachBonusSparkMakesItsPieceALineSpecialWorthFifty) {
    // A large number of moves keeps the stage in its bonus with plenty to spend; the loop below
    // needs eight candidates, not eight flights.
    Start(10, 30, 12);
    sim().Swap(2, 2, 0, 1);
    ASSERT_TRUE(sim().Run_Until([&] { return stage().Get_State() == STAGE_STATE_BONUS_MOVE; }, 30));
    ASSERT_GE(stage().Get_Bonus_Count(), 8);
    int vertical = 0, horizontal = 0;
    for (int i = 0; i < 8; ++i) {
        CBlock* b = stage().Get_Bonus_List(i);
        // The spark's landing draws the direction first: an even number gives the vertical one.
        eng::Rand48 next = eng::random();
        const uint8_t want = next.next() % 2 == 0 ? BLOCK_BOMB_LINE_COL : BLOCK_BOMB_LINE_ROW;
        const int score = host().Get_Score();
        host().Clear_Calls();
        // Called directly instead of waiting for a spark to land, so the 50 points and the one
        // number shown come from this piece alone.
        stage().Make_Bonus_Bomb(i);
        EXPECT_EQ(want, b->Get_Bomb()) << i;
        EXPECT_EQ(score + 50, host().Get_Score()) << i;
        EXPECT_EQ(1, host().Count("Set_Effect_Number(")) << i;
        EXPECT_NE(std::string::npos, host().Last("Set_Effect_Number(").find(", 50)")) << host().Last("Set_Effect_Number(");
        (want == BLOCK_BOMB_LINE_COL ? vertical : horizontal) += 1;
    }
    // Both directions have to turn up among the eight, or the comparison would have tested one
    // branch only.
    EXPECT_GT(vertical, 0);
    EXPECT_GT(horizontal, 0);
}

TEST_F(Board_Turn, ATouchAfterTheBonusSkipsTheDance) {
    Start(10, 30, 2);
    sim().Swap(2, 2, 0, 1);
    ASSERT_TRUE(sim().Run_Until([&] { return stage().Get_State() == STAGE_STATE_BONUS_BOMB; }, 30));
    stage().Set_Sound_Time_Dance(-9.0f);
    ASSERT_TRUE(sim().Run_Until([&] { return stage().Get_Bonus_End() == 1; }, 20));
    // Half a second without a touch leaves the state where it is, so the step to RESULT further
    // down comes from the touch.
    sim().Frames(30);
    EXPECT_EQ(stage().Get_State(), STAGE_STATE_BONUS_END);
    // Emptied just before the touch, so a stopMusic found afterwards was caused by it.
    eng::rt().audio().clearEvents();
    stage().Touch_Down(sim().Cell_Point(4, 4));
    // No frame runs in between: the touch handler ends the stage itself.
    EXPECT_EQ(stage().Get_State(), STAGE_STATE_RESULT);
    EXPECT_EQ(host().UI().back(), 2);
    bool stopped = false;
    for (const eng::Audio::Event& e : eng::rt().audio().events()) stopped |= e.op == "stopMusic";
    EXPECT_TRUE(stopped);
}

TEST_F(Board_Turn, BreakSoundsPlayOnePerFrameInTheirOrder) {
    Start(10, 100000, 20);
    // All four are raised before the same frame and in another order than they are played, so the
    // result shows the game's own order: jam, cracker, cake, explosion.
    g_SOUND_CAKE_BREAK = 1;
    g_SOUND_BLOCK_EXPLOSION = 1;
    g_SOUND_JAM_BREAK = 1;
    g_SOUND_CRACKER_BREAK = 1;
    eng::rt().audio().clearEvents();
    std::vector<std::string> played;
    for (int f = 0; f < 6; ++f) {
        sim().Frame();
        for (const eng::Audio::Event& e : eng::rt().audio().events()) {
            if (e.op == "effect") played.push_back(e.name);
        }
        eng::rt().audio().clearEvents();
        // Marks the end of a frame. The list then shows both the order and that no frame played
        // two sounds, and the two silent frames at the end show that a sound is not repeated.
        played.push_back("|");
    }
    EXPECT_EQ(played, (std::vector<std::string>{"SOUND_JAM.wav", "|", "SOUND_CRACKER_BREAK.wav", "|", "SOUND_CAKE_BREAK.wav", "|",
                                                "SOUND_BLOCK_EXPLOSION.wav", "|", "|", "|"}));
}

TEST_F(Board_Turn, TouchesOutsidePlayOrOntoFixedPiecesStartNothing) {
    Start(10, 100000, 20,
          Pattern_Lines(
              true, {{2, 0, "3"}, {2, 1, "3"}, {2, 3, "3"}, {3, 0, "1"}, {1, 0, "1"}, {0, 0, "1"}, {5, 6, "12"}, {6, 7, "100"}}));
    // A finger moving into a cake, or into a candy (which is no fixed piece), leaves the
    // selection armed and swaps nothing.
    sim().Touch_Down(sim().Cell_Point(6, 6));
    sim().Touch_Move(sim().Cell_Point(6, 7));
    EXPECT_EQ(stage().Get_State(), STAGE_STATE_PLAY);
    // The selection outlives the refused drag, so the finger has to be lifted before the next case
    // starts.
    EXPECT_EQ(stage().Get_Touch_Ready(), 1);
    sim().Touch_Up(sim().Cell_Point(6, 7));
    sim().Touch_Down(sim().Cell_Point(5, 5));
    sim().Touch_Move(sim().Cell_Point(5, 6));
    EXPECT_EQ(stage().Get_State(), STAGE_STATE_PLAY);
    EXPECT_EQ(stage().Get_Touch_Ready(), 1);
    // Touching the cake selects nothing.
    sim().Touch_Up(sim().Cell_Point(5, 6));
    // A touch on the cake still returns something other than null, so the return value does not
    // tell whether a piece was selected. The touch slot does.
    EXPECT_NE(stage().Touch_Down(sim().Cell_Point(5, 6)), nullptr);
    EXPECT_EQ(stage().Get_Touch_Slot(), nullptr);
    // During a swap touches are ignored.
    sim().Swap(5, 4, 1, 0);
    EXPECT_EQ(stage().Get_State(), STAGE_STATE_CHANGE);
    EXPECT_EQ(stage().Touch_Down(sim().Cell_Point(3, 3)), nullptr);
    Settle();
    // After a swap went back, moving the finger on does not swap the same cells again.
    sim().Touch_Move(sim().Cell_Point(6, 4));
    EXPECT_EQ(stage().Get_State(), STAGE_STATE_PLAY);
    // With no move left nothing can be selected.
    host().Set_Moves(0, false);
    EXPECT_EQ(stage().Touch_Down(sim().Cell_Point(3, 3)), nullptr);
}

TEST_F(Board_Turn, TwoRunsWithTheSameSeedGiveTheSameFrames) {
    std::vector<uint64_t> first;
    for (int run = 0; run < 2; ++run) {
        Stage_Map map;
        Make_Corpus(Corpus::Plain6, &map);
        ASSERT_TRUE(Build(map, 99));
        // Turned on before play starts, so the comparison covers the opening frames too.
        sim().Set_Hashing(true);
        ASSERT_TRUE(sim().Start_Play());
        // A new bot with the same seed for each run, so that both runs make the same choices.
        Board_Bot bot(12);
        bot.Play(sim(), 40);
        if (run == 0) {
            first = sim().Hashes();
        } else {
            EXPECT_EQ(sim().Hashes(), first);
        }
        // Clears the play state kept in globals, so the second run starts as the first one did
        // after SetUp.
        Board_Sim::Reset_Play_State();
    }
    // Two empty lists would also be equal, so the run has to be a long one for the comparison to
    // count.
    EXPECT_GT(first.size(), 1000u);
}

}  // namespace
}  // namespace test
