#include "Option.h"

#include "engine/audio.h"
#include "engine/runtime.h"

Option::Option() : m_Language(0), m_Music(1), m_Sound(1) {}

void Option::Read() {
    eng::rt().audio().setMusicVolume(m_Music ? 1.0f : 0.0f);
    eng::rt().audio().setEffectsVolume(m_Sound ? 1.0f : 0.0f);
}

void Option::Save() {}

void Option::Set_Volume_Music(uint8_t on) {
    m_Music = on;
    eng::rt().audio().setMusicVolume(on ? 1.0f : 0.0f);
}

void Option::Set_Volume_Sound(uint8_t on) {
    m_Sound = on;
    eng::rt().audio().setEffectsVolume(on ? 1.0f : 0.0f);
}
