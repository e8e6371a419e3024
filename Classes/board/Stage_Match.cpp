// Matching: runs of the area being played, the specials they make, 2 x 2 squares, the marks
// handed to the pieces, and the test that the board has settled.
#include <algorithm>

#include "Board_Globals.h"
#include "CResource.h"
#include "Stage.h"
#include "Stage_Host.h"
#include "engine/log.h"

namespace {

// The kind a run is judged by: a timer piece counts as its colour.
uint8_t Run_Kind(const CBlock* b) { return Is_Timer_Kind(b->Get_Kind()) ? b->Get_Kind_Ex() : b->Get_Kind(); }

}  // namespace

// The pieces of the used cells, read at the start of a pass. Marking runs never moves a piece,
// so the table holds until a special already in a run is set off (Bomb_Explosion may hit
// other cells): it is read again after each one.
struct Stage::Match_Grid {
    CBlock* piece[Area::CELLS];
    Match_Cell look[Area::CELLS];
    bool marked;  // some piece already carries a match mark
    void Read(Area* area) {
        marked = false;
        for (int i = 0; i < Area::CELLS; ++i) {
            Slot* s = area->Get_Slot_Index(i);
            CBlock* b = s->Get_Used_Block();
            piece[i] = b;
            look[i] = b ? Match_Cell::Of(*b) : Match_Cell();
            marked = marked || (b && b->Get_Match() != BLOCK_MATCH_STATE_NONE);
        }
    }
    // Null outside the 9 x 9 grid, as Area::Get_Slot.
    CBlock* At(int col, int row) const {
        if (static_cast<unsigned>(col) >= MAP_COLS || static_cast<unsigned>(row) >= MAP_ROWS) return nullptr;
        return piece[Cell_Index(col, row)];
    }
    // Whether the next cell of a run from (col, row) holds a piece of its kind, which every
    // run and square needs; most starts fail here, at a piece of another colour.
    bool Pair(int col, int row, bool vertical) const {
        const CBlock* a = At(col, row);
        const CBlock* b = vertical ? At(col - 1, row) : At(col, row + 1);
        if (!a || !b) return false;
        const uint8_t kind = Run_Kind(a);
        return kind == b->Get_Kind() || kind == b->Get_Kind_Ex();
    }
};

struct Stage::Run {
    CBlock* piece[9];
    int length;
    int base;  // index into piece
    uint8_t kind;
};

namespace {

// Passes run again after the first within one Match call; bounds a chain of obstacle hits that
// keep asking for another pass.
constexpr int MATCH_AGAIN_MAX = 8;

CBlock* Piece_At(Area* area, int col, int row) {
    Slot* s = area->Get_Slot(static_cast<uint8_t>(col), static_cast<uint8_t>(row), false);
    return s ? s->Get_Block() : nullptr;
}

bool In_Grid(int col, int row) { return col >= 0 && col < MAP_COLS && row >= 0 && row < MAP_ROWS; }

}  // namespace

bool Stage::Collect_Run(const Match_Grid& grid, int col, int row, bool vertical, int shortest, int longest, Run* run) const {
    run->length = 0;
    run->base = 0;
    // Too near the edge for `shortest` cells.
    if ((vertical ? col + 1 : MAP_ROWS - row) < shortest) return false;
    CBlock* first = grid.At(col, row);
    if (!first) return false;
    const uint8_t kind = Run_Kind(first);
    run->kind = kind;
    // Rows run to the right, columns downward.
    const int dc = vertical ? -1 : 0, dr = vertical ? 0 : 1;
    int c = col, r = row;
    while (In_Grid(c, r)) {
        CBlock* b = grid.At(c, r);
        if (!b || !b->CHK_Match(kind)) break;
        run->piece[run->length++] = b;
        c += dc;
        r += dr;
        if (run->length > longest) break;
    }
    // Most scans stop short: the caller has no use for the rest of the tests then.
    if (run->length < shortest || run->length > longest) {
        run->length = 0;
        return false;
    }
    // A same-kind piece still on its way just before the run, or two cells past its end, may
    // still make it longer: wait for it.
    CBlock* before = grid.At(col - dc, row - dr);
    if (before && before->CHK_Matching(kind)) {
        run->length = 0;
        return false;
    }
    if (run->length >= 3 && In_Grid(c, r)) {
        CBlock* past = grid.At(c + dc, r + dr);
        if (past && past->CHK_Matching(kind)) {
            run->length = 0;
            return false;
        }
    }
    for (int i = 0; i < run->length; ++i) {
        if (run->piece[i]->Get_Bomb_Make_Base() == 1) {
            run->base = i;
            break;
        }
    }
    return true;
}

