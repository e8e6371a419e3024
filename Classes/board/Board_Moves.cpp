#include "Board_Moves.h"

#include <algorithm>

#include "CBlock.h"
#include "CResource.h"
#include "ICE.h"
#include "JAM.h"
#include "SLATE.h"
#include "Stage.h"

namespace {

struct Cell {
    int colour = 0;  // matchable colour, 0 when the piece cannot take part in a run
    int bomb = 0;    // special kind of the piece
    bool movable = false;
    bool piece = false;
    int hits = 0;                // what clearing it, or a match beside it, breaks: covers, underlays, obstacles
    bool beside_only = false;    // an obstacle: hit from the cells beside it, never cleared by a run
    bool falls_to_goal = false;  // a gingerbread man, brought down to its dish
    int sugar = -1;              // -1 no sugar entry, 0 not covered yet, 1 covered
};

struct Snapshot {
    Cell cell[MAP_CELLS];
    bool goal_colour[COLOUR_COUNT + 1] = {};
};

Snapshot Take(const Stage& stage) {
    Snapshot s;
    for (uint8_t i = 0; i < 3; ++i) {
        const int type = g_Resource.Get_Map_Target_Type(i);
        if (Is_Colour_Kind(type)) s.goal_colour[type] = true;
    }
    const Area* area = stage.Get_Area();
    for (int i = 0; i < MAP_CELLS; ++i) {
        const Slot* slot =
            area ? area->Get_Slot(static_cast<uint8_t>(i / MAP_ROWS), static_cast<uint8_t>(i % MAP_ROWS), false) : nullptr;
        if (!slot) continue;
        Cell& c = s.cell[i];
        if (const SLATE* cracker = slot->Get_SLATE()) c.hits += cracker->Get_Life();
        if (const ICE* jam = slot->Get_ICE()) c.hits += jam->Get_Life();
        if (const JAM* sugar = slot->Get_JAM()) c.sugar = sugar->Get_CHK() <= 1 ? sugar->Get_CHK() : -1;
        const CBlock* b = slot->Get_Block();
        if (!b) continue;
        c.piece = true;
        const uint8_t kind = Is_Timer_Kind(b->Get_Kind()) ? b->Get_Kind_Ex() : b->Get_Kind();
        c.colour = b->CHK_Match(kind) ? kind : 0;
        c.bomb = b->Get_Bomb();
        c.movable = b->CHK_Change();
        if (b->Get_Overlap_Kind() != 0) ++c.hits;
        c.falls_to_goal = kind == BLOCK_KIND_ARTIFACT;
        c.beside_only = Is_Obstacle_Kind(kind) && !c.falls_to_goal;
        if (c.beside_only || kind == BLOCK_KIND_STATIC) {
            c.beside_only = true;
            c.hits += std::max<int>(1, b->Get_Life());
        }
    }
    return s;
}

int At(const int* g, int c, int r) { return c >= 0 && c < MAP_COLS && r >= 0 && r < MAP_ROWS ? g[Cell_Index(c, r)] : 0; }

// The run along a line through (c, r): its length and the cells it covers.
int Run(const int* g, int c, int r, int dc, int dr, bool* cleared) {
    const int k = At(g, c, r);
    if (k == 0) return 0;
    int lo = 0, hi = 0;
    while (At(g, c - (lo + 1) * dc, r - (lo + 1) * dr) == k) ++lo;
    while (At(g, c + (hi + 1) * dc, r + (hi + 1) * dr) == k) ++hi;
    const int n = lo + hi + 1;
    if (n >= 3 && cleared) {
        for (int i = -lo; i <= hi; ++i) cleared[Cell_Index(c + i * dc, r + i * dr)] = true;
    }
    return n;
}

// Clears what the piece now at (c, r) matches into (`*any` once it clears a cell); returns the
// worth of the special it makes.
double Match_At(const int* g, int c, int r, bool* cleared, bool* any) {
    const int h = Run(g, c, r, 0, 1, cleared), v = Run(g, c, r, 1, 0, cleared);
    const int longest = std::max(h, v);
    if (longest >= 3) *any = true;
    if (longest >= 5) return 15;
    if (h >= 3 && v >= 3) return 10;
    if (longest == 4) return 6;
    if (longest == 3) return 0;
    const int k = At(g, c, r);
    for (int dc = -1; dc <= 0; ++dc) {
        for (int dr = -1; dr <= 0; ++dr) {
            const int c0 = c + dc, r0 = r + dr;
            if (k && At(g, c0, r0) == k && At(g, c0 + 1, r0) == k && At(g, c0, r0 + 1) == k && At(g, c0 + 1, r0 + 1) == k) {
                for (int i = 0; i < 4; ++i) cleared[Cell_Index(c0 + i / 2, r0 + i % 2)] = true;
                *any = true;
                return 5;
            }
        }
    }
    return 0;
}

bool Is_Fire_Special(int b) { return b == 1 || b == 2 || b == 3 || b == 5; }

std::vector<Board_Swap> Pairs(const Snapshot& s) {
    std::vector<Board_Swap> out;
    for (int c = 0; c < MAP_COLS; ++c) {
        for (int r = 0; r < MAP_ROWS; ++r) {
            if (!s.cell[Cell_Index(c, r)].movable) continue;
            if (r < MAP_ROWS - 1 && s.cell[Cell_Index(c, r + 1)].movable) out.push_back({c, r, 0, 1});
            if (c < MAP_COLS - 1 && s.cell[Cell_Index(c + 1, r)].movable) out.push_back({c, r, 1, 0});
        }
    }
    return out;
}

double Worth(const Snapshot& s, const Board_Swap& p) {
    const int a = Cell_Index(p.col, p.row), b = Cell_Index(p.col + p.dcol, p.row + p.drow);
    if (a < 0 || b < 0 || a >= MAP_CELLS || b >= MAP_CELLS || !s.cell[a].movable || !s.cell[b].movable) return 0;
    const int bomb_a = s.cell[a].bomb, bomb_b = s.cell[b].bomb;
    // Specials swapped together go off whether or not a run forms.
    double worth = 0;
    if (bomb_a == 5 || bomb_b == 5) worth += 25;
    if (Is_Fire_Special(bomb_a) && Is_Fire_Special(bomb_b)) worth += 20;

    int g[MAP_CELLS];
    for (int i = 0; i < MAP_CELLS; ++i) g[i] = s.cell[i].colour;
    std::swap(g[a], g[b]);
    bool cleared[MAP_CELLS] = {};
    bool any = false;
    worth += Match_At(g, p.col, p.row, cleared, &any) + Match_At(g, p.col + p.dcol, p.row + p.drow, cleared, &any);
    if (!any) return worth;

    bool hit[MAP_CELLS] = {};
    bool spreads_sugar = false;
    int lowest = MAP_COLS - 1;
    for (int i = 0; i < MAP_CELLS; ++i) {
        if (!cleared[i]) continue;
        const int c = i / MAP_ROWS, r = i % MAP_ROWS;
        const Cell& cell = s.cell[i == a ? b : i == b ? a : i];
        worth += s.goal_colour[g[i]] ? 3 : 1;
        if (cell.bomb) worth += 4;
        lowest = std::min(lowest, c);
        spreads_sugar = spreads_sugar || s.cell[i].sugar == 1;
        worth += 3 * s.cell[i].hits;
        const int dc[4] = {0, 0, 1, -1}, dr[4] = {1, -1, 0, 0};
        for (int k = 0; k < 4; ++k) {
            const int n = Cell_Index(c + dc[k], r + dr[k]);
            if (c + dc[k] < 0 || c + dc[k] >= MAP_COLS || r + dr[k] < 0 || r + dr[k] >= MAP_ROWS || hit[n]) continue;
            if (s.cell[n].beside_only) {
                hit[n] = true;
                worth += 3 * s.cell[n].hits;
            }
        }
        // Every gingerbread man above a cleared cell comes a step nearer its dish.
        for (int up = c + 1; up < MAP_COLS; ++up) {
            if (s.cell[Cell_Index(up, r)].falls_to_goal) worth += 4;
        }
    }
    if (spreads_sugar) {
        for (int i = 0; i < MAP_CELLS; ++i) worth += cleared[i] && s.cell[i].sugar == 0 ? 4 : 0;
    }
    // Low matches leave more to fall into new runs.
    return worth + 0.2 * (MAP_COLS - 1 - lowest);
}

// Whether the swap sets off no specials and leaves neither piece beside one of its colour: no
// run or square can form then, so it is worth nothing (most pairs, told without Worth).
bool Idle(const Snapshot& s, const Board_Swap& p) {
    const int a = Cell_Index(p.col, p.row), b = Cell_Index(p.col + p.dcol, p.row + p.drow);
    const int bomb_a = s.cell[a].bomb, bomb_b = s.cell[b].bomb;
    if (bomb_a == 5 || bomb_b == 5 || (Is_Fire_Special(bomb_a) && Is_Fire_Special(bomb_b))) return false;
    auto colour = [&](int c, int r) {
        if (c < 0 || c >= MAP_COLS || r < 0 || r >= MAP_ROWS) return 0;
        const int i = Cell_Index(c, r);
        return s.cell[i == a ? b : i == b ? a : i].colour;
    };
    const int dc[4] = {0, 0, 1, -1}, dr[4] = {1, -1, 0, 0};
    for (const int i : {a, b}) {
        const int c = i / MAP_ROWS, r = i % MAP_ROWS, k = colour(c, r);
        if (k == 0) continue;
        for (int n = 0; n < 4; ++n) {
            if (colour(c + dc[n], r + dr[n]) == k) return false;
        }
    }
    return true;
}

}  // namespace

std::vector<Board_Swap> Board_List_Pairs(const Stage& stage) { return Pairs(Take(stage)); }

std::vector<Board_Swap> Board_List_Swaps(const Stage& stage) {
    const Snapshot s = Take(stage);
    std::vector<Board_Swap> out;
    for (const Board_Swap& p : Pairs(s)) {
        if (!Idle(s, p) && Worth(s, p) > 0) out.push_back(p);
    }
    return out;
}

double Board_Swap_Worth(const Stage& stage, const Board_Swap& swap) { return Worth(Take(stage), swap); }

eng::Vec2 Board_Cell_Point(const Stage& stage, int area, int col, int row) {
    const Area* a = stage.Get_Area(area);
    const Slot* s = a ? a->Get_Slot(static_cast<uint8_t>(col), static_cast<uint8_t>(row), true) : nullptr;
    if (!s) return eng::Vec2(-1000, -1000);
    return eng::Vec2(s->Get_Pos_X() + stage.Get_Camera_X(), s->Get_Pos_Y() + stage.Get_Camera_Y());
}
