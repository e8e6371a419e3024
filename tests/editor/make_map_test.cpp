// Saving and loading: a stage made through the editor reads back through the game's map
// reader as the same records; shipped files load and save back byte for byte; names, stage 0,
// failed writes and broken files in the writable folder.
#include <gtest/gtest.h>

#include "Atomic_File.h"
#include "Editor_Fixture.h"
#include "Stage_Map_Reader.h"
#include "Stage_Map_Writer.h"
#include "core/Map_Text_Builder.h"

namespace edit_test {
namespace {

class Make_Map_Test : public Editor_Test {
protected:
    void TearDown() override {
        Atomic_File_Set_Fault_Hook(nullptr);
        Editor_Test::TearDown();
    }

    DATA_AREA_INFO& Rec(int a = 0) { return *make_->Get_Record(a); }

    // The three files of map `number` in the writable folder, read by the game's reader.
    bool Read_Back(int32_t number, bool event, Stage_Map* map, Map_Problems* problems) {
        const Stage_Map_Names n = Stage_Map_File_Names(number, event);
        main_ = Read_Writable(n.Main);
        dir_ = Read_Writable(n.Direction);
        area_ = Read_Writable(n.Area);
        return Read_Stage_Map(Map_Text::Of(main_), Map_Text::Of(dir_), Map_Text::Of(area_), map, problems);
    }

    void Copy_Golden(const std::string& stem, const std::string& as) {
        for (const char* suffix : {".txt", "_D.txt", "_A.txt"}) {
            const std::string bytes = test::Read_File(test::Fixture_Path("maps/golden/" + stem + suffix));
            ASSERT_FALSE(bytes.empty()) << stem << suffix;
            Write_Writable(as + suffix, bytes);
        }
    }

    // Save, YES, and the message that says how it went (closed with OK).
    std::string Save_Through_The_Box() {
        Press(kSave);
        Press(kYes);
        EXPECT_EQ(Scene_Make::BOX_RESULT_YES, make_->Get_Last_Result());
        const std::string said = Take_Message();
        EXPECT_FALSE(said.empty()) << "a save says how it went";
        return said;
    }

