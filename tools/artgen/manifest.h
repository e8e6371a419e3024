// The placeholder-art manifest (assets/art/manifest.txt): what the art generator draws and
// synthesises, and what the tests check the generated files against. The format is described
// at the top of the manifest itself. No SDL here, so tests can read the manifest too.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace artgen {

struct Colour {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

// One picture: a frame of an atlas, a stand-alone texture or a skeleton's part.
struct PictureEntry {
    std::string name;
    int w = 0, h = 0;
    std::string shape;
    Colour colour;
    std::map<std::string, std::string> opts;  // key=value options, shape-specific
    std::string label;                        // drawn centred; may be empty
    int line = 0;

    bool has(const std::string& key) const { return opts.count(key) != 0; }
    std::string opt(const std::string& key, const std::string& fallback = "") const;
    int optInt(const std::string& key, int fallback) const;
    // "CxR" options (cells=4x3); false when absent or malformed.
    bool optPair(const std::string& key, int& a, int& b) const;
};

struct AtlasEntry {
    std::string name;  // files NAME.plist and NAME.png
    std::vector<PictureEntry> frames;
    int line = 0;
};

// Motion presets become keyframes of our skeleton format (see engine/skeleton.cpp).
struct AnimEntry {
    std::string name;
    float seconds = 0;
    std::string motion = "none";
    float x = 0, y = 0, scale = 1, alpha = 255;
    std::string look;  // a look of the skeleton drawn in place of its part while this plays; empty: the part
    int line = 0;
};

struct SkeletonEntry {
    std::string name;                 // files NAME.json and NAME.atlas
    std::string atlas;                // the atlas that holds its part frame
    PictureEntry part;                // frame "skel_NAME.png"; the bounds are its size, centred on the origin
    std::vector<PictureEntry> looks;  // other pictures for animations: frames "skel_NAME_LOOK.png"
    std::vector<AnimEntry> anims;
    int line = 0;
    std::string lookFrame(const std::string& look) const;
};

struct SoundEntry {
    std::string name;
    float seconds = 0;
    std::string wave;  // sine, square, triangle, saw, noise
    float hz = 0;
    float toHz = 0;     // glide target; 0 = steady
    std::string env;    // click, pluck, decay, swell, flat, beeps
    float vibrato = 0;  // Hz
    float gain = 0.5f;
    std::vector<float> notes;  // an arpeggio instead of one tone: equal steps through these
    int line = 0;
};

struct NoteEntry {
    float hz = 0;  // 0 = rest
    float beats = 1;
};

struct VoiceEntry {
    std::string wave;
    float gain = 0.3f;
    std::vector<NoteEntry> notes;
};

struct MusicEntry {
    std::string name;
    float bpm = 120;
    std::vector<VoiceEntry> voices;
    int line = 0;
    float beats() const;  // the longest voice
};

struct Manifest {
    std::vector<AtlasEntry> atlases;
    std::vector<PictureEntry> textures;
    std::vector<SkeletonEntry> skeletons;
    std::vector<SoundEntry> sounds;
    std::vector<MusicEntry> musics;

    const PictureEntry* findFrame(const std::string& name, std::string* atlas = nullptr) const;
    const SkeletonEntry* findSkeleton(const std::string& name) const;
};

// False with "line N: why" in err on the first problem.
bool parseManifest(const std::string& text, Manifest& out, std::string& err);
bool loadManifest(const std::string& path, Manifest& out, std::string& err);

// "C4", "F#5", "Bb3" to Hz; "-" is a rest (0). False when it is not a note.
bool noteFrequency(const std::string& note, float& hz);

}  // namespace artgen
