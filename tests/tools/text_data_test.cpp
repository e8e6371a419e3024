// Checks the shipped text table and terms texts byte by byte, the way the game's line reader
// and TAB splitter take them, so a bad edit to a data file fails here and not on a phone.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int kTextCount = 164;
const int kLanguageCount = 16;
const std::size_t kTextMax = 511;           // a slot holds 512 bytes with its NUL
const std::size_t kTableLineMax = 8023;     // the table's line buffer is 8024 bytes
const std::size_t kTermsBufferMax = 19023;  // each terms label buffer, and its line buffer

std::string Asset_Path(const std::string& name) { return std::string(QUILLON_SOURCE_DIR) + "/assets/Images/" + name; }

std::string Read_File(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct Split_Result {
    std::vector<std::string> lines;
    std::vector<std::string> faults;
};

// Cuts at CR LF only; a CR or LF standing alone would make the game's reader disagree with
// any editor about where a line ends, so it is a fault.
Split_Result Split_CRLF(const std::string& data) {
    Split_Result r;
    std::string line;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if (c == '\r') {
            if (i + 1 < data.size() && data[i + 1] == '\n') {
                r.lines.push_back(line);
                line.clear();
                ++i;
            } else {
                r.faults.push_back("lone CR after line " + std::to_string(r.lines.size()));
                line += c;
            }
        } else if (c == '\n') {
            r.faults.push_back("lone LF in line " + std::to_string(r.lines.size() + 1));
            line += c;
        } else {
            line += c;
        }
    }
    if (!line.empty()) r.faults.push_back("last line has no CR LF");
    return r;
}

bool Valid_UTF8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra;
        unsigned long cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000)) return false;
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// Keeps empty fields: the game's splitter would silently skip them and shift every later column.
std::vector<std::string> Split_Tabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return fields;
}

// The printf conversions a text would consume, in order ("%%" consumes nothing). A '*' width or
// precision consumes an argument of its own and shows up as "*"; a broken conversion as "?".
std::vector<std::string> Conversions(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        std::size_t j = i + 1;
        if (j < text.size() && text[j] == '%') {
            i = j;
            continue;
        }
        while (j < text.size() && std::string("-+ #0").find(text[j]) != std::string::npos) ++j;
        while (j < text.size() && ((text[j] >= '0' && text[j] <= '9') || text[j] == '*' || text[j] == '.')) {
            if (text[j] == '*') out.push_back("*");
            ++j;
        }
        std::string conv;
        while (j < text.size() && std::string("hlLqjzt").find(text[j]) != std::string::npos) conv += text[j++];
        if (j < text.size() && std::string("diouxXeEfFgGaAcspn").find(text[j]) != std::string::npos) {
            conv += text[j];
            out.push_back(conv);
        } else {
            out.push_back("?");
        }
        i = j;
    }
    return out;
}

// Texts the code uses as a format, with the conversions the call supplies.
const std::map<int, std::vector<std::string>> kFormats = {
    {113, {"d"}},  // event stage entry title: the stages left
    {153, {"s"}},  // post row, a heart sent: the sender's name
    {154, {"s"}},  // post row, a heart asked for: the sender's name
};

class Text_Data_Test : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = Read_File(Asset_Path("Text_Data.txt"));
        ASSERT_FALSE(data_.empty()) << "cannot read " << Asset_Path("Text_Data.txt");
        split_ = Split_CRLF(data_);
    }

    // The text lines after the two header lines, split into fields.
    std::vector<std::vector<std::string>> Rows() const {
        std::vector<std::vector<std::string>> rows;
        for (std::size_t i = 2; i < split_.lines.size(); ++i) rows.push_back(Split_Tabs(split_.lines[i]));
        return rows;
    }

    std::string data_;
    Split_Result split_;
};

TEST_F(Text_Data_Test, LinesEndInCrLfOnly) {
    EXPECT_TRUE(split_.faults.empty()) << split_.faults.front();
    for (std::size_t i = 0; i < split_.lines.size(); ++i) {
        EXPECT_FALSE(split_.lines[i].empty()) << "empty line " << i + 1;
        EXPECT_LE(split_.lines[i].size(), kTableLineMax) << "line " << i + 1 << " is longer than the line buffer";
    }
    EXPECT_TRUE(Valid_UTF8(data_));
}

TEST_F(Text_Data_Test, HeaderCountMatchesTheIdsInOrder) {
    ASSERT_GE(split_.lines.size(), 2u);
    const std::vector<std::string> head = Split_Tabs(split_.lines[0]);
    ASSERT_EQ(head.size(), 2u) << split_.lines[0];
    EXPECT_FALSE(head[0].empty());
    EXPECT_EQ(head[1], std::to_string(kTextCount));
    EXPECT_EQ(split_.lines.size() - 2, static_cast<std::size_t>(kTextCount));
    EXPECT_EQ(Split_Tabs(split_.lines[1]).size(), static_cast<std::size_t>(kLanguageCount + 1));

    const auto rows = Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i][0], std::to_string(i)) << "row " << i;
}

