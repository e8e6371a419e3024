// The scene-graph node: tree, transform, look, actions, schedules, life cycle.
//
// Opacity and colour do not cascade to children; position, scale and rotation do.
// Children draw in the order (local z, insertion order); z < 0 draws below the parent.
// A child's position is relative to the bottom-left corner of its parent's content box.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/types.h"

namespace eng {

class Action;
struct ActionList;
class Renderer;
class Scene;

struct Touch {
    int id = 0;
    Vec2 location;  // design coordinates, origin bottom-left
    Vec2 startLocation;
};

enum class Key { Back, Other };

class Node : public Ref {
public:
    Node();
    ~Node() override;

    // Runs after construction in the create() pattern; false deletes the node.
    virtual bool init() { return true; }

    // ---- tree ----
    void addChild(Node* child, int localZ = 0, int tag = -1);
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren();
    Node* childByTag(int tag) const;
    Node* parent() const { return parent_; }
    const std::vector<Node*>& children() const { return children_; }
    // Draw order; kept until the children or their z change, so a copy is wanted where the
    // walk may change the tree.
    const std::vector<Node*>& sortedChildren() const;
    void setLocalZ(int z);
    int localZ() const { return z_; }
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    void setName(const std::string& n) { name_ = n; }
    const std::string& name() const { return name_; }

    // ---- transform ----
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, pos_.y)); }
    void setPositionY(float y) { setPosition(Vec2(pos_.x, y)); }
    Vec2 position() const { return pos_; }
    float positionX() const { return pos_.x; }
    float positionY() const { return pos_.y; }
    void setAnchor(Vec2 a) {
        anchor_ = a;
        reachStale_ = true;
    }
    void setAnchor(float x, float y) { setAnchor(Vec2(x, y)); }
    Vec2 anchor() const { return anchor_; }
    // Layers place themselves by their origin, whatever the anchor.
    void setIgnoreAnchor(bool v) {
        ignoreAnchor_ = v;
        reachStale_ = true;
    }
    bool ignoresAnchor() const { return ignoreAnchor_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy) {
        sx_ = sx;
        sy_ = sy;
        reachStale_ = true;
    }
    void setScaleX(float s) { setScale(s, sy_); }
    void setScaleY(float s) { setScale(sx_, s); }
    float scale() const { return sx_; }
    float scaleX() const { return sx_; }
    float scaleY() const { return sy_; }
    void setRotation(float degreesClockwise) { rot_ = degreesClockwise; }
    float rotation() const { return rot_; }
    virtual void setContentSize(Size s) {
        size_ = s;
        reachStale_ = true;
    }
    Size contentSize() const { return size_; }

    Affine toParentTransform() const;
    Affine toWorldTransform() const;
    Rect boundingBox() const;  // parent space, includes rotation; hidden nodes have one too
    // At least the distance from position() to any point of boundingBox(); a box that
    // beyondReach() could never meet boundingBox(), found without the transform. Kept until
    // the size, anchor or scale changes (hit tests ask it of many nodes a frame).
    float reach() const {
        if (reachStale_) {
            // The farthest corner from the anchor point is at most its x and y offsets apart
            // (whatever the rotation), scaled by the larger scale; the slack covers the rounding.
            const float ax = ignoreAnchor_ ? 0 : anchor_.x, ay = ignoreAnchor_ ? 0 : anchor_.y;
            const float dx = std::max(std::fabs(ax), std::fabs(1 - ax)) * std::fabs(size_.w);
            const float dy = std::max(std::fabs(ay), std::fabs(1 - ay)) * std::fabs(size_.h);
            const float r = std::max(std::fabs(sx_), std::fabs(sy_)) * (dx + dy);
            reach_ = r + 1 + r * (1.0f / 1024);
            reachStale_ = false;
        }
        return reach_;
    }
    bool beyondReach(const Rect& box) const {
        const float r = reach();
        return pos_.x + r < box.minX() || pos_.x - r > box.maxX() || pos_.y + r < box.minY() || pos_.y - r > box.maxY();
    }
    Vec2 toNodeSpace(Vec2 world) const;
    Vec2 toWorldSpace(Vec2 local) const;

    // ---- look ----
    virtual void setVisible(bool v) { visible_ = v; }
    bool visible() const { return visible_; }
    bool visibleInTree() const;  // this node and every ancestor visible
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t opacity() const { return opacity_; }
    virtual void setColor(Color3 c) { color_ = c; }
    Color3 color() const { return color_; }

    // ---- actions (run only while the node is in the running scene) ----
    Action* runAction(Action* action);
    Action* runAction(Action* action, int actionTag);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int actionTag);
    int runningActionCount() const;

    // ---- schedules: called every frame (or every interval seconds) while running ----
    using UpdateFn = std::function<void(float dt)>;
    void schedule(const std::string& key, UpdateFn fn, float interval = 0);
    void unschedule(const std::string& key);
    void unscheduleAll();

    // ---- life cycle ----
    virtual void onEnter();      // the node's scene starts running
    virtual void onEnterDone();  // the entering transition finished
    virtual void onExit();       // the node leaves the running scene
    bool running() const { return running_; }
    Scene* scene() const;  // the scene this node is in, if any

    // ---- drawing and inspection ----
    // Walks this subtree in draw order (clip nodes override it to clip their children).
    virtual void visit(Renderer& r, const Affine& parentWorld) const;
    virtual void draw(Renderer& r, const Affine& world) const;  // this node only, not children
    virtual const char* typeName() const { return "Node"; }

    // ---- input hooks used by the input router (layers and menus implement them) ----
    virtual bool acceptsTouches() const { return false; }
    virtual bool touchBeganEvent(const Touch&) { return false; }
    virtual void touchMovedEvent(const Touch&) {}
    virtual void touchEndedEvent(const Touch&) {}
    virtual void touchCancelledEvent(const Touch&) {}
    virtual bool acceptsKeys() const { return false; }
    virtual void keyReleasedEvent(Key) {}
    virtual std::string describe() const;  // one line for tree dumps

