/*
 * Checks that the popups of a scene, their parts, the buttons and the input state agree on which
 * popup is on top. Stack_Faults takes the first showing popup in list order as the top one and
 * compares everything else with it, returning a sentence for each disagreement. Visibility is
 * judged from the node tree: hidden or shrunk ancestors and the overlap with the screen rectangle.
 * Live_Items finds the buttons that would take touches, and Owner_Of ties them to a popup.
 */
#include "support/Popup_Stack.h"

#include <cmath>
#include <cstdio>

#include "engine/sprite.h"

namespace test {

namespace {

const eng::Rect kScreen(0, 0, 480, 800);

// The bounding box is in the parent's space, so the parent's transform is applied, not the node's
// own; a root's box is used as it is.
eng::Rect World_Rect(const eng::Node* n) {
    const eng::Rect local = n->boundingBox();
    return n->parent() ? n->parent()->toWorldTransform().applyRect(local) : local;
}

// A nearly zero scale on the node or an ancestor hides it even while its visible flag is set. fabs
// keeps mirrored nodes, with a negative scale, from counting as shrunk.
bool Shrunk(const eng::Node* n) {
    for (const eng::Node* p = n; p; p = p->parent()) {
        if (std::fabs(p->scaleX()) < 1e-3f || std::fabs(p->scaleY()) < 1e-3f) return true;
    }
    return false;
}

// Some of the rectangle lies on the screen (a touching edge is not enough).
bool On_Screen(const eng::Rect& r) {
    // Width of the overlap: a rectangle from x 470 to 530 gives 480 - 470 = 10, while one starting
    // at 480 gives 0 and counts as off screen.
    const float w = std::fmin(r.maxX(), kScreen.maxX()) - std::fmax(r.minX(), kScreen.minX());
    const float h = std::fmin(r.maxY(), kScreen.maxY()) - std::fmax(r.minY(), kScreen.minY());
    return w > 0 && h > 0;
}

// A hidden node or a disabled menu rules out all that is below it. In a menu only the direct
// children are looked at.
void Collect_Items(eng::Node* n, std::vector<eng::MenuItem*>& out) {
    if (!n || !n->visible()) return;
    if (auto* menu = dynamic_cast<eng::Menu*>(n)) {
        if (!menu->isEnabled()) return;
        for (eng::Node* c : menu->children()) {
            auto* item = dynamic_cast<eng::MenuItem*>(c);
            if (!item || !item->visible() || !item->isEnabled() || Shrunk(item)) continue;
            const eng::Rect r = World_Rect(item);
            if (r.w > 0 && r.h > 0 && On_Screen(r)) out.push_back(item);
        }
        return;
    }
    for (eng::Node* c : n->children()) Collect_Items(c, out);
}

// The popup a node belongs to: the nearest of its ancestors that is a popup's panel or part.
const Stack_Popup* Owner_Of(const Stack_Scene& scene, const eng::Node* n) {
    // The walk starts at the node itself, so a button that is a listed part finds its own popup.
    for (const eng::Node* p = n; p; p = p->parent()) {
        for (const Stack_Popup& popup : scene.popups) {
            if (popup.panel && popup.panel() == p) return &popup;
            for (const Stack_Part& part : popup.parts) {
                if (part.node && part.node() == p) return &popup;
            }
        }
    }
    return nullptr;
}

std::string Name_Or_Nothing(const Stack_Popup* p) { return p ? p->name : "nothing"; }

}  // namespace

bool Shows_On_Screen(const eng::Node* n) {
    // Not by opacity: a see-through panel (the options) still shows what it holds.
    if (!n || !n->visibleInTree() || Shrunk(n)) return false;
    const eng::Rect r = World_Rect(n);
    if (r.w > 0 && r.h > 0) return On_Screen(r);
    // A node without a size of its own (a skeleton, a layer): where it stands.
    const eng::Vec2 at = n->parent() ? n->parent()->toWorldSpace(n->position()) : n->position();
    return kScreen.contains(at);
}

std::vector<eng::MenuItem*> Live_Items(eng::Node* root) {
    std::vector<eng::MenuItem*> out;
    Collect_Items(root, out);
    return out;
}

eng::Vec2 Item_Centre(const eng::MenuItem* item) {
    const eng::Rect r = World_Rect(item);
    return eng::Vec2(r.midX(), r.midY());
}

std::string Item_Name(const eng::MenuItem* item) {
    std::string picture = item->typeName();
    if (auto* s = dynamic_cast<const eng::SpriteItem*>(item)) {
        if (auto* image = dynamic_cast<const eng::Sprite*>(s->normalImage())) picture = image->frameName();
    }
    // The position tells apart items that share a picture: one at (240, 400) gets "@240,400" after
    // its frame name, or after its type name if it has no sprite.
    char at[48];
    std::snprintf(at, sizeof at, "@%.0f,%.0f", item->position().x, item->position().y);
    return picture + at;
}

// The order of scene.popups decides: when several show, the one listed first wins.
const Stack_Popup* Top_Popup(const Stack_Scene& scene) {
    for (const Stack_Popup& p : scene.popups) {
        if (p.panel && Shows_On_Screen(p.panel())) return &p;
    }
    return nullptr;
}

std::vector<std::string> Stack_Faults(const Stack_Scene& scene, eng::Node* root) {
    std::vector<std::string> faults;
    std::vector<const Stack_Popup*> showing;
    for (const Stack_Popup& p : scene.popups) {
        if (p.panel && Shows_On_Screen(p.panel())) showing.push_back(&p);
    }
    // The others are reported against the first, so three popups showing give two faults.
    for (size_t i = 1; i < showing.size(); ++i) {
        faults.push_back(showing[0]->name + " and " + showing[i]->name + " show together");
    }
    const Stack_Popup* top = showing.empty() ? nullptr : showing.front();

    for (const Stack_Popup& p : scene.popups) {
        for (const Stack_Part& part : p.parts) {
            const eng::Node* n = part.node ? part.node() : nullptr;
            if (!Shows_On_Screen(n)) continue;
            // A part may show under its own popup or under one named in also_under. With nothing
            // on top, no part may show.
            bool allowed = top == &p;
            for (const std::string& name : part.also_under) allowed = allowed || (top && top->name == name);
            if (allowed) continue;
            faults.push_back("a part of " + p.name + " (" + n->describe() + ") shows with " + Name_Or_Nothing(top) + " on top");
        }
    }

    bool topHasButton = false;
    for (const eng::MenuItem* item : Live_Items(root)) {
        const Stack_Popup* owner = Owner_Of(scene, item);
        // With nothing on top both are null, so the scene's own buttons pass; under a popup they
        // become faults.
        if (owner == top) {
            if (top) topHasButton = true;
            continue;
        }
        const std::string whose = owner ? "a button of " + owner->name : "a button of the scene";
        faults.push_back(whose + " (" + Item_Name(item) + ") takes touches with " + Name_Or_Nothing(top) + " on top");
    }
    if (top && top->needs_menu && !topHasButton) faults.push_back(top->name + " is on top with no button to press");

    // A missing callback counts as false, so a scene without covered gets a fault whenever a popup
    // is on top.
    const bool live = scene.input_live && scene.input_live();
    const bool covered = scene.covered && scene.covered();
    if (top && live) faults.push_back("the scene's input is live under " + top->name);
    if (top && !covered) faults.push_back(top->name + " shows over a scene that is not covered");
    if (!top && covered) faults.push_back("the scene stays covered with nothing on top");
    // Dead input with no popup is a fault only if expect_live is set and returns true.
    if (!top && !live && scene.expect_live && scene.expect_live()) {
        faults.push_back("the scene's input is dead with nothing on top");
    }
    return faults;
}

}  // namespace test
