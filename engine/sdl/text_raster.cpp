#include "engine/sdl/text_raster.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace eng::sdl {

namespace {

// Liberation Sans has Arial's metrics, so layouts match the phone's closely.
const char* const kPrimaryFonts[] = {
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",   // fonts-liberation
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",  // fonts-liberation2
};

// For the characters Liberation lacks, first match wins. Only DejaVu is on every machine we
// build on; the others are used when their packages are there.
const char* const kFallbackFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",                   // fonts-dejavu-core
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",         // fonts-droid-fallback (CJK)
    "/usr/share/fonts-droid-fallback/truetype/DroidSansFallback.ttf",    // the same package: Hangul
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",            // fonts-noto-cjk
    "/usr/share/fonts/truetype/nanum/NanumGothic.ttf",                   // fonts-nanum (Korean)
    "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",           // fonts-noto-core
    "/usr/share/fonts/opentype/tlwg/Loma.otf",                           // fonts-tlwg-loma-otf (Thai)
    "/usr/share/fonts/truetype/tlwg/Loma.ttf",                           // fonts-tlwg-loma-ttf (Thai)
    "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf",     // fonts-noto-core
    "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf",   // fonts-lohit-deva
};

constexpr int kMaxPixelSize = 512;
constexpr int kMaxOutline = 15;
constexpr size_t kCacheSoftLimit = 512;
constexpr uint64_t kCacheIdleFrames = 120;
constexpr int kMaxBitmapSide = 8192;

int pixelSize(float size) { return std::clamp(static_cast<int>(std::lround(size)), 1, kMaxPixelSize); }

bool fileExists(const char* path) { return ::access(path, R_OK) == 0; }

// The alpha of a rendered run, ARGB8888.
SDL_Surface* asArgb(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return c;
}

struct Coverage {
    int w = 0, h = 0;
    std::vector<uint8_t> a;
    void blit(SDL_Surface* s, int x, int y) {
        if (!s) return;
        if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
        for (int sy = 0; sy < s->h; ++sy) {
            const int ty = y + sy;
            if (ty < 0 || ty >= h) continue;
            const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                                    static_cast<size_t>(sy) * s->pitch);
            for (int sx = 0; sx < s->w; ++sx) {
                const int tx = x + sx;
                if (tx < 0 || tx >= w) continue;
                uint8_t& d = a[static_cast<size_t>(ty) * w + tx];
                d = std::max<uint8_t>(d, static_cast<uint8_t>(row[sx] >> 24));
            }
        }
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    }
};

inline uint32_t mul255(uint32_t a, uint32_t b) {
    uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

}  // namespace

