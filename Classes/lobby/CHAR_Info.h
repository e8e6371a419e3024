// A marker on a map: a photo and the frame on it. It exists once its photo does. Shared by the
// world map and the event map; the sprites belong to the scene graph.
#pragma once

#include "engine/sprite.h"

struct CHAR_Info {
    eng::Sprite* m_pPhoto = nullptr;
    eng::Sprite* m_pFrame = nullptr;
};
