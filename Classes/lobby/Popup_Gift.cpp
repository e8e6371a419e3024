/*
 * Runs a gift box from closed to opened to handed out. Set_Visible(true) waits 0.3 s, then
 * Callback_Show plays the closed box, whose complete listener shows the title; from then on
 * touches count. A touch on the box starts the second animation and lets icon, count and sparkle
 * fly up, and the end of the icon's flight calls Callback_Show_Reward, which credits the gift.
 * m_State, the title's visibility and m_bOpen together decide what a touch or a close may do. The
 * nodes are built on first use and reused, except the opening box, which a close removes.
 */
#include "Popup_Gift.h"

#include <cstdio>

#include "CResource.h"
#include "Global_Func.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Popup_Util.h"
#include "Scene_Main.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace {
using namespace Popup_Util;
constexpr int kText_Title = 24;
constexpr int kText_Subtitle = 25;
const eng::Vec2 kBox_At(240, 350);
const eng::Vec2 kIcon_From(272, 330), kCount_From(256, 330), kSparkle_From(272, 330);
const eng::Vec2 kIcon_To(270, 470), kCount_To(257, 470), kSparkle_To(220, 470);

eng::Skeleton* Gift_Skeleton() { return eng::Skeleton::make("common_ui.json", "common_ui.atlas", 1.0f); }

// Waits, then fades in while moving to its place; `end` runs after.
eng::IntervalAction* Fly_In(eng::Vec2 to, std::function<void(eng::Node*)> end = nullptr) {
    // Fade and move share the same 0.3 s; with the 0.8 s wait a node arrives 1.1 s after the
    // start.
    eng::IntervalAction* fly = eng::par({eng::fadeTo(0.3f, 255), eng::moveTo(0.3f, to)});
    if (end) return eng::seq({eng::wait(0.8f), fly, eng::callN(std::move(end))});
    return eng::seq({eng::wait(0.8f), fly});
}
}  // namespace

const char* Popup_Gift::Reward_Icon(int32_t type) {
    // Indexed by type - 1, in the order of the switch in Give_Reward. Types 3 and 4 share a
    // picture but raise different counts.
    static const char* const kIcons[8] = {"icon_jewel.png",          "block_jelly_special.png", "icon_moves5.png",
                                          "icon_moves5.png",         "icon_hammer_normal.png",  "icon_hammer_cross.png",
                                          "icon_hammer_rainbow.png", "icon_pincers.png"};
    return type >= 1 && type <= 8 ? kIcons[type - 1] : nullptr;
}

Popup_Gift::Popup_Gift() = default;

Popup_Gift::~Popup_Gift() = default;

void Popup_Gift::Init_Popup_Gift(Scene_Main* host) {
    m_pHost = host;
    m_pFrame_Cache = &eng::rt().frames();
}

void Popup_Gift::Build() {
    m_pPanel = Make_Panel(m_pHost, 100, 480, 800, eng::Vec2(240, 400), -1);
    m_pPanel->setOpacity(0);
    Make_Label(m_pPanel, "", 48, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(240, 650), 0, TAG_TITLE)
        ->setVisible(false);
    Make_Label(m_pPanel, "", 20, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(240, 600), 0, TAG_SUBTITLE)
        ->setVisible(false);
    Make_Sprite(m_pPanel, "icon_close.png", eng::Vec2(445, 765))->setAnchor(0.5f, 0.5f);

    m_pBox = Gift_Skeleton();
    m_pBox->setPosition(kBox_At);
    m_pBox->setVisible(false);
    Popup_Gift* self = this;
    // Runs when giftbox1 has played through. Showing the title here is also what makes Touch_Up
    // accept touches.
    m_pBox->setCompleteListener([self](int, int) {
        if (eng::Node* t = self->m_pPanel->childByTag(TAG_TITLE)) t->setVisible(true);
        if (eng::Node* t = self->m_pPanel->childByTag(TAG_SUBTITLE)) t->setVisible(true);
    });
    m_pPanel->addChild(m_pBox);

    m_pOk = Make_Item("btn_yellow.png", [self](eng::Node* s) { self->Callback_OK(s); });
    m_pOk->setAnchor(0.5f, 0.5f);
    m_pOk->setPosition(240, 200);
    m_pOk->setTag(TAG_OK);
    m_pOk->setVisible(false);
    Make_Sprite(m_pOk, "icon_btn_check.png", eng::Vec2(90, 35))->setAnchor(0.5f, 0.5f);
    m_pMenu = Menu_Ex::create(m_pOk, nullptr);
    m_pMenu->setAnchor(0, 0);
    m_pMenu->setPosition(0, 0);
    m_pPanel->addChild(m_pMenu, 1);
}

