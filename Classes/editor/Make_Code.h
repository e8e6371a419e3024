// The editor's pictures of the map codes: which layer of a cell a code is drawn on and with
// which sprite frame. The cell views, the palette and the piece chooser all draw from here.
#pragma once

#include "Board_Codes.h"

enum class Make_Layer { None, Main, Top, Bottom };

// The layer a code is drawn on; None for a code the editor has no picture for.
Make_Layer Make_Code_Layer(int code);

// The sprite frame of a code, or null when the editor has no picture for it.
// Timer pieces show the colour the board plays them in (Get_Bomb_Kind): bands of ten run blue,
// green, orange, pink, purple, yellow, the order of the jelly colours 1 to 6.
const char* Make_Code_Frame(int code);

// The i-th code of a band that has a picture (0 its first code); -1 past them.
inline int Make_Code_Pictured(const Code_Range& band, int i) {
    return i >= 0 && band.First + i <= band.Last_Pictured ? band.First + i : -1;
}
