// What the board asks of the scene that holds it: score, moves and goals, the effects it
// starts, the flags it waits on and the hand-off of its end states. The stage play scene
// implements it; tests use stand-ins. The host is a node because the board adds its layers,
// the flying booster sprites and a skeleton to it.
#pragma once

#include <cstdint>

#include "engine/node.h"

namespace eng {
class Sprite;
}

class CBlock;
class Slot;

class Stage_Host : public eng::Layer {
public:
    ~Stage_Host() override = default;

    // ---- score, moves and goals ----
    virtual int32_t Get_Score() = 0;
    virtual void Set_Score(int32_t score, bool flag) = 0;
    virtual int32_t Get_Moves() = 0;
    virtual void Set_Moves(int32_t moves, bool flag) = 0;
    // The count a valid swap will leave, shown ahead of the turn's own decrement.
    virtual void Set_Moves_Pre(int32_t moves) = 0;
    virtual void Set_Target_Count(int32_t amount, uint8_t kind) = 0;
    virtual bool Target_Complete() = 0;
    // The count reached of goal record 0..2 (the `Count` of `Get_TARGET_TEXT`); 0 outside.
    virtual int32_t Get_TARGET_TEXT_Count(int32_t index) = 0;

    // ---- what the board waits on ----
    virtual bool Get_Explosion() = 0;         // a big cross or colour explosion runs
    virtual bool IsArrow() = 0;               // a rocket or colour-bomb core is alive
    virtual bool Get_Match_Ready_Wait() = 0;  // a goal icon or courier is in flight
    virtual bool Is_Effect_Bomb() = 0;        // a rocket, blast or big cross shows
    virtual int32_t Get_Item_Used() = 0;
    virtual void Set_Item_Used(int32_t used) = 0;
    virtual bool CHK_Effect_Bonus() = 0;  // an end-bonus spark still flies
    virtual bool Is_Tutorial() = 0;       // `Get_SS_Tutorial()->Is_Tutorial()`

    // End states: STAGE_UI_SUCCESS, STAGE_UI_RESULT, STAGE_UI_FAIL or STAGE_UI_STOP (Board_Codes.h).
    virtual void Set_UI(uint8_t ui) = 0;

    // ---- effects that carry rules ----
    virtual void Set_Effect_Arrow(float x, float y, CBlock* piece, float scale, uint8_t dir, int32_t team) = 0;
    virtual void Set_Effect_Explosion(float x, float y, CBlock* piece, float scale) = 0;
    virtual void Set_Effect_Small_Cross(float x, float y, CBlock* piece, bool add) = 0;
    virtual void Set_Effect_Big_Cross(float x, float y, CBlock* piece) = 0;
    virtual uint8_t Set_Effect_Core(CBlock* piece) = 0;
    virtual void Set_Effect_Lightning(float x, float y, CBlock* source, CBlock* target, uint8_t sugar) = 0;
    virtual void Set_Effect_Tresure(uint8_t kind, float x, float y, uint8_t special) = 0;
    virtual void Set_Effect_Candy(float x, float y) = 0;
    virtual void Set_Effect_Ginger(float x, float y) = 0;
    virtual void Set_Effect_Box(uint8_t kind, Slot* cell, float x, float y, uint8_t sugar) = 0;
    virtual void Set_Effect_ANI(uint8_t type, float x, float y, float scale) = 0;
    virtual void Set_Effect_Bonus(int32_t index, float x, float y) = 0;

    // ---- decoration ----
    virtual void Set_Effect_Part(uint8_t kind, float x, float y, uint8_t level) = 0;
    virtual void Set_Effect_Number(float x, float y, int32_t score) = 0;
    virtual void Set_Effect_Circle(float x, float y, float scale, float time) = 0;
    virtual void Set_Effect_Twinkle(float x, float y) = 0;
    virtual void Set_Effect_Twinkle(float x, float y, int32_t n) = 0;
    virtual void Set_Effect_Match(float x, float y, uint8_t kind) = 0;
    virtual void Set_Effect_Combo(int32_t n) = 0;
    virtual eng::Sprite* Get_Effect_Block(CBlock* piece, uint8_t kind, uint8_t bomb) = 0;
    virtual void Set_Block_Refresh() = 0;
    virtual void Effect_Direction_Reset() = 0;
};
