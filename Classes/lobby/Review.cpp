/*
 * Shows the rating prompt over the world map and, when it goes, decides what the map does next.
 * The panel is built at the first opening, not in Init. Both buttons end in Set_Visible(false),
 * which acts on the last play's result and then clears it, so that result must still be in g_Info
 * when the prompt closes. Init has to come first, since opening and closing both use the host.
 */
#include "Review.h"

#include "GAME_TEXT.h"
#include "Host_Call.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Popup_Util.h"
#include "Scene_Main.h"
#include "engine/runtime.h"
#include "engine/skeleton.h"

namespace {
using namespace Popup_Util;
constexpr int kText_Upper = 143;
constexpr int kText_Lower = 144;
constexpr int kText_Thanks = 94;
}  // namespace

Review::Review() = default;

Review::~Review() = default;

void Review::Init(Scene_Main* host) {
    m_pHost = host;
    m_pFrame_Cache = &eng::rt().frames();
}

void Review::Build() {
    eng::Sprite* panel = Make_Panel(m_pHost, 100, 420, 320, eng::Vec2(240, 400), 0);
    m_pText_Up = Make_Label(panel, Text(kText_Upper), 22, kText_Brown, eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 210));
    m_pText_Down = Make_Label(panel, Text(kText_Lower), 22, kText_Brown, eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 150));
    m_pText_Down->setAlignment(eng::HAlign::Center);
    eng::Skeleton* mascot = eng::Skeleton::make("common_ui.json", "common_ui.atlas", 1.0f);
    mascot->setPosition(210, 300);
    mascot->setAnimation(0, "vuppet_popup", true);
    panel->addChild(mascot, 20);

    Review* self = this;
    m_pClose = Make_Item("btn_x.png", [self](eng::Node* s) { self->Callback_Close(s); });
    m_pClose->setAnchor(0.5f, 0.5f);
    m_pClose->setPosition(405, 320);
    m_pRate = Make_Item("btn_yellow.png", [self](eng::Node* s) { self->Callback_Review(s); });
    m_pRate->setAnchor(0.5f, 0.5f);
    m_pRate->setPosition(210, 60);
    Make_Sprite(m_pRate, "icon_btn_check.png", eng::Vec2(90, 35))->setAnchor(0.5f, 0.5f);
    Menu_Ex* menu = Menu_Ex::create(m_pClose, m_pRate, nullptr);
    menu->setAnchor(0, 0);
    menu->setPosition(0, 0);
    panel->addChild(menu, 0);
    m_Panel.Init(panel, menu);
}

bool Review::Get_Visible() const { return m_Panel.Is_Shown(); }

void Review::Set_Visible(bool visible) {
    if (visible) {
        if (!m_Panel.Is_Built()) Build();
        m_Panel.Open();
        // Set on opening, whichever button follows, and saved at once so that leaving the game
        // with the prompt up still counts.
        g_Info.Set_Review(1);
        g_Info.Save();
        m_pHost->Set_Hide(0);
        Pop_In(m_Panel.Get_Panel(), 0.5f, 0.8f);
        return;
    }
    // A second close (both buttons, or a button and the back key) must not walk or queue twice.
    if (!m_Panel.Close_Now()) return;
    m_Panel.Get_Menu()->setEnabled(false);
    if (g_Info.Get_Result_Last() == GAME_RESULT_TYPE_SUCCESS) {
        if (g_Info.Get_New_Stage() && g_Info.Get_Finish() == 0) {
            m_pHost->Set_Show(3);
        } else if (g_Info.Get_On_Popup_Play()) {
            // The stage just played plus one: with 11 selected, the entry popup is opened with 12.
            m_pHost->Get_Popup_Play()->Set_Visible(true, g_Info.Get_Stage_Select() + 1);
        } else {
            m_pHost->Set_Show(0);
        }
    } else {
        m_pHost->Set_Show(0);
        m_pHost->Popup_Show();
    }
    // Reset only after the branches above have read them. Clearing the result first would send a
    // win down the last branch.
    g_Info.Set_Finish(0);
    g_Info.Set_Result_Last(GAME_RESULT_TYPE_NONE);
}

void Review::Callback_Close(eng::Node*) {
    Play_Button();
    Set_Visible(false);
}

// The check comes before the sound, so a tap on a closing panel does nothing. The prompt closes
// first, which starts the map's reaction, and only then is the review view asked for.
void Review::Callback_Review(eng::Node*) {
    if (!m_Panel.Is_Open()) return;
    Play_Button();
    Set_Visible(false);
    Review_View();
    Toast(Text(kText_Thanks).c_str());
}
