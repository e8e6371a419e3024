// The keeper of a stage's underlays: the one table its first goal asks for (crackers, jam or
// sugar), their counts, their visibility per area and the sugar queries of blasts.
#pragma once

#include <cstdint>

#include "ICE.h"
#include "Map_Info.h"
#include "JAM.h"
#include "SLATE.h"

namespace eng {
class Node;
}

class Slot;
class Stage;

class Slot_Mgr {
public:
    static const int ICE_MAX = 128;
    static const int JAM_MAX = MAP_CELLS;
    static const int SLATE_MAX = MAP_AREA_MAX * MAP_CELLS;  // no stage has more cracker cells

    Slot_Mgr();
    ~Slot_Mgr();
    Slot_Mgr(const Slot_Mgr&) = delete;
    Slot_Mgr& operator=(const Slot_Mgr&) = delete;

    void Init_Slot_Mgr_Slate(Stage* stage, eng::Node* layer, int n);
    void Init_Slot_Mgr_Ice(Stage* stage, eng::Node* layer);
    void Init_Slot_Mgr_Jam(Stage* stage, eng::Node* layer);

    // Null when the table is missing or full.
    SLATE* Add_Slate(Slot* cell, uint8_t lives, uint8_t area);
    ICE* Add_Ice(Slot* cell, uint8_t area);
    JAM* Add_Jam(Slot* cell, uint8_t area);

    void Set_Match_ICE(bool broken) { m_Ice_Broken = broken ? 1 : 0; }
    bool Get_Match_ICE() const { return m_Ice_Broken != 0; }
    // The jam's spreading step at the end of a turn: one new jam beside a live one of the area
    // on screen, unless a jam was broken during the turn.
    void Make_ICE(uint8_t area);
    bool CHK_Make_ICE(int start, uint8_t area);
    void Process(float dt);

    int Get_Count_SLATE(uint8_t area) const;  // 255: any area
    int Get_Count_ICE(uint8_t area);
    int Get_Jam_Total(uint8_t area);
    // Shows the underlays of areas a and b, hides the others; false does nothing.
    void Set_Visible(bool visible, uint8_t a, uint8_t b);
    void Slot_Reset();

    bool CHK_Jam_Col(uint8_t col) const;
    bool CHK_Jam_Row(uint8_t row) const;
    bool CHK_Jam(uint8_t col, uint8_t row) const;
    bool CHK_Jam_Rect(uint8_t col, uint8_t row, int w, int h) const;
    bool CHK_Jam_Full() const;
    void Set_Jam() {}

    // Read access for dumps and tests.
    int Get_Slate_Capacity() const { return m_Slate_Capacity; }
    int Get_Slate_Placed() const { return m_Slate_Placed; }
    const SLATE* Get_Slate(int i) const { return m_Slate && i >= 0 && i < m_Slate_Capacity ? &m_Slate[i] : nullptr; }
    const ICE* Get_Ice(int i) const { return m_Ice && i >= 0 && i < ICE_MAX ? &m_Ice[i] : nullptr; }
    const JAM* Get_Jam(int i) const { return m_Jam && i >= 0 && i < JAM_MAX ? &m_Jam[i] : nullptr; }
    bool Has_Slate() const { return m_Slate != nullptr; }
    bool Has_Ice() const { return m_Ice != nullptr; }
    bool Has_Jam() const { return m_Jam != nullptr; }

private:
    bool Covered_At(int col, int row) const;

    Stage* m_Stage;
    eng::Node* m_Layer;
    SLATE* m_Slate;
    int m_Slate_Capacity;
    int m_Slate_Placed;
    ICE* m_Ice;
    int m_Ice_Count;
    uint8_t m_Ice_Broken;
    JAM* m_Jam;
    int m_Jam_Count;
};
