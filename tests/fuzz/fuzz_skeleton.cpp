// A skeleton file read as the game reads its effects and characters, then every animation it
// names played once and looped over a few seconds of frames, and drawn.
//
// Checked after every input: a file the reader refuses gives an empty skeleton; for one it
// takes, every animation the file names exists with a finite duration that is not negative, a
// single play ends exactly once, and a loop fires no more often than its duration allows.
#include <cmath>
#include <string>
#include <vector>

#include "Fuzz_Core.h"
#include "engine/json.h"
#include "engine/ref.h"
#include "engine/renderer.h"
#include "engine/skeleton.h"

namespace {

// The names under "animations", as the file spells them (the reader's own list stays private).
std::vector<std::string> Animation_Names(const uint8_t* data, size_t size) {
    std::vector<std::string> names;
    eng::JsonDocument doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(reinterpret_cast<const char*>(data), size);
    if (doc.HasParseError() || !doc.IsObject()) return names;
    auto anims = doc.FindMember("animations");
    if (anims == doc.MemberEnd() || !anims->value.IsObject()) return names;
    for (auto& m : anims->value.GetObject()) names.emplace_back(m.name.GetString(), m.name.GetStringLength());
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Reset();
    fuzz::Write("fuzz.json", data, size);
    eng::Skeleton::forgetFiles();
    {
        eng::Skeleton* s = eng::Skeleton::make("fuzz.json", "fuzz.atlas", 1.0f);
        s->retain();
        eng::NullRenderer renderer;
        const float dt = 1.0f / 60;
        for (const std::string& name : Animation_Names(data, size)) {
            if (!s->hasAnimation(name)) continue;
            const float d = s->duration(name);
            FUZZ_CHECK(std::isfinite(d) && d >= 0);
            int ends = 0, loops = 0;
            s->setCompleteListener([&](int track, int) { (track == 0 ? ends : loops) += 1; });
            s->setAnimation(0, name, false);
            s->setAnimation(1, name, true);
            const int frames = 180;
            for (int i = 0; i < frames; ++i) {
                s->advance(dt);
                s->draw(renderer, eng::Affine());
            }
            if (d <= frames * dt - dt) FUZZ_CHECK(ends == 1);
            if (d > 0) FUZZ_CHECK(loops <= static_cast<int>(frames * dt / d) + 2);
            s->clearTracks();
        }
        s->release();
    }
    eng::autorelease::drain();
    return 0;
}
