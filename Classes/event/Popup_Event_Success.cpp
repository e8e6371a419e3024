/*
 * Pays out a completed event chain and leaves for the world map. Set_Visible(true) builds the
 * board once, hides the map through the host and shows the prize picture of the current cafe. Both
 * buttons run Callback_Reward, which pays, resets the chain, saves and changes the scene, guarded
 * by m_bCollected so that it happens once for this object.
 */
#include "Popup_Event_Success.h"

#include "Event_Util.h"
#include "Game_Settings.h"
#include "Host_Call.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Popup_Util.h"
#include "Scene_Event.h"
#include "engine/runtime.h"
#include "engine/skeleton.h"

using namespace Popup_Util;

Popup_Event_Success::Popup_Event_Success() = default;

Popup_Event_Success::~Popup_Event_Success() = default;

void Popup_Event_Success::Init_Popup_Event_Success(Scene_Event* host) {
    m_pHost = host;
    m_pFrame_Cache = &eng::rt().frames();
}

void Popup_Event_Success::Build() {
    eng::Node* layer = m_pHost ? m_pHost->Get_Popup_Layer() : nullptr;
    m_pBoard = Make_Panel(layer, 100, 420, 510, eng::Vec2(240, 380), 1);
    Make_Sprite(m_pBoard, "window_top_cafe.png", eng::Vec2(210, 505));
    Make_Label(m_pBoard, Text(115), 20, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 515));
    eng::Skeleton* prize = eng::Skeleton::make("banner.json", "banner.atlas", 1.0f);
    prize->setPosition(210, 380);
    prize->setAnimation(0, "reward01", true);
    m_pBoard->addChild(prize, 0);
    eng::Sprite* plate = Make_Sprite(m_pBoard, "board_text.png", eng::Vec2(210, 250));
    m_pReward = eng::Sprite::make();
    m_pReward->setPosition(191.5f, 35);
    plate->addChild(m_pReward);
    Make_Label(m_pBoard, Text(116), 20, kText_Brown, eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 155))
        ->setAlignment(eng::HAlign::Center);

    Popup_Event_Success* self = this;
    m_pReward_Item = Make_Item("btn_long_green.png", [self](eng::Node* sender) { self->Callback_Reward(sender); });
    m_pReward_Item->setPosition(210, 65);
    Make_Label(m_pReward_Item, Text(117), 24, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(130, 35));
    // Closing collects as well, so the prize can't be dismissed unpaid.
    m_pClose = Make_Item("btn_x.png", [self](eng::Node* sender) { self->Callback_Reward(sender); });
    m_pClose->setPosition(405, 520);
    m_pMenu = Menu_Ex::create(m_pReward_Item, m_pClose, nullptr);
    m_pMenu->setAnchor(0, 0);
    m_pMenu->setPosition(0, 0);
    m_pBoard->addChild(m_pMenu, 1);
}

void Popup_Event_Success::Set_Visible(bool show) {
    if (!show) {
        if (!m_pBoard) return;
        m_pMenu->setVisible(false);
        m_pBoard->setVisible(false);
        if (m_pHost) m_pHost->Set_Show(0);
        return;
    }
    if (!m_pBoard) Build();
    m_pMenu->setVisible(true);
    // Showing the popup again after collecting must not bring the buttons back to life.
    m_pMenu->setEnabled(!m_bCollected);
    m_pBoard->setVisible(true);
    if (m_pHost) m_pHost->Set_Hide(0);
    if (const Event_Util::Event_Prize* prize = Event_Util::Get_Prize(g_Info.Get_Cafe())) { m_pReward->setFrame(prize->Picture); }
    Event_Util::Pop_In(m_pBoard);
}

bool Popup_Event_Success::Get_Visible() const { return m_pBoard && m_pBoard->visible(); }

void Popup_Event_Success::Callback_Reward(eng::Node*) {
    Play_Button();
    // The disabled menu alone is not enough: the back key reaches this method directly from
    // Scene_Event::onKeyReleased.
    if (m_bCollected) return;
    m_bCollected = true;
    if (m_pMenu) m_pMenu->setEnabled(false);

    const int32_t wins = Count_Plus(g_Info.Get_Event_Win_Count(), 1);
    g_Info.Set_Event_Win_Count(wins);
    const Game_Settings& settings = Get_Game_Settings();
    // One achievement goes out per collection: a total of 4 sends Achievement_Event_1, a total of
    // 5 or more sends Achievement_Event_5.
    if (wins > 4) {
        Achievement_Send_ID(settings.Achievement_Event_5.c_str());
    } else if (wins >= 1) {
        Achievement_Send_ID(settings.Achievement_Event_1.c_str());
    }
    Event_Util::Grant_Prize(g_Info.Get_Cafe());
    // The stage returns to 0 before the saves. Left at the full count, the next visit to the event
    // map would open this popup again and pay a second time. Both saves come before the scene
    // change.
    g_Info.Set_Event_Stage(0);
    g_Info.Save_Event();
    g_Info.Save();
    Event_Util::Go_World_Map();
}
