// Nothing is made during play: the nodes the stage scene shows from the loader's last step on
// were made by the loader and are reused. Counted on shipped stages played through the real
// scene, to a win and to a loss: the digits of every number (score numbers, goals, moves, the
// item bar) up to the continue offer or the result popup; and every node through the settled
// result popup, counted as a whole and split into the scene's share and the board's pieces, so a
// failure says whose node it is.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <memory>
#include <vector>

#include "SPR_Number.h"
#include "CBlock.h"
#include "Scene_Stage.h"
#include "Stage.h"
#include "engine/label.h"
#include "engine/runtime.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "support/Stage_Run.h"

namespace {

// The frame of the loader's last step has ended: what the scene holds now is what play may use.
bool Loaded(const test::Stage_Run& run) {
    const Scene_Stage* s = run.Scene();
    return s && s->Get_Loading_Step() == Scene_Stage::LOADING_DONE;
}

// Nodes by address with their life tokens, looked up every frame for every node of the scene
// (open addressing: a sanitized build pays for every call a library map makes). A node made
// where a freed one was is told apart by the freed one's token.
class Seen_Nodes {
public:
    void Clear() {
        keys_.assign(size_t{1} << 13, nullptr);
        tokens_.assign(keys_.size(), nullptr);
        count_ = 0;
    }
    // The same object was added before.
    bool Known(const eng::Node* n) const {
        const size_t i = Slot(n);
        return keys_[i] == n && tokens_[i]->alive;
    }
    void Add(eng::Node* n) {
        if (2 * (count_ + 1) > keys_.size()) Grow();
        const size_t i = Slot(n);
        if (keys_[i] != n) ++count_;
        keys_[i] = n;
        tokens_[i] = n->lifeToken();
    }
    // Every node under `root`, the root first.
    template <class Fn>
    void Walk(eng::Node* root, const Fn& fn) {
        stack_.clear();
        if (root) stack_.push_back(root);
        while (!stack_.empty()) {
            eng::Node* n = stack_.back();
            stack_.pop_back();
            fn(n);
            for (eng::Node* c : n->children()) stack_.push_back(c);
        }
    }

private:
    size_t Slot(const eng::Node* n) const {
        const size_t mask = keys_.size() - 1;
        size_t i = static_cast<size_t>((reinterpret_cast<uintptr_t>(n) >> 4) * 0x9E3779B97F4A7C15ull) & mask;
        while (keys_[i] && keys_[i] != n) i = (i + 1) & mask;
        return i;
    }
    void Grow() {
        std::vector<eng::Node*> keys = std::move(keys_);
        std::vector<std::shared_ptr<eng::LifeToken>> tokens = std::move(tokens_);
        keys_.assign(keys.size() * 2, nullptr);
        tokens_.assign(keys_.size(), nullptr);
        for (size_t i = 0; i < keys.size(); ++i) {
            if (!keys[i]) continue;
            const size_t j = Slot(keys[i]);
            keys_[j] = keys[i];
            tokens_[j] = std::move(tokens[i]);
        }
    }

