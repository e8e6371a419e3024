// The whole way through one stage, the way a player goes: launch, the title, Start, the world
// map, stage 1, its entry popup, the tutorial, play by swaps made with touches, the result popup
// and back to the world map with the stars saved. Headless, stepped frame by frame, seeded.
#include <gtest/gtest.h>

#include "Info.h"
#include "Popup_Play.h"
#include "Scene_Main.h"
#include "Scene_Stage.h"
#include "engine/files.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "support/Board_Bot.h"
#include "support/Harness.h"

namespace {

class Play_Through_Test : public test::Game_Harness {
protected:
    void SetUp() override {
        Game_Harness::SetUp();
        eng::rt().files().setAssetRoot(std::string(QUILLON_SOURCE_DIR) + "/assets");
        eng::rt().files().addAssetRoot(std::string(QUILLON_BINARY_DIR) + "/assets");
    }

    void Press(const eng::Node* item) {
        ASSERT_NE(nullptr, item);
        ASSERT_NE(nullptr, item->parent());
        tap(item->parent()->toWorldSpace(item->position()));
        step(10, 10);
    }

    Scene_Stage* Stage_Scene() const {
        eng::Scene* s = eng::rt().runningScene();
        return s && !s->children().empty() ? dynamic_cast<Scene_Stage*>(s->children().front()) : nullptr;
    }

    static eng::Vec2 Cell_Point(const Stage& b, int col, int row) { return Board_Cell_Point(b, b.Get_Area_Index(), col, row); }
};

TEST_F(Play_Through_Test, FromTheTitleThroughStageOneToAWinAndBackToTheWorldMap) {
    boot();
    ASSERT_TRUE(runUntil([&] { return sceneName() == "Scene_Title"; }, 3.0)) << dumpTree();
    ASSERT_TRUE(runUntil([&] { return find("Menu_Ex") != nullptr && !eng::rt().inTransition(); }, 20.0)) << dumpTree();
    stepSeconds(0.5);
    tap(eng::Vec2(240, 275));  // Start
    ASSERT_TRUE(runUntil([&] { return sceneName() == "Scene_Main" && !eng::rt().inTransition(); }, 3.0)) << dumpTree();
    stepSeconds(2.0);
    const int hearts = g_Info.Get_Heart();
    ASSERT_EQ(0, g_Info.Get_Stage());

    // Stage 1 on the world map, then Start in its entry popup.
    auto* map = dynamic_cast<Scene_Main*>(eng::rt().runningScene()->children().front());
    ASSERT_NE(nullptr, map);
    tap(map->Get_Map_Layer()->toWorldSpace(map->Get_Stage_Btn(0).m_pBtn->position()));
    step(2, 10);
    ASSERT_TRUE(map->Get_Popup_Play()->Get_Visible()) << dumpTree();
    stepSeconds(1.0);
    eng::srand48(5);  // the board's colours
    Press(map->Get_Popup_Play()->Get_Start());
    ASSERT_TRUE(runUntil([&] { return sceneName() == "Scene_Stage" && !eng::rt().inTransition(); }, 2.0));
    Scene_Stage* s = Stage_Scene();
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(hearts - 1, g_Info.Get_Heart());
    Stage& board = *s->Get_Stage();

    // The start banner, then the two tutorial pages of stage 1, closed with their button.
    ASSERT_TRUE(runUntil([&] { return s->Get_UI_Ready()->Get_Visible(); }, 30)) << dumpTree();
    ASSERT_TRUE(runUntil([&] { return s->Get_SS_Tutorial()->Is_Tutorial(); }, 5)) << dumpTree();
    for (int page = 0; page < 4 && s->Get_SS_Tutorial()->Is_Tutorial(); ++page) {
        stepSeconds(0.5);
        Press(s->Get_SS_Tutorial()->Get_Button());
    }
    ASSERT_FALSE(s->Get_SS_Tutorial()->Is_Tutorial());

    // Play: a seeded player picks a matching swap whenever the board waits, and drags it.
    eng::Rand48 pick;
    pick.seed(11);
    int swaps = 0;
    while (!s->Get_Popup_Result_Success()->Get_Visible() && swaps < 60) {
        if (!runUntil(
                [&] {
                    return s->Get_Popup_Result_Success()->Get_Visible() ||
                           (board.Get_State() == STAGE_STATE_PLAY && board.IsPlay() && s->Get_Run());
                },
                60))
            break;
        if (s->Get_Popup_Result_Success()->Get_Visible()) break;
        const std::vector<test::Board_Swap> list = Board_List_Swaps(board);
        ASSERT_FALSE(list.empty()) << "a settled board always has a swap";
        const test::Board_Swap& w = list[static_cast<size_t>(pick.next() % static_cast<long>(list.size()))];
        drag(Cell_Point(board, w.col, w.row), Cell_Point(board, w.col + w.dcol, w.row + w.drow), 4);
        step(2, 10);
        ++swaps;
        // Once the goal is met the stage plays its own end; a touch skips the dance.
        if (board.Get_State() >= STAGE_STATE_SUCCESS) {
            ASSERT_TRUE(runUntil([&] { return s->Get_Popup_Result_Success()->Get_Visible(); }, 60)) << dumpTree();
        }
    }
    ASSERT_TRUE(s->Get_Popup_Result_Success()->Get_Visible()) << swaps << " swaps\n" << dumpTree();
    EXPECT_GE(swaps, 2) << "ten blue jellies take more than one swap";

    // What the win saved, read back from the save file.
    Info saved;
    saved.Load();
    EXPECT_GE(saved.Get_Map_Rank(0), 1);
    EXPECT_EQ(s->Get_Score(), saved.Get_Map_Score(0));
    EXPECT_EQ(1, saved.Get_Stage()) << "stage 2 is open";
    EXPECT_EQ(hearts, saved.Get_Heart());
    const uint8_t stars = saved.Get_Map_Rank(0);

    // The result popup's close leads back to the world map.
    stepSeconds(3.0);
    Press(s->Get_Popup_Result_Success()->Get_Close());
    ASSERT_TRUE(runUntil([&] { return sceneName() == "Scene_Main" && !eng::rt().inTransition(); }, 3.0)) << dumpTree();
    EXPECT_EQ(nullptr, g_pScene_Stage);
    EXPECT_EQ(stars, g_Info.Get_Map_Rank(0));
    EXPECT_EQ(1, g_Info.Get_Stage());
}

}  // namespace
