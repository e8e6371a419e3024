// The two renderers draw the game's screens alike: the headless host plays the same script
// twice, once through OpenGL ES (EGL, llvmpipe) and once through the CPU rasteriser, writing a
// screenshot at every scene change, at the end of each fade and every 50 frames; every
// screenshot pair must agree (kParityShare of the pixels within kParityTolerance). Pairs that
// do not are written to build/render-parity/ side by side with their differences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "host/Host_Process.h"
#include "host/Render_Parity.h"
#include "support/Test_Env.h"

namespace {

std::vector<std::string> Pngs_In(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        if (e.path().extension() == ".png") out.push_back(e.path().filename().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The host's screenshots of one script with each renderer, compared pair by pair.
void Expect_Same_Screens(const std::string& name, const std::string& args, size_t atLeast) {
    test::Temp_Dir dir;
    for (const char* renderer : {"soft", "gles"}) {
        const test::Run_Result r = test::Run_Host(std::string("--headless --renderer ") + renderer + " --save-dir " +
                                                  dir.path() + renderer + "-save --screenshot " + dir.path() +
                                                  renderer + " " + args);
        ASSERT_EQ(r.exitCode, 0) << renderer << ":\n" << r.output;
        if (std::string(renderer) == "gles") {
            EXPECT_NE(r.output.find("drawing with OpenGL ES"), std::string::npos) << r.output;
        }
    }
    const std::vector<std::string> soft = Pngs_In(dir.path() + "soft");
    EXPECT_EQ(soft, Pngs_In(dir.path() + "gles"));
    EXPECT_GE(soft.size(), atLeast);
    test::Picture_Difference lowest;
    std::string lowestShot;
    for (const std::string& shot : soft) {
        const auto a = test::Load_Png(dir.path() + "soft/" + shot);
        const auto b = test::Load_Png(dir.path() + "gles/" + shot);
        ASSERT_TRUE(a && b) << shot;
        const test::Picture_Difference d = test::Compare_Pictures(*a, *b);
        if (lowestShot.empty() || d.share() < lowest.share()) {
            lowest = d;
            lowestShot = shot;
        }
        if (!d.agree()) {
            const std::string out = test::Parity_Dir() + name + "_" + shot;
            test::Write_Comparison(*a, *b, out);
            ADD_FAILURE() << shot << ": " << d.describe() << "; soft | gles | differences in " << out;
        }
    }
    std::printf("%s: %zu screens; the least alike, %s: %s\n", name.c_str(), soft.size(), lowestShot.c_str(),
                lowest.describe().c_str());
}

TEST(Render_Parity, Title_World_Map_And_Stage_One_Look_The_Same_Through_Both_Renderers) {
    // Into stage 1 from a first run's title and through its win, from a fixed start time.
    Expect_Same_Screens("stage_one",
                        "--frames 4000 --every 50 --start-time 1798761600 --script " +
                            test::Fixture_Path("host/play_stage_one.txt"),
                        80);
}

}  // namespace
