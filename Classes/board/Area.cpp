/*
 * Builds one section of the board from its map record, then serves lookups, resets and change
 * counts on its cells. Init_Area works in a fixed order: the used cells come first, because the
 * frame, the generators and the underlays all depend on them. Col counts upward and row counts to
 * the right, so the neighbour above a cell is col + 1. The area owns the cell array, and the
 * generator list only points into it. Later changes are counted here and passed on to the stage
 * when there is one.
 */
#include "Area.h"

#include "CResource.h"
#include "Map_Info.h"
#include "Slot_Mgr.h"
#include "Stage.h"
#include "engine/log.h"

namespace {

// Lists come from files and other tools: only count what the pointer really holds.
int List_Count(const void* list, int32_t count) {
    if (!list || count <= 0) return 0;
    return count > MAP_LIST_MAX ? MAP_LIST_MAX : count;
}

// Takes int so that a neighbour at col - 1 = -1 is told as outside the grid; squeezed into a byte
// it would turn into 255.
bool In_Grid(int col, int row) { return col >= 0 && col < MAP_COLS && row >= 0 && row < MAP_ROWS; }

}  // namespace

Area::Area()
    : m_Index(0),
      m_Stage(nullptr),
      m_Slot_Mgr(nullptr),
      m_Slots(nullptr),
      m_Count(0),
      m_Info(nullptr),
      m_Changes(0),
      m_Generators(),
      m_Generator_Count(0) {}

// The cells belong to the area, so pointers got from Get_Slot or Get_Generator end with it.
Area::~Area() { delete[] m_Slots; }

void Area::Keep_Sprites() {
    if (!m_Slots) return;
    for (int i = 0; i < m_Count; ++i) m_Slots[i].Keep_Sprites();
}

void Area::Init_Area(Stage* stage, eng::Node* layer, int index, Slot_Mgr* mgr, const DATA_AREA_INFO* info, float x0, float y0,
                     eng::Node* layer_upper) {
    m_Index = index;
    m_Stage = stage;
    m_Slot_Mgr = mgr;
    // Kept as a pointer, not copied: the record has to live as long as the area uses it, and
    // Underlays and Get_Info read it through this member.
    m_Info = info;
    m_Count = CELLS;
    m_Generator_Count = 0;
    // A repeated call replaces all cells, so slot pointers taken before it are no longer valid.
    delete[] m_Slots;
    m_Slots = new Slot[CELLS];

    for (int i = 0; i < CELLS; ++i) {
        Slot& s = m_Slots[i];
        s.Init_Slot(this, layer, layer_upper);
        s.Set_Use(0);
        // Without a direction grid every cell pulls downward.
        s.Set_Direction(info && info->Direction ? info->Direction->Code[i] : SLOT_DIRECTION_DOWN);
        s.Set_Col(static_cast<uint8_t>(i / MAP_ROWS));
        s.Set_Row(static_cast<uint8_t>(i % MAP_ROWS));
        // The 26 is half of SLOT_SIZE, which puts the position at the cell's centre. With nine
        // rows, i = 19 is col 2, row 1: x = x0 + 26 + 52 = x0 + 78, y = y0 + 26 + 104 = y0 + 130.
        s.Set_Position(x0 + 26 + (i % MAP_ROWS) * SLOT_SIZE, y0 + 26 + (i / MAP_ROWS) * SLOT_SIZE);
    }
    // Without a record the cells stay unused, with no frame and no generators.
    if (!info) return;

    const int masks = List_Count(info->Mask_From && info->Mask_To ? info->Mask_From : nullptr, info->Mask_Count);
    for (int k = 0; k < masks; ++k) {
        const Data_Block_Info& a = info->Mask_From[k];
        const Data_Block_Info& b = info->Mask_To[k];
        // Each pair spans a rectangle with both corners included: from (2, 3) to (4, 3) marks
        // three cells. Overlapping rectangles do no harm, and a pair whose end lies before its
        // start marks nothing.
        for (int c = a.Col; c <= b.Col && c < MAP_COLS; ++c) {
            for (int r = a.Row; r <= b.Row && r < MAP_ROWS; ++r) m_Slots[Cell_Index(c, r)].Set_Use(1);
        }
    }

    // Has to run before Border_Used, which reads the outline marks set here.
    Border_Unused();
    Border_Used();

    const int creates = List_Count(info->Create, info->Create_Count);
    for (int k = 0; k < creates; ++k) {
        const Data_Block_Info& c = info->Create[k];
        if (In_Grid(c.Col, c.Row)) m_Slots[Cell_Index(c.Col, c.Row)].Set_Create(1);
    }

    m_Generator_Count = 0;
    // Collected from the cells, not from the create list, so a cell listed twice counts once, an
    // unused one is left out, and the array of CELLS entries cannot overflow.
    for (int i = 0; i < CELLS; ++i) {
        if (m_Slots[i].Get_Use() == 1 && m_Slots[i].Get_Create() == 1) m_Generators[m_Generator_Count++] = &m_Slots[i];
    }

    const int links = List_Count(info->Connect_From && info->Connect_To ? info->Connect_From : nullptr, info->Connect_Count);
    for (int k = 0; k < links; ++k) {
        const Data_Connect_Info& from = info->Connect_From[k];
        const Data_Connect_Info& to = info->Connect_To[k];
        // Only the grid bounds are tested: a link may start from a cell that is not in use.
        if (!In_Grid(from.Col, from.Row)) continue;
        Slot& s = m_Slots[Cell_Index(from.Col, from.Row)];
        if (s.Get_Connected_Area() != SLOT_NONE) {
            eng::log("===>> Area %d : a second link from cell (%d, %d) replaces the first", index, from.Col, from.Row);
        }
        s.Set_Connected_Area(to.Area);
        s.Set_Connected_Col(to.Col);
        s.Set_Connected_Row(to.Row);
    }

    const int boxes = List_Count(info->Box, info->Box_Count);
    for (int k = 0; k < boxes; ++k) {
        const Data_Block_Info& b = info->Box[k];
        if (In_Grid(b.Col, b.Row)) m_Slots[Cell_Index(b.Col, b.Row)].Set_Box(true);
    }

    if (info->Bottom) Underlays();
}

