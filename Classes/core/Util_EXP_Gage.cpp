/*
 * Moves a yellow bar over a green one toward an experience value, at the speed Set_Exp works out.
 * Process has two phases: while m_Exp_Max_Next is above 0 it heads for the current maximum,
 * otherwise for m_Exp_Target. Init creates the sprites, and without them the other calls draw
 * nothing.
 */
#include "Util_EXP_Gage.h"

#include "engine/log.h"

namespace {
constexpr eng::Color3 kGreen(0, 255, 0);
constexpr eng::Color3 kYellow(255, 255, 0);
}  // namespace

Util_EXP_Gage::Util_EXP_Gage()
    : m_pBG(nullptr),
      m_pExp(nullptr),
      m_X(0),
      m_Width(0),
      m_Height(0),
      m_Exp_Max(0),
      m_Exp_Target(0),
      m_Exp(0),
      m_Exp_Speed(50),
      m_Fill_Time(0),
      m_Exp_Max_Next(0) {}

void Util_EXP_Gage::Init(eng::Node* parent, float x, float y, float width, float height, float maximum, float value,
                         float fillTime) {
    m_X = x;
    m_Width = width;
    m_Height = height;
    m_Exp_Max = maximum;
    m_Fill_Time = fillTime;
    m_Exp_Target = m_Exp = value;
    m_Exp_Max_Next = 0;
    // A later Init keeps both sprites with their first parent and position, and takes over only
    // the new sizes and values.
    if (!m_pBG) {
        m_pBG = eng::Sprite::make();
        m_pBG->setColor(kGreen);
        m_pBG->setTextureRect(eng::Rect(0, 0, width, height));
        m_pBG->setAnchor(0, 0.5f);
        m_pBG->setPosition(x, y);
        if (parent) parent->addChild(m_pBG, 0);
    }
    if (!m_pExp) {
        m_pExp = eng::Sprite::make();
        m_pExp->setColor(kYellow);
        m_pExp->setAnchor(0, 0.5f);
        m_pExp->setPosition(x, y);
        if (parent) parent->addChild(m_pExp, 0);
    }
    Redraw();
}

void Util_EXP_Gage::Redraw() {
    if (!m_pExp) return;
    // 25 of 100 on a width of 200 gives 50; a maximum of 0 gives an empty bar, not a division by
    // zero.
    const float w = m_Exp_Max > 0 ? m_Exp / m_Exp_Max * m_Width : 0;
    m_pExp->setTextureRect(eng::Rect(0, 0, w, m_Height));
}

void Util_EXP_Gage::Set_Exp(float value, float levelUpMaximum) {
    if (!m_pExp) return;
    // The fraction is dropped before clamping, so a maximum of 99.9 caps the value at 99.
    const float maximum = static_cast<float>(static_cast<int>(m_Exp_Max));
    if (value > maximum) value = maximum;
    if (value < 0) value = 0;
    m_Exp_Target = value;
    const float distance = levelUpMaximum > 0 ? m_Exp_Target + levelUpMaximum : m_Exp_Target - m_Exp;
    // No fill time: the bar gets there within a frame or so.
    m_Exp_Speed = distance / (m_Fill_Time > 0 ? m_Fill_Time : 0.001f);
    eng::log("m_fExp_Speed : %f", m_Exp_Speed);
    m_Exp_Max_Next = levelUpMaximum;
}

void Util_EXP_Gage::Set_Z(int z) {
    if (m_pBG) m_pBG->setLocalZ(z);
    if (m_pExp) m_pExp->setLocalZ(z);
}

void Util_EXP_Gage::Process(float seconds) {
    if (!m_pExp) return;
    if (m_Exp_Max_Next > 0) {
        m_Exp += m_Exp_Speed * seconds;
        if (m_Exp > m_Exp_Max) m_Exp = m_Exp_Max;
        // Drawn before the reset below, so the full bar is on the sprite at the end of this call.
        Redraw();
        // Full this frame; the next one starts from 0 under the new maximum.
        if (m_Exp >= m_Exp_Max) {
            m_Exp = 0;
            m_Exp_Max = m_Exp_Max_Next;
            // Clearing this hands the next call to the second phase, which moves toward
            // m_Exp_Target.
            m_Exp_Max_Next = 0;
        }
        return;
    }
    if (m_Exp == m_Exp_Target) return;
    m_Exp += m_Exp_Speed * seconds;
    // The sign of the speed tells which side is past the target. Landing exactly on it lets the
    // equality test above end the motion.
    if ((m_Exp_Speed >= 0 && m_Exp > m_Exp_Target) || (m_Exp_Speed < 0 && m_Exp < m_Exp_Target)) m_Exp = m_Exp_Target;
    Redraw();
}

void Util_EXP_Gage::Set_Visible(bool visible) {
    if (m_pBG) m_pBG->setVisible(visible);
    if (m_pExp) m_pExp->setVisible(visible);
}
