// What the event map and its popups share: the chain's length, the prize of each event, the
// pop-in of the event popups, the one format taken from the text table, and the two ways out of
// the event map (into an event stage, back to the world map).
#pragma once

#include <cstdint>
#include <string>

#include "Info.h"

namespace eng {
class Node;
}
class Popup_Panel;
class Scene_Event;

namespace Event_Util {

constexpr int32_t STAGE_COUNT = 5;  // stages of one chain

// The event stage as the map and its popups may use it to index their tables: 0..5, with one
// log line when the stored value was outside.
int32_t Get_Event_Stage();

// The prize of an event: its picture, the unlimited-heart seconds and the item it raises.
struct Event_Prize {
    const char* Picture;
    int32_t Heart_Seconds;
    int32_t (Info::*Get_Count)() const;
    void (Info::*Set_Count)(int32_t);
    int32_t Amount;
};
// Null for an event number outside 1..3 (no event runs: no picture, no prize).
const Event_Prize* Get_Prize(int32_t event);
// Grants the prize of the event (unlimited hearts and items); nothing for another number.
// Does not save "root.txt".
void Grant_Prize(int32_t event);

// The event popups' pop-in: scale 0, then after 0.2 s an elastic scale to 1.0 in 0.5 s.
void Pop_In(eng::Node* board);

// Text `textId` with the number put where its one "%d" stands. A text that holds any other
// conversion is never used as a format: the text and the number are shown side by side.
std::string Format_Count(int32_t textId, int64_t n);

// The map index of an event stage for the header previews: 0 while no event runs, -1 for an
// event number no map belongs to.
int32_t Get_Map_Index(int32_t event, int32_t stage);

// Start pressed on an event popup with no heart left and no unlimited period running: the
// popup closes at once and the event map's hearts popup opens. False, doing nothing, while the
// player may play.
bool Hand_To_Hearts(Popup_Panel& panel, Scene_Event* host);

// New scenes through a 0.3 s fade: a stage play scene (event play), or the world map.
void Go_Stage();
void Go_World_Map();

}  // namespace Event_Util
