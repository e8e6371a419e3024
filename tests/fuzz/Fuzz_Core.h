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

#define FUZZ_CHECK(cond)               \
    do {                               \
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

// An 8 x 6 RGBA picture, for readers that name picture files.
inline void Write_Tiny_Png(const char* name) {
    static const uint8_t kPng[85] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
                                     0x52, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x06, 0x08, 0x06, 0x00, 0x00, 0x00, 0xfe,
                                     0x05, 0xdf, 0xfb, 0x00, 0x00, 0x00, 0x1c, 0x49, 0x44, 0x41, 0x54, 0x08, 0x99, 0x63, 0x74,
                                     0xf8, 0xcf, 0xf0, 0x9f, 0xe1, 0x37, 0x2b, 0x03, 0x2e, 0xcc, 0xc2, 0x70, 0x43, 0x03, 0xa7,
                                     0xe4, 0x60, 0x51, 0x00, 0x00, 0xa2, 0x85, 0x31, 0x54, 0xa7, 0x4a, 0xec, 0x9b, 0x00, 0x00,
                                     0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    Write(name, kPng, sizeof kPng);
}

}  // namespace fuzz
