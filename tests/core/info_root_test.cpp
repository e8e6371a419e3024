// The main save file "root.txt", first run, the device id file and the core accessors.
#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <functional>

#include "Byte_Codec.h"
#include "Core_Test.h"
#include "engine/files.h"
#include "engine/random.h"

namespace test {
namespace {

using std::string;

// Checks how g_Info keeps its state in "root.txt" through damage, killed saves and failed writes,
// and how it keeps a device id in "id.txt". Root_Bytes, Set_Root_Values and Expect_Root_Values are
// the same values as file bytes, setter calls and getter checks, and must change together. The
// recovery tests save good versions, damage the file or break the writing through the fault hook,
// then call Relaunch, which loads a fresh g_Info from disk. The cases of a table each get a
// Case_Folder, so side files of one case cannot rescue or spoil the next.
class Info_Root : public Core_Test {};

// Hand-written: stage 7, 1234 jewels under the 0x5A mask, 3 hearts, stage 6 selected,
// review 1, records for stages 0 and 419, item counts 1..7.
string Root_Bytes() {
    // Five 32-bit values take 20 bytes, 420 stage records of 8 take 3360, and seven 32-bit item
    // counts the last 28, from 3380. Put overwrites without changing the length, so bytes not
    // named below stay zero.
    string b(3408, '\0');
    // Each literal comes with its length; without it the string would end at the first zero byte.
    Put(b, 0, string("\x07\x00\x00\x00", 4));
    Put(b, 4, string("\x88\x04\x00\x00", 4));  // 0x04D2 ^ 0x5A
    Put(b, 8, string("\x03\x00\x00\x00", 4));
    Put(b, 12, string("\x06\x00\x00\x00", 4));
    Put(b, 16, string("\x01\x00\x00\x00", 4));
    // Stars take one byte, then come a zero byte, two bytes of moves and four of score, low byte
    // first. No byte repeats within the moves or the score, so a wrong byte order cannot pass.
    Put(b, 20, string("\x03\x00\x02\x01\x04\x03\x02\x01", 8));            // stage 0: 3 stars, 0x0102 moves, 0x01020304
    // This record starts at 3372 and is the last one; 99999 is 0x1869F, stored as 9f 86 01 00.
    Put(b, 20 + 419 * 8, string("\x02\x00\x07\x00\x9f\x86\x01\x00", 8));  // stage 419: 2 stars, 7 moves, 99999
    Put(b, 3380,
        string("\x01\x00\x00\x00\x02\x00\x00\x00\x03\x00\x00\x00\x04\x00\x00\x00"
               "\x05\x00\x00\x00\x06\x00\x00\x00\x07\x00\x00\x00",
               28));
    return b;
}

// The setter form of Root_Bytes. It leaves other fields alone, so a test that compares whole files
// needs a g_Info that was fresh before the call.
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

// The zero score of stage 200, which has no record in Root_Bytes, shows that records at the two
// ends of the table did not reach its middle.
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

// The file is written by hand, with no checksum beside it, and still loads without a log line
// because its size and ranges are right.
TEST_F(Info_Root, HandWrittenBytesLoadIntoTheirFields) {
    Write("root.txt", Root_Bytes());
    g_Info.Load();
    Expect_Root_Values();
    EXPECT_EQ(logCount("root.txt"), 0);
}

// The coupon day reaches the host but not the file, whose bytes must equal Root_Bytes although the
// day was set.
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
    // Stage first, then the seven item counts, then jewels and hearts, an order of its own and not
    // the file's. The jewels are unmasked: 1234, not the stored 0x0488 = 1160.
    const int32_t expected[10] = {7, 1, 2, 3, 4, 5, 6, 7, 1234, 3};  // plain jewels
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a[i].value, expected[i]) << i;
    EXPECT_EQ(a[10].text, "(2024.1.1 ~ 2024.2.1)");
    EXPECT_EQ(a[11].text, "");
    // Stars come in one array and scores in the next, both indexed by stage, so index 419 is the
    // last stage in each.
    ASSERT_EQ(a[12].ints.size(), 420u);
    EXPECT_EQ(a[12].ints[0], 3);
    EXPECT_EQ(a[12].ints[419], 2);
    EXPECT_EQ(a[13].ints[419], 99999);
}

// With 50 jewels the file holds 0x32 ^ 0x5A = 0x68, which is 104; saving must not leave the masked
// number in memory.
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

