/*
 * Exercises eng::Skeleton from loading to drawing, using small JSON files that the tests write
 * themselves. A typical test makes a skeleton, adds it to the running scene, starts an animation
 * on a track, steps simulated time and compares the completions its listener recorded. The scene
 * has to be running and the skeleton inside it before frames are stepped, because time spent
 * outside does not count. Drawing tests hand the runtime a renderer that keeps the quads it
 * receives, then check corners, colours and blend after a drawn frame. Broken or absent files are
 * checked through the empty skeleton they yield and the single report they leave.
 */
#include "engine/skeleton.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "support/Test_Env.h"

namespace {

using Completion = std::pair<int, int>;  // track, loop count

// Durations are binary fractions and frames are 1/8 s, so completions land on exact frames.
const char* kBanner = R"({
  "name": "banner",
  "bounds": {"x": -120, "y": -60, "w": 240, "h": 120},
  "parts": [{"rect": [-50, -10, 100, 20], "color": [255, 200, 0]}],
  "animations": {
    "half": {"duration": 0.5},
    "quarter": {"duration": 0.25},
    "eighth": {"duration": 0.125},
    "grow": {"duration": 1.0,
             "keys": [{"t": 0, "scale": 1, "alpha": 255},
                      {"t": 1, "scale": 2, "alpha": 0, "x": 10}]}
  }
})";

// Keeps a copy of each quad in the order it was drawn, on top of what the base renderer does. The
// list grows over successive frames, so a test that draws more than once clears it before the
// frame it wants to look at.
class Recording_Renderer : public eng::NullRenderer {
public:
    void drawQuad(const eng::DrawQuad& q) override {
        NullRenderer::drawQuad(q);
        drawn.push_back(q);
    }
    std::vector<eng::DrawQuad> drawn;
};

// Gives each test a running scene and an empty completion list. The stepping, log and writable
// folder helpers come from the base fixture, so its SetUp has to run before the scene is created.
class Skeleton_Test : public test::Engine_Test {
protected:
    void SetUp() override {
        Engine_Test::SetUp();
        scene_ = eng::create<eng::Scene>();
        eng::rt().runWithScene(scene_);
    }

    // Returns the full path, which is also the name a skeleton file is cached and reported under.
    // Since a file is read once per name, a test that needs other contents has to pick another
    // name. A failed write marks the test as failed but does not stop it.
    std::string Write(const std::string& name, const std::string& json) {
        std::string path = writable() + name;
        EXPECT_TRUE(test::Write_File(path, json));
        return path;
    }

    // A banner skeleton in the running scene whose completions are recorded.
    eng::Skeleton* Banner() {
        // The scene holds the skeleton and the returned pointer is only borrowed, so it dangles
        // once the skeleton leaves the scene and nothing else retains it. A test may set its own
        // listener afterwards; that replaces this one, and done_ then fills only if the new
        // listener does it.
        eng::Skeleton* s = eng::Skeleton::make(Write("banner.json", kBanner), "banner.atlas", 1.0f);
        s->setCompleteListener([this](int track, int loops) { done_.emplace_back(track, loops); });
        scene_->addChild(s);
        return s;
    }

    // Each frame is 125 ms, so 4 frames finish "half", 2 finish "quarter" and 1 finishes "eighth".
    void Frames(int n) { step(n, 125); }

    eng::Scene* scene_ = nullptr;
    std::vector<Completion> done_;
};

