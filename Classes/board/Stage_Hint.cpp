// The move search with its hint, and the shuffle of a board that has no move left.
#include "CResource.h"
#include "Stage.h"
#include "Stage_Host.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/sprite.h"

namespace {

// The hint's pulse runs under its own tag, so clearing it never stops a piece's other actions.
const int kHintTag = 0x4849;

// The colour a piece matches by: a timer piece's kind only says that it is a timer, and its colour
// sits in Get_Kind_Ex.
uint8_t Own_Kind(const CBlock* b) { return Is_Timer_Kind(b->Get_Kind()) ? b->Get_Kind_Ex() : b->Get_Kind(); }

// The searches probe past the board's edge, so a column of -1 arrives at Get_Slot as 255. A
// missing slot and a slot without a piece both come back as null, which callers read as no match.
CBlock* Piece(Area* area, int col, int row) {
    Slot* s = area->Get_Slot(static_cast<uint8_t>(col), static_cast<uint8_t>(row), false);
    return s ? s->Get_Block() : nullptr;
}

}  // namespace

// True for a cell a neighbour could be swapped into. It must hold a piece that isn't fixed; an
// empty cell doesn't count.
bool Stage::Gap(Area* area, int col, int row) const {
    CBlock* b = Piece(area, col, row);
    return b && b->Get_Fix() != 1;
}

bool Stage::K_Piece(Area* area, int col, int row, uint8_t k) const {
    CBlock* b = Piece(area, col, row);
    return b && b->CHK_Match(k);
}

// Counts the unbroken run of kind k that starts at the given cell itself and goes on by (dc, dr),
// up to 8 pieces. The pieces are stored from out[n] on; those past HINT_MAX are still counted but
// not stored, so the result can exceed what was written.
int Stage::Count_K(Area* area, int col, int row, int dc, int dr, uint8_t k, CBlock** out, int n) const {
    int count = 0;
    for (int c = col, r = row; count < 8; c += dc, r += dr) {
        CBlock* b = Piece(area, c, r);
        if (!b || !b->CHK_Match(k)) break;
        if (out && n + count < HINT_MAX) out[n + count] = b;
        ++count;
    }
    return count;
}

