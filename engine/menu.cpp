/*
 * Turns touches on a menu into selected, unselected and activated items. A touch that begins on an
 * item moves the menu from Waiting to Tracking; moves shift the selection, and the end or a cancel
 * returns it to Waiting. Items run a callback when activated, and image items swap their visible
 * child whenever their selected or enabled state changes.
 */
#include "engine/menu.h"

#include "engine/runtime.h"

namespace eng {

// ---------------- MenuItem ----------------

MenuItem::MenuItem() { setAnchor(0.5f, 0.5f); }

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may close the popup that owns the menu; keep both until it returns.
    Node* menu = parent();
    // Both references are taken before the callback and dropped after it, the item's own last,
    // since that release may destroy this object.
    retain();
    if (menu) menu->retain();
    Callback cb = callback_;  // it may also replace its own callback
    cb(this);
    if (menu) menu->release();
    release();
}

// ---------------- SpriteItem ----------------

SpriteItem* SpriteItem::make(Node* normal, Node* selectedImage, Node* disabledImage, Callback cb) {
    SpriteItem* item = create<SpriteItem>();
    item->normalImage_ = normal;
    item->selectedImage_ = selectedImage;
    item->disabledImage_ = disabledImage;
    item->adopt(normal);
    item->adopt(selectedImage);
    item->adopt(disabledImage);
    if (normal) item->setContentSize(normal->contentSize());
    item->setCallback(std::move(cb));
    item->showImages();
    return item;
}

void SpriteItem::adopt(Node* image) {
    // An image given for several looks is adopted once; a second addChild would only log and be
    // ignored.
    if (!image || image->parent() == this) return;
    image->setAnchor(0, 0);
    image->setPosition(0, 0);
    addChild(image);
}

void SpriteItem::selected() {
    MenuItem::selected();
    showImages();
}

void SpriteItem::unselected() {
    MenuItem::unselected();
    showImages();
}

void SpriteItem::setEnabled(bool e) {
    MenuItem::setEnabled(e);
    showImages();
}

void SpriteItem::showImages() {
    // Disabled outranks selected, and either look falls back to the normal image when its own is
    // null.
    Node* shown = normalImage_;
    if (!isEnabled()) {
        if (disabledImage_) shown = disabledImage_;
    } else if (isSelected()) {
        if (selectedImage_) shown = selectedImage_;
    }
    // Hide first: one node may stand for several looks.
    for (Node* n : {normalImage_, selectedImage_, disabledImage_}) {
        if (n) n->setVisible(false);
    }
    if (shown) shown->setVisible(true);
}

// ---------------- Menu ----------------

Menu::Menu() {
    setIgnoreAnchor(true);
    setAnchor(0, 0);
    setPosition(0, 0);
    setContentSize(Runtime::get().designSize());
}

Menu* Menu::make(const std::vector<MenuItem*>& items) {
    Menu* m = create<Menu>();
    for (MenuItem* item : items) {
        if (item) m->addItem(item);
    }
    return m;
}

MenuItem* Menu::itemForTouch(Vec2 world) const {
    Vec2 local = toNodeSpace(world);
    std::vector<Node*> kids = sortedChildren();
    // sortedChildren is in draw order, so walking it backwards meets the topmost item first where
    // items overlap.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->visible() || !item->isEnabled()) continue;
        if (item->hitRect().contains(local)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(const Touch& t) {
    if (state_ != State::Waiting || !enabled_ || !visibleInTree()) return false;
    MenuItem* item = itemForTouch(t.location);
    if (!item) return false;
    setSelectedItem(item);
    item->selected();
    state_ = State::Tracking;
    return true;
}

void Menu::touchMoved(const Touch& t) {
    if (state_ != State::Tracking) return;
    MenuItem* under = itemForTouch(t.location);
    MenuItem* old = selectedItem();
    // Sliding off every item makes this null but tracking goes on, so the finger can come back or
    // move to another item.
    if (under == old) return;
    if (old) old->unselected();
    setSelectedItem(under);
    if (under) under->selected();
}

void Menu::touchEnded(const Touch& t) {
    if (state_ != State::Tracking) return;
    // The state is reset before the callback runs, so the callback finds the menu already Waiting.
    state_ = State::Waiting;
    MenuItem* item = selectedItem();
    setSelectedItem(nullptr);
    if (!item) return;
    retain();
    item->retain();
    item->unselected();
    // Activates only if the finger lifts over the item still selected; one hidden or disabled
    // during the touch is not found here.
    if (itemForTouch(t.location) == item) item->activate();
    item->release();
    release();
}

void Menu::touchCancelled(const Touch&) {
    if (state_ != State::Tracking) return;
    state_ = State::Waiting;
    MenuItem* item = selectedItem();
    setSelectedItem(nullptr);
    if (item) item->unselected();
}

}  // namespace eng
