// Label text with real fonts through SDL2_ttf. Every font name the game gives ("Arial") is
// drawn with Liberation Sans; characters it lacks come from the first fallback font that has
// them (DejaVu Sans, then CJK, Thai and Devanagari fonts when their Debian packages are
// installed). One font pixel is one design unit.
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
    // A rendered text: premultiplied, in the label's colour at full opacity.
    struct Block {
        std::shared_ptr<const Bitmap> bitmap;  // shared with drawings still waiting
        float layoutWidth = 0;  // the width lines are aligned in (the box, or the widest line)
        float textHeight = 0;   // lines x line height
        int outline = 0;        // pixels the outline adds on every side
        uint64_t lastUsed = 0;
    };

    TextRaster();
    ~TextRaster();
    TextRaster(const TextRaster&) = delete;
    TextRaster& operator=(const TextRaster&) = delete;

    // False when no font could be opened (texts are then not drawn, and metrics fall back
    // to the headless rule).
    bool ready() const { return !faces_.empty(); }
    std::string primaryFont() const;
    std::vector<std::string> fontFiles() const;  // every face found, primary first
    // True when some face draws this code point.
    bool covers(uint32_t codePoint);

    // Layout with the real font: lines wrapped at boxWidth (0: only at line breaks).
    std::vector<std::string> wrapLines(const std::string& text, float size, float boxWidth);
    float lineWidth(const std::string& line, float size);
    float lineHeight(float size);
    Size measure(const std::string& text, float size, Size box);

    // The cached rendering of a label's text (null when nothing can be drawn).
    const Block* block(const DrawText& t);
    // Bottom-left of the block's bitmap in the label's content box.
    Vec2 placement(const Block& b, const DrawText& t) const;
    // The block to draw for a label and where its bitmap's bottom-left, bottom-right, top-right
    // and top-left corners land in the world; null when there is nothing to draw.
    const Block* place(const DrawText& t, Vec2 corners[4]);
    // Forgets renderings nobody drew for a while once the cache is large.
    void endFrame();
    size_t cachedBlocks() const;

private:
    struct Face {
        std::string path;
        std::unordered_map<int, TTF_Font*> sizes;     // key: pixel size * 16 + outline
    };
    struct Run {
        int face;
        std::string text;
    };

    TTF_Font* font(int face, int px, int outline);
    int faceFor(uint32_t cp, int current);
    std::vector<Run> runs(const std::string& line);
    float lineWidthLocked(const std::string& line, int px);
    std::vector<std::string> wrapLocked(const std::string& text, int px, float boxWidth);
    std::unique_ptr<Block> render(const DrawText& t);

    mutable std::mutex m_;
    bool ttfStarted_ = false;
    std::vector<Face> faces_;
    std::vector<std::string> missingFaces_;  // fallbacks not installed
    std::unordered_map<std::string, std::unique_ptr<Block>> cache_;
    std::unordered_map<uint32_t, int> coverage_;  // code point -> face, -1 none
    uint64_t frame_ = 0;
};

// Text metrics from the real font, for hosts that draw (window and screenshots).
class TtfTextMetrics : public TextMetrics {
public:
    explicit TtfTextMetrics(std::shared_ptr<TextRaster> text) : text_(std::move(text)) {}
    Size measure(const std::string& text, const std::string& font, float size, Size box) const override;

private:
    std::shared_ptr<TextRaster> text_;
    HeadlessTextMetrics headless_;
};

// Decodes one UTF-8 code point at s[i], moving i past it; bad bytes give U+FFFD.
uint32_t nextCodePoint(const std::string& s, size_t& i);

}  // namespace eng::sdl
