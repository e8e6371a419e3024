/*
 * Shows friends as tickable rows in a clipped, scrolling window and sends a heart, or a request
 * for one, to each that is ticked. Set_Visible fills the rows from g_Resource, the touch handlers
 * change the ticks, and Callback_Send walks through them and closes. m_pPopup_Heart decides both
 * what is sent and what appears after closing; Callback_Close_End clears it, so Set_Popup_Heart is
 * needed again before each opening meant for requests. Row i belongs to resource entry i + 1, and
 * code that touches either must keep that offset.
 */
#include "Popup_Friend.h"

#include <cstring>

#include "CResource.h"
#include "Host_Call.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Popup_Heart.h"
#include "Popup_Host.h"
#include "Popup_Util.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/shape.h"

namespace {
using namespace Popup_Util;

// Positions of the send button, both below the panel's lower edge. Touch_Up compares the button's
// y with these exact values to tell whether it is in or out.
const eng::Vec2 kSend_Hidden(210, -180);
const eng::Vec2 kSend_Shown(210, -60);
const eng::Size kWindow(405, 460);

// An entry with m_Stage -1 is empty and counts as no friend, just like a null one.
bool Is_Friend(const Facebook_Info* f) { return f && f->m_Stage != -1; }

// Names and ids never go to the log; their lengths do.
int Length(const char* text, size_t size) { return static_cast<int>(strnlen(text, size)); }
}  // namespace

Popup_Friend::Popup_Friend() = default;

Popup_Friend::~Popup_Friend() = default;

void Popup_Friend::Init_Popup_Friend(Main_Popup_Host* map, Stage_Popup_Host* stage) {
    m_pHost = map ? static_cast<Scene_Popup_Host*>(map) : stage;
    m_pMain = map;
    m_pFrame_Cache = &eng::rt().frames();
}

void Popup_Friend::Set_Popup_Heart(Popup_Heart* heart) { m_pPopup_Heart = heart; }

void Popup_Friend::Prepare() {
    if (m_Panel.Is_Built()) return;
    Build();
    m_Panel.Made_Ahead();
}

void Popup_Friend::Build() {
    eng::Node* host = m_pHost ? m_pHost->Get_Popup_Layer() : nullptr;
    eng::Sprite* panel = Make_Panel(host, 100, 420, 510, kSlide_Rest, 1);

    eng::Shape* stencil = eng::Shape::make();
    stencil->addPolygon({eng::Vec2(0, 0), eng::Vec2(kWindow.w, 0), eng::Vec2(kWindow.w, kWindow.h), eng::Vec2(0, kWindow.h)},
                        eng::Color4(255, 255, 255, 255));
    eng::ClipNode* window = eng::ClipNode::make(stencil);
    window->setInverted(false);
    window->setAnchor(0, 0);
    window->setPosition(10, 15);
    panel->addChild(window);
    m_pWindow = window;
    // The rows hang on this layer and the layer hangs in the clip window, so scrolling moves one
    // node while the 405 by 460 opening stays in place.
    m_pList_Layer = eng::create<eng::Layer>();
    m_pList_Layer->setPosition(0, 0);
    window->addChild(m_pList_Layer, 0);

    Make_Label(panel, "", 20, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 515), 0, 1000);
    m_pAll_Check = Make_Sprite(panel, "checkbox_off.png", eng::Vec2(50, 513));

    for (int i = 0; i < ROW_COUNT; ++i) {
        Info_Friend_Slot& slot = m_Slot[i];
        // Row 0 sits at y 410 and each further row lies ROW_STEP lower. All rows are made once and
        // start hidden; Set_Visible shows those that have a friend.
        slot.m_pRow = Make_Sprite(m_pList_Layer, "board_text.png", eng::Vec2(200, 410.0f - ROW_STEP * static_cast<float>(i)));
        slot.m_pPhoto = Make_Sprite(slot.m_pRow, "no_photo.png", eng::Vec2(44, 45));
        Make_Sprite(slot.m_pPhoto, "frame_photo.png", eng::Vec2(25, 25));
        slot.m_pName = Make_Label(slot.m_pRow, "", 18, kText_Brown, eng::Vec2(0, 0.5f), eng::Vec2(80, 44));
        slot.m_pCheck = Make_Sprite(slot.m_pRow, "checkbox_on.png", eng::Vec2(345, 44));
        slot.m_pRow->setVisible(false);
    }

    Popup_Friend* self = this;
    m_pSend = Make_Item("btn_long_yellow.png", [self](eng::Node* sender) { self->Callback_Send(sender); });
    m_pSend->setPosition(kSend_Hidden);
    Make_Sprite(m_pSend, "icon_message.png", eng::Vec2(50, 40));
    Make_Label(m_pSend, "", 22, kText_Brown, eng::Vec2(1, 0.5f), eng::Vec2(230, 35), 0, 1000);
    m_pClose = Make_Item("btn_x.png", [self](eng::Node* sender) { self->Callback_Close(sender); });
    m_pClose->setPosition(405, 520);
    Menu_Ex* menu = Menu_Ex::create(m_pSend, m_pClose, nullptr);
    menu->setAnchor(0, 0);
    menu->setPosition(0, 0);
    panel->addChild(menu, 1);
    m_Panel.Init(panel, menu, [self] { self->Callback_Close_End(self->m_Panel.Get_Panel()); });

    // Starts with the range for a full list; each opening replaces it with the range for the
    // friends found.
    m_Slid.Init_SLOT_SLID(m_pList_Layer, 1, ROW_STEP * ROW_COUNT - WINDOW_HEIGHT);
}

