/*
 * Holds what one board cell knows: its piece, its underlays, its sprites and the ways in and out
 * of it. Find_Next and Get_Back_Slot look one cell downstream and upstream, across areas where a
 * link says so, and CHK_Drop walks the upstream way. A change of piece goes through Changed, which
 * tells the cell's own area and the areas whose links lead here. Find_Next needs every area built,
 * as a link may point into any of them.
 */
#include "Slot.h"

#include <cstdio>

#include "Area.h"
#include "Board_Sprites.h"
#include "CBlock.h"
#include "ICE.h"
#include "JAM.h"
#include "SLATE.h"
#include "Slot_Mgr.h"
#include "Stage.h"
#include "engine/sprite.h"

Slot::Slot()
    : m_Block(nullptr),
      m_Next(nullptr),
      m_Link_Block(nullptr),
      m_Area(nullptr),
      m_Use(0),
      m_Create(0),
      m_Direction(SLOT_DIRECTION_NONE),
      m_CHK_Fill(0),
      m_CHK_Empty(0),
      m_Connected_Area(SLOT_NONE),
      m_Connected_Col(SLOT_NONE),
      m_Connected_Row(SLOT_NONE),
      m_Back_Area(SLOT_NONE),
      m_Back_Col(SLOT_NONE),
      m_Back_Row(SLOT_NONE),
      m_Col(0),
      m_Row(0),
      m_Link_Sources(0),
      m_X(0),
      m_Y(0),
      m_SLATE(nullptr),
      m_ICE(nullptr),
      m_JAM(nullptr),
      m_Layer(nullptr),
      m_Layer_Upper(nullptr),
      m_SPR(nullptr),
      m_SPR_Mask(nullptr),
      m_SPR_OutLine(nullptr),
      m_Box(0),
      m_Make_OutLine(0) {}

void Slot::Init_Slot(Area* area, eng::Node* layer, eng::Node* layer_upper) {
    m_Area = area;
    m_Layer = layer;
    m_Layer_Upper = layer_upper;
    m_SPR = Board_Sprites::Make();
    m_SPR->setTextureRect(eng::Rect(0, 0, SLOT_SIZE, SLOT_SIZE));
    m_SPR->setAnchor(0.5f, 0.5f);
    if (layer) layer->addChild(m_SPR);
    m_SPR->setVisible(false);
}

void Slot::Keep_Sprites() {
    // The loop goes over the addresses of the members, so that each one is nulled after its sprite
    // is handed over and this cell can't touch it again.
    for (eng::Sprite** s : {&m_SPR, &m_SPR_OutLine, &m_SPR_Mask}) {
        Board_Sprites::Keep(*s);
        *s = nullptr;
    }
}

void Slot::Set_Position(float x, float y) {
    m_X = x;
    m_Y = y;
    if (m_SPR) m_SPR->setPosition(x, y);
    if (m_SPR_Mask) m_SPR_Mask->setPosition(x, y);
}

void Slot::Make_OutLine(const char* frame, int level) {
    if (m_SPR_OutLine || !frame) return;
    m_SPR_OutLine = Board_Sprites::With_Frame(frame);
    m_SPR_OutLine->setAnchor(0.5f, 0.5f);
    m_SPR_OutLine->setPosition(m_SPR ? m_SPR->position() : eng::Vec2(m_X, m_Y));
    if (m_Layer_Upper) m_Layer_Upper->addChild(m_SPR_OutLine, 80 + level);
}

void Slot::Set_Mask(uint8_t code) {
    // A cell takes one mask only, and codes 240 to 254 name pictures 01 to 15: 243 gives 243 - 239
    // = 4, so link_04.png.
    if (m_SPR_Mask || code < 240 || code > 254) return;
    char name[32];
    std::snprintf(name, sizeof name, "link_%02d.png", code - 239);
    m_SPR_Mask = Board_Sprites::With_Frame(name);
    m_SPR_Mask->setAnchor(0.5f, 0.5f);
    m_SPR_Mask->setPosition(m_X, m_Y);
    if (m_Layer_Upper) m_Layer_Upper->addChild(m_SPR_Mask, 2);
}

void Slot::Set_Box(bool box) {
    if (!m_SPR) return;
    if (box) {
        m_SPR->setFrame("block_ginger_dish.png");
        m_SPR->setAnchor(0.5f, 0.5f);
        m_SPR->setVisible(true);
        m_Box = 1;
    } else {
        m_SPR->setVisible(false);
    }
}

bool Slot::Get_Box() const { return m_SPR && m_SPR->visible() && m_SPR->opacity() == 255; }

