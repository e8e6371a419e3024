// Board-wide services around the turn: waffle counts, timer pieces, special-goal reports, the
// colour booster's target, the boosters' landing and the end-bonus specials.
#include "Board_Globals.h"
#include "CResource.h"
#include "SLATE.h"
#include "Stage.h"
#include "Stage_Host.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"

// Grows the waffles by one cell unless m_Rock_Match is set. The search resumes at the waffle that
// spread last; if it finds nothing from there to the end of the grid, a second search from (0, 0)
// covers the cells before it.
void Stage::Make_Rock() {
    if (m_Rock_Match == 0) {
        if (!Find_Rock(m_Rock_Col, m_Rock_Row)) Find_Rock(0, 0);
        eng::log("Stage::Make_Rock() - - -");
    }
    // Cleared on each call, so a set flag holds back one growth only.
    m_Rock_Match = 0;
}

// Scans line by line from (col, row) for a waffle with a neighbour that passes CHK_Able_Rock, and
// turns that neighbour into a waffle. Returns true after the first one, so a call changes at most
// one piece.
bool Stage::Find_Rock(uint8_t col, uint8_t row) {
    Area* area = Get_Area();
    if (!area) return false;
    const int dc[4] = {0, 0, 1, -1}, dr[4] = {-1, 1, 0, 0};
    int c = col, r = row;
    // Only the first line starts at `row`; the step resets r to 0 for the lines after it. A start
    // at MAP_COLS skips the loop and fails at once.
    for (; c < MAP_COLS; ++c, r = 0) {
        for (; r < MAP_ROWS; ++r) {
            Slot* s = area->Get_Slot(static_cast<uint8_t>(c), static_cast<uint8_t>(r), false);
            CBlock* w = s ? s->Get_Block() : nullptr;
            if (!w || w->Get_Kind() != BLOCK_KIND_ROCK) continue;
            for (int k = 0; k < 4; ++k) {
                // At an edge c - 1 or r - 1 becomes 255 in the cast; Get_Slot gives null outside
                // the grid, so that neighbour is skipped.
                Slot* n = area->Get_Slot(static_cast<uint8_t>(c + dc[k]), static_cast<uint8_t>(r + dr[k]), false);
                CBlock* b = n ? n->Get_Block() : nullptr;
                if (!b || !b->CHK_Able_Rock()) continue;
                // Read before Set_Kind overwrites the kind: a neighbour that was already a waffle
                // is raised to life 2, while a fresh one starts at 1.
                const bool was_waffle = b->Get_Kind() == BLOCK_KIND_ROCK;
                b->m_Bomb = BLOCK_BOMB_NONE;
                Look_Changed();
                b->Set_Kind(BLOCK_KIND_ROCK);
                b->Set_Life(was_waffle ? 2 : 1);
                // Keeps the waffle that spread, not the new one, so the same waffle is tried first
                // next time.
                m_Rock_Col = static_cast<uint8_t>(c);
                m_Rock_Row = static_cast<uint8_t>(r);
                return true;
            }
        }
    }
    m_Rock_Col = MAP_COLS;  // past the last line: the next search starts over
    m_Rock_Row = 0;
    return false;
}

// Counts the waffles of all areas, not just the one being played. A negative m_Rock_Count means
// there is no count to reuse yet.
int Stage::Get_Count_Rock() const {
    // Asked every frame by the goal display: counted again only once a piece or a cell changed.
    if (m_Rock_Count >= 0 && m_Rock_Count_At == m_Look_Changes) return m_Rock_Count;
    int n = 0;
    for (int a = 0; a < m_Area_Total; ++a) {
        for (int i = 0; i < Area::CELLS; ++i) {
            Slot* s = m_Areas[a].Get_Slot_Index(i);
            CBlock* b = s->Get_Used_Block();
            if (b && b->Get_Kind() >= 90 && b->Get_Kind() <= 94) ++n;
        }
    }
    m_Rock_Count = n;
    m_Rock_Count_At = m_Look_Changes;
    return n;
}

