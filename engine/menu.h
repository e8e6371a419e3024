// Menus of tappable items. A menu listens to touches itself (topmost first, swallowing):
// a touch that begins on an enabled item of a visible, enabled menu never reaches the layer.
#pragma once

#include <functional>
#include <vector>

#include "engine/label.h"
#include "engine/node.h"

namespace eng {

class Sprite;

class MenuItem : public Node {
public:
    using Callback = std::function<void(Node* sender)>;
    MenuItem();
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    // Runs the callback with this item as the sender; the item and its menu stay alive meanwhile,
    // even when the callback takes the menu out of the tree. A disabled item does nothing.
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    // The area a touch must hit, in the menu's space (the item's bounding box).
    Rect hitRect() const { return boundingBox(); }
    const char* typeName() const override { return "MenuItem"; }

private:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

// Shows the normal, selected or disabled image (the same node may be given for all three).
// The images are children at (0,0), anchor (0,0); the item is as big as the normal image.
// A missing selected or disabled image falls back to the normal one.
class SpriteItem : public MenuItem {
public:
    static SpriteItem* make(Node* normal, Node* selectedImage, Node* disabledImage, Callback cb);
    Node* normalImage() const { return normalImage_; }
    Node* selectedImage() const { return selectedImage_; }
    Node* disabledImage() const { return disabledImage_; }
    void selected() override;
    void unselected() override;
    void setEnabled(bool e) override;
    const char* typeName() const override { return "SpriteItem"; }

private:
    void adopt(Node* image);
    void showImages();
    Node* normalImage_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabledImage_ = nullptr;
};

// A text button (the editor's).
class LabelItem : public MenuItem {
public:
    static LabelItem* make(Label* label, Callback cb);
    Label* label() const { return label_; }
    void setText(const std::string& t);
    void setEnabled(bool e) override;  // disabled items show grey (150, 150, 150)
    void setColor(Color3 c) override;
    const char* typeName() const override { return "LabelItem"; }

private:
    Label* label_ = nullptr;
    Color3 enabledColor_;
};

// Placed at (0,0), ignores its anchor and spans the design size, so item positions are in the
// parent's coordinates.
class Menu : public Node {
public:
    enum class State { Waiting, Tracking };
    Menu();
    static Menu* make(const std::vector<MenuItem*>& items);
    void addItem(MenuItem* item, int z = 0, int tag = -1) { addChild(item, z, tag); }

    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    // The topmost visible, enabled item under a world point.
    MenuItem* itemForTouch(Vec2 world) const;
    State state() const { return state_; }
    MenuItem* selectedItem() const { return selectedItem_.get(); }

    bool acceptsTouches() const override { return true; }
    bool touchBeganEvent(const Touch& t) override { return touchBegan(t); }
    void touchMovedEvent(const Touch& t) override { touchMoved(t); }
    void touchEndedEvent(const Touch& t) override { touchEnded(t); }
    void touchCancelledEvent(const Touch& t) override { touchCancelled(t); }
    const char* typeName() const override { return "Menu"; }

protected:
    // The default behaviour: select on began, follow the finger, activate on ended.
    // Refuses when this menu or an ancestor is hidden, it is disabled, or no item is hit.
    virtual bool touchBegan(const Touch& t);
    virtual void touchMoved(const Touch& t);
    virtual void touchEnded(const Touch& t);
    virtual void touchCancelled(const Touch& t);
    void setState(State s) { state_ = s; }
    void setSelectedItem(MenuItem* item) { selectedItem_ = Weak<MenuItem>(item); }

private:
    bool enabled_ = true;
    State state_ = State::Waiting;
    Weak<MenuItem> selectedItem_;
};

}  // namespace eng
