/*
 * Paints one picture for a manifest entry into an RGBA image, with SDL_ttf supplying the text.
 * drawPicture is the way in: it calls a painter for open pictures such as glows and sheets, or
 * takes a shape test from unitShape, samples it with coverage and thins it with erode to tell rim
 * from body. Marks come next and the label last; over blends each layer onto what is already
 * there, so this order decides what hides what. Fonts keeps opened fonts by size and has to
 * outlive the drawing calls that use it.
 */
#include "raster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

namespace artgen {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Rgb {
    float r, g, b;
};

// Drops the alpha; callers that want it apply it as coverage when they call over.
Rgb rgbOf(const Colour& c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f}; }
// Factors above 1 brighten, so each channel is capped at 1.
Rgb scaled(Rgb c, float f) { return {std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f)}; }
Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Takes #RRGGBB, which becomes opaque, or #RRGGBBAA. A wrong length or a missing # gives the
// fallback, and so does an option that is absent and reads as empty. The digits are not checked: a
// pair without a hex digit reads as 0.
Colour parseHex(const std::string& s, Colour fallback) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return fallback;
    auto byte = [&](size_t at) { return static_cast<uint8_t>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)); };
    Colour c;
    c.r = byte(1);
    c.g = byte(3);
    c.b = byte(5);
    c.a = s.size() == 9 ? byte(7) : 255;
    return c;
}

// A full turn of the colour wheel for h from 0 to 1, at full brightness: 0 is red, 1/3 green, 2/3
// blue. Values outside wrap round, so -0.25 is the same as 0.75.
Rgb hue(float h) {
    h = h - std::floor(h);
    float r = std::fabs(h * 6 - 3) - 1, g = 2 - std::fabs(h * 6 - 2), b = 2 - std::fabs(h * 6 - 4);
    return {std::clamp(r, 0.0f, 1.0f), std::clamp(g, 0.0f, 1.0f), std::clamp(b, 0.0f, 1.0f)};
}

// Composites colour c with coverage alpha over the pixel (straight alpha).
void over(uint8_t* px, Rgb c, float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    // Leaving here also keeps oa above zero, which chan divides by; nothing drawn on a clear pixel
    // would otherwise be 0 / 0.
    if (alpha <= 0) return;
    float da = px[3] / 255.0f;
    float oa = alpha + da * (1 - alpha);
    // Weighs both colours by their share of the resulting alpha. Half-covering white on opaque
    // black gives 0.5, stored as 128. On a clear pixel da is 0, so the source colour comes through
    // untinted by whatever the pixel held.
    auto chan = [&](float src, uint8_t dst) {
        float v = (src * alpha + dst / 255.0f * da * (1 - alpha)) / oa;
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    px[0] = chan(c.r, px[0]);
    px[1] = chan(c.g, px[1]);
    px[2] = chan(c.b, px[2]);
    px[3] = static_cast<uint8_t>(std::lround(oa * 255));
}

// ---- geometry ----

struct Pt {
    float x, y;
};

// Counts the edges that a ray from the point crosses to the right; an odd count means inside. The
// outline closes itself from the last point to the first, so lists need not repeat a point.
bool inPolygon(const std::vector<Pt>& poly, float x, float y) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        // Comparing the two ends this way passes over horizontal edges, so the division below
        // never has a zero height, and a corner shared by two edges is not counted twice.
        if ((poly[i].y > y) != (poly[j].y > y) &&
            x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    }
    return in;
}

float segmentDistance(Pt p, Pt a, Pt b) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float len2 = dx * dx + dy * dy;
    // Clamping t makes the distance run to an end point when the nearest spot on the line lies
    // beyond the segment. A segment of no length counts as the point a.
    float t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0f, 1.0f) : 0;
    float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

float polylineDistance(const std::vector<Pt>& line, Pt p) {
    // What comes back for fewer than two points: too far away to fall within a stroke's width.
    float best = 1e9f;
    for (size_t i = 1; i < line.size(); ++i) best = std::min(best, segmentDistance(p, line[i - 1], line[i]));
    return best;
}

