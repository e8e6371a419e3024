// The OpenGL ES renderer, headless through EGL (Mesa's llvmpipe): every feature drawn in one
// scene after another, each compared with the CPU rasteriser (kParityShare of the pixels within
// kParityTolerance; scenes that differ more go to build/render-parity/), and what is its own:
// each atlas uploaded once, quads batched by texture, blend pair and clip, textures outliving
// the renderer or the renderer outliving them; and what both keep of a texture: their own copy
// alone, within a budget.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <functional>

#include "engine/gles/gles_renderer.h"
#include "engine/gles/headless_gl.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/sdl/soft_renderer.h"
#include "engine/sdl/text_raster.h"
#include "engine/shape.h"
#include "engine/sprite.h"
#include "host/Render_Parity.h"
#include "support/Test_Env.h"
#include "support/Test_Picture.h"

namespace {

using eng::Blend;
using eng::Color3;
using eng::Color4;
using eng::Rect;
using eng::Vec2;

// One context for the whole program, as the host keeps one.
eng::gles::HeadlessGl* Context(std::string& error) {
    // Both statics are set up on the first call alone, `why` first because open writes into it. If
    // open fails, the null pointer and its reason are kept, so later tests get the same message
    // instead of another try.
    static std::string why;
    static std::unique_ptr<eng::gles::HeadlessGl> gl = eng::gles::HeadlessGl::open(&why);
    error = why;
    return gl.get();
}

// A picture with something to see everywhere: colour ramps, a diagonal pattern and alpha that
// steps, so that sampling, tint and blending show in every pixel.
eng::Image Pattern(int w, int h, int seed) {
    eng::Image img;
    img.width = w;
    img.height = h;
    // The cast comes first so that the product is worked out in size_t rather than int. Rows
    // follow each other without padding, four bytes to a pixel.
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
            // The ramp runs from 0 in the first column to 255 in the last: with w = 64, x = 21
            // gives 21 * 255 / 63 = 85. The max keeps a picture one pixel wide from dividing by
            // zero.
            p[0] = uint8_t(x * 255 / std::max(1, w - 1));
            p[1] = uint8_t(y * 255 / std::max(1, h - 1));
            // Diagonal stripes nine pixels apart, four dark and five bright. The seed shifts them,
            // so pictures of one size still differ from each other.
            p[2] = uint8_t((x + y + seed) % 9 < 4 ? 40 : 220);
            // Alpha changes in blocks of 4 by 4 pixels and one diagonal of blocks in three is
            // see-through: with seed 0, x = 0, y = 0 gives 120 and x = 4 gives 255. No pixel is
            // wholly transparent, so each one leaves a trace when drawn with normal alpha.
            p[3] = uint8_t((x / 4 + y / 4 + seed) % 3 == 0 ? 120 : 255);
        }
    }
    return img;
}

// Holds both renderers at the same size, 480 by 800, with one text rasteriser between them, so a
// difference in a text comes from how it is drawn and not from how its glyphs were made.
// Expect_Alike runs a frame through each and compares the snapshots; tests of batching, uploads
// and copies read the counters of `gles` after Draw instead.
class Gles_Renderer_Test : public test::Engine_Test {
protected:
    // The order counts: the context has to be current before GlesRenderer::create makes its first
    // GL call. A failed ASSERT here makes gtest skip the test body but still run TearDown, which
    // therefore has to cope with members that were never set.
    void SetUp() override {
        test::Engine_Test::SetUp();
        std::string error;
        eng::gles::HeadlessGl* gl = Context(error);
        ASSERT_TRUE(gl) << "no headless OpenGL ES: " << error;
        ASSERT_TRUE(gl->makeCurrent());
        text = std::make_shared<eng::sdl::TextRaster>();
        metrics = std::make_unique<eng::sdl::TtfTextMetrics>(text);
        // The runtime gets a plain pointer while the fixture keeps the ownership, so TearDown has
        // to take it back before `metrics` is destroyed.
        eng::rt().setTextMetrics(metrics.get());
        gles = eng::gles::GlesRenderer::create(480, 800, text, &error);
        ASSERT_TRUE(gles) << error;
        soft = std::make_unique<eng::sdl::SoftRenderer>(480, 800, text);
    }
    // Takes the runtime's pointers to the renderer and the metrics away first, then lets the base
    // class clean up, and drops the GL renderer last of all, while the context is still current.
    // Releasing the context before gles.reset() would leave the renderer's GL deletions without a
    // context to act on.
    void TearDown() override {
        eng::rt().setRenderer(nullptr);
        eng::rt().setTextMetrics(nullptr);
        test::Engine_Test::TearDown();
        gles.reset();
        std::string error;
        if (eng::gles::HeadlessGl* gl = Context(error)) gl->release();
    }

    void Draw(eng::Node* root, eng::Renderer& r) { test::Draw_Alone(root, r); }

    // Draws a frame with both renderers and expects them alike.
    void Expect_Alike(const std::string& name, const std::function<void(eng::Renderer&)>& frame) {
        // The frame runs twice, once for each renderer, so whatever it captures must give the same
        // drawing the second time. Nothing is compared until both are done.
        frame(*soft);
        frame(*gles);
        const eng::Image a = soft->snapshot(), b = gles->snapshot();
        const test::Picture_Difference d = test::Compare_Pictures(a, b);
        // The failure is not fatal: a test that compares several frames in a loop goes on to the
        // next one, and each bad frame leaves a picture under its own name. Two frames with the
        // same name would overwrite each other's picture.
        if (!d.agree()) {
            const std::string out = test::Parity_Dir() + "scene_" + name + ".png";
            test::Write_Comparison(a, b, out);
            ADD_FAILURE() << name << ": " << d.describe() << "; soft | gles | differences in " << out;
        }
    }
    // One tree serves both renderers, so a node must not change by being drawn.
    void Expect_Alike(const std::string& name, eng::Node* root) {
        Expect_Alike(name, [&](eng::Renderer& r) { Draw(root, r); });
    }