// False during the 0.3 s wait as well, since the panel is still hidden then; m_bOpen covers that
// time.
bool Popup_Gift::Get_Visible() const { return m_pPanel && m_pPanel->visible(); }

void Popup_Gift::Set_Visible(bool show) {
    if (show) {
        if (!m_pPanel) Build();
        m_bOpen = true;
        m_pPanel->setVisible(true);
        m_pMenu->setVisible(true);
        Set_Tag_Text(m_pPanel, TAG_TITLE, kText_Title);
        Set_Tag_Text(m_pPanel, TAG_SUBTITLE, kText_Subtitle);
        m_State = STATE_CLOSED;
        m_pHost->Set_Hide(0);
        // The menu stays off until the box is touched, and the panel hidden until Callback_Show.
        m_pMenu->setVisible(false);
        m_pMenu->setEnabled(false);
        m_pPanel->setVisible(false);
        // Drops a wait still pending, so that Callback_Show runs once for this opening.
        m_pPanel->stopAllActions();
        Popup_Gift* self = this;
        m_pPanel->runAction(eng::seq({eng::wait(0.3f), eng::callN([self](eng::Node* n) { self->Callback_Show(n); })}));
        return;
    }
    // The back key during the opening wait, or twice, closes once.
    if (!m_pPanel || !m_bOpen) return;
    m_bOpen = false;
    // Cancels the opening wait; otherwise Callback_Show would bring the panel back after the
    // close.
    m_pPanel->stopAllActions();
    m_pPanel->setVisible(false);
    m_pMenu->setVisible(false);
    m_pHost->Set_Show(0);
    m_pMenu->setEnabled(false);
    m_pBox->setVisible(false);
    if (eng::Node* t = m_pPanel->childByTag(TAG_TITLE)) t->setVisible(false);
    if (eng::Node* t = m_pPanel->childByTag(TAG_SUBTITLE)) t->setVisible(false);
    m_pOk->setVisible(false);
    if (m_pSparkle) m_pSparkle->setVisible(false);
    // Removed instead of hidden: Touch_Up makes a new one when the pointer is null, and that one
    // plays giftbox2 from its beginning.
    if (m_pBox_Open) {
        m_pBox_Open->removeFromParent();
        m_pBox_Open = nullptr;
    }
    if (m_pIcon) m_pIcon->setVisible(false);
    if (m_pCount) m_pCount->setVisible(false);
}

void Popup_Gift::Callback_Show(eng::Node*) {
    m_pPanel->setVisible(true);
    m_pBox->setAnimation(0, "giftbox1", false);
    m_pBox->setVisible(true);
}

