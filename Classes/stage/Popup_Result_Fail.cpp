/*
 * Presents a lost or abandoned stage and lets the player leave it once. Everything is built hidden
 * at init; the first Set_Visible(true) fills the caption, the panel then pops in, and the end of
 * that action brings up the ranking strip. Booster toggles live as armed flags in g_Info, not
 * here, and they are cleared whenever the panel is shown again through Set_Show. The booster shop
 * reports back through Popup_Holder, which hides and restores the panel. m_Shown blocks work
 * before the first show, and m_Leaving, set by retry or close, makes the buttons dead afterwards.
 */
#include "Popup_Result_Fail.h"

#include <cstdio>

#include "CResource.h"
#include "GAME_TEXT.h"
#include "Global_Func.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Popup_Util.h"
#include "Scene_Restart.h"
#include "Stage_Scene_Host.h"
#include "Stage_UI.h"
#include "engine/actions.h"
#include "engine/runtime.h"

namespace {

// Member pointers into Info let the three boosters share one code path. A row's index is also its
// slot, its button's tag and, plus one, the number given to the shop, so the row order matters.
struct Booster {
    int32_t (Info::*count)() const;
    void (Info::*arm)(bool);
    bool (Info::*armed)() const;
    const char* icon;
    int32_t threshold;  // shown from this stage reached on, or when owned
};
// The special booster has no picture of its own and no stage that unlocks it: it shows only
// when owned.
const Booster kBooster[Popup_Result_Fail::BOOSTER_COUNT] = {
    {&Info::Get_Item_Color_Count, &Info::Set_Item_Color_CHK, &Info::Get_Item_Color_CHK, "block_jelly_special.png", 19},
    {&Info::Get_Item_Move_Count, &Info::Set_Item_Move_CHK, &Info::Get_Item_Move_CHK, "icon_moves5.png", 34},
    {&Info::Get_Item_Special_Count, &Info::Set_Item_Special_CHK, &Info::Get_Item_Special_CHK, "icon_moves5.png", 776},
};

eng::SpriteItem* Button(const char* frame, eng::MenuItem::Callback cb) {
    return eng::SpriteItem::make(eng::Sprite::withFrame(frame), eng::Sprite::withFrame(frame), eng::Sprite::withFrame(frame),
                                 std::move(cb));
}

// Clears the flags in g_Info only; a check mark already drawn stays until Redraw_Boosters runs.
void Disarm_All() {
    for (const Booster& b : kBooster) (g_Info.*b.arm)(false);
}

}  // namespace

Popup_Result_Fail::Popup_Result_Fail() = default;

Popup_Result_Fail::~Popup_Result_Fail() = default;

// The scene is stored before Build, which asks it for the layer that holds the panel.
void Popup_Result_Fail::Init_Popup_Result_Fail(Stage_Scene_Host* scene) {
    m_pFrame_Cache = &eng::rt().frames();
    m_pScene = scene;
    m_Popup_Item_Shop.Init_Popup_Item_Shop(this);
    m_Popup_Rank.Init_Popup_Rank(scene ? scene->Get_Popup_Layer() : nullptr, nullptr, scene);
    // Made while the stage loads, hidden: showing it makes nothing.
    Build();
    m_Popup_Rank.Prepare();
    m_Popup_Item_Shop.Prepare();
}

eng::Node* Popup_Result_Fail::Get_Popup_Layer() { return m_pScene ? m_pScene->Get_Popup_Layer() : nullptr; }

// Row 0 with none owned is hidden at stage 18 and shown at stage 19; with one owned it shows at
// any stage. An index outside the table is never shown.
bool Popup_Result_Fail::Booster_Shown(int index, int32_t count, int32_t stageReached) {
    if (index < 0 || index >= BOOSTER_COUNT) return false;
    return count >= 1 || stageReached >= kBooster[index].threshold;
}