// The anchor is where the file's origin lies within its bounds: 120 / 240 and 60 / 120 both give
// 0.5. At position (240, 400) the box therefore starts at (240 - 120, 400 - 60) = (120, 340). An
// unknown animation has duration 0 rather than being an error.
TEST_F(Skeleton_Test, ReadsDurationsBoundsAndAnchor) {
    eng::Skeleton* s = Banner();
    EXPECT_TRUE(s->hasAnimation("half"));
    EXPECT_FALSE(s->hasAnimation("nope"));
    EXPECT_FLOAT_EQ(s->duration("half"), 0.5f);
    EXPECT_FLOAT_EQ(s->duration("grow"), 1.0f);
    EXPECT_EQ(s->duration("nope"), 0.0f);
    EXPECT_EQ(s->contentSize(), eng::Size(240, 120));
    EXPECT_EQ(s->anchor(), eng::Vec2(0.5f, 0.5f));

    s->setPosition(240, 400);
    EXPECT_EQ(s->boundingBox(), eng::Rect(120, 340, 240, 120));
    EXPECT_TRUE(s->boundingBox().contains({130, 350}));
    EXPECT_FALSE(s->boundingBox().contains({100, 400}));
}

// The origin is 20 of 80 units from the left edge, so the anchor is (0.25, 0), and it does not
// depend on scale. The load scale 2 doubles the size to 160 x 100, putting the left edge at 100 -
// 0.25 * 160 = 60. The node scale 0.5 then halves the box and moves that edge to 100 - 0.25 * 80 =
// 80.
TEST_F(Skeleton_Test, OffCentreBoundsPutTheOriginOnTheAnchorAndScaleApplies) {
    std::string path = Write("gift.json", R"({"bounds": {"x": -20, "y": 0, "w": 80, "h": 50},
                                             "animations": {"giftbox1": {"duration": 1}}})");
    eng::Skeleton* s = eng::Skeleton::make(path, "gift.atlas", 2.0f);
    EXPECT_EQ(s->contentSize(), eng::Size(160, 100));
    EXPECT_EQ(s->anchor(), eng::Vec2(0.25f, 0.0f));
    s->setPosition(100, 100);
    EXPECT_EQ(s->boundingBox(), eng::Rect(60, 100, 160, 100));
    s->setScale(0.5f);
    EXPECT_EQ(s->boundingBox(), eng::Rect(80, 100, 80, 50));
}

// Three frames reach 0.375 s and the fourth lands exactly on 0.5 s, where the completion is due.
// After a single play the track has no animation name, and further frames report nothing.
TEST_F(Skeleton_Test, SinglePlayCompletesOnceAtItsEnd) {
    eng::Skeleton* s = Banner();
    s->setAnimation(0, "half", false);
    EXPECT_EQ(s->animationName(0), "half");
    Frames(3);
    EXPECT_TRUE(done_.empty());
    Frames(1);
    EXPECT_EQ(done_, (std::vector<Completion>{{0, 1}}));
    Frames(10);
    EXPECT_EQ(done_.size(), 1u);
    EXPECT_EQ(s->animationName(0), "");
}

// Twelve frames are 1.5 s, which is three loops of 0.5 s ending on frames 4, 8 and 12. The frame
// counter already includes the current frame when the listener runs. The count carries on across
// frames, so the later 1 s step reports loops 4 and 5, not 1 and 2.
TEST_F(Skeleton_Test, LoopCompletesAtEveryLoopWithRisingCounts) {
    eng::Skeleton* s = Banner();
    s->setAnimation(0, "half", true);
    std::vector<uint64_t> at;
    s->setCompleteListener([&](int track, int loops) {
        done_.emplace_back(track, loops);
        at.push_back(eng::rt().frameCount());
    });
    Frames(12);
    EXPECT_EQ(done_, (std::vector<Completion>{{0, 1}, {0, 2}, {0, 3}}));
    EXPECT_EQ(at, (std::vector<uint64_t>{4, 8, 12}));
    EXPECT_EQ(s->animationName(0), "half");

    // One long frame covering several loops reports each of them.
    done_.clear();
    step(1, 1000);
    EXPECT_EQ(done_, (std::vector<Completion>{{0, 4}, {0, 5}}));
}