// Outer points at radius 1 alternate with inner ones. Five points give ten corners 36 degrees
// apart, starting at -90 degrees, which is the top because v grows downward.
std::vector<Pt> starPolygon(int points, float inner) {
    std::vector<Pt> poly;
    for (int i = 0; i < points * 2; ++i) {
        float r = i % 2 ? inner : 1.0f;
        float a = -kPi / 2 + i * kPi / points;
        poly.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return poly;
}

// A shape test in unit coordinates: u, v in [-1, 1] across the picture (v grows downward).
using UnitTest = std::function<bool(float u, float v)>;

// aspect: the picture's width over its height, for shapes that must stay round.
UnitTest unitShape(const std::string& shape, float aspect) {
    // Callers divide by half the size less one pixel, so samples in the outermost pixels have u or
    // v beyond 1. Even a full rectangle thus leaves a one-pixel clear margin. A gift is a plain
    // rectangle here; drawPicture adds its ribbon.
    if (shape == "rect" || shape == "gift") return [](float u, float v) { return std::fabs(u) <= 1 && std::fabs(v) <= 1; };
    if (shape == "circle") return [](float u, float v) { return u * u + v * v <= 1; };
    if (shape == "ring") return [](float u, float v) { return u * u + v * v <= 1; };
    if (shape == "diamond") return [](float u, float v) { return std::fabs(u) + std::fabs(v) <= 1; };
    if (shape == "triangle") {
        std::vector<Pt> poly = {{0, -1}, {1, 0.9f}, {-1, 0.9f}};
        return [poly](float u, float v) { return inPolygon(poly, u, v); };
    }
    if (shape == "star") {
        std::vector<Pt> poly = starPolygon(5, 0.56f);
        // Shrinks the star a little and shifts it: the top point lands at v = -0.905 and the two
        // lowest at about 0.82, which evens out the space above and below.
        return [poly](float u, float v) { return inPolygon(poly, u, v * 1.05f - 0.05f); };
    }
    if (shape == "star4") {
        std::vector<Pt> poly = starPolygon(4, 0.28f);
        return [poly](float u, float v) { return inPolygon(poly, u, v); };
    }
    if (shape == "heart") {
        // The lower part of the heart; two discs of radius about 0.51 above it make the lobes and
        // overlap its top edge.
        std::vector<Pt> tri = {{-0.97f, -0.25f}, {0.97f, -0.25f}, {0, 0.98f}};
        return [tri](float u, float v) {
            float l = (u + 0.48f) * (u + 0.48f) + (v + 0.4f) * (v + 0.4f);
            float r = (u - 0.48f) * (u - 0.48f) + (v + 0.4f) * (v + 0.4f);
            return l <= 0.26f || r <= 0.26f || inPolygon(tri, u, v);
        };
    }
    // Flat at the top and bottom, pointed left and right: the slanted sides allow |u| up to 1 at v
    // = 0 and up to 0.5 at v = 0.9.
    if (shape == "hex")
        return [](float u, float v) { return std::fabs(v) <= 0.9f && std::fabs(u) * 0.9f + std::fabs(v) * 0.5f <= 0.9f; };
    if (shape == "arrowl") {
        std::vector<Pt> poly = {{-1, 0},    {-0.2f, -0.95f}, {-0.2f, -0.45f}, {1, -0.45f},
                                {1, 0.45f}, {-0.2f, 0.45f},  {-0.2f, 0.95f}};
        return [poly](float u, float v) { return inPolygon(poly, u, v); };
    }
    if (shape == "arrowr") {
        std::vector<Pt> poly = {{1, 0}, {0.2f, -0.95f}, {0.2f, -0.45f}, {-1, -0.45f}, {-1, 0.45f}, {0.2f, 0.45f}, {0.2f, 0.95f}};
        return [poly](float u, float v) { return inPolygon(poly, u, v); };
    }
    if (shape == "arrowd") {
        std::vector<Pt> poly = {{0, 1}, {0.95f, 0.2f}, {0.45f, 0.2f}, {0.45f, -1}, {-0.45f, -1}, {-0.45f, 0.2f}, {-0.95f, 0.2f}};
        return [poly](float u, float v) { return inPolygon(poly, u, v); };
    }
    if (shape == "check") {
        // A bent stroke, not an outline: points within 0.2 of the line are inside, which also
        // rounds its ends.
        std::vector<Pt> line = {{-0.75f, 0.0f}, {-0.22f, 0.55f}, {0.8f, -0.65f}};
        return [line](float u, float v) { return polylineDistance(line, {u, v}) <= 0.2f; };
    }
    if (shape == "cross") {
        return [](float u, float v) {
            // Cuts the two diagonal bars off square; without it they would run on into the
            // corners.
            if (std::fabs(u) > 0.85f || std::fabs(v) > 0.85f) return false;
            return std::fabs(u - v) <= 0.28f || std::fabs(u + v) <= 0.28f;
        };
    }
    if (shape == "plus") {
        return [](float u, float v) {
            return (std::fabs(u) <= 0.26f && std::fabs(v) <= 0.8f) || (std::fabs(v) <= 0.26f && std::fabs(u) <= 0.8f);
        };
    }
    if (shape == "crown") {
        std::vector<Pt> poly = {{-1, 1}, {-1, -0.6f}, {-0.5f, 0.1f}, {0, -1}, {0.5f, 0.1f}, {1, -0.6f}, {1, 1}};
        return [poly](float u, float v) { return inPolygon(poly, u, v); };
    }
    if (shape == "blob") {
        return [](float u, float v) {
            float a = std::atan2(v, u);
            // The radius swings between 0.71 and 0.97 with the angle, which makes five soft
            // bulges.
            return std::sqrt(u * u + v * v) <= 0.84f + 0.13f * std::sin(5 * a);
        };
    }
    if (shape == "person") {
        return [](float u, float v) {
            // The four parts overlap, so their union has no gaps. The head's 0.13 is a squared
            // radius, about 0.36.
            bool head = u * u + (v + 0.55f) * (v + 0.55f) <= 0.13f;
            bool body = (u * u) / 0.3f + ((v - 0.3f) * (v - 0.3f)) / 0.5f <= 1;
            bool arms = std::fabs(v + 0.02f) <= 0.17f && std::fabs(u) <= 0.97f;
            bool legs = v > 0.3f && v <= 1 && std::fabs(std::fabs(u) - 0.35f) <= 0.2f;
            return head || body || arms || legs;
        };
    }
    if (shape == "candy") {
        std::vector<Pt> left = {{-1, -0.6f}, {-0.45f, 0}, {-1, 0.6f}};
        std::vector<Pt> right = {{1, -0.6f}, {0.45f, 0}, {1, 0.6f}};
        return [left, right](float u, float v) {
            return (u * u) / 0.3f + (v * v) / 0.4f <= 1 || inPolygon(left, u, v) || inPolygon(right, u, v);
        };
    }
    if (shape == "burst") {
        std::vector<Pt> poly = starPolygon(8, 0.62f);
        return [poly](float u, float v) { return inPolygon(poly, u, v); };
    }
    if (shape == "cake") {
        // Three tiers, narrower upwards.
        return [](float u, float v) {
            const float a = std::fabs(u);
            // Each tier includes its top edge and leaves its bottom edge to the tier below, so no
            // seam shows between them.
            return (a <= 0.95f && v >= 0.25f && v <= 0.95f) || (a <= 0.72f && v >= -0.35f && v < 0.25f) ||
                   (a <= 0.45f && v >= -0.9f && v < -0.35f);
        };
    }
    if (shape == "bitten") {
        return [](float u, float v) {
            // The centre of the bite, at the upper right; the squared radius 0.2 below makes it
            // about 0.45 deep from there.
            const float du = u - 0.72f, dv = v + 0.72f;
            return u * u + v * v <= 0.92f && du * du + dv * dv > 0.2f;
        };
    }
    if (shape == "oct") {
        return [](float u, float v) {
            // The sum cuts the corners of the square: at |u| = 0.92, |v| may reach only 0.38.
            return std::fabs(u) <= 0.92f && std::fabs(v) <= 0.92f && std::fabs(u) + std::fabs(v) <= 1.3f;
        };
    }
    if (shape == "shield") {
        std::vector<Pt> poly = {{-0.9f, -0.95f}, {0.9f, -0.95f}, {0.9f, 0.15f}, {0, 1}, {-0.9f, 0.15f}};
        return [poly](float u, float v) { return inPolygon(poly, u, v); };
    }
    if (shape == "cube") {
        std::vector<Pt> poly = {{0, -1}, {0.9f, -0.5f}, {0.9f, 0.5f}, {0, 1}, {-0.9f, 0.5f}, {-0.9f, -0.5f}};
        return [poly](float u, float v) { return inPolygon(poly, u, v); };
    }
    if (shape == "scallop") {
        // A biscuit: a square with deep round bumps along each side.
        return [](float u, float v) {
            if (std::fabs(u) <= 0.66f && std::fabs(v) <= 0.66f) return true;
            for (int i = 0; i < 3; ++i) {
                // Bump centres at -0.44, 0 and 0.44 along each side. The squared radius 0.048 is
                // about 0.22, so neighbours just touch and the notches between them stay deep.
                const float t = -0.44f + 0.44f * static_cast<float>(i);
                const Pt c[4] = {{t, -0.72f}, {t, 0.72f}, {-0.72f, t}, {0.72f, t}};
                for (const Pt& p : c) {
                    if ((u - p.x) * (u - p.x) + (v - p.y) * (v - p.y) <= 0.048f) return true;
                }
            }
            return false;
        };
    }
    if (shape == "split") {
        // A tile broken in two along a zigzag crack.
        std::vector<Pt> crack = {{0.1f, -1}, {-0.2f, -0.45f}, {0.2f, 0.05f}, {-0.15f, 0.5f}, {0.1f, 1}};
        return [crack](float u, float v) {
            // Points near the crack are left out, which opens a gap about 0.22 wide between the
            // halves.
            return std::fabs(u) <= 0.86f && std::fabs(v) <= 0.86f && polylineDistance(crack, {u, v}) > 0.11f;
        };
    }
    if (shape == "donut") {
        return [](float u, float v) {
            // Holds the squared radius, so the limits stand for a hole of about 0.45 and an outer
            // edge of about 0.96.
            const float r = u * u + v * v;
            return r <= 0.92f && r >= 0.2f;
        };
    }
    if (shape == "arrowv" || shape == "arrowh") {
        std::vector<Pt> poly = {{0, -1}, {0.75f, -0.3f}, {0.3f, -0.3f}, {0.3f, 0.3f},   {0.75f, 0.3f},
                                {0, 1},  {-0.75f, 0.3f}, {-0.3f, 0.3f}, {-0.3f, -0.3f}, {-0.75f, -0.3f}};
        const bool h = shape == "arrowh";
        // One outline serves both directions: swapping u and v turns the vertical double arrow on
        // its side.
        return [poly, h](float u, float v) { return h ? inPolygon(poly, v, u) : inPolygon(poly, u, v); };
    }
    if (shape == "tag") {
        std::vector<Pt> poly = {{-1, 0}, {-0.55f, -0.92f}, {1, -0.92f}, {1, 0.92f}, {-0.55f, 0.92f}};
        return [poly](float u, float v) { return inPolygon(poly, u, v); };
    }
    if (shape == "pill") {
        // Round ends whatever the proportions.
        return [aspect](float u, float v) {
            if (aspect >= 1) {
                // Works in units of the half height. At aspect 4, r is 0.25, so x stays 0 up to
                // |u| = 0.75 and then rises to 1 at the end, which draws a true half circle. Tall
                // pictures do the same along v below.
                const float r = 1 / aspect, x = std::max(0.0f, std::fabs(u) - (1 - r)) / r;
                return x * x + v * v <= 1;
            }
            const float r = aspect, y = std::max(0.0f, std::fabs(v) - (1 - r)) / r;
            return u * u + y * y <= 1;
        };
    }
    if (shape == "medal") {
        // A disc hanging from a ribbon of two tails.
        std::vector<Pt> left = {{-0.55f, -1}, {-0.1f, -1}, {0.15f, -0.2f}, {-0.25f, -0.2f}};
        std::vector<Pt> right = {{0.55f, -1}, {0.1f, -1}, {-0.15f, -0.2f}, {0.25f, -0.2f}};
        return [left, right](float u, float v) {
            return u * u + (v - 0.28f) * (v - 0.28f) <= 0.5f || inPolygon(left, u, v) || inPolygon(right, u, v);
        };
    }
    if (shape == "bust") {
        // A head above the shoulders, both round whatever the proportions.
        return [aspect](float u, float v) {
            // Brings u to the scale of v, so distances are in half heights. On a picture twice as
            // wide as high, u = 0.5 becomes x = 1.
            const float x = u * aspect;
            const bool head = x * x + (v + 0.58f) * (v + 0.58f) <= 0.13f;
            // The cut at -0.12 takes off the top of the ellipse, leaving shoulders rather than an
            // egg round the neck.
            const bool body = v >= -0.12f && (x * x) / 0.55f + ((v - 0.55f) * (v - 0.55f)) / 0.45f <= 1;
            return head || body;
        };
    }
    if (shape == "bug") {
        // A round back, a head and three legs a side.
        return [](float u, float v) {
            bool body = (u * u) / 0.5f + (v - 0.15f) * (v - 0.15f) / 0.6f <= 1;
            bool head = u * u + (v + 0.68f) * (v + 0.68f) <= 0.07f;
            bool legs = false;
            for (int i = 0; i < 3; ++i) {
                const float y = -0.15f + 0.35f * static_cast<float>(i);
                // Each leg is a thin band that drops as it goes outward, 0.3 down for each unit
                // across. It starts at |u| = 0.6, inside the body's edge, so that it joins on. The
                // legs are centred near v = -0.15, 0.2 and 0.55.
                legs = legs || (std::fabs(v - y - (std::fabs(u) - 0.7f) * 0.3f) <= 0.07f && std::fabs(u) >= 0.6f &&
                                std::fabs(u) <= 0.98f);
            }
            return body || head || legs;
        };
    }
    // An unknown name gives an empty test. drawPicture checks for it and reports the shape;
    // calling it would throw.
    return nullptr;
}

// Fraction of 4 x 4 samples of each pixel that fall inside.
std::vector<float> coverage(int w, int h, const std::function<bool(float x, float y)>& inside) {
    // One value per pixel, row by row from the top, in steps of 1/16: 8 hits of 16 give 0.5. The
    // test gets pixel coordinates, not unit ones, sampled at 0.125, 0.375, 0.625 and 0.875 within
    // the pixel.
    std::vector<float> m(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    if (inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4)) ++hits;
                }
            }
            m[static_cast<size_t>(y) * w + x] = hits / 16.0f;
        }
    }
    return m;
}

