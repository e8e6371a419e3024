/*
 * Draws a strip holding either a row of ranking cards or a login offer, and switches between the
 * two by the sign-in state. Init_Popup_Rank has to come first, since it stores the parent and
 * makes the scroll layer that the cards are added to. Each bar is built once, by Prepare or at its
 * first showing, and then reused. Set_Visible(true) leads to Set_Rank, which collects the scores
 * of m_Stage, sorts them and writes them into the fixed cards; touches and frame time go straight
 * to m_Slid.
 */
#include "Popup_Rank.h"

#include <cstdlib>

#include "CResource.h"
#include "Host_Call.h"
#include "Menu_Ex.h"
#include "Popup_Facebook.h"
#include "Popup_Host.h"
#include "Popup_Util.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace {
using namespace Popup_Util;

const char* const kMedal[3] = {"mark_no1.png", "mark_no2.png", "mark_no3.png"};

eng::Sprite* Make_Bar(eng::Node* parent) {
    eng::Sprite* bar = eng::Sprite::make();
    bar->setTextureRect(eng::Rect(0, 0, 480, 80));
    bar->setColor(eng::Color3::black());
    bar->setOpacity(200);
    bar->setAnchor(0.5f, 0);
    bar->setPosition(240, 0);
    if (parent) parent->addChild(bar, 100);
    return bar;
}
}  // namespace

// A three-way compare: scores come from other players and a subtraction could overflow.
int compareRank(const void* a, const void* b) {
    // With sa = 50 and sb = 80 the result is 1 - 0 = 1, which puts the 80 first; equal scores give
    // 0.
    const int32_t sa = static_cast<const Player_Sort*>(a)->m_Score;
    const int32_t sb = static_cast<const Player_Sort*>(b)->m_Score;
    return (sb > sa) - (sb < sa);
}

Popup_Rank::Popup_Rank() = default;

Popup_Rank::~Popup_Rank() = default;

void Popup_Rank::Init_Popup_Rank(eng::Node* parent, Main_Popup_Host* map, Stage_Popup_Host* stage) {
    m_pParent = parent;
    // The cast gives both branches the type Scene_Popup_Host*. With both owners null m_pHost is
    // null, and Callback_Connect then does nothing.
    m_pHost = map ? static_cast<Scene_Popup_Host*>(map) : stage;
    m_pFrame_Cache = &eng::rt().frames();
    m_pScroll_Layer = eng::create<eng::Layer>();
    // The layer is a sibling of the bars, above their z of 100, so hiding the ranking bar does not
    // hide the cards; the layer is switched separately.
    if (m_pParent) m_pParent->addChild(m_pScroll_Layer, 110);
    m_Slid.Init_LINE_SLID(m_pScroll_Layer, 0, -600);
}

void Popup_Rank::Prepare() {
    if (!m_pRank_Bar) {
        Build_Rank_Bar();
        m_pRank_Bar->setVisible(false);
    }
    if (!m_pConnect_Bar) {
        Build_Connect_Bar();
        m_pConnect_Bar->setVisible(false);
    }
}

// bar refers to the member that build fills, so it is valid after the call. A bar just built is
// already last among its equals; one made by Prepare is moved there once, at its first showing.
void Popup_Rank::Show_Bar(eng::Sprite*& bar, bool& placed, void (Popup_Rank::*build)()) {
    if (!bar) {
        (this->*build)();
    } else if (!placed) {
        Place_Last(bar);
    }
    placed = true;
    bar->setVisible(true);
}

void Popup_Rank::Set_Stage(int32_t stage) { m_Stage = stage; }

void Popup_Rank::Set_Visible(bool show) {
    // An explicit show or hide cancels a pending return, which is why Set_Covered sets the flag
    // after its own call of Set_Visible(false).
    m_bCovered = false;
    if (show) {
        Set_Rank(IsFaceBook());
        return;
    }
    if (m_pConnect_Bar) m_pConnect_Bar->setVisible(false);
    if (m_pRank_Bar) m_pRank_Bar->setVisible(false);
    if (m_pScroll_Layer) m_pScroll_Layer->setVisible(false);
}

void Popup_Rank::Set_Covered(bool covered) {
    if (covered) {
        // A strip that was not showing is not marked for return, and a repeated cover leaves the
        // first mark as it was.
        if (!Get_Visible()) return;
        Set_Visible(false);
        m_bCovered = true;
        return;
    }
    if (m_bCovered) Set_Visible(true);
}

bool Popup_Rank::Get_Visible() const {
    return (m_pConnect_Bar && m_pConnect_Bar->visible()) || (m_pRank_Bar && m_pRank_Bar->visible());
}

