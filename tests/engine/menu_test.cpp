/*
 * Drives menus with simulated touches and checks which item fires, when it looks selected and who
 * owns the touch. The scene holds a touch-claiming layer below a popup node, so the layer's
 * counters show the touches that no menu took. A press goes in through the runtime's input object,
 * a menu under it tracks the selected item, and the release runs that item's callback, which
 * records the sender and its tag. Nodes come from the autorelease pool, so one that must outlive a
 * frame has to be in the tree or retained by then.
 */
#include "engine/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input.h"
#include "support/Test_Env.h"

namespace {

// A scene layer that claims every touch, as the event scene and the editor do.
class Claiming_Layer : public eng::Layer {
public:
    // Claiming the press also brings the matching release here, so a tap that no menu takes raises
    // both counters by one.
    bool onTouchBegan(const eng::Touch&) override {
        ++began;
        return true;
    }
    void onTouchEnded(const eng::Touch&) override { ++ended; }
    int began = 0;
    int ended = 0;
};

// A bare node with a size is enough for a button image, because these tests check geometry and
// visibility and draw nothing.
eng::Node* Image(float w, float h) {
    eng::Node* n = eng::create<eng::Node>();
    n->setContentSize(eng::Size(w, h));
    return n;
}

class Menu_Test : public test::Engine_Test {
protected:
    void SetUp() override {
        Engine_Test::SetUp();
        scene_ = eng::create<eng::Scene>();
        eng::rt().runWithScene(scene_);
        layer_ = eng::create<Claiming_Layer>();
        layer_->setTouchEnabled(true);
        // The layer goes in before popup_ at the same z, so menus under popup_ lie above it and
        // are offered a press first. Adding them the other way round would let the layer claim the
        // touches.
        scene_->addChild(layer_);
        popup_ = eng::create<eng::Node>();
        scene_->addChild(popup_);
    }

    // An 80 x 40 button centred at `at`, recording its taps by tag.
    eng::SpriteItem* Button(eng::Vec2 at, int tag) {
        eng::Node* img = Image(80, 40);
        // One node serves as all three images. The item takes the normal image's size and a centre
        // anchor, so a button at (240, 400) covers 200..280 by 380..420.
        eng::SpriteItem* item = eng::SpriteItem::make(img, img, img, [this](eng::Node* sender) {
            // A null sender is recorded as -100, which matches no tag used here, so it shows up as
            // a wrong value and not as a crash.
            fired_.push_back(sender ? sender->tag() : -100);
            senders_.push_back(sender);
        });
        item->setPosition(at);
        item->setTag(tag);
        return item;
    }

    // No frame runs between press and release, so a callback expected after a tap has to run
    // inside touchEnded itself.
    void Tap(eng::Vec2 p) {
        eng::rt().input().touchBegan(p);
        eng::rt().input().touchEnded(p);
    }

