// The gravity-direction arrows: on a board whose pieces do not all fall one way, arrows start on
// the generators while the board waits for a move and walk the fall paths one cell every 0.1 s.
#include "Scene_Stage.h"

namespace {

// Left, up and right turn the picture by 90, 180 and 270, so unturned it serves as the downward
// arrow; any other value also gets 0.
float Rotation_Of(uint8_t direction) {
    switch (direction) {
        case SLOT_DIRECTION_LEFT: return 90;
        case SLOT_DIRECTION_RIGHT: return 270;
        case SLOT_DIRECTION_UP: return 180;
        default: return 0;
    }
}

}  // namespace

// Looks for two cells with different directions and makes the arrow sprites only if it finds them.
// State 2 switches the arrows off for the whole stage, since both the update and the reset return
// at once on it.
void Scene_Stage::Build_Directions() {
    m_Direction_Count = 0;
    m_Direction_Time = 0;
    Area* area = m_Stage.Get_Area();
    bool mixed = false;
    uint8_t first = 0;
    for (int col = 0; area && col < MAP_COLS && !mixed; ++col) {
        for (int row = 0; row < MAP_ROWS; ++row) {
            const Slot* s = area->Get_Slot(static_cast<uint8_t>(col), static_cast<uint8_t>(row), false);
            if (!s) continue;
            // 0 means that no direction has been seen yet, so cells with direction 0 ahead of the
            // first other value are passed over.
            if (first == 0) {
                first = s->Get_Direction();
            } else if (s->Get_Direction() != first) {
                mixed = true;
                break;
            }
        }
    }
    if (!mixed) {
        m_Direction_State = 2;
        return;
    }
    eng::Node* layer = m_Stage.Get_Layer_Temp();
    for (eng::Sprite*& s : m_pDirection_SPR) {
        s = eng::Sprite::withFrame("eff_drop(52x52).png");
        s->setPosition(240, 400);
        s->setBlend(eng::Blend::screen());
        s->setVisible(false);
        if (layer) layer->addChild(s, 1000);
    }
    for (Slot*& c : m_pDirection_Slot) c = nullptr;
    // The timer is still 0 here, so the first wave starts on the first update in the play state;
    // later waves wait 3.5 s.
    m_Direction_State = 0;
}

// State 0 waits to start a wave and state 1 walks it. The timer counts up from a negative value
// and acts on reaching 0, so -0.1 is one step and -3.5 is the pause between waves.
void Scene_Stage::Effect_Direction_Process(float dt) {
    if (m_Direction_State == 0) {
        // The wait only runs down in the play state. A wave that has started does not check the
        // state again, so it takes Effect_Direction_Reset to cut it short.
        if (m_Stage.Get_State() != STAGE_STATE_PLAY) return;
        m_Direction_Time += dt;
        if (m_Direction_Time < 0) return;
        m_Direction_Time = -0.1f;
        m_Direction_State = 1;
        m_Direction_Count = 0;
        Area* area = m_Stage.Get_Area();
        for (int col = 0; area && col < MAP_COLS; ++col) {
            for (int row = 0; row < MAP_ROWS; ++row) {
                Slot* s = area->Get_Slot(static_cast<uint8_t>(col), static_cast<uint8_t>(row), false);
                // At most one arrow each: more generators than arrows leave the rest without.
                if (!s || s->Get_Create() != 1 || m_Direction_Count >= DIRECTION_MAX) continue;
                eng::Sprite* arrow = m_pDirection_SPR[m_Direction_Count];
                // Sprite and cell share one index, and the walk below relies on that pairing.
                m_pDirection_Slot[m_Direction_Count] = s;
                arrow->setPosition(s->Get_Pos_X(), s->Get_Pos_Y());
                arrow->setRotation(Rotation_Of(s->Get_Direction()));
                arrow->setVisible(true);
                ++m_Direction_Count;
            }
        }
        return;
    }
    if (m_Direction_State != 1) return;
    m_Direction_Time += dt;
    if (m_Direction_Time < 0) return;
    m_Direction_Time = -0.1f;
    bool moved = false;
    for (int i = 0; i < m_Direction_Count && i < DIRECTION_MAX; ++i) {
        Slot*& cell = m_pDirection_Slot[i];
        if (!cell) continue;
        // A path's end gives null, which hides the arrow and keeps it out of later steps. With
        // paths of 3 and 9 cells, the first arrow vanishes on step 3 and the wave ends on step 9.
        cell = cell->Get_Next();
        eng::Sprite* arrow = m_pDirection_SPR[i];
        if (cell) {
            arrow->setRotation(Rotation_Of(cell->Get_Direction()));
            arrow->setPosition(cell->Get_Pos_X(), cell->Get_Pos_Y());
            moved = true;
        } else {
            arrow->setVisible(false);
        }
    }
    if (!moved) {
        m_Direction_State = 0;
        m_Direction_Time = -3.5f;
    }
}

void Scene_Stage::Effect_Direction_Reset() {
    // State 2 must survive a reset: on such a stage no sprites were made, and a new wave would use
    // null pointers.
    if (m_Direction_State == 2) return;
    for (int i = 0; i < DIRECTION_MAX; ++i) {
        m_pDirection_Slot[i] = nullptr;
        if (m_pDirection_SPR[i]) m_pDirection_SPR[i]->setVisible(false);
    }
    m_Direction_State = 0;
    m_Direction_Time = -3.5f;
}
