// The generated placeholder art against its manifest: every atlas reads back through the
// engine with the manifest's sizes, the sizes the rules depend on hold, every skeleton loads
// with its animations and lengths, and the sounds and music are files the mixer plays. The
// catalogue at the end is the list of names the game asks for.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "manifest.h"
#include "support/Shipped_Sounds.h"
#include "support/Test_Env.h"

namespace {

const std::string kArtDir = std::string(QUILLON_BINARY_DIR) + "/assets/Images/";

const artgen::Manifest& Art() {
    static artgen::Manifest m;
    static bool loaded = false;
    if (!loaded) {
        std::string err;
        loaded = artgen::loadManifest(std::string(QUILLON_SOURCE_DIR) + "/assets/art/manifest.txt", m, err);
        EXPECT_TRUE(loaded) << err;
    }
    return m;
}

class Art_Test : public test::Engine_Test {
protected:
    void SetUp() override {
        Engine_Test::SetUp();
        eng::rt().files().setAssetRoot(std::string(QUILLON_BINARY_DIR) + "/assets");
        eng::rt().files().setSearchPaths({"Images"});
        ASSERT_FALSE(Art().atlases.empty());
    }

    void loadAllAtlases() {
        for (const artgen::AtlasEntry& a : Art().atlases) {
            ASSERT_TRUE(eng::rt().frames().addAtlas(a.name + ".plist", a.name + ".png")) << a.name;
        }
    }

