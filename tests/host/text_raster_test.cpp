// Labels drawn with the real font: metrics, wrapping, alignment in the box, outline, the
// cache and characters that need a fallback font.
#include <gtest/gtest.h>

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
