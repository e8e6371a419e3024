// Command line of the desktop host.
#pragma once

#include <string>
#include <vector>

struct Host_Options {
    bool help = false;
    bool headless = false;  // asked for; without a display the host is headless anyway
    bool audio = false;     // headless runs play the sound too (a window always does)
    int frames = -1;        // -1: 600 headless, until the window closes otherwise
    std::string saveDir;
    std::vector<std::string> assetRoots;
    std::string screenshotDir;
    int every = 0;  // a screenshot every K frames; 0: only scene changes and the last
    std::string scriptFile;
    std::string hostProfile = "signed-out";  // the stand-in host activity's profile
    std::string language = "en";             // the device's language code the stand-in delivers
    bool editor = false;                     // open the level editor once the game has launched
    int network = -1;                        // 1 real HTTP, 0 none; -1: real HTTP in a window, none headless
    long long startTime = -1;                // headless clock's first second (Unix time); -1: now
    std::string configFile;                  // the configuration server's reply, from this file instead of the network
    std::string encodeConfig;                // print this JSON file in the configuration's wire form, and stop
    bool editedMaps = false;                 // play reads map files from the save folder first
    bool allStages = false;                  // the world map opens locked stages too (the developer switch)
    std::string tour;                        // run this screen tour headless (Tour.h), and stop
    std::string renderer;  // "gles", "soft" or "both" (headless); empty: OpenGL ES in a window where it can, soft headless
};

// Fills defaults (save folder under the user's data folder, the packaged and generated assets).
bool Parse_Host_Options(int argc, char** argv, Host_Options& out, std::string& error);
const char* Host_Usage();
