// The stage loader: 41 steps, one per frame, behind a percentage. Everything play needs is made
// here, so that play itself creates no node.
#include <cstdio>

#include "CResource.h"
#include "GAME_TEXT.h"
#include "Global_Func.h"
#include "Host_Call.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Scene_Stage.h"
#include "Stage_UI.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/platform.h"
#include "engine/runtime.h"

namespace {

// The percentage shown after each of the steps 0 to 39.
const int kPercent[Scene_Stage::LOADING_STEPS - 1] = {1,  3,  4,  5,  6,  9,  11, 12, 14, 16, 18, 19, 21, 22,
                                                      25, 27, 29, 32, 33, 35, 38, 41, 45, 47, 49, 53, 57, 60,
                                                      63, 67, 70, 73, 75, 78, 82, 85, 90, 93, 97, 100};

}  // namespace

int Scene_Stage::Loading() {
    Get_Time_Delta();
    if (m_Loading_Step == LOADING_STEPS - 1) {
        Run_Loading_Step(m_Loading_Step);
        return 0;
    }
    if (m_Loading_Step < 0 || m_Loading_Step >= LOADING_STEPS - 1) return 0;
    const int32_t step = m_Loading_Step++;
    Run_Loading_Step(step);
    if (m_Map_Missing) return kPercent[step];
    char text[600];
    std::snprintf(text, sizeof text, "%s (%d%%)", g_TEXT.Get_Text(0), kPercent[step]);
    if (m_pLoading_Label) m_pLoading_Label->setText(text);
    return kPercent[step];
}

void Scene_Stage::Run_Loading_Step(int32_t step) {
    switch (step) {
        case 0: Load_Map(); break;
        case 1: Build_UI_Top(); break;
        case 2: Build_Rank_Gage(); break;
        case 3: Build_Score_Number(); break;
        case 4: Build_Level_Label(); break;
        case 5: Build_Goals(); break;
        case 6: Build_Moves_Number(); break;
        case 7: Build_Main_Menu(); break;
        case 8: Build_Item_Bar(); break;
        case 9: m_Popup_Pause.Init_Popup_Pause(this); break;
        case 10: m_Popup_Result_Success.Init_Popup_Result_Success(this); break;
        case 11: m_Popup_Result_Fail.Init_Popup_Result_Fail(this); break;
        case 12: Build_Login(); break;
        case 13: Build_Friends(); break;
        case 14: Build_Board(); break;
        case 15: m_Effects.Init_Effect_Block(); break;
        case 16: m_Effects.Init_Twinkle(); break;
        case 17: m_Effects.Init_Circle(); break;
        case 18: m_Effects.Init_Combo(); break;
        case 19: m_Effects.Init_Arrow(); break;
        case 20: m_Effects.Init_Explosion(); break;
        case 21: m_Effects.Init_Big_Cross(); break;
        case 22: m_Effects.Init_Lightning(); break;
        case 23: m_Effects.Init_Kind_Explosion(); break;
        case 24: m_Effects.Init_Part(); break;
        case 25: m_Effects.Init_Tresure(); break;
        case 26: m_Effects.Init_ANI(); break;
        case 27: m_Effects.Init_Number(); break;
        case 28: m_Effects.Init_Bonus(); break;
        case 29: m_Effects.Init_Bonus_Tail(); break;
        case 30: Build_Directions(); break;
        case 31: m_Effects.Init_Box(); break;
        case 32: m_Effects.Init_Candy(); break;
        case 33: m_Effects.Init_Ginger(); break;
        case 34: m_Effects.Init_Star(); break;
        case 35: Build_Start_Overlays(); break;
        case 36: m_Popup_Success.Init_Popup_Success(this); break;
        case 37: m_Popup_Fail.Init_Popup_Fail(this); break;
        case 38: Publish_Scene(); break;
        case 39: Dim_For_Start(); break;
        case 40: Show_Play(); break;
        default: break;
    }
}

void Scene_Stage::Load_Map() {
    if (!m_Stage.Load()) Leave_Missing_Map();
}

