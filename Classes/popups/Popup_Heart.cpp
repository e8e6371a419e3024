/*
 * Runs one scene's hearts panel, which slides in and out through m_Panel. The panel is built once,
 * by Prepare or by the first opening, and Init_Popup_Heart must come first because Build asks the
 * host for its layer. The buttons only start the closing slide; Callback_Close_End then picks what
 * follows: the friends list, the map, or the failed result of a stage. m_Type decides whether the
 * refill is offered and which mode hides and shows the map, so a close passes on the type of the
 * opening.
 */
#include "Popup_Heart.h"

#include <cstdio>

#include "Host_Call.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Popup_Facebook.h"
#include "Popup_Friend.h"
#include "Popup_Host.h"
#include "Popup_Util.h"
#include "engine/runtime.h"
#include "engine/skeleton.h"

namespace {
using namespace Popup_Util;

// The countdown never shows more than this (the refill period is 1,800 s).
constexpr float kCountdown_Max = 99 * 60 + 59;

// The caption starts empty and carries tag 1000, under which Set_Visible later finds it on its
// button and fills in the text.
eng::Label* Make_Caption(eng::Node* item) {
    eng::Label* caption = Make_Label(item, "", 24, kText_Brown, eng::Vec2(1, 0.5f), eng::Vec2(230, 35), 0, 1000);
    caption->setOutline(eng::Color4(kText_Brown, 0), 2);
    return caption;
}
}  // namespace

Popup_Heart::Popup_Heart() = default;

Popup_Heart::~Popup_Heart() = default;

void Popup_Heart::Init_Popup_Heart(Main_Popup_Host* map, Event_Popup_Host* event, Stage_Popup_Host* stage) {
    m_pMain = map;
    m_pStage = stage;
    // The two maps are sibling classes, so one side is cast to their shared base to give the
    // conditional a common type. Over a stage both are null and m_pMap stays null, which the later
    // code uses to tell a map from a stage.
    m_pMap = map ? static_cast<Map_Popup_Host*>(map) : event;
    m_pHost = m_pMap ? static_cast<Scene_Popup_Host*>(m_pMap) : stage;
    m_pFrame_Cache = &eng::rt().frames();
    m_Popup_Jewel_Quick.Init_Popup_Jewel_Quick(this);
}

void Popup_Heart::Set_Popup_Friend(Popup_Friend* friends) { m_pPopup_Friend = friends; }

// Harmless to repeat: once the panel exists, by this call or by an opening, the rest is skipped.
// The quick offer is prepared before that test, so it gets its call either way.
void Popup_Heart::Prepare() {
    m_Popup_Jewel_Quick.Prepare();
    if (m_Panel.Is_Built()) return;
    Build();
    m_Panel.Made_Ahead();
    // A count never grows a digit in play.
    m_Heart_Count.Make_Digits(SPR_Number::kInt_Digits);
    // The bar exists only away from the world map. The flag defers its draw place to the first
    // opening, since other nodes may join the layer in between.
    if (m_pJewel_Bar) {
        m_Jewel_Count.Make_Digits(SPR_Number::kInt_Digits);
        m_bBar_Ahead = true;
    }
}

eng::Node* Popup_Heart::Get_Popup_Layer() { return m_pHost ? m_pHost->Get_Popup_Layer() : nullptr; }

Popup_Scene Popup_Heart::Get_Popup_Scene() const { return m_pHost ? m_pHost->Get_Popup_Scene() : Popup_Scene::World_Map; }

// The map's own count comes first, then the popup's bar; over the world map there is no such bar
// and the second call does nothing.
void Popup_Heart::Jewels_Changed(int jewels) {
    if (m_pMain) m_pMain->Set_Jewel(jewels);
    Set_Jewel(jewels);
}

