// Plays every shipped stage with many seeds (the board's and the bot's), each game to its end
// under the watchdog, across worker processes. Any stuck state, crash, refusal or game that
// plays differently twice from the same seed is listed and fails the run. With --results, every
// game is hashed frame by frame and written to FILE, one line a game, so that two builds can be
// compared game for game (tools/sweep_compare.sh; the random bot's games, or the planning bot's
// when only it plays).
//
// The random bot plays by default; --bot plan has the planning bot play, --bot both has each
// play every game. --report DIR has both play (unless --bot says otherwise) and writes the
// difficulty report there (difficulty.csv and its plot difficulty.svg, see
// tools/stagegen/Stage_Report.h); --check DIR plays the same and compares with the report in
// DIR, failing where they differ or where a tuning figure is not met. With --stage or
// --event-stage, only those stages are played and the report's other lines are kept.
//
//   board_sweep [--bot random|plan|both] [--seeds N] [--workers W] [--stage NUMBER]...
//               [--event-stage NUMBER]... [--seed SEED]... [--move-limit SECONDS]
//               [--budget FIRST,DEEP,SECOND] [--folder DIR] [--results FILE] [--games FILE]
//               [--report DIR | --check DIR]
//
// --folder plays the map files of another folder (an editor's save folder, a trial set);
// --games writes a line for every game played (for tuning a stage's moves).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Stage.h"
#include "Stage_Report.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "support/Board_Stages.h"

namespace {

struct Options {
    int seeds = 100;
    bool seeds_given = false;
    double move_limit = 60;
    std::vector<long> seed_list;
    int workers = static_cast<int>(std::thread::hardware_concurrency());
    std::vector<std::pair<int, bool>> only;
    bool random = true, plan = false;
    test::Plan_Budget budget;
    std::string report, check;
    std::string results_path;
    std::string games;  // a table of every game, for tuning
    std::string folder = test::Shipped_Stage_Folder();
};

const char* const kUsage =
    "usage: board_sweep [--bot random|plan|both] [--seeds N] [--workers W] [--stage NUMBER]... "
    "[--event-stage NUMBER]... [--seed SEED]... [--move-limit SECONDS] [--budget FIRST,DEEP,SECOND] "
    "[--folder DIR] [--results FILE] [--games FILE] [--report DIR | --check DIR]\n";

bool Parse(int argc, char** argv, Options* o) {
    bool bot_given = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--seeds" && more) {
            o->seeds = std::max(1, std::atoi(argv[++i]));
            o->seeds_given = true;
        } else if (a == "--workers" && more) {
            o->workers = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--stage" && more) {
            o->only.push_back({std::atoi(argv[++i]), false});
        } else if (a == "--event-stage" && more) {
            o->only.push_back({std::atoi(argv[++i]), true});
        } else if (a == "--seed" && more) {
            o->seed_list.push_back(std::atol(argv[++i]));
        } else if (a == "--move-limit" && more) {
            o->move_limit = std::atof(argv[++i]);
        } else if (a == "--bot" && more) {
            const std::string b = argv[++i];
            if (b != "random" && b != "plan" && b != "both") return false;
            o->random = b != "plan";
            o->plan = b != "random";
            bot_given = true;
        } else if (a == "--budget" && more) {
            test::Plan_Budget& b = o->budget;
            if (std::sscanf(argv[++i], "%d,%d,%d", &b.first, &b.deep, &b.second) != 3) return false;
        } else if (a == "--results" && more) {
            o->results_path = argv[++i];
        } else if (a == "--folder" && more) {
            o->folder = argv[++i];
            if (!o->folder.empty() && o->folder.back() != '/') o->folder += '/';
        } else if (a == "--games" && more) {
            o->games = argv[++i];
        } else if ((a == "--report" || a == "--check") && more) {
            std::string dir = argv[++i];
            if (!dir.empty() && dir.back() != '/') dir += '/';
            (a == "--report" ? o->report : o->check) = dir;
        } else {
            return false;
        }
    }
    if (!o->report.empty() || !o->check.empty()) {
        // The report compares the two bots over the same games: 20 seeds unless told.
        if (!bot_given) o->random = o->plan = true;
        if (!o->seeds_given) o->seeds = 20;
        if (!o->seed_list.empty() || (!o->check.empty() && !(o->random && o->plan))) return false;
    }
    return true;
}