    // The texture is registered with the runtime under `key`, and the pointer returned does not
    // own it. A second picture under the same key replaces the first, so a test gives each of its
    // pictures a key of its own.
    eng::Texture* Texture(const std::string& key, int w, int h, int seed = 0) {
        return eng::rt().textures().addImage(Pattern(w, h, seed), key);
    }

    // Shared by the metrics and both renderers. Text is thus measured with the same rasteriser
    // that draws it.
    std::shared_ptr<eng::sdl::TextRaster> text;
    std::unique_ptr<eng::sdl::TtfTextMetrics> metrics;
    // TearDown resets this one by hand, as it must go before the context is released; the other
    // members can wait for the fixture's destructor.
    std::unique_ptr<eng::gles::GlesRenderer> gles;
    std::unique_ptr<eng::sdl::SoftRenderer> soft;
};

// Two opaque colours, the second as a band 160 high from y = 320 to 480, so that see-through
// drawing is checked over more than one background. Children added to the returned node come after
// both layers and are drawn over them.
eng::Node* Backdrop() {
    eng::Node* root = eng::create<eng::Node>();
    root->addChild(eng::ColorLayer::make(Color4(40, 70, 110, 255)));
    eng::ColorLayer* band = eng::ColorLayer::make(Color4(230, 200, 60, 255), eng::Size(480, 160));
    band->setPosition(0, 320);
    root->addChild(band);
    return root;
}

TEST_F(Gles_Renderer_Test, SpritesTintedFadedScaledTurnedAndFlippedMatchTheCpuRasteriser) {
    eng::Texture* tex = Texture("pattern", 64, 48);
    eng::Node* root = Backdrop();
    for (int i = 0; i < 60; ++i) {
        // Eight steps of four across and three of six down keep the cut inside the 64 by 48
        // picture: it ends at 24 + 32 = 56 and 12 + 24 = 36 at most.
        eng::Sprite* s = eng::Sprite::withTexture(tex, Rect(float(i % 4) * 8, float(i % 3) * 6, 32, 24));
        // 71 and 113 share no factor with 440 and 760, so the 60 sprites get 60 different places
        // in both directions. The odd fractions keep them off whole pixels, where differences in
        // sampling would hide.
        s->setPosition(17.3f + float((i * 71) % 440), 23.7f + float((i * 113) % 760));
        // The steps repeat after 7 and 5 sprites, the flips after 3 and 4. As these numbers share
        // no factor, the features meet in changing combinations; both flips come together at i =
        // 9, for example.
        s->setScale(0.4f + float(i % 7) * 0.6f, 0.5f + float(i % 5) * 0.5f);
        s->setRotation(float(i * 29 % 360));
        // Stays within a byte: the last sprite has 60 + 59 * 3 = 237.
        s->setOpacity(uint8_t(60 + i * 3));
        s->setColor(Color3(uint8_t(255 - i * 2), 255, uint8_t(128 + i)));
        s->setFlipX(i % 3 == 0);
        s->setFlipY(i % 4 == 1);
        s->setAnchor(float(i % 3) * 0.5f, float(i % 2));
        root->addChild(s);
    }
    // Untextured panels, as the popups draw them.
    eng::Sprite* panel = eng::Sprite::make();
    panel->setTextureRect(Rect(0, 0, 200, 120));
    panel->setColor(Color3(244, 237, 200));
    panel->setOpacity(200);
    panel->setRotation(15);
    panel->setPosition(240, 500);
    root->addChild(panel);
    Expect_Alike("sprites", root);
}

// Half-transparent shapes make both mistakes visible: a pixel drawn by two neighbours comes out
// stronger, and one drawn by neither shows the backdrop.
TEST_F(Gles_Renderer_Test, CellsAndTrianglesSharingEdgesThroughPixelCentresMatchTheCpuRasteriser) {
    // Pixels on a shared edge go to one shape only, the same one in both renderers.
    eng::Texture* tex = Texture("cell", 52, 52, 6);
    eng::Node* root = Backdrop();
    for (int i = 0; i < 72; ++i) {
        eng::Sprite* s = i % 3 ? eng::Sprite::withTexture(tex) : eng::Sprite::make();
        // Without a texture this rect gives the cell its size, so that it meets its textured
        // neighbours edge to edge.
        if (i % 3 == 0) s->setTextureRect(Rect(0, 0, 52, 52));
        s->setAnchor(0, 0);
        s->setOpacity(128);
        // A step of 52 from 10.5 puts the edges at 10.5, 62.5, 114.5 and so on, each exactly on a
        // pixel centre. Nine columns end at 478.5 and eight rows at 616.5, all on the screen.
        s->setPosition(10.5f + float(i % 9) * 52, 200.5f + float(i / 9) * 52);
        root->addChild(s);
    }
    // The two triangles share the diagonal from (40.5, 40.5) to (140.5, 140.5), which goes through
    // the centre of each pixel on its way.
    eng::Shape* halves = eng::Shape::make();
    halves->addPolygon({Vec2(40.5f, 40.5f), Vec2(140.5f, 40.5f), Vec2(140.5f, 140.5f)}, Color4(255, 255, 255, 128));
    halves->addPolygon({Vec2(40.5f, 40.5f), Vec2(140.5f, 140.5f), Vec2(40.5f, 140.5f)}, Color4(255, 255, 255, 128));
    root->addChild(halves);
    Expect_Alike("shared_edges", root);
}

