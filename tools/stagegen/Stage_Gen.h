// Turns one stage recipe (a line of words, see Stage_Recipes.cpp) into a Stage_Map: the
// board shapes, the obstacles, the goals worked out from what was placed, the spawners at
// every chain head and the links between stacked areas. The same recipe and stage number
// always give the same bytes.
#pragma once

#include <string>
#include <vector>

#include "Stage_Map.h"

namespace stagegen {

const int kStage_Count = 420;
const int kEvent_Count = 15;
const int kChapter_Size = 60;

// Builds the stage; false with `error` saying which word failed and why. A stage that is
// built has passed the map validator with no problem at all. `three_star` is the three-star
// score when the recipe names none ($<n>); 0 works one out from the moves.
bool Build_Stage(const char* recipe, int number, bool event, Stage_Map* map, std::string* error, int three_star = 0);

// The recipe line of map number `number` (1..420, or 1..15 for event maps); null outside.
const char* Recipe_Of(int number, bool event);

// The map file number of event `event` (1..3), event stage `stage` (0..4).
inline int Event_Map_Number(int event, int stage) { return (event - 1) * 5 + stage + 1; }

// A plain-text picture of a stage for reviewing designs by eye.
std::string Show_Stage(const Stage_Map& map);

}  // namespace stagegen
