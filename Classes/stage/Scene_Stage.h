// The stage play scene: it loads one stage over 41 frames, spends a heart when its entering
// fade ends, runs the board every frame, shows the goals, score and moves on the head-up
// display, routes touches and the back key, and saves the result when the stage is won.
//
// It is the board's host (Stage_Host), the host of its own popups and widgets
// (Stage_Scene_Host) and the owner of the pooled effects (Stage_Effects_Owner). The work is
// spread over Scene_Stage.cpp (life cycle, frame loop, hearts, the interface the popups use and
// the board's effect calls), Scene_Stage_Loader.cpp (the 41 loading steps),
// Scene_Stage_HUD.cpp (goals, score and moves), Scene_Stage_Input.cpp (touches, back key and
// pause), Scene_Stage_Result.cpp (end states and the saved win) and Scene_Stage_Arrows.cpp
// (the gravity-direction arrows).
#pragma once

#include <cstdint>

#include "Popup_Facebook.h"
#include "Popup_Fail.h"
#include "Popup_Friend.h"
#include "Popup_Heart.h"
#include "Popup_Pause.h"
#include "Popup_Result_Fail.h"
#include "Popup_Result_Success.h"
#include "Popup_Success.h"
#include "SPR_Number.h"
#include "SS_Tutorial.h"
#include "Stage.h"
#include "Stage_Effects.h"
#include "Stage_Host.h"
#include "Stage_Scene_Host.h"
#include "Stage_Goals.h"
#include "UI_Item.h"
#include "UI_Ready.h"
#include "Util_Number.h"
#include "Util_Rank_Gage.h"
#include "engine/label.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"

class Menu_Ex;

// One goal on the head-up display: its numbers (Type, Count, Real_Count) and their pictures.
class Target_Text : public Goal_Record {
public:
    Target_Text();
    ~Target_Text();

    eng::Sprite* SPR_Icon;  // none for an empty goal slot
    SPR_Number Number;      // what is left
    eng::Sprite* SPR_Check;
};

class Scene_Stage : public Stage_Host, public Stage_Scene_Host, public Stage_Effects_Owner {
public:
    static constexpr int32_t LOADING_DONE = 10000;
    static constexpr int32_t LOADING_STEPS = 41;
    static constexpr int GOAL_MAX = Stage_Goals::GOAL_MAX;
    static constexpr int DIRECTION_MAX = 32;

    static Scene_Stage* create();
    // Nothing in the game calls it: every caller builds its own scene around create().
    static eng::Scene* createScene();

    Scene_Stage();
    ~Scene_Stage() override;
    bool init() override;
    // The entering fade has ended (the engine's name for onEnterTransitionDidFinish).
    void onEnterDone() override;
    void onExit() override;
    bool onTouchBegan(const eng::Touch& touch) override;
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyReleased(eng::Key key) override;

    // ---- frame loop and loading ----
    void updateTime_Process(float dt);
    // One loading step; the percentage shown for it (0 for the last step).
    int Loading();
    int32_t Get_Loading_Step() const { return m_Loading_Step; }
    int32_t Get_Start_Phase() const { return m_Start_Phase; }
    int32_t Get_Popup_Pending() const { return m_Popup_Pending; }
    // The map could not be played: the scene leaves for the world map.
    bool Get_Map_Missing() const { return m_Map_Missing; }

