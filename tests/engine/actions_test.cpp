// Actions and easing, driven through the runtime's frame loop.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/node.h"
#include "support/Test_Env.h"

namespace {

using eng::IntervalAction;
using eng::Node;
using eng::Vec2;

// Runs actions on nodes of a live scene and steps the runtime with fixed frame times, so each
// result can be worked out in frames. The first tests check shapes, easing curves and exact end
// values. The later ones check timing inside containers, then callbacks that stop, restart or
// remove what is running. An action started between frames gets its first step in the next frame,
// and the frame counts in these tests rest on that.
class Actions_Test : public test::Engine_Test {
protected:
    void SetUp() override {
        Engine_Test::SetUp();
        scene_ = eng::create<eng::Scene>();
        eng::rt().runWithScene(scene_);
    }

    // A plain node in the running scene at (10, 20).
    Node* addNode() {
        Node* n = eng::create<Node>();
        n->setPosition(10, 20);
        scene_->addChild(n);
        return n;
    }

    void frames(int count, float dt) {
        for (int i = 0; i < count; ++i) eng::rt().frame(dt);
    }

    eng::Scene* scene_ = nullptr;
};

// The action is built by a function, not stored, because each case is run once for its midpoint
// and once for each cadence, with a new node and a new action every time.
struct Shape_Case {
    const char* name;
    std::function<void(Node*)> prepare;     // starting state, before the action runs
    std::function<IntervalAction*()> make;  // lasts 0.3 s
    float at;                               // fraction of the way for the midpoint check
    std::function<void(Node*)> expectMid;
    std::function<void(Node*)> expectEnd;  // exact values
};

void No_Prep(Node*) {}

std::vector<Shape_Case> Shape_Cases() {
    using namespace eng;
    // Midpoints are compared within this tolerance, but the end checks use EXPECT_EQ, since an
    // action must set its target itself and not arrive there by adding up.
    const float tol = 1e-3f;
    return {
        {"moveTo", No_Prep, [] { return moveTo(0.3f, Vec2(110, -80)); }, 0.5f,
         [=](Node* n) {
             EXPECT_NEAR(n->positionX(), 60, tol);
             EXPECT_NEAR(n->positionY(), -30, tol);
         },
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(110, -80)); }},
        {"moveBy", No_Prep, [] { return moveBy(0.3f, Vec2(0.1f, 0.7f)); }, 0.5f,
         [=](Node* n) {
             EXPECT_NEAR(n->positionX(), 10.05f, tol);
             EXPECT_NEAR(n->positionY(), 20.35f, tol);
         },
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(10, 20) + Vec2(0.1f, 0.7f)); }},
        {"jumpBy arc tops out at height", No_Prep, [] { return jumpBy(0.3f, Vec2(30, -90), 100); }, 0.5f,
         [=](Node* n) {
             EXPECT_NEAR(n->positionX(), 25, tol);
             // The straight path has covered half of -90, and the arc adds 4 * 100 * 0.5 * 0.5 =
             // 100 on top: 20 - 45 + 100 = 75.
             EXPECT_NEAR(n->positionY(), 20 - 45 + 100, tol);
         },
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(40, -70)); }},
        {"jumpBy quarter of the arc", No_Prep, [] { return jumpBy(0.3f, Vec2(0, 0), 100); }, 0.2f,
         [=](Node* n) { EXPECT_NEAR(n->positionY(), 20 + 100 * 4 * 0.2f * 0.8f, tol); },
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(10, 20)); }},
        {"jumpBy two jumps touch down halfway", No_Prep, [] { return jumpBy(0.3f, Vec2(30, -90), 100, 2); }, 0.5f,
         [=](Node* n) {
             EXPECT_NEAR(n->positionX(), 25, tol);
             // With two jumps, halfway is the landing between them, so the arc adds nothing and
             // only the straight path is left.
             EXPECT_NEAR(n->positionY(), 20 - 45, tol);
         },
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(40, -70)); }},
        {"jumpTo", No_Prep, [] { return jumpTo(0.3f, Vec2(0, 0), 50); }, 0.5f,
         [=](Node* n) {
             EXPECT_NEAR(n->positionX(), 5, tol);
             // From (10, 20) to (0, 0) the straight path is at (5, 10) halfway, with the full
             // height of 50 added to y.
             EXPECT_NEAR(n->positionY(), 10 + 50, tol);
         },
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(0, 0)); }},
        // from + (to - from) does not round back to the target for these values
        {"moveTo lands on the exact float", [](Node* n) { n->setPosition(0.7f, 0.3f); },
         [] { return moveTo(0.3f, Vec2(0.1f, 0.05f)); }, 0.5f,
         [=](Node* n) {
             EXPECT_NEAR(n->positionX(), 0.4f, tol);
             EXPECT_NEAR(n->positionY(), 0.175f, tol);
         },
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(0.1f, 0.05f)); }},
        {"scaleTo lands on the exact float", [](Node* n) { n->setScale(0.88f); }, [] { return scaleTo(0.3f, 3.7f); }, 0.5f,
         [=](Node* n) { EXPECT_NEAR(n->scale(), 2.29f, tol); }, [](Node* n) { EXPECT_EQ(n->scale(), 3.7f); }},
        {"scaleTo uniform", [](Node* n) { n->setScale(0.5f, 3); }, [] { return scaleTo(0.3f, 2); }, 0.5f,
         [=](Node* n) {
             // One target serves both axes, but each starts from its own scale: 0.5 to 2 passes
             // 1.25 while 3 to 2 passes 2.5.
             EXPECT_NEAR(n->scaleX(), 1.25f, tol);
             EXPECT_NEAR(n->scaleY(), 2.5f, tol);
         },
         [](Node* n) {
             EXPECT_EQ(n->scaleX(), 2.0f);
             EXPECT_EQ(n->scaleY(), 2.0f);
         }},
        {"scaleTo x y", No_Prep, [] { return scaleTo(0.3f, 0.88f, 1.05f); }, 0.5f,
         [=](Node* n) {
             EXPECT_NEAR(n->scaleX(), 0.94f, tol);
             EXPECT_NEAR(n->scaleY(), 1.025f, tol);
         },
         [](Node* n) {
             EXPECT_EQ(n->scaleX(), 0.88f);
             EXPECT_EQ(n->scaleY(), 1.05f);
         }},
        {"scaleBy", [](Node* n) { n->setScale(0.1f); }, [] { return scaleBy(0.3f, 3); }, 0.5f,
         [=](Node* n) { EXPECT_NEAR(n->scale(), 0.2f, tol); }, [](Node* n) { EXPECT_EQ(n->scale(), 0.1f * 3); }},
        {"fadeTo rounds", No_Prep, [] { return fadeTo(0.3f, 80); }, 0.5f, [](Node* n) { EXPECT_EQ(n->opacity(), 168); },  // 167.5
         [](Node* n) { EXPECT_EQ(n->opacity(), 80); }},
        {"fadeOut", No_Prep, [] { return fadeOut(0.3f); }, 0.5f, [](Node* n) { EXPECT_EQ(n->opacity(), 128); },
         [](Node* n) { EXPECT_EQ(n->opacity(), 0); }},
        {"fadeIn", [](Node* n) { n->setOpacity(0); }, [] { return fadeIn(0.3f); }, 0.5f,
         [](Node* n) { EXPECT_NEAR(n->opacity(), 127.5f, 0.5f); }, [](Node* n) { EXPECT_EQ(n->opacity(), 255); }},
        {"fadeTo clamps an elastic overshoot", [](Node* n) { n->setOpacity(0); },
         [] { return elasticOut(fadeTo(0.3f, 255), 0.3f); }, 0.5f, [](Node* n) { EXPECT_EQ(n->opacity(), 255); },
         [](Node* n) { EXPECT_EQ(n->opacity(), 255); }},
        {"tintTo", No_Prep, [] { return tintTo(0.3f, Color3(0, 100, 255)); }, 0.5f,
         [](Node* n) { EXPECT_EQ(n->color(), Color3(128, 178, 255)); },
         [](Node* n) { EXPECT_EQ(n->color(), Color3(0, 100, 255)); }},
        {"rotateBy", [](Node* n) { n->setRotation(30); }, [] { return rotateBy(0.3f, -90); }, 0.5f,
         [=](Node* n) { EXPECT_NEAR(n->rotation(), -15, tol); }, [](Node* n) { EXPECT_EQ(n->rotation(), -60.0f); }},
        {"rotateTo", No_Prep, [] { return rotateTo(0.3f, 120); }, 0.5f, [=](Node* n) { EXPECT_NEAR(n->rotation(), 60, tol); },
         [](Node* n) { EXPECT_EQ(n->rotation(), 120.0f); }},
        {"rotateTo turns the short way", [](Node* n) { n->setRotation(350); }, [] { return rotateTo(0.3f, 10); }, 0.5f,
         [=](Node* n) { EXPECT_NEAR(std::remainder(n->rotation(), 360.0f), 0, tol); },
         [](Node* n) { EXPECT_EQ(n->rotation(), 10.0f); }},
        {"easeIn", No_Prep, [] { return easeIn(moveTo(0.3f, Vec2(110, 20)), 2); }, 0.5f,
         [=](Node* n) { EXPECT_NEAR(n->positionX(), 10 + 100 * 0.25f, tol); },
         [](Node* n) { EXPECT_EQ(n->positionX(), 110.0f); }},
        {"easeOut", No_Prep, [] { return easeOut(moveTo(0.3f, Vec2(110, 20)), 2); }, 0.5f,
         [=](Node* n) { EXPECT_NEAR(n->positionX(), 10 + 100 * 0.70711f, tol); },
         [](Node* n) { EXPECT_EQ(n->positionX(), 110.0f); }},
        {"easeInOut", No_Prep, [] { return easeInOut(moveTo(0.3f, Vec2(110, 20)), 2); }, 0.3f,
         [=](Node* n) { EXPECT_NEAR(n->positionX(), 10 + 100 * 0.18f, tol); },
         [](Node* n) { EXPECT_EQ(n->positionX(), 110.0f); }},
        {"elasticOut overshoots", [](Node* n) { n->setScale(0); }, [] { return elasticOut(scaleTo(0.3f, 1), 0.3f); }, 0.5f,
         [=](Node* n) { EXPECT_NEAR(n->scale(), 1.015625f, tol); }, [](Node* n) { EXPECT_EQ(n->scale(), 1.0f); }},
        {"elasticOut pop-in", [](Node* n) { n->setScale(0); }, [] { return elasticOut(scaleTo(0.3f, 1), 0.8f); }, 0.5f,
         [=](Node* n) { EXPECT_NEAR(n->scale(), 1.0221f, tol); }, [](Node* n) { EXPECT_EQ(n->scale(), 1.0f); }},
        {"seq of moves", No_Prep,
         [] {
             // At 0.15 s the first move has just ended and the second has added nothing yet, so x
             // is already 20 and y still 20.
             return seq({moveBy(0.15f, Vec2(10, 0)), moveBy(0.15f, Vec2(0, 10))});
         },
         0.5f,
         [=](Node* n) {
             EXPECT_NEAR(n->positionX(), 20, tol);
             EXPECT_NEAR(n->positionY(), 20, tol);
         },
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(20, 30)); }},
        {"par: the shorter child ends on its target early", No_Prep,
         [] {
             return par({moveTo(0.3f, Vec2(110, 20)), fadeTo(0.15f, 0)});
         },
         0.5f,
         [=](Node* n) {
             EXPECT_NEAR(n->positionX(), 60, tol);
             // The fade lasts half as long as the move, so it must sit on exactly 0 while its
             // sibling is still going.
             EXPECT_EQ(n->opacity(), 0);
         },
         [](Node* n) {
             EXPECT_EQ(n->positionX(), 110.0f);
             EXPECT_EQ(n->opacity(), 0);
         }},
        {"repeat re-captures a relative move", No_Prep, [] { return repeat(moveBy(0.1f, Vec2(10, 0)), 3); }, 0.5f,
         [=](Node* n) { EXPECT_NEAR(n->positionX(), 25, tol); }, [](Node* n) { EXPECT_EQ(n->positionX(), 40.0f); }},
        {"easing over a seq", No_Prep,
         [] {
             // The curve applies to the time of the whole sequence, not to each step. Halfway, 0.5
             // squared is 0.25, or 0.075 s of 0.3 s, which is the middle of the first move: x = 15
             // and y untouched.
             return easeIn(seq({moveBy(0.15f, Vec2(10, 0)), moveBy(0.15f, Vec2(0, 10))}), 2);
         },
         0.5f,
         [=](Node* n) {
             EXPECT_NEAR(n->positionX(), 15, tol);
             EXPECT_NEAR(n->positionY(), 20, tol);
         },
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(20, 30)); }},
    };
}

