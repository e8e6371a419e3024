// Vertical drag-and-fling scrolling of one layer. Direction 1 keeps the layer's y in
// [0, limit], any other direction in [limit, 0]. Held by value.
#pragma once

#include "Slide_Base.h"

class SLOT_SLID : public Slide_Base {
public:
    SLOT_SLID() : Slide_Base(Axis::Y) {}
    void Init_SLOT_SLID(eng::Node* layer, uint8_t direction, float limit) { Bind(layer, direction, limit); }
    void Set_Pos_Y(float y) { Set_Pos(y); }
    void Set_Hight_Sliding(float limit) { Set_Limit(limit); }
};
