// The scene's life cycle, its frame loop, the heart clock, the interface its popups use and the
// board's effect calls handed to the pooled effects.
#include "Scene_Stage.h"

#include <cstdio>

#include "Board_Globals.h"
#include "CResource.h"
#include "GAME_TEXT.h"
#include "Global_Func.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Stage_UI.h"
#include "engine/actions.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/runtime.h"

// Cleared by onExit and the destructor, each only while it still points at that scene, so an old
// scene on its way out cannot wipe a pointer to the next one.
Scene_Stage* g_pScene_Stage = nullptr;

namespace {

// Set_UI_Top and Set_UI_Bottom slide between each shown and hidden pair. The pairs differ by 100
// units in y: the top parts leave upwards, the menu downwards.
const eng::Vec2 kUI_Top_Shown(240, 400);
const eng::Vec2 kUI_Top_Hidden(240, 500);
const eng::Vec2 kGage_Shown(40, 780);
const eng::Vec2 kGage_Hidden(40, 880);
const eng::Vec2 kMenu_Shown(0, 0);
const eng::Vec2 kMenu_Hidden(0, -100);

}  // namespace

Target_Text::Target_Text() : SPR_Icon(nullptr), SPR_Check(nullptr) {}

Target_Text::~Target_Text() = default;

Scene_Stage::Scene_Stage() = default;

Scene_Stage::~Scene_Stage() {
    if (g_pScene_Stage == this) g_pScene_Stage = nullptr;
    // Callbacks of pending actions point at members that go before the nodes they run on.
    unscheduleAll();
    stopAllActions();
    // Actions belong to the node they were started on, so stopping the scene's own is not enough.
    // Tree goes down through every descendant of the scene.
    struct Stop {
        static void Tree(eng::Node* n) {
            n->stopAllActions();
            for (eng::Node* c : n->children()) Tree(c);
        }
    };
    for (eng::Node* c : children()) Stop::Tree(c);
}

Scene_Stage* Scene_Stage::create() { return eng::create<Scene_Stage>(); }

eng::Scene* Scene_Stage::createScene() {
    eng::Scene* scene = eng::create<eng::Scene>();
    if (Scene_Stage* layer = create()) scene->addChild(layer);
    return scene;
}

// Builds just what is seen during loading: background, percentage label and help picture. The
// update scheduled at the end then calls Loading once a frame until it is done. The globals are
// reset first, because they outlive the scene.
bool Scene_Stage::init() {
    if (!Stage_Host::init()) return false;
    setName("Scene_Stage");

    g_CHK_Score_Change = 0;
    // A scene that ended during a big cross or a goal star must not freeze the next board.
    g_bBIG_CROSS = false;
    g_SOUND_TARGET_STAR = 0;
    m_pCache = &eng::rt().frames();
    g_Info.Reset_Stage();
    g_Info.Set_New_Stage(false);
    m_Effects.Set_Explosion(false);
    g_Info.Set_Sale_Continue(0);

    const bool event = g_Info.Get_Event_Play();
    const int32_t stage = g_Info.Get_Stage_Select();
    m_pBackground = eng::Sprite::withFrame(Stage_UI::Background_Frame(event, stage));
    m_pBackground->setAnchor(0.5f, 0.5f);
    m_pBackground->setPosition(240, 400);
    m_pBackground->setScale(2.0f);
    addChild(m_pBackground);

    char text[600];
    std::snprintf(text, sizeof text, "%s (0%%)", g_TEXT.Get_Text(0));
    m_pLoading_Label = eng::Label::make(text, "Arial", 24);
    m_pLoading_Label->setAnchor(0.5f, 0.5f);
    m_pLoading_Label->setColor(eng::Color3(255, 255, 255));
    m_pLoading_Label->setPosition(240, 300);
    addChild(m_pLoading_Label, 0);

    m_pHelp_SPR = eng::Sprite::withFrame("help_ladybug.png");
    m_pHelp_SPR->setPosition(240, 450);
    addChild(m_pHelp_SPR);

    schedule("updateTime_Process", [this](float dt) { updateTime_Process(dt); });
    return true;
}

