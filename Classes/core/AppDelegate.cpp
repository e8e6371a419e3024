#include "AppDelegate.h"

#include "Atomic_File.h"
#include "GAME_TEXT.h"
#include "Global_Func.h"
#include "Info.h"
#include "Scene_Splash.h"
#include "Scene_Stage.h"
#include "engine/audio.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/sprite.h"

namespace {
// Design size and the three reference sizes; all the same in this game.
const eng::Size kDesignSize(480, 800);
const eng::Size kSmallSize(480, 800);
const eng::Size kMediumSize(480, 800);
const eng::Size kLargeSize(480, 800);
}  // namespace

void Game_Entry_Hook() {
    eng::log("===>> Game_Entry_Hook : create the application");
    eng::rt().setApplication(std::make_unique<AppDelegate>());
}

AppDelegate::AppDelegate() {}

AppDelegate::~AppDelegate() {}

eng::Application::GLAttributes AppDelegate::glAttributes() const {
    GLAttributes a;
    a.red = a.green = a.blue = a.alpha = 8;
    a.depth = 24;
    a.stencil = 8;
    return a;
}

bool AppDelegate::onLaunch() {
    eng::Runtime& rt = eng::rt();
    if (!rt.hasView()) rt.createView("Quillon");

    // A write cut short by a kill or a power cut leaves its temporary file: nothing reads it.
    const int leftovers = Atomic_File_Remove_Leftovers(g_Get_File_Path(""));
    if (leftovers > 0) eng::log("===>> %d temporary files of unfinished saves removed", leftovers);
    g_Info.Init();
    g_Match_Move_DEV = 0;
    g_Match_Stage_DEV = 0;

    rt.setAnimationInterval(1.0 / 60);
    rt.setDesignResolution(kDesignSize, eng::FitPolicy::ExactFit);

    // Pick the reference size by the display height; with every size 480 x 800 the factor is 1.
    eng::Size frame = rt.frameSize();
    eng::Size ref = kSmallSize;
    if (frame.h > kMediumSize.h) {
        ref = kLargeSize;
    } else if (frame.h > kSmallSize.h) {
        ref = kMediumSize;
    }
    float scale = std::min(ref.h / kDesignSize.h, ref.w / kDesignSize.w);
    rt.setContentScale(scale);

    rt.files().setSearchPaths({"Images"});
    rt.frames().addAtlas("IMG_Init.plist", "IMG_Init.png");

    rt.runWithScene(Scene_Splash::scene());

    g_Info.Get_Daily_CHK();
    return true;
}

void AppDelegate::onBackground() {
    eng::rt().stopAnimation();
    g_Music = eng::rt().audio().isMusicPlaying();
    eng::rt().audio().pauseMusic();
    if (g_pScene_Stage) g_pScene_Stage->On_Pause();
}

void AppDelegate::onForeground() {
    eng::rt().startAnimation();
    g_Resume = true;
    g_Resume_Heart = true;
    eng::log("Puzzle : ApplicationWillEnterForeground");
    // The stage's pause popup keeps the music paused until the player leaves it.
    if (g_pScene_Stage && g_pScene_Stage->Get_Pause() && g_pScene_Stage->Get_Pause()->Get_Visible()) return;
    if (g_Music) eng::rt().audio().resumeMusic();
}
