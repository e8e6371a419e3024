// Horizontal drag-and-fling scrolling of one layer, the twin of SLOT_SLID along x.
// Held by value.
#pragma once

#include "Slide_Base.h"

class LINE_SLID : public Slide_Base {
public:
    LINE_SLID() : Slide_Base(Axis::X) {}
    void Init_LINE_SLID(eng::Node* layer, uint8_t direction, float limit) { Bind(layer, direction, limit); }
    void Set_Pos_X(float x) { Set_Pos(x); }
    void Set_Width_Sliding(float limit) { Set_Limit(limit); }
};
