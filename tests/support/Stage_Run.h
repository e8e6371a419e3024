// One shipped stage played through the real stage play scene, headless and seeded, the way a
// player goes: the game launched, Start on the title, the stage's entry popup on the world map,
// the start banner and tutorial pages skipped, swaps dragged with the touch input, the end
// bonus, and the result popup (a loss: out of moves, the continue offer declined). No test
// framework inside, so benchmarks use it too; each frame is reported with the phase it is in.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/types.h"

class Scene_Stage;

namespace eng {
class FakeClock;
class Node;
class NullRenderer;
class Renderer;
class TextMetrics;
}  // namespace eng

namespace test {

class Recording_Host;
class Temp_Dir;

class Stage_Run {
public:
    // Loading: up to the loader's last step. Play: from the frame after it, through play, the
    // end bonus and the result popup's coming in. After: the result popup shown and settled.
    enum class Phase { Loading, Play, After };
    struct Hooks {
        std::function<void(Phase)> frame_start;  // before each engine frame
        std::function<void(Phase)> frame_end;    // after it
    };

    Stage_Run();
    ~Stage_Run();
    Stage_Run(const Stage_Run&) = delete;
    Stage_Run& operator=(const Stage_Run&) = delete;

    // Frames drawn (to a renderer that draws nothing) or not; before Launch.
    void Set_Drawing(bool on) { drawing_ = on; }
    // Frames drawn with this renderer and texts measured with these metrics (null: the
    // headless rule), as a host that draws does; before Launch. Neither is owned.
    void Set_Drawing(eng::Renderer* r, const eng::TextMetrics* metrics) {
        drawing_ = true;
        outside_ = r;
        metrics_ = metrics;
    }
    // The pre-stage boosters Play arms in the entry popup, one owned of each: a bit per booster
    // (1 the colour bomb, 2 five more moves, 4 the special).
    void Set_Boosters(unsigned armed) { boosters_ = armed; }
    // What else the player does in play, a bit each: PAUSE opens the pause popup once a swap
    // has settled and closes it; ITEMS uses each item of the bar once, one owned of each,
    // before the swaps after the first; CONTINUE takes the continue offer once on a loss
    // (with the jewels for it), then declines the next.
    enum Extra : unsigned { PAUSE = 1, ITEMS = 2, CONTINUE = 4 };
    void Set_Extras(unsigned extras) { extras_ = extras; }
    // An event stage in place of one of the map: Play's index is the stage of event `cafe`
    // (1 to 3); won or lost, Play ends when the scene leaves for the event map.
    void Set_Event(int cafe) { cafe_ = cafe; }
    // What Play opens from the settled result popup: the heart shop (retry with no heart; the
    // failed popup only), the login prompt (the ranking strip's connect) or, signed in, the
    // friends list (through the heart shop). Each is closed again.
    enum class After { Nothing, Heart_Shop, Login, Friends };
    void Set_After(After after) { after_ = after; }
    // Launches the game on a fresh runtime and goes to the world map; false when it does not
    // get there (`error` says why).
    bool Launch(std::string* error);
    // Plays stage `index` (0 = stage 1) to a win (the best swap for its goals each time) or to
    // a loss (the worst); true when its result popup shows at the end, `error` says why not.
    bool Play(int index, bool win, long seed, const Hooks& hooks, std::string* error);

    Scene_Stage* Scene() const;  // the running play scene, or null
    int Swaps() const { return swaps_; }
    uint64_t Play_Frames() const { return play_frames_; }

private:
    void Frame();
    void Frames(int n);
    bool Until(const std::function<bool()>& done, double seconds);
    void Tap(eng::Vec2 p);
    void Drag(eng::Vec2 from, eng::Vec2 to);
    bool Press(const eng::Node* item);
    // The next item of the bar used on the board, when ITEMS asks for one; false when none is left.
    bool Use_Item(Scene_Stage* s);
    bool Open_After(Scene_Stage* s, std::string* error);
    Phase Current() const;

    std::unique_ptr<Temp_Dir> dir_;
    std::unique_ptr<Recording_Host> host_;
    std::unique_ptr<eng::NullRenderer> renderer_;
    eng::Renderer* outside_ = nullptr;
    const eng::TextMetrics* metrics_ = nullptr;
    eng::FakeClock* clock_ = nullptr;
    Scene_Stage* scene_ = nullptr;
    bool settled_ = false;
    bool drawing_ = true;
    unsigned boosters_ = 0;
    unsigned extras_ = 0;
    int cafe_ = 0;
    After after_ = After::Nothing;
    int items_used_ = 0;
    const Hooks* hooks_ = nullptr;
    int swaps_ = 0;
    uint64_t play_frames_ = 0;
};

}  // namespace test
