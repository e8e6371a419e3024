/*
 * Takes the player from the loading picture to a working title menu, one small step per frame.
 * updateTime_Process drives it all: m_Mode picks the stage, and m_Loading_Step, m_Terms_Step and
 * m_Title_Step count the steps inside a stage. After the atlases a worker loads the game state and
 * then sets the mode, while the main thread paints the percentage. Sign-in answers arrive in
 * global flags, where -10 means idle; they are polled once the mode has left loading. The worker
 * and the destructor share one mutex, so a title cannot be destroyed while its worker is using it.
 */
#include "Scene_Title.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "Byte_Codec.h"
#include "CResource.h"
#include "GAME_TEXT.h"
#include "Global_Func.h"
#include "Host_Call.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Remote_Config.h"
#include "Save_File.h"
#include "Scene_Main.h"
#include "Status_Flags.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/worker.h"

// What the worker is handed: the scene it loads for. The scene forgets it (under the mutex)
// if it goes before the worker ran.
struct Title_Thread_Arg {
    // Null once the title is destroyed; ThreadFunction then just deletes the holder.
    Scene_Title* scene;
};

namespace {

// Held by the loading worker for its whole run; the title's destructor takes it too, so the
// scene never goes away under a running worker.
std::mutex mutex;

// A worker on its own thread still running when the program exits would use the engine and
// the save state while they are destroyed: the exit waits for it (a bounded time).
std::mutex g_Exit_Mutex;
// Signalled after the count below is lowered; both are used under g_Exit_Mutex.
std::condition_variable g_Exit_Done;
// Raised before a threaded worker starts and lowered as its last act. It stays 0 in the other
// worker modes.
int g_Threads_Running = 0;
constexpr int kExit_Wait_Seconds = 10;

// Runs as an exit handler. The predicate is tested before sleeping, so a worker that has already
// finished costs no wait, and a spurious wake-up does not end the wait early. After 10 s the exit
// goes on regardless, with a log line.
void Wait_For_Worker() {
    std::unique_lock<std::mutex> lock(g_Exit_Mutex);
    if (!g_Exit_Done.wait_for(lock, std::chrono::seconds(kExit_Wait_Seconds), [] { return g_Threads_Running == 0; })) {
        eng::log("===>> Scene_Title : exit without waiting longer for the loading worker");
    }
}

const char kTerms_File[] = "Terms.txt";
const eng::Color3 kPanel_Color(244, 237, 200);
// One tag for the shrinking of Set_Hide and the growing of Set_Show, so either can stop the other
// half way.
constexpr int kScale_Action = 7001;
// After a "backend not ready" answer the backend is checked at once, then after waits that
// double from 1 s: checks at 0, 1, 3, 7 and 15 s. Every check of a visit counts, whichever
// answer it follows, so the fifth one ends the retries 15 s after the first answer, as long
// as the title waits for any sign-in answer.
constexpr int kBackend_Checks = 5;

// The shift is one less than the checks made: after 1 check 1 << 0 = 1 s, after 3 checks 1 << 2 =
// 4 s, after 4 checks 1 << 3 = 8 s. Counts of 0 and 1 both give 1 s, which keeps the shift from
// going negative.
float Backend_Wait(int checksMade) { return static_cast<float>(1 << (checksMade > 1 ? checksMade - 1 : 0)); }

// Atlases loaded one per frame, with the percentage shown after each.
struct Atlas_Step {
    const char* name;
    int percent;
};
const Atlas_Step kAtlas[] = {
    {"IMG_Gage_0", 3},   {"IMG_Lighting", 5}, {"IMG_Title", 9},    {"IMG_Popup", 13},   {"IMG_Main", 23},    {"IMG_Main_UI", 30},
    {"IMG_Main_BG", 37}, {"IMG_Game", 43},    {"IMG_Game_UI", 51}, {"IMG_Game_BG", 59}, {"IMG_Quorvan", 63},
};
// Also the loading step at which the worker is started: steps 0 to 10 load an atlas, step 11
// starts it.
constexpr int kAtlas_Count = static_cast<int>(sizeof kAtlas / sizeof kAtlas[0]);

void Add_Atlas(const char* name) {
    const std::string stem = name;
    eng::rt().frames().addAtlas(stem + ".plist", stem + ".png");
}

// The title menu in its order; the game-centre button never shows.
struct Button_Spec {
    const char* frame;
    eng::Vec2 at;
};
// The index ties this table to the enum below, to the handlers in Build_Title and to m_pButton, so
// all of them must keep the same order. The last entry shares its place with the board button,
// which works because it is hidden.
const Button_Spec kButtons[7] = {
    {"btn_long_green.png", {240, 275}}, {"btn_facebook.png", {240, 160}}, {"btn_board.png", {50, 62}},
    {"btn_achive.png", {130, 62}},      {"btn_moregame.png", {350, 62}},  {"btn_share.png", {430, 62}},
    {"btn_gamecenter.png", {50, 62}},
};
enum { BTN_START, BTN_FACEBOOK, BTN_RANK, BTN_ACHIEVE, BTN_MOREGAME, BTN_SHARE, BTN_GAMECENTER };

// A missing text gives an empty string, because building a std::string from a null pointer is
// undefined.
std::string Text_Or_Empty(int id) {
    const char* t = g_TEXT.Get_Text(id);
    return t ? t : "";
}

eng::SpriteItem* Frame_Item(const char* frame, eng::MenuItem::Callback cb) {
    eng::Sprite* image = eng::Sprite::withFrame(frame);
    return eng::SpriteItem::make(image, image, image, std::move(cb));
}

eng::Sprite* Icon(const char* frame, eng::Vec2 at) {
    eng::Sprite* s = eng::Sprite::withFrame(frame);
    s->setAnchor(0.5f, 0.5f);
    s->setPosition(at);
    return s;
}

void Play_Button() { g_Resource.Play_Sound("SOUND_BUTTON.wav"); }

// Language 0 brings in the terms stage and the rating mark.
bool Korean() { return g_Info.Get_Option()->Get_Language() == 0; }

}  // namespace

