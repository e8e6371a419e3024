// The stage's score: a label whose value rolls to each new score in 1 / rate seconds and is
// written with a comma every three characters from the right. Held by value.
#pragma once

#include "engine/label.h"

class Util_Number {
public:
    Util_Number();

    void Init(eng::Node* parent, float x, float y);
    // Not animated: shows the value at once, as plain digits without commas.
    void Set_Number(int value, bool animated, float rate);
    // True in the frame the target is reached.
    bool Process(float seconds);
    eng::Label* Get_TTF() const { return m_pTTF; }

private:
    eng::Label* m_pTTF;
    float m_Num;
    float m_Num_Target;
    float m_Num_Speed;
    char m_Str_Work[32];
    char m_Str[32];
};
