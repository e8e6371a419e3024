#include "GAME_TEXT.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Global_Func.h"
#include "Option.h"
#include "Text_Copy.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/runtime.h"

GAME_TEXT g_TEXT;

namespace {
const char kFile[] = "Text_Data.txt";
constexpr size_t kLineSize = 8024;

// A whole field of decimal digits (an optional sign), else false.
bool Parse_Int(const char* s, long* out) {
    if (!s || !*s) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (errno || end == s || *end) return false;
    *out = v;
    return true;
}

// A backslash becomes a space and the character after it a line break.
void Apply_Line_Breaks(char* s, size_t size) {
    size_t len = strnlen(s, size);
    for (size_t i = 0; i < len; ++i) {
        if (s[i] != '\\') continue;
        s[i] = ' ';
        if (i + 1 < len) {
            // The whole next character goes, so no stray UTF-8 continuation bytes stay behind.
            size_t n = 1;
            while (i + 1 + n < len && (static_cast<unsigned char>(s[i + 1 + n]) & 0xC0) == 0x80) ++n;
            s[i + 1] = '\n';
            std::memmove(s + i + 2, s + i + 1 + n, len - (i + 1 + n) + 1);
            len -= n - 1;
            ++i;
        } else if (len + 1 < size) {
            // A trailing backslash ends the text with a line break, when the slot has room.
            s[len] = '\n';
            s[len + 1] = 0;
            ++len;
            ++i;
        }
    }
}
}  // namespace

GAME_TEXT::GAME_TEXT() : m_Text(new char[TEXT_COUNT][TEXT_SIZE]) { Clear(); }

GAME_TEXT::~GAME_TEXT() { delete[] m_Text; }

void GAME_TEXT::Init_Text() {}

void GAME_TEXT::Clear() { std::memset(m_Text, 0, sizeof(char) * TEXT_COUNT * TEXT_SIZE); }

void GAME_TEXT::Store(int id, const char* text) {
    Copy_Text(m_Text[id], TEXT_SIZE, text);
    Apply_Line_Breaks(m_Text[id], TEXT_SIZE);
}

void GAME_TEXT::Set_Country(uint8_t language) {
    eng::Files& files = eng::rt().files();
    std::optional<std::vector<uint8_t>> data = files.readAll(kFile);
    if (!data) {
        std::string path = files.fullPath(kFile);
        if (path.empty()) path = files.assetRoot() + "/" + kFile;
        eng::rt().platform().messageBox(path, "파일 없다");
        return;
    }
    if (language >= Option::LANGUAGE_COUNT) {
        eng::log("===>> Text_Data.txt : no language %d, using %d", language, Option::LANGUAGE_DEFAULT);
        language = Option::LANGUAGE_DEFAULT;
    }
    const char* text = reinterpret_cast<const char*>(data->data());
    const size_t length = data->size();
    size_t pos = 0;
    std::vector<char> line(kLineSize);

    g_Get_Line(text, length, &pos, line.data(), line.size());
    char* save = nullptr;
    g_Next_Field(line.data(), &save);
    long count = 0;
    if (!Parse_Int(g_Next_Field(nullptr, &save), &count) || count < 0) count = 0;
    if (count == 0) { eng::rt().platform().messageBox("텍스트 정보 (txt) 총 수가 0 에러입니다", "텍스트 파일 정보 오류"); }
    g_Get_Line(text, length, &pos, line.data(), line.size());

    int skipped = 0;
    for (long n = 0; n < count && pos < length; ++n) {
        g_Get_Line(text, length, &pos, line.data(), line.size());
        save = nullptr;
        long id = -1;
        if (!Parse_Int(g_Next_Field(line.data(), &save), &id) || id < 0 || id >= TEXT_COUNT) {
            ++skipped;
            continue;
        }
        const char* field = nullptr;
        for (int column = 0; column <= language; ++column) {
            field = g_Next_Field(nullptr, &save);
            if (!field) break;
        }
        Store(static_cast<int>(id), field ? field : "");
    }
    if (skipped) eng::log("===>> Text_Data.txt : %d lines without a valid id skipped", skipped);
    // Labels given these texts are drawn in this language's font.
    eng::rt().setTextLanguage(Option::Language_Tag(language));
}

const char* GAME_TEXT::Get_Text(int32_t id) const {
    // An id the table lacks, or whose text the language left empty, shows as nothing: said once.
    const bool known = id >= 0 && id < TEXT_COUNT;
    if (!known || !m_Text[id][0]) eng::missing::report("text", std::to_string(id));
    return known ? m_Text[id] : nullptr;
}
