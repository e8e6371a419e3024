/*
 * Runs the in-play item bar as a small state machine: idle, choosing a cell, applying. A button
 * tap either opens the shop or starts aiming, a touched cell starts the strike, and the end of its
 * animation or movement applies the effect and returns to idle. The item is spent and saved when
 * the strike starts, before its effect reaches the board. Aiming stops the scene with
 * Set_Run(false), and whichever path ends it, use or cancel, must call Set_Run(true). Counts live
 * in g_Info, so the bar is redrawn from there after a change.
 */
#include "UI_Item.h"

#include <cstdio>

#include "Board_Codes.h"
#include "CBlock.h"
#include "CResource.h"
#include "GAME_TEXT.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Popup_Util.h"
#include "Slot.h"
#include "Stage.h"
#include "Stage_Scene_Host.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace {

// One row per item, reached through member pointers on g_Info, so the same code counts, spends and
// gifts all four. The rows must stay in ITEM_ order, because the item number is the index.
struct Item_Info {
    int32_t (Info::*get)() const;
    void (Info::*set)(int32_t);
    uint8_t (Info::*gift_get)() const;
    void (Info::*gift_set)(uint8_t);
    const char* icon;
    const char* aim;
    int32_t hint;
    const char* strike;  // null: the pieces slide
    int32_t threshold;   // shown above this stage reached, or when owned
    int32_t gift_stage;  // the selected stage index of the one-time gift
};

const Item_Info kItem[UI_Item::ITEM_COUNT] = {
    {&Info::Get_Item_Hammer_Count, &Info::Set_Item_Hammer_Count, &Info::Get_CHK_Bonus_Item_Hammer,
     &Info::Set_CHK_Bonus_Item_Hammer, "icon_hammer_normal.png", "s_hammernormal", 95, "hammernormal", 9, 10},
    {&Info::Get_Item_Hammer_Cross_Count, &Info::Set_Item_Hammer_Cross_Count, &Info::Get_CHK_Bonus_Item_Hammer_Cross,
     &Info::Set_CHK_Bonus_Item_Hammer_Cross, "icon_hammer_cross.png", "s_hammercross", 96, "hammercross", 23, 24},
    {&Info::Get_Item_Hammer_Color_Count, &Info::Set_Item_Hammer_Color_Count, &Info::Get_CHK_Bonus_Item_Hammer_Color,
     &Info::Set_CHK_Bonus_Item_Hammer_Color, "icon_hammer_rainbow.png", "s_hammerrainbow", 97, "hammerrainbow", 48, 49},
    {&Info::Get_Item_Tong_Count, &Info::Set_Item_Tong_Count, &Info::Get_CHK_Bonus_Item_Tong, &Info::Set_CHK_Bonus_Item_Tong,
     "icon_pincers.png", "s_pincers", 98, nullptr, 168, 169},
};

const char* const kBoard[UI_Item::ITEM_COUNT] = {"board_item_left.png", "board_item_center.png", "board_item_center.png",
                                                 "board_item_right.png"};

// The bar is 100 high and anchored at its centre, so at y -60 its top edge lies at -10, just below
// the screen.
const eng::Vec2 kBar_Shown(285, 55);
const eng::Vec2 kBar_Hidden(285, -60);

eng::SpriteItem* Button(const char* frame, eng::MenuItem::Callback cb) {
    return eng::SpriteItem::make(eng::Sprite::withFrame(frame), eng::Sprite::withFrame(frame), eng::Sprite::withFrame(frame),
                                 std::move(cb));
}

// Pieces that take a hit as an obstacle instead of being removed.
bool Takes_Hit(const CBlock* b) {
    // A cover of 110 to 119 counts whatever the piece beneath is; otherwise the piece's own kind
    // decides.
    const uint8_t k = b->Get_Kind();
    const uint8_t cover = b->Get_Overlap_Kind();
    return k == 10 || k == 140 || k == 90 || k == 145 || k == 146 || (cover >= 110 && cover <= 119);
}

}  // namespace

