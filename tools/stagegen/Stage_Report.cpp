/*
 * Turns the bots' results per stage into a CSV table, a list of missed tuning targets, a short
 * text summary and an SVG plot, and reads the table back. The writer and the reader share one
 * column layout, held by kColumns, Bot_Columns and Read_Bot, so a change to one needs the others.
 * Report_Check works out the means and problems that Report_Summary prints, and Report_Svg runs it
 * again for its mean lines. Stages must be passed in play order, because neighbours and plot
 * positions come from a stage's place in the vector, not from its number.
 */
#include "Stage_Report.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "Stage_Gen.h"

namespace stagegen {

namespace {

// The tuning targets, with the planning bot.
const double kEvery_Stage = 25;       // every stage is won at least this often (per cent)
const double kChapter_One = 90;       // every stage of chapter 1, tutorials included
const double kLast_Chapter = 25;      // chapter 7's mean
// In percentage points: with a median of 80 %, a stage at 45 % still passes and one at 44 % is a
// problem.
const double kBelow_Neighbours = 35;  // no stage lies further below the median of its ten neighbours
const int kNeighbours = 10;

// Read_Report_Csv compares the first line with this text exactly, so renaming a column makes it
// reject tables written before. Counted from 0, fields 3 to 8 are the planning bot's and 9 to 14
// the random bot's.
const char* const kColumns =
    "stage,chapter,games,plan_won,plan_win_pct,plan_moves_left,plan_goal_left_pct,plan_score_low,plan_score_mid,"
    "random_won,random_win_pct,random_moves_left,random_goal_left_pct,random_score_low,random_score_mid,three_star";

// The attribute has the compiler check the arguments against the format string, as it does for
// printf.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* fmt, ...) {
    // vsnprintf stops at the end of the buffer, so a result holds at most 511 characters.
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

// Keeps empty fields, so "a,,b" gives three and an empty line gives one. There is no quoting: a
// separator inside a field would split it.
std::vector<std::string> Split(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : line) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else if (c != '\r') {
            cur += c;
        }
    }
    // The last field has no separator after it, so it is added here, even when empty.
    out.push_back(cur);
    return out;
}

// Takes whole numbers from 0 to 1000000000, which fit an int; *v is left alone on failure.
bool To_Int(const std::string& s, int* v) {
    if (s.empty()) return false;
    char* end = nullptr;
    const long x = std::strtol(s.c_str(), &end, 10);
    // *end is non-zero when text is left over, as in "12x". A number too big for long comes back
    // as the largest long, which the upper limit turns down.
    if (*end || x < 0 || x > 1000000000L) return false;
    *v = static_cast<int>(x);
    return true;
}

// Unlike To_Int, this may write *v even when it returns false, so callers must go by the result.
bool To_Double(const std::string& s, double* v) {
    if (s.empty()) return false;
    char* end = nullptr;
    *v = std::strtod(s.c_str(), &end);
    // The two comparisons also turn down "nan" and "inf", which strtod accepts.
    return !*end && *v >= 0 && *v <= 1e9;
}

// Six fields in the order Read_Bot expects. The means are rounded to one decimal, so a table read
// back differs slightly from the results it was written from.
std::string Bot_Columns(const Bot_Result& b) {
    return Format("%d,%.1f,%.1f,%.1f,%d,%d", b.won, b.Win_Rate(), b.moves_left, b.goal_left, b.score_low, b.score_mid);
}

// Reads six fields from f[at] on; the caller must have checked that they exist. The win rate only
// has to be a number and is then dropped, since Win_Rate works it out again from won and games
// without the rounding.
bool Read_Bot(const std::vector<std::string>& f, size_t at, int games, Bot_Result* b) {
    double pct = 0;
    b->games = games;
    return To_Int(f[at], &b->won) && b->won <= games && To_Double(f[at + 1], &pct) && To_Double(f[at + 2], &b->moves_left) &&
           To_Double(f[at + 3], &b->goal_left) && To_Int(f[at + 4], &b->score_low) && To_Int(f[at + 5], &b->score_mid);
}

double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

