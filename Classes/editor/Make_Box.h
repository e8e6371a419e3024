// The editor's yes-or-no box (before saving): a small white box over the page, YES reports
// 100 and NO 101 to Scene_Make::Box_Result; the caller's type comes back through Get_Type.
#pragma once

#include "engine/node.h"

namespace eng {
class Label;
class Menu;
class Sprite;
}  // namespace eng

class Scene_Make;

class Make_Box : public eng::Layer {
public:
    Make_Box();
    ~Make_Box() override;

    void Init_Make_Box_Stage(Scene_Make* owner);
    void Set_Type(int type, const char* message);
    int Get_Type() const { return m_Type; }
    void Set_Visible(bool visible);
    bool Get_Visible() const;
    void Set_Run(bool run);
    void Callback_Yes(eng::Node* sender);
    void Callback_No(eng::Node* sender);

    eng::Label* Get_Message() const { return m_pMessage; }

private:
    Scene_Make* m_pOwner;
    eng::Sprite* m_pBox;
    eng::Label* m_pMessage;
    eng::Menu* m_pMenu;
    bool m_bRun;
    int m_Type;
};
