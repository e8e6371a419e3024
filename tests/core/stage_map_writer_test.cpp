// The map writer and the reader agree: records survive a write and a read, and shipped
// files survive a read and a write byte for byte.
#include <cstdlib>
#include <string>

#include "Atomic_File.h"
#include "Map_Text_Builder.h"
#include "Stage_Map_Reader.h"
#include "Stage_Map_Writer.h"
#include "support/Test_Env.h"

namespace {

std::string Fixture(const std::string& name) { return test::Read_File(test::Fixture_Path("maps/golden/" + name)); }

// Each problem becomes a non-fatal failure with its own text, so a read that succeeds but still
// lists problems fails the test too. The return value carries only the reader's verdict.
bool Read_Back(const Stage_Map_Text& text, Stage_Map* map) {
    Map_Problems problems;
    bool ok = Read_Stage_Map(Map_Text::Of(text.Main), Map_Text::Of(text.Direction), Map_Text::Of(text.Area), map, &problems);
    for (const Map_Problem& p : problems) ADD_FAILURE() << p.Describe();
    return ok;
}

TEST(Stage_Map_Writer, ShippedFilesReadAndWriteBackByteForByte) {
    for (const char* stem : {"Map_001", "Event_Map_009"}) {
        SCOPED_TRACE(stem);
        std::string main = Fixture(std::string(stem) + ".txt");
        std::string dir = Fixture(std::string(stem) + "_D.txt");
        std::string area = Fixture(std::string(stem) + "_A.txt");
        ASSERT_FALSE(main.empty());
        Stage_Map map;
        ASSERT_TRUE(Read_Stage_Map(Map_Text::Of(main), Map_Text::Of(dir), Map_Text::Of(area), &map));
        Stage_Map_Text out = Format_Stage_Map(map);
        EXPECT_EQ(main, out.Main);
        EXPECT_EQ(dir, out.Direction);
        EXPECT_EQ(area, out.Area);
    }
    // The file's own grade scores are written back as they were read.
    std::string main = Fixture("Map_002.txt");
    Stage_Map map;
    ASSERT_TRUE(Read_Stage_Map(Map_Text::Of(main), Map_Text::Missing(), Map_Text::Of(Fixture("Map_002_A.txt")), &map));
    Stage_Map_Text out = Format_Stage_Map(map);
    EXPECT_EQ(main, out.Main);
    EXPECT_EQ("Area\t4\r\n" + maptext::Grid(204), out.Direction);  // written whole, 204 where there was none
}

// A record set as a generator would fill it; `seed` varies every value.
void Fill(Stage_Map* m, int areas, int lists, int seed) {
    // Clears what an earlier use left, so fields not set below, such as Target[1], hold their
    // reset values; the layout test expects 0 and 0 there.
    m->Reset();
    m->Header.Target[0].Type = static_cast<uint8_t>(seed * 7);
    m->Header.Target[0].Count = -seed;
    m->Header.Target[2].Type = 255;
    m->Header.Target[2].Count = 2147483647;
    m->Header.Block_Kind_Count = static_cast<uint8_t>(seed);
    m->Header.Moves = -5 * seed;
    m->Header.Grade_Score[0] = 1;
    m->Header.Grade_Score[1] = -2;
    m->Header.Grade_Score[2] = seed * 1000;
    m->Area_Total = areas;
    for (int a = 0; a < areas; ++a) {
        // 5 and 6 share no factor, so up to six areas get distinct positions from 0 to 5, out of
        // index order: seed 4 gives 4, 3, 2, 1, 0, 5.
        m->Area_Pos[a] = (a * 5 + seed) % 6;
        DATA_AREA_INFO& info = m->Area[a];
        info.Make_All();
        for (int i = 0; i < 81; ++i) {
            info.Base.Code[i] = static_cast<uint8_t>(i * 3 + a + seed);
            info.Top->Code[i] = static_cast<uint8_t>(255 - i - seed);
            // The cast keeps the value modulo 256: for a = 0, cell 80 gives 880, stored as 112.
            info.Bottom->Code[i] = static_cast<uint8_t>(i * 11 + a);
            info.Direction->Code[i] = static_cast<uint8_t>(201 + (i + a) % 4);
        }
        for (int i = 0; i < lists; ++i) {
            // Gives 0 to 8. A different k per field makes the columns differ, so swapped columns
            // show up: with i = 2, a = 1 and seed = 4, k = 3 gives 11 % 9 = 2 and k = 4 gives 13 %
            // 9 = 4.
            auto c = [&](int k) { return static_cast<uint8_t>((i * k + a + seed) % 9); };
            info.Add_Mask(Data_Block_Info(c(1), c(2)), Data_Block_Info(c(3), c(4)));
            info.Add_Create(Data_Block_Info(c(5), c(6)));
            // The first end names this area and the second names area (a + i) % areas, which stays
            // below areas: with 2 areas, a = 1 and i = 2 it is 1.
            info.Add_Connect(Data_Connect_Info(static_cast<uint8_t>(a), c(7), c(8)),
                             Data_Connect_Info(static_cast<uint8_t>((a + i) % areas), c(2), c(5)));
            info.Add_Box(Data_Block_Info(c(4), c(1)));
        }
    }
}

TEST(Stage_Map_Writer, RecordSetsWrittenAndReadBackAreEqual) {
    // The rows cover empty lists, a single area, all six areas, and lists of 63 and 64 entries,
    // just below and at the 64 the writer stops at.
    struct Row {
        int areas, lists, seed;
    } rows[] = {{1, 0, 1}, {1, 1, 2}, {2, 5, 3}, {6, 64, 4}, {6, 0, 5}, {3, 63, 6}};
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.areas << " areas, " << r.lists << " entries per list");
        Stage_Map map;
        Fill(&map, r.areas, r.lists, r.seed);
        Stage_Map_Text text = Format_Stage_Map(map);
        Stage_Map back;
        ASSERT_TRUE(Read_Back(text, &back));
        EXPECT_TRUE(back == map);
        // Formatting the copy again would also show a difference in the text that operator== does
        // not look at.
        Stage_Map_Text again = Format_Stage_Map(back);
        EXPECT_EQ(text.Main, again.Main);
        EXPECT_EQ(text.Direction, again.Direction);
        EXPECT_EQ(text.Area, again.Area);
    }
}