TEST_F(Text_Data_Test, EveryLanguageHasAValidTextForEveryId) {
    for (const auto& row : Rows()) {
        ASSERT_EQ(row.size(), static_cast<std::size_t>(kLanguageCount + 1)) << "text " << row[0];
        for (int lang = 0; lang < kLanguageCount; ++lang) {
            const std::string& t = row[lang + 1];
            SCOPED_TRACE("text " + row[0] + ", language " + std::to_string(lang));
            EXPECT_FALSE(t.empty());
            EXPECT_LE(t.size(), kTextMax);
            EXPECT_TRUE(Valid_UTF8(t));
            // A backslash turns the next character into a line break; only "\n" is meant.
            for (std::size_t p = t.find('\\'); p != std::string::npos; p = t.find('\\', p + 2)) {
                EXPECT_TRUE(p + 1 < t.size() && t[p + 1] == 'n') << t;
            }
        }
    }
}

TEST_F(Text_Data_Test, FormatTextsHoldExactlyTheSuppliedConversions) {
    for (const auto& row : Rows()) {
        ASSERT_EQ(row.size(), static_cast<std::size_t>(kLanguageCount + 1));
        const int id = std::stoi(row[0]);
        const auto f = kFormats.find(id);
        for (int lang = 0; lang < kLanguageCount; ++lang) {
            const std::string& t = row[lang + 1];
            if (f != kFormats.end()) {
                EXPECT_EQ(Conversions(t), f->second) << "text " << id << ", language " << lang << ": " << t;
            } else {
                // Plain texts stay free of '%' so none can be mistaken for a format later.
                EXPECT_EQ(t.find('%'), std::string::npos) << "text " << id << ", language " << lang << ": " << t;
            }
        }
    }
}

TEST(Text_Data_Conversions, CountsWhatPrintfWouldConsume) {
    const struct {
        const char* text;
        std::vector<std::string> expected;
    } cases[] = {
        {"Stages left: %d", {"d"}}, {"100%% done", {}}, {"%s and %d", {"s", "d"}}, {"%-5ld", {"ld"}},
        {"%*d", {"*", "d"}},        {"50% off", {"o"}},  // "% o" is a conversion: a stray percent sign is not harmless
        {"ends with %", {"?"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Conversions(c.text), c.expected) << c.text;
}

TEST(Text_Data_UTF8, RejectsBrokenSequences) {
    EXPECT_TRUE(Valid_UTF8("plain"));
    EXPECT_TRUE(Valid_UTF8("\xED\x95\x9C\xEA\xB5\xAD"));
    EXPECT_FALSE(Valid_UTF8("\xED\x95"));
    EXPECT_FALSE(Valid_UTF8("\xC0\xAF"));
    EXPECT_FALSE(Valid_UTF8("\xED\xA0\x80"));
    EXPECT_FALSE(Valid_UTF8("\xE0\x80\xAF"));
    EXPECT_FALSE(Valid_UTF8("\xF4\x90\x80\x80"));
}

struct Terms_Case {
    const char* file;
    bool split_in_three;  // shown as three labels of 80, 80 and the rest
    std::size_t min_lines;
};

void PrintTo(const Terms_Case& c, std::ostream* os) { *os << c.file; }

class Terms_Test : public ::testing::TestWithParam<Terms_Case> {};

TEST_P(Terms_Test, ReadsToAnEndLineWithinTheBuffers) {
    const Terms_Case& c = GetParam();
    const std::string data = Read_File(Asset_Path(c.file));
    ASSERT_FALSE(data.empty()) << "cannot read " << c.file;
    const Split_Result split = Split_CRLF(data);
    EXPECT_TRUE(split.faults.empty()) << split.faults.front();
    EXPECT_TRUE(Valid_UTF8(data));

    ASSERT_FALSE(split.lines.empty());
    EXPECT_EQ(split.lines.back(), "[END]");
    std::size_t shown = 0;
    while (shown < split.lines.size() && split.lines[shown] != "[END]") ++shown;
    EXPECT_EQ(shown + 1, split.lines.size()) << "lines after [END]";
    EXPECT_GE(shown, c.min_lines);

    std::size_t buffers[3] = {0, 0, 0};
    for (std::size_t i = 0; i < shown; ++i) {
        const std::string& line = split.lines[i];
        EXPECT_FALSE(line.empty()) << "empty line " << i + 1 << " could end the text early";
        EXPECT_LT(line.size(), kTermsBufferMax);
        const std::size_t b = c.split_in_three ? (i < 80 ? 0 : i < 160 ? 1 : 2) : 0;
        buffers[b] += line.size() + 1;  // each line is shown with a line break
    }
    for (std::size_t b : buffers) EXPECT_LE(b, kTermsBufferMax) << "a label would drop lines";
}

INSTANTIATE_TEST_SUITE_P(Files, Terms_Test,
                         ::testing::Values(Terms_Case{"Terms_Use.txt", true, 161}, Terms_Case{"Terms_Person.txt", false, 1}),
                         [](const ::testing::TestParamInfo<Terms_Case>& info) {
                             return info.param.split_in_three ? std::string("Terms_Use") : std::string("Terms_Person");
                         });

}  // namespace
