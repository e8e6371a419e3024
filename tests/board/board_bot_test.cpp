// The bot plays whole stages under the watchdog: the corpus, seeded random stages, stages of
// links into cells fed from inside their area too, recorded golden runs replayed frame for
// frame, and every game stage file found.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "Board_Test.h"
#include "CResource.h"
#include "Info.h"
#include "support/Board_Stages.h"

namespace test {
namespace {

class Board_Bot_Play : public Board_Test {
protected:
    // Plays the built board to its end with the bot; returns the swaps made.
    int Play_To_End(long bot_seed, double seconds = 1800) {
        if (!sim().Start_Play()) {
            ADD_FAILURE() << "no play after the tour: " << sim().Trace_Text();
            return 0;
        }
        Board_Bot bot(bot_seed);
        return bot.Play(sim(), seconds);
    }
};

// Games of stages made in code, spread over worker processes like the shipped ones: each map
// is written into the test's folder under its own number.
std::vector<Stage_Run> Play_Written(const std::string& folder, const std::vector<int>& numbers,
                                    const std::function<void(int, Stage_Map*)>& make, long seed_base) {
    std::vector<Stage_Job> jobs;
    for (int number : numbers) {
        Stage_Map map;
        make(number, &map);
        EXPECT_TRUE(Board_Sim::Write_Map(map, folder, number));
        Stage_Job job;
        job.number = number;
        job.seed = seed_base + number;
        jobs.push_back(job);
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return Play_Stages(folder, jobs, static_cast<int>(std::min(16u, std::max(2u, cores))), folder);
}

// Moves are counted to the end: a failure has none left (unless a timer piece ran out), and
// the end bonus spends them.
void Expect_Ended_Cleanly(const Stage_Run& r, const std::string& what) {
    ASSERT_TRUE(r.built) << what << " " << r.report;
    EXPECT_FALSE(r.watchdog) << what << "\n" << r.report;
    EXPECT_TRUE(r.ended) << what << " state " << r.state << " after " << r.swaps << " swaps";
    EXPECT_GT(r.swaps, 0) << what;
    if (!(r.state == STAGE_STATE_FAIL && r.timer_out)) { EXPECT_EQ(r.moves_left, 0) << what; }
}

TEST_F(Board_Bot_Play, EveryCorpusStagePlaysToAnEnd) {
    std::vector<int> numbers;
    for (size_t i = 0; i < All_Corpus().size(); ++i) numbers.push_back(static_cast<int>(i) + 1);
    const std::vector<Stage_Run> runs = Play_Written(
        writable(), numbers, [](int n, Stage_Map* m) { Make_Corpus(All_Corpus()[static_cast<size_t>(n - 1)], m); }, 17);
    for (size_t i = 0; i < runs.size(); ++i) Expect_Ended_Cleanly(runs[i], Corpus_Name(All_Corpus()[i]));
}

TEST_F(Board_Bot_Play, SeededRandomStagesPlayToAnEnd) {
    const std::vector<Stage_Run> runs = Play_Written(
        writable(), {100, 101, 102, 103, 104, 105}, [](int n, Stage_Map* m) { Make_Random_Stage(n, m); }, 0);
    for (const Stage_Run& r : runs) Expect_Ended_Cleanly(r, "random " + std::to_string(r.number));
}

TEST_F(Board_Bot_Play, EveryLinkLayoutPlaysToAnEnd) {
    // Links into a cell that its own area feeds too, from each side, chains of links and links
    // between areas of other gravities; three seeds each.
    const std::vector<Link_Layout> layouts = All_Link_Layouts();
    const int n = static_cast<int>(layouts.size());
    std::vector<int> numbers;
    for (int k = 1; k <= 3 * n; ++k) numbers.push_back(k);
    const std::vector<Stage_Run> runs = Play_Written(
        writable(), numbers, [&](int k, Stage_Map* m) { Make_Link_Stage(layouts[static_cast<size_t>((k - 1) % n)], m); }, 300);
    for (size_t i = 0; i < runs.size(); ++i) {
        Expect_Ended_Cleanly(runs[i],
                             Link_Layout_Name(layouts[i % static_cast<size_t>(n)]) + ", seed " + std::to_string(runs[i].seed));
    }
}

TEST_F(Board_Bot_Play, TheWatchdogCatchesABoardThatNeverSettles) {
    // A chain head that is no generator: once its piece goes, the cell waits for ever in the
    // game's own rules unless the board sees that nothing can feed it.
    Stage_Map map;
    Set_Header(&map, 5, 20, 10, 100000);
    Area_From_Text(Add_Area(&map, 0), Cascade_Lines());
    ASSERT_TRUE(Build(map));
    ASSERT_TRUE(sim().Start_Play());
    sim().Set_Move_Limit(2.0);
    host().Set_Explosion(true);  // pieces stop in mid-air
    sim().Swap(2, 2, 0, 1);
    sim().Run_Until([&] { return sim().Watchdog_Fired(); }, 5);
    EXPECT_TRUE(sim().Watchdog_Fired());
    EXPECT_NE(sim().Watchdog_Report().find("state=5"), std::string::npos) << sim().Watchdog_Report();
    EXPECT_NE(sim().Watchdog_Report().find("a0 c8 r0"), std::string::npos);
}

// ---------------------------------------------------------------- golden runs

struct Golden {
    std::string corpus;
    long seed = 0, bot = 0;
    uint64_t frames = 0;
    std::vector<Board_Touch> touches;
    int state = -1, score = -1, moves = -1;
};

bool Find_Corpus(const std::string& name, Corpus* out) {
    for (Corpus c : All_Corpus()) {
        if (Corpus_Name(c) == name) {
            *out = c;
            return true;
        }
    }
    return false;
}

std::string Golden_Path(const std::string& name) { return Fixture_Path("board/golden_" + name + ".txt"); }

bool Read_Golden(const std::string& path, Golden* g) {
    std::ifstream in(path);
    if (!in) return false;
    std::string word;
    while (in >> word) {
        if (word == "corpus") in >> g->corpus;
        if (word == "seed") in >> g->seed;
        if (word == "bot") in >> g->bot;
        if (word == "frames") in >> g->frames;
        if (word == "touch") {
            Board_Touch t{};
            in >> t.frame >> t.kind >> t.x >> t.y;
            g->touches.push_back(t);
        }
        if (word == "end") in >> word >> g->state >> word >> g->score >> word >> g->moves;
    }
    return true;
}

void Write_Golden(const std::string& path, const Golden& g) {
    std::ofstream out(path);
    out << "# A bot's game replayed frame for frame: map, seed, touches, and how it ended.\n";
    out << "corpus " << g.corpus << "\nseed " << g.seed << "\nbot " << g.bot << "\nframes " << g.frames << "\n";
    for (const Board_Touch& t : g.touches) out << "touch " << t.frame << " " << t.kind << " " << t.x << " " << t.y << "\n";
    out << "end state " << g.state << " score " << g.score << " moves " << g.moves << "\n";
}

TEST_F(Board_Bot_Play, GoldenRunsReplayToTheSameEnd) {
    struct Run {
        Corpus corpus;
        long seed, bot;
    };
    const Run runs[] = {{Corpus::Plain6, 41, 7}, {Corpus::Down, 5, 2}, {Corpus::Links3, 9, 4}};
    const bool record = std::getenv("QUILLON_RECORD_GOLDEN") != nullptr;
    for (const Run& r : runs) {
        const std::string name = Corpus_Name(r.corpus);
        SCOPED_TRACE(name);
        Stage_Map map;
        Make_Corpus(r.corpus, &map);
        if (record) {
            ASSERT_TRUE(Build(map, r.seed));
            Play_To_End(r.bot);
            Golden g;
            g.corpus = name;
            g.seed = r.seed;
            g.bot = r.bot;
            g.frames = sim().Frame_Count();
            g.touches = sim().Touches();
            g.state = stage().Get_State();
            g.score = host().Get_Score();
            g.moves = host().Get_Moves();
            Write_Golden(Golden_Path(name), g);
        }
        Golden g;
        ASSERT_TRUE(Read_Golden(Golden_Path(name), &g)) << "no golden run " << Golden_Path(name);
        Corpus c;
        ASSERT_TRUE(Find_Corpus(g.corpus, &c));
        Make_Corpus(c, &map);
        Board_Sim::Reset_Play_State();
        ASSERT_TRUE(Build(map, g.seed));
        ASSERT_TRUE(sim().Start_Play());
        sim().Replay(g.touches, g.frames);
        EXPECT_FALSE(sim().Watchdog_Fired()) << sim().Watchdog_Report();
        EXPECT_EQ(sim().Frame_Count(), g.frames);
        EXPECT_EQ(stage().Get_State(), g.state);
        EXPECT_EQ(host().Get_Score(), g.score);
        EXPECT_EQ(host().Get_Moves(), g.moves);
        EXPECT_TRUE(sim().Ended());
        Board_Sim::Reset_Play_State();
    }
}

// ---------------------------------------------------------------- the game's own stages

TEST_F(Board_Bot_Play, EveryGameStagePlaysToAnEndUnderTheWatchdog) {
    // Every shipped stage and event stage, one whole game each, spread over worker processes;
    // every tenth is played twice and must give the same board hash on every frame.
    const std::string folder = Shipped_Stage_Folder();
    std::vector<Stage_Job> jobs;
    for (bool event : {false, true}) {
        for (int n : Shipped_Stage_Numbers(folder, event)) {
            Stage_Job job;
            job.number = n;
            job.seed = event ? 5000 + n : n;
            job.twice = n % 10 == 0;
            job.event = event;
            jobs.push_back(job);
        }
    }
    ASSERT_GE(jobs.size(), 435u);
    const unsigned cores = std::thread::hardware_concurrency();
    const int workers = static_cast<int>(std::min(16u, std::max(2u, cores)));
    const std::vector<Stage_Run> runs = Play_Stages(folder, jobs, workers, writable());
    int refused = 0, won = 0;
    double slowest = 0;
    for (const Stage_Run& r : runs) {
        SCOPED_TRACE(Stage_Name(r.number, r.event));
        if (!r.built) {
            // A stage the board refuses has to say why; none of the shipped ones is.
            ++refused;
            ADD_FAILURE() << r.report;
            continue;
        }
        EXPECT_FALSE(r.watchdog) << r.report;
        EXPECT_TRUE(r.ended) << "state " << r.state << " after " << r.swaps << " swaps";
        EXPECT_TRUE(r.same_twice);
        won += r.state == STAGE_STATE_RESULT;
        slowest = std::max(slowest, r.cpu_ms);
    }
    std::printf("[ stages ] %zu played to an end, %d won, %d refused, slowest %.0f ms\n", runs.size() - refused, won, refused,
                slowest);
}

}  // namespace
}  // namespace test