// Needs m_Info->Bottom, which the caller tests, and the use marks from the masks. Sugar entries
// are made only when the stage's first target is sugar.
void Area::Underlays() {
    const uint8_t goal = g_Resource.Get_Map_Target_Type(0);
    const uint8_t area = static_cast<uint8_t>(m_Index);
    for (int i = 0; i < CELLS; ++i) {
        Slot& s = m_Slots[i];
        if (s.Get_Use() != 1) continue;
        const uint8_t c = m_Info->Bottom->Code[i];
        // Codes 20 to 29 become 1 to 10 lives; 22, for example, gives 3.
        if (c >= 20 && c <= 29) {
            s.Set_SLATE(m_Slot_Mgr->Add_Slate(&s, static_cast<uint8_t>(c - 19), area));
        } else if (c == 40) {
            s.Set_ICE(m_Slot_Mgr->Add_Ice(&s, area));
        } else if (goal == TARGET_SUGAR) {
            // With a sugar goal, every used cell without cracker or jam gets an entry, so that
            // sugar can be tracked there later. Only cells coded CODE_SUGAR start out covered.
            JAM* j = m_Slot_Mgr->Add_Jam(&s, area);
            s.Set_JAM(j);
            if (j && c == CODE_SUGAR) j->On_Jam();
        }
    }
}

// Cells beyond the grid count as unused, so the border code can ask for all eight neighbours of an
// edge cell.
bool Area::Used(int col, int row) const { return In_Grid(col, row) && m_Slots[Cell_Index(col, row)].Get_Use() == 1; }

