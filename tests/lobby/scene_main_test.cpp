// The world map's beginning: the chapter it shows, its map art and where it is scrolled.
#include "Scene_Main.h"

#include <gtest/gtest.h>

#include <string>

#include "Info.h"
#include "engine/sprite.h"
#include "support/Harness.h"
#include "support/Test_Env.h"

namespace {

using eng::Vec2;

// Sets the player's progress in g_Info, builds the world map from it and checks the chapter, the
// scroll height and the art nodes the map starts with. The fixture gives every test a fresh g_Info
// and registers sprite frames by name, so the map art is found without loading an atlas. The
// progress has to be set before Scene_Main::create, because the checks read the new map without
// running a frame. Stage points are checked through a static method and need no map.
class Scene_Main_Test : public test::Engine_Test {
protected:
    void SetUp() override {
        Engine_Test::SetUp();
        g_Info = Info();
        // Art numbers are one above the chapter index: chapter 2 looks for ch_03_map_tile.png.
        for (int art : {1, 3, 7}) {
            for (const char* part : {"map_tile", "map_object_01", "map_object_02", "map_road"}) {
                char name[64];
                std::snprintf(name, sizeof name, "ch_%02d_%s.png", art, part);
                eng::SpriteFrame f;
                f.rect = eng::Rect(0, 0, 240, 400);
                f.original = eng::Size(240, 400);
                eng::rt().frames().addFrame(name, f);
            }
        }
    }
    // g_Info is global, so the progress set here is wiped before another test can see it.
    void TearDown() override {
        g_Info = Info();
        Engine_Test::TearDown();
    }
};

struct Chapter_Case {
    const char* name;
    int stage, select, result;
    bool newStage;
    int chapter;
    // Expected layer height: minus the stage point's height less 400, held between -4600 and 0.
    // Select 130 is point 10 of chapter 2 (130 - 2 * 60) at height 1189, which gives -789; point
    // 59 at 5115 would give -4715 and stops at -4600.
    float mapY;
};

TEST_F(Scene_Main_Test, ShowsTheChapterOfTheStageInFocus) {
    // A win with a new stage focuses on the next point: select 70 scrolls to point 11 (1265), not
    // point 10. After stage 59 the next stage lies in chapter 1, yet the map stays on chapter 0.
    const Chapter_Case kCases[] = {
        {"first stage", 0, 0, 0, false, 0, 0},
        {"chapter 3 from the title", 140, 130, 0, false, 2, -(1189 - 400)},
        {"after a loss", 140, 130, 2, false, 2, -(1189 - 400)},
        {"won the chapter's last stage", 60, 59, 1, true, 0, -4600},
        {"won without a new stage", 60, 30, 1, false, 0, -(2788 - 400)},
        {"won, walk within the chapter", 71, 70, 1, true, 1, -(1265 - 400)},
        {"last chapter", 419, 419, 0, false, 6, -4600},
    };
    for (const Chapter_Case& c : kCases) {
        g_Info.Set_Stage(c.stage);
        g_Info.Set_Stage_Select(c.select);
        g_Info.Set_Result_Last(c.result);
        g_Info.Set_New_Stage(c.newStage);
        Scene_Main* map = Scene_Main::create();
        ASSERT_NE(nullptr, map) << c.name;
        EXPECT_STREQ("Scene_Main", map->typeName());
        EXPECT_EQ(c.chapter, map->Get_Chapter()) << c.name;
        EXPECT_FLOAT_EQ(c.mapY, map->Get_Map_Layer()->positionY()) << c.name;
        EXPECT_EQ(map, map->Get_Map_Layer()->parent());
        EXPECT_EQ(0, map->Get_Map_Layer()->localZ());
    }
}

TEST_F(Scene_Main_Test, MapArtOfTheChapterCoversTheWholeStrip) {
    g_Info.Set_Stage(150);
    g_Info.Set_Stage_Select(130);
    Scene_Main* map = Scene_Main::create();
    ASSERT_NE(nullptr, map);
    eng::Node* layer = map->Get_Map_Layer();
    for (int i = 0; i < 7; ++i) {
        auto* tile = dynamic_cast<eng::Sprite*>(layer->childByTag(5000 + i));
        ASSERT_NE(nullptr, tile) << i;
        EXPECT_EQ("ch_03_map_tile.png", tile->frameName());
        // A 400-high frame at scale 2 covers 800 units, so centres 800 apart leave no gap.
        EXPECT_EQ(Vec2(240, 800.0f * i + 400), tile->position());
        EXPECT_FLOAT_EQ(2.0f, tile->scale());
        EXPECT_EQ(0, tile->localZ());
    }
    EXPECT_EQ(6u, test::Find_All(layer, "frame:ch_01_map_road.png").size()) << "one road for every chapter";
    for (int i = 0; i < 14; ++i) {
        auto* side = dynamic_cast<eng::Sprite*>(layer->childByTag(6000 + i));
        ASSERT_NE(nullptr, side) << i;
        // Odd pieces hang on the left edge and even ones on the right, each reaching 3 units past
        // the 480-wide map.
        const bool left = i % 2 == 1;
        EXPECT_EQ(left ? "ch_03_map_object_01.png" : "ch_03_map_object_02.png", side->frameName()) << i;
        EXPECT_EQ(Vec2(left ? -3.0f : 483.0f, 400.0f * i + 200), side->position()) << i;
        EXPECT_EQ(Vec2(left ? 0.0f : 1.0f, 0.5f), side->anchor()) << i;
        EXPECT_EQ(1, side->localZ());
    }
}

TEST_F(Scene_Main_Test, StagePointsFollowTheTable) {
    EXPECT_EQ(Vec2(232, 390), Scene_Main::Get_Stage_Point(0));
    EXPECT_EQ(Vec2(158, 1119), Scene_Main::Get_Stage_Point(9));
    EXPECT_EQ(Vec2(313, 1265), Scene_Main::Get_Stage_Point(11));
    EXPECT_EQ(Vec2(158, 5115), Scene_Main::Get_Stage_Point(59));
}

}  // namespace
