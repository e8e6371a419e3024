// The board, headless, at a fixed 1/60 s step, with the stage's own effects: building a board
// of one and of six areas; whole bot games per stage kind (plain, several areas, each obstacle,
// timers, specials): CPU per game and moves per CPU second; and the frame's board step (effect
// step + board) by stage kind: median, 99th percentile and worst, with the 99th percentile of
// the busiest states. `--games N` plays a fixed set of games instead (for instruction counts),
// `--allocs N` counts the heap allocations of each frame. tools/bench_compare.sh runs it on two
// builds side by side.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "Board_Globals.h"
#include "Info.h"
#include "Stage.h"
#include "engine/files.h"
#include "engine/log.h"
#include "Alloc_Count.h"
#include "engine/runtime.h"
#include "support/Board_Bot.h"
#include "support/Board_Corpus.h"
#include "support/Board_Frames.h"
#include "support/Board_Host.h"
#include "support/Board_Sim.h"

namespace {

double Cpu_Seconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// The stage kinds measured, by the corpus stage that stands for each.
struct Kind {
    const char* name;
    test::Corpus corpus;
};
const Kind kKinds[] = {
    {"plain", test::Corpus::Plain6},  {"plain4", test::Corpus::Plain4},     {"links3", test::Corpus::Links3},
    {"six_areas", test::Corpus::Six}, {"crackers", test::Corpus::Crackers}, {"jam", test::Corpus::Jam},
    {"sugar", test::Corpus::Sugar},   {"waffles", test::Corpus::Waffles},   {"gingerbread", test::Corpus::Ginger},
    {"candy", test::Corpus::Candy},   {"ladybugs", test::Corpus::Ladybugs}, {"cakes", test::Corpus::Cakes},
    {"timers", test::Corpus::Timers}, {"specials", test::Corpus::Specials},
};

// One folder per corpus stage, written once and removed at exit; the runtime reset for every
// benchmark.
struct Folders {
    std::map<int, std::string> by_corpus;
    ~Folders() {
        for (auto& [c, folder] : by_corpus) {
            for (const char* f : {"Map_001.txt", "Map_001_D.txt", "Map_001_A.txt", "root.txt"}) {
                std::remove((folder + f).c_str());
            }
            rmdir(folder.c_str());
        }
    }
};

std::string Folder_For(test::Corpus c) {
    static Folders store;
    std::map<int, std::string>& folders = store.by_corpus;
    auto it = folders.find(static_cast<int>(c));
    if (it != folders.end()) return it->second;
    char tmpl[] = "/tmp/quillon_bench_XXXXXX";
    const char* dir = mkdtemp(tmpl);
    std::string folder = std::string(dir ? dir : "/tmp") + "/";
    Stage_Map map;
    test::Make_Corpus(c, &map);
    test::Board_Sim::Write_Map(map, folder, 1);
    folders[static_cast<int>(c)] = folder;
    return folder;
}

void Fresh_Runtime(test::Corpus c) {
    eng::rt().reset();
    eng::setLogSink([](const std::string&) {});
    eng::rt().files().setWritablePath(Folder_For(c));
    test::Board_Sim::Use_Folder(Folder_For(c), 1);
    test::Board_Sim::Reset_Play_State();
    test::Board_Register_Frames();
}

void Build(benchmark::State& state, test::Corpus c) {
    Fresh_Runtime(c);
    test::Board_Host* host = eng::create<test::Board_Host>();
    host->retain();
    host->Set_Record(false);
    for (auto _ : state) {
        Stage* stage = new Stage();
        const bool ok = stage->Load() && stage->Init_Stage(host);
        benchmark::DoNotOptimize(ok);
        state.PauseTiming();
        delete stage;
        eng::autorelease::drain();
        state.ResumeTiming();
    }
    host->release();
    eng::autorelease::drain();
}

void BM_Build_One_Area(benchmark::State& state) { Build(state, test::Corpus::Plain6); }
void BM_Build_Six_Areas(benchmark::State& state) { Build(state, test::Corpus::Six); }
BENCHMARK(BM_Build_One_Area)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Build_Six_Areas)->Unit(benchmark::kMicrosecond);

// A whole game: build (with the effect pools), the bot's swaps, cascades, the end bonus.
void Bot_Game(benchmark::State& state, test::Corpus c) {
    Fresh_Runtime(c);
    long seed = 1;
    double moves = 0, frames = 0, games = 0, cpu = 0;
    for (auto _ : state) {
        test::Board_Sim::Reset_Play_State();
        const double t0 = Cpu_Seconds();
        {
            test::Board_Sim sim;
            sim.host().Set_Record(false);
            sim.Build(seed);
            sim.Start_Play();
            test::Board_Bot bot(seed * 7);
            moves += bot.Play(sim, 3600);
            frames += static_cast<double>(sim.Frame_Count());
        }
        cpu += Cpu_Seconds() - t0;
        games += 1;
        ++seed;
        state.PauseTiming();
        eng::autorelease::drain();
        state.ResumeTiming();
    }
    state.counters["moves_per_cpu_s"] = moves / cpu;
    state.counters["cpu_ms_per_game"] = cpu / games * 1e3;
    state.counters["frames_per_game"] = frames / games;
    state.counters["sim_s_per_move"] = frames / 60.0 / std::max(1.0, moves);
}

const char* State_Name(int s) {
    switch (s) {
        case STAGE_STATE_PLAY: return "play";
        case STAGE_STATE_CHANGE: return "swap";
        case STAGE_STATE_MATCH: return "cascade";
        case STAGE_STATE_REFRESH: return "shuffle";
        case STAGE_STATE_BONUS_BOMB:
        case STAGE_STATE_BONUS_MOVE:
        case STAGE_STATE_BONUS_END: return "bonus";
        case STAGE_STATE_AREA_MOVE:
        case STAGE_STATE_AREA_CLEAR: return "areas";
        default: return nullptr;
    }
}

