/*
 * Turns the command line into a filled Host_Options, or into an error message and false. One pass
 * over the arguments stores each option as it is met; the checks and defaults that depend on
 * several options wait until the pass is over. The usage text is a plain string kept apart from
 * the parsing, so an option added to one has to be added to the other by hand.
 */
#include "Host_Options.h"

#include <cstdlib>
#include <cstring>

const char* Host_Usage() {
    return "usage: quillon [options]\n"
           "  --headless          run without a window (the default when there is no display)\n"
           "  --audio             headless: play the sound on SDL's audio device too, frames keeping pace\n"
           "                      with it (SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=FILE records it)\n"
           "  --frames N          stop after N frames (headless default 600, 10 s; a window runs until closed)\n"
           "  --screenshot DIR    write PNG screenshots there: at each scene change, when its fade ends,\n"
           "                      and of the last frame\n"
           "  --every K           also one every K frames\n"
           "  --script FILE       timed input, one command a line before the frame it names:\n"
           "                        60 tap 240 400\n"
           "                        90 drag 100 300 200 300 12     (from, to, over 12 frames)\n"
           "                        95 down 240 400 / 96 move 250 400 / 97 up 250 400\n"
           "                        120 back\n"
           "                        200 background 5               (seconds away)\n"
           "                      coordinates are design units, 480 x 800, origin bottom-left; # comments\n"
           "  --host-profile NAME the stand-in host activity: signed-out (default), signed-in,\n"
           "                      purchase-fail, purchase-never-answer, backend-late, backend-never\n"
           "  --language CODE     the device's language code (default en): ko ja fr ru pt de es th it in\n"
           "                      vi zh-rCN zh-rTW hi tr, any other is the default column; a first run\n"
           "                      (an empty save folder) takes its language from it\n"
           "  --network           real HTTP requests (the default in a window)\n"
           "  --offline           no HTTP at all: every request fails at once (the default headless,\n"
           "                      so headless runs do the same on every machine;\n"
           "                      with --start-time a script replays frame for frame)\n"
           "  --editor            open the level editor (it reads and writes the maps in the save folder)\n"
           "  --start-time SECS   headless: the clock starts at this Unix time instead of now (the\n"
           "                      board's random stream is seeded from it), so a script replays exactly\n"
           "  --config FILE       answer the remote configuration request from FILE (the server's reply\n"
           "                      as it travels: the encoded text), e.g. to run an event\n"
           "  --encode-config JSON  print the JSON file in that encoded form, for --config\n"
           "  --edited-maps       stages are played from the map files in the save folder, where the\n"
           "                      editor saves them, before the packaged ones\n"
           "  --all-stages        the world map opens locked stages and chapters too, so any stage\n"
           "                      (an edited one, say) can be played on a new save\n"
           "  --tour ENTRY        headless: visit every screen of an entry point (launch, social: signed\n"
           "                      in, with --host-profile signed-in, stages, event, editor, or edited:\n"
           "                      the editor tour's stage played, on its save folder\n"
           "                      with --edited-maps) and fail on anything missing, any sound the mixer\n"
           "                      cannot load (SDL's dummy audio driver unless SDL_AUDIODRIVER is set)\n"
           "                      or a screen that does not read (the screen check, and the text check:\n"
           "                      a letter its language's font lacks); with --screenshot DIR each\n"
           "                      screen's picture and node tree go to DIR/ENTRY/ (an earlier tour's\n"
           "                      there are removed first)\n"
           "  --renderer NAME     gles (OpenGL ES 2) or soft (our CPU rasteriser); a window uses gles\n"
           "                      when it can get an OpenGL ES 2 context, headless runs use soft; with\n"
           "                      gles headless, screenshots are drawn through EGL without a display;\n"
           "                      both (headless): every screenshot drawn by each, NAME.png by soft\n"
           "                      and NAME.gles.png by gles, to compare them\n"
           "  --save-dir DIR      the writable folder for save files\n"
           "  --assets DIR        the package's asset folder (holds Images/); may be repeated\n"
           "  --help              this text\n";
}

namespace {
// Accepts v only when the whole string is a decimal number from lo to hi, and leaves out untouched
// otherwise. For "12x" strtol stops at the x, so *end is not zero and the value is refused. The
// empty string needs its own test, since there strtol stops at once on the terminating zero. A
// number too large for long comes back as the largest long and fails against hi. The cast loses
// nothing as long as hi fits an int, as the callers' 100000000 does.
bool Parse_Count(const std::string& v, long lo, long hi, int& out) {
    char* end = nullptr;
    long n = std::strtol(v.c_str(), &end, 10);
    if (v.empty() || !end || *end || n < lo || n > hi) return false;
    out = static_cast<int>(n);
    return true;
}
}  // namespace

