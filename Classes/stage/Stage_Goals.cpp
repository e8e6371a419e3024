/*
 * Turns one goal event into a change of the three goal records, with the rule picked from the
 * first record's type alone. Count adds one to a matching record, asks the board for a fresh
 * number or adds the amount to the first record, then returns what a display needs. Complete
 * judges the records by that same type. Goal numbers come from g_Resource, so the stage has to be
 * loaded first.
 */
#include "Stage_Goals.h"

#include "Board_Globals.h"
#include "CResource.h"
#include "Slot_Mgr.h"
#include "Stage.h"

namespace {

int32_t Goal(int i) { return g_Resource.Get_Map_Target_Count(static_cast<uint8_t>(i)); }

bool Counts_By_Kind(uint8_t t) { return (t >= 1 && t <= 6) || (t >= 50 && t <= 59); }

bool Recounted(uint8_t t) { return t == 40 || t == TARGET_SUGAR || (t >= 90 && t <= 94); }

}  // namespace

Stage_Goals::Change Stage_Goals::Count(Goal_Record* const records[GOAL_MAX], int32_t amount, uint8_t kind, Stage& board) {
    const uint8_t t0 = records[0]->Type;
    Change change;

    // One record gains one, up to its goal.
    const auto gain = [&](int i) {
        Goal_Record& r = *records[i];
        // The amount is not used on this path: each event is worth one, and a record already at
        // its goal stays there.
        ++r.Count;
        if (r.Count >= Goal(i)) r.Count = Goal(i);
        change.Index = i;
        change.Met = r.Count == Goal(i);
        change.Left = Goal(i) - r.Count;
    };

    if (Counts_By_Kind(t0)) {
        for (int i = 0; i < GOAL_MAX; ++i) {
            if (records[i]->Type != 0 && records[i]->Type == kind) {
                gain(i);
                break;
            }
        }
    } else if (t0 == 140) {
        // One ladybug goal per area; the board counts the areas past the third as met.
        const int i = board.Get_Area_Index();
        if (i >= 0 && i < GOAL_MAX && records[i]->Type != 0) gain(i);
    } else if (Recounted(t0)) {
        Goal_Record& r = *records[0];
        change.Index = 0;
        change.Recounted = true;
        if (t0 == 40) {
            r.Count = board.Get_Slot_Mgr()->Get_Count_ICE(255);
            change.Left = r.Count;
            change.Met = r.Count == 0;
        } else if (t0 == TARGET_SUGAR) {
            r.Count = board.Get_Slot_Mgr()->Get_Jam_Total(255);
            change.Left = Goal(0) - r.Count;
            change.Met = change.Left == 0;
        } else {
            r.Count = board.Get_Count_Rock();
            change.Left = r.Count;
            change.Met = r.Count == 0;
        }
    } else {
        Goal_Record& r = *records[0];
        r.Count += amount;
        // The score is passed on before the cap: with a goal of 1000, 900 plus 250 reports 1150
        // while the record stops at 1000. Reaching the goal sets g_CHK_Score_Change, which ends
        // these reports.
        if (t0 == 10 && g_CHK_Score_Change == 0) {
            change.Score = true;
            change.Score_Value = r.Count;
        }
        if (r.Count >= Goal(0)) {
            r.Count = Goal(0);
            g_CHK_Score_Change = 1;
        }
        change.Index = 0;
        change.Met = r.Count == Goal(0);
        change.Left = Goal(0) - r.Count;
    }
    return change;
}

bool Stage_Goals::Complete(const Goal_Record* const records[GOAL_MAX]) {
    const uint8_t t0 = records[0]->Type;
    // These types hold what is left on the board, so they are met at 0. Sugar takes the loop
    // below, where even an unused record passes only if its count equals its goal number.
    if (t0 == 40 || (t0 >= 90 && t0 <= 94)) { return records[0]->Count == 0 && records[1]->Count == 0 && records[2]->Count == 0; }
    for (int i = 0; i < GOAL_MAX; ++i) {
        if (records[i]->Count != Goal(i)) return false;
    }
    return true;
}

void Stage_Goals::Count_Real(Goal_Record& first, int32_t amount) {
    first.Real_Count += amount;
    if (first.Real_Count > Goal(0)) first.Real_Count = Goal(0);
}

int32_t Stage_Goals::Count_Of(const Goal_Record* const records[GOAL_MAX], uint8_t kind) {
    if (Counts_By_Kind(records[0]->Type)) {
        for (int i = 0; i < GOAL_MAX; ++i) {
            if (records[i]->Type == kind) return records[i]->Count;
        }
        return 0;
    }
    return records[0]->Count;
}