std::vector<test::Stage_Job> Jobs(const Options& o, const std::vector<std::pair<int, bool>>& stages, test::Stage_Bot bot) {
    std::vector<test::Stage_Job> jobs;
    const auto add = [&](int n, bool event, long seed, bool twice) {
        test::Stage_Job job;
        job.number = n;
        job.seed = seed;
        job.twice = twice;
        job.move_limit = o.move_limit;
        job.event = event;
        job.bot = bot;
        job.budget = o.budget;
        job.hash = !o.results_path.empty();
        jobs.push_back(job);
    };
    for (const auto& [n, event] : stages) {
        if (!o.seed_list.empty()) {
            for (long seed : o.seed_list) add(n, event, seed, false);
            continue;
        }
        // The first seed of each stage is played twice: same seed, same game, frame for frame.
        for (int s = 1; s <= o.seeds; ++s) add(n, event, s * 1000L + n + (event ? 500 : 0), s == 1);
    }
    return jobs;
}

// One bot over every job; false when a game failed (stuck, crashed, refused, not the same twice).
bool Sweep(const char* who, const std::string& folder, const std::vector<test::Stage_Job>& jobs, int workers,
           const std::string& scratch, std::vector<test::Stage_Run>* runs) {
    std::printf("board_sweep: %s bot, %zu games on %d workers\n", who, jobs.size(), workers);
    std::fflush(stdout);
    const auto t0 = std::chrono::steady_clock::now();
    *runs = test::Play_Stages(folder, jobs, workers, scratch);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    int bad = 0, won = 0;
    double cpu = 0, slowest = 0, busiest = 0;
    long tries = 0, swaps = 0;
    std::string slowest_stage, busiest_stage;
    int long_cascades = 0;
    for (const test::Stage_Run& r : *runs) {
        cpu += r.cpu_ms;
        tries += r.tries;
        swaps += r.swaps;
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
            std::printf("FAIL %s seed %ld: %s (state %d, %d swaps)\n%s\n", test::Stage_Name(r.number, r.event).c_str(), r.seed,
                        why, r.state, r.swaps, r.report.substr(0, 1500).c_str());
        }
    }
    std::printf(
        "board_sweep: %s bot: %zu games, %d won, %d failed; %.1f s wall, %.1f s CPU, %.1f ms CPU a game, slowest "
        "%.0f ms (%s)\n",
        who, runs->size(), won, bad, wall, cpu / 1e3, runs->empty() ? 0.0 : cpu / runs->size(), slowest, slowest_stage.c_str());
    if (tries > 0) {
        std::printf("board_sweep: %s bot: %ld swaps, %ld tries, %.1f tries a swap\n", who, swaps, tries,
                    static_cast<double>(tries) / std::max(1L, swaps));
    }
    std::printf("board_sweep: longest stretch without waiting for a swap %.1f s (%s); %d games over 60 s\n", busiest,
                busiest_stage.c_str(), long_cascades);
    std::fflush(stdout);
    return bad == 0;
}

