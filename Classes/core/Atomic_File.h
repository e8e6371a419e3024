// Every file the game writes goes through here: the bytes go to "<name>.tmp" beside the
// target, every write is checked, the file is flushed and synced, then renamed over the old
// one and the folder synced, so that the new name survives a power cut too. A failure before
// the rename leaves the old file whole; a failed folder sync leaves the new one in place, whole,
// but is reported all the same. No engine dependency (the editor's map writer and tools use it).
#pragma once

#include <cstddef>
#include <functional>
#include <string>

enum class Atomic_File_Step { Open, Write, Flush, Sync, Close, Rename, Sync_Folder };

// Writes the whole file. False on any failure; `error` (optional) says which step and why.
bool Atomic_Write_File(const std::string& path, const void* data, size_t size, std::string* error = nullptr);

// Renames a whole file over another (the last step of a save made of several files) and syncs
// the folder; the fault hook is asked with the Rename and Sync_Folder steps and offset 0.
bool Atomic_File_Rename(const std::string& from, const std::string& to, std::string* error = nullptr);

// Removes the "<name>.tmp" files that a write cut short (a kill, a power cut) left in the
// folder; returns how many. Run once at start, before anything is read or written there.
int Atomic_File_Remove_Leftovers(const std::string& folder);

// Tests: return true from the hook to make that step fail (the write step is asked once per
// chunk written, with its byte offset).
using Atomic_File_Fault_Hook = std::function<bool(Atomic_File_Step step, size_t offset)>;
void Atomic_File_Set_Fault_Hook(Atomic_File_Fault_Hook hook);
