// The event success popup: the chain's fifth stage was won. Both its buttons (and the back
// key) collect the prize: the chain is counted, the achievements go out, the prize is granted,
// the chain starts over and the world map comes back. A member of the event map; it pops in and
// is never closed (the scene is replaced).
#pragma once

#include "engine/menu.h"
#include "engine/sprite.h"

class Scene_Event;
class Menu_Ex;

class Popup_Event_Success : public eng::Layer {
public:
    Popup_Event_Success();
    ~Popup_Event_Success() override;

    void Init_Popup_Event_Success(Scene_Event* host);
    void Set_Visible(bool show);
    bool Get_Visible() const;
    void Callback_Reward(eng::Node* sender);

    // Inspection (tests).
    eng::Sprite* Get_Board() const { return m_pBoard; }
    Menu_Ex* Get_Menu() const { return m_pMenu; }
    eng::Sprite* Get_Reward_Picture() const { return m_pReward; }
    eng::MenuItem* Get_Reward() const { return m_pReward_Item; }
    eng::MenuItem* Get_Close() const { return m_pClose; }
    bool Get_Collected() const { return m_bCollected; }

    const char* typeName() const override { return "Popup_Event_Success"; }

private:
    void Build();

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Scene_Event* m_pHost = nullptr;
    eng::Sprite* m_pBoard = nullptr;
    Menu_Ex* m_pMenu = nullptr;
    eng::Sprite* m_pReward = nullptr;

    eng::MenuItem* m_pReward_Item = nullptr;
    eng::MenuItem* m_pClose = nullptr;
    bool m_bCollected = false;  // the prize is paid once per chain, whatever presses follow
};
