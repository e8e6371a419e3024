// The world map's settings screen: music and sound, the language chooser, the platform game
// service, the reward request, the fan page, coupon codes and the way back to the title.
// Held by value by the world map; it holds the three sub-popups its buttons open.
#pragma once

#include <cstdint>

#include "Popup_CS.h"
#include "Popup_Coupon.h"
#include "Popup_Language.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"

class Main_Popup_Host;
class Menu_Ex;

class Popup_Option : public eng::Layer {
public:
    static constexpr int BUTTON_COUNT = 9;  // grid cells; cell 3 stays empty
    enum Button {
        BTN_MUSIC = 0,
        BTN_SOUND = 1,
        BTN_LANGUAGE = 2,
        BTN_GOOGLE = 4,
        BTN_REWARD = 5,
        BTN_FAN_PAGE = 6,
        BTN_COUPON = 7,
        BTN_EXIT = 8,
    };

    Popup_Option();
    ~Popup_Option() override;

    void Init_Popup_Option(Main_Popup_Host* host);
    void Set_Visible(bool show);
    // True while the options screen or one of its sub-popups shows.
    bool Get_Visible() const;
    void Touch_Down(eng::Vec2 point);
    void Touch_Move(eng::Vec2 point);
    void Touch_Up(eng::Vec2 point);
    void Process(float dt);
    void Set_Hide();
    void Set_Show();
    void Callback_Btn(eng::Node* sender);
    // Closes the topmost layer: a sub-popup first, the options screen last.
    void Callback_Close(eng::Node* sender);
    void Callback_Show(eng::Node* node);

    Popup_Language* Get_Popup_Language() { return &m_Popup_Language; }
    Popup_Coupon* Get_Popup_Coupon() { return &m_Popup_Coupon; }
    Popup_CS* Get_Popup_CS() { return &m_Popup_CS; }
    uint8_t Get_Google_Signed() const { return m_Google_Signed; }

    // Inspection (tests).
    eng::Sprite* Get_Panel() const { return m_pPanel; }
    Menu_Ex* Get_Menu() const { return m_pMenu; }
    eng::Label* Get_Title() const { return m_pTitle; }
    eng::MenuItem* Get_Button(int tag) const { return tag >= 0 && tag < BUTTON_COUNT ? m_pButton[tag] : nullptr; }
    eng::Sprite* Get_Music_Icon() const { return m_pMusic_Icon; }
    eng::Sprite* Get_Sound_Icon() const { return m_pSound_Icon; }
    eng::Sprite* Get_Google_Icon() const { return m_pGoogle_Icon; }
    eng::MenuItem* Get_Coupon_Item() const { return m_pCoupon_Item; }
    eng::Label* Get_User_Id() const { return m_pUser_Id; }

    const char* typeName() const override { return "Popup_Option"; }

private:
    void Build();
    void Show_Coupon_Item();

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Main_Popup_Host* m_pHost = nullptr;
    eng::Sprite* m_pPanel = nullptr;
    eng::Label* m_pTitle = nullptr;
    Menu_Ex* m_pMenu = nullptr;
    eng::Sprite* m_pMusic_Icon = nullptr;
    eng::Sprite* m_pSound_Icon = nullptr;
    eng::Sprite* m_pGoogle_Icon = nullptr;
    eng::MenuItem* m_pCoupon_Item = nullptr;
    Popup_Language m_Popup_Language;
    Popup_Coupon m_Popup_Coupon;
    Popup_CS m_Popup_CS;
    uint8_t m_Google_Signed = 0;

    eng::MenuItem* m_pButton[BUTTON_COUNT] = {};
    eng::Label* m_pUser_Id = nullptr;
    bool m_bOpen = false;
    bool m_bGoogle_Wait = false;  // a sign-in or sign-out went to the host and has no answer yet
    bool m_bLeaving = false;
};
