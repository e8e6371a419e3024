/*
 * Maps a map code to its sprite frame and to the layer of the cell it is drawn on. Make_Code_Frame
 * decides whether a code has a picture at all, and Make_Code_Layer asks it first, so the two
 * cannot disagree about that. Banded codes index a small table by their distance from the band's
 * first code, and colour bands turn that distance into a colour for Colour_Picture.
 */
#include "Make_Code.h"

namespace {

// The pictures of a band's codes, from its first code on (cakes and crackers by lives, ...).
const char* const kCake[4] = {"block_cake_01.png", "block_cake_02.png", "block_cake_03.png", "block_cake_04.png"};
const char* const kCracker[3] = {"block_cracker_01.png", "block_cracker_02.png", "block_cracker_03.png"};
const char* const kWaffle[2] = {"block_waffle_01.png", "block_waffle_02.png"};
const char* const kBox[4] = {"block_box_01.png", "block_box_02.png", "block_box_03.png", "block_box_04.png"};
const char* const kCookie[3] = {"block_cookie_01.png", "block_cookie_02.png", "block_cookie_03.png"};
const char* const kMoves[2] = {"block_moves_01.png", "block_moves_02.png"};
const char* const kLink[15] = {"link_01.png", "link_02.png", "link_03.png", "link_04.png", "link_05.png",
                               "link_06.png", "link_07.png", "link_08.png", "link_09.png", "link_10.png",
                               "link_11.png", "link_12.png", "link_13.png", "link_14.png", "link_15.png"};

// One picture for each code a band has a picture for.
template <int N>
constexpr bool Covers(const char* const (&)[N], const Code_Range& band) {
    // Both ends count: a band with pictures from 20 to 22 would need 22 - 20 + 1 = 3 entries.
    return N == band.Last_Pictured - band.First + 1;
}
// The lookups below index the tables without a check of their own, so a table and its band must
// change together or the build stops here.
static_assert(Covers(kCake, CODE_CAKE) && Covers(kCracker, CODE_CRACKER) && Covers(kWaffle, CODE_WAFFLE) &&
                  Covers(kBox, CODE_GLASS) && Covers(kCookie, CODE_COOKIE) && Covers(kMoves, CODE_MOVES) &&
                  Covers(kLink, CODE_LINK),
              "a picture for every pictured code");

// The colour of a code in one of the colour bands (1 to 6).
int Colour_Of(const Code_Range& band, int code) { return code - band.First + 1; }

}  // namespace

Make_Layer Make_Code_Layer(int code) {
    // Comes first so that a code without a picture does not fall through to Main.
    if (!Make_Code_Frame(code)) return Make_Layer::None;
    if (CODE_CRACKER.Has(code) || code == CODE_JAM || code == CODE_SUGAR) return Make_Layer::Bottom;
    if (Is_Glass_Cover(code) || code == CODE_CAGE || CODE_LINK.Has(code)) return Make_Layer::Top;
    // Main is the default, so a new pictured code that belongs above or below the piece needs a
    // test of its own above.
    return Make_Layer::Main;
}

const char* Make_Code_Frame(int code) {
    if (CODE_COLOUR.Has(code)) return Colour_Picture(code, LOOK_PLAIN);
    // The first code of a colour band gives colour 1, the third gives 3; a plain colour code above
    // is passed on as it is.
    if (CODE_LINE_VER.Has(code)) return Colour_Picture(Colour_Of(CODE_LINE_VER, code), LOOK_VER);
    if (CODE_LINE_HORI.Has(code)) return Colour_Picture(Colour_Of(CODE_LINE_HORI, code), LOOK_HORI);
    if (CODE_AREA_BOMB.Has(code)) return Colour_Picture(Colour_Of(CODE_AREA_BOMB, code), LOOK_CIRCLE);
    if (CODE_TIMER.Has(code)) return Colour_Picture(Get_Bomb_Kind(code), LOOK_TIMER);
    // Pictured, not Has, guards the index: a code of the band past its last picture matches no
    // table and ends in the null at the bottom.
    if (CODE_CAKE.Pictured(code)) return kCake[code - CODE_CAKE.First];
    if (CODE_CRACKER.Pictured(code)) return kCracker[code - CODE_CRACKER.First];
    if (CODE_WAFFLE.Pictured(code)) return kWaffle[code - CODE_WAFFLE.First];
    if (CODE_GLASS.Pictured(code)) return kBox[code - CODE_GLASS.First];
    if (CODE_COOKIE.Pictured(code)) return kCookie[code - CODE_COOKIE.First];
    if (CODE_MOVES.Pictured(code)) return kMoves[code - CODE_MOVES.First];
    if (CODE_LINK.Pictured(code)) return kLink[code - CODE_LINK.First];
    if (code == CODE_GINGERBREAD) return "block_ginger.png";
    if (code == CODE_JAM) return "block_jam.png";
    if (code == CODE_COLOUR_BOMB) return "block_jelly_special.png";
    if (code == CODE_CANDY) return "block_candy.png";
    if (code == CODE_CAGE) return "block_ribbon.png";
    if (code == CODE_SUGAR) return "block_sugar.png";
    return nullptr;
}
