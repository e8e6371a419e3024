/*
 * Implements the scene tree: ownership of children, draw order, transforms, life-cycle events and
 * drawing. A parent holds one reference to each child, and enter and exit events pass down from
 * it. Changes to children or their z mark the sorted list dirty, and the next reader rebuilds it.
 * Drawing multiplies transforms on the way down, while world lookups climb the parent links.
 * Actions and schedules are kept by the runtime and only forwarded from here.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/action.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/runtime.h"

namespace eng {

namespace {
// Shared by all nodes and only ever raised, so a later arrival has a larger number under whichever
// parent it lands.
uint64_t g_arrival = 0;
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}  // namespace

Node::Node() = default;

Node::~Node() {
    // The runtime may already be gone when a node dies, so it is told only while alive.
    if (Runtime::alive()) Runtime::get().nodeDestroyed(this);
    for (Node* c : children_) {
        if (running_ && c->running_) c->onExit();
        // Cleared before the release, because a child with other owners lives on and must not
        // point at a destroyed parent.
        c->parent_ = nullptr;
        c->release();
    }
    children_.clear();
    sorted_.clear();
    // A node held by value can still sit in a tree when it dies; unhook it without a release.
    if (parent_) detachFromParentNoRelease();
}

void Node::detachFromParentNoRelease() {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The sorted list still holds the removed pointer until this flag makes the next reader
    // rebuild it.
    parent_->sortDirty_ = true;
    parent_ = nullptr;
}

void Node::addChild(Node* child, int localZ, int tag) {
    if (!child || child == this) return;
    if (child->parent_) {
        log("===>> engine: addChild of a node that already has a parent (ignored)");
        return;
    }
    child->retain();
    child->parent_ = this;
    child->z_ = localZ;
    // A tag of -1 means none was given, so the child keeps the one it has.
    if (tag != -1) child->tag_ = tag;
    child->order_ = ++g_arrival;
    children_.push_back(child);
    sortDirty_ = true;
    if (running_) {
        child->onEnter();
        // If this node has entered but its transition is not finished, the child gets onEnterDone
        // later, along with its siblings.
        if (entered_done_) child->onEnterDone();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    // Exit handlers run while the child is still linked, so parent() and scene() still work in
    // them.
    if (child->running_) child->onExit();
    if (cleanup) {
        // Drop actions and schedules of the whole subtree, as the node leaves for good.
        std::vector<Node*> stack{child};
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            n->stopAllActions();
            n->unscheduleAll();
            for (Node* c : n->children_) stack.push_back(c);
        }
    }
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    sortDirty_ = true;
    child->parent_ = nullptr;
    // Gives back the reference taken in addChild. It may destroy the child, so nothing may touch
    // the child after it.
    child->release();
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren() {
    while (!children_.empty()) removeChild(children_.back(), true);
}

Node* Node::childByTag(int tag) const {
    for (Node* c : children_) {
        if (c->tag_ == tag) return c;
    }
    return nullptr;
}

const std::vector<Node*>& Node::sortedChildren() const {
    // Trees are read far more often than they change: sort once per change.
    if (sortDirty_ || sorted_.size() != children_.size()) {
        // Grown as the children are, not to each new count.
        if (sorted_.capacity() < children_.size()) sorted_.reserve(children_.capacity());
        sorted_.assign(children_.begin(), children_.end());
        // (z, arrival) is unique to each child, so an in-place sort keeps the order of adding
        // among equals, with no buffer to allocate.
        std::sort(sorted_.begin(), sorted_.end(), [](const Node* a, const Node* b) {
            if (a->z_ != b->z_) return a->z_ < b->z_;
            return a->order_ < b->order_;
        });
        sortDirty_ = false;
    }
    return sorted_;
}

void Node::setLocalZ(int z) {
    // Setting the same z again must not move the node behind its equals.
    if (z_ == z) return;
    z_ = z;
    order_ = ++g_arrival;  // a reordered child goes last among its new equals
    if (parent_) parent_->sortDirty_ = true;
}

void Node::setPosition(Vec2 p) { pos_ = p; }

// Builds the matrix that puts the anchor point at the position. For a 100 x 50 node with anchor
// (0.5, 0.5), no turn and scale 1 at (200, 300), the anchor point is (50, 25), so the origin lands
// at (150, 275).
Affine Node::toParentTransform() const {
    Vec2 ap = ignoreAnchor_ ? Vec2() : Vec2(anchor_.x * size_.w, anchor_.y * size_.h);
    // Right angles are exact, and most nodes never turn: no trigonometry for them.
    float cs = 1, sn = 0;
    // Only these exact values take the shortcut; -90 or 450 go through the sine and cosine below.
    if (rot_ == 90) {
        cs = 0;
        sn = 1;
    } else if (rot_ == 180) {
        cs = -1;
        sn = 0;
    } else if (rot_ == 270) {
        cs = 0;
        sn = -1;
    } else if (rot_ != 0) {
        const float r = rot_ * kDegToRad;
        cs = std::cos(r);
        sn = std::sin(r);
    }
    // Clockwise rotation: x' = x cos + y sin, y' = -x sin + y cos.
    Affine t;
    // Scale applies before rotation. At 90 degrees and scale 1, a = 0, b = -1, c = 1 and d = 0, so
    // the local point (10, 0) turns to (0, -10): right becomes down.
    t.a = cs * sx_;
    t.b = -sn * sx_;
    t.c = sn * sy_;
    t.d = cs * sy_;
    t.tx = pos_.x - (t.a * ap.x + t.c * ap.y);
    t.ty = pos_.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

Affine Node::toWorldTransform() const {
    Affine t = toParentTransform();
    // Each ancestor multiplies from the left, so a point passes through the nearest transform
    // first and the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->toParentTransform() * t;
    return t;
}

Rect Node::boundingBox() const { return toParentTransform().applyRect(Rect(0, 0, size_.w, size_.h)); }

Vec2 Node::toNodeSpace(Vec2 world) const { return toWorldTransform().inverse().apply(world); }

Vec2 Node::toWorldSpace(Vec2 local) const { return toWorldTransform().apply(local); }

bool Node::visibleInTree() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_) return false;
    }
    return true;
}

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    Runtime::get().addAction(this, action);
    return action;
}

Action* Node::runAction(Action* action, int actionTag) {
    if (action) action->setTag(actionTag);
    return runAction(action);
}

void Node::stopAllActions() { Runtime::get().removeAllActions(this); }
void Node::stopAction(Action* action) { Runtime::get().removeAction(this, action); }
void Node::stopActionByTag(int actionTag) { Runtime::get().removeActionsByTag(this, actionTag); }
int Node::runningActionCount() const { return Runtime::get().actionCount(this); }

void Node::schedule(const std::string& key, UpdateFn fn, float interval) {
    Runtime::get().addSchedule(this, key, std::move(fn), interval);
}
void Node::unschedule(const std::string& key) { Runtime::get().removeSchedule(this, key); }
void Node::unscheduleAll() { Runtime::get().removeAllSchedules(this); }

namespace {

// The children as they were when a tree event began (a child's handler may change the list):
// most nodes have a few, kept on the stack, so that a board entering or leaving a scene makes
// no list per node.
class Kids {
public:
    explicit Kids(const std::vector<Node*>& children) : n_(children.size()) {
        if (n_ > kInline) {
            heap_ = children;
            p_ = heap_.data();
        } else {
            std::copy(children.begin(), children.end(), inline_);
            p_ = inline_;
        }
    }
    Node* const* begin() const { return p_; }
    Node* const* end() const { return p_ + n_; }

private:
    static constexpr size_t kInline = 16;
    size_t n_;
    Node* inline_[kInline];
    std::vector<Node*> heap_;
    // Points into this object's own array when there are 16 children or fewer, so a copied Kids
    // would point into the original. It is used only as a loop temporary, which lives until the
    // loop ends.
    Node** p_;
};

}  // namespace

void Node::onEnter() {
    // Set before the loop so that a child added by a handler is entered by addChild; the list
    // copied below does not hold it. Overrides must call this base method, or the children never
    // start.
    running_ = true;
    for (Node* c : Kids(children_)) {
        if (c->parent_ == this && !c->running_) c->onEnter();
    }
}

void Node::onEnterDone() {
    // Set first for the same reason: a child added from here on gets its onEnterDone from
    // addChild.
    entered_done_ = true;
    for (Node* c : Kids(children_)) {
        if (c->parent_ == this) c->onEnterDone();
    }
}

// Children leave before this node stops running, the reverse of entering.
void Node::onExit() {
    for (Node* c : Kids(children_)) {
        if (c->parent_ == this && c->running_) c->onExit();
    }
    running_ = false;
    entered_done_ = false;
}

Scene* Node::scene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // Null when the topmost ancestor is not a Scene, as in a tree not yet placed in one. A scene
    // returns itself.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::visit(Renderer& r, const Affine& parentWorld) const {
    // A hidden node hides its whole subtree, whatever the children's own flags say.
    if (!visible_) return;
    Affine world = parentWorld * toParentTransform();
    const std::vector<Node*>& kids = sortedChildren();
    size_t i = 0;
    // The sorted list is split at z 0: with children at -1, 0 and 2, the first draws below this
    // node and the other two above it. The list is used by reference, so drawing must not change
    // the tree.
    for (; i < kids.size() && kids[i]->z_ < 0; ++i) kids[i]->visit(r, world);
    draw(r, world);
    for (; i < kids.size(); ++i) kids[i]->visit(r, world);
}

void Node::draw(Renderer&, const Affine&) const {}

std::string Node::describe() const {
    char buf[256];
    // A long name can fill the buffer; the line is then cut at 255 characters.
    std::snprintf(buf, sizeof buf, "%s%s%s pos=(%g,%g) size=(%gx%g) z=%d tag=%d%s", typeName(), name_.empty() ? "" : " #",
                  name_.c_str(), pos_.x, pos_.y, size_.w, size_.h, z_, tag_, visible_ ? "" : " hidden");
    return buf;
}

Scene::Scene() {
    setIgnoreAnchor(true);
    setContentSize(Runtime::get().designSize());
}

Layer::Layer() {
    setIgnoreAnchor(true);
    setContentSize(Runtime::get().designSize());
}

Layer::~Layer() = default;

void Layer::setTouchEnabled(bool on) { touch_ = on; }
void Layer::setKeysEnabled(bool on) { keys_ = on; }

ColorLayer* ColorLayer::make(Color4 c, Size size) {
    ColorLayer* l = create<ColorLayer>();
    l->setColor(Color3(c.r, c.g, c.b));
    // Alpha is kept as the node's opacity, so setOpacity fades the layer and draw joins it to the
    // colour again.
    l->setOpacity(c.a);
    l->setContentSize(size);
    return l;
}

void ColorLayer::draw(Renderer& r, const Affine& world) const {
    if (opacity() == 0) return;
    DrawQuad q;
    Size s = contentSize();
    // Corners go round the rectangle from the local origin. Each is transformed by itself, so a
    // rotated or scaled layer keeps its true shape.
    q.corners[0] = world.apply({0, 0});
    q.corners[1] = world.apply({s.w, 0});
    q.corners[2] = world.apply({s.w, s.h});
    q.corners[3] = world.apply({0, s.h});
    q.color = Color4(color(), opacity());
    q.blend = Blend::normal();
    r.drawQuad(q);
}

}  // namespace eng