bool Stage::Match() {
    // An obstacle hit during the pass may ask for another one (a candy freed from its glass):
    // it runs once this pass is over.
    if (m_Match_Running) {
        m_Match_Again = true;
        return false;
    }
    m_Match_Running = true;
    ++m_Match_Runs;
    bool any = Match_Pass();
    for (int i = 0; i < MATCH_AGAIN_MAX && m_Match_Again; ++i) {
        m_Match_Again = false;
        any = Match_Pass() || any;
    }
    m_Match_Again = false;
    m_Match_Running = false;
    return any;
}

bool Stage::Match_Pass() {
    Area* area = Get_Area();
    if (!area) return false;
    // Nothing read changed since a pass that found nothing to line up and no marks.
    if (m_Match_Still && m_Match_Still_At == m_Look_Changes && m_Match_Quiet_Area == m_Area_Index) return false;
    Match_Grid grid;
    grid.Read(area);
    // Nothing to line up: only the marks handed out since (blasts, the end bonus) are left.
    if (Match_Quiet(grid)) {
        m_Match_Still = !grid.marked;
        m_Match_Still_At = m_Look_Changes;
        return grid.marked && Match_States(area);
    }
    m_Match_Still = false;
    Match_Rows(area, grid);
    Match_Cols(area, grid);
    Match_Squares(grid);
    return Match_States(area);
}

void Stage::Match_Rows(Area* area, Match_Grid& grid) {
    Run run;
    for (int col = MAP_COLS - 1; col >= 0; --col) {
        int row = 0;
        while (row < MAP_ROWS) {
            if (!grid.Pair(col, row, false) || !Collect_Run(grid, col, row, false, 3, 9, &run)) {
                ++row;
                continue;
            }
            const int n = run.length;
            if (n == 3) {
                for (int i = 0; i < n; ++i) {
                    run.piece[i]->Set_Match(BLOCK_MATCH_STATE_DEL);
                    run.piece[i]->Set_Bomb_Make_Count(3);
                }
            } else {
                CBlock* base = run.piece[run.base];
                if (base->Get_Bomb() != BLOCK_BOMB_NONE) {
                    eng::log(n == 4 ? "가로 라인 : 폭탄 처리한다!! 생성된 폭탄은 충돌 예외처리한다"
                                    : "가로 종류 : 폭탄 처리한다!! 생성된 폭탄은 충돌 예외처리한다");
                    Bomb_Explosion(base);
                    grid.Read(area);
                }
                base->Set_Bomb(n == 4 ? BLOCK_BOMB_LINE_COL : BLOCK_BOMB_KIND);
                base->Set_Bomb_Make_Create(1);
                base->Set_Bomb_Make_Direction(BOMB_MAKE_STAY, 0, false);
                base->Set_Match(BLOCK_MATCH_STATE_BOMB);
                if (n >= 5) {
                    // A colour bomb also takes the resting pieces of its kind straight above and below.
                    for (int c = col + 1; c < MAP_COLS; ++c) {
                        CBlock* b = grid.At(c, row + run.base);
                        if (!b || !b->CHK_Match(run.kind)) break;
                        b->Set_Match(BLOCK_MATCH_STATE_DEL);
                    }
                    for (int c = col - 1; c >= 0; --c) {
                        CBlock* b = grid.At(c, row + run.base);
                        if (!b || !b->CHK_Match(run.kind)) break;
                        b->Set_Match(BLOCK_MATCH_STATE_DEL);
                    }
                }
                for (int i = 0; i < n; ++i) {
                    CBlock* b = run.piece[i];
                    b->Set_Bomb_Make_Count(static_cast<uint8_t>(n));
                    if (i == run.base) continue;
                    if (b->Get_Fix() != 1) {
                        b->Set_Bomb_Make_Direction(i < run.base ? BOMB_MAKE_RIGHT : BOMB_MAKE_LEFT, base->Get_Pos_X(), false);
                    }
                    b->Set_Match(BLOCK_MATCH_STATE_DEL);
                }
            }
            row += n;
        }
    }
}

