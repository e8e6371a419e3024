// The resource list, the timer table, textures and the sound and music wrappers.
#include <algorithm>
#include <string>
#include <vector>

#include "CResource.h"
#include "engine/audio.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/sprite.h"
#include "support/Shipped_Sounds.h"
#include "support/Test_Env.h"

namespace {

// Drives g_Resource and reads the outcome from the engine's services: message boxes, log, texture
// cache and recorded audio events. Init_Resource reads Resource.txt from the search path, fills
// the timer table and preloads the sounds, while a texture is loaded when Get_Texture first asks
// for it. Tests of the list therefore choose a folder with Use before they call Init_Resource. The
// last two tests check static lookups that need no list.
const std::vector<std::string>& kSounds = test::Shipped_Sounds();
const std::vector<std::string>& kMusic = test::Shipped_Music();

class Resource_Test : public test::Engine_Test {
protected:
    // Replaces the whole search path, so the list comes from this folder or is not found at all.
    void Use(const std::string& dir) { eng::rt().files().setSearchPaths({dir}); }

    // Returns copies in the order of recording, so the result stays usable after clearEvents.
    std::vector<eng::Audio::Event> Events(const std::string& op) const {
        std::vector<eng::Audio::Event> out;
        for (const auto& e : eng::rt().audio().events()) {
            if (e.op == op) out.push_back(e);
        }
        return out;
    }
};

TEST_F(Resource_Test, TimerTableRepeatsTheTenCountdownsInEveryColourBand) {
    // Cleared first, so that the numbers below can only come from Init_Resource and not from the
    // table's start values.
    std::fill(g_Block_Bomb, g_Block_Bomb + 60, 0);
    Use("core/res_normal");
    g_Resource.Init_Resource();
    EXPECT_EQ(3, g_Block_Bomb[0]);
    EXPECT_EQ(23, g_Block_Bomb[9]);
    EXPECT_EQ(3, g_Block_Bomb[10]);
    // 163 - 150 = 13 is the fourth entry of the second band of ten, and so equals entry 3 of the
    // first band.
    EXPECT_EQ(8, g_Block_Bomb[163 - 150]);
    EXPECT_EQ(23, g_Block_Bomb[59]);
}

TEST_F(Resource_Test, ListEntriesLoadOnFirstUseAndNoneOrOutOfRangeGiveNothing) {
    Use("core/res_normal");
    g_Resource.Init_Resource();
    EXPECT_TRUE(eng::rt().platform().messages().empty());
    EXPECT_TRUE(logged("===>> Resource 1 : sheet_a.png"));
    // The entries are known and logged by now, but no texture has been loaded yet.
    EXPECT_EQ(0u, eng::rt().textures().count());

    eng::Texture* a = g_Resource.Get_Texture(1);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ("sheet_a.png", a->key());
    // The second request returns the same object, so the cache ends up with two textures after
    // three successful calls.
    EXPECT_EQ(a, g_Resource.Get_Texture(1));
    ASSERT_NE(nullptr, g_Resource.Get_Texture(2));
    EXPECT_EQ(2u, eng::rt().textures().count());

    EXPECT_EQ(nullptr, g_Resource.Get_Texture(0));  // "NONE"
    // The list has three slots, 0 to 2; 3 and -1 lie just outside it.
    EXPECT_EQ(nullptr, g_Resource.Get_Texture(3));
    EXPECT_EQ(nullptr, g_Resource.Get_Texture(-1));

    g_Resource.Remove_All();
    EXPECT_EQ(0u, eng::rt().textures().count());
    // The cache was emptied; the entry loads again on the next use.
    ASSERT_NE(nullptr, g_Resource.Get_Texture(1));
}

TEST_F(Resource_Test, ShippedListNamesTheTwoEffectSheets) {
    // Uses the game's own assets instead of the fixtures, so renaming or reordering the entries of
    // the shipped list fails this test.
    eng::rt().files().setAssetRoot(std::string(QUILLON_SOURCE_DIR) + "/assets");
    Use("Images");
    g_Resource.Init_Resource();
    EXPECT_TRUE(eng::rt().platform().messages().empty());
    EXPECT_FALSE(logged("===>> Resource 0"));
    EXPECT_TRUE(logged("===>> Resource 1 : eff_explosion_sheet_01.png"));
    EXPECT_TRUE(logged("===>> Resource 2 : eff_explosion_sheet_02.png"));
}

TEST_F(Resource_Test, SecondEntryNoneLeavesItEmpty) {
    Use("core/res_none1");
    g_Resource.Init_Resource();
    EXPECT_EQ(nullptr, g_Resource.Get_Texture(1));
    // A "NONE" in the middle does not end the list: the entry after it still loads.
    EXPECT_NE(nullptr, g_Resource.Get_Texture(2));
}

TEST_F(Resource_Test, TooManyEntriesWarnsAndKeepsTheFirstThree) {
    Use("core/res_five");
    g_Resource.Init_Resource();
    auto boxes = eng::rt().platform().messages();
    ASSERT_EQ(1u, boxes.size());
    // The box says that the maximum number of resources is exceeded, under the title "error".
    EXPECT_EQ("최대 리소스수 초과", boxes[0].text);
    EXPECT_EQ("에러", boxes[0].title);
    EXPECT_NE(nullptr, g_Resource.Get_Texture(1));
    EXPECT_NE(nullptr, g_Resource.Get_Texture(2));
    EXPECT_EQ(nullptr, g_Resource.Get_Texture(3));
    // Neither this warning nor a missing list cuts Init_Resource short: the 36 sounds are
    // preloaded all the same.
    EXPECT_EQ(36u, Events("preload").size());
}

TEST_F(Resource_Test, MissingListShowsItsPathAndStillPreloadsTheSounds) {
    Use("core/no_such_folder");
    g_Resource.Init_Resource();
    auto boxes = eng::rt().platform().messages();
    ASSERT_EQ(1u, boxes.size());
    // The title says that the texture list file is missing; the text has to name the path that was
    // tried.
    EXPECT_EQ("텍스쳐 정보 파일 없다", boxes[0].title);
    EXPECT_NE(std::string::npos, boxes[0].text.find("core/no_such_folder/Resource.txt"));
    EXPECT_EQ(nullptr, g_Resource.Get_Texture(1));
    EXPECT_EQ(36u, Events("preload").size());
}

TEST_F(Resource_Test, OddCountsAndUnsafeNamesGiveNoTexture) {
    // A count far beyond the lines present, and names reaching out of the package.
    Use("core/res_odd");
    g_Resource.Init_Resource();
    EXPECT_EQ(1u, eng::rt().platform().messages().size());
    EXPECT_EQ(nullptr, g_Resource.Get_Texture(0));
    EXPECT_EQ(nullptr, g_Resource.Get_Texture(1));
    // A name that is not a plain file name is refused with a log line, and its slot gives no
    // texture.
    EXPECT_TRUE(logged("not a plain file name"));

    Use("core/res_negative");
    g_Resource.Init_Resource();
    EXPECT_EQ(nullptr, g_Resource.Get_Texture(0));
}

TEST_F(Resource_Test, EverySoundNameReachesTheAudioServiceAndMissingFilesAreReportedOnce) {
    Use("core/res_normal");
    g_Resource.Init_Resource();
    std::vector<std::string> preloaded;
    for (const auto& e : Events("preload")) preloaded.push_back(e.name);
    // Compares the order as well as the names, so the preload has to follow the shipped list
    // exactly.
    EXPECT_EQ(kSounds, preloaded);

    eng::rt().audio().clearEvents();
    for (const std::string& s : kSounds) g_Resource.Play_Sound(s.c_str(), false);
    // One more play, so that the check for a single report at the end covers a repeated use. It is
    // the last event and lies beyond the loop over kSounds.
    g_Resource.Play_Sound("SOUND_BUTTON.wav", false);
    auto played = Events("effect");
    ASSERT_EQ(kSounds.size() + 1, played.size());
    for (size_t i = 0; i < kSounds.size(); ++i) {
        EXPECT_EQ(kSounds[i], played[i].name);
        EXPECT_FALSE(played[i].loop);
        EXPECT_FLOAT_EQ(1.0f, played[i].value);
    }

    for (const std::string& m : kMusic) g_Resource.Play_Music(m.c_str(), true);
    auto music = Events("music");
    ASSERT_EQ(kMusic.size(), music.size());
    for (size_t i = 0; i < kMusic.size(); ++i) {
        EXPECT_EQ(kMusic[i], music[i].name);
        EXPECT_TRUE(music[i].loop);
    }

    // No sound file exists in the fixtures: each name is reported once, however often used.
    auto missing = eng::missing::names();
    // Each sound was asked for at the preload and again when played, and must still be listed just
    // once.
    for (const std::string& s : kSounds) EXPECT_EQ(1, std::count(missing.begin(), missing.end(), "sound:" + s)) << s;
    EXPECT_EQ(1, logCount("SOUND_BUTTON.wav"));
}

TEST_F(Resource_Test, MusicWrappers) {
    eng::Audio& audio = eng::rt().audio();
    g_Resource.Play_Music("MUSIC_PLAY.mp3", true);
    EXPECT_TRUE(g_Resource.Is_Music(nullptr));
    g_Resource.Pause_Music();
    EXPECT_FALSE(audio.isMusicPlaying());
    // Paused music still counts as music here, although the audio service no longer reports it as
    // playing.
    EXPECT_TRUE(g_Resource.Is_Music(nullptr));
    g_Resource.Resume_Music();
    EXPECT_TRUE(audio.isMusicPlaying());

    // Without a name the music stops and its data stays; with one it is released too.
    g_Resource.Stop_Music(nullptr);
    EXPECT_FALSE(g_Resource.Is_Music(nullptr));
    EXPECT_EQ("MUSIC_PLAY.mp3", audio.currentMusic());
    g_Resource.Play_Music("MUSIC_PLAY.mp3", true);
    // The name is not compared with the current track: stopping with the lobby's name releases
    // MUSIC_PLAY.mp3 too.
    g_Resource.Stop_Music("MUSIC_LOBBY.mp3");
    EXPECT_EQ("", audio.currentMusic());

    uint32_t id = g_Resource.Play_Sound("SOUND_JAM.wav", true);
    g_Resource.Stop_Sound(id);
    auto stops = Events("stopEffect");
    ASSERT_EQ(1u, stops.size());
    // The stop event carries the id from Play_Sound as text in its name field.
    EXPECT_EQ(std::to_string(id), stops[0].name);
    // A null name is allowed and gives the id 0.
    EXPECT_EQ(0u, g_Resource.Play_Sound(nullptr));
}

TEST_F(Resource_Test, LayoutSlotsGiveOriginsAndCameraOffsets) {
    // The six slots form two rows of three, 468 apart, starting at (6, 175). Slot 5 is column 2,
    // row 1: x = 6 + 2 * 468 = 942 and y = 175 + 468 = 643. The camera offset is the same distance
    // from slot 0 with the sign turned: -936, -468. Slots outside 0 to 5 give zeros.
    struct Row {
        int slot;
        float x, y, cx, cy;
    } rows[] = {
        {0, 6, 175, 0, 0},         {1, 474, 175, -468, 0},    {2, 942, 175, -936, 0}, {3, 6, 643, 0, -468},
        {4, 474, 643, -468, -468}, {5, 942, 643, -936, -468}, {-1, 0, 0, 0, 0},       {6, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.x, CResource::Get_Area_Pos_X(r.slot)) << r.slot;
        EXPECT_EQ(r.y, CResource::Get_Area_Pos_Y(r.slot)) << r.slot;
        EXPECT_EQ(r.cx, CResource::Get_Area_Camera_X(r.slot)) << r.slot;
        EXPECT_EQ(r.cy, CResource::Get_Area_Camera_Y(r.slot)) << r.slot;
    }
}

TEST_F(Resource_Test, EventMapIndex) {
    // The index is (first - 1) * 5 + second, here 1 * 5 + 3 = 8. A first argument of 0 gives the
    // same as 1.
    EXPECT_EQ(8, CResource::Get_Event_Map_Index(2, 3));
    EXPECT_EQ(0, CResource::Get_Event_Map_Index(1, 0));
    EXPECT_EQ(14, CResource::Get_Event_Map_Index(3, 4));
    EXPECT_EQ(3, CResource::Get_Event_Map_Index(0, 3));
    EXPECT_EQ(4, CResource::Get_Event_Map_Index(1, 5));  // a finished chain stays on its last stage
    EXPECT_EQ(-1, CResource::Get_Event_Map_Index(4, 0));
    // With a number this large the multiplication by five would overflow an int, so the range has
    // to be checked before it.
    EXPECT_EQ(-1, CResource::Get_Event_Map_Index(0x7fffffff, 0));
}

}  // namespace
