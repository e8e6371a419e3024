// The software renderer, pixel by pixel: sprites through transforms, atlas frames stored
// turned, blend factors on known colours, nested clips, polygons, overlay and PNG output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "engine/label.h"
#include "engine/node.h"
#include "engine/sdl/soft_renderer.h"
#include "engine/shape.h"
#include "engine/sprite.h"
#include "support/Test_Env.h"

namespace {

using eng::Color4;
using eng::Vec2;

// The colours go row by row from the top row, left to right, four bytes each in the order red,
// green, blue, alpha, and alpha is not multiplied in. px must hold exactly w * h entries; nothing
// here checks it.
eng::Image Make_Image(int w, int h, const std::vector<Color4>& px) {
    eng::Image img;
    img.width = w;
    img.height = h;
    for (const Color4& c : px) img.rgba.insert(img.rgba.end(), {c.r, c.g, c.b, c.a});
    return img;
}

::testing::AssertionResult Near(Color4 got, Color4 want, int tolerance = 1) {
    // Alpha takes no part in the comparison, so the 255 in the wanted colours below is only for
    // show. A channel may be off by the tolerance itself: with the default 1, 127 passes for 128
    // and 126 does not; with 0 the match is exact.
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b)) {
        return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ") want ("
                                             << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
    }
    return ::testing::AssertionSuccess();
}

class Soft_Renderer_Test : public test::Engine_Test {
protected:
    // GoogleTest makes a new fixture for each test, so clips and pixels do not carry over from one
    // test to the next. Two ways to read it back: pixelAt takes a point with y going up from the
    // bottom, pixel takes a column and a row counted from the top.
    eng::sdl::SoftRenderer fb{480, 800};

    void Draw(eng::Node* root) { test::Draw_Alone(root, fb); }
    // Covers the whole 480 x 800 screen with one untextured quad, its corners running
    // counterclockwise from the lower left. Whatever stays unpainted was therefore held back by a
    // clip or a blend, not by the shape.
    static void Solid(eng::sdl::SoftRenderer& r, Color4 c, eng::Blend b = eng::Blend::normal()) {
        eng::DrawQuad q;
        q.corners[0] = {0, 0};
        q.corners[1] = {480, 0};
        q.corners[2] = {480, 800};
        q.corners[3] = {0, 800};
        q.color = c;
        q.blend = b;
        r.drawQuad(q);
    }
};

// The 40 x 20 sprite turned by 90 degrees covers x 90 to 110 and y 180 to 220 around (100, 200),
// and the clip cuts it at x = 105. The white texel's centre lies at y = 210 and the green one's at
// 190, so the samples at 217 and 182, beyond those centres, show a single texel's colour, while y
// = 200 mixes both.
TEST_F(Soft_Renderer_Test, TintedRotatedClippedSpriteLandsOnItsPixels) {
    // Left texel opaque white, right texel half-transparent green.
    eng::Texture* tex =
        eng::rt().textures().addImage(Make_Image(2, 1, {Color4(255, 255, 255, 255), Color4(0, 255, 0, 128)}), "tiny");
    ASSERT_NE(tex, nullptr);
    eng::Sprite* s = eng::Sprite::withTexture(tex);
    s->setScale(20);     // 40 x 20
    s->setRotation(90);  // clockwise: the left texel goes to the top
    s->setPosition(100, 200);
    s->setColor(eng::Color3(128, 255, 255));
    eng::Shape* stencil = eng::Shape::make();
    stencil->addRect(Vec2(0, 0), Vec2(105, 800), Color4(0, 0, 0, 0));
    eng::ClipNode* clip = eng::ClipNode::make(stencil);
    clip->addChild(s);
    Draw(clip);

    const Color4 black(0, 0, 0, 255);
    EXPECT_TRUE(Near(fb.pixelAt({95, 217}), Color4(128, 255, 255, 255)));  // the white texel, tinted
    EXPECT_TRUE(Near(fb.pixelAt({91, 182}), Color4(0, 128, 0, 255)));      // green at half alpha on black
    const Color4 middle = fb.pixelAt({95, 200});                           // filtered between them
    // Halfway the red is about half of the tinted 128, near 64. The wide bounds leave room for
    // where in the pixel the sample falls and still rule out either texel alone.
    EXPECT_GT(middle.r, 10);
    EXPECT_LT(middle.r, 118);
    // x = 107 is inside the sprite, which reaches 110, so only the clip at 105 can keep this pixel
    // black.
    EXPECT_TRUE(Near(fb.pixelAt({107, 215}), black));  // past the clip
    EXPECT_TRUE(Near(fb.pixelAt({95, 221}), black));   // above the turned sprite
    EXPECT_TRUE(Near(fb.pixelAt({89, 200}), black));   // left of it
    EXPECT_TRUE(Near(fb.pixelAt({95, 179}), black));   // below it
    EXPECT_EQ(fb.clipDepth(), 0);
}

