// Touch editing: rectangles, generators, connections and goal boxes in step 0, directions in
// step 1, pieces on three layers with the goal rule and the cage rule in step 2, and the
// chooser's result on the palette.
#include <gtest/gtest.h>

#include "Editor_Fixture.h"

namespace edit_test {
namespace {

class Make_Edit_Test : public Editor_Test {
protected:
    DATA_AREA_INFO& Rec(int a = 0) { return *make_->Get_Record(a); }
    Make_Slot* View(int col, int row, int a = 0) { return make_->Get_Make_Area(a).Get_Slot(col, row); }
    std::string Count(int shape) { return Text_Of(make_->Get_Count_Item(shape)); }
    int Used_Cells() {
        int n = 0;
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r) n += View(c, r)->Get_Use() ? 1 : 0;
        return n;
    }
    void Use_All() {
        Go_Step(Scene_Make::STEP_STRUCTURE);
        Press(kShape_Slot);
        Drag_Cells(Cell(0, 0), Cell(8, 8));
    }
};

TEST_F(Make_Edit_Test, RectangleIsStoredWithItsSmallerCornerFirstAndMarksItsCells) {
    Press(kShape_Slot);
    Drag_Cells(Cell(5, 7), Cell(2, 1));
    ASSERT_EQ(1, Rec().Mask_Count);
    EXPECT_EQ(2, Rec().Mask_From[0].Col);
    EXPECT_EQ(1, Rec().Mask_From[0].Row);
    EXPECT_EQ(5, Rec().Mask_To[0].Col);
    EXPECT_EQ(7, Rec().Mask_To[0].Row);
    EXPECT_EQ(28, Used_Cells());
    EXPECT_TRUE(View(2, 1)->Get_Use());
    EXPECT_FALSE(View(2, 1)->Get_Use_Square()->visible());
    EXPECT_TRUE(View(5, 7)->Get_Use());
    EXPECT_FALSE(View(6, 7)->Get_Use());
    EXPECT_EQ("(1)", Count(Scene_Make::SHAPE_SLOT));

    // Released off the area: nothing added.
    Drag_Cells(Cell(0, 0), eng::Vec2(240, 650));
    EXPECT_EQ(1, Rec().Mask_Count);
    // A touch in the gap between two squares hits no cell.
    Drag_Cells(Cell(0, 0), eng::Vec2(32 + 26, 141));
    EXPECT_EQ(1, Rec().Mask_Count);
    // One cell is a rectangle too.
    Drag_Cells(Cell(8, 8), Cell(8, 8));
    EXPECT_EQ(2, Rec().Mask_Count);
    EXPECT_EQ(29, Used_Cells());
}

TEST_F(Make_Edit_Test, AreaHoldsAtMost64Rectangles) {
    Press(kShape_Slot);
    for (int i = 0; i < 66; ++i) Fast_Cell(i % 9, 0);
    EXPECT_EQ(64, Rec().Mask_Count);
    EXPECT_EQ("(64)", Count(Scene_Make::SHAPE_SLOT));
}

TEST_F(Make_Edit_Test, GeneratorsToggleAndStopAt63) {
    Press(kShape_Block);
    Touch_Cell(8, 3);
    ASSERT_EQ(1, Rec().Create_Count);
    EXPECT_EQ("[C]", View(8, 3)->Get_Create_Label()->text());
    EXPECT_EQ("(1)", Count(Scene_Make::SHAPE_BLOCK));
    Touch_Cell(8, 3);
    EXPECT_EQ(0, Rec().Create_Count);
    EXPECT_EQ("", View(8, 3)->Get_Create_Label()->text());

    for (int i = 0; i < 64; ++i) Fast_Cell(i / 9, i % 9);
    EXPECT_EQ(63, Rec().Create_Count);
    EXPECT_EQ("", View(7, 0)->Get_Create_Label()->text());  // cell 63 was refused
    EXPECT_EQ("(63)", Count(Scene_Make::SHAPE_BLOCK));
    // An existing one still goes, and the later entries move up.
    Touch_Cell(0, 0);
    EXPECT_EQ(62, Rec().Create_Count);
    EXPECT_EQ(0, Rec().Create[0].Col);
    EXPECT_EQ(1, Rec().Create[0].Row);
}

TEST_F(Make_Edit_Test, GoalBoxesToggleLikeGenerators) {
    Set_Header({{0, "30"}, {1, "2"}});
    Go_Step(Scene_Make::STEP_STRUCTURE);
    Press(kShape_Box);
    Touch_Cell(0, 4);
    ASSERT_EQ(1, Rec().Box_Count);
    EXPECT_TRUE(View(0, 4)->Get_Box_Sprite()->visible());
    EXPECT_EQ("(1)", Count(Scene_Make::SHAPE_BOX));
    Touch_Cell(0, 4);
    EXPECT_EQ(0, Rec().Box_Count);
    EXPECT_FALSE(View(0, 4)->Get_Box_Sprite()->visible());
    for (int i = 0; i < 70; ++i) Fast_Cell(i / 9 % 9, i % 9);
    EXPECT_EQ(63, Rec().Box_Count);
}

TEST_F(Make_Edit_Test, ConnectionJoinsTwoAreasAndBelongsToTheAreaWhereItStarted) {
    Set_Layout({0, 1});
    Go_Step(Scene_Make::STEP_STRUCTURE);
    Press(kShape_Block);
    Touch_Cell(8, 0);  // a generator: never a connection end
    Press(kShape_Connect);
    Touch_Cell(8, 0);
    EXPECT_EQ("", View(8, 0)->Get_Connect_Label()->text());

    Touch_Cell(0, 4);
    EXPECT_EQ("<0>", View(0, 4)->Get_Connect_Label()->text());
    Press(kArea_Right);
    ASSERT_EQ(1, make_->Get_Area_Current());
    Touch_Cell(8, 4);
    EXPECT_EQ("<0'>", View(8, 4, 1)->Get_Connect_Label()->text());
    ASSERT_EQ(1, Rec(0).Connect_Count);
    EXPECT_EQ(0, Rec(1).Connect_Count);
    EXPECT_EQ("(0)", Count(Scene_Make::SHAPE_CONNECT));  // area 1's list did not change
    const Data_Connect_Info& f = Rec(0).Connect_From[0];
    const Data_Connect_Info& t = Rec(0).Connect_To[0];
    EXPECT_EQ((std::vector<int>{0, 0, 4, 1, 8, 4}), (std::vector<int>{f.Area, f.Col, f.Row, t.Area, t.Col, t.Row}));

    // Redrawn from the document, both ends show on their own areas.
    Press(kArea_Left);
    EXPECT_EQ("<0>", View(0, 4)->Get_Connect_Label()->text());
    Press(kArea_Right);
    EXPECT_EQ("<0'>", View(8, 4, 1)->Get_Connect_Label()->text());
}

TEST_F(Make_Edit_Test, TouchingTheStartAgainDeletesItsConnectionAndRenumbersTheRest) {
    Press(kShape_Connect);
    const int cells[3][4] = {{0, 0, 1, 0}, {0, 2, 1, 2}, {0, 4, 1, 4}};
    for (const auto& c : cells) {
        Touch_Cell(c[0], c[1]);
        Touch_Cell(c[2], c[3]);
    }
    ASSERT_EQ(3, Rec().Connect_Count);
    EXPECT_EQ("(3)", Count(Scene_Make::SHAPE_CONNECT));

    // The second connection's to-end touched twice: it becomes the start, then deletes.
    Touch_Cell(1, 2);
    Touch_Cell(1, 2);
    ASSERT_EQ(2, Rec().Connect_Count);
    EXPECT_EQ("(2)", Count(Scene_Make::SHAPE_CONNECT));
    EXPECT_EQ(4, Rec().Connect_From[1].Row);
    EXPECT_EQ("", View(0, 2)->Get_Connect_Label()->text());
    EXPECT_EQ("", View(1, 2)->Get_Connect_Label()->text());
    EXPECT_EQ("<1>", View(0, 4)->Get_Connect_Label()->text());
    EXPECT_EQ("<1'>", View(1, 4)->Get_Connect_Label()->text());

    // A start on a cell with no connection, touched again: nothing to delete.
    Touch_Cell(5, 5);
    Touch_Cell(5, 5);
    EXPECT_EQ(2, Rec().Connect_Count);
}

TEST_F(Make_Edit_Test, ATouchHighAboveTheCellsCancelsAStartedConnection) {
    Press(kShape_Connect);
    Touch_Cell(0, 0);
    Touch(eng::Vec2(470, 640));  // above y 630, on no control
    Touch_Cell(1, 1);            // a new start, not an end
    EXPECT_EQ(0, Rec().Connect_Count);
    Touch(eng::Vec2(470, 600));  // below 630: the start stays
    Touch_Cell(2, 2);
    ASSERT_EQ(1, Rec().Connect_Count);
    EXPECT_EQ(1, Rec().Connect_From[0].Col);
}

TEST_F(Make_Edit_Test, AreaHoldsAtMost64Connections) {
    Press(kShape_Connect);
    for (int i = 0; i < 66; ++i) {
        Fast_Cell(0, i % 9);
        Fast_Cell(1 + i / 9 % 8, i % 9);
    }
    EXPECT_EQ(64, Rec().Connect_Count);
    EXPECT_EQ("(64)", Count(Scene_Make::SHAPE_CONNECT));
}

TEST_F(Make_Edit_Test, DirectionsAreWrittenForAnyCellOnlyWithADirectionChosen) {
    Go_Step(Scene_Make::STEP_DIRECTION);
    Touch_Cell(3, 3);
    EXPECT_EQ(204, Rec().Direction->Get(3, 3));
    const int codes[5] = {0, 201, 202, 203, 204};
    const char* arrows[5] = {"", "←", "→", "↑", "↓"};
    for (int mode = 1; mode <= 4; ++mode) {
        Press(kDir[mode]);
        EXPECT_EQ(eng::Color3::white(), make_->Get_Direction_Item(mode)->color());
        Touch_Cell(mode, 2);
        EXPECT_EQ(codes[mode], Rec().Direction->Get(mode, 2));
        EXPECT_EQ(arrows[mode], View(mode, 2)->Get_Direction_Label()->text());
        EXPECT_TRUE(View(mode, 2)->Get_Direction_Label()->visible());
    }
    EXPECT_EQ(eng::Color3(150, 150, 150), make_->Get_Direction_Item(1)->color());
}

TEST_F(Make_Edit_Test, PiecesGoToTheirLayersOnUsedCellsAndLinksOnlyOffThem) {
    Press(kShape_Slot);
    Drag_Cells(Cell(0, 0), Cell(4, 8));  // cols 0..4 used, 5..8 not
    Go_Step(Scene_Make::STEP_PIECES);

    Choose(1, 2);  // orange
    EXPECT_EQ(3, make_->Get_Piece_Select());
    Touch_Cell(0, 0);
    EXPECT_EQ(3, Rec().Base.Get(0, 0));
    EXPECT_EQ("block_jelly_orange.png", View(0, 0)->Get_Main()->frameName());
    EXPECT_TRUE(View(0, 0)->Get_Main()->visible());
    Touch_Cell(6, 0);  // not in use: nothing
    EXPECT_EQ(0, Rec().Base.Get(6, 0));

    Choose(8, 1);  // glass box of 2
    Touch_Cell(0, 0);
    EXPECT_EQ(111, Rec().Top->Get(0, 0));
    EXPECT_EQ(3, Rec().Base.Get(0, 0));
    EXPECT_TRUE(View(0, 0)->Get_Top()->visible());

    Set_Header({{0, "20"}, {1, "10"}});
    Choose(13, 2);  // cracker of 3
    Touch_Cell(0, 0);
    EXPECT_EQ(22, Rec().Bottom->Get(0, 0));
    EXPECT_EQ("block_cracker_03.png", View(0, 0)->Get_Bottom()->frameName());

    Choose(12, 3);  // link 243
    Touch_Cell(1, 1);
    EXPECT_EQ(0, Rec().Top->Get(1, 1));
    Touch_Cell(7, 1);
    EXPECT_EQ(243, Rec().Top->Get(7, 1));
    EXPECT_EQ("link_04.png", View(7, 1)->Get_Top()->frameName());

    // The eraser clears all three layers of a used cell, only the top of one not in use.
    Touch(Palette(0));
    EXPECT_EQ(Palette(0), make_->Get_Palette_Frame()->position());
    Rec().Base.Set(7, 1, 5);
    Touch_Cell(7, 1);
    EXPECT_EQ(0, Rec().Top->Get(7, 1));
    EXPECT_EQ(5, Rec().Base.Get(7, 1));
    Touch_Cell(0, 0);
    EXPECT_EQ(0, Rec().Base.Get(0, 0));
    EXPECT_EQ(0, Rec().Top->Get(0, 0));
    EXPECT_EQ(0, Rec().Bottom->Get(0, 0));
    EXPECT_FALSE(View(0, 0)->Get_Main()->visible());
    EXPECT_FALSE(View(0, 0)->Get_Bottom()->visible());
}

TEST_F(Make_Edit_Test, CageOnlyOverPlainPiecesAndSpecials) {
    Use_All();
    Go_Step(Scene_Make::STEP_PIECES);
    struct Row {
        int main;
        bool caged;
    } rows[] = {{0, true},   {6, true},   {50, true},  {75, true},   {80, true},   {10, false},
                {13, false}, {30, false}, {90, false}, {100, false}, {140, false}, {150, false}};
    Touch(Palette(7));
    EXPECT_EQ(120, make_->Get_Piece_Select());
    int messages = 0;
    for (int i = 0; i < static_cast<int>(sizeof rows / sizeof rows[0]); ++i) {
        const Row& r = rows[i];
        Rec().Base.Set(i / 9, i % 9, static_cast<uint8_t>(r.main));
        Touch_Cell(i / 9, i % 9);
        EXPECT_EQ(r.caged ? 120 : 0, Rec().Top->Get(i / 9, i % 9)) << r.main;
        if (!r.caged) {
            ++messages;
            EXPECT_EQ("고정은 일반 블록과 폭탄만 됩니다", Last_Message());
            EXPECT_EQ("알림", Messages().back().title);
        }
    }
    EXPECT_EQ(messages, static_cast<int>(Messages().size()));
}

TEST_F(Make_Edit_Test, GoalRuleKeepsGoalObjectsOffGoalUnderlays) {
    Use_All();
    struct Row {
        const char* goal;
        int main, bottom;   // before
        int palette, pick;  // palette cell and chooser cell (-1: the palette cell itself)
        int main_after, bottom_after;
    } rows[] = {
        {"20", 90, 0, 1, 0, 1, 0},       // a colour over a waffle: the waffle goes first
        {"20", 30, 21, 1, 1, 2, 21},     // over a gingerbread man
        {"40", 100, 40, 0, -1, 0, 0},    // the eraser, after the rule
        {"130", 91, 130, 1, 3, 4, 130},  // 91 is not a goal object: kept, then overwritten
        {"30", 0, 20, 1, 0, 1, 0},       // a cracker goes when the goal is gingerbread men
        {"30", 0, 21, 1, 0, 1, 21},      // a cracker of two lives stays
        {"90", 5, 40, 13, 0, 90, 0},     // jam goes under a waffle
        {"110", 5, 130, 7, -1, 5, 0},    // the rule runs for the cage too
        {"10", 30, 20, 1, 0, 1, 20},     // any other goal: nothing
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.goal) + " main " + std::to_string(r.main));
        Set_Header({{0, r.goal}});
        Rec().Base.Set(4, 4, static_cast<uint8_t>(r.main));
        Rec().Bottom->Set(4, 4, static_cast<uint8_t>(r.bottom));
        if (r.pick < 0) {
            Touch(Palette(r.palette));
        } else {
            Choose(r.palette, r.pick);
        }
        Touch_Cell(4, 4);
        EXPECT_EQ(r.main_after, Rec().Base.Get(4, 4));
        EXPECT_EQ(r.bottom_after, Rec().Bottom->Get(4, 4));
    }
}

