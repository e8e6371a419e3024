/*
 * Checks how SPR_Number turns a text into a row of digit sprites under one container.
 * Init_SPR_Number makes the container and has to come first; Set_Num then makes digit sprites as
 * needed, reuses them for later texts and hides those left over. Position, scale and anchor act on
 * the container, while opacity is set on the digits that are shown. Fades and the score pop run as
 * single actions on the container and are compared frame by frame with the same steps built from
 * separate actions.
 */
#include "SPR_Number.h"

#include <gtest/gtest.h>

#include <cstring>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/log.h"
#include "support/Test_Env.h"

namespace {

// Digit frames of every style; each digit d is 10 + d units wide, the colon 4.
float Digit_Width(int d) { return d == 10 ? 4.0f : 10.0f + static_cast<float>(d); }

// Registers digit frames for four styles and puts a parent node into a running scene, so that
// stepping the clock advances actions. Because the digits differ in width, a digit's left edge
// reveals which ones stand before it.
class SPR_Number_Test : public test::Engine_Test {
protected:
    void SetUp() override {
        Engine_Test::SetUp();
        for (const char* prefix : {"no_w_", "no_wb_", "no_yb_", "no_wg_"}) {
            // Index 10 is the colon, so the first style gets frames no_w_00.png to no_w_10.png.
            for (int d = 0; d <= 10; ++d) {
                char name[32];
                std::snprintf(name, sizeof name, "%s%02d.png", prefix, d);
                eng::SpriteFrame f;
                f.rect = eng::Rect(0, 0, Digit_Width(d), 30);
                f.original = eng::Size(Digit_Width(d), 30);
                eng::rt().frames().addFrame(name, f);
            }
        }
        scene_ = eng::create<eng::Scene>();
        eng::rt().runWithScene(scene_);
        parent_ = eng::create<eng::Node>();
        scene_->addChild(parent_);
    }

    // Frame names and left edges of the shown digits.
    std::string Shown(const SPR_Number& n) const {
        std::string s;
        for (int i = 0; i < SPR_Number::kMax_Digit; ++i) {
            eng::Sprite* d = n.Get_Digit(i);
            // Slots not yet made are null and left-over digits are hidden; neither belongs to the
            // shown number.
            if (!d || !d->visible()) continue;
            char part[64];
            // A digit's position is its centre, so half its width is taken off to get the left
            // edge. In "12" the 2 is 12 wide and centred at 17, which gives 11, the width of the 1
            // before it.
            const float left = d->position().x - d->contentSize().w / 2;
            std::snprintf(part, sizeof part, "%s@%g ", d->frameName().c_str(), left);
            s += part;
        }
        return s;
    }

    eng::Scene* scene_ = nullptr;
    eng::Node* parent_ = nullptr;
};

TEST_F(SPR_Number_Test, InitMakesAHiddenClearContainerOnTheParent) {
    SPR_Number n;
    n.Init_SPR_Number(parent_, 0);
    eng::Sprite* bg = n.Get_Container();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->parent(), parent_);
    EXPECT_FALSE(bg->visible());
    EXPECT_EQ(bg->opacity(), 0);
    EXPECT_FALSE(n.Get_Visible());
    EXPECT_EQ(n.Get_Digit(0), nullptr);
    EXPECT_EQ(n.parent(), nullptr) << "its own layer is never in the tree";
}

