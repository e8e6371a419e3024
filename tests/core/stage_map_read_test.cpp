// Reading stage map files: the golden fixtures through CResource::Load_Map, and a table of
// bad input with what each row must give.
#include <functional>
#include <string>
#include <vector>

#include "CResource.h"
#include "DATA_AREA.h"
#include "Map_Text_Builder.h"
#include "Stage_Map_Reader.h"
#include "engine/files.h"
#include "support/Test_Env.h"

namespace {

using namespace maptext;

// Tests on this fixture go through the global g_Resource, so what its getters give is the state
// left by the last whole Load_Map in the test. Stage files come from the golden folder unless a
// test changes the search path.
class Stage_Map_Read_Test : public test::Engine_Test {
protected:
    // The search path is set after the base set-up, so nothing done there can replace it.
    void SetUp() override {
        Engine_Test::SetUp();
        eng::rt().files().setSearchPaths({"maps/golden"});
    }
};

// Both ends are included, hence the + 1: Cells(g, 72, 80) gives nine codes, one whole grid line.
// Nothing is checked here, and a grid holds 81 codes, so to may be at most 80.
std::vector<int> Cells(const Data_SLOT_Info& g, int from, int to) { return std::vector<int>(g.Code + from, g.Code + to + 1); }

TEST_F(Stage_Map_Read_Test, GoldenTwoAreaStageFillsTheRecords) {
    DATA_AREA map;
    // The index counts from 0 while file names count from 1, so index 0 reads Map_001.txt. The
    // load is asserted because the area records are dereferenced further down.
    ASSERT_TRUE(g_Resource.Load_Map(0, &map, false));
    EXPECT_TRUE(logged("===>> Load_Map : Map_001.txt"));
    // A read that repairs a value still returns true, so the log is what shows that the golden
    // files are taken as written.
    EXPECT_FALSE(logged("error:"));
    EXPECT_FALSE(logged("warning:"));

    EXPECT_EQ(20, g_Resource.Get_Map_Target_Type(0));
    EXPECT_EQ(4, g_Resource.Get_Map_Target_Count(0));
    // An empty target gives type 0. There are three targets, so index 3 lies past the last one and
    // must give 0 too instead of reading beyond the array.
    EXPECT_EQ(0, g_Resource.Get_Map_Target_Type(1));
    EXPECT_EQ(0, g_Resource.Get_Map_Target_Type(3));
    EXPECT_EQ(4, g_Resource.Get_Map_Block_Kind_Count());
    EXPECT_EQ(25, g_Resource.Get_Map_Target_Moves());
    EXPECT_EQ(0, g_Resource.Get_Map_Target_Time());
    EXPECT_EQ(1000, g_Resource.Get_Map_Grade_Score(0));
    EXPECT_EQ(2000, g_Resource.Get_Map_Grade_Score(1));
    EXPECT_EQ(3000, g_Resource.Get_Map_Grade_Score(2));
    // Scores have the indices 0 to 2; one past the end gives 0.
    EXPECT_EQ(0, g_Resource.Get_Map_Grade_Score(3));

    ASSERT_EQ(2, g_Resource.Get_Area_Total());
    ASSERT_EQ(2, map.Get_Area_Count());
    // A 0 from Get_Area has several meanings: area 1 really holds 0, index 5 is an area this stage
    // does not have, and index 6 is past the six possible areas. A caller must compare with
    // Get_Area_Total to tell them apart.
    EXPECT_EQ(3, g_Resource.Get_Area(0));
    EXPECT_EQ(0, g_Resource.Get_Area(1));
    EXPECT_EQ(0, g_Resource.Get_Area(5));
    EXPECT_EQ(0, g_Resource.Get_Area(6));
    EXPECT_EQ(nullptr, map.Get_Area_Info(2));

    const DATA_AREA_INFO& a0 = *map.Get_Area_Info(0);
    const DATA_AREA_INFO& a1 = *map.Get_Area_Info(1);
    // The first grid line is the top line, col 8: cells 72..80.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4, 1}), Cells(a0.Base, 72, 80));
    // A cell's index is col * 9 + row, so Get(4, 4) is Code[40] and Get(2, 2) is Code[20].
    EXPECT_EQ(10, a0.Base.Get(4, 4));
    EXPECT_EQ(1, a0.Base.Get(2, 2));
    // Cells 0 to 8 are col 0, the last line of a grid in the file, so this shows that area 1's
    // grid was read to its end.
    EXPECT_EQ((std::vector<int>{4, 3, 2, 1, 4, 3, 2, 1, 4}), Cells(a1.Base, 0, 8));
    // The bottom and top grids are held by pointer and stay null when the file does not give them,
    // so they are asserted before use.
    ASSERT_NE(nullptr, a0.Bottom);
    ASSERT_NE(nullptr, a0.Top);
    EXPECT_EQ((std::vector<int>{20, 21, 22}), Cells(*a0.Bottom, 0, 2));
    EXPECT_EQ(110, a0.Top->Get(2, 2));
    EXPECT_EQ(20, a1.Bottom->Get(4, 4));
    EXPECT_EQ(120, a1.Top->Get(6, 6));
    // Code[72] is col 8, row 0: the first code of the grid's first line.
    EXPECT_EQ(240, a1.Top->Code[72]);

    ASSERT_NE(nullptr, a0.Direction);
    ASSERT_NE(nullptr, a1.Direction);
    for (int i = 0; i < 81; ++i) EXPECT_EQ(204, a0.Direction->Code[i]);
    // Only the bottom line of area 1 differs: cells 0 to 8 hold 201, and Code[9], which is col 1,
    // row 0, is back to 204. A read that was one line off would fail one of the two checks.
    EXPECT_EQ((std::vector<int>(9, 201)), Cells(*a1.Direction, 0, 8));
    EXPECT_EQ(204, a1.Direction->Code[9]);

    ASSERT_EQ(1, a0.Mask_Count);
    EXPECT_EQ(0, a0.Mask_From[0].Col);
    EXPECT_EQ(8, a0.Mask_To[0].Row);
    ASSERT_EQ(9, a0.Create_Count);
    // Entries keep the order of the file. Col and row differ in entry 5, so exchanging the two
    // fields would show.
    EXPECT_EQ(8, a0.Create[5].Col);
    EXPECT_EQ(5, a0.Create[5].Row);
    ASSERT_EQ(9, a0.Connect_Count);
    // Link 4 leaves the bottom of area 0 at (col 0, row 4) and enters the top of area 1 at (col 8,
    // row 4). Both ends carry their own area number.
    EXPECT_EQ(0, a0.Connect_From[4].Area);
    EXPECT_EQ(0, a0.Connect_From[4].Col);
    EXPECT_EQ(4, a0.Connect_From[4].Row);
    EXPECT_EQ(1, a0.Connect_To[4].Area);
    EXPECT_EQ(8, a0.Connect_To[4].Col);
    EXPECT_EQ(4, a0.Connect_To[4].Row);
    EXPECT_EQ(0, a0.Box_Count);
    EXPECT_EQ(0, a1.Create_Count);
    // An empty list has no array at all, so code that walks a list has to go by its count.
    EXPECT_EQ(nullptr, a1.Create);
    ASSERT_EQ(1, a1.Box_Count);
    EXPECT_EQ(0, a1.Box[0].Col);
    EXPECT_EQ(4, a1.Box[0].Row);
}

TEST_F(Stage_Map_Read_Test, GradeScoresComeFromTheThirdAndAMissingDirectionFileMeansDown) {
    DATA_AREA map;
    ASSERT_TRUE(g_Resource.Load_Map(1, &map, false));
    EXPECT_EQ(3333, g_Resource.Get_Map_Grade_Score(0));  // the file says 111 and 222
    EXPECT_EQ(6666, g_Resource.Get_Map_Grade_Score(1));
    EXPECT_EQ(10000, g_Resource.Get_Map_Grade_Score(2));
    EXPECT_EQ(2, g_Resource.Get_Map_Target_Type(1));
    EXPECT_EQ(15, g_Resource.Get_Map_Target_Count(1));
    EXPECT_EQ(4, g_Resource.Get_Area(0));
    const DATA_AREA_INFO& a = *map.Get_Area_Info(0);
    // Without a direction file the load still succeeds and the pointer stays null. Get_Direction
    // covers that case by giving 204, so readers should ask it and not follow the pointer.
    EXPECT_EQ(nullptr, a.Direction);
    EXPECT_EQ(204, a.Get_Direction(3, 3));
    EXPECT_TRUE(logged("direction file is missing"));
}

// The results are cut toward zero: 10 gives 3.33 and 6.67, read as 3 and 6, and -10 gives -3 and
// -6. The last row pins the float arithmetic: 2147483647 becomes 2147483648 as a float, and a
// third of that lands on 715827904, the nearest multiple of 64, where integer division would give
// 715827882.
TEST(Map_Derive_Grade_Scores, ThirdsInSinglePrecision) {
    struct Row {
        int s3, s1, s2;
    } rows[] = {{10000, 3333, 6666}, {10, 3, 6},    {3000, 1000, 2000},
                {0, 0, 0},           {-10, -3, -6}, {2147483647, 715827904, 1431655808}};
    for (const Row& r : rows) {
        Map_Info h;
        // 77 and 88 are no row's result, so a score that was left unwritten would be noticed.
        h.Grade_Score[0] = 77;
        h.Grade_Score[1] = 88;
        h.Grade_Score[2] = r.s3;
        Map_Derive_Grade_Scores(&h);
        EXPECT_EQ(r.s1, h.Grade_Score[0]) << r.s3;
        EXPECT_EQ(r.s2, h.Grade_Score[1]) << r.s3;
    }
}

TEST_F(Stage_Map_Read_Test, EventStageReadsItsEventFiles) {
    DATA_AREA map;
    // The index for (2, 3) is 8, which reads file number 009. The last argument chooses the Event_
    // names; the same index without it looks for Map_009.txt and fails at the end of this test.
    ASSERT_TRUE(g_Resource.Load_Map(CResource::Get_Event_Map_Index(2, 3), &map, true));
    EXPECT_TRUE(logged("===>> Load_Map : Event_Map_009.txt"));
    EXPECT_EQ(10, g_Resource.Get_Map_Target_Type(0));
    EXPECT_EQ(5000, g_Resource.Get_Map_Target_Count(0));
    EXPECT_EQ(6, g_Resource.Get_Map_Block_Kind_Count());
    EXPECT_NE(nullptr, map.Get_Area_Info(0)->Direction);
    EXPECT_EQ(9, map.Get_Area_Info(0)->Create_Count);
    EXPECT_FALSE(g_Resource.Load_Map(8, &map, false));  // no "Map_009.txt"
}

TEST_F(Stage_Map_Read_Test, HeaderOnlyReadTouchesOnlyTheCallersTargets) {
    DATA_AREA map;
    // Another stage is loaded whole first, so that its first target type, 1, can be told from the
    // 20 that the header-only read brings.
    ASSERT_TRUE(g_Resource.Load_Map(1, &map, false));

    Map_Info preview;
    // Moves and the third score get marker values, because this overload may write nothing but the
    // targets into the caller's record.
    preview.Moves = 99;
    preview.Grade_Score[2] = 7;
    ASSERT_TRUE(g_Resource.Load_Map(0, &preview, false));
    EXPECT_EQ(20, preview.Target[0].Type);
    EXPECT_EQ(4, preview.Target[0].Count);
    EXPECT_EQ(0, preview.Target[2].Type);
    EXPECT_EQ(99, preview.Moves);
    EXPECT_EQ(7, preview.Grade_Score[2]);
    // The stage loaded for play is still the one read whole.
    EXPECT_EQ(1, g_Resource.Get_Map_Target_Type(0));
    EXPECT_EQ(1, g_Resource.Get_Area_Total());

    Map_Info untouched;
    untouched.Target[0].Type = 55;
    // A failed read must leave the caller's record as it was, so the 55 set above survives. A
    // negative index is refused in the same way as a missing file.
    EXPECT_FALSE(g_Resource.Load_Map(300, &untouched, false));
    EXPECT_EQ(55, untouched.Target[0].Type);
    EXPECT_FALSE(g_Resource.Load_Map(-1, &untouched, false));
}

TEST_F(Stage_Map_Read_Test, MissingMapHasNoAreaAndFreesTheHeldRecords) {
    DATA_AREA map;
    ASSERT_TRUE(g_Resource.Load_Map(0, &map, false));
    ASSERT_TRUE(g_Resource.Load_Map(0, &map, false));  // the first array is freed (ASan)
    // Index 41 asks for Map_042.txt. A failed load does not keep the stage held before: the area
    // array goes, and both totals and all six Get_Area values return to 0.
    EXPECT_FALSE(g_Resource.Load_Map(41, &map, false));
    EXPECT_EQ(0, g_Resource.Get_Area_Total());
    EXPECT_EQ(0, map.Get_Area_Count());
    EXPECT_EQ(nullptr, map.Get_Area_Info_Array());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(0, g_Resource.Get_Area(i));
    EXPECT_TRUE(logged("Map_042.txt has no area, the stage cannot be played"));
    // The cast picks the DATA_AREA overload; a bare nullptr would fit the Map_Info one equally
    // well and not compile.
    EXPECT_FALSE(g_Resource.Load_Map(0, static_cast<DATA_AREA*>(nullptr), false));
}

TEST_F(Stage_Map_Read_Test, ColourCountIsKeptToOneToSix) {
    struct Row {
        const char* numbers;
        int colours;
    } rows[] = {{"0\t25\t0\t0\t3000", 1}, {"7\t25\t0\t0\t3000", 6}, {"255\t25\t0\t0\t3000", 6}, {"3\t25\t0\t0\t3000", 3}};
    // The files are written by the test itself, so the asset root moves to the writable folder and
    // the search path is emptied to keep the golden folder out of the lookup.
    eng::rt().files().setAssetRoot(writable());
    eng::rt().files().setSearchPaths({});
    for (const Row& r : rows) {
        // Only the first number, the colour count, differs between rows. No direction file is
        // written, which does not stop the load.
        ASSERT_TRUE(test::Write_File(writable() + "Map_005.txt", Main("1", 1, Header("20\t4\t0\t0\t0\t0", r.numbers))));
        ASSERT_TRUE(test::Write_File(writable() + "Map_005_A.txt", Area(1)));
        // Index 4 reads the Map_005 files just written over those of the row before.
        DATA_AREA map;
        ASSERT_TRUE(g_Resource.Load_Map(4, &map, false));
        EXPECT_EQ(r.colours, g_Resource.Get_Map_Block_Kind_Count()) << r.numbers;
    }
    // The log keeps the messages of all rows, so the one from the first row is still found after
    // the loop.
    EXPECT_TRUE(logged("colour count 0 read as 1"));
}

// ---- bad input ----

struct Bad_Row {
    // Given to SCOPED_TRACE, so a failing check names its row.
    const char* name;
    // The whole text of each of the three files, line ends included.
    std::string main, direction, area;
    bool has_area;  // what the read returns
    std::function<void(const Stage_Map&)> check;
    // Null means that no message is looked for, not that the read must report none.
    const char* problem;  // some reported problem contains this
    // Kept last with a default so that rows can leave it out. False passes a missing file, which
    // the reader treats differently from an empty one.
    bool area_present = true;
};

// Changes the first match only. When from is not found the text comes back unchanged and the row
// would run on valid input, so a pattern has to match the builder's text exactly, TABs and line
// ends included.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    size_t at = s.find(from);
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

std::string Lf_Only(std::string s) {
    std::string out;
    for (char c : s) {
        if (c != '\r') out += c;
    }
    return out;
}

std::string Entries(int n, int fields) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += std::to_string(i);
        for (int f = 1; f < fields; ++f) out += "\t" + std::to_string(f == 1 ? i % 9 : f % 9);
        out += "\r\n";
    }
    return out;
}