Scene_Title* Scene_Title::create() { return eng::create<Scene_Title>(); }

eng::Scene* Scene_Title::createScene() {
    eng::Scene* scene = eng::create<eng::Scene>();
    if (Scene_Title* layer = Scene_Title::create()) scene->addChild(layer);
    return scene;
}

Scene_Title::Scene_Title() = default;

// The lock waits for a running worker to finish. If the worker has not begun, clearing the
// holder's scene makes it skip the loading, and the holder is still deleted by the worker. A null
// m_pThread_Arg means no worker is pending.
Scene_Title::~Scene_Title() {
    std::lock_guard<std::mutex> lock(mutex);
    if (m_pThread_Arg) m_pThread_Arg->scene = nullptr;
}

// Also null for a valid index until Build_Title has filled the array.
eng::MenuItem* Scene_Title::Get_Button(int index) const { return index >= 0 && index < 7 ? m_pButton[index] : nullptr; }

bool Scene_Title::init() {
    if (!eng::Layer::init()) return false;
    setName("Scene_Title");
    // Each visit checks the backend afresh.
    g_GameSparks_Wait_Count = 0;

    m_pBackground = eng::Sprite::withFrame("title_bg.png");
    m_pBackground->setPosition(240, 400);
    // Load_Thread sets this flag, so the loading picture belongs to the first title of a run. A
    // later title starts with the background at its final scale of 2.0 and at title step 1, which
    // builds the menu without the shrinking from 4.0.
    if (!g_Info.Get_Start()) {
        m_pBackground->setScale(4.0f);
        m_Mode = MODE_LOADING;
        m_pLoading = eng::Sprite::withFrame("loading.png");
        m_pLoading->setAnchor(0.5f, 0.5f);
        m_pLoading->setPosition(240, 400);
        addChild(m_pLoading, 10);
        char text[256];
        std::snprintf(text, sizeof text, "%s (0%%)", Text_Or_Empty(0).c_str());
        m_pPercent = eng::Label::make(text, "Arial", 26);
        m_pPercent->setAnchor(0.5f, 0.5f);
        m_pPercent->setColor(eng::Color3::white());
        m_pPercent->setPosition(240, 250);
        addChild(m_pPercent, 10);
    } else {
        m_pBackground->setScale(2.0f);
        m_Mode = MODE_TITLE;
        m_Title_Step = 1;
    }
    addChild(m_pBackground, 0);

    m_pDim = eng::ColorLayer::make(eng::Color4(0, 0, 0, 80), eng::Size(480, 800));
    m_pDim->setVisible(false);
    addChild(m_pDim);

    m_Box_FaceBook.Init_SS_Box_FaceBook(this);

    schedule("updateTime_Process", [this](float dt) { updateTime_Process(dt); });
    configReq();
    return true;
}

void Scene_Title::onEnterDone() {
    eng::Layer::onEnterDone();
    setKeysEnabled(true);
    setTouchEnabled(true);
    m_bEntered = true;
}

void Scene_Title::configReq() { Remote_Config_Request(); }

// ---------------- per frame ----------------

