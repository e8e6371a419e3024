/*
 * Turns a short text recipe into a complete puzzle stage and prints a finished stage as text. The
 * recipe is read into settings and placement words, and each area is then worked on as a private
 * plan: holes first, then gravity and dishes, links, presets, and the remaining pieces in recipe
 * order. Only when all of that and the goals succeed is the plan copied into the caller's map and
 * validated. Random choices come from one generator seeded by the stage number, the event flag and
 * an optional recipe word, so the same input builds the same stage. The first failure stops the
 * build and supplies its message.
 */
#include "Stage_Gen.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "Stage_Map_Validator.h"

namespace stagegen {
namespace {

using Cells = std::array<bool, MAP_CELLS>;

// A col is a horizontal line counted from the bottom and a row is a position along it, so (col 2,
// row 3) is cell 21. Code further down undoes this with a literal / 9 and % 9, so MAP_ROWS has to
// stay 9.
int Idx(int col, int row) { return col * MAP_ROWS + row; }
bool In_Grid(int col, int row) { return col >= 0 && col < MAP_COLS && row >= 0 && row < MAP_ROWS; }
int Count(const Cells& c) {
    int n = 0;
    for (bool b : c) n += b;
    return n;
}

// splitmix64: the same numbers on every compiler and library, unlike <random>'s distributions.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t Next() {
        // The state moves on by a fixed step and only the mixed copy z is returned, so the
        // sequence depends on nothing but the seed and the number of draws made so far.
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Gives 0..n-1, and 0 without using up a number when n is 0 or less, so the modulo never
    // divides by zero.
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }

private:
    uint64_t s_;
};

// ---- board shapes: nine lines, the top line (col 8) first, '#' a used cell ----

struct Shape {
    const char* name;
    const char* line[9];
};

const Shape kShapes[] = {
    {"full",
     {"#########", "#########", "#########", "#########", "#########", "#########", "#########", "#########", "#########"}},
    {"sq7",
     {".........", ".#######.", ".#######.", ".#######.", ".#######.", ".#######.", ".#######.", ".#######.", "........."}},
    {"wide7",
     {".........", "#########", "#########", "#########", "#########", "#########", "#########", "#########", "........."}},
    {"tall7",
     {".#######.", ".#######.", ".#######.", ".#######.", ".#######.", ".#######.", ".#######.", ".#######.", ".#######."}},
    {"oct",
     {"..#####..", ".#######.", "#########", "#########", "#########", "#########", "#########", ".#######.", "..#####.."}},
    {"oct1",
     {".#######.", "#########", "#########", "#########", "#########", "#########", "#########", "#########", ".#######."}},
    {"dia",
     {"...###...", "..#####..", ".#######.", "#########", "#########", "#########", ".#######.", "..#####..", "...###..."}},
    {"plus",
     {"..#####..", "..#####..", "#########", "#########", "#########", "#########", "#########", "..#####..", "..#####.."}},
    {"ring",
     {"#########", "#########", "#########", "###...###", "###...###", "###...###", "#########", "#########", "#########"}},
    {"hour",
     {"#########", "#########", ".#######.", "..#####..", "...###...", "..#####..", ".#######.", "#########", "#########"}},
    {"towers",
     {"####.####", "####.####", "####.####", "####.####", "####.####", "####.####", "####.####", "####.####", "####.####"}},
    {"bridge",
     {"###...###", "###...###", "###...###", "#########", "#########", "#########", "###...###", "###...###", "###...###"}},
    {"cup",
     {"###...###", "###...###", "###...###", "#########", "#########", "#########", "#########", "#########", "#########"}},
    {"arch",
     {"#########", "#########", "#########", "#########", "#########", "#########", "###...###", "###...###", "###...###"}},
    {"stairs",
     {"#####....", "######...", "#######..", "########.", "#########", "#########", ".########", "..#######", "...######"}},
    {"stairs2",
     {"....#####", "...######", "..#######", ".########", "#########", "#########", "########.", "#######..", "######..."}},
    {"heart",
     {".##...##.", "####.####", "#########", "#########", "#########", ".#######.", "..#####..", "...###...", "....#...."}},
    {"castle",
     {"#.#.#.#.#", "#########", "#########", "#########", "#########", "#########", "#########", "#########", "#########"}},
    {"quad",
     {"####.####", "####.####", "####.####", "####.####", ".........", "####.####", "####.####", "####.####", "####.####"}},
    {"tee",
     {"#########", "#########", "#########", "..#####..", "..#####..", "..#####..", "..#####..", "..#####..", "..#####.."}},
    {"funnel",
     {"#########", "#########", ".#######.", ".#######.", "..#####..", "..#####..", "...###...", "...###...", "...###..."}},
    {"wings",
     {"###...###", "####.####", "#########", "#########", "#########", "#########", "#########", "####.####", "###...###"}},
    {"frame",
     {"#########", "#########", "##.....##", "##.....##", "##.....##", "##.....##", "##.....##", "#########", "#########"}},
    {"pillars",
     {"##.###.##", "##.###.##", "##.###.##", "#########", "#########", "#########", "##.###.##", "##.###.##", "##.###.##"}},
};

bool Shape_Cells(const std::string& name, Cells* out) {
    for (const Shape& s : kShapes) {
        if (name != s.name) continue;
        for (int k = 0; k < 9; ++k) {
            // Text line k is col 8 - k, because the shapes are drawn top line first while col 0 is
            // the bottom. All 81 cells are written, so nothing from an earlier shape stays in the
            // output.
            for (int row = 0; row < 9; ++row) (*out)[Idx(8 - k, row)] = s.line[k][row] == '#';
        }
        return true;
    }
    return false;
}

// ---- what a recipe word places ----

enum class Layer { Base, Top, Bottom, Hole, Box };
// Tells Fits_Cell which test a piece must pass: what lies under a piece, what fills a cell itself,
// what goes over it, or no test beyond the cell being in use.
enum class Fits { Underlay, Object, Cover, Any };

struct Kind {
    const char* name;
    Layer layer;
    Fits fits;
    int code;
    int top_code;  // candy: the glass that goes over it
    char colour;   // 's' special band (+ colour - 1), 't' timer band (+ 10 x (colour - 1))
};