// Keeps flag and picture in step. Callback_Send goes by the flag, so a change to the picture alone
// would not alter what is sent.
void Popup_Friend::Set_Check(Info_Friend_Slot& slot, bool on) {
    slot.m_bCheck = on;
    slot.m_pCheck->setFrame(on ? "checkbox_on.png" : "checkbox_off.png");
}

void Popup_Friend::Set_Visible(bool show) {
    if (show && !m_Panel.Is_Built()) Build();
    Popup_Friend* self = this;
    // When Slide returns false the call ends here, before the map is hidden and the rows are
    // filled again.
    if (!m_Panel.Slide(show, kSlide_Out, kSlide_Rest, [self] { self->Callback_Open_End(self->m_Panel.Get_Panel()); })) return;
    Set_Tag_Text(m_Panel.Get_Panel(), 1000, 151);
    Set_Tag_Text(m_pSend, 1000, 10);
    if (m_pMain) m_pMain->Set_Hide(0);

    m_Friend_Count = 0;
    // Entries count from 1 and rows from 0, so entry 1 goes to row 0. An empty entry hides its row
    // instead of moving later friends up, which lets Callback_Send find the entry again as i + 1.
    for (int j = 1; j < ROW_COUNT; ++j) {
        Info_Friend_Slot& slot = m_Slot[j - 1];
        Facebook_Info* f = g_Resource.Get_Facebook_Info(j);
        if (!Is_Friend(f)) {
            slot.m_pRow->setVisible(false);
            continue;
        }
        g_Resource.Get_Texture(slot.m_pPhoto, f->m_ID);
        slot.m_pName->setText(f->m_Name);
        // A friend's row starts ticked at each opening, whatever was chosen the time before.
        Set_Check(slot, true);
        slot.m_pRow->setVisible(true);
        ++m_Friend_Count;
    }
    // Row 63 would be entry 64: never filled.
    m_Slot[ROW_COUNT - 1].m_pRow->setVisible(false);
    // The range is the height of the filled rows less that of the window, so it is negative when
    // they all fit.
    m_Slid.Set_Hight_Sliding(static_cast<float>(m_Friend_Count) * ROW_STEP - WINDOW_HEIGHT);
    m_pAll_Check->setFrame(m_Friend_Count == 0 ? "checkbox_off.png" : "checkbox_on.png");
}

