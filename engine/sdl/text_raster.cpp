/*
 * Turns label text into premultiplied bitmaps with SDL_ttf and HarfBuzz, and measures and wraps
 * text by the same rules so that layout and drawing agree. A line is split into script runs, each
 * run is given a face that has its characters, and the resulting pieces are measured or rendered
 * left to right. place() asks block() for a text's cached bitmap, which render() makes when the
 * key is new, and then finds its four world corners. Public methods that touch shared state take
 * m_, while the helpers expect it to be held. endFrame() advances the frame count by which idle
 * bitmaps and fonts are dropped.
 */
#include "engine/sdl/text_raster.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <hb.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cmath>

#include "engine/log.h"

namespace eng::sdl {

namespace {

struct FontFile {
    const char* path;
    int index;  // the face in a collection
};

// Liberation Sans has Arial's metrics, so layouts match the phone's closely; version 2 also
// has Vietnamese's stacked accents.
const FontFile kLiberation2{"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", 0};  // fonts-liberation2
const FontFile kLiberation{"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", 0};    // fonts-liberation
const FontFile kDejaVu{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0};                        // fonts-dejavu-core
// fonts-noto-cjk: one design in each region's glyph forms, faces JP, KR, SC, TC.
const char kNotoCjk[] = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// Each language's font, the first one installed; every other language is drawn like "".
struct LanguageFonts {
    const char* tag;
    std::vector<FontFile> files;
};
// Files are tried from left to right and the first readable one wins. The "" entry has to stay
// first: the constructor walks this table in order, so its face gets index 0, the index
// languageFace() falls back to.
const LanguageFonts kLanguageFonts[] = {
    {"", {kLiberation2, kLiberation, kDejaVu}},
    {"vi", {kLiberation2, kDejaVu}},
    {"ko", {{kNotoCjk, 1}, {"/usr/share/fonts/truetype/nanum/NanumGothic.ttf", 0}}},
    {"ja", {{kNotoCjk, 0}}},
    {"zh-Hans", {{kNotoCjk, 2}}},
    {"zh-Hant", {{kNotoCjk, 3}}},
    {"th",
     {{"/usr/share/fonts/opentype/tlwg/Loma.otf", 0},                    // fonts-tlwg-loma-otf
      {"/usr/share/fonts/truetype/tlwg/Loma.ttf", 0},                    // fonts-tlwg-loma-ttf
      {"/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf", 0}}},  // fonts-noto-core
    {"hi",
     {{"/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf", 0},  // fonts-lohit-deva
      {"/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf", 0}}},
};

// The language whose font a run of this script goes to when the text's own font lacks it.
const char* homeLanguage(hb_script_t s) {
    switch (s) {
        case HB_SCRIPT_HANGUL: return "ko";
        case HB_SCRIPT_HIRAGANA:
        case HB_SCRIPT_KATAKANA: return "ja";
        // Han characters alone don't tell the language, so they go to the simplified face. If the
        // run also holds kana or bopomofo, pieces() has already changed its script and an earlier
        // or later case is taken.
        case HB_SCRIPT_HAN: return "zh-Hans";
        case HB_SCRIPT_BOPOMOFO: return "zh-Hant";
        case HB_SCRIPT_THAI: return "th";
        case HB_SCRIPT_DEVANAGARI: return "hi";
        default: return "";
    }
}

// Characters of these scripts don't start a run of their own after other text. In "abc 123" the
// space and the digits stay in the Latin run, so the phrase is shaped in one call.
bool neutral(hb_script_t s) { return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN; }

// Japanese mixes kanji and kana in every phrase; they shape alike, so they stay one run.
bool cjk(hb_script_t s) {
    return s == HB_SCRIPT_HAN || s == HB_SCRIPT_HIRAGANA || s == HB_SCRIPT_KATAKANA || s == HB_SCRIPT_BOPOMOFO;
}

hb_unicode_funcs_t* unicode() { return hb_unicode_funcs_get_default(); }

// The zero-width non-joiner and joiner (0x200C, 0x200D) count as marks although their category is
// another one: they act on the letters beside them, so a line cut or a change of font there would
// break the shaping.
bool isMark(uint32_t cp) {
    const hb_unicode_general_category_t c = hb_unicode_general_category(unicode(), cp);
    return c == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK || c == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           c == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK || cp == 0x200C || cp == 0x200D;
}

// Thai and Lao vowels written before the consonant they follow in speech.
bool leadingVowel(uint32_t cp) { return (cp >= 0x0E40 && cp <= 0x0E44) || (cp >= 0x0EC0 && cp <= 0x0EC4); }

// Relies on HarfBuzz listing its letter categories next to each other, from lowercase through
// modifier, other and titlecase to uppercase, so one range test covers all five.
bool isLetter(uint32_t cp) {
    const hb_unicode_general_category_t c = hb_unicode_general_category(unicode(), cp);
    return c >= HB_UNICODE_GENERAL_CATEGORY_LOWERCASE_LETTER && c <= HB_UNICODE_GENERAL_CATEGORY_UPPERCASE_LETTER;
}

// Past the character cluster at s[i]: a line is never cut between a letter and its marks,
// after a virama (the next consonant joins it) or after a leading vowel.
size_t nextCluster(const std::string& s, size_t i) {
    // cp is the last character taken in, and it decides whether the next one is glued on. For Thai
    // 0x0E40 followed by 0x0E01, the first is a leading vowel and the second a letter, so both
    // form one cluster.
    uint32_t cp = nextCodePoint(s, i);
    while (i < s.size()) {
        size_t j = i;
        const uint32_t next = nextCodePoint(s, j);
        const bool glue = (hb_unicode_combining_class(unicode(), cp) == HB_UNICODE_COMBINING_CLASS_VIRAMA || leadingVowel(cp) ||
                           cp == 0x200D) &&
                          isLetter(next);
        if (!glue && !isMark(next)) break;
        cp = next;
        i = j;
    }
    // Called at the end of the string, nextCodePoint() steps one past it. The clamp brings that
    // back to s.size(), which the wrapping loop relies on when its cut has reached the end of the
    // word.
    return std::min(i, s.size());
}

constexpr int kMaxPixelSize = 512;
constexpr int kMaxOutline = 15;
// Number of cached texts above which endFrame() starts dropping idle ones. It is also the most
// emptied entries drop() keeps for reuse.
constexpr size_t kCacheSoftLimit = 512;
// Frames a text may go undrawn before it counts as idle. One last drawn in frame 10 can go once
// the frame count reaches 131, and only while the cache is over its soft limit.
constexpr uint64_t kCacheIdleFrames = 120;
// Pixel bytes of the renderings kept beyond those of the last frame drawn: a long text (the
// terms) renders to megabytes, and would stay for the whole run under the count alone.
constexpr size_t kCacheByteBudget = size_t(4) << 20;
// Open fonts kept beyond those of the frame just ended: a screen that lists every language
// opens every face, and the next screens need one or two.
constexpr int kOpenFontsKept = 4;
// Limit for each side of a text's bitmap, in pixels. Text beyond it is cut off by
// Coverage::blit().
constexpr int kMaxBitmapSide = 8192;

// Fonts are opened at whole sizes, so nearby sizes share a rendering: 17.6 and 18.3 both give 18.
// Zero and negative sizes become 1.
int pixelSize(float size) { return std::clamp(static_cast<int>(std::lround(size)), 1, kMaxPixelSize); }

// Asks for read permission and not just existence, so a font file this process cannot read is
// passed over for the next candidate.
bool fileExists(const char* path) { return ::access(path, R_OK) == 0; }

// The alpha of a rendered run, ARGB8888.
SDL_Surface* asArgb(SDL_Surface* s) {
    // Takes ownership of s: it is either returned as it is or freed after the conversion. The
    // result may be null when rendering or conversion failed, which blit() and SDL_FreeSurface()
    // both accept.
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return c;
}

// An 8-bit coverage plane the size of the text's bitmap, top row first. render() fills one for the
// letters and one for their outline, and colours them only at the end.
struct Coverage {
    int w = 0, h = 0;
    std::vector<uint8_t> a;
    // Copies the alpha of an ARGB8888 surface with its top-left corner at (x, y). Parts outside
    // the plane are skipped, so callers may pass negative positions or surfaces that reach past
    // the edge.
    void blit(SDL_Surface* s, int x, int y) {
        if (!s) return;
        if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
        for (int sy = 0; sy < s->h; ++sy) {
            const int ty = y + sy;
            if (ty < 0 || ty >= h) continue;
            const uint32_t* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(sy) * s->pitch);
            for (int sx = 0; sx < s->w; ++sx) {
                const int tx = x + sx;
                if (tx < 0 || tx >= w) continue;
                uint8_t& d = a[static_cast<size_t>(ty) * w + tx];
                // The larger value is kept, not the last one or the sum: neighbouring pieces can
                // overlap, above all with outlines, and the clear part of one must not erase the
                // other. Alpha sits in the top byte of ARGB8888.
                d = std::max<uint8_t>(d, static_cast<uint8_t>(row[sx] >> 24));
            }
        }
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    }
};

// a * b / 255 rounded, without a division, for values up to 255. For 255 and 255: 65025 + 128 =
// 65153, plus 65153 >> 8 = 254 gives 65407, and >> 8 gives 255, so full times full stays full.
inline uint32_t mul255(uint32_t a, uint32_t b) {
    uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// The room of texts' bitmaps (with their shared counts) goes back to a free list, so that a
// new text each frame, a score rolling, allocates nothing. Released on any thread.
class BitmapRoom {
public:
    // The first size asked for becomes the only size the list serves; requests of another size go
    // straight to operator new. That suffices because allocate_shared asks for one block, bitmap
    // and counts together, of a fixed size.
    static void* take(size_t bytes) {
        BitmapRoom& r = get();
        {
            std::lock_guard<std::mutex> lock(r.m_);
            if (bytes == r.bytes_ && !r.free_.empty()) {
                void* p = r.free_.back();
                r.free_.pop_back();
                return p;
            }
            if (r.bytes_ == 0) r.bytes_ = bytes;
        }
        // Allocates after the lock is released, so other threads don't wait for the heap.
        return ::operator new(bytes);
    }
    static void give(void* p, size_t bytes) {
        constexpr size_t kKept = 1024;
        BitmapRoom& r = get();
        {
            std::lock_guard<std::mutex> lock(r.m_);
            if (bytes == r.bytes_ && r.free_.size() < kKept) {
                // Reserves the whole list at once, so later returns don't grow it. Blocks beyond
                // kKept, or of another size, are freed below, outside the lock.
                if (r.free_.capacity() < kKept) r.free_.reserve(kKept);
                r.free_.push_back(p);
                return;
            }
        }
        ::operator delete(p);
    }

private:
    static BitmapRoom& get() {
        // Never deleted on purpose: a bitmap released while statics are being destroyed still
        // finds a live mutex and list.
        static BitmapRoom* r = new BitmapRoom();  // outlives every bitmap, released at exit or not
        return *r;
    }
    std::mutex m_;
    size_t bytes_ = 0;
    std::vector<void*> free_;
};

// Lets std::allocate_shared draw its block from BitmapRoom. The converting constructor is needed
// because the library rebinds the allocator to its own internal type, which holds the counts and
// the object.
template <class T>
struct RoomAllocator {
    using value_type = T;
    RoomAllocator() = default;
    template <class U>
    RoomAllocator(const RoomAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(BitmapRoom::take(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { BitmapRoom::give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const RoomAllocator<U>&) const {
        // The allocator has no state and all instances share one room, so memory taken through one
        // may be returned through another.
        return true;
    }
    template <class U>
    bool operator!=(const RoomAllocator<U>&) const {
        return false;
    }
};

}  // namespace

// Decodes one UTF-8 character at s[i] and moves i past it. Malformed or cut-off input yields
// 0xFFFD and moves one byte, so callers' loops advance on any input. At or past the end i still
// grows, which is why callers clamp it before using it as a length.
uint32_t nextCodePoint(const std::string& s, size_t& i) {
    if (i >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length; 0 marks a stray continuation byte or an invalid
    // lead.
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) {
        const unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits. For C3 A9 the lead leaves 3, and (3 << 6) | 0x29
        // gives 0xE9.
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += len;
    return cp;
}

// Finds the installed fonts without opening any; faces are opened on first use by open(). If the
// font library cannot start, faces_ stays empty and measuring falls back to the headless metrics.
TextRaster::TextRaster() {
    if (TTF_Init() != 0) {
        log("===>> render: cannot start the font library: %s", TTF_GetError());
        return;
    }
    ttfStarted_ = true;
    // Returns the index of a face, adding it only if it is new. Languages that use the same file
    // and index, as "" and "vi" can, thus share one open font and its glyphs.
    auto add = [&](const FontFace& face) {
        int id = 0;
        while (id < static_cast<int>(faces_.size()) && !(faces_[id].file == face)) ++id;
        if (id == static_cast<int>(faces_.size())) {
            faces_.emplace_back();
            faces_.back().file = face;
        }
        return id;
    };
    // The face of texts in no language is the primary one; symbols it lacks come from DejaVu
    // before any other.
    for (const LanguageFonts& l : kLanguageFonts) {
        const FontFile* found = nullptr;
        for (const FontFile& f : l.files) {
            if (fileExists(f.path)) {
                found = &f;
                break;
            }
        }
        if (found) {
            // A language with no installed font gets no entry here, so languageFace() sends it to
            // the face of "".
            languageFaces_[l.tag] = add({found->path, found->index});
        } else {
            log("===>> render: no font for the language \"%s\" is installed (tools/deps.sh installs one); "
                "its texts use another font",
                l.tag);
        }
        if (!*l.tag && fileExists(kDejaVu.path)) add({kDejaVu.path, kDejaVu.index});
    }
    if (faces_.empty()) log("===>> render: no font found; labels are not drawn");
}

TextRaster::~TextRaster() {
    // Fonts have to be closed before TTF_Quit(), which may shut down the library they belong to.
    for (Face& f : faces_) { close(f.font); }
    faces_.clear();
    // SDL_ttf counts its starts, so our quit only ends our share.
    if (ttfStarted_) TTF_Quit();
}

std::string TextRaster::primaryFont() const {
    std::lock_guard<std::mutex> lock(m_);
    return faces_.empty() ? std::string() : faces_[languageFace("")].file.path;
}

std::vector<std::string> TextRaster::fontFiles() const {
    std::lock_guard<std::mutex> lock(m_);
    std::vector<std::string> out;
    for (const Face& f : faces_) out.push_back(f.file.path);
    return out;
}

TextRaster::FontFace TextRaster::fontFor(const std::string& language) const {
    std::lock_guard<std::mutex> lock(m_);
    return faces_.empty() ? FontFace() : faces_[languageFace(language)].file;
}

// Needs m_ held. It returns 0 even when there are no faces, so callers either check faces_ first
// or pass the index to font() or faceHas(), which check its range.
int TextRaster::languageFace(const std::string& language) const {
    auto it = languageFaces_.find(language);
    if (it == languageFaces_.end()) it = languageFaces_.find("");
    return it == languageFaces_.end() ? 0 : it->second;
}

// Each face has a single handle, which is switched to the size and outline asked for. The returned
// pointer therefore keeps these settings only until the next call for the same face with others,
// and stays open only until endFrame() closes it.
TTF_Font* TextRaster::font(int face, int px, int outline) {
    if (face < 0 || face >= static_cast<int>(faces_.size())) return nullptr;
    outline = std::clamp(outline, 0, kMaxOutline);
    Face& f = faces_[face];
    Handle& h = f.font;
    if (!open(f, h, px)) return nullptr;
    h.used = frame_;
    // Changed only when different, since a change of size or outline throws away the glyphs
    // SDL_ttf has rendered for the font.
    if (h.px != px) {
        TTF_SetFontSize(h.font, px);
        h.px = px;
    }
    if (h.outline != outline) {
        TTF_SetFontOutline(h.font, outline);
        h.outline = outline;
    }
    return h.font;
}

// Opens the handle if it is closed. A handle already open keeps its own size, whatever px says;
// font() adjusts it afterwards.
bool TextRaster::open(Face& f, Handle& h, int px) {
    if (h.font) return true;
    if (f.failed) return false;
    h.font = TTF_OpenFontIndex(f.file.path.c_str(), px, f.file.index);
    if (!h.font) {
        // Remembered for the life of the object, so a broken file is not tried again for each
        // label and frame.
        f.failed = true;
        logOnce("font-open:" + f.file.path, "===>> render: cannot open the font " + f.file.path + ": " + TTF_GetError());
        return false;
    }
    h.px = px;
    h.outline = 0;
    h.used = frame_;
    // opened_ counts every opening so far, while open_ counts the fonts open now and goes down
    // again in close().
    ++opened_;
    ++open_;
    return true;
}

void TextRaster::close(Handle& h) {
    if (!h.font) return;
    // The entry must go with the font: a font opened later may get the same address, and shaper()
    // would then believe its script was already set.
    scripts_.erase(h.font);
    TTF_CloseFont(h.font);
    h = Handle();
    --open_;
}

// font() plus the script and direction HarfBuzz needs to shape the piece. scripts_ remembers the
// script last set on each open font, so runs in one script cost no further calls.
TTF_Font* TextRaster::shaper(const Piece& p, int px, int outline) {
    TTF_Font* f = font(p.face, px, outline);
    if (!f) return nullptr;
    auto [it, added] = scripts_.try_emplace(f, p.script);
    if (!added && it->second == p.script) return f;
    it->second = p.script;
    // hb_tag_to_string() writes four letters and no terminator; the zeroed fifth byte ends the
    // string.
    char tag[5] = {};
    hb_tag_to_string(p.script, tag);
    TTF_SetFontScriptName(f, tag);
    const bool rtl = hb_script_get_horizontal_direction(static_cast<hb_script_t>(p.script)) == HB_DIRECTION_RTL;
    TTF_SetFontDirection(f, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    return f;
}

bool TextRaster::faceHas(int face, uint32_t cp) {
    // Whatever size the face is at: which glyphs it has does not depend on it, and a change
    // of size would cost the glyphs it holds.
    if (face < 0 || face >= static_cast<int>(faces_.size())) return false;
    Face& f = faces_[face];
    // The size 16 counts only if the face is not open yet. Marking the font as used keeps
    // endFrame() from closing a face that is being asked about in every frame.
    if (!open(f, f.font, 16)) return false;
    f.font.used = frame_;
    return TTF_GlyphIsProvided32(f.font.font, cp);
}

// True if any face has the character. The overload below asks only the language's own face, so it
// tells whether a text would need a fallback font.
bool TextRaster::covers(uint32_t cp) {
    std::lock_guard<std::mutex> lock(m_);
    for (int i = 0; i < static_cast<int>(faces_.size()); ++i) {
        if (faceHas(i, cp)) return true;
    }
    return false;
}

bool TextRaster::covers(const std::string& language, uint32_t cp) {
    std::lock_guard<std::mutex> lock(m_);
    return !faces_.empty() && faceHas(languageFace(language), cp);
}

// Splits a line into pieces of one face and one script, in text order, so that each can be shaped
// by one call. The result is the member pieces_, rewritten by the next call: finish with it before
// calling this or lineWidthLocked() again.
TextRaster::Scratch<TextRaster::Piece>& TextRaster::pieces(const std::string& line, int face) {
    // Script runs; spaces, digits, punctuation and marks belong to the run they are in.
    Scratch<ScriptRun>& scripts = runs_;
    scripts.clear();
    for (size_t i = 0; i < line.size();) {
        const size_t from = i;
        const uint32_t cp = nextCodePoint(line, i);
        const hb_script_t s = hb_unicode_script(unicode(), cp);
        const hb_script_t last = scripts.empty() ? HB_SCRIPT_COMMON : static_cast<hb_script_t>(scripts.back().script);
        if (scripts.empty() || (!neutral(s) && !neutral(last) && s != last && !(cjk(s) && cjk(last)))) {
            ScriptRun& r = scripts.add();
            // A run that opens with a space or digit has no script yet; the first letter to follow
            // gives it one in the branch below. "12 ab" thus becomes a single Latin run.
            r.script = neutral(s) ? HB_SCRIPT_COMMON : s;
            r.text.clear();
            r.cps.clear();
        } else if (!neutral(s) && (neutral(last) || (last == HB_SCRIPT_HAN && s != last))) {
            scripts.back().script = s;  // kana or bopomofo tell which language a run of kanji is
        }
        scripts.back().text.append(line, from, std::min(i, line.size()) - from);
        scripts.back().cps.push_back(cp);
    }
    Scratch<Piece>& out = pieces_;
    out.clear();
    auto piece = [&out](int f, uint32_t script) -> std::string& {
        Piece& p = out.add();
        p.face = f;
        p.script = script;
        p.text.clear();
        return p.text;
    };
    for (ScriptRun& r : scripts) {
        // The text's own font, else the font of the script's language, else any that has it
        // all; a run no font has whole goes character by character.
        std::vector<int>& order = order_;
        // Faces in order of preference. The first two come up again in the loop that follows,
        // which only repeats a failed test.
        order.assign({face, languageFace(homeLanguage(static_cast<hb_script_t>(r.script)))});
        for (int i = 0; i < static_cast<int>(faces_.size()); ++i) order.push_back(i);
        int whole = -1;
        for (int c : order) {
            // Marks don't decide the choice: a face that lacks a mark but has all the letters
            // still takes the whole run, which keeps letter and mark in one shaping call.
            if (std::all_of(r.cps.begin(), r.cps.end(), [&](uint32_t cp) { return isMark(cp) || faceHas(c, cp); })) {
                whole = c;
                break;
            }
        }
        if (whole >= 0) {
            piece(whole, r.script).assign(r.text);
            continue;
        }
        size_t at = 0;
        // Marks skip the search below and keep the current face, so they stay in the piece of the
        // letter before them.
        int current = face;
        for (uint32_t cp : r.cps) {
            const size_t from = at;
            // Decodes the run again only to learn how many bytes this character takes.
            nextCodePoint(r.text, at);
            if (!isMark(cp)) {
                current = -1;
                for (int c : order) {
                    if (faceHas(c, cp)) {
                        current = c;
                        break;
                    }
                }
                if (current < 0) {
                    logOnce("font-glyph-missing", "===>> render: some characters have no font here; they show as boxes");
                    current = face;
                }
            }
            // Neighbouring characters with the same face and script are gathered in one piece, so
            // they are still shaped together.
            if (out.empty() || out.back().face != current || out.back().script != r.script) piece(current, r.script);
            out.back().text.append(r.text, from, std::min(at, r.text.size()) - from);
        }
    }
    return out;
}

// Returns copies, so the result stays valid when the scratch pieces are rewritten.
std::vector<TextRaster::Run> TextRaster::shapedRuns(const std::string& line, const std::string& language) {
    std::lock_guard<std::mutex> lock(m_);
    std::vector<Run> out;
    if (faces_.empty()) return out;
    for (Piece& p : pieces(line, languageFace(language))) {
        char tag[5] = {};
        hb_tag_to_string(p.script, tag);
        out.push_back({faces_[p.face].file.path, faces_[p.face].file.index, tag, p.text});
    }
    return out;
}

// Sum of the advance widths of the line's pieces, without outline. render() moves its pen by the
// same measure, so alignment and wrapping match what is drawn. A piece whose font cannot be opened
// adds nothing.
float TextRaster::lineWidthLocked(const std::string& line, int px, int face) {
    float w = 0;
    for (const Piece& p : pieces(line, face)) {
        TTF_Font* f = shaper(p, px, 0);
        int pw = 0, ph = 0;
        if (f && TTF_SizeUTF8(f, p.text.c_str(), &pw, &ph) == 0) w += static_cast<float>(pw);
    }
    return w;
}

// Splits text at newlines and then to the box width. A box width of zero or less means no
// wrapping. Empty text gives one empty line, and a trailing newline gives an empty last line. The
// result is the member lines_, valid until the next call.
TextRaster::Scratch<std::string>& TextRaster::wrapLocked(const std::string& text, int px, float boxWidth, int face) {
    Scratch<std::string>& out = lines_;
    out.clear();
    auto push_back = [&out](const std::string& l) { out.add().assign(l); };
    size_t start = 0;
    for (;;) {
        const size_t nl = text.find('\n', start);
        std::string& para = para_;
        para.assign(text, start, nl == std::string::npos ? std::string::npos : nl - start);
        // Text with CR LF line ends would otherwise carry a stray character into the font.
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (boxWidth <= 0 || lineWidthLocked(para, px, face) <= boxWidth) {
            push_back(para);
        } else {
            // Greedy by words; a word wider than the box (or text without spaces) is cut
            // between character clusters.
            std::string line;
            size_t i = 0;
            while (i < para.size()) {
                const size_t sp = para.find(' ', i);
                std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                i = sp == std::string::npos ? para.size() : sp + 1;
                const std::string candidate = line.empty() ? word : line + " " + word;
                if (lineWidthLocked(candidate, px, face) <= boxWidth) {
                    line = candidate;
                    continue;
                }
                // The word does not fit behind the line so far, so that line is finished. The
                // space between them goes into neither line.
                if (!line.empty()) push_back(line);
                line.clear();
                // Stops at a single cluster even if that is wider than the box, since it cannot be
                // cut any further.
                while (nextCluster(word, 0) < word.size() && lineWidthLocked(word, px, face) > boxWidth) {
                    size_t cut = nextCluster(word, 0);  // at least one cluster per line
                    // Grows the cut cluster by cluster while it fits. With five letters of width
                    // 10 and a box of 25, two fit (20) and three don't (30), so the lines are 2, 2
                    // and 1 letters.
                    for (size_t probe = nextCluster(word, cut); cut < word.size(); probe = nextCluster(word, cut)) {
                        if (lineWidthLocked(word.substr(0, probe), px, face) > boxWidth) break;
                        cut = probe;
                    }
                    push_back(word.substr(0, cut));
                    word = word.substr(cut);
                }
                // What is left of the word opens the next line, and following words may still join
                // it.
                line = word;
            }
            push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

std::vector<std::string> TextRaster::wrapLines(const std::string& text, float size, float boxWidth, const std::string& language) {
    std::lock_guard<std::mutex> lock(m_);
    if (faces_.empty()) return HeadlessTextMetrics::wrapLines(text, size, boxWidth);
    Scratch<std::string>& lines = wrapLocked(text, pixelSize(size), boxWidth, languageFace(language));
    // Copied while the lock is held, because the next caller overwrites lines_.
    return std::vector<std::string>(lines.begin(), lines.end());
}

float TextRaster::lineWidth(const std::string& line, float size, const std::string& language) {
    std::lock_guard<std::mutex> lock(m_);
    return lineWidthLocked(line, pixelSize(size), languageFace(language));
}

float TextRaster::lineHeight(float size, const std::string& language) {
    std::lock_guard<std::mutex> lock(m_);
    TTF_Font* f = font(languageFace(language), pixelSize(size), 0);
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : 0.0f;
}

// Size of the text as wrapped to box.w: its widest line by the number of lines times the line
// skip. Outlines are not included. Without a usable font the headless metrics answer instead.
Size TextRaster::measure(const std::string& text, float size, Size box, const std::string& language) {
    std::lock_guard<std::mutex> lock(m_);
    const int px = pixelSize(size);
    const int face = languageFace(language);
    TTF_Font* f = font(face, px, 0);
    if (!f) return HeadlessTextMetrics().measure(text, "", size, box);
    Scratch<std::string>& lines = wrapLocked(text, px, box.w, face);
    float w = 0;
    for (const std::string& l : lines) w = std::max(w, lineWidthLocked(l, px, face));
    return {w, static_cast<float>(lines.size() * TTF_FontLineSkip(f))};
}

// Lays the text out and fills block. False means the main font could not be opened, and block is
// then untouched. Colour alpha is not used here, so the fill is rendered opaque.
bool TextRaster::render(const DrawText& t, Block& block) {
    const int px = pixelSize(t.size);
    const int face = languageFace(t.language);
    TTF_Font* main = font(face, px, 0);
    if (!main) return false;
    const int ow =
        t.outline && t.outlineWidth > 0 ? std::clamp(static_cast<int>(std::lround(t.outlineWidth)), 1, kMaxOutline) : 0;
    Scratch<std::string>& lines = wrapLocked(t.text, px, t.box.w, face);
    std::vector<float>& widths = widths_;
    widths.clear();
    float widest = 0;
    for (const std::string& l : lines) {
        widths.push_back(lineWidthLocked(l, px, face));
        widest = std::max(widest, widths.back());
    }
    const int skip = TTF_FontLineSkip(main);
    const int ascent = TTF_FontAscent(main);

    Block* b = &block;
    b->lastUsed = 0;
    // With a box the bitmap spans the whole box, so alignment is already in the pixels. Without
    // one it spans the widest line, and placement() does the aligning.
    b->layoutWidth = std::min(t.box.w > 0 ? t.box.w : widest, static_cast<float>(kMaxBitmapSide));
    b->textHeight = static_cast<float>(skip * static_cast<int>(lines.size()));
    b->outline = ow;
    // The outline needs its own width on both sides, so text starts at (ow, ow) inside the bitmap.
    const int w = std::min(kMaxBitmapSide, static_cast<int>(std::ceil(b->layoutWidth)) + 2 * ow);
    const int h = std::min(kMaxBitmapSide, skip * static_cast<int>(lines.size()) + 2 * ow);
    if (w <= 0 || h <= 0) {
        b->bitmap.reset();
        return true;
    }
    // Always a new bitmap, as renderers know a text's pixels by it; its room may be a dropped one's.
    auto bitmap = std::allocate_shared<Bitmap>(RoomAllocator<Bitmap>());
    // Takes over the memory of a dropped text's pixels. The old contents don't matter, as assign()
    // clears them below.
    if (!sparePixels_.empty()) {
        bitmap->pixels = std::move(sparePixels_.back());
        sparePixels_.pop_back();
        sparePixelBytes_ -= bitmap->pixels.capacity() * sizeof(uint32_t);
    }

    // Borrows the two member buffers to save an allocation for each text. They are moved back at
    // the end, so an early return added in between would lose their memory.
    Coverage fill{w, h, std::move(fill_)}, edge{w, h, std::move(edge_)};
    fill.a.assign(static_cast<size_t>(w) * h, 0);
    if (ow > 0) edge.a.assign(static_cast<size_t>(w) * h, 0);
    const SDL_Color white{255, 255, 255, 255};
    for (size_t li = 0; li < lines.size(); ++li) {
        float x0 = 0;
        if (t.halign == HAlign::Center) x0 = (b->layoutWidth - widths[li]) * 0.5f;
        if (t.halign == HAlign::Right) x0 = b->layoutWidth - widths[li];
        // In a box of 200, a centred line of 120 with outline 2 starts at 40 + 2 = 42. A line
        // wider than the box would give a negative offset, so it starts at the left edge and is
        // cut at the right.
        int pen = ow + static_cast<int>(std::lround(std::max(0.0f, x0)));
        const int top = ow + skip * static_cast<int>(li);
        for (const Piece& p : pieces(lines[li], face)) {
            TTF_Font* f = shaper(p, px, 0);
            if (!f || p.text.empty()) continue;
            int rw = 0, rh = 0;
            // Measured with the outline off, because rw is the distance to the next piece and must
            // equal what lineWidthLocked() counted.
            TTF_SizeUTF8(f, p.text.c_str(), &rw, &rh);
            const int y = top + ascent - TTF_FontAscent(f);  // baselines line up across faces
            if (ow > 0) {
                if (TTF_Font* of = shaper(p, px, ow)) {
                    SDL_Surface* s = asArgb(TTF_RenderUTF8_Blended(of, p.text.c_str(), white));
                    // The outlined surface is larger by ow on each side, so it is shifted back by
                    // that much to lie centred under the letters.
                    edge.blit(s, pen - ow, y - ow);
                    SDL_FreeSurface(s);
                }
            }
            f = shaper(p, px, 0);  // the same font, its outline off again
            SDL_Surface* s = asArgb(TTF_RenderUTF8_Blended(f, p.text.c_str(), white));
            fill.blit(s, pen, y);
            SDL_FreeSurface(s);
            pen += rw;
        }
    }

    // The fill over its outline, premultiplied.
    bitmap->width = w;
    bitmap->height = h;
    bitmap->pixels.assign(static_cast<size_t>(w) * h, 0);
    const Color4 c = t.color, oc = t.outlineColor;
    for (size_t i = 0; i < bitmap->pixels.size(); ++i) {
        const uint32_t fa = fill.a[i];
        const uint32_t oa = ow > 0 ? mul255(edge.a[i], oc.a) : 0;
        // The bitmap was zeroed above, so clear pixels can be left alone.
        if (fa == 0 && oa == 0) continue;
        const uint32_t rest = 255 - fa;
        auto ch = [&](uint32_t fc, uint32_t occ) {
            // Fill plus the outline showing through the rest. A white fill at 128 over an opaque
            // black outline gives 128 + 0 = 128 per channel and alpha 128 + 127 = 255. The minimum
            // guards against rounding adding up past 255.
            return std::min<uint32_t>(255, mul255(fc, fa) + mul255(mul255(occ, oa), rest));
        };
        bitmap->pixels[i] = packRGBA(uint8_t(ch(c.r, oc.r)), uint8_t(ch(c.g, oc.g)), uint8_t(ch(c.b, oc.b)),
                                     uint8_t(std::min<uint32_t>(255, fa + mul255(oa, rest))));
    }
    b->bitmap = std::move(bitmap);
    fill_ = std::move(fill.a);
    edge_ = std::move(edge.a);
    return true;
}

// Finds or renders the bitmap for a text, null when there is no font or no text. The block stays
// in the cache, so use it before endFrame(), which may empty it and later reuse it for other text.
const TextRaster::Block* TextRaster::block(const DrawText& t) {
    std::lock_guard<std::mutex> lock(m_);
    if (faces_.empty() || t.text.empty()) return nullptr;
    // Written into the same string each time: a text drawn again finds its block with no new string.
    std::string& key = key_;
    // The key holds what render() reads. Vertical alignment, content size and world transform only
    // move the bitmap, and the fill's alpha is not rendered in, so a label that fades or moves
    // keeps its block.
    key.assign(t.text);
    key += '\x1f';
    key += t.language;
    key += '/';
    auto number = [&key](long v, char after) {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        key.append(buf, r.ptr);
        if (after) key += after;
    };
    number(pixelSize(t.size), '/');
    // Width in sixteenths of a unit, so tiny differences in layout don't cause a new rendering:
    // 100 and 100.02 both give 1600.
    number(static_cast<int>(std::lround(t.box.w * 16)), '/');
    number(static_cast<int>(t.halign), '/');
    number(t.color.r, ',');
    number(t.color.g, ',');
    number(t.color.b, 0);
    if (t.outline && t.outlineWidth > 0) {
        key += "/o";
        number(static_cast<int>(std::lround(t.outlineWidth)), ',');
        number(t.outlineColor.r, ',');
        number(t.outlineColor.g, ',');
        number(t.outlineColor.b, ',');
        number(t.outlineColor.a, 0);
    }
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        if (spare_.empty()) {
            auto b = std::make_unique<Block>();
            if (!render(t, *b)) return nullptr;
            cacheBytes_ += blockBytes(*b);
            it = cache_.emplace(key, std::move(b)).first;
        } else {
            // Rendered while the node is still in spare_, so a failure leaves it there for the
            // next text.
            if (!render(t, *spare_.back().mapped())) return nullptr;
            Cache::node_type node = std::move(spare_.back());
            spare_.pop_back();
            cacheBytes_ += blockBytes(*node.mapped());
            // The node and its key string come from a dropped text and keep their memory, so
            // insertion needs no new entry. The key is known to be absent, so it cannot fail on a
            // duplicate.
            node.key().assign(key);
            it = cache_.insert(std::move(node)).position;
        }
    }
    it->second->lastUsed = frame_;
    return it->second.get();
}

// Bottom-left corner of the bitmap in the label's own space, y upwards. With content height 100,
// text height 40 and outline 2, centring puts the top at 70 and the corner at 70 - 40 - 2 = 28.
Vec2 TextRaster::placement(const Block& b, const DrawText& t) const {
    const Size c = t.contentSize;
    float x = 0;
    if (t.box.w <= 0) {
        if (t.halign == HAlign::Center) x = (c.w - b.layoutWidth) * 0.5f;
        if (t.halign == HAlign::Right) x = c.w - b.layoutWidth;
    }
    float top = c.h;
    if (t.valign == VAlign::Center) top = (c.h + b.textHeight) * 0.5f;
    if (t.valign == VAlign::Bottom) top = b.textHeight;
    const float o = static_cast<float>(b.outline);
    return {x - o, top - b.textHeight - o};
}

// Gives the bitmap and its corners in the world: bottom-left, bottom-right, top-right, top-left.
// Null means there is nothing to draw, and corners is then left unset.
const TextRaster::Block* TextRaster::place(const DrawText& t, Vec2 corners[4]) {
    if (t.color.a == 0 || t.text.empty()) return nullptr;
    const Block* b = block(t);
    if (!b || !b->bitmap || b->bitmap->width <= 0 || b->bitmap->height <= 0) return nullptr;
    const Vec2 o = placement(*b, t);
    const float bw = static_cast<float>(b->bitmap->width), bh = static_cast<float>(b->bitmap->height);
    corners[0] = t.world.apply(o);
    corners[1] = t.world.apply({o.x + bw, o.y});
    corners[2] = t.world.apply({o.x + bw, o.y + bh});
    corners[3] = t.world.apply({o.x, o.y + bh});
    // Upright, unscaled text lands on whole pixels so it stays sharp.
    const Affine& m = t.world;
    if (m.a == 1 && m.d == 1 && m.b == 0 && m.c == 0) {
        // The top-left corner decides the shift for all four: at (10.4, 99.7) everything moves by
        // (-0.4, 0.3). The sides are whole pixels long, so the other corners land on whole pixels
        // too.
        const Vec2 shift(std::round(corners[3].x) - corners[3].x, std::round(corners[3].y) - corners[3].y);
        for (int i = 0; i < 4; ++i) corners[i] += shift;
    }
    return b;
}

size_t TextRaster::blockBytes(const Block& b) { return b.bitmap ? b.bitmap->pixels.size() * sizeof(uint32_t) : 0; }

// Takes one entry out of the cache and returns the one after it. cacheBytes_ has to equal the sum
// of blockBytes() over cache_, so the bytes are subtracted before the bitmap goes.
TextRaster::Cache::iterator TextRaster::drop(Cache::iterator it) {
    // Entries are small and kept up to what the cache holds; pixels up to a budget, and none
    // bigger than a line of text's.
    constexpr size_t kSpareBytes = size_t(1) << 20;
    // 64 KiB is 16384 pixels, so a line of 400 x 40 (16000 pixels) is kept and larger bitmaps are
    // freed.
    constexpr size_t kSpareBitmap = size_t(64) << 10;
    Block& b = *it->second;
    const size_t bytes = blockBytes(b);
    cacheBytes_ -= bytes;
    // Nothing else holds a dropped block's bitmap once the frame is drawn, but a renderer may
    // still know it: the bitmap goes, its room stays.
    if (b.bitmap.use_count() == 1 && bytes <= kSpareBitmap && sparePixelBytes_ + bytes <= kSpareBytes) {
        // The bitmap was created non-const by render() and this block is its sole owner here, so
        // its pixels may be moved out.
        std::vector<uint32_t>& room = std::const_pointer_cast<Bitmap>(b.bitmap)->pixels;
        sparePixelBytes_ += room.capacity() * sizeof(uint32_t);
        sparePixels_.push_back(std::move(room));
    }
    b.bitmap.reset();
    if (spare_.size() >= kCacheSoftLimit) return cache_.erase(it);
    // Taken before extract(), which makes it invalid. Iterators to other entries stay good, which
    // endFrame() needs for its idle list.
    auto next = std::next(it);
    spare_.push_back(cache_.extract(it));
    return next;
}

// Call once after each frame's drawing. The count goes up first, so whatever was used in the frame
// just ended has a value of exactly frame_ - 1; the tests with + 1 below spare it.
void TextRaster::endFrame() {
    std::lock_guard<std::mutex> lock(m_);
    ++frame_;
    if (cache_.size() > kCacheSoftLimit) {
        for (auto it = cache_.begin(); it != cache_.end();) {
            it = it->second->lastUsed + kCacheIdleFrames < frame_ ? drop(it) : std::next(it);
        }
    }
    // Fonts not asked for in the frame just ended, least recent first.
    if (open_ > kOpenFontsKept) {
        std::vector<std::pair<uint64_t, Handle*>> idle;
        for (Face& f : faces_) {
            if (f.font.font && f.font.used + 1 < frame_) idle.emplace_back(f.font.used, &f.font);
        }
        std::stable_sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [used, h] : idle) {
            if (open_ <= kOpenFontsKept) break;
            close(*h);
        }
    }
    if (cacheBytes_ <= kCacheByteBudget) return;
    // Least recently drawn first; what the frame just ended drew stays, whatever its size.
    std::vector<std::pair<uint64_t, Cache::iterator>>& idle = idle_;
    idle.clear();
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        if (it->second->lastUsed + 1 < frame_ && blockBytes(*it->second) > 0) idle.emplace_back(it->second->lastUsed, it);
    }
    std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) {
        // Texts last drawn in the same frame are ordered by key, so which one goes first does not
        // depend on the map's own order.
        return a.first != b.first ? a.first < b.first : a.second->first < b.second->first;
    });
    for (const auto& [used, it] : idle) {
        if (cacheBytes_ <= kCacheByteBudget) break;
        drop(it);
    }
}

size_t TextRaster::cachedBlocks() const {
    std::lock_guard<std::mutex> lock(m_);
    return cache_.size();
}

size_t TextRaster::cachedBytes() const {
    std::lock_guard<std::mutex> lock(m_);
    return cacheBytes_;
}

size_t TextRaster::cacheByteBudget() { return kCacheByteBudget; }

int TextRaster::openFonts() const {
    std::lock_guard<std::mutex> lock(m_);
    return open_;
}

int TextRaster::fontsOpened() const {
    std::lock_guard<std::mutex> lock(m_);
    return opened_;
}

// Measures with no language given, so the primary face is used.
Size TtfTextMetrics::measure(const std::string& text, const std::string& font, float size, Size box) const {
    return measureIn(std::string(), text, font, size, box);
}

Size TtfTextMetrics::measureIn(const std::string& language, const std::string& text, const std::string& font, float size,
                               Size box) const {
    // The font name matters only to the headless metrics; TextRaster picks its face by language.
    if (!text_ || !text_->ready()) return headless_.measure(text, font, size, box);
    return text_->measure(text, size, box, language);
}

}  // namespace eng::sdl
