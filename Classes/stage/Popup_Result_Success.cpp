/*
 * Celebrates a won stage and then returns to the map. Everything is built hidden at init, while
 * score and stars are read from g_Info only when they are due. Set_Visible(true) scales the panel
 * in, its last action calls Callback_Show_End, and that starts the stars and the ranking strip;
 * each star in turn calls Callback_Sound_Grade as it lands. Next and close share the same way out
 * and differ in the flag they leave in g_Info. m_Leaving makes sure that the map is entered once.
 */
#include "Popup_Result_Success.h"

#include <cstdio>

#include "CResource.h"
#include "GAME_TEXT.h"
#include "Global_Func.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Popup_Util.h"
#include "Stage_Scene_Host.h"
#include "Stage_UI.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/runtime.h"

namespace {

// A missing text gives an empty label instead of passing null on.
eng::Label* Label_Of(int32_t id, eng::Color3 color, eng::Vec2 position) {
    const char* t = g_TEXT.Get_Text(id);
    eng::Label* l = eng::Label::make(t ? t : "", "Arial", 20);
    l->setColor(color);
    l->setAnchor(0.5f, 0.5f);
    l->setPosition(position);
    return l;
}

eng::SpriteItem* Button(const char* frame, eng::MenuItem::Callback cb) {
    return eng::SpriteItem::make(eng::Sprite::withFrame(frame), eng::Sprite::withFrame(frame), eng::Sprite::withFrame(frame),
                                 std::move(cb));
}

}  // namespace

Popup_Result_Success::Popup_Result_Success() = default;

Popup_Result_Success::~Popup_Result_Success() = default;

void Popup_Result_Success::Init_Popup_Result_Success(Stage_Scene_Host* scene) {
    m_pFrame_Cache = &eng::rt().frames();
    m_pScene = scene;
    m_Popup_Rank.Init_Popup_Rank(scene ? scene->Get_Popup_Layer() : nullptr, nullptr, scene);
    // Made while the stage loads, hidden: showing it makes nothing.
    Build();
    m_Popup_Rank.Prepare();
}

// Runs while the stage loads, before there is a result, so the score gets no number here and all
// stars start hidden.
void Popup_Result_Success::Build() {
    eng::Node* host = m_pScene ? m_pScene->Get_Popup_Layer() : nullptr;
    m_pPanel = Stage_UI::Make_Result_Panel(host, &m_Level);
    for (int i = 0; i < 3; ++i) {
        eng::Sprite* slot = eng::Sprite::withFrame("icon_star_base.png");
        // The slots stand at x 130, 210 and 290; the stars below use the same formula, so each one
        // lands on its slot.
        slot->setPosition(130.0f + 80.0f * static_cast<float>(i), 425);
        m_pPanel->addChild(slot);
    }
    m_pCharacter = Stage_UI::Make_Character(false, g_Info.Get_Stage_Select());
    m_pCharacter->setPosition(210, 257);
    m_pPanel->addChild(m_pCharacter);
    m_pPanel->addChild(Label_Of(28, eng::Color3(68, 24, 0), eng::Vec2(210, 170)));

    m_Score.Init_SPR_Number(m_pPanel, 1);
    m_Score.Make_Digits(SPR_Number::kInt_Digits);
    // Centred, so a score of any length stays around x 210.
    m_Score.Set_AnchorPoint(eng::Vec2(0.5f, 0.5f));
    m_Score.Set_Position(eng::Vec2(210, 135));

    Popup_Result_Success* self = this;
    m_pNext = Button("btn_long_green.png", [self](eng::Node* s) { self->Callback_Next(s); });
    m_pNext->setPosition(210, 70);
    m_pNext->addChild(Label_Of(29, eng::Color3::white(), eng::Vec2(130, 35)));
    m_pClose = Button("btn_x.png", [self](eng::Node* s) { self->Callback_Close(s); });
    m_pClose->setPosition(405, 520);
    m_pMenu = Menu_Ex::createWithArray({m_pNext, m_pClose});
    m_pMenu->setPosition(0, 0);
    m_pPanel->addChild(m_pMenu, 1);

    // The stars come last among the panel's pictures, the sparkles above everything.
    for (int i = 0; i < STAR_MAX; ++i) {
        eng::Sprite* star = eng::Sprite::withFrame("icon_star.png");
        star->setAnchor(0.5f, 0.5f);
        star->setPosition(130.0f + 80.0f * static_cast<float>(i), 425);
        star->setVisible(false);
        // The tag carries the star's index: Callback_Sound_Grade subtracts STAR_TAG to get it
        // back, and closing finds the stars by it.
        m_pPanel->addChild(star, 0, STAR_TAG + i);
        m_pStar[i] = star;
    }
    // One sparkle for each star, since the stars land 0.3 s apart and a shared one would be moved
    // and restarted by the next star.
    for (eng::Skeleton*& spark : m_pSpark) {
        spark = eng::Skeleton::make("common_ui.json", "common_ui.atlas", 1.0f);
        spark->setAnchor(0.5f, 0.5f);
        spark->setVisible(false);
        m_pPanel->addChild(spark, 999);
    }
    m_pPanel->setVisible(false);
    m_pMenu->setVisible(false);
    m_pMenu->setEnabled(false);
}

