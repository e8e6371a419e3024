/*
 * Shows a question or a message over the editor page and reports the pressed button to the owning
 * scene. Init_Make_Box_Stage builds the parts once and leaves them hidden; Set_Type then fills,
 * sizes and shows the box for each use. Visibility and the menu's enabled state change together
 * through Set_Visible.
 */
#include "Make_Box.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Global_Func.h"
#include "Make_Widgets.h"
#include "Menu_Ex.h"
#include "Scene_Make.h"
#include "engine/label.h"

Make_Box::Make_Box() = default;

namespace {
// The box keeps its bottom edge (and so its buttons) where it is and grows upwards.
const float kBox_W = 300, kBox_H = 200, kBox_Bottom = 300, kText_W = 280, kButton_Room = 50;
}  // namespace

Make_Box::~Make_Box() = default;

void Make_Box::Init_Make_Box_Stage(Scene_Make* owner) {
    m_pOwner = owner;
    m_pBox = make_ui::Rect_Sprite(kBox_W, kBox_H, eng::Color3::white());
    // Anchored at the bottom centre, so a taller texture rectangle leaves the lower edge in place.
    m_pBox->setAnchor(0.5f, 0);
    m_pBox->setPosition(240, kBox_Bottom);
    owner->addChild(m_pBox, 10000);

    m_pMessage = eng::Label::make("", "Arial", 22, eng::Size(kText_W, 0));
    m_pMessage->setColor(eng::Color3::black());
    m_pMessage->setPosition(150, 120);
    m_pBox->addChild(m_pMessage);

    m_pYes = make_ui::Text_Item("YES", 22, eng::Color3::black(), 100, 20, [this](eng::Node* s) { Callback_Yes(s); });
    m_pNo = make_ui::Text_Item("NO", 22, eng::Color3::black(), 200, 20, [this](eng::Node* s) { Callback_No(s); });
    m_pMenu = Menu_Ex::create(m_pYes, m_pNo, nullptr);
    m_pMenu->setAnchor(0, 0);
    m_pMenu->setPosition(0, 0);
    m_pBox->addChild(m_pMenu);

    Set_Visible(false);
}

void Make_Box::Set_Type(int type, const char* message) {
    Set_Visible(true);
    m_Type = type;
    // A copy first: callers often format the message in g_STR_TEMP.
    const std::string text = message ? message : "";
    // Long texts (a save's problems) in a smaller size, the box as tall as they need.
    m_pMessage->setFontSize(text.size() > 120 ? 16 : 22);
    m_pMessage->setText(text);
    // Read after the font size and text are set, as both change the height. A text 190 high gives
    // a box of 190 + 50 + 30 = 270 with its centre at 50 + 220 / 2 = 160; one 60 high keeps the
    // minimum of 200.
    const float text_h = m_pMessage->contentSize().h;
    const float h = std::max(kBox_H, text_h + kButton_Room + 30);
    m_pBox->setTextureRect(eng::Rect(0, 0, kBox_W, h));
    m_pMessage->setPosition(kBox_W / 2, kButton_Room + (h - kButton_Room) / 2);
    const bool message_only = type == TYPE_MESSAGE;
    m_pYes->setText(message_only ? "OK" : "YES");
    m_pYes->setPosition(message_only ? kBox_W / 2 : 100, 20);
    m_pNo->setVisible(!message_only);
}

void Make_Box::Set_Visible(bool visible) {
    // The null checks here and in Set_Run allow calls before the box is built.
    if (m_pBox) m_pBox->setVisible(visible);
    Set_Run(visible);
}

bool Make_Box::Get_Visible() const { return m_pBox && m_pBox->visible(); }

void Make_Box::Set_Run(bool run) {
    m_bRun = run;
    if (m_pMenu) m_pMenu->setEnabled(run);
}

void Make_Box::Callback_Yes(eng::Node*) {
    // Hidden before reporting, so that a Box_Result which opens the box again is not undone.
    Set_Visible(false);
    m_pOwner->Box_Result(Scene_Make::BOX_RESULT_YES);
}

void Make_Box::Callback_No(eng::Node*) {
    Set_Visible(false);
    m_pOwner->Box_Result(Scene_Make::BOX_RESULT_NO);
}
