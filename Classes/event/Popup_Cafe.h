// The world map's door into the time-limited event: the event banner, its texts and the time
// left; Start replaces the world map with the event scene.
#pragma once

#include "Popup_Panel.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"

class Scene_Main;
class Menu_Ex;

class Popup_Cafe : public eng::Layer {
public:
    Popup_Cafe();
    ~Popup_Cafe() override;

    void Init_Popup_Cafe(Scene_Main* host);
    void Set_Visible(bool show);
    // True while the panel shows, also during the closing slide.
    bool Get_Visible() const;
    void Process(float dt);
    void Callback_Start(eng::Node* sender);
    void Callback_Close(eng::Node* sender);
    void Callback_Close_End(eng::Node* node);

    float Get_Time() const { return m_Time; }
    eng::Sprite* Get_Panel() const { return m_Panel.Get_Panel(); }
    eng::Label* Get_Countdown() const { return m_pTime; }
    Menu_Ex* Get_Menu() const { return m_Panel.Get_Menu(); }
    eng::MenuItem* Get_Start() const { return m_pStart; }
    eng::MenuItem* Get_Close() const { return m_pClose; }
    const char* typeName() const override { return "Popup_Cafe"; }

private:
    void Build();

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Scene_Main* m_pHost = nullptr;
    Popup_Panel m_Panel;
    eng::Sprite* m_pText_Board = nullptr;
    eng::Label* m_pTime = nullptr;
    float m_Time = 0;
    eng::MenuItem* m_pStart = nullptr;
    eng::MenuItem* m_pClose = nullptr;
    bool m_bLeaving = false;  // Start has begun the fade to the event
};
