/*
 * Rolls a whole number toward a target. Set_Number fixes the target and speed, then each Process
 * call advances m_Num and rewrites the label until the two are equal. Init has to come first,
 * since without a label the other calls do nothing.
 */
#include "Util_ATL.h"

#include <cstdio>
#include <cstring>

#include "Roll_Value.h"

Util_ATL::Util_ATL() : m_pATL(nullptr), m_Num(0), m_Num_Target(0), m_Num_Speed(0) { std::memset(m_Str, 0, sizeof m_Str); }

void Util_ATL::Init(eng::Node* parent, float x, float y) {
    m_pATL = eng::AtlasLabel::make("0", "no_w(18x24).png", 18, 24, 33);
    m_pATL->setPosition(x, y);
    m_pATL->setAnchor(0, 0.5f);
    if (parent) parent->addChild(m_pATL);
}

void Util_ATL::Set_Number(int value, bool animated, float rate) {
    if (!m_pATL) return;
    m_Num_Target = static_cast<float>(value);
    m_Num_Speed = Roll_Speed(m_Num, m_Num_Target, rate);
    if (animated) return;
    m_Num = m_Num_Target;
    // Prints the int itself, because a float holds every whole number exactly only up to 16777216.
    std::snprintf(m_Str, sizeof m_Str, "%d", value);
    m_pATL->setText(m_Str);
}

bool Util_ATL::Process(float seconds) {
    if (!m_pATL || m_Num == m_Num_Target) return false;
    const bool arrived = Roll_Step(m_Num, m_Num_Target, m_Num_Speed, seconds);
    std::snprintf(m_Str, sizeof m_Str, "%d", Roll_To_Int(m_Num));
    m_pATL->setText(m_Str);
    return arrived;
}

void Util_ATL::Set_Visible(bool visible) {
    if (m_pATL) m_pATL->setVisible(visible);
}