void Popup_Rank::Build_Rank_Bar() {
    m_pRank_Bar = Make_Bar(m_pParent);
    Make_Label(m_pRank_Bar, "", 18, eng::Color3::white(), eng::Vec2(0, 0.5f), eng::Vec2(5, 92), 0, TITLE_TAG);
    for (int p = 0; p < CARD_COUNT; ++p) {
        Info_Rank_Play& card = m_Rank[p];
        card.m_pCard = eng::Sprite::make();
        // Cards start at x = 40, 200, 360 and so on, so three steps fill the 480 wide bar.
        card.m_pCard->setPosition(static_cast<float>(p) * CARD_STEP + 40, 40);
        card.m_pCard->setVisible(false);
        m_pScroll_Layer->addChild(card.m_pCard);
        card.m_pFrame = Make_Sprite(card.m_pCard, "frame_photo.png", eng::Vec2(25, 25));
        card.m_pFrame->setAnchor(0.5f, 0.5f);
        if (p < 3) card.m_pMedal = Make_Sprite(card.m_pCard, kMedal[p], eng::Vec2(45, 45));
        // Card p keeps place p + 1 for good: ranking changes who is written on a card, not the
        // order of the cards. Cards after the third have a null m_pMedal.
        card.m_pPlace = Make_Label(card.m_pCard, Number(p + 1), 14, eng::Color3::white(), eng::Vec2(0, 0.5f), eng::Vec2(62, 45));
        card.m_pName = Make_Label(card.m_pCard, "", 14, eng::Color3::white(), eng::Vec2(0, 0.5f), eng::Vec2(62, 25));
        card.m_pScore = Make_Label(card.m_pCard, "", 14, eng::Color3::white(), eng::Vec2(0, 0.5f), eng::Vec2(62, 5));
    }
}

void Popup_Rank::Build_Connect_Bar() {
    m_pConnect_Bar = Make_Bar(m_pParent);
    Make_Sprite(m_pConnect_Bar, "icon_hana.png", eng::Vec2(40, 40));
    Make_Label(m_pConnect_Bar, Text(99), 18, eng::Color3::white(), eng::Vec2(0, 0.5f), eng::Vec2(80, 40));
    Popup_Rank* self = this;
    m_pConnect = Make_Item("btn_facebook.png", [self](eng::Node* sender) { self->Callback_Connect(sender); });
    m_pConnect->setPosition(370, 40);
    Make_Label(m_pConnect, Text(6), 20, eng::Color3::white(), eng::Vec2(1, 0.5f), eng::Vec2(175, 35));
    Menu_Ex* menu = Menu_Ex::create(m_pConnect, nullptr);
    menu->setAnchor(0, 0);
    menu->setPosition(0, 0);
    m_pConnect_Bar->addChild(menu, 1);
}

void Popup_Rank::Set_Rank(bool signedIn) {
    if (!signedIn) {
        // Once this flag is set the bar exists, so the pointer needs no check of its own.
        if (m_Rank_Placed) {
            m_pRank_Bar->setVisible(false);
            m_pScroll_Layer->setVisible(false);
        }
        Show_Bar(m_pConnect_Bar, m_Connect_Placed, &Popup_Rank::Build_Connect_Bar);
        return;
    }
    if (m_pConnect_Bar) m_pConnect_Bar->setVisible(false);
    Show_Bar(m_pRank_Bar, m_Rank_Placed, &Popup_Rank::Build_Rank_Bar);
    m_pScroll_Layer->setVisible(true);
    Set_Tag_Text(m_pRank_Bar, TITLE_TAG, 23);

    // Entries the loop does not fill keep index 0 and score 0, so they sort behind every positive
    // score and their cards are hidden below.
    Player_Sort sort[CARD_COUNT];
    // Guards the index into m_Score. With a stage out of range nothing is collected, all the cards
    // are hidden and m_Count is 0.
    const bool stageValid = m_Stage >= 0 && m_Stage < Facebook_Info::STAGE_COUNT;
    if (!stageValid) eng::log("===>> Popup_Rank : no stage %d to rank", m_Stage);
    for (int i = 0; stageValid && i < CARD_COUNT; ++i) {
        const Facebook_Info* f = g_Resource.Get_Facebook_Info(i);
        // The list ends at the first missing entry or the first with stage -1; entries after it
        // are not read.
        if (!f || f->m_Stage == -1) break;
        sort[i].m_Index = i;
        // A negative score is no score.
        sort[i].m_Score = f->m_Score[m_Stage] > 0 ? f->m_Score[m_Stage] : 0;
    }
    // qsort promises no order among equal scores, so tied friends may swap places between two
    // showings.
    std::qsort(sort, CARD_COUNT, sizeof(Player_Sort), compareRank);

    m_Count = 0;
    for (int p = 0; p < CARD_COUNT; ++p) {
        Info_Rank_Play& card = m_Rank[p];
        const Facebook_Info* f = g_Resource.Get_Facebook_Info(sort[p].m_Index);
        if (sort[p].m_Score <= 0 || !f) {
            card.m_pCard->setVisible(false);
            continue;
        }
        g_Resource.Get_Texture(card.m_pCard, f->m_ID);
        card.m_pName->setText(f->m_Name);
        card.m_pScore->setText(Number(sort[p].m_Score));
        card.m_pCard->setVisible(true);
        ++m_Count;
    }
    eng::log("===>> Friend_Count : %d", m_Count);
    // The bar's width less that of the shown cards: five cards give 480 - 800 = -320, three give
    // 0, two give 160.
    m_Slid.Set_Width_Sliding(480.0f - static_cast<float>(m_Count) * CARD_STEP);
}

void Popup_Rank::Touch_Down(eng::Vec2 point) { m_Slid.Touch_Down(point); }

void Popup_Rank::Touch_Move(eng::Vec2 point) { m_Slid.Touch_Move(point); }

void Popup_Rank::Touch_Up(eng::Vec2 point) { m_Slid.Touch_Up(point); }

void Popup_Rank::Process(float dt) {
    if (m_Rank_Placed) m_Slid.Process(dt);
}

void Popup_Rank::Callback_Connect(eng::Node*) {
    if (Popup_Facebook* login = m_pHost ? m_pHost->Get_Popup_Facebook() : nullptr) login->Set_Visible(true);
}
