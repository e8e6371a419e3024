// Building a board from its map: codes to pieces, covers and underlays, the frame of the play
// field, the first fill, the starting state and camera, and maps the board must refuse.
#include "Board_Sprites.h"
#include "Board_Test.h"
#include "CResource.h"
#include "Info.h"
#include "Stage_Map_Validator.h"
#include "Stage_Map_Writer.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"

namespace test {
namespace {

// Builds boards from small hand-made maps and reads the result back through the stage, its areas,
// slots and pieces. Most tests fill a Stage_Map or a list of nine text lines, hand it to Build or
// Build_Area, and then compare dumps, picture names, positions or log text. Col is the vertical
// index with 8 at the top and Row runs from left to right, so text line k describes Col 8 - k. The
// fixture holds the current simulation in sim_, so pointers taken from one board must not be used
// after the next one is built. Random choices come from a seeded generator, which makes a failing
// seed repeatable.
class Board_Build : public Board_Test {
protected:
    // The slot is dereferenced at once, so col and row must name a cell of the area, both within
    // 0..8. The last argument is true here, as it is where the tests read cells that are not in
    // use.
    std::string Cell(int col, int row) {
        const Slot* s = stage().Get_Area()->Get_Slot(static_cast<uint8_t>(col), static_cast<uint8_t>(row), true);
        return Board_Dump_Cell(*s);
    }
    // Gives an empty string when there is no piece or no sprite, so a comparison with a picture
    // name fails cleanly and does not crash the test run.
    std::string Frame_Of(int col, int row) {
        CBlock* b = Piece(col, row);
        return b && b->Get_SPR() ? b->Get_SPR()->frameName() : std::string();
    }
};

// Nine lines of nine zeros. A 0 leaves the choice of colour to the first fill, while a "." takes
// the cell out of use, so tests start from this and overwrite just the lines they care about.
std::vector<std::string> Blank_Lines() { return std::vector<std::string>(9, "0 0 0 0 0 0 0 0 0"); }

// ---------------------------------------------------------------- codes

TEST_F(Board_Build, MainAndTopCodesGiveTheDocumentedPieces) {
    Stage_Map map;
    Set_Header(&map, 6, 20, 10, 5000);
    DATA_AREA_INFO* a = Add_Area(&map, 0);
    std::vector<std::string> lines = Blank_Lines();
    // This is the top line, so its codes land in Col 8: the 13 at index 6 becomes cell (8, 6), a
    // cake with 4 lives, and the 52 at index 8 becomes (8, 8), colour 3 with special 1.
    lines[0] = "1 2 3 4 5 6 13 30 52";
    lines[1] = "61 72 80 94 100 141 145 146 163";
    // The 7 at (6, 6) names no piece and the 56 at (6, 7) lies past the six colours of its special
    // band. Both are here for the unknown-code checks further down.
    lines[2] = "209 10 91 142 0 0 7 56 0";
    // The "." puts (0, 8) out of use. The cover grid still gets code 254 there, to show that a
    // link picture does not need a used cell.
    lines[8] = "0 0 0 0 0 0 0 0 .";
    Area_From_Text(a, lines);
    // Covers go in a grid of their own, on top of the base codes. This one lies over the 100 at
    // (7, 4), and the dump then shows the candy's kind together with the cover's number and 2
    // lives.
    a->Top->Set(7, 4, 111);
    a->Top->Set(6, 4, 120);
    a->Top->Set(6, 5, 115);
    a->Top->Set(0, 8, 254);
    ASSERT_TRUE(Build(map, 5)) << stage().Get_Refusal();

    struct Row {
        int col, row;
        const char* dump;   // kind, colour, special, cover, lives
        const char* frame;  // main picture
    };
    // Several kinds carry their lives in the code: 94 gives 5 and 91 gives 2, 141 gives 2 and 142
    // gives 3, cover 115 gives 6. The last row names neither kind nor colour nor picture, because
    // its base code is 0 and the fill picks the colour.
    const Row table[] = {
        {8, 0, "kind=1 col=1 sp=0 cov=0 life=1", "block_jelly_blue.png"},
        {8, 5, "kind=6 col=6 sp=0 cov=0 life=1", "block_jelly_yellow.png"},
        {8, 6, "kind=10 col=0 sp=0 cov=0 life=4", "block_cake_04.png"},
        {8, 7, "kind=30 col=0 sp=0 cov=0 life=1", "block_ginger.png"},
        {8, 8, "kind=3 col=3 sp=1 cov=0 life=1", "block_jelly_orange_ver.png"},
        {7, 0, "kind=2 col=2 sp=2 cov=0 life=1", "block_jelly_green_hori.png"},
        {7, 1, "kind=3 col=3 sp=3 cov=0 life=1", "block_jelly_orange_circle.png"},
        {7, 3, "kind=90 col=0 sp=0 cov=0 life=5", "block_waffle_01.png"},
        {7, 4, "kind=100 col=0 sp=0 cov=111 life=2", "block_candy.png"},
        {7, 5, "kind=140 col=0 sp=0 cov=0 life=2", "block_cookie_02.png"},
        {7, 6, "kind=145 col=0 sp=0 cov=0 life=1", "block_moves_01.png"},
        {7, 7, "kind=146 col=0 sp=0 cov=0 life=1", "block_moves_02.png"},
        {7, 8, "kind=163 col=2 sp=0 cov=0 life=8", "block_jelly_green_timer.png"},
        {6, 0, "kind=209 col=6 sp=0 cov=0 life=23", "block_jelly_yellow_timer.png"},
        {6, 1, "kind=10 col=0 sp=0 cov=0 life=1", "block_cake_01.png"},
        {6, 2, "kind=90 col=0 sp=0 cov=0 life=2", "block_waffle_02.png"},
        {6, 3, "kind=140 col=0 sp=0 cov=0 life=3", "block_cookie_03.png"},
        {6, 5, "sp=0 cov=115 life=6", nullptr},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(Cell(r.col, r.row));
        // A substring search, since the dump of a cell holds more fields than these, such as the
        // underlay. The trace above prints the whole dump when a row fails.
        EXPECT_NE(Cell(r.col, r.row).find(r.dump), std::string::npos);
        if (r.frame) { EXPECT_EQ(Frame_Of(r.col, r.row), r.frame); }
    }
    // Fixed pieces: cakes, waffles and covered pieces.
    EXPECT_EQ(Piece(8, 6)->Get_Fix(), 1);
    EXPECT_EQ(Piece(7, 3)->Get_Fix(), 1);
    EXPECT_EQ(Piece(6, 4)->Get_Fix(), 1);
    EXPECT_EQ(Piece(6, 4)->Get_Overlap_Kind(), 120);
    EXPECT_EQ(Piece(6, 4)->Get_SPR_Overlap()->frameName(), "block_ribbon.png");
    EXPECT_EQ(Piece(6, 5)->Get_SPR_Overlap()->frameName(), "block_box_01.png");  // 6 lives show the first box
    EXPECT_EQ(Piece(7, 4)->Get_SPR_Overlap()->frameName(), "block_box_02.png");
    // The colour bomb takes any of the six colours; the timers show their countdown.
    CBlock* bomb = Piece(7, 2);
    EXPECT_EQ(bomb->Get_Bomb(), BLOCK_BOMB_KIND);
    // The exact colour depends on the seed, so just the range 1 to 6 can be checked. The picture
    // is the same whichever colour was drawn.
    EXPECT_GE(bomb->Get_Kind(), 1);
    EXPECT_LE(bomb->Get_Kind(), 6);
    EXPECT_EQ(Frame_Of(7, 2), "block_jelly_special.png");
    ASSERT_NE(bomb->Get_ANI_Special(), nullptr);
    // The animation hangs under the piece's own sprite, so it moves and goes away together with
    // it.
    EXPECT_EQ(bomb->Get_ANI_Special()->parent(), bomb->Get_SPR());
    EXPECT_TRUE(bomb->Get_ANI_Special()->visible());
    ASSERT_NE(Piece(7, 8)->Get_Label_Count(), nullptr);
    EXPECT_EQ(Piece(7, 8)->Get_Label_Count()->text(), "8");
    EXPECT_EQ(Piece(6, 0)->Get_Label_Count()->text(), "23");
    // Codes that name nothing become colours; a special band's digits 6..9 keep the special.
    EXPECT_TRUE(Is_Colour_Kind(Piece(6, 6)->Get_Kind()));
    EXPECT_EQ(Piece(6, 6)->Get_Bomb(), 0);
    EXPECT_TRUE(Is_Colour_Kind(Piece(6, 7)->Get_Kind()));
    // A 56 keeps its band's special, a line along the column, and loses just the colour digit,
    // which is drawn at random. The 7 above it ends as a plain colour with no special.
    EXPECT_EQ(Piece(6, 7)->Get_Bomb(), BLOCK_BOMB_LINE_COL);
    EXPECT_TRUE(logged("cells of unknown codes"));
    // A link picture on a cell that is not used.
    const Slot* unused = stage().Get_Area()->Get_Slot(0, 8, true);
    EXPECT_EQ(unused->Get_Use(), 0);
    EXPECT_EQ(unused->Get_Block(), nullptr);
    ASSERT_NE(unused->Get_Mask(), nullptr);
    EXPECT_EQ(unused->Get_Mask()->frameName(), "link_15.png");
    EXPECT_EQ(unused->Get_Mask()->localZ(), 2);
}

TEST_F(Board_Build, ColourBombTakesAllSixColoursInAFourColourStage) {
    bool high = false;
    // Whether a bomb gets colour 5 or 6 is a matter of chance, so boards are built with seeds 1,
    // 2, 3 and on until one does. Forty seeds without such a colour count as a failure.
    for (long seed = 1; seed <= 40 && !high; ++seed) {
        std::vector<std::string> lines = Blank_Lines();
        lines[4] = "0 0 0 0 80 0 0 0 0";
        ASSERT_TRUE(Build_Area(lines, 4, seed));
        high = Piece(4, 4)->Get_Kind() > 4;
        for (int c = 0; c <= 8; ++c) {
            for (int r = 0; r <= 8; ++r) {
                // The bomb's own cell is left out because it may hold 5 or 6. The other 80 cells
                // must stay within the stage's four colours on the same board.
                if (c == 4 && r == 4) continue;
                EXPECT_LE(Piece(c, r)->Get_Kind(), 4);
            }
        }
    }
    EXPECT_TRUE(high);
}

TEST_F(Board_Build, UnderlaysComeFromTheFirstGoal) {
    struct Case {
        int goal, count;
        uint8_t code;
        const char* under;
    };
    // The same code gives different results under different goals: 22 is a three-life cracker when
    // the goal is 20 and nothing when it is 10. Likewise 40 is jam only under goal 40.
    const Case cases[] = {
        {20, 5, 22, "under=cracker3"},  {20, 5, 20, "under=cracker1"}, {40, 1, 40, "under=jam1"},
        {130, 10, 130, "under=sugar1"}, {10, 100, 22, "under=-"},      {10, 100, 40, "under=-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.under);
        Stage_Map map;
        Set_Header(&map, 5, 20, c.goal, c.count);
        DATA_AREA_INFO* a = Add_Area(&map, 0);
        Area_From_Text(a, Blank_Lines());
        a->Bottom->Set(4, 4, c.code);
        a->Bottom->Set(8, 8, c.code);
        ASSERT_TRUE(Build(map)) << stage().Get_Refusal();
        EXPECT_NE(Cell(4, 4).find(c.under), std::string::npos) << Cell(4, 4);
        // With goal 130 a cell that has no code still gets an underlay, sugar at level 0, so (0,
        // 0) is checked although nothing was placed there.
        if (c.goal == 130) { EXPECT_NE(Cell(0, 0).find("under=sugar0"), std::string::npos) << Cell(0, 0); }
    }
}

TEST_F(Board_Build, CrackersBeyondTheGoalCountGetNone) {
    Stage_Map map;
    // Goal 20 with a count of 2, while three cracker codes are placed below, so one of them must
    // be left out.
    Set_Header(&map, 5, 20, 20, 2);
    DATA_AREA_INFO* a = Add_Area(&map, 0);
    Area_From_Text(a, Blank_Lines());
    // Placed in Col order then Row order: (0, 3), (0, 5), then (2, 1) is the third.
    a->Bottom->Set(2, 1, 21);
    a->Bottom->Set(0, 5, 21);
    a->Bottom->Set(0, 3, 23);
    ASSERT_TRUE(Build(map));
    EXPECT_NE(Cell(0, 3).find("under=cracker4"), std::string::npos);
    EXPECT_NE(Cell(0, 5).find("under=cracker2"), std::string::npos);
    EXPECT_NE(Cell(2, 1).find("under=-"), std::string::npos);
    // Four lives show no picture until the hits bring them to three.
    const SLATE* four = stage().Get_Area()->Get_Slot(0, 3, false)->Get_SLATE();
    EXPECT_EQ(four->Get_SPR()->frameName(), "");
    // The third code leaves no trace in the count either: it is 2, the goal's number, and not 3.
    EXPECT_EQ(stage().Get_Slot_Mgr()->Get_Count_SLATE(0), 2);
}

TEST_F(Board_Build, DumpListsGravitySpawnersBoxesAndLinks) {
    Stage_Map map;
    Set_Header(&map, 5, 20, 30, 1);
    DATA_AREA_INFO* a0 = Add_Area(&map, 0);
    DATA_AREA_INFO* a1 = Add_Area(&map, 1);
    Area_Full(a0, MAP_DIRECTION_RIGHT);
    Area_Full(a1, MAP_DIRECTION_RIGHT);
    // Area_Full gives an area its own spawners, as the gen=1 of area 0 shows. Clearing the count
    // leaves area 1 with none, so its cells can be fed just through the links.
    a1->Create_Count = 0;
    for (int c = 0; c < 9; ++c) {
        // With gravity to the right the pieces leave area 0 at Row 8 and enter area 1 at Row 0,
        // one link for each Col. For Col 3 the dump writes this as link=1:3,0, that is area, Col,
        // Row.
        a0->Add_Connect(Data_Connect_Info(0, static_cast<uint8_t>(c), 8), Data_Connect_Info(1, static_cast<uint8_t>(c), 0));
    }
    a1->Add_Box(Data_Block_Info(4, 8));
    ASSERT_TRUE(Build(map));
    const std::string dump = Board_Dump(stage());
    EXPECT_NE(dump.find("a0 c3 r0 use=1 dir=202 gen=1 box=0 link=--"), std::string::npos);
    EXPECT_NE(dump.find("a0 c3 r8 use=1 dir=202 gen=0 box=0 link=1:3,0"), std::string::npos);
    EXPECT_NE(dump.find("a1 c4 r8 use=1 dir=202 gen=0 box=1 link=--"), std::string::npos);
    EXPECT_EQ(stage().Get_Area(1)->Get_Slot(4, 8, false)->Get_SPR()->frameName(), "block_ginger_dish.png");
    EXPECT_TRUE(stage().Get_Area(1)->Get_Slot(4, 8, false)->Get_Box());
}

// ---------------------------------------------------------------- the frame of the play field

struct Border_Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::tuple<int, int, const char*, int>> expect;  // col, row, frame ("" none), z
};

TEST_F(Board_Build, BorderPicturesAndLayersFollowTheTable) {
    const std::vector<std::string> full = Blank_Lines();
    std::vector<std::string> single(9, ". . . . . . . . .");
    // Index 4 is Col 4 as well, since 8 - 4 = 4: a lone used cell in the middle of the board.
    single[4] = ". . . . 0 . . . .";
    std::vector<std::string> ell(9, ". . . . . . . . .");
    // An L: a column at row 2 from col 2 up to col 6 and a line at col 2 from row 2 to row 6.
    for (int k = 2; k <= 6; ++k) ell[8 - k] = k == 2 ? ". . 0 0 0 0 0 . ." : ". . 0 . . . . . .";
    // (4,4) not used, with (5,4) above, (4,5) to the right, and its diagonals (3,5) and (5,3).
    std::vector<std::string> pair(9, ". . . . . . . . .");
    pair[3] = ". . . 0 0 . . . .";
    pair[4] = ". . . . . 0 . . .";
    pair[5] = ". . . . . 0 . . .";
    std::vector<std::string> corner(9, ". . . . . . . . .");
    // The same corner as in the shape before, with (5, 4) and (4, 5) used, but with both diagonals
    // out of use. Only that difference changes the expected picture from tile_730h_n.png to
    // tile_730h.png.
    corner[3] = ". . . . 0 . . . .";
    corner[4] = ". . . . . 0 . . .";
    std::vector<std::string> stem(9, ". . . . . . . . .");
    // Two cells, (8, 0) and (7, 0), against the left and upper edges of the grid. There is no cell
    // outside to carry an outline, so the used cells themselves get the pictures.
    stem[0] = "0 . . . . . . . .";
    stem[1] = "0 . . . . . . . .";

    // In a full field the outline lies on the edge cells, corners on layer 80 and sides on layer
    // 82, and the inner cell (4, 4) has none. Around a lone cell it lies on the four unused
    // straight neighbours, and a cell that touches it just by a corner, such as (3, 3), stays
    // bare.
    const std::vector<Border_Case> cases = {
        {"full",
         full,
         {{0, 0, "t_ss_04.png", 80},
          {8, 0, "t_ss_01.png", 80},
          {8, 8, "t_ss_02.png", 80},
          {0, 8, "t_ss_03.png", 80},
          {0, 4, "t_s_03.png", 82},
          {4, 0, "t_s_04.png", 82},
          {8, 4, "t_s_01.png", 82},
          {4, 8, "t_s_02.png", 82},
          {4, 4, "", 0}}},
        {"single",
         single,
         {{3, 4, "tile_hori_center_t_01.png", 82},
          {5, 4, "tile_hori_center_t_02.png", 82},
          {4, 3, "tile_ver_center_t_02.png", 82},
          {4, 5, "tile_ver_center_t_01.png", 82},
          {4, 4, "", 0},
          {3, 3, "", 0}}},
        {"ell", ell, {{2, 2, "t_ss_04.png", 80}, {1, 2, "tile_hori_center_t_01.png", 82}, {1, 1, "", 0}}},
        {"corner pair", pair, {{4, 4, "tile_730h_n.png", 81}, {3, 3, "", 0}}},
        {"corner", corner, {{4, 4, "tile_730h.png", 81}}},
        {"edge stem", stem, {{7, 0, "tile_t_00.png", 80}, {8, 0, "tile_t_06.png", 80}}},
    };
    for (const Border_Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Build_Area(c.lines));
        for (const auto& [col, row, frame, z] : c.expect) {
            SCOPED_TRACE("cell " + std::to_string(col) + "," + std::to_string(row));
            const Slot* s = stage().Get_Area()->Get_Slot(static_cast<uint8_t>(col), static_cast<uint8_t>(row), true);
            // This has to come before the assertion below, which demands a sprite. The continue
            // moves on to the next cell of the same shape.
            if (std::string(frame).empty()) {
                EXPECT_EQ(s->Get_OutLine(), nullptr);
                continue;
            }
            ASSERT_NE(s->Get_OutLine(), nullptr);
            EXPECT_EQ(s->Get_OutLine()->frameName(), frame);
            EXPECT_EQ(s->Get_OutLine()->localZ(), z);
            EXPECT_EQ(s->Get_OutLine()->parent(), stage().Get_Layer_Temp());
        }
    }
}

TEST_F(Board_Build, LCornerWithItsDiagonalUsedGetsNoCornerPicture) {
    // (2,4) with (3,4) above and (2,5) to its right, and its upper-left diagonal (3,3) used.
    std::vector<std::string> lines(9, ". . . . . . . . .");
    // Written as 8 minus Col so that the cell numbers can be read off: Col 3 with rows 3 and 4
    // here, and Col 2 with rows 4 and 5 in the next line.
    lines[8 - 3] = ". . . 0 0 . . . .";
    lines[8 - 2] = ". . . . 0 0 . . .";
    ASSERT_TRUE(Build_Area(lines));
    const Slot* s = stage().Get_Area()->Get_Slot(2, 4, true);
    // Having no outline and having some other picture are both accepted. Just the rounded
    // lower-left corner is ruled out.
    EXPECT_TRUE(s->Get_OutLine() == nullptr || s->Get_OutLine()->frameName() != "t_ss_04.png");
}

// ---------------------------------------------------------------- first fill

// No horizontal equal neighbours and no vertical run of three among the cells the fill chose.
void Expect_Fill_Rules(const uint8_t* g, const uint8_t* fixed, int colours, const std::string& where) {
    // Cells off the board and codes outside 1..6, such as a cake's 10, count as 0. Since k is
    // never 0 in the checks below, these cells cannot match anything.
    auto colour = [&](int c, int r) -> int {
        if (c < 0 || c > 8 || r < 0 || r > 8) return 0;
        const int v = g[c * 9 + r];
        return v >= 1 && v <= 6 ? v : 0;
    };
    for (int c = 0; c <= 8; ++c) {
        for (int r = 0; r <= 8; ++r) {
            const int k = colour(c, r);
            if (fixed[c * 9 + r] || k == 0) continue;
            ASSERT_LE(k, colours) << where;
            // Row + 1 and Row - 1 are the side neighbours, where even a pair is refused.
            // Vertically a pair is allowed and just a third equal piece fails.
            ASSERT_NE(k, colour(c, r + 1)) << where << " equal pair at " << c << "," << r;
            ASSERT_NE(k, colour(c, r - 1)) << where << " equal pair at " << c << "," << r;
            // Three checks for one run, because the chosen cell can be its middle, its lower end
            // or its upper end. Looking one way only would miss a run whose other two cells are
            // fixed, as those are skipped as starting points.
            ASSERT_FALSE(k == colour(c + 1, r) && k == colour(c - 1, r)) << where << " vertical three at " << c << "," << r;
            ASSERT_FALSE(k == colour(c + 1, r) && k == colour(c + 2, r)) << where;
            ASSERT_FALSE(k == colour(c - 1, r) && k == colour(c - 2, r)) << where;
        }
    }
}

TEST_F(Board_Build, FirstFillMakesNoRunOverAThousandSeeds) {
    struct Fixture {
        const char* name;
        int colours;
        std::vector<std::string> lines;
    };
    std::vector<std::string> preset = Blank_Lines();
    // The gaps between equal presets are the hard part: a cell between two 1s may not be 1,
    // because it would pair with both. The next line adds a gap between two 3s and neighbours that
    // are not colours.
    preset[1] = "1 0 1 0 2 0 2 0 3";
    preset[3] = "0 3 0 3 0 150 0 160 0";
    std::vector<std::string> crowded = Blank_Lines();
    // Cakes break up the board in a shifted pattern, so many cells have neighbours without a
    // colour. It is played with three colours, the lowest number a stage can have.
    for (int k = 0; k < 9; ++k) crowded[k] = k % 2 ? "10 0 0 10 0 0 10 0 0" : "0 0 10 0 0 10 0 0 10";
    const std::vector<Fixture> fixtures = {
        {"plain6", 6, Blank_Lines()}, {"plain3", 3, Blank_Lines()}, {"preset4", 4, preset}, {"crowded3", 3, crowded}};
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(Build_Area(f.lines, f.colours, 1));
        uint8_t fixed[81] = {};
        const DATA_AREA_INFO* info = stage().Get_Map().Get_Area_Info(0);
        // A base code other than 0 was set by the map, so the fill did not choose it. The order of
        // Code is the same Col * 9 + Row that the checker uses.
        for (int i = 0; i < 81; ++i) fixed[i] = info->Base.Code[i] != 0;
        // The board built with seed 1 follows the rules with its real pieces.
        uint8_t built[81];
        // Index 40, for example, is cell (4, 4): 40 / 9 = 4 and 40 % 9 = 4.
        for (int i = 0; i < 81; ++i) built[i] = Piece(i / 9, i % 9)->Get_Kind();
        Expect_Fill_Rules(built, fixed, f.colours, "built");
        for (long seed = 1; seed <= 1000; ++seed) {
            // Only the codes are filled again for each seed and the board itself is not rebuilt,
            // which keeps 1000 fills for each of the four shapes cheap. Seeding right before the
            // call makes a fill depend on its seed alone.
            eng::srand48(seed);
            uint8_t g[81];
            stage().Fill_Codes(0, g);
            Expect_Fill_Rules(g, fixed, f.colours, "seed " + std::to_string(seed));
            // Without this the loops would go on after a broken rule and could report the same
            // fault for many seeds.
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_FALSE(logged("complete a run"));
}

TEST_F(Board_Build, FillWithNoColourLeftTakesALoggedFallback) {
    // Three colours, and a cell whose left, right and lower neighbours hold all three.
    std::vector<std::string> lines = Blank_Lines();
    // Cell (4, 4) has 1 on its left and 2 on its right, and the two lines below put 3 at (3, 4)
    // and (2, 4). Colours 1 and 2 would make side pairs and 3 would make a vertical run, so none
    // of the three is allowed.
    lines[4] = "0 0 0 1 0 2 0 0 0";
    lines[5] = "0 0 0 0 3 0 0 0 0";
    lines[6] = "0 0 0 0 3 0 0 0 0";
    ASSERT_TRUE(Build_Area(lines, 3, 9));
    EXPECT_TRUE(logged("allow an equal neighbour"));
    const int k = Piece(4, 4)->Get_Kind();
    // The fallback gives up the rule against side pairs, which does not complete a run here, and
    // keeps the one against three in a column. That leaves 1 or 2.
    EXPECT_GE(k, 1);
    EXPECT_LE(k, 3);
    EXPECT_NE(k, 3);  // no vertical three over the two 3s below
}

// ---------------------------------------------------------------- starting state and camera

TEST_F(Board_Build, OneAreaStartsReadyWithTheCameraOnItsSlot) {
    // Slot 4 shows that the area's index and its place in the layout are separate: the index is 0
    // both times, while the camera and the cell positions follow the slot.
    for (int slot : {0, 4}) {
        Stage_Map map;
        Set_Header(&map, 5, 20, 10, 1000);
        Area_Full(Add_Area(&map, slot), MAP_DIRECTION_DOWN);
        ASSERT_TRUE(Build(map));
        EXPECT_EQ(stage().Get_State(), STAGE_STATE_READY);
        EXPECT_EQ(stage().Get_Area_Index(), 0);
        EXPECT_EQ(stage().Get_Camera_X(), CResource::Get_Area_Camera_X(slot));
        EXPECT_EQ(stage().Get_Camera_Y(), CResource::Get_Area_Camera_Y(slot));
        // The pool is one area larger than the board: 81 cells in use plus 81 spare.
        EXPECT_EQ(stage().Get_Block_Total(), 162);
        // The cell centres of the layout slot.
        const Slot* s = stage().Get_Area()->Get_Slot(2, 3, false);
        // Cells are 52 wide and positions are their centres, hence the 26. Row 3 gives x = 26 +
        // 156 = 182 from the area's corner, and Col 2 gives y = 26 + 104 = 130, so Row drives x
        // and Col drives y.
        EXPECT_EQ(s->Get_Pos_X(), CResource::Get_Area_Pos_X(slot) + 26 + 3 * 52);
        EXPECT_EQ(s->Get_Pos_Y(), CResource::Get_Area_Pos_Y(slot) + 26 + 2 * 52);
    }
}

TEST_F(Board_Build, SeveralAreasWaitOnTheLastAreaForTheTour) {
    Stage_Map map;
    Set_Header(&map, 5, 20, 20, 3);
    for (int a = 0; a < 3; ++a) Area_Full(Add_Area(&map, a), MAP_DIRECTION_DOWN);
    ASSERT_TRUE(Build(map));
    // Unlike a single-area board, which starts READY, this one is not open for play right after
    // the build.
    EXPECT_EQ(stage().Get_State(), STAGE_STATE_NONE);
    EXPECT_EQ(stage().Get_Area_Index(), 2);
    // Layout slot 2 lies two area widths along: 2 * 9 * 52 = 936, negative because the camera
    // position is the shift of the board.
    EXPECT_EQ(stage().Get_Camera_X(), -936);
    EXPECT_EQ(stage().Get_Camera_Y(), 0);
    // Three areas of 81 cells and the spare 81, as in the single-area case.
    EXPECT_EQ(stage().Get_Block_Total(), 4 * 81);
}

TEST_F(Board_Build, AssistModeComesAtThreeHundredFiftyMoves) {
    Stage_Map map;
    Make_Corpus(Corpus::Plain6, &map);
    // One move short of the limit: the mode stays off and the count is kept. At 350 the mode comes
    // on and the count goes back to 0, so the next build of this map would start counting afresh.
    g_Info.Set_Map_Move_Count(0, 349);
    ASSERT_TRUE(Build(map));
    EXPECT_EQ(stage().Get_Assist(), 0);
    EXPECT_EQ(g_Info.Get_Map_Move_Count(0), 349);
    g_Info.Set_Map_Move_Count(0, 350);
    ASSERT_TRUE(Build(map));
    EXPECT_EQ(stage().Get_Assist(), 1);
    EXPECT_EQ(g_Info.Get_Map_Move_Count(0), 0);
}

TEST_F(Board_Build, AssistModeFavoursTheRareColour) {
    Stage_Map map;
    Make_Corpus(Corpus::Plain6, &map);
    map.Header.Block_Kind_Count = 5;
    // Has to be set before Build, which reads the count to decide on the mode.
    g_Info.Set_Map_Move_Count(0, 400);
    ASSERT_TRUE(Build(map, 11));
    ASSERT_EQ(stage().Get_Assist(), 1);
    // Seeded again after the build, so the sample does not depend on how many random numbers
    // building the board used up.
    eng::srand48(77);
    const int n = 20000;
    int first = 0, colour1 = 0;
    for (int i = 0; i < n; ++i) {
        first += stage().Get_Random_Block(0) == 0;
        colour1 += stage().Get_Random_Block(1) == 1;
    }
    // With five colours an even draw would give each 0.20, so 0.12 shows that the weights are at
    // work. Over 20000 draws the standard error is about 0.0023, which makes the margin of 0.015
    // wide enough for chance and still far too narrow to let 0.20 pass.
    EXPECT_NEAR(first / double(n), 0.12, 0.015);
    EXPECT_NEAR(colour1 / double(n), 0.12, 0.015);
}

// ---------------------------------------------------------------- the piece pool

TEST_F(Board_Build, PoolWrapsAndRefusesWhenFull) {
    Stage_Map map;
    Make_Corpus(Corpus::Plain6, &map);
    ASSERT_TRUE(Build(map));
    Area* area = stage().Get_Area();
    Slot* cell = area->Get_Slot(4, 4, false);
    int added = 0;
    // Adds pieces until the pool hands none back. The position of one cell serves for them all,
    // since only the number of pieces matters here.
    while (stage().Block_Add(area, nullptr, 1, 0, 0, 1, cell->Get_Pos_X(), cell->Get_Pos_Y(), false)) {
        ++added;
        // Stops the loop if the pool ever gave out more than its spare pieces, as the loop has no
        // other end than a refusal.
        ASSERT_LE(added, 81);
    }
    EXPECT_EQ(added, 81);  // the pool holds one area more than the board's cells
    EXPECT_TRUE(logged("every pooled piece is in use"));
}

// ---------------------------------------------------------------- maps the board refuses or repairs

TEST_F(Board_Build, BadMapsAreRefusedWithAReason) {
    // Each case fills a map through its function and names a part of the reason that the refusal
    // has to contain.
    struct Case {
        const char* name;
        std::function<void(Stage_Map*)> make;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"shared slot",
         [](Stage_Map* m) {
             Set_Header(m, 5, 20, 20, 1);
             Area_Full(Add_Area(m, 1), MAP_DIRECTION_DOWN);
             Area_Full(Add_Area(m, 1), MAP_DIRECTION_DOWN);
         },
         "share layout slot"},
        {"gravity loop",
         [](Stage_Map* m) {
             Set_Header(m, 5, 20, 10, 100);
             DATA_AREA_INFO* a = Add_Area(m, 0);
             Area_Full(a, MAP_DIRECTION_DOWN);
             // Cell (0, 4) points right to (0, 5), which points left back to (0, 4). A piece there
             // would never come to rest.
             a->Direction->Set(0, 4, MAP_DIRECTION_RIGHT);
             a->Direction->Set(0, 5, MAP_DIRECTION_LEFT);
         },
         "make a loop"},
        {"link loop",
         [](Stage_Map* m) {
             Set_Header(m, 5, 20, 20, 1);
             DATA_AREA_INFO* a = Add_Area(m, 0);
             DATA_AREA_INFO* b = Add_Area(m, 1);
             Area_Full(a, MAP_DIRECTION_DOWN);
             Area_Full(b, MAP_DIRECTION_UP);
             // a's bottom cell leads into b's top cell; b's gravity goes up to its top and back.
             a->Add_Connect(Data_Connect_Info(0, 0, 2), Data_Connect_Info(1, 8, 2));
             b->Add_Connect(Data_Connect_Info(1, 8, 2), Data_Connect_Info(0, 0, 2));
             a->Direction->Set(0, 2, MAP_DIRECTION_DOWN);
         },
         "make a loop"},
        {"sugar areas",
         [](Stage_Map* m) {
             // Goal 130 is the sugar goal. Two areas are enough to have such a stage refused.
             Set_Header(m, 5, 20, 130, 10);
             Area_Full(Add_Area(m, 0), MAP_DIRECTION_DOWN);
             Area_Full(Add_Area(m, 1), MAP_DIRECTION_DOWN);
         },
         "sugar stage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage_Map map;
        c.make(&map);
        EXPECT_FALSE(Build(map));
        EXPECT_NE(stage().Get_Refusal().find(c.reason), std::string::npos) << stage().Get_Refusal();
        // A refused map must leave nothing half built: no areas and no root node.
        EXPECT_EQ(stage().Get_Area_Total(), 0);
        EXPECT_EQ(stage().Get_Board_Root(), nullptr);
        EXPECT_TRUE(logged("the map cannot be played"));
    }
}

TEST_F(Board_Build, AMissingOrEmptyMapIsRefused) {
    Board_Sim::Use_Folder(writable(), 1);
    // A new simulation for each attempt, so that nothing read earlier can stand in for the file.
    // At this point the folder holds no map file for stage 1.
    sim_ = std::make_unique<Board_Sim>();
    EXPECT_FALSE(sim().Build(1));
    EXPECT_FALSE(stage().Init_Stage(&host()));
    EXPECT_NE(stage().Get_Refusal().find("no area"), std::string::npos);
    // A main file cut off before its areas.
    Stage_Map map;
    Make_Corpus(Corpus::Plain6, &map);
    Stage_Map_Text text = Format_Stage_Map(map);
    // Keeps the main file up to the word Area_Total, so the header is there but no area follows.
    // This is a different case from the missing file above.
    ASSERT_TRUE(Write_File(writable() + "Map_001.txt", text.Main.substr(0, text.Main.find("Area_Total"))));
    sim_ = std::make_unique<Board_Sim>();
    EXPECT_FALSE(sim().Build(1));
    EXPECT_FALSE(stage().Init_Stage(&host()));
    // A board is built once.
    ASSERT_TRUE(Build(map));
    EXPECT_FALSE(stage().Init_Stage(&host()));
}

TEST_F(Board_Build, ColourCountsOutsideThreeToSixArePlayedAtTheBounds) {
    struct Case {
        int colours, played;
    };
    // Values below 3 play as 3 and values above 6 as 6. 255 is the largest number the header's
    // byte can hold.
    for (const Case c : {Case{0, 3}, Case{1, 3}, Case{2, 3}, Case{7, 6}, Case{255, 6}}) {
        SCOPED_TRACE(c.colours);
        Stage_Map map;
        Make_Corpus(Corpus::Plain6, &map);
        map.Header.Block_Kind_Count = static_cast<uint8_t>(c.colours);
        ASSERT_TRUE(Build(map));
        EXPECT_EQ(stage().Get_Block_Kind_Count(), c.played);
        // Either wording will do, because the number can be corrected while the map is read or
        // later when the board is built.
        EXPECT_TRUE(logged("played as") || logged("read as"));
        for (int i = 0; i < 81; ++i) EXPECT_LE(Piece(i / 9, i % 9)->Get_Kind(), c.played);
    }
}

TEST_F(Board_Build, FullListsDuplicatesAndStrayEntriesDoNoHarm) {
    Stage_Map map;
    Set_Header(&map, 5, 20, 30, 1);
    DATA_AREA_INFO* a = Add_Area(&map, 0);
    DATA_AREA_INFO* b = Add_Area(&map, 1);
    Area_Full(a, MAP_DIRECTION_DOWN);
    Area_Full(b, MAP_DIRECTION_DOWN);
    // These loops run until Add returns false, which happens when the list is full. The assertions
    // on the counts below make sure the board really gets lists of MAP_LIST_MAX entries.
    while (a->Add_Mask(Data_Block_Info(3, 3), Data_Block_Info(2, 2))) {}  // reversed: marks nothing
    while (a->Add_Create(Data_Block_Info(8, 4))) {}                       // the same spawner again
    while (a->Add_Box(Data_Block_Info(0, 0))) {}
    while (b->Add_Connect(Data_Connect_Info(1, 0, 3), Data_Connect_Info(0, 8, 3))) {}  // the same link 64 times
    ASSERT_EQ(a->Mask_Count, MAP_LIST_MAX);
    ASSERT_EQ(b->Connect_Count, MAP_LIST_MAX);
    ASSERT_TRUE(Build(map)) << stage().Get_Refusal();
    // Create is a flag and not a tally: the same spawner listed many times still gives 1.
    EXPECT_EQ(stage().Get_Area(0)->Get_Slot(8, 4, false)->Get_Create(), 1);
    EXPECT_EQ(stage().Get_Area(1)->Get_Slot(0, 3, false)->Get_Connected_Area(), 0);
    EXPECT_TRUE(logged("replaces the first"));
    ASSERT_TRUE(sim().Start_Play());
    Board_Bot bot(5);
    bot.Play(sim(), 20);
    // Building is not enough. Play has to go on without the watchdog firing, so the repeated links
    // and spawners must not keep the board from settling.
    EXPECT_FALSE(sim().Watchdog_Fired()) << sim().Watchdog_Report();
}

TEST_F(Board_Build, RecordsWithMissingListsOrGridsStillBuild) {
    // The editor and the tools can hand the board records with counts but no lists.
    Stage_Map map;
    Set_Header(&map, 5, 20, 10, 100);
    DATA_AREA_INFO* a = Add_Area(&map, 0);
    Area_Full(a, MAP_DIRECTION_DOWN);
    ASSERT_TRUE(Build(map));
    // The const is cast away to damage the record in place. It still belongs to the first board's
    // map, so that board has to stay alive while info is in use.
    DATA_AREA_INFO* info = const_cast<DATA_AREA_INFO*>(stage().Get_Map().Get_Area_Info(0));
    delete[] info->Box;
    // Set to null after the delete so that no one follows or frees the old pointer. The count of 5
    // stays on purpose, so the board must look at the pointer and not just at the count.
    info->Box = nullptr;
    info->Box_Count = 5;
    delete info->Direction;
    info->Direction = nullptr;
    // Declared before area, so it is destroyed after it, and the area never outlives the stage it
    // was given.
    Stage other;
    // Not through the files: straight from the damaged record held by the first board.
    Area area;
    area.Init_Area(&other, nullptr, 0, other.Get_Slot_Mgr(), info, 6, 175, nullptr);
    // Without a direction grid the cells fall back to gravity straight down, and without a box
    // list no cell is marked.
    EXPECT_EQ(area.Get_Slot(3, 3, false)->Get_Direction(), SLOT_DIRECTION_DOWN);
    EXPECT_EQ(area.Get_Slot(0, 0, false)->Get_Box_Flag(), 0);
}

TEST_F(Board_Build, EveryCorpusAndRandomStageIsValidAndBuilds) {
    std::vector<std::pair<std::string, std::function<void(Stage_Map*)>>> stages;
    // The lambdas capture by value because they run in a later loop, when these loop variables are
    // gone.
    for (Corpus c : All_Corpus()) stages.push_back({Corpus_Name(c), [c](Stage_Map* m) { Make_Corpus(c, m); }});
    for (long seed = 1; seed <= 40; ++seed) {
        stages.push_back({"random " + std::to_string(seed), [seed](Stage_Map* m) { Make_Random_Stage(seed, m); }});
    }
    stages.push_back({"link side feed", Make_Link_Side_Feed});
    for (const Link_Layout& l : All_Link_Layouts()) {
        stages.push_back({Link_Layout_Name(l), [l](Stage_Map* m) { Make_Link_Stage(l, m); }});
    }
    for (auto& [name, make] : stages) {
        SCOPED_TRACE(name);
        Stage_Map map;
        make(&map);
        const Map_Problems problems = Validate_Stage_Map(map);
        for (const Map_Problem& p : problems) {
            // Only errors fail the test. Lesser problems may turn up in these stages, as they do
            // not stop a map from being played.
            if (p.Severity == Map_Severity::Error) ADD_FAILURE() << p.Describe();
        }
        ASSERT_TRUE(Build(map, 3)) << stage().Get_Refusal();
        // Every used cell holds a piece on its centre.
        for (int a = 0; a < stage().Get_Area_Total(); ++a) {
            for (int i = 0; i < 81; ++i) {
                const Slot* s = stage().Get_Area(a)->Get_Slot_Index(i);
                if (s->Get_Use() != 1) continue;
                ASSERT_NE(s->Get_Block(), nullptr);
                EXPECT_EQ(s->Get_Block()->Get_Pos_X(), s->Get_Pos_X());
                EXPECT_EQ(s->Get_Block()->Get_Pos_Y(), s->Get_Pos_Y());
            }
        }
    }
    // No picture the board asked for was missing.
    for (const std::string& n : eng::missing::names()) EXPECT_NE(n.rfind("frame:", 0), 0u) << n;
}

// ---------------------------------------------------------------- pieces kept from board to board

// Every node of a board's tree as a player or a renderer sees it, one line each.
std::string Tree_Text(const eng::Node* n, int depth = 0) {
    char buf[200];
    std::snprintf(buf, sizeof buf, " anchor=(%g,%g) scale=(%g,%g) rot=%g op=%d col=%d,%d,%d actions=%d children=%zu",
                  n->anchor().x, n->anchor().y, n->scaleX(), n->scaleY(), n->rotation(), n->opacity(), n->color().r, n->color().g,
                  n->color().b, n->runningActionCount(), n->children().size());
    std::string out = std::string(static_cast<size_t>(depth), ' ') + n->describe() + buf;
    if (auto* s = dynamic_cast<const eng::Sprite*>(n)) {
        const eng::Rect r = s->textureRect();
        // The buffer can be used again because out already holds a copy of its first text.
        // snprintf cuts off at the buffer's size, so a long line loses its end but cannot overrun.
        std::snprintf(buf, sizeof buf, " rect=(%g,%g,%g,%g) blend=%u,%u", r.x, r.y, r.w, r.h, s->blend().src, s->blend().dst);
        out += buf;
    }
    if (auto* k = dynamic_cast<const eng::Skeleton*>(n)) out += " animation=" + k->animationName(0);
    out += "\n";
    for (const eng::Node* c : n->children()) out += Tree_Text(c, depth + 1);
    return out;
}

// A board gone leaves its pieces and sprites for the next one: a second board of the same map
// and seed, built from what the first left after play had changed its looks (specials formed
// and flashing, covers broken, squashes, a colour bomb's animation, a countdown), must show
// and play as the first did.
TEST_F(Board_Build, ABoardBuiltFromTheSpritesOfTheBoardBeforeIsAsThatOne) {
    Stage_Map map;
    Set_Header(&map, 4, 20, 10, 100000);
    DATA_AREA_INFO* a = Add_Area(&map, 0);
    std::vector<std::string> lines = Blank_Lines();
    lines[0] = "0 0 0 0 0 0 0 0 0";
    // A line special, a colour bomb, a timer and a four-life cake on one line, so that play
    // touches many kinds of sprite. The covers below add more, one of them over the cookie at (2,
    // 2).
    lines[4] = "0 52 0 80 0 163 0 13 0";
    lines[6] = "0 0 141 0 71 0 0 61 0";
    Area_From_Text(a, lines);
    a->Top->Set(2, 2, 112);
    a->Top->Set(2, 6, 120);
    a->Top->Set(0, 4, 241);
    // What one run leaves to compare: the tree before and after play, the hashes taken while
    // playing, and the size of the piece pool.
    struct Played {
        std::string built, after;
        std::vector<uint64_t> hashes;
        int pool = 0;
    };
    auto play = [&](Played* p) {
        // Map, seed and the bot's own seed are the same in both runs, so any difference must come
        // from what the first board left behind.
        ASSERT_TRUE(Build(map, 7)) << stage().Get_Refusal();
        p->pool = stage().Get_Block_Total();
        p->built = Tree_Text(stage().Get_Board_Root());
        // Switched on before play starts, so the hashes cover it from the beginning. A difference
        // then shows even if both boards end up looking alike.
        sim().Set_Hashing(true);
        ASSERT_TRUE(sim().Start_Play());
        Board_Bot bot(3);
        bot.Play(sim(), 60, 6);
        sim().Frames(20);  // in the middle of whatever the last swap started
        p->after = Tree_Text(stage().Get_Board_Root());
        p->hashes = sim().Hashes();
    };
    Played first, second;
    play(&first);
    // Destroys the first board, which is when its pieces and sprites go to the kept stores. The
    // counts are read after this and before the second run, otherwise they would not show what the
    // second board had to take from.
    sim_.reset();
    const int kept_pieces = CBlock::Kept_Count(), kept_sprites = Board_Sprites::Kept_Count();
    ASSERT_GE(kept_pieces, first.pool);
    play(&second);
    // The second board made none of the pieces or cell sprites the first left.
    EXPECT_EQ(CBlock::Kept_Count(), kept_pieces - second.pool);
    EXPECT_LT(Board_Sprites::Kept_Count(), kept_sprites - 81);
    // Compared in the order of events: a difference in built points to a piece or sprite not reset
    // on reuse, while one that appears only in the hashes or in after arose during play.
    EXPECT_EQ(second.built, first.built);
    EXPECT_EQ(second.hashes, first.hashes);
    EXPECT_EQ(second.after, first.after);
}

}  // namespace
}  // namespace test
