// The level editor: one stage map document (a header and up to six areas of 9 x 9 cells) and
// the interface to change it in three steps: 0 structure (used cells, generators, connections
// between areas, goal boxes), 1 gravity directions, 2 pieces on the main, top and bottom
// layers. It reads and writes the stage's three map files in the writable folder.
//
// No scene of the game opens it; a developer option of the desktop host shows scene().
#pragma once

#include <cstdint>
#include <string>

#include "DATA_AREA.h"
#include "Make_Area.h"
#include "Make_Box.h"
#include "Make_Box_Area.h"
#include "Make_Box_Block.h"
#include "Make_Box_Set.h"
#include "Make_Box_Slot.h"
#include "Make_Box_Stage.h"
#include "Map_Info.h"
#include "engine/node.h"

namespace eng {
class Label;
class LabelItem;
class Menu;
class MenuItem;
class Scene;
class Sprite;
}  // namespace eng

struct Stage_Map;

class Scene_Make : public eng::Layer {
public:
    // What the panels report to Box_Result.
    enum {
        BOX_RESULT_CANCEL = 0,
        BOX_RESULT_STAGE = 1,
        BOX_RESULT_AREA = 2,
        BOX_RESULT_SLOT = 3,
        BOX_RESULT_SET = 4,
        BOX_RESULT_BLOCK = 5,
        BOX_RESULT_YES = 100,
        BOX_RESULT_NO = 101,
    };
    enum { SHAPE_NONE = -1, SHAPE_SLOT = 1, SHAPE_BLOCK = 2, SHAPE_CONNECT = 3, SHAPE_BOX = 4 };
    // The three steps, in the order the arrows go through them.
    enum {
        STEP_STRUCTURE = 0,  // used cells, generators, connections, goal boxes
        STEP_DIRECTION = 1,  // gravity directions
        STEP_PIECES = 2,     // pieces on the main, top and bottom layers
        STEP_COUNT = 3,
    };

    static const int kStage_Max = 435;  // 1..420 the stages, 421..435 event maps 1..15
    static const int kEvent_Base = 420;
    static const int kPalette_Count = 14;
    static const int kCreate_Max = 63;  // generators and goal boxes per area
    static constexpr float kConnect_Cancel_Y = 630;

    static eng::Scene* scene();
    static Scene_Make* create();

    Scene_Make();
    ~Scene_Make() override;
    bool init() override;
    bool onTouchBegan(const eng::Touch& touch) override;
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyReleased(eng::Key key) override;
    const char* typeName() const override { return "Scene_Make"; }

    // ---- the document ----
    void New();
    void Reset();
    void Set_Stage(int stage) { m_Stage = stage; }
    void Set_Step(unsigned char step);
    void Set_Area(int area);
    void Set_Run(bool run);
    int Get_Area(int area) const;
    int Get_Area_Current() const { return m_Area_Current; }
    Map_Info* Get_MAP_INFO() { return &m_Map_Info; }
    DATA_AREA_INFO* Get_DATA_AREA_INFO() { return Get_Record(m_Area_Current); }

    void Apply();
    void Box_Result(int type);
    void Load(int stage);
    void Save();

    void updateTime_Process(float dt);

    // ---- interface callbacks ----
    void Callback_Match_Mode(eng::Node* sender);
    void Callback_Close(eng::Node* sender);
    void Callback_Load(eng::Node* sender);
    void Callback_Save(eng::Node* sender);
    void Callback_Area(eng::Node* sender);
    void Callback_Area_Left(eng::Node* sender);
    void Callback_Area_Right(eng::Node* sender);
    void Callback_Step_Left(eng::Node* sender);
    void Callback_Step_Right(eng::Node* sender);
    void Callback_Shape_Slot(eng::Node* sender);
    void Callback_Shape_Block(eng::Node* sender);
    void Callback_Shape_Connect(eng::Node* sender);
    void Callback_Shape_Box(eng::Node* sender);
    void Callback_Shape_Slot_Count(eng::Node* sender);
    void Callback_Shape_Block_Count(eng::Node* sender);
    void Callback_Shape_Connect_Count(eng::Node* sender);
    void Callback_Shape_Box_Count(eng::Node* sender);
    void Callback_Direction_Left(eng::Node* sender);
    void Callback_Direction_Right(eng::Node* sender);
    void Callback_Direction_Up(eng::Node* sender);
    void Callback_Direction_Down(eng::Node* sender);
    void Callback_Set_Info(eng::Node* sender);

