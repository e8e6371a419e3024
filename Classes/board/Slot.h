// One cell of an area: the piece resting in it, its underlays, its gravity direction, its
// link into another area and the marks the board keeps for falling and settling.
#pragma once

#include <cstdint>

#include "Board_Codes.h"
#include "Map_Info.h"
#include "engine/types.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

class Area;
class CBlock;
class ICE;
class JAM;
class SLATE;

class alignas(64) Slot {
public:
    Slot();

    void Init_Slot(Area* area, eng::Node* layer, eng::Node* layer_upper);
    // The cell's sprites go to the kept ones (Board_Sprites) as the board goes.
    void Keep_Sprites();
    void Set_Position(float x, float y);
    void Make_OutLine(const char* frame, int level);
    void Set_Mask(uint8_t code);
    void Set_Box(bool box);
    bool Get_Box() const;
    void Set_Match(uint8_t sugar);
    bool Collision(eng::Vec2 point) const;
    // The cell a piece here moves into: one step down its gravity, else through its link; null
    // at the end of its way. Fixed once the board is built (Cache_Next).
    Slot* Get_Next() const { return m_Next; }
    Slot* Find_Next() const;
    void Cache_Next() { m_Next = Find_Next(); }
    bool CHK_Drop() const;
    void Set_Visible(bool visible);
    void On_Area();

    Area* Get_Area() const { return m_Area; }
    CBlock* Get_Block() const { return m_Block; }
    // The piece on the cell; none where the cell is not part of the board.
    CBlock* Get_Used_Block() const { return m_Use == 1 ? m_Block : nullptr; }
    void Set_Block(CBlock* block) {
        if (m_Block == block) return;
        m_Block = block;
        Holder_Changed();
    }
    eng::Sprite* Get_SPR() const { return m_SPR; }
    eng::Sprite* Get_OutLine() const { return m_SPR_OutLine; }
    eng::Sprite* Get_Mask() const { return m_SPR_Mask; }
    uint8_t Get_Box_Flag() const { return m_Box; }
    void Set_Make_OutLine(uint8_t v) { m_Make_OutLine = v; }
    uint8_t Get_Make_OutLine() const { return m_Make_OutLine; }
    void Set_SLATE(SLATE* s) { m_SLATE = s; }
    SLATE* Get_SLATE() const { return m_SLATE; }
    void Set_ICE(ICE* i) { m_ICE = i; }
    ICE* Get_ICE() const { return m_ICE; }
    void Set_JAM(JAM* j) { m_JAM = j; }
    JAM* Get_JAM() const { return m_JAM; }
    void Set_Create(uint8_t v) { m_Create = v; }
    uint8_t Get_Create() const { return m_Create; }
    void Set_Direction(uint8_t d) { m_Direction = d; }
    uint8_t Get_Direction() const { return m_Direction; }
    void Set_Connected_Area(uint8_t v) { m_Connected_Area = v; }
    void Set_Connected_Col(uint8_t v) { m_Connected_Col = v; }
    void Set_Connected_Row(uint8_t v) { m_Connected_Row = v; }
    uint8_t Get_Connected_Area() const { return m_Connected_Area; }
    uint8_t Get_Connected_Col() const { return m_Connected_Col; }
    uint8_t Get_Connected_Row() const { return m_Connected_Row; }
    void Set_CHK_Fill(uint8_t v) { m_CHK_Fill = v; }
    uint8_t Get_CHK_Fill() const { return m_CHK_Fill; }
    void Set_CHK_Empty(uint8_t v) { m_CHK_Empty = v; }
    uint8_t Get_CHK_Empty() const { return m_CHK_Empty; }
    void Set_Back_Slot_Area(uint8_t v) { m_Back_Area = v; }
    void Set_Back_Slot_Col(uint8_t v) { m_Back_Col = v; }
    void Set_Back_Slot_Row(uint8_t v) { m_Back_Row = v; }
    uint8_t Get_Back_Slot_Area() const { return m_Back_Area; }
    uint8_t Get_Back_Slot_Col() const { return m_Back_Col; }
    uint8_t Get_Back_Slot_Row() const { return m_Back_Row; }
    void Set_Use(uint8_t v) { m_Use = v; }
    uint8_t Get_Use() const { return m_Use; }
    float Get_Pos_X() const { return m_X; }
    float Get_Pos_Y() const { return m_Y; }
    void Set_Col(uint8_t v) { m_Col = v; }
    uint8_t Get_Col() const { return m_Col; }
    void Set_Row(uint8_t v) { m_Row = v; }
    uint8_t Get_Row() const { return m_Row; }

    // The upstream cell named by the back link, or null.
    Slot* Get_Back_Slot() const;

    // A piece that starts through a link holds its far cell for the whole trip, so that nothing
    // else moves in meanwhile (the piece would arrive at a taken cell and wait there).
    void Set_Link_Block(CBlock* block) {
        if (m_Link_Block == block) return;
        m_Link_Block = block;
        Changed();
    }
    // That piece while it is still on its way here, else null.
    CBlock* Get_Link_Block() const;
    // No piece rests here and none is on its way in through a link.
    bool Is_Free() const { return !m_Block && !Get_Link_Block(); }

    // The areas (bit per area) with a link that leads into this cell: their pieces at the link
    // look here to know whether they may leave.
    void Add_Link_Source(int area) { m_Link_Sources = static_cast<uint8_t>(m_Link_Sources | 1u << area); }
    // What lies in the cell changed (its piece, a piece on its way in, or the state or fixing
    // of its piece): resting pieces that look at it must look again.
    void Changed();
    // The piece the cell holds changed: Changed, and the area's count of pieces come and gone.
    void Holder_Changed();

private:
    // What the board's scans read of every cell each frame first, in one memory line; the
    // pictures after.
    CBlock* m_Block;
    Slot* m_Next;
    CBlock* m_Link_Block;
    Area* m_Area;
    uint8_t m_Use;
    uint8_t m_Create;
    uint8_t m_Direction;
    uint8_t m_CHK_Fill;
    uint8_t m_CHK_Empty;
    uint8_t m_Connected_Area, m_Connected_Col, m_Connected_Row;
    uint8_t m_Back_Area, m_Back_Col, m_Back_Row;
    uint8_t m_Col, m_Row;
    uint8_t m_Link_Sources;
    float m_X, m_Y;
    SLATE* m_SLATE;
    ICE* m_ICE;
    JAM* m_JAM;
    eng::Node* m_Layer;
    eng::Node* m_Layer_Upper;
    eng::Sprite* m_SPR;
    eng::Sprite* m_SPR_Mask;
    eng::Sprite* m_SPR_OutLine;
    uint8_t m_Box;
    uint8_t m_Make_OutLine;
};
