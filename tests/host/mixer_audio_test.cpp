// Sound through SDL2_mixer on SDL's dummy audio driver: effects, music, pause and resume,
// a music played once that ends, preloading from another thread, the effects held within a
// budget, broken files, and every sound and music file the package ships.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/audio.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/sdl/mixer_audio.h"
#include "support/Test_Env.h"

namespace {

// A mono 16-bit PCM WAV of a tone.
std::string Make_Wav(double seconds) {
    const uint32_t rate = 22050, samples = static_cast<uint32_t>(seconds * rate);
    std::string w;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) w += char((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](uint16_t v) {
        w += char(v & 0xFF);
        w += char(v >> 8);
    };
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
    // Loaded, and still playing once the device has taken some of it.
    void Expect_Music_Plays(const std::string& name, bool loop) {
        eng::rt().audio().playMusic(name, loop);
        EXPECT_TRUE(mixer->musicLoaded()) << name;
        EXPECT_TRUE(mixer->waitForMixed(mixer->mixedFrames() + 4096, 5.0));
        EXPECT_TRUE(mixer->musicStillPlaying()) << name;
    }
    eng::sdl::MixerAudio* mixer = nullptr;
};

TEST_F(Mixer_Audio_Test, EffectAndMusicPlayPauseAndResume) {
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

TEST_F(Mixer_Audio_Test, EffectsPastTheBudgetGoLeastRecentFirstButNeverOneSounding) {
    eng::Audio& a = eng::rt().audio();
    for (const char* n : {"A.wav", "B.wav", "C.wav", "D.wav"}) ASSERT_TRUE(test::Write_File(writable() + n, Make_Wav(1.0)));
    a.preloadEffect("A.wav");
    // A second decoded at the device's rate, 16-bit stereo.
    const size_t one = mixer->loadedEffectBytes();
    EXPECT_EQ(one, static_cast<size_t>(mixer->sampleRate()) * 4);
    mixer->setEffectBudget(one * 5 / 2);
    a.preloadEffect("B.wav");
    a.preloadEffect("C.wav");  // A goes
    EXPECT_EQ(mixer->loadedEffectBytes(), 2 * one);
    const unsigned looping = a.playEffect("A.wav", true);  // loaded again; B goes
    EXPECT_EQ(mixer->playingEffects(), 1);
    a.preloadEffect("D.wav");  // C goes; A sounds, so it stays though older than D
    a.preloadEffect("B.wav");  // D goes
    EXPECT_EQ(mixer->loadedEffectBytes(), 2 * one);
    EXPECT_EQ(mixer->playingEffects(), 1);
    a.stopEffect(looping);
    a.preloadEffect("C.wav");  // now A goes
    EXPECT_EQ(mixer->loadedEffectBytes(), 2 * one);
    // A sound that went plays when asked, loaded again.
    a.playEffect("D.wav", false);
    EXPECT_EQ(mixer->playingEffects(), 1);
    EXPECT_TRUE(mixer->failures().empty());
    mixer->setEffectBudget(eng::sdl::MixerAudio::kDefaultEffectBudget);
}

TEST_F(Mixer_Audio_Test, MusicPlayedOnceStopsCountingAsPlayingWhenItEnds) {
    eng::Audio& a = eng::rt().audio();
    a.playMusic("MUSIC_DANCE.mp3", false);
    EXPECT_TRUE(a.willPlayMusic());
    EXPECT_TRUE(Wait_For([&] { return !a.isMusicPlaying(); }));
    // A looping music never ends by itself.
    a.playMusic("MUSIC_DANCE.mp3", true);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(a.isMusicPlaying());
}

TEST_F(Mixer_Audio_Test, PreloadsFromAWorkerWhileTheMainThreadPlays) {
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

// An MPEG stream whose first bytes the mixer's own sniffing does not know (no tag, layer I
// frames) plays all the same, and so does a WAV under a ".mp3" name.
TEST_F(Mixer_Audio_Test, MusicPlaysWhateverItsFirstBytes) {
    const std::string tagged = test::Read_File(std::string(QUILLON_BINARY_DIR) + "/assets/Images/MUSIC_PLAY.mp3");
    ASSERT_EQ("ID3", tagged.substr(0, 3));
    size_t tag = 10;
    for (int i = 6; i < 10; ++i) tag += static_cast<size_t>(tagged[i] & 0x7F) << (7 * (9 - i));
    ASSERT_TRUE(test::Write_File(writable() + "MUSIC_UNTAGGED.mp3", tagged.substr(tag)));
    Expect_Music_Plays("MUSIC_UNTAGGED.mp3", true);
    Expect_Music_Plays("MUSIC_LOBBY.mp3", true);
    EXPECT_FALSE(logged("cannot load"));
}

// Every sound and music file the package ships loads through the backend and plays, as the game
// asks for it, by its name in the search path.
TEST_F(Mixer_Audio_Test, EveryShippedSoundAndMusicLoadsAndPlays) {
    eng::rt().files().setAssetRoot(std::string(QUILLON_BINARY_DIR) + "/assets");
    eng::rt().files().setSearchPaths({"Images"});
    std::vector<std::string> effects, music;
    if (DIR* d = opendir((std::string(QUILLON_BINARY_DIR) + "/assets/Images").c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            const std::string ext = n.size() > 4 ? n.substr(n.size() - 4) : "";
            if (ext == ".wav") effects.push_back(n);
            if (ext == ".mp3" || ext == ".ogg") music.push_back(n);
        }
        closedir(d);
    }
    std::sort(effects.begin(), effects.end());
    std::sort(music.begin(), music.end());
    ASSERT_EQ((std::vector<std::string>{"MUSIC_DANCE.mp3", "MUSIC_LOBBY.mp3", "MUSIC_PLAY.mp3"}), music);
    ASSERT_GE(effects.size(), 36u);

    eng::Audio& a = eng::rt().audio();
    for (const std::string& e : effects) {
        a.preloadEffect(e);
        const unsigned id = a.playEffect(e, false);
        EXPECT_EQ(1, mixer->playingEffects()) << e;
        a.stopEffect(id);
    }
    for (const std::string& m : music) Expect_Music_Plays(m, m != "MUSIC_DANCE.mp3");
    a.stopMusic(true);
    EXPECT_FALSE(logged("cannot load")) << "see the log above";
    EXPECT_EQ(std::vector<std::string>(), a.failures());
    EXPECT_TRUE(eng::missing::names().empty());
}

TEST_F(Mixer_Audio_Test, BrokenAndMissingFilesStaySilentAndTheBrokenAreListedOnce) {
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
    a.preloadEffect("SOUND_BUTTON.wav");
    a.stopMusic(false);
    EXPECT_EQ(mixer->playingEffects(), 0);

    // Each bad file once for each way it was asked for, with its path and the mixer's reason; a
    // name that is not there is the file lookup's to report, not the mixer's.
    const std::vector<std::string> failures = a.failures();
    ASSERT_EQ(2u, failures.size()) << ::testing::PrintToString(failures);
    EXPECT_EQ(0u, failures[0].find("cannot load the music " + writable() + "BROKEN.mp3: ")) << failures[0];
    EXPECT_EQ(0u, failures[1].find("cannot load the effect " + writable() + "BROKEN.mp3: ")) << failures[1];
    EXPECT_GT(failures[1].size(), failures[1].find(": ") + 2) << "the reason";
    EXPECT_EQ((std::vector<std::string>{"sound:NOT_THERE.wav"}), eng::missing::names());
}

}  // namespace
