/*
 * Plays the scene's part towards the board: it takes the board's calls, keeps goals, score and
 * moves, and passes effects on to the effects module. Bind comes first, with the map loaded,
 * because it reads goals and moves from the map and connects the stage. Set_UI only notes that a
 * follow-up is due; Step carries it out later and then advances the effects. Most calls also leave
 * a text line that Count and Last search by prefix.
 */
#include "support/Board_Host.h"

#include <cstdarg>
#include <cstdio>

#include "Board_Globals.h"
#include "CBlock.h"
#include "CResource.h"
#include "Slot.h"
#include "Stage.h"
#include "engine/sprite.h"

namespace test {

Board_Host::Board_Host() = default;

Board_Host::~Board_Host() = default;

// With the log off nothing is formatted. Text beyond 159 characters is cut by vsnprintf, which
// still ends it properly.
void Board_Host::Note(const char* fmt, ...) {
    if (!record_) return;
    char buf[160];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    calls_.push_back(buf);
}

// The match is on the start of the text, so "Set_Moves" also counts Set_Moves_Pre lines; pass
// "Set_Moves(" to tell them apart. An empty prefix counts every line.
int Board_Host::Count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& c : calls_) {
        if (c.compare(0, prefix.size(), prefix) == 0) ++n;
    }
    return n;
}

// Searches from the newest line back; an empty string means that no line matched.
std::string Board_Host::Last(const std::string& prefix) const {
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
        if (it->compare(0, prefix.size(), prefix) == 0) return *it;
    }
    return {};
}

// May be called before the board has its layer and again after: goals, events, moves and score
// start over each time, while the effects are set up once, on the first call that finds the layer.
// The log and the list of end states are kept.
void Board_Host::Bind(Stage* stage) {
    stage_ = stage;
    for (int i = 0; i < 3; ++i) {
        goals_[i] = Goal_Record();
        goals_[i].Type = g_Resource.Get_Map_Target_Type(static_cast<uint8_t>(i));
    }
    goal_events_.clear();
    moves_ = g_Resource.Get_Map_Target_Moves();
    moves_pre_ = moves_;
    score_ = 0;
    if (stage && stage->Get_Layer_Temp() && !effects_.Is_Ready()) {
        if (!hud_) {
            hud_ = eng::create<eng::Node>();
            addChild(hud_, 11);
        }
        effects_.Init(stage, this, hud_);
        // Without decoration no pool is made here; Need makes them as effects ask for them.
        if (decoration_) effects_.Init_All();
        pools_ = 0;
    }
}

// Returns without marking anything while the effects are not ready, so a later request still makes
// the pool.
void Board_Host::Need(unsigned pools) {
    if (decoration_ || !effects_.Is_Ready()) return;
    // Only pools not yet made remain: with arrows made (1), a cross asking for 1 + 2 + 4 = 7
    // leaves 6, the explosion and big cross pools.
    const unsigned missing = pools & ~pools_;
    pools_ |= pools;
    if (missing & POOL_ARROW) effects_.Init_Arrow();
    if (missing & POOL_EXPLOSION) effects_.Init_Explosion();
    if (missing & POOL_BIG_CROSS) effects_.Init_Big_Cross();
    if (missing & POOL_LIGHTNING) effects_.Init_Lightning();
    if (missing & POOL_ANI) {
        effects_.Init_Kind_Explosion();
        effects_.Init_ANI();
    }
    if (missing & POOL_TRESURE) effects_.Init_Tresure();
    if (missing & POOL_BONUS) effects_.Init_Bonus();
    if (missing & POOL_BOX) effects_.Init_Box();
    if (missing & POOL_COURIER) {
        effects_.Init_Candy();
        effects_.Init_Ginger();
    }
}

// Works on flags left by Set_UI, so a change of stage state waits for the next host step instead
// of happening inside the board's own call.
void Board_Host::Step(float dt) {
    if (bonus_pending_) {
        // The wait climbs from -0.75 to 0: with steps of 0.25 it reads -0.5, -0.25, 0, and the
        // bonus starts on the third.
        bonus_wait_ += dt;
        if (bonus_wait_ >= 0) {
            bonus_pending_ = false;
            if (stage_) stage_->Set_State(STAGE_STATE_BONUS_BOMB);
        }
    }
    // Unlike the bonus flag, this one stays set until a stage is bound.
    if (continue_pending_ && stage_) {
        continue_pending_ = false;
        // Both move counts are written directly, so the five new moves leave no Set_Moves line in
        // the log.
        moves_ = 5;
        moves_pre_ = 5;
        stage_->Reset_Bomb_Time();
        stage_->Init_Continue();
        stage_->Set_Run(1);
        // Play resumes last, after the bomb times and the continue set-up have been dealt with.
        stage_->Set_State(STAGE_STATE_PLAY);
    }
    effects_.Step(dt);
}

