// The editor scene: what a fresh scene shows, titles, steps, areas, the modal panels, the
// match switch and every way out to the title.
#include <gtest/gtest.h>

#include <cstring>

#include "Editor_Fixture.h"
#include "Global_Func.h"
#include "engine/audio.h"

namespace edit_test {
namespace {

using Scene_Make_Test = Editor_Test;

// Drives the whole editor scene through presses and touches, and reads the result from its labels,
// records and panels. The fixture opens the editor, and each test then moves through steps and
// areas or opens a panel. A panel stops the editor until it reports a result, and leaving goes to
// the title scene on a later frame, so tests step the runtime before they look at the scene name.
TEST_F(Scene_Make_Test, FreshSceneShowsStepZeroOfAnEmptyOneAreaStage) {
    EXPECT_EQ("0 STAGE 맵 구조", make_->Get_Title()->text());
    EXPECT_EQ("Area(1/1)", Text_Of(make_->Get_Area_Item()));
    EXPECT_EQ("매칭 일반", Text_Of(make_->Get_Match_Item()));
    EXPECT_EQ(Scene_Make::STEP_STRUCTURE, make_->Get_Step());
    EXPECT_EQ(1, make_->Get_Area_Count());
    EXPECT_EQ(0, make_->Get_Area(0));
    // An area the stage lacks is marked -1, while area 0 is present from the start.
    for (int a = 1; a < 6; ++a) EXPECT_EQ(-1, make_->Get_Area(a));
    EXPECT_TRUE(make_->Get_Step_Layer(Scene_Make::STEP_STRUCTURE)->visible());
    EXPECT_FALSE(make_->Get_Step_Layer(Scene_Make::STEP_DIRECTION)->visible());
    EXPECT_FALSE(make_->Get_Step_Layer(Scene_Make::STEP_PIECES)->visible());
    EXPECT_EQ(-1, make_->Get_Shape_Mode());
    EXPECT_EQ(-1, make_->Get_Piece_Select());

    // Every record is allocated whole: grids, 64-entry lists, directions down.
    for (int a = 0; a < 6; ++a) {
        DATA_AREA_INFO* r = make_->Get_Record(a);
        ASSERT_NE(nullptr, r);
        ASSERT_TRUE(r->Top && r->Bottom && r->Direction && r->Mask_From && r->Mask_To && r->Create && r->Connect_From &&
                    r->Connect_To && r->Box);
        // 204 is the value behind the down arrow that the cell's label shows further on.
        EXPECT_EQ(204, r->Direction->Get(4, 4));
        EXPECT_EQ(0, r->Mask_Count + r->Create_Count + r->Connect_Count + r->Box_Count);
    }
    // Area 0's cells show as not in use; the other areas' views are hidden.
    EXPECT_TRUE(make_->Get_Make_Area(0).Get_Slot(0, 0)->Get_Use_Square()->visible());
    EXPECT_TRUE(make_->Get_Make_Area(0).Get_Slot(8, 8)->Get_Direction_Label()->visible());
    EXPECT_EQ("↓", make_->Get_Make_Area(0).Get_Slot(8, 8)->Get_Direction_Label()->text());
    EXPECT_FALSE(make_->Get_Make_Area(1).Get_Slot(0, 0)->Get_Use_Square()->visible());
    // Cells sit in the frame of layout position 0.
    EXPECT_EQ(eng::Vec2(32, 141), make_->Get_Make_Area(3).Get_Slot(0, 0)->Get_Use_Square()->position());
    // Areas 3 and 5 are not in this stage, yet their cells are already placed: 32 + 8 * 52 = 448
    // and 141 + 8 * 52 = 557.
    EXPECT_EQ(eng::Vec2(448, 557), make_->Get_Make_Area(5).Get_Slot(8, 8)->Get_Use_Square()->position());
    // No panel shows.
    EXPECT_FALSE(make_->Get_Box().Get_Visible());
    EXPECT_FALSE(make_->Get_Box_Stage().Get_Visible());
    EXPECT_FALSE(make_->Get_Box_Area().Get_Visible());
    EXPECT_FALSE(make_->Get_Box_Slot().Get_Visible());
    EXPECT_FALSE(make_->Get_Box_Set().Get_Visible());
    EXPECT_FALSE(make_->Get_Box_Block().Get_Visible());
    // The whole page draws.
    eng::rt().setRenderer(&renderer());
    // No picture is compared here; the check is that a frame with a renderer attached gets through
    // the page.
    step(1, 10);
}

TEST_F(Scene_Make_Test, TitleNamesTheStageAndStepEventMapsWithTheirOwnNumber) {
    struct Row {
        int stage, step;
        const char* title;
    };
    constexpr int kStructure = Scene_Make::STEP_STRUCTURE, kDirection = Scene_Make::STEP_DIRECTION,
                  kPieces = Scene_Make::STEP_PIECES;
    // Numbers above 420 are event maps and count from 1 again: 421 gives E_1, 430 gives E_10 and
    // 435 gives E_15. 420 itself is still an ordinary stage.
    const Row rows[] = {{420, kStructure, "420 STAGE 맵 구조"},  {421, kStructure, "E_1 STAGE 맵 구조"},
                        {435, kStructure, "E_15 STAGE 맵 구조"}, {7, kDirection, "7 STAGE 맵 방향"},
                        {7, kPieces, "7 STAGE 맵 블록"},         {430, kPieces, "E_10 STAGE 맵 블록"}};
    for (const Row& r : rows) {
        make_->Set_Stage(r.stage);
        make_->Set_Step(static_cast<unsigned char>(r.step));
        EXPECT_EQ(r.title, make_->Get_Title()->text()) << r.stage;
        // Apply refreshes the scene from its data, so it must arrive at the same title that
        // Set_Step wrote.
        make_->Apply();
        EXPECT_EQ(r.title, make_->Get_Title()->text()) << r.stage;
    }
}

TEST_F(Scene_Make_Test, StepArrowsStopAtBothEndsAndAStepChangeClearsTheChoices) {
    // The editor opens on the first step, so the left arrow has nowhere to go and must not wrap
    // round.
    Press(kStep_Left);
    EXPECT_EQ(Scene_Make::STEP_STRUCTURE, make_->Get_Step());

    Press(kShape_Connect);
    EXPECT_EQ(Scene_Make::SHAPE_CONNECT, make_->Get_Shape_Mode());
    EXPECT_EQ(eng::Color3::white(), make_->Get_Shape_Item(Scene_Make::SHAPE_CONNECT)->color());
    // Choosing one shape greys the others to 150, while the chosen one stays white.
    EXPECT_EQ(eng::Color3(150, 150, 150), make_->Get_Shape_Item(Scene_Make::SHAPE_SLOT)->color());

    Press(kStep_Right);
    EXPECT_EQ(Scene_Make::STEP_DIRECTION, make_->Get_Step());
    // A choice belongs to its step. If it survived, coming back would leave a tool active that the
    // designer had not picked again.
    EXPECT_EQ(-1, make_->Get_Shape_Mode());
    EXPECT_EQ(eng::Color3::white(), make_->Get_Shape_Item(Scene_Make::SHAPE_CONNECT)->color());  // colours stay
    EXPECT_TRUE(make_->Get_Step_Layer(Scene_Make::STEP_DIRECTION)->visible());
    EXPECT_FALSE(make_->Get_Step_Layer(Scene_Make::STEP_STRUCTURE)->visible());

    Press(kDir[3]);
    EXPECT_EQ(3, make_->Get_Direction_Mode());
    Press(kStep_Right);
    EXPECT_EQ(Scene_Make::STEP_PIECES, make_->Get_Step());
    EXPECT_EQ(-1, make_->Get_Direction_Mode());
    EXPECT_EQ("0 STAGE 맵 블록", make_->Get_Title()->text());

    Touch(Palette(0));
    // Palette index 0 is a real choice, which is why "nothing chosen" is -1 and not 0.
    EXPECT_EQ(0, make_->Get_Piece_Select());
    Press(kStep_Right);
    EXPECT_EQ(Scene_Make::STEP_PIECES, make_->Get_Step());
    Press(kStep_Left);
    EXPECT_EQ(Scene_Make::STEP_DIRECTION, make_->Get_Step());
    EXPECT_EQ(-1, make_->Get_Piece_Select());
}

TEST_F(Scene_Make_Test, AreaArrowsNeverCrossAnAreaTheStageLacks) {
    // Two areas are laid out, so the arrows have exactly one move each way, and the presses at
    // both ends must leave the current area as it is.
    Set_Layout({0, 1});
    ASSERT_EQ(2, make_->Get_Area_Count());
    ASSERT_EQ(1, make_->Get_Area(1));
    EXPECT_EQ("Area(1/2)", Text_Of(make_->Get_Area_Item()));

    Press(kArea_Left);
    EXPECT_EQ(0, make_->Get_Area_Current());
    Press(kArea_Right);
    EXPECT_EQ(1, make_->Get_Area_Current());
    EXPECT_EQ("Area(2/2)", Text_Of(make_->Get_Area_Item()));
    EXPECT_TRUE(make_->Get_Make_Area(1).Get_Slot(0, 0)->Get_Use_Square()->visible());
    // Only the current area's view may show, because the areas share one position on the screen.
    EXPECT_FALSE(make_->Get_Make_Area(0).Get_Slot(0, 0)->Get_Use_Square()->visible());
    Press(kArea_Right);
    EXPECT_EQ(1, make_->Get_Area_Current());
    Press(kArea_Left);
    EXPECT_EQ(0, make_->Get_Area_Current());
}

TEST_F(Scene_Make_Test, GoalBoxShapeIsOfferedOnlyForGingerbreadStages) {
    EXPECT_FALSE(make_->Get_Shape_Item(Scene_Make::SHAPE_BOX)->isEnabled());
    // A press on the disabled item has to be ignored, not merely drawn grey, so the mode stays at
    // -1.
    Press(kShape_Box);
    EXPECT_EQ(-1, make_->Get_Shape_Mode());

    // Entry 0 of the header ends up as the first target's type, and type 30 is what makes the
    // shape available later in this test.
    Set_Header({{0, "30"}, {1, "4"}});
    EXPECT_EQ(30, make_->Get_MAP_INFO()->Target[0].Type);
    // The settings result does not touch the shape item; entering step 0 does.
    EXPECT_FALSE(make_->Get_Shape_Item(Scene_Make::SHAPE_BOX)->isEnabled());
    Go_Step(Scene_Make::STEP_STRUCTURE);
    EXPECT_TRUE(make_->Get_Shape_Item(Scene_Make::SHAPE_BOX)->isEnabled());
    Press(kShape_Box);
    EXPECT_EQ(Scene_Make::SHAPE_BOX, make_->Get_Shape_Mode());
}

TEST_F(Scene_Make_Test, MatchModeToggleFlipsTheBoardSwitch) {
    // The switch is a global, so it outlives the scene. The test insists on 0 at the start and its
    // two presses bring it back to 0 for whatever runs next.
    ASSERT_EQ(0, g_Match_Move_DEV);
    Press(kMatch);
    EXPECT_EQ(1, g_Match_Move_DEV);
    EXPECT_EQ("매칭 개발자", Text_Of(make_->Get_Match_Item()));
    Press(kMatch);
    EXPECT_EQ(0, g_Match_Move_DEV);
    EXPECT_EQ("매칭 일반", Text_Of(make_->Get_Match_Item()));
}

TEST_F(Scene_Make_Test, OnlyTheRectangleCountOpensAPanel) {
    for (eng::Vec2 p : {kCount_Block, kCount_Connect, kCount_Box}) {
        Press(p);
        // Run stays true as long as no panel has taken over, so it stands for "nothing opened"
        // here.
        EXPECT_TRUE(make_->Get_Run());
    }
    Press(kCount_Slot);
    EXPECT_FALSE(make_->Get_Run());
    EXPECT_TRUE(make_->Get_Box_Slot().Get_Visible());
}

TEST_F(Scene_Make_Test, APanelStopsTheEditorUntilItReports) {
    // The generator shape is chosen first so that a touch on a cell would really change the
    // record; without it the zero count below would prove nothing.
    Press(kShape_Block);
    Press(kSave);
    ASSERT_TRUE(make_->Get_Box().Get_Visible());
    const std::string question = make_->Get_Box().Get_Message()->text();
    // The question has to be the last thing in the text. Comparing its position with size minus
    // length allows other lines, such as the map's problems, to come before it.
    EXPECT_EQ(question.size() - std::strlen("저장하시겠습니까?"), question.rfind("저장하시겠습니까?")) << question;
    EXPECT_FALSE(make_->Get_Run());
    EXPECT_FALSE(make_->Get_Step_Layer(Scene_Make::STEP_STRUCTURE)->visible());
    // The confirm box has no backdrop, yet neither the cells nor the main menu take touches.
    Touch_Cell(0, 0);
    EXPECT_EQ(0, make_->Get_Record(0)->Create_Count);
    Press(kLoad);
    EXPECT_FALSE(make_->Get_Box_Stage().Get_Visible());

    Press(kNo);
    EXPECT_EQ(Scene_Make::BOX_RESULT_NO, make_->Get_Last_Result());
    EXPECT_TRUE(make_->Get_Run());
    EXPECT_TRUE(make_->Get_Step_Layer(Scene_Make::STEP_STRUCTURE)->visible());
    EXPECT_FALSE(make_->Get_Box().Get_Visible());
    Touch_Cell(0, 0);
    // The same touch now adds a generator, which shows that the shape chosen before the panel
    // opened is still in force.
    EXPECT_EQ(1, make_->Get_Record(0)->Create_Count);
}

// Leaving by each of its ways shows the title scene, once.
TEST_F(Scene_Make_Test, ExitCloseItemsAndBackKeyLeaveForTheTitle) {
    struct Way {
        const char* name;
        int step;  // -1: the back key
        eng::Vec2 at;
    } ways[] = {{"exit", 0, kExit}, {"close 0", 0, kClose}, {"close 1", 1, kClose}, {"close 2", 2, kClose}, {"back", -1, {}}};
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        // The way before this one ended in the title scene, so each round needs a new editor.
        Open();
        if (w.step >= 0) {
            Go_Step(w.step);
            Press(w.at);
        } else {
            back();
            // The back key only asks for the change of scene; it takes a frame before the title is
            // the running scene.
            step(1, 10);
        }
        EXPECT_EQ("Scene_Title", sceneName());
    }
}

TEST_F(Scene_Make_Test, BackKeyClosesTheStagePickerFirstAndLeavesOnlyOnce) {
    Press(kLoad);
    ASSERT_TRUE(make_->Get_Box_Stage().Get_Visible());
    back();
    step(1, 10);
    EXPECT_FALSE(make_->Get_Box_Stage().Get_Visible());
    // Closing the picker by the back key is reported like a cancel, so the editor starts again as
    // after any other answer.
    EXPECT_EQ(Scene_Make::BOX_RESULT_CANCEL, make_->Get_Last_Result());
    EXPECT_EQ("Scene_Make", sceneName());

    // The second press leaves; a third before the switch leaves nothing more.
    back();
    back();
    // Both presses came before a frame ran, so the editor is still the running scene at this
    // point.
    EXPECT_EQ("Scene_Make", sceneName());
    step(1, 10);
    EXPECT_EQ("Scene_Title", sceneName());
}

}  // namespace
}  // namespace edit_test
