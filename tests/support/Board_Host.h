// A stand-in for the stage play scene as the board's host. It records every goal event the
// board reports and counts them by the scene's own goal rules (Stage_Goals), keeps score and
// moves as they are set, runs the scene's own effects module (rockets, blasts, lightning,
// flights that count when they land, ladybugs, bonus sparks) headless, and answers the end
// states (after "goals met" it starts the end bonus 0.75 s later; after a failure it buys the
// continues it is given). It can keep a log of every call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Stage_Effects.h"
#include "Stage_Goals.h"
#include "Stage_Host.h"

class Stage;

namespace eng {
class Sprite;
}

namespace test {

class Board_Host : public Stage_Host, public Stage_Effects_Owner {
public:
    Board_Host();
    ~Board_Host() override;

    // Takes goals and moves from the loaded map and remembers the board it hosts; once the
    // board is built, makes the effect pools on it.
    void Bind(Stage* stage);
    // The host's own per-frame work, run before the board's step: the end-state follow-ups,
    // then the effect step.
    void Step(float dt);
    Stage_Effects& Effects() { return effects_; }
    // The stand-in for the scene's head-up display frame (screen coordinates).
    eng::Node* HUD() const { return hud_; }

    void Set_Record(bool on) { record_ = on; }
    const std::vector<std::string>& Calls() const { return calls_; }
    int Count(const std::string& prefix) const;  // calls whose text starts with it
    std::string Last(const std::string& prefix) const;
    void Clear_Calls() { calls_.clear(); }

    // Scripted answers.
    void Set_Continues(int n) { continues_ = n; }
    void Set_Explosion(bool on) { explosion_ = on; }
    void Set_Tutorial(bool on) { tutorial_ = on; }
    void Set_Auto_Bonus(bool on) { auto_bonus_ = on; }
    // Off before Bind: no pool for what only decorates, and each pool whose effects carry
    // rules (rockets, blasts, crosses, cores and links, the colour explosion, flights,
    // ladybugs, couriers, sparks) made when its first effect starts. Decoration without a
    // pool still takes its numbers from the generator, so the board plays the same game; it
    // only builds much faster.
    void Set_Decoration(bool on) { decoration_ = on; }

    // What the board handed over: the end states seen (1..4) in order, and every goal event
    // (amount, kind) in order, also with the log off.
    struct Goal_Event {
        int32_t amount;
        uint8_t kind;
        bool operator==(const Goal_Event& o) const { return amount == o.amount && kind == o.kind; }
    };
    const std::vector<int>& UI() const { return ui_; }
    const std::vector<Goal_Event>& Goal_Events() const { return goal_events_; }
    int Goal_Events_Of(uint8_t kind) const;
    // The records as the scene's rules count them.
    int32_t Goal_Count(int i) const { return i >= 0 && i < 3 ? goals_[i].Count : 0; }
    int32_t Real_Count() const { return goals_[0].Real_Count; }
    int32_t Moves_Pre() const { return moves_pre_; }
    int32_t Score() const { return score_; }
    int32_t Moves_Left() const { return moves_; }
    // A continue is bought and not yet applied, or will be at the next failure.
    bool Continuing() const { return continue_pending_; }