// The frame's board step over bot games of one stage kind, by the state the frame began in.
void Step(benchmark::State& state, test::Corpus c) {
    std::map<std::string, std::vector<double>> by_state;
    std::vector<double> all, whole;
    for (auto _ : state) {
        for (long seed = 1; seed <= 6; ++seed) {
            Fresh_Runtime(c);
            test::Board_Sim sim;
            sim.host().Set_Record(false);
            sim.Build(seed);
            sim.Set_Frame_Observer([&](uint8_t s, double step_s, double frame_s) {
                all.push_back(step_s);
                whole.push_back(frame_s);
                if (const char* name = State_Name(s)) by_state[name].push_back(step_s);
            });
            sim.Start_Play();
            test::Board_Bot bot(seed);
            bot.Play(sim, 3600);
        }
    }
    state.counters["step_p50_us"] = bench::Percentile(all, 0.5) * 1e6;
    state.counters["step_p99_us"] = bench::Percentile(all, 0.99) * 1e6;
    state.counters["step_max_us"] = bench::Percentile(all, 1.0) * 1e6;
    state.counters["frame_p99_us"] = bench::Percentile(whole, 0.99) * 1e6;
    for (const char* name : {"play", "cascade", "bonus"}) {
        auto it = by_state.find(name);
        if (it != by_state.end()) state.counters[std::string(name) + "_p99_us"] = bench::Percentile(it->second, 0.99) * 1e6;
    }
    state.counters["frames"] = static_cast<double>(all.size());
}

// A fixed amount of work, for instruction counts (valgrind --tool=callgrind): `games` bot games
// of each kind whose name contains `only`, seeds 1 to games, and their moves and frames.
int Fixed_Games(int games, const std::string& only) {
    for (const Kind& k : kKinds) {
        if (!only.empty() && only != k.name) continue;
        Fresh_Runtime(k.corpus);
        double moves = 0, frames = 0;
        const double t0 = Cpu_Seconds();
        for (long seed = 1; seed <= games; ++seed) {
            test::Board_Sim::Reset_Play_State();
            test::Board_Sim sim;
            sim.host().Set_Record(false);
            sim.Build(seed);
            sim.Start_Play();
            test::Board_Bot bot(seed * 7);
            moves += bot.Play(sim, 3600);
            frames += static_cast<double>(sim.Frame_Count());
        }
        eng::autorelease::drain();
        std::printf("%-12s games %d moves %.0f frames %.0f cpu_ms_per_move %.4f\n", k.name, games, moves, frames,
                    (Cpu_Seconds() - t0) * 1e3 / std::max(1.0, moves));
    }
    return 0;
}

// Heap allocations per engine frame of bot games (`games` per kind, those named `only` or all):
// the play frames from the first swap's wait to the game's end (end bonus included), and the
// frames before it (the board's opening, its pieces' entrance).
int Count_Allocs(int games, const std::string& only) {
    std::printf("%-12s %6s %8s %6s %6s %6s %8s\n", "kind", "games", "frames", "p50", "p99", "max", "open_max");
    for (const Kind& k : kKinds) {
        if (!only.empty() && only != k.name) continue;
        Fresh_Runtime(k.corpus);
        std::vector<double> play, opening;
        for (long seed = 1; seed <= games; ++seed) {
            test::Board_Sim::Reset_Play_State();
            test::Board_Sim sim;
            sim.host().Set_Record(false);
            sim.Build(seed);
            bool playing = false;
            uint64_t at = 0;
            sim.Set_Frame_Start([&] { at = bench::Allocs(); });
            sim.Set_Frame_Observer([&](uint8_t, double, double) {
                (playing ? play : opening).push_back(static_cast<double>(bench::Allocs() - at));
            });
            // The observer's own pushes fall outside the counted stretch; room made up front.
            play.reserve(play.size() + 200000);
            opening.reserve(opening.size() + 20000);
            sim.Start_Play();
            playing = true;
            test::Board_Bot bot(seed * 7);
            bot.Play(sim, 3600);
            sim.Set_Frame_Observer(nullptr);
            sim.Set_Frame_Start(nullptr);
        }
        eng::autorelease::drain();
        std::printf("%-12s %6d %8zu %6.0f %6.0f %6.0f %8.0f\n", k.name, games, play.size(), bench::Percentile(play, 0.5),
                    bench::Percentile(play, 0.99), bench::Percentile(play, 1.0), bench::Percentile(opening, 1.0));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // board_bench --games N [KIND]: fixed work instead of the benchmarks.
    if (argc >= 3 && std::string(argv[1]) == "--games") return Fixed_Games(std::atoi(argv[2]), argc >= 4 ? argv[3] : "");
    // board_bench --allocs N [KIND]: heap allocations per frame of N bot games.
    if (argc >= 3 && std::string(argv[1]) == "--allocs") return Count_Allocs(std::atoi(argv[2]), argc >= 4 ? argv[3] : "");
    for (const Kind& k : kKinds) {
        const test::Corpus c = k.corpus;
        benchmark::RegisterBenchmark((std::string("BM_Bot_Game/") + k.name).c_str(), [c](benchmark::State& s) { Bot_Game(s, c); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    }
    for (const Kind& k : kKinds) {
        const test::Corpus c = k.corpus;
        benchmark::RegisterBenchmark((std::string("BM_Step/") + k.name).c_str(), [c](benchmark::State& s) { Step(s, c); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