void Scene_Title::updateTime_Process(float) {
    // Nothing is loaded or counted until onEnterDone has run, so the waits do not start early.
    if (!m_bEntered) return;
    const float dt = Get_Time_Delta();

    // The mode is read afresh for each test, since the worker may change it between them. While it
    // is still loading, sign-in answers stay in their flags untouched.
    if (m_Mode == MODE_LOADING) Load_Atlas();
    Show_Percentage();
    if (m_Mode != MODE_LOADING) Check_Sign_In(dt);

    // The game-service wait counts from when the automatic sign-in was started.
    if (m_Terms_Step == TERMS_GOOGLE_WAIT) {
        m_Google_Wait += dt;
    } else {
        m_Google_Wait = 0;
    }

    // Holds back the terms and the title until sign-in is settled. Check_Sign_In has to run before
    // this return: its timeout is what ends the wait when no answer comes.
    if (g_GameSparks_Finish == 0) return;
    if (m_Mode == MODE_TERMS) {
        Process_Terms(dt);
    } else if (m_Mode == MODE_TITLE) {
        Process_Title(dt);
    }
}

void Scene_Title::Load_All_Atlases() {
    for (const Atlas_Step& a : kAtlas) Add_Atlas(a.name);
}

// Loading one atlas per frame lets the percentage be drawn in between. After the last one (63
// percent) the step is 11, so the next frame starts the worker and jumps to LOADING_STARTED. That
// value matches neither branch, so the worker is started once.
void Scene_Title::Load_Atlas() {
    if (m_Loading_Step < kAtlas_Count) {
        Add_Atlas(kAtlas[m_Loading_Step].name);
        m_Percent = kAtlas[m_Loading_Step].percent;
        ++m_Loading_Step;
    } else if (m_Loading_Step == kAtlas_Count) {
        m_Loading_Step = LOADING_STARTED;
        eng::log("===>> Scene_Title::Lading() START");
        {
            // The block ends before the worker starts, because ThreadFunction takes the same mutex
            // and std::mutex is not recursive: a worker run on this thread would deadlock.
            std::lock_guard<std::mutex> lock(mutex);
            m_pThread_Arg = new Title_Thread_Arg{this};
        }
        // The worker gets the holder and not the scene, which may be gone by the time it runs.
        Title_Thread_Arg* arg = m_pThread_Arg;
        const bool threaded = eng::Worker::mode() == eng::Worker::Mode::Thread;
        if (threaded) {
            // Registered after the engine came up, so it runs before the engine goes at exit.
            static const bool registered = std::atexit(Wait_For_Worker) == 0;
            (void)registered;
            std::lock_guard<std::mutex> lock(g_Exit_Mutex);
            // Counted before the start, so an exit that comes right after it already waits.
            ++g_Threads_Running;
        }
        eng::Worker::start([arg, threaded] {
            ThreadFunction(arg);
            // The count was not raised in this mode, so it must not be lowered.
            if (!threaded) return;
            std::lock_guard<std::mutex> lock(g_Exit_Mutex);
            --g_Threads_Running;
            g_Exit_Done.notify_all();
        });
    }
}

// A value of 0 or less leaves the text from init in place. Failed backend checks add 1 each, so
// 100 can become 101; it is cut back to 100 here, in the member as well. Later titles have no
// label and stop after that.
void Scene_Title::Show_Percentage() {
    int percent = m_Percent;
    if (percent <= 0) return;
    if (percent > 100) {
        percent = 100;
        m_Percent = percent;
    }
    if (!m_pPercent) return;
    char text[256];
    std::snprintf(text, sizeof text, "%s (%d%%)", Text_Or_Empty(0).c_str(), percent);
    m_pPercent->setText(text);
}

// Turns the flags into steps of the title. For signing in, -1 is success, 100 means the backend is
// not ready, and other values are a failure. A failure shows in the box if the player has it open;
// otherwise the title goes on signed out.
void Scene_Title::Check_Sign_In(float dt) {
    if (g_Facebook_Connecting != -10) {
        // Taken back to idle first: handling an answer may leave the next one (a give-up).
        const int answer = g_Facebook_Connecting;
        g_Facebook_Connecting = -10;
        m_Sign_In_Wait = 0;
        if (answer == -1) {
            // The label does not exist before Build_Title, which asks IsFaceBook itself and so
            // catches up.
            if (m_pFacebook_Label) m_pFacebook_Label->setText(Text_Or_Empty(161));
            m_bSigned_In = true;
            m_Box_FaceBook.Set_State(Box_FaceBook::STATE_SIGNED_IN);
        } else if (answer == 100) {
            Backend_Not_Ready();
        } else if (m_Box_FaceBook.Get_Visible()) {
            m_Box_FaceBook.Set_State(Box_FaceBook::STATE_FAIL);
            // Otherwise a later title in this run would wait for a sign-in nobody runs.
            g_GameSparks_Finish = 1;
        } else {
            // Picks the next stage again. Terms accepted in this visit and the auto-login mark set
            // earlier keep it from repeating those steps.
            Load_Complete();
            g_GameSparks_Finish = 1;
        }
    }

    // Signing out succeeds with -1; other answers just return the flag to idle and leave the
    // player signed in.
    if (g_Facebook_DisConnecting != -10) {
        if (g_Facebook_DisConnecting == -1) {
            if (m_pFacebook_Label) m_pFacebook_Label->setText(Text_Or_Empty(6));
            m_bSigned_In = false;
        }
        g_Facebook_DisConnecting = -10;
    }

    // While the title waits to check the backend again, the next sign-in is its own to start.
    if (g_GameSparks_Finish != 0 || m_bBackend_Wait) {
        m_Sign_In_Wait = 0;
        return;
    }
    m_Sign_In_Wait += dt;
    if (m_Sign_In_Wait >= SIGN_IN_TIMEOUT) {
        eng::log("===>> Scene_Title : no sign-in answer after %.0f s, going on signed out", SIGN_IN_TIMEOUT);
        m_Sign_In_Wait = 0;
        g_Facebook_Connecting = 1;  // a failed sign-in, handled on the next frame
    }
}

