// Small real pictures made in memory, for tests that decode or serve them (libpng and libjpeg,
// the engine's own decoders, so the engine tests need no SDL).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/types.h"

namespace test {

// pixel(x, y) gives the colour of each pixel.
using Pixel_Fn = std::function<eng::Color4(int x, int y)>;

// How a PNG stores its pixels; the default is 8-bit RGBA.
struct Png_Form {
    int colour = 6;  // PNG colour type: 0 grey (from r), 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    int depth = 8;   // bits per channel, or per palette index
    bool interlaced = false;
    // Grey and RGB only: pixels whose alpha is 0 give the one transparent colour (tRNS).
    bool key = false;
};

struct Jpeg_Form {
    int quality = 95;
    bool grey = false;  // one channel, from r
    // Adobe-style inverted CMYK: r, g and b are stored as C, M and Y, alpha as K.
    bool cmyk = false;
    bool progressive = false;
};

// Empty when the encoder refuses (for a palette: more colours than the depth holds).
std::string Encode_Png(int w, int h, const Pixel_Fn& pixel, const Png_Form& form = {});
std::string Encode_Jpeg(int w, int h, const Pixel_Fn& pixel, const Jpeg_Form& form = {});

// w x h opaque pixels of one colour.
std::string Png_Bytes(int w, int h, uint8_t r = 200, uint8_t g = 100, uint8_t b = 50);

inline const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

}  // namespace test
