// The kept save files through a launch: "root.txt", its checksums and its previous version, and
// the purchase record with its checksums, each cut from the input in turn (two length bytes
// before each part).
#include "Fuzz_Core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Reset();
    fuzz::Remove("Option.txt");
    const char* const files[] = {"root.txt", "root.txt.sum", "root.txt.prev", "Purchase.txt", "Purchase.txt.sum"};
    size_t at = 0;
    for (const char* name : files) {
        if (size - at < 2) break;
        size_t n = static_cast<size_t>(data[at]) | (static_cast<size_t>(data[at + 1]) << 8);
        at += 2;
        if (n > size - at) n = size - at;
        fuzz::Write(name, data + at, n);
        at += n;
    }
    g_Info.Load();
    FUZZ_CHECK(g_Info.Get_Stage() >= 0 && g_Info.Get_Stage() < Info::STAGE_COUNT);
    FUZZ_CHECK(g_Info.Get_Heart() >= 0 && g_Info.Get_Heart() <= Info::HEART_MAX);
    FUZZ_CHECK(g_Info.Get_Jewel() >= 0);
    for (int s = 0; s < Info::STAGE_COUNT; ++s) FUZZ_CHECK(g_Info.Get_Map_Rank(static_cast<uint16_t>(s)) <= 3);
    // A second launch credits nothing more.
    const int32_t jewels = g_Info.Get_Jewel();
    g_Info = Info();
    g_Purchase_Ledger.Reset();
    g_Info.Load();
    FUZZ_CHECK(g_Info.Get_Jewel() == jewels);
    return 0;
}