void Board_Host::Set_Score(int32_t score, bool) {
    score_ = score;
    Note("Set_Score(%d)", score);
}

void Board_Host::Set_Moves(int32_t moves, bool) {
    moves_ = moves;
    Note("Set_Moves(%d)", moves);
}

void Board_Host::Set_Moves_Pre(int32_t moves) {
    moves_pre_ = moves;
    Note("Set_Moves_Pre(%d)", moves);
}

// The event is kept even with no stage bound, but the goal records need the stage to be counted.
void Board_Host::Set_Target_Count(int32_t amount, uint8_t kind) {
    Note("Set_Target_Count(%d, %d)", amount, kind);
    goal_events_.push_back({amount, kind});
    if (!stage_) return;
    Goal_Record* records[3] = {&goals_[0], &goals_[1], &goals_[2]};
    const Stage_Goals::Change c = Stage_Goals::Count(records, amount, kind, *stage_);
    // The value replaces the score rather than adding to it, and is not logged as Set_Score.
    if (c.Score) score_ = c.Score_Value;
}

// Counts events, not their amounts: two events of 3 give 2.
int Board_Host::Goal_Events_Of(uint8_t kind) const {
    int n = 0;
    for (const Goal_Event& e : goal_events_) n += e.kind == kind ? 1 : 0;
    return n;
}

// The amount goes to the first goal whatever kind is passed.
void Board_Host::Set_Target_Real_Count(int32_t amount, uint8_t) { Stage_Goals::Count_Real(goals_[0], amount); }

bool Board_Host::Target_Complete() {
    const Goal_Record* records[3] = {&goals_[0], &goals_[1], &goals_[2]};
    return Stage_Goals::Complete(records);
}

int32_t Board_Host::Get_TARGET_TEXT_Count(int32_t index) { return Goal_Count(index); }

eng::Vec2 Board_Host::Get_Target_Icon_Position(int index) {
    // The scene's layout: the goals that exist side by side, 60 apart, centred on x 252.
    int shown = 0, k = 0;
    for (int i = 0; i < 3; ++i) {
        if (goals_[i].Type == 0) continue;
        if (i < index) ++k;
        ++shown;
    }
    // Two goals stand at 222 and 282, three at 192, 252 and 312. Empty slots take no room: with
    // goals in slots 0 and 2, index 2 has one goal before it and lands on 282.
    const float x0 = shown <= 1 ? 252.0f : shown == 2 ? 222.0f : 192.0f;
    return eng::Vec2(x0 + 60.0f * static_cast<float>(k), 755.0f);
}

// The end state is listed even with the log off. State 3 uses up one continue; once none are left,
// the failure stands.
void Board_Host::Set_UI(uint8_t ui) {
    Note("Set_UI(%d)", ui);
    ui_.push_back(ui);
    if (ui == 1 && auto_bonus_) {
        bonus_pending_ = true;
        bonus_wait_ = -0.75f;
    } else if (ui == 3 && continues_ > 0) {
        --continues_;
        continue_pending_ = true;
    }
}

// ---------------------------------------------------------------- effects, logged then run

void Board_Host::Set_Effect_Arrow(float x, float y, CBlock* piece, float scale, uint8_t dir, int32_t team) {
    // Logged before it runs, so any call the effect makes back to the host appears after it. The
    // pool must exist before the effect starts.
    Note("Set_Effect_Arrow(%g, %g, %g, %d, %d)", x, y, scale, dir, team);
    Need(POOL_ARROW);
    effects_.Set_Effect_Arrow(x, y, piece, scale, dir, team);
}

void Board_Host::Set_Effect_Explosion(float x, float y, CBlock* piece, float scale) {
    Note("Set_Effect_Explosion(%g, %g, %g)", x, y, scale);
    Need(POOL_EXPLOSION);
    effects_.Set_Effect_Explosion(x, y, piece, scale);
}

void Board_Host::Set_Effect_Small_Cross(float x, float y, CBlock* piece, bool add) {
    Note("Set_Effect_Small_Cross(%g, %g, %d)", x, y, add ? 1 : 0);
    // A cross asks for the arrow and explosion pools along with its own.
    Need(POOL_ARROW | POOL_EXPLOSION | POOL_BIG_CROSS);
    effects_.Set_Effect_Small_Cross(x, y, piece, add);
}

