// Reference counting with a per-frame autorelease pool, and weak handles.
//
// An object made with `new` starts with one reference. `autorelease()` hands that
// reference to the pool, which drops it at the end of the frame unless someone
// (usually a parent node) retained the object meanwhile. Objects held by value or
// in `new[]` arrays are never autoreleased and never released to zero.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class Ref;

// A liveness flag shared by an object and its weak handles.
struct LifeToken {
    bool alive = true;
};

class Ref {
public:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++refs_; }
    // Deletes the object when the count reaches zero; inline, as the frame step holds and lets
    // go of every running action and its node.
    void release() {
        assert(refs_ > 0);
        if (--refs_ == 0) delete this;
    }
    Ref* autorelease();  // main thread only
    int refs() const { return refs_; }

    std::shared_ptr<LifeToken> lifeToken() const;

private:
    int refs_ = 1;
    mutable std::shared_ptr<LifeToken> life_;
};

// Weak handle: tells whether the object still exists, without keeping it alive.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* p) : p_(p), life_(p ? p->lifeToken() : nullptr) {}
    T* get() const { return alive() ? p_ : nullptr; }
    bool alive() const { return life_ && life_->alive; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return alive(); }
    void reset() {
        p_ = nullptr;
        life_.reset();
    }

private:
    T* p_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

namespace autorelease {
void add(Ref* r);
void drain();  // releases everything added since the last drain
size_t pending();
}  // namespace autorelease

}  // namespace eng
