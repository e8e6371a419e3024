// One area of the editor page: its 81 cell views, hit-testing, marking rectangles as in use,
// clearing, and showing or hiding the whole grid.
#pragma once

#include "Make_Slot.h"
#include "Map_Info.h"

class Make_Area {
public:
    Make_Area();

    void Init_Make_Area(Scene_Make* owner, eng::Node* layer, int area, float x, float y);

    // The cell whose square holds the point (shown or not), or null.
    Make_Slot* CHK_Collision(float x, float y);
    // Null for a Col or Row outside 0..8.
    Make_Slot* Get_Slot(int col, int row);
    void Reset();
    // Marks every cell from the first corner to the second, both included; nothing when a
    // first value is above its second.
    void Slot_Use(bool use, int col_1, int row_1, int col_2, int row_2);
    void Set_Visible(bool visible);

    int Get_Index() const { return m_Index; }

private:
    Scene_Make* m_pOwner;
    int m_Index;
    float m_X;  // the page origin handed in; cells place themselves
    float m_Y;
    Make_Slot m_Slot[MAP_CELLS];
};
