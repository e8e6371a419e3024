// The main save file "root.txt", first run, the device id file and the core accessors.
#include <cctype>
#include <cstring>

#include "Core_Test.h"
#include "engine/random.h"

namespace test {
namespace {

using std::string;

// Checks how g_Info loads and saves "root.txt" and how it keeps a device id in "id.txt". One set
// of values exists in three matching forms: Root_Bytes lays it out as file bytes, Set_Root_Values
// stores it through the setters and Expect_Root_Values reads it back through the getters, so a new
// saved field needs a place in all three. The fixture resets the global g_Info around each test;
// where a test plays a new launch it assigns a fresh Info(), so that what it reads next must come
// from disk.
class Info_Root : public Core_Test {};

// Hand-written: stage 7, 1234 jewels under the 0x5A mask, 3 hearts, stage 6 selected,
// review 1, records for stages 0 and 419, item counts 1..7.
string Root_Bytes() {
    // The size is five 32-bit values (20 bytes), 420 stage records of 8 bytes (3360, so the item
    // counts start at 3380) and seven 32-bit counts (28). Put replaces as many bytes as it writes,
    // so the length stays 3408.
    string b(3408, '\0');
    // The lengths are given because a string made from the bare literal would stop at its first
    // zero byte, here after one character.
    Put(b, 0, string("\x07\x00\x00\x00", 4));
    Put(b, 4, string("\x88\x04\x00\x00", 4));  // 0x04D2 ^ 0x5A
    Put(b, 8, string("\x03\x00\x00\x00", 4));
    Put(b, 12, string("\x06\x00\x00\x00", 4));
    Put(b, 16, string("\x01\x00\x00\x00", 4));
    // A record is a byte of stars, a zero byte, a 16-bit move count and a 32-bit score, low byte
    // first. The bytes within the move count and within the score all differ, so a swapped order
    // shows up.
    Put(b, 20, string("\x03\x00\x02\x01\x04\x03\x02\x01", 8));       // stage 0: 3 stars, 0x0102 moves, 0x01020304
    // The last record starts at 20 + 419 * 8 = 3372 and ends where the item counts begin. 99999 is
    // 0x1869F, hence 9f 86 01 00.
    Put(b, 20 + 419 * 8, string("\x02\x00\x07\x00\x9f\x86\x01\x00", 8));  // stage 419: 2 stars, 7 moves, 99999
    Put(b, 3380, string("\x01\x00\x00\x00\x02\x00\x00\x00\x03\x00\x00\x00\x04\x00\x00\x00"
                        "\x05\x00\x00\x00\x06\x00\x00\x00\x07\x00\x00\x00", 28));
    return b;
}

// Gives g_Info the values of Root_Bytes. Fields without a setter call here keep what they had, so
// a byte-for-byte comparison needs a g_Info that was fresh before.
void Set_Root_Values() {
    g_Info.Set_Stage(7);
    g_Info.Set_Jewel(1234);
    g_Info.Set_Heart(3);
    g_Info.Set_Stage_Select(6);
    g_Info.Set_Review(1);
    g_Info.Set_Map_Rank(0, 3);
    g_Info.Set_Map_Move_Count(0, 0x0102);
    g_Info.Set_Map_Score(0, 0x01020304);
    g_Info.Set_Map_Rank(419, 2);
    g_Info.Set_Map_Move_Count(419, 7);
    g_Info.Set_Map_Score(419, 99999);
    g_Info.Set_Item_Color_Count(1);
    g_Info.Set_Item_Move_Count(2);
    g_Info.Set_Item_Special_Count(3);
    g_Info.Set_Item_Hammer_Count(4);
    g_Info.Set_Item_Hammer_Cross_Count(5);
    g_Info.Set_Item_Hammer_Color_Count(6);
    g_Info.Set_Item_Tong_Count(7);
}

// Stage 200 has no record in Root_Bytes; its zero score shows that the records of stages 0 and 419
// did not spill into the middle of the table.
void Expect_Root_Values() {
    EXPECT_EQ(g_Info.Get_Stage(), 7);
    EXPECT_EQ(g_Info.Get_Jewel(), 1234);
    EXPECT_EQ(g_Info.Get_Heart(), 3);
    EXPECT_EQ(g_Info.Get_Stage_Select(), 6);
    EXPECT_EQ(g_Info.Get_Review(), 1);
    EXPECT_EQ(g_Info.Get_Map_Rank(0), 3);
    EXPECT_EQ(g_Info.Get_Map_Move_Count(0), 0x0102);
    EXPECT_EQ(g_Info.Get_Map_Score(0), 0x01020304);
    EXPECT_EQ(g_Info.Get_Map_Rank(419), 2);
    EXPECT_EQ(g_Info.Get_Map_Move_Count(419), 7);
    EXPECT_EQ(g_Info.Get_Map_Score(419), 99999);
    EXPECT_EQ(g_Info.Get_Map_Score(200), 0);
    EXPECT_EQ(g_Info.Get_Item_Color_Count(), 1);
    EXPECT_EQ(g_Info.Get_Item_Move_Count(), 2);
    EXPECT_EQ(g_Info.Get_Item_Special_Count(), 3);
    EXPECT_EQ(g_Info.Get_Item_Hammer_Count(), 4);
    EXPECT_EQ(g_Info.Get_Item_Hammer_Cross_Count(), 5);
    EXPECT_EQ(g_Info.Get_Item_Hammer_Color_Count(), 6);
    EXPECT_EQ(g_Info.Get_Item_Tong_Count(), 7);
}

// A file of the right size with values in range loads without a log line naming it.
TEST_F(Info_Root, HandWrittenBytesLoadIntoTheirFields) {
    Write("root.txt", Root_Bytes());
    g_Info.Load();
    Expect_Root_Values();
    EXPECT_EQ(logCount("root.txt"), 0);
}

// The coupon day is set as well, yet the file must still equal Root_Bytes: that text goes to the
// host and is no part of "root.txt".
TEST_F(Info_Root, SaveWritesExactlyTheLayoutAndPushesToTheBackend) {
    Set_Root_Values();
    g_Info.Set_Coupon_Day("(2024.1.1 ~ 2024.2.1)");
    g_Info.Save();
    const string bytes = Read("root.txt");
    ASSERT_EQ(bytes.size(), 3408u);
    EXPECT_EQ(bytes, Root_Bytes());

    auto pushes = host_.Calls_To("SaveJNI");
    ASSERT_EQ(pushes.size(), 1u);
    const auto& a = pushes[0].args;
    ASSERT_EQ(a.size(), 14u);
    // The order is not that of the file: stage, seven item counts, then jewels and hearts. The
    // jewels go out as 1234, where the file holds the masked 0x0488 = 1160.
    const int32_t expected[10] = {7, 1, 2, 3, 4, 5, 6, 7, 1234, 3};  // plain jewels
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a[i].value, expected[i]) << i;
    EXPECT_EQ(a[10].text, "(2024.1.1 ~ 2024.2.1)");
    EXPECT_EQ(a[11].text, "");
    // Stars and scores travel as separate arrays indexed by stage; index 419 shows that the last
    // stage is included.
    ASSERT_EQ(a[12].ints.size(), 420u);
    EXPECT_EQ(a[12].ints[0], 3);
    EXPECT_EQ(a[12].ints[419], 2);
    EXPECT_EQ(a[13].ints[419], 99999);
}

// 50 is 0x32, and 0x32 ^ 0x5A = 0x68, so the file holds 104 while the getter still gives 50 after
// the save.
TEST_F(Info_Root, JewelsAreMaskedInTheFileOnly) {
    g_Info.Set_Jewel(50);
    g_Info.Save();
    const string bytes = Read("root.txt");
    int32_t stored = 0;
    std::memcpy(&stored, bytes.data() + 4, 4);
    EXPECT_NE(stored, 50);
    EXPECT_EQ(stored, 50 ^ 0x5A);
    EXPECT_EQ(g_Info.Get_Jewel(), 50);
}

// Codes are matched whole and by case: "zh" without a region, "KO" and an empty code fall to 13,
// the same value as "en".
TEST_F(Info_Root, FirstRunTakesTheLanguageFromTheDeviceCode) {
    const struct {
        const char* code;
        int language;
    } cases[] = {
        {"ko", 0}, {"ja", 1},     {"fr", 2},      {"ru", 3},  {"pt", 4},  {"de", 5},  {"es", 6},
        {"th", 7}, {"it", 8},     {"in", 9},      {"vi", 10}, {"zh-rCN", 11}, {"zh-rTW", 12},
        {"hi", 14}, {"tr", 15},   {"en", 13},     {"", 13},   {"zh", 13}, {"KO", 13},
    };
    for (const auto& c : cases) {
        // A fresh object for each code, or the language and values of the case before would still
        // be there. The cases can share one folder because a first run leaves no file for the next
        // one to load.
        g_Info = Info();
        Env_Set_Language_My(c.code);
        g_Info.Load();
        EXPECT_EQ(g_Info.Get_Option()->Get_Language(), c.language) << c.code;
        EXPECT_EQ(g_Info.Get_Jewel(), 50) << c.code;
        EXPECT_EQ(g_Info.Get_Heart(), 5) << c.code;
        EXPECT_EQ(g_Info.Get_Stage(), 0) << c.code;
    }
    // Nothing is written on a first run.
    EXPECT_FALSE(Exists("root.txt"));
    EXPECT_FALSE(Exists("Option.txt"));
}

// The first load gives 50 jewels and 5 hearts, so taking 9 and 1 away must read back as 41 and 4.
TEST_F(Info_Root, SecondRunReadsBackWhatTheFirstSaved) {
    Env_Set_Language_My("zh-rTW");
    g_Info.Load();
    // The layout of "root.txt" has no language in it, so the option has to be saved by its own
    // call.
    g_Info.Get_Option()->Save();
    g_Info.Set_Stage(12);
    g_Info.Set_Jewel(g_Info.Get_Jewel() - 9);
    g_Info.Set_Heart(g_Info.Get_Heart() - 1);
    g_Info.Set_Map_Rank(11, 2);
    g_Info.Set_Map_Score(11, 4321);
    g_Info.Save();

    g_Info = Info();
    Env_Set_Language_My("ko");  // the saved language wins over the device
    g_Info.Load();
    EXPECT_EQ(g_Info.Get_Option()->Get_Language(), 12);
    EXPECT_EQ(g_Info.Get_Stage(), 12);
    EXPECT_EQ(g_Info.Get_Jewel(), 41);
    EXPECT_EQ(g_Info.Get_Heart(), 4);
    EXPECT_EQ(g_Info.Get_Map_Rank(11), 2);
    EXPECT_EQ(g_Info.Get_Map_Score(11), 4321);
}

// A field is taken when its last byte is in the file: 3 bytes do not give a stage, 12 give the
// hearts, 21 the stars of stage 0, and 3384 the first item count. Fields beyond the end keep the
// value the object had before.
TEST_F(Info_Root, ShortFilesLoadTheCoveredFieldsOnly) {
    const string whole = Root_Bytes();
    for (size_t size : {0u, 3u, 19u, 100u, 3379u, 3407u}) {
        g_Info = Info();
        // 99 marks a field that the load must leave alone. Its four bytes end at 3408, so even the
        // 3407-byte file lacks one of them.
        g_Info.Set_Item_Tong_Count(99);
        Write("root.txt", whole.substr(0, size));
        clearLogs();
        g_Info.Load();
        EXPECT_EQ(logCount("root.txt"), 1) << size;
        EXPECT_EQ(g_Info.Get_Stage(), size >= 4 ? 7 : 0) << size;
        EXPECT_EQ(g_Info.Get_Heart(), size >= 12 ? 3 : 0) << size;
        EXPECT_EQ(g_Info.Get_Map_Rank(0), size >= 21 ? 3 : 0) << size;
        EXPECT_EQ(g_Info.Get_Item_Color_Count(), size >= 3384 ? 1 : 0) << size;
        EXPECT_EQ(g_Info.Get_Item_Tong_Count(), 99) << size;  // not covered by any of these
    }
}

// The values are those of an exact file; one log line is the sole difference the test sees.
TEST_F(Info_Root, OversizedFileReadsTheLayoutAndIgnoresTheRest) {
    Write("root.txt", Root_Bytes() + string(5000, '\xff'));
    g_Info.Load();
    Expect_Root_Values();
    EXPECT_EQ(logCount("root.txt"), 1);
}

// Each bad value goes to the nearest end of its range: the stage to 419, hearts to 5, stars to 3,
// negative numbers to 0. However many fields are corrected, one log line is written.
TEST_F(Info_Root, GarbageValuesAreClamped) {
    string b = Root_Bytes();
    Put(b, 0, LE32(0x7fffffff));                // stage
    // The value is masked like a real one, so that unmasking gives exactly -2^31.
    Put(b, 4, LE32(0x80000000u ^ 0x5A));        // jewels -2^31
    Put(b, 8, LE32(1000));                      // hearts
    Put(b, 12, LE32(static_cast<uint32_t>(-5)));  // stage selected
    Put(b, 20, string("\x09", 1));              // 9 stars
    Put(b, 24, LE32(static_cast<uint32_t>(-7)));  // score
    Put(b, 3380, LE32(static_cast<uint32_t>(-1)));  // Color boosters
    Write("root.txt", b);
    g_Info.Load();
    EXPECT_EQ(g_Info.Get_Stage(), 419);
    EXPECT_EQ(g_Info.Get_Jewel(), 0);
    EXPECT_EQ(g_Info.Get_Heart(), 5);
    EXPECT_EQ(g_Info.Get_Stage_Select(), 0);
    EXPECT_EQ(g_Info.Get_Map_Rank(0), 3);
    EXPECT_EQ(g_Info.Get_Map_Score(0), 0);
    EXPECT_EQ(g_Info.Get_Item_Color_Count(), 0);
    EXPECT_EQ(g_Info.Get_Star_Total(), 3);  // stages 0..418, bounded by the table
    EXPECT_EQ(logCount("values out of range"), 1);
}

// Every step of every write can fail: the old file stays whole and loads as before.
TEST_F(Info_Root, AnInterruptedSaveLeavesTheOldFileWhole) {
    // These saved values are the old file; the loop below compares the disk with its bytes after
    // each failed save.
    Set_Root_Values();
    g_Info.Save();
    const string old = Read("root.txt");

    std::vector<std::pair<Atomic_File_Step, size_t>> points;
    // This hook fails nothing. It records each step with its offset, so the loop can later fail
    // those same points one at a time.
    Atomic_File_Set_Fault_Hook([&](Atomic_File_Step step, size_t offset) {
        points.push_back({step, offset});
        return false;
    });
    g_Info.Save();
    // 3408 bytes in chunks of 512 make six full writes and a seventh of 336 bytes.
    ASSERT_GE(points.size(), 12u);  // open, 7 chunks, flush, sync, close, rename

    for (const auto& point : points) {
        int tries = 0;
        Atomic_File_Set_Fault_Hook([&](Atomic_File_Step step, size_t offset) {
            // A point is known by its step and offset together, since the write step comes seven
            // times. The second try reaches the same point and fails as well, which is why two
            // hits are expected.
            const bool hit = step == point.first && offset == point.second;
            tries += hit;
            return hit;
        });
        // Stage 300 and 1 jewel differ from the old file, so a save that got through would change
        // its bytes.
        g_Info.Set_Stage(300);
        g_Info.Set_Jewel(1);
        clearLogs();
        // Without clearing, the pushes of earlier saves would be counted too. One push is expected
        // although the file is tried twice.
        host_.Clear();
        g_Info.Save();
        EXPECT_EQ(tries, 2) << "one more try";
        EXPECT_EQ(logCount("root.txt : not saved"), 1);
        EXPECT_EQ(host_.Calls_To("SaveJNI").size(), 1u) << "the backend push still goes out";
        ASSERT_EQ(Read("root.txt"), old) << static_cast<int>(point.first) << "@" << point.second;
        EXPECT_FALSE(Exists("root.txt.tmp"));

        // The object in memory still holds stage 300; a new one proves that the old values come
        // back from disk.
        g_Info = Info();
        g_Info.Load();
        Expect_Root_Values();
        Set_Root_Values();
    }
}

// There is no lower limit in the setter: -1 is kept as it is, while 7 becomes 5.
TEST_F(Info_Root, HeartSetterClampsOnlyAboveFive) {
    const int cases[][2] = {{7, 5}, {5, 5}, {0, 0}, {-1, -1}};
    for (const auto& c : cases) {
        g_Info.Set_Heart(c[0]);
        EXPECT_EQ(g_Info.Get_Heart(), c[1]) << c[0];
    }
}

// The 420 stages form seven groups of 60. Group 6 is stages 360 to 419 with 3 stars each, so 180;
// group 0 has 60 stages with 1 star. An index outside 0 to 6 gives 0.
TEST_F(Info_Root, StarSums) {
    for (int s = 0; s < 420; ++s) g_Info.Set_Map_Rank(static_cast<uint16_t>(s), s >= 360 ? 3 : 1);
    EXPECT_EQ(g_Info.Get_Star_CHAR(6), 180);
    EXPECT_EQ(g_Info.Get_Star_CHAR(0), 60);
    EXPECT_EQ(g_Info.Get_Star_CHAR(7), 0);
    EXPECT_EQ(g_Info.Get_Star_CHAR(-1), 0);
    EXPECT_EQ(g_Info.Get_Star_CHAR(0x7fffffff), 0);
    g_Info.Set_Stage(0);
    EXPECT_EQ(g_Info.Get_Star_Total(), 0);
    // The total covers the stages below the current one: for 361 that is 0 to 360, so 360 single
    // stars and the 3 of stage 360. A stage far past the table adds up just the 420 records.
    g_Info.Set_Stage(361);
    EXPECT_EQ(g_Info.Get_Star_Total(), 360 + 3);
    g_Info.Set_Stage(100000);
    EXPECT_EQ(g_Info.Get_Star_Total(), 360 + 180);
}

// 420 is the first index past the table and 65535 the largest a 16-bit stage number can hold. The
// pointer getter answers null instead of zero, for negative indexes too.
TEST_F(Info_Root, StageRecordsOutsideTheTableReadZeroAndWriteNothing) {
    g_Info.Set_Map_Rank(420, 3);
    g_Info.Set_Map_Score(65535, 9);
    g_Info.Set_Map_Move_Count(500, 9);
    EXPECT_EQ(g_Info.Get_Map_Rank(420), 0);
    EXPECT_EQ(g_Info.Get_Map_Score(65535), 0);
    EXPECT_EQ(g_Info.Get_Map_Move_Count(500), 0);
    EXPECT_EQ(g_Info.Get_SAVE_MAP_INFO(420), nullptr);
    EXPECT_EQ(g_Info.Get_SAVE_MAP_INFO(-1), nullptr);
    EXPECT_EQ(g_Info.Get_Star_Total(), 0);
    ASSERT_NE(g_Info.Get_SAVE_MAP_INFO(419), nullptr);
}

// Init gives 0 jewels, unlike the 50 of a first-run Load. Stage and hammer count are set
// beforehand so that their zeros show a reset.
TEST_F(Info_Root, InitSetsTheLaunchDefaults) {
    clock().setSeconds(1700000000);
    g_Info.Set_Stage(9);
    g_Info.Set_Item_Hammer_Count(4);
    g_Info.Init();
    EXPECT_EQ(g_Info.Get_Stage(), 0);
    EXPECT_EQ(g_Info.Get_Jewel(), 0);
    EXPECT_EQ(g_Info.Get_Item_Hammer_Count(), 0);
    EXPECT_STREQ(g_Info.Get_Coupon_Msg_kr(), "NONE");
    EXPECT_STREQ(g_Info.Get_Coupon_Day(), "(????.?.? ~ ????.?.?)");
    const int packs[5] = {110, 1400, 10, 50, 360};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g_Info.Get_SHOP_JEWEL_COUNT(i), packs[i]);
    EXPECT_EQ(g_Info.Get_SHOP_JEWEL_COUNT(5), 0);
    // The generator is seeded with the second.
    eng::Rand48 expected;
    // Both generators must be at their first number, so nothing may draw from eng::lrand48 between
    // Init and the comparison.
    expected.seed(1700000000);
    EXPECT_EQ(eng::lrand48(), expected.next());
    // The saved gift code file is created from the (empty) current code.
    EXPECT_EQ(Read("FT.txt"), string(16, '\0'));
}

