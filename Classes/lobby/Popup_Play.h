// The stage-entry popup: the stage's number, stars and targets, the friends' ranking for it and
// the three pre-play boosters to arm or buy. Start saves the chosen stage and fades to the stage
// play scene; with no heart left it opens the heart shop instead. It only arms boosters: the
// board spends them when the stage first waits for input.
#pragma once

#include <cstdint>

#include "Map_Info.h"
#include "Popup_Host.h"
#include "Popup_Item_Shop.h"
#include "Popup_Rank.h"
#include "SPR_Number.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"

class Scene_Main;
class Menu_Ex;

class Popup_Play : public eng::Layer, public Play_Popup_Host, public Popup_Holder {
public:
    static constexpr int BOOSTER_COUNT = 3;
    // A booster is offered from this furthest stage on, or whenever one is owned.
    static int32_t Booster_Unlock_Stage(int booster);
    // The mission sentence of a first target's type; the plate and icon frames of a target type
    // (the icon is empty for a score target).
    static int32_t Mission_Text(uint8_t type);
    static const char* Plate_Frame(uint8_t type);
    static const char* Icon_Frame(uint8_t type);

    Popup_Play();
    ~Popup_Play() override;

    void Init_Popup_Play(Scene_Main* host);
    void Set_Visible(bool open, int stage) override;
    bool Get_Visible() const override;
    void Touch_Down(eng::Vec2 point);
    void Touch_Move(eng::Vec2 point);
    void Touch_Up(eng::Vec2 point);
    void Process(float dt);
    // Board and menu back (the boosters come back disarmed and redrawn), or hidden under the shop.
    void Set_Show();
    void Set_Hide();

    // ---- Popup_Holder, for the item shop: the world map holds its nodes; the map's jewel count
    // follows what the shop sold or bought ----
    eng::Node* Get_Popup_Layer() override;
    Popup_Scene Get_Popup_Scene() const override { return Popup_Scene::World_Map; }
    void Popup_Opened() override { Set_Hide(); }
    void Popup_Closed() override;
    void Jewels_Changed(int jewels) override;

    void Callback_Start(eng::Node* sender);
    void Callback_Item(eng::Node* sender);
    void Callback_Close(eng::Node* sender);
    void Callback_Show_End();

    // ---- inspection (tests) ----
    int32_t Get_Stage() const { return m_Stage; }
    const Map_Info& Get_Map_Info() const { return m_Map_Info; }
    eng::Sprite* Get_Board() const { return m_pBoard; }
    Menu_Ex* Get_Menu() const { return m_pMenu; }
    eng::MenuItem* Get_Start() const { return m_pStart; }
    eng::MenuItem* Get_Close() const { return m_pClose; }
    eng::MenuItem* Get_Booster(int i) const { return m_pItem[i]; }
    eng::Sprite* Get_Booster_Badge(int i) const { return m_pItem_Mark[i]; }
    SPR_Number* Get_Booster_Number(int i) { return &m_Item_Num[i]; }
    eng::Sprite* Get_Target_Board(int i) const { return m_pTarget_Board[i]; }
    eng::Sprite* Get_Target_Icon(int i) const { return m_pTarget_Icon[i]; }
    SPR_Number* Get_Target_Number(int i) { return &m_Target_Num[i]; }
    SPR_Number* Get_Level_Number() { return &m_Level; }
    eng::Sprite* Get_Star(int i) const { return m_pStar[i]; }
    eng::Skeleton* Get_Hint() const { return m_pHint; }
    eng::Label* Get_Hint_Title() const { return m_pHint_Title; }
    eng::Label* Get_Hint_Body() const { return m_pHint_Body; }
    eng::Skeleton* Get_Highlight(int i) const { return i == 0 ? m_pLight_Color : m_pLight_Move; }
    Popup_Item_Shop* Get_Popup_Item_Shop() { return &m_Popup_Item_Shop; }
    Popup_Rank* Get_Popup_Rank() { return &m_Popup_Rank; }
    bool Get_Leaving() const { return m_bLeaving; }

    const char* typeName() const override { return "Popup_Play"; }

private:
    void Build();
    void Center_Title();
    void Show_Targets();
    void Give_Booster_Gifts();
    eng::Skeleton* Make_Highlight(int booster);
    bool Booster_Armed(int i) const;
    void Set_Booster_Armed(int i, bool on) const;
    static int32_t Booster_Count(int i);

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Scene_Main* m_pHost = nullptr;
    eng::Sprite* m_pBoard = nullptr;
    eng::Sprite* m_pCaption = nullptr;
    SPR_Number m_Level;
    eng::Sprite* m_pStar[3] = {nullptr, nullptr, nullptr};
    eng::Sprite* m_pTarget_Board[MAP_TARGET_MAX] = {nullptr, nullptr, nullptr};
    eng::Sprite* m_pTarget_Icon[MAP_TARGET_MAX] = {nullptr, nullptr, nullptr};
    SPR_Number m_Target_Num[MAP_TARGET_MAX];
    eng::MenuItem* m_pItem[BOOSTER_COUNT] = {nullptr, nullptr, nullptr};
    eng::Sprite* m_pItem_Mark[BOOSTER_COUNT] = {nullptr, nullptr, nullptr};
    SPR_Number m_Item_Num[BOOSTER_COUNT];
    eng::MenuItem* m_pStart = nullptr;
    eng::MenuItem* m_pClose = nullptr;
    Menu_Ex* m_pMenu = nullptr;
    int32_t m_Stage = 0;
    Map_Info m_Map_Info;
    Popup_Item_Shop m_Popup_Item_Shop;
    Popup_Rank m_Popup_Rank;
    eng::Skeleton* m_pHint = nullptr;
    int m_Hint_Loop = 0;
    eng::Label* m_pHint_Title = nullptr;
    eng::Label* m_pHint_Body = nullptr;
    eng::Skeleton* m_pLight_Color = nullptr;
    eng::Skeleton* m_pLight_Move = nullptr;
    bool m_bLeaving = false;  // Start has begun the fade to the stage
};
