// The hearts popup: the heart count and the time to the next heart, a refill to 5 hearts for 9
// jewels when none is left, and a way to ask friends for hearts. Held by value by the world map,
// the event map and the stage play scene; it slides in from the left.
#pragma once

#include <cstdint>

#include "Popup_Host.h"
#include "Popup_Jewel_Quick.h"
#include "Popup_Panel.h"
#include "SPR_Number.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"

class Popup_Friend;
class Menu_Ex;

class Popup_Heart : public eng::Layer, public Popup_Holder {
public:
    static constexpr int32_t REFILL_PRICE = 9;

    // The type every opener passes: taken from the hearts at that moment.
    static constexpr int32_t TYPE_EMPTY = 0;  // no heart left: the refill is offered
    static constexpr int32_t TYPE_FULL = 1;
    static constexpr int32_t TYPE_SOME = 2;
    static int32_t Type_Of_Hearts(int32_t hearts) { return hearts >= 5 ? TYPE_FULL : hearts <= 0 ? TYPE_EMPTY : TYPE_SOME; }

    Popup_Heart();
    ~Popup_Heart() override;

    // One host in its own slot, null in the other two.
    void Init_Popup_Heart(Main_Popup_Host* map, Event_Popup_Host* event, Stage_Popup_Host* stage);
    void Set_Popup_Friend(Popup_Friend* friends);
    // Builds the popup and its quick offer ahead of the first opening, hidden.
    void Prepare();
    void Set_Visible(bool show, int32_t type);
    // True while the panel or the quick offer shows (also during the closing slide).
    bool Get_Visible() const;
    int32_t Get_Type() const { return m_Type; }
    void Process(float dt);
    void Set_Jewel(int32_t jewels);
    void Set_Hide();
    void Set_Show();
    void Set_Blank(bool show);
    void Set_Call_Friend(bool call);
    void Callback_Jewel(eng::Node* sender);
    void Callback_Friend(eng::Node* sender);
    void Callback_Close(eng::Node* sender);
    // The end of the closing slide; the login prompt on the world map also calls it to close the
    // popup at once.
    void Callback_Close_End(eng::Node* node);

    Popup_Jewel_Quick* Get_Popup_Jewel_Quick() { return &m_Popup_Jewel_Quick; }

    // ---- Popup_Holder, for the quick offer: it goes where this popup goes and hides it ----
    eng::Node* Get_Popup_Layer() override;
    Popup_Scene Get_Popup_Scene() const override;
    void Popup_Opened() override { Set_Hide(); }
    void Popup_Closed() override { Set_Show(); }
    void Jewels_Changed(int jewels) override;

    // Inspection (tests).
    eng::Sprite* Get_Panel() const { return m_Panel.Get_Panel(); }
    Menu_Ex* Get_Menu() const { return m_Panel.Get_Menu(); }
    eng::Label* Get_Countdown() const { return m_pTime; }
    eng::Label* Get_Message() const { return m_pMessage; }
    eng::MenuItem* Get_Refill() const { return m_pRefill; }
    eng::MenuItem* Get_Ask() const { return m_pAsk; }
    eng::MenuItem* Get_Close() const { return m_pClose; }
    eng::Sprite* Get_Jewel_Bar() const { return m_pJewel_Bar; }
    const SPR_Number& Get_Heart_Count() const { return m_Heart_Count; }
    const SPR_Number& Get_Jewel_Count() const { return m_Jewel_Count; }

    const char* typeName() const override { return "Popup_Heart"; }

private:
    void Build();

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Scene_Popup_Host* m_pHost = nullptr;  // the one scene that holds it
    Map_Popup_Host* m_pMap = nullptr;     // the world map or the event map, null over a stage
    Main_Popup_Host* m_pMain = nullptr;
    Stage_Popup_Host* m_pStage = nullptr;
    Popup_Friend* m_pPopup_Friend = nullptr;
    int32_t m_Type = 0;
    Popup_Panel m_Panel;
    SPR_Number m_Heart_Count;
    eng::Label* m_pTime = nullptr;
    eng::Label* m_pMessage = nullptr;
    eng::MenuItem* m_pRefill = nullptr;
    eng::MenuItem* m_pAsk = nullptr;
    Popup_Jewel_Quick m_Popup_Jewel_Quick;
    bool m_bOpen_Friend = false;
    eng::Sprite* m_pJewel_Bar = nullptr;
    SPR_Number m_Jewel_Count;
    bool m_bBar_Ahead = false;  // the jewel bar, made ahead, takes its draw place at the first opening

    eng::MenuItem* m_pClose = nullptr;
};
