/*
 * Shows the prize of the current cafe's event and leads on to the stage-entry popup. The first
 * opening builds the board and hands it to m_Panel, which then keeps the open and closing state.
 * Opening hides the map through the host; the close button starts a shrink, and the map returns
 * only when Callback_Close_End finds that close finished. Continue skips the shrink and passes the
 * remembered stage to Popup_Event_Play.
 */
#include "Popup_Event_Reward.h"

#include "Event_Util.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Popup_Event_Play.h"
#include "Popup_Util.h"
#include "Scene_Event.h"
#include "engine/actions.h"
#include "engine/runtime.h"

using namespace Popup_Util;

Popup_Event_Reward::Popup_Event_Reward() = default;

Popup_Event_Reward::~Popup_Event_Reward() = default;

void Popup_Event_Reward::Init_Popup_Event_Reward(Scene_Event* host, Popup_Event_Play* play) {
    m_pHost = host;
    m_pPopup_Event_Play = play;
    m_pFrame_Cache = &eng::rt().frames();
}

void Popup_Event_Reward::Build() {
    eng::Node* layer = m_pHost ? m_pHost->Get_Popup_Layer() : nullptr;
    eng::Sprite* board = Make_Panel(layer, 100, 420, 400, eng::Vec2(240, 380), 2);
    eng::Sprite* gift = Make_Sprite(board, "wifi_base.png", eng::Vec2(210, 215));
    Make_Sprite(gift, "icon_giftbox.png", eng::Vec2(68, 68))->setScale(0.6f);
    eng::Sprite* prize = Make_Sprite(board, "event_bg_reward.png", eng::Vec2(210, 310));
    m_pReward = eng::Sprite::make();
    m_pReward->setPosition(130, 55);
    prize->addChild(m_pReward);
    Make_Sprite(board, "window_top_cafe.png", eng::Vec2(210, 400));
    Make_Label(board, Text(111), 20, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 410));
    Make_Label(board, Text(112), 18, kText_Brown, eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 117))->setAlignment(eng::HAlign::Center);

    Popup_Event_Reward* self = this;
    m_pContinue = Make_Item("btn_long_green.png", [self](eng::Node* sender) { self->Callback_Continue(sender); });
    m_pContinue->setPosition(210, 50);
    Make_Label(m_pContinue, Text(118), 24, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(130, 35));
    m_pClose = Make_Item("btn_x.png", [self](eng::Node* sender) { self->Callback_Close(sender); });
    m_pClose->setPosition(405, 420);
    Menu_Ex* menu = Menu_Ex::create(m_pContinue, m_pClose, nullptr);
    menu->setAnchor(0, 0);
    menu->setPosition(0, 0);
    board->addChild(menu, 0);
    // The panel gets the end-of-close step as a callback, so Callback_Close_End needs no call from
    // Callback_Close.
    m_Panel.Init(board, menu, [self] { self->Callback_Close_End(self->m_Panel.Get_Panel()); });
}

void Popup_Event_Reward::Set_Visible(bool open, int32_t stage) {
    // Stored on closing too, so Callback_Close puts the stage back to 0.
    m_Stage = stage;
    if (!open) {
        m_Panel.Close(eng::easeIn(eng::scaleTo(0.2f, 0), 3.0f));
        return;
    }
    if (!m_Panel.Is_Built()) Build();
    m_Panel.Open();
    if (m_pHost) m_pHost->Set_Hide(0);
    // Looked up at each opening, since the board is built once but the cafe can differ. Without a
    // prize the sprite keeps the frame it had.
    if (const Event_Util::Event_Prize* prize = Event_Util::Get_Prize(g_Info.Get_Cafe())) { m_pReward->setFrame(prize->Picture); }
    Event_Util::Pop_In(m_Panel.Get_Panel());
}

bool Popup_Event_Reward::Get_Visible() const { return m_Panel.Is_Shown(); }

void Popup_Event_Reward::Callback_Close_End(eng::Node*) {
    if (!m_Panel.Close_End()) return;
    if (m_pHost) m_pHost->Set_Show(0);
}

void Popup_Event_Reward::Callback_Close(eng::Node*) {
    Play_Button();
    Set_Visible(false, 0);
}

void Popup_Event_Reward::Callback_Continue(eng::Node*) {
    Play_Button();
    // A second press, or one during the closing shrink, must not open the next popup.
    if (!m_Panel.Is_Open() || m_Panel.Is_Closing()) return;
    // A pop-in still running is stopped before the board is closed at once. No Set_Show is called
    // here, as another popup follows directly.
    m_Panel.Get_Panel()->stopAllActions();
    m_Panel.Close_Now();
    if (m_pPopup_Event_Play) m_pPopup_Event_Play->Set_Visible(true, m_Stage);
}
