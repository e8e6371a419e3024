// The board's holder of a stage's area records: one owned array (made with new[]) and its
// length. The map reader fills it; the editor gives it six records.
#pragma once

#include <cstdint>

#include "Map_Info.h"

class DATA_AREA {
public:
    DATA_AREA();
    ~DATA_AREA();
    DATA_AREA(const DATA_AREA&) = delete;
    DATA_AREA& operator=(const DATA_AREA&) = delete;

    // Takes over an array made with new[] (or null with count 0); frees the one held before.
    void Set_Area_Info(DATA_AREA_INFO* records, int32_t count);
    // Replaces the held array by `count` empty records (0..6) and returns it.
    DATA_AREA_INFO* Make(int32_t count);
    // Frees every record with its grids and lists; an empty holder stays empty.
    void Clear();

    // Null for an index outside 0..count - 1.
    DATA_AREA_INFO* Get_Area_Info(int32_t index) const;
    DATA_AREA_INFO* Get_Area_Info_Array() const { return m_Area; }
    int32_t Get_Area_Count() const { return m_Count; }

private:
    DATA_AREA_INFO* m_Area;
    int32_t m_Count;
};