// Called every frame of the terms and title stages; the visibility test makes all calls after the
// first do nothing.
void Scene_Title::Hide_Loading() {
    if (m_pLoading && m_pLoading->visible()) {
        m_pLoading->setVisible(false);
        if (m_pPercent) m_pPercent->setVisible(false);
    }
}

// Step 0 builds both boxes, step 1 feeds them until both are agreed to, and step 2 leaves them on
// screen for a moment before closing them.
void Scene_Title::Process_Terms(float dt) {
    Hide_Loading();
    switch (m_Terms_Step) {
        case 0:
            m_Box_Terms_A.Init_SS_Box_Shop(this, Box_Terms::KIND_SPLIT, Text_Or_Empty(3).c_str(), "Terms_Use.txt", 240, 600, 1);
            m_Box_Terms_A.Set_Height(12500);
            m_Box_Terms_B.Init_SS_Box_Shop(this, Box_Terms::KIND_SINGLE, Text_Or_Empty(4).c_str(), "Terms_Person.txt", 240, 215,
                                           1);
            m_Box_Terms_B.Set_Height(3556);
            m_Terms_Step = 1;
            break;
        case 1:
            m_Box_Terms_A.Process(dt);
            m_Box_Terms_B.Process(dt);
            if (m_Box_Terms_A.Get_Agree() && m_Box_Terms_B.Get_Agree()) {
                m_Terms_Step = 2;
                // Counts up from -0.3 to 0. With frames of 0.125 s it reads -0.175, -0.05, then
                // 0.075, and the boxes close on that third frame.
                m_Close_Timer = -0.3f;
                // Saved before the closing pause, so quitting during the pause does not lose the
                // agreement.
                Save_Terms_Agree();
            }
            break;
        case 2:
            m_Close_Timer += dt;
            if (m_Close_Timer >= 0) {
                m_Box_Terms_A.Set_Visible(false);
                m_Box_Terms_B.Set_Visible(false);
                m_Mode = MODE_TITLE;
                // If the automatic login was started earlier, the step stays at 2, which
                // Process_Title treats as nothing to wait for.
                if (!g_Info.Get_Google_Login_Auto()) {
                    g_Info.Set_Google_Login_Auto(1);
                    Google_AutoLogIn();
                    m_Terms_Step = TERMS_GOOGLE_WAIT;
                }
            }
            break;
        default: break;
    }
}

void Scene_Title::Process_Title(float) {
    Hide_Loading();
    if (m_Terms_Step == TERMS_GOOGLE_WAIT) {
        // Any value of 0 or more is an answer, good or bad; negative values mean none has come.
        if (g_GooglePlay_Connecting >= 0) {
            g_GooglePlay_Connecting = -10;
            m_Terms_Step = TERMS_DONE;
        } else if (m_Google_Wait >= SIGN_IN_TIMEOUT) {
            eng::log("===>> Scene_Title : no game-service answer after %.0f s, going on", SIGN_IN_TIMEOUT);
            m_Terms_Step = TERMS_DONE;
        }
        // Returns even on the frame that ends the wait, so the music and the menu begin one frame
        // later.
        return;
    }

    // The type remembers what is playing, so coming back with the lobby music on does not restart
    // it.
    if (g_MUSIC_TYPE != 1) {
        g_MUSIC_TYPE = 1;
        g_Resource.Play_Music("MUSIC_LOBBY.mp3", true);
    }
    // Step 0 starts shrinking the background and parks the step at -1 until Callback_Title sets 1.
    // Step 1 builds the menu, and step 2 passes one frame before 3, the resting step at which the
    // Back key starts to work.
    switch (m_Title_Step) {
        case 0:
            m_Title_Step = -1;
            m_pBackground->runAction(eng::seq({eng::scaleTo(0.3f, 2.0f), eng::call([this] { Callback_Title(); })}));
            break;
        case 1:
            m_Title_Step = 2;
            Build_Title();
            break;
        case 2: m_Title_Step = 3; break;
        default: break;
    }
}