// A 1 s frame would hold about a billion loops of 1e-9 s. The completions reported in one frame
// have to be bounded, and the test accepts between 1 and 64 of them.
TEST_F(Skeleton_Test, TinyLoopDurationCannotStallAFrame) {
    std::string path = Write("tiny.json", R"({"animations": {"blink": {"duration": 1e-9}}})");
    eng::Skeleton* s = eng::Skeleton::make(path, "", 1.0f);
    int fired = 0;
    s->setCompleteListener([&](int, int) { ++fired; });
    scene_->addChild(s);
    s->setAnimation(0, "blink", true);
    step(1, 1000);
    EXPECT_GT(fired, 0);
    EXPECT_LE(fired, 64);
}

TEST_F(Skeleton_Test, ListenerSettingANewAnimationGetsNoStaleCompletion) {
    eng::Skeleton* s = Banner();
    std::vector<std::string> log;
    s->setCompleteListener([&](int track, int loops) {
        // The name is read before the listener switches animation, so it shows what the track held
        // at the moment of the call.
        log.push_back(s->animationName(track) + ":" + std::to_string(loops));
        if (log.size() == 1) s->setAnimation(0, "quarter", false);
    });
    s->setAnimation(0, "eighth", true);
    // A long frame would finish "eighth" four times; the switch drops the rest.
    step(1, 500);
    EXPECT_EQ(log, std::vector<std::string>{"eighth:1"});
    EXPECT_EQ(s->animationName(0), "quarter");
    Frames(1);
    EXPECT_EQ(log.size(), 1u) << "the new animation starts from its beginning";
    Frames(1);
    // The second entry has an empty name because a single play has already left its track when the
    // listener is called. A looping animation, such as "eighth" above, still has its name at that
    // point.
    EXPECT_EQ(log, (std::vector<std::string>{"eighth:1", ":1"}));
}

// Each restart is a new play with its own count, so the loop number stays 1. The plays end on
// frames 2, 4 and 6; the third does not restart, and the four spare frames show that nothing
// follows it.
TEST_F(Skeleton_Test, ListenerRestartingTheSameAnimationCountsFromOne) {
    eng::Skeleton* s = Banner();
    s->setCompleteListener([&](int track, int loops) {
        done_.emplace_back(track, loops);
        if (done_.size() < 3) s->setAnimation(0, "quarter", false);
    });
    s->setAnimation(0, "quarter", false);
    Frames(10);
    EXPECT_EQ(done_, (std::vector<Completion>{{0, 1}, {0, 1}, {0, 1}}));
}

// Track 0 ends on frame 2 and its listener starts track 1. That track gets none of the current
// frame's time, even though it is stepped after track 0, so its 0.125 s play ends on frame 3.
TEST_F(Skeleton_Test, TracksCompleteSeparately) {
    eng::Skeleton* s = Banner();
    s->setCompleteListener([&](int track, int loops) {
        done_.emplace_back(track, loops);
        if (track == 0) s->setAnimation(1, "eighth", false);
    });
    s->setAnimation(0, "quarter", false);
    Frames(2);
    EXPECT_EQ(done_, (std::vector<Completion>{{0, 1}})) << "track 1 starts with the next frame";
    Frames(1);
    EXPECT_EQ(done_, (std::vector<Completion>{{0, 1}, {1, 1}}));
}

// Both the skeleton and its parent are hidden, and the completion still arrives on time. Advancing
// depends on being in the running scene, not on being visible, so game logic may wait on a hidden
// skeleton.
TEST_F(Skeleton_Test, HiddenSkeletonKeepsAdvancing) {
    eng::Node* holder = eng::create<eng::Node>();
    scene_->addChild(holder);
    eng::Skeleton* s = eng::Skeleton::make(Write("banner.json", kBanner), "banner.atlas", 1.0f);
    s->setCompleteListener([this](int track, int loops) { done_.emplace_back(track, loops); });
    holder->addChild(s);
    s->setVisible(false);
    holder->setVisible(false);
    s->setAnimation(0, "quarter", false);
    Frames(2);
    EXPECT_EQ(done_, (std::vector<Completion>{{0, 1}}));
}

