/*
 * Turns a text script of timed input into a flat list of events and plays them back frame by
 * frame. Parsing expands each command into one or more single events, sorts them by frame and
 * resets the play position; playing walks that list once, handing each due event to a driver. The
 * runtime driver defined here passes touches and the back key straight to the input router, and
 * acts out a stay in the background through the application's callbacks.
 */
#include "engine/sdl/input_script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/clock.h"
#include "engine/input.h"
#include "engine/runtime.h"

namespace eng::sdl {

namespace {

// Together with the drag limit this keeps frame sums inside an int: the latest release is
// 100000000 + 100000 + 1.
constexpr int kMaxFrame = 100000000;
constexpr int kMaxDragFrames = 100000;
constexpr double kMaxBackground = 86400.0 * 365;

bool number(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole word must be consumed, so "12px" fails; strtod also accepts "inf" and "nan", which
    // isfinite turns away.
    return end && *end == '\0' && std::isfinite(out);
}

bool integer(const std::string& s, long lo, long hi, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    // strtol clamps a value too big for long to its limits, which lie outside the ranges used
    // here, so overflow is refused too.
    if (!end || *end != '\0' || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

bool InputScript::parse(const std::string& text, std::string& error) {
    // Events gather in a local list, so a bad line leaves the events and play position of an
    // earlier successful parse untouched.
    std::vector<ScriptEvent> out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        const size_t hash = raw.find('#');
        if (hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        // Returns false so that callers can set the message and leave parse in one statement.
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        ScriptEvent e;
        e.line = lineNo;
        if (!integer(w[0], 1, kMaxFrame, e.frame)) return fail("expected a frame number (1 or more), got \"" + w[0] + "\"");
        if (w.size() < 2) return fail("a command must follow the frame number");
        const std::string& cmd = w[1];
        // Reads from w[2] on without a bounds check; callers must test the word count first, as
        // the short-circuiting conditions below do.
        auto points = [&](size_t count, std::vector<double>& v) {
            v.resize(count);
            for (size_t i = 0; i < count; ++i) {
                if (!number(w[2 + i], v[i])) return false;
            }
            return true;
        };
        std::vector<double> v;
        if (cmd == "tap" || cmd == "down" || cmd == "move" || cmd == "up") {
            if (w.size() != 4 || !points(2, v)) return fail(cmd + " needs x y");
            e.point = Vec2(static_cast<float>(v[0]), static_cast<float>(v[1]));
            if (cmd == "tap") {
                e.kind = ScriptEvent::Kind::Down;
                out.push_back(e);
                // A tap at frame 60 becomes a press at 60 and a release at 61.
                e.frame += 1;
                e.kind = ScriptEvent::Kind::Up;
            } else {
                e.kind = cmd == "down"   ? ScriptEvent::Kind::Down
                         : cmd == "move" ? ScriptEvent::Kind::Move
                                         : ScriptEvent::Kind::Up;
            }
            out.push_back(e);
        } else if (cmd == "drag") {
            int frames = 0;
            if (w.size() != 7 || !points(4, v) || !integer(w[6], 1, kMaxDragFrames, frames)) {
                return fail("drag needs x0 y0 x1 y1 frames");
            }
            const Vec2 from(static_cast<float>(v[0]), static_cast<float>(v[1]));
            const Vec2 to(static_cast<float>(v[2]), static_cast<float>(v[3]));
            e.kind = ScriptEvent::Kind::Down;
            e.point = from;
            out.push_back(e);
            for (int k = 1; k <= frames; ++k) {
                // t runs from 1/frames to 1: for "90 drag 100 300 200 300 12", k = 3 gives t =
                // 0.25 and the point (125, 300) at frame 93; the last move is at 102 and the
                // release at 103.
                const float t = static_cast<float>(k) / static_cast<float>(frames);
                ScriptEvent m = e;
                m.kind = ScriptEvent::Kind::Move;
                m.frame = e.frame + k;
                m.point = from + (to - from) * t;
                out.push_back(m);
            }
            ScriptEvent u = e;
            u.kind = ScriptEvent::Kind::Up;
            u.frame = e.frame + frames + 1;
            u.point = to;
            out.push_back(u);
        } else if (cmd == "back") {
            if (w.size() != 2) return fail("back takes nothing");
            e.kind = ScriptEvent::Kind::Back;
            out.push_back(e);
        } else if (cmd == "background") {
            if (w.size() != 3 || !number(w[2], e.seconds) || e.seconds < 0 || e.seconds > kMaxBackground) {
                return fail("background needs the seconds to stay there");
            }
            e.kind = ScriptEvent::Kind::Background;
            out.push_back(e);
        } else {
            return fail("unknown command \"" + cmd + "\" (tap, drag, down, move, up, back, background)");
        }
    }
    // A long drag may reach past the frames of later lines, so the list needs sorting; stability
    // keeps a tap's or drag's own order and script order within a frame.
    std::stable_sort(out.begin(), out.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    events_ = std::move(out);
    next_ = 0;
    return true;
}

bool InputScript::load(const std::string& path, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream ss;
    ss << f.rdbuf();
    // Binary reading may leave a '\r' at line ends; parse splits on whitespace, which drops it.
    return parse(ss.str(), error);
}

void RuntimeScriptDriver::touchDown(Vec2 p) { rt().input().touchBegan(p); }
void RuntimeScriptDriver::touchMove(Vec2 p) { rt().input().touchMoved(p); }
void RuntimeScriptDriver::touchUp(Vec2 p) { rt().input().touchEnded(p); }
void RuntimeScriptDriver::back() { rt().input().keyReleased(Key::Back); }

void RuntimeScriptDriver::background(double seconds) {
    Application* app = rt().application();
    if (app) app->onBackground();
    // Time moves between the two callbacks, so the application sees the whole absence on its
    // return; without an application the clock and the away hook still run.
    if (clock_) clock_->advanceSeconds(seconds);
    if (away_) away_(seconds);
    if (app) app->onForeground();
}

int InputScript::play(int frame, ScriptDriver& driver) {
    int played = 0;
    // Uses <= so events of skipped frames are caught up on the next call instead of being lost.
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        const ScriptEvent& e = events_[next_++];
        ++played;
        switch (e.kind) {
            case ScriptEvent::Kind::Down: driver.touchDown(e.point); break;
            case ScriptEvent::Kind::Move: driver.touchMove(e.point); break;
            case ScriptEvent::Kind::Up: driver.touchUp(e.point); break;
            case ScriptEvent::Kind::Back: driver.back(); break;
            case ScriptEvent::Kind::Background: driver.background(e.seconds); break;
        }
    }
    return played;
}

}  // namespace eng::sdl