// Each pixel takes the lowest coverage found in a disc around it, so the shape shrinks by about
// the radius and keeps its soft edge. A radius of 0 or less returns the mask as it is.
std::vector<float> erode(const std::vector<float>& m, int w, int h, int radius) {
    if (radius <= 0) return m;
    std::vector<float> out(m.size(), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float lo = 1;
            // Once a zero has been found nothing can be lower, so the remaining rows are skipped.
            for (int dy = -radius; dy <= radius && lo > 0; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    // The added radius fattens the disc so that small ones stay round: radius 1
                    // takes in the diagonal neighbours (2 is not above 2), and radius 2 takes in
                    // (2,1) but not (2,2).
                    if (dx * dx + dy * dy > radius * radius + radius) continue;
                    int xx = x + dx, yy = y + dy;
                    // Outside the picture counts as empty, so a shape that touches the border gets
                    // a rim there too.
                    float v = (xx < 0 || yy < 0 || xx >= w || yy >= h) ? 0 : m[static_cast<size_t>(yy) * w + xx];
                    lo = std::min(lo, v);
                }
            }
            out[static_cast<size_t>(y) * w + x] = lo;
        }
    }
    return out;
}

// ---- labels ----

std::vector<uint32_t> codePoints(const std::string& text) {
    // Decodes UTF-8 without validating it, so the text should be well formed.
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The mask leaves the payload bits of the lead byte: five for a two-byte sequence, four
        // for three, three for four. C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9. A sequence cut
        // short at the end of the text uses the bytes that are there.
        uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n && i + k < text.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += static_cast<size_t>(n);
        out.push_back(cp);
    }
    return out;
}