TEST_F(Skeleton_Test, OnlySkeletonsInTheRunningSceneAdvance) {
    eng::Skeleton* s = eng::Skeleton::make(Write("banner.json", kBanner), "banner.atlas", 1.0f);
    // This reference keeps the skeleton alive while it has no parent, both before it is added and
    // after it is removed. The release at the end of the test balances it.
    s->retain();
    s->setCompleteListener([this](int track, int loops) { done_.emplace_back(track, loops); });
    s->setAnimation(0, "quarter", false);
    Frames(5);
    EXPECT_TRUE(done_.empty());
    // The five frames outside left the animation at 0, so it needs two full frames in the scene to
    // cover its 0.25 s.
    scene_->addChild(s);
    Frames(1);
    EXPECT_TRUE(done_.empty()) << "no time passed while outside";
    Frames(1);
    EXPECT_EQ(done_, (std::vector<Completion>{{0, 1}}));

    s->setAnimation(0, "quarter", false);
    s->removeFromParent();
    Frames(5);
    EXPECT_EQ(done_.size(), 1u);
    s->release();
}

// The 500 ms frame would hold four loops of "eighth", but removal during the first callback drops
// the other three. The scene's reference was the one keeping the skeleton, so it is gone once the
// step has finished and s must not be used after that; only the weak handle may be asked.
TEST_F(Skeleton_Test, ListenerRemovingTheSkeletonIsSafe) {
    eng::Skeleton* s = Banner();
    eng::Weak<eng::Skeleton> weak(s);
    s->setCompleteListener([&](int track, int loops) {
        done_.emplace_back(track, loops);
        s->removeFromParent();
    });
    s->setAnimation(0, "eighth", true);
    step(1, 500);
    EXPECT_EQ(done_, (std::vector<Completion>{{0, 1}})) << "no completions once out of the scene";
    EXPECT_FALSE(weak.alive());
}

// Skeletons step in the order they were made, whoever starts them: one started by a
// listener before its turn in the frame steps in that frame, one whose turn has passed or that
// was made during the step waits for the next.
TEST_F(Skeleton_Test, ListenersStartingOthersKeepTheOrderSkeletonsWereMade) {
    // Frame 1 ends c, which starts a too late for that frame. In frame 2, a ends and starts c and
    // the new d, b reaches its 0.25 s, and c still gets its turn, giving "cabc". Frame 3 ends d,
    // and the restarted b ends in frame 4.
    std::string log;
    eng::Skeleton* made[4] = {};
    auto make = [&](char name) {
        eng::Skeleton* s = eng::Skeleton::make(Write("banner.json", kBanner), "banner.atlas", 1.0f);
        scene_->addChild(s);
        // The name is captured by value because the parameter is gone when the listener runs,
        // while the log is shared by reference with the whole test.
        s->setCompleteListener([&log, name](int, int) { log += name; });
        return s;
    };
    made[0] = make('a');
    made[1] = make('b');
    made[2] = make('c');
    made[2]->setCompleteListener([&](int, int) {
        log += 'c';
        // The condition holds only for c's first completion. When c ends again the log is "cabc",
        // so a is not restarted and the chain stops.
        if (log == "c") made[0]->setAnimation(0, "eighth", false);  // a's turn has passed
    });
    made[0]->setCompleteListener([&](int, int) {
        log += 'a';
        made[2]->setAnimation(0, "eighth", false);  // c's turn is still to come
        made[3] = make('d');
        made[3]->setAnimation(0, "eighth", false);  // made during the step
    });
    made[1]->setAnimation(0, "quarter", false);
    made[2]->setAnimation(0, "eighth", false);
    Frames(1);
    EXPECT_EQ("c", log);
    Frames(1);
    EXPECT_EQ("cabc", log);
    Frames(1);
    EXPECT_EQ("cabcd", log);
    // Done with, then started again.
    made[1]->setAnimation(0, "eighth", false);
    Frames(1);
    EXPECT_EQ("cabcdb", log);
}