// The frame's rect gives the upright size, 2 x 1, though the texels it takes from the atlas are
// one column wide and two rows high. Scaled by 10 it covers x 230 to 250, so x = 232 shows the
// upper stored texel, red, and x = 248 the lower one, blue; flipping swaps them.
TEST_F(Soft_Renderer_Test, AtlasFrameStoredTurnedDrawsUprightAndFlips) {
    // A 2 x 1 picture stored turned clockwise: one column, its left texel on top.
    eng::Texture* tex =
        eng::rt().textures().addImage(Make_Image(3, 2,
                                                 {Color4(255, 0, 0, 255), Color4(9, 9, 9, 255), Color4(9, 9, 9, 255),
                                                  Color4(0, 0, 255, 255), Color4(9, 9, 9, 255), Color4(9, 9, 9, 255)}),
                                      "atlas");
    eng::SpriteFrame f;
    f.texture = tex;
    f.rect = eng::Rect(0, 0, 2, 1);
    f.rotated = true;
    f.original = eng::Size(2, 1);
    f.name = "turned.png";
    eng::rt().frames().addFrame("turned.png", f);
    eng::Sprite* s = eng::Sprite::withFrame("turned.png");
    s->setScale(10);  // 20 x 10, whole texels at 1:1 multiples
    s->setPosition(240, 400);
    eng::Sprite* flipped = eng::Sprite::withFrame("turned.png");
    flipped->setScale(10);
    flipped->setFlipX(true);
    flipped->setPosition(240, 300);
    eng::Node* root = eng::create<eng::Node>();
    root->addChild(s);
    root->addChild(flipped);
    Draw(root);

    EXPECT_TRUE(Near(fb.pixelAt({232, 400}), Color4(255, 0, 0, 255)));
    EXPECT_TRUE(Near(fb.pixelAt({248, 400}), Color4(0, 0, 255, 255)));
    EXPECT_TRUE(Near(fb.pixelAt({232, 300}), Color4(0, 0, 255, 255)));
    EXPECT_TRUE(Near(fb.pixelAt({248, 300}), Color4(255, 0, 0, 255)));
    // The grey neighbours in the atlas never bleed in, even at the frame's edge.
    EXPECT_TRUE(Near(fb.pixelAt({249.5f, 404.5f}), Color4(0, 0, 255, 255)));
}

// With its corner on whole units and no scale, texel centres meet pixel centres, so filtering must
// come down to a plain copy. That is why the tolerance is 0 here.
TEST_F(Soft_Renderer_Test, UnscaledSpriteCopiesItsTexelsExactly) {
    std::vector<Color4> px;
    for (int i = 0; i < 16; ++i) px.push_back(Color4(uint8_t(i * 16), uint8_t(255 - i * 16), uint8_t(i * 7), 255));
    eng::Texture* tex = eng::rt().textures().addImage(Make_Image(4, 4, px), "grid");
    eng::Sprite* s = eng::Sprite::withTexture(tex);
    s->setAnchor(0, 0);
    s->setPosition(10, 20);
    Draw(s);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Texel row 0 is the top: image row 800 - 20 - 4 + y.
            EXPECT_TRUE(Near(fb.pixel(10 + x, 776 + y), px[static_cast<size_t>(y * 4 + x)], 0)) << x << "," << y;
        }
    }
}

// The source is first multiplied by 128/255, giving about (100, 50, 25). Red then works out as 100
// + 100 * 127/255 = 150 for normal, 100 + 100 * (1 - 100/255) = 161 for screen and 100 * 100/255 =
// 39 for multiply. Additive scales the source by its alpha a second time: 100 + 100 * 128/255 =
// 150.
TEST_F(Soft_Renderer_Test, BlendFactorsOnKnownColours) {
    struct Case {
        const char* name;
        eng::Blend blend;
        Color4 want;
    };
    // Destination (100, 150, 200); source (200, 100, 50) at alpha 128, premultiplied as on the phone.
    const Case cases[] = {
        {"normal", eng::Blend::normal(), Color4(150, 125, 125, 255)},
        {"screen", eng::Blend::screen(), Color4(161, 171, 205, 255)},
        {"additive", eng::Blend::additive(), Color4(150, 175, 213, 255)},
        {"raw 775, 1", eng::Blend(775, 1), Color4(161, 171, 205, 255)},
        {"multiply", eng::Blend(eng::gl::DST_COLOR, eng::gl::ZERO), Color4(39, 30, 20, 255)},
        {"keep", eng::Blend(eng::gl::ZERO, eng::gl::ONE), Color4(100, 150, 200, 255)},
        {"unknown factors draw as normal", eng::Blend(12345, 1), Color4(150, 125, 125, 255)},
    };
    for (const Case& c : cases) {
        // A new frame for each case puts the known destination back; without it a case would blend
        // onto the result of the one before. The two opposite corners are read as well, to show
        // that the fill reaches the screen's edges.
        fb.beginFrame(Color4(100, 150, 200, 255));
        Solid(fb, Color4(200, 100, 50, 128), c.blend);
        fb.endFrame();
        EXPECT_TRUE(Near(fb.pixel(240, 400), c.want)) << c.name;
        EXPECT_TRUE(Near(fb.pixel(0, 0), c.want)) << c.name;
        EXPECT_TRUE(Near(fb.pixel(479, 799), c.want)) << c.name;
    }
}

