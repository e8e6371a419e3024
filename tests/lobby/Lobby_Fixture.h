// The world map run as the running scene on the generated atlases and the shipped texts and
// maps, with a recording host activity and a fake clock.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "CResource.h"
#include "GAME_TEXT.h"
#include "Game_Settings.h"
#include "Global_Func.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Native_Callback.h"
#include "Purchase_Ledger.h"
#include "Scene_Main.h"
#include "Status_Flags.h"
#include "engine/audio.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/sprite.h"
#include "support/Harness.h"

namespace lobby_test {

class Lobby_Test : public test::Game_Harness {
protected:
    static constexpr int kEnglish = 13;

    void SetUp() override {
        Game_Harness::SetUp();
        ASSERT_EQ("", test::Load_Game_Atlases());
        g_TEXT.Set_Country(kEnglish);
        g_Info.Get_Option()->Set_Language(kEnglish);
        g_Info.Set_Heart(5);
        // A run has already shown the world map once unless a test says otherwise.
        g_Info.Set_Main(true);
        eng::missing::clear();
    }

    // A new world map as the running scene; its entering transition has finished.
    Scene_Main* Run_Map() {
        eng::Scene* scene = eng::create<eng::Scene>();
        Scene_Main* map = Scene_Main::create();
        EXPECT_NE(nullptr, map);
        scene->addChild(map);
        if (eng::rt().runningScene()) {
            eng::rt().replaceScene(scene);
            step(1, 10);
        } else {
            eng::rt().runWithScene(scene);
        }
        step(1, 10);
        return map;
    }

    Scene_Main* Map() const {
        eng::Scene* s = eng::rt().runningScene();
        if (!s || s->children().empty()) return nullptr;
        return dynamic_cast<Scene_Main*>(s->children().front());
    }

    // Where a node's centre is on the screen.
    static eng::Vec2 Screen_Of(const eng::Node* n) { return n->parent()->toWorldSpace(n->position()); }

    // Taps a stage button of the shown chapter (0..59).
    void Tap_Stage(Scene_Main* map, int i) {
        tap(Screen_Of(map->Get_Stage_Btn(i).m_pBtn));
        step(1, 10);
    }

    // Taps a menu item and lets its press animation fire it.
    void Press(const eng::Node* item) {
        ASSERT_NE(nullptr, item);
        tap(Screen_Of(item));
        step(10, 10);
    }

    void Settle(double seconds = 0.8) { stepSeconds(seconds); }

    // The remote configuration as it arrives: periods given as seconds left from now (0: none).
    struct Config {
        int cafe = 0;
        int cafeLeft = 0;
        int package = 0;
        int packageLeft = 0;
        int gift = 0;
        int giftCount = 0;
        int giftLeft = 0;
        const char* giftCode = "GIFT0001";
        int percent[5] = {0, 0, 0, 0, 0};
        bool bonusDue = false;  // false: today's daily bonus was taken earlier
    };
    void Configure(const Config& c) {
        const int32_t now = static_cast<int32_t>(clock().seconds());
        auto end = [now](int left) { return left > 0 ? now + left : 0; };
        if (!c.bonusDue) {
            const eng::LocalDate d = clock().localDate(now);
            std::string taken;
            for (int32_t v : {d.year, d.month, d.day}) {
                for (int i = 0; i < 4; ++i) taken += static_cast<char>((v >> (8 * i)) & 0xFF);
            }
            taken += '\x01';
            test::Write_File(writable() + "Bonus.txt", taken);
        }
        g_Info.GameSparks(now, "kr", "en", c.percent[0], c.percent[1], c.percent[2], c.percent[3], c.percent[4], c.package,
                          end(c.packageLeft), c.giftCode, c.gift, c.giftCount, end(c.giftLeft), c.cafe, end(c.cafeLeft));
    }

    static bool Shows(const eng::Node* n) { return n && n->visibleInTree(); }

    int Saves() { return host().Count("SaveJNI"); }
    int Sounds(const std::string& name) {
        int n = 0;
        for (const eng::Audio::Event& e : audio().events()) n += e.op == "effect" && e.name == name;
        return n;
    }

    static std::string Missing_List() {
        std::string out;
        for (const std::string& n : eng::missing::names()) out += "\n  " + n;
        return out;
    }
};

}  // namespace lobby_test
