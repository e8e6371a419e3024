/*
 * Keeps the game's view of sound (current music, paused or playing, volumes, a log of calls) and
 * passes the requests on to a replaceable backend. A request takes m_, finds or adds its Sound
 * entry, resolves the file to a path, logs the call and only then reaches the backend, if there is
 * one and the path was found. State and log are thus kept without a backend too. The helpers
 * record, sound and resolve take no lock and need m_ held. The mutex is not recursive, so a locked
 * method must not call another, nor may a backend call back into Audio from within a call.
 */
#include "engine/audio.h"

#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace eng {

Audio::Audio() = default;
Audio::~Audio() = default;

// Volumes set earlier, even with no backend, are handed to the new one here; music already playing
// is not restarted on it.
void Audio::setBackend(std::unique_ptr<AudioBackend> b) {
    std::lock_guard<std::mutex> lock(m_);
    backend_ = std::move(b);
    if (backend_) {
        backend_->setMusicVolume(musicVolume_);
        backend_->setEffectsVolume(effectsVolume_);
    }
}

void Audio::record(const char* op, const Sound* s, bool loop, float value, unsigned id) {
    // A long session plays thousands of effects; keep the recent ones only.
    constexpr size_t kKeep = 4096;
    if (events_.capacity() < 2 * kKeep) events_.reserve(2 * kKeep);
    // At 8192 entries the oldest 4096 go in one move, so the cost of shifting is paid once in 4096
    // calls and the reserved room is never outgrown.
    if (events_.size() >= 2 * kKeep) events_.erase(events_.begin(), events_.begin() + kKeep);
    events_.push_back({op, s, id, loop, value});
}

// The log and music_ keep pointers to these entries, so entries must neither move when one is
// added nor be erased.
Audio::Sound& Audio::sound(std::string_view file) {
    for (Sound& s : sounds_) {
        if (s.name == file) return s;
    }
    sounds_.push_back({std::string(file), {}, 0});
    return sounds_.back();
}

const std::string& Audio::resolve(Sound& s) {
    // A path found stays while the roots and search paths do: effects play many times a second.
    const Files& files = Runtime::get().files();
    // An empty path is looked up again on each call, so a file missing earlier can still be found
    // later.
    if (s.files != files.generation() || s.path.empty()) {
        s.path = files.fullPath(s.name);
        s.files = files.generation();
        if (s.path.empty()) missing::report("sound", s.name);
    }
    return s.path;
}

// The id is used up and returned even when nothing can be played, so callers can pass it to
// stopEffect either way.
unsigned Audio::playEffect(std::string_view file, bool loop, float /*pitch*/, float /*pan*/, float gain) {
    std::lock_guard<std::mutex> lock(m_);
    Sound& s = sound(file);
    const std::string& path = resolve(s);
    unsigned id = nextId_++;
    record("effect", &s, loop, gain);
    if (backend_ && !path.empty()) backend_->playEffect(id, path, loop, gain);
    return id;
}

void Audio::stopEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(m_);
    record("stopEffect", nullptr, false, 0, id);
    if (backend_) backend_->stopEffect(id);
}

void Audio::preloadEffect(const std::string& file) {
    std::lock_guard<std::mutex> lock(m_);
    Sound& s = sound(file);
    const std::string& path = resolve(s);
    record("preload", &s, false, 0);
    if (backend_ && !path.empty()) backend_->preloadEffect(path);
}

void Audio::unloadEffect(const std::string& file) {
    std::lock_guard<std::mutex> lock(m_);
    Sound& s = sound(file);
    // Not reported when missing: unloading what never loaded is no fault.
    const std::string path = Runtime::get().files().fullPath(file);
    record("unload", &s, false, 0);
    if (backend_ && !path.empty()) backend_->unloadEffect(path);
}

void Audio::playMusic(const std::string& file, bool loop) {
    std::lock_guard<std::mutex> lock(m_);
    Sound& s = sound(file);
    const std::string& path = resolve(s);
    record("music", &s, loop, 0);
    // Set even if the file was not found: the queries below then answer by what was asked for.
    music_ = &s;
    musicLoop_ = loop;
    musicPlaying_ = true;
    musicPaused_ = false;
    if (backend_ && !path.empty()) backend_->playMusic(path, loop);
}

void Audio::stopMusic(bool releaseData) {
    std::lock_guard<std::mutex> lock(m_);
    // Logged before music_ is cleared, so the event still carries the name.
    record("stopMusic", music_, false, releaseData ? 1.0f : 0.0f);
    musicPlaying_ = false;
    musicPaused_ = false;
    if (releaseData) music_ = nullptr;
    if (backend_) backend_->stopMusic();
}

void Audio::pauseMusic() {
    std::lock_guard<std::mutex> lock(m_);
    record("pause", music_, false, 0);
    // Without this test, a pause while stopped would leave a stale flag.
    if (musicPlaying_) musicPaused_ = true;
    if (backend_) backend_->pauseMusic();
}

void Audio::resumeMusic() {
    std::lock_guard<std::mutex> lock(m_);
    record("resume", music_, false, 0);
    if (musicPlaying_) musicPaused_ = false;
    if (backend_) backend_->resumeMusic();
}

bool Audio::isMusicPlaying() const {
    std::lock_guard<std::mutex> lock(m_);
    if (!musicPlaying_ || musicPaused_) return false;
    // A music played once ends by itself; a looping one plays until stopped.
    if (!musicLoop_ && backend_ && !backend_->musicStillPlaying()) return false;
    return true;
}

// Stays true while paused and after unlooped music has run out, until stopMusic.
bool Audio::willPlayMusic() const {
    std::lock_guard<std::mutex> lock(m_);
    return musicPlaying_;
}

// Still names the last music after stopMusic(false).
std::string Audio::currentMusic() const {
    std::lock_guard<std::mutex> lock(m_);
    return music_ ? music_->name : std::string();
}

void Audio::setMusicVolume(float v) {
    std::lock_guard<std::mutex> lock(m_);
    musicVolume_ = v;
    record("musicVolume", nullptr, false, v);
    if (backend_) backend_->setMusicVolume(v);
}

float Audio::musicVolume() const {
    std::lock_guard<std::mutex> lock(m_);
    return musicVolume_;
}

void Audio::setEffectsVolume(float v) {
    std::lock_guard<std::mutex> lock(m_);
    effectsVolume_ = v;
    record("effectsVolume", nullptr, false, v);
    if (backend_) backend_->setEffectsVolume(v);
}

float Audio::effectsVolume() const {
    std::lock_guard<std::mutex> lock(m_);
    return effectsVolume_;
}

// Returns copies holding names instead of Sound pointers, usable without the lock.
std::vector<Audio::Event> Audio::events() const {
    std::lock_guard<std::mutex> lock(m_);
    std::vector<Event> out;
    out.reserve(events_.size());
    for (const Logged& e : events_) {
        std::string name = e.sound ? e.sound->name : std::string();
        // A stop has no Sound, so its id serves as the name: stopEffect(7) gives "7".
        if (e.op == std::string_view("stopEffect")) name = std::to_string(e.id);
        out.push_back({e.op, std::move(name), e.loop, e.value});
    }
    return out;
}

void Audio::clearEvents() {
    std::lock_guard<std::mutex> lock(m_);
    events_.clear();
}

std::vector<std::string> Audio::failures() const {
    std::lock_guard<std::mutex> lock(m_);
    return backend_ ? backend_->failures() : std::vector<std::string>();
}

}  // namespace eng
