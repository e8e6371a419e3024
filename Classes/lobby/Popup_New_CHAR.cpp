/*
 * Presents a character on a panel that pops in, and holds up the walk on the map until OK is
 * pressed. Set_CHAR builds the panel on first use, shows it and calls the host's Set_Hide;
 * Callback_OK hides it, calls Set_Show and then lets the host move on. The panel's visibility is
 * the only record of being open.
 */
#include "Popup_New_CHAR.h"

#include "Menu_Ex.h"
#include "Popup_Util.h"
#include "Scene_Main.h"
#include "engine/actions.h"
#include "engine/runtime.h"

namespace {
using namespace Popup_Util;
constexpr int kText_Intro = 100;
constexpr int kText_Name_First = 101;
}  // namespace

const char* Popup_New_CHAR::Picture(int index) {
    static const char* const kPictures[6] = {"btn_hana.png",    "btn_vupbill.png", "btn_vupgirl.png",
                                             "btn_vupjack.png", "btn_vuppet.png",  "btn_vupson.png"};
    // Indices 0 to 5 read the table; 6, like any index outside it, gives the last name.
    return index >= 0 && index < 6 ? kPictures[index] : "btn_vupkong.png";
}

Popup_New_CHAR::Popup_New_CHAR() = default;

Popup_New_CHAR::~Popup_New_CHAR() = default;

void Popup_New_CHAR::Init_Popup_New_CHAR(Scene_Main* host) {
    m_pHost = host;
    m_pFrame_Cache = &eng::rt().frames();
}

void Popup_New_CHAR::Build(int index) {
    m_pPanel = Make_Panel(m_pHost, 99999, 420, 320, eng::Vec2(240, 400), 0);
    m_pPanel->setVisible(false);
    m_pTitle = Make_Label(m_pPanel, "", 20, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 312));
    m_pPicture = Make_Sprite(m_pPanel, Picture(index), eng::Vec2(210, 225));
    m_pPicture->setAnchor(0.5f, 0.5f);
    eng::Sprite* board = Make_Sprite(m_pPanel, "board_text.png", eng::Vec2(210, 130));
    board->setAnchor(0.5f, 0.5f);
    Make_Label(board, Text(kText_Intro), 20, kText_Brown, eng::Vec2(0.5f, 0.5f), eng::Vec2(191.5f, 44));

    Popup_New_CHAR* self = this;
    m_pOk = Make_Item("btn_yellow.png", [self](eng::Node* s) { self->Callback_OK(s); });
    m_pOk->setAnchor(0.5f, 0.5f);
    m_pOk->setPosition(210, 45);
    m_pOk->setTag(2000);
    Make_Sprite(m_pOk, "icon_btn_check.png", eng::Vec2(90, 35))->setAnchor(0.5f, 0.5f);
    m_pMenu = Menu_Ex::create(m_pOk, nullptr);
    m_pMenu->setAnchor(0, 0);
    m_pMenu->setPosition(0, 0);
    m_pPanel->addChild(m_pMenu, 1);
}

void Popup_New_CHAR::Set_CHAR(int index) {
    if (!m_pPanel) Build(index);
    m_pPanel->setVisible(true);
    m_pMenu->setEnabled(true);
    // The name texts follow one another from 101, so index 2 shows text 103.
    m_pTitle->setText(Text(kText_Name_First + index));
    m_pHost->Set_Hide(0);
    // A pop-in still running would go on scaling the panel, so it is stopped before the scale goes
    // back to 0.
    m_pPanel->stopAllActions();
    m_pPanel->setScale(0);
    Popup_New_CHAR* self = this;
    m_pPanel->runAction(
        eng::par({eng::elasticOut(eng::scaleTo(0.5f, 1.0f), 0.8f), eng::callN([self](eng::Node* n) { self->Callback_End(n); })}));
}

void Popup_New_CHAR::Callback_OK(eng::Node*) {
    // The walk goes on once, whatever presses reach the item.
    if (!m_pPanel || !m_pPanel->visible()) return;
    Play_Button();
    // Hidden before the host is called, so a press arriving from then on ends at the check above.
    m_pPanel->setVisible(false);
    m_pMenu->setEnabled(false);
    m_pHost->Set_Show(0);
    m_pHost->Callback_CHAR_Move_New();
}

void Popup_New_CHAR::Callback_End(eng::Node*) {}

bool Popup_New_CHAR::Get_Visible() const { return m_pPanel && m_pPanel->visible(); }