    std::string main_, dir_, area_;
};

TEST_F(Make_Map_Test, StageMadeInTheEditorReadsBackAsTheSameRecords) {
    Pick_Stage(7);
    ASSERT_EQ(7, make_->Get_Stage());
    EXPECT_TRUE(Messages().empty());  // a stage never saved starts empty, without a message

    // Header, then two areas in layout positions 0 and 4.
    Set_Header({{0, "30"}, {1, "3"}, {6, "5"}, {7, "25"}, {8, "1000"}, {9, "2000"}, {10, "3000"}});
    Set_Layout({0, 4});
    ASSERT_EQ(2, make_->Get_Area_Count());

    // Area 0: all in use, generators along the top, a goal box, a connection into area 1.
    Go_Step(Scene_Make::STEP_STRUCTURE);
    Press(kShape_Slot);
    Drag_Cells(Cell(0, 0), Cell(8, 8));
    Press(kShape_Block);
    for (int r = 0; r < 3; ++r) Touch_Cell(8, r);
    Press(kShape_Box);
    Touch_Cell(0, 4);
    Press(kShape_Connect);
    Touch_Cell(0, 8);
    Press(kArea_Right);
    Touch_Cell(8, 8);
    // Area 1: a smaller rectangle.
    Press(kShape_Slot);
    Drag_Cells(Cell(4, 8), Cell(0, 0));

    // Directions in both areas.
    Go_Step(Scene_Make::STEP_DIRECTION);
    Press(kDir[2]);
    Touch_Cell(0, 0);
    Press(kArea_Left);
    Press(kDir[1]);
    Touch_Cell(3, 3);
    Press(kDir[3]);
    Touch_Cell(3, 4);

    // Pieces: main, top and bottom layers; the goal changes to crackers for the underlay.
    Go_Step(Scene_Make::STEP_PIECES);
    Touch(Palette(13));  // gingerbread man while the goal is 30
    Touch_Cell(5, 5);
    Choose(1, 1);
    Touch_Cell(1, 1);
    Choose(8, 2);
    Touch_Cell(1, 1);
    Choose(4, 5);
    Touch_Cell(2, 2);
    Touch(Palette(7));
    Touch_Cell(2, 2);
    Choose(11, 23);
    Touch_Cell(6, 6);
    Set_Header({{0, "20"}, {1, "12"}});
    Choose(13, 1);
    Touch_Cell(1, 2);
    Press(kArea_Right);
    Choose(12, 5);
    Touch_Cell(7, 7);  // a link on a cell not in use

    Save_Through_The_Box();
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(logged("===>> Scene_Make::Save : Map_007.txt, Map_007_D.txt, Map_007_A.txt"));

    Stage_Map read;
    Map_Problems problems;
    ASSERT_TRUE(Read_Back(7, false, &read, &problems));
    for (const Map_Problem& p : problems) ADD_FAILURE() << p.Describe();
    Stage_Map doc;
    make_->Get_Stage_Map(&doc);
    EXPECT_TRUE(read == doc);

    // What the designer did, as the game reads it.
    EXPECT_EQ(20, read.Header.Target[0].Type);
    EXPECT_EQ(12, read.Header.Target[0].Count);
    EXPECT_EQ(5, read.Header.Block_Kind_Count);
    EXPECT_EQ(25, read.Header.Moves);
    EXPECT_EQ(3000, read.Header.Grade_Score[2]);
    EXPECT_EQ(2, read.Area_Total);
    EXPECT_EQ(0, read.Area_Pos[0]);
    EXPECT_EQ(4, read.Area_Pos[1]);
    const DATA_AREA_INFO& a0 = read.Area[0];
    const DATA_AREA_INFO& a1 = read.Area[1];
    EXPECT_EQ(30, a0.Base.Get(5, 5));
    EXPECT_EQ(2, a0.Base.Get(1, 1));
    EXPECT_EQ(112, a0.Top->Get(1, 1));
    EXPECT_EQ(75, a0.Base.Get(2, 2));
    EXPECT_EQ(120, a0.Top->Get(2, 2));
    EXPECT_EQ(173, a0.Base.Get(6, 6));
    EXPECT_EQ(21, a0.Bottom->Get(1, 2));
    EXPECT_EQ(245, a1.Top->Get(7, 7));
    EXPECT_EQ(201, a0.Direction->Get(3, 3));
    EXPECT_EQ(203, a0.Direction->Get(3, 4));
    EXPECT_EQ(204, a0.Direction->Get(3, 5));
    EXPECT_EQ(202, a1.Direction->Get(0, 0));
    EXPECT_EQ(1, a0.Mask_Count);
    EXPECT_EQ(3, a0.Create_Count);
    EXPECT_EQ(1, a0.Box_Count);
    ASSERT_EQ(1, a0.Connect_Count);
    EXPECT_EQ(1, a0.Connect_To[0].Area);
    EXPECT_EQ(8, a0.Connect_To[0].Row);
    ASSERT_EQ(1, a1.Mask_Count);
    EXPECT_EQ(0, a1.Mask_From[0].Col);
    EXPECT_EQ(4, a1.Mask_To[0].Col);
    EXPECT_EQ(0, a1.Connect_Count);

    // The files carry the layout in every area line.
    EXPECT_NE(std::string::npos, main_.find("Area_Total\t2\r\nArea\t0\r\n"));
    EXPECT_NE(std::string::npos, main_.find("[Top]\r\n"));
    EXPECT_EQ(0u, dir_.find("Area\t0\r\n"));
    EXPECT_NE(std::string::npos, dir_.find("Area\t4\r\n"));
    EXPECT_NE(std::string::npos, area_.find("Area\t4\r\nArea_Mask_Total\t1\r\n0\t0\t0\t4\t8\r\n"));
    EXPECT_NE(std::string::npos, area_.find("Area_Block_Connect_Total\t0\r\nArea_Block_Box_Total\t0\r\n"));

    // Loading it again restores the document, with the layout of the areas the stage lacks at -1.
    make_->Set_Area(0);
    Rec(1).Base.Set(0, 0, 99);
    Pick_Stage(7);
    Stage_Map again;
    make_->Get_Stage_Map(&again);
    EXPECT_TRUE(again == doc);
    EXPECT_EQ(0, make_->Get_Area(0));
    EXPECT_EQ(4, make_->Get_Area(1));
    for (int a = 2; a < 6; ++a) EXPECT_EQ(-1, make_->Get_Area(a));
    EXPECT_EQ(0, make_->Get_Area_Current());
    EXPECT_EQ("Area(1/2)", Text_Of(make_->Get_Area_Item()));
    EXPECT_EQ("7 STAGE 맵 블록", make_->Get_Title()->text());
    EXPECT_EQ("[C]", make_->Get_Make_Area(0).Get_Slot(8, 1)->Get_Create_Label()->text());
}

TEST_F(Make_Map_Test, ShippedFilesLoadAndSaveBackByteForByte) {
    struct Row {
        const char* stem;
        int stage;
    } rows[] = {{"Map_001", 1}, {"Event_Map_009", 429}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stem);
        Copy_Golden(r.stem, r.stem);
        const std::string before[3] = {Read_Writable(std::string(r.stem) + ".txt"), Read_Writable(std::string(r.stem) + "_D.txt"),
                                       Read_Writable(std::string(r.stem) + "_A.txt")};
        Pick_Stage(r.stage);
        ASSERT_EQ(r.stage, make_->Get_Stage());
        EXPECT_TRUE(Messages().empty());
        // Saving must really write: make the old files different first.
        for (const char* suffix : {".txt", "_D.txt", "_A.txt"}) Write_Writable(std::string(r.stem) + suffix, "old");
        Save_Through_The_Box();
        EXPECT_EQ(before[0], Read_Writable(std::string(r.stem) + ".txt"));
        EXPECT_EQ(before[1], Read_Writable(std::string(r.stem) + "_D.txt"));
        EXPECT_EQ(before[2], Read_Writable(std::string(r.stem) + "_A.txt"));
    }
}

TEST_F(Make_Map_Test, FileNamesFollowTheStageNumber) {
    struct Row {
        int stage;
        const char* stem;
    } rows[] = {{7, "Map_007"}, {420, "Map_420"}, {421, "Event_Map_001"}, {435, "Event_Map_015"}};
    for (const Row& r : rows) {
        make_->Set_Stage(r.stage);
        make_->Save();
        for (const char* suffix : {".txt", "_D.txt", "_A.txt"}) {
            EXPECT_FALSE(Read_Writable(std::string(r.stem) + suffix).empty()) << r.stem << suffix;
        }
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(Make_Map_Test, StageNeverChosenSavesUnder000AndNoSavesNothing) {
    Save_Through_The_Box();
    EXPECT_NE("", Read_Writable("Map_000.txt"));
    EXPECT_NE("", Read_Writable("Map_000_A.txt"));
    make_->Set_Stage(8);
    Press(kSave);
    Press(kNo);
    EXPECT_EQ(Scene_Make::BOX_RESULT_NO, make_->Get_Last_Result());
    EXPECT_EQ("", Read_Writable("Map_008.txt"));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(Make_Map_Test, FailedWriteKeepsTheOldSetWholeAndSaysSo) {
    Write_Writable("Map_007.txt", "old main");
    Write_Writable("Map_007_A.txt", "old lists");
    make_->Set_Stage(7);
    // The first file's write fails: none of the three is replaced.
    Atomic_File_Set_Fault_Hook([](Atomic_File_Step s, size_t) { return s == Atomic_File_Step::Write; });
    const std::string said = Save_Through_The_Box();
    EXPECT_EQ(0u, said.find("저장하지 못했습니다: Map_007.txt")) << said;
    EXPECT_EQ("old main", Read_Writable("Map_007.txt"));
    EXPECT_EQ("old lists", Read_Writable("Map_007_A.txt"));
    EXPECT_EQ("", Read_Writable("Map_007_D.txt"));
    EXPECT_TRUE(logged("===>> Scene_Make::Save : stage 7 failed: Map_007.txt"));
    Atomic_File_Set_Fault_Hook(nullptr);
    EXPECT_EQ("", Read_Writable("Map_007.txt.new"));
    EXPECT_EQ("", Read_Writable("Map_007.txt.new.tmp"));
    // Saved again, it says so, and the set is the new one.
    EXPECT_EQ(0u, Save_Through_The_Box().find("저장했습니다"));
    EXPECT_NE("old main", Read_Writable("Map_007.txt"));
    EXPECT_NE("", Read_Writable("Map_007_D.txt"));
}

TEST_F(Make_Map_Test, AreasPastTheCountAreNeitherSavedNorRead) {
    Set_Layout({3});
    Rec(0).Base.Set(4, 4, 5);
    Rec(1).Base.Set(4, 4, 6);  // area 1 is not part of the stage
    Rec(1).Mask_Count = 1;
    make_->Set_Stage(12);
    make_->Save();
    EXPECT_EQ(0u, Take_Message().find("저장했습니다"));
    Stage_Map read;
    ASSERT_TRUE(Read_Back(12, false, &read, nullptr));
    EXPECT_EQ(1, read.Area_Total);
    EXPECT_EQ(3, read.Area_Pos[0]);
    Pick_Stage(12);
    EXPECT_EQ(5, Rec(0).Base.Get(4, 4));
    EXPECT_EQ(0, Rec(1).Base.Get(4, 4));
    EXPECT_EQ(0, Rec(1).Mask_Count);
    EXPECT_EQ(3, make_->Get_Area(0));
}

TEST_F(Make_Map_Test, MissingStageGivesTheClearedDocumentMainGridsIncluded) {
    Set_Header({{0, "10"}, {1, "500"}});
    Set_Layout({0, 1, 2});
    Rec(0).Base.Set(1, 1, 4);
    Rec(2).Base.Set(1, 1, 4);
    Rec(0).Top->Set(1, 1, 110);
    Go_Step(Scene_Make::STEP_STRUCTURE);
    Press(kShape_Connect);
    Touch_Cell(0, 0);  // a started connection must not survive the load

    Pick_Stage(33);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(1, make_->Get_Area_Count());
    EXPECT_EQ(0, make_->Get_Area(0));
    EXPECT_EQ(-1, make_->Get_Area(1));
    EXPECT_EQ(0, make_->Get_MAP_INFO()->Target[0].Type);
    for (int a = 0; a < 6; ++a) {
        EXPECT_EQ(0, Rec(a).Base.Get(1, 1)) << a;
        EXPECT_EQ(0, Rec(a).Top->Get(1, 1)) << a;
        EXPECT_EQ(204, Rec(a).Direction->Get(1, 1)) << a;
    }
    Press(kShape_Connect);
    Touch_Cell(1, 1);
    EXPECT_EQ(0, Rec(0).Connect_Count);  // (1, 1) became a start, not an end
}

// Broken files in the writable folder: a message, no crash, and a document the editor can
// show and save again.
TEST_F(Make_Map_Test, BrokenFilesGiveAMessageAndASaneDocument) {
    const std::string header = maptext::Header("20\t4\t0\t0\t0\t0", "4\t25\t1000\t2000\t3000");
    const std::string area0 = maptext::Main_Area(0);
    std::string lf_only = maptext::Main("1", 1, header);
    for (size_t i; (i = lf_only.find("\r\n")) != std::string::npos;) lf_only.replace(i, 2, "\n");
    std::string list_100 = "Area\t0\r\nArea_Mask_Total\t100\r\n";
    for (int i = 0; i < 100; ++i) list_100 += std::to_string(i) + "\t0\t0\t8\t8\r\n";
    list_100 += "Area_Block_Create_Total\t0\r\nArea_Block_Connect_Total\t0\r\nArea_Block_Box_Total\t0\r\n";
    const std::string full = maptext::Main("1", 1, header);
    struct Row {
        const char* name;
        std::string main, dir, area;
        int areas;    // area count afterwards
        int code_00;  // main code of area 0, cell (0, 0) afterwards (-1: not checked)
        int masks;    // area 0's rectangles afterwards (-1: not checked)
    } rows[] = {
        {"LF-only lines", lf_only, maptext::Direction(1), maptext::Area(1), 1, 0, -1},
        {"garbage", std::string("\x01\xff\x00zz\t\t\r\r\n", 10), "", "", 1, 0, 0},
        {"area total 7", maptext::Main("7", 7, header), maptext::Direction(7), maptext::Area(7), 6, -1, 1},
        {"area total -1", maptext::Main("-1", 1, header), maptext::Direction(1), maptext::Area(1), 1, 0, 0},
        {"area total x", maptext::Main("x", 1, header), maptext::Direction(1), maptext::Area(1), 1, 0, 0},
        {"layout 9", header + "Area_Total\t2\r\n" + maptext::Main_Area(9) + area0, maptext::Direction(2), maptext::Area(2), 2, -1,
         1},
        {"layouts repeated", header + "Area_Total\t2\r\n" + area0 + area0, maptext::Direction(2), maptext::Area(2), 2, -1, 1},
        {"list of 100", full, maptext::Direction(1), list_100, 1, -1, 64},
        {"code 300",
         header + "Area_Total\t1\r\nArea\t0\r\n" + maptext::Grid(0, "300\t0\t0\t0\t0\t0\t0\t0\t0") + "[Bottom]\r\n" +
             maptext::Grid(0) + "[Top]\r\n" + maptext::Grid(0),
         maptext::Direction(1), maptext::Area(1), 1, -1, 1},
        {"truncated", full.substr(0, full.size() / 2), maptext::Direction(1), maptext::Area(1), 1, 0, 1},
        {"lists missing", full, maptext::Direction(1), "", 1, 0, 0},
        {"huge", full + std::string(1 << 21, '0'), maptext::Direction(1), maptext::Area(1), 1, 0, 0},
    };
    int stage = 100;
    for (Row& r : rows) {
        SCOPED_TRACE(r.name);
        ++stage;
        const std::string stem = "Map_" + std::to_string(stage);
        Write_Writable(stem + ".txt", r.main);
        if (!r.dir.empty()) Write_Writable(stem + "_D.txt", r.dir);
        if (!r.area.empty()) Write_Writable(stem + "_A.txt", r.area);
        eng::rt().platform().clearMessages();

        Pick_Stage(stage);
        ASSERT_EQ(stage, make_->Get_Stage());
        const std::string said = Take_Message();
        EXPECT_NE(std::string::npos, said.find(stem + ".txt")) << said;
        EXPECT_EQ(r.areas, make_->Get_Area_Count());
        bool taken[6] = {};
        for (int a = 0; a < make_->Get_Area_Count(); ++a) {
            const int p = make_->Get_Area(a);
            ASSERT_TRUE(p >= 0 && p < 6) << a;
            EXPECT_FALSE(taken[p]) << a;
            taken[p] = true;
        }
        if (r.code_00 >= 0) { EXPECT_EQ(r.code_00, Rec(0).Base.Get(0, 0)); }
        if (r.masks >= 0) { EXPECT_EQ(r.masks, Rec(0).Mask_Count); }
        EXPECT_LE(Rec(0).Mask_Count, 64);

        // What was read saves as a clean stage that reads back without a problem.
        make_->Save();
        EXPECT_EQ(0u, Take_Message().find("저장했습니다"));
        Stage_Map read;
        Map_Problems problems;
        Read_Back(stage, false, &read, &problems);
        EXPECT_EQ(0, Count_Errors(problems));
        EXPECT_EQ(r.areas, read.Area_Total);
    }
    // The code of 300 kept its low 8 bits.
    Pick_Stage(109);
    EXPECT_EQ(44, Rec(0).Base.Get(8, 0));
}

TEST_F(Make_Map_Test, MissingDirectionFileMeansDownWithoutAMessage) {
    Write_Writable("Map_050.txt", maptext::Main("1", 1));
    Write_Writable("Map_050_A.txt", maptext::Area(1));
    Rec(0).Direction->Set(2, 2, 201);
    Pick_Stage(50);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(204, Rec(0).Direction->Get(2, 2));
    EXPECT_EQ(9, Rec(0).Create_Count);
    EXPECT_TRUE(logged("direction file is missing"));
}

}  // namespace
}  // namespace edit_test
