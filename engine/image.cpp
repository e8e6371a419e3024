// Pictures: header peeking, decoding, lazily decoded textures and the texture store.
#include <algorithm>
#include <csetjmp>
#include <cstdio>  // before jpeglib.h, which uses FILE without including it
#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/sprite.h"

namespace eng {

namespace {

// Larger pictures than this are refused before any pixel memory is taken: a friend's picture
// comes from the network, and a forged header must not make us allocate gigabytes.
constexpr uint32_t kMaxSide = 8192;
constexpr uint64_t kMaxPixels = 4096ull * 4096ull;

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint32_t be16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | uint32_t(p[1]); }

bool acceptable(uint32_t w, uint32_t h) {
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && uint64_t(w) * h <= kMaxPixels;
}

bool isPng(const uint8_t* d, size_t n) { return n >= 8 && std::memcmp(d, kPngSignature, 8) == 0; }
bool isJpeg(const uint8_t* d, size_t n) { return n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF; }

bool peekPng(const uint8_t* d, size_t n, uint32_t& w, uint32_t& h) {
    // Signature, then the IHDR chunk: length 13, type, width, height, depth, colour type, ...
    if (n < 8 + 8 + 13 || be32(d + 8) != 13 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
    w = be32(d + 16);
    h = be32(d + 20);
    const uint8_t depth = d[24], colour = d[25];
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16) return false;
    return colour == 0 || colour == 2 || colour == 3 || colour == 4 || colour == 6;
}

bool isStartOfFrame(uint8_t m) {
    // C0..CF are frame headers except DHT (C4), JPG (C8) and DAC (CC).
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

bool peekJpeg(const uint8_t* d, size_t n, uint32_t& w, uint32_t& h) {
    size_t i = 2;  // after SOI
    while (i < n) {
        if (d[i] != 0xFF) return false;
        while (i < n && d[i] == 0xFF) ++i;  // fill bytes
        if (i >= n) return false;
        const uint8_t m = d[i++];
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;                 // markers without a length
        if (m == 0xD8 || m == 0xD9 || m == 0xDA || m == 0x00) return false;  // no frame header first
        if (i + 2 > n) return false;
        const size_t len = be16(d + i);
        if (len < 2 || i + len > n) return false;
        if (isStartOfFrame(m)) {
            if (len < 8) return false;  // length, precision, height, width, components
            h = be16(d + i + 3);
            w = be16(d + i + 5);
            return true;
        }
        i += len;
    }
    return false;
}

// Both libraries report errors by longjmp. The decoders below keep only plain values in the
// frames the jump crosses; the picture's buffer is sized by the caller from the peeked header.

// Where a decoder puts its rows: straight into a whole picture, or a band of rows at a time
// that goes to the caller once full, so a picture can be read without ever being whole.
class RowSink {
public:
    RowSink(uint8_t* whole, size_t stride) : whole_(whole), stride_(stride) {}
    RowSink(int height, size_t stride, int band, const Image::BandFn* fn)
        : stride_(stride), height_(height), band_(std::max(1, band)), fn_(fn), rows_(stride * static_cast<size_t>(band_)) {}
    // Rows written stay where they are (decoders of several passes need that).
    bool whole() const { return whole_ != nullptr; }
    uint8_t* row(int y) { return whole_ ? whole_ + stride_ * static_cast<size_t>(y) : rows_.data() + stride_ * (y % band_); }
    // Room for a whole picture, for a decoder of several passes; the sink owns it, as a
    // decoder's frame may be left by a jump.
    uint8_t* scratch(size_t bytes) {
        scratch_.resize(bytes);
        return scratch_.data();
    }
    // Row y is final; rows are finished in order.
    void wrote(int y) {
        if (whole_ || ((y + 1) % band_ != 0 && y + 1 != height_)) return;
        const int first = y - y % band_;
        (*fn_)(rows_.data(), first, y + 1 - first);
    }

private:
    uint8_t* whole_ = nullptr;
    size_t stride_;
    int height_ = 0, band_ = 1;
    const Image::BandFn* fn_ = nullptr;
    std::vector<uint8_t> rows_, scratch_;
};

struct PngSource {
    const uint8_t* data;
    size_t size, pos;
};

void pngRead(png_structp png, png_bytep out, size_t n) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (n > src->size - src->pos) png_error(png, "truncated");
    std::memcpy(out, src->data + src->pos, n);
    src->pos += n;
}

void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarning(png_structp, png_const_charp) {}

// Any colour type and depth becomes 8-bit straight RGBA; no gamma or colour-space correction,
// so the pixels are the file's own values.
bool decodePng(const uint8_t* data, size_t size, int width, int height, RowSink& out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource src{data, size, 0};
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &src, pngRead);
    png_read_info(png, info);
    png_set_expand(png);  // palette to RGB, low-bit grey to 8 bits, tRNS to alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t row = static_cast<size_t>(width) * 4;
    const bool fits = png_get_image_width(png, info) == static_cast<png_uint_32>(width) &&
                      png_get_image_height(png, info) == static_cast<png_uint_32>(height) && png_get_rowbytes(png, info) == row;
    // Interlaced pictures fill every row on each pass: read whole, then handed over by rows.
    uint8_t* whole = fits && passes > 1 && !out.whole() ? out.scratch(row * static_cast<size_t>(height)) : nullptr;
    if (fits) {
        for (int pass = 0; pass < passes; ++pass) {
            for (int y = 0; y < height; ++y) {
                png_read_row(png, whole ? whole + row * y : out.row(y), nullptr);
                if (pass + 1 == passes && !whole) out.wrote(y);
            }
        }
        png_read_end(png, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    for (int y = 0; fits && whole && y < height; ++y) {
        std::memcpy(out.row(y), whole + row * y, row);
        out.wrote(y);
    }
    return fits;
}

struct JpegErrors {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

void jpegError(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1); }
// Warnings (a file cut short, a bad marker) are not fatal: the rest decodes grey.
void jpegMessage(j_common_ptr) {}

// Four-channel files are Adobe-style inverted CMYK: each colour is C, M or Y times K.
void cmykToRgba(uint8_t* p, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i, p += 4) {
        const unsigned k = p[3];
        p[0] = static_cast<uint8_t>((p[0] * k + 127) / 255);
        p[1] = static_cast<uint8_t>((p[1] * k + 127) / 255);
        p[2] = static_cast<uint8_t>((p[2] * k + 127) / 255);
        p[3] = 255;
    }
}

bool decodeJpeg(const uint8_t* data, size_t size, int width, int height, RowSink& out) {
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);  // safe to destroy even when creating it fails
    JpegErrors errors;
    cinfo.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = jpegError;
    errors.mgr.output_message = jpegMessage;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    const bool cmyk = cinfo.num_components == 4;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    const bool fits = cinfo.output_width == static_cast<JDIMENSION>(width) &&
                      cinfo.output_height == static_cast<JDIMENSION>(height) && cinfo.output_components == 4;
    if (fits) {
        while (cinfo.output_scanline < cinfo.output_height) {
            const int y = static_cast<int>(cinfo.output_scanline);
            JSAMPROW line = out.row(y);
            jpeg_read_scanlines(&cinfo, &line, 1);
            if (cmyk) cmykToRgba(line, static_cast<size_t>(width));
            out.wrote(y);
        }
    }
    jpeg_destroy_decompress(&cinfo);
    return fits;
}

