// Timed input for scripted runs of the desktop host. One command a line, before the frame it
// names runs (frames count from 1); '#' starts a comment; coordinates are design units
// (480 x 800, origin bottom-left):
//
//   60 tap 240 400                  press, and release one frame later
//   90 drag 100 300 200 300 12      press, move over 12 frames, release the frame after
//   95 down 240 400                 the three parts of a touch, one at a time
//   96 move 250 400
//   97 up 250 400
//   120 back                        the back key
//   200 background 5                the app goes to the background for 5 s, then returns
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/types.h"

namespace eng {
class FakeClock;
}

namespace eng::sdl {

struct ScriptEvent {
    enum class Kind { Down, Move, Up, Back, Background };
    int frame = 0;
    Kind kind = Kind::Down;
    Vec2 point;
    double seconds = 0;  // Background
    int line = 0;        // in the script, for messages
};

// What the events are played on: the runtime's input directly (headless) or the window's
// event queue (so scripted input takes the mouse's path).
class ScriptDriver {
public:
    virtual ~ScriptDriver() = default;
    virtual void touchDown(Vec2 p) = 0;
    virtual void touchMove(Vec2 p) = 0;
    virtual void touchUp(Vec2 p) = 0;
    virtual void back() = 0;
    virtual void background(double seconds) = 0;
};

// Straight to the runtime's input router; time away is fake time (headless runs, tests).
class RuntimeScriptDriver : public ScriptDriver {
public:
    explicit RuntimeScriptDriver(FakeClock* clock) : clock_(clock) {}
    void touchDown(Vec2 p) override;
    void touchMove(Vec2 p) override;
    void touchUp(Vec2 p) override;
    void back() override;
    // The application goes to the background, the clock moves on, and it comes back.
    void background(double seconds) override;
    // Run while the application is away, with the seconds it stays there.
    void setAway(std::function<void(double)> away) { away_ = std::move(away); }

private:
    FakeClock* clock_;
    std::function<void(double)> away_;
};

class InputScript {
public:
    // False with "line N: reason" on the first bad line; nothing is kept then.
    bool parse(const std::string& text, std::string& error);
    bool load(const std::string& path, std::string& error);

    // Plays, in script order, every event due before `frame` runs that was not played yet.
    // Returns how many were played.
    int play(int frame, ScriptDriver& driver);
    bool finished() const { return next_ >= events_.size(); }
    int lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }
    const std::vector<ScriptEvent>& events() const { return events_; }

private:
    std::vector<ScriptEvent> events_;  // sorted by frame, script order kept within a frame
    size_t next_ = 0;
};

}  // namespace eng::sdl