// The rectangles of one pushClip are joined, and a nested pushClip is cut with what is already in
// force. Here that leaves two squares, x 50 to 100 and x 200 to 250, both with y 50 to 100.
TEST_F(Soft_Renderer_Test, NestedClipsIntersectAndUnionsNeverBlendTwice) {
    fb.beginFrame(Color4(0, 0, 0, 255));
    fb.pushClip({eng::Rect(0, 0, 100, 100), eng::Rect(200, 0, 100, 100)});
    fb.pushClip({eng::Rect(50, 50, 200, 100)});
    Solid(fb, Color4(255, 255, 255, 255));
    // These reads come in the middle of a frame, before endFrame, and must already show what was
    // drawn so far.
    EXPECT_TRUE(Near(fb.pixelAt({75, 75}), Color4(255, 255, 255, 255)));
    EXPECT_TRUE(Near(fb.pixelAt({225, 75}), Color4(255, 255, 255, 255)));
    EXPECT_TRUE(Near(fb.pixelAt({150, 75}), Color4(0, 0, 0, 255)));  // between the outer rects
    EXPECT_TRUE(Near(fb.pixelAt({75, 25}), Color4(0, 0, 0, 255)));   // outside the inner one
    EXPECT_TRUE(Near(fb.pixelAt({75, 125}), Color4(0, 0, 0, 255)));
    EXPECT_TRUE(Near(fb.pixelAt({49.5f, 75}), Color4(0, 0, 0, 255)));
    EXPECT_TRUE(Near(fb.pixelAt({50.5f, 75}), Color4(255, 255, 255, 255)));
    // Popping must bring back the outer pair of rectangles, not drop clipping altogether: the red
    // now reaches (25, 25), which the inner clip kept out, but still not the gap at x = 150.
    fb.popClip();
    Solid(fb, Color4(255, 0, 0, 255));
    EXPECT_TRUE(Near(fb.pixelAt({25, 25}), Color4(255, 0, 0, 255)));
    EXPECT_TRUE(Near(fb.pixelAt({150, 75}), Color4(0, 0, 0, 255)));
    fb.popClip();
    EXPECT_EQ(fb.clipDepth(), 0);

    // Overlapping rectangles of one clip: the overlap is drawn once.
    fb.beginFrame(Color4(0, 0, 0, 255));
    fb.pushClip({eng::Rect(0, 0, 100, 100), eng::Rect(50, 0, 100, 100)});
    Solid(fb, Color4(255, 255, 255, 128));
    // The overlap runs from x = 50 to 100. White at alpha 128 on black gives 128; a second pass
    // there would give 128 + 128 * 127/255, about 192, so equal pixels prove a single pass.
    EXPECT_TRUE(Near(fb.pixelAt({75, 50}), fb.pixelAt({25, 50}), 0));
    EXPECT_TRUE(Near(fb.pixelAt({25, 50}), Color4(128, 128, 128, 255)));
    fb.popClip();
    // An empty clip hides everything.
    fb.pushClip({});
    // An empty list of rectangles lets nothing through, unlike having no clip at all, so the grey
    // from the step before must survive this opaque green.
    Solid(fb, Color4(0, 255, 0, 255));
    fb.popClip();
    EXPECT_TRUE(Near(fb.pixelAt({25, 50}), Color4(128, 128, 128, 255)));
    fb.endFrame();
}

