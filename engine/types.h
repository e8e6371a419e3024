// Value types shared by the whole engine layer.
#pragma once

#include <cmath>
#include <cstdint>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    // Exact float comparison, with no tolerance: values reached by different sums may differ.
    bool operator==(Vec2 o) const { return x == o.x && y == o.y; }
    bool operator!=(Vec2 o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Size {
    float w = 0, h = 0;
    constexpr Size() = default;
    constexpr Size(float aw, float ah) : w(aw), h(ah) {}
    bool operator==(Size o) const { return w == o.w && h == o.h; }
    bool operator!=(Size o) const { return !(*this == o); }
};

// x and y are the low corner, and the tests below expect w and h not to be negative.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr Rect() = default;
    constexpr Rect(float ax, float ay, float aw, float ah) : x(ax), y(ay), w(aw), h(ah) {}
    float minX() const { return x; }
    float maxX() const { return x + w; }
    float minY() const { return y; }
    float maxY() const { return y + h; }
    float midX() const { return x + w * 0.5f; }
    float midY() const { return y + h * 0.5f; }
    Vec2 origin() const { return {x, y}; }
    Size size() const { return {w, h}; }
    // Edges count as inside, so a point on a cell border belongs to both neighbours.
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    bool intersects(const Rect& o) const {
        // Compares strictly, so rectangles that only touch do intersect: x ranges 0..10 and 10..20
        // share the edge at 10.
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    Rect unionWith(const Rect& o) const;
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// The default is white, which changes nothing when colours are multiplied as a tint.
struct Color3 {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3() = default;
    constexpr Color3(uint8_t ar, uint8_t ag, uint8_t ab) : r(ar), g(ag), b(ab) {}
    bool operator==(Color3 o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(Color3 o) const { return !(*this == o); }
    static constexpr Color3 white() { return {255, 255, 255}; }
    static constexpr Color3 black() { return {0, 0, 0}; }
};

struct Color4 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4() = default;
    constexpr Color4(uint8_t ar, uint8_t ag, uint8_t ab, uint8_t aa) : r(ar), g(ag), b(ab), a(aa) {}
    // Joins a node's tint with an opacity kept apart from it, as Sprite::draw does.
    constexpr Color4(Color3 c, uint8_t aa) : r(c.r), g(c.g), b(c.b), a(aa) {}
    bool operator==(Color4 o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// Blend factors use the GL enum values, because the game hands some over raw (775, 1).
namespace gl {
constexpr uint32_t ZERO = 0;
constexpr uint32_t ONE = 1;
constexpr uint32_t SRC_COLOR = 0x0300;
constexpr uint32_t ONE_MINUS_SRC_COLOR = 0x0301;
constexpr uint32_t SRC_ALPHA = 0x0302;
constexpr uint32_t ONE_MINUS_SRC_ALPHA = 0x0303;
constexpr uint32_t DST_ALPHA = 0x0304;
constexpr uint32_t ONE_MINUS_DST_ALPHA = 0x0305;
constexpr uint32_t DST_COLOR = 0x0306;
constexpr uint32_t ONE_MINUS_DST_COLOR = 0x0307;  // 775
}  // namespace gl

struct Blend {
    uint32_t src = gl::ONE, dst = gl::ONE_MINUS_SRC_ALPHA;  // premultiplied alpha "normal"
    constexpr Blend() = default;
    constexpr Blend(uint32_t s, uint32_t d) : src(s), dst(d) {}
    static constexpr Blend normal() { return {gl::ONE, gl::ONE_MINUS_SRC_ALPHA}; }
    // Result is s * (1 - d) + d per channel, so it brightens without passing 1: 0.5 over 0.5 gives
    // 0.75.
    static constexpr Blend screen() { return {gl::ONE_MINUS_DST_COLOR, gl::ONE}; }
    // The source is multiplied by its alpha during blending, unlike in normal(), whose factor ONE
    // expects that to be done already.
    static constexpr Blend additive() { return {gl::SRC_ALPHA, gl::ONE}; }
    bool operator==(Blend o) const { return src == o.src && dst == o.dst; }
    bool operator!=(Blend o) const { return !(*this == o); }
};

// 2-D affine transform: [a c tx; b d ty; 0 0 1].
struct Affine {
    // (a, b) is where the x axis goes and (c, d) where the y axis goes; the defaults make the
    // identity.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Affine identity() { return {}; }
    static Affine translate(float x, float y) {
        Affine t;
        t.tx = x;
        t.ty = y;
        return t;
    }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // (this * o): apply o first, then this.
    Affine operator*(const Affine& o) const {
        // Order matters: translate(10, 0) times a scale of 2 sends (1, 0) to (12, 0), while the
        // scale times the translation sends it to (22, 0). A child's world transform is therefore
        // parent * child.
        Affine r;
        r.a = a * o.a + c * o.b;
        r.b = b * o.a + d * o.b;
        r.c = a * o.c + c * o.d;
        r.d = b * o.c + d * o.d;
        // The offset of o passes through this transform's axes before this one's own offset is
        // added.
        r.tx = a * o.tx + c * o.ty + tx;
        r.ty = b * o.tx + d * o.ty + ty;
        return r;
    }
    // Gives the identity when the determinant is exactly 0, so a caller that must notice a
    // collapsed transform has to test for it beforehand.
    Affine inverse() const;
    Rect applyRect(const Rect& r) const;  // axis-aligned box around the transformed rect
};

}  // namespace eng