void Popup_Result_Success::Set_Visible(bool show) {
    if (!show) {
        // Closing before any show must not leave the stage.
        if (!m_Shown) return;
        m_pPanel->setVisible(false);
        m_pMenu->setVisible(false);
        m_pMenu->setEnabled(false);
        if (m_Leaving) return;
        m_Leaving = 1;
        m_Popup_Rank.Set_Visible(false);
        // Stops stars still on their way, so none of them lands with its sparkle and sound after
        // the popup has closed.
        for (int i = 0; i < m_Stars; ++i) {
            if (eng::Node* star = m_pPanel->childByTag(STAR_TAG + i)) star->stopAllActions();
        }
        Stage_UI::Leave_To_Map();
        return;
    }
    if (!m_pPanel) Build();
    if (m_Leaving) return;
    // The score is taken at the first show only; a repeated show replays the pop-in with the same
    // number.
    if (!m_Shown) {
        m_Shown = true;
        char text[16];
        std::snprintf(text, sizeof text, "%d", g_Info.Get_Score_Last());
        m_Score.Set_Num(text);
        Popup_Util::Place_Last(m_pPanel);
    }
    m_pPanel->setVisible(true);
    m_pMenu->setVisible(true);
    m_pMenu->setEnabled(true);
    m_pPanel->stopAllActions();
    m_pPanel->setScale(0);
    Popup_Result_Success* self = this;
    // After a 1 s wait and 0.5 s of scaling, Callback_Show_End runs about 1.5 s after the show.
    m_pPanel->runAction(eng::seq({
        eng::wait(1.0f),
        eng::elasticOut(eng::scaleTo(0.5f, 1), 0.8f),
        eng::callN([self](eng::Node* n) { self->Callback_Show_End(n); }),
    }));
    m_pCharacter->setAnimation(0, "stageclear", true);
    if (m_pScene) m_pScene->Set_UI_Top(false, true);
    g_Resource.Play_Sound("SOUND_STAGE_WIN.wav");
}

bool Popup_Result_Success::Get_Visible() const { return m_pPanel && m_pPanel->visible(); }

// Takes the panel and the ranking strip away together and brings them back. The menu is not
// enabled again once the popup is leaving.
void Popup_Result_Success::Set_Blank(bool show) {
    if (!m_Shown) return;
    m_pPanel->setVisible(show);
    m_pMenu->setEnabled(show && !m_Leaving);
    m_Popup_Rank.Set_Visible(show);
}

void Popup_Result_Success::Callback_Show_End(eng::Node*) {
    int stars = g_Info.Get_Rank_Last();
    // m_pStar holds STAR_MAX entries, so a higher rank is cut to that; a rank of 0 or less starts
    // no star.
    if (stars > STAR_MAX) stars = STAR_MAX;
    Popup_Result_Success* self = this;
    for (int i = 0; i < stars; ++i) {
        eng::Sprite* star = m_pStar[i];
        if (star->visible()) continue;  // shown once already
        star->setScale(0);
        star->setVisible(true);
        // The sound comes after the wait plus 0.35 s of growing and shrinking: at 0.65 s for the
        // first star, 0.95 s for the second and 1.25 s for the third. The last step settles the
        // star from 0.8 to full size.
        star->runAction(eng::seq({
            eng::wait(0.3f + 0.3f * static_cast<float>(i)),
            eng::easeOut(eng::scaleTo(0.2f, 1.5f), 3),
            eng::easeIn(eng::scaleTo(0.15f, 0.8f), 3),
            eng::callN([self](eng::Node* n) { self->Callback_Sound_Grade(n); }),
            eng::easeIn(eng::scaleTo(0.1f, 1.0f), 3),
        }));
    }
    m_Stars = stars;
    m_Popup_Rank.Set_Stage(g_Info.Get_Stage_Select());
    m_Popup_Rank.Set_Visible(true);
}

void Popup_Result_Success::Callback_Sound_Grade(eng::Node* star) {
    // A null star or an unexpected tag falls back to the first sparkle instead of indexing outside
    // the array.
    const int i = star ? star->tag() - STAR_TAG : 0;
    eng::Skeleton* spark = m_pSpark[i >= 0 && i < STAR_MAX ? i : 0];
    // Star and sparkle are both children of the panel, so the position carries over without
    // conversion.
    spark->setPosition(star ? star->position() : eng::Vec2());
    spark->setVisible(true);
    spark->setAnimation(0, "stareff", false);
    g_Resource.Play_Sound("SOUND_RESULT_STAR.wav");
}

void Popup_Result_Success::Callback_Next(eng::Node*) {
    if (m_Leaving) return;
    g_Resource.Play_Sound("SOUND_BUTTON.wav");
    // Set before Set_Visible(false), because that call already leaves for the map. Close clears
    // the same flag at the same point.
    g_Info.Set_On_Popup_Play(true);
    Set_Visible(false);
}

void Popup_Result_Success::Callback_Close(eng::Node*) {
    if (m_Leaving || !m_Shown) return;
    g_Resource.Play_Sound("SOUND_BUTTON.wav");
    g_Info.Set_On_Popup_Play(false);
    Set_Visible(false);
}

void Popup_Result_Success::Touch_Down(eng::Vec2 point) { m_Popup_Rank.Touch_Down(point); }
void Popup_Result_Success::Touch_Move(eng::Vec2 point) { m_Popup_Rank.Touch_Move(point); }
void Popup_Result_Success::Touch_Up(eng::Vec2 point) { m_Popup_Rank.Touch_Up(point); }

// The ranking strip gets no time before the first show, although it is prepared at init.
void Popup_Result_Success::Process(float dt) {
    if (m_Shown) m_Popup_Rank.Process(dt);
}
