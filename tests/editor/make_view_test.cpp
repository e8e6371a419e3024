// Cell and area views: which layer and frame each code draws, what clears what, hit-testing
// and the marks of a cell.
#include <gtest/gtest.h>

#include "CResource.h"
#include "Editor_Fixture.h"

namespace edit_test {
namespace {

// Checks how one Make_Area and its cells draw and answer touches, apart from the editor scene's
// own areas. SetUp puts a fresh area on its own layer in the running scene and keeps the cell at
// (4, 4). The tests feed that cell codes and marks, then read back frame names, label text and
// visibility. Some also drive the area as a whole through Reset, Set_Visible, Slot_Use and
// CHK_Collision, because a cell keeps state from one call to the next.
class Make_View_Test : public Editor_Test {
protected:
    void SetUp() override {
        // The base set-up goes first, because the layer below is added to the running scene.
        Editor_Test::SetUp();
        layer_ = eng::create<eng::Node>();
        eng::rt().runningScene()->addChild(layer_);
        area_.Init_Make_Area(nullptr, layer_, 0, CResource::Get_Area_Pos_X(0), CResource::Get_Area_Pos_Y(0));
        slot_ = area_.Get_Slot(4, 4);
    }

    // Everything a cell shows, in one line.
    std::string State(Make_Slot* s) const {
        // Hidden sprites and labels are written out too, with "-" in place of "+", so a change
        // behind a hidden layer still makes two states differ.
        std::string out;
        for (eng::Sprite* sp : {s->Get_Main(), s->Get_Top(), s->Get_Bottom(), s->Get_Box_Sprite(), s->Get_Use_Square()}) {
            out += sp->visible() ? sp->frameName() + "+ " : sp->frameName() + "- ";
        }
        for (eng::Label* l : {s->Get_Create_Label(), s->Get_Connect_Label(), s->Get_Direction_Label(), s->Get_Bomb_Label()}) {
            out += l->text() + (l->visible() ? "+ " : "- ");
        }
        return out;
    }

