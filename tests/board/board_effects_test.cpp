// The stage's effects run headless: flights that count when they land (also when their pool
// entry is taken again), couriers, ladybugs, the big cross's freeze, colour-bomb cores, the
// flags the board waits on, and the small sums behind the decoration.
#include <cmath>
#include <cstdio>
#include <functional>

#include "Board_Globals.h"
#include "Board_Test.h"
#include "CResource.h"
#include "Map_Info.h"
#include "SPR_Number.h"
#include "engine/audio.h"
#include "engine/runtime.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"

namespace test {
namespace {

using Cells = std::vector<std::tuple<int, int, std::string>>;

class Board_Effects : public Board_Test {
protected:
    // The no-run pattern; nothing falls unless `gravity`.
    void Lay(const Cells& cells, int t0, int c0, bool gravity = false, int colours = 6) {
        Stage_Map map;
        Set_Header(&map, colours, 20, t0, c0);
        Area_From_Text(Add_Area(&map, 0), Pattern_Lines(gravity, cells), gravity ? MAP_DIRECTION_DOWN : 0);
        ASSERT_TRUE(Build(map, 7)) << stage().Get_Refusal();
        ASSERT_TRUE(sim().Start_Play());
        Settle();
    }
    Stage_Effects& Fx() { return host().Effects(); }
    int Sounds(const std::string& name) {
        int n = 0;
        for (const eng::Audio::Event& e : eng::rt().audio().events()) n += e.op == "effect" && e.name == name;
        return n;
    }
};

TEST_F(Board_Effects, AGoalPieceCountsWhenItLands) {
    Stage_Map map;
    Set_Header(&map, 5, 20, 3, 20);  // twenty orange pieces
    Area_From_Text(Add_Area(&map, 0), Cascade_Lines());
    ASSERT_TRUE(Build(map, 2));
    ASSERT_TRUE(sim().Start_Play());
    Settle();
    eng::rt().audio().clearEvents();
    sim().Swap(2, 2, 0, 1);
    ASSERT_TRUE(sim().Run_Until([&] { return host().Count("Set_Effect_Tresure(3,") >= 3; }, 2));
    EXPECT_EQ(host().Goal_Count(0), 0);
    // 0.4 s of growing and 0.3 s of flight; the turn does not close while they fly.
    sim().Frames(40);
    EXPECT_EQ(host().Goal_Count(0), 0);
    EXPECT_TRUE(host().Get_Match_Ready_Wait());
    sim().Frames(4);
    EXPECT_GE(host().Goal_Count(0), 3);
    // Landings together share one star sound.
    EXPECT_EQ(Sounds("SOUND_RESULT_STAR.wav"), 1);
    Settle();
    EXPECT_EQ(host().Goal_Count(0), host().Count("Set_Effect_Tresure(3,"));
}

TEST_F(Board_Effects, PiecesFlyingIntoANewSpecialCountForTheirColourAndSoDoesTheSpecial) {
    // A row of four of colour 6 on a stage that asks for colour 6: three fly into the new line
    // clearer, and the clearer counts as one more piece of its colour when it forms.
    Lay({{4, 2, "6"}, {4, 3, "6"}, {4, 4, "6"}, {4, 5, "6"}}, 6, 20);
    ASSERT_EQ(Piece(4, 2)->Get_Bomb(), BLOCK_BOMB_LINE_COL);
    EXPECT_EQ(host().Count("Set_Effect_Tresure(6,"), 4);
    EXPECT_EQ(host().Goal_Count(0), 4);
}

TEST_F(Board_Effects, AMetColourGoalTakesNoMoreFlights) {
    // Three of colour 6 are asked for (and many blue ones, so the stage goes on); a first row
    // of three meets the goal, a second only scores.
    Stage_Map map;
    Set_Header(&map, 6, 20, 6, 3, 1, 100);
    Area_From_Text(Add_Area(&map, 0), Pattern_Lines(false, {{4, 2, "6"}, {4, 3, "6"}, {4, 4, "6"}}), 0);
    ASSERT_TRUE(Build(map, 7)) << stage().Get_Refusal();
    ASSERT_TRUE(sim().Start_Play());
    Settle();
    ASSERT_EQ(host().Goal_Count(0), 3);
    ASSERT_EQ(host().Count("Set_Effect_Tresure(6,"), 3);
    for (int r = 0; r < 3; ++r) Piece(7, r)->Set_Kind(6);
    ASSERT_TRUE(sim().Run_Until([&] { return !Piece(7, 0) && !Piece(7, 1) && !Piece(7, 2); }, 2));
    Settle();
    EXPECT_EQ(host().Count("Set_Effect_Tresure(6,"), 3) << "no flight once the goal is met";
    EXPECT_EQ(host().Goal_Count(0), 3);
    EXPECT_EQ(host().Goal_Events_Of(6), 3 + 3) << "three landings, then three scores reported";
}

TEST_F(Board_Effects, EachFiredSpecialCountsForTheGoalOfItsOwnKind) {
    // The four special goals, and one special of each kind fired by a hammer.
    struct Case {
        const char* name;
        std::string code;
        int goal;  // the record that counts it, of goals 50, 51 and 52 or 53
    };
    const Case kCases[] = {
        {"vertical line clearer", "55", 50},
        {"horizontal line clearer", "65", 51},
        {"area bomb", "75", 52},
        {"colour bomb", "80", 53},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Stage_Map map;
        const int third = c.goal == 53 ? 53 : 52;
        Set_Header(&map, 6, 20, 50, 1, 51, 1, third, 1);
        Area_From_Text(Add_Area(&map, 0), Pattern_Lines(false, {{4, 4, c.code}}), 0);
        ASSERT_TRUE(Build(map, 7)) << stage().Get_Refusal();
        ASSERT_TRUE(sim().Start_Play());
        Settle();
        Piece(4, 4)->Set_Match(BLOCK_MATCH_STATE_DEL);
        stage().Set_Delay_Match_Run(0.05f);
        stage().Set_State(STAGE_STATE_MATCH);
        Settle();
        const int want = c.goal == 50 ? 0 : c.goal == 51 ? 1 : 2;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(i == want ? 1 : 0, host().Goal_Count(i)) << "goal " << i;
    }
}

// Two colour bombs swapped together count as two for a colour-bomb goal.
TEST_F(Board_Effects, TwoColourBombsSwappedTogetherCountTwiceForTheirGoal) {
    Stage_Map map;
    Set_Header(&map, 6, 20, 53, 5);
    Area_From_Text(Add_Area(&map, 0), Pattern_Lines(false, {{4, 4, "80"}, {4, 5, "80"}}), 0);
    ASSERT_TRUE(Build(map, 7)) << stage().Get_Refusal();
    ASSERT_TRUE(sim().Start_Play());
    Settle();
    sim().Swap(4, 4, 0, 1);
    Settle();
    EXPECT_EQ(2, host().Goal_Count(0));
}

TEST_F(Board_Effects, EveryFlightCountsOnceAlsoWhenItsPoolEntryIsTakenAgain) {
    Lay({}, 1, 500);
    // More flights at once than the pool holds: the oldest land at once to make room.
    for (int i = 0; i < 200; ++i) host().Set_Effect_Tresure(1, 100, 300, 0);
    EXPECT_EQ(host().Goal_Count(0), 200 - Stage_Effects::TRESURE_MAX);
    sim().Frames(60);
    EXPECT_EQ(host().Goal_Count(0), 200);
    sim().Frames(60);
    EXPECT_EQ(host().Goal_Count(0), 200);
    // Move pickups alike: one and three moves each.
    const int moves = host().Get_Moves();
    for (int i = 0; i < 50; ++i) host().Set_Effect_Tresure(145, 100, 300, 0);
    for (int i = 0; i < 50; ++i) host().Set_Effect_Tresure(146, 100, 300, 0);
    sim().Frames(90);
    EXPECT_EQ(host().Get_Moves(), moves + 50 + 150);
}

TEST_F(Board_Effects, TenCandiesRemovedAtOnceAllCount) {
    Lay({}, 100, 20);
    for (int i = 0; i < 10; ++i) host().Set_Effect_Candy(240, 300);
    EXPECT_EQ(host().Real_Count(), 10);
    // Eight couriers: two landed early to make room, the rest land about 3.3 s later.
    EXPECT_EQ(host().Goal_Count(0), 2);
    EXPECT_TRUE(sim().Run_Until([&] { return host().Goal_Count(0) == 10; }, 4));
    sim().Frames(60);
    EXPECT_EQ(host().Goal_Count(0), 10);
    // A stage without a candy goal has no couriers: nothing flies, nothing counts.
    Lay({}, 10, 100000);
    host().Set_Effect_Candy(240, 300);
    EXPECT_EQ(host().Real_Count(), 0);
    sim().Frames(240);
    EXPECT_EQ(host().Goal_Count(0), 0);
}

TEST_F(Board_Effects, ManyLadybugsHitTheirCellsEachOnce) {
    Lay({}, 10, 100000);
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < 30; ++i) cells.emplace_back(i / 9, i % 9);
    for (auto [c, r] : cells) {
        host().Set_Effect_Box(1, stage().Get_Area()->Get_Slot(static_cast<uint8_t>(c), static_cast<uint8_t>(r), false), 240, 400,
                              0);
    }
    sim().Frame();
    EXPECT_TRUE(host().Get_Match_Ready_Wait());
    Settle();
    for (auto [c, r] : cells) EXPECT_EQ(Piece(c, r), nullptr) << c << "," << r;
    int left = 0;
    for (int c = 0; c <= 8; ++c) {
        for (int r = 0; r <= 8; ++r) left += Piece(c, r) != nullptr;
    }
    EXPECT_EQ(left, 81 - 30);
}

TEST_F(Board_Effects, ASquareSendsALadybugThatHitsAPieceAndCountsForALadybugGoal) {
    // A 2 x 2 square of colour 6 on a board where nothing falls.
    Lay({}, 140, 3, false, 5);
    // Colour 6 is not on this five-colour board: the square is the only thing that matches.
    for (auto [c, r] : std::vector<std::pair<int, int>>{{4, 2}, {4, 3}, {5, 2}, {5, 3}}) Piece(c, r)->Set_Kind(6);
    const int score = host().Get_Score();
    stage().Set_State(STAGE_STATE_PLAY);
    ASSERT_TRUE(sim().Run_Until([&] { return host().Count("Set_Effect_Box(") == 1; }, 1)) << sim().Trace_Text();
    EXPECT_EQ(host().Goal_Count(0), 1);  // one ladybug counts as it sets off
    EXPECT_GE(host().Get_Score() - score, 70);
    // The board waits for it, and it hits the piece it was sent to about 2 s later.
    int holes = 0;
    ASSERT_TRUE(sim().Run_Until([&] { return host().Get_Match_Ready_Wait(); }, 1));
    Settle();
    for (int c = 0; c <= 8; ++c) {
        for (int r = 0; r <= 8; ++r) holes += Piece(c, r) == nullptr;
    }
    EXPECT_EQ(holes, 5);  // the square's four and the ladybug's one
}

// A 2 x 2 square's ladybug scores 70 as it sets off and flies to a cell the first goal still
// needs: the one cell holding it among pieces that do not.
TEST_F(Board_Effects, ASquaresLadybugScoresSeventyAndAimsAtWhatTheFirstGoalNeeds) {
    struct Case {
        const char* name;
        int goal, count;
        std::function<void(DATA_AREA_INFO*)> lay;  // puts the one wanted thing at (7, 7)
        bool aimed;                                // only (7, 7) will do; else any piece
    };
    const Case kCases[] = {
        {"crackers", 20, 1, [](DATA_AREA_INFO* a) { a->Bottom->Set(7, 7, 21); }, true},
        {"jam", 40, 1, [](DATA_AREA_INFO* a) { a->Bottom->Set(7, 7, 40); }, true},
        {"waffles", 90, 1, [](DATA_AREA_INFO* a) { a->Base.Set(7, 7, 91); }, true},
        {"candy", 100, 1,
         [](DATA_AREA_INFO* a) {
             a->Base.Set(7, 7, 100);
             a->Top->Set(7, 7, 110);
         },
         true},
        {"vertical lines", 50, 1, [](DATA_AREA_INFO* a) { a->Base.Set(7, 7, 51); }, true},
        {"score", 10, 100000, [](DATA_AREA_INFO*) {}, false},
    };
    for (const Case& c : kCases) {
        for (long seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(seed));
            Stage_Map map;
            Set_Header(&map, 5, 20, c.goal, c.count);
            DATA_AREA_INFO* a = Add_Area(&map, 0);
            Area_From_Text(a, Pattern_Lines(false), 0);
            c.lay(a);
            ASSERT_TRUE(Build(map, seed)) << stage().Get_Refusal();
            ASSERT_TRUE(sim().Start_Play());
            Settle();
            // Colour 6 is not on this five-colour board: the square is the only thing that matches.
            for (auto [col, row] : std::vector<std::pair<int, int>>{{2, 2}, {2, 3}, {3, 2}, {3, 3}}) {
                Piece(col, row)->Set_Kind(6);
            }
            const int score = host().Get_Score();
            stage().Set_State(STAGE_STATE_PLAY);
            ASSERT_TRUE(sim().Run_Until([&] { return host().Count("Set_Effect_Box(") == 1; }, 1)) << sim().Trace_Text();
            if (c.goal != 10) {
                EXPECT_EQ(70, host().Get_Score() - score);
            } else {
                EXPECT_EQ(70, host().Goal_Count(0)) << "a score stage counts it as progress";
            }
            EXPECT_NE(std::string::npos, host().Last("Set_Effect_Number(").find(", 70)")) << host().Last("Set_Effect_Number(");
            if (c.aimed) {
                EXPECT_NE(std::string::npos, host().Last("Set_Effect_Box(").find(" to 7,7")) << host().Last("Set_Effect_Box(");
            }
            Settle();
        }
    }
}

