/*
 * Lays out a strip of stage icons and sets their numbers and marks from the event stage; the
 * caller supplies an array of STAGE_COUNT entries, and each call adds new sprites to the board.
 */
#include "Info_Event_Stage.h"

#include "Event_Util.h"
#include "Popup_Util.h"

Info_Event_Stage::Info_Event_Stage() : m_pIcon(nullptr), m_pMark(nullptr) {}

Info_Event_Stage::~Info_Event_Stage() = default;

void Info_Event_Stage::Build_Strip(Info_Event_Stage* strip, eng::Node* board, int32_t eventStage, bool crossAtStage) {
    for (int i = 0; i < Event_Util::STAGE_COUNT; ++i) {
        Info_Event_Stage& s = strip[i];
        const bool on = i <= eventStage;
        // x runs 62, 136, 210, 284, 358, so the middle icon sits at 210.
        s.m_pIcon = Popup_Util::Make_Sprite(board, on ? "event_stage_on.png" : "event_stage_off.png",
                                            eng::Vec2(62.0f + 74.0f * static_cast<float>(i), 424), 2);
        s.m_Number.Init_SPR_Number(s.m_pIcon, 3);
        s.m_Number.Set_Position(eng::Vec2(35, 35));
        s.m_Number.Set_Visible(false);
        s.m_pMark = Popup_Util::Make_Sprite(s.m_pIcon, "mark_check.png", eng::Vec2(35, 63));
        s.m_pMark->setVisible(false);
        if (!on) continue;
        s.m_Number.Set_Num(Popup_Util::Number(i + 1).c_str());
        // At stage 2, icons 0 and 1 get the check, icon 2 the cross if asked, and 3 and 4 stay
        // off.
        if (i < eventStage) {
            s.m_pMark->setVisible(true);
        } else if (crossAtStage) {
            s.m_pMark->setFrame("mark_x.png");
            s.m_pMark->setVisible(true);
        }
    }
}