void Scene_Stage::onEnterDone() {
    Get_Time_Delta();
    // One heart pays for the play, taken once the scene has entered; with Is_HI or a missing map
    // none is taken.
    if (!g_Info.Is_HI() && !m_Map_Missing) {
        const int32_t hearts = g_Info.Get_Heart();
        // A full count has no recovery period running, so one starts now with the first heart
        // spent. Below HEART_MAX a period is already running and must not be restarted, or the
        // player would lose the time already waited.
        if (hearts >= Info::HEART_MAX) g_Info.Save_Heart(0);
        // The callers never start a stage without a heart; a count of 0 stays 0.
        g_Info.Set_Heart(hearts > 0 ? hearts - 1 : 0);
        // Uses the count read before the change: the last heart, going from 1 to 0, still counts
        // as spent, while a play begun at 0 does not.
        m_Heart_Spent = hearts > 0;
        g_Info.Save();
    }
    m_Entered = true;
    setKeysEnabled(true);
    setTouchEnabled(true);
    Stage_Host::onEnterDone();
}

void Scene_Stage::onExit() {
    if (g_pScene_Stage == this) g_pScene_Stage = nullptr;
    Stage_Host::onExit();
}

// ---------------------------------------------------------------- frame loop

void Scene_Stage::updateTime_Process(float) {
    if (m_Map_Missing) return;
    if (m_Loading_Step != LOADING_DONE) {
        Loading();
        return;
    }
    const float dt = Get_Time_Delta();
    m_Popup_Heart.Process(dt);
    Heart_Clock(dt);
    // A fade longer than the loading must not hide the banner's first second.
    if (m_Start_Phase == 1 && m_Entered && m_Stage.Get_State() == STAGE_STATE_READY) {
        // Moving to phase 2 first makes this run once; it needs the loading finished, the entry
        // over and the board ready.
        m_Start_Phase = 2;
        m_Popup_Pending = -1;
        On_Start();
    }
    // Effects step before the board, so an effect that the board starts in Process gets its first
    // step in the next frame.
    m_Effects.Step(dt);
    m_Stage.Process(dt);
    m_Score_Number.Process(dt);
    m_UI_Item.Process(dt);
    m_Popup_Pause.Process(dt);
    m_Popup_Fail.Process(dt);
    m_Popup_Result_Success.Process(dt);
    m_Popup_Result_Fail.Process(dt);
    m_Popup_Friend.Process(dt);
    Effect_Direction_Process(dt);
    // The star-sound spacing is counted by the effects' own step, which runs without the scene too.
}

// ---------------------------------------------------------------- hearts

void Scene_Stage::Heart_Clock(float dt) {
    // Time away in the background never reaches dt: count it from the saved period start.
    if (m_Heart_Recount) {
        m_Heart_Recount = false;
        if (g_Info.Get_Heart() < Info::HEART_MAX) Recount_Hearts();
    }
    // m_Heart_Time holds the seconds left until the next heart; 0 means that no period is running.
    if (m_Heart_Time <= 0) return;
    m_Heart_Time -= dt;
    if (m_Heart_Time > 0) return;
    // The check keeps a count that was filled meanwhile from going past HEART_MAX; the clock is
    // then stopped below.
    if (g_Info.Get_Heart() <= Info::HEART_MAX - 1) {
        g_Info.Set_Heart(g_Info.Get_Heart() + 1);
        g_Info.Save();
    }
    m_Heart_Time = g_Info.Get_Heart() >= Info::HEART_MAX ? 0.0f : static_cast<float>(Info::HEART_SECONDS);
    g_Info.Save_Heart(0);
}

// Works out the hearts gained from the clock alone. With 2 * HEART_SECONDS + 50 seconds gone by,
// gained is 2 and into is 50: two hearts are added and, if that does not fill the count, the next
// one is due in HEART_SECONDS - 50 seconds.
void Scene_Stage::Recount_Hearts() {
    int32_t hearts = g_Info.Get_Heart();
    if (hearts < 0) hearts = 0;
    if (hearts <= Info::HEART_MAX - 1) {
        // A clock set back never takes hearts away: the running period then starts now.
        int64_t elapsed = static_cast<int64_t>(eng::rt().clock().seconds()) - static_cast<int64_t>(g_Info.Load_Heart());
        if (elapsed < 0) elapsed = 0;
        const int64_t gained = elapsed / Info::HEART_SECONDS;
        const int64_t into = elapsed % Info::HEART_SECONDS;
        const int64_t total = hearts + gained;
        // The sum is capped in 64 bits before the cast, so a very long absence cannot overflow the
        // count.
        g_Info.Set_Heart(static_cast<int32_t>(total > Info::HEART_MAX ? Info::HEART_MAX : total));
        if (g_Info.Get_Heart() >= Info::HEART_MAX) {
            m_Heart_Time = 0;
            g_Info.Save_Heart(0);
        } else {
            m_Heart_Time = static_cast<float>(Info::HEART_SECONDS - into);
            // The saved start lies back by the seconds in into, so the part already waited counts
            // at the next recount too.
            g_Info.Save_Heart(-static_cast<long>(into));
        }
        if (gained > 0) g_Info.Save();
        eng::log("===>> 시간 계산 하트 증가. [%d] => [%d]", static_cast<int>(gained), g_Info.Get_Heart());
    }
}