// On a colour stage the ladybug goes for a colour whose goal is not met yet.
TEST_F(Board_Effects, AColourStagesLadybugAimsAtAColourStillNeeded) {
    for (long seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        Stage_Map map;
        Set_Header(&map, 5, 20, 1, 1, 2, 50);
        Area_From_Text(Add_Area(&map, 0), Pattern_Lines(false), 0);
        ASSERT_TRUE(Build(map, seed)) << stage().Get_Refusal();
        ASSERT_TRUE(sim().Start_Play());
        Settle();
        host().Set_Target_Count(1, 1);
        ASSERT_EQ(host().Goal_Count(0), 1) << "colour 1 is done";
        for (auto [col, row] : std::vector<std::pair<int, int>>{{2, 2}, {2, 3}, {3, 2}, {3, 3}}) { Piece(col, row)->Set_Kind(6); }
        stage().Set_State(STAGE_STATE_PLAY);
        ASSERT_TRUE(sim().Run_Until([&] { return host().Count("Set_Effect_Box(") == 1; }, 1)) << sim().Trace_Text();
        const std::string call = host().Last("Set_Effect_Box(");
        int col = -1, row = -1;
        ASSERT_EQ(2, std::sscanf(call.c_str() + call.find(" to ") + 4, "%d,%d", &col, &row)) << call;
        EXPECT_EQ(Piece(col, row)->Get_Kind(), 2) << call;
        Settle();
    }
}