// Every action ends exactly on its target on the frame its duration is reached, whatever the
// frame cadence, and has the documented shape on the way.
TEST_F(Actions_Test, EveryActionHasItsShapeAndEndsExactlyOnTarget) {
    struct Cadence {
        float dt;
        int framesToEnd;
    };
    // framesToEnd is the first frame at or past 0.3 s. The first three divide it evenly; 0.016
    // does not, as 18 frames make 0.288 s and 19 make 0.304 s, so that cadence also tests an
    // overshoot.
    const Cadence cadences[] = {{0.01f, 30}, {1.0f / 60, 18}, {0.02f, 15}, {0.016f, 19}};
    for (const Shape_Case& c : Shape_Cases()) {
        SCOPED_TRACE(c.name);
        {
            Node* n = addNode();
            c.prepare(n);
            n->runAction(c.make());
            // 0.3 s is 30 frames of 0.01 s, so a fraction of 0.5 becomes 15 frames and 0.2 becomes
            // 6. Rounding avoids losing a frame to a float just under the whole number.
            frames(static_cast<int>(std::lround(c.at * 30)), 0.01f);
            c.expectMid(n);
        }
        for (const Cadence& k : cadences) {
            SCOPED_TRACE("dt " + std::to_string(k.dt));
            Node* n = addNode();
            c.prepare(n);
            n->runAction(c.make());
            frames(k.framesToEnd - 1, k.dt);
            // One frame early the action must still be running. Together with the next check this
            // fixes the end to a single frame, neither sooner nor later.
            EXPECT_EQ(n->runningActionCount(), 1);
            frames(1, k.dt);
            EXPECT_EQ(n->runningActionCount(), 0);
            c.expectEnd(n);
        }
    }
}

