/*
 * Keeps one underlay's life count and its sprite in step. Init_SLATE makes the sprite hidden,
 * Set_Life picks the picture for one to three lives, and every Match on a visible sprite takes a
 * life until the last one hides it. The life count also gates Set_Visible, so a spent or unplaced
 * entry stays hidden when its area is shown.
 */
#include "SLATE.h"

#include "Board_Globals.h"
#include "Stage.h"
#include "Stage_Host.h"
#include "engine/sprite.h"

namespace {
const char* const kCrackerPictures[3] = {"block_cracker_01.png", "block_cracker_02.png", "block_cracker_03.png"};
}

SLATE::SLATE() : m_Stage(nullptr), m_SPR(nullptr), m_Life(0), m_Area(255) {}

void SLATE::Init_SLATE(Stage* stage, eng::Node* layer) {
    m_Stage = stage;
    m_SPR = eng::Sprite::make();
    m_SPR->setAnchor(0.5f, 0.5f);
    // An entry the map never places has no picture; keep it out of the counts.
    m_SPR->setVisible(false);
    if (layer) layer->addChild(m_SPR, 0);
    m_Area = 255;
    m_Life = 0;
}

void SLATE::Set_Life(uint8_t lives) {
    m_Life = lives;
    if (m_SPR && lives >= 1 && lives <= 3) m_SPR->setFrame(kCrackerPictures[lives - 1]);
}

void SLATE::Set_Position(float x, float y) {
    if (m_SPR) m_SPR->setPosition(x, y);
}

bool SLATE::Get_Visible() const { return m_SPR && m_SPR->visible(); }

void SLATE::Set_Visible(bool visible) {
    if (m_SPR && m_Life != 0) m_SPR->setVisible(visible);
}

void SLATE::Match() {
    if (!m_SPR || !m_SPR->visible()) return;
    Stage_Host* host = m_Stage ? m_Stage->Get_Scene_Stage() : nullptr;
    // The effect gets the life from before the hit: a drop from 3 to 2 reports 3.
    if (host) host->Set_Effect_Part(20, m_SPR->positionX(), m_SPR->positionY(), m_Life);
    if (m_Life <= 1) {
        m_Life = 0;
        m_SPR->setVisible(false);
        if (host) host->Set_Target_Count(1, 1);
    } else {
        Set_Life(static_cast<uint8_t>(m_Life - 1));
    }
    g_SOUND_CRACKER_BREAK = 1;
}
