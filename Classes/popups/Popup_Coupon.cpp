/*
 * Hands a typed or pasted code to the host and pays out when the host accepts it. The exchange
 * runs through globals: Callback_OK takes g_Coupon_Result from -10 (idle) to -1 (waiting) and
 * raises s_Request_Out, then Process treats any other value as the answer and sets it back to -10.
 * Clipboard text arrives the same way, through g_CHK_Coupon and g_Text_Coupon. As this state lies
 * outside the object, another instance of the popup can take up an answer.
 */
#include "Popup_Coupon.h"

#include <cstring>

#include "Host_Call.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Popup_Host.h"
#include "Popup_Option.h"
#include "Popup_Util.h"
#include "Status_Flags.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace {
using namespace Popup_Util;

// The host answers through a bare flag; only an answer to a code this game sent counts, so a
// repeated or unasked "accepted" gives nothing.
bool s_Request_Out = false;
}  // namespace

bool Popup_Coupon::Is_Request_Out() { return s_Request_Out; }

// Clears the flag but not g_Coupon_Result, so an answer that still comes in is logged and dropped
// by Process.
void Popup_Coupon::Forget_Request() { s_Request_Out = false; }

Popup_Coupon::Popup_Coupon() = default;

Popup_Coupon::~Popup_Coupon() = default;

void Popup_Coupon::Init_Popup_Coupon(Main_Popup_Host* host, Popup_Option* owner) {
    m_pHost = host;
    m_pOwner = owner;
    m_pFrame_Cache = &eng::rt().frames();
    std::memset(m_Keypad_Code, 0, sizeof m_Keypad_Code);
}

void Popup_Coupon::Build() {
    m_pPanel = Make_Panel(m_pHost ? m_pHost->Get_Popup_Layer() : nullptr, 101, 420, 510, kSlide_Rest, 1);
    m_pNotice = Make_Label(m_pPanel, "", 24, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 590));
    m_pNotice->setAlignment(eng::HAlign::Center);
    // Tag 1000 is how Set_Visible finds this label, and the one on the OK button, to renew their
    // texts at each opening.
    Make_Label(m_pPanel, Text(40), 20, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 515), 0, 1000);
    m_pCode_Box = Make_Sprite(m_pPanel, "board_text.png", eng::Vec2(210, 420));
    m_pCode_Box->setScale(0.75f);
    m_pText_Field = eng::TextField::make(Text(162), "Arial", 26);
    m_pText_Field->setPlaceholderColor(eng::Color4(kText_Brown, 255));
    m_pText_Field->setTextColor(eng::Color4(kText_Brown, 255));
    m_pText_Field->setMaxLength(CODE_MAX);
    m_pText_Field->setPosition(210, 420);
    m_pPanel->addChild(m_pText_Field);

    Popup_Coupon* self = this;
    m_pOK = Make_Item("btn_long_green.png", [self](eng::Node* sender) { self->Callback_OK(sender); });
    m_pOK->setPosition(210, 330);
    Make_Label(m_pOK, Text(41), 24, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(130, 35), 0, 1000);
    eng::MenuItem* close = Make_Item("btn_x.png", [self](eng::Node* sender) { self->Callback_Close(sender); });
    close->setPosition(405, 520);
    m_pPaste = Make_Item("icon_playcenter.png", [self](eng::Node* sender) { self->Callback_Paste(sender); });
    m_pPaste->setPosition(380, 420);
    m_pMenu = Menu_Ex::create(m_pOK, close, m_pPaste, nullptr);
    m_pMenu->setAnchor(0, 0);
    m_pMenu->setPosition(0, 0);
    m_pPanel->addChild(m_pMenu, 1);
}

void Popup_Coupon::Set_Visible(bool show) {
    if (!show) {
        // Being visible also proves that Build has run, so the widgets below need no null checks.
        if (!Get_Visible()) return;
        m_pPanel->setVisible(false);
        m_pMenu->setVisible(false);
        m_pPaste->setVisible(false);
        m_pPaste->setEnabled(false);
        if (m_pOwner) m_pOwner->Set_Show();
        m_pText_Field->endInput();
        return;
    }
    if (!m_pPanel) Build();
    m_pPanel->setVisible(true);
    m_pMenu->setVisible(true);
    m_pPaste->setVisible(true);
    m_pPaste->setEnabled(true);
    m_pNotice->setText(Env_Get_Contry_KR() == 1 ? g_Info.Get_Coupon_Msg_kr() : g_Info.Get_Coupon_Msg_en());
    Set_Tag_Text(m_pPanel, 1000, 40);
    Set_Tag_Text(m_pOK, 1000, 41);
    // Each opening starts afresh: the field goes back to its prompt text and the keypad code is
    // emptied.
    m_pText_Field->setText(Text(162));
    if (m_pOwner) m_pOwner->Set_Hide();
    std::memset(m_Keypad_Code, 0, sizeof m_Keypad_Code);
    m_Keypad_Count = 0;
}