// Takes a copy because it sorts. An even count gives the mean of the middle two: 40, 50, 70, 90
// gives 60.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The win rates of a run of stages in play order, and for each its ten nearest others
// (five on each side, more on one side at the ends of the run).
void Check_Neighbours(const std::vector<const Stage_Result*>& run, std::vector<std::string>* problems) {
    const int n = static_cast<int>(run.size());
    for (int i = 0; i < n; ++i) {
        // A run shorter than eleven stages uses all the others; a single stage has none, and its
        // median of 0 can't raise a problem.
        const int want = std::min(kNeighbours, n - 1);
        int lo = std::max(0, i - want / 2);
        int hi = lo + want;  // inclusive, with i itself inside
        // At the end of the run the window slides back to keep its size: for i = 418 of 420, lo
        // 413 and hi 423 become 409 and 419. At the start lo stops at 0, and hi follows from it.
        if (hi > n - 1) {
            hi = n - 1;
            lo = std::max(0, hi - want);
        }
        std::vector<double> around;
        for (int k = lo; k <= hi; ++k) {
            if (k != i) around.push_back(run[static_cast<size_t>(k)]->plan.Win_Rate());
        }
        const double median = Median(around);
        const double rate = run[static_cast<size_t>(i)]->plan.Win_Rate();
        if (rate < median - kBelow_Neighbours) {
            problems->push_back(
                Format("stage %s is won in %.0f %%, more than %.0f points below the median of its "
                       "neighbours (%.1f %%)",
                       run[static_cast<size_t>(i)]->Name().c_str(), rate, kBelow_Neighbours, median));
        }
    }
}

}  // namespace

// Integer division puts 60 in chapter 1, 61 in chapter 2 and 420 in chapter 7.
int Stage_Result::Chapter() const { return event ? 0 : (number - 1) / kChapter_Size + 1; }

std::string Stage_Result::Name() const { return (event ? "e" : "") + std::to_string(number); }

int Three_Star_Score(const Bot_Result& plan, const Bot_Result& random) {
    // 0 also stands for "no score" in Build_Stage, which then works one out from the moves.
    if (plan.won == 0) return 0;
    int low = plan.score_low;
    if (random.won > 0) low = std::min(low, random.score_low);
    // With a median of 5270 and lowest wins of 1500 and 1390, three times 1390 is 4170, which is
    // below the median, and rounding down gives 4100. The product is made in long, as scores may
    // be large.
    const long s3 = std::min<long>(plan.score_mid, 3L * low);
    // The floor of 100 keeps a stage that was won from ending up with 0, which means no score.
    return static_cast<int>(std::max<long>(100, s3 / 100 * 100));
}

std::string Report_Csv(const std::vector<Stage_Result>& stages) {
    std::string out = std::string(kColumns) + "\n";
    for (const Stage_Result& s : stages) {
        out += s.Name() + "," + (s.event ? std::string("events") : std::to_string(s.Chapter())) + "," +
               std::to_string(s.plan.games) + "," + Bot_Columns(s.plan) + "," + Bot_Columns(s.random) + "," +
               std::to_string(s.three_star) + "\n";
    }
    return out;
}

bool Read_Report_Csv(const std::string& text, std::vector<Stage_Result>* stages, std::string* error) {
    stages->clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // Every failure goes through here, so the caller gets an empty list and never the rows read
    // before the bad line. The error pointer may be null.
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(number) + ": " + why;
        stages->clear();
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        // getline leaves the '\r' of a Windows line ending, which would make the comparison with
        // kColumns fail.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1) {
            if (line != kColumns) return fail("not the report's columns");
            continue;
        }
        if (line.empty()) continue;
        const std::vector<std::string> f = Split(line, ',');
        if (f.size() != 16) return fail("16 fields expected");
        Stage_Result s;
        s.event = !f[0].empty() && f[0][0] == 'e';
        int games = 0;
        // The checks run left to right and stop at the first failure; games has to be read before
        // Read_Bot uses it as the limit for won.
        if (!To_Int(s.event ? f[0].substr(1) : f[0], &s.number) || !To_Int(f[2], &games) || !Read_Bot(f, 3, games, &s.plan) ||
            !Read_Bot(f, 9, games, &s.random) || !To_Int(f[15], &s.three_star)) {
            return fail("a field is not a number");
        }
        // The chapter follows from the number, so a mismatch means that the row was edited or
        // chapters were cut differently when it was written.
        if (f[1] != (s.event ? std::string("events") : std::to_string(s.Chapter()))) return fail("wrong chapter");
        stages->push_back(s);
    }
    // Only text without a single line gets here with 0; a header alone is a valid report with no
    // stages.
    if (number == 0) return fail("empty");
    return true;
}

// The folder is a macro that the build has to define as a string, so the path is fixed at compile
// time.
std::string Report_Csv_Path() { return std::string(QUILLON_STAGEGEN_DIR) + "/difficulty.csv"; }
std::string Report_Svg_Path() { return std::string(QUILLON_STAGEGEN_DIR) + "/difficulty.svg"; }

