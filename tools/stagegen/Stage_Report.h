// The difficulty report of the stage set: per stage, how the planning bot and the random bot
// did over the same seeds (wins, moves left on wins, goal left on losses, winning scores),
// the three-star score that follows from those scores, the figures the stages are tuned to,
// and the report's two files: a CSV table and an SVG plot of win rate against stage number.
// The board sweep writes them (board_sweep --report); stagegen takes each stage's three-star
// score from the table.
#pragma once

#include <string>
#include <vector>

namespace stagegen {

struct Bot_Result {
    int games = 0;
    int won = 0;
    double moves_left = 0;  // mean on wins, when the goals were met (before the end bonus)
    double goal_left = 0;   // mean share of the goals left on losses, in per cent
    int score_low = 0;      // the lowest winning score, 0 without a win
    int score_mid = 0;      // the median winning score (the upper middle one), 0 without a win

    double Win_Rate() const { return games > 0 ? 100.0 * won / games : 0; }
};

struct Stage_Result {
    int number = 0;  // map number: 1..420, or 1..15 for the event maps
    bool event = false;
    Bot_Result plan, random;
    int three_star = 0;  // Three_Star_Score of the two

    int Chapter() const;       // 1..7, 0 for an event map
    std::string Name() const;  // "12", "e3"
};

// One star on any win (the lowest winning score of either bot reaches a third of it), three
// for good play (at most the planning bot's median winning score); in hundreds, 0 when the
// planning bot never won.
int Three_Star_Score(const Bot_Result& plan, const Bot_Result& random);

std::string Report_Csv(const std::vector<Stage_Result>& stages);
bool Read_Report_Csv(const std::string& text, std::vector<Stage_Result>* stages, std::string* error);
// The file stagegen reads its three-star scores from, beside the recipes.
std::string Report_Csv_Path();
std::string Report_Svg_Path();

std::string Report_Svg(const std::vector<Stage_Result>& stages);

// The figures the stage set is tuned to, with the planning bot: what they are, and every one
// that is not met (empty when all are).
struct Report_Figures {
    double chapter_mean[7] = {};  // planning bot's mean win rate per chapter
    double event_mean = 0;
    double random_chapter_mean[7] = {};
    double random_event_mean = 0;
    double lowest = 0;  // the lowest stage's win rate, and which stage
    std::string lowest_stage;
    std::vector<std::string> problems;
};
Report_Figures Report_Check(const std::vector<Stage_Result>& stages);
// A few lines for a person: the means per chapter, the lowest stage, what is not met.
std::string Report_Summary(const Report_Figures& f);

}  // namespace stagegen
