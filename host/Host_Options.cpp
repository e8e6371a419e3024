#include "Host_Options.h"

#include <cstdlib>
#include <cstring>

const char* Host_Usage() {
    return "usage: quillon [options]\n"
           "  --headless        run without a window\n"
           "  --frames N        stop after N frames (default 600, 10 s)\n"
           "  --save-dir DIR    the writable folder for save files\n"
           "  --assets DIR      the package's asset folder (holds Images/); may be repeated\n"
           "  --help            this text\n";
}

bool Parse_Host_Options(int argc, char** argv, Host_Options& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& dst) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            dst = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            if (!end || *end || n < 0 || n > 100000000) {
                error = "--frames needs a number of frames";
                return false;
            }
            out.frames = static_cast<int>(n);
        } else if (a == "--save-dir") {
            if (!value(out.saveDir)) return false;
        } else if (a == "--assets") {
            if (!value(v)) return false;
            out.assetRoots.push_back(v);
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    if (out.saveDir.empty()) {
        const char* data = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (data && *data) {
            out.saveDir = std::string(data) + "/quillon/";
        } else if (home && *home) {
            out.saveDir = std::string(home) + "/.local/share/quillon/";
        } else {
            out.saveDir = "./quillon-save/";
        }
    }
    if (out.saveDir.back() != '/') out.saveDir += '/';
    if (out.assetRoots.empty()) {
        out.assetRoots.push_back(QUILLON_SOURCE_ASSETS);
        out.assetRoots.push_back(QUILLON_BUILD_ASSETS);
    }
    return true;
}
