// The shipped stage set: every one of the 420 stages and 15 event maps reads cleanly, passes
// the map validator, rewrites to the same bytes, holds what its tutorial teaches, and the
// chapters get harder the way the design says.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Stage_Map.h"
#include "Stage_Map_Reader.h"
#include "Stage_Map_Validator.h"
#include "Stage_Map_Writer.h"

namespace {

// Stages and events share one list in sets_: stage n sits at index n - 1 and event n at kStages +
// n - 1, so event 1 is at 420 and event 15 at 434. kChapter splits the 420 stages into the seven
// rows of kCurve, so a change to either count has to be carried into that table as well.
const int kStages = 420;
const int kEvents = 15;
const int kChapter = 60;

// The trailing slash matters, because callers append a bare file name to the result.
std::string Images_Folder() { return std::string(QUILLON_SOURCE_DIR) + "/assets/Images/"; }

// Opens in binary mode so that line ends arrive untouched; the rewrite test compares these bytes
// exactly. Returns false when the file cannot be opened and then leaves `out` as it was, while an
// empty file counts as read and gives an empty string.
bool Read_File(const std::string& path, std::string* out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

// One stage or event map in both forms: the three texts as read from disk, and the map parsed from
// them. The validator and the rewrite test need the raw texts, the other checks work on `map`.
struct Shipped {
    int number = 0;
    bool event = false;
    Stage_Map_Names names;
    std::string main, direction, area;
    // True when all three files could be opened. While it is false, `map` keeps its default state,
    // because nothing is parsed into it.
    bool present = false;
    Stage_Map map;

    std::string Label() const { return (event ? "event map " : "stage ") + std::to_string(number); }
};

// All 435 sets, read once for the whole suite.
class Stage_Set : public ::testing::Test {
protected:
    // googletest runs this once before the first test of the suite, so the tests share the sets
    // and must leave them unchanged. A set with a missing file is still pushed, with `present`
    // false, because Stage() and the event lookups find a set by its position.
    static void SetUpTestSuite() {
        sets_ = new std::vector<std::unique_ptr<Shipped>>();
        for (int pass = 0; pass < 2; ++pass) {
            const bool event = pass == 1;
            for (int n = 1; n <= (event ? kEvents : kStages); ++n) {
                auto s = std::make_unique<Shipped>();
                s->number = n;
                s->event = event;
                s->names = Stage_Map_File_Names(n, event);
                const std::string dir = Images_Folder();
                // The && stops at the first file that cannot be opened, so the texts after it stay
                // empty.
                s->present = Read_File(dir + s->names.Main, &s->main) && Read_File(dir + s->names.Direction, &s->direction) &&
                             Read_File(dir + s->names.Area, &s->area);
                if (s->present) {
                    Read_Stage_Map(Map_Text::Of(s->main), Map_Text::Of(s->direction), Map_Text::Of(s->area), &s->map);
                }
                sets_->push_back(std::move(s));
            }
        }
    }
    // Deleting the vector also frees each Shipped through its unique_ptr, so no reference from
    // Stage() may outlive the suite.
    static void TearDownTestSuite() {
        delete sets_;
        sets_ = nullptr;
    }

    // Takes the 1-based stage number and relies on the stages having been pushed first, in order:
    // Stage(60) reads index 59. There is no range check, and 421 would give the first event map.
    static const Shipped& Stage(int number) { return *(*sets_)[static_cast<size_t>(number - 1)]; }
    static std::vector<std::unique_ptr<Shipped>>* sets_;
};

// A static data member that is not inline needs this definition outside the class; SetUpTestSuite
// fills it in.
std::vector<std::unique_ptr<Shipped>>* Stage_Set::sets_ = nullptr;

TEST_F(Stage_Set, EveryStageAndEventMapIsShipped) {
    for (const auto& s : *sets_) EXPECT_TRUE(s->present) << s->Label() << ": " << s->names.Main << " or a twin is missing";
    // Names the game reads: index + 1 in three digits.
    EXPECT_EQ(Stage(1).names.Main, "Map_001.txt");
    EXPECT_EQ(Stage(420).names.Area, "Map_420_A.txt");
    // Index 420 + 15 - 1 = 434 is the last set, event 15, so this also pins the order in which the
    // sets were pushed.
    EXPECT_EQ((*sets_)[kStages + kEvents - 1]->names.Direction, "Event_Map_015_D.txt");

    // No stray map file a designer left behind (a Map_421 would never be read).
    std::set<std::string> expected;
    // Three names from each set go in; the folder scan below looks up what it finds here.
    for (const auto& s : *sets_) expected.insert({s->names.Main, s->names.Direction, s->names.Area});
    DIR* dir = opendir(Images_Folder().c_str());
    ASSERT_NE(dir, nullptr);
    // readdir returns null at the end of the folder. The ASSERT above leaves the test before this
    // loop when the folder could not be opened.
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        // Compares prefixes, and a name shorter than the prefix simply differs. Files with other
        // names in the folder are ignored.
        if (name.compare(0, 4, "Map_") == 0 || name.compare(0, 10, "Event_Map_") == 0) {
            EXPECT_TRUE(expected.count(name)) << "unexpected map file " << name;
        }
    }
    // Reached even after an unexpected file, since the EXPECT in the loop records the failure and
    // carries on.
    closedir(dir);
}

// Missing sets are skipped because EveryStageAndEventMapIsShipped already reports them. Each
// problem becomes a failure of its own, so one run lists them all.
TEST_F(Stage_Set, EveryStagePassesTheValidatorWithoutAProblem) {
    for (const auto& s : *sets_) {
        if (!s->present) continue;
        const Map_Problems problems =
            Validate_Stage_Texts(Map_Text::Of(s->main), Map_Text::Of(s->direction), Map_Text::Of(s->area));
        for (const Map_Problem& p : problems) ADD_FAILURE() << s->Label() << ": " << p.Describe(&s->names);
    }
}

// Formats the parsed map again and compares it with the text it came from, so a difference in
// spacing, line ends or number format fails even when the values agree.
TEST_F(Stage_Set, EveryStageRewritesToTheSameBytes) {
    for (const auto& s : *sets_) {
        if (!s->present) continue;
        const Stage_Map_Text t = Format_Stage_Map(s->map);
        // Comparing inside EXPECT_TRUE keeps a failure to the short message; EXPECT_EQ would print
        // both whole texts.
        EXPECT_TRUE(t.Main == s->main) << s->names.Main << " does not rewrite to its own bytes (line ends or format)";
        EXPECT_TRUE(t.Direction == s->direction) << s->names.Direction << " does not rewrite to its own bytes";
        EXPECT_TRUE(t.Area == s->area) << s->names.Area << " does not rewrite to its own bytes";
    }
}

// ---- our own design rule, stricter than the validator ----

// Layers a broken file may lack read as empty (such a file fails the tests above).
int Top_At(const DATA_AREA_INFO& a, int i) { return a.Top ? a.Top->Code[i] : 0; }
// A missing layer gives 0, the same value the obstacle count in Figures takes as nothing there.
int Bottom_At(const DATA_AREA_INFO& a, int i) { return a.Bottom ? a.Bottom->Code[i] : 0; }

// The validator accepts a gingerbread man that swaps and slides could bring to a dish; the
// shipped stages keep it simple: every one falls straight onto a dish.
TEST_F(Stage_Set, EveryGingerbreadManFallsStraightOntoADish) {
    // Follows each gingerbread man from his cell one step at a time along the cell directions
    // until he reaches a dish or can go no further, then checks where he stopped. One who starts
    // on a dish passes without a step.
    for (const auto& s : *sets_) {
        if (!s->present) continue;
        const Stage_Map& m = s->map;
        for (int a = 0; a < m.Area_Total; ++a) {
            const DATA_AREA_INFO& info = m.Area[a];
            std::set<int> boxes;
            // Dishes are keyed as col * 9 + row, the same numbering as the cell index i, so
            // positions on the path can be looked up directly.
            for (int i = 0; i < info.Box_Count; ++i) boxes.insert(info.Box[i].Col * 9 + info.Box[i].Row);
            for (int i = 0; i < MAP_CELLS; ++i) {
                if (info.Base.Code[i] != 30 || !info.Is_Used(i / 9, i % 9)) continue;
                int col = i / 9, row = i % 9, steps = 0;
                // The step limit ends the walk when directions lead round in a circle; MAP_CELLS
                // moves are enough to visit each cell.
                while (!boxes.count(col * 9 + row) && steps++ < MAP_CELLS) {
                    int nc = col, nr = row;
                    // `col` is the vertical coordinate here and `row` the horizontal one: down
                    // lowers col, left lowers row. From col 3, row 4, a step down leads to col 2,
                    // row 4.
                    switch (info.Get_Direction(col, row)) {
                        case MAP_DIRECTION_LEFT: --nr; break;
                        case MAP_DIRECTION_RIGHT: ++nr; break;
                        case MAP_DIRECTION_UP: ++nc; break;
                        default: --nc; break;
                    }
                    // The board edge or an unused cell ends the fall, so the walk does not jump
                    // over gaps. Being outside the switch, this break leaves the while loop, with
                    // col and row still at the last cell he could stand on.
                    if (nc < 0 || nc > 8 || nr < 0 || nr > 8 || !info.Is_Used(nc, nr)) break;
                    col = nc;
                    row = nr;
                }
                EXPECT_TRUE(boxes.count(col * 9 + row)) << s->Label() << ": the gingerbread man at area " << a << " (col "
                                                        << i / 9 << ", row " << i % 9 << ") falls to no dish";
            }
        }
    }
}

// ---- tutorials ----

bool Has_Target(const Stage_Map& m, int lo, int hi) {
    // Looks through all goal slots with both bounds included; a caller passes lo equal to hi to
    // ask for one code.
    for (const Target_Info& t : m.Header.Target) {
        if (t.Type >= lo && t.Type <= hi) return true;
    }
    return false;
}

// Stricter than Has_Target: the goal has to be in the first slot.
bool First_Target(const Stage_Map& m, int lo, int hi) { return m.Header.Target[0].Type >= lo && m.Header.Target[0].Type <= hi; }

// Some used cell of some area whose codes pass `f` (base, top, bottom).
bool Any_Cell(const Stage_Map& m, const std::function<bool(int, int, int)>& f) {
    // Tests all areas and stops at the first match. A map with no areas gives false, so a tutorial
    // check built on this fails for a stage that could not be read.
    for (int a = 0; a < m.Area_Total; ++a) {
        const DATA_AREA_INFO& info = m.Area[a];
        for (int i = 0; i < MAP_CELLS; ++i) {
            if (info.Is_Used(i / 9, i % 9) && f(info.Base.Code[i], Top_At(info, i), Bottom_At(info, i))) return true;
        }
    }
    return false;
}

// The ranges have gaps on purpose of the codes: 55 and 60 count, 56 to 59 do not.
bool Is_Special(int c) { return (c >= 50 && c <= 55) || (c >= 60 && c <= 65) || (c >= 70 && c <= 75) || c == 80; }

// Codes 1 to 6 are returned as they are and anything else becomes 0, which Openings treats as a
// cell that cannot be part of a match.
int Fixed_Colour(int c) { return c >= 1 && c <= 6 ? c : 0; }

// The flags are gathered over all swaps tried, so two of them being set does not mean that one
// swap makes both.
struct Opening {
    bool four = false, five = false, corner = false, square = false;
};

// What one swap of two pieces the map itself places can make in area 0 (random cells never
// count, so the opening is there on every play).
Opening Openings(const Stage_Map& m) {
    // Copies area 0 into a grid, tries each swap of two neighbours, measures the lines and squares
    // through both swapped cells, and puts the pieces back before the next try.
    Opening o;
    const DATA_AREA_INFO& info = m.Area[0];
    int g[9][9];
    for (int col = 0; col < 9; ++col) {
        // Three kinds of value: 1 to 6 is a colour fixed by the map, 0 a used cell without one,
        // and -1 an unused cell.
        for (int row = 0; row < 9; ++row) g[col][row] = info.Is_Used(col, row) ? Fixed_Colour(info.Base.Get(col, row)) : -1;
    }
    // Reads g by reference, so it sees the swapped pieces. Positions off the board give -1, like
    // unused cells, which lets the loops below probe past the edge.
    auto colour = [&](int c, int r) { return c >= 0 && c < 9 && r >= 0 && r < 9 ? g[c][r] : -1; };
    // Length of the line of equal colour through (c, r), counted both ways from the cell itself.
    // It must be called on a coloured cell: with -1 the positions off the board would match too
    // and the loops would not end.
    auto run = [&](int c, int r, int dc, int dr) {
        const int k = colour(c, r);
        int n = 1;
        for (int i = 1; colour(c + dc * i, r + dr * i) == k; ++i) ++n;
        for (int i = 1; colour(c - dc * i, r - dr * i) == k; ++i) ++n;
        return n;
    };
    for (int col = 0; col < 9; ++col) {
        for (int row = 0; row < 9; ++row) {
            // Trying only the next col and the next row visits each neighbouring pair once.
            const int dcs[2] = {1, 0}, drs[2] = {0, 1};
            for (int d = 0; d < 2; ++d) {
                const int c2 = col + dcs[d], r2 = row + drs[d];
                // Also keeps the swap inside the array, since a neighbour at col 9 or row 9 reads
                // as -1.
                if (colour(col, row) < 0 || colour(c2, r2) < 0) continue;
                std::swap(g[col][row], g[c2][r2]);
                // Either piece may complete a match at its new place, so both ends are examined.
                for (const auto& cell : {std::make_pair(col, row), std::make_pair(c2, r2)}) {
                    const int c = cell.first, r = cell.second;
                    // Keeps cells without a colour away from run(), which depends on this check.
                    if (colour(c, r) <= 0) continue;
                    const int h = run(c, r, 0, 1), v = run(c, r, 1, 0);
                    // Exactly four here, so a line of five sets `five` alone. With 2 2 _ 2 in a
                    // line and a 2 swapped into the gap, run counts 1 + 2 + 1 = 4.
                    o.four = o.four || h == 4 || v == 4;
                    o.five = o.five || h >= 5 || v >= 5;
                    // The offsets -1 and 0 in each direction give the four 2x2 squares that
                    // contain this cell.
                    for (int dc = -1; dc <= 0; ++dc) {
                        for (int dr = -1; dr <= 0; ++dr) {
                            const int k = colour(c, r);
                            o.square = o.square || (colour(c + dc, r + dr) == k && colour(c + dc + 1, r + dr) == k &&
                                                    colour(c + dc, r + dr + 1) == k && colour(c + dc + 1, r + dr + 1) == k);
                        }
                    }
                    // An L or T: this piece ends or crosses a line of three both ways.
                    o.corner = o.corner || (h >= 3 && v >= 3);
                }
                // Undoes the swap so that the next one starts from the map as it was placed.
                std::swap(g[col][row], g[c2][r2]);
            }
        }
    }
    return o;
}

// Looks ahead to the next row and next col alone, so each pair counts once. Three specials side by
// side make two pairs, enough for the tutorial at stage 15.
int Adjacent_Special_Pairs(const Stage_Map& m) {
    int pairs = 0;
    const DATA_AREA_INFO& info = m.Area[0];
    for (int col = 0; col < 9; ++col) {
        for (int row = 0; row < 9; ++row) {
            if (!Is_Special(info.Base.Get(col, row))) continue;
            if (row < 8 && Is_Special(info.Base.Get(col, row + 1))) ++pairs;
            if (col < 8 && Is_Special(info.Base.Get(col + 1, row))) ++pairs;
        }
    }
    return pairs;
}

// A full line of crackers across the play field of area 0 (what the cross hammer sweeps).
bool Cracker_Line(const Stage_Map& m) {
    // Holds col fixed and walks along row, so the line it looks for is horizontal. Unused cells
    // are left out: with seven used cells, seven crackers fill the line.
    const DATA_AREA_INFO& info = m.Area[0];
    for (int col = 0; col < 9; ++col) {
        int used = 0, crackers = 0;
        for (int row = 0; row < 9; ++row) {
            if (!info.Is_Used(col, row)) continue;
            ++used;
            const int b = Bottom_At(info, col * 9 + row);
            crackers += b >= 20 && b <= 22;
        }
        // Without used > 0, a line with no used cells would pass as 0 == 0.
        if (used > 0 && crackers == used) return true;
    }
    return false;
}

// One row of the tutorial table: the stage, the text for failure messages, and the check its map
// must pass.
struct Tutorial {
    int stage;
    const char* teaches;
    // When `first` is set, this also runs on the earlier stages and must be false there, so it has
    // to be narrow enough not to match them by accident.
    std::function<bool(const Stage_Map&)> holds;
    // When set, no earlier stage holds it: the tutorial is where the player first meets it.
    bool first;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Stage 4 repeats the check of stage 3 and therefore cannot be marked as first.
const std::vector<Tutorial>& Tutorials() {
    static const std::vector<Tutorial> table = {
        {1, "swap to match three; the goal",
         [](const Stage_Map& m) { return First_Target(m, 1, 6) && m.Header.Block_Kind_Count <= 4; }, false},
        {2, "the moves counter", [](const Stage_Map& m) { return First_Target(m, 1, 6) && m.Header.Moves <= 20; }, false},
        {3, "a 2x2 square sends a ladybug", [](const Stage_Map& m) { return First_Target(m, 140, 140) && Openings(m).square; },
         true},
        {4, "a 2x2 square sends a ladybug", [](const Stage_Map& m) { return First_Target(m, 140, 140) && Openings(m).square; },
         false},
        {6, "crackers",
         [](const Stage_Map& m) {
             // The goal alone is not enough: crackers must also lie on a used cell, in the bottom
             // layer.
             return First_Target(m, 20, 20) && Any_Cell(m, [](int, int, int b) { return b >= 20 && b <= 22; });
         },
         true},
        {7, "four in a row makes a striped jelly", [](const Stage_Map& m) { return Has_Target(m, 50, 51) && Openings(m).four; },
         true},
        {8, "an L or T makes a bomb jelly", [](const Stage_Map& m) { return Has_Target(m, 52, 52) && Openings(m).corner; }, true},
        {9, "five in a row makes a colour bomb", [](const Stage_Map& m) { return Has_Target(m, 53, 53) && Openings(m).five; },
         true},
        {11, "the hammer (cakes to break)",
         [](const Stage_Map& m) { return Any_Cell(m, [](int c, int, int) { return c >= 10 && c <= 13; }); }, true},
        {15, "combining specials", [](const Stage_Map& m) { return Adjacent_Special_Pairs(m) >= 2 && Has_Target(m, 50, 53); },
         true},
        {24, "jam",
         [](const Stage_Map& m) { return First_Target(m, 40, 40) && Any_Cell(m, [](int, int, int b) { return b == 40; }); },
         true},
        {25, "the cross hammer (lines of crackers)",
         [](const Stage_Map& m) { return First_Target(m, 20, 20) && Cracker_Line(m); }, false},
        {27, "glass boxes", [](const Stage_Map& m) { return Any_Cell(m, [](int, int t, int) { return t >= 110 && t <= 113; }); },
         true},
        {31, "waffles",
         [](const Stage_Map& m) {
             return First_Target(m, 90, 91) && Any_Cell(m, [](int c, int, int) { return c == 90 || c == 91; });
         },
         true},
        {36, "gingerbread men",
         [](const Stage_Map& m) {
             // Asks for the man, the goal and a dish together. Looking for dishes in area 0 is
             // enough because tutorial stages are required to have a single area.
             return First_Target(m, 30, 30) && Any_Cell(m, [](int c, int, int) { return c == 30; }) && m.Area[0].Box_Count > 0;
         },
         true},
        {45, "timer jellies",
         [](const Stage_Map& m) { return Any_Cell(m, [](int c, int, int) { return c >= 150 && c <= 209; }); }, true},
        {50, "the rainbow hammer (colour goals)", [](const Stage_Map& m) { return First_Target(m, 1, 6); }, false},
        {170, "the pincers (pieces only they can move)",
         [](const Stage_Map& m) { return Any_Cell(m, [](int, int t, int) { return (t >= 110 && t <= 119) || t == 120; }); },
         false},
    };
    return table;
}

TEST_F(Stage_Set, TutorialStagesHoldWhatTheirTutorialShows) {
    for (const Tutorial& t : Tutorials()) {
        const Stage_Map& m = Stage(t.stage).map;
        EXPECT_TRUE(t.holds(m)) << "stage " << t.stage << " should show " << t.teaches;
        EXPECT_EQ(m.Area_Total, 1) << "tutorial stage " << t.stage << " should be a single area";
        if (!t.first) continue;
        // For stage 6 this runs the cracker check on stages 1 to 5, and each stage that already
        // passes it is reported separately.
        for (int n = 1; n < t.stage; ++n) {
            EXPECT_FALSE(t.holds(Stage(n).map))
                << "stage " << n << " already shows " << t.teaches << ", before its tutorial at " << t.stage;
        }
    }
}

// ---- the difficulty curve ----

struct Chapter_Figures {
    // Averages over the maps that could be read; the int fields are not averaged. Of those,
    // most_areas is the largest value found, and the others count maps.
    double colours = 0, moves_per_area = 0, obstacles_per_area = 0;
    int multi = 0, most_areas = 0, linked = 0, sideways = 0;
};

// Sums the figures map by map and divides by the number of readable maps at the end. Both the
// chapters and the event maps are measured with it.
Chapter_Figures Figures(const std::vector<const Stage_Map*>& maps) {
    Chapter_Figures f;
    int counted = 0;
    for (const Stage_Map* m : maps) {
        // Also protects the divisions by Area_Total below.
        if (m->Area_Total < 1) continue;  // an unreadable stage fails the tests above
        ++counted;
        f.colours += m->Header.Block_Kind_Count;
        // The cast keeps the fraction: 25 moves over 2 areas count as 12.5, not 12.
        f.moves_per_area += static_cast<double>(m->Header.Moves) / m->Area_Total;
        f.multi += m->Area_Total > 1;
        f.most_areas = std::max(f.most_areas, m->Area_Total);
        int obstacles = 0;
        // Kept per map, so a map with several links or many turned cells adds one to its count.
        bool linked = false, sideways = false;
        for (int a = 0; a < m->Area_Total; ++a) {
            const DATA_AREA_INFO& info = m->Area[a];
            linked = linked || info.Connect_Count > 0;
            for (int i = 0; i < MAP_CELLS; ++i) {
                if (!info.Is_Used(i / 9, i % 9)) continue;
                const int b = info.Base.Code[i];
                // Each comparison adds 0 or 1, and the layers are counted separately: a cell with
                // an obstacle in the base and something in both top and bottom adds 3.
                obstacles += (b >= 10 && b <= 19) || b == 30 || (b >= 90 && b <= 100) || b >= 140;
                obstacles += Top_At(info, i) != 0;
                obstacles += Bottom_At(info, i) != 0;
                sideways = sideways || info.Get_Direction(i / 9, i % 9) != MAP_DIRECTION_DOWN;
            }
        }
        // Averaged within the map first, so each map weighs the same however many areas it has: 30
        // obstacles in two areas and 10 in one give (15 + 10) / 2 = 12.5.
        f.obstacles_per_area += static_cast<double>(obstacles) / m->Area_Total;
        f.linked += linked;
        f.sideways += sideways;
    }
    // With no readable map the divisor is 1, and the averages stay 0 instead of dividing by zero.
    const double n = counted > 0 ? counted : 1;
    f.colours /= n;
    f.moves_per_area /= n;
    f.obstacles_per_area /= n;
    return f;
}

// Limits for one chapter, both ends included, except most_areas, which has to be met exactly.
// kCurve fills the fields by position, so their order here must match its rows.
struct Curve_Row {
    double colours_lo, colours_hi;
    double moves_lo, moves_hi;          // moves per area
    double obstacles_lo, obstacles_hi;  // obstacle cells per area
    int multi_lo, multi_hi;
    int most_areas;
    int sideways_hi;
};

// The design: four colours at first, up to six in the last chapters; more in the way each
// chapter; several areas from chapter 2 (up to six in chapter 7), links from chapter 2, gravity
// other than down only now and then from chapter 3. Colours and moves are set stage by stage
// from the planning bot's games (tools/stagegen/difficulty.csv), so a chapter may give more
// moves or fewer colours than the one before; how hard each is, is that report's figures.
const Curve_Row kCurve[7] = {
    {4.0, 5.0, 22.0, 27.0, 5.0, 14.0, 0, 0, 1, 0},    {4.8, 5.2, 21.0, 26.0, 9.0, 17.0, 6, 16, 2, 0},
    {4.9, 5.4, 20.0, 25.0, 10.0, 18.0, 6, 18, 3, 6},  {5.0, 5.5, 19.0, 25.0, 14.0, 24.0, 8, 20, 4, 6},
    {5.0, 5.9, 18.0, 25.0, 15.0, 26.0, 10, 24, 4, 6}, {5.0, 6.0, 16.0, 23.0, 16.0, 28.0, 12, 28, 5, 6},
    {4.9, 6.0, 15.0, 24.0, 17.0, 30.0, 12, 30, 6, 6},
};

// Measures each chapter against its row of kCurve, then against the chapter before. ch counts from
// 0: ch 0 covers stages 1 to 60, ch 6 stages 361 to 420.
TEST_F(Stage_Set, ChaptersGetHarderAlongTheDesignedCurve) {
    Chapter_Figures last;
    for (int ch = 0; ch < 7; ++ch) {
        std::vector<const Stage_Map*> maps;
        for (int n = ch * kChapter + 1; n <= (ch + 1) * kChapter; ++n) maps.push_back(&Stage(n).map);
        const Chapter_Figures f = Figures(maps);
        const Curve_Row& r = kCurve[ch];
        const std::string label = "chapter " + std::to_string(ch + 1);
        EXPECT_GE(f.colours, r.colours_lo) << label;
        EXPECT_LE(f.colours, r.colours_hi) << label;
        EXPECT_GE(f.moves_per_area, r.moves_lo) << label;
        EXPECT_LE(f.moves_per_area, r.moves_hi) << label;
        EXPECT_GE(f.obstacles_per_area, r.obstacles_lo) << label;
        EXPECT_LE(f.obstacles_per_area, r.obstacles_hi) << label;
        EXPECT_GE(f.multi, r.multi_lo) << label;
        EXPECT_LE(f.multi, r.multi_hi) << label;
        // An exact match, so at least one stage of the chapter has to reach the largest number of
        // areas, and none may go beyond it.
        EXPECT_EQ(f.most_areas, r.most_areas) << label;
        EXPECT_LE(f.sideways, r.sideways_hi) << label;
        if (ch == 0) { EXPECT_EQ(f.linked, 0) << "links start in chapter 2"; }
        if (ch == 1) { EXPECT_GT(f.linked, 0) << "chapter 2 brings the first links"; }
        if (ch > 0) {
            // Allows a drop of up to one obstacle per area: after 15.0, 14.0 passes and 13.9
            // fails.
            EXPECT_GE(f.obstacles_per_area + 1.0, last.obstacles_per_area) << label << " has fewer obstacles than the one before";
        }
        // Set after the comparison, so `last` holds the previous chapter when the next one is
        // checked.
        last = f;
    }

    // Events are played from stage 25 on and a fail restarts the chain: middle strength.
    std::vector<const Stage_Map*> events;
    // The event maps follow the stages in sets_, so n = 0 reads index 420, event 1.
    for (int n = 0; n < kEvents; ++n) events.push_back(&(*sets_)[static_cast<size_t>(kStages + n)]->map);
    const Chapter_Figures e = Figures(events);
    EXPECT_GE(e.colours, 5.0);
    EXPECT_LE(e.colours, 6.0);
    EXPECT_GE(e.moves_per_area, 18.0);
    EXPECT_LE(e.moves_per_area, 25.0);
    EXPECT_LE(e.most_areas, 3);
}

}  // namespace
