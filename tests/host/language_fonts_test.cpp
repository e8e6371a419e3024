// Every language's texts are drawn in one font of that language, which has all their
// characters: no word takes letters from a second font, and Japanese is not drawn in a
// Chinese face.
#include <gtest/gtest.h>

#include <set>

#include "GAME_TEXT.h"
#include "Option.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/runtime.h"
#include "engine/sdl/text_raster.h"
#include "support/Test_Env.h"

namespace {

constexpr int kNames = 45;  // texts 45..60 name the languages, each in its own

class Language_Fonts_Test : public test::Engine_Test {
protected:
    void SetUp() override {
        test::Engine_Test::SetUp();
        text = std::make_shared<eng::sdl::TextRaster>();
        if (!text->ready()) GTEST_SKIP() << "no font installed (tools/deps.sh)";
        eng::rt().files().setAssetRoot(std::string(QUILLON_SOURCE_DIR) + "/assets/Images");
    }
    std::shared_ptr<eng::sdl::TextRaster> text;
};

TEST_F(Language_Fonts_Test, EveryTextOfTheTableIsDrawnWholeInItsLanguageFont) {
    std::vector<std::string> missing, mixed;
    for (int language = 0; language < Option::LANGUAGE_COUNT; ++language) {
        g_TEXT.Set_Country(static_cast<uint8_t>(language));
        ASSERT_EQ(Option::Language_Tag(language), eng::rt().textLanguage());
        for (int id = 0; id < GAME_TEXT::TEXT_COUNT; ++id) {
            const bool name = id >= kNames && id < kNames + Option::LANGUAGE_COUNT;
            const std::string tag = name ? Option::Language_Tag(id - kNames) : eng::rt().textLanguage();
            const std::string shown = g_TEXT.Get_Text(id);
            const std::string where = tag + " (column " + std::to_string(language) + ") text " + std::to_string(id);
            for (size_t i = 0; i < shown.size();) {
                const uint32_t cp = eng::sdl::nextCodePoint(shown, i);
                if (cp == '\n' || text->covers(tag, cp)) continue;
                char hex[16];
                std::snprintf(hex, sizeof hex, "U+%04X", cp);
                missing.push_back(where + ": " + hex);
            }
            size_t start = 0;
            while (start <= shown.size()) {
                const size_t nl = std::min(shown.find('\n', start), shown.size());
                for (const eng::sdl::TextRaster::Run& r : text->shapedRuns(shown.substr(start, nl - start), tag)) {
                    const eng::sdl::TextRaster::FontFace face{r.file, r.index};
                    if (!(face == text->fontFor(tag))) mixed.push_back(where + ": \"" + r.text + "\" from " + r.file);
                }
                start = nl + 1;
            }
        }
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " characters the language's font lacks, first " << missing.front();
    EXPECT_TRUE(mixed.empty()) << mixed.size() << " runs from another font, first " << mixed.front();
}

TEST_F(Language_Fonts_Test, EachScriptOfTheGameHasItsOwnFace) {
    // Korean, Japanese and both Chinese write the same characters in different forms, so each
    // has a face of its own; Latin and Cyrillic languages share one.
    std::set<std::string> faces;
    for (const char* tag : {"ko", "ja", "zh-Hans", "zh-Hant", "th", "hi", "en"}) {
        const eng::sdl::TextRaster::FontFace f = text->fontFor(tag);
        EXPECT_FALSE(f.path.empty()) << tag;
        faces.insert(f.path + "#" + std::to_string(f.index));
    }
    EXPECT_EQ(faces.size(), 7u);
    for (const char* tag : {"fr", "ru", "pt", "de", "es", "it", "id", "vi", "tr", ""}) {
        EXPECT_EQ(text->fontFor(tag).path, text->fontFor("en").path) << tag;
    }
    EXPECT_EQ(text->fontFor("en").path, text->primaryFont());
}

TEST_F(Language_Fonts_Test, ALabelKeepsTheLanguageItsTextWasSetIn) {
    eng::sdl::TtfTextMetrics metrics(text);
    eng::rt().setTextMetrics(&metrics);
    eng::rt().setTextLanguage("ja");
    eng::Label* l = eng::Label::make("同意する", "Arial", 20);
    EXPECT_EQ("ja", l->language());
    const float japanese = l->contentSize().h;
    EXPECT_FLOAT_EQ(japanese, text->lineHeight(20, "ja"));
    // The game switches to English: a label is re-texted in the new language, even with the
    // same text (names, numbers), so it is measured and drawn in the new font.
    eng::rt().setTextLanguage("en");
    l->setText("同意する");
    EXPECT_EQ("en", l->language());
    EXPECT_FLOAT_EQ(l->contentSize().h, text->lineHeight(20, "en"));
    // A language given to the label stays whatever the game's is.
    l->setLanguage("zh-Hant");
    eng::rt().setTextLanguage("ko");
    l->setText("同意");
    EXPECT_EQ("zh-Hant", l->language());
    eng::rt().setTextMetrics(nullptr);
}

}  // namespace
