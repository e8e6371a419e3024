/*
 * Runs one cover sprite from hidden to live to broken. Set_Slot makes the cover live, Set_Position
 * shows it, and Match ends its life while the sprite is still shrinking.
 */
#include "ICE.h"

#include "Board_Globals.h"
#include "engine/actions.h"
#include "engine/sprite.h"

ICE::ICE() : m_Stage(nullptr), m_Slot(nullptr), m_SPR(nullptr), m_Life(0), m_Area(255) {}

void ICE::Init_ICE(Stage* stage, eng::Node* layer) {
    m_Stage = stage;
    m_SPR = eng::Sprite::withFrame("block_jam.png");
    m_SPR->setAnchor(0.5f, 0.5f);
    if (layer) layer->addChild(m_SPR, 0);
    m_SPR->setVisible(false);
}

void ICE::Set_Slot(Slot* cell) {
    m_Slot = cell;
    m_Life = 1;
}

void ICE::Set_Position(float x, float y) {
    if (!m_SPR) return;
    // A scale action still running would overwrite the full size set below.
    m_SPR->stopAllActions();
    m_SPR->setPosition(x, y);
    m_SPR->setScale(1.0f);
    m_SPR->setVisible(true);
}

bool ICE::Get_Visible() const { return m_SPR && m_SPR->visible(); }

float ICE::Get_Scale() const { return m_SPR ? m_SPR->scale() : 0.0f; }

void ICE::Set_Visible(bool visible) {
    if (!m_SPR || m_Life != 1) return;
    if (visible) {
        m_SPR->stopAllActions();
        m_SPR->setScale(0.0f);
        m_SPR->runAction(eng::easeOut(eng::scaleTo(0.15f, 1.0f), 3.0f));
    }
    m_SPR->setVisible(visible);
}

void ICE::Match() {
    if (!m_SPR || !m_SPR->visible()) return;
    // Life ends at once, so Set_Visible no longer touches the sprite during its 0.1 s shrink.
    m_Life = 0;
    m_SPR->stopAllActions();
    m_SPR->runAction(eng::scaleTo(0.1f, 0.0f));
    g_SOUND_GLASS_CAP_BREAK = 1;
}
