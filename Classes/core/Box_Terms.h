// A terms panel for the title: a long text read from a package file, scrolled by drag and
// fling inside a clipped window, with an agree button and its check box. Held by value; it
// builds its nodes on the host it is given.
#pragma once

#include <cstdint>

#include "engine/label.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "engine/sprite.h"

class Menu_Ex;

class Box_Terms : public eng::Layer {
public:
    static constexpr int KIND_SPLIT = 0;   // up to three labels of 80 lines each
    static constexpr int KIND_SINGLE = 1;  // one label
    static constexpr int LINES_PER_LABEL = 80;
    static constexpr int LINE_BUFFER_SIZE = 19024;
    static constexpr int TEXT_BUFFER_SIZE = 19023;

    Box_Terms();
    ~Box_Terms() override;

    void Init_SS_Box_Shop(eng::Node* host, int kind, const char* title, const char* file, float x, float y, int z);
    void Set_Height(float limit);
    void Process(float dt);
    void Touch_Down(eng::Vec2 point);
    void Touch_Move(eng::Vec2 point);
    void Touch_Up(eng::Vec2 point);
    void Set_Visible(bool visible);
    bool Get_Visible() const;
    bool Get_Agree() const { return m_bAgree; }
    void Callback_Button(eng::Node* sender);

    // Inspection (tests).
    eng::Sprite* Get_Panel() const { return m_pPanel; }
    eng::Node* Get_Content() const { return m_pContent; }
    eng::Label* Get_Text_Label(int index) const;
    eng::Sprite* Get_Check_Box() const { return m_pCheck; }
    eng::MenuItem* Get_Button() const { return m_pButton; }
    float Get_Speed() const { return m_Speed; }
    float Get_Height() const { return m_Limit; }
    int Get_Line_Count() const { return m_Line_Count; }

    const char* typeName() const override { return "Box_Terms"; }

private:
    float Clamp(float y) const;

    eng::Sprite* m_pPanel = nullptr;
    eng::Node* m_pContent = nullptr;
    eng::Label* m_pTitle = nullptr;
    eng::Label* m_pText[3] = {nullptr, nullptr, nullptr};
    Menu_Ex* m_pMenu = nullptr;
    eng::Sprite* m_pCheck = nullptr;
    eng::MenuItem* m_pButton = nullptr;

    bool m_bAgree = false;
    bool m_bDrag = false;
    float m_Drag_Offset = 0;
    float m_Speed = 0;
    // Whole milliseconds of a steady clock: seconds since 1970 in a float cannot tell
    // milliseconds apart.
    uint32_t m_Down_Time = 0;
    float m_Down_Y = 0;
    float m_Limit = 0;
    int m_Kind = KIND_SPLIT;
    int m_Line_Count = 0;
};
