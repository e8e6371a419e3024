// The event stage-entry popup: the stages left in the chain, the chain's five stages, the
// stage's targets and three pre-play boosters (armed here, bought through its item shop). Start
// marks the play as an event play and fades to the stage play scene; with no heart left it
// hands over to the event map's hearts popup. A member of the event map; pops in, closes at once.
#pragma once

#include <cstdint>

#include "Info_Event_Stage.h"
#include "Map_Info.h"
#include "Popup_Host.h"
#include "Popup_Item_Shop.h"
#include "Popup_Panel.h"
#include "SPR_Number.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"

class Scene_Event;
class Menu_Ex;

class Popup_Event_Play : public eng::Layer, public Popup_Holder {
public:
    static constexpr int TARGET_COUNT = 3;
    static constexpr int BOOSTER_COUNT = 3;

    Popup_Event_Play();
    ~Popup_Event_Play() override;

    void Init_Popup_Event_Play(Scene_Event* host);
    // Opens the popup for event stage 0..4, or closes it (callers pass 0).
    void Set_Visible(bool open, int32_t stage);
    // True while the board or its item shop shows.
    bool Get_Visible() const;
    void Process(float dt);
    // Board and menu back (the boosters come back disarmed and redrawn), or hidden under the shop.
    void Set_Show();
    void Set_Hide();

    // ---- Popup_Holder, for the item shop: it goes over the event map and hides this popup ----
    eng::Node* Get_Popup_Layer() override;
    Popup_Scene Get_Popup_Scene() const override { return Popup_Scene::Event_Map; }
    void Popup_Opened() override { Set_Hide(); }
    void Popup_Closed() override { Set_Show(); }
    void Jewels_Changed(int) override {}

    void Callback_Start(eng::Node* sender);
    void Callback_Item(eng::Node* sender);
    void Callback_Close(eng::Node* sender);

    Popup_Item_Shop* Get_Popup_Item_Shop() { return &m_Popup_Item_Shop; }

    // The boosters' unlock stages (furthest stage index reached) by button.
    static int32_t Get_Booster_Unlock(int i);

    // Inspection (tests).
    int32_t Get_Stage() const { return m_Stage; }
    const Map_Info& Get_Header() const { return m_Header; }
    eng::Sprite* Get_Board() const { return m_Panel.Get_Panel(); }
    Menu_Ex* Get_Menu() const { return m_Panel.Get_Menu(); }
    eng::Label* Get_Title() const { return m_pTitle; }
    eng::Label* Get_Mission() const { return m_pMission; }
    const Info_Event_Stage& Get_Strip(int i) const { return m_Strip[Index(i, 5)]; }
    eng::Sprite* Get_Target_Plate(int i) const { return m_pTarget_Plate[Index(i, TARGET_COUNT)]; }
    eng::Sprite* Get_Target_Icon(int i) const { return m_pTarget_Icon[Index(i, TARGET_COUNT)]; }
    const SPR_Number& Get_Target_Number(int i) const { return m_Target_Number[Index(i, TARGET_COUNT)]; }
    eng::MenuItem* Get_Booster(int i) const { return m_pBooster[Index(i, BOOSTER_COUNT)]; }
    eng::Sprite* Get_Booster_Badge(int i) const { return m_pBooster_Badge[Index(i, BOOSTER_COUNT)]; }
    const SPR_Number& Get_Booster_Number(int i) const { return m_Booster_Number[Index(i, BOOSTER_COUNT)]; }
    eng::MenuItem* Get_Start() const { return m_pStart; }
    eng::MenuItem* Get_Close() const { return m_pClose; }

    const char* typeName() const override { return "Popup_Event_Play"; }

private:
    static int Index(int i, int n) { return i < 0 ? 0 : i >= n ? n - 1 : i; }
    void Build();
    void Read_Header(int32_t stage);
    void Show_Targets();
    void Refresh_Boosters();

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Scene_Event* m_pHost = nullptr;
    int32_t m_Stage = 0;
    Popup_Panel m_Panel;
    Info_Event_Stage m_Strip[5];
    eng::Sprite* m_pTarget_Plate[TARGET_COUNT] = {};
    eng::Sprite* m_pTarget_Icon[TARGET_COUNT] = {};
    SPR_Number m_Target_Number[TARGET_COUNT];
    eng::MenuItem* m_pBooster[BOOSTER_COUNT] = {};
    eng::Sprite* m_pBooster_Badge[BOOSTER_COUNT] = {};
    SPR_Number m_Booster_Number[BOOSTER_COUNT];
    Popup_Item_Shop m_Popup_Item_Shop;

    Map_Info m_Header;
    eng::Label* m_pTitle = nullptr;
    eng::Label* m_pMission = nullptr;
    eng::MenuItem* m_pStart = nullptr;
    eng::MenuItem* m_pClose = nullptr;
    bool m_bStarting = false;  // Start has begun the fade to the stage
};
