// Bounding boxes with anchor, scale and rotation, and point conversion through transformed parents.
#include <gtest/gtest.h>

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