// At y = 150 the left edge has moved in to x = 125, so (110, 150) is inside the triangle's
// bounding box but outside its shape. At y = 190 the triangle spans x 145 to 155, so (150, 190) is
// black only because the clip ends at 180.
TEST_F(Soft_Renderer_Test, PolygonFillsInsideOnlyAndRespectsTheClip) {
    eng::Shape* tri = eng::Shape::make();
    tri->addPolygon({Vec2(100, 100), Vec2(200, 100), Vec2(150, 200)}, Color4(0, 255, 0, 255));
    eng::Shape* stencil = eng::Shape::make();
    stencil->addRect(Vec2(0, 0), Vec2(480, 180), Color4(0, 0, 0, 0));
    eng::ClipNode* clip = eng::ClipNode::make(stencil);
    clip->addChild(tri);
    Draw(clip);
    EXPECT_TRUE(Near(fb.pixelAt({150, 120}), Color4(0, 255, 0, 255)));
    EXPECT_TRUE(Near(fb.pixelAt({110, 150}), Color4(0, 0, 0, 255)));  // outside the left edge
    EXPECT_TRUE(Near(fb.pixelAt({150, 99}), Color4(0, 0, 0, 255)));
    EXPECT_TRUE(Near(fb.pixelAt({150, 190}), Color4(0, 0, 0, 255)));  // inside the shape, past the clip
    EXPECT_TRUE(Near(fb.pixelAt({150, 175}), Color4(0, 255, 0, 255)));
}

TEST_F(Soft_Renderer_Test, ColourLayerOpacityAndTheFadeOverlay) {
    eng::ColorLayer* layer = eng::ColorLayer::make(Color4(255, 255, 255, 255));
    Draw(layer);
    EXPECT_TRUE(Near(fb.pixelAt({1, 1}), Color4(255, 255, 255, 255)));
    fb.pushClip({eng::Rect(0, 0, 10, 10)});
    fb.drawOverlay(Color4(0, 0, 0, 128));  // covers the whole screen whatever the clip
    fb.popClip();
    // Black at alpha 128 leaves 255 * 127/255 = 127 of the white. This point is far outside the 10
    // x 10 clip, which shows that the overlay passes it by.
    EXPECT_TRUE(Near(fb.pixelAt({240, 400}), Color4(127, 127, 127, 255)));
    fb.drawOverlay(Color4(0, 0, 0, 255));
    EXPECT_TRUE(Near(fb.pixelAt({240, 400}), Color4(0, 0, 0, 255)));

    // Draw starts again from a cleared frame, so the black overlay above does not matter: white at
    // opacity 64 on black gives 64.
    layer->setOpacity(64);
    Draw(layer);
    EXPECT_TRUE(Near(fb.pixelAt({240, 400}), Color4(64, 64, 64, 255)));
}

// The edges lie exactly on pixel centres, where a careless inside test would count a centre for
// both neighbours or for neither. Drawn once a pixel is 128, drawn twice about 192, missed 0, and
// the comparison is exact.
TEST_F(Soft_Renderer_Test, ShapesSharingAnEdgeThroughPixelCentresNeitherGapNorOverlap) {
    // Half-transparent white on black: a pixel drawn twice comes out lighter, one missed black.
    const Color4 once(128, 128, 128, 255);
    fb.beginFrame(Color4(0, 0, 0, 255));
    // A grid of cells on half-pixel edges, as the editor lays out its 52-unit cells.
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            // Adding 52 to a half keeps it a half, which a float holds exactly, so neighbouring
            // cells share the very same edge. The grid covers x 10.5 to 218.5 and y 247.5 to
            // 455.5.
            const float x = 10.5f + float(col) * 52, y = 247.5f + float(row) * 52;
            eng::DrawQuad q;
            q.corners[0] = {x, y};
            q.corners[1] = {x + 52, y};
            q.corners[2] = {x + 52, y + 52};
            q.corners[3] = {x, y + 52};
            q.color = Color4(255, 255, 255, 128);
            fb.drawQuad(q);
        }
    }
    // Two triangles of one square, their diagonal through pixel centres.
    fb.drawPolygon({{Vec2(300.5f, 100.5f), Vec2(360.5f, 100.5f), Vec2(360.5f, 160.5f)}, Color4(255, 255, 255, 128), 0, Color4()});
    // The same diagonal as in the first triangle, now with the shape on its other side; the
    // centres on it must go to exactly one of the two.
    fb.drawPolygon({{Vec2(300.5f, 100.5f), Vec2(360.5f, 160.5f), Vec2(300.5f, 160.5f)}, Color4(255, 255, 255, 128), 0, Color4()});
    fb.endFrame();
    int wrong = 0;
    // Steps of one from a half land on pixel centres. The upper limits are left out, since centres
    // on the right and top edges do not belong to the shapes.
    for (float y = 247.5f; y < 247.5f + 208; y += 1) {
        for (float x = 10.5f; x < 10.5f + 208; x += 1) wrong += !Near(fb.pixelAt({x, y}), once, 0);
    }
    for (float y = 100.5f; y < 160.5f; y += 1) {
        for (float x = 300.5f; x < 360.5f; x += 1) wrong += !Near(fb.pixelAt({x, y}), once, 0);
    }
    EXPECT_EQ(wrong, 0);
    // Each shape owns the centres on its left and bottom edges, not those on its right and top.
    EXPECT_TRUE(Near(fb.pixelAt({10.5f + 208, 300}), Color4(0, 0, 0, 255), 0));
    EXPECT_TRUE(Near(fb.pixelAt({100, 247.5f + 208}), Color4(0, 0, 0, 255), 0));
    EXPECT_TRUE(Near(fb.pixelAt({9.5f, 300}), Color4(0, 0, 0, 255), 0));
    EXPECT_TRUE(Near(fb.pixelAt({100, 246.5f}), Color4(0, 0, 0, 255), 0));
}

