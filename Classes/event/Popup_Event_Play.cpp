/*
 * Prepares an event stage for play: it reads the stage's map header, shows the targets, lets
 * boosters be armed and starts the play scene. Set_Visible loads m_Header through Read_Header
 * first, builds the board once, then redraws targets and boosters on each opening. The armed flags
 * live in g_Info, not here, and are cleared whenever the board comes up. The item shop reports
 * back through Popup_Holder: its opening hides the board, its closing brings the board back with
 * fresh counts. Start works only on an open panel, and m_bStarting then blocks further input.
 */
#include "Popup_Event_Play.h"

#include "CResource.h"
#include "Event_Util.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Popup_Util.h"
#include "Scene_Event.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace {
using namespace Popup_Util;

// How a target shows: its plate, the picture of its piece (none for the score) and the
// mission sentence when it is the first target (-1: none).
struct Target_Look {
    const char* Plate;
    const char* Icon;
    int32_t Mission;
};

const char* const kJelly[6] = {"block_jelly_blue.png", "block_jelly_green.png",  "block_jelly_orange.png",
                               "block_jelly_pink.png", "block_jelly_purple.png", "block_jelly_yellow.png"};
const char* const kSpecial[4] = {"block_jelly_ver.png", "block_jelly_hori.png", "block_jelly_circle.png",
                                 "block_jelly_special.png"};

// Picks the look by type; a type that matches no case gets a plate with no picture and mission -1.
// The jelly and special pictures are indexed by offset: type 3 takes kJelly[2], type 52 takes
// kSpecial[2], and type 57 is held at kSpecial[3].
Target_Look Look_Of(uint8_t type) {
    if (type == 10) return {"icon_score.png", nullptr, 80};
    if (type >= 1 && type <= 6) return {"board_target.png", kJelly[type - 1], 81};
    // 54..59 have no picture of their own: they show as the colour bomb.
    if (type >= 50 && type <= 59) return {"board_target.png", kSpecial[type <= 53 ? type - 50 : 3], 82};
    if (type == 20) return {"board_target.png", "block_cracker_01.png", 83};
    if (type == 40) return {"board_target.png", "block_jam.png", 84};
    if (type == 130) return {"board_target.png", "block_sugar.png", 85};
    if (type == 140) return {"board_target.png", "icon_bug.png", 90};
    if (type >= 90 && type <= 94) return {"board_target.png", "block_waffle_01.png", 86};
    if (type == 30) return {"board_target.png", "block_ginger.png", 87};
    if (type == 100) return {"board_target.png", "block_candy.png", 88};
    return {"board_target.png", nullptr, -1};
}

// One row per booster button. The member pointers let the same code read the count and flip the
// armed flag of whichever booster is meant.
struct Booster {
    int32_t Unlock;
    const char* Icon;
    int32_t (Info::*Get_Count)() const;
    bool (Info::*Get_CHK)() const;
    void (Info::*Set_CHK)(bool);
};

// Row order is shared: the row index is also the button's tag, and index + 1 is what the item shop
// is opened with.
const Booster kBooster[Popup_Event_Play::BOOSTER_COUNT] = {
    {19, "block_jelly_special.png", &Info::Get_Item_Color_Count, &Info::Get_Item_Color_CHK, &Info::Set_Item_Color_CHK},
    {34, "icon_moves5.png", &Info::Get_Item_Move_Count, &Info::Get_Item_Move_CHK, &Info::Set_Item_Move_CHK},
    {776, "icon_moves5.png", &Info::Get_Item_Special_Count, &Info::Get_Item_Special_CHK, &Info::Set_Item_Special_CHK},
};

const char* const kBooster_Plate[3] = {"board_item_left.png", "board_item_center.png", "board_item_right.png"};

void Disarm_Boosters() {
    for (const Booster& b : kBooster) (g_Info.*b.Set_CHK)(false);
}
}  // namespace

Popup_Event_Play::Popup_Event_Play() = default;

Popup_Event_Play::~Popup_Event_Play() = default;

int32_t Popup_Event_Play::Get_Booster_Unlock(int i) { return kBooster[Index(i, BOOSTER_COUNT)].Unlock; }