// Asking for an unknown name still replaces what was playing: eight frames would have completed
// "half" twice, yet nothing is reported. The second request for the same name adds no second log
// line.
TEST_F(Skeleton_Test, UnknownAnimationLogsOnceAndClearsTheTrack) {
    eng::Skeleton* s = Banner();
    s->setAnimation(0, "half", true);
    s->setAnimation(0, "missing_anim", true);
    s->setAnimation(0, "missing_anim", false);
    EXPECT_EQ(s->animationName(0), "");
    EXPECT_EQ(logCount("has no animation \"missing_anim\""), 1);
    Frames(8);
    EXPECT_TRUE(done_.empty());
}

// The loop makes the same absent skeleton twice to show that the report comes once per name. The
// result is a usable node: it can be added, told to animate and stepped, with zero size and no
// animations.
TEST_F(Skeleton_Test, MissingFileGivesAnEmptySkeletonAndOneReport) {
    for (int i = 0; i < 2; ++i) {
        eng::Skeleton* s = eng::Skeleton::make("no_such_elements.json", "no_such_elements.atlas", 1.0f);
        ASSERT_NE(s, nullptr);
        scene_->addChild(s);
        EXPECT_FALSE(s->hasAnimation("title"));
        EXPECT_EQ(s->contentSize(), eng::Size(0, 0));
        s->setAnimation(0, "title", true);
        Frames(2);
    }
    EXPECT_EQ(eng::missing::names(), std::vector<std::string>{"skeleton:no_such_elements.json"});
    EXPECT_EQ(logCount("missing skeleton \"no_such_elements.json\""), 1);
}

TEST_F(Skeleton_Test, MalformedFilesGiveAnEmptySkeletonAndOneReport) {
    // A single bad value rejects the whole file. Several cases, such as the bad bounds and the bad
    // keys, also contain an otherwise valid animation "a", and it must not be available. Each case
    // has its own file name, since a cached file would not be read again.
    const std::pair<const char*, const char*> cases[] = {
        {"empty", ""},
        {"not_json", "{\"animations\": {"},
        {"truncated", ""},  // replaced below by the head of a good file
        {"array_root", "[1, 2]"},
        {"anims_list", R"({"animations": [1]})"},
        {"no_duration", R"({"animations": {"a": {}}})"},
        {"negative_duration", R"({"animations": {"a": {"duration": -1}}})"},
        {"text_duration", R"({"animations": {"a": {"duration": "2"}}})"},
        {"huge_duration", R"({"animations": {"a": {"duration": 1e300}}})"},
        {"bounds_text", R"({"bounds": {"x": "a"}, "animations": {"a": {"duration": 1}}})"},
        {"bounds_negative", R"({"bounds": {"w": -5, "h": 5}})"},
        {"part_kind", R"({"parts": [{"x": 1}]})"},
        {"part_rect", R"({"parts": [{"rect": [1, 2, 3]}]})"},
        {"part_color", R"({"parts": [{"rect": [1, 2, 3, 4], "color": "red"}]})"},
        {"key_time", R"({"animations": {"a": {"duration": 1, "keys": [{"scale": 2}]}}})"},
        {"key_value", R"({"animations": {"a": {"duration": 1, "keys": [{"t": 0, "scale": null}]}}})"},
    };
    // The first 120 characters end inside the parts list, after the complete bounds. The zero size
    // expected below therefore shows that values read before the break are not kept.
    std::string truncated = std::string(kBanner).substr(0, 120);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // Emptying the list for each case lets the check below demand exactly one name, the path
        // passed to make.
        eng::missing::clear();
        std::string body = std::string(c.first) == "truncated" ? truncated : c.second;
        std::string name = std::string(c.first) + ".json";
        eng::Skeleton* s = eng::Skeleton::make(Write(name, body), "x.atlas", 1.0f);
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->hasAnimation("a"));
        EXPECT_EQ(s->contentSize(), eng::Size(0, 0));
        EXPECT_EQ(eng::missing::names(), std::vector<std::string>{"skeleton:" + writable() + name});
        Recording_Renderer r;
        s->draw(r, eng::Affine::identity());
        EXPECT_TRUE(r.drawn.empty());
    }
    EXPECT_TRUE(logged("is malformed: not JSON"));
}

