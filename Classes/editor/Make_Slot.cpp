/*
 * Draws one cell of the editor's map from nodes that Init_Make_Slot creates once and the setters
 * then show, hide or relabel. The contents are spread over bottom, main and top sprites, so
 * several Set_Block calls build up one cell, and code 0 clears them before a new set. The dish,
 * the green square and the text marks are separate from these layers and have their own setters.
 */
#include "Make_Slot.h"

#include <cstdio>

#include "CResource.h"
#include "Global_Func.h"
#include "Make_Code.h"
#include "Map_Info.h"
#include "engine/label.h"
#include "engine/sprite.h"

namespace {

const eng::Color3 kGreen(0, 255, 0);

eng::Sprite* Hidden_Sprite(eng::Node* layer, float x, float y, int z) {
    // Starts without a picture; Set_Block sets the frame before showing it.
    eng::Sprite* s = eng::Sprite::make();
    s->setPosition(x, y);
    s->setVisible(false);
    layer->addChild(s, z);
    return s;
}

eng::Label* Mark_Label(eng::Node* layer, float x, float y) {
    eng::Label* l = eng::Label::make("", "Arial", 18);
    l->setColor(eng::Color3::white());
    l->setPosition(x, y);
    layer->addChild(l, 1);
    return l;
}

}  // namespace

// The nodes are null until Init_Make_Slot, which must run before any setter is used.
Make_Slot::Make_Slot()
    : m_pOwner(nullptr),
      m_Col(0),
      m_Row(0),
      m_X(0),
      m_Y(0),
      m_pUse(nullptr),
      m_pCreate(nullptr),
      m_pConnect(nullptr),
      m_pDirection(nullptr),
      m_Direction(MAP_DIRECTION_DOWN),
      m_pTop(nullptr),
      m_pMain(nullptr),
      m_pBottom(nullptr),
      m_pBomb(nullptr),
      m_pBox(nullptr),
      m_bUse(false) {}

void Make_Slot::Init_Make_Slot(Scene_Make* owner, eng::Node* layer, int area, int col, int row) {
    (void)area;
    m_pOwner = owner;
    m_Col = col;
    m_Row = row;
    // Every area is drawn in the frame of layout position 0: the page shows one area at a
    // time and never moves, whatever stage the game loaded last.
    m_X = CResource::Get_Area_Pos_X(0) + 26 + static_cast<float>(row) * kPitch;
    // Row steps along x and col along y, so raising col by 1 moves the cell one kPitch in y and
    // leaves m_X alone.
    m_Y = CResource::Get_Area_Pos_Y(0) - 60 + 26 + static_cast<float>(col) * kPitch;

    m_pBox = eng::Sprite::withFrame("block_ginger_dish.png");
    m_pBox->setPosition(m_X, m_Y);
    m_pBox->setVisible(false);
    layer->addChild(m_pBox, 0);
    m_pBottom = Hidden_Sprite(layer, m_X, m_Y, 0);
    m_pMain = Hidden_Sprite(layer, m_X, m_Y, 0);
    m_pTop = Hidden_Sprite(layer, m_X, m_Y, 1);

    // This square also serves as the touch area of CHK_Collision, which tests its box whether or
    // not it is visible.
    m_pUse = eng::Sprite::make();
    m_pUse->setTextureRect(eng::Rect(0, 0, kUse_Square, kUse_Square));
    m_pUse->setColor(kGreen);
    m_pUse->setPosition(m_X, m_Y);
    layer->addChild(m_pUse, 0);

    m_pCreate = Mark_Label(layer, m_X, m_Y + 10);
    m_pConnect = Mark_Label(layer, m_X, m_Y + 10);
    m_pDirection = Mark_Label(layer, m_X, m_Y - 10);
    m_pDirection->setVisible(false);

    m_pBomb = eng::Label::make("", "Arial", 30);
    m_pBomb->setColor(eng::Color3::white());
    m_pBomb->setOutline(eng::Color4(255, 255, 255, 255), 2);
    // The position is relative to the main sprite, the label's parent, so the countdown goes with
    // the piece.
    m_pBomb->setPosition(26, 26);
    m_pBomb->setVisible(false);
    m_pMain->addChild(m_pBomb);

    // Needs the direction label created above, and fills it although it stays hidden until
    // Set_Visible_Direction.
    Set_Direction(MAP_DIRECTION_DOWN);
}

