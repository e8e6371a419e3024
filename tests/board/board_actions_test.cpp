// The board's own actions (the landing squash, the effects' circles, sparkles and tails, the
// overlay's flashing) against the engine's steps they stand for, run side by side: the same
// scales, colours and visibility on every frame, and the end call on the same frame, whatever
// the frame times.
#include <functional>
#include <string>
#include <vector>

#include "Piece_Actions.h"
#include "engine/actions.h"
#include "engine/node.h"
#include "support/Test_Env.h"

namespace test {
namespace {

struct Frames_Case {
    const char* name;
    std::vector<float> frames;
};

// Each list has to add up to more than 0.55 s, the longest action in Legs_Cases, or the end call
// never comes. The shortest, across_legs, gives 0.56 s.
std::vector<Frames_Case> Frame_Cases() {
    std::vector<float> steady(48, 1 / 60.0f);
    std::vector<float> uneven;
    // The test for 0.05 comes first, so i = 31, which fits both conditions, is a long frame. The
    // first four frames are 0.004, 0, 0.010 and 0.05 s; the zero frames check that a step without
    // time changes nothing on one side only.
    for (int i = 0; i < 60; ++i) uneven.push_back(i % 7 == 3 ? 0.05f : i % 5 == 1 ? 0.0f : 0.004f + 0.003f * (i % 4));
    return {
        {"steady", steady},
        {"uneven", uneven},
        // Frames that end exactly on a leg's end, that cross a leg, and that cross them all.
        {"on_the_legs", {0.2f, 0.15f, 0.1f, 0.1f, 0.2f}},
        {"across_legs", {0.05f, 0.3f, 0.01f, 0.2f}},
        {"all_at_once", {2.5f, 0.01f}},
        // Frames a hair short of a leg's end, which count as reaching it.
        {"a_hair_short", {0.19995f, 0.14996f, 0.09997f, 0.09996f, 0.14997f, 0.29996f, 0.02f}},
    };
}

class Board_Actions : public Engine_Test {
protected:
    void SetUp() override {
        Engine_Test::SetUp();
        scene_ = eng::create<eng::Scene>();
        eng::rt().runWithScene(scene_);
    }
    // The start values are neither a scale of 1 nor a plain colour, so an action that assumed its
    // start instead of reading it from the node would differ from the engine's within the first
    // leg.
    eng::Node* Add_Node() {
        eng::Node* n = eng::create<eng::Node>();
        n->setScale(0.97f, 1.02f);
        n->setColor(eng::Color3(120, 30, 200));
        scene_->addChild(n);
        return n;
    }
    eng::Scene* scene_ = nullptr;
};

struct Legs_Case {
    const char* name;
    // These are factories because each run needs a new action that carries its own end callback.
    std::function<eng::IntervalAction*(std::function<void(eng::Node*)>)> engine, ours;
};

std::vector<Legs_Case> Legs_Cases() {
    using namespace eng;
    using End = std::function<void(Node*)>;
    const Color3 black = Color3::black();
    return {
        {"squash_down",
         [](End end) {
             // Make_Land_Squash is given only the four scales, so its leg times (0.2, 0.15 and 0.1
             // s), easing rates and final return to 1.0 are its own and have to change together
             // with this sequence.
             return seq({easeOut(scaleTo(0.2f, 1.05f, 0.88f), 0.9f), easeIn(scaleTo(0.15f, 0.95f, 1.04f), 0.3f),
                         scaleTo(0.1f, 1.0f, 1.0f), callN(end)});
         },
         [](End end) { return Make_Land_Squash(1.05f, 0.88f, 0.95f, 1.04f, end); }},
        {"squash_sideways",
         [](End end) {
             return seq({easeOut(scaleTo(0.2f, 0.88f, 1.05f), 0.9f), easeIn(scaleTo(0.15f, 1.04f, 0.95f), 0.3f),
                         scaleTo(0.1f, 1.0f, 1.0f), callN(end)});
         },
         [](End end) { return Make_Land_Squash(0.88f, 1.05f, 1.04f, 0.95f, end); }},
        {"circle",
         [=](End end) {
             return seq({easeOut(scaleTo(0.25f, 1.5f), 3.0f), easeOut(tintTo(0.25f, black), 3.0f), hide(), callN(end)});
         },
         [=](End end) {
             // A leg takes the reciprocal of the engine's easeOut rate: 3 there is 1/3 here. The
             // two legs run one after the other, so the node hides at 0.5 s.
             return Make_Piece_Legs(
                 {Piece_Leg::Scale(0.25f, 1.5f, 1.5f, 1 / 3.0f), Piece_Leg::Tint(0.25f, black, 1 / 3.0f), Piece_Leg::Hide()},
                 end);
         }},
        {"sparkle",
         [=](End end) {
             return seq({par({easeOut(scaleTo(0.55f, 0.0f), 3.0f), easeOut(tintTo(0.55f, black), 3.0f)}), hide(), callN(end)});
         },
         [=](End end) {
             // One Scale_Tint leg stands for the engine's parallel pair: both changes share the
             // same 0.55 s and the same easing.
             return Make_Piece_Legs({Piece_Leg::Scale_Tint(0.55f, 0.0f, black, 1 / 3.0f), Piece_Leg::Hide()}, end);
         }},
        {"bonus_tail",
         [=](End end) {
             return seq({par({tintTo(0.3f, black), scaleTo(0.3f, 0.0f)}), hide(), callN(end)});
         },
         [=](End end) {
             // Without a last argument the leg runs uneased, like the bare tintTo and scaleTo
             // above.
             return Make_Piece_Legs({Piece_Leg::Scale_Tint(0.3f, 0.0f, black), Piece_Leg::Hide()}, end);
         }},
    };
}

TEST_F(Board_Actions, PieceLegsScaleTintAndHideAsTheEngineStepsInASequence) {
    for (const Frames_Case& c : Frame_Cases()) {
        for (const Legs_Case& l : Legs_Cases()) {
            SCOPED_TRACE(std::string(c.name) + " " + l.name);
            eng::Node* engine = Add_Node();
            eng::Node* ours = Add_Node();
            // The end callbacks write to these locals by reference, so both actions must finish
            // within the frame list. The frame number goes up before each step, so the first step
            // records 1, and -1 means the callback never ran.
            int engine_end = -1, ours_end = -1, frame = 0;
            engine->runAction(l.engine([&](eng::Node*) { engine_end = frame; }));
            ours->runAction(l.ours([&](eng::Node*) { ours_end = frame; }));
            for (float dt : c.frames) {
                ++frame;
                eng::rt().frame(dt);
                // The floats are compared exactly, so even a reordered calculation that rounds
                // differently fails here.
                ASSERT_EQ(ours->scaleX(), engine->scaleX()) << "frame " << frame;
                ASSERT_EQ(ours->scaleY(), engine->scaleY()) << "frame " << frame;
                ASSERT_EQ(ours->color(), engine->color()) << "frame " << frame;
                ASSERT_EQ(ours->visible(), engine->visible()) << "frame " << frame;
                // The counts show that both actions are also dropped on the same frame, which the
                // end call alone would not prove.
                ASSERT_EQ(ours->runningActionCount(), engine->runningActionCount()) << "frame " << frame;
            }
            EXPECT_NE(engine_end, -1);
            EXPECT_EQ(ours_end, engine_end);
        }
    }
}

TEST_F(Board_Actions, TheOverlayFlashesAsATintToWhiteAndToBlackForEver) {
    for (const Frames_Case& c : Frame_Cases()) {
        // The periods meet the frame lists at both extremes: at 0.1 s the single 2.5 s frame spans
        // 25 legs, while at 1.0 s the 0.8 s steady list stops inside the first tint.
        for (float period : {0.1f, 0.15f, 0.3f, 1.0f}) {
            SCOPED_TRACE(std::string(c.name) + " period " + std::to_string(period));
            eng::Node* engine = Add_Node();
            eng::Node* ours = Add_Node();
            // Only the first tint to white starts from the node's own colour; later rounds start
            // from black, so the first leg is a case of its own for Make_Blink.
            engine->runAction(
                eng::forever(eng::seq({eng::tintTo(period, eng::Color3::white()), eng::tintTo(period, eng::Color3::black())})));
            ours->runAction(Make_Blink(period));
            int frame = 0;
            for (float dt : c.frames) {
                ++frame;
                eng::rt().frame(dt);
                ASSERT_EQ(ours->color(), engine->color()) << "frame " << frame;
            }
            // The flashing has no end, so the action must still be running after the last frame,
            // even when one frame crossed many legs.
            EXPECT_EQ(ours->runningActionCount(), 1);
        }
    }
}

}  // namespace
}  // namespace test