// Tries specials, then squares, then lines, and stops at the first move found, since each later
// search runs only while n is 0. All three scan from the top-left corner: the column number grows
// upwards and the row number to the right. Without show it only answers whether a move exists and
// leaves the hint as it is.
bool Stage::Find_Match(bool show) {
    if (show) m_Find_Match_Show = 1;
    Area* area = Get_Area();
    if (!area) return false;
    CBlock* hint[HINT_MAX] = {};
    int n = 0;

    // 1. Two specials side by side.
    for (int col = MAP_COLS - 1; col >= 0 && !n; --col) {
        for (int row = 0; row < MAP_ROWS && !n; ++row) {
            CBlock* p = Piece(area, col, row);
            if (!p || p->Get_Fix() == 1 || !p->CHK_Match_Boom()) continue;
            const int dc[4] = {0, 0, 1, -1}, dr[4] = {1, -1, 0, 0};
            for (int k = 0; k < 4; ++k) {
                CBlock* q = Piece(area, col + dc[k], row + dr[k]);
                if (q && q->CHK_Match_Boom()) {
                    hint[0] = p;
                    hint[1] = q;
                    n = 2;
                    break;
                }
            }
        }
    }

    // 2. Squares, looked for only where the cell to the right can move.
    struct Pattern {
        // Offsets from P, as column then row.
        int mc, mr;   // the cell P moves into
        int k[3][2];  // the three pieces of its kind
    };
    // Each entry completes a 2 by 2 square. In the first, P at column 3, row 2 moves to row 3 and
    // needs its kind at (3, 4), (2, 3) and (2, 4).
    static const Pattern kSquares[8] = {
        {0, 1, {{0, 2}, {-1, 1}, {-1, 2}}},     {0, 1, {{0, 2}, {1, 1}, {1, 2}}},     {0, -1, {{0, -2}, {-1, -1}, {-1, -2}}},
        {0, -1, {{0, -2}, {1, -1}, {1, -2}}},   {1, 0, {{2, 0}, {1, -1}, {2, -1}}},   {1, 0, {{2, 0}, {1, 1}, {2, 1}}},
        {-1, 0, {{-2, 0}, {-1, -1}, {-2, -1}}}, {-1, 0, {{-2, 0}, {-1, 1}, {-2, 1}}},
    };
    for (int col = MAP_COLS - 1; col >= 0 && !n; --col) {
        for (int row = 0; row < MAP_ROWS && !n; ++row) {
            CBlock* p = Piece(area, col, row);
            if (!p || p->Get_Fix() == 1) continue;
            const uint8_t k = Own_Kind(p);
            if (!p->CHK_Match(k) || !Gap(area, col, row + 1)) continue;
            for (const Pattern& pt : kSquares) {
                CBlock* into = Piece(area, col + pt.mc, row + pt.mr);
                // The piece that P changes places with must itself allow the swap.
                if (!into || !into->CHK_Change()) continue;
                bool all = true;
                for (int j = 0; j < 3 && all; ++j) all = K_Piece(area, col + pt.k[j][0], row + pt.k[j][1], k);
                if (!all) continue;
                hint[0] = p;
                for (int j = 0; j < 3; ++j) hint[1 + j] = Piece(area, col + pt.k[j][0], row + pt.k[j][1]);
                n = 4;
                break;
            }
        }
    }

    // 3. Lines of three.
    for (int col = MAP_COLS - 1; col >= 0 && !n; --col) {
        for (int row = 0; row < MAP_ROWS && !n; ++row) {
            CBlock* p = Piece(area, col, row);
            if (!p || p->Get_Fix() == 1) continue;
            const uint8_t k = Own_Kind(p);
            if (!p->CHK_Match(k)) continue;
            // Slots filled by a try that fails are simply overwritten by the next one; only the
            // first n entries are ever shown.
            hint[0] = p;
            const bool left = Gap(area, col, row - 1), right = Gap(area, col, row + 1);
            const bool up = Gap(area, col + 1, row), down = Gap(area, col - 1, row);
            // Straight on past the gap: P at row 2, the gap at row 3 and its kind at rows 4 and 5
            // give 2, which with P makes three.
            auto one = [&](bool gap, int c, int r, int dc, int dr) {
                if (!gap) return 0;
                return Count_K(area, c, r, dc, dr, k, hint, 1);
            };
            // P steps sideways to the end of a line lying on one side of the gap. If the first
            // side has fewer than two, the second is stored over it from slot 1, so the two sides
            // never mix.
            auto either = [&](bool gap, int c1, int r1, int dc1, int dr1, int c2, int r2, int dc2, int dr2) {
                if (!gap) return 0;
                int m = Count_K(area, c1, r1, dc1, dr1, k, hint, 1);
                if (m >= 2) return m;
                return Count_K(area, c2, r2, dc2, dr2, k, hint, 1);
            };
            // P steps into the middle of a line. Any side with two or more was already caught by
            // the checks before this one, so success here means exactly one piece on each side,
            // the second stored right behind the first.
            auto both = [&](bool gap, int c1, int r1, int dc1, int dr1, int c2, int r2, int dc2, int dr2) {
                if (!gap) return 0;
                int m = Count_K(area, c1, r1, dc1, dr1, k, hint, 1);
                return m + Count_K(area, c2, r2, dc2, dr2, k, hint, 1 + m);
            };
            int m = 0;
            // The chain must stop at the first success: a further count would overwrite both m and
            // the pieces stored in hint.
            if ((m = one(left, col, row - 2, 0, -1)) >= 2 || (m = one(right, col, row + 2, 0, 1)) >= 2 ||
                (m = one(up, col + 2, row, 1, 0)) >= 2 || (m = one(down, col - 2, row, -1, 0)) >= 2 ||
                (m = either(up, col + 1, row - 1, 0, -1, col + 1, row + 1, 0, 1)) >= 2 ||
                (m = either(down, col - 1, row - 1, 0, -1, col - 1, row + 1, 0, 1)) >= 2 ||
                (m = either(left, col + 1, row - 1, 1, 0, col - 1, row - 1, -1, 0)) >= 2 ||
                (m = either(right, col - 1, row + 1, -1, 0, col + 1, row + 1, 1, 0)) >= 2 ||
                (m = both(up, col + 1, row - 1, 0, -1, col + 1, row + 1, 0, 1)) >= 2 ||
                (m = both(down, col - 1, row - 1, 0, -1, col - 1, row + 1, 0, 1)) >= 2 ||
                (m = both(left, col + 1, row - 1, 1, 0, col - 1, row - 1, -1, 0)) >= 2 ||
                (m = both(right, col + 1, row + 1, 1, 0, col - 1, row + 1, -1, 0)) >= 2) {
                // P plus the pieces counted, held to the size of the hint array; m = 2 gives 3.
                n = 1 + (m < HINT_MAX - 1 ? m : HINT_MAX - 1);
            }
        }
    }

    if (n && show) Show_Hint(hint, n);
    return n > 0;
}