// Captions and message are left empty here. Set_Visible writes them at each opening, so a changed
// language shows without a rebuild.
void Popup_Heart::Build() {
    eng::Sprite* panel = Make_Panel(Get_Popup_Layer(), 100, 420, 510, kSlide_Rest, 1);

    eng::Skeleton* heart = eng::Skeleton::make("common_ui.json", "common_ui.atlas", 1.0f);
    heart->setAnchor(0.5f, 0.5f);
    heart->setPosition(210, 365);
    heart->setAnimation(0, "heartadd", true);
    panel->addChild(heart);
    m_Heart_Count.Init_SPR_Number(panel, 1);
    m_Heart_Count.Set_Position(eng::Vec2(210, 365));
    m_Heart_Count.Set_Scale(1.3f);
    m_Heart_Count.Set_Num("0");

    m_pTime = Make_Label(panel, "00:00", 18, eng::Color3::black(), eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 311));
    Make_Label(panel, "", 20, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 515), 0, 1000);
    m_pMessage = Make_Label(panel, "", 20, kText_Brown, eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 245));

    Popup_Heart* self = this;
    m_pRefill = Make_Item("btn_long_yellow.png", [self](eng::Node* sender) { self->Callback_Jewel(sender); });
    m_pRefill->setPosition(210, 150);
    Make_Caption(m_pRefill);
    Make_Sprite(m_pRefill, "mark_jewel_none.png", eng::Vec2(0, 35))->setAnchor(0, 0.5f);
    Make_Label(m_pRefill, Number(REFILL_PRICE), 20, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(71, 38));

    m_pAsk = Make_Item("btn_long_yellow.png", [self](eng::Node* sender) { self->Callback_Friend(sender); });
    m_pAsk->setPosition(210, 70);
    Make_Caption(m_pAsk);
    Make_Sprite(m_pAsk, "icon_heart_message.png", eng::Vec2(48, 35))->setScale(0.8f);

    m_pClose = Make_Item("btn_x.png", [self](eng::Node* sender) { self->Callback_Close(sender); });
    m_pClose->setPosition(405, 520);
    Menu_Ex* menu = Menu_Ex::create(m_pRefill, m_pAsk, m_pClose, nullptr);
    menu->setAnchor(0, 0);
    menu->setPosition(0, 0);
    panel->addChild(menu, 1);
    m_Panel.Init(panel, menu, [self] { self->Callback_Close_End(self->m_Panel.Get_Panel()); });

    // The world map shows the jewels in its own bar; elsewhere the popup brings one.
    if (m_pHost && Get_Popup_Scene() != Popup_Scene::World_Map) {
        // The bar is added to the popup layer, not to the panel, so it neither slides with the
        // panel nor vanishes in Set_Hide. Set_Visible has to animate it separately.
        eng::Node* host = Get_Popup_Layer();
        m_pJewel_Bar = eng::Sprite::withFrame("btn_bar.png");
        m_pJewel_Bar->setPosition(100, 740);
        m_pJewel_Bar->setVisible(false);
        if (host) host->addChild(m_pJewel_Bar, 102);
        Make_Sprite(m_pJewel_Bar, "icon_jewel.png", eng::Vec2(15, 35))->setAnchor(0.5f, 0.5f);
        m_Jewel_Count.Init_SPR_Number(m_pJewel_Bar, 1);
        m_Jewel_Count.Set_Position(eng::Vec2(80, 27));
        m_Jewel_Count.Set_Num(Number(g_Info.Get_Jewel()).c_str());
    }
}

void Popup_Heart::Set_Visible(bool show, int32_t type) {
    // Stored on closing too, because Callback_Close_End reads it after the slide to show the map
    // in the mode it was hidden with.
    m_Type = type;
    if (!show) {
        // The back key during the slide, or a refill pressed twice, closes once.
        if (m_Panel.Slide_Out(kSlide_Out) && m_pJewel_Bar) Bar_Shrink(m_pJewel_Bar);
        return;
    }
    if (!m_Panel.Is_Built()) Build();
    if (m_bBar_Ahead) {
        m_bBar_Ahead = false;
        Place_Last(m_pJewel_Bar);
    }
    if (m_pJewel_Bar) {
        Bar_Pop_In(m_pJewel_Bar);
        m_Jewel_Count.Set_Num(Number(g_Info.Get_Jewel()).c_str());
    }
    m_Panel.Slide_In(kSlide_Out, kSlide_Rest);
    Set_Tag_Text(m_Panel.Get_Panel(), 1000, 13);
    Set_Tag_Text(m_pRefill, 1000, 16);
    Set_Tag_Text(m_pAsk, 1000, 17);
    // The one place that makes the countdown visible; Process only hides it, once the hearts reach
    // 5.
    m_pTime->setVisible(g_Info.Get_Heart() <= 4);
    const bool empty = m_Type == TYPE_EMPTY;
    m_pMessage->setText(Text(empty ? 15 : 14));
    m_pRefill->setVisible(empty);
    m_pRefill->setEnabled(empty);
    if (m_pMap) m_pMap->Set_Hide(empty ? 2 : 0);
}

// While the quick offer covers the popup, Set_Hide has made the panel invisible, so the offer is
// asked as well.
bool Popup_Heart::Get_Visible() const { return m_Panel.Is_Built() && (m_Panel.Is_Shown() || m_Popup_Jewel_Quick.Get_Visible()); }