    eng::Size frameSize(const std::string& name) {
        const eng::SpriteFrame* f = eng::rt().frames().find(name);
        return f ? f->original : eng::Size(-1, -1);
    }
};

TEST_F(Art_Test, EveryAtlasReadsBackWithTheManifestSizes) {
    for (const artgen::AtlasEntry& a : Art().atlases) {
        ASSERT_TRUE(eng::rt().frames().addAtlas(a.name + ".plist", a.name + ".png")) << a.name;
        for (const artgen::PictureEntry& f : a.frames) {
            const eng::SpriteFrame* got = eng::rt().frames().find(f.name);
            ASSERT_NE(nullptr, got) << f.name << " missing from " << a.name;
            EXPECT_EQ(eng::Size(f.w, f.h), got->original) << f.name;
            EXPECT_EQ(eng::Size(f.w, f.h), got->rect.size()) << f.name;
            EXPECT_FALSE(got->rotated) << f.name;
        }
    }
    EXPECT_TRUE(eng::missing::names().empty());
}

TEST_F(Art_Test, EveryFrameHasSomethingToSee) {
    loadAllAtlases();
    for (const artgen::AtlasEntry& a : Art().atlases) {
        const eng::SpriteFrame* any = eng::rt().frames().find(a.frames.front().name);
        ASSERT_NE(nullptr, any);
        const eng::Image* img = any->texture->image();
        ASSERT_NE(nullptr, img) << a.name << ".png does not decode";
        for (const artgen::PictureEntry& f : a.frames) {
            if (f.shape == "none" && f.label.empty() && !f.has("mark")) continue;  // a deliberately clear picture
            const eng::SpriteFrame* fr = eng::rt().frames().find(f.name);
            ASSERT_NE(nullptr, fr);
            int seen = 0;
            for (int y = static_cast<int>(fr->rect.y); y < static_cast<int>(fr->rect.y + fr->rect.h); ++y) {
                for (int x = static_cast<int>(fr->rect.x); x < static_cast<int>(fr->rect.x + fr->rect.w); ++x) {
                    if (img->rgba[(static_cast<size_t>(y) * img->width + x) * 4 + 3] > 0) ++seen;
                }
            }
            EXPECT_GT(seen, 0) << f.name << " is blank";
        }
    }
}

// A "(WxH)" in a name is that size, or the cell size of a picture cut into cells.
TEST_F(Art_Test, NamedSizesAreTheDrawnSizes) {
    const std::regex sized(R"(\((\d+)x(\d+)\))");
    int checked = 0;
    for (const artgen::AtlasEntry& a : Art().atlases) {
        for (const artgen::PictureEntry& f : a.frames) {
            std::smatch m;
            if (!std::regex_search(f.name, m, sized)) continue;
            int cols = 1, rows = 1;
            f.optPair("cells", cols, rows);
            EXPECT_EQ(std::stoi(m[1]) * cols, f.w) << f.name;
            EXPECT_EQ(std::stoi(m[2]) * rows, f.h) << f.name;
            ++checked;
        }
    }
    EXPECT_EQ(6, checked);
}

TEST_F(Art_Test, SizesTheRulesDependOn) {
    loadAllAtlases();
    // Pieces, obstacles, cell pictures and goal pictures fill one 52-unit cell; debris is smaller.
    const std::regex debris(R"(_p\d\.png$)");
    for (const artgen::AtlasEntry& a : Art().atlases) {
        for (const artgen::PictureEntry& f : a.frames) {
            bool cell = f.name.rfind("block_", 0) == 0 && !std::regex_search(f.name, debris);
            cell = cell || f.name.rfind("tile_", 0) == 0 || f.name.rfind("t_s", 0) == 0 || f.name.rfind("link_", 0) == 0;
            if (cell) { EXPECT_EQ(eng::Size(52, 52), frameSize(f.name)) << f.name; }
        }
    }
    // A blast of scale 2 reaches the 3 x 3 cells around it, of scale 3 the 5 x 5.
    EXPECT_EQ(eng::Size(90, 90), frameSize("eff_circle(90x90).png"));
    // Rockets are drawn at 2 x 0.4 and 2 x 0.9; the sweep across their path must cover only their
    // own line of cells (half-width under 26) or that line and both neighbours (26 to 78).
    const eng::Size rocket = frameSize("eff_rocket.png");
    EXPECT_LT(rocket.h * 0.8f / 2, 26.0f);
    EXPECT_GT(rocket.h * 1.8f / 2, 26.0f);
    EXPECT_LT(rocket.h * 1.8f / 2, 78.0f);
    EXPECT_GT(rocket.w, rocket.h);  // it points along its travel
    // Four 64 x 64 bolt frames in a 128 x 128 square.
    EXPECT_EQ(eng::Size(128, 128), frameSize("eff_spark(64x64).png"));
    // Drawn at scale 2.0 over the 480 x 800 screen.
    for (const char* name : {"title_bg.png", "ch_01_gamebg.png", "ch_07_gamebg.png", "event_gamebg.png", "ch_01_map_tile.png",
                             "ch_07_map_tile.png", "event_map.png", "event_map_road.png"}) {
        EXPECT_EQ(eng::Size(240, 400), frameSize(name)) << name;
    }
    // An area's board picture at scale 2.0 spans its 9 x 52 cells.
    EXPECT_EQ(eng::Size(234, 234), frameSize("bg_panel.png"));
    // The HUD frame's children use screen coordinates.
    EXPECT_EQ(eng::Size(480, 800), frameSize("ui_top.png"));
    // The tutorial dim at scale 4.0 covers what the 480 x 1000 rectangle covers otherwise.
    EXPECT_EQ(eng::Size(120, 250), frameSize("bg_tuto_moves.png"));
    // The star gauge cuts a 60 x 23 rectangle out of its picture.
    EXPECT_EQ(eng::Size(60, 23), frameSize("gauge_star.png"));
    // Popup panels are 420 wide; the top and bottom edges span them.
    EXPECT_GE(frameSize("window_top.png").w, 420.0f);
    EXPECT_GE(frameSize("window_bottom.png").w, 420.0f);
    // Digits: a number's width is the sum of its digits', so every digit of a style is alike.
    for (const char* style : {"no_w_", "no_wb_", "no_yb_", "no_wg_"}) {
        const eng::Size zero = frameSize(std::string(style) + "00.png");
        for (int d = 1; d <= 9; ++d) {
            char name[32];
            std::snprintf(name, sizeof name, "%s%02d.png", style, d);
            EXPECT_EQ(zero, frameSize(name)) << name;
        }
        EXPECT_LE(frameSize(std::string(style) + "10.png").h, 30.0f);
    }
}

TEST_F(Art_Test, SkeletonsLoadWithTheirAnimationsAndLengths) {
    loadAllAtlases();
    for (const artgen::SkeletonEntry& s : Art().skeletons) {
        eng::Skeleton* sk = eng::Skeleton::make(s.name + ".json", s.name + ".atlas", 1.0f);
        ASSERT_NE(nullptr, sk);
        EXPECT_EQ(eng::Size(s.part.w, s.part.h), sk->contentSize()) << s.name;
        EXPECT_TRUE(eng::rt().files().exists(s.name + ".atlas")) << s.name;
        EXPECT_NE(nullptr, eng::rt().frames().find(s.part.name)) << s.part.name;
        for (const artgen::AnimEntry& a : s.anims) {
            EXPECT_TRUE(sk->hasAnimation(a.name)) << s.name << " " << a.name;
            EXPECT_FLOAT_EQ(a.seconds, sk->duration(a.name)) << s.name << " " << a.name;
        }
    }
    EXPECT_TRUE(eng::missing::names().empty());
}

TEST_F(Art_Test, AnimationsCompleteAfterTheirLength) {
    // The jump hands over to the end bonus when it completes: the listener fires once, on time.
    eng::Skeleton* sk = eng::Skeleton::make("hana_elements.json", "hana_elements.atlas", 1.0f);
    const float length = sk->duration("jump");
    ASSERT_GT(length, 0.0f);
    int completions = 0;
    sk->setCompleteListener([&](int, int) { ++completions; });
    sk->setAnimation(0, "jump", false);
    sk->advance(length - 0.01f);
    EXPECT_EQ(0, completions);
    sk->advance(0.02f);
    EXPECT_EQ(1, completions);
}

// The goal star's end listener does nothing, so the star must end unseen, or it stays over the
// goal's count for the rest of the stage.
TEST_F(Art_Test, TheGoalStarEndsUnseen) {
    loadAllAtlases();
    eng::Skeleton* star = eng::Skeleton::make("common_ui.json", "common_ui.atlas", 1.0f);
    eng::NullRenderer r;
    star->setAnimation(0, "stareff", false);
    star->draw(r, eng::Affine::identity());
    EXPECT_EQ(r.quads, 1) << "seen while it plays";
    star->advance(star->duration("stareff") + 0.1f);
    r.quads = 0;
    star->draw(r, eng::Affine::identity());
    EXPECT_EQ(r.quads, 0) << "still seen after its end";
}

// Every animation with a look shows that look's picture, and the look is a frame of the atlases.
TEST_F(Art_Test, LooksAreFramesTheirAnimationsShow) {
    loadAllAtlases();
    struct Recorder : eng::NullRenderer {
        void drawQuad(const eng::DrawQuad& q) override {
            NullRenderer::drawQuad(q);
            texRects.push_back(q.texRect);
        }
        std::vector<eng::Rect> texRects;
    };
    int looks = 0;
    for (const artgen::SkeletonEntry& s : Art().skeletons) {
        eng::Skeleton* sk = eng::Skeleton::make(s.name + ".json", s.name + ".atlas", 1.0f);
        for (const artgen::AnimEntry& a : s.anims) {
            const std::string frame = a.look.empty() ? s.part.name : s.lookFrame(a.look);
            const eng::SpriteFrame* f = eng::rt().frames().find(frame);
            ASSERT_NE(nullptr, f) << frame;
            sk->setAnimation(0, a.name, true);
            sk->advance(a.seconds * 0.3f);
            Recorder r;
            sk->draw(r, eng::Affine::identity());
            if (r.texRects.empty()) continue;  // unseen at that moment (ti_star)
            EXPECT_EQ(f->rect, r.texRects.front()) << s.name << " " << a.name;
            looks += a.look.empty() ? 0 : 1;
        }
    }
    EXPECT_GT(looks, 20);
    EXPECT_TRUE(eng::missing::names().empty());
}

// The pictures a player tells apart at a glance differ in shape, not only in colour: the six
// colours; the specials of a colour (their marks); the obstacles and the goal pictures among
// themselves. Two shapes differ when their silhouettes disagree on enough of the picture's pixels
// (a circle inside a rounded square: the corners).
TEST_F(Art_Test, PicturesToTellApartDifferInShape) {
    loadAllAtlases();
    // Opaque pixels of a frame, or those that differ from another frame's (a special's mark).
    auto pixels = [](const std::string& name) {
        const eng::SpriteFrame* f = eng::rt().frames().find(name);
        EXPECT_NE(nullptr, f) << name;
        std::vector<std::array<uint8_t, 4>> out;
        if (!f) return out;
        const eng::Image* img = f->texture->image();
        for (int y = static_cast<int>(f->rect.y); y < static_cast<int>(f->rect.y + f->rect.h); ++y) {
            for (int x = static_cast<int>(f->rect.x); x < static_cast<int>(f->rect.x + f->rect.w); ++x) {
                const uint8_t* p = &img->rgba[(static_cast<size_t>(y) * img->width + x) * 4];
                out.push_back({p[0], p[1], p[2], p[3]});
            }
        }
        return out;
    };
    auto shape = [&](const std::string& name) {
        std::vector<bool> s;
        for (const auto& p : pixels(name)) s.push_back(p[3] >= 128);
        return s;
    };
    auto mark = [&](const std::string& name, const std::string& plain) {
        const auto a = pixels(name), b = pixels(plain);
        std::vector<bool> s;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            int d = 0;
            for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(a[i][c] - b[i][c]));
            s.push_back(d > 60);
        }
        return s;
    };
    auto differing = [](const std::vector<bool>& a, const std::vector<bool>& b) {
        int d = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) d += a[i] != b[i];
        return a.empty() ? 0.0 : static_cast<double>(d) / a.size();
    };
    auto apart = [&](const std::vector<std::string>& names, const std::vector<std::vector<bool>>& shapes, double least) {
        for (size_t i = 0; i < names.size(); ++i) {
            for (size_t j = i + 1; j < names.size(); ++j) {
                EXPECT_GE(differing(shapes[i], shapes[j]), least) << names[i] << " and " << names[j] << " look alike";
            }
        }
    };
    const std::vector<std::string> colours = {"blue", "green", "orange", "pink", "purple", "yellow"};
    std::vector<std::string> names;
    std::vector<std::vector<bool>> shapes;
    for (const std::string& c : colours) {
        names.push_back("block_jelly_" + c + ".png");
        shapes.push_back(shape(names.back()));
    }
    apart(names, shapes, 0.1);
    for (const std::string& c : colours) {
        const std::string plain = "block_jelly_" + c + ".png";
        names.clear();
        shapes.clear();
        for (const char* kind : {"_ver", "_hori", "_circle", "_timer"}) {
            names.push_back("block_jelly_" + c + kind + ".png");
            shapes.push_back(mark(names.back(), plain));
        }
        apart(names, shapes, 0.1);
    }
    // Obstacles and every goal picture of the HUD (the colours above are goals too).
    names = {"block_cake_01.png",     "block_cookie_01.png",    "block_waffle_01.png",     "block_box_01.png",
             "block_ribbon.png",      "block_cracker_01.png",   "block_jam.png",           "block_sugar.png",
             "block_candy.png",       "block_ginger.png",       "block_moves_01.png",      "block_jelly_ver.png",
             "block_jelly_hori.png",  "block_jelly_circle.png", "block_jelly_special.png", "icon_bug.png",
             "block_jelly_green.png", "block_jelly_blue.png"};
    shapes.clear();
    for (const std::string& n : names) shapes.push_back(shape(n));
    apart(names, shapes, 0.1);
}

