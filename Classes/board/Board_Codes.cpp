/*
 * Maps colour codes to picture names and tells which main-grid codes the board knows. Both name
 * lookups read the same table, one giving plain text and the other ready-made strings, and both
 * return null for a colour outside 1 to 6.
 */
#include "Board_Codes.h"

#include <array>

namespace {

// Lines follow the colour codes less 1, and columns follow Colour_Look. Reordering either one here
// alone would show wrong pictures.
const char* const kPictures[COLOUR_COUNT][5] = {
    {"block_jelly_blue.png", "block_jelly_blue_ver.png", "block_jelly_blue_hori.png", "block_jelly_blue_circle.png",
     "block_jelly_blue_timer.png"},
    {"block_jelly_green.png", "block_jelly_green_ver.png", "block_jelly_green_hori.png", "block_jelly_green_circle.png",
     "block_jelly_green_timer.png"},
    {"block_jelly_orange.png", "block_jelly_orange_ver.png", "block_jelly_orange_hori.png", "block_jelly_orange_circle.png",
     "block_jelly_orange_timer.png"},
    {"block_jelly_pink.png", "block_jelly_pink_ver.png", "block_jelly_pink_hori.png", "block_jelly_pink_circle.png",
     "block_jelly_pink_timer.png"},
    {"block_jelly_purple.png", "block_jelly_purple_ver.png", "block_jelly_purple_hori.png", "block_jelly_purple_circle.png",
     "block_jelly_purple_timer.png"},
    {"block_jelly_yellow.png", "block_jelly_yellow_ver.png", "block_jelly_yellow_hori.png", "block_jelly_yellow_circle.png",
     "block_jelly_yellow_timer.png"},
};

}  // namespace

const char* Colour_Picture(int colour, Colour_Look look) {
    if (colour < 1 || colour > COLOUR_COUNT) return nullptr;
    return kPictures[colour - 1][look];
}

const std::string* Colour_Frame_Name(int colour, Colour_Look look) {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned pointers.
    static const std::array<std::array<std::string, 5>, COLOUR_COUNT> names = [] {
        std::array<std::array<std::string, 5>, COLOUR_COUNT> n;
        for (int c = 0; c < COLOUR_COUNT; ++c) {
            for (int l = 0; l < 5; ++l) n[c][l] = kPictures[c][l];
        }
        return n;
    }();
    if (colour < 1 || colour > COLOUR_COUNT) return nullptr;
    return &names[colour - 1][look];
}

// The gaps count: 7, 56, 95 and 143 are unknown, and so are top and bottom grid codes such as 110
// or 130.
bool Is_Known_Main_Code(int code) {
    if (code >= 0 && code <= 6) return true;
    if (code >= 10 && code <= 19) return true;
    if (code == 30 || code == 80 || code == 100) return true;
    if ((code >= 50 && code <= 55) || (code >= 60 && code <= 65) || (code >= 70 && code <= 75)) return true;
    if (code >= 90 && code <= 94) return true;
    if ((code >= 140 && code <= 142) || (code >= 145 && code <= 147)) return true;
    return code >= 150 && code <= 209;
}