// Draws the text centred on cx, cy, first its outline and then its fill. With px above 0 the size
// is fixed; otherwise the largest size that fits the box is sought, downward from 55% of its
// height. Nothing is drawn when the fonts are not ready or neither of them has the needed
// characters.
void drawText(Image& img, Fonts& fonts, const std::string& text, float cx, float cy, float boxW, float boxH, int px, Colour fill,
              Colour line, int outlineWidth) {
    if (text.empty() || !fonts.ok()) return;
    int size = px > 0 ? px : std::max(6, static_cast<int>(boxH * 0.55f));
    TTF_Font* font = nullptr;
    bool symbols = false;
    int tw = 0, th = 0;
    // Each step measures afresh, since the font and its width change with the size. Text that fits
    // at no size stays at 6 and may run past the box. A fixed size below 6 never enters the loop,
    // leaves font null and draws nothing.
    for (; size >= 6; --size) {
        font = fonts.forText(text, size, &symbols);
        if (!font || TTF_SizeUTF8(font, text.c_str(), &tw, &th) != 0) return;
        if (px > 0 || (tw <= boxW * 0.9f && th <= boxH * 1.05f)) break;
    }
    if (!font) return;
    // A single symbol is centred by its ink, not by the line it sits on.
    const std::vector<uint32_t> cps = codePoints(text);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    // The symbols flag says which of the two fonts forText picked, so ordinary one-letter labels
    // keep their normal line position.
    if (symbols && cps.size() == 1 && TTF_GlyphMetrics32(font, cps[0], &minx, &maxx, &miny, &maxy, &advance) == 0) {
        cx -= (minx + maxx) / 2.0f - tw / 2.0f;
        // Glyph metrics count upward from the baseline, so the ascent turns the middle of the ink
        // into a distance from the top of the surface. The shift then puts that middle on cy.
        cy -= (TTF_FontAscent(font) - (miny + maxy) / 2.0f) - th / 2.0f;
    }
    const int outline = outlineWidth > 0 ? outlineWidth : size >= 16 ? 2 : 1;
    // Takes over the surface and frees it on each path. A null surface, as when rendering failed,
    // is passed over.
    auto blend = [&](SDL_Surface* s, int ox, int oy) {
        if (!s) return;
        // RGBA32 fixes the byte order as red, green, blue, alpha on either endianness, which the
        // reads through p rely on.
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!conv) return;
        SDL_LockSurface(conv);
        for (int y = 0; y < conv->h; ++y) {
            // Rows are stepped by pitch because SDL may pad them beyond four bytes a pixel.
            const uint8_t* row = static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch;
            for (int x = 0; x < conv->w; ++x) {
                int dx = ox + x, dy = oy + y;
                // Text may stick out of the picture; the part outside is dropped.
                if (dx < 0 || dy < 0 || dx >= img.w || dy >= img.h) continue;
                const uint8_t* p = row + x * 4;
                over(img.at(dx, dy), {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f}, p[3] / 255.0f);
            }
        }
        SDL_UnlockSurface(conv);
        SDL_FreeSurface(conv);
    };
    const int x0 = static_cast<int>(std::lround(cx - tw / 2.0f));
    const int y0 = static_cast<int>(std::lround(cy - th / 2.0f));
    if (line.a > 0) {
        TTF_SetFontOutline(font, outline);
        // The outlined surface is larger by the outline on each side, so it is moved back by as
        // much to keep the letters lined up with the fill.
        blend(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{line.r, line.g, line.b, line.a}), x0 - outline, y0 - outline);
        // The font is shared through the Fonts cache. With the outline left on, the fill below and
        // later texts at this size would come out fattened.
        TTF_SetFontOutline(font, 0);
    }
    blend(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{fill.r, fill.g, fill.b, fill.a}), x0, y0);
}

// ---- marks drawn over the filled shape ----