// Pictures tell what they mean with shapes, symbols and numbers: no label of any picture holds
// a letter of any script (a word the player reads is a text of the table, in their language).
TEST(Art_Manifest, PicturesCarryNoWords) {
    auto letter = [](uint32_t c) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
        if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;  // Latin letters, not x and ÷
        const uint32_t scripts[][2] = {{0x370, 0x6FF},   {0x900, 0xDFF},   {0xE00, 0xEFF},   {0x1100, 0x11FF},
                                       {0x1E00, 0x1FFF}, {0x3040, 0x30FF}, {0x3400, 0x9FFF}, {0xAC00, 0xD7AF}};
        for (const auto& s : scripts) {
            if (c >= s[0] && c <= s[1]) return true;
        }
        return false;
    };
    std::vector<const artgen::PictureEntry*> pictures;
    for (const artgen::AtlasEntry& a : Art().atlases) {
        for (const artgen::PictureEntry& f : a.frames) pictures.push_back(&f);
    }
    for (const artgen::PictureEntry& t : Art().textures) pictures.push_back(&t);
    int labelled = 0;
    for (const artgen::PictureEntry* p : pictures) {
        if (p->shape == "charsheet") continue;  // the character-atlas label's own glyphs
        const std::string& l = p->label;
        labelled += l.empty() ? 0 : 1;
        for (size_t i = 0; i < l.size();) {
            const unsigned char b = static_cast<unsigned char>(l[i]);
            const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            uint32_t c = n == 1 ? b : b & (0x7F >> n);
            for (int k = 1; k < n && i + k < l.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(l[i + k]) & 0x3F);
            i += static_cast<size_t>(n);
            EXPECT_FALSE(letter(c)) << p->name << " \"" << l << "\" (line " << p->line << ")";
        }
    }
    EXPECT_GT(labelled, 100) << "the symbols and numbers are still there";
}

