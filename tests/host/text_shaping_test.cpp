// Scripts whose letters change shape or order with their neighbours (Devanagari, Thai) are
// shaped: known words come out of HarfBuzz in the order a reader expects, and the raster
// draws exactly that shaping, run by run, in the font of the text's language.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <hb-ft.h>
#include <hb.h>

#include <functional>

#include "engine/renderer.h"
#include "engine/sdl/soft_renderer.h"
#include "engine/sdl/text_raster.h"
#include "support/Test_Env.h"

namespace {

constexpr int kPx = 40;

// An alpha mask, row 0 on top.
struct Mask {
    int w = 0, h = 0;
    std::vector<uint8_t> a;
    uint8_t at(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0 : a[static_cast<size_t>(y) * w + x]; }
    int inkTop() const {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (at(x, y) > 128) return y;
            }
        }
        return h;
    }
};

// The shaper's output for one run: glyph ids and positions (26.6 pixels).
struct Shaped {
    std::vector<uint32_t> glyphs;
    std::vector<hb_glyph_position_t> pos;
};

// One face opened on its own, at the size and with the load flags SDL_ttf uses.
class Face {
public:
    Face(FT_Library lib, const std::string& path, int index) {
        if (FT_New_Face(lib, path.c_str(), index, &face_) != 0) {
            face_ = nullptr;
            return;
        }
        FT_Set_Char_Size(face_, 0, kPx * 64, 0, 0);
        hb_ = hb_ft_font_create_referenced(face_);
        hb_ft_font_set_load_flags(hb_, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL);
    }
    ~Face() {
        if (hb_) hb_font_destroy(hb_);
        if (face_) FT_Done_Face(face_);
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    bool ok() const { return face_ != nullptr; }
    uint32_t nominal(uint32_t cp) const { return FT_Get_Char_Index(face_, cp); }
    int ascent() const { return static_cast<int>((face_->size->metrics.ascender + 63) >> 6); }

    // script: an ISO 15924 tag; "Zzzz" shapes as if the script were not known.
    Shaped shape(const std::string& text, const std::string& script) const {
        hb_buffer_t* buf = hb_buffer_create();
        hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
        hb_buffer_set_script(buf, hb_script_from_string(script.c_str(), -1));
        hb_buffer_add_utf8(buf, text.c_str(), -1, 0, -1);
        hb_shape(hb_, buf, nullptr, 0);
        unsigned n = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
        Shaped out;
        for (unsigned i = 0; i < n; ++i) {
            out.glyphs.push_back(info[i].codepoint);
            out.pos.push_back(pos[i]);
        }
        hb_buffer_destroy(buf);
        return out;
    }
    // Draws the glyphs on the baseline at (pen, baseline); returns the pen after them.
    int draw(const Shaped& s, Mask& m, int pen, int baseline) const {
        long x = static_cast<long>(pen) * 64;
        for (size_t i = 0; i < s.glyphs.size(); ++i) {
            if (FT_Load_Glyph(face_, s.glyphs[i], FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) == 0 &&
                FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) == 0) {
                const FT_Bitmap& b = face_->glyph->bitmap;
                const int gx = static_cast<int>((x + s.pos[i].x_offset) >> 6) + face_->glyph->bitmap_left;
                const int gy = baseline - static_cast<int>(s.pos[i].y_offset >> 6) - face_->glyph->bitmap_top;
                for (unsigned r = 0; r < b.rows; ++r) {
                    for (unsigned c = 0; c < b.width; ++c) {
                        const int tx = gx + static_cast<int>(c), ty = gy + static_cast<int>(r);
                        if (tx < 0 || ty < 0 || tx >= m.w || ty >= m.h) continue;
                        uint8_t& d = m.a[static_cast<size_t>(ty) * m.w + tx];
                        d = std::max<uint8_t>(d, b.buffer[r * b.pitch + c]);
                    }
                }
            }
            x += s.pos[i].x_advance;
        }
        return static_cast<int>(x >> 6);
    }

private:
    FT_Face face_ = nullptr;
    hb_font_t* hb_ = nullptr;
};

// How alike two masks are (intersection over union of their ink), at the best shift of a
// pixel or two: the two drawings may round a baseline or an advance differently.
double Likeness(const Mask& a, const Mask& b) {
    double best = 0;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            long both = 0, either = 0;
            for (int y = 0; y < std::max(a.h, b.h); ++y) {
                for (int x = 0; x < std::max(a.w, b.w); ++x) {
                    const bool ia = a.at(x, y) > 96, ib = b.at(x + dx, y + dy) > 96;
                    both += ia && ib;
                    either += ia || ib;
                }
            }
            if (either > 0) best = std::max(best, static_cast<double>(both) / either);
        }
    }
    return best;
}