void Stage::Match_Cols(Area* area, Match_Grid& grid) {
    Run run;
    for (int row = 0; row < MAP_ROWS; ++row) {
        int col = 8;
        while (col >= 0) {
            if (!grid.Pair(col, row, true) || !Collect_Run(grid, col, row, true, 3, 9, &run)) {
                --col;
                continue;
            }
            const int n = run.length;
            CBlock* base = run.piece[run.base];
            if (n == 3) {
                int corner = -1;
                for (int i = 0; i < n && corner < 0; ++i) {
                    if (run.piece[i]->Get_Match() != BLOCK_MATCH_STATE_NONE) corner = i;
                }
                if (corner >= 0) {
                    CBlock* k = run.piece[corner];
                    if (k->Get_Bomb() != BLOCK_BOMB_NONE && k->Get_Bomb_Make_Create() == 0) {
                        Bomb_Explosion(k);
                        grid.Read(area);
                    }
                    const int kc = col - corner, kr = row;
                    const uint8_t kind = Run_Kind(k);
                    struct Arm {
                        int dc, dr;
                        uint8_t direction;
                    };
                    const Arm arms[4] = {
                        {0, -1, BOMB_MAKE_RIGHT}, {0, 1, BOMB_MAKE_LEFT}, {1, 0, BOMB_MAKE_DOWN}, {-1, 0, BOMB_MAKE_UP}};
                    for (const Arm& arm : arms) {
                        const bool horizontal = arm.dr != 0;
                        const float target = horizontal ? base->Get_Pos_X() : base->Get_Pos_Y();
                        for (int c = kc + arm.dc, r = kr + arm.dr; In_Grid(c, r); c += arm.dc, r += arm.dr) {
                            CBlock* b = grid.At(c, r);
                            if (!b || !b->CHK_Match(kind)) break;
                            if (b->Get_Fix() != 1) b->Set_Bomb_Make_Direction(arm.direction, target, false);
                        }
                    }
                    k->Set_Bomb_Make_Create(1);
                    k->Set_Bomb(BLOCK_BOMB_TIME);
                    k->Set_Bomb_Make_Direction(BOMB_MAKE_STAY, 0, false);
                    k->Set_Match(BLOCK_MATCH_STATE_BOMB);
                }
                for (int i = 0; i < n; ++i) {
                    if (i != corner) run.piece[i]->Set_Match(BLOCK_MATCH_STATE_DEL);
                }
            } else {
                if (base->Get_Bomb() != BLOCK_BOMB_NONE && base->Get_Bomb_Make_Create() == 0) {
                    eng::log(n == 4 ? "세로 라인 : 폭탄 처리한다!! 생성된 폭탄은 충돌 예외처리한다"
                                    : "세로 종류 : 폭탄 처리한다!! 생성된 폭탄은 충돌 예외처리한다");
                    Bomb_Explosion(base);
                    grid.Read(area);
                }
                uint8_t special = BLOCK_BOMB_KIND;
                if (n == 4) special = base->Get_Match() != BLOCK_MATCH_STATE_NONE ? BLOCK_BOMB_TIME : BLOCK_BOMB_LINE_ROW;
                base->Set_Bomb(special);
                base->Set_Bomb_Make_Create(1);
                base->Set_Bomb_Make_Direction(BOMB_MAKE_STAY, 0, false);
                base->Set_Match(BLOCK_MATCH_STATE_BOMB);
                for (int i = 0; i < n; ++i) {
                    CBlock* b = run.piece[i];
                    b->Set_Bomb_Make_Count(static_cast<uint8_t>(n));
                    if (i == run.base) continue;
                    if (b->Get_Fix() != 1) {
                        b->Set_Bomb_Make_Direction(i < run.base ? BOMB_MAKE_DOWN : BOMB_MAKE_UP, base->Get_Pos_Y(), false);
                    }
                    b->Set_Match(BLOCK_MATCH_STATE_DEL);
                }
            }
            col -= n;
        }
    }
}

