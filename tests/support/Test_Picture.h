// A small real PNG, made in memory, for tests that serve pictures.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test {

// w x h pixels of one colour; empty when the encoder fails.
inline std::string Png_Bytes(int w, int h, uint8_t r = 200, uint8_t g = 100, uint8_t b = 50) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return {};
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            row[x * 4 + 0] = r;
            row[x * 4 + 1] = g;
            row[x * 4 + 2] = b;
            row[x * 4 + 3] = 255;
        }
    }
    std::vector<uint8_t> buf(1 << 16);
    SDL_RWops* rw = SDL_RWFromMem(buf.data(), static_cast<int>(buf.size()));
    const int rc = IMG_SavePNG_RW(s, rw, 0);
    const Sint64 size = SDL_RWtell(rw);
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    if (rc != 0 || size <= 0) return {};
    return std::string(reinterpret_cast<const char*>(buf.data()), static_cast<size_t>(size));
}

}  // namespace test
