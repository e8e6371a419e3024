/*
 * Holds the longer rectangle and transform calculations behind bounds and coordinate conversion.
 */
#include "engine/types.h"

#include <algorithm>

namespace eng {

// An empty rectangle still counts as a point: joining (5, 5, 1, 1) with a default one gives (0, 0,
// 6, 6).
Rect Rect::unionWith(const Rect& o) const {
    float x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
    float x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

Affine Affine::inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane, such as scale 0, has no inverse.
    if (det == 0) return identity();
    float inv = 1.0f / det;
    Affine r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

Rect Affine::applyRect(const Rect& r) const {
    // All four corners are needed, since rotation can make any of them the outermost.
    Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.maxX(), r.maxY()}),
                 apply({r.minX(), r.maxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace eng
