// The difficulty report: its table reads back to what was written and refuses what is not
// one, the three-star score follows from the bots' scores, each tuning figure is checked;
// and the committed report covers every shipped stage, meets every figure, is what its plot
// draws, and gave the shipped stages their three-star scores.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Stage_Map.h"
#include "Stage_Map_Reader.h"
#include "Stage_Map_Writer.h"
#include "Stage_Report.h"

namespace {

using stagegen::Bot_Result;
using stagegen::Stage_Result;

std::string Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

Bot_Result Bot(int won, int low = 1000, int mid = 3000) {
    Bot_Result b;
    b.games = 20;
    b.won = won;
    b.moves_left = won ? 4.5 : 0;
    b.goal_left = won < 20 ? 12.5 : 0;
    b.score_low = won ? low : 0;
    b.score_mid = won ? mid : 0;
    return b;
}

// 420 stages and 15 event maps that meet every figure: chapter c won in 100 - 10 (c - 1) %,
// the events in 75 %.
std::vector<Stage_Result> Good_Report() {
    std::vector<Stage_Result> out;
    for (int n = 1; n <= 435; ++n) {
        Stage_Result s;
        s.event = n > 420;
        s.number = s.event ? n - 420 : n;
        const int rate = s.event ? 75 : 100 - 10 * (s.Chapter() - 1);
        s.plan = Bot(rate / 5);
        s.random = Bot(rate / 20);
        s.three_star = stagegen::Three_Star_Score(s.plan, s.random);
        out.push_back(s);
    }
    return out;
}

Stage_Result& At(std::vector<Stage_Result>& r, int number, bool event = false) { return r[event ? 419 + number : number - 1]; }

bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
    for (const std::string& p : problems) {
        if (p.find(text) != std::string::npos) return true;
    }
    return false;
}

TEST(Difficulty_Report, TheTableReadsBackAsWritten) {
    const std::vector<Stage_Result> good = Good_Report();
    const std::string csv = stagegen::Report_Csv(good);
    std::vector<Stage_Result> back;
    std::string error;
    ASSERT_TRUE(stagegen::Read_Report_Csv(csv, &back, &error)) << error;
    ASSERT_EQ(back.size(), good.size());
    EXPECT_EQ(stagegen::Report_Csv(back), csv);
    EXPECT_EQ(back[420].Name(), "e1");
    EXPECT_EQ(back[420].Chapter(), 0);
    EXPECT_EQ(back[59].Chapter(), 1);
    EXPECT_EQ(back[60].Chapter(), 2);

    const std::string head = csv.substr(0, csv.find('\n') + 1);
    const std::string line = stagegen::Report_Csv({good[0]}).substr(head.size());
    const struct {
        const char* what;
        std::string text;
    } broken[] = {
        {"no columns line", line},
        {"a field short", head + line.substr(0, line.rfind(',')) + "\n"},
        {"a word for a number", head + "x" + line},
        {"the wrong chapter", head + "61" + line.substr(1)},
        {"more wins than games", head + "1,1,20,21" + line.substr(line.find(",", 7) + 3)},
        {"empty", ""},
    };
    for (const auto& b : broken) {
        std::vector<Stage_Result> r(1);
        EXPECT_FALSE(stagegen::Read_Report_Csv(b.text, &r, &error)) << b.what;
        EXPECT_TRUE(r.empty()) << b.what;
    }
}

