/*
 * Prepares and starts a stage: it shows the level number, the stars earned, the targets, three
 * boosters and a ranking strip. Set_Visible(true) loads the stage's map, builds the board on first
 * use, hands out due booster gifts and then fills the board from m_Map_Info and g_Info. The
 * boosters' armed flags live in g_Info, where Callback_Item toggles them and Set_Show clears them.
 * The item shop can cover the board through Set_Hide and gives it back through Popup_Closed.
 * Callback_Start checks the hearts, saves the chosen stage and replaces the scene.
 */
#include "Popup_Play.h"

#include <cstdio>

#include "CResource.h"
#include "GAME_TEXT.h"
#include "Global_Func.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Popup_Util.h"
#include "Scene_Main.h"
#include "Scene_Stage.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace {
using namespace Popup_Util;

constexpr int kTag_Heading = 1000;
constexpr int kTag_Mission = 1001;
// The same number as kTag_Heading, but under another parent: this label is a child of the start
// button, the heading one of the board.
constexpr int kTag_Start_Label = 1000;
constexpr int kText_Heading = 21;
constexpr int kText_Mission_Default = 22;
constexpr int kText_Start = 1;
constexpr int kText_Hint_Title = 141;
constexpr int kText_Hint_Body = 142;
// Stages count from 0, so these two are the levels shown as 20 and 35.
constexpr int kGift_Color_Stage = 19;
constexpr int kGift_Move_Stage = 34;
constexpr int kGift_Count = 5;

const char* const kBooster_Icon[Popup_Play::BOOSTER_COUNT] = {"block_jelly_special.png", "icon_moves5.png", "icon_moves5.png"};
const char* const kBooster_Plate[Popup_Play::BOOSTER_COUNT] = {"board_item_left.png", "board_item_center.png",
                                                               "board_item_right.png"};
}  // namespace

int32_t Popup_Play::Booster_Unlock_Stage(int booster) {
    // Set_Show compares these with the stage reached. The first two equal the stages where
    // Give_Booster_Gifts hands out that booster.
    static const int32_t kUnlock[BOOSTER_COUNT] = {19, 34, 776};
    return booster >= 0 && booster < BOOSTER_COUNT ? kUnlock[booster] : 776;
}

// Turns a target type into a text number. Types 1 to 6, 50 to 59 and 90 to 94 are families sharing
// one sentence: 53 gives 82, 92 gives 86.
int32_t Popup_Play::Mission_Text(uint8_t type) {
    if (type == 10) return 80;
    if (type >= 1 && type <= 6) return 81;
    if (type >= 50 && type <= 59) return 82;
    switch (type) {
        case 20: return 83;
        case 40: return 84;
        case 130: return 85;
        case 140: return 90;
        case 30: return 87;
        case 100: return 88;
        default: break;
    }
    if (type >= 90 && type <= 94) return 86;
    // No shipped stage has another first target: keep the popup's general sentence.
    return kText_Mission_Default;
}

const char* Popup_Play::Plate_Frame(uint8_t type) { return type == 10 ? "icon_score.png" : "board_target.png"; }

const char* Popup_Play::Icon_Frame(uint8_t type) {
    static const char* const kJelly[6] = {"block_jelly_blue.png", "block_jelly_green.png",  "block_jelly_orange.png",
                                          "block_jelly_pink.png", "block_jelly_purple.png", "block_jelly_yellow.png"};
    static const char* const kSpecial[4] = {"block_jelly_ver.png", "block_jelly_hori.png", "block_jelly_circle.png",
                                            "block_jelly_special.png"};
    // Type 3 reads entry 2, the orange jelly; type 52 reads entry 2 of the special ones, the
    // circle.
    if (type >= 1 && type <= 6) return kJelly[type - 1];
    if (type >= 50 && type <= 53) return kSpecial[type - 50];
    // Special-jelly codes past 53 have no picture of their own.
    if (type >= 54 && type <= 59) return "block_jelly_special.png";
    if (type >= 90 && type <= 94) return "block_waffle_01.png";
    switch (type) {
        case 20: return "block_cracker_01.png";
        case 40: return "block_jam.png";
        case 130: return "block_sugar.png";
        case 140: return "icon_bug.png";
        case 30: return "block_ginger.png";
        case 100: return "block_candy.png";
        default: return "";
    }
}

Popup_Play::Popup_Play() = default;

Popup_Play::~Popup_Play() = default;

