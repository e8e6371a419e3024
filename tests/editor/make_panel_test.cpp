// The editor's panels: the confirm box, the stage picker, the area panel, the rectangle list,
// the settings form and the piece chooser, each driven through its own touches and buttons.
#include <gtest/gtest.h>

#include "CResource.h"
#include "Editor_Fixture.h"

namespace edit_test {
namespace {

using Make_Panel_Test = Editor_Test;

// ---------------------------------------------------------------- confirm box

TEST_F(Make_Panel_Test, ConfirmBoxHandsBackItsTypeAndSavesOnlyTheSaveQuestion) {
    // Stage 9 fixes the file name checked below, and the run flag is cleared by hand so that its
    // return to true can be put down to the Yes press.
    make_->Set_Stage(9);
    make_->Set_Run(false);
    make_->Get_Box().Set_Type(5, "다른 질문");
    EXPECT_EQ("다른 질문", make_->Get_Box().Get_Message()->text());
    Press(kYes);
    EXPECT_EQ(Scene_Make::BOX_RESULT_YES, make_->Get_Last_Result());
    EXPECT_EQ(5, make_->Get_Box().Get_Type());
    EXPECT_TRUE(make_->Get_Run());
    // A Yes to a question of type 5 reports its result and restarts the run flag, but it must
    // leave the map file of stage 9 unwritten.
    EXPECT_EQ("", Read_Writable("Map_009.txt"));
    // A second tap on the closed box does nothing.
    Press(kYes);
    EXPECT_EQ("", Read_Writable("Map_009.txt"));

    // The same Yes button now answers the question opened by the save button, and this time the
    // map file is written.
    Press(kSave);
    Press(kYes);
    EXPECT_NE("", Read_Writable("Map_009.txt"));
}

// ---------------------------------------------------------------- stage picker

TEST_F(Make_Panel_Test, PickerTapPicksADragOrAReleaseElsewherePicksNothing) {
    Press(kLoad);
    Make_Box_Stage& picker = make_->Get_Box_Stage();
    ASSERT_TRUE(picker.Get_Visible());
    // The number is the first child of each entry. Entries 0 to 419 carry 1 to 420, then the count
    // starts again with the E_ prefix, so entry 434 reads E_15.
    EXPECT_EQ("1", dynamic_cast<eng::Label*>(picker.Get_Entry(0)->children().front())->text());
    EXPECT_EQ("420", dynamic_cast<eng::Label*>(picker.Get_Entry(419)->children().front())->text());
    EXPECT_EQ("E_1", dynamic_cast<eng::Label*>(picker.Get_Entry(420)->children().front())->text());
    EXPECT_EQ("E_15", dynamic_cast<eng::Label*>(picker.Get_Entry(434)->children().front())->text());

    auto& in = eng::rt().input();
    // More than 10 units up and back again.
    in.touchBegan({180, 780});
    // This is 11 units from the start, just over the limit. Coming back to the exact start point
    // does not turn the drag into a tap again.
    in.touchMoved({180, 791});
    in.touchMoved({180, 780});
    in.touchEnded({180, 780});
    EXPECT_TRUE(picker.Get_Visible());
    // Down on stage 2, up on stage 3.
    in.touchBegan({180, 780});
    // Entries are 120 units apart across, so both ends of this touch hit an entry, but not the
    // same one. The last result stays at -1 because nothing was picked.
    in.touchEnded({300, 780});
    EXPECT_TRUE(picker.Get_Visible());
    EXPECT_EQ(-1, make_->Get_Last_Result());
    // Within 10 units on one entry: a tap.
    in.touchBegan({180, 780});
    in.touchMoved({182, 788});
    // The finger ends 2 units across and 8 up from the start, about 8.2 in all, so it still counts
    // as a tap on entry 1, which is stage 2.
    in.touchEnded({182, 788});
    EXPECT_FALSE(picker.Get_Visible());
    EXPECT_EQ(Scene_Make::BOX_RESULT_STAGE, make_->Get_Last_Result());
    EXPECT_EQ(2, make_->Get_Stage());
    EXPECT_EQ("2 STAGE 맵 구조", make_->Get_Title()->text());
}

TEST_F(Make_Panel_Test, PickerEntriesOffTheScreenAreCulledAndTheListScrollsTo16800) {
    Press(kLoad);
    Make_Box_Stage& picker = make_->Get_Box_Stage();
    // Entry visibility is read after a step, both here and after the scroll below, so that the
    // culling has had a chance to run.
    step(1, 10);
    EXPECT_TRUE(picker.Get_Entry(0)->visible());
    // Four entries make a row and rows are 40 units apart from y 780, so entry 80 is in row 20 at
    // 780 - 800 = -20, and entry 84 is one row lower at -60.
    EXPECT_TRUE(picker.Get_Entry(80)->visible());   // row 20 at y -20
    EXPECT_FALSE(picker.Get_Entry(84)->visible());  // row 21 at y -60
    EXPECT_TRUE(picker.Get_Entry(434)->visible());  // event entries are never culled
    // This point is where entry 84 lies. A culled entry must not take a tap, so the picker stays
    // open.
    Touch({60, -60});
    EXPECT_TRUE(picker.Get_Visible());

    auto& in = eng::rt().input();
    in.touchBegan({240, 100});
    // The drag asks for 39900 units of scroll, far beyond the end of the list, so the panel has to
    // stop at its upper limit. There even the last numbered entry, 419, has moved out of view.
    in.touchMoved({240, 40000});
    in.touchEnded({240, 40000});
    step(1, 10);
    EXPECT_EQ(16800, picker.Get_Panel()->positionY());
    EXPECT_FALSE(picker.Get_Entry(0)->visible());
    EXPECT_FALSE(picker.Get_Entry(419)->visible());
    Press(kPicker_Cancel);
    // It reopens where it was left.
    Press(kLoad);
    EXPECT_EQ(16800, picker.Get_Panel()->positionY());
}

TEST_F(Make_Panel_Test, PickerMapsEventEntriesAfterTheStages) {
    // The stage is the entry index plus one. 420 is the last plain entry, 421 is the entry
    // labelled E_1 and 435 the one labelled E_15, so both sides of the join and both ends of the
    // list are picked.
    for (int stage : {420, 421, 435, 1}) {
        Pick_Stage(stage);
        EXPECT_EQ(stage, make_->Get_Stage());
        EXPECT_EQ(Scene_Make::BOX_RESULT_STAGE, make_->Get_Last_Result());
    }
}

// ---------------------------------------------------------------- area panel

TEST_F(Make_Panel_Test, AreaPanelRefusesNoAreaAndGapsAndReportsAnUnbrokenRun) {
    Press(kArea);
    Make_Box_Area& panel = make_->Get_Box_Area();
    ASSERT_TRUE(panel.Get_Visible());
    // Get_Select gives the area number held by a list slot, or -1 for an empty one. A fresh
    // document starts with area 0 in slot 0, so its tile sits on that list slot and not on its
    // page slot.
    EXPECT_EQ(0, panel.Get_Select(0));
    EXPECT_EQ(make_->Get_Box_Area().Get_List_Slot(0)->position(), panel.Get_Tile(0)->position());

    Touch(List_Slot(0));
    // Touching a filled list slot sends its tile back to the page slot of the same area, which
    // leaves the list empty for the refusal below.
    EXPECT_EQ(-1, panel.Get_Select(0));
    EXPECT_EQ(panel.Get_Page_Slot(0)->position(), panel.Get_Tile(0)->position());
    Press(kArea_OK);
    EXPECT_EQ("최소 1 AREA는 있어야함.", Last_Message());
    EXPECT_TRUE(panel.Get_Visible());

    // The three page touches fill the list as 2, 5, 1. Touching list slot 1 then takes out area 5,
    // and area 1 stays in slot 2 instead of moving up, which makes the gap.
    Touch(Page_Slot(2));
    Touch(Page_Slot(5));
    Touch(Page_Slot(1));
    Touch(List_Slot(1));
    ASSERT_EQ((std::vector<int>{2, -1, 1}), (std::vector<int>{panel.Get_Select(0), panel.Get_Select(1), panel.Get_Select(2)}));
    Press(kArea_OK);
    EXPECT_EQ("AREA 사이에 빈 슬롯은 안됨.", Last_Message());
    EXPECT_TRUE(panel.Get_Visible());

    // Area 3 drops into the gap because a page touch takes the first free slot, not the one after
    // the last tile. The list becomes 2, 3, 1 and OK accepts it in that order.
    Touch(Page_Slot(3));
    Press(kArea_OK);
    EXPECT_FALSE(panel.Get_Visible());
    EXPECT_EQ(Scene_Make::BOX_RESULT_AREA, make_->Get_Last_Result());
    EXPECT_EQ(3, make_->Get_Area_Count());
    EXPECT_EQ((std::vector<int>{2, 3, 1, -1, -1, -1}),
              (std::vector<int>{make_->Get_Area(0), make_->Get_Area(1), make_->Get_Area(2), make_->Get_Area(3),
                                make_->Get_Area(4), make_->Get_Area(5)}));
    EXPECT_EQ("Area(1/3)", Text_Of(make_->Get_Area_Item()));
    for (int j = 3; j < 6; ++j) EXPECT_EQ(-1, panel.Get_Select(j));
}

TEST_F(Make_Panel_Test, AreaPanelTilesLeaveGapsAndFillTheFirstFreeSlot) {
    Set_Layout({3, 4, 5});
    Press(kArea);
    Make_Box_Area& panel = make_->Get_Box_Area();
    // Reads all six list slots, so that a tile moving to the wrong slot shows up as well as a
    // missing one.
    auto list = [&] {
        std::vector<int> v;
        for (int j = 0; j < 6; ++j) v.push_back(panel.Get_Select(j));
        return v;
    };
    EXPECT_EQ((std::vector<int>{3, 4, 5, -1, -1, -1}), list());
    Touch(Page_Slot(4));  // its tile is in the list: nothing
    Touch(List_Slot(4));  // an empty slot: nothing
    EXPECT_EQ((std::vector<int>{3, 4, 5, -1, -1, -1}), list());
    Touch(List_Slot(1));
    EXPECT_EQ((std::vector<int>{3, -1, 5, -1, -1, -1}), list());
    Touch(Page_Slot(4));
    EXPECT_EQ((std::vector<int>{3, 4, 5, -1, -1, -1}), list());
    // Taking out area 3 frees slot 0, so area 0 goes to the front and not behind area 5. The order
    // of the list depends on which slot is free, not on the area number.
    Touch(List_Slot(0));
    Touch(Page_Slot(0));
    EXPECT_EQ((std::vector<int>{0, 4, 5, -1, -1, -1}), list());

    // Cancel discards the moves; reopening shows the document's layout again.
    Press(kArea_Cancel);
    EXPECT_EQ(Scene_Make::BOX_RESULT_CANCEL, make_->Get_Last_Result());
    // The panel held area 0 in this slot when it was cancelled. The document still has 3, since
    // moves stay in the panel until OK.
    EXPECT_EQ(3, make_->Get_Area(0));
    Press(kArea);
    EXPECT_EQ((std::vector<int>{3, 4, 5, -1, -1, -1}), list());
}

TEST_F(Make_Panel_Test, FewerAreasThanTheCurrentOneMakesAreaZeroCurrentWithoutARedraw) {
    Set_Layout({0, 1, 2});
    // Two steps to the right go from area 0 to area 2, an index that the shorter layout set below
    // no longer has.
    Press(kArea_Right);
    Press(kArea_Right);
    ASSERT_EQ(2, make_->Get_Area_Current());
    Set_Layout({0});
    EXPECT_EQ(0, make_->Get_Area_Current());
    EXPECT_EQ("Area(1/1)", Text_Of(make_->Get_Area_Item()));
    // The label already says 1/1, but the squares on show still belong to area 2. Code that
    // changes the layout can't take a new current area to mean that the view has been redrawn.
    EXPECT_TRUE(make_->Get_Make_Area(2).Get_Slot(0, 0)->Get_Use_Square()->visible());
    EXPECT_FALSE(make_->Get_Make_Area(0).Get_Slot(0, 0)->Get_Use_Square()->visible());
}

// ---------------------------------------------------------------- rectangle list

class Make_Slot_List_Test : public Editor_Test {
protected:
    // Draws n rectangles by touch. Number i starts at column i % 9 and row i / 9 and runs down to
    // row 8 of that column, so i = 63 gives 0,7 ~ 0,8. Up to 64 they are all different, so each
    // row text tells which rectangle it shows.
    void Add_Rectangles(int n) {
        Press(kShape_Slot);
        for (int i = 0; i < n; ++i) {
            eng::Touch down, up;
            down.location = Cell(i % 9, i / 9 % 9);
            up.location = Cell(i % 9, 8);
            make_->onTouchBegan(down);
            make_->onTouchEnded(up);
        }
    }
    std::string Row_Text(int i) { return make_->Get_Box_Slot().Get_Row(i).Label->text(); }
    eng::Menu* Row_Menu(int i) { return make_->Get_Box_Slot().Get_Row(i).Menu; }
    // Delete buttons are 40 units apart, so row 5 is at y 580. The scroll offset is not added, so
    // these points fit only a list that has not been scrolled.
    eng::Vec2 Delete(int i) { return eng::Vec2(460, 780 - 40.0f * i); }
    DATA_AREA_INFO& Rec() { return *make_->Get_Record(0); }
};

TEST_F(Make_Slot_List_Test, EmptyListShowsNoRowAndNoDeleteButton) {
    Press(kCount_Slot);
    step(1, 10);
    // The 64 rows exist whatever the count is, so an unused row has to be blanked and its menu
    // hidden.
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ("", Row_Text(i));
        EXPECT_FALSE(Row_Menu(i)->visible());
    }
    Press(kSlot_OK);
    EXPECT_EQ(Scene_Make::BOX_RESULT_SLOT, make_->Get_Last_Result());
    EXPECT_TRUE(make_->Get_Run());
    // No button closes it without OK; its cancel still reports 0.
    Press(kCount_Slot);
    make_->Get_Box_Slot().Callback_No(nullptr);
    EXPECT_EQ(Scene_Make::BOX_RESULT_CANCEL, make_->Get_Last_Result());
    EXPECT_FALSE(make_->Get_Box_Slot().Get_Visible());
    EXPECT_TRUE(make_->Get_Run());
}

TEST_F(Make_Slot_List_Test, DeletingARowShiftsTheRestAndOkRedrawsTheCellsInUse) {
    Add_Rectangles(3);
    Press(kCount_Slot);
    step(1, 10);
    EXPECT_EQ("0. [0] 0,0 ~ 0,8", Row_Text(0));
    EXPECT_EQ("2. [0] 2,0 ~ 2,8", Row_Text(2));
    EXPECT_TRUE(Row_Menu(2)->visible());
    EXPECT_FALSE(Row_Menu(3)->visible());
    // The menu of an unused row is disabled as well as hidden.
    EXPECT_FALSE(Row_Menu(3)->isEnabled());

    Press(Delete(0));
    // The record changes at once, before OK. Rectangle 1 becomes row 0 and is renumbered, and the
    // row that was last is cleared.
    EXPECT_EQ(2, Rec().Mask_Count);
    EXPECT_EQ("0. [0] 1,0 ~ 1,8", Row_Text(0));
    EXPECT_EQ("1. [0] 2,0 ~ 2,8", Row_Text(1));
    EXPECT_EQ("", Row_Text(2));
    EXPECT_FALSE(Row_Menu(2)->visible());
    // The view still shows the old rectangles until OK.
    EXPECT_TRUE(make_->Get_Make_Area(0).Get_Slot(0, 0)->Get_Use());
    // A tap on a row's bar selects nothing.
    Touch({200, 780});
    EXPECT_TRUE(make_->Get_Box_Slot().Get_Visible());

    Press(kSlot_OK);
    EXPECT_EQ(Scene_Make::BOX_RESULT_SLOT, make_->Get_Last_Result());
    // OK brings the view in line with the record: column 0 is free again, while column 1 is still
    // covered by a remaining rectangle.
    EXPECT_FALSE(make_->Get_Make_Area(0).Get_Slot(0, 0)->Get_Use());
    EXPECT_TRUE(make_->Get_Make_Area(0).Get_Slot(1, 0)->Get_Use());
    EXPECT_EQ("(2)", Text_Of(make_->Get_Count_Item(Scene_Make::SHAPE_SLOT)));
    EXPECT_EQ(0, make_->Get_Stage());
}

TEST_F(Make_Slot_List_Test, DeletingFromAFullListLeavesTheLastRowEmpty) {
    Add_Rectangles(64);
    ASSERT_EQ(64, Rec().Mask_Count);
    Press(kCount_Slot);
    step(1, 10);
    // 64 rectangles use every row of the list. After a delete there is no row 64 to copy from, so
    // row 63 must be blanked, not filled from beyond the end.
    EXPECT_EQ("63. [0] 0,7 ~ 0,8", Row_Text(63));
    Press(Delete(5));
    EXPECT_EQ(63, Rec().Mask_Count);
    EXPECT_EQ("", Row_Text(63));
    EXPECT_EQ("5. [0] 6,0 ~ 6,8", Row_Text(5));

    // A delete for a row at or past the count changes nothing.
    eng::Node stray;
    // The callback takes the row index from the tag of its sender. With 63 rectangles left, 63 is
    // the first index out of range, and 1000 is also past the whole list.
    stray.setTag(63);
    make_->Get_Box_Slot().Callback_Del(&stray);
    stray.setTag(1000);
    make_->Get_Box_Slot().Callback_Del(&stray);
    EXPECT_EQ(63, Rec().Mask_Count);

    // Rows scroll into view and out of it.
    make_->Get_Box_Slot().Get_Panel()->setPositionY(1000);
    // Row 40 lies 40 * 40 = 1600 units below row 0, so it comes into view with the panel at 1000
    // while row 0 leaves over the top. Its menu must be enabled again with it.
    step(1, 10);
    EXPECT_FALSE(make_->Get_Box_Slot().Get_Row(0).Sprite->visible());
    EXPECT_TRUE(make_->Get_Box_Slot().Get_Row(40).Sprite->visible());
    EXPECT_TRUE(Row_Menu(40)->isEnabled());
}

// ---------------------------------------------------------------- settings form

class Make_Set_Test : public Editor_Test {
protected:
    void Open_Form() {
        Go_Step(Scene_Make::STEP_PIECES);
        Press(kHeader);
        ASSERT_TRUE(make_->Get_Box_Set().Get_Visible());
    }
    std::string Field_Text(int i) { return make_->Get_Box_Set().Get_Field_Label(i)->text(); }
};

TEST_F(Make_Set_Test, FurtherTargetsOnlyAfterATargetOneThatAllowsThem) {
    Open_Form();
    Make_Box_Set& form = make_->Get_Box_Set();
    // Fields 0 to 5 hold type and count of the three targets in pairs, so field 2 is the type of
    // the second target. With the first type still 0 it is refused and no field becomes selected.
    Touch(Field(2));
    EXPECT_EQ("클리어 조건 1 값을 먼저 채워야함", Last_Message());
    EXPECT_EQ(-1, form.Get_Selected());
    // The refused values sit right beside allowed ones: 11 after 10, 49 and 55 around the 50s, 139
    // and 141 around 140.
    struct Row {
        const char* type;
        bool allowed;
    } rows[] = {{"1", true},   {"6", true},   {"7", true},   {"10", true},  {"50", true},   {"54", true},  {"140", true},
                {"11", false}, {"20", false}, {"49", false}, {"55", false}, {"139", false}, {"141", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        // Typing leaves field 0 selected, which is why a refusal below finds 0 there. Messages are
        // cleared afterwards so that one from an earlier row can't be mistaken for this one.
        Type_Field(0, r.type);
        eng::rt().platform().clearMessages();
        Touch(Field(5));
        if (r.allowed) {
            EXPECT_TRUE(Messages().empty());
            EXPECT_EQ(5, form.Get_Selected());
        } else {
            EXPECT_EQ("위 클리어 조건은 추가할 수 없습니다", Last_Message());
            EXPECT_EQ(0, form.Get_Selected());
            // The boxes before the refused one turned dark green.
            EXPECT_EQ(eng::Color3(0, 100, 0), form.Get_Field_Box(0)->color());
        }
    }
    // The last row left a first target of 141, which bars further targets, but field 7 lies past
    // the target fields and can still be chosen. The chosen box is bright green and the one before
    // it dark green.
    Touch(Field(7));
    EXPECT_EQ(eng::Color3(0, 255, 0), form.Get_Field_Box(7)->color());
    EXPECT_EQ(eng::Color3(0, 100, 0), form.Get_Field_Box(6)->color());
}

TEST_F(Make_Set_Test, KeypadTypesWithoutLeadingZerosAndOnlyIntoAChosenField) {
    Open_Form();
    // No field is chosen yet, so the key must leave all 11 fields at 0.
    Touch(Key(7));
    for (int i = 0; i < 11; ++i) EXPECT_EQ("0", Field_Text(i));
    Touch(Field(7));
    Touch(Key(0));
    EXPECT_EQ("0", Field_Text(7));
    // The 5 replaces the lone 0 and the next 0 is appended, giving 50 and not 050.
    Touch(Key(5));
    Touch(Key(0));
    EXPECT_EQ("50", Field_Text(7));
    Touch(kSet_Reset);
    EXPECT_EQ("0", Field_Text(7));
    Touch({240, 300});  // between the hints and the keys: nothing
    EXPECT_EQ("0", Field_Text(7));
}

TEST_F(Make_Set_Test, OkWritesEveryFieldCancelWritesNothing) {
    Open_Form();
    // The order is type and count for each of three targets, then block kinds, moves and three
    // grade scores. No two neighbours are equal, so a swap of adjacent fields would show.
    const char* values[11] = {"1", "20", "2", "30", "3", "40", "6", "35", "1000", "2000", "3000"};
    for (int i = 0; i < 11; ++i) Type_Field(i, values[i]);
    Press(kSet_OK);
    EXPECT_EQ(Scene_Make::BOX_RESULT_SET, make_->Get_Last_Result());
    const Map_Info& h = *make_->Get_MAP_INFO();
    EXPECT_EQ(
        (std::vector<int>{1, 20, 2, 30, 3, 40, 6, 35, 1000, 2000, 3000}),
        (std::vector<int>{h.Target[0].Type, h.Target[0].Count, h.Target[1].Type, h.Target[1].Count, h.Target[2].Type,
                          h.Target[2].Count, h.Block_Kind_Count, h.Moves, h.Grade_Score[0], h.Grade_Score[1], h.Grade_Score[2]}));
    EXPECT_EQ("[클리어조건/수] [1/20] [2/30] [3/40]", Text_Of(make_->Get_Goal_Item()));
    EXPECT_EQ("[블록수:6, 횟수:35, 랭크:1000, 2000, 3000]", Text_Of(make_->Get_Header_Item()));

    Press(kHeader);
    EXPECT_EQ("35", Field_Text(7));
    // The 99 lives only in the form. Cancel leaves Moves at 35, and opening the form again loads
    // the fields from the map info, so the typed text is gone.
    Type_Field(7, "99");
    Press(kSet_Cancel);
    EXPECT_EQ(Scene_Make::BOX_RESULT_CANCEL, make_->Get_Last_Result());
    EXPECT_EQ(35, make_->Get_MAP_INFO()->Moves);
    Press(kHeader);
    EXPECT_EQ("35", Field_Text(7));
    // Reset then OK writes 0.
    Touch(Field(8));
    Touch(kSet_Reset);
    Press(kSet_OK);
    EXPECT_EQ(0, make_->Get_MAP_INFO()->Grade_Score[0]);
}

TEST_F(Make_Set_Test, ValuesBeyondTheirFieldsWrapOrSaturate) {
    Open_Form();
    Type_Field(0, "300");
    Type_Field(6, "256");
    // Thirty nines are far beyond an int, so Moves ends at the largest 32-bit value instead of
    // wrapping.
    Type_Field(7, std::string(30, '9'));
    Touch(Field(9));
    // The digits run from 1 to 9 with no 0, so each press would add a character. 300 presses leave
    // 255, the longest text a field keeps.
    for (int i = 0; i < 300; ++i) Fast_Touch(Key(1 + i % 9));
    EXPECT_EQ(255u, Field_Text(9).size());
    Press(kSet_OK);
    const Map_Info& h = *make_->Get_MAP_INFO();
    // The type is stored in one byte, so 300 becomes 300 - 256 = 44, and in the same way a block
    // kind count of 256 becomes 0.
    EXPECT_EQ(44, h.Target[0].Type);
    EXPECT_EQ(0, h.Block_Kind_Count);
    EXPECT_EQ(2147483647, h.Moves);
    EXPECT_EQ(2147483647, h.Grade_Score[1]);
}

// ---------------------------------------------------------------- piece chooser

TEST_F(Make_Panel_Test, ChooserTakesTouchesOnlyOnAShownCellWhileOpen) {
    Make_Box_Block& chooser = make_->Get_Box_Block();
    // The chooser is still closed, so a touch on a cell position is not taken.
    EXPECT_FALSE(chooser.Touch_Down(Chooser_Cell(1, 0)));
    Go_Step(Scene_Make::STEP_PIECES);
    Touch(Palette(1));
    ASSERT_TRUE(chooser.Get_Visible());
    EXPECT_FALSE(make_->Get_Run());
    EXPECT_FALSE(chooser.Touch_Down({85, 400}));           // between two cells
    EXPECT_FALSE(chooser.Touch_Down(Chooser_Cell(1, 6)));  // a hidden cell
    EXPECT_TRUE(chooser.Get_Visible());
    // Family 1 shows six cells, 0 to 5, which is why cell 6 was refused above. Cell 4 gives code
    // 5; the pick closes the chooser, reaches the scene as its piece and sets the run flag again.
    EXPECT_TRUE(chooser.Touch_Down(Chooser_Cell(1, 4)));
    EXPECT_FALSE(chooser.Get_Visible());
    EXPECT_EQ(5, chooser.Get_Select());
    EXPECT_EQ(5, make_->Get_Piece_Select());
    EXPECT_TRUE(make_->Get_Run());

    // Reopening starts with no selection; Cancel reports 0 and leaves it so.
    Touch(Palette(1));
    EXPECT_EQ(-1, chooser.Get_Select());
    Press(kBlock_Cancel);
    EXPECT_EQ(Scene_Make::BOX_RESULT_CANCEL, make_->Get_Last_Result());
    EXPECT_EQ(-1, chooser.Get_Select());
    // The chooser's own selection was reset on opening, but the scene keeps piece 5 from the
    // earlier pick, so a cancel does not lose it.
    EXPECT_EQ(5, make_->Get_Piece_Select());
}

TEST_F(Make_Panel_Test, ChooserFamiliesShowTheirCodes) {
    Make_Box_Block& chooser = make_->Get_Box_Block();
    auto shown = [&] {
        int n = 0;
        for (int i = 0; i < Make_Box_Block::kCell_Count; ++i) n += chooser.Get_Cell(i)->visible() ? 1 : 0;
        return n;
    };
    // Indexed by family number, so entry 0 is just padding. Family 13 counts 0 here because the
    // first target is not set yet.
    const int sizes[14] = {0, 6, 6, 6, 6, 1, 4, 0, 4, 3, 2, 60, 15, 0};
    // One chooser goes through all the families in turn, so each count also proves that cells left
    // from a larger family were hidden, as when 60 cells give way to 15.
    for (int type = 1; type <= 13; ++type) {
        chooser.Set_Type(type);
        EXPECT_EQ(sizes[type], shown()) << type;
    }
    chooser.Set_Type(11);
    EXPECT_EQ(eng::Vec2(50, 750), chooser.Get_Cell(0)->position());
    EXPECT_EQ(eng::Vec2(410, 35), chooser.Get_Cell(59)->position());
    const char* bands[6] = {"blue", "green", "orange", "pink", "purple", "yellow"};
    for (int i = 0; i < 60; ++i) {
        EXPECT_TRUE(chooser.Get_Countdown(i)->visible());
        EXPECT_EQ(std::to_string(g_Block_Bomb[i]), chooser.Get_Countdown(i)->text());
        // Each colour takes ten cells in a row: cells 0 to 9 are blue, cell 10 is the first green
        // one and cell 59 the last yellow one.
        EXPECT_EQ(std::string("block_jelly_") + bands[i / 10] + "_timer.png", chooser.Get_Cell(i)->frameName());
    }
    EXPECT_EQ("3", chooser.Get_Countdown(10)->text());
    EXPECT_EQ("23", chooser.Get_Countdown(59)->text());
    EXPECT_FALSE(chooser.Get_Cell(60)->visible());
    chooser.Set_Type(12);
    // Cells are shared between families, so the countdown labels of family 11 have to be hidden
    // again when another family is laid out.
    EXPECT_FALSE(chooser.Get_Countdown(0)->visible());
    EXPECT_EQ(eng::Vec2(50, 400), chooser.Get_Cell(0)->position());
    EXPECT_EQ("link_15.png", chooser.Get_Cell(14)->frameName());

    // The goal family follows the first target, read when laid out and when picked.
    struct Row {
        // Targets 90 and 91 offer the same two cells starting at code 90. A first code of -1 means
        // that the family has nothing to offer for that target.
        int target, cells, first;
    } rows[] = {{20, 3, 20}, {90, 2, 90}, {91, 2, 90}, {30, 0, -1}, {40, 0, -1}, {0, 0, -1}};
    for (const Row& r : rows) {
        make_->Get_MAP_INFO()->Target[0].Type = static_cast<uint8_t>(r.target);
        chooser.Set_Type(13);
        EXPECT_EQ(r.cells, shown()) << r.target;
        EXPECT_EQ(r.first, Make_Box_Block::Family_Code(13, 0, r.target));
    }
}

TEST_F(Make_Panel_Test, GoalChooserWithNothingToOfferOnlyCancels) {
    Set_Header({{0, "10"}});
    Touch(Palette(13));  // hidden for a score goal: nothing opens
    EXPECT_FALSE(make_->Get_Box_Block().Get_Visible());
    // The palette did not open the chooser, so the state is set by hand: run flag off, family 13
    // laid out, chooser visible. Cancel must still be able to close it and set the run flag again.
    make_->Set_Run(false);
    make_->Get_Box_Block().Set_Type(13);
    make_->Get_Box_Block().Set_Visible(true);
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(make_->Get_Box_Block().Touch_Down(Chooser_Cell(13, i)));
    Press(kBlock_Cancel);
    EXPECT_EQ(Scene_Make::BOX_RESULT_CANCEL, make_->Get_Last_Result());
    EXPECT_TRUE(make_->Get_Run());
}

}  // namespace
}  // namespace edit_test
