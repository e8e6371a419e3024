// Skeletal animations from our own small JSON format (see docs in skeleton.cpp): animations by
// name on tracks, looping or once, a completion listener with the track and the loop count,
// setup-pose bounds for hit tests, and simple parts for drawing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"

namespace eng {

struct SkeletonData;

class Skeleton : public Node {
public:
    Skeleton();
    ~Skeleton() override;
    // A missing or malformed file gives an empty skeleton (no animations, 0 x 0) and one
    // missing-asset report. Files are read once per resolved path. The atlas is not read.
    static Skeleton* make(const std::string& jsonFile, const std::string& atlasFile, float scale = 1.0f);
    // Forgets every file read, so the next make reads its file again (fuzzing, tools).
    static void forgetFiles();

    // Starts (or restarts) an animation on a track. An unknown name logs once and clears the track.
    void setAnimation(int track, const std::string& name, bool loop);
    void clearTracks();
    std::string animationName(int track) const;
    bool hasAnimation(const std::string& name) const;
    float duration(const std::string& name) const;  // seconds; 0 when unknown

    // Fires at the end of a single play and at the end of every loop (loop count 1, 2, ...).
    // The listener may set a new animation; no stale completion follows.
    using CompleteFn = std::function<void(int track, int loopCount)>;
    void setCompleteListener(CompleteFn fn) { onComplete_ = std::move(fn); }

    void setBlend(Blend b) { blend_ = b; }
    Blend blend() const { return blend_; }

    // Advances every track; hidden skeletons advance too.
    void advance(float dt);
    // Every skeleton in the running scene (step 3 of the frame).
    static void stepAll(float dt);

    void draw(Renderer& r, const Affine& world) const override;
    const char* typeName() const override { return "Skeleton"; }
    std::string describe() const override;

private:
    struct Track {
        std::string name;
        bool loop = false;
        float time = 0;
        float duration = 0;
        int loops = 0;
        bool active = false;
        uint64_t serial = 0;
    };
    // On or off the list of skeletons the frame steps.
    void list();
    void unlist();
    bool playing() const;  // a track is active

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    CompleteFn onComplete_;
    Blend blend_;
    float scale_ = 1;
    uint64_t serial_ = 0;
    uint64_t made_;  // place in creation order
    bool listed_ = false;
    std::string file_;
};

}  // namespace eng
