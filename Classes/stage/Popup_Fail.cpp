/*
 * Offers to continue a stage for jewels and carries out the player's choice. Init_Popup_Fail
 * builds everything hidden; Set_Visible(true) drops the panel in, and Callback_Down_End then
 * brings up the jewel bar. Callback_Continue charges the price and Callback_Close declines; each
 * records its choice in m_bContinued before calling Set_Visible(false), which slides the panel
 * out. The outcome follows when the slide ends, in Callback_Close_End: play resumes, or the
 * failure is recorded and the result popup or the event scene takes over.
 */
#include "Popup_Fail.h"

#include <cstdio>

#include "Board_Codes.h"
#include "CResource.h"
#include "GAME_TEXT.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Stage.h"
#include "Stage_Scene_Host.h"
#include "Stage_UI.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/runtime.h"

namespace {

const eng::Vec2 kAbove(240, 900);
const eng::Vec2 kRest(240, 400);
const eng::Vec2 kBelow(240, -170);
const eng::Color3 kBrown(68, 24, 0);

eng::Label* Text_Label(int32_t id, eng::Vec2 anchor, eng::Vec2 position, eng::HAlign align) {
    const char* t = g_TEXT.Get_Text(id);
    eng::Label* l = eng::Label::make(t ? t : "", "Arial", 20, eng::Size(), align, eng::VAlign::Top);
    l->setAnchor(anchor);
    l->setColor(kBrown);
    l->setPosition(position);
    return l;
}

}  // namespace

Popup_Fail::Popup_Fail() = default;

Popup_Fail::~Popup_Fail() = default;

void Popup_Fail::Init_Popup_Fail(Stage_Scene_Host* scene) {
    m_pFrame_Cache = &eng::rt().frames();
    m_pScene = scene;
    m_Popup_Jewel_Quick.Init_Popup_Jewel_Quick(this);
    // Made while the stage loads, so that running out of moves makes no node.
    Build();
    m_Popup_Jewel_Quick.Prepare();
}

// This popup is itself the host of the quick jewel offer and passes on the scene's layer; null
// without a scene.
eng::Node* Popup_Fail::Get_Popup_Layer() { return m_pScene ? m_pScene->Get_Popup_Layer() : nullptr; }

// The flag becomes 1 when a continue is paid for, so the next offer costs PRICE_SALE for as long
// as it stays set.
int32_t Popup_Fail::Price() { return g_Info.Get_Sale_Continue() == 1 ? PRICE_SALE : PRICE; }

void Popup_Fail::Build() {
    eng::Node* host = m_pScene ? m_pScene->Get_Popup_Layer() : nullptr;
    Popup_Fail* self = this;

    m_pPanel = eng::Sprite::make();
    m_pPanel->setTextureRect(eng::Rect(0, 0, 480, 100));
    m_pPanel->setColor(eng::Color3(0, 0, 255));
    m_pPanel->setAnchor(0.5f, 0.5f);
    m_pPanel->setPosition(kRest);
    m_pPanel->setVisible(false);
    if (host) host->addChild(m_pPanel, 102);

    eng::Sprite* light = eng::Sprite::withFrame("window_light.png");
    light->setPosition(240, 50);
    light->setScaleX(2);
    m_pPanel->addChild(light);

    // The banners' loops start when the offer first shows (Set_Visible).
    m_pScream = eng::Skeleton::make("banner.json", "banner.atlas", 1.0f);
    m_pScream->setPosition(80, -23);
    m_pPanel->addChild(m_pScream);

    m_pPanel->addChild(Text_Label(33, eng::Vec2(0, 0.5f), eng::Vec2(150, 90), eng::HAlign::Left));

    // The button callbacks hold a plain pointer to this popup, so it has to outlive its buttons.
    m_pContinue = eng::SpriteItem::make(
        eng::Sprite::withFrame("btn_long_yellow.png"), eng::Sprite::withFrame("btn_long_yellow.png"),
        eng::Sprite::withFrame("btn_long_yellow.png"), [self](eng::Node* s) { self->Callback_Continue(s); });
    m_pContinue->setPosition(340, 20);
    m_pContinue->addChild(Text_Label(34, eng::Vec2(1, 0.5f), eng::Vec2(240, 35), eng::HAlign::Right));
    m_pPrice_Mark = eng::Sprite::withFrame("mark_jewel_9.png");
    m_pPrice_Mark->setAnchor(0, 0.5f);
    m_pPrice_Mark->setPosition(0, 35);
    m_pContinue->addChild(m_pPrice_Mark);
    m_pHand = eng::Skeleton::make("banner.json", "banner.atlas", 1.0f);
    m_pHand->setPosition(230, 70);
    m_pContinue->addChild(m_pHand);

    m_pClose = eng::SpriteItem::make(eng::Sprite::withFrame("btn_x.png"), eng::Sprite::withFrame("btn_x.png"),
                                     eng::Sprite::withFrame("btn_x.png"), [self](eng::Node* s) { self->Callback_Close(s); });
    m_pClose->setPosition(435, 135);
    m_pMenu = Menu_Ex::createWithArray({m_pContinue, m_pClose});
    m_pMenu->setPosition(0, 0);
    m_pPanel->addChild(m_pMenu, 1);
    // Over the buttons, shown on the discounted offers.
    m_pSale_Mark = eng::Sprite::withFrame("mark_30per_off.png");
    m_pSale_Mark->setAnchor(1, 0);
    m_pSale_Mark->setPosition(480, -48);
    m_pSale_Mark->setVisible(false);
    m_pPanel->addChild(m_pSale_Mark, 1);

    m_pJewel_Bar = eng::Sprite::withFrame("btn_bar.png");
    m_pJewel_Bar->setPosition(100, 740);
    m_pJewel_Bar->setVisible(false);
    if (host) host->addChild(m_pJewel_Bar, 102);
    eng::Sprite* jewel = eng::Sprite::withFrame("icon_jewel.png");
    jewel->setPosition(15, 35);
    m_pJewel_Bar->addChild(jewel);
    m_Jewel_Count.Init_SPR_Number(m_pJewel_Bar, 1);
    m_Jewel_Count.Make_Digits(SPR_Number::kInt_Digits);
    m_Jewel_Count.Set_Position(eng::Vec2(80, 27));
    Set_Jewel(g_Info.Get_Jewel());
}

