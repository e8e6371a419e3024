// A busy stage frame for the software renderer: about a thousand small sprites (pieces at
// 1:1, effects turned and scaled, screen-blended glows), a clipped board and a few labels.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/label.h"
#include "engine/node.h"
#include "engine/runtime.h"
#include "engine/sdl/soft_renderer.h"
#include "engine/sdl/text_raster.h"
#include "engine/shape.h"
#include "engine/sprite.h"

namespace {

// Builds an image of discs on a 52 pixel grid, the same cells Make_Stage cuts its sprites from.
// Red and green follow x and y, so the cells differ in colour.
eng::Texture* Make_Atlas() {
    eng::Image img;
    img.width = img.height = 256;
    img.rgba.resize(256 * 256 * 4);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            uint8_t* p = &img.rgba[(y * 256 + x) * 4];
            // Offsets run from -26 to 25 within a cell. On a cell's middle row, x = 2 gives 576
            // and is opaque, while x = 0 gives 676 and is clear.
            const int dx = x % 52 - 26, dy = y % 52 - 26;
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = 128;
            p[3] = dx * dx + dy * dy < 600 ? 255 : 0;  // round pieces with transparent corners
        }
    }
    return eng::rt().textures().addImage(std::move(img), "bench_atlas");
}

// only: one kind of sprite (0 upright pieces, 1 small, 2 turning, 3 glows), -1 all of them.
eng::Scene* Make_Stage(eng::Texture* atlas, int sprites, int only) {
    eng::Scene* scene = eng::create<eng::Scene>();
    scene->addChild(eng::ColorLayer::make(eng::Color4(40, 30, 60, 255)));
    eng::Shape* stencil = eng::Shape::make();
    stencil->addRect(eng::Vec2(0, 160), eng::Vec2(480, 658), eng::Color4(0, 0, 0, 0));
    eng::ClipNode* board = eng::ClipNode::make(stencil);
    scene->addChild(board);
    for (int i = 0; i < sprites; ++i) {
        // Walks a 4 by 4 block of whole cells: i = 6 takes column 2, row 1, so its rectangle
        // starts at (104, 52).
        eng::Sprite* s = eng::Sprite::withTexture(atlas, eng::Rect(float((i % 4) * 52), float((i / 4 % 4) * 52), 52, 52));
        s->setPosition(float(20 + (i * 37) % 440), float(170 + (i * 53) % 480));
        // Skipped sprites still use up their index, so a filtered run keeps the positions of the
        // full one: 1000 sprites with one kind chosen leave 250 on the board.
        if (only >= 0 && i % 4 != only) continue;
        switch (i % 4) {
            case 0: break;                     // a piece at rest
            case 1: s->setScale(0.6f); break;  // small pieces
            case 2:
                s->setRotation(float(i % 360));
                s->setScale(0.5f);
                break;  // turning debris
            case 3:
                s->setBlend(eng::Blend::screen());
                s->setScale(0.7f);
                s->setOpacity(180);
                break;  // glows
        }
        board->addChild(s);
    }
    for (int i = 0; i < 6; ++i) {
        eng::Label* l = eng::Label::make("Score 12,345", "Arial", 24);
        l->setPosition(240, float(700 + i * 15));
        scene->addChild(l);
    }
    return scene;
}

// The arguments are the sprite count and the kind filter. Atlas and scene are built before the
// loop, so only the frames are timed.
void BM_Stage_Frame(benchmark::State& state) {
    eng::rt().reset();
    auto text = std::make_shared<eng::sdl::TextRaster>();
    eng::sdl::SoftRenderer fb(480, 800, text);
    eng::Texture* atlas = Make_Atlas();
    eng::rt().runWithScene(Make_Stage(atlas, static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    eng::rt().setRenderer(&fb);
    for (auto _ : state) {
        eng::rt().drawFrame();
        benchmark::DoNotOptimize(fb.pixels());
    }
    // fb is a local, so the runtime has to let go of it before it goes out of scope.
    eng::rt().setRenderer(nullptr);
    eng::rt().reset();
}
// The run with no sprites gives the cost of the background, the empty clipped board and the labels
// alone.
BENCHMARK(BM_Stage_Frame)
    ->Args({1000, -1})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({1000, 2})
    ->Args({1000, 3})
    ->Args({0, -1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