Report_Figures Report_Check(const std::vector<Stage_Result>& stages) {
    Report_Figures f;
    // Indexed by Chapter(): slot 0 holds the event maps, 1 to 7 the chapters. Stage numbers must
    // therefore lie in 1..420.
    std::vector<double> chapter[8], random[8];
    std::vector<const Stage_Result*> main_run, event_run;
    // Above any possible rate, so the first stage always replaces it. On a tie the earlier stage
    // stays.
    f.lowest = 101;
    for (const Stage_Result& s : stages) {
        const int c = s.Chapter();
        chapter[c].push_back(s.plan.Win_Rate());
        random[c].push_back(s.random.Win_Rate());
        (s.event ? event_run : main_run).push_back(&s);
        if (s.plan.Win_Rate() < f.lowest) {
            f.lowest = s.plan.Win_Rate();
            f.lowest_stage = s.Name();
        }
        if (s.plan.Win_Rate() < kEvery_Stage) {
            f.problems.push_back(
                Format("stage %s is won in %.0f %% (at least %.0f %%)", s.Name().c_str(), s.plan.Win_Rate(), kEvery_Stage));
        }
        // A chapter 1 stage below 25 % is listed twice, once for each target.
        if (c == 1 && s.plan.Win_Rate() < kChapter_One) {
            f.problems.push_back(Format("stage %s of chapter 1 is won in %.0f %% (at least %.0f %%)", s.Name().c_str(),
                                        s.plan.Win_Rate(), kChapter_One));
        }
    }
    if (stages.empty()) f.lowest = 0;
    for (int c = 1; c <= 7; ++c) {
        f.chapter_mean[c - 1] = Mean(chapter[c]);
        f.random_chapter_mean[c - 1] = Mean(random[c]);
        if (chapter[c].empty()) f.problems.push_back(Format("chapter %d has no stage in the report", c));
        // Means may stay level or fall from chapter to chapter, but not rise. An empty chapter has
        // mean 0, so the next one with any wins is reported here as well.
        if (c > 1 && f.chapter_mean[c - 1] > f.chapter_mean[c - 2]) {
            f.problems.push_back(Format("chapter %d's mean (%.1f %%) is above chapter %d's (%.1f %%)", c, f.chapter_mean[c - 1],
                                        c - 1, f.chapter_mean[c - 2]));
        }
    }
    f.event_mean = Mean(chapter[0]);
    f.random_event_mean = Mean(random[0]);
    if (f.chapter_mean[6] < kLast_Chapter) {
        f.problems.push_back(Format("chapter 7's mean is %.1f %% (at least %.0f %%)", f.chapter_mean[6], kLast_Chapter));
    }
    if (chapter[0].empty()) {
        f.problems.push_back("no event stage in the report");
    } else if (f.event_mean > f.chapter_mean[1] || f.event_mean < f.chapter_mean[3]) {
        f.problems.push_back(
            Format("the event stages' mean (%.1f %%) is not between chapter 2's (%.1f %%) and chapter 4's "
                   "(%.1f %%)",
                   f.event_mean, f.chapter_mean[1], f.chapter_mean[3]));
    }
    // The runs are checked apart, so an event map is never measured against main stages.
    Check_Neighbours(main_run, &f.problems);
    Check_Neighbours(event_run, &f.problems);
    return f;
}

std::string Report_Summary(const Report_Figures& f) {
    // Each mean takes seven characters, the distance between the chapter numbers in this heading.
    std::string out = "chapter        1      2      3      4      5      6      7  events\n";
    out += "planning ";
    for (double m : f.chapter_mean) out += Format(" %5.1f ", m);
    out += Format(" %5.1f\n", f.event_mean);
    out += "random   ";
    for (double m : f.random_chapter_mean) out += Format(" %5.1f ", m);
    out += Format(" %5.1f\n", f.random_event_mean);
    out += Format("lowest stage: %s, won in %.0f %%\n", f.lowest_stage.c_str(), f.lowest);
    if (f.problems.empty()) out += "every figure is met\n";
    for (const std::string& p : f.problems) out += "not met: " + p + "\n";
    return out;
}

// ---------------------------------------------------------------- the plot