void Popup_Fail::Set_Visible(bool show) {
    if (show) {
        if (!m_pPanel) Build();
        // The panel stays visible while it slides out, so a show during the closing is ignored as
        // well, not just a repeated one.
        if (m_pPanel->visible()) return;
        // The loops are started once and keep running over later showings.
        if (!m_bLooping) {
            m_bLooping = true;
            m_pScream->setAnimation(0, "scream", true);
            m_pHand->setAnimation(0, "5hand", true);
        }
        // Both guards are cleared for each showing; left set, they would block the buttons or the
        // result of the new offer.
        m_Close_Guard = 0;
        m_bClosing = false;
        // The price mark and the discount tag follow the same flag as Price(), so what is shown
        // matches what is charged.
        if (g_Info.Get_Sale_Continue() == 1) {
            m_pPrice_Mark->setFrame("mark_jewel_6.png");
            m_pSale_Mark->setVisible(true);
        } else {
            m_pPrice_Mark->setFrame("mark_jewel_9.png");
            m_pSale_Mark->setVisible(false);
        }
        Set_Jewel(g_Info.Get_Jewel());
        if (m_pScene) m_pScene->Set_UI_Bottom(false);
        m_pPanel->stopAllActions();
        // The panel is put back above the screen each time, because the last close left it at
        // kAbove or kBelow. It waits 0.5 s there, then drops from y = 900 to 400 in 0.25 s.
        m_pPanel->setPosition(kAbove);
        m_pPanel->setVisible(true);
        m_pMenu->setVisible(true);
        m_pMenu->setEnabled(true);
        Popup_Fail* self = this;
        m_pPanel->runAction(eng::seq({
            eng::wait(0.5f),
            eng::easeOut(eng::moveTo(0.25f, kRest), 2),
            eng::callN([self](eng::Node* n) { self->Callback_Down_End(n); }),
        }));
        // Undone by Set_Show on the scene as soon as the closing starts.
        if (m_pScene) m_pScene->Set_Hide();
        return;
    }
    // A second close during the slide would start it again and put off Callback_Close_End.
    if (!m_pPanel || !m_pPanel->visible() || m_bClosing) return;
    m_bClosing = true;
    m_pMenu->setEnabled(false);
    // This also drops a Callback_Down_End still to come, so closing during the drop cannot bring
    // the jewel bar up afterwards.
    m_pPanel->stopAllActions();
    Popup_Fail* self = this;
    // A paid continue leaves upwards to y = 900 in 0.25 s, a declined one downwards to y = -170 in
    // 0.3 s. m_bContinued must therefore be set before this call.
    m_pPanel->runAction(eng::seq({
        m_bContinued ? eng::easeIn(eng::moveTo(0.25f, kAbove), 2) : eng::easeIn(eng::moveTo(0.3f, kBelow), 2),
        eng::callN([self](eng::Node* n) { self->Callback_Close_End(n); }),
    }));
    if (m_pScene) {
        m_pScene->Set_Show();
        // Declined, the play is over: the dimming lifts for the result, play input stays off.
        if (!m_bContinued) m_pScene->Set_Run(false);
    }
    m_pJewel_Bar->stopAllActions();
    m_pJewel_Bar->runAction(eng::par({eng::scaleTo(0.15f, 0), eng::fadeTo(0.15f, 0)}));
}

// The offer counts as showing while the quick jewel popup is up, even if Set_Hide has hidden the
// panel.
bool Popup_Fail::Get_Visible() const { return m_pPanel && (m_pPanel->visible() || m_Popup_Jewel_Quick.Get_Visible()); }