UI_Item::UI_Item() = default;

UI_Item::~UI_Item() = default;

// An item number outside the table counts as 0 instead of indexing past it.
int32_t UI_Item::Count_Of(int item) {
    if (item < 0 || item >= ITEM_COUNT) return 0;
    return (g_Info.*kItem[item].get)();
}

// Owning one is enough at any stage, and the threshold itself is not. With no hammers and a
// threshold of 9, stage 9 hides the button and stage 10 shows it; with one hammer it shows from
// the start.
bool UI_Item::Button_Shown(int item, int32_t count, int32_t stageReached) {
    if (item < 0 || item >= ITEM_COUNT) return false;
    return count > 0 || stageReached > kItem[item].threshold;
}

// Give_Gift must come after the m_bGift flags are cleared, since it sets the one that Build later
// reads to make the highlight. The bar itself is not made here but on the first Set_Visible(true).
void UI_Item::Init_UI_Item(Stage_Scene_Host* scene, eng::Sprite* sceneSprite) {
    m_pFrame_Cache = &eng::rt().frames();
    m_pScene = scene;
    m_pScene_Sprite = sceneSprite;
    m_pSlot = m_pSlot_Sub = nullptr;
    m_pBlock = m_pBlock_Sub = nullptr;
    m_Tong_Target.reset();
    for (int i = 0; i < ITEM_COUNT; ++i) m_bGift[i] = false;
    m_Popup_Item_Shop.Init_Popup_Item_Shop(this);
    Give_Gift();
}

eng::Node* UI_Item::Get_Popup_Layer() { return m_pScene ? m_pScene->Get_Popup_Layer() : nullptr; }

void UI_Item::Popup_Opened() {
    if (m_pScene) m_pScene->Set_Hide();
    g_Resource.Pause_Music();
}

void UI_Item::Popup_Closed() {
    if (m_pScene) m_pScene->Set_Show();
    g_Resource.Resume_Music();
    UpDate();
}

// Gives at most one gift per call and returns at the first match. At stage index 10 with the
// hammer flag still 0, a count of 2 becomes 7; playing that stage again finds the flag set and
// adds nothing.
void UI_Item::Give_Gift() {
    const int32_t stage = g_Info.Get_Stage_Select();
    for (int i = 0; i < ITEM_COUNT; ++i) {
        const Item_Info& it = kItem[i];
        if (stage != it.gift_stage || (g_Info.*it.gift_get)()) continue;
        // The items are saved before the flag: a kill in between gives the gift again rather
        // than losing it.
        (g_Info.*it.set)((g_Info.*it.get)() + 5);
        g_Info.Save();
        (g_Info.*it.gift_set)(1);
        g_Info.Save_Bonus();
        m_bGift[i] = true;
        return;
    }
}

