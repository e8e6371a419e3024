// The board's codes: turn states, piece states, piece, cover and special kinds, match marks,
// gravity directions, and the pictures of the colours. Shared by the board, the stage scene and
// the editor.
#pragma once

#include <cstdint>
#include <string>

// ---- turn states ----
static const uint8_t STAGE_STATE_NONE = 0;
static const uint8_t STAGE_STATE_READY = 1;
static const uint8_t STAGE_STATE_PLAY = 2;
static const uint8_t STAGE_STATE_CHANGE = 3;
static const uint8_t STAGE_STATE_CHANGE_BACK = 4;
static const uint8_t STAGE_STATE_MATCH = 5;
static const uint8_t STAGE_STATE_REFRESH = 6;
static const uint8_t STAGE_STATE_SUCCESS = 7;
static const uint8_t STAGE_STATE_RESULT = 8;
static const uint8_t STAGE_STATE_FAIL = 9;
static const uint8_t STAGE_STATE_STOP = 10;
static const uint8_t STAGE_STATE_BONUS_BOMB = 11;
static const uint8_t STAGE_STATE_BONUS_MOVE = 12;
static const uint8_t STAGE_STATE_BONUS_END = 13;
static const uint8_t STAGE_STATE_AREA_MOVE = 14;
static const uint8_t STAGE_STATE_TUTORIAL = 16;
static const uint8_t STAGE_STATE_AREA_CLEAR = 17;
static const uint8_t STAGE_STATE_ITEM = 18;

// ---- end states the board hands its scene (Stage_Host::Set_UI): the turn state less 6 ----
static const uint8_t STAGE_UI_SUCCESS = 1;  // goals met: the clear celebration follows
static const uint8_t STAGE_UI_RESULT = 2;   // the end bonus is over: the result is saved
static const uint8_t STAGE_UI_FAIL = 3;     // out of moves: the continue offer follows
static const uint8_t STAGE_UI_STOP = 4;     // play only stops
static_assert(STAGE_STATE_SUCCESS - 6 == STAGE_UI_SUCCESS && STAGE_STATE_RESULT - 6 == STAGE_UI_RESULT &&
                  STAGE_STATE_FAIL - 6 == STAGE_UI_FAIL && STAGE_STATE_STOP - 6 == STAGE_UI_STOP,
              "Stage::Set_State hands its end states on as the turn state less 6");

// ---- piece states ----
static const uint8_t BLOCK_STATE_NONE = 0;
static const uint8_t BLOCK_STATE_CHANGE = 1;
static const uint8_t BLOCK_STATE_MOVE = 2;
static const uint8_t BLOCK_STATE_CONNECT = 3;
static const uint8_t BLOCK_STATE_MAKE_BOMB = 4;
static const uint8_t BLOCK_STATE_BOOM = 5;
static const uint8_t BLOCK_STATE_CORE = 6;
static const uint8_t BLOCK_STATE_DEL = 7;
static const uint8_t BLOCK_STATE_DELAY = 8;
static const uint8_t BLOCK_STATE_FREE = 9;
static const uint8_t BLOCK_STATE_CREATE = 10;

// ---- match marks ----
static const uint8_t BLOCK_MATCH_STATE_NONE = 0;
static const uint8_t BLOCK_MATCH_STATE_DEL = 1;
static const uint8_t BLOCK_MATCH_STATE_BOMB = 2;

// ---- piece kinds (the kind byte keeps the map code) ----
static const uint8_t BLOCK_KIND_NORMAL = 1;     // 1..6, one per colour
static const uint8_t BLOCK_KIND_STATIC = 10;    // cake
static const uint8_t BLOCK_KIND_ARTIFACT = 30;  // gingerbread man
static const uint8_t BLOCK_KIND_ROCK = 90;      // waffle
static const uint8_t BLOCK_KIND_CANDY = 100;
static const uint8_t BLOCK_KIND_GLASS = 110;  // cover 110..119
static const uint8_t BLOCK_KIND_CAGE = 120;   // cover: ribbon cage
static const uint8_t BLOCK_KIND_COOKIE = 140;
static const uint8_t BLOCK_KIND_MOVE = 145;  // 145..147
static const uint8_t BLOCK_KIND_BOMB = 150;  // timer pieces 150..209

// ---- special kinds ----
static const uint8_t BLOCK_BOMB_NONE = 0;
static const uint8_t BLOCK_BOMB_LINE_COL = 1;
static const uint8_t BLOCK_BOMB_LINE_ROW = 2;
static const uint8_t BLOCK_BOMB_TIME = 3;
static const uint8_t BLOCK_BOMB_TIME_WAIT = 4;
static const uint8_t BLOCK_BOMB_KIND = 5;
static const uint8_t BLOCK_BOMB_SMALL_CROSS = 6;
static const uint8_t BLOCK_BOMB_BIG_CROSS = 7;
static const uint8_t BLOCK_BOMB_TIME_BIG = 8;
static const uint8_t BLOCK_BOMB_KIND_EXPLOSION = 9;

// ---- special-making directions ----
static const uint8_t BOMB_MAKE_STAY = 200;
static const uint8_t BOMB_MAKE_LEFT = 201;
static const uint8_t BOMB_MAKE_RIGHT = 202;
static const uint8_t BOMB_MAKE_UP = 203;
static const uint8_t BOMB_MAKE_DOWN = 204;
static const uint8_t BOMB_MAKE_SQUARE = 205;

