/*
 * Builds a goal banner from the loaded map's targets and runs it across the screen as one action
 * sequence. Init_UI_Ready builds it hidden, Set_Visible(true) starts the run, and Touch_Down
 * replaces that run with a shorter exit. Both sequences finish in Callback_Start_End, which tells
 * the scene the banner is done and then hides it. m_bDimmed pairs the scene's Set_Hide with one
 * Set_Show, however often Set_Visible is called.
 */
#include "UI_Ready.h"

#include <cstdio>

#include "Board_Codes.h"
#include "CResource.h"
#include "GAME_TEXT.h"
#include "Popup_Util.h"
#include "Stage_Scene_Host.h"
#include "engine/actions.h"
#include "engine/runtime.h"

namespace {

// Centre points of the band, which is 100 high and anchored in its middle: at kTop its lower edge
// is at 950, at kGone its upper edge is at -150.
const eng::Vec2 kTop(240, 1000);
const eng::Vec2 kRest(240, 400);
const eng::Vec2 kGone(240, -200);

}  // namespace

UI_Ready::UI_Ready() = default;

UI_Ready::~UI_Ready() = default;

void UI_Ready::Init_UI_Ready(Stage_Scene_Host* scene) {
    m_pFrame_Cache = &eng::rt().frames();
    m_pScene = scene;
    // Made while the stage loads (the map is in by now), hidden: a stage of several areas
    // shows it after its opening tour, in play.
    if (!m_pBanner) {
        Build();
        m_pBanner->setVisible(false);
        m_bAhead = true;
    }
}

// The returned name also picks the layout in Build: nullptr gives the score icon with a centred
// number, anything else a board with the picture on it.
const char* UI_Ready::Goal_Picture(uint8_t type) {
    static const char* const kJelly[] = {"block_jelly_blue.png", "block_jelly_green.png",  "block_jelly_orange.png",
                                         "block_jelly_pink.png", "block_jelly_purple.png", "block_jelly_yellow.png"};
    if (type >= 1 && type <= 6) return kJelly[type - 1];
    switch (type) {
        case 50: return "block_jelly_ver.png";
        case 51: return "block_jelly_hori.png";
        case 52: return "block_jelly_circle.png";
        case 53: return "block_jelly_special.png";
        case 20: return "block_cracker_01.png";
        case 40: return "block_jam.png";
        case TARGET_SUGAR: return "block_sugar.png";
        case 140: return "icon_bug.png";
        case 30: return "block_ginger.png";
        case 100: return "block_candy.png";
        default: break;
    }
    if (type >= 90 && type <= 94) return "block_waffle_01.png";
    return nullptr;  // a score goal, or a type no goal has: the score icon
}

// Score goals (type 10) have no case of their own and take the default, 80. Build passes 10 for a
// map without goals, so that gets the same text.
int32_t UI_Ready::Mission_Text(uint8_t type) {
    if (type >= 1 && type <= 6) return 81;
    if (type >= 50 && type <= 59) return 82;
    if (type >= 90 && type <= 94) return 86;
    switch (type) {
        case 20: return 83;
        case 40: return 84;
        case TARGET_SUGAR: return 85;
        case 30: return 87;
        case 100: return 88;
        case 140: return 90;
        default: return 80;
    }
}

