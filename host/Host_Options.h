// Command line of the desktop host.
#pragma once

#include <string>
#include <vector>

struct Host_Options {
    bool help = false;
    bool headless = true;
    int frames = 600;
    std::string saveDir;
    std::vector<std::string> assetRoots;
};

// Fills defaults (save folder under the user's data folder, the packaged and generated assets).
bool Parse_Host_Options(int argc, char** argv, Host_Options& out, std::string& error);
const char* Host_Usage();
