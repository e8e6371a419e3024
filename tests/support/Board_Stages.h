// The game's shipped stages played by the bot: one game to its end under the watchdog, and
// many games spread over forked worker processes (the engine runtime is one per process).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/Board_Planner.h"

namespace test {

// The folder that holds the shipped stage files, and the stage numbers in it (Map_NNN.txt, or
// Event_Map_NNN.txt for the event stages).
std::string Shipped_Stage_Folder();
std::vector<int> Shipped_Stage_Numbers(const std::string& folder, bool event = false);

// Who plays: the random player (Board_Bot) or the planning one (Board_Planner).
enum class Stage_Bot { Random, Planner };

struct Stage_Job {
    int number = 0;          // map number (stage index + 1)
    long seed = 0;           // the board's generator; the bot's own stream is derived from it
    bool twice = false;      // play it a second time and compare every frame's hash
    bool hash = false;       // fold every frame's board hash into the result (twice does too)
    double move_limit = 60;  // the watchdog: simulated seconds without waiting for a swap
    bool event = false;      // an event stage (Event_Map_NNN.txt)
    Stage_Bot bot = Stage_Bot::Random;
    Plan_Budget budget;  // the planner's
};

struct Stage_Run {
    int number = 0;
    bool event = false;
    long seed = 0;
    bool built = false;
    bool ended = false;     // won, failed with no continue left, or stopped
    bool watchdog = false;  // stuck: the report says where
    bool same_twice = true;
    int state = -1;
    int swaps = 0;
    int moves_left = 0;
    int moves_at_goal = -1;  // moves left when the goals were met (before the end bonus spent them)
    int score = 0;
    double goal_left = 0;    // share of the goals still to do at the end, 0..1
    long tries = 0;          // the planner's forward simulations
    bool timer_out = false;  // a timer piece of the board reached 0
    uint64_t frames = 0;
    uint64_t hash = 0;  // of every frame's board hash, in order (only for jobs hashed or played twice)
    double cpu_ms = 0;
    double longest_busy = 0;  // simulated seconds, the longest stretch without waiting for a swap
    std::string report;       // refusal or watchdog report, cut short
};

// "map 12" or "event map 3", for reports.
std::string Stage_Name(int number, bool event);

// Plays one stage to its end (or `max_swaps`, negative for no limit) with a fresh board and
// harness; call with a runtime reset for tests (frames registered, clean play state).
Stage_Run Play_Stage(const std::string& folder, const Stage_Job& job, int max_swaps = -1);

// Runs the jobs in `workers` forked processes (1: in this process) and returns one result per
// job, in job order. Each worker takes the next job not yet taken, so a slow stage holds up
// only its own worker. A worker that dies leaves the job it was playing marked with its exit
// status.
std::vector<Stage_Run> Play_Stages(const std::string& folder, const std::vector<Stage_Job>& jobs, int workers,
                                   const std::string& scratch_folder, int max_swaps = -1);

}  // namespace test
