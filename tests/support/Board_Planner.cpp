#include "support/Board_Planner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "CBlock.h"
#include "Stage.h"
#include "engine/random.h"
#include "support/Board_Bot.h"
#include "support/Board_Goals.h"
#include "support/Board_Sim.h"

namespace test {

namespace {

// What a special left on the board is worth in later moves, roughly by what it clears.
double Special_Weight(int bomb) {
    switch (bomb) {
        case BLOCK_BOMB_LINE_COL:
        case BLOCK_BOMB_LINE_ROW: return 1.0;
        case BLOCK_BOMB_TIME: return 1.5;
        case BLOCK_BOMB_KIND: return 2.5;
        default: return 0;
    }
}

long Mix(long a, long b) {
    uint64_t h = static_cast<uint64_t>(a) * 0x9E3779B97F4A7C15ULL + static_cast<uint64_t>(b);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 32;
    return static_cast<long>(h & 0x7FFFFFFF);
}

bool Write_All(int fd, const void* data, size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

bool Read_All(int fd, void* data, size_t n) {
    char* p = static_cast<char*>(data);
    while (n > 0) {
        const ssize_t r = read(fd, p, n);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

// The swaps worth trying, best first by their worth to the goals without cascades; ties keep
// the board's order so that every run ranks alike.
std::vector<Board_Swap> Ranked(const Stage& stage, const std::set<Board_Swap>& skip, int most, double* best_worth) {
    std::vector<std::pair<double, Board_Swap>> ranked;
    for (const Board_Swap& s : Board_List_Swaps(stage)) {
        if (!skip.count(s)) ranked.push_back({Board_Swap_Worth(stage, s), s});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    if (best_worth) *best_worth = ranked.empty() ? 0 : ranked.front().first;
    std::vector<Board_Swap> out;
    for (size_t i = 0; i < ranked.size() && static_cast<int>(i) < most; ++i) out.push_back(ranked[i].second);
    return out;
}

}  // namespace

double Board_Planner::Outcome::Value() const {
    if (!matched) return -1e9;
    if (end == 1) return 1000 + moves_left;
    if (end == 2) return -1000 + 100 * progress;
    return 100 * progress + specials + 0.2 * next_worth - danger + 0.001 * score;
}

// A try in a fork that waits, once it has sent what its swap did, to be told whether to look
// further from where it stands (the parent keeps the best few this way without playing them
// again) or to go.
class Board_Planner::Fork {
public:
    Fork(Board_Planner* planner, Board_Sim* sim) : planner_(planner), sim_(sim) {}
    ~Fork() { Finish(); }
    Fork(const Fork&) = delete;
    Fork& operator=(const Fork&) = delete;

    // Forks; the copy plays `swap` to rest with the generator seeded from `stream`.
    bool Start(const Board_Swap& swap, long stream) {
        int up[2], down[2];
        if (pipe(up) != 0) return false;
        if (pipe(down) != 0) {
            close(up[0]);
            close(up[1]);
            return false;
        }
        pid_ = fork();
        if (pid_ < 0) {
            for (int fd : {up[0], up[1], down[0], down[1]}) close(fd);
            return false;
        }
        if (pid_ == 0) {
            close(up[0]);
            close(down[1]);
            for (int fd : planner_->fds_) close(fd);
            planner_->fds_.clear();
            Serve(up[1], down[0], swap, stream);
            _exit(0);
        }
        close(up[1]);
        close(down[0]);
        from_ = up[0];
        to_ = down[1];
        planner_->fds_.insert(from_);
        planner_->fds_.insert(to_);
        return Read_All(from_, &own_, sizeof own_);
    }

    const Outcome& Own() const { return own_; }

    // Has the fork try `follow_ups` swaps from its rest; the best of them, measured from the
    // same start as its own.
    bool Deepen(int follow_ups, Outcome* best, Plan_Stats* stats) {
        Deep d;
        const char cmd = 'd';
        if (!Write_All(to_, &cmd, 1) || !Write_All(to_, &follow_ups, sizeof follow_ups) || !Read_All(from_, &d, sizeof d)) {
            return false;
        }
        stats->tries += d.tries;
        stats->frames += d.frames;
        *best = d.best;
        return d.found;
    }

    void Finish() {
        if (pid_ <= 0) return;
        const char cmd = 'x';
        Write_All(to_, &cmd, 1);
        close(to_);
        close(from_);
        planner_->fds_.erase(to_);
        planner_->fds_.erase(from_);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
        pid_ = -1;
    }

private:
    struct Deep {
        Outcome best;
        bool found = false;
        long tries = 0, frames = 0;
    };

    // The fork's side.
    void Serve(int out, int in, const Board_Swap& swap, long stream) {
        Outcome own = planner_->Play_Try(*sim_, swap, stream);
        if (!Write_All(out, &own, sizeof own)) return;
        char cmd = 0;
        int follow_ups = 0;
        if (!Read_All(in, &cmd, 1) || cmd != 'd' || !Read_All(in, &follow_ups, sizeof follow_ups)) return;
        Deep d;
        if (own.matched && own.end == 0 && sim_->Ready()) {
            const long next_stream = Mix(stream, 2);
            const std::vector<Board_Swap> next = Ranked(sim_->stage(), {}, follow_ups, nullptr);
            for (size_t i = 0; i < next.size(); ++i) {
                Outcome o;
                if (i + 1 < next.size()) {
                    Fork f(planner_, sim_);
                    if (!f.Start(next[i], next_stream)) continue;
                    o = f.Own();
                } else {
                    // Nothing is tried from here after the last one: it needs no copy of its own.
                    o = planner_->Play_Try(*sim_, next[i], next_stream);
                }
                d.tries += 1;
                d.frames += o.frames;
                if (!o.matched) continue;
                if (!d.found || o.Value() > d.best.Value()) d.best = o;
                d.found = true;
            }
        }
        Write_All(out, &d, sizeof d);
        Read_All(in, &cmd, 1);
    }

    Board_Planner* planner_;
    Board_Sim* sim_;
    pid_t pid_ = -1;
    int from_ = -1, to_ = -1;
    Outcome own_;
};

Board_Planner::Board_Planner(long seed, Plan_Budget budget) : budget_(budget), seed_(seed) {}

Board_Planner::Outcome Board_Planner::Measure(const Board_Sim& sim) const {
    Outcome o;
    const Stage& st = sim.stage();
    const int state = st.Get_State();
    if (sim.Watchdog_Fired() || state == STAGE_STATE_FAIL || state == STAGE_STATE_STOP) {
        o.end = 2;
    } else if (state == STAGE_STATE_SUCCESS || state == STAGE_STATE_RESULT || state == STAGE_STATE_BONUS_BOMB ||
               state == STAGE_STATE_BONUS_MOVE || state == STAGE_STATE_BONUS_END) {
        o.end = 1;
    }
    const Board_Goal_Left g = Goal_Left(sim);
    for (int i = 0; i < g.goals; ++i) o.progress += (base_hits_[i] - g.hits[i]) / std::max(1.0, start_hits_[i]);
    if (g.goals > 0) o.progress /= g.goals;
    double specials = 0;
    const Area* area = st.Get_Area();
    for (int i = 0; i < st.Get_Block_Total(); ++i) {
        const CBlock* b = st.Get_Block(i);
        if (b->Get_State() == BLOCK_STATE_FREE || b->Get_Area() != area) continue;
        specials += Special_Weight(b->Get_Bomb());
        // A timer about to run out fails the stage unless the next move clears it.
        if (Is_Timer_Kind(b->Get_Kind()) && b->Get_Life() <= 2) o.danger += b->Get_Life() <= 1 ? 30 : 10;
    }
    o.specials = specials - base_specials_;
    o.score = sim.host().Score() - base_score_;
    o.moves_left = sim.host().Moves_Left();
    o.picture = sim.Picture();
    if (o.end == 0 && sim.Ready()) Ranked(st, {}, 0, &o.next_worth);
    return o;
}

Board_Planner::Outcome Board_Planner::Play_Try(Board_Sim& sim, const Board_Swap& swap, long stream) const {
    // The planner's own guess of what falls in, never the game's stream; and no frame hashes,
    // which only the game itself keeps.
    eng::random().seed(stream);
    sim.Set_Hashing(false);
    const uint64_t f0 = sim.Frame_Count();
    sim.Swap(swap.col, swap.row, swap.dcol, swap.drow);
    bool left_play = false, matched = false;
    sim.Run_Until(
        [&] {
            const int s = sim.stage().Get_State();
            left_play = left_play || s != STAGE_STATE_PLAY;
            matched = matched || s == STAGE_STATE_MATCH;
            if (sim.Watchdog_Fired() || sim.Ended() || s == STAGE_STATE_SUCCESS) return true;
            return sim.Ready() && (left_play || sim.Frame_Count() > f0 + 10);
        },
        budget_.try_seconds);
    Outcome own = Measure(sim);
    own.matched = matched;
    own.frames = static_cast<long>(sim.Frame_Count() - f0);
    return own;
}

void Board_Planner::Set_Base(const Board_Sim& sim) {
    const Board_Goal_Left g = Goal_Left(sim);
    for (int i = 0; i < g.goals; ++i) {
        if (!started_) start_hits_[i] = g.hits[i];
        base_hits_[i] = g.hits[i];
    }
    started_ = true;
    base_specials_ = 0;
    base_score_ = 0;
    const Outcome now = Measure(sim);
    base_specials_ = now.specials;
    base_score_ = now.score;
}

Board_Planner::Outcome Board_Planner::Try_Swap(Board_Sim& sim, const Board_Swap& swap) {
    Set_Base(sim);
    Fork f(this, &sim);
    if (!f.Start(swap, Mix(seed_, stats_.moves))) return Outcome();
    stats_.tries += 1;
    stats_.frames += f.Own().frames;
    return f.Own();
}

bool Board_Planner::Choose(Board_Sim& sim, const std::set<Board_Swap>& skip, Board_Swap* pick) {
    Set_Base(sim);
    // Every candidate sees the same guess of what falls in, so luck does not pick between them.
    const long stream = Mix(seed_, stats_.moves);
    std::vector<std::unique_ptr<Fork>> forks;
    std::vector<Board_Swap> swaps;
    for (const Board_Swap& s : Ranked(sim.stage(), skip, budget_.first, nullptr)) {
        auto f = std::make_unique<Fork>(this, &sim);
        if (!f->Start(s, stream)) continue;
        stats_.tries += 1;
        stats_.frames += f->Own().frames;
        if (!f->Own().matched) continue;
        // A swap that wins now needs no more thought.
        if (f->Own().end == 1) {
            *pick = s;
            return true;
        }
        forks.push_back(std::move(f));
        swaps.push_back(s);
    }
    if (forks.empty()) return false;
    std::vector<size_t> order(forks.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return forks[a]->Own().Value() > forks[b]->Own().Value(); });
    // The best few look one move further; the choice is among them, each worth its best
    // follow-up, a little less sure than the move itself. A single candidate is the choice
    // whatever its follow-ups are worth.
    size_t best = order[0];
    if (order.size() == 1) {
        *pick = swaps[best];
        return true;
    }
    double best_worth = -1e18;
    for (size_t k = 0; k < order.size() && static_cast<int>(k) < budget_.deep; ++k) {
        Fork& f = *forks[order[k]];
        double worth = f.Own().Value();
        Outcome next;
        if (f.Own().end == 0 && budget_.second > 0 && f.Deepen(budget_.second, &next, &stats_)) {
            worth += 0.8 * (next.Value() - worth);
        }
        if (worth > best_worth) {
            best_worth = worth;
            best = order[k];
        }
    }
    *pick = swaps[best];
    return true;
}

int Board_Planner::Play(Board_Sim& sim, double seconds, int max_swaps) {
    return Board_Play(sim, seconds, max_swaps, [&](const std::set<Board_Swap>& tried, int moves, Board_Swap* pick) {
        if (!Choose(sim, tried, pick)) {
            // No listed swap makes a match, yet the board sees one: try the other pairs in turn.
            std::vector<Board_Swap> pairs;
            for (const Board_Swap& s : Board_List_Pairs(sim.stage())) {
                if (!tried.count(s)) pairs.push_back(s);
            }
            if (pairs.empty()) return false;
            *pick = pairs[static_cast<size_t>(Mix(seed_, stats_.moves + moves) % static_cast<long>(pairs.size()))];
        }
        ++stats_.moves;
        return true;
    });
}

}  // namespace test