void Scene_Title::Callback_Title() { m_Title_Step = 1; }

// ---------------- the worker ----------------

void* Scene_Title::ThreadFunction(void* arg) {
    // Held to the end of the function, deletion included, so the destructor sees either an
    // untouched holder or none.
    std::lock_guard<std::mutex> lock(mutex);
    Title_Thread_Arg* holder = static_cast<Title_Thread_Arg*>(arg);
    if (Scene_Title* scene = holder->scene) {
        scene->Load_Thread();
        scene->Load_Complete();
        // Cleared before the holder is deleted; the destructor would otherwise write into freed
        // memory.
        scene->m_pThread_Arg = nullptr;
    }
    delete holder;
    return nullptr;
}

// Reports progress through the atomic m_Percent alone and leaves the label to Show_Percentage on
// the main thread. The numbers are fixed marks between the calls, not measured progress.
void Scene_Title::Load_Thread() {
    eng::log("===>> Scene_Title::Lading...");
    m_Percent = 1;
    // The state is already loaded. ThreadFunction still calls Load_Complete afterwards, so the
    // title leaves its loading mode in this case too.
    if (g_Info.Get_Start()) return;
    g_Info.Set_Start(true);
    initGame();
    m_Percent = 80;
    g_Info.Load_Bonus();
    m_Percent = 83;
    g_Info.Load_Help();
    m_Percent = 85;
    eng::log("===>> Language : %d", g_Info.Get_Option()->Get_Language());
    g_Info.Get_Option()->Save();
    m_Percent = 90;
    g_Resource.Init_Resource();
    m_Percent = 98;
}

// Runs on the worker and again on the main thread after a failed sign-in. The mode is written
// last: the main thread acts on the sign-in flags only once it has left loading.
void Scene_Title::Load_Complete() {
    eng::log("===>> Scene_Title::Lading Complete");
    // Terms already accepted in this visit are not asked again, even if their file is gone.
    if (Korean() && !CHK_Terms_Agree() && m_Terms_Step < 2) {
        m_Percent = 100;
        m_Mode = MODE_TERMS;
        return;
    }
    if (!g_Info.Get_Google_Login_Auto()) {
        g_Info.Set_Google_Login_Auto(1);
        Google_AutoLogIn();
        // Set before the mode, so the first title frame already finds the wait and does not build
        // the menu too early.
        m_Terms_Step = TERMS_GOOGLE_WAIT;
        m_Percent = 99;
    } else {
        m_Percent = 100;
    }
    m_Mode = MODE_TITLE;
}

// The first answer is checked at once, the following ones after a wait, and once five checks are
// used up the title gives up.
void Scene_Title::Backend_Not_Ready() {
    if (m_bBackend_Wait) return;  // a check is on its way already
    if (g_GameSparks_Wait_Count == 0) {
        checkIfGSisReady();
    } else if (g_GameSparks_Wait_Count >= kBackend_Checks) {
        Give_Up_Backend();
    } else {
        Check_Backend_Later();
    }
}

// Reached directly for the first check and from the delayed action for the others. The pending
// mark is dropped first, so that the sign-in timeout counts again and a new "not ready" answer can
// queue another check.
void Scene_Title::checkIfGSisReady() {
    m_bBackend_Wait = false;
    if (g_GameSparks_Wait_Count >= kBackend_Checks) {
        Give_Up_Backend();
        return;
    }
    // Counted before the result is known, so a ready backend that leads to another "not ready"
    // answer still uses up the limit.
    ++g_GameSparks_Wait_Count;
    if (isGSAvailableJNI()) {
        Start_Sign_In();
        return;
    }
    ++m_Percent;
    // When the count has just gone from 4 to 5, the title gives up at once and does not wait for a
    // sixth check.
    if (g_GameSparks_Wait_Count >= kBackend_Checks) {
        Give_Up_Backend();
    } else {
        Check_Backend_Later();
    }
}

// The mark pauses the sign-in timeout and makes Backend_Not_Ready ignore further answers until the
// check has run. After the third check, for example, the next one comes 4 s later.
void Scene_Title::Check_Backend_Later() {
    m_bBackend_Wait = true;
    m_pBackground->runAction(
        eng::seq({eng::wait(Backend_Wait(g_GameSparks_Wait_Count)), eng::call([this] { checkIfGSisReady(); })}));
}

// Goes through the same flag as a failed answer from the host, so Check_Sign_In handles both in
// one place.
void Scene_Title::Give_Up_Backend() {
    eng::log("===>> Scene_Title : the backend is still not ready after %d checks, going on signed out", g_GameSparks_Wait_Count);
    g_Facebook_Connecting = 1;  // a failed sign-in, handled on the next frame
}

