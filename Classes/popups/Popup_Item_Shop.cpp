/*
 * Runs a shop that sells one kind of item per opening, its text, icon and prices filled in from a
 * table indexed by kind. A purchase moves jewels and the item count within g_Info, saves, and
 * closes the shop. When the jewels do not cover the price, the quick jewel offer takes over: it
 * hides the shop through the Popup_Holder calls and brings it back when it closes. Init must come
 * before the first opening, since the holder supplies the layer everything is built on.
 */
#include "Popup_Item_Shop.h"

#include "Info.h"
#include "Menu_Ex.h"
#include "Popup_Util.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace {
using namespace Popup_Util;

// Everything that differs between kinds. The member pointers let Callback_Buy raise any of the
// seven counters in g_Info with the same code.
struct Kind_Info {
    // The getter and setter must name the same counter: Callback_Buy reads through one and writes
    // the sum through the other.
    int32_t (Info::*get)() const;
    void (Info::*set)(int32_t);
    const char* icon;
    int32_t title, desc;
    // Jewels for the whole pack in each row, not for one piece.
    int32_t price[Popup_Item_Shop::ROW_COUNT];
};
// Kinds 1..7: three pre-play boosters, then the four in-play items. The special booster has no
// picture of its own and shows the moves booster's.
const Kind_Info kKind[Popup_Item_Shop::KIND_MAX] = {
    {&Info::Get_Item_Color_Count, &Info::Set_Item_Color_Count, "block_jelly_special.png", 65, 66, {7, 16, 49}},
    {&Info::Get_Item_Move_Count, &Info::Set_Item_Move_Count, "icon_moves5.png", 67, 68, {7, 16, 49}},
    {&Info::Get_Item_Special_Count, &Info::Set_Item_Special_Count, "icon_moves5.png", 69, 70, {7, 16, 49}},
    {&Info::Get_Item_Hammer_Count, &Info::Set_Item_Hammer_Count, "icon_hammer_normal.png", 71, 72, {8, 19, 57}},
    {&Info::Get_Item_Hammer_Cross_Count, &Info::Set_Item_Hammer_Cross_Count, "icon_hammer_cross.png", 73, 74, {16, 38, 115}},
    {&Info::Get_Item_Hammer_Color_Count, &Info::Set_Item_Hammer_Color_Count, "icon_hammer_rainbow.png", 75, 76, {16, 38, 115}},
    {&Info::Get_Item_Tong_Count, &Info::Set_Item_Tong_Count, "icon_pincers.png", 77, 78, {18, 43, 129}},
};
// Shares its index with Kind_Info::price and with the discount badges in Build, so the three have
// to change together.
const int32_t kQuantity[Popup_Item_Shop::ROW_COUNT] = {1, 3, 12};

// Guards every use of kind - 1 as an index into kKind. It also rejects 0, the value m_Kind holds
// until the first opening.
bool Kind_Valid(int32_t kind) { return kind >= Popup_Item_Shop::KIND_MIN && kind <= Popup_Item_Shop::KIND_MAX; }

// Rows go down the panel 92 apart: 240, 148, 56.
float Row_Y(int i) { return 240.0f - 92.0f * static_cast<float>(i); }
}  // namespace

Popup_Item_Shop::Popup_Item_Shop() = default;

Popup_Item_Shop::~Popup_Item_Shop() = default;

// Only stores pointers. The quick offer gets this shop as its holder, so its layer, scene and
// jewel updates all pass through here to the real holder.
void Popup_Item_Shop::Init_Popup_Item_Shop(Popup_Holder* holder) {
    m_pHolder = holder;
    m_pFrame_Cache = &eng::rt().frames();
    m_Popup_Jewel_Quick.Init_Popup_Jewel_Quick(this);
}

// The quick offer has its own check for being built, so calling this again makes nothing twice.
// The panel is hidden after Build because Get_Visible reads its flag: the shop has to count as
// closed until Set_Visible opens it.
void Popup_Item_Shop::Prepare() {
    m_Popup_Jewel_Quick.Prepare();
    if (m_pPanel) return;
    Build();
    m_Jewel_Count.Make_Digits(SPR_Number::kInt_Digits);
    m_pPanel->setVisible(false);
    m_pMenu->setVisible(false);
    m_bAhead = true;
}

eng::Node* Popup_Item_Shop::Get_Popup_Layer() { return m_pHolder ? m_pHolder->Get_Popup_Layer() : nullptr; }

Popup_Scene Popup_Item_Shop::Get_Popup_Scene() const { return m_pHolder ? m_pHolder->Get_Popup_Scene() : Popup_Scene::World_Map; }

// Reached from the quick offer after a purchase. The holder hears first, then the shop updates the
// count on its own bar.
void Popup_Item_Shop::Jewels_Changed(int jewels) {
    if (m_pHolder) m_pHolder->Jewels_Changed(jewels);
    Set_Jewel(jewels);
}

