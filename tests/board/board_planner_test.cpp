// The planning bot: how it ranks what a try found, that its tries leave the game alone and
// never see the game's own refills, that it keeps to its budget, and whole planned games.
#include <algorithm>

#include "Board_Moves.h"
#include "Board_Test.h"
#include "engine/random.h"
#include "support/Board_Goals.h"
#include "support/Board_Planner.h"
#include "support/Board_Stages.h"

namespace test {
namespace {

using Outcome = Board_Planner::Outcome;

// Builds a swap that matched and left the game running. The end field is left at its default; the
// rows below set it to 1 for goals met and 2 for a failure, so each row differs only in the
// numbers it names.
Outcome Rest(double progress, double specials = 0, int score = 0) {
    Outcome o;
    o.matched = true;
    o.progress = progress;
    o.specials = specials;
    o.score = score;
    return o;
}

TEST(Board_Planner_Rank, GoalsFirstThenSpecialsThenScore) {
    Outcome win = Rest(0.1);
    win.end = 1;
    win.moves_left = 2;
    Outcome fail = Rest(0.5);
    fail.end = 2;
    // Given the best progress, specials and score in the table, so it can only rank last because
    // matched is false. It must fall even below a failed stage.
    Outcome no_match = Rest(0.9, 5, 5000);
    no_match.matched = false;
    // Each row must rank above the next.
    const struct {
        const char* what;
        Outcome better, worse;
    } cases[] = {
        {"goals met beats any progress", win, Rest(0.9, 5, 5000)},
        {"goals met with more moves left beats fewer",
         [&] {
             // A copy of win with only moves_left changed, so 5 against 2 has to decide the row
             // alone.
             Outcome o = win;
             o.moves_left = 5;
             return o;
         }(),
         win},
        {"progress beats specials and score", Rest(0.06), Rest(0.0, 2.5, 2000)},
        {"specials beat score", Rest(0.0, 1.0), Rest(0.0, 0.0, 900)},
        {"score breaks the last tie", Rest(0.0, 0.0, 300), Rest(0.0, 0.0, 100)},
        {"any move that goes on beats a failure", Rest(0.0), fail},
        {"a failure that did more beats one that did less", fail,
         [&] {
             Outcome o = fail;
             o.progress = 0.1;
             return o;
         }()},
        {"a swap without a match ranks last", fail, no_match},
    };
    // The comparison is strict: two outcomes with equal values fail the row, since the planner
    // could not tell them apart.
    for (const auto& c : cases) EXPECT_GT(c.better.Value(), c.worse.Value()) << c.what;
    Outcome timer = Rest(0.2);
    // A danger of 30 has to cost more than a progress of 0.2 earns, so this outcome falls below
    // one that did nothing for the goal.
    timer.danger = 30;
    EXPECT_LT(timer.Value(), Rest(0.0).Value()) << "a timer left at one move outweighs some progress";
}

class Board_Planning : public Board_Test {};

// The pattern without a move, 6 colours, with two swaps of the sixth colour: a plain run of
// three on line 0 over three crackers of three lives (the stage's goal), and a run of four on
// line 7, which makes a special and scores more but hits no cracker.
void Crackers_Or_Special(Stage_Map* map) {
    // Six colours, 20 moves, goal type 20 and a count of 3, one for each cracker laid below.
    Set_Header(map, 6, 20, 20, 3);
    DATA_AREA_INFO* area = Add_Area(map, 0);
    Area_From_Text(
        area, Pattern_Lines(true, {{0, 0, "6"}, {0, 1, "6"}, {0, 3, "6"}, {7, 0, "6"}, {7, 1, "6"}, {7, 3, "6"}, {6, 2, "6"}}));
    Data_SLOT_Info* bottom = area->Make_Bottom();
    // The first three codes belong to the bottom line, so the crackers lie under (0,0), (0,1) and
    // (0,2), just where the run of three forms.
    for (int row = 0; row < 3; ++row) bottom->Code[row] = 22;
}

// kCrackers swaps (0,2) with (0,3), which brings the sixth colour to (0,2) and closes the run 0 to
// 2. kSpecial swaps (6,2) with (7,2), which fills the gap between (7,1) and (7,3) and gives four
// in a row.
const Board_Swap kCrackers{0, 2, 0, 1}, kSpecial{6, 2, 1, 0};

TEST_F(Board_Planning, TakesTheSwapThatHitsTheGoalOverOneThatMakesASpecial) {
    Stage_Map map;
    Crackers_Or_Special(&map);
    ASSERT_TRUE(Build(map));
    ASSERT_TRUE(sim().Start_Play());
    Settle();
    const std::vector<Board_Swap> listed = Board_List_Swaps(stage());
    // Both swaps have to be legal on the built board, or the planner's choice between them would
    // show nothing.
    ASSERT_NE(std::find(listed.begin(), listed.end(), kCrackers), listed.end());
    ASSERT_NE(std::find(listed.begin(), listed.end(), kSpecial), listed.end());

    Plan_Budget one_ply;
    one_ply.deep = 0;
    Board_Planner planner(5, one_ply);
    // Both tries start from the same sim. If the first one changed it, the second would be
    // measured on a board already swapped.
    const Outcome hit = planner.Try_Swap(sim(), kCrackers), special = planner.Try_Swap(sim(), kSpecial);
    EXPECT_TRUE(hit.matched);
    EXPECT_NEAR(hit.progress, 3.0 / 9.0, 1e-9) << "three of the nine cracker lives";
    EXPECT_EQ(special.progress, 0);
    // The special is ahead in both specials and score, so the pick below shows that goal progress
    // outranks the two together.
    EXPECT_GT(special.specials, 0);
    EXPECT_GT(special.score, hit.score);

    Board_Swap pick{};
    ASSERT_TRUE(planner.Choose(sim(), {}, &pick));
    EXPECT_EQ(pick, kCrackers);
}

TEST_F(Board_Planning, TriesLeaveTheGameAsItWas) {
    Stage_Map map;
    Crackers_Or_Special(&map);
    ASSERT_TRUE(Build(map));
    ASSERT_TRUE(sim().Start_Play());
    Settle();
    // The generator is shared by the whole process, so its state is checked apart from the board's
    // hash: a draw taken by a try would change the game's later refills while the board still
    // looked the same.
    const uint64_t hash = sim().Hash(), frames = sim().Frame_Count(), stream = eng::random().state();
    const size_t touches = sim().Touches().size();
    Board_Planner planner(5);
    Board_Swap pick{};
    ASSERT_TRUE(planner.Choose(sim(), {}, &pick));
    // With a single try or none, the checks for an unchanged game would prove little.
    EXPECT_GT(planner.Stats().tries, 1);
    EXPECT_EQ(sim().Hash(), hash);
    EXPECT_EQ(sim().Frame_Count(), frames);
    EXPECT_EQ(eng::random().state(), stream) << "the game's generator is where it was";
    EXPECT_EQ(sim().Touches().size(), touches);
    EXPECT_TRUE(sim().Ready());
}

TEST_F(Board_Planning, TriesGuessTheRefillsWithTheirOwnStream) {
    // (2,2) right makes a run of three and a cascade: pieces fall in from the spawners.
    ASSERT_TRUE(Build_Area(Cascade_Lines()));
    ASSERT_TRUE(sim().Start_Play());
    Settle();
    const Board_Swap swap{2, 2, 0, 1};
    Board_Planner a(11), b(12);
    // The first two tries use one planner, so its guesses have to start again from the same point
    // for each try instead of running on. The third differs only in the planner's seed.
    const Outcome first = a.Try_Swap(sim(), swap), again = a.Try_Swap(sim(), swap), other = b.Try_Swap(sim(), swap);
    ASSERT_TRUE(first.matched);
    EXPECT_EQ(first.picture, again.picture) << "the same stream guesses the same pieces";
    EXPECT_NE(first.picture, other.picture) << "another planner guesses others";

    // The same swap is now played for real from the same board, so a different picture can only
    // come from the pieces that fell in.
    sim().Swap(swap.col, swap.row, swap.dcol, swap.drow);
    Settle();
    EXPECT_NE(sim().Picture(), first.picture) << "the game's real refills are not what the try saw";
    EXPECT_NE(sim().Picture(), other.picture);
}

TEST_F(Board_Planning, KeepsToItsBudgetAndWinsAPlainStage) {
    Stage_Map map;
    Make_Corpus(Corpus::Plain6, &map);
    ASSERT_TRUE(Build(map, 3));
    ASSERT_TRUE(sim().Start_Play());
    Board_Planner planner(3);
    const int swaps = planner.Play(sim(), 1800);
    EXPECT_TRUE(sim().Ended());
    EXPECT_EQ(sim().stage().Get_State(), STAGE_STATE_RESULT) << "20 blue pieces in 30 moves";
    EXPECT_EQ(planner.Stats().moves, swaps);
    // More tries than swaps shows that alternatives were weighed. The upper limit is the budget
    // for one move times the swaps played.
    EXPECT_GT(planner.Stats().tries, swaps);
    EXPECT_LE(planner.Stats().tries, static_cast<long>(swaps) * planner.Budget().Per_Move());
    EXPECT_EQ(Goal_Left(sim()).Share(), 0);
}

// A few planned swaps of two stages in worker processes, each game played twice.
TEST_F(Board_Planning, PlannedGamesInWorkersPlayTheSameTwice) {
    std::vector<Stage_Job> jobs;
    for (Corpus c : {Corpus::Crackers, Corpus::Ladybugs}) {
        Stage_Map map;
        Make_Corpus(c, &map);
        Stage_Job job;
        // Numbers start at 1 and are taken before the push, so the two jobs get maps 1 and 2 and
        // seeds 41 and 42. Each map is written under its own number in the shared folder.
        job.number = static_cast<int>(jobs.size()) + 1;
        ASSERT_TRUE(Board_Sim::Write_Map(map, writable(), job.number));
        job.seed = 40 + job.number;
        job.twice = true;
        job.bot = Stage_Bot::Planner;
        jobs.push_back(job);
    }
    // The last argument limits each game to four swaps, which both branches below rely on.
    const std::vector<Stage_Run> runs = Play_Stages(writable(), jobs, 2, writable(), 4);
    for (const Stage_Run& r : runs) {
        EXPECT_TRUE(r.built) << r.report;
        EXPECT_FALSE(r.watchdog) << r.report;
        EXPECT_TRUE(r.same_twice) << "map " << r.number;
        EXPECT_GT(r.tries, r.swaps) << "map " << r.number;
        EXPECT_GT(r.score, 0);
        // A game may win before the limit and stop early. One that did not win must have used all
        // four swaps and met part of its goal, hence a share left strictly between 0 and 1.
        if (r.state == STAGE_STATE_RESULT) {
            EXPECT_LE(r.swaps, 4);
            EXPECT_GE(r.moves_at_goal, 0);
            EXPECT_EQ(r.goal_left, 0);
        } else {
            EXPECT_EQ(r.swaps, 4) << "map " << r.number;
            EXPECT_GT(r.goal_left, 0) << "map " << r.number;
            EXPECT_LT(r.goal_left, 1) << "map " << r.number;
        }
    }
}

}  // namespace
}  // namespace test