// The codes are the values written into the map, and Colour_Of, Is_Plain, Goals and Base_Symbol
// test the same numbers and ranges. A new code has to be added to whichever of those should
// recognise it.
const Kind kKinds[] = {
    {"crk1", Layer::Bottom, Fits::Underlay, 20, 0, 0}, {"crk2", Layer::Bottom, Fits::Underlay, 21, 0, 0},
    {"crk3", Layer::Bottom, Fits::Underlay, 22, 0, 0}, {"jam", Layer::Bottom, Fits::Underlay, 40, 0, 0},
    {"sug", Layer::Bottom, Fits::Underlay, 130, 0, 0}, {"cake1", Layer::Base, Fits::Object, 10, 0, 0},
    {"cake2", Layer::Base, Fits::Object, 11, 0, 0},    {"cake3", Layer::Base, Fits::Object, 12, 0, 0},
    {"cake4", Layer::Base, Fits::Object, 13, 0, 0},    {"waf1", Layer::Base, Fits::Object, 90, 0, 0},
    {"waf2", Layer::Base, Fits::Object, 91, 0, 0},     {"cook1", Layer::Base, Fits::Object, 140, 0, 0},
    {"cook2", Layer::Base, Fits::Object, 141, 0, 0},   {"cook3", Layer::Base, Fits::Object, 142, 0, 0},
    {"gin", Layer::Base, Fits::Object, 30, 0, 0},      {"can1", Layer::Base, Fits::Object, 100, 110, 0},
    {"can2", Layer::Base, Fits::Object, 100, 111, 0},  {"can3", Layer::Base, Fits::Object, 100, 112, 0},
    {"can4", Layer::Base, Fits::Object, 100, 113, 0},  {"mv1", Layer::Base, Fits::Object, 145, 0, 0},
    {"mv3", Layer::Base, Fits::Object, 146, 0, 0},     {"sv", Layer::Base, Fits::Object, 50, 0, 's'},
    {"sh", Layer::Base, Fits::Object, 60, 0, 's'},     {"bm", Layer::Base, Fits::Object, 70, 0, 's'},
    {"cb", Layer::Base, Fits::Object, 80, 0, 0},       {"col1", Layer::Base, Fits::Object, 1, 0, 0},
    {"col2", Layer::Base, Fits::Object, 2, 0, 0},      {"col3", Layer::Base, Fits::Object, 3, 0, 0},
    {"col4", Layer::Base, Fits::Object, 4, 0, 0},      {"col5", Layer::Base, Fits::Object, 5, 0, 0},
    {"col6", Layer::Base, Fits::Object, 6, 0, 0},      {"glass1", Layer::Top, Fits::Cover, 110, 0, 0},
    {"glass2", Layer::Top, Fits::Cover, 111, 0, 0},    {"glass3", Layer::Top, Fits::Cover, 112, 0, 0},
    {"glass4", Layer::Top, Fits::Cover, 113, 0, 0},    {"cage", Layer::Top, Fits::Cover, 120, 0, 0},
    {"hole", Layer::Hole, Fits::Any, 0, 0, 0},         {"box", Layer::Box, Fits::Any, 0, 0, 0},
};

// Timers: "tmr" + the countdown digit (0..9 give 3, 5, 7, 8, 9, 10, 15, 18, 20, 23 moves).
const Kind kTimer = {"tmr", Layer::Base, Fits::Object, 150, 0, 't'};

bool Find_Kind(const std::string& name, Kind* out) {
    for (const Kind& k : kKinds) {
        if (name == k.name) {
            *out = k;
            return true;
        }
    }
    // Exactly one digit is accepted, so tmr3 is code 153 here. Place later adds ten for each
    // colour above the first: colour 4 makes it 183.
    if (name.size() == 4 && name.compare(0, 3, "tmr") == 0 && name[3] >= '0' && name[3] <= '9') {
        *out = kTimer;
        out->code = 150 + (name[3] - '0');
        return true;
    }
    return false;
}

// Undoes the colour bands: 53 is colour 4, and timer 183 gives (183 - 150) / 10 + 1 = 4. Pieces
// without a colour give 0, which never equals a playable colour and passes the "colour in play"
// checks.
int Colour_Of(int c) {
    if (c >= 1 && c <= 6) return c;
    if (c >= 50 && c <= 55) return c - 49;
    if (c >= 60 && c <= 65) return c - 59;
    if (c >= 70 && c <= 75) return c - 69;
    if (c >= 150 && c <= 209) return (c - 150) / 10 + 1;
    return 0;
}

// An empty cell counts as plain, as do the timers. This is the test for whether an underlay may go
// beneath what the cell already holds.
bool Is_Plain(int c) { return (c >= 0 && c <= 6) || (c >= 150 && c <= 209); }

// ---- ready-made openings for the tutorial stages: (dcol, drow, code), code -1 = the colour ----

struct Preset_Cell {
    int dcol, drow, code;
};

struct Preset {
    const char* name;
    std::vector<Preset_Cell> cells;
};

// Offsets count from the cell the recipe names, and some are negative: "ell" reaches two cols
// lower, so it needs an anchor at col 2 or above. The fixed codes in "combo" (50, 61, 72, 53) are
// colours 1 to 4, so that opening needs a stage with at least four colours.
const Preset kPresets[] = {
    // one swap down makes a horizontal four (a vertical line clearer)
    {"four", {{0, 0, -1}, {0, 1, -1}, {0, 3, -1}, {1, 2, -1}}},
    // one swap left makes a vertical four (a horizontal line clearer)
    {"vfour", {{0, 0, -1}, {1, 0, -1}, {3, 0, -1}, {2, 1, -1}}},
    // one swap down makes a five (a colour bomb)
    {"five", {{0, 0, -1}, {0, 1, -1}, {0, 3, -1}, {0, 4, -1}, {1, 2, -1}}},
    // one swap down makes an L (an area bomb)
    {"ell", {{0, 0, -1}, {0, 1, -1}, {-1, 2, -1}, {-2, 2, -1}, {1, 2, -1}}},
    // one swap left makes a 2 x 2 square (a ladybug)
    {"square", {{0, 0, -1}, {0, 1, -1}, {1, 0, -1}, {1, 2, -1}}},
    // two pairs of specials side by side: line + line, area bomb + line
    {"combo", {{0, 0, 50}, {0, 1, 61}, {0, 4, 72}, {0, 5, 53}}},
};

// ---- one area while it is being made ----

struct Link {
    int col, row, to_area, to_col, to_row;
};

// Everything known about one area before it is written to the map. In the layers 0 means nothing
// placed, and Fits_Cell relies on that to see whether a cell is still free.
struct Area_Plan {
    int slot = 0;
    char gravity = 'D';
    Cells used{};
    Cells box{};
    // Set once the recipe places a box in this area; the automatic dishes for a gingerbread goal
    // then stay out of it.
    bool explicit_box = false;
    uint8_t base[MAP_CELLS] = {};
    uint8_t top[MAP_CELLS] = {};
    uint8_t bottom[MAP_CELLS] = {};
    uint8_t dir[MAP_CELLS] = {};
    std::vector<Link> links;
};

// F depends on the row as well: rows 0..3 run left, rows 5..8 run right and row 4 runs down. On a
// full board that gives 19 chain heads: nine in row 3, nine in row 5 and one at the top of row 4.
uint8_t Direction_For(char gravity, int row) {
    switch (gravity) {
        case 'U': return MAP_DIRECTION_UP;
        case 'L': return MAP_DIRECTION_LEFT;
        case 'R': return MAP_DIRECTION_RIGHT;
        case 'F':  // a fountain: the halves run out to the sides, the middle row down
            return row < 4 ? MAP_DIRECTION_LEFT : row > 4 ? MAP_DIRECTION_RIGHT : MAP_DIRECTION_DOWN;
        default: return MAP_DIRECTION_DOWN;
    }
}