TEST(Difficulty_Report, ThreeStarsForGoodPlayOneForAnyWin) {
    const struct {
        Bot_Result plan, random;
        int three_star;
    } cases[] = {
        {Bot(10, 9000, 12000), Bot(0), 12000},             // the planning bot's median win
        {Bot(10, 3000, 12000), Bot(0), 9000},              // a third of it reached by the lowest win
        {Bot(10, 9000, 12000), Bot(2, 2000, 2500), 6000},  // the random bot's lowest win counts too
        {Bot(10, 4050, 20000), Bot(0), 12100},             // in hundreds, rounded down
        {Bot(0), Bot(3, 500, 900), 0},                     // never planned to a win: none
        {Bot(10, 10, 20), Bot(0), 100},                    // at least 100
    };
    for (const auto& c : cases) {
        const int s3 = stagegen::Three_Star_Score(c.plan, c.random);
        EXPECT_EQ(s3, c.three_star) << c.plan.score_low << " " << c.plan.score_mid;
        if (s3 > 100) {
            // The game's one-star score is a third of it.
            EXPECT_LE(static_cast<int>(s3 / 3.0f), c.plan.score_low);
            if (c.random.won) { EXPECT_LE(static_cast<int>(s3 / 3.0f), c.random.score_low); }
            EXPECT_LE(s3, c.plan.score_mid);
        }
    }
}

TEST(Difficulty_Report, EachTuningFigureIsChecked) {
    const stagegen::Report_Figures good = stagegen::Report_Check(Good_Report());
    EXPECT_TRUE(good.problems.empty()) << good.problems.front();
    EXPECT_DOUBLE_EQ(good.chapter_mean[0], 100);
    EXPECT_DOUBLE_EQ(good.chapter_mean[6], 40);
    EXPECT_DOUBLE_EQ(good.event_mean, 75);
    EXPECT_DOUBLE_EQ(good.lowest, 40);

    const struct {
        const char* figure;
        void (*spoil)(std::vector<Stage_Result>&);
        const char* problem;
    } cases[] = {
        {"every stage won in 25 %", [](std::vector<Stage_Result>& r) { At(r, 200).plan = Bot(4); }, "stage 200 is won in 20 %"},
        {"every event stage too", [](std::vector<Stage_Result>& r) { At(r, 7, true).plan = Bot(4); }, "stage e7 is won in 20 %"},
        {"chapter 1 at 90 %", [](std::vector<Stage_Result>& r) { At(r, 36).plan = Bot(17); }, "stage 36 of chapter 1"},
        {"chapter means fall",
         [](std::vector<Stage_Result>& r) {
             for (int n = 241; n <= 300; ++n) At(r, n).plan = Bot(15);
         },
         "chapter 5's mean (75.0 %) is above chapter 4's"},
        {"chapter 7 at 25 %",
         [](std::vector<Stage_Result>& r) {
             for (int n = 361; n <= 420; ++n) At(r, n).plan = Bot(4);
         },
         "chapter 7's mean is 20.0 %"},
        {"no wall among easy stages", [](std::vector<Stage_Result>& r) { At(r, 90).plan = Bot(10); },
         "stage 90 is won in 50 %, more than 35 points below the median of its neighbours (90.0 %)"},
        {"a wall at the start of the run", [](std::vector<Stage_Result>& r) { At(r, 1).plan = Bot(12); },
         "stage 1 is won in 60 %, more than 35"},
        {"events above chapter 2",
         [](std::vector<Stage_Result>& r) {
             for (int n = 1; n <= 15; ++n) At(r, n, true).plan = Bot(19);
         },
         "the event stages' mean (95.0 %) is not between"},
        {"events below chapter 4",
         [](std::vector<Stage_Result>& r) {
             for (int n = 1; n <= 15; ++n) At(r, n, true).plan = Bot(13);
         },
         "the event stages' mean (65.0 %) is not between"},
    };
    for (const auto& c : cases) {
        std::vector<Stage_Result> r = Good_Report();
        c.spoil(r);
        const stagegen::Report_Figures f = stagegen::Report_Check(r);
        EXPECT_TRUE(Mentions(f.problems, c.problem)) << c.figure << ": " << stagegen::Report_Summary(f);
    }
    // Thirty points below the neighbours is still no wall.
    std::vector<Stage_Result> r = Good_Report();
    At(r, 90).plan = Bot(12);
    EXPECT_TRUE(stagegen::Report_Check(r).problems.empty());
    // Two chapters level with each other do not rise.
    r = Good_Report();
    for (int n = 241; n <= 300; ++n) At(r, n).plan = Bot(14);
    EXPECT_TRUE(stagegen::Report_Check(r).problems.empty());
}

