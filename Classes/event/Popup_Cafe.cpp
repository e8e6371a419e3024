/*
 * Offers the event from the world map in a sliding panel with a countdown. The panel is built on
 * the first show with empty labels that Set_Visible fills by tag, so Init_Popup_Cafe must have set
 * the host before. Process counts the time down while the panel shows, and closing runs through
 * Set_Visible to the end of the slide, where Callback_Close_End gives the world map back. Start
 * sets m_bLeaving, which blocks closing and a second start while the scene changes.
 */
#include "Popup_Cafe.h"

#include <cstdio>

#include "Global_Func.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Popup_Util.h"
#include "Scene_Event.h"
#include "Scene_Main.h"
#include "engine/actions.h"
#include "engine/runtime.h"
#include "engine/skeleton.h"

namespace {
using namespace Popup_Util;
constexpr int kTag_Title = 1000;
constexpr int kTag_Board_Line = 1001;
constexpr int kTag_Message = 1002;
constexpr int kTag_Start_Label = 1003;
}  // namespace

Popup_Cafe::Popup_Cafe() = default;

Popup_Cafe::~Popup_Cafe() = default;

void Popup_Cafe::Init_Popup_Cafe(Scene_Main* host) {
    m_pHost = host;
    m_pFrame_Cache = &eng::rt().frames();
}

void Popup_Cafe::Build() {
    eng::Sprite* panel = Make_Panel(m_pHost, 100, 420, 510, kSlide_Rest, 1);
    Make_Sprite(panel, "window_top_cafe.png", eng::Vec2(210, 505))->setAnchor(0.5f, 0.5f);
    Make_Label(panel, "", 20, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 515), 0, kTag_Title);
    eng::Skeleton* banner = eng::Skeleton::make("banner.json", "banner.atlas", 1.0f);
    banner->setAnchor(0.5f, 0.5f);
    banner->setPosition(210, 380);
    banner->setAnimation(0, "cafemoon", true);
    panel->addChild(banner);

    m_pText_Board = Make_Sprite(panel, "board_text.png", eng::Vec2(210, 250));
    m_pText_Board->setAnchor(0.5f, 0.5f);
    Make_Label(m_pText_Board, "", 18, kText_Brown, eng::Vec2(0.5f, 0.5f), eng::Vec2(191.5f, 58), 0, kTag_Board_Line);
    m_pTime = Make_Label(m_pText_Board, "", 18, kText_Brown, eng::Vec2(0.5f, 0.5f), eng::Vec2(191.5f, 30));
    Make_Label(panel, "", 20, kText_Brown, eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 155), 0, kTag_Message)
        ->setAlignment(eng::HAlign::Center);

    // The button handlers hold a plain pointer, so this popup must outlive the menu that calls
    // them.
    Popup_Cafe* self = this;
    m_pStart = Make_Item("btn_long_green.png", [self](eng::Node* s) { self->Callback_Start(s); });
    m_pStart->setAnchor(0.5f, 0.5f);
    m_pStart->setPosition(210, 65);
    Make_Label(m_pStart, "", 24, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(130, 35), 0, kTag_Start_Label);
    m_pClose = Make_Item("btn_x.png", [self](eng::Node* s) { self->Callback_Close(s); });
    m_pClose->setAnchor(0.5f, 0.5f);
    m_pClose->setPosition(405, 520);
    Menu_Ex* menu = Menu_Ex::create(m_pStart, m_pClose, nullptr);
    menu->setAnchor(0, 0);
    menu->setPosition(0, 0);
    panel->addChild(menu, 1);
    m_Panel.Init(panel, menu, [self] { self->Callback_Close_End(self->m_Panel.Get_Panel()); });
}

bool Popup_Cafe::Get_Visible() const { return m_Panel.Is_Shown(); }

void Popup_Cafe::Set_Visible(bool show) {
    // After Start nothing closes: the event is on its way.
    if (!show && m_bLeaving) return;
    if (show && !m_Panel.Is_Built()) Build();
    // When Slide returns false, the texts, the host and the countdown are left as they are.
    if (!m_Panel.Slide(show, kSlide_Out, kSlide_Rest)) return;
    m_bLeaving = false;
    Set_Tag_Text(m_Panel.Get_Panel(), kTag_Title, 108);
    Set_Tag_Text(m_pText_Board, kTag_Board_Line, 109);
    Set_Tag_Text(m_Panel.Get_Panel(), kTag_Message, 110);
    Set_Tag_Text(m_pStart, kTag_Start_Label, 1);
    m_pHost->Set_Hide(0);
    // Read afresh here because Process does not count while the panel is hidden.
    m_Time = static_cast<float>(g_Info.Get_Cafe_Time());
}

void Popup_Cafe::Callback_Close_End(eng::Node*) {
    if (!m_Panel.Close_End()) return;
    m_pHost->Set_Show(0);
    m_pHost->Popup_Show();
}

void Popup_Cafe::Process(float dt) {
    if (!Get_Visible() || m_Time <= 0) return;
    m_Time -= dt;
    // The step that reaches zero still draws 00:00:00; the next call returns at the top.
    if (m_Time <= 0) m_Time = 0;
    const int t = static_cast<int>(m_Time);
    // 3725 seconds give 62 minutes and 5 seconds, then 1 hour and 2 minutes: "01:02:05". Hours are
    // not cut at 24, so 90000 seconds read "25:00:00".
    int minutes = t / 60;
    const int seconds = t % 60;
    const int hours = minutes / 60;
    minutes %= 60;
    std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "%02d:%02d:%02d", hours, minutes, seconds);
    m_pTime->setText(g_STR_TEMP);
}

void Popup_Cafe::Callback_Start(eng::Node*) {
    if (m_bLeaving || m_Panel.Is_Closing()) return;
    m_bLeaving = true;
    m_Panel.Get_Menu()->setEnabled(false);
    Play_Button();
    eng::Scene* scene = eng::create<eng::Scene>();
    // Without an event layer the fade still runs, to an empty scene.
    if (Scene_Event* event = Scene_Event::create()) scene->addChild(event);
    eng::rt().replaceScene(scene, eng::Transition::fade(0.3f));
}

void Popup_Cafe::Callback_Close(eng::Node*) {
    if (m_bLeaving || m_Panel.Is_Closing()) return;
    Play_Button();
    Set_Visible(false);
}
