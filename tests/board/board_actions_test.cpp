// The pieces' own actions (the landing squash, the overlay's flashing) against the engine's steps
// they stand for, run side by side: the same scales and colours on every frame, and the end call
// on the same frame, whatever the frame times.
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

std::vector<Frames_Case> Frame_Cases() {
    std::vector<float> steady(48, 1 / 60.0f);
    std::vector<float> uneven;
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
    eng::Node* Add_Node() {
        eng::Node* n = eng::create<eng::Node>();
        n->setScale(0.97f, 1.02f);
        n->setColor(eng::Color3(120, 30, 200));
        scene_->addChild(n);
        return n;
    }
    eng::Scene* scene_ = nullptr;
};

TEST_F(Board_Actions, TheLandingSquashScalesAsItsThreeEasedScalesInASequence) {
    for (const Frames_Case& c : Frame_Cases()) {
        for (bool sideways : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (sideways ? " sideways" : " down"));
            const float a = sideways ? 0.88f : 1.05f, b = sideways ? 1.05f : 0.88f;
            const float cc = sideways ? 1.04f : 0.95f, d = sideways ? 0.95f : 1.04f;
            eng::Node* engine = Add_Node();
            eng::Node* ours = Add_Node();
            int engine_end = -1, ours_end = -1, frame = 0;
            engine->runAction(
                eng::seq({eng::easeOut(eng::scaleTo(0.2f, a, b), 0.9f), eng::easeIn(eng::scaleTo(0.15f, cc, d), 0.3f),
                          eng::scaleTo(0.1f, 1.0f, 1.0f), eng::callN([&](eng::Node*) { engine_end = frame; })}));
            ours->runAction(Make_Land_Squash(a, b, cc, d, [&](eng::Node*) { ours_end = frame; }));
            for (float dt : c.frames) {
                ++frame;
                eng::rt().frame(dt);
                ASSERT_EQ(ours->scaleX(), engine->scaleX()) << "frame " << frame;
                ASSERT_EQ(ours->scaleY(), engine->scaleY()) << "frame " << frame;
                ASSERT_EQ(ours->runningActionCount(), engine->runningActionCount()) << "frame " << frame;
            }
            EXPECT_NE(engine_end, -1);
            EXPECT_EQ(ours_end, engine_end);
        }
    }
}

TEST_F(Board_Actions, TheOverlayFlashesAsATintToWhiteAndToBlackForEver) {
    for (const Frames_Case& c : Frame_Cases()) {
        for (float period : {0.1f, 0.15f, 0.3f, 1.0f}) {
            SCOPED_TRACE(std::string(c.name) + " period " + std::to_string(period));
            eng::Node* engine = Add_Node();
            eng::Node* ours = Add_Node();
            engine->runAction(
                eng::forever(eng::seq({eng::tintTo(period, eng::Color3::white()), eng::tintTo(period, eng::Color3::black())})));
            ours->runAction(Make_Blink(period));
            int frame = 0;
            for (float dt : c.frames) {
                ++frame;
                eng::rt().frame(dt);
                ASSERT_EQ(ours->color(), engine->color()) << "frame " << frame;
            }
            EXPECT_EQ(ours->runningActionCount(), 1);
        }
    }
}

}  // namespace
}  // namespace test