bool Read_File(const std::string& path, std::string* out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

// Stages in play order, the event maps last.
void Sort_Stages(std::vector<stagegen::Stage_Result>* stages) {
    std::stable_sort(stages->begin(), stages->end(), [](const stagegen::Stage_Result& a, const stagegen::Stage_Result& b) {
        return a.event != b.event ? !a.event : a.number < b.number;
    });
}

// One stage's games of one bot, in job order.
stagegen::Bot_Result Result_Of(const std::vector<test::Stage_Run>& runs, size_t from, size_t to) {
    stagegen::Bot_Result b;
    double moves = 0, goal = 0;
    std::vector<int> scores;
    // A bot that did not play leaves its columns empty.
    for (size_t i = from; i < to && i < runs.size(); ++i) {
        const test::Stage_Run& r = runs[i];
        ++b.games;
        if (r.state == STAGE_STATE_RESULT) {
            ++b.won;
            moves += r.moves_at_goal;
            scores.push_back(r.score);
        } else {
            goal += r.goal_left;
        }
    }
    std::sort(scores.begin(), scores.end());
    if (b.won > 0) {
        b.moves_left = moves / b.won;
        b.score_low = scores.front();
        b.score_mid = scores[scores.size() / 2];
    }
    if (b.games > b.won) b.goal_left = 100 * goal / (b.games - b.won);
    return b;
}

std::vector<stagegen::Stage_Result> Results(const std::vector<std::pair<int, bool>>& stages, int per_stage,
                                            const std::vector<test::Stage_Run>& plan,
                                            const std::vector<test::Stage_Run>& random) {
    std::vector<stagegen::Stage_Result> out;
    for (size_t k = 0; k < stages.size(); ++k) {
        stagegen::Stage_Result s;
        s.number = stages[k].first;
        s.event = stages[k].second;
        const size_t from = k * static_cast<size_t>(per_stage), to = from + static_cast<size_t>(per_stage);
        s.plan = Result_Of(plan, from, to);
        s.random = Result_Of(random, from, to);
        s.three_star = stagegen::Three_Star_Score(s.plan, s.random);
        out.push_back(s);
    }
    Sort_Stages(&out);
    return out;
}

// The stages not played this time kept as the report in `dir` has them, so that a few stages
// can be played again after a change to their recipes (or checked) without the rest.
bool Merge_Report(const std::string& dir, std::vector<stagegen::Stage_Result>* results) {
    std::string text, error;
    std::vector<stagegen::Stage_Result> old;
    if (!Read_File(dir + "difficulty.csv", &text) || !stagegen::Read_Report_Csv(text, &old, &error)) {
        std::printf("board_sweep: no report to keep the other stages from in %s %s\n", dir.c_str(), error.c_str());
        return false;
    }
    const size_t played = results->size();
    for (const stagegen::Stage_Result& s : old) {
        bool again = false;
        for (size_t i = 0; i < played && !again; ++i) again = (*results)[i].number == s.number && (*results)[i].event == s.event;
        if (!again) results->push_back(s);
    }
    Sort_Stages(results);
    std::printf("board_sweep: %zu stages played again, %zu kept from %sdifficulty.csv\n", played, results->size() - played,
                dir.c_str());
    return true;
}

bool Write_File(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
    return static_cast<bool>(f);
}

// The committed report against the fresh one: the stages whose lines differ.
bool Same_Report(const std::string& dir, const std::string& csv, const std::string& svg) {
    std::string old_csv, old_svg;
    if (!Read_File(dir + "difficulty.csv", &old_csv) || !Read_File(dir + "difficulty.svg", &old_svg)) {
        std::printf("board_sweep: no report in %s\n", dir.c_str());
        return false;
    }
    int differ = 0;
    std::vector<stagegen::Stage_Result> a, b;
    std::string error;
    if (!stagegen::Read_Report_Csv(old_csv, &a, &error)) {
        std::printf("board_sweep: %sdifficulty.csv: %s\n", dir.c_str(), error.c_str());
        return false;
    }
    stagegen::Read_Report_Csv(csv, &b, &error);
    const std::string head = stagegen::Report_Csv({});
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string x = i < a.size() ? stagegen::Report_Csv({a[i]}).substr(head.size()) : "(none)\n";
        const std::string y = i < b.size() ? stagegen::Report_Csv({b[i]}).substr(head.size()) : "(none)\n";
        if (x == y) continue;
        if (++differ <= 20) std::printf("differs:\n  committed %s  fresh     %s", x.c_str(), y.c_str());
    }
    if (old_csv == csv && old_svg == svg) {
        std::printf("board_sweep: the committed report and plot match this run\n");
        return true;
    }
    std::printf("board_sweep: %d stages differ from the committed report%s; run board_sweep --report %s to renew it\n", differ,
                old_svg == svg ? "" : " (and the plot)", dir.c_str());
    return false;
}