TEST_F(Board_Effects, ABigCrossFreezesTheBoardForItsTwoPhases) {
    Lay({{4, 4, "1"}}, 10, 100000);
    CBlock* piece = Piece(4, 4);
    host().Set_Effect_Big_Cross(piece->Get_Pos_X(), piece->Get_Pos_Y(), piece);
    EXPECT_TRUE(g_bBIG_CROSS);
    int frames = 0;
    while (g_bBIG_CROSS && frames < 600) {
        sim().Frame();
        ++frames;
        if (g_bBIG_CROSS) { EXPECT_TRUE(host().Get_Explosion()) << frames; }
    }
    EXPECT_NEAR(frames / 60.0, 1.9, 0.05);
    sim().Frame();
    EXPECT_FALSE(host().Get_Explosion());
    // A second cross while one plays finishes the first at once; the freeze lasts until the
    // second one ends.
    Lay({{4, 4, "1"}, {2, 2, "2"}}, 10, 100000);
    host().Set_Effect_Big_Cross(Piece(4, 4)->Get_Pos_X(), Piece(4, 4)->Get_Pos_Y(), Piece(4, 4));
    sim().Frames(30);
    host().Set_Effect_Big_Cross(Piece(2, 2)->Get_Pos_X(), Piece(2, 2)->Get_Pos_Y(), Piece(2, 2));
    frames = 0;
    while (g_bBIG_CROSS && frames < 600) {
        sim().Frame();
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0, 1.9, 0.05);
    Settle();
    // Both crosses' rows and columns went.
    EXPECT_EQ(Piece(4, 0), nullptr);
    EXPECT_EQ(Piece(2, 8), nullptr);
}

