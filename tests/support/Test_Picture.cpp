/*
 * Turns a pixel callback into PNG or JPEG bytes held in a string, without touching the disk. For
 * PNG, a packing pass first calls the callback row by row and lays out the bits, collecting the
 * palette or the transparent colour on the way; a second function then hands those finished rows
 * to libpng. JPEG gathers plain 8-bit samples and feeds them to libjpeg one scanline at a time.
 * Both libraries report fatal errors by a long jump back into the function that called them, which
 * cleans up and returns an empty string.
 */
#include "support/Test_Picture.h"

#include <csetjmp>
#include <cstdio>  // before jpeglib.h, which uses FILE without including it
#include <cstdlib>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace test {

namespace {

void Png_Append(png_structp png, png_bytep data, size_t n) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}
// A string has nothing to flush, but the function must exist: given a null one, libpng falls back
// to its own, which treats the io pointer as a FILE.
void Png_Flush(png_structp) {}
// libpng does not allow an error handler to return, so this jumps to the setjmp in Write_Png.
void Png_Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void Png_Quiet(png_structp, png_const_charp) {}

int Channels(int colour) { return colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1; }

// One sample of the given depth, scaled down from 8 bits (a palette index is not scaled).
unsigned Sample(uint8_t v, int depth) { return depth == 16 ? v * 257u : depth == 8 ? v : v >> (8 - depth); }

// Packs the rows into the bit layout of the form; the palette and key are filled as found.
bool Pack_Rows(int w, int h, const Pixel_Fn& pixel, const Png_Form& form, std::vector<std::vector<uint8_t>>& rows,
               std::vector<png_color>& palette, std::vector<uint8_t>& alphas, png_color_16& key, bool& keyed) {
    const int bits = Channels(form.colour) * form.depth;
    for (int y = 0; y < h; ++y) {
        // Rounds up to whole bytes: 5 pixels of 2 bits are 10 bits, so 2 bytes. The zero fill
        // matters because put() ORs short samples in.
        std::vector<uint8_t> row((static_cast<size_t>(w) * bits + 7) / 8, 0);
        size_t bit = 0;
        auto put = [&](unsigned v, int depth) {
            if (depth == 16) {
                // PNG stores 16-bit samples high byte first.
                row[bit / 8] = static_cast<uint8_t>(v >> 8);
                row[bit / 8 + 1] = static_cast<uint8_t>(v);
            } else {
                // The leftmost pixel takes the highest bits: at depth 2 the third pixel starts at
                // bit 4 and is shifted left by 2. The value must already fit the depth, or it
                // would spill into its neighbour.
                row[bit / 8] |= static_cast<uint8_t>(v << (8 - depth - bit % 8));
            }
            bit += depth;
        };
        for (int x = 0; x < w; ++x) {
            const eng::Color4 c = pixel(x, y);
            // Only the first clear pixel sets the key; clear pixels of other colours stay opaque
            // in the file. The key is scaled like the samples because decoders compare it with the
            // stored values.
            if (form.key && c.a == 0 && !keyed) {
                keyed = true;
                key.gray = key.red = static_cast<png_uint_16>(Sample(c.r, form.depth));
                key.green = static_cast<png_uint_16>(Sample(c.g, form.depth));
                key.blue = static_cast<png_uint_16>(Sample(c.b, form.depth));
            }
            switch (form.colour) {
                case 0: put(Sample(c.r, form.depth), form.depth); break;
                case 2:
                    for (uint8_t v : {c.r, c.g, c.b}) put(Sample(v, form.depth), form.depth);
                    break;
                case 3: {
                    // Indices follow first appearance. Alpha is part of the match, so one RGB with
                    // two alphas takes two entries, and alphas stays parallel to palette.
                    size_t i = 0;
                    while (i < palette.size() &&
                           !(palette[i].red == c.r && palette[i].green == c.g && palette[i].blue == c.b && alphas[i] == c.a)) {
                        ++i;
                    }
                    if (i == palette.size()) {
                        // Depth 2 holds 4 entries, so a fifth distinct colour ends the packing.
                        if (palette.size() == (1u << form.depth)) return false;
                        palette.push_back(png_color{c.r, c.g, c.b});
                        alphas.push_back(c.a);
                    }
                    put(static_cast<unsigned>(i), form.depth);
                    break;
                }
                case 4:
                    for (uint8_t v : {c.r, c.a}) put(Sample(v, form.depth), form.depth);
                    break;
                default:
                    for (uint8_t v : {c.r, c.g, c.b, c.a}) put(Sample(v, form.depth), form.depth);
                    break;
            }
        }
        rows.push_back(std::move(row));
    }
    return true;
}

