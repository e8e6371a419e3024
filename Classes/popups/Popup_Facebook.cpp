/*
 * Puts up a prompt that is either closed or confirmed to go to the title scene, and works over two
 * kinds of scene. Set_Visible branches on the host given to Init_Popup_Facebook: on the map it
 * closes the open popups and hides the map, while over a stage it blanks what was showing and
 * keeps a note in m_Covered for the way back. The panel is built by Prepare or by the first
 * opening, whichever comes first.
 */
#include "Popup_Facebook.h"

#include "Menu_Ex.h"
#include "Popup_Heart.h"
#include "Popup_Host.h"
#include "Popup_Util.h"
#include "engine/runtime.h"

namespace {
using namespace Popup_Util;
}  // namespace

Popup_Facebook::Popup_Facebook() = default;

Popup_Facebook::~Popup_Facebook() = default;

void Popup_Facebook::Init_Popup_Facebook(Main_Popup_Host* map, Stage_Popup_Host* stage) {
    // Pass one host and null for the other. With both, the map wins, here and in Set_Visible,
    // which tests m_pMain first.
    m_pHost = map ? static_cast<Scene_Popup_Host*>(map) : stage;
    m_pMain = map;
    m_pStage = stage;
    m_pFrame_Cache = &eng::rt().frames();
}

void Popup_Facebook::Prepare() {
    if (m_pPanel) return;
    Build();
    // Hidden straight away because Get_Visible reads the panel's own flag; left visible, the first
    // Set_Visible(true) would return without doing anything.
    m_pPanel->setVisible(false);
    m_pMenu->setVisible(false);
    m_bAhead = true;
}

void Popup_Facebook::Build() {
    eng::Node* host = m_pHost ? m_pHost->Get_Popup_Layer() : nullptr;
    m_pPanel = Make_Panel(host, 100, 420, 320, eng::Vec2(240, 400), 0);
    m_pTitle = Make_Label(m_pPanel, "FACEBOOK", 22, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 313));
    Make_Label(m_pPanel, Text(159), 22, kText_Brown, eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 220))
        ->setAlignment(eng::HAlign::Center);
    Make_Label(m_pPanel, Text(160), 22, kText_Brown, eng::Vec2(0.5f, 1), eng::Vec2(210, 180))->setAlignment(eng::HAlign::Center);

    Popup_Facebook* self = this;
    m_pClose = Make_Item("btn_x.png", [self](eng::Node* sender) { self->Callback_Close(sender); });
    m_pClose->setPosition(405, 320);
    m_pConfirm = Make_Item("btn_yellow.png", [self](eng::Node* sender) { self->Callback_Title(sender); });
    m_pConfirm->setPosition(210, 60);
    Make_Sprite(m_pConfirm, "icon_btn_check.png", eng::Vec2(90, 35));
    m_pMenu = Menu_Ex::create(m_pClose, m_pConfirm, nullptr);
    m_pMenu->setAnchor(0, 0);
    m_pMenu->setPosition(0, 0);
    m_pPanel->addChild(m_pMenu, 0);
}

void Popup_Facebook::Set_Visible(bool show) {
    // Opening twice would cover (and later restore) the prompt itself; closing twice would
    // give the map back twice.
    if (show == Get_Visible()) return;
    if (show && !m_pPanel) Build();
    if (!m_pPanel) return;
    // Needed once, for a panel made by Prepare: popups added to the layer since then could
    // otherwise be drawn over it.
    if (show && m_bAhead) {
        m_bAhead = false;
        Place_Last(m_pPanel);
    }
    m_pMenu->setVisible(show);
    m_pPanel->setVisible(show);

    if (!show) {
        if (m_pMain) {
            m_pMain->Set_Show(0);
        } else if (m_pStage) {
            // Set_Blank(true) brings a popup back and Set_Blank(false) blanks it. The popup is
            // fetched again from the stage and tested for null, not kept as a pointer since the
            // opening.
            if (m_Covered == COVER_RESULT_SUCCESS) {
                if (Result_Success_Popup_Host* p = m_pStage->Get_Popup_Result_Success()) p->Set_Blank(true);
            } else if (m_Covered == COVER_RESULT_FAIL) {
                if (Result_Fail_Popup_Host* p = m_pStage->Get_Popup_Result_Fail()) p->Set_Blank(true);
            } else if (m_Covered == COVER_HEART) {
                if (Popup_Heart* p = m_pStage->Get_Popup_Heart()) p->Set_Blank(true);
            }
            m_Covered = COVER_NONE;
        }
        return;
    }

    if (m_pMain) {
        // Popups closed here are not reopened when the prompt closes; that path only calls
        // Set_Show on the map.
        Play_Popup_Host* play = m_pMain->Get_Popup_Play();
        if (play && play->Get_Visible()) play->Set_Visible(false, 0);
        Popup_Heart* heart = m_pMain->Get_Popup_Heart();
        if (heart && heart->Get_Visible()) heart->Callback_Close_End(nullptr);
        m_pMain->Set_Hide(0);
    } else if (m_pStage) {
        // Starts from COVER_NONE, so if nothing was showing, closing the prompt brings nothing
        // back.
        m_Covered = COVER_NONE;
        Result_Success_Popup_Host* success = m_pStage->Get_Popup_Result_Success();
        if (success && success->Get_Visible()) {
            success->Set_Blank(false);
            m_Covered = COVER_RESULT_SUCCESS;
        }
        Result_Fail_Popup_Host* fail = m_pStage->Get_Popup_Result_Fail();
        if (fail && fail->Get_Visible()) {
            fail->Set_Blank(false);
            m_Covered = COVER_RESULT_FAIL;
        }
        Popup_Heart* heart = m_pStage->Get_Popup_Heart();
        if (heart && heart->Get_Visible()) {
            heart->Set_Blank(false);
            m_Covered = COVER_HEART;
        }
    }
    // Once the player has confirmed, a further opening must not bring the buttons back to life, as
    // the scene is already on its way out.
    m_pMenu->setEnabled(!m_bLeaving);
    Pop_In(m_pPanel, 0.5f, 0.8f);
}

bool Popup_Facebook::Get_Visible() const { return m_pPanel && m_pPanel->visible(); }

void Popup_Facebook::Callback_Close(eng::Node*) {
    Play_Button();
    Set_Visible(false);
}

void Popup_Facebook::Callback_Title(eng::Node*) {
    // m_bLeaving is not reset in this class, so a second tap cannot ask for the title scene again.
    if (m_bLeaving) return;
    m_bLeaving = true;
    Play_Button();
    // The scene goes at the end of the frame; nothing here may run again meanwhile.
    if (m_pMenu) m_pMenu->setEnabled(false);
    Go_Title();
}