    // ---- Stage_Host ----
    int32_t Get_Score() override { return score_; }
    void Set_Score(int32_t score, bool flag) override;
    int32_t Get_Moves() override { return moves_; }
    void Set_Moves(int32_t moves, bool flag) override;
    void Set_Moves_Pre(int32_t moves) override;
    void Set_Target_Count(int32_t amount, uint8_t kind) override;
    bool Target_Complete() override;
    int32_t Get_TARGET_TEXT_Count(int32_t index) override;
    bool Get_Explosion() override { return explosion_ || effects_.Get_Explosion(); }
    bool IsArrow() override { return effects_.IsArrow(); }
    bool Get_Match_Ready_Wait() override { return effects_.Get_Match_Ready_Wait(); }
    bool Is_Effect_Bomb() override { return effects_.Is_Effect_Bomb(); }
    int32_t Get_Item_Used() override { return item_used_; }
    void Set_Item_Used(int32_t used) override { item_used_ = used; }
    bool CHK_Effect_Bonus() override { return effects_.CHK_Effect_Bonus(); }
    bool Is_Tutorial() override { return tutorial_; }
    void Set_UI(uint8_t ui) override;
    void Set_Effect_Arrow(float x, float y, CBlock* piece, float scale, uint8_t dir, int32_t team) override;
    void Set_Effect_Explosion(float x, float y, CBlock* piece, float scale) override;
    void Set_Effect_Small_Cross(float x, float y, CBlock* piece, bool add) override;
    void Set_Effect_Big_Cross(float x, float y, CBlock* piece) override;
    uint8_t Set_Effect_Core(CBlock* piece) override;
    void Set_Effect_Lightning(float x, float y, CBlock* source, CBlock* target, uint8_t sugar) override;
    void Set_Effect_Tresure(uint8_t kind, float x, float y, uint8_t special) override;
    void Set_Effect_Candy(float x, float y) override;
    void Set_Effect_Ginger(float x, float y) override;
    void Set_Effect_Box(uint8_t kind, Slot* cell, float x, float y, uint8_t sugar) override;
    void Set_Effect_ANI(uint8_t type, float x, float y, float scale) override;
    void Set_Effect_Bonus(int32_t index, float x, float y) override;
    void Set_Effect_Part(uint8_t kind, float x, float y, uint8_t level) override;
    void Set_Effect_Number(float x, float y, int32_t score) override;
    void Set_Effect_Circle(float x, float y, float scale, float time) override;
    void Set_Effect_Twinkle(float x, float y) override;
    void Set_Effect_Twinkle(float x, float y, int32_t n) override;
    void Set_Effect_Match(float x, float y, uint8_t kind) override;
    void Set_Effect_Combo(int32_t n) override;
    eng::Sprite* Get_Effect_Block(CBlock* piece, uint8_t kind, uint8_t bomb) override;
    void Set_Block_Refresh() override;
    void Effect_Direction_Reset() override;

    // ---- Stage_Effects_Owner (the rest is shared with Stage_Host) ----
    void Set_Target_Real_Count(int32_t amount, uint8_t kind) override;
    int32_t Get_Target_Real_Count() override { return goals_[0].Real_Count; }
    int32_t Get_Moves_Pre() override { return moves_pre_; }
    eng::Vec2 Get_Target_Icon_Position(int index) override;
    eng::Vec2 Get_Moves_Position() override { return eng::Vec2(423, 755); }

    const char* typeName() const override { return "Board_Host"; }

private:
    void Note(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    enum Pool : unsigned {
        POOL_ARROW = 1,
        POOL_EXPLOSION = 2,
        POOL_BIG_CROSS = 4,
        POOL_LIGHTNING = 8,
        POOL_ANI = 16,
        POOL_TRESURE = 32,
        POOL_BONUS = 64,
        POOL_BOX = 128,
        POOL_COURIER = 256,
    };
    // Without decoration: the pools named, made now unless they are already.
    void Need(unsigned pools);

    Stage* stage_ = nullptr;
    bool record_ = true;
    std::vector<std::string> calls_;
    std::vector<int> ui_;
    std::vector<Goal_Event> goal_events_;
    int32_t score_ = 0, moves_ = 0, moves_pre_ = 0, item_used_ = 0;
    Goal_Record goals_[3];
    bool explosion_ = false, tutorial_ = false, auto_bonus_ = true, decoration_ = true;
    unsigned pools_ = 0;
    int continues_ = 0;
    float bonus_wait_ = 0;  // negative seconds until the end bonus starts
    bool bonus_pending_ = false;
    bool continue_pending_ = false;
    eng::Node* hud_ = nullptr;
    Stage_Effects effects_;
};

}  // namespace test
