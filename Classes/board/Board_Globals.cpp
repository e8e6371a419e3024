/*
 * Holds the play flags shared across the board and puts them back to their start values in one
 * call.
 */
#include "Board_Globals.h"

#include "CResource.h"
#include "Global_Func.h"

bool g_bBIG_CROSS = false;
int g_CHK_Score_Change = 0;
int g_Score_Combo = 0;
int g_SOUND_BLOCK_COMBO = 0;
int g_Seed_Rand = 0;

int g_SOUND_JAM_BREAK = 0;
int g_SOUND_CRACKER_BREAK = 0;
int g_SOUND_GLASS_CAP_BREAK = 0;
int g_SOUND_WAFFLE_BREAK = 0;
int g_SOUND_CAKE_BREAK = 0;
int g_SOUND_CHIP_BREAK = 0;
int g_SOUND_RIBBON_BREAK = 0;
int g_SOUND_BLOCK_EXPLOSION = 0;

// A flag added above needs a line here too, or its value carries over past the reset. The last two
// are defined elsewhere.
void Reset_Board_Globals() {
    g_bBIG_CROSS = false;
    g_CHK_Score_Change = 0;
    g_Score_Combo = 0;
    g_SOUND_BLOCK_COMBO = 0;
    g_Seed_Rand = 0;
    g_SOUND_JAM_BREAK = g_SOUND_CRACKER_BREAK = g_SOUND_GLASS_CAP_BREAK = g_SOUND_WAFFLE_BREAK = 0;
    g_SOUND_CAKE_BREAK = g_SOUND_CHIP_BREAK = g_SOUND_RIBBON_BREAK = g_SOUND_BLOCK_EXPLOSION = 0;
    g_Match_Move_DEV = 0;
    g_MUSIC_TYPE = 0;
}
