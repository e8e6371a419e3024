// The one drawing interface. The tree walk lives in the runtime; renderers only
// receive world-space quads, texts, polygons and clip rectangles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ref.h"
#include "engine/types.h"

namespace eng {

class Texture;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// texRect is in texture pixels, origin at the image's top-left (its first row); w x h is the size
// of the picture as drawn. When texRotated, the picture is stored turned 90 degrees clockwise and
// occupies texRect.h columns by texRect.w rows from (texRect.x, texRect.y).
// corners[i] is where the upright picture's bottom-left, bottom-right, top-right and top-left
// corner land in the world, so flips and rotations are already in them.
struct DrawQuad {
    const Texture* texture = nullptr;  // null: untextured quad in `color`
    Rect texRect;
    bool texRotated = false;
    Vec2 corners[4];  // world: bottom-left, bottom-right, top-right, top-left
    Color4 color;     // tint and opacity, straight alpha
    Blend blend;
};

struct DrawText {
    std::string text;
    std::string font;
    float size = 12;
    Color4 color;
    Affine world;      // maps the label's content box (0,0)-(w,h) to the world
    Size contentSize;  // as measured by the label's metrics
    Size box;          // 0 x 0: no box
    HAlign halign = HAlign::Center;
    VAlign valign = VAlign::Top;
    bool outline = false;
    Color4 outlineColor;
    float outlineWidth = 0;
    std::string language;  // a language tag ("ja", "zh-Hant", "hi"...) that picks the font; empty: none
};

struct DrawPolygon {
    std::vector<Vec2> points;  // world
    Color4 fill;
    float border = 0;
    Color4 borderColor;
};

// Text measurement. The headless rule is deterministic, so layouts are the same on every machine.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual Size measure(const std::string& text, const std::string& font, float size, Size box) const = 0;
    // A text of this language, which may have a font of its own; metrics that know no
    // languages measure every text alike.
    virtual Size measureIn(const std::string& language, const std::string& text, const std::string& font, float size,
                           Size box) const {
        (void)language;
        return measure(text, font, size, box);
    }
};

// Width 0.55 x size per code point, line height 1.25 x size, words wrapped inside a box width.
class HeadlessTextMetrics : public TextMetrics {
public:
    Size measure(const std::string& text, const std::string& font, float size, Size box) const override;
    static std::vector<std::string> wrapLines(const std::string& text, float size, float boxWidth);
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame(Color4 clear) = 0;
    virtual void drawQuad(const DrawQuad& q) = 0;
    virtual void drawText(const DrawText& t) = 0;
    virtual void drawPolygon(const DrawPolygon& p) = 0;
    // Clip to the union of these world rectangles, intersected with the current clip.
    virtual void pushClip(const std::vector<Rect>& worldRects) = 0;
    virtual void popClip() = 0;
    virtual void endFrame() = 0;
    // The fade of a scene transition: a full-screen quad of this colour on top.
    virtual void drawOverlay(Color4 c) = 0;
};

// The copies a renderer makes of textures' pixels (kept with each texture under the renderer's
// key), held to a budget of bytes: before a new copy is made, the copies drawn least recently
// go while the budget would be passed, those drawn in the current frame never; a texture drawn
// again is copied again. So they hold at most the budget or one frame's copies, with the next.
class TextureCopies {
public:
    static constexpr size_t kDefaultBudget = size_t(16) << 20;

    explicit TextureCopies(const void* key, size_t budget = kDefaultBudget) : key_(key), budget_(budget) {}
    // The texture's copy, marked as drawn in this frame; null when it has none.
    std::shared_ptr<void> find(const Texture* t);
    // Before making a copy of this many bytes.
    void makeRoom(size_t bytes);
    void add(const Texture* t, std::shared_ptr<void> copy, size_t bytes);
    void endFrame();
    size_t bytes() const { return bytes_; }
    size_t count() const { return entries_.size(); }
    size_t budget() const { return budget_; }
    void setBudget(size_t b) { budget_ = b; }

private:
    struct Entry {
        Weak<const Texture> texture;
        size_t bytes = 0;
        uint64_t used = 0;
    };
    void forget(std::unordered_map<const Texture*, Entry>::iterator it);

    const void* key_;
    size_t budget_;
    uint64_t frame_ = 0;
    size_t bytes_ = 0;
    std::unordered_map<const Texture*, Entry> entries_;
};

// Draws nothing; counts what it was given (tests).
class NullRenderer : public Renderer {
public:
    void beginFrame(Color4) override {
        ++frames;
        quads = texts = polygons = 0;
    }
    void drawQuad(const DrawQuad&) override { ++quads; }
    void drawText(const DrawText&) override { ++texts; }
    void drawPolygon(const DrawPolygon&) override { ++polygons; }
    void pushClip(const std::vector<Rect>&) override { ++clipDepth; }
    void popClip() override { --clipDepth; }
    void endFrame() override {}
    void drawOverlay(Color4) override { ++overlays; }

    int frames = 0, quads = 0, texts = 0, polygons = 0, overlays = 0, clipDepth = 0;
};

}  // namespace eng
