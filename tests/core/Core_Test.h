// Shared set-up of the core tests: every global at its start value and a host that records every
// call.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Atomic_File.h"
#include "CResource.h"
#include "Game_Settings.h"
#include "Global_Func.h"
#include "Host_Activity.h"
#include "Info.h"
#include "Purchase_Ledger.h"
#include "Status_Flags.h"
#include "support/Recording_Host.h"
#include "engine/files.h"
#include "support/Test_Env.h"

namespace test {

// A folder of its own for one case of a table, in memory: the save files go there until it goes.
class Case_Folder {
public:
    explicit Case_Folder(const std::string& back) : dir_(Temp_Dir::Where::Memory), back_(back) {
        eng::rt().files().setWritablePath(dir_.path());
    }
    ~Case_Folder() { eng::rt().files().setWritablePath(back_); }
    std::string file(const std::string& name) const { return dir_.file(name); }
    const std::string& path() const { return dir_.path(); }

private:
    Temp_Dir dir_;
    std::string back_;
};

class Core_Test : public Engine_Test {
protected:
    void SetUp() override {
        Engine_Test::SetUp();
        Reset_Globals();
        Set_Host_Activity(&host_);
    }
    void TearDown() override {
        Set_Host_Activity(nullptr);
        Reset_Globals();
        Engine_Test::TearDown();
    }

    // Log lines counted from the last clearLogs().
    void clearLogs() { mark_ = logs().size(); }
    int logCount(const std::string& part) const {
        int n = 0;
        for (size_t i = mark_; i < logs().size(); ++i) n += logs()[i].find(part) != std::string::npos;
        return n;
    }

    // A new run of the game on the same folder: what a launch does before the first scene.
    void Relaunch() {
        g_Info = Info();
        g_Purchase_Ledger.Reset();
        Atomic_File_Remove_Leftovers(writable());
        g_Info.Load();
    }

    // The game is killed at the write step numbered `at` (from 0): from there on nothing more
    // reaches the disk.
    static void Kill_At(int at) {
        auto n = std::make_shared<int>(0);
        Atomic_File_Set_Fault_Hook([n, at](Atomic_File_Step, size_t) { return (*n)++ >= at; });
    }
    // How many write steps `run` makes.
    template <typename Run>
    static int Count_Write_Steps(Run run) {
        auto n = std::make_shared<int>(0);
        Atomic_File_Set_Fault_Hook([n](Atomic_File_Step, size_t) { return ++*n, false; });
        run();
        Atomic_File_Set_Fault_Hook(nullptr);
        return *n;
    }

    std::string Path(const std::string& name) const { return writable() + name; }
    std::string Read(const std::string& name) const { return Read_File(Path(name)); }
    bool Exists(const std::string& name) const;
    void Write(const std::string& name, const std::string& bytes) const { ASSERT_TRUE(Write_File(Path(name), bytes)); }

    Recording_Host host_;
    size_t mark_ = 0;
};

inline bool Core_Test::Exists(const std::string& name) const {
    FILE* f = std::fopen(Path(name).c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

// Little-endian bytes of a 32-bit value, for hand-written layouts.
inline std::string LE32(uint32_t v) {
    std::string s(4, 0);
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// Writes `bytes` at `offset` of `into`.
inline void Put(std::string& into, size_t offset, const std::string& bytes) { into.replace(offset, bytes.size(), bytes); }

}  // namespace test