// Makes the bar once. Its buttons are spaced 95 apart, with centres at x 58.5, 153.5, 248.5 and
// 343.5. The callbacks keep a plain pointer to this object, so it has to outlive the nodes that
// hold them.
void UI_Item::Build() {
    eng::Node* host = m_pScene ? m_pScene->Get_Popup_Layer() : nullptr;
    m_pBar = eng::Sprite::make();
    m_pBar->setContentSize(eng::Size(400, 100));
    m_pBar->setAnchor(0.5f, 0.5f);
    m_pBar->setPosition(kBar_Shown);
    if (host) host->addChild(m_pBar, 10);

    UI_Item* self = this;
    std::vector<eng::MenuItem*> items;
    for (int i = 0; i < ITEM_COUNT; ++i) {
        const eng::Vec2 at(58.5f + 95.0f * static_cast<float>(i), 50);
        eng::Sprite* board = eng::Sprite::withFrame(kBoard[i]);
        board->setPosition(at);
        m_pBar->addChild(board);

        eng::MenuItem* b = Button("btn_item.png", [self](eng::Node* s) { self->Callback_Btn(s); });
        b->setPosition(at);
        // Callback_Btn reads the item number back from this tag.
        b->setTag(i);
        eng::Sprite* icon = eng::Sprite::withFrame(kItem[i].icon);
        icon->setPosition(44.5f, 46);
        b->addChild(icon);
        m_pBadge[i] = eng::Sprite::withFrame("mark_plus.png");
        m_pBadge[i]->setPosition(75, 77);
        m_pBadge[i]->setVisible(false);
        b->addChild(m_pBadge[i]);
        m_Number[i].Init_SPR_Number(m_pBadge[i], 1);
        m_Number[i].Make_Digits(SPR_Number::kInt_Digits);
        m_Number[i].Set_Position(eng::Vec2(23, 23));
        m_Number[i].Set_Scale(0.7f);
        m_Number[i].Set_Visible(false);
        m_pButton[i] = b;
        items.push_back(b);
    }
    m_pMenu = Menu_Ex::createWithArray(items);
    m_pMenu->setPosition(0, 0);
    m_pBar->addChild(m_pMenu, 1);

    // Only an item gifted by this Init_UI_Item gets a highlight. It plays once without looping and
    // hides itself when complete.
    for (int i = 0; i < ITEM_COUNT; ++i) {
        if (!m_bGift[i]) continue;
        eng::Skeleton* gift = eng::Skeleton::make("common_ui.json", "common_ui.atlas", 1.0f);
        gift->setPosition(m_pButton[i]->position());
        gift->setCompleteListener([gift](int, int) { gift->setVisible(false); });
        gift->setAnimation(0, "lingpoint", false);
        m_pBar->addChild(gift, 110);
        m_pGift[i] = gift;
    }
}

// The first show builds the bar; hiding before that does nothing. Each show also redraws the
// counts, which may have changed while the bar was hidden.
void UI_Item::Set_Visible(bool show) {
    if (show && !m_pBar) Build();
    if (!m_pBar) return;
    m_pBar->setVisible(show);
    if (show) UpDate();
}

bool UI_Item::Get_Visible() const { return m_pBar && m_pBar->visible(); }

// Hides button, badge and digits first, so an item that fails Button_Shown simply stays hidden. A
// shown item with count 0 gets the plus badge without digits, while a count of 3 gets the count
// badge with "3".
void UI_Item::UpDate() {
    if (!m_pBar) return;
    const int32_t reached = g_Info.Get_Stage();
    for (int i = 0; i < ITEM_COUNT; ++i) {
        m_pButton[i]->setVisible(false);
        m_pBadge[i]->setVisible(false);
        m_Number[i].Set_Visible(false);
        const int32_t count = Count_Of(i);
        if (!Button_Shown(i, count, reached)) continue;
        m_pButton[i]->setVisible(true);
        m_pBadge[i]->setVisible(true);
        if (count < 1) {
            m_pBadge[i]->setFrame("mark_plus.png");
        } else {
            m_pBadge[i]->setFrame("mark_count.png");
            char text[16];
            std::snprintf(text, sizeof text, "%d", count);
            m_Number[i].Set_Num(text);
            m_Number[i].Set_Visible(true);
        }
    }
}

// The pincers marker copies the held piece's position each frame, which lines up only while both
// share one coordinate space. The weak reference yields null once the sprite is gone, and the
// marker then stays where it was.
void UI_Item::Process(float dt) {
    m_Popup_Item_Shop.Process(dt);
    eng::Node* target = m_Tong_Target.get();
    if (m_pTong && target) m_pTong->setPosition(target->position() - eng::Vec2(13, 13));
}

