/*
 * Builds and drops the one board a test plays, and makes the text patterns for its maps. Build
 * passes the map through a file, as stage 1 of the test's own folder, and Build_Area goes through
 * Build. sim_ is null until then, so the accessors and the helpers that use them need a build
 * first.
 */
#include "Board_Test.h"

#include "Info.h"

namespace test {

void Board_Test::SetUp() {
    Engine_Test::SetUp();
    g_Info.Set_Stage_Select(0);
    Board_Sim::Reset_Play_State();
}

void Board_Test::TearDown() {
    sim_.reset();
    Engine_Test::TearDown();
}

bool Board_Test::Build(const Stage_Map& map, long seed) {
    sim_.reset();
    if (!Board_Sim::Write_Map(map, writable(), 1)) return false;
    Board_Sim::Use_Folder(writable(), 1);
    sim_ = std::make_unique<Board_Sim>();
    return sim_->Build(seed);
}

bool Board_Test::Build_Area(const std::vector<std::string>& lines, int colours, long seed, uint8_t gravity, int moves) {
    Stage_Map map;
    Set_Header(&map, colours, moves, 10, 100000);
    Area_From_Text(Add_Area(&map, 0), lines, gravity);
    return Build(map, seed);
}

CBlock* Board_Test::Piece(int col, int row) {
    const Area* a = stage().Get_Area();
    const Slot* s = a ? a->Get_Slot(static_cast<uint8_t>(col), static_cast<uint8_t>(row), false) : nullptr;
    return s ? s->Get_Block() : nullptr;
}

void Board_Test::Settle(double seconds) {
    // A finished game counts as settled too, so a true result does not mean a swap is possible.
    const bool ok = sim().Run_Until([this] { return sim().Ready() || sim().Ended(); }, seconds);
    ASSERT_TRUE(ok) << "the board did not settle; trace " << sim().Trace_Text() << "\n" << Board_Dump(stage());
}

std::vector<std::string> Pattern_Lines(bool spawners, const std::vector<std::tuple<int, int, std::string>>& cells) {
    std::string grid[9][9];
    for (int c = 0; c <= 8; ++c) {
        // Neighbours differ by 1 along r and by 2 along c (mod 5), so the bare pattern has no run,
        // and colour 6 stays free for callers.
        for (int r = 0; r <= 8; ++r) grid[c][r] = std::to_string((r + 2 * c) % 5 + 1);
    }
    for (const auto& [c, r, code] : cells) grid[c][r] = code;
    std::vector<std::string> lines;
    for (int c = 8; c >= 0; --c) {
        std::string line;
        for (int r = 0; r <= 8; ++r) {
            std::string tok = grid[c][r];
            if (spawners && c == 8 && tok != "." && tok.back() != '*') tok += "*";
            line += (r ? " " : "") + tok;
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> Cascade_Lines() {
    // Swapping (2,2) with (2,3) lines up three 3s; once they clear, the 1 from (3,0) falls onto
    // the 1s at (1,0) and (0,0) and makes a second run.
    return Pattern_Lines(true, {{2, 0, "3"}, {2, 1, "3"}, {2, 3, "3"}, {3, 0, "1"}, {1, 0, "1"}, {0, 0, "1"}});
}

}  // namespace test
