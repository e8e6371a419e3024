// What the world map does once it is on screen, its lobby popup queue, and the host operations
// and HUD buttons the popups and the player use.
#include "CResource.h"
#include "Game_Settings.h"
#include "Host_Call.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Popup_Util.h"
#include "Scene_Main.h"
#include "engine/actions.h"

namespace {
// Hides a node by scaling and fading it to nothing over 0.15 s. A null node is skipped, so the
// loops in Set_Hide can pass friend slots that hold no marker.
void Shrink(eng::Node* n) {
    if (!n) return;
    // The shared tag lets a hide replace a show that is still running, and the reverse in Grow.
    // Without it, two animations would pull at the same scale and opacity.
    n->stopActionByTag(Scene_Main::HIDE_SHOW_TAG);
    n->runAction(eng::par({eng::scaleTo(0.15f, 0), eng::fadeTo(0.15f, 0)}), Scene_Main::HIDE_SHOW_TAG);
}

// Undoes Shrink: brings the node back to scale 1 and opacity 255, with an elastic overshoot on the
// scale only.
void Grow(eng::Node* n, float seconds) {
    if (!n) return;
    n->stopActionByTag(Scene_Main::HIDE_SHOW_TAG);
    n->runAction(eng::par({eng::elasticOut(eng::scaleTo(seconds, 1.0f), 0.9f), eng::fadeTo(seconds, 255)}),
                 Scene_Main::HIDE_SHOW_TAG);
}
}  // namespace

// Turns on input, then picks what to open from the last result: the review prompt, the next queued
// popup, the walk to a new stage, or the play popup.
void Scene_Main::onEnterDone() {
    setKeysEnabled(true);
    setTouchEnabled(true);
    m_bEntered = true;

    // In this branch the last result is not cleared here, so Panel_Or_Result_Busy stays true and
    // most HUD buttons do nothing until it is.
    if (g_Info.Get_Stage_Select() == 10 && g_Info.Get_Review() == 0) {
        // The review prompt's close carries out what the last result asks for.
        m_Review.Set_Visible(true);
    } else {
        if (g_Info.Get_Result_Last() != GAME_RESULT_TYPE_SUCCESS) {
            Popup_Show();
        } else if (g_Info.Get_Stage_Select() > STAGE_LAST - 1) {
        } else if (g_Info.Get_New_Stage() && g_Info.Get_Finish() == 0) {
            Set_Show(3);
        } else if (g_Info.Get_On_Popup_Play()) {
            // The branch above has already taken the last stage, so the index plus one stays on
            // the map: 418 gives 419 at the most.
            m_Popup_Play.Set_Visible(true, g_Info.Get_Stage_Select() + 1);
        }
        // Both values are cleared only after the branches have read them. Clearing the result also
        // frees the HUD buttons.
        g_Info.Set_Finish(0);
        g_Info.Set_Result_Last(GAME_RESULT_TYPE_NONE);
    }
    eng::Layer::onEnterDone();
}

// Fills the queue from the front, once for as long as the Get_Main flag stays set. At most four of
// the five slots are used, so the rest stay QUEUE_END.
void Scene_Main::Fill_Queue() {
    if (g_Info.Get_Main()) return;
    g_Info.Set_Main(true);
    int n = 0;
    // Each daily mark is asked first: asking clears it, whatever the rest of the condition.
    if (g_Info.Get_Daily_Bonus() != 0) m_Popup_Queue[n++] = QUEUE_DAILY;
    const bool offered = g_Info.Get_Stage() > OFFERS_AFTER_STAGE;
    // The daily mark stands first in the condition on purpose: behind a failing test it would not
    // be asked, and so not cleared.
    if (g_Info.Get_Daily_Event() && g_Info.Get_Cafe() != 0 && offered) m_Popup_Queue[n++] = QUEUE_CAFE;
    if (g_Info.Get_Daily_Package() && g_Info.Get_Package() != 0 && offered) m_Popup_Queue[n++] = QUEUE_PACKAGE;
    if (g_Info.Get_Daily_Friend() && IsFaceBook()) m_Popup_Queue[n++] = QUEUE_FRIEND;
}