// The next cell of the area's own chain, -1 at its end.
int Next_In(const Area_Plan& a, int i) {
    int col = i / MAP_ROWS, row = i % MAP_ROWS;
    switch (a.dir[i]) {
        case MAP_DIRECTION_LEFT: --row; break;
        case MAP_DIRECTION_RIGHT: ++row; break;
        case MAP_DIRECTION_UP: ++col; break;
        default: --col; break;
    }
    // An unused cell ends the chain just as the grid edge does. With gravity down, a hole makes
    // the cell above it a chain end and the cell below it a chain head, which in turn decides
    // dishes and spawners. A link to another area is not followed here.
    return In_Grid(col, row) && a.used[Idx(col, row)] ? Idx(col, row) : -1;
}

struct Goal {
    std::string word;
    int type = 0;
    int count = -1;  // -1: worked out from what the map holds
    // The counts given after the colon. Only the ladybug goal may have several, one for each area
    // in order.
    std::vector<int> per_area;
};

// Takes digits only, so a sign or a space fails and the result is never negative. The limit of
// seven digits keeps the value at 9999999 or less, well inside an int. On failure *v keeps its old
// value.
bool Parse_Int(const std::string& s, int* v) {
    if (s.empty() || s.size() > 7) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    *v = std::atoi(s.c_str());
    return true;
}

// Empty pieces are kept, and an empty string gives one empty piece. Callers depend on this: "+c1"
// without a count hands an empty part to Parse_Int, which refuses it, rather than passing with no
// counts at all.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// Holds the state of one build from recipe to map. The steps depend on each other's results and
// are meant to be called only through Run, once per object.
class Builder {
public:
    // A null recipe becomes an empty one, which Parse then refuses for having no goals. The seed
    // mixes in the event flag so that an event stage and an ordinary stage with the same number
    // draw different pieces.
    Builder(const char* recipe, int number, bool event, int three_star)
        : recipe_(recipe ? recipe : ""),
          number_(number),
          event_(event),
          three_star_(three_star),
          rng_(0x5EED0000ULL + static_cast<uint64_t>(number) * 7919ULL + (event ? 1000003ULL : 0ULL)) {}

    bool Run(Stage_Map* map, std::string* error);

private:
    // Keeps the first message and returns false, so a caller can write "return Fail(...)" and a
    // later failure cannot hide the original cause.
    bool Fail(const std::string& why) {
        if (error_.empty()) error_ = why;
        return false;
    }
    bool Parse();
    bool Make_Areas();
    bool Place_Holes_And_Boxes();
    void Make_Links();
    bool Place_Presets();
    bool Place(const std::string& word);
    bool Eval(const std::string& expr, int area, Cells* out);
    bool Eval_Term(const std::string& term, int area, Cells* out);
    bool Pick(const Cells& from, int n, Cells* out);
    bool Fits_Cell(const Kind& kind, const Area_Plan& a, int i) const;
    int Pick_Colour(const Area_Plan& a, int i);
    bool Makes_Run(const Area_Plan& a, int i, int colour) const;
    bool Goals(Map_Info* header);
    void Fill(Stage_Map* map) const;
    // Counts from 0. It is used only for the worked-out three-star score, where each chapter adds
    // 10 points per move; event stages count as chapter 2.
    int Chapter() const { return event_ ? 2 : (number_ - 1) / kChapter_Size; }

    std::string recipe_;
    int number_;
    bool event_;
    int three_star_;  // from the difficulty report, 0 for none
    // Shared by every placement, so each draw shifts the ones after it. Adding, removing or
    // reordering a word that draws numbers changes the random picks of the words behind it.
    Rng rng_;
    std::string error_;

    int colours_ = 0, moves_ = 0, star_score_ = 0;
    std::vector<std::string> shapes_, places_, presets_;
    std::vector<int> slots_;
    std::string gravity_;
    std::vector<Goal> goals_;
    std::vector<Area_Plan> areas_;
    Map_Info header_;
};

// Reads the recipe word by word, in any order, into the settings and lists the later steps use.
// Placement and preset words are only stored here, since they cannot be judged before the areas
// exist. A repeated setting word replaces the earlier one, while goals, presets and placements add
// up.
bool Builder::Parse() {
    std::istringstream in(recipe_);
    std::string w;
    while (in >> w) {
        int v = 0;
        if (w[0] == '+') {
            Goal g;
            g.word = w;
            std::string name = w.substr(1), arg;
            size_t colon = name.find(':');
            if (colon != std::string::npos) {
                arg = name.substr(colon + 1);
                name = name.substr(0, colon);
            }
            const struct {
                const char* name;
                int type;
                bool counted;  // takes a count after ':'
            } goal_words[] = {
                {"c1", 1, true},    {"c2", 2, true},      {"c3", 3, true},     {"c4", 4, true},     {"c5", 5, true},
                {"c6", 6, true},    {"score", 10, true},  {"v", 50, true},     {"h", 51, true},     {"b", 52, true},
                {"cb", 53, true},   {"bug", 140, true},   {"crk", 20, false},  {"gin", 30, false},  {"jam", 40, false},
                {"waf", 90, false}, {"waf91", 91, false}, {"can", 100, false}, {"sug", 130, false},
            };
            bool known = false;
            for (const auto& gw : goal_words) {
                if (name != gw.name) continue;
                known = true;
                g.type = gw.type;
                if (gw.counted) {
                    // A missing count arrives as one empty part and fails in Parse_Int, so there
                    // is always at least one entry when per_area[0] is read below.
                    for (const std::string& part : Split(arg, ',')) {
                        if (!Parse_Int(part, &v) || v <= 0) return Fail("goal '" + w + "' needs a count above 0");
                        g.per_area.push_back(v);
                    }
                    if (g.type != 140 && g.per_area.size() != 1) return Fail("goal '" + w + "' takes one count");
                    g.count = g.per_area[0];
                } else if (!arg.empty()) {
                    return Fail("goal '" + w + "' takes its count from the map, not after ':'");
                }
            }
            if (!known) return Fail("unknown goal '" + w + "'");
            goals_.push_back(g);
        } else if (w[0] == 'k' && Parse_Int(w.substr(1), &v)) {
            colours_ = v;
        } else if (w[0] == 'm' && Parse_Int(w.substr(1), &v)) {
            // The number test also keeps piece names apart from settings: "mv1=all" starts with m,
            // but "v1=all" is no number, so the word falls through to the placement branch.
            moves_ = v;
        } else if (w[0] == '$' && Parse_Int(w.substr(1), &v)) {
            star_score_ = v;
        } else if (w.compare(0, 2, "s:") == 0) {
            shapes_ = Split(w.substr(2), ',');
        } else if (w.compare(0, 2, "L:") == 0) {
            slots_.clear();
            for (const std::string& s : Split(w.substr(2), ',')) {
                if (!Parse_Int(s, &v) || v > 5) return Fail("layout '" + w + "' takes slots 0..5");
                slots_.push_back(v);
            }
        } else if (w.compare(0, 2, "G:") == 0) {
            gravity_.clear();
            for (const std::string& s : Split(w.substr(2), ',')) {
                if (s.size() != 1 || !std::strchr("DULRF", s[0])) return Fail("gravity '" + w + "' takes D, U, L, R or F");
                gravity_ += s[0];
            }
        } else if (w.compare(0, 4, "pre:") == 0) {
            presets_.push_back(w.substr(4));
        } else if (w[0] == '#' && Parse_Int(w.substr(1), &v)) {
            // Starts the generator again from the stage's seed plus an offset, to get another
            // layout from the same recipe. Nothing has been drawn yet during parsing, so the word
            // may stand anywhere, and #0 gives the same result as leaving it out.
            rng_ = Rng(0x5EED0000ULL + static_cast<uint64_t>(number_) * 7919ULL + (event_ ? 1000003ULL : 0ULL) +
                       static_cast<uint64_t>(v) * 104729ULL);
        } else if (w.find('=') != std::string::npos) {
            places_.push_back(w);
        } else {
            return Fail("unknown word '" + w + "'");
        }
    }
    if (goals_.empty() || goals_.size() > 3) return Fail("a stage takes one to three goals");
    // The colour and move counts start at 0, so this check and the next also catch a recipe that
    // leaves out k or m. Pick_Colour relies on there being at least three colours.
    if (colours_ < 3 || colours_ > 6) return Fail("the colour count (k) must be 3..6");
    if (moves_ < 1) return Fail("the move count (m) must be at least 1");
    // Without a layout word the stage is one area in slot 0, and without a shape word that area is
    // the full board.
    if (slots_.empty()) slots_.push_back(0);
    if (shapes_.empty()) shapes_.push_back("full");
    return true;
}