TEST(Easing, CurvesHaveTheirFormulaAndFixedEnds) {
    struct Point {
        const char* name;
        float value;
        float expected;
    };
    using namespace eng::easing;
    // The expected values follow from the curves by hand. in is t^rate and out is t^(1/rate), so
    // out(0.5, 2) is 0.70711. inOut bends each half by itself: at 0.75 with rate 2 it is 1 - 0.5 *
    // 0.5^2 = 0.875. Elastic is a sine that dies away around 1: at 0.5 with period 0.3 it is 1 +
    // 2^-5 * 0.5 = 1.015625.
    const Point points[] = {
        {"in 2", in(0.5f, 2), 0.25f},
        {"in 3", in(0.5f, 3), 0.125f},
        {"in 0.3", in(0.25f, 0.3f), 0.65975f},
        {"out 2", out(0.5f, 2), 0.70711f},
        {"out 2.5", out(0.5f, 2.5f), 0.75786f},
        {"out 9", out(0.5f, 9), 0.92587f},
        {"out 0.9 (slower than linear)", out(0.5f, 0.9f), 0.46294f},
        {"inOut first half", inOut(0.25f, 2), 0.125f},
        {"inOut middle", inOut(0.5f, 3), 0.5f},
        {"inOut second half", inOut(0.75f, 2), 0.875f},
        {"elastic 0.3", elasticOut(0.5f, 0.3f), 1.015625f},
        {"elastic 0.8", elasticOut(0.25f, 0.8f), 1.06765f},
        {"elastic 0.9", elasticOut(0.5f, 0.9f), 1.02937f},
        {"elastic 10", elasticOut(0.1f, 10), 0.50099f},
    };
    for (const Point& p : points) EXPECT_NEAR(p.value, p.expected, 1e-4f) << p.name;

    // Rates below 1 are included as well as above. The ends are compared exactly, because an eased
    // action takes its start and finish from them.
    const float rates[] = {0.3f, 0.5f, 0.9f, 2, 2.5f, 3, 9};
    for (float r : rates) {
        EXPECT_EQ(in(0, r), 0.0f);
        EXPECT_EQ(in(1, r), 1.0f);
        EXPECT_EQ(out(0, r), 0.0f);
        EXPECT_EQ(out(1, r), 1.0f);
        EXPECT_EQ(inOut(0, r), 0.0f);
        EXPECT_EQ(inOut(1, r), 1.0f);
    }
    // The dying sine alone would not finish on 1: with period 0.3 it is still about 0.0005 above
    // at t = 1. The exact check therefore requires the ends to be fixed apart from the formula.
    const float periods[] = {0.3f, 0.8f, 0.9f, 10};
    for (float p : periods) {
        EXPECT_EQ(elasticOut(0, p), 0.0f);
        EXPECT_EQ(elasticOut(1, p), 1.0f);
    }
}