void Slot::Set_Match(uint8_t sugar) {
    if (m_SLATE) m_SLATE->Match();
    if (m_ICE) {
        m_ICE->Match();
        // The cell lets go of the broken underlay, so Slot_Mgr::CHK_Make_ICE may choose it again;
        // the flag set next makes Make_ICE skip one spreading step.
        m_ICE = nullptr;
        if (m_Area && m_Area->Get_Slot_Mgr()) m_Area->Get_Slot_Mgr()->Set_Match_ICE(true);
    }
    if (m_JAM) m_JAM->Match(sugar);
}

bool Slot::Collision(eng::Vec2 point) const {
    // The cell's own square: a box cell's dish picture must not change where touches land.
    const float h = SLOT_SIZE * 0.5f;
    return eng::Rect(m_X - h, m_Y - h, SLOT_SIZE, SLOT_SIZE).contains(point);
}

Slot* Slot::Find_Next() const {
    if (!m_Area) return nullptr;
    // Row runs along x and col along y, so left and right change the row. A step below 0 becomes
    // 255 in the cast to uint8_t, outside the grid.
    int col = m_Col, row = m_Row;
    bool straight = true;
    switch (m_Direction) {
        case SLOT_DIRECTION_LEFT: row -= 1; break;
        case SLOT_DIRECTION_RIGHT: row += 1; break;
        case SLOT_DIRECTION_UP: col += 1; break;
        case SLOT_DIRECTION_DOWN: col -= 1; break;
        default: straight = false; break;
    }
    if (straight) {
        Slot* next = m_Area->Get_Slot(static_cast<uint8_t>(col), static_cast<uint8_t>(row), false);
        if (next) return next;
    }
    // The link counts only where gravity gave no cell, the same precedence as in
    // Stage::Check_Cycles, which must agree with this walk to find loops.
    if (m_Connected_Area == SLOT_NONE) return nullptr;
    Stage* stage = m_Area->Get_Stage();
    Area* other = stage ? stage->Get_Area(m_Connected_Area) : nullptr;
    return other ? other->Get_Slot(m_Connected_Col, m_Connected_Row, false) : nullptr;
}

Slot* Slot::Get_Back_Slot() const {
    if (!m_Area || m_Back_Area == SLOT_NONE) return nullptr;
    Stage* stage = m_Area->Get_Stage();
    Area* back = stage ? stage->Get_Area(m_Back_Area) : nullptr;
    return back ? back->Get_Slot(m_Back_Col, m_Back_Row, false) : nullptr;
}

CBlock* Slot::Get_Link_Block() const {
    // The mark is not cleared when the trip ends some other way (the piece is hit on its way):
    // it only counts while the piece is still travelling through the link that leads here.
    const CBlock* b = m_Link_Block;
    if (!b || !m_Area || b->Get_State() != BLOCK_STATE_CONNECT) return nullptr;
    // The piece still belongs to the cell it left, so that cell's link must name this area, col
    // and row for the mark to count.
    const Slot* from = b->Get_Slot();
    if (!from || from->m_Connected_Area != m_Area->Get_Area_Index() || from->m_Connected_Col != m_Col ||
        from->m_Connected_Row != m_Row)
        return nullptr;
    return m_Link_Block;
}

void Slot::Changed() {
    if (!m_Area) return;
    m_Area->Cell_Changed(*this);
    // Pieces waiting at a link in another area look at this cell too; each set bit in
    // m_Link_Sources is one such area to be told.
    if (m_Link_Sources && m_Area->Get_Stage()) m_Area->Get_Stage()->Mark_Changed(m_Link_Sources);
}

void Slot::Holder_Changed() {
    Changed();
    if (m_Area) m_Area->Hold_Changed();
}

bool Slot::CHK_Drop() const {
    if (m_Block) return true;
    // Chains have no loops (the board refuses maps that make one); the bound is a safeguard.
    const Slot* s = this;
    // Goes upstream until the first piece, which alone decides: it can come down unless its fix is
    // 1. Reaching the start of the way without a piece gives false.
    for (int steps = 0; steps < MAP_AREA_MAX * MAP_CELLS; ++steps) {
        s = s->Get_Back_Slot();
        if (!s) return false;
        if (s->m_Block) return s->m_Block->Get_Fix() != 1;
    }
    return false;
}

void Slot::Set_Visible(bool visible) {
    if (m_Use == 1 && m_Block) {
        m_Block->Set_Visible(visible, false);
        // The dish follows the visibility only while a piece is on the cell, and only where
        // Set_Box has marked the cell.
        if (m_Box && m_SPR) m_SPR->setVisible(visible);
    }
    if (m_SPR_OutLine) m_SPR_OutLine->setVisible(visible);
}

void Slot::On_Area() {
    if (m_Block) m_Block->On_Area();
}