void UI_Ready::Build() {
    eng::Node* host = m_pScene ? m_pScene->Get_Popup_Layer() : nullptr;
    m_pBanner = eng::Sprite::make();
    m_pBanner->setTextureRect(eng::Rect(0, 0, 480, 100));
    m_pBanner->setColor(eng::Color3(0, 0, 255));
    m_pBanner->setAnchor(0.5f, 0.5f);
    m_pBanner->setPosition(kTop);
    if (host) host->addChild(m_pBanner, 102);

    eng::Sprite* light = eng::Sprite::withFrame("window_light.png");
    light->setPosition(240, 50);
    light->setScaleX(2);
    m_pBanner->addChild(light);

    uint8_t types[GOAL_MAX];
    int32_t counts[GOAL_MAX];
    m_Goal_Total = 0;
    // Empty slots are squeezed out: targets {0, 3, 20} give a total of 2 with types[0] = 3. From
    // here on, i counts goals found, not map slots.
    for (int i = 0; i < GOAL_MAX; ++i) {
        const uint8_t t = g_Resource.Get_Map_Target_Type(static_cast<uint8_t>(i));
        if (t == 0) continue;
        types[m_Goal_Total] = t;
        counts[m_Goal_Total] = g_Resource.Get_Map_Target_Count(static_cast<uint8_t>(i));
        ++m_Goal_Total;
    }
    // Centres the row on x = 240 at a pitch of 85: two goals stand at 197.5 and 282.5, three at
    // 155, 240 and 325.
    const float firstX = m_Goal_Total == 1 ? 240.0f : m_Goal_Total == 2 ? 197.5f : 155.0f;
    // types[0] is unset when the map has no goals, so the total has to be tested first, here and
    // for the mission text.
    const float y = m_Goal_Total > 0 && types[0] == 10 ? 80.0f : 70.0f;
    for (int i = 0; i < m_Goal_Total; ++i) {
        const char* picture = Goal_Picture(types[i]);
        eng::Sprite* icon = eng::Sprite::withFrame(picture ? "board_target.png" : "icon_score.png");
        icon->setAnchor(0.5f, 0.5f);
        icon->setPosition(firstX + 85.0f * static_cast<float>(i), y);
        m_pBanner->addChild(icon, 0);
        if (picture) {
            eng::Sprite* goal = eng::Sprite::withFrame(picture);
            goal->setAnchor(0.5f, 0.5f);
            goal->setPosition(41, 41);
            icon->addChild(goal);
        }
        SPR_Number& n = m_Count[i];
        n.Init_SPR_Number(icon, 1);
        char text[16];
        std::snprintf(text, sizeof text, "%d", counts[i] < 0 ? 0 : counts[i]);
        n.Set_Num(text);
        n.Set_ZOrder(1);
        if (picture) {
            n.Set_AnchorPoint(eng::Vec2(1, 0));
            n.Set_Position(eng::Vec2(70, 8));
        } else {
            n.Set_AnchorPoint(eng::Vec2(0.5f, 0.5f));
            n.Set_Position(eng::Vec2(26, -16));
        }
        m_pIcon[i] = icon;
    }

    // The first goal alone chooses the text, even when the goals are of different types.
    const char* text = g_TEXT.Get_Text(Mission_Text(m_Goal_Total > 0 ? types[0] : 10));
    m_pMission = eng::Label::make(text ? text : "", "Arial", 18, eng::Size(), eng::HAlign::Left, eng::VAlign::Top);
    m_pMission->setAnchor(0.5f, 0.5f);
    m_pMission->setColor(eng::Color3(68, 24, 0));
    m_pMission->setPosition(232, 10);
    m_pBanner->addChild(m_pMission, 0);
}

void UI_Ready::Set_Visible(bool show) {
    if (!show) {
        if (!m_pBanner) return;
        m_pBanner->setVisible(false);
        // Only a banner that dimmed the scene restores it, so hiding twice calls Set_Show once.
        if (m_bDimmed) {
            m_bDimmed = false;
            if (m_pScene) m_pScene->Set_Show();
        }
        return;
    }
    if (!m_pBanner) Build();
    // True only on the first show of a banner built by Init_UI_Ready; one built just above skips
    // this.
    if (m_bAhead) {
        m_bAhead = false;
        Popup_Util::Place_Last(m_pBanner);
    }
    m_bSkipping = false;
    // Drops what is left of an earlier run, whose end callback would otherwise hide the banner
    // during this one. The position is reset because a finished run leaves the band at kGone.
    m_pBanner->stopAllActions();
    m_pBanner->setPosition(kTop);
    m_pBanner->setVisible(true);
    // The callbacks hold a bare pointer, so this object must outlive the banner's actions.
    // Untouched, the run takes 0.7 + 1.5 + 0.35 = 2.55 s.
    UI_Ready* self = this;
    m_pBanner->runAction(eng::seq({
        eng::callN([self](eng::Node* n) { self->Callback_Start_Sound(n); }),
        eng::elasticOut(eng::moveTo(0.7f, kRest), 0.9f),
        eng::wait(1.5f),
        eng::callN([self](eng::Node* n) { self->Callback_Start_Sound_PopUp(n); }),
        eng::moveTo(0.35f, kGone),
        eng::callN([self](eng::Node* n) { self->Callback_Start_End(n); }),
    }));
    if (!m_bDimmed) {
        m_bDimmed = true;
        if (m_pScene) m_pScene->Set_Hide();
    }
}

bool UI_Ready::Get_Visible() const { return m_pBanner && m_pBanner->visible(); }

void UI_Ready::Touch_Down(eng::Vec2) {
    // Without the m_bSkipping test, each further touch would restart the 0.2 s slide and delay the
    // end.
    if (!Get_Visible() || m_bSkipping) return;
    m_bSkipping = true;
    // This also discards the running sequence's final callback, so the short one must carry its
    // own or the scene would never hear of the end.
    m_pBanner->stopAllActions();
    UI_Ready* self = this;
    m_pBanner->runAction(eng::seq({
        eng::moveTo(0.2f, kGone),
        eng::callN([self](eng::Node* n) { self->Callback_Start_End(n); }),
    }));
}

void UI_Ready::Callback_Start_Sound(eng::Node*) { g_Resource.Play_Sound("SOUND_TARGET.wav"); }

void UI_Ready::Callback_Start_Sound_PopUp(eng::Node*) { g_Resource.Play_Sound("SOUND_SLIDE_POPUP.wav"); }

void UI_Ready::Callback_Start_End(eng::Node*) {
    // Set_Visible(false) does not stop the actions, so a sequence may get here after the banner
    // was hidden; the scene is then not told.
    if (!Get_Visible()) return;
    // Called while the banner is still visible and the scene still dimmed; Set_Show follows from
    // the next line.
    if (m_pScene) m_pScene->On_Ready_End();
    Set_Visible(false);
}
