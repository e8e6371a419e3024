// The move hint after three idle seconds, and the shuffle of a board without a move: its sweep,
// its sure move, what it keeps, and its bound when no move can be made at all.
#include <cstdio>
#include <set>

#include "Board_Test.h"
#include "CResource.h"
#include "engine/audio.h"
#include "engine/sprite.h"

namespace test {
namespace {

class Board_Hint : public Board_Test {
protected:
    void Start(const std::vector<std::string>& lines, int colours = 5, long seed = 3) {
        Stage_Map map;
        Set_Header(&map, colours, 20, 10, 100000);
        Area_From_Text(Add_Area(&map, 0), lines);
        ASSERT_TRUE(Build(map, seed)) << stage().Get_Refusal();
        ASSERT_TRUE(sim().Start_Play());
    }
    bool Hint_Shows() { return stage().Get_Hint_Mark(0) && stage().Get_Hint_Mark(0)->visible(); }
};

TEST_F(Board_Hint, HintShowsThreeSecondsAfterTheBoardSettles) {
    Start(Cascade_Lines());
    Settle();
    sim().Swap(2, 2, 0, 1);
    Settle();
    const uint64_t settled = sim().Frame_Count();
    ASSERT_TRUE(sim().Run_Until([&] { return Hint_Shows(); }, 5));
    EXPECT_NEAR(static_cast<double>(sim().Frame_Count() - settled), 180, 2);
    EXPECT_GE(stage().Get_Hint_Count(), 3);
    eng::Node* hinted = stage().Get_Hint_Block(0);
    ASSERT_NE(hinted, nullptr);
    EXPECT_GE(hinted->runningActionCount(), 1);  // pulsing
    // A touch on a movable piece removes it; lifting the finger starts the wait again.
    sim().Touch_Down(sim().Cell_Point(6, 6));
    EXPECT_FALSE(Hint_Shows());
    EXPECT_EQ(stage().Get_Hint_Block(0), nullptr);
    EXPECT_EQ(hinted->runningActionCount(), 0);
    EXPECT_EQ(hinted->scale(), 1.0f);
    sim().Touch_Up(sim().Cell_Point(6, 6));
    const uint64_t lifted = sim().Frame_Count();
    ASSERT_TRUE(sim().Run_Until([&] { return Hint_Shows(); }, 5));
    EXPECT_NEAR(static_cast<double>(sim().Frame_Count() - lifted), 180, 2);
}

TEST_F(Board_Hint, TwoSpecialsSideBySideAreTheHint) {
    // Colour-kept specials laid into the no-move pattern: (4,4) is 3, (4,5) is 4.
    Start(Pattern_Lines(true, {{4, 4, "52"}, {4, 5, "63"}}));
    Settle();
    ASSERT_TRUE(stage().Find_Match(true));
    EXPECT_EQ(stage().Get_Hint_Count(), 2);
    EXPECT_EQ(stage().Get_Hint_Block(0), Piece(4, 4)->Get_SPR());
    EXPECT_EQ(stage().Get_Hint_Block(1), Piece(4, 5)->Get_SPR());
}

TEST_F(Board_Hint, SearchFindsLinesSquaresAndNothingOnThePattern) {
    Start(Pattern_Lines(true));
    EXPECT_FALSE(stage().Find_Match(false));
    // A square: P at (4,2) moves right into (4,3) next to three of its colour.
    Start(Pattern_Lines(true, {{4, 2, "6"}, {4, 4, "6"}, {3, 3, "6"}, {3, 4, "6"}}), 6);
    EXPECT_TRUE(stage().Find_Match(true));
    EXPECT_EQ(stage().Get_Hint_Count(), 4);
    // P at (4,5) moving left into the square, with a cake to its right: the square search passes
    // it over, and a line move is hinted instead (P down into (3,5)).
    Start(Pattern_Lines(true, {{4, 5, "6"}, {4, 3, "6"}, {3, 3, "6"}, {3, 4, "6"}, {4, 6, "13"}}), 6);
    EXPECT_TRUE(stage().Find_Match(true));
    EXPECT_EQ(stage().Get_Hint_Count(), 3);
    EXPECT_EQ(stage().Get_Hint_Block(0), Piece(4, 5)->Get_SPR());
}

// Every line move the search knows: P at (4,4) moves one cell, straight on to two of its kind,
// across to two beside the cell it enters, or into the gap between two.
TEST_F(Board_Hint, EveryShapeOfALineMoveIsFound) {
    struct Case {
        const char* name;
        std::pair<int, int> a, b;  // the two pieces P completes a run with
    };
    const Case kCases[] = {
        {"two beyond, left", {4, 2}, {4, 1}}, {"two beyond, right", {4, 6}, {4, 7}}, {"two beyond, up", {6, 4}, {7, 4}},
        {"two beyond, down", {2, 4}, {1, 4}}, {"up, two left", {5, 3}, {5, 2}},      {"up, two right", {5, 5}, {5, 6}},
        {"down, two left", {3, 3}, {3, 2}},   {"down, two right", {3, 5}, {3, 6}},   {"left, two up", {5, 3}, {6, 3}},
        {"left, two down", {3, 3}, {2, 3}},   {"right, two up", {5, 5}, {6, 5}},     {"right, two down", {3, 5}, {2, 5}},
        {"up, between", {5, 3}, {5, 5}},      {"down, between", {3, 3}, {3, 5}},     {"left, between", {5, 3}, {3, 3}},
        {"right, between", {5, 5}, {3, 5}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Start(Pattern_Lines(true, {{4, 4, "6"}, {c.a.first, c.a.second, "6"}, {c.b.first, c.b.second, "6"}}), 6);
        ASSERT_TRUE(stage().Find_Match(true));
        ASSERT_EQ(stage().Get_Hint_Count(), 3);
        std::set<eng::Node*> hinted,
            want = {Piece(4, 4)->Get_SPR(), Piece(c.a.first, c.a.second)->Get_SPR(), Piece(c.b.first, c.b.second)->Get_SPR()};
        for (int i = 0; i < 3; ++i) hinted.insert(stage().Get_Hint_Block(i));
        EXPECT_EQ(hinted, want);
    }
}

// A new hint takes the pulse off every piece of the one before.
TEST_F(Board_Hint, ANewHintStopsThePulseOfTheOldOne) {
    Start(Pattern_Lines(true, {{6, 2, "6"}, {6, 4, "6"}, {6, 5, "6"}, {2, 2, "6"}, {2, 4, "6"}, {2, 5, "6"}}), 6);
    ASSERT_TRUE(stage().Find_Match(true));
    ASSERT_EQ(stage().Get_Hint_Block(0), Piece(6, 2)->Get_SPR());
    eng::Sprite* old_piece = Piece(6, 4)->Get_SPR();
    EXPECT_GE(old_piece->runningActionCount(), 1);
    Piece(6, 5)->Set_Fix(1);  // the first move is gone
    ASSERT_TRUE(stage().Find_Match(true));
    ASSERT_EQ(stage().Get_Hint_Block(0), Piece(2, 2)->Get_SPR());
    for (eng::Sprite* n : {Piece(6, 2)->Get_SPR(), old_piece}) {
        EXPECT_EQ(n->runningActionCount(), 0);
        EXPECT_EQ(n->scale(), 1.0f);
    }
}

TEST_F(Board_Hint, ShuffleOfABoardWithoutAMoveKeepsItsFixedPiecesAndLeavesAMove) {
    // The pattern has no move; add pieces a shuffle must leave alone.
    Start(Pattern_Lines(true, {{6, 1, "12"}, {5, 5, "50"}, {3, 3, "190"}}));
    Slot* covered = stage().Get_Area()->Get_Slot(2, 7, false);
    covered->Get_Block()->Set_Overlap_Kind(120);
    const std::string cake = Board_Dump_Cell(*stage().Get_Area()->Get_Slot(6, 1, false));
    const std::string special = Board_Dump_Cell(*stage().Get_Area()->Get_Slot(5, 5, false));
    const std::string timer = Board_Dump_Cell(*stage().Get_Area()->Get_Slot(3, 3, false));
    const std::string caged = Board_Dump_Cell(*covered);
    sim().Frame();
    ASSERT_EQ(stage().Get_State(), STAGE_STATE_REFRESH);
    EXPECT_EQ(host().Count("Set_Block_Refresh()"), 1);
    // The sweep shrinks the pieces from the top left; the recolouring comes with the last.
    sim().Frames(10);
    EXPECT_EQ(Piece(8, 0)->Get_SPR()->scale(), 0.0f);
    EXPECT_EQ(Piece(0, 8)->Get_SPR()->scale(), 1.0f);
    Settle();
    EXPECT_EQ(stage().Get_Refresh_Count(), 0);
    EXPECT_TRUE(stage().Find_Match(false));
    EXPECT_EQ(Board_Dump_Cell(*stage().Get_Area()->Get_Slot(6, 1, false)), cake);
    EXPECT_EQ(Board_Dump_Cell(*stage().Get_Area()->Get_Slot(5, 5, false)), special);
    EXPECT_EQ(Board_Dump_Cell(*stage().Get_Area()->Get_Slot(3, 3, false)), timer);
    EXPECT_EQ(Board_Dump_Cell(*covered), caged);
    // Play resumes as the last piece starts to grow back; 0.15 s later all are whole.
    sim().Frames(10);
    for (int i = 0; i < 81; ++i) EXPECT_EQ(Piece(i / 9, i % 9)->Get_SPR()->scale(), 1.0f) << i;
    // No recoloured piece touches its own colour, except along the sure move.
    int pairs = 0;
    for (int c = 0; c <= 8; ++c) {
        for (int r = 0; r <= 8; ++r) {
            const int k = Piece(c, r)->Get_Kind();
            if (r < 8 && Piece(c, r + 1)->Get_Kind() == k) ++pairs;
            if (c < 8 && Piece(c + 1, r)->Get_Kind() == k) ++pairs;
        }
    }
    EXPECT_LE(pairs, 1);
    EXPECT_FALSE(logged("complete a run"));
}

// Shuffle after shuffle of a full board of three colours: the recoloured pieces never make a
// run of three (only a forced choice may, and the shuffle then says how many cells it forced).
TEST_F(Board_Hint, AShuffleMakesNoRunOfThreeUnlessItSaysSo) {
    Start(std::vector<std::string>(9, "0 0 0 0 0 0 0 0 0"), 3, 7);
    Settle();
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const int score = host().Get_Score();
        const size_t from = logs().size();
        stage().Refresh(0);
        Settle();
        int forced = 0;
        for (size_t i = from; i < logs().size(); ++i) {
            const size_t at = logs()[i].find("sure move; ");
            if (at != std::string::npos) {
                std::sscanf(logs()[i].c_str() + at, "sure move; %*d cells allow an equal neighbour, %d", &forced);
            }
        }
        if (forced == 0) { EXPECT_EQ(score, host().Get_Score()); }
    }
}

TEST_F(Board_Hint, CrowdedThreeColourBoardShufflesToAMove) {
    std::vector<std::string> lines = {"1* 2* 10* 3* 1* 10* 2* 3* 10*", "2 3 10 1 2 10 3 1 10",       "10 10 10 10 10 10 10 10 10",
                                      "3 1 10 2 3 10 1 2 10",          "10 10 10 10 10 10 10 10 10", "1 2 10 3 1 10 2 3 10",
                                      "2 3 10 1 2 10 3 1 10",          "10 10 10 10 10 10 10 10 10", "3 1 2 3 1 2 3 1 2"};
    Start(lines, 3);
    ASSERT_TRUE(sim().Run_Until([&] { return stage().Get_State() == STAGE_STATE_REFRESH; }, 2)) << sim().Trace_Text();
    const int score = host().Get_Score();
    Settle();
    EXPECT_EQ(stage().Get_State(), STAGE_STATE_PLAY);
    EXPECT_TRUE(stage().Find_Match(false));
    EXPECT_EQ(score, host().Get_Score()) << "the shuffle made a run of three";
    EXPECT_FALSE(sim().Watchdog_Fired());
}

TEST_F(Board_Hint, ABoardThatCanNeverHaveAMoveEndsTheStageAfterAFewShuffles) {
    // Single pieces walled in by cakes: nothing can ever line up.
    std::vector<std::string> lines(9, "10 10 10 10 10 10 10 10 10");
    lines[4] = "10 1 10 2 10 3 10 1 10";
    Start(lines, 3);
    ASSERT_TRUE(sim().Run_Until([&] { return sim().Ended(); }, 30)) << sim().Trace_Text();
    EXPECT_EQ(stage().Get_State(), STAGE_STATE_FAIL);
    EXPECT_EQ(host().Count("Set_Block_Refresh()"), Stage::REFRESH_LIMIT);
    EXPECT_TRUE(logged("shuffles in a row"));
    bool stopped = false;  // a failure stops the stage's music, as when the moves run out
    for (const eng::Audio::Event& e : eng::rt().audio().events()) stopped |= e.op == "stopMusic";
    EXPECT_TRUE(stopped);
    EXPECT_EQ(g_MUSIC_TYPE, 0);
    // Nothing at all to shuffle: the same bound, without a sweep.
    std::vector<std::string> walls(9, "10 10 10 10 10 10 10 10 10");
    walls[4] = "10 10 10 10 151 10 10 10 10";
    Start(walls, 3);
    ASSERT_TRUE(sim().Run_Until([&] { return sim().Ended(); }, 10)) << sim().Trace_Text();
    EXPECT_EQ(stage().Get_State(), STAGE_STATE_FAIL);
    EXPECT_TRUE(logged("nothing to shuffle"));
}

}  // namespace
}  // namespace test
