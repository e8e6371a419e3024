// Background work. Tests run the worker inline or by hand.
#pragma once

#include <functional>

namespace eng {

class Worker {
public:
    enum class Mode { Thread, Inline, Manual };
    static void setMode(Mode m);
    static Mode mode();
    // Thread: a detached thread. Inline: runs now. Manual: waits for runPending().
    static void start(std::function<void()> fn);
    static int runPending();  // Manual mode: runs every waiting job, returns how many
    static int pendingCount();
};

}  // namespace eng
