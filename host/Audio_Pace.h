// Headless runs with real sound: the fake clock moves one frame interval a frame while the sound
// device plays in its own time. Holding each frame until the device has taken a frame interval
// of samples keeps every scene, and every trip to the background, at least as long in the output
// as in the game, so that a recording of the output can be read against the log.
#pragma once

#include <cstdint>

namespace eng::sdl {
class MixerAudio;
}

class Audio_Pace {
public:
    Audio_Pace(eng::sdl::MixerAudio* mixer, int framesPerSecond);  // null mixer: no pacing
    void beforeFrame();
    void away(double seconds);

private:
    void waitFor(uint64_t frames);

    eng::sdl::MixerAudio* mixer_;
    uint64_t perFrame_ = 0;
    uint64_t next_ = 0;
};