// Shows one queued popup per call and moves past it. An empty slot uses up a call too and shows
// nothing; past the last slot, calls do nothing.
void Scene_Main::Popup_Show() {
    if (m_Queue_Pos >= QUEUE_SIZE) return;
    const uint8_t entry = m_Popup_Queue[m_Queue_Pos];
    ++m_Queue_Pos;
    switch (entry) {
        case QUEUE_DAILY: m_Daily_Bonus.Set_Visible(true); break;
        case QUEUE_CAFE: m_Popup_Cafe.Set_Visible(true); break;
        case QUEUE_PACKAGE: m_Popup_Package.Set_Visible(true); break;
        case QUEUE_FRIEND: m_Popup_Friend.Set_Visible(true); break;
        case QUEUE_REVIEW: m_Review.Set_Visible(true); break;
        default: break;
    }
}

// Clears the map for a popup. Mode 1 leaves the side panel alone, and mode 2 keeps the jewel bar
// on show without its plus mark.
void Scene_Main::Set_Hide(int mode) {
    for (const CHAR_Info& c : m_CHAR) Shrink(c.m_pPhoto);
    for (const Info_Stage& s : m_Stage) Shrink(s.m_pBtn);
    Shrink(m_pPortal_Eff[0]);
    Shrink(m_pPortal_Eff[1]);
    Shrink(m_pPortal_Bottom);
    Shrink(m_pPortal_Top);
    Shrink(m_pStage_Eff);

    // Also drops a pending fade-out from Set_Show, whose closing callback would otherwise hide the
    // dimmer under the new popup.
    m_pBG_Black->stopAllActions();
    m_pBG_Black->setVisible(true);
    m_pBG_Black->setOpacity(0);
    m_pBG_Black->runAction(eng::fadeTo(0.15f, 80));

    if (mode == 2) {
        m_pJewel_Bar->stopActionByTag(HIDE_SHOW_TAG);
        m_pJewel_Bar->runAction(eng::par({eng::elasticOut(eng::scaleTo(0.15f, 1.0f), 0.9f), eng::fadeTo(0.15f, 255)}),
                                HIDE_SHOW_TAG);
    } else {
        Shrink(m_pJewel_Bar);
    }
    Shrink(m_pHeart_Bar);
    Shrink(m_pOption_Btn);
    Shrink(m_pCafe_Btn);
    Shrink(m_pSale_Btn);
    Shrink(m_pGift_Btn);

    // The menu and the map take input separately, so both are switched off here and both come back
    // in Set_Show.
    m_pMenu->setEnabled(false);
    m_bMap_Input = false;
    if (mode != 1) m_Slide_CP.Set_Hide();
    if (mode == 2) {
        if (m_pSale_Mark->visible()) Shrink(m_pSale_Mark);
        Shrink(m_pJewel_Bar->childByTag(TAG_JEWEL_PLUS));
    }
}

