// The end of a stage lost or given up in normal play: the stage number, the chapter's character,
// why the stage ended, the friends' ranking strip, three ready-booster toggles with their own
// shop, retry and close. Retry starts the stage again through the retry scene (or opens the heart
// shop when no heart is left); close returns to the world map. Held by value by the stage play
// scene.
#pragma once

#include <cstdint>

#include "Popup_Host.h"
#include "Popup_Item_Shop.h"
#include "Popup_Rank.h"
#include "SPR_Number.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"

class Menu_Ex;
class Stage_Scene_Host;

class Popup_Result_Fail : public eng::Layer, public Result_Fail_Popup_Host, public Popup_Holder {
public:
    static constexpr int BOOSTER_COUNT = 3;

    Popup_Result_Fail();
    ~Popup_Result_Fail() override;

    // Builds the popup, hidden.
    void Init_Popup_Result_Fail(Stage_Scene_Host* scene);
    // ---- Result_Fail_Popup_Host ----
    // true disarms the boosters and pops in; false closes and leaves (once, after a show).
    void Set_Visible(bool show) override;
    // True once shown while the panel shows or its booster shop is open.
    bool Get_Visible() const override;
    void Set_Blank(bool show) override;
    // The shown popup and its menu back (the boosters disarmed and redrawn), or hidden.
    void Set_Show();
    void Set_Hide();

    // ---- Popup_Holder, for the booster shop: it goes over the stage and hides this popup alone (the stage's dimming and music stay) ----
    eng::Node* Get_Popup_Layer() override;
    Popup_Scene Get_Popup_Scene() const override { return Popup_Scene::Stage; }
    void Popup_Opened() override { Set_Hide(); }
    void Popup_Closed() override { Set_Show(); }
    void Jewels_Changed(int) override {}

    void Touch_Down(eng::Vec2 point);
    void Touch_Move(eng::Vec2 point);
    void Touch_Up(eng::Vec2 point);
    void Process(float dt);
    void Callback_Re(eng::Node* sender);
    void Callback_Item(eng::Node* sender);
    // The close button and the scene's back key.
    void Callback_Close(eng::Node* sender);
    void Callback_Show_End(eng::Node* node);

    // Whether a booster's button shows for a count and the stage reached.
    static bool Booster_Shown(int index, int32_t count, int32_t stageReached);

    Popup_Item_Shop* Get_Popup_Item_Shop() { return &m_Popup_Item_Shop; }
    Popup_Rank* Get_Popup_Rank() { return &m_Popup_Rank; }

    // Inspection (tests).
    eng::Sprite* Get_Panel() const { return m_pPanel; }
    eng::Skeleton* Get_Character() const { return m_pCharacter; }
    Menu_Ex* Get_Menu() const { return m_pMenu; }
    eng::Label* Get_Caption() const { return m_pCaption; }
    eng::MenuItem* Get_Retry() const { return m_pRetry; }
    eng::MenuItem* Get_Close() const { return m_pClose; }
    eng::MenuItem* Get_Booster(int i) const { return m_pBooster[Index(i)]; }
    eng::Sprite* Get_Badge(int i) const { return m_pBadge[Index(i)]; }
    const SPR_Number& Get_Booster_Count(int i) const { return m_Count[Index(i)]; }
    bool Get_Leaving() const { return m_Leaving != 0; }

    const char* typeName() const override { return "Popup_Result_Fail"; }

private:
    static int Index(int i) { return i < 0 || i >= BOOSTER_COUNT ? 0 : i; }
    void Build();
    void Redraw_Boosters();
    void Hide_All();

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Stage_Scene_Host* m_pScene = nullptr;
    eng::Sprite* m_pPanel = nullptr;
    eng::Skeleton* m_pCharacter = nullptr;
    Menu_Ex* m_pMenu = nullptr;
    eng::MenuItem* m_pBooster[BOOSTER_COUNT] = {};
    eng::Sprite* m_pIcon[BOOSTER_COUNT] = {};
    eng::Sprite* m_pBadge[BOOSTER_COUNT] = {};
    SPR_Number m_Count[BOOSTER_COUNT];
    int32_t m_Leaving = 0;
    bool m_Shown = false;  // shown once: the caption is set and the panel placed
    Popup_Item_Shop m_Popup_Item_Shop;
    Popup_Rank m_Popup_Rank;

    eng::Label* m_pCaption = nullptr;
    eng::MenuItem* m_pRetry = nullptr;
    eng::MenuItem* m_pClose = nullptr;
    SPR_Number m_Level;
};
