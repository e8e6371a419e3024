// Shared set-up of the core fuzz targets: a fake clock, a private writable folder (on tmpfs
// when there is one), no log output, and a reset of every global the readers touch.
#pragma once

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "Atomic_File.h"
#include "Game_Settings.h"
#include "Info.h"
#include "Purchase_Ledger.h"
#include "Status_Flags.h"
#include "engine/clock.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"

#define FUZZ_CHECK(cond)          \
    do {                          \
        if (!(cond)) __builtin_trap(); \
    } while (0)

namespace fuzz {

// Removes the folder and the save files in it when the fuzzer exits.
struct Folder_Cleanup {
    std::string path;
    ~Folder_Cleanup() {
        if (path.empty()) return;
        if (DIR* d = opendir(path.c_str())) {
            while (dirent* e = readdir(d)) {
                if (e->d_name[0] != '.') unlink((path + "/" + e->d_name).c_str());
            }
            closedir(d);
        }
        rmdir(path.c_str());
    }
};

inline const std::string& Folder() {
    static const std::string folder = [] {
        char shm[] = "/dev/shm/quillon_fuzz_XXXXXX";
        char tmp[] = "/tmp/quillon_fuzz_XXXXXX";
        const char* p = mkdtemp(shm);
        if (!p) p = mkdtemp(tmp);
        return p ? std::string(p) : std::string();
    }();
    static Folder_Cleanup cleanup{folder};
    static const std::string withSlash = folder.empty() ? std::string("/tmp/") : folder + "/";
    return withSlash;
}

inline eng::FakeClock& Clock() {
    static eng::FakeClock* clock = [] {
        auto c = std::make_unique<eng::FakeClock>();
        eng::FakeClock* raw = c.get();
        eng::rt().setClock(std::move(c));
        eng::setLogSink([](const std::string&) {});
        eng::rt().files().setWritablePath(Folder());
        eng::rt().files().setAssetRoot(Folder());
        return raw;
    }();
    return *clock;
}

// Every file an earlier input left (checksums, previous versions, files moved aside).
inline void Empty_Folder() {
    if (DIR* d = opendir(Folder().c_str())) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] != '.') unlink((Folder() + e->d_name).c_str());
        }
        closedir(d);
    }
}

// Fresh globals and an empty folder for one input.
inline void Reset() {
    Clock().setSeconds(1709640000);  // 2024-03-05 12:00 UTC
    Clock().setUtcOffsetMinutes(0);
    Empty_Folder();
    g_Info = Info();
    g_Purchase_Ledger.Reset();
    Reset_Game_Settings();
    Env_Set_Language_My("en");
    Atomic_File_Set_Fault_Hook(nullptr);
}

inline void Write(const char* name, const uint8_t* data, size_t size) {
    FILE* f = std::fopen((Folder() + name).c_str(), "wb");
    if (!f) return;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

inline void Remove(const char* name) { std::remove((Folder() + name).c_str()); }

}  // namespace fuzz