    // ---- Stage_Scene_Host ----
    void Set_Hide() override;
    void Set_Show() override;
    float Get_Heart_Time() override { return m_Heart_Time; }
    Popup_Facebook* Get_Popup_Facebook() override { return &m_Popup_Facebook; }
    Popup_Heart* Get_Popup_Heart() override { return &m_Popup_Heart; }
    Popup_Result_Success* Get_Popup_Result_Success() override { return &m_Popup_Result_Success; }
    Popup_Result_Fail* Get_Popup_Result_Fail() override { return &m_Popup_Result_Fail; }
    Stage* Get_Stage() override { return &m_Stage; }
    void Set_UI_Top(bool show, bool board) override;
    void Set_UI_Bottom(bool show) override;
    void Set_Run(bool run) override;
    void Set_Run_Tutorial(bool run) override;
    void On_Ready_End() override;
    bool Is_Popup_Visible() override;
    Menu_Ex* Get_Main_Menu() override { return m_pMain_Menu; }
    void Callback_Shop_Heart(eng::Node* sender) override;
    void On_Start();
    void Callback_BG_Black(eng::Node* node);

    // ---- touches, back key, pause (Scene_Stage_Input.cpp) ----
    void Callback_Pause(eng::Node* sender);
    // The app goes to the background.
    void On_Pause();
    Popup_Pause* Get_Pause() { return &m_Popup_Pause; }
    bool Get_SS_Box_Pause_Visible() const { return m_Popup_Pause.Get_Visible(); }
    bool Get_SS_Box_Shop_Visible() const { return false; }

    // ---- goals, score and moves (Scene_Stage_HUD.cpp) ----
    int32_t Get_Score() override { return m_Score; }
    void Set_Score(int32_t score, bool flag) override;
    int32_t Get_Moves() override { return m_Moves; }
    void Set_Moves(int32_t moves, bool flag) override;
    int32_t Get_Moves_Pre() override { return m_Moves_Pre; }
    void Set_Moves_Pre(int32_t moves) override;
    void Set_Target_Count(int32_t amount, uint8_t kind) override;
    bool Target_Complete() override;
    int32_t Get_TARGET_TEXT_Count(int32_t index) override;
    Target_Text* Get_TARGET_TEXT(int32_t index);
    void Set_Target_Real_Count(int32_t amount, uint8_t kind) override;
    int32_t Get_Target_Real_Count() override { return m_Target[0].Real_Count; }
    int32_t Get_Target_Count(uint8_t kind);
    void Set_Shop(int32_t ignored, int32_t moves);
    void Alarm_Move_Count();
    eng::Vec2 Get_Target_Icon_Position(int index) override;
    eng::Vec2 Get_Moves_Position() override { return eng::Vec2(423, 755); }

    // ---- end states and the saved win (Scene_Stage_Result.cpp) ----
    void Set_UI(uint8_t ui) override;
    void Callback_CHAR_Success_Show(eng::Node* node);
    void Callback_CHAR_Fail_Show(eng::Node* node);
    // Stars for a score against the stage's three grade scores.
    static uint8_t Stars_For(int32_t score, int32_t one, int32_t two, int32_t three);

    // ---- gravity-direction arrows (Scene_Stage_Arrows.cpp) ----
    void Effect_Direction_Process(float dt);
    void Effect_Direction_Reset() override;
    int32_t Get_Direction_State() const { return m_Direction_State; }
    int32_t Get_Direction_Count() const { return m_Direction_Count; }
    float Get_Direction_Time() const { return m_Direction_Time; }
    eng::Sprite* Get_Direction_SPR(int i) const { return i >= 0 && i < DIRECTION_MAX ? m_pDirection_SPR[i] : nullptr; }
    Slot* Get_Direction_Slot(int i) const { return i >= 0 && i < DIRECTION_MAX ? m_pDirection_Slot[i] : nullptr; }

    // ---- what the board waits on ----
    bool Get_Explosion() override { return m_Effects.Get_Explosion(); }
    bool IsArrow() override { return m_Effects.IsArrow(); }
    bool Get_Match_Ready_Wait() override { return m_Effects.Get_Match_Ready_Wait(); }
    bool Is_Effect_Bomb() override { return m_Effects.Is_Effect_Bomb(); }
    int32_t Get_Item_Used() override { return m_Item_Used; }
    void Set_Item_Used(int32_t used) override { m_Item_Used = used; }
    bool CHK_Effect_Bonus() override { return m_Effects.CHK_Effect_Bonus(); }
    bool Is_Tutorial() override { return m_SS_Tutorial.Is_Tutorial(); }

