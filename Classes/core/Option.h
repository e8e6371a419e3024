// The player's three settings, stored in "Option.txt"; the first member of Info.
#pragma once

#include <cstdint>

class Option {
public:
    static const int32_t LANGUAGE_COUNT = 16;
    static const int32_t LANGUAGE_DEFAULT = 13;  // the column for every unlisted device language
    static const int FILE_SIZE = 6;

    Option();
    // The tag the text renderer knows a language by ("ko", "zh-Hant"...); it picks the font.
    // Out of range: the default column's.
    static const char* Language_Tag(int32_t language);
    // Reads "Option.txt" when it exists, then applies both volumes.
    void Read();
    // Writes "Option.txt" (one more try when the first fails).
    void Save();

    int32_t Get_Language() const { return m_Language; }
    void Set_Language(int32_t language) { m_Language = language; }
    uint8_t Get_Volume_Music() const { return m_Music; }
    void Set_Volume_Music(uint8_t on);
    uint8_t Get_Volume_Sound() const { return m_Sound; }
    void Set_Volume_Sound(uint8_t on);

private:
    int32_t m_Language;
    uint8_t m_Music;
    uint8_t m_Sound;
};
