// "root.txt" (and "Option.txt" before it) through Info::Load.
#include "Fuzz_Core.h"

// Writes the input as root.txt, loads it into g_Info and checks the resulting values against their
// ranges, so that arbitrary bytes must still load as a usable state.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Reset();
    fuzz::Remove("Option.txt");
    fuzz::Write("root.txt", data, size);
    g_Info.Load();
    FUZZ_CHECK(g_Info.Get_Stage() >= 0 && g_Info.Get_Stage() < Info::STAGE_COUNT);
    FUZZ_CHECK(g_Info.Get_Stage_Select() >= 0 && g_Info.Get_Stage_Select() < Info::STAGE_COUNT);
    FUZZ_CHECK(g_Info.Get_Heart() >= 0 && g_Info.Get_Heart() <= Info::HEART_MAX);
    FUZZ_CHECK(g_Info.Get_Jewel() >= 0);
    FUZZ_CHECK(g_Info.Get_Item_Tong_Count() >= 0);
    for (int s = 0; s < Info::STAGE_COUNT; ++s) {
        FUZZ_CHECK(g_Info.Get_Map_Rank(static_cast<uint16_t>(s)) <= 3);
        FUZZ_CHECK(g_Info.Get_Map_Score(static_cast<uint16_t>(s)) >= 0);
    }
    // With each stage's rank at most 3, the sum cannot exceed three times the stage count.
    FUZZ_CHECK(g_Info.Get_Star_Total() <= 3 * Info::STAGE_COUNT);
    for (int c = -1; c <= 7; ++c) FUZZ_CHECK(g_Info.Get_Star_CHAR(c) <= 180);
    return 0;
}
