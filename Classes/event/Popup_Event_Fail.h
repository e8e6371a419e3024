// The event fail popup: the chain was lost (a stage failed or was quit) and stands at its
// first stage again. Restart plays that stage at once; with no heart left the event map's
// hearts popup opens instead. A member of the event map; pops in, closes at once.
#pragma once

#include "Info_Event_Stage.h"
#include "Popup_Panel.h"
#include "engine/menu.h"
#include "engine/sprite.h"

class Scene_Event;
class Menu_Ex;

class Popup_Event_Fail : public eng::Layer {
public:
    Popup_Event_Fail();
    ~Popup_Event_Fail() override;

    void Init_Popup_Event_Fail(Scene_Event* host);
    void Set_Visible(bool show);
    bool Get_Visible() const;
    void Callback_ReStart(eng::Node* sender);
    void Callback_Close(eng::Node* sender);

    // Inspection (tests).
    eng::Sprite* Get_Board() const { return m_Panel.Get_Panel(); }
    Menu_Ex* Get_Menu() const { return m_Panel.Get_Menu(); }
    const Info_Event_Stage& Get_Strip(int i) const { return m_Strip[i < 0 ? 0 : i > 4 ? 4 : i]; }
    eng::MenuItem* Get_Restart() const { return m_pRestart; }
    eng::MenuItem* Get_Close() const { return m_pClose; }

    const char* typeName() const override { return "Popup_Event_Fail"; }

private:
    void Build();

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Scene_Event* m_pHost = nullptr;
    Popup_Panel m_Panel;
    Info_Event_Stage m_Strip[5];

    eng::MenuItem* m_pRestart = nullptr;
    eng::MenuItem* m_pClose = nullptr;
    bool m_bStarting = false;
};
