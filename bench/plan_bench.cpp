// What the planning bot pays for its tries, on shipped stages: a fork alone (made and reaped
// at once), one try (a fork playing a swap to rest), what a replay from the stage start would
// pay before it could even make its swap (the other sound way to try one), and a whole
// planned move with the planner's budget. CPU counts the forks' own.
//
//   plan_bench [--stage NUMBER]... [--moves N]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Board_Moves.h"
#include "Stage.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "support/Board_Planner.h"
#include "support/Board_Sim.h"
#include "support/Board_Stages.h"

namespace {

// This process and the children it has reaped, in seconds.
double Cpu() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    rusage ru;
    getrusage(RUSAGE_CHILDREN, &ru);
    return ts.tv_sec + ts.tv_nsec * 1e-9 + ru.ru_utime.tv_sec + ru.ru_stime.tv_sec +
           (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) * 1e-6;
}

double Wall() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

std::unique_ptr<test::Board_Sim> Start(const std::string& folder, int number, long seed) {
    test::Board_Sim::Use_Folder(folder, number);
    test::Board_Sim::Reset_Play_State();
    auto sim = std::make_unique<test::Board_Sim>();
    sim->host().Set_Record(false);
    if (!sim->Build(seed) || !sim->Start_Play()) return nullptr;
    return sim;
}

// The cost of rebuilding this game from its seed and touches up to where it stands, measured
// in a fork so that the game itself is left as it is.
double Replay_Ms(const std::string& folder, int number, long seed, const test::Board_Sim& game) {
    const std::vector<test::Board_Touch> touches = game.Touches();
    const uint64_t frames = game.Frame_Count();
    int fd[2];
    if (pipe(fd) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fd[0]);
        const double t0 = Cpu();
        test::Board_Sim::Use_Folder(folder, number);
        test::Board_Sim::Reset_Play_State();
        {
            test::Board_Sim again;
            again.host().Set_Record(false);
            again.Build(seed);
            again.Start_Play();
            again.Replay(touches, frames);
        }
        const double ms = (Cpu() - t0) * 1e3;
        if (write(fd[1], &ms, sizeof ms) != sizeof ms) _exit(1);
        _exit(0);
    }
    close(fd[1]);
    double ms = -1;
    if (read(fd[0], &ms, sizeof ms) != sizeof ms) ms = -1;
    close(fd[0]);
    waitpid(pid, nullptr, 0);
    return ms;
}

void Bench_Stage(const std::string& folder, int number, int moves) {
    const long seed = 1000 + number;
    std::unique_ptr<test::Board_Sim> sim = Start(folder, number, seed);
    if (!sim) {
        std::printf("map %d: did not start\n", number);
        return;
    }
    test::Board_Planner planner(seed * 7919 + number);
    // A few planned moves first, so the figures are of a board in play.
    double move_cpu = 0, move_wall = 0;
    int made = 0;
    for (int m = 0; m < moves && !sim->Ended(); ++m) {
        const double c0 = Cpu(), w0 = Wall();
        if (planner.Play(*sim, 3600, 1) < 1) break;
        sim->Run_Until([&] { return sim->Ready() || sim->Ended(); }, 120);
        move_cpu += Cpu() - c0;
        move_wall += Wall() - w0;
        ++made;
    }
    const long move_tries = planner.Stats().tries;
    if (!sim->Ready()) {
        std::printf("map %d: the game ended after %d moves\n", number, made);
        return;
    }

    const int kForks = 200;
    double c0 = Cpu();
    for (int i = 0; i < kForks; ++i) {
        const pid_t pid = fork();
        if (pid == 0) _exit(0);
        waitpid(pid, nullptr, 0);
    }
    const double fork_us = (Cpu() - c0) / kForks * 1e6;

    const std::vector<Board_Swap> swaps = Board_List_Swaps(sim->stage());
    c0 = Cpu();
    const long f0 = planner.Stats().frames, t0 = planner.Stats().tries;
    for (const Board_Swap& s : swaps) planner.Try_Swap(*sim, s);
    const long tries = planner.Stats().tries - t0;
    const double try_ms = tries ? (Cpu() - c0) / tries * 1e3 : 0;
    const double frames_per_try = tries ? static_cast<double>(planner.Stats().frames - f0) / tries : 0;

    const double replay_ms = Replay_Ms(folder, number, seed, *sim);
    std::printf(
        "map %3d  after %2d moves (%5llu frames): fork %6.0f us  try %5.2f ms (%4.0f frames, %zu swaps)  "
        "replay %7.1f ms  planned move %6.1f ms CPU %6.1f ms wall, %.1f tries\n",
        number, made, static_cast<unsigned long long>(sim->Frame_Count()), fork_us, try_ms, frames_per_try, swaps.size(),
        replay_ms, made ? move_cpu / made * 1e3 : 0, made ? move_wall / made * 1e3 : 0,
        made ? static_cast<double>(move_tries) / made : 0);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> stages;
    int moves = 8;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--stage") == 0 && i + 1 < argc) {
            stages.push_back(std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--moves") == 0 && i + 1 < argc) {
            moves = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: plan_bench [--stage NUMBER]... [--moves N]\n");
            return 2;
        }
    }
    if (stages.empty()) stages = {1, 61, 121, 181, 241, 301, 361};
    char tmpl[] = "/tmp/quillon_plan_bench_XXXXXX";
    const char* dir = mkdtemp(tmpl);
    eng::rt().reset();
    eng::setLogSink([](const std::string&) {});
    if (dir) eng::rt().files().setWritablePath(std::string(dir) + "/");
    const std::string folder = test::Shipped_Stage_Folder();
    for (int n : stages) {
        Bench_Stage(folder, n, moves);
        eng::autorelease::drain();
    }
    if (dir) rmdir(dir);
    return 0;
}