void Popup_Heart::Callback_Close_End(eng::Node*) {
    if (!m_Panel.Is_Open()) return;
    // Called directly by the login prompt while the slide may still run.
    m_Panel.Get_Panel()->stopAllActions();
    m_Panel.Close_Now();
    // The flag is cleared before the list opens, so the next close doesn't open it again. The list
    // gets this popup first, which puts it in request mode, and the early return leaves the map
    // hidden beneath it.
    if (m_bOpen_Friend && m_pPopup_Friend) {
        m_bOpen_Friend = false;
        m_pPopup_Friend->Set_Popup_Heart(this);
        m_pPopup_Friend->Set_Visible(true);
        return;
    }
    m_bOpen_Friend = false;
    if (m_pMap) {
        m_pMap->Set_Show(m_Type == TYPE_EMPTY ? 2 : 0);
    } else if (m_pStage) {
        if (Result_Fail_Popup_Host* fail = m_pStage->Get_Popup_Result_Fail()) fail->Set_Visible(true);
    }
}

void Popup_Heart::Callback_Jewel(eng::Node*) {
    Play_Button();
    // One refill per opening, and only when the popup offered it.
    if (!m_Panel.Is_Open() || m_Panel.Is_Closing() || m_Type != TYPE_EMPTY) return;
    const int32_t jewels = g_Info.Get_Jewel();
    // With 8 jewels the quick offer opens for the price of 9 and nothing is spent; with exactly 9
    // the refill goes through and leaves 0.
    if (jewels < REFILL_PRICE) {
        m_Popup_Jewel_Quick.Set_Visible(true, REFILL_PRICE);
        return;
    }
    g_Info.Set_Jewel(jewels - REFILL_PRICE);
    // The world map's Set_Heart also restarts the refill period, saves and redraws the heart bar.
    // Elsewhere no host does this, so the values are written to g_Info directly.
    if (m_pMain) {
        m_pMain->Set_Jewel(g_Info.Get_Jewel());
        m_pMain->Set_Heart(5, true);
    } else {
        g_Info.Set_Heart(5);
        g_Info.Save_Heart(0);
    }
    g_Info.Save();
    Set_Visible(false, m_Type);
}

void Popup_Heart::Callback_Friend(eng::Node*) {
    Play_Button();
    if (!m_Panel.Is_Open() || m_Panel.Is_Closing()) return;
    const bool signedIn = IsFaceBook();
    if (signedIn) {
        if (!m_pPopup_Friend) return;
        // This only starts the slide. The list opens from Callback_Close_End, which finds the flag
        // set on the next line.
        Set_Visible(false, m_Type);
        m_bOpen_Friend = true;
        return;
    }
    // The event map has no login prompt.
    if (m_pStage) Set_Call_Friend(true);
    if (Popup_Facebook* login = m_pHost ? m_pHost->Get_Popup_Facebook() : nullptr) login->Set_Visible(true);
}

// Closes the topmost layer first: with the quick offer up, only the offer is closed and the hearts
// panel stays open beneath it.
void Popup_Heart::Callback_Close(eng::Node*) {
    Play_Button();
    if (m_Popup_Jewel_Quick.Get_Visible()) {
        m_Popup_Jewel_Quick.Callback_Close(nullptr);
    } else {
        Set_Visible(false, m_Type);
    }
}

void Popup_Heart::Process(float dt) {
    if (!m_Panel.Is_Built()) return;
    m_Popup_Jewel_Quick.Process(dt);
    if (!Get_Visible()) return;
    const int32_t hearts = g_Info.Get_Heart();
    if (hearts >= 5) {
        m_pTime->setVisible(false);
    } else {
        float left = m_pHost ? m_pHost->Get_Heart_Time() : 0;
        // At 0 the label keeps its last text. Otherwise the fraction is dropped: 1799.6 seconds
        // become 1799 and show as 29:59, and the cap of 5999 shows as 99:59.
        if (left > 0) {
            if (left > kCountdown_Max) left = kCountdown_Max;
            const int t = static_cast<int>(left);
            char text[16];
            std::snprintf(text, sizeof text, "%02d:%02d", t / 60, t % 60);
            m_pTime->setText(text);
        }
    }
    m_Heart_Count.Set_Num(Number(hearts < 0 ? 0 : hearts).c_str());
}

void Popup_Heart::Set_Jewel(int32_t jewels) {
    if (m_pJewel_Bar) m_Jewel_Count.Set_Num(Number(jewels).c_str());
}

void Popup_Heart::Set_Hide() {
    if (!m_Panel.Is_Built()) return;
    m_Panel.Get_Panel()->setVisible(false);
    m_Panel.Get_Menu()->setVisible(false);
}

void Popup_Heart::Set_Show() {
    if (!m_Panel.Is_Built()) return;
    m_Panel.Get_Panel()->setVisible(true);
    m_Panel.Get_Menu()->setVisible(true);
}

// Unlike Set_Hide, this disables the menu instead of hiding it, so a blanked popup's buttons take
// no presses.
void Popup_Heart::Set_Blank(bool show) {
    if (!m_Panel.Is_Built()) return;
    m_Panel.Get_Panel()->setVisible(show);
    m_Panel.Get_Menu()->setEnabled(show);
}

void Popup_Heart::Set_Call_Friend(bool) {}