bool Write_Results(const std::string& path, const std::vector<test::Stage_Run>& runs) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "board_sweep: cannot write %s\n", path.c_str());
        return false;
    }
    std::fprintf(f, "# stage event seed built ended state swaps moves_left timer_out frames hash\n");
    for (const test::Stage_Run& r : runs) {
        std::fprintf(f, "%d %d %ld %d %d %d %d %d %d %llu %016llx\n", r.number, r.event, r.seed, r.built, r.ended, r.state,
                     r.swaps, r.moves_left, r.timer_out, static_cast<unsigned long long>(r.frames),
                     static_cast<unsigned long long>(r.hash));
    }
    std::fclose(f);
    return true;
}

// One line a game: which bot, stage, seed, how it ended, moves made and left when the goals were
// met, goal left. A stage's moves can be set from it: a game won with n moves to spare is won
// with n fewer.
bool Write_Games(const std::string& path, const std::vector<test::Stage_Run>& plan, const std::vector<test::Stage_Run>& random) {
    std::string out = "bot\tstage\tseed\twon\tswaps\tmoves_at_goal\tgoal_left\tscore\n";
    for (const auto* runs : {&plan, &random}) {
        for (const test::Stage_Run& r : *runs) {
            char line[160];
            std::snprintf(line, sizeof line, "%s\t%s\t%ld\t%d\t%d\t%d\t%.3f\t%d\n", runs == &plan ? "plan" : "random",
                          test::Stage_Name(r.number, r.event).c_str(), r.seed, r.state == STAGE_STATE_RESULT, r.swaps,
                          r.moves_at_goal, r.goal_left, r.score);
            out += line;
        }
    }
    if (Write_File(path, out)) return true;
    std::printf("board_sweep: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, &o)) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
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

    const std::string& folder = o.folder;
    std::vector<std::pair<int, bool>> stages = o.only;
    if (stages.empty()) {
        for (bool event : {false, true}) {
            for (int n : test::Shipped_Stage_Numbers(folder, event)) stages.push_back({n, event});
        }
    }
    std::printf("board_sweep: %zu stages x %d seeds\n", stages.size(),
                o.seed_list.empty() ? o.seeds : static_cast<int>(o.seed_list.size()));
    bool ok = true;
    std::vector<test::Stage_Run> plan, random;
    if (o.plan) ok = Sweep("planning", folder, Jobs(o, stages, test::Stage_Bot::Planner), o.workers, scratch, &plan) && ok;
    if (o.random) ok = Sweep("random", folder, Jobs(o, stages, test::Stage_Bot::Random), o.workers, scratch, &random) && ok;

    if (!o.results_path.empty() && !Write_Results(o.results_path, o.random ? random : plan)) return 2;
    if (!o.games.empty()) ok = Write_Games(o.games, plan, random) && ok;

    const std::string out_dir = !o.report.empty() ? o.report : o.check;
    if (!out_dir.empty()) {
        std::vector<stagegen::Stage_Result> results = Results(stages, o.seeds, plan, random);
        if (!o.only.empty() && !Merge_Report(out_dir, &results)) ok = false;
        const std::string csv = stagegen::Report_Csv(results), svg = stagegen::Report_Svg(results);
        const stagegen::Report_Figures figures = stagegen::Report_Check(results);
        std::printf("%s", stagegen::Report_Summary(figures).c_str());
        if (!o.report.empty()) {
            if (!Write_File(out_dir + "difficulty.csv", csv) || !Write_File(out_dir + "difficulty.svg", svg)) {
                std::printf("board_sweep: cannot write the report into %s\n", out_dir.c_str());
                ok = false;
            } else {
                std::printf("board_sweep: wrote %sdifficulty.csv and difficulty.svg\n", out_dir.c_str());
            }
        } else {
            ok = Same_Report(out_dir, csv, svg) && figures.problems.empty() && ok;
        }
    }
    rmdir(dir);
    return ok ? 0 : 1;
}
