// Writes a Stage_Map as its three text files, byte for byte as the map reader takes them:
// one TAB between fields, CR LF after every line, numbers in decimal. Shared by the editor and
// the stage tools; no engine dependency.
//
// Both layers are always written ("[Bottom]" and "[Top]" with their grids; an absent layer as
// zeros) and so is the direction grid (204 where absent). Counts are kept to 0..64 and the
// area count to 0..6; the header's time is not written.
#pragma once

#include <cstdint>
#include <string>

#include "Stage_Map.h"

struct Stage_Map_Text {
    std::string Main, Direction, Area;
};

Stage_Map_Text Format_Stage_Map(const Stage_Map& map);

// Writes the three files of map number `number` into `folder` (a path ending with '/', or
// empty for the current folder), each through the atomic writer in binary mode. On a failure
// the file concerned keeps its old content, the others are still written, and `error` says
// which failed.
bool Write_Stage_Map(const Stage_Map& map, const std::string& folder, int32_t number, bool event, std::string* error = nullptr);