    // ---- inspection (tests, tools) ----
    int Get_Stage() const { return m_Stage; }
    int Get_Step() const { return m_Step; }
    int Get_Area_Count() const { return m_Area_Count; }
    bool Get_Run() const { return m_bRun; }
    int Get_Shape_Mode() const { return m_Shape_Mode; }
    int Get_Direction_Mode() const { return m_Direction_Mode; }
    int Get_Piece_Select() const { return m_Piece_Select; }
    int Get_Last_Result() const { return m_Last_Result; }
    DATA_AREA_INFO* Get_Record(int area) { return m_Data_Area.Get_Area_Info(area); }
    Make_Area& Get_Make_Area(int area) { return m_Make_Area[area]; }
    eng::Sprite* Get_Palette(int cell) const { return cell >= 0 && cell < kPalette_Count ? m_pPalette[cell] : nullptr; }
    eng::Sprite* Get_Palette_Frame() const { return m_pPalette_Frame; }
    eng::Label* Get_Title() const { return m_pTitle; }
    eng::LabelItem* Get_Area_Item() const { return m_pArea_Item; }
    eng::LabelItem* Get_Match_Item() const { return m_pMatch_Item; }
    eng::LabelItem* Get_Shape_Item(int shape) const;  // SHAPE_SLOT..SHAPE_BOX
    eng::LabelItem* Get_Count_Item(int shape) const;
    eng::LabelItem* Get_Direction_Item(int mode) const;  // 1..4
    eng::LabelItem* Get_Goal_Item() const { return m_pInfo_Item[0]; }
    eng::LabelItem* Get_Header_Item() const { return m_pInfo_Item[1]; }
    eng::Label* Get_Palette_Countdown() const { return m_pPalette_Countdown; }
    eng::Node* Get_Step_Layer(int step) const { return step >= 0 && step < STEP_COUNT ? m_pStep_Layer[step] : nullptr; }
    // The document as a stage map (areas 0 .. count - 1).
    void Get_Stage_Map(Stage_Map* map) const;
    // The document differs from what was last loaded or saved.
    bool Has_Unsaved_Edits() const;
    Make_Box& Get_Box() { return m_Box; }
    Make_Box_Stage& Get_Box_Stage() { return m_Box_Stage; }
    Make_Box_Area& Get_Box_Area() { return m_Box_Area; }
    Make_Box_Slot& Get_Box_Slot() { return m_Box_Slot; }
    Make_Box_Set& Get_Box_Set() { return m_Box_Set; }
    Make_Box_Block& Get_Box_Block() { return m_Box_Block; }

private:
    void Build_Interface();
    void Build_Structure_Step(eng::Node* panel);
    void Build_Direction_Step(eng::Node* panel);
    void Build_Pieces_Step(eng::Node* panel);
    void Make_Title(char* out, size_t size) const;
    void Leave();
    // Leaves at once, or first asks in the confirm box when there are unsaved edits.
    void Ask_Leave();
    // The editor's message box (the confirm box with OK alone), over the page.
    void Show_Message(const char* text);
    std::string Document_Text() const;
    void Set_Count_Item(int shape, int count);
    void Show_Info_Items();
    void Show_Goal_Palette();
    void Show_Use();
    void Enable_Box_Shape();
    void Select_Shape(int shape);
    void Select_Direction(int mode);
    void Mark_Connection(int area, int number, bool show);

    // Touch editing, by step.
    void Touch_Shape(Make_Slot* slot, eng::Vec2 point);
    void Touch_Connect(Make_Slot* slot);
    void Touch_Direction(Make_Slot* slot);
    void Touch_Palette(eng::Vec2 point);
    void Touch_Block(Make_Slot* slot);
    void Redraw_Slot(Make_Slot* slot);
    void Finish_Rectangle(Make_Slot* slot);

    // ---- members, in the order the document and the interface are built ----
    eng::Node* m_pPage = nullptr;
    bool m_bRun = true;
    Map_Info m_Map_Info;
    DATA_AREA m_Data_Area;
    int32_t m_Area_Count = 0;
    int32_t m_Area_Pos[MAP_AREA_MAX];
    Make_Area m_Make_Area[MAP_AREA_MAX];
    eng::Node* m_pStep_Layer[STEP_COUNT] = {};
    eng::Menu* m_pStep_Menu[STEP_COUNT] = {};
    int32_t m_Stage = 0;
    int32_t m_Area_Current = 0;
    uint8_t m_Step = STEP_STRUCTURE;
    eng::Sprite* m_pInterface = nullptr;
    eng::Label* m_pTitle = nullptr;
    eng::LabelItem* m_pMatch_Item = nullptr;
    eng::LabelItem* m_pArea_Item = nullptr;
    eng::Menu* m_pMain_Menu = nullptr;
    eng::LabelItem* m_pShape_Item[4] = {};  // use rectangles, generators, connections, goal boxes
    int32_t m_Shape_Mode = SHAPE_NONE;
    int32_t m_Slot_Anchor[4] = {-1, -1, -1, -1};  // first corner Col, Row; second corner Col, Row
    int32_t m_Connect_Start[3] = {-1, -1, -1};    // area, Col, Row
    eng::LabelItem* m_pCount_Item[4] = {};
    eng::LabelItem* m_pDirection_Item[4] = {};
    int32_t m_Direction_Mode = -1;
    eng::LabelItem* m_pInfo_Item[2] = {};
    eng::Sprite* m_pPalette[kPalette_Count] = {};
    eng::Sprite* m_pPalette_Frame = nullptr;
    int32_t m_Piece_Select = -1;
    eng::Label* m_pPalette_Countdown = nullptr;
    bool m_bBack_Key = false;
    // The touch in progress began on the editor itself with its interface running (not on
    // a panel), so its end may finish a rectangle.
    bool m_bTouch_Edit = false;
    int m_Last_Result = -1;
    std::string m_Saved_Text;  // the document's files as last loaded or saved
    Make_Box m_Box;
    Make_Box_Stage m_Box_Stage;
    Make_Box_Area m_Box_Area;
    Make_Box_Slot m_Box_Slot;
    Make_Box_Set m_Box_Set;
    Make_Box_Block m_Box_Block;
};