// Pixels of the frame that are not `c`.
int Pixels_Not(const eng::sdl::SoftRenderer& r, Color4 c) {
    int n = 0;
    // Exact equality, without the tolerance of Near, so a single pixel touched by a stray edge is
    // counted.
    for (int y = 0; y < r.height(); ++y) {
        for (int x = 0; x < r.width(); ++x) n += r.pixel(x, y) == c ? 0 : 1;
    }
    return n;
}

// The quad is opaque and unlike the clear colour, so even one painted pixel shows. The point and
// the line have no area, and the two quads off the screen lie past opposite corners, to try both
// the lower and the upper bounds.
TEST_F(Soft_Renderer_Test, DegenerateAndOffscreenQuadsDrawNothing) {
    const Color4 clear(1, 2, 3, 255);
    // Comparisons with NaN are false, and turning it into an integer is undefined in C++, so such
    // a corner has to be caught before it becomes a pixel bound. One case mixes it with ordinary
    // corners, which alone would span the screen's height.
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        Vec2 corners[4];
    };
    const Case cases[] = {
        {"a point", {{10, 10}, {10, 10}, {10, 10}, {10, 10}}},
        {"a line", {{10, 10}, {200, 10}, {200, 10}, {10, 10}}},
        {"off the screen", {{-100, -100}, {-50, -100}, {-50, -50}, {-100, -50}}},
        {"beyond the far corner", {{500, 900}, {600, 900}, {600, 950}, {500, 950}}},
        {"a corner at NaN", {{0, 0}, {nan, 0}, {nan, nan}, {0, 800}}},
        {"every corner at NaN", {{nan, nan}, {nan, nan}, {nan, nan}, {nan, nan}}},
    };
    for (const Case& c : cases) {
        fb.beginFrame(clear);
        eng::DrawQuad q;
        for (int i = 0; i < 4; ++i) q.corners[i] = c.corners[i];
        q.color = Color4(250, 0, 0, 255);
        fb.drawQuad(q);
        fb.endFrame();
        EXPECT_EQ(0, Pixels_Not(fb, clear)) << c.what;
    }
}

// 1e30 is finite but far too large for an int, so the limits must be cut to the screen while they
// are still floats. The whole picture must come out filled, 480 * 800 pixels.
TEST_F(Soft_Renderer_Test, AHugeQuadIsBoundedByTheScreen) {
    fb.beginFrame(Color4(1, 2, 3, 255));
    eng::DrawQuad q;
    q.corners[0] = {-1e30f, -1e30f};
    q.corners[1] = {1e30f, -1e30f};
    q.corners[2] = {1e30f, 1e30f};
    q.corners[3] = {-1e30f, 1e30f};
    q.color = Color4(0, 200, 0, 255);
    fb.drawQuad(q);
    fb.endFrame();
    EXPECT_EQ(0, Pixels_Not(fb, Color4(0, 200, 0, 255))) << "every pixel, and nothing past them";
}

// Forwards to a renderer and reads a pixel after each call, so every shape is drawn alone.
class One_By_One : public eng::Renderer {
public:
    // Only a reference is kept, so the wrapped renderer must outlive this one.
    explicit One_By_One(eng::sdl::SoftRenderer& r) : r_(r) {}
    void beginFrame(Color4 c) override { r_.beginFrame(c); }
    // The value read is dropped; what counts is the reading, which makes the renderer finish the
    // shape before it takes the next. Leave it out and the shapes would be painted together again,
    // and the comparison below would compare a picture with itself. The clip calls paint nothing
    // and need no read.
    void drawQuad(const eng::DrawQuad& q) override { r_.drawQuad(q), r_.pixel(0, 0); }
    void drawText(const eng::DrawText& t) override { r_.drawText(t), r_.pixel(0, 0); }
    void drawPolygon(const eng::DrawPolygon& p) override { r_.drawPolygon(p), r_.pixel(0, 0); }
    void pushClip(const std::vector<eng::Rect>& rects) override { r_.pushClip(rects); }
    void popClip() override { r_.popClip(); }
    void endFrame() override { r_.endFrame(); }
    void drawOverlay(Color4 c) override { r_.drawOverlay(c), r_.pixel(0, 0); }

private:
    eng::sdl::SoftRenderer& r_;
};

