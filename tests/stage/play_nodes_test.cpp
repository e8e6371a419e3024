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
#include <vector>

#include "SPR_Number.h"
#include "CBlock.h"
#include "Scene_Stage.h"
#include "Stage.h"
#include "engine/runtime.h"
#include "engine/sprite.h"
#include "support/Stage_Run.h"

namespace {

// The nodes of the running scene seen once play began; any other node found in a later frame
// was made during play. A node is known by a weak handle, so one made where a freed one was is
// still told apart.
class Node_Census {
public:
    // Only the nodes `counted` says yes to are counted.
    explicit Node_Census(std::function<bool(eng::Node*)> counted) : counted_(std::move(counted)) {}
    void Take() {
        known_.clear();
        Walk(eng::rt().runningScene(), [this](eng::Node* n) { known_[n] = eng::Weak<eng::Node>(n); });
    }
    void Check() {
        Walk(eng::rt().runningScene(), [this](eng::Node* n) {
            if (!counted_(n)) return;
            auto it = known_.find(n);
            if (it != known_.end() && it->second.alive()) return;
            ++made_;
            if (made_names_.size() < 12) made_names_.push_back(n->describe());
            known_[n] = eng::Weak<eng::Node>(n);
        });
    }
    int Made() const { return made_; }
    std::string Names() const {
        std::string out;
        for (const std::string& s : made_names_) out += "  " + s + "\n";
        return out;
    }

private:
    template <class Fn>
    static void Walk(eng::Node* n, const Fn& fn) {
        if (!n) return;
        fn(n);
        for (eng::Node* c : n->children()) Walk(c, fn);
    }

    std::function<bool(eng::Node*)> counted_;
    std::map<eng::Node*, eng::Weak<eng::Node>> known_;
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
            if (phase == test::Stage_Run::Phase::Loading || stopped) return;
            if (!taken) {
                census.Take();
                taken = true;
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

}  // namespace
