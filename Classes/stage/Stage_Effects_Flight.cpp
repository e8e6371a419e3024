// Effects that count when they land: goal pieces and move pickups flying to the head-up
// display, candy and gingerbread couriers, ladybugs hitting their cell and end-bonus sparks
// making specials; and the animated explosions, whose colour kind starts the circle.
#include <cmath>
#include <vector>

#include "CBlock.h"
#include "CResource.h"
#include "Global_Func.h"
#include "Slot.h"
#include "Stage.h"
#include "Stage_Effects.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"

namespace {

// The goal type a special counts for: 50 vertical, 51 horizontal, 52 area, 53 colour bomb.
uint8_t Special_Goal(uint8_t special) {
    switch (special) {
        case BLOCK_BOMB_LINE_COL: return 50;
        case BLOCK_BOMB_LINE_ROW: return 51;
        case BLOCK_BOMB_TIME: return 52;
        case BLOCK_BOMB_KIND:
        case BLOCK_BOMB_KIND_EXPLOSION: return 53;
        default: return 0;
    }
}

// A timer piece is reduced to the colour it carries, so it finds the same goal record and picture
// as a plain piece; other kinds pass through unchanged.
uint8_t Colour_Of(uint8_t kind) { return Is_Timer_Kind(kind) ? static_cast<uint8_t>(Get_Bomb_Kind(kind)) : kind; }

int Goal_Record(uint8_t type) {
    // Type 0 is refused before the search, since an unused goal also has type 0 and would match.
    // The result is an index from 0 to 2, or -1 when no goal wants the type.
    if (type == 0) return -1;
    for (int i = 0; i < 3; ++i) {
        if (g_Resource.Get_Map_Target_Type(static_cast<uint8_t>(i)) == type) return i;
    }
    return -1;
}

}  // namespace

// ---------------------------------------------------------------- goal pieces and move pickups

void Stage_Effects::Set_Effect_Tresure(uint8_t kind, float x, float y, uint8_t special) {
    // Slots are handed out in turn and the index wraps, so a busy one can come up again. What a
    // piece counts for is kept in its slot and read on landing.
    const int i = m_Tresure_Index;
    m_Tresure_Index = (m_Tresure_Index + 1) % TRESURE_MAX;
    Tresure& t = m_Tresure[i];
    if (!t.SPR) return;
    if (t.SPR->visible()) {
        // Reused in flight: the earlier piece lands now and is counted.
        t.SPR->stopAllActions();
        // Kind and Bomb still describe the earlier piece here, so this has to come before they are
        // overwritten. Stopping the actions first keeps the earlier landing from running a second
        // time.
        Land_Tresure(i);
    }
    t.Kind = kind;
    t.Bomb = special;
    t.SPR->stopAllActions();
    t.SPR->setPosition(x, y);
    t.SPR->setScale(1.0f);
    t.SPR->setVisible(true);
    m_Tresure_Shown.Mark(i);
    auto land = eng::callN([this, i](eng::Node*) { Land_Tresure(i); });
    // Move pickups fly to the moves number rather than to a goal icon, and take 1.25 s: 0.55 s of
    // swelling and waiting, then 0.7 s of travel.
    if (kind >= 145 && kind <= 147) {
        if (kind == 145) t.SPR->setFrame("block_moves_01.png");
        if (kind == 146) t.SPR->setFrame("block_moves_02.png");
        if (kind != 147) g_Resource.Play_Sound("SOUND_MOVES_GET.wav");
        const eng::Vec2 to = m_Owner ? m_Owner->Get_Moves_Position() : eng::Vec2(423, 755);
        t.SPR->runAction(eng::seq({eng::scaleTo(0.25f, 3.1f), eng::scaleTo(0.1f, 2.9f), eng::scaleTo(0.1f, 3.0f), eng::wait(0.1f),
                                   eng::par({eng::moveTo(0.7f, to), eng::scaleTo(0.7f, 0.6f)}), land}));
        return;
    }
    const uint8_t colour = Colour_Of(kind);
    const char* pic = nullptr;
    switch (special) {
        case BLOCK_BOMB_NONE: pic = Colour_Picture(colour, LOOK_PLAIN); break;
        case BLOCK_BOMB_LINE_COL: pic = Colour_Picture(colour, LOOK_VER); break;
        case BLOCK_BOMB_LINE_ROW: pic = Colour_Picture(colour, LOOK_HORI); break;
        case BLOCK_BOMB_TIME: pic = Colour_Picture(colour, LOOK_CIRCLE); break;
        case BLOCK_BOMB_KIND:
        case BLOCK_BOMB_KIND_EXPLOSION: pic = "block_jelly_special.png"; break;
        default: break;
    }
    if (pic) t.SPR->setFrame(pic);
    // A special is looked up by its own goal type, not by its colour: a row-line piece searches
    // for 51 even when its colour is a goal as well.
    const int record = Goal_Record(special != BLOCK_BOMB_NONE ? Special_Goal(special) : colour);
    if (record < 0 || !m_Owner) {
        // No goal icon to fly to: it counts where it is.
        Land_Tresure(i);
        return;
    }
    const eng::Vec2 to = m_Owner->Get_Target_Icon_Position(record);
    t.SPR->runAction(eng::seq({eng::scaleTo(0.1f, 2.1f), eng::scaleTo(0.1f, 1.9f), eng::scaleTo(0.1f, 2.0f), eng::wait(0.1f),
                               eng::par({eng::moveTo(0.3f, to), eng::scaleTo(0.3f, 1.0f)}), land}));
}