TEST_F(Art_Test, SoundsAreSixteenBitMonoWavs) {
    for (const artgen::SoundEntry& s : Art().sounds) {
        const std::string bytes = test::Read_File(kArtDir + s.name);
        ASSERT_GE(bytes.size(), 44u) << s.name;
        EXPECT_EQ("RIFF", bytes.substr(0, 4)) << s.name;
        EXPECT_EQ("WAVE", bytes.substr(8, 4)) << s.name;
        EXPECT_EQ(1, bytes[22]) << s.name << ": mono";
        EXPECT_EQ(16, bytes[34]) << s.name << ": 16 bits";
        const double seconds = (bytes.size() - 44) / 2.0 / 22050.0;
        EXPECT_NEAR(s.seconds, seconds, 0.01) << s.name;
    }
}

TEST_F(Art_Test, MusicIsATitledMpegStreamInWholeFrames) {
    for (const artgen::MusicEntry& m : Art().musics) {
        const std::string bytes = test::Read_File(kArtDir + m.name);
        ASSERT_GE(bytes.size(), 10u + 192u) << m.name;
        ASSERT_EQ("ID3", bytes.substr(0, 3)) << m.name;
        size_t tag = 0;
        for (int i = 6; i < 10; ++i) tag = tag << 7 | (static_cast<unsigned char>(bytes[i]) & 0x7F);
        tag += 10;
        ASSERT_LT(tag, bytes.size()) << m.name;
        EXPECT_NE(std::string::npos, bytes.substr(0, tag).find(m.name.substr(0, m.name.size() - 4))) << m.name;
        const auto b0 = static_cast<unsigned char>(bytes[tag]), b1 = static_cast<unsigned char>(bytes[tag + 1]);
        EXPECT_EQ(0xFF, b0) << m.name;
        EXPECT_EQ(0xFE, b1 & 0xFE) << m.name << ": MPEG-1 layer I sync";
        const size_t audio = bytes.size() - tag;
        EXPECT_EQ(0u, audio % 192) << m.name;
        const double seconds = audio / 192.0 * 384 / 48000;
        EXPECT_NEAR(m.beats() * 60 / m.bpm, seconds, 0.01) << m.name;
    }
}