// Tells whether a timer piece of the current area has run out; with `spent` it first takes one off
// each timer still above zero. A timer at 1 drops to 0 and makes the result true in the same call.
bool Stage::CHK_Bomb_Time(bool spent) {
    Area* area = Get_Area();
    if (!area) return false;
    bool out = false;
    for (int i = 0; i < Area::CELLS; ++i) {
        Slot* s = area->Get_Slot_Index(i);
        CBlock* b = s->Get_Used_Block();
        if (!b || !Is_Timer_Kind(b->Get_Kind())) continue;
        if (spent && b->Get_Life() > 0) b->Set_Life(b->Get_Life() - 1);
        // No early return here: the timers after this one must still lose their turn.
        if (b->Get_Life() <= 0) out = true;
    }
    return out;
}

// Gives timers their starting life back in every area, whereas CHK_Bomb_Time counts down only in
// the current one.
void Stage::Reset_Bomb_Time() {
    for (int a = 0; a < m_Area_Total; ++a) {
        for (int i = 0; i < Area::CELLS; ++i) {
            Slot* s = m_Areas[a].Get_Slot_Index(i);
            CBlock* b = s->Get_Used_Block();
            if (b && Is_Timer_Kind(b->Get_Kind())) b->Set_Life(b->Get_Life_Origin());
        }
    }
}

// Acts only when the first goal's type is 50 to 59. The result, which Bomb_Explosion passes on,
// says whether the piece was handed to CHK_Block_Fly.
bool Stage::CHK_Target_Bomb(CBlock* piece, uint8_t /*special*/) {
    const uint8_t t = g_Resource.Get_Map_Target_Type(0);
    if (!piece || t < 50 || t > 59) return false;
    piece->CHK_Block_Fly(false, true);
    return true;
}

int Stage::Get_Bomb_Count() const {
    int n = 0;
    for (int a = 0; a < m_Area_Total; ++a) {
        for (int i = 0; i < Area::CELLS; ++i) {
            Slot* s = m_Areas[a].Get_Slot_Index(i);
            CBlock* b = s->Get_Used_Block();
            if (b && b->Get_Bomb() != BLOCK_BOMB_NONE) ++n;
        }
    }
    return n;
}

CBlock* Stage::Find_Item_Make_CHK(Slot* cell) {
    CBlock* b = cell ? cell->Get_Block() : nullptr;
    return b && b->CHK_Item() ? b : nullptr;
}

// Refills the shared m_Item_List with the current area's cells whose piece passes CHK_Item_Make.
// Each call overwrites the last list, and the count is reset before the area test so that a
// missing area leaves it empty.
int Stage::Collect_Candidates() {
    Area* area = Get_Area();
    m_Item_Count = 0;
    if (!area) return 0;
    for (int col = 0; col < MAP_COLS; ++col) {
        for (int row = 0; row < MAP_ROWS; ++row) {
            Slot* s = area->Get_Slot(static_cast<uint8_t>(col), static_cast<uint8_t>(row), false);
            if (s && s->Get_Block() && s->Get_Block()->CHK_Item_Make()) m_Item_List[m_Item_Count++] = s;
        }
    }
    return m_Item_Count;
}

CBlock* Stage::Find_Item_Make() {
    // No resting piece: nothing to choose from (and nothing to divide by).
    if (Collect_Candidates() == 0) return nullptr;
    // A random start with wrap-around tries each candidate once: with 5 candidates and start 3 the
    // order is 3, 4, 0, 1, 2.
    const int start = static_cast<int>(eng::lrand48() % m_Item_Count);
    for (int t = 0; t < m_Item_Count; ++t) {
        if (CBlock* b = Find_Item_Make_CHK(m_Item_List[(start + t) % m_Item_Count])) return b;
    }
    return nullptr;
}