bool Builder::Make_Areas() {
    const int n = static_cast<int>(slots_.size());
    if (n > MAP_AREA_MAX) return Fail("at most six areas");
    areas_.resize(n);
    for (int a = 0; a < n; ++a) {
        for (int b = 0; b < a; ++b) {
            // The slot is the area's position in the layout and also decides which areas are
            // linked, so each may be used only once.
            if (slots_[a] == slots_[b]) return Fail("two areas share a layout slot");
        }
        Area_Plan& p = areas_[a];
        p.slot = slots_[a];
        // A list shorter than the number of areas repeats its last entry: three areas with
        // "s:full,oct" become full, oct, oct. Gravity follows the same rule below.
        const std::string& shape = shapes_[a < static_cast<int>(shapes_.size()) ? a : shapes_.size() - 1];
        if (!Shape_Cells(shape, &p.used)) return Fail("unknown shape '" + shape + "'");
        p.gravity = gravity_.empty() ? 'D' : gravity_[a < static_cast<int>(gravity_.size()) ? a : gravity_.size() - 1];
    }
    return true;
}

// Decides whether a piece may go in a cell given what is already there, which makes the order of
// the recipe's words matter. "col1" followed by "crk1" on the same cells works; the other way
// round, the object finds the underlay in its way.
bool Builder::Fits_Cell(const Kind& kind, const Area_Plan& a, int i) const {
    if (!a.used[i]) return false;
    switch (kind.fits) {
        // The cover is not looked at, so an underlay can still be added below glass or a cage that
        // was placed first.
        case Fits::Underlay: return a.bottom[i] == 0 && Is_Plain(a.base[i]);
        case Fits::Object:
            if (a.base[i] != 0 || a.top[i] != 0 || a.bottom[i] != 0) return false;
            // Code 30 is the gingerbread man. He may not start on a dish, so the boxes must be
            // settled before any pieces are placed.
            return kind.code != 30 || !a.box[i];
        // Only an empty cell or a plain colour can be covered; timers and specials have codes
        // above 6.
        case Fits::Cover: return a.top[i] == 0 && a.base[i] <= 6;
        case Fits::Any: return true;
    }
    return false;
}

// Turns one pattern name into cells. Several patterns ignore the board's shape, so the result may
// contain unused cells, which Eval removes. Whole names such as "plus" are compared before the
// single-letter forms, or "plus" would be taken for a cell starting with p.
bool Builder::Eval_Term(const std::string& t, int area, Cells* out) {
    const Area_Plan& a = areas_[area];
    Cells c{};
    int n = 0;
    // Reads the number behind a pattern's name into n. A name without a number makes the branch
    // fail, and the term goes on to the later tests.
    auto number_after = [&](size_t len) { return t.size() > len && Parse_Int(t.substr(len), &n); };
    if (t == "all") {
        c = a.used;
    } else if (t == "ring" || t == "inner") {
        for (int i = 0; i < MAP_CELLS; ++i) {
            if (!a.used[i]) continue;
            const int col = i / 9, row = i % 9;
            const int dc[4] = {1, -1, 0, 0}, dr[4] = {0, 0, 1, -1};
            bool edge = false;
            for (int d = 0; d < 4; ++d) {
                const int cc = col + dc[d], rr = row + dr[d];
                // An unused neighbour counts as an edge just like the border, so "ring" also
                // follows the rim of gaps and holes inside the board, and "inner" is whatever is
                // left.
                if (!In_Grid(cc, rr) || !a.used[Idx(cc, rr)]) edge = true;
            }
            c[i] = (t == "ring") == edge;
        }
    } else if (t == "x") {
        for (int k = 0; k < 9; ++k) c[Idx(k, k)] = c[Idx(k, 8 - k)] = true;
    } else if (t == "plus") {
        for (int k = 0; k < 9; ++k) c[Idx(4, k)] = c[Idx(k, 4)] = true;
    } else if (t == "chk" || t == "chk1") {
        for (int i = 0; i < MAP_CELLS; ++i) c[i] = ((i / 9 + i % 9) % 2 == 0) == (t == "chk");
    } else if (t.compare(0, 3, "top") == 0 && number_after(3)) {
        for (int row = 0; row < 9; ++row) {
            // Counts used cells, not lines: "top2" takes the two highest used cells at each
            // position along the board, skipping gaps, so it follows the outline of a shape like
            // the heart.
            int left = n;
            for (int col = 8; col >= 0 && left > 0; --col) {
                if (a.used[Idx(col, row)]) c[Idx(col, row)] = true, --left;
            }
        }
    } else if (t.compare(0, 3, "bot") == 0 && number_after(3)) {
        for (int row = 0; row < 9; ++row) {
            int left = n;
            for (int col = 0; col <= 8 && left > 0; ++col) {
                if (a.used[Idx(col, row)]) c[Idx(col, row)] = true, --left;
            }
        }
    } else if ((t.compare(0, 3, "box") == 0 && number_after(3)) || (t.compare(0, 5, "frame") == 0 && number_after(5))) {
        if (n < 1 || n > 9) return Fail("'" + t + "' takes a side of 1..9");
        // Centres the square on cell (4, 4). A side of 3 covers 3..5; an even side reaches one
        // further up and right, so 4 covers 3..6. For sides 1..9 both ends stay within 0..8.
        const int lo = 4 - (n - 1) / 2, hi = lo + n - 1;
        const bool frame = t[0] == 'f';
        for (int col = lo; col <= hi; ++col) {
            for (int row = lo; row <= hi; ++row) {
                c[Idx(col, row)] = !frame || col == lo || col == hi || row == lo || row == hi;
            }
        }
    } else if (t.compare(0, 3, "mid") == 0 && number_after(3)) {
        if (n < 1 || n > 9) return Fail("'" + t + "' takes 1..9 lines");
        const int lo = 4 - (n - 1) / 2;
        for (int col = lo; col < lo + n; ++col) {
            for (int row = 0; row < 9; ++row) c[Idx(col, row)] = true;
        }
    } else if (t.compare(0, 3, "cor") == 0 && number_after(3)) {
        if (n < 1 || n > 4) return Fail("'" + t + "' takes a side of 1..4");
        for (int col = 0; col < 9; ++col) {
            // Four squares, one in each corner: with n = 2 a cell needs its col in 0..1 or 7..8
            // and its row likewise. The limit of 4 keeps the squares from meeting.
            for (int row = 0; row < 9; ++row) { c[Idx(col, row)] = (col < n || col > 8 - n) && (row < n || row > 8 - n); }
        }
    } else if ((t[0] == 'h' || t[0] == 'v') && t.size() > 1) {
        for (const std::string& s : Split(t.substr(1), ',')) {
            if (!Parse_Int(s, &n) || n > 8) return Fail("'" + t + "' takes lines 0..8");
            // h fixes the col, giving a horizontal line with h0 at the bottom; v fixes the row,
            // giving a vertical one. A comma adds lines within the same term, as in "h0,8".
            for (int k = 0; k < 9; ++k) c[t[0] == 'h' ? Idx(n, k) : Idx(k, n)] = true;
        }
    } else if (t[0] == 'p') {
        std::vector<std::string> xy = Split(t.substr(1), '.');
        int col = 0, row = 0;
        if (xy.size() != 2 || !Parse_Int(xy[0], &col) || !Parse_Int(xy[1], &row) || !In_Grid(col, row)) {
            return Fail("'" + t + "' takes a cell p<col>.<row>");
        }
        c[Idx(col, row)] = true;
    } else {
        return Fail("unknown pattern '" + t + "'");
    }
    *out = c;
    return true;
}