// The eased actions work the curves out on their own (the power found once): they must land
// on exactly what easing:: gives, frame by frame, or replays would drift.
TEST_F(Actions_Test, EasedActionsFollowTheirCurveExactly) {
    // Pairs the action's factory with the plain curve function it must match, both given the same
    // rate.
    struct Case {
        const char* name;
        IntervalAction* (*ease)(IntervalAction*, float);
        float (*curve)(float, float);
        float rate;
    };
    const Case cases[] = {
        {"in 0.3", eng::easeIn, eng::easing::in, 0.3f},     {"in 3", eng::easeIn, eng::easing::in, 3},
        {"out 3", eng::easeOut, eng::easing::out, 3},       {"out 9", eng::easeOut, eng::easing::out, 9},
        {"out 0.9", eng::easeOut, eng::easing::out, 0.9f},  {"out 0 (linear)", eng::easeOut, eng::easing::out, 0},
        {"inOut 2", eng::easeInOut, eng::easing::inOut, 2},
    };
    for (const Case& c : cases) {
        Node* n = addNode();
        // Starting from 0 makes the expected position simply 1000 times the curve, with no start
        // value to add and so no extra rounding in an exact comparison.
        n->setPosition(0, 0);
        n->runAction(c.ease(eng::moveTo(0.7f, Vec2(1000, 0)), c.rate));
        double elapsed = 0;
        for (int f = 1; f <= 40; ++f) {
            eng::rt().frame(1 / 60.0f);
            // The test keeps its own clock, adding the float frame time to a double. The
            // comparison below is exact, so the time has to round just as it does inside the
            // action.
            elapsed += 1 / 60.0f;
            // Stops before the finishing frame, where the position is the target and not a point
            // on the curve. At 1/60 s the move takes 42 frames, so 40 stay inside it.
            if (elapsed + IntervalAction::kEpsilon >= 0.7f) break;
            const float t = static_cast<float>(elapsed / 0.7f);
            EXPECT_EQ(n->positionX(), 1000 * c.curve(t, c.rate)) << c.name << " frame " << f;
        }
    }
}

