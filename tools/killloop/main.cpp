// The whole-game kill loop: runs the headless game (build*/host/quillon) on one save folder with
// a script that takes the daily bonus, buys jewels and a sale package through the stand-in host,
// plays stage 1 and saves; kills it at random moments; and after each kill loads a copy of the
// folder as the next launch would, checking that nothing paid for or earned is lost.
//
// What the killed game had made durable comes from its own log: "root.txt : saving <state>" then
// "root.txt : saved" for each save, "Purchase : ... record N being written" then "record N on
// disk" for each purchase paid. After a kill the next launch must hold exactly the last saved
// state, or the one being saved when the kill came, plus every purchase on disk that it does not
// hold yet (a purchase still being written may be there or not); stage, stars, jewels and every
// item count must match exactly, and unlimited hearts bought must last as long as they were paid
// for. No file may be found damaged.
//
//   killloop [--kills N] [--seed S] [--profile NAME] [--quillon PATH] [--keep DIR] [--shots DIR] [--verbose]
// (NAME: the stand-in host's profile; by default runs are signed out and signed in by turns. DIR
// of --shots: screenshots of the first, whole run, every half second).
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Atomic_File.h"
#include "Byte_Codec.h"
#include "Info.h"
#include "Purchase_Ledger.h"
#include "Remote_Config.h"
#include "Save_File.h"
#include "engine/clock.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace {

// Runs 20 minutes apart, a new day every four runs: the daily bonus comes due again and again,
// and the next launch comes while the unlimited hearts bought in the last run still run.
constexpr int64_t kFirstTime = 1798761600;  // 2027-01-01 00:00 UTC
int64_t Run_Time(int run) { return kFirstTime + (run / 4) * 86400 + (run % 4) * 1200; }

constexpr int kFrames = 7000;

// The player's day: the map, the store, the sale, stage 1. Taps land where nothing is when a
// popup they are meant for is not there.
const char kScript[] =
    "400 tap 240 275\n"   // Start on the title
    "470 tap 435 560\n"   // the daily bonus's close (credits as OK does), when it shows
    "520 tap 100 740\n"   // the jewel bar: the store
    "570 tap 350 276\n"   // buy the 50-jewel pack
    "640 tap 435 645\n"   // close the store
    "700 tap 420 70\n"    // the sale button: the package
    "760 tap 240 185\n"   // buy it
    "830 tap 435 645\n"   // close it
    "1200 tap 232 390\n"  // stage 1 on the map
    "1300 tap 240 225\n"  // its Start
    "1650 tap 240 215\n"  // the tutorial's two pages (later runs: a tap on the board)
    "1800 tap 240 215\n";

// Then swaps tried across the board, each cell dragged into its right-hand neighbour.
std::string Script() {
    std::string s = kScript;
    int frame = 1950;
    for (int row = 0; row < 7; ++row) {
        const int y = 564 - 52 * row;
        for (int col = 0; col < 6; ++col, frame += 45) {
            const int x = 84 + 52 * col;
            s += std::to_string(frame) + " drag " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 52) +
                 " " + std::to_string(y) + " 6\n";
        }
    }
    return s;
}

struct State {
    int32_t stage = 0, jewels = 0, items[7] = {0, 0, 0, 0, 0, 0, 0}, stars = 0;
    uint32_t purchases = 0, daily = 0;
    bool Same(const State& o) const {
        if (stage != o.stage || jewels != o.jewels || stars != o.stars) return false;
        for (int i = 0; i < 7; ++i) {
            if (items[i] != o.items[i]) return false;
        }
        return true;
    }
    std::string Text() const {
        char b[200];
        std::snprintf(b, sizeof b, "stage %d, jewels %d, items %d %d %d %d %d %d %d, stars %d, purchases to %u", stage, jewels,
                      items[0], items[1], items[2], items[3], items[4], items[5], items[6], stars, purchases);
        return b;
    }
};

struct Paid {
    uint32_t number = 0;
    int32_t product = 0, jewels = 0;
    int64_t at = 0;
};

// What a paid purchase adds to a state.
State Plus(State s, const Paid& p) {
    s.jewels += p.jewels;
    if (p.product == 5) {
        s.items[4] += 2;  // cross hammers
        s.items[1] += 2;  // moves boosters
    } else if (p.product == 6) {
        s.items[5] += 3;  // rainbow hammers
        s.items[0] += 3;  // colour boosters
    }
    if (p.number > s.purchases) s.purchases = p.number;
    return s;
}

