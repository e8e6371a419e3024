// A popup's panel and its way in and out, for every popup whose panel carries its own menu:
// the panel and the menu show and hide together, the menu takes presses only while the panel
// is open and not leaving, and a latch lets each opening end in exactly one close, however
// many closes are asked for (the back key during the slide, two buttons in one frame).
//
// The popup builds its nodes, hands them over with Init, then calls one opening (Open,
// Slide_In) and one closing (Slide_Out or Close with an animation, which end in the popup's
// Callback_Close_End calling Close_End; or Close_Now) from its Set_Visible. What else the
// popup does on the way (texts, hiding and restoring its host) stays in the popup.
#pragma once

#include <functional>

#include "engine/actions.h"
#include "engine/sprite.h"

class Menu_Ex;

class Popup_Panel {
public:
    // The built panel and menu, and what runs when a closing animation ends (the popup's
    // Callback_Close_End); nothing for a popup that only closes at once.
    void Init(eng::Sprite* panel, Menu_Ex* menu, std::function<void()> closeEnd = nullptr);

    // Null until the popup is built.
    eng::Sprite* Get_Panel() const { return m_pPanel; }
    Menu_Ex* Get_Menu() const { return m_pMenu; }
    bool Is_Built() const { return m_pPanel != nullptr; }
    // The panel is built and visible (also while it slides out).
    bool Is_Shown() const { return m_pPanel && m_pPanel->visible(); }
    // From an opening to the end of the close that follows it, also while the panel is hidden
    // under a popup of its own or slides out.
    bool Is_Open() const { return m_bOpen; }
    bool Is_Closing() const { return m_bClosing; }
    // Built ahead and never opened yet.
    bool Is_Ahead() const { return m_bAhead; }

    // A popup built ahead of its first opening: the panel and the menu hide until then, and the
    // first opening puts the panel last among its equals, where one built then would draw.
    void Made_Ahead();
    // The panel and the menu show, the menu takes presses; a close running is forgotten.
    void Open();
    // Open, and the panel slides in: placed at `away`, after 0.2 s it moves to `rest` in 0.3 s
    // (ease-out 2.5), then `end` when given. Earlier actions of the panel are stopped.
    void Slide_In(eng::Vec2 away, eng::Vec2 rest, std::function<void()> end = nullptr);

    // Set_Visible of a panel that slides: true opens and slides in (Slide_In) and returns true,
    // for the popup to fill what it shows; false slides out (Slide_Out) and returns false. The
    // popup builds its nodes before its first opening.
    bool Slide(bool show, eng::Vec2 away, eng::Vec2 rest, std::function<void()> openEnd = nullptr);

    // A closing animation: the menu goes dead, `leave` runs on the panel (its earlier actions
    // stopped), then the close end. False, doing nothing, unless the panel is open and not
    // closing already.
    bool Close(eng::IntervalAction* leave);
    // Close by sliding back out to `away` in 0.3 s (ease-in 2.0).
    bool Slide_Out(eng::Vec2 away);
    // The end of the closing animation: the panel and the menu are hidden and the latch
    // closes. False for an end with no close running (the panel was opened again meanwhile).
    bool Close_End();
    // Closes at once: the panel and the menu are hidden. False when the panel is not open.
    bool Close_Now();

private:
    void Hide();

    eng::Sprite* m_pPanel = nullptr;
    Menu_Ex* m_pMenu = nullptr;
    std::function<void()> m_Close_End;
    bool m_bOpen = false;
    bool m_bClosing = false;
    bool m_bAhead = false;  // built ahead and not opened yet
};
