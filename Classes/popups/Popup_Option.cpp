/*
 * Runs a settings panel whose buttons switch music and sound, open sub-popups, start a
 * game-service sign-in or sign-out, and leave for the title. Set_Visible opens it after a short
 * delay that ends in Callback_Show. Callback_Btn acts on the pressed button's tag, and Process
 * collects the sign-in or sign-out answer from two global status values. Init_Popup_Option must
 * run before the first opening, because Build and the sub-popups use the host it stores. m_bOpen
 * stays true while the panel is hidden under the language chooser, so it, not the panel's
 * visibility, tells whether the screen is open.
 */
#include "Popup_Option.h"

#include <cstdio>

#include "Global_Func.h"
#include "Host_Call.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Option.h"
#include "Popup_Host.h"
#include "Popup_Util.h"
#include "Status_Flags.h"
#include "engine/actions.h"
#include "engine/runtime.h"

namespace {
using namespace Popup_Util;

const char kVersion[] = "ver.1.0.20";

struct Button_Art {
    const char* icon;  // null: the icon gets its frame at every opening
};
// Indexed by the button's tag, so the unused cell 3 needs an entry too; without it each later icon
// would move to the wrong button.
const Button_Art kButton_Art[Popup_Option::BUTTON_COUNT] = {
    {nullptr},
    {nullptr},
    {"icon_language.png"},
    {nullptr},
    {nullptr},
    {"icon_quorvan_door.png"},
    {"icon_fansite.png"},
    {"icon_coupon.png"},
    {"icon_exit.png"},
};

eng::Vec2 Cell(int i) {
    return eng::Vec2(120.0f + 120.0f * static_cast<float>(i % 3), 530.0f - 120.0f * static_cast<float>(i / 3));
}
}  // namespace

Popup_Option::Popup_Option() = default;

Popup_Option::~Popup_Option() = default;

void Popup_Option::Init_Popup_Option(Main_Popup_Host* host) {
    m_pHost = host;
    m_pFrame_Cache = &eng::rt().frames();
    // The chooser receives this popup as its owner and calls Set_Hide and Set_Show on it as it
    // opens and closes.
    m_Popup_Language.Init_Popup_Language(host, this);
    m_Popup_Coupon.Init_Popup_Coupon(host, this);
    m_Popup_CS.Init_Popup_CS(host, this);
}

void Popup_Option::Build() {
    m_pPanel = Make_Panel(m_pHost ? m_pHost->Get_Popup_Layer() : nullptr, 100, 480, 800, eng::Vec2(240, 400), -1);
    m_pPanel->setOpacity(0);

    Make_Label(m_pPanel, kVersion, 14, eng::Color3::white(), eng::Vec2(0, 1), eng::Vec2(10, 790));
    m_pTitle = Make_Label(m_pPanel, Text(20), 48, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(240, 650));
    char id[64];
    // snprintf cuts an overlong id instead of overrunning the buffer: 64 bytes less the
    // 10-character prefix and the final zero leave 53 characters.
    std::snprintf(id, sizeof id, "User ID : %s", g_Info.Get_UUID());
    m_pUser_Id = Make_Label(m_pPanel, id, 20, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(240, 605));
    // A plain sprite without a callback; closing by touch goes through Touch_Up.
    Make_Sprite(m_pPanel, "icon_close.png", eng::Vec2(445, 765))->setAnchor(0.5f, 0.5f);

    Popup_Option* self = this;
    std::vector<eng::MenuItem*> items;
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        // Cell 3 gets no button, so m_pButton[3] stays null and code that walks the array must
        // allow for that.
        if (i == 3) continue;
        eng::SpriteItem* button = Make_Item("btn_circle_yellow.png", "btn_circle_yellow.png",
                                            i == BTN_FAN_PAGE ? "btn_circle_yelloww.png" : "btn_circle_yellow.png",
                                            [self](eng::Node* sender) { self->Callback_Btn(sender); });
        // Callback_Btn tells the buttons apart by this tag alone.
        button->setTag(i);
        button->setPosition(Cell(i));
        eng::Sprite* icon = kButton_Art[i].icon ? eng::Sprite::withFrame(kButton_Art[i].icon) : eng::Sprite::make();
        icon->setAnchor(0.5f, 0.5f);
        icon->setPosition(44.5f, 46);
        button->addChild(icon);
        if (i == BTN_MUSIC) m_pMusic_Icon = icon;
        if (i == BTN_SOUND) m_pSound_Icon = icon;
        if (i == BTN_GOOGLE) m_pGoogle_Icon = icon;
        if (i == BTN_COUPON) m_pCoupon_Item = button;
        m_pButton[i] = button;
        items.push_back(button);
    }
    Make_Sprite(m_pPanel, "text_company.png", eng::Vec2(240, 100))->setAnchor(0.5f, 0.5f);
    Make_Label(m_pPanel, g_Legal_Notice, 14, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(240, 40));

    m_pMenu = Menu_Ex::createWithArray(items);
    m_pMenu->setAnchor(0, 0);
    m_pMenu->setPosition(0, 0);
    m_pPanel->addChild(m_pMenu, 1);
}

