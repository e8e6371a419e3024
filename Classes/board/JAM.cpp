/*
 * Keeps the cover state of one cell and lets it spread. Match marks a removal and covers the cell
 * at once if the hit carried sugar; Process then passes the cover on to marked neighbours, and
 * Match_Reset wipes the marks. The reset has to come after Process, which needs the mark on both
 * cells.
 */
#include "JAM.h"

#include "Area.h"
#include "Board_Globals.h"
#include "Slot.h"
#include "Stage.h"
#include "Stage_Host.h"
#include "engine/actions.h"
#include "engine/sprite.h"

JAM::JAM() : m_Stage(nullptr), m_Slot(nullptr), m_SPR(nullptr), m_Covered(255), m_Matched(0), m_Boom(0), m_Area(255) {}

void JAM::Init_JAM(Stage* stage, eng::Node* layer, Slot* cell) {
    m_Stage = stage;
    // A second placement of the same entry keeps its one sprite.
    if (!m_SPR) {
        m_SPR = eng::Sprite::withFrame("block_sugar.png");
        m_SPR->setAnchor(0.5f, 0.5f);
        if (layer) layer->addChild(m_SPR, 0);
    }
    m_SPR->setVisible(false);
    if (cell) m_SPR->setPosition(cell->Get_Pos_X(), cell->Get_Pos_Y());
    m_Covered = 0;
    m_Slot = cell;
}

void JAM::Match(uint8_t sugar) {
    if (m_Covered == 255) return;
    if (sugar == CODE_SUGAR) On_Jam();
    m_Matched = 1;
}

void JAM::On_Jam() {
    // Leaving early here keeps a cell from being counted towards the target, or heard, a second
    // time.
    if (m_Covered == 1 || m_Covered == 255) return;
    m_Covered = 1;
    if (m_SPR) {
        m_SPR->setVisible(true);
        m_SPR->stopAllActions();
        m_SPR->setScale(0.0f);
        m_SPR->runAction(eng::easeOut(eng::scaleTo(0.15f, 1.0f), 3.0f));
    }
    Stage_Host* host = m_Stage ? m_Stage->Get_Scene_Stage() : nullptr;
    if (host) host->Set_Target_Count(1, 0);
    g_SOUND_JAM_BREAK = 1;
}

void JAM::Process(float /*dt*/) {
    if (m_Covered != 1 || m_Matched != 1 || !m_Slot || !m_Slot->Get_Area()) return;
    const Area* area = m_Slot->Get_Area();
    const int dc[4] = {0, 0, 1, -1}, dr[4] = {-1, 1, 0, 0};
    // Only the four side neighbours are reached. A newly covered one is marked too, so its own
    // Process can carry on: with A covered and A, B, C marked in a row, A covers B and B covers C.
    for (int k = 0; k < 4; ++k) {
        Slot* n = area->Get_Slot(static_cast<uint8_t>(m_Slot->Get_Col() + dc[k]), static_cast<uint8_t>(m_Slot->Get_Row() + dr[k]),
                                 false);
        JAM* j = n ? n->Get_JAM() : nullptr;
        if (j && j->m_Matched == 1 && j->m_Covered == 0) j->On_Jam();
    }
}

void JAM::Match_Reset() {
    m_Matched = 0;
    m_Boom = 0;
}

void JAM::Set_Visible(bool visible) {
    if (!m_SPR || m_Covered != 1) return;
    m_SPR->setVisible(visible);
    if (visible) {
        m_SPR->stopAllActions();
        m_SPR->setScale(0.0f);
        m_SPR->runAction(eng::easeOut(eng::scaleTo(0.15f, 1.0f), 3.0f));
    }
}

bool JAM::Get_Visible() const { return m_SPR && m_SPR->visible(); }
