// The bot plays whole stages under the watchdog: the corpus, seeded random stages, recorded
// golden runs replayed frame for frame, and every game stage file found.
#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Board_Test.h"
#include "CResource.h"
#include "Info.h"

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
    void Expect_Ended_Cleanly(const std::string& what) {
        EXPECT_FALSE(sim().Watchdog_Fired()) << what << "\n" << sim().Watchdog_Report();
        EXPECT_TRUE(sim().Ended()) << what << " trace " << sim().Trace_Text();
        // Moves are counted to the end: a failure has none left, and the end bonus spends them.
        EXPECT_EQ(host().Get_Moves(), 0) << what;
    }
};

TEST_F(Board_Bot_Play, EveryCorpusStagePlaysToAnEnd) {
    for (Corpus c : All_Corpus()) {
        SCOPED_TRACE(Corpus_Name(c));
        Stage_Map map;
        Make_Corpus(c, &map);
        ASSERT_TRUE(Build(map, 17)) << stage().Get_Refusal();
        // Three colours refill into new runs so often that specials keep making specials: the
        // end bonus of this stage runs for more than a minute (the game's stages have four
        // colours or more).
        if (c == Corpus::Crowded3) sim().Set_Move_Limit(300);
        EXPECT_GT(Play_To_End(5), 0);
        Expect_Ended_Cleanly(Corpus_Name(c));
        Board_Sim::Reset_Play_State();
    }
}

TEST_F(Board_Bot_Play, SeededRandomStagesPlayToAnEnd) {
    for (long seed = 100; seed < 106; ++seed) {
        SCOPED_TRACE(seed);
        Stage_Map map;
        Make_Random_Stage(seed, &map);
        ASSERT_TRUE(Build(map, seed)) << stage().Get_Refusal();
        Play_To_End(seed * 3);
        Expect_Ended_Cleanly("random " + std::to_string(seed));
        Board_Sim::Reset_Play_State();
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

TEST_F(Board_Bot_Play, EveryGameStagePlaysUnderTheWatchdog) {
    const std::vector<std::string> folders = {std::string(QUILLON_BINARY_DIR) + "/assets/Images/",
                                              std::string(QUILLON_SOURCE_DIR) + "/assets/Images/"};
#ifdef NDEBUG
    const int swap_cap = 1000;
#else
    const int swap_cap = 6;  // sanitised builds play the start of each stage
#endif
    int played = 0, skipped = 0;
    for (const std::string& folder : folders) {
        std::vector<int> numbers;
        if (DIR* d = opendir(folder.c_str())) {
            while (dirent* e = readdir(d)) {
                int n = 0;
                char tail[8] = {0};
                if (std::sscanf(e->d_name, "Map_%3d%7s", &n, tail) == 2 && std::string(tail) == ".txt") numbers.push_back(n);
            }
            closedir(d);
        }
        std::sort(numbers.begin(), numbers.end());
        for (int n : numbers) {
            SCOPED_TRACE(folder + " map " + std::to_string(n));
            Board_Sim::Use_Folder(folder, n);
            Board_Sim::Reset_Play_State();
            sim_ = std::make_unique<Board_Sim>();
            if (!sim().Build(n)) {
                // The board refused it; that has to be said, never crash.
                EXPECT_FALSE(stage().Get_Refusal().empty()) << "map " << n << " did not load";
                ++skipped;
                continue;
            }
            ASSERT_TRUE(sim().Start_Play()) << sim().Trace_Text();
            Board_Bot bot(n);
            bot.Play(sim(), 3600, swap_cap);
            sim().Run_Until([&] { return sim().Ready() || sim().Ended() || sim().Watchdog_Fired(); }, 120);
            EXPECT_FALSE(sim().Watchdog_Fired()) << sim().Watchdog_Report();
            ++played;
        }
    }
    std::printf("[ stages ] %d played, %d left out\n", played, skipped);
}

}  // namespace
}  // namespace test
