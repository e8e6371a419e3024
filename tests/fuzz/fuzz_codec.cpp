// The configuration codec: whatever decodes, encodes back to a text that decodes the same.
#include <string>

#include "Fuzz_Core.h"
#include "Remote_Config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Reset();
    if (size == 0) return 0;  // a length of 0 means "up to the NUL", which raw input lacks
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string bytes = gorvanta_decode(text);
    FUZZ_CHECK(bytes.size() <= size / 4 * 3 + 2);
    const std::string again =
        gorvanta_encode(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
    FUZZ_CHECK(bytes.empty() || gorvanta_decode(again) == bytes);
    const std::string round = gorvanta_decode(gorvanta_encode(data, static_cast<unsigned>(size)));
    FUZZ_CHECK(round == text);
    return 0;
}
