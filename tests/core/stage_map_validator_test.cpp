// The stage validator: a valid stage gives no problem; each broken stage gives exactly the
// messages a designer needs.
#include <functional>
#include <string>
#include <vector>

#include "Map_Text_Builder.h"
#include "Stage_Map_Validator.h"
#include "Stage_Map_Writer.h"
#include "support/Test_Env.h"

namespace {

// Each area on the whole grid, spawners along the top line; one area plays a colour goal,
// several a waffle goal (a goal that moves play on) with a waffle in each area.
void Valid(Stage_Map* m, int areas = 1) {
    // The same record is filled more than once by a test, and the Add_ calls below append, so the
    // old lists must go first.
    m->Reset();
    m->Header.Target[0].Type = 1;
    m->Header.Target[0].Count = 20;
    m->Header.Block_Kind_Count = 4;
    m->Header.Moves = 20;
    // 1000 and 2000 are the thirds of 3000. Any other pair would bring the warning about scores
    // that are not derived.
    m->Header.Grade_Score[0] = 1000;
    m->Header.Grade_Score[1] = 2000;
    m->Header.Grade_Score[2] = 3000;
    m->Area_Total = areas;
    for (int a = 0; a < areas; ++a) {
        // Each area gets a slot of its own, since two areas in one slot are reported.
        m->Area_Pos[a] = a;
        DATA_AREA_INFO& info = m->Area[a];
        // Comes before any use of the layers: the rows further down write straight through the
        // Bottom, Top and Direction pointers.
        info.Make_All();
        // This rectangle must stay entry 0. Rows shrink the field by changing Mask_From[0] or
        // Mask_To[0].
        info.Add_Mask(Data_Block_Info(0, 0), Data_Block_Info(8, 8));
        // Col 8 is the top line. Pieces fall toward col 0, so these nine cells are the chain
        // heads, and a head without a spawner draws a warning.
        for (int r = 0; r < 9; ++r) info.Add_Create(Data_Block_Info(8, static_cast<uint8_t>(r)));
        if (areas > 1) info.Base.Set(4, 4, 90);
    }
    // A colour goal does not move play on to the next area, so several areas need another one.
    // There is one waffle in each area, which makes the count equal to areas; three areas ask for
    // 3.
    if (areas > 1) {
        m->Header.Target[0].Type = 90;
        m->Header.Target[0].Count = areas;
    }
}

// No problem gives an empty string. Comparing with "" therefore prints every unexpected message
// when a test fails.
std::string All(const Map_Problems& problems) {
    std::string out;
    for (const Map_Problem& p : problems) out += "  " + p.Describe() + "\n";
    return out;
}

TEST(Stage_Map_Validator, ValidStagesGiveNoProblem) {
    Stage_Map m;
    Valid(&m);
    EXPECT_EQ("", All(Validate_Stage_Map(m)));
    // Refills the same record with six areas, the most a stage can have.
    Valid(&m, 6);
    EXPECT_EQ("", All(Validate_Stage_Map(m)));

    const std::string folder = test::Fixture_Path("maps/golden/");
    // Validate_Stage_Files takes the stage number, so 1 is Map_001, the file that Load_Map reads
    // with index 0. The last argument chooses the event files.
    EXPECT_EQ("", All(Validate_Stage_Files(folder, 1, false)));
    EXPECT_EQ("", All(Validate_Stage_Files(folder, 9, true)));
}

// One change to a stage made by Valid, and the complete list of problems it must cause. Since the
// starting stage is valid, whatever is reported comes from the change, and an empty list says that
// the change is allowed.
struct Row {
    const char* name;
    std::function<void(Stage_Map&)> change;
    std::vector<std::string> expected;  // every problem given, in order (a part of each)
    int areas = 1;
};

// i counts from 0, but the messages count from 1: Set_Target(m, 1, 20, 5) is reported as target 2.
void Set_Target(Stage_Map& m, int i, int type, int count) {
    m.Header.Target[i].Type = static_cast<uint8_t>(type);
    m.Header.Target[i].Count = count;
}

// A sugar goal with sugar on one cell to spread from.
void Set_Sugar(Stage_Map& m, int count) {
    Set_Target(m, 0, 130, count);
    // Without this cell the sugar rows would also get the error that there is nothing to spread
    // from.
    m.Area[0].Bottom->Set(0, 0, 130);
}

// Rows 0..3 and 5..8 in use, with row 4 a wall between them.
void Split_Field(Stage_Map& m) {
    DATA_AREA_INFO& info = m.Area[0];
    // Shortens the rectangle that Valid made to rows 0..3; the second one adds rows 5..8.
    info.Mask_To[0] = Data_Block_Info(8, 3);
    info.Add_Mask(Data_Block_Info(0, 5), Data_Block_Info(8, 8));
    // The spawner list is emptied and built again without row 4, because a spawner on a cell that
    // is not in use is an error of its own.
    info.Create_Count = 0;
    for (int r = 0; r < 9; ++r) {
        if (r != 4) info.Add_Create(Data_Block_Info(8, static_cast<uint8_t>(r)));
    }
}

// Where a change would break more than one rule, the row also adjusts the rest of the stage, so
// that its list holds just the messages it is about. A new row needs the same care, as extra
// problems fail the test.
std::vector<Row> Rows() {
    std::vector<Row> rows = {
        {"two colours",
         [](Stage_Map& m) { m.Header.Block_Kind_Count = 2; },
         {"error: main file: the colour count is 2; the board plays 3 to 6 colours"}},
        {"seven colours", [](Stage_Map& m) { m.Header.Block_Kind_Count = 7; }, {"the colour count is 7"}},
        {"no moves",
         [](Stage_Map& m) { m.Header.Moves = 0; },
         {"error: main file: the move limit is 0, so no move can ever be made"}},
        {"three-star score below 3",
         [](Stage_Map& m) {
             // 0 and 1 are the right scores for 2: its thirds are 0.67 and 1.33, cut to 0 and 1.
             // So the warning about derived scores stays out, and the low three-star score is the
             // one problem.
             m.Header.Grade_Score[0] = 0;
             m.Header.Grade_Score[1] = 1;
             m.Header.Grade_Score[2] = 2;
         },
         {"the three-star score is 2"}},
        {"grade scores not derived",
         [](Stage_Map& m) { m.Header.Grade_Score[0] = 5; },
         {"warning: main file: grade scores 1 and 2 are 5 and 2000, but the game works them out from the three-star "
          "score 3000 as 1000 and 2000. Write 1000 and 2000."}},
        {"no first target", [](Stage_Map& m) { Set_Target(m, 0, 0, 0); }, {"target 1 is empty, so the stage is won"}},
        {"unknown target type",
         [](Stage_Map& m) { Set_Target(m, 0, 77, 3); },
         {"target 1 has type 77, which the game does not know"}},
        {"a colour target of 0",
         [](Stage_Map& m) { Set_Target(m, 0, 1, 0); },
         {"target 1 (colour) has count 0; a count of 0 or less is met at once or never"}},
        {"a count without a type",
         [](Stage_Map& m) { Set_Target(m, 2, 0, 4); },
         {"warning: main file: target 3 has no type but a count of 4"}},
        {"a cracker target after a colour target",
         [](Stage_Map& m) { Set_Target(m, 1, 20, 5); },
         {"target 2 (cracker) is never counted: after a colour first target only colour targets count, so the stage "
          "can never be won"}},
        // A special set off on a colour stage counts as a piece of its colour; colour pieces
        // removed on a special stage are not reported at all.
        {"a special target after a colour target",
         [](Stage_Map& m) { Set_Target(m, 1, 53, 1); },
         {"target 2 (special) is never counted: after a colour first target only colour targets count"}},
        {"a colour target after a special target",
         [](Stage_Map& m) {
             // Type 51 is a special and type 2 a colour. The kind of the first target decides
             // which later ones are counted.
             Set_Target(m, 0, 51, 2);
             Set_Target(m, 1, 2, 10);
         },
         {"target 2 (colour) is never counted: after a special first target only special targets count"}},
        {"two special targets",
         [](Stage_Map& m) {
             // Both targets are specials of different types, so both count and nothing is
             // reported.
             Set_Target(m, 0, 50, 2);
             Set_Target(m, 1, 53, 1);
         },
         {}},
        {"the same colour twice",
         [](Stage_Map& m) { Set_Target(m, 2, 1, 5); },
         {"target 3 repeats type 1 of target 1; only the first of them counts"}},
        {"a second target on a score stage",
         [](Stage_Map& m) {
             // Type 10 is a score goal, and its count is the number of points to reach.
             Set_Target(m, 0, 10, 5000);
             Set_Target(m, 1, 2, 10);
         },
         {"target 2 (colour) is never counted: with a score first target only the first target counts"}},
        {"a second target on a jam stage is only shown",
         [](Stage_Map& m) {
             Set_Target(m, 0, 40, 1);
             Set_Target(m, 1, 2, 10);
             // One jam cell keeps the goal reachable; without it the stage would also be reported
             // as having no jam.
             m.Area[0].Bottom->Set(3, 3, 40);
         },
         {"warning: main file: target 2 is only shown"}},
        {"a colour the stage does not play",
         [](Stage_Map& m) { Set_Target(m, 0, 6, 20); },
         {"target 1 asks for 20 pieces of colour 6, but the stage plays only 4 colours and the map holds 0 of that colour, "
          "so it can never be met. Raise the colour count to 6 or choose another colour."}},
        {"fewer crackers than the target",
         [](Stage_Map& m) {
             Set_Target(m, 0, 20, 5);
             // Cells are counted, whichever of the codes 20 to 22 they hold: three cells of code
             // 21 make 3 crackers against a target of 5.
             for (int r = 0; r < 3; ++r) m.Area[0].Bottom->Set(0, r, 21);
         },
         {"target 1 asks for 5 crackers but the map has 3 cracker cells in use, so it can never be met. Add crackers "
          "(bottom codes 20-22) or lower the count to 3."}},
        {"more crackers than the target",
         [](Stage_Map& m) {
             Set_Target(m, 0, 20, 1);
             // Too many crackers is a warning and not an error, because the target of 1 can still
             // be met.
             for (int r = 0; r < 3; ++r) m.Area[0].Bottom->Set(0, r, 20);
         },
         {"warning: main file: the map has 3 cracker cells but target 1 counts 1; only the first 1"}},
        {"gingerbread men without enough men or any box",
         [](Stage_Map& m) {
             // One man for a target of 2 is the first problem, and the lack of any box cell is the
             // second. The single man gets no message of his own about having no way to a dish.
             Set_Target(m, 0, 30, 2);
             m.Area[0].Base.Set(5, 5, 30);
         },
         {"target 1 asks for 2 gingerbread men but the map has 1 on used cells",
          "error: area file: gingerbread men are collected only on box cells"}},
        {"a gingerbread man whose way down has no dish",
         [](Stage_Map& m) {
             Set_Target(m, 0, 30, 2);
             m.Area[0].Base.Set(5, 5, 30);
             // This man falls straight down row 2 to the box at (col 0, row 2) and gives no
             // message. The one at (col 5, row 5) falls to (col 0, row 5), which is no box. Row 5
             // is connected to row 2, so a swap can still bring him there, and a warning is
             // enough.
             m.Area[0].Base.Set(6, 2, 30);
             m.Area[0].Add_Box(Data_Block_Info(0, 2));
         },
         {"warning: area file, area 0, cell (col 5, row 5): the gingerbread man falls to no dish: its way down "
          "(gravity and links) ends at (area 0, col 0, row 5) without passing a box cell, so only swaps or slides to "
          "the side can bring it to one. Put a box cell on its way down."}},
        {"a gingerbread man walled off from every dish",
         [](Stage_Map& m) {
             Split_Field(m);
             Set_Target(m, 0, 30, 1);
             // The man is in row 1 and the only dish in row 7, beyond the unused row 4. Neither
             // falling nor swapping crosses that row, and he is the one man the target asks for,
             // hence an error.
             m.Area[0].Base.Set(5, 1, 30);
             m.Area[0].Add_Box(Data_Block_Info(0, 7));
         },
         {"error: area file, area 0, cell (col 5, row 1): the gingerbread man can never reach a dish: no box cell lies "
          "where it can fall, slide or be swapped to, and only 0 of the 1 gingerbread men target 1 asks for can ever "
          "be collected."}},
        {"a walled-off gingerbread man the goal does not need",
         [](Stage_Map& m) {
             Split_Field(m);
             Set_Target(m, 0, 30, 1);
             // The same walled-off man as in the row above, but the man in row 7 reaches the dish
             // and alone meets the target of 1. The finding drops to a warning.
             m.Area[0].Base.Set(5, 1, 30);
             m.Area[0].Base.Set(5, 7, 30);
             m.Area[0].Add_Box(Data_Block_Info(0, 7));
         },
         {"warning: area file, area 0, cell (col 5, row 1): the gingerbread man can never reach a dish: no box cell lies "
          "where it can fall, slide or be swapped to, so it is never collected (the others are enough for target 1). "
          "Put a box cell on its way down, or remove it."}},
        {"a gingerbread man that only a slide round a corner brings to its dish",
         [](Stage_Map& m) {
             // Two fields touching only at a corner: (col 4, row 3) and (col 3, row 4).
             DATA_AREA_INFO& info = m.Area[0];
             // The upper field is cols 4..8 of rows 0..3, the lower one cols 0..3 of rows 4..8.
             // They share no edge, so a swap cannot pass from one to the other; a diagonal slide
             // can.
             info.Mask_From[0] = Data_Block_Info(4, 0);
             info.Mask_To[0] = Data_Block_Info(8, 3);
             info.Add_Mask(Data_Block_Info(0, 4), Data_Block_Info(3, 8));
             // Each field needs spawners along its own top, col 8 for rows 0..3 and col 3 for rows
             // 4..8. Otherwise the chain heads would be reported as well.
             info.Create_Count = 0;
             for (int r = 0; r < 4; ++r) info.Add_Create(Data_Block_Info(8, static_cast<uint8_t>(r)));
             for (int r = 4; r < 9; ++r) info.Add_Create(Data_Block_Info(3, static_cast<uint8_t>(r)));
             Set_Target(m, 0, 30, 1);
             // He falls from col 6 to col 4 and stops, as (col 3, row 1) is not in use. Swapped
             // along to row 3 he can slide to (col 3, row 4) and go on to the dish in row 6, so
             // this is a warning and not an error.
             info.Base.Set(6, 1, 30);
             info.Add_Box(Data_Block_Info(0, 6));
         },
         {"warning: area file, area 0, cell (col 6, row 1): the gingerbread man falls to no dish: its way down "
          "(gravity and links) ends at (area 0, col 4, row 1)"}},
        {"a gingerbread man with its dish in an area it cannot get to",
         [](Stage_Map& m) {
             Set_Target(m, 0, 30, 1);
             m.Area[0].Base.Set(5, 5, 30);
             // The stage does have a box, so the message about having none does not come. There is
             // no link, though, and play stays on area 0 until its man is collected.
             m.Area[1].Add_Box(Data_Block_Info(0, 5));
         },
         {"error: area file, area 0, cell (col 5, row 5): the gingerbread man can never reach a dish: no box cell lies "
          "where it can fall, slide or be swapped to, and while it stays on area 0 play never moves on to area 1."},
         2},
        {"a gingerbread man reaches its dish through a link",
         [](Stage_Map& m) {
             Set_Target(m, 0, 30, 1);
             m.Area[0].Base.Set(5, 5, 30);
             // Gravity takes the man from (col 5, row 5) to (col 0, row 5). The link continues at
             // (col 8, row 5) of area 1, and from there he falls to the box at (col 0, row 5), so
             // nothing is reported.
             m.Area[0].Add_Connect(Data_Connect_Info(0, 0, 5), Data_Connect_Info(1, 8, 5));
             m.Area[1].Add_Box(Data_Block_Info(0, 5));
         },
         {},
         2},
        {"a jam stage without jam",
         [](Stage_Map& m) { Set_Target(m, 0, 40, 1); },
         {"target 1 is jam but no used cell has jam, so the stage is won at the first move"}},
        {"a waffle stage without waffles",
         [](Stage_Map& m) { Set_Target(m, 0, 90, 1); },
         {"target 1 is waffles but no used cell has a waffle"}},
        {"a candy without glass",
         [](Stage_Map& m) {
             Set_Target(m, 0, 100, 1);
             // A candy counts for the target only when it lies under glass. One bare candy
             // therefore gives two problems: the cell itself and a count of 0 against 1.
             m.Area[0].Base.Set(4, 4, 100);
         },
         {"error: main file, area 0, cell (col 4, row 4): the candy has no glass box over it",
          "target 1 asks for 1 candy but the map has 0 under glass on used cells, so it can never be met. Add candies (main code 100 with a glass box 110-113 on top)."}},
        {"a sugar stage of two areas",
         [](Stage_Map& m) { Set_Sugar(m, 81); },
         {"a sugar stage has 2 areas, but the board never leaves the first area"},
         2},
        {"more sugar than cells",
         [](Stage_Map& m) { Set_Sugar(m, 90); },
         {"target 1 asks for 90 sugar cells but only 81 used cells can take sugar"}},
        {"less sugar than cells",
         [](Stage_Map& m) { Set_Sugar(m, 50); },
         {"warning: main file: target 1 asks for 50 sugar cells but 81 can take sugar"}},
        {"a sugar stage with no sugar to spread from",
         [](Stage_Map& m) { Set_Target(m, 0, 130, 81); },
         {"error: main file, area 0: no used cell has sugar at the start (bottom code 130); sugar spreads only out of "
          "cells already covered, so no cell is ever covered and the goal can never be met. Put sugar on at least one "
          "used cell."}},
        {"a sugar stage without its bottom layer",
         [](Stage_Map& m) {
             Set_Target(m, 0, 130, 81);
             delete m.Area[0].Bottom;
             // The pointer is cleared after the delete so that the validator sees a missing layer
             // and the freed grid is neither read nor freed again.
             m.Area[0].Bottom = nullptr;
         },
         {"a sugar stage needs the bottom layer in its area"}},
        {"a ladybug target for an area the stage does not have",
         [](Stage_Map& m) {
             Set_Target(m, 0, 140, 5);
             // On a ladybug stage target i belongs to area i. The stage has area 0 alone, so the
             // second target has no area to count in.
             Set_Target(m, 1, 140, 5);
         },
         {"target 2 counts the ladybugs of area 1, which the stage does not have"}},
        {"a ladybug stage with an area but no target",
         [](Stage_Map& m) { Set_Target(m, 0, 140, 5); },
         {"warning: main file, area 1: area 1 has no ladybug target (target 2 is empty), so play moves past it at once"},
         2},
        {"several areas with a colour first target",
         [](Stage_Map& m) { Set_Target(m, 0, 2, 20); },
         {"error: main file: the stage has 2 areas but play never leaves area 0: the board moves on to the next area "
          "only when target 1 is crackers (20), gingerbread men (30), jam (40), waffles (90 or 91), candy (100) or "
          "ladybugs (140), and target 1 is colour (2). Use one area, or one of those targets."},
         2},
        {"several areas with a waffle target the board never asks about",
         [](Stage_Map& m) { Set_Target(m, 0, 92, 3); },
         {"the stage has 3 areas but play never leaves area 0: the board moves on to the next area only when target 1 "
          "is crackers (20), gingerbread men (30), jam (40), waffles (90 or 91), candy (100) or ladybugs (140), and "
          "target 1 is waffle (92)."},
         3},
        {"a ladybug stage of four areas",
         [](Stage_Map& m) {
             // All three targets are filled, which leaves the fourth area as the one thing to
             // report.
             for (int i = 0; i < 3; ++i) Set_Target(m, i, 140, 5);
         },
         {"a ladybug stage has 4 areas but only 3 targets"},
         4},
        {"no area", [](Stage_Map& m) { m.Area_Total = 0; }, {"the stage has no area, so the game treats it as a missing map"}},
        {"a slot that does not exist",
         [](Stage_Map& m) { m.Area_Pos[0] = 7; },
         {"error: main file, area 0: the area is in layout slot 7, which does not exist"}},
        {"two areas in one slot",
         [](Stage_Map& m) { m.Area_Pos[1] = 0; },
         {"areas 0 and 1 share layout slot 0 and would be drawn over each other"},
         2},
        {"no cell in use",
         [](Stage_Map& m) {
             m.Area[0].Mask_Count = 0;
             // With no cell in use, each of the nine spawners would be reported too, so they are
             // removed.
             m.Area[0].Create_Count = 0;
         },
         {"no cell of the area is in use"}},
        {"a reversed use rectangle",
         [](Stage_Map& m) { m.Area[0].Add_Mask(Data_Block_Info(5, 5), Data_Block_Info(3, 6)); },
         {"use rectangle 1 runs from (col 5, row 5) to (col 3, row 6) and marks nothing"}},
        {"a use rectangle off the grid",
         [](Stage_Map& m) { m.Area[0].Add_Mask(Data_Block_Info(5, 5), Data_Block_Info(9, 6)); },
         {"use rectangle 1 runs from (col 5, row 5) to (col 9, row 6), outside the 9 x 9 grid"}},
        {"a spawner outside the play field",
         [](Stage_Map& m) {
             // The field loses its top line, col 8. The nine spawners move down to col 7, the new
             // top, and the one added at (col 8, row 2) is left as the single fault.
             m.Area[0].Mask_To[0] = Data_Block_Info(7, 8);
             m.Area[0].Create_Count = 0;
             for (int r = 0; r < 9; ++r) m.Area[0].Add_Create(Data_Block_Info(7, static_cast<uint8_t>(r)));
             m.Area[0].Add_Create(Data_Block_Info(8, 2));
         },
         {"error: area file, area 0, cell (col 8, row 2): the spawner is on a cell that is not in use"}},
        {"a spawner listed twice",
         [](Stage_Map& m) { m.Area[0].Add_Create(Data_Block_Info(8, 4)); },
         {"warning: area file, area 0, cell (col 8, row 4): the cell is listed twice as a spawner"}},
        {"a box off the play field",
         [](Stage_Map& m) {
             // Takes col 0 out of use, so the box added at (col 0, row 3) lies off the field.
             m.Area[0].Mask_From[0] = Data_Block_Info(1, 0);
             m.Area[0].Add_Box(Data_Block_Info(0, 3));
         },
         {"error: area file, area 0, cell (col 0, row 3): the box cell is not in use"}},
        {"a list count out of range",
         [](Stage_Map& m) { m.Area[0].Box_Count = 70; },
         {"the box list has a count of 70; a list holds 0 to 64 entries"}},
        {"codes the board does not know",
         [](Stage_Map& m) {
             m.Area[0].Base.Set(1, 1, 57);
             // Each layer has its own set of codes. 130 is sugar in the bottom layer but means
             // nothing in the top one.
             m.Area[0].Top->Set(2, 2, 130);
             m.Area[0].Bottom->Set(3, 3, 99);
         },
         {"cell (col 1, row 1): main code 57 means nothing to the board",
          "cell (col 2, row 2): top code 130 means nothing to the board",
          "cell (col 3, row 3): bottom code 99 means nothing to the board"}},
        {"codes without a picture",
         [](Stage_Map& m) {
             // Both codes mean something to the board and merely lack a picture that shows it, so
             // these are warnings, unlike the unknown codes in the row above.
             m.Area[0].Base.Set(1, 1, 15);
             m.Area[0].Top->Set(2, 2, 116);
         },
         {"warning: main file, area 0, cell (col 1, row 1): main code 15 has no picture of its own",
          "warning: main file, area 0, cell (col 2, row 2): top code 116 is a glass box of 7 lives"}},
        {"a colour piece beyond the stage's colours",
         [](Stage_Map& m) { m.Area[0].Base.Set(1, 1, 196); },
         {"warning: main file, area 0, cell (col 1, row 1): main code 196 is colour 5, but the stage plays only 4 colours"}},
        {"an underlay the first target does not bring",
         [](Stage_Map& m) { m.Area[0].Bottom->Set(3, 3, 21); },
         {"warning: main file, area 0, cell (col 3, row 3): the cracker never appears"}},
        {"codes on a cell not in use",
         [](Stage_Map& m) {
             m.Area[0].Mask_From[0] = Data_Block_Info(1, 0);
             // Code 5 would be a colour too many for a stage of 4 colours, but the cell is not in
             // use, so only the message that its codes are ignored is expected.
             m.Area[0].Base.Set(0, 6, 5);
             m.Area[0].Top->Set(0, 7, 241);  // a link picture may lie outside the field
         },
         {"warning: main file, area 0, cell (col 0, row 6): the cell is not in use, so its codes (main 5, top 0, bottom 0) "
          "are ignored"}},
        {"no gravity direction",
         [](Stage_Map& m) { m.Area[0].Direction->Set(3, 3, 0); },
         {"error: direction file, area 0, cell (col 3, row 3): direction code 0 is no gravity direction",
          "cell (col 2, row 3): nothing falls into this cell"}},
        {"a gravity cycle",
         [](Stage_Map& m) {
             // 202 leads to the next row and 201 to the one before, so (col 4, row 4) and (col 4,
             // row 5) feed each other. The two cells below them, in col 3, no longer get anything
             // and are reported too.
             m.Area[0].Direction->Set(4, 4, 202);
             m.Area[0].Direction->Set(4, 5, 201);
         },
         {"error: direction file, area 0, cell (col 4, row 4): gravity cycle of 2 cells: (area 0, col 4, row 4) -> "
          "(area 0, col 4, row 5) -> back to the start; pieces would move round for ever. Change a direction so the "
          "chain ends at the edge of the play field.",
          "cell (col 3, row 4): nothing falls into this cell", "cell (col 3, row 5): nothing falls into this cell"}},
        {"a link cycle between two areas",
         [](Stage_Map& m) {
             m.Area[0].Add_Connect(Data_Connect_Info(0, 0, 4), Data_Connect_Info(1, 8, 4));
             // A link is followed only where gravity leads to no used cell. 203 points up, out of
             // the grid from col 8, so the link back to area 0 takes effect and closes the cycle.
             // It also cuts off (col 7, row 4) below, which is the second message.
             m.Area[1].Direction->Set(8, 4, 203);
             m.Area[1].Add_Connect(Data_Connect_Info(1, 8, 4), Data_Connect_Info(0, 0, 4));
         },
         {"error: area file, area 0, cell (col 0, row 4): link cycle of 2 cells: (area 0, col 0, row 4) -> (area 1, col 8, "
          "row 4) -> back to the start",
          "cell (col 7, row 4): nothing falls into this cell"},
         2},
        {"a link to an area the stage does not have",
         [](Stage_Map& m) { m.Area[0].Add_Connect(Data_Connect_Info(0, 0, 4), Data_Connect_Info(3, 8, 4)); },
         {"cell (col 0, row 4): link 0 leads to area 3, which the stage does not have (it has 1)"}},
        {"a link to a cell not in use",
         [](Stage_Map& m) {
             // Area 1 loses col 8 and its spawners move to col 7, so the sole fault left is the
             // link that ends at (col 8, row 4).
             m.Area[1].Mask_To[0] = Data_Block_Info(7, 8);
             m.Area[1].Create_Count = 0;
             for (int r = 0; r < 9; ++r) m.Area[1].Add_Create(Data_Block_Info(7, static_cast<uint8_t>(r)));
             m.Area[0].Add_Connect(Data_Connect_Info(0, 0, 4), Data_Connect_Info(1, 8, 4));
         },
         {"link 0 leads to (area 1, col 8, row 4), which is not in use, so it leads nowhere"},
         2},
        {"a link that is never followed",
         [](Stage_Map& m) { m.Area[0].Add_Connect(Data_Connect_Info(0, 5, 4), Data_Connect_Info(1, 8, 4)); },
         {"warning: area file, area 0, cell (col 5, row 4): link 0 is never followed because gravity here leads to the "
          "used cell (col 4, row 4)"},
         2},
        {"placed pieces that match before the first move",
         [](Stage_Map& m) {
             // A run of three along col 2, from row 3 to row 5. The message gives the cell where
             // the run starts and the row where it ends.
             for (int r = 3; r < 6; ++r) m.Area[0].Base.Set(2, r, 2);
             m.Area[0].Top->Set(2, 4, 120);           // a caged piece still matches
             const int column[4] = {3, 52, 172, 62};  // plain, area bomb, timer, line clearer: all orange
             // Puts the four codes on cols 4 to 7 of row 8. All count as colour 3, so they make
             // one run of four, reported from its lowest cell upward.
             for (int c = 4; c < 8; ++c) m.Area[0].Base.Set(c, 8, column[c - 4]);
             // k from 0 to 3 gives (5, 1), (5, 2), (6, 1) and (6, 2), a 2 x 2 square named by its
             // lower left cell (col 5, row 1).
             for (int k = 0; k < 4; ++k) m.Area[0].Base.Set(5 + k / 2, 1 + k % 2, 1);
         },
         {"warning: main file, area 0, cell (col 2, row 3): 3 placed pieces of colour 2 line up from this cell to the "
          "right (to row 5); they match on their own as soon as the area is played, before the player moves, and that "
          "cascade costs a move. Change a colour or move a piece.",
          "warning: main file, area 0, cell (col 4, row 8): 4 placed pieces of colour 3 line up from this cell upward "
          "(to col 7)",
          "warning: main file, area 0, cell (col 5, row 1): 4 placed pieces of colour 1 make a 2 x 2 square with this "
          "cell at its lower left"}},
        {"placed pieces that cannot match",
         [](Stage_Map& m) {
             // The same three pieces as in the row above, now with glass (110) instead of a cage
             // (120) over the middle one. That leaves two single pieces and no run.
             for (int r = 3; r < 6; ++r) m.Area[0].Base.Set(2, r, 2);
             m.Area[0].Top->Set(2, 4, 110);                                              // glass keeps the middle one out
             for (int k = 0; k < 4; ++k) m.Area[0].Base.Set(5 + k / 2, 1 + k % 2, 150);  // timers make no square
             // Two pieces of colour 4 end the bottom line of area 0 and a third starts that of
             // area 1. Runs are looked for within one area, so two is all there is.
             m.Area[0].Base.Set(0, 7, 4);
             m.Area[0].Base.Set(0, 8, 4);
             m.Area[1].Base.Set(0, 0, 4);  // another area: no run
         },
         {},
         2},
        {"a chain head without a spawner",
         [](Stage_Map& m) { m.Area[0].Create_Count = 8; },
         {"warning: area file, area 0, cell (col 8, row 8): nothing falls into this cell and it is no spawner"}},
    };
    return rows;
}

// The number of problems is compared as well as their texts, so a message too many fails a row
// just as a missing one does.
TEST(Stage_Map_Validator, EachBrokenStageGivesItsMessages) {
    for (const Row& r : Rows()) {
        SCOPED_TRACE(r.name);
        Stage_Map m;
        Valid(&m, r.areas);
        r.change(m);
        Map_Problems problems = Validate_Stage_Map(m);
        // Has to be an ASSERT because expected is indexed by the problem's number below. It ends
        // the whole test, so the rows after a wrong count are not run.
        ASSERT_EQ(r.expected.size(), problems.size()) << All(problems);
        for (size_t i = 0; i < problems.size(); ++i) {
            // Both lists are compared in step, which fixes the order of the messages too. Each
            // expected text needs to be just a part of the real one.
            EXPECT_NE(std::string::npos, problems[i].Describe().find(r.expected[i]))
                << "expected \"" << r.expected[i] << "\" in\n"
                << All(problems);
        }
    }
}

TEST(Stage_Map_Validator, FilesReportWhatTheReaderRepairsThenTheContent) {
    using namespace maptext;
    Stage_Map m;
    Valid(&m);
    // The valid stage is written out as text and checked as files, so the writer's output has to
    // pass the reader without a single repair.
    Stage_Map_Text t = Format_Stage_Map(m);
    EXPECT_EQ("", All(Validate_Stage_Texts(Map_Text::Of(t.Main), Map_Text::Of(t.Direction), Map_Text::Of(t.Area))));

    // A repaired value and a content problem are both given.
    std::string area = t.Area;
    // 22 is the length of the replaced text, 20 letters and underscores, the TAB and the 0. The
    // line end that followed it now closes the new entry, whose row 12 is out of range.
    area.replace(area.find("Area_Block_Box_Total\t0"), 22, "Area_Block_Box_Total\t1\r\n0\t3\t12");
    // Set after t was formatted, so t.Main keeps its 20 moves for the checks below and only the
    // newly formatted main text has 0.
    m.Header.Moves = 0;
    Map_Problems p = Validate_Stage_Texts(Map_Text::Of(Format_Stage_Map(m).Main), Map_Text::Of(t.Direction), Map_Text::Of(area));
    ASSERT_EQ(2u, p.size()) << All(p);
    EXPECT_EQ("error: area file line 16, area 0: the box's row 12 is outside 0..8 and is read as 8. Use 0 to 8.",
              p[0].Describe());
    EXPECT_NE(std::string::npos, p[1].Describe().find("the move limit is 0"));

    // Lines out of place: only the first sign of it, and no content checks on what was misread.
    std::string lf;
    for (char c : t.Main) {
        if (c != '\r') lf += c;
    }
    p = Validate_Stage_Texts(Map_Text::Of(lf), Map_Text::Of(t.Direction), Map_Text::Of(t.Area));
    ASSERT_EQ(1u, p.size()) << All(p);
    EXPECT_TRUE(p[0].Out_Of_Place);
    EXPECT_NE(std::string::npos, p[0].Describe().find("error: main file line 1: a line feed without a carriage return"));

    p = Validate_Stage_Texts(Map_Text::Missing(), Map_Text::Missing(), Map_Text::Missing());
    // All three files are missing, but without the main file there is no stage to check, so the
    // other two are not mentioned.
    ASSERT_EQ(1u, p.size()) << All(p);
    EXPECT_NE(std::string::npos, p[0].Describe().find("the main file is missing"));

    // Stage 2 is the golden stage that Load_Map accepts with index 1. Being playable does not keep
    // it from having three problems: the reader's one about the direction file, then the two about
    // its content.
    p = Validate_Stage_Files(test::Fixture_Path("maps/golden/"), 2, false);
    ASSERT_EQ(3u, p.size()) << All(p);
    Stage_Map_Names names = Stage_Map_File_Names(2, false);
    EXPECT_NE(std::string::npos, p[0].Describe(&names).find("warning: Map_002_D.txt: the direction file is missing"));
    EXPECT_NE(std::string::npos, p[1].Describe().find("grade scores 1 and 2 are 111 and 222"));
    // Nine pieces are the whole top line, rows 0 to 8 of col 8, reported once as a single run.
    EXPECT_NE(std::string::npos, p[2].Describe().find("cell (col 8, row 0): 9 placed pieces of colour 5 line up"));
}

}  // namespace
