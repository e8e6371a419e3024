// The screen check on small scenes drawn with the real fonts: each rule finds what it is about
// and names the nodes, and leaves alone what a screen means to show (a popup over a layer, an
// outlined or dimmed text, an exception of the list).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SPR_Number.h"
#include "Screen_Check.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/runtime.h"
#include "engine/sdl/text_raster.h"
#include "engine/sprite.h"
#include "support/Test_Env.h"

namespace {

using eng::Color3;
using eng::Vec2;

class Screen_Check_Test : public test::Engine_Test {
protected:
    void SetUp() override {
        test::Engine_Test::SetUp();
        text = std::make_shared<eng::sdl::TextRaster>();
        if (!text->ready()) GTEST_SKIP() << "no font installed (fonts-liberation)";
        metrics = std::make_unique<eng::sdl::TtfTextMetrics>(text);
        eng::rt().setTextMetrics(metrics.get());
        check = std::make_unique<Screen_Check>(text);
        scene = eng::create<eng::Scene>();
        scene->retain();
        root = New_Layer();
    }
    void TearDown() override {
        if (scene) scene->release();
        eng::rt().setTextMetrics(nullptr);
        test::Engine_Test::TearDown();
    }

    // A layer of its own under the scene's top layer (the check's "layers" are its children).
    eng::Layer* New_Layer() {
        eng::Layer* l = eng::create<eng::Layer>();
        if (!top) {
            top = eng::create<eng::Layer>();
            scene->addChild(top);
        }
        top->addChild(l);
        return l;
    }
    // An untextured rectangle, its lower left corner at `at`.
    static eng::Sprite* Panel(eng::Node* parent, eng::Rect r, Color3 c, uint8_t opacity = 255) {
        eng::Sprite* s = eng::Sprite::make();
        s->setTextureRect(eng::Rect(0, 0, r.w, r.h));
        s->setColor(c);
        s->setOpacity(opacity);
        s->setAnchor(0, 0);
        s->setPosition(r.x, r.y);
        if (parent) parent->addChild(s);
        return s;
    }
    static eng::Label* Text(eng::Node* parent, const std::string& t, Vec2 at, Color3 c = Color3::black(), float size = 24) {
        eng::Label* l = eng::Label::make(t, "Arial", size);
        l->setColor(c);
        l->setPosition(at);
        parent->addChild(l);
        return l;
    }
    std::vector<Screen_Problem> Check(const std::string& screen = "screen", const std::vector<Screen_Exception>& allowed = {}) {
        return check->Check(screen, scene, allowed);
    }
    static std::string Rules(const std::vector<Screen_Problem>& found) {
        std::string s;
        for (const Screen_Problem& p : found) s += (s.empty() ? "" : " ") + p.rule;
        return s;
    }
    static std::string Lines(const std::vector<Screen_Problem>& found) {
        std::string s;
        for (const Screen_Problem& p : found) s += p.Line() + "\n";
        return s;
    }

