// The desktop host as a player hears it. A headless run with real sound on SDL's disk audio
// driver goes from the title through the world map (music off and on again in the options, a
// trip to the background) into stage 1. The mixer logs each change to the music with the output
// sample it is heard from; the recording is read stretch by stretch against the decoded music
// files, so it tells which tune plays, from where in the tune, and where none does.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "host/Host_Process.h"
#include "support/Test_Env.h"

namespace {

const std::string kArtDir = std::string(QUILLON_BINARY_DIR) + "/assets/Images/";
constexpr int kRate = 44100;        // the mixer backend's output
constexpr int kWindow = 2048;       // samples compared at a time
constexpr int64_t kSlack = 4096;    // what the device wrote before the mixer's first round, at most
constexpr int64_t kSeamGap = 2048;  // what the mixer leaves between two rounds of a looped music, at most

using Pcm = std::vector<float>;  // mono, full scale 1

Pcm Mono(const uint8_t* s16Stereo, size_t bytes) {
    Pcm out(bytes / 4);
    for (size_t i = 0; i < out.size(); ++i) {
        const auto l = static_cast<int16_t>(s16Stereo[4 * i] | s16Stereo[4 * i + 1] << 8);
        const auto r = static_cast<int16_t>(s16Stereo[4 * i + 2] | s16Stereo[4 * i + 3] << 8);
        out[i] = (l + r) / 65536.0f;
    }
    return out;
}

// The shipped files decoded the way the mixer plays them: same rate, same format.
std::vector<Pcm> Decode(const std::vector<std::string>& files) {
    std::vector<Pcm> out;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return out;
    if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
        for (const std::string& f : files) {
            Mix_Chunk* c = Mix_LoadWAV((kArtDir + f).c_str());
            out.push_back(c ? Mono(c->abuf, c->alen) : Pcm());
            if (c) Mix_FreeChunk(c);
        }
        Mix_CloseAudio();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return out;
}

// The recording's [at, at + length) against `sound` begun at recording sample `start`: sums of
// rec * sound, rec * rec and sound * sound.
struct Sums {
    double rs = 0, rr = 0, ss = 0;
};

Sums Compare(const Pcm& rec, const Pcm& sound, int64_t at, int64_t start, int64_t length = kWindow) {
    Sums m;
    const int64_t n = static_cast<int64_t>(sound.size());
    for (int64_t i = at; i < at + length && i < static_cast<int64_t>(rec.size()); ++i) {
        const int64_t j = i - start;
        const double s = j >= 0 && j < n ? sound[static_cast<size_t>(j)] : 0.0, r = rec[static_cast<size_t>(i)];
        m.rs += r * s;
        m.rr += r * r;
        m.ss += s * s;
    }
    return m;
}

// Normalised correlation: 1 where the recording is the sound and nothing else.
double Correlation(const Sums& m) { return m.rr > 0 && m.ss > 0 ? m.rs / std::sqrt(m.rr * m.ss) : 0.0; }

// The s in [lo, hi] where `score` is highest, and that score.
template <class Score>
int64_t Best(int64_t lo, int64_t hi, Score score, double* best) {
    int64_t at = lo;
    *best = -2;
    for (int64_t s = lo; s <= hi; ++s) {
        const double v = score(s);
        if (v > *best) {
            *best = v;
            at = s;
        }
    }
    return at;
}

// Share of the windows in [from, to) that hold the looped `music` at full volume, whatever
// else sounds with them: the least-squares gain of the music in the window is near 1 where it
// plays, and only now and then by chance where it does not (another tune on the same note).
// `round` is where the round of the music playing at `from` began, give or take `slack`. It is
// found exactly before the first window is judged, and again after each end of the file, where
// the mixer leaves a short gap before the next round; a search never reaches over an end.
// Windows where the music itself is nearly silent tell nothing and are not counted.
double Heard(const Pcm& rec, const Pcm& music, int64_t from, int64_t to, int64_t& round, int64_t slack) {
    constexpr int64_t kSearch = 8 * kWindow;  // reaches past a short effect or a quiet note
    const int64_t n = static_cast<int64_t>(music.size());
    int windows = 0, heard = 0;
    int64_t lo = round - slack, hi = round + slack;  // where the round playing at `at` began
    for (int64_t at = from; at + kWindow <= to; at += kWindow) {
        if (at + (lo < hi ? kSearch : kWindow) > lo + n) {
            if (at < hi + n + kSeamGap) continue;  // near the end of the round, or in the gap after it
            lo += n;
            hi += n + kSeamGap;
        }
        if (lo < hi) {
            const int64_t span = std::min(kSearch, to - at);
            double c = 0;
            lo = hi = Best(
                lo, hi, [&](int64_t s) { return Correlation(Compare(rec, music, at, s, span)); }, &c);
        }
        const Sums m = Compare(rec, music, at, lo);
        if (m.ss < kWindow * 1e-4) continue;
        ++windows;
        if (std::fabs(m.rs / m.ss - 1) < 0.1) ++heard;
    }
    round = lo;
    return windows ? static_cast<double>(heard) / windows : std::nan("");
}

// The loudest sample in [from, to).
float Peak(const Pcm& rec, int64_t from, int64_t to) {
    float p = 0;
    for (int64_t i = std::max<int64_t>(0, from); i < to && i < static_cast<int64_t>(rec.size()); ++i) {
        p = std::max(p, std::fabs(rec[static_cast<size_t>(i)]));
    }
    return p;
}

// The scene changes the host printed and the music changes the mixer logged, in order, with
// the output sample of each: "scene Scene_Title", "MUSIC_LOBBY.mp3 looped", "paused",
// "volume 0.00" ...
struct Mark {
    std::string what;
    int64_t at = 0;
};

std::vector<Mark> Marks(const std::string& output) {
    static const std::regex scene(R"(^scene (\w+) at frame \d+ \([^)]*\), audio at sample (\d+))");
    static const std::regex music(
        R"(audio: music (?:\S*/)?(\S+ (?:looped|once)|stopped|paused|resumed|volume \S+) at sample (\d+))");
    std::vector<Mark> out;
    std::istringstream lines(output);
    std::string line;
    std::smatch m;
    while (std::getline(lines, line)) {
        if (std::regex_search(line, m, scene)) {
            out.push_back({"scene " + m[1].str(), std::stoll(m[2].str())});
        } else if (std::regex_search(line, m, music)) {
            out.push_back({m[1].str(), std::stoll(m[2].str())});
        }
    }
    return out;
}

TEST(Audio_Recording, TheMusicOfEachSceneIsHeardAndFollowsTheOptionsAndTheBackground) {
    test::Temp_Dir dir;
    // Start on the title; on the world map the options turn the music off, are closed and opened
    // again, turn it back on and close; a trip to the background; stage 1 and its Start.
    ASSERT_TRUE(test::Write_File(dir.file("script.txt"),
                                 "400 tap 240 275\n"
                                 "520 tap 60 60\n560 tap 120 530\n600 tap 240 200\n"
                                 "640 tap 60 60\n680 tap 120 530\n720 tap 240 200\n"
                                 "780 background 1.5\n"
                                 "860 tap 232 390\n960 tap 240 225\n"));
    // The disk driver writes faster than real time; frames keep pace with what it takes.
    const std::string recording = dir.file("out.raw");
    const test::Run_Result r = test::Run_Host("--headless --audio --frames 1400 --start-time 1798761600 --save-dir " +
                                                  dir.path() + "save --script " + dir.file("script.txt"),
                                              "SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=4 SDL_DISKAUDIOFILE=" + recording);
    ASSERT_EQ(0, r.exitCode) << r.output;
    EXPECT_EQ(std::string::npos, r.output.find("cannot load")) << r.output;
    EXPECT_EQ(std::string::npos, r.output.find("stopped taking samples")) << "frames ran ahead of the sound";

    // What the game did with the music, as the scenes and the options call for it.
    std::vector<Mark> marks = Marks(r.output);
    const auto title = std::find_if(marks.begin(), marks.end(), [](const Mark& k) { return k.what == "scene Scene_Title"; });
    ASSERT_NE(marks.end(), title) << r.output;
    marks.erase(marks.begin(), title);
    std::vector<std::string> order;
    std::string timeline;
    for (const Mark& k : marks) {
        order.push_back(k.what);
        timeline += "\n  " + k.what + " at " + std::to_string(k.at);
    }
    SCOPED_TRACE("output samples:" + timeline);
    const std::vector<std::string> expected = {"scene Scene_Title",
                                               "MUSIC_LOBBY.mp3 looped",  // the title starts the lobby tune
                                               "scene Scene_Main",        // and the world map keeps it
                                               "volume 0.00",
                                               "volume 1.00",  // options: music off, then on
                                               "paused",
                                               "resumed",  // the background
                                               "stopped",
                                               "scene Scene_Stage",       // Start in the stage-entry popup
                                               "MUSIC_PLAY.mp3 looped"};  // the stage's own tune
    ASSERT_EQ(expected, order) << r.output;
    const int64_t lobby = marks[1].at, map = marks[2].at, off = marks[3].at, on = marks[4].at, paused = marks[5].at,
                  resumed = marks[6].at, stopped = marks[7].at, play = marks[9].at;

    const std::string raw = test::Read_File(recording);
    const Pcm rec = Mono(reinterpret_cast<const uint8_t*>(raw.data()), raw.size());
    const std::vector<Pcm> sources = Decode({"MUSIC_LOBBY.mp3", "MUSIC_PLAY.mp3", "SOUND_BUTTON.wav"});
    ASSERT_EQ(3u, sources.size());
    const Pcm &lobbyTune = sources[0], &playTune = sources[1], &button = sources[2];
    ASSERT_FALSE(lobbyTune.empty() || playTune.empty() || button.empty());
    const int64_t end = static_cast<int64_t>(rec.size());
    ASSERT_GT(end, play + kRate) << "the recording stops before the stage's music";

    // A change is heard from its logged sample on, shifted by what the device wrote before the
    // mixer's first round; each tune is looked for from there.
    int64_t round = lobby;
    EXPECT_GT(Heard(rec, lobbyTune, lobby + kSlack, map, round, kSlack), 0.9) << "the title";
    EXPECT_GT(Heard(rec, lobbyTune, map, off, round, 0), 0.9) << "the world map, the tune going on";

    // Music off: the tune plays on unheard and the effects are still heard; back on, it is heard
    // where it got to meanwhile.
    int64_t unheard = round;
    EXPECT_LT(Heard(rec, lobbyTune, off + kSlack, on, unheard, 0), 0.1) << "music off";
    double match = 0;
    // The button's sound starts just before the music goes off.
    auto buttonAt = [&](int64_t s) { return Correlation(Compare(rec, button, s, s)); };
    const int64_t click = Best(off - 4 * kSlack, off + kSlack, buttonAt, &match);
    EXPECT_GT(match, 0.9) << "the button's own sound with the music off, at " << click;
    EXPECT_GT(Heard(rec, lobbyTune, on + kSlack, paused, round, 0), 0.9) << "music on again";

    // In the background nothing sounds; back, the tune goes on from where it paused.
    EXPECT_LT(Peak(rec, paused + kSlack, resumed), 0.001f) << "the background";
    round += resumed - paused;
    EXPECT_GT(Heard(rec, lobbyTune, resumed + kSlack, stopped, round, kSlack), 0.9) << "the world map after the background";

    // Start stops the lobby tune; the stage plays its own.
    unheard = round;
    EXPECT_LT(Heard(rec, lobbyTune, stopped + kSlack, play, unheard, 0), 0.1) << "after Start";
    int64_t playRound = play;
    EXPECT_GT(Heard(rec, playTune, play + kSlack, end, playRound, kSlack), 0.9) << "the stage";
    EXPECT_LT(Heard(rec, lobbyTune, play + kSlack, end, round, 0), 0.1) << "the lobby tune in the stage";
}

}  // namespace
