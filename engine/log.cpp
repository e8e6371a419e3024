/*
 * Sends diagnostic lines to one replaceable sink, or to stderr when none is set. Formatted,
 * once-only and missing-asset reports all end in logLine. One mutex guards the sink, the set of
 * seen keys and the missing list, and the sink runs with it held, so a sink must not log or call
 * setLogSink.
 */
#include "engine/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <unordered_set>

namespace eng {

namespace {
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
LogSink& sink() {
    static LogSink s;
    return s;
}
std::unordered_set<std::string>& onceKeys() {
    static std::unordered_set<std::string> k;
    return k;
}
struct Missing {
    std::unordered_set<std::string> seen;
    std::vector<std::string> order;
};
Missing& missingState() {
    static Missing m;
    return m;
}
}  // namespace

void logLine(const std::string& line) {
    std::lock_guard<std::mutex> lock(logMutex());
    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void log(const char* fmt, ...) {
    char buf[2048];
    va_list ap;
    va_start(ap, fmt);
    // Output longer than the buffer is cut to 2047 characters plus the terminator.
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    logLine(buf);
}

void logOnce(const std::string& key, const std::string& line) {
    {
        std::lock_guard<std::mutex> lock(logMutex());
        // The lock ends with this block because logLine takes the same non-recursive mutex.
        if (!onceKeys().insert(key).second) return;
    }
    logLine(line);
}

void setLogSink(LogSink s) {
    std::lock_guard<std::mutex> lock(logMutex());
    sink() = std::move(s);
}

namespace missing {

void report(const char* kind, const std::string& name) {
    // Kind and name together identify a report: "frame" and "coin" give "frame:coin", separate
    // from "sound:coin".
    std::string key = std::string(kind) + ":" + name;
    {
        std::lock_guard<std::mutex> lock(logMutex());
        Missing& m = missingState();
        if (!m.seen.insert(key).second) return;
        m.order.push_back(key);
    }
    logLine("===>> missing " + std::string(kind) + " \"" + name + "\"");
}

std::vector<std::string> names() {
    std::lock_guard<std::mutex> lock(logMutex());
    return missingState().order;
}

void clear() {
    std::lock_guard<std::mutex> lock(logMutex());
    missingState().seen.clear();
    missingState().order.clear();
}

}  // namespace missing
}  // namespace eng