// The other half of a 2 x 2 square for the pair `pair` found at (col, row): the line above,
// else the one below. False when either of the pair already flies into a special or neither
// line holds a half.
bool Stage::Square_Half(const Match_Grid& grid, int col, int row, const Run& pair, CBlock** q1, CBlock** q2) const {
    if (pair.piece[0]->Get_Bomb_Make_Direction() != BOMB_MAKE_STAY || pair.piece[1]->Get_Bomb_Make_Direction() != BOMB_MAKE_STAY)
        return false;
    for (int side = 1; side >= -1; side -= 2) {
        CBlock* a = grid.At(col + side, row);
        if (!a || !a->CHK_Box_Match(pair.kind)) continue;
        CBlock* b = grid.At(col + side, row + 1);
        if (!b || !b->CHK_Box_Match(pair.kind)) continue;
        *q1 = a;
        *q2 = b;
        return true;
    }
    return false;
}

bool Stage::Match_Candidate(const Match_Grid& grid, uint16_t lines, uint16_t columns) const {
    Run run;
    for (int col = 0; col < MAP_COLS; ++col) {
        if (!(lines >> col & 1)) continue;
        for (int row = 0; row < MAP_ROWS; ++row) {
            if (grid.Pair(col, row, false) && Collect_Run(grid, col, row, false, 3, 9, &run)) return true;
        }
    }
    for (int row = 0; row < MAP_ROWS; ++row) {
        if (!(columns >> row & 1)) continue;
        for (int col = 0; col < MAP_COLS; ++col) {
            if (grid.Pair(col, row, true) && Collect_Run(grid, col, row, true, 3, 9, &run)) return true;
        }
    }
    // A square reads its own line and the ones on either side.
    const unsigned near = (lines | lines << 1 | lines >> 1) & 0x1FF;
    CBlock *q1, *q2;
    for (int col = 0; col < MAP_COLS; ++col) {
        if (!(near >> col & 1)) continue;
        for (int row = 0; row < MAP_ROWS; ++row) {
            if (grid.Pair(col, row, false) && Collect_Run(grid, col, row, false, 2, 2, &run) &&
                Square_Half(grid, col, row, run, &q1, &q2))
                return true;
        }
    }
    return false;
}

bool Stage::Match_Quiet(const Match_Grid& grid) {
    // Runs and squares are found from what each cell reads, line by line: only the lines that
    // read differently from the last pass that found nothing can hold one now.
    uint16_t lines = 0x1FF, columns = 0x1FF;
    if (m_Match_Quiet_Area == m_Area_Index) {
        lines = columns = 0;
        for (int i = 0; i < Area::CELLS; ++i) {
            if (grid.look[i] == m_Match_Quiet[i]) continue;
            lines = static_cast<uint16_t>(lines | 1 << (i / MAP_ROWS));
            columns = static_cast<uint16_t>(columns | 1 << (i % MAP_ROWS));
        }
        if (!lines && !columns) return true;  // read the same as then
    }
    if ((lines || columns) && Match_Candidate(grid, lines, columns)) {
        m_Match_Quiet_Area = -1;
        return false;
    }
    std::copy(grid.look, grid.look + Area::CELLS, m_Match_Quiet);
    m_Match_Quiet_Area = m_Area_Index;
    return true;
}

