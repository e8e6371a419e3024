#include "Make_Code.h"

namespace {

const char* const kJelly[6] = {"block_jelly_blue.png", "block_jelly_green.png",  "block_jelly_orange.png",
                               "block_jelly_pink.png", "block_jelly_purple.png", "block_jelly_yellow.png"};
const char* const kVer[6] = {"block_jelly_blue_ver.png", "block_jelly_green_ver.png",  "block_jelly_orange_ver.png",
                             "block_jelly_pink_ver.png", "block_jelly_purple_ver.png", "block_jelly_yellow_ver.png"};
const char* const kHori[6] = {"block_jelly_blue_hori.png",   "block_jelly_green_hori.png",
                              "block_jelly_orange_hori.png", "block_jelly_pink_hori.png",
                              "block_jelly_purple_hori.png", "block_jelly_yellow_hori.png"};
const char* const kCircle[6] = {"block_jelly_blue_circle.png",   "block_jelly_green_circle.png",
                                "block_jelly_orange_circle.png", "block_jelly_pink_circle.png",
                                "block_jelly_purple_circle.png", "block_jelly_yellow_circle.png"};
const char* const kTimer[6] = {"block_jelly_blue_timer.png",   "block_jelly_green_timer.png",
                               "block_jelly_orange_timer.png", "block_jelly_pink_timer.png",
                               "block_jelly_purple_timer.png", "block_jelly_yellow_timer.png"};
const char* const kCake[4] = {"block_cake_01.png", "block_cake_02.png", "block_cake_03.png", "block_cake_04.png"};
const char* const kCracker[3] = {"block_cracker_01.png", "block_cracker_02.png", "block_cracker_03.png"};
const char* const kWaffle[2] = {"block_waffle_01.png", "block_waffle_02.png"};
const char* const kBox[4] = {"block_box_01.png", "block_box_02.png", "block_box_03.png", "block_box_04.png"};
const char* const kCookie[3] = {"block_cookie_01.png", "block_cookie_02.png", "block_cookie_03.png"};
const char* const kMoves[2] = {"block_moves_01.png", "block_moves_02.png"};
const char* const kLink[15] = {"link_01.png", "link_02.png", "link_03.png", "link_04.png", "link_05.png",
                               "link_06.png", "link_07.png", "link_08.png", "link_09.png", "link_10.png",
                               "link_11.png", "link_12.png", "link_13.png", "link_14.png", "link_15.png"};

}  // namespace

Make_Layer Make_Code_Layer(int code) {
    if (!Make_Code_Frame(code)) return Make_Layer::None;
    if ((code >= 20 && code <= 22) || code == 40 || code == 130) return Make_Layer::Bottom;
    if ((code >= 110 && code <= 113) || code == 120 || (code >= 240 && code <= 254)) return Make_Layer::Top;
    return Make_Layer::Main;
}

const char* Make_Code_Frame(int code) {
    if (code >= 1 && code <= 6) return kJelly[code - 1];
    if (code >= 10 && code <= 13) return kCake[code - 10];
    if (code >= 20 && code <= 22) return kCracker[code - 20];
    if (code == 30) return "block_ginger.png";
    if (code == 40) return "block_jam.png";
    if (code >= 50 && code <= 55) return kVer[code - 50];
    if (code >= 60 && code <= 65) return kHori[code - 60];
    if (code >= 70 && code <= 75) return kCircle[code - 70];
    if (code == 80) return "block_jelly_special.png";
    if (code == 90 || code == 91) return kWaffle[code - 90];
    if (code == 100) return "block_candy.png";
    if (code >= 110 && code <= 113) return kBox[code - 110];
    if (code == 120) return "block_ribbon.png";
    if (code == 130) return "block_sugar.png";
    if (code >= 140 && code <= 142) return kCookie[code - 140];
    if (code == 145 || code == 146) return kMoves[code - 145];
    if (Make_Code_Is_Timer(code)) return kTimer[(code - 150) / 10];
    if (code >= 240 && code <= 254) return kLink[code - 240];
    return nullptr;
}