void Scene_Title::Start_Sign_In() {
    // Each attempt gets the full 15 s, whatever an earlier one has used.
    m_Sign_In_Wait = 0;
    gsFBLoginJNI();
}

// ---------------- "Terms.txt" ----------------

bool Scene_Title::CHK_Terms_Agree() {
    FILE* f = std::fopen(g_Get_File_Path(kTerms_File).c_str(), "r+b");
    if (!f) return false;
    std::fclose(f);
    return true;
}

void Scene_Title::Save_Terms_Agree() {
    Byte_Writer w;
    w.I32(2);
    // A failed write is not fatal: the step has already moved past 1, so this visit does not ask
    // again.
    if (!Save_File_Write(kTerms_File, w)) eng::log("===>> Scene_Title : the terms agreement could not be saved");
}

// ---------------- the title ----------------

void Scene_Title::Build_Title() {
    eng::Sprite* strip = eng::Sprite::make();
    strip->setTextureRect(eng::Rect(0, 0, 480, 25));
    strip->setColor(eng::Color3::white());
    strip->setOpacity(125);
    strip->setAnchor(0.5f, 0);
    strip->setPosition(240, 0);
    addChild(strip);
    eng::Label* notice = eng::Label::make(g_Legal_Notice, "Arial", 13);
    notice->setColor(eng::Color3::black());
    notice->setAnchor(0.5f, 0.5f);
    notice->setPosition(240, 12.5f);
    strip->addChild(notice);

    m_pTitle_Logo = eng::Skeleton::make("title_elements.json", "title_elements.atlas", 1.0f);
    m_pTitle_Logo->setAnchor(0.5f, 0.5f);
    m_pTitle_Logo->setPosition(240, 550);
    m_pTitle_Logo->setAnimation(0, "title", true);
    addChild(m_pTitle_Logo, 10);

    eng::Skeleton* stars = eng::Skeleton::make("title_elements.json", "title_elements.atlas", 1.0f);
    stars->setAnchor(0.5f, 0.5f);
    stars->setPosition(0, 0);
    stars->setAnimation(0, "ti_star", true);
    addChild(stars, 10);

    // In other languages the mark stays null, which Set_Hide and Set_Show allow for.
    if (Korean()) {
        m_pRate_Mark = Icon("mark_rate.png", eng::Vec2(447, 760));
        addChild(m_pRate_Mark, 10);
    }

    eng::Sprite* glow = Icon("eff_btn.png", eng::Vec2(240, 275));
    glow->setScale(2.0f);
    glow->setBlend(eng::Blend::screen());
    // One pulse takes 0.9 + 0.9 + 0.1 = 1.9 s. Under a screen blend black adds nothing, so tinting
    // to black fades the glow out without touching its opacity.
    glow->runAction(eng::forever(
        eng::seq({eng::tintTo(0.9f, eng::Color3::black()), eng::tintTo(0.9f, eng::Color3::white()), eng::wait(0.1f)})));
    addChild(glow);

    const eng::MenuItem::Callback handlers[7] = {
        [this](eng::Node* s) { Callback_Start(s); },      [this](eng::Node* s) { Callback_Facebook(s); },
        [this](eng::Node* s) { Callback_Rank(s); },       [this](eng::Node* s) { Callback_Achievement(s); },
        [this](eng::Node* s) { Callback_MoreGame(s); },   [this](eng::Node* s) { Callback_Share(s); },
        [this](eng::Node* s) { Callback_GameCenter(s); },
    };
    for (int i = 0; i < 7; ++i) {
        m_pButton[i] = Frame_Item(kButtons[i].frame, handlers[i]);
        m_pButton[i]->setPosition(kButtons[i].at);
    }
    // Set_Show grows this button back to the same 1.2; change both together.
    m_pButton[BTN_START]->setScale(1.2f);
    eng::Label* start = eng::Label::make(Text_Or_Empty(1), "Arial", 28);
    start->setColor(eng::Color3::white());
    start->setAnchor(0.5f, 0.5f);
    start->setPosition(130, 37);
    m_pButton[BTN_START]->addChild(start);

    m_pFacebook_Label = eng::Label::make(Text_Or_Empty(6), "Arial", 20);
    m_pFacebook_Label->setColor(eng::Color3::white());
    m_pFacebook_Label->setAnchor(1, 0.5f);
    m_pFacebook_Label->setPosition(175, 35);
    m_pButton[BTN_FACEBOOK]->addChild(m_pFacebook_Label);
    m_pButton[BTN_GAMECENTER]->setVisible(false);

    // The null ends the argument list, so it has to stay last.
    m_pMenu = Menu_Ex::create(m_pButton[0], m_pButton[1], m_pButton[2], m_pButton[3], m_pButton[4], m_pButton[5], m_pButton[6],
                              nullptr);
    m_pMenu->setAnchor(0, 0);
    m_pMenu->setPosition(0, 0);
    // Set_Run may have been called before the menu existed; its setting is applied here.
    m_pMenu->setEnabled(m_bRun);
    addChild(m_pMenu);

    // Sign-in may have been answered before the label was made, so the state is asked for again.
    // Text 161 is the signed-in caption and 6 the signed-out one.
    m_bSigned_In = IsFaceBook();
    m_pFacebook_Label->setText(Text_Or_Empty(m_bSigned_In ? 161 : 6));
}