bool Parse_State(const char* text, State& s) {
    return std::sscanf(text, "stage %d, jewels %d, items %d %d %d %d %d %d %d, stars %d, purchases to %u, daily bonus %u",
                       &s.stage, &s.jewels, &s.items[0], &s.items[1], &s.items[2], &s.items[3], &s.items[4], &s.items[5],
                       &s.items[6], &s.stars, &s.purchases, &s.daily) == 12;
}

// What one run's log says.
struct Run_Log {
    bool saved = false;
    State last_saved;
    bool pending = false;  // a save begun and not finished when the game stopped
    State being_saved;
    std::map<uint32_t, Paid> on_disk, being_written;
    int lines = 0, saves = 0, stage_won = 0, owed_credited = 0, daily_taken = 0;
    bool damaged = false;
    std::string damage;

    void Line(const std::string& line) {
        ++lines;
        const char* l = line.c_str();
        if (const char* p = std::strstr(l, "root.txt : saving ")) {
            if (Parse_State(p + std::strlen("root.txt : saving "), being_saved)) pending = true;
        } else if (std::strstr(l, "root.txt : saved")) {
            if (pending) {
                if (saved && being_saved.daily != last_saved.daily) ++daily_taken;
                last_saved = being_saved;
                saved = true;
                ++saves;
            }
            pending = false;
        } else if (const char* p = std::strstr(l, "Purchase : product ")) {
            Paid paid;
            long long at = 0;
            if (std::sscanf(p, "Purchase : product %d paid, %d jewels at %lld, record %u being written", &paid.product,
                            &paid.jewels, &at, &paid.number) == 4) {
                paid.at = at;
                being_written[paid.number] = paid;
            }
        } else if (const char* p = std::strstr(l, "Purchase : record ")) {
            uint32_t n = 0;
            if (std::sscanf(p, "Purchase : record %u on disk", &n) == 1 && std::strstr(p, "on disk") &&
                !std::strstr(p, "not on disk") && being_written.count(n)) {
                on_disk[n] = being_written[n];
                being_written.erase(n);
            }
            if (std::strstr(p, "credited at launch")) ++owed_credited;
        }
        // The stage result's line: the stage was won.
        if (std::strstr(l, "TOTAL COOUNT")) ++stage_won;
        if (std::strstr(l, "moved aside") || std::strstr(l, "checksum does not match") ||
            std::strstr(l, "previous good version is loaded") || std::strstr(l, "damaged, not used")) {
            damaged = true;
            damage = line;
        }
    }
};

// ---- the configuration server's reply ----

// Its time decides the day of the daily bonus and which package is on sale. The game reads it
// through the host's stand-in configuration server (--config).
std::string Config_Reply(int64_t t) {
    char json[1024];
    std::snprintf(json, sizeof json,
                  "{\"time\":%" PRId64
                  ",\"couponNotice_kr\":\"\",\"couponNotice_en\":\"\","
                  "\"jewel01BonusPercent\":10,\"jewel02BonusPercent\":10,\"jewel03BonusPercent\":10,"
                  "\"jewel04BonusPercent\":10,\"jewel05BonusPercent\":10,\"packageSellStat\":%d,"
                  "\"packageSellEndtime\":%" PRId64
                  ",\"giftCode\":\"NONE\",\"giftItemType\":0,"
                  "\"giftItemCount\":0,\"giftEndtime\":0,\"eventStageStat\":0,\"eventStageEndtime\":0}",
                  t, static_cast<int>(1 + (t / 86400) % 2), t + 86400);
    return gorvanta_encode(reinterpret_cast<const unsigned char*>(json), static_cast<unsigned>(std::strlen(json)));
}

// ---- files ----

bool Write_File(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

std::string Read_File(const std::string& path) {
    std::string out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return out;
}

void Remove_Tree(const std::string& path) {
    if (DIR* d = ::opendir(path.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (n == "." || n == "..") continue;
            struct stat st;
            const std::string p = path + "/" + n;
            if (::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
                Remove_Tree(p);
            } else {
                ::unlink(p.c_str());
            }
        }
        ::closedir(d);
    }
    ::rmdir(path.c_str());
}

// The regular files of one folder into another (empty) one.
void Copy_Folder(const std::string& from, const std::string& to) {
    Remove_Tree(to);
    ::mkdir(to.c_str(), 0755);
    if (DIR* d = ::opendir(from.c_str())) {
        while (dirent* e = ::readdir(d)) {
            struct stat st;
            const std::string p = from + e->d_name;
            if (::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode)) Write_File(to + e->d_name, Read_File(p));
        }
        ::closedir(d);
    }
}