// Makes the given pieces pulse and lays a glowing copy over each where a mark exists.
void Stage::Show_Hint(CBlock** pieces, int n) {
    // A new hint replaces the old one entirely, so no old piece keeps pulsing.
    for (int i = 0; i < HINT_MAX; ++i) {
        if (m_Hint_Block[i]) {
            m_Hint_Block[i]->stopActionByTag(kHintTag);
            m_Hint_Block[i]->setScale(1.0f);
            m_Hint_Block[i] = nullptr;
        }
        if (m_Hint_Mark[i]) {
            m_Hint_Mark[i]->stopAllActions();
            m_Hint_Mark[i]->setVisible(false);
        }
    }
    // This is the number of pieces asked for; a piece without a sprite leaves its slot null, so
    // the slots still need a null check.
    m_Hint_Count = n;
    for (int i = 0; i < n && i < HINT_MAX; ++i) {
        eng::Sprite* spr = pieces[i] ? pieces[i]->Get_SPR() : nullptr;
        if (!spr) continue;
        m_Hint_Block[i] = spr;
        // Any other action still running on the sprite could fight the pulse over its scale.
        spr->stopAllActions();
        spr->runAction(eng::forever(eng::seq({eng::scaleTo(0.7f, 1.05f), eng::scaleTo(0.45f, 0.9f)})), kHintTag);
        eng::Sprite* mark = m_Hint_Mark[i];
        if (!mark) continue;
        mark->stopAllActions();
        mark->copyLookFrom(*spr);
        // The mark's colour is multiplied by what lies beneath and added to it, so a black tint
        // leaves the piece as it was and a white one brightens it most.
        mark->setBlend(eng::Blend(eng::gl::DST_COLOR, eng::gl::ONE));
        // The position is taken once; the mark doesn't follow a piece that moves later.
        mark->setPosition(spr->position());
        mark->setVisible(true);
        // The times equal those of the pulse, so the piece is brightest when largest and plain
        // when smallest.
        mark->runAction(
            eng::forever(eng::seq({eng::tintTo(0.7f, eng::Color3::white()), eng::tintTo(0.45f, eng::Color3::black())})));
    }
}

// Takes the hint down. The scale has to be put back by hand, because stopping the pulse leaves the
// piece at whatever size it had reached.
void Stage::Find_Match_Reset() {
    for (int i = 0; i < HINT_MAX; ++i) {
        if (m_Hint_Block[i]) {
            m_Hint_Block[i]->stopActionByTag(kHintTag);
            m_Hint_Block[i]->setScale(1.0f);
            m_Hint_Block[i] = nullptr;
        }
        if (m_Hint_Mark[i]) {
            m_Hint_Mark[i]->stopAllActions();
            m_Hint_Mark[i]->setVisible(false);
        }
    }
    m_Find_Match_Time = -3.0f;
}

// ---------------------------------------------------------------- shuffle

// The shuffle's sweep: every piece that takes part scales to `scale` in turn, from the top-left
// corner on; returns the last one (its delay in *last_delay), or null when none takes part.
CBlock* Stage::Refresh_Sweep(Area* area, float scale, float* last_delay) {
    CBlock* last = nullptr;
    for (int col = MAP_COLS - 1; col >= 0; --col) {
        const int line = MAP_COLS - 1 - col;
        for (int row = 0; row < MAP_ROWS; ++row) {
            CBlock* b = Piece(area, col, row);
            if (!b || !b->CHK_Refresh() || !b->Get_SPR()) continue;
            // The delay grows with the distance from the top-left corner, so the sweep runs in
            // diagonals: row 3 on the third line from the top waits 0.15 + 0.10 = 0.25.
            const float delay = row * 0.05f + line * 0.05f;
            b->Get_SPR()->runAction(eng::seq({eng::wait(delay), eng::scaleTo(0.15f, scale)}));
            last = b;
            *last_delay = delay;
        }
    }
    return last;
}

