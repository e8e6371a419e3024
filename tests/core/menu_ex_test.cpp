/*
 * Drives a menu whose item grows while pressed, shrinks after the release and calls its handler
 * when the shrink ends. Touches enter through the engine's input and time moves by stepped frames,
 * so a test can stop at any point between press and handler. A layer beneath the popup claims what
 * the menu refuses, which lets the tests tell a swallowed touch from one that fell through. The
 * cases then disturb that sequence by sliding, cancelling, stopping actions, hiding, disabling or
 * removing the menu, and check that a later press still works wherever the menu survives.
 */
#include "Menu_Ex.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio.h"
#include "engine/input.h"
#include "support/Harness.h"
#include "support/Test_Env.h"

namespace {

// A scene layer under the popups that claims every touch a menu lets through.
class Claiming_Layer : public eng::Layer {
public:
    bool onTouchBegan(const eng::Touch&) override {
        ++began;
        return true;
    }
    // Stays 0 while the menu swallows its touches and goes up by one for each press that the menu
    // turns down.
    int began = 0;
};

// Frames of 10 ms, so the 0.05 s press animation takes exactly five of them.
class Menu_Ex_Test : public test::Engine_Test {
protected:
    // The layer is added before the popup node, so menus placed in the popup lie above it and are
    // offered a touch first.
    void SetUp() override {
        Engine_Test::SetUp();
        scene_ = eng::create<eng::Scene>();
        eng::rt().runWithScene(scene_);
        layer_ = eng::create<Claiming_Layer>();
        layer_->setTouchEnabled(true);
        scene_->addChild(layer_);
        popup_ = eng::create<eng::Node>();
        scene_->addChild(popup_);
    }

    // An 80 x 40 button centred at `at`; its handler records the tag.
    eng::SpriteItem* Button(eng::Vec2 at, int tag) {
        // One node serves as all three images of the item. Its size gives the touch area: a button
        // at (240, 400) reaches from 200 to 280 across and from 380 to 420 up.
        eng::Node* img = eng::create<eng::Node>();
        img->setContentSize(eng::Size(80, 40));
        eng::SpriteItem* item =
            eng::SpriteItem::make(img, img, img, [this](eng::Node* sender) { fired_.push_back(sender->tag()); });
        item->setPosition(at);
        item->setTag(tag);
        return item;
    }

    void Frames(int n) { step(n, 10); }
    // Down, Move and Up pass the touch on without running a frame, so several of them can happen
    // at the same moment of the animation.
    void Down(eng::Vec2 p) { eng::rt().input().touchBegan(p); }
    void Move(eng::Vec2 p) { eng::rt().input().touchMoved(p); }
    void Up(eng::Vec2 p) { eng::rt().input().touchEnded(p); }
    // Press, hold one frame, release.
    void Tap(eng::Vec2 p) {
        // The held frame lets the item start to grow. The release comes after it, so the five
        // frames of the shrink are counted from the end of Tap.
        Down(p);
        Frames(1);
        Up(p);
    }