class Text_Shaping_Test : public test::Engine_Test {
protected:
    void SetUp() override {
        test::Engine_Test::SetUp();
        text = std::make_shared<eng::sdl::TextRaster>();
        if (!text->ready()) GTEST_SKIP() << "no font installed (tools/deps.sh)";
        ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    }
    void TearDown() override {
        if (lib) FT_Done_FreeType(lib);
        test::Engine_Test::TearDown();
    }
    // The raster's drawing of a one-line text, as a mask.
    Mask Ours(const std::string& s, const std::string& language) {
        eng::DrawText t;
        t.text = s;
        t.size = kPx;
        t.color = eng::Color4(255, 255, 255, 255);
        t.language = language;
        Mask m;
        const eng::sdl::TextRaster::Block* b = text->block(t);
        if (!b || !b->bitmap) return m;
        m.w = b->bitmap->width;
        m.h = b->bitmap->height;
        for (uint32_t p : b->bitmap->pixels) m.a.push_back(eng::sdl::unpackRGBA(p).a);
        return m;
    }
    // The same text drawn from HarfBuzz's shaping of the raster's runs, each in its face;
    // script "" keeps each run's own.
    Mask Reference(const std::string& s, const std::string& language, const Mask& size, const std::string& script = "") {
        Mask m;
        m.w = size.w;
        m.h = size.h;
        m.a.assign(static_cast<size_t>(m.w) * m.h, 0);
        int pen = 0;
        const Face main(lib, text->fontFor(language).path, text->fontFor(language).index);
        for (const eng::sdl::TextRaster::Run& r : text->shapedRuns(s, language)) {
            const Face f(lib, r.file, r.index);
            if (!f.ok()) continue;
            pen = f.draw(f.shape(r.text, script.empty() ? r.script : script), m, pen, main.ascent());
        }
        return m;
    }
    std::shared_ptr<eng::sdl::TextRaster> text;
    FT_Library lib = nullptr;
};

TEST_F(Text_Shaping_Test, KnownWordsComeOutOfTheShaperInReadingOrder) {
    using Check = std::function<bool(const Shaped&, const Face&)>;
    auto lacks = [](uint32_t cp) {
        return [cp](const Shaped& s, const Face& f) {
            return std::find(s.glyphs.begin(), s.glyphs.end(), f.nominal(cp)) == s.glyphs.end();
        };
    };
    // The vowel sign i (U+093F) is written after its consonant and drawn before it.
    auto iBefore = [](uint32_t consonant) {
        return [consonant](const Shaped& s, const Face& f) {
            return s.glyphs.size() >= 2 && s.glyphs[0] != f.nominal(consonant) && s.glyphs[1] == f.nominal(consonant);
        };
    };
    const uint32_t virama = 0x094D;
    struct Word {
        const char* language;
        const char* text;
        const char* rule;
        Check holds;
        bool reorders;  // unshaped, it would look plainly different
    };
    const Word words[] = {
        {"hi", "दिल", "the vowel sign i before da", iBefore(0x0926), true},
        {"hi", "मिनट", "the vowel sign i before ma", iBefore(0x092E), true},
        {"hi", "हिन्दी", "the vowel sign i before ha", iBefore(0x0939), true},
        {"hi", "लक्ष्य", "ksha and its ya join with no virama shown", lacks(virama), true},
        {"hi", "स्टेज", "half sa joins ta with no virama shown", lacks(virama), true},
        {"hi", "दोस्तों", "half sa joins ta with no virama shown", lacks(virama), true},
        {"hi", "रु", "ra and u are one glyph",
         [](const Shaped& s, const Face& f) { return s.glyphs.size() == 1 && s.glyphs[0] != f.nominal(0x0930); }, true},
        {"hi", "रू", "ra and uu are one glyph",
         [](const Shaped& s, const Face& f) { return s.glyphs.size() == 1 && s.glyphs[0] != f.nominal(0x0930); }, true},
        {"th", "เริ่ม", "the leading vowel e stays first",
         [](const Shaped& s, const Face& f) { return s.glyphs.size() == 5 && s.glyphs[0] == f.nominal(0x0E40); }, false},
        {"th", "น้ำ", "sara am splits: nikhahit before the tone mark, sara aa last",
         [](const Shaped& s, const Face& f) {
             return s.glyphs.size() == 4 && s.glyphs[1] == f.nominal(0x0E4D) && s.glyphs[3] == f.nominal(0x0E32);
         },
         false},
    };
    for (const Word& w : words) {
        const std::vector<eng::sdl::TextRaster::Run> runs = text->shapedRuns(w.text, w.language);
        ASSERT_EQ(runs.size(), 1u) << w.text;
        const Face face(lib, runs[0].file, runs[0].index);
        ASSERT_TRUE(face.ok()) << runs[0].file;
        EXPECT_EQ(runs[0].script, std::string(w.language) == "hi" ? "Deva" : "Thai") << w.text;
        EXPECT_TRUE(w.holds(face.shape(runs[0].text, runs[0].script), face)) << w.text << ": " << w.rule;
        // The raster draws that shaping, not the letters one by one.
        const Mask ours = Ours(w.text, w.language);
        ASSERT_GT(ours.w, 0) << w.text;
        const Mask reference = Reference(w.text, w.language, ours), raw = Reference(w.text, w.language, ours, "Zzzz");
        const double shaped = Likeness(ours, reference);
        EXPECT_GT(shaped, 0.85) << w.text;
        if (!w.reorders) continue;
        EXPECT_LT(Likeness(reference, raw), 0.9) << w.text << ": shaping changes nothing here";
        EXPECT_GT(shaped, Likeness(ours, raw) + 0.1) << w.text << ": drawn like the unshaped letters";
    }
}

