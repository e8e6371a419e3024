// One cracker under the pieces: one to three pictured lives, broken by clearing the piece above.
#pragma once

#include <cstdint>

namespace eng {
class Node;
class Sprite;
}  // namespace eng

class Stage;

class SLATE {
public:
    SLATE();

    // Makes the sprite (no picture until Set_Life), hidden until its area shows.
    void Init_SLATE(Stage* stage, eng::Node* layer);
    // 1..3 show the picture for those lives; other values keep the picture shown.
    void Set_Life(uint8_t lives);
    uint8_t Get_Life() const { return m_Life; }
    void Set_Area(uint8_t area) { m_Area = area; }
    uint8_t Get_Area() const { return m_Area; }
    void Set_Position(float x, float y);
    bool Get_Visible() const;
    // Only a live cracker changes.
    void Set_Visible(bool visible);
    // One hit from the removal of the piece above.
    void Match();
    eng::Sprite* Get_SPR() const { return m_SPR; }

private:
    Stage* m_Stage;
    eng::Sprite* m_SPR;
    uint8_t m_Life;
    uint8_t m_Area;
};