bool Popup_Friend::Get_Visible() const { return m_Panel.Is_Shown(); }

void Popup_Friend::Callback_Open_End(eng::Node*) {
    // With no friends there is nobody to send to, so the button stays in its hidden place.
    if (m_Friend_Count == 0) return;
    m_pAll_Check->setFrame("checkbox_on.png");
    m_pSend->stopAllActions();
    m_pSend->runAction(eng::moveTo(0.15f, kSend_Shown));
}

void Popup_Friend::Callback_Close_End(eng::Node*) {
    // When Close_End returns false, neither the map nor another popup is brought back.
    if (!m_Panel.Close_End()) return;
    if (m_pMain) m_pMain->Set_Show(0);
    // The pointer is cleared before the heart popup opens, so a new one set during that call
    // survives; with none set, the next opening is for gifts.
    if (Popup_Heart* heart = m_pPopup_Heart) {
        m_pPopup_Heart = nullptr;
        heart->Set_Visible(true, Popup_Heart::Type_Of_Hearts(g_Info.Get_Heart()));
    } else if (m_pMain) {
        m_pMain->Popup_Show();
    }
}

void Popup_Friend::Callback_Send(eng::Node*) {
    Play_Button();
    // Sending ends by closing the popup, so this stops a second tap during the closing slide from
    // sending everything again.
    if (!m_Panel.Is_Built() || m_Panel.Is_Closing()) return;
    const bool signedIn = IsFaceBook();
    // Opened from the heart popup, the list asks friends for hearts; otherwise it gives them. It
    // is read before Set_Visible(false), since the end of closing clears the pointer.
    const bool request = m_pPopup_Heart != nullptr;
    for (int i = 0; i < ROW_COUNT; ++i) {
        if (!m_Slot[i].m_bCheck) continue;
        // A tick left from an earlier opening on an entry that is empty now sends nothing.
        const Facebook_Info* f = g_Resource.Get_Facebook_Info(i + 1);
        // Without a sign-in, or for an empty entry, nothing is sent, but the popup still closes
        // below.
        if (!signedIn || !Is_Friend(f)) continue;
        const int name = Length(f->m_Name, sizeof f->m_Name);
        const int id = Length(f->m_ID, sizeof f->m_ID);
        if (request) {
            eng::log("===>> 하트 요청 FRIEND : %d [TRUE]  Name : %d bytes, ID : %d bytes", i, name, id);
            gsMsgSendRequestJNI(f->m_ID);
        } else {
            eng::log("===>> 하루 한번 하트 선물 FRIEND : %d [TRUE]  Name : %d bytes, ID : %d bytes", i, name, id);
            gsMsgSendHeartJNI(f->m_ID);
        }
    }
    Set_Visible(false);
}

void Popup_Friend::Callback_Close(eng::Node*) {
    Play_Button();
    Set_Visible(false);
}

// The point goes through world space because the list layer moves as it scrolls while the window
// does not. Points on the edge count as inside.
bool Popup_Friend::In_Window(eng::Vec2 listPoint) const {
    // Rows scrolled out of the window are clipped away: they take no touch either.
    const eng::Vec2 w = m_pWindow->toNodeSpace(m_pList_Layer->toWorldSpace(listPoint));
    return w.x >= 0 && w.x <= kWindow.w && w.y >= 0 && w.y <= kWindow.h;
}