TEST_F(Gles_Renderer_Test, AtlasFramesStoredTurnedAndTrimmedNeverShowTheirNeighbours) {
    // An atlas whose frames sit edge to edge with loud neighbours; frames turned in it and trimmed.
    eng::Image img = Pattern(64, 64, 3);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        const size_t px = i / 4, x = px % 64, y = px / 64;
        // Magenta lines lie right beside the frames cut below: the upright one takes columns 0 to
        // 19 with magenta from 20, the turned one 23 to 42 with magenta on both sides. Sampling
        // that reaches one texel too far brings in a colour the backdrop does not have.
        if ((x >= 20 && x <= 22) || (y >= 20 && y <= 22) || x == 43 || y == 43) {
            img.rgba[i] = 255, img.rgba[i + 1] = 0, img.rgba[i + 2] = 255, img.rgba[i + 3] = 255;
        }
    }
    eng::Texture* tex = eng::rt().textures().addImage(std::move(img), "atlas");
    struct Frame {
        const char* name;
        Rect rect;
        // When this is set, `rect` still gives the width and height of the upright picture, so the
        // area taken up in the atlas has the two swapped.
        bool rotated;
        Vec2 offset;
        eng::Size original;
    };
    const Frame frames[] = {
        {"upright.png", Rect(0, 0, 20, 20), false, Vec2(), eng::Size(20, 20)},
        {"turned.png", Rect(23, 0, 12, 20), true, Vec2(), eng::Size(12, 20)},  // stored 20 wide, 12 high
        {"trimmed.png", Rect(44, 23, 20, 20), false, Vec2(3, -2), eng::Size(30, 28)},
        {"turned_trimmed.png", Rect(0, 23, 20, 20), true, Vec2(-2, 1), eng::Size(26, 24)},
    };
    for (const Frame& f : frames) {
        eng::SpriteFrame sf;
        sf.texture = tex;
        sf.rect = f.rect;
        sf.rotated = f.rotated;
        sf.offset = f.offset;
        sf.original = f.original;
        sf.name = f.name;
        eng::rt().frames().addFrame(f.name, sf);
    }
    eng::Node* root = Backdrop();
    // Runs on through all three loops, 36 sprites in six rows of six, and decides the place and
    // the flip.
    int i = 0;
    for (const Frame& f : frames) {
        for (float scale : {1.0f, 2.0f, 3.7f}) {
            for (float rotation : {0.0f, 90.0f, 33.0f}) {
                eng::Sprite* s = eng::Sprite::withFrame(f.name);
                s->setScale(scale);
                s->setRotation(rotation);
                // Each frame has nine combinations of scale and rotation, an odd number, so a
                // combination that is unflipped for one frame is flipped for the next.
                s->setFlipX(i % 2 == 1);
                s->setPosition(50.0f + float(i % 6) * 78.0f, 60.0f + float(i / 6) * 125.0f);
                root->addChild(s);
                ++i;
            }
        }
    }
    // The digits label cuts cells out of a turned frame.
    eng::AtlasLabel* digits = eng::AtlasLabel::make("0123", "turned.png", 4, 5, '0');
    // Cells of 4 by 5 go three across and four down the upright 12 by 20 frame, so the four digits
    // do not fit in one row. Enlarged four times, a cell taken from the wrong place in the turned
    // frame is easy to see.
    digits->setScale(4);
    digits->setPosition(400, 40);
    root->addChild(digits);
    Expect_Alike("atlas_frames", root);
}

TEST_F(Gles_Renderer_Test, EveryBlendPairMatchesTheCpuRasteriser) {
    eng::Texture* tex = Texture("glow", 40, 40, 5);
    // The game's pairs first (normal, screen, additive, the raw 775/1), then other GL pairs,
    // one that OpenGL ES 2 refuses and one it does not know: both drawn as normal alpha.
    const Blend blends[] = {Blend::normal(),
                            Blend::screen(),
                            Blend::additive(),
                            Blend(775, 1),
                            Blend(eng::gl::DST_COLOR, eng::gl::ZERO),
                            Blend(eng::gl::ZERO, eng::gl::ONE_MINUS_SRC_COLOR),
                            Blend(eng::gl::ONE, eng::gl::ONE),
                            Blend(eng::gl::SRC_ALPHA, eng::gl::ONE_MINUS_SRC_ALPHA),
                            Blend(eng::gl::ONE_MINUS_DST_ALPHA, eng::gl::DST_ALPHA),
                            Blend(0x0308, eng::gl::ONE),
                            Blend(eng::gl::ONE, 0x0308),
                            Blend(12345, 1)};
    eng::Node* root = Backdrop();
    int row = 0;
    for (const Blend& b : blends) {
        // Four samples of each pair: the texture at full opacity, at half, and tinted at 40, then
        // a plain white quad at 40.
        for (int k = 0; k < 4; ++k) {
            eng::Sprite* s = k == 3 ? eng::Sprite::make() : eng::Sprite::withTexture(tex);
            if (k == 3) s->setTextureRect(Rect(0, 0, 40, 40));
            s->setBlend(b);
            s->setScale(1.5f);
            s->setOpacity(uint8_t(k == 0 ? 255 : k == 1 ? 128 : 40));
            s->setColor(k == 2 ? Color3(255, 120, 40) : Color3(255, 255, 255));
            // The quads are 40 * 1.5 = 60 wide and high and lie 110 and 64 apart, so none touches
            // another and each one blends with the backdrop alone.
            s->setPosition(60.0f + float(k) * 110.0f, 30.0f + float(row) * 64.0f);
            root->addChild(s);
        }
        ++row;
    }
    Expect_Alike("blend_pairs", root);
}