void drawMarks(const PictureEntry& p, Image& img, const std::vector<float>& inner) {
    // A list such as shine+lock is drawn in the order written, each mark over the one before. Most
    // branches just choose a test, a colour, an alpha and whether to clip; the code after them
    // paints the result. Names that match no branch are passed over without an error.
    std::string marks = p.opt("mark");
    if (marks.empty()) return;
    std::stringstream ss(marks);
    std::string m;
    const int w = img.w, h = img.h;
    // The same radii as drawPicture uses for closed shapes, so a mark and its shape agree on where
    // 1 is.
    const float rx = w / 2.0f - 1, ry = h / 2.0f - 1;
    auto unit = [&](float x, float y, float& u, float& v) {
        u = (x - w / 2.0f) / rx;
        v = (y - h / 2.0f) / ry;
    };
    // Light marks on dark pieces, dark marks on light ones (the yellow star, the grey icons).
    const Rgb base = rgbOf(p.colour);
    // A weighted brightness: pure yellow comes to 0.85 and counts as light, pure red to 0.3 and
    // does not.
    const bool light = 0.3f * base.r + 0.55f * base.g + 0.15f * base.b > 0.72f;
    while (std::getline(ss, m, '+')) {
        Rgb white = light && m != "shine" && m != "cells9" ? Rgb{0.45f, 0.25f, 0.05f} : Rgb{1, 1, 1};
        Rgb dark = scaled(rgbOf(p.colour), 0.45f);
        std::function<bool(float, float)> test;
        Rgb colour = white;
        float alpha = 0.9f;
        // When set, the mark is multiplied by the eroded mask and so stays inside the body, clear
        // of the rim. Marks that should lie over the rim turn it off.
        bool clip = true;
        // Stripes centred at |u| = 0, 0.4 and 0.8, each 0.14 wide. Taking |u| first keeps fmod's
        // argument positive and the pattern symmetric.
        if (m == "ver") test = [](float u, float) { return std::fabs(std::fmod(std::fabs(u) + 0.2f, 0.4f) - 0.2f) <= 0.07f; };
        else if (m == "hori")
            test = [](float, float v) { return std::fabs(std::fmod(std::fabs(v) + 0.2f, 0.4f) - 0.2f) <= 0.07f; };
        else if (m == "ring")
            test = [](float u, float v) {
                float r = std::sqrt(u * u + v * v);
                return (r >= 0.48f && r <= 0.62f) || r <= 0.2f;
            };
        else if (m == "timer") {
            // A dark face under the game's white countdown number; face=PERCENT of the picture across.
            const float r = static_cast<float>(p.optInt("face", 49)) / 100.0f;
            test = [r](float u, float v) { return u * u + v * v <= r * r; };
            colour = {0.12f, 0.1f, 0.1f};
            alpha = 0.8f;
        } else if (m == "grid") {
            test = [](float u, float v) {
                // The large offset keeps fmod's argument positive for negative t, where its result
                // would otherwise change sign. Lines fall at -0.9, -0.4, 0.1 and 0.6.
                auto line = [](float t) { return std::fabs(std::fmod(t + 10.15f, 0.5f) - 0.25f) <= 0.05f; };
                return line(u) || line(v);
            };
            colour = dark;
        } else if (m == "layers") {
            // Bands centred near v = -0.93, -0.38, 0.17 and 0.72; the 10 keeps the argument of
            // fmod positive.
            test = [](float, float v) { return std::fabs(std::fmod(v + 10.0f, 0.55f) - 0.27f) <= 0.06f; };
            colour = {1.0f, 0.95f, 0.85f};
        } else if (m == "cracks") {
            std::vector<Pt> a = {{-0.9f, -0.5f}, {-0.4f, -0.1f}, {-0.1f, -0.45f}, {0.3f, 0.05f}, {0.85f, -0.2f}};
            std::vector<Pt> b = {{-0.6f, 0.7f}, {-0.15f, 0.3f}, {0.25f, 0.65f}, {0.7f, 0.4f}};
            test = [a, b](float u, float v) {
                return polylineDistance(a, {u, v}) <= 0.06f || polylineDistance(b, {u, v}) <= 0.06f;
            };
            colour = dark;
        } else if (m == "dots") {
            test = [](float u, float v) {
                const Pt d[] = {{-0.45f, 0}, {0.45f, 0}, {-0.3f, 0.5f}, {0.3f, 0.5f}, {0, 0.25f}};
                for (const Pt& c : d) {
                    if ((u - c.x) * (u - c.x) + (v - c.y) * (v - c.y) <= 0.03f) return true;
                }
                return false;
            };
            colour = {0.08f, 0.05f, 0.05f};
        } else if (m == "ribbon") {
            test = [](float u, float v) { return std::fabs(u) <= 0.14f || std::fabs(v) <= 0.14f; };
            colour = rgbOf(parseHex(p.opt("c2"), Colour{255, 60, 60, 255}));
        } else if (m == "cells9") {
            test = [](float u, float v) {
                // Splits the picture into 9 x 9 cells numbered 0 to 8 and paints those whose
                // column and row add up to an even number, the four corners among them.
                int cx = static_cast<int>(std::floor((u + 1) * 4.5f)), cy = static_cast<int>(std::floor((v + 1) * 4.5f));
                return (cx + cy) % 2 == 0;
            };
            colour = white;
            alpha = static_cast<float>(p.optInt("cellalpha", 12)) / 100.0f;
        } else if (m == "shine") {
            test = [](float u, float v) {
                float du = (u + 0.3f) / 0.4f, dv = (v + 0.45f) / 0.22f;
                return du * du + dv * dv <= 1;
            };
            alpha = 0.45f;
        } else if (m == "off") {
            // A slash from the lower left to the upper right, since v grows downward and the line
            // is where u = -v.
            test = [](float u, float v) { return std::fabs(u + v) <= 0.13f && std::fabs(u) <= 0.9f; };
            colour = {0.9f, 0.1f, 0.1f};
            clip = false;
        } else if (m == "lock") {
            test = [](float u, float v) {
                bool body = std::fabs(u) <= 0.32f && v >= -0.05f && v <= 0.5f;
                float r = std::sqrt(u * u + (v + 0.05f) * (v + 0.05f));
                // Just the upper half of a ring centred on the top edge of the body, so the two
                // join without a gap.
                bool shackle = v < -0.05f && r >= 0.14f && r <= 0.26f;
                return body || shackle;
            };
            colour = {0.3f, 0.3f, 0.3f};
        } else if (m == "tick") {
            std::vector<Pt> line = {{-0.6f, 0.0f}, {-0.18f, 0.45f}, {0.65f, -0.55f}};
            test = [line](float u, float v) { return polylineDistance(line, {u, v}) <= 0.15f; };
            colour = {0.18f, 0.6f, 0.25f};
            clip = false;
        } else if (m == "pips") {
            // Lives: one dot each, ringed in dark, in the lower left (clear of a count on the
            // lower right and of the editor's labels in the middle).
            const int n = std::clamp(p.optInt("pips", 1), 1, 4);
            static const Pt kAt[4][4] = {{{-0.55f, 0.6f}},
                                         {{-0.72f, 0.6f}, {-0.38f, 0.6f}},
                                         {{-0.72f, 0.7f}, {-0.38f, 0.7f}, {-0.55f, 0.4f}},
                                         {{-0.72f, 0.72f}, {-0.38f, 0.72f}, {-0.72f, 0.4f}, {-0.38f, 0.4f}}};
            auto dot = [n](float u, float v, float r2) {
                for (int i = 0; i < n; ++i) {
                    const Pt& c = kAt[n - 1][i];
                    if ((u - c.x) * (u - c.x) + (v - c.y) * (v - c.y) <= r2) return true;
                }
                return false;
            };
            std::vector<float> ring = coverage(w, h, [&](float x, float y) {
                float u, v;
                unit(x, y, u, v);
                return dot(u, v, 0.036f);
            });
            // The dark rings go down at once, before the shared code paints the white dots, which
            // are smaller (radius about 0.13 against 0.19) and leave the ring showing.
            for (size_t i = 0; i < ring.size(); ++i) over(&img.rgba[i * 4], Rgb{0.12f, 0.06f, 0.02f}, ring[i]);
            test = [dot](float u, float v) { return dot(u, v, 0.018f); };
            colour = {1, 1, 1};
            alpha = 1;
            clip = false;
        } else if (m == "arrowsv" || m == "arrowsh") {
            // The line a striped special clears: a double arrow across it, with a dark rim.
            UnitTest arrow = unitShape(m == "arrowsv" ? "arrowv" : "arrowh", 1);
            std::vector<float> rim = coverage(w, h, [&](float x, float y) {
                float u, v;
                unit(x, y, u, v);
                return arrow(u / 0.92f, v / 0.92f);
            });
            // The dark arrow has to be painted before the white one, which is drawn at 72% by the
            // shared code and would otherwise be covered.
            for (size_t i = 0; i < rim.size(); ++i) over(&img.rgba[i * 4], Rgb{0.1f, 0.08f, 0.08f}, rim[i] * 0.85f);
            test = [arrow](float u, float v) { return arrow(u / 0.72f, v / 0.72f); };
            colour = {1, 1, 1};
            alpha = 1;
            clip = false;
        } else if (m == "faces") {
            // A cube: a lit top face and a shaded right face.
            std::vector<Pt> top = {{0, -1}, {0.9f, -0.5f}, {0, 0}, {-0.9f, -0.5f}};
            std::vector<Pt> right = {{0, 0}, {0.9f, -0.5f}, {0.9f, 0.5f}, {0, 1}};
            std::vector<float> shade = coverage(w, h, [&](float x, float y) {
                float u, v;
                unit(x, y, u, v);
                return inPolygon(right, u, v);
            });
            for (size_t i = 0; i < shade.size(); ++i)
                over(&img.rgba[i * 4], Rgb{0.35f, 0.35f, 0.5f}, shade[i] * 0.45f * inner[i]);
            test = [top](float u, float v) { return inPolygon(top, u, v); };
            colour = {1, 1, 1};
            alpha = 0.55f;
        } else if (m == "window") {
            // A dark window in a button, win=X0,X1 pixels across, for a white number on a light button.
            int x0 = 0, x1 = 0;
            char comma = 0;
            // Without the option both ends are 0, and the window has no width.
            std::stringstream ws(p.opt("win", "0,0"));
            ws >> x0 >> comma >> x1;
            // For a button 50 pixels high the window runs from 10 to 40 with corners of radius 9.
            const float y0 = h * 0.2f, y1 = h * 0.8f, r = (y1 - y0) * 0.3f;
            test = [=](float u, float v) {
                // Undoes the unit conversion, because win is given in pixels.
                const float x = u * rx + w / 2.0f, y = v * ry + h / 2.0f;
                // How far the point lies beyond the corner centres, 0 in the middle stretch. Both
                // are above 0 only in a corner, where the squared sum rounds it off.
                const float dx = std::max({x0 + r - x, x - (x1 - r), 0.0f}), dy = std::max({y0 + r - y, y - (y1 - r), 0.0f});
                return x >= x0 && x <= x1 && y >= y0 && y <= y1 && dx * dx + dy * dy <= r * r;
            };
            colour = scaled(rgbOf(p.colour), 0.38f);
            alpha = 1;
        } else if (m == "speaker") {
            std::vector<Pt> cone = {{-0.62f, -0.22f}, {-0.3f, -0.22f}, {0.05f, -0.58f},
                                    {0.05f, 0.58f},   {-0.3f, 0.22f},  {-0.62f, 0.22f}};
            test = [cone](float u, float v) {
                if (inPolygon(cone, u, v)) return true;
                const float r = std::sqrt((u + 0.05f) * (u + 0.05f) + v * v);
                // Limits the sound waves to a wedge that opens to the right, about 48 degrees
                // either side, so the rings become two arcs.
                const bool arc = u > 0.12f && std::fabs(v) < (u + 0.05f) * 1.1f;
                return arc && ((r >= 0.3f && r <= 0.4f) || (r >= 0.5f && r <= 0.6f));
            };
            colour = {1, 1, 1};
            alpha = 1;
        } else if (m == "globe") {
            test = [](float u, float v) {
                const float r = std::sqrt(u * u + v * v);
                // The order matters: outside first, then the solid rim, so the meridian and the
                // lines below are tested only within the rim and cannot stick out of it.
                if (r > 0.66f) return false;
                if (r >= 0.56f) return true;
                // Near 1 on an ellipse 0.3 wide and 0.6 high to each side. Accepting 0.8 to 1.2
                // turns it into the two curved meridians.
                const float e = (u * u) / 0.09f + (v * v) / 0.36f;
                return (e >= 0.8f && e <= 1.2f) || std::fabs(u) <= 0.045f || std::fabs(v) <= 0.045f ||
                       std::fabs(std::fabs(v) - 0.3f) <= 0.04f;
            };
            colour = {1, 1, 1};
            alpha = 1;
        } else if (m == "band") {
            // A band along the bottom, band=H pixels high, in c2, and an arrow up from it at x arrow=X.
            const float bandH = static_cast<float>(p.optInt("band", h / 2));
            // The default lies far off the left side, so no column is near enough and no arrow is
            // drawn.
            const float ax = static_cast<float>(p.optInt("arrow", -1000));
            const Rgb fill = rgbOf(parseHex(p.opt("c2"), Colour{40, 30, 70, 255}));
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // fy counts up from the bottom edge: the lowest row has 0.5.
                    const float fy = h - 0.5f - y, fx = x + 0.5f;
                    bool in = fy < bandH;
                    const float dx = std::fabs(fx - ax);
                    if (!in && fy < h - 2) {
                        // Thirty pixels of head widen to 27 on each side, and below that a shaft
                        // 10 to each side runs down to the band.
                        const float head = h - 2 - fy;  // from the tip down
                        in = (head < 30 && dx <= head * 0.9f) || (head >= 30 && dx <= 10);
                    }
                    // The top four pixels of the band are brightened as an edge; the arrow has the
                    // plain fill.
                    if (in) over(img.at(x, y), fy > bandH - 4 && fy < bandH ? scaled(fill, 1.8f) : fill, 1.0f);
                }
            }
            // Already painted pixel by pixel, and test is still empty, so the shared code must not
            // run.
            continue;
        } else if (m == "bars") {
            test = [](float u, float v) { return std::fabs(std::fabs(u) - 0.28f) <= 0.13f && std::fabs(v) <= 0.45f; };
            colour = light ? Rgb{0.35f, 0.19f, 0.0f} : Rgb{1, 1, 1};
            alpha = 1;
        } else if (m == "rainbow") {
            continue;  // handled in the fill
        } else {
            continue;
        }
        std::vector<float> cov = coverage(w, h, [&](float x, float y) {
            float u, v;
            unit(x, y, u, v);
            return test(u, v);
        });
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                size_t i = static_cast<size_t>(y) * w + x;
                // Three factors: how much of the pixel the mark covers, its strength, and the body
                // beneath. Half covered at alpha 0.9 inside the body gives 0.45.
                float a = cov[i] * alpha * (clip ? inner[i] : 1.0f);
                over(img.at(x, y), colour, a);
            }
        }
    }
}