void Stage::Match_Squares(const Match_Grid& grid) {
    Run run;
    for (int col = MAP_COLS - 1; col >= 0; --col) {
        int row = 0;
        while (row < MAP_ROWS) {
            if (!grid.Pair(col, row, false) || !Collect_Run(grid, col, row, false, 2, 2, &run)) {
                ++row;
                continue;
            }
            CBlock* q1 = nullptr;
            CBlock* q2 = nullptr;
            if (Square_Half(grid, col, row, run, &q1, &q2)) {
                CBlock* square[4] = {run.piece[0], run.piece[1], q1, q2};
                const float cx = q2->Get_Pos_X() - 26, cy = q2->Get_Pos_Y() + 26;
                bool sugar = false;
                for (CBlock* b : square) {
                    const Slot* s = b->Get_Slot();
                    if (s && s->Get_JAM() && s->Get_JAM()->Get_CHK() == 1) sugar = true;
                }
                CBlock* launcher = nullptr;
                for (CBlock* b : square) {
                    b->Set_Match(BLOCK_MATCH_STATE_DEL);
                    b->Set_Bomb_Make_Count(2);
                    b->Set_Vec2_Center(cx, cy);
                    if (b->Get_Fix() == 1) continue;
                    b->Set_Bomb_Make_Direction(BOMB_MAKE_SQUARE, 0, launcher == nullptr);
                    if (!launcher) launcher = b;
                }
                if (launcher && sugar) launcher->Set_Boom_Effect(CODE_SUGAR);
            }
            row += 2;
        }
    }
}

bool Stage::Match_States(Area* area) {
    bool any = false, removed = false;
    for (int col = MAP_COLS - 1; col >= 0; --col) {
        for (int row = 0; row < MAP_ROWS; ++row) {
            CBlock* b = Piece_At(area, col, row);
            if (!b || b->Get_Match() == BLOCK_MATCH_STATE_NONE) continue;
            const uint8_t mark = b->Get_Match();
            any = true;
            // Cleared first: a piece's own entry action may give it a new mark (a freed candy).
            b->Set_Match(BLOCK_MATCH_STATE_NONE);
            if (mark == BLOCK_MATCH_STATE_BOMB) {
                b->Set_State(BLOCK_STATE_MAKE_BOMB);
            } else {
                removed = true;
                if (b->Get_Bomb() != BLOCK_BOMB_NONE && b->Get_Overlap_Kind() == 0) {
                    b->Set_State(BLOCK_STATE_BOOM);
                } else {
                    b->Set_State(BLOCK_STATE_DEL);
                }
            }
        }
    }
    if (any) {
        for (int i = 0; i < Area::CELLS; ++i) {
            Slot* s = area->Get_Slot_Index(i);
            CBlock* b = s->Get_Used_Block();
            if (b && b->Get_Kind() == BLOCK_KIND_ARTIFACT) b->CHK_Artifact_To_Box();
        }
    }
    if (removed) {
        g_Score_Combo += 5;
        g_SOUND_BLOCK_COMBO += 1;
    }
    return any;
}

bool Stage::Bomb_Explosion(CBlock* piece) {
    if (!piece) return false;
    const float x = piece->Get_Pos_X(), y = piece->Get_Pos_Y();
    switch (piece->Get_Bomb()) {
        case BLOCK_BOMB_LINE_COL:
        case BLOCK_BOMB_LINE_ROW:
            eng::log("Stage::Bomb_Explosion() - 1");
            if (m_Scene) m_Scene->Set_Effect_Arrow(x, y, piece, 0.4f, 0, -1);
            g_Resource.Play_Sound("SOUND_BLOCK_EXPLOSION_LINE.wav");
            break;
        case BLOCK_BOMB_TIME:
            eng::log("Stage::Bomb_Explosion() - 2");
            if (m_Scene) {
                m_Scene->Set_Effect_Circle(x, y, 1, 0.25f);
                m_Scene->Set_Effect_Explosion(x, y, piece, 2);
                m_Scene->Set_Effect_ANI(1, x + m_Camera_X, y + m_Camera_Y, 1.5f);
            }
            g_Resource.Play_Sound("SOUND_BLOCK_EXPLOSION_BOMB.wav");
            break;
        default: break;
    }
    return CHK_Target_Bomb(piece, piece->Get_Bomb());
}

