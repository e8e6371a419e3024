// The pause screen of a stage in play: a title, a music toggle, a sound toggle and an exit
// button over the dimmed stage. A touch outside the buttons closes it (after a 0.5 s guard) and
// play goes on; exit gives the stage up. Held by value by the stage play scene.
#pragma once

#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"

class Menu_Ex;
class Stage_Scene_Host;

class Popup_Pause : public eng::Layer {
public:
    Popup_Pause();
    ~Popup_Pause() override;

    // Stores the host and builds the popup, hidden.
    void Init_Popup_Pause(Stage_Scene_Host* scene);
    void Set_Visible(bool show);
    bool Get_Visible() const;
    // Counts the guard up to 0.
    void Process(float dt);
    // A touch the menu did not take: closes the popup once the guard has run out.
    void Touch_Down(eng::Vec2 point);
    void Touch_Move(eng::Vec2) {}
    void Touch_Up(eng::Vec2) {}
    void Callback_Music(eng::Node* sender);
    void Callback_Sound(eng::Node* sender);
    void Callback_Exit(eng::Node* sender);

    // Inspection (tests).
    eng::Sprite* Get_Root() const { return m_pRoot; }
    Menu_Ex* Get_Menu() const { return m_pMenu; }
    eng::Label* Get_Title() const { return m_pTitle; }
    eng::Sprite* Get_Music_Icon() const { return m_pMusic_Icon; }
    eng::Sprite* Get_Sound_Icon() const { return m_pSound_Icon; }
    eng::MenuItem* Get_Music() const { return m_pMusic; }
    eng::MenuItem* Get_Sound() const { return m_pSound; }
    eng::MenuItem* Get_Exit() const { return m_pExit; }
    float Get_Guard() const { return m_Guard; }

    const char* typeName() const override { return "Popup_Pause"; }

private:
    void Build();

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Stage_Scene_Host* m_pScene = nullptr;
    eng::Sprite* m_pRoot = nullptr;
    eng::Label* m_pTitle = nullptr;
    Menu_Ex* m_pMenu = nullptr;
    eng::Sprite* m_pMusic_Icon = nullptr;
    eng::Sprite* m_pSound_Icon = nullptr;
    float m_Guard = 0;

    eng::MenuItem* m_pMusic = nullptr;
    eng::MenuItem* m_pSound = nullptr;
    eng::MenuItem* m_pExit = nullptr;
    bool m_bExited = false;  // the stage was given up: nothing here acts again
    bool m_bAhead = false;   // made ahead and not shown yet: it takes its draw place then
};
