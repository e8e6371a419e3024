// Launch, the splash, the life cycle and the free helpers.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>

#include "AppDelegate.h"
#include "Global_Func.h"
#include "Info.h"
#include "Popup_Pause.h"
#include "Scene_Stage.h"
#include "Stage_Map_Writer.h"
#include "Status_Flags.h"
#include "UI_Ready.h"
#include "engine/audio.h"
#include "engine/files.h"
#include "engine/sprite.h"
#include "support/Board_Corpus.h"
#include "support/Board_Frames.h"
#include "support/Harness.h"

namespace {

using eng::Vec2;

// Fixture for the launch tests. It does not launch anything itself: each test calls boot() when
// ready, so files, settings or another asset root can be put in place first.
class Launch_Test : public test::Game_Harness {
protected:
    void SetUp() override {
        Game_Harness::SetUp();
        eng::rt().files().setAssetRoot(test::Fixture_Path("boot"));
    }

    // A small stage (one swap, a score goal) entered from the running scene, as the world map
    // enters one; the package becomes the game's with the stage's folder in front.
    Scene_Stage* Enter_Stage() {
        // The stage map is written into its own folder under the writable path, so the test makes
        // its own stage instead of relying on one among the fixtures.
        const std::string maps = writable() + "maps/";
        ::mkdir(maps.c_str(), 0700);
        eng::rt().files().setAssetRoot(maps);
        eng::rt().files().addAssetRoot(test::Fixture_Path("game"));
        eng::rt().files().addAssetRoot(std::string(QUILLON_SOURCE_DIR) + "/assets");
        eng::rt().files().addAssetRoot(std::string(QUILLON_BINARY_DIR) + "/assets");
        test::Board_Register_Frames();
        Stage_Map map;
        test::Set_Header(&map, 5, 20, 10, 500);
        test::Area_From_Text(test::Add_Area(&map, 0), test::Cascade_Lines());
        std::string error;
        // EXPECT and not ASSERT, because an ASSERT macro returns without a value and this method
        // has to return a pointer.
        EXPECT_TRUE(Write_Stage_Map(map, maps, 5, false, &error)) << error;
        // The selection is one less than the number the map is written under: 4 here for map 5.
        // The two have to be changed together.
        g_Info.Set_Stage_Select(4);
        g_Info.Set_Heart(5);
        eng::Scene* scene = eng::create<eng::Scene>();
        Scene_Stage* stage = Scene_Stage::create();
        // The scene is replaced after this check, so a stage that could not be made leaves the
        // running scene as it was, and the caller sees the null.
        if (!stage) return nullptr;
        scene->addChild(stage);
        eng::rt().replaceScene(scene, eng::Transition::none());
        step(1, 10);
        return stage;
    }
};

// Four frame shapes, from 320 x 480 to a 2000 x 1000 landscape, must all give the same 480 x 800
// logical screen at content scale 1.
TEST_F(Launch_Test, LaunchSetsTheLogicalScreenAndRunsTheSplash) {
    for (eng::Size frame : {eng::Size(480, 800), eng::Size(1080, 1920), eng::Size(2000, 1000), eng::Size(320, 480)}) {
        // SetUp has already prepared the runtime once. After this reset the frame size, asset root
        // and writable path are given again, and all of them before boot(), since launch reads
        // them.
        eng::rt().reset();
        eng::rt().setFrameSize(frame);
        eng::rt().files().setAssetRoot(test::Fixture_Path("boot"));
        eng::rt().files().setWritablePath(writable());
        boot();
        EXPECT_EQ(eng::Size(480, 800), eng::rt().designSize());
        EXPECT_EQ(1.0f, eng::rt().contentScale());
        EXPECT_NEAR(1.0 / 60, eng::rt().animationInterval(), 1e-9);
        EXPECT_EQ("Quillon", eng::rt().viewTitle());
        EXPECT_EQ((std::vector<std::string>{"Images"}), eng::rt().files().searchPaths());
        EXPECT_EQ("Scene_Splash", sceneName());
    }
}

// Both logos stand on the centre column, x = 240 of 480, and lie 100 units either side of the
// middle of the 800-unit height: 400 + 100 = 500 and 400 - 100 = 300.
TEST_F(Launch_Test, SplashShowsBothLogosAtTheirPlaces) {
    boot();
    eng::Node* pub = find("frame:ci_pub.png");
    eng::Node* dev = find("frame:ci_dev.png");
    // ASSERT, because the pointers are dereferenced below. On failure the printed node tree shows
    // what the splash did build.
    ASSERT_NE(nullptr, pub) << dumpTree();
    ASSERT_NE(nullptr, dev);
    EXPECT_EQ(Vec2(240, 500), pub->position());
    EXPECT_EQ(Vec2(240, 300), dev->position());
    EXPECT_EQ(Vec2(0.5f, 0.5f), pub->anchor());
    EXPECT_EQ(1, pub->localZ());
    EXPECT_NE(nullptr, find("ColorLayer"));
}

TEST_F(Launch_Test, SavedStateIsLoadedBeforeTheLogosShow) {
    // Music off in the saved settings: the volume is applied during launch, before any frame.
    const unsigned char option[6] = {0, 0, 0, 0, 0, 1};
    // The length is passed explicitly because the option bytes begin with zeros: read as a C
    // string they would end at once and the file would be empty. The file must exist before
    // boot().
    test::Write_File(writable() + "Option.txt", std::string(reinterpret_cast<const char*>(option), 6));
    boot();
    // No frame has run yet, so the volume below can only come from the launch itself and not from
    // a later update.
    EXPECT_EQ(0u, eng::rt().frameCount());
    EXPECT_EQ(0.0f, audio().musicVolume());
    // The effects keep their full volume, which shows that the saved switch turned off the music
    // alone.
    EXPECT_EQ(1.0f, audio().effectsVolume());
}

// A save cut short by a kill leaves "<name>.tmp" beside the file: the next launch removes such
// leftovers before anything is read, and nothing else.
TEST_F(Launch_Test, LeftoversOfWritesCutShortAreRemovedAtLaunch) {
    const std::string root = std::string(3408, '\0');
    for (const char* name : {"root.txt.tmp", "root.txt.sum.tmp", "Purchase.txt.prev.tmp", "HI.txt.tmp"}) {
        test::Write_File(writable() + name, "half a file");
    }
    // Here ".tmp" stands in the middle of the name. A search for the text anywhere, rather than at
    // the end, would delete this file.
    test::Write_File(writable() + "notes.tmp.txt", "kept");
    // The name of this folder does end in ".tmp", so the cleanup has to look at the kind of entry
    // as well as at its name.
    ASSERT_EQ(0, ::mkdir((writable() + "folder.tmp").c_str(), 0755));
    boot();
    for (const char* name : {"root.txt.tmp", "root.txt.sum.tmp", "Purchase.txt.prev.tmp", "HI.txt.tmp"}) {
        EXPECT_TRUE(test::Read_File(writable() + name).empty()) << name;
        // An empty read could also come from a file that was merely emptied, so the name itself
        // must be gone as well.
        EXPECT_NE(0, ::access((writable() + name).c_str(), F_OK)) << name;
    }
    EXPECT_EQ("kept", test::Read_File(writable() + "notes.tmp.txt"));
    EXPECT_EQ(0, ::access((writable() + "folder.tmp").c_str(), F_OK)) << "only files";
    // The count covers the four names of the list. Neither the text file nor the folder is added
    // to it.
    EXPECT_TRUE(logged("4 temporary files of unfinished saves removed"));
}

// The frames last 10 ms, so a frame number is a time in hundredths of a second: 100 is 1.0 s and
// 130 is 1.3 s. Both checks allow one frame either way.
TEST_F(Launch_Test, TitleRunsAfterOneSecondAndAFadeOfPointThree) {
    boot();
    // -1 means not seen yet. If the title never comes, the value stays -1 and the checks after the
    // loop fail, and the limit of 200 frames keeps the loop from running on.
    int titleEntered = -1, fadeDone = -1;
    for (int frame = 1; frame <= 200 && fadeDone < 0; ++frame) {
        step(1, 10);
        if (titleEntered < 0 && sceneName() == "Scene_Title") titleEntered = frame;
        if (titleEntered >= 0 && !eng::rt().inTransition()) fadeDone = frame;
    }
    EXPECT_NEAR(100, titleEntered, 1);  // 1.0 s
    EXPECT_NEAR(130, fadeDone, 1);      // + 0.3 s
}

TEST_F(Launch_Test, MissingAtlasStillReachesTheTitle) {
    // The root is changed between SetUp and boot(), so the splash starts without its images. The
    // 2.0 s allowed below leave room for the usual 1.3 s up to the end of the fade.
    eng::rt().files().setAssetRoot(test::Fixture_Path("nothing-here"));
    boot();
    EXPECT_TRUE(runUntil([&] { return sceneName() == "Scene_Title" && !eng::rt().inTransition(); }, 2.0));
}

// Where the app goes to the background from.
enum class Life_Where { Title, Stage_Banner, Stage_Play };

// One row of the table: the first two fields set the scene up, the last two are what must hold
// after the return.
struct Life_Case {
    bool musicPlaying;
    Life_Where where;
    bool pauseShowing;  // the stage's pause popup shows after the return
    bool resumed;       // the music plays again after the return
};

TEST_F(Launch_Test, BackgroundAndForegroundKeepTheMusicAsItWas) {
    const Life_Case cases[] = {
        {true, Life_Where::Title, false, true},
        {false, Life_Where::Title, false, false},
        // In play the stage pauses itself, and its popup keeps the music paused on the return.
        {true, Life_Where::Stage_Play, true, false},
        {false, Life_Where::Stage_Play, true, false},
        // Before play (the start banner) the stage does not pause: the music comes back.
        {true, Life_Where::Stage_Banner, false, true},
    };
    for (const Life_Case& c : cases) {
        // Gives each row its own number in a failure message: the title with music is 0 * 2 + 1 =
        // 1, play without music is 2 * 2 + 0 = 4.
        SCOPED_TRACE(static_cast<int>(c.where) * 2 + (c.musicPlaying ? 1 : 0));
        // The framework has already run SetUp for the first row, which is recognised by its
        // address, so c has to stay a reference. Later rows rebuild the fixture by hand, and the
        // framework's own TearDown closes the last one.
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        boot();
        step(5);
        Scene_Stage* stage = nullptr;
        if (c.where != Life_Where::Title) {
            stage = Enter_Stage();
            ASSERT_NE(nullptr, stage);
            // The start banner has to be up before either stage case goes on: one is sent to the
            // background while it shows, the other dismisses it with a tap.
            ASSERT_TRUE(runUntil([&] { return stage->Get_UI_Ready()->Get_Visible(); }, 30)) << dumpTree();
            if (c.where == Life_Where::Stage_Play) {
                step(10, 10);
                tap(Vec2(240, 400));  // the banner goes at a touch
                ASSERT_TRUE(runUntil([&] { return stage->Get_Stage()->IsPlay() && stage->Get_Run(); }, 10));
            }
        }
        // The music is stopped and then started on demand, so that the row decides its state and
        // not whatever the scenes before it were playing.
        audio().stopMusic();
        if (c.musicPlaying) audio().playMusic("MUSIC_LOBBY.mp3", true);
        background(120);
        EXPECT_EQ(c.resumed, audio().isMusicPlaying());
        EXPECT_TRUE(g_Resume_Heart);
        EXPECT_EQ(0.0f, Get_Time_Delta()) << "the first frame time after a return is 0";
        if (stage) {
            EXPECT_EQ(c.pauseShowing, stage->Get_Pause()->Get_Visible());
            if (c.pauseShowing) {
                // Leaving the popup brings the music back as it was.
                stage->Get_Pause()->Set_Visible(false);
                // This covers the silent row too: closing the popup must not start music that was
                // not playing before the app left.
                EXPECT_EQ(c.musicPlaying, audio().isMusicPlaying());
            }
        }
        // The flag is a global that outlives the fixture. Unless it is cleared, the next row would
        // find it already set and its check would prove nothing.
        g_Resume_Heart = false;
    }
}

// Ten steps in the background must leave the frame count alone. The first frame after the return
// then reports a delta of 0, although 40 ms were stepped, so no animation jumps ahead.
TEST_F(Launch_Test, BackgroundStopsFramesUntilForeground) {
    boot();
    step(3);
    app().onBackground();
    uint64_t frames = eng::rt().frameCount();
    step(10);
    EXPECT_EQ(frames, eng::rt().frameCount());
    app().onForeground();
    step(1, 40);
    EXPECT_EQ(0.0f, eng::rt().lastDelta());
}

// ---- free helpers ----

struct Line_Case {
    std::string text;
    std::vector<std::string> lines;  // successive reads, then one more read must give ""
    // The read position after each line. In "A\tB\r\nC" the first line takes three characters plus
    // CR and LF, giving 5, and the last line ends at 6.
    std::vector<size_t> positions;
};

// A line feed is swallowed when it follows a carriage return and is ordinary text otherwise:
// "A\nB\r\n" is a single line, while "A\rB" is two.
TEST(Get_Line, OnlyCarriageReturnEndsALine) {
    const Line_Case cases[] = {
        {std::string("A\tB\r\nC"), {"A\tB", "C"}, {5, 6}},
        {"A\rB", {"A", "B"}, {2, 3}},
        {"A\nB\r\n", {"A\nB"}, {5}},
        {"\r\n\r\nX", {"", "", "X"}, {2, 4, 5}},
        {"", {}, {}},
    };
    for (const Line_Case& c : cases) {
        size_t pos = 0;
        char out[64];
        for (size_t i = 0; i < c.lines.size(); ++i) {
            g_Get_Line(c.text.data(), c.text.size(), &pos, out, sizeof out);
            EXPECT_EQ(c.lines[i], out) << c.text;
            EXPECT_EQ(c.positions[i], pos) << c.text;
        }
        size_t endPos = pos;
        // The buffer is filled with junk first, so the empty string below proves that a read at
        // the end writes a terminator. The position must stay where it was.
        std::memset(out, 'x', sizeof out);
        g_Get_Line(c.text.data(), c.text.size(), &pos, out, sizeof out);
        EXPECT_STREQ("", out);
        EXPECT_EQ(endPos, pos);
    }
}

TEST(Get_Line, LongLinesAreCutAndTheRestSkipped) {
    std::string text(2000, 'a');
    text += "\r\nnext\r\n";
    size_t pos = 0;
    char out[1024];
    g_Get_Line(text.data(), text.size(), &pos, out, sizeof out);
    // Of the 2000 letters 1023 fit beside the terminator. The other 977 are dropped, so the next
    // read gives "next" and not the rest of the long line.
    EXPECT_EQ(1023u, std::strlen(out));
    g_Get_Line(text.data(), text.size(), &pos, out, sizeof out);
    EXPECT_STREQ("next", out);
    // Degenerate buffers and positions are harmless.
    pos = 99999;
    g_Get_Line(text.data(), text.size(), &pos, out, sizeof out);
    EXPECT_STREQ("", out);
    // With a size of 0 there is no room even for a terminator. Nothing is compared here: the call
    // just has to return.
    g_Get_Line(text.data(), text.size(), &pos, out, 0);
}

// The first call passes the line and later calls pass null, with the place kept in save. Two tabs
// in a row or one at the end give no empty field, and the space before "two" belongs to its field.
TEST(Get_Line, FieldsSplitAtRunsOfTabs) {
    char line[] = "12\t\tone\t two\t";
    char* save = nullptr;
    std::vector<std::string> fields;
    for (char* f = g_Next_Field(line, &save); f; f = g_Next_Field(nullptr, &save)) fields.push_back(f);
    EXPECT_EQ((std::vector<std::string>{"12", "one", " two"}), fields);
}

class Clock_Helpers_Test : public test::Engine_Test {
protected:
    void SetUp() override {
        Engine_Test::SetUp();
        // The helpers remember their last reading between calls, so without this reset the first
        // delta of a test would depend on the test before it.
        Reset_Time_Delta();
    }
};

TEST_F(Clock_Helpers_Test, FirstReadIsZeroThenMilliseconds) {
    EXPECT_EQ(0.0f, Get_Time_Delta());
    clock().advanceMillis(16);
    EXPECT_FLOAT_EQ(0.016f, Get_Time_Delta());
    // The slide clock keeps its own last reading: its first read is 0 even though the frame clock
    // has been read twice by now.
    EXPECT_EQ(0.0f, Get_Slide_Time_Delta());
    clock().advanceMillis(20);
    EXPECT_FLOAT_EQ(0.020f, Get_Slide_Time_Delta());
}

TEST_F(Clock_Helpers_Test, AfterAResumeOnlyTheFirstClockReadGetsZero) {
    // Both clocks are read once beforehand, so a 0 further down comes from the resume flag and not
    // from a first read.
    Get_Time_Delta();
    Get_Slide_Time_Delta();
    clock().advanceSeconds(300);
    g_Resume = true;
    EXPECT_EQ(0.0f, Get_Slide_Time_Delta());
    // The flag is shared and the first reader clears it. The slide clock took the zero, so the
    // frame clock reports the whole 300 s.
    EXPECT_FLOAT_EQ(300.0f, Get_Time_Delta());
    EXPECT_FALSE(g_Resume);
}

// The hour taken off is neither counted nor clamped to 0: the 16 ms that really passed still come
// out.
TEST_F(Clock_Helpers_Test, MovingTheWallClockBackNeverGivesANegativeFrame) {
    Get_Time_Delta();
    clock().setSeconds(clock().seconds() - 3600);
    clock().advanceMillis(16);
    EXPECT_FLOAT_EQ(0.016f, Get_Time_Delta());
}

// The angle runs from the first vector to the second within a full turn, so a quarter turn
// clockwise is 270 and not -90.
TEST(Vec2Angle, CounterClockwiseDegrees) {
    EXPECT_NEAR(90, Vec2Angle(Vec2(1, 0), Vec2(0, 1)), 1e-3);
    EXPECT_NEAR(270, Vec2Angle(Vec2(1, 0), Vec2(0, -1)), 1e-3);
    EXPECT_NEAR(180, Vec2Angle(Vec2(1, 0), Vec2(-1, 0)), 1e-3);
    // Unit vectors whose product rounds past 1 give 0, not NaN.
    float s = std::sqrt(0.5f);
    float a = Vec2Angle(Vec2(s, s), Vec2(s, s));
    EXPECT_FALSE(std::isnan(a));
    // The tolerance is wider than above because an arccosine is steep near 1: a product just 6e-8
    // short of 1 already gives about 0.02 degrees.
    EXPECT_NEAR(0, a, 0.1);
}

class Popup_Frame_Test : public test::Engine_Test {};

TEST_F(Popup_Frame_Test, EdgesByFrameType) {
    struct Case {
        int type;
        Vec2 top, left, right, bottom;
        float sideScale;
    };
    const Case cases[] = {
        {0, {210, 337}, {-10, 140}, {430, 140}, {210, -15}, 1.0f},
        {1, {210, 540}, {-10, 245}, {430, 245}, {210, -15}, 1.8f},
        {2, {210, 435}, {-10, 188}, {430, 188}, {210, -20}, 1.4f},
    };
    for (const Case& c : cases) {
        eng::Sprite panel;
        Make_Popup(&panel, c.type);
        ASSERT_EQ(4u, panel.children().size());
        // The children are told apart by index alone, so their order of left, right, top, bottom
        // is part of what this test fixes.
        eng::Node* left = panel.children()[0];
        eng::Node* right = panel.children()[1];
        eng::Node* top = panel.children()[2];
        eng::Node* bottom = panel.children()[3];
        EXPECT_EQ(c.top, top->position());
        EXPECT_EQ(c.left, left->position());
        EXPECT_EQ(c.right, right->position());
        EXPECT_EQ(c.bottom, bottom->position());
        EXPECT_EQ(c.sideScale, left->scaleY());
        EXPECT_EQ(c.sideScale, right->scaleY());
        EXPECT_EQ(Vec2(0, 0.5f), left->anchor());
        EXPECT_EQ(Vec2(0.5f, 1), top->anchor());
    }
    eng::Sprite other;
    // Type 7 has no row in the table. The four edges are still added, but the top one stays at the
    // origin.
    Make_Popup(&other, 7);
    ASSERT_EQ(4u, other.children().size());
    EXPECT_EQ(Vec2(0, 0), other.children()[2]->position());
}

class Host_Helpers_Test : public test::Game_Harness {};

// Of the three calls one reaches the host, carrying product 3. The numbers 7 and -1 are dropped
// before any host call.
TEST_F(Host_Helpers_Test, PurchasesOnlyForKnownProducts) {
    InApp_Buy(3);
    InApp_Buy(7);
    InApp_Buy(-1);
    auto calls = host().Calls_To("purchaseIAB");
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(3, calls[0].args[0].value);
}

TEST_F(Host_Helpers_Test, SignInResultOf100LeavesTheBackendPending) {
    // The flag is a global and may carry a value from earlier, so it is set to 0 for the first
    // check to mean anything.
    g_GameSparks_Finish = 0;
    iosfacebooksignresult(100);
    EXPECT_EQ(100, g_Facebook_Connecting);
    EXPECT_EQ(0, g_GameSparks_Finish);
    iosfacebooksignresult(0);
    EXPECT_EQ(1, g_GameSparks_Finish);
}

}  // namespace
