// The desktop host as a program: a headless run with screenshots and a script, on the boot
// fixture's atlas. The splash must show both logos on white, then fade to the title. And a
// stage of its own, from the save folder, played to rest.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

#include "Info.h"
#include "Option.h"
#include "engine/files.h"
#include "engine/runtime.h"
#include "engine/sprite.h"
#include "host/Host_Process.h"
#include "support/Board_Corpus.h"
#include "support/Board_Sim.h"
#include "support/Test_Env.h"

namespace {

using test::Load_Png;
using test::Run_Host;
using test::Run_Result;

// The colour under a design point (origin bottom-left) of an 480 x 800 screenshot.
eng::Color4 At(const eng::Image& img, float x, float y) {
    const int px = static_cast<int>(x), py = static_cast<int>(800 - y);
    const uint8_t* p = &img.rgba[(static_cast<size_t>(py) * img.width + px) * 4];
    return eng::Color4(p[0], p[1], p[2], p[3]);
}

TEST(Host_Run, HeadlessScreenshotsShowTheSplashLogosAndTheFade) {
    test::Temp_Dir dir;
    ASSERT_TRUE(test::Write_File(dir.file("script.txt"), "30 background 2\n40 tap 240 400\n50 back\n"));
    const Run_Result r =
        Run_Host("--headless --frames 90 --every 5 --assets " + test::Fixture_Path("boot") + " --save-dir " + dir.path() +
                 "save --screenshot " + dir.path() + "shots" + " --script " + dir.file("script.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // A frame back from the background has dt 0, so the splash's second ends one frame later.
    EXPECT_NE(r.output.find("scene Scene_Splash at frame 0"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("scene Scene_Title at frame 61"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("ApplicationWillEnterForeground"), std::string::npos);
    EXPECT_NE(r.output.find("wrote 22 screenshots"), std::string::npos) << r.output;

    const std::string shots = dir.path() + "shots/";
    std::optional<eng::Image> splash = Load_Png(shots + "frame_000001_Scene_Splash.png");
    ASSERT_TRUE(splash.has_value());
    ASSERT_EQ(splash->width, 480);
    ASSERT_EQ(splash->height, 800);
    EXPECT_EQ(At(*splash, 10, 10), eng::Color4(255, 255, 255, 255));  // white
    const eng::Color4 pub = At(*splash, 240, 500), dev = At(*splash, 240, 300);
    EXPECT_GT(pub.r, 150);  // ci_pub.png is red
    EXPECT_LT(pub.b, 100);
    EXPECT_GT(dev.b, 150);  // ci_dev.png is blue
    EXPECT_LT(dev.r, 100);
    EXPECT_EQ(At(*splash, 240 - 33, 500), eng::Color4(255, 255, 255, 255));  // 64 x 32 logos
    EXPECT_EQ(At(*splash, 240, 500 + 17), eng::Color4(255, 255, 255, 255));

    // The fade darkens the splash, then the title (black in this build) shows.
    std::optional<eng::Image> before = Load_Png(shots + "frame_000060.png");
    std::optional<eng::Image> fading = Load_Png(shots + "frame_000065.png");
    std::optional<eng::Image> shown = Load_Png(shots + "frame_000079_Scene_Title_shown.png");
    ASSERT_TRUE(before && fading && shown);
    EXPECT_EQ(At(*before, 10, 10), eng::Color4(255, 255, 255, 255));
    const eng::Color4 grey = At(*fading, 10, 10);
    EXPECT_GT(grey.r, 60);
    EXPECT_LT(grey.r, 200);
    EXPECT_EQ(At(*shown, 10, 10), eng::Color4(0, 0, 0, 255));
    EXPECT_TRUE(Load_Png(shots + "frame_000061_Scene_Title.png").has_value());
    EXPECT_TRUE(Load_Png(shots + "frame_000090_last.png").has_value());
}

// The launch tour on a text table without text 1 (the title's Start): the screen that shows it
// is named with the missing text and the tour fails. Its screenshot folder held an earlier
// tour's pictures of the same entry, which go, and a file of the user's, which stays.
TEST(Host_Run, TourNamesTheScreenOfAMissingTextAndReplacesOldPictures) {
    test::Temp_Dir dir;
    const std::string table = test::Read_File(std::string(QUILLON_SOURCE_DIR) + "/assets/Images/Text_Data.txt");
    const size_t line = table.find("\r\n1\t");
    ASSERT_NE(line, std::string::npos);
    std::string without = table;
    without.erase(line + 2, table.find("\r\n", line + 2) - line);
    const std::string shots = dir.path() + "shots/launch/";
    for (const char* d : {"texts", "texts/Images", "shots", "shots/launch"}) {
        ASSERT_EQ(::mkdir(dir.file(d).c_str(), 0755), 0) << d;
    }
    ASSERT_TRUE(test::Write_File(dir.file("texts/Images/Text_Data.txt"), without));
    ASSERT_TRUE(test::Write_File(shots + "07_world_map.png", "stale"));
    ASSERT_TRUE(test::Write_File(shots + "31_gift.txt", "stale"));
    ASSERT_TRUE(test::Write_File(shots + "notes_07.txt", "mine"));

    const Run_Result r = Run_Host("--tour launch --start-time 1798761600 --save-dir " + dir.path() + "save" + " --assets " +
                                  dir.path() + "texts --assets " + QUILLON_SOURCE_DIR + "/assets" + " --assets " +
                                  QUILLON_BINARY_DIR + "/assets --screenshot " + dir.path() + "shots");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("tour launch: title: missing text:1\n"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("missing text:0"), std::string::npos) << "only text 1 is missing";
    EXPECT_NE(r.output.find("tour launch: world_map ok"), std::string::npos) << "reported once, on its first screen";

    EXPECT_EQ(test::Read_File(shots + "07_world_map.png"), "") << "a picture of the earlier tour stayed";
    EXPECT_EQ(test::Read_File(shots + "31_gift.txt"), "") << "a tree of the earlier tour stayed";
    EXPECT_EQ(test::Read_File(shots + "notes_07.txt"), "mine");
    EXPECT_TRUE(Load_Png(shots + "01_splash.png").has_value());
}

// The launch tour on the generated art with an effect and the lobby music damaged and another
// effect gone: the tour loads every sound through the mixer and fails, naming for each file the
// screen that first asked for it, once; the sounds that load are not named.
TEST(Host_Run, TourNamesTheScreenAndFileOfEverySoundThatDoesNotLoad) {
    test::Temp_Dir dir;
    const std::string art = std::string(QUILLON_BINARY_DIR) + "/assets/Images/", broken = dir.path() + "art/Images/";
    for (const char* d : {"art", "art/Images"}) ASSERT_EQ(::mkdir(dir.file(d).c_str(), 0755), 0) << d;
    DIR* d = ::opendir(art.c_str());
    ASSERT_NE(d, nullptr) << art;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name[0] == '.' || name == "SOUND_BUTTON.wav" || name == "MUSIC_LOBBY.mp3" || name == "SOUND_BUY.wav") continue;
        ASSERT_EQ(::symlink((art + name).c_str(), (broken + name).c_str()), 0) << name;
    }
    ::closedir(d);
    // A WAV cut off inside its header; a music zeroed after its tag's header.
    ASSERT_TRUE(test::Write_File(broken + "SOUND_BUTTON.wav", test::Read_File(art + "SOUND_BUTTON.wav").substr(0, 20)));
    const std::string music = test::Read_File(art + "MUSIC_LOBBY.mp3");
    ASSERT_EQ(music.substr(0, 3), "ID3");
    ASSERT_TRUE(test::Write_File(broken + "MUSIC_LOBBY.mp3", music.substr(0, 10) + std::string(music.size() - 10, '\0')));

    // With no audio driver named, the tour takes SDL's dummy one by itself.
    const Run_Result r = Run_Host("--tour launch --start-time 1798761600 --save-dir " + dir.path() + "save" + " --assets " +
                                      QUILLON_SOURCE_DIR + "/assets --assets " + dir.path() + "art",
                                  "-u SDL_AUDIODRIVER");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("tour launch: title: cannot load the music " + broken + "MUSIC_LOBBY.mp3: "), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("tour launch: title: cannot load the effect " + broken + "SOUND_BUTTON.wav: "), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("tour launch: title: missing sound:SOUND_BUY.wav\n"), std::string::npos) << r.output;
    EXPECT_TRUE(std::regex_search(r.output, std::regex("tour launch: [0-9]+ screens, 3 problems"))) << r.output;
}

// A tour that cannot open the mixer cannot vouch for the sounds: it fails, saying why.
TEST(Host_Run, TourWithoutASoundDeviceFails) {
    test::Temp_Dir dir;
    const Run_Result r =
        Run_Host("--tour launch --start-time 1798761600 --save-dir " + dir.path() + "save", "SDL_AUDIODRIVER=no_such_driver");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("tour launch: no sound device ("), std::string::npos) << r.output;
    EXPECT_TRUE(std::regex_search(r.output, std::regex("tour launch: [0-9]+ screens, 1 problems"))) << r.output;
}

// On a new save only stage 1 is open; --all-stages lets a designer play stage 2 all the same.
TEST(Host_Run, AllStagesOpensALockedStageFromTheWorldMap) {
    test::Temp_Dir dir;
    ASSERT_TRUE(test::Write_File(dir.file("script.txt"), "400 tap 240 275\n700 tap 313 466\n800 tap 240 225\n"));
    for (const bool all : {false, true}) {
        const Run_Result r =
            Run_Host("--headless --frames 1000 --start-time 1798761600 --save-dir " + dir.path() + (all ? "all" : "new") +
                     " --script " + dir.file("script.txt") + (all ? " --all-stages" : ""));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find("scene Scene_Main"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("scene Scene_Stage") != std::string::npos, all) << r.output;
    }
}

TEST(Host_Run, BadOptionsAndScriptsAreRefusedClearly) {
    test::Temp_Dir dir;
    ASSERT_TRUE(test::Write_File(dir.file("bad.txt"), "10 tap 1\n"));
    Run_Result r = Run_Host("--headless --frames 1 --save-dir " + dir.path() + " --script " + dir.file("bad.txt"));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("line 1: tap needs x y"), std::string::npos) << r.output;
    r = Run_Host("--headless --every 5");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--every needs --screenshot"), std::string::npos) << r.output;
    r = Run_Host("--frames lots");
    EXPECT_EQ(r.exitCode, 2);
    r = Run_Host("--headless --frames 1 --save-dir " + dir.path() + " --config " + dir.file("none.txt"));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("cannot read the configuration file"), std::string::npos) << r.output;
    r = Run_Host("--tour nowhere");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("no tour nowhere"), std::string::npos) << r.output;
    r = Run_Host("--headless --renderer vulkan");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--renderer needs gles, soft or both"), std::string::npos) << r.output;
    r = Run_Host("--headless --language ../ko");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--language needs a language code"), std::string::npos) << r.output;
    // OpenGL ES asked for where EGL has no driver: said, and no soft screenshots instead.
    r = Run_Host("--headless --renderer gles --frames 3 --save-dir " + dir.path() + " --screenshot " + dir.path() + "shots",
                 "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("--renderer gles: no headless OpenGL ES 2 context"), std::string::npos) << r.output;
    r = Run_Host("--help");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.output.find("--script FILE"), std::string::npos);
}

