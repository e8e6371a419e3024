// The two renderers draw the game's screens alike: the headless host drives the game with
// --renderer both, which draws every kept frame through the CPU rasteriser (NAME.png) and
// through OpenGL ES on EGL's llvmpipe (NAME.gles.png), and every pair must agree (kParityShare of
// the pixels within kParityTolerance). The screens: every screen of the host tour's four entry
// points, and a scripted stage 1 from the title through its win with a shot every 50 frames
// (effects in flight). Pairs that differ more are written to build/render-parity/ side by side
// with their differences (every pair with QUILLON_PARITY_ALL=1).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "host/Host_Process.h"
#include "host/Render_Parity.h"
#include "support/Test_Env.h"

namespace {

// The CPU rasteriser's pictures in a folder (each beside its OpenGL ES twin).
std::vector<std::string> Soft_Pictures_In(const std::string& dir, size_t& glesPictures) {
    std::vector<std::string> out;
    glesPictures = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (e.path().extension() != ".png") continue;
        if (name.size() > 9 && name.compare(name.size() - 9, 9, ".gles.png") == 0) {
            ++glesPictures;
        } else {
            out.push_back(name);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The host's screenshots drawn by both renderers, compared pair by pair; they land in DIR/sub.
void Expect_Same_Screens(const std::string& name, const std::string& args, size_t atLeast, const std::string& sub = "") {
    test::Temp_Dir dir;
    const test::Run_Result r =
        test::Run_Host("--renderer both --save-dir " + dir.path() + "save --screenshot " + dir.path() + "shots " + args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("drawing with OpenGL ES"), std::string::npos) << r.output;
    const std::string shots = dir.path() + "shots/" + sub;
    size_t glesPictures = 0;
    const std::vector<std::string> soft = Soft_Pictures_In(shots, glesPictures);
    EXPECT_EQ(glesPictures, soft.size());
    EXPECT_GE(soft.size(), atLeast);
    // QUILLON_PARITY_ALL=1 writes every pair, to look at.
    const char* all = std::getenv("QUILLON_PARITY_ALL");
    const bool everyPair = all && *all && *all != '0';
    test::Picture_Difference lowest;
    std::string lowestShot;
    for (const std::string& shot : soft) {
        const auto a = test::Load_Png(shots + shot);
        const auto b = test::Load_Png(shots + shot.substr(0, shot.size() - 4) + ".gles.png");
        ASSERT_TRUE(a && b) << shot;
        const test::Picture_Difference d = test::Compare_Pictures(*a, *b);
        if (lowestShot.empty() || d.share() < lowest.share()) {
            lowest = d;
            lowestShot = shot;
        }
        if (!d.agree() || everyPair) {
            const std::string out = test::Parity_Dir() + name + "_" + shot;
            test::Write_Comparison(*a, *b, out);
            if (!d.agree()) ADD_FAILURE() << shot << ": " << d.describe() << "; soft | gles | differences in " << out;
        }
    }
    std::printf("%s: %zu screens; the least alike, %s: %s\n", name.c_str(), soft.size(), lowestShot.c_str(),
                lowest.describe().c_str());
}

TEST(Render_Parity, StageOneFromTheTitleThroughItsWinLooksTheSameThroughBothRenderers) {
    Expect_Same_Screens(
        "stage_one",
        "--headless --frames 4000 --every 50 --start-time 1798761600 --script " + test::Fixture_Path("host/play_stage_one.txt"),
        80);
}

struct Tour_Entry {
    const char* entry;
    const char* extra;  // what the entry point needs besides
    size_t screens;     // at least
};

class Render_Parity_Tour : public ::testing::TestWithParam<Tour_Entry> {};

TEST_P(Render_Parity_Tour, EveryScreenLooksTheSameThroughBothRenderers) {
    const Tour_Entry& e = GetParam();
    Expect_Same_Screens(std::string("tour_") + e.entry, std::string("--tour ") + e.entry + " --start-time 1798761600 " + e.extra,
                        e.screens, std::string(e.entry) + "/");
}

INSTANTIATE_TEST_SUITE_P(Tours, Render_Parity_Tour,
                         ::testing::Values(Tour_Entry{"launch", "", 20}, Tour_Entry{"stages", "", 25},
                                           Tour_Entry{"event", "--config " QUILLON_TEST_FIXTURES "/host/event_config.txt", 15},
                                           Tour_Entry{"editor", "", 20}),
                         [](const ::testing::TestParamInfo<Tour_Entry>& p) { return std::string(p.param.entry); });

}  // namespace