// ---- gravity directions of a cell ----
static const uint8_t SLOT_DIRECTION_NONE = 200;  // until the area is built
static const uint8_t SLOT_DIRECTION_LEFT = 201;
static const uint8_t SLOT_DIRECTION_RIGHT = 202;
static const uint8_t SLOT_DIRECTION_UP = 203;
static const uint8_t SLOT_DIRECTION_DOWN = 204;

// ---- map codes: what a grid's byte makes, band by band (the board reads them so; the map
// checker and the editor ask here) ----
struct Code_Range {
    int First;
    int Last;
    int Last_Pictured;  // the band's codes past this one have no picture of their own

    constexpr Code_Range(int first, int last) : First(first), Last(last), Last_Pictured(last) {}
    constexpr Code_Range(int first, int last, int lastPictured) : First(first), Last(last), Last_Pictured(lastPictured) {}
    constexpr bool Has(int code) const { return code >= First && code <= Last; }
    constexpr bool Pictured(int code) const { return code >= First && code <= Last_Pictured; }
};
// Main grid.
constexpr Code_Range CODE_COLOUR(1, 6);      // a plain piece of that colour (0: a random one)
constexpr Code_Range CODE_CAKE(10, 19, 13);  // code - 9 lives
constexpr int CODE_GINGERBREAD = 30;
constexpr Code_Range CODE_LINE_VER(50, 55);   // a vertical line clearer of colour code - 49
constexpr Code_Range CODE_LINE_HORI(60, 65);  // a horizontal one of colour code - 59
constexpr Code_Range CODE_AREA_BOMB(70, 75);  // an area bomb of colour code - 69
constexpr int CODE_COLOUR_BOMB = 80;
constexpr Code_Range CODE_WAFFLE(90, 94, 91);  // code - 89 lives
constexpr int CODE_CANDY = 100;
constexpr Code_Range CODE_COOKIE(140, 142);      // code - 139 lives
constexpr Code_Range CODE_MOVES(145, 147, 146);  // 145 one move, 146 and 147 three
constexpr Code_Range CODE_TIMER(150, 209);       // colour by the tens (Get_Bomb_Kind)
// Top grid.
constexpr Code_Range CODE_GLASS(110, 119, 113);  // code - 109 lives
constexpr int CODE_CAGE = 120;
constexpr Code_Range CODE_LINK(240, 254);  // "link_01.png" to "link_15.png"; the cell need not be used
constexpr int CODE_TOP_NONE = 255;
// Bottom grid.
constexpr Code_Range CODE_CRACKER(20, 29, 22);  // code - 19 lives
constexpr int CODE_JAM = 40;
constexpr int CODE_SUGAR = 130;

// ---- target types of a stage header (0: no target) ----
constexpr Code_Range TARGET_COLOUR(1, 6);  // pieces of that colour
constexpr int TARGET_SCORE = 10;
constexpr int TARGET_CRACKER = 20;
constexpr int TARGET_GINGERBREAD = 30;
constexpr int TARGET_JAM = 40;                // recounted: the jam left
constexpr Code_Range TARGET_SPECIAL(50, 53);  // line clearers, area bombs, colour bombs
constexpr Code_Range TARGET_WAFFLE(90, 94);   // recounted: the waffles left
constexpr int TARGET_CANDY = 100;
constexpr int TARGET_SUGAR = 130;
constexpr int TARGET_LADYBUG = 140;  // counted on the target of the area played

static const uint8_t SLOT_NONE = 255;  // no area, col or row
static const float SLOT_SIZE = 52.0f;
static const int COLOUR_COUNT = 6;

// Pictures of a colour piece by look.
enum Colour_Look { LOOK_PLAIN = 0, LOOK_VER, LOOK_HORI, LOOK_CIRCLE, LOOK_TIMER };

// The colour of a timer piece's code (150..159 blue ... 200..209 yellow); 0 for any other code.
inline int Get_Bomb_Kind(int code) { return code >= 150 && code <= 209 ? (code - 150) / 10 + 1 : 0; }
// "block_jelly_blue.png" and its relatives; null outside colours 1..6.
const char* Colour_Picture(int colour, Colour_Look look);
// The same name made once, for pictures set in play (a name given as text is a string built).
const std::string* Colour_Frame_Name(int colour, Colour_Look look);

inline bool Is_Colour_Kind(int kind) { return kind >= 1 && kind <= 6; }
inline bool Is_Timer_Kind(int kind) { return kind >= 150 && kind <= 209; }
inline bool Is_Glass_Cover(int cover) { return cover >= 110 && cover <= 119; }
// Kinds that sit in a cell but never take part in a run.
inline bool Is_Obstacle_Kind(int k) { return k == 30 || k == 90 || k == 100 || k == 140 || k == 145 || k == 146; }
inline bool Is_Direction(int d) { return d >= SLOT_DIRECTION_LEFT && d <= SLOT_DIRECTION_DOWN; }

// What a main-grid code makes, as the first fill reads it; unknown codes make a random colour.
bool Is_Known_Main_Code(int code);