TEST_F(Gles_Renderer_Test, ClipsOfOneRectangleUnionsAndNestingsMatchTheCpuRasteriser) {
    eng::Texture* tex = Texture("clipped", 32, 32, 1);
    // Fills the clip with half-transparent sprites that cross its edges: a union that drew
    // its overlap twice would show.
    auto fill = [tex](eng::Node* parent, Vec2 at) {
        for (int i = 0; i < 6; ++i) {
            eng::Sprite* s = eng::Sprite::withTexture(tex);
            // About 99 wide but 45 apart, so the sprites overlap each other as well as the edges
            // of the clip.
            s->setScale(3.1f);
            s->setOpacity(150);
            s->setRotation(float(i * 20));
            s->setPosition(at.x + float(i % 3) * 45.0f, at.y + float(i / 3) * 45.0f);
            parent->addChild(s);
        }
        eng::Label* l = eng::Label::make("Clipped text", "Arial", 26);
        l->setPosition(at.x + 45, at.y + 20);
        parent->addChild(l);
    };
    auto clip = [](std::initializer_list<Rect> rects) {
        // The rectangles are wholly transparent: they give the clip its area and are not meant to
        // be seen.
        eng::Shape* stencil = eng::Shape::make();
        for (const Rect& r : rects) stencil->addRect(r.origin(), Vec2(r.maxX(), r.maxY()), Color4(0, 0, 0, 0));
        return eng::ClipNode::make(stencil);
    };
    eng::Node* root = Backdrop();
    // One rectangle (a scissor), on fractional edges.
    eng::ClipNode* one = clip({Rect(10.4f, 10.6f, 130.2f, 110.5f)});
    fill(one, Vec2(30, 30));
    root->addChild(one);
    // A union of overlapping rectangles (the stencil).
    eng::ClipNode* both = clip({Rect(170, 10, 100, 80), Rect(230, 50, 100, 90)});
    // The two rectangles share the square from (230, 50) to (270, 90). The sprites there must be
    // as strong as in the rest of the union.
    fill(both, Vec2(190, 30));
    root->addChild(both);
    // A union inside a rectangle, and a rectangle inside a union.
    eng::ClipNode* outer = clip({Rect(20, 200, 200, 150)});
    // Cut by the outer rectangle, x 20 to 220 and y 200 to 350, these leave 20 to 80 by 200 to 300
    // and 120 to 220 by 260 to 320.
    eng::ClipNode* inner = clip({Rect(0, 180, 80, 120), Rect(120, 260, 150, 60)});
    fill(inner, Vec2(30, 220));
    outer->addChild(inner);
    root->addChild(outer);
    eng::ClipNode* unionOuter = clip({Rect(250, 200, 100, 200), Rect(300, 180, 170, 60)});
    // What remains is again a union: 280 to 350 by 200 to 310 from the first outer rectangle, and
    // 300 to 430 by 190 to 240 from the second.
    eng::ClipNode* rectInner = clip({Rect(280, 190, 150, 120)});
    fill(rectInner, Vec2(280, 210));
    unionOuter->addChild(rectInner);
    // Back in the union once the inner clip is popped.
    eng::Sprite* after = eng::Sprite::withTexture(tex);
    // 32 * 8 = 256 across, wider and higher than the inner rectangle of 150 by 120, so an inner
    // clip still in force would cut it visibly.
    after->setScale(8);
    after->setOpacity(120);
    after->setPosition(330, 300);
    unionOuter->addChild(after, 5);
    root->addChild(unionOuter);
    // Clips that leave nothing: outside the screen, and two that do not meet.
    eng::ClipNode* gone = clip({Rect(-300, -300, 100, 100)});
    fill(gone, Vec2(100, 500));
    root->addChild(gone);
    eng::ClipNode* apart = clip({Rect(20, 450, 100, 100)});
    eng::ClipNode* apartInner = clip({Rect(200, 450, 100, 100)});
    fill(apartInner, Vec2(40, 470));
    apart->addChild(apartInner);
    root->addChild(apart);
    // A union of three, nested in another union.
    eng::ClipNode* three = clip({Rect(20, 600, 120, 60), Rect(100, 640, 120, 60), Rect(180, 580, 100, 100)});
    // Three rectangles against two make six pairs, of which four meet: 20 to 140 by 600 to 620, 60
    // to 140 by 620 to 660, 100 to 220 by 640 to 700 and 180 to 280 by 620 to 680. Some of these
    // overlap again, which must not draw a pixel twice.
    eng::ClipNode* threeInner = clip({Rect(0, 590, 160, 30), Rect(60, 620, 250, 90)});
    fill(threeInner, Vec2(40, 600));
    three->addChild(threeInner);
    root->addChild(three);
    Expect_Alike("clips", root);
    // Clips that leave nothing must be popped like the others, or the depth would not come back to
    // zero.
    EXPECT_EQ(gles->clipDepth(), 0);
}

