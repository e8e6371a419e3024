/*
 * Owns up to three tables of underlays, each made by its own Init call, and answers counts and
 * position queries over them. The Add calls place entries at a cell's position, Set_Visible shows
 * those of the given areas, and Make_ICE spreads one more at a time. Slot::Set_Match raises the
 * broken flag that Make_ICE reads and then clears. Queries cope with a missing table, so callers
 * need not know which one the stage uses.
 */
#include "Slot_Mgr.h"

#include "Area.h"
#include "CResource.h"
#include "Slot.h"
#include "Stage.h"
#include "engine/log.h"
#include "engine/random.h"

Slot_Mgr::Slot_Mgr()
    : m_Stage(nullptr),
      m_Layer(nullptr),
      m_Slate(nullptr),
      m_Slate_Capacity(0),
      m_Slate_Placed(0),
      m_Ice(nullptr),
      m_Ice_Count(0),
      m_Ice_Broken(0),
      m_Jam(nullptr),
      m_Jam_Count(0) {}

Slot_Mgr::~Slot_Mgr() {
    delete[] m_Slate;
    delete[] m_Ice;
    delete[] m_Jam;
}

void Slot_Mgr::Init_Slot_Mgr_Slate(Stage* stage, eng::Node* layer, int n) {
    m_Stage = stage;
    m_Layer = layer;
    if (n > SLATE_MAX) {
        eng::log("===>> Slot_Mgr : cracker goal %d kept to %d entries", n, SLATE_MAX);
        n = SLATE_MAX;
    }
    m_Slate_Capacity = n > 0 ? n : 0;
    // A repeated call drops the old table first, which leaves pointers that cells got from
    // Add_Slate dangling; the cells must be given new ones.
    delete[] m_Slate;
    m_Slate = nullptr;
    if (n >= 1) {
        m_Slate = new SLATE[n];
        for (int i = 0; i < n; ++i) m_Slate[i].Init_SLATE(stage, layer);
    }
    m_Slate_Placed = 0;
}

void Slot_Mgr::Init_Slot_Mgr_Ice(Stage* stage, eng::Node* layer) {
    m_Stage = stage;
    m_Layer = layer;
    delete[] m_Ice;
    m_Ice = new ICE[ICE_MAX];
    for (int i = 0; i < ICE_MAX; ++i) m_Ice[i].Init_ICE(stage, layer);
}

void Slot_Mgr::Init_Slot_Mgr_Jam(Stage* stage, eng::Node* layer) {
    m_Stage = stage;
    m_Layer = layer;
    delete[] m_Jam;
    m_Jam = new JAM[JAM_MAX];
}

SLATE* Slot_Mgr::Add_Slate(Slot* cell, uint8_t lives, uint8_t area) {
    // Entries are handed out in order and are not taken back, so m_Slate_Placed is both the count
    // and the next index.
    if (!m_Slate || !cell || m_Slate_Placed >= m_Slate_Capacity) return nullptr;
    SLATE* s = &m_Slate[m_Slate_Placed++];
    s->Set_Life(lives);
    s->Set_Area(area);
    s->Set_Position(cell->Get_Pos_X(), cell->Get_Pos_Y());
    return s;
}

ICE* Slot_Mgr::Add_Ice(Slot* cell, uint8_t area) {
    if (!m_Ice || !cell) return nullptr;
    for (int i = 0; i < ICE_MAX; ++i) {
        // An entry that has a slot is taken, so the first one without a slot is used.
        if (m_Ice[i].Get_Slot()) continue;
        m_Ice[i].Set_Slot(cell);
        m_Ice[i].Set_Area(area);
        m_Ice[i].Set_Position(cell->Get_Pos_X(), cell->Get_Pos_Y());
        return &m_Ice[i];
    }
    return nullptr;
}

JAM* Slot_Mgr::Add_Jam(Slot* cell, uint8_t area) {
    if (!m_Jam || !cell || cell->Get_Col() >= MAP_COLS || cell->Get_Row() >= MAP_ROWS) return nullptr;
    // The entry is found by col and row alone, so two areas would share it; Stage::Check_Map
    // refuses sugar stages with more than one area.
    JAM* j = &m_Jam[Cell_Index(cell->Get_Col(), cell->Get_Row())];
    j->Init_JAM(m_Stage, m_Layer, cell);
    j->Set_Area(area);
    return j;
}

void Slot_Mgr::Make_ICE(uint8_t area) {
    if (m_Ice_Broken == 0 && m_Ice) {
        // The random start varies which entry spreads. If it is 100 and entries 100 to 127 find no
        // place, the second scan from 0 covers the whole table.
        const int start = static_cast<int>(eng::lrand48() % ICE_MAX);
        if (!CHK_Make_ICE(start, area)) CHK_Make_ICE(0, area);
    }
    // Cleared on both paths, so a break holds back one call only.
    m_Ice_Broken = 0;
}

bool Slot_Mgr::CHK_Make_ICE(int start, uint8_t area) {
    if (!m_Ice || !m_Stage || start < 0) return false;
    const int dc[4] = {0, 0, 1, -1}, dr[4] = {-1, 1, 0, 0};
    for (int i = start; i < ICE_MAX; ++i) {
        ICE& ice = m_Ice[i];
        Slot* cell = ice.Get_Slot();
        // Only an entry that is shown, at full scale and in the stage's current area may spread.
        if (!cell || !ice.Get_Visible() || ice.Get_Scale() != 1.0f || ice.Get_Area() != m_Stage->Get_Area_Index()) continue;
        Area* home = cell->Get_Area();
        if (!home) continue;
        for (int k = 0; k < 4; ++k) {
            // A neighbour at -1 is cast to 255, outside the grid; the k loop tries row - 1, row +
            // 1, col + 1, then col - 1.
            Slot* to = home->Get_Slot(static_cast<uint8_t>(cell->Get_Col() + dc[k]),
                                      static_cast<uint8_t>(cell->Get_Row() + dr[k]), false);
            if (!to || to->Get_ICE()) continue;
            g_Resource.Play_Sound("SOUND_BLOCK_APPEAR.wav");
            // A full table still plays the sound but places nothing.
            if (ICE* fresh = Add_Ice(to, area)) to->Set_ICE(fresh);
            return true;
        }
    }
    return false;
}