// Reset_Stage clears the result, rank and score of the last game but keeps the stage reached at 7.
// Reset also clears the stage, the jewels and the selected stage.
TEST_F(Info_Root, ResetsClearTheirFields) {
    Set_Root_Values();
    g_Info.Set_Result_Last(GAME_RESULT_TYPE_FAIL);
    g_Info.Set_Rank_Last(2);
    g_Info.Set_Score_Last(500);
    g_Info.Reset_Stage();
    EXPECT_EQ(g_Info.Get_Result_Last(), 0);
    EXPECT_EQ(g_Info.Get_Rank_Last(), 0);
    EXPECT_EQ(g_Info.Get_Score_Last(), 0);
    EXPECT_EQ(g_Info.Get_Stage(), 7);
    g_Info.Reset();
    EXPECT_EQ(g_Info.Get_Stage(), 0);
    EXPECT_EQ(g_Info.Get_Jewel(), 0);
    EXPECT_EQ(g_Info.Get_Stage_Select(), 0);
}

// Stages 100 and 101 sit on either side of a change of colour: 100 still has the colour of stage
// 0. The four-part colour is the same one with full alpha.
TEST_F(Info_Root, BackgroundColourFollowsTheStageReached) {
    const struct {
        int stage;
        eng::Color3 colour;
    } cases[] = {{0, {197, 217, 148}},   {100, {197, 217, 148}}, {101, {208, 227, 227}},
                 {250, {206, 207, 230}}, {400, {228, 200, 202}}, {419, {223, 186, 186}}};
    for (const auto& c : cases) {
        g_Info.Set_Stage(c.stage);
        EXPECT_EQ(g_Info.Get_BG_Color3(), c.colour) << c.stage;
        EXPECT_EQ(g_Info.Get_BG_Color4(), eng::Color4(c.colour, 255)) << c.stage;
    }
}