    std::vector<eng::Node*> keys_;
    std::vector<std::shared_ptr<eng::LifeToken>> tokens_;
    size_t count_ = 0;
    std::vector<eng::Node*> stack_;
};

// The nodes of the running scene seen once play began; any other node found in a later frame
// was made during play.
class Node_Census {
public:
    // Only the nodes `counted` says yes to are counted.
    explicit Node_Census(std::function<bool(eng::Node*)> counted) : counted_(std::move(counted)) {}
    void Take() {
        known_.Clear();
        known_.Walk(eng::rt().runningScene(), [this](eng::Node* n) { known_.Add(n); });
    }
    void Check() {
        known_.Walk(eng::rt().runningScene(), [this](eng::Node* n) {
            if (known_.Known(n) || !counted_(n)) return;
            ++made_;
            if (made_names_.size() < 12) made_names_.push_back(n->describe());
            known_.Add(n);
        });
    }
    int Made() const { return made_; }
    std::string Names() const {
        std::string out;
        for (const std::string& s : made_names_) out += "  " + s + "\n";
        return out;
    }

private:
    std::function<bool(eng::Node*)> counted_;
    Seen_Nodes known_;
    int made_ = 0;
    std::vector<std::string> made_names_;
};

struct Played_Case {
    const char* name;
    int index;  // stage number - 1
    bool win;
    long seed;
    unsigned boosters = 0;  // armed in the entry popup, as Stage_Run::Set_Boosters takes them
};

class Play_Nodes_Test : public testing::TestWithParam<Played_Case> {
protected:
    // Plays the case, counting what `census` counts from the frame after the loader's last step
    // until `until` holds (never: through the settled result popup).
    void Play(Node_Census& census, const std::function<bool(Scene_Stage*)>& until) {
        const Played_Case& c = GetParam();
        std::string error;
        run_.Set_Boosters(c.boosters);
        ASSERT_TRUE(run_.Launch(&error)) << error;
        bool taken = false, stopped = false;
        test::Stage_Run::Hooks hooks;
        hooks.frame_end = [&](test::Stage_Run::Phase phase) {
            if (stopped) return;
            if (phase == test::Stage_Run::Phase::Loading) {
                if (!taken && Loaded(run_)) {
                    census.Take();
                    taken = true;
                }
                return;
            }
            if (until && until(run_.Scene())) {
                stopped = true;
                return;
            }
            census.Check();
        };
        ASSERT_TRUE(run_.Play(c.index, c.win, c.seed, hooks, &error)) << error;
        Scene_Stage* s = run_.Scene();
        ASSERT_NE(nullptr, s);
        if (c.win) {
            EXPECT_TRUE(s->Get_Popup_Result_Success()->Get_Visible()) << "the stage was won";
        } else {
            EXPECT_TRUE(s->Get_Popup_Result_Fail()->Get_Visible()) << "the stage was lost";
        }
        EXPECT_TRUE(taken);
    }
    std::string Played() const {
        return std::to_string(run_.Play_Frames()) + " play frames and " + std::to_string(run_.Swaps()) + " swaps";
    }

