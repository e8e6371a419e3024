// Frame animation: pictures cut from textures or named frames, a fixed time each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/sprite.h"
#include "support/Test_Env.h"

namespace {

// Plays frame animations on a sprite in stepped time and checks which picture shows at chosen
// moments. SetUp puts one sprite without a picture into a running scene; a test then registers
// named frames or textures, builds an action with eng::animate, hands it to runAction and moves
// time on with step(count, milliseconds). Results are read from the sprite itself: frameName for
// named frames, texture and textureRect for cut ones, and contentSize for either kind.
class Animate_Test : public test::Engine_Test {
protected:
    void SetUp() override {
        Engine_Test::SetUp();
        scene_ = eng::create<eng::Scene>();
        eng::rt().runWithScene(scene_);
        sprite_ = eng::Sprite::make();
        scene_->addChild(sprite_);
    }

    // No texture is set, so a test can tell these frames apart by name and size alone. Tests that
    // add several give each its own width.
    static void Add_Frame(const std::string& name, float w) {
        eng::SpriteFrame f;
        f.rect = eng::Rect(0, 0, w, 10);
        f.original = eng::Size(w, 10);
        eng::rt().frames().addFrame(name, f);
    }

    static eng::Texture* Add_Texture(const std::string& key) {
        eng::Image img;
        img.width = 64;
        img.height = 64;
        // Four bytes a pixel, 64 x 64 x 4 = 16384 in all. Rectangles cut by the tests must stay
        // inside 64 x 64.
        img.rgba.assign(64 * 64 * 4, 200);
        return eng::rt().textures().addImage(img, key);
    }

    static eng::AnimFrame Named(const std::string& name) {
        eng::AnimFrame f;
        f.frameName = name;
        return f;
    }

    static eng::AnimFrame Cut(eng::Texture* t, eng::Rect r) {
        eng::AnimFrame f;
        f.texture = t;
        f.rect = r;
        return f;
    }

