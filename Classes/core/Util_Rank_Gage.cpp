/*
 * Shows a value as the width of one picture, without animation: Set_Gage clamps the value, scales
 * it and redraws at once. Init has to come first, as the other calls do nothing without the
 * sprite.
 */
#include "Util_Rank_Gage.h"

#include "Picture.h"

Util_Rank_Gage::Util_Rank_Gage() : m_pSPR(nullptr), m_X(0), m_Width(0), m_Height(0), m_Max(0), m_Value(0) {}

void Util_Rank_Gage::Init(eng::Node* parent, float x, float y, float width, float height, int maximum, int z) {
    if (!m_pSPR) {
        m_pSPR = Make_Picture("gauge_star.png");
        Set_Picture_Rect(m_pSPR, width, height);
        m_pSPR->setAnchor(0, 0.5f);
        m_pSPR->setPosition(x, y);
        if (parent) parent->addChild(m_pSPR, z);
    }
    m_X = x;
    m_Width = width;
    m_Height = height;
    m_Max = static_cast<float>(maximum);
    m_Value = static_cast<float>(maximum);
}

void Util_Rank_Gage::Set_Gage(int value) {
    if (!m_pSPR) return;
    const int maximum = static_cast<int>(m_Max);
    if (value > maximum) value = maximum;
    if (value < 0) value = 0;
    m_Value = static_cast<float>(value);
    // 300 of 1200 on a width of 200 gives 50; the test avoids dividing by zero.
    const float shown = maximum > 0 ? m_Value / m_Max * m_Width : 0;
    Set_Picture_Rect(m_pSPR, shown, m_Height);
}

void Util_Rank_Gage::Set_Visible(bool visible) {
    if (m_pSPR) m_pSPR->setVisible(visible);
}

void Util_Rank_Gage::Set_Z(int z) {
    if (m_pSPR) m_pSPR->setLocalZ(z);
}

// Nothing to advance: the width is final when Set_Gage returns.
void Util_Rank_Gage::Process(float) {}