TEST_F(Board_Effects, ACoreTakenAgainFiresFirstAndLeavesNoPieceStruck) {
    Lay({}, 10, 100000);
    std::vector<CBlock*> bombs;
    for (int r = 0; r < 9; ++r) {
        CBlock* b = Piece(8, r);
        b->Set_Bomb(BLOCK_BOMB_KIND);
        bombs.push_back(b);
        host().Set_Effect_Core(b);
    }
    // Nine cores, eight entries: the first went off when the ninth came.
    EXPECT_EQ(bombs[0]->Get_State(), BLOCK_STATE_DEL);
    EXPECT_EQ(bombs[0]->Get_Effect_Lightning(), 0);
    stage().Set_Delay_Match_Run(0.05f);
    stage().Set_State(STAGE_STATE_MATCH);
    Settle();
    for (int i = 0; i < stage().Get_Block_Total(); ++i) EXPECT_EQ(stage().Get_Block(i)->Get_Effect_Lightning(), 0) << i;
    for (int r = 0; r < 9; ++r) EXPECT_EQ(Piece(8, r), nullptr) << r;
    EXPECT_FALSE(Fx().CHK_Lightning());
}

TEST_F(Board_Effects, BonusSparksOutsideTheirRangeDoNothing) {
    Lay({}, 10, 100000);
    host().Set_Effect_Bonus(90, 100, 100);
    host().Set_Effect_Bonus(-1, 100, 100);
    EXPECT_FALSE(host().CHK_Effect_Bonus());
    host().Set_Effect_Bonus(0, 100, 100);
    EXPECT_TRUE(host().CHK_Effect_Bonus());
    sim().Frames(45);
    EXPECT_FALSE(host().CHK_Effect_Bonus());
}

