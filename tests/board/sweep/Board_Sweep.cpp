// Plays every shipped stage with many seeds (the board's and the bot's), each game to its end
// under the watchdog, across worker processes. Any stuck state, crash, refusal or game that
// plays differently twice from the same seed is listed and fails the run. With --results, every
// game is hashed frame by frame and written to FILE, one line a game, so that two builds can be
// compared game for game (tools/sweep_compare.sh).
//
//   board_sweep [--seeds N] [--workers W] [--stage NUMBER]... [--event-stage NUMBER]... [--seed SEED]...
//               [--move-limit SECONDS] [--results FILE]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Stage.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "support/Board_Stages.h"

int main(int argc, char** argv) {
    int seeds = 100;
    double move_limit = 60;
    std::vector<long> seed_list;
    int workers = static_cast<int>(std::thread::hardware_concurrency());
    std::vector<std::pair<int, bool>> only;
    std::string results_path;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--seeds" && i + 1 < argc) {
            seeds = std::atoi(argv[++i]);
        } else if (a == "--workers" && i + 1 < argc) {
            workers = std::atoi(argv[++i]);
        } else if (a == "--stage" && i + 1 < argc) {
            only.push_back({std::atoi(argv[++i]), false});
        } else if (a == "--event-stage" && i + 1 < argc) {
            only.push_back({std::atoi(argv[++i]), true});
        } else if (a == "--seed" && i + 1 < argc) {
            seed_list.push_back(std::atol(argv[++i]));
        } else if (a == "--move-limit" && i + 1 < argc) {
            move_limit = std::atof(argv[++i]);
        } else if (a == "--results" && i + 1 < argc) {
            results_path = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: board_sweep [--seeds N] [--workers W] [--stage NUMBER]... [--event-stage NUMBER]... "
                         "[--seed SEED]... [--move-limit SECONDS] [--results FILE]\n");
            return 2;
        }
    }
    if (seeds < 1) seeds = 1;
    if (workers < 1) workers = 1;

    char tmpl[] = "/tmp/quillon_sweep_XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (!dir) {
        std::fprintf(stderr, "board_sweep: no scratch folder\n");
        return 2;
    }
    const std::string scratch = std::string(dir) + "/";
    eng::rt().reset();
    eng::setLogSink([](const std::string&) {});
    eng::rt().files().setWritablePath(scratch);

    const std::string folder = test::Shipped_Stage_Folder();
    std::vector<std::pair<int, bool>> stages = only;
    if (stages.empty()) {
        for (bool event : {false, true}) {
            for (int n : test::Shipped_Stage_Numbers(folder, event)) stages.push_back({n, event});
        }
    }
    std::vector<test::Stage_Job> jobs;
    const auto add = [&](int n, bool event, long seed, bool twice) {
        test::Stage_Job job;
        job.number = n;
        job.seed = seed;
        job.twice = twice;
        job.move_limit = move_limit;
        job.event = event;
        job.hash = !results_path.empty();
        jobs.push_back(job);
    };
    for (const auto& [n, event] : stages) {
        if (!seed_list.empty()) {
            for (long seed : seed_list) add(n, event, seed, false);
            continue;
        }
        // The first seed of each stage is played twice: same seed, same game, frame for frame.
        for (int s = 1; s <= seeds; ++s) add(n, event, s * 1000L + n + (event ? 500 : 0), s == 1);
    }
    std::printf("board_sweep: %zu stages x %d seeds = %zu games on %d workers\n", stages.size(), seeds, jobs.size(),
                workers);
    std::fflush(stdout);
    const auto t0 = std::chrono::steady_clock::now();
    const std::vector<test::Stage_Run> runs = test::Play_Stages(folder, jobs, workers, scratch);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    if (!results_path.empty()) {
        FILE* f = std::fopen(results_path.c_str(), "w");
        if (!f) {
            std::fprintf(stderr, "board_sweep: cannot write %s\n", results_path.c_str());
            return 2;
        }
        std::fprintf(f, "# stage event seed built ended state swaps moves_left timer_out frames hash\n");
        for (const test::Stage_Run& r : runs) {
            std::fprintf(f, "%d %d %ld %d %d %d %d %d %d %llu %016llx\n", r.number, r.event, r.seed, r.built, r.ended,
                         r.state, r.swaps, r.moves_left, r.timer_out, static_cast<unsigned long long>(r.frames),
                         static_cast<unsigned long long>(r.hash));
        }
        std::fclose(f);
    }

    int bad = 0, won = 0;
    double cpu = 0, slowest = 0, busiest = 0;
    std::string slowest_stage, busiest_stage;
    int long_cascades = 0;
    for (const test::Stage_Run& r : runs) {
        cpu += r.cpu_ms;
        if (r.cpu_ms > slowest) {
            slowest = r.cpu_ms;
            slowest_stage = test::Stage_Name(r.number, r.event);
        }
        won += r.state == STAGE_STATE_RESULT;
        if (r.longest_busy > busiest) {
            busiest = r.longest_busy;
            busiest_stage = test::Stage_Name(r.number, r.event);
        }
        long_cascades += r.longest_busy > 60;
        const char* why = nullptr;
        if (!r.built) {
            why = "refused";
        } else if (r.watchdog) {
            why = "stuck or crashed";
        } else if (!r.ended) {
            why = "did not end";
        } else if (!r.same_twice) {
            why = "played differently from the same seed";
        }
        if (!why) continue;
        ++bad;
        if (bad <= 20) {
            std::printf("FAIL %s seed %ld: %s (state %d, %d swaps)\n%s\n", test::Stage_Name(r.number, r.event).c_str(),
                        r.seed, why, r.state, r.swaps,
                        r.report.substr(0, 1500).c_str());
        }
    }
    std::printf("board_sweep: %zu games, %d won, %d failed; %.1f s wall, %.1f s CPU, %.1f ms CPU a game, slowest %.0f ms "
                "(%s)\n",
                runs.size(), won, bad, wall, cpu / 1e3, runs.empty() ? 0.0 : cpu / runs.size(), slowest, slowest_stage.c_str());
    std::printf("board_sweep: longest stretch without waiting for a swap %.1f s (%s); %d games over 60 s\n",
                busiest, busiest_stage.c_str(), long_cascades);
    rmdir(dir);
    return bad == 0 ? 0 : 1;
}