// Terms joined by + (and), - (but not) and & (only where), from left to right.
bool Builder::Eval(const std::string& expr, int area, Cells* out) {
    // Starting from nothing with a pending + makes the first term the starting set. No operator
    // binds tighter than another: "all-x&h4" is (all - x) & h4.
    Cells acc{};
    char op = '+';
    size_t start = 0;
    for (size_t i = 0; i <= expr.size(); ++i) {
        // Skips on until an operator or the end of the text closes a term. Running i up to and
        // including the size is what gets the last term evaluated.
        if (i < expr.size() && !std::strchr("+-&", expr[i])) continue;
        Cells term{};
        if (!Eval_Term(expr.substr(start, i - start), area, &term)) return false;
        for (int k = 0; k < MAP_CELLS; ++k) {
            acc[k] = op == '+' ? (acc[k] || term[k]) : op == '-' ? (acc[k] && !term[k]) : (acc[k] && term[k]);
        }
        if (i < expr.size()) op = expr[i];
        start = i + 1;
    }
    // Cuts the result to the area's used cells, so patterns drawn over the whole grid cannot put
    // anything in a gap or a hole.
    for (int k = 0; k < MAP_CELLS; ++k) acc[k] = acc[k] && areas_[area].used[k];
    *out = acc;
    return true;
}

// n cells of `from`, taken in mirrored pairs (col, row) and (col, 8 - row) where both fit.
bool Builder::Pick(const Cells& from, int n, Cells* out) {
    // The cells still open to choice. Each one taken is removed, so a draw never hits the same
    // cell twice and the loop ends at the latest when the list is empty.
    std::vector<int> cand;
    for (int i = 0; i < MAP_CELLS; ++i) {
        if (from[i]) cand.push_back(i);
    }
    Cells got{};
    int left = n;
    auto take = [&](int i) {
        for (size_t k = 0; k < cand.size(); ++k) {
            if (cand[k] == i) {
                cand.erase(cand.begin() + static_cast<long>(k));
                break;
            }
        }
        got[i] = true;
        --left;
    };
    while (left > 0 && !cand.empty()) {
        const int i = cand[rng_.Below(static_cast<int>(cand.size()))];
        take(i);
        // Row 2 mirrors to row 6, while row 4 is its own mirror and counts once. An odd count can
        // leave a cell without its partner: 3 may come out as one pair and one single cell.
        const int m = Idx(i / 9, 8 - i % 9);
        if (left > 0 && m != i && from[m] && !got[m]) take(m);
    }
    // On failure *out is left as it was. Place passes the same cells as input and output, and its
    // error message then counts the ones that were available; writing to *out before this point
    // would also change the input during the loop.
    if (left > 0) return false;
    *out = got;
    return true;
}

// Tests whether the cell would be part of a line of three or more if it had this colour. The cell
// counts as 1 and each direction is walked until the colour changes, so it also finds the case
// where the cell joins two pieces on either side.
bool Builder::Makes_Run(const Area_Plan& a, int i, int colour) const {
    const int col = i / 9, row = i % 9;
    auto same = [&](int c, int r) { return In_Grid(c, r) && a.used[Idx(c, r)] && Colour_Of(a.base[Idx(c, r)]) == colour; };
    int h = 1, v = 1;
    for (int r = row - 1; same(col, r); --r) ++h;
    for (int r = row + 1; same(col, r); ++r) ++h;
    for (int c = col - 1; same(c, row); --c) ++v;
    for (int c = col + 1; same(c, row); ++c) ++v;
    return h >= 3 || v >= 3;
}

// A colour for a placed timer or special that lines up no three fixed colours.
int Builder::Pick_Colour(const Area_Plan& a, int i) {
    // One draw sets the starting colour and the rest are tried in turn: with 5 colours and start 3
    // the order is 4, 5, 1, 2, 3. Each call uses exactly one number, however many colours are
    // refused. If every colour makes a run, the first one tried is used.
    const int start = rng_.Below(colours_);
    for (int k = 0; k < colours_; ++k) {
        const int c = (start + k) % colours_ + 1;
        if (!Makes_Run(a, i, c)) return c;
    }
    return start + 1;
}

