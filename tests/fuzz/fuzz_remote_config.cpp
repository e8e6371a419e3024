// The configuration reply: the first byte says whether the rest is the HTTP body (encoded)
// or the decoded JSON text.
#include "Fuzz_Core.h"
#include "Remote_Config.h"
#include "engine/http.h"

// Sends one input down either of two routes, an odd first byte as a complete 200 response and an
// even one as text straight to the JSON reader, then checks that the values left in g_Info are in
// range whatever the bytes were.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Reset();
    fuzz::Remove("Bonus.txt");
    if (size == 0) return 0;
    if (data[0] & 1) {
        eng::HttpResponse r;
        r.exists = true;
        r.succeeded = true;
        r.status = 200;
        // A one-byte input makes both pointers equal, so the reply has an empty body.
        r.body.assign(data + 1, data + size);
        Remote_Config_On_Response(r);
    } else {
        Remote_Config_Read_JSON(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    }
    FUZZ_CHECK(g_Info.Get_Package() >= 0 && g_Info.Get_Package() <= 2);
    FUZZ_CHECK(g_Info.Get_Cafe() >= 0 && g_Info.Get_Cafe() <= 3);
    FUZZ_CHECK(g_Info.Get_Gift() >= 0 && g_Info.Get_Gift() <= 8);
    FUZZ_CHECK(g_Info.Get_Gift_Count() >= 0);
    for (int i = 0; i < 5; ++i) FUZZ_CHECK(g_Info.GS_Jewel_Percent(i) >= 0 && g_Info.GS_Jewel_Percent(i) <= 100);
    FUZZ_CHECK(g_Info.Get_Daily_Bonus() >= 0 && g_Info.Get_Daily_Bonus() <= 7);
    g_Info.Make_Timer();
    FUZZ_CHECK(g_Info.Get_Package_Time() >= 0 && g_Info.Get_Cafe_Time() >= 0 && g_Info.Get_Gift_Time() >= 0);
    return 0;
}
