/*
 * Runs a job at once, on a detached thread, or later from a queue, as the one process-wide mode
 * says when start is called. Changing the mode leaves jobs already queued where they are, until
 * runPending takes them.
 */
#include "engine/worker.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

namespace eng {

namespace {
std::atomic<Worker::Mode> g_mode{Worker::Mode::Thread};
std::mutex g_m;
std::deque<std::function<void()>> g_jobs;
}  // namespace

void Worker::setMode(Mode m) { g_mode = m; }
Worker::Mode Worker::mode() { return g_mode; }

void Worker::start(std::function<void()> fn) {
    switch (g_mode.load()) {
        case Mode::Inline: fn(); break;
        case Mode::Manual: {
            std::lock_guard<std::mutex> lock(g_m);
            g_jobs.push_back(std::move(fn));
            break;
        }
        case Mode::Thread: std::thread(std::move(fn)).detach(); break;
    }
}

int Worker::runPending() {
    int n = 0;
    for (;;) {
        std::function<void()> job;
        {
            // The lock covers only taking the job, not running it, so a job may call start or
            // pendingCount without deadlock. A job queued by a running job is run and counted by
            // this same call.
            std::lock_guard<std::mutex> lock(g_m);
            if (g_jobs.empty()) break;
            job = std::move(g_jobs.front());
            g_jobs.pop_front();
        }
        job();
        ++n;
    }
    return n;
}

int Worker::pendingCount() {
    std::lock_guard<std::mutex> lock(g_m);
    return static_cast<int>(g_jobs.size());
}

}  // namespace eng
