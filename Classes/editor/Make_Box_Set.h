// The editor's stage settings form: the three targets (type and count), the colour count,
// the moves and the three grade scores, typed on a keypad of ten digits and a reset key.
// OK writes them into the document's header and reports 4; Cancel reports 0.
#pragma once

#include "engine/node.h"

namespace eng {
class Label;
class Menu;
class Sprite;
}  // namespace eng

class Scene_Make;

class Make_Box_Set : public eng::Layer {
public:
    static const int kField_Count = 11;
    static const int kKey_Count = 11;   // digits 0..9, then the reset key
    static const int kField_Max = 255;  // characters a field holds

    Make_Box_Set();
    ~Make_Box_Set() override;

    void Init_Make_Box_Set(eng::Node* host, Scene_Make* owner);
    void Set_Visible(bool visible);
    bool Get_Visible() const;
    void Set_Run(bool run);
    void Touch_Down(eng::Vec2 point);
    void Touch_Move(eng::Vec2) {}
    void Touch_Up(eng::Vec2) {}
    void Process(float) {}
    void Callback_Yes(eng::Node* sender);
    void Callback_No(eng::Node* sender);

    eng::Sprite* Get_Field_Box(int i) const { return i >= 0 && i < kField_Count ? m_pField[i] : nullptr; }
    eng::Label* Get_Field_Label(int i) const { return i >= 0 && i < kField_Count ? m_pField_Label[i] : nullptr; }
    eng::Sprite* Get_Key(int k) const { return k >= 0 && k < kKey_Count ? m_pKey[k] : nullptr; }
    int Get_Selected() const { return m_Selected; }

private:
    bool Select_Field(eng::Vec2 point);
    void Press_Key(eng::Vec2 point);

    Scene_Make* m_pOwner = nullptr;
    eng::Node* m_pBackdrop = nullptr;
    eng::Node* m_pPanel = nullptr;
    eng::Sprite* m_pField[kField_Count] = {};
    eng::Label* m_pField_Label[kField_Count] = {};
    int m_Selected = -1;
    bool m_bRun = true;
    eng::Menu* m_pMenu = nullptr;
    eng::Sprite* m_pKey[kKey_Count] = {};
};
