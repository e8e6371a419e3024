#include "Text_Copy.h"

size_t Utf8_Cut(const char* s, size_t len, size_t limit) {
    if (len <= limit) return len;
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

size_t Copy_Text(char* dst, size_t dstSize, const char* src, size_t srcLen) {
    if (!dst || dstSize == 0) return 0;
    size_t len = 0;
    if (src) {
        // One byte past the bound decides whether the cut lands inside a character.
        len = strnlen(src, srcLen < dstSize ? srcLen : dstSize);
        if (len >= dstSize) len = Utf8_Cut(src, len, dstSize - 1);
    }
    if (len) std::memmove(dst, src, len);
    std::memset(dst + len, 0, dstSize - len);
    return len;
}