// The count is text and separate from lines, so a list can announce a different number of entries
// than it holds, or something that is no valid count.
std::string With_Box_Count(const std::string& count, int lines) {
    return Area_Lists(0, "Area_Block_Connect_Total\t0\r\n", "Area_Block_Box_Total\t" + count + "\r\n" + Entries(lines, 3));
}

// An area file whose box list announces `count` with `lines` lines, followed by a second area.
std::string Box_Then_Area(const std::string& count, int lines) { return With_Box_Count(count, lines) + Area_Lists(1); }

std::vector<Bad_Row> Bad_Rows() {
    std::vector<Bad_Row> rows;
    // Main takes the announced total as text and the number of areas really written as a second
    // argument, so that rows can make the two disagree.
    const std::string main1 = Main("1", 1), dir1 = Direction(1), area1 = Area(1);
    const std::string main2 = Main("2", 2), dir2 = Direction(2), area2 = Area(2);

    // Only a carriage return with a line feed ends a line. Without them the whole text is one
    // line, no area total is found, and the read gives false.
    rows.push_back({"LF-only main file reads as one line", Lf_Only(main1), dir1, area1, false,
                    [](const Stage_Map& m) { EXPECT_EQ(0, m.Area_Total); }, "a line feed without a carriage return"});
    // The main file alone decides whether there is an area, so the read still returns true; just
    // the lists are lost.
    rows.push_back({"LF-only area file gives no lists", main1, dir1, Lf_Only(area1), true,
                    [](const Stage_Map& m) {
                        EXPECT_EQ(0, m.Area[0].Mask_Count);
                        EXPECT_EQ(0, m.Area[0].Create_Count);
                    },
                    "a line feed without a carriage return"});
    // Without the TAB, name and number are one field, which leaves the total at 0.
    rows.push_back({"spaces for TABs in the area count", Replace(main1, "Area_Total\t1", "Area_Total 1"), dir1, area1, false,
                    [](const Stage_Map& m) { EXPECT_EQ(0, m.Area_Total); }, "spaces do not separate fields"});
    // The line is a single field. Its leading digits give 7 for cell 72, and the other eight cells
    // stay 0.
    rows.push_back({"spaces for TABs in a grid line",
                    Replace(main1, "Area\t0\r\n0\t0\t0\t0\t0\t0\t0\t0\t0", "Area\t0\r\n7 7 7 7 7 7 7 7 7"), dir1, area1, true,
                    [](const Stage_Map& m) {
                        EXPECT_EQ(7, m.Area[0].Base.Code[72]);
                        EXPECT_EQ(0, m.Area[0].Base.Code[73]);
                    },
                    "not a plain number"});
    rows.push_back({"area total -1", Main("-1", 1), dir1, area1, false, [](const Stage_Map& m) { EXPECT_EQ(0, m.Area_Total); },
                    "Area_Total is -1"});
    rows.push_back({"area total 0", Main("0", 1), dir1, area1, false, [](const Stage_Map& m) { EXPECT_EQ(0, m.Area_Total); },
                    "the game treats it as a missing map"});
    // The files hold seven areas. The seventh is dropped, and area 5 must still have its slot and
    // its lists.
    rows.push_back({"area total 7 reads six areas", Main("7", 7), Direction(7), Area(7), true,
                    [](const Stage_Map& m) {
                        EXPECT_EQ(6, m.Area_Total);
                        EXPECT_EQ(5, m.Area_Pos[5]);
                        EXPECT_EQ(9, m.Area[5].Create_Count);
                    },
                    "at most 6 areas"});
    // The number saturates at 2147483647 and is then cut to 6. The total stays 6 although the text
    // holds one area.
    rows.push_back({"area total far too large", Main("99999999999999999999", 1), dir1, area1, true,
                    [](const Stage_Map& m) { EXPECT_EQ(6, m.Area_Total); }, "Area_Total is 2147483647"});
    // A negative count takes no entry lines, so the line after it is read as the next list's
    // heading. The link list and the second area prove that nothing shifted.
    rows.push_back({"list count -3 reads empty and the next list stays aligned", main2, dir2,
                    Lines({"Area\t0", "Area_Mask_Total\t1", "0\t0\t0\t8\t8", "Area_Block_Create_Total\t-3",
                           "Area_Block_Connect_Total\t1", "0\t0\t0\t4\t1\t8\t4", "Area_Block_Box_Total\t0"}) +
                        Area_Lists(1),
                    true,
                    [](const Stage_Map& m) {
                        EXPECT_EQ(0, m.Area[0].Create_Count);
                        EXPECT_EQ(1, m.Area[0].Connect_Count);
                        EXPECT_EQ(9, m.Area[1].Create_Count);
                    },
                    "a count below 0 reads as an empty list"});
    // All 65 lines must be consumed even though 64 are kept. Otherwise the last entry would be
    // taken for the heading of area 1, whose lists are checked for this reason.
    rows.push_back({"list count 65 keeps 64 and consumes 65 lines", main2, dir2, Box_Then_Area("65", 65), true,
                    [](const Stage_Map& m) {
                        EXPECT_EQ(64, m.Area[0].Box_Count);
                        EXPECT_EQ(1, m.Area[0].Box[10].Col);  // line 10 holds col 10 % 9
                        EXPECT_EQ(2, m.Area[0].Box[10].Row);
                        EXPECT_EQ(1, m.Area[1].Mask_Count);
                        EXPECT_EQ(9, m.Area[1].Create_Count);
                    },
                    "announces 65 entries"});
    rows.push_back({"list count 1000 keeps 64 and consumes 1000 lines", main2, dir2, Box_Then_Area("1000", 1000), true,
                    [](const Stage_Map& m) {
                        EXPECT_EQ(64, m.Area[0].Box_Count);
                        EXPECT_EQ(9, m.Area[1].Create_Count);
                    },
                    "the first 64 are kept"});
    // The count ends as the number of entries really read, 3, neither the 1000 announced nor the
    // limit of 64.
    rows.push_back({"list count 1000 with 3 lines left", main1, dir1, With_Box_Count("1000", 3), true,
                    [](const Stage_Map& m) { EXPECT_EQ(3, m.Area[0].Box_Count); }, "the file ends inside area 0"});
    rows.push_back(
        {"cells out of range are kept to 0..8", main1, dir1,
         Area_Lists(0, "Area_Block_Connect_Total\t0\r\n", "Area_Block_Box_Total\t3\r\n0\t9\t4\r\n1\t4\t255\r\n2\t-1\t300\r\n"),
         true,
         [](const Stage_Map& m) {
             ASSERT_EQ(3, m.Area[0].Box_Count);
             EXPECT_EQ(8, m.Area[0].Box[0].Col);
             EXPECT_EQ(4, m.Area[0].Box[0].Row);
             EXPECT_EQ(8, m.Area[0].Box[1].Row);
             // The file says -1 here. A value below the range also becomes 8, not 0.
             EXPECT_EQ(8, m.Area[0].Box[2].Col);
             EXPECT_EQ(8, m.Area[0].Box[2].Row);
         },
         "the box's col 9 is outside 0..8 and is read as 8"});
    // A bad area number drops the link instead of being pulled into range, which would make it
    // lead somewhere nobody asked for. Entry 1 of the file therefore becomes link 0 of the record,
    // with row 5.
    rows.push_back(
        {"a link to an area that does not exist is no link", main2, dir2,
         Area_Lists(0, "Area_Block_Connect_Total\t2\r\n0\t0\t0\t4\t9\t8\t4\r\n1\t0\t0\t5\t1\t8\t5\r\n") + Area_Lists(1), true,
         [](const Stage_Map& m) {
             ASSERT_EQ(1, m.Area[0].Connect_Count);
             EXPECT_EQ(5, m.Area[0].Connect_From[0].Row);
             EXPECT_EQ(1, m.Area[0].Connect_To[0].Area);
         },
         "leads to area 9, which the stage does not have"});
    // The seven fields are the entry number, then area, col and row of the start, then the same
    // three of the end: (area 1, col 8, row 4) to (area 0, col 0, row 4).
    rows.push_back({"the link example 0,1,8,4,0,0,4", main2, dir2,
                    Area_Lists(0) + Area_Lists(1, "Area_Block_Connect_Total\t1\r\n0\t1\t8\t4\t0\t0\t4\r\n"), true,
                    [](const Stage_Map& m) {
                        const DATA_AREA_INFO& a = m.Area[1];
                        ASSERT_EQ(1, a.Connect_Count);
                        EXPECT_EQ(1, a.Connect_From[0].Area);
                        EXPECT_EQ(8, a.Connect_From[0].Col);
                        EXPECT_EQ(4, a.Connect_From[0].Row);
                        EXPECT_EQ(0, a.Connect_To[0].Area);
                        EXPECT_EQ(0, a.Connect_To[0].Col);
                        EXPECT_EQ(4, a.Connect_To[0].Row);
                    },
                    nullptr});
    // 300 - 256 leaves 44, -1 leaves 255 and 256 leaves 0. The long number first saturates at
    // 2147483647, whose low 8 bits are all set, so it gives 255 as well.
    rows.push_back({"codes above 255 keep their low 8 bits",
                    Replace(main1, "Area\t0\r\n0\t0\t0\t0\t0\t0\t0\t0\t0", "Area\t0\r\n300\t-1\t99999999999\t256\t0\t0\t0\t0\t0"),
                    dir1, area1, true,
                    [](const Stage_Map& m) {
                        EXPECT_EQ(44, m.Area[0].Base.Code[72]);
                        EXPECT_EQ(255, m.Area[0].Base.Code[73]);
                        EXPECT_EQ(255, m.Area[0].Base.Code[74]);
                        EXPECT_EQ(0, m.Area[0].Base.Code[75]);
                    },
                    "the code 300 is outside 0..255 and reads as 44"});
    rows.push_back({"colour count 0 is read as written (the loader keeps it to 1..6)",
                    Main("1", 1, Header("20\t4\t0\t0\t0\t0", "0\t25\t0\t0\t3000")), dir1, area1, true,
                    [](const Stage_Map& m) { EXPECT_EQ(0, m.Header.Block_Kind_Count); }, nullptr});
    // The reader hands the count on untouched. Load_Map limits it to 6, while the validator needs
    // to see the 7 to report it.
    rows.push_back({"colour count 7", Main("1", 1, Header("20\t4\t0\t0\t0\t0", "7\t25\t0\t0\t3000")), dir1, area1, true,
                    [](const Stage_Map& m) { EXPECT_EQ(7, m.Header.Block_Kind_Count); }, nullptr});
    // Cutting 40 characters before [Bottom] removes at least the grid's last line, which holds
    // Code[0]. The bottom and top grids are made only when their marker is found, so both stay
    // null.
    rows.push_back({"truncation inside an area's grid", main1.substr(0, main1.find("[Bottom]") - 40), dir1, area1, true,
                    [](const Stage_Map& m) {
                        EXPECT_EQ(1, m.Area_Total);
                        EXPECT_EQ(nullptr, m.Area[0].Bottom);
                        EXPECT_EQ(nullptr, m.Area[0].Top);
                        EXPECT_EQ(0, m.Area[0].Base.Code[0]);
                    },
                    "the file ends inside area 0"});
    rows.push_back({"truncation inside the direction grid leaves 204", main1, dir1.substr(0, 40), area1, true,
                    [](const Stage_Map& m) {
                        ASSERT_NE(nullptr, m.Area[0].Direction);
                        EXPECT_EQ(204, m.Area[0].Direction->Code[80]);
                        EXPECT_EQ(204, m.Area[0].Direction->Code[0]);
                    },
                    "the file ends inside area 0"});
    // A direction file that is merely too short still gives area 1 a grid, filled with 204. Only a
    // missing file leaves the pointer null.
    rows.push_back({"a short direction file covers only its first area", main2, dir1, area2, true,
                    [](const Stage_Map& m) {
                        ASSERT_NE(nullptr, m.Area[1].Direction);
                        for (int i = 0; i < 81; ++i) ASSERT_EQ(204, m.Area[1].Direction->Code[i]);
                    },
                    "the file ends inside area 1"});
    // Replace touches the first line alone: two cells read 201 and the next keeps the 204 the grid
    // was filled with.
    rows.push_back({"a short direction line leaves 204 in its missing cells", main1,
                    Replace(dir1, "204\t204\t204\t204\t204\t204\t204\t204\t204", "201\t201"), area1, true,
                    [](const Stage_Map& m) {
                        EXPECT_EQ(201, m.Area[0].Direction->Code[72]);
                        EXPECT_EQ(201, m.Area[0].Direction->Code[73]);
                        EXPECT_EQ(204, m.Area[0].Direction->Code[74]);
                    },
                    "holds 2 codes"});
    rows.push_back({"a short grid line leaves 0 in its missing cells",
                    Replace(main1, "Area\t0\r\n0\t0\t0\t0\t0\t0\t0\t0\t0", "Area\t0\r\n5\t5"), dir1, area1, true,
                    [](const Stage_Map& m) {
                        EXPECT_EQ(5, m.Area[0].Base.Code[73]);
                        EXPECT_EQ(0, m.Area[0].Base.Code[74]);
                    },
                    "the missing cells read as 0"});
    // The wrong marker is used up by the failed match. The grid line after it is then tested as
    // the [Top] marker and fails too, so neither grid is made.
    rows.push_back({"[Top] where [Bottom] belongs: no bottom grid, the next line is the top marker",
                    Replace(main1, "[Bottom]", "[Top]"), dir1, area1, true,
                    [](const Stage_Map& m) {
                        EXPECT_EQ(nullptr, m.Area[0].Bottom);
                        EXPECT_EQ(nullptr, m.Area[0].Top);
                    },
                    "expected the line [Bottom]"});
    rows.push_back({"missing area file: no lists", main1, dir1, std::string(), true,
                    [](const Stage_Map& m) { EXPECT_EQ(0, m.Area[0].Mask_Count); }, "the area file is missing"});
    // Changes the row pushed just before, so it must stay directly behind that push_back. With
    // false the empty text is not used.
    rows.back().area_present = false;
    // The length of 14 is needed because a plain literal would end at the NUL. The field is then
    // 1, NUL, x, and its leading digit still gives a total of 1.
    rows.push_back({"a NUL byte and garbage fields", Replace(main1, "Area_Total\t1", std::string("Area_Total\t1\0x", 14)), dir1,
                    area1, true, [](const Stage_Map& m) { EXPECT_EQ(1, m.Area_Total); }, nullptr});
    return rows;
}

