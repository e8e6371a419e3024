// The editor's stage picker: a full-screen scrolling list of the 420 stages and the 15 event
// maps. A tap on an entry gives the scene the stage number (1..420, 421..435 for E_1..E_15)
// and reports 1; Cancel reports 0.
#pragma once

#include "Make_Slot.h"
#include "SLOT_SLID.h"
#include "engine/node.h"

class Make_Box_Stage : public eng::Layer {
public:
    static const int kStage_Count = 420;
    static const int kEvent_Count = 15;
    static constexpr float kScroll_Limit = 16800;
    static constexpr float kTap_Slop = 10;  // vertical travel that still counts as a tap

    Make_Box_Stage();
    ~Make_Box_Stage() override;

    void Init_Make_Box_Stage(eng::Node* host, Scene_Make* owner);
    void Process(float dt);
    void Touch_Down(eng::Vec2 point);
    void Touch_Move(eng::Vec2 point);
    void Touch_Up(eng::Vec2 point);
    void Set_Run(bool run) { m_bRun = run; }
    void Set_Visible(bool visible);
    bool Get_Visible() const;
    void Callback_Cancle(eng::Node* sender);

    // Entry 0..434 (stages first, then event maps), for tests.
    eng::Sprite* Get_Entry(int index) const;
    eng::Node* Get_Panel() const { return m_pPanel; }
    int Get_Pressed() const { return m_Pressed; }

private:
    int Hit(eng::Vec2 panel_point) const;
    void Cull();

    Scene_Make* m_pOwner = nullptr;
    eng::Node* m_pBackdrop = nullptr;
    eng::Node* m_pPanel = nullptr;
    SLOT_SLID m_Slide;
    Make_Slot_Info m_Stage[kStage_Count];
    Make_Slot_Info m_Event[kEvent_Count];
    bool m_bRun = false;
    float m_Touch_Y = 0;
    int m_Pressed = -1;
    eng::Menu* m_pMenu = nullptr;
};