bool Builder::Place_Holes_And_Boxes() {
    // These words go first wherever they stand in the recipe, because patterns, chains, dishes and
    // links all depend on the final set of used cells.
    for (const std::string& w : places_) {
        const size_t eq = w.find('=');
        std::string name = w.substr(0, eq);
        if (name.compare(0, 4, "hole") != 0 && name.compare(0, 3, "box") != 0) continue;
        if (!Place(w)) return false;
    }
    for (Area_Plan& a : areas_) {
        // Has to follow the holes and come before the dishes below, since Next_In reads both the
        // directions and the used cells.
        for (int i = 0; i < MAP_CELLS; ++i) a.dir[i] = a.used[i] ? Direction_For(a.gravity, i % 9) : MAP_DIRECTION_DOWN;
    }
    bool gingers = false;
    for (const Goal& g : goals_) gingers = gingers || g.type == 30;
    if (!gingers) return true;
    // Dishes at the end of every chain, so a gingerbread man reaches one whatever column it is in.
    for (Area_Plan& a : areas_) {
        if (a.explicit_box) continue;
        // A cell with no next cell in its own area is a chain end. Under downward gravity that is
        // the lowest used cell of each column, and also any cell directly above a gap.
        for (int i = 0; i < MAP_CELLS; ++i) a.box[i] = a.used[i] && Next_In(a, i) < 0;
    }
    return true;
}

// Areas stacked one above the other (slot s + 3 over slot s) pass their pieces down where
// the upper area's bottom line meets the lower area's top line.
void Builder::Make_Links() {
    const int n = static_cast<int>(areas_.size());
    for (int up = 0; up < n; ++up) {
        for (int down = 0; down < n; ++down) {
            Area_Plan& u = areas_[up];
            const Area_Plan& d = areas_[down];
            // Only two areas that both fall straight down are linked. A fountain is left out
            // although its middle row also runs down.
            if (u.slot != d.slot + 3 || u.gravity != 'D' || d.gravity != 'D') continue;
            for (int row = 0; row < 9; ++row) {
                // With "L:0,3" the second area sits above the first, and its col 0 feeds col 8 of
                // the first. A position unused on either side gets no link.
                if (u.used[Idx(0, row)] && d.used[Idx(8, row)]) u.links.push_back(Link{0, row, down, 8, row});
            }
        }
    }
}

bool Builder::Place_Presets() {
    for (const std::string& p : presets_) {
        // name@col.row[:c<colour>]
        std::string opening = p, colour_word;
        const size_t colon = opening.find(':');
        if (colon != std::string::npos) {
            colour_word = opening.substr(colon + 1);
            opening = opening.substr(0, colon);
        }
        const size_t at = opening.find('@');
        if (at == std::string::npos) return Fail("preset '" + p + "' needs @<col>.<row>");
        const std::string name = opening.substr(0, at);
        std::vector<std::string> xy = Split(opening.substr(at + 1), '.');
        int col = 0, row = 0, colour = 1;
        if (xy.size() != 2 || !Parse_Int(xy[0], &col) || !Parse_Int(xy[1], &row)) {
            return Fail("preset '" + p + "' needs @<col>.<row>");
        }
        if (!colour_word.empty() &&
            (colour_word[0] != 'c' || !Parse_Int(colour_word.substr(1), &colour) || colour < 1 || colour > colours_)) {
            return Fail("preset '" + p + "' takes a colour c1..c<k>");
        }
        const Preset* found = nullptr;
        for (const Preset& pr : kPresets) {
            if (name == pr.name) found = &pr;
        }
        if (!found) return Fail("unknown preset '" + name + "'");
        // Openings always go on the first area, whatever its slot.
        Area_Plan& a = areas_[0];
        for (const Preset_Cell& c : found->cells) {
            const int cc = col + c.dcol, rr = row + c.drow;
            // Also catches two openings that overlap, since the earlier one has already filled its
            // cells. Because openings are laid before the other objects, those objects later have
            // to work around them.
            if (!In_Grid(cc, rr) || !a.used[Idx(cc, rr)] || a.base[Idx(cc, rr)] != 0) {
                return Fail("preset '" + p + "' runs off the play field or over another piece");
            }
            const int code = c.code < 0 ? colour : c.code;
            // Matters for openings with fixed codes: 53 is colour 4, so "combo" is refused when
            // only three colours are in play.
            if (Colour_Of(code) > colours_) return Fail("preset '" + p + "' uses a colour the stage does not play");
            a.base[Idx(cc, rr)] = static_cast<uint8_t>(code);
        }
    }
    return true;
}

// kind[@areas]=pattern[/n]
bool Builder::Place(const std::string& w) {
    // Carries out one placement word on each area it names, or on every area if it names none. The
    // cells are settled in full before the first is changed, so a hole or piece cannot alter the
    // pattern that placed it.
    const size_t eq = w.find('=');
    std::string name = w.substr(0, eq), expr = w.substr(eq + 1);
    std::vector<int> only;
    const size_t at = name.find('@');
    if (at != std::string::npos) {
        for (const std::string& s : Split(name.substr(at + 1), ',')) {
            int v = 0;
            if (!Parse_Int(s, &v) || v >= static_cast<int>(areas_.size()))
                return Fail("'" + w + "' names an area the stage does not have");
            only.push_back(v);
        }
        name = name.substr(0, at);
    }
    int pick = 0;
    const size_t slash = expr.find('/');
    if (slash != std::string::npos) {
        if (!Parse_Int(expr.substr(slash + 1), &pick) || pick < 1) return Fail("'" + w + "' takes /<count> above 0");
        expr = expr.substr(0, slash);
    }
    Kind kind;
    if (!Find_Kind(name, &kind)) return Fail("unknown piece '" + name + "' in '" + w + "'");
    for (int area = 0; area < static_cast<int>(areas_.size()); ++area) {
        if (!only.empty()) {
            bool listed = false;
            for (int v : only) listed = listed || v == area;
            if (!listed) continue;
        }
        Area_Plan& a = areas_[area];
        Cells cells{};
        if (!Eval(expr, area, &cells)) return false;
        // Unsuitable cells go before the random pick, so a count such as /6 is drawn only from
        // cells that can take the piece. The count applies to each area: two areas get six each.
        for (int i = 0; i < MAP_CELLS; ++i) cells[i] = cells[i] && Fits_Cell(kind, a, i);
        if (pick && !Pick(cells, pick, &cells)) {
            return Fail("'" + w + "' asks for " + std::to_string(pick) + " cells in area " + std::to_string(area) + " but only " +
                        std::to_string(Count(cells)) + " fit");
        }
        // A word without effect is an error, which catches a pattern that misses the shape or a
        // piece blocked by an earlier word.
        if (Count(cells) == 0) return Fail("'" + w + "' places nothing in area " + std::to_string(area));
        for (int i = 0; i < MAP_CELLS; ++i) {
            if (!cells[i]) continue;
            switch (kind.layer) {
                case Layer::Hole: a.used[i] = false; break;
                case Layer::Box:
                    a.box[i] = true;
                    a.explicit_box = true;
                    break;
                case Layer::Top: a.top[i] = static_cast<uint8_t>(kind.code); break;
                case Layer::Bottom: a.bottom[i] = static_cast<uint8_t>(kind.code); break;
                case Layer::Base: {
                    int code = kind.code;
                    // Colour 3 turns a line clearer with code 50 into 52. The piece is stored at
                    // once, so the next cell's colour check already sees it.
                    if (kind.colour == 's') code += Pick_Colour(a, i) - 1;
                    if (kind.colour == 't') code += 10 * (Pick_Colour(a, i) - 1);
                    // Colours from Pick_Colour always pass; this stops a fixed one such as col6 in
                    // a five-colour stage.
                    if (Colour_Of(code) > colours_) return Fail("'" + w + "' uses a colour the stage does not play");
                    a.base[i] = static_cast<uint8_t>(code);
                    if (kind.top_code) a.top[i] = static_cast<uint8_t>(kind.top_code);
                    break;
                }
            }
        }
    }
    return true;
}

