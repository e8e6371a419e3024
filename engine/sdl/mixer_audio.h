// Sound through SDL2_mixer. Files are recognised by their content first: the game asks for
// ".mp3" music, and whatever format sits under that name plays. Every change to the music is
// logged with the output sample it is heard from, so a recording of the output can be read.
#pragma once

#include <atomic>
#include <cstddef>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio.h"

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace eng::sdl {

class MixerAudio : public AudioBackend {
public:
    // Opens the audio device; null (with the reason) when there is none, and the game stays silent.
    static std::unique_ptr<MixerAudio> open(std::string* error = nullptr);
    ~MixerAudio() override;

    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    void playEffect(unsigned id, const std::string& path, bool loop, float gain) override;
    void stopEffect(unsigned id) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float v) override;
    void setEffectsVolume(float v) override;
    bool musicStillPlaying() const override;
    std::vector<std::string> failures() const override;

    // Sample frames the device has taken since it opened, at sampleRate() a second. A change
    // to the music logged "at sample N" is heard from sample N on.
    uint64_t mixedFrames() const { return mixed_.load(); }
    int sampleRate() const { return rate_; }
    // Blocks until the device has taken `frames`; false when it stops taking any for
    // `stallSeconds` (a device that hangs does not hang the caller).
    bool waitForMixed(uint64_t frames, double stallSeconds) const;

    // Bytes of the decoded effects held, and the most held before those not sounding go (an
    // effect that went is loaded again when played). About six seconds of sound: a stage's
    // few effects stay, while the game's 36 (2.3 MB decoded) are never all held.
    static constexpr size_t kDefaultEffectBudget = size_t(1) << 20;
    size_t loadedEffectBytes() const;
    void setEffectBudget(size_t bytes);

    // For tests: effects sounding now, and whether a music is loaded.
    int playingEffects() const;
    bool musicLoaded() const;
    bool musicPaused() const;

private:
    MixerAudio() = default;
    Mix_Chunk* chunk(const std::string& path);  // loads on first use; null when it cannot
    bool sounding(const Mix_Chunk* c) const;
    void trimChunks(const Mix_Chunk* keep);
    // Logs "cannot WHAT PATH: the mixer's error", and lists it the first time.
    void fail(const char* what, const std::string& path);
    static void countMixed(void* self, uint8_t* stream, int bytes);  // on the audio thread
    // Makes the change while the device mixes nothing; the output sample it is heard from.
    uint64_t held(const std::function<void()>& change);

    mutable std::mutex m_;
    struct Loaded {
        Mix_Chunk* chunk = nullptr;
        uint64_t used = 0;  // uses_ when last asked for
    };
    std::unordered_map<std::string, Loaded> chunks_;
    uint64_t uses_ = 0;
    size_t chunkBytes_ = 0;
    size_t chunkBudget_ = kDefaultEffectBudget;
    std::vector<unsigned> channelIds_;  // effect id last started on each channel
    Mix_Music* music_ = nullptr;
    bool musicLoop_ = false;
    float effectsVolume_ = 1;
    std::vector<std::string> failures_;
    std::unordered_set<std::string> failed_;  // what and path of each listed

    uint32_t device_ = 0;  // SDL's id of the mixer's device; 0: unknown, changes land within a buffer or so
    int rate_ = 0;
    int frameBytes_ = 4;
    std::atomic<uint64_t> mixed_{0};
    mutable std::mutex mixedMutex_;
    mutable std::condition_variable mixedChanged_;
};

}  // namespace eng::sdl