// Stopping the running actions also drops the callback of an earlier slide, so m_bMoving clears
// only when the latest slide ends. Callback_Btn refuses taps until then. Set_Hide works the same
// way.
void UI_Item::Set_Show() {
    if (!m_pBar) return;
    m_bMoving = true;
    m_pBar->stopAllActions();
    UI_Item* self = this;
    m_pBar->runAction(eng::seq(
        {eng::easeOut(eng::moveTo(0.15f, kBar_Shown), 2), eng::callN([self](eng::Node* n) { self->Callback_Move_End(n); })}));
}

void UI_Item::Set_Hide() {
    if (!m_pBar) return;
    m_bMoving = true;
    m_pBar->stopAllActions();
    UI_Item* self = this;
    m_pBar->runAction(eng::seq(
        {eng::easeIn(eng::moveTo(0.15f, kBar_Hidden), 2), eng::callN([self](eng::Node* n) { self->Callback_Move_End(n); })}));
}

void UI_Item::Callback_Move_End(eng::Node*) { m_bMoving = false; }

void UI_Item::Set_Run(bool run) {
    if (m_pMenu) m_pMenu->setEnabled(run);
}

bool UI_Item::CHK_BackKey() const { return m_State != ITEM_STATE_NONE || m_Popup_Item_Shop.Get_Visible(); }

// A tap counts only when the bar is at rest, no item is in use, no popup shows and the board is in
// its play state. Otherwise an item could start while pieces are still moving or matching.
void UI_Item::Callback_Btn(eng::Node* sender) {
    if (!sender || m_bMoving || m_State != ITEM_STATE_NONE) return;
    if (m_pScene && m_pScene->Is_Popup_Visible()) return;
    Stage* board = m_pScene ? m_pScene->Get_Stage() : nullptr;
    if (!board || board->Get_State() != STAGE_STATE_PLAY) return;
    const int i = sender->tag();
    if (i < 0 || i >= ITEM_COUNT) return;
    g_Resource.Play_Sound("SOUND_BUTTON.wav");
    // Must be stored before Set_State, which picks the aim animation and the hint from it.
    m_Select_Item = i;
    if (Count_Of(i) > 0) {
        Set_State(ITEM_STATE_SELECT);
    } else {
        // The shop takes the item as 4 + i, so the hammer opens it with 4 and the pincers with 7.
        m_Popup_Item_Shop.Set_Visible(true, 4 + i);
    }
}

// All four aim skeletons sit on the same spot and start hidden; Set_State shows the selected one
// alone.
void UI_Item::Build_Aim() {
    eng::Node* host = m_pScene ? m_pScene->Get_Popup_Layer() : nullptr;
    m_pAim_Strip = eng::Sprite::make();
    m_pAim_Strip->setTextureRect(eng::Rect(0, 0, 480, 80));
    m_pAim_Strip->setColor(eng::Color3::black());
    m_pAim_Strip->setAnchor(0.5f, 0);
    m_pAim_Strip->setPosition(240, 0);
    m_pAim_Strip->setOpacity(200);
    if (host) host->addChild(m_pAim_Strip, 10);
    for (int i = 0; i < ITEM_COUNT; ++i) {
        m_pAim[i] = eng::Skeleton::make("game_ui.json", "game_ui.atlas", 1.0f);
        m_pAim[i]->setPosition(60, 40);
        m_pAim[i]->setVisible(false);
        m_pAim_Strip->addChild(m_pAim[i]);
    }
    m_pHint = eng::Label::make("", "Arial", 18);
    m_pHint->setColor(eng::Color3::white());
    m_pHint->setPosition(240, 20);
    m_pAim_Strip->addChild(m_pHint);
    UI_Item* self = this;
    eng::MenuItem* close = Button("btn_x.png", [self](eng::Node* s) { self->Callback_Close(s); });
    close->setScale(0.8f);
    close->setPosition(440, 70);
    m_pAim_Menu = Menu_Ex::createWithArray({close});
    m_pAim_Menu->setPosition(0, 0);
    m_pAim_Strip->addChild(m_pAim_Menu);
}

