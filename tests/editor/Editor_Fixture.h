// The editor opened headless in the game harness, with 52 x 52 stand-ins for every piece
// frame so the palette and the chooser can be touched, and helpers that tap where the
// editor's controls are.
#pragma once

#include "engine/files.h"

#include <string>
#include <vector>

#include "Make_Code.h"
#include "Scene_Make.h"
#include "Stage_Map.h"
#include "engine/input.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/platform.h"
#include "engine/sprite.h"
#include "support/Harness.h"

namespace edit_test {

// Screen points of the controls.
const eng::Vec2 kExit(70, 60), kLoad(200, 60), kSave(360, 60), kArea(240, 30);
const eng::Vec2 kArea_Left(20, 30), kArea_Right(460, 30), kStep_Left(120, 785), kStep_Right(360, 785);
const eng::Vec2 kMatch(10, 790), kClose(450, 750);
const eng::Vec2 kShape_Box(50, 730), kShape_Slot(140, 730), kShape_Block(240, 730), kShape_Connect(340, 730);
const eng::Vec2 kCount_Box(50, 680), kCount_Slot(140, 680), kCount_Block(240, 680), kCount_Connect(340, 680);
const eng::Vec2 kDir[5] = {{0, 0}, {90, 690}, {190, 690}, {290, 690}, {390, 690}};  // by direction mode 1..4
const eng::Vec2 kGoals(40, 755), kHeader(40, 725);
const eng::Vec2 kYes(190, 320), kNo(290, 320), kOK(240, 320);
const eng::Vec2 kArea_OK(100, 150), kArea_Cancel(100, 70);
const eng::Vec2 kSlot_OK(50, 150);
const eng::Vec2 kSet_OK(50, 20), kSet_Cancel(100, 20), kSet_Reset(240, 80);
const eng::Vec2 kBlock_Cancel(100, 20);
const eng::Vec2 kPicker_Cancel(100, 70);

inline eng::Vec2 Cell(int col, int row) { return eng::Vec2(32 + 52.0f * row, 141 + 52.0f * col); }
inline eng::Vec2 Palette(int j) { return j < 8 ? eng::Vec2(35 + 57.0f * j, 680) : eng::Vec2(35 + 57.0f * (j - 8), 620); }
inline eng::Vec2 Page_Slot(int k) { return eng::Vec2(140 + 100.0f * (k % 3), k < 3 ? 600 : 700); }
inline eng::Vec2 List_Slot(int j) { return eng::Vec2(240, 400 - 70.0f * j); }
inline eng::Vec2 Key(int d) { return d < 5 ? eng::Vec2(90 + 80.0f * d, 230) : eng::Vec2(90 + 80.0f * (d - 5), 150); }
inline eng::Vec2 Field(int i) {
    static const eng::Vec2 kFields[11] = {{280, 770}, {400, 770}, {280, 720}, {400, 720}, {280, 670}, {400, 670},
                                          {350, 620}, {350, 570}, {350, 520}, {350, 470}, {350, 420}};
    return kFields[i];
}
// Cell i of the chooser for family `type`.
inline eng::Vec2 Chooser_Cell(int type, int i) {
    if (type == 11) return eng::Vec2(50 + 90.0f * (i % 5), 750 - 65.0f * (i / 5));
    return eng::Vec2(50 + 70.0f * (i % 6), 400 - 80.0f * (i / 6));
}

class Editor_Test : public test::Game_Harness {
protected:
    void SetUp() override {
        Game_Harness::SetUp();
        // Without the packaged stages: a stage never saved in the writable folder opens empty.
        // (Tests of the packaged stages add them back with Add_Packaged_Stages.)
        eng::rt().files().setAssetRoot(test::Fixture_Path("game"));
        eng::rt().files().addAssetRoot(std::string(QUILLON_BINARY_DIR) + "/assets");
        for (int code = 0; code < 256; ++code) {
            if (const char* f = Make_Code_Frame(code)) Add_Frame(f, 52, 52);
        }
        Add_Frame("block_ginger_dish.png", 52, 52);
        Add_Frame("bg_panel.png", 232, 280);
        Add_Frame("btn_x.png", 40, 40);
        // The editor holds some 6,000 nodes; the tests look at the tree, not at what is drawn.
        eng::rt().setRenderer(nullptr);
        Open();
    }

    // The package as the launched game finds it: the committed assets first, "Images" searched.
    static void Add_Packaged_Stages() {
        eng::rt().files().setAssetRoot(std::string(QUILLON_SOURCE_DIR) + "/assets");
        eng::rt().files().addAssetRoot(std::string(QUILLON_BINARY_DIR) + "/assets");
        eng::rt().files().setSearchPaths({"Images"});
    }