TEST_F(Board_Effects, DebrisPiecesAndScoreNumbersFollowTheirTables) {
    Lay({}, 10, 100000);
    struct Case {
        uint8_t kind, level;
        int pieces;
    };
    const Case cases[] = {{10, 1, 3}, {10, 2, 2}, {10, 3, 4},  {10, 4, 3},  {10, 6, 4},  {140, 2, 3}, {90, 1, 2},
                          {90, 2, 3}, {20, 1, 2}, {110, 4, 1}, {110, 5, 4}, {120, 1, 3}, {7, 1, 0}};
    for (const Case& k : cases) {
        const int before = Fx().Get_Part_Index();
        host().Set_Effect_Part(k.kind, 200, 300, k.level);
        EXPECT_EQ((Fx().Get_Part_Index() - before + Stage_Effects::PART_MAX) % Stage_Effects::PART_MAX, k.pieces)
            << int(k.kind) << "/" << int(k.level);
    }
    // The third piece of any debris drifts at most 29 units sideways.
    for (int i = 0; i < 20; ++i) {
        const int first = Fx().Get_Part_Index();
        host().Set_Effect_Part(10, 200, 300, 3);
        sim().Frames(120);
        eng::Sprite* third = Fx().Get_Part_SPR((first + 2) % Stage_Effects::PART_MAX);
        EXPECT_LE(std::fabs(third->positionX() - 200), 29.5f);
    }
    // A score of 0 shows as 10.
    host().Set_Effect_Number(100, 100, 0);
    bool ten = false;
    for (int i = 0; i < Stage_Effects::NUMBER_MAX; ++i) {
        SPR_Number* n = Fx().Get_Number(i);
        if (n && n->Get_Digit(0) && n->Get_Digit(0)->visible() && n->Get_Digit(1) && n->Get_Digit(1)->visible() &&
            n->Get_Digit(0)->frameName() == "no_w_01.png" && n->Get_Digit(1)->frameName() == "no_w_00.png")
            ten = true;
    }
    EXPECT_TRUE(ten);
}

