// The localised texts: one language column of "Text_Data.txt" in 164 fixed slots.
#pragma once

#include <cstdint>

class GAME_TEXT {
public:
    static const int TEXT_COUNT = 164;
    static const int TEXT_SIZE = 512;

    GAME_TEXT();
    ~GAME_TEXT();
    GAME_TEXT(const GAME_TEXT&) = delete;
    GAME_TEXT& operator=(const GAME_TEXT&) = delete;

    void Init_Text();
    // Every text empty, as at program start.
    void Clear();
    // Loads that language's column; ids the file does not name keep their texts.
    void Set_Country(uint8_t language);
    // The text of id 0..163 (never null there), null for any other id. An id out of range or
    // with an empty text is reported once as a missing text (eng::missing).
    const char* Get_Text(int32_t id) const;

private:
    void Store(int id, const char* text);
    char (*m_Text)[TEXT_SIZE];
};

extern GAME_TEXT g_TEXT;