// step() hands back the time past the end so containers can carry it.
TEST_F(Actions_Test, StepReturnsTheLeftOverOnceFinished) {
    Node* n = addNode();
    IntervalAction* w = eng::wait(0.3f);
    // This action is stepped by hand and never given to a node, so the test holds its own
    // reference and releases it at the end.
    w->retain();
    w->start(n);
    EXPECT_EQ(w->step(0.25f), 0.0f);
    EXPECT_FALSE(w->isDone());
    // 0.25 and 0.1 make 0.35 s, which is 0.05 s more than the wait needs; that remainder is handed
    // back.
    EXPECT_NEAR(w->step(0.1f), 0.05f, 1e-6f);
    EXPECT_TRUE(w->isDone());

    IntervalAction* c = eng::call([] {});
    c->retain();
    c->start(n);
    EXPECT_NEAR(c->step(0.016f), 0.016f, 1e-7f);  // instants take no time
    EXPECT_TRUE(c->isDone());
    w->release();
    c->release();
}

TEST_F(Actions_Test, CallWaitCallFireInOrderOnTheirFrames) {
    Node* n = addNode();
    std::vector<std::string> events;
    auto mark = [&](const char* what) {
        // Each entry is the mark and the frame it fired on, such as "b@5". events is captured by
        // reference and must outlive the sequence, while what points to a string literal.
        return eng::call([&events, what] { events.push_back(what + std::string("@") + std::to_string(eng::rt().frameCount())); });
    };
    n->runAction(eng::seq({mark("a"), eng::wait(0.05f), mark("b"), mark("c"), eng::wait(0.3f), mark("d")}));
    // The frame that runs the action does not step it; the first step is frame 1.
    frames(40, 0.01f);
    // The first call takes no time, so the wait of 0.05 s already counts frame 1 and ends on frame
    // 5, where both calls after it fire. Another 30 frames make 35.
    const std::vector<std::string> want = {"a@1", "b@5", "c@5", "d@35"};
    EXPECT_EQ(events, want);
}

TEST_F(Actions_Test, InstantStepsInASequenceSeeTheStateBeforeThem) {
    Node* n = addNode();
    std::vector<float> seen;
    n->runAction(eng::seq({eng::scaleTo(0.01f, 3.7f), eng::callN([&](Node* m) { seen.push_back(m->scale()); }), eng::hide(),
                           eng::place(Vec2(1, 2)), eng::callN([&](Node* m) { seen.push_back(m->visible() ? 1.0f : 0.0f); }),
                           eng::show()}));
    // One frame of about 0.0167 s is longer than the 0.01 s scale, so the whole sequence runs out
    // within it. Each callback must still see exactly what the steps before it did: the final
    // scale first, then the hidden node.
    frames(1, 1.0f / 60);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], 3.7f);
    EXPECT_EQ(seen[1], 0.0f);
    EXPECT_TRUE(n->visible());
    EXPECT_EQ(n->position(), Vec2(1, 2));
    EXPECT_EQ(n->runningActionCount(), 0);
}

