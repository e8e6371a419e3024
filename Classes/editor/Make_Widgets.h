// The editor's building blocks: green rectangles, "Arial" text buttons, the close button and
// the black full-screen backdrop of its panels.
#pragma once

#include <string>

#include "engine/menu.h"
#include "engine/sprite.h"

namespace make_ui {

const eng::Color3 kGreen(0, 255, 0);
const eng::Color3 kDark_Green(0, 100, 0);
const eng::Color3 kGrey(150, 150, 150);

// An untextured rectangle of w x h, tinted, anchored at its centre.
eng::Sprite* Rect_Sprite(float w, float h, eng::Color3 color);

// An "Arial" text button, anchored at its centre.
eng::LabelItem* Text_Item(const std::string& text, float size, eng::Color3 color, float x, float y, eng::MenuItem::Callback cb);

// The "btn_x.png" button.
eng::SpriteItem* Close_Item(float x, float y, eng::MenuItem::Callback cb);

// The opaque black 480 x 800 backdrop, added to `host` at z 1000.
eng::Node* Backdrop(eng::Node* host);

// The system message box every editor message goes to.
void Message(const char* text);

}  // namespace make_ui
