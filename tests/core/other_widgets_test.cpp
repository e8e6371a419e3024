#include <gtest/gtest.h>

#include "Popup_Text.h"
#include "Util_ATL.h"
#include "Util_Ani_Gage.h"
#include "Util_EXP_Gage.h"
#include "Util_HP_Gage.h"
#include "support/Test_Env.h"

namespace {

class Other_Widgets_Test : public test::Engine_Test {
protected:
    void SetUp() override {
        Engine_Test::SetUp();
        scene_ = eng::create<eng::Scene>();
        eng::rt().runWithScene(scene_);
        host_ = eng::create<eng::Layer>();
        scene_->addChild(host_);
    }
    void Add_Picture(const char* name, int w, int h) {
        eng::Image img;
        img.width = w;
        img.height = h;
        img.rgba.assign(static_cast<size_t>(w * h * 4), 255);
        eng::rt().textures().addImage(img, name);
    }

    eng::Scene* scene_ = nullptr;
    eng::Layer* host_ = nullptr;
};

TEST_F(Other_Widgets_Test, ExpGaugeLevelUpRunsToFullThenFillsUnderTheNewMaximum) {
    Util_EXP_Gage exp;
    exp.Set_Exp(10, 0);  // before Init: ignored
    exp.Init(host_, 10, 20, 100, 8, 100, 50, 1.0f);
    ASSERT_NE(exp.Get_Bar(), nullptr);
    EXPECT_FLOAT_EQ(exp.Get_Bar()->contentSize().w, 50);

    exp.Set_Exp(30, 200);  // speed (30 + 200) / 1 s
    EXPECT_TRUE(logged("m_fExp_Speed : 230.000000"));
    exp.Process(0.1f);
    EXPECT_FLOAT_EQ(exp.Get_Bar()->contentSize().w, 73);
    exp.Process(0.1f);
    exp.Process(0.1f);
    EXPECT_FLOAT_EQ(exp.Get_Bar()->contentSize().w, 100) << "the old bar shows full";
    EXPECT_EQ(exp.Get_Exp(), 0);
    EXPECT_EQ(exp.Get_Exp_Max(), 200);
    exp.Process(0.1f);
    EXPECT_FLOAT_EQ(exp.Get_Bar()->contentSize().w, 23.0f / 200 * 100);
    exp.Process(0.1f);
    EXPECT_FLOAT_EQ(exp.Get_Exp(), 30) << "stops on the target given in the call";
    EXPECT_FLOAT_EQ(exp.Get_Bar()->contentSize().w, 15);
    exp.Process(1);
    EXPECT_FLOAT_EQ(exp.Get_Exp(), 30);

    exp.Set_Exp(10, 0);  // down again, in the fill time
    exp.Process(0.5f);
    EXPECT_FLOAT_EQ(exp.Get_Exp(), 20);
    exp.Process(0.6f);
    EXPECT_FLOAT_EQ(exp.Get_Exp(), 10);
}

TEST_F(Other_Widgets_Test, TextPopupFadesInStaysAndHides) {
    Popup_Text popup;
    EXPECT_FALSE(popup.Get_Visible());
    popup.Set_Text("ignored");  // before Init
    popup.Init_Popup_Text(host_);
    eng::Sprite* panel = popup.Get_Panel();
    EXPECT_EQ(panel->parent(), host_);
    EXPECT_EQ(panel->localZ(), 99999);
    EXPECT_FALSE(popup.Get_Visible());
    EXPECT_EQ(panel->color(), eng::Color3(42, 106, 42));

    popup.Set_Text("Hello");
    EXPECT_TRUE(popup.Get_Visible());
    EXPECT_EQ(popup.Get_Label()->text(), "Hello");
    EXPECT_EQ(panel->opacity(), 0);
    const eng::Size text = popup.Get_Label()->contentSize();
    EXPECT_EQ(panel->contentSize(), eng::Size(text.w + 15, text.h + 15));
    EXPECT_EQ(popup.Get_Label()->position(), eng::Vec2((text.w + 15) / 2, (text.h + 15) / 2));

    stepSeconds(0.2);
    EXPECT_EQ(panel->opacity(), 215);
    EXPECT_EQ(popup.Get_Label()->opacity(), 215);
    stepSeconds(2.1);
    EXPECT_TRUE(popup.Get_Visible());
    stepSeconds(0.2);
    EXPECT_FALSE(popup.Get_Visible());
    EXPECT_EQ(popup.Get_Label()->opacity(), 0);
}

TEST_F(Other_Widgets_Test, TextPopupCalledAgainRestartsItsFades) {
    Popup_Text popup;
    popup.Init_Popup_Text(host_);
    popup.Set_Text("First");
    stepSeconds(1.0);
    popup.Set_Text("Second message");
    EXPECT_EQ(popup.Get_Label()->text(), "Second message");
    EXPECT_EQ(popup.Get_Panel()->opacity(), 0);
    EXPECT_EQ(popup.Get_Label()->opacity(), 0);
    stepSeconds(0.1);
    EXPECT_NEAR(popup.Get_Panel()->opacity(), 107, 2);
    EXPECT_EQ(popup.Get_Label()->opacity(), popup.Get_Panel()->opacity()) << "text and panel fade together";
    stepSeconds(1.5);  // past the end of the first message
    EXPECT_TRUE(popup.Get_Visible());
    EXPECT_EQ(popup.Get_Label()->opacity(), 215) << "the first message's fade-out no longer runs";
    stepSeconds(0.9);
    EXPECT_FALSE(popup.Get_Visible());
}

TEST_F(Other_Widgets_Test, HpGaugeShowsTheChangeAndShrinksItAway) {
    eng::Sprite* parent = eng::Sprite::make();
    host_->addChild(parent);
    Util_HP_Gage hp;
    hp.Set_HP(10, 1);  // before Init: ignored
    hp.Init(parent, 5, 50, 100, 10, 100);
    EXPECT_FALSE(hp.Get_Change()->visible());
    EXPECT_EQ(hp.Get_BG()->color(), eng::Color3(0, 255, 0));
    EXPECT_EQ(hp.Get_Bar()->color(), eng::Color3(255, 0, 0));

    hp.Set_HP(60, 0.01f);
    EXPECT_EQ(hp.Get_HP(), 60);
    EXPECT_FLOAT_EQ(hp.Get_Bar()->contentSize().w, 60);
    EXPECT_TRUE(hp.Get_Change()->visible());
    EXPECT_FLOAT_EQ(hp.Get_Change()->contentSize().w, 60);
    EXPECT_FLOAT_EQ(hp.Get_Change()->boundingBox().maxX(), 5 + 60);
    hp.Process(0.5f);  // speed 60 x 100 x 0.01 per second
    EXPECT_FLOAT_EQ(hp.Get_Change_Width(), 30);
    hp.Process(1);
    EXPECT_EQ(hp.Get_Change_Width(), 0);
    EXPECT_FALSE(hp.Get_Change()->visible());

    hp.Set_HP(500, 1);
    EXPECT_EQ(hp.Get_HP(), 100) << "clamped to the maximum";
    hp.Set_HP(20, 1);
    EXPECT_FLOAT_EQ(hp.Get_Change_Width(), 20) << "a drop shows the new value as the change";
    hp.Set_Visible(false);
    EXPECT_FALSE(hp.Get_BG()->visible());
    EXPECT_FALSE(hp.Get_Bar()->visible());
    EXPECT_TRUE(hp.Get_Change()->visible());
}

TEST_F(Other_Widgets_Test, AnimatedGaugeRunsToItsNewValueTickByTick) {
    Add_Picture("gauge_bar.png", 200, 162);
    Util_Ani_Gage* gauge = Util_Ani_Gage::create();
    host_->addChild(gauge);
    gauge->Init("gauge_bar.png", 0, 100, 200, 18, 1, 2, 0.5f, 0);
    eng::Sprite* bar = gauge->Get_Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parent(), gauge);
    EXPECT_EQ(bar->scaleX(), 0.5f);
    EXPECT_EQ(bar->scaleY(), 1.0f);
    EXPECT_EQ(bar->contentSize().w, 0);

