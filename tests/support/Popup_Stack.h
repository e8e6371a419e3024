// The popups a scene shows, seen as the player sees them: which panel is on top, what belongs
// to it, which buttons a touch can reach and whether the scene's own input is live. A scene
// is described once by its popups; Stack_Faults then says what is inconsistent at a moment.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/menu.h"
#include "engine/node.h"

namespace test {

// In the tree, visible, not shrunk to nothing and not slid off the screen.
bool Shows_On_Screen(const eng::Node* n);

// The menu items a touch could press now: in a visible, enabled menu, themselves visible and
// enabled, with an area on the screen.
std::vector<eng::MenuItem*> Live_Items(eng::Node* root);

// Where an item is pressed: the centre of its area on the screen.
eng::Vec2 Item_Centre(const eng::MenuItem* item);

// A short name for an item: its picture and where it sits ("btn_x.png@405,520").
std::string Item_Name(const eng::MenuItem* item);

// A node that belongs to a popup besides its panel (a jewel bar, a ranking strip). It shows
// only while its owner is on top, or one of the popups named here (the item shop's jewel bar
// stays under the shop's quick offer).
struct Stack_Part {
    std::function<eng::Node*()> node;
    std::vector<std::string> also_under;
};

struct Stack_Popup {
    std::string name;
    std::function<eng::Node*()> panel;
    std::vector<Stack_Part> parts;
    bool needs_menu = true;   // on top, it has a button to press
    bool back_closes = true;  // the back key takes it away (else only its buttons do)
};

struct Stack_Scene {
    std::vector<Stack_Popup> popups;
    // The scene's own input takes touches (map picks, its own buttons, the board).
    std::function<bool()> input_live;
    // The scene's own elements are dimmed or put away under a popup.
    std::function<bool()> covered;
    // With nothing on top, the scene's own input should be live now.
    std::function<bool()> expect_live;
};

// The popup whose panel shows, or null; more than one showing is a fault Stack_Faults names.
const Stack_Popup* Top_Popup(const Stack_Scene& scene);

// Everything inconsistent about the stack now, one line each; empty when it is consistent:
// - at most one popup's panel shows;
// - a popup's part shows only with its owner on top, or a popup it may stay under;
// - a popup on top has a button to press;
// - every button a touch can reach belongs to the popup on top, or to the scene when nothing
//   is on top;
// - the scene's input is live only with nothing on top, and then also when it should be; the
//   scene is covered exactly while a popup is on top.
std::vector<std::string> Stack_Faults(const Stack_Scene& scene, eng::Node* root);

}  // namespace test