// Writes the goals, colours, moves and star score into the header. It runs after all pieces are
// placed, because goals without a count of their own take it from what the plans hold.
bool Builder::Goals(Map_Info* h) {
    const int n = static_cast<int>(areas_.size());
    std::vector<int> crackers(n), jams(n), waffles(n), gingers(n), candies(n);
    int sugar_cells = 0;
    for (int a = 0; a < n; ++a) {
        const Area_Plan& p = areas_[a];
        for (int i = 0; i < MAP_CELLS; ++i) {
            if (!p.used[i]) continue;
            crackers[a] += p.bottom[i] >= 20 && p.bottom[i] <= 22;
            jams[a] += p.bottom[i] == 40;
            waffles[a] += p.base[i] == 90 || p.base[i] == 91;
            gingers[a] += p.base[i] == 30;
            candies[a] += p.base[i] == 100;
            // The sugar goal looks at the first area only and counts every used cell that has
            // neither cracker nor jam below it: a full board with 6 jams gives 81 - 6 = 75.
            if (a == 0) sugar_cells += !(p.bottom[i] >= 20 && p.bottom[i] <= 29) && p.bottom[i] != 40;
        }
    }
    const int t0 = goals_[0].type;
    int slot = 0;
    for (const Goal& g : goals_) {
        int count = g.count;
        const std::vector<int>* per_area = nullptr;
        switch (g.type) {
            case 20: per_area = &crackers; break;
            case 30: per_area = &gingers; break;
            case 40: per_area = &jams; break;
            case 90:
            case 91: per_area = &waffles; break;
            case 100: per_area = &candies; break;
            default: break;
        }
        if (per_area) {
            count = 0;
            for (int a = 0; a < n; ++a) {
                // Every area has to contribute, not just the stage as a whole, so a two-area jam
                // stage with jam in only one of them is refused.
                if ((*per_area)[a] == 0) return Fail("goal '" + g.word + "' has nothing to count in area " + std::to_string(a));
                count += (*per_area)[a];
            }
        }
        if (g.type == 130) count = sugar_cells;
        if (g.type >= 1 && g.type <= 6 && g.type > colours_) return Fail("goal '" + g.word + "' asks for a colour not in play");
        if (g.type == 140) {
            if (n > MAP_TARGET_MAX) return Fail("a ladybug stage has at most three areas");
            for (int a = 0; a < n; ++a) {
                if (slot >= MAP_TARGET_MAX) return Fail("too many goals");
                // The last count repeats for further areas: "+bug:3,2" on three areas gives 3, 2,
                // 2. Each area takes a target slot of its own, which leaves less room for other
                // goals.
                const int c = g.per_area[a < static_cast<int>(g.per_area.size()) ? a : g.per_area.size() - 1];
                h->Target[slot].Type = 140;
                h->Target[slot++].Count = c;
            }
            continue;
        }
        if (slot >= MAP_TARGET_MAX) return Fail("too many goals");
        h->Target[slot].Type = static_cast<uint8_t>(g.type);
        h->Target[slot++].Count = count;
    }
    h->Block_Kind_Count = static_cast<uint8_t>(colours_);
    h->Moves = moves_;
    // A $ word in the recipe wins over the score passed in, and with neither (0 counts as none)
    // one is worked out below.
    int s3 = star_score_ ? star_score_ : three_star_;
    if (s3 == 0) {
        // A won stage reaches a third of this: a score goal twice over, otherwise by moves.
        s3 = t0 == 10 ? 2 * h->Target[0].Count : moves_ * (90 + 10 * Chapter());
        // Rounds up to a full hundred: 25 moves in chapter 2 give 25 x 110 = 2750, then 2800.
        // Scores that were given are not rounded.
        s3 = (s3 + 99) / 100 * 100;
    }
    // Must be in the header before the call below, which is handed nothing but the header.
    h->Grade_Score[2] = s3;
    Map_Derive_Grade_Scores(h);
    return true;
}

// Copies the finished plans into the map and works out what the plans do not store: the rectangles
// of the play field and the spawners. Nothing can fail here, and whatever the map held before is
// reset first.
void Builder::Fill(Stage_Map* map) const {
    map->Reset();
    map->Header = header_;
    map->Area_Total = static_cast<int32_t>(areas_.size());
    for (size_t a = 0; a < areas_.size(); ++a) {
        const Area_Plan& p = areas_[a];
        DATA_AREA_INFO& info = map->Area[a];
        map->Area_Pos[a] = p.slot;
        Data_SLOT_Info* top = info.Make_Top();
        Data_SLOT_Info* bottom = info.Make_Bottom();
        Data_SLOT_Info* dir = info.Make_Direction();
        for (int i = 0; i < MAP_CELLS; ++i) {
            info.Base.Code[i] = p.used[i] ? p.base[i] : 0;
            top->Code[i] = p.used[i] ? p.top[i] : 0;
            bottom->Code[i] = p.used[i] ? p.bottom[i] : 0;
            dir->Code[i] = p.dir[i];
        }
        // Use rectangles: runs along a line, grown upward while the next line runs the same.
        Cells left = p.used;
        for (int col = 0; col < 9; ++col) {
            for (int row = 0; row < 9; ++row) {
                if (!left[Idx(col, row)]) continue;
                int r2 = row;
                while (r2 + 1 < 9 && left[Idx(col, r2 + 1)]) ++r2;
                auto same_run = [&](int c) {
                    if (c > 8) return false;
                    // The line above must have exactly the same run; a cell still left just beside
                    // it means a wider run, and the rectangle stops. The "plus" shape thus becomes
                    // three rectangles: cols 0..1, cols 2..6 and cols 7..8.
                    if (row > 0 && left[Idx(c, row - 1)]) return false;
                    if (r2 < 8 && left[Idx(c, r2 + 1)]) return false;
                    for (int r = row; r <= r2; ++r) {
                        if (!left[Idx(c, r)]) return false;
                    }
                    return true;
                };
                int c2 = col;
                while (same_run(c2 + 1)) ++c2;
                for (int c = col; c <= c2; ++c) {
                    // Clears the covered cells so that each used cell ends up in exactly one
                    // rectangle.
                    for (int r = row; r <= r2; ++r) left[Idx(c, r)] = false;
                }
                info.Add_Mask(Data_Block_Info(static_cast<uint8_t>(col), static_cast<uint8_t>(row)),
                              Data_Block_Info(static_cast<uint8_t>(c2), static_cast<uint8_t>(r2)));
            }
        }
        // Spawners on every chain head: a used cell nothing falls into, in this area or by a link.
        bool fed[MAP_CELLS] = {};
        for (int i = 0; i < MAP_CELLS; ++i) {
            if (!p.used[i]) continue;
            const int nx = Next_In(p, i);
            if (nx >= 0) fed[nx] = true;
        }
        for (const Area_Plan& other : areas_) {
            for (const Link& l : other.links) {
                // Compares addresses to find links that end in this area. Two full boards stacked
                // by "L:0,3" get nine spawners on the upper one and none on the lower, whose whole
                // top line is fed from above.
                if (&areas_[static_cast<size_t>(l.to_area)] == &p) fed[Idx(l.to_col, l.to_row)] = true;
            }
        }
        for (int i = 0; i < MAP_CELLS; ++i) {
            if (p.used[i] && !fed[i]) info.Add_Create(Data_Block_Info(static_cast<uint8_t>(i / 9), static_cast<uint8_t>(i % 9)));
        }
        for (const Link& l : p.links) {
            info.Add_Connect(Data_Connect_Info(static_cast<uint8_t>(a), static_cast<uint8_t>(l.col), static_cast<uint8_t>(l.row)),
                             Data_Connect_Info(static_cast<uint8_t>(l.to_area), static_cast<uint8_t>(l.to_col),
                                               static_cast<uint8_t>(l.to_row)));
        }
        for (int i = 0; i < MAP_CELLS; ++i) {
            // The used test matters because a hole word may come after a box word and take away a
            // cell that was already marked.
            if (p.used[i] && p.box[i]) info.Add_Box(Data_Block_Info(static_cast<uint8_t>(i / 9), static_cast<uint8_t>(i % 9)));
        }
    }
}

