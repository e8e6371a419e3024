// The editor's pictures of the map codes: which layer of a cell a code is drawn on and with
// which sprite frame. The cell views, the palette and the piece chooser all draw from here.
#pragma once

enum class Make_Layer { None, Main, Top, Bottom };

// The layer a code is drawn on; None for a code the editor has no picture for.
Make_Layer Make_Code_Layer(int code);

// The sprite frame of a code, or null when the editor has no picture for it.
// Timer pieces (150..209) show the colour the board plays them in: bands of ten run blue,
// green, orange, pink, purple, yellow, the order of the jelly colours 1 to 6.
const char* Make_Code_Frame(int code);

inline bool Make_Code_Is_Timer(int code) { return code >= 150 && code <= 209; }
