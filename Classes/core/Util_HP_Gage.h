// A health bar: a green background, the red value and a change bar that shrinks away after a
// change. Held by value; no screen uses it.
#pragma once

#include <cstdint>

#include "engine/sprite.h"

class Util_HP_Gage {
public:
    Util_HP_Gage();

    void Init(eng::Sprite* parent, float x, float y, float width, float height, float maximum);
    void Set_HP(float value, float seconds);
    float Get_HP() const { return m_HP; }
    void Set_HP_Max(float maximum) { m_HP_Max = maximum; }
    void Set_Z(int z);
    void Process(float seconds);
    // The background and value bars; the change bar keeps its own visibility.
    void Set_Visible(bool visible);

    eng::Sprite* Get_BG() const { return m_pBG; }
    eng::Sprite* Get_Bar() const { return m_pHP; }
    eng::Sprite* Get_Change() const { return m_pChange; }
    float Get_Change_Width() const { return m_Change_Width; }

private:
    float Width_Of(float value) const;

    eng::Sprite* m_pBG;
    eng::Sprite* m_pHP;
    eng::Sprite* m_pChange;
    float m_X;
    float m_Width;
    float m_Height;
    float m_HP_Max;
    float m_HP;
    float m_Change_Width;
    float m_Change_Speed;
    uint8_t m_Change_Mode;
};
