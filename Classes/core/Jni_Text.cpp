/*
 * Converts text by way of single code points. On the way to Java a strict decoder reads each
 * character and large ones are split into surrogates; on the way back surrogate pairs are joined
 * first. Both directions share the same UTF-8 writer, keep no state and replace malformed input
 * instead of failing.
 */
#include "Jni_Text.h"

namespace {

// Takes values below 0x10000, surrogates included, which To_Modified_Utf8 relies on.
void Put3(std::string& out, uint32_t c) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
}

void Put_Utf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        Put3(out, c);
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

const uint32_t kReplacement = 0xFFFD;

// The character starting at s[i] (n bytes available), or 0 with `used` 1 when it is not
// well formed.
uint32_t Next_Char(const unsigned char* s, size_t n, size_t i, size_t& used) {
    used = 1;
    const unsigned char b = s[i];
    if (b < 0x80) return b;
    size_t len;
    uint32_t c, min;
    // C0 and C1 are left out because they could only start overlong forms.
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2, c = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3, c = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4, c = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > n) return 0;
    for (size_t k = 1; k < len; ++k) {
        const unsigned char cb = s[i + k];
        // `used` is still 1 here, so the byte that broke the sequence is read again: E2 41 gives
        // U+FFFD and then "A".
        if ((cb & 0xC0) != 0x80) return 0;
        c = (c << 6) | (cb & 0x3F);
    }
    // `min` catches overlong forms: E0 80 80 decodes to 0, below 0x800.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    used = len;
    return c;
}

}  // namespace

std::string To_Modified_Utf8(const char* utf8, size_t length) {
    std::string out;
    if (!utf8) return out;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    size_t n = 0;
    while (n < length && s[n]) ++n;
    out.reserve(n + n / 2);
    for (size_t i = 0; i < n;) {
        size_t used;
        uint32_t c = Next_Char(s, n, i, used);
        if (c == 0) c = kReplacement;  // a NUL never reaches here: it ended the text
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600, which splits into D83D and DE00.
            const uint32_t v = c - 0x10000;
            Put3(out, 0xD800 | (v >> 10));
            Put3(out, 0xDC00 | (v & 0x3FF));
        } else {
            Put_Utf8(out, c);
        }
        i += used;
    }
    return out;
}

std::string Utf16_To_Utf8(const uint16_t* units, size_t count) {
    std::string out;
    if (!units) return out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        uint32_t c = units[i];
        if (c == 0) break;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            // The low surrogate was used up with the high one.
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        Put_Utf8(out, c);
    }
    return out;
}
