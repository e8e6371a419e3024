/*
 * Holds the language and two on/off switches, and mirrors the switches into the audio engine as
 * volume 1 or 0. Save writes an I32 and two U8, which make up the 6 bytes of FILE_SIZE, and Read
 * must take them back in that order.
 */
#include "Option.h"

#include <vector>

#include "Byte_Codec.h"
#include "Save_File.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace {
const char kFile[] = "Option.txt";

void Apply_Music(uint8_t on) { eng::rt().audio().setMusicVolume(on ? 1.0f : 0.0f); }
void Apply_Sound(uint8_t on) { eng::rt().audio().setEffectsVolume(on ? 1.0f : 0.0f); }
}  // namespace

Option::Option() : m_Language(0), m_Music(1), m_Sound(1) {}

const char* Option::Language_Tag(int32_t language) {
    static const char* const kTags[LANGUAGE_COUNT] = {"ko", "ja", "fr", "ru",      "pt",      "de", "es", "th",
                                                      "it", "id", "vi", "zh-Hans", "zh-Hant", "en", "hi", "tr"};
    return kTags[language >= 0 && language < LANGUAGE_COUNT ? language : LANGUAGE_DEFAULT];
}

void Option::Read() {
    std::vector<uint8_t> data;
    if (Save_File_Read(kFile, FILE_SIZE, data)) {
        Byte_Reader r(data);
        int32_t language = 0;
        uint8_t music = 0, sound = 0;
        bool bad = false;
        // Each field is stored only if its own read succeeds; otherwise the member keeps the value
        // it had, at launch the constructor's default.
        if (r.I32(language)) {
            if (language < 0 || language >= LANGUAGE_COUNT) {
                language = LANGUAGE_DEFAULT;
                // A stored language of 20 becomes 13 and a music byte of 7 becomes 1; either sets
                // bad, which only causes the log line.
                bad = true;
            }
            m_Language = language;
        }
        if (r.U8(music)) {
            bad = bad || music > 1;
            m_Music = music ? 1 : 0;
        }
        if (r.U8(sound)) {
            bad = bad || sound > 1;
            m_Sound = sound ? 1 : 0;
        }
        if (bad) eng::log("===>> Option.txt : values out of range, language %d", m_Language);
    }
    eng::log("===>> Option Music : %d, Sound : %d", m_Music, m_Sound);
    // Runs without a file as well, so the audio engine gets the defaults.
    Apply_Music(m_Music);
    Apply_Sound(m_Sound);
}

void Option::Save() {
    Byte_Writer w;
    w.I32(m_Language);
    w.U8(m_Music);
    w.U8(m_Sound);
    Save_File_Write(kFile, w, 2);
}

void Option::Set_Volume_Music(uint8_t on) {
    m_Music = on;
    Apply_Music(on);
}

void Option::Set_Volume_Sound(uint8_t on) {
    m_Sound = on;
    Apply_Sound(on);
}