void Popup_Result_Fail::Build() {
    eng::Node* host = m_pScene ? m_pScene->Get_Popup_Layer() : nullptr;
    m_pPanel = Stage_UI::Make_Result_Panel(host, &m_Level);
    m_pCharacter = Stage_UI::Make_Character(false, g_Info.Get_Stage_Select());
    m_pCharacter->setPosition(220, 350);
    m_pPanel->addChild(m_pCharacter);

    // Left empty because the result is not known while the stage loads; the first show sets the
    // text.
    m_pCaption = eng::Label::make("", "Arial", 20, eng::Size(), eng::HAlign::Center);
    m_pCaption->setColor(eng::Color3(68, 24, 0));
    m_pCaption->setAnchor(0.5f, 0.5f);
    m_pCaption->setPosition(210, 255);
    m_pPanel->addChild(m_pCaption);

    static const char* const kSlot[BOOSTER_COUNT] = {"board_item_left.png", "board_item_center.png", "board_item_right.png"};
    Popup_Result_Fail* self = this;
    std::vector<eng::MenuItem*> items;
    m_pRetry = Button("btn_long_green.png", [self](eng::Node* s) { self->Callback_Re(s); });
    m_pRetry->setPosition(210, 60);
    const char* retry = g_TEXT.Get_Text(30);
    eng::Label* retryText = eng::Label::make(retry ? retry : "", "Arial", 20);
    retryText->setColor(eng::Color3::white());
    retryText->setAnchor(0.5f, 0.5f);
    retryText->setPosition(130, 35);
    m_pRetry->addChild(retryText);
    items.push_back(m_pRetry);
    for (int i = 0; i < BOOSTER_COUNT; ++i) {
        eng::Sprite* slot = eng::Sprite::withFrame(kSlot[i]);
        slot->setPosition(115.0f + 95.0f * static_cast<float>(i), 160);
        m_pPanel->addChild(slot);

        eng::MenuItem* b = Button("btn_item.png", [self](eng::Node* s) { self->Callback_Item(s); });
        // The buttons stand at x 118, 210 and 302, the slot pictures behind them at 115, 210 and
        // 305: the pitch is 92 against 95, so the outer two sit slightly inwards.
        b->setPosition(118.0f + 92.0f * static_cast<float>(i), 158);
        // Callback_Item reads this tag to find the booster's row.
        b->setTag(i);
        eng::Sprite* icon = eng::Sprite::withFrame(kBooster[i].icon);
        icon->setPosition(44.5f, 48);
        b->addChild(icon);
        m_pIcon[i] = icon;
        m_pBadge[i] = eng::Sprite::withFrame("mark_plus.png");
        m_pBadge[i]->setPosition(75, 77);
        m_pBadge[i]->setVisible(false);
        b->addChild(m_pBadge[i]);
        m_Count[i].Init_SPR_Number(m_pBadge[i], 1);
        m_Count[i].Make_Digits(SPR_Number::kInt_Digits);
        m_Count[i].Set_Position(eng::Vec2(23, 23));
        m_Count[i].Set_Scale(0.7f);
        m_Count[i].Set_Visible(false);
        m_pBooster[i] = b;
        items.push_back(b);
    }
    m_pClose = Button("btn_x.png", [self](eng::Node* s) { self->Callback_Close(s); });
    m_pClose->setPosition(405, 520);
    items.push_back(m_pClose);
    m_pMenu = Menu_Ex::createWithArray(items);
    m_pMenu->setPosition(0, 0);
    // Order 1 puts the buttons above the panel's pictures, which are added at the default order.
    m_pPanel->addChild(m_pMenu, 1);
    m_pPanel->setVisible(false);
    m_pMenu->setVisible(false);
    m_pMenu->setEnabled(false);
}

// Draws a plus for none owned and the number otherwise. It never draws the check mark, so the
// flags have to be cleared first, as Set_Show does.
void Popup_Result_Fail::Redraw_Boosters() {
    const int32_t reached = g_Info.Get_Stage();
    for (int i = 0; i < BOOSTER_COUNT; ++i) {
        const int32_t count = (g_Info.*kBooster[i].count)();
        const bool shown = Booster_Shown(i, count, reached);
        m_pBooster[i]->setVisible(shown);
        m_pBadge[i]->setVisible(shown);
        if (!shown) {
            m_Count[i].Set_Visible(false);
        } else if (count < 1) {
            m_pBadge[i]->setFrame("mark_plus.png");
            m_Count[i].Set_Visible(false);
        } else {
            m_pBadge[i]->setFrame("mark_count.png");
            // The longest 32-bit value, -2147483648, takes 11 characters and the terminator, so 16
            // are enough.
            char text[16];
            std::snprintf(text, sizeof text, "%d", count);
            m_Count[i].Set_Num(text);
            m_Count[i].Set_Visible(true);
        }
    }
}