// Only for the three hammers: m_pStrike has no entry for the pincers. The listener passes on the
// track number, by which Strike_Complete tells the blow from the spark that follows.
void UI_Item::Make_Strike(int item) {
    eng::Skeleton*& strike = m_pStrike[item];
    strike = eng::Skeleton::make("game_ui.json", "game_ui.atlas", 1.0f);
    strike->setAnchor(0.5f, 0.5f);
    UI_Item* self = this;
    strike->setCompleteListener([self](int track, int) { self->Strike_Complete(track); });
    if (eng::Node* host = m_pScene ? m_pScene->Get_Popup_Layer() : nullptr) host->addChild(strike, 11);
}

void UI_Item::Make_Tong() {
    m_pTong = eng::Sprite::withFrame("img_pincers.png");
    m_pTong->setAnchor(0.5f, 0.5f);
    m_pTong->setPosition(13, 13);
    Stage* board = m_pScene ? m_pScene->Get_Stage() : nullptr;
    if (board && board->Get_Layer_Temp()) board->Get_Layer_Temp()->addChild(m_pTong, 100);
}

// Each part is checked on its own, so a repeated call, or one made after a part was built on
// demand, makes only what is still absent. The unplaced flags mark nodes made here ahead of their
// first use.
void UI_Item::Prepare_Use() {
    m_Popup_Item_Shop.Prepare();
    if (!m_pAim_Strip) {
        Build_Aim();
        m_pAim_Strip->setVisible(false);
        m_pAim_Menu->setEnabled(false);
        m_Aim_Unplaced = true;
    }
    for (int i = 0; i < ITEM_TONG; ++i) {
        if (m_pStrike[i]) continue;
        Make_Strike(i);
        m_pStrike[i]->setVisible(false);
        m_Strike_Unplaced[i] = true;
    }
    if (!m_pTong) {
        Make_Tong();
        m_pTong->setVisible(false);
        m_Tong_Unplaced = true;
    }
}

namespace {

// Acts on the first show of a node made ahead and then clears the flag. Nodes made on demand never
// have the flag set and keep the place they were added at.
void Place_Once(eng::Node* node, bool& unplaced) {
    if (!unplaced) return;
    unplaced = false;
    Popup_Util::Place_Last(node);
}

}  // namespace

// Switches the state together with what the player sees and can press. Leaving for ITEM_STATE_NONE
// restores the bar and the menus but does not restart the scene; the callers do that themselves
// with Set_Run(true).
void UI_Item::Set_State(int state) {
    switch (state) {
        case ITEM_STATE_SELECT: {
            if (!m_pAim_Strip) Build_Aim();
            Place_Once(m_pAim_Strip, m_Aim_Unplaced);
            m_State = ITEM_STATE_SELECT;
            // Touch_Cell takes an empty m_pSlot to mean that the pincers have no first piece yet,
            // so a cell left from an earlier use must be cleared here.
            m_pSlot = m_pSlot_Sub = nullptr;
            m_pBlock = m_pBlock_Sub = nullptr;
            if (m_pScene) m_pScene->Set_Run(false);
            m_pAim_Strip->setVisible(true);
            m_pAim_Menu->setEnabled(true);
            if (m_pBar) m_pBar->setVisible(false);
            if (m_pMenu) m_pMenu->setEnabled(false);
            if (m_pScene && m_pScene->Get_Main_Menu()) m_pScene->Get_Main_Menu()->setVisible(false);
            for (eng::Skeleton* a : m_pAim) a->setVisible(false);
            m_pAim[m_Select_Item]->setVisible(true);
            m_pAim[m_Select_Item]->setAnimation(0, kItem[m_Select_Item].aim, true);
            const char* hint = g_TEXT.Get_Text(kItem[m_Select_Item].hint);
            m_pHint->setText(hint ? hint : "");
            break;
        }
        case ITEM_STATE_USE:
            // Set before Start_Strike, because the end callbacks return at once in any other
            // state.
            m_State = ITEM_STATE_USE;
            if (m_pAim_Menu) m_pAim_Menu->setEnabled(false);
            Start_Strike();
            break;
        default:
            m_State = ITEM_STATE_NONE;
            if (m_pAim_Strip) {
                m_pAim_Strip->setVisible(false);
                m_pAim_Menu->setEnabled(false);
            }
            if (m_pBar) m_pBar->setVisible(true);
            if (m_pMenu) m_pMenu->setEnabled(true);
            if (m_pScene && m_pScene->Get_Main_Menu()) m_pScene->Get_Main_Menu()->setVisible(true);
            break;
    }
}