void Popup_Event_Play::Init_Popup_Event_Play(Scene_Event* host) {
    m_pHost = host;
    m_pFrame_Cache = &eng::rt().frames();
    m_Popup_Item_Shop.Init_Popup_Item_Shop(this);
}

eng::Node* Popup_Event_Play::Get_Popup_Layer() { return m_pHost ? m_pHost->Get_Popup_Layer() : nullptr; }

void Popup_Event_Play::Read_Header(int32_t stage) {
    // Held to 0..4, one less than Event_Util::Get_Event_Stage allows, because m_Stage names a
    // stage to play: 5 becomes 4.
    m_Stage = stage < 0 ? 0 : stage > Event_Util::STAGE_COUNT - 1 ? Event_Util::STAGE_COUNT - 1 : stage;
    // Cleared first, so an event without a map keeps no targets from the stage read before.
    m_Header = Map_Info();
    const int32_t index = Event_Util::Get_Map_Index(g_Info.Get_Cafe(), m_Stage);
    if (index < 0) {
        eng::log("===>> Popup_Event_Play : no event map for event %d", g_Info.Get_Cafe());
        return;
    }
    g_Resource.Load_Map(index, &m_Header, true);
}

void Popup_Event_Play::Build() {
    eng::Node* layer = m_pHost ? m_pHost->Get_Popup_Layer() : nullptr;
    eng::Sprite* board = Make_Panel(layer, 100, 420, 510, eng::Vec2(240, 380), 1);
    const int32_t stage = Event_Util::Get_Event_Stage();

    Make_Sprite(board, "window_top_cafe.png", eng::Vec2(210, 505));
    // At stage 2 the title gets 5 - 2 = 3 stages left.
    m_pTitle = Make_Label(board, Event_Util::Format_Count(113, Event_Util::STAGE_COUNT - stage), 20, eng::Color3::white(),
                          eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 515));
    Make_Sprite(board, "event_base_event_btn.png", eng::Vec2(210, 425));
    Info_Event_Stage::Build_Strip(m_Strip, board, stage, false);
    Make_Label(board, Text(21), 18, kText_Brown, eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 360));

    for (int i = 0; i < TARGET_COUNT; ++i) {
        m_pTarget_Plate[i] = Make_Sprite(board, "icon_score.png", eng::Vec2(210, 300));
        m_pTarget_Plate[i]->setVisible(false);
        m_pTarget_Icon[i] = eng::Sprite::make();
        m_pTarget_Icon[i]->setPosition(41, 41);
        m_pTarget_Icon[i]->setVisible(false);
        m_pTarget_Plate[i]->addChild(m_pTarget_Icon[i], 0);
        m_Target_Number[i].Init_SPR_Number(m_pTarget_Plate[i], 1);
        m_Target_Number[i].Set_AnchorPoint(eng::Vec2(0.5f, 0));
        m_Target_Number[i].Set_Position(eng::Vec2(50, 0));
    }
    m_pMission = Make_Label(board, Text(112), 18, kText_Brown, eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 240), 0, 1001);
    m_pMission->setAlignment(eng::HAlign::Center);
    for (int i = 0; i < BOOSTER_COUNT; ++i) {
        Make_Sprite(board, kBooster_Plate[i], eng::Vec2(115.0f + 95.0f * static_cast<float>(i), 160));
    }

    Popup_Event_Play* self = this;
    m_pStart = Make_Item("btn_long_green.png", [self](eng::Node* sender) { self->Callback_Start(sender); });
    m_pStart->setPosition(210, 60);
    Make_Label(m_pStart, Text(1), 24, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(130, 35));
    std::vector<eng::MenuItem*> items{m_pStart};
    for (int i = 0; i < BOOSTER_COUNT; ++i) {
        eng::SpriteItem* item = Make_Item("btn_item.png", [self](eng::Node* sender) { self->Callback_Item(sender); });
        item->setPosition(118.0f + 92.0f * static_cast<float>(i), 158);
        // The booster buttons share Callback_Item, which finds its booster by this tag.
        item->setTag(i);
        Make_Sprite(item, kBooster[i].Icon, eng::Vec2(44.5f, 48));
        m_pBooster_Badge[i] = Make_Sprite(item, "mark_plus.png", eng::Vec2(75, 77));
        m_pBooster_Badge[i]->setVisible(false);
        m_Booster_Number[i].Init_SPR_Number(m_pBooster_Badge[i], 1);
        m_Booster_Number[i].Set_Position(eng::Vec2(23, 23));
        m_Booster_Number[i].Set_Scale(0.7f);
        m_Booster_Number[i].Set_Visible(false);
        m_pBooster[i] = item;
        items.push_back(item);
    }
    m_pClose = Make_Item("btn_x.png", [self](eng::Node* sender) { self->Callback_Close(sender); });
    m_pClose->setPosition(405, 520);
    items.push_back(m_pClose);
    Menu_Ex* menu = Menu_Ex::createWithArray(items);
    menu->setAnchor(0, 0);
    menu->setPosition(0, 0);
    board->addChild(menu, 0);
    m_Panel.Init(board, menu);
}