// Starts a shuffle that runs on through callbacks: the pieces shrink to nothing,
// Callback_Refresh_Change gives them new kinds and grows them again, and Callback_Refresh_End
// closes it. The restart flag is stored because that last step reads it much later.
void Stage::Refresh(uint8_t restart) {
    m_Refresh_Restart = restart;
    if (m_Scene) m_Scene->Set_Block_Refresh();
    // The pulse has to stop before the sweep, since both drive the scale of the same sprites.
    Find_Match_Reset();
    m_Find_Match_CHK = 0;
    m_Find_Match_Show = 0;
    m_State = STAGE_STATE_REFRESH;
    Area* area = Get_Area();
    float last_delay = 0;
    CBlock* last = area ? Refresh_Sweep(area, 0.0f, &last_delay) : nullptr;
    if (last) {
        // Runs beside the shrink already given to this sprite, as a second action with the same
        // wait.
        last->Get_SPR()->runAction(
            eng::seq({eng::wait(last_delay), eng::callN([this](eng::Node* n) { Callback_Refresh_Change(n); })}));
    } else {
        // Nothing may be shuffled: the board waits for the player again (and the search that
        // follows counts this as a shuffle that found no move).
        eng::log("===>> Stage : nothing to shuffle");
        if (m_Refresh_Restart == 0) m_State = STAGE_STATE_PLAY;
    }
}

// Whether colour c may go to the cell: strict, no neighbour of that colour; relaxed, no run of
// three made with it.
bool Stage::Refresh_Colour(uint8_t* grid, int col, int row, int c, bool strict) const {
    Area* area = Get_Area();
    auto colour_at = [&](int cc, int rr) -> int {
        // Off the board counts as 0, the same as a cell not yet dealt. This is what ends the
        // counting loops below, so c must never be 0.
        if (cc < 0 || cc >= MAP_COLS || rr < 0 || rr >= MAP_ROWS) return 0;
        CBlock* b = Piece(area, cc, rr);
        // The grid holds a timer piece's kind, not its colour, so the colour is read from the
        // piece.
        if (b && Is_Timer_Kind(b->Get_Kind())) return b->Get_Kind_Ex();
        return grid[Cell_Index(cc, rr)];
    };
    if (strict) {
        return colour_at(col, row - 1) != c && colour_at(col, row + 1) != c && colour_at(col + 1, row) != c &&
               colour_at(col - 1, row) != c;
    }
    // Both counts include the cell itself, h along the row numbers and v along the columns. One
    // equal piece on each side already gives 3 and is refused; a pair is allowed.
    int h = 1, v = 1;
    for (int r = row - 1; colour_at(col, r) == c; --r) ++h;
    for (int r = row + 1; colour_at(col, r) == c; ++r) ++h;
    for (int cc = col - 1; colour_at(cc, row) == c; --cc) ++v;
    for (int cc = col + 1; colour_at(cc, row) == c; ++cc) ++v;
    return h < 3 && v < 3;
}