// ---- the committed report ----

class Committed_Report : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        report_ = new std::vector<Stage_Result>();
        std::string error;
        read_ = stagegen::Read_Report_Csv(Read(stagegen::Report_Csv_Path()), report_, &error);
        if (!read_) error_ = new std::string(error);
    }
    static void TearDownTestSuite() {
        delete report_;
        report_ = nullptr;
    }
    static std::vector<Stage_Result>* report_;
    static bool read_;
    static std::string* error_;
};

std::vector<Stage_Result>* Committed_Report::report_ = nullptr;
bool Committed_Report::read_ = false;
std::string* Committed_Report::error_ = nullptr;

TEST_F(Committed_Report, CoversEveryShippedStageWithTwentySeeds) {
    ASSERT_TRUE(read_) << stagegen::Report_Csv_Path() << ": " << (error_ ? *error_ : "");
    ASSERT_EQ(report_->size(), 435u);
    std::set<std::string> names;
    for (const Stage_Result& s : *report_) {
        names.insert(s.Name());
        EXPECT_EQ(s.plan.games, 20) << s.Name();
        EXPECT_EQ(s.random.games, 20) << s.Name();
    }
    for (int n = 1; n <= 420; ++n) EXPECT_TRUE(names.count(std::to_string(n))) << n;
    for (int n = 1; n <= 15; ++n) EXPECT_TRUE(names.count("e" + std::to_string(n))) << n;
}

// Every stage won in 25 %, chapter 1's in 90 %, the chapter means falling to at least 25 %,
// no wall among its neighbours, the event stages between chapters 2 and 4: each figure the
// committed set misses is named.
TEST_F(Committed_Report, MeetsEveryTuningFigure) {
    ASSERT_TRUE(read_);
    const stagegen::Report_Figures f = stagegen::Report_Check(*report_);
    for (const std::string& p : f.problems) ADD_FAILURE() << p;
}

TEST_F(Committed_Report, IsWhatItsPlotDraws) {
    ASSERT_TRUE(read_);
    EXPECT_EQ(stagegen::Report_Csv(*report_), Read(stagegen::Report_Csv_Path()));
    EXPECT_TRUE(stagegen::Report_Svg(*report_) == Read(stagegen::Report_Svg_Path()))
        << stagegen::Report_Svg_Path() << " is not the plot of " << stagegen::Report_Csv_Path();
}

TEST_F(Committed_Report, GaveTheShippedStagesTheirThreeStarScores) {
    ASSERT_TRUE(read_);
    const std::string folder = std::string(QUILLON_SOURCE_DIR) + "/assets/Images/";
    for (const Stage_Result& s : *report_) {
        EXPECT_EQ(s.three_star, stagegen::Three_Star_Score(s.plan, s.random)) << s.Name();
        const Stage_Map_Names names = Stage_Map_File_Names(s.number, s.event);
        Stage_Map map;
        Read_Stage_Map(Map_Text::Of(Read(folder + names.Main)), Map_Text::Of(Read(folder + names.Direction)),
                       Map_Text::Of(Read(folder + names.Area)), &map);
        // A stage the planning bot never won keeps the score stagegen works out from its moves
        // (MeetsEveryTuningFigure names it).
        if (s.three_star == 0) continue;
        EXPECT_EQ(map.Header.Grade_Score[2], s.three_star) << names.Main;
        EXPECT_LE(map.Header.Grade_Score[0], s.plan.score_low) << names.Main << ": a win without a star";
        if (s.random.won) { EXPECT_LE(map.Header.Grade_Score[0], s.random.score_low) << names.Main; }
    }
}

}  // namespace
