// A timed message banner: a green panel with one line of text that fades in, stays 2 s and
// fades out. Held by value; no screen uses it.
#pragma once

#include "engine/label.h"
#include "engine/sprite.h"

class Popup_Text {
public:
    Popup_Text();

    void Init_Popup_Text(eng::Node* host);
    // Shows the text, restarting the fades when a message is already showing.
    void Set_Text(const char* text);
    bool Get_Visible() const;
    void Callback_End();

    eng::Sprite* Get_Panel() const { return m_pPanel; }
    eng::Label* Get_Label() const { return m_pText; }

private:
    eng::FrameStore* m_pFrame_Cache = nullptr;
    eng::Node* m_pHost = nullptr;
    eng::Sprite* m_pPanel = nullptr;
    eng::Label* m_pText = nullptr;
};
