// The editor's editing: what a touch does to the document in each step, the back key, the
// redraw of the current area from the document (Apply) and the panels' results (Box_Result).
#include <cstdio>

#include "CResource.h"
#include "Global_Func.h"
#include "Make_Code.h"
#include "Make_Widgets.h"
#include "Scene_Make.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"

namespace {

// The editor places what it has a picture for, each on its layer; links go on the top layer of
// any cell.
bool Is_Main_Code(int c) { return Make_Code_Layer(c) == Make_Layer::Main; }

bool Is_Top_Code(int c) { return Make_Code_Layer(c) == Make_Layer::Top && !CODE_LINK.Has(c); }

bool Is_Bottom_Code(int c) { return Make_Code_Layer(c) == Make_Layer::Bottom; }

bool Is_Link_Code(int c) { return CODE_LINK.Has(c) || c == CODE_TOP_NONE; }

// A cage holds only a plain piece or a special.
bool Cage_Fits(int main) { return main < CODE_CAKE.First || (main >= CODE_LINE_VER.First && main <= CODE_COLOUR_BOMB); }

// The editor also reads a first goal of 110 (the candy's glass box) as a candy goal.
constexpr int kTarget_Candy_Box = 110;

// The area is part of the match because a connection's two ends may lie in different areas, where
// the same column and row name different cells.
bool Same_Cell(const Data_Connect_Info& c, int area, int col, int row) { return c.Area == area && c.Col == col && c.Row == row; }

// Position of (col, row) in a list of cells, -1 when absent.
int Find_Cell(const Data_Block_Info* list, int count, int col, int row) {
    // A null list counts as empty. The scan stops at MAP_LIST_MAX even if the stored count is
    // larger, so a bad count cannot lead it past the list's capacity.
    for (int i = 0; list && i < count && i < MAP_LIST_MAX; ++i) {
        if (list[i].Col == col && list[i].Row == row) return i;
    }
    return -1;
}

// Toggles a cell in a generator or goal-box list (at most Scene_Make::kCreate_Max entries);
// true when the cell is in the list afterwards.
bool Toggle_Cell(Data_Block_Info* list, int32_t& count, int col, int row) {
    const int at = Find_Cell(list, count, col, row);
    if (at >= 0) {
        // Closes the gap and keeps the order of the rest: with A, B, C and B toggled, at is 1, C
        // moves to index 1 and the count falls to 2.
        for (int i = at; i + 1 < count; ++i) list[i] = list[i + 1];
        --count;
        return false;
    }
    // A full list refuses the new cell and the answer is false, so the caller draws the cell as
    // not listed, which matches the document.
    if (count >= Scene_Make::kCreate_Max) return false;
    list[count++] = Data_Block_Info(static_cast<uint8_t>(col), static_cast<uint8_t>(row));
    return true;
}

// Palette cell and picture of a code picked in the chooser; -1 for a code it has no place for.
int Palette_Cell_Of(int code) {
    // The first match wins. Cell 13 serves both the cracker and the waffle pictures.
    if (CODE_COLOUR.Has(code)) return 1;
    if (CODE_CAKE.Pictured(code)) return 6;
    if (CODE_CRACKER.Pictured(code)) return 13;
    if (CODE_LINE_VER.Has(code)) return 3;
    if (CODE_LINE_HORI.Has(code)) return 2;
    if (CODE_AREA_BOMB.Has(code)) return 4;
    if (code == CODE_COLOUR_BOMB) return 5;
    if (CODE_WAFFLE.Pictured(code)) return 13;
    if (CODE_GLASS.Pictured(code)) return 8;
    if (CODE_COOKIE.Has(code)) return 9;
    if (CODE_MOVES.Pictured(code)) return 10;
    if (CODE_TIMER.Has(code)) return 11;
    if (CODE_LINK.Has(code)) return 12;
    return -1;
}

}  // namespace

// ---------------------------------------------------------------- touches

