#include "support/Board_Bot.h"

#include "CBlock.h"
#include "Stage.h"
#include "support/Board_Sim.h"

namespace test {

namespace {

struct Snapshot {
    int colour[81];   // matchable colour, 0 when the piece cannot take part in a run
    int bomb[81];     // special kind of the piece
    bool movable[81];
    bool box[81];     // may complete a square
};

Snapshot Take(const Stage& stage) {
    Snapshot s{};
    const Area* area = stage.Get_Area();
    for (int i = 0; i < 81; ++i) {
        const Slot* cell = area ? area->Get_Slot(static_cast<uint8_t>(i / 9), static_cast<uint8_t>(i % 9), false) : nullptr;
        const CBlock* b = cell ? cell->Get_Block() : nullptr;
        if (!b) continue;
        const uint8_t kind = Is_Timer_Kind(b->Get_Kind()) ? b->Get_Kind_Ex() : b->Get_Kind();
        s.colour[i] = b->CHK_Match(kind) ? kind : 0;
        s.bomb[i] = b->Get_Bomb();
        s.movable[i] = b->CHK_Change();
        s.box[i] = b->CHK_Box_Match(kind);
    }
    return s;
}

int At(const int* g, int c, int r) { return c >= 0 && c <= 8 && r >= 0 && r <= 8 ? g[c * 9 + r] : 0; }

bool Makes_Run(const int* g, int c, int r) {
    const int k = At(g, c, r);
    if (k == 0) return false;
    int h = 1, v = 1;
    for (int x = r - 1; At(g, c, x) == k; --x) ++h;
    for (int x = r + 1; At(g, c, x) == k; ++x) ++h;
    for (int y = c - 1; At(g, y, r) == k; --y) ++v;
    for (int y = c + 1; At(g, y, r) == k; ++y) ++v;
    if (h >= 3 || v >= 3) return true;
    for (int dc = -1; dc <= 0; ++dc) {
        for (int dr = -1; dr <= 0; ++dr) {
            if (At(g, c + dc, r + dr) == k && At(g, c + dc + 1, r + dr) == k && At(g, c + dc, r + dr + 1) == k &&
                At(g, c + dc + 1, r + dr + 1) == k)
                return true;
        }
    }
    return false;
}

bool Is_Fire_Special(int b) { return b == 1 || b == 2 || b == 3 || b == 5; }

}  // namespace

std::vector<Board_Swap> Board_Bot::List_Pairs(const Stage& stage) {
    std::vector<Board_Swap> out;
    const Snapshot s = Take(stage);
    for (int c = 0; c <= 8; ++c) {
        for (int r = 0; r <= 8; ++r) {
            if (!s.movable[c * 9 + r]) continue;
            if (r < 8 && s.movable[c * 9 + r + 1]) out.push_back({c, r, 0, 1});
            if (c < 8 && s.movable[(c + 1) * 9 + r]) out.push_back({c, r, 1, 0});
        }
    }
    return out;
}

std::vector<Board_Swap> Board_Bot::List_Swaps(const Stage& stage) {
    std::vector<Board_Swap> out;
    const Snapshot s = Take(stage);
    for (const Board_Swap& p : List_Pairs(stage)) {
        const int a = p.col * 9 + p.row, b = (p.col + p.dcol) * 9 + p.row + p.drow;
        const bool specials = Is_Fire_Special(s.bomb[a]) && Is_Fire_Special(s.bomb[b]);
        const bool colour_bomb = s.bomb[a] == 5 || s.bomb[b] == 5;
        int g[81];
        for (int i = 0; i < 81; ++i) g[i] = s.colour[i];
        std::swap(g[a], g[b]);
        if (specials || colour_bomb || Makes_Run(g, p.col, p.row) || Makes_Run(g, p.col + p.dcol, p.row + p.drow)) {
            out.push_back(p);
        }
    }
    return out;
}

int Board_Bot::Play(Board_Sim& sim, double seconds, int max_swaps) {
    int moves = 0;
    std::set<Board_Swap> tried;
    const double end = sim.Seconds() + seconds;
    while (!sim.Ended() && !sim.Watchdog_Fired() && sim.Seconds() < end && (max_swaps < 0 || moves < max_swaps)) {
        if (sim.stage().Get_State() == STAGE_STATE_MATCH) tried.clear();
        if (!sim.Ready()) {
            sim.Frame();
            continue;
        }
        std::vector<Board_Swap> options;
        for (const Board_Swap& s : List_Swaps(sim.stage())) {
            if (!tried.count(s)) options.push_back(s);
        }
        // The board sees a move the prediction missed: try the remaining pairs one by one.
        if (options.empty()) {
            for (const Board_Swap& s : List_Pairs(sim.stage())) {
                if (!tried.count(s)) options.push_back(s);
            }
        }
        if (options.empty()) {
            sim.Frame();
            continue;
        }
        const Board_Swap& pick = options[static_cast<size_t>(rng_.next() % static_cast<long>(options.size()))];
        tried.insert(pick);
        sim.Swap(pick.col, pick.row, pick.dcol, pick.drow);
        ++moves;
    }
    return moves;
}

}  // namespace test
