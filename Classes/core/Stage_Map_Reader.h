// Reads the three text files of a stage map, held in memory, into a Stage_Map. The game's
// loader (CResource::Load_Map), the editor and the tools share it; no engine dependency.
//
// Lines end at CR only (CR LF is one end), fields are split at runs of TAB, numbers are
// read as their leading decimal digits (saturated to 32 bits), codes keep their low 8 bits.
// What the reader repairs, it reports in `problems`:
// - the area count is kept to 0..6; lists keep at most 64 entries but still consume all
//   the lines they announce; cells of the lists are kept to 0..8; a link to an area the
//   stage does not have is dropped; entries past the end of the file are not added;
// - a direction file that is short leaves 204 in the cells it does not cover.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Stage_Map.h"

// The bytes of one file, or a missing file.
struct Map_Text {
    const char* Data = nullptr;
    size_t Size = 0;
    bool Present = false;

    static Map_Text Missing() { return Map_Text(); }
    static Map_Text Of(const std::string& s) { return Map_Text{s.data(), s.size(), true}; }
    static Map_Text Of(const std::vector<uint8_t>& v) {
        return Map_Text{reinterpret_cast<const char*>(v.data()), v.size(), true};
    }
};

// The C library's decimal reading of a field (leading blanks, a sign, leading digits; no
// digits reads 0), saturated to 32 bits. True only when the field is exactly a number.
bool Read_Decimal(const char* field, int32_t* value);

// Header only: the targets of line 2 into the caller's header (nothing else is touched).
// False, with the header untouched, when the file is missing.
bool Read_Stage_Map_Targets(const Map_Text& main, Map_Info* header);

// The whole map. The map is reset first. False when the stage has no area (the main file
// is missing or announces none), which the game treats as a missing map.
bool Read_Stage_Map(const Map_Text& main, const Map_Text& direction, const Map_Text& area, Stage_Map* map,
                    Map_Problems* problems = nullptr);