// Returns the cell's piece if hitting it helps the first goal, else null. A goal type with no
// branch below accepts any piece.
CBlock* Stage::Find_Item_Block_CHK(Slot* cell, CBlock* source) {
    CBlock* b = cell ? cell->Get_Block() : nullptr;
    if (!b) return nullptr;
    const uint8_t t = g_Resource.Get_Map_Target_Type(0);
    bool ok = true;
    if (t == 1) {
        ok = false;
        for (int i = 0; i < 3 && !ok; ++i) {
            const uint8_t type = g_Resource.Get_Map_Target_Type(static_cast<uint8_t>(i));
            // A colour counts only while its goal is short: at 12 of 12 its pieces no longer
            // qualify, and the other records are tried.
            ok = type == b->Get_Kind() && m_Scene &&
                 m_Scene->Get_TARGET_TEXT_Count(i) < g_Resource.Get_Map_Target_Count(static_cast<uint8_t>(i));
        }
    } else if (t == 20) {
        ok = cell->Get_SLATE() && cell->Get_SLATE()->Get_Visible();
    } else if (t == 40) {
        ok = cell->Get_ICE() && cell->Get_ICE()->Get_Visible();
    } else if (t == 50) {
        ok = false;
        for (int i = 0; i < 3 && !ok; ++i) {
            const uint8_t type = g_Resource.Get_Map_Target_Type(static_cast<uint8_t>(i));
            // Type 0 ends the goal list.
            if (type == 0) break;
            const uint8_t sp = b->Get_Bomb();
            ok = (type == 50 && sp == BLOCK_BOMB_LINE_COL) || (type == 51 && sp == BLOCK_BOMB_LINE_ROW) ||
                 (type == 52 && sp == BLOCK_BOMB_TIME) || (type == 53 && sp == BLOCK_BOMB_KIND);
        }
    } else if (t >= 90 && t <= 94) {
        ok = b->Get_Kind() == BLOCK_KIND_ROCK;
    } else if (t == 100) {
        ok = b->Get_Kind() == BLOCK_KIND_CANDY;
    } else if (t == TARGET_SUGAR) {
        // A source that already carries sugar passes over cells whose jam is set; any other source
        // may take them.
        ok = !(source && source->Get_Boom_Effect() == CODE_SUGAR && cell->Get_JAM() && cell->Get_JAM()->Get_CHK() == 1);
    }
    return ok ? b : nullptr;
}

// Picks a target in two passes: first a piece that serves the goal, then any candidate, so a
// booster still has a target when no piece fits the goal.
CBlock* Stage::Find_Item_Block(CBlock* source) {
    if (Collect_Candidates() == 0) return nullptr;
    const long n = m_Item_Count;
    long start = (eng::lrand48() + g_Seed_Rand) % n;
    // The remainder keeps the sign of a negative sum, which would index before the list: with n =
    // 7, -3 becomes 4.
    if (start < 0) start += n;
    for (long t = 0; t < n; ++t) {
        if (CBlock* b = Find_Item_Block_CHK(m_Item_List[(start + t) % n], source)) return b;
    }
    // Moves the seed on before the second draw, so the fallback start does not rest on the same
    // offset.
    g_Seed_Rand += 1;
    start = (eng::lrand48() + g_Seed_Rand) % n;
    if (start < 0) start += n;
    for (long t = 0; t < n; ++t) {
        Slot* s = m_Item_List[(start + t) % n];
        if (s && s->Get_Block()) return s->Get_Block();
    }
    g_Seed_Rand += 1;
    return nullptr;
}

