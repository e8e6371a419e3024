/*
 * Shows a sliding panel with a two-column, scrolling list of tickable rows, a box that ticks or
 * clears them all, and an invite button. The first opening builds the nodes, and each opening
 * resets the rows and hides the map until the closing slide ends. Each touch goes to m_Slid for
 * scrolling and is also matched against the rows: Touch_Down remembers the row in m_Touch_Index,
 * and Touch_Up toggles it if the touch was a tap.
 */
#include "Popup_Invite.h"

#include "Menu_Ex.h"
#include "Popup_Host.h"
#include "Popup_Util.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/shape.h"

namespace {
using namespace Popup_Util;

// Korean for "name"; each row gets it when built and again at each opening.
const char kPlaceholder_Name[] = "이름";
}  // namespace

Popup_Invite::Popup_Invite() = default;

Popup_Invite::~Popup_Invite() = default;

void Popup_Invite::Init_Popup_Invite(Main_Popup_Host* host) {
    m_pHost = host;
    m_pFrame_Cache = &eng::rt().frames();
}

void Popup_Invite::Build() {
    eng::Sprite* panel = Make_Panel(m_pHost ? m_pHost->Get_Popup_Layer() : nullptr, 100, 420, 510, kSlide_Rest, 1);
    // The stencil clips the list to 405 by 460 inside the 420 by 510 panel, so rows scrolled past
    // its edges are not drawn over the frame.
    eng::Shape* stencil = eng::Shape::make();
    stencil->addPolygon({eng::Vec2(0, 0), eng::Vec2(405, 0), eng::Vec2(405, 460), eng::Vec2(0, 460)},
                        eng::Color4(255, 255, 255, 255));
    eng::ClipNode* window = eng::ClipNode::make(stencil);
    window->setAnchor(0, 0);
    window->setPosition(10, 15);
    panel->addChild(window);
    m_pList_Layer = eng::create<eng::Layer>();
    window->addChild(m_pList_Layer, 0);

    Make_Label(panel, "", 20, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 515), 0, 1000);
    m_pAll_Check = Make_Sprite(panel, "checkbox_off.png", eng::Vec2(50, 513));
    for (int i = 0; i < ROW_COUNT; ++i) {
        Info_Invite_Slot& slot = m_Slot[i];
        slot.m_pRow =
            Make_Sprite(m_pList_Layer, "btn_list.png",
                        eng::Vec2(100.0f + 202.0f * static_cast<float>(i % 2), 433.0f - 52.0f * static_cast<float>(i / 2)));
        Make_Sprite(slot.m_pRow, "frame_photo.png", eng::Vec2(23, 23.5f))->setScale(0.8f);
        slot.m_pName = Make_Label(slot.m_pRow, kPlaceholder_Name, 18, kText_Brown, eng::Vec2(0, 0.5f), eng::Vec2(60, 23.5f));
        slot.m_pCheck = Make_Sprite(slot.m_pRow, "checkbox_on.png", eng::Vec2(175, 23.5f));
    }

    Popup_Invite* self = this;
    m_pInvite = Make_Item("btn_long_yellow.png", [self](eng::Node* sender) { self->Callback_Invite(sender); });
    Make_Sprite(m_pInvite, "icon_message.png", eng::Vec2(50, 40));
    Make_Label(m_pInvite, "", 20, kText_Brown, eng::Vec2(1, 0.5f), eng::Vec2(230, 35), 0, 1000);
    eng::MenuItem* close = Make_Item("btn_x.png", [self](eng::Node* sender) { self->Callback_Close(sender); });
    close->setPosition(405, 520);
    Menu_Ex* menu = Menu_Ex::create(m_pInvite, close, nullptr);
    menu->setAnchor(0, 0);
    menu->setPosition(0, 0);
    panel->addChild(menu, 1);
    m_Panel.Init(panel, menu, [self] { self->Callback_Close_End(self->m_Panel.Get_Panel()); });
    m_Slid.Init_SLOT_SLID(m_pList_Layer, 1, 180);
}

// Changes the flag and the picture together; ticks go through here so that the two cannot drift
// apart.
void Popup_Invite::Set_Check(Info_Invite_Slot& slot, bool on) {
    slot.m_bCheck = on;
    slot.m_pCheck->setFrame(on ? "checkbox_on.png" : "checkbox_off.png");
}

