// Reading and writing the fixed-layout save files in the writable folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Byte_Writer;

// False when the file does not exist (or cannot be opened). Otherwise `data` holds at most
// `size` bytes; a file shorter or longer than `size` gets one log line.
bool Save_File_Read(const char* name, size_t size, std::vector<uint8_t>& data);

// Writes the whole file through the atomic writer; `tries` attempts. A failure is logged once
// and the old file stays whole.
bool Save_File_Write(const char* name, const Byte_Writer& bytes, int tries = 1);

// ---- kept files ----
//
// The files that hold what a player owns keep their bytes exactly as they are, with two side
// files beside them: "<name>.sum", the checksums of the content just written, of the content it
// replaces and of the previous good version (so a write cut short anywhere still loads), and
// "<name>.prev", that previous good version. A file that is the wrong size, fails its checksum
// or fails its caller's range check is moved aside as "<name>.bad-<n>" (kept, never deleted)
// and the previous good version is loaded instead. A file written before its checksum existed
// loads on its size and range check alone.

// What a kept file's content already holds, bound to that very content by its checksum.
struct Save_Mark {
    uint32_t purchase = 0;     // the last purchase record credited into it
    uint32_t daily_bonus = 0;  // the day (yyyymmdd) of the last daily bonus credited into it
};

enum class Kept_Source {
    None,  // no such file, nor a previous version: a first run
    Lost,  // there was one, but nothing of it could be used
    Current,
    Previous,  // the current one was damaged or missing; its previous good version
};

// Every field of a file of the right size within its range.
using Kept_Check = bool (*)(const std::vector<uint8_t>& data);

// `check` may be null. With `usePrevious` false a damaged file gives Lost, never its previous
// version (for a file whose older content would mean something else).
Kept_Source Kept_File_Read(const char* name, size_t size, Kept_Check check, std::vector<uint8_t>& data, Save_Mark* mark = nullptr,
                           bool usePrevious = true);

// Writes the previous good version, the checksums, then the file, each through the atomic
// writer; `tries` attempts of the whole. False (logged once) when the file itself could not be
// written: whatever is on disk then still loads.
bool Kept_File_Write(const char* name, const Byte_Writer& bytes, const Save_Mark& mark = Save_Mark(), int tries = 1);