    test::Stage_Run run_;
};

TEST_P(Play_Nodes_Test, NoDigitIsMadeFromTheLoadersLastStepToTheContinueOfferOrResult) {
    Node_Census census([](eng::Node* n) {
        auto* s = dynamic_cast<eng::Sprite*>(n);
        return s && SPR_Number::Is_Digit_Frame(s->frameName());
    });
    Play(census, [](Scene_Stage* s) {
        return !s || s->Get_Popup_Fail()->Get_Visible() || s->Get_Popup_Result_Success()->Get_Visible() ||
               s->Get_Popup_Result_Fail()->Get_Visible();
    });
    EXPECT_EQ(0, census.Made()) << census.Made() << " digits made during " << Played() << ", the first of them:\n"
                                << census.Names();
}

// The board's own share: the pictures of its pieces (a special formed in play flashes and a
// colour bomb runs its animation) come with the pieces or from the board's stock.
TEST_P(Play_Nodes_Test, NoPictureOfAPieceIsMadeFromTheLoadersLastStepToTheSettledResultPopup) {
    std::set<const eng::Node*> pieces;
    Node_Census census([this, &pieces](eng::Node* n) {
        if (pieces.empty()) {
            const Stage* stage = run_.Scene() ? run_.Scene()->Get_Stage() : nullptr;
            for (int i = 0; stage && i < stage->Get_Block_Total(); ++i) pieces.insert(stage->Get_Block(i)->Get_SPR());
        }
        for (const eng::Node* a = n; a; a = a->parent()) {
            if (pieces.count(a)) return true;
        }
        return false;
    });
    Play(census, nullptr);
    EXPECT_EQ(0, census.Made()) << census.Made() << " pictures of pieces made during " << Played() << ", the first of them:\n"
                                << census.Names();
}

// The scene's own nodes, the board's pieces and their pictures aside.
TEST_P(Play_Nodes_Test, NoNodeBesideTheBoardsPiecesIsMadeFromTheLoadersLastStepToTheSettledResultPopup) {
    Node_Census census([this](eng::Node* n) {
        Scene_Stage* s = run_.Scene();
        const eng::Node* pieces = s ? s->Get_Stage()->Get_Layer() : nullptr;
        for (const eng::Node* p = n; p; p = p->parent()) {
            if (p == pieces) return false;
        }
        return true;
    });
    Play(census, nullptr);
    EXPECT_EQ(0, census.Made()) << census.Made() << " nodes made during " << Played() << ", the first of them:\n"
                                << census.Names();
}

TEST_P(Play_Nodes_Test, NoNodeIsMadeFromTheLoadersLastStepToTheSettledResultPopup) {
    Node_Census census([](eng::Node*) { return true; });
    Play(census, nullptr);
    EXPECT_EQ(0, census.Made()) << census.Made() << " nodes made during " << Played() << ", the first of them:\n"
                                << census.Names();
}

// Stage 1 (blue jellies, with its tutorial) and stage 5 (a score goal) won; stages 30 and 60
// lost (the worst swaps still win the early ones). Each pre-stage booster armed: the colour
// bomb and the five moves fly in as play starts, the special flies nothing; all three at once.
INSTANTIATE_TEST_SUITE_P(Shipped, Play_Nodes_Test,
                         testing::Values(Played_Case{"StageOneWon", 0, true, 5}, Played_Case{"StageFiveWon", 4, true, 3},
                                         Played_Case{"StageThirtyLost", 29, false, 7},
                                         Played_Case{"StageSixtyLost", 59, false, 9},
                                         Played_Case{"StageFiveWonWithTheColourBomb", 4, true, 3, 1},
                                         Played_Case{"StageFiveWonWithFiveMoreMoves", 4, true, 3, 2},
                                         Played_Case{"StageThirtyLostWithTheSpecial", 29, false, 7, 4},
                                         Played_Case{"StageSixtyLostWithEveryBooster", 59, false, 9, 7}),
                         [](const testing::TestParamInfo<Played_Case>& i) { return std::string(i.param.name); });

// Every kind of board the shipped stages have, the tutorials, an event stage, the end bonus,
// the item bar, the pause popup, the continue offer, the boosters and what the result popups'
// buttons open: one play each, every node made from the loader's last step on counted by kind.
struct Census_Case {
    const char* name;
    int number;  // stage number; an event's stage (0 to 4) when cafe is set
    bool win;
    long seed;
    unsigned boosters = 0;
    unsigned extras = 0;  // Stage_Run::Extra
    test::Stage_Run::After after = test::Stage_Run::After::Nothing;
    int cafe = 0;
};

// What a node is, for a failure's list: its type, its frame, text or animation, and its parent's.
std::string Kind_Of(const eng::Node* n) {
    std::string out = n->typeName();
    if (auto* s = dynamic_cast<const eng::Sprite*>(n)) {
        out += " \"" + s->frameName() + "\"";
    } else if (auto* l = dynamic_cast<const eng::Label*>(n)) {
        out += " \"" + l->text().substr(0, 24) + "\"";
    } else if (auto* k = dynamic_cast<const eng::Skeleton*>(n)) {
        out += " \"" + k->animationName(0) + "\"";
    }
    if (!n->name().empty()) out += " #" + n->name();
    return out;
}

class Play_Census_Test : public testing::TestWithParam<Census_Case> {};

TEST_P(Play_Census_Test, NoNodeIsMadeFromTheLoadersLastStepToTheEnd) {
    const Census_Case& c = GetParam();
    test::Stage_Run run;
    std::string error;
    run.Set_Boosters(c.boosters);
    run.Set_Extras(c.extras);
    run.Set_After(c.after);
    run.Set_Event(c.cafe);
    ASSERT_TRUE(run.Launch(&error)) << error;
    Seen_Nodes known;
    std::map<std::string, int> made;  // kind (in its parent) -> count
    int total = 0;
    bool taken = false, stopped = false;
    test::Stage_Run::Hooks hooks;
    hooks.frame_end = [&](test::Stage_Run::Phase phase) {
        if (stopped) return;
        if (phase == test::Stage_Run::Phase::Loading) {
            if (!taken && Loaded(run)) {
                taken = true;
                known.Clear();
                known.Walk(eng::rt().runningScene(), [&](eng::Node* n) { known.Add(n); });
            }
            return;
        }
        // An event stage ends in a fade to the event map, whose nodes are its own.
        if (!run.Scene() || eng::rt().inTransition()) {
            stopped = true;
            return;
        }
        known.Walk(eng::rt().runningScene(), [&](eng::Node* n) {
            if (known.Known(n)) return;
            ++total;
            ++made[Kind_Of(n) + (n->parent() ? " in " + Kind_Of(n->parent()) : "")];
            known.Add(n);
        });
    };
    const int index = c.cafe > 0 ? c.number : c.number - 1;
    ASSERT_TRUE(run.Play(index, c.win, c.seed, hooks, &error)) << error;
    ASSERT_TRUE(taken);
    if (c.cafe == 0) {
        Scene_Stage* s = run.Scene();
        ASSERT_NE(nullptr, s);
        EXPECT_EQ(c.win, s->Get_Popup_Result_Success()->Get_Visible()) << (c.win ? "the stage was won" : "the stage was lost");
    }
    std::string kinds;
    for (const auto& [kind, n] : made) kinds += "  " + std::to_string(n) + " x " + kind + "\n";
    EXPECT_EQ(0, total) << total << " nodes made during " << run.Play_Frames() << " play frames and " << run.Swaps()
                        << " swaps:\n"
                        << kinds;
}

using After = test::Stage_Run::After;
constexpr unsigned kPause = test::Stage_Run::PAUSE, kItems = test::Stage_Run::ITEMS, kContinue = test::Stage_Run::CONTINUE;

INSTANTIATE_TEST_SUITE_P(Kinds, Play_Census_Test,
                         testing::Values(
                             // The tutorial stages, each a kind of board met for the first time.
                             Census_Case{"MovesTutorialWon", 2, true, 4}, Census_Case{"LadybugsTutorialWon", 3, true, 5},
                             Census_Case{"CrackersTutorialWon", 6, true, 6}, Census_Case{"LineClearerTutorialWon", 7, true, 7},
                             Census_Case{"AreaBombTutorialWon", 8, true, 8}, Census_Case{"ColourBombTutorialWon", 9, true, 9},
                             Census_Case{"CakesTutorialWon", 11, true, 10}, Census_Case{"CombinationsTutorialWon", 15, true, 11},
                             Census_Case{"JamTutorialWon", 24, true, 12}, Census_Case{"GlassTutorialWon", 27, true, 13},
                             Census_Case{"WafflesTutorialWon", 31, true, 14}, Census_Case{"GingerbreadTutorialWon", 36, true, 15},
                             Census_Case{"TimersTutorialWon", 45, true, 16}, Census_Case{"LastTutorialWon", 170, true, 17},
                             // Each kind of board won and lost.
                             Census_Case{"CandyWon", 30, true, 3}, Census_Case{"SugarWon", 40, true, 3},
                             Census_Case{"SugarLost", 55, false, 3}, Census_Case{"MovePickupsWon", 22, true, 3},
                             Census_Case{"CagesAndLadybugsLost", 38, false, 3}, Census_Case{"ColourBombAndLinesWon", 43, true, 3},
                             // Won in one swap: the end bonus turns two dozen moves left into specials.
                             Census_Case{"EndBonusOfManySpecialsWon", 9, true, 5}, Census_Case{"TimersLost", 53, false, 3},
                             Census_Case{"LinksWon", 63, true, 3}, Census_Case{"LinksLost", 65, false, 3},
                             Census_Case{"SidewaysGravityWon", 121, true, 3}, Census_Case{"FountainLost", 135, false, 3},
                             Census_Case{"SixAreasWon", 361, true, 3}, Census_Case{"SixAreasLost", 420, false, 3},
                             // An event stage, played through the same scene.
                             Census_Case{"EventWon", 0, true, 3, 0, 0, After::Nothing, 1},
                             Census_Case{"EventLost", 2, false, 3, 0, 0, After::Nothing, 2},
                             // What the player does in play and on the result popups.
                             Census_Case{"PauseAndItemsWon", 10, true, 3, 0, kPause | kItems},
                             Census_Case{"ItemsAndBoostersWon", 50, true, 9, 7, kItems},
                             Census_Case{"ContinueTakenThenLost", 29, false, 3, 0, kContinue},
                             Census_Case{"HeartShopAfterALoss", 30, false, 7, 0, 0, After::Heart_Shop},
                             Census_Case{"LoginPromptAfterAWin", 5, true, 3, 0, 0, After::Login},
                             Census_Case{"FriendsListAfterALoss", 60, false, 9, 0, 0, After::Friends}),
                         [](const testing::TestParamInfo<Census_Case>& i) { return std::string(i.param.name); });

}  // namespace
