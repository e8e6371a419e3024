/*
 * Shows and credits one reward out of a table of seven days. Set_Visible(true) builds the panel on
 * first use, and Show_Day copies the due day from g_Info into m_Day, which Credit later turns back
 * into the reward. Both buttons lead to Set_Visible(false), so closing is what credits, saves and
 * hands control back to the host. Init has to come before the first opening, because Build hangs
 * the panel on the host.
 */
#include "Daily_Bonus.h"

#include <cstdio>

#include "Global_Func.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Popup_Util.h"
#include "Scene_Main.h"
#include "engine/runtime.h"
#include "engine/skeleton.h"

namespace {
using namespace Popup_Util;
}  // namespace

Daily_Bonus::Day_Reward Daily_Bonus::Reward_Of_Day(int day) {
    static const Day_Reward kDays[DAYS] = {
        {REWARD_JEWEL, 3, "icon_jewel.png"},
        {REWARD_HAMMER, 1, "icon_hammer_normal.png"},
        {REWARD_JEWEL, 5, "icon_jewel.png"},
        {REWARD_COLOR, 1, "block_jelly_special.png"},
        {REWARD_MOVE, 1, "icon_moves5.png"},
        {REWARD_JEWEL, 7, "icon_jewel.png"},
        {REWARD_HAMMER_CROSS, 1, "icon_hammer_cross.png"},
    };
    if (day < 1 || day > DAYS) return {REWARD_NONE, 0, ""};
    // Days count from 1 and the table from 0: day 3 reads entry 2, five jewels.
    return kDays[day - 1];
}

Daily_Bonus::Daily_Bonus() = default;

Daily_Bonus::~Daily_Bonus() = default;

void Daily_Bonus::Init(Scene_Main* host) {
    m_pHost = host;
    m_pFrame_Cache = &eng::rt().frames();
}

void Daily_Bonus::Build() {
    eng::Sprite* board = Make_Panel(m_pHost, 100, 420, 320, eng::Vec2(240, 400), 0);
    Make_Label(board, "DAILY BONUS", 22, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 315));
    Make_Sprite(board, "board_target.png", eng::Vec2(210, 200))->setScale(1.2f);

    m_pIcon = eng::Sprite::make();
    m_pIcon->setPosition(210, 200);
    board->addChild(m_pIcon);
    m_pAmount = Make_Label(board, "", 26, kText_Brown, eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 130));

    eng::Skeleton* mascot = eng::Skeleton::make("common_ui.json", "common_ui.atlas", 1.0f);
    mascot->setPosition(210, 420);
    mascot->setAnimation(0, "vuppet_popup", true);
    board->addChild(mascot, 20);

    Daily_Bonus* self = this;
    // The buttons keep a bare pointer to this object, so it has to live as long as they can be
    // pressed.
    m_pClose = Make_Item("btn_x.png", [self](eng::Node* s) { self->Callback_Close(s); });
    m_pClose->setAnchor(0.5f, 0.5f);
    m_pClose->setPosition(405, 320);
    m_pOk = Make_Item("btn_yellow.png", [self](eng::Node* s) { self->Callback_Ok(s); });
    m_pOk->setAnchor(0.5f, 0.5f);
    m_pOk->setPosition(210, 60);
    Make_Sprite(m_pOk, "icon_btn_check.png", eng::Vec2(90, 35))->setAnchor(0.5f, 0.5f);
    Menu_Ex* menu = Menu_Ex::create(m_pClose, m_pOk, nullptr);
    menu->setAnchor(0, 0);
    menu->setPosition(0, 0);
    board->addChild(menu, 0);
    m_Panel.Init(board, menu);
}

bool Daily_Bonus::Get_Visible() const { return m_Panel.Is_Shown(); }

// The day due when the popup opens is the one shown and credited.
void Daily_Bonus::Show_Day() {
    m_Day = g_Info.Get_Daily_Bonus();
    const Day_Reward reward = Reward_Of_Day(m_Day);
    // Day 0 is outside the table, so Credit finds REWARD_NONE for it and leaves without touching
    // g_Info.
    if (reward.reward == REWARD_NONE) m_Day = 0;
    m_Amount = reward.amount;
    if (reward.icon[0]) m_pIcon->setFrame(reward.icon);
    m_pIcon->setVisible(reward.icon[0] != 0);
    // g_STR_TEMP is shared scratch space, so the text goes to the label before anything else can
    // write there.
    std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "x%d", m_Amount);
    m_pAmount->setText(g_STR_TEMP);
}

void Daily_Bonus::Set_Visible(bool show) {
    if (show) {
        // Built before Show_Day, which writes to the icon and the label.
        if (!m_Panel.Is_Built()) Build();
        Show_Day();
        m_Panel.Open();
        m_pHost->Set_Hide(0);
        Pop_In(m_Panel.Get_Panel(), 0.5f, 0.8f);
        return;
    }
    // Both buttons pressed in one frame, or a second close, credit and advance the queue once.
    if (!m_Panel.Close_Now()) return;
    m_Panel.Get_Menu()->setEnabled(false);
    // The reward is in g_Info before Save runs, and saved before Popup_Show moves the host on.
    Credit();
    g_Info.Save();
    m_pHost->Set_Show(0);
    m_pHost->Popup_Show();
}

void Daily_Bonus::Credit() {
    const Day_Reward reward = Reward_Of_Day(m_Day);
    switch (reward.reward) {
        case REWARD_JEWEL:
            g_Info.Set_Jewel(Jewels_Plus(reward.amount));
            // The host is given the stored total, not the amount added.
            m_pHost->Set_Jewel(g_Info.Get_Jewel());
            break;
        case REWARD_HAMMER: g_Info.Set_Item_Hammer_Count(Count_Plus(g_Info.Get_Item_Hammer_Count(), reward.amount)); break;
        case REWARD_COLOR: g_Info.Set_Item_Color_Count(Count_Plus(g_Info.Get_Item_Color_Count(), reward.amount)); break;
        case REWARD_MOVE: g_Info.Set_Item_Move_Count(Count_Plus(g_Info.Get_Item_Move_Count(), reward.amount)); break;
        case REWARD_HAMMER_CROSS:
            g_Info.Set_Item_Hammer_Cross_Count(Count_Plus(g_Info.Get_Item_Hammer_Cross_Count(), reward.amount));
            break;
        // Leaves before Take_Daily_Bonus, which is not called for a day without a reward.
        case REWARD_NONE: return;
    }
    // The day's reward is given once, however often the popup is shown again.
    m_Day = 0;
    g_Info.Take_Daily_Bonus();
}

void Daily_Bonus::Callback_Close(eng::Node*) {
    Play_Button();
    Set_Visible(false);
}

void Daily_Bonus::Callback_Ok(eng::Node*) {
    Play_Button();
    Set_Visible(false);
}