TEST(Stage_Map_Writer, WritesTheLayoutTheReaderTakes) {
    Stage_Map map;
    Fill(&map, 2, 1, 0);
    map.Area_Pos[0] = 0;
    map.Area_Pos[1] = 4;
    Stage_Map_Text t = Format_Stage_Map(map);
    // A find result of 0 means the file begins with this text. Seed 0 turns the seeded values into
    // 0, while the fixed 255, 2147483647, 1 and -2 stay.
    EXPECT_EQ(0u, t.Main.find("Target_Type_0\tTarget_Count_0\tTarget_Type_1\tTarget_Count_1\tTarget_Type_2\tTarget_Count_2\r\n"
                              "0\t0\t0\t0\t255\t2147483647\r\n"
                              "Block_Kind_Count\tMove_Count\tRank_Score_1\tRank_Score_2\tRank_Score_3\r\n"
                              "0\t0\t1\t-2\t0\r\n"
                              "Area_Total\t2\r\n"
                              "Area\t0\r\n"));
    EXPECT_NE(std::string::npos, t.Main.find("\r\n[Bottom]\r\n"));
    EXPECT_NE(std::string::npos, t.Main.find("\r\nArea\t4\r\n"));
    EXPECT_EQ(0u, t.Direction.find("Area\t0\r\n"));
    EXPECT_NE(std::string::npos, t.Direction.find("\r\nArea\t4\r\n"));
    // For entry 0 of area 0 with seed 0, c(k) is 0 whatever k is. Each row has one column more
    // than the values Fill put in: five for the four of a mask, three for the two of a box, seven
    // for the six of a connection.
    EXPECT_EQ(0u, t.Area.find("Area\t0\r\nArea_Mask_Total\t1\r\n0\t0\t0\t0\t0\r\nArea_Block_Create_Total\t1\r\n0\t0\t0\r\n"
                              "Area_Block_Connect_Total\t1\r\n0\t0\t0\t0\t0\t0\t0\r\nArea_Block_Box_Total\t1\r\n0\t0\t0\r\n"
                              "Area\t4\r\n"));
    // Every line ends with CR LF and nothing else: no lone LF, no doubled CR, no trailing TAB.
    for (const std::string* s : {&t.Main, &t.Direction, &t.Area}) {
        for (size_t i = 0; i < s->size(); ++i) {
            if ((*s)[i] == '\n') { ASSERT_EQ('\r', (*s)[i - 1]); }
            // At the last character i + 1 equals size(), where std::string yields a null
            // character, so a text ending in a lone CR fails here instead of reading past the end.
            if ((*s)[i] == '\r') { ASSERT_EQ('\n', (*s)[i + 1]); }
        }
        EXPECT_EQ(std::string::npos, s->find("\t\r"));
        EXPECT_EQ(std::string::npos, s->find("\r\r"));
    }
}

