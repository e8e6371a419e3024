#include "support/Board_Goals.h"

#include <algorithm>

#include "Area.h"
#include "CBlock.h"
#include "CResource.h"
#include "Slot.h"
#include "Slot_Mgr.h"
#include "Stage.h"
#include "support/Board_Sim.h"

namespace test {

namespace {

// Cells a gingerbread man still falls before it stands on a dish (its own area's chain).
int Cells_To_Dish(const CBlock& b) {
    const Slot* s = b.Get_Slot();
    int n = 0;
    while (s && !s->Get_Box_Flag() && n < 81) {
        s = s->Get_Next();
        ++n;
    }
    return n;
}

}  // namespace

double Board_Goal_Left::Share() const {
    if (goals == 0) return 0;
    double sum = 0;
    for (int i = 0; i < goals; ++i) sum += size[i] > 0 ? std::min(1.0, static_cast<double>(left[i]) / size[i]) : 0;
    return sum / goals;
}

Board_Goal_Left Goal_Left(const Board_Sim& sim) {
    Board_Goal_Left g;
    const Stage& st = sim.stage();
    const Board_Host& host = sim.host();
    const int t0 = g_Resource.Get_Map_Target_Type(0);
    // The whole board, every area: what is left there must still be done.
    int crackers = 0, jams = 0, waffles = 0, waffle_lives = 0, glass_on_candies = 0, ginger_cells = 0;
    int specials[4] = {0, 0, 0, 0};  // held on the area being played: vertical, horizontal, area bomb, colour bomb
    int sugar = 0;
    // Read through the const accessors: the keeper's own counters are the game's to set.
    const Slot_Mgr* underlays = st.Get_Slot_Mgr();
    for (int i = 0; underlays->Has_Slate() && i < underlays->Get_Slate_Capacity(); ++i) {
        crackers += underlays->Get_Slate(i)->Get_Life();
    }
    for (int i = 0; underlays->Has_Ice() && i < Slot_Mgr::ICE_MAX; ++i) jams += underlays->Get_Ice(i)->Get_Life() == 1;
    for (int i = 0; underlays->Has_Jam() && i < Slot_Mgr::JAM_MAX; ++i) sugar += underlays->Get_Jam(i)->Get_CHK() == 1;
    for (int i = 0; i < st.Get_Block_Total(); ++i) {
        const CBlock* b = st.Get_Block(i);
        if (b->Get_State() == BLOCK_STATE_FREE || !b->Get_Slot()) continue;
        if (b->Get_Area() == st.Get_Area()) {
            const int bomb = b->Get_Bomb();
            if (bomb == BLOCK_BOMB_LINE_COL) ++specials[0];
            if (bomb == BLOCK_BOMB_LINE_ROW) ++specials[1];
            if (bomb == BLOCK_BOMB_TIME) ++specials[2];
            if (bomb == BLOCK_BOMB_KIND) ++specials[3];
        }
        if (b->Get_Kind() == BLOCK_KIND_ROCK) {
            ++waffles;
            waffle_lives += std::max(1, b->Get_Life());
        } else if (b->Get_Kind() == BLOCK_KIND_CANDY) {
            if (Is_Glass_Cover(b->Get_Overlap_Kind())) glass_on_candies += std::max(1, b->Get_Life());
        } else if (b->Get_Kind() == BLOCK_KIND_ARTIFACT) {
            ginger_cells += Cells_To_Dish(*b);
        }
    }
    for (int i = 0; i < Board_Goal_Left::kGoals; ++i) {
        const int type = g_Resource.Get_Map_Target_Type(static_cast<uint8_t>(i));
        if (type == 0) break;
        const int size = std::max(1, g_Resource.Get_Map_Target_Count(static_cast<uint8_t>(i)));
        int left = std::max(0, size - host.Goal_Count(i));
        double hits = left;
        // Goals recounted from the board, and goals whose counter gains only at the end of
        // several hits: their hits come from the board.
        if (i == 0 && t0 == 40) {
            left = jams;
            hits = jams;
        } else if (i == 0 && (t0 >= 90 && t0 <= 94)) {
            left = waffles;
            hits = waffle_lives;
        } else if (i == 0 && t0 == 130) {
            left = std::max(0, size - sugar);
            hits = left;
        } else if (i == 0 && t0 == 20) {
            hits = crackers;
        } else if (i == 0 && t0 == 100) {
            hits = left + glass_on_candies;
        } else if (i == 0 && t0 == 30) {
            hits = left + 0.25 * ginger_cells;
        } else if (type >= 50 && type <= 53) {
            // A special of the kind asked for, made and not yet set off, is most of the way.
            hits = left - 0.6 * std::min(left, specials[type - 50]);
        }
        g.left[i] = left;
        g.size[i] = size;
        g.hits[i] = hits;
        g.goals = i + 1;
    }
    return g;
}

}  // namespace test