bool Scene_Make::onTouchBegan(const eng::Touch& touch) {
    const eng::Vec2 p = touch.location;
    // Cleared before the panels see the touch, so each early return below leaves it false. It
    // turns true only for a touch that reaches the grid or palette, and onTouchEnded relies on
    // that.
    m_bTouch_Edit = false;
    m_Box_Stage.Touch_Down(p);
    m_Box_Area.Touch_Down(p);
    m_Box_Slot.Touch_Down(p);
    m_Box_Set.Touch_Down(p);
    if (m_Box_Block.Touch_Down(p)) return true;
    if (!m_bRun) return true;
    m_bTouch_Edit = true;

    // The slot is null when the touch hits no cell. The handlers below accept that, and
    // Touch_Shape even uses it to drop a started rectangle or connection.
    Make_Slot* slot = m_Make_Area[m_Area_Current].CHK_Collision(p.x, p.y);
    switch (m_Step) {
        case STEP_STRUCTURE: Touch_Shape(slot, p); break;
        case STEP_DIRECTION: Touch_Direction(slot); break;
        case STEP_PIECES:
            Touch_Palette(p);
            // Touch_Palette calls Set_Run(false) when it opens the chooser, so the flag is read
            // again here: the touch that opens the chooser must not also place a piece.
            if (m_bRun) Touch_Block(slot);
            break;
        default: break;
    }
    return true;
}

void Scene_Make::onTouchMoved(const eng::Touch& touch) {
    const eng::Vec2 p = touch.location;
    m_Box_Stage.Touch_Move(p);
    m_Box_Area.Touch_Move(p);
    m_Box_Slot.Touch_Move(p);
    m_Box_Set.Touch_Move(p);
    m_Box_Block.Touch_Move(p);
}

void Scene_Make::onTouchEnded(const eng::Touch& touch) {
    const eng::Vec2 p = touch.location;
    m_Box_Stage.Touch_Up(p);
    m_Box_Area.Touch_Up(p);
    m_Box_Slot.Touch_Up(p);
    m_Box_Set.Touch_Up(p);
    m_Box_Block.Touch_Up(p);
    // A touch that began on a panel (a stage picked on release) never finishes a rectangle.
    const bool edit = m_bTouch_Edit;
    // The flag is copied and cleared first, so it never outlives its touch, whichever way the
    // function returns.
    m_bTouch_Edit = false;
    // The rectangle is the one edit completed on release; the other shape modes, the directions
    // and the pieces act when the touch begins.
    if (!edit || !m_bRun || m_Step != STEP_STRUCTURE || m_Shape_Mode != SHAPE_SLOT) return;
    Finish_Rectangle(m_Make_Area[m_Area_Current].CHK_Collision(p.x, p.y));
}

void Scene_Make::onKeyReleased(eng::Key key) {
    if (key != eng::Key::Back || m_bBack_Key) return;
    g_Resource.Play_Sound("SOUND_BUTTON.wav");
    // One press closes one thing: the stage panel comes first, then the confirm or message box,
    // and only with neither on screen is the question about leaving asked.
    if (m_Box_Stage.Get_Visible()) {
        m_Box_Stage.Callback_Cancle(nullptr);
        return;
    }
    // The back key answers the confirm or message box as its NO (or OK) would.
    if (m_Box.Get_Visible()) {
        if (m_Box.Get_Type() == Make_Box::TYPE_MESSAGE) {
            m_Box.Callback_Yes(nullptr);
        } else {
            m_Box.Callback_No(nullptr);
        }
        return;
    }
    Ask_Leave();
}

void Scene_Make::Touch_Shape(Make_Slot* slot, eng::Vec2 point) {
    DATA_AREA_INFO* rec = Get_DATA_AREA_INFO();
    if (!rec) return;
    switch (m_Shape_Mode) {
        case SHAPE_SLOT:
            if (slot) {
                // Only the first corner is stored here, in elements 0 and 1. Finish_Rectangle
                // fills 2 and 3 on release. A touch off the grid sets them all to -1, which makes
                // the release do nothing.
                m_Slot_Anchor[0] = slot->Get_Col();
                m_Slot_Anchor[1] = slot->Get_Row();
            } else {
                for (int32_t& v : m_Slot_Anchor) v = -1;
            }
            break;
        case SHAPE_BLOCK:
            if (!slot) break;
            // Toggle_Cell changes the document and its answer sets the mark on the view, so the
            // two agree even when a full list refuses the cell.
            slot->Create(Toggle_Cell(rec->Create, rec->Create_Count, slot->Get_Col(), slot->Get_Row()));
            Set_Count_Item(SHAPE_BLOCK, rec->Create_Count);
            break;
        case SHAPE_CONNECT:
            if (slot) {
                Touch_Connect(slot);
            } else if (point.y > kConnect_Cancel_Y) {
                for (int32_t& v : m_Connect_Start) v = -1;
            }
            break;
        case SHAPE_BOX:
            if (!slot) break;
            slot->Set_Box(Toggle_Cell(rec->Box, rec->Box_Count, slot->Get_Col(), slot->Get_Row()));
            Set_Count_Item(SHAPE_BOX, rec->Box_Count);
            break;
        default: break;
    }
}