// Overlapping translucent shapes give another colour when their order changes, so a band that
// painted them out of order, dropped one or repeated one would show. The same scene is drawn twice
// by the same renderer, once as usual and once through One_By_One.
TEST_F(Soft_Renderer_Test, ABusyFrameDrawnInBandsEqualsDrawingShapeByShape) {
    std::vector<Color4> px;
    for (int i = 0; i < 64; ++i) px.push_back(Color4(uint8_t(i * 4), uint8_t(255 - i * 3), 90, uint8_t(i % 3 ? 255 : 100)));
    eng::Texture* tex = eng::rt().textures().addImage(Make_Image(8, 8, px), "busy");
    eng::Node* root = eng::create<eng::Node>();
    root->addChild(eng::ColorLayer::make(Color4(20, 40, 60, 255)));
    eng::Shape* stencil = eng::Shape::make();
    stencil->addRect(Vec2(0, 160), Vec2(480, 658), Color4(0, 0, 0, 0));
    eng::ClipNode* board = eng::ClipNode::make(stencil);
    root->addChild(board);
    // The index i % 4 goes together with the parity that picks the parent: even sprites, under the
    // root, use normal and additive; odd ones, under the clipped board, use screen and the raw
    // pair.
    const eng::Blend blends[] = {eng::Blend::normal(), eng::Blend::screen(), eng::Blend::additive(), eng::Blend(775, 1)};
    for (int i = 0; i < 300; ++i) {
        eng::Sprite* s = eng::Sprite::withTexture(tex);
        s->setPosition(float((i * 37) % 480), float((i * 53) % 800));
        s->setScale(float(2 + i % 7));
        s->setRotation(float(i * 13 % 360));
        // i % 136 is at most 135, so the opacity stays between 120 and 255 and does not wrap round
        // to a faint value.
        s->setOpacity(uint8_t(120 + i % 136));
        s->setBlend(blends[i % 4]);
        (i % 2 ? board : root)->addChild(s);
    }
    eng::Shape* poly = eng::Shape::make();
    poly->addPolygon({Vec2(20, 20), Vec2(460, 40), Vec2(300, 780)}, Color4(255, 255, 255, 60), 2, Color4(255, 0, 0, 200));
    board->addChild(poly);
    eng::Label* l = eng::Label::make("Bands", "Arial", 40);
    l->setPosition(240, 400);
    board->addChild(l);
    eng::ColorLayer* fade = eng::ColorLayer::make(Color4(0, 0, 0, 90));
    root->addChild(fade);

    Draw(root);
    // The picture must be taken before the second pass, which paints over the same frame buffer.
    const eng::Image banded = fb.snapshot();
    One_By_One single(fb);
    // drawFrame draws the scene that Draw put up once more, now through the wrapper. The wrapper
    // is a local object, so the runtime must let go of it before the test ends.
    eng::rt().setRenderer(&single);
    eng::rt().drawFrame();
    eng::rt().setRenderer(nullptr);
    const eng::Image alone = fb.snapshot();
    ASSERT_EQ(banded.rgba.size(), alone.rgba.size());
    // Compared inside EXPECT_TRUE rather than with EXPECT_EQ, so a failure does not try to print
    // the pictures, 480 * 800 * 4 bytes each.
    EXPECT_TRUE(banded.rgba == alone.rgba);
}

