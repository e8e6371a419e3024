/*
 * Collects filled polygons in local space and hands them to the renderer in world space, with the
 * node's opacity worked into their alphas. A clip node borrows the same polygons as a stencil: it
 * turns each into a box, pushes the boxes as the clip, visits its children and then pops the clip.
 * The stencil is held by its reference count and is placed relative to the clip node.
 */
#include "engine/shape.h"

#include <algorithm>

#include "engine/log.h"

namespace eng {

// ---------------- Shape ----------------

Shape* Shape::make() { return create<Shape>(); }

void Shape::addRect(Vec2 from, Vec2 to, Color4 fill) { addPolygon({from, Vec2(to.x, from.y), to, Vec2(from.x, to.y)}, fill); }

void Shape::addPolygon(const std::vector<Vec2>& points, Color4 fill, float border, Color4 borderColor) {
    if (points.size() < 3) return;  // encloses nothing
    polys_.push_back({points, fill, border, borderColor});
}

void Shape::clear() { polys_.clear(); }

std::vector<Rect> Shape::boxes() const {
    std::vector<Rect> out;
    out.reserve(polys_.size());
    for (const Poly& p : polys_) out.push_back(boxOf(p));
    return out;
}

// Needs at least one point, as the first seeds both extremes; addPolygon admits no polygon with
// fewer than three.
Rect Shape::boxOf(const Poly& p) {
    float x0 = p.points[0].x, x1 = x0, y0 = p.points[0].y, y1 = y0;
    for (const Vec2& v : p.points) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void Shape::draw(Renderer& r, const Affine& world) const {
    if (opacity() == 0) return;
    auto fade = [this](Color4 c) {
        // Adding 127 rounds to nearest: alpha 3 at opacity 128 gives 511 / 255 = 2, where plain
        // division would give 1.
        c.a = static_cast<uint8_t>((c.a * opacity() + 127) / 255);
        return c;
    };
    DrawPolygon& d = drawn_;
    for (const Poly& p : polys_) {
        d.points.clear();
        for (const Vec2& v : p.points) d.points.push_back(world.apply(v));
        d.fill = fade(p.fill);
        d.border = p.border;
        d.borderColor = fade(p.borderColor);
        r.drawPolygon(d);
    }
}

// ---------------- ClipNode ----------------

ClipNode::~ClipNode() {
    if (stencil_) stencil_->release();
}

ClipNode* ClipNode::make(Shape* stencil) {
    ClipNode* c = create<ClipNode>();
    c->setStencil(stencil);
    return c;
}

void ClipNode::setStencil(Shape* s) {
    if (s == stencil_) return;
    // Retained before the old one is released, so the new stencil survives if the old one held its
    // last reference.
    if (s) s->retain();
    if (stencil_) stencil_->release();
    stencil_ = s;
}

void ClipNode::visit(Renderer& r, const Affine& parentWorld) const {
    if (!visible()) return;
    const Affine world = parentWorld * toParentTransform();
    // Inverted stencils are never used by the game and the renderer cannot express them.
    const bool clip = stencil_ && !inverted_;
    if (stencil_ && inverted_) logOnce("clip-inverted", "===>> engine: inverted clip nodes draw unclipped");
    if (clip) {
        const Affine sw = world * stencil_->toParentTransform();
        clipRects_.clear();
        // Clips to boxes, not outlines: a triangle (0,0), (10,0), (0,10) lets its whole 10 x 10
        // square through.
        for (const Shape::Poly& p : stencil_->polygons()) clipRects_.push_back(sw.applyRect(Shape::boxOf(p)));
        r.pushClip(clipRects_);
    }
    const std::vector<Node*>& kids = sortedChildren();
    size_t i = 0;
    // Relies on the children being sorted by z: the loop stops at the first non-negative one, and
    // the rest go over this node's own drawing.
    for (; i < kids.size() && kids[i]->localZ() < 0; ++i) kids[i]->visit(r, world);
    draw(r, world);
    for (; i < kids.size(); ++i) kids[i]->visit(r, world);
    if (clip) r.popClip();
}

}  // namespace eng