// A mixer that tells formats apart by their first bytes, whatever the file is called, knows every
// sound and music file: the music as MP3, both as a stream and decoded whole.
TEST_F(Art_Test, TheMixerKnowsEverySoundAndMusicByItsContent) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_AUDIO)) << SDL_GetError();
    ASSERT_EQ(0, Mix_OpenAudio(48000, AUDIO_S16SYS, 2, 1024)) << Mix_GetError();
    auto open = [](const std::string& name) { return SDL_RWFromFile((kArtDir + name).c_str(), "rb"); };
    for (const artgen::SoundEntry& s : Art().sounds) {
        Mix_Chunk* c = Mix_LoadWAV_RW(open(s.name), 1);
        EXPECT_NE(nullptr, c) << s.name << ": " << Mix_GetError();
        if (c) Mix_FreeChunk(c);
    }
    for (const artgen::MusicEntry& m : Art().musics) {
        Mix_Music* mus = Mix_LoadMUSType_RW(open(m.name), MUS_NONE, 1);
        EXPECT_NE(nullptr, mus) << m.name << ": " << Mix_GetError();
        if (mus) {
            EXPECT_EQ(MUS_MP3, Mix_GetMusicType(mus)) << m.name;
            EXPECT_EQ(0, Mix_PlayMusic(mus, -1)) << m.name << ": " << Mix_GetError();
            Mix_HaltMusic();
            Mix_FreeMusic(mus);
        }
        Mix_Chunk* whole = Mix_LoadWAV_RW(open(m.name), 1);
        ASSERT_NE(nullptr, whole) << m.name << ": " << Mix_GetError();
        EXPECT_NEAR(m.beats() * 60 / m.bpm, whole->alen / 4.0 / 48000, 0.02) << m.name;
        Mix_FreeChunk(whole);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// ---- the catalogue: names the game asks for ----

std::vector<std::string> Chapter_Frames() {
    std::vector<std::string> v;
    const char* patterns[] = {"ch_%02d_map_tile.png",  "ch_%02d_map_object_01.png", "ch_%02d_map_object_02.png",
                              "ch_%02d_btn_stage.png", "ch_%02d_btn_stage_off.png", "ch_%02d_gamebg.png"};
    for (const char* p : patterns) {
        for (int a = 1; a <= 7; ++a) {
            char name[64];
            std::snprintf(name, sizeof name, p, a);
            v.push_back(name);
        }
    }
    for (const char* style : {"no_w_", "no_wb_", "no_yb_", "no_wg_"}) {
        for (int d = 0; d <= 10; ++d) {
            char name[32];
            std::snprintf(name, sizeof name, "%s%02d.png", style, d);
            v.push_back(name);
        }
    }
    for (int i = 1; i <= 15; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "link_%02d.png", i);
        v.push_back(name);
    }
    for (const char* c : {"blue", "green", "orange", "pink", "purple", "yellow"}) {
        for (const char* kind : {"", "_ver", "_hori", "_circle", "_timer"}) {
            v.push_back(std::string("block_jelly_") + c + kind + ".png");
        }
    }
    for (const char* c : {"hana", "vupbill", "vupgirl", "vupjack", "vuppet", "vupson", "vupkong"}) {
        v.push_back(std::string("text_") + c + ".png");
        v.push_back(std::string("btn_") + c + ".png");
    }
    return v;
}

