// Sound through SDL2_mixer. Files are recognised by their content, not their names: the game
// asks for ".mp3" music, and whatever format sits under that name plays.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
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

    // For tests: effects sounding now, and whether a music is loaded.
    int playingEffects() const;
    bool musicLoaded() const;
    bool musicPaused() const;

private:
    MixerAudio() = default;
    Mix_Chunk* chunk(const std::string& path);  // loads on first use; null when it cannot

    mutable std::mutex m_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::vector<unsigned> channelIds_;  // effect id last started on each channel
    Mix_Music* music_ = nullptr;
    bool musicLoop_ = false;
    float effectsVolume_ = 1;
};

}  // namespace eng::sdl