    gauge->setNew(50);
    gauge->Set_Run(0.1f);  // 5 per tick
    step(4, 10);
    EXPECT_FLOAT_EQ(gauge->Get_Rate(), 20);
    EXPECT_FLOAT_EQ(bar->contentSize().w, 40);
    step(20, 10);
    EXPECT_FLOAT_EQ(gauge->Get_Rate(), 50);
    EXPECT_FLOAT_EQ(bar->contentSize().w, 100);

    gauge->setPercent(1.5f);
    EXPECT_FLOAT_EQ(gauge->Get_Rate(), 150);
    gauge->setRate(80);
    EXPECT_FLOAT_EQ(bar->contentSize().w, 160);
    gauge->setVisible(false);
    EXPECT_FALSE(bar->visible());
    EXPECT_TRUE(gauge->visible()) << "the gauge layer keeps its visibility";
}

TEST_F(Other_Widgets_Test, AnimatedStripCyclesItsNineFrames) {
    Add_Picture("gauge_strip.png", 200, 162);
    Util_Ani_Gage* gauge = Util_Ani_Gage::create();
    host_->addChild(gauge);
    gauge->Init("gauge_strip.png", 50, 100, 200, 18, 1, 1, 1, 1);
    std::vector<float> tops;
    for (int tick = 0; tick < 60; ++tick) {
        step(1, 10);
        const float y = gauge->Get_Bar()->textureRect().y;
        if (tops.empty() || tops.back() != y) tops.push_back(y);
    }
    ASSERT_GE(tops.size(), 10u);
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(tops[i], static_cast<float>(i % 9) * 18) << i;
    EXPECT_EQ(gauge->Get_Bar()->textureRect().w, 100);
}

TEST_F(Other_Widgets_Test, AtlasNumberRollsWithoutCommas) {
    Util_ATL atl;
    EXPECT_FALSE(atl.Process(1));
    atl.Init(host_, 12, 34);
    eng::AtlasLabel* label = atl.Get_ATL();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "0");
    EXPECT_EQ(label->anchor(), eng::Vec2(0, 0.5f));
    EXPECT_EQ(label->position(), eng::Vec2(12, 34));
    atl.Set_Number(1234567, true, 2);
    EXPECT_FALSE(atl.Process(0.25f));
    EXPECT_TRUE(atl.Process(0.25f));
    EXPECT_EQ(label->text(), "1234567");
    atl.Set_Number(42, false, 1);
    EXPECT_EQ(label->text(), "42");
    atl.Set_Visible(false);
    EXPECT_FALSE(label->visible());
}

}  // namespace