TEST_F(Gles_Renderer_Test, PolygonsConvexAndConcaveWithBordersMatchTheCpuRasteriser) {
    eng::Node* root = Backdrop();
    eng::Shape* shapes = eng::Shape::make();
    // The dent is at (120, 100): the straight line between its neighbours passes x = 120 at about
    // y = 131. A fill that took the outline for convex would cover the part in between.
    shapes->addPolygon({Vec2(20, 20), Vec2(200, 40), Vec2(120, 100), Vec2(60, 200)}, Color4(0, 255, 0, 200), 3,
                       Color4(255, 0, 0, 255));  // concave, counter-clockwise
    shapes->addPolygon({Vec2(300, 20), Vec2(300, 200), Vec2(360, 200), Vec2(360, 80), Vec2(460, 80), Vec2(460, 20)},
                       Color4(255, 255, 255, 128));  // an L, clockwise
    std::vector<Vec2> hexagon;
    for (int i = 0; i < 6; ++i) {
        const float a = float(i) * 3.14159265f / 3.0f;
        hexagon.push_back(Vec2(240 + 90 * std::cos(a), 420 + 90 * std::sin(a)));
    }
    // The border is see-through, so pixels painted twice where its edges meet at the corners would
    // show up darker.
    shapes->addPolygon(hexagon, Color4(200, 60, 160, 255), 6, Color4(20, 20, 20, 180));
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
        // The radius alternates between 100 and 40 in steps of 36 degrees, starting with the tip
        // at (120, 750), which makes five tips and five dents.
        const float a = float(i) * 3.14159265f / 5.0f, r = i % 2 ? 40.0f : 100.0f;
        star.push_back(Vec2(120 + r * std::sin(a), 650 + r * std::cos(a)));
    }
    shapes->addPolygon(star, Color4(255, 220, 0, 230), 2, Color4(0, 0, 0, 255));
    shapes->addRect(Vec2(300, 600), Vec2(450, 760), Color4(0, 0, 0, 100));
    root->addChild(shapes);
    // A rotated, faded shape inside a clip.
    eng::Shape* stencil = eng::Shape::make();
    // The clip is 80 high, from 250 to 330. Turned by 25 degrees, the triangle's tip reaches about
    // y = 290 + 60 * cos 25 = 344, so the clip really cuts the shape and its border.
    stencil->addRect(Vec2(0, 250), Vec2(200, 330), Color4(0, 0, 0, 0));
    eng::ClipNode* clip = eng::ClipNode::make(stencil);
    eng::Shape* turned = eng::Shape::make();
    turned->addPolygon({Vec2(-60, -40), Vec2(60, -40), Vec2(0, 60)}, Color4(0, 200, 255, 255), 4, Color4(255, 255, 255, 255));
    turned->setPosition(100, 290);
    turned->setRotation(25);
    turned->setOpacity(180);
    clip->addChild(turned);
    root->addChild(clip);
    Expect_Alike("polygons", root);
}

TEST_F(Gles_Renderer_Test, TextsInEverySizeAlignmentOutlineAndTurnMatchTheCpuRasteriser) {
    eng::Node* root = Backdrop();
    float y = 780;
    for (float size : {13.0f, 16.0f, 20.0f, 26.0f, 34.0f, 54.0f}) {
        eng::Label* l = eng::Label::make("Level 12: 1,455 Größe", "Arial", size);
        l->setPosition(240, y);
        // The largest size, 54, gives 216, so the green value fits in a byte.
        l->setColor(Color3(255, uint8_t(size * 4), 40));
        root->addChild(l);
        y -= size * 1.4f;
    }
    const eng::HAlign aligns[] = {eng::HAlign::Left, eng::HAlign::Center, eng::HAlign::Right};
    for (int i = 0; i < 3; ++i) {
        // The sentence is far wider than 140 at this size and has to wrap, so the alignment shows
        // on several lines. The boxes stand 155 apart and do not touch.
        eng::Label* boxed = eng::Label::make("Collect the jellies before the moves run out!", "Arial", 18, eng::Size(140, 90),
                                             aligns[i], eng::VAlign::Center);
        boxed->setPosition(85.0f + float(i) * 155.0f, 400);
        root->addChild(boxed);
    }
    eng::Label* outlined = eng::Label::make("HANA", "Arial", 48);
    outlined->setOutline(Color4(60, 30, 10, 255), 3);
    outlined->setPosition(240, 250);
    root->addChild(outlined);
    eng::Label* turned = eng::Label::make("Turned and scaled", "Arial", 24);
    turned->setRotation(-20);
    turned->setScale(1.3f);
    turned->setPosition(240, 150);
    root->addChild(turned);
    eng::Label* faded = eng::Label::make("Faded 50 %", "Arial", 30);
    faded->setOpacity(128);
    faded->setPosition(240.4f, 60.6f);  // not on a whole pixel
    root->addChild(faded);
    Expect_Alike("texts", root);
}

TEST_F(Gles_Renderer_Test, TheFadeOverlayCoversEverythingWhateverTheClip) {
    eng::Texture* tex = Texture("faded", 32, 32, 2);
    // Nearly nothing and nearly opaque bring out rounding in the blending; 255 has to cover the
    // picture completely.
    for (uint8_t alpha : {uint8_t(1), uint8_t(77), uint8_t(128), uint8_t(254), uint8_t(255)}) {
        Expect_Alike("overlay_" + std::to_string(alpha), [&](eng::Renderer& r) {
            r.beginFrame(Color4(90, 40, 20, 255));
            // Two overlapping rectangles, so a union clip and not a single rectangle is in force
            // when the overlay comes.
            r.pushClip({Rect(0, 0, 100, 100), Rect(50, 50, 300, 300)});
            eng::DrawQuad q;
            q.texture = tex;
            q.texRect = Rect(0, 0, 32, 32);
            q.corners[0] = {10, 10};
            q.corners[1] = {460, 10};
            q.corners[2] = {460, 780};
            q.corners[3] = {10, 780};
            q.color = Color4(255, 255, 255, 255);
            r.drawQuad(q);
            // The overlay has to leave the clip aside and put it back afterwards. At (400, 700),
            // outside both rectangles, only the background under the overlay may be seen, though
            // both quads reach that far.
            r.drawOverlay(Color4(10, 20, 30, alpha));
            // Drawn after the overlay, still clipped.
            q.color = Color4(255, 0, 0, 100);
            r.drawQuad(q);
            r.popClip();
            r.endFrame();
        });
    }
}

