// The text button: a menu item that shows a label.
#include "engine/menu.h"

namespace eng {

namespace {
constexpr Color3 kDisabledGrey{150, 150, 150};
}

LabelItem* LabelItem::make(Label* label, Callback cb) {
    LabelItem* item = create<LabelItem>();
    if (!label) label = Label::make("", "Arial", 12);
    item->label_ = label;
    item->enabledColor_ = label->color();
    // The label fills the item from its origin, so the item's box is the label's.
    label->setAnchor(0, 0);
    label->setPosition(0, 0);
    item->addChild(label);
    item->setContentSize(label->contentSize());
    item->setCallback(std::move(cb));
    return item;
}

void LabelItem::setText(const std::string& t) {
    if (!label_) return;
    label_->setText(t);
    setContentSize(label_->contentSize());
}

void LabelItem::setEnabled(bool e) {
    MenuItem::setEnabled(e);
    if (label_) label_->setColor(e ? enabledColor_ : kDisabledGrey);
}

void LabelItem::setColor(Color3 c) {
    MenuItem::setColor(c);
    enabledColor_ = c;
    if (label_ && isEnabled()) label_->setColor(c);
}

}  // namespace eng