// Shrinks to nothing in 0.15 s. Stopping the tagged action first keeps an unfinished growth from
// pulling against it.
void Scene_Title::Set_Hide() {
    auto shrink = [](eng::Node* n) {
        if (!n) return;
        n->stopActionByTag(kScale_Action);
        n->runAction(eng::scaleTo(0.15f, 0), kScale_Action);
    };
    shrink(m_pTitle_Logo);
    shrink(m_pRate_Mark);
    for (eng::MenuItem* b : m_pButton) shrink(b);
}

// Undoes Set_Hide with a springy growth. Each node is given its own resting scale, since its
// current one may be anywhere between 0 and full size.
void Scene_Title::Set_Show() {
    auto grow = [](eng::Node* n, float scale, float period) {
        if (!n) return;
        n->stopActionByTag(kScale_Action);
        n->runAction(eng::elasticOut(eng::scaleTo(0.3f, scale), period), kScale_Action);
    };
    grow(m_pTitle_Logo, 1.0f, 0.9f);
    grow(m_pRate_Mark, 1.0f, 0.9f);
    grow(m_pButton[BTN_START], 1.2f, 10.0f);
    for (int i = BTN_FACEBOOK; i < 7; ++i) grow(m_pButton[i], 1.0f, 0.9f);
}

// Also stops touches, as onTouchBegan refuses them while this is false.
void Scene_Title::Set_Run(bool run) {
    m_bRun = run;
    if (m_pMenu) m_pMenu->setEnabled(run);
}

// ---------------- buttons ----------------

void Scene_Title::Callback_Start(eng::Node*) {
    // The old title is still there during the 0.3 s fade; without this a second tap would save and
    // replace the scene again.
    if (m_bLeaving) return;
    m_bLeaving = true;
    Play_Button();
    Set_Run(false);

    g_Info.CHK_SAVE_DATA();
    // Signed in, but the backend copy is not here yet: saving would push this device's state
    // over the account's cloud save before anyone compared them.
    if (IsFaceBook() && !g_Info.Is_SAVE_SERVER_INFO()) {
        eng::log("===>> Scene_Title : backend copy not here yet, nothing saved");
    } else {
        g_Info.Save();
    }

    eng::Scene* scene = eng::create<eng::Scene>();
    if (Scene_Main* map = Scene_Main::create()) scene->addChild(map);
    eng::rt().replaceScene(scene, eng::Transition::fade(0.3f));
}

void Scene_Title::Callback_Facebook(eng::Node*) {
    Play_Button();
    eng::log("===>> Callback_Facebook : Connecting %d, DisConnecting %d", g_Facebook_Connecting, g_Facebook_DisConnecting);
    // m_bSigned_In decides between signing in and out, and an answer still waiting in the matching
    // flag makes the tap do nothing more than log.
    if (!m_bSigned_In && g_Facebook_Connecting == -10) {
        // The player's own sign-in gets the backend checks afresh.
        g_GameSparks_Wait_Count = 0;
        Start_Sign_In();
        // With the box open, Check_Sign_In reports a failure inside it instead of running
        // Load_Complete again.
        m_Box_FaceBook.Set_Visible(true);
        m_Box_FaceBook.Set_State(Box_FaceBook::STATE_WAIT);
    } else if (m_bSigned_In && g_Facebook_DisConnecting == -10) {
        fbLogoutJNI();
    }
}

void Scene_Title::Callback_Rank(eng::Node*) {
    Play_Button();
    ReaderBoard_Show();
}

void Scene_Title::Callback_Achievement(eng::Node*) {
    Play_Button();
    Achievement_Show();
}

void Scene_Title::Callback_MoreGame(eng::Node*) {
    Play_Button();
    Call_Google_Home();
}

void Scene_Title::Callback_Share(eng::Node*) {
    Play_Button();
    Share_View();
}

void Scene_Title::Callback_GameCenter(eng::Node*) { Play_Button(); }

void Scene_Title::Callback_Quit_O(eng::Node*) {
    Play_Button();
    eng::rt().end();
}

void Scene_Title::Callback_Quit_X(eng::Node*) {
    Play_Button();
    PopUp_Quit(false);
}