// ---- pictures without a closed outline ----

void drawTile(const PictureEntry& p, Image& img) {
    const std::string edges = p.opt("edges");
    // A tenth of the shorter side but at least 3: a 64 pixel tile gets bars 6 thick.
    const int t = std::max(3, std::min(img.w, img.h) / 10);
    Rgb bar = rgbOf(p.colour);
    Rgb lite = rgbOf(parseHex(p.opt("c2"), Colour{255, 240, 200, 255}));
    for (int y = 0; y < img.h; ++y) {
        for (int x = 0; x < img.w; ++x) {
            // Starts larger than any thickness, so a tile with no edges listed stays clear. Where
            // edges meet, the nearest one counts.
            int d = 1 << 20;
            if (edges.find('t') != std::string::npos) d = std::min(d, y);
            if (edges.find('b') != std::string::npos) d = std::min(d, img.h - 1 - y);
            if (edges.find('l') != std::string::npos) d = std::min(d, x);
            if (edges.find('r') != std::string::npos) d = std::min(d, img.w - 1 - x);
            // The innermost line of a bar is drawn in the light colour: at thickness 6, depths 0
            // to 4 are bar and 5 is light.
            if (d < t) over(img.at(x, y), d == t - 1 ? lite : bar, p.colour.a / 255.0f);
        }
    }
}

void drawGlow(const PictureEntry& p, Image& img, bool ringOnly) {
    Rgb c = rgbOf(p.colour);
    for (int y = 0; y < img.h; ++y) {
        for (int x = 0; x < img.w; ++x) {
            // Scaled by the full half size without a margin, so the glow reaches the border
            // exactly as it fades to 0.
            float u = (x + 0.5f - img.w / 2.0f) / (img.w / 2.0f), v = (y + 0.5f - img.h / 2.0f) / (img.h / 2.0f);
            float r = std::sqrt(u * u + v * v);
            if (r >= 1) continue;
            float a;
            if (ringOnly) {
                // A soft band that peaks at 82% of the way out. The weak fill in the next line
                // keeps the inside from being empty.
                float band = std::exp(-std::pow((r - 0.82f) / 0.1f, 2.0f));
                a = std::max(band, 0.35f * (1 - r));
            } else {
                a = std::pow(1 - r, 1.6f);
            }
            // White at the centre, turning into the picture's colour by r = 0.4.
            Rgb col = mix(c, Rgb{1, 1, 1}, std::max(0.0f, 1 - r * 2.5f));
            over(img.at(x, y), col, a * p.colour.a / 255.0f);
        }
    }
}

// Frame sheet: cells left to right, top to bottom, a flash that grows and fades.
void drawSheet(const PictureEntry& p, Image& img) {
    int cols = 1, rows = 1;
    p.optPair("cells", cols, rows);
    // Whole pixels per cell: what is left over when the size does not divide evenly stays clear at
    // the right and bottom.
    const int cw = img.w / cols, ch = img.h / rows, n = cols * rows;
    Rgb c = rgbOf(p.colour);
    for (int i = 0; i < n; ++i) {
        // Runs from 0 in the first cell to 1 in the last; the test avoids dividing by zero on a
        // one-cell sheet.
        const float f = n > 1 ? static_cast<float>(i) / (n - 1) : 0;
        // The flash grows from 0.35 to 0.95 of the cell while its strength falls from 1 to 0.2.
        // Staying under 1 keeps it from being cut off at the cell's sides.
        const float radius = 0.35f + 0.6f * f, fade = 1 - 0.8f * f;
        const int ox = (i % cols) * cw, oy = (i / cols) * ch;
        for (int y = 0; y < ch; ++y) {
            for (int x = 0; x < cw; ++x) {
                float u = (x + 0.5f - cw / 2.0f) / (cw / 2.0f), v = (y + 0.5f - ch / 2.0f) / (ch / 2.0f);
                float r = std::sqrt(u * u + v * v) / radius;
                if (r >= 1) continue;
                float a = (1 - r * r) * fade;
                Rgb col = mix(c, Rgb{1, 1, 0.85f}, std::max(0.0f, 1 - r * 1.6f));
                over(img.at(ox + x, oy + y), col, a);
            }
        }
    }
}

