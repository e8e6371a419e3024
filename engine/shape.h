// Filled shapes (the draw node) and clip nodes whose stencil is a union of those shapes.
#pragma once

#include <vector>

#include "engine/node.h"
#include "engine/renderer.h"

namespace eng {

class Shape : public Node {
public:
    static Shape* make();
    void addRect(Vec2 from, Vec2 to, Color4 fill);
    void addPolygon(const std::vector<Vec2>& points, Color4 fill, float border = 0, Color4 borderColor = Color4());
    void clear();
    struct Poly {
        std::vector<Vec2> points;  // local space
        Color4 fill;
        float border = 0;
        Color4 borderColor;
    };
    const std::vector<Poly>& polygons() const { return polys_; }
    // Axis-aligned boxes of every polygon, local space (stencils are rectangles in this game).
    std::vector<Rect> boxes() const;
    static Rect boxOf(const Poly& p);  // the polygon's bounding box

    void draw(Renderer& r, const Affine& world) const override;
    const char* typeName() const override { return "Shape"; }

private:
    std::vector<Poly> polys_;
    mutable DrawPolygon drawn_;  // its points' room kept from frame to frame
};

// Draws its children only inside its stencil. A transparent fill still counts as stencil.
// Clipping changes drawing only: hit tests ignore it.
class ClipNode : public Node {
public:
    ~ClipNode() override;
    static ClipNode* make(Shape* stencil = nullptr);
    void setStencil(Shape* s);  // retained; never part of the drawn tree
    Shape* stencil() const { return stencil_; }
    void setInverted(bool v) { inverted_ = v; }
    bool inverted() const { return inverted_; }

    void visit(Renderer& r, const Affine& parentWorld) const override;
    const char* typeName() const override { return "ClipNode"; }

private:
    Shape* stencil_ = nullptr;
    bool inverted_ = false;
    mutable std::vector<Rect> clipRects_;  // room kept from frame to frame
};

}  // namespace eng
