#include "engine/sdl/soft_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "engine/log.h"
#include "engine/sdl/text_raster.h"
#include "engine/sprite.h"

namespace eng::sdl {

namespace {

// a * b / 255, rounded.
inline uint32_t mul255(uint32_t a, uint32_t b) {
    uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// Every channel of p times f / 255 (f 0..255), two channels per multiply.
inline uint32_t scalePixel(uint32_t p, uint32_t f) {
    uint32_t rb = (p & 0x00FF00FFu) * f + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((p >> 8) & 0x00FF00FFu) * f + 0x00800080u;
    ag = ((ag + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    return rb | (ag << 8);
}

// Channel-wise p + q, saturating at 255.
inline uint32_t addSaturate(uint32_t p, uint32_t q) {
    uint32_t rb = (p & 0x00FF00FFu) + (q & 0x00FF00FFu);
    uint32_t ag = ((p >> 8) & 0x00FF00FFu) + ((q >> 8) & 0x00FF00FFu);
    uint32_t orb = rb & 0x01000100u, oag = ag & 0x01000100u;
    rb = (rb | (orb - (orb >> 8))) & 0x00FF00FFu;
    ag = (ag | (oag - (oag >> 8))) & 0x00FF00FFu;
    return rb | (ag << 8);
}

// p + (q - p) * f / 256, f 0..255.
inline uint32_t lerpPixel(uint32_t p, uint32_t q, uint32_t f) {
    const uint32_t g = 256 - f;
    uint32_t rb = (((p & 0x00FF00FFu) * g + (q & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((((p >> 8) & 0x00FF00FFu) * g + ((q >> 8) & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    return rb | (ag << 8);
}

inline uint32_t mulPixels(uint32_t p, uint32_t t) {
    return packRGBA(uint8_t(mul255(p & 0xFF, t & 0xFF)), uint8_t(mul255((p >> 8) & 0xFF, (t >> 8) & 0xFF)),
                    uint8_t(mul255((p >> 16) & 0xFF, (t >> 16) & 0xFF)), uint8_t(mul255(p >> 24, t >> 24)));
}

constexpr uint32_t kSrcAlphaSaturate = 0x0308;

enum class Mode { Normal, Screen, Additive, Generic };

Mode modeOf(Blend b) {
    if (b == Blend::normal()) return Mode::Normal;
    if (b == Blend::screen()) return Mode::Screen;
    if (b == Blend::additive()) return Mode::Additive;
    return Mode::Generic;
}

// One GL blend factor for one channel (c: 0..2 colour, 3 alpha) of source s and destination d.
inline uint32_t factor(uint32_t f, int c, uint32_t s, uint32_t d) {
    const uint32_t sc = (s >> (8 * c)) & 0xFF, dc = (d >> (8 * c)) & 0xFF;
    const uint32_t sa = s >> 24, da = d >> 24;
    switch (f) {
        case gl::ZERO: return 0;
        case gl::ONE: return 255;
        case gl::SRC_COLOR: return sc;
        case gl::ONE_MINUS_SRC_COLOR: return 255 - sc;
        case gl::SRC_ALPHA: return sa;
        case gl::ONE_MINUS_SRC_ALPHA: return 255 - sa;
        case gl::DST_ALPHA: return da;
        case gl::ONE_MINUS_DST_ALPHA: return 255 - da;
        case gl::DST_COLOR: return dc;
        case gl::ONE_MINUS_DST_COLOR: return 255 - dc;
        case kSrcAlphaSaturate: return c == 3 ? 255 : std::min(sa, 255 - da);
        default: return 255;
    }
}

template <Mode M>
inline void blendPixel(uint32_t& d, uint32_t s, Blend b) {
    if constexpr (M == Mode::Normal) {
        const uint32_t sa = s >> 24;
        if (sa == 255) {
            d = s;
        } else if (s != 0) {
            d = addSaturate(s, scalePixel(d, 255 - sa));
        }
    } else if constexpr (M == Mode::Screen) {
        if (s == 0) return;
        // d + s (1 - d) = d + s - s d, which never passes 255.
        const uint32_t r = (d & 0xFF) + (s & 0xFF) - mul255(s & 0xFF, d & 0xFF);
        const uint32_t g = ((d >> 8) & 0xFF) + ((s >> 8) & 0xFF) - mul255((s >> 8) & 0xFF, (d >> 8) & 0xFF);
        const uint32_t b = ((d >> 16) & 0xFF) + ((s >> 16) & 0xFF) - mul255((s >> 16) & 0xFF, (d >> 16) & 0xFF);
        const uint32_t a = (d >> 24) + (s >> 24) - mul255(s >> 24, d >> 24);
        d = r | (g << 8) | (b << 16) | (a << 24);
    } else if constexpr (M == Mode::Additive) {
        if (s == 0) return;
        d = addSaturate(scalePixel(s, s >> 24), d);
    } else {
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c) {
            const uint32_t sc = (s >> (8 * c)) & 0xFF, dc = (d >> (8 * c)) & 0xFF;
            const uint32_t v = mul255(sc, factor(b.src, c, s, d)) + mul255(dc, factor(b.dst, c, s, d));
            out |= std::min<uint32_t>(255, v) << (8 * c);
        }
        d = out;
    }
}

inline bool nearInteger(float v, float eps) { return std::fabs(v - std::round(v)) < eps; }

}  // namespace

bool knownBlend(Blend b) {
    auto known = [](uint32_t f) { return f == gl::ZERO || f == gl::ONE || (f >= gl::SRC_COLOR && f <= gl::ONE_MINUS_DST_COLOR); };
    // SRC_ALPHA_SATURATE is a source factor only.
    return (known(b.src) || b.src == kSrcAlphaSaturate) && known(b.dst);
}

PixelRange centresIn(float a, float b, int n) {
    if (!(a < b)) return {0, 0};  // empty, or not a number
    // Clamped first: a float far outside the screen must not overflow the cast.
    a = std::max(a, -1.0f);
    b = std::min(b, static_cast<float>(n) + 1);
    if (!(a < b)) return {0, 0};
    const int lo = static_cast<int>(std::ceil(a - 0.5f));
    const int hi = static_cast<int>(std::ceil(b - 0.5f));
    return {std::max(lo, 0), std::min(hi, n)};
}

size_t textureBytes(const Texture& t) {
    const Size px = t.pixels();
    return px.w > 0 && px.h > 0 ? static_cast<size_t>(px.w) * static_cast<size_t>(px.h) * sizeof(uint32_t) : 0;
}

bool premultipliedPixels(const Texture& t, Bitmap& out) {
    const Size px = t.pixels();
    out = Bitmap();
    if (!(px.w > 0 && px.h > 0)) return false;
    out.width = static_cast<int>(px.w);
    out.height = static_cast<int>(px.h);
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    // Decoded into the bitmap's own memory and made premultiplied there, so no second copy
    // of the picture is ever made.
    uint8_t* bytes = reinterpret_cast<uint8_t*>(out.pixels.data());
    if (!t.copyPixels(bytes)) {
        out = Bitmap();
        return false;
    }
    for (uint32_t& p : out.pixels) {
        const uint8_t* c = reinterpret_cast<const uint8_t*>(&p);
        p = premultiplied(Color4(c[0], c[1], c[2], c[3]));
    }
    return true;
}

void TileBitmap::Free::operator()(uint32_t* p) const { std::free(p); }

bool TileBitmap::build(const Texture& t) {
    *this = TileBitmap();
    const Size px = t.pixels();
    if (!(px.w > 0 && px.h > 0)) return false;
    const int w = static_cast<int>(px.w), h = static_cast<int>(px.h);
    const size_t across = (static_cast<size_t>(w) + kMask) >> kShift, down = (static_cast<size_t>(h) + kMask) >> kShift;
    // Kept tiles go into one block grown by realloc (large blocks are remapped, not copied);
    // the table holds each tile's index in it until the block stops moving.
    std::vector<size_t> index(across * down);
    uint32_t* store = nullptr;
    size_t count = 0, room = 0;
    bool failed = false;
    std::unordered_multimap<uint64_t, size_t> seen;
    std::vector<uint32_t> cut(across * kTexels);
    const bool ok = t.readBands(kSide, [&](const uint8_t* rgba, int first, int rows) {
        if (failed) return;
        std::fill(cut.begin(), cut.end(), 0u);
        for (int r = 0; r < rows; ++r) {
            const uint8_t* c = rgba + static_cast<size_t>(r) * w * 4;
            for (int x = 0; x < w; ++x, c += 4) {
                cut[(static_cast<size_t>(x) >> kShift) * kTexels + offset(x, r)] = premultiplied(Color4(c[0], c[1], c[2], c[3]));
            }
        }
        for (size_t tx = 0; tx < across; ++tx) {
            const uint32_t* tile = cut.data() + tx * kTexels;
            // FNV-1a over the tile's words.
            uint64_t hash = 1469598103934665603ull;
            for (int i = 0; i < kTexels; ++i) hash = (hash ^ tile[i]) * 1099511628211ull;
            size_t at = count;
            const auto range = seen.equal_range(hash);
            for (auto it = range.first; it != range.second; ++it) {
                if (std::memcmp(store + it->second * kTexels, tile, kTexels * sizeof(uint32_t)) == 0) {
                    at = it->second;
                    break;
                }
            }
            if (at == count) {
                if (count == room) {
                    room = std::max<size_t>(16, room * 2);
                    auto* grown = static_cast<uint32_t*>(std::realloc(store, room * kTexels * sizeof(uint32_t)));
                    if (!grown) {
                        failed = true;
                        return;
                    }
                    store = grown;
                }
                std::memcpy(store + count * kTexels, tile, kTexels * sizeof(uint32_t));
                seen.emplace(hash, count++);
            }
            index[static_cast<size_t>(first >> kShift) * across + tx] = at;
        }
    });
    if (!ok || failed || count == 0) {
        std::free(store);
        return false;
    }
    if (auto* exact = static_cast<uint32_t*>(std::realloc(store, count * kTexels * sizeof(uint32_t)))) store = exact;
    store_.reset(store);
    width_ = w;
    height_ = h;
    across_ = across;
    unique_ = count;
    tiles_.resize(index.size());
    for (size_t i = 0; i < index.size(); ++i) tiles_[i] = store + index[i] * kTexels;
    return true;
}

// Where a pixel of the target samples its source: texel coordinates are affine in the pixel
// centre (X, Y), already moved by half a texel so that integer values hit texel centres.
struct QuadSource {
    const Bitmap* bmp = nullptr;        // a flat source, or
    const TileBitmap* tiles = nullptr;  // a tiled one; neither: a solid colour
    float sX = 0, sY = 0, s0 = 0, tX = 0, tY = 0, t0 = 0;
    int minX = 0, minY = 0, maxX = 0, maxY = 0;  // clamp box, texels, inclusive
    int sampling = 0;                            // 0 solid, 1 nearest, 2 bilinear
    uint32_t color = 0;                          // premultiplied tint (the colour when solid)
    bool whiteTint = false;
    bool greyTint = false;  // white faded by opacity: one factor for all
    Blend blend;
    Mode mode = Mode::Normal;
};

namespace {

constexpr float kFixedOne = 65536.0f;

constexpr float kMaxTexelsPerPixel = 4096;  // shrunk further, a picture covers no pixel anyway

// 16.16 fixed point; texel coordinates inside a drawn quad stay far below the limit.
inline int32_t toFixed(float v) {
    v = std::clamp(v, -30000.0f, 30000.0f);
    return static_cast<int32_t>(v * kFixedOne + (v >= 0 ? 0.5f : -0.5f));
}

// The texels a sample reads, from a flat bitmap or a tiled one.
struct FlatTexels {
    const uint32_t* px;
    int w;
    explicit FlatTexels(const QuadSource& q) : px(q.bmp->pixels.data()), w(q.bmp->width) {}
    uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
    // (x, y), (x1, y), (x, y1), (x1, y1), x1 and y1 being x or x + 1 and y or y + 1.
    void four(int x, int y, int x1, int y1, uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& e) const {
        const uint32_t* r0 = px + static_cast<size_t>(y) * w;
        const uint32_t* r1 = px + static_cast<size_t>(y1) * w;
        a = r0[x], b = r0[x1], c = r1[x], e = r1[x1];
    }
};

struct TiledTexels {
    // The table's place and width held here, not read through the bitmap at each texel.
    const uint32_t* const* tiles;
    size_t across;
    explicit TiledTexels(const QuadSource& q) : tiles(q.tiles->table()), across(q.tiles->across()) {}
    const uint32_t* tile(int x, int y) const {
        return tiles[static_cast<size_t>(y >> TileBitmap::kShift) * across + static_cast<size_t>(x >> TileBitmap::kShift)];
    }
    uint32_t at(int x, int y) const { return tile(x, y)[TileBitmap::offset(x, y)]; }
    void four(int x, int y, int x1, int y1, uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& e) const {
        const uint32_t* p = tile(x, y) + TileBitmap::offset(x, y);
        const int dx = x1 - x;
        if ((y & TileBitmap::kMask) != TileBitmap::kMask) {
            // Both rows in this tile; the right-hand texels too unless x is on its last column.
            const int dy = (y1 - y) << TileBitmap::kShift;
            a = p[0], c = p[dy];
            if ((x & TileBitmap::kMask) != TileBitmap::kMask) {
                b = p[dx], e = p[dy + dx];
            } else {
                b = at(x1, y), e = at(x1, y1);
            }
        } else {
            a = p[0], b = at(x1, y), c = at(x, y1), e = at(x1, y1);
        }
    }
};

template <Mode M, int Sampling, class Texels>
void shadeSpan(uint32_t* dst, int n, const QuadSource& q, float fx, float fy) {
    if constexpr (Sampling == 0) {
        for (int i = 0; i < n; ++i) blendPixel<M>(dst[i], q.color, q.blend);
        (void)fx;
        (void)fy;
    } else {
        const Texels tex(q);
        int32_t x = toFixed(fx), y = toFixed(fy);
        const int32_t dx = toFixed(q.sX), dy = toFixed(q.tX);
        const int32_t lox = q.minX << 16, hix = q.maxX << 16, loy = q.minY << 16, hiy = q.maxY << 16;
        for (int i = 0; i < n; ++i, x += dx, y += dy) {
            const int32_t cx = std::clamp(x, lox, hix), cy = std::clamp(y, loy, hiy);
            uint32_t s;
            if constexpr (Sampling == 1) {
                s = tex.at((cx + 0x8000) >> 16, (cy + 0x8000) >> 16);
                if (M != Mode::Generic && s == 0) continue;
            } else {
                const int ix = cx >> 16, iy = cy >> 16;
                const int ix1 = std::min(ix + 1, q.maxX), iy1 = std::min(iy + 1, q.maxY);
                uint32_t a, b, c, e;
                tex.four(ix, iy, ix1, iy1, a, b, c, e);
                // Clear and flat areas need no filtering.
                if (M != Mode::Generic && (a | b | c | e) == 0) continue;
                if (a == b && a == c && a == e) {
                    s = a;
                } else {
                    const uint32_t fxw = (cx >> 8) & 0xFF, fyw = (cy >> 8) & 0xFF;
                    s = lerpPixel(lerpPixel(a, b, fxw), lerpPixel(c, e, fxw), fyw);
                }
            }
            if (q.greyTint) {
                s = scalePixel(s, q.color >> 24);
            } else if (!q.whiteTint) {
                s = mulPixels(s, q.color);
            }
            blendPixel<M>(dst[i], s, q.blend);
        }
    }
}

template <Mode M>
void shadeSpanMode(uint32_t* dst, int n, const QuadSource& q, float fx, float fy) {
    if (q.sampling == 0) {
        shadeSpan<M, 0, FlatTexels>(dst, n, q, fx, fy);
    } else if (q.tiles) {
        if (q.sampling == 1) {
            shadeSpan<M, 1, TiledTexels>(dst, n, q, fx, fy);
        } else {
            shadeSpan<M, 2, TiledTexels>(dst, n, q, fx, fy);
        }
    } else if (q.sampling == 1) {
        shadeSpan<M, 1, FlatTexels>(dst, n, q, fx, fy);
    } else {
        shadeSpan<M, 2, FlatTexels>(dst, n, q, fx, fy);
    }
}

void shade(uint32_t* dst, int n, const QuadSource& q, float fx, float fy) {
    switch (q.mode) {
        case Mode::Normal: shadeSpanMode<Mode::Normal>(dst, n, q, fx, fy); break;
        case Mode::Screen: shadeSpanMode<Mode::Screen>(dst, n, q, fx, fy); break;
        case Mode::Additive: shadeSpanMode<Mode::Additive>(dst, n, q, fx, fy); break;
        case Mode::Generic: shadeSpanMode<Mode::Generic>(dst, n, q, fx, fy); break;
    }
}

// Quads hand over corners in design units (y up); the rasteriser works in image units (y down).
struct Parallelogram {
    Vec2 p0, e1, e2;               // image space: p0 + u e1 + v e2
    float uX, uY, u0, vX, vY, v0;  // u and v as affine functions of image (X, Y)
    float minY, maxY;
};

bool makeParallelogram(const Vec2 corners[4], int height, Parallelogram& g) {
    auto img = [height](Vec2 c) { return Vec2(c.x, static_cast<float>(height) - c.y); };
    g.p0 = img(corners[0]);
    g.e1 = img(corners[1]) - g.p0;
    g.e2 = img(corners[3]) - g.p0;
    const float det = g.e1.x * g.e2.y - g.e1.y * g.e2.x;
    if (!(std::fabs(det) > 1e-6f)) return false;  // also refuses NaN
    g.uX = g.e2.y / det;
    g.uY = -g.e2.x / det;
    g.u0 = -(g.uX * g.p0.x + g.uY * g.p0.y);
    g.vX = -g.e1.y / det;
    g.vY = g.e1.x / det;
    g.v0 = -(g.vX * g.p0.x + g.vY * g.p0.y);
    const float ys[4] = {g.p0.y, g.p0.y + g.e1.y, g.p0.y + g.e2.y, g.p0.y + g.e1.y + g.e2.y};
    g.minY = *std::min_element(ys, ys + 4);
    g.maxY = *std::max_element(ys, ys + 4);
    return std::isfinite(g.minY) && std::isfinite(g.maxY);
}

// The X interval of one row where a coordinate c = cX * X + cRow stays in [0, 1).
inline void limit(float cX, float cRow, float& lo, float& hi) {
    if (std::fabs(cX) < 1e-12f) {
        if (cRow < 0 || cRow >= 1) {
            lo = 1;
            hi = 0;
        }
        return;
    }
    const float a = -cRow / cX, b = (1 - cRow) / cX;
    lo = std::max(lo, std::min(a, b));
    hi = std::min(hi, std::max(a, b));
}

}  // namespace

// ---------------- recorded frame ----------------

struct Span {
    int x0, x1;  // [x0, x1)
};

struct ClipLevel {
    int top = 0, bottom = 0;         // rows [top, bottom)
    std::vector<uint32_t> rowStart;  // bottom - top + 1 offsets into spans
    std::vector<Span> spans;
};

// One recorded shape, ready to be drawn on any band of rows.
struct DrawCommand {
    QuadSource src;
    bool polygon = false;
    Parallelogram g;  // quads
    // Polygons: their corners in the frame's points, image space.
    uint32_t pointFrom = 0, pointCount = 0;
    int clip = -1;  // index in the frame's clips; -1: the whole screen
    int rowLo = 0, rowHi = 0;
    std::shared_ptr<const void> keep;  // the source pixels stay while the command waits
};

// Every buffer is cleared, never freed, so frames after the first allocate nothing.
struct SoftRenderer::Frame {
    std::vector<DrawCommand> commands;
    std::vector<Vec2> points;  // the polygons' corners
    // The clips pushed since the frame began are the first clipCount; the rest keep their room.
    std::vector<ClipLevel> clips;
    size_t clipCount = 0;
    std::vector<int> stack;  // the clips in force, innermost last
    size_t area = 0;         // rows x columns the waiting commands touch, roughly
    std::vector<float> xs;   // a polygon's crossings of one row
    struct PixRect {
        int x0, x1, y0, y1;
    };
    std::vector<PixRect> clipRects;  // pushClip's
    std::vector<Span> clipRow;
};

namespace {

constexpr int kBandRows = 16;
constexpr size_t kParallelArea = 120000;  // below this, threads cost more than they save
constexpr unsigned kMaxThreads = 8;

template <class Fn>
void forClippedSpans(const std::vector<ClipLevel>& clips, int clip, int y, int x0, int x1, Fn&& fn) {
    if (x0 >= x1) return;
    if (clip < 0) {
        fn(x0, x1);
        return;
    }
    const ClipLevel& c = clips[static_cast<size_t>(clip)];
    if (y < c.top || y >= c.bottom) return;
    const size_t r = static_cast<size_t>(y - c.top);
    for (uint32_t i = c.rowStart[r]; i < c.rowStart[r + 1]; ++i) {
        const Span& s = c.spans[i];
        const int a = std::max(x0, s.x0), b = std::min(x1, s.x1);
        if (a < b) fn(a, b);
    }
}

// Coverage is tested a hair right of and above each pixel centre (image y grows downwards), far
// more than float error and far less than a pixel: a centre exactly on an edge then belongs to
// the shape on its right, or above it, as GL rasterisers with a lower-left origin decide, and
// shapes sharing an edge (a grid of cells at half-pixel positions) neither leave a gap nor
// overlap.
constexpr float kCoverRight = 1.0f / 256, kCoverUp = 1.0f / 1024;

// Draws the rows [lo, hi) of one command.
void drawRows(const DrawCommand& c, const std::vector<ClipLevel>& clips, const std::vector<Vec2>& points, uint32_t* fb, int width,
              int lo, int hi, std::vector<float>& xs) {
    lo = std::max(lo, c.rowLo);
    hi = std::min(hi, c.rowHi);
    const QuadSource& src = c.src;
    auto fill = [&](int y, int x0, int x1) {
        uint32_t* row = fb + static_cast<size_t>(y) * width;
        const float Yc = static_cast<float>(y) + 0.5f;
        forClippedSpans(clips, c.clip, y, x0, x1, [&](int a, int b) {
            const float Xc = static_cast<float>(a) + 0.5f;
            shade(row + a, b - a, src, src.sX * Xc + src.sY * Yc + src.s0, src.tX * Xc + src.tY * Yc + src.t0);
        });
    };
    const Parallelogram& g = c.g;
    for (int y = lo; y < hi; ++y) {
        const float Ys = static_cast<float>(y) + 0.5f - kCoverUp;
        if (!c.polygon) {
            float a = -1e30f, b = 1e30f;
            limit(g.uX, g.uY * Ys + g.u0, a, b);
            limit(g.vX, g.vY * Ys + g.v0, a, b);
            if (!(a < b)) continue;
            const PixelRange r = centresIn(a - kCoverRight, b - kCoverRight, width);
            if (r.lo < r.hi) fill(y, r.lo, r.hi);
            continue;
        }
        xs.clear();
        const Vec2* pts = points.data() + c.pointFrom;
        for (size_t i = 0, j = c.pointCount - 1; i < c.pointCount; j = i++) {
            const Vec2 p = pts[j], q = pts[i];
            if ((p.y <= Ys && Ys < q.y) || (q.y <= Ys && Ys < p.y)) xs.push_back(p.x + (Ys - p.y) * (q.x - p.x) / (q.y - p.y));
        }
        std::sort(xs.begin(), xs.end());
        // Even-odd: the game's shapes are convex, where every rule agrees.
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            const PixelRange r = centresIn(xs[k] - kCoverRight, xs[k + 1] - kCoverRight, width);
            if (r.lo < r.hi) fill(y, r.lo, r.hi);
        }
    }
}

}  // namespace

// Threads that draw bands of rows. Every band runs the commands in their order, and no two
// bands share a pixel, so the picture is the same as drawn by one thread.
class SoftRenderer::Workers {
public:
    explicit Workers(unsigned count) {
        for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this] { loop(); });
    }
    ~Workers() {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    bool any() const { return !threads_.empty(); }

    // Runs job(0 .. count-1) on the threads and on the caller; returns when all have run.
    void run(int count, const std::function<void(int)>& job) {
        {
            std::lock_guard<std::mutex> lock(m_);
            job_ = &job;
            count_ = count;
            next_.store(0);
            busy_ = static_cast<int>(threads_.size());
            ++generation_;
        }
        wake_.notify_all();
        take(job, count);
        std::unique_lock<std::mutex> lock(m_);
        done_.wait(lock, [this] { return busy_ == 0; });
        job_ = nullptr;
    }

private:
    void take(const std::function<void(int)>& job, int count) {
        for (int b = next_.fetch_add(1); b < count; b = next_.fetch_add(1)) job(b);
    }
    void loop() {
        uint64_t seen = 0;
        for (;;) {
            const std::function<void(int)>* job;
            int count;
            {
                std::unique_lock<std::mutex> lock(m_);
                wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
                if (stop_) return;
                seen = generation_;
                job = job_;
                count = count_;
            }
            take(*job, count);
            {
                std::lock_guard<std::mutex> lock(m_);
                --busy_;
            }
            done_.notify_one();
        }
    }

    std::vector<std::thread> threads_;
    std::mutex m_;
    std::condition_variable wake_, done_;
    const std::function<void(int)>* job_ = nullptr;
    int count_ = 0;
    std::atomic<int> next_{0};
    int busy_ = 0;
    uint64_t generation_ = 0;
    bool stop_ = false;
};

SoftRenderer::SoftRenderer(int width, int height, std::shared_ptr<TextRaster> text)
    : width_(std::max(1, width)), height_(std::max(1, height)), frame_(std::make_unique<Frame>()), text_(std::move(text)) {
    fb_.assign(static_cast<size_t>(width_) * height_, packRGBA(0, 0, 0, 255));
    if (!text_) text_ = std::make_shared<TextRaster>();
    const unsigned hw = std::thread::hardware_concurrency();
    const unsigned helpers = hw > 1 ? std::min(hw, kMaxThreads) - 1 : 0;
    workers_ = std::make_unique<Workers>(helpers);
}

SoftRenderer::~SoftRenderer() = default;

int SoftRenderer::clipDepth() const { return static_cast<int>(frame_->stack.size()); }

void SoftRenderer::flush() const {
    Frame& f = *frame_;
    if (f.commands.empty()) return;
    uint32_t* fb = fb_.data();
    const int width = width_;
    if (f.area < kParallelArea || !workers_->any()) {
        for (const DrawCommand& c : f.commands) drawRows(c, f.clips, f.points, fb, width, 0, height_, f.xs);
    } else {
        struct Job {
            Frame* f;
            uint32_t* fb;
            int width, height;
        } in{&f, fb, width, height_};
        // One pointer: the function holds it in itself, with nothing allocated.
        std::function<void(int)> job = [&in](int band) {
            thread_local std::vector<float> xs;
            const int lo = band * kBandRows, hi = std::min(in.height, lo + kBandRows);
            for (const DrawCommand& c : in.f->commands) {
                if (c.rowHi > lo && c.rowLo < hi) drawRows(c, in.f->clips, in.f->points, in.fb, in.width, lo, hi, xs);
            }
        };
        workers_->run((height_ + kBandRows - 1) / kBandRows, job);
    }
    f.commands.clear();
    f.points.clear();
    f.area = 0;
}

void SoftRenderer::beginFrame(Color4 clear) {
    flush();
    if (!frame_->stack.empty()) logOnce("soft-clip-left", "===>> render: a frame began with clips still pushed");
    frame_->stack.clear();
    frame_->clipCount = 0;
    std::fill(fb_.begin(), fb_.end(), premultiplied(clear));
}

void SoftRenderer::endFrame() {
    flush();
    ++frames_;
    text_->endFrame();
    copies().endFrame();
}

const uint32_t* SoftRenderer::pixels() const {
    flush();
    return fb_.data();
}

Color4 SoftRenderer::pixel(int x, int y) const {
    flush();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color4(0, 0, 0, 0);
    return unpackRGBA(fb_[static_cast<size_t>(y) * width_ + x]);
}

Color4 SoftRenderer::pixelAt(Vec2 design) const {
    return pixel(static_cast<int>(std::floor(design.x)), static_cast<int>(std::floor(height_ - design.y)));
}

Image SoftRenderer::snapshot() const {
    flush();
    Image img;
    img.width = width_;
    img.height = height_;
    img.rgba.resize(fb_.size() * 4);
    uint8_t* o = img.rgba.data();
    for (uint32_t p : fb_) {
        *o++ = uint8_t(p);
        *o++ = uint8_t(p >> 8);
        *o++ = uint8_t(p >> 16);
        *o++ = 255;
    }
    return img;
}

// ---------------- clipping ----------------

void SoftRenderer::pushClip(const std::vector<Rect>& worldRects) {
    Frame& f = *frame_;
    std::vector<Frame::PixRect>& rects = f.clipRects;
    rects.clear();
    int top = height_, bottom = 0;
    for (const Rect& r : worldRects) {
        const PixelRange xs = centresIn(r.minX(), r.maxX(), width_);
        const PixelRange ys = centresIn(height_ - r.maxY(), height_ - r.minY(), height_);
        if (xs.lo >= xs.hi || ys.lo >= ys.hi) continue;
        rects.push_back({xs.lo, xs.hi, ys.lo, ys.hi});
        top = std::min(top, ys.lo);
        bottom = std::max(bottom, ys.hi);
    }
    const int outer = f.stack.empty() ? -1 : f.stack.back();
    if (f.clipCount == f.clips.size()) f.clips.emplace_back();
    ClipLevel& level = f.clips[f.clipCount];
    level.rowStart.clear();
    level.spans.clear();
    level.top = outer < 0 ? top : std::max(top, f.clips[static_cast<size_t>(outer)].top);
    level.bottom = outer < 0 ? bottom : std::min(bottom, f.clips[static_cast<size_t>(outer)].bottom);
    if (level.bottom < level.top) level.bottom = level.top;
    level.rowStart.reserve(static_cast<size_t>(level.bottom - level.top) + 1);
    std::vector<Span>& row = f.clipRow;
    for (int y = level.top; y < level.bottom; ++y) {
        level.rowStart.push_back(static_cast<uint32_t>(level.spans.size()));
        row.clear();
        for (const Frame::PixRect& p : rects) {
            if (y >= p.y0 && y < p.y1) row.push_back({p.x0, p.x1});
        }
        std::sort(row.begin(), row.end(), [](const Span& a, const Span& b) { return a.x0 < b.x0; });
        // Merge the union, then cut it by the clip already in force.
        size_t merged = 0;
        for (size_t i = 0; i < row.size(); ++i) {
            if (merged > 0 && row[i].x0 <= row[merged - 1].x1) {
                row[merged - 1].x1 = std::max(row[merged - 1].x1, row[i].x1);
            } else {
                row[merged++] = row[i];
            }
        }
        row.resize(merged);
        for (const Span& s : row) {
            forClippedSpans(f.clips, outer, y, s.x0, s.x1, [&](int a, int b) { level.spans.push_back({a, b}); });
        }
    }
    level.rowStart.push_back(static_cast<uint32_t>(level.spans.size()));
    f.stack.push_back(static_cast<int>(f.clipCount++));
}

void SoftRenderer::popClip() {
    if (frame_->stack.empty()) {
        logOnce("soft-clip-pop", "===>> render: popClip without a clip");
        return;
    }
    frame_->stack.pop_back();
}

// ---------------- recording ----------------

void SoftRenderer::record(DrawCommand&& c, float minY, float maxY, float minX, float maxX, bool wholeScreen) {
    Frame& f = *frame_;
    c.clip = wholeScreen || f.stack.empty() ? -1 : f.stack.back();
    // One row and column more each way: drawRows decides pixels on the edges.
    PixelRange rows = centresIn(minY - 1, maxY + 1, height_);
    if (c.clip >= 0) {
        const ClipLevel& l = f.clips[static_cast<size_t>(c.clip)];
        rows.lo = std::max(rows.lo, l.top);
        rows.hi = std::min(rows.hi, l.bottom);
    }
    if (rows.lo >= rows.hi) return;
    const PixelRange cols = centresIn(minX - 1, maxX + 1, width_);
    if (cols.lo >= cols.hi) return;
    c.rowLo = rows.lo;
    c.rowHi = rows.hi;
    f.area += static_cast<size_t>(rows.hi - rows.lo) * static_cast<size_t>(cols.hi - cols.lo);
    f.commands.push_back(std::move(c));
}

TextureCopies& SoftRenderer::copies() {
    // Our premultiplied copies live with their textures, so they go when the texture goes;
    // every software renderer shares them.
    static const char kKey = 0;
    static TextureCopies shared(&kKey);
    return shared;
}

std::shared_ptr<const TileBitmap> SoftRenderer::tilesOf(const Texture* t) {
    std::shared_ptr<void> data = copies().find(t);
    if (!data) {
        // Made first and room made for its true size after: the tiles take far less than the
        // picture would, and what they take is known only once they are cut.
        auto b = std::make_shared<TileBitmap>();
        if (!b->build(*t)) {
            logOnce("soft-undecodable:" + t->key(), "===>> render: cannot decode the texture " + t->key());
            return nullptr;
        }
        const size_t bytes = b->bytes();
        copies().makeRoom(bytes);
        data = std::move(b);
        copies().add(t, data, bytes);
    }
    return std::shared_ptr<const TileBitmap>(data, static_cast<const TileBitmap*>(data.get()));
}

void SoftRenderer::drawQuad(const DrawQuad& q) {
    if (q.color.a == 0 && modeOf(q.blend) != Mode::Generic) return;
    std::shared_ptr<const TileBitmap> b;
    if (q.texture) {
        b = tilesOf(q.texture);
        if (!b) return;
    }
    const TileBitmap* tiles = b.get();
    drawShared(std::move(b), nullptr, tiles, q.texRect, q.texRotated, q.corners, q.color, q.blend, false);
}

void SoftRenderer::drawBitmap(const Bitmap* b, Rect texRect, bool rotated, const Vec2 corners[4], Color4 color, Blend blend) {
    // The caller keeps the bitmap until the next read of the pixels or the frame's end.
    drawShared(nullptr, b, nullptr, texRect, rotated, corners, color, blend, false);
}

void SoftRenderer::drawShared(std::shared_ptr<const void> keep, const Bitmap* flat, const TileBitmap* tiled, Rect texRect,
                              bool rotated, const Vec2 corners[4], Color4 color, Blend blend, bool wholeScreen) {
    DrawCommand c;
    Parallelogram& g = c.g;
    if (!makeParallelogram(corners, height_, g)) return;
    QuadSource& src = c.src;
    src.blend = blend;
    src.mode = modeOf(blend);
    if (src.mode == Mode::Generic && !knownBlend(blend)) {
        logOnce("soft-blend:" + std::to_string(blend.src) + "," + std::to_string(blend.dst),
                "===>> render: unknown blend factors " + std::to_string(blend.src) + ", " + std::to_string(blend.dst) +
                    " drawn as normal alpha");
        src.blend = Blend::normal();
        src.mode = Mode::Normal;
    }
    src.color = premultiplied(color);
    src.whiteTint = color == Color4(255, 255, 255, 255);
    src.greyTint = !src.whiteTint && color.r == 255 && color.g == 255 && color.b == 255;
    if (flat || tiled) {
        const int bw = flat ? flat->width : tiled->width(), bh = flat ? flat->height : tiled->height();
        if (bw <= 0 || bh <= 0 || !(texRect.w > 0) || !(texRect.h > 0) || !std::isfinite(texRect.x) ||
            !std::isfinite(texRect.y) || !std::isfinite(texRect.w) || !std::isfinite(texRect.h)) {
            return;
        }
        src.bmp = flat;
        src.tiles = tiled;
        // Picture point (u, v), v up, to the stored texel: upright frames read (x + u w, y + (1 - v) h);
        // frames stored turned clockwise read (x + v h, y + u w).
        const float w = texRect.w, h = texRect.h;
        float su, sv, s0, tu, tv, t0;
        float storedW = w, storedH = h;
        if (rotated) {
            su = 0, sv = h, s0 = texRect.x;
            tu = w, tv = 0, t0 = texRect.y;
            storedW = h;
            storedH = w;
        } else {
            su = w, sv = 0, s0 = texRect.x;
            tu = 0, tv = -h, t0 = texRect.y + h;
        }
        src.sX = su * g.uX + sv * g.vX;
        src.sY = su * g.uY + sv * g.vY;
        src.s0 = su * g.u0 + sv * g.v0 + s0 - 0.5f;
        src.tX = tu * g.uX + tv * g.vX;
        src.tY = tu * g.uY + tv * g.vY;
        src.t0 = tu * g.u0 + tv * g.v0 + t0 - 0.5f;
        if (!(std::fabs(src.sX) <= kMaxTexelsPerPixel && std::fabs(src.sY) <= kMaxTexelsPerPixel &&
              std::fabs(src.tX) <= kMaxTexelsPerPixel && std::fabs(src.tY) <= kMaxTexelsPerPixel)) {
            return;
        }
        // Frame rectangles come from atlas files: clamp before any cast.
        auto texel = [](float v, int lo, int hi) {
            return static_cast<int>(std::clamp(v, static_cast<float>(lo), static_cast<float>(hi)));
        };
        src.minX = texel(std::floor(texRect.x + 1e-3f), 0, bw - 1);
        src.minY = texel(std::floor(texRect.y + 1e-3f), 0, bh - 1);
        src.maxX = texel(std::ceil(texRect.x + storedW - 1e-3f) - 1, src.minX, bw - 1);
        src.maxY = texel(std::ceil(texRect.y + storedH - 1e-3f) - 1, src.minY, bh - 1);
        // One texel per pixel on texel centres (unscaled, turned by quarter turns): no filtering needed.
        const float eps = 1e-4f;
        const bool unit = nearInteger(src.sX, eps) && nearInteger(src.sY, eps) && nearInteger(src.tX, eps) &&
                          nearInteger(src.tY, eps) && std::fabs(src.sX) + std::fabs(src.sY) < 1.5f &&
                          std::fabs(src.tX) + std::fabs(src.tY) < 1.5f;
        const bool centred = nearInteger(src.sX * 0.5f + src.sY * 0.5f + src.s0, 1e-3f) &&
                             nearInteger(src.tX * 0.5f + src.tY * 0.5f + src.t0, 1e-3f);
        src.sampling = unit && centred ? 1 : 2;
        c.keep = std::move(keep);
    } else {
        src.sampling = 0;
    }
    const float xs[4] = {g.p0.x, g.p0.x + g.e1.x, g.p0.x + g.e2.x, g.p0.x + g.e1.x + g.e2.x};
    record(std::move(c), g.minY, g.maxY, *std::min_element(xs, xs + 4), *std::max_element(xs, xs + 4), wholeScreen);
}

void SoftRenderer::drawOverlay(Color4 c) {
    if (c.a == 0) return;
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    drawShared(nullptr, nullptr, nullptr, Rect(), false, corners, c, Blend::normal(), true);  // the fade ignores clips
}

// ---------------- polygons ----------------

void SoftRenderer::drawPolygon(const DrawPolygon& p) {
    if (p.fill.a > 0 && p.points.size() >= 3) {
        std::vector<Vec2>& points = frame_->points;
        DrawCommand c;
        c.polygon = true;
        c.pointFrom = static_cast<uint32_t>(points.size());
        c.pointCount = static_cast<uint32_t>(p.points.size());
        c.src.color = premultiplied(p.fill);
        float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
        bool finite = true;
        for (const Vec2& v : p.points) {
            const Vec2 q(v.x, static_cast<float>(height_) - v.y);
            finite = finite && std::isfinite(q.x) && std::isfinite(q.y);
            minX = std::min(minX, q.x);
            maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y);
            maxY = std::max(maxY, q.y);
            points.push_back(q);
        }
        if (finite) {
            record(std::move(c), minY, maxY, minX, maxX, false);
        } else {
            points.resize(c.pointFrom);
        }
    }
    forEachBorderBand(p, [&](const Vec2 corners[4]) {
        drawShared(nullptr, nullptr, nullptr, Rect(), false, corners, p.borderColor, Blend::normal(), false);
    });
}

// ---------------- text ----------------

void SoftRenderer::drawText(const DrawText& t) {
    Vec2 corners[4];
    const TextRaster::Block* block = text_->place(t, corners);
    if (!block) return;
    const float bw = static_cast<float>(block->bitmap->width), bh = static_cast<float>(block->bitmap->height);
    const Bitmap* flat = block->bitmap.get();
    drawShared(block->bitmap, flat, nullptr, Rect(0, 0, bw, bh), false, corners, Color4(255, 255, 255, t.color.a),
               Blend::normal(), false);
}

// ---------------- PNG ----------------

bool savePng(const Image& img, const std::string& path, std::string* error) {
    if (img.width <= 0 || img.height <= 0 || img.rgba.size() < static_cast<size_t>(img.width) * img.height * 4) {
        if (error) *error = "empty picture";
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.rgba.data()), img.width, img.height, 32,
                                                        img.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        if (error) *error = SDL_GetError();
        return false;
    }
    const int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace eng::sdl
