/*
 * Offers two jewel packs on cards: card 0 is chosen at each opening from the price the player
 * could not pay, card 1 stays the same. Opening and closing are reported to the owner popup, which
 * can hide and return around the offer. A buy button starts a purchase through Purchase_Flow, and
 * Process, called by the owner, collects the result and passes the new jewel total on. The offer
 * stays open after a purchase until it is closed.
 */
#include "Popup_Jewel_Quick.h"

#include "Host_Call.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Popup_Host.h"
#include "Popup_Util.h"
#include "Purchase_Flow.h"
#include "engine/actions.h"
#include "engine/runtime.h"
#include "engine/skeleton.h"

namespace {
using namespace Popup_Util;

constexpr int32_t kBest_Product = 1;  // the 1,400-jewel pack, always on card 1

// Pictures for one product, used by index, so the entries must keep the store's product order,
// which is not the order of size.
struct Pack_Art {
    const char* icon;
    const char* amount;
};
// By product.
const Pack_Art kPack_Art[Purchase_Flow::PACK_COUNT] = {
    {"img_jewel_02.png", "text_110.png"}, {"img_jewel_04.png", "text_1400.png"}, {"img_jewel_01.png", "text_10.png"},
    {"img_jewel_01.png", "text_50.png"},  {"img_jewel_03.png", "text_360.png"},
};

// Card centres at x 110 and 310, used for both the card and its button.
float Card_X(int m) { return 110.0f + 200.0f * static_cast<float>(m); }
}  // namespace

Popup_Jewel_Quick::Popup_Jewel_Quick() = default;

Popup_Jewel_Quick::~Popup_Jewel_Quick() = default;

// Must run before Prepare or the first opening: Build asks the owner for the layer and the scene.
void Popup_Jewel_Quick::Init_Popup_Jewel_Quick(Popup_Holder* owner) {
    m_pOwner = owner;
    m_pFrame_Cache = &eng::rt().frames();
}

// Starts no animation; the loops wait for the first opening.
void Popup_Jewel_Quick::Prepare() {
    if (m_Panel.Is_Built()) return;
    Build();
    m_Panel.Made_Ahead();
}

// Each limit is the size of the pack returned: 49 gives product 3 (50 jewels), 111 gives product 4
// (360). Zero or less gives the smallest pack, and above 1,400 it is still product 1, though that
// no longer covers the price.
int32_t Popup_Jewel_Quick::Just_Enough_Product(int32_t need) {
    if (need <= 10) return 2;
    if (need <= 50) return 3;
    if (need <= 110) return 0;
    if (need <= 360) return 4;
    return 1;
}

void Popup_Jewel_Quick::Build() {
    eng::Node* parent = m_pOwner ? m_pOwner->Get_Popup_Layer() : nullptr;
    // On a stage the offer goes to z 102, the same level the item shop uses there.
    const int z = m_pOwner && m_pOwner->Get_Popup_Scene() == Popup_Scene::Stage ? 102 : 100;
    eng::Sprite* panel = Make_Panel(parent, z, 420, 320, eng::Vec2(240, 430), 0);
    Make_Label(panel, Text(19), 20, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 312), 0, 1000);

    Popup_Jewel_Quick* self = this;
    // Card 0 is built with product 2 only to have a picture; Set_Visible swaps in the chosen pack.
    for (int m = 0; m < 2; ++m) {
        Info_Jewel_Quick_Slot& card = m_Card[m];
        card.m_pCard = Make_Sprite(panel, "board_quickshop.png", eng::Vec2(Card_X(m), 140));
        if (m == 1) Make_Sprite(card.m_pCard, "board_quickshop_best_bg.png", eng::Vec2(95.5f, 128));
        card.m_pIcon = m == 1 ? Make_Sprite(card.m_pCard, "img_jewel_04.png", eng::Vec2(95.5f, 170))
                              : Make_Sprite(card.m_pCard, kPack_Art[2].icon, eng::Vec2(95.5f, 170));
        card.m_pIcon->setScale(1.5f);
        if (m == 1) {
            eng::Skeleton* sparkle = eng::Skeleton::make("common_ui.json", "common_ui.atlas", 1.0f);
            sparkle->setPosition(39, 30);
            card.m_pIcon->addChild(sparkle);
            m_pSparkle = sparkle;
        }
        card.m_pAmount = Make_Sprite(card.m_pCard, m == 1 ? "text_1400.png" : kPack_Art[2].amount, eng::Vec2(95.5f, 115));
        if (m == 0) {
            card.m_pTop_Mark = Make_Sprite(card.m_pCard, "mark_justenough.png", eng::Vec2(0, 253));
            card.m_pTop_Mark->setAnchor(0, 1);
            card.m_pBonus = eng::Sprite::make();
            card.m_pBonus->setVisible(false);
            card.m_pCard->addChild(card.m_pBonus);
        } else {
            card.m_pTop_Mark = Make_Sprite(card.m_pCard, "mark_best.png", eng::Vec2(35, 220));
            card.m_pBonus = Make_Sprite(card.m_pCard, "mark_bonus_40per.png", eng::Vec2(0, 0));
        }
        card.m_pBonus->setAnchor(0.5f, 1);
        card.m_pBonus->setPosition(115, 253);

        eng::SpriteItem* buy = Make_Item("btn_yellow.png", [self](eng::Node* sender) { self->Callback_Jewel(sender); });
        buy->setPosition(Card_X(m), 56);
        // The tag is the card, not the product, because the product on card 0 changes between
        // openings.
        buy->setTag(m);
        buy->setScale(0.9f);
        card.m_pPrice = Make_Label(buy, "", 24, kText_Brown, eng::Vec2(0.5f, 0.5f), eng::Vec2(90, 35));
        m_pMark[m] = eng::Sprite::make();
        m_pMark[m]->setAnchor(0, 0);
        m_pMark[m]->setPosition(150, 35);
        m_pMark[m]->setVisible(false);
        buy->addChild(m_pMark[m]);
        m_pBuy[m] = buy;
    }
    m_pClose = Make_Item("btn_x.png", [self](eng::Node* sender) { self->Callback_Close(sender); });
    m_pClose->setPosition(405, 320);
    Menu_Ex* menu = Menu_Ex::create(m_pBuy[0], m_pBuy[1], m_pClose, nullptr);
    menu->setAnchor(0, 0);
    menu->setPosition(0, 0);
    panel->addChild(menu, 1);
    // No end-of-slide step is given, since this panel closes at once and Set_Visible tells the
    // owner itself.
    m_Panel.Init(panel, menu);
}

