// The swaps a player could make on the area being played, read from the board's public state:
// for the screen tour's stand-in player and the tests' bots. The game itself never asks.
#pragma once

#include <tuple>
#include <vector>

#include "engine/types.h"

class Stage;

struct Board_Swap {
    int col, row, dcol, drow;  // the touched cell and the way to its neighbour
    bool operator<(const Board_Swap& o) const { return std::tie(col, row, dcol, drow) < std::tie(o.col, o.row, o.dcol, o.drow); }
    bool operator==(const Board_Swap& o) const { return !(*this < o) && !(o < *this); }
};

// Every swap of two movable neighbours.
std::vector<Board_Swap> Board_List_Pairs(const Stage& stage);
// The pairs whose swap makes a run of three, a 2 x 2 square, brings two specials together or
// moves a colour bomb.
std::vector<Board_Swap> Board_List_Swaps(const Stage& stage);
// What one of those swaps is worth to a player who wants the stage's goals: the pieces its own
// match clears, the specials it makes or sets off, the covers, underlays and obstacles it hits
// and the pieces to bring down that it lets fall. Cascades are not foreseen.
double Board_Swap_Worth(const Stage& stage, const Board_Swap& swap);

// Where a finger touches cell (col, row) of an area on the screen, with the camera where it is
// now; far off the screen for an area the board does not have.
eng::Vec2 Board_Cell_Point(const Stage& stage, int area, int col, int row);
