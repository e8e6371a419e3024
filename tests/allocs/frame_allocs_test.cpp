// What a frame allocates: the draw walk into the CPU renderer with real fonts, texts that
// change every frame, sound effects, and the stage play scene's frames as a player goes.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "Alloc_Count.h"
#include "engine/audio.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/runtime.h"
#include "engine/sdl/soft_renderer.h"
#include "engine/sdl/text_raster.h"
#include "engine/shape.h"
#include "engine/sprite.h"
#include "support/Stage_Run.h"
#include "support/Test_Env.h"

namespace {

class Frame_Allocs_Test : public test::Engine_Test {
protected:
    void SetUp() override {
        test::Engine_Test::SetUp();
        text = std::make_shared<eng::sdl::TextRaster>();
        if (!text->ready()) GTEST_SKIP() << "no font installed (fonts-liberation)";
        soft = std::make_unique<eng::sdl::SoftRenderer>(480, 800, text);
        metrics = std::make_unique<eng::sdl::TtfTextMetrics>(text);
        eng::rt().setTextMetrics(metrics.get());
        eng::rt().setRenderer(soft.get());
        scene = eng::create<eng::Scene>();
        eng::rt().runWithScene(scene);
    }
    void TearDown() override {
        eng::rt().setRenderer(nullptr);
        eng::rt().setTextMetrics(nullptr);
        test::Engine_Test::TearDown();
    }
    // Allocations of one frame, updates and drawing.
    uint64_t Frame() {
        const uint64_t at = bench::Allocs();
        step();
        return bench::Allocs() - at;
    }

    std::shared_ptr<eng::sdl::TextRaster> text;
    std::unique_ptr<eng::sdl::SoftRenderer> soft;
    std::unique_ptr<eng::sdl::TtfTextMetrics> metrics;
    eng::Scene* scene = nullptr;
};

TEST_F(Frame_Allocs_Test, SettledSceneDrawsWithNothingAllocated) {
    // Children at several z under a clip of two boxes, texts longer than a string holds in
    // itself (one outlined), a polygon, sprites tinted and blended.
    eng::Shape* stencil = eng::Shape::make();
    stencil->addRect(eng::Vec2(0, 0), eng::Vec2(200, 300), eng::Color4(255, 255, 255, 255));
    stencil->addRect(eng::Vec2(150, 250), eng::Vec2(400, 500), eng::Color4(255, 255, 255, 255));
    eng::ClipNode* clip = eng::ClipNode::make(stencil);
    scene->addChild(clip, 1);
    for (int i = 0; i < 12; ++i) {
        eng::Sprite* s = eng::Sprite::make();
        s->setTextureRect(eng::Rect(0, 0, 40, 40));
        s->setColor(eng::Color3(static_cast<uint8_t>(20 * i), 90, 200));
        s->setPosition(30.0f * i, 20.0f * i);
        if (i % 3 == 0) s->setBlend(eng::Blend::additive());
        clip->addChild(s, (i * 7) % 5 - 2);
    }
    eng::Label* title = eng::Label::make("A text longer than sixteen bytes", "Arial", 22);
    title->setPosition(240, 700);
    scene->addChild(title, 3);
    eng::Label* boxed = eng::Label::make("Wrapped inside a box of two lines", "Arial", 18, eng::Size(160, 0));
    boxed->setOutline(eng::Color4(0, 0, 0, 255), 2);
    boxed->setPosition(240, 600);
    clip->addChild(boxed, 0);
    eng::Shape* poly = eng::Shape::make();
    poly->addPolygon({eng::Vec2(0, 0), eng::Vec2(80, 10), eng::Vec2(40, 90)}, eng::Color4(200, 40, 40, 180), 2,
                     eng::Color4(0, 0, 0, 255));
    poly->setPosition(300, 100);
    scene->addChild(poly, -1);
    for (int i = 0; i < 3; ++i) Frame();  // the textures' copies and the texts' renderings are made
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Frame(), 0u) << "frame " << i;
    EXPECT_GT(soft->framesDrawn(), 7u);
}

TEST_F(Frame_Allocs_Test, TextChangingEveryFrameAllocatesAtMostTwoOnceWarm) {
    // A score rolling: a new text in every frame, laid out and drawn once. Once the text
    // cache has dropped older renderings, their entries and pixels' room serve the new ones.
    eng::Label* score = eng::Label::make("0", "Arial", 24);
    score->setPosition(70, 748);
    scene->addChild(score);
    char buf[32];
    int value = 1000000;
    auto frame = [&] {
        std::snprintf(buf, sizeof buf, "%d", value++);
        score->setText(buf);
        return Frame();
    };
    for (int i = 0; i < 1500; ++i) frame();
    uint64_t most = 0, total = 0;
    for (int i = 0; i < 300; ++i) {
        const uint64_t n = frame();
        most = std::max(most, n);
        total += n;
    }
    // Only pixels' room beyond what the spares hold, and a bitmap's bookkeeping now and then.
    EXPECT_LE(most, 2u);
    EXPECT_LE(total, 300u);
}

TEST_F(Frame_Allocs_Test, EffectPlayedAgainAllocatesNothing) {
    ASSERT_TRUE(test::Write_File(writable() + "a_rather_long_effect_name.ogg", "x"));
    eng::rt().files().setAssetRoot(writable());
    eng::Audio& audio = eng::rt().audio();
    audio.playEffect("a_rather_long_effect_name.ogg");
    const uint64_t at = bench::Allocs();
    for (int i = 0; i < 50; ++i) audio.playEffect("a_rather_long_effect_name.ogg");
    EXPECT_EQ(bench::Allocs() - at, 0u);
    const std::vector<eng::Audio::Event> events = audio.events();
    ASSERT_EQ(events.size(), 51u);
    EXPECT_EQ(events.back().op, "effect");
    EXPECT_EQ(events.back().name, "a_rather_long_effect_name.ogg");
}

// The stage play scene drawn as the desktop window draws it, from the loader's last step to
// the settled result popup: most frames allocate nothing, and few more than a handful. A won
// game goes through play, the end bonus and the result popup.
TEST(Stage_Frame_Allocs, PlayFramesAllocateNothingAtTheMedianAndAtMostTenAtThe99th) {
    auto text = std::make_shared<eng::sdl::TextRaster>();
    if (!text->ready()) GTEST_SKIP() << "no font installed (fonts-liberation)";
    eng::sdl::TtfTextMetrics metrics(text);
    eng::sdl::SoftRenderer soft(480, 800, text);
    for (bool win : {true}) {
        test::Stage_Run run;
        run.Set_Drawing(&soft, &metrics);
        std::string error;
        ASSERT_TRUE(run.Launch(&error)) << error;
        std::vector<double> play;
        play.reserve(20000);
        uint64_t at = 0;
        test::Stage_Run::Hooks hooks;
        hooks.frame_start = [&](test::Stage_Run::Phase) { at = bench::Allocs(); };
        hooks.frame_end = [&](test::Stage_Run::Phase phase) {
            if (phase != test::Stage_Run::Phase::Loading) play.push_back(static_cast<double>(bench::Allocs() - at));
        };
        ASSERT_TRUE(run.Play(4, win, win ? 5 : 7, hooks, &error)) << error;
        ASSERT_GT(play.size(), 1000u);
        EXPECT_EQ(bench::Percentile(play, 0.5), 0) << (win ? "won" : "lost");
        EXPECT_LE(bench::Percentile(play, 0.99), 10) << (win ? "won" : "lost");
    }
}

}  // namespace