void Scene_Make::Finish_Rectangle(Make_Slot* slot) {
    if (!slot) {
        for (int32_t& v : m_Slot_Anchor) v = -1;
        return;
    }
    DATA_AREA_INFO* rec = Get_DATA_AREA_INFO();
    // A negative anchor means the touch began off the grid, so there is no first corner to build a
    // rectangle from.
    if (!rec || m_Slot_Anchor[0] < 0 || m_Slot_Anchor[1] < 0) return;
    m_Slot_Anchor[2] = slot->Get_Col();
    m_Slot_Anchor[3] = slot->Get_Row();
    // Sorts each axis on its own, columns for k = 0 and rows for k = 1, so a drag in any direction
    // gives the low corner first. A drag from (6,2) to (3,5) swaps only the columns and becomes
    // (3,2) to (6,5).
    for (int k = 0; k < 2; ++k) {
        if (m_Slot_Anchor[2 + k] < m_Slot_Anchor[k]) {
            const int32_t t = m_Slot_Anchor[k];
            m_Slot_Anchor[k] = m_Slot_Anchor[2 + k];
            m_Slot_Anchor[2 + k] = t;
        }
    }
    const Data_Block_Info from(static_cast<uint8_t>(m_Slot_Anchor[0]), static_cast<uint8_t>(m_Slot_Anchor[1]));
    const Data_Block_Info to(static_cast<uint8_t>(m_Slot_Anchor[2]), static_cast<uint8_t>(m_Slot_Anchor[3]));
    // The view is changed only if the document took the rectangle, so a refused one is not shown
    // as usable cells.
    if (rec->Add_Mask(from, to)) { m_Make_Area[m_Area_Current].Slot_Use(true, from.Col, from.Row, to.Col, to.Row); }
    Set_Count_Item(SHAPE_SLOT, rec->Mask_Count);
}

// Marks connection `number` of `area`'s list on the views of both its ends.
void Scene_Make::Mark_Connection(int area, int number, bool show) {
    DATA_AREA_INFO* rec = Get_Record(area);
    // The ends are read from the list by number, so a connection must still be in its list when it
    // is unmarked.
    if (!rec || number < 0 || number >= rec->Connect_Count) return;
    const Data_Connect_Info ends[2] = {rec->Connect_From[number], rec->Connect_To[number]};
    for (int e = 0; e < 2; ++e) {
        if (ends[e].Area >= MAP_AREA_MAX) continue;
        if (Make_Slot* s = m_Make_Area[ends[e].Area].Get_Slot(ends[e].Col, ends[e].Row)) {
            // The first end is passed as the start (e == 0), the second as the finish. Hiding
            // passes -1 in place of the number.
            s->Connect(show, e == 0, show ? number : -1);
        }
    }
}