// Lowers the count by one but not below 0, then redraws the bar. Nothing is saved here;
// Start_Strike saves after calling this.
void UI_Item::Spend(int item) {
    (g_Info.*kItem[item].set)(Count_Of(item) > 0 ? Count_Of(item) - 1 : 0);
    Stage* board = m_pScene ? m_pScene->Get_Stage() : nullptr;
    if (board) board->Find_Match_Reset();
    UpDate();
}

// A hammer plays its strike over the cell, and the pincers slide two sprites across each other.
// Either way the effect waits for the end callback, while the count drops now.
void UI_Item::Start_Strike() {
    Stage* board = m_pScene ? m_pScene->Get_Stage() : nullptr;
    const int item = m_Select_Item;
    if (item != ITEM_TONG) {
        if (!m_pStrike[item]) Make_Strike(item);
        eng::Skeleton* strike = m_pStrike[item];
        Place_Once(strike, m_Strike_Unplaced[item]);
        // The strike hangs in the popup layer, not on the board, so the camera offset is added to
        // the cell's position: a cell at x 200 with camera x -30 puts the strike at 170.
        const float cx = board ? board->Get_Camera_X() : 0, cy = board ? board->Get_Camera_Y() : 0;
        strike->setPosition(m_pSlot->Get_Pos_X() + cx, m_pSlot->Get_Pos_Y() + cy);
        strike->setVisible(true);
        strike->setAnimation(0, kItem[item].strike, false);
        if (!strike->hasAnimation(kItem[item].strike)) {
            // No strike to wait for: the item acts on the next frame.
            UI_Item* self = this;
            strike->runAction(eng::call([self] { self->Strike_Complete(0); }));
        }
        Spend(item);
    } else {
        m_pBlock = m_pSlot ? m_pSlot->Get_Block() : nullptr;
        m_pBlock_Sub = m_pSlot_Sub ? m_pSlot_Sub->Get_Block() : nullptr;
        eng::Sprite* a = m_pBlock ? m_pBlock->Get_SPR() : nullptr;
        eng::Sprite* b = m_pBlock_Sub ? m_pBlock_Sub->Get_SPR() : nullptr;
        UI_Item* self = this;
        if (a && b) {
            // Both positions are read before either move starts, so each sprite heads for the
            // other's starting point. Only the sprites move here; Callback_Slot_Sub_End swaps the
            // pieces themselves.
            const eng::Vec2 pa = a->position(), pb = b->position();
            a->runAction(eng::seq({eng::moveTo(0.35f, pb), eng::callN([self](eng::Node* n) { self->Callback_Slot_End(n); })}));
            b->runAction(
                eng::seq({eng::moveTo(0.35f, pa), eng::callN([self](eng::Node* n) { self->Callback_Slot_Sub_End(n); })}));
            eng::log("===>> UI_Item : pincers [%d, %d] <-> [%d, %d]", m_pBlock->Get_Col(), m_pBlock->Get_Row(),
                     m_pBlock_Sub->Get_Col(), m_pBlock_Sub->Get_Row());
        } else if (m_pAim_Strip) {
            // With a sprite absent there is no slide to wait for. The strip runs the end callback
            // instead, or the state would stay at ITEM_STATE_USE and the scene stopped.
            m_pAim_Strip->runAction(eng::callN([self](eng::Node* n) { self->Callback_Slot_Sub_End(n); }));
        }
        Spend(item);
    }
    // Saved before the effect runs, so quitting during the animation does not return the item.
    g_Info.Save();
}

