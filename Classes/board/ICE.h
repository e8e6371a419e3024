// One jam cover under the pieces ("block_jam.png"): broken by one hit; spreads after a turn
// in which none broke.
#pragma once

#include <cstdint>

namespace eng {
class Node;
class Sprite;
}  // namespace eng

class Slot;
class Stage;

class ICE {
public:
    ICE();

    void Init_ICE(Stage* stage, eng::Node* layer);
    // Places the entry: a live jam on that cell.
    void Set_Slot(Slot* cell);
    Slot* Get_Slot() const { return m_Slot; }
    uint8_t Get_Life() const { return m_Life; }
    void Set_Area(uint8_t area) { m_Area = area; }
    uint8_t Get_Area() const { return m_Area; }
    // Moves the sprite there and shows it at full size.
    void Set_Position(float x, float y);
    bool Get_Visible() const;
    float Get_Scale() const;
    // Only a live jam changes; showing pops it in.
    void Set_Visible(bool visible);
    void Match();

private:
    Stage* m_Stage;
    Slot* m_Slot;
    eng::Sprite* m_SPR;
    uint8_t m_Life;
    uint8_t m_Area;
};