// Left-over time carries from cycle to cycle: the count after many cycles is exact, and so is
// the relative motion, whether or not the frame time divides the cycle.
TEST_F(Actions_Test, RepeatForeverKeepsExactTimeOverManyCycles) {
    struct Case {
        float dt;
        float period;
        int framesPerFourCycles;
    };
    // Four cycles are used because 0.3 s is 18.75 frames of 0.016 s, while 1.2 s is exactly 75.
    // The other counts work the same way: 1.2 s is 120 frames of 0.01 s or 72 at 1/60.
    const Case cases[] = {{0.01f, 0.3f, 120}, {1.0f / 60, 0.3f, 72}, {0.016f, 0.3f, 75}, {1.0f / 60, 1.0f, 240}};
    for (const Case& c : cases) {
        SCOPED_TRACE("dt " + std::to_string(c.dt) + " period " + std::to_string(c.period));
        Node* n = addNode();
        n->setPosition(0, 0);
        int cycles = 0;
        n->runAction(eng::forever(eng::seq({eng::moveBy(c.period, Vec2(1, 0)), eng::call([&] { ++cycles; })})));
        const int rounds = 250;  // 1000 cycles
        frames(rounds * c.framesPerFourCycles - 1, c.dt);
        // One frame before the end of the last round the final cycle is still open, so 999 are
        // counted. Time lost or gained at the seams between cycles would show up here or two lines
        // on.
        EXPECT_EQ(cycles, 4 * rounds - 1);
        frames(1, c.dt);
        EXPECT_EQ(cycles, 4 * rounds);
        // Each cycle moves by 1 and whole numbers this small are exact in a float, so 1000 can be
        // compared without a tolerance.
        EXPECT_EQ(n->positionX(), 4.0f * rounds);
        // The callback refers to cycles, which goes out of scope with this round, and the node
        // stays in the scene. Left running, the endless action would write through a dead
        // reference in the next round.
        n->stopAllActions();
    }
}

TEST_F(Actions_Test, RepeatNEndsOnTheExactFrame) {
    Node* n = addNode();
    int ticks = 0;
    bool done = false;
    n->runAction(
        eng::seq({eng::repeat(eng::seq({eng::wait(0.3f), eng::call([&] { ++ticks; })}), 100), eng::call([&] { done = true; })}));
    // At 1/60 s each wait of 0.3 s is 18 frames, so 100 rounds take 1800.
    frames(100 * 18 - 1, 1.0f / 60);
    EXPECT_EQ(ticks, 99);
    EXPECT_FALSE(done);
    frames(1, 1.0f / 60);
    EXPECT_EQ(ticks, 100);
    // The call after the repeat takes no time, so it fires on the same frame as the hundredth
    // tick.
    EXPECT_TRUE(done);
}

TEST_F(Actions_Test, ForeverOfAnInstantFiresOncePerFrame) {
    Node* n = addNode();
    int calls = 0;
    // An instant uses up none of the frame's time. Repeating until the time was spent would never
    // return, so one pass in each frame is the rule.
    n->runAction(eng::forever(eng::call([&] { ++calls; })));
    frames(5, 0.016f);
    EXPECT_EQ(calls, 5);
}

// A call step stops its node's actions from inside the running container; nothing after it
// runs, and ASan watches for touches of released state.
TEST_F(Actions_Test, StoppingFromInsideACallStep) {
    struct Case {
        const char* name;
        // The case receives the stopping callback from the loop below, and counts in after the
        // calls that should not have happened.
        std::function<eng::Action*(std::function<void()> stopper, int& after)> make;
    };
    const Case cases[] = {
        {"seq",
         [](std::function<void()> stop, int& after) {
             return eng::seq({eng::call(stop), eng::call([&after] { ++after; }), eng::moveBy(0.1f, Vec2(5, 5))});
         }},
        {"par",
         [](std::function<void()> stop, int& after) {
             return eng::par({eng::call(stop), eng::call([&after] { ++after; }), eng::moveBy(0.1f, Vec2(5, 5))});
         }},
        {"repeat",
         [](std::function<void()> stop, int& after) {
             return eng::repeat(eng::seq({eng::call(stop), eng::call([&after] { ++after; })}), 3);
         }},
        {"forever",
         [](std::function<void()> stop, int& after) {
             // The wait puts the stop in a later frame than the first, so the container is stopped
             // after it has already been stepped.
             return eng::forever(eng::seq({eng::wait(0.02f), eng::call(stop), eng::call([&after] { ++after; })}));
         }},
        {"nested under easing",
         [](std::function<void()> stop, int& after) {
             return eng::easeIn(
                 eng::seq({eng::wait(0.02f), eng::call(stop), eng::call([&after] { ++after; }), eng::moveBy(0.1f, Vec2(5, 5))}),
                 2);
         }},
    };
    enum class How { StopAll, StopByTag, StopItself };
    for (const Case& c : cases) {
        for (How how : {How::StopAll, How::StopByTag, How::StopItself}) {
            SCOPED_TRACE(std::string(c.name) + " / " + std::to_string(static_cast<int>(how)));
            Node* n = addNode();
            // A bystander on the same node, moving only along x and far longer than the test. Only
            // stopAllActions may end it, and it leaves y alone for the check below.
            eng::Action* other = n->runAction(eng::moveBy(1, Vec2(100, 0)));
            int after = 0;
            eng::Action* running = nullptr;
            // running is still null when this is made. It is captured by reference and read only
            // once a frame fires the call, after runAction has returned.
            auto stopper = [&, n] {
                if (how == How::StopAll) n->stopAllActions();
                if (how == How::StopByTag) n->stopActionByTag(7);
                if (how == How::StopItself) n->stopAction(running);
            };
            // Tag 7 is what the StopByTag variant looks for; the bystander is not given it.
            running = n->runAction(c.make(stopper, after), 7);
            frames(10, 0.01f);
            EXPECT_EQ(after, 0);
            EXPECT_EQ(n->positionY(), 20.0f);  // the move after the call never started
            // The one action left is the bystander, so stopping by tag or by pointer must not
            // reach further than its target.
            EXPECT_EQ(n->runningActionCount(), how == How::StopAll ? 0 : 1);
            (void)other;
            n->stopAllActions();
        }
    }
}