TEST_F(Make_Edit_Test, GoalPaletteCellFollowsTheFirstGoal) {
    Use_All();
    struct Row {
        const char* goal;
        const char* frame;  // null: hidden
        int direct;         // selection taken without the chooser, -1 for the chooser
    } rows[] = {{"20", "block_cracker_01.png", -1},
                {"30", "block_ginger.png", 30},
                {"40", "block_jam.png", 40},
                {"90", "block_waffle_01.png", -1},
                {"91", "block_waffle_01.png", -1},
                {"100", "block_candy.png", 100},
                {"110", "block_candy.png", 100},
                {"130", "block_sugar.png", 130},
                {"10", nullptr, -1},
                {"1", nullptr, -1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.goal);
        Set_Header({{0, r.goal}});
        eng::Sprite* cell = make_->Get_Palette(13);
        ASSERT_EQ(r.frame != nullptr, cell->visible());
        if (!r.frame) {
            Touch(Palette(13));
            EXPECT_TRUE(make_->Get_Run());
            continue;
        }
        EXPECT_EQ(r.frame, cell->frameName());
        Touch(Palette(13));
        if (r.direct >= 0) {
            EXPECT_EQ(r.direct, make_->Get_Piece_Select());
            EXPECT_TRUE(make_->Get_Run());
        } else {
            EXPECT_TRUE(make_->Get_Box_Block().Get_Visible());
            Press(kBlock_Cancel);
        }
    }
    // An area change redraws it the same way.
    Set_Header({{0, "91"}});
    Set_Layout({0, 1});
    Press(kArea_Right);
    EXPECT_TRUE(make_->Get_Palette(13)->visible());
    EXPECT_EQ("block_waffle_01.png", make_->Get_Palette(13)->frameName());
}

