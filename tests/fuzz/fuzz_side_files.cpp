// The small save files and the backend copy; the first byte picks the reader, the rest is the
// file (or the record).
#include <cstring>

#include "Fuzz_Core.h"

namespace {
// Writes the input under one save file's name, calls the matching g_Info reader and checks the
// ranges of what it left. The last two selector values instead split the input between an owner
// file and a raw server record, and run the check between local and server progress. This function
// supplies the fixed player id for that check.
const char* Player_Id() { return "1234567890"; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Reset();
    if (size == 0) return 0;
    // The remainder keeps the selector in 0 to 11, so a first byte of 14 picks case 2.
    const uint8_t which = data[0] % 12;
    const uint8_t* body = data + 1;
    const size_t n = size - 1;
    switch (which) {
        case 0:
            fuzz::Write("Event.txt", body, n);
            g_Info.Load_Event();
            FUZZ_CHECK(g_Info.Get_Event_Stage() >= 0 && g_Info.Get_Event_Stage() <= 5);
            FUZZ_CHECK(g_Info.Get_Event_Win_Count() >= 0);
            break;
        case 1:
            fuzz::Write("Bonus", body, n);
            g_Info.Load_Bonus();
            FUZZ_CHECK(g_Info.Get_CHK_Bonus_Item_Color() <= 1 && g_Info.Get_CHK_Bonus_Item_Tong() <= 1);
            break;
        case 2:
            fuzz::Write("FT.txt", body, n);
            g_Info.Load_Gift();
            // strnlen gives CODE_SIZE when it finds no terminator, so a smaller result proves that
            // the code ends inside its buffer.
            FUZZ_CHECK(strnlen(g_Info.Get_Gift_Code(), Info::CODE_SIZE) < Info::CODE_SIZE);
            (void)g_Info.CHK_Gift();
            break;
        case 3:
            fuzz::Write("CP.txt", body, n);
            g_Info.Load_Coupon();
            (void)g_Info.CHK_Coupon();
            break;
        case 4:
            fuzz::Write("HI.txt", body, n);
            FUZZ_CHECK(g_Info.Load_HI() >= 0);
            // The result may not fall below the score just passed in, whatever the file held.
            FUZZ_CHECK(g_Info.Save_HI(600) >= 600);
            break;
        case 5:
            fuzz::Write("Help.txt", body, n);
            g_Info.Load_Help();
            FUZZ_CHECK(g_Info.Get_Help(75) <= 1);
            break;
        case 6: {
            fuzz::Write("HR.txt", body, n);
            const long start = g_Info.Load_Heart();
            // A start time read from the file may not lie in the future of the test clock.
            FUZZ_CHECK(start <= fuzz::Clock().seconds());
            break;
        }
        case 7:
            fuzz::Write("Day.txt", body, n);
            g_Info.Get_Daily_CHK();
            break;
        case 8:
            fuzz::Write("Bonus.txt", body, n);
            g_Info.CHK_Daily_Bonus();
            g_Info.GameSparks(1709640000, "", "", 0, 0, 0, 0, 0, 0, 0, "", 0, 0, 0, 0, 0);
            FUZZ_CHECK(g_Info.Get_Daily_Bonus() >= 0 && g_Info.Get_Daily_Bonus() <= 7);
            break;
        case 9:
            fuzz::Write("id.txt", body, n);
            FUZZ_CHECK(strlen(g_Info.Get_UUID()) == 12);
            break;
        case 10:
        case 11: {
            // The owner file, then a backend copy made of the input bytes.
            fuzz::Write("fd.txt", body, n < 64 ? n : 64);
            Save_Server_Info s;
            // The first 64 bytes go to the owner file and the rest to the record: with n at 100,
            // 36 bytes are copied from offset 64, and with n at 40 none are.
            const size_t rest = n > 64 ? n - 64 : 0;
            std::memcpy(&s, body + (n - rest), rest < sizeof s ? rest : sizeof s);
            g_Info.Set_Player_Id_Source(Player_Id);
            // The same record can meet local progress at stage 0 or at stage 419.
            g_Info.Set_Stage(which == 10 ? 0 : 419);
            g_Info.Set_SAVE_SERVER_INFO(s);
            g_Info.CHK_SAVE_DATA();
            FUZZ_CHECK(g_Info.Get_Stage() >= 0 && g_Info.Get_Stage() < Info::STAGE_COUNT);
            FUZZ_CHECK(g_Info.Get_Heart() <= Info::HEART_MAX);
            FUZZ_CHECK(g_Info.Get_Star_Total() <= 3 * Info::STAGE_COUNT);
            break;
        }
    }
    return 0;
}
