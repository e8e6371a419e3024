/*
 * Lists the jewel packs in rows where row number, button tag and store product are all the same
 * number. Opening slides the panel in and reads prices and bonus percentages afresh. A buy button
 * only starts a purchase; Process picks up the outcome on a later frame, using m_Select_Product as
 * the state shared between Purchase_Flow's Start and Poll. The host is hidden at opening and shown
 * again only when the closing slide has ended.
 */
#include "Popup_Jewel.h"

#include "Host_Call.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Popup_Host.h"
#include "Popup_Util.h"
#include "Purchase_Flow.h"
#include "engine/actions.h"
#include "engine/runtime.h"

namespace {
using namespace Popup_Util;

// Pictures for one row. Build makes no sprite for a null badge, so a row's m_pBonus may stay null.
struct Row_Art {
    const char* icon;
    const char* amount;
    const char* bonus;   // null: no badge
    const char* corner;  // null: no corner badge
};
// By product: the badges are art only; what is credited depends on the configured bonus.
const Row_Art kRow_Art[Popup_Jewel::ROW_COUNT] = {
    {"img_jewel_02.png", "text_110.png", "mark_bonus_10per.png", "mark_hot.png"},
    {"img_jewel_04.png", "text_1400.png", "mark_bonus_40per.png", "mark_best.png"},
    {"img_jewel_01.png", "text_10.png", nullptr, nullptr},
    {"img_jewel_01.png", "text_50.png", nullptr, nullptr},
    {"img_jewel_03.png", "text_360.png", "mark_bonus_20per.png", nullptr},
};

// Five rows 92 apart, from 427 down to 59.
float Row_Y(int i) { return 427.0f - 92.0f * static_cast<float>(i); }
}  // namespace

Popup_Jewel::Popup_Jewel() = default;

Popup_Jewel::~Popup_Jewel() = default;

void Popup_Jewel::Init_Popup_Jewel(Main_Popup_Host* host) {
    m_pHost = host;
    m_pFrame_Cache = &eng::rt().frames();
}

// Price labels start empty and the percentage marks start without a picture, hidden; Set_Visible
// fills both.
void Popup_Jewel::Build() {
    eng::Sprite* panel = Make_Panel(m_pHost ? m_pHost->Get_Popup_Layer() : nullptr, 100, 420, 510, kSlide_Rest, 1);
    Make_Label(panel, Text(18), 20, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 515), 0, 1000);

    Popup_Jewel* self = this;
    std::vector<eng::MenuItem*> items;
    for (int i = 0; i < ROW_COUNT; ++i) {
        Info_Jewel_Shop_Slot& row = m_Row[i];
        const Row_Art& art = kRow_Art[i];
        row.m_pBoard = Make_Sprite(panel, "board_text.png", eng::Vec2(210, Row_Y(i)));
        row.m_pIcon = Make_Sprite(row.m_pBoard, art.icon, eng::Vec2(50, 44));
        row.m_pAmount = Make_Sprite(row.m_pBoard, art.amount, eng::Vec2(160, 41));
        if (art.bonus) {
            row.m_pBonus = Make_Sprite(row.m_pBoard, art.bonus, eng::Vec2(160, 88));
            row.m_pBonus->setAnchor(0.5f, 1);
        }
        if (art.corner) {
            eng::Sprite* corner = Make_Sprite(row.m_pBoard, art.corner, eng::Vec2(15, 75));
            // Bobs between y 77 and y 70 for as long as the badge exists, 1.2 seconds a round.
            corner->runAction(
                eng::forever(eng::seq({eng::moveTo(0.5f, eng::Vec2(15, 77)), eng::moveTo(0.7f, eng::Vec2(15, 70))})));
        }

        eng::SpriteItem* buy = Make_Item("btn_yellow.png", [self](eng::Node* sender) { self->Callback_Jewel(sender); });
        buy->setPosition(320, Row_Y(i));
        // Doubles as the product passed to Purchase_Flow, so reordering rows here would sell the
        // wrong pack.
        buy->setTag(i);
        buy->setScale(0.7f);
        row.m_pPrice = Make_Label(buy, "", 24, kText_Brown, eng::Vec2(0.5f, 0.5f), eng::Vec2(90, 35));
        m_pMark[i] = eng::Sprite::make();
        m_pMark[i]->setAnchor(0, 0);
        m_pMark[i]->setPosition(150, 35);
        m_pMark[i]->setVisible(false);
        m_pMark[i]->runAction(eng::forever(eng::seq({eng::scaleTo(0.5f, 1.3f), eng::scaleTo(0.3f, 1.1f)})));
        buy->addChild(m_pMark[i]);
        m_pBuy[i] = buy;
        items.push_back(buy);
    }
    m_pClose = Make_Item("btn_x.png", [self](eng::Node* sender) { self->Callback_Close(sender); });
    m_pClose->setPosition(405, 520);
    items.push_back(m_pClose);

    Menu_Ex* menu = Menu_Ex::createWithArray(items);
    menu->setAnchor(0, 0);
    menu->setPosition(0, 0);
    panel->addChild(menu, 1);
    // Hands the panel the step to run when a closing slide ends, which is how Callback_Close_End
    // gets called.
    m_Panel.Init(panel, menu, [self] { self->Callback_Close_End(self->m_Panel.Get_Panel()); });
}

