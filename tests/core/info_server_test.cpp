// Backend save synchronisation, remote values, timers, prices and achievements.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "Core_Test.h"
#include "GAME_TEXT.h"
#include "engine/files.h"

namespace test {
namespace {

using std::string;

// Exercises the global g_Info against a fake host: the tests fill a device state, hand in a
// backend copy or a set of remote values, call the step under test, and check getters, files and
// recorded host calls. In the sync tests a copy enters through Set_SAVE_SERVER_INFO, CHK_SAVE_DATA
// compares it with the device state and the "fd.txt" owner, and the result leaves as a SaveJNI
// call. That comparison runs once until CHK_SAVE_ONCE re-arms it. The id below is shared by the
// sync tests, so a change to it reaches g_Info without registering the source again.
string g_Player_Id = "NONE";
// The pointer stays valid until g_Player_Id is next assigned, so a caller must not keep it across
// a change of id.
const char* Player_Id() { return g_Player_Id.c_str(); }

// Fixture for a player who is signed in with a known id. Local() and Backend() give every value
// they share a different number, so an assertion can tell which copy survived a comparison.
class Backend_Sync : public Core_Test {
protected:
    // The base fixture is set up first, since the lines after it use host_ and g_Info. A test that
    // later assigns g_Info = Info() has to register the id source again, because the registration
    // lives in that object.
    void SetUp() override {
        Core_Test::SetUp();
        g_Player_Id = "1234567890";
        g_Info.Set_Player_Id_Source(Player_Id);
        host_.Answer("IsFaceBook", 1);
    }

