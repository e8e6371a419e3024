// Piece motion on small fixtures: gravity in all four directions with refills, the diagonal slide
// under a fixed piece, spacing on a chain, the landing squash, the freeze during an explosion,
// and travel through links with and without a seam.
#include <algorithm>
#include <cmath>
#include <map>

#include "Board_Test.h"
#include "engine/sprite.h"

namespace test {
namespace {

using Cells = std::vector<std::tuple<int, int, std::string>>;

class Board_Motion : public Board_Test {
protected:
    void Expect_Settled_Board() {
        for (int a = 0; a < stage().Get_Area_Total(); ++a) {
            for (int i = 0; i < 81; ++i) {
                const Slot* s = stage().Get_Area(a)->Get_Slot_Index(i);
                const CBlock* b = s->Get_Block();
                if (!b) continue;
                ASSERT_EQ(b->Get_Slot(), s);
                ASSERT_EQ(b->Get_Pos_X(), s->Get_Pos_X()) << Board_Dump_Cell(*s);
                ASSERT_EQ(b->Get_Pos_Y(), s->Get_Pos_Y()) << Board_Dump_Cell(*s);
                ASSERT_EQ(b->Get_State(), BLOCK_STATE_NONE);
            }
        }
    }
    Slot* Cell(int area, int col, int row) {
        return stage().Get_Area(area)->Get_Slot(static_cast<uint8_t>(col), static_cast<uint8_t>(row), false);
    }
};

TEST_F(Board_Motion, GravityInEveryDirectionMovesPiecesDownstreamAndRefills) {
    for (Corpus c : {Corpus::Left, Corpus::Right, Corpus::Up, Corpus::Down}) {
        SCOPED_TRACE(Corpus_Name(c));
        Stage_Map map;
        Make_Corpus(c, &map);
        ASSERT_TRUE(Build(map, 8));
        ASSERT_TRUE(sim().Start_Play());
        Settle();
        const uint8_t g = map.Area[0].Get_Direction(4, 4);
        Board_Bot bot(4);
        for (int move = 0; move < 6 && !sim().Ended(); ++move) {
            std::map<const CBlock*, int> before;
            for (int i = 0; i < 81; ++i) {
                const Slot* s = stage().Get_Area()->Get_Slot_Index(i);
                if (s->Get_Block()) before[s->Get_Block()] = i;
            }
            const std::vector<Board_Swap> swaps = Board_List_Swaps(stage());
            ASSERT_FALSE(swaps.empty());
            const Board_Swap& s = swaps[move % swaps.size()];
            sim().Swap(s.col, s.row, s.dcol, s.drow);
            Settle();
            if (HasFatalFailure()) return;
            Expect_Settled_Board();
            int empty = 0;
            for (int i = 0; i < 81; ++i) {
                const Slot* cell = stage().Get_Area()->Get_Slot_Index(i);
                if (cell->Get_Use() != 1) continue;
                if (cell->Get_Create() == 1) { EXPECT_NE(cell->Get_Block(), nullptr) << "generator " << i; }
                if (!cell->Get_Block()) {
                    ++empty;
                    EXPECT_EQ(cell->Get_CHK_Empty(), 1) << "an empty cell something could still fill: " << i;
                }
                const CBlock* b = cell->Get_Block();
                auto it = b ? before.find(b) : before.end();
                if (it == before.end() || it->second == i) continue;
                // A piece that moved went the way of the gravity (straight or diagonal), the
                // swapped piece that stayed apart.
                const int from = it->second;
                const int swapped_a = s.col * 9 + s.row, swapped_b = (s.col + s.dcol) * 9 + s.row + s.drow;
                if (from == swapped_a || from == swapped_b) continue;
                const int dc = i / 9 - from / 9, dr = i % 9 - from % 9;
                const int along = g == SLOT_DIRECTION_DOWN   ? -dc
                                  : g == SLOT_DIRECTION_UP   ? dc
                                  : g == SLOT_DIRECTION_LEFT ? -dr
                                                             : dr;
                EXPECT_GT(along, 0) << "piece from " << from << " to " << i;
            }
            EXPECT_LE(empty, 4);
        }
        EXPECT_FALSE(sim().Watchdog_Fired()) << sim().Watchdog_Report();
    }
}

TEST_F(Board_Motion, APieceSlidesDiagonallyIntoTheHoleUnderAFixedPiece) {
    Stage_Map map;
    Set_Header(&map, 6, 20, 10, 100000);
    Area_From_Text(Add_Area(&map, 0), Pattern_Lines(true, {{4, 4, "13"}, {3, 4, "6"}, {3, 5, "6"}, {3, 6, "6"}}));
    ASSERT_TRUE(Build(map, 2));
    CBlock* p = Piece(4, 3);
    ASSERT_TRUE(sim().Start_Play());
    bool slid = false;
    ASSERT_TRUE(sim().Run_Until(
        [&] {
            slid |= p->Get_Move_Diagonal() == 1 && p->Get_State() == BLOCK_STATE_MOVE;
            return sim().Ready();
        },
        10));
    EXPECT_TRUE(slid);
    EXPECT_EQ(p->Get_Slot(), Cell(0, 3, 4));
    EXPECT_EQ(Piece(4, 4)->Get_Life(), 3);  // the cake lost a life to the match beside it
    // A landing after a diagonal leg does not squash.
    EXPECT_EQ(p->Get_SPR()->opacity(), 255);
    EXPECT_FALSE(p->Get_SPR_ANI()->visible());
    Expect_Settled_Board();
}

// A piece resting on a fixed piece slides into one of the two cells beside that one, for every
// gravity: the first in the gravity's order when both are free, else the other, else it stays.
TEST_F(Board_Motion, ARestingPieceSlidesIntoTheFirstFreeDiagonalInTheGravitysOrder) {
    struct Gravity {
        uint8_t dir;
        int dc, dr;  // downstream
        int sc, sr;  // the side of the first diagonal
        const char* name;
    };
    const Gravity kGravity[] = {
        {MAP_DIRECTION_DOWN, -1, 0, 0, 1, "down: lower right, then lower left"},
        {MAP_DIRECTION_UP, 1, 0, 0, 1, "up: upper right, then upper left"},
        {MAP_DIRECTION_RIGHT, 0, 1, 1, 0, "right: upper right, then lower right"},
        {MAP_DIRECTION_LEFT, 0, -1, 1, 0, "left: upper left, then lower left"},
    };
    struct Holes {
        bool first, second;  // which of the two cells are empty
        int ends;            // where the piece ends: 1 the first, 2 the second, 0 where it was
    };
    const Holes kHoles[] = {{true, true, 1}, {false, true, 2}, {true, false, 1}, {false, false, 0}};
    for (const Gravity& g : kGravity) {
        for (const Holes& h : kHoles) {
            SCOPED_TRACE(std::string(g.name) + (h.first ? ", first free" : ", first held") +
                         (h.second ? ", second free" : ", second held"));
            // The piece at (4, 4) on a cake, the two cells beside the cake, and a floor under
            // all three; nothing else is in play nearby, so nothing else can fill the two cells.
            const int pc = 4, pr = 4, fc = pc + g.dc, fr = pr + g.dr;
            std::string grid[9][9];
            for (auto& line : grid) {
                for (auto& cell : line) cell = ".";
            }
            grid[pc][pr] = "1";
            grid[fc][fr] = "13";
            grid[fc + g.sc][fr + g.sr] = "2";
            grid[fc - g.sc][fr - g.sr] = "3";
            grid[fc + g.dc][fr + g.dr] = "5";
            grid[fc + g.sc + g.dc][fr + g.sr + g.dr] = "4";
            grid[fc - g.sc + g.dc][fr - g.sr + g.dr] = "6";
            // The board's one move, far from the rest, so it never shuffles.
            grid[8][0] = grid[8][1] = grid[8][3] = "6";
            grid[8][2] = "2";
            std::vector<std::string> lines;
            for (int c = 8; c >= 0; --c) {
                std::string line;
                for (int r = 0; r <= 8; ++r) line += (r ? " " : "") + grid[c][r];
                lines.push_back(line);
            }
            Stage_Map map;
            Set_Header(&map, 6, 20, 10, 100000);
            Area_From_Text(Add_Area(&map, 0), lines, g.dir);
            ASSERT_TRUE(Build(map)) << stage().Get_Refusal();
            CBlock* p = Piece(pc, pr);
            ASSERT_NE(nullptr, p);
            if (h.first) Piece(fc + g.sc, fr + g.sr)->Set_State(BLOCK_STATE_FREE);
            if (h.second) Piece(fc - g.sc, fr - g.sr)->Set_State(BLOCK_STATE_FREE);
            ASSERT_TRUE(sim().Start_Play());
            Settle();
            const Slot* want = h.ends == 1   ? Cell(0, fc + g.sc, fr + g.sr)
                               : h.ends == 2 ? Cell(0, fc - g.sc, fr - g.sr)
                                             : Cell(0, pc, pr);
            EXPECT_EQ(want, p->Get_Slot()) << Board_Dump(stage());
            Expect_Settled_Board();
        }
    }
}

TEST_F(Board_Motion, ASlideNeverTakesACellThatItsGeneratorWillFill) {
    // The piece at (4, 4) rests on a cake; its lower left holds a piece, its lower right (3, 5)
    // lies under the generator (4, 5). When both the generator and (3, 5) empty at once, no
    // piece stands above (3, 5), but the generator's chain will refill it: the piece stays.
    // (The line on top holds the board's one move, so it never shuffles.)
    std::vector<std::string> lines = {
        ". . . . . . . . .",  "6 6 2 6 . . . . .", ". . . . . . . . .", ". . . . . . . . .", ". . . . 1 2* . . .",
        ". . . 4 13 3 . . .", ". . . 5 6 1 . . .", ". . . . . . . . .", ". . . . . . . . .",
    };
    Stage_Map map;
    Set_Header(&map, 6, 20, 10, 100000);
    Area_From_Text(Add_Area(&map, 0), lines);
    ASSERT_TRUE(Build(map)) << stage().Get_Refusal();
    CBlock* p = Piece(4, 4);
    ASSERT_TRUE(sim().Start_Play());
    Settle();
    Piece(4, 5)->Set_State(BLOCK_STATE_FREE);
    Piece(3, 5)->Set_State(BLOCK_STATE_FREE);
    ASSERT_TRUE(sim().Run_Until([&] { return Piece(3, 5) && Piece(4, 5) && stage().CHK_Match_Ready(); }, 5))
        << Board_Dump(stage());
    EXPECT_EQ(Cell(0, 4, 4), p->Get_Slot()) << Board_Dump(stage());
    EXPECT_NE(nullptr, Piece(3, 5)) << "refilled from the generator";
    Expect_Settled_Board();
}

TEST_F(Board_Motion, AFallGainsTwoThousandASecondUpToAThousandAndARefillEntersAtSevenHundred) {
    // A column of six goes: the piece above it falls.
    Stage_Map map;
    Set_Header(&map, 6, 20, 10, 100000);
    Area_From_Text(Add_Area(&map, 0),
                   Pattern_Lines(true, {{0, 4, "6"}, {1, 4, "6"}, {2, 4, "6"}, {3, 4, "6"}, {4, 4, "6"}, {5, 4, "6"}}));
    ASSERT_TRUE(Build(map, 2));
    CBlock* p = Piece(6, 4);
    ASSERT_TRUE(sim().Start_Play());
    const float dt = Board_Sim::kDt;
    std::vector<float> steps;
    float last = p->Get_Pos_Y();
    bool fell = false;
    ASSERT_TRUE(sim().Run_Until(
        [&] {
            if (p->Get_State() == BLOCK_STATE_MOVE) fell = true;
            if (fell && last != p->Get_Pos_Y()) steps.push_back(last - p->Get_Pos_Y());
            last = p->Get_Pos_Y();
            return fell && p->Get_State() == BLOCK_STATE_NONE;
        },
        5));
    ASSERT_GE(steps.size(), 10u);
    // From rest: one frame at 2000 a second squared after another, up to the cap.
    EXPECT_NEAR(steps[0], 2000 * dt * dt, 0.01);
    EXPECT_NEAR(steps[1] - steps[0], 2000 * dt * dt, 0.01);
    EXPECT_NEAR(*std::max_element(steps.begin(), steps.end()), 1000 * dt, 0.01);
    Settle();

    // The whole column gone at once: the first new piece comes in at 700, gaining the same.
    for (int c = 0; c <= 8; ++c) Piece(c, 4)->Set_State(BLOCK_STATE_FREE);
    const CBlock* fresh = nullptr;
    float fresh_last = 0;
    ASSERT_TRUE(sim().Run_Until([&] { return (fresh = Piece(8, 4)) != nullptr; }, 1));
    fresh_last = fresh->Get_Pos_Y();
    EXPECT_EQ(fresh->Get_Pos_Y(), Cell(0, 8, 4)->Get_Pos_Y() + 52) << "one cell above its generator";
    sim().Frame();
    EXPECT_NEAR(fresh_last - fresh->Get_Pos_Y(), (700 + 2000 * dt) * dt, 0.01);
}

// Whatever the gravity, a new piece enters one cell behind its generator: where a cell before
// the generator would be, seen from the cell after it.
TEST_F(Board_Motion, ARefillEntersOneCellBehindItsGeneratorInEveryGravity) {
    for (uint8_t g : {SLOT_DIRECTION_LEFT, SLOT_DIRECTION_RIGHT, SLOT_DIRECTION_UP, SLOT_DIRECTION_DOWN}) {
        SCOPED_TRACE(static_cast<int>(g));
        Stage_Map map;
        Set_Header(&map, 6, 20, 10, 100000);
        Area_Full(Add_Area(&map, 0), g);
        ASSERT_TRUE(Build(map, 3));
        ASSERT_TRUE(sim().Start_Play());
        Settle();
        Slot* gen = nullptr;
        for (int i = 0; i < 81 && !gen; ++i) {
            Slot* s = stage().Get_Area()->Get_Slot_Index(i);
            if (s->Get_Use() == 1 && s->Get_Create() == 1 && s->Get_Next() && s->Get_Block()) gen = s;
        }
        ASSERT_NE(gen, nullptr);
        const Slot* next = gen->Get_Next();
        const CBlock* old = gen->Get_Block();
        gen->Get_Block()->Set_State(BLOCK_STATE_FREE);
        const CBlock* fresh = nullptr;
        ASSERT_TRUE(sim().Run_Until([&] { return (fresh = gen->Get_Block()) != nullptr && fresh != old; }, 1));
        EXPECT_EQ(fresh->Get_Pos_X(), 2 * gen->Get_Pos_X() - next->Get_Pos_X());
        EXPECT_EQ(fresh->Get_Pos_Y(), 2 * gen->Get_Pos_Y() - next->Get_Pos_Y());
    }
}

// A swap starts from rest and gains 3000 a second; the pieces of a run that fly into the
// special it makes gain 3500.
TEST_F(Board_Motion, ASwapGainsThreeThousandASecondAndPiecesJoiningASpecialThirtyFiveHundred) {
    const float dt = Board_Sim::kDt;
    Stage_Map map;
    Set_Header(&map, 6, 20, 10, 100000);
    Area_From_Text(Add_Area(&map, 0), Pattern_Lines(false, {{4, 2, "6"}, {4, 3, "6"}, {4, 5, "6"}, {3, 4, "6"}}), 0);
    ASSERT_TRUE(Build(map, 2));
    ASSERT_TRUE(sim().Start_Play());
    Settle();
    // (3,4) up into (4,4) makes a row of four; the swapped piece is its base.
    CBlock* mover = Piece(3, 4);
    float last = mover->Get_Pos_Y();
    sim().Touch_Down(sim().Cell_Point(3, 4));
    sim().Frame();
    sim().Touch_Move(sim().Cell_Point(4, 4));
    std::vector<float> steps;
    for (int i = 0; i < 3; ++i) {
        sim().Frame();
        steps.push_back(mover->Get_Pos_Y() - last);
        last = mover->Get_Pos_Y();
    }
    sim().Touch_Up(sim().Cell_Point(4, 4));
    EXPECT_NEAR(steps[0], 3000 * dt * dt, 0.01);
    EXPECT_NEAR(steps[1] - steps[0], 3000 * dt * dt, 0.01);
    CBlock* flier = Piece(4, 2);
    ASSERT_TRUE(sim().Run_Until([&] { return flier->Get_State() == BLOCK_STATE_DEL; }, 1));
    ASSERT_EQ(flier->Get_Bomb_Make_Direction(), BOMB_MAKE_RIGHT);
    std::vector<float> flight;
    last = flier->Get_Pos_X();
    for (int i = 0; i < 3; ++i) {
        sim().Frame();
        flight.push_back(flier->Get_Pos_X() - last);
        last = flier->Get_Pos_X();
    }
    EXPECT_NEAR(flight[1] - flight[0], 3500 * dt * dt, 0.01);
    EXPECT_NEAR(flight[2] - flight[1], 3500 * dt * dt, 0.01);
}

TEST_F(Board_Motion, FallingPiecesKeepACellApartAndLandWithASquash) {
    Stage_Map map;
    Set_Header(&map, 6, 20, 10, 100000);
    Area_From_Text(Add_Area(&map, 0), Pattern_Lines(true, {{2, 4, "6"}, {3, 4, "6"}, {4, 4, "6"}}));
    ASSERT_TRUE(Build(map, 2));
    CBlock* top = Piece(5, 4);
    ASSERT_TRUE(sim().Start_Play());
    int squash_frames = 0;
    bool landed = false;
    ASSERT_TRUE(sim().Run_Until(
        [&] {
            // Every falling piece in the column stays at least a cell behind the one ahead.
            std::vector<float> ys;
            for (int i = 0; i < stage().Get_Block_Total(); ++i) {
                const CBlock* b = stage().Get_Block(i);
                if (b->Get_State() != BLOCK_STATE_FREE && b->Get_Slot() && b->Get_Col() <= 8 && b->Get_Row() == 4) {
                    ys.push_back(b->Get_Pos_Y());
                }
            }
            std::sort(ys.begin(), ys.end());
            for (size_t k = 1; k < ys.size(); ++k) EXPECT_GE(ys[k] - ys[k - 1], 52.0f - 0.01f);
            if (top->Get_State() == BLOCK_STATE_NONE && top->Get_Slot() == Cell(0, 2, 4)) landed = true;
            if (landed && top->Get_SPR_ANI()->visible()) ++squash_frames;
            return sim().Ready() && landed && !top->Get_SPR_ANI()->visible();
        },
        10));
    // A straight landing squashes toward the floor for 0.45 s.
    EXPECT_NEAR(squash_frames, 27, 1);
    EXPECT_EQ(top->Get_SPR()->opacity(), 255);
    Expect_Settled_Board();
}

TEST_F(Board_Motion, FallsStopWhileAnExplosionRuns) {
    Stage_Map map;
    Set_Header(&map, 6, 20, 10, 100000);
    Area_From_Text(Add_Area(&map, 0), Pattern_Lines(true, {{2, 4, "6"}, {3, 4, "6"}, {4, 4, "6"}}));
    ASSERT_TRUE(Build(map, 2));
    CBlock* top = Piece(5, 4);
    ASSERT_TRUE(sim().Start_Play());
    ASSERT_TRUE(sim().Run_Until([&] { return top->Get_State() == BLOCK_STATE_MOVE; }, 5));
    sim().Frames(3);
    host().Set_Explosion(true);
    const float y = top->Get_Pos_Y();
    sim().Frames(20);
    EXPECT_EQ(top->Get_Pos_Y(), y);
    EXPECT_EQ(stage().Get_State(), STAGE_STATE_MATCH);
    host().Set_Explosion(false);
    Settle();
    EXPECT_EQ(top->Get_Slot(), Cell(0, 2, 4));
}

// For each gravity: area 1 feeds area 0 through links on its far edge. The link is seamless
// (the piece glides on, no half-cell jump) only between the two layout slots that touch on that
// side, and only where the link keeps its line.
TEST_F(Board_Motion, PiecesTravelThroughLinksWithAndWithoutASeam) {
    struct Side {
        const char* name;
        uint8_t gravity;
        bool along_rows;     // the piece moves along a row (left, right) or a column (up, down)
        int a_edge, b_exit;  // where area 0 takes pieces in, and where area 1 lets them out
        float half;          // where a piece that jumps enters: half a cell before its cell, along the motion
        std::vector<std::pair<int, int>> touching;  // layout slots (area 1's, area 0's) that touch
        std::pair<int, int> apart;                  // and two that do not
    };
    const Side kSides[] = {
        {"left", MAP_DIRECTION_LEFT, true, 8, 0, 26, {{1, 0}, {2, 1}, {4, 3}, {5, 4}}, {2, 0}},
        {"right", SLOT_DIRECTION_RIGHT, true, 0, 8, -26, {{0, 1}, {1, 2}, {3, 4}, {4, 5}}, {0, 2}},
        {"down", SLOT_DIRECTION_DOWN, false, 8, 0, 26, {{3, 0}, {4, 1}, {5, 2}}, {4, 0}},
        {"up", SLOT_DIRECTION_UP, false, 0, 8, -26, {{0, 3}, {1, 4}, {2, 5}}, {0, 4}},
    };
    struct Case {
        int b_slot, a_slot, shift;
        bool seamless;
    };
    for (const Side& side : kSides) {
        // (cross, edge) to (col, row): the cross coordinate names the line a piece travels on.
        auto at = [&](int cross, int edge) {
            return side.along_rows ? std::make_pair(cross, edge) : std::make_pair(edge, cross);
        };
        std::vector<Case> cases;
        for (auto [b_slot, a_slot] : side.touching) cases.push_back({b_slot, a_slot, 0, true});
        cases.push_back({side.touching[0].first, side.touching[0].second, 1, false});
        cases.push_back({side.apart.first, side.apart.second, 0, false});
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(side.name) + " " + std::to_string(k.b_slot) + " to " + std::to_string(k.a_slot) +
                         (k.shift ? ", one line on" : ""));
            Stage_Map map;
            Set_Header(&map, 6, 20, 20, 1);
            DATA_AREA_INFO* a = Add_Area(&map, k.a_slot);
            DATA_AREA_INFO* b = Add_Area(&map, k.b_slot);
            Cells run;
            for (int c = 2; c <= 4; ++c) run.emplace_back(at(c, side.a_edge).first, at(c, side.a_edge).second, "6");
            Area_From_Text(a, Pattern_Lines(false, run), side.gravity);
            Area_From_Text(b, Pattern_Lines(false), side.gravity);
            for (int c = k.shift; c < 9; ++c) {
                const auto from = at(c, side.b_exit), to = at(c - k.shift, side.a_edge), gen = at(c, side.a_edge);
                b->Add_Connect(Data_Connect_Info(1, static_cast<uint8_t>(from.first), static_cast<uint8_t>(from.second)),
                               Data_Connect_Info(0, static_cast<uint8_t>(to.first), static_cast<uint8_t>(to.second)));
                b->Add_Create(Data_Block_Info(static_cast<uint8_t>(gen.first), static_cast<uint8_t>(gen.second)));
            }
            a->Bottom->Set(8, 8, 20);  // the cracker goal keeps the board on area 0
            ASSERT_TRUE(Build(map, 6)) << stage().Get_Refusal();
            const auto q_cell = at(3, side.b_exit), t_cell = at(3 - k.shift, side.a_edge);
            CBlock* q = Cell(1, q_cell.first, q_cell.second)->Get_Block();
            const Slot* target = Cell(0, t_cell.first, t_cell.second);
            ASSERT_NE(q, nullptr);
            ASSERT_TRUE(sim().Start_Play());
            auto along = [&](float x, float y) { return side.along_rows ? x : y; };
            float last = along(q->Get_Pos_X(), q->Get_Pos_Y());
            float max_step = 0;
            bool entered_half = false;
            ASSERT_TRUE(sim().Run_Until(
                [&] {
                    const float now = along(q->Get_Pos_X(), q->Get_Pos_Y());
                    max_step = std::max(max_step, std::fabs(now - last));
                    if (q->Get_Area() == stage().Get_Area(0) &&
                        now == along(target->Get_Pos_X(), target->Get_Pos_Y()) + side.half) {
                        entered_half = true;
                    }
                    last = now;
                    return sim().Ready() && q->Get_Slot() == target;
                },
                10))
                << Board_Dump(stage());
            EXPECT_EQ(q->Get_Pos_X(), target->Get_Pos_X());
            EXPECT_EQ(q->Get_Pos_Y(), target->Get_Pos_Y());
            if (k.seamless) {
                EXPECT_LE(max_step, 1000.0f / 60 + 0.5f);  // no jump where the areas touch
                EXPECT_FALSE(entered_half);
            } else {
                EXPECT_TRUE(entered_half);  // half a cell before its new cell
            }
            // Area 1 refilled from its own spawners.
            const auto gen = at(3, side.a_edge);
            EXPECT_NE(Cell(1, gen.first, gen.second)->Get_Block(), nullptr);
            Expect_Settled_Board();
        }
    }
}

}  // namespace
}  // namespace test
