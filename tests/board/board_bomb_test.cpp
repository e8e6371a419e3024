// Special pieces on small fixtures played with the stage's own effects: how a run's base
// becomes its special, and what each special and each pair of specials clears, cell for cell.
// The fixtures have no gravity and no generators, so whatever an effect clears stays empty.
#include <algorithm>
#include <map>
#include <set>

#include "Board_Globals.h"
#include "Board_Test.h"
#include "CResource.h"
#include "Map_Info.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"

namespace test {
namespace {

using Cells = std::vector<std::tuple<int, int, std::string>>;

// The no-run pattern's colour of a cell.
int Pattern_Colour(int col, int row) { return (row + 2 * col) % 5 + 1; }

std::string Code(int base, int col, int row) { return std::to_string(base + Pattern_Colour(col, row)); }
std::string Vertical(int col, int row) { return Code(49, col, row); }
std::string Horizontal(int col, int row) { return Code(59, col, row); }
std::string Area_Bomb(int col, int row) { return Code(69, col, row); }

// Nine lines, the top one first: '#' for each cell in the given rows, columns and boxes.
struct Picture {
    bool hole[9][9] = {};
    Picture& Row(int c) {
        for (int r = 0; r <= 8; ++r) hole[c][r] = true;
        return *this;
    }
    Picture& Col(int r) {
        for (int c = 0; c <= 8; ++c) hole[c][r] = true;
        return *this;
    }
    Picture& Box(int c0, int r0, int c1, int r1) {
        for (int c = c0; c <= c1; ++c) {
            for (int r = r0; r <= r1; ++r) hole[c][r] = true;
        }
        return *this;
    }
    Picture& Cell(int c, int r) {
        hole[c][r] = true;
        return *this;
    }
    Picture& Colour(int k) {
        for (int c = 0; c <= 8; ++c) {
            for (int r = 0; r <= 8; ++r) hole[c][r] = hole[c][r] || Pattern_Colour(c, r) == k;
        }
        return *this;
    }
    std::string Text() const {
        std::string out;
        for (int c = 8; c >= 0; --c) {
            for (int r = 0; r <= 8; ++r) out += hole[c][r] ? '#' : '.';
            out += '\n';
        }
        return out;
    }
};

class Board_Special : public Board_Test {
protected:
    void Lay(const Cells& cells, int t0 = 10, int c0 = 100000, int t1 = 0, int c1 = 0) {
        Stage_Map map;
        Set_Header(&map, 6, 20, t0, c0, t1, c1);
        Area_From_Text(Add_Area(&map, 0), Pattern_Lines(false, cells), 0);
        ASSERT_TRUE(Build(map, 3)) << stage().Get_Refusal();
        ASSERT_TRUE(sim().Start_Play());
        Settle();
    }
    // Sets the piece off as a hammer does: marked, and the cascade runs.
    void Fire(int col, int row) {
        Piece(col, row)->Set_Match(BLOCK_MATCH_STATE_DEL);
        stage().Set_Delay_Match_Run(0.05f);
        stage().Set_State(STAGE_STATE_MATCH);
    }
    // Cells whose piece is of the given kind now (the start-up shuffle recolours the pattern).
    Picture Kind_Cells(int kind) {
        Picture p;
        for (int c = 0; c <= 8; ++c) {
            for (int r = 0; r <= 8; ++r) p.hole[c][r] = Piece(c, r) && Piece(c, r)->Get_Kind() == kind;
        }
        return p;
    }
    std::string Holes() {
        Picture p;
        for (int c = 0; c <= 8; ++c) {
            for (int r = 0; r <= 8; ++r) p.hole[c][r] = Piece(c, r) == nullptr;
        }
        return p.Text();
    }
    // A run of colour 6 in the no-run pattern on a stage of one goal, its first cell the base (in
    // a cage when asked), after the frame that finds it. Null when the map is refused.
    CBlock* Lay_Run(const std::vector<std::pair<int, int>>& run, int goal, int count, bool caged) {
        Cells cells;
        for (auto [c, r] : run) cells.emplace_back(c, r, "6");
        Stage_Map map;
        Set_Header(&map, 6, 20, goal, count);
        DATA_AREA_INFO* a = Add_Area(&map, 0);
        Area_From_Text(a, Pattern_Lines(false, cells), 0);
        if (caged) a->Top->Set(run[0].first, run[0].second, 120);
        if (!Build(map, 3)) return nullptr;
        CBlock* base = Piece(run[0].first, run[0].second);
        stage().Bomb_Base_Reset();
        base->Set_Bomb_Make_Base(1);
        stage().Set_State(STAGE_STATE_PLAY);
        sim().Frame();
        return base;
    }
    void Expect_Settled() {
        Settle(30);
        EXPECT_FALSE(sim().Watchdog_Fired()) << sim().Watchdog_Report();
        EXPECT_FALSE(g_bBIG_CROSS);
        EXPECT_FALSE(host().Get_Explosion());
        EXPECT_FALSE(host().IsArrow());
    }
};

// ---------------------------------------------------------------- becoming a special

TEST_F(Board_Special, ARunsBaseBecomesItsSpecialAfterAThirdOfASecond) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> run;  // colour 6 cells; the first is the base
        int special;
        const char* picture;
        int bonus;
    };
    const Case cases[] = {
        {"row of four", {{4, 2}, {4, 3}, {4, 4}, {4, 5}}, BLOCK_BOMB_LINE_COL, "block_jelly_yellow_ver.png", 50},
        {"column of four", {{5, 3}, {4, 3}, {3, 3}, {2, 3}}, BLOCK_BOMB_LINE_ROW, "block_jelly_yellow_hori.png", 50},
        {"L of three and three", {{4, 2}, {4, 3}, {4, 4}, {5, 2}, {6, 2}}, BLOCK_BOMB_TIME, "block_jelly_yellow_circle.png", 100},
        {"row of five", {{2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}}, BLOCK_BOMB_KIND, "block_jelly_special.png", 200},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A cage on the base: it goes when the special forms.
        CBlock* base = Lay_Run(k.run, 6, 30, true);
        ASSERT_NE(base, nullptr);
        host().Clear_Calls();
        ASSERT_EQ(base->Get_State(), BLOCK_STATE_MAKE_BOMB);
        EXPECT_EQ(base->Get_Bomb(), k.special);
        const int score = host().Get_Score();
        // 0.3 s: eighteen frames (nineteen where the float sum falls short).
        sim().Frames(17);
        EXPECT_EQ(base->Get_State(), BLOCK_STATE_MAKE_BOMB);
        sim().Frames(2);
        EXPECT_EQ(base->Get_State(), BLOCK_STATE_NONE);
        EXPECT_EQ(base->Get_SPR()->frameName(), k.picture);
        EXPECT_EQ(host().Get_Score() - score, k.bonus);
        EXPECT_EQ(base->Get_Overlap_Kind(), 0);  // its cage broke
        EXPECT_EQ(base->Get_Fix(), 0);
        // On a colour stage the new special counts as one piece of its colour, when it lands.
        EXPECT_EQ(host().Count("Set_Effect_Tresure(6,"), 1);
        Settle();
        EXPECT_EQ(base->Get_Slot(), stage().Get_Area()->Get_Slot(k.run[0].first, k.run[0].second, false));
        EXPECT_EQ(base->Get_Bomb(), k.special);
    }
}