TEST_F(SPR_Number_Test, DrawsEachDigitWithItsFrameSideBySide) {
    // Each left edge is the sum of the widths before it. For "12:05" these are 11, 12, 4, 10 and
    // 15, so the digits start at 0, 11, 23, 27 and 37 and the number is 52 wide.
    struct Case {
        uint8_t style;
        const char* text;
        const char* shown;
        float width;
    };
    const Case cases[] = {
        {0, "1234", "no_w_01.png@0 no_w_02.png@11 no_w_03.png@23 no_w_04.png@36 ", 11 + 12 + 13 + 14},
        {1, "90", "no_wb_09.png@0 no_wb_00.png@19 ", 19 + 10},
        {2, "7", "no_yb_07.png@0 ", 17},
        {3, "12:05", "no_wg_01.png@0 no_wg_02.png@11 no_wg_10.png@23 no_wg_00.png@27 no_wg_05.png@37 ", 11 + 12 + 4 + 10 + 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SPR_Number n;
        n.Init_SPR_Number(parent_, c.style);
        n.Set_Num(c.text);
        EXPECT_EQ(Shown(n), c.shown);
        EXPECT_EQ(n.Get_ContentSize(), eng::Size(c.width, 30));
        EXPECT_TRUE(n.Get_Visible());
        // Digits are made from index 0 without gaps, so the first null ends the row. The y of 15
        // is half the height of 30, which centres each digit.
        for (int i = 0; n.Get_Digit(i); ++i) {
            EXPECT_EQ(n.Get_Digit(i)->position().y, 15);
            EXPECT_EQ(n.Get_Digit(i)->parent(), n.Get_Container());
        }
    }
}

// The sprites for 3 and 4 stay in the container but are hidden, and the width counts only what is
// shown: 15 + 16 = 31.
TEST_F(SPR_Number_Test, AShorterNumberHidesTheDigitsItNoLongerNeeds) {
    SPR_Number n;
    n.Init_SPR_Number(parent_, 0);
    n.Set_Num("1234");
    eng::Sprite* first = n.Get_Digit(0);
    n.Set_Num("56");
    EXPECT_EQ(n.Get_Digit(0), first) << "sprites are reused";
    EXPECT_EQ(Shown(n), "no_w_05.png@0 no_w_06.png@15 ");
    ASSERT_NE(n.Get_Digit(3), nullptr);
    EXPECT_FALSE(n.Get_Digit(2)->visible());
    EXPECT_FALSE(n.Get_Digit(3)->visible());
    EXPECT_EQ(n.Get_ContentSize().w, 15 + 16);
}

TEST_F(SPR_Number_Test, SixteenDigitsAtMost) {
    SPR_Number n;
    n.Init_SPR_Number(parent_, 0);
    n.Set_Num("1111111111111111");  // 16
    EXPECT_EQ(n.Get_ContentSize().w, 16 * 11);
    // The text is sixteen 2s and a 3. The width stays at 16 * 12 = 192; showing the 3 as well
    // would make it 205.
    n.Set_Num("22222222222222223");  // 17: the last one is not shown
    EXPECT_EQ(n.Get_ContentSize().w, 16 * 12);
    EXPECT_EQ(n.Get_Digit(15)->frameName(), "no_w_02.png");
    EXPECT_EQ(n.Get_Container()->children().size(), 16u);
}

TEST_F(SPR_Number_Test, EmptyAndOddTextsDoNotCrash) {
    struct Case {
        const char* text;
        const char* shown;
    };
    // Characters without a digit frame are skipped and take no space, so "1,234" looks like
    // "1234". The semicolon is the character right after the colon and tests the upper end of the
    // accepted range; bytes such as \xff are negative where char is signed.
    const Case cases[] = {
        {"", ""},
        {nullptr, ""},
        {"-5", "no_w_05.png@0 "},
        {"1,234", "no_w_01.png@0 no_w_02.png@11 no_w_03.png@23 no_w_04.png@36 "},
        {" 9 ", "no_w_09.png@0 "},
        {"\xff\x80;A", ""},
    };
    SPR_Number n;
    n.Init_SPR_Number(parent_, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        n.Set_Num(c.text);
        EXPECT_EQ(Shown(n), c.shown);
    }
    // The last text showed nothing, so the width is 0 while the height of 30 remains.
    EXPECT_EQ(n.Get_ContentSize(), eng::Size(0, 30));
    EXPECT_EQ(logCount("SPR_Number : no digit frame for character code 45"), 1) << "logged once";
    // Odd characters have to be sorted out before a frame is looked up, or the engine would list a
    // missing frame for them.
    for (const std::string& name : eng::missing::names()) {
        EXPECT_EQ(name.find("frame:"), std::string::npos) << "no frame was asked for: " << name;
    }

    SPR_Number never;
    never.Set_Num("12");  // before Init: nothing to draw on
    never.Set_Opacity(10);
    never.Run_Action_Num();
    never.Set_Position({1, 2});
    EXPECT_FALSE(never.Get_Visible());
    // Before Init there is no container, so even the height is 0, unlike the 30 of an empty number
    // after Init.
    EXPECT_EQ(never.Get_ContentSize(), eng::Size());
}

// With the frames gone, both digits are still looked up, which leaves two missing names. The
// height of 30 therefore does not come from the digit frames.
TEST_F(SPR_Number_Test, MissingDigitFramesGiveEmptyDigits) {
    eng::rt().frames().clear();
    SPR_Number n;
    n.Init_SPR_Number(parent_, 2);
    n.Set_Num("42");
    EXPECT_EQ(n.Get_ContentSize(), eng::Size(0, 30));
    EXPECT_EQ(eng::missing::names().size(), 2u);
}

TEST_F(SPR_Number_Test, AnchorAlignsTheWholeNumber) {
    SPR_Number n;
    n.Init_SPR_Number(parent_, 0);
    n.Set_AnchorPoint({1, 0.5f});
    n.Set_Position({400, 100});
    // With the anchor at the right edge, a change of width moves the left side only. "7" is 17
    // wide and starts at 383, "123" is 36 wide and starts at 364, and both end at 400.
    for (const char* text : {"7", "123", "9999999"}) {
        n.Set_Num(text);
        const eng::Rect box = n.Get_Container()->boundingBox();
        EXPECT_FLOAT_EQ(box.maxX(), 400) << text;
        EXPECT_FLOAT_EQ(box.midY(), 100) << text;
    }
    n.Set_Scale(2);
    n.Set_ZOrder(5);
    EXPECT_EQ(n.Get_Container()->scale(), 2);
    EXPECT_EQ(n.Get_Container()->localZ(), 5);
    EXPECT_EQ(n.Get_Position(), eng::Vec2(400, 100));
    n.Set_Visible(false);
    EXPECT_FALSE(n.Get_Visible());
}

TEST_F(SPR_Number_Test, OpacityAndFadeTouchOnlyTheShownDigits) {
    SPR_Number n;
    n.Init_SPR_Number(parent_, 0);
    n.Set_Num("1234");
    n.Set_Num("12");
    n.Set_Opacity(100);
    EXPECT_EQ(n.Get_Digit(0)->opacity(), 100);
    EXPECT_EQ(n.Get_Digit(1)->opacity(), 100);
    // Digit 2 was hidden by "12" before the opacity was set, so it keeps its 255. The digits can
    // be seen although their container has opacity 0, so that value must not be passed down to
    // them.
    EXPECT_EQ(n.Get_Digit(2)->opacity(), 255);
    EXPECT_EQ(n.Get_Container()->opacity(), 0) << "the container stays clear";

    n.Run_Action_Num();
    EXPECT_EQ(n.Get_Digit(2)->runningActionCount(), 0);
    stepSeconds(0.3);
    EXPECT_EQ(n.Get_Digit(0)->opacity(), 100) << "waits 0.3 s";
    stepSeconds(0.7);
    EXPECT_EQ(n.Get_Digit(0)->opacity(), 0);
    EXPECT_EQ(n.Get_Digit(1)->opacity(), 0);

    n.Run_Action_BG(eng::moveBy(0.1f, {10, 0}));
    n.Stop_Action();
    stepSeconds(0.2);
    EXPECT_EQ(n.Get_Position(), eng::Vec2(0, 0));
}

// The digits fade as one action on the container, frame for frame as a wait and a fade on
// each digit would, each from its own opacity.
TEST_F(SPR_Number_Test, DigitsFadeTogetherAsOneActionOnTheContainer) {
    SPR_Number n;
    n.Init_SPR_Number(parent_, 0);
    n.Set_Num("9876");
    n.Set_Num("123");
    n.Set_Opacity(255);
    n.Get_Digit(1)->setOpacity(180);
    // These sprites are the reference: each starts at the opacity of its digit and runs its own
    // wait and fade. Digit 1 starts at 180, so a fade that took one starting value for all digits
    // would differ from the first fading frame on.
    eng::Sprite* alone[3];
    for (int i = 0; i < 3; ++i) {
        alone[i] = eng::create<eng::Sprite>();
        scene_->addChild(alone[i]);
        alone[i]->setOpacity(n.Get_Digit(i)->opacity());
        alone[i]->runAction(eng::seq({eng::wait(0.3f), eng::fadeTo(0.7f, 0)}));
    }
    n.Run_Action_Num();
    EXPECT_EQ(n.Get_Container()->runningActionCount(), 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(n.Get_Digit(i)->runningActionCount(), 0) << i;

    // Frame times that do not add up to the steps' ends.
    const int frame_ms[] = {16, 17, 16, 33, 7, 16};
    // Six frames add up to 105 ms, so 72 frames cover 1260 ms and run past the 1 s that wait and
    // fade take together.
    for (int f = 0; f < 72; ++f) {
        step(1, frame_ms[f % 6]);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(n.Get_Digit(i)->opacity(), alone[i]->opacity()) << "frame " << f << " digit " << i;
        EXPECT_EQ(n.Get_Digit(3)->opacity(), 255) << "a hidden digit keeps its opacity";
    }
    EXPECT_EQ(n.Get_Digit(1)->opacity(), 0);
    EXPECT_EQ(n.Get_Container()->runningActionCount(), 0);

    n.Set_Opacity(255);
    n.Run_Action_Num();
    // This stops the fade about 0.2 s into its 0.7 s. The 0.6 s that follow would have been enough
    // to finish it.
    stepSeconds(0.5);
    n.Stop_Action();
    const int left = n.Get_Digit(0)->opacity();
    EXPECT_LT(left, 255);
    stepSeconds(0.6);
    EXPECT_EQ(n.Get_Digit(0)->opacity(), left) << "stopping the number stops its fade";
}

// A score number's show is one action on the container, frame for frame as the steps run as
// a sequence on the container beside the digits' own fade.
TEST_F(SPR_Number_Test, APopRunsAsOneActionWithTheFramesOfItsSteps) {
    // Growing, settling and holding take 0.1 s each, which matches the 0.3 s the digits wait
    // before fading; the rise then lasts as long as the fade, 0.7 s. The whole show takes 1 s.
    const SPR_Number::Pop pop = {0.1f, 0.9f, 3.0f, 0.1f, 0.7f, 0.1f, 0.7f, eng::Vec2(0, 30), 3.0f};
    struct Case {
        const char* text;
        int frame_ms[6];  // frame times that do not add up to the steps' ends
    };
    const Case cases[] = {{"123", {16, 17, 16, 33, 7, 16}}, {"50", {10, 10, 10, 10, 10, 10}}, {"7", {1, 49, 3, 120, 16, 2}}};
    for (const Case& c : cases) {
        SPR_Number one, two;
        for (SPR_Number* n : {&one, &two}) {
            n->Init_SPR_Number(parent_, 0);
            n->Set_Num(c.text);
            n->Set_Position(eng::Vec2(40, 60));
            n->Set_Scale(0);
            n->Set_Opacity(255);
        }
        // The first digit starts at 200 and the others at 255, so the pop has to keep a starting
        // opacity for each digit.
        two.Get_Digit(0)->setOpacity(200);
        one.Get_Digit(0)->setOpacity(200);
        one.Run_Action_Pop(pop);
        two.Run_Action_BG(eng::seq({eng::easeIn(eng::scaleTo(pop.grow_time, pop.grow_scale), pop.grow_rate),
                                    eng::scaleTo(pop.settle_time, pop.settle_scale), eng::wait(pop.hold_time),
                                    eng::easeOut(eng::moveBy(pop.rise_time, pop.rise), pop.rise_rate)}));
        two.Run_Action_Num();
        EXPECT_EQ(one.Get_Container()->runningActionCount(), 1) << c.text;
        const int digits = static_cast<int>(std::strlen(c.text));
        // The 10 ms case is the shortest, and its 110 frames still cover 1100 ms. Scale and
        // position are compared for exact equality, so the single action has to do the same float
        // arithmetic as the separate steps.
        for (int f = 0; f < 110; ++f) {  // past 1 s at the shortest frames
            step(1, c.frame_ms[f % 6]);
            const eng::Sprite* a = one.Get_Container();
            const eng::Sprite* b = two.Get_Container();
            ASSERT_EQ(a->scaleX(), b->scaleX()) << c.text << " frame " << f;
            ASSERT_EQ(a->scaleY(), b->scaleY()) << c.text << " frame " << f;
            ASSERT_EQ(a->position(), b->position()) << c.text << " frame " << f;
            for (int i = 0; i < digits; ++i)
                ASSERT_EQ(one.Get_Digit(i)->opacity(), two.Get_Digit(i)->opacity()) << c.text << " frame " << f << " digit " << i;
        }
        // The number started at y 60 and rose by 30. Its scale went from 0 up to 0.9 and settled
        // at 0.7.
        EXPECT_EQ(one.Get_Container()->position(), eng::Vec2(40, 90)) << c.text;
        EXPECT_EQ(one.Get_Container()->scaleX(), 0.7f) << c.text;
        EXPECT_EQ(one.Get_Digit(0)->opacity(), 0) << c.text;
        EXPECT_EQ(one.Get_Container()->runningActionCount(), 0) << c.text;
    }
}

}  // namespace

namespace {

// Make_Digits creates sprites ahead of time so that showing a number need not. They stay hidden
// until Set_Num uses them, and comparing the pointers proves that the same sprites are shown. The
// largest int32 has ten digits, and so has the smallest, since a minus sign gets no sprite.
TEST_F(SPR_Number_Test, MadeDigitsWaitHiddenAndAreTheOnesANumberShows) {
    SPR_Number n;
    n.Init_SPR_Number(parent_, 1);
    n.Make_Digits(SPR_Number::kInt_Digits);
    ASSERT_EQ(SPR_Number::kInt_Digits, static_cast<int>(n.Get_Container()->children().size()));
    std::vector<eng::Sprite*> made;
    for (int i = 0; i < SPR_Number::kInt_Digits; ++i) {
        ASSERT_NE(nullptr, n.Get_Digit(i)) << i;
        EXPECT_FALSE(n.Get_Digit(i)->visible()) << i;
        made.push_back(n.Get_Digit(i));
    }
    EXPECT_EQ(nullptr, n.Get_Digit(SPR_Number::kInt_Digits));

    // Any int32 fits in the digits made; showing one makes no other.
    n.Set_Num("2147483647");
    EXPECT_EQ(SPR_Number::kInt_Digits, static_cast<int>(n.Get_Container()->children().size()));
    for (int i = 0; i < SPR_Number::kInt_Digits; ++i) EXPECT_EQ(made[static_cast<size_t>(i)], n.Get_Digit(i)) << i;
    n.Set_Num("56");
    EXPECT_EQ("no_wb_05.png@0 no_wb_06.png@15 ", Shown(n));
    EXPECT_EQ(eng::Size(31, 30), n.Get_ContentSize());
    // A number longer than the digits made gets the rest on first use.
    n.Set_Num("123456789012");
    EXPECT_EQ(12, static_cast<int>(n.Get_Container()->children().size()));
}

}  // namespace
