// A stage's three map files replaced as one set, so that a save cut short at any point (a
// kill, a full disk, a power cut) leaves either the whole old set or the whole new one.
//
// Saving writes the three new files beside the old ones ("<name>.new"), then the set record
// "<main name without .txt>.set" (each file's name, size and hash), and only then renames the
// new files over the old. Writing the record is the moment the save happens: before it the old
// set stands (the new files are thrown away at the next look), after it the new one (a rename
// left undone is finished at the next look). Files without a record (the packaged stages,
// copies made by hand) are taken as they are. No engine dependency.
#pragma once

#include <cstdint>
#include <string>

#include "Stage_Map.h"

// Writes the map's three files into `folder` (ending with '/') as one set. False, with the
// reason in `error`, when the new set could not be made whole; the old set then still stands,
// unless the failure came after the record was written (`error` says so), in which case the
// next Check_Stage_Map_Set finishes the save.
bool Write_Stage_Map_Set(const Stage_Map& map, const std::string& folder, int32_t number, bool event,
                         std::string* error = nullptr);

enum class Map_Set_State {
    Whole,     // the three files are one set (or there is no record to compare them with)
    Finished,  // a save cut short after its record was written has been finished: one set
    Mixed,     // the files do not match their record: not one save's files
};

// Finishes or throws away what a save cut short left, then says whether the stage's files
// in `folder` are one set. `detail` names the files that do not belong.
Map_Set_State Check_Stage_Map_Set(const std::string& folder, int32_t number, bool event, std::string* detail = nullptr);
