// The stage's star gauge: the bar "gauge_star.png" as wide as the score against the stage's
// top grade score. Held by value.
#pragma once

#include "engine/sprite.h"

class Util_Rank_Gage {
public:
    Util_Rank_Gage();

    // The bar starts full. A second Init keeps the bar and only resets the sizes and value.
    void Init(eng::Node* parent, float x, float y, float width, float height, int maximum, int z);
    // Clamped to 0 .. maximum; a gauge whose maximum is 0 is empty.
    void Set_Gage(int value);
    void Set_Visible(bool visible);
    eng::Sprite* Get_SPR() const { return m_pSPR; }
    void Set_Z(int z);
    void Process(float seconds);

private:
    eng::Sprite* m_pSPR;
    float m_X;
    float m_Width;
    float m_Height;
    float m_Max;
    float m_Value;
};
