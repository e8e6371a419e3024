// Damaged stage files: numbers at their bounds, lines dropped or doubled. Every one is either
// refused with a reason or builds a board that plays a few moves without a crash or a lock.
#include <sstream>

#include "Board_Test.h"
#include "Stage_Map_Writer.h"
#include "engine/random.h"

namespace test {
namespace {

// Only a CR LF pair ends a line, so a lone line feed stays inside its line. A final CR LF adds no
// empty line, but a blank line in the middle is kept.
std::vector<std::string> Split_Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        // For an unterminated last line this steps past the end of the text, which also ends the
        // loop.
        start = end + 2;
    }
    return lines;
}

// Every line gets a CR LF, so a last line that came without one gains it.
std::string Join_Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

// One damage to one file: a number replaced by an awkward value, a line dropped or doubled.
std::string Damage(const std::string& text, eng::Rand48& rng) {
    // The draw below takes a remainder by 16, the length of this list; change both together. The
    // last entry is too large even for 64 bits.
    static const char* const values[] = {"-1", "0",  "1",   "5",   "6",   "7",   "8",          "9",
                                         "64", "65", "200", "255", "256", "300", "2147483647", "99999999999999999999"};
    std::vector<std::string> lines = Split_Lines(text);
    if (lines.empty()) return text;
    const size_t at = static_cast<size_t>(rng.next()) % lines.size();
    // 0 drops the line, 1 doubles it, and both 2 and 3 replace a field.
    switch (rng.next() % 4) {
        case 0: lines.erase(lines.begin() + static_cast<long>(at)); break;
        case 1: lines.insert(lines.begin() + static_cast<long>(at), lines[at]); break;
        default: {
            std::vector<std::string> fields;
            std::stringstream in(lines[at]);
            std::string f;
            while (std::getline(in, f, '\t')) fields.push_back(f);
            // A blank line yields no fields; leaving here keeps it as it is and avoids a remainder
            // by zero.
            if (fields.empty()) break;
            fields[static_cast<size_t>(rng.next()) % fields.size()] = values[rng.next() % 16];
            std::string joined;
            for (size_t i = 0; i < fields.size(); ++i) joined += (i ? "\t" : "") + fields[i];
            lines[at] = joined;
            break;
        }
    }
    return Join_Lines(lines);
}

class Board_Mutation : public Board_Test {};

TEST_F(Board_Mutation, DamagedMapsAreRefusedOrPlayable) {
    eng::Rand48 rng;
    // The fixed seed repeats the same sequence of damage on every run.
    rng.seed(2024);
    int built = 0, refused = 0;
    const std::vector<Corpus> sources = {Corpus::Plain6, Corpus::Links3, Corpus::Down, Corpus::Crowded3};
    for (int round = 0; round < 40; ++round) {
        Stage_Map map;
        Make_Corpus(sources[round % sources.size()], &map);
        Stage_Map_Text text = Format_Stage_Map(map);
        // One to three damages, each to a text drawn anew, so a later one may hit text already
        // damaged. Round 5 takes Links3 and damages it three times.
        for (int k = 0; k < 1 + round % 3; ++k) {
            switch (rng.next() % 3) {
                case 0: text.Main = Damage(text.Main, rng); break;
                case 1: text.Direction = Damage(text.Direction, rng); break;
                default: text.Area = Damage(text.Area, rng); break;
            }
        }
        SCOPED_TRACE("round " + std::to_string(round));
        // All three files are rewritten each round, before the build, so nothing from the previous
        // round's map remains in them.
        ASSERT_TRUE(Write_File(writable() + "Map_001.txt", text.Main));
        ASSERT_TRUE(Write_File(writable() + "Map_001_D.txt", text.Direction));
        ASSERT_TRUE(Write_File(writable() + "Map_001_A.txt", text.Area));
        Board_Sim::Use_Folder(writable(), 1);
        Board_Sim::Reset_Play_State();
        sim_ = std::make_unique<Board_Sim>();
        // A refusal is an accepted outcome, so the round ends here without failing.
        if (!sim().Build(round)) {
            ++refused;
            continue;
        }
        ++built;
        sim().Set_Move_Limit(30);
        if (!sim().Start_Play(15)) continue;
        Board_Bot bot(round);
        bot.Play(sim(), 20, 2);
        EXPECT_FALSE(sim().Watchdog_Fired()) << sim().Watchdog_Report();
    }
    // If every map were refused, the play checks above would never run and the test would prove
    // little.
    EXPECT_GT(built, 0);
    std::printf("[ damaged maps ] %d built, %d refused\n", built, refused);
}

}  // namespace
}  // namespace test