void Scene_Stage::Build_UI_Top() {
    m_pUI_Top = eng::Sprite::withFrame("ui_top.png");
    m_pUI_Top->setAnchor(0.5f, 0.5f);
    m_pUI_Top->setPosition(240, 400);
    m_pUI_Top->setVisible(false);
    addChild(m_pUI_Top, 11);
}

void Scene_Stage::Build_Rank_Gage() {
    m_Rank_Gage.Init(this, 40, 780, 60, 23, g_Resource.Get_Map_Grade_Score(2), 9);
    m_Rank_Gage.Set_Visible(false);
}

void Scene_Stage::Build_Score_Number() {
    m_Score_Number.Init(m_pUI_Top, 70, 748);
    m_Score_Number.Set_Number(0, false, 0.75f);
    if (eng::Label* l = m_Score_Number.Get_TTF()) {
        l->setAnchor(0.5f, 0.5f);
        l->setColor(eng::Color3(68, 24, 0));
        l->setFontSize(18);
    }
    Set_Score(0, false);
}

void Scene_Stage::Build_Level_Label() {
    const int32_t number = g_Info.Get_Event_Play() ? g_Info.Get_Event_Stage() + 1 : g_Info.Get_Stage_Select() + 1;
    char text[600];
    std::snprintf(text, sizeof text, "%s : %d", g_TEXT.Get_Text(39), number);
    m_pLevel_Label = eng::Label::make(text, "Arial", 14);
    m_pLevel_Label->setAnchor(0.5f, 0.5f);
    m_pLevel_Label->setColor(eng::Color3(255, 255, 255));
    m_pLevel_Label->setPosition(252, 784);
    m_pUI_Top->addChild(m_pLevel_Label, 0);
}

void Scene_Stage::Build_Moves_Number() {
    m_Moves_Number.Init_SPR_Number(m_pUI_Top, 2);
    m_Moves_Number.Make_Digits(SPR_Number::kInt_Digits);
    m_Moves_Number.Set_AnchorPoint(eng::Vec2(0.5f, 0.5f));
    m_Moves_Number.Set_Position(eng::Vec2(423, 755));
    Set_Moves(g_Resource.Get_Map_Target_Moves(), false);
}

void Scene_Stage::Build_Main_Menu() {
    m_pPause_Button =
        eng::SpriteItem::make(eng::Sprite::withFrame("btn_pause.png"), eng::Sprite::withFrame("btn_pause.png"),
                              eng::Sprite::withFrame("btn_pause.png"), [this](eng::Node* sender) { Callback_Pause(sender); });
    m_pPause_Button->setAnchor(0.5f, 0.5f);
    m_pPause_Button->setPosition(40, 55);
    m_pMain_Menu = Menu_Ex::createWithArray({m_pPause_Button});
    m_pMain_Menu->setAnchor(0, 0);
    m_pMain_Menu->setPosition(0, 0);
    m_pMain_Menu->setVisible(false);
    m_pMain_Menu->setEnabled(m_Run_Flag);
    addChild(m_pMain_Menu, 10);
}

void Scene_Stage::Build_Item_Bar() {
    m_UI_Item.Init_UI_Item(this, m_pUI_Top);
    // Showing it builds the bar now rather than during play; it stays hidden until the last step.
    m_UI_Item.Set_Visible(true);
    m_UI_Item.Set_Visible(false);
}

// The login prompt the result popups and the heart shop open is made here, hidden, like the
// popups themselves.
void Scene_Stage::Build_Login() {
    m_Popup_Facebook.Init_Popup_Facebook(nullptr, this);
    m_Popup_Facebook.Prepare();
}

// The friends list (about 330 nodes) opens in a stage only for a player signed in, from the
// heart shop; signing in leaves the stage for the title, so nobody else can reach it here.
void Scene_Stage::Build_Friends() {
    m_Popup_Friend.Init_Popup_Friend(nullptr, this);
    if (IsFaceBook()) m_Popup_Friend.Prepare();
}

