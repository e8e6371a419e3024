/*
 * Draws health as tinted strips over one another. Set_HP gives the value bar its new width at once
 * and lays the change strip against its right end; Process then narrows that strip on each call
 * and hides it at zero. Init must come first and leaves m_HP at 0, so the first Set_HP counts as a
 * rise from 0.
 */
#include "Util_HP_Gage.h"

namespace {
constexpr eng::Color3 kGreen(0, 255, 0);
constexpr eng::Color3 kRed(255, 0, 0);
constexpr eng::Color3 kYellow(255, 255, 0);

// anchorX decides which edge stays put when the width changes: 0 holds the left edge, 1 the right.
eng::Sprite* Make_Bar(eng::Sprite* parent, eng::Color3 color, float x, float y, float w, float h, float anchorX) {
    eng::Sprite* bar = eng::Sprite::make();
    bar->setColor(color);
    bar->setTextureRect(eng::Rect(0, 0, w, h));
    bar->setAnchor(anchorX, 0.5f);
    bar->setPosition(x, y);
    if (parent) parent->addChild(bar, 0);
    return bar;
}
}  // namespace

Util_HP_Gage::Util_HP_Gage()
    : m_pBG(nullptr),
      m_pHP(nullptr),
      m_pChange(nullptr),
      m_X(0),
      m_Width(0),
      m_Height(0),
      m_HP_Max(0),
      m_HP(0),
      m_Change_Width(0),
      m_Change_Speed(50),
      m_Change_Mode(0) {}

void Util_HP_Gage::Init(eng::Sprite* parent, float x, float y, float width, float height, float maximum) {
    if (!m_pBG) m_pBG = Make_Bar(parent, kGreen, x, y, width, height, 0);
    if (!m_pHP) m_pHP = Make_Bar(parent, kRed, x, y, width, height, 0);
    if (!m_pChange) {
        m_pChange = Make_Bar(parent, kYellow, x, y, width, height, 1);
        m_pChange->setVisible(false);
    }
    m_X = x;
    m_Width = width;
    m_Height = height;
    m_HP_Max = maximum;
    m_HP = 0;
    m_Change_Mode = 0;
}

// 40 of 200 on a width of 100 gives 20; a maximum of 0 or less gives 0 without dividing.
float Util_HP_Gage::Width_Of(float value) const { return m_HP_Max > 0 ? value / m_HP_Max * m_Width : 0; }

void Util_HP_Gage::Set_HP(float value, float seconds) {
    if (!m_pHP) return;
    const float maximum = static_cast<float>(static_cast<int>(m_HP_Max));
    if (value > maximum) value = maximum;
    if (value < 0) value = 0;
    const float change = value >= m_HP ? value - m_HP : value;
    m_pChange->setColor(kGreen);
    m_pChange->setVisible(true);
    m_HP = value;
    m_pHP->setTextureRect(eng::Rect(0, 0, Width_Of(m_HP), m_Height));
    m_Change_Width = Width_Of(change);
    m_pChange->setTextureRect(eng::Rect(0, 0, m_Change_Width, m_Height));
    // Must follow the new rect of the value bar, whose width it reads. For a rise from 40 to 60 of
    // 100 on a width of 200, that bar is 120 wide and the strip covers 80 to 120.
    m_pChange->setPosition(m_X + m_pHP->contentSize().w, m_pChange->positionY());
    m_Change_Speed = m_Change_Width * m_Width * seconds;
}

void Util_HP_Gage::Set_Z(int z) {
    for (eng::Sprite* bar : {m_pBG, m_pHP, m_pChange}) {
        if (bar) bar->setLocalZ(z);
    }
}

void Util_HP_Gage::Process(float seconds) {
    if (!m_pChange || m_Change_Width == 0) return;
    m_Change_Width -= m_Change_Speed * seconds;
    if (m_Change_Width <= 0) {
        // Exactly 0 is the resting state the test at the top looks for, and it keeps a negative
        // width out of the rect.
        m_Change_Width = 0;
        m_pChange->setVisible(false);
    }
    m_pChange->setTextureRect(eng::Rect(0, 0, m_Change_Width, m_Height));
}

void Util_HP_Gage::Set_Visible(bool visible) {
    if (m_pBG) m_pBG->setVisible(visible);
    if (m_pHP) m_pHP->setVisible(visible);
}
