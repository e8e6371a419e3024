// The head-up display's goals, score and moves: the three goal records and their counting
// rules (chosen by the type of the first goal alone), the rolling score with its star gauge,
// the moves number and the five-moves alarm.
#include <cstdio>

#include "Board_Globals.h"
#include "CResource.h"
#include "Scene_Stage.h"
#include "engine/actions.h"
#include "engine/log.h"

namespace {

// An unlisted type falls back to the score icon, so the caller gets a frame name for whatever type
// the map holds.
const char* Goal_Icon(uint8_t type) {
    switch (type) {
        case 1: return "block_jelly_blue.png";
        case 2: return "block_jelly_green.png";
        case 3: return "block_jelly_orange.png";
        case 4: return "block_jelly_pink.png";
        case 5: return "block_jelly_purple.png";
        case 6: return "block_jelly_yellow.png";
        case 10: return "icon_score.png";
        case 20: return "block_cracker_01.png";
        case 30: return "block_ginger.png";
        case 40: return "block_jam.png";
        case 50: return "block_jelly_ver.png";
        case 51: return "block_jelly_hori.png";
        case 52: return "block_jelly_circle.png";
        case 53: return "block_jelly_special.png";
        case 100: return "block_candy.png";
        case TARGET_SUGAR: return "block_sugar.png";
        case 140: return "icon_bug.png";
        default: break;
    }
    if (type >= 90 && type <= 94) return "block_waffle_01.png";
    return "icon_score.png";
}

}  // namespace

// ---------------------------------------------------------------- the goal display

void Scene_Stage::Build_Goals() {
    // The goals are made first and placed afterwards, because the starting x depends on how many
    // there are. An empty slot keeps a null SPR_Icon, which the layout code tests. The sprites
    // hang on m_pUI_Top, so it must exist before this runs.
    int shown = 0;
    for (int i = 0; i < GOAL_MAX; ++i) {
        Target_Text& t = m_Target[i];
        const uint8_t type = g_Resource.Get_Map_Target_Type(static_cast<uint8_t>(i));
        if (type == 0) continue;
        ++shown;
        t.Type = type;
        t.SPR_Icon = eng::Sprite::withFrame(Goal_Icon(type));
        t.SPR_Icon->setAnchor(0.5f, 0.5f);
        t.SPR_Icon->setScale(0.7f);
        m_pUI_Top->addChild(t.SPR_Icon);
        t.SPR_Check = eng::Sprite::withFrame("mark_check.png");
        t.SPR_Check->setScale(0.7f);
        t.SPR_Check->setVisible(false);
        m_pUI_Top->addChild(t.SPR_Check, 0);
        t.Number.Init_SPR_Number(m_pUI_Top, 1);
        t.Number.Make_Digits(SPR_Number::kInt_Digits);
        char text[16];
        std::snprintf(text, sizeof text, "%d", g_Resource.Get_Map_Target_Count(static_cast<uint8_t>(i)));
        t.Number.Set_Num(text);
    }

    if (m_Target[0].Type == 10) {
        // The left anchor makes the icon's x its left edge, which the sums in Layout_Score_Goal
        // depend on.
        m_Target[0].SPR_Icon->setAnchor(0, 0.5f);
        m_Target[0].Number.Set_AnchorPoint(eng::Vec2(0.5f, 0.5f));
        m_Target[0].Number.Set_Scale(1.0f);
        // Only the score goal shows on a score stage.
        for (int i = 1; i < GOAL_MAX; ++i) {
            Target_Text& t = m_Target[i];
            if (t.SPR_Icon) t.SPR_Icon->setVisible(false);
            // Hiding the number also makes Show_Left and Bounce skip this goal later.
            t.Number.Set_Visible(false);
        }
        Layout_Score_Goal(false);
        return;
    }
    // Keeps the row centred on 252 with 60 between goals: one goal sits at 252, two at 222 and
    // 282, three at 192, 252 and 312. Empty slots take no space, as x moves on only after a goal
    // is placed.
    float x = shown <= 1 ? 252.0f : shown == 2 ? 222.0f : 192.0f;
    for (int i = 0; i < GOAL_MAX; ++i) {
        Target_Text& t = m_Target[i];
        if (!t.SPR_Icon) continue;
        t.SPR_Icon->setPosition(x, 755);
        t.SPR_Check->setPosition(x, 765);
        t.Number.Set_AnchorPoint(eng::Vec2(0.5f, 0.5f));
        t.Number.Set_Position(eng::Vec2(x, 745));
        t.Number.Set_Scale(0.7f);
        x += 60;
    }
}