// ---------------------------------------------------------------- settling

bool Stage::CHK_Match_Ready() {
    for (int a = 0; a < m_Area_Total; ++a) {
        // An area found at rest stays so while nothing in its cells changes.
        if (a == m_Area_Index || m_Area_Rest_At[a] == m_Areas[a].Get_Changes()) continue;
        for (int i = 0; i < Area::CELLS; ++i) {
            Slot* s = m_Areas[a].Get_Slot_Index(i);
            CBlock* b = s->Get_Used_Block();
            if (b && (b->Get_State() != BLOCK_STATE_NONE || b->Get_Bomb() == BLOCK_BOMB_TIME_WAIT)) return false;
        }
        m_Area_Rest_At[a] = m_Areas[a].Get_Changes();
    }
    if (m_Scene && m_Scene->IsArrow()) return false;
    Area* area = Get_Area();
    if (!area) return false;
    // The empty marks spread a step a scan: once a scan moves none, the next moves none either
    // until a piece comes, goes or is fixed in place, or a touch clears the marks.
    if (m_Empty_Still_Area != m_Area_Index || m_Empty_Still_At != area->Get_Hold_Changes()) {
        m_Empty_Moved = false;
        for (int col = 0; col < MAP_COLS; ++col) {
            for (int row = 0; row < MAP_ROWS; ++row) {
                Calc_Empty_Slot(static_cast<uint8_t>(col), static_cast<uint8_t>(row),
                                area->Get_Slot(static_cast<uint8_t>(col), static_cast<uint8_t>(row), true), area);
            }
        }
        m_Empty_Still_Area = m_Empty_Moved ? -1 : m_Area_Index;
        m_Empty_Still_At = area->Get_Hold_Changes();
    }
    auto busy = [](const CBlock* b) {
        return b->Get_State() != BLOCK_STATE_NONE || b->Get_Bomb() == BLOCK_BOMB_TIME_WAIT ||
               b->Get_Match() != BLOCK_MATCH_STATE_NONE;
    };
    // A busy piece on any cell of the area unsettles it, whichever cell the scan below would
    // meet first; in a cascade one is nearly always among the few pieces the frame step runs.
    for (int i = Next_Awake(0); i >= 0; i = Next_Awake(i + 1)) {
        const CBlock* b = m_Blocks[i];
        const Slot* s = b->Get_Slot();
        if (s && s->Get_Area() == area && s->Get_Use() == 1 && s->Get_Block() == b && busy(b)) return false;
    }
    for (int i = 0; i < Area::CELLS; ++i) {
        Slot* s = area->Get_Slot_Index(i);
        if (s->Get_Use() != 1) continue;
        CBlock* b = s->Get_Block();
        if (b) {
            if (busy(b)) return false;
            continue;
        }
        if (s->Get_Create() == 1) return false;
        if (s->Get_CHK_Empty() == 1) continue;
        // The empty marks only spread from a blocked cell upstream in this area. A cell that
        // nothing can ever reach (its chain ends, or a fixed piece stops it: a waffle on a
        // link's far side, a caged piece on a generator) and that no piece beside it could
        // slide into is settled too; otherwise the cascade would wait for ever.
        if (!Can_Refill(s) && !Diagonal_Feed(area, s)) continue;
        return false;
    }
    return true;
}

bool Stage::Can_Refill(const Slot* cell) const {
    const Slot* s = cell;
    for (int steps = 0; s && steps < Area::CELLS * AREA_MAX; ++steps) {
        s = s->Get_Back_Slot();
        if (!s) return false;
        if (const CBlock* b = s->Get_Block()) return b->Get_Fix() != 1;
        if (s->Get_Create() == 1) return true;
    }
    return false;
}

