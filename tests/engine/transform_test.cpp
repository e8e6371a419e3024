// Bounding boxes with anchor, scale and rotation, and point conversion through transformed parents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Draw_Record.h"
#include "engine/sprite.h"
#include "support/Test_Env.h"

namespace {

using eng::Rect;
using eng::Size;
using eng::Sprite;
using eng::Vec2;

class Transform_Test : public test::Engine_Test {};

Sprite* Sized(Size s) {
    Sprite* sp = Sprite::make();
    sp->setTextureRect(Rect(0, 0, s.w, s.h));
    return sp;
}

TEST_F(Transform_Test, BoundingBoxIncludesAnchorScaleAndRotation) {
    struct Case {
        const char* what;
        Size size;
        Vec2 anchor, pos, scale;
        float rotation;
        Rect box;
    };
    const Case cases[] = {
        {"plain, centre anchor", {52, 52}, {0.5f, 0.5f}, {100, 200}, {1, 1}, 0, {74, 174, 52, 52}},
        {"anchor at the origin", {52, 52}, {0, 0}, {100, 200}, {1, 1}, 0, {100, 200, 52, 52}},
        {"scaled about the anchor", {40, 20}, {0.5f, 0.5f}, {0, 0}, {2, 0.5f}, 0, {-40, -5, 80, 10}},
        {"quarter turn swaps the sides", {100, 20}, {0.5f, 0.5f}, {0, 0}, {1, 1}, 90, {-10, -50, 20, 100}},
        {"half turn", {100, 20}, {0, 0}, {0, 0}, {1, 1}, 180, {-100, -20, 100, 20}},
        // Rockets: anchor (0.2, 0.5), stretched (2, 0.4), flying down (90) or up (270).
        {"rocket down", {100, 20}, {0.2f, 0.5f}, {200, 300}, {2, 0.4f}, 90, {196, 140, 8, 200}},
        {"rocket up", {100, 20}, {0.2f, 0.5f}, {200, 300}, {2, 0.4f}, 270, {196, 260, 8, 200}},
        {"rocket right", {100, 20}, {0.2f, 0.5f}, {200, 300}, {2, 0.4f}, 0, {160, 296, 200, 8}},
        {"rocket left", {100, 20}, {0.2f, 0.5f}, {200, 300}, {2, 0.4f}, 180, {40, 296, 200, 8}},
        {"mirrored by a negative scale", {10, 10}, {0, 0}, {0, 0}, {-1, 1}, 0, {-10, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        Sprite* s = Sized(c.size);
        s->setAnchor(c.anchor);
        s->setPosition(c.pos);
        s->setScale(c.scale.x, c.scale.y);
        s->setRotation(c.rotation);
        SCOPED_TRACE(c.what);
        test::Expect_Rect(s->boundingBox(), c.box);
        // Hidden nodes keep their box: cells use hidden sprites as hit areas.
        s->setVisible(false);
        test::Expect_Rect(s->boundingBox(), c.box);
    }
}

TEST_F(Transform_Test, A45DegreeTurnGivesTheEnclosingBox) {
    Sprite* s = Sized({10, 10});
    s->setRotation(45);
    const float d = 10 * std::sqrt(2.0f);
    test::Expect_Rect(s->boundingBox(), Rect(-d / 2, -d / 2, d, d));
}

// Hit tests pass by the nodes whose reach from their position cannot meet a box: that must
// never pass by one whose bounding box meets it, however it is anchored, scaled or turned, and
// also once its size, anchor or scale has changed since the last question.
TEST_F(Transform_Test, ABoxBeyondReachNeverMeetsTheBoundingBox) {
    struct Case {
        const char* what;
        Size size;
        Vec2 anchor, scale;
        float rotation;
        bool ignore_anchor;
    };
    const Case cases[] = {
        {"centred", {52, 52}, {0.5f, 0.5f}, {1, 1}, 0, false},
        {"corner anchor, squashed", {52, 40}, {0, 0}, {1.3f, 0.7f}, 0, false},
        {"anchor outside, mirrored", {30, 12}, {1.5f, -0.25f}, {-2, 1}, 0, false},
        {"a rocket turned", {100, 20}, {0.2f, 0.5f}, {2, 0.4f}, 90, false},
        {"half turned", {100, 20}, {0.8f, 0.1f}, {1, 1}, 180, false},
        {"askew", {64, 24}, {0.3f, 0.6f}, {1.7f, 0.9f}, 37, false},
        {"a layer", {80, 60}, {0.5f, 0.5f}, {0.5f, 2}, 300, true},
    };
    for (const Case& c : cases) {
        Sprite* s = Sized(c.size);
        s->setPosition(240, 400);
        s->setAnchor(c.anchor);
        s->setIgnoreAnchor(c.ignore_anchor);
        s->setRotation(c.rotation);
        for (int change = 0; change < 3; ++change) {
            // The reach is asked first, then the node grows: the next answers must see that.
            if (change == 1) s->setScale(c.scale.x * 3, c.scale.y * 3);
            if (change == 2) s->setContentSize(Size(c.size.w * 2, c.size.h + 30));
            if (change == 0) s->setScale(c.scale.x, c.scale.y);
            const Rect box = s->boundingBox();
            // Small probes over a field reaching well past the node's reach on every side.
            const float span = std::max(box.w, box.h) + 1.5f * s->reach(), step = span / 40;
            int passed_by = 0;
            for (float x = box.midX() - span; x <= box.midX() + span; x += step) {
                for (float y = box.midY() - span; y <= box.midY() + span; y += step) {
                    const Rect probe(x, y, step * 0.7f, step * 0.4f);
                    if (!s->beyondReach(probe)) continue;
                    EXPECT_FALSE(box.intersects(probe)) << c.what << " change " << change << " at " << x << ", " << y;
                    ++passed_by;
                }
            }
            // Boxes well off are passed by, or the test would spare nothing.
            EXPECT_GT(passed_by, 0) << c.what << " change " << change;
            EXPECT_TRUE(s->beyondReach(Rect(box.maxX() + 2 * s->reach(), box.minY(), 1, 1))) << c.what;
            // Touching the box is meeting it.
            EXPECT_FALSE(s->beyondReach(Rect(box.maxX(), box.maxY(), 0, 0))) << c.what;
            EXPECT_FALSE(s->beyondReach(Rect(box.minX() - 5, box.minY() - 5, 5, 5))) << c.what;
        }
    }
}

TEST_F(Transform_Test, PointsRoundTripThroughATurnedAndScaledParent) {
    Sprite* parent = Sized({50, 40});
    parent->setPosition(100, 200);
    parent->setRotation(30);
    parent->setScale(2, 0.5f);
    Sprite* child = Sized({20, 10});
    child->setPosition(10, 5);
    child->setRotation(-15);
    child->setScale(1.5f);
    child->setAnchor(0.2f, 0.7f);
    parent->addChild(child);
    for (Vec2 p : {Vec2(0, 0), Vec2(20, 10), Vec2(-7.5f, 3.25f), Vec2(100, -40)}) {
        const Vec2 world = child->toWorldSpace(p);
        test::Expect_Point(child->toNodeSpace(world), p, 1e-3f);
    }

    // An exact case: parent turned a quarter clockwise and doubled.
    Sprite* layer = Sized({0, 0});
    layer->setPosition(100, 100);
    layer->setRotation(90);
    layer->setScale(2);
    Sprite* inner = Sized({0, 0});
    inner->setPosition(10, 0);
    layer->addChild(inner);
    test::Expect_Point(inner->toWorldSpace({0, 0}), {100, 80});
    test::Expect_Point(inner->toWorldSpace({0, 5}), {110, 80});
    test::Expect_Point(layer->toNodeSpace({100, 80}), {10, 0});
    test::Expect_Point(inner->toNodeSpace({110, 80}), {0, 5});
}

}  // namespace