// The coupon button shows only for language index 0. Both Set_Visible and Set_Show call this, so a
// language picked in the chooser takes effect on the way back.
void Popup_Option::Show_Coupon_Item() {
    if (m_pCoupon_Item) m_pCoupon_Item->setVisible(g_Info.Get_Option()->Get_Language() == 0);
}

void Popup_Option::Set_Visible(bool show) {
    if (!show) {
        // Tests m_bOpen rather than visibility, because during the opening delay the panel is
        // still invisible and a close has to work then too.
        if (!m_pPanel || !m_bOpen) return;
        m_bOpen = false;
        // A close during the opening delay: the delayed show must not follow.
        m_pPanel->stopAllActions();
        m_pPanel->setVisible(false);
        m_pMenu->setVisible(false);
        if (m_pHost) m_pHost->Set_Show(0);
        return;
    }
    if (!m_pPanel) Build();
    m_bOpen = true;
    Show_Coupon_Item();
    if (m_pHost) m_pHost->Set_Hide(0);
    Option* option = g_Info.Get_Option();
    m_pMusic_Icon->setFrame(option->Get_Volume_Music() ? "icon_music.png" : "icon_music_off.png");
    m_pSound_Icon->setFrame(option->Get_Volume_Sound() ? "icon_sound.png" : "icon_sound_off.png");
    m_pPanel->setVisible(false);
    // Opening again during the delay drops the earlier timer, so the 0.3 s start over and
    // Callback_Show runs once.
    m_pPanel->stopAllActions();
    Popup_Option* self = this;
    m_pPanel->runAction(eng::seq({eng::wait(0.3f), eng::call([self] { self->Callback_Show(self->m_pPanel); })}));

    // A request still out keeps its status: its answer is on the way.
    if (!m_bGoogle_Wait) {
        m_Google_Signed = 0;
        // In both status values -10 means idle, -1 means a request was sent, and 0 or more is an
        // answer. Callback_Btn starts a request only from -10, so each opening resets them unless
        // an answer is pending.
        g_GooglePlay_Connecting = -10;
        g_GooglePlay_DisConnecting = -10;
        m_Google_Signed = Google_Is_Signed() ? 1 : 0;
        m_pGoogle_Icon->setFrame(m_Google_Signed ? "icon_google.png" : "icon_google_off.png");
    }
}

void Popup_Option::Callback_Show(eng::Node*) {
    if (!m_bOpen) return;
    m_pMenu->setVisible(true);
    m_pPanel->setVisible(true);
}

// False during the 0.3 s opening delay, when neither the panel nor a sub-popup is visible yet.
bool Popup_Option::Get_Visible() const {
    if (!m_pPanel) return false;
    return m_pPanel->visible() || m_Popup_Language.Get_Visible() || m_Popup_Coupon.Get_Visible() || m_Popup_CS.Get_Visible();
}

// Hides the panel for a sub-popup but leaves m_bOpen set and the host untouched, so the screen
// still counts as open and can be closed from this state.
void Popup_Option::Set_Hide() {
    if (!m_pPanel) return;
    m_pPanel->setVisible(false);
    m_pMenu->setVisible(false);
}

void Popup_Option::Set_Show() {
    if (!m_pPanel) return;
    m_pPanel->setVisible(true);
    m_pMenu->setVisible(true);
    // The title is read again because the language may have changed while the panel was hidden.
    m_pTitle->setText(Text(20));
    Show_Coupon_Item();
}

