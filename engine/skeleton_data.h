// What a skeleton file holds once read (shared by loading and drawing; not for game code).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/types.h"

namespace eng {

// The whole-skeleton transform of one moment, around the skeleton's origin.
struct SkeletonPose {
    float scale = 1;
    float rotation = 0;  // degrees clockwise
    float alpha = 255;
    float x = 0, y = 0;
};

struct SkeletonData {
    struct Part {
        std::string frame;  // empty: a coloured rectangle
        Rect rect;          // rectangles: relative to the origin
        Vec2 pos;           // frames: the centre, relative to the origin
        float scale = 1;
        Color3 color;
        uint8_t alpha = 255;
    };
    struct Key {
        float t = 0;
        SkeletonPose pose;
    };
    struct Animation {
        float duration = 0;
        std::vector<Key> keys;  // sorted by time, every value filled in
        bool ownParts = false;  // drawn with `parts` instead of the skeleton's
        std::vector<Part> parts;
    };

    std::string name;
    Rect bounds;  // setup pose, relative to the origin
    std::vector<Part> parts;
    std::map<std::string, Animation> animations;

    // Linear between keys, held before the first and after the last; unknown names give the setup pose.
    SkeletonPose poseAt(const std::string& animation, float time) const;
    // The parts drawn while the animation plays on track 0: its own, or the skeleton's.
    const std::vector<Part>& partsOf(const std::string& animation) const;
};

}  // namespace eng
