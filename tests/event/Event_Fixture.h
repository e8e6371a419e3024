// The event map as the game enters it: the generated atlases loaded as the title loads them,
// the English texts, a recording host activity, the event state written where the scene reads
// it (with a heart refill period that has just begun, unless the test wrote its own), and the
// 1.3 s fade from the stage play scene (or the 0.3 s one from the world map).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "CResource.h"
#include "GAME_TEXT.h"
#include "Game_Settings.h"
#include "Global_Func.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Popup_Event_Fail.h"
#include "Popup_Event_Play.h"
#include "Popup_Event_Reward.h"
#include "Popup_Event_Success.h"
#include "Popup_Heart.h"
#include "Purchase_Ledger.h"
#include "Scene_Event.h"
#include "Status_Flags.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "support/Harness.h"

namespace event_test {

// Everything a visit of the event map starts from.
struct Visit {
    int cafe = 1;    // event number from the remote configuration
    int stage = 0;   // event stage saved in "Event.txt"
    int wins = 0;    // event win count saved in "Event.txt"
    int result = 0;  // last result left by the stage play scene
    int hearts = 5;
};

class Event_Test : public test::Game_Harness {
protected:
    void SetUp() override {
        Game_Harness::SetUp();
        ASSERT_EQ("", test::Load_Game_Atlases());
        g_TEXT.Set_Country(kEnglish);
        g_Info.Get_Option()->Set_Language(kEnglish);
        eng::missing::clear();
    }

    // Writes the visit's state and enters the event map through a fade of `fade` seconds from a
    // blank scene; returns once the fade has ended (the scene has opened what it opens).
    Scene_Event* Enter(const Visit& v, float fade = 1.3f) {
        g_Info.Set_Cafe(v.cafe);
        g_Info.Set_Event_Stage(v.stage);
        g_Info.Set_Event_Win_Count(v.wins);
        g_Info.Save_Event();
        g_Info.Set_Result_Last(v.result);
        g_Info.Set_Heart(v.hearts);
        // A refill period that starts now: the hearts stay as the visit says.
        if (test::Read_File(writable() + "HR.txt").empty()) g_Info.Save_Heart(0);
        if (!eng::rt().runningScene()) {
            eng::rt().runWithScene(eng::create<eng::Scene>());
            step(1, 10);
        }
        eng::Scene* scene = eng::create<eng::Scene>();
        Scene_Event* event = Scene_Event::create();
        EXPECT_NE(nullptr, event);
        if (!event) return nullptr;
        scene->addChild(event);
        eng::rt().replaceScene(scene, eng::Transition::fade(fade));
        EXPECT_TRUE(runUntil([&] { return eng::rt().runningScene() == scene && !eng::rt().inTransition(); }, fade + 1.0));
        return event;
    }

    // Taps the middle of a menu item and lets the menu's press animation fire it.
    void Press(const eng::Node* item) {
        ASSERT_NE(nullptr, item);
        ASSERT_NE(nullptr, item->parent());
        tap(item->parent()->toWorldSpace(item->position()));
        step(10, 10);
    }

    // Taps the middle of a stage button of the road.
    void Tap_Stage(Scene_Event* event, int i) {
        tap(event->Get_Stage_Button(i).m_pButton->position());
        step(1, 10);
    }

    // Lets pop-ins, shrinks and the map's own show and hide end.
    void Settle(double seconds = 0.8) { stepSeconds(seconds); }

    // Steps until the running scene is `name` and no fade runs; false when it never comes.
    bool Arrives_At(const std::string& name, double seconds = 2.0) {
        return runUntil([&] { return sceneName() == name && !eng::rt().inTransition(); }, seconds);
    }

    // How many times the scene has been asked to change (a fade that is running or waiting).
    static bool Leaving() { return eng::rt().inTransition(); }

    static bool Shows(const eng::Node* n) { return n && n->visibleInTree(); }

    static std::string Missing_List() {
        std::string out;
        for (const std::string& n : eng::missing::names()) out += "\n  " + n;
        return out;
    }

    int Saves() { return host().Count("SaveJNI"); }

    static constexpr int kEnglish = 13;
};

}  // namespace event_test
