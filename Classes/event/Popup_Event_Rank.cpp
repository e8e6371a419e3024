/*
 * Draws a strip across the top of the event map that switches between a connect face and a ranking
 * face. Set_Visible(true) leads to Set_Rank(false), which shows the connect strip; a press of its
 * button comes back through Callback_Connect to Set_Rank(true), which swaps in the ranking. Each
 * strip is built on first need and afterwards only hidden and shown again. Init_Popup_Event_Rank
 * has to run first, because the strips hang on the host's popup layer.
 */
#include "Popup_Event_Rank.h"

#include <cstdio>

#include "Global_Func.h"
#include "Menu_Ex.h"
#include "Popup_Util.h"
#include "Scene_Event.h"
#include "engine/runtime.h"

using namespace Popup_Util;

Popup_Event_Rank::Popup_Event_Rank() = default;

Popup_Event_Rank::~Popup_Event_Rank() = default;

void Popup_Event_Rank::Init_Popup_Event_Rank(Scene_Event* host) {
    m_pHost = host;
    m_pFrame_Cache = &eng::rt().frames();
}

// The anchor is the middle of the top edge, so at (240, 800) the 480 by 80 strip covers x 0 to 480
// and y 720 to 800.
eng::Sprite* Popup_Event_Rank::Make_Strip() {
    eng::Sprite* strip = eng::Sprite::make();
    strip->setTextureRect(eng::Rect(0, 0, 480, 80));
    strip->setAnchor(0.5f, 1);
    strip->setPosition(240, 800);
    if (eng::Node* layer = m_pHost ? m_pHost->Get_Popup_Layer() : nullptr) layer->addChild(strip, 100);
    return strip;
}

void Popup_Event_Rank::Set_Visible(bool show) {
    if (show) {
        Set_Rank(false);
        return;
    }
    if (m_pRank) m_pRank->setVisible(false);
    if (m_pConnect) m_pConnect->setVisible(false);
}

bool Popup_Event_Rank::Get_Visible() const { return (m_pRank && m_pRank->visible()) || (m_pConnect && m_pConnect->visible()); }

void Popup_Event_Rank::Set_Rank(bool rank) {
    if (rank) {
        if (m_pConnect) m_pConnect->setVisible(false);
        if (!m_pRank) {
            m_pRank = Make_Strip();
            m_pRank->setColor(kPanel_Color);
            Make_Sprite(m_pRank, "event_ui_top.png", eng::Vec2(240, 80))->setAnchor(0.5f, 1);
            for (int i = 0; i < ROW_COUNT; ++i) {
                // Rows stand 110 apart: x is 75, 185, 295 and 405 for rows 0 to 3.
                const float x = 75.0f + 110.0f * static_cast<float>(i);
                Row& row = m_Row[i];
                row.m_pFrame = Make_Sprite(m_pRank, "frame_photo.png", eng::Vec2(x, 48));
                row.m_pFrame->setAnchor(0, 0.5f);
                row.m_pFrame->setScale(0.7f);
                row.m_pCrown = Make_Sprite(m_pRank, "event_icon_crown.png", eng::Vec2(x + 13, 48));
                row.m_pCrown->setAnchor(1, 0.5f);
                row.m_pName = Make_Label(m_pRank, "", 14, kText_Brown, eng::Vec2(0.5f, 1), eng::Vec2(x, 26));
            }
        }
        m_pRank->setVisible(true);
        // The lines are written at every showing, not only at the build: row 0 reads "Name_0 1000"
        // and row 3 "Name_3 700".
        for (int i = 0; i < ROW_COUNT; ++i) {
            std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "Name_%d %d", i, 1000 - 100 * i);
            m_Row[i].m_pName->setText(g_STR_TEMP);
        }
        return;
    }
    if (m_pRank) m_pRank->setVisible(false);
    if (!m_pConnect) {
        m_pConnect = Make_Strip();
        m_pConnect->setColor(eng::Color3::black());
        m_pConnect->setOpacity(200);
        Make_Sprite(m_pConnect, "icon_hana.png", eng::Vec2(40, 40));
        Make_Label(m_pConnect, Text(99), 18, eng::Color3::white(), eng::Vec2(0, 0.5f), eng::Vec2(80, 40));
        // The button keeps a bare pointer to this object, so the object has to outlive the strip.
        Popup_Event_Rank* self = this;
        m_pConnect_Item = Make_Item("btn_facebook.png", [self](eng::Node* sender) { self->Callback_Connect(sender); });
        m_pConnect_Item->setPosition(370, 40);
        Make_Label(m_pConnect_Item, Text(6), 20, eng::Color3::white(), eng::Vec2(1, 0.5f), eng::Vec2(175, 35));
        Menu_Ex* menu = Menu_Ex::create(m_pConnect_Item, nullptr);
        menu->setAnchor(0, 0);
        menu->setPosition(0, 0);
        m_pConnect->addChild(menu, 1);
    }
    m_pConnect->setVisible(true);
}

void Popup_Event_Rank::Callback_Connect(eng::Node*) { Set_Rank(true); }

void Popup_Event_Rank::Process(float) {}
