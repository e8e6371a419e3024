// The event's reward preview, opened by a tap on the chain's first stage: the prize of the
// running event, and Continue into the stage-entry popup of that stage. A member of the event
// map; pops in, shrinks away on close.
#pragma once

#include <cstdint>

#include "Popup_Panel.h"
#include "engine/menu.h"
#include "engine/sprite.h"

class Scene_Event;
class Popup_Event_Play;
class Menu_Ex;

class Popup_Event_Reward : public eng::Layer {
public:
    Popup_Event_Reward();
    ~Popup_Event_Reward() override;

    void Init_Popup_Event_Reward(Scene_Event* host, Popup_Event_Play* play);
    // Opens the preview for an event stage (the map passes 0), or closes it (callers pass 0).
    void Set_Visible(bool open, int32_t stage);
    // True while the board shows, also during the closing shrink.
    bool Get_Visible() const;
    void Callback_Continue(eng::Node* sender);
    void Callback_Close(eng::Node* sender);
    void Callback_Close_End(eng::Node* node);

    // Inspection (tests).
    int32_t Get_Stage() const { return m_Stage; }
    eng::Sprite* Get_Board() const { return m_Panel.Get_Panel(); }
    Menu_Ex* Get_Menu() const { return m_Panel.Get_Menu(); }
    eng::Sprite* Get_Reward_Picture() const { return m_pReward; }
    eng::MenuItem* Get_Continue() const { return m_pContinue; }
    eng::MenuItem* Get_Close() const { return m_pClose; }

    const char* typeName() const override { return "Popup_Event_Reward"; }

private:
    void Build();

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Scene_Event* m_pHost = nullptr;
    int32_t m_Stage = 0;
    Popup_Panel m_Panel;
    Popup_Event_Play* m_pPopup_Event_Play = nullptr;
    eng::Sprite* m_pReward = nullptr;

    eng::MenuItem* m_pContinue = nullptr;
    eng::MenuItem* m_pClose = nullptr;
};
