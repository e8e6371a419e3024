// Stage maps made in code for board tests and benchmarks: small fixtures written as text, a
// named corpus (plain stages of 6 and 4 colours, each gravity direction, areas joined by links,
// six areas, a crowded 3-colour stage) and seeded random stages.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "Stage_Map.h"

namespace test {

// One area from nine lines, the top line (col 8) first, nine tokens each:
//   "."    the cell is not used
//   "n"    a used cell with main code n (0: a random colour)
//   "n*"   the same, and new pieces enter there
// Every cell takes `gravity`; a full area of one rectangle per used run of each line.
void Area_From_Text(DATA_AREA_INFO* area, const std::vector<std::string>& lines, uint8_t gravity = 204);
// A full 9 x 9 area with spawners on the cells where its gravity starts.
void Area_Full(DATA_AREA_INFO* area, uint8_t gravity);
// Spawners on every used cell that nothing in its area flows into and no link reaches.
void Add_Spawners_At_Heads(Stage_Map* map, int area);
// A 9 x 9 grid of 5 colours with no run and no move: colour (row + 2 col) mod 5 + 1. Cells can
// be overridden; spawners go on the top line when asked.
std::vector<std::string> Pattern_Lines(bool spawners, const std::vector<std::tuple<int, int, std::string>>& cells = {});
// The pattern with two moves: (2,2) right makes a run of three on line 2 and a cascade in
// column 0; (2,0) up is the other.
std::vector<std::string> Cascade_Lines();

// Header: colours, moves, up to three (type, count) goals.
void Set_Header(Stage_Map* map, int colours, int moves, int t0, int c0, int t1 = 0, int c1 = 0, int t2 = 0, int c2 = 0);
// Adds an area in `slot` and returns it (areas keep the order they are added in).
DATA_AREA_INFO* Add_Area(Stage_Map* map, int slot);

// Plain stages, each gravity, areas joined by links, six areas, a crowded 3-colour stage, and
// one stage per obstacle goal (crackers, jam, sugar, waffles, gingerbread men, candy,
// ladybugs), one of cakes, cookies, glass, cages and pickups, one of timer pieces and one that
// starts with specials.
enum class Corpus {
    Plain6,
    Plain4,
    Left,
    Right,
    Up,
    Down,
    Links3,
    Six,
    Crowded3,
    Crackers,
    Jam,
    Sugar,
    Waffles,
    Ginger,
    Candy,
    Ladybugs,
    Cakes,
    Timers,
    Specials
};
const std::vector<Corpus>& All_Corpus();
std::string Corpus_Name(Corpus c);
void Make_Corpus(Corpus c, Stage_Map* map);

// Varied playable stages: 1 to 3 areas (joined by links), 4 to 6 colours, any gravity, a few
// cakes and crackers.
void Make_Random_Stage(long seed, Stage_Map* map);

// Stages where a link leads into a cell of area 0 that area 0 feeds too. Their goal is two
// crackers of three lives in the bottom corners of each area, so the board stays on area 0
// for a good while.
//
// Area 0 full with gravity down except its top line, which flows right from a spawner at (8,0);
// area 1 full with gravity down; a link from area 1's (0,4) to area 0's (8,4).
void Make_Link_Side_Feed(Stage_Map* map);

// Area 0 falls down but for one line through the far cell, whose gravity is `feed` (the cell is
// fed from the upstream side of that line; a sideways line is the top one), or the far cell is
// a spawner on a column falling down (`feed` LINK_FEED_SPAWNER); the far cell ends that line,
// or sits in its middle (a spawner at its top). Area 1 falls by `source` and links into the far
// cell from the middle of its downstream edge. A chain puts area 2 behind area 1, linked into
// area 1's head; two links have area 2 link into the far cell as well. Area 2 falls by the
// direction after `source`, so no two linked areas share a gravity but where `source` is down.
const uint8_t LINK_FEED_SPAWNER = 0;
enum class Link_Shape { One, Chain, Two };
struct Link_Layout {
    uint8_t feed;
    bool at_end;
    uint8_t source;
    Link_Shape shape;
};
// Every feed, source gravity and shape, the far cell's place taking turns.
std::vector<Link_Layout> All_Link_Layouts();
std::string Link_Layout_Name(const Link_Layout& layout);
void Link_Far_Cell(const Link_Layout& layout, int* col, int* row);
void Make_Link_Stage(const Link_Layout& layout, Stage_Map* map);

}  // namespace test
