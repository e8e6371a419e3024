/*
 * Checks a stage map against what the board can play and returns the findings as a list of
 * problems. The entry points for files, texts and a map in memory all lead to Check, which runs
 * one Checker over the map. The Checker first builds two tables from the area lists, the cells in
 * use and the link that leaves each cell; the later checks of grids, links, placed runs, goals and
 * gravity read them, so the tables must be complete for all areas before those checks start. The
 * map is only read, and problems are appended in the order the checks run, after those of the
 * reader when the map came from texts.
 */
#include "Stage_Map_Validator.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "Board_Codes.h"

namespace {

// ---- what the codes mean to the board ----

bool Is_Colour_Target(int t) { return TARGET_COLOUR.Has(t); }
bool Is_Special_Target(int t) { return TARGET_SPECIAL.Has(t); }

// Targets stops at a type that fails this test, so the rules after it deal with known types only.
bool Is_Known_Target(int t) {
    return Is_Colour_Target(t) || Is_Special_Target(t) || t == TARGET_SCORE || t == TARGET_CRACKER || t == TARGET_GINGERBREAD ||
           t == TARGET_JAM || TARGET_WAFFLE.Has(t) || t == TARGET_CANDY || t == TARGET_SUGAR || t == TARGET_LADYBUG;
}

// Jam and waffle goals are met when none is left, whatever their count says.
bool Is_Recount_Target(int t) { return t == TARGET_JAM || TARGET_WAFFLE.Has(t); }

// The board asks whether the area on screen is done only for these first targets (sugar is
// asked but never done, and waffles past the first two are not asked); with any other it never
// pans on.
bool Moves_Past_Area(int t) {
    return t == TARGET_CRACKER || t == TARGET_GINGERBREAD || t == TARGET_JAM || t == TARGET_WAFFLE.First ||
           t == TARGET_WAFFLE.First + 1 || t == TARGET_CANDY || t == TARGET_LADYBUG;
}

// The result is a literal, so a message can hold it without any care for its lifetime. A type in
// none of the groups gives "unknown".
const char* Target_Name(int t) {
    if (TARGET_COLOUR.Has(t)) return "colour";
    if (t == TARGET_SCORE) return "score";
    if (t == TARGET_CRACKER) return "cracker";
    if (t == TARGET_GINGERBREAD) return "gingerbread";
    if (t == TARGET_JAM) return "jam";
    if (TARGET_SPECIAL.Has(t)) return "special";
    if (TARGET_WAFFLE.Has(t)) return "waffle";
    if (t == TARGET_CANDY) return "candy";
    if (t == TARGET_SUGAR) return "sugar";
    if (t == TARGET_LADYBUG) return "ladybug";
    return "unknown";
}

// The colour a main-grid code plays as, 0 when it has none of its own.
int Main_Colour(int c) {
    if (CODE_COLOUR.Has(c)) return c;
    for (const Code_Range& special : {CODE_LINE_VER, CODE_LINE_HORI, CODE_AREA_BOMB}) {
        // The colour is the place in the band, counted from 1: in a band that starts at 50, code
        // 52 gives 52 - 50 + 1 = 3.
        if (special.Has(c)) return c - special.First + 1;
    }
    // Goal_Supply indexes an array of COLOUR_COUNT + 1 entries with this function's result, so it
    // has to stay within 0..COLOUR_COUNT.
    return Get_Bomb_Kind(c);
}

// A code of a band past the band's pictures.
bool Unpictured(const Code_Range& band, int c) { return band.Has(c) && !band.Pictured(c); }

bool Has_No_Picture_Main(int c) { return Unpictured(CODE_CAKE, c) || Unpictured(CODE_WAFFLE, c) || Unpictured(CODE_MOVES, c); }

// The colour a placed piece matches in, 0 when it never matches: glass keeps a piece out of
// every run, a ribbon cage does not.
int Match_Colour(int base, int top) { return Is_Glass_Cover(top) ? 0 : Main_Colour(base); }

// Squares take their second pair from plain colour pieces only (no timer pieces).
bool Square_Piece(int base, int top) { return Match_Colour(base, top) && !CODE_TIMER.Has(base); }

// Area_Grids lets these top codes stand on cells outside the play field without a warning.
bool Is_Link_Or_None(int c) { return c == CODE_TOP_NONE || CODE_LINK.Has(c); }

bool Is_Known_Top(int c) { return c == 0 || Is_Link_Or_None(c) || Is_Glass_Cover(c) || c == CODE_CAGE; }

bool Is_Known_Bottom(int c) { return c == 0 || CODE_CRACKER.Has(c) || c == CODE_JAM || c == CODE_SUGAR; }

// " or lower the count to n" when a smaller goal could still be met.
std::string Lower_To(int n) { return n > 0 ? " or lower the count to " + std::to_string(n) : std::string(); }

// Steps along a direction can produce -1 or 9, so this test has to come before any table is
// indexed.
bool In_Grid(int col, int row) { return col >= 0 && col < MAP_COLS && row >= 0 && row < MAP_ROWS; }

// ---- reporting ----

class Checker {
public:
    // The map and the list are kept by reference and by pointer, so both must outlive the Checker.
    // link_ holds no usable values until Run has filled the rows of the areas in play.
    Checker(const Stage_Map& map, Map_Problems* out) : map_(map), out_(out) {}

    // Pass -1 for an area, col or row the problem is not tied to. Text past 599 characters is cut.
    // The format attribute counts the hidden `this` as argument 1, which makes fmt number 7 and
    // the first value number 8; a new parameter before fmt shifts both.
    void Add(Map_Severity severity, Map_File file, int area, int col, int row, const char* fmt, ...)
        __attribute__((format(printf, 7, 8))) {
        char buf[600];
        va_list ap;
        va_start(ap, fmt);
        std::vsnprintf(buf, sizeof buf, fmt, ap);
        va_end(ap);
        Map_Problem p;
        p.Severity = severity;
        p.File = file;
        p.Area = area;
        p.Col = col;
        p.Row = row;
        p.Text = buf;
        out_->push_back(p);
    }

    void Run(bool report_no_area);

private:
    struct Cell {
        int area, col, row;
    };

    // Keeps a bad area count from running past the tables, which have MAP_AREA_MAX rows: a count
    // of 9 is handled as 6 areas and -2 as none. Loops over areas use this and not Area_Total.
    int Areas() const {
        int n = map_.Area_Total;
        return n < 0 ? 0 : (n > MAP_AREA_MAX ? MAP_AREA_MAX : n);
    }

    // Area and grid are tested before the table is read, so callers may pass stepped coordinates
    // or a link's target unchecked. The answer is false for every cell of an area until Area_Lists
    // has marked its rectangles.
    bool Used(int area, int col, int row) const {
        return area >= 0 && area < Areas() && In_Grid(col, row) && used_[area][col * MAP_ROWS + row];
    }

    // The number of entries a loop may visit: a missing list or a negative count gives 0, and 70
    // gives 64. Lists that come in pairs are passed as null when either half is missing.
    static int Live(int32_t count, const void* list) {
        if (!list || count < 0) return 0;
        return count > MAP_LIST_MAX ? MAP_LIST_MAX : count;
    }