// The second make ignores the rewritten file and still reports 1 s instead of 3 s, so changes on
// disk are not picked up under a name already loaded.
TEST_F(Skeleton_Test, FilesAreReadOncePerName) {
    std::string path = Write("cached.json", R"({"animations": {"a": {"duration": 1}}})");
    EXPECT_FLOAT_EQ(eng::Skeleton::make(path, "", 1.0f)->duration("a"), 1.0f);
    Write("cached.json", R"({"animations": {"a": {"duration": 3}}})");
    EXPECT_FLOAT_EQ(eng::Skeleton::make(path, "", 1.0f)->duration("a"), 1.0f);
}

// Numbers out of range are clamped and not treated as malformed: 300 becomes 255, -4 becomes 0,
// 12.4 becomes 12 and alpha 999 becomes 255. The keys are listed with t 1 before t 0, yet half way
// x is 10, midway between 0 and 20. Unknown entries are ignored.
TEST_F(Skeleton_Test, LenientValuesAreClampedAndKeysMayComeInAnyOrder) {
    std::string path = Write("lenient.json", R"({
      "bounds": {"x": 0, "y": 0, "w": 10, "h": 10},
      "parts": [{"rect": [0, 0, 10, 10], "color": [300, -4, 12.4], "alpha": 999}],
      "animations": {"a": {"duration": 1, "keys": [{"t": 1, "x": 20}, {"t": 0, "x": 0}]}},
      "extra": "ignored"})");
    eng::Skeleton* s = eng::Skeleton::make(path, "", 1.0f);
    scene_->addChild(s);
    s->setAnimation(0, "a", false);
    Frames(4);  // half way
    Recording_Renderer r;
    eng::rt().setRenderer(&r);
    eng::rt().drawFrame();
    ASSERT_EQ(r.drawn.size(), 1u);
    EXPECT_EQ(r.drawn[0].color, eng::Color4(255, 0, 12, 255));
    EXPECT_FLOAT_EQ(r.drawn[0].corners[0].x, 10.0f);
}

// With no animation the 100 x 20 rectangle around the origin spans (190, 390) to (290, 410). Half
// way through "grow" the half width becomes 50 * 1.5 = 75 and the half height 15, and x shifts by
// 5, so the first corner is at (170, 385). Corners 0 and 2 are opposite each other.
TEST_F(Skeleton_Test, DrawsPartsWithTheBlendAndTheCurrentKeyOfTrackZero) {
    eng::Skeleton* s = Banner();
    s->setPosition(240, 400);
    s->setBlend(eng::Blend::screen());
    Recording_Renderer r;
    eng::rt().setRenderer(&r);

    eng::rt().drawFrame();
    ASSERT_EQ(r.drawn.size(), 1u);
    const eng::DrawQuad& q = r.drawn[0];
    // A rectangle part is a plain coloured quad and carries no texture.
    EXPECT_EQ(q.texture, nullptr);
    EXPECT_EQ(q.blend, eng::Blend::screen());
    EXPECT_EQ(q.color, eng::Color4(255, 200, 0, 255));
    EXPECT_EQ(q.corners[0], eng::Vec2(190, 390));
    EXPECT_EQ(q.corners[2], eng::Vec2(290, 410));

    // Half way through "grow": scale 1.5 around the origin, shifted 5 right, alpha about half.
    s->setAnimation(0, "grow", false);
    Frames(4);
    r.drawn.clear();
    eng::rt().drawFrame();
    ASSERT_EQ(r.drawn.size(), 1u);
    EXPECT_FLOAT_EQ(r.drawn[0].corners[0].x, 240 + 5 - 75);
    EXPECT_FLOAT_EQ(r.drawn[0].corners[0].y, 400 - 15);
    EXPECT_FLOAT_EQ(r.drawn[0].corners[2].x, 240 + 5 + 75);
    // Half of 255 is 127.5, so the tolerance allows rounding either way.
    EXPECT_NEAR(r.drawn[0].color.a, 128, 1);

    // Track 1 does not move the picture; the end pose holds after a single play; opacity 0 hides.
    s->setAnimation(1, "half", false);
    // Six more frames bring "grow" to 1.25 s, past its end. Its last key must still apply, since
    // falling back to the unanimated pose would show the banner again.
    Frames(6);
    r.drawn.clear();
    eng::rt().drawFrame();
    EXPECT_TRUE(r.drawn.empty()) << "alpha 0 at the end of grow";
    // Without this the alpha 0 held from "grow" would already hide the banner, and the opacity
    // check would prove nothing.
    s->clearTracks();
    s->setOpacity(0);
    r.drawn.clear();
    eng::rt().drawFrame();
    EXPECT_TRUE(r.drawn.empty());
    // The renderer is local to the test, so the runtime lets go of it before it is destroyed.
    eng::rt().setRenderer(nullptr);
}

