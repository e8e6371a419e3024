// Text conversions for the Java bridge, kept free of JNI types so they can be tested and fuzzed
// with the rest of the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Our UTF-8 as the "modified UTF-8" that NewStringUTF accepts: characters above U+FFFF become
// two encoded surrogates of three bytes each, and every byte that is not part of a well-formed
// character (a stray continuation, a cut or overlong sequence, an encoded surrogate, anything
// above U+10FFFF) becomes U+FFFD. Reading stops at the first NUL (or after `length` bytes).
std::string To_Modified_Utf8(const char* utf8, size_t length = static_cast<size_t>(-1));

// UTF-16 code units (a Java string) as UTF-8; an unpaired surrogate becomes U+FFFD, a NUL unit
// ends the text (our texts are NUL-terminated).
std::string Utf16_To_Utf8(const uint16_t* units, size_t count);