// Finished flights and early landings both come here, so a piece is counted on landing, not at
// launch. Without an owner it is hidden and nothing is counted.
void Stage_Effects::Land_Tresure(int i) {
    Tresure& t = m_Tresure[i];
    t.SPR->setVisible(false);
    if (!m_Owner) return;
    if (t.Kind >= 145 && t.Kind <= 147) {
        // 145 is worth one move, 146 and 147 are worth three: with 12 moves left, a 146 makes 15.
        // Both move numbers are raised by the same amount.
        const int n = t.Kind == 145 ? 1 : 3;
        if (n == 3) eng::log("===>> Pre : %d, M : %d", m_Owner->Get_Moves_Pre(), m_Owner->Get_Moves());
        m_Owner->Set_Moves_Pre(m_Owner->Get_Moves_Pre() + n);
        m_Owner->Set_Moves(m_Owner->Get_Moves() + n, false);
        return;
    }
    const uint8_t goal = Special_Goal(t.Bomb);
    if (goal != 0) {
        m_Owner->Set_Target_Count(0, goal);
    } else {
        m_Owner->Set_Target_Count(1, Colour_Of(t.Kind));
    }
    const eng::Vec2 p = t.SPR->position();
    Set_Effect_Star(p.x, p.y);
}

// ---------------------------------------------------------------- candy and gingerbread couriers

void Stage_Effects::Set_Effect_Candy(float x, float y) { Set_Effect_Courier(m_Candy, &m_Candy_Index, x, y, false); }

void Stage_Effects::Set_Effect_Ginger(float x, float y) { Set_Effect_Courier(m_Ginger, &m_Ginger_Index, x, y, true); }

