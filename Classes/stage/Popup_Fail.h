// The continue offer over a stage that ran out of moves (or whose timer piece ran out): pay 9
// jewels (6 after an earlier continue in the same play) to go on with 5 moves, or decline. Too
// few jewels open the embedded quick jewel offer. Held by value by the stage play scene.
#pragma once

#include <cstdint>

#include "Popup_Host.h"
#include "Popup_Jewel_Quick.h"
#include "SPR_Number.h"
#include "engine/menu.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"

class Menu_Ex;
class Stage_Scene_Host;

class Popup_Fail : public eng::Layer, public Popup_Holder {
public:
    static constexpr int32_t PRICE = 9;
    static constexpr int32_t PRICE_SALE = 6;
    static constexpr int32_t CONTINUE_MOVES = 5;

    Popup_Fail();
    ~Popup_Fail() override;

    void Init_Popup_Fail(Stage_Scene_Host* scene);
    void Set_Visible(bool show);
    // True while the panel shows (also during its slide away) or its quick offer is open.
    bool Get_Visible() const;
    void Process(float dt);
    // Hide the panel and disable its menu while the quick offer shows, and bring them back.
    void Set_Hide();
    void Set_Show();
    // The offer's jewel count shows `jewels` ("%d").
    void Set_Jewel(int jewels);

    // ---- Popup_Holder, for the quick jewel offer: it goes over the stage and hides this offer ----
    eng::Node* Get_Popup_Layer() override;
    Popup_Scene Get_Popup_Scene() const override { return Popup_Scene::Stage; }
    void Popup_Opened() override { Set_Hide(); }
    void Popup_Closed() override { Set_Show(); }
    void Jewels_Changed(int jewels) override { Set_Jewel(jewels); }

    void Callback_Continue(eng::Node* sender);
    // The close button and the scene's back key.
    void Callback_Close(eng::Node* sender);
    void Callback_Down_End(eng::Node* node);
    void Callback_Close_End(eng::Node* node);

    // The price of the next continue in this play.
    static int32_t Price();

    Popup_Jewel_Quick* Get_Popup_Jewel_Quick() { return &m_Popup_Jewel_Quick; }

    // Inspection (tests).
    eng::Sprite* Get_Panel() const { return m_pPanel; }
    eng::Sprite* Get_Price_Mark() const { return m_pPrice_Mark; }
    eng::Sprite* Get_Sale_Mark() const { return m_pSale_Mark; }
    eng::Sprite* Get_Jewel_Bar() const { return m_pJewel_Bar; }
    const SPR_Number& Get_Jewel_Count() const { return m_Jewel_Count; }
    Menu_Ex* Get_Menu() const { return m_pMenu; }
    eng::MenuItem* Get_Continue() const { return m_pContinue; }
    eng::MenuItem* Get_Close() const { return m_pClose; }
    bool Get_Continued() const { return m_bContinued; }
    bool Get_Closing() const { return m_bClosing; }

    const char* typeName() const override { return "Popup_Fail"; }

private:
    void Build();

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Stage_Scene_Host* m_pScene = nullptr;
    eng::Sprite* m_pPanel = nullptr;
    eng::Sprite* m_pPrice_Mark = nullptr;
    eng::Sprite* m_pSale_Mark = nullptr;
    eng::Skeleton* m_pScream = nullptr;  // the banner's and the hand's loops, from the first show
    eng::Skeleton* m_pHand = nullptr;
    bool m_bLooping = false;
    Menu_Ex* m_pMenu = nullptr;
    eng::Sprite* m_pJewel_Bar = nullptr;
    SPR_Number m_Jewel_Count;
    bool m_bContinued = false;
    int32_t m_Close_Guard = 0;
    Popup_Jewel_Quick m_Popup_Jewel_Quick;

    eng::MenuItem* m_pContinue = nullptr;
    eng::MenuItem* m_pClose = nullptr;
    bool m_bClosing = false;  // from the press that closes it to its next show: no button acts
};