void Popup_Play::Init_Popup_Play(Scene_Main* host) {
    m_pHost = host;
    m_pFrame_Cache = &eng::rt().frames();
    m_Popup_Item_Shop.Init_Popup_Item_Shop(this);
    m_Popup_Rank.Init_Popup_Rank(host, host, nullptr);
}

// Booster 0 is the color item, 1 the move item and anything else the special item. The two
// switches below, the icon tables and the button tags use the same numbering and have to change
// together.
int32_t Popup_Play::Booster_Count(int i) {
    switch (i) {
        case 0: return g_Info.Get_Item_Color_Count();
        case 1: return g_Info.Get_Item_Move_Count();
        default: return g_Info.Get_Item_Special_Count();
    }
}

bool Popup_Play::Booster_Armed(int i) const {
    switch (i) {
        case 0: return g_Info.Get_Item_Color_CHK();
        case 1: return g_Info.Get_Item_Move_CHK();
        default: return g_Info.Get_Item_Special_CHK();
    }
}

void Popup_Play::Set_Booster_Armed(int i, bool on) const {
    switch (i) {
        case 0: g_Info.Set_Item_Color_CHK(on); break;
        case 1: g_Info.Set_Item_Move_CHK(on); break;
        default: g_Info.Set_Item_Special_CHK(on); break;
    }
}

void Popup_Play::Build() {
    m_pBoard = Make_Panel(m_pHost, 100, 420, 510, eng::Vec2(240, 420), 1);

    m_pCaption = Make_Sprite(m_pBoard, "text_level.png", eng::Vec2(0, 515));
    m_pCaption->setAnchor(0, 0.5f);
    m_Level.Init_SPR_Number(m_pBoard, 2);
    m_Level.Set_AnchorPoint(eng::Vec2(0, 0.5f));

    for (int i = 0; i < 3; ++i) {
        Make_Sprite(m_pBoard, "icon_star_base.png", eng::Vec2(130 + 80.0f * i, 425))->setAnchor(0.5f, 0.5f);
        m_pStar[i] = Make_Sprite(m_pBoard, "icon_star.png", eng::Vec2(130 + 80.0f * i, 425));
        m_pStar[i]->setAnchor(0.5f, 0.5f);
    }
    Make_Label(m_pBoard, "", 18, kText_Brown, eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 360), 0, kTag_Heading);

    for (int i = 0; i < MAP_TARGET_MAX; ++i) {
        m_pTarget_Board[i] = Make_Sprite(m_pBoard, "icon_score.png", eng::Vec2());
        m_pTarget_Board[i]->setAnchor(0.5f, 0.5f);
        m_pTarget_Board[i]->setVisible(false);
        m_pTarget_Icon[i] = eng::Sprite::make();
        m_pTarget_Icon[i]->setAnchor(0.5f, 0.5f);
        m_pTarget_Icon[i]->setPosition(41, 41);
        m_pTarget_Icon[i]->setVisible(false);
        m_pTarget_Board[i]->addChild(m_pTarget_Icon[i], 0);
        m_Target_Num[i].Init_SPR_Number(m_pTarget_Board[i], 1);
        m_Target_Num[i].Set_Position(eng::Vec2(50, 0));
        m_Target_Num[i].Set_AnchorPoint(eng::Vec2(0.5f, 0));
    }
    Make_Label(m_pBoard, Text(kText_Mission_Default), 18, kText_Brown, eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 240), 0,
               kTag_Mission);
    for (int i = 0; i < BOOSTER_COUNT; ++i) {
        Make_Sprite(m_pBoard, kBooster_Plate[i], eng::Vec2(115 + 95.0f * i, 160))->setAnchor(0.5f, 0.5f);
    }

    Popup_Play* self = this;
    m_pStart = Make_Item("btn_long_green.png", [self](eng::Node* s) { self->Callback_Start(s); });
    m_pStart->setAnchor(0.5f, 0.5f);
    m_pStart->setPosition(210, 60);
    eng::Sprite* glow = Make_Sprite(m_pStart, "btn_long_green.png", eng::Vec2(130, 35));
    glow->setAnchor(0.5f, 0.5f);
    glow->setBlend(eng::Blend::additive());
    // With additive blending black adds nothing and white brightens most, so the tint makes the
    // button pulse in a 1.5 s cycle.
    glow->runAction(eng::forever(
        eng::seq({eng::tintTo(0.9f, eng::Color3(0, 0, 0)), eng::tintTo(0.5f, eng::Color3(255, 255, 255)), eng::wait(0.1f)})));
    Make_Label(m_pStart, "", 24, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(130, 37), 0, kTag_Start_Label);

    for (int i = 0; i < BOOSTER_COUNT; ++i) {
        m_pItem[i] = Make_Item("btn_item.png", [self](eng::Node* s) { self->Callback_Item(s); });
        m_pItem[i]->setAnchor(0.5f, 0.5f);
        m_pItem[i]->setPosition(118 + 92.0f * i, 158);
        // Callback_Item reads the booster index back from this tag.
        m_pItem[i]->setTag(i);
        eng::Sprite* icon = Make_Sprite(m_pItem[i], kBooster_Icon[i], eng::Vec2(44.5f, 48));
        icon->setAnchor(0.5f, 0.5f);
        icon->runAction(
            eng::forever(eng::seq({eng::moveTo(0.7f, eng::Vec2(44.5f, 50)), eng::moveTo(0.7f, eng::Vec2(44.5f, 47))})));
        m_pItem_Mark[i] = Make_Sprite(m_pItem[i], "mark_plus.png", eng::Vec2(75, 77));
        m_pItem_Mark[i]->setAnchor(0.5f, 0.5f);
        m_pItem_Mark[i]->setVisible(false);
        m_Item_Num[i].Init_SPR_Number(m_pItem_Mark[i], 1);
        m_Item_Num[i].Set_Position(eng::Vec2(23, 23));
        m_Item_Num[i].Set_Scale(0.7f);
        m_Item_Num[i].Set_Visible(false);
    }
    m_pClose = Make_Item("btn_x.png", [self](eng::Node* s) { self->Callback_Close(s); });
    m_pClose->setAnchor(0.5f, 0.5f);
    m_pClose->setPosition(405, 520);

    m_pMenu = Menu_Ex::create(m_pStart, m_pItem[0], m_pItem[1], m_pItem[2], m_pClose, nullptr);
    m_pMenu->setAnchor(0, 0);
    m_pMenu->setPosition(0, 0);
    m_pBoard->addChild(m_pMenu, 1);
}