// Lightning: each cell holds a bolt running left to right through its middle.
void drawBolts(const PictureEntry& p, Image& img) {
    int cols = 1, rows = 1;
    p.optPair("cells", cols, rows);
    const int cw = img.w / cols, ch = img.h / rows;
    Rgb c = rgbOf(p.colour);
    for (int i = 0; i < cols * rows; ++i) {
        const int ox = (i % cols) * cw, oy = (i / cols) * ch;
        std::vector<Pt> line;
        for (int k = 0; k <= 6; ++k) {
            // A fixed formula in place of random numbers, so each run draws the same bolts. The
            // remainder gives -2 to 2, up to 18% of the cell height either way, and i varies it
            // between cells.
            float jitter = ((k * 7 + i * 3) % 5 - 2) * 0.09f * ch;
            // The first and last points stay at mid height, so bolts placed end to end meet.
            line.push_back({cw * k / 6.0f, ch / 2.0f + (k == 0 || k == 6 ? 0 : jitter)});
        }
        for (int y = 0; y < ch; ++y) {
            for (int x = 0; x < cw; ++x) {
                float d = polylineDistance(line, {x + 0.5f, y + 0.5f});
                // Solid within half a pixel of the line and gone at 1.5, which leaves a soft edge
                // without supersampling.
                float core = std::clamp(1.5f - d, 0.0f, 1.0f);
                // The width of the halo follows the cell: at 64 pixels high it falls to about 0.38
                // four pixels from the line. It is painted before the white core so that the core
                // stays bright.
                float halo = std::exp(-d * d / (ch * ch * 0.004f));
                over(img.at(ox + x, oy + y), c, halo * 0.8f);
                over(img.at(ox + x, oy + y), Rgb{1, 1, 1}, core);
            }
        }
    }
}

// The HUD frame: bands along the top and the bottom (clear between them); cap=PX: the top band's
// first rows in c2, so a light band can carry a dark text and the cap a light one.
void drawHud(const PictureEntry& p, Image& img) {
    const int top = p.optInt("top", 95), bottom = p.optInt("bottom", 100), cap = p.optInt("cap", 0);
    Rgb c = rgbOf(p.colour);
    Rgb capColour = rgbOf(parseHex(p.opt("c2"), p.colour));
    Rgb edge = scaled(c, 0.55f);
    for (int y = 0; y < img.h; ++y) {
        bool inTop = y < top, inBottom = y >= img.h - bottom;
        if (!inTop && !inBottom) continue;
        // Two rows along the inner edge of each band. The check on bottom keeps a height of 0 from
        // being taken for an edge.
        bool rim = y == top - 1 || y == top - 2 || (bottom > 0 && (y == img.h - bottom || y == img.h - bottom + 1));
        const Rgb band = y < cap ? capColour : c;
        // The rim and the cap are opaque; the rest of the bands uses the colour's own alpha.
        for (int x = 0; x < img.w; ++x) over(img.at(x, y), rim ? edge : band, rim || y < cap ? 1.0f : p.colour.a / 255.0f);
    }
}

void drawHole(const PictureEntry& p, Image& img) {
    float hx = 0, hy = 0, hr = 0;
    // X,Y,R in pixels from the top left corner.
    std::stringstream ss(p.opt("hole"));
    char comma;
    ss >> hx >> comma >> hy >> comma >> hr;
    Rgb c = rgbOf(p.colour);
    for (int y = 0; y < img.h; ++y) {
        for (int x = 0; x < img.w; ++x) {
            float d = std::sqrt((x + 0.5f - hx) * (x + 0.5f - hx) + (y + 0.5f - hy) * (y + 0.5f - hy));
            // Clear up to the radius, then full strength one pixel further out: with radius 20, a
            // distance of 20.5 gives half.
            float a = std::clamp(d - hr, 0.0f, 1.0f);
            over(img.at(x, y), c, a * p.colour.a / 255.0f);
        }
    }
}

void drawCharSheet(const PictureEntry& p, Image& img, Fonts& fonts) {
    int cw = 0, ch = 0;
    // The cell size has no default; without a valid one the sheet stays empty.
    if (!p.optPair("cell", cw, ch)) return;
    const int first = p.optInt("first", 33);
    const int cols = img.w / cw, rows = img.h / ch;
    Colour fill = parseHex(p.opt("text"), p.colour);
    Colour line = parseHex(p.opt("tline"), Colour{0, 0, 0, 200});
    for (int i = 0; i < cols * rows; ++i) {
        // A character's place follows from its code: with first 33, "A" (65) is in cell 32. Codes
        // outside printable ASCII leave their cell empty and do not move the others.
        int code = first + i;
        if (code < 33 || code > 126) continue;
        std::string s(1, static_cast<char>(code));
        // Size 0 makes drawText fit each character to its cell, so wide ones may come out smaller
        // than narrow ones.
        drawText(img, fonts, s, (i % cols) * cw + cw / 2.0f, (i / cols) * ch + ch / 2.0f, cw, ch, 0, fill, line, 0);
    }
}

}  // namespace

Fonts::Fonts(const std::string& path, const std::string& symbols) : path_(path), symbolPath_(symbols) {
    // Each early return leaves the object not ready; then open returns null and drawText draws
    // nothing, while pictures can still be made.
    if (path.empty()) return;
    if (!TTF_WasInit() && TTF_Init() != 0) return;
    // Opening one size shows that the file is usable. It goes into the cache, so the destructor
    // closes it with the rest.
    TTF_Font* probe = TTF_OpenFont(path.c_str(), 12);
    if (!probe) return;
    open_[12] = probe;
    ok_ = true;
}

Fonts::~Fonts() {
    // The fonts have to be closed before TTF_Quit shuts down the library they belong to.
    for (auto& f : open_) TTF_CloseFont(f.second);
    for (auto& f : symbols_) TTF_CloseFont(f.second);
    if (TTF_WasInit()) TTF_Quit();
}

// One font per size is kept in the given cache, which owns it; callers must not close it. A failed
// open is not remembered and is tried again on the next call.
TTF_Font* Fonts::open(const std::string& path, int px, std::map<int, TTF_Font*>& cache) {
    if (!ok_ || path.empty()) return nullptr;
    auto it = cache.find(px);
    if (it != cache.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path.c_str(), px);
    if (f) cache[px] = f;
    return f;
}

TTF_Font* Fonts::get(int px) { return open(path_, px, open_); }

// Picks one font for the whole text: the label font if it has every character, otherwise the
// symbol font, otherwise null. Text that needs characters from both is not split, so it gets null.
TTF_Font* Fonts::forText(const std::string& text, int px, bool* symbols) {
    auto covers = [&](TTF_Font* f) {
        if (!f) return false;
        for (uint32_t cp : codePoints(text)) {
            if (!TTF_GlyphIsProvided32(f, cp)) return false;
        }
        return true;
    };
    TTF_Font* label = get(px);
    if (symbols) *symbols = false;
    if (covers(label)) return label;
    TTF_Font* sym = open(symbolPath_, px, symbols_);
    if (!covers(sym)) return nullptr;
    if (symbols) *symbols = true;
    return sym;
}

