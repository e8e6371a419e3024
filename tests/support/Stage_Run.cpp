/*
 * Drives the real game from launch to a stage's result by feeding touches and keys to the engine
 * and stepping it frame by frame. Launch builds the runtime and reaches the world map, and Play
 * has to start from there. Tap, Drag, Press and Until all advance time through Frame, which moves
 * the fake clock, runs the engine and calls the hooks with the current phase. That phase follows
 * from scene_ and settled_, which Play resets at its start and sets as the stage loads and ends.
 * Failures come back as false with a short reason, not as a test assertion.
 */
#include "support/Stage_Run.h"

#include <algorithm>
#include <set>
#include <vector>

#include "AppDelegate.h"
#include "Board_Moves.h"
#include "Event_Util.h"
#include "Global_Func.h"
#include "Host_Activity.h"
#include "Info.h"
#include "Popup_Facebook.h"
#include "Popup_Fail.h"
#include "Popup_Friend.h"
#include "Popup_Heart.h"
#include "Popup_Pause.h"
#include "Popup_Play.h"
#include "Popup_Result_Fail.h"
#include "Popup_Rank.h"
#include "Popup_Result_Success.h"
#include "SS_Tutorial.h"
#include "Scene_Main.h"
#include "Scene_Stage.h"
#include "UI_Item.h"
#include "UI_Ready.h"
#include "engine/clock.h"
#include "engine/files.h"
#include "engine/http.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "engine/runtime.h"
#include "engine/worker.h"
#include "support/Harness.h"
#include "support/Recording_Host.h"
#include "support/Test_Env.h"