void Scene_Make::Touch_Connect(Make_Slot* slot) {
    // Touch_Shape has already checked that the current record exists, so rec is used without a
    // test. What follows depends on m_Connect_Start: no start yet, a start in another cell, or a
    // second touch on the start itself.
    DATA_AREA_INFO* rec = Get_DATA_AREA_INFO();
    const int a = m_Area_Current;
    const int col = slot->Get_Col();
    const int row = slot->Get_Row();
    // A generator cell cannot be an end of a connection. The touch is ignored and a pending start
    // stays pending.
    if (Find_Cell(rec->Create, rec->Create_Count, col, row) >= 0) return;

    if (m_Connect_Start[0] < 0) {
        m_Connect_Start[0] = a;
        m_Connect_Start[1] = col;
        m_Connect_Start[2] = row;
        // A cell that already belongs to a connection in this list keeps the mark it has.
        // Otherwise it is marked with Connect_Count, the number the next connection is due to get.
        bool used = false;
        for (int i = 0; i < rec->Connect_Count && !used; ++i) {
            used = Same_Cell(rec->Connect_From[i], a, col, row) || Same_Cell(rec->Connect_To[i], a, col, row);
        }
        if (!used) slot->Connect(true, true, rec->Connect_Count);
    } else if (m_Connect_Start[0] != a || m_Connect_Start[1] != col || m_Connect_Start[2] != row) {
        // The connection is stored in the list of the area where it starts, which may not be the
        // area on screen. Its number is that list's count, taken before Add_Connect can change it.
        DATA_AREA_INFO* start = Get_Record(m_Connect_Start[0]);
        const int number = start ? start->Connect_Count : 0;
        const Data_Connect_Info from(static_cast<uint8_t>(m_Connect_Start[0]), static_cast<uint8_t>(m_Connect_Start[1]),
                                     static_cast<uint8_t>(m_Connect_Start[2]));
        const Data_Connect_Info to(static_cast<uint8_t>(a), static_cast<uint8_t>(col), static_cast<uint8_t>(row));
        if (start && start->Add_Connect(from, to)) slot->Connect(true, false, number);
        // The start is dropped whether or not Add_Connect took the connection, so the next touch
        // begins a new pair.
        for (int32_t& v : m_Connect_Start) v = -1;
    } else {
        // Touching the start again deletes the first connection in this area's list that has the
        // cell as either end.
        int found = -1;
        for (int i = 0; i < rec->Connect_Count && found < 0; ++i) {
            if (Same_Cell(rec->Connect_From[i], a, col, row) || Same_Cell(rec->Connect_To[i], a, col, row)) found = i;
        }
        if (found >= 0) {
            // Must come before the shift: afterwards entry `found` holds the next connection, and
            // the wrong cells would lose their marks.
            Mark_Connection(a, found, false);
            for (int i = found; i + 1 < rec->Connect_Count; ++i) {
                rec->Connect_From[i] = rec->Connect_From[i + 1];
                rec->Connect_To[i] = rec->Connect_To[i + 1];
            }
            --rec->Connect_Count;
            // The entries after the removed one have each moved down by one, so their cells need
            // new numbers. With five connections and number 1 removed, the old 2, 3 and 4 are
            // marked again as 1, 2 and 3.
            for (int i = found; i < rec->Connect_Count; ++i) Mark_Connection(a, i, true);
        }
        for (int32_t& v : m_Connect_Start) v = -1;
    }
    // This shows the current area's count, so it stays the same when the new connection went into
    // another area's list.
    Set_Count_Item(SHAPE_CONNECT, rec->Connect_Count);
}

void Scene_Make::Touch_Direction(Make_Slot* slot) {
    DATA_AREA_INFO* rec = Get_DATA_AREA_INFO();
    if (!slot || !rec || m_Direction_Mode < 1 || m_Direction_Mode > 4) return;
    // Modes 1 to 4 map onto four consecutive codes beginning at MAP_DIRECTION_LEFT: mode 1 gives
    // that code itself, mode 3 gives it plus 2. Any other mode was turned away above.
    const uint8_t code = static_cast<uint8_t>(MAP_DIRECTION_LEFT + m_Direction_Mode - 1);
    // Goes through Make_Direction because a record's Direction grid may be null, as Apply's own
    // test shows.
    rec->Make_Direction()->Set(slot->Get_Col(), slot->Get_Row(), code);
    slot->Set_Direction(code);
    slot->Set_Visible_Direction(true);
}

void Scene_Make::Touch_Palette(eng::Vec2 point) {
    int cell = -1;
    for (int j = 0; j < kPalette_Count; ++j) {
        // Hidden cells are skipped, so cell 13 cannot be picked while Show_Goal_Palette hides it.
        if (m_pPalette[j]->visible() && m_pPalette[j]->boundingBox().contains(point)) {
            cell = j;
            break;
        }
    }
    if (cell < 0) return;
    m_pPalette_Frame->setPosition(m_pPalette[cell]->position());
    int family = -1;
    switch (cell) {
        case 0: m_Piece_Select = 0; break;
        case 7: m_Piece_Select = 120; break;
        case 13:
            // The goal's cell follows the first goal. The goals listed have a single piece,
            // selected at once; for the others the chooser opens on family 13.
            switch (m_Map_Info.Target[0].Type) {
                case 30: m_Piece_Select = 30; break;
                case 40: m_Piece_Select = 40; break;
                case 100:
                case 110: m_Piece_Select = 100; break;
                case 130: m_Piece_Select = 130; break;
                default: family = 13; break;
            }
            break;
        default: family = cell; break;
    }
    // A piece selected directly needs no chooser. In the other case m_Piece_Select keeps its old
    // value until Box_Result receives the choice.
    if (family < 0) return;
    // Editing stops while the chooser is open; Box_Result starts it again.
    Set_Run(false);
    m_Box_Block.Set_Type(family);
    m_Box_Block.Set_Visible(true);
}

