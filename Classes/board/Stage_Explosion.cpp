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
// cell order (column by column); true when the test hit any. `near` passes by cheaply the
// pieces the test cannot hit.
template <class Near, class Hit>
bool Hit_Each(Area* area, const CBlock* source, Near near, Hit hit) {
    if (!area) return false;
    bool any = false;
    for (int i = 0; i < Area::CELLS; ++i) {
        const Slot* s = area->Get_Slot_Index(i);
        CBlock* b = s ? s->Get_Used_Block() : nullptr;
        if (!b || b == source || !near(b) || !b->CHK_Explosion()) continue;
        any = hit(b) || any;
    }
    return any;
}

}  // namespace

bool Stage::Bomb_Collision_Rect(const Effect_Shot& shot, CBlock* source, uint8_t effect, int32_t team) {
    // Most pieces lie far off a shot's path: no box of theirs to work out.
    auto near = [&shot](const CBlock* b) { return b->Get_SPR() && !b->Get_SPR()->beyondReach(shot.box); };
    return Hit_Each(Get_Area(), source, near, [&](CBlock* b) { return b->CHK_Collision_Rect(shot, effect, team); });
}

bool Stage::Bomb_Collision_Point(const Effect_Shot& shot, CBlock* source, uint8_t effect) {
    auto any = [](const CBlock*) { return true; };
    return Hit_Each(Get_Area(), source, any, [&](CBlock* b) { return b->CHK_Collision_Point(shot, effect); });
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
