// The localised texts: one language column of "Text_Data.txt" in 164 fixed slots.
#pragma once

#include <cstdint>

class GAME_TEXT {
public:
    static const int TEXT_COUNT = 164;
    static const int TEXT_SIZE = 512;

    GAME_TEXT();
    ~GAME_TEXT();
    void Init_Text();
    void Set_Country(uint8_t language);
    const char* Get_Text(int32_t id) const;

private:
    char (*m_Text)[TEXT_SIZE];
};

extern GAME_TEXT g_TEXT;
