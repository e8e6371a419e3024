// Our CPU rasteriser: draws the game into an RGBA framebuffer of the design size, one pixel per
// design unit. The window shows that framebuffer; headless runs save it as PNG screenshots.
//
// It draws the way the phone's GL pipeline does with premultiplied textures: the texel (made
// premultiplied from the straight-alpha picture) times the premultiplied tint is the source,
// and the blend pair is applied as GL factors on that source. Sampling is bilinear, clamped to
// the frame's own rectangle so atlas neighbours never bleed in. A pixel is covered when its
// centre lies inside the shape.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/renderer.h"
#include "engine/sprite.h"

namespace eng::sdl {

class TextRaster;
struct DrawCommand;

// Premultiplied RGBA, top row first; each pixel holds R, G, B, A in its bytes from low to high.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// The texture's pixels as a premultiplied bitmap; false (and an empty bitmap) when they
// cannot be decoded. The texture keeps no pixels of its own for it.
bool premultipliedPixels(const Texture& t, Bitmap& out);

// A texture's premultiplied pixels in tiles of 16 x 16, each different tile kept once: atlases
// are mostly clear space, flat colour and repeats, so this takes a fraction of a bitmap's bytes.
// Tiles past the right and bottom edges are padded with clear texels.
class TileBitmap {
public:
    static constexpr int kShift = 4, kSide = 1 << kShift, kMask = kSide - 1, kTexels = kSide * kSide;

    // False (and an empty one) when the pixels cannot be decoded.
    bool build(const Texture& t);
    int width() const { return width_; }
    int height() const { return height_; }
    size_t tileCount() const { return tiles_.size(); }
    size_t uniqueTiles() const { return unique_; }
    // Tiles kept and the table of them.
    size_t bytes() const { return unique_ * kTexels * sizeof(uint32_t) + tiles_.size() * sizeof(const uint32_t*); }
    // The tile holding texel (x, y), and the texel's place in it.
    const uint32_t* tile(int x, int y) const { return tiles_[static_cast<size_t>(y >> kShift) * across_ + (x >> kShift)]; }
    static int offset(int x, int y) { return ((y & kMask) << kShift) | (x & kMask); }
    uint32_t at(int x, int y) const { return tile(x, y)[offset(x, y)]; }
    const uint32_t* const* table() const { return tiles_.data(); }
    size_t across() const { return across_; }

private:
    struct Free {
        void operator()(uint32_t* p) const;
    };
    int width_ = 0, height_ = 0;
    size_t across_ = 0, unique_ = 0;
    std::vector<const uint32_t*> tiles_;  // row of tiles by row of tiles
    std::unique_ptr<uint32_t, Free> store_;
};
// Bytes of that bitmap.
size_t textureBytes(const Texture& t);

inline uint32_t packRGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
}
inline Color4 unpackRGBA(uint32_t p) { return Color4(uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)); }

// The drawing rules every renderer of ours keeps, so that they draw alike.
// Straight-alpha colour to premultiplied, packed as above: each channel times alpha / 255, rounded.
inline uint32_t premultiplied(Color4 c) {
    auto mul = [](uint32_t a, uint32_t b) {
        const uint32_t t = a * b + 128;
        return uint8_t((t + (t >> 8)) >> 8);
    };
    return packRGBA(mul(c.r, c.a), mul(c.g, c.a), mul(c.b, c.a), c.a);
}

// Blend pairs we draw (those OpenGL ES 2 accepts); others are drawn as normal alpha, with a log line.
bool knownBlend(Blend b);
// Pixels whose centres fall in [a, b) along one axis of n pixels: [lo, hi), clamped to [0, n).
struct PixelRange {
    int lo, hi;
};
PixelRange centresIn(float a, float b, int n);
// A polygon's border, each edge as a band of the border's width centred on it: fn(corners) per
// band, corners as a quad's (bottom-left, bottom-right, top-right, top-left).
template <class Fn>
void forEachBorderBand(const DrawPolygon& p, Fn&& fn) {
    if (!(p.border > 0) || p.borderColor.a == 0 || p.points.size() < 2) return;
    for (size_t i = 0; i < p.points.size(); ++i) {
        const Vec2 a = p.points[i], b = p.points[(i + 1) % p.points.size()];
        const Vec2 d = b - a;
        const float len = d.length();
        if (!(len > 0)) continue;
        const Vec2 n(-d.y / len * p.border * 0.5f, d.x / len * p.border * 0.5f);
        const Vec2 corners[4] = {a - n, b - n, b + n, a + n};
        fn(corners);
    }
}

class SoftRenderer : public Renderer {
public:
    // text: the fonts to draw labels with; null makes its own.
    explicit SoftRenderer(int width = 480, int height = 800, std::shared_ptr<TextRaster> text = nullptr);
    ~SoftRenderer() override;
    SoftRenderer(const SoftRenderer&) = delete;
    SoftRenderer& operator=(const SoftRenderer&) = delete;

    void beginFrame(Color4 clear) override;
    void drawQuad(const DrawQuad& q) override;
    void drawText(const DrawText& t) override;
    void drawPolygon(const DrawPolygon& p) override;
    void pushClip(const std::vector<Rect>& worldRects) override;
    void popClip() override;
    void endFrame() override;
    void drawOverlay(Color4 c) override;

    // A premultiplied bitmap through four corners (bottom-left, bottom-right, top-right,
    // top-left in the world); texRect and rotated as in DrawQuad. Null bitmap: a solid quad.
    // The bitmap must live until the frame ends or its pixels are read.
    void drawBitmap(const Bitmap* b, Rect texRect, bool rotated, const Vec2 corners[4], Color4 color, Blend blend);

    int width() const { return width_; }
    int height() const { return height_; }
    // Top row first (design y = height at the top). Reads of the pixels first finish what was drawn.
    const uint32_t* pixels() const;
    Color4 pixel(int x, int y) const;   // image coordinates; transparent black outside
    Color4 pixelAt(Vec2 design) const;  // the pixel whose area holds this design point
    // The frame as a picture; the screen is opaque, so alpha is 255 everywhere.
    Image snapshot() const;
    int clipDepth() const;
    uint64_t framesDrawn() const { return frames_; }

    // The premultiplied copies of textures every software renderer draws from.
    static TextureCopies& copies();

    TextRaster& text() { return *text_; }
    const std::shared_ptr<TextRaster>& textShared() const { return text_; }

private:
    // Shapes are recorded and drawn in bands of rows on several threads when the frame ends
    // (or when its pixels are read).
    struct Frame;
    class Workers;
    void flush() const;
    // Exactly one of flat and tiled, or neither for a solid quad; keep holds it while the
    // command waits.
    void drawShared(std::shared_ptr<const void> keep, const Bitmap* flat, const TileBitmap* tiled, Rect texRect, bool rotated,
                    const Vec2 corners[4], Color4 color, Blend blend, bool wholeScreen);
    void record(DrawCommand&& c, float minY, float maxY, float minX, float maxX, bool wholeScreen);
    std::shared_ptr<const TileBitmap> tilesOf(const Texture* t);

    int width_, height_;
    mutable std::vector<uint32_t> fb_;
    std::unique_ptr<Frame> frame_;
    std::unique_ptr<Workers> workers_;
    std::shared_ptr<TextRaster> text_;
    uint64_t frames_ = 0;
};

// Writes an 8-bit RGBA PNG. False (with the reason) when the file cannot be written.
bool savePng(const Image& img, const std::string& path, std::string* error = nullptr);

}  // namespace eng::sdl