void Popup_Event_Play::Set_Visible(bool open, int32_t stage) {
    // Runs on closing too: callers pass 0 then, and m_Stage and m_Header go back to stage 0.
    Read_Header(stage);
    if (!open) {
        if (!m_Panel.Is_Open()) return;
        // What this popup opened goes with it.
        m_Popup_Item_Shop.Close_All();
        m_Panel.Close_Now();
        if (m_pHost) m_pHost->Set_Show(0);
        return;
    }
    if (m_bStarting) return;
    if (!m_Panel.Is_Built()) Build();
    m_Panel.Open();
    Disarm_Boosters();
    Set_Show();
    Show_Targets();
    Event_Util::Pop_In(m_Panel.Get_Panel());
    if (m_pHost) m_pHost->Set_Hide(0);
}

void Popup_Event_Play::Show_Targets() {
    // Only the first target chooses the sentence; if its type has none, the line is blanked.
    const Target_Look first = Look_Of(m_Header.Target[0].Type);
    m_pMission->setText(first.Mission >= 0 ? Text(first.Mission) : std::string());

    int shown = 0;
    for (int i = 0; i < TARGET_COUNT; ++i) {
        const Target_Info& target = m_Header.Target[i];
        eng::Sprite* plate = m_pTarget_Plate[i];
        SPR_Number& number = m_Target_Number[i];
        // The nodes are reused from one opening to the next, so what the last stage showed is
        // hidden before this one is drawn.
        plate->setVisible(false);
        number.Set_Visible(false);
        m_pTarget_Icon[i]->setVisible(false);
        if (target.Type == 0) continue;
        ++shown;
        const Target_Look look = Look_Of(target.Type);
        plate->setVisible(true);
        plate->setFrame(look.Plate);
        if (look.Icon) {
            m_pTarget_Icon[i]->setFrame(look.Icon);
            m_pTarget_Icon[i]->setVisible(true);
        } else if (target.Type != 10) {
            // A score target is drawn by its plate alone, so only other types are logged.
            eng::log("===>> Popup_Event_Play : target type %d has no picture", target.Type);
        }
        number.Set_Num(Number(target.Count).c_str());
        number.Set_Visible(true);
        number.Set_ZOrder(1);
        if (target.Type != 10) {
            number.Set_AnchorPoint(eng::Vec2(1, 0));
            number.Set_Position(eng::Vec2(70, 8));
        }
    }

    // A score in the first slot goes to the middle, with its own place for the number, and skips
    // the row layout below.
    if (m_Header.Target[0].Type == 10) {
        m_pTarget_Plate[0]->setPosition(210, 315);
        m_Target_Number[0].Set_AnchorPoint(eng::Vec2(0.5f, 0));
        m_Target_Number[0].Set_Position(eng::Vec2(26, -32));
        return;
    }
    // Plates stand 85 apart, centred on 210: one at 210, two at 167.5 and 252.5, three at 125, 210
    // and 295.
    float x = shown == 1 ? 210.0f : shown == 2 ? 167.5f : 125.0f;
    for (int i = 0; i < TARGET_COUNT; ++i) {
        // Empty slots take no room: targets in slots 0 and 2 still stand at 167.5 and 252.5.
        if (m_Header.Target[i].Type == 0) continue;
        m_pTarget_Plate[i]->setPosition(x, 300);
        x += 85;
    }
}

