// Sprites: frames, texture rectangles, untextured quads, missing frames, and what draw emits.
#include <gtest/gtest.h>

#include "Draw_Record.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "support/Test_Env.h"

namespace {

using eng::Color3;
using eng::Color4;
using eng::Rect;
using eng::Size;
using eng::Sprite;
using eng::Vec2;
using test::Expect_Point;

// Builds sprites from a small atlas, from textures or from nothing, and checks both what they
// report and what they emit when drawn. SetUp registers the atlas and keeps its texture, so tests
// can compare texture pointers. A test draws a root node through the recorder r_ and reads
// r_.quads, which holds the latest draw in drawing order. Box tints its sprites with a red value
// that serves as an id, and Expect_Corners compares a quad's world corners.
class Sprite_Test : public test::Engine_Test {
protected:
    void SetUp() override {
        Engine_Test::SetUp();
        eng::rt().files().setSearchPaths({"engine"});
        // A failure here is fatal, so the test body does not run with atlas_ still null.
        ASSERT_TRUE(eng::rt().frames().addAtlas("atlas_v2.plist", "atlas.png"));
        atlas_ = eng::rt().textures().find("atlas.png");
    }
    // An untextured sprite w x h with its origin at p, tinted by r (to tell sprites apart).
    static Sprite* Box(float w, float h, uint8_t r = 255, Vec2 p = Vec2()) {
        Sprite* s = Sprite::make();
        s->setTextureRect(Rect(0, 0, w, h));
        // With the anchor at the origin the position is the bottom-left corner, so a box at p
        // spans p to p + (w, h) and expected corners need no half sizes.
        s->setAnchor(0, 0);
        s->setPosition(p);
        s->setColor(Color3(r, 255, 255));
        return s;
    }
    // The names refer to the picture's own corners, not to where they land: after a flip or a
    // turn, bl may well lie to the right of br or above tl.
    void Expect_Corners(const eng::DrawQuad& q, Vec2 bl, Vec2 br, Vec2 tr, Vec2 tl) {
        Expect_Point(q.corners[0], bl);
        Expect_Point(q.corners[1], br);
        Expect_Point(q.corners[2], tr);
        Expect_Point(q.corners[3], tl);
    }
    eng::Texture* atlas_ = nullptr;
    test::Recording_Renderer r_;
};

TEST_F(Sprite_Test, ATrimmedFrameDrawsInsideItsUntrimmedBox) {
    Sprite* s = Sprite::withFrame("trimmed.png");
    EXPECT_EQ(s->frameName(), "trimmed.png");
    EXPECT_EQ(s->contentSize(), Size(20, 20));
    EXPECT_EQ(s->anchor(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->texture(), atlas_);
    // The anchor is the middle of the 20 x 20 box, so the box starts at (90, 90) and local (6, 2)
    // lands at (96, 92).
    s->setPosition(100, 100);
    r_.draw(*s);
    ASSERT_EQ(r_.quads.size(), 1u);
    const eng::DrawQuad& q = r_.quads[0];
    EXPECT_EQ(q.texture, atlas_);
    EXPECT_EQ(q.texRect, Rect(16, 0, 10, 12));
    EXPECT_FALSE(q.texRotated);
    // 10 x 12 centred in 20 x 20, moved by the offset (1, -2): local (6, 2)-(16, 14).
    Expect_Corners(q, {96, 92}, {106, 92}, {106, 104}, {96, 104});
    EXPECT_EQ(q.color, Color4(255, 255, 255, 255));
    EXPECT_EQ(q.blend, eng::Blend::normal());

    // The mirror axis is the middle of the untrimmed box, not of the trimmed picture, so the
    // offset is mirrored too: local x 6 becomes 20 - 6 = 14, which is 104 in the world, and 16
    // becomes 4, which is 94.
    s->setFlipX(true);
    r_.draw(*s);
    Expect_Corners(r_.quads[0], {104, 92}, {94, 92}, {94, 104}, {104, 104});
    s->setFlipX(false);
    // The same holds vertically: local y 2 becomes 18, which is 108 in the world, and 14 becomes
    // 6, which is 96.
    s->setFlipY(true);
    r_.draw(*s);
    Expect_Corners(r_.quads[0], {96, 108}, {106, 108}, {106, 96}, {96, 96});
}

// The turn is left to the renderer: the quad carries the flag and an unturned 20 x 8 rectangle,
// and its corners stay upright.
TEST_F(Sprite_Test, ATurnedFramePassesItsRectAndFlag) {
    Sprite* s = Sprite::withFrame("turned.png");
    EXPECT_EQ(s->contentSize(), Size(20, 8));
    s->setAnchor(0, 0);
    s->setBlend(eng::Blend::screen());
    s->setColor(Color3(244, 237, 200));
    s->setOpacity(125);
    r_.draw(*s);
    ASSERT_EQ(r_.quads.size(), 1u);
    EXPECT_TRUE(r_.quads[0].texRotated);
    EXPECT_EQ(r_.quads[0].texRect, Rect(32, 0, 20, 8));
    Expect_Corners(r_.quads[0], {0, 0}, {20, 0}, {20, 8}, {0, 8});
    EXPECT_EQ(r_.quads[0].color, Color4(244, 237, 200, 125));
    EXPECT_EQ(r_.quads[0].blend, eng::Blend(eng::gl::ONE_MINUS_DST_COLOR, eng::gl::ONE));

    // A gauge cuts its frame shorter: same texture, still turned, content from the rect.
    s->setTextureRect(Rect(32, 0, 5, 8));
    EXPECT_EQ(s->contentSize(), Size(5, 8));
    // An explicit rectangle ends the link to the frame, but the texture and the turn flag must
    // outlive it, or the shortened gauge would sample the atlas the wrong way round.
    EXPECT_EQ(s->frame(), nullptr);
    r_.draw(*s);
    ASSERT_EQ(r_.quads.size(), 1u);
    EXPECT_EQ(r_.quads[0].texture, atlas_);
    EXPECT_TRUE(r_.quads[0].texRotated);
    Expect_Corners(r_.quads[0], {0, 0}, {5, 0}, {5, 8}, {0, 8});
}

TEST_F(Sprite_Test, AMissingFrameGivesAnEmptySpriteAndOneLine) {
    Sprite* s = Sprite::withFrame("nope.png");
    // A failed lookup still yields a usable object, so callers need no null check.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->frame(), nullptr);
    EXPECT_EQ(s->frameName(), "");
    EXPECT_EQ(s->contentSize(), Size(0, 0));
    EXPECT_EQ(logs().size(), 1u);
    EXPECT_EQ(logCount("nope.png"), 1);
    EXPECT_EQ(eng::missing::names(), std::vector<std::string>{"frame:nope.png"});

    // Callers use it as usual: position it, give it children, ask for its box.
    s->setPosition(50, 50);
    s->addChild(Box(10, 10, 7));
    // The box has no size but keeps its place, so layout code that asks for it gets the sprite's
    // position.
    EXPECT_EQ(s->boundingBox(), Rect(50, 50, 0, 0));
    r_.draw(*s);
    ASSERT_EQ(r_.quads.size(), 1u);
    // The empty parent emits nothing itself yet still passes the draw on; the one quad is the
    // child, known by its red value 7.
    EXPECT_EQ(r_.quads[0].color.r, 7);

    // A name is reported once: asking again adds neither a log line nor a second entry to the list
    // of missing names.
    Sprite::withFrame("nope.png");
    EXPECT_EQ(logs().size(), 1u);
    EXPECT_EQ(eng::missing::names().size(), 1u);

    // Re-framing to a missing name empties a framed sprite.
    Sprite* badge = Sprite::withFrame("plain.png");
    badge->setFrame("badge_gone.png");
    EXPECT_EQ(badge->frame(), nullptr);
    EXPECT_EQ(badge->texture(), nullptr);
    EXPECT_EQ(badge->contentSize(), Size(0, 0));
    r_.draw(*badge);
    EXPECT_TRUE(r_.quads.empty());
    // Names are listed in the order in which they were first missed.
    EXPECT_EQ(eng::missing::names(), (std::vector<std::string>{"frame:nope.png", "frame:badge_gone.png"}));
    badge->setFrame("plain.png");
    EXPECT_EQ(badge->contentSize(), Size(16, 16));
    // setFrame takes a name or a frame pointer; the cast picks the pointer form, where null
    // empties the sprite without a lookup.
    badge->setFrame(static_cast<const eng::SpriteFrame*>(nullptr));
    EXPECT_EQ(badge->contentSize(), Size(0, 0));

    // A gauge cutting a bar out of a missing picture gets no white box.
    Sprite* bar = Sprite::withFrame("gauge_gone.png");
    bar->setTextureRect(Rect(0, 0, 40, 10));
    r_.quads.clear();
    r_.draw(*bar);
    EXPECT_TRUE(r_.quads.empty());
}

// A sprite from make() that gets a rectangle draws a quad with a null texture, whereas one whose
// frame lookup failed draws nothing even with a rectangle. The two kinds of "no texture" must stay
// distinct.
TEST_F(Sprite_Test, UntexturedSpritesAreTintedWhiteQuadsOfTheirRect) {
    Sprite* empty = Sprite::make();
    EXPECT_EQ(empty->contentSize(), Size(0, 0));
    r_.draw(*empty);
    EXPECT_TRUE(r_.quads.empty());

    Sprite* panel = Sprite::make();
    panel->setTextureRect(Rect(0, 0, 420, 320));
    panel->setColor(Color3(244, 237, 200));
    panel->setPosition(240, 400);
    EXPECT_EQ(panel->contentSize(), Size(420, 320));
    EXPECT_EQ(panel->texture(), nullptr);
    r_.draw(*panel);
    ASSERT_EQ(r_.quads.size(), 1u);
    EXPECT_EQ(r_.quads[0].texture, nullptr);
    EXPECT_EQ(r_.quads[0].color, Color4(244, 237, 200, 255));
    // The centred anchor takes half the size off each way: 240 - 210 = 30 and 400 - 160 = 240, up
    // to 450 and 560.
    Expect_Corners(r_.quads[0], {30, 240}, {450, 240}, {450, 560}, {30, 560});
}

TEST_F(Sprite_Test, TextureSpritesShowTheWholePictureOrACut) {
    Sprite* whole = Sprite::withTexture(atlas_);
    EXPECT_EQ(whole->contentSize(), Size(64, 32));
    EXPECT_EQ(whole->textureRect(), Rect(0, 0, 64, 32));
    EXPECT_EQ(whole->frame(), nullptr);

    Sprite* bolt = Sprite::withTexture(atlas_, Rect(32, 0, 32, 32));
    EXPECT_EQ(bolt->contentSize(), Size(32, 32));
    // The rectangle is in texture coordinates, not relative to the earlier cut, so this shows the
    // left part of the atlas and not a piece of the area at x = 32.
    bolt->setTextureRect(Rect(0, 0, 16, 32));
    r_.draw(*bolt);
    ASSERT_EQ(r_.quads.size(), 1u);
    EXPECT_EQ(r_.quads[0].texRect, Rect(0, 0, 16, 32));
    EXPECT_FALSE(r_.quads[0].texRotated);

    // A null texture gives an empty sprite and not a white quad.
    Sprite* none = Sprite::withTexture(nullptr);
    EXPECT_EQ(none->contentSize(), Size(0, 0));
    r_.draw(*none);
    EXPECT_TRUE(r_.quads.empty());

    // Switching texture keeps the rectangle (frame animations set both).
    Sprite* anim = Sprite::withFrame("turned.png");
    anim->setTexture(atlas_);
    EXPECT_EQ(anim->textureRect(), Rect(32, 0, 20, 8));
    EXPECT_EQ(anim->frame(), nullptr);
    r_.draw(*anim);
    ASSERT_EQ(r_.quads.size(), 1u);
    // setTexture drops the turn flag along with the frame, unlike setTextureRect, which keeps it.
    // The same rectangle is therefore now read upright.
    EXPECT_FALSE(r_.quads[0].texRotated);
}

TEST_F(Sprite_Test, CopyLookTakesTheCurrentPicture) {
    Sprite* piece = Sprite::withFrame("trimmed.png");
    Sprite* glow = Sprite::make();
    glow->setBlend(eng::Blend::screen());
    glow->copyLookFrom(*piece);
    EXPECT_EQ(glow->frame(), piece->frame());
    EXPECT_EQ(glow->frameName(), "trimmed.png");
    EXPECT_EQ(glow->contentSize(), Size(20, 20));
    EXPECT_EQ(glow->blend(), eng::Blend::screen());  // the look, not the blend

    // The second copy comes from a sprite without a frame, so it must also clear the frame left by
    // the first one.
    Sprite* cut = Sprite::withTexture(atlas_, Rect(0, 0, 64, 16));
    glow->copyLookFrom(*cut);
    EXPECT_EQ(glow->frame(), nullptr);
    EXPECT_EQ(glow->texture(), atlas_);
    EXPECT_EQ(glow->textureRect(), Rect(0, 0, 64, 16));
    EXPECT_EQ(glow->contentSize(), Size(64, 16));

    Sprite* empty = Sprite::withFrame("gone.png");
    // Copying from an empty sprite empties the target; nothing of the previous look may remain.
    glow->copyLookFrom(*empty);
    EXPECT_EQ(glow->contentSize(), Size(0, 0));
    r_.draw(*glow);
    EXPECT_TRUE(r_.quads.empty());
}

TEST_F(Sprite_Test, OpacityAndColourStayWithTheirNode) {
    // An invisible carrier at opacity 0 holding visible children (pause root, number container).
    Sprite* carrier = Box(100, 30, 1);
    carrier->setOpacity(0);
    carrier->setColor(Color3(255, 0, 0));
    Sprite* half = Box(10, 10, 2);
    half->setOpacity(128);
    carrier->addChild(half);
    Sprite* full = Box(10, 10, 3);
    carrier->addChild(full);
    Sprite* grand = Box(5, 5, 4);
    half->addChild(grand);

    r_.draw(*carrier);
    // Four sprites give three quads, because the carrier at opacity 0 emits none. The order is
    // depth first: half (2), its child grand (4), then full (3), and grand keeps its own 255 under
    // a parent at 128.
    ASSERT_EQ(r_.quads.size(), 3u);
    EXPECT_EQ(r_.quads[0].color, Color4(2, 255, 255, 128));
    EXPECT_EQ(r_.quads[1].color, Color4(4, 255, 255, 255));
    EXPECT_EQ(r_.quads[2].color, Color4(3, 255, 255, 255));

    // Hidden hides the whole subtree.
    half->setVisible(false);
    r_.draw(*carrier);
    ASSERT_EQ(r_.quads.size(), 1u);
    EXPECT_EQ(r_.quads[0].color.r, 3);
}

// Children with a negative z are drawn before their parent, the others after it, and equal z
// values keep the order in which they were added.
TEST_F(Sprite_Test, DrawOrderIsZThenInsertion) {
    Sprite* parent = Box(10, 10, 100);
    parent->addChild(Box(1, 1, 1), 1);
    parent->addChild(Box(1, 1, 2), -1);
    Sprite* c = Box(1, 1, 3);
    parent->addChild(c, 0);
    parent->addChild(Box(1, 1, 4), 0);
    parent->addChild(Box(1, 1, 5), 1);
    // Redraws the tree at each call and returns the red ids in drawing order, so it reflects
    // changes made in between.
    auto order = [&] {
        r_.draw(*parent);
        std::vector<int> v;
        for (const auto& q : r_.quads) v.push_back(q.color.r);
        return v;
    };
    EXPECT_EQ(order(), (std::vector<int>{2, 100, 3, 4, 1, 5}));
    c->setLocalZ(1);  // a reordered child goes last among its new equals
    EXPECT_EQ(order(), (std::vector<int>{2, 100, 4, 1, 5, 3}));
}

TEST_F(Sprite_Test, WorldCornersFollowParentRotationAndScale) {
    // The parent has no size and so emits no quad, which leaves the child's as the only one.
    Sprite* parent = Box(0, 0);
    parent->setPosition(100, 100);
    parent->setRotation(90);
    parent->setScale(2);
    Sprite* child = Box(10, 4, 1, Vec2(10, 0));
    parent->addChild(child);
    r_.draw(*parent);
    ASSERT_EQ(r_.quads.size(), 1u);
    // Clockwise a quarter turn: local +x points down, +y points right; everything doubled.
    Expect_Corners(r_.quads[0], {100, 80}, {100, 60}, {108, 60}, {108, 80});
    EXPECT_NE(child->describe().find("Sprite"), std::string::npos);
}

}  // namespace
