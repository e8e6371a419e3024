// Runs the desktop host program as a player would, and reads back the pictures it writes.
#pragma once

#include <optional>
#include <string>

#include "engine/sprite.h"

namespace test {

struct Run_Result {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// build/host/quillon with these arguments (already quoted where needed); env: assignments for
// its environment ("NAME=value ...").
Run_Result Run_Host(const std::string& args, const std::string& env = "");

std::optional<eng::Image> Load_Png(const std::string& path);

}  // namespace test
