// Labels drawn with the real font: metrics, wrapping, alignment in the box, outline, the
// cache and its bounds, the open fonts, and characters that need a fallback font.
#include <gtest/gtest.h>

#include <set>

#include "engine/label.h"
#include "engine/node.h"
#include "engine/sdl/soft_renderer.h"
#include "engine/sdl/text_raster.h"
#include "support/Test_Env.h"

namespace {

using eng::Color4;
using eng::Vec2;

struct Ink {
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1, count = 0;
    bool any() const { return count > 0; }
};

// Where pixels differ from black (image coordinates).
Ink Find_Ink(const eng::sdl::SoftRenderer& fb, int threshold = 60) {
    Ink ink;
    for (int y = 0; y < fb.height(); ++y) {
        for (int x = 0; x < fb.width(); ++x) {
            Color4 c = fb.pixel(x, y);
            if (c.r + c.g + c.b < threshold) continue;
            ++ink.count;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxY = std::max(ink.maxY, y);
        }
    }
    return ink;
}

class Text_Raster_Test : public test::Engine_Test {
protected:
    void SetUp() override {
        test::Engine_Test::SetUp();
        text = std::make_shared<eng::sdl::TextRaster>();
        if (!text->ready()) GTEST_SKIP() << "no font installed (fonts-liberation)";
        fb = std::make_unique<eng::sdl::SoftRenderer>(480, 800, text);
        metrics = std::make_unique<eng::sdl::TtfTextMetrics>(text);
        eng::rt().setTextMetrics(metrics.get());
    }
    void TearDown() override {
        eng::rt().setTextMetrics(nullptr);
        test::Engine_Test::TearDown();
    }
    void Draw(eng::Node* root) { test::Draw_Alone(root, *fb); }

