// Sells one kind of booster or item for jewels in packs of 1, 3 and 12; opens its quick jewel
// offer when the jewels are short. Held by value by the stage-entry popup, the event
// stage-entry popup, the item bar and the stage-failed result popup, each its Popup_Holder; it
// is the holder of its own quick offer.
#pragma once

#include <cstdint>

#include "Popup_Host.h"
#include "Popup_Jewel_Quick.h"
#include "SPR_Number.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"

class Menu_Ex;

// One row of the shop.
struct Info_Item_Shop_Slot {
    eng::Sprite* m_pBoard = nullptr;
    eng::Sprite* m_pIcon = nullptr;
    SPR_Number m_Quantity_Num;
    int32_t m_Quantity = 0;
    eng::Label* m_pPrice = nullptr;
    int32_t m_Price = 0;
};

class Popup_Item_Shop : public eng::Layer, public Popup_Holder {
public:
    static constexpr int ROW_COUNT = 3;
    static constexpr int KIND_MIN = 1;
    static constexpr int KIND_MAX = 7;

    Popup_Item_Shop();
    ~Popup_Item_Shop() override;

    // The holder passes itself.
    void Init_Popup_Item_Shop(Popup_Holder* holder);
    // Builds the shop and its quick offer now, hidden, for a holder that makes nothing once it
    // plays; the first opening places them where ones built then would draw.
    void Prepare();
    // true opens the shop for kind 1..7; false closes the quick offer when it shows, else the shop.
    void Set_Visible(bool show, int32_t kind);
    // Closes the quick offer and the shop, whichever show: the holder itself is closing.
    void Close_All();
    // True while the shop or its quick offer shows.
    bool Get_Visible() const;
    void Set_Hide();
    void Set_Show();
    void Set_Jewel(int32_t jewels);
    void Process(float dt);
    void Callback_Buy(eng::Node* sender);
    void Callback_Close(eng::Node* sender);

    // Price of a row (0..2) for a kind (1..7); 0 for anything else.
    static int32_t Get_Price(int32_t kind, int row);
    int32_t Get_Kind() const { return m_Kind; }
    Popup_Jewel_Quick* Get_Popup_Jewel_Quick() { return &m_Popup_Jewel_Quick; }

    // ---- Popup_Holder, for the quick offer: it goes where this shop goes and hides it ----
    eng::Node* Get_Popup_Layer() override;
    Popup_Scene Get_Popup_Scene() const override;
    void Popup_Opened() override { Set_Hide(); }
    void Popup_Closed() override { Set_Show(); }
    void Jewels_Changed(int jewels) override;

    // Inspection (tests).
    eng::Sprite* Get_Panel() const { return m_pPanel; }
    eng::Sprite* Get_Jewel_Bar() const { return m_pJewel_Bar; }
    Menu_Ex* Get_Menu() const { return m_pMenu; }
    eng::Label* Get_Title() const { return m_pTitle; }
    eng::Label* Get_Desc() const { return m_pDesc; }
    const Info_Item_Shop_Slot& Get_Row(int i) const { return m_Row[i < 0 ? 0 : i % ROW_COUNT]; }
    eng::MenuItem* Get_Buy(int i) const { return m_pBuy[i < 0 ? 0 : i % ROW_COUNT]; }
    eng::MenuItem* Get_Close() const { return m_pClose; }
    const SPR_Number& Get_Jewel_Count() const { return m_Jewel_Count; }

    const char* typeName() const override { return "Popup_Item_Shop"; }

private:
    void Build();

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Popup_Holder* m_pHolder = nullptr;
    eng::Sprite* m_pPanel = nullptr;
    eng::Label* m_pTitle = nullptr;
    eng::Label* m_pDesc = nullptr;
    Info_Item_Shop_Slot m_Row[ROW_COUNT];
    eng::MenuItem* m_pBuy[ROW_COUNT] = {};
    Menu_Ex* m_pMenu = nullptr;
    int32_t m_Kind = 0;
    eng::Sprite* m_pJewel_Bar = nullptr;
    SPR_Number m_Jewel_Count;
    bool m_bAhead = false;  // built ahead and not opened yet
    Popup_Jewel_Quick m_Popup_Jewel_Quick;

    eng::MenuItem* m_pClose = nullptr;
};
