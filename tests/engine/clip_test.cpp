// Shapes and clip nodes: the stencil's world rectangles, nesting, and what clipping leaves alone.
#include <gtest/gtest.h>

#include "Draw_Record.h"
#include "engine/shape.h"
#include "engine/sprite.h"
#include "support/Test_Env.h"

namespace {

using eng::ClipNode;
using eng::Color4;
using eng::Rect;
using eng::Shape;
using eng::Vec2;
using Events = std::vector<std::string>;

// Each test gets a fresh fixture, so r_ starts with nothing recorded. A draw call also starts its
// own record: tests that draw twice read only the latest events, clips and polygons.
class Clip_Test : public test::Engine_Test {
protected:
    // With the anchor at (0, 0), p is the corner with the smallest x and y, so the box covers p to
    // p + (w, h) in its parent.
    static eng::Sprite* Box(float w, float h, Vec2 p = Vec2()) {
        eng::Sprite* s = eng::Sprite::make();
        s->setTextureRect(Rect(0, 0, w, h));
        s->setAnchor(0, 0);
        s->setPosition(p);
        return s;
    }
    // Takes two opposite corners, not a corner and a size.
    static Shape* Rect_Stencil(Vec2 from, Vec2 to) {
        Shape* s = Shape::make();
        s->addRect(from, to, Color4(255, 255, 255, 255));
        return s;
    }
    // The size check leaves this helper before the loop could index past the shorter list. Order
    // counts: rectangles are compared pairwise in the order the shape gave them.
    static void Expect_Rects(const std::vector<Rect>& got, const std::vector<Rect>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) test::Expect_Rect(got[i], want[i]);
    }
    test::Recording_Renderer r_;
};

TEST_F(Clip_Test, ShapesDrawPolygonsAndReportTheirBoxes) {
    Shape* s = Shape::make();
    // Corners become origin and size in boxes(): 658 - 160 = 498 high.
    s->addRect({0, 160}, {480, 658}, Color4(0, 0, 0, 255));
    s->addPolygon({{0, 10}, {430, 10}, {430, 250}, {0, 250}}, Color4(0, 0, 0, 0));
    // The box spans x from -5 to 20 and y from 0 to 30, hence Rect(-5, 0, 25, 30). The border of 2
    // does not widen it.
    s->addPolygon({{10, 0}, {20, 30}, {-5, 12}}, Color4(1, 2, 3, 200), 2, Color4(9, 9, 9, 255));
    s->addPolygon({{1, 1}, {2, 2}}, Color4());  // encloses nothing
    EXPECT_EQ(s->polygons().size(), 3u);
    Expect_Rects(s->boxes(), {Rect(0, 160, 480, 498), Rect(0, 10, 430, 240), Rect(-5, 0, 25, 30)});

    // Position and opacity take effect at draw time. Point (20, 30) moves to (120, 30), and alphas
    // scale by 128/255: 200 becomes 100 and 255 becomes 128.
    s->setPosition(100, 0);
    s->setOpacity(128);
    r_.draw(*s);
    ASSERT_EQ(r_.polygons.size(), 3u);
    const eng::DrawPolygon& tri = r_.polygons[2];
    ASSERT_EQ(tri.points.size(), 3u);
    test::Expect_Point(tri.points[1], {120, 30});
    EXPECT_EQ(tri.fill, Color4(1, 2, 3, 100));
    EXPECT_EQ(tri.border, 2);
    EXPECT_EQ(tri.borderColor, Color4(9, 9, 9, 128));

    s->clear();
    EXPECT_TRUE(s->boxes().empty());
    r_.draw(*s);
    EXPECT_TRUE(r_.polygons.empty());
}

TEST_F(Clip_Test, ATransparentPolygonClipsInWorldSpace) {
    // The terms box: anchored at the origin, placed at (0, 10), under a moved panel.
    eng::Node* panel = eng::create<eng::Node>();
    panel->setPosition(25, 100);
    Shape* stencil = Shape::make();
    // The fill has alpha 0, yet the polygon still clips: its outline matters, not its colour.
    stencil->addPolygon({{0, 10}, {430, 10}, {430, 250}, {0, 250}}, Color4(0, 0, 0, 0));
    ClipNode* clip = ClipNode::make(stencil);
    clip->setAnchor(0, 0);
    clip->setPosition(0, 10);
    panel->addChild(clip);
    // Covers y from -3750 to 250 inside the clip node, far beyond the stencil. It is still one
    // whole quad, since the cutting is left to the pushed rectangles.
    clip->addChild(Box(380, 4000, {0, -3750}));

    r_.draw(*panel);
    EXPECT_EQ(r_.events, (Events{"push", "quad", "pop"}));
    ASSERT_EQ(r_.clips.size(), 1u);
    // Offsets add up: x is 25 + 0 + 0, y is 100 + 10 + 10 = 120.
    Expect_Rects(r_.clips[0], {Rect(25, 120, 430, 240)});
    EXPECT_TRUE(r_.polygons.empty());  // the stencil is never drawn
}

