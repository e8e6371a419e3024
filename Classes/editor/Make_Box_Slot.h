// The editor's rectangle list: the use rectangles of the current area, one row each with a
// delete button that changes the document at once. OK reports 3; there is no Cancel.
#pragma once

#include "Make_Slot.h"
#include "Map_Info.h"
#include "SLOT_SLID.h"
#include "engine/node.h"

class Make_Box_Slot : public eng::Layer {
public:
    static constexpr float kScroll_Limit = 2560;

    Make_Box_Slot();
    ~Make_Box_Slot() override;

    void Init_Make_Box_Slot(eng::Node* host, Scene_Make* owner);
    void Set_Visible(bool visible);
    bool Get_Visible() const;
    void Set_Run(bool run);
    void Process(float dt);
    void Touch_Down(eng::Vec2 point);
    void Touch_Move(eng::Vec2 point);
    void Touch_Up(eng::Vec2 point);
    void Callback_Del(eng::Node* sender);
    void Callback_Yes(eng::Node* sender);
    void Callback_No(eng::Node* sender);

    const Make_Slot_Info& Get_Row(int i) const { return m_Row[i]; }
    eng::Node* Get_Panel() const { return m_pPanel; }

private:
    void Label_Rows();
    void Show_Rows();

    Scene_Make* m_pOwner = nullptr;
    eng::Node* m_pBackdrop = nullptr;
    eng::Node* m_pPanel = nullptr;
    SLOT_SLID m_Slide;
    Make_Slot_Info m_Row[MAP_LIST_MAX];
    bool m_bRun = false;
    eng::Menu* m_pMenu = nullptr;
};
