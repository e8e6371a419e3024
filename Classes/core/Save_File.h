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
