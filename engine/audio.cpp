#include "engine/audio.h"

#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace eng {

Audio::Audio() = default;
Audio::~Audio() = default;

void Audio::setBackend(std::unique_ptr<AudioBackend> b) {
    std::lock_guard<std::mutex> lock(m_);
    backend_ = std::move(b);
    if (backend_) {
        backend_->setMusicVolume(musicVolume_);
        backend_->setEffectsVolume(effectsVolume_);
    }
}

void Audio::record(Event e) {
    // A long session plays thousands of effects; keep the recent ones only.
    constexpr size_t kKeep = 4096;
    if (events_.size() >= 2 * kKeep) events_.erase(events_.begin(), events_.begin() + kKeep);
    events_.push_back(std::move(e));
}

std::string Audio::resolve(const std::string& file) const {
    std::string p = Runtime::get().files().fullPath(file);
    if (p.empty()) missing::report("sound", file);
    return p;
}

unsigned Audio::playEffect(const std::string& file, bool loop, float /*pitch*/, float /*pan*/, float gain) {
    std::string path = resolve(file);
    std::lock_guard<std::mutex> lock(m_);
    unsigned id = nextId_++;
    record({"effect", file, loop, gain});
    if (backend_ && !path.empty()) backend_->playEffect(id, path, loop, gain);
    return id;
}

void Audio::stopEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(m_);
    record({"stopEffect", std::to_string(id), false, 0});
    if (backend_) backend_->stopEffect(id);
}

void Audio::preloadEffect(const std::string& file) {
    std::string path = resolve(file);
    std::lock_guard<std::mutex> lock(m_);
    record({"preload", file, false, 0});
    if (backend_ && !path.empty()) backend_->preloadEffect(path);
}

void Audio::unloadEffect(const std::string& file) {
    std::string path = Runtime::get().files().fullPath(file);
    std::lock_guard<std::mutex> lock(m_);
    record({"unload", file, false, 0});
    if (backend_ && !path.empty()) backend_->unloadEffect(path);
}

void Audio::playMusic(const std::string& file, bool loop) {
    std::string path = resolve(file);
    std::lock_guard<std::mutex> lock(m_);
    record({"music", file, loop, 0});
    music_ = file;
    musicLoop_ = loop;
    musicPlaying_ = true;
    musicPaused_ = false;
    if (backend_ && !path.empty()) backend_->playMusic(path, loop);
}

void Audio::stopMusic(bool releaseData) {
    std::lock_guard<std::mutex> lock(m_);
    record({"stopMusic", music_, false, releaseData ? 1.0f : 0.0f});
    musicPlaying_ = false;
    musicPaused_ = false;
    if (releaseData) music_.clear();
    if (backend_) backend_->stopMusic();
}

void Audio::pauseMusic() {
    std::lock_guard<std::mutex> lock(m_);
    record({"pause", music_, false, 0});
    if (musicPlaying_) musicPaused_ = true;
    if (backend_) backend_->pauseMusic();
}

void Audio::resumeMusic() {
    std::lock_guard<std::mutex> lock(m_);
    record({"resume", music_, false, 0});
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

bool Audio::willPlayMusic() const {
    std::lock_guard<std::mutex> lock(m_);
    return musicPlaying_;
}

std::string Audio::currentMusic() const {
    std::lock_guard<std::mutex> lock(m_);
    return music_;
}

void Audio::setMusicVolume(float v) {
    std::lock_guard<std::mutex> lock(m_);
    musicVolume_ = v;
    record({"musicVolume", "", false, v});
    if (backend_) backend_->setMusicVolume(v);
}

float Audio::musicVolume() const {
    std::lock_guard<std::mutex> lock(m_);
    return musicVolume_;
}

void Audio::setEffectsVolume(float v) {
    std::lock_guard<std::mutex> lock(m_);
    effectsVolume_ = v;
    record({"effectsVolume", "", false, v});
    if (backend_) backend_->setEffectsVolume(v);
}

float Audio::effectsVolume() const {
    std::lock_guard<std::mutex> lock(m_);
    return effectsVolume_;
}

std::vector<Audio::Event> Audio::events() const {
    std::lock_guard<std::mutex> lock(m_);
    return events_;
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