void Popup_Invite::Set_Visible(bool show) {
    if (show && !m_Panel.Is_Built()) Build();
    Popup_Invite* self = this;
    // Past this point the code handles an opening only, so a close leaves the rows and the map
    // alone; Callback_Close_End brings the map back later.
    if (!m_Panel.Slide(show, kSlide_Out, kSlide_Rest, [self] { self->Callback_Open_End(self->m_Panel.Get_Panel()); })) return;
    Set_Tag_Text(m_Panel.Get_Panel(), 1000, 7);
    Set_Tag_Text(m_pInvite, 1000, 26);
    if (m_pHost) m_pHost->Set_Hide(0);
    // Counts the rows filled below; Callback_Open_End brings in the invite button only if there is
    // at least one.
    m_Row_Count = 0;
    for (Info_Invite_Slot& slot : m_Slot) {
        slot.m_pName->setText(kPlaceholder_Name);
        Set_Check(slot, true);
        ++m_Row_Count;
    }
    if (m_Row_Count > 0) m_pAll_Check->setFrame("checkbox_on.png");
}

bool Popup_Invite::Get_Visible() const { return m_Panel.Is_Shown(); }

void Popup_Invite::Callback_Open_End(eng::Node*) {
    if (m_Row_Count < 1) return;
    m_pAll_Check->setFrame("checkbox_on.png");
    m_pInvite->stopAllActions();
    // The button sits in a menu at the panel's origin, so y -60 puts it below the panel's bottom
    // edge. Earlier actions are stopped first, or two moves could pull at it together.
    m_pInvite->runAction(eng::moveTo(0.15f, eng::Vec2(210, -60)));
}

void Popup_Invite::Callback_Close_End(eng::Node*) {
    // The map is shown again only when the panel confirms the close, which keeps Set_Show paired
    // with the Set_Hide of the opening.
    if (!m_Panel.Close_End()) return;
    if (m_pHost) m_pHost->Set_Show(0);
}

void Popup_Invite::Touch_Down(eng::Vec2 point) {
    if (!m_Panel.Is_Built()) return;
    m_Touch_Index = -1;
    m_Slid.Touch_Down(point);
    // The point is needed in two spaces: the select-all box is a child of the panel, while the
    // rows belong to the list layer, which moves as it scrolls.
    const eng::Vec2 onPanel = m_Panel.Get_Panel()->toNodeSpace(point);
    const eng::Vec2 onList = m_pList_Layer->toNodeSpace(point);
    if (m_pAll_Check->boundingBox().contains(onPanel)) {
        for (Info_Invite_Slot& slot : m_Slot) Set_Check(slot, !m_bAll_Check);
        m_bAll_Check = !m_bAll_Check;
        m_pAll_Check->setFrame(m_bAll_Check ? "checkbox_on.png" : "checkbox_off.png");
        // Returning here leaves m_Touch_Index at -1, so lifting the finger toggles no row.
        return;
    }
    for (int i = 0; i < ROW_COUNT; ++i) {
        if (!m_Slot[i].m_pRow->boundingBox().contains(onList)) continue;
        m_Touch_Index = i;
        m_Slot[i].m_pRow->stopAllActions();
        m_Slot[i].m_pRow->runAction(eng::scaleTo(0.15f, 1.05f));
        break;
    }
}

void Popup_Invite::Touch_Move(eng::Vec2 point) {
    if (!m_Panel.Is_Built()) return;
    m_Slid.Touch_Move(point);
}

void Popup_Invite::Touch_Up(eng::Vec2 point) {
    if (!m_Panel.Is_Built()) return;
    // The scroller hears of the release before the index test, so a drag that began outside the
    // rows also ends properly.
    const bool tap = m_Slid.Touch_Up(point);
    if (m_Touch_Index < 0) return;
    Info_Invite_Slot& slot = m_Slot[m_Touch_Index];
    // A row toggles only if the touch was no drag and ended on the row it began on. Its size goes
    // back to 1.0 either way, or a dragged row would stay enlarged at 1.05.
    if (tap && slot.m_pRow->boundingBox().contains(m_pList_Layer->toNodeSpace(point))) {
        eng::log("===>> 선택한 친구 : %d", m_Touch_Index);
        Set_Check(slot, !slot.m_bCheck);
    }
    slot.m_pRow->stopAllActions();
    slot.m_pRow->runAction(eng::scaleTo(0.15f, 1.0f));
    m_Touch_Index = -1;
}

void Popup_Invite::Process(float dt) {
    if (!m_Panel.Is_Built()) return;
    m_Slid.Process(dt);
}

void Popup_Invite::Callback_Invite(eng::Node*) {
    Play_Button();
    for (int i = 0; i < ROW_COUNT; ++i) eng::log("===>> INVITE : %d [%s]", i, m_Slot[i].m_bCheck ? "TRUE" : "FALSE");
}

void Popup_Invite::Callback_Close(eng::Node*) {
    Play_Button();
    Set_Visible(false);
}