void Slot_Mgr::Process(float dt) {
    // Jam entries are stepped only when the first goal is sugar.
    if (g_Resource.Get_Map_Target_Type(0) != TARGET_SUGAR || !m_Jam) return;
    for (int i = 0; i < JAM_MAX; ++i) m_Jam[i].Process(dt);
}

int Slot_Mgr::Get_Count_SLATE(uint8_t area) const {
    int n = 0;
    for (int i = 0; i < m_Slate_Capacity && m_Slate; ++i) {
        // Counts by the sprite's visibility, so crackers of an area that is not shown are left out
        // even when they have lives. The ICE count below goes by life instead.
        if (m_Slate[i].Get_Visible() && (area == 255 || m_Slate[i].Get_Area() == area)) ++n;
    }
    return n;
}

int Slot_Mgr::Get_Count_ICE(uint8_t area) {
    int n = 0;
    for (int i = 0; i < ICE_MAX && m_Ice; ++i) {
        if (m_Ice[i].Get_Life() == 1 && (area == 255 || m_Ice[i].Get_Area() == area)) ++n;
    }
    m_Ice_Count = n;
    return n;
}

int Slot_Mgr::Get_Jam_Total(uint8_t area) {
    int n = 0;
    for (int i = 0; i < JAM_MAX && m_Jam; ++i) {
        if (m_Jam[i].Get_CHK() == 1 && (area == 255 || m_Jam[i].Get_Area() == area)) ++n;
    }
    m_Jam_Count = n;
    return n;
}

void Slot_Mgr::Set_Visible(bool visible, uint8_t a, uint8_t b) {
    if (!visible) return;
    for (int i = 0; i < m_Slate_Capacity && m_Slate; ++i) {
        // With one area to show, a and b may be the same; entries of other areas are hidden in the
        // same pass.
        uint8_t area = m_Slate[i].Get_Area();
        m_Slate[i].Set_Visible(area == a || area == b);
    }
    for (int i = 0; i < ICE_MAX && m_Ice; ++i) {
        uint8_t area = m_Ice[i].Get_Area();
        m_Ice[i].Set_Visible(area == a || area == b);
    }
    for (int i = 0; i < JAM_MAX && m_Jam; ++i) {
        uint8_t area = m_Jam[i].Get_Area();
        m_Jam[i].Set_Visible(area == a || area == b);
    }
}

void Slot_Mgr::Slot_Reset() {
    if (!m_Jam) return;
    for (int i = 0; i < JAM_MAX; ++i) m_Jam[i].Match_Reset();
}

bool Slot_Mgr::Covered_At(int col, int row) const {
    if (!m_Jam) return false;
    for (int i = 0; i < JAM_MAX; ++i) {
        const Slot* s = m_Jam[i].Get_Slot();
        // CHK must be 1 as well as the place matching, since an entry can have a slot without
        // being covered.
        if (m_Jam[i].Get_CHK() == 1 && s && s->Get_Col() == col && s->Get_Row() == row) return true;
    }
    return false;
}

bool Slot_Mgr::CHK_Jam_Col(uint8_t col) const {
    if (col >= MAP_COLS || !m_Jam) return false;
    for (int i = 0; i < JAM_MAX; ++i) {
        const Slot* s = m_Jam[i].Get_Slot();
        if (m_Jam[i].Get_CHK() == 1 && s && s->Get_Col() == col) return true;
    }
    return false;
}

bool Slot_Mgr::CHK_Jam_Row(uint8_t row) const {
    if (row >= MAP_ROWS || !m_Jam) return false;
    for (int i = 0; i < JAM_MAX; ++i) {
        const Slot* s = m_Jam[i].Get_Slot();
        if (m_Jam[i].Get_CHK() == 1 && s && s->Get_Row() == row) return true;
    }
    return false;
}

bool Slot_Mgr::CHK_Jam(uint8_t col, uint8_t row) const {
    if (col >= MAP_COLS || row >= MAP_ROWS) return false;
    return Covered_At(col, row);
}

bool Slot_Mgr::CHK_Jam_Rect(uint8_t col, uint8_t row, int w, int h) const {
    if (col >= MAP_COLS || row >= MAP_ROWS || !m_Jam) return false;
    for (int i = 0; i < JAM_MAX; ++i) {
        const Slot* s = m_Jam[i].Get_Slot();
        if (m_Jam[i].Get_CHK() != 1 || !s) continue;
        int c = s->Get_Col(), r = s->Get_Row();
        // Both ends are inclusive: col 2 with w 3 covers cols 2, 3 and 4. The rectangle may reach
        // past the grid, as nothing is indexed by it.
        if (c >= col && c <= col + w - 1 && r >= row && r <= row + h - 1) return true;
    }
    return false;
}

bool Slot_Mgr::CHK_Jam_Full() const {
    // Without a table there is nothing left to cover, so the answer is true.
    if (!m_Jam) return true;
    for (int i = 0; i < JAM_MAX; ++i) {
        if (m_Jam[i].Get_CHK() == 0) return false;
    }
    return true;
}