std::string Make_Temp(const char* base) {
    std::string t = std::string(base) + "/quillon_killloop_XXXXXX";
    std::vector<char> b(t.begin(), t.end());
    b.push_back(0);
    if (!::mkdtemp(b.data())) return "";
    return std::string(b.data()) + "/";
}

// ---- the game in this process: seeding the save folder and loading it as a launch does ----

eng::FakeClock* g_Clock = nullptr;
std::vector<std::string> g_Load_Log;

void Use_Folder(const std::string& folder, int64_t now) {
    eng::rt().files().setWritablePath(folder);
    g_Clock->setSeconds(now);
    g_Clock->setUtcOffsetMinutes(eng::SystemClock().utcOffsetMinutes(now));
}

// A player at stage 30 (so the sale shows) who has not yet played stage 1 for stars.
void Seed(const std::string& folder) {
    Use_Folder(folder, kFirstTime);
    g_Info = Info();
    g_Purchase_Ledger.Reset();
    g_Info.Get_Option()->Set_Language(13);
    g_Info.Get_Option()->Save();
    g_Info.Set_Stage(30);
    g_Info.Set_Stage_Select(0);
    g_Info.Set_Heart(5);
    g_Info.Set_Jewel(100);
    for (int s = 1; s < 30; ++s) {
        g_Info.Set_Map_Rank(static_cast<uint16_t>(s), 1);
        g_Info.Set_Map_Score(static_cast<uint16_t>(s), 1000);
    }
    g_Info.Save();
}

struct Launch {
    State state;
    float hearts = 0;  // unlimited-heart seconds left
};

Launch Load_As_Next_Launch(const std::string& folder, const std::string& scratch, int64_t now) {
    Copy_Folder(folder, scratch);
    Use_Folder(scratch, now);
    g_Load_Log.clear();
    g_Info = Info();
    g_Purchase_Ledger.Reset();
    Atomic_File_Remove_Leftovers(scratch);
    g_Info.Load();
    Launch l;
    l.state.stage = g_Info.Get_Stage();
    l.state.jewels = g_Info.Get_Jewel();
    const int32_t items[7] = {g_Info.Get_Item_Color_Count(),        g_Info.Get_Item_Move_Count(),
                              g_Info.Get_Item_Special_Count(),      g_Info.Get_Item_Hammer_Count(),
                              g_Info.Get_Item_Hammer_Cross_Count(), g_Info.Get_Item_Hammer_Color_Count(),
                              g_Info.Get_Item_Tong_Count()};
    for (int i = 0; i < 7; ++i) l.state.items[i] = items[i];
    for (int c = 0; c < 7; ++c) l.state.stars += g_Info.Get_Star_CHAR(c);
    l.state.purchases = g_Purchase_Ledger.Credited_Through();
    l.hearts = g_Info.Load_HI();
    return l;
}

// ---- one run of the game ----

struct Child_Run {
    Run_Log log;
    bool killed = false;
};

// When to kill: after the n-th line of the log, or just after the n-th line announcing a write
// (the kill then lands inside it); 0: never.
struct Kill_Point {
    enum Kind { Line, Save, Record } kind = Line;
    int n = 0;
};

