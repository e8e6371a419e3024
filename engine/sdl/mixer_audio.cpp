#include "engine/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/log.h"

namespace eng::sdl {

namespace {
constexpr int kChannels = 32;  // busy stages start many effects at once
constexpr int kRate = 44100;
constexpr int kChunkSamples = 1024;

int toMixVolume(float v) { return std::clamp(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME); }

bool endsWithNoCase(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    return s.size() >= n && SDL_strcasecmp(s.c_str() + s.size() - n, tail) == 0;
}

// Given no type, the mixer sniffs the first bytes, knows MPEG audio only by an ID3 tag or a
// layer III frame and sends what it does not know to its module decoder. So MPEG audio of every
// layer is named here, and a ".mp3" whose start the mixer would not know goes to the MP3 decoder,
// which finds its frames further on. What the mixer knows by content it types itself.
Mix_MusicType musicType(const std::string& path) {
    unsigned char head[4] = {0, 0, 0, 0};
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        const size_t n = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
        if (n < sizeof head) return MUS_NONE;
    }
    const bool id3 = std::memcmp(head, "ID3", 3) == 0;
    const int version = (head[1] >> 3) & 3, layer = (head[1] >> 1) & 3;
    const bool mpegFrame = head[0] == 0xFF && (head[1] & 0xE0) == 0xE0 && version != 1 && layer != 0;
    if (id3 || mpegFrame) return MUS_MP3;
    for (const char* known : {"RIFF", "FORM", "OggS", "fLaC", "MThd"}) {
        if (std::memcmp(head, known, 4) == 0) return MUS_NONE;
    }
    return endsWithNoCase(path, ".mp3") ? MUS_MP3 : MUS_NONE;
}

unsigned long long asULL(uint64_t v) { return static_cast<unsigned long long>(v); }

// SDL_mixer keeps its device to itself; it is the one audio device this process has open.
// 0 when that cannot be told.
SDL_AudioDeviceID mixerDevice() {
    SDL_AudioDeviceID found = 0;
    for (SDL_AudioDeviceID id = 1; id < 64; ++id) {
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_STOPPED) continue;
        if (found) return 0;
        found = id;
    }
    return found;
}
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
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&a->rate_, &format, &channels);
    a->frameBytes_ = std::max(1, channels * static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8);
    Mix_SetPostMix(&MixerAudio::countMixed, a.get());
    a->device_ = mixerDevice();
    return a;
}

void MixerAudio::countMixed(void* self, uint8_t* /*stream*/, int bytes) {
    auto* a = static_cast<MixerAudio*>(self);
    {
        std::lock_guard<std::mutex> lock(a->mixedMutex_);
        a->mixed_ += static_cast<uint64_t>(bytes / a->frameBytes_);
    }
    a->mixedChanged_.notify_all();
}

bool MixerAudio::waitForMixed(uint64_t frames, double stallSeconds) const {
    const auto stall = std::chrono::duration<double>(stallSeconds);
    std::unique_lock<std::mutex> lock(mixedMutex_);
    while (mixed_ < frames) {
        const uint64_t before = mixed_;
        mixedChanged_.wait_for(lock, stall, [&] { return mixed_ != before; });
        if (mixed_ == before) return false;
    }
    return true;
}

uint64_t MixerAudio::held(const std::function<void()>& change) {
    // A locked device mixes nothing, so the change is heard from exactly the sample counted now.
    if (device_) SDL_LockAudioDevice(device_);
    const uint64_t at = mixed_;
    change();
    if (device_) SDL_UnlockAudioDevice(device_);
    return at;
}