// The match is exact: "KO", "zh" without its region and an empty code all give 13, like "en".
TEST_F(Info_Root, FirstRunTakesTheLanguageFromTheDeviceCode) {
    const struct {
        const char* code;
        int language;
    } cases[] = {
        {"ko", 0},  {"ja", 1},  {"fr", 2}, {"ru", 3},  {"pt", 4},      {"de", 5},      {"es", 6},
        {"th", 7},  {"it", 8},  {"in", 9}, {"vi", 10}, {"zh-rCN", 11}, {"zh-rTW", 12}, {"hi", 14},
        {"tr", 15}, {"en", 13}, {"", 13},  {"zh", 13}, {"KO", 13},
    };
    for (const auto& c : cases) {
        // Without a new object the previous code's language would still be set. No case writes a
        // file, so the one folder stays a first-run folder for all of them.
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

// 50 jewels and 5 hearts from the first run, less 9 and 1, must come back as 41 and 4.
TEST_F(Info_Root, SecondRunReadsBackWhatTheFirstSaved) {
    Env_Set_Language_My("zh-rTW");
    g_Info.Load();
    // "root.txt" holds no language, so without this separate save the second run would take "ko"
    // from the device.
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

// Damage of every kind to a save this game wrote: the damaged file is kept aside and the
// previous good version loads; later saves work again.
TEST_F(Info_Root, DamagedSavesAreMovedAsideAndThePreviousVersionLoads) {
    // Each case changes the file on disk after a proper save, while the checksums and the previous
    // version beside it stay untouched.
    const struct {
        const char* what;
        std::function<void(const string& path)> damage;
    } cases[] = {
        {"empty", [](const string& p) { Write_File(p, ""); }},
        {"truncated", [](const string& p) { Write_File(p, Read_File(p).substr(0, 3407)); }},
        {"cut short", [](const string& p) { Write_File(p, Read_File(p).substr(0, 19)); }},
        {"too long", [](const string& p) { Write_File(p, Read_File(p) + string(5000, '\xff')); }},
        {"one bit flipped",
         [](const string& p) {
             // Here 999 jewels are stored as 0x3E7 ^ 0x5A = 0x3BD. The flip makes that 0x3AD,
             // which unmasks to 1015: a believable number in a file of the right size, so the
             // checksum is what gives it away.
             string b = Read_File(p);
             b[4] ^= 0x10;  // the jewels
             Write_File(p, b);
         }},
        {"random bytes",
         [](const string& p) {
             // The size is right, so the length cannot betray this file. The fixed seed gives the
             // same bytes on each run, and the unsigned product wraps around as the language
             // defines.
             string b(3408, '\0');
             uint32_t x = 12345;
             for (char& c : b) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
             Write_File(p, b);
         }},
        {"a folder",
         [](const string& p) {
             // The file has to go first, since mkdir fails while the name is taken.
             std::remove(p.c_str());
             ASSERT_EQ(::mkdir(p.c_str(), 0755), 0);
         }},
    };
    for (const auto& c : cases) {
        Case_Folder dir(writable());
        g_Info = Info();
        Set_Root_Values();
        g_Info.Save();  // the previous good version
        // The second save turns the first into the previous version. 999 jewels and stage 50
        // differ from the root values, so the load shows which of the two it used.
        g_Info.Set_Jewel(999);
        g_Info.Set_Stage(50);
        g_Info.Save();
        c.damage(dir.file("root.txt"));
        // Cleared after the two saves, so the counts below belong to the relaunch.
        clearLogs();
        Relaunch();
        Expect_Root_Values();
        EXPECT_EQ(logCount("root.txt : "), 2) << c.what << ": moved aside, then the previous version";
        EXPECT_EQ(logCount("moved aside as root.txt.bad-1"), 1) << c.what;
        // stat finds a folder as well as a file, which the last case needs.
        struct stat st;
        EXPECT_EQ(::stat(dir.file("root.txt.bad-1").c_str(), &st), 0) << c.what << ": kept, never deleted";

        // A save made after the recovery must be taken as good at the next launch and not fall
        // back to the version before it.
        g_Info.Set_Jewel(4321);
        g_Info.Save();
        Relaunch();
        EXPECT_EQ(g_Info.Get_Jewel(), 4321) << c.what << ": saves work again";
    }
}

// A file that no checksum vouches for (written before they existed, or by hand) loads on its
// size and range check; anything outside is moved aside, and with nothing older the game starts
// from the first-run values, in the language it was set to.
TEST_F(Info_Root, OutOfRangeOrWrongSizedFilesGiveTheFirstRunValues) {
    // The bad values lie just outside their ranges where there is an edge to test: stage 420 after
    // 419, 6 hearts after 5, 4 stars after 3, review 2 after 1. Unlike the setter, which keeps -1
    // hearts, the load refuses them. Offset 20 + 8 * 7 = 76 is the stars byte of stage 7, and 3404
    // is the last item count.
    const struct {
        const char* what;
        size_t offset;  // into Root_Bytes
        string bytes;   // written there; empty: the size below
        size_t size;
    } cases[] = {
        {"stage 420", 0, LE32(420), 3408},
        {"stage -1", 0, LE32(static_cast<uint32_t>(-1)), 3408},
        {"negative jewels", 4, LE32(0x80000000u ^ 0x5A), 3408},
        {"6 hearts", 8, LE32(6), 3408},
        {"-1 hearts", 8, LE32(static_cast<uint32_t>(-1)), 3408},
        {"stage selected 420", 12, LE32(420), 3408},
        {"review 2", 16, LE32(2), 3408},
        {"4 stars", 20 + 8 * 7, string("\x04", 1), 3408},
        {"negative best score", 24, LE32(static_cast<uint32_t>(-7)), 3408},
        {"negative pincers", 3404, LE32(static_cast<uint32_t>(-1)), 3408},
        {"empty", 0, "", 0},
        {"one byte short", 0, "", 3407},
        {"one byte long", 0, "", 3409},
    };
    for (const auto& c : cases) {
        Case_Folder dir(writable());
        g_Info = Info();
        // Language 3 is saved before the bad file is written, and the device is then set to "ko",
        // which alone would give 0. Reading 3 shows that a bad "root.txt" does not cost the player
        // the language.
        g_Info.Get_Option()->Set_Language(3);
        g_Info.Get_Option()->Save();
        string b = Root_Bytes();
        if (!c.bytes.empty()) Put(b, c.offset, c.bytes);
        // 3408 changes nothing, 3407 drops the last byte, 3409 adds a zero and 0 empties the
        // string.
        b.resize(c.size, '\0');
        // Written directly and not by g_Info.Save, so the folder has neither checksums nor a
        // previous version to fall back on.
        ASSERT_TRUE(Write_File(dir.file("root.txt"), b));
        Env_Set_Language_My("ko");
        clearLogs();
        Relaunch();
        EXPECT_EQ(g_Info.Get_Stage(), 0) << c.what;
        EXPECT_EQ(g_Info.Get_Jewel(), 50) << c.what;
        EXPECT_EQ(g_Info.Get_Heart(), 5) << c.what;
        EXPECT_EQ(g_Info.Get_Option()->Get_Language(), 3) << c.what;
        EXPECT_EQ(logCount("moved aside"), 1) << c.what;
        // The file set aside keeps its bytes exactly, wrong size included.
        EXPECT_EQ(Read_File(dir.file("root.txt.bad-1")), b) << c.what;
    }
}

// The side files beside "root.txt": its checksums (of the content just written, of the content
// it replaced and of the previous version, each with what it holds) and that previous version.
TEST_F(Info_Root, TheChecksumAndThePreviousVersionSitBesideTheSave) {
    // The first save differs from the root values, so the current and the previous content cannot
    // be mistaken for each other.
    g_Info.Set_Stage(3);
    g_Info.Save();
    const string first = Read("root.txt");
    Set_Root_Values();
    g_Info.Save();
    EXPECT_EQ(Read("root.txt"), Root_Bytes()) << "the save's own bytes stay as they were";
    EXPECT_EQ(Read("root.txt.prev"), first);
    // The whole file is 56 bytes: the 4-byte mark, three entries of 16 bytes and a closing 4-byte
    // checksum.
    string sum = "QSUM";
    const string now = Root_Bytes();
    // In order: the content just written, the content it replaced, and what "root.txt.prev" holds.
    // After two saves the last two are the same, so the first save is listed twice.
    for (const string& content : {now, first, first}) {
        sum += LE32(3408) + LE32(Crc32(content.data(), content.size())) + LE32(0) + LE32(0);
    }
    // The closing checksum covers the mark and the three entries but not itself, so it has to be
    // computed before it is appended.
    sum += LE32(Crc32(sum.data(), sum.size()));
    EXPECT_EQ(Read("root.txt.sum"), sum);
    // This is the standard check value of CRC-32, so it pins down the variant apart from the save
    // file.
    EXPECT_EQ(Crc32("123456789", 9), 0xCBF43926u);
}

// The game killed at every write step of a save: the next launch has the old save or the new
// one, whole, and saves as before.
TEST_F(Info_Root, AKillAtEveryWriteOfASaveLeavesTheOldOrTheNewSave) {
    g_Info.Set_Stage(3);
    g_Info.Save();
    g_Info.Set_Stage(4);
    g_Info.Save();  // so that every side file is there
    Set_Root_Values();
    // This run also saves the root values in the outer folder; the loop works in folders of its
    // own, so that save does not affect it.
    const int steps = Count_Write_Steps([] { g_Info.Save(); });
    // Each write has an open, its chunks, flush, sync, close, rename and folder sync. 3408 bytes
    // in chunks of 512 are 7 chunks, so 13 steps; the 56 bytes of checksums fit one chunk, so 7.
    ASSERT_GE(steps, 13 + 7 + 13);  // the previous version, the checksums, the save
    // The range includes `steps` itself: there the hook never fires and the save completes, so the
    // new values are required.
    for (int at = 0; at <= steps; ++at) {
        // The same two saves are repeated in a new folder, so the third save goes through the same
        // steps as the counted one and `at` means the same place.
        Case_Folder dir(writable());
        g_Info = Info();
        g_Info.Set_Stage(3);
        g_Info.Save();
        g_Info.Set_Stage(4);
        g_Info.Save();
        Set_Root_Values();
        // From this step on everything fails, the second try of the save too, as after a real
        // kill.
        Kill_At(at);
        g_Info.Save();
        // The next launch has a working disk again; with the hook left in, the save further down
        // would fail as well.
        Atomic_File_Set_Fault_Hook(nullptr);
        clearLogs();
        Relaunch();
        // The checksum file lists both the new content and the one it replaces, so either version
        // of "root.txt" is recognised, wherever the kill fell between the two writes.
        EXPECT_EQ(logCount("moved aside"), 0) << at;
        if (at == steps) Expect_Root_Values();
        // The jewels tell which save was loaded, and the stage must belong to the same one: 1234
        // goes with 7, anything else with 4. A mix of the two would fail here.
        EXPECT_EQ(g_Info.Get_Stage(), g_Info.Get_Jewel() == 1234 ? 7 : 4) << at;
        if (g_Info.Get_Stage() == 7) Expect_Root_Values();
        // A half-finished save must not block later ones: the next save and launch have to work
        // from whatever side files the kill left.
        g_Info.Set_Jewel(77);
        g_Info.Save();
        Relaunch();
        EXPECT_EQ(g_Info.Get_Jewel(), 77) << at;
    }
}

// Any one write step failing (a full disk, a folder in the way): the save is tried once more,
// and the file on disk is always a whole save.
TEST_F(Info_Root, AFailedWriteStepLeavesAWholeSave) {
    Case_Folder dir(writable());
    Set_Root_Values();
    // With one save already on disk, the counted save below also has a previous version to write,
    // like those in the loop.
    g_Info.Save();
    const int steps = Count_Write_Steps([] { g_Info.Save(); });
    for (int at = 0; at < steps; ++at) {
        // The counter is shared because the hook keeps its own copy of the lambda; a copied number
        // would not be seen by both.
        auto n = std::make_shared<int>(0);
        // Exactly one step fails, unlike Kill_At, which fails the rest too. The second try
        // therefore goes through.
        Atomic_File_Set_Fault_Hook([n, at](Atomic_File_Step, size_t) { return (*n)++ == at; });
        g_Info.Set_Stage(300);
        g_Info.Set_Jewel(1);
        // Cleared so that one push is counted for this save, however often the file was tried.
        host_.Clear();
        g_Info.Save();
        Atomic_File_Set_Fault_Hook(nullptr);
        EXPECT_EQ(host_.Calls_To("SaveJNI").size(), 1u) << "the backend push still goes out";
        // Looked at before Relaunch, which removes leftover temporary files itself and would hide
        // one.
        EXPECT_FALSE(Read_File(dir.file("root.txt.tmp")).size()) << at;
        Relaunch();
        EXPECT_EQ(g_Info.Get_Stage(), 300) << at << ": the second try writes it";
        EXPECT_EQ(g_Info.Get_Jewel(), 1) << at;
        // Puts the root values back on disk for the next round; after the last round they are the
        // good save that the final part expects to find.
        Set_Root_Values();
        g_Info.Save();
    }
    // Every try failing: logged, and the last good save stays.
    Atomic_File_Set_Fault_Hook([](Atomic_File_Step step, size_t) { return step == Atomic_File_Step::Rename; });
    // Here both tries fail at the rename, so stage 300 never gets into place and the relaunch must
    // give the root values saved above.
    g_Info.Set_Stage(300);
    clearLogs();
    g_Info.Save();
    Atomic_File_Set_Fault_Hook(nullptr);
    EXPECT_EQ(logCount("root.txt : not saved"), 1);
    Relaunch();
    Expect_Root_Values();
}

// Only the upper end is limited: 7 becomes 5, but -1 stays -1.
TEST_F(Info_Root, HeartSetterClampsOnlyAboveFive) {
    const int cases[][2] = {{7, 5}, {5, 5}, {0, 0}, {-1, -1}};
    for (const auto& c : cases) {
        g_Info.Set_Heart(c[0]);
        EXPECT_EQ(g_Info.Get_Heart(), c[1]) << c[0];
    }
}

// Groups of 60 stages: group 6 covers 360 to 419 at 3 stars, giving 180, and group 0 gives 60.
// Indexes outside 0 to 6 give 0.
TEST_F(Info_Root, StarSums) {
    for (int s = 0; s < 420; ++s) g_Info.Set_Map_Rank(static_cast<uint16_t>(s), s >= 360 ? 3 : 1);
    EXPECT_EQ(g_Info.Get_Star_CHAR(6), 180);
    EXPECT_EQ(g_Info.Get_Star_CHAR(0), 60);
    EXPECT_EQ(g_Info.Get_Star_CHAR(7), 0);
    EXPECT_EQ(g_Info.Get_Star_CHAR(-1), 0);
    EXPECT_EQ(g_Info.Get_Star_CHAR(0x7fffffff), 0);
    g_Info.Set_Stage(0);
    EXPECT_EQ(g_Info.Get_Star_Total(), 0);
    // Stages below the current one count, so 361 adds 360 single stars and the 3 of stage 360.
    // With 100000 the sum stops at the end of the table: 360 + 60 * 3 = 540.
    g_Info.Set_Stage(361);
    EXPECT_EQ(g_Info.Get_Star_Total(), 360 + 3);
    g_Info.Set_Stage(100000);
    EXPECT_EQ(g_Info.Get_Star_Total(), 360 + 180);
}

// Index 420 is one past the last record, 65535 the top of a 16-bit stage number. Writes there are
// dropped, and the pointer getter returns null where the others return 0.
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

// The 50 jewels of a first run come from Load; Init alone leaves 0. A pack index past the fifth
// gives 0.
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
    // The comparison holds for the first number after seeding, so a draw from eng::lrand48 inside
    // Init after the seed would break it.
    expected.seed(1700000000);
    EXPECT_EQ(eng::lrand48(), expected.next());
    // The saved gift code file is created from the (empty) current code.
    EXPECT_EQ(Read("FT.txt"), string(16, '\0'));
}

// Reset_Stage forgets the last game's result, rank and score but not the stage reached; Reset
// clears that too, with the jewels and the selected stage.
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

// Stage 100 still has the first colour and 101 the next, which fixes the edge of the band.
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
    // Twelve upper-case hex digits and a zero byte, 13 in all. Reading the id must not rewrite the
    // file differently or put the id in the log.
    Write("id.txt", string("0A1B2C3D4E5F\0", 13));
    EXPECT_STREQ(g_Info.Get_UUID(), "0A1B2C3D4E5F");
    EXPECT_EQ(Read("id.txt"), string("0A1B2C3D4E5F\0", 13));
    EXPECT_FALSE(logged("0A1B2C3D4E5F"));
}

TEST_F(Info_Root, MissingDeviceIdIsMadeAndKept) {
    const char* id = g_Info.Get_UUID();
    ASSERT_EQ(std::strlen(id), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(std::isxdigit(id[i]) && !std::islower(id[i])) << id;
    // The first two digits form the node's first byte. Real network cards have its lowest bit
    // clear, so a made-up id with the bit set cannot match one.
    EXPECT_EQ((std::stoi(string(id, 2), nullptr, 16) & 1), 1) << "multicast bit of the node";
    const string file = Read("id.txt");
    ASSERT_EQ(file.size(), 13u);
    EXPECT_EQ(file, string(id, 12) + string(1, '\0'));
    // A copy taken while the first object is in place, since `id` is a pointer obtained from it.
    const string first(id);
    g_Info = Info();
    EXPECT_EQ(string(g_Info.Get_UUID()), first);
    EXPECT_FALSE(logged(first));
}

// Short, lower-case or non-hex content is logged once and replaced on disk by a new id, so the
// next call finds a good file.
TEST_F(Info_Root, BrokenDeviceIdFilesAreReplaced) {
    const string cases[] = {
        string("0A1B2C", 6),              // short
        string("0a1b2c3d4e5f\0", 13),     // not the upper-case form
        string("0A1B2C3D4E5\xff\0", 13),  // garbage
    };
    for (const string& c : cases) {
        // The same g_Info serves all the cases, so the id has to be read from the file at each
        // call and not remembered.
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
