/*
 * Plays stages on a simulated board and gathers one result record per job, in this process or in
 * forked workers. Play_Once sets the global play state, builds the board, lets a bot play and
 * reads the outcome; Play_Stage adds timing, hash folding and an optional repeat. Play_Stages
 * hands out job indexes through a counter in shared memory, and workers send results back as
 * tab-separated lines in scratch files, which the parent reads after waiting for them.
 */
#include "support/Board_Stages.h"

#include <dirent.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "Info.h"
#include "Stage.h"
#include "engine/log.h"
#include "support/Board_Bot.h"
#include "support/Board_Goals.h"
#include "support/Board_Planner.h"
#include "support/Board_Sim.h"

namespace test {

namespace {

// This process and the children it has waited for: the planner's tries run in forks.
double Cpu_Ms() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    rusage ru;
    getrusage(RUSAGE_CHILDREN, &ru);
    const double children = (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) * 1e-3;
    return ts.tv_sec * 1e3 + ts.tv_nsec * 1e-6 + children;
}

// Xor followed by multiply makes the order of the hashes matter. An empty list returns the start
// value, not 0.
uint64_t Fold(const std::vector<uint64_t>& hashes) {
    uint64_t h = 1469598103934665603ULL;
    for (uint64_t v : hashes) {
        h ^= v;
        h *= 1099511628211ULL;
    }
    return h;
}

// Makes a report fit one field of a tab-separated line: a newline becomes a backslash and an n, a
// tab becomes a space, and input past 4000 characters is dropped. Unflat brings back the newlines
// only.
std::string Flat(const std::string& text) {
    std::string out;
    for (char c : text.substr(0, 4000)) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::string Unflat(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// One game; false when the stage was refused.
bool Play_Once(const std::string& folder, const Stage_Job& job, int max_swaps, Stage_Run* out, std::vector<uint64_t>* hashes) {
    Board_Sim::Use_Folder(folder, job.number);
    Board_Sim::Reset_Play_State();
    if (job.event) {
        g_Info.Set_Event_Play(true);
        g_Info.Set_Event_Stage(job.number - 1);
        g_Info.Set_Cafe(0);
    }
    Board_Sim sim;
    sim.host().Set_Record(false);
    sim.Set_Hashing(job.twice || job.hash);
    sim.Set_Move_Limit(job.move_limit);
    if (!sim.Build(job.seed)) {
        out->report = "refused: " + sim.stage().Get_Refusal();
        return false;
    }
    if (!sim.Start_Play()) {
        // Returns true because the stage did build; the watchdog flag marks it as stuck. The
        // fields read at the end of a game keep their defaults, and the hashes stay empty.
        out->watchdog = true;
        out->report = "no play after the tour: " + sim.Trace_Text();
        return true;
    }
    if (job.bot == Stage_Bot::Planner) {
        // The stage number is mixed in so that stages played with one seed get different bot
        // seeds: seed 2 on stage 5 gives 2 * 7919 + 5 = 15843.
        Board_Planner planner(job.seed * 7919 + job.number, job.budget);
        out->swaps = planner.Play(sim, 3600, max_swaps);
        out->tries = planner.Stats().tries;
    } else {
        Board_Bot bot(job.seed * 7919 + job.number);
        out->swaps = bot.Play(sim, 3600, max_swaps);
    }
    // If the bot stops while the board is still busy, this wait lets it come to rest before the
    // results are read.
    sim.Run_Until([&] { return sim.Ready() || sim.Ended() || sim.Watchdog_Fired(); }, 120);
    out->ended = sim.Ended();
    out->watchdog = out->watchdog || sim.Watchdog_Fired();
    if (sim.Watchdog_Fired()) out->report = sim.Watchdog_Report();
    out->state = sim.stage().Get_State();
    out->moves_left = sim.host().Get_Moves();
    out->moves_at_goal = sim.Moves_At_Goal();
    out->score = sim.host().Get_Score();
    out->goal_left = Goal_Left(sim).Share();
    for (int i = 0; i < sim.stage().Get_Block_Total(); ++i) {
        const CBlock* b = sim.stage().Get_Block(i);
        out->timer_out |= b->Get_State() != BLOCK_STATE_FREE && Is_Timer_Kind(b->Get_Kind()) && b->Get_Life() <= 0;
    }
    out->frames = sim.Frame_Count();
    out->longest_busy = sim.Longest_Busy();
    *hashes = sim.Hashes();
    return true;
}

}  // namespace

std::string Shipped_Stage_Folder() { return std::string(QUILLON_SOURCE_DIR) + "/assets/Images/"; }

std::vector<int> Shipped_Stage_Numbers(const std::string& folder, bool event) {
    std::vector<int> numbers;
    // The name must match from its first character, so event maps don't count as plain maps.
    // Map_012.txt gives n = 12 and tail ".txt"; Map_0123.txt gives 12 and "3.txt", and is skipped.
    // %7s leaves room for the terminator in tail[8].
    const char* pattern = event ? "Event_Map_%3d%7s" : "Map_%3d%7s";
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            int n = 0;
            char tail[8] = {0};
            if (std::sscanf(e->d_name, pattern, &n, tail) == 2 && std::string(tail) == ".txt") numbers.push_back(n);
        }
        closedir(d);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::string Stage_Name(int number, bool event) { return (event ? "event map " : "map ") + std::to_string(number); }

Stage_Run Play_Stage(const std::string& folder, const Stage_Job& job, int max_swaps) {
    Stage_Run out;
    out.number = job.number;
    out.event = job.event;
    out.seed = job.seed;
    const double t0 = Cpu_Ms();
    std::vector<uint64_t> hashes;
    out.built = Play_Once(folder, job, max_swaps, &out, &hashes);
    out.hash = Fold(hashes);
    // Taken before the repeat, so it covers the first game alone.
    out.cpu_ms = Cpu_Ms() - t0;
    if (out.built && job.twice) {
        Stage_Run again;
        std::vector<uint64_t> second;
        // Only the hashes of the repeat are used. A refused stage isn't repeated and keeps
        // same_twice at its default, true.
        Play_Once(folder, job, max_swaps, &again, &second);
        out.same_twice = second == hashes;
    }
    Board_Sim::Reset_Play_State();
    eng::autorelease::drain();
    return out;
}

// Results are stored by job index, so they keep job order whichever worker finishes first. With
// one worker, at most one job, or a failed shared mapping, the jobs run one after another in this
// process.
std::vector<Stage_Run> Play_Stages(const std::string& folder, const std::vector<Stage_Job>& jobs, int workers,
                                   const std::string& scratch, int max_swaps) {
    std::vector<Stage_Run> results(jobs.size());
    if (workers <= 1 || jobs.size() <= 1) {
        for (size_t i = 0; i < jobs.size(); ++i) results[i] = Play_Stage(folder, jobs[i], max_swaps);
        return results;
    }
    workers = std::min<int>(workers, static_cast<int>(jobs.size()));
    // Text still buffered here would be copied into the children by fork and could be printed more
    // than once.
    std::fflush(stdout);
    std::fflush(stderr);
    // The next job to take, shared by every worker.
    void* shared = mmap(nullptr, sizeof(std::atomic<size_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        for (size_t i = 0; i < jobs.size(); ++i) results[i] = Play_Stage(folder, jobs[i], max_swaps);
        return results;
    }
    // The counter must live in the shared mapping: after fork an ordinary variable would be a
    // separate copy in each process, and the workers would all start from job 0.
    std::atomic<size_t>* next = new (shared) std::atomic<size_t>(0);
    std::vector<pid_t> pids;
    for (int w = 0; w < workers; ++w) {
        const pid_t pid = fork();
        if (pid == 0) {
            // A worker: its own copy of the runtime; the board's log lines go nowhere.
            eng::setLogSink([](const std::string&) {});
            const std::string path = scratch + "worker_" + std::to_string(w) + ".txt";
            FILE* f = std::fopen(path.c_str(), "w");
            // fetch_add returns the old value, so no two workers get the same index.
            for (size_t i = next->fetch_add(1); f && i < jobs.size(); i = next->fetch_add(1)) {
                // Taken before it is played: a worker that dies here leaves this line behind.
                std::fprintf(f, "%zu\ttaken\n", i);
                std::fflush(f);
                const Stage_Run r = Play_Stage(folder, jobs[i], max_swaps);
                // The field order must match the indexes f[0] to f[20] read back below. The report
                // comes last and flattened, and %.17g carries goal_left across without losing
                // precision.
                std::fprintf(
                    f, "%zu\t%d\t%d\t%ld\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%llu\t%llu\t%.3f\t%.3f\t%d\t%d\t%.17g\t%ld\t%s\n", i,
                    r.number, r.event, r.seed, r.built, r.ended, r.watchdog, r.same_twice, r.state, r.swaps, r.moves_left,
                    r.timer_out, static_cast<unsigned long long>(r.frames), static_cast<unsigned long long>(r.hash), r.cpu_ms,
                    r.longest_busy, r.moves_at_goal, r.score, r.goal_left, r.tries, Flat(r.report).c_str());
                std::fflush(f);
            }
            if (f) std::fclose(f);
            // _exit skips the exit handlers and static destructors inherited from the parent and
            // flushes no streams, so the file is closed first.
            _exit(0);
        }
        pids.push_back(pid);
    }
    std::vector<bool> done(jobs.size(), false);
    std::vector<int> taken(jobs.size(), 0);  // the worker (+1) that took the job
    std::vector<int> statuses(static_cast<size_t>(workers), 0);
    for (int w = 0; w < workers; ++w) {
        int status = 0;
        // Once the worker has ended, its file can't grow any more; the status is kept for a job it
        // left unfinished.
        waitpid(pids[static_cast<size_t>(w)], &status, 0);
        statuses[static_cast<size_t>(w)] = status;
        std::ifstream in(scratch + "worker_" + std::to_string(w) + ".txt");
        std::string line;
        while (std::getline(in, line)) {
            std::vector<std::string> f;
            std::stringstream ss(line);
            std::string field;
            while (std::getline(ss, field, '\t')) f.push_back(field);
            if (f.size() == 2 && f[1] == "taken") {
                const size_t i = std::stoul(f[0]);
                if (i < jobs.size()) taken[i] = static_cast<int>(w) + 1;
                continue;
            }
            // A full line has 20 fields plus the report. An empty report leaves just 20, because
            // getline yields no field after the final tab; shorter lines are skipped.
            if (f.size() < 20) continue;
            const size_t i = std::stoul(f[0]);
            if (i >= jobs.size()) continue;
            Stage_Run& r = results[i];
            r.number = std::stoi(f[1]);
            r.event = f[2] == "1";
            r.seed = std::stol(f[3]);
            r.built = f[4] == "1";
            r.ended = f[5] == "1";
            r.watchdog = f[6] == "1";
            r.same_twice = f[7] == "1";
            r.state = std::stoi(f[8]);
            r.swaps = std::stoi(f[9]);
            r.moves_left = std::stoi(f[10]);
            r.timer_out = f[11] == "1";
            r.frames = std::stoull(f[12]);
            r.hash = std::stoull(f[13]);
            r.cpu_ms = std::stod(f[14]);
            r.longest_busy = std::stod(f[15]);
            r.moves_at_goal = std::stoi(f[16]);
            r.score = std::stoi(f[17]);
            r.goal_left = std::stod(f[18]);
            r.tries = std::stol(f[19]);
            r.report = f.size() > 20 ? Unflat(f[20]) : std::string();
            done[i] = true;
        }
        std::remove((scratch + "worker_" + std::to_string(w) + ".txt").c_str());
    }
    munmap(shared, sizeof(std::atomic<size_t>));
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (done[i]) continue;
        Stage_Run& r = results[i];
        r.number = jobs[i].number;
        r.event = jobs[i].event;
        r.seed = jobs[i].seed;
        r.watchdog = true;
        if (taken[i] == 0) {
            r.report = "no worker played it";
            continue;
        }
        // taken holds the worker index plus 1, so that 0 can mean nobody: worker 2 is stored as 3
        // and its status is in statuses[2].
        const int status = statuses[static_cast<size_t>(taken[i] - 1)];
        char why[96];
        std::snprintf(why, sizeof why, "the worker playing it died (status %d, signal %d)",
                      WIFEXITED(status) ? WEXITSTATUS(status) : -1, WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        r.report = why;
    }
    return results;
}

}  // namespace test