// Picks the frame picture of each unused cell from its used neighbours. The four sides choose the
// shape, and for two adjoining or three used sides the diagonals choose the variant. A cell
// touched only at a diagonal gets no picture.
void Area::Border_Unused() {
    for (int i = 0; i < CELLS; ++i) {
        Slot& s = m_Slots[i];
        if (s.Get_Use() == 1) continue;
        const int c = i / MAP_ROWS, r = i % MAP_ROWS;
        const bool U = Used(c + 1, r), R = Used(c, r + 1), D = Used(c - 1, r), L = Used(c, r - 1);
        const bool UR = Used(c + 1, r + 1), DR = Used(c - 1, r + 1), DL = Used(c - 1, r - 1), UL = Used(c + 1, r - 1);
        const char* pic = nullptr;
        int level = 1;
        if (U && !R && !D && !L) {
            pic = "tile_hori_center_t_01.png", level = 2;
        } else if (R && !U && !D && !L) {
            pic = "tile_ver_center_t_02.png", level = 2;
        } else if (D && !U && !R && !L) {
            pic = "tile_hori_center_t_02.png", level = 2;
        } else if (L && !U && !R && !D) {
            pic = "tile_ver_center_t_01.png", level = 2;
        } else if (U && R && !D && !L) {
            // Used cells above and to the right make a bend; the "_n" variant is taken only when
            // the lower right and upper left cells are used as well.
            pic = DR && UL ? "tile_730h_n.png" : "tile_730h.png";
        } else if (R && D && !U && !L) {
            pic = UR && DL ? "tile_1030h_n.png" : "tile_1030h.png";
        } else if (D && L && !U && !R) {
            pic = UL && DR ? "tile_130h_n.png" : "tile_130h.png";
        } else if (U && L && !R && !D) {
            pic = UR && DL ? "tile_430h_n.png" : "tile_430h.png";
        } else if (U && D && !R && !L) {
            pic = "tile_hori_center.png";
        } else if (R && L && !U && !D) {
            pic = "tile_ver_center.png";
        } else if (U && R && L && !D) {
            pic = DR && DL ? "tile_ver_top.png"
                  : DR     ? "tile_ver_top_c_1.png"
                  : DL     ? "tile_ver_top_c_2.png"
                           : "tile_ver_top_c.png";
        } else if (U && R && D && !L) {
            pic = UL && DL ? "tile_hori_right.png"
                  : UL     ? "tile_hori_right_c_2.png"
                  : DL     ? "tile_hori_right_c_1.png"
                           : "tile_hori_right_c.png";
        } else if (R && D && L && !U) {
            pic = UR && UL ? "tile_ver_bottom.png"
                  : UR     ? "tile_ver_bottom_c_1.png"
                  : UL     ? "tile_ver_bottom_c_2.png"
                           : "tile_ver_bottom_c.png";
        } else if (U && D && L && !R) {
            pic = UR && DR ? "tile_hori_left.png"
                  : UR     ? "tile_hori_left_c_2.png"
                  : DR     ? "tile_hori_left_c_1.png"
                           : "tile_hori_left_c.png";
        } else if (U && R && D && L) {
            pic = "tile_only.png";
        }
        if (pic) {
            s.Make_OutLine(pic, level);
            // Border_Used and CHK_Slot_OutLine tell frame cells from plain unused ones by this
            // mark.
            s.Set_Make_OutLine(1);
        }
    }
}