// Replaces pixels, alpha included, instead of blending them, and leaves out what falls outside the
// target.
void blitCopy(const Image& src, Image& dst, int x, int y) {
    for (int row = 0; row < src.h; ++row) {
        if (y + row < 0 || y + row >= dst.h) continue;
        for (int col = 0; col < src.w; ++col) {
            if (x + col < 0 || x + col >= dst.w) continue;
            std::copy(src.at(col, row), src.at(col, row) + 4, dst.at(x + col, y + row));
        }
    }
}

// On false err holds the reason, and out is not a finished picture. Sizes come from the entry and
// the result is exactly that large, inset or not.
bool drawPicture(const PictureEntry& p, Fonts& fonts, Image& out, std::string& err) {
    // inset=L,T,R,B: the picture fills only what is left of the frame inside these margins (a
    // mark in its corner, a face above a name plate); the rest of the frame stays clear.
    if (p.has("inset")) {
        int l = 0, t = 0, r = 0, b = 0;
        char c1 = 0, c2 = 0, c3 = 0;
        std::stringstream ss(p.opt("inset"));
        ss >> l >> c1 >> t >> c2 >> r >> c3 >> b;
        // Needs four numbers with commas between them. The last two tests leave at least one pixel
        // of picture in each direction.
        if (!ss || c1 != ',' || c2 != ',' || c3 != ',' || l < 0 || t < 0 || r < 0 || b < 0 || l + r >= p.w || t + b >= p.h) {
            err = "bad inset \"" + p.opt("inset") + "\" (L,T,R,B pixels inside the frame)";
            return false;
        }
        PictureEntry inner = p;
        // Without this the recursive call would find the margins again and keep shrinking the
        // picture. For 100 x 80 and inset=10,5,20,15 it draws 70 x 60, which is then placed at
        // 10,5.
        inner.opts.erase("inset");
        inner.w = p.w - l - r;
        inner.h = p.h - t - b;
        Image part;
        if (!drawPicture(inner, fonts, part, err)) return false;
        out = Image(p.w, p.h);
        blitCopy(part, out, l, t);
        return true;
    }
    out = Image(p.w, p.h);
    const int w = p.w, h = p.h;
    const std::string& s = p.shape;
    // All ones for pictures without a closed body, so that clipped marks show everywhere; closed
    // shapes replace it below.
    std::vector<float> inner(static_cast<size_t>(w) * h, 1.0f);

    // These names are matched before unitShape is asked, so "ring" is a glowing band here and not
    // a filled disc.
    if (s == "tile") drawTile(p, out);
    else if (s == "glow") drawGlow(p, out, false);
    else if (s == "ring") drawGlow(p, out, true);
    else if (s == "sheet") drawSheet(p, out);
    else if (s == "bolt") drawBolts(p, out);
    else if (s == "hud") drawHud(p, out);
    else if (s == "hole") drawHole(p, out);
    else if (s == "charsheet") drawCharSheet(p, out, fonts);
    else if (s == "gradient") {
        Rgb top = rgbOf(p.colour), bottom = rgbOf(parseHex(p.opt("c2"), p.colour));
        for (int y = 0; y < h; ++y) {
            Rgb c = mix(top, bottom, h > 1 ? static_cast<float>(y) / (h - 1) : 0);
            for (int x = 0; x < w; ++x) over(out.at(x, y), c, p.colour.a / 255.0f);
        }
    } else if (s != "none") {
        // Closed shapes: a filled body shaded from top to bottom, with a darker rim.
        std::function<bool(float, float)> inside;
        const float rx = w / 2.0f - 1, ry = h / 2.0f - 1;
        if (s == "rrect" || s == "frame") {
            // Rounded corners take 28% of the shorter side; a frame has radius 0 and so keeps
            // square ones.
            const float radius = s == "rrect" ? std::min(w, h) * 0.28f : 0;
            inside = [=](float x, float y) {
                // The distance past the corner centre, 0 between the two centres. It leaves
                // straight sides alone and rounds only where both dx and dy are above 0.
                float dx = std::max({1.0f + radius - x, x - (w - 1 - radius), 0.0f});
                float dy = std::max({1.0f + radius - y, y - (h - 1 - radius), 0.0f});
                return x >= 1 && y >= 1 && x <= w - 1 && y <= h - 1 && dx * dx + dy * dy <= radius * radius;
            };
        } else {
            UnitTest unit = unitShape(s, static_cast<float>(w) / static_cast<float>(h));
            if (!unit) {
                err = "shape \"" + s + "\" cannot be drawn";
                return false;
            }
            inside = [=](float x, float y) { return unit((x - w / 2.0f) / rx, (y - h / 2.0f) / ry); };
        }
        std::vector<float> mask = coverage(w, h, inside);
        // For 96 pixels a shape gets a rim of 4 and a frame a bar of 8.
        const int rim = s == "frame" ? std::max(2, std::min(w, h) / 12) : std::max(1, std::min(w, h) / 24);
        inner = erode(mask, w, h, rim);
        Rgb base = rgbOf(p.colour);
        Rgb edge = p.has("c2") ? rgbOf(parseHex(p.opt("c2"), p.colour)) : scaled(base, 0.55f);
        const bool rainbow = p.opt("mark").find("rainbow") != std::string::npos;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                size_t i = static_cast<size_t>(y) * w + x;
                if (mask[i] <= 0) continue;
                // From 12% brighter at the top to nearly 12% darker at the bottom.
                Rgb fill = scaled(base, 1.12f - 0.24f * y / h);
                if (rainbow) fill = hue(std::atan2(y - h / 2.0f, x - w / 2.0f) / (2 * kPi) + 0.5f);
                // The share of the pixel's coverage that belongs to the body: 0 on the rim, 1
                // inside, in between on the soft border. Dividing by the mask keeps the colour
                // independent of how much of the pixel is covered.
                float t = mask[i] > 0 ? inner[i] / mask[i] : 0;
                if (s == "frame") {
                    if (t >= 1) continue;  // hollow inside
                    // What is left of a frame is drawn wholly in the edge colour.
                    t = 0;
                }
                over(out.at(x, y), mix(edge, fill, t), mask[i] * p.colour.a / 255.0f);
            }
        }
        if (s == "gift") {
            // A copy with its mark list replaced, so just the ribbon is drawn here. The entry's
            // own marks follow below and lie on top of it.
            PictureEntry ribbon = p;
            ribbon.opts["mark"] = "ribbon";
            drawMarks(ribbon, out, inner);
        }
    }
    // Runs for open pictures and for "none" as well, so an entry can consist of marks and a label
    // alone.
    drawMarks(p, out, inner);

    if (!p.label.empty()) {
        Colour fill = parseHex(p.opt("text"), Colour{255, 255, 255, 255});
        Colour line = parseHex(p.opt("tline"), Colour{40, 25, 10, 220});
        // Offsets in pixels from the centre, right and down. For font and tw below, 0 leaves the
        // size and the outline width to drawText.
        const float lx = static_cast<float>(p.optInt("lx", 0)), ly = static_cast<float>(p.optInt("ly", 0));
        drawText(out, fonts, p.label, w / 2.0f + lx, h / 2.0f + ly, w, h, p.optInt("font", 0), fill, line, p.optInt("tw", 0));
    }
    return true;
}

}  // namespace artgen