void Popup_Gift::Touch_Up(eng::Vec2 point) {
    if (!m_pPanel) return;
    eng::Node* title = m_pPanel->childByTag(TAG_TITLE);
    // A close hides the title again, so touches on a closed popup do nothing.
    const bool ready = title && title->visible();
    // The bounding box is in the space of the box's parent, so the touch is converted to the
    // panel's space first.
    const eng::Vec2 q = m_pPanel->toNodeSpace(point);
    if (m_State == STATE_CLOSED && ready && m_pBox->boundingBox().contains(q)) {
        m_pMenu->setVisible(true);
        m_pMenu->setEnabled(true);
        m_State = STATE_OPENING;
        m_pBox->setVisible(false);
        if (!m_pBox_Open) {
            m_pBox_Open = Gift_Skeleton();
            m_pBox_Open->setPosition(kBox_At);
            m_pBox_Open->setAnimation(0, "giftbox2", false);
            m_pPanel->addChild(m_pBox_Open);
        }
        Play_Button();
        if (!m_pIcon) {
            m_pIcon = eng::Sprite::withFrame("icon_jewel.png");
            // The icon is anchored at its right edge and the count at its left, so they grow away
            // from each other whatever their width.
            m_pIcon->setAnchor(1, 0.5f);
            m_pPanel->addChild(m_pIcon, 1);
            m_pCount = Make_Label(m_pPanel, "", 28, eng::Color3::white(), eng::Vec2(0, 0.5f), kCount_From, 1);
            m_pSparkle = Gift_Skeleton();
            m_pSparkle->setAnimation(0, "jewbl", true);
            m_pPanel->addChild(m_pSparkle, 1);
        }
        // An unknown type gives null and leaves the frame the icon already has.
        if (const char* icon = Reward_Icon(g_Info.Get_Gift())) m_pIcon->setFrame(icon);
        std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "%d", g_Info.Get_Gift_Count());
        m_pCount->setText(g_STR_TEMP);

        eng::Node* flying[3] = {m_pIcon, m_pCount, m_pSparkle};
        const eng::Vec2 from[3] = {kIcon_From, kCount_From, kSparkle_From};
        for (int i = 0; i < 3; ++i) {
            flying[i]->stopAllActions();
            flying[i]->setPosition(from[i]);
            flying[i]->setVisible(true);
            flying[i]->setOpacity(0);
        }
        Popup_Gift* self = this;
        // Only the icon carries the callback, so one flight of the three nodes asks for the reward
        // once.
        m_pIcon->runAction(Fly_In(kIcon_To, [self](eng::Node* n) { self->Callback_Show_Reward(n); }));
        m_pCount->runAction(Fly_In(kCount_To));
        m_pSparkle->runAction(Fly_In(kSparkle_To));
        return;
    }
    // Before the box is opened, a touch beside it closes the popup with nothing given; after the
    // reward, a touch anywhere closes it. While the reward flies, touches are ignored.
    if (ready && m_State != STATE_OPENING) Callback_OK(nullptr);
}

void Popup_Gift::Callback_Show_Reward(eng::Node*) {
    m_State = STATE_GIVEN;
    g_Resource.Play_Sound("SOUND_GIFTBOX_OPEN.wav");
    m_pOk->setVisible(true);
    Give_Reward();
    // Comes after Give_Reward, so that the host checks once the code has been taken.
    m_pHost->CHK_Gift_Btn();
}

void Popup_Gift::Give_Reward() {
    // One gift per code: a reopened box, or a close during the flight and a new opening, give nothing more.
    if (g_Info.CHK_Gift()) {
        eng::log("===>> Popup_Gift : gift code already taken, nothing given");
        return;
    }
    const int32_t type = g_Info.Get_Gift();
    const int32_t count = g_Info.Get_Gift_Count();
    // The code is taken before the items are saved: a kill in between loses the gift, never doubles it.
    g_Info.Save_Gift();
    switch (type) {
        case 1: g_Info.Set_Jewel(Jewels_Plus(count)); break;
        case 2: g_Info.Set_Item_Color_Count(Count_Plus(g_Info.Get_Item_Color_Count(), count)); break;
        case 3: g_Info.Set_Item_Move_Count(Count_Plus(g_Info.Get_Item_Move_Count(), count)); break;
        case 4: g_Info.Set_Item_Special_Count(Count_Plus(g_Info.Get_Item_Special_Count(), count)); break;
        case 5: g_Info.Set_Item_Hammer_Count(Count_Plus(g_Info.Get_Item_Hammer_Count(), count)); break;
        case 6: g_Info.Set_Item_Hammer_Cross_Count(Count_Plus(g_Info.Get_Item_Hammer_Cross_Count(), count)); break;
        case 7: g_Info.Set_Item_Hammer_Color_Count(Count_Plus(g_Info.Get_Item_Hammer_Color_Count(), count)); break;
        case 8: g_Info.Set_Item_Tong_Count(Count_Plus(g_Info.Get_Item_Tong_Count(), count)); break;
        // No count was changed, so the Save below is skipped; the code has been taken all the
        // same.
        default: eng::log("===>> Popup_Gift : gift type %d unknown, nothing given", type); return;
    }
    g_Info.Save();
    if (type == 1) m_pHost->Set_Jewel(g_Info.Get_Jewel());
}

// Reached from the button and from Touch_Up; if one touch triggers both, m_bOpen lets only the
// first close.
void Popup_Gift::Callback_OK(eng::Node*) {
    Play_Button();
    Set_Visible(false);
}

// Nothing to advance per frame, as the waits and flights are engine actions.
void Popup_Gift::Process(float) {}
