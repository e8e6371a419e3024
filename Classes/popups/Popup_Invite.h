// A list of friends to invite, built like the friends popup with two placeholder rows. The
// world map holds it and routes to it, but nothing opens it: it stays unbuilt, and every call
// returns at once.
#pragma once

#include <cstdint>

#include "Popup_Panel.h"
#include "SLOT_SLID.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"

class Main_Popup_Host;
class Menu_Ex;

struct Info_Invite_Slot {
    eng::Sprite* m_pRow = nullptr;
    eng::Sprite* m_pCheck = nullptr;
    eng::Label* m_pName = nullptr;
    bool m_bCheck = false;
};

class Popup_Invite : public eng::Layer {
public:
    static constexpr int ROW_COUNT = 2;

    Popup_Invite();
    ~Popup_Invite() override;

    void Init_Popup_Invite(Main_Popup_Host* host);
    void Set_Visible(bool show);
    bool Get_Visible() const;
    void Touch_Down(eng::Vec2 point);
    void Touch_Move(eng::Vec2 point);
    void Touch_Up(eng::Vec2 point);
    void Process(float dt);
    void Callback_Invite(eng::Node* sender);
    void Callback_Close(eng::Node* sender);
    void Callback_Open_End(eng::Node* node);
    void Callback_Close_End(eng::Node* node);

    // Inspection (tests).
    eng::Sprite* Get_Panel() const { return m_Panel.Get_Panel(); }
    eng::Sprite* Get_Select_All() const { return m_pAll_Check; }
    const Info_Invite_Slot& Get_Row(int i) const { return m_Slot[i ? 1 : 0]; }
    eng::MenuItem* Get_Invite() const { return m_pInvite; }

    const char* typeName() const override { return "Popup_Invite"; }

private:
    void Build();
    void Set_Check(Info_Invite_Slot& slot, bool on);

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Main_Popup_Host* m_pHost = nullptr;
    Popup_Panel m_Panel;
    int32_t m_Touch_Index = -1;
    SLOT_SLID m_Slid;
    eng::Node* m_pList_Layer = nullptr;
    eng::Sprite* m_pAll_Check = nullptr;
    bool m_bAll_Check = true;
    Info_Invite_Slot m_Slot[ROW_COUNT];
    int32_t m_Row_Count = 0;
    eng::MenuItem* m_pInvite = nullptr;
};