TEST(Stage_Map_Bad_Input, EachRowGivesItsDocumentedOutcome) {
    for (const Bad_Row& r : Bad_Rows()) {
        SCOPED_TRACE(r.name);
        // Record and problem list are new for each row, so nothing left by one row can satisfy the
        // next.
        Stage_Map map;
        Map_Problems problems;
        Map_Text area = r.area_present ? Map_Text::Of(r.area) : Map_Text::Missing();
        bool read = Read_Stage_Map(Map_Text::Of(r.main), Map_Text::Of(r.direction), area, &map, &problems);
        EXPECT_EQ(r.has_area, read);
        // An ASSERT inside the lambda leaves just the lambda, so the bounds below are still
        // checked.
        r.check(map);
        // Whatever came in, the records stay within their bounds.
        EXPECT_GE(map.Area_Total, 0);
        EXPECT_LE(map.Area_Total, 6);
        // All six records are looked at, also those past Area_Total.
        for (int a = 0; a < 6; ++a) {
            EXPECT_LE(map.Area[a].Box_Count, 64);
            EXPECT_GE(map.Area[a].Box_Count, 0);
        }
        // One matching message is enough; others may come along. Their texts are collected so that
        // a failure shows what was reported instead.
        if (r.problem) {
            bool found = false;
            std::string all;
            for (const Map_Problem& p : problems) {
                all += p.Describe() + "\n";
                if (p.Describe().find(r.problem) != std::string::npos) found = true;
            }
            EXPECT_TRUE(found) << "expected a problem with \"" << r.problem << "\", got:\n" << all;
        }
    }
}

