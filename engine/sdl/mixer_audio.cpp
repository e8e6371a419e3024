#include "engine/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace eng::sdl {

namespace {
constexpr int kChannels = 32;  // busy stages start many effects at once
constexpr int kRate = 44100;
constexpr int kChunkSamples = 1024;

int toMixVolume(float v) { return std::clamp(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME); }
}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC | MIX_INIT_OPUS);
    if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, kChunkSamples) != 0) {
        if (error) *error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    std::unique_ptr<MixerAudio> a(new MixerAudio());
    a->channelIds_.assign(kChannels, 0);
    return a;
}

MixerAudio::~MixerAudio() {
    std::lock_guard<std::mutex> lock(m_);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    for (auto& [path, c] : chunks_) {
        if (c) Mix_FreeChunk(c);
    }
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    // Mix_LoadWAV_RW tells WAV, OGG, FLAC and MP3 apart by their first bytes.
    Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (!c) log("===>> audio: cannot load the effect %s: %s", path.c_str(), Mix_GetError());
    chunks_[path] = c;  // a bad file is tried once
    return c;
}

void MixerAudio::preloadEffect(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_);
    chunk(path);
}

void MixerAudio::unloadEffect(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_);
    auto it = chunks_.find(path);
    if (it == chunks_.end()) return;
    if (it->second) {
        // A chunk must not be freed while a channel still plays it.
        for (int ch = 0; ch < static_cast<int>(channelIds_.size()); ++ch) {
            if (Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
        }
        Mix_FreeChunk(it->second);
    }
    chunks_.erase(it);
}

void MixerAudio::playEffect(unsigned id, const std::string& path, bool loop, float gain) {
    std::lock_guard<std::mutex> lock(m_);
    Mix_Chunk* c = chunk(path);
    if (!c) return;
    const int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0) return;  // every channel busy: the effect is dropped, as on the phone
    Mix_Volume(ch, toMixVolume(effectsVolume_ * gain));
    if (ch < static_cast<int>(channelIds_.size())) channelIds_[ch] = id;
}

void MixerAudio::stopEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(m_);
    for (int ch = 0; ch < static_cast<int>(channelIds_.size()); ++ch) {
        if (channelIds_[ch] == id && Mix_Playing(ch)) Mix_HaltChannel(ch);
    }
}

void MixerAudio::playMusic(const std::string& path, bool loop) {
    std::lock_guard<std::mutex> lock(m_);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    // MUS_NONE: the type comes from the content, whatever the file is called.
    music_ = Mix_LoadMUSType_RW(SDL_RWFromFile(path.c_str(), "rb"), MUS_NONE, 1);
    if (!music_) {
        log("===>> audio: cannot load the music %s: %s", path.c_str(), Mix_GetError());
        return;
    }
    musicLoop_ = loop;
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) log("===>> audio: cannot play %s: %s", path.c_str(), Mix_GetError());
}

void MixerAudio::stopMusic() {
    std::lock_guard<std::mutex> lock(m_);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
}

void MixerAudio::pauseMusic() {
    std::lock_guard<std::mutex> lock(m_);
    if (music_) Mix_PauseMusic();
}

void MixerAudio::resumeMusic() {
    std::lock_guard<std::mutex> lock(m_);
    if (music_) Mix_ResumeMusic();
}

void MixerAudio::setMusicVolume(float v) {
    std::lock_guard<std::mutex> lock(m_);
    Mix_VolumeMusic(toMixVolume(v));
}

void MixerAudio::setEffectsVolume(float v) {
    std::lock_guard<std::mutex> lock(m_);
    effectsVolume_ = v;
    Mix_Volume(-1, toMixVolume(v));
}

bool MixerAudio::musicStillPlaying() const {
    std::lock_guard<std::mutex> lock(m_);
    // Paused music still counts: Mix_PlayingMusic ignores the pause.
    return music_ && Mix_PlayingMusic() != 0;
}

int MixerAudio::playingEffects() const {
    std::lock_guard<std::mutex> lock(m_);
    return Mix_Playing(-1);
}

bool MixerAudio::musicLoaded() const {
    std::lock_guard<std::mutex> lock(m_);
    return music_ != nullptr;
}

bool MixerAudio::musicPaused() const {
    std::lock_guard<std::mutex> lock(m_);
    return music_ && Mix_PausedMusic() != 0;
}

}  // namespace eng::sdl
