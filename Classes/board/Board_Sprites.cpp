#include "Board_Sprites.h"

#include <vector>

#include "engine/skeleton.h"
#include "engine/sprite.h"

namespace Board_Sprites {

namespace {

// Enough for a six-area board: each cell's sprite, frame and link picture, the hint marks and
// the panels.
const size_t kKeptMax = 6 * 81 * 3 + 16;

std::vector<eng::Sprite*>& Kept() {
    static std::vector<eng::Sprite*>* kept = new std::vector<eng::Sprite*>();  // lives to the end of the process
    return *kept;
}

// A sprite that never changes, whose picture (none) a kept one takes over.
const eng::Sprite& Pristine() {
    static eng::Sprite* pristine = [] {
        eng::Sprite* s = eng::Sprite::make();
        s->retain();
        return s;
    }();
    return *pristine;
}

struct Kept_Skeleton {
    eng::Skeleton* skeleton;
    std::string json, atlas;
};

std::vector<Kept_Skeleton>& Skeletons() {
    static std::vector<Kept_Skeleton>* kept = new std::vector<Kept_Skeleton>();  // lives to the end of the process
    return *kept;
}

// Every live skeleton is looked at each frame, kept or not: only a few are kept.
const size_t kSkeletonsMax = 16;

}  // namespace

void Fresh_Look(eng::Sprite* s) {
    s->setAnchor(0.5f, 0.5f);
    s->setPosition(0, 0);
    s->setScale(1.0f);
    s->setRotation(0);
    s->setOpacity(255);
    s->setColor(eng::Color3::white());
    s->setVisible(true);
    s->setFlipX(false);
    s->setFlipY(false);
    s->setBlend(eng::Blend());
}

eng::Sprite* Make() {
    std::vector<eng::Sprite*>& kept = Kept();
    if (kept.empty()) return eng::Sprite::make();
    eng::Sprite* s = kept.back();
    kept.pop_back();
    // Its tree is normally gone by now; one still standing (held elsewhere) gives it up.
    if (s->parent()) s->removeFromParent(true);
    Fresh_Look(s);
    s->copyLookFrom(Pristine());
    s->autorelease();  // the keep's reference becomes the new sprite's
    return s;
}

eng::Sprite* With_Frame(const std::string& name) {
    eng::Sprite* s = Make();
    s->setFrame(name);
    return s;
}

eng::Sprite* With_Frame(const char* name) {
    static std::vector<std::string>* names = new std::vector<std::string>();  // lives to the end of the process
    for (const std::string& n : *names) {
        if (n == name) return With_Frame(n);
    }
    // A board names a few dozen frames: more than this are not its own, and are not kept.
    if (names->size() >= 256) return With_Frame(std::string(name));
    names->emplace_back(name);
    return With_Frame(names->back());
}

void Keep(eng::Sprite* s) {
    if (!s) return;
    std::vector<eng::Sprite*>& kept = Kept();
    if (kept.size() >= kKeptMax) return;
    s->stopAllActions();  // no callback of the board gone runs while it waits
    s->retain();
    kept.push_back(s);
}

int Kept_Count() { return static_cast<int>(Kept().size()); }

eng::Skeleton* Make_Skeleton(const std::string& json, const std::string& atlas) {
    std::vector<Kept_Skeleton>& kept = Skeletons();
    for (size_t i = kept.size(); i-- > 0;) {
        if (kept[i].json != json || kept[i].atlas != atlas) continue;
        eng::Skeleton* s = kept[i].skeleton;
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
        s->clearTracks();
        s->setCompleteListener(nullptr);
        s->setPosition(0, 0);
        s->setVisible(true);
        s->autorelease();
        return s;
    }
    return eng::Skeleton::make(json, atlas, 1.0f);
}

void Keep_Skeleton(eng::Skeleton* s, const std::string& json, const std::string& atlas) {
    if (!s) return;
    std::vector<Kept_Skeleton>& kept = Skeletons();
    if (kept.size() >= kSkeletonsMax) {
        s->removeFromParent(true);
        return;
    }
    s->retain();
    s->removeFromParent(true);
    s->stopAllActions();
    kept.push_back({s, json, atlas});
}

}  // namespace Board_Sprites
