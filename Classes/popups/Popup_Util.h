// What the shop, social and settings popups share: the panel and its frame, buttons, labels,
// the pop animations, texts by id and tag, jewel sums and the way back to the title.
#pragma once

#include <cstdint>
#include <string>

#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"

namespace Popup_Util {

const eng::Color3 kPanel_Color(244, 237, 200);
const eng::Color3 kText_Brown(68, 24, 0);

// Where a sliding popup waits off screen, and where it rests (Popup_Panel::Slide_In).
const eng::Vec2 kSlide_Out(-420, 380);
const eng::Vec2 kSlide_Rest(240, 380);

// The text of an id in the loaded language; empty for an id the table does not hold.
std::string Text(int32_t id);

// A plain panel of w x h tinted in the panel colour, anchored at its centre, added to `parent`
// at z, with the frame edges of `frameType` (Make_Popup); no edges for a negative type.
eng::Sprite* Make_Panel(eng::Node* parent, int z, float w, float h, eng::Vec2 position, int frameType);

// A menu item whose normal, pressed and disabled images are sprites of these frames.
eng::SpriteItem* Make_Item(const char* frame, eng::MenuItem::Callback cb);
eng::SpriteItem* Make_Item(const char* normal, const char* pressed, const char* disabled, eng::MenuItem::Callback cb);

// An "Arial" label added to parent at z with the tag (-1 for none).
eng::Label* Make_Label(eng::Node* parent, const std::string& text, float size, eng::Color3 color, eng::Vec2 anchor,
                       eng::Vec2 position, int z = 0, int tag = -1);
// A sprite of a frame added to parent.
eng::Sprite* Make_Sprite(eng::Node* parent, const char* frame, eng::Vec2 position, int z = 0);

// Moves `node` behind none of its siblings of the same z: a node made ahead and shown later
// then draws where one made at that moment would.
void Place_Last(eng::Node* node);

// The label child of `parent` with this tag gets the text of `textId`; nothing when there is none.
void Set_Tag_Text(eng::Node* parent, int tag, int32_t textId);

// Scale 0 to 1 with an elastic ease-out.
void Pop_In(eng::Node* panel, float seconds, float period);
// A jewel bar appearing (elastic scale to 1 and a fade in, 0.3 s) and going (0.15 s).
void Bar_Pop_In(eng::Node* bar);
void Bar_Shrink(eng::Node* bar);

// "%d" into a text.
std::string Number(int64_t n);

// The jewel count after adding delta (which may be negative), kept within 0..INT32_MAX.
int32_t Jewels_Plus(int64_t delta);
// A count plus an amount, kept within 0..INT32_MAX.
int32_t Count_Plus(int32_t count, int64_t add);

void Play_Button();

// Replaces the running scene with a new title scene through a 0.3 s fade.
void Go_Title();

}  // namespace Popup_Util
