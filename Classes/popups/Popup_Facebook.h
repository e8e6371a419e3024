// The prompt shown when a feature needs the social login: close, or confirm to leave for the
// title scene, where the sign-in is offered. Held by value by the world map and the stage play
// scene. On the world map it closes what it was opened from; over a stage it blanks the popup
// that showed and brings exactly that one back when it closes.
#pragma once

#include <cstdint>

#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"

class Main_Popup_Host;
class Scene_Popup_Host;
class Stage_Popup_Host;
class Menu_Ex;

class Popup_Facebook : public eng::Layer {
public:
    // What the prompt covers over a stage.
    static constexpr int COVER_NONE = 0;
    static constexpr int COVER_RESULT_SUCCESS = 1;
    static constexpr int COVER_RESULT_FAIL = 2;
    static constexpr int COVER_HEART = 3;

    Popup_Facebook();
    ~Popup_Facebook() override;

    void Init_Popup_Facebook(Main_Popup_Host* map, Stage_Popup_Host* stage);
    // Builds the prompt ahead of its first opening, hidden.
    void Prepare();
    // Opens (pops in) or closes at once.
    void Set_Visible(bool show);
    bool Get_Visible() const;
    void Callback_Close(eng::Node* sender);
    void Callback_Title(eng::Node* sender);

    int Get_Covered() const { return m_Covered; }
    bool Get_Leaving() const { return m_bLeaving; }

    // Inspection (tests).
    eng::Sprite* Get_Panel() const { return m_pPanel; }
    Menu_Ex* Get_Menu() const { return m_pMenu; }
    eng::MenuItem* Get_Confirm() const { return m_pConfirm; }
    eng::MenuItem* Get_Close() const { return m_pClose; }

    const char* typeName() const override { return "Popup_Facebook"; }

private:
    void Build();

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Scene_Popup_Host* m_pHost = nullptr;  // the one scene that holds it
    Main_Popup_Host* m_pMain = nullptr;
    Stage_Popup_Host* m_pStage = nullptr;
    eng::Sprite* m_pPanel = nullptr;
    Menu_Ex* m_pMenu = nullptr;
    eng::Label* m_pTitle = nullptr;
    bool m_bLeaving = false;
    bool m_bAhead = false;  // made ahead and not shown yet: it takes its draw place then
    int m_Covered = COVER_NONE;

    eng::MenuItem* m_pConfirm = nullptr;
    eng::MenuItem* m_pClose = nullptr;
};