    eng::Scene* scene_ = nullptr;
    Claiming_Layer* layer_ = nullptr;
    eng::Node* popup_ = nullptr;
    // Tags in the order in which the handlers ran, so a test sees which item fired and also how
    // often.
    std::vector<int> fired_;
};

TEST_F(Menu_Ex_Test, TapGrowsShrinksAndFiresOnceAtTheEndOfTheShrink) {
    eng::SpriteItem* item = Button({240, 400}, 1);
    Menu_Ex* menu = Menu_Ex::create(item, nullptr);
    popup_->addChild(menu);

    Down({240, 400});
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(menu->Get_Press_Pending());
    Frames(3);
    // Three of the five frames have passed: 1 + 0.1 * 3 / 5 = 1.06.
    EXPECT_NEAR(item->scaleX(), 1.06f, 1e-4f);
    // This makes six frames, one more than the animation lasts, to show that the item holds at 1.1
    // and does not grow on.
    Frames(3);
    EXPECT_FLOAT_EQ(item->scaleX(), 1.1f);
    EXPECT_FLOAT_EQ(item->scaleY(), 1.1f);

    Up({240, 400});
    EXPECT_TRUE(fired_.empty()) << "not at the release";
    EXPECT_EQ(menu->state(), eng::Menu::State::Waiting);
    // 40 of the 50 ms: the item is still a little larger than normal and the handler must wait.
    // The single frame further down completes the shrink.
    Frames(4);
    EXPECT_TRUE(fired_.empty()) << "not before the shrink has ended";
    EXPECT_GT(item->scaleX(), 1.0f);
    Frames(1);
    EXPECT_EQ(fired_, std::vector<int>{1});
    EXPECT_EQ(item->scaleX(), 1.0f) << "back on its size exactly";
    EXPECT_FALSE(item->isSelected());
    EXPECT_FALSE(menu->Get_Press_Pending());

    Frames(20);
    EXPECT_EQ(fired_.size(), 1u);
    EXPECT_EQ(layer_->began, 0) << "the menu swallowed the touch";
    for (const eng::Audio::Event& e : eng::rt().audio().events()) {
        EXPECT_NE(e.op, "effect") << "the menu plays nothing itself: " << e.name;
    }
}

// A tenth is added to each axis, not multiplied: 0.7 becomes 0.8 and 0.9 becomes 1.0, where a
// factor of 1.1 would give 0.77 and 0.99. The shrink must end on the two different scales again.
TEST_F(Menu_Ex_Test, ItemKeepsItsOwnScaleAndGrowsByATenth) {
    eng::SpriteItem* item = Button({240, 400}, 1);
    item->setScale(0.7f, 0.9f);
    popup_->addChild(Menu_Ex::create(item, nullptr));
    Down({240, 400});
    Frames(5);
    EXPECT_FLOAT_EQ(item->scaleX(), 0.8f);
    EXPECT_FLOAT_EQ(item->scaleY(), 1.0f);
    Up({240, 400});
    Frames(5);
    EXPECT_EQ(fired_, std::vector<int>{1});
    EXPECT_EQ(item->scaleX(), 0.7f);
    EXPECT_EQ(item->scaleY(), 0.9f);
}

// The refused presses run no frames, so the shrink of the first item is timed as if they had not
// happened: 1 + 2 frames without a handler call, then 2 more to reach five.
TEST_F(Menu_Ex_Test, PressesDuringTheShrinkAreRefusedAndThePressedItemStillFires) {
    eng::SpriteItem* a = Button({100, 400}, 1);
    eng::SpriteItem* b = Button({300, 400}, 2);
    Menu_Ex* menu = Menu_Ex::create(a, b, nullptr);
    popup_->addChild(menu);

    Tap({100, 400});
    Frames(1);
    // Another item, the same item and empty space: none may take over the pending press.
    for (eng::Vec2 p : {eng::Vec2(300, 400), eng::Vec2(100, 400), eng::Vec2(10, 10)}) {
        Down(p);
        EXPECT_FALSE(b->isSelected());
        Up(p);
    }
    EXPECT_EQ(layer_->began, 3) << "refused presses fall through to the layer";
    Frames(2);
    EXPECT_TRUE(fired_.empty());
    Frames(2);
    EXPECT_EQ(fired_, std::vector<int>{1});
    EXPECT_EQ(b->scaleX(), 1.0f) << "the refused item never grew";

    Tap({300, 400});
    Frames(5);
    EXPECT_EQ(fired_, (std::vector<int>{1, 2})) << "a tap after the handler is taken";
}

// The scale is remembered at the press and not at the slide. Item B therefore starts its closing
// animation at 0.5 and ends on the 1.0 that belonged to A.
TEST_F(Menu_Ex_Test, SlidingOntoAnotherItemFiresThatOneAtTheFirstItemsScale) {
    eng::SpriteItem* a = Button({100, 400}, 1);
    eng::SpriteItem* b = Button({300, 400}, 2);
    a->setScale(1.0f);
    b->setScale(0.5f);
    popup_->addChild(Menu_Ex::create(a, b, nullptr));

    Down({100, 400});
    Frames(5);
    Move({300, 400});
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    Frames(5);
    EXPECT_EQ(a->scaleX(), 1.0f) << "the first item shrank back at once";
    EXPECT_EQ(b->scaleX(), 0.5f) << "the item slid onto does not grow";

    Up({300, 400});
    Frames(2);
    Tap({100, 400});  // still refused: item B has not fired yet
    // With the one frame inside Tap this makes 2 + 1 + 3 = 6 frames since the release, one more
    // than B needs to fire.
    Frames(3);
    EXPECT_EQ(fired_, std::vector<int>{2});
    EXPECT_EQ(b->scaleX(), 1.0f) << "B ends on the scale remembered from A";
    Frames(10);
    EXPECT_EQ(fired_, std::vector<int>{2});
}

// A release away from every item has no handler to call, but it must still clear the pending
// press, or the tap at the end would be refused.
TEST_F(Menu_Ex_Test, DraggingOffEveryItemFiresNothingAndTheNextPressIsTaken) {
    eng::SpriteItem* item = Button({240, 400}, 1);
    Menu_Ex* menu = Menu_Ex::create(item, nullptr);
    popup_->addChild(menu);

    Down({240, 400});
    Frames(3);
    Move({240, 430});  // 30 units up, off the 40-unit-high button
    Frames(5);
    Up({240, 430});
    Frames(10);
    EXPECT_TRUE(fired_.empty());
    EXPECT_EQ(item->scaleX(), 1.0f);
    EXPECT_FALSE(menu->Get_Press_Pending());

    Tap({240, 400});
    Frames(5);
    EXPECT_EQ(fired_, std::vector<int>{1});
}

TEST_F(Menu_Ex_Test, CancelledTouchRestoresTheScaleAndLeavesTheMenuReady) {
    eng::SpriteItem* item = Button({240, 400}, 1);
    Menu_Ex* menu = Menu_Ex::create(item, nullptr);
    popup_->addChild(menu);
    Down({240, 400});
    Frames(3);
    eng::rt().input().touchCancelled({240, 400});
    // Enough frames for the item to come back from about 1.06. A handler call wrongly left pending
    // by the cancel would show up here as well.
    Frames(5);
    EXPECT_TRUE(fired_.empty());
    EXPECT_EQ(item->scaleX(), 1.0f);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(menu->state(), eng::Menu::State::Waiting);
    Tap({240, 400});
    Frames(5);
    EXPECT_EQ(fired_, std::vector<int>{1});
}

// The handler depends on the shrink running to its end. If something stops that animation from
// outside, the press is lost, but the menu must not go on waiting for it and refuse every later
// touch.
TEST_F(Menu_Ex_Test, StoppedShrinkLeavesTheMenuUsable) {
    struct Case {
        const char* name;
        void (*stop)(eng::Node* popup, Menu_Ex* menu, eng::SpriteItem* item);
    };
    const Case cases[] = {
        {"the item's actions stopped", [](eng::Node*, Menu_Ex*, eng::SpriteItem* i) { i->stopAllActions(); }},
        {"the menu's subtree stopped by a take-out and put-back",
         [](eng::Node* p, Menu_Ex* m, eng::SpriteItem*) {
             // Taking the menu out of its parent drops the parent's hold on it, so an extra
             // reference keeps it alive until it is back in the tree. The release afterwards
             // balances it.
             m->retain();
             m->removeFromParent();
             p->addChild(m);
             m->release();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fired_.clear();
        eng::SpriteItem* item = Button({240, 400}, 1);
        Menu_Ex* menu = Menu_Ex::create(item, nullptr);
        popup_->addChild(menu);

        Tap({240, 400});
        // Two of the five frames, so the stop below lands in the middle of the shrink.
        Frames(2);
        c.stop(popup_, menu, item);
        Frames(10);
        EXPECT_TRUE(fired_.empty()) << "the stopped press never fires";

        Tap({240, 400});
        EXPECT_TRUE(item->isSelected()) << "the next press is taken";
        Frames(5);
        EXPECT_EQ(fired_, std::vector<int>{1});
        // The item was left slightly enlarged by the stop. Had the new press remembered that size,
        // the item would never return to exactly 1.
        EXPECT_EQ(item->scaleX(), 1.0f) << "back on the size it had before the stopped press";
        // The next case puts its button in the same place, so this menu has to go or it could take
        // the touches meant for the new one.
        menu->removeFromParent();
    }
}

// The popup that gets hidden is the menu's grandparent, so looking at the menu's own flag or its
// direct parent would not be enough. Both refused taps must reach the layer.
TEST_F(Menu_Ex_Test, HiddenAncestorsAndADisabledMenuRefuse) {
    eng::Node* holder = eng::create<eng::Node>();
    popup_->addChild(holder);
    Menu_Ex* menu = Menu_Ex::create(Button({240, 400}, 1), nullptr);
    holder->addChild(menu);

    popup_->setVisible(false);
    Tap({240, 400});
    popup_->setVisible(true);
    menu->setEnabled(false);
    Tap({240, 400});
    Frames(10);
    EXPECT_TRUE(fired_.empty());
    EXPECT_EQ(layer_->began, 2);
    EXPECT_FALSE(menu->Get_Press_Pending());

    menu->setEnabled(true);
    Tap({240, 400});
    Frames(5);
    EXPECT_EQ(fired_, std::vector<int>{1});
}

// Both ways of closing a popup must drop the pending press at once for good: the handler stays
// silent, and a menu that is shown or enabled again starts fresh.
TEST_F(Menu_Ex_Test, MenuDisabledOrHiddenDuringTheShrinkFiresNothing) {
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hidden" : "disabled");
        fired_.clear();
        Menu_Ex* menu = Menu_Ex::create(Button({240, 400}, 1), nullptr);
        popup_->addChild(menu);
        Tap({240, 400});
        Frames(2);
        // The popup closes (back key) while the button shrinks.
        if (hide) {
            menu->setVisible(false);
        } else {
            menu->setEnabled(false);
        }
        Frames(10);
        EXPECT_TRUE(fired_.empty());
        EXPECT_FALSE(menu->Get_Press_Pending());

        menu->setVisible(true);
        menu->setEnabled(true);
        Tap({240, 400});
        Frames(5);
        EXPECT_EQ(fired_, std::vector<int>{1});
        menu->removeFromParent();
    }
}

TEST_F(Menu_Ex_Test, HandlerThatRemovesItsOwnMenuIsSafe) {
    eng::Node* popup = eng::create<eng::Node>();
    scene_->addChild(popup);
    // Weak handles report whether the nodes still exist without keeping them alive, which a
    // retained pointer would do.
    eng::Weak<eng::Node> weakPopup(popup);
    int calls = 0;
    eng::Node* img = eng::create<eng::Node>();
    img->setContentSize(eng::Size(80, 40));
    eng::SpriteItem* item = eng::SpriteItem::make(img, img, img, [&](eng::Node*) {
        ++calls;
        popup->removeFromParent();
    });
    item->setPosition(240, 400);
    Menu_Ex* menu = Menu_Ex::create(item, nullptr);
    popup->addChild(menu);
    eng::Weak<Menu_Ex> weakMenu(menu);
    eng::Weak<eng::MenuItem> weakItem(item);
    Frames(1);  // only the tree holds them now

    Tap({240, 400});
    Frames(5);
    EXPECT_EQ(calls, 1);
    // The handler removed the tree that held the menu and the item while the menu was still
    // calling it. All three must be gone afterwards, so nothing may hold on to them once the call
    // is over.
    EXPECT_FALSE(weakPopup.alive());
    EXPECT_FALSE(weakMenu.alive());
    EXPECT_FALSE(weakItem.alive());
    Frames(5);
    Tap({240, 400});
    // The first tap was swallowed by the menu. The second finds no menu in its place, reaches the
    // layer and makes the count 1.
    EXPECT_EQ(layer_->began, 1);
    EXPECT_EQ(calls, 1);
}

// The null ends the argument list, so the third button and the second null are ignored and that
// button remains without a parent.
TEST_F(Menu_Ex_Test, CreateTakesTheItemsUpToTheFirstNull) {
    eng::SpriteItem* a = Button({100, 100}, 1);
    eng::SpriteItem* b = Button({200, 100}, 2);
    eng::SpriteItem* c = Button({300, 100}, 3);
    Menu_Ex* menu = Menu_Ex::create(a, b, nullptr, c, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->children().size(), 2u);
    EXPECT_EQ(a->parent(), menu);
    EXPECT_EQ(b->parent(), menu);
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_EQ(menu->position(), eng::Vec2(0, 0));
    EXPECT_FALSE(menu->Get_Press_Pending());

    Menu_Ex* empty = Menu_Ex::create(nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->children().empty());
    // The third button is still free and can be used here. A list knows its own length and needs
    // no closing null.
    EXPECT_EQ(Menu_Ex::createWithArray({c, Button({400, 100}, 4)})->children().size(), 2u) << "a list is taken whole";
}

// The same through the game harness's scripted touches (10 ms frames).
class Menu_Ex_Script_Test : public test::Game_Harness {
protected:
    void SetUp() override {
        Game_Harness::SetUp();
        eng::Scene* scene = eng::create<eng::Scene>();
        eng::rt().runWithScene(scene);
        eng::Node* img = eng::create<eng::Node>();
        img->setContentSize(eng::Size(100, 60));
        item_ = eng::SpriteItem::make(img, img, img, [this](eng::Node*) { ++fired_; });
        item_->setPosition(240, 400);
        // The name is what find() looks the item up by.
        item_->setName("Button");
        scene->addChild(Menu_Ex::create(item_, nullptr));
    }
    eng::SpriteItem* item_ = nullptr;
    int fired_ = 0;
};

TEST_F(Menu_Ex_Script_Test, TapFiresOnceAndADragOffTheButtonFiresNothing) {
    ASSERT_EQ(find("Button"), item_);
    tap({240, 400});
    step(4, 10);
    EXPECT_EQ(fired_, 0);
    // The point lies well inside the button, which reaches from 190 to 290 and from 370 to 430, so
    // it is the pending press that refuses this tap and not a miss.
    tap({250, 410});  // during the shrink: refused
    step(1, 10);
    EXPECT_EQ(fired_, 1);
    step(20, 10);
    EXPECT_EQ(fired_, 1);

    drag({240, 400}, {240, 480}, 8);  // off the 60-unit-high button
    step(20, 10);
    EXPECT_EQ(fired_, 1);
    EXPECT_EQ(item_->scaleX(), 1.0f);

    // The drag must leave nothing pending behind, so an ordinary tap fires again after the usual
    // five frames.
    tap({240, 400});
    step(5, 10);
    EXPECT_EQ(fired_, 2);
}

}  // namespace