void Board_Host::Set_Effect_Big_Cross(float x, float y, CBlock* piece) {
    Note("Set_Effect_Big_Cross(%g, %g)", x, y);
    Need(POOL_ARROW | POOL_EXPLOSION | POOL_BIG_CROSS);
    effects_.Set_Effect_Big_Cross(x, y, piece);
}

uint8_t Board_Host::Set_Effect_Core(CBlock* piece) {
    Note("Set_Effect_Core()");
    Need(POOL_LIGHTNING);
    return effects_.Set_Effect_Core(piece);
}

void Board_Host::Set_Effect_Lightning(float x, float y, CBlock* source, CBlock* target, uint8_t sugar) {
    Note("Set_Effect_Lightning(%g, %g, %d)", x, y, sugar);
    Need(POOL_LIGHTNING);
    effects_.Set_Effect_Lightning(x, y, source, target, sugar);
}

void Board_Host::Set_Effect_Tresure(uint8_t kind, float x, float y, uint8_t special) {
    Note("Set_Effect_Tresure(%d, %g, %g, %d)", kind, x, y, special);
    Need(POOL_TRESURE);
    effects_.Set_Effect_Tresure(kind, x, y, special);
}

void Board_Host::Set_Effect_Candy(float x, float y) {
    Note("Set_Effect_Candy(%g, %g)", x, y);
    Need(POOL_COURIER);
    effects_.Set_Effect_Candy(x, y);
}

void Board_Host::Set_Effect_Ginger(float x, float y) {
    Note("Set_Effect_Ginger(%g, %g)", x, y);
    Need(POOL_COURIER);
    effects_.Set_Effect_Ginger(x, y);
}

void Board_Host::Set_Effect_Box(uint8_t kind, Slot* cell, float x, float y, uint8_t sugar) {
    // A null cell is logged as -1,-1 and still passed on.
    Note("Set_Effect_Box(%d, %g, %g, %d) to %d,%d", kind, x, y, sugar, cell ? cell->Get_Col() : -1, cell ? cell->Get_Row() : -1);
    Need(POOL_BOX);
    effects_.Set_Effect_Box(kind, cell, x, y, sugar);
}

void Board_Host::Set_Effect_ANI(uint8_t type, float x, float y, float scale) {
    Note("Set_Effect_ANI(%d, %g, %g, %g)", type, x, y, scale);
    Need(POOL_ANI);
    effects_.Set_Effect_ANI(type, x, y, scale);
}

void Board_Host::Set_Effect_Bonus(int32_t index, float x, float y) {
    Note("Set_Effect_Bonus(%d, %g, %g)", index, x, y);
    Need(POOL_BONUS);
    effects_.Set_Effect_Bonus(index, x, y);
}

// Has no pool to ask for, yet must be passed on even without decoration: it still draws its random
// numbers, and skipping it would change the game that follows.
void Board_Host::Set_Effect_Part(uint8_t kind, float x, float y, uint8_t level) {
    Note("Set_Effect_Part(%d, %g, %g, %d)", kind, x, y, level);
    effects_.Set_Effect_Part(kind, x, y, level);
}

void Board_Host::Set_Effect_Number(float x, float y, int32_t score) {
    Note("Set_Effect_Number(%g, %g, %d)", x, y, score);
    effects_.Set_Effect_Number(x, y, score);
}

void Board_Host::Set_Effect_Circle(float x, float y, float scale, float time) {
    Note("Set_Effect_Circle(%g, %g, %g, %g)", x, y, scale, time);
    effects_.Set_Effect_Circle(x, y, scale, time);
}

// This form leaves no log line, so counting Set_Effect_Twinkle finds only the calls that give a
// number.
void Board_Host::Set_Effect_Twinkle(float x, float y) { effects_.Set_Effect_Twinkle(x, y); }

void Board_Host::Set_Effect_Twinkle(float x, float y, int32_t n) {
    Note("Set_Effect_Twinkle(%g, %g, %d)", x, y, n);
    effects_.Set_Effect_Twinkle(x, y, n);
}

void Board_Host::Set_Effect_Match(float x, float y, uint8_t kind) { effects_.Set_Effect_Match(x, y, kind); }

void Board_Host::Set_Effect_Combo(int32_t n) {
    Note("Set_Effect_Combo(%d)", n);
    effects_.Set_Effect_Combo(n);
}

eng::Sprite* Board_Host::Get_Effect_Block(CBlock* piece, uint8_t kind, uint8_t bomb) {
    return effects_.Get_Effect_Block(piece, kind, bomb);
}

void Board_Host::Set_Block_Refresh() {
    Note("Set_Block_Refresh()");
    effects_.Set_Block_Refresh();
}

// Does nothing and is not logged.
void Board_Host::Effect_Direction_Reset() {}

}  // namespace test