// ---------------------------------------------------------------- the popups' interface

void Scene_Stage::Set_Hide() {
    if (m_pBG_Black) {
        // Stops a fade-out begun by Set_Show; its closing callback would otherwise hide the layer
        // after it was shown again.
        m_pBG_Black->stopAllActions();
        m_pBG_Black->setVisible(true);
        m_pBG_Black->setOpacity(0);
        m_pBG_Black->runAction(eng::fadeTo(0.3f, 80));
    }
    Set_Run(false);
    m_UI_Item.Set_Run(false);
}

void Scene_Stage::Set_Show() {
    if (m_pBG_Black) {
        m_pBG_Black->stopAllActions();
        m_pBG_Black->runAction(eng::seq({eng::fadeTo(0.3f, 0), eng::callN([this](eng::Node* n) { Callback_BG_Black(n); })}));
    }
    // During the tutorial only the light comes back: input stays off until
    // SS_Tutorial::Callback_Close calls Set_Run itself.
    if (m_SS_Tutorial.Is_Tutorial()) return;
    Set_Run(true);
    m_UI_Item.Set_Run(true);
}

void Scene_Stage::Callback_BG_Black(eng::Node* node) {
    if (node) node->setVisible(false);
}

void Scene_Stage::Set_UI_Top(bool show, bool board) {
    if (m_pUI_Top) {
        // An unfinished slide is stopped first, so the new one starts from where the node is and
        // two moves do not pull at it together.
        m_pUI_Top->stopAllActions();
        m_pUI_Top->runAction(show ? eng::easeOut(eng::moveTo(0.15f, kUI_Top_Shown), 2)
                                  : eng::easeIn(eng::moveTo(0.15f, kUI_Top_Hidden), 2));
    }
    if (eng::Sprite* gage = m_Rank_Gage.Get_SPR()) {
        gage->stopAllActions();
        gage->runAction(show ? eng::easeOut(eng::moveTo(0.15f, kGage_Shown), 2)
                             : eng::easeIn(eng::moveTo(0.15f, kGage_Hidden), 2));
    }
    if (board) m_Stage.Set_Visible(show);
}

void Scene_Stage::Set_UI_Bottom(bool show) {
    if (m_pMain_Menu) {
        m_pMain_Menu->stopAllActions();
        m_pMain_Menu->runAction(show ? eng::easeOut(eng::moveTo(0.15f, kMenu_Shown), 2)
                                     : eng::easeIn(eng::moveTo(0.15f, kMenu_Hidden), 2));
    }
    if (show) {
        m_UI_Item.Set_Show();
    } else {
        m_UI_Item.Set_Hide();
    }
}

// Switches the scene's input: its flag, the main menu and the items. The board has a run flag of
// its own, which On_Ready_End and the tutorial set separately.
void Scene_Stage::Set_Run(bool run) {
    m_Run_Flag = run;
    if (m_pMain_Menu) m_pMain_Menu->setEnabled(run);
    m_UI_Item.Set_Run(run);
}

// Touches the main menu alone; m_Run_Flag and the items keep their state, unlike with Set_Run.
void Scene_Stage::Set_Run_Tutorial(bool run) {
    if (m_pMain_Menu) m_pMain_Menu->setEnabled(run);
}

void Scene_Stage::On_Start() {
    eng::log("Puzzle : Scene_Stage::On_Start()");
    m_UI_Ready.Set_Visible(true);
}

void Scene_Stage::On_Ready_End() {
    Set_Run(true);
    if (g_MUSIC_TYPE != 2) {
        g_MUSIC_TYPE = 2;
        g_Resource.Play_Music("MUSIC_PLAY.mp3", true);
    }
    if (!g_Info.Get_Event_Play()) {
        // The tutorial decides by itself whether the stage has pages. If it has, it has put the
        // board into STAGE_STATE_TUTORIAL, so the run just allowed is taken back and the return
        // skips STAGE_STATE_PLAY, which SS_Tutorial::Callback_Close sets later.
        m_SS_Tutorial.Init_SS_Tutorial(this, &m_Stage, m_pUI_Top, g_Info.Get_Stage_Select());
        if (m_SS_Tutorial.Is_Tutorial()) {
            eng::log("===> STAGE_TUTORIAL !!");
            Set_Run(false);
            m_Stage.Set_Run(0);
            return;
        }
    }
    m_Stage.Set_State(STAGE_STATE_PLAY);
}

