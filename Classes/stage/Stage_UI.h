// Small pieces the stage scene's popups share: the chapter character and background by stage,
// the panel and "level N" title of the result popups and the hand-overs to the world map and
// the event scene.
#pragma once

#include <cstdint>
#include <string>

class SPR_Number;

namespace eng {
class Node;
class Skeleton;
class Sprite;
}  // namespace eng

namespace Stage_UI {

// Chapter of a stage index, 0..6 (anything below 0 counts as chapter 0, above 419 as 6).
int Chapter_Of(int32_t stage);
// The chapter character's skeleton name ("hana_elements" ... "vupkong_elements"), or
// "skell_elements" in event play.
const char* Character_Name(bool eventPlay, int32_t stage);
// The skeleton of that name (".json" and ".atlas") at scale 1.0, anchored at its centre.
eng::Skeleton* Make_Character(bool eventPlay, int32_t stage);
// "event_gamebg.png" in event play, else "ch_01_gamebg.png" ... "ch_07_gamebg.png".
const char* Background_Frame(bool eventPlay, int32_t stage);

// The result popups' cream 420 x 510 panel at (240, 410), added to `host` (if any) at z 100
// with the popup's entrance, and its "level N" title: "text_level.png" followed
// 10 units to its right by the stage number in digit style 2, the pair centred at (210, 515).
eng::Sprite* Make_Result_Panel(eng::Node* host, SPR_Number* level);

// A new scene holding a new world map (or event scene) replaces the running one in a 1.3 s fade.
void Leave_To_Map();
void Leave_To_Event();

}  // namespace Stage_UI