// A courier is reported twice: to Set_Target_Real_Count at launch and to Set_Target_Count in
// Land_Courier. Steps_Flights relies on the launch report to decide whether to wait. Only the
// first entry is tested, so a pool must be created whole or not at all.
void Stage_Effects::Set_Effect_Courier(Courier* pool, int32_t* index, float x, float y, bool ginger) {
    if (!pool[0].Ani || !m_Owner) return;
    m_Owner->Set_Target_Real_Count(1, 0);
    g_Resource.Play_Sound("SOUND_BOX_GET.wav");
    Courier& c = pool[*index];
    *index = (*index + 1) % COURIER_MAX;
    if (c.Ani->visible()) {
        c.Ani->stopAllActions();
        Land_Courier(c);
    }
    // The callbacks keep the address of the pool entry, so the pool must stay in place during a
    // flight. The first animation follows the `ginger` argument and the later ones the entry's own
    // flag, so the two must agree.
    Courier* courier = &c;
    c.Ani->stopAllActions();
    c.Ani->setAnimation(0, ginger ? "ginger1" : "rolly1", false);
    c.Ani->setPosition(x, y);
    c.Ani->setVisible(true);
    const eng::Vec2 icon = m_Owner->Get_Target_Icon_Position(0);
    c.Ani->runAction(eng::seq({eng::moveTo(0.8f, eng::Vec2(240, 400)), eng::callN([courier](eng::Node*) {
                                   eng::log(courier->Ginger ? "===>> Ginger 중앙" : "===>> 캔디 중앙");
                                   courier->Ani->setAnimation(0, courier->Ginger ? "ginger2" : "rolly2", false);
                               }),
                               eng::wait(1.9f), eng::callN([courier](eng::Node*) {
                                   eng::log(courier->Ginger ? "===>> Ginger 날아감" : "===>> 캔디 날아감");
                                   courier->Ani->setAnimation(0, courier->Ginger ? "ginger3" : "rolly3", false);
                               }),
                               eng::moveTo(0.6f, icon), eng::callN([this, courier](eng::Node*) { Land_Courier(*courier); })}));
}

void Stage_Effects::Land_Courier(Courier& c) {
    eng::log(c.Ginger ? "===>> Ginger 완료" : "===>> 캔디 완료");
    c.Ani->setVisible(false);
    const eng::Vec2 p = c.Ani->position();
    Set_Effect_Star(p.x, p.y);
    if (m_Owner) m_Owner->Set_Target_Count(1, 6);
}

// ---------------------------------------------------------------- ladybugs

void Stage_Effects::Set_Effect_Box(uint8_t /*kind*/, Slot* cell, float x, float y, uint8_t sugar) {
    Set_Effect_Circle(x, y, 1.0f, 0.25f);
    Set_Effect_Twinkle(x, y, 5);
    g_Resource.Play_Sound("SOUND_BUG_FLY.wav");
    const int i = m_Box_Index;
    m_Box_Index = (m_Box_Index + 1) % BOX_MAX;
    Box& b = m_Box[i];
    if (!b.Ani) return;
    if (b.Ani->visible()) {
        // Reused in flight: the earlier ladybug lands on its own cell first.
        b.Ani->stopAllActions();
        Land_Box(i);
    }
    b.Ani->stopAllActions();
    b.Ani->setAnimation(0, sugar == CODE_SUGAR ? "ladybug2" : "ladybug", false);
    b.Ani->setRotation(0);
    b.Ani->setPosition(x, y);
    b.Ani->setVisible(true);
    m_Box_Shown.Mark(i);
    b.Cell = cell;
    b.Jam = sugar;
    // Without a cell the target is the start itself; the length is then 0, and the test below
    // avoids dividing by it. For dx 30 and dy 40 the length is 50 and the direction (0.6, 0.8).
    const eng::Vec2 to = cell ? eng::Vec2(cell->Get_Pos_X(), cell->Get_Pos_Y()) : eng::Vec2(x, y);
    const float dx = to.x - x, dy = to.y - y;
    const float len = std::sqrt(dx * dx + dy * dy);
    const float angle = len > 0 ? Vec2Angle(eng::Vec2(dx / len, dy / len), eng::Vec2(0, 1)) : 0.0f;
    b.Ani->runAction(eng::seq({eng::par({eng::wait(0.3f), eng::rotateTo(0.3f, angle)}), eng::moveTo(1.4f, to), eng::wait(0.3f),
                               eng::callN([this](eng::Node* n) { Callback_Box_End(n); })}));
}

void Stage_Effects::Callback_Box_End(eng::Node* node) {
    if (!node) return;
    // The tag leads back to the pool entry: it is 3000 plus the index, so 3004 means entry 4. A
    // node with a tag outside the pool is only hidden and hits nothing.
    const int i = node->tag() - 3000;
    if (i < 0 || i >= BOX_MAX) {
        node->setVisible(false);
        return;
    }
    Land_Box(i);
}

