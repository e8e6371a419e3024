// Diagnostics. Lines go to a sink (stderr by default); tests capture them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& line);
// Logs the line only the first time this key is seen (per run).
void logOnce(const std::string& key, const std::string& line);

using LogSink = std::function<void(const std::string&)>;
void setLogSink(LogSink sink);  // empty: back to stderr

// Missing frames, atlases, skeletons, sounds and texts: logged once per name and counted,
// so a scripted run can fail on any asset the code asks for that does not exist.
namespace missing {
void report(const char* kind, const std::string& name);
std::vector<std::string> names();  // "kind:name", in first-seen order
void clear();
}  // namespace missing

}  // namespace eng