    void Header();
    void Targets();
    void Area_Lists(int a);
    void Area_Grids(int a);
    void Links(int a);
    void Starting_Matches(int a);
    void Goal_Supply();
    void Gingerbread();
    void Gravity();
    int Next(int node) const;
    // Numbers the cells of the whole stage by area, then col, then row, so that walks can cross
    // areas with one index. On the 9 x 9 grid area 1, col 2, row 3 becomes (1 * 9 + 2) * 9 + 3 =
    // 102.
    int Node(int area, int col, int row) const { return (area * MAP_COLS + col) * MAP_ROWS + row; }
    // The reverse of Node: 102 gives area 102 / 81 = 1, col 21 / 9 = 2 and row 102 % 9 = 3. The
    // node must not be negative, so the -1 of Next has to be tested first.
    Cell Of(int node) const { return Cell{node / MAP_CELLS, (node % MAP_CELLS) / MAP_ROWS, node % MAP_ROWS}; }

    const Stage_Map& map_;
    Map_Problems* out_;
    // Indexed by col * MAP_ROWS + row, like link_. Cells start unused and only a use rectangle
    // turns them on.
    bool used_[MAP_AREA_MAX][MAP_CELLS] = {};
    // Per cell: the link that leaves it (index into the area's list, -1 none).
    int link_[MAP_AREA_MAX][MAP_CELLS];
};

// Fills the shared tables in a first pass over all areas, then runs the checks that read them. One
// pass would not do: a link may lead to a later area, and Used would call its target unused until
// that area's rectangles are marked.
void Checker::Run(bool report_no_area) {
    const int n = Areas();
    if (map_.Area_Total < 1 || map_.Area_Total > MAP_AREA_MAX) {
        // Too many areas is reported in both modes. Too few is reported only on request, since a
        // map that came through the reader already carries that message.
        if (map_.Area_Total > MAP_AREA_MAX) {
            Add(Map_Severity::Error, Map_File::Main, -1, -1, -1,
                "the stage has %d areas but at most 6 fit the layout; only the first 6 are written and read. "
                "Remove the extra areas.",
                map_.Area_Total);
        } else if (report_no_area) {
            Add(Map_Severity::Error, Map_File::Main, -1, -1, -1,
                "the stage has no area, so the game treats it as a missing map. Give it 1 to 6 areas.");
        }
    }
    for (int a = 0; a < n; ++a) {
        for (int i = 0; i < MAP_CELLS; ++i) link_[a][i] = -1;
        Area_Lists(a);
    }
    // These two run for a stage without areas as well, where the loops over areas do nothing.
    Header();
    Targets();
    for (int a = 0; a < n; ++a) {
        Area_Grids(a);
        Links(a);
        Starting_Matches(a);
    }
    Goal_Supply();
    Gravity();
}

void Checker::Header() {
    const Map_Info& h = map_.Header;
    if (h.Block_Kind_Count < 3 || h.Block_Kind_Count > 6) {
        Add(Map_Severity::Error, Map_File::Main, -1, -1, -1,
            "the colour count is %d; the board plays 3 to 6 colours (0 and above 6 break it, 1 and 2 can stall "
            "the first fill). Use 3 to 6.",
            h.Block_Kind_Count);
    }
    if (h.Moves < 1) {
        Add(Map_Severity::Error, Map_File::Main, -1, -1, -1,
            "the move limit is %d, so no move can ever be made and the stage is stuck. Give it at least 1 move.", h.Moves);
    }
    // Each lower grade is a share of this score, and a third of 2 would be less than one point.
    if (h.Grade_Score[2] < 3) {
        Add(Map_Severity::Error, Map_File::Main, -1, -1, -1,
            "the three-star score is %d; the one- and two-star scores are a third and two thirds of it, so it must be "
            "at least 3. Raise it.",
            h.Grade_Score[2]);
    }
    // Map_Derive_Grade_Scores writes into the header it is given, so it works on a copy; the
    // difference between copy and original is what gets reported.
    Map_Info derived = h;
    Map_Derive_Grade_Scores(&derived);
    if (derived.Grade_Score[0] != h.Grade_Score[0] || derived.Grade_Score[1] != h.Grade_Score[1]) {
        Add(Map_Severity::Warning, Map_File::Main, -1, -1, -1,
            "grade scores 1 and 2 are %d and %d, but the game works them out from the three-star score %d as %d and "
            "%d. Write %d and %d.",
            h.Grade_Score[0], h.Grade_Score[1], h.Grade_Score[2], derived.Grade_Score[0], derived.Grade_Score[1],
            derived.Grade_Score[0], derived.Grade_Score[1]);
    }
}

// Each target is first checked by itself (type known, count usable), then the later ones are
// checked against target 1, whose type selects the rule. The number of areas comes last, because
// it too depends on what target 1 is.
void Checker::Targets() {
    const Map_Info& h = map_.Header;
    const int t0 = h.Target[0].Type;
    const int n = Areas();
    if (t0 == 0) {
        Add(Map_Severity::Error, Map_File::Main, -1, -1, -1,
            "target 1 is empty, so the stage is won after the first move. Give target 1 a type and a count.");
    }
    for (int i = 0; i < MAP_TARGET_MAX; ++i) {
        const int t = h.Target[i].Type;
        const int32_t c = h.Target[i].Count;
        if (t == 0) {
            if (c != 0) {
                Add(Map_Severity::Warning, Map_File::Main, -1, -1, -1,
                    "target %d has no type but a count of %d. Write 0 for both, or give it a type.", i + 1, c);
            }
            continue;
        }
        if (!Is_Known_Target(t)) {
            Add(Map_Severity::Error, Map_File::Main, -1, -1, -1,
                "target %d has type %d, which the game does not know. Use 1-6 (colour), 10 (score), 20 (cracker), "
                "30 (gingerbread), 40 (jam), 50-53 (special), 90-94 (waffle), 100 (candy), 130 (sugar) or 140 (ladybug).",
                i + 1, t);
            continue;
        }
        // Jam and waffle are exempt because their count plays no part in whether they are met.
        if (c <= 0 && !Is_Recount_Target(t)) {
            Add(Map_Severity::Error, Map_File::Main, -1, -1, -1,
                "target %d (%s) has count %d; a count of 0 or less is met at once or never. Give it a count above 0.", i + 1,
                Target_Name(t), c);
        }
        // Target 1 has nothing to be compared with; what follows is about later targets only.
        if (i == 0) continue;
        // Which later targets count depends on the first target alone: after a colour, pieces
        // count by their colour (a special set off counts as one of its colour); after a special,
        // only specials are reported.
        if (Is_Colour_Target(t0) || Is_Special_Target(t0)) {
            // One branch serves both groups. With type 3 first, a second target of type 50 is
            // reported because it is no colour; with type 50 first, a second target of type 3 is
            // reported because it is no special.
            const bool colours = Is_Colour_Target(t0);
            if (colours ? !Is_Colour_Target(t) : !Is_Special_Target(t)) {
                Add(Map_Severity::Error, Map_File::Main, -1, -1, -1,
                    "target %d (%s) is never counted: after a %s first target only %s targets count, so the stage can "
                    "never be won. Use a %s type, or remove it.",
                    i + 1, Target_Name(t), colours ? "colour" : "special", colours ? "colour" : "special",
                    colours ? "colour" : "special");
                continue;
            }
            // Only earlier targets are searched and the first match ends the search, so three
            // targets of type 2 give two messages, one for target 2 and one for target 3, both
            // naming target 1.
            for (int j = 0; j < i; ++j) {
                if (h.Target[j].Type == t) {
                    Add(Map_Severity::Error, Map_File::Main, -1, -1, -1,
                        "target %d repeats type %d of target %d; only the first of them counts, so target %d can never be "
                        "met. Merge them into one target.",
                        i + 1, t, j + 1, i + 1);
                    break;
                }
            }
        } else if (t0 == TARGET_LADYBUG) {
            // The index of a ladybug target is also its area: target 2 (i = 1) belongs to area 1.
            // In a stage of two areas target 3 (i = 2) therefore has no area and is reported
            // below.
            if (t != TARGET_LADYBUG) {
                Add(Map_Severity::Error, Map_File::Main, -1, -1, -1,
                    "target %d (%s) counts the ladybugs of area %d after a ladybug first target. Make it type 140.", i + 1,
                    Target_Name(t), i);
            } else if (i >= n) {
                Add(Map_Severity::Error, Map_File::Main, -1, -1, -1,
                    "target %d counts the ladybugs of area %d, which the stage does not have, so it can never be met. "
                    "Add the area or remove the target.",
                    i + 1, i);
            }
        } else if (Is_Recount_Target(t0)) {
            Add(Map_Severity::Warning, Map_File::Main, -1, -1, -1,
                "target %d is only shown: with a jam or waffle first target only the first target counts. Remove it.", i + 1);
        } else if (c > 0) {
            // A count of 0 or less gets no second message here: the count test above has reported
            // it already, unless the type is jam or waffle.
            Add(Map_Severity::Error, Map_File::Main, -1, -1, -1,
                "target %d (%s) is never counted: with a %s first target only the first target counts, so the stage can "
                "never be won. Remove it.",
                i + 1, Target_Name(t), Target_Name(t0));
        }
    }
    if (t0 == TARGET_LADYBUG) {
        if (n > 3) {
            Add(Map_Severity::Error, Map_File::Main, -1, -1, -1,
                "a ladybug stage has %d areas but only 3 targets, one per area. Use at most 3 areas.", n);
        }
        // Starts at 1 because an area's target has the area's own index and target 1 is known to
        // be a ladybug here. The second bound keeps a stage with too many areas from reading past
        // the targets.
        for (int a = 1; a < n && a < MAP_TARGET_MAX; ++a) {
            if (h.Target[a].Type == 0) {
                Add(Map_Severity::Warning, Map_File::Main, a, -1, -1,
                    "area %d has no ladybug target (target %d is empty), so play moves past it at once. Give target %d "
                    "type 140 and a count.",
                    a, a + 1, a + 1);
            }
        }
    }
    if (t0 == TARGET_SUGAR && n > 1) {
        // Sugar also fails Moves_Past_Area, so it has to be tested first to get its own reason
        // instead of the general one.
        Add(Map_Severity::Error, Map_File::Main, -1, -1, -1,
            "a sugar stage has %d areas, but the board never leaves the first area of a sugar stage and its sugar "
            "table cannot tell areas apart. Use one area.",
            n);
    } else if (n > 1 && Is_Known_Target(t0) && !Moves_Past_Area(t0)) {
        // A first target of unknown type is left out, since its own error already has to be fixed
        // before this question makes sense.
        Add(Map_Severity::Error, Map_File::Main, -1, -1, -1,
            "the stage has %d areas but play never leaves area 0: the board moves on to the next area only when "
            "target 1 is crackers (20), gingerbread men (30), jam (40), waffles (90 or 91), candy (100) or ladybugs "
            "(140), and target 1 is %s (%d). Use one area, or one of those targets.",
            n, Target_Name(t0), t0);
    }
}

// Checks the lists of one area and fills its rows of used_ and link_ on the way. The caller must
// have set the link_ row to -1. Rectangles are handled before spawners and boxes, because those
// two are tested against the cells the rectangles mark.
void Checker::Area_Lists(int a) {
    const DATA_AREA_INFO& info = map_.Area[a];
    const int slot = map_.Area_Pos[a];
    if (slot < 0 || slot >= MAP_AREA_MAX) {
        Add(Map_Severity::Error, Map_File::Main, a, -1, -1,
            "the area is in layout slot %d, which does not exist, so it is drawn nowhere. Use a slot from 0 to 5.", slot);
    }
    // Compares with earlier areas only, so each pair is reported once: areas 0, 1 and 2 in one
    // slot give the pairs 0-1, 0-2 and 1-2.
    for (int b = 0; b < a; ++b) {
        if (map_.Area_Pos[b] == slot) {
            Add(Map_Severity::Error, Map_File::Main, a, -1, -1,
                "areas %d and %d share layout slot %d and would be drawn over each other. Give each area its own slot.", b, a,
                slot);
        }
    }

    // A table lets one test serve the four lists. Rectangles and links are stored as two lists
    // each, and count as present only when both halves are there.
    struct List {
        const char* name;
        int32_t count;
        bool present;
    } lists[] = {
        {"use rectangle", info.Mask_Count, info.Mask_From && info.Mask_To},
        {"spawner", info.Create_Count, info.Create != nullptr},
        {"link", info.Connect_Count, info.Connect_From && info.Connect_To},
        {"box", info.Box_Count, info.Box != nullptr},
    };
    for (const List& l : lists) {
        // A count of 0 without a list is fine; a count above 0 needs one. The check only reports:
        // the loops below take their bound from Live, which limits the same bad counts again.
        if (l.count < 0 || l.count > MAP_LIST_MAX || (l.count > 0 && !l.present)) {
            Add(Map_Severity::Error, Map_File::Area, a, -1, -1,
                "the %s list has a count of %d%s; a list holds 0 to 64 entries. Fix the count.", l.name, l.count,
                l.count > 0 && !l.present ? " but no entries" : "");
        }
    }

    // Passing null when either half is missing makes Live return 0, so neither array is touched in
    // that case.
    const int masks = Live(info.Mask_Count, info.Mask_From && info.Mask_To ? info.Mask_From : nullptr);
    for (int i = 0; i < masks; ++i) {
        const Data_Block_Info& f = info.Mask_From[i];
        const Data_Block_Info& t = info.Mask_To[i];
        if (f.Col > 8 || f.Row > 8 || t.Col > 8 || t.Row > 8) {
            Add(Map_Severity::Error, Map_File::Area, a, -1, -1,
                "use rectangle %d runs from (col %d, row %d) to (col %d, row %d), outside the 9 x 9 grid. Keep corners "
                "within 0..8.",
                i, f.Col, f.Row, t.Col, t.Row);
            continue;
        }
        // One reversed axis is enough to mark nothing, since one of the two marking loops is then
        // empty: (col 2, row 5) to (col 4, row 3) covers three cols but no row.
        if (f.Col > t.Col || f.Row > t.Row) {
            Add(Map_Severity::Error, Map_File::Area, a, -1, -1,
                "use rectangle %d runs from (col %d, row %d) to (col %d, row %d) and marks nothing: its first corner must "
                "be the lower left one. Swap the corners.",
                i, f.Col, f.Row, t.Col, t.Row);
            continue;
        }
        // Both corners belong to the rectangle, so (0, 0) to (8, 8) marks all 81 cells and equal
        // corners mark one. Overlapping rectangles just set the same cells again.
        for (int col = f.Col; col <= t.Col; ++col) {
            for (int row = f.Row; row <= t.Row; ++row) used_[a][col * MAP_ROWS + row] = true;
        }
    }
    bool any = false;
    for (bool u : used_[a]) any = any || u;
    if (!any) {
        Add(Map_Severity::Error, Map_File::Area, a, -1, -1,
            "no cell of the area is in use, so it has no play field. Add a use rectangle.");
    }

    const int spawners = Live(info.Create_Count, info.Create);
    for (int i = 0; i < spawners; ++i) {
        const Data_Block_Info& s = info.Create[i];
        // Used is also false outside the grid, so a stray coordinate is reported here as well.
        if (!Used(a, s.Col, s.Row)) {
            Add(Map_Severity::Error, Map_File::Area, a, s.Col, s.Row,
                "the spawner is on a cell that is not in use, so nothing spawns there. Move it onto the play field.");
        }
        // Looking back only puts the warning on the repeated entry and not on the first one; the
        // break gives a third entry one warning instead of two.
        for (int j = 0; j < i; ++j) {
            if (info.Create[j].Col == s.Col && info.Create[j].Row == s.Row) {
                Add(Map_Severity::Warning, Map_File::Area, a, s.Col, s.Row,
                    "the cell is listed twice as a spawner. Remove the second entry.");
                break;
            }
        }
    }
    // A box listed twice needs no message: Goal_Supply only asks whether there is any box, and
    // Gingerbread keeps one flag per cell.
    const int boxes = Live(info.Box_Count, info.Box);
    for (int i = 0; i < boxes; ++i) {
        const Data_Block_Info& b = info.Box[i];
        if (!Used(a, b.Col, b.Row)) {
            Add(Map_Severity::Error, Map_File::Area, a, b.Col, b.Row,
                "the box cell is not in use, so no gingerbread man can reach it. Move it onto the play field.");
        }
    }
    const int links = Live(info.Connect_Count, info.Connect_From && info.Connect_To ? info.Connect_From : nullptr);
    for (int i = 0; i < links; ++i) {
        const Data_Connect_Info& f = info.Connect_From[i];
        if (!In_Grid(f.Col, f.Row)) continue;  // reported with the links
        // A reference into the table, so the assignment below stores the link. With entries 0 and
        // 3 leaving the same cell, the second one warns and the cell ends up with link 3. The
        // target is not checked yet: Links reports a bad one and Next refuses to follow it.
        int& slot_link = link_[a][f.Col * MAP_ROWS + f.Row];
        if (slot_link >= 0) {
            Add(Map_Severity::Warning, Map_File::Area, a, f.Col, f.Row,
                "the cell has more than one link; only the last one listed is kept. Remove the others.");
        }
        slot_link = i;
    }
}

// Looks at the cells one at a time and needs the area's used_ and link_ rows. A cell can get
// several problems, one or more for each layer and one for its direction, because the layers are
// judged independently.
void Checker::Area_Grids(int a) {
    const DATA_AREA_INFO& info = map_.Area[a];
    const int k = map_.Header.Block_Kind_Count;
    const int t0 = map_.Header.Target[0].Type;
    for (int col = 0; col < MAP_COLS; ++col) {
        for (int row = 0; row < MAP_ROWS; ++row) {
            const bool used = Used(a, col, row);
            const int base = info.Base.Get(col, row);
            // A layer the area does not have reads as 0, which both the top and the bottom test
            // accept as empty.
            const int top = info.Top ? info.Top->Get(col, row) : 0;
            const int bottom = info.Bottom ? info.Bottom->Get(col, row) : 0;
            if (!used) {
                // Link pictures are let through here, as they may stand beside the play field. The
                // other checks are skipped for an unused cell, since its codes have no effect.
                if (base != 0 || (top != 0 && !Is_Link_Or_None(top)) || bottom != 0) {
                    Add(Map_Severity::Warning, Map_File::Main, a, col, row,
                        "the cell is not in use, so its codes (main %d, top %d, bottom %d) are ignored. Clear them, or "
                        "add the cell to a use rectangle.",
                        base, top, bottom);
                }
                continue;
            }
            if (!Is_Known_Main_Code(base)) {
                Add(Map_Severity::Error, Map_File::Main, a, col, row,
                    "main code %d means nothing to the board. Use 0-6, 10-13, 30, 50-55, 60-65, 70-75, 80, 90-91, 100, "
                    "140-142, 145, 146 or 150-209.",
                    base);
            } else if (Has_No_Picture_Main(base)) {
                Add(Map_Severity::Warning, Map_File::Main, a, col, row,
                    "main code %d has no picture of its own and shows a wrong or no picture. Use a code with a picture.", base);
            }
            const int colour = Main_Colour(base);
            // Specials are covered as well as plain pieces, because Main_Colour gives both a
            // colour: with 4 colours in play, any code of colour 5 is reported. A colour count
            // below 1 is left to Header, as the advice would read "from 1 to 0".
            if (colour > k && k >= 1) {
                Add(Map_Severity::Warning, Map_File::Main, a, col, row,
                    "main code %d is colour %d, but the stage plays only %d colours, so nothing of that colour comes "
                    "again. Use a colour from 1 to %d.",
                    base, colour, k, k);
            }
            // Goal_Supply counts a candy by the same condition, so the two have to change
            // together.
            if (base == CODE_CANDY && !Is_Glass_Cover(top)) {
                Add(Map_Severity::Error, Map_File::Main, a, col, row,
                    "the candy has no glass box over it; a candy is collected only when its glass breaks. Put a glass "
                    "box (top code 110-113) on the cell.");
            }
            if (!Is_Known_Top(top)) {
                Add(Map_Severity::Error, Map_File::Main, a, col, row,
                    "top code %d means nothing to the board. Use 0, 110-113 (glass), 120 (ribbon) or 240-254 (link "
                    "picture).",
                    top);
            } else if (Unpictured(CODE_GLASS, top)) {
                // Lives count up from the first code of the band: with glass starting at 110, code
                // 114 has 114 - 110 + 1 = 5 lives.
                Add(Map_Severity::Warning, Map_File::Main, a, col, row,
                    "top code %d is a glass box of %d lives, which shows the one-life picture until 4 lives are left. "
                    "Use 110-113.",
                    top, top - CODE_GLASS.First + 1);
            }
            // The chain gives at most one message per bottom code, the most basic one first. The
            // picture question is reached only by a cracker in a cracker stage; there code 25, in
            // a band from 20, means 25 - 20 + 1 = 6 lives.
            if (!Is_Known_Bottom(bottom)) {
                Add(Map_Severity::Error, Map_File::Main, a, col, row,
                    "bottom code %d means nothing to the board. Use 0, 20-22 (cracker), 40 (jam) or 130 (sugar).", bottom);
            } else if (CODE_CRACKER.Has(bottom) && t0 != TARGET_CRACKER) {
                Add(Map_Severity::Warning, Map_File::Main, a, col, row,
                    "the cracker never appears: crackers appear only when target 1 is crackers (20). Remove it.");
            } else if (bottom == CODE_JAM && t0 != TARGET_JAM) {
                Add(Map_Severity::Warning, Map_File::Main, a, col, row,
                    "the jam never appears: jam appears only when target 1 is jam (40). Remove it.");
            } else if (bottom == CODE_SUGAR && t0 != TARGET_SUGAR) {
                Add(Map_Severity::Warning, Map_File::Main, a, col, row,
                    "the sugar never appears: sugar appears only when target 1 is sugar (130). Remove it.");
            } else if (Unpictured(CODE_CRACKER, bottom)) {
                Add(Map_Severity::Warning, Map_File::Main, a, col, row,
                    "bottom code %d is a cracker of %d lives, which shows no picture until 3 lives are left. Use 20-22.", bottom,
                    bottom - CODE_CRACKER.First + 1);
            }
            const int dir = info.Get_Direction(col, row);
            // A cell with a link may have any direction code, because Next falls back on the link
            // when the direction leads to no used cell, and an unknown code leads to none.
            if (!Is_Direction(dir) && link_[a][col * MAP_ROWS + row] < 0) {
                Add(Map_Severity::Error, Map_File::Direction, a, col, row,
                    "direction code %d is no gravity direction, so pieces here never move on. Use 201 (left), 202 "
                    "(right), 203 (up) or 204 (down).",
                    dir);
            }
        }
    }
}

// Each link passes four tests in turn (start, area, target cell, whether it is followed) and drops
// out at the first one it fails, so it gets at most one message here. The target may be in any
// area, which is why all areas must be marked before this runs.
void Checker::Links(int a) {
    const DATA_AREA_INFO& info = map_.Area[a];
    const int n = Areas();
    const int links = Live(info.Connect_Count, info.Connect_From && info.Connect_To ? info.Connect_From : nullptr);
    for (int i = 0; i < links; ++i) {
        const Data_Connect_Info& f = info.Connect_From[i];
        const Data_Connect_Info& t = info.Connect_To[i];
        if (!Used(a, f.Col, f.Row)) {
            Add(Map_Severity::Error, Map_File::Area, a, f.Col, f.Row,
                "link %d starts on a cell that is not in use, so it is never followed. Start it on a used cell.", i);
            continue;
        }
        // Used would refuse this target too, but the message would then blame the cell instead of
        // the missing area.
        if (t.Area >= n) {
            Add(Map_Severity::Error, Map_File::Area, a, f.Col, f.Row,
                "link %d leads to area %d, which the stage does not have (it has %d), so it is no link. Point it at an "
                "existing area or remove it.",
                i, t.Area, n);
            continue;
        }
        if (!Used(t.Area, t.Col, t.Row)) {
            Add(Map_Severity::Error, Map_File::Area, a, f.Col, f.Row,
                "link %d leads to (area %d, col %d, row %d), which is not in use, so it leads nowhere. Point it at a used "
                "cell.",
                i, t.Area, t.Col, t.Row);
            continue;
        }
        // A link replaced by a later one from the same cell was reported while the table was
        // built, and testing it here would give advice about a link that is not kept.
        if (link_[a][f.Col * MAP_ROWS + f.Row] != i) continue;
        // A link is only followed where gravity leads off the play field.
        int col = f.Col, row = f.Row;
        // Cols count upward and rows to the right, so up adds to col and right adds to row. From
        // col 0 the direction down gives col -1, which is off the field, and the link is followed.
        // An unknown direction is sent to -1 for the same result. Next takes the same steps and
        // must agree with this switch.
        switch (info.Get_Direction(f.Col, f.Row)) {
            case MAP_DIRECTION_LEFT: --row; break;
            case MAP_DIRECTION_RIGHT: ++row; break;
            case MAP_DIRECTION_UP: ++col; break;
            case MAP_DIRECTION_DOWN: --col; break;
            default: col = -1; break;
        }
        if (Used(a, col, row)) {
            Add(Map_Severity::Warning, Map_File::Area, a, f.Col, f.Row,
                "link %d is never followed because gravity here leads to the used cell (col %d, row %d) of the same "
                "area. Point the direction off the play field, or remove the link.",
                i, col, row);
        }
    }
}

// Counts what the used cells supply in one pass over the stage, then compares it with what target
// 1 asks for. Colours come last and are the one goal for which later targets are looked at too.
void Checker::Goal_Supply() {
    const Map_Info& h = map_.Header;
    const int t0 = h.Target[0].Type;
    const int32_t c0 = h.Target[0].Count;
    const int n = Areas();
    int crackers = 0, gingers = 0, jams = 0, waffles = 0, candies = 0, boxes = 0, sugar_cells = 0, sugar_seeds = 0;
    int colour_pieces[COLOUR_COUNT + 1] = {};
    for (int a = 0; a < n; ++a) {
        const DATA_AREA_INFO& info = map_.Area[a];
        for (int col = 0; col < MAP_COLS; ++col) {
            for (int row = 0; row < MAP_ROWS; ++row) {
                if (!Used(a, col, row)) continue;
                const int base = info.Base.Get(col, row);
                if (base == CODE_GINGERBREAD) ++gingers;
                if (CODE_WAFFLE.Has(base)) ++waffles;
                // Without a top layer there is no glass, so a candy there does not count as
                // supply.
                if (base == CODE_CANDY && info.Top && Is_Glass_Cover(info.Top->Get(col, row))) ++candies;
                // Specials count for their colour here. Entry 0 collects the cells without a
                // colour of their own.
                ++colour_pieces[Main_Colour(base)];
                // Stands after the main-grid counts so that an area without a bottom layer still
                // adds its gingerbread men, waffles, candies and colours.
                if (!info.Bottom) continue;
                const int bottom = info.Bottom->Get(col, row);
                if (CODE_CRACKER.Has(bottom)) ++crackers;
                if (bottom == CODE_JAM) ++jams;
                // Sugar is counted in area 0 only, the one area a sugar stage plays. A cell takes
                // sugar unless a cracker or jam lies there, so 40 used cells with 3 jams give 37;
                // cells that start with sugar are among them.
                if (a == 0 && !CODE_CRACKER.Has(bottom) && bottom != CODE_JAM) ++sugar_cells;
                if (a == 0 && bottom == CODE_SUGAR) ++sugar_seeds;
            }
        }
        const int live_boxes = Live(info.Box_Count, info.Box);
        for (int i = 0; i < live_boxes; ++i) {
            if (Used(a, info.Box[i].Col, info.Box[i].Row)) ++boxes;
        }
    }

    if (t0 == TARGET_CRACKER) {
        // Too few is an error and too many a warning: for a target of 10, 8 cells make the goal
        // impossible, while 12 leave two without a cracker. Lower_To offers 8 in the first case
        // and adds nothing when there are no crackers at all.
        if (crackers < c0) {
            Add(Map_Severity::Error, Map_File::Main, -1, -1, -1,
                "target 1 asks for %d crackers but the map has %d cracker cells in use, so it can never be met. Add "
                "crackers (bottom codes 20-22)%s.",
                c0, crackers, Lower_To(crackers).c_str());
        } else if (crackers > c0) {
            Add(Map_Severity::Warning, Map_File::Main, -1, -1, -1,
                "the map has %d cracker cells but target 1 counts %d; only the first %d (by area, then col and row) get "
                "a cracker. Make the count equal to the cracker cells.",
                crackers, c0, c0);
        }
    } else if (t0 == TARGET_GINGERBREAD) {
        if (gingers < c0) {
            Add(Map_Severity::Error, Map_File::Main, -1, -1, -1,
                "target 1 asks for %d gingerbread men but the map has %d on used cells, so it can never be met. Add "
                "gingerbread men (main code 30)%s.",
                c0, gingers, Lower_To(gingers).c_str());
        }
        if (boxes == 0) {
            Add(Map_Severity::Error, Map_File::Area, -1, -1, -1,
                "gingerbread men are collected only on box cells and no area has one on a used cell. Add box cells "
                "(Area_Block_Box_Total) where the gingerbread men fall.");
        } else {
            // The paths are searched only when some box can be reached in principle; without one,
            // each man would repeat the message above.
            Gingerbread();
        }
    } else if (t0 == TARGET_JAM) {
        if (jams == 0) {
            Add(Map_Severity::Error, Map_File::Main, -1, -1, -1,
                "target 1 is jam but no used cell has jam, so the stage is won at the first move. Put jam (bottom code 40) "
                "on used cells.");
        } else if (jams > 128) {
            Add(Map_Severity::Warning, Map_File::Main, -1, -1, -1,
                "the map has %d jam cells but the board keeps at most 128 jams; the rest get none. Use at most 128.", jams);
        }
    } else if (TARGET_WAFFLE.Has(t0)) {
        if (waffles == 0) {
            Add(Map_Severity::Error, Map_File::Main, -1, -1, -1,
                "target 1 is waffles but no used cell has a waffle, so the stage is won at the first move. Put waffles "
                "(main code 90 or 91) on used cells.");
        }
    } else if (t0 == TARGET_CANDY) {
        if (candies < c0) {
            Add(Map_Severity::Error, Map_File::Main, -1, -1, -1,
                "target 1 asks for %d %s but the map has %d under glass on used cells, so it can never be met. Add "
                "candies (main code 100 with a glass box 110-113 on top)%s.",
                c0, c0 == 1 ? "candy" : "candies", candies, Lower_To(candies).c_str());
        }
    } else if (t0 == TARGET_SUGAR && n >= 1) {
        // Without the layer both sugar counts are 0, so the tests below would add messages that
        // all come from this one cause.
        if (!map_.Area[0].Bottom) {
            Add(Map_Severity::Error, Map_File::Main, 0, -1, -1,
                "a sugar stage needs the bottom layer in its area: without it no cell can take sugar. Write the [Bottom] "
                "grid.");
        } else {
            if (sugar_seeds == 0) {
                Add(Map_Severity::Error, Map_File::Main, 0, -1, -1,
                    "no used cell has sugar at the start (bottom code 130); sugar spreads only out of cells already "
                    "covered, so no cell is ever covered and the goal can never be met. Put sugar on at least one used "
                    "cell.");
            }
            // Only an exact match passes in silence. With 37 cells, a target of 40 is an error and
            // one of 30 a warning.
            if (c0 > sugar_cells) {
                Add(Map_Severity::Error, Map_File::Main, -1, -1, -1,
                    "target 1 asks for %d sugar cells but only %d used cells can take sugar, so it can never be met. "
                    "Lower the count to %d.",
                    c0, sugar_cells, sugar_cells);
            } else if (c0 < sugar_cells) {
                Add(Map_Severity::Warning, Map_File::Main, -1, -1, -1,
                    "target 1 asks for %d sugar cells but %d can take sugar; sugar spreads in bursts and the goal is "
                    "met only at exactly %d, so play can pass it and never win. Set the count to %d.",
                    c0, sugar_cells, c0, sugar_cells);
            }
        }
    }

    const int k = h.Block_Kind_Count;
    for (int i = 0; i < MAP_TARGET_MAX; ++i) {
        const int t = h.Target[i].Type;
        // A colour the stage plays keeps coming, so its supply is not limited to placed pieces.
        // Later targets are skipped unless target 1 is a colour, because Targets has already
        // reported them as not counted.
        if (!TARGET_COLOUR.Has(t) || t <= k || (i > 0 && !Is_Colour_Target(t0))) continue;
        // With 4 colours in play, a target of 10 pieces of colour 6 fails when the map holds 8 of
        // them, specials included.
        if (colour_pieces[t] < h.Target[i].Count) {
            Add(Map_Severity::Error, Map_File::Main, -1, -1, -1,
                "target %d asks for %d pieces of colour %d, but the stage plays only %d colours and the map holds %d of "
                "that colour, so it can never be met. Raise the colour count to %d or choose another colour.",
                i + 1, h.Target[i].Count, t, k, colour_pieces[t], t);
        }
    }
}

// Placed pieces that already make a run: the board matches them the moment the area is
// played, and closing that cascade costs a move. The first fill draws random cells clear of
// placed colours, so only placed pieces count.
void Checker::Starting_Matches(int a) {
    const DATA_AREA_INFO& info = map_.Area[a];
    auto top_at = [&](int col, int row) { return info.Top ? info.Top->Get(col, row) : 0; };
    // A cell off the play field has colour 0, the same as a piece that never matches, so both end
    // a run.
    auto colour = [&](int col, int row) {
        return Used(a, col, row) ? Match_Colour(info.Base.Get(col, row), top_at(col, row)) : 0;
    };
    // Remembers the cells of reported lines, so that the square check at the end does not report
    // the same pieces again.
    bool in_run[MAP_CELLS] = {};
    for (int col = 0; col < MAP_COLS; ++col) {
        for (int row = 0; row < MAP_ROWS; ++row) {
            const int c = colour(col, row);
            // A run is measured only from its first cell, so four in a line give one warning and
            // not two overlapping ones.
            if (!c || (row > 0 && colour(col, row - 1) == c)) continue;
            int end = row;
            while (end + 1 < MAP_ROWS && colour(col, end + 1) == c) ++end;
            // The difference is one less than the length: row 2 to row 4 gives 2, which is three
            // pieces and the shortest run reported.
            if (end - row < 2) continue;
            for (int r = row; r <= end; ++r) in_run[col * MAP_ROWS + r] = true;
            Add(Map_Severity::Warning, Map_File::Main, a, col, row,
                "%d placed pieces of colour %d line up from this cell to the right (to row %d); they match on their own "
                "as soon as the area is played, before the player moves, and that cascade costs a move. Change a "
                "colour or move a piece.",
                end - row + 1, c, end);
        }
    }
    // The same scan with the loops swapped, so that the inner one moves along col. A piece in both
    // a sideways and an upward run appears in two warnings, one for each line.
    for (int row = 0; row < MAP_ROWS; ++row) {
        for (int col = 0; col < MAP_COLS; ++col) {
            const int c = colour(col, row);
            if (!c || (col > 0 && colour(col - 1, row) == c)) continue;
            int end = col;
            while (end + 1 < MAP_COLS && colour(end + 1, row) == c) ++end;
            if (end - col < 2) continue;
            for (int k = col; k <= end; ++k) in_run[k * MAP_ROWS + row] = true;
            Add(Map_Severity::Warning, Map_File::Main, a, col, row,
                "%d placed pieces of colour %d line up from this cell upward (to col %d); they match on their own as "
                "soon as the area is played, before the player moves, and that cascade costs a move. Change a colour "
                "or move a piece.",
                end - col + 1, c, end);
        }
    }
    // A 2 x 2 square matches too: one pair as a run, the other pair plain colour pieces.
    auto square_pair = [&](int col, int row) {
        // A pair is two cells side by side in one col; the caller asks once for each of the
        // square's two cols.
        return Square_Piece(info.Base.Get(col, row), top_at(col, row)) &&
               Square_Piece(info.Base.Get(col, row + 1), top_at(col, row + 1));
    };
    // Both loops stop one cell early, which keeps the + 1 lookups inside the grid.
    for (int col = 0; col + 1 < MAP_COLS; ++col) {
        for (int row = 0; row + 1 < MAP_ROWS; ++row) {
            const int c = colour(col, row);
            if (!c || colour(col, row + 1) != c || colour(col + 1, row) != c || colour(col + 1, row + 1) != c) continue;
            if (!square_pair(col, row) && !square_pair(col + 1, row)) continue;
            bool reported = false;
            // k / 2 picks the col and k % 2 the row, so k = 0..3 visits the four corners. One
            // corner in a reported line is enough to drop the square.
            for (int k = 0; k < 4; ++k) reported = reported || in_run[(col + k / 2) * MAP_ROWS + row + k % 2];
            if (reported) continue;
            Add(Map_Severity::Warning, Map_File::Main, a, col, row,
                "4 placed pieces of colour %d make a 2 x 2 square with this cell at its lower left; they match on "
                "their own as soon as the area is played, before the player moves, and that cascade costs a move. "
                "Change a colour or move a piece.",
                c);
        }
    }
}

// Each gingerbread man must reach a dish. It falls along gravity and links; besides that only
// the player's swaps and the board's diagonal slides move it, and only within reach of them.
void Checker::Gingerbread() {
    // Handles each man in two steps. The first follows Next alone, and a box on that way settles
    // the matter without a message. Otherwise the second floods out over every move that could
    // carry him: falls, links, swaps and slides. Goal_Supply calls this only when at least one box
    // is on a used cell.
    const int n = Areas();
    const int total = n * MAP_CELLS;
    std::vector<char> box(total, 0);
    for (int a = 0; a < n; ++a) {
        const DATA_AREA_INFO& info = map_.Area[a];
        const int boxes = Live(info.Box_Count, info.Box);
        for (int i = 0; i < boxes; ++i) {
            // One flag per node lets the walks test for a box without going through the lists of
            // the area they are in.
            if (Used(a, info.Box[i].Col, info.Box[i].Row)) box[Node(a, info.Box[i].Col, info.Box[i].Row)] = 1;
        }
    }

    // What the messages need later: where the plain fall ended, whether the wider search met a
    // box, and whether it touched another area.
    struct Stray {
        int node, end;
        bool reachable, leaves;
    };
    // Messages wait until every man has been judged, because their severity depends on the final
    // number of collectable ones.
    std::vector<Stray> strays;
    int collectable = 0;
    for (int v = 0; v < total; ++v) {
        const Cell c = Of(v);
        if (!Used(c.area, c.col, c.row) || map_.Area[c.area].Base.Get(c.col, c.row) != 30) continue;
        std::vector<char> seen(total, 0);
        int w = v, end = v;
        bool on_way = false;
        // The seen test ends the walk when gravity runs in a ring; `end` is then the last new
        // cell. The box is tested before moving on, so a man who starts on a box cell counts at
        // once.
        while (w >= 0 && !seen[w]) {
            if (box[w]) {
                on_way = true;
                break;
            }
            seen[w] = 1;
            end = w;
            w = Next(w);
        }
        if (on_way) {
            ++collectable;
            continue;
        }

        // The table is reused, so the marks of the first walk must go or they would block the
        // wider search.
        std::fill(seen.begin(), seen.end(), 0);
        std::vector<int> todo{v};
        seen[v] = 1;
        bool reachable = false, leaves = false;
        while (!todo.empty()) {
            const int u = todo.back();
            todo.pop_back();
            const Cell p = Of(u);
            reachable = reachable || box[u];
            // One reachable cell in another area is enough: the man may then leave his own, so he
            // is not treated as holding it up.
            leaves = leaves || p.area != c.area;
            std::vector<int> to;
            const int next = Next(u);
            if (next >= 0) to.push_back(next);
            const int dc[4] = {1, -1, 0, 0}, dr[4] = {0, 0, 1, -1};
            for (int d = 0; d < 4; ++d) {
                // A swap is possible in four directions whatever the gravity. Used filters out
                // steps over the edge.
                if (Used(p.area, p.col + dc[d], p.row + dr[d])) to.push_back(Node(p.area, p.col + dc[d], p.row + dr[d]));
            }
            // The two cells ahead and to the side a resting piece may slide to (col, row steps),
            // for left, right, up and down.
            static const int kSlide[4][2][2] = {{{1, -1}, {-1, -1}}, {{1, 1}, {-1, 1}}, {{1, 1}, {1, -1}}, {{-1, 1}, {-1, -1}}};
            // The slide table is in the order left, right, up, down, so the direction codes have
            // to be consecutive in that order. Down is 204 - 201 = 3, whose steps go one col lower
            // and one row to either side. An unknown direction has no entry, and such a cell adds
            // no slides.
            const int dir = map_.Area[p.area].Get_Direction(p.col, p.row);
            if (Is_Direction(dir)) {
                for (const auto& d : kSlide[dir - MAP_DIRECTION_LEFT]) {
                    if (Used(p.area, p.col + d[0], p.row + d[1])) to.push_back(Node(p.area, p.col + d[0], p.row + d[1]));
                }
            }
            for (int t : to) {
                // Cells are marked when they are added and not when they are taken, so none is put
                // on the stack twice.
                if (!seen[t]) {
                    seen[t] = 1;
                    todo.push_back(t);
                }
            }
        }
        // Counts a man who needs help from swaps or slides as collectable, which makes the number
        // an upper limit.
        if (reachable) ++collectable;
        strays.push_back(Stray{v, end, reachable, leaves});
    }

    const int32_t c0 = map_.Header.Target[0].Count;
    for (const Stray& s : strays) {
        const Cell g = Of(s.node);
        if (s.reachable) {
            const Cell e = Of(s.end);
            Add(Map_Severity::Warning, Map_File::Area, g.area, g.col, g.row,
                "the gingerbread man falls to no dish: its way down (gravity and links) ends at (area %d, col %d, row "
                "%d) without passing a box cell, so only swaps or slides to the side can bring it to one. Put a box "
                "cell on its way down.",
                e.area, e.col, e.row);
        } else if (!s.leaves && g.area < n - 1) {
            // Only an area before the last can be held up, as there is no next area after it. This
            // comes before the count test because it blocks play however many others can be
            // collected.
            Add(Map_Severity::Error, Map_File::Area, g.area, g.col, g.row,
                "the gingerbread man can never reach a dish: no box cell lies where it can fall, slide or be swapped "
                "to, and while it stays on area %d play never moves on to area %d. Put a box cell on its way down.",
                g.area, g.area + 1);
        } else if (collectable < c0) {
            // The number matters only here: with 5 asked for and 4 collectable the goal is out of
            // reach, while 5 collectable leave this man as a mere warning.
            Add(Map_Severity::Error, Map_File::Area, g.area, g.col, g.row,
                "the gingerbread man can never reach a dish: no box cell lies where it can fall, slide or be swapped "
                "to, and only %d of the %d gingerbread men target 1 asks for can ever be collected. Put a box cell on "
                "its way down.",
                collectable, c0);
        } else {
            Add(Map_Severity::Warning, Map_File::Area, g.area, g.col, g.row,
                "the gingerbread man can never reach a dish: no box cell lies where it can fall, slide or be swapped "
                "to, so it is never collected (the others are enough for target 1). Put a box cell on its way down, "
                "or remove it.");
        }
    }
}

// The cell a piece moves on to (as the board's Get_Next): the neighbour the gravity points
// at when it is in use, else the cell's link when it leads to a used cell; -1 for none.
int Checker::Next(int node) const {
    const Cell c = Of(node);
    const DATA_AREA_INFO& info = map_.Area[c.area];
    int col = c.col, row = c.row;
    switch (info.Get_Direction(c.col, c.row)) {
        case MAP_DIRECTION_LEFT: --row; break;
        case MAP_DIRECTION_RIGHT: ++row; break;
        case MAP_DIRECTION_UP: ++col; break;
        case MAP_DIRECTION_DOWN: --col; break;
        default: col = -1; break;
    }
    // The neighbour wins over the link. Links warns of exactly this case, so the two must keep the
    // same order.
    if (Used(c.area, col, row)) return Node(c.area, col, row);
    const int link = link_[c.area][c.col * MAP_ROWS + c.row];
    if (link < 0) return -1;
    // A link index is stored only when both link lists are present, so Connect_To can be read
    // here. Used then refuses a target area the stage does not have, which makes such a link count
    // as none.
    const Data_Connect_Info& t = info.Connect_To[link];
    return Used(t.Area, t.Col, t.Row) ? Node(t.Area, t.Col, t.Row) : -1;
}

// Works on the whole stage at once, since chains may cross areas. The next cell is worked out once
// per node, then used to find rings and to find cells that nothing leads into.
void Checker::Gravity() {
    const int n = Areas();
    const int total = n * MAP_CELLS;
    // state is 0 for a cell not visited yet, 1 for one on the present walk and 2 for one on a
    // finished walk. fed is 1 when some used cell leads into this one.
    std::vector<int> next(total, -1), state(total, 0), fed(total, 0);
    for (int v = 0; v < total; ++v) {
        const Cell c = Of(v);
        if (!Used(c.area, c.col, c.row)) continue;
        next[v] = Next(v);
        if (next[v] >= 0) fed[next[v]] = 1;
    }

    // Out-degree is one, so each walk either ends or runs into a cycle it can name.
    for (int start = 0; start < total; ++start) {
        const Cell c = Of(start);
        if (!Used(c.area, c.col, c.row) || state[start]) continue;
        std::vector<int> path;
        int v = start;
        // Stops at the end of a chain, at a cell of an earlier walk, or at a cell of its own path.
        while (v >= 0 && state[v] == 0) {
            state[v] = 1;
            path.push_back(v);
            v = next[v];
        }
        // State 1 means the walk has met itself. With state 2 it has joined an earlier walk, and a
        // ring there has been reported already, so each ring is reported once.
        if (v >= 0 && state[v] == 1) {
            // The path may lead into the ring before it goes round. For cells A, B, C, D with D
            // leading back to B, first is 1 and the ring has 4 - 1 = 3 cells.
            size_t first = 0;
            while (path[first] != v) ++first;
            bool through_link = false;
            std::string ring;
            for (size_t i = first; i < path.size(); ++i) {
                const Cell p = Of(path[i]);
                // A ring cell has a next cell by definition, so the index is not -1 here.
                const Cell q = Of(next[path[i]]);
                // A step into another area, or to a cell that is not a side neighbour, can only
                // come from a link. This decides which file the message points to.
                if (p.area != q.area || !((p.col == q.col && (p.row - q.row == 1 || q.row - p.row == 1)) ||
                                          (p.row == q.row && (p.col - q.col == 1 || q.col - p.col == 1)))) {
                    through_link = true;
                }
                // Six cells are written out and the seventh adds the dots once, which keeps a long
                // ring from filling the message buffer and losing the advice after it.
                if (i - first < 6) {
                    char buf[48];
                    std::snprintf(buf, sizeof buf, "(area %d, col %d, row %d) -> ", p.area, p.col, p.row);
                    ring += buf;
                } else if (i - first == 6) {
                    ring += "... -> ";
                }
            }
            ring += "back to the start";
            const Cell head = Of(v);
            if (through_link) {
                Add(Map_Severity::Error, Map_File::Area, head.area, head.col, head.row,
                    "link cycle of %d cells: %s; pieces would travel round for ever. Break the ring: let one chain end "
                    "without a link, or change a direction.",
                    int(path.size() - first), ring.c_str());
            } else {
                Add(Map_Severity::Error, Map_File::Direction, head.area, head.col, head.row,
                    "gravity cycle of %d cells: %s; pieces would move round for ever. Change a direction so the chain "
                    "ends at the edge of the play field.",
                    int(path.size() - first), ring.c_str());
            }
        }
        // Marks the path as finished whether or not it held a ring, so later starts stop on
        // reaching it and no cell is walked twice.
        for (int p : path) state[p] = 2;
    }

    for (int a = 0; a < n; ++a) {
        const DATA_AREA_INFO& info = map_.Area[a];
        bool spawner[MAP_CELLS] = {};
        const int spawners = Live(info.Create_Count, info.Create);
        for (int i = 0; i < spawners; ++i) {
            // The entry is used as an index, so coordinates outside the grid are left out;
            // Area_Lists has reported them.
            if (In_Grid(info.Create[i].Col, info.Create[i].Row))
                spawner[info.Create[i].Col * MAP_ROWS + info.Create[i].Row] = true;
        }
        for (int col = 0; col < MAP_COLS; ++col) {
            for (int row = 0; row < MAP_ROWS; ++row) {
                const int v = Node(a, col, row);
                // fed covers the whole stage, so a link from another area counts as supply for
                // this cell.
                if (!Used(a, col, row) || fed[v] || spawner[col * MAP_ROWS + row]) continue;
                Add(Map_Severity::Warning, Map_File::Area, a, col, row,
                    "nothing falls into this cell and it is no spawner: once it empties it stays empty, and the board can "
                    "wait for it for ever. Add a spawner here, or let a chain lead into it.");
            }
        }
    }
}

Map_Problems Check(const Stage_Map& map, bool report_no_area) {
    Map_Problems out;
    // The Checker lives for this statement only, so what it refers to outlasts it.
    Checker(map, &out).Run(report_no_area);
    return out;
}

bool Read_Whole(const std::string& path, std::string* out) {
    // Binary mode keeps the line ends as they are in the file, which matters because the reader
    // splits at CR. An empty file still succeeds and so differs from a missing one.
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return !f.bad();
}

}  // namespace

