// The whole game booted headless up to its title, with the host's answers given by hand
// between frames, the way the native callbacks hand them to the main thread.
#pragma once

#include <dirent.h>

#include <map>
#include <string>
#include <vector>

#include "CResource.h"
#include "GAME_TEXT.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Scene_Title.h"
#include "Status_Flags.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/worker.h"
#include "support/Harness.h"

namespace test {

class Title_Harness : public Game_Harness {
protected:
    void SetUp() override {
        Game_Harness::SetUp();
        Register_Frames();
    }

    void TearDown() override {
        eng::Worker::runPending();
        eng::Worker::setMode(eng::Worker::Mode::Inline);
        Game_Harness::TearDown();
    }

    // Buttons need a size to be tapped; the generated art may not be in this tree.
    static void Register_Frames() {
        struct Frame_Size {
            const char* name;
            float w, h;
        };
        static const Frame_Size kFrames[] = {
            {"btn_long_green.png", 260, 74}, {"btn_facebook.png", 240, 70},
            {"btn_board.png", 80, 80},       {"btn_achive.png", 80, 80},
            {"btn_moregame.png", 80, 80},    {"btn_share.png", 80, 80},
            {"btn_gamecenter.png", 80, 80},  {"btn_long_moregame.png", 300, 70},
            {"btn_yellow.png", 180, 70},     {"btn_long_yellow.png", 300, 70},
            {"btn_x.png", 60, 60},           {"checkbox_off.png", 40, 40},
            {"checkbox_on.png", 40, 40},     {"mark_x.png", 40, 40},
            {"mark_check.png", 40, 40},      {"title_bg.png", 240, 400},
            {"loading.png", 200, 200},       {"eff_btn.png", 130, 40},
            {"mark_rate.png", 50, 60},
        };
        for (const Frame_Size& f : kFrames) {
            eng::SpriteFrame frame;
            frame.rect = eng::Rect(0, 0, f.w, f.h);
            frame.original = eng::Size(f.w, f.h);
            eng::rt().frames().addFrame(f.name, frame);
        }
    }

    Scene_Title* Title() const {
        eng::Scene* s = eng::rt().runningScene();
        if (!s || s->children().empty()) return nullptr;
        return dynamic_cast<Scene_Title*>(s->children().front());
    }

    // Launch, the splash and its fade: the title is entered and its frames run from here.
    void Enter_Title() {
        boot();
        ASSERT_TRUE(runUntil([&] { return sceneName() == "Scene_Title" && !eng::rt().inTransition(); }, 3.0)) << dumpTree();
    }

    // The eleven atlas frames and the frame that starts the worker.
    void Run_Loading() { step(12, 10); }

    // What the host's answers do once they reach the main thread.
    static void Post(std::function<void()> fn) { eng::rt().postToMain(std::move(fn)); }
    static void Answer_Signed_Out() {
        Post([] {
            g_Facebook_Connecting = 0;
            g_GameSparks_Finish = 1;
        });
    }
    static void Answer_Signed_In() {
        Post([] {
            g_Facebook_Connecting = -1;
            g_GameSparks_Finish = 1;
        });
    }
    static void Answer_Game_Service(int result) {
        Post([result] { g_GooglePlay_Connecting = result; });
    }

    // Launch to the ready title with a signed-out host.
    void Ready_Title() {
        Enter_Title();
        Run_Loading();
        Answer_Signed_Out();
        Answer_Game_Service(0);
        ASSERT_TRUE(runUntil([&] { return Title() && Title()->Get_Title_Step() == 3; }, 2.0)) << dumpTree();
    }

    // A tap on a node's centre, then frames until a menu press has fired.
    void Tap_Node(eng::Node* n) {
        ASSERT_NE(nullptr, n);
        tap(n->parent()->toWorldSpace(n->position()));
        step(12, 10);
    }

    // How many of the title's atlases have been asked for (loaded, or reported missing).
    static int Atlases_Asked() {
        static const char* kNames[] = {"IMG_Gage_0",  "IMG_Lighting", "IMG_Title",   "IMG_Popup",   "IMG_Main",   "IMG_Main_UI",
                                       "IMG_Main_BG", "IMG_Game",     "IMG_Game_UI", "IMG_Game_BG", "IMG_Quorvan"};
        std::vector<std::string> missing = eng::missing::names();
        int n = 0;
        for (const char* name : kNames) {
            std::string plist = std::string(name) + ".plist";
            bool asked = eng::rt().frames().hasAtlas(plist);
            for (const std::string& m : missing) asked = asked || m == "atlas:" + plist;
            n += asked ? 1 : 0;
        }
        return n;
    }

    static std::string Percent_Text(int percent) {
        return std::string(g_TEXT.Get_Text(0)) + " (" + std::to_string(percent) + "%)";
    }

    // A new run of the program on the same device: the writable folder's files stay.
    void Relaunch() {
        std::map<std::string, std::string> files;
        if (DIR* d = opendir(writable().c_str())) {
            while (dirent* e = readdir(d)) {
                std::string name = e->d_name;
                if (name != "." && name != "..") files[name] = Read_File(writable() + name);
            }
            closedir(d);
        }
        TearDown();
        host().Clear();
        SetUp();
        for (const auto& f : files) Write_File(writable() + f.first, f.second);
    }
};

}  // namespace test
