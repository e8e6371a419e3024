// The world map's jewel store: five real-money jewel packs, bought through the host's store.
// Held by value by the world map; built on its first opening.
#pragma once

#include <cstdint>

#include "Popup_Panel.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"

class Main_Popup_Host;
class Menu_Ex;

// One row of the store.
struct Info_Jewel_Shop_Slot {
    eng::Sprite* m_pBoard = nullptr;
    eng::Sprite* m_pIcon = nullptr;
    eng::Sprite* m_pAmount = nullptr;
    eng::Sprite* m_pBonus = nullptr;  // rows 2 and 3 have none
    eng::Label* m_pPrice = nullptr;
};

class Popup_Jewel : public eng::Layer {
public:
    static constexpr int ROW_COUNT = 5;

    Popup_Jewel();
    ~Popup_Jewel() override;

    void Init_Popup_Jewel(Main_Popup_Host* host);
    void Set_Visible(bool show);
    // Also true during the closing slide.
    bool Get_Visible() const;
    void Process(float dt);
    void Callback_Jewel(eng::Node* sender);
    void Callback_Close(eng::Node* sender);
    void Callback_Close_End(eng::Node* node);

    // The world map's end-of-frame clean-up asks whether this store owns the outstanding purchase.
    bool Owns_Purchase() const { return m_Select_Product != -1; }
    int32_t Get_Select_Product() const { return m_Select_Product; }

    // Inspection (tests).
    eng::Sprite* Get_Panel() const { return m_Panel.Get_Panel(); }
    Menu_Ex* Get_Menu() const { return m_Panel.Get_Menu(); }
    const Info_Jewel_Shop_Slot& Get_Row(int i) const { return m_Row[i < 0 ? 0 : i % ROW_COUNT]; }
    eng::MenuItem* Get_Buy(int i) const { return m_pBuy[i < 0 ? 0 : i % ROW_COUNT]; }
    eng::Sprite* Get_Mark(int i) const { return m_pMark[i < 0 ? 0 : i % ROW_COUNT]; }
    eng::MenuItem* Get_Close() const { return m_pClose; }

    const char* typeName() const override { return "Popup_Jewel"; }

private:
    void Build();

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Main_Popup_Host* m_pHost = nullptr;
    Popup_Panel m_Panel;
    Info_Jewel_Shop_Slot m_Row[ROW_COUNT];
    eng::Sprite* m_pMark[ROW_COUNT] = {};
    int32_t m_Select_Product = -1;

    eng::MenuItem* m_pBuy[ROW_COUNT] = {};
    eng::MenuItem* m_pClose = nullptr;
};
