// stagegen: writes every stage map set from the recipe tables, or checks that the shipped
// files are exactly what the recipes make.
//
//   stagegen --out <dir>      write the 435 sets (Map_001..420, Event_Map_001..015) into <dir>
//   stagegen --check <dir>    regenerate into a temporary folder and compare with <dir> byte for byte
//   stagegen --show <n>|e<n>  print one stage (e<n>: event map n)
//   stagegen --summary        the difficulty figures of each chapter
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Stage_Gen.h"
#include "Stage_Map_Writer.h"

namespace {

struct Set_Id {
    int number;
    bool event;
};

template <class F>
bool For_Each_Set(F f) {
    bool ok = true;
    for (int n = 1; n <= stagegen::kStage_Count; ++n) ok = f(Set_Id{n, false}) && ok;
    for (int n = 1; n <= stagegen::kEvent_Count; ++n) ok = f(Set_Id{n, true}) && ok;
    return ok;
}

bool Build(Set_Id id, Stage_Map* map) {
    std::string error;
    if (stagegen::Build_Stage(stagegen::Recipe_Of(id.number, id.event), id.number, id.event, map, &error)) return true;
    std::fprintf(stderr, "%s %d: %s\n", id.event ? "event map" : "stage", id.number, error.c_str());
    return false;
}

std::string Folder(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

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

bool Read_File(const std::string& path, std::string* out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

int Check(const std::string& shipped) {
    const char* tmp_env = std::getenv("TMPDIR");
    std::string templ = std::string(tmp_env && *tmp_env ? tmp_env : "/tmp") + "/stagegen.XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data())) {
        std::perror("mkdtemp");
        return 2;
    }
    const std::string dir = Folder(buf.data());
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
    Set_Id id{std::atoi(which[0] == 'e' ? which + 1 : which), which[0] == 'e'};
    if (!stagegen::Recipe_Of(id.number, id.event)) {
        std::fprintf(stderr, "no such stage: %s\n", which);
        return 2;
    }
    std::printf("%s\n", stagegen::Recipe_Of(id.number, id.event));
    Stage_Map map;
    if (!Build(id, &map)) return 1;
    std::printf("%s", stagegen::Show_Stage(map).c_str());
    return 0;
}

int Summary() {
    std::printf("chapter  moves  moves/area  colours  areas  multi  goal-count  obstacles  links  sideways\n");
    for (int ch = 0; ch <= 7; ++ch) {
        double moves = 0, per_area = 0, colours = 0, areas = 0, goal = 0, obstacles = 0;
        int multi = 0, links = 0, sideways = 0, n = 0;
        const bool event = ch == 7;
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
            for (const Target_Info& t : map.Header.Target) goal += t.Count > 0 && map.Header.Target[0].Type != 10 ? t.Count : 0;
            bool side = false;
            for (int a = 0; a < map.Area_Total; ++a) {
                const DATA_AREA_INFO& info = map.Area[a];
                links += info.Connect_Count > 0;
                for (int i = 0; i < MAP_CELLS; ++i) {
                    if (!info.Is_Used(i / 9, i % 9)) continue;
                    const int b = info.Base.Code[i];
                    obstacles += (b >= 10 && b <= 19) || b == 30 || (b >= 90 && b <= 100) || b >= 140;
                    obstacles += info.Top->Code[i] != 0;
                    obstacles += info.Bottom->Code[i] != 0;
                    side = side || info.Direction->Code[i] != MAP_DIRECTION_DOWN;
                }
            }
            sideways += side;
        }
        std::printf("%-7s  %5.1f  %10.1f  %7.2f  %5.2f  %5d  %10.1f  %9.1f  %5d  %8d\n",
                    event ? "events" : std::to_string(ch + 1).c_str(), moves / n, per_area / n, colours / n, areas / n, multi, goal / n, obstacles / n, links, sideways);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--out") == 0) {
        mkdir(argv[2], 0755);
        return Write_All(Folder(argv[2])) ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--check") == 0) return Check(Folder(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--show") == 0) return Show(argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "--summary") == 0) return Summary();
    std::fprintf(stderr,
                 "usage: stagegen --out <dir> | --check <dir> | --show <n>|e<n> | --summary\n");
    return 2;
}