// One file, one picture per animation: an animation with parts of its own shows them while it
// plays on track 0 (and only there); the others, and no animation, show the file's parts.
TEST_F(Skeleton_Test, AnAnimationWithItsOwnPartsIsDrawnWithThem) {
    std::string path = Write("looks.json", R"({"bounds": {"x": -10, "y": -10, "w": 20, "h": 20},
      "parts": [{"rect": [-10, -10, 20, 20], "color": [255, 0, 0]}],
      "animations": {"plain": {"duration": 1},
                     "heart": {"duration": 1, "parts": [{"rect": [-4, -4, 8, 8], "color": [0, 0, 255]},
                                                        {"rect": [-2, -2, 4, 4], "color": [0, 255, 0]}]}}})");
    eng::Skeleton* s = eng::Skeleton::make(path, "looks.atlas", 1.0f);
    scene_->addChild(s);
    EXPECT_EQ(s->contentSize(), eng::Size(20, 20)) << "bounds are the file's, whatever the animation";
    Recording_Renderer r;
    eng::rt().setRenderer(&r);
    // Draws one fresh frame and returns the part colours in drawing order. No time is stepped
    // between calls, so a newly set animation must show its parts at once.
    auto colours = [&] {
        r.drawn.clear();
        eng::rt().drawFrame();
        std::vector<eng::Color4> c;
        for (const eng::DrawQuad& q : r.drawn) c.push_back(q.color);
        return c;
    };
    const eng::Color4 red(255, 0, 0, 255), blue(0, 0, 255, 255), green(0, 255, 0, 255);
    EXPECT_EQ(colours(), std::vector<eng::Color4>{red});
    s->setAnimation(0, "heart", true);
    // The animation's own parts replace the file's instead of being added to them, and they are
    // drawn in the order listed.
    EXPECT_EQ(colours(), (std::vector<eng::Color4>{blue, green}));
    s->setAnimation(0, "plain", true);
    s->setAnimation(1, "heart", true);
    EXPECT_EQ(colours(), std::vector<eng::Color4>{red}) << "track 1 does not choose the picture";
    eng::rt().setRenderer(nullptr);

    std::string bad = Write("bad_looks.json", R"({"animations": {"a": {"duration": 1, "parts": [{"x": 1}]}}})");
    EXPECT_EQ(eng::Skeleton::make(bad, "", 1.0f)->contentSize(), eng::Size()) << "a malformed part is a malformed file";
    eng::missing::clear();
}