// mgr must stay the first member: libjpeg only hands back a pointer to it, and Jpeg_Fail casts
// that to the whole struct.
struct Jpeg_Errors {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

void Jpeg_Fail(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<Jpeg_Errors*>(cinfo->err)->jump, 1); }

}  // namespace

namespace {

// Apart from the packing, so that nothing set before the libpng jump lives across it.
std::string Write_Png(int w, int h, const Png_Form& form, std::vector<png_bytep>& pointers, std::vector<png_color>& palette,
                      std::vector<uint8_t>& alphas, png_color_16* key) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Png_Fail, Png_Quiet);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null png leaves info null too, so the jump buffer is reached only when both exist. setjmp
    // gives 0 at first and 1 when Png_Fail jumps here.
    if (!info || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, Png_Append, Png_Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), form.depth, form.colour,
                 form.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (form.colour == 3) {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    } else if (key) {
        png_set_tRNS(png, info, nullptr, 0, key);
    }
    png_write_info(png, info);
    // Takes all rows at once because Adam7 passes go over the picture several times; libpng picks
    // each pass's pixels itself.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace

std::string Encode_Png(int w, int h, const Pixel_Fn& pixel, const Png_Form& form) {
    std::vector<std::vector<uint8_t>> rows;
    std::vector<png_color> palette;
    std::vector<uint8_t> alphas;
    png_color_16 key{};
    bool keyed = false;
    if (!Pack_Rows(w, h, pixel, form, rows, palette, alphas, key, keyed)) return {};
    std::vector<png_bytep> pointers;
    // These point into the buffers of rows, which must not change until Write_Png returns.
    for (auto& r : rows) pointers.push_back(r.data());
    return Write_Png(w, h, form, pointers, palette, alphas, keyed ? &key : nullptr);
}

std::string Encode_Jpeg(int w, int h, const Pixel_Fn& pixel, const Jpeg_Form& form) {
    // Grey wins when both grey and cmyk are set. The count also says how many of r, g, b, a are
    // kept per pixel.
    const int channels = form.grey ? 1 : form.cmyk ? 4 : 3;
    std::vector<uint8_t> pixels;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const eng::Color4 c = pixel(x, y);
            const uint8_t all[4] = {c.r, c.g, c.b, c.a};
            pixels.insert(pixels.end(), all, all + channels);
        }
    }
    jpeg_compress_struct cinfo{};
    Jpeg_Errors errors;
    cinfo.err = jpeg_std_error(&errors.mgr);
    // Replaces the library's default handler, which would end the whole process. The error manager
    // is set before the compressor is created, as creation can already fail through it.
    errors.mgr.error_exit = Jpeg_Fail;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&cinfo);
    // With a null buffer libjpeg allocates one itself and leaves it to the caller to free.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = channels;
    cinfo.in_color_space = form.grey ? JCS_GRAYSCALE : form.cmyk ? JCS_CMYK : JCS_RGB;
    // Reads in_color_space to choose the file's colour space, so it comes after that field and
    // before the quality and progression settings, which it would otherwise reset.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, form.quality, TRUE);
    if (form.progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg advances next_scanline itself. With w = 4 and 3 channels, scanline 2 starts at
        // byte 24.
        JSAMPROW row = pixels.data() + static_cast<size_t>(cinfo.next_scanline) * w * channels;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Writes out the remaining data and sets the final buffer and size, so the copy into out must
    // come later.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return out;
}

std::string Png_Bytes(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    return Encode_Png(w, h, [=](int, int) { return eng::Color4(r, g, b, 255); });
}

}  // namespace test
