/*
 * Builds the plain nodes that the editor's panels are put together from. Each factory sets size,
 * tint, anchor and place on a new node and returns it unattached, except Backdrop, which adds its
 * layer to the host itself. Message makes no node and hands its text to the platform's own message
 * box.
 */
#include "Make_Widgets.h"

#include "engine/label.h"
#include "engine/platform.h"
#include "engine/runtime.h"

namespace make_ui {

eng::Sprite* Rect_Sprite(float w, float h, eng::Color3 color) {
    eng::Sprite* s = eng::Sprite::make();
    s->setTextureRect(eng::Rect(0, 0, w, h));
    s->setColor(color);
    return s;
}

eng::LabelItem* Text_Item(const std::string& text, float size, eng::Color3 color, float x, float y, eng::MenuItem::Callback cb) {
    eng::Label* label = eng::Label::make(text, "Arial", size);
    label->setColor(color);
    eng::LabelItem* item = eng::LabelItem::make(label, std::move(cb));
    item->setColor(color);
    item->setAnchor(0.5f, 0.5f);
    item->setPosition(x, y);
    return item;
}

eng::SpriteItem* Close_Item(float x, float y, eng::MenuItem::Callback cb) {
    // One frame serves all three sprites, so the button keeps the same picture whatever state it
    // is in.
    eng::SpriteItem* item = eng::SpriteItem::make(eng::Sprite::withFrame("btn_x.png"), eng::Sprite::withFrame("btn_x.png"),
                                                  eng::Sprite::withFrame("btn_x.png"), std::move(cb));
    item->setAnchor(0.5f, 0.5f);
    item->setPosition(x, y);
    return item;
}

eng::Node* Backdrop(eng::Node* host) {
    eng::ColorLayer* layer = eng::ColorLayer::make(eng::Color4(0, 0, 0, 255), eng::Size(480, 800));
    host->addChild(layer, 1000);
    return layer;
}

void Message(const char* text) { eng::rt().platform().messageBox(text, "알림"); }

}  // namespace make_ui
