/*
 * Offers the blocks of one family as a grid of pictures and reports the tapped one to the scene.
 * Set_Type chooses the family and lays out the cells, Set_Visible opens the panel, and Touch_Down
 * turns the hit cell into a code in m_Select. Set_Type and Touch_Down both derive codes through
 * Family_Code, so a cell's index must mean the same in both. Init_Make_Box_Block has to run before
 * any of them.
 */
#include "Make_Box_Block.h"

#include <cstdio>

#include "CResource.h"
#include "Make_Code.h"
#include "Make_Widgets.h"
#include "Menu_Ex.h"
#include "Scene_Make.h"
#include "engine/label.h"

Make_Box_Block::Make_Box_Block() = default;

Make_Box_Block::~Make_Box_Block() = default;

void Make_Box_Block::Init_Make_Box_Block(eng::Node* host, Scene_Make* owner) {
    m_pOwner = owner;
    m_pBackdrop = make_ui::Backdrop(host);
    m_pPanel = eng::create<eng::Layer>();
    host->addChild(m_pPanel, 1000);

    for (int i = 0; i < kCell_Count; ++i) {
        m_pCell[i] = eng::Sprite::withFrame("block_jelly_blue.png");
        m_pPanel->addChild(m_pCell[i], 0);
        char text[8] = "";
        // g_Block_Bomb is read only for indices that have a timer code; the other cells get an
        // empty label. The texts are made once, and Set_Type just shows or hides them.
        if (CODE_TIMER.Has(CODE_TIMER.First + i)) std::snprintf(text, sizeof text, "%d", g_Block_Bomb[i]);
        m_pCountdown[i] = eng::Label::make(text, "Arial", 34);
        m_pCountdown[i]->setColor(eng::Color3::white());
        m_pCountdown[i]->setOutline(eng::Color4(255, 255, 255, 255), 2);
        m_pCountdown[i]->setPosition(26, 26);
        m_pCell[i]->addChild(m_pCountdown[i]);
    }

    eng::LabelItem* no = make_ui::Text_Item("취소", 22, eng::Color3::white(), 100, 20, [this](eng::Node* s) { Callback_No(s); });
    m_pMenu = Menu_Ex::create(no, nullptr);
    m_pMenu->setAnchor(0, 0);
    m_pMenu->setPosition(0, 0);
    m_pPanel->addChild(m_pMenu, 1001);

    Set_Visible(false);
}

// Gives the code of the i-th cell in a family, or -1 when there is none, which leaves that cell
// hidden. Families without a case, such as 7, give -1 for every i.
int Make_Box_Block::Family_Code(int type, int i, int first_target) {
    if (i < 0) return -1;
    switch (type) {
        case 1: return Make_Code_Pictured(CODE_COLOUR, i);
        case 2: return Make_Code_Pictured(CODE_LINE_HORI, i);
        case 3: return Make_Code_Pictured(CODE_LINE_VER, i);
        case 4: return Make_Code_Pictured(CODE_AREA_BOMB, i);
        // This family has a single code, so only cell 0 is used.
        case 5: return i < 1 ? CODE_COLOUR_BOMB : -1;
        case 6: return Make_Code_Pictured(CODE_CAKE, i);
        case 8: return Make_Code_Pictured(CODE_GLASS, i);
        case 9: return Make_Code_Pictured(CODE_COOKIE, i);
        case 10: return Make_Code_Pictured(CODE_MOVES, i);
        case kTimer_Family: return Make_Code_Pictured(CODE_TIMER, i);
        case 12: return Make_Code_Pictured(CODE_LINK, i);
        case 13:
            // Family 13 depends on the map's first target: a cracker target offers cracker codes,
            // the first two waffle targets offer waffle codes, and another target leaves the panel
            // without cells.
            if (first_target == TARGET_CRACKER) return Make_Code_Pictured(CODE_CRACKER, i);
            if (first_target == TARGET_WAFFLE.First || first_target == TARGET_WAFFLE.First + 1) {
                return Make_Code_Pictured(CODE_WAFFLE, i);
            }
            return -1;
        default: return -1;
    }
}

int Make_Box_Block::First_Target() const {
    const Map_Info* h = m_pOwner ? m_pOwner->Get_MAP_INFO() : nullptr;
    // Without an owner or map info the target type counts as 0.
    return h ? h->Target[0].Type : 0;
}

void Make_Box_Block::Set_Type(int type) {
    // Clears the last choice, so an old code is not taken for a new one.
    m_Select = -1;
    m_Type = type;
    const bool timers = type == kTimer_Family;
    for (int i = 0; i < kCell_Count; ++i) {
        if (timers) {
            // Timers use five columns from the top, so i = 7 lands at x 230, y 685. Other families
            // use six columns lower down, where i = 7 lands at x 120, y 320.
            m_pCell[i]->setPosition(50 + 90 * static_cast<float>(i % 5), 750 - 65 * static_cast<float>(i / 5));
        } else {
            m_pCell[i]->setPosition(50 + 70 * static_cast<float>(i % 6), 400 - 80 * static_cast<float>(i / 6));
        }
        m_pCountdown[i]->setVisible(timers);
        // All cells are hidden first, because the previous family may have shown more of them than
        // this one does.
        m_pCell[i]->setVisible(false);
    }
    const int first = First_Target();
    for (int i = 0; i < kCell_Count; ++i) {
        const int code = Family_Code(type, i, first);
        const char* frame = code >= 0 ? Make_Code_Frame(code) : nullptr;
        // A code without a picture stays hidden too, and so cannot be tapped.
        if (!frame) continue;
        m_pCell[i]->setFrame(frame);
        m_pCell[i]->setVisible(true);
    }
}

void Make_Box_Block::Set_Visible(bool visible) {
    Set_Run(visible);
    m_pPanel->setVisible(visible);
    m_pBackdrop->setVisible(visible);
}

bool Make_Box_Block::Get_Visible() const { return m_pPanel && m_pPanel->visible(); }

void Make_Box_Block::Set_Run(bool run) {
    m_bRun = run;
    if (m_pMenu) m_pMenu->setEnabled(run);
}

bool Make_Box_Block::Touch_Down(eng::Vec2 point) {
    // Closing the panel does not hide the cells themselves, so this test is what keeps a closed
    // panel from taking touches.
    if (!m_bRun) return false;
    int hit = -1;
    for (int i = 0; i < kCell_Count; ++i) {
        if (m_pCell[i]->visible() && m_pCell[i]->boundingBox().contains(point)) {
            hit = i;
            break;
        }
    }
    // A miss leaves the panel open and tells the caller that the touch was not used.
    if (hit < 0) return false;
    // The first target is read again here, so it must not change between Set_Type and the tap, or
    // family 13 could give another code than the picture shown.
    const int code = Family_Code(m_Type, hit, First_Target());
    // Stored before Box_Result, so the choice is in place when the scene handles the report.
    if (code >= 0) m_Select = code;
    Set_Visible(false);
    m_pOwner->Box_Result(Scene_Make::BOX_RESULT_BLOCK);
    return true;
}

void Make_Box_Block::Callback_No(eng::Node*) {
    // m_Select is left as it was; the scene tells a cancel by the result value.
    Set_Visible(false);
    m_pOwner->Box_Result(Scene_Make::BOX_RESULT_CANCEL);
}