TEST_F(Gles_Renderer_Test, DegenerateOffscreenAndBrokenShapesDrawNothingOrStayOnScreen) {
    eng::Texture* tex = Texture("broken", 8, 8);
    const float nan = std::nanf("");
    Expect_Alike("degenerate", [&](eng::Renderer& r) {
        r.beginFrame(Color4(1, 2, 3, 255));
        eng::DrawQuad q;
        q.texture = tex;
        q.texRect = Rect(0, 0, 8, 8);
        q.corners[0] = q.corners[1] = q.corners[2] = q.corners[3] = Vec2(10, 10);
        r.drawQuad(q);  // no area
        q.corners[0] = {-100, -100};
        q.corners[1] = {-50, -100};
        q.corners[2] = {-50, -50};
        q.corners[3] = {-100, -50};
        r.drawQuad(q);  // off the screen
        q.texRect = Rect(0, 0, 0, 8);
        q.corners[0] = {10, 10};
        q.corners[1] = {100, 10};
        q.corners[2] = {100, 100};
        q.corners[3] = {10, 100};
        r.drawQuad(q);  // an empty frame
        // It spans -50 to 50 by 3 to 403 on a picture of 8 by 8, so what is left to sample is 0 to
        // 8 by 3 to 8.
        q.texRect = Rect(-50, 3, 100, 400);
        r.drawQuad(q);  // a frame past its texture: clamped to it
        q.texRect = Rect(0, 0, 8, 8);
        // Comparisons with NaN are false, so a bounds test that looks for values outside the
        // screen lets such a corner through. Both renderers have to treat it alike.
        q.corners[2] = {nan, nan};
        q.corners[1] = {nan, 0};
        r.drawQuad(q);
        r.drawPolygon({{Vec2(0, 0), Vec2(nan, 1), Vec2(5, 5)}, Color4(255, 0, 0, 255), 0, Color4()});
        // Two points enclose no area, yet a border is asked for; both renderers must make the same
        // of it.
        r.drawPolygon({{Vec2(300, 300), Vec2(400, 300)}, Color4(255, 0, 0, 255), 4, Color4(0, 255, 0, 255)});
        r.popClip();  // one too many: ignored
        r.endFrame();
    });
    EXPECT_TRUE(logged("popClip without a clip"));
}

TEST_F(Gles_Renderer_Test, MoreQuadsThanOneBatchHoldsAreAllDrawn) {
    eng::Texture* tex = Texture("many", 16, 16, 4);
    eng::Node* root = eng::create<eng::Node>();
    // Past 16,383 quads the 16-bit indices of one batch run out.
    for (int i = 0; i < 17000; ++i) {
        eng::Sprite* s = eng::Sprite::withTexture(tex);
        // 120 in a row, 4 apart, span x = 2 to 478, and the last row lies at 141 * 5.5 + 3 =
        // 778.5, so all 17,000 are on the screen. At 4.8 wide they overlap slightly sideways,
        // which makes a wrong drawing order show.
        s->setPosition(float(i % 120) * 4.0f + 2, float(i / 120) * 5.5f + 3);
        s->setScale(0.3f);
        root->addChild(s);
    }
    Expect_Alike("many_quads", root);
    // The first call takes 16,383 quads, that is 65,532 corners, and the second the remaining 617.
    EXPECT_EQ(gles->lastFrame().drawCalls, 2);
    EXPECT_EQ(gles->lastFrame().shapes, 17000);
}

TEST_F(Gles_Renderer_Test, QuadsShareADrawCallUntilTextureBlendOrClipChanges) {
    eng::Texture* a = Texture("a", 16, 16);
    eng::Texture* b = Texture("b", 16, 16, 1);
    auto sprite = [](eng::Texture* t, Blend blend) {
        eng::Sprite* s = t ? eng::Sprite::withTexture(t) : eng::Sprite::make();
        if (!t) s->setTextureRect(Rect(0, 0, 10, 10));
        s->setBlend(blend);
        // This point lies inside each clip rectangle used below, so no sprite is left out of a
        // count for being clipped away.
        s->setPosition(100, 100);
        return s;
    };
    auto clip = [](std::initializer_list<Rect> rects) {
        eng::Shape* stencil = eng::Shape::make();
        for (const Rect& r : rects) stencil->addRect(r.origin(), Vec2(r.maxX(), r.maxY()), Color4(0, 0, 0, 0));
        return eng::ClipNode::make(stencil);
    };
    struct Case {
        const char* name;
        // A function, so that a scene is built when its turn comes and not with the table.
        std::function<eng::Node*()> scene;
        int drawCalls;
    };
    const Case cases[] = {
        {"one atlas, one blend pair",
         [&] {
             eng::Node* n = eng::create<eng::Node>();
             for (int i = 0; i < 50; ++i) n->addChild(sprite(a, Blend::normal()));
             return n;
         },
         1},
        {"untextured quads join the atlas's batch",
         [&] {
             eng::Node* n = eng::create<eng::Node>();
             for (int i = 0; i < 50; ++i) n->addChild(sprite(i % 2 ? a : nullptr, Blend::normal()));
             return n;
         },
         1},
        {"two atlases taking turns",
         [&] {
             eng::Node* n = eng::create<eng::Node>();
             // Each sprite changes the texture, and quads are not reordered to save calls since
             // that could change what covers what: ten sprites, ten calls.
             for (int i = 0; i < 10; ++i) n->addChild(sprite(i % 2 ? a : b, Blend::normal()));
             return n;
         },
         10},
        {"blend pairs taking turns",
         [&] {
             eng::Node* n = eng::create<eng::Node>();
             for (int i = 0; i < 10; ++i) n->addChild(sprite(a, i % 2 ? Blend::normal() : Blend::screen()));
             return n;
         },
         10},
        {"a one-rectangle clip in the middle",
         [&] {
             eng::Node* n = eng::create<eng::Node>();
             n->addChild(sprite(a, Blend::normal()));
             // One call before the clip, one for the two sprites in it and one after it.
             eng::ClipNode* c = clip({Rect(0, 0, 200, 200)});
             c->addChild(sprite(a, Blend::normal()));
             c->addChild(sprite(a, Blend::normal()));
             n->addChild(c);
             n->addChild(sprite(a, Blend::normal()));
             return n;
         },
         3},
        {"a union clip marks the stencil once",
         [&] {
             eng::Node* n = eng::create<eng::Node>();
             // One call marks the union in the stencil and one draws both sprites.
             eng::ClipNode* c = clip({Rect(0, 0, 120, 120), Rect(80, 80, 120, 120)});
             c->addChild(sprite(a, Blend::normal()));
             c->addChild(sprite(a, Blend::normal()));
             n->addChild(c);
             return n;
         },
         2},
        {"a clip with nothing drawn in it costs nothing",
         [&] {
             eng::Node* n = eng::create<eng::Node>();
             n->addChild(sprite(a, Blend::normal()));
             // The sprites on either side still share one call: a change of clip must not end the
             // batch until something is drawn under it.
             n->addChild(clip({Rect(0, 0, 120, 120), Rect(80, 80, 120, 120)}));
             n->addChild(sprite(a, Blend::normal()));
             return n;
         },
         1},
    };
    for (const Case& c : cases) {
        Draw(c.scene(), *gles);
        EXPECT_EQ(gles->lastFrame().drawCalls, c.drawCalls) << c.name;
    }
}