    std::shared_ptr<eng::sdl::TextRaster> text;
    std::unique_ptr<eng::sdl::SoftRenderer> fb;
    std::unique_ptr<eng::sdl::TtfTextMetrics> metrics;
};

TEST_F(Text_Raster_Test, UsesLiberationSansAndRealWidths) {
    EXPECT_NE(text->primaryFont().find("LiberationSans-Regular"), std::string::npos) << text->primaryFont();
    const eng::Size narrow = metrics->measure("iiii", "Arial", 24, eng::Size());
    const eng::Size wide = metrics->measure("WWWW", "Arial", 24, eng::Size());
    EXPECT_GT(wide.w, narrow.w * 2);  // the headless rule would make them equal
    EXPECT_EQ(narrow.h, wide.h);
    EXPECT_GT(narrow.h, 24 * 0.9f);
    EXPECT_LT(narrow.h, 24 * 1.5f);
    // Bigger text is wider; a line break adds a line.
    EXPECT_GT(metrics->measure("Start", "Arial", 32, {}).w, metrics->measure("Start", "Arial", 16, {}).w);
    EXPECT_FLOAT_EQ(metrics->measure("a\nb", "Arial", 20, {}).h, 2 * metrics->measure("a", "Arial", 20, {}).h);
}

TEST_F(Text_Raster_Test, WrapsWordsInsideTheBoxAndCutsLongWords) {
    const std::string words = "the quick brown fox jumps over the lazy dog";
    const std::vector<std::string> lines = text->wrapLines(words, 20, 120);
    ASSERT_GT(lines.size(), 2u);
    for (const std::string& l : lines) {
        EXPECT_LE(text->lineWidth(l, 20), 120.0f) << l;
        EXPECT_FALSE(l.empty());
    }
    std::string joined;
    for (const std::string& l : lines) joined += (joined.empty() ? "" : " ") + l;
    EXPECT_EQ(joined, words);
    // No spaces at all (as Chinese and Japanese texts are): cut between characters.
    const std::vector<std::string> cut = text->wrapLines(std::string(40, 'M'), 20, 100);
    ASSERT_GT(cut.size(), 3u);
    for (const std::string& l : cut) EXPECT_LE(text->lineWidth(l, 20), 100.0f);
    // A box narrower than one character still makes progress.
    EXPECT_EQ(text->wrapLines("MM", 20, 1).size(), 2u);
    // Label heights follow the wrapped lines.
    const eng::Size box = metrics->measure(words, "Arial", 20, eng::Size(120, 0));
    EXPECT_FLOAT_EQ(box.h, lines.size() * text->lineHeight(20));
}

TEST_F(Text_Raster_Test, LabelInkLandsInItsBoxWithItsAlignment) {
    struct Case {
        eng::HAlign h;
        const char* name;
    };
    for (Case c : {Case{eng::HAlign::Left, "left"}, Case{eng::HAlign::Center, "centre"}, Case{eng::HAlign::Right, "right"}}) {
        eng::Label* l = eng::Label::make("Hello", "Arial", 30, eng::Size(300, 100), c.h, eng::VAlign::Top);
        l->setAnchor(0, 0);
        l->setPosition(90, 400);  // box x 90..390, y 400..500
        l->setColor(eng::Color3(255, 255, 0));
        Draw(l);
        const Ink ink = Find_Ink(*fb);
        ASSERT_TRUE(ink.any()) << c.name;
        const float textW = text->lineWidth("Hello", 30);
        EXPECT_GE(ink.minX, 90) << c.name;
        EXPECT_LE(ink.maxX, 390) << c.name;
        EXPECT_GE(ink.minY, 300) << c.name;  // top of the box is image row 300
        EXPECT_LE(ink.maxY, 300 + text->lineHeight(30)) << c.name;
        const float expectedLeft = c.h == eng::HAlign::Left ? 90 : c.h == eng::HAlign::Center ? 240 - textW / 2 : 390 - textW;
        EXPECT_NEAR(ink.minX, expectedLeft, 4) << c.name;
        const Color4 sample = fb->pixel((ink.minX + ink.maxX) / 2, (ink.minY + ink.maxY) / 2);
        EXPECT_EQ(sample.b, 0) << c.name;  // yellow text, no blue anywhere
    }
}

TEST_F(Text_Raster_Test, OutlineDrawsAroundTheFillAndOpacityFadesIt) {
    eng::Label* l = eng::Label::make("O", "Arial", 48);
    l->setPosition(240, 400);
    l->setColor(eng::Color3(255, 255, 255));
    Draw(l);
    const Ink plain = Find_Ink(*fb);
    l->setOutline(Color4(255, 0, 0, 255), 2);
    Draw(l);
    const Ink outlined = Find_Ink(*fb);
    EXPECT_GT(outlined.count, plain.count);
    EXPECT_LE(outlined.minX, plain.minX - 1);
    int red = 0;
    for (int y = outlined.minY; y <= outlined.maxY; ++y) {
        for (int x = outlined.minX; x <= outlined.maxX; ++x) {
            Color4 c = fb->pixel(x, y);
            if (c.r > 200 && c.g < 60) ++red;
        }
    }
    EXPECT_GT(red, 20);
    // An outline colour with alpha 0 (the game's captions) shows nothing of it.
    l->setOutline(Color4(255, 0, 0, 0), 2);
    Draw(l);
    EXPECT_EQ(Find_Ink(*fb).count, plain.count);

    l->clearOutline();
    l->setOpacity(100);
    Draw(l);
    const Ink faded = Find_Ink(*fb, 1);
    int brightest = 0;
    for (int y = faded.minY; y <= faded.maxY; ++y) {
        for (int x = faded.minX; x <= faded.maxX; ++x) brightest = std::max<int>(brightest, fb->pixel(x, y).r);
    }
    EXPECT_NEAR(brightest, 100, 2);
}

TEST_F(Text_Raster_Test, CacheKeepsDrawnTextsAndForgetsIdleOnes) {
    eng::sdl::SoftRenderer small(32, 32, text);  // the cache is what counts here, not the picture
    eng::Label* l = eng::Label::make("0", "Arial", 20);
    l->setPosition(16, 16);
    eng::Scene* scene = eng::create<eng::Scene>();
    scene->addChild(l);
    eng::rt().runWithScene(scene);
    eng::rt().setRenderer(&small);
    eng::rt().drawFrame();
    const size_t one = text->cachedBlocks();
    eng::rt().drawFrame();
    EXPECT_EQ(text->cachedBlocks(), one);  // same text, same rendering
    // A countdown changes its text every frame: old renderings go once the cache is big.
    for (int i = 0; i < 800; ++i) {
        l->setText(std::to_string(i));
        eng::rt().drawFrame();
    }
    eng::rt().setRenderer(nullptr);
    EXPECT_LT(text->cachedBlocks(), 700u);
    EXPECT_GT(text->cachedBlocks(), 100u);  // the recent ones stay
}

TEST_F(Text_Raster_Test, CacheForgetsLargeRenderingsOnceTheirPixelsPassTheBudgetButNotThoseOfTheFrame) {
    eng::sdl::SoftRenderer small(32, 32, text);
    // Two pages of a long text, each a rendering of more than half the budget.
    auto page = [](int n) {
        std::string s;
        for (int i = 0; i < 60; ++i) s += "Page " + std::to_string(n) + " line " + std::to_string(i) + " of the terms\n";
        return s;
    };
    eng::Label* a = eng::Label::make(page(1), "Arial", 24, eng::Size(420, 0), eng::HAlign::Left);
    eng::Label* b = eng::Label::make(page(2), "Arial", 24, eng::Size(420, 0), eng::HAlign::Left);
    eng::Label* c = eng::Label::make("OK", "Arial", 24);
    eng::Scene* scene = eng::create<eng::Scene>();
    scene->addChild(a);
    scene->addChild(b);
    scene->addChild(c);
    eng::rt().runWithScene(scene);
    eng::rt().setRenderer(&small);
    eng::rt().drawFrame();
    const size_t budget = eng::sdl::TextRaster::cacheByteBudget();
    // Drawn in the frame: kept, past the budget, and not rendered again.
    ASSERT_GT(text->cachedBytes(), budget);
    const size_t blocks = text->cachedBlocks();
    eng::rt().drawFrame();
    EXPECT_EQ(text->cachedBlocks(), blocks);
    // The pages closed: at the end of the next frame the least recent go until the rest fit,
    // here one page; the button, drawn in that frame, stays.
    a->setVisible(false);
    b->setVisible(false);
    eng::rt().drawFrame();
    EXPECT_LE(text->cachedBytes(), budget);
    EXPECT_EQ(text->cachedBlocks(), 2u);
    a->setVisible(true);
    eng::rt().drawFrame();
    eng::rt().drawFrame();
    eng::rt().setRenderer(nullptr);
    EXPECT_EQ(text->cachedBlocks(), 2u);  // page 1 rendered again, page 2 gone, the button kept
}

TEST_F(Text_Raster_Test, SizesAndOutlinesOfAFaceShareOneOpenFont) {
    eng::Node* root = eng::create<eng::Node>();
    for (float size : {13.0f, 18.0f, 24.0f, 34.0f, 54.0f}) {
        eng::Label* l = eng::Label::make("Stage 12", "Arial", size);
        l->setPosition(240, 100 + size * 6);
        root->addChild(l);
        eng::Label* o = eng::Label::make("Stage 12", "Arial", size);
        o->setOutline(Color4(68, 24, 0, 255), 2);
        o->setPosition(240, 110 + size * 6);
        root->addChild(o);
    }
    Draw(root);
    EXPECT_GT(Find_Ink(*fb).count, 500);
    EXPECT_EQ(text->fontsOpened(), 1);
    EXPECT_EQ(text->openFonts(), 1);
}

TEST_F(Text_Raster_Test, FacesNoFrameAsksForAreClosedOnceManyAreOpen) {
    // A list of languages, each name in its own face, then a screen in one language.
    eng::Node* list = eng::create<eng::Node>();
    const char* names[][2] = {{"ko", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4"},
                              {"ja", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
                              {"zh-Hans", "\xE7\xAE\x80\xE4\xBD\x93\xE4\xB8\xAD\xE6\x96\x87"},
                              {"zh-Hant", "\xE7\xB9\x81\xE9\xAB\x94\xE4\xB8\xAD\xE6\x96\x87"},
                              {"th", "\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2"},
                              {"hi", "\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\x82\xE0\xA4\xA6\xE0\xA5\x80"},
                              {"en", "English"}};
    std::set<std::string> faces;
    float y = 100;
    for (const auto& n : names) {
        eng::Label* l = eng::Label::make(n[1], "Arial", 24);
        l->setLanguage(n[0]);
        l->setPosition(240, y += 60);
        list->addChild(l);
        const eng::sdl::TextRaster::FontFace f = text->fontFor(n[0]);
        faces.insert(f.path + "#" + std::to_string(f.index));
    }
    if (faces.size() <= 4) GTEST_SKIP() << "too few language fonts installed (tools/deps.sh)";
    Draw(list);
    EXPECT_EQ(text->openFonts(), static_cast<int>(faces.size()));
    eng::Label* only = eng::Label::make("Options", "Arial", 24);
    only->setPosition(240, 400);
    Draw(only);
    Draw(only);
    EXPECT_LE(text->openFonts(), 4);
    // A face closed is opened again when asked for, and draws as before.
    eng::Label* again = eng::Label::make(names[0][1], "Arial", 24);
    again->setLanguage("ko");
    again->setPosition(240, 400);
    Draw(again);
    const Ink first = Find_Ink(*fb);
    EXPECT_GT(first.count, 50);
    Draw(list);
    Draw(again);
    const Ink second = Find_Ink(*fb);
    EXPECT_EQ(second.count, first.count);
    EXPECT_EQ(second.minX, first.minX);
}

TEST_F(Text_Raster_Test, CharactersLiberationLacksComeFromAFallback) {
    // DejaVu Sans (fonts-dejavu-core) is always installed here and has the snowman.
    const bool haveDejaVu = [&] {
        for (const std::string& f : text->fontFiles()) {
            if (f.find("DejaVuSans.ttf") != std::string::npos) return true;
        }
        return false;
    }();
    if (!haveDejaVu) GTEST_SKIP() << "DejaVu Sans not installed";
    EXPECT_TRUE(text->covers(0x2603));
    EXPECT_FALSE(text->covers("en", 0x2603));
    EXPECT_TRUE(text->covers('A'));
    eng::Label* l = eng::Label::make("\xE2\x98\x83", "Arial", 40);  // U+2603
    l->setPosition(240, 400);
    Draw(l);
    EXPECT_GT(Find_Ink(*fb).count, 50);
    // The digits beside it come from the same font: a run is never split between fonts
    // where one font has all of it.
    const std::vector<eng::sdl::TextRaster::Run> runs = text->shapedRuns(
        "\xE2\x98\x83"
        "12",
        "en");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NE(runs[0].file.find("DejaVuSans.ttf"), std::string::npos);

    // Korean, Thai, Hindi: drawn when their fonts are installed, and never a crash otherwise.
    for (const char* s :
         {"\xEC\x8B\x9C\xEC\x9E\x91", "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA", "\xE0\xA4\xA8\xE0\xA4\xAE"}) {
        l->setText(s);
        Draw(l);
        EXPECT_GT(metrics->measure(s, "Arial", 40, {}).w, 0.0f);
    }
    // Broken UTF-8 is drawn as replacement characters, not read past the end.
    l->setText(std::string("ab\xE0\xA4", 4));
    Draw(l);
}

}  // namespace