    eng::Node* layer_ = nullptr;
    Make_Area area_;
    Make_Slot* slot_ = nullptr;
};

TEST_F(Make_View_Test, EachCodeDrawsOnItsLayerWithItsFrame) {
    struct Row {
        int code;
        int layer;  // 0 main, 1 top, 2 bottom
        const char* frame;
    } rows[] = {{1, 0, "block_jelly_blue.png"},
                {6, 0, "block_jelly_yellow.png"},
                {13, 0, "block_cake_04.png"},
                {20, 2, "block_cracker_01.png"},
                {22, 2, "block_cracker_03.png"},
                {30, 0, "block_ginger.png"},
                {40, 2, "block_jam.png"},
                {51, 0, "block_jelly_green_ver.png"},
                {65, 0, "block_jelly_yellow_hori.png"},
                {72, 0, "block_jelly_orange_circle.png"},
                {80, 0, "block_jelly_special.png"},
                {91, 0, "block_waffle_02.png"},
                {100, 0, "block_candy.png"},
                {110, 1, "block_box_01.png"},
                {113, 1, "block_box_04.png"},
                {120, 1, "block_ribbon.png"},
                {130, 2, "block_sugar.png"},
                {141, 0, "block_cookie_02.png"},
                {145, 0, "block_moves_01.png"},
                {146, 0, "block_moves_02.png"},
                {150, 0, "block_jelly_blue_timer.png"},
                {165, 0, "block_jelly_green_timer.png"},
                {179, 0, "block_jelly_orange_timer.png"},
                {180, 0, "block_jelly_pink_timer.png"},
                {199, 0, "block_jelly_purple_timer.png"},
                {209, 0, "block_jelly_yellow_timer.png"},
                {240, 1, "link_01.png"},
                {254, 1, "link_15.png"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        // A plain code leaves an earlier countdown showing, so the cell has to be reset between
        // rows or one row could leak into the next.
        area_.Reset();
        slot_->Set_Block(r.code);
        eng::Sprite* layers[3] = {slot_->Get_Main(), slot_->Get_Top(), slot_->Get_Bottom()};
        // Exactly one of the three layers may show: for code 110 the top is visible while main and
        // bottom are not.
        for (int l = 0; l < 3; ++l) EXPECT_EQ(l == r.layer, layers[l]->visible());
        EXPECT_EQ(r.frame, layers[r.layer]->frameName());
        // The countdown belongs to codes 150 to 209, both ends included; the neighbouring rows 146
        // and 240 must not show it.
        EXPECT_EQ(r.code >= 150 && r.code <= 209, slot_->Get_Bomb_Label()->visible());
    }
}

TEST_F(Make_View_Test, UnlistedCodesChangeNothing) {
    // The cell is given a piece, a top cover and a dish first, so an unlisted code that cleared or
    // redrew one of them would alter the state line.
    slot_->Set_Block(3);
    slot_->Set_Block(110);
    slot_->Set_Box(true);
    const std::string before = State(slot_);
    // Several of these sit right beside codes the table above draws: 7 after 6, 14 after 13, 210
    // after 209, 239 before 240 and 255 after 254.
    for (int code : {7, 14, 92, 143, 147, 210, 255, 23, 56, 114, 239}) {
        slot_->Set_Block(code);
        EXPECT_EQ(before, State(slot_)) << code;
    }
}

TEST_F(Make_View_Test, ZeroClearsThePiecesButKeepsTheDishUntilReset) {
    // One code for each layer: 155 draws on main, 120 on top and 20 on the bottom, so the zero
    // below has all three to clear.
    slot_->Set_Block(155);
    slot_->Set_Block(120);
    slot_->Set_Block(20);
    slot_->Set_Box(true);
    EXPECT_EQ("10", slot_->Get_Bomb_Label()->text());
    slot_->Set_Block(0);
    EXPECT_FALSE(slot_->Get_Main()->visible());
    EXPECT_FALSE(slot_->Get_Top()->visible());
    EXPECT_FALSE(slot_->Get_Bottom()->visible());
    EXPECT_FALSE(slot_->Get_Bomb_Label()->visible());
    EXPECT_TRUE(slot_->Get_Box());

    area_.Reset();
    EXPECT_FALSE(slot_->Get_Box());
    slot_->Set_Box(true);
    // Hiding the area drops the dish flag as well, so it is not just a change of visibility.
    area_.Set_Visible(false);
    EXPECT_FALSE(slot_->Get_Box());
}

TEST_F(Make_View_Test, PlainCodeOverATimerKeepsTheCountdownUntilTheCellIsReset) {
    slot_->Set_Block(159);
    EXPECT_EQ("23", slot_->Get_Bomb_Label()->text());
    // Code 2 replaces the sprite's frame but does not touch the label that 159 switched on.
    slot_->Set_Block(2);
    EXPECT_EQ("block_jelly_green.png", slot_->Get_Main()->frameName());
    EXPECT_TRUE(slot_->Get_Bomb_Label()->visible());
    area_.Reset();
    EXPECT_FALSE(slot_->Get_Bomb_Label()->visible());
}

TEST_F(Make_View_Test, HitTestIsTheUseSquareShownOrNot) {
    // Cell centres are 52 apart: 32 + 8 * 52 = 448 across and 141 + 8 * 52 = 557 along the other
    // axis. The second index of Get_Slot moves x, as the (0, 1) case at x = 84 shows.
    EXPECT_EQ(area_.Get_Slot(0, 0), area_.CHK_Collision(32, 141));
    EXPECT_EQ(area_.Get_Slot(8, 8), area_.CHK_Collision(448, 557));
    EXPECT_EQ(area_.Get_Slot(0, 1), area_.CHK_Collision(84 - 23.5f, 141 + 23.5f));  // its corner
    // 26 is half the spacing, so this point lies midway between two cells, beyond both squares.
    EXPECT_EQ(nullptr, area_.CHK_Collision(32 + 26, 141));                          // the gap
    EXPECT_EQ(nullptr, area_.CHK_Collision(32, 141 + 26));
    EXPECT_EQ(nullptr, area_.CHK_Collision(240, 700));
    area_.Slot_Use(true, 0, 0, 0, 0);
    EXPECT_FALSE(area_.Get_Slot(0, 0)->Get_Use_Square()->visible());
    EXPECT_EQ(area_.Get_Slot(0, 0), area_.CHK_Collision(32, 141));
    EXPECT_EQ(nullptr, area_.Get_Slot(9, 0));
    EXPECT_EQ(nullptr, area_.Get_Slot(0, -1));
}

TEST_F(Make_View_Test, SlotUseMarksInclusiveRectanglesAndNothingReversed) {
    auto used = [&] {
        int n = 0;
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r) n += area_.Get_Slot(c, r)->Get_Use() ? 1 : 0;
        return n;
    };
    // The corners come as a pair of starts, then a pair of ends. Here the first index runs
    // backwards (3 to 2), in the next call the second one does (5 to 4), and neither marks a cell.
    area_.Slot_Use(true, 3, 0, 2, 8);
    area_.Slot_Use(true, 0, 5, 8, 4);
    EXPECT_EQ(0, used());
    area_.Slot_Use(true, 6, 6, 6, 6);
    EXPECT_EQ(1, used());
    area_.Slot_Use(true, 0, 0, 8, 8);
    EXPECT_EQ(81, used());
    // Rows 1 to 2 by 1 to 3 is 2 * 3 = 6 cells, which leaves 81 - 6 = 75.
    area_.Slot_Use(false, 1, 1, 2, 3);
    EXPECT_EQ(75, used());
    EXPECT_TRUE(area_.Get_Slot(1, 1)->Get_Use_Square()->visible());
}

TEST_F(Make_View_Test, MarksOfACell) {
    slot_->Set_Direction(201);
    EXPECT_EQ("←", slot_->Get_Direction_Label()->text());
    EXPECT_FALSE(slot_->Get_Direction_Label()->visible());
    slot_->Set_Visible_Direction(true);
    // A direction value without an arrow is stored as given, but blanks the label instead of
    // leaving the old arrow there.
    slot_->Set_Direction(7);
    EXPECT_EQ(7, slot_->Get_Direction());
    EXPECT_EQ("", slot_->Get_Direction_Label()->text());
    EXPECT_TRUE(slot_->Get_Direction_Label()->visible());

    slot_->Connect(true, true, 12);
    EXPECT_EQ("<12>", slot_->Get_Connect_Label()->text());
    // With the second flag false the number gets a prime, which tells the two ends of a connection
    // apart; with the first flag false the mark is emptied whatever the number.
    slot_->Connect(true, false, 3);
    EXPECT_EQ("<3'>", slot_->Get_Connect_Label()->text());
    slot_->Connect(false, true, 9);
    EXPECT_EQ("", slot_->Get_Connect_Label()->text());
    slot_->Create(true);
    EXPECT_EQ("[C]", slot_->Get_Create_Label()->text());
    slot_->Set_Bomb_Time(42);
    EXPECT_EQ("42", slot_->Get_Bomb_Label()->text());

    // Showing the area: a cell not in use shows its square and hides its connection mark;
    // one in use shows the mark. The generator mark is never hidden, only emptied.
    Make_Slot* unused = area_.Get_Slot(0, 0);
    unused->Connect(true, true, 1);
    slot_->Set_Use(true);
    slot_->Connect(true, true, 2);
    area_.Set_Visible(true);
    EXPECT_TRUE(unused->Get_Use_Square()->visible());
    EXPECT_FALSE(unused->Get_Connect_Label()->visible());
    EXPECT_FALSE(slot_->Get_Use_Square()->visible());
    EXPECT_TRUE(slot_->Get_Connect_Label()->visible());
    EXPECT_TRUE(unused->Get_Direction_Label()->visible());
    area_.Set_Visible(false);
    EXPECT_FALSE(slot_->Get_Connect_Label()->visible());
    EXPECT_FALSE(unused->Get_Use_Square()->visible());
    EXPECT_TRUE(slot_->Get_Create_Label()->visible());
    area_.Reset();
    EXPECT_EQ("", slot_->Get_Create_Label()->text());
    EXPECT_EQ("", slot_->Get_Direction_Label()->text());
}

}  // namespace
}  // namespace edit_test