TEST_F(Gles_Renderer_Test, EachAtlasAndTextIsUploadedOnce) {
    eng::Texture* a = Texture("a", 16, 16);
    eng::Texture* b = Texture("b", 16, 16, 1);
    eng::Node* root = eng::create<eng::Node>();
    for (int i = 0; i < 20; ++i) root->addChild(eng::Sprite::withTexture(i % 2 ? a : b));
    eng::Label* label = eng::Label::make("Score", "Arial", 20);
    root->addChild(label);
    Draw(root, *gles);
    const int first = gles->lastFrame().uploads;
    // One each for the two atlases and the label.
    EXPECT_EQ(first, 3);
    for (int i = 0; i < 5; ++i) Draw(root, *gles);
    // `uploads` counts over the renderer's life, unlike `drawCalls`, which is counted per frame.
    // Five more frames leaving it unchanged means that nothing was uploaded again.
    EXPECT_EQ(gles->lastFrame().uploads, first);
    // A new text is a new upload; a texture replaced under its key is uploaded again.
    label->setText("Score 10");
    eng::rt().textures().addImage(Pattern(16, 16, 7), "a");
    // The old sprites were made with the texture that has just been replaced, so they go before
    // the next frame, and the new sprite looks the texture up by its key.
    root->removeAllChildren();
    root->addChild(eng::Sprite::withTexture(eng::rt().textures().find("a")));
    root->addChild(label);
    Draw(root, *gles);
    // One for the new text and one for the new picture under "a".
    EXPECT_EQ(gles->lastFrame().uploads, first + 2);
}

TEST_F(Gles_Renderer_Test, TexturesAndTheRendererGoInEitherOrder) {
    eng::Texture* tex = Texture("shared", 8, 8);
    eng::Sprite* s = eng::Sprite::withTexture(tex);
    s->setPosition(240, 400);
    // A second renderer draws the texture and goes first; the texture keeps a copy that
    // must not touch GL when it goes.
    std::string error;
    {
        // Lives in this inner block so that it is destroyed before `gles` and `soft` draw the same
        // texture.
        auto other = eng::gles::GlesRenderer::create(480, 800, text, &error);
        ASSERT_TRUE(other) << error;
        Draw(s, *other);
    }
    Draw(s, *gles);
    Draw(s, *soft);
    EXPECT_EQ(gles->lastFrame().textures, 1);
    // Now the texture goes first; its GL texture is deleted at the end of the next frame.
    eng::rt().runningScene()->removeAllChildren();
    eng::rt().textures().remove("shared");
    Draw(eng::create<eng::Node>(), *gles);
    EXPECT_EQ(gles->lastFrame().textures, 0);
    // GL keeps an error until it is read, so one raised by an earlier deletion would still turn up
    // here.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Gles_Renderer_Test, TextsTheFontCodeForgetsFreeTheirTextures) {
    // More texts than the font code keeps, then frames without them until it forgets them.
    eng::Node* root = eng::create<eng::Node>();
    // Six hundred different strings, so each needs a texture of its own, and all must last at
    // least to the end of the frame that draws them.
    for (int i = 0; i < 600; ++i) root->addChild(eng::Label::make(std::to_string(i), "Arial", 14));
    Draw(root, *gles);
    EXPECT_EQ(gles->lastFrame().textures, 600);
    eng::Node* empty = eng::create<eng::Node>();
    for (int i = 0; i < 130; ++i) Draw(empty, *gles);
    EXPECT_EQ(gles->lastFrame().textures, 0);
}