// Stop-then-run from a callback: the new action begins on the next frame's update.
TEST_F(Actions_Test, CallStepCanReplaceItsNodesActions) {
    Node* n = addNode();
    bool stale = false;
    n->runAction(eng::seq({eng::wait(0.02f), eng::callN([](Node* m) {
                               // Clears the sequence this callback belongs to before starting the
                               // move, so the stale call that follows it must not run, even in
                               // this same frame.
                               m->stopAllActions();
                               m->runAction(eng::moveBy(0.02f, Vec2(10, 0)));
                           }),
                           eng::call([&] { stale = true; })}));
    frames(2, 0.01f);
    EXPECT_EQ(n->positionX(), 10.0f);  // started in this frame: not stepped yet
    EXPECT_EQ(n->runningActionCount(), 1);
    frames(1, 0.01f);
    // The move lasts two frames, so its first step covers half of the 10 units.
    EXPECT_NEAR(n->positionX(), 15, 1e-3f);
    frames(1, 0.01f);
    EXPECT_EQ(n->positionX(), 20.0f);
    EXPECT_FALSE(stale);
}

TEST_F(Actions_Test, CallStepCanRestartItsOwnSequence) {
    Node* n = addNode();
    int fired = 0;
    // Declared ahead of the sequence so that the callback can refer to it; by the time it fires, s
    // holds the finished sequence.
    eng::Action* s = nullptr;
    s = eng::seq({eng::wait(0.03f), eng::callN([&](Node* m) {
                      ++fired;
                      if (fired < 3) {
                          // The sequence is taken off its node and put back in the middle of its
                          // own step. It has to start over with its full wait and not carry on
                          // from where it was.
                          m->stopAction(s);
                          m->runAction(s);
                      }
                  })});
    n->runAction(s);
    frames(3, 0.01f);
    EXPECT_EQ(fired, 1);
    frames(3, 0.01f);  // restarted during frame 3, so its wait counts from frame 4
    EXPECT_EQ(fired, 2);
    // The third firing comes on frame 9 and does not restart, so the sequence runs out and the
    // remaining frames add nothing.
    frames(10, 0.01f);
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(n->runningActionCount(), 0);
}

