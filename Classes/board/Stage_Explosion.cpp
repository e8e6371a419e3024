// The board's half of the effects: which pieces of the area being played a rocket's path, a
// blast's circle or a colour bomb's lightning reach.
#include "CResource.h"
#include "Stage.h"
#include "Stage_Host.h"
#include "engine/sprite.h"

namespace {

bool Same_Colour(const CBlock* a, const CBlock* b) {
    const int ka = a->Get_Kind(), kb = b->Get_Kind();
    if (ka == kb) return true;
    const bool ta = Is_Timer_Kind(ka), tb = Is_Timer_Kind(kb);
    if (ta && tb) return Get_Bomb_Kind(ka) == Get_Bomb_Kind(kb);
    if (ta) return Get_Bomb_Kind(ka) == kb;
    if (tb) return Get_Bomb_Kind(kb) == ka;
    return false;
}

// Every piece of the area being played that an explosion may hit, other than its source, in
// cell order (column by column); true when the test hit any.
template <class Hit>
bool Hit_Each(Area* area, const CBlock* source, Hit hit) {
    if (!area) return false;
    bool any = false;
    for (int i = 0; i < Area::CELLS; ++i) {
        const Slot* s = area->Get_Slot_Index(i);
        CBlock* b = s ? s->Get_Used_Block() : nullptr;
        if (!b || b == source || !b->CHK_Explosion()) continue;
        any = hit(b) || any;
    }
    return any;
}

}  // namespace

bool Stage::Bomb_Collision_Rect(const Effect_Shot& shot, CBlock* source, uint8_t effect, int32_t team) {
    Area* area = Get_Area();
    if (!area || !area->Get_Slot_Index(0)) return false;
    // Most pieces lie far off a shot's path: no box of theirs to work out. Which ones are near
    // follows no pattern a processor could guess, so they are found first without a branch on
    // the answer, and only those are tried, in cell order. A hit changes no other cell's piece
    // or picture unless it sets off a match pass; the cells after it are then read afresh.
    const eng::Rect& box = shot.box;
    const float min_x = box.minX(), max_x = box.maxX(), min_y = box.minY(), max_y = box.maxY();
    uint64_t near_cells[2] = {0, 0};
    for (int i = 0; i < Area::CELLS; ++i) {
        const CBlock* b = area->Get_Slot_Index(i)->Get_Used_Block();
        const eng::Sprite* spr = b ? b->Get_SPR() : nullptr;
        if (!spr) continue;
        const float r = spr->reach();
        const eng::Vec2 p = spr->position();
        const bool beyond = (p.x + r < min_x) | (p.x - r > max_x) | (p.y + r < min_y) | (p.y - r > max_y);
        near_cells[i >> 6] |= static_cast<uint64_t>(!beyond) << (i & 63);
    }
    auto near = [&box](const CBlock* b) { return b->Get_SPR() && !b->Get_SPR()->beyondReach(box); };
    auto try_cell = [&](int i) {
        CBlock* b = area->Get_Slot_Index(i)->Get_Used_Block();
        if (!b || b == source || !near(b) || !b->CHK_Explosion()) return false;
        return b->CHK_Collision_Rect(shot, effect, team);
    };
    bool any = false;
    const uint32_t runs = m_Match_Runs;
    for (int w = 0; w < 2; ++w) {
        for (uint64_t bits = near_cells[w]; bits; bits &= bits - 1) {
            const int i = w * 64 + __builtin_ctzll(bits);
            any = try_cell(i) || any;
            if (m_Match_Runs == runs) continue;
            for (int j = i + 1; j < Area::CELLS; ++j) any = try_cell(j) || any;
            return any;
        }
    }
    return any;
}

bool Stage::Bomb_Collision_Point(const Effect_Shot& shot, CBlock* source, uint8_t effect) {
    return Hit_Each(Get_Area(), source, [&](CBlock* b) { return b->CHK_Collision_Point(shot, effect); });
}

uint8_t Stage::Bomb_Collision_Spark(float x, float y, CBlock* source) {
    Area* area = Get_Area();
    if (!area || !source) return 0;
    auto target = [&](int col, int row) -> CBlock* {
        Slot* s = area->Get_Slot(static_cast<uint8_t>(col), static_cast<uint8_t>(row), false);
        CBlock* b = s ? s->Get_Block() : nullptr;
        return b && b != source && b->CHK_Lightning() && Same_Colour(b, source) ? b : nullptr;
    };
    uint8_t sugar = 0;
    if (g_Resource.Get_Map_Target_Type(0) == TARGET_SUGAR) {
        for (int col = 0; col < MAP_COLS && !sugar; ++col) {
            for (int row = 0; row < MAP_ROWS && !sugar; ++row) {
                if (target(col, row) && m_Slot_Mgr.CHK_Jam(static_cast<uint8_t>(col), static_cast<uint8_t>(row)))
                    sugar = CODE_SUGAR;
            }
        }
    }
    for (int col = MAP_COLS - 1; col >= 0; --col) {
        for (int row = 0; row < MAP_ROWS; ++row) {
            if (CBlock* b = target(col, row)) {
                if (m_Scene) m_Scene->Set_Effect_Lightning(x, y, source, b, sugar);
            }
        }
    }
    return sugar;
}