// Draws a cell's three layers from the document.
void Scene_Make::Redraw_Slot(Make_Slot* slot) {
    // The record is not tested here, so callers must have made sure that the current area has one.
    const DATA_AREA_INFO* rec = Get_DATA_AREA_INFO();
    const int col = slot->Get_Col();
    const int row = slot->Get_Row();
    // Clears the cell first, so a layer whose code has become 0 leaves no old picture behind. For
    // the same reason a 0 in the top or bottom layer is skipped below: passing it on would ask for
    // another clear.
    slot->Set_Block(0);
    slot->Set_Block(rec->Base.Get(col, row));
    if (rec->Top && rec->Top->Get(col, row)) slot->Set_Block(rec->Top->Get(col, row));
    if (rec->Bottom && rec->Bottom->Get(col, row)) slot->Set_Block(rec->Bottom->Get(col, row));
}

void Scene_Make::Touch_Block(Make_Slot* slot) {
    DATA_AREA_INFO* rec = Get_DATA_AREA_INFO();
    if (!slot || !rec || m_Piece_Select < 0) return;
    const int col = slot->Get_Col();
    const int row = slot->Get_Row();
    const int s = m_Piece_Select;
    Data_SLOT_Info* top = rec->Make_Top();
    Data_SLOT_Info* bottom = rec->Make_Bottom();

    // A cell outside the area's shape takes only links and the empty top code. Erasing there
    // touches the top layer alone, and any other piece is ignored without a redraw.
    if (!slot->Get_Use()) {
        if (s == 0) {
            top->Set(col, row, 0);
        } else if (Is_Link_Code(s)) {
            top->Set(col, row, static_cast<uint8_t>(s));
        } else {
            return;
        }
        Redraw_Slot(slot);
        return;
    }

    // Goal objects of the main layer and goal obstacles of the bottom layer never share a cell.
    // Only the codes listed go: a waffle of two lives or a cracker of two or three stays.
    switch (m_Map_Info.Target[0].Type) {
        case TARGET_CRACKER:
        case TARGET_JAM:
        case TARGET_SUGAR: {
            // This runs before the selection is written, so it acts on what the cell held before
            // the touch. With a jam goal, painting over a candy first sets the main layer to 0.
            const int main = rec->Base.Get(col, row);
            if (main == CODE_GINGERBREAD || main == CODE_WAFFLE.First || main == CODE_CANDY) rec->Base.Set(col, row, 0);
            break;
        }
        case TARGET_GINGERBREAD:
        case TARGET_WAFFLE.First:
        case TARGET_CANDY:
        case kTarget_Candy_Box: {
            const int under = bottom->Get(col, row);
            if (under == CODE_CRACKER.First || under == CODE_JAM || under == CODE_SUGAR) bottom->Set(col, row, 0);
            break;
        }
        default: break;
    }

    if (s == 0) {
        rec->Base.Set(col, row, 0);
        top->Set(col, row, 0);
        bottom->Set(col, row, 0);
    } else if (Is_Main_Code(s)) {
        rec->Base.Set(col, row, static_cast<uint8_t>(s));
    } else if (s == CODE_CAGE) {
        // The cage is tested ahead of the general top-layer case, which would place it without
        // looking at the main piece. The main layer is read after the goal rule, so a piece just
        // removed no longer counts against the cage.
        if (!Cage_Fits(rec->Base.Get(col, row))) {
            make_ui::Message("고정은 일반 블록과 폭탄만 됩니다");
        } else {
            top->Set(col, row, CODE_CAGE);
        }
    } else if (Is_Top_Code(s)) {
        top->Set(col, row, static_cast<uint8_t>(s));
    } else if (Is_Bottom_Code(s)) {
        bottom->Set(col, row, static_cast<uint8_t>(s));
    }
    // The goal rule may have changed a layer the selection does not write.
    Redraw_Slot(slot);
}

