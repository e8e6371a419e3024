// Every file the game writes goes through here: the bytes go to "<name>.tmp" beside the
// target, every write is checked, the file is flushed and synced, then renamed over the old
// one. On any failure the old file stays whole. No engine dependency (the editor's map
// writer and tools use it too).
#pragma once

#include <cstddef>
#include <functional>
#include <string>

enum class Atomic_File_Step { Open, Write, Flush, Sync, Close, Rename };

// Writes the whole file. False on any failure; `error` (optional) says which step and why.
bool Atomic_Write_File(const std::string& path, const void* data, size_t size, std::string* error = nullptr);

// Renames a whole file over another (the last step of a save made of several files); the
// fault hook is asked with the Rename step and offset 0.
bool Atomic_File_Rename(const std::string& from, const std::string& to, std::string* error = nullptr);

// Tests: return true from the hook to make that step fail (the write step is asked once per
// chunk written, with its byte offset).
using Atomic_File_Fault_Hook = std::function<bool(Atomic_File_Step step, size_t offset)>;
void Atomic_File_Set_Fault_Hook(Atomic_File_Fault_Hook hook);
