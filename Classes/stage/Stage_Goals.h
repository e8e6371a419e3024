// The counting rules of a stage's three goal records, chosen by the type of goal 0 alone: what
// one goal event reported by the board or a landing does to the records, and when every goal
// is met. The stage play scene shows the records; hosts without a display count by the same
// rules.
#pragma once

#include <cstdint>

class Stage;

// One goal record's numbers.
struct Goal_Record {
    uint8_t Type = 0;        // 0 for an empty slot
    int32_t Count = 0;       // reached, or for jam, sugar and waffles the recounted number
    int32_t Real_Count = 0;  // goal 0 only: with the couriers still in flight
};

class Stage_Goals {
public:
    static constexpr int GOAL_MAX = 3;

    // What one goal event changed, for the display.
    struct Change {
        int Index = -1;          // the record that changed; -1 for none
        int32_t Left = 0;        // what its number shows (may be below 0 for sugar)
        bool Met = false;        // it is at its goal now
        bool Recounted = false;  // jam, sugar and waffles: marked again at every call while met
        bool Score = false;      // a score goal not reached before: the score follows the count
        int32_t Score_Value = 0;
    };

    // One goal event (the amount, and the kind of piece or special) on the records, whose goal
    // counts are the loaded stage's; `board` gives the area played and the recounts.
    static Change Count(Goal_Record* const records[GOAL_MAX], int32_t amount, uint8_t kind, Stage& board);
    // Every goal met.
    static bool Complete(const Goal_Record* const records[GOAL_MAX]);
    // Goal 0's count with the couriers in flight grows by `amount`, never past its goal.
    static void Count_Real(Goal_Record& first, int32_t amount);
    // The count of the record of that kind on a colour or special goal stage, else goal 0's.
    static int32_t Count_Of(const Goal_Record* const records[GOAL_MAX], uint8_t kind);
};
