// Test helpers for drawing: a renderer that records what it is given, and tiny pictures.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/renderer.h"

namespace test {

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
        clearAll();
        root.visit(*this, eng::Affine::identity());
    }

    std::vector<eng::DrawQuad> quads;
    std::vector<eng::DrawText> texts;
    std::vector<eng::DrawPolygon> polygons;
    std::vector<std::vector<eng::Rect>> clips;
    std::vector<std::string> events;
};

// An RGBA picture encoded by SDL2_image; pixel(x, y) gives the colour of each pixel.
using Pixel_Fn = std::function<SDL_Color(int x, int y)>;

inline std::string Encode_Picture(int w, int h, const Pixel_Fn& pixel, bool jpeg = false) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return {};
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            SDL_Color c = pixel(x, y);
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
    std::vector<uint8_t> buf(1 << 20);
    SDL_RWops* rw = SDL_RWFromMem(buf.data(), static_cast<int>(buf.size()));
    int rc = jpeg ? IMG_SaveJPG_RW(s, rw, 0, 95) : IMG_SavePNG_RW(s, rw, 0);
    Sint64 size = SDL_RWtell(rw);
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    if (rc != 0 || size <= 0) return {};
    return std::string(reinterpret_cast<const char*>(buf.data()), static_cast<size_t>(size));
}

inline const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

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