bool Popup_Coupon::Get_Visible() const { return m_pPanel && m_pPanel->visible(); }

void Popup_Coupon::Touch_Down(eng::Vec2 point) {
    // The field takes touches only while idle; once a code is out, it stays as sent until Process
    // has handled the answer.
    if (!m_pPanel || g_Coupon_Result != -10) return;
    // The box is a child of the panel, so the touch is converted to panel coordinates before it is
    // compared with the bounding box.
    if (!m_pCode_Box->boundingBox().contains(m_pPanel->toNodeSpace(point))) return;
    m_pText_Field->setText("");
    m_pText_Field->beginInput();
    g_CHK_Coupon = 1;
}

void Popup_Coupon::Callback_Paste(eng::Node*) { Get_ClipBoard(); }

void Popup_Coupon::Callback_OK(eng::Node*) {
    // Any value but -10 means a code is waiting or its answer has not been handled yet, so a
    // second tap sends nothing.
    if (!m_pPanel || g_Coupon_Result != -10) return;
    Play_Button();
    m_pText_Field->endInput();
    // Both are set before the call: an answer written during Send_EventID would otherwise be
    // overwritten by -1, or dropped as unasked.
    g_Coupon_Result = -1;
    s_Request_Out = true;
    Send_EventID(m_pText_Field->text().c_str());
}

void Popup_Coupon::Callback_Close(eng::Node*) {
    Play_Button();
    Set_Visible(false);
}

void Popup_Coupon::Process(float) {
    const int answer = g_Coupon_Result;
    // With a request out, 1 pays REWARD_JEWELS, 0 is a plain refusal, and a value such as 7 is
    // logged and refused too. This comes before the panel check because paying out needs no
    // widgets.
    if (answer != -10 && answer != -1) {
        if (!s_Request_Out) {
            eng::log("===>> Popup_Coupon : answer %d to no code, dropped", answer);
        } else if (answer == 1) {
            Toast(Text(41).c_str());
            g_Info.Set_Jewel(Jewels_Plus(REWARD_JEWELS));
            g_Info.Save();
            if (m_pHost) m_pHost->Set_Jewel(g_Info.Get_Jewel());
        } else {
            // Anything but "accepted" is a refusal; waiting on it would lock the popup for good.
            if (answer != 0) eng::log("===>> Popup_Coupon : answer %d taken as a refusal", answer);
            Toast(Text(150).c_str());
        }
        // Cleared together, so one answer pays at most once and the next OK gets past its -10
        // check.
        s_Request_Out = false;
        g_Coupon_Result = -10;
    }
    // A delivered clipboard text stays pending, with g_CHK_Coupon still 2, until there is a field
    // to put it in.
    if (!m_pPanel) return;
    if (g_CHK_Coupon == 2) {
        g_CHK_Coupon = 0;
        // strnlen keeps the read inside the buffer even without a closing zero. An empty text
        // leaves the field as it was.
        if (g_Text_Coupon[0]) m_pText_Field->setText(std::string(g_Text_Coupon, strnlen(g_Text_Coupon, sizeof g_Text_Coupon)));
    }
}

// Tags 1 to 8 append that digit, 100 empties the code and 200 removes the last digit: 3, 5, 200
// leaves "3". The buffer is one byte longer than KEYPAD_MAX, so the closing zero fits after the
// eighth digit.
void Popup_Coupon::Callback_Btn(eng::Node* sender) {
    Play_Button();
    const int tag = sender ? sender->tag() : -1;
    if (tag >= 1 && tag <= 8) {
        if (m_Keypad_Count < KEYPAD_MAX) {
            m_Keypad_Code[m_Keypad_Count++] = static_cast<char>('0' + tag);
            m_Keypad_Code[m_Keypad_Count] = 0;
        }
    } else if (tag == 100) {
        std::memset(m_Keypad_Code, 0, sizeof m_Keypad_Code);
        m_Keypad_Count = 0;
    } else if (tag == 200) {
        if (m_Keypad_Count > 0) m_Keypad_Code[--m_Keypad_Count] = 0;
    }
    if (m_pKeypad_Label) m_pKeypad_Label->setText(m_Keypad_Code);
}
