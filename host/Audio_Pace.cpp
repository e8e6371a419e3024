/*
 * Holds the caller back until the mixer's count of mixed frames reaches a target that moves on by
 * one interval per call. One failed wait ends pacing for good.
 */
#include "Audio_Pace.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/sdl/mixer_audio.h"

namespace {
constexpr double kStallSeconds = 10.0;
}

Audio_Pace::Audio_Pace(eng::sdl::MixerAudio* mixer, int framesPerSecond) : mixer_(mixer) {
    // At 44100 samples a second and 60 frames a second this is 735.
    if (mixer_) perFrame_ = static_cast<uint64_t>(mixer_->sampleRate() / framesPerSecond);
}

void Audio_Pace::beforeFrame() {
    if (!mixer_) return;
    // This can clear mixer_, hence the second test below.
    waitFor(next_);
    // A late frame does not make the next ones rush: each gets its full interval of output.
    if (mixer_) next_ = std::max(next_, mixer_->mixedFrames()) + perFrame_;
}

void Audio_Pace::away(double seconds) {
    if (!mixer_ || seconds <= 0) return;
    waitFor(mixer_->mixedFrames() + static_cast<uint64_t>(seconds * mixer_->sampleRate()));
}

void Audio_Pace::waitFor(uint64_t frames) {
    if (mixer_->waitForMixed(frames, kStallSeconds)) return;
    eng::log("===>> audio: the sound device stopped taking samples; frames no longer wait for it");
    mixer_ = nullptr;
}
