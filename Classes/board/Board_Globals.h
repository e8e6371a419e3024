// Program-wide play flags the board reads and writes. The stage scene shares some of them
// (score change, the explosion freeze); `g_Match_Move_DEV` lives with the other developer
// switches and `g_MUSIC_TYPE` with the sounds.
#pragma once

extern bool g_bBIG_CROSS;        // while set no piece moves and nothing refills
extern int g_CHK_Score_Change;   // 1 once a count-up first goal is reached
extern int g_Score_Combo;        // +5 per removing match pass since the touch
extern int g_SOUND_BLOCK_COMBO;  // removing match passes since the touch
extern int g_Seed_Rand;          // offset of the projectile aim, 0 at each turn's start

// Break-sound flags: set when something breaks, played one per frame by the board.
extern int g_SOUND_JAM_BREAK;
extern int g_SOUND_CRACKER_BREAK;
extern int g_SOUND_GLASS_CAP_BREAK;
extern int g_SOUND_WAFFLE_BREAK;
extern int g_SOUND_CAKE_BREAK;
extern int g_SOUND_CHIP_BREAK;
extern int g_SOUND_RIBBON_BREAK;
extern int g_SOUND_BLOCK_EXPLOSION;

// Every flag above, the developer switch and the music type back to their start values.
void Reset_Board_Globals();
