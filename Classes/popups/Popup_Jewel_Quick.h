// The small jewel store that opens when the player is short of jewels: the smallest pack that
// covers the price wanted, and the 1,400-jewel pack. Held by value by the hearts popup, the item
// shop and the continue offer, each its Popup_Holder; opens and closes at once.
#pragma once

#include <cstdint>

#include "Popup_Panel.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"

class Popup_Holder;
class Menu_Ex;

// One card of the offer.
struct Info_Jewel_Quick_Slot {
    eng::Sprite* m_pCard;
    eng::Sprite* m_pIcon;
    eng::Sprite* m_pAmount;
    eng::Sprite* m_pTop_Mark;
    eng::Sprite* m_pBonus;
    eng::Label* m_pPrice;

    Info_Jewel_Quick_Slot()
        : m_pCard(nullptr), m_pIcon(nullptr), m_pAmount(nullptr), m_pTop_Mark(nullptr), m_pBonus(nullptr), m_pPrice(nullptr) {}
};

class Popup_Jewel_Quick : public eng::Layer {
public:
    Popup_Jewel_Quick();
    ~Popup_Jewel_Quick() override;

    // The owner popup (hearts popup, item shop or continue offer) passes itself.
    void Init_Popup_Jewel_Quick(Popup_Holder* owner);
    // Builds the offer now, hidden, for an owner that makes nothing once it plays.
    void Prepare();
    // `need` is the price wanted (not the shortfall).
    void Set_Visible(bool show, int32_t need);
    bool Get_Visible() const;
    // The purchase poll; whether the offer shows or not, once built.
    void Process(float dt);
    void Callback_Jewel(eng::Node* sender);
    void Callback_Close(eng::Node* sender);

    bool Owns_Purchase() const { return m_Select_Product != -1; }
    int32_t Get_Select_Product() const { return m_Select_Product; }
    // The store product on card 0 for a price: the smallest pack that covers it.
    static int32_t Just_Enough_Product(int32_t need);

    // Inspection (tests).
    eng::Sprite* Get_Panel() const { return m_Panel.Get_Panel(); }
    Menu_Ex* Get_Menu() const { return m_Panel.Get_Menu(); }
    const Info_Jewel_Quick_Slot& Get_Card(int m) const { return m_Card[m ? 1 : 0]; }
    eng::Sprite* Get_Mark(int m) const { return m_pMark[m ? 1 : 0]; }
    eng::MenuItem* Get_Buy(int m) const { return m_pBuy[m ? 1 : 0]; }
    eng::MenuItem* Get_Close() const { return m_pClose; }
    int32_t Get_Product() const { return m_Product; }

    const char* typeName() const override { return "Popup_Jewel_Quick"; }

private:
    void Build();
    void Start_Loops();
    void Set_Mark(int card, int32_t product);

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Popup_Holder* m_pOwner = nullptr;
    Popup_Panel m_Panel;
    Info_Jewel_Quick_Slot m_Card[2];
    eng::Sprite* m_pMark[2] = {};
    int32_t m_Product = 2;
    int32_t m_Select_Product = -1;
    eng::Skeleton* m_pSparkle = nullptr;
    bool m_bLooping = false;  // the marks pulse and the sparkle plays from the first opening

    eng::MenuItem* m_pBuy[2] = {};
    eng::MenuItem* m_pClose = nullptr;
};
