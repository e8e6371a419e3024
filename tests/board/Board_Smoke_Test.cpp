/*
 * Builds one plain corpus stage from a fixed seed and lets the seeded bot play it, checking that
 * the game ends within its 600 seconds, the watchdog stays silent and at least one swap was made.
 */
#include "Board_Test.h"

namespace test {
namespace {

class Board_Smoke : public Board_Test {};

TEST_F(Board_Smoke, PlainStageBuildsAndBotPlaysToAnEnd) {
    Stage_Map map;
    Make_Corpus(Corpus::Plain6, &map);
    ASSERT_TRUE(Build(map, 7)) << stage().Get_Refusal();
    EXPECT_EQ(stage().Get_State(), STAGE_STATE_READY);
    ASSERT_TRUE(sim().Start_Play());
    Board_Bot bot(3);
    const int moves = bot.Play(sim(), 600);
    EXPECT_FALSE(sim().Watchdog_Fired()) << sim().Watchdog_Report();
    EXPECT_TRUE(sim().Ended()) << sim().Trace_Text();
    EXPECT_GT(moves, 0);
}

}  // namespace
}  // namespace test