// Runs the steps in the order they depend on each other and stops at the first failure. A failure
// before Fill leaves the caller's map untouched; one found by the validator leaves the refused
// stage in it, so the map counts only when the result is true.
bool Builder::Run(Stage_Map* map, std::string* error) {
    bool ok = Parse() && Make_Areas() && Place_Holes_And_Boxes();
    if (ok) {
        Make_Links();
        ok = Place_Presets();
    }
    for (size_t k = 0; ok && k < places_.size(); ++k) {
        const std::string name = places_[k].substr(0, places_[k].find('='));
        // Holes and boxes are already done. Running them again would fail for a fixed cell that is
        // now gone, or cut a second rim with "hole=ring".
        if (name.compare(0, 4, "hole") == 0 || name.compare(0, 3, "box") == 0) continue;
        ok = Place(places_[k]);
    }
    ok = ok && Goals(&header_);
    if (ok) {
        Fill(map);
        const Map_Problems problems = Validate_Stage_Map(*map);
        if (!problems.empty()) {
            const Stage_Map_Names names = Stage_Map_File_Names(number_, event_);
            std::string all;
            // Collects every problem in one message, one to a line, so a recipe can be corrected
            // in a single pass.
            for (const Map_Problem& pr : problems) all += (all.empty() ? "" : "\n  ") + pr.Describe(&names);
            ok = Fail(all);
        }
    }
    if (!ok && error) *error = error_;
    return ok;
}

// One letter for each family of base pieces. Specials and timers lose their colour here: 50 to 55
// all show as '|'. A code outside the listed ranges shows as '?'.
char Base_Symbol(int c) {
    if (c == 0) return '.';
    if (c >= 1 && c <= 6) return static_cast<char>('0' + c);
    if (c >= 10 && c <= 19) return 'K';
    if (c == 30) return 'G';
    if (c >= 50 && c <= 59) return '|';
    if (c >= 60 && c <= 69) return '-';
    if (c >= 70 && c <= 79) return 'B';
    if (c == 80) return '*';
    if (c >= 90 && c <= 94) return 'W';
    if (c == 100) return 'Y';
    if (c >= 140 && c <= 142) return 'O';
    if (c >= 145 && c <= 147) return '+';
    if (c >= 150 && c <= 209) return 'T';
    return '?';
}

}  // namespace

// A new Builder for each call means no random state or leftover error carries over from one stage
// to the next. A null error pointer is allowed and drops the message.
bool Build_Stage(const char* recipe, int number, bool event, Stage_Map* map, std::string* error, int three_star) {
    return Builder(recipe, number, event, three_star).Run(map, error);
}

// Prints a summary line, then each area as a grid with its top line first. A used cell takes three
// characters: the base piece, what lies under or over it, and a dish or spawner mark. Colour 3 on
// a code 21 cracker with a downward spawner prints as "3bv".
std::string Show_Stage(const Stage_Map& map) {
    std::string out;
    char buf[160];
    const Map_Info& h = map.Header;
    std::snprintf(buf, sizeof buf, "targets %d:%d %d:%d %d:%d  colours %d  moves %d  stars %d/%d/%d  areas %d\n",
                  h.Target[0].Type, h.Target[0].Count, h.Target[1].Type, h.Target[1].Count, h.Target[2].Type, h.Target[2].Count,
                  h.Block_Kind_Count, h.Moves, h.Grade_Score[0], h.Grade_Score[1], h.Grade_Score[2], map.Area_Total);
    out += buf;
    for (int a = 0; a < map.Area_Total && a < MAP_AREA_MAX; ++a) {
        const DATA_AREA_INFO& info = map.Area[a];
        std::snprintf(buf, sizeof buf, "area %d  slot %d  spawners %d  links %d  boxes %d\n", a, map.Area_Pos[a],
                      info.Create_Count, info.Connect_Count, info.Box_Count);
        out += buf;
        for (int col = 8; col >= 0; --col) {
            out += "  ";
            for (int row = 0; row < 9; ++row) {
                if (!info.Is_Used(col, row)) {
                    out += "   ";
                    continue;
                }
                const int top = info.Top ? info.Top->Get(col, row) : 0;
                const int bottom = info.Bottom ? info.Bottom->Get(col, row) : 0;
                const int dir = info.Get_Direction(col, row);
                char under = bottom >= 20 && bottom <= 29 ? static_cast<char>('a' + bottom - 20)
                             : bottom == 40               ? 'j'
                             : bottom == 130              ? 's'
                                                          : ' ';
                // Only one character is free for both layers, so glass or a cage hides the letter
                // of the underlay beneath it.
                if (top >= 110 && top <= 119) under = 'g';
                if (top == 120) under = 'r';
                bool spawner = false, box = false;
                for (int i = 0; i < info.Create_Count; ++i)
                    spawner = spawner || (info.Create[i].Col == col && info.Create[i].Row == row);
                for (int i = 0; i < info.Box_Count; ++i) box = box || (info.Box[i].Col == col && info.Box[i].Row == row);
                // A dish takes precedence over a spawner when a cell is both, as in a chain of a
                // single cell. Otherwise the arrow shows which way the new pieces move off.
                const char mark = box ? '_' : spawner ? (dir == 201 ? '<' : dir == 202 ? '>' : dir == 203 ? '^' : 'v') : ' ';
                out += Base_Symbol(info.Base.Get(col, row));
                out += under;
                out += mark;
            }
            out += "\n";
        }
    }
    return out;
}

}  // namespace stagegen