// Centres caption and number as one line on x 210, the middle of the 420 wide board. With a
// caption 120 wide and a number 50 wide, w is 180, the caption starts at 120 and the number at
// 250. Call it after Set_Num, because the digits decide the width.
void Popup_Play::Center_Title() {
    const float w = m_pCaption->contentSize().w + m_Level.Get_ContentSize().w + 10;
    const float left = 210 - w / 2;
    m_pCaption->setPosition(left, 515);
    m_Level.Set_Position(eng::Vec2(left + m_pCaption->contentSize().w + 10, 515));
}

// The item shop hides the board while it is open, and the popup still counts as open then.
bool Popup_Play::Get_Visible() const { return m_pBoard && (m_pBoard->visible() || m_Popup_Item_Shop.Get_Visible()); }

// Opens the popup for a stage or closes it. The stage is stored and its map loaded in both cases,
// so after Callback_Close, which passes 0, m_Stage no longer names the stage that was shown.
void Popup_Play::Set_Visible(bool open, int stage) {
    if (stage < 0 || stage > Scene_Main::STAGE_LAST) {
        eng::log("===>> Popup_Play : stage %d outside the map, kept within it", stage);
    }
    const bool wasOpen = Get_Visible();
    m_Stage = Scene_Main::Clamp_Stage(stage);
    // Starts from a default map, so that nothing of the previous stage stays where Load_Map writes
    // nothing.
    m_Map_Info = Map_Info();
    g_Resource.Load_Map(m_Stage, &m_Map_Info, false);

    if (!open) {
        // The login prompt and the back key may close a popup that is not open.
        if (!wasOpen) return;
        // What this popup opened goes with it; the strip first, so that the board given back
        // on the way does not rank again.
        m_Popup_Rank.Set_Visible(false);
        m_Popup_Item_Shop.Close_All();
        // Comes after Close_All, because a closing shop can bring the board back through
        // Popup_Closed and Set_Show.
        m_pBoard->setVisible(false);
        m_pMenu->setVisible(false);
        m_pHost->Set_Show(0);
        m_Popup_Rank.Set_Visible(false);
        return;
    }

    if (!m_pBoard) Build();
    m_bLeaving = false;
    // Needs the built menu and buttons, and comes before Set_Show so that the marks already count
    // the gift.
    Give_Booster_Gifts();
    m_pBoard->setVisible(true);
    m_pMenu->setVisible(true);
    for (int i = 0; i < BOOSTER_COUNT; ++i) Set_Booster_Armed(i, false);
    Set_Show();

    Set_Tag_Text(m_pBoard, kTag_Heading, kText_Heading);
    Set_Tag_Text(m_pStart, kTag_Start_Label, kText_Start);
    Set_Tag_Text(m_pBoard, kTag_Mission, Mission_Text(m_Map_Info.Target[0].Type));
    std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "%d", m_Stage + 1);
    m_Level.Set_Num(g_STR_TEMP);
    Center_Title();

    m_pHost->Set_Hide(0);
    Show_Targets();

    m_pBoard->stopAllActions();
    m_pBoard->setScale(0);
    Popup_Play* self = this;
    // The call runs beside the scaling, so the ranking strip does not wait for the 0.5 s pop-in.
    m_pBoard->runAction(
        eng::par({eng::elasticOut(eng::scaleTo(0.5f, 1.0f), 0.8f), eng::call([self] { self->Callback_Show_End(); })}));

    const int stars = g_Info.Get_Map_Rank(static_cast<uint16_t>(m_Stage));
    for (int i = 0; i < 3; ++i) m_pStar[i]->setVisible(i < stars);
}