    // ---- the board's effects, run by the pooled effects ----
    void Set_Effect_Arrow(float x, float y, CBlock* piece, float scale, uint8_t dir, int32_t team) override;
    void Set_Effect_Explosion(float x, float y, CBlock* piece, float scale) override;
    void Set_Effect_Small_Cross(float x, float y, CBlock* piece, bool add) override;
    void Set_Effect_Big_Cross(float x, float y, CBlock* piece) override;
    uint8_t Set_Effect_Core(CBlock* piece) override;
    void Set_Effect_Lightning(float x, float y, CBlock* source, CBlock* target, uint8_t sugar) override;
    void Set_Effect_Tresure(uint8_t kind, float x, float y, uint8_t special) override;
    void Set_Effect_Candy(float x, float y) override;
    void Set_Effect_Ginger(float x, float y) override;
    void Set_Effect_Box(uint8_t kind, Slot* cell, float x, float y, uint8_t sugar) override;
    void Set_Effect_ANI(uint8_t type, float x, float y, float scale) override;
    void Set_Effect_Bonus(int32_t index, float x, float y) override;
    void Set_Effect_Part(uint8_t kind, float x, float y, uint8_t level) override;
    void Set_Effect_Number(float x, float y, int32_t score) override;
    void Set_Effect_Circle(float x, float y, float scale, float time) override;
    void Set_Effect_Twinkle(float x, float y) override;
    void Set_Effect_Twinkle(float x, float y, int32_t n) override;
    void Set_Effect_Match(float x, float y, uint8_t kind) override;
    void Set_Effect_Combo(int32_t n) override;
    eng::Sprite* Get_Effect_Block(CBlock* piece, uint8_t kind, uint8_t bomb) override;
    void Set_Block_Refresh() override;

    // ---- getters ----
    SS_Tutorial* Get_SS_Tutorial() { return &m_SS_Tutorial; }
    UI_Item* Get_UI_Item() { return &m_UI_Item; }
    UI_Ready* Get_UI_Ready() { return &m_UI_Ready; }
    Popup_Success* Get_Popup_Success() { return &m_Popup_Success; }
    Popup_Fail* Get_Popup_Fail() { return &m_Popup_Fail; }
    Popup_Friend* Get_Popup_Friend() { return &m_Popup_Friend; }
    Stage_Effects* Get_Effects() { return &m_Effects; }
    bool Get_Run() const { return m_Run_Flag; }
    Slot* Get_Touch_Down_Slot() const { return m_pTouch_Down_Slot; }
    bool Get_Result_Saved() const { return m_Result_Saved; }

    // Inspection (tests).
    eng::Sprite* Get_UI_Top() const { return m_pUI_Top; }
    eng::Label* Get_Loading_Label() const { return m_pLoading_Label; }
    eng::Label* Get_Level_Label() const { return m_pLevel_Label; }
    eng::Sprite* Get_BG_Black() const { return m_pBG_Black; }
    eng::Sprite* Get_Background() const { return m_pBackground; }
    eng::Sprite* Get_Help_SPR() const { return m_pHelp_SPR; }
    eng::Skeleton* Get_CHAR_Ani() const { return m_pCHAR_Ani; }
    eng::MenuItem* Get_Pause_Button() const { return m_pPause_Button; }
    Util_Rank_Gage* Get_Rank_Gage() { return &m_Rank_Gage; }
    Util_Number* Get_Score_Number() { return &m_Score_Number; }
    SPR_Number* Get_Moves_Number() { return &m_Moves_Number; }
    int32_t Get_Moves_Shown() const { return m_Moves_Shown; }

