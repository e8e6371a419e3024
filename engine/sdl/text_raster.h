// Label text with real fonts through SDL2_ttf, shaped by HarfBuzz for its script. The font is
// chosen by the text's language, whatever font name the game gives ("Arial"): Liberation Sans
// for Latin and Cyrillic, Noto Sans CJK's Korean, Japanese, simplified and traditional Chinese
// faces, Loma for Thai, Lohit for Devanagari. Only a run of another script (a player's name)
// or a character the language's font lacks goes to another font, a whole run where one has
// all of it. One font pixel is one design unit.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/renderer.h"
#include "engine/sdl/soft_renderer.h"

typedef struct _TTF_Font TTF_Font;

namespace eng::sdl {

class TextRaster {
public:
    struct FontFace {
        std::string path;
        int index = 0;  // the face in a font collection
        bool operator==(const FontFace& o) const { return path == o.path && index == o.index; }
    };
    // A rendered text: premultiplied, in the label's colour at full opacity.
    struct Block {
        std::shared_ptr<const Bitmap> bitmap;  // shared with drawings still waiting
        float layoutWidth = 0;                 // the width lines are aligned in (the box, or the widest line)
        float textHeight = 0;                  // lines x line height
        int outline = 0;                       // pixels the outline adds on every side
        uint64_t lastUsed = 0;
    };

    TextRaster();
    ~TextRaster();
    TextRaster(const TextRaster&) = delete;
    TextRaster& operator=(const TextRaster&) = delete;

    // False when no font could be opened (texts are then not drawn, and metrics fall back
    // to the headless rule).
    bool ready() const { return !faces_.empty(); }
    std::string primaryFont() const;             // the file of texts in no language, or in a Latin one
    std::vector<std::string> fontFiles() const;  // every face found, primary first
    // The face that draws this language's texts (empty path: no font).
    FontFace fontFor(const std::string& language) const;
    // True when some face draws this code point.
    bool covers(uint32_t codePoint);
    // True when the language's own font draws it.
    bool covers(const std::string& language, uint32_t codePoint);

    // Layout with the real font: lines wrapped at boxWidth (0: only at line breaks).
    std::vector<std::string> wrapLines(const std::string& text, float size, float boxWidth,
                                       const std::string& language = std::string());
    float lineWidth(const std::string& line, float size, const std::string& language = std::string());
    float lineHeight(float size, const std::string& language = std::string());
    Size measure(const std::string& text, float size, Size box, const std::string& language = std::string());

    // How a line is cut for shaping: each piece's face, its script (ISO 15924, as HarfBuzz
    // names it) and its bytes, in the line's order.
    struct Run {
        std::string file;
        int index = 0;
        std::string script;
        std::string text;
    };
    std::vector<Run> shapedRuns(const std::string& line, const std::string& language);

