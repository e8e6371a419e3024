// Bounded copies of texts from files, the host and the network into fixed fields.
#pragma once

#include <cstddef>
#include <cstring>

// Largest length <= limit that does not split a UTF-8 sequence of `s` (length `len`).
size_t Utf8_Cut(const char* s, size_t len, size_t limit);

// Copies `src` (up to its first NUL and at most srcLen bytes) into dst[dstSize]: cut on a
// character boundary, NUL-terminated, the rest of dst zeroed. Returns the length copied.
size_t Copy_Text(char* dst, size_t dstSize, const char* src, size_t srcLen = static_cast<size_t>(-1));