// Fills and lines up the plates of the used target slots. The nodes are kept from stage to stage,
// so each slot is hidden before it is set anew.
void Popup_Play::Show_Targets() {
    int shown = 0;
    eng::Sprite* plates[MAP_TARGET_MAX] = {nullptr, nullptr, nullptr};
    for (int i = 0; i < MAP_TARGET_MAX; ++i) {
        m_pTarget_Board[i]->setVisible(false);
        m_Target_Num[i].Set_Visible(false);
        m_pTarget_Icon[i]->setVisible(false);
        const Target_Info& t = m_Map_Info.Target[i];
        // Type 0 marks an unused slot. The used ones are gathered in plates without gaps, so their
        // places do not depend on the slot numbers.
        if (t.Type == 0) continue;
        plates[shown++] = m_pTarget_Board[i];
        m_pTarget_Board[i]->setVisible(true);
        m_pTarget_Board[i]->setFrame(Plate_Frame(t.Type));
        const char* icon = Icon_Frame(t.Type);
        if (icon[0]) {
            m_pTarget_Icon[i]->setFrame(icon);
            m_pTarget_Icon[i]->setVisible(true);
        }
        // Digits only: a damaged count never asks for a frame that does not exist.
        std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "%d", t.Count < 0 ? 0 : t.Count);
        m_Target_Num[i].Set_Num(g_STR_TEMP);
        m_Target_Num[i].Set_Visible(true);
        m_Target_Num[i].Set_ZOrder(1);
        // Counts are anchored at their right edge and grow to the left; a score is centred. Both
        // cases are set, as a slot may change its kind with the next stage.
        if (t.Type != 10) {
            m_Target_Num[i].Set_Position(eng::Vec2(70, 8));
            m_Target_Num[i].Set_AnchorPoint(eng::Vec2(1, 0));
        } else {
            m_Target_Num[i].Set_Position(eng::Vec2(50, 0));
            m_Target_Num[i].Set_AnchorPoint(eng::Vec2(0.5f, 0));
        }
    }
    // A score target in slot 0 has a place of its own, with its number below the plate. This has
    // to follow the loop, which has just set other coordinates.
    if (m_Map_Info.Target[0].Type == 10) {
        m_pTarget_Board[0]->setPosition(210, 315);
        m_Target_Num[0].Set_AnchorPoint(eng::Vec2(0.5f, 0));
        m_Target_Num[0].Set_Position(eng::Vec2(26, -32));
        return;
    }
    // First x by number of plates, so that a row with steps of 85 centres on 210: two stand at
    // 167.5 and 252.5, three at 125, 210 and 295. The table ends at three plates, so a larger
    // MAP_TARGET_MAX would need more entries.
    static const float kFirst_X[4] = {0, 210, 167.5f, 125};
    for (int k = 0; k < shown; ++k) plates[k]->setPosition(kFirst_X[shown] + 85.0f * k, 300);
}

