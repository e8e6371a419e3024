// Drawing of skeleton parts (kept apart from loading and timing, which need no atlases).
#include <cmath>

#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/runtime.h"
#include "engine/skeleton.h"
#include "engine/skeleton_data.h"
#include "engine/sprite.h"

namespace eng {

namespace {
// Poses hold degrees, while std::cos and std::sin take radians.
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Origin offset, then the key's offset, clockwise rotation and scale, then the file scale.
Affine partsToContent(Vec2 origin, const SkeletonPose& p, float fileScale) {
    // With y up, clockwise means a negative angle, hence the minus on b: at 90 degrees the point
    // (1, 0) lands on (0, -1).
    float r = p.rotation * kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    Affine t;
    t.a = cs * p.scale * fileScale;
    t.b = -sn * p.scale * fileScale;
    t.c = sn * p.scale * fileScale;
    t.d = cs * p.scale * fileScale;
    // The key's offset grows with the file scale but not with the pose's own scale, so a pulsing
    // animation stays in place.
    t.tx = origin.x + p.x * fileScale;
    t.ty = origin.y + p.y * fileScale;
    return t;
}

// Multiplies two 0..255 values as fractions, rounding to nearest: 255 leaves the other value
// unchanged, and 128 with 128 gives 64.
uint8_t mul(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }
}  // namespace

void Skeleton::draw(Renderer& r, const Affine& world) const {
    if (!data_) return;
    static const std::string kNone;
    // Track 0 alone decides the parts and the pose.
    const std::string& shown = tracks_.empty() ? kNone : tracks_[0].name;
    const std::vector<SkeletonData::Part>& parts = data_->partsOf(shown);
    if (parts.empty()) return;
    SkeletonPose pose;
    if (!tracks_.empty()) pose = data_->poseAt(tracks_[0].name, tracks_[0].time);
    const uint8_t poseAlpha = static_cast<uint8_t>(std::lround(pose.alpha));
    const uint8_t alpha = mul(opacity(), poseAlpha);
    if (alpha == 0) return;
    // Moves the bounds' low corner to (0, 0) of the content box: with bounds.x -50 and scale 2 the
    // origin sits at x 100.
    const Vec2 origin(-data_->bounds.x * scale_, -data_->bounds.y * scale_);
    const Affine m = world * partsToContent(origin, pose, scale_);
    const Color3 tint = color();

    for (const SkeletonData::Part& part : parts) {
        DrawQuad q;
        q.blend = blend_;
        q.color = Color4(mul(part.color.r, tint.r), mul(part.color.g, tint.g), mul(part.color.b, tint.b), mul(part.alpha, alpha));
        // Two faint alphas can round to nothing: 1 with 100 gives 0.
        if (q.color.a == 0) continue;
        Rect box = part.rect;
        if (!part.frame.empty()) {
            const SpriteFrame* f = Runtime::get().frames().find(part.frame);
            if (!f || !f->texture) {
                missing::report("frame", part.frame);
                continue;
            }
            q.texture = f->texture;
            q.texRect = f->rect;
            q.texRotated = f->rotated;
            // The trim offset scales with the part. A 40 x 20 frame at scale 0.5, pos (10, 10),
            // offset (4, 0) gives the box (2, 5, 20, 10).
            float w = f->rect.w * part.scale, h = f->rect.h * part.scale;
            Vec2 c = part.pos + f->offset * part.scale;
            box = Rect(c.x - w * 0.5f, c.y - h * 0.5f, w, h);
        }
        q.corners[0] = m.apply({box.minX(), box.minY()});
        q.corners[1] = m.apply({box.maxX(), box.minY()});
        q.corners[2] = m.apply({box.maxX(), box.maxY()});
        q.corners[3] = m.apply({box.minX(), box.maxY()});
        r.drawQuad(q);
    }
}

}  // namespace eng
