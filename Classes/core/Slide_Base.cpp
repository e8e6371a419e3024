#include "Slide_Base.h"

#include <cmath>

#include "Global_Func.h"
#include "engine/clock.h"
#include "engine/runtime.h"

namespace {
constexpr float kFrames_Per_Second = 60;
// What is left of a fling's speed after one frame at 60 frames per second.
constexpr float kKeep_Per_Frame = 1 - Slide_Base::kFling_Decay / kFrames_Per_Second;
}  // namespace

Slide_Base::Slide_Base(Axis axis)
    : m_Axis(axis),
      m_pLayer(nullptr),
      m_Direction(0),
      m_bPressed(false),
      m_Offset(0),
      m_Speed(0),
      m_Press_Time(0),
      m_Press_Pos(0),
      m_bTap(false),
      m_Tap_Origin(0),
      m_Limit(0),
      m_Last_Pos(0),
      m_Rest_Time(0) {}

uint32_t Slide_Base::Now_Millis() {
    return static_cast<uint32_t>(static_cast<uint64_t>(eng::rt().clock().monotonicMicros() / 1000));
}

void Slide_Base::Bind(eng::Node* layer, uint8_t direction, float limit) {
    m_pLayer = layer;
    m_Direction = direction;
    Set_Limit(limit);
}

void Slide_Base::Set_Limit(float limit) {
    if (!m_pLayer) return;
    if (m_Direction == 1 && limit < 0) limit = 0;
    if (m_Direction != 1 && limit > 0) limit = 0;
    m_Limit = limit;
}

float Slide_Base::Layer_Pos() const { return m_Axis == Axis::Y ? m_pLayer->positionY() : m_pLayer->positionX(); }

void Slide_Base::Put_Layer(float position) {
    if (m_Axis == Axis::Y) {
        m_pLayer->setPositionY(position);
    } else {
        m_pLayer->setPositionX(position);
    }
}

float Slide_Base::Clamp(float p) const {
    if (m_Direction == 0) {
        if (p > 0) p = 0;
        if (p < m_Limit) p = m_Limit;
        return p;
    }
    if (m_Direction == 1) {
        if (p < 0) p = 0;
        if (p > m_Limit) p = m_Limit;
        return p;
    }
    return 0;
}

void Slide_Base::Touch_Down(eng::Vec2 point) {
    if (!m_pLayer) return;
    const float finger = Coord(point);
    m_bPressed = true;
    // From the position the moves set, so the layer never jumps on the first move.
    m_Offset = Layer_Pos() - finger;
    m_Speed = 0;
    m_Press_Time = Now_Millis();
    m_Press_Pos = finger;
    m_Tap_Origin = finger;
    m_Last_Pos = finger;
    m_bTap = true;
    m_Rest_Time = 0;
}

bool Slide_Base::Touch_Move(eng::Vec2 point) {
    if (!m_pLayer) return false;
    if (!m_bPressed) return m_bTap;
    const float finger = Coord(point);
    Put_Layer(Clamp(finger + m_Offset));
    if (m_bTap && std::fabs(finger - m_Tap_Origin) >= kTap_Distance) m_bTap = false;
    const float dt = Get_Slide_Time_Delta();
    if (std::fabs(finger - m_Last_Pos) < kRest_Step) {
        m_Rest_Time += dt;
    } else {
        m_Rest_Time = 0;
    }
    m_Last_Pos = finger;
    return m_bTap;
}

bool Slide_Base::Touch_Up(eng::Vec2 point) {
    if (!m_pLayer || !m_bPressed) return false;
    const float finger = Coord(point);
    if (m_Rest_Time > kRest_Time) {
        m_Speed = 0;
    } else {
        float duration = static_cast<float>(static_cast<uint32_t>(Now_Millis() - m_Press_Time)) * 0.001f;
        if (duration == 0) duration = 0.1f;
        m_Speed = (finger - m_Press_Pos) / duration * kFling_Factor;
    }
    m_bPressed = false;
    if (m_bTap && std::fabs(finger - m_Tap_Origin) < kTap_Distance) {
        m_bTap = false;
        return true;
    }
    return false;
}

// The speed is in units per frame at 60 frames per second, where each frame keeps 11/12 of
// it and then moves the layer by it. A step of dt covers 60 x dt such frames at once, so the
// layer ends up in the same place whatever the frame rate.
void Slide_Base::Process(float dt) {
    if (!m_pLayer || m_Speed == 0) return;
    if (dt < 0) dt = 0;
    const float frames = dt * kFrames_Per_Second;
    const float keep = std::pow(kKeep_Per_Frame, frames);
    // Sum of speed x keep^k for k = 1 .. frames, in closed form.
    const float moved = m_Speed * kKeep_Per_Frame * (1 - keep) / (1 - kKeep_Per_Frame);
    m_Speed *= keep;
    if (std::fabs(m_Speed) < kFling_Rest) m_Speed = 0;
    Put_Layer(Clamp(Layer_Pos() + moved));
}

void Slide_Base::Set_Pos(float position) {
    if (!m_pLayer) return;
    if (m_Direction == 0 || m_Direction == 1) position = Clamp(position);
    Put_Layer(position);
}
