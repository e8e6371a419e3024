/*
 * Drives a panel's opening and closing and guards them with flags. Opening sets m_bOpen and clears
 * m_bClosing. Close sets m_bClosing and runs the stored callback after the animation, which must
 * call Close_End to reach Hide. Init comes before any opening, because Open uses both pointers
 * unchecked.
 */
#include "Popup_Panel.h"

#include "Menu_Ex.h"
#include "Popup_Util.h"

void Popup_Panel::Init(eng::Sprite* panel, Menu_Ex* menu, std::function<void()> closeEnd) {
    m_pPanel = panel;
    m_pMenu = menu;
    m_Close_End = std::move(closeEnd);
}

void Popup_Panel::Made_Ahead() {
    if (!m_pPanel) return;
    m_bAhead = true;
    m_pPanel->setVisible(false);
    m_pMenu->setVisible(false);
}

void Popup_Panel::Open() {
    if (m_bAhead) {
        m_bAhead = false;
        Popup_Util::Place_Last(m_pPanel);
    }
    m_bOpen = true;
    m_bClosing = false;
    m_pPanel->setVisible(true);
    m_pMenu->setVisible(true);
    m_pMenu->setEnabled(true);
}

void Popup_Panel::Slide_In(eng::Vec2 away, eng::Vec2 rest, std::function<void()> end) {
    Open();
    // Also drops a closing animation together with its end callback, so the reopened panel isn't
    // hidden by it.
    m_pPanel->stopAllActions();
    m_pPanel->setPosition(away);
    eng::IntervalAction* in = eng::easeOut(eng::moveTo(0.3f, rest), 2.5f);
    if (end) {
        m_pPanel->runAction(eng::seq({eng::wait(0.2f), in, eng::call(std::move(end))}));
    } else {
        m_pPanel->runAction(eng::seq({eng::wait(0.2f), in}));
    }
}

bool Popup_Panel::Slide(bool show, eng::Vec2 away, eng::Vec2 rest, std::function<void()> openEnd) {
    if (!show) {
        Slide_Out(away);
        return false;
    }
    Slide_In(away, rest, std::move(openEnd));
    return true;
}

bool Popup_Panel::Close(eng::IntervalAction* leave) {
    // Refuses a second close, which would restart the animation.
    if (!m_pPanel || !m_bOpen || m_bClosing) return false;
    m_bClosing = true;
    m_pMenu->setEnabled(false);
    m_pPanel->stopAllActions();
    // The action holds its own copy of the callback, independent of the member.
    std::function<void()> end = m_Close_End;
    m_pPanel->runAction(eng::seq({leave, eng::call([end] {
                                      if (end) end();
                                  })}));
    return true;
}

bool Popup_Panel::Slide_Out(eng::Vec2 away) { return Close(eng::easeIn(eng::moveTo(0.3f, away), 2.0f)); }

bool Popup_Panel::Close_End() {
    if (!m_bClosing) return false;
    Hide();
    return true;
}

// Also works during a closing slide; clearing m_bClosing makes that slide's later Close_End return
// false.
bool Popup_Panel::Close_Now() {
    if (!m_pPanel || !m_bOpen) return false;
    Hide();
    return true;
}

void Popup_Panel::Hide() {
    m_bOpen = false;
    m_bClosing = false;
    m_pPanel->setVisible(false);
    m_pMenu->setVisible(false);
}
