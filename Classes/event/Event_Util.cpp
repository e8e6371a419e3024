/*
 * Keeps the event stage in range, pays out an event's prize, builds one-number texts and swaps the
 * running scene for the event map and its popups. The state lives in the global g_Info, which the
 * prize table reaches through pointers to Info's getters and setters. A popup's start handler
 * calls Hand_To_Hearts first and goes on to Go_Stage only when that returns false.
 */
#include "Event_Util.h"

#include <cinttypes>
#include <climits>
#include <cstdio>

#include "CResource.h"
#include "GAME_TEXT.h"
#include "Global_Func.h"
#include "Popup_Panel.h"
#include "Popup_Util.h"
#include "Scene_Event.h"
#include "Scene_Main.h"
#include "Scene_Stage.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace Event_Util {

namespace {

const Event_Prize kPrize[3] = {
    {"event_img_reward_01.png", 3600, &Info::Get_Item_Hammer_Count, &Info::Set_Item_Hammer_Count, 5},
    {"event_img_reward_02.png", 3600, &Info::Get_Item_Color_Count, &Info::Set_Item_Color_Count, 5},
    {"event_img_reward_03.png", 7200, &Info::Get_Item_Hammer_Cross_Count, &Info::Set_Item_Hammer_Cross_Count, 3},
};

// True when the text's only conversion is one "%d" ("%%" aside).
bool One_Int_Conversion(const char* text) {
    int conversions = 0;
    for (const char* p = text; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        // A '%' that ends the text stops here on the terminator, before the loop could step past
        // it. Flags and widths are refused too: "%5d" fails on the '5'.
        if (*p != 'd') return false;
        ++conversions;
    }
    return conversions == 1;
}

void Replace_Scene(eng::Layer* layer) {
    eng::Scene* scene = eng::create<eng::Scene>();
    if (layer) scene->addChild(layer);
    eng::rt().replaceScene(scene, eng::Transition::fade(0.3f));
}

}  // namespace

int32_t Get_Event_Stage() {
    const int32_t stage = g_Info.Get_Event_Stage();
    // STAGE_COUNT itself passes: at 5, Build_Strip finds i < 5 for every icon and checks them all.
    if (stage >= 0 && stage <= STAGE_COUNT) return stage;
    eng::log("===>> Event : event stage %d out of range", stage);
    return stage < 0 ? 0 : STAGE_COUNT;
}

const Event_Prize* Get_Prize(int32_t event) { return event >= 1 && event <= 3 ? &kPrize[event - 1] : nullptr; }

void Grant_Prize(int32_t event) {
    const Event_Prize* prize = Get_Prize(event);
    if (!prize) return;
    g_Info.Save_HI(prize->Heart_Seconds);
    (g_Info.*prize->Set_Count)(Popup_Util::Count_Plus((g_Info.*prize->Get_Count)(), prize->Amount));
}

void Pop_In(eng::Node* board) {
    // A pop-in still running would keep scaling against the new one.
    board->stopAllActions();
    board->setScale(0);
    board->runAction(eng::seq({eng::wait(0.2f), eng::elasticOut(eng::scaleTo(0.5f, 1.0f), 0.8f)}));
}

std::string Format_Count(int32_t textId, int64_t n) {
    const std::string text = Popup_Util::Text(textId);
    if (One_Int_Conversion(text.c_str())) {
        // The one conversion is "%d": hand it an int.
        const int value = n < INT32_MIN ? INT32_MIN : n > INT32_MAX ? INT32_MAX : static_cast<int>(n);
        std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, text.c_str(), value);
        // The return builds a std::string from the shared buffer, so later writes to g_STR_TEMP
        // cannot change the result.
        return g_STR_TEMP;
    }
    eng::logOnce("Event_Format:" + std::to_string(textId),
                 "===>> Event : text " + std::to_string(textId) + " is not a one-number format");
    return text.empty() ? Popup_Util::Number(n) : text + " " + Popup_Util::Number(n);
}

int32_t Get_Map_Index(int32_t event, int32_t stage) {
    if (event == 0) return 0;
    return CResource::Get_Event_Map_Index(event, stage);
}

bool Hand_To_Hearts(Popup_Panel& panel, Scene_Event* host) {
    // A running unlimited-heart period plays without hearts, as on the world map.
    if (g_Info.Get_Heart() >= 1 || g_Info.Is_HI()) return false;
    panel.Close_Now();
    // With no host the popup still closes and the caller still gets true, so no play starts.
    if (host) host->Callback_Shop_Heart(nullptr);
    return true;
}

void Go_Stage() { Replace_Scene(Scene_Stage::create()); }

void Go_World_Map() { Replace_Scene(Scene_Main::create()); }

}  // namespace Event_Util
