// Checks a stage for everything that breaks it, stalls the board or makes it unwinnable,
// and says where and what to do. Errors must be fixed; warnings are probably mistakes. A
// stage the tools ship gives no problem at all. No engine dependency.
//
// Checked: the header (colours 3..6, moves, grade scores, target types and combinations);
// goals that can never be met (a target the map has no source for: crackers, gingerbread
// men and their boxes, jam, waffles, candy under glass, sugar cells and sugar to spread
// from, colours not in play, ladybug targets without their area; areas after the first
// with a first target that never moves play on; gingerbread men that reach no dish);
// areas (slots, used cells, codes on each layer, directions, spawners, boxes, links);
// placed pieces that match before the first move; gravity and link cycles; chain heads
// without a spawner. Reading the files also reports what the reader had to repair.
#pragma once

#include <cstdint>
#include <string>

#include "Stage_Map.h"
#include "Stage_Map_Reader.h"

// The records of one stage (as a generator holds them before writing).
Map_Problems Validate_Stage_Map(const Stage_Map& map);

// The three files of one stage, as text: what the reader repairs, then the records (not
// checked while a file has lines out of place: that is fixed first).
Map_Problems Validate_Stage_Texts(const Map_Text& main, const Map_Text& direction, const Map_Text& area);

// The three files of map number `number` in `folder` (a path ending with '/').
Map_Problems Validate_Stage_Files(const std::string& folder, int32_t number, bool event);
