// The banner that opens every stage: a blue band with the goals and the mission text drops in
// from the top, holds for 1.5 s and slides out at the bottom; then play starts. Any touch sends
// it out at once. Held by value by the stage play scene.
#pragma once

#include <cstdint>

#include "SPR_Number.h"
#include "engine/label.h"
#include "engine/sprite.h"

class Stage_Scene_Host;

class UI_Ready : public eng::Layer {
public:
    static constexpr int GOAL_MAX = 3;

    UI_Ready();
    ~UI_Ready() override;

    // Stores the host and builds the band, hidden, from the loaded map's goals.
    void Init_UI_Ready(Stage_Scene_Host* scene);
    // true shows the band and starts its run; false hides it.
    void Set_Visible(bool show);
    bool Get_Visible() const;
    // Any touch skips the banner.
    void Touch_Down(eng::Vec2 point);
    void Callback_Start_Sound(eng::Node* band);
    void Callback_Start_Sound_PopUp(eng::Node* band);
    void Callback_Start_End(eng::Node* band);

    // The goal picture and the mission text id of a goal type (tests and the loader's layout).
    static const char* Goal_Picture(uint8_t type);
    static int32_t Mission_Text(uint8_t type);

    // Inspection (tests).
    eng::Sprite* Get_Banner() const { return m_pBanner; }
    eng::Sprite* Get_Icon(int i) const { return i >= 0 && i < GOAL_MAX ? m_pIcon[i] : nullptr; }
    const SPR_Number& Get_Count(int i) const { return m_Count[i < 0 || i >= GOAL_MAX ? 0 : i]; }
    eng::Label* Get_Mission() const { return m_pMission; }
    int Get_Goal_Total() const { return m_Goal_Total; }

    const char* typeName() const override { return "UI_Ready"; }

private:
    void Build();

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Stage_Scene_Host* m_pScene = nullptr;
    eng::Sprite* m_pBanner = nullptr;
    eng::Sprite* m_pIcon[GOAL_MAX] = {};
    SPR_Number m_Count[GOAL_MAX];
    eng::Label* m_pMission = nullptr;
    int m_Goal_Total = 0;
    bool m_bSkipping = false;  // the short slide-out of a touch runs
    bool m_bDimmed = false;    // the host is dimmed by this banner
    bool m_bAhead = false;     // made ahead and not shown yet: it takes its draw place then
};