// ---------------------------------------------------------------- redraw

void Scene_Make::Set_Count_Item(int shape, int count) {
    // g_STR_TEMP is a scratch buffer shared by the whole editor, so each text is formatted and
    // handed over at once. Shapes are numbered from 1 and the items from 0, hence shape - 1.
    std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "(%d)", count);
    m_pCount_Item[shape - 1]->setText(g_STR_TEMP);
}

void Scene_Make::Show_Info_Items() {
    const Map_Info& h = m_Map_Info;
    std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "[클리어조건/수] [%d/%d] [%d/%d] [%d/%d]", h.Target[0].Type, h.Target[0].Count,
                  h.Target[1].Type, h.Target[1].Count, h.Target[2].Type, h.Target[2].Count);
    m_pInfo_Item[0]->setText(g_STR_TEMP);
    std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "[블록수:%d, 횟수:%d, 랭크:%d, %d, %d]", h.Block_Kind_Count, h.Moves,
                  h.Grade_Score[0], h.Grade_Score[1], h.Grade_Score[2]);
    m_pInfo_Item[1]->setText(g_STR_TEMP);
}

void Scene_Make::Show_Goal_Palette() {
    // Stays null for a goal without a picture, which hides the cell and so also keeps
    // Touch_Palette from hitting it.
    const char* frame = nullptr;
    switch (m_Map_Info.Target[0].Type) {
        case TARGET_CRACKER: frame = Make_Code_Frame(CODE_CRACKER.First); break;
        case TARGET_GINGERBREAD: frame = Make_Code_Frame(CODE_GINGERBREAD); break;
        case TARGET_JAM: frame = Make_Code_Frame(CODE_JAM); break;
        case TARGET_WAFFLE.First:
        case TARGET_WAFFLE.First + 1: frame = Make_Code_Frame(CODE_WAFFLE.First); break;
        case TARGET_CANDY:
        case kTarget_Candy_Box: frame = Make_Code_Frame(CODE_CANDY); break;
        case TARGET_SUGAR: frame = Make_Code_Frame(CODE_SUGAR); break;
        default: break;
    }
    eng::Sprite* cell = m_pPalette[13];
    cell->setVisible(frame != nullptr);
    if (frame) cell->setFrame(frame);
}

void Scene_Make::Show_Use() {
    const DATA_AREA_INFO* rec = Get_DATA_AREA_INFO();
    Make_Area& view = m_Make_Area[m_Area_Current];
    // Starts from a grid with no cell in use and then adds the rectangles, so overlapping ones
    // simply join. Without a record the whole grid stays unused and the count shows 0.
    view.Slot_Use(false, 0, 0, MAP_COLS - 1, MAP_ROWS - 1);
    for (int i = 0; rec && i < rec->Mask_Count; ++i) {
        view.Slot_Use(true, rec->Mask_From[i].Col, rec->Mask_From[i].Row, rec->Mask_To[i].Col, rec->Mask_To[i].Row);
    }
    Set_Count_Item(SHAPE_SLOT, rec ? rec->Mask_Count : 0);
}