void Popup_Friend::Touch_Down(eng::Vec2 point) {
    if (!m_Panel.Is_Built()) return;
    m_Touch_Index = -1;
    m_Slid.Touch_Down(point);
    // The tick-all box is a child of the panel and the rows are children of the scrolling layer,
    // so each needs the touch in its own coordinates.
    const eng::Vec2 onPanel = m_Panel.Get_Panel()->toNodeSpace(point);
    const eng::Vec2 onList = m_pList_Layer->toNodeSpace(point);
    if (m_pAll_Check->boundingBox().contains(onPanel)) {
        // Visible rows all take the opposite of m_bAll_Check, whatever their own ticks were: if it
        // is true, they are all unticked. The flag is flipped after the loop because the loop
        // reads its old value.
        for (Info_Friend_Slot& slot : m_Slot) {
            if (slot.m_pRow->visible()) Set_Check(slot, !m_bAll_Check);
        }
        m_bAll_Check = !m_bAll_Check;
        m_pAll_Check->setFrame(m_bAll_Check ? "checkbox_on.png" : "checkbox_off.png");
        return;
    }
    if (!In_Window(onList)) return;
    for (int i = 0; i < ROW_COUNT; ++i) {
        Info_Friend_Slot& slot = m_Slot[i];
        if (!slot.m_pRow->visible() || !slot.m_pRow->boundingBox().contains(onList)) continue;
        // Only marks the row as pressed and enlarges it; the tick changes in Touch_Up, once the
        // touch has proved to be a tap.
        m_Touch_Index = i;
        slot.m_pRow->stopAllActions();
        slot.m_pRow->runAction(eng::scaleTo(0.1f, 1.05f));
        break;
    }
}

void Popup_Friend::Touch_Move(eng::Vec2 point) {
    if (!m_Panel.Is_Built()) return;
    // When the slider returns false the press is given up: the row shrinks back and, with the
    // index at -1, letting go will not change its tick.
    if (!m_Slid.Touch_Move(point) && m_Touch_Index >= 0) {
        m_Slot[m_Touch_Index].m_pRow->stopAllActions();
        m_Slot[m_Touch_Index].m_pRow->runAction(eng::scaleTo(0.1f, 1.0f));
        m_Touch_Index = -1;
    }
}

void Popup_Friend::Touch_Up(eng::Vec2 point) {
    if (!m_Panel.Is_Built()) return;
    // Called even when no row is pressed, so the slider sees the end of each touch.
    const bool tap = m_Slid.Touch_Up(point);
    if (m_Touch_Index >= 0) {
        Info_Friend_Slot& slot = m_Slot[m_Touch_Index];
        // Both must hold: the slider calls it a tap, and the finger is still on the row where it
        // started.
        if (tap && slot.m_pRow->boundingBox().contains(m_pList_Layer->toNodeSpace(point))) {
            eng::log("===>> 선택한 친구 : %d", m_Touch_Index);
            Set_Check(slot, !slot.m_bCheck);
        }
        slot.m_pRow->stopAllActions();
        slot.m_pRow->runAction(eng::scaleTo(0.1f, 1.0f));
        m_Touch_Index = -1;
    }
    // Worked out again on each release, because the tick-all box may have changed the rows without
    // a row being pressed.
    bool anyTicked = false;
    for (const Info_Friend_Slot& slot : m_Slot) {
        if (slot.m_pRow->visible() && slot.m_bCheck) anyTicked = true;
    }
    const float y = m_pSend->positionY();
    // While the button is sliding its y matches neither place, so a move under way is not
    // restarted.
    if (anyTicked && y == kSend_Hidden.y) {
        m_pSend->stopAllActions();
        m_pSend->runAction(eng::moveTo(0.15f, kSend_Shown));
    } else if (!anyTicked && y == kSend_Shown.y) {
        m_pSend->stopAllActions();
        m_pSend->runAction(eng::moveTo(0.15f, kSend_Hidden));
    }
}

void Popup_Friend::Process(float dt) {
    // A panel built by Prepare but not opened yet has nothing to scroll, so it is skipped.
    if (!m_Panel.Is_Built() || m_Panel.Is_Ahead()) return;
    m_Slid.Process(dt);
}