namespace test {

namespace {

constexpr int kFrame_Ms = 16;
constexpr double kStage_Seconds = 900;  // of game time, for the longest stage with its end bonus
constexpr double kResult_Settle = 3.0;  // the result popup slides in and counts up its score

// The running scene's first child as a T. Null when no scene runs, when it has no children, or
// when that child is of another type, so callers also use it to ask which scene is on.
template <class T>
T* Running_Layer() {
    eng::Scene* s = eng::rt().runningScene();
    if (!s || s->children().empty()) return nullptr;
    return dynamic_cast<T*>(s->children().front());
}

// True when the board can take a swap: in its play state, playing, and the scene running. While a
// move is still being worked out or a popup holds the scene, Play just lets frames pass.
bool Board_Waits(Scene_Stage* s) {
    const Stage& b = *s->Get_Stage();
    return b.Get_State() == STAGE_STATE_PLAY && b.IsPlay() && s->Get_Run();
}

// Always false, so a caller can store the reason and return in one statement; a null error is
// allowed.
bool Failed(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

}  // namespace

// Defined here because the header only declares the types its unique_ptr members own; creating and
// destroying those members needs the full types.
Stage_Run::Stage_Run() = default;

// The runtime and the game hold plain pointers to the host and the renderer. They are let go here
// in the body, while both objects still exist; the members are destroyed only after it.
Stage_Run::~Stage_Run() {
    Set_Host_Activity(nullptr);
    eng::rt().reset();
    eng::setLogSink(nullptr);
    Reset_Globals();
}

bool Stage_Run::Launch(std::string* error) {
    eng::rt().reset();
    auto clock = std::make_unique<eng::FakeClock>();
    // The runtime owns the clock; clock_ is a borrowed pointer for Frame to advance, good until
    // the next reset.
    clock_ = clock.get();
    eng::rt().setClock(std::move(clock));
    dir_ = std::make_unique<Temp_Dir>();
    eng::rt().files().setWritablePath(dir_->path());
    eng::Worker::setMode(eng::Worker::Mode::Inline);
    eng::setLogSink([](const std::string&) {});
    Reset_Globals();
    eng::rt().files().setAssetRoot(std::string(QUILLON_SOURCE_DIR) + "/assets");
    eng::rt().files().addAssetRoot(std::string(QUILLON_BINARY_DIR) + "/assets");
    auto http = std::make_unique<eng::FakeHttpTransport>();
    eng::rt().http().setTransport(std::move(http));
    // A renderer from outside comes first, then the null renderer; with drawing off none is set.
    if (outside_) {
        eng::rt().setRenderer(outside_);
    } else if (drawing_) {
        renderer_ = std::make_unique<eng::NullRenderer>();
        eng::rt().setRenderer(renderer_.get());
    }
    eng::rt().setTextMetrics(metrics_);
    host_ = std::make_unique<Recording_Host>();
    // Installed before the game starts, so that host calls made during launch are recorded too.
    Set_Host_Activity(host_.get());

    Game_Entry_Hook();
    eng::rt().application()->onLaunch();
    // A scene counts as reached only when its first child has this type name and the transition
    // into it is over; touches sent earlier could meet the scene on its way in.
    auto scene_named = [](const char* name) {
        eng::Scene* s = eng::rt().runningScene();
        return s && !s->children().empty() && s->children().front()->typeName() == std::string(name) && !eng::rt().inTransition();
    };
    if (!Until([&] { return scene_named("Scene_Title"); }, 5)) return Failed(error, "no title");
    // Start is there once the title's menu is.
    if (!Until([] { return !eng::rt().inTransition() && Find_Node(eng::rt().runningScene(), "Menu_Ex"); }, 20))
        return Failed(error, "no menu on the title");
    Frames(30);
    Tap(eng::Vec2(240, 275));  // Start
    if (!Until([&] { return scene_named("Scene_Main"); }, 5)) return Failed(error, "no world map after Start");
    Frames(120);
    return true;
}

bool Stage_Run::Play(int index, bool win, long seed, const Hooks& hooks, std::string* error) {
    auto fail = [error](const char* why) { return Failed(error, why); };
    // The hooks are borrowed, not copied, so the caller's object has to stay alive while frames
    // run.
    hooks_ = &hooks;
    scene_ = nullptr;
    settled_ = false;
    swaps_ = 0;
    play_frames_ = 0;
    items_used_ = 0;
    Scene_Main* map = Running_Layer<Scene_Main>();
    if (!map) return fail("not on the world map");
    g_Info.Set_Heart(5);
    if (extras_ & ITEMS) {
        // max keeps a larger stock as it is and lifts an empty one to 1; the jewels and boosters
        // below are topped up the same way.
        g_Info.Set_Item_Hammer_Count(std::max(1, g_Info.Get_Item_Hammer_Count()));
        g_Info.Set_Item_Hammer_Cross_Count(std::max(1, g_Info.Get_Item_Hammer_Cross_Count()));
        g_Info.Set_Item_Hammer_Color_Count(std::max(1, g_Info.Get_Item_Hammer_Color_Count()));
        g_Info.Set_Item_Tong_Count(std::max(1, g_Info.Get_Item_Tong_Count()));
    }
    if (extras_ & CONTINUE) g_Info.Set_Jewel(std::max(100, g_Info.Get_Jewel()));
    if (after_ == After::Friends) host_->Answer("IsFaceBook", 1);
    // An event stage skips the entry popup: the globals say which stage to play, and the seed is
    // set right before the scene change.
    if (cafe_ > 0) {
        // The event's entry popup hands over the same way.
        g_Info.Set_Cafe(cafe_);
        g_Info.Set_Event_Stage(index);
        g_Info.Set_Event_Play(true);
        eng::srand48(seed);
        Event_Util::Go_Stage();
    }
    if (cafe_ <= 0) {
        // Raises the stored progress to this stage when it is behind, and never lowers it.
        g_Info.Set_Stage(std::max(g_Info.Get_Stage(), index));
        if (boosters_ & 1) g_Info.Set_Item_Color_Count(std::max(1, g_Info.Get_Item_Color_Count()));
        if (boosters_ & 2) g_Info.Set_Item_Move_Count(std::max(1, g_Info.Get_Item_Move_Count()));
        if (boosters_ & 4) g_Info.Set_Item_Special_Count(std::max(1, g_Info.Get_Item_Special_Count()));
        Popup_Play* entry = map->Get_Popup_Play();
        entry->Set_Visible(true, index);
        Frames(60);
        for (int i = 0; i < Popup_Play::BOOSTER_COUNT; ++i) {
            if (!(boosters_ & (1u << i))) continue;
            if (!Press(entry->Get_Booster(i))) return fail("no booster in the entry popup");
        }
        // Checks both ways: a booster asked for but not armed fails, and so does one armed
        // unasked. With boosters_ 5 the bits give 1, 0, 1, so colour and special have to be armed
        // and moves not.
        const bool armed[3] = {g_Info.Get_Item_Color_CHK(), g_Info.Get_Item_Move_CHK(), g_Info.Get_Item_Special_CHK()};
        for (int i = 0; i < 3; ++i) {
            if (armed[i] != ((boosters_ >> i) & 1)) return fail("the entry popup did not arm the boosters asked for");
        }
        // Seeded after the popup's frames and the booster presses, so random numbers drawn during
        // those can't shift the sequence that follows.
        eng::srand48(seed);  // the board's colours
        if (!Press(map->Get_Popup_Play()->Get_Start())) return fail("no Start in the entry popup");
    }
    // The condition stores the scene as it looks for it. Until it is found scene_ is null and the
    // frames count as Loading.
    if (!Until([&] { return (scene_ = Running_Layer<Scene_Stage>()) != nullptr; }, 10)) return fail("no stage scene");
    Scene_Stage* s = scene_;

    // The start banner goes by itself; tutorial pages close with their button.
    if (!Until([&] { return s->Get_UI_Ready()->Get_Visible(); }, 30)) return fail("no start banner");
    if (!Until([&] { return Board_Waits(s) || s->Get_SS_Tutorial()->Is_Tutorial(); }, 30)) return fail("no play");
    // Eight pages at most, so a tutorial that doesn't close can't hold the run here for ever.
    for (int page = 0; page < 8 && s->Get_SS_Tutorial()->Is_Tutorial(); ++page) {
        Frames(30);
        Press(s->Get_SS_Tutorial()->Get_Button());
        Frames(30);
    }

    // A generator of its own, so choosing among equal swaps takes no numbers from the engine's
    // sequence.
    eng::Rand48 pick;
    pick.seed(seed);
    // Swaps tried since the move count last changed. A swap the board turns back costs no move and
    // would be rated the same next time, so without this set it could be dragged again and again.
    std::set<Board_Swap> bounced;
    int moves = -1;
    bool paused = false, continued = false;
    auto result_shown = [s] { return s->Get_Popup_Result_Success()->Get_Visible() || s->Get_Popup_Result_Fail()->Get_Visible(); };
    // 900 s at 16 ms a frame is 56250 frames. Only frames of the Play phase count towards it.
    const uint64_t limit = static_cast<uint64_t>(kStage_Seconds * 1000 / kFrame_Ms);
    while (!result_shown()) {
        if (play_frames_ > limit) return fail("the stage did not end");
        // Comes before the check below, since leaving the scene is the normal end of an event
        // stage but a failure for a map stage.
        if (cafe_ > 0 && (eng::rt().inTransition() || Running_Layer<Scene_Stage>() != s)) {
            hooks_ = nullptr;
            return true;  // an event stage's end goes back to the event map
        }
        if (Running_Layer<Scene_Stage>() != s) return fail("the stage scene left before its result");
        Popup_Fail* offer = s->Get_Popup_Fail();
        if (offer->Get_Visible() && !offer->Get_Closing()) {
            Frames(60);  // it slides in
            // A run meant to win takes every offer. A losing run takes one at most, and only with
            // CONTINUE; declining is what leads it to the failed popup.
            const bool take = win || ((extras_ & CONTINUE) && !continued);
            continued = continued || take;
            if (!Press(take ? offer->Get_Continue() : offer->Get_Close())) return fail("no button in the continue offer");
            Frames(10);
            continue;
        }
        if (!Board_Waits(s)) {
            Frame();
            continue;
        }
        // Waits for a first swap and for the board to rest again. The flag is set before the
        // press, so the popup is opened once in a stage.
        if ((extras_ & PAUSE) && !paused && swaps_ > 0) {
            paused = true;
            if (!Press(s->Get_Pause_Button()) || !s->Get_Pause()->Get_Visible()) return fail("no pause popup");
            Frames(40);
            eng::rt().input().keyReleased(eng::Key::Back);
            Frames(30);
            if (s->Get_Pause()->Get_Visible()) return fail("the pause popup did not close");
            continue;
        }
        // Each use goes back to the top of the loop, so the items are used one after another
        // between the first swap and the second.
        if ((extras_ & ITEMS) && swaps_ > 0 && Use_Item(s)) continue;
        if (s->Get_Moves() != moves) {
            bounced.clear();
            moves = s->Get_Moves();
        }
        const Stage& board = *s->Get_Stage();
        // The best or worst swap for the goals; among equals the seeded player picks.
        std::vector<Board_Swap> best;
        double worth = 0;
        for (const Board_Swap& w : Board_List_Swaps(board)) {
            if (bounced.count(w)) continue;
            const double v = Board_Swap_Worth(board, w);
            // A strictly better swap empties the list and an equal one joins it. Worths 3, 5, 5, 2
            // leave the two 5s for a win, and the single 2 for a loss.
            if (best.empty() || (win ? v > worth : v < worth)) {
                best.clear();
                worth = v;
            }
            if (v == worth) best.push_back(w);
        }
        // With every rated swap tried, any untried pair of neighbours will do; when those run out
        // too, a frame passes and the board is looked at again.
        if (best.empty()) {
            for (const Board_Swap& w : Board_List_Pairs(board)) {
                if (!bounced.count(w)) best.push_back(w);
            }
        }
        if (best.empty()) {
            Frame();
            continue;
        }
        const Board_Swap w = best[static_cast<size_t>(pick.next() % static_cast<long>(best.size()))];
        bounced.insert(w);
        const int area = board.Get_Area_Index();
        Drag(Board_Cell_Point(board, area, w.col, w.row), Board_Cell_Point(board, area, w.col + w.dcol, w.row + w.drow));
        // Counts drags, including those that cost no move.
        ++swaps_;
    }
    // 3 s come to 187 frames, the half frame cut off. They still report Play; settled_ then
    // switches to After, and the one Frame below makes sure that phase is seen even when nothing
    // more is opened.
    Frames(static_cast<int>(kResult_Settle * 1000 / kFrame_Ms));
    settled_ = true;
    Frame();
    if (!Open_After(s, error)) return false;
    hooks_ = nullptr;
    return true;
}

// True means the loop should look at the board afresh, even if the item couldn't be selected. The
// index advances before the press, so an item that fails is passed over and not retried.
bool Stage_Run::Use_Item(Scene_Stage* s) {
    if (items_used_ >= UI_Item::ITEM_COUNT) return false;
    const int item = items_used_++;
    UI_Item* bar = s->Get_UI_Item();
    if (!Press(bar->Get_Button(item)) || bar->Get_State() != ITEM_STATE_SELECT) return true;
    const Stage& board = *s->Get_Stage();
    const int area = board.Get_Area_Index();
    // The first cells that take it: a pair of neighbours for the pincers.
    for (const Board_Swap& w : Board_List_Pairs(board)) {
        if (bar->Get_State() != ITEM_STATE_SELECT) break;
        Tap(Board_Cell_Point(board, area, w.col, w.row));
        // Only the pincers need a second cell; if the first tap already ended the selection, the
        // neighbour is left alone.
        if (item == ITEM_TONG && bar->Get_State() == ITEM_STATE_SELECT) {
            Tap(Board_Cell_Point(board, area, w.col + w.dcol, w.row + w.drow));
        }
    }
    // No cell took the item, so the back key is sent to drop the selection before waiting for the
    // board.
    if (bar->Get_State() == ITEM_STATE_SELECT) eng::rt().input().keyReleased(eng::Key::Back);
    Until([&] { return bar->Get_State() == ITEM_STATE_NONE && Board_Waits(s); }, 20);
    return true;
}

bool Stage_Run::Open_After(Scene_Stage* s, std::string* error) {
    auto fail = [error](const char* why) { return Failed(error, why); };
    // Waits up to 5 s for the condition, then gives the popup 60 more frames to finish moving
    // before the next press.
    auto settle = [&](const std::function<bool()>& shown, const char* why) {
        if (!Until(shown, 5)) return fail(why);
        Frames(60);
        return true;
    };
    Popup_Heart* shop = s->Get_Popup_Heart();
    Popup_Facebook* login = s->Get_Popup_Facebook();
    const bool won = s->Get_Popup_Result_Success()->Get_Visible();
    switch (after_) {
        case After::Nothing: return true;
        case After::Login: {
            Popup_Rank* strip =
                won ? s->Get_Popup_Result_Success()->Get_Popup_Rank() : s->Get_Popup_Result_Fail()->Get_Popup_Rank();
            if (!Press(strip->Get_Connect())) return fail("no connect button on the ranking strip");
            if (!settle([login] { return login->Get_Visible(); }, "no login prompt")) return false;
            if (!Press(login->Get_Close())) return fail("no close on the login prompt");
            return settle([login] { return !login->Get_Visible(); }, "the login prompt did not close");
        }
        case After::Heart_Shop:
        case After::Friends: {
            if (won) return fail("the heart shop opens from the failed popup");
            // Play gave 5 hearts at the start; with none left, retry brings up the heart shop and
            // not a new game.
            g_Info.Set_Heart(0);
            if (!Press(s->Get_Popup_Result_Fail()->Get_Retry())) return fail("no retry");
            if (!settle([shop] { return shop->Get_Visible(); }, "no heart shop")) return false;
            if (after_ == After::Friends) {
                Popup_Friend* friends = s->Get_Popup_Friend();
                if (!Press(shop->Get_Ask())) return fail("no ask button in the heart shop");
                if (!settle([friends] { return friends->Get_Visible(); }, "no friends list")) return false;
                if (!Press(friends->Get_Close())) return fail("no close on the friends list");
                return settle([friends] { return !friends->Get_Visible(); }, "the friends list did not close");
            }
            if (!Press(shop->Get_Close())) return fail("no close in the heart shop");
            return settle([s] { return s->Get_Popup_Result_Fail()->Get_Visible(); }, "the failed popup did not come back");
        }
    }
    return true;
}

// Looks at what runs now, not at scene_, so it is null once the play scene has gone.
Scene_Stage* Stage_Run::Scene() const { return Running_Layer<Scene_Stage>(); }

Stage_Run::Phase Stage_Run::Current() const {
    if (settled_) return Phase::After;
    if (!scene_ || scene_->Get_Loading_Step() != Scene_Stage::LOADING_DONE) return Phase::Loading;
    return Phase::Play;
}

// The phase is read once, before the engine runs, so both hooks of a frame get the same one even
// if loading ends within it. Clock and frame step advance by the same 16 ms, which keeps code that
// reads the clock in line with code that adds up steps.
void Stage_Run::Frame() {
    const Phase phase = Current();
    if (hooks_ && hooks_->frame_start) hooks_->frame_start(phase);
    clock_->advanceMillis(kFrame_Ms);
    eng::rt().frame(kFrame_Ms / 1000.0f);
    if (phase == Phase::Play) ++play_frames_;
    if (hooks_ && hooks_->frame_end) hooks_->frame_end(phase);
}

void Stage_Run::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

// Tests before each frame, so a condition that already holds costs no time, and once more after
// the last. 5 s are 312 frames.
bool Stage_Run::Until(const std::function<bool()>& done, double seconds) {
    const int frames = static_cast<int>(seconds * 1000 / kFrame_Ms);
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        Frame();
    }
    return done();
}

// Began and ended fall in separate frames, so the game sees the finger down for one whole frame.
void Stage_Run::Tap(eng::Vec2 p) {
    eng::rt().input().touchBegan(p);
    Frame();
    eng::rt().input().touchEnded(p);
    Frame();
}

// The finger moves in quarters, at 0.25, 0.5, 0.75 and 1 of the way with a frame before each, so
// the game sees a path and not a jump. The drag takes six frames in all.
void Stage_Run::Drag(eng::Vec2 from, eng::Vec2 to) {
    constexpr int kSteps = 4;
    eng::rt().input().touchBegan(from);
    for (int i = 1; i <= kSteps; ++i) {
        Frame();
        const float f = static_cast<float>(i) / kSteps;
        eng::rt().input().touchMoved(from + (to - from) * f);
    }
    eng::rt().input().touchEnded(to);
    Frames(2);
}

// True says only that the item is in a tree and its place was tapped, not that it reacted; callers
// check the effect themselves. The position is relative to the parent, so the parent converts it.
bool Stage_Run::Press(const eng::Node* item) {
    if (!item || !item->parent()) return false;
    Tap(item->parent()->toWorldSpace(item->position()));
    Frames(10);
    return true;
}

}  // namespace test