// The start banner counts as a popup here too; the tutorial and m_Popup_Friend do not.
bool Scene_Stage::Is_Popup_Visible() {
    return m_UI_Ready.Get_Visible() || m_Popup_Pause.Get_Visible() || m_Popup_Success.Get_Visible() ||
           m_Popup_Fail.Get_Visible() || m_Popup_Result_Success.Get_Visible() || m_Popup_Result_Fail.Get_Visible() ||
           m_Popup_Heart.Get_Visible();
}

void Scene_Stage::Callback_Shop_Heart(eng::Node*) {
    g_Resource.Play_Sound("SOUND_BUTTON.wav");
    // The popup's type follows from the hearts held at the moment of the press.
    m_Popup_Heart.Set_Visible(true, Popup_Heart::Type_Of_Hearts(g_Info.Get_Heart()));
}

// ---------------------------------------------------------------- the board's effects

void Scene_Stage::Set_Effect_Arrow(float x, float y, CBlock* piece, float scale, uint8_t dir, int32_t team) {
    m_Effects.Set_Effect_Arrow(x, y, piece, scale, dir, team);
}

void Scene_Stage::Set_Effect_Explosion(float x, float y, CBlock* piece, float scale) {
    m_Effects.Set_Effect_Explosion(x, y, piece, scale);
}

void Scene_Stage::Set_Effect_Small_Cross(float x, float y, CBlock* piece, bool add) {
    m_Effects.Set_Effect_Small_Cross(x, y, piece, add);
}

void Scene_Stage::Set_Effect_Big_Cross(float x, float y, CBlock* piece) { m_Effects.Set_Effect_Big_Cross(x, y, piece); }

// The answer comes from m_Effects and returns to the caller unchanged.
uint8_t Scene_Stage::Set_Effect_Core(CBlock* piece) { return m_Effects.Set_Effect_Core(piece); }

void Scene_Stage::Set_Effect_Lightning(float x, float y, CBlock* source, CBlock* target, uint8_t sugar) {
    m_Effects.Set_Effect_Lightning(x, y, source, target, sugar);
}

void Scene_Stage::Set_Effect_Tresure(uint8_t kind, float x, float y, uint8_t special) {
    m_Effects.Set_Effect_Tresure(kind, x, y, special);
}

void Scene_Stage::Set_Effect_Candy(float x, float y) { m_Effects.Set_Effect_Candy(x, y); }

void Scene_Stage::Set_Effect_Ginger(float x, float y) { m_Effects.Set_Effect_Ginger(x, y); }

void Scene_Stage::Set_Effect_Box(uint8_t kind, Slot* cell, float x, float y, uint8_t sugar) {
    m_Effects.Set_Effect_Box(kind, cell, x, y, sugar);
}

void Scene_Stage::Set_Effect_ANI(uint8_t type, float x, float y, float scale) { m_Effects.Set_Effect_ANI(type, x, y, scale); }

void Scene_Stage::Set_Effect_Bonus(int32_t index, float x, float y) { m_Effects.Set_Effect_Bonus(index, x, y); }

void Scene_Stage::Set_Effect_Part(uint8_t kind, float x, float y, uint8_t level) { m_Effects.Set_Effect_Part(kind, x, y, level); }

void Scene_Stage::Set_Effect_Number(float x, float y, int32_t score) { m_Effects.Set_Effect_Number(x, y, score); }

void Scene_Stage::Set_Effect_Circle(float x, float y, float scale, float time) { m_Effects.Set_Effect_Circle(x, y, scale, time); }

void Scene_Stage::Set_Effect_Twinkle(float x, float y) { m_Effects.Set_Effect_Twinkle(x, y); }

void Scene_Stage::Set_Effect_Twinkle(float x, float y, int32_t n) { m_Effects.Set_Effect_Twinkle(x, y, n); }

void Scene_Stage::Set_Effect_Match(float x, float y, uint8_t kind) { m_Effects.Set_Effect_Match(x, y, kind); }

void Scene_Stage::Set_Effect_Combo(int32_t n) { m_Effects.Set_Effect_Combo(n); }

// Gives the caller a sprite picked by m_Effects; nothing about it is kept here.
eng::Sprite* Scene_Stage::Get_Effect_Block(CBlock* piece, uint8_t kind, uint8_t bomb) {
    return m_Effects.Get_Effect_Block(piece, kind, bomb);
}

void Scene_Stage::Set_Block_Refresh() { m_Effects.Set_Block_Refresh(); }