// Centres icon, a gap of 5 and number as one group on x 252. It has to run again whenever the
// digits change, since their width shifts both parts. Once the goal is met the number is hidden
// and the icon is centred alone.
void Scene_Stage::Layout_Score_Goal(bool met) {
    Target_Text& t = m_Target[0];
    if (!t.SPR_Icon) return;
    const float w = t.SPR_Icon->contentSize().w * 0.7f;
    if (met) {
        const float x = 252 - w / 2;
        t.SPR_Icon->setPosition(x, 757);
        t.SPR_Check->setPosition(x + 20, 767);
        return;
    }
    const float n = t.Number.Get_ContentSize().w;
    // For an icon 35 wide after scaling and a number 60 wide, half is 50: the icon starts at 202,
    // the number is centred at 272 and the group ends at 302.
    const float half = (w + n + 5) / 2;
    const float x = 252 - half;
    t.SPR_Icon->setPosition(x, 757);
    t.SPR_Check->setPosition(x + 20, 767);
    t.Number.Set_Position(eng::Vec2(x + w + n / 2 + 5, 755));
}

Target_Text* Scene_Stage::Get_TARGET_TEXT(int32_t index) { return index >= 0 && index < GOAL_MAX ? &m_Target[index] : nullptr; }

int32_t Scene_Stage::Get_TARGET_TEXT_Count(int32_t index) { return index >= 0 && index < GOAL_MAX ? m_Target[index].Count : 0; }

eng::Vec2 Scene_Stage::Get_Target_Icon_Position(int index) {
    if (index >= 0 && index < GOAL_MAX && m_Target[index].SPR_Icon) return m_Target[index].SPR_Icon->position();
    // An empty slot or an index out of range gives the middle of the goal row.
    return eng::Vec2(252, 755);
}

// ---------------------------------------------------------------- counting

void Scene_Stage::Mark_Goal(Target_Text& t) {
    // With the number hidden, later counts no longer redraw or bounce this goal. The visible check
    // mark is also how Set_Target_Count knows that the goal is already marked.
    t.Number.Set_Visible(false);
    if (!t.SPR_Check) return;
    // Stopping the old actions lets a recounted goal play its pop again from scale 0 without two
    // animations fighting over the scale.
    t.SPR_Check->stopAllActions();
    t.SPR_Check->setVisible(true);
    t.SPR_Check->setScale(0);
    t.SPR_Check->runAction(eng::seq({eng::scaleTo(0.3f, 1.0f), eng::scaleTo(0.2f, 0.7f)}));
}

void Scene_Stage::Show_Left(Target_Text& t, int32_t left) {
    if (!t.Number.Get_Visible()) return;
    // The digits have no minus sign: a count past its goal shows 0.
    char text[16];
    std::snprintf(text, sizeof text, "%d", left < 0 ? 0 : left);
    t.Number.Set_Num(text);
}

void Scene_Stage::Bounce(Target_Text& t, bool score) {
    if (!t.Number.Get_Visible()) return;
    t.Number.Stop_Action();
    // Each sequence ends on the scale Build_Goals gave the number, 1.0 for the score goal and 0.7
    // for the others, so a bounce cut short by the next one still settles at the right size.
    t.Number.Run_Action_BG(score ? eng::seq({eng::scaleTo(0.1f, 1.2f), eng::scaleTo(0.1f, 1.0f)})
                                 : eng::seq({eng::scaleTo(0.1f, 0.9f), eng::scaleTo(0.1f, 0.7f)}));
}

