// A deterministic harness for the board: a seed, a fixed frame step of 1/60 s, scripted touches
// at cells' screen points, a trace of state changes with frame numbers, a per-frame hash of the
// board and a watchdog that stops a run whose move or stage takes too long in simulated time.
// No test framework inside, so the benchmark uses it too.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Stage.h"
#include "Stage_Map.h"
#include "engine/types.h"
#include "support/Board_Host.h"

namespace test {

struct Board_Touch {
    uint64_t frame;  // frames stepped before the touch
    char kind;       // 'd' down, 'm' move, 'u' up
    float x, y;      // screen point
};

struct Board_Trace {
    uint64_t frame;
    int state;
};

class Board_Sim {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    Board_Sim();
    ~Board_Sim();
    Board_Sim(const Board_Sim&) = delete;
    Board_Sim& operator=(const Board_Sim&) = delete;

    // The three files of `map` as map number `number` in `folder` (a path ending with '/').
    static bool Write_Map(const Stage_Map& map, const std::string& folder, int number);
    // Makes `folder` the package and selects map number `number` (stage number - 1).
    static void Use_Folder(const std::string& folder, int number);
    // Board globals, boosters and the selected stage's move counter back to a clean start.
    static void Reset_Play_State();

    // Seeds the program's generator, loads the selected stage and builds the board on the host.
    bool Build(long seed);
    Stage& stage() { return *stage_; }
    const Stage& stage() const { return *stage_; }
    Board_Host& host() { return *host_; }
    const Board_Host& host() const { return *host_; }

    // The frame step, kDt unless set (the game's own frame time has no upper bound).
    void Set_Step(float dt) { step_ = dt; }
    float Step() const { return step_; }
    void Frame();
    void Frames(int n);
    bool Run_Until(const std::function<bool()>& done, double seconds);
    // What the scene does before play: the tour of several areas, then the banner's end.
    bool Start_Play(double seconds = 30);

    eng::Vec2 Cell_Point(int area, int col, int row) const;
    eng::Vec2 Cell_Point(int col, int row) const { return Cell_Point(stage_->Get_Area_Index(), col, row); }
    void Touch_Down(eng::Vec2 p);
    void Touch_Move(eng::Vec2 p);
    void Touch_Up(eng::Vec2 p);
    // Down on the cell, a frame, into its neighbour, a frame, up.
    void Swap(int col, int row, int dcol, int drow);
    // The board side of an in-play item on a cell of the area being played, as the item bar
    // applies it when its strike ends: 0 hammer, 1 cross hammer, 2 colour hammer. The cascade
    // it starts costs no move.
    void Use_Item(int item, int col, int row);
    // Applies recorded touches at their frames while stepping up to `frames` frames.
    void Replay(const std::vector<Board_Touch>& touches, uint64_t frames);

    bool Ready() const;  // waiting for a swap on a settled board
    bool Ended() const;  // won, failed with no continue left, or stopped
    // Steps until the board waits for a swap, has met its goals (the turn that met them has
    // closed, so it settled) or is over: Reached. Frozen as soon as nothing on the board has
    // changed for `still` seconds short of that; Busy when `seconds` run out first.
    enum class Rest { Reached, Frozen, Busy };
    Rest Run_To_Rest(double seconds, double still = 10);
    uint64_t Frame_Count() const { return frame_; }
    // The moves left when the board first reached "goals met", -1 before.
    int Moves_At_Goal() const { return moves_at_goal_; }
    double Seconds() const { return seconds_; }

    uint64_t Hash() const;
    // What a player sees of the area being played at rest: each cell's piece, special and
    // cover (no positions, timers or generator state).
    uint64_t Picture() const;
    void Set_Hashing(bool on) { hashing_ = on; }
    const std::vector<uint64_t>& Hashes() const { return hashes_; }
    const std::vector<Board_Trace>& Trace() const { return trace_; }
    std::string Trace_Text() const;  // "frame:state" pairs
    std::vector<int> States() const;
    const std::vector<Board_Touch>& Touches() const { return touches_; }

    void Set_Move_Limit(double seconds) { move_limit_ = seconds; }
    // The end bonus has a limit of its own: its specials can make new ones for a long while,
    // most of all on stages of few colours.
    void Set_Bonus_Limit(double seconds) { bonus_limit_ = seconds; }
    // The longest stretch so far without the board waiting for a swap, and the state it
    // ended in (or still runs in).
    double Longest_Busy() const { return longest_busy_; }
    void Set_Stage_Limit(double seconds) { stage_limit_ = seconds; }
    bool Watchdog_Fired() const { return fired_; }
    const std::string& Watchdog_Report() const { return report_; }

    // Told after every frame: the board's state before it, the seconds its step took (the
    // effect step and the board's) and the seconds the whole engine frame took, actions
    // included (benchmarks use it; unset, nothing is timed).
    using Frame_Observer = std::function<void(uint8_t state_before, double step_seconds, double frame_seconds)>;
    void Set_Frame_Observer(Frame_Observer fn) { observer_ = std::move(fn); }
    // Told before every engine frame (benchmarks count what the frame does from there).
    void Set_Frame_Start(std::function<void()> fn) { frame_start_ = std::move(fn); }

private:
    void Board_Step(float dt);
    void Watch();

    eng::Scene* scene_ = nullptr;
    Board_Host* host_ = nullptr;
    std::unique_ptr<Stage> stage_;
    uint64_t frame_ = 0;
    float step_ = kDt;
    double seconds_ = 0;
    int last_state_ = -1;
    int moves_at_goal_ = -1;
    bool hashing_ = false;
    std::vector<uint64_t> hashes_;
    std::vector<Board_Trace> trace_;
    std::vector<Board_Touch> touches_;
    double move_limit_ = 60, stage_limit_ = 3600, bonus_limit_ = 600;
    double busy_since_ = 0, longest_busy_ = 0;
    bool fired_ = false;
    std::string report_;
    Frame_Observer observer_;
    std::function<void()> frame_start_;
    uint8_t step_state_ = 0;
    double step_seconds_ = 0;
};

}  // namespace test
