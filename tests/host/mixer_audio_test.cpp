// Sound through SDL2_mixer on SDL's dummy audio driver: effects, music, pause and resume,
// a music played once that ends, preloading from another thread, and broken files.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/audio.h"
#include "engine/files.h"
#include "engine/sdl/mixer_audio.h"
#include "support/Test_Env.h"

namespace {

// A mono 16-bit PCM WAV of a tone.
std::string Make_Wav(double seconds) {
    const uint32_t rate = 22050, samples = static_cast<uint32_t>(seconds * rate);
    std::string w;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) w += char((v >> (8 * i)) & 0xFF); };
    auto u16 = [&](uint16_t v) { w += char(v & 0xFF); w += char(v >> 8); };
    w += "RIFF";
    u32(36 + samples * 2);
    w += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    w += "data";
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>(int16_t(8000 * std::sin(i * 0.05))));
    return w;
}

class Mixer_Audio_Test : public test::Engine_Test {
protected:
    void SetUp() override {
        test::Engine_Test::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        auto m = eng::sdl::MixerAudio::open(&error);
        if (!m) GTEST_SKIP() << "no audio device: " << error;
        mixer = m.get();
        eng::rt().audio().setBackend(std::move(m));
        eng::rt().files().setAssetRoot(writable());
        ASSERT_TRUE(test::Write_File(writable() + "SOUND_BUTTON.wav", Make_Wav(0.3)));
        // The game names its music ".mp3"; the art may be anything under that name.
        ASSERT_TRUE(test::Write_File(writable() + "MUSIC_LOBBY.mp3", Make_Wav(2.0)));
        ASSERT_TRUE(test::Write_File(writable() + "MUSIC_DANCE.mp3", Make_Wav(0.1)));
        ASSERT_TRUE(test::Write_File(writable() + "BROKEN.mp3", "this is no sound at all"));
    }
    void TearDown() override {
        eng::rt().audio().setBackend(nullptr);
        test::Engine_Test::TearDown();
    }
    template <class Pred>
    static bool Wait_For(Pred p) {
        for (int i = 0; i < 300; ++i) {
            if (p()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return p();
    }
    eng::sdl::MixerAudio* mixer = nullptr;
};

TEST_F(Mixer_Audio_Test, Effect_And_Music_Play_Pause_And_Resume) {
    eng::Audio& a = eng::rt().audio();
    a.preloadEffect("SOUND_BUTTON.wav");
    const unsigned id = a.playEffect("SOUND_BUTTON.wav", true);
    EXPECT_GE(mixer->playingEffects(), 1);
    a.stopEffect(id);
    EXPECT_EQ(mixer->playingEffects(), 0);

    a.playMusic("MUSIC_LOBBY.mp3", true);
    EXPECT_TRUE(mixer->musicLoaded());
    EXPECT_TRUE(a.isMusicPlaying());
    a.pauseMusic();
    EXPECT_TRUE(mixer->musicPaused());
    EXPECT_FALSE(a.isMusicPlaying());
    EXPECT_TRUE(a.willPlayMusic());
    a.resumeMusic();
    EXPECT_FALSE(mixer->musicPaused());
    EXPECT_TRUE(a.isMusicPlaying());
    // Muted still plays.
    a.setMusicVolume(0);
    a.setEffectsVolume(0);
    EXPECT_TRUE(a.isMusicPlaying());
    a.playEffect("SOUND_BUTTON.wav", false);
    a.stopMusic(true);
    EXPECT_FALSE(mixer->musicLoaded());
    EXPECT_FALSE(a.isMusicPlaying());
}

TEST_F(Mixer_Audio_Test, Music_Played_Once_Stops_Counting_As_Playing_When_It_Ends) {
    eng::Audio& a = eng::rt().audio();
    a.playMusic("MUSIC_DANCE.mp3", false);
    EXPECT_TRUE(a.willPlayMusic());
    EXPECT_TRUE(Wait_For([&] { return !a.isMusicPlaying(); }));
    // A looping music never ends by itself.
    a.playMusic("MUSIC_DANCE.mp3", true);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(a.isMusicPlaying());
}

TEST_F(Mixer_Audio_Test, Preloads_From_A_Worker_While_The_Main_Thread_Plays) {
    eng::Audio& a = eng::rt().audio();
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i) {
            a.preloadEffect("SOUND_BUTTON.wav");
            if (i % 10 == 9) a.unloadEffect("SOUND_BUTTON.wav");
        }
    });
    for (int i = 0; i < 50; ++i) a.playEffect("SOUND_BUTTON.wav", false);
    worker.join();
    a.unloadEffect("SOUND_BUTTON.wav");
    EXPECT_EQ(mixer->playingEffects(), 0);  // unloading halts what played it
}

TEST_F(Mixer_Audio_Test, Broken_And_Missing_Files_Stay_Silent) {
    eng::Audio& a = eng::rt().audio();
    a.playMusic("BROKEN.mp3", true);
    EXPECT_FALSE(mixer->musicLoaded());
    EXPECT_TRUE(logged("cannot load the music"));
    a.playMusic("BROKEN.mp3", false);
    EXPECT_FALSE(a.isMusicPlaying());
    a.pauseMusic();
    a.resumeMusic();
    a.playEffect("BROKEN.mp3", false);
    a.playEffect("BROKEN.mp3", false);
    EXPECT_EQ(logCount("cannot load the effect"), 1);  // tried once
    a.playEffect("NOT_THERE.wav", false);
    a.stopMusic(false);
    EXPECT_EQ(mixer->playingEffects(), 0);
}

}  // namespace