// The part with the unknown frame comes first, so the rectangle being drawn shows that one bad
// part does not end the drawing of the rest. Two frames give two rectangles but a single entry in
// the missing list.
TEST_F(Skeleton_Test, FramePartWithAnUnknownFrameDrawsNothingAndIsReported) {
    std::string path = Write("framed.json", R"({"bounds": {"x": -5, "y": -5, "w": 10, "h": 10},
      "parts": [{"frame": "skel_unknown_part.png"}, {"rect": [-5, -5, 10, 10]}]})");
    eng::Skeleton* s = eng::Skeleton::make(path, "", 1.0f);
    scene_->addChild(s);
    Recording_Renderer r;
    eng::rt().setRenderer(&r);
    eng::rt().drawFrame();
    eng::rt().drawFrame();
    EXPECT_EQ(r.drawn.size(), 2u) << "the rectangle, twice";
    EXPECT_EQ(eng::missing::names(), std::vector<std::string>{"frame:skel_unknown_part.png"});
    eng::rt().setRenderer(nullptr);
}

#if __has_include("engine/sprite.cpp")
// The part's point is (100 + 10, 100) = (110, 100). The 20 x 10 frame at scale 2 covers 40 x 20
// around it, from (90, 90) to (130, 110). The texture rectangle stays at the frame's own size,
// because scale affects only the corners.
TEST_F(Skeleton_Test, FramePartsDrawTheirFrameCentredOnTheirPoint) {
    eng::Image img;
    img.width = img.height = 64;
    img.rgba.assign(64 * 64 * 4, 255);
    eng::Texture* tex = eng::rt().textures().addImage(img, "skel_test_atlas");
    ASSERT_NE(tex, nullptr);
    eng::SpriteFrame f;
    f.texture = tex;
    f.rect = eng::Rect(8, 16, 20, 10);
    f.original = eng::Size(20, 10);
    f.name = "skel_glow.png";
    // The part refers to the frame by this name, so it has to be registered before the skeleton is
    // drawn.
    eng::rt().frames().addFrame("skel_glow.png", f);

    std::string path = Write("glow.json", R"({"bounds": {"x": -50, "y": -50, "w": 100, "h": 100},
      "parts": [{"frame": "skel_glow.png", "x": 10, "y": 0, "scale": 2, "color": [0, 255, 0]}]})");
    eng::Skeleton* s = eng::Skeleton::make(path, "glow.atlas", 1.0f);
    s->setPosition(100, 100);
    scene_->addChild(s);
    Recording_Renderer r;
    eng::rt().setRenderer(&r);
    eng::rt().drawFrame();
    ASSERT_EQ(r.drawn.size(), 1u);
    EXPECT_EQ(r.drawn[0].texture, tex);
    EXPECT_EQ(r.drawn[0].texRect, eng::Rect(8, 16, 20, 10));
    EXPECT_EQ(r.drawn[0].corners[0], eng::Vec2(90, 90));
    EXPECT_EQ(r.drawn[0].corners[2], eng::Vec2(130, 110));
    EXPECT_EQ(r.drawn[0].color, eng::Color4(0, 255, 0, 255));
    eng::rt().setRenderer(nullptr);
}
#endif

// One frame of 125 ms gives the time 0.125 in the track text. A skeleton whose file could not be
// loaded says that it is empty, which sets it apart from one that merely has nothing playing.
TEST_F(Skeleton_Test, DescribeNamesTheFileAndTracks) {
    eng::Skeleton* s = Banner();
    s->setAnimation(0, "half", true);
    Frames(1);
    std::string d = s->describe();
    EXPECT_NE(d.find("Skeleton"), std::string::npos) << d;
    EXPECT_NE(d.find("banner.json"), std::string::npos) << d;
    EXPECT_NE(d.find("track0=half(loop) t=0.125"), std::string::npos) << d;
    EXPECT_NE(eng::Skeleton::make("gone.json", "", 1.0f)->describe().find("empty"), std::string::npos);
}

}  // namespace