void Popup_Option::Callback_Btn(eng::Node* sender) {
    Play_Button();
    // Once the exit button was pressed, further presses only play the click; nothing in this class
    // clears m_bLeaving.
    if (m_bLeaving) return;
    Option* option = g_Info.Get_Option();
    // A null sender becomes tag -1, which matches no button and falls to the default case.
    switch (sender ? sender->tag() : -1) {
        case BTN_MUSIC:
            if (option->Get_Volume_Music() == 1) {
                option->Set_Volume_Music(0);
                m_pMusic_Icon->setFrame("icon_music_off.png");
            } else {
                option->Set_Volume_Music(1);
                m_pMusic_Icon->setFrame("icon_music.png");
            }
            break;
        case BTN_SOUND:
            if (option->Get_Volume_Sound() == 1) {
                option->Set_Volume_Sound(0);
                m_pSound_Icon->setFrame("icon_sound_off.png");
            } else {
                option->Set_Volume_Sound(1);
                m_pSound_Icon->setFrame("icon_sound.png");
            }
            break;
        case BTN_LANGUAGE: m_Popup_Language.Set_Visible(true); break;
        case BTN_GOOGLE:
            // Signing in needs a signed-out state and an idle status. The menu stays disabled
            // until Process sees the answer, which prevents a second request.
            if (m_Google_Signed != 1 && g_GooglePlay_Connecting == -10) {
                m_pMenu->setEnabled(false);
                m_bGoogle_Wait = true;
                // The status is set to -1 before the call, so an answer written during
                // Google_LogIn itself is not overwritten. The sign-out below keeps the same order.
                g_GooglePlay_Connecting = -1;
                Google_LogIn();
            } else if (m_Google_Signed != 0 && g_GooglePlay_DisConnecting == -10) {
                m_pMenu->setEnabled(false);
                m_bGoogle_Wait = true;
                g_GooglePlay_DisConnecting = -1;
                Google_LogOut();
            }
            break;
        case BTN_REWARD: m_Popup_CS.Set_Visible(true); break;
        case BTN_FAN_PAGE: Fan_Page_View(); break;
        case BTN_COUPON: m_Popup_Coupon.Set_Visible(true); break;
        case BTN_EXIT:
            m_bLeaving = true;
            m_pMenu->setEnabled(false);
            Go_Title();
            break;
        default: break;
    }
    // Reached after every handled press, so a switched volume is saved at once.
    option->Save();
}

void Popup_Option::Process(float dt) {
    if (!m_pPanel) return;
    if (m_bGoogle_Wait) {
        if (g_GooglePlay_Connecting >= 0) {
            m_bGoogle_Wait = false;
            // An answer that arrives after the exit press must not bring the menu back to life.
            if (!m_bLeaving) m_pMenu->setEnabled(true);
            // Only 1 counts as signed in. Another answer, such as 0, leaves the icon and
            // m_Google_Signed as they were, and the player can try again.
            if (g_GooglePlay_Connecting == 1) {
                m_pGoogle_Icon->setFrame("icon_google.png");
                m_Google_Signed = 1;
                g_Info.Achievement();
            }
            // Back to idle, or the next press on the button could not start a sign-in.
            g_GooglePlay_Connecting = -10;
        } else if (g_GooglePlay_DisConnecting >= 0) {
            m_bGoogle_Wait = false;
            if (!m_bLeaving) m_pMenu->setEnabled(true);
            m_pGoogle_Icon->setFrame("icon_google_off.png");
            g_GooglePlay_DisConnecting = -10;
            m_Google_Signed = 0;
        }
    }
    m_Popup_Language.Process(dt);
    m_Popup_Coupon.Process(dt);
}

void Popup_Option::Touch_Down(eng::Vec2 point) {
    if (!m_pPanel) return;
    if (m_Popup_Language.Get_Visible()) {
        m_Popup_Language.Touch_Down(point);
    } else if (m_Popup_Coupon.Get_Visible()) {
        m_Popup_Coupon.Touch_Down(point);
    }
}

void Popup_Option::Touch_Move(eng::Vec2 point) {
    if (!m_pPanel) return;
    if (m_Popup_Language.Get_Visible()) m_Popup_Language.Touch_Move(point);
}

// A release goes to the language chooser if it shows and is ignored under the coupon popup.
// Otherwise it closes the topmost layer: Popup_CS if visible, else this screen.
void Popup_Option::Touch_Up(eng::Vec2 point) {
    if (!m_pPanel) return;
    if (m_Popup_Language.Get_Visible()) {
        m_Popup_Language.Touch_Up(point);
    } else if (!m_Popup_Coupon.Get_Visible()) {
        Callback_Close(nullptr);
    }
}

// At most one layer closes per call, so leaving from inside a sub-popup takes two calls.
void Popup_Option::Callback_Close(eng::Node*) {
    Play_Button();
    if (m_Popup_Language.Get_Visible()) {
        m_Popup_Language.Callback_Close(nullptr);
    } else if (m_Popup_Coupon.Get_Visible()) {
        m_Popup_Coupon.Callback_Close(nullptr);
    } else if (m_Popup_CS.Get_Visible()) {
        m_Popup_CS.Callback_Close(nullptr);
    } else {
        Set_Visible(false);
    }
}
