// The board's end states handed to the scene, and the win saved into the player's state.
#include <cstdio>
#include <cstring>

#include "CResource.h"
#include "Game_Settings.h"
#include "Host_Call.h"
#include "Info.h"
#include "Scene_Stage.h"
#include "Stage_UI.h"
#include "engine/actions.h"
#include "engine/log.h"

namespace {

constexpr int32_t kLast_Stage = Info::STAGE_COUNT - 1;

// Stage indices that carry an achievement of their own, in the order of the settings' list.
const int32_t kStage_Achievement[8] = {0, 59, 119, 179, 239, 299, 359, 419};

bool Player_Record(Facebook_Info* f) { return f && f->m_ID[0] != 0 && std::strcmp(f->m_ID, "NONE") != 0; }

}  // namespace

uint8_t Scene_Stage::Stars_For(int32_t score, int32_t one, int32_t two, int32_t three) {
    if (score >= three) return 3;
    if (score >= two) return 2;
    if (score >= one) return 1;
    return 0;
}

void Scene_Stage::Set_UI(uint8_t ui) {
    switch (ui) {
        case STAGE_UI_SUCCESS:
            runAction(eng::seq({eng::wait(0.75f), eng::callN([this](eng::Node* n) { Callback_CHAR_Success_Show(n); })}));
            break;
        case STAGE_UI_FAIL:
            runAction(eng::seq({eng::wait(0.75f), eng::callN([this](eng::Node* n) { Callback_CHAR_Fail_Show(n); })}));
            break;
        case STAGE_UI_RESULT: Final_Success(); break;
        default: break;  // STAGE_UI_STOP: play only stops
    }
    // Last: hiding the celebration in the final success turns play input back on.
    Set_Run(false);
}

void Scene_Stage::Callback_CHAR_Success_Show(eng::Node*) { m_Popup_Success.Set_Visible(true); }

void Scene_Stage::Callback_CHAR_Fail_Show(eng::Node*) { m_Popup_Fail.Set_Visible(true); }

void Scene_Stage::Final_Success() {
    // The board reaches its result state once; a second report saves nothing more.
    if (m_Result_Saved) return;
    m_Result_Saved = true;

    g_Info.Set_Result_Last(GAME_RESULT_TYPE_SUCCESS);
    g_Info.Set_Score_Last(m_Score);
    const int32_t selected = g_Info.Get_Stage_Select();

    if (g_Info.Get_Event_Play()) {
        const int32_t next = g_Info.Get_Event_Stage() + 1;
        g_Info.Set_Event_Stage(next <= 4 ? next : 5);
        g_Info.Save_Event();
    } else {
        const uint8_t stars = Stars_For(m_Score, g_Resource.Get_Map_Grade_Score(0), g_Resource.Get_Map_Grade_Score(1),
                                        g_Resource.Get_Map_Grade_Score(2));
        g_Info.Set_Rank_Last(stars);
        const bool known = selected >= 0 && selected <= kLast_Stage;
        const uint16_t index = static_cast<uint16_t>(known ? selected : 0);
        if (known && g_Info.Get_Map_Rank(index) < stars) g_Info.Set_Map_Rank(index, stars);

        Facebook_Info* me = g_Resource.Get_Facebook_Info(0);
        if (known && g_Info.Get_Map_Score(index) < m_Score) {
            g_Info.Set_Map_Score(index, m_Score);
            // The player's own ranking entry follows the best score, never a worse replay.
            if (Player_Record(me) && me->m_Score[selected] < m_Score) {
                me->m_Score[selected] = m_Score;
                eng::log("===>> FACEBOOK MY    STAGE : %d, SCORE : %d", selected, m_Score);
            }
        }

        const int32_t total = g_Info.Get_Star_Total();
        eng::log("===>> 획득한 별 TOTAL COOUNT : %d", total);
        const Game_Settings& settings = Get_Game_Settings();
        static const int32_t kStars[7] = {180, 360, 540, 720, 900, 1080, 1260};
        for (int i = 6; i >= 0; --i) {
            if (total >= kStars[i]) {
                Achievement_Send_ID(settings.Achievement_Star[i].c_str());
                break;
            }
        }

        if (g_Info.Get_Stage() == selected) {
            if (selected + 1 <= kLast_Stage) {
                g_Info.Set_Stage(selected + 1);
                if (Player_Record(me)) me->m_Stage = selected + 1;
                g_Info.Set_New_Stage(true);
            } else if (g_Info.Get_Finish() == 0) {
                g_Info.Set_Finish(1);
            }
        }
    }

    // The heart spent on entry comes back, also while hearts are unlimited.
    g_Info.Set_Heart(g_Info.Get_Heart() + 1);
    g_Info.Save();

    if (g_Info.Get_Event_Play()) {
        Stage_UI::Leave_To_Event();
        return;
    }
    const Game_Settings& settings = Get_Game_Settings();
    for (int i = 0; i < 8; ++i) {
        if (selected == kStage_Achievement[i]) Achievement_Send_ID(settings.Achievement_Stage[i].c_str());
    }
    char reached[16];
    std::snprintf(reached, sizeof reached, "%d", g_Info.Get_Stage());
    ReaderBoard_Send_Stage(reached);
    m_Popup_Success.Set_Visible(false);
    m_Popup_Result_Success.Set_Visible(true);
}