// Stage_Goals::Count applies the counting rules and changes the records; this method only shows
// the outcome. A negative Index means there is no goal to redraw.
void Scene_Stage::Set_Target_Count(int32_t amount, uint8_t kind) {
    // The pointers are listed one by one because a Target_Text is larger than its Goal_Record
    // base, so the array itself cannot be passed as an array of records.
    Goal_Record* records[GOAL_MAX] = {&m_Target[0], &m_Target[1], &m_Target[2]};
    const Stage_Goals::Change c = Stage_Goals::Count(records, amount, kind, m_Stage);
    const bool score = m_Target[0].Type == 10;
    if (c.Score) Set_Score(c.Score_Value, false);
    if (c.Index >= 0) {
        Target_Text& t = m_Target[c.Index];
        // A goal can be reported as met again after it was marked; the visible check mark stops
        // the pop from restarting, unless the goal was recounted.
        if (c.Met && (c.Recounted || !t.SPR_Check || !t.SPR_Check->visible())) Mark_Goal(t);
        Show_Left(t, c.Left);
    }
    // Must follow Show_Left, because the layout measures the digits just written.
    if (score) Layout_Score_Goal(m_Target[0].Count == g_Resource.Get_Map_Target_Count(0));
    if (c.Index >= 0) Bounce(m_Target[c.Index], score);
}

bool Scene_Stage::Target_Complete() {
    const Goal_Record* records[GOAL_MAX] = {&m_Target[0], &m_Target[1], &m_Target[2]};
    return Stage_Goals::Complete(records);
}

// Only the first goal keeps a real count here; the kind is ignored.
void Scene_Stage::Set_Target_Real_Count(int32_t amount, uint8_t) { Stage_Goals::Count_Real(m_Target[0], amount); }

int32_t Scene_Stage::Get_Target_Count(uint8_t kind) {
    const Goal_Record* records[GOAL_MAX] = {&m_Target[0], &m_Target[1], &m_Target[2]};
    return Stage_Goals::Count_Of(records, kind);
}

// ---------------------------------------------------------------- score and moves

void Scene_Stage::Set_Score(int32_t score, bool) {
    m_Score = score;
    m_Rank_Gage.Set_Gage(score);
    m_Score_Number.Set_Number(score, true, 3.0f);
}

void Scene_Stage::Set_Moves(int32_t moves, bool) {
    m_Moves = moves;
    // m_Moves_Shown starts at -1, so a first call with 0 still draws. Returning here also keeps a
    // repeated 5 from raising the alarm again.
    if (m_Moves_Shown == moves) return;
    m_Moves_Shown = moves;
    char text[16];
    std::snprintf(text, sizeof text, "%d", moves < 0 ? 0 : moves);
    m_Moves_Number.Set_Num(text);
    if (moves == 5) Alarm_Move_Count();
}

// Writes to the same digits as Set_Moves but leaves m_Moves and m_Moves_Shown alone, and raises no
// alarm at 5.
void Scene_Stage::Set_Moves_Pre(int32_t moves) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", moves < 0 ? 0 : moves);
    m_Moves_Number.Set_Num(text);
    m_Moves_Pre = moves;
}

// Going through Set_Moves means that an addition landing on exactly 5 also raises the alarm: 0
// moves plus 5, for example.
void Scene_Stage::Set_Shop(int32_t, int32_t moves) { Set_Moves(Get_Moves() + moves, true); }

void Scene_Stage::Alarm_Move_Count() {
    // The comparison depends on the numeric order of the stage states: those after
    // STAGE_STATE_REFRESH get no alarm. The null test lets the moves be set before the character
    // exists.
    if (m_Stage.Get_State() > STAGE_STATE_REFRESH || !m_pCHAR_Ani) return;
    m_pCHAR_Ani->setVisible(true);
    m_pCHAR_Ani->setAnimation(0, "5remain", false);
}
