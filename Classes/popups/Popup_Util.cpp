/*
 * Small helpers that build popup nodes, animate them, format numbers and do clamped sums, so that
 * the popups share one look and one set of limits. The Make_ functions for panels, labels and
 * sprites return the new node and attach it only when a parent is given. The animation helpers
 * stop a node's running actions before starting their own, so two of them never pull at the same
 * scale. The sums only compute a value; storing and saving it is left to the caller.
 */
#include "Popup_Util.h"

#include <cinttypes>
#include <climits>
#include <cstdio>

#include "CResource.h"
#include "GAME_TEXT.h"
#include "Global_Func.h"
#include "Info.h"
#include "Popup_Host.h"
#include "Scene_Title.h"
#include "engine/actions.h"
#include "engine/runtime.h"

// A cast across to the node side of the object; null when the host is not itself an eng::Node.
eng::Node* Scene_Popup_Host::Get_Popup_Layer() { return dynamic_cast<eng::Node*>(this); }

namespace Popup_Util {

std::string Text(int32_t id) {
    const char* t = g_TEXT.Get_Text(id);
    // A std::string must not be built from a null pointer, so a missing text becomes an empty one.
    return t ? t : "";
}

eng::Sprite* Make_Panel(eng::Node* parent, int z, float w, float h, eng::Vec2 position, int frameType) {
    eng::Sprite* panel = eng::Sprite::make();
    panel->setTextureRect(eng::Rect(0, 0, w, h));
    panel->setColor(kPanel_Color);
    panel->setAnchor(0.5f, 0.5f);
    panel->setPosition(position);
    if (parent) parent->addChild(panel, z);
    if (frameType >= 0) Make_Popup(panel, frameType);
    return panel;
}

eng::SpriteItem* Make_Item(const char* frame, eng::MenuItem::Callback cb) {
    return Make_Item(frame, frame, frame, std::move(cb));
}

eng::SpriteItem* Make_Item(const char* normal, const char* pressed, const char* disabled, eng::MenuItem::Callback cb) {
    return eng::SpriteItem::make(eng::Sprite::withFrame(normal), eng::Sprite::withFrame(pressed),
                                 eng::Sprite::withFrame(disabled), std::move(cb));
}

eng::Label* Make_Label(eng::Node* parent, const std::string& text, float size, eng::Color3 color, eng::Vec2 anchor,
                       eng::Vec2 position, int z, int tag) {
    eng::Label* label = eng::Label::make(text, "Arial", size);
    label->setColor(color);
    label->setAnchor(anchor);
    label->setPosition(position);
    if (parent) parent->addChild(label, z, tag);
    return label;
}

eng::Sprite* Make_Sprite(eng::Node* parent, const char* frame, eng::Vec2 position, int z) {
    eng::Sprite* s = eng::Sprite::withFrame(frame);
    s->setPosition(position);
    if (parent) parent->addChild(s, z);
    return s;
}

void Set_Tag_Text(eng::Node* parent, int tag, int32_t textId) {
    if (!parent) return;
    // The cast yields null both for a missing child and for a child that is not a label, and
    // either is ignored.
    if (auto* label = dynamic_cast<eng::Label*>(parent->childByTag(tag))) label->setText(Text(textId));
}

void Pop_In(eng::Node* panel, float seconds, float period) {
    panel->stopAllActions();
    panel->setScale(0);
    panel->runAction(eng::elasticOut(eng::scaleTo(seconds, 1.0f), period));
}

// Unlike Pop_In this does not reset the scale, so the bar grows from whatever it has, such as the
// 0 that Bar_Shrink leaves.
void Bar_Pop_In(eng::Node* bar) {
    bar->stopAllActions();
    bar->setVisible(true);
    bar->runAction(eng::par({eng::elasticOut(eng::scaleTo(0.3f, 1.0f), 0.9f), eng::fadeTo(0.3f, 255)}));
}

void Place_Last(eng::Node* node) {
    if (!node) return;
    // Changing the z puts a child last among its new equals.
    const int z = node->localZ();
    node->setLocalZ(z + 1);
    node->setLocalZ(z);
}

// The bar ends at scale and opacity 0 but its visible flag stays set.
void Bar_Shrink(eng::Node* bar) {
    bar->stopAllActions();
    bar->runAction(eng::par({eng::scaleTo(0.15f, 0), eng::fadeTo(0.15f, 0)}));
}

std::string Number(int64_t n) {
    // The longest 64-bit value takes 20 characters with its sign, so 32 leaves room for the
    // terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%" PRId64, n);
    return text;
}

int32_t Count_Plus(int32_t count, int64_t add) {
    // The sum is made in 64 bits so that it can be clamped before narrowing: 3 plus -10 gives -7
    // and becomes 0, while INT32_MAX plus 5 stays INT32_MAX.
    int64_t n = static_cast<int64_t>(count) + add;
    if (n < 0) n = 0;
    if (n > INT32_MAX) n = INT32_MAX;
    return static_cast<int32_t>(n);
}

int32_t Jewels_Plus(int64_t delta) { return Count_Plus(g_Info.Get_Jewel(), delta); }

void Play_Button() { g_Resource.Play_Sound("SOUND_BUTTON.wav"); }

void Go_Title() {
    eng::Scene* scene = eng::create<eng::Scene>();
    if (Scene_Title* title = Scene_Title::create()) scene->addChild(title);
    eng::rt().replaceScene(scene, eng::Transition::fade(0.3f));
}

}  // namespace Popup_Util