// Kinds start at 1 and the table at 0: kind 4, row 1 reads kKind[3].price[1], which is 19.
int32_t Popup_Item_Shop::Get_Price(int32_t kind, int row) {
    if (!Kind_Valid(kind) || row < 0 || row >= ROW_COUNT) return 0;
    return kKind[kind - 1].price[row];
}

// Makes the parts that do not depend on the kind; titles, icons and prices stay empty until
// Set_Visible fills them. The jewel bar is a child of the layer, not of the panel, so it stays in
// view while the quick offer hides the panel.
void Popup_Item_Shop::Build() {
    // Off the world map the shop covers its holder's own board, which sits at z 100.
    eng::Node* host = Get_Popup_Layer();
    const int z = Get_Popup_Scene() == Popup_Scene::World_Map ? 100 : 102;
    m_pPanel = Make_Panel(host, z, 420, 400, eng::Vec2(240, 380), 2);

    m_pJewel_Bar = eng::Sprite::withFrame("btn_bar.png");
    m_pJewel_Bar->setPosition(100, 740);
    m_pJewel_Bar->setVisible(false);
    if (host) host->addChild(m_pJewel_Bar, z);
    eng::Sprite* icon = Make_Sprite(m_pJewel_Bar, "icon_jewel.png", eng::Vec2(15, 35));
    icon->setAnchor(0.5f, 0.5f);
    m_Jewel_Count.Init_SPR_Number(m_pJewel_Bar, 1);
    m_Jewel_Count.Set_Position(eng::Vec2(80, 27));
    m_Jewel_Count.Set_Num(Number(g_Info.Get_Jewel()).c_str());

    m_pTitle = Make_Label(m_pPanel, "", 20, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 410));
    m_pDesc = Make_Label(m_pPanel, "", 20, kText_Brown, eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 330));
    m_pDesc->setAlignment(eng::HAlign::Center);

    // The button callbacks keep this plain pointer, so the buttons must not fire once the popup is
    // destroyed.
    Popup_Item_Shop* self = this;
    std::vector<eng::MenuItem*> items;
    for (int i = 0; i < ROW_COUNT; ++i) {
        Info_Item_Shop_Slot& row = m_Row[i];
        row.m_Quantity = kQuantity[i];
        row.m_pBoard = Make_Sprite(m_pPanel, "board_text.png", eng::Vec2(211, Row_Y(i)));
        row.m_pIcon = eng::Sprite::make();
        row.m_pIcon->setPosition(40, 44);
        row.m_pBoard->addChild(row.m_pIcon);
        row.m_Quantity_Num.Init_SPR_Number(row.m_pBoard, 1);
        row.m_Quantity_Num.Set_Position(eng::Vec2(105, 44));
        row.m_Quantity_Num.Set_Num(Number(kQuantity[i]).c_str());

        eng::SpriteItem* buy = Make_Item("btn_long_yellow.png", [self](eng::Node* sender) { self->Callback_Buy(sender); });
        buy->setPosition(280, Row_Y(i));
        // The tag is the row number, the only thing Callback_Buy learns from the button.
        buy->setTag(i);
        buy->setScale(0.75f);
        eng::Sprite* mark = Make_Sprite(buy, "mark_jewel_none.png", eng::Vec2(0, 35));
        mark->setAnchor(0, 0.5f);
        row.m_pPrice = Make_Label(buy, "", 24, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(71, 38));
        Make_Label(buy, Text(37), 24, kText_Brown, eng::Vec2(1, 0.5f), eng::Vec2(230, 35), 0, 1000)
            ->setAlignment(eng::HAlign::Right);
        // The badges are fixed pictures; the saving itself lies in the prices. At 8 jewels for
        // one, three cost 19 instead of 24 (about 20% off) and twelve cost 57 instead of 96 (about
        // 40% off).
        if (i > 0) {
            eng::Sprite* off = Make_Sprite(m_pPanel, i == 1 ? "mark_20per_off.png" : "mark_40per_off.png",
                                           eng::Vec2(397, 201.0f - 92.0f * static_cast<float>(i)), 1);
            off->setAnchor(1, 0);
        }
        m_pBuy[i] = buy;
        items.push_back(buy);
    }
    m_pClose = Make_Item("btn_x.png", [self](eng::Node* sender) { self->Callback_Close(sender); });
    m_pClose->setPosition(405, 420);
    items.push_back(m_pClose);
    m_pMenu = Menu_Ex::createWithArray(items);
    m_pMenu->setAnchor(0, 0);
    m_pMenu->setPosition(0, 0);
    m_pPanel->addChild(m_pMenu, 0);
}