bool Popup_Event_Play::Get_Visible() const {
    // The board is hidden while the shop is over it, so the shop's state has to count as well.
    return m_Panel.Is_Built() && (m_Panel.Is_Shown() || m_Popup_Item_Shop.Get_Visible());
}

void Popup_Event_Play::Process(float dt) { m_Popup_Item_Shop.Process(dt); }

void Popup_Event_Play::Set_Show() {
    if (!m_Panel.Is_Built()) return;
    m_Panel.Get_Panel()->setVisible(true);
    m_Panel.Get_Menu()->setVisible(true);
    // Disarming comes before the redraw because Refresh_Boosters draws counts and pluses but no
    // check marks; an armed flag left set would not show on its badge.
    Disarm_Boosters();
    Refresh_Boosters();
}

void Popup_Event_Play::Set_Hide() {
    if (!m_Panel.Is_Built()) return;
    m_Panel.Get_Panel()->setVisible(false);
    m_Panel.Get_Menu()->setVisible(false);
}

void Popup_Event_Play::Refresh_Boosters() {
    for (int i = 0; i < BOOSTER_COUNT; ++i) {
        const int32_t count = (g_Info.*kBooster[i].Get_Count)();
        // An owned booster is offered at any stage. With none owned, the second button appears
        // once Get_Stage reaches 34, with a plus.
        const bool offered = count >= 1 || g_Info.Get_Stage() >= kBooster[i].Unlock;
        m_pBooster[i]->setVisible(offered);
        m_pBooster_Badge[i]->setVisible(offered);
        if (!offered) {
            m_Booster_Number[i].Set_Visible(false);
        } else if (count >= 1) {
            m_pBooster_Badge[i]->setFrame("mark_count.png");
            m_Booster_Number[i].Set_Num(Number(count).c_str());
            m_Booster_Number[i].Set_Visible(true);
        } else {
            m_pBooster_Badge[i]->setFrame("mark_plus.png");
            m_Booster_Number[i].Set_Visible(false);
        }
    }
}

void Popup_Event_Play::Callback_Item(eng::Node* sender) {
    Play_Button();
    if (!sender || !m_Panel.Is_Open() || m_bStarting) return;
    const int i = sender->tag();
    if (i < 0 || i >= BOOSTER_COUNT) return;
    const Booster& b = kBooster[i];
    // With none owned there is nothing to arm, and the tap opens the shop instead: button 0 asks
    // for item 1.
    if ((g_Info.*b.Get_Count)() < 1) {
        m_Popup_Item_Shop.Set_Visible(true, i + 1);
        return;
    }
    // A toggle: an armed booster gets its count mark and number back, an unarmed one gets the
    // check in place of the number. The count itself is not reduced here.
    const bool armed = (g_Info.*b.Get_CHK)();
    m_pBooster_Badge[i]->setFrame(armed ? "mark_count.png" : "mark_check.png");
    m_Booster_Number[i].Set_Visible(armed);
    (g_Info.*b.Set_CHK)(!armed);
}

void Popup_Event_Play::Callback_Start(eng::Node*) {
    Play_Button();
    if (!m_Panel.Is_Open() || m_bStarting) return;
    // Comes before m_bStarting and the saved marks, so a player sent to the hearts popup has
    // started nothing and can open this popup again.
    if (Event_Util::Hand_To_Hearts(m_Panel, m_pHost)) return;
    m_bStarting = true;
    m_Panel.Get_Menu()->setEnabled(false);
    g_Resource.Stop_Music("MUSIC_PLAY.mp3");
    // Stage and event-play mark both go into g_Info before Save, and Save runs before the scene
    // changes, so what is stored matches the play that begins.
    g_Info.Set_Event_Stage(m_Stage);
    g_Info.Set_Event_Play(true);
    g_Info.Save();
    Event_Util::Go_Stage();
}

void Popup_Event_Play::Callback_Close(eng::Node*) {
    Play_Button();
    if (m_bStarting) return;
    // The shop is on top, so close takes away the shop first and leaves the board for the next
    // press.
    if (m_Popup_Item_Shop.Get_Visible()) {
        m_Popup_Item_Shop.Callback_Close(nullptr);
    } else {
        Set_Visible(false, 0);
    }
}