// Track 0 is the blow: it applies the item, then starts the spark on track 1, and the end of that
// hides the skeleton. Use_Item sets the state back to none, so a second track 0 completion is
// ignored.
void UI_Item::Strike_Complete(int track) {
    eng::Skeleton* strike = m_Select_Item < ITEM_TONG ? m_pStrike[m_Select_Item] : nullptr;
    if (track == 0) {
        if (m_State != ITEM_STATE_USE) return;
        Use_Item(m_Select_Item);
        if (strike) strike->setAnimation(1, "spark", false);
        return;
    }
    if (strike) strike->setVisible(false);
}

void UI_Item::Callback_Slot_End(eng::Node*) { eng::log("===>> UI_Item : pincers first piece arrived"); }

// Completes the pincers swap. The first piece's callback only logs, since both moves take 0.35 s
// and one of them is enough to finish the job.
void UI_Item::Callback_Slot_Sub_End(eng::Node*) {
    if (m_State != ITEM_STATE_USE) return;
    if (m_pBlock && m_pBlock_Sub && m_pSlot && m_pSlot_Sub) {
        // The second piece's position is kept first because the next lines overwrite it. With
        // pieces at x 100 and 160, the second moves to 100 and the first then gets the saved 160.
        const float x = m_pBlock_Sub->Get_Pos_X(), y = m_pBlock_Sub->Get_Pos_Y();
        m_pBlock_Sub->Set_Slot(m_pSlot, false);
        m_pBlock_Sub->Set_Position(m_pBlock->Get_Pos_X(), m_pBlock->Get_Pos_Y());
        m_pBlock->Set_Slot(m_pSlot_Sub, false);
        m_pBlock->Set_Position(x, y);
        if (m_pBlock->Get_SPR()) m_pBlock->Get_SPR()->setLocalZ(1);
        if (m_pBlock_Sub->Get_SPR()) m_pBlock_Sub->Get_SPR()->setLocalZ(1);
    }
    if (m_pTong) m_pTong->setVisible(false);
    m_Tong_Target.reset();
    Use_Item(ITEM_TONG);
}

// Applies the item to the board, ends the use and restarts the scene. The hammers always send a
// present board into matching, even when the cell has no piece, while the pincers depend on the
// swap making a match.
void UI_Item::Use_Item(int item) {
    Stage* board = m_pScene ? m_pScene->Get_Stage() : nullptr;
    CBlock* piece = m_pSlot ? m_pSlot->Get_Block() : nullptr;
    if (item != ITEM_TONG) {
        if (piece) {
            if (item == ITEM_HAMMER_COLOR) {
                piece->Set_Target_Bomb(piece->Get_Bomb());
                if (m_pScene) m_pScene->Set_Effect_Core(piece);
            } else {
                if (Takes_Hit(piece)) {
                    piece->CHK_Slot_Match(piece);
                } else {
                    piece->Set_Match(1);
                }
                // The cross effect is added to the plain hit, whichever way the piece took it.
                if (item == ITEM_HAMMER_CROSS && m_pScene) {
                    m_pScene->Set_Effect_Small_Cross(piece->Get_Pos_X(), piece->Get_Pos_Y(), piece, true);
                }
            }
        }
        if (board) {
            board->Set_Delay_Match_Run(0.05f);
            board->Set_State(STAGE_STATE_MATCH);
            board->Camera_Shake(-0.1f);
        }
        Set_State(ITEM_STATE_NONE);
        if (m_pScene) m_pScene->Set_Item_Used(1);
        g_Resource.Play_Sound("SOUND_BLOCK_EXPLOSION_BOMB.wav");
        if (m_pScene) m_pScene->Set_Run(true);
        return;
    }
    // A swap that makes no match leaves the board's state alone. Nothing here moves the pieces
    // back, and the item still counts as used.
    if (board && board->Match()) board->Set_State(STAGE_STATE_MATCH);
    Set_State(ITEM_STATE_NONE);
    if (m_pScene) {
        m_pScene->Set_Item_Used(1);
        m_pScene->Set_Run(true);
    }
}

