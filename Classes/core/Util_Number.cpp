/*
 * Rolls a number toward its target and shows it on a label. Set_Number fixes the target and speed;
 * each Process call steps m_Num, prints it into m_Str_Work and has Group_Digits copy it with
 * commas into m_Str for the label.
 */
#include "Util_Number.h"

#include <cstdio>
#include <cstring>

#include "Roll_Value.h"

namespace {
// "1234567" -> "1,234,567"; a sign counts as a character ("-123456" -> "-,123,456").
void Group_Digits(const char* digits, char* out, size_t outSize) {
    if (!out || outSize == 0) return;
    out[0] = 0;
    if (!digits) return;
    const size_t length = std::strlen(digits);
    size_t o = 0;
    // One byte stays free for the NUL, so a text too long for the buffer is cut.
    for (size_t i = 0; i < length && o + 1 < outSize; ++i) {
        // In "1234567" commas go before indexes 1 and 4, where 6 and 3 characters remain; i > 0
        // prevents a leading one.
        if (i > 0 && (length - i) % 3 == 0) {
            out[o++] = ',';
            if (o + 1 >= outSize) break;
        }
        out[o++] = digits[i];
    }
    out[o] = 0;
}
}  // namespace

Util_Number::Util_Number() : m_pTTF(nullptr), m_Num(0), m_Num_Target(0), m_Num_Speed(0) {
    std::memset(m_Str_Work, 0, sizeof m_Str_Work);
    std::memset(m_Str, 0, sizeof m_Str);
}

void Util_Number::Init(eng::Node* parent, float x, float y) {
    m_pTTF = eng::Label::make("", "Arial", 24);
    m_pTTF->setAnchor(0.5f, 1);
    m_pTTF->setColor(eng::Color3::black());
    m_pTTF->setPosition(x, y);
    if (parent) parent->addChild(m_pTTF, 0);
}

void Util_Number::Set_Number(int value, bool animated, float rate) {
    if (!m_pTTF) return;
    m_Num_Target = static_cast<float>(value);
    // Needs the value shown so far, so it comes before m_Num jumps to the target.
    m_Num_Speed = Roll_Speed(m_Num, m_Num_Target, rate);
    if (animated) return;
    m_Num = m_Num_Target;
    std::snprintf(m_Str, sizeof m_Str, "%d", value);
    m_pTTF->setText(m_Str);
}

bool Util_Number::Process(float seconds) {
    if (!m_pTTF || m_Num == m_Num_Target) return false;
    const bool arrived = Roll_Step(m_Num, m_Num_Target, m_Num_Speed, seconds);
    std::snprintf(m_Str_Work, sizeof m_Str_Work, "%d", Roll_To_Int(m_Num));
    Group_Digits(m_Str_Work, m_Str, sizeof m_Str);
    m_pTTF->setText(m_Str);
    return arrived;
}
