// Frame animation, kept apart from the other actions so only its users pull in Sprite.
#include <algorithm>
#include <cmath>

#include "engine/actions.h"
#include "engine/log.h"
#include "engine/sprite.h"

namespace eng {

namespace {

class Animate : public IntervalAction {
public:
    Animate(const std::vector<AnimFrame>& frames, float secondsPerFrame)
        : IntervalAction(secondsPerFrame > 0 ? secondsPerFrame * static_cast<float>(frames.size()) : 0),
          frames_(frames),
          spf_(secondsPerFrame) {
        // The store owns the textures; a frame whose texture went away is skipped, not drawn.
        for (const AnimFrame& f : frames_) textures_.emplace_back(f.texture);
    }

    void start(Node* target) override {
        IntervalAction::start(target);
        shown_ = -1;
        if (target && !dynamic_cast<Sprite*>(target) && !warned_) {
            warned_ = true;
            log("===>> engine: frame animation on a %s, not a sprite (ignored)", target->typeName());
        }
    }

    void update(float t) override {
        auto* sprite = dynamic_cast<Sprite*>(target_);
        if (!sprite || frames_.empty()) return;
        const int last = static_cast<int>(frames_.size()) - 1;
        int i = last;
        if (t < 1 && spf_ > 0) {
            // A frame boundary reached by float frame times lands a hair short of it.
            double time = static_cast<double>(t) * duration_ + kEpsilon;
            i = std::clamp(static_cast<int>(std::floor(time / spf_)), 0, last);
        }
        if (i == shown_) return;
        shown_ = i;
        const AnimFrame& f = frames_[static_cast<size_t>(i)];
        if (f.texture) {
            Texture* tex = textures_[static_cast<size_t>(i)].get();
            if (!tex) return;
            sprite->setTexture(tex);
            sprite->setTextureRect(f.rect);
        } else {
            sprite->setFrame(f.frameName);
        }
    }

    IntervalAction* clone() const override {
        auto* a = new Animate(frames_, spf_);
        a->autorelease();
        return a;
    }

private:
    std::vector<AnimFrame> frames_;
    std::vector<Weak<Texture>> textures_;
    float spf_;
    int shown_ = -1;
    bool warned_ = false;
};

}  // namespace

IntervalAction* animate(const std::vector<AnimFrame>& frames, float secondsPerFrame) {
    auto* a = new Animate(frames, secondsPerFrame);
    a->autorelease();
    return a;
}

}  // namespace eng
