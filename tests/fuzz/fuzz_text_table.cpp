// "Text_Data.txt" through GAME_TEXT::Set_Country; the first byte picks the language.
#include <cstring>

#include "Fuzz_Core.h"
#include "GAME_TEXT.h"
#include "engine/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Reset();
    if (size == 0) return 0;
    fuzz::Write("Text_Data.txt", data + 1, size - 1);
    GAME_TEXT texts;  // a fresh table for every input
    texts.Set_Country(data[0]);
    eng::rt().platform().clearMessages();
    for (int id = 0; id < GAME_TEXT::TEXT_COUNT; ++id) {
        const char* t = texts.Get_Text(id);
        FUZZ_CHECK(t != nullptr);
        FUZZ_CHECK(strnlen(t, GAME_TEXT::TEXT_SIZE) < static_cast<size_t>(GAME_TEXT::TEXT_SIZE));
    }
    FUZZ_CHECK(texts.Get_Text(GAME_TEXT::TEXT_COUNT) == nullptr && texts.Get_Text(-1) == nullptr);
    return 0;
}
