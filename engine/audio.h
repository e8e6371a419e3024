// Sound effects and background music. The front end keeps the state the game reads back
// (is music playing, volumes) and a log of every call; a backend makes the sound.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void preloadEffect(const std::string& path) = 0;  // any thread
    virtual void unloadEffect(const std::string& path) = 0;
    virtual void playEffect(unsigned id, const std::string& path, bool loop, float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float v) = 0;
    virtual void setEffectsVolume(float v) = 0;
    // False once a music played once has ended on its own.
    virtual bool musicStillPlaying() const { return true; }
    // The files it could not load or start, one line each with the reason, in the order first
    // asked for; a file that fails again is not listed again.
    virtual std::vector<std::string> failures() const { return {}; }
};

class Audio {
public:
    struct Event {
        std::string
            op;  // "effect", "stopEffect", "preload", "unload", "music", "stopMusic", "pause", "resume", "musicVolume", "effectsVolume"
        std::string name;  // file name as the game passed it
        bool loop = false;
        float value = 0;
    };

    Audio();
    ~Audio();
    void setBackend(std::unique_ptr<AudioBackend> b);  // null: silent

    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1, float pan = 0, float gain = 1);
    void stopEffect(unsigned id);
    void preloadEffect(const std::string& file);  // thread-safe (the title's worker preloads)
    void unloadEffect(const std::string& file);

    void playMusic(const std::string& file, bool loop);
    void stopMusic(bool releaseData = false);
    void pauseMusic();
    void resumeMusic();
    // A muted channel still counts as playing.
    bool isMusicPlaying() const;
    bool willPlayMusic() const;  // music set, paused or not
    std::string currentMusic() const;

    void setMusicVolume(float v);
    float musicVolume() const;
    void setEffectsVolume(float v);
    float effectsVolume() const;

    std::vector<Event> events() const;
    void clearEvents();
    // The backend's files that would not load or play (AudioBackend::failures); none when silent.
    std::vector<std::string> failures() const;

private:
    void record(Event e);
    std::string resolve(const std::string& file) const;

    mutable std::mutex m_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Event> events_;
    std::string music_;
    bool musicLoop_ = false;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
    unsigned nextId_ = 1;
};

}  // namespace eng
