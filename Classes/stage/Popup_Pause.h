// The stage's pause popup.
#pragma once

#include "engine/node.h"

class Popup_Pause : public eng::Layer {
public:
    bool Get_Visible() const { return m_Visible; }

private:
    bool m_Visible = false;
};
