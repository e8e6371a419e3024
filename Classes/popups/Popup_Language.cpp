/*
 * Shows a scrolling two-column list of languages and turns a tap on a row into a saved choice. The
 * popup that owns it feeds it touches and frame time. Touch_Down remembers the pressed row, and
 * Touch_Up hands it to Choose when the gesture counts as a tap. The nodes are built on the first
 * opening, so Init_Popup_Language comes first: Build reads the host to find the layer for its
 * panel. Opening hides the owner and closing shows it again.
 */
#include "Popup_Language.h"

#include "GAME_TEXT.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Option.h"
#include "Popup_Host.h"
#include "Popup_Option.h"
#include "Popup_Util.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/shape.h"

namespace {
using namespace Popup_Util;

// The stored language, or the default column when the save holds something else.
int Current_Language() {
    const int32_t language = g_Info.Get_Option()->Get_Language();
    if (language >= 0 && language < Popup_Language::LANGUAGE_COUNT) return language;
    eng::log("===>> Popup_Language : no language %d, showing %d", language, Option::LANGUAGE_DEFAULT);
    return Option::LANGUAGE_DEFAULT;
}
}  // namespace

Popup_Language::Popup_Language() = default;

Popup_Language::~Popup_Language() = default;

void Popup_Language::Init_Popup_Language(Main_Popup_Host* host, Popup_Option* owner) {
    m_pHost = host;
    m_pOwner = owner;
    m_pFrame_Cache = &eng::rt().frames();
}

void Popup_Language::Build() {
    m_pPanel = Make_Panel(m_pHost ? m_pHost->Get_Popup_Layer() : nullptr, 101, 420, 510, kSlide_Rest, 1);
    // The stencil cuts the list to a 405 x 460 window, so rows scrolled past its edge don't draw
    // over the panel's frame.
    eng::Shape* stencil = eng::Shape::make();
    stencil->addRect(eng::Vec2(0, 0), eng::Vec2(405, 460), eng::Color4(255, 255, 255, 255));
    eng::ClipNode* clip = eng::ClipNode::make(stencil);
    clip->setAnchor(0, 0);
    clip->setPosition(10, 15);
    m_pPanel->addChild(clip);
    m_pList_Layer = eng::create<eng::Layer>();
    clip->addChild(m_pList_Layer, 0);
    m_Slid.Init_SLOT_SLID(m_pList_Layer, 1, 0);

    m_pHeader = Make_Label(m_pPanel, Text(44), 20, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 515));
    const int current = Current_Language();
    for (int i = 0; i < LANGUAGE_COUNT; ++i) {
        Info_Language_Slot& slot = m_Slot[i];
        slot.m_pRow =
            Make_Sprite(m_pList_Layer, "btn_list.png",
                        eng::Vec2(100.0f + 200.0f * static_cast<float>(i % 2), 430.0f - 52.0f * static_cast<float>(i / 2)));
        slot.m_pRow->setAnchor(0.5f, 0.5f);
        slot.m_pName = Make_Label(slot.m_pRow, Text(NAME_TEXT + i), 18, kText_Brown, eng::Vec2(0, 0.5f), eng::Vec2(12, 23.5f));
        slot.m_pName->setLanguage(Option::Language_Tag(i));  // each name is written in its own language
        slot.m_pRadio = Make_Sprite(slot.m_pRow, i == current ? "radiobtn_on.png" : "radiobtn_off.png", eng::Vec2(177, 23.5f));
        slot.m_pRadio->setAnchor(0.5f, 0.5f);
    }

    Popup_Language* self = this;
    m_pClose = Make_Item("btn_x.png", [self](eng::Node* sender) { self->Callback_Close(sender); });
    m_pClose->setPosition(405, 520);
    m_pMenu = Menu_Ex::create(m_pClose, nullptr);
    m_pMenu->setAnchor(0, 0);
    m_pMenu->setPosition(0, 0);
    m_pPanel->addChild(m_pMenu, 1);
}

void Popup_Language::Set_Visible(bool show) {
    // A repeated request ends here, so the owner is hidden or shown once per real change.
    if (show == Get_Visible()) return;
    if (show && !m_pPanel) Build();
    if (!m_pPanel) return;
    m_pPanel->setVisible(show);
    m_pMenu->setVisible(show);
    if (!m_pOwner) return;
    if (show) {
        m_pOwner->Set_Hide();
    } else {
        m_pOwner->Set_Show();
    }
}

bool Popup_Language::Get_Visible() const { return m_pPanel && m_pPanel->visible(); }

void Popup_Language::Touch_Down(eng::Vec2 point) {
    if (!m_pPanel) return;
    // -1 means no row is held; a press beside the rows must not leave an earlier index for
    // Touch_Up.
    m_Touch_Index = -1;
    m_Slid.Touch_Down(point);
    // Rows are children of the scrolled layer, so the point is converted to that layer's space
    // before it is compared with their boxes.
    const eng::Vec2 onList = m_pList_Layer->toNodeSpace(point);
    for (int i = 0; i < LANGUAGE_COUNT; ++i) {
        if (!m_Slot[i].m_pRow->boundingBox().contains(onList)) continue;
        m_Touch_Index = i;
        m_Slot[i].m_pRow->stopAllActions();
        m_Slot[i].m_pRow->runAction(eng::scaleTo(0.15f, 1.05f));
        break;
    }
}

void Popup_Language::Touch_Move(eng::Vec2 point) {
    if (!m_pPanel) return;
    m_Slid.Touch_Move(point);
}

void Popup_Language::Touch_Up(eng::Vec2 point) {
    if (!m_pPanel) return;
    // The slider gets the release before the row check, since a drag may have begun outside the
    // rows.
    const bool tap = m_Slid.Touch_Up(point);
    if (m_Touch_Index < 0 || m_Touch_Index >= LANGUAGE_COUNT) return;
    Info_Language_Slot& slot = m_Slot[m_Touch_Index];
    // A row is chosen only if the slider reports a tap and the finger is still on the row that was
    // pressed.
    if (tap && slot.m_pRow->boundingBox().contains(m_pList_Layer->toNodeSpace(point))) Choose(m_Touch_Index);
    // The pressed row shrinks back whether or not it was chosen.
    slot.m_pRow->stopAllActions();
    slot.m_pRow->runAction(eng::scaleTo(0.15f, 1.0f));
    m_Touch_Index = -1;
}

void Popup_Language::Choose(int language) {
    Option* option = g_Info.Get_Option();
    option->Set_Language(language);
    option->Save();
    // The text table switches before the header and the host ask for their texts, otherwise they
    // would still get the old language.
    g_TEXT.Set_Country(static_cast<uint8_t>(language));
    m_pHeader->setText(Text(NAME_TEXT + language));
    if (m_pHost) m_pHost->Refresh_Language();
    for (int i = 0; i < LANGUAGE_COUNT; ++i) m_Slot[i].m_pRadio->setFrame(i == language ? "radiobtn_on.png" : "radiobtn_off.png");
}

void Popup_Language::Process(float dt) {
    if (!m_pPanel) return;
    m_Slid.Process(dt);
}

void Popup_Language::Callback_Close(eng::Node*) {
    Play_Button();
    Set_Visible(false);
}
