// One stage button of a map: the button, its level number and its three stars. Shared by the
// world map and the event map; the sprites belong to the scene graph.
#pragma once

#include "SPR_Number.h"
#include "engine/sprite.h"

struct Info_Stage {
    eng::Sprite* m_pBtn = nullptr;
    SPR_Number m_Level;
    eng::Sprite* m_pStar[3] = {nullptr, nullptr, nullptr};
};