TEST(Stage_Map_Bad_Input, ProblemsSayWhereAndWhat) {
    Stage_Map map;
    Map_Problems problems;
    std::string area = Area_Lists(0, "Area_Block_Connect_Total\t0\r\n", "Area_Block_Box_Total\t1\r\n0\t12\t3\r\n");
    Read_Stage_Map(Map_Text::Of(Main("1", 1)), Map_Text::Of(Direction(1)), Map_Text::Of(area), &map, &problems);
    ASSERT_EQ(1u, problems.size());
    // This takes the stage number, 7 for Map_007, not the index from 0 that Load_Map takes. With
    // the names, Describe gives the real file name where it would otherwise say "area file".
    Stage_Map_Names names = Stage_Map_File_Names(7, false);
    EXPECT_EQ("error: Map_007_A.txt line 16, area 0: the box's col 12 is outside 0..8 and is read as 8. Use 0 to 8.",
              problems[0].Describe(&names));
}

TEST(Stage_Map_Bad_Input, EmptyAndMissingFiles) {
    Stage_Map map;
    Map_Problems problems;
    EXPECT_FALSE(Read_Stage_Map(Map_Text::Missing(), Map_Text::Missing(), Map_Text::Missing(), &map, &problems));
    EXPECT_FALSE(
        Read_Stage_Map(Map_Text::Of(std::string()), Map_Text::Of(std::string()), Map_Text::Of(std::string()), &map, &problems));
    EXPECT_FALSE(Read_Stage_Map(Map_Text::Of(std::string()), Map_Text::Missing(), Map_Text::Missing(), nullptr));

    Map_Info h;
    h.Target[0].Type = 9;
    // A missing file leaves the targets alone, so the 9 survives.
    EXPECT_FALSE(Read_Stage_Map_Targets(Map_Text::Missing(), &h));
    EXPECT_EQ(9, h.Target[0].Type);
    // The targets stand on the second line, whatever the first one holds. The type keeps its low 8
    // bits, 300 to 44, while the count keeps its sign, and a pair that is not there gives type 0.
    EXPECT_TRUE(Read_Stage_Map_Targets(Map_Text::Of(std::string("x\r\n300\t-5\r\n")), &h));
    EXPECT_EQ(44, h.Target[0].Type);
    EXPECT_EQ(-5, h.Target[0].Count);
    EXPECT_EQ(0, h.Target[1].Type);
}

// The value is what the leading digits give, held to the 32-bit range; the return tells whether
// the whole text was one number within that range. So "12abc" gives 12 and false, and 2147483648
// gives 2147483647 and false.
TEST(Read_Decimal, LeadingDigitsSaturatedAndClean) {
    struct Row {
        const char* in;
        int32_t value;
        bool clean;
    } rows[] = {{"12", 12, true},
                {"-7", -7, true},
                {"+3", 3, true},
                {"12abc", 12, false},
                {"abc", 0, false},
                {"", 0, false},
                {" 5", 5, false},
                {"2147483647", 2147483647, true},
                {"2147483648", 2147483647, false},
                {"-2147483648", INT32_MIN, true},
                {"-99999999999999999999", INT32_MIN, false},
                {"1 2", 1, false}};
    for (const Row& r : rows) {
        // 42 is no row's value, which shows that the result is written even when there are no
        // digits, as 0.
        int32_t v = 42;
        EXPECT_EQ(r.clean, Read_Decimal(r.in, &v)) << r.in;
        EXPECT_EQ(r.value, v) << r.in;
    }
}

}  // namespace