// The panel is built the first time it is shown and afterwards just hidden and shown again. The
// title's own pieces shrink away while it is up and grow back when it closes.
void Scene_Title::PopUp_Quit(bool show) {
    if (!show) {
        Set_Show();
        m_pDim->setVisible(false);
        if (m_pQuit_Panel) m_pQuit_Panel->setVisible(false);
        return;
    }
    Set_Hide();
    m_pDim->setVisible(true);
    if (!m_pQuit_Panel) {
        m_pQuit_Panel = eng::Sprite::make();
        m_pQuit_Panel->setAnchor(0.5f, 0.5f);
        m_pQuit_Panel->setPosition(240, 400);
        m_pQuit_Panel->setColor(kPanel_Color);
        m_pQuit_Panel->setTextureRect(eng::Rect(0, 0, 420, 320));
        addChild(m_pQuit_Panel, 10);
        Make_Popup(m_pQuit_Panel, 0);

        eng::Label* question = eng::Label::make(Text_Or_Empty(2), "Arial", 20);
        question->setColor(eng::Color3::white());
        question->setAnchor(0.5f, 0.5f);
        question->setPosition(210, 312);
        m_pQuit_Panel->addChild(question);

        eng::Sprite* base = Icon("wifi_base.png", eng::Vec2(210, 165));
        m_pQuit_Panel->addChild(base);
        eng::Skeleton* quit = eng::Skeleton::make("title_elements.json", "title_elements.atlas", 1.0f);
        quit->setAnchor(0.5f, 0.5f);
        quit->setPosition(65, 65);
        quit->setAnimation(0, "appquit", true);
        base->addChild(quit, 10);

        eng::SpriteItem* ok = Frame_Item("btn_yellow.png", [this](eng::Node* s) { Callback_Quit_O(s); });
        ok->addChild(Icon("icon_btn_ok.png", eng::Vec2(90, 35)));
        ok->setPosition(115, 55);
        eng::SpriteItem* cancel = Frame_Item("btn_yellow.png", [this](eng::Node* s) { Callback_Quit_X(s); });
        cancel->addChild(Icon("icon_btn_cancel.png", eng::Vec2(90, 35)));
        cancel->setPosition(305, 55);
        eng::SpriteItem* more = Frame_Item("btn_long_moregame.png", [this](eng::Node* s) { Callback_MoreGame(s); });
        // Below the panel: its lower edge is at 400 - 160 = 240, so the button sits at 240 - 70 =
        // 170 on the screen.
        more->setPosition(210, -70);

        m_pQuit_Menu = Menu_Ex::create(ok, cancel, more, nullptr);
        m_pQuit_Menu->setAnchor(0, 0);
        m_pQuit_Menu->setPosition(0, 0);
        m_pQuit_Panel->addChild(m_pQuit_Menu);
    }
    m_pQuit_Panel->setVisible(true);
}

// ---------------- input ----------------

void Scene_Title::onKeyReleased(eng::Key key) {
    if (key != eng::Key::Back) return;
    // The guard lets one press end the program; a repeated press does not call end again from
    // here.
    if (m_Mode == MODE_TERMS && m_Quit_Guard != 100) {
        m_Quit_Guard = 100;
        eng::rt().end();
        return;
    }
    // Step 3 means the menu is complete, so presses during loading, the shrinking or the building
    // are dropped.
    if (m_Title_Step != 3 || m_Box_Terms_A.Get_Visible()) return;
    // A box that is still waiting for its answer is not closed by Back; the press goes on to the
    // quit panel instead.
    if (m_Box_FaceBook.Get_Visible() && m_Box_FaceBook.Get_State() != Box_FaceBook::STATE_WAIT) {
        m_Box_FaceBook.Set_Visible(false);
    } else if (m_pQuit_Panel && m_pQuit_Panel->visible()) {
        Callback_Quit_X(nullptr);
    } else {
        PopUp_Quit(true);
    }
}

bool Scene_Title::onTouchBegan(const eng::Touch& touch) {
    if (!m_bRun) return false;
    // Step 1 is the stage in which both boxes are built and still open for agreement. Both get the
    // touch, and the same test guards moving and lifting.
    if (m_Mode == MODE_TERMS && m_Terms_Step == 1) {
        m_Box_Terms_A.Touch_Down(touch.location);
        m_Box_Terms_B.Touch_Down(touch.location);
    }
    return true;
}

void Scene_Title::onTouchMoved(const eng::Touch& touch) {
    if (m_Mode == MODE_TERMS && m_Terms_Step == 1) {
        m_Box_Terms_A.Touch_Move(touch.location);
        m_Box_Terms_B.Touch_Move(touch.location);
    }
}

void Scene_Title::onTouchEnded(const eng::Touch& touch) {
    if (m_Mode == MODE_TERMS && m_Terms_Step == 1) {
        m_Box_Terms_A.Touch_Up(touch.location);
        m_Box_Terms_B.Touch_Up(touch.location);
    }
}