TEST(Art_Catalogue, AtlasesInTheOrderTheGameLoadsThem) {
    std::vector<std::string> names;
    for (const artgen::AtlasEntry& a : Art().atlases) names.push_back(a.name);
    EXPECT_EQ((std::vector<std::string>{"IMG_Init", "IMG_Gage_0", "IMG_Lighting", "IMG_Title", "IMG_Popup", "IMG_Main",
                                        "IMG_Main_UI", "IMG_Main_BG", "IMG_Game", "IMG_Game_UI", "IMG_Game_BG", "IMG_Quorvan"}),
              names);
    // The splash and the title show these before the title has loaded the others.
    for (const char* f : {"ci_pub.png", "ci_dev.png", "title_bg.png", "loading.png"}) {
        std::string atlas;
        ASSERT_NE(nullptr, Art().findFrame(f, &atlas)) << f;
        EXPECT_EQ("IMG_Init", atlas) << f;
    }
}

TEST(Art_Catalogue, FramesBuiltFromPatterns) {
    for (const std::string& f : Chapter_Frames()) EXPECT_NE(nullptr, Art().findFrame(f)) << f;
}

TEST(Art_Catalogue, SkeletonFilesAndTheirAnimations) {
    const std::vector<std::string> character = {"5remain", "jump", "dance", "stageclear", "stagefail"};
    std::vector<std::pair<std::string, std::vector<std::string>>> files = {
        {"title_elements", {"title", "ti_star", "appquit"}},
        {"game_ui",
         {"jellyspecial",  "text_nice",       "text_verygood", "text_great",  "text_awesome",  "text_fantastic", "nomoremove",
          "ladybug",       "ladybug2",        "rolly1",        "rolly2",      "rolly3",        "ginger1",        "ginger2",
          "ginger3",       "clearanim",       "hammernormal",  "hammercross", "hammerrainbow", "spark",          "s_hammernormal",
          "s_hammercross", "s_hammerrainbow", "s_pincers",     "tuto_point"}},
        {"common_ui",
         {"stareff", "stageeff", "portaleff", "jewbl", "booster01", "booster02", "lingpoint", "vuppet_popup", "giftbox1",
          "giftbox2", "heartadd"}},
        {"banner", {"scream", "5hand", "special", "premium", "cafemoon", "skell_event1", "skell_event2", "vupbill", "reward01"}},
        {"skell_elements", {"5remain", "jump", "dance", "stagefail"}},
    };
    for (int i = 1; i <= 19; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "tuto%02d", i);
        files[1].second.push_back(name);
    }
    for (const char* c : {"hana", "vupbill", "vupgirl", "vupjack", "vuppet", "vupson", "vupkong"}) {
        files.push_back({std::string(c) + "_elements", character});
    }
    EXPECT_EQ(files.size(), Art().skeletons.size());
    for (const auto& file : files) {
        const artgen::SkeletonEntry* s = Art().findSkeleton(file.first);
        ASSERT_NE(nullptr, s) << file.first;
        std::set<std::string> have;
        for (const artgen::AnimEntry& a : s->anims) have.insert(a.name);
        for (const std::string& a : file.second) EXPECT_TRUE(have.count(a)) << file.first << " lacks " << a;
    }
}

