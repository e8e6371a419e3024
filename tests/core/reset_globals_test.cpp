// Reset_Globals: whatever a run leaves in the program-wide values, the next run starts from the
// values the program starts with.
#include <cstring>
#include <functional>
#include <string>

#include "Atomic_File.h"
#include "Board_Globals.h"
#include "CResource.h"
#include "GAME_TEXT.h"
#include "Game_Settings.h"
#include "Global_Func.h"
#include "Info.h"
#include "Purchase_Ledger.h"
#include "Scene_Main.h"
#include "Scene_Stage.h"
#include "Stage_Effects.h"
#include "Status_Flags.h"
#include "UUID.h"
#include "engine/files.h"
#include "support/Test_Env.h"

namespace {

// Checks that Reset_Globals brings program-wide values back to what the program starts with. Each
// table row pairs a function that leaves a trace with one that tells whether the start value is
// there. The test makes the changes first, confirms that each one took, resets once and then asks
// every row again. The changes hit the real globals, so TearDown resets them once more before the
// engine is torn down, and a test that stops halfway leaves nothing to the next.
class ResetGlobalsTest : public test::Engine_Test {
protected:
    void TearDown() override {
        Reset_Globals();
        Engine_Test::TearDown();
    }
};

// A row proves something only if `change` makes `at_start` false, which the test checks before it
// resets. A new global needs both functions.
struct Global {
    const char* name;
    std::function<void()> change;    // what a run might leave behind
    std::function<bool()> at_start;  // the value the program starts with
};

TEST_F(ResetGlobalsTest, EveryGlobalComesBackToItsStartValue) {
    eng::rt().files().setAssetRoot(test::Fixture_Path("core/text_full"));
    // Used by the last row: with the fault hook installed, writing this file has to fail, and
    // after the reset it has to succeed. The row copies the path, so it does not depend on this
    // variable.
    const std::string writable_file = writable() + "probe.txt";
    const Global globals[] = {
        {"g_Info", [] { g_Info.Set_Stage(7); }, [] { return g_Info.Get_Stage() == 0; }},
        {"g_Resource friends", [] { g_Resource.Get_Facebook_Info(1)->m_Stage = 3; },
         [] { return g_Resource.Get_Facebook_Info(1)->m_Stage == -1; }},
        {"g_Resource posts", [] { g_Resource.Set_Post_Info(0, "100001", 1); }, [] { return g_Resource.Get_Post_Count() == 0; }},
        {"g_Block_Bomb", [] { g_Block_Bomb[0] = 99; }, [] { return g_Block_Bomb[0] == 3 && g_Block_Bomb[59] == 23; }},
        {"g_TEXT", [] { g_TEXT.Set_Country(13); }, [] { return g_TEXT.Get_Text(0)[0] == 0; }},
        {"g_Purchase_Ledger", [] { g_Purchase_Ledger.Request(0); }, [] { return g_Purchase_Ledger.Outstanding_Count() == 0; }},
        {"game settings", [] { Get_Game_Settings().Config_Port = 1; },
         [] { return Get_Game_Settings().Config_Port == Game_Settings().Config_Port; }},
        {"g_InApp_Billing_Result", [] { g_InApp_Billing_Result = 0; }, [] { return g_InApp_Billing_Result == -1; }},
        {"sign-in flags",
         [] { g_GooglePlay_Connecting = g_GooglePlay_DisConnecting = g_Facebook_Connecting = g_Facebook_DisConnecting = 1; },
         [] {
             // All four have to be back at -10; a single flag left at 1 fails the row.
             return g_GooglePlay_Connecting == -10 && g_GooglePlay_DisConnecting == -10 && g_Facebook_Connecting == -10 &&
                    g_Facebook_DisConnecting == -10;
         }},
        {"backend flags", [] { g_GameSparks_Finish = g_GameSparks_Wait_Count = 4; },
         [] { return g_GameSparks_Finish == 0 && g_GameSparks_Wait_Count == 0; }},
        {"coupon flags",
         [] {
             // The result starts at -10 and not at 0, so a reset that merely cleared the memory
             // would not pass.
             g_Coupon_Result = 1;
             g_CHK_Coupon = 2;
             std::strcpy(g_Text_Coupon, "CODE");
         },
         [] { return g_Coupon_Result == -10 && g_CHK_Coupon == 0 && g_Text_Coupon[0] == 0; }},
        {"environment",
         [] {
             // The country flag starts at 1, so 0 is the changed value here.
             Env_Set_Contry_KR(0);
             Env_Set_Language_My("ko");
             Env_Set_Storage_Path("/sdcard/");
         },
         [] { return Env_Get_Contry_KR() == 1 && g_Language_My[0] == 0 && g_Storage_Path[0] == 0; }},
        {"board flags",
         [] {
             g_bBIG_CROSS = true;
             g_Score_Combo = g_Seed_Rand = g_SOUND_CAKE_BREAK = 5;
         },
         [] { return !g_bBIG_CROSS && g_Score_Combo == 0 && g_Seed_Rand == 0 && g_SOUND_CAKE_BREAK == 0; }},
        {"life-cycle flags", [] { g_Music = g_Resume = g_Resume_Heart = true; },
         [] { return !g_Music && !g_Resume && !g_Resume_Heart; }},
        {"developer switches", [] { g_Match_Move_DEV = g_Match_Stage_DEV = 1; },
         [] { return g_Match_Move_DEV == 0 && g_Match_Stage_DEV == 0; }},
        {"g_MUSIC_TYPE", [] { g_MUSIC_TYPE = 2; }, [] { return g_MUSIC_TYPE == 0; }},
        {"g_STR_TEMP", [] { std::strcpy(g_STR_TEMP, "Map_001.txt"); }, [] { return g_STR_TEMP[0] == 0; }},
        {"g_nSeed", [] { g_nSeed = 12345; }, [] { return g_nSeed == 0; }},
        {"g_Google_Once", [] { g_Google_Once = 1; }, [] { return g_Google_Once == 0; }},
        // Any address will do: nothing follows it here.
        {"g_pScene_Stage", [] { g_pScene_Stage = reinterpret_cast<Scene_Stage*>(&g_pScene_Stage); },
         [] { return g_pScene_Stage == nullptr; }},
        {"g_SOUND_TARGET_STAR", [] { g_SOUND_TARGET_STAR = 3; }, [] { return g_SOUND_TARGET_STAR == 0; }},
        {"frame clocks",
         [this] {
             // These calls give both clocks an earlier time to measure from, so after 500 ms the
             // next call returns a delta other than 0. After the reset the first call has to
             // return 0 again.
             Get_Time_Delta();
             Get_Slide_Time_Delta();
             clock().advanceMillis(500);
         },
         [] { return Get_Time_Delta() == 0 && Get_Slide_Time_Delta() == 0; }},
        {"write fault hook", [] { Atomic_File_Set_Fault_Hook([](Atomic_File_Step, size_t) { return true; }); },
         [writable_file] { return Atomic_Write_File(writable_file, "x", 1); }},
    };
    // Rows run in table order. The fault hook is the last one, so it cannot make a write fail that
    // an earlier change might need.
    for (const Global& g : globals) {
        g.change();
        EXPECT_FALSE(g.at_start()) << g.name << " did not change";
    }
    Reset_Globals();
    // EXPECT_TRUE goes on after a failure, so one run names every global that was not brought
    // back.
    for (const Global& g : globals) EXPECT_TRUE(g.at_start()) << g.name;
}

}  // namespace
