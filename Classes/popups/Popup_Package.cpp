/*
 * Presents one of two sale packages in a sliding panel and runs its purchase. Set_Visible reads
 * the package type, builds the nodes on the first opening and lets m_Panel do the slide and keep
 * the open state. The host is hidden at opening and comes back only in Callback_Close_End, after
 * the closing slide. Callback_Buy starts a purchase recorded in m_Select_Product, and Process
 * polls it.
 */
#include "Popup_Package.h"

#include "Info.h"
#include "Menu_Ex.h"
#include "Popup_Host.h"
#include "Popup_Util.h"
#include "Purchase_Flow.h"
#include "engine/runtime.h"

namespace {
using namespace Popup_Util;

// The package slides in from the right and leaves the same way.
const eng::Vec2 kOff_Right(900, 380);
}  // namespace

Popup_Package::Popup_Package() = default;

Popup_Package::~Popup_Package() = default;

void Popup_Package::Init_Popup_Package(Main_Popup_Host* host) {
    m_pHost = host;
    m_pFrame_Cache = &eng::rt().frames();
}

void Popup_Package::Build() {
    eng::Sprite* panel = Make_Panel(m_pHost ? m_pHost->Get_Popup_Layer() : nullptr, 101, 420, 510, kSlide_Rest, 1);
    Make_Sprite(panel, "window_top_sale.png", eng::Vec2(210, 505));
    m_pTitle = Make_Label(panel, "", 20, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 515));
    m_pBanner = eng::Skeleton::make("banner.json", "banner.atlas", 1.0f);
    m_pBanner->setAnchor(0.5f, 0.5f);
    m_pBanner->setPosition(210, 380);
    panel->addChild(m_pBanner, 0);
    eng::Sprite* board = Make_Sprite(panel, "board_text.png", eng::Vec2(210, 250));
    m_pContents = eng::Sprite::make();
    m_pContents->setPosition(191.5f, 44);
    board->addChild(m_pContents);
    m_pDesc = Make_Label(panel, "", 20, kText_Brown, eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 150));
    m_pDesc->setAlignment(eng::HAlign::Center);

    Popup_Package* self = this;
    m_pBuy = Make_Item("btn_long_green.png", [self](eng::Node* sender) { self->Callback_Buy(sender); });
    m_pBuy->setPosition(210, 60);
    m_pPrice = Make_Label(m_pBuy, "", 24, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(130, 35));
    m_pClose = Make_Item("btn_x.png", [self](eng::Node* sender) { self->Callback_Close(sender); });
    m_pClose->setPosition(405, 520);
    Menu_Ex* menu = Menu_Ex::create(m_pBuy, m_pClose, nullptr);
    menu->setAnchor(0, 0);
    menu->setPosition(0, 0);
    panel->addChild(menu, 1);
    // The callback captures this popup's raw pointer, so the popup must outlive the panel's
    // actions.
    m_Panel.Init(panel, menu, [self] { self->Callback_Close_End(self->m_Panel.Get_Panel()); });
}

void Popup_Package::Set_Visible(bool show) {
    m_Type = g_Info.Get_Package();
    if (show && !m_Panel.Is_Built()) Build();
    // Slide returns false for a close, so the texts and pictures stay unchanged while the panel
    // leaves.
    if (!m_Panel.Slide(show, kOff_Right, kSlide_Rest)) return;
    // Only types 1 and 2 have a title, banner, picture and price; with another type these nodes
    // keep what they held.
    if (m_Type == 1 || m_Type == 2) {
        const bool special = m_Type == 1;
        m_pTitle->setText(Text(special ? 35 : 36));
        m_pBanner->setAnimation(0, special ? "special" : "premium", true);
        m_pContents->setFrame(special ? "event_img_package_special.png" : "event_img_package_premium.png");
        m_pPrice->setText(special ? g_Info.Get_Price_Specail() : g_Info.Get_Price_Premium());
    }
    m_pDesc->setText(Text(38));
    if (m_pHost) m_pHost->Set_Hide(0);
}

bool Popup_Package::Get_Visible() const { return m_Panel.Is_Shown(); }

void Popup_Package::Callback_Close_End(eng::Node*) {
    // A close end that no longer belongs to a running close must not bring the host back over an
    // open package.
    if (!m_Panel.Close_End()) return;
    if (m_pHost) {
        m_pHost->Set_Show(0);
        m_pHost->Popup_Show();
    }
}

void Popup_Package::Callback_Close(eng::Node*) {
    Play_Button();
    Set_Visible(false);
}

void Popup_Package::Callback_Buy(eng::Node*) {
    Play_Button();
    if (m_Type != 1 && m_Type != 2) return;
    // The flow gets the address of m_Select_Product, which Process passes to Poll again; -1 there
    // means no purchase is owned.
    Purchase_Flow::Start(m_Type == 1 ? Purchase_Flow::PRODUCT_SPECIAL : Purchase_Flow::PRODUCT_PREMIUM, &m_Select_Product);
}

void Popup_Package::Process(float dt) {
    // Checks built, not visible, so a purchase still gets polled after the panel was closed.
    if (!m_Panel.Is_Built()) return;
    if (Purchase_Flow::Poll(&m_Select_Product, dt) == Purchase_Flow::PRODUCT_NONE) return;
    if (m_pHost) m_pHost->Set_Jewel(g_Info.Get_Jewel());
}