// ---- "id.txt" ----

TEST_F(Info_Root, DeviceIdFileIsReturnedUnchanged) {
    // The file is 12 upper-case hex digits and a closing zero byte; the length 13 makes that zero
    // part of the string. The id must also stay out of the log.
    Write("id.txt", string("0A1B2C3D4E5F\0", 13));
    EXPECT_STREQ(g_Info.Get_UUID(), "0A1B2C3D4E5F");
    EXPECT_EQ(Read("id.txt"), string("0A1B2C3D4E5F\0", 13));
    EXPECT_FALSE(logged("0A1B2C3D4E5F"));
}

TEST_F(Info_Root, MissingDeviceIdIsMadeAndKept) {
    const char* id = g_Info.Get_UUID();
    ASSERT_EQ(std::strlen(id), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(std::isxdigit(id[i]) && !std::islower(id[i])) << id;
    // The first two digits are the first byte of the node, and its lowest bit is the multicast
    // bit. Network cards have it clear, so a made-up id with the bit set cannot equal a card's
    // address.
    EXPECT_EQ((std::stoi(string(id, 2), nullptr, 16) & 1), 1) << "multicast bit of the node";
    const string file = Read("id.txt");
    ASSERT_EQ(file.size(), 13u);
    EXPECT_EQ(file, string(id, 12) + string(1, '\0'));
    // Copied before g_Info is replaced, so the later comparison does not read through a pointer
    // got from the old object.
    const string first(id);
    g_Info = Info();
    EXPECT_EQ(string(g_Info.Get_UUID()), first);
    EXPECT_FALSE(logged(first));
}

// A file that is too short, or whose first 12 characters are not upper-case hex, is logged once
// and overwritten with a new id and its closing zero.
TEST_F(Info_Root, BrokenDeviceIdFilesAreReplaced) {
    const string cases[] = {
        string("0A1B2C", 6),               // short
        string("0a1b2c3d4e5f\0", 13),      // not the upper-case form
        string("0A1B2C3D4E5\xff\0", 13),   // garbage
    };
    for (const string& c : cases) {
        // g_Info is not replaced between cases, so Get_UUID has to look at the file again at each
        // call.
        Write("id.txt", c);
        clearLogs();
        const string id = g_Info.Get_UUID();
        EXPECT_EQ(logCount("id.txt"), 1);
        EXPECT_EQ(id.size(), 12u);
        EXPECT_NE(id, c.substr(0, 12));
        EXPECT_EQ(Read("id.txt"), id + string(1, '\0'));
    }
    // An oversized file keeps its first 12 characters.
    Write("id.txt", string("ABCDEF012345\0trailing", 21));
    EXPECT_STREQ(g_Info.Get_UUID(), "ABCDEF012345");
}

}  // namespace
}  // namespace test
