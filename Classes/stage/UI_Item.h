// The row of four in-play items at the bottom of the stage: hammer, cross hammer, colour hammer
// and pincers. The player taps an item, then a cell; the item acts there without costing a move.
// An item not owned opens the embedded item shop. Held by value by the stage play scene.
#pragma once

#include <cstdint>

#include "Popup_Host.h"
#include "Popup_Item_Shop.h"
#include "SPR_Number.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/ref.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"

class CBlock;
class Menu_Ex;
class Slot;
class Stage_Scene_Host;

enum {
    ITEM_HAMMER = 0,
    ITEM_HAMMER_CROSS = 1,
    ITEM_HAMMER_COLOR = 2,
    ITEM_TONG = 3,
};

enum {
    ITEM_STATE_NONE = 0,
    ITEM_STATE_SELECT = 1,  // choosing a cell
    ITEM_STATE_USE = 2,     // applying
};

class UI_Item : public eng::Layer, public Popup_Holder {
public:
    static constexpr int ITEM_COUNT = 4;

    UI_Item();
    ~UI_Item() override;

    // Stores the host, sets up the shop and hands out the one-time gift of this stage.
    void Init_UI_Item(Stage_Scene_Host* scene, eng::Sprite* sceneSprite);
    // Makes the aim strip, the strikes and the pincers, hidden, once the board is built: using
    // an item then makes nothing.
    void Prepare_Use();
    void Set_Visible(bool show);
    bool Get_Visible() const;
    // Redraws the four item buttons with their counts.
    void UpDate();
    void Process(float dt);
    // Slide in or out (the scene's bottom bar).
    void Set_Show();
    void Set_Hide();
    void Set_Run(bool run);
    // True while aiming, applying or the shop shows: the back key belongs to the bar then.
    bool CHK_BackKey() const;

    // While aiming, the scene passes the cell under a touch-down (Stage::Touch_Down) here: the
    // selected item takes it or ignores it by its own rules.
    void Touch_Cell(Slot* cell);

    void Set_Slot(Slot* cell);
    Slot* Get_Slot() const { return m_pSlot; }
    void Set_Slot_Sub(Slot* cell);
    void Set_State(int state);
    int Get_State() const { return m_State; }
    int Get_Select_Item() const { return m_Select_Item; }
    void Use_Item(int item);
    void Set_Effect_Tong(eng::Sprite* target);

    void Callback_Btn(eng::Node* sender);
    // The aim strip's close button and the scene's back key.
    void Callback_Close(eng::Node* sender);
    void Callback_Move_End(eng::Node* node);
    void Callback_Slot_End(eng::Node* node);
    void Callback_Slot_Sub_End(eng::Node* node);

    // Item i's count, and whether its button shows for a count and the stage reached.
    static int32_t Count_Of(int item);
    static bool Button_Shown(int item, int32_t count, int32_t stageReached);

    Popup_Item_Shop* Get_Popup_Item_Shop() { return &m_Popup_Item_Shop; }

    // ---- Popup_Holder, for the item shop: it dims the stage and pauses the music while it
    // shows; closed, the bar shows what was bought ----
    eng::Node* Get_Popup_Layer() override;
    Popup_Scene Get_Popup_Scene() const override { return Popup_Scene::Stage; }
    void Popup_Opened() override;
    void Popup_Closed() override;
    void Jewels_Changed(int) override {}

    // Inspection (tests).
    eng::Sprite* Get_Bar() const { return m_pBar; }
    eng::MenuItem* Get_Button(int i) const { return m_pButton[Index(i)]; }
    eng::Sprite* Get_Badge(int i) const { return m_pBadge[Index(i)]; }
    const SPR_Number& Get_Number(int i) const { return m_Number[Index(i)]; }
    eng::Skeleton* Get_Gift(int i) const { return m_pGift[Index(i)]; }
    eng::Sprite* Get_Aim_Strip() const { return m_pAim_Strip; }
    eng::Skeleton* Get_Aim(int i) const { return m_pAim[Index(i)]; }
    eng::Label* Get_Hint() const { return m_pHint; }
    eng::Skeleton* Get_Strike(int i) const { return i >= 0 && i < ITEM_COUNT - 1 ? m_pStrike[i] : nullptr; }
    eng::Sprite* Get_Tong_Marker() const { return m_pTong; }
    Menu_Ex* Get_Menu() const { return m_pMenu; }
    bool Get_Moving() const { return m_bMoving; }

    const char* typeName() const override { return "UI_Item"; }

private:
    static int Index(int i) { return i < 0 || i >= ITEM_COUNT ? 0 : i; }
    void Build();
    void Build_Aim();
    void Make_Strike(int item);
    void Make_Tong();
    void Give_Gift();
    void Spend(int item);
    void Start_Strike();
    void Strike_Complete(int track);
    void Lower_Tong_Piece();

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Stage_Scene_Host* m_pScene = nullptr;
    eng::Sprite* m_pScene_Sprite = nullptr;
    eng::Sprite* m_pBar = nullptr;
    eng::MenuItem* m_pButton[ITEM_COUNT] = {};
    eng::Sprite* m_pBadge[ITEM_COUNT] = {};
    SPR_Number m_Number[ITEM_COUNT];
    Menu_Ex* m_pMenu = nullptr;
    int m_State = ITEM_STATE_NONE;
    int m_Select_Item = ITEM_HAMMER;
    eng::Sprite* m_pAim_Strip = nullptr;
    eng::Skeleton* m_pAim[ITEM_COUNT] = {};
    eng::Label* m_pHint = nullptr;
    Menu_Ex* m_pAim_Menu = nullptr;
    Slot* m_pSlot = nullptr;
    Slot* m_pSlot_Sub = nullptr;
    CBlock* m_pBlock = nullptr;
    CBlock* m_pBlock_Sub = nullptr;
    eng::Skeleton* m_pStrike[ITEM_COUNT - 1] = {};
    eng::Sprite* m_pTong = nullptr;
    // Made ahead and not shown yet: each takes its draw place when it first shows.
    bool m_Aim_Unplaced = false;
    bool m_Strike_Unplaced[ITEM_COUNT - 1] = {};
    bool m_Tong_Unplaced = false;
    eng::Weak<eng::Node> m_Tong_Target;
    bool m_bMoving = false;
    eng::Skeleton* m_pGift[ITEM_COUNT] = {};
    Popup_Item_Shop m_Popup_Item_Shop;

    bool m_bGift[ITEM_COUNT] = {};  // gifted on this play: its highlight is made with the bar
};