void Popup_Result_Fail::Set_Visible(bool show) {
    if (!show) {
        // A popup that was never shown must not change the scene when it is told to close.
        if (!m_Shown) return;
        m_pPanel->setVisible(false);
        m_pMenu->setVisible(false);
        m_pMenu->setEnabled(false);
        // A second close, or one after retry, still hides the panel but does not leave again.
        if (m_Leaving) return;
        m_Leaving = 1;
        if (g_Info.Get_Event_Play()) {
            Stage_UI::Leave_To_Event();
        } else {
            Stage_UI::Leave_To_Map();
        }
        m_Popup_Rank.Set_Visible(false);
        return;
    }
    if (!m_pPanel) Build();
    if (m_Leaving) return;
    if (!m_Shown) {
        // Why the stage ended is told as it stood at the first show.
        m_Shown = true;
        // Text 31 is for a failed stage; any other result, such as the exit set by the pause
        // screen, gets 32.
        const char* caption = g_TEXT.Get_Text(g_Info.Get_Result_Last() == GAME_RESULT_TYPE_FAIL ? 31 : 32);
        m_pCaption->setText(caption ? caption : "");
        Popup_Util::Place_Last(m_pPanel);
        // The icons bob from the first show on.
        for (eng::Sprite* icon : m_pIcon) {
            // Started in the first-show branch, so a later show does not stack a second endless
            // loop on the same icon. One cycle takes 1.4 s and moves between y 50 and 47, around
            // the built position of 48.
            icon->runAction(
                eng::forever(eng::seq({eng::moveTo(0.7f, eng::Vec2(44.5f, 50)), eng::moveTo(0.7f, eng::Vec2(44.5f, 47))})));
        }
    }
    Disarm_All();
    // Needs m_Shown set above, or it would return without showing anything.
    Set_Show();
    g_Resource.Play_Sound("SOUND_STAGE_LOSE.wav");
    // A repeated show would otherwise run two scalings at once and call Callback_Show_End twice.
    m_pPanel->stopAllActions();
    m_pPanel->setScale(0);
    Popup_Result_Fail* self = this;
    m_pPanel->runAction(eng::seq({
        eng::elasticOut(eng::scaleTo(0.5f, 1), 0.8f),
        eng::callN([self](eng::Node* n) { self->Callback_Show_End(n); }),
    }));
    m_pCharacter->setAnimation(0, "stagefail", true);
    if (m_pScene) m_pScene->Set_UI_Top(false, true);
}

// Set_Hide takes the panel away while the shop is open, so the panel alone would report this popup
// as closed. m_Shown comes first because the panel may not exist before a show.
bool Popup_Result_Fail::Get_Visible() const { return m_Shown && (m_pPanel->visible() || m_Popup_Item_Shop.Get_Visible()); }

// Also runs when the booster shop closes, where the owned counts may have changed, hence the
// redraw. Boosters armed before the shop opened are disarmed by this and have to be chosen again.
void Popup_Result_Fail::Set_Show() {
    if (!m_Shown) return;
    m_pPanel->setVisible(true);
    m_pMenu->setVisible(true);
    m_pMenu->setEnabled(!m_Leaving);
    Disarm_All();
    Redraw_Boosters();
    m_Popup_Rank.Set_Covered(false);
}

void Popup_Result_Fail::Set_Hide() {
    if (!m_Shown) return;
    m_pPanel->setVisible(false);
    m_pMenu->setVisible(false);
    // The strip goes with the panel while the booster shop covers it.
    m_Popup_Rank.Set_Covered(true);
}