TEST(Stage_Map_Writer, KeepsWhatItWritesWithinTheFormat) {
    Stage_Map map;
    map.Area_Total = 9;
    for (int a = 0; a < 6; ++a) {
        map.Area_Pos[a] = a;
        map.Area[a].Mask_Count = 5;  // no list behind it
    }
    map.Area[0].Make_Lists();
    map.Area[0].Box_Count = 70;
    Stage_Map_Text t = Format_Stage_Map(map);
    EXPECT_NE(std::string::npos, t.Main.find("Area_Total\t6\r\n"));
    // Areas 1 to 5 have a count of 5 but no lists, so 0 is written for them: the count follows the
    // entries that can be written.
    EXPECT_NE(std::string::npos, t.Area.find("Area_Mask_Total\t0\r\n"));
    EXPECT_NE(std::string::npos, t.Area.find("Area_Block_Box_Total\t64\r\n"));
    // Absent layers are written as zeros, an absent direction grid as 204.
    EXPECT_NE(std::string::npos, t.Main.find("[Top]\r\n" + maptext::Grid(0)));
    EXPECT_EQ(0u, t.Direction.find("Area\t0\r\n" + maptext::Grid(204)));

    map.Area_Total = -1;
    EXPECT_NE(std::string::npos, Format_Stage_Map(map).Main.find("Area_Total\t0\r\n"));
}

class Stage_Map_Write_Files : public test::Engine_Test {
protected:
    // The hook is global, and the one set below captures locals of the test by reference. It is
    // cleared even when an ASSERT leaves the test early, and before the base teardown, so later
    // writes do not call it.
    void TearDown() override {
        Atomic_File_Set_Fault_Hook(nullptr);
        Engine_Test::TearDown();
    }
};

TEST_F(Stage_Map_Write_Files, FileNamesForStagesAndEventMaps) {
    Stage_Map map;
    Fill(&map, 1, 2, 3);
    ASSERT_TRUE(Write_Stage_Map(map, writable(), 7, false));
    ASSERT_TRUE(Write_Stage_Map(map, writable(), 420, false));
    ASSERT_TRUE(Write_Stage_Map(map, writable(), 15, true));
    Stage_Map_Text t = Format_Stage_Map(map);
    for (const char* stem : {"Map_007", "Map_420", "Event_Map_015"}) {
        SCOPED_TRACE(stem);
        EXPECT_EQ(t.Main, test::Read_File(writable() + stem + ".txt"));
        EXPECT_EQ(t.Direction, test::Read_File(writable() + stem + "_D.txt"));
        EXPECT_EQ(t.Area, test::Read_File(writable() + stem + "_A.txt"));
    }
    Stage_Map_Names n = Stage_Map_File_Names(1, true);
    EXPECT_EQ("Event_Map_001.txt", n.Main);
    EXPECT_EQ("Event_Map_001_D.txt", n.Direction);
    EXPECT_EQ("Event_Map_001_A.txt", n.Area);
}

TEST_F(Stage_Map_Write_Files, AFailedWriteKeepsThatFileWholeAndSaysWhich) {
    Stage_Map old_map, new_map;
    Fill(&old_map, 1, 2, 3);
    Fill(&new_map, 2, 5, 4);
    ASSERT_TRUE(Write_Stage_Map(old_map, writable(), 12, false));
    Stage_Map_Text old_text = Format_Stage_Map(old_map), new_text = Format_Stage_Map(new_map);

    // The second file (the direction file) fails half-way.
    int opened = 0;
    // Returning true makes that step fail. Opens count the files: at 1 the main file passes, at 2
    // the direction file gets past offset 0 and fails on a later write, at 3 the area file passes.
    Atomic_File_Set_Fault_Hook([&](Atomic_File_Step step, size_t offset) {
        if (step == Atomic_File_Step::Open) ++opened;
        return opened == 2 && step == Atomic_File_Step::Write && offset > 0;
    });
    std::string error;
    EXPECT_FALSE(Write_Stage_Map(new_map, writable(), 12, false, &error));
    EXPECT_NE(std::string::npos, error.find("Map_012_D.txt"));
    // Each file is replaced on its own and the writer carries on after the failure, so the set
    // ends up mixed: new main, old direction, new area.
    EXPECT_EQ(new_text.Main, test::Read_File(writable() + "Map_012.txt"));
    EXPECT_EQ(old_text.Direction, test::Read_File(writable() + "Map_012_D.txt"));
    EXPECT_EQ(new_text.Area, test::Read_File(writable() + "Map_012_A.txt"));
    EXPECT_EQ("", test::Read_File(writable() + "Map_012_D.txt.tmp"));
}

}  // namespace