// No reader has looked at this map, so a stage without areas has to be reported here.
Map_Problems Validate_Stage_Map(const Stage_Map& map) { return Check(map, true); }

Map_Problems Validate_Stage_Texts(const Map_Text& main, const Map_Text& direction, const Map_Text& area) {
    Map_Problems out;
    Stage_Map map;
    // The result is not needed: a stage without areas has its message in `out`, and Check copes
    // with an empty map.
    Read_Stage_Map(main, direction, area, &map, &out);
    // Without the main file there is no header to judge, so the reader's problems are the whole
    // answer.
    if (!main.Present) return out;
    // Records read from misplaced lines would only give noise; those files are fixed first.
    for (const Map_Problem& p : out) {
        if (p.Out_Of_Place) return out;
    }
    // The reader has already said why there is no area.
    Map_Problems more = Check(map, false);
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

Map_Problems Validate_Stage_Files(const std::string& folder, int32_t number, bool event) {
    // The names are joined straight to the folder, so the folder must end with its separator.
    const Stage_Map_Names names = Stage_Map_File_Names(number, event);
    // Map_Text only points at the bytes, so these strings must stay alive and unchanged until the
    // texts have been validated.
    std::string main, direction, area;
    bool has_main = Read_Whole(folder + names.Main, &main);
    bool has_direction = Read_Whole(folder + names.Direction, &direction);
    bool has_area = Read_Whole(folder + names.Area, &area);
    return Validate_Stage_Texts(has_main ? Map_Text::Of(main) : Map_Text::Missing(),
                                has_direction ? Map_Text::Of(direction) : Map_Text::Missing(),
                                has_area ? Map_Text::Of(area) : Map_Text::Missing());
}