// A close needs no Build. Everything after Slide is work for an opening.
void Popup_Jewel::Set_Visible(bool show) {
    if (show && !m_Panel.Is_Built()) Build();
    if (!m_Panel.Slide(show, kSlide_Out, kSlide_Rest)) return;
    Set_Tag_Text(m_Panel.Get_Panel(), 1000, 18);
    // Paired with Set_Show(2) in Callback_Close_End; the two must use the same number.
    if (m_pHost) m_pHost->Set_Hide(2);

    // Prices are read at each opening, so a change in g_Info shows the next time the store opens.
    for (int product = 0; product < ROW_COUNT; ++product) {
        m_Row[product].m_pPrice->setText(g_Info.Get_Price_Item(product));
        const int32_t percent = g_Info.GS_Jewel_Percent(Purchase_Flow::Bonus_Slot(product));
        if (percent == 20) {
            m_pMark[product]->setFrame("mark_jewel_20per.png");
            m_pMark[product]->setVisible(true);
        } else if (percent == 30) {
            m_pMark[product]->setFrame("mark_jewel_30per.png");
            m_pMark[product]->setVisible(true);
        }
    }
}

bool Popup_Jewel::Get_Visible() const { return m_Panel.Is_Shown(); }

// Close_End has to confirm the close before the host is shown again, so a call that ends no close
// leaves the host alone.
void Popup_Jewel::Callback_Close_End(eng::Node*) {
    if (!m_Panel.Close_End()) return;
    if (m_pHost) m_pHost->Set_Show(2);
}

// Only starts the slide; the host comes back later, in Callback_Close_End.
void Popup_Jewel::Callback_Close(eng::Node*) {
    Play_Button();
    Set_Visible(false);
}

// A missing sender or a tag outside 0 to 4 starts nothing.
void Popup_Jewel::Callback_Jewel(eng::Node* sender) {
    Play_Button();
    const int product = sender ? sender->tag() : -1;
    if (product < 0 || product >= ROW_COUNT) return;
    // The address is passed because the purchase outlasts this call: Poll works on the same field,
    // and Owns_Purchase reads it as pending while it is not -1.
    Purchase_Flow::Start(product, &m_Select_Product);
}

// Checks for built, not shown, so a purchase that completes after the store closes is still
// announced. Before Build there are no buttons, so no purchase can have started here.
void Popup_Jewel::Process(float dt) {
    if (!m_Panel.Is_Built()) return;
    if (Purchase_Flow::Poll(&m_Select_Product, dt) == Purchase_Flow::PRODUCT_NONE) return;
    Toast(Text(89).c_str());
    // Nothing is credited in this method; it passes on the total that g_Info already holds.
    if (m_pHost) m_pHost->Set_Jewel(g_Info.Get_Jewel());
}
