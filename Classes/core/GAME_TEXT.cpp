#include "GAME_TEXT.h"

#include <cstring>

GAME_TEXT g_TEXT;

GAME_TEXT::GAME_TEXT() : m_Text(new char[TEXT_COUNT][TEXT_SIZE]) { std::memset(m_Text, 0, sizeof(char) * TEXT_COUNT * TEXT_SIZE); }

GAME_TEXT::~GAME_TEXT() { delete[] m_Text; }

void GAME_TEXT::Init_Text() {}

void GAME_TEXT::Set_Country(uint8_t) {}

const char* GAME_TEXT::Get_Text(int32_t id) const {
    if (id < 0 || id >= TEXT_COUNT) return nullptr;
    return m_Text[id];
}