    eng::Scene* scene_ = nullptr;
    eng::Sprite* sprite_ = nullptr;
};

TEST_F(Animate_Test, FrameIShowsFromITimesTheFrameTimeAndTheLastStays) {
    Add_Frame("walk_0.png", 10);
    Add_Frame("walk_1.png", 11);
    Add_Frame("walk_2.png", 12);
    eng::IntervalAction* a = eng::animate({Named("walk_0.png"), Named("walk_1.png"), Named("walk_2.png")}, 0.05f);
    EXPECT_FLOAT_EQ(a->duration(), 0.15f);
    sprite_->runAction(a);

    // 10 ms frames: frame i from i x 50 ms on, also where float sums land a hair short of it.
    for (int ms = 10; ms <= 300; ms += 10) {
        step(1, 10);
        // At 140 ms, 140 / 50 = 2 is the last frame. From 150 ms on the division would give 3 and
        // more, past the end of the list, so the expectation stays at 2.
        const int expected = ms < 150 ? ms / 50 : 2;
        EXPECT_EQ(sprite_->frameName(), "walk_" + std::to_string(expected) + ".png") << ms << " ms";
    }
    EXPECT_EQ(sprite_->contentSize().w, 12) << "the sprite takes each frame's size";
    // The action ended at 150 ms and has left the sprite, so the last picture stays without
    // anything still setting it.
    EXPECT_EQ(sprite_->runningActionCount(), 0);
}

TEST_F(Animate_Test, LongFramesSkipPicturesButLandOnTheRightOne) {
    Add_Frame("f0.png", 1);
    Add_Frame("f1.png", 2);
    Add_Frame("f2.png", 3);
    Add_Frame("f3.png", 4);
    sprite_->runAction(eng::animate({Named("f0.png"), Named("f1.png"), Named("f2.png"), Named("f3.png")}, 0.1f));
    // One step covers 250 ms: 250 / 100 = 2, so the action goes straight to f2. The second step
    // reaches 500 ms, past the 400 ms total, and must land on the last frame.
    step(1, 250);
    EXPECT_EQ(sprite_->frameName(), "f2.png");
    step(1, 250);
    EXPECT_EQ(sprite_->frameName(), "f3.png");
}

TEST_F(Animate_Test, TextureFramesCutTheirRectangles) {
    eng::Texture* sheet = Add_Texture("fx_sheet.png");
    eng::Texture* other = Add_Texture("fx_other.png");
    const eng::Rect r0(0, 0, 32, 32), r1(32, 0, 32, 32), r2(0, 32, 16, 20);
    sprite_->runAction(eng::animate({Cut(sheet, r0), Cut(sheet, r1), Cut(other, r2)}, 0.1f));
    step(1, 10);
    EXPECT_EQ(sprite_->texture(), sheet);
    EXPECT_EQ(sprite_->textureRect(), r0);
    // Brings the clock to 110 ms, just inside the second picture; the next ten steps reach 210 ms,
    // inside the third. Staying 10 ms off the borders keeps rounding out of this test.
    step(10, 10);
    EXPECT_EQ(sprite_->texture(), sheet);
    EXPECT_EQ(sprite_->textureRect(), r1);
    step(10, 10);
    EXPECT_EQ(sprite_->texture(), other);
    EXPECT_EQ(sprite_->textureRect(), r2);
    EXPECT_EQ(sprite_->contentSize(), eng::Size(16, 20));
    step(20, 10);
    EXPECT_EQ(sprite_->textureRect(), r2) << "the last picture stays";
}

TEST_F(Animate_Test, FramesOfBothKindsMixInOneAnimation) {
    Add_Frame("named.png", 7);
    eng::Texture* sheet = Add_Texture("mix_sheet.png");
    // A cut picture comes first, so the named frame has to replace a texture and rectangle already
    // set on the sprite.
    sprite_->runAction(eng::animate({Cut(sheet, eng::Rect(0, 0, 8, 8)), Named("named.png")}, 0.1f));
    step(1, 10);
    EXPECT_EQ(sprite_->texture(), sheet);
    step(10, 10);
    EXPECT_EQ(sprite_->frameName(), "named.png");
    EXPECT_EQ(sprite_->contentSize().w, 7);
}

TEST_F(Animate_Test, FreedTextureIsSkippedAndThePreviousPictureStays) {
    eng::Texture* kept = Add_Texture("kept.png");
    eng::Texture* freed = Add_Texture("freed.png");
    const eng::Rect r0(0, 0, 10, 10), r1(10, 0, 20, 20), r2(30, 0, 30, 30);
    sprite_->runAction(eng::animate({Cut(kept, r0), Cut(freed, r1), Cut(kept, r2)}, 0.1f));
    // Removed after the action was built with this texture and before the first step, so the
    // action has to notice the loss while it plays.
    eng::rt().textures().remove("freed.png");
    step(1, 10);
    EXPECT_EQ(sprite_->textureRect(), r0);
    step(10, 10);
    EXPECT_EQ(sprite_->texture(), kept) << "nothing is drawn from the freed texture";
    EXPECT_EQ(sprite_->textureRect(), r0);
    step(10, 10);
    EXPECT_EQ(sprite_->textureRect(), r2);
}

TEST_F(Animate_Test, RunsInsideASequenceAndRepeats) {
    Add_Frame("a.png", 1);
    Add_Frame("b.png", 2);
    int done = 0;
    std::vector<std::string> seen;
    sprite_->runAction(
        eng::seq({eng::repeat(eng::animate({Named("a.png"), Named("b.png")}, 0.05f), 2), eng::call([&] { ++done; })}));
    // Two rounds of 2 x 50 ms take 200 ms; 25 steps of 10 ms reach 250 ms, which leaves time for
    // the call at the end of the sequence.
    for (int i = 0; i < 25; ++i) {
        step(1, 10);
        // Only changes are recorded, so several steps on one picture give one entry and a restart
        // shows up as a second a.png.
        if (seen.empty() || seen.back() != sprite_->frameName()) seen.push_back(sprite_->frameName());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a.png", "b.png", "a.png", "b.png"}));
    EXPECT_EQ(done, 1);
}

TEST_F(Animate_Test, OddUsesDoNotCrash) {
    // No frames, no frame time, and a target that is not a sprite.
    sprite_->runAction(eng::animate({}, 0.1f));
    Add_Frame("only.png", 5);
    eng::Sprite* other = eng::Sprite::make();
    scene_->addChild(other);
    other->runAction(eng::animate({Named("only.png"), Named("only.png")}, 0));
    eng::Node* plain = eng::create<eng::Node>();
    scene_->addChild(plain);
    plain->runAction(eng::animate({Named("only.png")}, 0.1f));
    step(20, 10);
    EXPECT_EQ(other->frameName(), "only.png") << "no frame time: the last frame at once";
    EXPECT_TRUE(logged("frame animation on a Node"));
    // The empty list was run on this sprite, and it must leave the sprite without a frame.
    EXPECT_EQ(sprite_->frame(), nullptr);
}

}  // namespace
