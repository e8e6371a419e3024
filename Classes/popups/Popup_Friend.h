// The friends list with a checkbox on each row and one send button: a heart to each ticked
// friend (gift mode, from the world map's lobby queue) or a request for one (request mode, from
// the hearts popup, which the list reopens when it closes). Held by value by the world map and
// the stage play scene.
#pragma once

#include <cstdint>

#include "Popup_Panel.h"
#include "SLOT_SLID.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"

class Main_Popup_Host;
class Scene_Popup_Host;
class Stage_Popup_Host;
class Popup_Heart;
class Menu_Ex;

// One row; row i shows friend-list entry i + 1 (entry 0 is the player).
struct Info_Friend_Slot {
    eng::Sprite* m_pRow = nullptr;
    eng::Sprite* m_pPhoto = nullptr;
    eng::Sprite* m_pCheck = nullptr;
    eng::Label* m_pName = nullptr;
    bool m_bCheck = false;
};

class Popup_Friend : public eng::Layer {
public:
    static constexpr int ROW_COUNT = 64;
    static constexpr float ROW_STEP = 90;
    static constexpr float WINDOW_HEIGHT = 455;

    Popup_Friend();
    ~Popup_Friend() override;

    void Init_Popup_Friend(Main_Popup_Host* map, Stage_Popup_Host* stage);
    // Builds the list ahead of its first opening, hidden.
    void Prepare();
    // Request mode until the list closes.
    void Set_Popup_Heart(Popup_Heart* heart);
    void Set_Visible(bool show);
    // Also true during the closing slide.
    bool Get_Visible() const;
    void Touch_Down(eng::Vec2 point);
    void Touch_Move(eng::Vec2 point);
    void Touch_Up(eng::Vec2 point);
    void Process(float dt);
    void Callback_Send(eng::Node* sender);
    void Callback_Close(eng::Node* sender);
    void Callback_Open_End(eng::Node* node);
    void Callback_Close_End(eng::Node* node);

    // Inspection (tests).
    eng::Sprite* Get_Panel() const { return m_Panel.Get_Panel(); }
    Menu_Ex* Get_Menu() const { return m_Panel.Get_Menu(); }
    eng::Node* Get_List_Layer() const { return m_pList_Layer; }
    eng::Sprite* Get_Select_All() const { return m_pAll_Check; }
    bool Get_Select_All_Flag() const { return m_bAll_Check; }
    const Info_Friend_Slot& Get_Row(int i) const { return m_Slot[i < 0 ? 0 : i % ROW_COUNT]; }
    int32_t Get_Friend_Count() const { return m_Friend_Count; }
    eng::MenuItem* Get_Send() const { return m_pSend; }
    eng::MenuItem* Get_Close() const { return m_pClose; }
    Popup_Heart* Get_Popup_Heart() const { return m_pPopup_Heart; }
    const SLOT_SLID& Get_Slid() const { return m_Slid; }

    const char* typeName() const override { return "Popup_Friend"; }

private:
    void Build();
    void Set_Check(Info_Friend_Slot& slot, bool on);
    bool In_Window(eng::Vec2 listPoint) const;

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Scene_Popup_Host* m_pHost = nullptr;  // the one scene that holds it
    Main_Popup_Host* m_pMain = nullptr;
    Popup_Panel m_Panel;
    int32_t m_Touch_Index = -1;
    SLOT_SLID m_Slid;
    eng::Node* m_pList_Layer = nullptr;
    eng::Sprite* m_pAll_Check = nullptr;
    bool m_bAll_Check = true;
    Info_Friend_Slot m_Slot[ROW_COUNT];
    int32_t m_Friend_Count = 0;
    eng::MenuItem* m_pSend = nullptr;
    Popup_Heart* m_pPopup_Heart = nullptr;

    eng::Node* m_pWindow = nullptr;
    eng::MenuItem* m_pClose = nullptr;
};