// Gives five boosters once on each of two stages. The color gift also brings a hint that holds the
// buttons; the move gift only highlights its button.
void Popup_Play::Give_Booster_Gifts() {
    if (!m_pHint && m_Stage == kGift_Color_Stage && !g_Info.Get_CHK_Bonus_Item_Color()) {
        // The flag goes to disk before the boosters: a kill in between loses the gift, never doubles it.
        g_Info.Set_CHK_Bonus_Item_Color(1);
        g_Info.Save_Bonus();
        g_Info.Set_Item_Color_Count(Count_Plus(g_Info.Get_Item_Color_Count(), kGift_Count));
        g_Info.Save();

        m_pHint = eng::Skeleton::make("common_ui.json", "common_ui.atlas", 1.0f);
        Popup_Play* self = this;
        // Fires at the end of booster01 and again after each round of the looping booster02;
        // m_Hint_Loop lets only the first one switch over.
        m_pHint->setCompleteListener([self](int, int) {
            if (self->m_Hint_Loop != 0) return;
            self->m_Hint_Loop = 1;
            self->m_pHint->setAnimation(0, "booster02", true);
            self->m_pHint_Title->setVisible(true);
            self->m_pHint_Body->setVisible(true);
        });
        m_pHint->setAnimation(0, "booster01", false);
        m_pHint->setPosition(0, 0);
        m_pHost->addChild(m_pHint, 110);

        m_pHint_Title = Make_Label(m_pHost, Text(kText_Hint_Title), 32, eng::Color3(255, 255, 0), eng::Vec2(0, 0.5f),
                                   eng::Vec2(10, 130), 110);
        m_pHint_Title->setAlignment(eng::HAlign::Left);
        m_pHint_Title->setVisible(false);
        m_pHint_Body =
            Make_Label(m_pHost, Text(kText_Hint_Body), 22, eng::Color3::white(), eng::Vec2(0, 0.5f), eng::Vec2(10, 60), 110);
        m_pHint_Body->setAlignment(eng::HAlign::Left);
        m_pHint_Body->setVisible(false);
        // The buttons stay off until a touch dismisses the hint in Touch_Down, which enables the
        // menu again.
        m_pMenu->setEnabled(false);
        if (!m_pLight_Color) m_pLight_Color = Make_Highlight(0);
        return;
    }
    if (m_Stage == kGift_Move_Stage && !g_Info.Get_CHK_Bonus_Item_Move()) {
        g_Info.Set_CHK_Bonus_Item_Move(1);
        g_Info.Save_Bonus();
        g_Info.Set_Item_Move_Count(Count_Plus(g_Info.Get_Item_Move_Count(), kGift_Count));
        g_Info.Save();
        if (!m_pLight_Move) m_pLight_Move = Make_Highlight(1);
    }
}

eng::Skeleton* Popup_Play::Make_Highlight(int booster) {
    eng::Skeleton* light = eng::Skeleton::make("common_ui.json", "common_ui.atlas", 1.0f);
    // The menu sits at the board's origin, so an item's position is also right for a child of the
    // board.
    light->setPosition(m_pItem[booster]->position());
    eng::Skeleton* self = light;
    light->setCompleteListener([self](int, int) { self->setVisible(false); });
    light->setAnimation(0, "lingpoint", false);
    m_pBoard->addChild(light, 110);
    return light;
}

// Shows the board with marks that match the present counts. It also runs when the item shop
// closes, so boosters armed before a visit there are disarmed: the marks go back to counts or plus
// signs, and the flags must agree with them.
void Popup_Play::Set_Show() {
    if (!m_pBoard) return;
    m_pBoard->setVisible(true);
    m_pMenu->setVisible(true);
    m_Popup_Rank.Set_Covered(false);
    const int32_t reached = g_Info.Get_Stage();
    for (int i = 0; i < BOOSTER_COUNT; ++i) {
        Set_Booster_Armed(i, false);
        const int32_t owned = Booster_Count(i);
        // An owned booster is offered even before its stage. With stage 40 reached and nothing
        // owned, boosters 0 and 1 show a plus and booster 2, due at 776, is hidden.
        const bool offered = owned >= 1 || reached >= Booster_Unlock_Stage(i);
        m_pItem[i]->setVisible(offered);
        m_pItem_Mark[i]->setVisible(offered);
        if (!offered) {
            m_Item_Num[i].Set_Visible(false);
        } else if (owned >= 1) {
            m_pItem_Mark[i]->setFrame("mark_count.png");
            m_Item_Num[i].Set_Num(Number(owned).c_str());
            m_Item_Num[i].Set_Visible(true);
        } else {
            m_pItem_Mark[i]->setFrame("mark_plus.png");
            m_Item_Num[i].Set_Visible(false);
        }
    }
}