// A picture file in the writable folder, loaded as a texture (decoded only when drawn).
eng::Texture* File_Texture(const std::string& dir, const std::string& name, int w, int h, int seed) {
    const eng::Image p = Pattern(w, h, seed);
    // Joined without a separator, so `dir` has to end with one.
    const std::string path = dir + name;
    // EXPECT and not ASSERT, since gtest's ASSERT can stand only in functions that return nothing.
    // The callers check the pointer they get.
    EXPECT_TRUE(test::Write_File(path, test::Encode_Png(w, h, [&](int x, int y) {
                                     const uint8_t* c = &p.rgba[(static_cast<size_t>(y) * w + x) * 4];
                                     return Color4(c[0], c[1], c[2], c[3]);
                                 })));
    return eng::rt().textures().load(path);
}

TEST_F(Gles_Renderer_Test, EachRendererDrawsAFilesPixelsFromItsOwnCopyAlone) {
    eng::Texture* t = File_Texture(writable(), "atlas.png", 64, 32, 3);
    ASSERT_NE(t, nullptr);
    eng::Sprite* s = eng::Sprite::withTexture(t);
    s->setPosition(240, 400);
    s->setScale(3);
    Expect_Alike("file_texture", s);
    // Both drew it; neither left the decoded picture with the texture.
    EXPECT_EQ(gles->lastFrame().uploads, 1);
    // Only the renderers' own copies remain; drawing the file afresh after a copy has gone means
    // decoding it again.
    EXPECT_FALSE(t->decoded());
    // The pixels as the file has them: premultiplied, as drawn over black.
    const eng::Image want = Pattern(64, 32, 3);
    // Column 21 of row 10, with red 85, green 82, blue 220 and alpha 255.
    const uint8_t* p = &want.rgba[(static_cast<size_t>(10) * 64 + 21) * 4];
    // The sprite covers 192 by 96 around (240, 400), so its left edge is at 144 and its top at
    // 448. Picture rows run down while y runs up: pixel (21, 10) becomes a square of 3 by 3 whose
    // middle is at 144 + 63 + 1.5 = 208.5 and 448 - 30 - 1.5 = 416.5.
    const Color4 got = soft->pixelAt(Vec2(240 - 96 + 21 * 3 + 1.5f, 400 + 48 - 10 * 3 - 1.5f));
    EXPECT_NEAR(got.r, p[0] * p[3] / 255, 1);
    EXPECT_NEAR(got.g, p[1] * p[3] / 255, 1);
    EXPECT_NEAR(got.b, p[2] * p[3] / 255, 1);
}

TEST_F(Gles_Renderer_Test, CopiesPastTheBudgetGoLeastRecentlyDrawnFirstButNeverThoseOfTheFrame) {
    eng::Texture* t[4] = {File_Texture(writable(), "a.png", 32, 32, 0), File_Texture(writable(), "b.png", 32, 32, 1),
                          File_Texture(writable(), "c.png", 32, 32, 2), File_Texture(writable(), "d.png", 32, 32, 3)};
    ASSERT_TRUE(t[0] && t[1] && t[2] && t[3]);
    // A copy's bytes: the picture's for gles; for soft its tiles, as many for each pattern.
    eng::sdl::TileBitmap tiles[4];
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(tiles[i].build(*t[i]));
    // Equal sizes let one number, `one`, turn the bytes held into a count of copies.
    for (int i = 1; i < 4; ++i) ASSERT_EQ(tiles[i].bytes(), tiles[0].bytes());
    size_t one = 0;
    auto scene = [&](std::initializer_list<int> drawn) {
        eng::Node* root = eng::create<eng::Node>();
        for (int i : drawn) {
            eng::Sprite* s = eng::Sprite::withTexture(t[i]);
            s->setPosition(100 + 100 * i, 400);
            root->addChild(s);
        }
        return root;
    };
    struct Step {
        std::initializer_list<int> drawn;
        size_t held;  // copies kept once the frame has ended
    };
    // Each step starts from the copies the one before it left, so the order matters. With room for
    // two, the copies held are a b, then b c, then a b c for three steps, and at last b d.
    const Step steps[] = {
        {{0, 1}, 2},     // within the budget
        {{2}, 2},        // a made room: the oldest, drawn with b, first by key
        {{0, 1, 2}, 3},  // all three in one frame stay, past the budget
        {{}, 3},         // nothing to copy, so nothing goes
        {{1}, 3},        // drawn from the copy it has
        {{3}, 2},        // d makes room: a and c, the least recently drawn
    };
    auto run = [&](eng::Renderer& r, eng::TextureCopies& copies, const std::string& name) {
        // Four bytes a pixel make 4,096 for gles, so its budget is 8,192 for the steps.
        one = name == "soft" ? tiles[0].bytes() : 32 * 32 * 4;
        // Kept to be put back below: the soft renderer's copies belong to the class and not to one
        // renderer, so a small budget left there would reach beyond this test.
        const size_t budget = copies.budget();
        copies.setBudget(2 * one);
        for (const Step& st : steps) {
            Draw(scene(st.drawn), r);
            // The total covers all copies held, so the count comes out right just as long as these
            // four textures are all that has been drawn into them.
            EXPECT_EQ(copies.bytes(), st.held * one) << name << " after drawing " << st.drawn.size() << " textures";
        }
        // A copy made again draws as the first one did.
        Draw(scene({0, 1, 2, 3}), r);
        const eng::Image again = name == "soft" ? soft->snapshot() : gles->snapshot();
        copies.setBudget(budget);
        Draw(scene({0, 1, 2, 3}), r);
        const eng::Image kept = name == "soft" ? soft->snapshot() : gles->snapshot();
        // The second picture is drawn with the old budget back in place. Both come from the same
        // renderer, so they must be equal to the byte, with no tolerance.
        EXPECT_EQ(again.rgba, kept.rgba) << name;
    };
    run(*soft, eng::sdl::SoftRenderer::copies(), "soft");
    run(*gles, gles->copies(), "gles");
    EXPECT_FALSE(t[0]->decoded());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
