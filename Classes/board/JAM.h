// One sugar entry of a cell ("block_sugar.png"): a cover the player spreads by matching next
// to covered cells or by blasts that carry sugar.
#pragma once

#include <cstdint>

namespace eng {
class Node;
class Sprite;
}  // namespace eng

class Slot;
class Stage;

class JAM {
public:
    JAM();

    // Places the entry on the cell, not covered.
    void Init_JAM(Stage* stage, eng::Node* layer, Slot* cell);
    void Set_Slot(Slot* cell) { m_Slot = cell; }
    Slot* Get_Slot() const { return m_Slot; }
    void Set_Area(uint8_t area) { m_Area = area; }
    uint8_t Get_Area() const { return m_Area; }
    uint8_t Get_CHK() const { return m_Covered; }  // 255 never placed, 0 not covered, 1 covered
    uint8_t Get_Match() const { return m_Matched; }
    // A piece in the cell was removed, by a hit carrying `sugar` (CODE_SUGAR) or not (0).
    void Match(uint8_t sugar);
    void On_Jam();
    // A covered cell matched this turn covers its matched neighbours.
    void Process(float dt);
    void Match_Reset();
    void Set_Visible(bool visible);
    bool Get_Visible() const;
    void Match_Boom() { m_Boom = 1; }

private:
    Stage* m_Stage;
    Slot* m_Slot;
    eng::Sprite* m_SPR;
    uint8_t m_Covered;
    uint8_t m_Matched;
    uint8_t m_Boom;
    uint8_t m_Area;
};
