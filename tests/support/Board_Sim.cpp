/*
 * Steps a board stage frame by frame inside the engine, feeds it touches and records what happens,
 * so that runs can be replayed and compared. Build has to succeed first, since most other calls
 * use stage_ unchecked; Start_Play then brings the stage to its play state. Frame enters the
 * engine's frame, which calls the scheduled Board_Step to advance the host and the stage, and
 * afterwards updates the clock, trace, optional hashes and watchdog. Run_Until, Run_To_Rest and
 * Replay are loops around Frame, sharing the frame_ counter that stamps touches and trace entries.
 */
#include "support/Board_Sim.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "Board_Dump.h"
#include "Board_Moves.h"
#include "Board_Globals.h"
#include "CResource.h"
#include "Global_Func.h"
#include "Info.h"
#include "Stage_Map_Writer.h"
#include "engine/audio.h"
#include "engine/files.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "support/Board_Frames.h"

namespace test {

namespace {

// Xor before multiply makes the result depend on the order of the values, so changing the order of
// the calls in Hash or Picture changes the results.
void Mix(uint64_t& h, uint64_t v) {
    h ^= v;
    h *= 1099511628211ULL;
}

// Takes the float's exact bits, so the smallest drift in a position shows up in the hash; 0.0 and
// -0.0 count as different.
uint64_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

}  // namespace

Board_Sim::Board_Sim() {
    Board_Register_Frames();
    host_ = eng::create<Board_Host>();
    // The extra reference keeps host_ valid whatever the scene does with its child; the destructor
    // gives it back.
    host_->retain();
    if (eng::Scene* running = eng::rt().runningScene()) {
        running->addChild(host_);
    } else {
        scene_ = eng::create<eng::Scene>();
        scene_->addChild(host_);
        eng::rt().runWithScene(scene_);
    }
    host_->schedule("board", [this](float dt) { Board_Step(dt); });
}

Board_Sim::~Board_Sim() {
    // The stage was initialised with the host, so it goes while the host is still alive. The
    // host's schedule is dropped next, because its callback captures this.
    stage_.reset();
    if (host_) {
        host_->unscheduleAll();
        host_->removeFromParent(true);
        host_->release();
    }
}

bool Board_Sim::Write_Map(const Stage_Map& map, const std::string& folder, int number) {
    std::string error;
    return Write_Stage_Map(map, folder, number, false, &error);
}

void Board_Sim::Use_Folder(const std::string& folder, int number) {
    eng::rt().files().setAssetRoot(folder);
    g_Info.Set_Stage_Select(number - 1);
}

void Board_Sim::Reset_Play_State() {
    Reset_Board_Globals();
    g_Info.Set_Event_Play(false);
    g_Info.Set_Item_Color_CHK(false);
    g_Info.Set_Item_Move_CHK(false);
    g_Info.Set_Item_Special_CHK(false);
    const int32_t s = g_Info.Get_Stage_Select();
    if (s >= 0 && s < Info::STAGE_COUNT) g_Info.Set_Map_Move_Count(static_cast<uint16_t>(s), 0);
}

bool Board_Sim::Build(long seed) {
    // Seeding comes before Load and Init_Stage, so anything they draw from the generator follows
    // from the seed.
    eng::srand48(seed);
    stage_ = std::make_unique<Stage>();
    if (!stage_->Load()) return false;
    host_->Bind(stage_.get());
    if (!stage_->Init_Stage(host_)) return false;
    host_->Bind(stage_.get());
    last_state_ = stage_->Get_State();
    trace_.push_back({frame_, last_state_});
    return true;
}

void Board_Sim::Board_Step(float dt) {
    if (!stage_) return;
    // Taken before the step, so the observer can charge the frame's time to the state that caused
    // the work, even if the step changes it.
    step_state_ = stage_->Get_State();
    if (observer_) {
        const auto t0 = std::chrono::steady_clock::now();
        host_->Step(dt);
        stage_->Process(dt);
        step_seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    } else {
        host_->Step(dt);
        stage_->Process(dt);
    }
}

void Board_Sim::Frame() {
    if (frame_start_) frame_start_();
    if (observer_) {
        const auto t0 = std::chrono::steady_clock::now();
        eng::rt().frame(step_);
        const double whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        observer_(step_state_, step_seconds_, whole);
    } else {
        eng::rt().frame(step_);
    }
    // The counter moves on before the trace is written: a state change made by the very first
    // frame is recorded as frame 1, while Build's own entry has frame 0.
    ++frame_;
    seconds_ += step_;
    if (!stage_) return;
    const int s = stage_->Get_State();
    if (s != last_state_) {
        trace_.push_back({frame_, s});
        last_state_ = s;
        // The test for a negative value keeps the first count, so moves spent after the goals were
        // met do not alter it.
        if (s == STAGE_STATE_SUCCESS && moves_at_goal_ < 0) moves_at_goal_ = host_->Get_Moves();
    }
    if (hashing_) hashes_.push_back(Hash());
    // Headless sound keeps a log of every call; a long run has no use for it.
    if (frame_ % 600 == 0) eng::rt().audio().clearEvents();
    Watch();
}

void Board_Sim::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

bool Board_Sim::Run_Until(const std::function<bool()>& done, double seconds) {
    // The half rounds to the nearest frame. The float step is slightly more than 1/60, so 30 s
    // gives just under 1800, which would be cut to 1799 without it.
    const uint64_t frames = static_cast<uint64_t>(seconds / step_ + 0.5);
    for (uint64_t i = 0; i < frames; ++i) {
        if (done()) return true;
        Frame();
    }
    // Checked once more because the last frame may have fulfilled the condition; with zero seconds
    // this is the only check.
    return done();
}

bool Board_Sim::Start_Play(double seconds) {
    if (stage_->Get_State() == STAGE_STATE_NONE) stage_->Prev_Area();
    if (!Run_Until([this] { return stage_->Get_State() == STAGE_STATE_READY; }, seconds)) return false;
    stage_->Set_State(STAGE_STATE_PLAY);
    return true;
}

eng::Vec2 Board_Sim::Cell_Point(int area, int col, int row) const { return Board_Cell_Point(*stage_, area, col, row); }

void Board_Sim::Touch_Down(eng::Vec2 p) {
    // Stamped with the frames already stepped, so Replay delivers the touch before the same engine
    // frame as in the recorded run.
    touches_.push_back({frame_, 'd', p.x, p.y});
    stage_->Touch_Down(p);
}

void Board_Sim::Touch_Move(eng::Vec2 p) {
    touches_.push_back({frame_, 'm', p.x, p.y});
    stage_->Touch_Move(p);
}

void Board_Sim::Touch_Up(eng::Vec2 p) {
    touches_.push_back({frame_, 'u', p.x, p.y});
    stage_->Touch_Up(p);
}

// Started at frame 10, this records the down at 10, the move at 11 and the up at 12. It returns
// without stepping after the up, so the caller has to run the frames that play the swap out.
void Board_Sim::Swap(int col, int row, int dcol, int drow) {
    Touch_Down(Cell_Point(col, row));
    Frame();
    const eng::Vec2 to = Cell_Point(col + dcol, row + drow);
    Touch_Move(to);
    Frame();
    Touch_Up(to);
}

// Does nothing on a cell without a block. The use is not added to touches_, so replaying the
// touches alone does not repeat it.
void Board_Sim::Use_Item(int item, int col, int row) {
    const Area* a = stage_->Get_Area();
    const Slot* s = a ? a->Get_Slot(static_cast<uint8_t>(col), static_cast<uint8_t>(row), false) : nullptr;
    CBlock* b = s ? s->Get_Block() : nullptr;
    if (!b) return;
    if (item == 0 || item == 1) {
        const uint8_t k = b->Get_Kind();
        if (k == BLOCK_KIND_STATIC || k == BLOCK_KIND_COOKIE || k == BLOCK_KIND_ROCK || k == 145 || k == 146 ||
            Is_Glass_Cover(b->Get_Overlap_Kind())) {
            b->CHK_Slot_Match(b);
        } else {
            b->Set_Match(BLOCK_MATCH_STATE_DEL);
        }
        if (item == 1) host_->Set_Effect_Small_Cross(b->Get_Pos_X(), b->Get_Pos_Y(), b, true);
    } else if (item == 2) {
        b->Set_Target_Bomb(b->Get_Bomb());
        host_->Set_Effect_Core(b);
    }
    stage_->Set_Delay_Match_Run(0.05f);
    stage_->Set_State(STAGE_STATE_MATCH);
    stage_->Camera_Shake(-0.1f);
    host_->Set_Item_Used(1);
}

// Expects touches in ascending frame order, and `frames` is an absolute count: from frame 40 with
// 100 it steps 60. Delivered touches are recorded again, so never pass this object's own
// Touches(), which would grow while being read.
void Board_Sim::Replay(const std::vector<Board_Touch>& touches, uint64_t frames) {
    size_t next = 0;
    while (frame_ < frames && !fired_) {
        while (next < touches.size() && touches[next].frame <= frame_) {
            const Board_Touch& t = touches[next++];
            const eng::Vec2 p(t.x, t.y);
            if (t.kind == 'd') Touch_Down(p);
            if (t.kind == 'm') Touch_Move(p);
            if (t.kind == 'u') Touch_Up(p);
        }
        Frame();
    }
}

bool Board_Sim::Ready() const { return stage_ && stage_->Get_State() == STAGE_STATE_PLAY && stage_->Get_Find_Match_CHK() == 1; }

bool Board_Sim::Ended() const {
    if (!stage_) return true;
    const int s = stage_->Get_State();
    if (s == STAGE_STATE_RESULT || s == STAGE_STATE_STOP) return true;
    if (s != STAGE_STATE_FAIL) return false;
    const std::vector<int>& ui = host_->UI();
    // A failed stage is over only when the last UI entry is 3 and no continue is running; until
    // then FAIL still counts as in progress.
    return !ui.empty() && ui.back() == 3 && !host_->Continuing();
}

Board_Sim::Rest Board_Sim::Run_To_Rest(double seconds, double still) {
    const auto at_rest = [this] {
        const int s = stage_->Get_State();
        return Ready() || Ended() || s == STAGE_STATE_SUCCESS || s == STAGE_STATE_BONUS_BOMB || s == STAGE_STATE_BONUS_MOVE ||
               s == STAGE_STATE_BONUS_END;
    };
    const uint64_t frames = static_cast<uint64_t>(seconds / step_ + 0.5);
    // At the default step, 10 s of stillness is 600 frames. With a run of 5 s, or 300 frames, the
    // count could never be reached, so hashing is skipped and Frozen cannot be returned.
    const uint64_t still_frames = static_cast<uint64_t>(still / step_ + 0.5);
    // A run too short to stay still that long needs no hashing (the fuzz target's first look).
    const bool watch = still_frames <= frames;
    uint64_t last = watch ? Hash() : 0, same = 0;
    for (uint64_t i = 0; i < frames; ++i) {
        if (at_rest()) return Rest::Reached;
        Frame();
        if (!watch) continue;
        const uint64_t h = Hash();
        // Counts unbroken repeats only. Hash includes the generator's state, so a random draw
        // restarts the count even when no piece moves.
        same = h == last ? same + 1 : 0;
        last = h;
        if (same >= still_frames) return Rest::Frozen;
    }
    return at_rest() ? Rest::Reached : Rest::Busy;
}

void Board_Sim::Watch() {
    if (fired_) return;
    const double now = Seconds();
    const int s = stage_->Get_State();
    const bool waiting = Ready() || Ended() || s == STAGE_STATE_NONE || s == STAGE_STATE_READY || s == STAGE_STATE_TUTORIAL;
    // Every waiting frame restarts the clock, so the move limit measures one unbroken busy stretch
    // and not the sum of them.
    if (waiting) busy_since_ = now;
    if (now - busy_since_ > longest_busy_) longest_busy_ = now - busy_since_;
    const bool bonus = s == STAGE_STATE_BONUS_BOMB || s == STAGE_STATE_BONUS_MOVE || s == STAGE_STATE_BONUS_END;
    // The clock is not restarted when the bonus begins. With the default limits, 50 s of cascade
    // leading straight into the bonus leaves it 550 of its 600 s.
    const double limit = bonus ? std::max(move_limit_, bonus_limit_) : move_limit_;
    char why[160] = {0};
    if (now - busy_since_ > limit) {
        std::snprintf(why, sizeof why, "the board has not waited for a swap for %.1f s (state %d, frame %llu)", now - busy_since_,
                      s, static_cast<unsigned long long>(frame_));
    } else if (now > stage_limit_) {
        std::snprintf(why, sizeof why, "the stage ran past %.1f s of play (state %d)", stage_limit_, s);
    }
    if (!why[0]) return;
    // Set once, so the report keeps the first cause. Frame goes on stepping if called; Replay
    // stops by itself, while other loops need to ask Watchdog_Fired.
    fired_ = true;
    char waits[160];
    std::snprintf(waits, sizeof waits, "waits: explosion=%d arrow=%d flight=%d bomb=%d bonus=%d big_cross=%d\n",
                  host_->Get_Explosion(), host_->IsArrow(), host_->Get_Match_Ready_Wait(), host_->Is_Effect_Bomb(),
                  host_->CHK_Effect_Bonus(), g_bBIG_CROSS ? 1 : 0);
    report_ = std::string("watchdog: ") + why + "\ntrace: " + Trace_Text() + "\n" + waits + Board_Dump(*stage_);
}

uint64_t Board_Sim::Hash() const {
    uint64_t h = 1469598103934665603ULL;
    if (!stage_) return h;
    const Stage& st = *stage_;
    Mix(h, st.Get_State());
    Mix(h, static_cast<uint64_t>(st.Get_Area_Index()));
    Mix(h, Bits(st.Get_Camera_X()));
    Mix(h, Bits(st.Get_Camera_Y()));
    for (int i = 0; i < st.Get_Block_Total(); ++i) {
        const CBlock* b = st.Get_Block(i);
        Mix(h, b->Get_State());
        // A free block adds its state alone, so values left over from its last use cannot make
        // equal boards differ.
        if (b->Get_State() == BLOCK_STATE_FREE) continue;
        const Slot* s = b->Get_Slot();
        // One number per cell across areas: area 1, column 2, row 3 gives 81 + 18 + 3 = 102. A
        // block without a slot or area gets -1, which no cell can have.
        const int where = s && s->Get_Area() ? s->Get_Area()->Get_Area_Index() * 81 + s->Get_Col() * 9 + s->Get_Row() : -1;
        Mix(h, static_cast<uint64_t>(where));
        Mix(h, b->Get_Kind());
        Mix(h, b->Get_Bomb());
        Mix(h, b->Get_Match());
        Mix(h, b->Get_Overlap_Kind());
        Mix(h, static_cast<uint64_t>(b->Get_Life()));
        Mix(h, Bits(b->Get_Pos_X()));
        Mix(h, Bits(b->Get_Pos_Y()));
    }
    Mix(h, static_cast<uint64_t>(host_->Get_Moves()));
    Mix(h, static_cast<uint64_t>(host_->Get_Score()));
    // Boards that look the same but would draw different random numbers next must not compare
    // equal.
    Mix(h, eng::random().state());
    return h;
}

uint64_t Board_Sim::Picture() const {
    uint64_t h = 1469598103934665603ULL;
    const Area* a = stage_ ? stage_->Get_Area() : nullptr;
    for (int i = 0; a && i < 81; ++i) {
        // Walks column by column: i = 21 is column 2, row 3. A cell without a block mixes in
        // zeros, so gaps count as part of the picture.
        const Slot* s = a->Get_Slot(static_cast<uint8_t>(i / 9), static_cast<uint8_t>(i % 9), false);
        const CBlock* b = s ? s->Get_Block() : nullptr;
        Mix(h, static_cast<uint64_t>(i));
        Mix(h, b ? b->Get_Kind() : 0);
        Mix(h, b ? b->Get_Bomb() : 0);
        Mix(h, b ? b->Get_Overlap_Kind() : 0);
    }
    return h;
}

std::string Board_Sim::Trace_Text() const {
    std::string out;
    for (const Board_Trace& t : trace_) {
        if (!out.empty()) out += ' ';
        out += std::to_string(t.frame) + ":" + std::to_string(t.state);
    }
    return out;
}

std::vector<int> Board_Sim::States() const {
    std::vector<int> v;
    for (const Board_Trace& t : trace_) v.push_back(t.state);
    return v;
}

}  // namespace test
