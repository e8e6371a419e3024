// An experience bar that fills toward a value over a fixed time and, on a level-up, runs to
// the full bar, starts again from 0 under the new maximum and fills on. Held by value; no
// screen uses it.
#pragma once

#include "engine/sprite.h"

class Util_EXP_Gage {
public:
    Util_EXP_Gage();

    void Init(eng::Node* parent, float x, float y, float width, float height, float maximum, float value, float fillTime);
    // levelUpMaximum above 0: the bar first runs to full, then fills under that maximum.
    void Set_Exp(float value, float levelUpMaximum);
    void Set_Exp_Max(float maximum) { m_Exp_Max = maximum; }
    void Set_Z(int z);
    void Process(float seconds);
    void Set_Visible(bool visible);

    eng::Sprite* Get_Bar() const { return m_pExp; }
    float Get_Exp() const { return m_Exp; }
    float Get_Exp_Max() const { return m_Exp_Max; }

private:
    void Redraw();

    eng::Sprite* m_pBG;
    eng::Sprite* m_pExp;
    float m_X;
    float m_Width;
    float m_Height;
    float m_Exp_Max;
    float m_Exp_Target;
    float m_Exp;
    float m_Exp_Speed;
    float m_Fill_Time;
    float m_Exp_Max_Next;
};
