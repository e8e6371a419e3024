/*
 * Runs the celebration as a chain of animation ends, each step starting the next.
 * Set_Visible(true) starts the banner; its end reaches Banner_Complete, which hides the popup,
 * lifts the dimming and queues Callback_Success_End. There the character jumps, and the end of the
 * jump reaches Callback_End, which moves the board into the bonus. A missing animation would break
 * the chain, so both the banner and the jump have a way round it.
 */
#include "Popup_Success.h"

#include "Board_Codes.h"
#include "CResource.h"
#include "Info.h"
#include "Stage.h"
#include "Stage_Scene_Host.h"
#include "Stage_UI.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/runtime.h"

Popup_Success::Popup_Success() = default;

Popup_Success::~Popup_Success() = default;

void Popup_Success::Init_Popup_Success(Stage_Scene_Host* scene) {
    m_pFrame_Cache = &eng::rt().frames();
    m_pScene = scene;
    // Made while the stage loads, so that the end of play makes no node.
    Build();
}

void Popup_Success::Build() {
    eng::Node* host = m_pScene ? m_pScene->Get_Popup_Layer() : nullptr;
    Popup_Success* self = this;

    m_pBanner = eng::Skeleton::make("game_ui.json", "game_ui.atlas", 1.0f);
    m_pBanner->setAnchor(0.5f, 0.5f);
    m_pBanner->setPosition(0, 0);
    m_pBanner->setVisible(false);
    m_pBanner->setCompleteListener([self](int, int) { self->Banner_Complete(); });
    if (host) host->addChild(m_pBanner, 103);

    m_pCharacter = Stage_UI::Make_Character(g_Info.Get_Event_Play(), g_Info.Get_Stage_Select());
    m_pCharacter->setPosition(0, 0);
    m_pCharacter->setVisible(false);
    m_pCharacter->setCompleteListener([self](int, int) { self->Character_Complete(); });
    if (host) host->addChild(m_pCharacter, 103);
}

void Popup_Success::Set_Visible(bool show) {
    if (!show) {
        if (!m_pBanner) return;
        m_pBanner->setVisible(false);
        m_pCharacter->setVisible(false);
        // m_bDimmed pairs each Set_Hide with one Set_Show, so hiding twice, or hiding without a
        // show, leaves the host alone.
        if (m_bDimmed) {
            m_bDimmed = false;
            if (m_pScene) m_pScene->Set_Show();
        }
        g_Resource.Stop_Music("MUSIC_DANCE.mp3");
        return;
    }
    if (!m_pBanner) Build();
    m_bBanner_Done = false;
    m_pBanner->setVisible(true);
    m_pBanner->setAnimation(0, "clearanim", false);
    if (!m_pBanner->hasAnimation("clearanim")) {
        // Without the banner's animation the end bonus must still come.
        Popup_Success* self = this;
        // The wait sits on the character because Banner_Complete stops the banner's actions, which
        // would include this sequence while it is still running.
        m_pCharacter->runAction(eng::seq({eng::wait(0.5f), eng::call([self] { self->Banner_Complete(); })}));
    }
    g_Resource.Play_Sound("SOUND_STAGE_CLEAR.wav");
    if (m_pScene) m_pScene->Set_UI_Bottom(false);
    if (!m_bDimmed) {
        m_bDimmed = true;
        if (m_pScene) m_pScene->Set_Hide();
    }
}

bool Popup_Success::Get_Visible() const { return m_pBanner && m_pBanner->visible(); }

void Popup_Success::Banner_Complete() {
    if (m_bBanner_Done) return;
    m_bBanner_Done = true;
    // Hiding comes first because it also hides the character and stops MUSIC_DANCE.mp3, and
    // Callback_Success_End turns both on afterwards.
    Set_Visible(false);
    m_pBanner->stopAllActions();
    Popup_Success* self = this;
    m_pBanner->runAction(eng::callN([self](eng::Node* n) { self->Callback_Success_End(n); }));
}

void Popup_Success::Callback_Success_End(eng::Node*) {
    m_pCharacter->setVisible(true);
    m_pCharacter->setAnimation(0, "jump", false);
    m_Complete_Count = 0;
    g_Resource.Play_Music("MUSIC_DANCE.mp3", false);
    Stage* board = m_pScene ? m_pScene->Get_Stage() : nullptr;
    if (board) board->Set_Sound_Time_Dance(-9.0f);
    if (!m_pCharacter->hasAnimation("jump")) {
        eng::log("===>> Popup_Success : the character cannot jump; the bonus starts now");
        Callback_End(m_pCharacter);
    }
}

void Popup_Success::Character_Complete() {
    // A count of 0 means the jump has just ended; later completions only raise the count, so the
    // dance is not restarted.
    if (m_Complete_Count == 0) {
        m_pCharacter->setAnimation(0, "dance", true);
        Callback_End(m_pCharacter);
    }
    ++m_Complete_Count;
}

void Popup_Success::Callback_End(eng::Node*) {
    // Set once and not cleared again, so the board is asked for the bonus a single time even if
    // the celebration is shown again.
    if (m_bBonus_Started) return;
    m_bBonus_Started = true;
    Stage* board = m_pScene ? m_pScene->Get_Stage() : nullptr;
    if (board) board->Set_State(STAGE_STATE_BONUS_BOMB);
}
