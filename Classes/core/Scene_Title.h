// The title scene: atlas loading, the loading worker, the terms boxes, sign-in and the menu.
#pragma once

#include <atomic>

#include "Box_FaceBook.h"
#include "Box_Terms.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"

class Menu_Ex;
struct Title_Thread_Arg;

class Scene_Title : public eng::Layer {
public:
    enum Mode { MODE_LOADING = 0, MODE_TERMS = 1, MODE_TITLE = 2 };
    static constexpr int LOADING_STARTED = 100;  // loading step once the worker runs
    static constexpr int TERMS_GOOGLE_WAIT = 200;
    static constexpr int TERMS_DONE = 3;
    // The host's sign-in answers are awaited this long before the title goes on without them.
    static constexpr float SIGN_IN_TIMEOUT = 15.0f;

    static Scene_Title* create();
    // Nothing in the game calls it: every caller builds its own scene around create().
    static eng::Scene* createScene();

    Scene_Title();
    ~Scene_Title() override;

    void onEnterDone() override;
    bool init() override;
    bool onTouchBegan(const eng::Touch& touch) override;
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyReleased(eng::Key key) override;

    void updateTime_Process(float dt);

    // The worker's two steps; ThreadFunction runs both under the process-wide mutex.
    void Load_Thread();
    void Load_Complete();
    static void* ThreadFunction(void* arg);

    // The eleven atlases the first title loads one per frame, all at once: for a scene shown
    // without the title before it (the desktop host's editor).
    static void Load_All_Atlases();
    static bool CHK_Terms_Agree();
    static void Save_Terms_Agree();
    void checkIfGSisReady();

    void Set_Hide();
    void Set_Show();
    void Set_Run(bool run);

    void Callback_Title();
    void Callback_Start(eng::Node* sender);
    void Callback_Facebook(eng::Node* sender);
    void Callback_Rank(eng::Node* sender);
    void Callback_Achievement(eng::Node* sender);
    void Callback_MoreGame(eng::Node* sender);
    void Callback_Share(eng::Node* sender);
    void Callback_GameCenter(eng::Node* sender);
    void Callback_Quit_O(eng::Node* sender);
    void Callback_Quit_X(eng::Node* sender);
    void PopUp_Quit(bool show);

    void configReq();

    // Inspection (tests).
    int Get_Mode() const { return m_Mode; }
    int Get_Percentage() const { return m_Percent; }
    int Get_Loading_Step() const { return m_Loading_Step; }
    int Get_Terms_Step() const { return m_Terms_Step; }
    int Get_Title_Step() const { return m_Title_Step; }
    bool Get_Run() const { return m_bRun; }
    bool Get_Signed_In() const { return m_bSigned_In; }
    Box_Terms* Get_Box_Terms(int index) { return index == 0 ? &m_Box_Terms_A : &m_Box_Terms_B; }
    Box_FaceBook* Get_Box_FaceBook() { return &m_Box_FaceBook; }
    eng::Sprite* Get_Background() const { return m_pBackground; }
    eng::Label* Get_Percent_Label() const { return m_pPercent; }
    Menu_Ex* Get_Title_Menu() const { return m_pMenu; }
    eng::MenuItem* Get_Button(int index) const;  // 0..6 in the menu's order
    eng::Sprite* Get_Quit_Popup() const { return m_pQuit_Panel; }
    eng::Node* Get_Dim() const { return m_pDim; }

    const char* typeName() const override { return "Scene_Title"; }

private:
    void Load_Atlas();
    void Show_Percentage();
    void Check_Sign_In(float dt);
    void Process_Terms(float dt);
    void Process_Title(float dt);
    void Hide_Loading();
    void Build_Title();
    void Start_Sign_In();
    // A "backend not ready" answer: the next check of the backend, now or after its wait.
    void Backend_Not_Ready();
    void Check_Backend_Later();
    void Give_Up_Backend();

    Box_Terms m_Box_Terms_A;
    Box_Terms m_Box_Terms_B;
    Box_FaceBook m_Box_FaceBook;

    bool m_bRun = true;
    std::atomic<int> m_Mode = MODE_LOADING;
    bool m_bEntered = false;
    int m_Loading_Step = 0;
    std::atomic<int> m_Percent = 0;
    std::atomic<int> m_Terms_Step = 0;
    float m_Close_Timer = 0;
    int m_Quit_Guard = 0;
    int m_Title_Step = 0;
    bool m_bSigned_In = false;
    bool m_bLeaving = false;
    // Seconds the title has waited for a sign-in answer, and for the game-service answer.
    float m_Sign_In_Wait = 0;
    float m_Google_Wait = 0;
    bool m_bBackend_Wait = false;  // a check of the backend is waiting to run
    // The worker's argument while it is pending or running (guarded by the mutex).
    Title_Thread_Arg* m_pThread_Arg = nullptr;

    eng::Sprite* m_pBackground = nullptr;
    eng::Sprite* m_pLoading = nullptr;
    eng::Label* m_pPercent = nullptr;
    eng::Node* m_pDim = nullptr;
    eng::Skeleton* m_pTitle_Logo = nullptr;
    eng::Sprite* m_pRate_Mark = nullptr;
    eng::MenuItem* m_pButton[7] = {};
    eng::Label* m_pFacebook_Label = nullptr;
    Menu_Ex* m_pMenu = nullptr;
    eng::Sprite* m_pQuit_Panel = nullptr;
    Menu_Ex* m_pQuit_Menu = nullptr;
};