    // Fills memory only; no file is written until a save runs, which is why a test can use the
    // existence of "root.txt" as proof of a save. Ranks, scores and move counts go to stages 0 to
    // stage - 1, so Local(5) leaves stage 5 and above untouched.
    void Local(int stage) {
        g_Info.Set_Stage(stage);
        g_Info.Set_Jewel(77);
        g_Info.Set_Heart(2);
        g_Info.Set_Item_Color_Count(3);
        g_Info.Set_Item_Tong_Count(4);
        // The second bound keeps the index within the 420 maps whatever stage a test asks for.
        for (int s = 0; s < stage && s < 420; ++s) {
            g_Info.Set_Map_Rank(static_cast<uint16_t>(s), 1);
            g_Info.Set_Map_Score(static_cast<uint16_t>(s), 100);
            g_Info.Set_Map_Move_Count(static_cast<uint16_t>(s), 9);
        }
    }
    // Builds a copy whose per-stage arrays are filled below the given stage, so stage must not
    // exceed their length. Backend(0) therefore has no ranks or scores but still carries jewels
    // and items, which makes it different from a default Save_Server_Info.
    static Save_Server_Info Backend(int stage) {
        Save_Server_Info s;
        s.m_Stage = stage;
        s.m_Item_Color = 11;
        s.m_Item_Move = 12;
        s.m_Item_Special = 13;
        s.m_Item_Hammer = 14;
        s.m_Item_Hammer_Cross = 15;
        s.m_Item_Hammer_Color = 16;
        s.m_Item_Tong = 17;
        s.m_Jewel = 500;
        // Deliberately above the 5 hearts the device ends up with, so a restore shows the limit
        // being applied.
        s.m_Heart = 9;
        std::snprintf(s.m_Text_1, sizeof s.m_Text_1, "COUPON1");
        std::snprintf(s.m_Text_2, sizeof s.m_Text_2, "GIFT1");
        for (int i = 0; i < stage; ++i) {
            s.m_Rank[i] = 3;
            // The score encodes its index: stage 10 gives 1010 and stage 49 gives 1049, so a
            // shifted copy would be noticed.
            s.m_Score[i] = 1000 + i;
        }
        return s;
    }
    // Writes the owner record as the game stores it: 64 bytes, the id padded with NULs. The id
    // must be no longer than 64 characters, or the unsigned subtraction wraps round.
    void Owner(const string& id) { Write("fd.txt", id + string(64 - id.size(), '\0')); }
    // Counts the calls recorded since the last host_.Clear(), so within a test the number
    // accumulates over several saves.
    size_t Pushes() const { return host_.Calls_To("SaveJNI").size(); }
};

// Signed in, a save made before the backend copy has been compared stays on the device: pushing
// it would overwrite a cloud save that may be newer.
TEST_F(Backend_Sync, SavesWaitUntilTheBackendCopyIsComparedBeforeTheyArePushed) {
    Local(40);
    Owner("1234567890");
    g_Info.Save();
    EXPECT_EQ(Pushes(), 0u);
    EXPECT_EQ(Read("root.txt").size(), 3408u) << "the device copy is still written";

    // Start has not been pressed yet, so handing in the copy just stores it. Compare the next
    // test, where the same call after Start triggers the comparison itself.
    g_Info.Set_SAVE_SERVER_INFO(Backend(40));
    g_Info.Save();
    EXPECT_EQ(Pushes(), 0u) << "here, but not compared yet";
    // The stages are equal, so the device copy holds and is pushed once. From here on ordinary
    // saves go up as well.
    g_Info.CHK_SAVE_DATA();
    EXPECT_EQ(Pushes(), 1u);
    g_Info.Save();
    EXPECT_EQ(Pushes(), 2u);

    // Signed out, nothing waits.
    g_Info = Info();
    // The recorded calls were not cleared, so this save brings the running count from 2 to 3.
    host_.Answer("IsFaceBook", 0);
    g_Info.Save();
    EXPECT_EQ(Pushes(), 3u);
}

// Start pressed before the backend copy came: the copy is compared the moment it lands, by the
// same rule, before any later save pushes the device's older state over it; one behind the
// device is not taken.
TEST_F(Backend_Sync, ACopyThatArrivesAfterStartIsComparedAtOnce) {
    // With the device at stage 20, a copy at 50 replaces it and one at 5 does not. The jewels, 500
    // or 77, confirm which copy was used beyond the stage number.
    const struct {
        int backend;
        int stage, jewels;
        bool replaced;
    } cases[] = {{50, 50, 500, true}, {5, 20, 77, false}};
    for (const auto& c : cases) {
        g_Info = Info();
        g_Info.Set_Player_Id_Source(Player_Id);
        // The call log is emptied for each row, so that the indexes [0] and [1] below refer to
        // this row's pushes.
        host_.Clear();
        Local(20);
        Owner("1234567890");
        g_Info.CHK_SAVE_DATA();  // Start
        g_Info.Save();           // and the save that Start makes
        EXPECT_EQ(Pushes(), 0u) << c.backend;
        // No second CHK_SAVE_DATA is needed: the Start above is still waiting for a copy, and this
        // call completes it, including the single push.
        g_Info.Set_SAVE_SERVER_INFO(Backend(c.backend));
        EXPECT_EQ(g_Info.Get_Stage(), c.stage) << c.backend;
        EXPECT_EQ(g_Info.Get_Jewel(), c.jewels) << c.backend;
        EXPECT_EQ(g_Info.Take_Save_Replaced(), c.replaced) << c.backend;
        ASSERT_EQ(Pushes(), 1u) << c.backend;
        EXPECT_EQ(host_.Calls_To("SaveJNI")[0].args[0].value, c.stage) << c.backend;
        // The next ordinary save (a stage entered, the hearts clock) pushes the same state.
        g_Info.Save();
        EXPECT_EQ(host_.Calls_To("SaveJNI")[1].args[0].value, c.stage) << c.backend;
        EXPECT_EQ(host_.Calls_To("SaveJNI")[1].args[8].value, c.jewels) << c.backend;
        g_Info.CHK_SAVE_DATA();  // a later Start changes nothing more
        EXPECT_EQ(g_Info.Get_Stage(), c.stage) << c.backend;
    }
}

// The device copy holds unless the backend is strictly ahead: every value below tells the two
// copies apart, so the rows say which one the device keeps and which one goes up.
TEST_F(Backend_Sync, EqualStagesPushTheLocalSave) {
    // One stage behind, equal and one ahead of the local 40: the rows sit on both sides of the
    // boundary and on it.
    const struct {
        int backend;
        bool local_holds;
    } cases[] = {{39, true}, {40, true}, {41, false}};
    for (const auto& c : cases) {
        g_Info = Info();
        g_Info.Set_Player_Id_Source(Player_Id);
        host_.Clear();
        // A file left by an earlier row would hide whether this row saved, as the last check
        // relies on its absence.
        std::remove(Path("root.txt").c_str());
        Local(40);
        Owner("1234567890");
        g_Info.Set_SAVE_SERVER_INFO(Backend(c.backend));
        g_Info.CHK_SAVE_DATA();
        EXPECT_EQ(g_Info.Get_Stage(), c.local_holds ? 40 : 41) << c.backend;
        EXPECT_EQ(g_Info.Get_Jewel(), c.local_holds ? 77 : 500) << c.backend;
        EXPECT_EQ(g_Info.Get_Heart(), c.local_holds ? 2 : 5) << c.backend;
        EXPECT_EQ(g_Info.Get_Item_Tong_Count(), c.local_holds ? 4 : 17) << c.backend;
        EXPECT_EQ(g_Info.Get_Map_Rank(10), c.local_holds ? 1 : 3) << c.backend;
        EXPECT_EQ(g_Info.Get_Map_Score(10), c.local_holds ? 100 : 1010) << c.backend;
        ASSERT_EQ(Pushes(), 1u) << c.backend;
        const auto pushes = host_.Calls_To("SaveJNI");
        // In the argument list of SaveJNI, index 0 is the stage, 7 the tong count, 8 the jewels
        // and 9 the hearts.
        const auto& a = pushes[0].args;
        EXPECT_EQ(a[0].value, c.local_holds ? 40 : 41) << c.backend;
        EXPECT_EQ(a[8].value, c.local_holds ? 77 : 500) << "what goes up is what the device keeps";
        EXPECT_EQ(a[9].value, c.local_holds ? 2 : 5) << c.backend;
        // Keeping the device copy is only a push; taking the backend's is a save.
        EXPECT_EQ(Exists("root.txt"), !c.local_holds) << c.backend;
    }
}

TEST_F(Backend_Sync, AHigherBackendStageWins) {
    Local(5);
    Owner("1234567890");
    g_Info.Set_SAVE_SERVER_INFO(Backend(50));
    g_Info.CHK_SAVE_DATA();
    EXPECT_EQ(g_Info.Get_Stage(), 50);
    EXPECT_EQ(g_Info.Get_Jewel(), 500);
    EXPECT_EQ(g_Info.Get_Heart(), 5) << "9 backend hearts become 5";
    EXPECT_EQ(g_Info.Get_Item_Color_Count(), 11);
    EXPECT_EQ(g_Info.Get_Item_Move_Count(), 12);
    EXPECT_EQ(g_Info.Get_Item_Special_Count(), 13);
    EXPECT_EQ(g_Info.Get_Item_Hammer_Count(), 14);
    EXPECT_EQ(g_Info.Get_Item_Hammer_Cross_Count(), 15);
    EXPECT_EQ(g_Info.Get_Item_Hammer_Color_Count(), 16);
    EXPECT_EQ(g_Info.Get_Item_Tong_Count(), 17);
    EXPECT_STREQ(g_Info.Get_Gift_Code(), "GIFT1");
    EXPECT_EQ(g_Info.Get_Map_Rank(49), 3);
    EXPECT_EQ(g_Info.Get_Map_Score(49), 1049);
    // The backend copy built here sets no move counts, so the value 9 that Local(5) gave stages 0
    // to 4 must survive the restore.
    EXPECT_EQ(g_Info.Get_Map_Move_Count(4), 9) << "move counters stay";
    EXPECT_EQ(g_Info.Get_CHK_Bonus_Item_Color(), 1);
    EXPECT_EQ(g_Info.Get_CHK_Bonus_Item_Move(), 1);
    EXPECT_EQ(g_Info.Get_CHK_Bonus_Item_Hammer(), 1);
    EXPECT_EQ(g_Info.Get_CHK_Bonus_Item_Hammer_Cross(), 1);
    EXPECT_EQ(g_Info.Get_CHK_Bonus_Item_Hammer_Color(), 1);
    // The special and tong flags stay 0 although their counts, 13 and 17, were restored like the
    // others.
    EXPECT_EQ(g_Info.Get_CHK_Bonus_Item_Special(), 0);
    EXPECT_EQ(g_Info.Get_CHK_Bonus_Item_Tong(), 0);
    // The length is passed explicitly because the data contains NUL bytes; without it the string
    // would end after two bytes. The zeros at positions 2 and 6 correspond to the special and tong
    // flags.
    EXPECT_EQ(Read("Bonus"), string("\x01\x01\x00\x01\x01\x01\x00", 7));
    EXPECT_EQ(Read("root.txt").size(), 3408u);
    EXPECT_EQ(Pushes(), 1u) << "the save pushes the restored state";
}

// This device's save belongs to another account: the account's own copy is what it has, even at
// stage 0 (it may hold jewels and items), and nothing is pushed before it is compared; an
// account that never saved starts from the reset save.
TEST_F(Backend_Sync, AnotherAccountsSaveGivesWayToTheAccountsOwnCopy) {
    // The second and third rows both end at stage 0. Jewels of 500 against 50 and tongs of 17
    // against 0 separate a real copy at stage 0 from no save at all.
    const struct {
        const char* what;
        Save_Server_Info copy;
        int stage, jewels, hearts, tong;
    } cases[] = {
        {"a copy ahead", Backend(30), 30, 500, 5, 17},
        {"a copy at stage 0 with jewels and items", Backend(0), 0, 500, 5, 17},
        {"an account that never saved", Save_Server_Info(), 0, 50, 5, 0},
    };
    for (const auto& c : cases) {
        g_Info = Info();
        g_Info.Set_Player_Id_Source(Player_Id);
        host_.Clear();
        Local(20);
        // The device state is at stage 20, ahead of two of the three copies, so a plain comparison
        // of stages would keep it. The owner mismatch has to be what removes it.
        Owner("someone-else");
        g_Info.Set_SAVE_SERVER_INFO(c.copy);
        g_Info.CHK_SAVE_DATA();
        EXPECT_EQ(g_Info.Get_Stage(), c.stage) << c.what;
        EXPECT_EQ(g_Info.Get_Jewel(), c.jewels) << c.what;
        EXPECT_EQ(g_Info.Get_Heart(), c.hearts) << c.what;
        EXPECT_EQ(g_Info.Get_Item_Tong_Count(), c.tong) << c.what;
        // Stage 10 had rank 1 locally. It becomes 3 from the copy at stage 30 and 0 in the other
        // rows, so no rank of the previous owner is left behind.
        EXPECT_EQ(g_Info.Get_Map_Rank(10), c.stage > 10 ? 3 : 0) << c.what;
        // Move counts are not cleared even when the save changes owner.
        EXPECT_EQ(g_Info.Get_Map_Move_Count(10), 9) << c.what;
        // One push, of what the account now holds: never the reset save over its own copy.
        const auto pushes = host_.Calls_To("SaveJNI");
        ASSERT_EQ(pushes.size(), 1u) << c.what;
        EXPECT_EQ(pushes[0].args[8].value, c.jewels) << c.what;
        EXPECT_EQ(pushes[0].args[7].value, c.tong) << c.what;
        EXPECT_EQ(Read("fd.txt"), string("1234567890") + string(54, '\0'));
        // Neither the old nor the new account id may appear in the log.
        EXPECT_FALSE(logged("someone-else"));
        EXPECT_FALSE(logged("1234567890"));
    }
}

// "fd.txt" that cannot be read means an unknown owner, never another account: the local save
// stays, is compared by the usual rule, and the owner file is written again.
TEST_F(Backend_Sync, AnUnreadableOwnerFileKeepsTheLocalSave) {
    const struct {
        const char* what;
        // Each function receives the full path of a valid owner file and damages it in place.
        std::function<void(const string& path)> damage;
    } cases[] = {
        {"empty", [](const string& p) { Write_File(p, ""); }},
        {"truncated", [](const string& p) { Write_File(p, Read_File(p).substr(0, 5)); }},
        {"one bit flipped",
         [](const string& p) {
             string b = Read_File(p);
             b[3] ^= 0x01;  // '4' becomes '5': another id to the eye
             Write_File(p, b);
         }},
        {"random bytes",
         [](const string& p) {
             string b(64, '\0');
             uint32_t x = 99;
             // A fixed seed makes the bytes the same on every run, so a failure can be repeated.
             // The top byte of each state is used.
             for (char& ch : b) ch = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
             Write_File(p, b);
         }},
        {"a folder",
         [](const string& p) {
             std::remove(p.c_str());
             ASSERT_EQ(::mkdir(p.c_str(), 0755), 0);
         }},
    };
    for (const auto& c : cases) {
        g_Info = Info();
        g_Info.Set_Player_Id_Source(Player_Id);
        std::remove(Path("fd.txt").c_str());
        // Given before Start, so it is merely stored. Being behind the local 40, it lets the
        // device copy stay while the owner file gets written.
        g_Info.Set_SAVE_SERVER_INFO(Backend(3));
        Local(40);
        // The owner file has to come from the game here and not from Owner(), so that the damage
        // is done to a record the game itself wrote.
        g_Info.CHK_SAVE_DATA();  // the game writes the owner file
        ASSERT_EQ(Read("fd.txt"), string("1234567890") + string(54, '\0'));
        c.damage(Path("fd.txt"));

        // A new Info stands for a restart: nothing remembered in memory can replace the damaged
        // file.
        g_Info = Info();
        g_Info.Set_Player_Id_Source(Player_Id);
        Local(50);
        // 999 differs from Local's 77, the backend's 500 and the reset save's 50, so the check
        // below identifies this exact state.
        g_Info.Set_Jewel(999);
        g_Info.Set_SAVE_SERVER_INFO(Backend(12));
        clearLogs();
        g_Info.CHK_SAVE_DATA();
        EXPECT_EQ(g_Info.Get_Stage(), 50) << c.what;
        EXPECT_EQ(g_Info.Get_Jewel(), 999) << c.what;
        EXPECT_EQ(logCount("another account"), 0) << c.what;
        EXPECT_EQ(Read("fd.txt"), string("1234567890") + string(54, '\0')) << c.what;
        // A backend copy ahead still wins by the usual rule.
        g_Info.CHK_SAVE_ONCE();
        g_Info.Set_SAVE_SERVER_INFO(Backend(60));
        g_Info.CHK_SAVE_DATA();
        EXPECT_EQ(g_Info.Get_Stage(), 60) << c.what;
        // Leftovers named fd.txt.bad-1 to fd.txt.bad-3 are removed, along with a folder under the
        // first name, so one row's damage does not affect the next.
        for (int n = 1; n < 4; ++n) std::remove(Path("fd.txt.bad-" + std::to_string(n)).c_str());
        ::rmdir(Path("fd.txt.bad-1").c_str());
    }
}

// Even a known owner mismatch must not reset the device while there is nothing to put in its
// place. A Start without a copy also leaves the owner file alone, so the mismatch is still there
// to act on later.
TEST_F(Backend_Sync, NothingChangesBeforeTheBackendCopyArrives) {
    Local(20);
    Owner("someone-else");
    g_Info.CHK_SAVE_DATA();
    EXPECT_EQ(g_Info.Get_Stage(), 20);
    EXPECT_EQ(g_Info.Get_Jewel(), 77);
    EXPECT_EQ(Pushes(), 0u);
    EXPECT_FALSE(Exists("root.txt"));
    EXPECT_EQ(Read("fd.txt"), string("someone-else") + string(52, '\0'));
    // The next Start, once the copy is here, does the work.
    g_Info.Set_SAVE_SERVER_INFO(Backend(60));
    g_Info.CHK_SAVE_DATA();
    EXPECT_EQ(g_Info.Get_Stage(), 60);
}

// The backend is behind, so each comparison that really runs shows up as exactly one push.
TEST_F(Backend_Sync, RunsOncePerRunUntilReArmed) {
    Local(40);
    Owner("1234567890");
    g_Info.Set_SAVE_SERVER_INFO(Backend(10));
    g_Info.CHK_SAVE_DATA();
    g_Info.CHK_SAVE_DATA();
    EXPECT_EQ(Pushes(), 1u);
    g_Info.CHK_SAVE_ONCE();
    g_Info.CHK_SAVE_DATA();
    EXPECT_EQ(Pushes(), 2u);
}

TEST_F(Backend_Sync, NoSocialLoginOrNoIdDoesNothing) {
    Local(10);
    // Stage 90 is far ahead of the local 10, so a comparison that ran by mistake would change the
    // stage visibly.
    g_Info.Set_SAVE_SERVER_INFO(Backend(90));
    host_.Answer("IsFaceBook", 0);
    g_Info.CHK_SAVE_DATA();
    EXPECT_EQ(g_Info.Get_Stage(), 10);
    g_Info.CHK_SAVE_ONCE();
    host_.Answer("IsFaceBook", 1);
    // "NONE" and an empty string both count as having no id. Re-arming before each attempt ensures
    // that the missing id, and not the once-per-run guard, is what stops the comparison.
    for (const char* id : {"NONE", ""}) {
        g_Player_Id = id;
        g_Info.CHK_SAVE_ONCE();
        g_Info.CHK_SAVE_DATA();
        EXPECT_EQ(g_Info.Get_Stage(), 10) << id;
    }
    // A null source is accepted and treated like a missing id.
    g_Info.Set_Player_Id_Source(nullptr);
    g_Info.CHK_SAVE_ONCE();
    g_Info.CHK_SAVE_DATA();
    EXPECT_EQ(g_Info.Get_Stage(), 10);
    EXPECT_EQ(Pushes(), 0u);
    EXPECT_FALSE(Exists("fd.txt"));
}

// With no owner record the save is not taken for someone else's: stage 40 stays ahead of the
// backend's 3, is pushed, and the current id is recorded.
TEST_F(Backend_Sync, MissingOwnerFileIsCreated) {
    Local(40);
    g_Info.Set_SAVE_SERVER_INFO(Backend(3));
    g_Info.CHK_SAVE_DATA();
    EXPECT_EQ(Read("fd.txt"), string("1234567890") + string(54, '\0'));
    EXPECT_EQ(g_Info.Get_Stage(), 40);
    EXPECT_EQ(Pushes(), 1u);
}

// The file holds 64 letters and no NUL, while the id has 63. They must match within the bound;
// treating them as different owners would bring in the backend's stage 3.
TEST_F(Backend_Sync, OwnerFileWithoutTerminatorIsComparedWithinItsBound) {
    g_Player_Id = string(63, 'A');
    Local(40);
    Write("fd.txt", string(64, 'A'));
    g_Info.Set_SAVE_SERVER_INFO(Backend(3));
    g_Info.CHK_SAVE_DATA();
    EXPECT_EQ(g_Info.Get_Stage(), 40) << "the same owner: no reset";
}

TEST_F(Backend_Sync, BackendValuesAreRangeChecked) {
    Save_Server_Info s = Backend(50);
    // Raised after Backend(50) has filled its arrays, so ranks exist for stages 0 to 49 while the
    // stage itself is far out of range.
    s.m_Stage = 9999;
    s.m_Jewel = -5;
    s.m_Item_Hammer = -1;
    s.m_Rank[3] = 7;
    s.m_Rank[4] = -2;
    s.m_Score[5] = -100;
    std::memset(s.m_Text_2, 'Z', sizeof s.m_Text_2);  // no terminator
    Local(5);
    Owner("1234567890");
    clearLogs();
    g_Info.Set_SAVE_SERVER_INFO(s);
    // Several fields are wrong, yet they are reported together in one log line, and this happens
    // on arrival, before the comparison.
    EXPECT_EQ(logCount("out of range"), 1);
    g_Info.CHK_SAVE_DATA();
    // Values are pulled to the nearest limit instead of the copy being rejected: 9999 becomes 419,
    // rank 7 becomes 3, and negative values become 0.
    EXPECT_EQ(g_Info.Get_Stage(), 419);
    EXPECT_EQ(g_Info.Get_Jewel(), 0);
    EXPECT_EQ(g_Info.Get_Item_Hammer_Count(), 0);
    EXPECT_EQ(g_Info.Get_Map_Rank(3), 3);
    EXPECT_EQ(g_Info.Get_Map_Rank(4), 0);
    EXPECT_EQ(g_Info.Get_Map_Score(5), 0);
    // The gift code keeps 15 bytes, so an unterminated source is cut rather than read past its
    // end.
    EXPECT_EQ(string(g_Info.Get_Gift_Code()), string(15, 'Z'));
    // Fifty stages have ranks, and stage 4 was corrected to 0, which leaves 49 stages with 3
    // stars, or 147.
    EXPECT_EQ(g_Info.Get_Star_Total(), 49 * 3);
}

// ---- remote values and timers ----

class Remote_Values : public Core_Test {
protected:
    // Varies just the server time and the three end times; the other arguments are valid and
    // non-zero so that each offer is active. The last end time drives the cafe timer.
    void Apply(int32_t server, int32_t packageEnd, int32_t giftEnd, int32_t eventEnd) {
        g_Info.GameSparks(server, "kr", "en", 1, 2, 3, 4, 5, 1, packageEnd, "CODE", 2, 3, giftEnd, 1, eventEnd);
    }
};

TEST_F(Remote_Values, StoredAndDerived) {
    g_Info.GameSparks(1000, "쿠폰 안내", "Coupon notice", 10, 20, 30, 40, 50, 2, 4600, "GIFTCODE", 8, 25, 4700, 3, 4800);
    EXPECT_STREQ(g_Info.Get_Coupon_Msg_kr(), "쿠폰 안내");
    EXPECT_STREQ(g_Info.Get_Coupon_Msg_en(), "Coupon notice");
    const int percents[5] = {10, 20, 30, 40, 50};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g_Info.GS_Jewel_Percent(i), percents[i]);
    // Indexes outside 0 to 4 give 0 instead of reading beyond the five percentages.
    EXPECT_EQ(g_Info.GS_Jewel_Percent(5), 0);
    EXPECT_EQ(g_Info.GS_Jewel_Percent(-1), 0);
    EXPECT_EQ(g_Info.Get_Package(), 2);
    EXPECT_EQ(g_Info.Get_Cafe(), 3);
    EXPECT_EQ(g_Info.Get_Gift(), 8);
    EXPECT_EQ(g_Info.Get_Gift_Count(), 25);
    EXPECT_FLOAT_EQ(g_Info.Get_Server_Time(), 1000.0f);
    EXPECT_EQ(g_Info.Get_Daily_Bonus(), 1) << "the daily-bonus check runs";
}

TEST_F(Remote_Values, OutOfRangeValuesFallBackToTheirDefaults) {
    clearLogs();
    // Mixes bad values with the limits 0 and 100, which are valid percentages. Unlike the backend
    // save, a bad value here is replaced by 0 and not by the nearest limit: 101 percent becomes 0,
    // and package 3 becomes 0.
    g_Info.GameSparks(-1, "", "", 101, -1, 100, 0, 5, 3, -9, "", 9, 100000, -1, 4, -1);
    EXPECT_EQ(logCount("out of range"), 1);
    EXPECT_FLOAT_EQ(g_Info.Get_Server_Time(), 0.0f);
    EXPECT_EQ(g_Info.GS_Jewel_Percent(0), 0);
    EXPECT_EQ(g_Info.GS_Jewel_Percent(1), 0);
    EXPECT_EQ(g_Info.GS_Jewel_Percent(2), 100);
    EXPECT_EQ(g_Info.GS_Jewel_Percent(4), 5);
    EXPECT_EQ(g_Info.Get_Package(), 0);
    EXPECT_EQ(g_Info.Get_Gift(), 0);
    EXPECT_EQ(g_Info.Get_Gift_Count(), 0);
    EXPECT_EQ(g_Info.Get_Cafe(), 0);
    // The server time fell back to 0, and no daily bonus is granted with it.
    EXPECT_EQ(g_Info.Get_Daily_Bonus(), 0);
    g_Info.Make_Timer();
    EXPECT_EQ(g_Info.Get_Package_Time(), 0);
}

TEST_F(Remote_Values, TextsAreCutToTheirFieldsOnACharacterBoundary) {
    string notice;
    for (int i = 0; i < 60; ++i) notice += "가";  // 180 bytes
    g_Info.GameSparks(0, notice.c_str(), string(300, 'e').c_str(), 0, 0, 0, 0, 0, 0, 0, "가나다라마바", 0, 0, 0, 0, 0);
    // The field takes 127 bytes and each of these characters needs 3 in UTF-8. 42 characters fill
    // 126 bytes; a 43rd would need 129, so the last byte stays unused. The ASCII notice fills all
    // 127.
    EXPECT_EQ(string(g_Info.Get_Coupon_Msg_kr()), notice.substr(0, 126));
    EXPECT_EQ(string(g_Info.Get_Coupon_Msg_en()), string(127, 'e'));
    // Save_Gift carries the remote code over to the saved gift code that Get_Gift_Code returns.
    g_Info.Save_Gift();
    EXPECT_STREQ(g_Info.Get_Gift_Code(), "가나다라마");  // 15 bytes
}

// Time left is (end - server time) minus the device time passed since the reply arrived, never
// below 0. For the first row that is (4600 - 1000) - (5600 - 5000) = 3000. The device clock is
// used just for the difference, so it need not agree with the server's.
TEST_F(Remote_Values, TimersCountFromTheArrival) {
    const struct {
        int32_t end;
        int64_t now;
        double left;
    } cases[] = {
        {4600, 5600, 3000},                      // 3600 s of period, 600 already spent
        {4600, 5000, 3600}, {4600, 4000, 3600},  // clock set back since the arrival: nothing spent
        {1000, 5600, 0},                         // ends at the server time
        {900, 5600, 0},                          // ended before it
        {4600, 9000, 0},                         // over by now
        {0, 5600, 0},                            // never configured
    };
    for (const auto& c : cases) {
        // The clock is set before Apply because the arrival moment is taken from it. Moving it
        // afterwards and calling Make_Timer then simulates time passing.
        clock().setSeconds(5000);
        Apply(1000, c.end, c.end, c.end);
        clock().setSeconds(c.now);
        g_Info.Make_Timer();
        EXPECT_DOUBLE_EQ(g_Info.Get_Package_Time(), c.left) << c.end << " at " << c.now;
        EXPECT_DOUBLE_EQ(g_Info.Get_Gift_Time(), c.left) << c.end << " at " << c.now;
        EXPECT_DOUBLE_EQ(g_Info.Get_Cafe_Time(), c.left) << c.end << " at " << c.now;
    }
}

TEST_F(Remote_Values, BeforeAnyReplyNothingIsOffered) {
    // A large device time without any server time must not be turned into a running offer.
    clock().setSeconds(1700000000);
    g_Info.Init();
    g_Info.Make_Timer();
    EXPECT_EQ(g_Info.Get_Cafe(), 0);
    EXPECT_EQ(g_Info.Get_Package(), 0);
    EXPECT_EQ(g_Info.Get_Gift(), 0);
    EXPECT_EQ(g_Info.Get_Cafe_Time(), 0);
    EXPECT_EQ(g_Info.Get_Package_Time(), 0);
    EXPECT_EQ(g_Info.Get_Daily_Bonus(), 0);
    EXPECT_STREQ(g_Info.Get_Coupon_Msg_en(), "NONE");
}

// ---- prices ----

TEST_F(Remote_Values, PricesAndTheirFallbackText) {
    eng::rt().files().setAssetRoot(Fixture_Path("core/text_full"));
    g_TEXT.Set_Country(0);
    // The first five arguments are the item prices, followed by the special and the premium price.
    // "NONE" marks a price that was not reported and is shown as text 37.
    g_Info.Set_Price("₩1,200", "₩12,000", "NONE", "₩5,500", "₩33,000,000,000,000", "NONE", "₩9,900");
    EXPECT_STREQ(g_Info.Get_Price_Item(0), "₩1,200");
    EXPECT_STREQ(g_Info.Get_Price_Item(2), "T37-KO");
    EXPECT_STREQ(g_Info.Get_Price_Item(3), "₩5,500");
    // The won sign takes 3 bytes in UTF-8, which leaves room for 12 more characters.
    EXPECT_STREQ(g_Info.Get_Price_Item(4), "₩33,000,000,0");  // cut to 15 bytes
    // An index outside 0 to 4, on either side, gives the last item's price.
    EXPECT_STREQ(g_Info.Get_Price_Item(7), g_Info.Get_Price_Item(4));
    EXPECT_STREQ(g_Info.Get_Price_Item(-1), g_Info.Get_Price_Item(4));
    EXPECT_STREQ(g_Info.Get_Price_Specail(), "T37-KO");
    EXPECT_STREQ(g_Info.Get_Price_Premium(), "₩9,900");
}

TEST_F(Remote_Values, UnreportedPricesWithoutTextsStayNone) {
    // Text 37 exists in this table but is empty. Using it as the fallback would show a blank
    // price, so "NONE" has to remain.
    ASSERT_TRUE(Write_File(writable() + "Text_Data.txt", "Text_Total\t1\r\nID\tKO\r\n37\t\r\n"));
    eng::rt().files().setAssetRoot(writable());
    g_TEXT.Set_Country(0);
    ASSERT_STREQ(g_TEXT.Get_Text(37), "");
    g_Info.Init();
    EXPECT_STREQ(g_Info.Get_Price_Premium(), "NONE");
}

// ---- achievements ----

class Achievements : public Core_Test {
protected:
    // Returns the ids in the order they were sent, so comparing the vectors checks the order as
    // well as the content.
    std::vector<string> Sent() const {
        std::vector<string> ids;
        for (const auto& c : host_.Calls_To("SendAchievementBoardID")) ids.push_back(c.args.at(0).text);
        return ids;
    }
};

TEST_F(Achievements, EarnedOnesAreSentInOrder) {
    const Game_Settings& g = Get_Game_Settings();
    const struct {
        int wins, stars, select;
        std::vector<string> ids;
    } cases[] = {
        {0, 0, -1, {}},
        {0, 0, 0, {g.Achievement_Stage[0]}},
        {1, 179, 58, {g.Achievement_Event_1, g.Achievement_Stage[0]}},
        {5,
         540,
         117,
         {g.Achievement_Event_5, g.Achievement_Event_1, g.Achievement_Star[0], g.Achievement_Star[1], g.Achievement_Star[2],
          g.Achievement_Stage[0], g.Achievement_Stage[1], g.Achievement_Stage[2]}},
    };
    for (const auto& c : cases) {
        g_Info = Info();
        host_.Clear();
        g_Info.Set_Event_Win_Count(c.wins);
        g_Info.Set_Stage_Select(c.select);
        // The star total counts stages below the one reached, so the stage is set to the maximum
        // to let all the ranks below count.
        g_Info.Set_Stage(419);
        // Spreads the wanted total over the stages: 179 gives 59 stages with 3 stars, and the next
        // line adds one stage with the remaining 2.
        for (int s = 0; s < c.stars / 3; ++s) g_Info.Set_Map_Rank(static_cast<uint16_t>(s), 3);
        if (c.stars % 3) g_Info.Set_Map_Rank(static_cast<uint16_t>(c.stars / 3), static_cast<uint8_t>(c.stars % 3));
        // Guards the setup: with a wrong total, the list of sent ids would say nothing about the
        // thresholds.
        ASSERT_EQ(g_Info.Get_Star_Total(), c.stars);
        g_Info.Achievement();
        EXPECT_EQ(Sent(), c.ids) << c.wins << "/" << c.stars << "/" << c.select;
    }
}

TEST_F(Achievements, EveryThresholdHasItsOwnIdentifier) {
    const Game_Settings& g = Get_Game_Settings();
    std::vector<string> all = {g.Achievement_Event_1, g.Achievement_Event_5};
    all.insert(all.end(), std::begin(g.Achievement_Star), std::end(g.Achievement_Star));
    all.insert(all.end(), std::begin(g.Achievement_Stage), std::end(g.Achievement_Stage));
    // A set drops duplicates, so a size of 17 proves that no two achievements share an id.
    EXPECT_EQ(std::set<string>(all.begin(), all.end()).size(), 17u);
    // All ids agree except in their last two characters, so an id copied from a different series
    // would stand out.
    for (const string& id : all) EXPECT_EQ(id.substr(0, id.size() - 2), all[0].substr(0, all[0].size() - 2));

    // Everything that can be earned: the star total counts stages below the one reached
    // (at most 419 of them, 1257 stars), so the 1260-star achievement never goes out.
    g_Info.Set_Event_Win_Count(5);
    g_Info.Set_Stage_Select(419);
    g_Info.Set_Stage(419);
    for (int s = 0; s < 420; ++s) g_Info.Set_Map_Rank(static_cast<uint16_t>(s), 3);
    g_Info.Achievement();
    const std::vector<string> ids = Sent();
    EXPECT_EQ(ids.size(), 16u);
    // Names the one id that is absent, since a count of 16 alone would not show which of the 17
    // was held back.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), g.Achievement_Star[6]), 0);
    for (const string& id : ids) EXPECT_FALSE(logged(id));
}

}  // namespace
}  // namespace test
