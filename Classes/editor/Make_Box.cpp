#include "Make_Box.h"

#include <cstdio>

#include "Global_Func.h"
#include "Make_Widgets.h"
#include "Menu_Ex.h"
#include "Scene_Make.h"
#include "engine/label.h"

Make_Box::Make_Box()
    : m_pOwner(nullptr), m_pBox(nullptr), m_pMessage(nullptr), m_pMenu(nullptr), m_bRun(false), m_Type(0) {}

Make_Box::~Make_Box() = default;

void Make_Box::Init_Make_Box_Stage(Scene_Make* owner) {
    m_pOwner = owner;
    m_pBox = make_ui::Rect_Sprite(300, 200, eng::Color3::white());
    m_pBox->setPosition(240, 400);
    owner->addChild(m_pBox, 10000);

    m_pMessage = eng::Label::make("", "Arial", 22);
    m_pMessage->setColor(eng::Color3::black());
    m_pMessage->setPosition(150, 100);
    m_pBox->addChild(m_pMessage);

    eng::LabelItem* yes =
        make_ui::Text_Item("YES", 22, eng::Color3::black(), 100, 20, [this](eng::Node* s) { Callback_Yes(s); });
    eng::LabelItem* no =
        make_ui::Text_Item("NO", 22, eng::Color3::black(), 200, 20, [this](eng::Node* s) { Callback_No(s); });
    m_pMenu = Menu_Ex::create(yes, no, nullptr);
    m_pMenu->setAnchor(0, 0);
    m_pMenu->setPosition(0, 0);
    m_pBox->addChild(m_pMenu);

    Set_Visible(false);
}

void Make_Box::Set_Type(int type, const char* message) {
    Set_Visible(true);
    m_Type = type;
    std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "%s", message ? message : "");
    m_pMessage->setText(g_STR_TEMP);
}

void Make_Box::Set_Visible(bool visible) {
    if (m_pBox) m_pBox->setVisible(visible);
    Set_Run(visible);
}

bool Make_Box::Get_Visible() const { return m_pBox && m_pBox->visible(); }

void Make_Box::Set_Run(bool run) {
    m_bRun = run;
    if (m_pMenu) m_pMenu->setEnabled(run);
}

void Make_Box::Callback_Yes(eng::Node*) {
    Set_Visible(false);
    m_pOwner->Box_Result(Scene_Make::BOX_RESULT_YES);
}

void Make_Box::Callback_No(eng::Node*) {
    Set_Visible(false);
    m_pOwner->Box_Result(Scene_Make::BOX_RESULT_NO);
}