    // The cached rendering of a label's text (null when nothing can be drawn).
    const Block* block(const DrawText& t);
    // Bottom-left of the block's bitmap in the label's content box.
    Vec2 placement(const Block& b, const DrawText& t) const;
    // The block to draw for a label and where its bitmap's bottom-left, bottom-right, top-right
    // and top-left corners land in the world; null when there is nothing to draw.
    const Block* place(const DrawText& t, Vec2 corners[4]);
    // Forgets renderings nobody drew for a while once the cache holds many, and those not
    // drawn in the frame just ended, least recent first, while their pixels pass the budget.
    void endFrame();
    size_t cachedBlocks() const;
    size_t cachedBytes() const;
    static size_t cacheByteBudget();
    // Fonts open now and opened so far (each holds a copy of its face's tables).
    int openFonts() const;
    int fontsOpened() const;

private:
    // One open font at whatever size and outline it was last set to: each open font holds its
    // own copy of the face's tables (over a megabyte for a CJK face), so sizes and outlines
    // share it.
    struct Handle {
        TTF_Font* font = nullptr;
        int px = 0;
        int outline = 0;
        uint64_t used = 0;  // frame_ when last asked for
    };
    struct Face {
        FontFace file;
        Handle font;
        bool failed = false;
    };
    // The script each font was last set to shape: most texts keep one, so it is set on change only.
    std::unordered_map<TTF_Font*, uint32_t> scripts_;
    struct Piece {
        int face = 0;
        uint32_t script = 0;  // hb_script_t
        std::string text;
    };
    // A list whose items keep their own room when it is cleared: laying out and drawing a new
    // text then allocates nothing once the lists have grown.
    template <class T>
    struct Scratch {
        std::vector<T> items;
        size_t count = 0;
        void clear() { count = 0; }
        T& add() {
            if (count == items.size()) items.emplace_back();
            return items[count++];
        }
        T* begin() { return items.data(); }
        T* end() { return items.data() + count; }
        T& back() { return items[count - 1]; }
        T& operator[](size_t i) { return items[i]; }
        size_t size() const { return count; }
        bool empty() const { return count == 0; }
    };
    struct ScriptRun {
        uint32_t script = 0;  // hb_script_t
        std::string text;
        std::vector<uint32_t> cps;
    };

    // The face's font set to this size and outline; null when the face cannot be opened.
    TTF_Font* font(int face, int px, int outline);
    bool open(Face& f, Handle& h, int px);
    void close(Handle& h);
    // The font, set to shape this piece's script.
    TTF_Font* shaper(const Piece& p, int px, int outline);
    int languageFace(const std::string& language) const;
    bool faceHas(int face, uint32_t cp);
    // The pieces of one line, valid until the next call.
    Scratch<Piece>& pieces(const std::string& line, int face);
    float lineWidthLocked(const std::string& line, int px, int face);
    // The lines, valid until the next call.
    Scratch<std::string>& wrapLocked(const std::string& text, int px, float boxWidth, int face);
    // Into b; false when no font draws.
    bool render(const DrawText& t, Block& b);
    static size_t blockBytes(const Block& b);
    using Cache = std::unordered_map<std::string, std::unique_ptr<Block>>;
    Cache::iterator drop(Cache::iterator it);

    mutable std::mutex m_;
    bool ttfStarted_ = false;
    std::vector<Face> faces_;
    std::unordered_map<std::string, int> languageFaces_;  // tag -> face; "" for no language
    Cache cache_;
    std::string key_;  // the key of the text looked up last
    // Entries dropped from the cache (key and block) and their pixels' room, for the next
    // texts to render into.
    std::vector<Cache::node_type> spare_;
    std::vector<std::vector<uint32_t>> sparePixels_;
    size_t sparePixelBytes_ = 0;
    std::vector<std::pair<uint64_t, Cache::iterator>> idle_;
    Scratch<ScriptRun> runs_;
    Scratch<Piece> pieces_;
    std::vector<int> order_;
    Scratch<std::string> lines_;
    std::string para_;
    std::vector<float> widths_;
    std::vector<uint8_t> fill_, edge_;
    uint64_t frame_ = 0;
    size_t cacheBytes_ = 0;
    int opened_ = 0;
    int open_ = 0;
};

// Text metrics from the real font, for hosts that draw (window and screenshots).
class TtfTextMetrics : public TextMetrics {
public:
    explicit TtfTextMetrics(std::shared_ptr<TextRaster> text) : text_(std::move(text)) {}
    Size measure(const std::string& text, const std::string& font, float size, Size box) const override;
    Size measureIn(const std::string& language, const std::string& text, const std::string& font, float size,
                   Size box) const override;

private:
    std::shared_ptr<TextRaster> text_;
    HeadlessTextMetrics headless_;
};

// Decodes one UTF-8 code point at s[i], moving i past it; bad bytes give U+FFFD.
uint32_t nextCodePoint(const std::string& s, size_t& i);

}  // namespace eng::sdl
