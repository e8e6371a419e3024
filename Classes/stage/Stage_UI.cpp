/*
 * Holds the look and the exits that the stage's popups share. A stage index becomes a chapter, and
 * the chapter picks both the character skeleton and the background frame, unless event play
 * replaces them with a fixed name. The result panel gets a title whose digits live in the caller's
 * number object. Both exits go through one fade that keeps the running scene when the new layer is
 * missing.
 */
#include "Stage_UI.h"

#include <cstdio>

#include "Global_Func.h"
#include "Info.h"
#include "SPR_Number.h"
#include "Scene_Event.h"
#include "Scene_Main.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"

namespace Stage_UI {

namespace {

const char* const kCharacter[] = {"hana_elements",   "vupbill_elements", "vupgirl_elements", "vupjack_elements",
                                  "vuppet_elements", "vupson_elements",  "vupkong_elements"};
const char* const kBackground[] = {"ch_01_gamebg.png", "ch_02_gamebg.png", "ch_03_gamebg.png", "ch_04_gamebg.png",
                                   "ch_05_gamebg.png", "ch_06_gamebg.png", "ch_07_gamebg.png"};

void Fade_To(eng::Node* layer, const char* what) {
    if (!layer) {
        // Staying put beats replacing the stage with an empty scene.
        eng::log("===>> Stage_UI : the %s could not be made", what);
        return;
    }
    eng::Scene* scene = eng::create<eng::Scene>();
    scene->addChild(layer);
    eng::rt().replaceScene(scene, eng::Transition::fade(1.3f));
}

}  // namespace

// Sixty stages make a chapter by integer division: 59 gives 0, 60 gives 1, 419 gives 6. The clamp
// keeps 420 and up inside the seven-entry name tables indexed with this result.
int Chapter_Of(int32_t stage) {
    if (stage < 0) return 0;
    const int chapter = stage / 60;
    return chapter > 6 ? 6 : chapter;
}

const char* Character_Name(bool eventPlay, int32_t stage) { return eventPlay ? "skell_elements" : kCharacter[Chapter_Of(stage)]; }

eng::Skeleton* Make_Character(bool eventPlay, int32_t stage) {
    const std::string name = Character_Name(eventPlay, stage);
    eng::Skeleton* s = eng::Skeleton::make(name + ".json", name + ".atlas", 1.0f);
    s->setAnchor(0.5f, 0.5f);
    return s;
}

const char* Background_Frame(bool eventPlay, int32_t stage) {
    return eventPlay ? "event_gamebg.png" : kBackground[Chapter_Of(stage)];
}

// Centres title and digits as one group on x, so the digits must be set before the widths are
// read. With x 210, a title 100 wide and a number 40 wide, left is 210 - 150 / 2 = 135 and the
// digits run from 245 to 285.
static void Make_Level_Title(eng::Node* panel, SPR_Number* number, int32_t shown, float x, float y) {
    eng::Sprite* title = eng::Sprite::withFrame("text_level.png");
    title->setAnchor(0, 0.5f);
    panel->addChild(title);
    number->Init_SPR_Number(panel, 2);
    number->Make_Digits(SPR_Number::kInt_Digits);
    char text[16];
    std::snprintf(text, sizeof text, "%d", shown);
    number->Set_Num(text);
    number->Set_AnchorPoint(eng::Vec2(0, 0.5f));
    const float wTitle = title->contentSize().w;
    const float wNumber = number->Get_ContentSize().w;
    const float left = x - (wTitle + wNumber + 10) / 2;
    title->setPosition(left, y);
    number->Set_Position(eng::Vec2(left + wTitle + 10, y));
}

eng::Sprite* Make_Result_Panel(eng::Node* host, SPR_Number* level) {
    eng::Sprite* panel = eng::Sprite::make();
    panel->setTextureRect(eng::Rect(0, 0, 420, 510));
    panel->setColor(eng::Color3(244, 237, 200));
    panel->setAnchor(0.5f, 0.5f);
    panel->setPosition(240, 410);
    if (host) host->addChild(panel, 100);
    Make_Popup(panel, 1);
    Make_Level_Title(panel, level, g_Info.Get_Stage_Select() + 1, 210, 515);
    return panel;
}

void Leave_To_Map() { Fade_To(Scene_Main::create(), "world map"); }

void Leave_To_Event() { Fade_To(Scene_Event::create(), "event scene"); }

}  // namespace Stage_UI