    eng::Scene* scene_ = nullptr;
    Claiming_Layer* layer_ = nullptr;
    eng::Node* popup_ = nullptr;  // a popup's root above the scene layer
    std::vector<int> fired_;
    std::vector<eng::Node*> senders_;
};

TEST_F(Menu_Test, MadeAtOriginIgnoringAnchorWithTheDesignSize) {
    eng::Menu* menu = eng::Menu::make({Button({100, 100}, 1)});
    EXPECT_EQ(menu->position(), eng::Vec2(0, 0));
    EXPECT_EQ(menu->anchor(), eng::Vec2(0, 0));
    EXPECT_TRUE(menu->ignoresAnchor());
    EXPECT_EQ(menu->contentSize(), eng::Size(480, 800));
    EXPECT_EQ(menu->children().size(), 1u);
    EXPECT_EQ(menu->state(), eng::Menu::State::Waiting);
}

TEST_F(Menu_Test, TapFiresOnceWithTheItemAsSenderAndIsSwallowed) {
    eng::SpriteItem* ok = Button({240, 400}, 7);
    popup_->addChild(eng::Menu::make({ok}));

    // The press is off the item's centre but inside its box, and its selected look must change at
    // once, before a frame runs.
    eng::rt().input().touchBegan({250, 410});
    EXPECT_TRUE(ok->isSelected());
    EXPECT_TRUE(fired_.empty()) << "fires on release, not on press";
    eng::rt().input().touchEnded({250, 410});

    ASSERT_EQ(fired_, std::vector<int>{7});
    EXPECT_EQ(senders_[0], ok);
    EXPECT_FALSE(ok->isSelected());
    EXPECT_EQ(layer_->began, 0);
    EXPECT_EQ(layer_->ended, 0);

    // A further frame would reveal a second call that had been deferred to the main loop.
    step();
    EXPECT_EQ(fired_.size(), 1u) << "nothing fires later";
}

TEST_F(Menu_Test, TouchOutsideEveryItemFallsThroughToTheLayer) {
    popup_->addChild(eng::Menu::make({Button({240, 400}, 1)}));
    Tap({10, 10});
    // Edges belong to the item: 240 +- 40, 400 +- 20.
    Tap({281, 400});
    // The first tap is far away, the second one unit past the right edge at 280. Both must reach
    // the layer as a complete press and release.
    EXPECT_TRUE(fired_.empty());
    EXPECT_EQ(layer_->began, 2);
    EXPECT_EQ(layer_->ended, 2);
    // This is the exact top-right corner, which still counts as inside.
    Tap({280, 420});
    EXPECT_EQ(fired_, std::vector<int>{1});
}

TEST_F(Menu_Test, RefusedPressesFallThroughToTheLayer) {
    struct Case {
        // Puts one obstacle in place after the tree is built. The popup passed in is the menu's
        // direct parent, so hiding it tests the check on ancestors and not on the menu itself.
        const char* name;
        void (*setUp)(eng::Node* popup, eng::Menu* menu, eng::SpriteItem* item);
    };
    const Case cases[] = {
        {"hidden menu", [](eng::Node*, eng::Menu* m, eng::SpriteItem*) { m->setVisible(false); }},
        {"hidden parent", [](eng::Node* p, eng::Menu*, eng::SpriteItem*) { p->setVisible(false); }},
        {"disabled menu", [](eng::Node*, eng::Menu* m, eng::SpriteItem*) { m->setEnabled(false); }},
        {"disabled item", [](eng::Node*, eng::Menu*, eng::SpriteItem* i) { i->setEnabled(false); }},
        {"hidden item", [](eng::Node*, eng::Menu*, eng::SpriteItem* i) { i->setVisible(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Node* holder = eng::create<eng::Node>();
        eng::Node* popup = eng::create<eng::Node>();
        holder->addChild(popup);
        popup_->addChild(holder);
        eng::SpriteItem* item = Button({240, 400}, 3);
        eng::Menu* menu = eng::Menu::make({item});
        popup->addChild(menu);
        c.setUp(popup, menu, item);
        // The layer's counter keeps growing across the cases, so each one compares with the value
        // just before its own tap.
        int before = layer_->began;

        Tap({240, 400});

        EXPECT_TRUE(fired_.empty());
        EXPECT_EQ(layer_->began, before + 1);
        EXPECT_EQ(menu->state(), eng::Menu::State::Waiting);
        // Every case uses the same spot on screen, so its tree is taken out before the next one is
        // built.
        holder->removeFromParent();
    }
}

TEST_F(Menu_Test, HiddenGrandparentRefusesAndShowingItAgainAccepts) {
    eng::Node* inner = eng::create<eng::Node>();
    popup_->addChild(inner);
    inner->addChild(eng::Menu::make({Button({240, 400}, 2)}));
    // popup_ is two levels above the menu. The menu's own visible flag stays true, so the whole
    // chain of parents has to be looked at when the press arrives.
    popup_->setVisible(false);
    Tap({240, 400});
    EXPECT_TRUE(fired_.empty());
    popup_->setVisible(true);
    Tap({240, 400});
    EXPECT_EQ(fired_, std::vector<int>{2});
}

TEST_F(Menu_Test, TopmostMenuAndTopmostItemWin) {
    // Two menus stacked, each with an item at the same place, and overlapping items in one menu.
    eng::Menu* lower = eng::Menu::make({Button({240, 400}, 1)});
    eng::Menu* upper = eng::Menu::make({Button({240, 400}, 2), Button({250, 400}, 3)});
    popup_->addChild(lower);
    popup_->addChild(upper);
    // x = 245 lies in all three buttons: two span 200..280 and the third 210..290. The order of
    // drawing alone decides who wins.
    Tap({245, 400});
    EXPECT_EQ(fired_, std::vector<int>{3}) << "the later item draws on top";

    // Tag 2 was added before tag 3, so its higher z has to outrank insertion order.
    upper->childByTag(2)->setLocalZ(5);
    Tap({245, 400});
    EXPECT_EQ(fired_, (std::vector<int>{3, 2})) << "a higher z draws on top";

    upper->setEnabled(false);
    Tap({245, 400});
    EXPECT_EQ(fired_, (std::vector<int>{3, 2, 1})) << "a disabled menu lets the one below take it";
    EXPECT_EQ(layer_->began, 0);
}

TEST_F(Menu_Test, LayerAboveTheMenuGetsTheTouchFirst) {
    popup_->addChild(eng::Menu::make({Button({240, 400}, 1)}));
    Claiming_Layer* top = eng::create<Claiming_Layer>();
    top->setTouchEnabled(true);
    // Added to the scene after popup_, this layer lies above the whole popup subtree, so its claim
    // keeps the press from the menu.
    scene_->addChild(top);
    Tap({240, 400});
    EXPECT_TRUE(fired_.empty());
    EXPECT_EQ(top->began, 1);
}

TEST_F(Menu_Test, ItemPositionsAreInTheParentsCoordinates) {
    popup_->setPosition(100, 200);
    popup_->setScale(2);
    popup_->addChild(eng::Menu::make({Button({50, 50}, 4)}));
    // The item spans 10..90 x 30..70 in the popup: 120..280 x 260..340 on screen.
    Tap({130, 265});
    // The first tap maps back to ((130 - 100) / 2, (265 - 200) / 2) = (15, 32.5), inside the item.
    // This one maps to (-5, 20) and misses, so the layer gets it.
    Tap({90, 240});
    EXPECT_EQ(fired_, std::vector<int>{4});
    EXPECT_EQ(layer_->began, 1);
}

TEST_F(Menu_Test, MovingOffAndReleasingFiresNothing) {
    eng::SpriteItem* item = Button({240, 400}, 1);
    eng::Menu* menu = eng::Menu::make({item});
    popup_->addChild(menu);

    eng::rt().input().touchBegan({240, 400});
    EXPECT_EQ(menu->state(), eng::Menu::State::Tracking);
    EXPECT_EQ(menu->selectedItem(), item);
    // The item's top edge is at y = 420, so this point is well outside. The selection is dropped
    // while the touch stays with the menu, which is why the layer hears nothing of the release.
    eng::rt().input().touchMoved({240, 600});
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(menu->selectedItem(), nullptr);
    eng::rt().input().touchEnded({240, 600});
    EXPECT_TRUE(fired_.empty());
    EXPECT_EQ(menu->state(), eng::Menu::State::Waiting);
    EXPECT_EQ(layer_->began, 0) << "the menu still owned the touch";

    // Off and back on again fires; the next press is accepted.
    eng::rt().input().touchBegan({240, 400});
    eng::rt().input().touchMoved({240, 600});
    // Coming back over the item selects it again, so the release counts even though the finger
    // left in between.
    eng::rt().input().touchMoved({245, 405});
    EXPECT_TRUE(item->isSelected());
    eng::rt().input().touchEnded({245, 405});
    EXPECT_EQ(fired_, std::vector<int>{1});
}

TEST_F(Menu_Test, SlidingToAnotherItemSelectsAndFiresThatOne) {
    eng::SpriteItem* a = Button({100, 400}, 1);
    eng::SpriteItem* b = Button({300, 400}, 2);
    eng::Menu* menu = eng::Menu::make({a, b});
    popup_->addChild(menu);
    eng::rt().input().touchBegan({100, 400});
    // The selection follows the finger: a spans 60..140 and b 260..340, so this move leaves one
    // and enters the other. The release fires the item selected then, not the one first pressed.
    eng::rt().input().touchMoved({300, 400});
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    EXPECT_EQ(menu->selectedItem(), b);
    eng::rt().input().touchEnded({300, 400});
    EXPECT_EQ(fired_, std::vector<int>{2});
}

TEST_F(Menu_Test, CancelledTouchUnselectsWithoutFiring) {
    eng::SpriteItem* item = Button({240, 400}, 1);
    eng::Menu* menu = eng::Menu::make({item});
    popup_->addChild(menu);
    eng::rt().input().touchBegan({240, 400});
    eng::rt().input().touchCancelled({240, 400});
    EXPECT_TRUE(fired_.empty());
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(menu->state(), eng::Menu::State::Waiting);
    // A cancel must leave the menu ready for a new press, which this complete tap proves.
    Tap({240, 400});
    EXPECT_EQ(fired_, std::vector<int>{1});
}

TEST_F(Menu_Test, ItemDisabledDuringThePressDoesNotFire) {
    eng::SpriteItem* item = Button({240, 400}, 1);
    popup_->addChild(eng::Menu::make({item}));
    eng::rt().input().touchBegan({240, 400});
    // The press was accepted while the item was enabled, so the enabled flag has to be looked at
    // again on release.
    item->setEnabled(false);
    eng::rt().input().touchEnded({240, 400});
    EXPECT_TRUE(fired_.empty());
    item->activate();
    EXPECT_TRUE(fired_.empty()) << "a disabled item never runs its callback";
}

TEST_F(Menu_Test, CallbackThatRemovesItsOwnMenuIsSafe) {
    // The popup and its menu are held only by the tree; the callback tears them down.
    eng::Node* popup = eng::create<eng::Node>();
    scene_->addChild(popup);
    eng::Weak<eng::Node> weakPopup(popup);
    // Declared before the item because the callback captures it by reference. It is assigned
    // below, before any touch can run the callback.
    eng::Menu* menu = nullptr;
    int calls = 0;
    eng::Node* img = Image(80, 40);
    eng::SpriteItem* item = eng::SpriteItem::make(img, img, img, [&](eng::Node* sender) {
        ++calls;
        // After the step below the tree holds the last lasting references, so this removal would
        // destroy the menu and the running item if the touch handling did not keep them alive.
        popup->removeFromParent();
        // Both are still usable until the callback returns.
        EXPECT_EQ(sender->parent(), menu);
        EXPECT_TRUE(menu->isEnabled());
        sender->setScale(1.1f);
    });
    item->setPosition(240, 400);
    menu = eng::Menu::make({item});
    popup->addChild(menu);
    // Weak handles report whether the objects still live without prolonging their lives.
    eng::Weak<eng::Menu> weakMenu(menu);
    eng::Weak<eng::MenuItem> weakItem(item);
    step();  // the autorelease pool lets go of everything the tree does not hold

    Tap({240, 400});
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(weakPopup.alive());
    EXPECT_FALSE(weakMenu.alive());
    EXPECT_FALSE(weakItem.alive());
    // The input object must not keep the dead menu as the touch's owner, or the next event would
    // go to a destroyed node.
    EXPECT_EQ(eng::rt().input().owner(), nullptr);
    step();
    Tap({240, 400});
    EXPECT_EQ(layer_->began, 1);
}

TEST_F(Menu_Test, ActivateKeepsMenuAliveWhenCalledOutsideATouch) {
    // The game's own menu fires from the end of the shrink-back action, outside any touch.
    eng::Node* popup = eng::create<eng::Node>();
    scene_->addChild(popup);
    eng::Menu* menu = nullptr;
    bool menuUsable = false;
    eng::Node* img = Image(80, 40);
    eng::SpriteItem* item = eng::SpriteItem::make(img, img, img, [&](eng::Node* sender) {
        popup->removeFromParent();
        menuUsable = sender->parent() == menu && menu->state() == eng::Menu::State::Waiting;
    });
    menu = eng::Menu::make({item});
    popup->addChild(menu);
    eng::Weak<eng::Menu> weakMenu(menu);
    step();
    // This reference keeps the item alive after the call, so its parent can still be read below.
    // It does not hold the menu, which activate has to keep alive for the length of the callback.
    item->retain();  // as the running action would
    item->activate();
    EXPECT_TRUE(menuUsable);
    EXPECT_FALSE(weakMenu.alive());
    // The surviving item must have its parent pointer cleared when its menu dies.
    EXPECT_EQ(item->parent(), nullptr);
    item->release();
}

TEST_F(Menu_Test, TouchesAreRefusedDuringASceneTransition) {
    eng::Scene* next = eng::create<eng::Scene>();
    eng::Node* img = Image(80, 40);
    eng::SpriteItem* item = eng::SpriteItem::make(img, img, img, [this](eng::Node*) { fired_.push_back(9); });
    item->setPosition(240, 400);
    next->addChild(eng::Menu::make({item}));
    popup_->addChild(eng::Menu::make({Button({240, 400}, 1)}));

    eng::rt().replaceScene(next, eng::Transition::fade(0.3f));
    // The replacement takes effect with a frame, so one step is needed before the transition is
    // running.
    step();
    ASSERT_TRUE(eng::rt().inTransition());
    Tap({240, 400});
    EXPECT_TRUE(fired_.empty());
    EXPECT_EQ(layer_->began, 0);

    // 0.4 s is longer than the 0.3 s fade. The same tap then reaches the new scene's item, which
    // records 9.
    stepSeconds(0.4);
    ASSERT_FALSE(eng::rt().inTransition());
    Tap({240, 400});
    EXPECT_EQ(fired_, std::vector<int>{9});
}

TEST_F(Menu_Test, SpriteItemShowsTheImageOfItsState) {
    eng::Node* normal = Image(60, 30);
    eng::Node* disabled = Image(10, 10);
    // Position and anchor are set here so that the checks below can show that making the item
    // resets both to zero.
    normal->setPosition(5, 5);
    normal->setAnchor(0.5f, 0.5f);
    eng::SpriteItem* item = eng::SpriteItem::make(normal, normal, disabled, nullptr);
    EXPECT_EQ(item->contentSize(), eng::Size(60, 30)) << "the normal image's size";
    EXPECT_EQ(item->anchor(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(item->children().size(), 2u) << "a node given twice is added once";
    EXPECT_EQ(normal->position(), eng::Vec2(0, 0));
    EXPECT_EQ(normal->anchor(), eng::Vec2(0, 0));
    EXPECT_EQ(item->normalImage(), normal);
    EXPECT_EQ(item->selectedImage(), normal);
    EXPECT_EQ(item->disabledImage(), disabled);

    EXPECT_TRUE(normal->visible());
    EXPECT_FALSE(disabled->visible());
    // Normal and selected are the same node, so hiding the normal image after showing the selected
    // one would leave nothing visible.
    item->selected();
    EXPECT_TRUE(normal->visible());
    item->setEnabled(false);
    EXPECT_FALSE(normal->visible());
    EXPECT_TRUE(disabled->visible());
    item->setEnabled(true);
    item->unselected();
    EXPECT_TRUE(normal->visible());
    EXPECT_FALSE(disabled->visible());
    item->activate();  // no callback: nothing happens

    eng::Node* sel = Image(60, 30);
    eng::SpriteItem* two = eng::SpriteItem::make(Image(60, 30), sel, nullptr, nullptr);
    two->selected();
    EXPECT_TRUE(sel->visible());
    EXPECT_FALSE(two->normalImage()->visible());
    // The item is still selected here. Being disabled takes precedence, and without a disabled
    // image the normal one stands in.
    two->setEnabled(false);
    EXPECT_TRUE(two->normalImage()->visible()) << "no disabled image: the normal one shows";
    EXPECT_FALSE(sel->visible());
}

TEST_F(Menu_Test, ItemCallbackMayBeReplacedFromInsideItself) {
    eng::Node* img = Image(80, 40);
    eng::SpriteItem* item = eng::SpriteItem::make(img, img, img, nullptr);
    std::vector<std::string> seen;
    item->setCallback([&](eng::Node* sender) {
        seen.push_back("first");
        // This replaces the function that is now running. The push after it still uses the
        // captured vector, so the running callback has to stay intact until it returns.
        static_cast<eng::MenuItem*>(sender)->setCallback([&](eng::Node*) { seen.push_back("second"); });
        seen.push_back("first-end");
    });
    item->setPosition(240, 400);
    popup_->addChild(eng::Menu::make({item}));
    Tap({240, 400});
    Tap({240, 400});
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "first-end", "second"}));
}

}  // namespace