void Stage_Effects::Land_Box(int i) {
    Box& b = m_Box[i];
    b.Ani->setVisible(false);
    Slot* cell = b.Cell;
    // The cell is taken out of the entry before anything is hit, so landing the same entry again
    // cannot hit it twice.
    b.Cell = nullptr;
    if (!cell) return;
    if (CBlock* p = cell->Get_Block()) {
        // A piece already on its way out (or swapping, or a gingerbread man that fell in after
        // the ladybug chose the cell) is left alone: it is never counted twice.
        const uint8_t st = p->Get_State();
        const bool can =
            (st == BLOCK_STATE_NONE || st == BLOCK_STATE_MOVE || st == BLOCK_STATE_CONNECT || st == BLOCK_STATE_DELAY) &&
            p->Get_Kind() != BLOCK_KIND_ARTIFACT;
        if (can) {
            p->Set_Boom_Effect(b.Jam);
            const uint8_t k = p->Get_Kind();
            // These kinds, and whatever piece lies under a glass cover, are handed to
            // CHK_Slot_Match instead of being marked for removal outright, so an ordinary coloured
            // piece takes this path while covered.
            if (k == BLOCK_KIND_STATIC || k == BLOCK_KIND_COOKIE || k == BLOCK_KIND_ROCK || k == 145 || k == 146 ||
                Is_Glass_Cover(p->Get_Overlap_Kind())) {
                p->CHK_Slot_Match(p);
            } else {
                p->Set_Match(BLOCK_MATCH_STATE_DEL);
            }
        }
    }
    Set_Effect_Twinkle(cell->Get_Pos_X(), cell->Get_Pos_Y(), 5);
}

// ---------------------------------------------------------------- animated explosions

void Stage_Effects::Set_Effect_ANI(uint8_t type, float x, float y, float scale) {
    const int i = m_ANI_Index;
    m_ANI_Index = (m_ANI_Index + 1) % ANI_MAX;
    eng::Sprite* s = m_ANI[i];
    if (!s) return;
    // Reused while a colour explosion plays: its circle grows now.
    if (i == m_Kind_Explosion_ANI) Callback_Kind_Explosion_End(s);
    // The stop comes after the check above because it also drops the pending end callback; a
    // colour explosion stopped before that check would lose its call to
    // Callback_Kind_Explosion_End.
    s->stopAllActions();
    if (type != 0 && type != 1 && type != 4) {
        s->setVisible(false);
        return;
    }
    eng::Texture* tex = g_Resource.Get_Texture(type == 1 ? 2 : 1);
    s->setScale(2.0f * scale);
    if (tex) {
        s->setTexture(tex);
        s->setTextureRect(eng::Rect(0, 0, 64, 64));
    }
    s->setBlend(eng::Blend::screen());
    s->setVisible(true);
    eng::IntervalAction* play = ANI_Animation(i, type == 1 ? 1 : 0);
    if (type == 4) {
        Start_Circle();
        if (m_Kind_Explosion_SPR) {
            m_Kind_Explosion_SPR->stopAllActions();
            m_Kind_Explosion_SPR->setPosition(x, y);
            m_Kind_Explosion_SPR->setScale(0.0f);
            m_Kind_Explosion_SPR->setVisible(true);
        }
        // Remembering the index lets a later call notice that it is reusing this sprite and end
        // the colour explosion first.
        m_Kind_Explosion_ANI = i;
        s->setPosition(x + Camera_X(), y + Camera_Y());
        s->runAction(eng::seq({eng::repeat(play, 5), eng::scaleTo(0.15f, 0.1f),
                               eng::callN([this](eng::Node* n) { Callback_Kind_Explosion_End(n); })}));
        return;
    }
    s->setPosition(x, y);
    s->runAction(eng::seq({play, eng::hide()}));
    if (type == 1 && m_Stage) m_Stage->Camera_Shake(-0.1f);
}

