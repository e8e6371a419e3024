// Pictures come from the network (friends' pictures): any bytes give either no picture or one
// of the size its header promised, every pixel filled.
#include <optional>

#include "Fuzz_Core.h"
#include "engine/sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int w = 0, h = 0;
    const bool sized = eng::Image::peekSize(data, size, w, h);
    const std::optional<eng::Image> img = eng::Image::decode(data, size);
    if (img) {
        FUZZ_CHECK(sized && img->width == w && img->height == h);
        FUZZ_CHECK(img->rgba.size() == static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    }
    return 0;
}