bool Stage::Diagonal_Feed(const Area* area, const Slot* cell) const {
    const int col = cell->Get_Col(), row = cell->Get_Row();
    for (int dc = -1; dc <= 1; ++dc) {
        for (int dr = -1; dr <= 1; ++dr) {
            if (dc == 0 || dr == 0) continue;
            const Slot* p = area->Get_Slot(static_cast<uint8_t>(col + dc), static_cast<uint8_t>(row + dr), false);
            const CBlock* b = p ? p->Get_Block() : nullptr;
            if (!b || b->Get_Fix() == 1) continue;
            // The piece's two slide targets are one step down its gravity, one to either side.
            int down_c = 0, down_r = 0;
            switch (p->Get_Direction()) {
                case SLOT_DIRECTION_LEFT: down_r = -1; break;
                case SLOT_DIRECTION_RIGHT: down_r = 1; break;
                case SLOT_DIRECTION_UP: down_c = 1; break;
                case SLOT_DIRECTION_DOWN: down_c = -1; break;
                default: continue;
            }
            if ((down_c != 0 && -dc == down_c) || (down_r != 0 && -dr == down_r)) return true;
        }
    }
    return false;
}

void Stage::Calc_Empty_Slot(uint8_t col, uint8_t row, Slot* cell, Area* area) {
    if (!cell || !area) return;
    auto blocked_cell = [](const Slot* s) {
        if (!s) return true;
        if (s->Get_Use() != 1 || s->Get_CHK_Empty() == 1) return true;
        return s->Get_Block() && s->Get_Block()->Get_Fix() == 1;
    };
    auto blocked_if_there = [&](int c, int r) {
        return !In_Grid(c, r) || blocked_cell(area->Get_Slot(static_cast<uint8_t>(c), static_cast<uint8_t>(r), true));
    };
    bool b = false;
    int dc = col, dr = row;
    switch (cell->Get_Direction()) {
        case SLOT_DIRECTION_LEFT:
        case SLOT_DIRECTION_RIGHT:
            b = blocked_cell(cell) && blocked_if_there(col + 1, row) && blocked_if_there(col - 1, row);
            dr = cell->Get_Direction() == SLOT_DIRECTION_LEFT ? row - 1 : row + 1;
            break;
        case SLOT_DIRECTION_UP:
        case SLOT_DIRECTION_DOWN:
            b = blocked_cell(cell) && blocked_if_there(col, row + 1) && blocked_if_there(col, row - 1);
            dc = cell->Get_Direction() == SLOT_DIRECTION_UP ? col + 1 : col - 1;
            break;
        default: return;
    }
    if (Slot* down = area->Get_Slot(static_cast<uint8_t>(dc), static_cast<uint8_t>(dr), false)) {
        const uint8_t mark = b && down->Get_Create() != 1 ? 1 : 0;
        m_Empty_Moved = m_Empty_Moved || down->Get_CHK_Empty() != mark;
        down->Set_CHK_Empty(mark);
    }
    if (cell->Get_Create() == 1) {
        m_Empty_Moved = m_Empty_Moved || cell->Get_CHK_Empty() != 0;
        cell->Set_CHK_Empty(0);
    }
}

void Stage::Bomb_Base_Reset() {
    Area* area = Get_Area();
    if (!area) return;
    for (int i = 0; i < Area::CELLS; ++i) {
        Slot* s = area->Get_Slot_Index(i);
        CBlock* b = s->Get_Used_Block();
        if (!b) continue;
        b->Set_Bomb_Make_Create(0);
        b->Set_Bomb_Make_Base(0);
        b->Reset_SPR();
    }
    m_Slot_Mgr.Slot_Reset();
}

bool Stage::CHK_Change_Ready() const {
    Area* area = Get_Area();
    if (!area) return true;
    for (int i = 0; i < Area::CELLS; ++i) {
        Slot* s = area->Get_Slot_Index(i);
        CBlock* b = s->Get_Used_Block();
        if (b && (b->Get_Move() == 1 || b->Get_Bomb() == BLOCK_BOMB_TIME_WAIT)) return false;
    }
    return true;
}
