// Scripted input for the desktop host: the text format, and playing it frame by frame.
#include <gtest/gtest.h>

#include "engine/sdl/input_script.h"
#include "support/Test_Env.h"

namespace {

using eng::sdl::InputScript;
using eng::sdl::ScriptEvent;
using Kind = ScriptEvent::Kind;

// Turns each driver call into a line of text stamped with frame, so a test can compare a whole run
// as a list. The caller must set frame before each play, since the callbacks are not told it.
struct Recorder : eng::sdl::ScriptDriver {
    std::vector<std::string> seen;
    int frame = 0;
    void add(const char* what, eng::Vec2 p) {
        char buf[96];
        // %g drops trailing zeros, so 100 is logged as "100" while 1.5 stays "1.5"; the expected
        // strings rely on this.
        std::snprintf(buf, sizeof buf, "%d %s %g %g", frame, what, p.x, p.y);
        seen.push_back(buf);
    }
    void touchDown(eng::Vec2 p) override { add("down", p); }
    void touchMove(eng::Vec2 p) override { add("move", p); }
    void touchUp(eng::Vec2 p) override { add("up", p); }
    void back() override { seen.push_back(std::to_string(frame) + " back"); }
    void background(double s) override { seen.push_back(std::to_string(frame) + " background " + std::to_string(int(s))); }
};

std::vector<std::string> Play_All(InputScript& s, int frames) {
    Recorder r;
    // The recorder's own frame is the loop counter, which keeps the stamps in step with the frame
    // being played. It starts at 1 because the format refuses frame 0.
    for (r.frame = 1; r.frame <= frames; ++r.frame) s.play(r.frame, r);
    return r.seen;
}

TEST(Input_Script, CommandsExpandToTimedEvents) {
    InputScript s;
    std::string error;
    ASSERT_TRUE(
        s.parse("# a comment line\n"
                "\n"
                "60 tap 240 400   # trailing comment\n"
                "10 drag 100 300 200 300 4\n"
                "12 back\n"
                "20 background 5\n"
                "30 down 1.5 2\n"
                "31 move 3 4\n"
                "32 up 3 4\n",
                error))
        << error;
    // The tap on frame 60 is written first but plays last: events go by frame, not by line. The
    // drag covers 100 in 4 steps, so x moves 25 a frame on frames 11 to 14, and the finger lifts
    // on 15. On frame 12 the drag's move comes before back, as their lines do.
    EXPECT_EQ(Play_All(s, 100),
              (std::vector<std::string>{"10 down 100 300", "11 move 125 300", "12 move 150 300", "12 back", "13 move 175 300",
                                        "14 move 200 300", "15 up 200 300", "20 background 5", "30 down 1.5 2", "31 move 3 4",
                                        "32 up 3 4", "60 down 240 400", "61 up 240 400"}));
    EXPECT_TRUE(s.finished());
    // The tap at 60 lifts one frame later, so the last event is at 61.
    EXPECT_EQ(s.lastFrame(), 61);
}

TEST(Input_Script, LateStartPlaysEverythingAlreadyDueInOrder) {
    InputScript s;
    std::string error;
    ASSERT_TRUE(s.parse("1 tap 10 10\n3 back\n", error));
    Recorder r;
    r.frame = 5;
    // The count is of events, not lines: the tap gives down at 1 and up at 2, and back makes
    // three.
    EXPECT_EQ(s.play(5, r), 3);
    EXPECT_EQ(r.seen, (std::vector<std::string>{"5 down 10 10", "5 up 10 10", "5 back"}));
    EXPECT_EQ(s.play(6, r), 0);
}

TEST(Input_Script, BadLinesAreRefusedWithTheirLineNumber) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"tap 1 2", "line 1: expected a frame number"},
        {"0 tap 1 2", "line 1: expected a frame number"},
        {"5", "line 1: a command must follow"},
        {"\n\n7 tap 1", "line 3: tap needs x y"},
        {"7 tap 1 two", "line 1: tap needs x y"},
        {"7 tap 1 nan", "line 1: tap needs x y"},
        {"7 drag 1 2 3 4", "line 1: drag needs"},
        {"7 drag 1 2 3 4 0", "line 1: drag needs"},
        {"7 back now", "line 1: back takes nothing"},
        {"7 background -1", "line 1: background needs"},
        {"7 jump 1 2", "line 1: unknown command \"jump\""},
        {"1 tap 1 2\n99999999999 back", "line 2: expected a frame number"},
    };
    for (const Case& c : cases) {
        InputScript s;
        std::string error;
        ASSERT_TRUE(s.parse("1 back\n", error));  // a good script is replaced only by another good one
        EXPECT_FALSE(s.parse(c.text, error)) << c.text;
        // rfind from position 0 matches only at the start, so this is a prefix test.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.text << " -> " << error;
        EXPECT_EQ(s.events().size(), 1u) << c.text;
    }
    InputScript s;
    std::string error;
    EXPECT_FALSE(s.load("/no/such/script.txt", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

}  // namespace
