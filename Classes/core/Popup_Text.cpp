/*
 * Builds a hidden panel and its label once, then reuses both for every message. Init_Popup_Text
 * must run before Set_Text, which does nothing while there is no panel. Panel and label fade in
 * two parallel sequences of equal length, and the panel's sequence ends by hiding it.
 */
#include "Popup_Text.h"

#include "engine/actions.h"
#include "engine/runtime.h"

namespace {
constexpr uint8_t kPanel_Opacity = 215;
constexpr float kFade_Time = 0.2f;
constexpr float kShow_Time = 2.0f;
constexpr float kMargin = 15;
}  // namespace

Popup_Text::Popup_Text() = default;

void Popup_Text::Init_Popup_Text(eng::Node* host) {
    m_pFrame_Cache = &eng::rt().frames();
    m_pHost = host;
    m_pPanel = eng::Sprite::make();
    m_pPanel->setAnchor(0.5f, 0.5f);
    m_pPanel->setPosition(240, 400);
    m_pPanel->setColor(eng::Color3(42, 106, 42));
    m_pPanel->setOpacity(kPanel_Opacity);
    m_pPanel->setTextureRect(eng::Rect(0, 0, 420, 320));
    m_pPanel->setVisible(false);
    if (m_pHost) m_pHost->addChild(m_pPanel, 99999);

    m_pText = eng::Label::make("", "Arial", 20);
    m_pText->setAnchor(0.5f, 0.5f);
    m_pText->setColor(eng::Color3::white());
    m_pText->setPosition(210, 312);
    m_pPanel->addChild(m_pText);
}

void Popup_Text::Set_Text(const char* text) {
    if (!m_pPanel) return;
    m_pPanel->setVisible(true);
    m_pText->setText(text ? text : "");

    // Without this the previous message's sequence would go on and its last step would hide the
    // panel in the middle of the new message.
    m_pPanel->stopAllActions();
    m_pPanel->setOpacity(0);
    // The sequence keeps this raw pointer for 2.4 s, so the object must neither move nor be
    // destroyed meanwhile.
    Popup_Text* self = this;
    m_pPanel->runAction(eng::seq({eng::fadeTo(kFade_Time, kPanel_Opacity), eng::wait(kShow_Time), eng::fadeTo(kFade_Time, 0),
                                  eng::call([self] { self->Callback_End(); })}));
    // The text fades by itself (opacity does not pass to children); a second message restarts it too.
    m_pText->stopAllActions();
    m_pText->setOpacity(0);
    m_pText->runAction(eng::seq({eng::fadeTo(kFade_Time, kPanel_Opacity), eng::wait(kShow_Time), eng::fadeTo(kFade_Time, 0)}));

    // Measured after setText, so the panel fits the new text: a 100 x 24 label gives a 115 x 39
    // panel with the label centered at (57.5, 19.5).
    const eng::Size size = m_pText->contentSize();
    const float w = size.w + kMargin;
    const float h = size.h + kMargin;
    m_pPanel->setTextureRect(eng::Rect(0, 0, w, h));
    m_pText->setPosition(w / 2, h / 2);
}

bool Popup_Text::Get_Visible() const { return m_pPanel && m_pPanel->visible(); }

void Popup_Text::Callback_End() {
    if (m_pPanel) m_pPanel->setVisible(false);
}