    std::shared_ptr<eng::sdl::TextRaster> text;
    std::unique_ptr<eng::sdl::TtfTextMetrics> metrics;
    std::unique_ptr<Screen_Check> check;
    eng::Scene* scene = nullptr;
    eng::Layer* top = nullptr;
    eng::Layer* root = nullptr;
};

TEST_F(Screen_Check_Test, AReadableScreenHasNoProblem) {
    eng::Sprite* panel = Panel(root, eng::Rect(40, 300, 400, 200), Color3(40, 30, 70));
    Text(panel, "Welcome back", Vec2(200, 150), Color3::white());
    Text(panel, "Tap to go on", Vec2(200, 60), Color3(255, 220, 0), 18);
    Text(root, "ver 1", Vec2(40, 780), Color3::white(), 14);
    eng::Sprite* image = Panel(nullptr, eng::Rect(0, 0, 200, 60), Color3(20, 90, 30));
    eng::SpriteItem* button = eng::SpriteItem::make(image, nullptr, nullptr, nullptr);
    button->setPosition(140, 100);
    Text(button, "Start", Vec2(100, 30), Color3::white());
    root->addChild(eng::Menu::make({button}));
    const std::vector<Screen_Problem> found = Check();
    EXPECT_TRUE(found.empty()) << Lines(found);
}

// Each rule on a scene made to break it: the rule, the text it names and what the text meets.
TEST_F(Screen_Check_Test, EachRuleFindsItsFaultAndNamesTheNodes) {
    struct Case {
        const char* rule;
        const char* other;  // a part of the other node's path, or of the detail
        std::function<void(eng::Layer* root)> build;
    };
    const Case kCases[] = {
        {"overlap", "Label \"Free gift\"",
         [](eng::Layer* root) {
             eng::Sprite* p = Panel(root, eng::Rect(0, 0, 480, 800), Color3::white());
             Text(p, "Sale ends", Vec2(240, 400));
             Text(p, "Free gift", Vec2(250, 404));
         }},
        {"covered", "Sprite",
         [](eng::Layer* root) {
             eng::Sprite* p = Panel(root, eng::Rect(0, 0, 480, 800), Color3::white());
             Text(p, "Your score", Vec2(240, 400));
             Panel(root, eng::Rect(250, 380, 60, 60), Color3(200, 40, 40));  // a star left on the score
         }},
        {"button", "SpriteItem",
         [](eng::Layer* root) {
             eng::Sprite* p = Panel(root, eng::Rect(0, 0, 480, 800), Color3::white());
             Text(p, "Last line of the terms", Vec2(240, 200));
             eng::SpriteItem* agree =
                 eng::SpriteItem::make(Panel(nullptr, eng::Rect(0, 0, 260, 70), Color3(250, 190, 30)), nullptr, nullptr, nullptr);
             agree->setPosition(240, 180);
             root->addChild(eng::Menu::make({agree}));
         }},
        {"off-screen", "edge",
         [](eng::Layer* root) {
             Panel(root, eng::Rect(0, 0, 480, 800), Color3::white());
             Text(root, "Cut at the edge", Vec2(30, 400));
         }},
        {"panel", "Sprite",
         [](eng::Layer* root) {
             Panel(root, eng::Rect(0, 0, 480, 800), Color3::white());
             eng::Sprite* tag = Panel(root, eng::Rect(200, 380, 60, 40), Color3(30, 30, 120));
             Text(tag, "Bahasa Indonesia", Vec2(30, 20), Color3::white(), 18);
         }},
        {"contrast", "Sprite",
         [](eng::Layer* root) {
             eng::Sprite* p = Panel(root, eng::Rect(0, 0, 480, 800), Color3(255, 255, 255));
             Text(p, "Pale on white", Vec2(240, 400), Color3(255, 235, 90));
         }},
        {"into", "Sprite",
         [](eng::Layer* root) {
             eng::Sprite* p = Panel(root, eng::Rect(0, 0, 480, 800), Color3::white());
             eng::Label* l = eng::Label::make("Bahasa Indonesia", "Arial", 18);
             l->setColor(Color3::black());
             l->setPosition(200, 400);
             const eng::Rect b = l->boundingBox();
             Panel(p, eng::Rect(b.maxX() - 6, 385, 30, 30), Color3(250, 250, 200));  // the radio button, under it
             p->addChild(l);
         }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.rule);
        scene->release();
        scene = eng::create<eng::Scene>();
        scene->retain();
        top = nullptr;
        root = New_Layer();
        c.build(root);
        const std::vector<Screen_Problem> found = Check();
        bool named = false;
        for (const Screen_Problem& p : found) {
            named = named || (p.rule == c.rule && p.node.find("Label \"") != std::string::npos &&
                              (p.other + " " + p.detail).find(c.other) != std::string::npos);
        }
        EXPECT_TRUE(named) << Lines(found);
    }
}

// The HUD's fault: a translucent band drawn over a white hint makes it unreadable, and the
// band is named as what covers it; without the band the hint reads.
TEST_F(Screen_Check_Test, ATranslucentBandOverATextIsFound) {
    Panel(root, eng::Rect(0, 0, 480, 800), Color3(90, 60, 140));
    Text(root, "Tap a piece to smash it", Vec2(240, 20), Color3::white(), 18);
    EXPECT_EQ("", Rules(Check()));
    eng::Layer* hud = New_Layer();
    Panel(hud, eng::Rect(0, 0, 480, 100), Color3(107, 63, 160), 200);
    const std::vector<Screen_Problem> found = Check();
    EXPECT_NE(Rules(found).find("covered"), std::string::npos) << Lines(found);
    EXPECT_NE(Rules(found).find("contrast"), std::string::npos) << Lines(found);
}

// A popup over another layer hides what lies behind it: not a fault. The same picture in the
// text's own layer is one (a badge left over a label).
TEST_F(Screen_Check_Test, TextsWhollyBehindAnotherLayerAreNotOnTheScreen) {
    Panel(root, eng::Rect(0, 0, 480, 800), Color3::white());
    Text(root, "Stage 12", Vec2(240, 400));
    eng::Layer* popup = New_Layer();
    Panel(popup, eng::Rect(140, 350, 200, 100), Color3(244, 237, 200));
    EXPECT_EQ("", Rules(Check())) << Lines(Check());
    Panel(root, eng::Rect(140, 350, 200, 100), Color3(40, 120, 200));
    EXPECT_NE(Rules(Check()).find("covered"), std::string::npos) << Lines(Check());
}

// An outline makes a text read on any picture; a dim drawn over the whole screen puts what lies
// behind it out of focus on purpose. Neither needs a contrast of its own.
TEST_F(Screen_Check_Test, OutlinedAndDimmedTextsNeedNoContrastOfTheirOwn) {
    Panel(root, eng::Rect(0, 0, 480, 800), Color3::white());
    eng::Label* outlined = Text(root, "Level up", Vec2(240, 500), Color3::white(), 30);
    outlined->setOutline(eng::Color4(40, 20, 0, 255), 3);
    EXPECT_EQ("", Rules(Check())) << Lines(Check());

    Text(root, "Grey on white", Vec2(240, 300), Color3(190, 190, 190));
    EXPECT_EQ("contrast", Rules(Check())) << Lines(Check());
    eng::Layer* dim = New_Layer();
    Panel(dim, eng::Rect(0, 0, 480, 800), Color3::black(), 80);
    EXPECT_EQ("", Rules(Check())) << Lines(Check());
}

// Digit numbers (SPR_Number's digit sprites) are texts: one over a label is an overlap.
TEST_F(Screen_Check_Test, DigitNumbersAreTextsToo) {
    eng::Image white;
    white.width = 20;
    white.height = 28;
    white.rgba.assign(20 * 28 * 4, 0);
    for (int y = 4; y < 24; ++y) {
        for (int x = 5; x < 15; ++x) {
            for (int c = 0; c < 4; ++c) white.rgba[(static_cast<size_t>(y) * 20 + x) * 4 + c] = 255;
        }
    }
    eng::Texture* tex = eng::rt().textures().addImage(white, "digit_test");
    for (int d = 0; d <= 10; ++d) {
        eng::SpriteFrame f;
        f.texture = tex;
        f.rect = eng::Rect(0, 0, 20, 28);
        f.original = eng::Size(20, 28);
        char name[32];
        std::snprintf(name, sizeof name, "no_wb_%02d.png", d);
        f.name = name;
        eng::rt().frames().addFrame(name, f);
    }
    EXPECT_TRUE(SPR_Number::Is_Digit_Frame("no_wb_07.png"));
    EXPECT_FALSE(SPR_Number::Is_Digit_Frame("no_wb_7.png"));
    EXPECT_FALSE(SPR_Number::Is_Digit_Frame("block_cracker_01.png"));

    Panel(root, eng::Rect(0, 0, 480, 800), Color3(30, 30, 60));
    SPR_Number count;
    count.Init_SPR_Number(root, 1);
    count.Set_Num("17");
    count.Set_Position(Vec2(240, 400));
    EXPECT_EQ("", Rules(Check())) << Lines(Check());
    Text(root, "Goal", Vec2(240, 405), Color3::white());
    const std::vector<Screen_Problem> found = Check();
    ASSERT_NE(Rules(found).find("overlap"), std::string::npos) << Lines(found);
    EXPECT_NE(Lines(found).find("\"17\""), std::string::npos) << Lines(found);
}

// The list of what screens mean to show: a match on the screen, the rule and both paths lets a
// problem go; anything else is still reported.
TEST_F(Screen_Check_Test, ExceptionsLetOnlyWhatTheyName) {
    eng::Sprite* p = Panel(root, eng::Rect(0, 0, 480, 800), Color3::white());
    p->setName("board");
    Text(p, "Sale ends", Vec2(240, 400));
    Text(p, "Free gift", Vec2(250, 404));
    const std::string path = Screen_Check::Path(p->children().front());
    EXPECT_EQ("Layer > Layer > Sprite#board > Label", path);
    const std::vector<Screen_Exception> allowed = {{"shop_*", "overlap", "*Sprite#board > Label", "*", "a sticker on purpose"}};
    EXPECT_EQ("", Rules(Check("shop_jewels", allowed)));
    EXPECT_EQ("overlap", Rules(Check("title", allowed)));
    const std::vector<Screen_Exception> other_rule = {{"*", "contrast", "*", "*", "not this one"}};
    EXPECT_EQ("overlap", Rules(Check("shop_jewels", other_rule)));
}

}  // namespace