// Picks the edge picture of each used cell. A cell with a single used side is settled by that side
// alone; the others go by which sides are framed.
void Area::Border_Used() {
    // An unused cell beside a used one always got its outline in Border_Unused, so for a used cell
    // a side is unframed only where the grid ends.
    auto framed = [this](int col, int row) {
        return In_Grid(col, row) && (Used(col, row) || m_Slots[Cell_Index(col, row)].Get_Make_OutLine() == 1);
    };
    for (int i = 0; i < CELLS; ++i) {
        Slot& s = m_Slots[i];
        if (s.Get_Use() != 1) continue;
        const int c = i / MAP_ROWS, r = i % MAP_ROWS;
        const bool U = Used(c + 1, r), R = Used(c, r + 1), D = Used(c - 1, r), L = Used(c, r - 1);
        const bool UR = Used(c + 1, r + 1), DR = Used(c - 1, r + 1), DL = Used(c - 1, r - 1), UL = Used(c + 1, r - 1);
        const bool FU = framed(c + 1, r), FR = framed(c, r + 1), FD = framed(c - 1, r), FL = framed(c, r - 1);
        const char* pic = nullptr;
        int level = 0;
        if (U && !R && !D && !L) {
            pic = "tile_t_00.png";
        } else if (R && !U && !D && !L) {
            pic = "tile_t_03.png";
        } else if (D && !U && !R && !L) {
            pic = "tile_t_06.png";
        } else if (L && !U && !R && !D) {
            pic = "tile_t_09.png";
        } else if (FU && FR && !FD && !FL) {
            pic = "t_ss_04.png";
        } else if (FR && FD && !FU && !FL) {
            pic = "t_ss_01.png";
        } else if (FD && FL && !FU && !FR) {
            pic = "t_ss_02.png";
        } else if (FU && FL && !FR && !FD) {
            pic = "t_ss_03.png";
        } else if ((FU && FD && !FR && !FL) || (FR && FL && !FU && !FD)) {
            pic = nullptr;
        } else if (FU && FR && FL && !FD) {
            // Reached on the bottom line of the grid: at col 0, row 4, with used cells left and
            // right, only the side below is unframed, and t_s_03 is drawn at level 2.
            if (!DL && !DR) pic = "t_s_03.png", level = 2;
        } else if (FU && FR && FD && !FL) {
            if (!DL && !UL) pic = "t_s_04.png", level = 2;
        } else if (FR && FD && FL && !FU) {
            if (!UL && !UR) pic = "t_s_01.png", level = 2;
        } else if (FU && FD && FL && !FR) {
            if (!DR && !UR) pic = "t_s_02.png", level = 2;
        }
        // Outer corners of the play field override the first choice.
        if (U && R && !D && !L && !DR && !UL) {
            // Away from the grid's edge all four sides are framed and the first choice left no
            // picture, so this is where an inner cell at a corner of the field gets one.
            pic = "t_ss_04.png";
        } else if (R && D && !U && !L && !UR && !DL) {
            pic = "t_ss_01.png";
        } else if (D && L && !U && !R && !UL && !DR) {
            pic = "t_ss_02.png";
        } else if (U && L && !R && !D && !UR && !DL) {
            pic = "t_ss_03.png";
        }
        if (pic) s.Make_OutLine(pic, level);
    }
}

// Get_Slot returns null for an unused cell when `any` is false, so a non-null answer means in use.
bool Area::CHK_Slot_Use(uint8_t col, uint8_t row) const { return Get_Slot(col, row, false) != nullptr; }

Slot* Area::CHK_Slot_OutLine(uint8_t col, uint8_t row) const {
    Slot* s = Get_Slot(col, row, true);
    return s && (s->Get_Use() == 1 || s->Get_Make_OutLine() == 1) ? s : nullptr;
}

// The first hit in cell order wins, and unused cells are tested too. Null before Init_Area or when
// nothing is hit.
Slot* Area::Collision_Slot(eng::Vec2 point) const {
    for (int i = 0; i < CELLS && m_Slots; ++i) {
        if (m_Slots[i].Collision(point)) return &m_Slots[i];
    }
    return nullptr;
}

void Area::Reset_Slot_Fill() {
    for (int i = 0; i < CELLS && m_Slots; ++i) m_Slots[i].Set_CHK_Fill(0);
}

// The count moves even without a stage. Compare it for equality only, since it wraps to 0 after
// the largest uint32_t.
void Area::Mark_Changed() {
    ++m_Changes;
    if (m_Stage) m_Stage->Area_Changed(m_Index);
}

void Area::Cell_Changed(const Slot& cell) {
    ++m_Changes;
    if (m_Stage) m_Stage->Cell_Changed(m_Index, cell.Get_Col(), cell.Get_Row());
}

// The marks are cleared before the counts move and the stage is told, so a look prompted by the
// change finds them already gone.
void Area::Reset_Slot_Empty() {
    for (int i = 0; i < CELLS && m_Slots; ++i) m_Slots[i].Set_CHK_Empty(0);
    Hold_Changed();
    Mark_Changed();
}

// Covers unused cells as well, because they carry the frame pictures.
void Area::Set_Visible(bool visible) {
    for (int i = 0; i < CELLS && m_Slots; ++i) m_Slots[i].Set_Visible(visible);
}

void Area::On_Area() {
    for (int i = 0; i < CELLS && m_Slots; ++i) {
        if (m_Slots[i].Get_Use() == 1) m_Slots[i].On_Area();
    }
}
