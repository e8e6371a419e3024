// The editor's area panel: six tiles, one per layout position of the 3 x 2 page, moved into a
// column of six list slots (list slot j is area j). OK checks the areas run unbroken from
// area 0 and reports 2; Cancel reports 0.
#pragma once

#include "Make_Slot.h"
#include "Map_Info.h"
#include "engine/node.h"

class Make_Box_Area : public eng::Layer {
public:
    Make_Box_Area();
    ~Make_Box_Area() override;

    void Init_Make_Box_Area(eng::Node* host, Scene_Make* owner);
    void Set_Visible(bool visible);
    bool Get_Visible() const;
    void Set_Run(bool run);
    void Touch_Down(eng::Vec2 point);
    void Touch_Move(eng::Vec2) {}
    void Touch_Up(eng::Vec2) {}
    void Process(float) {}
    // The layout position placed in list slot j, -1 when the slot is empty or j is outside 0..5.
    int Get_Select(int j) const;
    void Callback_Yes(eng::Node* sender);
    void Callback_No(eng::Node* sender);

    eng::Sprite* Get_Tile(int k) const { return k >= 0 && k < MAP_AREA_MAX ? m_Tile[k].Sprite : nullptr; }
    eng::Node* Get_Page_Slot(int k) const { return k >= 0 && k < MAP_AREA_MAX ? m_pPage[k] : nullptr; }
    eng::Node* Get_List_Slot(int j) const { return j >= 0 && j < MAP_AREA_MAX ? m_pList_Slot[j] : nullptr; }

private:
    void Go_Home(int k);
    void Go_List(int k, int j);

    Scene_Make* m_pOwner = nullptr;
    eng::Node* m_pBackdrop = nullptr;
    eng::Node* m_pPanel = nullptr;
    Make_Slot_Info m_Tile[MAP_AREA_MAX];
    eng::Node* m_pPage[MAP_AREA_MAX] = {};
    int m_Home[MAP_AREA_MAX];
    eng::Node* m_pList_Slot[MAP_AREA_MAX] = {};
    int m_List[MAP_AREA_MAX];
    bool m_bRun = false;
    eng::Menu* m_pMenu = nullptr;
};