// Arguments are read left to right, so a repeated option with a single value keeps the last one
// given. On false, error says why and out may hold the options read before the failure, without
// the defaults set at the end.
bool Parse_Host_Options(int argc, char** argv, Host_Options& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it as an option. It is taken as it stands, even with leading dashes: in "--script
        // --audio" the script file is "--audio". When nothing follows, dst keeps its old value.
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
            // Parsing goes on after this, so a wrong option later in the line still makes the call
            // fail.
            out.help = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--audio") {
            out.audio = true;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            // Zero is a valid count. Negative numbers are refused, which keeps -1 free to mean
            // that the option was not given.
            if (!Parse_Count(v, 0, 100000000, out.frames)) {
                error = "--frames needs a number of frames";
                return false;
            }
        } else if (a == "--start-time") {
            if (!value(v)) return false;
            char* end = nullptr;
            const long long t = std::strtoll(v.c_str(), &end, 10);
            // The same rules as Parse_Count, but in long long, because the upper limit does not
            // fit a 32-bit long. A negative time is refused since -1 stands for now.
            if (v.empty() || *end || t < 0 || t > 4102444800LL) {
                error = "--start-time needs Unix seconds";
                return false;
            }
            out.startTime = t;
        } else if (a == "--every") {
            if (!value(v)) return false;
            // Starts from 1 because 0 in out.every means no periodic screenshots, and the check
            // after the loop relies on that.
            if (!Parse_Count(v, 1, 100000000, out.every)) {
                error = "--every needs a number of frames (1 or more)";
                return false;
            }
        } else if (a == "--screenshot") {
            if (!value(out.screenshotDir)) return false;
        } else if (a == "--script") {
            if (!value(out.scriptFile)) return false;
        } else if (a == "--host-profile") {
            if (!value(out.hostProfile)) return false;
        } else if (a == "--renderer") {
            if (!value(out.renderer)) return false;
            if (out.renderer != "gles" && out.renderer != "soft" && out.renderer != "both") {
                error = "--renderer needs gles, soft or both";
                return false;
            }
            // Headless stays set even if a later --renderer names another one.
            if (out.renderer == "both") out.headless = true;
        } else if (a == "--language") {
            if (!value(out.language)) return false;
            // Checks only the form: 1 to 15 letters or hyphens. "zh-rTW" passes, "zh_TW" fails on
            // the underscore, and a well-formed code that names no known language passes too, as
            // the usage text promises it the default column.
            const bool code =
                !out.language.empty() && out.language.size() < 16 &&
                out.language.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-") == std::string::npos;
            if (!code) {
                error = "--language needs a language code such as ko or zh-rTW";
                return false;
            }
        } else if (a == "--editor") {
            out.editor = true;
        } else if (a == "--config") {
            if (!value(out.configFile)) return false;
        } else if (a == "--encode-config") {
            if (!value(out.encodeConfig)) return false;
        } else if (a == "--edited-maps") {
            out.editedMaps = true;
        } else if (a == "--all-stages") {
            out.allStages = true;
        } else if (a == "--tour") {
            if (!value(out.tour)) return false;
            // A tour implies --headless, wherever it stands among the options.
            out.headless = true;
        } else if (a == "--network") {
            // Three states: 1 and 0 are explicit choices, and the -1 left when neither option is
            // given lets the kind of run decide. If both are given, the later one wins.
            out.network = 1;
        } else if (a == "--offline") {
            out.network = 0;
        } else if (a == "--save-dir") {
            if (!value(out.saveDir)) return false;
        } else if (a == "--assets") {
            if (!value(v)) return false;
            // Adds to the list instead of replacing it, so repeated folders keep their
            // command-line order. A single one is enough to leave out both default folders below.
            out.assetRoots.push_back(v);
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    // Tested after the loop so that --every may come before --screenshot on the command line.
    if (out.every > 0 && out.screenshotDir.empty()) {
        error = "--every needs --screenshot DIR";
        return false;
    }
    // XDG_DATA_HOME comes first, then HOME, then a folder under the current one; a variable set to
    // the empty string counts as unset. With only HOME=/home/u the result is
    // /home/u/.local/share/quillon/. An empty --save-dir value also ends up here.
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
    // From here both folders end in a slash, so a file name can be appended directly: "saves"
    // becomes "saves/". saveDir cannot be empty after the block above, so back() is valid;
    // screenshotDir can be, and calling back() on an empty string is undefined, hence the test
    // before it.
    if (out.saveDir.back() != '/') out.saveDir += '/';
    if (!out.screenshotDir.empty() && out.screenshotDir.back() != '/') out.screenshotDir += '/';
    if (out.assetRoots.empty()) {
        out.assetRoots.push_back(QUILLON_SOURCE_ASSETS);
        out.assetRoots.push_back(QUILLON_BUILD_ASSETS);
    }
    return true;
}
