/*
 * Keeps the current host in an atomic, so threads can read it while it changes.
 */
#include "Host_Activity.h"

#include <atomic>

namespace {
std::atomic<Host_Activity*> g_host{nullptr};
}

void Set_Host_Activity(Host_Activity* host) { g_host = host; }
Host_Activity* Get_Host_Activity() { return g_host; }