TEST(Host_Run, AnEditedStageSettlesAfterAHammerOnACellALinkAndALineFeed) {
    // Stage 1 comes from the save folder, as the editor saves it: area 0's top line flows right
    // and (8,4) on it is also where area 1's link leads. The save there is a first run's with
    // three hammers, in English. The hammer on (8,4) frees the cell for the link and the line at
    // once; its cascade meets the goal, so the stage is won (and saved) once the board settles.
    test::Temp_Dir dir;
    const std::string save = dir.path() + "save/";
    ASSERT_EQ(::mkdir(save.c_str(), 0755), 0);
    Stage_Map map;
    test::Make_Link_Side_Feed(&map);
    test::Set_Header(&map, 6, 2, 10, 10);  // a score of 10: the hammer's cascade wins
    ASSERT_TRUE(test::Board_Sim::Write_Map(map, save, 1));
    {
        eng::Files& files = eng::rt().files();
        const std::string writable = files.writablePath();
        files.setWritablePath(save);
        Info info;
        info.Get_Option()->Set_Language(Option::LANGUAGE_DEFAULT);
        info.Get_Option()->Save();
        info.Set_Jewel(50);
        info.Set_Heart(5);
        info.Set_Item_Hammer_Count(3);
        info.Save();
        files.setWritablePath(writable);
    }
    // The title, stage 1 on the world map, Start, the two tutorial pages (after the tour of the
    // two areas), the hammer, the cell.
    ASSERT_TRUE(test::Write_File(dir.file("script.txt"),
                                 "400 tap 240 275\n700 tap 232 390\n800 tap 240 225\n"
                                 "1350 tap 240 215\n1500 tap 240 215\n"
                                 "1650 tap 143 55\n1700 tap 240 617\n"));
    const Run_Result r = Run_Host("--headless --frames 3600 --start-time 1798761600 --save-dir " + save +
                                  " --edited-maps --script " + dir.file("script.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const size_t stage = r.output.find("scene Scene_Stage at frame");
    ASSERT_NE(stage, std::string::npos) << r.output;
    const size_t hammer = r.output.find("SaveJNI 0 0 0 0 2 ", stage);  // one hammer spent
    ASSERT_NE(hammer, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("SaveJNI 1 ", hammer), std::string::npos) << "the board never came to rest\n" << r.output;
}

}  // namespace