std::string Report_Svg(const std::vector<Stage_Result>& stages) {
    // Stage numbers along x (the event maps after a gap), win rate up y.
    // The few event maps get wider slots than the 420 stages.
    const double left = 56, right = 16, top = 40, bottom = 56, height = 300, step = 2.0, event_step = 4.0, gap = 16;
    int main_count = 0, event_count = 0;
    for (const Stage_Result& s : stages) (s.event ? event_count : main_count)++;
    // With the full set the events start at 56 + 420 * 2 + 16 = 912.
    const double events_x = left + main_count * step + gap;
    const double width = main_count * step + gap + event_count * event_step;
    // Half a slot is added to put each point in the middle of its slot: the first stage is at x =
    // 57.
    auto x_of = [&](const Stage_Result& s, int index_in_run) {
        return s.event ? events_x + (index_in_run + 0.5) * event_step : left + (index_in_run + 0.5) * step;
    };
    // SVG's y grows downwards, so 100 % is at 40, 25 % at 265 and 0 % at 340.
    auto y_of = [&](double rate) { return top + height * (1 - rate / 100); };
    std::string out;
    out += Format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\" "
        "font-family=\"sans-serif\" font-size=\"12\">\n",
        left + width + right, top + height + bottom, left + width + right, top + height + bottom);
    // Comes first because SVG paints in document order and this would cover whatever stood before
    // it.
    out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    out += Format(
        "<text x=\"%.1f\" y=\"22\" font-size=\"15\">Stages won over %d seeds: the planning bot and the random bot"
        "</text>\n",
        left, stages.empty() ? 0 : stages.front().plan.games);
    // Chapter bands, with the planning bot's chapter mean as a dashed line.
    struct Band {
        const char* label;
        int first, count, chapter;  // chapter 0: the events
    };
    std::vector<Band> bands;
    // The counts stay 0 until the loop below works them out.
    for (int c = 1; c <= 7; ++c) bands.push_back({"", (c - 1) * kChapter_Size, 0, c});
    bands.push_back({"events", 0, 0, 0});
    const Report_Figures figures = Report_Check(stages);
    for (Band& b : bands) {
        // With 150 main stages chapter 3 starts at 120 and gets 30, while chapter 4 would get -30
        // and is raised to 0 and skipped. Bands go by position, so they match the chapter means
        // only when the run has every stage in order.
        b.count = b.chapter == 0 ? event_count : std::max(0, std::min(kChapter_Size, main_count - b.first));
        if (b.count == 0) continue;
        const double x0 = b.chapter ? left + b.first * step : events_x;
        const double w = b.count * (b.chapter ? step : event_step);
        out += Format("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"%s\"/>\n", x0, top, w, height,
                      b.chapter % 2 ? "#eef1f6" : "#e1e6ee");
        const std::string label = b.chapter ? "chapter " + std::to_string(b.chapter) : std::string(b.label);
        out += Format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">%s</text>\n", x0 + w / 2, top + height + 18,
                      label.c_str());
        const double mean = b.chapter ? figures.chapter_mean[b.chapter - 1] : figures.event_mean;
        out += Format(
            "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#1f4e8c\" stroke-width=\"1.5\" "
            "stroke-dasharray=\"5,3\"/>\n",
            x0, y_of(mean), x0 + w, y_of(mean));
    }
    // The rate axis and the targets: every stage above 25 %, chapter 1 above 90 %.
    for (int r = 0; r <= 100; r += 25) {
        out += Format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#b8bfcc\" stroke-width=\"0.5\"/>\n", left,
                      y_of(r), left + width, y_of(r));
        // y is the text's baseline; 4 more puts the label roughly level with its line.
        out += Format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\">%d %%</text>\n", left - 6, y_of(r) + 4, r);
    }
    out += Format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#c0392b\" stroke-width=\"1\"/>\n", left,
                  y_of(kEvery_Stage), left + width, y_of(kEvery_Stage));
    // Spans the first 60 slots only, as this target holds for chapter 1 alone.
    out += Format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#c0392b\" stroke-width=\"1\"/>\n", left,
                  y_of(kChapter_One), left + kChapter_Size * step, y_of(kChapter_One));
    // One line per bot and run of stages.
    const struct {
        const char* colour;
        bool plan;
    } series[] = {{"#e08a1e", false}, {"#1f4e8c", true}};
    for (const auto& line : series) {
        for (bool event : {false, true}) {
            std::string points;
            int index = 0;
            for (const Stage_Result& s : stages) {
                if (s.event != event) continue;
                const double rate = line.plan ? s.plan.Win_Rate() : s.random.Win_Rate();
                points += Format("%s%.1f,%.1f", points.empty() ? "" : " ", x_of(s, index++), y_of(rate));
            }
            if (points.empty()) continue;
            out += Format("<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"1.2\" points=\"%s\"/>\n", line.colour,
                          points.c_str());
        }
    }
    out +=
        Format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">stage number</text>\n", left + width / 2, top + height + 40);
    // Placed from the right edge; its text shares a baseline with the axis title, 36 + 4 being the
    // title's 40.
    const double lx = left + width - 330, ly = top + height + 36;
    out += Format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#1f4e8c\" stroke-width=\"2\"/>\n", lx, ly,
                  lx + 20, ly);
    out += Format("<text x=\"%.1f\" y=\"%.1f\">planning bot (dashed: chapter mean)</text>\n", lx + 26, ly + 4);
    out += Format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#e08a1e\" stroke-width=\"2\"/>\n", lx + 240, ly,
                  lx + 260, ly);
    out += Format("<text x=\"%.1f\" y=\"%.1f\">random bot</text>\n", lx + 266, ly + 4);
    out += "</svg>\n";
    return out;
}

}  // namespace stagegen