// Deals new kinds in three steps: note what stays, place one sure move, then fill the remaining
// cells one by one against their neighbours. The pieces stay where they are; only their kinds
// change.
void Stage::Callback_Refresh_Change(eng::Node* /*node*/) {
    Area* area = Get_Area();
    if (!area) return;
    // The grid is what neighbour tests see: kinds that stay, and 0 for cells still to be dealt. A
    // cell marked in shuffled is one that still needs a kind.
    uint8_t grid[MAP_CELLS] = {};
    bool shuffled[MAP_CELLS] = {};
    for (int i = 0; i < MAP_CELLS; ++i) {
        Slot* s = area->Get_Slot_Index(i);
        CBlock* b = s->Get_Used_Block();
        if (!b) continue;
        shuffled[i] = b->CHK_Refresh();
        grid[i] = shuffled[i] ? 0 : b->Get_Kind();
    }
    // At least 1, because it is used as a divisor below.
    const int n = m_Block_Kind_Count > 0 ? m_Block_Kind_Count : 1;
    // The guaranteed move: three of a colour at a, a + 1 and a + 3, the fourth cell free to swap.
    auto place = [&](int i0, int i1, int i2, int i3) {
        if (!shuffled[i0] || !shuffled[i1] || !shuffled[i3]) return false;
        Slot* s2 = area->Get_Slot_Index(i2);
        if (s2->Get_Use() != 1 || !s2->Get_Block() || !s2->Get_Block()->CHK_Change()) return false;
        const uint8_t c = static_cast<uint8_t>(eng::lrand48() % n + 1);
        for (int i : {i0, i1, i3}) {
            area->Get_Slot_Index(i)->Get_Block()->Set_Kind(c);
            grid[i] = c;
            // Unmarking the cell keeps the fill below from dealing it again and breaking the sure
            // move.
            shuffled[i] = false;
        }
        return true;
    };
    bool placed = false;
    // A random first column keeps the sure move from always landing in the same place; the others
    // follow in turn, wrapping round.
    const int s = static_cast<int>(eng::lrand48() % MAP_COLS);
    for (int t = 0; t < MAP_COLS && !placed; ++t) {
        const int col = (s + t) % MAP_COLS;
        // Four cells in a line are needed, so row 4 is the last start, reaching row 7.
        for (int row = 0; row <= 4 && !placed; ++row) {
            const int i = Cell_Index(col, row);
            placed = place(i, i + 1, i + 2, i + 3);
        }
    }
    // Only when no place was found along the row numbers: the same pattern across columns, where a
    // step of MAP_ROWS in the index is one column.
    for (int row = 0; row < MAP_ROWS && !placed; ++row) {
        for (int col = 0; col <= 4 && !placed; ++col) {
            const int i = Cell_Index(col, row);
            placed = place(i, i + MAP_ROWS, i + 2 * MAP_ROWS, i + 3 * MAP_ROWS);
            if (placed) {
                eng::log("===>> A 고정 블록 리프레시 : %d,%d", col, row);
                eng::log("===>> B 고정 블록 리프레시 : %d,%d", col + 1, row);
                eng::log("===>> C 고정 블록 리프레시 : %d,%d", col + 3, row);
            }
        }
    }
    int relaxed = 0, forced = 0;
    for (int col = 0; col < MAP_COLS; ++col) {
        for (int row = 0; row < MAP_ROWS; ++row) {
            const int i = Cell_Index(col, row);
            if (!shuffled[i]) continue;
            // Every colour is tried once per pass, from a random start: with n = 5 and k = 3 the
            // order is 3, 4, 0, 1, 2. The second, relaxed pass runs only when the strict one
            // refused them all.
            const int k = static_cast<int>(eng::lrand48() % n);
            int chosen = 0;
            for (int pass = 0; pass < 2 && !chosen; ++pass) {
                for (int t = 0; t < n; ++t) {
                    const int c = m_Block_Kind[(k + t) % n];
                    if (Refresh_Colour(grid, col, row, c, pass == 0)) {
                        chosen = c;
                        if (pass == 1) ++relaxed;
                        break;
                    }
                }
            }
            // Every colour would complete a run here, so the last one of the cycle is taken
            // anyway: the cell can't be left undealt, and the board may then hold a ready match.
            if (!chosen) {
                chosen = m_Block_Kind[(k + n - 1) % n];
                ++forced;
            }
            // Written at once, so the cells dealt after this one take it into account.
            grid[i] = static_cast<uint8_t>(chosen);
            area->Get_Slot_Index(i)->Get_Block()->Set_Kind(static_cast<uint8_t>(chosen));
        }
    }
    // Only reported: a shuffle without a sure move, or with a forced cell, is kept as it is.
    if (!placed || relaxed || forced) {
        eng::log("===>> Stage : shuffle %s a sure move; %d cells allow an equal neighbour, %d complete a run",
                 placed ? "with" : "without", relaxed, forced);
    }

    float last_delay = 0;
    CBlock* last = Refresh_Sweep(area, 1.0f, &last_delay);
    if (last) {
        last->Get_SPR()->runAction(
            eng::seq({eng::wait(last_delay), eng::callN([this](eng::Node* n) { Callback_Refresh_End(n); })}));
    } else {
        // With no sprite to carry the callback the end is called directly; otherwise the board
        // would stay in the refresh state.
        Callback_Refresh_End(nullptr);
    }
}

// With a nonzero restart flag the state stays at refresh, and moving on is left to whoever asked
// for the shuffle.
void Stage::Callback_Refresh_End(eng::Node* /*node*/) {
    if (m_Refresh_Restart == 0) m_State = STAGE_STATE_PLAY;
}
