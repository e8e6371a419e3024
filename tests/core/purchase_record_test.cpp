// A paid purchase on disk from the moment its answer arrives: the record, crediting from it
// exactly once (also at the next launch), and what a kill at every write or a full disk leaves.
#include <string>

#include "Core_Test.h"
#include "Global_Func.h"
#include "Native_Callback.h"
#include "Purchase_Flow.h"
#include "engine/files.h"

namespace test {
namespace {

using std::string;
namespace nc = Native_Callback;

constexpr int64_t kNow = 1700000000;

struct Product_Case {
    const char* what;
    int product;
    int jewels;  // credited, with a 10 % bonus configured on every pack
    int colour, cross, moves, rainbow;
    float hearts;  // seconds of unlimited hearts
};
const Product_Case kProducts[] = {
    {"the 110-jewel pack", 0, 121, 0, 0, 0, 0, 0},
    {"the special package", 5, 10, 0, 2, 2, 0, 7200},
    {"the premium package", 6, 30, 3, 0, 0, 3, 7200},
};

class Purchase_Record : public Core_Test {
protected:
    void SetUp() override {
        Core_Test::SetUp();
        g_InApp_Billing_Result = -1;
        clock().setSeconds(kNow);
    }

    // What the player holds before buying: 40 jewels, on disk.
    static void Start_State() {
        g_Info = Info();
        g_Purchase_Ledger.Reset();
        g_Info.GameSparks(static_cast<int32_t>(kNow), "", "", 10, 10, 10, 10, 10, 0, 0, "", 0, 0, 0, 0, 0);
        g_Info.Set_Jewel(40);
        g_Info.Save();
    }
    // The store's answer reaches the game (recorded on the main thread)...
    void Answer(int product) {
        InApp_Buy(product);
        g_InApp_Billing_Result = 0;
        nc::InAppBillingResult(1);
        step();
    }
    // ... and is credited by the world map, the popup that asked having gone.
    static void Credit() { Purchase_Flow::End_Of_Frame(false); }

    static bool Credited(const Product_Case& c) {
        const bool credited = g_Info.Get_Jewel() == 40 + c.jewels;
        EXPECT_TRUE(credited || g_Info.Get_Jewel() == 40) << c.what << " " << g_Info.Get_Jewel();
        const int n = credited ? 1 : 0;
        EXPECT_EQ(g_Info.Get_Item_Color_Count(), n * c.colour) << c.what;
        EXPECT_EQ(g_Info.Get_Item_Hammer_Cross_Count(), n * c.cross) << c.what;
        EXPECT_EQ(g_Info.Get_Item_Move_Count(), n * c.moves) << c.what;
        EXPECT_EQ(g_Info.Get_Item_Hammer_Color_Count(), n * c.rainbow) << c.what;
        EXPECT_FLOAT_EQ(g_Info.Load_HI(), n * c.hearts) << c.what;
        return credited;
    }
};

TEST_F(Purchase_Record, TheRecordFileHoldsEachPaidPurchase) {
    Start_State();
    Answer(4);
    const string entry = LE32(1) + LE32(4) + LE32(396) + LE32(static_cast<uint32_t>(kNow));
    EXPECT_EQ(Read("Purchase.txt"), LE32(1) + LE32(1) + entry + string(15 * 16, '\0'));
    EXPECT_EQ(logCount("product 4 paid, 396 jewels at 1700000000, record 1 being written"), 1);
    EXPECT_EQ(logCount("record 1 on disk"), 1);
    Credit();
    EXPECT_EQ(g_Info.Get_Jewel(), 436);
    // The record goes once the save and its previous version both hold the purchase.
    EXPECT_EQ(Read("Purchase.txt").substr(4, 4), LE32(1));
    g_Info.Save();
    EXPECT_EQ(Read("Purchase.txt"), LE32(1) + LE32(0) + string(16 * 16, '\0'));
    Answer(2);  // numbers are never given twice
    EXPECT_EQ(Read("Purchase.txt").substr(0, 12), LE32(2) + LE32(1) + LE32(2));
}

// The game killed at every write step from the answer on: a kill inside the record's own write
// may lose the answer, never half of it; from the record on, the next launch has the purchase
// exactly once (jewels, items and unlimited hearts together), and so does every launch after.
TEST_F(Purchase_Record, AKillAtEveryWriteOfAPurchaseCreditsItOnce) {
    for (const Product_Case& c : kProducts) {
        Case_Folder counting(writable());
        Start_State();
        const int recording = Count_Write_Steps([&] { Answer(c.product); });
        const int all = recording + Count_Write_Steps([] {
                            Credit();
                            g_Info.Save();  // the next ordinary save settles the record
                        });
        ASSERT_GT(recording, 0) << c.what;
        for (int at = 0; at <= all; ++at) {
            Case_Folder dir(writable());
            Start_State();
            Kill_At(at);
            Answer(c.product);
            Credit();
            g_Info.Save();
            Atomic_File_Set_Fault_Hook(nullptr);
            Relaunch();
            const bool credited = Credited(c);
            if (at >= recording) { EXPECT_TRUE(credited) << c.what << ", kill at " << at; }
            Relaunch();
            EXPECT_EQ(Credited(c), credited) << c.what << ", kill at " << at << ": a second launch";
            g_Info.Save();
            g_Info.Save();
            Relaunch();
            EXPECT_EQ(Credited(c), credited) << c.what << ", kill at " << at << ": once settled";
        }
    }
}

// A full disk: the jewels show but nothing is on disk; once a save gets through, the record
// and the credited save go with it, and a launch finds the purchase once.
TEST_F(Purchase_Record, AFailedSaveKeepsThePurchaseAndTriesAgain) {
    for (const Product_Case& c : kProducts) {
        Case_Folder dir(writable());
        Start_State();
        Atomic_File_Set_Fault_Hook([](Atomic_File_Step, size_t) { return true; });
        clearLogs();
        Answer(c.product);
        Credit();
        EXPECT_EQ(logCount("root.txt : not saved"), 1) << c.what;
        EXPECT_EQ(logCount("not on disk yet"), 1) << c.what;
        EXPECT_EQ(g_Info.Get_Jewel(), 40 + c.jewels) << c.what;
        Atomic_File_Set_Fault_Hook(nullptr);
        g_Info.Save();  // the hearts clock, a stage entered: any later save
        Relaunch();
        EXPECT_TRUE(Credited(c)) << c.what;

        // The record got out, the credited save did not, and the game stopped there.
        Case_Folder dir2(writable());
        Start_State();
        Answer(c.product);
        Atomic_File_Set_Fault_Hook([](Atomic_File_Step, size_t) { return true; });
        Credit();
        Atomic_File_Set_Fault_Hook(nullptr);
        clearLogs();
        Relaunch();
        EXPECT_EQ(logCount("is owed"), 1) << c.what;
        EXPECT_TRUE(Credited(c)) << c.what;
        Relaunch();
        EXPECT_TRUE(Credited(c)) << c.what << ": once";
    }
}

// A damaged save falls back to its previous version: the purchases that version does not hold
// are still in the record and are credited again into it.
TEST_F(Purchase_Record, APurchaseSurvivesTheFallBackToThePreviousSave) {
    Start_State();
    Answer(3);
    Credit();  // 55 more jewels, saved
    Write("root.txt", "");
    Relaunch();
    EXPECT_EQ(g_Info.Get_Jewel(), 40 + 55);
    Relaunch();
    EXPECT_EQ(g_Info.Get_Jewel(), 40 + 55);
}

}  // namespace
}  // namespace test
