// One 9 x 9 section of the board, built once from its map record: the used cells, gravity,
// the frame of the play field, generators, links, goal boxes and the underlays.
#pragma once

#include <cstdint>

#include "Slot.h"
#include "engine/node.h"

class DATA_AREA_INFO;
class Slot_Mgr;
class Stage;

class Area : public eng::Layer {
public:
    static const int CELLS = MAP_CELLS;

    Area();
    ~Area() override;

    void Init_Area(Stage* stage, eng::Node* layer, int index, Slot_Mgr* mgr, const DATA_AREA_INFO* info, float x0, float y0,
                   eng::Node* layer_upper);

    // Null when col or row is above 8; else the cell when `any` or when the cell is used.
    Slot* Get_Slot(uint8_t col, uint8_t row, bool any) const {
        if (col >= MAP_COLS || row >= MAP_ROWS || !m_Slots) return nullptr;
        Slot* s = &m_Slots[Cell_Index(col, row)];
        return any || s->Get_Use() == 1 ? s : nullptr;
    }
    bool CHK_Slot_Use(uint8_t col, uint8_t row) const;
    Slot* CHK_Slot_OutLine(uint8_t col, uint8_t row) const;
    Slot* Collision_Slot(eng::Vec2 point) const;
    void Reset_Slot_Fill();
    void Reset_Slot_Empty();
    void Set_Visible(bool visible);
    // The cells' sprites go to the kept ones as the board goes.
    void Keep_Sprites();
    void On_Area();

    // Counts the changes to what lies in the area's cells (Slot::Changed): a resting piece that
    // found nowhere to go need not look again while the count stays the same.
    void Mark_Changed();
    // One cell changed: counted the same, but only the resting pieces beside it look again (a
    // piece at rest looks no farther than the cells around its own).
    void Cell_Changed(const Slot& cell);
    uint32_t Get_Changes() const { return m_Changes; }
    // Counts only what the empty marks are made of: pieces come or gone, fixed or freed in
    // place, the marks cleared.
    void Hold_Changed() { ++m_Hold_Changes; }
    uint32_t Get_Hold_Changes() const { return m_Hold_Changes; }

    int Get_Area_Index() const { return m_Index; }
    Stage* Get_Stage() const { return m_Stage; }
    Slot_Mgr* Get_Slot_Mgr() const { return m_Slot_Mgr; }
    const DATA_AREA_INFO* Get_Info() const { return m_Info; }
    int Get_Area_Col() const { return 9; }
    int Get_Area_Row() const { return 9; }
    Slot* Get_Slot_Index(int i) const { return m_Slots && i >= 0 && i < CELLS ? &m_Slots[i] : nullptr; }
    // The used cells that make new pieces, in cell order.
    int Get_Generator_Count() const { return m_Generator_Count; }
    Slot* Get_Generator(int i) const { return m_Generators[i]; }

    void Touch_Down(eng::Vec2) {}
    void Touch_Move(eng::Vec2) {}
    void Touch_Up(eng::Vec2) {}
    void Process(float) {}

    const char* typeName() const override { return "Area"; }

private:
    bool Used(int col, int row) const;
    void Border_Unused();
    void Border_Used();
    void Underlays();

    int m_Index;
    Stage* m_Stage;
    Slot_Mgr* m_Slot_Mgr;
    Slot* m_Slots;
    int m_Count;
    const DATA_AREA_INFO* m_Info;
    uint32_t m_Changes;
    uint32_t m_Hold_Changes = 0;
    Slot* m_Generators[CELLS];
    int m_Generator_Count;
};
