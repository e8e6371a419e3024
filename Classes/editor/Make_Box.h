// The editor's yes-or-no box (before saving, before leaving with unsaved edits) and its message
// box: a white box over the page that grows upwards with its text. YES (OK for a message)
// reports 100 and NO 101 to Scene_Make::Box_Result; the caller's type comes back through Get_Type.
#pragma once

#include "engine/node.h"

namespace eng {
class Label;
class LabelItem;
class Menu;
class Sprite;
}  // namespace eng

class Scene_Make;

class Make_Box : public eng::Layer {
public:
    enum { TYPE_SAVE = 0, TYPE_LEAVE = 1, TYPE_MESSAGE = 2 };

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
    eng::LabelItem* Get_Yes() const { return m_pYes; }
    eng::LabelItem* Get_No() const { return m_pNo; }

private:
    Scene_Make* m_pOwner = nullptr;
    eng::Sprite* m_pBox = nullptr;
    eng::Label* m_pMessage = nullptr;
    eng::Menu* m_pMenu = nullptr;
    eng::LabelItem* m_pYes = nullptr;
    eng::LabelItem* m_pNo = nullptr;
    bool m_bRun = false;
    int m_Type = 0;
};