// Runs when a booster sprite lands. The node's tag picks the effect: 1 turns m_Item_Block into a
// colour bomb, 2 adds five moves.
void Stage::Callback_Effect_Item_Create(eng::Node* node) {
    if (!node || !m_Scene) return;
    if (node->tag() == 1) {
        eng::log("===>> 준비 아이템 - 컬러젤리");
        if (m_Item_Block && m_Item_Block->Get_Slot()) {
            m_Item_Block->Set_Bomb(BLOCK_BOMB_KIND);
            m_Item_Block->Make_Bomb();
        }
        Camera_Shake(-0.25f);
    } else if (node->tag() == 2) {
        eng::log("===>> 준비 아이템 - 이동횟수 추가");
        m_Scene->Set_Moves(m_Scene->Get_Moves() + 5, false);
    }
    g_Resource.Play_Sound("SOUND_RESULT_STAR.wav");
    node->setVisible(false);
    // Clearing the flag lets only the first landing switch to play. This comes before the tag and
    // star checks below, so play starts even when there is no star to show.
    if (m_Item_Fly) {
        m_Item_Fly = 0;
        Set_State(STAGE_STATE_PLAY);
    }
    // Tags 1 and 2 map to stars 0 and 1.
    const int i = node->tag() - 1;
    if (i < 0 || i > 1) return;
    auto* star = static_cast<eng::Skeleton*>(m_Item_Star[i].get());
    if (!star) return;
    star->setPosition(node->position());
    star->setAnimation(0, "stareff", false);
    star->setVisible(true);
}

// Turns one piece of m_Bonus_List into a row or column rocket with equal chance and adds 50
// points. A bad index or a piece that is gone gives neither rocket nor score.
void Stage::Make_Bonus_Bomb(int index) {
    if (index < 0 || index >= m_Bonus_Count || !m_Scene) return;
    CBlock* b = m_Bonus_List[index];
    // The piece may have left the board since the spark set off.
    if (!b || !b->Get_Slot() || b->Get_State() == BLOCK_STATE_FREE) return;
    b->Set_Bomb(eng::lrand48() % 2 == 0 ? BLOCK_BOMB_LINE_COL : BLOCK_BOMB_LINE_ROW);
    m_Scene->Set_Score(m_Scene->Get_Score() + 50, true);
    const float x = b->Get_Pos_X(), y = b->Get_Pos_Y();
    // The effects take different camera offsets: with x = 100 and m_Camera_X = 10 the number goes
    // to 120, the circle to 100 and the animation to 110.
    m_Scene->Set_Effect_Number(x + 2 * m_Camera_X, y + 2 * m_Camera_Y, 50);
    m_Scene->Set_Effect_Circle(x, y, 1, 0.25f);
    m_Scene->Set_Effect_Twinkle(x, y, 5);
    m_Scene->Set_Effect_ANI(0, x + m_Camera_X, y + m_Camera_Y, 1);
    g_Resource.Play_Sound("SOUND_BLOCK_CHANGE_BOMB.wav");
    b->Make_Bomb();
}

// Packs each piece of area 0 into one byte of m_Mini_Board, its kind plus a multiple of ten for
// its special: kind 3 with BLOCK_BOMB_TIME gives 33. Cells without a piece keep their earlier
// byte.
void Stage::Multi_Score_Send() {
    Area* area = Get_Area(0);
    if (!area) return;
    for (int i = 0; i < Area::CELLS; ++i) {
        Slot* s = area->Get_Slot_Index(i);
        CBlock* b = s->Get_Used_Block();
        if (!b) continue;
        int v = b->Get_Kind();
        switch (b->Get_Bomb()) {
            case BLOCK_BOMB_LINE_ROW: v += 10; break;
            case BLOCK_BOMB_LINE_COL: v += 20; break;
            case BLOCK_BOMB_TIME: v += 30; break;
            case BLOCK_BOMB_KIND: v += 40; break;
            default: break;
        }
        m_Mini_Board[i] = static_cast<uint8_t>(v);
    }
}

// Takes column then row and ignores a position outside the grid, which would otherwise write to
// another cell or past the array.
void Stage::Set_Mini_Empty(int a, int b) {
    if (a >= 0 && a < MAP_COLS && b >= 0 && b < MAP_ROWS) m_Mini_Empty[Cell_Index(a, b)] = 0;
}
