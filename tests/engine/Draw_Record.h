// Test helpers for drawing: a renderer that records what it is given, and geometry checks.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/renderer.h"
#include "support/Test_Picture.h"

namespace test {

// Records draw calls instead of painting them, so tests can inspect what a node tree sends to a
// renderer. Each kind of call goes to its own list, while events keeps the order across kinds,
// including pops and overlays, which have no list. Both beginFrame and draw clear the record
// first, so it holds one pass only.
class Recording_Renderer : public eng::Renderer {
public:
    void beginFrame(eng::Color4) override { clearAll(); }
    void drawQuad(const eng::DrawQuad& q) override {
        quads.push_back(q);
        events.push_back("quad");
    }
    void drawText(const eng::DrawText& t) override {
        texts.push_back(t);
        events.push_back("text");
    }
    void drawPolygon(const eng::DrawPolygon& p) override {
        polygons.push_back(p);
        events.push_back("polygon");
    }
    void pushClip(const std::vector<eng::Rect>& rects) override {
        clips.push_back(rects);
        events.push_back("push");
    }
    void popClip() override { events.push_back("pop"); }
    void endFrame() override {}
    void drawOverlay(eng::Color4) override { events.push_back("overlay"); }

    void clearAll() {
        quads.clear();
        texts.clear();
        polygons.clear();
        clips.clear();
        events.clear();
    }
    // Walks one tree as the runtime does for a scene.
    void draw(const eng::Node& root) {
        // Visiting a tree directly does not go through beginFrame, so the old record is dropped
        // here.
        clearAll();
        root.visit(*this, eng::Affine::identity());
    }

    std::vector<eng::DrawQuad> quads;
    std::vector<eng::DrawText> texts;
    std::vector<eng::DrawPolygon> polygons;
    std::vector<std::vector<eng::Rect>> clips;
    std::vector<std::string> events;
};

// Compares within a tolerance, since transformed coordinates carry float rounding.
inline void Expect_Point(eng::Vec2 got, eng::Vec2 want, float eps = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
}

inline void Expect_Rect(const eng::Rect& got, const eng::Rect& want, float eps = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.w, want.w, eps);
    EXPECT_NEAR(got.h, want.h, eps);
}

}  // namespace test
