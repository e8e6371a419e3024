// The editor's piece chooser: one map code of a family (colours, specials, cakes, boxes,
// ladybugs, move pickups, timers, links, the stage's goal pieces). A touch on a shown code
// closes it and reports 5 (the code through Get_Select); Cancel reports 0.
#pragma once

#include "engine/node.h"

namespace eng {
class Label;
class Menu;
class Sprite;
}  // namespace eng

class Scene_Make;

class Make_Box_Block : public eng::Layer {
public:
    static const int kCell_Count = 64;
    static const int kTimer_Family = 11;
    static const int kGoal_Family = 13;

    Make_Box_Block();
    ~Make_Box_Block() override;

    void Init_Make_Box_Block(eng::Node* host, Scene_Make* owner);
    void Set_Type(int type);
    int Get_Type() const { return m_Type; }
    int Get_Select() const { return m_Select; }
    void Set_Visible(bool visible);
    bool Get_Visible() const;
    void Set_Run(bool run);
    // True when the touch picked a code.
    bool Touch_Down(eng::Vec2 point);
    void Touch_Move(eng::Vec2) {}
    void Touch_Up(eng::Vec2) {}
    void Process(float) {}
    void Callback_No(eng::Node* sender);

    // The code of cell i of a family, -1 for none; the goal family depends on the first target.
    static int Family_Code(int type, int i, int first_target);

    eng::Sprite* Get_Cell(int i) const { return i >= 0 && i < kCell_Count ? m_pCell[i] : nullptr; }
    eng::Label* Get_Countdown(int i) const { return i >= 0 && i < kCell_Count ? m_pCountdown[i] : nullptr; }

private:
    int First_Target() const;

    Scene_Make* m_pOwner = nullptr;
    eng::Node* m_pBackdrop = nullptr;
    eng::Node* m_pPanel = nullptr;
    int m_Type = 0;
    eng::Sprite* m_pCell[kCell_Count] = {};
    eng::Label* m_pCountdown[kCell_Count] = {};
    int m_Select = -1;
    bool m_bRun = true;
    eng::Menu* m_pMenu = nullptr;
};
