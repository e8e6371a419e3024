// Draws one manifest picture (shape, colour, marks, label) into an RGBA image.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "manifest.h"

typedef struct _TTF_Font TTF_Font;

namespace artgen {

// Straight (not premultiplied) RGBA, top row first.
struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    Image() = default;
    Image(int width, int height) : w(width), h(height), rgba(static_cast<size_t>(width) * height * 4, 0) {}
    uint8_t* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

// The label font at any pixel size, and a second font for the symbols it lacks (arrows, notes,
// envelopes: pictures say what they mean with symbols, never with words). Without a usable
// label font every label is skipped; without the symbol font, symbols are.
class Fonts {
public:
    explicit Fonts(const std::string& path, const std::string& symbols = "");
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    bool ok() const { return ok_; }
    TTF_Font* get(int px);
    // The font to draw this text with: the label font when it has every character, else the
    // symbol font when that has them; null when neither does.
    TTF_Font* forText(const std::string& text, int px, bool* symbols = nullptr);

private:
    TTF_Font* open(const std::string& path, int px, std::map<int, TTF_Font*>& cache);
    std::string path_, symbolPath_;
    bool ok_ = false;
    std::map<int, TTF_Font*> open_, symbols_;
};

bool drawPicture(const PictureEntry& p, Fonts& fonts, Image& out, std::string& err);

// Copies src into dst at (x, y), pixels as they are (no blending).
void blitCopy(const Image& src, Image& dst, int x, int y);

}  // namespace artgen
