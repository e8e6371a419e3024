// What the two drag-and-fling scrollers share: a layer dragged along one axis by the finger,
// kept inside a range, flung on release with a decaying speed, and told whether a touch was a
// tap. SLOT_SLID (vertical) and LINE_SLID (horizontal) bind the axis; owners forward their
// touches and call Process every frame.
#pragma once

#include <cstdint>

#include "engine/node.h"

class Slide_Base {
public:
    static constexpr float kTap_Distance = 5;      // units the finger may stray and still tap
    static constexpr float kRest_Step = 20;        // a move shorter than this counts as resting
    static constexpr float kRest_Time = 0.1f;      // resting longer than this: no fling
    static constexpr float kFling_Factor = 0.05f;  // fling speed per frame = finger speed / 20
    static constexpr float kFling_Decay = 5;       // a frame loses 5 x dt of the speed (dt 1/60)
    static constexpr float kFling_Rest = 0.01f;    // a fling slower than this per frame stops

    void Touch_Down(eng::Vec2 point);
    // True while the touch still counts as a tap.
    bool Touch_Move(eng::Vec2 point);
    // True when the touch was a tap.
    bool Touch_Up(eng::Vec2 point);
    void Process(float dt);
    eng::Node* Get_Layer() const { return m_pLayer; }

    float Get_Speed() const { return m_Speed; }
    float Get_Limit() const { return m_Limit; }
    bool Is_Pressed() const { return m_bPressed; }

protected:
    enum class Axis : uint8_t { Y, X };
    explicit Slide_Base(Axis axis);

    void Bind(eng::Node* layer, uint8_t direction, float limit);
    void Set_Limit(float limit);
    void Set_Pos(float position);

private:
    float Coord(eng::Vec2 point) const { return m_Axis == Axis::Y ? point.y : point.x; }
    float Layer_Pos() const;
    void Put_Layer(float position);
    float Clamp(float position) const;
    static uint32_t Now_Millis();

    Axis m_Axis;
    eng::Node* m_pLayer;
    uint8_t m_Direction;
    bool m_bPressed;
    float m_Offset;
    float m_Speed;
    // Whole milliseconds of the 32-bit clock: a float of seconds cannot hold a millisecond there.
    uint32_t m_Press_Time;
    float m_Press_Pos;
    bool m_bTap;
    float m_Tap_Origin;
    float m_Limit;
    float m_Last_Pos;
    float m_Rest_Time;
};