    static void Add_Frame(const std::string& name, float w, float h) {
        eng::SpriteFrame f;
        f.rect = eng::Rect(0, 0, w, h);
        f.original = eng::Size(w, h);
        f.name = name;
        eng::rt().frames().addFrame(name, f);
    }

    void Open() {
        eng::rt().runWithScene(Scene_Make::scene());
        step(1, 10);
        make_ = Editor();
        ASSERT_NE(nullptr, make_);
    }

    static Scene_Make* Editor() {
        eng::Scene* s = eng::rt().runningScene();
        if (!s || s->children().empty()) return nullptr;
        return dynamic_cast<Scene_Make*>(s->children().front());
    }

    // A menu item fires once its press has grown and shrunk back.
    void Press(eng::Vec2 p) {
        tap(p);
        step(6, 10);
    }
    // A touch the editor itself handles (cells, palette, panels' own touches): down and up,
    // taken at once.
    void Touch(eng::Vec2 p) {
        eng::rt().input().touchBegan(p);
        eng::rt().input().touchEnded(p);
    }
    void Touch_Cell(int col, int row) { Touch(Cell(col, row)); }
    // The same, handed straight to the editor (for long runs of touches off every menu).
    void Fast_Touch(eng::Vec2 p) {
        eng::Touch t;
        t.location = t.startLocation = p;
        make_->onTouchBegan(t);
        make_->onTouchEnded(t);
    }
    void Fast_Cell(int col, int row) { Fast_Touch(Cell(col, row)); }
    void Drag_Cells(eng::Vec2 from, eng::Vec2 to) {
        eng::rt().input().touchBegan(from);
        eng::rt().input().touchMoved(to);
        eng::rt().input().touchEnded(to);
    }
    void Go_Step(int s) {
        while (make_->Get_Step() < s) Press(kStep_Right);
        while (make_->Get_Step() > s) Press(kStep_Left);
    }

    // Picks from the palette family at `cell` the chooser's cell i.
    void Choose(int cell, int i) {
        Touch(Palette(cell));
        Touch(Chooser_Cell(make_->Get_Box_Block().Get_Type(), i));
    }

    // Scrolls the picker so entry `index` sits at screen y 400, and taps it.
    void Pick_Stage(int stage) {
        Press(kLoad);
        const int i = stage - 1;
        const float row_y = 780 - 40.0f * static_cast<float>(i / 4);
        make_->Get_Box_Stage().Get_Panel()->setPositionY(400 - row_y);
        step(1, 10);
        Touch(eng::Vec2(60 + 120.0f * static_cast<float>(i % 4), 400));
    }

    // Types `text` into field i of the open settings form.
    void Type_Field(int i, const std::string& text) {
        Fast_Touch(Field(i));
        Fast_Touch(kSet_Reset);
        for (char c : text) Fast_Touch(Key(c - '0'));
    }

    // Opens the settings form, sets the given fields, confirms.
    void Set_Header(const std::vector<std::pair<int, std::string>>& fields) {
        Go_Step(Scene_Make::STEP_PIECES);
        Press(kGoals);
        for (const auto& f : fields) Type_Field(f.first, f.second);
        Press(kSet_OK);
    }

    // Sets the area layout through the area panel: list slot j gets layout position pos[j].
    void Set_Layout(const std::vector<int>& pos) {
        Press(kArea);
        for (int j = 0; j < 6; ++j) {
            if (make_->Get_Box_Area().Get_Select(j) >= 0) Fast_Touch(List_Slot(j));
        }
        for (int p : pos) Fast_Touch(Page_Slot(p));
        Press(kArea_OK);
    }

    // The editor's message box: its text, then OK. "" when it is not showing.
    std::string Take_Message() {
        Make_Box& box = make_->Get_Box();
        if (!box.Get_Visible() || box.Get_Type() != Make_Box::TYPE_MESSAGE) return "";
        const std::string text = box.Get_Message()->text();
        Press(kOK);
        return text;
    }

    std::vector<eng::Platform::Message> Messages() const { return eng::rt().platform().messages(); }
    std::string Last_Message() const {
        auto m = Messages();
        return m.empty() ? std::string() : m.back().text;
    }
    std::string Text_Of(eng::LabelItem* item) const { return item && item->label() ? item->label()->text() : ""; }

    void Write_Writable(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(test::Write_File(writable() + name, bytes));
    }
    std::string Read_Writable(const std::string& name) const { return test::Read_File(writable() + name); }

    Scene_Make* make_ = nullptr;
};

}  // namespace edit_test
