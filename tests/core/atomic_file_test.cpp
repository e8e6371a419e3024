// The one writer every file goes through: the order of its steps, the folder synced after the
// rename (a file written for the first time survives a power cut only with its folder entry),
// and what a failure of each step leaves.
#include <string>
#include <utility>
#include <vector>

#include "Core_Test.h"

namespace test {
namespace {

using std::string;

class Atomic_File : public Core_Test {};

TEST_F(Atomic_File, TheFolderIsSyncedOnceTheNewNameIsInPlace) {
    std::vector<std::pair<Atomic_File_Step, size_t>> steps;
    Atomic_File_Set_Fault_Hook([&](Atomic_File_Step step, size_t offset) {
        steps.push_back({step, offset});
        return false;
    });
    const string bytes(1100, 'x');
    string error;
    ASSERT_TRUE(Atomic_Write_File(Path("new.bin"), bytes.data(), bytes.size(), &error)) << error;
    Atomic_File_Set_Fault_Hook(nullptr);
    const std::vector<std::pair<Atomic_File_Step, size_t>> expected = {
        {Atomic_File_Step::Open, 0},     {Atomic_File_Step::Write, 0},     {Atomic_File_Step::Write, 512},
        {Atomic_File_Step::Write, 1024}, {Atomic_File_Step::Flush, 1100},  {Atomic_File_Step::Sync, 1100},
        {Atomic_File_Step::Close, 1100}, {Atomic_File_Step::Rename, 1100}, {Atomic_File_Step::Sync_Folder, 1100},
    };
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(Read("new.bin"), bytes);
}

// Before the rename a failure leaves the old file; a failed folder sync leaves the new one, whole,
// and is reported all the same.
TEST_F(Atomic_File, EachFailedStepIsReported) {
    for (Atomic_File_Step failing :
         {Atomic_File_Step::Open, Atomic_File_Step::Write, Atomic_File_Step::Flush, Atomic_File_Step::Sync,
          Atomic_File_Step::Close, Atomic_File_Step::Rename, Atomic_File_Step::Sync_Folder}) {
        Write("file.bin", "old");
        Atomic_File_Set_Fault_Hook([failing](Atomic_File_Step step, size_t) { return step == failing; });
        string error;
        EXPECT_FALSE(Atomic_Write_File(Path("file.bin"), "new", 3, &error)) << static_cast<int>(failing);
        Atomic_File_Set_Fault_Hook(nullptr);
        const bool renamed = failing == Atomic_File_Step::Sync_Folder;
        EXPECT_EQ(Read("file.bin"), renamed ? "new" : "old") << static_cast<int>(failing);
        EXPECT_EQ(error.rfind(renamed ? "folder sync" : "", 0), 0u) << error;
        EXPECT_FALSE(Exists("file.bin.tmp"));
    }
}

TEST_F(Atomic_File, OnlyTheTemporaryFilesOfUnfinishedWritesAreLeftovers) {
    for (const char* name : {"a.tmp", "root.txt.tmp", "x.tmp.keep", "tmp", ".tmp", "keep.txt"}) Write(name, "x");
    EXPECT_EQ(Atomic_File_Remove_Leftovers(writable()), 2);
    for (const char* name : {"a.tmp", "root.txt.tmp"}) EXPECT_FALSE(Exists(name)) << name;
    for (const char* name : {"x.tmp.keep", "tmp", ".tmp", "keep.txt"}) EXPECT_TRUE(Exists(name)) << name;
    EXPECT_EQ(Atomic_File_Remove_Leftovers(""), 0) << "no folder, nothing looked at";
}

}  // namespace
}  // namespace test
