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
    ASSERT_TRUE(runUntil([&] { return sceneName() == "Scene_Main" && !eng::rt().inTransition(); }, 3.0)) << dumpTree();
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

#include "Info.h"
#include "Menu_Ex.h"
#include "Popup_Event_Rank.h"
#include "Scene_Event.h"
#include "engine/input.h"

namespace {

// The event map and every popup it opens, entered from the world map as its event entry popup
// enters it, and again as the stage play scene returns to it after a won, lost and last stage.
class Event_Asset_Run_Test : public test::Game_Harness {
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

    Scene_Event* Event_Map() const {
        eng::Scene* s = eng::rt().runningScene();
        return s && !s->children().empty() ? dynamic_cast<Scene_Event*>(s->children().front()) : nullptr;
    }

    // Into a fresh event map after a play that ended with `result` at event stage `stage`.
    Scene_Event* Enter_Event(int result, int stage, float fade) {
        g_Info.Set_Result_Last(result);
        g_Info.Set_Event_Stage(stage);
        g_Info.Save_Event();
        eng::Scene* scene = eng::create<eng::Scene>();
        scene->addChild(Scene_Event::create());
        eng::rt().replaceScene(scene, eng::Transition::fade(fade));
        EXPECT_TRUE(runUntil([&] { return eng::rt().runningScene() == scene && !eng::rt().inTransition(); }, 3.0));
        stepSeconds(0.8);
        return Event_Map();
    }

    void Press(const eng::Node* item) {
        ASSERT_NE(nullptr, item);
        tap(item->parent()->toWorldSpace(item->position()));
        stepSeconds(0.8);
    }
};

TEST_F(Event_Asset_Run_Test, TheEventMapAndItsPopupsFindEveryAsset) {
    boot();
    ASSERT_TRUE(runUntil([&] { return sceneName() == "Scene_Title"; }, 3.0)) << dumpTree();
    ASSERT_TRUE(runUntil([&] { return find("Menu_Ex") != nullptr && !eng::rt().inTransition(); }, 20.0)) << dumpTree();
    stepSeconds(0.5);
    tap(eng::Vec2(240, 275));
    ASSERT_TRUE(runUntil([&] { return sceneName() == "Scene_Main" && !eng::rt().inTransition(); }, 3.0)) << dumpTree();
    stepSeconds(1.0);
    eng::missing::clear();

    g_Info.Set_Cafe(2);
    g_Info.Set_Stage(60);
    g_Info.Set_Heart(5);
    g_Info.Set_Item_Move_Count(1);

    // From the world map: the road, the reward preview, Continue, a booster shop, and back out.
    Scene_Event* e = Enter_Event(0, 0, 0.3f);
    ASSERT_NE(nullptr, e) << dumpTree();
    tap(e->Get_Stage_Button(0).m_pButton->position());
    stepSeconds(0.8);
    ASSERT_TRUE(e->Get_Popup_Event_Reward()->Get_Visible());
    Press(e->Get_Popup_Event_Reward()->Get_Continue());
    Popup_Event_Play* play = e->Get_Popup_Event_Play();
    ASSERT_TRUE(play->Get_Visible());
    Press(play->Get_Booster(1));
    Press(play->Get_Booster(0));
    ASSERT_TRUE(play->Get_Popup_Item_Shop()->Get_Visible());
    back();
    stepSeconds(0.8);
    back();
    stepSeconds(0.8);
    Popup_Event_Rank rank;
    rank.Init_Popup_Event_Rank(e);
    rank.Set_Visible(true);
    rank.Set_Rank(true);
    rank.Set_Visible(false);
    EXPECT_TRUE(eng::missing::names().empty()) << "missing on the event map:" << Missing_List();

    // After a won stage: the next stage's entry popup, and Start into the stage play scene.
    e = Enter_Event(1, 2, 1.3f);
    ASSERT_TRUE(e->Get_Popup_Event_Play()->Get_Visible());
    Press(e->Get_Popup_Event_Play()->Get_Start());
    ASSERT_TRUE(runUntil([&] { return sceneName() == "Scene_Stage" && !eng::rt().inTransition(); }, 2.0));

    // After a lost stage with no heart left: the fail popup and the hearts popup.
    g_Info.Set_Heart(0);
    g_Info.Save_Heart(0);
    e = Enter_Event(2, 0, 1.3f);
    ASSERT_TRUE(e->Get_Popup_Event_Fail()->Get_Visible());
    Press(e->Get_Popup_Event_Fail()->Get_Restart());
    ASSERT_TRUE(e->Get_Popup_Heart()->Get_Visible());
    back();
    stepSeconds(0.8);
    EXPECT_TRUE(eng::missing::names().empty()) << "missing in the fail and hearts popups:" << Missing_List();

    // After the fifth stage: the success popup, collected, back to the world map.
    e = Enter_Event(1, 5, 1.3f);
    ASSERT_TRUE(e->Get_Popup_Event_Success()->Get_Visible());
    Press(e->Get_Popup_Event_Success()->Get_Reward());
    ASSERT_TRUE(runUntil([&] { return sceneName() == "Scene_Main" && !eng::rt().inTransition(); }, 2.0));
    stepSeconds(1.0);
    EXPECT_TRUE(eng::missing::names().empty()) << "missing in the success popup:" << Missing_List();
}

}  // namespace
