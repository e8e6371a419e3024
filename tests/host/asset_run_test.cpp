// A scripted run through every scene that exists, on the real package (the committed texts and
// the generated art, no test fixtures): any frame, atlas, skeleton, sound or text the running
// code asks for and does not find fails it, with the full list.
#include <gtest/gtest.h>

#include <string>

#include "CResource.h"
#include "Scene_Main.h"
#include "engine/files.h"
#include "engine/sprite.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "support/Harness.h"

namespace {

class Asset_Run_Test : public test::Game_Harness {
protected:
    void SetUp() override {
        Game_Harness::SetUp();
        eng::rt().files().setAssetRoot(std::string(QUILLON_SOURCE_DIR) + "/assets");
        eng::rt().files().addAssetRoot(std::string(QUILLON_BINARY_DIR) + "/assets");
    }

    static std::string Missing_List() {
        std::string out;
        for (const std::string& n : eng::missing::names()) out += "\n  " + n;
        return out;
    }
};

TEST_F(Asset_Run_Test, EverySceneFindsEveryAssetItAsksFor) {
    boot();
    ASSERT_EQ("Scene_Splash", sceneName());
    EXPECT_TRUE(eng::missing::names().empty()) << "missing in the splash:" << Missing_List();

    ASSERT_TRUE(runUntil([&] { return sceneName() == "Scene_Title"; }, 3.0)) << dumpTree();
    stepSeconds(3.0);
    EXPECT_TRUE(eng::missing::names().empty()) << "missing up to the title:" << Missing_List();

    // Start, into the world map.
    ASSERT_TRUE(runUntil([&] { return find("Menu_Ex") != nullptr && !eng::rt().inTransition(); }, 20.0)) << dumpTree();
    stepSeconds(0.5);
    tap(eng::Vec2(240, 275));
    ASSERT_TRUE(runUntil([&] { return sceneName() == "Scene_Main" && !eng::rt().inTransition(); }, 3.0))
        << dumpTree();
    stepSeconds(2.0);
    EXPECT_TRUE(eng::missing::names().empty()) << "missing up to the world map:" << Missing_List();

    // The world map's own popups, each opened and closed the way the player does.
    auto* map = dynamic_cast<Scene_Main*>(eng::rt().runningScene()->children().front());
    ASSERT_NE(nullptr, map);
    auto settle = [&] { stepSeconds(2.0); };
    tap(map->Get_Map_Layer()->toWorldSpace(map->Get_Stage_Btn(0).m_pBtn->position()));
    step(2, 10);
    ASSERT_TRUE(map->Get_Popup_Play()->Get_Visible()) << dumpTree();
    settle();
    back();
    settle();
    // Every shipped stage's targets, and the one-time booster hint of stage index 19.
    for (int stage = 0; stage < 420; ++stage) {
        map->Get_Popup_Play()->Set_Visible(true, stage);
        map->Get_Popup_Play()->Set_Visible(false, 0);
    }
    map->Get_Popup_Play()->Set_Visible(true, 19);
    settle();
    map->Get_Popup_Play()->Touch_Down(eng::Vec2(240, 400));
    map->Get_Popup_Play()->Set_Visible(false, 0);
    settle();
    EXPECT_TRUE(eng::missing::names().empty()) << "missing in the stage-entry popup:" << Missing_List();

    map->Get_Slide_CP()->Touch_Charater();
    settle();
    map->Get_Slide_CP()->Touch_Post();
    settle();
    back();
    settle();
    map->Get_Daily_Bonus()->Set_Visible(true);
    settle();
    map->Get_Daily_Bonus()->Callback_Ok(nullptr);
    settle();
    map->Get_Popup_Gift()->Set_Visible(true);
    settle();
    map->Get_Popup_Gift()->Touch_Up(eng::Vec2(240, 350));
    settle();
    back();
    settle();
    map->Get_Review()->Set_Visible(true);
    settle();
    back();
    settle();
    map->Get_Popup_Cafe()->Set_Visible(true);
    settle();
    back();
    settle();
    map->Get_Popup_New_CHAR()->Set_CHAR(1);
    settle();
    map->Get_Popup_New_CHAR()->Callback_OK(nullptr);
    settle();
    for (int chapter = 0; chapter < 7; ++chapter) map->Set_Character(chapter, chapter % 3);
    settle();
    EXPECT_TRUE(eng::missing::names().empty()) << "missing in the world map's popups:" << Missing_List();
    EXPECT_EQ("Scene_Main", sceneName());
}

}  // namespace

namespace {

class Resource_List_Asset_Test : public test::Game_Harness {
protected:
    void SetUp() override {
        Game_Harness::SetUp();
        eng::rt().files().setAssetRoot(std::string(QUILLON_SOURCE_DIR) + "/assets");
        eng::rt().files().addAssetRoot(std::string(QUILLON_BINARY_DIR) + "/assets");
        eng::rt().files().setSearchPaths({"Images"});
    }
};

// The frame sheets named by the packaged resource list exist in the generated art, with room
// for the cells the explosions cut from them.
TEST_F(Resource_List_Asset_Test, SheetsOfTheResourceListExist) {
    g_Resource.Init_Resource();
    const eng::Size least[3] = {{0, 0}, {256, 192}, {256, 128}};
    for (int i = 1; i <= 2; ++i) {
        eng::Texture* t = g_Resource.Get_Texture(i);
        ASSERT_NE(nullptr, t) << "entry " << i;
        EXPECT_GE(t->pixels().w, least[i].w) << "entry " << i;
        EXPECT_GE(t->pixels().h, least[i].h) << "entry " << i;
    }
    EXPECT_TRUE(eng::missing::names().empty());
}

}  // namespace