eng::Node* Popup_Play::Get_Popup_Layer() { return m_pHost ? m_pHost->Get_Popup_Layer() : nullptr; }

// Refreshes the marks, as a purchase may have changed the counts, then passes the jewel total to
// the host.
void Popup_Play::Popup_Closed() {
    Set_Show();
    Jewels_Changed(g_Info.Get_Jewel());
}

void Popup_Play::Jewels_Changed(int jewels) {
    if (m_pHost) m_pHost->Set_Jewel(jewels);
}

void Popup_Play::Set_Hide() {
    if (!m_pBoard) return;
    m_pBoard->setVisible(false);
    m_pMenu->setVisible(false);
    // The strip goes with the board while the item shop covers it.
    m_Popup_Rank.Set_Covered(true);
}

void Popup_Play::Process(float dt) {
    if (!m_pBoard) return;
    m_Popup_Item_Shop.Process(dt);
    m_Popup_Rank.Process(dt);
}

void Popup_Play::Touch_Down(eng::Vec2 point) {
    // A touch dismisses the hint only once its texts are up, that is after booster01. The strip
    // gets the touch in either case.
    if (m_pHint && m_pHint->visible() && m_pHint_Body && m_pHint_Body->visible()) {
        m_pHint->setVisible(false);
        m_pHint_Title->setVisible(false);
        m_pHint_Body->setVisible(false);
        m_pMenu->setEnabled(true);
    }
    m_Popup_Rank.Touch_Down(point);
}

void Popup_Play::Touch_Move(eng::Vec2 point) { m_Popup_Rank.Touch_Move(point); }

void Popup_Play::Touch_Up(eng::Vec2 point) { m_Popup_Rank.Touch_Up(point); }

void Popup_Play::Callback_Show_End() {
    m_Popup_Rank.Set_Stage(m_Stage);
    m_Popup_Rank.Set_Visible(true);
}

void Popup_Play::Callback_Item(eng::Node* sender) {
    if (m_bLeaving || !sender) return;
    Play_Button();
    const int i = sender->tag();
    if (i < 0 || i >= BOOSTER_COUNT) return;
    // With none left the button leads to the shop, which is given the booster's number counted
    // from 1.
    if (Booster_Count(i) < 1) {
        m_Popup_Item_Shop.Set_Visible(true, i + 1);
        return;
    }
    // The state before the press: an armed booster gets its count back, an unarmed one a check
    // mark. Nothing is spent here.
    const bool armed = Booster_Armed(i);
    m_pItem_Mark[i]->setFrame(armed ? "mark_count.png" : "mark_check.png");
    m_Item_Num[i].Set_Visible(armed);
    Set_Booster_Armed(i, !armed);
}

void Popup_Play::Callback_Start(eng::Node*) {
    if (m_bLeaving) return;
    // Unlimited hearts let the player in with none left.
    if (g_Info.Get_Heart() < 1 && !g_Info.Is_HI()) {
        m_pHost->Callback_Shop_Heart(nullptr);
        // The board gives way only if the heart popup really opened; otherwise it stays on screen.
        if (m_pHost->Get_Popup_Heart()->Get_Visible()) {
            m_pBoard->setVisible(false);
            m_pMenu->setVisible(false);
            m_Popup_Rank.Set_Visible(false);
        }
        return;
    }
    // From here on the start, item and close callbacks return at once, so a press during the 0.3 s
    // fade does nothing more.
    m_bLeaving = true;
    m_pMenu->setEnabled(false);
    Play_Button();
    g_Resource.Stop_Music("MUSIC_PLAY.mp3");
    // Stored and saved before Scene_Stage is created, so that the choice is in g_Info by then.
    g_Info.Set_Stage_Select(m_Stage);
    g_Info.Save();
    eng::Scene* scene = eng::create<eng::Scene>();
    if (Scene_Stage* stage = Scene_Stage::create()) scene->addChild(stage);
    eng::rt().replaceScene(scene, eng::Transition::fade(0.3f));
}

void Popup_Play::Callback_Close(eng::Node*) {
    if (m_bLeaving) return;
    Play_Button();
    // Closes the top layer first: with the shop open, one press closes the shop and leaves this
    // popup.
    if (m_Popup_Item_Shop.Get_Visible()) {
        m_Popup_Item_Shop.Callback_Close(nullptr);
    } else {
        Set_Visible(false, 0);
    }
}
