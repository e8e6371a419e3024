/*
 * Fills a Stage_Map in code, from text grids, fixed recipes or a seeded random stream. In the
 * coordinates used throughout, col counts lines upward from 0 at the bottom to 8 at the top, and
 * row counts cells from left to right. A builder resets the map, adds areas, gives them cells and
 * gravity, then places pieces and links. Add_Spawners_At_Heads reads the finished gravity and the
 * links of the whole map, so it has to run after both are in place.
 */
#include "support/Board_Corpus.h"

#include <sstream>

#include "Map_Info.h"
#include "engine/random.h"

namespace test {

namespace {

bool In(int c, int r) { return c >= 0 && c <= 8 && r >= 0 && r <= 8; }

// Gives the neighbour a piece comes from, one step against the gravity. Down makes (3,4) draw from
// (4,4), and left makes it draw from (3,5). The result may lie off the grid, so callers test it
// with In.
void Upstream(uint8_t dir, int col, int row, int* uc, int* ur) {
    *uc = col;
    *ur = row;
    switch (dir) {
        case MAP_DIRECTION_LEFT: *ur = row + 1; break;
        case MAP_DIRECTION_RIGHT: *ur = row - 1; break;
        case MAP_DIRECTION_UP: *uc = col - 1; break;
        default: *uc = col + 1; break;
    }
}

// Splits each line into its longest unbroken runs of used cells and masks each run as a rectangle
// one line high. A line with only row 4 unused gives two masks, rows 0 to 3 and 5 to 8.
void Use_Runs(DATA_AREA_INFO* a, const bool used[81]) {
    for (int col = 0; col <= 8; ++col) {
        int row = 0;
        while (row <= 8) {
            if (!used[col * 9 + row]) {
                ++row;
                continue;
            }
            int end = row;
            while (end + 1 <= 8 && used[col * 9 + end + 1]) ++end;
            a->Add_Mask(Data_Block_Info(static_cast<uint8_t>(col), static_cast<uint8_t>(row)),
                        Data_Block_Info(static_cast<uint8_t>(col), static_cast<uint8_t>(end)));
            row = end + 1;
        }
    }
}

}  // namespace

// Missing lines and missing tokens leave their cells unused, and anything beyond nine is ignored.
// A token that does not start with a number, once its star is gone, makes std::stoi throw.
void Area_From_Text(DATA_AREA_INFO* a, const std::vector<std::string>& lines, uint8_t gravity) {
    a->Make_All();
    a->Direction->Fill(gravity);
    bool used[81] = {};
    for (int k = 0; k < 9 && k < static_cast<int>(lines.size()); ++k) {
        const int col = 8 - k;
        std::istringstream in(lines[k]);
        std::string tok;
        for (int row = 0; row < 9 && in >> tok; ++row) {
            if (tok == ".") continue;
            used[col * 9 + row] = true;
            bool spawn = false;
            // The star has to come off before the rest is read as the code: "10*" sets code 10 and
            // adds a spawner.
            if (!tok.empty() && tok.back() == '*') {
                spawn = true;
                tok.pop_back();
            }
            a->Base.Set(col, row, static_cast<uint8_t>(std::stoi(tok)));
            if (spawn) a->Add_Create(Data_Block_Info(static_cast<uint8_t>(col), static_cast<uint8_t>(row)));
        }
    }
    // The masks need the whole grid, as a run is known only once its line has been read.
    Use_Runs(a, used);
}

// Expects an area without spawners, since it adds nine more and does not look for existing ones.
void Area_Full(DATA_AREA_INFO* a, uint8_t gravity) {
    a->Make_All();
    a->Direction->Fill(gravity);
    a->Add_Mask(Data_Block_Info(0, 0), Data_Block_Info(8, 8));
    for (int i = 0; i < 9; ++i) {
        // Starts from the top line, which suits gravity down, and is replaced for the other three.
        // With gravity left, pieces enter on the right edge, so the cells are (i,8).
        int col = 8, row = i;
        if (gravity == MAP_DIRECTION_UP) col = 0;
        if (gravity == MAP_DIRECTION_LEFT) col = i, row = 8;
        if (gravity == MAP_DIRECTION_RIGHT) col = i, row = 0;
        a->Add_Create(Data_Block_Info(static_cast<uint8_t>(col), static_cast<uint8_t>(row)));
    }
}

// Looks at each used cell of one area and skips those that already have a source. Links from all
// areas must be in the map by then, or a linked cell would get a spawner too.
void Add_Spawners_At_Heads(Stage_Map* map, int index) {
    DATA_AREA_INFO& a = map->Area[index];
    for (int col = 0; col <= 8; ++col) {
        for (int row = 0; row <= 8; ++row) {
            if (!a.Is_Used(col, row)) continue;
            int uc, ur;
            Upstream(a.Get_Direction(col, row), col, row, &uc, &ur);
            if (In(uc, ur) && a.Is_Used(uc, ur) && a.Get_Direction(uc, ur) == a.Get_Direction(col, row)) continue;
            bool linked = false;
            for (int o = 0; o < map->Area_Total && !linked; ++o) {
                const DATA_AREA_INFO& b = map->Area[o];
                for (int k = 0; k < b.Connect_Count; ++k) {
                    if (b.Connect_To[k].Area == index && b.Connect_To[k].Col == col && b.Connect_To[k].Row == row) linked = true;
                }
            }
            // Keeps a spawner set earlier, by a star in the text or by the caller, from being
            // added twice.
            bool already = false;
            for (int k = 0; k < a.Create_Count; ++k) already |= a.Create[k].Col == col && a.Create[k].Row == row;
            if (!linked && !already) a.Add_Create(Data_Block_Info(static_cast<uint8_t>(col), static_cast<uint8_t>(row)));
        }
    }
}

std::vector<std::string> Pattern_Lines(bool spawners, const std::vector<std::tuple<int, int, std::string>>& cells) {
    std::string grid[9][9];
    for (int c = 0; c <= 8; ++c) {
        // One step along a line changes the colour by 1 and one step up by 2, both modulo 5, so
        // neighbours never match. The top line starts 2 3 4 5 1 2, since (0 + 16) % 5 + 1 is 2.
        for (int r = 0; r <= 8; ++r) grid[c][r] = std::to_string((r + 2 * c) % 5 + 1);
    }
    for (const auto& [c, r, code] : cells) grid[c][r] = code;
    std::vector<std::string> lines;
    // Runs from the top down because Area_From_Text takes its first line as col 8.
    for (int c = 8; c >= 0; --c) {
        std::string line;
        for (int r = 0; r <= 8; ++r) {
            std::string tok = grid[c][r];
            // An unused cell gets no spawner, and an override that already ends in a star is not
            // given a second one.
            if (spawners && c == 8 && tok != "." && tok.back() != '*') tok += "*";
            line += (r ? " " : "") + tok;
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> Cascade_Lines() {
    return Pattern_Lines(true, {{2, 0, "3"}, {2, 1, "3"}, {2, 3, "3"}, {3, 0, "1"}, {1, 0, "1"}, {0, 0, "1"}});
}

// Resets the header first, so fields not set here do not carry over. Goals left out are written as
// type 0 with count 0.
void Set_Header(Stage_Map* m, int colours, int moves, int t0, int c0, int t1, int c1, int t2, int c2) {
    m->Header.Reset();
    m->Header.Block_Kind_Count = static_cast<uint8_t>(colours);
    m->Header.Moves = moves;
    m->Header.Target[0].Type = static_cast<uint8_t>(t0);
    m->Header.Target[0].Count = c0;
    m->Header.Target[1].Type = static_cast<uint8_t>(t1);
    m->Header.Target[1].Count = c1;
    m->Header.Target[2].Type = static_cast<uint8_t>(t2);
    m->Header.Target[2].Count = c2;
    m->Header.Grade_Score[0] = 1000;
    m->Header.Grade_Score[1] = 2000;
    m->Header.Grade_Score[2] = 3000;
}

// The returned pointer leads into the map's own array. The index counts areas in the order added,
// and links refer to that index, while slot is stored only as the position. Callers run Make_All
// before they use the Direction, Bottom or Top layers.
DATA_AREA_INFO* Add_Area(Stage_Map* m, int slot) {
    const int i = m->Area_Total++;
    m->Area_Pos[i] = slot;
    m->Area[i].Free();
    return &m->Area[i];
}

// The list is built once, on the first call, so the reference stays valid afterwards. It is kept
// by hand: a new enumerator needs an entry here as well as a case in Corpus_Name and Make_Corpus.
const std::vector<Corpus>& All_Corpus() {
    static const std::vector<Corpus> all = {Corpus::Plain6,   Corpus::Plain4, Corpus::Left,    Corpus::Right,    Corpus::Up,
                                            Corpus::Down,     Corpus::Links3, Corpus::Six,     Corpus::Crowded3, Corpus::Crackers,
                                            Corpus::Jam,      Corpus::Sugar,  Corpus::Waffles, Corpus::Ginger,   Corpus::Candy,
                                            Corpus::Ladybugs, Corpus::Cakes,  Corpus::Timers,  Corpus::Specials};
    return all;
}

std::string Corpus_Name(Corpus c) {
    // Without a default, a compiler can warn about an enumerator that has no name; a value outside
    // the enum gives "?".
    switch (c) {
        case Corpus::Plain6: return "plain6";
        case Corpus::Plain4: return "plain4";
        case Corpus::Left: return "gravity_left";
        case Corpus::Right: return "gravity_right";
        case Corpus::Up: return "gravity_up";
        case Corpus::Down: return "gravity_down";
        case Corpus::Links3: return "links3";
        case Corpus::Six: return "six_areas";
        case Corpus::Crowded3: return "crowded3";
        case Corpus::Crackers: return "crackers";
        case Corpus::Jam: return "jam";
        case Corpus::Sugar: return "sugar";
        case Corpus::Waffles: return "waffles";
        case Corpus::Ginger: return "gingerbread";
        case Corpus::Candy: return "candy";
        case Corpus::Ladybugs: return "ladybugs";
        case Corpus::Cakes: return "cakes";
        case Corpus::Timers: return "timers";
        case Corpus::Specials: return "specials";
    }
    return "?";
}

// Starts from a reset map, so one map can be reused for stage after stage. Most cases take a full
// area and overwrite a few cells, and the goal count in the header has to be kept in step with
// them by hand.
void Make_Corpus(Corpus c, Stage_Map* m) {
    m->Reset();
    switch (c) {
        case Corpus::Plain6:
            Set_Header(m, 6, 30, 1, 20);
            Area_Full(Add_Area(m, 0), MAP_DIRECTION_DOWN);
            break;
        case Corpus::Plain4:
            Set_Header(m, 4, 30, 10, 2500);
            Area_Full(Add_Area(m, 0), MAP_DIRECTION_DOWN);
            break;
        // The four gravity stages share one grid with missing corners and a hole in the middle, so
        // only the direction differs between them.
        case Corpus::Left:
        case Corpus::Right:
        case Corpus::Up:
        case Corpus::Down: {
            const uint8_t g = c == Corpus::Left    ? MAP_DIRECTION_LEFT
                              : c == Corpus::Right ? MAP_DIRECTION_RIGHT
                              : c == Corpus::Up    ? MAP_DIRECTION_UP
                                                   : MAP_DIRECTION_DOWN;
            Set_Header(m, 5, 20, 2, 15);
            Area_From_Text(
                Add_Area(m, 0),
                {". 0 0 0 0 0 0 0 .", "0 0 0 0 0 0 0 0 0", "0 0 10 0 0 0 10 0 0", "0 0 0 0 0 0 0 0 0", "0 0 0 0 . 0 0 0 0",
                 "0 0 0 0 0 0 0 0 0", "0 0 11 0 0 0 11 0 0", "0 0 0 0 0 0 0 0 0", ". 0 0 0 0 0 0 0 ."},
                g);
            // The text has no stars, because the heads depend on gravity. Falling down, (3,4) lies
            // under the hole at (4,4) and gets a spawner of its own.
            Add_Spawners_At_Heads(m, 0);
            break;
        }
        case Corpus::Links3: {
            // Pieces enter at the top of area 0 only and flow down through links into areas 1 and 2.
            Set_Header(m, 5, 40, 20, 27);
            for (int a = 0; a < 3; ++a) {
                DATA_AREA_INFO* info = Add_Area(m, a);
                Area_Full(info, MAP_DIRECTION_DOWN);
                // Area_Full has just added nine spawners, which would feed the top line alongside
                // the links.
                if (a > 0) { info->Create_Count = 0; }
                for (int r = 0; r < 9; ++r) {
                    if (a < 2) {
                        info->Add_Connect(Data_Connect_Info(static_cast<uint8_t>(a), 0, static_cast<uint8_t>(r)),
                                          Data_Connect_Info(static_cast<uint8_t>(a + 1), 8, static_cast<uint8_t>(r)));
                    }
                }
                // Takes cols 2, 4 and 6 with rows 1, 4 and 7, nine cells in each of three areas,
                // which gives the goal of 27.
                for (int k = 0; k < 9; ++k) info->Bottom->Set(2 + (k % 3) * 2, 1 + (k / 3) * 3, 21);
            }
            break;
        }
        case Corpus::Six: {
            Set_Header(m, 5, 60, 20, 24);
            for (int a = 0; a < 6; ++a) {
                DATA_AREA_INFO* info = Add_Area(m, a);
                Area_Full(info, MAP_DIRECTION_DOWN);
                // Four cells, at cols 1, 3, 5 and 7, in each of six areas make up the goal of 24.
                for (int k = 0; k < 4; ++k) info->Bottom->Set(1 + k * 2, 4, 20);
            }
            break;
        }
        case Corpus::Crackers: {
            Set_Header(m, 5, 30, 20, 16);
            DATA_AREA_INFO* a = Add_Area(m, 0);
            Area_Full(a, MAP_DIRECTION_DOWN);
            // A four by four grid on the odd cols and rows, 16 cells as in the goal, with codes
            // 20, 21 and 22 in turn.
            for (int k = 0; k < 16; ++k) a->Bottom->Set(1 + (k / 4) * 2, 1 + (k % 4) * 2, static_cast<uint8_t>(20 + k % 3));
            break;
        }
        case Corpus::Jam: {
            Set_Header(m, 5, 30, 40, 6);
            DATA_AREA_INFO* a = Add_Area(m, 0);
            Area_Full(a, MAP_DIRECTION_DOWN);
            // Climbs from col 1 to col 6, switching between rows 2 and 6, for the six in the goal.
            for (int k = 0; k < 6; ++k) a->Bottom->Set(1 + k, 2 + (k % 2) * 4, 40);
            break;
        }
        case Corpus::Sugar: {
            // The goal of 81 equals the number of cells in the area, although just two are set
            // below.
            Set_Header(m, 5, 30, 130, 81);
            DATA_AREA_INFO* a = Add_Area(m, 0);
            Area_Full(a, MAP_DIRECTION_DOWN);
            a->Bottom->Set(0, 4, 130);
            a->Bottom->Set(4, 0, 130);
            break;
        }
        case Corpus::Waffles: {
            Set_Header(m, 5, 30, 90, 5);
            DATA_AREA_INFO* a = Add_Area(m, 0);
            Area_Full(a, MAP_DIRECTION_DOWN);
            // Multiplying by 3 modulo 7 scatters the rows without a repeat: 1, 4, 7, 3, 6 for cols
            // 1 to 5. The codes switch between 90 and 91.
            for (int k = 0; k < 5; ++k) a->Base.Set(1 + k, 1 + (k * 3) % 7, static_cast<uint8_t>(90 + k % 2));
            break;
        }
        case Corpus::Ginger: {
            Set_Header(m, 5, 30, 30, 2);
            DATA_AREA_INFO* a = Add_Area(m, 0);
            Area_Full(a, MAP_DIRECTION_DOWN);
            a->Base.Set(6, 2, 30);
            a->Base.Set(6, 6, 30);
            // The boxes cover the whole bottom line, in the direction both pieces fall.
            for (int r = 0; r < 9; ++r) a->Add_Box(Data_Block_Info(0, static_cast<uint8_t>(r)));
            break;
        }
        case Corpus::Candy: {
            Set_Header(m, 5, 30, 100, 3);
            DATA_AREA_INFO* a = Add_Area(m, 0);
            Area_Full(a, MAP_DIRECTION_DOWN);
            // Three cells on a diagonal, (2,1), (4,4) and (6,7), each with code 100 in Base and a
            // different code on Top.
            for (int k = 0; k < 3; ++k) {
                a->Base.Set(2 + k * 2, 1 + k * 3, 100);
                a->Top->Set(2 + k * 2, 1 + k * 3, static_cast<uint8_t>(110 + k));
            }
            break;
        }
        case Corpus::Ladybugs:
            // Names the goal but places none of its pieces on the board.
            Set_Header(m, 5, 30, 140, 3);
            Area_Full(Add_Area(m, 0), MAP_DIRECTION_DOWN);
            break;
        case Corpus::Cakes: {
            // The goal is unrelated to the pieces below, so their number can change without
            // touching the header.
            Set_Header(m, 5, 30, 1, 20);
            DATA_AREA_INFO* a = Add_Area(m, 0);
            Area_Full(a, MAP_DIRECTION_DOWN);
            a->Base.Set(3, 1, 13);
            a->Base.Set(3, 7, 11);
            a->Base.Set(5, 4, 142);
            a->Base.Set(1, 4, 140);
            a->Base.Set(6, 1, 145);
            a->Base.Set(6, 7, 146);
            a->Top->Set(2, 3, 111);
            a->Top->Set(2, 5, 112);
            a->Top->Set(4, 4, 120);
            a->Top->Set(0, 0, 120);
            break;
        }
        case Corpus::Timers: {
            Set_Header(m, 5, 25, 2, 15);
            DATA_AREA_INFO* a = Add_Area(m, 0);
            Area_Full(a, MAP_DIRECTION_DOWN);
            a->Base.Set(4, 2, 155);  // blue, from 10
            a->Base.Set(4, 6, 176);  // orange, from 15
            a->Base.Set(1, 4, 189);  // pink, from 23
            break;
        }
        case Corpus::Specials: {
            // Uses all three goal places: type 50 three times, type 52 twice and type 53 once.
            Set_Header(m, 5, 25, 50, 3, 52, 2, 53, 1);
            DATA_AREA_INFO* a = Add_Area(m, 0);
            Area_Full(a, MAP_DIRECTION_DOWN);
            a->Base.Set(4, 1, 51);
            a->Base.Set(4, 7, 62);
            a->Base.Set(2, 4, 73);
            a->Base.Set(6, 4, 80);
            break;
        }
        case Corpus::Crowded3: {
            Set_Header(m, 3, 25, 3, 12);
            // Code 10 sits on every third cell of the eight lower lines and shifts by one from
            // line to line, which forms diagonals. The stars on the top line supply the spawners,
            // so no search for heads is needed.
            Area_From_Text(Add_Area(m, 0),
                           {"0* 0* 0* 0* 0* 0* 0* 0* 0*", "10 0 0 10 0 0 10 0 0", "0 10 0 0 10 0 0 10 0", "0 0 10 0 0 10 0 0 10",
                            "10 0 0 10 0 0 10 0 0", "0 10 0 0 10 0 0 10 0", "0 0 10 0 0 10 0 0 10", "10 0 0 10 0 0 10 0 0",
                            "0 10 0 0 10 0 0 10 0"},
                           MAP_DIRECTION_DOWN);
            break;
        }
    }
}

// Every choice comes from one stream, so adding, removing or moving a pick changes what later
// picks give for the same seed.
void Make_Random_Stage(long seed, Stage_Map* m) {
    eng::Rand48 rng;
    rng.seed(seed);
    // Gives 0 to n - 1, so 4 + pick(3) means 4 to 6 colours.
    auto pick = [&rng](int n) { return static_cast<int>(rng.next() % n); };
    m->Reset();
    const int colours = 4 + pick(3);
    const int areas = 1 + pick(3);
    const uint8_t gravity = static_cast<uint8_t>(MAP_DIRECTION_LEFT + pick(4));
    // Several areas always get the cracker goal. The second pick is drawn only for a single area.
    const bool crackers = areas > 1 || pick(2) == 0;
    if (crackers) {
        Set_Header(m, colours, 25 + pick(20), 20, 0);
    } else {
        Set_Header(m, colours, 20 + pick(15), 1 + pick(colours), 10 + pick(15));
    }
    int cracker_cells = 0;
    for (int a = 0; a < areas; ++a) {
        DATA_AREA_INFO* info = Add_Area(m, a);
        // Links run from the bottom line of one area to the top line of the next, so joined areas
        // have to fall down. The drawn gravity counts for a single area only.
        const uint8_t g = areas > 1 ? MAP_DIRECTION_DOWN : gravity;
        Area_Full(info, g);
        // Drops the spawners of Area_Full, because which heads need one is known only after the
        // links are added.
        info->Create_Count = 0;
        for (int k = 0; k < 4; ++k) {
            // Stays within cols 1 to 7, off the top and bottom lines. A cell drawn twice keeps its
            // first code, so an area may get fewer than four.
            const int c = 1 + pick(7), r = pick(9);
            if (info->Base.Get(c, r) == 0) info->Base.Set(c, r, static_cast<uint8_t>(10 + pick(3)));
        }
        if (crackers) {
            for (int k = 0; k < 5; ++k) {
                const int c = pick(8), r = pick(9);
                // Counts just the cells really set: two areas with one repeated draw between them
                // give 9, not 10.
                if (info->Bottom->Get(c, r) == 0) {
                    info->Bottom->Set(c, r, static_cast<uint8_t>(20 + pick(2)));
                    ++cracker_cells;
                }
            }
        }
        if (a + 1 < areas) {
            for (int r = 0; r < 9; ++r) {
                info->Add_Connect(Data_Connect_Info(static_cast<uint8_t>(a), 0, static_cast<uint8_t>(r)),
                                  Data_Connect_Info(static_cast<uint8_t>(a + 1), 8, static_cast<uint8_t>(r)));
            }
        }
    }
    // A separate loop, since an area's heads depend on links held by the other areas.
    for (int a = 0; a < areas; ++a) Add_Spawners_At_Heads(m, a);
    // Replaces the 0 written earlier, so the goal matches the cells placed.
    if (crackers) m->Header.Target[0].Count = cracker_cells;
}

namespace {

// Crackers of three lives in the bottom corners of every area, as many as the goal.
void Corner_Crackers(Stage_Map* m, int moves) {
    // Must follow the last Add_Area, as the goal comes from the area count: two areas give 4,
    // three give 6.
    Set_Header(m, 6, moves, 20, 2 * m->Area_Total);
    for (int a = 0; a < m->Area_Total; ++a) {
        m->Area[a].Bottom->Set(0, 0, 22);
        m->Area[a].Bottom->Set(0, 8, 22);
    }
}

}  // namespace

// The cell (8,4) gets pieces both from (8,3) on its left and through the link.
void Make_Link_Side_Feed(Stage_Map* m) {
    m->Reset();
    DATA_AREA_INFO* played = Add_Area(m, 0);
    Area_Full(played, MAP_DIRECTION_DOWN);
    played->Create_Count = 0;
    for (int r = 0; r < 9; ++r) played->Direction->Set(8, r, MAP_DIRECTION_RIGHT);
    played->Add_Create(Data_Block_Info(8, 0));
    DATA_AREA_INFO* feeder = Add_Area(m, 1);
    Area_Full(feeder, MAP_DIRECTION_DOWN);
    feeder->Add_Connect(Data_Connect_Info(1, 0, 4), Data_Connect_Info(0, 8, 4));
    Corner_Crackers(m, 20);
}

namespace {

// The middle of the edge that gravity leaves an area by, and of the edge it enters by.
Data_Block_Info Exit_Cell(uint8_t gravity) {
    switch (gravity) {
        case MAP_DIRECTION_LEFT: return Data_Block_Info(4, 0);
        case MAP_DIRECTION_RIGHT: return Data_Block_Info(4, 8);
        case MAP_DIRECTION_UP: return Data_Block_Info(8, 4);
        // Also takes LINK_FEED_SPAWNER, which Link_Far_Cell passes in and which is treated as
        // falling down.
        default: return Data_Block_Info(0, 4);
    }
}

// Mirrors Exit_Cell on the opposite edge; the two must stay in step for chains to join where
// pieces enter.
Data_Block_Info Head_Cell(uint8_t gravity) {
    switch (gravity) {
        case MAP_DIRECTION_LEFT: return Data_Block_Info(4, 8);
        case MAP_DIRECTION_RIGHT: return Data_Block_Info(4, 0);
        case MAP_DIRECTION_UP: return Data_Block_Info(0, 4);
        default: return Data_Block_Info(8, 4);
    }
}

const char* Direction_Name(uint8_t d) {
    switch (d) {
        case MAP_DIRECTION_LEFT: return "left";
        case MAP_DIRECTION_RIGHT: return "right";
        case MAP_DIRECTION_UP: return "up";
        default: return "down";
    }
}

// Like Area_Full but without spawners, which are added once the links are known.
DATA_AREA_INFO* Add_Full_Area(Stage_Map* m, int slot, uint8_t gravity) {
    DATA_AREA_INFO* a = Add_Area(m, slot);
    a->Make_All();
    a->Direction->Fill(gravity);
    a->Add_Mask(Data_Block_Info(0, 0), Data_Block_Info(8, 8));
    return a;
}

// Here from must be the index of from_area itself, since the link stores the number and not the
// pointer.
void Link(DATA_AREA_INFO* from_area, int from, Data_Block_Info exit, int to, int col, int row) {
    from_area->Add_Connect(Data_Connect_Info(static_cast<uint8_t>(from), exit.Col, exit.Row),
                           Data_Connect_Info(static_cast<uint8_t>(to), static_cast<uint8_t>(col), static_cast<uint8_t>(row)));
}

}  // namespace

// Five feeds, four sources and three shapes give 60 layouts.
std::vector<Link_Layout> All_Link_Layouts() {
    std::vector<Link_Layout> all;
    const uint8_t directions[] = {MAP_DIRECTION_LEFT, MAP_DIRECTION_RIGHT, MAP_DIRECTION_UP, MAP_DIRECTION_DOWN};
    for (uint8_t feed : {MAP_DIRECTION_LEFT, MAP_DIRECTION_RIGHT, MAP_DIRECTION_UP, MAP_DIRECTION_DOWN, LINK_FEED_SPAWNER}) {
        for (uint8_t source : directions) {
            for (Link_Shape shape : {Link_Shape::One, Link_Shape::Chain, Link_Shape::Two}) {
                // The far cell's place takes turns, so each feed and each source has both.
                all.push_back({feed, all.size() % 2 == 1, source, shape});
            }
        }
    }
    return all;
}

// The first layout reads "fed left in the middle, source left, one link". The spawner is tested
// first, because Direction_Name would call it "down".
std::string Link_Layout_Name(const Link_Layout& l) {
    const char* shape = l.shape == Link_Shape::One ? "one link" : l.shape == Link_Shape::Chain ? "a chain" : "two links";
    const std::string feed = l.feed == LINK_FEED_SPAWNER ? "a spawner" : std::string("fed ") + Direction_Name(l.feed);
    const char* place = l.at_end ? " at the end" : l.feed == LINK_FEED_SPAWNER ? " at the top" : " in the middle";
    return feed + place + ", source " + Direction_Name(l.source) + ", " + shape;
}

void Link_Far_Cell(const Link_Layout& l, int* col, int* row) {
    // A sideways line is the top line, as a spawner starts its column: nothing falls into the
    // far cell from above.
    const bool sideways = l.feed == MAP_DIRECTION_LEFT || l.feed == MAP_DIRECTION_RIGHT;
    *col = sideways || l.feed == LINK_FEED_SPAWNER ? 8 : 4;
    *row = 4;
    if (!l.at_end) return;
    // Feed down ends at (0,4) and feed up at (8,4). A sideways feed takes just the row from here
    // and stays on the top line, so left ends at (8,0).
    const Data_Block_Info end = Exit_Cell(l.feed);
    *col = sideways ? 8 : end.Col;
    *row = end.Row;
}

// Area 0 is the played one, area 1 the source and area 2, if there is one, lies behind it. These
// indices are written into the links, so the areas must be added in this order.
void Make_Link_Stage(const Link_Layout& l, Stage_Map* m) {
    m->Reset();
    int fc, fr;
    Link_Far_Cell(l, &fc, &fr);
    DATA_AREA_INFO* played = Add_Full_Area(m, 0, MAP_DIRECTION_DOWN);
    const bool sideways = l.feed == MAP_DIRECTION_LEFT || l.feed == MAP_DIRECTION_RIGHT;
    // Turns one whole line of area 0 to the feed direction: line fc if it runs sideways, otherwise
    // the cells at row fr from bottom to top.
    for (int i = 0; i < 9 && l.feed != LINK_FEED_SPAWNER; ++i) {
        if (sideways) {
            played->Direction->Set(fc, i, l.feed);
        } else {
            played->Direction->Set(i, fr, l.feed);
        }
    }
    // The link into this cell makes Add_Spawners_At_Heads pass it over, so its spawner has to be
    // added by hand.
    if (l.feed == LINK_FEED_SPAWNER) played->Add_Create(Data_Block_Info(static_cast<uint8_t>(fc), static_cast<uint8_t>(fr)));
    DATA_AREA_INFO* source = Add_Full_Area(m, 1, l.source);
    Link(source, 1, Exit_Cell(l.source), 0, fc, fr);
    if (l.shape != Link_Shape::One) {
        // Takes the next direction and wraps from down to left, which relies on the four constants
        // being consecutive, with left first and down last.
        const uint8_t g = l.source == MAP_DIRECTION_DOWN ? MAP_DIRECTION_LEFT : static_cast<uint8_t>(l.source + 1);
        DATA_AREA_INFO* behind = Add_Full_Area(m, 2, g);
        if (l.shape == Link_Shape::Chain) {
            // The linked head gets its pieces from area 2 and no spawner; the other heads of area
            // 1 still get theirs.
            const Data_Block_Info head = Head_Cell(l.source);
            Link(behind, 2, Exit_Cell(g), 1, head.Col, head.Row);
        } else {
            Link(behind, 2, Exit_Cell(g), 0, fc, fr);
        }
    }
    // Runs after both links are in, so that no linked cell is taken for an unfed head.
    for (int a = 0; a < m->Area_Total; ++a) Add_Spawners_At_Heads(m, a);
    Corner_Crackers(m, 5);
}

}  // namespace test
