// UTF-8 to the JVM's modified UTF-8, and Java's UTF-16 back to UTF-8.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Jni_Text.h"

namespace {

const std::string kBad = "\xEF\xBF\xBD";  // U+FFFD

TEST(Jni_Text, ModifiedUtf8) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9\xED\x95\x9C", "\xC3\xA9\xED\x95\x9C"},  // 2- and 3-byte characters stay
        {"\xF0\x9F\x98\x80", "\xED\xA0\xBD\xED\xB8\x80"},  // U+1F600 as two surrogates
        {"\xF4\x8F\xBF\xBF", "\xED\xAF\xBF\xED\xBF\xBF"},  // U+10FFFF
        {"\xF4\x90\x80\x80", kBad + kBad + kBad + kBad},   // past U+10FFFF
        {"\xED\xA0\x80", kBad + kBad + kBad},              // an encoded surrogate
        {"\xC0\x80", kBad + kBad},                         // overlong NUL
        {"\xE0\x80\xAF", kBad + kBad + kBad},              // overlong '/'
        {"a\x80"
         "b",
         "a" + kBad + "b"},                               // stray continuation
        {"cut\xF0\x9F\x98", "cut" + kBad + kBad + kBad},  // cut sequence at the end
        {"\xFF\xFE", kBad + kBad},
    };
    for (const auto& c : cases) EXPECT_EQ(To_Modified_Utf8(c.in.c_str()), c.out) << c.in;
    EXPECT_EQ(To_Modified_Utf8(nullptr), "");
    EXPECT_EQ(To_Modified_Utf8("abc\0def", 7), "abc");
    EXPECT_EQ(To_Modified_Utf8("\xF0\x9F\x98\x80", 2), kBad + kBad);
}

TEST(Jni_Text, Utf16ToUtf8) {
    const struct {
        std::vector<uint16_t> in;
        std::string out;
    } cases[] = {
        {{'h', 'i'}, "hi"},
        {{0xE9, 0xD55C}, "\xC3\xA9\xED\x95\x9C"},
        {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
        {{0xD83D}, kBad},             // high half alone
        {{0xDE00, 'x'}, kBad + "x"},  // low half alone
        {{0xD83D, 'x'}, kBad + "x"},
        {{'a', 0, 'b'}, "a"},  // a NUL ends the text
    };
    for (const auto& c : cases) EXPECT_EQ(Utf16_To_Utf8(c.in.data(), c.in.size()), c.out);
    EXPECT_EQ(Utf16_To_Utf8(nullptr, 4), "");
}

}  // namespace
