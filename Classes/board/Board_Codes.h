// The board's codes: turn states, piece states, piece, cover and special kinds, match marks,
// gravity directions, and the pictures of the colours. Shared by the board, the stage scene and
// the editor.
#pragma once

#include <cstdint>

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
static const uint8_t BLOCK_KIND_NORMAL = 1;  // 1..6, one per colour
static const uint8_t BLOCK_KIND_STATIC = 10;     // cake
static const uint8_t BLOCK_KIND_ARTIFACT = 30;   // gingerbread man
static const uint8_t BLOCK_KIND_ROCK = 90;       // waffle
static const uint8_t BLOCK_KIND_CANDY = 100;
static const uint8_t BLOCK_KIND_GLASS = 110;     // cover 110..119
static const uint8_t BLOCK_KIND_CAGE = 120;      // cover: ribbon cage
static const uint8_t BLOCK_KIND_COOKIE = 140;
static const uint8_t BLOCK_KIND_MOVE = 145;      // 145..147
static const uint8_t BLOCK_KIND_BOMB = 150;      // timer pieces 150..209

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

static const uint8_t SLOT_NONE = 255;  // no area, col or row
static const float SLOT_SIZE = 52.0f;
static const int COLOUR_COUNT = 6;

// Pictures of a colour piece by look.
enum Colour_Look { LOOK_PLAIN = 0, LOOK_VER, LOOK_HORI, LOOK_CIRCLE, LOOK_TIMER };

// The colour of a timer piece's code (150..159 blue ... 200..209 yellow); 0 for any other code.
inline int Get_Bomb_Kind(int code) { return code >= 150 && code <= 209 ? (code - 150) / 10 + 1 : 0; }
// "block_jelly_blue.png" and its relatives; null outside colours 1..6.
const char* Colour_Picture(int colour, Colour_Look look);

inline bool Is_Colour_Kind(int kind) { return kind >= 1 && kind <= 6; }
inline bool Is_Timer_Kind(int kind) { return kind >= 150 && kind <= 209; }
inline bool Is_Glass_Cover(int cover) { return cover >= 110 && cover <= 119; }
// Kinds that sit in a cell but never take part in a run.
inline bool Is_Obstacle_Kind(int k) { return k == 30 || k == 90 || k == 100 || k == 140 || k == 145 || k == 146; }
inline bool Is_Direction(int d) { return d >= SLOT_DIRECTION_LEFT && d <= SLOT_DIRECTION_DOWN; }

// What a main-grid code makes, as the first fill reads it; unknown codes make a random colour.
bool Is_Known_Main_Code(int code);