uint32_t nextCodePoint(const std::string& s, size_t& i) {
    if (i >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    const unsigned char c = static_cast<unsigned char>(s[i]);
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
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += len;
    return cp;
}

TextRaster::TextRaster() {
    if (TTF_Init() != 0) {
        log("===>> render: cannot start the font library: %s", TTF_GetError());
        return;
    }
    ttfStarted_ = true;
    for (const char* p : kPrimaryFonts) {
        if (fileExists(p)) {
            faces_.push_back({p, {}});
            break;
        }
    }
    if (faces_.empty()) log("===>> render: Liberation Sans is not installed (package fonts-liberation)");
    for (const char* p : kFallbackFonts) {
        if (fileExists(p)) {
            faces_.push_back({p, {}});
        } else {
            missingFaces_.push_back(p);
        }
    }
    if (faces_.empty()) log("===>> render: no font found; labels are not drawn");
}

TextRaster::~TextRaster() {
    for (Face& f : faces_) {
        for (auto& [key, font] : f.sizes) {
            if (font) TTF_CloseFont(font);
        }
    }
    faces_.clear();
    // SDL_ttf counts its starts, so our quit only ends our share.
    if (ttfStarted_) TTF_Quit();
}

std::string TextRaster::primaryFont() const {
    std::lock_guard<std::mutex> lock(m_);
    return faces_.empty() ? std::string() : faces_.front().path;
}

std::vector<std::string> TextRaster::fontFiles() const {
    std::lock_guard<std::mutex> lock(m_);
    std::vector<std::string> out;
    for (const Face& f : faces_) out.push_back(f.path);
    return out;
}

TTF_Font* TextRaster::font(int face, int px, int outline) {
    if (face < 0 || face >= static_cast<int>(faces_.size())) return nullptr;
    outline = std::clamp(outline, 0, kMaxOutline);
    Face& f = faces_[face];
    const int key = px * 16 + outline;
    auto it = f.sizes.find(key);
    if (it != f.sizes.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(f.path.c_str(), px);
    if (!font) {
        logOnce("font-open:" + f.path, "===>> render: cannot open the font " + f.path + ": " + TTF_GetError());
    } else if (outline > 0) {
        TTF_SetFontOutline(font, outline);
    }
    f.sizes[key] = font;
    return font;
}

int TextRaster::faceFor(uint32_t cp, int current) {
    // Latin text, digits and spaces always come from the primary face, so numbers look the
    // same next to any script; other characters stay in the run's face while it has them.
    if (cp < 0x80) return 0;
    for (int face : {0, current}) {
        if (face < 0) continue;
        TTF_Font* f = font(face, 16, 0);
        if (f && TTF_GlyphIsProvided32(f, cp)) return face;
    }
    auto it = coverage_.find(cp);
    if (it == coverage_.end()) {
        int found = -1;
        for (int i = 1; i < static_cast<int>(faces_.size()) && found < 0; ++i) {
            TTF_Font* f = font(i, 16, 0);
            if (f && TTF_GlyphIsProvided32(f, cp)) found = i;
        }
        if (found < 0) {
            logOnce("font-glyph-missing", "===>> render: some characters have no font here (" +
                                              std::to_string(missingFaces_.size()) +
                                              " fallback fonts not installed); they show as boxes");
        }
        it = coverage_.emplace(cp, found).first;
    }
    return it->second >= 0 ? it->second : 0;
}

bool TextRaster::covers(uint32_t cp) {
    std::lock_guard<std::mutex> lock(m_);
    if (faces_.empty()) return false;
    for (int i = 0; i < static_cast<int>(faces_.size()); ++i) {
        TTF_Font* f = font(i, 16, 0);
        if (f && TTF_GlyphIsProvided32(f, cp)) return true;
    }
    return false;
}

std::vector<TextRaster::Run> TextRaster::runs(const std::string& line) {
    std::vector<Run> out;
    size_t i = 0;
    int current = -1;
    while (i < line.size()) {
        const size_t from = i;
        const uint32_t cp = nextCodePoint(line, i);
        const int face = faceFor(cp, current);
        if (out.empty() || face != out.back().face) out.push_back({face, std::string()});
        out.back().text.append(line, from, i - from);
        current = face;
    }
    return out;
}

float TextRaster::lineWidthLocked(const std::string& line, int px) {
    float w = 0;
    for (const Run& r : runs(line)) {
        TTF_Font* f = font(r.face, px, 0);
        int rw = 0, rh = 0;
        if (f && TTF_SizeUTF8(f, r.text.c_str(), &rw, &rh) == 0) w += static_cast<float>(rw);
    }
    return w;
}

std::vector<std::string> TextRaster::wrapLocked(const std::string& text, int px, float boxWidth) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (boxWidth <= 0 || lineWidthLocked(para, px) <= boxWidth) {
            out.push_back(para);
        } else {
            // Greedy by words; a word wider than the box (or text without spaces) is cut
            // between characters.
            std::string line;
            size_t i = 0;
            while (i < para.size()) {
                const size_t sp = para.find(' ', i);
                std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                i = sp == std::string::npos ? para.size() : sp + 1;
                const std::string candidate = line.empty() ? word : line + " " + word;
                if (lineWidthLocked(candidate, px) <= boxWidth) {
                    line = candidate;
                    continue;
                }
                if (!line.empty()) out.push_back(line);
                line.clear();
                size_t first = 0;
                nextCodePoint(word, first);
                while (first < word.size() && lineWidthLocked(word, px) > boxWidth) {
                    size_t cut = first, next = first;  // at least one character per line
                    while (next < word.size()) {
                        size_t probe = next;
                        nextCodePoint(word, probe);
                        if (lineWidthLocked(word.substr(0, probe), px) > boxWidth) break;
                        cut = next = probe;
                    }
                    out.push_back(word.substr(0, cut));
                    word = word.substr(cut);
                    first = 0;
                    nextCodePoint(word, first);
                }
                line = word;
            }
            out.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

std::vector<std::string> TextRaster::wrapLines(const std::string& text, float size, float boxWidth) {
    std::lock_guard<std::mutex> lock(m_);
    if (faces_.empty()) return HeadlessTextMetrics::wrapLines(text, size, boxWidth);
    return wrapLocked(text, pixelSize(size), boxWidth);
}

float TextRaster::lineWidth(const std::string& line, float size) {
    std::lock_guard<std::mutex> lock(m_);
    return lineWidthLocked(line, pixelSize(size));
}

float TextRaster::lineHeight(float size) {
    std::lock_guard<std::mutex> lock(m_);
    TTF_Font* f = font(0, pixelSize(size), 0);
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : 0.0f;
}

Size TextRaster::measure(const std::string& text, float size, Size box) {
    std::lock_guard<std::mutex> lock(m_);
    const int px = pixelSize(size);
    TTF_Font* f = font(0, px, 0);
    if (!f) return HeadlessTextMetrics().measure(text, "", size, box);
    const std::vector<std::string> lines = wrapLocked(text, px, box.w);
    float w = 0;
    for (const std::string& l : lines) w = std::max(w, lineWidthLocked(l, px));
    return {w, static_cast<float>(lines.size() * TTF_FontLineSkip(f))};
}

std::unique_ptr<TextRaster::Block> TextRaster::render(const DrawText& t) {
    const int px = pixelSize(t.size);
    TTF_Font* primary = font(0, px, 0);
    if (!primary) return nullptr;
    const int ow = t.outline && t.outlineWidth > 0 ? std::clamp(static_cast<int>(std::lround(t.outlineWidth)), 1, kMaxOutline) : 0;
    const std::vector<std::string> lines = wrapLocked(t.text, px, t.box.w);
    std::vector<float> widths;
    float widest = 0;
    for (const std::string& l : lines) {
        widths.push_back(lineWidthLocked(l, px));
        widest = std::max(widest, widths.back());
    }
    const int skip = TTF_FontLineSkip(primary);
    const int ascent = TTF_FontAscent(primary);

    auto b = std::make_unique<Block>();
    b->layoutWidth = std::min(t.box.w > 0 ? t.box.w : widest, static_cast<float>(kMaxBitmapSide));
    b->textHeight = static_cast<float>(skip * static_cast<int>(lines.size()));
    b->outline = ow;
    const int w = std::min(kMaxBitmapSide, static_cast<int>(std::ceil(b->layoutWidth)) + 2 * ow);
    const int h = std::min(kMaxBitmapSide, skip * static_cast<int>(lines.size()) + 2 * ow);
    if (w <= 0 || h <= 0) return b;
    auto bitmap = std::make_shared<Bitmap>();

    Coverage fill, edge;
    fill.w = edge.w = w;
    fill.h = edge.h = h;
    fill.a.assign(static_cast<size_t>(w) * h, 0);
    if (ow > 0) edge.a.assign(static_cast<size_t>(w) * h, 0);
    const SDL_Color white{255, 255, 255, 255};
    for (size_t li = 0; li < lines.size(); ++li) {
        float x0 = 0;
        if (t.halign == HAlign::Center) x0 = (b->layoutWidth - widths[li]) * 0.5f;
        if (t.halign == HAlign::Right) x0 = b->layoutWidth - widths[li];
        int pen = ow + static_cast<int>(std::lround(std::max(0.0f, x0)));
        const int top = ow + skip * static_cast<int>(li);
        for (const Run& r : runs(lines[li])) {
            TTF_Font* f = font(r.face, px, 0);
            if (!f || r.text.empty()) continue;
            int rw = 0, rh = 0;
            TTF_SizeUTF8(f, r.text.c_str(), &rw, &rh);
            const int y = top + ascent - TTF_FontAscent(f);  // baselines line up across faces
            if (ow > 0) {
                if (TTF_Font* of = font(r.face, px, ow)) {
                    SDL_Surface* s = asArgb(TTF_RenderUTF8_Blended(of, r.text.c_str(), white));
                    edge.blit(s, pen - ow, y - ow);
                    SDL_FreeSurface(s);
                }
            }
            SDL_Surface* s = asArgb(TTF_RenderUTF8_Blended(f, r.text.c_str(), white));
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
        if (fa == 0 && oa == 0) continue;
        const uint32_t rest = 255 - fa;
        auto ch = [&](uint32_t fc, uint32_t occ) { return std::min<uint32_t>(255, mul255(fc, fa) + mul255(mul255(occ, oa), rest)); };
        bitmap->pixels[i] = packRGBA(uint8_t(ch(c.r, oc.r)), uint8_t(ch(c.g, oc.g)), uint8_t(ch(c.b, oc.b)),
                                       uint8_t(std::min<uint32_t>(255, fa + mul255(oa, rest))));
    }
    b->bitmap = std::move(bitmap);
    return b;
}

const TextRaster::Block* TextRaster::block(const DrawText& t) {
    std::lock_guard<std::mutex> lock(m_);
    if (faces_.empty() || t.text.empty()) return nullptr;
    std::string key = t.text;
    key += '\x1f';
    key += std::to_string(pixelSize(t.size)) + '/' + std::to_string(static_cast<int>(std::lround(t.box.w * 16))) +
           '/' + std::to_string(static_cast<int>(t.halign)) + '/' + std::to_string(t.color.r) + ',' +
           std::to_string(t.color.g) + ',' + std::to_string(t.color.b);
    if (t.outline && t.outlineWidth > 0) {
        key += "/o" + std::to_string(static_cast<int>(std::lround(t.outlineWidth))) + ',' +
               std::to_string(t.outlineColor.r) + ',' + std::to_string(t.outlineColor.g) + ',' +
               std::to_string(t.outlineColor.b) + ',' + std::to_string(t.outlineColor.a);
    }
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        std::unique_ptr<Block> b = render(t);
        if (!b) return nullptr;
        it = cache_.emplace(std::move(key), std::move(b)).first;
    }
    it->second->lastUsed = frame_;
    return it->second.get();
}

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
        const Vec2 shift(std::round(corners[3].x) - corners[3].x, std::round(corners[3].y) - corners[3].y);
        for (int i = 0; i < 4; ++i) corners[i] += shift;
    }
    return b;
}

void TextRaster::endFrame() {
    std::lock_guard<std::mutex> lock(m_);
    ++frame_;
    if (cache_.size() <= kCacheSoftLimit) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second->lastUsed + kCacheIdleFrames < frame_) {
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

size_t TextRaster::cachedBlocks() const {
    std::lock_guard<std::mutex> lock(m_);
    return cache_.size();
}

Size TtfTextMetrics::measure(const std::string& text, const std::string& font, float size, Size box) const {
    if (!text_ || !text_->ready()) return headless_.measure(text, font, size, box);
    return text_->measure(text, size, box);
}

}  // namespace eng::sdl
