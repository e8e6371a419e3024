// The one-time prompt to rate the game. Opening it sets and saves the review flag; closing it
// carries out the world map's reaction to the last play (the walk, the next stage's entry popup,
// or the map and the lobby popup queue).
#pragma once

#include "Popup_Panel.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"

class Scene_Main;
class Menu_Ex;

class Review : public eng::Layer {
public:
    Review();
    ~Review() override;

    void Init(Scene_Main* host);
    void Set_Visible(bool visible);
    bool Get_Visible() const;
    void Callback_Close(eng::Node* sender);
    void Callback_Review(eng::Node* sender);

    eng::Sprite* Get_Panel() const { return m_Panel.Get_Panel(); }
    Menu_Ex* Get_Menu() const { return m_Panel.Get_Menu(); }
    eng::MenuItem* Get_Close() const { return m_pClose; }
    eng::MenuItem* Get_Rate() const { return m_pRate; }
    const char* typeName() const override { return "Review"; }

private:
    void Build();

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Scene_Main* m_pHost = nullptr;
    Popup_Panel m_Panel;
    eng::Label* m_pText_Down = nullptr;
    eng::Label* m_pText_Up = nullptr;
    eng::MenuItem* m_pClose = nullptr;
    eng::MenuItem* m_pRate = nullptr;
};
