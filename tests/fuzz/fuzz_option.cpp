// "Option.txt" through Option::Read.
#include "Fuzz_Core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Reset();
    // This must follow Reset, which empties the folder and would delete the file before Read could
    // see it.
    fuzz::Write("Option.txt", data, size);
    Option o;
    o.Read();
    FUZZ_CHECK(o.Get_Language() >= 0 && o.Get_Language() < Option::LANGUAGE_COUNT);
    FUZZ_CHECK(o.Get_Volume_Music() <= 1 && o.Get_Volume_Sound() <= 1);
    return 0;
}
