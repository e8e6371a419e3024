// One stage icon of the event popups' five-stage strips: the icon, its stage number and a mark
// (a check for a won stage, a cross where a lost chain stands).
#pragma once

#include <cstdint>

#include "SPR_Number.h"
#include "engine/sprite.h"

struct Info_Event_Stage {
    eng::Sprite* m_pIcon;  // null until built
    SPR_Number m_Number;
    eng::Sprite* m_pMark;  // null until built

    Info_Event_Stage();
    ~Info_Event_Stage();

    // Builds the five icons of a strip on `board` (z 2, at (62 + 74 i, 424)) for event stage E:
    // stages after E are off; stages up to E are on with their number; stages before E carry a
    // check mark. With `crossAtStage` the stage E itself carries a cross.
    static void Build_Strip(Info_Event_Stage* strip, eng::Node* board, int32_t eventStage, bool crossAtStage);
};