protected:
    void detachFromParentNoRelease();

private:
    friend class Runtime;

    // First, beside the reference count: the action step reads both of every node with
    // actions each frame, and one memory line serves.
    ActionList* actions_ = nullptr;  // the runtime's, once the node has run an action
    bool running_ = false;
    bool entered_done_ = false;

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    mutable std::vector<Node*> sorted_;  // children in draw order, rebuilt when dirty
    mutable bool sortDirty_ = false;
    uint64_t order_ = 0;  // insertion order among siblings with the same z
    int z_ = 0;
    int tag_ = -1;
    std::string name_;

    Vec2 pos_;
    Vec2 anchor_;
    bool ignoreAnchor_ = false;
    float sx_ = 1, sy_ = 1;
    float rot_ = 0;
    Size size_;
    mutable float reach_ = 0;
    mutable bool reachStale_ = true;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3 color_;
};

// The create() pattern: allocate, init, hand to the autorelease pool; null on a failed init.
template <class T, class... Args>
T* create(Args&&... args) {
    T* p = new T(std::forward<Args>(args)...);
    if (!p->init()) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

// A scene is the root of a running tree.
class Scene : public Node {
public:
    Scene();
    const char* typeName() const override { return "Scene"; }
};

// Layers take touches and keys; they ignore their anchor and span the design size.
class Layer : public Node {
public:
    Layer();
    ~Layer() override;

    void setTouchEnabled(bool on);
    bool touchEnabled() const { return touch_; }
    void setKeysEnabled(bool on);
    bool keysEnabled() const { return keys_; }

    virtual bool onTouchBegan(const Touch&) { return false; }
    virtual void onTouchMoved(const Touch&) {}
    virtual void onTouchEnded(const Touch&) {}
    virtual void onTouchCancelled(const Touch& t) { onTouchEnded(t); }
    virtual void onKeyReleased(Key) {}

    bool acceptsTouches() const override { return touch_; }
    bool touchBeganEvent(const Touch& t) override { return onTouchBegan(t); }
    void touchMovedEvent(const Touch& t) override { onTouchMoved(t); }
    void touchEndedEvent(const Touch& t) override { onTouchEnded(t); }
    void touchCancelledEvent(const Touch& t) override { onTouchCancelled(t); }
    bool acceptsKeys() const override { return keys_; }
    void keyReleasedEvent(Key k) override { onKeyReleased(k); }

    const char* typeName() const override { return "Layer"; }

private:
    bool touch_ = false;
    bool keys_ = false;
};

// A filled rectangle layer (dimmers, backdrops).
class ColorLayer : public Layer {
public:
    static ColorLayer* make(Color4 color, Size size = Size(480, 800));
    void draw(Renderer& r, const Affine& world) const override;
    const char* typeName() const override { return "ColorLayer"; }
};

}  // namespace eng
