// The frame store's keeping: frames by name, and a reference to each texture they use (reading
// atlases is atlas.cpp's). Every sprite made by frame name looks its frame up here.
#include <algorithm>

#include "engine/sprite.h"

namespace eng {

FrameStore::~FrameStore() { clear(); }

bool FrameStore::hasAtlas(const std::string& plistFile) const {
    return std::find(atlases_.begin(), atlases_.end(), plistFile) != atlases_.end();
}

void FrameStore::addFrame(const std::string& name, const SpriteFrame& f) {
    auto copy = std::make_shared<SpriteFrame>(f);
    copy->name = name;
    hold(copy->texture);
    frames_[name] = std::move(copy);
}

const SpriteFrame* FrameStore::find(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

std::shared_ptr<const SpriteFrame> FrameStore::shared(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

std::shared_ptr<const SpriteFrame> FrameStore::share(const SpriteFrame* f) const {
    if (!f) return nullptr;
    auto it = frames_.find(f->name);
    if (it != frames_.end() && it->second.get() == f) return it->second;
    return std::make_shared<SpriteFrame>(*f);
}

void FrameStore::hold(Texture* t) {
    if (!t || std::find(held_.begin(), held_.end(), t) != held_.end()) return;
    t->retain();
    held_.push_back(t);
}

void FrameStore::clear() {
    frames_.clear();
    atlases_.clear();
    std::vector<Texture*> gone;
    gone.swap(held_);
    for (Texture* t : gone) t->release();
}

size_t FrameStore::count() const { return frames_.size(); }

}  // namespace eng
