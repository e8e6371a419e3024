// A stage map as plain records in memory (what its three files hold), the files' names, and
// the problems the reader and the validator report about a stage. No engine dependency.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Map_Info.h"

struct Stage_Map {
    Map_Info Header;
    int32_t Area_Total;              // areas 0 .. Area_Total - 1 belong to the stage
    int32_t Area_Pos[MAP_AREA_MAX];  // layout slot (0..5) of each area
    DATA_AREA_INFO Area[MAP_AREA_MAX];

    Stage_Map();
    Stage_Map(const Stage_Map&) = delete;
    Stage_Map& operator=(const Stage_Map&) = delete;
    void Reset();  // no area, zero header, every record freed
};

// Header, area count, slots and the records of the stage's areas (records past the count
// are not part of the stage and are not compared).
bool operator==(const Stage_Map& a, const Stage_Map& b);
inline bool operator!=(const Stage_Map& a, const Stage_Map& b) { return !(a == b); }

// The three file names of map number `number` (the stage index + 1, or the event map number).
struct Stage_Map_Names {
    std::string Main, Direction, Area;
};
Stage_Map_Names Stage_Map_File_Names(int32_t number, bool event);

enum class Map_Severity { Error, Warning };
enum class Map_File { None, Main, Direction, Area };

// One thing wrong with a stage, said so that a designer can find and fix it.
struct Map_Problem {
    Map_Severity Severity = Map_Severity::Error;
    Map_File File = Map_File::None;
    int32_t Line = 0;   // 1-based line of that file, 0 when none
    int32_t Area = -1;  // area index, -1 when none
    int32_t Col = -1;   // cell, -1 when none
    int32_t Row = -1;
    std::string Text;  // what is wrong, then what to do
    // The file's lines after this one are read out of place (later problems of that file
    // are left out, and the stage's content is not checked until it is fixed).
    bool Out_Of_Place = false;

    // "error: Map_007_A.txt line 12, area 1, cell (col 3, row 4): ..." (file names from
    // `names` when given, else "main file", "direction file", "area file").
    std::string Describe(const Stage_Map_Names* names = nullptr) const;
};

using Map_Problems = std::vector<Map_Problem>;

int Count_Errors(const Map_Problems& problems);
