/*
 * Runs one area's grid of cells as a unit: it places the cells, finds one by point or by column
 * and row, and passes use, reset and visibility changes on to them. Init_Make_Area has to come
 * first, since it tells each cell its area and position.
 */
#include "Make_Area.h"

Make_Area::Make_Area() : m_pOwner(nullptr), m_Index(0), m_X(0), m_Y(0) {}

void Make_Area::Init_Make_Area(Scene_Make* owner, eng::Node* layer, int area, float x, float y) {
    m_pOwner = owner;
    m_Index = area;
    m_X = x;
    m_Y = y;
    // Cells run down a column first: with 9 rows, i = 13 is column 1, row 4. Data_SLOT_Info::Index
    // must use the same order, or Get_Slot returns the wrong cell.
    for (int i = 0; i < MAP_CELLS; ++i) m_Slot[i].Init_Make_Slot(owner, layer, area, i / MAP_ROWS, i % MAP_ROWS);
}

Make_Slot* Make_Area::CHK_Collision(float x, float y) {
    for (Make_Slot& s : m_Slot) {
        if (s.CHK_Collision(x, y)) return &s;
    }
    return nullptr;
}

Make_Slot* Make_Area::Get_Slot(int col, int row) {
    if (col < 0 || col >= MAP_COLS || row < 0 || row >= MAP_ROWS) return nullptr;
    return &m_Slot[Data_SLOT_Info::Index(col, row)];
}

void Make_Area::Reset() {
    for (Make_Slot& s : m_Slot) {
        s.Reset_TTF();
        s.Reset_Block(false);
    }
}

void Make_Area::Slot_Use(bool use, int col_1, int row_1, int col_2, int row_2) {
    // Clamping keeps the part of the rectangle inside the grid: columns -1 to 1 become 0 to 1. One
    // wholly outside, such as columns 9 to 10, becomes 9 to 8 and marks nothing.
    if (col_1 < 0) col_1 = 0;
    if (row_1 < 0) row_1 = 0;
    if (col_2 > MAP_COLS - 1) col_2 = MAP_COLS - 1;
    if (row_2 > MAP_ROWS - 1) row_2 = MAP_ROWS - 1;
    for (int col = col_1; col <= col_2; ++col) {
        for (int row = row_1; row <= row_2; ++row) m_Slot[Data_SLOT_Info::Index(col, row)].Set_Use(use);
    }
}

void Make_Area::Set_Visible(bool visible) {
    for (Make_Slot& s : m_Slot) {
        if (visible) {
            if (!s.Get_Use()) {
                s.Set_Visible(true);
                s.Set_Visible_Connect(false);
            } else {
                // A cell in use gets no Set_Visible call here, so that state stays as it was.
                s.Set_Visible_Connect(true);
            }
            s.Set_Visible_Direction(true);
        } else {
            s.Set_Visible(false);
            s.Set_Visible_Direction(false);
            s.Set_Visible_Connect(false);
            s.Reset_Block(false);
        }
    }
}