TEST_F(Text_Shaping_Test, WholeLinesAreDrawnAsShapedRunByRun) {
    // Digits and Latin words inside a Hindi or Thai line, and a player's name in another
    // script, are runs of their own, each shaped for its script.
    struct Line {
        const char* language;
        const char* text;
    };
    for (const Line& l : {Line{"hi", "स्तर 12 पूरा किया"}, Line{"th", "ด่าน 12 ผ่านแล้ว!"}, Line{"hi", "दिल OK"},
                          Line{"en", "Level 3 हिन्दी"}, Line{"ja", "ステージ 12 クリア"}, Line{"vi", "Đang tải ạ ổ ộ"}}) {
        const Mask ours = Ours(l.text, l.language);
        ASSERT_GT(ours.w, 0) << l.text;
        EXPECT_GT(Likeness(ours, Reference(l.text, l.language, ours)), 0.85) << l.text;
    }
    // A Devanagari name in an English line goes to the Devanagari font, as one run.
    const std::vector<eng::sdl::TextRaster::Run> runs = text->shapedRuns("Level 3 हिन्दी", "en");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "Level 3 ");
    EXPECT_EQ(runs[1].script, "Deva");
    EXPECT_EQ(runs[1].file, text->fontFor("hi").path);
}

TEST_F(Text_Shaping_Test, ThaiMarksStackAboveUpperVowels) {
    // The tone mark mai ek over sara ii sits higher than over the bare consonant.
    const Mask over = Ours("ที่", "th"), bare = Ours("ท่", "th");
    ASSERT_GT(over.w, 0);
    EXPECT_LT(over.inkTop(), bare.inkTop() - 3);
}

TEST_F(Text_Shaping_Test, LongWordsAreCutBetweenClustersOnly) {
    // No line may start with a mark, a vowel sign or the consonant after a virama, nor end
    // with a Thai leading vowel.
    struct Case {
        const char* language;
        const char* text;
    };
    for (const Case& c : {Case{"th", "ออกจากเกมหรือไม่ที่นี่เริ่มเล่นน้ำ"}, Case{"hi", "दोस्तोंकोबुलाएँलक्ष्यस्टेजमिनट"}}) {
        for (float width : {40.0f, 55.0f, 70.0f, 90.0f}) {
            const std::vector<std::string> lines = text->wrapLines(c.text, 20, width, c.language);
            ASSERT_GT(lines.size(), 1u) << c.text;
            std::string joined;
            for (size_t i = 0; i < lines.size(); ++i) {
                const std::string& l = lines[i];
                ASSERT_FALSE(l.empty());
                size_t at = 0;
                const uint32_t first = eng::sdl::nextCodePoint(l, at);
                const hb_unicode_general_category_t cat = hb_unicode_general_category(hb_unicode_funcs_get_default(), first);
                EXPECT_NE(cat, HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK) << c.text << " at line " << i;
                EXPECT_NE(cat, HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK) << c.text << " at line " << i;
                EXPECT_FALSE(joined.size() >= 3 && joined.compare(joined.size() - 3, 3, "\xE0\xA5\x8D") == 0)
                    << c.text << ": line " << i << " starts after a virama";
                const std::string lastThree = l.size() >= 3 ? l.substr(l.size() - 3) : l;
                size_t k = 0;
                const uint32_t last = eng::sdl::nextCodePoint(lastThree, k);
                EXPECT_FALSE(last >= 0x0E40 && last <= 0x0E44) << c.text << ": line " << i << " ends with a leading vowel";
                joined += l;
            }
            EXPECT_EQ(joined, c.text);
        }
    }
}

}  // namespace
