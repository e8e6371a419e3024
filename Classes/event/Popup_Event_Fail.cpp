/*
 * Shows a lost chain and lets the player start again from the event map. The first
 * Set_Visible(true) builds the board, and later openings reuse it with a new pop-in. Restart
 * passes two gates, an open panel and Hand_To_Hearts, before it sets m_bStarting; from then on the
 * popup can neither be closed by its button nor opened again while the scene changes.
 */
#include "Popup_Event_Fail.h"

#include "CResource.h"
#include "Event_Util.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Popup_Util.h"
#include "Scene_Event.h"
#include "engine/runtime.h"
#include "engine/skeleton.h"

using namespace Popup_Util;

Popup_Event_Fail::Popup_Event_Fail() = default;

Popup_Event_Fail::~Popup_Event_Fail() = default;

void Popup_Event_Fail::Init_Popup_Event_Fail(Scene_Event* host) {
    m_pHost = host;
    m_pFrame_Cache = &eng::rt().frames();
}

void Popup_Event_Fail::Build() {
    eng::Node* layer = m_pHost ? m_pHost->Get_Popup_Layer() : nullptr;
    eng::Sprite* board = Make_Panel(layer, 100, 420, 510, eng::Vec2(240, 380), 1);
    Make_Sprite(board, "window_top_cafe.png", eng::Vec2(210, 505));
    Make_Label(board, Text(114), 20, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 515));
    Make_Sprite(board, "event_base_event_btn.png", eng::Vec2(210, 425));
    // The cross falls on the icon of the current stage; at stage 0 that is the first icon and no
    // check shows.
    Info_Event_Stage::Build_Strip(m_Strip, board, Event_Util::Get_Event_Stage(), true);

    eng::Skeleton* fail = eng::Skeleton::make("skell_elements.json", "skell_elements.atlas", 1.0f);
    fail->setPosition(210, 265);
    fail->setAnimation(0, "stagefail", true);
    board->addChild(fail, 10);

    Make_Label(board, Text(31), 18, kText_Brown, eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 145), 0, 1001)
        ->setAlignment(eng::HAlign::Center);

    Popup_Event_Fail* self = this;
    m_pRestart = Make_Item("btn_long_green.png", [self](eng::Node* sender) { self->Callback_ReStart(sender); });
    m_pRestart->setPosition(210, 60);
    Make_Label(m_pRestart, Text(30), 24, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(130, 35));
    m_pClose = Make_Item("btn_x.png", [self](eng::Node* sender) { self->Callback_Close(sender); });
    m_pClose->setPosition(405, 520);
    Menu_Ex* menu = Menu_Ex::create(m_pRestart, m_pClose, nullptr);
    menu->setAnchor(0, 0);
    menu->setPosition(0, 0);
    board->addChild(menu, 0);
    m_Panel.Init(board, menu);
}

void Popup_Event_Fail::Set_Visible(bool show) {
    if (!show) {
        // The host comes back only when Close_Now returns true.
        if (m_Panel.Close_Now() && m_pHost) m_pHost->Set_Show(0);
        return;
    }
    if (m_bStarting) return;
    // Build must come first: Open and Pop_In work on the panel it hands to m_Panel.
    if (!m_Panel.Is_Built()) Build();
    m_Panel.Open();
    if (m_pHost) m_pHost->Set_Hide(0);
    Event_Util::Pop_In(m_Panel.Get_Panel());
}

bool Popup_Event_Fail::Get_Visible() const { return m_Panel.Is_Shown(); }

void Popup_Event_Fail::Callback_Close(eng::Node*) {
    Play_Button();
    if (m_bStarting) return;
    Set_Visible(false);
}

void Popup_Event_Fail::Callback_ReStart(eng::Node*) {
    Play_Button();
    if (!m_Panel.Is_Open() || m_bStarting) return;
    // Asked before m_bStarting is set, so that after a trip to the hearts popup this one can open
    // again.
    if (Event_Util::Hand_To_Hearts(m_Panel, m_pHost)) return;
    m_bStarting = true;
    m_Panel.Get_Menu()->setEnabled(false);
    Play_Button();
    g_Resource.Stop_Music("MUSIC_PLAY.mp3");
    g_Info.Set_Event_Play(true);
    // The event-play mark is stored before the scene changes. The event stage is not written here,
    // so the one g_Info already holds is kept.
    g_Info.Save();
    Event_Util::Go_Stage();
}
