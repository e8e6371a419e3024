// Coupon codes: typed on the system keyboard or pasted from the clipboard, checked by the host
// with the game backend; an accepted code gives 100 jewels. A sub-popup of the options screen.
#pragma once

#include <cstdint>

#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine/textfield.h"

class Main_Popup_Host;
class Popup_Option;
class Menu_Ex;

class Popup_Coupon : public eng::Layer {
public:
    static constexpr int32_t REWARD_JEWELS = 100;
    static constexpr int KEYPAD_MAX = 8;
    static constexpr size_t CODE_MAX = 63;  // bytes a code may have

    Popup_Coupon();
    ~Popup_Coupon() override;

    void Init_Popup_Coupon(Main_Popup_Host* host, Popup_Option* owner);
    void Set_Visible(bool show);
    bool Get_Visible() const;
    void Touch_Down(eng::Vec2 point);
    // Takes up the host's answer (also before the popup was ever opened in this scene) and a
    // delivered clipboard text.
    void Process(float dt);
    void Callback_OK(eng::Node* sender);
    void Callback_Close(eng::Node* sender);
    void Callback_Paste(eng::Node* sender);
    // The digit keypad's handler; no button is bound to it.
    void Callback_Btn(eng::Node* sender);

    // Whether a code went to the host and its answer has not been taken up (program-wide: the
    // answer may come after the popup that asked has gone).
    static bool Is_Request_Out();
    static void Forget_Request();  // tests, a new run

    // Inspection (tests).
    eng::Sprite* Get_Panel() const { return m_pPanel; }
    eng::Label* Get_Notice() const { return m_pNotice; }
    eng::TextField* Get_Text_Field() const { return m_pText_Field; }
    eng::Sprite* Get_Code_Box() const { return m_pCode_Box; }
    eng::MenuItem* Get_OK() const { return m_pOK; }
    eng::MenuItem* Get_Paste() const { return m_pPaste; }
    const char* Get_Keypad_Code() const { return m_Keypad_Code; }

    const char* typeName() const override { return "Popup_Coupon"; }

private:
    void Build();

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Main_Popup_Host* m_pHost = nullptr;
    Popup_Option* m_pOwner = nullptr;
    eng::Sprite* m_pPanel = nullptr;
    eng::Label* m_pNotice = nullptr;
    eng::Label* m_pKeypad_Label = nullptr;  // never made: the keypad has no picture
    eng::MenuItem* m_pOK = nullptr;
    eng::MenuItem* m_pPaste = nullptr;
    Menu_Ex* m_pMenu = nullptr;
    char m_Keypad_Code[KEYPAD_MAX + 1] = {};
    int32_t m_Keypad_Count = 0;
    eng::Sprite* m_pCode_Box = nullptr;
    eng::TextField* m_pText_Field = nullptr;
};