// Draws textured quads from the texture's whole premultiplied bitmap instead of its tiles.
class From_Whole_Bitmap : public eng::Renderer {
public:
    explicit From_Whole_Bitmap(eng::sdl::SoftRenderer& r) : r_(r) {}
    void beginFrame(Color4 c) override { r_.beginFrame(c); }
    void drawQuad(const eng::DrawQuad& q) override {
        // A quad without a texture has no bitmap to take from and goes the usual way.
        if (!q.texture) return r_.drawQuad(q);
        // The first quad of a texture leaves an empty pointer here, which is filled once and used
        // again for later quads. The key is the texture's address, so the texture must live,
        // unchanged, as long as this renderer is in use.
        auto& b = whole_[q.texture];
        if (!b) {
            b = std::make_unique<eng::sdl::Bitmap>();
            // On failure ASSERT_TRUE returns from this method only: the quad is not drawn, the
            // failure is recorded and the frame goes on.
            ASSERT_TRUE(eng::sdl::premultipliedPixels(*q.texture, *b));
        }
        // The renderer gets a bare pointer and may paint later, when the frame's bands are drawn;
        // the map keeps the bitmap alive until then. Frame, corners, tint and blend pass through
        // unchanged, so only the source of the texels differs from the usual path.
        r_.drawBitmap(b.get(), q.texRect, q.texRotated, q.corners, q.color, q.blend);
    }
    void drawText(const eng::DrawText& t) override { r_.drawText(t); }
    void drawPolygon(const eng::DrawPolygon& p) override { r_.drawPolygon(p); }
    void pushClip(const std::vector<eng::Rect>& rects) override { r_.pushClip(rects); }
    void popClip() override { r_.popClip(); }
    void endFrame() override { r_.endFrame(); }
    void drawOverlay(Color4 c) override { r_.drawOverlay(c); }

private:
    eng::sdl::SoftRenderer& r_;
    std::map<const eng::Texture*, std::unique_ptr<eng::sdl::Bitmap>> whole_;
};

// A texture is drawn from tiles, each different one kept once; what it draws must be exactly what
// its whole bitmap draws, wherever a sample falls: texel for texel, filtered across tile edges,
// clamped at a frame's edge inside a tile, and at the padded right and bottom edges of a picture
// whose size is no multiple of the tile's.
TEST_F(Soft_Renderer_Test, TilesDrawExactlyAsTheWholePicture) {
    // 75 is 4 * 16 + 11 and 45 is 2 * 16 + 13, so there are 5 x 3 tiles, with 11 real columns in
    // the last tile column and 13 real rows in the last tile row.
    const int w = 75, h = 45;  // tiles 16 x 16: the last column and row are partly padding
    std::vector<Color4> px;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool clear = x >= 16 && x < 48 && y < 16;  // two clear tiles side by side
            // The product x * y passes 255 and wraps in the byte, for example 74 * 44 = 3256
            // becomes 184, so neighbouring texels differ sharply and a sample taken from the wrong
            // place shows. Every fifth column is translucent, with alpha 90 to 134.
            px.push_back(clear ? Color4(0, 0, 0, 0)
                               : Color4(uint8_t(x * 3), uint8_t(y * 5), uint8_t(x * y), uint8_t(x % 5 ? 255 : 90 + y)));
        }
    }
    eng::Texture* tex = eng::rt().textures().addImage(Make_Image(w, h, px), "tiled");
    ASSERT_NE(tex, nullptr);
    struct Case {
        const char* name;
        eng::Rect rect;  // the frame, texels
        bool turned;
        float x, y, scale, rotation;
    };
    // The 2 x 2 frame at (15, 15) takes one texel from each of four tiles. The frame at (60, 30)
    // ends exactly at (75, 45), where the padding begins. The turned one takes 40 columns by 25
    // rows of the texture, since its rect gives the upright size.
    const Case cases[] = {
        {"whole, texel for texel", eng::Rect(0, 0, w, h), false, 100, 100, 1, 0},
        {"whole, off texel centres", eng::Rect(0, 0, w, h), false, 100.3f, 100.6f, 1, 0},
        {"whole, grown", eng::Rect(0, 0, w, h), false, 240, 300, 3.3f, 0},
        {"whole, shrunk and turned", eng::Rect(0, 0, w, h), false, 240, 600, 0.7f, 33},
        {"frame edges inside tiles", eng::Rect(5, 9, 30, 20), false, 300, 200, 4.5f, 10},
        {"frame on a tile edge", eng::Rect(15, 15, 2, 2), false, 400, 700, 20, 0},
        {"frame to the padded corner", eng::Rect(60, 30, 15, 15), false, 120, 650, 6.2f, -20},
        {"frame stored turned", eng::Rect(10, 3, 25, 40), true, 380, 420, 2.6f, 0},
    };
    for (const Case& c : cases) {
        eng::SpriteFrame f;
        f.texture = tex;
        f.rect = c.rect;
        f.rotated = c.turned;
        f.original = c.rect.size();
        f.name = c.name;
        eng::rt().frames().addFrame(c.name, f);
        eng::Sprite* s = eng::Sprite::withFrame(c.name);
        s->setPosition(c.x, c.y);
        s->setScale(c.scale);
        s->setRotation(c.rotation);
        eng::Node* root = eng::create<eng::Node>();
        root->addChild(eng::ColorLayer::make(Color4(30, 60, 90, 255)));
        root->addChild(s);
        Draw(root);
        const eng::Image tiled = fb.snapshot();
        // Made anew for each case, so it builds its bitmap again; the runtime must drop it before
        // the end of the loop body destroys it.
        From_Whole_Bitmap whole(fb);
        eng::rt().setRenderer(&whole);
        eng::rt().drawFrame();
        eng::rt().setRenderer(nullptr);
        const eng::Image flat = fb.snapshot();
        // Two empty pictures would also be equal. This makes sure that the sprite left something
        // on the background.
        EXPECT_GT(Pixels_Not(fb, Color4(30, 60, 90, 255)), 0) << c.name;
        EXPECT_TRUE(tiled.rgba == flat.rgba) << c.name;
    }
}

