/*
 * Drives the touch scrollers SLOT_SLID, along y, and LINE_SLID, along x, on a bare layer with a
 * clock the tests move by hand. A scroller is first bound to a layer with a direction and a limit.
 * Touch_Down, Touch_Move and Touch_Up then move the layer, tell a tap from a drag and leave a
 * release speed, which Process spends frame by frame until the layer rests. Results are read from
 * the layer itself, so cases that share it put it back to a known place first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Global_Func.h"
#include "LINE_SLID.h"
#include "SLOT_SLID.h"
#include "support/Test_Env.h"

namespace {

class Slide_Test : public test::Engine_Test {
protected:
    void SetUp() override {
        Engine_Test::SetUp();
        Reset_Time_Delta();
        layer_ = eng::create<eng::Layer>();
        // No parent holds the layer, so this retain keeps it alive through the test. TearDown
        // pairs it with one release before the engine is torn down.
        layer_->retain();
    }
    void TearDown() override {
        layer_->release();
        Engine_Test::TearDown();
    }

    void Wait(int ms) { clock().advanceMillis(ms); }
    // A vertical finger at x 240.
    static eng::Vec2 At(float y) { return eng::Vec2(240, y); }

    eng::Layer* layer_ = nullptr;
};

TEST_F(Slide_Test, DraggingStaysInsideTheRange) {
    // Expected values are the finger's travel from a layer at 0, then clamped. Pressed at 400 and
    // dragged to 150, the travel is -250, inside -4600 to 0; dragged to 900 it is +500, which the
    // clamp brings back to 0.
    struct Case {
        const char* name;
        uint8_t direction;
        float limit;
        float dragTo;    // finger y, pressed at 400 with the layer at 0
        float expected;  // layer y
    };
    const Case cases[] = {
        {"dir 0: up past the top stops at 0", 0, -4600, 900, 0},
        {"dir 0: far down stops at the limit", 0, -4600, -9000, -4600},
        {"dir 0: inside the range follows the finger", 0, -4600, 150, -250},
        {"dir 1: inside", 1, 300, 500, 100},
        {"dir 1: past the limit", 1, 300, 1000, 300},
        {"dir 1: below 0", 1, 300, 100, 0},
        {"dir 1 with a negative limit binds with 0: no scrolling", 1, -300, 100, 0},
        {"dir 0 with a positive limit binds with 0: no scrolling", 0, 300, 600, 0},
        {"another direction pins the layer to 0", 2, -500, 200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The y of 0 undoes the previous case; 17 is a marker that a scroller writing x would
        // change.
        layer_->setPosition(17, 0);
        SLOT_SLID slid;
        slid.Init_SLOT_SLID(layer_, c.direction, c.limit);
        slid.Touch_Down(At(400));
        slid.Touch_Move(At(c.dragTo));
        EXPECT_FLOAT_EQ(layer_->positionY(), c.expected);
        EXPECT_EQ(layer_->positionX(), 17) << "the other axis is left alone";
        slid.Touch_Up(At(c.dragTo));
    }
}

// Binding and Set_Hight_Sliding apply the same sign rule: direction 1 turns -300 into 0 but keeps
// 800, and direction 0 turns 50 into 0. Set_Pos_Y then clamps to that range without any touch.
TEST_F(Slide_Test, LimitAndDirectPlacementFollowTheSignRule) {
    SLOT_SLID slid;
    slid.Init_SLOT_SLID(layer_, 1, -300);
    EXPECT_EQ(slid.Get_Limit(), 0);
    slid.Set_Hight_Sliding(800);
    EXPECT_EQ(slid.Get_Limit(), 800);
    slid.Set_Pos_Y(900);
    EXPECT_EQ(layer_->positionY(), 800);
    slid.Set_Pos_Y(-5);
    EXPECT_EQ(layer_->positionY(), 0);
    slid.Set_Pos_Y(123);
    EXPECT_EQ(layer_->positionY(), 123);
    EXPECT_EQ(slid.Get_Layer(), layer_);

    SLOT_SLID down;
    down.Init_SLOT_SLID(layer_, 0, -1000);
    down.Set_Hight_Sliding(50);
    EXPECT_EQ(down.Get_Limit(), 0);

    // A direction other than 0 and 1 places the layer where it is told.
    SLOT_SLID odd;
    odd.Init_SLOT_SLID(layer_, 7, -1000);
    odd.Set_Pos_Y(-77);
    EXPECT_EQ(layer_->positionY(), -77);

    LINE_SLID line;
    layer_->setPosition(0, 55);
    line.Init_LINE_SLID(layer_, 0, -960);
    line.Set_Pos_X(-2000);
    EXPECT_EQ(layer_->positionX(), -960);
    line.Set_Width_Sliding(200);
    EXPECT_EQ(line.Get_Limit(), 0);
    EXPECT_EQ(layer_->positionY(), 55);
}

TEST_F(Slide_Test, UnboundScrollersDoNothing) {
    SLOT_SLID slid;
    LINE_SLID line;
    slid.Touch_Down(At(100));
    // On a bound scroller a move of 1 unit still counts as a tap, so false here comes from having
    // no layer, not from the distance.
    EXPECT_FALSE(slid.Touch_Move(At(101)));
    EXPECT_FALSE(slid.Touch_Up(At(101)));
    slid.Process(0.016f);
    slid.Set_Pos_Y(10);
    slid.Set_Hight_Sliding(-100);
    EXPECT_EQ(slid.Get_Layer(), nullptr);
    EXPECT_EQ(slid.Get_Limit(), 0);
    line.Touch_Down(At(100));
    EXPECT_FALSE(line.Touch_Up(At(100)));
    EXPECT_FALSE(slid.Is_Pressed());
}

TEST_F(Slide_Test, ReleaseSpeedIsAOneTwentiethOfTheFingerSpeedPerFrame) {
    SLOT_SLID slid;
    slid.Init_SLOT_SLID(layer_, 1, 5000);
    slid.Touch_Down(At(100));
    Wait(150);
    slid.Touch_Move(At(130));
    Wait(150);
    slid.Touch_Move(At(160));
    slid.Touch_Up(At(160));
    // 60 units in 0.3 s.
    EXPECT_FLOAT_EQ(slid.Get_Speed(), 10);
    EXPECT_FLOAT_EQ(layer_->positionY(), 60);

    // One frame of 1/60 s lowers the speed from 10 to 9.1667, which is 11/12 of it, and the layer
    // advances by the lowered value. Moving before slowing would put it at 70 instead of 69.1667.
    slid.Process(1.0f / 60);
    EXPECT_NEAR(layer_->positionY(), 60 + 9.1667f, 1e-3f);
    EXPECT_NEAR(slid.Get_Speed(), 9.1667f, 1e-3f);
    float last = slid.Get_Speed();
    for (int i = 0; i < 20; ++i) {
        slid.Process(1.0f / 60);
        EXPECT_LT(slid.Get_Speed(), last);
        EXPECT_GT(slid.Get_Speed(), 0);
        last = slid.Get_Speed();
    }
}

TEST_F(Slide_Test, PressTimeKeepsItsMillisecondsLateInTheClock) {
    // The 32-bit millisecond clock about to wrap: a float of seconds there has steps of
    // 0.25 to 0.5 s and would make a 30 ms flick several times too fast or slow.
    clock().advanceMicros(4294900000LL * 1000 - clock().monotonicMicros());
    SLOT_SLID slid;
    slid.Init_SLOT_SLID(layer_, 1, 5000);
    slid.Touch_Down(At(100));
    Wait(30);
    slid.Touch_Move(At(130));
    Wait(70);  // across the wrap
    slid.Touch_Move(At(160));
    slid.Touch_Up(At(160));
    // Press to release is 30 + 70 = 100 ms, so 60 units give 600 per second and a speed of 30.
    EXPECT_FLOAT_EQ(slid.Get_Speed(), 60 / 0.1f * 0.05f);
}

// With no time between press and release the travel would be divided by zero. Counting 0.1 s gives
// 40 / 0.1 = 400 units per second and a speed of 20.
TEST_F(Slide_Test, ReleaseWithoutTimePassingCountsAsATenthOfASecond) {
    SLOT_SLID slid;
    slid.Init_SLOT_SLID(layer_, 1, 5000);
    slid.Touch_Down(At(100));
    slid.Touch_Move(At(140));
    slid.Touch_Up(At(140));
    EXPECT_FLOAT_EQ(slid.Get_Speed(), 40 / 0.1f * 0.05f);
}

TEST_F(Slide_Test, AFingerThatRestedGivesNoFling) {
    struct Case {
        const char* name;
        int restMs;  // spent in small moves before the last big one
        bool fling;
    };
    const Case cases[] = {
        {"rested 120 ms in small steps", 120, false},
        {"rested 80 ms", 80, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer_->setPosition(0, 0);
        SLOT_SLID slid;
        slid.Init_SLOT_SLID(layer_, 1, 5000);
        slid.Touch_Down(At(100));
        slid.Touch_Move(At(140));  // reads the slide clock once
        float y = 140;
        // Each step is 20 ms and 10 units: 120 ms makes six moves ending at 200, 80 ms makes four
        // ending at 180. The first must release at exactly 0 and the second above it, so the
        // cut-off lies between them.
        for (int t = 0; t < c.restMs; t += 20) {
            Wait(20);
            y += 10;
            slid.Touch_Move(At(y));
        }
        slid.Touch_Up(At(y));
        if (c.fling) {
            EXPECT_GT(slid.Get_Speed(), 0);
        } else {
            EXPECT_EQ(slid.Get_Speed(), 0);
        }
    }
}

TEST_F(Slide_Test, TapIsToldApartFromAShortDrag) {
    // The limit is 5 units from the press point, and 5 itself is a drag. Straying is remembered
    // until release: after 401, 408, 400 the finger is back where it began, yet the 8 units at 408
    // have ruled the tap out.
    struct Case {
        const char* name;
        std::vector<float> moves;  // finger y after the press at 400
        float up;
        bool tap;
    };
    const Case cases[] = {
        {"no move", {}, 400, true},
        {"jitter under 5 units", {402, 397, 404}, 403, true},
        {"4 units", {404}, 404, true},
        {"5 units is a drag", {405}, 405, false},
        {"up 5 units away without a move", {}, 395, false},
        {"strayed once and came back", {401, 408, 400}, 400, false},
        {"a short drag", {410, 420}, 420, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LINE_SLID line;
        SLOT_SLID slid;
        layer_->setPosition(0, 0);
        slid.Init_SLOT_SLID(layer_, 0, -2000);
        slid.Touch_Down(At(400));
        bool strayed = false;
        for (float y : c.moves) {
            Wait(16);
            strayed = strayed || std::fabs(y - 400) >= 5;
            EXPECT_EQ(slid.Touch_Move(At(y)), !strayed) << "at " << y;
        }
        EXPECT_EQ(slid.Touch_Up(At(c.up)), c.tap);

        // The twin measures along x.
        line.Init_LINE_SLID(layer_, 0, -2000);
        // The y values jump between 0, 999 and -999, so the tap cases would fail if anything but x
        // were measured.
        line.Touch_Down(eng::Vec2(400, 0));
        for (float x : c.moves) line.Touch_Move(eng::Vec2(x, 999));
        EXPECT_EQ(line.Touch_Up(eng::Vec2(c.up, -999)), c.tap);
    }
}

TEST_F(Slide_Test, FlingDecaysToRestInsideTheRange) {
    struct Case {
        const char* name;
        float flick;  // finger travel in 0.1 s
    };
    const Case cases[] = {{"gentle", -60}, {"hard, into the end", -3000}, {"hard, past the top", 3000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer_->setPosition(0, -500);
        SLOT_SLID slid;
        slid.Init_SLOT_SLID(layer_, 0, -1000);
        slid.Touch_Down(At(400));
        Wait(100);
        slid.Touch_Move(At(400 + c.flick));
        slid.Touch_Up(At(400 + c.flick));
        // Without a speed the loop below would not run and its range checks would test nothing.
        ASSERT_NE(slid.Get_Speed(), 0);
        int frames = 0;
        while (slid.Get_Speed() != 0 && frames < 600) {
            slid.Process(1.0f / 60);
            ++frames;
            EXPECT_LE(layer_->positionY(), 0);
            EXPECT_GE(layer_->positionY(), -1000);
        }
        EXPECT_EQ(slid.Get_Speed(), 0) << "at rest within 10 s";
        const float rest = layer_->positionY();
        slid.Process(1.0f / 60);
        EXPECT_EQ(layer_->positionY(), rest) << "a layer at rest is not touched";
    }
}

TEST_F(Slide_Test, PressDuringAFlingStopsIt) {
    SLOT_SLID slid;
    slid.Init_SLOT_SLID(layer_, 1, 5000);
    slid.Touch_Down(At(100));
    Wait(100);
    slid.Touch_Move(At(300));
    slid.Touch_Up(At(300));
    slid.Process(1.0f / 60);
    ASSERT_GT(slid.Get_Speed(), 0);
    slid.Touch_Down(At(300));
    EXPECT_EQ(slid.Get_Speed(), 0);
    const float y = layer_->positionY();
    slid.Process(1.0f / 60);
    EXPECT_EQ(layer_->positionY(), y);
}

// The same flick played at 60 and at 30 frames per second: the layer goes through the same
// positions at the moments both see, and comes to rest in the same place.
// Tolerance: 0.05 units while it moves (float rounding of the two step sizes); 0.2 units at
// rest, because the fling stops once it is slower than 0.01 units per 1/60 s frame, which can
// fall one 30 fps frame apart and leaves at most 0.11 units of travel unmade.
TEST_F(Slide_Test, FlingIsTheSameAt60And30FramesPerSecond) {
    constexpr float kMoving_Tolerance = 0.05f;
    constexpr float kRest_Tolerance = 0.2f;
    // Plays one flick of 300 units in 100 ms and returns the layer's y over time. The finger's 20
    // ms steps do not depend on fps, and layer and scroller start anew, so frame length is what
    // differs between runs. The limit of -20000 is far enough off that the clamp cannot hide a
    // difference.
    auto run = [this](int fps) {
        Reset_Time_Delta();
        layer_->setPosition(0, 0);
        SLOT_SLID slid;
        slid.Init_SLOT_SLID(layer_, 0, -20000);
        slid.Touch_Down(At(600));
        for (int i = 1; i <= 5; ++i) {
            Wait(20);
            slid.Touch_Move(At(600 - 60.0f * static_cast<float>(i)));
        }
        slid.Touch_Up(At(300));
        std::vector<float> at30;  // the layer every 1/30 s, for 4 s
        // At 60 fps every second frame is sampled and at 30 fps every frame, so both lists hold
        // 120 values from the same moments.
        const int perSample = fps / 30;
        for (int f = 1; f <= fps * 4; ++f) {
            slid.Process(1.0f / static_cast<float>(fps));
            if (f % perSample == 0) at30.push_back(layer_->positionY());
        }
        return at30;
    };
    const std::vector<float> fast = run(60);
    const std::vector<float> slow = run(30);
    ASSERT_EQ(fast.size(), slow.size());
    EXPECT_LT(fast.back(), -1000) << "a real fling";
    for (size_t i = 0; i < fast.size(); ++i) {
        // A sample counts as moving when the next one at 60 fps differs; the last has no successor
        // and gets the rest tolerance.
        const bool moving = i + 1 < fast.size() && fast[i + 1] != fast[i];
        EXPECT_NEAR(fast[i], slow[i], moving ? kMoving_Tolerance : kRest_Tolerance) << "sample " << i;
    }
    EXPECT_NEAR(fast.back(), slow.back(), kRest_Tolerance);
}

}  // namespace
