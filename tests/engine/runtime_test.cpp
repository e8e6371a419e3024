// The runtime: frame order, scene switching and transitions, schedules, the main-thread
// queue, the node tree, transforms and input routing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "engine/actions.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/sprite.h"
#include "engine/worker.h"
#include "support/Test_Env.h"

namespace {

using eng::Vec2;

// A layer that records its life-cycle notifications and touches into a shared log.
class Probe_Layer : public eng::Layer {
public:
    // The log is borrowed and must outlive the layer, because exit notifications can arrive as
    // late as the runtime's reset.
    explicit Probe_Layer(std::string id, std::vector<std::string>* log) : id_(std::move(id)), log_(log) {}
    void onEnter() override {
        eng::Layer::onEnter();
        log_->push_back(id_ + ":enter");
    }
    void onEnterDone() override {
        eng::Layer::onEnterDone();
        log_->push_back(id_ + ":done");
    }
    void onExit() override {
        // The exit is logged before the base class handles it, while the two entry notifications
        // are logged after the base class has done so.
        log_->push_back(id_ + ":exit");
        eng::Layer::onExit();
    }
    bool onTouchBegan(const eng::Touch& t) override {
        // Logged even when the layer then refuses the touch, so the log shows who was asked as
        // well as who took it.
        log_->push_back(id_ + ":began");
        // Moves do not update this value, so it keeps the place of the press.
        last = t.location;
        return claim;
    }
    void onTouchMoved(const eng::Touch&) override { log_->push_back(id_ + ":moved"); }
    void onTouchEnded(const eng::Touch&) override { log_->push_back(id_ + ":ended"); }
    void onTouchCancelled(const eng::Touch&) override { log_->push_back(id_ + ":cancelled"); }
    void onKeyReleased(eng::Key) override { log_->push_back(id_ + ":back"); }