std::optional<std::vector<uint8_t>> readPath(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<uint8_t> out;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) return std::nullopt;
    return out;
}

}  // namespace

bool Image::peekSize(const uint8_t* data, size_t size, int& w, int& h) {
    if (!data) return false;
    uint32_t pw = 0, ph = 0;
    bool ok = false;
    if (isPng(data, size)) {
        ok = peekPng(data, size, pw, ph);
    } else if (isJpeg(data, size)) {
        ok = peekJpeg(data, size, pw, ph);
    }
    if (!ok || !acceptable(pw, ph)) return false;
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    return true;
}

std::optional<Image> Image::decode(const uint8_t* data, size_t size) {
    int w = 0, h = 0;
    if (!peekSize(data, size, w, h)) return std::nullopt;
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    if (!decodeInto(data, size, w, h, img.rgba.data())) return std::nullopt;
    return img;
}

namespace {
bool decodeTo(const uint8_t* data, size_t size, int width, int height, RowSink& out) {
    int w = 0, h = 0;
    if (!Image::peekSize(data, size, w, h) || w != width || h != height) return false;
    // Each format goes to its own decoder, so a PNG or JPEG header glued onto some other format
    // is never handed elsewhere.
    return isPng(data, size) ? decodePng(data, size, w, h, out) : decodeJpeg(data, size, w, h, out);
}
}  // namespace

bool Image::decodeInto(const uint8_t* data, size_t size, int width, int height, uint8_t* out) {
    if (!out) return false;
    RowSink sink(out, static_cast<size_t>(width) * 4);
    return decodeTo(data, size, width, height, sink);
}