TEST_F(Make_Edit_Test, ChooserPickShowsTheVariantOnItsPaletteCell) {
    Go_Step(Scene_Make::STEP_PIECES);
    struct Row {
        int palette, pick, code;
        const char* frame;
    } rows[] = {{1, 5, 6, "block_jelly_yellow.png"},
                {2, 1, 61, "block_jelly_green_hori.png"},
                {3, 2, 52, "block_jelly_orange_ver.png"},
                {4, 3, 73, "block_jelly_pink_circle.png"},
                {5, 0, 80, "block_jelly_special.png"},
                {6, 3, 13, "block_cake_04.png"},
                {8, 2, 112, "block_box_03.png"},
                {9, 2, 142, "block_cookie_03.png"},
                {10, 1, 146, "block_moves_02.png"},
                {11, 13, 163, "block_jelly_green_timer.png"},
                {12, 14, 254, "link_15.png"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        Choose(r.palette, r.pick);
        EXPECT_EQ(Scene_Make::BOX_RESULT_BLOCK, make_->Get_Last_Result());
        EXPECT_EQ(r.code, make_->Get_Piece_Select());
        EXPECT_EQ(r.frame, make_->Get_Palette(r.palette)->frameName());
        EXPECT_EQ(Palette(r.palette), make_->Get_Palette_Frame()->position());
    }
    EXPECT_TRUE(make_->Get_Palette_Countdown()->visible());
    EXPECT_EQ("8", make_->Get_Palette_Countdown()->text());
    // The countdown stays shown once a timer was chosen.
    Choose(1, 0);
    EXPECT_TRUE(make_->Get_Palette_Countdown()->visible());

    // A cancelled chooser keeps the selection.
    Touch(Palette(6));
    Press(kBlock_Cancel);
    EXPECT_EQ(Scene_Make::BOX_RESULT_CANCEL, make_->Get_Last_Result());
    EXPECT_EQ(1, make_->Get_Piece_Select());

    // A result that carries no code changes only the selection.
    Set_Header({{0, "30"}});
    make_->Get_Box_Block().Set_Type(13);
    make_->Box_Result(Scene_Make::BOX_RESULT_BLOCK);
    EXPECT_EQ(-1, make_->Get_Piece_Select());
    EXPECT_EQ("block_jelly_blue.png", make_->Get_Palette(1)->frameName());
}

TEST_F(Make_Edit_Test, TimerPiecesShowTheirCountdownAndThePlayedColour) {
    Use_All();
    Go_Step(Scene_Make::STEP_PIECES);
    Choose(11, 19);  // code 169: green band, countdown 23
    Touch_Cell(2, 2);
    EXPECT_EQ(169, Rec().Base.Get(2, 2));
    EXPECT_EQ("block_jelly_green_timer.png", View(2, 2)->Get_Main()->frameName());
    EXPECT_TRUE(View(2, 2)->Get_Bomb_Label()->visible());
    EXPECT_EQ("23", View(2, 2)->Get_Bomb_Label()->text());
    // A plain piece over it: the cell is drawn again from the document, countdown gone.
    Choose(1, 0);
    Touch_Cell(2, 2);
    EXPECT_FALSE(View(2, 2)->Get_Bomb_Label()->visible());
}

TEST_F(Make_Edit_Test, PickingAStageOnReleaseDoesNotFinishARectangle) {
    Press(kShape_Slot);
    Drag_Cells(Cell(0, 0), Cell(0, 0));
    ASSERT_EQ(1, Rec().Mask_Count);
    // The picker's entry of stage 65 lies over cell (0, 0).
    Press(kLoad);
    Touch_Cell(0, 0);
    ASSERT_EQ(Scene_Make::BOX_RESULT_STAGE, make_->Get_Last_Result());
    EXPECT_EQ(65, make_->Get_Stage());
    EXPECT_EQ(0, Rec().Mask_Count);
}

}  // namespace
}  // namespace edit_test