TEST_F(Board_Effects, AngleFunctionsUseTheGamesPi) {
    EXPECT_NEAR(Angel(eng::Vec2(0, 1), eng::Vec2(1, 0)), 90.0027f, 1e-3);
    EXPECT_NEAR(Angel(eng::Vec2(0, 1), eng::Vec2(-1, 0)), 269.9973f, 1e-3);
    EXPECT_EQ(Angel(eng::Vec2(0, 1), eng::Vec2(0, 1)), 0.0f);
    // Nearly parallel unit vectors whose product rounds past 1 still give an angle.
    const float a = 0.70710678f;
    EXPECT_TRUE(std::isfinite(Angel(eng::Vec2(a, a), eng::Vec2(a, a))));
    EXPECT_EQ(Angle_Dir(eng::Vec2(0, 1), eng::Vec2(1, 0)), 1);
    EXPECT_EQ(Angle_Dir(eng::Vec2(0, 1), eng::Vec2(-1, 0)), -1);
    EXPECT_EQ(Angle_Dir(eng::Vec2(0, 1), eng::Vec2(0, 2)), 0);
}

TEST_F(Board_Effects, ALadybugGoalCountsOnlyForTheFirstThreeAreas) {
    // Five areas: a ladybug launched while area 3 is played counts for no goal record (there
    // are three); nothing outside the records is touched, and area 3 has nothing to collect.
    Stage_Map map;
    Set_Header(&map, 5, 30, 140, 2, 140, 2, 140, 2);
    for (int a = 0; a < 5; ++a) Area_From_Text(Add_Area(&map, a), Pattern_Lines(false, {}), 0);
    ASSERT_TRUE(Build(map, 3));
    ASSERT_TRUE(sim().Start_Play(60));
    stage().Set_Area_Index(3);
    host().Set_Target_Count(1, 1);
    EXPECT_EQ(host().Goal_Count(0) + host().Goal_Count(1) + host().Goal_Count(2), 0);
    EXPECT_EQ(host().Get_TARGET_TEXT_Count(3), 0);
    EXPECT_FALSE(stage().CHK_Area_Move(140));
}

}  // namespace
}  // namespace test