// Clear space, flat colour and repeats are kept once, and the copy says what it holds.
TEST_F(Soft_Renderer_Test, TilesAlikeAreKeptOnce) {
    const int w = 64, h = 48;  // 4 x 3 tiles
    // Starts wholly clear, so the tiles not written below, nine of the twelve, are alike.
    std::vector<Color4> px(static_cast<size_t>(w) * h, Color4(0, 0, 0, 0));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const Color4 red(200, uint8_t(x * 9), uint8_t(y * 9), 255);
            px[static_cast<size_t>(16 + y) * w + 16 + x] = red;  // tile (1, 1)
            px[static_cast<size_t>(32 + y) * w + 48 + x] = red;  // tile (3, 2), the same
        }
    }
    // The last row's first texel. One texel is enough to make a tile of its own, so likeness has
    // to be judged on the whole tile and not on a sample of it.
    px[static_cast<size_t>(47) * w + 0] = Color4(1, 2, 3, 4);  // tile (0, 2): one texel differs
    eng::Texture* tex = eng::rt().textures().addImage(Make_Image(w, h, px), "repeats");
    ASSERT_NE(tex, nullptr);
    eng::sdl::TileBitmap t;
    ASSERT_TRUE(t.build(*tex));
    EXPECT_EQ(t.tileCount(), 12u);
    EXPECT_EQ(t.uniqueTiles(), 3u);  // clear, the red pattern, the one with a texel
    // Texels are paid for once per different tile, 3 * 1024 = 3072 bytes, and each of the 12
    // places costs one pointer more: 96 bytes where a pointer has 8, 3168 in all. A full copy
    // would take 64 * 48 * 4 = 12288.
    EXPECT_EQ(t.bytes(), 3 * 16 * 16 * 4 + 12 * sizeof(void*));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Color4 c = px[static_cast<size_t>(y) * w + x];
            // Sharing must not change what is read: each position gives back its own texel, with
            // alpha already multiplied in.
            ASSERT_EQ(t.at(x, y), eng::sdl::premultiplied(c)) << x << ", " << y;
        }
    }
    // The renderer holds that much for it once drawn.
    eng::TextureCopies& copies = eng::sdl::SoftRenderer::copies();
    copies.makeRoom(0);  // forgets the copies of textures earlier tests let go
    // Counted after the stale copies are gone. The store is shared by all the renderers, so only
    // the growth across one Draw can be compared, not the total.
    const size_t before = copies.bytes();
    Draw(eng::Sprite::withTexture(tex));
    EXPECT_EQ(copies.bytes() - before, t.bytes());
}

// The layer fills only the left half, so the saved file must show both a painted and an empty
// side, and the empty one has to be opaque black rather than transparent.
TEST_F(Soft_Renderer_Test, OffscreenFrameSavesAsAPngOfTheDesignSize) {
    eng::ColorLayer* layer = eng::ColorLayer::make(Color4(10, 200, 30, 255), eng::Size(240, 800));
    Draw(layer);
    const std::string path = writable() + "shot.png";
    std::string error;
    ASSERT_TRUE(eng::sdl::savePng(fb.snapshot(), path, &error)) << error;
    const std::string bytes = test::Read_File(path);
    auto img = eng::Image::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(img->width, 480);
    EXPECT_EQ(img->height, 800);
    // Row 400, column 100, four bytes a pixel; the next one is column 300 of the same row, beyond
    // the layer's 240.
    const uint8_t* left = &img->rgba[(400 * 480 + 100) * 4];
    const uint8_t* right = &img->rgba[(400 * 480 + 300) * 4];
    EXPECT_EQ(left[0], 10);
    EXPECT_EQ(left[1], 200);
    EXPECT_EQ(left[3], 255);
    EXPECT_EQ(right[1], 0);
    EXPECT_EQ(right[3], 255);
    // savePng does not create folders: a path into one that is missing must come back as false.
    EXPECT_FALSE(eng::sdl::savePng(fb.snapshot(), writable() + "no/such/folder/shot.png", &error));
}

}  // namespace