// Needs Build first, as it uses the cards and marks. The flag matters because these actions never
// end: without it each opening would add another set to the same sprites.
void Popup_Jewel_Quick::Start_Loops() {
    if (m_bLooping) return;
    m_bLooping = true;
    if (m_pSparkle) m_pSparkle->setAnimation(0, "jewbl", true);
    m_Card[1].m_pTop_Mark->runAction(eng::forever(eng::seq({eng::scaleTo(0.3f, 1.1f), eng::scaleTo(0.2f, 0.9f)})));
    // Both marks pulse even while hidden, so Set_Mark only has to switch visibility.
    for (eng::Sprite* mark : m_pMark) {
        mark->runAction(eng::forever(eng::seq({eng::scaleTo(0.5f, 1.3f), eng::scaleTo(0.3f, 1.1f)})));
    }
}

// Only 20 and 30 have a picture. Any other percentage must hide the mark, or card 0 would keep the
// one from the product it showed before.
void Popup_Jewel_Quick::Set_Mark(int card, int32_t product) {
    const int32_t percent = g_Info.GS_Jewel_Percent(Purchase_Flow::Bonus_Slot(product));
    eng::Sprite* mark = m_pMark[card];
    if (percent == 20) {
        mark->setFrame("mark_jewel_20per.png");
        mark->setVisible(true);
    } else if (percent == 30) {
        mark->setFrame("mark_jewel_30per.png");
        mark->setVisible(true);
    } else {
        mark->setVisible(false);
    }
}

// When closing, need is ignored. When opening, the cards are filled before the owner hears of it.
void Popup_Jewel_Quick::Set_Visible(bool show, int32_t need) {
    if (!show) {
        // Only an offer that shows has an owner to give back.
        if (!m_Panel.Close_Now()) return;
        if (m_pOwner) m_pOwner->Popup_Closed();
        return;
    }
    if (!m_Panel.Is_Built()) Build();
    Start_Loops();
    m_Panel.Open();
    Set_Tag_Text(m_Panel.Get_Panel(), 1000, 19);

    // Remembered for Callback_Jewel, so the pack bought is the pack on display.
    m_Product = Just_Enough_Product(need);
    m_Card[0].m_pIcon->setFrame(kPack_Art[m_Product].icon);
    m_Card[0].m_pAmount->setFrame(kPack_Art[m_Product].amount);
    m_Card[0].m_pPrice->setText(g_Info.Get_Price_Item(m_Product));
    Set_Mark(0, m_Product);
    m_Card[1].m_pIcon->setFrame(kPack_Art[kBest_Product].icon);
    m_Card[1].m_pAmount->setFrame(kPack_Art[kBest_Product].amount);
    m_Card[1].m_pPrice->setText(g_Info.Get_Price_Item(kBest_Product));
    Set_Mark(1, kBest_Product);

    // An owner such as the item shop hides its own panel in this call.
    if (m_pOwner) m_pOwner->Popup_Opened();
}

bool Popup_Jewel_Quick::Get_Visible() const { return m_Panel.Is_Shown(); }

// Any tag other than the two cards, or no sender, starts nothing.
void Popup_Jewel_Quick::Callback_Jewel(eng::Node* sender) {
    Play_Button();
    const int card = sender ? sender->tag() : -1;
    if (card != 0 && card != 1) return;
    Purchase_Flow::Start(card == 0 ? m_Product : kBest_Product, &m_Select_Product);
}

// Leaves a pending purchase alone; Process goes on polling it after the offer has closed.
void Popup_Jewel_Quick::Callback_Close(eng::Node*) {
    Play_Button();
    Set_Visible(false, 0);
}

// Depends on the owner calling it every frame, also while the offer is closed, or a finished
// purchase would go unnoticed.
void Popup_Jewel_Quick::Process(float dt) {
    if (!m_Panel.Is_Built()) return;
    if (Purchase_Flow::Poll(&m_Select_Product, dt) == Purchase_Flow::PRODUCT_NONE) return;
    Toast(Text(89).c_str());
    // The owner gets the new total, not the amount bought, so it can set its display directly.
    if (m_pOwner) m_pOwner->Jewels_Changed(g_Info.Get_Jewel());
}