MixerAudio::~MixerAudio() {
    Mix_SetPostMix(nullptr, nullptr);
    std::lock_guard<std::mutex> lock(m_);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    for (auto& [path, c] : chunks_) {
        if (c.chunk) Mix_FreeChunk(c.chunk);
    }
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::chunk(const std::string& path) {
    ++uses_;
    auto it = chunks_.find(path);
    if (it != chunks_.end()) {
        it->second.used = uses_;
        return it->second.chunk;
    }
    // Mix_LoadWAV_RW tells WAV, OGG, FLAC and MP3 apart by their first bytes.
    Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (!c) fail("load the effect", path);
    chunks_[path] = Loaded{c, uses_};  // a bad file is tried once
    if (c) {
        // The mixer converts into a buffer sized for the widest step of the conversion, often
        // several times the sound it ends with; only the sound is kept.
        if (c->allocated && c->abuf && c->alen > 0) {
            if (void* fit = SDL_realloc(c->abuf, c->alen)) c->abuf = static_cast<Uint8*>(fit);
        }
        chunkBytes_ += c->alen;
        trimChunks(c);
    }
    return c;
}

bool MixerAudio::sounding(const Mix_Chunk* c) const {
    for (int ch = 0; ch < static_cast<int>(channelIds_.size()); ++ch) {
        if (Mix_Playing(ch) && Mix_GetChunk(ch) == c) return true;
    }
    return false;
}

void MixerAudio::trimChunks(const Mix_Chunk* keep) {
    // Decoded effects take 176 kB a second; past the budget the least recently asked for that
    // are not sounding go, and are loaded again when next played.
    while (chunkBytes_ > chunkBudget_) {
        auto oldest = chunks_.end();
        for (auto it = chunks_.begin(); it != chunks_.end(); ++it) {
            Mix_Chunk* c = it->second.chunk;
            if (!c || c == keep || sounding(c)) continue;
            if (oldest == chunks_.end() || it->second.used < oldest->second.used) oldest = it;
        }
        if (oldest == chunks_.end()) return;
        chunkBytes_ -= oldest->second.chunk->alen;
        Mix_FreeChunk(oldest->second.chunk);
        chunks_.erase(oldest);
    }
}

size_t MixerAudio::loadedEffectBytes() const {
    std::lock_guard<std::mutex> lock(m_);
    return chunkBytes_;
}

void MixerAudio::setEffectBudget(size_t bytes) {
    std::lock_guard<std::mutex> lock(m_);
    chunkBudget_ = bytes;
    trimChunks(nullptr);
}

void MixerAudio::fail(const char* what, const std::string& path) {
    const std::string line = std::string("cannot ") + what + " " + path + ": " + Mix_GetError();
    log("===>> audio: %s", line.c_str());
    if (failed_.insert(std::string(what) + " " + path).second) failures_.push_back(line);
}

std::vector<std::string> MixerAudio::failures() const {
    std::lock_guard<std::mutex> lock(m_);
    return failures_;
}

void MixerAudio::preloadEffect(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_);
    chunk(path);
}

void MixerAudio::unloadEffect(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_);
    auto it = chunks_.find(path);
    if (it == chunks_.end()) return;
    if (Mix_Chunk* c = it->second.chunk) {
        // A chunk must not be freed while a channel still plays it.
        for (int ch = 0; ch < static_cast<int>(channelIds_.size()); ++ch) {
            if (Mix_GetChunk(ch) == c) Mix_HaltChannel(ch);
        }
        chunkBytes_ -= c->alen;
        Mix_FreeChunk(c);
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
    music_ = Mix_LoadMUSType_RW(SDL_RWFromFile(path.c_str(), "rb"), musicType(path), 1);
    if (!music_) {
        fail("load the music", path);
        return;
    }
    musicLoop_ = loop;
    int failed = 0;
    const uint64_t at = held([&] { failed = Mix_PlayMusic(music_, loop ? -1 : 1); });
    if (failed) {
        fail("play the music", path);
        return;
    }
    log("===>> audio: music %s %s at sample %llu", path.c_str(), loop ? "looped" : "once", asULL(at));
}

void MixerAudio::stopMusic() {
    std::lock_guard<std::mutex> lock(m_);
    if (!music_) return;
    const uint64_t at = held([&] { Mix_HaltMusic(); });
    Mix_FreeMusic(music_);
    music_ = nullptr;
    log("===>> audio: music stopped at sample %llu", asULL(at));
}

void MixerAudio::pauseMusic() {
    std::lock_guard<std::mutex> lock(m_);
    if (!music_ || Mix_PausedMusic()) return;
    const uint64_t at = held([&] { Mix_PauseMusic(); });
    log("===>> audio: music paused at sample %llu", asULL(at));
}

void MixerAudio::resumeMusic() {
    std::lock_guard<std::mutex> lock(m_);
    if (!music_ || !Mix_PausedMusic()) return;
    const uint64_t at = held([&] { Mix_ResumeMusic(); });
    log("===>> audio: music resumed at sample %llu", asULL(at));
}

void MixerAudio::setMusicVolume(float v) {
    std::lock_guard<std::mutex> lock(m_);
    const uint64_t at = held([&] { Mix_VolumeMusic(toMixVolume(v)); });
    log("===>> audio: music volume %.2f at sample %llu", v, asULL(at));
}

void MixerAudio::setEffectsVolume(float v) {
    std::lock_guard<std::mutex> lock(m_);
    effectsVolume_ = v;
    const uint64_t at = held([&] { Mix_Volume(-1, toMixVolume(v)); });
    log("===>> audio: effects volume %.2f at sample %llu", v, asULL(at));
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