    bool claim = true;
    Vec2 last;

private:
    std::string id_;
    std::vector<std::string>* log_;
};

// The scene becomes the layer's holder. The scene itself is autoreleased, so it should go to the
// runtime before the next frame ends.
eng::Scene* Scene_With(Probe_Layer* layer) {
    eng::Scene* s = eng::create<eng::Scene>();
    s->addChild(layer);
    return s;
}

Probe_Layer* Make_Probe(const std::string& id, std::vector<std::string>* log) {
    auto* l = new Probe_Layer(id, log);
    // The pool takes over the first reference, so callers do not release the layer. It has to be
    // added to a parent before the frame ends to stay alive.
    l->autorelease();
    return l;
}

class Runtime_Test : public test::Engine_Test {
protected:
    // Lives past TearDown's reset, which still notifies the running scene.
    std::vector<std::string> log;
};

TEST_F(Runtime_Test, ReplaceDuringFrameTakesEffectAfterIt) {
    Probe_Layer* a = Make_Probe("A", &log);
    // The first scene enters at once, without a frame, as the check below shows.
    eng::rt().runWithScene(Scene_With(a));
    EXPECT_EQ((std::vector<std::string>{"A:enter", "A:done"}), log);

    // A schedule of A asks for B; A must still be alive and running through its own callback.
    bool switched = false;
    a->schedule("switch", [&](float) {
        // Makes the request a one-time one, should the callback run again.
        if (switched) return;
        switched = true;
        eng::rt().replaceScene(Scene_With(Make_Probe("B", &log)));
        // Logged after the request, so the line tells whether A was stopped in the middle of its
        // own callback.
        log.push_back(a->running() ? "A:still-running" : "A:stopped");
    });
    step();
    // Without a transition the old scene exits before the new one enters, both within the same
    // step.
    EXPECT_EQ((std::vector<std::string>{"A:enter", "A:done", "A:still-running", "A:exit", "B:enter", "B:done"}), log);
}

TEST_F(Runtime_Test, FadeEntersAtOnceAndFinishesWithinAFrameOfItsLength) {
    eng::rt().runWithScene(Scene_With(Make_Probe("A", &log)));
    log.clear();
    Probe_Layer* b = Make_Probe("B", &log);
    int ticks = 0;
    // Scheduled before the scene enters, so the ticks begin once B is running.
    b->schedule("tick", [&](float) { ++ticks; });
    eng::rt().replaceScene(Scene_With(b), eng::Transition::fade(0.3f));
    step(1, 10);
    // With a fade, B enters while A is still there. A's exit and B's done notification both wait
    // for the end of the transition.
    EXPECT_EQ((std::vector<std::string>{"B:enter"}), log);
    EXPECT_TRUE(eng::rt().inTransition());

    int frames = 1;
    // The limit of 100 frames turns a fade that never ends into a failed check and not an endless
    // loop.
    while (eng::rt().inTransition() && frames < 100) {
        step(1, 10);
        ++frames;
    }
    // Entered on frame 1, 30 frames of 10 ms make 0.3 s.
    EXPECT_NEAR(frames, 31, 1);
    EXPECT_EQ((std::vector<std::string>{"B:enter", "A:exit", "B:done"}), log);
    EXPECT_GE(ticks, 29) << "the incoming scene ticks during the fade";
}

TEST_F(Runtime_Test, InputIsIgnoredDuringATransition) {
    eng::rt().runWithScene(Scene_With(Make_Probe("A", &log)));
    Probe_Layer* b = Make_Probe("B", &log);
    b->setTouchEnabled(true);
    b->setKeysEnabled(true);
    eng::rt().replaceScene(Scene_With(b), eng::Transition::fade(0.3f));
    step(1, 10);
    // Drops B's entry, so that the empty log below speaks for the ignored input alone.
    log.clear();
    eng::rt().input().touchBegan(Vec2(10, 10));
    eng::rt().input().keyReleased(eng::Key::Back);
    EXPECT_TRUE(log.empty());
    stepSeconds(0.31);
    // The end of the fade has logged A's exit and B's done notification, which are not under test
    // here.
    log.clear();
    eng::rt().input().touchBegan(Vec2(10, 10));
    eng::rt().input().keyReleased(eng::Key::Back);
    EXPECT_EQ((std::vector<std::string>{"B:began", "B:back"}), log);
}

TEST_F(Runtime_Test, TouchGoesToTopmostClaimerAndItsMovesOnlyToIt) {
    Probe_Layer* root = Make_Probe("root", &log);
    root->setTouchEnabled(true);
    eng::rt().runWithScene(Scene_With(root));
    Probe_Layer* top = Make_Probe("top", &log);
    top->setTouchEnabled(true);
    // The top layer is asked first because of its z of 5 but declines, so the press goes on to
    // root. From then on root alone gets the moves and the end.
    top->claim = false;
    root->addChild(top, 5);
    log.clear();

    eng::rt().input().touchBegan(Vec2(100, 200));
    eng::rt().input().touchMoved(Vec2(110, 210));
    eng::rt().input().touchEnded(Vec2(110, 210));
    EXPECT_EQ((std::vector<std::string>{"top:began", "root:began", "root:moved", "root:ended"}), log);
    // The move to (110, 210) does not change the recorded place of the press.
    EXPECT_EQ(Vec2(100, 200), root->last);

    log.clear();
    // Now the top layer claims the press, and root must not be asked at all.
    top->claim = true;
    eng::rt().input().touchBegan(Vec2(1, 1));
    eng::rt().input().touchEnded(Vec2(1, 1));
    EXPECT_EQ((std::vector<std::string>{"top:began", "top:ended"}), log);
}

TEST_F(Runtime_Test, ViewPixelsMapToDesignWithExactFit) {
    eng::rt().setFrameSize(eng::Size(1080, 1920));
    // View pixels count down from the top, design units up from the bottom. Each axis scales on
    // its own: 1080 / 480 = 2.25 and 1920 / 800 = 2.4, so (540, 0) becomes (240, 800).
    Vec2 d = eng::rt().viewToDesign(Vec2(540, 0));
    EXPECT_FLOAT_EQ(240, d.x);
    EXPECT_FLOAT_EQ(800, d.y);
    d = eng::rt().viewToDesign(Vec2(1080, 1920));
    EXPECT_FLOAT_EQ(480, d.x);
    EXPECT_FLOAT_EQ(0, d.y);
}

TEST_F(Runtime_Test, SchedulesRunInRegistrationOrderOnlyWhileRunning) {
    eng::Scene* s = eng::create<eng::Scene>();
    eng::rt().runWithScene(s);
    std::vector<std::string> order;
    eng::Node* a = eng::create<eng::Node>();
    eng::Node* b = eng::create<eng::Node>();
    eng::Node* loose = eng::create<eng::Node>();
    // This node stays outside the tree for the first frame, and without the extra reference the
    // pool would free it when that frame ends.
    loose->retain();
    s->addChild(b);
    s->addChild(a);
    b->schedule("b", [&](float) { order.push_back("b"); });
    a->schedule("a", [&](float) { order.push_back("a"); });
    loose->schedule("loose", [&](float) { order.push_back("loose"); });
    step();
    EXPECT_EQ((std::vector<std::string>{"b", "a"}), order);

    order.clear();
    b->removeFromParent();  // removal drops its schedule for good
    // The schedule registered while the node was outside the tree was kept and starts firing now,
    // in its place after a's.
    s->addChild(loose);
    step();
    EXPECT_EQ((std::vector<std::string>{"a", "loose"}), order);
    loose->release();
}

TEST_F(Runtime_Test, IntervalScheduleFiresEveryInterval) {
    eng::Scene* s = eng::create<eng::Scene>();
    eng::rt().runWithScene(s);
    int fired = 0;
    s->schedule(
        "gauge", [&](float) { ++fired; }, 0.05f);
    // 20 frames of 10 ms make 0.2 s, which holds four intervals of 0.05 s.
    step(20, 10);  // 0.2 s
    EXPECT_EQ(4, fired);
}

TEST_F(Runtime_Test, ScheduleMayRemoveItselfAndItsNode) {
    eng::Scene* s = eng::create<eng::Scene>();
    eng::rt().runWithScene(s);
    eng::Node* n = eng::create<eng::Node>();
    s->addChild(n);
    int calls = 0;
    // n is captured as a plain pointer, so the callback does not keep the node alive. The runtime
    // must do so until the callback returns.
    n->schedule("once", [&calls, n](float) {
        ++calls;
        n->unschedule("once");
        n->removeFromParent();  // the node dies once the callback returns
    });
    // Two frames more than needed, so a schedule that survived its removal would raise the count
    // above 1.
    step(3);
    EXPECT_EQ(1, calls);
}

TEST_F(Runtime_Test, MainQueueRunsPostsFromThreadsInOrderAtFrameStart) {
    eng::rt().runWithScene(eng::create<eng::Scene>());
    std::vector<int> seen;
    std::thread t([&] {
        for (int i = 0; i < 100; ++i) eng::rt().postToMain([&seen, i] { seen.push_back(i); });
    });
    // Joining first ensures that all 100 posts are queued before the frame. The vector is filled
    // on the main thread alone, so it needs no lock.
    t.join();
    EXPECT_TRUE(seen.empty());
    step();
    ASSERT_EQ(100u, seen.size());
    for (int i = 0; i < 100; ++i) EXPECT_EQ(i, seen[i]);
}

TEST_F(Runtime_Test, BackgroundStopsFramesAndTheNextDeltaIsZero) {
    eng::rt().runWithScene(eng::create<eng::Scene>());
    eng::rt().stopAnimation();
    uint64_t before = eng::rt().frameCount();
    // Five frames are asked for while stopped, and the frame counter must not move.
    step(5);
    EXPECT_EQ(before, eng::rt().frameCount());
    eng::rt().startAnimation();
    // The 500 ms that pass here must not reach the scene as one big jump in time, so the first
    // delta after a restart is 0 and normal deltas follow.
    step(1, 500);
    EXPECT_EQ(0.0f, eng::rt().lastDelta());
    step(1, 16);
    EXPECT_FLOAT_EQ(0.016f, eng::rt().lastDelta());
}

// Every test starts from reset(): nothing a case changed or plugged in may survive it.
TEST_F(Runtime_Test, ResetForgetsEverythingAndRestoresEveryDefault) {
    struct Counted_App : eng::Application {
        explicit Counted_App(int* gone) : gone_(gone) {}
        // The runtime owns the application, and this count shows that the reset destroys it
        // exactly once.
        ~Counted_App() override { ++*gone_; }
        bool onLaunch() override { return true; }
        void onBackground() override {}
        void onForeground() override {}
        int* gone_;
    };
    struct Wide : eng::TextMetrics {
        // A size that real measuring of the short text below would not give, so it reveals whether
        // these metrics are still plugged in.
        eng::Size measure(const std::string&, const std::string&, float, eng::Size) const override { return {999, 1}; }
    };
    eng::Runtime& rt = eng::rt();
    int appsGone = 0, observed = 0, queued = 0, scheduled = 0;
    bool called = false;
    eng::NullRenderer renderer;
    Wide wide;
    rt.setApplication(std::make_unique<Counted_App>(&appsGone));
    // The renderer and the metrics are handed over as plain pointers to locals, so the runtime
    // must let go of them before this test returns.
    rt.setRenderer(&renderer);
    rt.setTextMetrics(&wide);
    rt.setSceneObserver([&](eng::Scene*) { ++observed; });
    rt.setFrameSize({1080, 1920});
    rt.setDesignResolution({320, 480}, eng::FitPolicy::ExactFit);
    rt.setContentScale(2);
    rt.setAnimationInterval(1.0 / 30);
    rt.createView("window");
    rt.setTextLanguage("th");
    Probe_Layer* a = Make_Probe("A", &log);
    rt.runWithScene(Scene_With(a));
    eng::Node* n = eng::create<eng::Node>();
    // Holds the node across the reset, so the same node can go into the next scene and show
    // whether its old action survived.
    n->retain();
    a->addChild(n);
    // The wait of 0.5 s is far from over after the single step below, so the action is still
    // pending when the reset comes.
    n->runAction(eng::seq({eng::wait(0.5f), eng::call([&] { called = true; })}));
    a->schedule("count", [&](float) { ++scheduled; });
    step();
    // Posted after the last frame, so it is still in the queue at the reset.
    rt.postToMain([&] { ++queued; });
    // A stop and start makes the next delta 0. The reset must clear that mark too, which the frame
    // of 1 s at the end checks.
    rt.stopAnimation();
    rt.startAnimation();
    // Leaves a quit request behind for the reset to withdraw.
    rt.end();
    // Confirms that the schedule and the observer did work once, otherwise the unchanged counts at
    // the end would prove nothing.
    ASSERT_EQ(1, scheduled);
    ASSERT_EQ(1, observed);

    rt.reset();
    EXPECT_EQ("A:exit", log.back());
    EXPECT_EQ(1, appsGone);
    EXPECT_EQ(nullptr, rt.application());
    EXPECT_EQ(nullptr, rt.renderer());
    EXPECT_NE(eng::Size(999, 1), rt.textMetrics().measure("ab", "Arial", 10, {}));
    EXPECT_EQ(eng::Size(480, 800), rt.frameSize());
    EXPECT_EQ(eng::Size(480, 800), rt.designSize());
    EXPECT_EQ(1.0f, rt.contentScale());
    EXPECT_EQ(1.0 / 60, rt.animationInterval());
    EXPECT_FALSE(rt.hasView());
    EXPECT_EQ("", rt.viewTitle());
    EXPECT_EQ("", rt.textLanguage());
    EXPECT_TRUE(rt.animating());
    EXPECT_FALSE(rt.quitRequested());
    EXPECT_EQ(0u, rt.frameCount());
    EXPECT_EQ(0.0f, rt.lastDelta());
    EXPECT_EQ(nullptr, rt.runningScene());
    EXPECT_EQ(0, rt.actionCount(n));
    EXPECT_EQ(nullptr, dynamic_cast<eng::FakeClock*>(&rt.clock()));
    EXPECT_EQ("./", rt.files().writablePath());
    EXPECT_EQ(0u, rt.textures().count());

    // The next scene: the old delta rule, queue, schedule, action and observer are gone.
    eng::Scene* next = eng::create<eng::Scene>();
    next->addChild(n);
    rt.runWithScene(next);
    // One second is longer than the old action's wait of 0.5 s, so that action would fire here if
    // any of it were left.
    rt.frame(1.0f);
    EXPECT_EQ(1.0f, rt.lastDelta());
    EXPECT_EQ(0, queued);
    EXPECT_EQ(1, scheduled);
    EXPECT_FALSE(called);
    EXPECT_EQ(1, observed);
    n->release();
}

TEST_F(Runtime_Test, AutoreleasedNodesNobodyAdoptedDieAtFrameEnd) {
    eng::rt().runWithScene(eng::create<eng::Scene>());
    // The weak handle does not hold the node, so the pool's reference is the last one and goes at
    // the end of the frame.
    eng::Weak<eng::Node> orphan(eng::create<eng::Node>());
    eng::Node* kept = eng::create<eng::Node>();
    eng::Weak<eng::Node> adopted(kept);
    eng::rt().runningScene()->addChild(kept);
    EXPECT_TRUE(orphan.alive());
    step();
    EXPECT_FALSE(orphan.alive());
    EXPECT_TRUE(adopted.alive());
}

TEST_F(Runtime_Test, NodesWorkAsMembersAndInArrays) {
    eng::Scene* s = eng::create<eng::Scene>();
    eng::rt().runWithScene(s);
    {
        // This layer lives on the stack, so its lifetime is the block's and not that of its
        // references. Its destructor has to take it out of the scene.
        eng::Layer member;  // a popup held by value
        eng::Node* built = eng::create<eng::Node>();
        member.addChild(built);  // its own nodes
        s->addChild(&member);    // even in the tree, its death unhooks it
        // Array elements cannot be released one by one, so they must neither enter the autorelease
        // pool nor be deleted through their reference counts.
        eng::Node* pieces = new eng::Node[5];
        pieces[2].setPosition(3, 4);
        EXPECT_EQ(Vec2(3, 4), pieces[2].position());
        delete[] pieces;
    }
    EXPECT_TRUE(s->children().empty());
    // A frame afterwards would touch the dead nodes if the scene or the pool still pointed to one.
    step();
}

TEST_F(Runtime_Test, ChildrenDrawByZThenInsertionAndReorderGoesLast) {
    eng::Node parent;
    eng::Node* a = eng::create<eng::Node>();
    eng::Node* b = eng::create<eng::Node>();
    eng::Node* c = eng::create<eng::Node>();
    // The arguments after the node are its z and its tag.
    parent.addChild(a, 1, 10);
    parent.addChild(b, 0, 11);
    parent.addChild(c, 1, 12);
    auto tags = [&] {
        std::vector<int> t;
        for (eng::Node* n : parent.sortedChildren()) t.push_back(n->tag());
        return t;
    };
    // b comes first with z 0. a and c share z 1 and keep the order in which they were added.
    EXPECT_EQ((std::vector<int>{11, 10, 12}), tags());
    EXPECT_EQ(c, parent.childByTag(12));
    // b was added before c, yet setting its z places it behind both nodes that already have z 1.
    b->setLocalZ(1);
    EXPECT_EQ((std::vector<int>{10, 12, 11}), tags());
}

TEST_F(Runtime_Test, BoundingBoxIncludesAnchorScaleAndRotation) {
    struct Case {
        Vec2 anchor;
        // The rotation is in degrees, clockwise, and applies after the scale, about the anchor.
        float sx, sy, rot;
        eng::Rect want;
    };
    // A 100 x 20 node at (200, 300).
    const Case cases[] = {
        {{0.5f, 0.5f}, 1, 1, 0, {150, 290, 100, 20}},
        {{0, 0}, 2, 0.5f, 0, {200, 300, 200, 10}},
        {{0.5f, 0.5f}, 1, 1, 90, {190, 250, 20, 100}},
        {{0.2f, 0.5f}, 2, 0.4f, 90, {196, 140, 8, 200}},   // a rocket pointing down
        {{0.2f, 0.5f}, 2, 0.4f, 270, {196, 260, 8, 200}},  // and up
        {{0.2f, 0.5f}, 2, 0.4f, 180, {40, 296, 200, 8}},
    };
    // For the rocket pointing down, the scaled box is 200 x 8 with its anchor 40 from the left
    // end. Turned by 90 degrees, 160 lie below the anchor and 40 above, so y runs from 300 - 160 =
    // 140 to 340 and x from 196 to 204.
    for (const Case& c : cases) {
        eng::Node n;
        n.setContentSize(eng::Size(100, 20));
        n.setPosition(200, 300);
        n.setAnchor(c.anchor);
        n.setScale(c.sx, c.sy);
        n.setRotation(c.rot);
        eng::Rect r = n.boundingBox();
        EXPECT_NEAR(c.want.x, r.x, 1e-3) << c.rot;
        EXPECT_NEAR(c.want.y, r.y, 1e-3) << c.rot;
        EXPECT_NEAR(c.want.w, r.w, 1e-3) << c.rot;
        EXPECT_NEAR(c.want.h, r.h, 1e-3) << c.rot;
    }
}

TEST_F(Runtime_Test, NodeAndWorldSpaceRoundTripThroughTransformedParents) {
    eng::Node root;
    eng::Node* panel = eng::create<eng::Node>();
    panel->setContentSize(eng::Size(420, 320));
    panel->setAnchor(0.5f, 0.5f);
    panel->setPosition(240, 400);
    panel->setScale(0.5f);
    panel->setRotation(30);
    root.addChild(panel);
    eng::Node* child = eng::create<eng::Node>();
    child->setPosition(10, 20);
    panel->addChild(child);
    // The point passes through the child's offset and then the panel's anchor, scale and rotation.
    // The way back has to undo these in reverse order.
    Vec2 w = child->toWorldSpace(Vec2(5, 5));
    Vec2 back = child->toNodeSpace(w);
    EXPECT_NEAR(5, back.x, 1e-3);
    EXPECT_NEAR(5, back.y, 1e-3);
    // The panel's centre is at its position.
    Vec2 centre = panel->toWorldSpace(Vec2(210, 160));
    // The round trip alone would not notice a parent left out in both directions, so this compares
    // with a known point. The anchor is the centre, so neither scale nor rotation moves it.
    EXPECT_NEAR(240, centre.x, 1e-3);
    EXPECT_NEAR(400, centre.y, 1e-3);
}

TEST_F(Runtime_Test, LayersIgnoreTheirAnchorAndSpanTheDesign) {
    eng::Layer l;
    l.setAnchor(0.5f, 0.5f);
    l.setPosition(0, -100);
    eng::Rect r = l.boundingBox();
    // If the anchor counted, the box would start at (-240, -500), which is half the design size
    // further left and down.
    EXPECT_EQ(eng::Rect(0, -100, 480, 800), r);
}

TEST(Rand48, MatchesTheCLibrary) {
    // Zero and a negative number are included because the C library takes the low 32 bits of the
    // seed, whatever its sign.
    for (long seed : {0L, 1L, 1767225600L, -5L}) {
        eng::Rand48 r;
        r.seed(seed);
        ::srand48(seed);
        // The draws depend on one another, so the loop stops at the first difference, after which
        // the rest would differ as well.
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(::lrand48(), r.next()) << "seed " << seed << " draw " << i;
    }
}

TEST(Clock, MillisecondsWrapAndOnlyDifferencesCount) {
    eng::FakeClock c;
    c.setMicros((int64_t{4294967} * 1000 + 200) * 1000);  // just below 2^32 ms
    uint32_t before = c.millis32();
    c.advanceMillis(16);
    EXPECT_EQ(16u, static_cast<uint32_t>(c.millis32() - before));
}

TEST(Clock, LocalDatesAcrossYearEndAndTimeZones) {
    eng::FakeClock c;
    struct Case {
        int64_t seconds;
        // Minutes east of UTC: 540 moves 1767193200 forward by 32400 s to midnight on 1 January
        // 2026, and -60 takes that same midnight back to 23:00 the day before.
        int offset;
        int y, m, d, h;
    };
    const Case cases[] = {
        {1767225599, 0, 2025, 12, 31, 23},  // the last second of 2025
        {1767225600, 0, 2026, 1, 1, 0},    {1767225600, -60, 2025, 12, 31, 23}, {1767193200, 540, 2026, 1, 1, 0},  // Seoul
        {1709164800, 0, 2024, 2, 29, 0},                                                                           // leap day
    };
    for (const Case& k : cases) {
        c.setUtcOffsetMinutes(k.offset);
        eng::LocalDate d = c.localDate(k.seconds);
        EXPECT_EQ(k.y, d.year) << k.seconds;
        EXPECT_EQ(k.m, d.month) << k.seconds;
        EXPECT_EQ(k.d, d.day) << k.seconds;
        EXPECT_EQ(k.h, d.hour) << k.seconds;
    }
}

TEST(Worker, ManualModeRunsJobsWhenAsked) {
    eng::Worker::setMode(eng::Worker::Mode::Manual);
    int ran = 0;
    eng::Worker::start([&] { ++ran; });
    EXPECT_EQ(0, ran);
    // Returns the number of jobs it ran, which is the single one queued above.
    EXPECT_EQ(1, eng::Worker::runPending());
    EXPECT_EQ(1, ran);
    // The mode is set for the whole class and not for one object, so it is switched back before
    // the test ends.
    eng::Worker::setMode(eng::Worker::Mode::Thread);
    // Atomic, because the job now sets it on another thread while the loop below reads it.
    std::atomic<bool> done{false};
    eng::Worker::start([&] { done = true; });
    // Waits for about a second at least before giving up, so a job that never runs fails the check
    // and does not hang the test.
    for (int i = 0; i < 1000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(done);
}

class Files_Test : public test::Engine_Test {};

TEST_F(Files_Test, SearchPathsThenRootsInOrder) {
    test::Temp_Dir a, b;
    // The folder names are appended without a separator, so path() has to end in a slash.
    ASSERT_EQ(0, system(("mkdir -p " + a.path() + "Images " + b.path() + "Images").c_str()));
    test::Write_File(a.file("Images/one.txt"), "a-one");
    test::Write_File(b.file("Images/one.txt"), "b-one");
    test::Write_File(b.file("Images/two.txt"), "b-two");
    test::Write_File(b.file("root.txt"), "b-root");
    eng::Files& f = eng::rt().files();
    f.setAssetRoot(a.path());
    f.addAssetRoot(b.path());
    f.setSearchPaths({"Images"});
    auto text = [&](const std::string& n) {
        auto d = f.readAll(n);
        // A distinct marker keeps a missing file apart from an empty one.
        return d ? std::string(d->begin(), d->end()) : std::string("<none>");
    };
    // Both roots have this name, and the one set first wins.
    EXPECT_EQ("a-one", text("one.txt"));
    EXPECT_EQ("b-two", text("two.txt"));
    // This file lies outside the Images search path, so the root folder itself has to be tried as
    // well.
    EXPECT_EQ("b-root", text("root.txt"));
    EXPECT_EQ("<none>", text("three.txt"));
    EXPECT_EQ("b-two", text(b.file("Images/two.txt")));  // absolute paths as they are
    EXPECT_EQ(writable(), f.writablePath());
}

TEST_F(Files_Test, MissingNamesAreLoggedOnceAndCounted) {
    eng::missing::report("frame", "a.png");
    eng::missing::report("frame", "a.png");
    eng::missing::report("sound", "b.wav");
    // The repeated report adds no second entry. Names are listed as kind and name, in the order of
    // their first report.
    EXPECT_EQ((std::vector<std::string>{"frame:a.png", "sound:b.wav"}), eng::missing::names());
    EXPECT_EQ(1, logCount("a.png"));
}

}  // namespace

namespace {

class Action_Order_Test : public test::Engine_Test {
protected:
    void SetUp() override {
        Engine_Test::SetUp();
        scene_ = eng::create<eng::Scene>();
        eng::rt().runWithScene(scene_);
    }
    // A node in the running scene, its actions listed after those added before it.
    eng::Node* Add() {
        eng::Node* n = eng::create<eng::Node>();
        // Joining the running scene is needed for the node's actions to step, and the scene then
        // keeps the node alive.
        scene_->addChild(n);
        return n;
    }
    eng::Scene* scene_ = nullptr;
};

// An action started by a callback on another node waits for the next frame, wherever that
// node sits in the runtime's lists.
TEST_F(Action_Order_Test, ActionStartedByACallbackStepsNextFrame) {
    eng::Node* a = Add();
    eng::Node* b = Add();
    // The wait ends on the second 10 ms frame, and the callback then gives b a move while a's turn
    // is still in progress.
    a->runAction(eng::seq({eng::wait(0.02f), eng::call([b] { b->runAction(eng::moveBy(0.1f, eng::Vec2(10, 0))); })}));
    // This puts b in the list of nodes with actions, with its turn after a's. The new move could
    // therefore be reached in the same frame, which must not happen.
    b->runAction(eng::rotateBy(1, 10));
    step(2, 10);
    EXPECT_EQ(0.0f, b->positionX());
    step(1, 10);
    // One frame is 10 ms of the 0.1 s move, a tenth of its 10 units.
    EXPECT_NEAR(1.0f, b->positionX(), 1e-4);
}

// A node whose actions all end at its turn, given a new one by a later node's callback in the
// same frame, keeps its turn before that node.
TEST_F(Action_Order_Test, ANodeRefilledAfterItsTurnKeepsItsTurn) {
    eng::Node* a = Add();
    eng::Node* b = Add();
    std::string log;
    auto say = [&log](const char* what) { return eng::call([&log, what] { log += what; }); };
    // Ends on the first frame, which leaves a without actions until b's callback refills it later
    // in that same frame.
    a->runAction(eng::wait(0.01f));
    b->runAction(eng::seq({eng::wait(0.01f), eng::call([&] { a->runAction(eng::seq({eng::wait(0.01f), say("a")})); })}));
    // Speaks on the second frame, the same one as a's refilled sequence, so the log shows whose
    // turn comes first.
    b->runAction(eng::seq({eng::wait(0.02f), say("b")}));
    step(2, 10);
    EXPECT_EQ("ab", log);
    // Emptied after its turn and refilled a frame later, it goes last.
    a->runAction(eng::wait(1));
    // The call takes no time, so the wait already uses the first 10 ms and b speaks on the second
    // frame. a is emptied after its turn and gets nothing new before that frame ends.
    b->runAction(eng::seq({eng::call([a] { a->stopAllActions(); }), eng::wait(0.02f), say("b")}));
    step(1, 10);
    // Added between two frames, when a has already lost its place, so it now lines up behind b.
    a->runAction(eng::seq({eng::wait(0.01f), say("a")}));
    log.clear();
    step(1, 10);
    EXPECT_EQ("ba", log);
}

}  // namespace