bool Make_Slot::CHK_Collision(float x, float y) const { return m_pUse && m_pUse->boundingBox().contains(eng::Vec2(x, y)); }

void Make_Slot::Reset_TTF() {
    m_pCreate->setText("");
    m_pConnect->setText("");
    // Only the text goes; m_Direction keeps its value.
    m_pDirection->setText("");
}

void Make_Slot::Reset_Block(bool keep_box) {
    m_pMain->setVisible(false);
    m_pTop->setVisible(false);
    m_pBottom->setVisible(false);
    m_pBomb->setVisible(false);
    if (!keep_box) m_pBox->setVisible(false);
}

void Make_Slot::Set_Block(int code) {
    if (code == 0) {
        // Clearing the pieces leaves the dish, which Set_Box controls.
        Reset_Block(true);
        return;
    }
    const char* frame = Make_Code_Frame(code);
    // A code without a picture leaves the cell as it was.
    if (!frame) return;
    eng::Sprite* layer = nullptr;
    switch (Make_Code_Layer(code)) {
        case Make_Layer::Main: layer = m_pMain; break;
        case Make_Layer::Top: layer = m_pTop; break;
        case Make_Layer::Bottom: layer = m_pBottom; break;
        case Make_Layer::None: return;
    }
    layer->setFrame(frame);
    // The other layers are not touched, so a bottom code and a top code can show together. A
    // countdown from an earlier timer also stays until Reset_Block hides it.
    layer->setVisible(true);
    if (CODE_TIMER.Has(code)) {
        // Shows the table's value for this timer code: the band's second code reads entry 1.
        std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "%d", g_Block_Bomb[code - CODE_TIMER.First]);
        m_pBomb->setText(g_STR_TEMP);
        m_pBomb->setVisible(true);
    }
}

void Make_Slot::Set_Bomb_Time(int countdown) {
    std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "%d", countdown);
    // Changes the text only, so it belongs after Set_Block, which shows the label and would
    // overwrite the number.
    m_pBomb->setText(g_STR_TEMP);
}

void Make_Slot::Set_Visible(bool visible) { m_pUse->setVisible(visible); }

void Make_Slot::Set_Visible_Direction(bool visible) { m_pDirection->setVisible(visible); }

void Make_Slot::Set_Visible_Connect(bool visible) { m_pConnect->setVisible(visible); }

void Make_Slot::Set_Direction(uint8_t direction) {
    m_Direction = direction;
    const char* arrow = "";
    switch (direction) {
        case MAP_DIRECTION_LEFT: arrow = "←"; break;
        case MAP_DIRECTION_RIGHT: arrow = "→"; break;
        case MAP_DIRECTION_UP: arrow = "↑"; break;
        case MAP_DIRECTION_DOWN: arrow = "↓"; break;
        // An unknown value is stored but shows no arrow.
        default: break;
    }
    m_pDirection->setText(arrow);
}

void Make_Slot::Set_Use(bool use) {
    m_bUse = use;
    // The green square marks cells that are not in use, hence the negation. Set_Visible can
    // override it without changing m_bUse.
    m_pUse->setVisible(!use);
}

void Make_Slot::Create(bool generator) { m_pCreate->setText(generator ? "[C]" : ""); }

void Make_Slot::Connect(bool show, bool first_end, int number) {
    if (!show) {
        m_pConnect->setText("");
        return;
    }
    // The two ends of link 3 read <3> and <3'>. This sets text only; Set_Visible_Connect decides
    // whether it shows.
    std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, first_end ? "<%d>" : "<%d'>", number);
    m_pConnect->setText(g_STR_TEMP);
}

void Make_Slot::Set_Box(bool box) { m_pBox->setVisible(box); }

// The sprite's visibility is the only record of the dish, so Reset_Block(false) makes this false
// too.
bool Make_Slot::Get_Box() const { return m_pBox->visible(); }