// Unlike Set_Show, this leaves the armed flags and badges as they are. Once the popup is leaving,
// the menu stays disabled even for true.
void Popup_Result_Fail::Set_Blank(bool show) {
    if (!m_Shown) return;
    m_pPanel->setVisible(show);
    m_pMenu->setEnabled(show && !m_Leaving);
    m_Popup_Rank.Set_Visible(show);
}

// The strip waits for the 0.5 s pop-in, and it gets the stage just played before it is shown.
void Popup_Result_Fail::Callback_Show_End(eng::Node*) {
    m_Popup_Rank.Set_Stage(g_Info.Get_Stage_Select());
    m_Popup_Rank.Set_Visible(true);
}

// Hides without setting m_Leaving or changing the scene, which Set_Visible(false) would do.
void Popup_Result_Fail::Hide_All() {
    m_pPanel->setVisible(false);
    m_pMenu->setVisible(false);
    m_pMenu->setEnabled(false);
    m_Popup_Rank.Set_Visible(false);
}

void Popup_Result_Fail::Callback_Re(eng::Node*) {
    if (m_Leaving || !m_Shown) return;
    g_Resource.Play_Sound("SOUND_BUTTON.wav");
    // Unlimited hearts play without spending one, so they retry too.
    if (g_Info.Get_Heart() > 0 || g_Info.Is_HI()) {
        // Set before the scene is replaced, so another press in the meantime cannot start a second
        // retry or a close.
        m_Leaving = 1;
        Hide_All();
        g_Info.Set_Result_Last(GAME_RESULT_TYPE_NONE);
        if (Scene_Restart* restart = Scene_Restart::create()) {
            eng::Scene* scene = eng::create<eng::Scene>();
            scene->addChild(restart);
            eng::rt().replaceScene(scene);
        }
        return;
    }
    // No heart: m_Leaving stays 0, so the popup can still be shown again after the heart shop.
    Hide_All();
    if (m_pScene) m_pScene->Callback_Shop_Heart(nullptr);
}

void Popup_Result_Fail::Callback_Item(eng::Node* sender) {
    if (m_Leaving || !sender) return;
    const int i = sender->tag();
    if (i < 0 || i >= BOOSTER_COUNT) return;
    g_Resource.Play_Sound("SOUND_BUTTON.wav");
    const Booster& b = kBooster[i];
    const int32_t count = (g_Info.*b.count)();
    if (count < 1) {
        // The shop counts boosters from 1, so the left slot, tag 0, opens it with 1.
        m_Popup_Item_Shop.Set_Visible(true, i + 1);
        return;
    }
    // A press flips the flag and swaps the number for a check mark or back. The owned count is not
    // reduced here.
    if (!(g_Info.*b.armed)()) {
        m_pBadge[i]->setFrame("mark_check.png");
        m_Count[i].Set_Visible(false);
        (g_Info.*b.arm)(true);
    } else {
        m_pBadge[i]->setFrame("mark_count.png");
        m_Count[i].Set_Visible(true);
        (g_Info.*b.arm)(false);
    }
}

void Popup_Result_Fail::Callback_Close(eng::Node*) {
    if (m_Leaving || !m_Shown) return;
    g_Resource.Play_Sound("SOUND_BUTTON.wav");
    // The back key arrives here even with the shop open: the first press closes the shop alone,
    // the next one leaves the stage.
    if (m_Popup_Item_Shop.Get_Visible()) {
        m_Popup_Item_Shop.Callback_Close(nullptr);
        return;
    }
    Set_Visible(false);
}

// The ranking strip is not part of the menu, so touches are passed on to it.
void Popup_Result_Fail::Touch_Down(eng::Vec2 point) { m_Popup_Rank.Touch_Down(point); }
void Popup_Result_Fail::Touch_Move(eng::Vec2 point) { m_Popup_Rank.Touch_Move(point); }
void Popup_Result_Fail::Touch_Up(eng::Vec2 point) { m_Popup_Rank.Touch_Up(point); }

void Popup_Result_Fail::Process(float dt) {
    if (!m_Shown) return;
    m_Popup_Item_Shop.Process(dt);
    m_Popup_Rank.Process(dt);
}