void Popup_Fail::Process(float dt) { m_Popup_Jewel_Quick.Process(dt); }

// Hides at once, without a slide: m_bClosing and the jewel bar are untouched and no outcome
// follows, so Set_Show can bring the same offer back.
void Popup_Fail::Set_Hide() {
    if (!m_pPanel) return;
    m_pPanel->setVisible(false);
    m_pMenu->setEnabled(false);
}

void Popup_Fail::Set_Show() {
    if (!m_pPanel) return;
    m_pPanel->setVisible(true);
    // During the closing slide the buttons stay off, so the choice already made cannot be changed.
    if (!m_bClosing) m_pMenu->setEnabled(true);
}

void Popup_Fail::Set_Jewel(int jewels) {
    if (!m_pJewel_Bar) return;
    char text[16];
    // The longest int, -2147483648, needs 11 characters and the terminator, which fits in 16.
    std::snprintf(text, sizeof text, "%d", jewels);
    m_Jewel_Count.Set_Num(text);
}

void Popup_Fail::Callback_Down_End(eng::Node*) {
    m_pJewel_Bar->stopAllActions();
    m_pJewel_Bar->setVisible(true);
    // Scale and opacity start from 0 whether the bar is new or was shrunk by an earlier close.
    m_pJewel_Bar->setScale(0);
    m_pJewel_Bar->setOpacity(0);
    m_pJewel_Bar->runAction(eng::par({eng::elasticOut(eng::scaleTo(0.15f, 1), 0.9f), eng::fadeTo(0.15f, 255)}));
}

void Popup_Fail::Callback_Continue(eng::Node*) {
    // A second tap during the slide would charge the player again.
    if (m_bClosing || !m_pPanel || !m_pPanel->visible()) return;
    g_Resource.Play_Sound("SOUND_BUTTON.wav");
    const int32_t price = Price();
    const int32_t jewels = g_Info.Get_Jewel();
    // With too few jewels nothing is charged; the quick offer opens with the price needed and this
    // panel stays, so the player can press continue again.
    if (jewels < price) {
        m_Popup_Jewel_Quick.Set_Visible(true, price);
        return;
    }
    g_Resource.Play_Sound("SOUND_BUY.wav");
    // price was read before the flag changes, so this continue is charged at the price that was
    // shown and the discount starts with the next one.
    g_Info.Set_Sale_Continue(1);
    g_Info.Set_Jewel(jewels - price);
    Set_Jewel(g_Info.Get_Jewel());
    // Saved once, after both changes, so the discount and the reduced jewel count are stored
    // together.
    g_Info.Save();
    if (m_pScene) {
        if (Stage* board = m_pScene->Get_Stage()) {
            board->Reset_Bomb_Time();
            board->Init_Continue();
        }
        // The moves are set while the panel is still leaving; the board is set running again in
        // Callback_Close_End.
        m_pScene->Set_Moves(CONTINUE_MOVES, false);
    }
    m_bContinued = true;
    Set_Visible(false);
}

void Popup_Fail::Callback_Close(eng::Node*) {
    if (m_bClosing || !m_pPanel) return;
    g_Resource.Play_Sound("SOUND_BUTTON.wav");
    // With the quick jewel popup open, the close button dismisses that popup first and the offer
    // remains.
    if (m_Popup_Jewel_Quick.Get_Visible()) {
        m_Popup_Jewel_Quick.Callback_Close(nullptr);
        return;
    }
    m_bContinued = false;
    Set_Visible(false);
}

void Popup_Fail::Callback_Close_End(eng::Node*) {
    if (m_bContinued) {
        m_pPanel->setVisible(false);
        if (m_pScene) {
            if (Stage* board = m_pScene->Get_Stage()) {
                board->Set_Run(1);
                board->Set_State(STAGE_STATE_PLAY);
            }
            m_pScene->Set_Run(true);
        }
        // The play music is started only when another type is current, so a track already running
        // does not begin again.
        if (g_MUSIC_TYPE != 2) {
            g_MUSIC_TYPE = 2;
            g_Resource.Play_Music("MUSIC_PLAY.mp3", true);
        }
        if (m_pScene) m_pScene->Set_UI_Bottom(true);
        return;
    }
    // Lets the failure be handled once per showing; Set_Visible(true) clears the guard.
    if (m_Close_Guard) return;
    m_Close_Guard = 1;
    g_Info.Set_Result_Last(GAME_RESULT_TYPE_FAIL);
    // An event play sets its stage to 0, saves that and leaves for the event scene, so no result
    // popup is opened.
    if (g_Info.Get_Event_Play()) {
        g_Info.Set_Event_Stage(0);
        g_Info.Save_Event();
        Stage_UI::Leave_To_Event();
        return;
    }
    if (m_pScene) {
        if (Result_Fail_Popup_Host* result = m_pScene->Get_Popup_Result_Fail()) result->Set_Visible(true);
    }
    // Set_Visible(true) ignores a visible panel, so without this a later offer would not appear.
    m_pPanel->setVisible(false);
}
