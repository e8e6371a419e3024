// A rolling number on a character-atlas label ("no_w(18x24).png"), written as plain digits.
// Held by value; no screen uses it.
#pragma once

#include "engine/label.h"

class Util_ATL {
public:
    Util_ATL();

    void Init(eng::Node* parent, float x, float y);
    void Set_Number(int value, bool animated, float rate);
    // True in the frame the target is reached.
    bool Process(float seconds);
    void Set_Visible(bool visible);
    eng::AtlasLabel* Get_ATL() const { return m_pATL; }

private:
    eng::AtlasLabel* m_pATL;
    float m_Num;
    float m_Num_Target;
    float m_Num_Speed;
    char m_Str[32];
};
