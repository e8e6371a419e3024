// The sale package the remote configuration puts on sale (the special or the premium package),
// bought through the host's store. Held by value by the world map; built on its first opening.
#pragma once

#include <cstdint>

#include "Popup_Panel.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"

class Main_Popup_Host;
class Menu_Ex;

class Popup_Package : public eng::Layer {
public:
    Popup_Package();
    ~Popup_Package() override;

    void Init_Popup_Package(Main_Popup_Host* host);
    void Set_Visible(bool show);
    // Also true during the closing slide.
    bool Get_Visible() const;
    void Process(float dt);
    void Callback_Buy(eng::Node* sender);
    void Callback_Close(eng::Node* sender);
    void Callback_Close_End(eng::Node* node);

    bool Owns_Purchase() const { return m_Select_Product != -1; }
    int32_t Get_Select_Product() const { return m_Select_Product; }

    // Inspection (tests).
    eng::Sprite* Get_Panel() const { return m_Panel.Get_Panel(); }
    Menu_Ex* Get_Menu() const { return m_Panel.Get_Menu(); }
    eng::Label* Get_Title() const { return m_pTitle; }
    eng::Label* Get_Price() const { return m_pPrice; }
    eng::Skeleton* Get_Banner() const { return m_pBanner; }
    eng::Sprite* Get_Contents() const { return m_pContents; }
    eng::MenuItem* Get_Buy() const { return m_pBuy; }
    eng::MenuItem* Get_Close() const { return m_pClose; }

    const char* typeName() const override { return "Popup_Package"; }

private:
    void Build();

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Main_Popup_Host* m_pHost = nullptr;
    int32_t m_Type = 0;
    Popup_Panel m_Panel;
    eng::Label* m_pTitle = nullptr;
    eng::Skeleton* m_pBanner = nullptr;
    eng::Sprite* m_pContents = nullptr;
    eng::Label* m_pDesc = nullptr;
    eng::Label* m_pPrice = nullptr;
    int32_t m_Select_Product = -1;

    eng::MenuItem* m_pBuy = nullptr;
    eng::MenuItem* m_pClose = nullptr;
};
