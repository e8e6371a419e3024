#include "engine/ref.h"

#include <cassert>

namespace eng {

namespace {
std::vector<Ref*>& pool() {
    static std::vector<Ref*> p;
    return p;
}
}  // namespace

Ref::Ref() = default;

Ref::~Ref() {
    if (life_) life_->alive = false;
}

Ref* Ref::autorelease() {
    autorelease::add(this);
    return this;
}

std::shared_ptr<LifeToken> Ref::lifeToken() const {
    if (!life_) life_ = std::make_shared<LifeToken>();
    return life_;
}

namespace autorelease {

void add(Ref* r) { pool().push_back(r); }

void drain() {
    // Releasing may autorelease more objects (a destructor making nodes); loop until empty.
    // The two lists trade places and keep their room, so a frame's drain allocates nothing.
    static std::vector<Ref*> spare;
    static bool draining = false;
    if (draining) return;  // a release that drains: the loop below takes what it added
    draining = true;
    while (!pool().empty()) {
        std::vector<Ref*> batch;
        batch.swap(spare);
        batch.swap(pool());
        for (Ref* r : batch) r->release();
        batch.clear();
        spare.swap(batch);
    }
    draining = false;
}

size_t pending() { return pool().size(); }

}  // namespace autorelease
}  // namespace eng