// On a score stage a new special's bonus is progress towards the goal, as it forms.
TEST_F(Board_Special, OnAScoreStageANewSpecialsBonusCountsForTheGoal) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> run;  // colour 6 cells; the first is the base
        int bonus;
    };
    const Case cases[] = {
        {"row of four", {{4, 2}, {4, 3}, {4, 4}, {4, 5}}, 50},
        {"L of three and three", {{4, 2}, {4, 3}, {4, 4}, {5, 2}, {6, 2}}, 100},
        {"row of five", {{2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}}, 200},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CBlock* base = Lay_Run(k.run, 10, 100000, false);
        ASSERT_NE(base, nullptr);
        ASSERT_EQ(base->Get_State(), BLOCK_STATE_MAKE_BOMB);
        host().Clear_Calls();
        ASSERT_TRUE(sim().Run_Until([&] { return base->Get_State() == BLOCK_STATE_NONE; }, 1));
        EXPECT_EQ(1, host().Count("Set_Target_Count(" + std::to_string(k.bonus) + ", 6)")) << sim().Trace_Text();
    }
}

// ---------------------------------------------------------------- what a special clears

TEST_F(Board_Special, EachSpecialClearsItsCells) {
    struct Case {
        const char* name;
        int col, row;
        std::string code;
        Picture holes;
    };
    const Case cases[] = {
        {"vertical line clearer: its column", 4, 4, Vertical(4, 4), Picture().Col(4)},
        {"horizontal line clearer: its row", 4, 4, Horizontal(4, 4), Picture().Row(4)},
        {"area bomb: the 3 x 3 around it, twice", 4, 4, Area_Bomb(4, 4), Picture().Box(3, 3, 5, 5)},
        {"a line clearer in the corner", 0, 8, Vertical(0, 8), Picture().Col(8)},
        {"an area bomb in the corner", 0, 0, Area_Bomb(0, 0), Picture().Box(0, 0, 1, 1)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Lay({{k.col, k.row, k.code}});
        Fire(k.col, k.row);
        Expect_Settled();
        EXPECT_EQ(Holes(), k.holes.Text());
    }
}

TEST_F(Board_Special, ABlastGrowsToItsSizeInAFifthOfASecondThenEnds) {
    // Scale 2 at 10 a second: the blast shows for 0.2 s, and its last frame still hits.
    Lay({{4, 4, Area_Bomb(4, 4)}});
    Fire(4, 4);
    ASSERT_TRUE(sim().Run_Until([&] { return host().Count("Set_Effect_Explosion(") == 1; }, 1));
    ASSERT_TRUE(host().Is_Effect_Bomb());
    const double start = sim().Seconds();
    ASSERT_TRUE(sim().Run_Until([&] { return !host().Is_Effect_Bomb(); }, 1));
    EXPECT_NEAR(sim().Seconds() - start, 0.2, 1.5 / 60);
}

TEST_F(Board_Special, AColourBombStrikesTimerPiecesOfItsColourAndNoOthers) {
    // The bomb swapped with a plain piece takes that piece's colour k; a timer piece of colour
    // k goes with the plain ones, one of another colour stays.
    const int k = Pattern_Colour(4, 5);
    const int other = k % 5 + 1;
    Lay({{4, 4, "80"}, {1, 1, std::to_string(150 + (k - 1) * 10 + 5)}, {1, 3, std::to_string(150 + (other - 1) * 10 + 5)}});
    CBlock* same = Piece(1, 1);
    CBlock* different = Piece(1, 3);
    sim().Swap(4, 4, 0, 1);
    Expect_Settled();
    EXPECT_NE(same->Get_Slot(), stage().Get_Area()->Get_Slot(1, 1, false)) << "struck with its colour";
    EXPECT_EQ(different->Get_Slot(), stage().Get_Area()->Get_Slot(1, 3, false));
    EXPECT_EQ(different->Get_Kind(), 150 + (other - 1) * 10 + 5);
}

TEST_F(Board_Special, AnAreaBombBlastsAgainASecondAfterItRests) {
    Lay({{4, 4, Area_Bomb(4, 4)}});
    CBlock* bomb = Piece(4, 4);
    host().Clear_Calls();
    Fire(4, 4);
    ASSERT_TRUE(sim().Run_Until([&] { return host().Count("Set_Effect_Explosion(") == 1; }, 1));
    EXPECT_EQ(bomb->Get_Bomb(), BLOCK_BOMB_TIME_WAIT);
    EXPECT_EQ(Piece(4, 4), bomb);  // armed, it stays
    const uint64_t first = sim().Frame_Count();
    ASSERT_TRUE(sim().Run_Until([&] { return host().Count("Set_Effect_Explosion(") == 2; }, 3));
    // A second of rest, then the 0.1 s fuse.
    EXPECT_NEAR(static_cast<double>(sim().Frame_Count() - first), 66, 2);
    Expect_Settled();
    EXPECT_EQ(Holes(), Picture().Box(3, 3, 5, 5).Text());
}

// ---------------------------------------------------------------- what a pair clears

TEST_F(Board_Special, EachPairOfSpecialsClearsItsCells) {
    struct Case {
        const char* name;
        std::string a, b;  // at (4,4) and (4,5); the swap moves (4,4) right
        Picture holes;
        bool colour;  // and every piece of the plain piece's colour
    };
    const Case cases[] = {
        {"line + line: a row and a column", Vertical(4, 4), Horizontal(4, 5), Picture().Row(4).Col(5), false},
        {"line + area: three rows and three columns", Vertical(4, 4), Area_Bomb(4, 5),
         Picture().Row(3).Row(4).Row(5).Col(4).Col(5).Col(6), false},
        {"area + area: the 5 x 5 around it", Area_Bomb(4, 4), Area_Bomb(4, 5), Picture().Box(2, 3, 6, 7), false},
        {"colour bomb + plain: every piece of that colour", "80", "1", Picture().Cell(4, 4), true},
        {"colour bomb + colour bomb: the whole area", "80", "80", Picture().Box(0, 0, 8, 8), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Lay({{4, 4, k.a}, {4, 5, k.b}});
        Picture holes = k.holes;
        if (k.colour) {
            const Picture same = Kind_Cells(Piece(4, 5)->Get_Kind());
            for (int c = 0; c <= 8; ++c) {
                for (int r = 0; r <= 8; ++r) holes.hole[c][r] = holes.hole[c][r] || same.hole[c][r];
            }
        }
        sim().Swap(4, 4, 0, 1);
        Expect_Settled();
        EXPECT_EQ(Holes(), holes.Text());
        EXPECT_EQ(host().Get_Moves(), 19);
    }
}

TEST_F(Board_Special, AColourBombWithALineTurnsItsColourIntoLinesThatGoOffInTurn) {
    // The bomb dragged onto the line clearer, and the line clearer onto the bomb.
    for (bool bomb_moves : {true, false}) {
        SCOPED_TRACE(bomb_moves ? "the bomb moves" : "the line clearer moves");
        Lay({{4, 4, "80"}, {4, 5, Horizontal(4, 5)}});
        const int kind = Piece(4, 5)->Get_Kind();
        Picture same = Kind_Cells(kind);
        if (bomb_moves) {
            sim().Swap(4, 4, 0, 1);
        } else {
            sim().Swap(4, 5, 0, -1);
        }
        // The line clearer moved to (4,4), the bomb to (4,5): the bomb strikes every other piece
        // of the clearer's colour, the clearer too.
        same.hole[4][4] = true;
        ASSERT_TRUE(sim().Run_Until([&] { return host().Count("Set_Effect_Lightning(") > 0; }, 1));
        const int struck = host().Count("Set_Effect_Lightning(");
        EXPECT_GT(struck, 5);
        const double start = sim().Seconds();
        // The frame the lightning resolves: every struck piece carries a line, and they wait
        // 0, 0.3, 0.6 ... s, one per link.
        auto turned = [&] {
            for (int c = 0; c <= 8; ++c) {
                for (int r = 0; r <= 8; ++r) {
                    CBlock* b = Piece(c, r);
                    if (b && same.hole[c][r] && b->Get_Effect_Lightning() == 0 && b->Get_Bomb() != BLOCK_BOMB_NONE) return true;
                }
            }
            return false;
        };
        ASSERT_TRUE(sim().Run_Until(turned, 3));
        EXPECT_NEAR(sim().Seconds() - start, 1.5, 0.05);
        std::vector<float> waits;
        for (int c = 0; c <= 8; ++c) {
            for (int r = 0; r <= 8; ++r) {
                CBlock* b = Piece(c, r);
                if (!b || !same.hole[c][r] || (c == 4 && r == 5)) continue;
                EXPECT_TRUE(b->Get_Bomb() == BLOCK_BOMB_LINE_COL || b->Get_Bomb() == BLOCK_BOMB_LINE_ROW) << c << "," << r;
                if (b->Get_State() == BLOCK_STATE_DELAY) waits.push_back(-b->Get_Time());
            }
        }
        std::sort(waits.begin(), waits.end());
        ASSERT_EQ(static_cast<int>(waits.size()), struck - 1);  // the first one is already going off
        for (size_t i = 0; i < waits.size(); ++i) EXPECT_NEAR(waits[i], 0.3 * (i + 1) - 1.0 / 60, 0.02) << i;
        Expect_Settled();
        for (int c = 0; c <= 8; ++c) {
            for (int r = 0; r <= 8; ++r) {
                if (same.hole[c][r]) { EXPECT_EQ(Piece(c, r), nullptr) << c << "," << r; }
            }
        }
    }
}

// A struck piece that already carries a special keeps it: only plain pieces take the line.
TEST_F(Board_Special, APieceStruckByAColourBombWithALineKeepsTheSpecialItHad) {
    Lay({{4, 4, "80"}, {4, 5, Horizontal(4, 5)}, {1, 1, Area_Bomb(1, 1)}});
    CBlock* bomb = Piece(1, 1);
    ASSERT_EQ(bomb->Get_Kind(), Piece(4, 5)->Get_Kind());
    sim().Swap(4, 4, 0, 1);
    ASSERT_TRUE(sim().Run_Until([&] { return host().Count("Set_Effect_Lightning(") > 0; }, 1));
    ASSERT_EQ(bomb->Get_Effect_Lightning(), 1);
    ASSERT_TRUE(sim().Run_Until([&] { return bomb->Get_Effect_Lightning() == 0; }, 3));
    EXPECT_EQ(bomb->Get_Bomb(), BLOCK_BOMB_TIME);
}

TEST_F(Board_Special, EachPieceStruckByAColourBombWithALineGetsTheLineItsDrawGives) {
    Lay({{4, 4, "80"}, {4, 5, Horizontal(4, 5)}});
    Picture same = Kind_Cells(Piece(4, 5)->Get_Kind());
    same.hole[4][5] = false;  // the bomb moves there
    same.hole[4][4] = true;   // and the clearer here
    sim().Swap(4, 4, 0, 1);
    ASSERT_TRUE(sim().Run_Until([&] { return host().Count("Set_Effect_Lightning(") > 0; }, 1));
    // The frame the links fire, each in the order the board struck them (top line first), draws
    // one number: above 4 (mod 10) a horizontal line, else a vertical one. The clearer keeps its own.
    eng::Rand48 at_frame = eng::random();
    for (int frames = 0; frames < 200; ++frames) {
        bool fired = false;
        for (int c = 0; c <= 8 && !fired; ++c) {
            for (int r = 0; r <= 8 && !fired; ++r) {
                const CBlock* b = Piece(c, r);
                fired = b && same.hole[c][r] && b->Get_Effect_Lightning() == 0;
            }
        }
        if (fired) break;
        at_frame = eng::random();
        sim().Frame();
    }
    int checked = 0;
    for (int c = 8; c >= 0; --c) {
        for (int r = 0; r <= 8; ++r) {
            if (!same.hole[c][r]) continue;
            const uint8_t want = at_frame.next() % 10 > 4 ? BLOCK_BOMB_LINE_ROW : BLOCK_BOMB_LINE_COL;
            const CBlock* b = Piece(c, r);
            ASSERT_NE(nullptr, b) << c << "," << r;
            if (c == 4 && r == 4) {
                EXPECT_EQ(BLOCK_BOMB_LINE_ROW, b->Get_Bomb()) << "the clearer keeps its own";
                continue;
            }
            EXPECT_EQ(want, b->Get_Bomb()) << c << "," << r;
            ++checked;
        }
    }
    EXPECT_GT(checked, 4);
    Expect_Settled();
}

TEST_F(Board_Special, APlainColourBombRemovesItsColourAtOnceAndSetsOffItsSpecialsInTurn) {
    // The bomb swapped with a plain piece of colour k; two pieces of colour k elsewhere made
    // line clearers.
    Lay({{4, 4, "80"}});
    const int k = Piece(4, 5)->Get_Kind();
    Picture same = Kind_Cells(k);
    int lines = 0;
    for (int c = 8; c >= 0 && lines < 2; c -= 2) {
        for (int r = 0; r <= 8 && lines < 2; ++r) {
            if (!same.hole[c][r] || c == 4) continue;
            Piece(c, r)->Set_Bomb(BLOCK_BOMB_LINE_COL);
            Piece(c, r)->Make_Bomb();
            ++lines;
            break;
        }
    }
    ASSERT_EQ(2, lines);
    sim().Swap(4, 4, 0, 1);
    ASSERT_TRUE(sim().Run_Until([&] { return host().Count("Set_Effect_Lightning(") > 0; }, 1));
    auto plain_gone = [&] {
        for (int c = 0; c <= 8; ++c) {
            for (int r = 0; r <= 8; ++r) {
                const CBlock* b = Piece(c, r);
                if (b && same.hole[c][r] && b->Get_Bomb() == BLOCK_BOMB_NONE && b->Get_State() == BLOCK_STATE_NONE) return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(sim().Run_Until(plain_gone, 3)) << Holes();
    // The two clearers wait 0.3 s and 0.6 s.
    std::vector<float> waits;
    for (int c = 0; c <= 8; ++c) {
        for (int r = 0; r <= 8; ++r) {
            const CBlock* b = Piece(c, r);
            if (b && b->Get_State() == BLOCK_STATE_DELAY) waits.push_back(-b->Get_Time());
        }
    }
    std::sort(waits.begin(), waits.end());
    ASSERT_EQ(2u, waits.size());
    EXPECT_NEAR(waits[0], 0.3, 0.02);
    EXPECT_NEAR(waits[1], 0.6, 0.02);
    Expect_Settled();
}

// ---------------------------------------------------------------- hits

TEST_F(Board_Special, ARocketSweepsTheWholePathOfALongFrame) {
    for (float long_frame : {0.0f, 0.25f, 0.5f}) {
        SCOPED_TRACE(long_frame);
        Lay({{1, 4, Vertical(1, 4)}});
        Fire(1, 4);
        ASSERT_TRUE(sim().Run_Until([&] { return host().IsArrow(); }, 1));
        if (long_frame > 0) {
            eng::rt().frame(long_frame);  // one stall, no cell on the way is skipped
        }
        Expect_Settled();
        EXPECT_EQ(Holes(), Picture().Col(4).Text());
    }
}

TEST_F(Board_Special, AnObstacleIsHitOncePerShotAndTeam) {
    // A cake of four lives beside a big cross: its horizontal pair meets the cake with both
    // rockets (one team), its vertical pair too (another team): two lives. The horizontal
    // line clearer on the cake's row, set off by the cross, takes a third with its own pair.
    Lay({{4, 4, Vertical(4, 4)}, {4, 5, Area_Bomb(4, 5)}, {5, 6, "13"}, {5, 0, Horizontal(5, 0)}});
    CBlock* cake = Piece(5, 6);
    ASSERT_EQ(cake->Get_Life(), 4);
    sim().Swap(4, 4, 0, 1);
    ASSERT_TRUE(sim().Run_Until([&] { return g_bBIG_CROSS; }, 1));
    ASSERT_TRUE(sim().Run_Until([&] { return !g_bBIG_CROSS; }, 3));
    EXPECT_EQ(cake->Get_Life(), 2);
    Expect_Settled();
    EXPECT_EQ(host().Count("Set_Effect_Arrow("), 1);  // the line clearer's; the cross fires its own
    EXPECT_EQ(cake->Get_Life(), 1);
    EXPECT_EQ(Piece(5, 6), cake);
}

TEST_F(Board_Special, AShotStillOverlappingAPieceNeverHitsItAgain) {
    // Ten lives: one shot, eight others, and the first one again while it still overlaps. The
    // piece's ring of eight has forgotten the first shot by then; the shot itself has not.
    Lay({{4, 4, "19"}});
    CBlock* cake = Piece(4, 4);
    ASSERT_EQ(cake->Get_Life(), 10);
    const eng::Rect over(cake->Get_Pos_X() - 10, cake->Get_Pos_Y() - 10, 20, 20);
    std::vector<uint64_t> memory(10 * 16, 0);
    auto shot = [&](uint32_t id) {
        Effect_Shot s;
        s.box = over;
        s.id = id;
        s.seen = &memory[(id - 1) * 16];
        s.words = 16;
        return s;
    };
    stage().Bomb_Collision_Rect(shot(1), nullptr, 0, 100);
    EXPECT_EQ(cake->Get_Life(), 9);
    stage().Bomb_Collision_Rect(shot(1), nullptr, 0, 100);
    EXPECT_EQ(cake->Get_Life(), 9);
    for (uint32_t id = 2; id <= 9; ++id) stage().Bomb_Collision_Rect(shot(id), nullptr, 0, static_cast<int32_t>(100 + id));
    EXPECT_EQ(cake->Get_Life(), 1);
    stage().Bomb_Collision_Rect(shot(1), nullptr, 0, 100);
    EXPECT_EQ(cake->Get_Life(), 1);
    // The source of a shot is never hit by it.
    stage().Bomb_Collision_Rect(shot(10), cake, 0, 200);
    EXPECT_EQ(cake->Get_Life(), 1);
}

TEST_F(Board_Special, FortySpecialsSetOffTogetherStillClearEveryLine) {
    // More rockets than the pool holds: the oldest finish their paths before they are reused.
    Cells cells;
    for (int c = 0; c <= 8; ++c) {
        for (int r = 0; r <= 8; ++r) {
            if ((c + r) % 2 == 0 && cells.size() < 40) cells.emplace_back(c, r, (c % 2 == 0) ? Vertical(c, r) : Horizontal(c, r));
        }
    }
    Lay(cells);
    for (const auto& [c, r, code] : cells) Piece(c, r)->Set_Match(BLOCK_MATCH_STATE_DEL);
    stage().Set_Delay_Match_Run(0.05f);
    stage().Set_State(STAGE_STATE_MATCH);
    Expect_Settled();
    Picture expect;
    for (const auto& [c, r, code] : cells) {
        if (c % 2 == 0) {
            expect.Col(r);
        } else {
            expect.Row(c);
        }
    }
    EXPECT_EQ(Holes(), expect.Text());
}

TEST_F(Board_Special, RulesSeeTheAtlasSizesOfTheEffects) {
    Lay({});
    const eng::SpriteFrame* rocket = eng::rt().frames().find("eff_rocket.png");
    const eng::SpriteFrame* circle = eng::rt().frames().find("eff_circle(90x90).png");
    ASSERT_NE(rocket, nullptr);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(rocket->original.w, 80);
    EXPECT_EQ(rocket->original.h, 40);
    EXPECT_EQ(circle->original.w, 90);
    EXPECT_EQ(circle->original.h, 90);
}

// ---------------------------------------------------------------- items

TEST_F(Board_Special, TheColourHammerOnAColourBombSettles) {
    // Every piece of the bomb's colour becomes a colour bomb of its own, and each goes off in
    // turn: more cores than the pool holds, and the board still comes back to play.
    Stage_Map map;
    Set_Header(&map, 5, 20, 10, 100000);
    Area_Full(Add_Area(&map, 0), MAP_DIRECTION_DOWN);
    map.Area[0].Base.Set(4, 4, 80);
    ASSERT_TRUE(Build(map, 8));
    ASSERT_TRUE(sim().Start_Play());
    Settle();
    CBlock* bomb = Piece(4, 4);
    ASSERT_EQ(bomb->Get_Bomb(), BLOCK_BOMB_KIND);
    bomb->Set_Kind(Piece(4, 5)->Get_Kind());  // a colour the stage has
    sim().Use_Item(2, 4, 4);
    Settle(120);
    EXPECT_FALSE(sim().Watchdog_Fired()) << sim().Watchdog_Report();
    EXPECT_GT(host().Count("Set_Effect_Core("), 8);
    EXPECT_EQ(host().Get_Moves(), 20);  // the item's cascade is free
    for (int i = 0; i < stage().Get_Block_Total(); ++i) {
        EXPECT_EQ(stage().Get_Block(i)->Get_Effect_Lightning(), 0) << i;  // nothing left struck
    }
}

TEST_F(Board_Special, TheCrossHammerClearsARowAndAColumnAndSparesNothingTwice) {
    Lay({{4, 4, "13"}});
    CBlock* cake = Piece(4, 4);
    sim().Use_Item(1, 4, 4);
    Expect_Settled();
    // The hammer took one life; its own crossed rockets pass over the hammered piece.
    EXPECT_EQ(cake->Get_Life(), 3);
    EXPECT_EQ(Holes(), Picture().Row(4).Col(4).Text().replace(4 * 10 + 4, 1, "."));
}

// A colour bomb's animation is the board's: one freed from the board hands it back, so a game
// forming more colour bombs than the board keeps in stock makes no animation in play.
TEST_F(Board_Special, AGameFormingMoreColourBombsThanTheStockMakesNoAnimation) {
    Stage_Map map;
    Set_Header(&map, 4, 200, 10, 10000000);  // four colours: runs of five come often
    Area_Full(Add_Area(&map, 0), MAP_DIRECTION_DOWN);
    ASSERT_TRUE(Build(map, 4));
    ASSERT_TRUE(sim().Start_Play());
    Settle();
    std::map<const eng::Node*, eng::Weak<eng::Node>> known;
    auto walk = [](const eng::Node* n, const auto& self, const auto& fn) -> void {
        fn(n);
        for (const eng::Node* c : n->children()) self(c, self, fn);
    };
    walk(stage().Get_Board_Root(), walk, [&](const eng::Node* n) { known[n] = eng::Weak<eng::Node>(const_cast<eng::Node*>(n)); });
    std::set<std::pair<int, uint32_t>> formed;  // (piece, its life on the board)
    int made = 0, swaps = 0;
    Board_Bot bot(11);
    for (; swaps < 150 && formed.size() < 8 && !sim().Ended(); ++swaps) {
        if (bot.Play(sim(), 60, 1) == 0) break;
        for (int i = 0; i < stage().Get_Block_Total(); ++i) {
            const CBlock* b = stage().Get_Block(i);
            if (b->Get_Bomb() == BLOCK_BOMB_KIND && b->Get_State() != BLOCK_STATE_FREE) formed.insert({i, b->Get_Serial()});
        }
        walk(stage().Get_Board_Root(), walk, [&](const eng::Node* n) {
            if (!dynamic_cast<const eng::Skeleton*>(n)) return;
            auto it = known.find(n);
            if (it != known.end() && it->second.alive()) return;
            ++made;
            known[n] = eng::Weak<eng::Node>(const_cast<eng::Node*>(n));
        });
    }
    ASSERT_GE(formed.size(), 5u) << "too few colour bombs to use up the stock in " << swaps << " swaps" << sim().Ended() << " "
                                 << int(stage().Get_State()) << " " << host().Get_Moves();
    EXPECT_EQ(made, 0) << made << " animations made in play for " << formed.size() << " colour bombs";
}

// The stock holds the most colour bombs the shipped stages have alive at once (four in play,
// one more from the pre-stage booster): four laid by the map and a fifth formed in play make
// no animation.
TEST_F(Board_Special, FiveColourBombsAliveAtOnceMakeNoAnimation) {
    Cells cells = {{0, 0, "80"}, {8, 0, "80"}, {0, 8, "80"}, {8, 8, "80"}};
    const std::vector<std::pair<int, int>> run = {{2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}};
    for (auto [c, r] : run) cells.emplace_back(c, r, "6");
    Stage_Map map;
    Set_Header(&map, 6, 20, 10, 100000);
    Area_From_Text(Add_Area(&map, 0), Pattern_Lines(false, cells), 0);
    ASSERT_TRUE(Build(map, 3)) << stage().Get_Refusal();
    std::map<const eng::Node*, eng::Weak<eng::Node>> known;
    auto walk = [](const eng::Node* n, const auto& self, const auto& fn) -> void {
        fn(n);
        for (const eng::Node* c : n->children()) self(c, self, fn);
    };
    walk(stage().Get_Board_Root(), walk, [&](const eng::Node* n) { known[n] = eng::Weak<eng::Node>(const_cast<eng::Node*>(n)); });
    CBlock* base = Piece(run[0].first, run[0].second);
    stage().Bomb_Base_Reset();
    base->Set_Bomb_Make_Base(1);
    stage().Set_State(STAGE_STATE_PLAY);
    int alive = 0;
    for (int frame = 0; frame < 120 && alive < 5; ++frame) {
        sim().Frame();
        alive = 0;
        for (int i = 0; i < stage().Get_Block_Total(); ++i) {
            const CBlock* b = stage().Get_Block(i);
            if (b->Get_Bomb() == BLOCK_BOMB_KIND && b->Get_State() != BLOCK_STATE_FREE) ++alive;
        }
    }
    ASSERT_EQ(5, alive) << "the run of five did not become a colour bomb beside the four laid";
    // A run's base takes its picture a third of a second after it is found.
    for (int frame = 0; frame < 60; ++frame) sim().Frame();
    ASSERT_EQ(BLOCK_BOMB_KIND, base->Get_Bomb());
    int made = 0;
    walk(stage().Get_Board_Root(), walk, [&](const eng::Node* n) {
        if (!dynamic_cast<const eng::Skeleton*>(n)) return;
        auto it = known.find(n);
        if (it == known.end() || !it->second.alive()) ++made;
    });
    EXPECT_EQ(0, made) << made << " colour-bomb animations made in play";
}

}  // namespace
}  // namespace test