// Reverses Set_Hide and should get the same mode, since the mode decides which parts were hidden.
// Mode 3 brings back the map only and starts the walk.
void Scene_Main::Set_Show(int mode) {
    for (const CHAR_Info& c : m_CHAR) Grow(c.m_pPhoto, 0.3f);
    for (const Info_Stage& s : m_Stage) Grow(s.m_pBtn, 0.3f);
    Grow(m_pPortal_Eff[0], 0.3f);
    Grow(m_pPortal_Eff[1], 0.3f);

    Scene_Main* self = this;
    m_pBG_Black->stopAllActions();
    // The dimmer is made invisible only once its fade has ended; hiding it at once would cut the
    // fade short.
    m_pBG_Black->runAction(eng::seq({eng::fadeTo(0.3f, 0), eng::callN([self](eng::Node* n) { self->Callback_BG_Black(n); })}));

    Grow(m_pPortal_Bottom, 0.3f);
    Grow(m_pPortal_Top, 0.3f);
    Grow(m_pStage_Eff, 0.3f);

    if (mode == 3) {
        // While this is 1, touches and the back key are refused, so nothing can interrupt the
        // walk.
        m_Walking = 1;
        m_pMenu->setEnabled(false);
        Start_Walk();
        return;
    }
    // In mode 2 the bar was never shrunk, so it needs no animation back.
    if (mode != 2) Grow(m_pJewel_Bar, 0.3f);
    Grow(m_pHeart_Bar, 0.3f);
    Grow(m_pOption_Btn, 0.3f);
    Grow(m_pCafe_Btn, 0.3f);
    Grow(m_pSale_Btn, 0.3f);
    Grow(m_pGift_Btn, 0.3f);
    m_pMenu->setEnabled(true);
    m_bMap_Input = true;
    if (mode != 1) m_Slide_CP.Set_Show();
    if (mode == 2) {
        if (m_pSale_Mark->visible()) Grow(m_pSale_Mark, 0.3f);
        Grow(m_pJewel_Bar->childByTag(TAG_JEWEL_PLUS), 0.3f);
    }
}

void Scene_Main::Callback_BG_Black(eng::Node*) { m_pBG_Black->setVisible(false); }

void Scene_Main::Set_Jewel(int jewels) { m_Jewel_Count.Set_Num(Popup_Util::Number(jewels).c_str()); }

void Scene_Main::CHK_Gift_Btn() {
    if (g_Info.CHK_Gift()) m_pGift_Btn->setVisible(false);
}

// Guards HUD buttons while the side panel is moving or a stage result has yet to be dealt with.
bool Scene_Main::Panel_Or_Result_Busy() const {
    return m_Slide_CP.Get_IsMove() || g_Info.Get_Result_Last() != GAME_RESULT_TYPE_NONE;
}

void Scene_Main::Callback_Shop_Jewel(eng::Node*) {
    if (Panel_Or_Result_Busy()) return;
    Popup_Util::Play_Button();
    m_Popup_Jewel.Set_Visible(true);
}

void Scene_Main::Callback_Shop_Heart(eng::Node*) {
    if (Panel_Or_Result_Busy()) return;
    Popup_Util::Play_Button();
    m_Popup_Heart.Set_Visible(true, Popup_Heart::Type_Of_Hearts(g_Info.Get_Heart()));
}

void Scene_Main::Callback_Option(eng::Node*) {
    if (Panel_Or_Result_Busy()) return;
    Popup_Util::Play_Button();
    m_Popup_Option.Set_Visible(true);
}

void Scene_Main::Callback_Cafe(eng::Node*) {
    if (m_Slide_CP.Get_IsMove()) return;
    Popup_Util::Play_Button();
    m_Popup_Cafe.Set_Visible(true);
}

void Scene_Main::Callback_Sale(eng::Node*) {
    Popup_Util::Play_Button();
    m_Popup_Package.Set_Visible(true);
}

void Scene_Main::Callback_Gift(eng::Node*) {
    if (Panel_Or_Result_Busy()) return;
    Popup_Util::Play_Button();
    m_Popup_Gift.Set_Visible(true);
}

void Scene_Main::Callback_Invite(eng::Node*) {
    if (Panel_Or_Result_Busy()) return;
    Popup_Util::Play_Button();
    fbInviteJNI();
    if (!IsFaceBook()) {
        Achievement_Send_ID(Get_Game_Settings().Achievement_Invite.c_str());
        m_Popup_Facebook.Set_Visible(true);
    }
}

void Scene_Main::Callback_Character(eng::Node*) { Popup_Util::Play_Button(); }

void Scene_Main::Callback_Post(eng::Node*) { Popup_Util::Play_Button(); }