    const char* typeName() const override { return "Scene_Stage"; }

private:
    // Loader steps (Scene_Stage_Loader.cpp), in their order; the goals are laid out in
    // Scene_Stage_HUD.cpp and the arrows in Scene_Stage_Arrows.cpp.
    void Run_Loading_Step(int32_t step);
    void Load_Map();
    void Build_UI_Top();
    void Build_Rank_Gage();
    void Build_Score_Number();
    void Build_Level_Label();
    void Build_Goals();
    void Build_Moves_Number();
    void Build_Main_Menu();
    void Build_Item_Bar();
    void Build_Login();
    void Build_Friends();
    void Build_Board();
    void Build_Directions();
    void Build_Start_Overlays();
    void Publish_Scene();
    void Dim_For_Start();
    void Show_Play();
    void Leave_Missing_Map();
    // Hearts.
    void Recount_Hearts();
    void Heart_Clock(float dt);
    // Goals.
    void Layout_Score_Goal(bool met);
    void Mark_Goal(Target_Text& t);
    void Show_Left(Target_Text& t, int32_t left);
    void Bounce(Target_Text& t, bool score);
    void Final_Success();

    // Members in the order the scene is built and torn down: the head-up display, the board
    // and its effects, then the widgets and popups shown over play.
    eng::FrameStore* m_pCache = nullptr;
    eng::Sprite* m_pBackground = nullptr;
    eng::Sprite* m_pUI_Top = nullptr;
    eng::Label* m_pLoading_Label = nullptr;
    eng::Label* m_pLevel_Label = nullptr;
    int32_t m_Loading_Step = 0;
    eng::Sprite* m_pBG_Black = nullptr;
    Util_Rank_Gage m_Rank_Gage;
    Util_Number m_Score_Number;
    Target_Text m_Target[GOAL_MAX];
    SPR_Number m_Moves_Number;
    Menu_Ex* m_pMain_Menu = nullptr;
    eng::MenuItem* m_pPause_Button = nullptr;
    int32_t m_Score = 0;
    int32_t m_Moves = 0;
    int32_t m_Moves_Pre = 0;
    int32_t m_Moves_Shown = -1;
    bool m_Run_Flag = true;
    Stage m_Stage;
    int32_t m_Start_Phase = 0;
    Stage_Effects m_Effects;
    eng::Sprite* m_pDirection_SPR[DIRECTION_MAX] = {};
    Slot* m_pDirection_Slot[DIRECTION_MAX] = {};
    int32_t m_Direction_Count = 0;
    float m_Direction_Time = 0;
    int32_t m_Direction_State = 2;
    UI_Ready m_UI_Ready;
    eng::Skeleton* m_pCHAR_Ani = nullptr;
    UI_Item m_UI_Item;
    Popup_Pause m_Popup_Pause;
    Popup_Success m_Popup_Success;
    Popup_Fail m_Popup_Fail;
    SS_Tutorial m_SS_Tutorial;
    eng::Sprite* m_pHelp_SPR = nullptr;
    Popup_Result_Success m_Popup_Result_Success;
    Popup_Result_Fail m_Popup_Result_Fail;
    Popup_Heart m_Popup_Heart;
    float m_Heart_Time = 0;
    Popup_Facebook m_Popup_Facebook;
    Popup_Friend m_Popup_Friend;
    int32_t m_Popup_Pending = 0;
    int32_t m_Item_Used = 0;
    Slot* m_pTouch_Down_Slot = nullptr;

    // Bookkeeping of our own.
    bool m_Entered = false;        // the entering fade is over: the banner may open
    bool m_Heart_Spent = false;    // the entering fade took a heart
    bool m_Heart_Recount = false;  // back from the background: count the hearts from the wall clock
    bool m_Map_Missing = false;    // the stage cannot be played; the scene is leaving
    bool m_Result_Saved = false;   // the win is saved once
};

// The stage play scene from loading step 38 until it leaves.
extern Scene_Stage* g_pScene_Stage;
