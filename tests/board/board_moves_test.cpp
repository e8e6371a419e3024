// What the screen tour's stand-in player sees on a board: the swaps it lists and the worth it
// gives them, which decides the swap it makes.
#include <algorithm>

#include "Board_Moves.h"
#include "Board_Test.h"

namespace test {
namespace {

class Board_Moves : public Board_Test {};

bool Listed(const std::vector<Board_Swap>& list, const Board_Swap& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

TEST_F(Board_Moves, SpecialsAndObstaclesAreWorthMoreThanAPlainRun) {
    // On the pattern without a move, three swaps of a sixth colour: a plain run of three on
    // line 4, a run of four on line 1 and a run of three on line 6 under a cake at (7,6).
    ASSERT_TRUE(Build_Area(Pattern_Lines(true, {{4, 0, "6"},
                                                {4, 1, "6"},
                                                {4, 3, "6"},
                                                {1, 0, "6"},
                                                {1, 1, "6"},
                                                {1, 3, "6"},
                                                {0, 2, "6"},
                                                {6, 5, "6"},
                                                {6, 6, "6"},
                                                {6, 8, "6"},
                                                {7, 6, "13"}})));
    ASSERT_TRUE(sim().Start_Play());
    const Board_Swap plain{4, 2, 0, 1}, four{0, 2, 1, 0}, beside_cake{6, 7, 0, 1}, nothing{4, 5, 0, 1};
    const std::vector<Board_Swap> listed = Board_List_Swaps(stage());
    for (const Board_Swap& s : {plain, four, beside_cake}) {
        EXPECT_TRUE(Listed(listed, s)) << s.col << "," << s.row;
        EXPECT_GT(Board_Swap_Worth(stage(), s), 0);
    }
    EXPECT_FALSE(Listed(listed, nothing));
    EXPECT_TRUE(Listed(Board_List_Pairs(stage()), nothing));
    EXPECT_EQ(Board_Swap_Worth(stage(), nothing), 0);
    EXPECT_GT(Board_Swap_Worth(stage(), four), Board_Swap_Worth(stage(), plain)) << "a special is made";
    EXPECT_GT(Board_Swap_Worth(stage(), beside_cake), Board_Swap_Worth(stage(), plain)) << "the cake is hit";

    // The board takes the swap the list offers: a move is spent.
    sim().Swap(four.col, four.row, four.dcol, four.drow);
    Settle();
    EXPECT_EQ(host().Get_Moves(), 19);
}

}  // namespace
}  // namespace test
