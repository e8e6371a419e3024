// One cell of the editor page: what the document holds for that cell, drawn at its place
// (the pieces of three layers, the use square, the generator, connection and direction marks,
// the goal-box dish and a timer's countdown). It draws only; the document lives in Scene_Make.
#pragma once

#include <cstdint>

namespace eng {
class Label;
class Menu;
class Node;
class Sprite;
}  // namespace eng

class Scene_Make;

// An entry of the editor panels' lists: background, label and, for the rectangle list, a
// menu of its own.
struct Make_Slot_Info {
    eng::Sprite* Sprite = nullptr;
    eng::Label* Label = nullptr;
    eng::Menu* Menu = nullptr;
};

class Make_Slot {
public:
    static constexpr float kPitch = 52;       // cell centres are this far apart
    static constexpr float kUse_Square = 47;  // the square, and the cell's touch area

    Make_Slot();

    void Init_Make_Slot(Scene_Make* owner, eng::Node* layer, int area, int col, int row);

    bool CHK_Collision(float x, float y) const;
    void Reset_TTF();
    void Reset_Block(bool keep_box);
    void Set_Block(int code);
    void Set_Bomb_Time(int countdown);
    void Set_Visible(bool visible);
    void Set_Visible_Direction(bool visible);
    void Set_Visible_Connect(bool visible);
    int Get_Col() const { return m_Col; }
    int Get_Row() const { return m_Row; }
    void Set_Direction(uint8_t direction);
    uint8_t Get_Direction() const { return m_Direction; }
    void Set_Use(bool use);
    bool Get_Use() const { return m_bUse; }
    void Create(bool generator);
    void Connect(bool show, bool first_end, int number);
    void Set_Box(bool box);
    bool Get_Box() const;

    float Get_X() const { return m_X; }
    float Get_Y() const { return m_Y; }

    // The nodes, for tests and the scene's inspection.
    eng::Sprite* Get_Use_Square() const { return m_pUse; }
    eng::Sprite* Get_Main() const { return m_pMain; }
    eng::Sprite* Get_Top() const { return m_pTop; }
    eng::Sprite* Get_Bottom() const { return m_pBottom; }
    eng::Sprite* Get_Box_Sprite() const { return m_pBox; }
    eng::Label* Get_Create_Label() const { return m_pCreate; }
    eng::Label* Get_Connect_Label() const { return m_pConnect; }
    eng::Label* Get_Direction_Label() const { return m_pDirection; }
    eng::Label* Get_Bomb_Label() const { return m_pBomb; }

private:
    Scene_Make* m_pOwner;
    int m_Col;
    int m_Row;
    float m_X;
    float m_Y;
    eng::Sprite* m_pUse;
    eng::Label* m_pCreate;
    eng::Label* m_pConnect;
    eng::Label* m_pDirection;
    uint8_t m_Direction;
    eng::Sprite* m_pTop;
    eng::Sprite* m_pMain;
    eng::Sprite* m_pBottom;
    eng::Label* m_pBomb;
    eng::Sprite* m_pBox;
    bool m_bUse;
};
