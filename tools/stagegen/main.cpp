// stagegen: writes every stage map set from the recipe tables, or checks that the shipped
// files are exactly what the recipes make.
//
//   stagegen --out <dir>      write the 435 sets (Map_001..420, Event_Map_001..015) into <dir>
//   stagegen --check <dir>    regenerate into a temporary folder and compare with <dir> byte for byte
//   stagegen --show <n>|e<n>  print one stage (e<n>: event map n)
//   stagegen --summary        the difficulty figures of each chapter
//   --recipes <file>          (before the others) recipe lines to use instead of the table's:
//                             "<n><TAB><recipe>" or "e<n><TAB><recipe>", for trying changes
//
// Three-star scores come from the difficulty report beside the recipes (difficulty.csv, made
// by board_sweep --report) for every stage it lists and whose recipe names none.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Stage_Gen.h"
#include "Stage_Map_Writer.h"
#include "Stage_Report.h"

namespace {

// Both parts are needed to name a set: stage 3 and event map 3 are different maps.
struct Set_Id {
    int number;
    bool event;
};

// Calls f for every set, main stages first, and returns true only if all calls did. f stands
// before && ok on purpose: the other way round, the first failure would stop all later calls.
template <class F>
bool For_Each_Set(F f) {
    bool ok = true;
    for (int n = 1; n <= stagegen::kStage_Count; ++n) ok = f(Set_Id{n, false}) && ok;
    for (int n = 1; n <= stagegen::kEvent_Count; ++n) ok = f(Set_Id{n, true}) && ok;
    return ok;
}

// Binary mode keeps the bytes as they are, which the comparison in Check relies on. *out is left
// alone when the file can't be opened.
bool Read_File(const std::string& path, std::string* out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

// The report's three-star score of a stage, 0 when it has none (no report, or never won).
int Three_Star(Set_Id id) {
    // Runs on the first call only, so the table is read once for all sets. The vector is never
    // freed and lives until the program ends.
    static std::vector<stagegen::Stage_Result>* report = [] {
        auto* r = new std::vector<stagegen::Stage_Result>();
        std::string text, error;
        const std::string path = stagegen::Report_Csv_Path();
        // A missing table is passed over in silence. A malformed one prints one message and leaves
        // the list empty, so every stage gets 0.
        if (Read_File(path, &text) && !stagegen::Read_Report_Csv(text, r, &error)) {
            std::fprintf(stderr, "%s: %s; three-star scores from the moves\n", path.c_str(), error.c_str());
        }
        return r;
    }();
    for (const stagegen::Stage_Result& s : *report) {
        if (s.number == id.number && s.event == id.event) return s.three_star;
    }
    return 0;
}

// Recipes given on the command line, in place of the table's.
std::map<std::pair<int, bool>, std::string> g_Trial_Recipes;

// Stops at the first unknown stage, but the recipe words themselves are not looked at until Build
// runs.
bool Read_Trial_Recipes(const std::string& path) {
    std::ifstream f(path);
    if (!f) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    std::string line;
    while (std::getline(f, line)) {
        const size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
        const bool event = line[0] == 'e';
        // atoi stops at the tab: "e3" followed by a tab gives event map 3. Text without a number
        // gives 0, for which Recipe_Of returns null.
        const int n = std::atoi(line.c_str() + (event ? 1 : 0));
        if (!stagegen::Recipe_Of(n, event)) {
            std::fprintf(stderr, "%s: no such stage: %s\n", path.c_str(), line.substr(0, tab).c_str());
            return false;
        }
        // If a stage is listed twice, the later line wins.
        g_Trial_Recipes[{n, event}] = line.substr(tab + 1);
    }
    return true;
}

// The pointer may lead into g_Trial_Recipes, so the map must not change while it is in use; main
// fills it before running any command.
const char* Recipe(Set_Id id) {
    const auto it = g_Trial_Recipes.find({id.number, id.event});
    return it != g_Trial_Recipes.end() ? it->second.c_str() : stagegen::Recipe_Of(id.number, id.event);
}

bool Build(Set_Id id, Stage_Map* map) {
    std::string error;
    if (stagegen::Build_Stage(Recipe(id), id.number, id.event, map, &error, Three_Star(id))) { return true; }
    std::fprintf(stderr, "%s %d: %s\n", id.event ? "event map" : "stage", id.number, error.c_str());
    return false;
}

// File names are appended directly to the result, so "out" has to become "out/". An empty name
// stays empty, rather than turning into the root folder.
std::string Folder(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// A set that fails is reported and the rest are still written, so one run shows every broken
// recipe.
bool Write_All(const std::string& dir) {
    return For_Each_Set([&](Set_Id id) {
        Stage_Map map;
        if (!Build(id, &map)) return false;
        std::string error;
        if (!Write_Stage_Map(map, dir, id.number, id.event, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        return true;
    });
}

// Returns 0 when all files match, 1 when something differs or could not be made, and 2 without a
// temporary folder.
int Check(const std::string& shipped) {
    const char* tmp_env = std::getenv("TMPDIR");
    std::string templ = std::string(tmp_env && *tmp_env ? tmp_env : "/tmp") + "/stagegen.XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable buffer that ends in a zero byte.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data())) {
        std::perror("mkdtemp");
        return 2;
    }
    const std::string dir = Folder(buf.data());
    // A failure doesn't end the check here: the comparison still has to run, and it also clears
    // the temporary folder.
    bool ok = Write_All(dir);
    int differ = 0;
    For_Each_Set([&](Set_Id id) {
        const Stage_Map_Names names = Stage_Map_File_Names(id.number, id.event);
        for (const std::string* name : {&names.Main, &names.Direction, &names.Area}) {
            std::string made, have;
            const bool made_ok = Read_File(dir + *name, &made);
            if (!Read_File(shipped + *name, &have)) {
                std::fprintf(stderr, "missing: %s%s\n", shipped.c_str(), name->c_str());
                ++differ;
            } else if (!made_ok || made != have) {
                std::fprintf(stderr, "differs from its recipe: %s%s\n", shipped.c_str(), name->c_str());
                ++differ;
            }
            // Has to happen for matching files too, because rmdir below only removes an empty
            // folder.
            std::remove((dir + *name).c_str());
        }
        return true;
    });
    rmdir(dir.c_str());
    if (!ok || differ) {
        std::fprintf(stderr, "%d files differ; run stagegen --out %s to regenerate\n", differ, shipped.c_str());
        return 1;
    }
    std::printf("all %d stage sets match their recipes\n", stagegen::kStage_Count + stagegen::kEvent_Count);
    return 0;
}

int Show(const char* which) {
    // "e3" gives event map 3 and "12" stage 12; a word that isn't a number gives 0 and is refused
    // below.
    Set_Id id{std::atoi(which[0] == 'e' ? which + 1 : which), which[0] == 'e'};
    if (!stagegen::Recipe_Of(id.number, id.event)) {
        std::fprintf(stderr, "no such stage: %s\n", which);
        return 2;
    }
    // Printed before building, so the recipe can be seen even when it fails to build.
    std::printf("%s\n", Recipe(id));
    Stage_Map map;
    if (!Build(id, &map)) return 1;
    std::printf("%s", stagegen::Show_Stage(map).c_str());
    return 0;
}

// The first stage that fails to build ends the table, since its chapter's means would be
// incomplete.
int Summary() {
    std::printf("chapter  moves  moves/area  colours  areas  multi  goal-count  obstacles  links  sideways\n");
    for (int ch = 0; ch <= 7; ++ch) {
        double moves = 0, per_area = 0, colours = 0, areas = 0, goal = 0, obstacles = 0;
        int multi = 0, links = 0, sideways = 0, n = 0;
        const bool event = ch == 7;
        // ch counts from 0, so ch = 2 is chapter 3 with stages 121 to 180; ch = 7 is the event
        // maps.
        const int first = event ? 1 : ch * stagegen::kChapter_Size + 1;
        const int last = event ? stagegen::kEvent_Count : first + stagegen::kChapter_Size - 1;
        for (int s = first; s <= last; ++s) {
            Stage_Map map;
            if (!Build(Set_Id{s, event}, &map)) return 1;
            ++n;
            moves += map.Header.Moves;
            per_area += static_cast<double>(map.Header.Moves) / map.Area_Total;
            colours += map.Header.Block_Kind_Count;
            areas += map.Area_Total;
            multi += map.Area_Total > 1;
            // The type test looks at the first target for each t, so a stage whose first target
            // has type 10 adds nothing at all.
            for (const Target_Info& t : map.Header.Target) goal += t.Count > 0 && map.Header.Target[0].Type != 10 ? t.Count : 0;
            bool side = false;
            for (int a = 0; a < map.Area_Total; ++a) {
                const DATA_AREA_INFO& info = map.Area[a];
                // Counts areas that have a connection, not the connections themselves.
                links += info.Connect_Count > 0;
                for (int i = 0; i < MAP_CELLS; ++i) {
                    // i runs over the cells nine to a row, so 40 becomes 4 and 4. Unused cells
                    // don't count.
                    if (!info.Is_Used(i / 9, i % 9)) continue;
                    const int b = info.Base.Code[i];
                    // One cell can add up to three, one each for base, top and bottom: base code
                    // 15 under a non-zero top code adds 2.
                    obstacles += (b >= 10 && b <= 19) || b == 30 || (b >= 90 && b <= 100) || b >= 140;
                    obstacles += info.Top->Code[i] != 0;
                    obstacles += info.Bottom->Code[i] != 0;
                    side = side || info.Direction->Code[i] != MAP_DIRECTION_DOWN;
                }
            }
            // Adds one per stage, however many of its cells point another way.
            sideways += side;
        }
        // multi, links and sideways are totals; the other columns are means per stage.
        std::printf("%-7s  %5.1f  %10.1f  %7.2f  %5.2f  %5d  %10.1f  %9.1f  %5d  %8d\n",
                    event ? "events" : std::to_string(ch + 1).c_str(), moves / n, per_area / n, colours / n, areas / n, multi,
                    goal / n, obstacles / n, links, sideways);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--recipes") == 0) {
        if (!Read_Trial_Recipes(argv[2])) return 2;
        // Drops the option and its file, so the tests below find the command in argv[1] with or
        // without trial recipes.
        argc -= 2;
        argv += 2;
    }
    if (argc == 3 && std::strcmp(argv[1], "--out") == 0) {
        // The result isn't used, because mkdir also fails when the folder already exists. Only the
        // last folder of the path is created.
        mkdir(argv[2], 0755);
        return Write_All(Folder(argv[2])) ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--check") == 0) return Check(Folder(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--show") == 0) return Show(argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "--summary") == 0) return Summary();
    std::fprintf(stderr, "usage: stagegen [--recipes <file>] --out <dir> | --check <dir> | --show <n>|e<n> | --summary\n");
    return 2;
}