// The parent holds the only reference: a node that removes itself dies at the end of the
// action update, and nothing in the action chain reads it afterwards.
TEST_F(Actions_Test, NodeRemovedByItsOwnCallStepIsNotTouchedAfterwards) {
    struct Case {
        const char* name;
        std::function<eng::Action*()> make;
    };
    const Case cases[] = {
        {"removeSelf in a seq",
         [] {
             return eng::seq({eng::wait(0.02f), eng::removeSelf(), eng::moveBy(0.1f, Vec2(1, 1))});
         }},
        {"removeFromParent without cleanup",
         [] {
             // Taking the node out without cleanup does not itself cancel the actions, so the
             // steps after the call are still queued when the node loses its parent.
             return eng::seq(
                 {eng::callN([](Node* m) { m->removeFromParent(false); }), eng::moveBy(0.1f, Vec2(1, 1)), eng::call([] {})});
         }},
        {"removeSelf in a par",
         [] {
             return eng::par({eng::removeSelf(), eng::fadeOut(0.1f)});
         }},
        {"removeSelf in a forever",
         [] {
             return eng::forever(eng::seq({eng::wait(0.01f), eng::removeSelf()}));
         }},
        {"removeSelf under easing",
         [] {
             return eng::easeOut(eng::seq({eng::wait(0.02f), eng::removeSelf(), eng::wait(0.1f)}), 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        // A second action on the same node, so that the removal happens while more than the
        // calling sequence is attached.
        n->runAction(eng::rotateBy(1, 90));
        n->runAction(c.make());
        eng::autorelease::drain();  // the parent now holds the only reference
        // A weak handle does not keep the node alive, so it can tell afterwards whether the node
        // is gone.
        eng::Weak<Node> weak(n);
        frames(6, 0.01f);
        EXPECT_FALSE(weak.alive());
        EXPECT_TRUE(scene_->children().empty());
    }
}

TEST_F(Actions_Test, CallStepCanRemoveOtherNodesWithActions) {
    // One node steps before the caller this frame, the other after it.
    Node* before = addNode();
    Node* self = addNode();
    Node* after = addNode();
    eng::Weak<Node> wb(before), wa(after);
    before->runAction(eng::moveBy(1, Vec2(1, 0)));
    self->runAction(eng::seq({eng::wait(0.02f), eng::call([&] {
                                  before->removeFromParent();
                                  after->removeFromParent();
                              }),
                              eng::moveBy(0.02f, Vec2(0, 10))}));
    after->runAction(eng::moveBy(1, Vec2(1, 0)));
    frames(6, 0.01f);
    EXPECT_FALSE(wb.alive());
    EXPECT_FALSE(wa.alive());
    // The caller's own sequence has to go on undisturbed: the call fires on frame 2 and the move
    // then takes y from 20 to 30.
    EXPECT_EQ(self->positionY(), 30.0f);
}

// Actions run only while the node is in the running scene.
TEST_F(Actions_Test, ActionsWaitForTheNodeToEnterAndStopWhenItLeaves) {
    Node* n = eng::create<Node>();
    // The node spends parts of this test outside the scene, with no parent to hold it, so the test
    // keeps a reference until the release at the end.
    n->retain();
    int fired = 0;
    n->runAction(eng::seq({eng::wait(0.05f), eng::call([&] { ++fired; }), eng::moveBy(0.1f, Vec2(10, 0))}));
    frames(20, 0.01f);
    EXPECT_EQ(fired, 0);
    // Twenty frames would have been enough for the whole sequence, yet the action is still waiting
    // with none of its time used.
    EXPECT_EQ(n->runningActionCount(), 1);

    scene_->addChild(n);
    // The wait counts from the node's entry, so it ends on the fifth frame from here.
    frames(4, 0.01f);
    EXPECT_EQ(fired, 0);
    frames(1, 0.01f);
    EXPECT_EQ(fired, 1);
    frames(5, 0.01f);
    const float halfway = n->positionX();
    // Five frames of the 0.1 s move are half of it, which leaves 5 of the 10 units to check after
    // the pause.
    EXPECT_NEAR(halfway, 5, 1e-3f);

    // Taken out but kept: paused, not lost.
    n->removeFromParent(false);
    frames(20, 0.01f);
    EXPECT_EQ(n->positionX(), halfway);
    scene_->addChild(n);
    frames(5, 0.01f);
    // The second half takes five more frames, so the time outside neither counted nor restarted
    // the move.
    EXPECT_EQ(n->positionX(), 10.0f);

    // Taken out for good: the actions go with it.
    n->runAction(eng::forever(eng::rotateBy(1, 90)));
    n->removeFromParent(true);
    EXPECT_EQ(n->runningActionCount(), 0);
    n->release();
}

TEST_F(Actions_Test, CloneRunsIndependentlyOfItsOriginal) {
    Node* a = addNode();
    Node* b = addNode();
    b->setPosition(100, 100);
    IntervalAction* original = eng::seq({eng::moveBy(0.05f, Vec2(10, 0)), eng::easeOut(eng::scaleTo(0.05f, 2), 3)});
    a->runAction(original);
    frames(3, 0.01f);
    // Copied while the original is 0.03 s into its first move. The copy must start from the
    // beginning: b travels the full 10 units to 110 and not just what a had left.
    b->runAction(original->clone());
    frames(10, 0.01f);
    EXPECT_EQ(a->position(), Vec2(20, 20));
    EXPECT_EQ(b->position(), Vec2(110, 100));
    EXPECT_EQ(a->scale(), 2.0f);
    EXPECT_EQ(b->scale(), 2.0f);
}

TEST_F(Actions_Test, SameStepTwiceInAParallelRunsAsTwoCopies) {
    Node* n = addNode();
    int calls = 0;
    IntervalAction* c = eng::call([&] { ++calls; });
    // The same object is passed twice. An action keeps its own progress, so sharing one between
    // two places would mix them up; each place needs a separate copy.
    n->runAction(eng::par({c, c}));
    IntervalAction* m = eng::moveBy(0.02f, Vec2(5, 0));
    n->runAction(eng::seq({m, m}));
    frames(5, 0.01f);
    EXPECT_EQ(calls, 2);
    // Both moves count: 10 + 5 + 5 = 20, reached after four of the five frames.
    EXPECT_EQ(n->positionX(), 20.0f);
}

}  // namespace
