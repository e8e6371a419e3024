// Sound effects and background music. The front end keeps the state the game reads back
// (is music playing, volumes) and a log of every call; a backend makes the sound.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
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

    unsigned playEffect(std::string_view file, bool loop = false, float pitch = 1, float pan = 0, float gain = 1);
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
    // A file name the game passed, kept once, with the path it was found at (empty: not found).
    struct Sound {
        std::string name;
        std::string path;
        uint64_t files = 0;  // Files::generation() of the path; 0: not looked up
    };
    // An event as logged: names point at their sounds, so logging one allocates nothing.
    struct Logged {
        const char* op;
        const Sound* sound;  // null: no name, or the id
        unsigned id;         // stopEffect's
        bool loop;
        float value;
    };
    Sound& sound(std::string_view file);   // m_ held
    const std::string& resolve(Sound& s);  // m_ held; the path, found again when the files changed
    void record(const char* op, const Sound* s, bool loop, float value, unsigned id = 0);

    mutable std::mutex m_;
    std::unique_ptr<AudioBackend> backend_;
    std::deque<Sound> sounds_;  // never shrinks: the game has a few dozen sound files
    std::vector<Logged> events_;
    const Sound* music_ = nullptr;
    bool musicLoop_ = false;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
    unsigned nextId_ = 1;
};

}  // namespace eng