// Closing goes back one level at a time: from the quick offer to the shop, or from the shop to the
// holder. The kind matters only when opening.
void Popup_Item_Shop::Set_Visible(bool show, int32_t kind) {
    if (!show) {
        // A second close stops here, so the holder gets no Popup_Closed for a shop that is not
        // open.
        if (!Get_Visible()) return;
        m_pPanel->setVisible(false);
        m_pMenu->setVisible(false);
        // Closing the offer calls Popup_Closed on this shop, which shows the panel and menu just
        // hidden above. The early return keeps the holder from being told, as the shop is still
        // open.
        if (m_Popup_Jewel_Quick.Get_Visible()) {
            // Back to the shop for the same kind.
            m_Popup_Jewel_Quick.Set_Visible(false, 0);
            return;
        }
        // The holder gets back exactly what the opening took from it.
        if (m_pHolder) m_pHolder->Popup_Closed();
        if (m_pJewel_Bar) Bar_Shrink(m_pJewel_Bar);
        return;
    }
    // Checked before anything changes, so a bad kind leaves the shop and the holder as they were.
    if (!Kind_Valid(kind)) {
        eng::log("===>> Popup_Item_Shop : no item kind %d", kind);
        return;
    }
    if (!m_pPanel) Build();
    // Needed once, and only after Prepare: a shop built by the line above is already last on its
    // layer.
    if (m_bAhead) {
        m_bAhead = false;
        Place_Last(m_pPanel);
        Place_Last(m_pJewel_Bar);
    }
    m_Kind = kind;
    m_pPanel->setVisible(true);
    m_pMenu->setVisible(true);
    m_pMenu->setEnabled(true);
    const Kind_Info& info = kKind[kind - 1];
    m_pTitle->setText(Text(info.title));
    m_pDesc->setText(Text(info.desc));
    for (int i = 0; i < ROW_COUNT; ++i) {
        Info_Item_Shop_Slot& row = m_Row[i];
        // Kept in the row so that Callback_Buy charges the same number the label shows.
        row.m_Price = info.price[i];
        row.m_pIcon->setFrame(info.icon);
        row.m_pPrice->setText(Number(row.m_Price));
        Set_Tag_Text(m_pBuy[i], 1000, 37);
    }
    if (m_pHolder) m_pHolder->Popup_Opened();
    m_Jewel_Count.Set_Num(Number(g_Info.Get_Jewel()).c_str());
    Bar_Pop_In(m_pJewel_Bar);
}

// With the offer up, the first call brings the shop back and the second closes it. With nothing
// open, the second call returns early.
void Popup_Item_Shop::Close_All() {
    if (m_Popup_Jewel_Quick.Get_Visible()) Set_Visible(false, m_Kind);
    Set_Visible(false, m_Kind);
}

// The panel is hidden while the quick offer is up, so its flag alone would report the shop closed
// and Set_Visible(false) would do nothing.
bool Popup_Item_Shop::Get_Visible() const { return m_pPanel && (m_pPanel->visible() || m_Popup_Jewel_Quick.Get_Visible()); }

// Leaves the jewel bar and m_Kind alone, so Set_Show can resume the same kind without filling the
// rows again.
void Popup_Item_Shop::Set_Hide() {
    if (!m_pPanel) return;
    m_pPanel->setVisible(false);
    m_pMenu->setVisible(false);
}

void Popup_Item_Shop::Set_Show() {
    if (!m_pPanel) return;
    m_pPanel->setVisible(true);
    m_pMenu->setVisible(true);
}

// The count is set up in Build together with the bar, so before that there is nothing to update.
void Popup_Item_Shop::Set_Jewel(int32_t jewels) {
    if (m_pJewel_Bar) m_Jewel_Count.Set_Num(Number(jewels).c_str());
}

// Runs whether or not the shop shows, so a purchase begun in the quick offer can still finish
// after both have closed.
void Popup_Item_Shop::Process(float dt) {
    if (!m_pPanel) return;
    m_Popup_Jewel_Quick.Process(dt);
}

void Popup_Item_Shop::Callback_Close(eng::Node*) {
    Play_Button();
    if (m_Popup_Jewel_Quick.Get_Visible()) {
        m_Popup_Jewel_Quick.Callback_Close(nullptr);
    } else {
        Set_Visible(false, m_Kind);
    }
}

// A missing sender becomes row -1 and is refused before any jewels move.
void Popup_Item_Shop::Callback_Buy(eng::Node* sender) {
    Play_Button();
    const int row = sender ? sender->tag() : -1;
    if (!Kind_Valid(m_Kind) || row < 0 || row >= ROW_COUNT) return;
    const int32_t price = m_Row[row].m_Price;
    const int32_t jewels = g_Info.Get_Jewel();
    // The offer gets the full price: with 30 jewels and a price of 49 it is asked for 49 and picks
    // the 50 pack. Nothing is charged here, and the player buys again after returning. Holding
    // exactly the price is enough and leaves 0.
    if (jewels < price) {
        m_Popup_Jewel_Quick.Set_Visible(true, price);
        return;
    }
    // Jewels and item count both change before the single Save below, so the two are stored
    // together.
    g_Info.Set_Jewel(jewels - price);
    const Kind_Info& info = kKind[m_Kind - 1];
    (g_Info.*info.set)(Count_Plus((g_Info.*info.get)(), m_Row[row].m_Quantity));
    Set_Jewel(g_Info.Get_Jewel());
    g_Info.Save();
    Set_Visible(false, m_Kind);
}
