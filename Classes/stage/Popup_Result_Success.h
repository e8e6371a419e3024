// The last screen of a won stage in normal play: the stage number, the stars earned popping in
// one by one, the score, the chapter's character dancing, the friends' ranking strip, Next and
// close. Both buttons leave for the world map; Next also asks it to open the next stage's entry
// popup. Held by value by the stage play scene.
#pragma once

#include <cstdint>

#include "Popup_Host.h"
#include "Popup_Rank.h"
#include "SPR_Number.h"
#include "engine/menu.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"

class Menu_Ex;
class Stage_Scene_Host;

class Popup_Result_Success : public eng::Layer, public Result_Success_Popup_Host {
public:
    static constexpr int STAR_TAG = 100;
    static constexpr int STAR_MAX = 3;

    Popup_Result_Success();
    ~Popup_Result_Success() override;

    // Builds the popup, hidden.
    void Init_Popup_Result_Success(Stage_Scene_Host* scene);
    // true pops in; false hides and, the first time after a show, leaves for the world map.
    void Set_Visible(bool show);
    // ---- Result_Success_Popup_Host ----
    bool Get_Visible() const override;
    void Set_Blank(bool show) override;

    void Touch_Down(eng::Vec2 point);
    void Touch_Move(eng::Vec2 point);
    void Touch_Up(eng::Vec2 point);
    void Process(float dt);
    void Callback_Next(eng::Node* sender);
    // The close button and the scene's back key.
    void Callback_Close(eng::Node* sender);
    void Callback_Show_End(eng::Node* node);
    void Callback_Sound_Grade(eng::Node* star);

    Popup_Rank* Get_Popup_Rank() { return &m_Popup_Rank; }

    // Inspection (tests).
    eng::Sprite* Get_Panel() const { return m_pPanel; }
    eng::Skeleton* Get_Character() const { return m_pCharacter; }
    Menu_Ex* Get_Menu() const { return m_pMenu; }
    eng::MenuItem* Get_Next() const { return m_pNext; }
    eng::MenuItem* Get_Close() const { return m_pClose; }
    const SPR_Number& Get_Level() const { return m_Level; }
    const SPR_Number& Get_Score() const { return m_Score; }
    int Get_Stars() const { return m_Stars; }
    bool Get_Leaving() const { return m_Leaving != 0; }

    const char* typeName() const override { return "Popup_Result_Success"; }

private:
    void Build();

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Stage_Scene_Host* m_pScene = nullptr;
    eng::Sprite* m_pPanel = nullptr;
    eng::Skeleton* m_pCharacter = nullptr;
    Menu_Ex* m_pMenu = nullptr;
    int32_t m_Leaving = 0;
    Popup_Rank m_Popup_Rank;

    eng::MenuItem* m_pNext = nullptr;
    eng::MenuItem* m_pClose = nullptr;
    SPR_Number m_Level;
    SPR_Number m_Score;
    int m_Stars = 0;       // star sprites scheduled by the last pop-in
    bool m_Shown = false;  // shown once: the score is set and the panel placed
    eng::Sprite* m_pStar[STAR_MAX] = {};
    eng::Skeleton* m_pSpark[STAR_MAX] = {};  // one sparkle per star
};