bool Image::decodeBands(const uint8_t* data, size_t size, int width, int height, int band, const BandFn& fn) {
    if (width <= 0 || height <= 0) return false;
    RowSink sink(height, static_cast<size_t>(width) * 4, band, &fn);
    return decodeTo(data, size, width, height, sink);
}

// ---------------- Texture ----------------

const Image* Texture::image() const {
    if (image_) return &*image_;
    if (decodeFailed_ || path_.empty()) return nullptr;
    Image img;
    img.width = static_cast<int>(pixels_.w);
    img.height = static_cast<int>(pixels_.h);
    img.rgba.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
    if (!decodeFile(img.rgba.data())) return nullptr;
    image_ = std::move(img);
    return &*image_;
}

bool Texture::copyPixels(uint8_t* out) const {
    if (image_) {
        std::memcpy(out, image_->rgba.data(), image_->rgba.size());
        return true;
    }
    return !decodeFailed_ && !path_.empty() && decodeFile(out);
}

bool Texture::readBands(int band, const Image::BandFn& fn) const {
    const int w = static_cast<int>(pixels_.w), h = static_cast<int>(pixels_.h);
    band = std::max(1, band);
    if (image_) {
        for (int y = 0; y < h; y += band) fn(image_->rgba.data() + static_cast<size_t>(y) * w * 4, y, std::min(band, h - y));
        return true;
    }
    return !decodeFailed_ && !path_.empty() && decodeFile(nullptr, band, &fn);
}

bool Texture::decodeFile(uint8_t* out, int band, const Image::BandFn* fn) const {
    // The file's bytes go as soon as they are decoded; only the pixels stay, with the caller.
    const auto bytes = readPath(path_);
    // The size was promised at load; rectangles were checked against it.
    const int w = static_cast<int>(pixels_.w), h = static_cast<int>(pixels_.h);
    const bool ok = bytes && (fn ? Image::decodeBands(bytes->data(), bytes->size(), w, h, band, *fn)
                                 : Image::decodeInto(bytes->data(), bytes->size(), w, h, out));
    if (!ok) {
        decodeFailed_ = true;
        log("===>> engine: texture \"%s\" could not be decoded", key_.c_str());
        // A picture that cannot be drawn is as missing to the player as one that is not there.
        missing::report("texture", key_);
        return false;
    }
    return true;
}

// ---------------- TextureStore ----------------

TextureStore::~TextureStore() { clear(); }

Texture* TextureStore::load(const std::string& file) {
    if (Texture* t = find(file)) return t;
    const std::string path = rt().files().fullPath(file);
    if (path.empty()) {
        missing::report("texture", file);
        return nullptr;
    }
    auto bytes = readPath(path);
    int w = 0, h = 0;
    if (!bytes || !Image::peekSize(bytes->data(), bytes->size(), w, h)) {
        logOnce("bad-texture:" + file, "===>> engine: texture \"" + file + "\" is not a readable PNG or JPEG");
        missing::report("texture", file);
        return nullptr;
    }
    auto* t = new Texture();
    t->key_ = file;
    t->path_ = path;
    t->pixels_ = Size(static_cast<float>(w), static_cast<float>(h));
    map_[file] = t;
    return t;
}

Texture* TextureStore::find(const std::string& key) const {
    auto it = map_.find(key);
    return it == map_.end() ? nullptr : it->second;
}

Texture* TextureStore::addImage(Image img, const std::string& key) {
    if (img.width <= 0 || img.height <= 0 ||
        img.rgba.size() != static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4) {
        log("===>> engine: an empty or inconsistent image was not added as \"%s\"", key.c_str());
        return nullptr;
    }
    auto* t = new Texture();
    t->key_ = key;
    t->pixels_ = Size(static_cast<float>(img.width), static_cast<float>(img.height));
    t->image_ = std::move(img);
    Texture*& slot = map_[key];
    Texture* old = slot;
    slot = t;
    if (old) old->release();
    return t;
}

void TextureStore::remove(const std::string& key) {
    auto it = map_.find(key);
    if (it == map_.end()) return;
    Texture* t = it->second;
    map_.erase(it);
    t->release();
}

void TextureStore::clear() {
    std::unordered_map<std::string, Texture*> gone;
    gone.swap(map_);
    for (auto& kv : gone) kv.second->release();
}

size_t TextureStore::count() const { return map_.size(); }

}  // namespace eng
