/*
 * Drives two score display widgets, a rolling number label and a star gauge, and reads the outcome
 * off the engine label and sprite they expose. Both are inert until Init hangs their node on a
 * parent. The number then takes targets from Set_Number, and an animated one moves when Process is
 * given elapsed seconds; the gauge resizes its bar at once in Set_Gage. The fixture supplies the
 * parent node, and gauge tests register a picture first, except the one about a missing picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Util_Number.h"
#include "Util_Rank_Gage.h"
#include "support/Test_Env.h"

namespace {

class Score_Widgets_Test : public test::Engine_Test {
protected:
    void SetUp() override {
        // The engine has to be up before a node is created, and TearDown undoes the two in reverse
        // order.
        Engine_Test::SetUp();
        parent_ = eng::create<eng::Node>();
        // Takes the fixture's own reference to the parent, given back by the release in TearDown.
        parent_->retain();
    }
    void TearDown() override {
        parent_->release();
        Engine_Test::TearDown();
    }
    // The bar's picture: a 100 x 23 file.
    void Add_Gauge_Picture() {
        eng::Image img;
        img.width = 100;
        img.height = 23;
        // Four bytes per pixel, all 255, so 9200 bytes of opaque white.
        img.rgba.assign(100 * 23 * 4, 255);
        eng::rt().textures().addImage(img, "gauge_star.png");
    }

    eng::Node* parent_ = nullptr;
};

TEST_F(Score_Widgets_Test, NumberLabelIsMadeAsTheTopBarWantsIt) {
    Util_Number score;
    EXPECT_EQ(score.Get_TTF(), nullptr);
    EXPECT_FALSE(score.Process(1)) << "ignored before Init";
    // Dropped, since there is no label yet: after Init the text is still empty and no roll is
    // pending.
    score.Set_Number(5, false, 1);
    score.Init(parent_, 70, 748);
    eng::Label* label = score.Get_TTF();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parent(), parent_);
    EXPECT_EQ(label->text(), "");
    EXPECT_EQ(label->font(), "Arial");
    EXPECT_EQ(label->fontSize(), 24);
    EXPECT_EQ(label->anchor(), eng::Vec2(0.5f, 1));
    EXPECT_EQ(label->color(), eng::Color3::black());
    EXPECT_EQ(label->position(), eng::Vec2(70, 748));
    EXPECT_EQ(label->localZ(), 0);
    EXPECT_FALSE(score.Process(1)) << "the call before Init changed nothing";
}

TEST_F(Score_Widgets_Test, ScoreRollsUpToItsTargetInAThirdOfASecond) {
    Util_Number score;
    score.Init(parent_, 70, 748);
    score.Set_Number(0, false, 0.75f);
    // The third argument is a rate in whole rolls per second, so 3.0 means 1/3 s, or 20 frames of
    // 1/60 s, whatever the distance.
    score.Set_Number(1234, true, 3.0f);
    EXPECT_EQ(score.Get_TTF()->text(), "0");

    int arrivedAt = 0;
    int arrivals = 0;
    int last = -1;
    // Runs about three times as long as the roll needs, so that a second arrival would be counted
    // too.
    for (int frame = 1; frame <= 60; ++frame) {
        if (score.Process(1.0f / 60)) {
            ++arrivals;
            arrivedAt = frame;
        }
        // Rolls up without ever going back or past the target.
        std::string digits = score.Get_TTF()->text();
        // std::stoi stops at the first comma and would read "1,234" as 1.
        digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
        const int shown = std::stoi(digits);
        EXPECT_GE(shown, last);
        EXPECT_LE(shown, 1234);
        last = shown;
    }
    EXPECT_EQ(arrivals, 1);
    EXPECT_GE(arrivedAt, 20);
    EXPECT_LE(arrivedAt, 21) << "1/3 s, give or take the float sum of the frames";
    EXPECT_EQ(score.Get_TTF()->text(), "1,234");

    // A marker that a further write by Process would replace.
    score.Get_TTF()->setText("untouched");
    EXPECT_FALSE(score.Process(1.0f / 60));
    EXPECT_EQ(score.Get_TTF()->text(), "untouched") << "an arrived number is not rewritten";
}

TEST_F(Score_Widgets_Test, EveryRollTakesTheSameTime) {
    for (int target : {10, 1000, 900000}) {
        SCOPED_TRACE(target);
        Util_Number score;
        score.Init(parent_, 0, 0);
        // Rate 2 means half a second: 0.49 s falls just short and 0.51 s in total is past it, for
        // 10 as for 900000.
        score.Set_Number(target, true, 2.0f);
        EXPECT_FALSE(score.Process(0.49f));
        EXPECT_TRUE(score.Process(0.02f));
    }
}

TEST_F(Score_Widgets_Test, PlainSetShowsDigitsWithoutCommas) {
    Util_Number score;
    score.Init(parent_, 0, 0);
    score.Set_Number(999, false, 0.75f);
    EXPECT_EQ(score.Get_TTF()->text(), "999");
    score.Set_Number(1234, false, 0.75f);
    EXPECT_EQ(score.Get_TTF()->text(), "1234");
    EXPECT_FALSE(score.Process(1));
    EXPECT_EQ(score.Get_TTF()->text(), "1234") << "until an animated change rolls it";
    score.Set_Number(1300, true, 1);
    score.Process(1);
    EXPECT_EQ(score.Get_TTF()->text(), "1,300");
}

TEST_F(Score_Widgets_Test, RollDownStopsExactlyOnTheTarget) {
    Util_Number score;
    score.Init(parent_, 0, 0);
    score.Set_Number(5000, false, 1);
    score.Set_Number(2000, true, 3.0f);
    bool arrived = false;
    // Up to 0.48 s of frames, more than the 1/3 s needed; arrival is due around the 21st, at 0.336
    // s.
    for (int i = 0; i < 30 && !arrived; ++i) {
        arrived = score.Process(0.016f);
        // One below the target, which a downward roll that rounded past its end would show.
        EXPECT_NE(score.Get_TTF()->text(), "1,999");
    }
    EXPECT_TRUE(arrived);
    EXPECT_EQ(score.Get_TTF()->text(), "2,000");
}

TEST_F(Score_Widgets_Test, NewTargetDuringARollStartsFromTheShownValue) {
    Util_Number score;
    score.Init(parent_, 0, 0);
    score.Set_Number(1000, true, 2.0f);
    score.Process(0.25f);  // half way: 500
    EXPECT_EQ(score.Get_TTF()->text(), "500");
    // The roll restarts from the 500 on show, not from 0 or 1000, so half a second at rate 1 gives
    // 550.
    score.Set_Number(600, true, 1.0f);  // 100 to go, in 1 s
    EXPECT_FALSE(score.Process(0.5f));
    EXPECT_EQ(score.Get_TTF()->text(), "550");
    EXPECT_TRUE(score.Process(0.5f));
    EXPECT_EQ(score.Get_TTF()->text(), "600");
}

TEST_F(Score_Widgets_Test, CommasEveryThreeCharactersFromTheRight) {
    struct Case {
        int value;
        const char* text;
    };
    // Commas are placed by counting characters, not digits: -12 has three and gets none, while
    // -123 has four, so one lands right after the sign.
    const Case cases[] = {
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {2147483647, "2,147,483,647"},
        {-12, "-12"},
        {-123, "-,123"},  // the sign counts as a character
        {-1234, "-1,234"},
        {-123456, "-,123,456"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Util_Number n;
        n.Init(parent_, 0, 0);
        n.Set_Number(c.value, true, 1);
        EXPECT_TRUE(n.Process(1));
        EXPECT_EQ(n.Get_TTF()->text(), c.text);
    }
}

TEST_F(Score_Widgets_Test, ZeroRateEndsTheRollAtOnce) {
    Util_Number n;
    n.Init(parent_, 0, 0);
    // A rate of 0 gives no usable duration; the first Process call, however short, finishes the
    // roll.
    n.Set_Number(500, true, 0);
    EXPECT_TRUE(n.Process(0.016f));
    EXPECT_EQ(n.Get_TTF()->text(), "500");
}

TEST_F(Score_Widgets_Test, StarGaugeIsMadeFullOnItsParent) {
    Add_Gauge_Picture();
    Util_Rank_Gage gauge;
    EXPECT_EQ(gauge.Get_SPR(), nullptr);
    // Both calls come before the bar exists and leave no trace: after Init it is full, not at 10.
    gauge.Set_Gage(10);
    gauge.Set_Visible(true);
    gauge.Init(parent_, 40, 780, 60, 23, 9000, 9);
    eng::Sprite* bar = gauge.Get_SPR();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parent(), parent_);
    EXPECT_EQ(bar->localZ(), 9);
    EXPECT_EQ(bar->anchor(), eng::Vec2(0, 0.5f));
    EXPECT_EQ(bar->position(), eng::Vec2(40, 780));
    ASSERT_NE(bar->texture(), nullptr);
    EXPECT_EQ(bar->texture()->key(), "gauge_star.png");
    EXPECT_EQ(bar->textureRect(), eng::Rect(0, 0, 60, 23)) << "starts full";
    gauge.Set_Visible(false);
    EXPECT_FALSE(bar->visible());
    gauge.Set_Z(3);
    EXPECT_EQ(bar->localZ(), 3);
}

TEST_F(Score_Widgets_Test, StarGaugeReachesEachStarAtItsGradeScore) {
    Add_Gauge_Picture();
    // Grade scores of a stage; the gauge's maximum is the three-star score.
    const int grades[3] = {2000, 5000, 9000};
    Util_Rank_Gage gauge;
    gauge.Init(parent_, 40, 780, 60, 23, grades[2], 9);
    gauge.Set_Gage(0);
    EXPECT_EQ(gauge.Get_SPR()->contentSize().w, 0);
    for (int g : grades) {
        SCOPED_TRACE(g);
        // 2000 of 9000 gives 13.33, 5000 gives 33.33 and 9000 gives 60.
        const float star = 60.0f * static_cast<float>(g) / 9000.0f;  // the star mark's place along the bar
        gauge.Set_Gage(g - 1);
        EXPECT_LT(gauge.Get_SPR()->contentSize().w, star);
        gauge.Set_Gage(g);
        EXPECT_FLOAT_EQ(gauge.Get_SPR()->contentSize().w, star);
        // The bar is anchored at its left end, x 40, so its right edge is 40 plus the width.
        EXPECT_FLOAT_EQ(gauge.Get_SPR()->boundingBox().maxX(), 40 + star);
    }
    EXPECT_FLOAT_EQ(gauge.Get_SPR()->contentSize().w, 60) << "three stars: full";
}

TEST_F(Score_Widgets_Test, StarGaugeClampsAndAZeroMaximumIsEmpty) {
    Add_Gauge_Picture();
    struct Case {
        int maximum;
        int value;
        float width;
    };
    const Case cases[] = {
        {30000, -5, 0}, {30000, 15000, 30}, {30000, 40000, 60}, {0, 0, 0}, {0, 500, 0}, {0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.maximum) + " " + std::to_string(c.value));
        Util_Rank_Gage gauge;
        gauge.Init(parent_, 0, 0, 60, 23, c.maximum, 0);
        gauge.Set_Gage(c.value);
        EXPECT_FLOAT_EQ(gauge.Get_SPR()->textureRect().w, c.width);
        // With a maximum of 0 a plain value / maximum could be 0 / 0, which is NaN in floats.
        EXPECT_FALSE(std::isnan(gauge.Get_SPR()->contentSize().w));
        EXPECT_EQ(gauge.Get_SPR()->textureRect().h, 23);
    }
}

TEST_F(Score_Widgets_Test, SecondGaugeInitKeepsTheBar) {
    Add_Gauge_Picture();
    Util_Rank_Gage gauge;
    gauge.Init(parent_, 40, 780, 60, 23, 1000, 9);
    eng::Sprite* bar = gauge.Get_SPR();
    gauge.Set_Gage(500);
    gauge.Init(parent_, 10, 10, 120, 30, 2000, 2);
    EXPECT_EQ(gauge.Get_SPR(), bar);
    EXPECT_EQ(parent_->children().size(), 1u);
    EXPECT_EQ(bar->position(), eng::Vec2(40, 780)) << "the bar itself is left alone";
    // 1000 of the new maximum 2000 over the new width 120 gives 60, and the height is the new 30.
    gauge.Set_Gage(1000);
    EXPECT_EQ(bar->textureRect(), eng::Rect(0, 0, 60, 30)) << "the new sizes and maximum count";
}

TEST_F(Score_Widgets_Test, MissingGaugePictureDrawsNothingAndDoesNotCrash) {
    Util_Rank_Gage gauge;
    gauge.Init(parent_, 40, 780, 60, 23, 1000, 9);
    ASSERT_NE(gauge.Get_SPR(), nullptr);
    gauge.Set_Gage(500);
    EXPECT_EQ(gauge.Get_SPR()->contentSize(), eng::Size()) << "no white box in its place";
    EXPECT_TRUE(logged("gauge_star.png"));
}

}  // namespace
