#include "engine/skeleton.h"

#include <algorithm>

#include "engine/log.h"

namespace eng {

namespace {
// Every live skeleton, in creation order, so stepping is deterministic.
std::vector<Skeleton*>& live() {
    static std::vector<Skeleton*> v;
    return v;
}
}  // namespace

Skeleton::Skeleton() {
    setAnchor(0.5f, 0.5f);
    live().push_back(this);
}

Skeleton::~Skeleton() {
    auto& v = live();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Skeleton::stepAll(float dt) {
    std::vector<Skeleton*> snapshot = live();
    for (Skeleton* s : snapshot) s->retain();
    for (Skeleton* s : snapshot) {
        if (s->running()) s->advance(dt);
    }
    for (Skeleton* s : snapshot) s->release();
}

}  // namespace eng

namespace eng {

void Skeleton::clearTracks() {
    for (Track& t : tracks_) t = Track();
}

std::string Skeleton::animationName(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size()) || !tracks_[track].active) return {};
    return tracks_[track].name;
}

void Skeleton::setAnimation(int track, const std::string& name, bool loop) {
    if (track < 0 || track > 15) return;
    if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(track + 1);
    Track& t = tracks_[track];
    t = Track();
    if (!hasAnimation(name)) {
        logOnce("skeleton-anim:" + file_ + ":" + name,
                "===>> skeleton \"" + file_ + "\" has no animation \"" + name + "\"");
        return;
    }
    t.name = name;
    t.loop = loop;
    t.duration = duration(name);
    t.active = true;
    t.serial = ++serial_;
}

void Skeleton::advance(float dt) {
    for (size_t i = 0; i < tracks_.size(); ++i) {
        if (!tracks_[i].active) continue;
        tracks_[i].time += dt;
        // Fire once per completed loop; a listener that sets a new animation on this track
        // replaces it at once and the old one fires no more.
        while (tracks_[i].active && tracks_[i].time >= tracks_[i].duration) {
            Track& t = tracks_[i];
            uint64_t serial = t.serial;
            ++t.loops;
            int loops = t.loops;
            if (t.loop && t.duration > 0) {
                t.time -= t.duration;
            } else {
                t.time = t.duration;
                t.active = false;
            }
            if (onComplete_) {
                CompleteFn fn = onComplete_;
                fn(static_cast<int>(i), loops);
            }
            if (i >= tracks_.size() || tracks_[i].serial != serial) break;
            if (tracks_[i].loop && tracks_[i].duration <= 0) break;
        }
    }
}

}  // namespace eng
