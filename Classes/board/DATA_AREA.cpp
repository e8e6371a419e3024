/*
 * Owns one array of area records and hands out bounds-checked access; replacing and destroying
 * both free it through Clear.
 */
#include "DATA_AREA.h"

DATA_AREA::DATA_AREA() : m_Area(nullptr), m_Count(0) {}

DATA_AREA::~DATA_AREA() { Clear(); }

void DATA_AREA::Set_Area_Info(DATA_AREA_INFO* records, int32_t count) {
    // When handed the array it already holds, only the length changes; Clear would free the very
    // records to be kept.
    if (records == m_Area) {
        m_Count = records ? count : 0;
        return;
    }
    Clear();
    m_Area = records;
    m_Count = records && count > 0 ? count : 0;
}

DATA_AREA_INFO* DATA_AREA::Make(int32_t count) {
    if (count < 0) count = 0;
    if (count > MAP_AREA_MAX) count = MAP_AREA_MAX;
    Set_Area_Info(count > 0 ? new DATA_AREA_INFO[count] : nullptr, count);
    return m_Area;
}

void DATA_AREA::Clear() {
    delete[] m_Area;
    m_Area = nullptr;
    m_Count = 0;
}

DATA_AREA_INFO* DATA_AREA::Get_Area_Info(int32_t index) const {
    if (!m_Area || index < 0 || index >= m_Count) return nullptr;
    return &m_Area[index];
}