// ---------------------------------------------------------------- end-bonus sparks

void Stage_Effects::Set_Effect_Bonus(int32_t index, float x, float y) {
    // The index is chosen by the caller rather than taken in turn; one outside the pool, or
    // without a sprite, makes no spark and so no special.
    if (index < 0 || index >= BONUS_MAX) return;
    eng::Sprite* s = m_Bonus[index];
    if (!s) return;
    if (s->visible()) {
        s->stopAllActions();
        // The earlier spark makes its special now, since its own callback was dropped with its
        // actions.
        Callback_Effect_Bonus_End(s);
    }
    s->stopAllActions();
    s->setPosition(m_Owner ? m_Owner->Get_Moves_Position() : eng::Vec2(423, 755));
    s->setScale(1.0f);
    s->setVisible(true);
    s->runAction(eng::seq({eng::wait(0.2f), eng::moveTo(0.5f, eng::Vec2(x, y)),
                           eng::callN([this](eng::Node* n) { Callback_Effect_Bonus_End(n); }), eng::scaleTo(0.1f, 1.3f),
                           eng::scaleTo(0.1f, 1.0f)}));
}

void Stage_Effects::Callback_Effect_Bonus_End(eng::Node* node) {
    if (!node) return;
    node->setVisible(false);
    if (m_Stage) m_Stage->Make_Bonus_Bomb(node->tag());
}

// ---------------------------------------------------------------- the flights' share of the step

void Stage_Effects::Steps_Flights(float dt) {
    // One visible piece is enough to ask for a wait, so the search stops there. With 2, 5 and 7
    // marked and only 5 visible, 2 is unmarked and 7 is left for a later step.
    for (int i = m_Tresure_Shown.Next(0); i < TRESURE_MAX; i = m_Tresure_Shown.Next(i + 1)) {
        const Tresure& t = m_Tresure[i];
        if (t.SPR && t.SPR->visible()) {
            m_Match_Ready_Wait = 1;
            break;
        }
        m_Tresure_Shown.Unmark(i);
    }
    const uint8_t goal = g_Resource.Get_Map_Target_Type(0);
    if ((goal == 100 || goal == 30) && m_Owner) {
        const Courier* pool = goal == 100 ? m_Candy : m_Ginger;
        int flying = 0;
        for (int i = 0; i < COURIER_MAX; ++i) {
            if (pool[i].Ani && pool[i].Ani->visible()) ++flying;
        }
        // Wait while the couriers in the air could still be the ones that complete the goal.
        if (flying > 0 && flying >= g_Resource.Get_Map_Target_Count(0) - m_Owner->Get_Target_Real_Count()) {
            // The real count already includes couriers in flight. With a goal of 10, a real count
            // of 10 and one flying, 1 >= 0 waits; with a real count of 6 and two flying, 2 >= 4
            // fails. Requiring one in flight keeps a finished goal from waiting for ever.
            m_Match_Ready_Wait = 1;
        }
    }
    for (int i = m_Box_Shown.Next(0); i < BOX_MAX; i = m_Box_Shown.Next(i + 1)) {
        if (m_Box[i].Ani && m_Box[i].Ani->visible()) {
            m_Match_Ready_Wait = 1;
            break;
        }
        m_Box_Shown.Unmark(i);
    }
    if (m_Stage && m_Stage->Get_State() == STAGE_STATE_BONUS_MOVE) {
        // The timer climbs from -0.03 and is set back rather than reduced, so a long step gives
        // one tail per spark, not several. Steps of 0.016 take it to -0.014, then 0.002, so tails
        // come every second step.
        m_Bonus_Tail_Time += dt;
        if (m_Bonus_Tail_Time >= 0) {
            m_Bonus_Tail_Time = -0.03f;
            for (eng::Sprite* s : m_Bonus) {
                if (s && s->visible()) Set_Effect_Bonus_Tail(s->positionX(), s->positionY());
            }
        }
    }
}