Child_Run Run_Game(const std::string& quillon, const std::vector<std::string>& args, Kill_Point kill,
                   const std::string& logPath) {
    Child_Run r;
    int pipefd[2];
    if (::pipe2(pipefd, O_CLOEXEC) != 0) std::exit(2);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipefd[1], 1);
        ::dup2(pipefd[1], 2);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(quillon.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::execv(quillon.c_str(), argv.data());
        _exit(127);
    }
    ::close(pipefd[1]);
    FILE* in = ::fdopen(pipefd[0], "r");
    FILE* out = std::fopen(logPath.c_str(), "w");
    char* line = nullptr;
    size_t cap = 0;
    ssize_t n;
    int seen = 0;
    while ((n = ::getline(&line, &cap, in)) > 0) {
        if (out) std::fwrite(line, 1, static_cast<size_t>(n), out);
        std::string l(line, static_cast<size_t>(n));
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
        r.log.Line(l);
        if (kill.kind == Kill_Point::Save && l.find("root.txt : saving ") != std::string::npos) ++seen;
        if (kill.kind == Kill_Point::Record && l.find(" being written") != std::string::npos) ++seen;
        const int at = kill.kind == Kill_Point::Line ? r.log.lines : seen;
        // What the game wrote before it died is all still in the pipe: read on to the end.
        if (!r.killed && kill.n > 0 && at >= kill.n) {
            ::kill(pid, SIGKILL);
            r.killed = true;
        }
    }
    std::free(line);
    std::fclose(in);
    if (out) std::fclose(out);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!r.killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        std::fprintf(stderr, "the game ended on its own with status %d (log %s)\n", status, logPath.c_str());
        std::exit(1);
    }
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    int kills = 300;
    unsigned seed = 1;
    bool verbose = false;
    std::string quillon = QUILLON_HOST_BINARY;
    std::string keep;
    std::string profile;  // empty: signed out and signed in, by turns
    std::string shots;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--kills") {
            kills = std::atoi(next().c_str());
        } else if (a == "--seed") {
            seed = static_cast<unsigned>(std::strtoul(next().c_str(), nullptr, 10));
        } else if (a == "--quillon") {
            quillon = next();
        } else if (a == "--keep") {
            keep = next();
        } else if (a == "--shots") {
            shots = next();
        } else if (a == "--profile") {
            profile = next();
        } else if (a == "--verbose") {
            verbose = true;
        } else {
            std::fprintf(stderr,
                         "usage: killloop [--kills N] [--seed S] [--profile NAME] [--quillon PATH] [--keep DIR] "
                         "[--shots DIR] [--verbose]\n");
            return 2;
        }
    }
    if (kills < 1) kills = 1;

    // The save folder on a real disk, where a sync takes its time and kills land inside writes.
    const std::string work = keep.empty() ? Make_Temp("/tmp") : (keep.back() == '/' ? keep : keep + "/");
    if (work.empty()) return 2;
    ::mkdir(work.c_str(), 0755);
    const std::string save = work + "save/";
    const std::string scratch = work + "next_launch/";
    const std::string logs = work + "logs/";
    Remove_Tree(save.substr(0, save.size() - 1));
    ::mkdir(save.c_str(), 0755);
    ::mkdir(logs.c_str(), 0755);
    const std::string script = work + "script.txt";
    Write_File(script, Script());

    auto clock = std::make_unique<eng::FakeClock>();
    g_Clock = clock.get();
    eng::rt().setClock(std::move(clock));
    eng::setLogSink([](const std::string& line) { g_Load_Log.push_back(line); });
    Seed(save);

    const std::string config = work + "config.txt";
    std::mt19937 random(seed);
    auto args_for = [&, profile](int run, const std::string& folder) {
        return std::vector<std::string>{"--headless",
                                        "--frames",
                                        std::to_string(kFrames),
                                        "--start-time",
                                        std::to_string(Run_Time(run)),
                                        "--save-dir",
                                        folder,
                                        "--script",
                                        script,
                                        "--config",
                                        config,
                                        "--host-profile",
                                        !profile.empty() ? profile
                                        : run % 2        ? "signed-in"
                                                         : "signed-out"};
    };
    // No daily notices over the map: they would stand where the script's taps go.
    auto set_day = [&](int run, const std::string& folder) {
        const eng::LocalDate d = g_Clock->localDate(Run_Time(run));
        Byte_Writer w;
        for (int i = 0; i < 3; ++i) {
            w.I32(d.year);
            w.I32(d.month);
            w.I32(d.day);
        }
        Write_File(folder + "Day.txt", std::string(w.Data().begin(), w.Data().end()));
        Write_File(config, Config_Reply(Run_Time(run)));
    };

    // A whole run first: how many lines it writes, so kills can fall anywhere in one.
    const std::string calibration = work + "calibration/";
    Copy_Folder(save, calibration);
    {
        set_day(0, calibration);
        std::vector<std::string> a = args_for(0, calibration);
        if (!shots.empty()) a.insert(a.end(), {"--screenshot", shots, "--every", "30"});
        const Child_Run whole = Run_Game(quillon, a, Kill_Point(), logs + "calibration.log");
        if (whole.log.on_disk.size() < 2 || whole.log.stage_won < 1 || whole.log.daily_taken < 1) {
            std::fprintf(stderr, "the script does not do what it should (purchases %zu, stage won %d, daily %d): see %s\n",
                         whole.log.on_disk.size(), whole.log.stage_won, whole.log.daily_taken,
                         (logs + "calibration.log").c_str());
            return 1;
        }
        std::printf("a whole run: %d log lines, %d saves, %zu purchases, stage 1 won, daily bonus taken\n", whole.log.lines,
                    whole.log.saves, whole.log.on_disk.size());
        // A third of the kills anywhere, a third inside a save, a third inside a purchase's record.
        auto pick = [&]() {
            Kill_Point k;
            k.kind = static_cast<Kill_Point::Kind>(std::uniform_int_distribution<int>(0, 2)(random));
            const int most = k.kind == Kill_Point::Line   ? whole.log.lines
                             : k.kind == Kill_Point::Save ? whole.log.saves
                                                          : static_cast<int>(whole.log.on_disk.size());
            k.n = std::uniform_int_distribution<int>(1, std::max(1, most))(random);
            return k;
        };
        Remove_Tree(calibration.substr(0, calibration.size() - 1));

        Launch base = Load_As_Next_Launch(save, scratch, Run_Time(0));
        int64_t hearts_until = 0;  // the latest end of unlimited hearts paid for
        int failures = 0, mid_save = 0, mid_record = 0, paid = 0, owed = 0, won = 0, daily = 0, natural = 0;
        int killed = 0, run = 0;
        // Runs that end before their kill point do not count: as many kills as asked for.
        for (; killed < kills && run < 3 * kills; ++run) {
            set_day(run, save);
            const std::string log = logs + "run_" + std::to_string(run) + ".log";
            const Child_Run r = Run_Game(quillon, args_for(run, save), pick(), log);
            natural += r.killed ? 0 : 1;
            killed += r.killed ? 1 : 0;
            mid_save += r.log.pending ? 1 : 0;
            mid_record += r.log.being_written.empty() ? 0 : 1;
            paid += static_cast<int>(r.log.on_disk.size());
            owed += r.log.owed_credited;
            won += r.log.stage_won;
            daily += r.log.daily_taken;
            for (const auto& p : r.log.on_disk) {
                if (p.second.product >= 5) hearts_until = std::max<int64_t>(hearts_until, p.second.at + 7200);
            }

            const int64_t next = Run_Time(run + 1);
            const Launch l = Load_As_Next_Launch(save, scratch, next);
            // What may be on disk: the last save, or the one under way; with every purchase on disk
            // that it does not hold, and perhaps the one still being written.
            std::vector<State> allowed;
            std::vector<State> starts{r.log.saved ? r.log.last_saved : base.state};
            if (r.log.pending) starts.push_back(r.log.being_saved);
            for (State s : starts) {
                for (const auto& p : r.log.on_disk) {
                    if (p.first > s.purchases) s = Plus(s, p.second);
                }
                allowed.push_back(s);
                for (const auto& p : r.log.being_written) {
                    if (p.first > s.purchases) allowed.push_back(Plus(s, p.second));
                }
            }
            bool ok = false;
            for (const State& s : allowed) ok = ok || (s.Same(l.state) && s.purchases == l.state.purchases);
            std::string why;
            if (!ok) {
                why = "next launch has " + l.state.Text() + "; expected";
                for (const State& s : allowed) why += "\n      " + s.Text();
            }
            const float hearts_owed = static_cast<float>(hearts_until - next);
            if (hearts_owed > 1 && l.hearts < hearts_owed - 1) {
                why += (why.empty() ? "" : "; ") + std::string("unlimited hearts ") + std::to_string(l.hearts) + " s left of " +
                       std::to_string(hearts_owed) + " s paid for";
            }
            for (const std::string& line : g_Load_Log) {
                if (line.find("moved aside") != std::string::npos || line.find("checksum does not match") != std::string::npos) {
                    why += (why.empty() ? "" : "; ") + std::string("a file was damaged: ") + line;
                }
            }
            if (r.log.damaged) why += (why.empty() ? "" : "; ") + std::string("the game found ") + r.log.damage;
            if (!why.empty()) {
                ++failures;
                std::printf("run %d (%s): %s\n    log: %s\n", run, r.killed ? "killed" : "ran to its end", why.c_str(),
                            log.c_str());
            } else if (verbose) {
                std::printf("run %d: %s, %d lines, %s\n", run, r.killed ? "killed" : "whole", r.log.lines,
                            l.state.Text().c_str());
            }
            // The next run starts from what is really there, so a loss is reported once.
            base = l;
        }
        std::printf(
            "%d kills in %d runs on one save folder (%d runs ended before their kill): %d inside a save, %d "
            "inside a purchase's record; %d purchases paid, %d credited by the next launch, %d wins of stage 1, "
            "%d daily bonuses taken; %d losses\n",
            killed, run, natural, mid_save, mid_record, paid, owed, won, daily, failures);
        if (keep.empty() && failures == 0) Remove_Tree(work.substr(0, work.size() - 1));
        return failures == 0 ? 0 : 1;
    }
}
