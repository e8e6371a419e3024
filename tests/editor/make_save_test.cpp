// The editor's save as a designer meets it: the three files replaced as one set (a kill at any
// step leaves the whole old set or the whole new one, and a mixed set is reported when loaded),
// the map's problems shown before writing, and the back key asking before unsaved edits go.
// Also every shipped stage loaded and saved back byte for byte.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "Atomic_File.h"
#include "Editor_Fixture.h"
#include "Global_Func.h"
#include "Scene_Title.h"
#include "Stage_Map_Set.h"
#include "Stage_Map_Writer.h"

namespace edit_test {
namespace {

class Make_Save_Test : public Editor_Test {
protected:
    void TearDown() override {
        Atomic_File_Set_Fault_Hook(nullptr);
        Editor_Test::TearDown();
    }

    // The three files of stage 7 as they are in the writable folder.
    std::string Set_Now() const {
        return Read_Writable("Map_007.txt") + Read_Writable("Map_007_D.txt") + Read_Writable("Map_007_A.txt");
    }

    std::string Text_Of_Document() const {
        Stage_Map map;
        make_->Get_Stage_Map(&map);
        const Stage_Map_Text t = Format_Stage_Map(map);
        return t.Main + t.Direction + t.Area;
    }
};

TEST_F(Make_Save_Test, AKillAtAnyStepOfASaveLeavesTheOldSetOrTheNew) {
    // The old set: stage 7 as first saved. The new: one more piece and another move count.
    make_->Set_Stage(7);
    make_->Get_MAP_INFO()->Moves = 20;
    make_->Save();
    const std::string old_set = Set_Now();
    ASSERT_EQ(old_set, Text_Of_Document());
    Stage_Map old_map;
    make_->Get_Stage_Map(&old_map);
    make_->Get_Record(0)->Base.Set(4, 4, 3);
    make_->Get_MAP_INFO()->Moves = 30;
    const std::string new_set = Text_Of_Document();
    ASSERT_NE(old_set, new_set);

    // Every step the save takes: each open, chunk written, flush, sync, close and rename.
    int steps = 0;
    Atomic_File_Set_Fault_Hook([&steps](Atomic_File_Step, size_t) {
        ++steps;
        return false;
    });
    make_->Save();
    Atomic_File_Set_Fault_Hook(nullptr);
    ASSERT_EQ(new_set, Set_Now());
    ASSERT_GT(steps, 15);

    const std::string folder = g_Get_File_Path("");
    int saw_old = 0, saw_new = 0;
    for (int kill_at = 1; kill_at <= steps + 1; ++kill_at) {
        SCOPED_TRACE("killed before step " + std::to_string(kill_at));
        // The old set back in place, as a save made it.
        ASSERT_TRUE(Write_Stage_Map_Set(old_map, folder, 7, false));
        ASSERT_EQ(old_set, Set_Now());

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int n = 0;
            Atomic_File_Set_Fault_Hook([&n, kill_at](Atomic_File_Step, size_t) {
                if (++n == kill_at) ::_exit(0);  // the process dies here, mid-save
                return false;
            });
            make_->Save();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(child, ::waitpid(child, &status, 0));

        // What the next look at the stage finds: one whole set, never a mix.
        std::string detail;
        const Map_Set_State state = Check_Stage_Map_Set(folder, 7, false, &detail);
        EXPECT_NE(Map_Set_State::Mixed, state) << detail;
        const std::string now = Set_Now();
        EXPECT_TRUE(now == old_set || now == new_set);
        saw_old += now == old_set;
        saw_new += now == new_set;
        for (const char* left : {"Map_007.txt.new", "Map_007_D.txt.new", "Map_007_A.txt.new", "Map_007.set.tmp"}) {
            EXPECT_EQ("", Read_Writable(left)) << left;
        }
    }
    EXPECT_GT(saw_old, 0);
    EXPECT_GT(saw_new, 0);
}

TEST_F(Make_Save_Test, ALoadThatFindsFilesOfTwoSavesSaysSo) {
    make_->Set_Stage(7);
    make_->Save();
    Take_Message();
    make_->Get_MAP_INFO()->Moves = 44;
    make_->Save();
    Take_Message();
    // A directions file put back from elsewhere.
    Write_Writable("Map_007_D.txt", "Area\t0\r\n");
    Pick_Stage(7);
    const std::string said = Take_Message();
    EXPECT_NE(std::string::npos, said.find("Map_007_D.txt")) << said;
    EXPECT_NE(std::string::npos, said.find("섞여")) << said;
    // The two files that belong together are left alone; nothing is lost.
    EXPECT_EQ(44, make_->Get_MAP_INFO()->Moves);
}

TEST_F(Make_Save_Test, TheMapsProblemsShowBeforeWritingAndTheDesignerMayStillSave) {
    make_->Set_Stage(9);
    // A generator on a cell not in use, and no use rectangle at all.
    Go_Step(Scene_Make::STEP_STRUCTURE);
    Press(kShape_Block);
    Touch_Cell(8, 0);
    Press(kSave);
    ASSERT_TRUE(make_->Get_Box().Get_Visible());
    const std::string question = make_->Get_Box().Get_Message()->text();
    EXPECT_EQ(0u, question.find("이 맵에 문제가")) << question;
    EXPECT_NE(std::string::npos, question.find("no cell of the area is in use")) << question;
    EXPECT_EQ("", Read_Writable("Map_009.txt")) << "nothing is written before the answer";
    Press(kYes);
    EXPECT_EQ(0u, Take_Message().find("저장했습니다"));
    EXPECT_NE("", Read_Writable("Map_009.txt"));
    EXPECT_NE("", Read_Writable("Map_009_A.txt"));
}

TEST_F(Make_Save_Test, TheBackKeyWithUnsavedEditsAsksFirst) {
    // Nothing changed: the back key leaves at once.
    EXPECT_FALSE(make_->Has_Unsaved_Edits());
    Go_Step(Scene_Make::STEP_STRUCTURE);
    Press(kShape_Block);
    Touch_Cell(8, 0);
    ASSERT_TRUE(make_->Has_Unsaved_Edits());
    back();
    step(2, 10);
    ASSERT_EQ(make_, Editor()) << "the editor is still running";
    ASSERT_TRUE(make_->Get_Box().Get_Visible());
    EXPECT_EQ(Make_Box::TYPE_LEAVE, make_->Get_Box().Get_Type());
    // NO keeps the edits and the editor; so does the back key a second time.
    Press(kNo);
    EXPECT_EQ(make_, Editor());
    EXPECT_EQ(1, make_->Get_Record(0)->Create_Count);
    back();
    step(2, 10);
    back();
    step(2, 10);
    EXPECT_EQ(make_, Editor());
    EXPECT_FALSE(make_->Get_Box().Get_Visible());
    // The close item asks too; YES leaves without saving.
    Press(kClose);
    ASSERT_TRUE(make_->Get_Box().Get_Visible());
    Press(kYes);
    step(2, 10);
    EXPECT_EQ("Scene_Title", sceneName());
    EXPECT_EQ("", Read_Writable("Map_000.txt"));
}

TEST_F(Make_Save_Test, SavedEditsLeaveWithoutAQuestion) {
    Go_Step(Scene_Make::STEP_STRUCTURE);
    Press(kShape_Block);
    Touch_Cell(8, 0);
    make_->Set_Stage(5);
    Press(kSave);
    Press(kYes);
    Take_Message();
    back();
    step(2, 10);
    EXPECT_EQ("Scene_Title", sceneName());
}

// Every shipped stage set, loaded in the editor from the package and saved: the same bytes.
TEST_F(Make_Save_Test, EveryShippedStageLoadsAndSavesBackByteForByte) {
    Add_Packaged_Stages();
    int compared = 0;
    for (int stage = 1; stage <= Scene_Make::kStage_Max; ++stage) {
        const bool event = stage > Scene_Make::kEvent_Base;
        const Stage_Map_Names n = Stage_Map_File_Names(event ? stage - Scene_Make::kEvent_Base : stage, event);
        make_->Load(stage);
        ASSERT_FALSE(make_->Get_Box().Get_Visible()) << n.Main << ": " << make_->Get_Box().Get_Message()->text();
        make_->Save();
        make_->Get_Box().Set_Visible(false);
        make_->Set_Run(true);
        for (const std::string* f : {&n.Main, &n.Direction, &n.Area}) {
            const std::string shipped = test::Read_File(std::string(QUILLON_SOURCE_DIR) + "/assets/Images/" + *f);
            ASSERT_FALSE(shipped.empty()) << *f;
            ASSERT_EQ(shipped, Read_Writable(*f)) << *f;
            ++compared;
        }
    }
    EXPECT_EQ(1305, compared);
}

}  // namespace
}  // namespace edit_test