// Ignored touches leave the aim open for another try. The pincers need two different cells: the
// first is held, touching it again does nothing, and a second one starts the use. They need not be
// neighbours.
void UI_Item::Touch_Cell(Slot* cell) {
    if (m_State != ITEM_STATE_SELECT || !cell || cell->Get_Use() != 1) return;
    CBlock* piece = cell->Get_Block();
    if (!piece) return;
    switch (m_Select_Item) {
        case ITEM_TONG:
            if (piece->Get_Kind() == BLOCK_KIND_ARTIFACT) return;
            if (!m_pSlot) {
                Set_Slot(cell);
            } else if (cell != m_pSlot) {
                Set_Slot_Sub(cell);
                Set_State(ITEM_STATE_USE);
            }
            return;
        case ITEM_HAMMER_COLOR:
            // The colour hammer takes only a loose, uncovered piece of kind 1 to 6. The other two
            // hammers accept whatever piece the cell holds.
            if (piece->Get_Fix() || piece->Get_Overlap_Kind() != 0 || piece->Get_Kind() < 1 || piece->Get_Kind() > 6) return;
            break;
        default: break;
    }
    Set_Slot(cell);
    Set_State(ITEM_STATE_USE);
}

// For a hammer this only stores the cell. For the pincers it also lifts the piece to z 10 above
// its neighbours; Lower_Tong_Piece on cancel, or Callback_Slot_Sub_End after the swap, must set it
// back to 1.
void UI_Item::Set_Slot(Slot* cell) {
    m_pSlot = cell;
    if (m_Select_Item != ITEM_TONG || !cell || !cell->Get_Block()) return;
    eng::Sprite* spr = cell->Get_Block()->Get_SPR();
    if (spr) spr->setLocalZ(10);
    Set_Effect_Tong(spr);
}

void UI_Item::Set_Slot_Sub(Slot* cell) { m_pSlot_Sub = cell; }

// A null target changes nothing, so an earlier marker stays as it was. Process moves the marker
// onto the target from here on.
void UI_Item::Set_Effect_Tong(eng::Sprite* target) {
    if (!target) return;
    if (!m_pTong) Make_Tong();
    Place_Once(m_pTong, m_Tong_Unplaced);
    m_Tong_Target = eng::Weak<eng::Node>(target);
    m_pTong->setVisible(true);
}

void UI_Item::Lower_Tong_Piece() {
    CBlock* piece = m_pSlot ? m_pSlot->Get_Block() : nullptr;
    if (piece && piece->Get_SPR()) piece->Get_SPR()->setLocalZ(1);
}

// Closes one thing at a time: an open shop goes first, and only otherwise is the aim cancelled.
// Cancelling spends nothing, as the count drops only in Start_Strike.
void UI_Item::Callback_Close(eng::Node*) {
    g_Resource.Play_Sound("SOUND_BUTTON.wav");
    if (m_Popup_Item_Shop.Get_Visible()) {
        m_Popup_Item_Shop.Set_Visible(false, 0);
        return;
    }
    // Once the strike has started the item is spent and acts: no cancel then.
    if (m_State != ITEM_STATE_SELECT) return;
    // Only the pincers lift a piece while aiming, so only they have one to put back.
    if (m_Select_Item == ITEM_TONG) Lower_Tong_Piece();
    Set_State(ITEM_STATE_NONE);
    if (m_pScene) m_pScene->Set_Run(true);
    if (m_pTong) m_pTong->setVisible(false);
    m_Tong_Target.reset();
}