TEST_F(Clip_Test, NestedClipsPushEachLevelAndFollowTheCamera) {
    // The board: a fixed outer clip, and an inner one that moves with the board layer.
    ClipNode* outer = ClipNode::make(Rect_Stencil({0, 160}, {480, 658}));
    eng::Node* board = eng::create<eng::Node>();
    board->setPosition(0, -100);
    outer->addChild(board);
    Shape* areas = Shape::make();
    areas->addRect({0, 0}, {52, 52}, Color4());
    areas->addRect({52, 52}, {104, 104}, Color4());
    ClipNode* inner = ClipNode::make(areas);
    board->addChild(inner);
    inner->addChild(Box(52, 52));
    outer->addChild(Box(10, 10));  // inside the outer clip only

    r_.draw(*outer);
    // The last quad comes after the inner pop, so a sibling added after the inner clip's branch is
    // clipped by the outer level alone.
    EXPECT_EQ(r_.events, (Events{"push", "push", "quad", "pop", "quad", "pop"}));
    ASSERT_EQ(r_.clips.size(), 2u);
    Expect_Rects(r_.clips[0], {Rect(0, 160, 480, 498)});
    // The inner rectangles are pushed whole, not intersected with the outer one: y from -100 to
    // -48 lies entirely below 160 and is still reported.
    Expect_Rects(r_.clips[1], {Rect(0, -100, 52, 52), Rect(52, -48, 52, 52)});

    board->setPosition(0, 260);
    r_.draw(*outer);
    Expect_Rects(r_.clips[0], {Rect(0, 160, 480, 498)});
    Expect_Rects(r_.clips[1], {Rect(0, 260, 52, 52), Rect(52, 312, 52, 52)});
}

TEST_F(Clip_Test, TheStencilUsesItsOwnTransformUnderTheClipNode) {
    eng::Node* root = eng::create<eng::Node>();
    root->setScale(0.5f);
    Shape* stencil = Rect_Stencil({0, 0}, {10, 10});
    stencil->setPosition(5, 5);
    // Scale acts before position: 10 becomes 20, then shifts by 5. The other order would start at
    // 10 instead of 5.
    stencil->setScale(2);
    ClipNode* clip = ClipNode::make(stencil);
    clip->setPosition(100, 0);
    root->addChild(clip);
    r_.draw(*root);
    ASSERT_EQ(r_.clips.size(), 1u);
    // (5, 5)-(25, 25) in the clip node, moved by 100, then halved.
    Expect_Rects(r_.clips[0], {Rect(52.5f, 2.5f, 10, 10)});
}

TEST_F(Clip_Test, HiddenEmptyAndStencilLessClipNodes) {
    ClipNode* clip = ClipNode::make(Rect_Stencil({0, 0}, {10, 10}));
    clip->addChild(Box(50, 50));
    // A hidden node pushes nothing either, so no clip level is left open.
    clip->setVisible(false);
    r_.draw(*clip);
    EXPECT_TRUE(r_.events.empty());

    clip->setVisible(true);
    // An empty stencil still pushes a level, with no rectangles in it. That differs from having no
    // stencil, where the children draw without a push or pop.
    clip->stencil()->clear();
    r_.draw(*clip);
    EXPECT_EQ(r_.events, (Events{"push", "quad", "pop"}));
    EXPECT_TRUE(r_.clips[0].empty());  // nothing of the children shows

    clip->setStencil(nullptr);
    r_.draw(*clip);
    EXPECT_EQ(r_.events, (Events{"quad"}));
}

TEST_F(Clip_Test, ClippingChangesDrawingOnly) {
    ClipNode* list = ClipNode::make(Rect_Stencil({0, 0}, {405, 460}));
    // Covers y from 500 to 580 while the stencil ends at 460. Its bounding box and coordinate
    // conversion still answer as if unclipped, so code handling touches must test the window
    // itself.
    eng::Sprite* row = Box(405, 80, {0, 500});  // scrolled out of the window
    list->addChild(row);
    EXPECT_TRUE(row->boundingBox().contains({200, 540}));
    EXPECT_EQ(row->toNodeSpace({10, 510}), Vec2(10, 10));
}

TEST_F(Clip_Test, TheClipNodeKeepsItsStencil) {
    Shape* first = Rect_Stencil({0, 0}, {1, 1});
    eng::Weak<Shape> weakFirst(first);
    ClipNode* clip = ClipNode::make(first);
    // This reference must be taken before the drain, which drops the one the pool holds for the
    // new node.
    clip->retain();
    eng::autorelease::drain();
    ASSERT_TRUE(weakFirst.alive());
    // Once the pool has let go, the single reference left is the clip node's own.
    EXPECT_EQ(first->refs(), 1);
    // Replacing the stencil releases the old one at once, without waiting for a drain.
    clip->setStencil(Rect_Stencil({0, 0}, {2, 2}));
    EXPECT_FALSE(weakFirst.alive());
    eng::Weak<Shape> weakSecond(clip->stencil());
    // The new stencil was still in the pool, so only after this drain does its survival show that
    // the clip node holds it.
    eng::autorelease::drain();
    EXPECT_TRUE(weakSecond.alive());
    clip->release();
    EXPECT_FALSE(weakSecond.alive());
}

}  // namespace