TEST(Art_Catalogue, SoundsAndMusic) {
    const std::vector<std::string>& preload = test::Shipped_Sounds();
    std::vector<std::string> sounds;
    for (const artgen::SoundEntry& s : Art().sounds) sounds.push_back(s.name);
    EXPECT_EQ(preload, sounds);
    std::vector<std::string> music;
    for (const artgen::MusicEntry& m : Art().musics) music.push_back(m.name);
    EXPECT_EQ(test::Shipped_Music(), music);
}

TEST(Art_Manifest, ReaderRefusesWhatItCannotDraw) {
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"frame a.png 10x10 rect #ffffff\n", "frame before any atlas"},
        {"atlas A\nframe a.png 10x10 blob2 #ffffff\n", "unknown shape"},
        {"atlas A\nframe a.png 0x10 rect #ffffff\n", "bad size"},
        {"atlas A\nframe a.png 10x10 rect white\n", "bad colour"},
        {"atlas A\nframe a.png 10x10 rect #ffffff\nframe a.png 10x10 rect #ffffff\n", "twice"},
        {"atlas A\nframe a.png 10x10 rect #ffffff \"x\n", "unclosed quote"},
        {"anim jump 1.0\n", "anim outside a skeleton"},
        {"atlas A\nskeleton s 10x10 rect #ffffff\nanim jump -1\n", "bad duration"},
        {"atlas A\nskeleton s 10x10 rect #ffffff\nanim jump 1 twirl\n", "unknown motion"},
        {"sound a.wav 0.1 organ 440\n", "unknown wave"},
        {"music m.mp3 120\n", "has no voice"},
        {"music m.mp3 120\nvoice sine 0.2 H4:1\n", "bad note"},
        {"colour #ffffff\n", "unknown keyword"},
    };
    for (const Case& c : cases) {
        artgen::Manifest m;
        std::string err;
        EXPECT_FALSE(artgen::parseManifest(c.text, m, err)) << c.text;
        EXPECT_NE(std::string::npos, err.find(c.why)) << c.text << " -> " << err;
        EXPECT_EQ(0u, err.rfind("line ", 0)) << err;
    }
    artgen::Manifest m;
    std::string err;
    ASSERT_TRUE(artgen::parseManifest("atlas A\nskeleton s 10x20 rect #ff000080 \"S\"\nanim go 0.5 pop x=3\n", m, err)) << err;
    ASSERT_EQ(1u, m.skeletons.size());
    EXPECT_EQ("skel_s.png", m.skeletons[0].part.name);
    EXPECT_EQ(128, m.skeletons[0].part.colour.a);
    EXPECT_EQ(1u, m.atlases[0].frames.size());
    EXPECT_FLOAT_EQ(3, m.skeletons[0].anims[0].x);
    float hz = 0;
    ASSERT_TRUE(artgen::noteFrequency("A4", hz));
    EXPECT_FLOAT_EQ(440, hz);
    ASSERT_TRUE(artgen::noteFrequency("C#5", hz));
    EXPECT_NEAR(554.37, hz, 0.01);
}

}  // namespace