void Scene_Make::Apply() {
    Make_Title(g_STR_TEMP, sizeof g_STR_TEMP);
    m_pTitle->setText(g_STR_TEMP);

    const int cur = m_Area_Current;
    Make_Area& view = m_Make_Area[cur];
    DATA_AREA_INFO* rec = Get_DATA_AREA_INFO();
    // The drawing below only adds to the view, so it has to start from a reset one. Without a
    // record, the title and this reset are all that happens.
    view.Reset();
    if (!rec) return;

    // All areas are searched, not just the current one: a connection is listed under its starting
    // area, so one that ends here may be in another area's list. The number drawn is its index in
    // that list.
    for (int a = 0; a < m_Area_Count && a < MAP_AREA_MAX; ++a) {
        const DATA_AREA_INFO* r = Get_Record(a);
        for (int i = 0; r && i < r->Connect_Count; ++i) {
            const Data_Connect_Info ends[2] = {r->Connect_From[i], r->Connect_To[i]};
            for (int e = 0; e < 2; ++e) {
                if (ends[e].Area != cur) continue;
                if (Make_Slot* s = view.Get_Slot(ends[e].Col, ends[e].Row)) s->Connect(true, e == 0, i);
            }
        }
    }

    Show_Use();

    for (int i = 0; i < rec->Create_Count; ++i) {
        if (Make_Slot* s = view.Get_Slot(rec->Create[i].Col, rec->Create[i].Row)) s->Create(true);
    }
    Set_Count_Item(SHAPE_BLOCK, rec->Create_Count);
    Set_Count_Item(SHAPE_CONNECT, rec->Connect_Count);

    for (int col = MAP_COLS - 1; col >= 0; --col) {
        for (int row = 0; row < MAP_ROWS; ++row) {
            Make_Slot* s = view.Get_Slot(col, row);
            s->Set_Block(rec->Base.Get(col, row));
            if (rec->Top && rec->Top->Get(col, row)) s->Set_Block(rec->Top->Get(col, row));
            if (rec->Bottom && rec->Bottom->Get(col, row)) s->Set_Block(rec->Bottom->Get(col, row));
        }
    }

    Show_Info_Items();

    for (int i = 0; i < rec->Box_Count; ++i) {
        if (Make_Slot* s = view.Get_Slot(rec->Box[i].Col, rec->Box[i].Row)) s->Set_Box(true);
    }
    Set_Count_Item(SHAPE_BOX, rec->Box_Count);

    Enable_Box_Shape();

    // The Direction grid is optional; without one the arrows stay as the reset left them.
    if (rec->Direction) {
        for (int col = MAP_COLS - 1; col >= 0; --col) {
            for (int row = 0; row < MAP_ROWS; ++row) view.Get_Slot(col, row)->Set_Direction(rec->Direction->Get(col, row));
        }
    }

    Show_Goal_Palette();
}

// ---------------------------------------------------------------- panel results

void Scene_Make::Box_Result(int type) {
    // Comes before the switch so that it cannot undo a state set by one of the cases.
    Set_Run(true);
    m_Last_Result = type;
    switch (type) {
        case BOX_RESULT_STAGE:
            Load(m_Stage);
            // Load has put m_Area_Current back to 0, so the stage opens on its first area.
            Set_Area(m_Area_Current);
            break;
        case BOX_RESULT_AREA: {
            int count = 0;
            // A position below 0 means that the area is not placed. Positions 2, 0 and then only
            // -1 give a count of 2, and a current area of 2 or more falls back to 0. The label
            // counts from 1, so it then reads Area(1/2).
            for (int i = 0; i < MAP_AREA_MAX; ++i) {
                m_Area_Pos[i] = m_Box_Area.Get_Select(i);
                if (m_Area_Pos[i] >= 0) ++count;
            }
            m_Area_Count = count;
            if (m_Area_Current >= m_Area_Count) m_Area_Current = 0;
            std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "Area(%d/%d)", m_Area_Current + 1, m_Area_Count);
            m_pArea_Item->setText(g_STR_TEMP);
            break;
        }
        case BOX_RESULT_SLOT: Show_Use(); break;
        case BOX_RESULT_SET:
            // The settings can change the first goal, on which the picture in palette cell 13
            // depends.
            Show_Info_Items();
            Show_Goal_Palette();
            break;
        case BOX_RESULT_BLOCK: {
            m_Piece_Select = m_Box_Block.Get_Select();
            const int cell = Palette_Cell_Of(m_Piece_Select);
            // The choice stays selected even when no palette cell stands for it; only the palette
            // picture is left alone.
            if (cell < 0) break;
            m_pPalette[cell]->setFrame(Make_Code_Frame(m_Piece_Select));
            if (cell == 11) {
                // Palette_Cell_Of gives 11 only for codes in CODE_TIMER, so the index starts at 0
                // with the first timer code.
                std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "%d", g_Block_Bomb[m_Piece_Select - CODE_TIMER.First]);
                m_pPalette_Countdown->setText(g_STR_TEMP);
                m_pPalette_Countdown->setVisible(true);
            }
            break;
        }
        case BOX_RESULT_YES:
            // YES is shared by several questions, so the box's type decides what was agreed to.
            // Any other type does nothing.
            if (m_Box.Get_Type() == Make_Box::TYPE_SAVE) Save();
            if (m_Box.Get_Type() == Make_Box::TYPE_LEAVE) Leave();
            break;
        default: break;
    }
}