void Scene_Stage::Build_Board() {
    if (!m_Stage.Init_Stage(this)) {
        Leave_Missing_Map();
        return;
    }
    m_Stage.Set_Visible(false);
    m_Effects.Init(&m_Stage, this, m_pUI_Top);
}

// The start banner, the dim sprite behind popups, the character on the head-up display, the
// tutorial's pages and what using an item shows (a light step: the board and its skeleton files
// are in by now).
void Scene_Stage::Build_Start_Overlays() {
    m_UI_Ready.Init_UI_Ready(this);
    m_pBG_Black = eng::Sprite::make();
    m_pBG_Black->setColor(eng::Color3::black());
    m_pBG_Black->setTextureRect(eng::Rect(0, 0, 480, 800));
    m_pBG_Black->setAnchor(0.5f, 0.5f);
    m_pBG_Black->setPosition(240, 400);
    m_pBG_Black->setOpacity(80);
    m_pBG_Black->setVisible(false);
    addChild(m_pBG_Black, 101);
    m_pCHAR_Ani = Stage_UI::Make_Character(g_Info.Get_Event_Play(), g_Info.Get_Stage_Select());
    m_pCHAR_Ani->setPosition(0, 0);
    eng::Skeleton* character = m_pCHAR_Ani;
    m_pCHAR_Ani->setCompleteListener([character](int, int) { character->setVisible(false); });
    m_pCHAR_Ani->setVisible(false);
    m_pUI_Top->addChild(m_pCHAR_Ani, 1001);
    if (!g_Info.Get_Event_Play()) m_SS_Tutorial.Prepare_SS_Tutorial(m_pUI_Top, g_Info.Get_Stage_Select());
    m_UI_Item.Prepare_Use();
}

// Published only now: from here on the app's background pause may act on the scene, whose
// board and pause popup are ready.
void Scene_Stage::Publish_Scene() {
    m_Heart_Time = 0;
    Recount_Hearts();
    m_Popup_Heart.Init_Popup_Heart(nullptr, nullptr, this);
    m_Popup_Heart.Set_Popup_Friend(&m_Popup_Friend);
    m_Popup_Heart.Prepare();
    m_Popup_Pending = -1;
    g_pScene_Stage = this;
    eng::log("Puzzle : g_pScene_Stage  =   this");
}

void Scene_Stage::Dim_For_Start() {
    m_Item_Used = 0;
    Set_Hide();
}

void Scene_Stage::Show_Play() {
    if (m_pLoading_Label) m_pLoading_Label->setVisible(false);
    m_pUI_Top->setVisible(true);
    m_pMain_Menu->setVisible(true);
    m_UI_Item.Set_Visible(true);
    m_Rank_Gage.Set_Visible(true);
    m_Stage.Set_Visible(true);
    m_pHelp_SPR->setVisible(false);
    // Last, so they stay above what the loader made, as when play made them.
    m_Stage.Make_Boosters();
    m_Loading_Step = LOADING_DONE;
    m_Start_Phase = 1;
    m_Stage.Prev_Area();
}

void Scene_Stage::Leave_Missing_Map() {
    if (m_Map_Missing) return;
    m_Map_Missing = true;
    const bool event = g_Info.Get_Event_Play();
    const int32_t number =
        event ? CResource::Get_Event_Map_Index(g_Info.Get_Cafe(), g_Info.Get_Event_Stage()) + 1 : g_Info.Get_Stage_Select() + 1;
    char text[64];
    std::snprintf(text, sizeof text, event ? "Event_Map_%03d" : "Map_%03d", number);
    eng::log("===>> Scene_Stage : %s cannot be played, back to the world map", text);
    eng::rt().platform().messageBox(text, "맵 파일 없다");
    // Nothing was played: the heart the entry took comes back.
    if (m_Heart_Spent) {
        m_Heart_Spent = false;
        g_Info.Set_Heart(g_Info.Get_Heart() + 1);
        g_Info.Save();
    }
    if (m_pLoading_Label) m_pLoading_Label->setVisible(false);
    Set_Run(false);
    Stage_UI::Leave_To_Map();
}
