// Picture decoding, header peeking, lazily decoded textures and the texture store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "Draw_Record.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "support/Test_Env.h"

namespace {

using eng::Image;

// Takes ints so that characters and values above 127 can be mixed without narrowing errors.
// Appending byte by byte keeps zeros, at which a plain string literal would be cut off.
std::string Bytes_Of(std::initializer_list<int> v) {
    std::string s;
    for (int b : v) s += static_cast<char>(b);
    return s;
}

const std::string kPngSig = Bytes_Of({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});

// Most significant byte first, as PNG stores its numbers: 640 becomes 0, 0, 2, 128.
std::string Be32(uint32_t v) { return Bytes_Of({int(v >> 24), int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255)}); }

// Signature and IHDR only (no CRC check is needed to read the size).
std::string Png_Header(uint32_t w, uint32_t h, int depth = 8, int colour = 6) {
    // The chunk length 13 counts the two sizes and five single bytes, but not the type or the CRC.
    // The result is 8 + 4 + 4 + 13 + 4 = 33 bytes, with the width at offset 16 and the height at
    // 20.
    return kPngSig + Be32(13) + "IHDR" + Be32(w) + Be32(h) + Bytes_Of({depth, colour, 0, 0, 0}) + Be32(0);
}

// Start marker and one APP0 segment. Its length 0x10 = 16 counts the two length bytes themselves
// plus the 14 that follow, so a parser that skips it lands exactly on whatever a test appends.
const std::string kJfif = Bytes_Of({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});

// JPEG puts the height before the width, each in two bytes, high byte first: 300 becomes 1, 44.
// The length 0x11 = 17 is 8 fixed bytes plus 3 for each of the three components.
std::string Sof(int marker, int w, int h) {
    return Bytes_Of({0xFF, marker, 0x00, 0x11, 0x08, h >> 8, h & 255, w >> 8, w & 255, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
}

TEST(Image_Peek, ReadsPngAndJpegHeaders) {
    struct Case {
        const char* what;
        std::string bytes;
        int w, h;
    };
    // In the last case the table segment must be skipped by its length of 4. The added bytes then
    // end in FF FF, and substr(1) drops the frame's own FF, so the marker reads FF FF C0: one fill
    // byte before the real code.
    const Case cases[] = {
        {"png", Png_Header(2, 3), 2, 3},
        {"png palette", Png_Header(640, 480, 4, 3), 640, 480},
        {"baseline jpeg", kJfif + Sof(0xC0, 48, 32), 48, 32},
        {"progressive jpeg", kJfif + Sof(0xC2, 300, 200), 300, 200},
        {"jpeg, tables and fill bytes before the frame",
         kJfif + Bytes_Of({0xFF, 0xC4, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xFF}) + Sof(0xC0, 7, 9).substr(1), 7, 9},
    };
    for (const Case& c : cases) {
        // -1 is no valid size, so an output that was never written shows up in the comparison.
        int w = -1, h = -1;
        EXPECT_TRUE(Image::peekSize(test::Bytes(c.bytes), c.bytes.size(), w, h)) << c.what;
        EXPECT_EQ(w, c.w) << c.what;
        EXPECT_EQ(h, c.h) << c.what;
    }
}

TEST(Image_Peek, GarbageGivesNoSizeAndNoImage) {
    std::string noise;
    // The fixed seed repeats the same noise on each run with the same C library. The mask keeps
    // bytes below 0x80, so the noise can start neither with the PNG signature (0x89) nor with a
    // JPEG marker (0xFF).
    std::srand(7);
    for (int i = 0; i < 1000; ++i) noise += static_cast<char>(std::rand() & 0x7F);
    std::string png = Png_Header(4, 4);
    std::string wrongChunk = png;
    // Offset 12 follows the 8 signature bytes and the 4 length bytes, so only the chunk type
    // changes and the sizes after it stay plausible.
    wrongChunk.replace(12, 4, "IDAT");
    // Each entry breaks one step of the parse. The PNG cut to 20 bytes still has its width but not
    // its height; the APP1 segment claims 0x4000 = 16384 bytes where a handful follow; a segment
    // length of 1 is impossible because the length counts its own two bytes.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"text", "hello, this is not a picture"},
        {"noise", noise},
        {"png signature only", kPngSig},
        {"png cut inside IHDR", png.substr(0, 20)},
        {"png without IHDR first", wrongChunk},
        {"png zero width", Png_Header(0, 4)},
        {"png absurd size", Png_Header(100000, 100000)},
        {"png bad bit depth", Png_Header(4, 4, 7, 6)},
        {"png bad colour type", Png_Header(4, 4, 8, 5)},
        {"jpeg start only", Bytes_Of({0xFF, 0xD8})},
        {"jpeg end before any frame", Bytes_Of({0xFF, 0xD8, 0xFF, 0xD9})},
        {"jpeg scan before the frame", kJfif + Bytes_Of({0xFF, 0xDA, 0x00, 0x02})},
        {"jpeg segment longer than the data", Bytes_Of({0xFF, 0xD8, 0xFF, 0xE1, 0x40, 0x00, 1, 2, 3})},
        {"jpeg frame header too short", kJfif + Bytes_Of({0xFF, 0xC0, 0x00, 0x05, 8, 0, 1})},
        {"jpeg junk between segments", kJfif + Bytes_Of({0x12, 0x34}) + Sof(0xC0, 8, 8)},
        {"jpeg height zero", kJfif + Sof(0xC0, 8, 0)},
        {"jpeg segment length below two", Bytes_Of({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01, 0xFF, 0xC0})},
    };
    for (const auto& c : cases) {
        int w = -1, h = -1;
        EXPECT_FALSE(Image::peekSize(test::Bytes(c.second), c.second.size(), w, h)) << c.first;
        // A failed peek leaves the caller's width as it was.
        EXPECT_EQ(w, -1) << c.first;
        EXPECT_FALSE(Image::decode(test::Bytes(c.second), c.second.size())) << c.first;
    }
    int w = 0, h = 0;
    // A null pointer is refused even when the length claims 100 bytes.
    EXPECT_FALSE(Image::peekSize(nullptr, 100, w, h));
    EXPECT_FALSE(Image::decode(nullptr, 100));
}

TEST(Image_Decode, PngGivesStraightRgbaTopRowFirst) {
    // The blue pixel with alpha 0 and the one with alpha 40 must keep their colours. Premultiplied
    // output would turn the first black.
    const eng::Color4 px[2][3] = {{{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}},
                                  {{10, 20, 30, 40}, {200, 100, 50, 255}, {1, 2, 3, 4}}};
    std::string png = test::Encode_Png(3, 2, [&](int x, int y) { return px[y][x]; });
    ASSERT_FALSE(png.empty());
    auto img = Image::decode(test::Bytes(png), png.size());
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 3);
    EXPECT_EQ(img->height, 2);
    ASSERT_EQ(img->rgba.size(), 3u * 2u * 4u);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Rows are packed without padding, top row first: pixel (2, 1) starts at (1 * 3 + 2) *
            // 4 = 20.
            const uint8_t* p = &img->rgba[(y * 3 + x) * 4];
            EXPECT_EQ(p[0], px[y][x].r) << x << "," << y;
            EXPECT_EQ(p[1], px[y][x].g) << x << "," << y;
            EXPECT_EQ(p[2], px[y][x].b) << x << "," << y;
            EXPECT_EQ(p[3], px[y][x].a) << x << "," << y;
        }
    }
}

TEST(Image_Decode, JpegDecodesWithThePeekedSize) {
    std::string jpg = test::Encode_Jpeg(16, 8, [](int, int) { return eng::Color4(200, 40, 90, 255); });
    ASSERT_FALSE(jpg.empty());
    int w = 0, h = 0;
    ASSERT_TRUE(Image::peekSize(test::Bytes(jpg), jpg.size(), w, h));
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
    auto img = Image::decode(test::Bytes(jpg), jpg.size());
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 16);
    EXPECT_EQ(img->height, 8);
    // JPEG is lossy, so colours may be off by up to 6. Alpha does not come from the file and must
    // be exactly 255.
    EXPECT_NEAR(img->rgba[0], 200, 6);
    EXPECT_NEAR(img->rgba[1], 40, 6);
    EXPECT_NEAR(img->rgba[2], 90, 6);
    EXPECT_EQ(img->rgba[3], 255);
}

// What a pixel of the given form decodes to: grey forms keep only r, forms without alpha are
// opaque except for the tRNS colour.
eng::Color4 Seen_As(const test::Png_Form& f, eng::Color4 c) {
    // With a key, only a pixel of alpha 0 turns transparent. Partial alpha is lost in these forms:
    // 136 is seen as 255.
    const uint8_t keyed = f.key && c.a == 0 ? 0 : 255;
    switch (f.colour) {
        case 0: return {c.r, c.r, c.r, keyed};
        case 2: return {c.r, c.g, c.b, keyed};
        case 4: return {c.r, c.r, c.r, c.a};
        // Palette (3) and RGBA (6) pictures keep all four channels.
        default: return c;
    }
}

TEST(Image_Decode, EveryPngFormGivesStraightRgba) {
    // Channel values that 4-bit grey holds exactly; one colour is transparent, one half so.
    const eng::Color4 four[4] = {{0, 0, 0, 255}, {255, 255, 255, 255}, {51, 170, 238, 0}, {102, 34, 221, 136}};
    // Moves on by one colour per column and two per row, so swapped rows or columns would show.
    // Grey forms keep r alone, and 0, 255, 51 and 102 are all multiples of 17, the step of 4-bit
    // grey.
    const test::Pixel_Fn colours = [&](int x, int y) { return four[(x + 2 * y) % 4]; };
    // One bit per pixel can tell only two values apart, so this uses just the black and white
    // entries.
    const test::Pixel_Fn black_white = [&](int x, int y) { return four[(x + y) % 2]; };
    struct Case {
        const char* what;
        test::Png_Form form;
        // A reference, so the functions above must outlive the table.
        const test::Pixel_Fn& pixel;
    };
    // The form's values are colour type, bit depth, interlacing and transparent key, in that
    // order; those left out keep their defaults.
    const Case cases[] = {
        {"rgba 8", {6, 8}, colours},
        {"rgba 16", {6, 16}, colours},
        {"rgba 8 interlaced", {6, 8, true}, colours},
        {"rgb 8", {2, 8}, colours},
        {"rgb 16 interlaced", {2, 16, true}, colours},
        {"rgb 8 with a transparent colour", {2, 8, false, true}, colours},
        {"grey 8", {0, 8}, colours},
        {"grey 4", {0, 4}, colours},
        {"grey 1", {0, 1}, black_white},
        {"grey 8 with a transparent grey", {0, 8, false, true}, colours},
        {"grey and alpha 8", {4, 8}, colours},
        {"grey and alpha 16", {4, 16}, colours},
        {"palette 8 with alphas", {3, 8}, colours},
        {"palette 2 with alphas, interlaced", {3, 2, true}, colours},
    };
    // At 4 bits a row of 5 pixels takes 20 bits, two and a half bytes, and at 1 bit only 5 bits. A
    // decoder that failed to start each row on a new byte would shift the following rows.
    const int w = 5, h = 3;  // odd, so packed rows end inside a byte
    for (const Case& c : cases) {
        const std::string png = test::Encode_Png(w, h, c.pixel, c.form);
        ASSERT_FALSE(png.empty()) << c.what;
        auto img = Image::decode(test::Bytes(png), png.size());
        ASSERT_TRUE(img) << c.what;
        ASSERT_EQ(img->width, w) << c.what;
        ASSERT_EQ(img->height, h) << c.what;
        ASSERT_EQ(img->rgba.size(), size_t(w * h * 4)) << c.what;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = &img->rgba[(y * w + x) * 4];
                // Compared exactly, since PNG is lossless.
                EXPECT_EQ(eng::Color4(p[0], p[1], p[2], p[3]), Seen_As(c.form, c.pixel(x, y)))
                    << c.what << " at " << x << "," << y;
            }
        }
    }
}

TEST(Image_Decode, EveryJpegFormGivesOpaqueRgb) {
    struct Case {
        const char* what;
        test::Jpeg_Form form;
        eng::Color4 stored, seen;
    };
    // In the last case K is 128, so 200 * 128 / 255 gives 100, 40 gives 20 and 90 gives 45, while
    // alpha stays 255. The grey case stores only r, which comes back in all three channels.
    const Case cases[] = {
        {"colour", {}, {200, 40, 90, 255}, {200, 40, 90, 255}},
        {"progressive", {95, false, false, true}, {200, 40, 90, 255}, {200, 40, 90, 255}},
        {"grey", {95, true}, {120, 0, 0, 255}, {120, 120, 120, 255}},
        // Inverted CMYK: each channel is its colour times K; alpha never comes from K.
        {"cmyk without black", {95, false, true}, {200, 40, 90, 255}, {200, 40, 90, 255}},
        {"cmyk with black", {95, false, true}, {200, 40, 90, 128}, {100, 20, 45, 255}},
    };
    for (const Case& c : cases) {
        const std::string jpg = test::Encode_Jpeg(
            16, 16, [&](int, int) { return c.stored; }, c.form);
        ASSERT_FALSE(jpg.empty()) << c.what;
        auto img = Image::decode(test::Bytes(jpg), jpg.size());
        ASSERT_TRUE(img) << c.what;
        ASSERT_EQ(img->rgba.size(), 16u * 16u * 4u) << c.what;
        // Pixel (8, 8), in the middle of a picture of one colour.
        const uint8_t* p = &img->rgba[(8 * 16 + 8) * 4];
        EXPECT_NEAR(p[0], c.seen.r, 4) << c.what;
        EXPECT_NEAR(p[1], c.seen.g, 4) << c.what;
        EXPECT_NEAR(p[2], c.seen.b, 4) << c.what;
        EXPECT_EQ(p[3], c.seen.a) << c.what;
    }
}

TEST(Image_Decode, AGoodHeaderOnBrokenDataGivesNoImage) {
    std::string png = test::Encode_Png(8, 8, [](int x, int y) { return eng::Color4(uint8_t(x * 30), uint8_t(y * 30), 0, 255); });
    // Makes sure the cut at 45 and the scrambled range below both fall inside the file.
    ASSERT_GT(png.size(), 60u);
    // The first 33 bytes hold the signature and the whole IHDR, so the size can still be read
    // although most of the picture data is gone.
    std::string cut = png.substr(0, 45);
    int w = 0, h = 0;
    EXPECT_TRUE(Image::peekSize(test::Bytes(cut), cut.size(), w, h));
    EXPECT_FALSE(Image::decode(test::Bytes(cut), cut.size()));
    std::string scrambled = png;
    // Starts at 41, after the 33 header bytes and the next chunk's length and type, and stops
    // before the 12 bytes of the closing IEND chunk. The chunk layout stays readable and only the
    // contents are wrong; the XOR changes each byte it touches.
    for (size_t i = 41; i < scrambled.size() - 12; ++i) scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5A);
    EXPECT_FALSE(Image::decode(test::Bytes(scrambled), scrambled.size()));
}

// A reader that ignored short reads went on with stale bytes, and on some cuts (inside a chunk
// header after the palette) never returned.
TEST(Image_Decode, APngCutAnywhereAfterItsHeaderGivesNoImage) {
    const std::string pictures[] = {
        test::Encode_Png(8, 8, [](int x, int y) { return eng::Color4(uint8_t(x * 30), uint8_t(y * 30), 0, 255); }),
        test::Encode_Png(1, 1, [](int, int) { return eng::Color4(10, 20, 30, 255); }, {3, 1}),
    };
    for (const std::string& png : pictures) {
        ASSERT_FALSE(png.empty());
        // 33 is the shortest cut that still holds the full header, so the peek must succeed each
        // time. The longest cut lacks only the last byte, and even that must give no image.
        for (size_t n = 33; n < png.size(); ++n) {
            const std::string cut = png.substr(0, n);
            int w = 0, h = 0;
            // Stops the test at once, so a failing decode below is known to come from the data
            // after the header.
            ASSERT_TRUE(Image::peekSize(test::Bytes(cut), cut.size(), w, h)) << n;
            EXPECT_FALSE(Image::decode(test::Bytes(cut), cut.size())) << "cut to " << n << " of " << png.size();
        }
    }
}

// A picture read a band of rows at a time gives every row once, in order, as decoding it whole
// does: for every form the decoders take, bands that do and do not divide the height, and one
// band larger than the picture.
TEST(Image_Decode, BandsGiveEveryRowOnceInOrderAsTheWholePicture) {
    // Neither side is a multiple of 8, so JPEG blocks are cut at the right and bottom edges. Bands
    // of 7 give three full ones and a last one of 2 rows; bands of 16 give 16 and 7.
    const int w = 37, h = 23;
    const test::Pixel_Fn pattern = [](int x, int y) {
        // Colours vary with both x and y so that misplaced rows show. Alpha is 0 in one corner and
        // 200 to 236 elsewhere, which covers transparent pixels in the PNG forms.
        return eng::Color4(uint8_t(x * 7), uint8_t(y * 11), uint8_t((x ^ y) * 5), uint8_t(x + y < 10 ? 0 : 200 + x % 50));
    };
    test::Jpeg_Form progressive;
    progressive.progressive = true;
    const struct {
        const char* form;
        std::string bytes;
    } pictures[] = {
        {"png", test::Encode_Png(w, h, pattern)},
        {"interlaced png", test::Encode_Png(w, h, pattern, {6, 8, true})},
        {"jpeg", test::Encode_Jpeg(w, h, pattern)},
        {"progressive jpeg", test::Encode_Jpeg(w, h, pattern, progressive)},
    };
    for (const auto& p : pictures) {
        ASSERT_FALSE(p.bytes.empty()) << p.form;
        // The whole decode is the reference, so lossy JPEG pictures can be compared exactly: both
        // paths must arrive at the same bytes.
        const std::optional<Image> whole = Image::decode(test::Bytes(p.bytes), p.bytes.size());
        ASSERT_TRUE(whole) << p.form;
        for (int band : {1, 7, 16, 64}) {
            std::vector<uint8_t> got;
            int next = 0;
            const bool ok = Image::decodeBands(test::Bytes(p.bytes), p.bytes.size(), w, h, band,
                                               [&](const uint8_t* rgba, int first, int rows) {
                                                   // first must continue where the previous band ended,
                                                   // which rules out gaps, repeats and bands out of
                                                   // order.
                                                   EXPECT_EQ(first, next) << p.form << ", bands of " << band;
                                                   // Only the last band may be shorter: with bands of 7
                                                   // it starts at row 21 and has min(7, 23 - 21) = 2
                                                   // rows. A band of 64 gives all 23 at once.
                                                   EXPECT_EQ(rows, std::min(band, h - first)) << p.form << ", bands of " << band;
                                                   // The rows are copied out during the callback, four
                                                   // bytes per pixel with no padding between them.
                                                   got.insert(got.end(), rgba, rgba + static_cast<size_t>(rows) * w * 4);
                                                   next = first + rows;
                                               });
            EXPECT_TRUE(ok) << p.form << ", bands of " << band;
            // Catches a decoder that reports success but stops before the last row, which the
            // checks inside the callback cannot see.
            EXPECT_EQ(next, h) << p.form << ", bands of " << band;
            // Comparing inside EXPECT_TRUE keeps a failure from printing the contents of two
            // buffers of 3404 bytes.
            EXPECT_TRUE(got == whole->rgba) << p.form << ", bands of " << band;
        }
        // Another size than the picture's, or a cut file, is refused.
        EXPECT_FALSE(Image::decodeBands(test::Bytes(p.bytes), p.bytes.size(), w + 1, h, 8, [](const uint8_t*, int, int) {}));
        const std::string cut = p.bytes.substr(0, p.bytes.size() / 2);
        // Only the PNG forms are held to refusing a file cut in half; nothing is asserted here
        // about a cut JPEG.
        if (std::string(p.form).find("jpeg") == std::string::npos) {
            EXPECT_FALSE(Image::decodeBands(test::Bytes(cut), cut.size(), w, h, 8, [](const uint8_t*, int, int) {})) << p.form;
        }
    }
}

// ---------------- textures ----------------

class Texture_Test : public test::Engine_Test {
protected:
    // The search path is set after the base set-up, so plain names such as atlas.png are looked up
    // in the engine fixture folder.
    void SetUp() override {
        Engine_Test::SetUp();
        eng::rt().files().setSearchPaths({"engine"});
    }
    eng::TextureStore& store() { return eng::rt().textures(); }
};

TEST_F(Texture_Test, LoadKnowsTheSizeButDecodesOnlyWhenAsked) {
    eng::Texture* t = store().load("atlas.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->key(), "atlas.png");
    EXPECT_EQ(t->pixels(), eng::Size(64, 32));
    // The size came from the file's header, so layout can use it before any pixels exist.
    EXPECT_FALSE(t->decoded());
    // The one reference belongs to the store. Callers get a bare pointer and must retain the
    // texture if they need it to outlive its entry there.
    EXPECT_EQ(t->refs(), 1);
    // Loading the same name again gives the same object and adds no second entry.
    EXPECT_EQ(store().load("atlas.png"), t);
    EXPECT_EQ(store().find("atlas.png"), t);
    EXPECT_EQ(store().count(), 1u);

    // The first call to image() is what decodes the file.
    const Image* img = t->image();
    ASSERT_NE(img, nullptr);
    EXPECT_TRUE(t->decoded());
    ASSERT_EQ(img->width, 64);
    // The fixture's pixel (x, y) is (4x, 8y, 100, 255).
    const uint8_t* p = &img->rgba[(5 * 64 + 7) * 4];
    EXPECT_EQ(p[0], 28);
    EXPECT_EQ(p[1], 40);
    EXPECT_EQ(p[2], 100);
    EXPECT_EQ(p[3], 255);
    // Later calls return the same picture without making another one.
    EXPECT_EQ(t->image(), img);
}

TEST_F(Texture_Test, AHeadlessRunNeverDecodes) {
    // Adding the atlas also puts its picture in the store under its file name, which the find
    // calls below rely on.
    ASSERT_TRUE(eng::rt().frames().addAtlas("atlas_v2.plist", "atlas.png"));
    eng::NullRenderer r;
    eng::rt().setRenderer(&r);
    eng::Scene* scene = eng::create<eng::Scene>();
    scene->addChild(eng::Sprite::withFrame("plain.png"));
    scene->addChild(eng::Sprite::withTexture(store().find("atlas.png")));
    eng::rt().runWithScene(scene);
    step(3);
    // Three frames with two sprites give 2 and not 6, so the count is that of one frame. It also
    // shows that both sprites were really submitted, without which the check below would prove
    // nothing.
    EXPECT_EQ(r.quads, 2);
    EXPECT_FALSE(store().find("atlas.png")->decoded());
}

TEST_F(Texture_Test, MissingAndUnreadableFilesGiveNoTexture) {
    EXPECT_EQ(store().load("nope.png"), nullptr);
    // A failed load is noted under its kind and name, so the record says what sort of thing was
    // missing.
    EXPECT_EQ(eng::missing::names(), std::vector<std::string>{"texture:nope.png"});
    EXPECT_EQ(logCount("nope.png"), 1);

    const std::string junk = writable() + "junk.png";
    // Only the first four bytes match the PNG signature, so the file is found but cannot be read
    // as a picture.
    ASSERT_TRUE(test::Write_File(junk, "\x89PNG but not really a picture"));
    EXPECT_EQ(store().load(junk), nullptr);
    // The second attempt fails in the same way but must add neither a log line nor another missing
    // entry.
    EXPECT_EQ(store().load(junk), nullptr);
    // Said once why, and counted once as missing (a screen check fails on it as on an absent file).
    EXPECT_EQ(logCount("is not a readable PNG or JPEG"), 1);
    EXPECT_EQ(eng::missing::names(), (std::vector<std::string>{"texture:nope.png", "texture:" + junk}));
    // Failures leave no entry behind in the store.
    EXPECT_EQ(store().count(), 0u);
}

TEST_F(Texture_Test, AFileBrokenAfterLoadingGivesNoPixelsOnce) {
    const std::string copy = writable() + "late.png";
    ASSERT_TRUE(test::Write_File(copy, test::Read_File(test::Fixture_Path("engine/atlas.png"))));
    // Only the header has been read at this point, so the file can still change before its pixels
    // are needed.
    eng::Texture* t = store().load(copy);
    ASSERT_NE(t, nullptr);
    // Same header, other size: the decoded picture would not match the rectangles cut from it.
    ASSERT_TRUE(test::Write_File(copy, test::Encode_Png(8, 8, [](int, int) { return eng::Color4(1, 2, 3, 4); })));
    EXPECT_EQ(t->image(), nullptr);
    // Asking again must not repeat the message. Drawing may ask for the pixels each frame, and a
    // broken file would otherwise flood the log.
    EXPECT_EQ(t->image(), nullptr);
    EXPECT_EQ(logCount("could not be decoded"), 1);
    EXPECT_EQ(eng::missing::names(), std::vector<std::string>{"texture:" + copy});
    EXPECT_FALSE(t->decoded());
}

Image Solid(int w, int h, uint8_t v) {
    Image img;
    img.width = w;
    img.height = h;
    // All four channels get v, alpha included, so one byte is enough to tell two such pictures
    // apart.
    img.rgba.assign(static_cast<size_t>(w * h * 4), v);
    return img;
}

TEST_F(Texture_Test, AddImageReplacesTheKeyAndRemoveDropsIt) {
    eng::Texture* first = store().addImage(Solid(2, 2, 10), "friend_42");
    ASSERT_NE(first, nullptr);
    // A picture added this way already has its pixels, so nothing is left to decode later.
    EXPECT_TRUE(first->decoded());
    EXPECT_EQ(first->pixels(), eng::Size(2, 2));
    // A weak handle watches the texture without keeping it alive, so it shows when the store lets
    // go.
    eng::Weak<eng::Texture> weakFirst(first);

    eng::Texture* second = store().addImage(Solid(3, 1, 20), "friend_42");
    ASSERT_NE(second, nullptr);
    // Replacing the key frees the old texture at once. A bare pointer from an earlier call must
    // not be used after this.
    EXPECT_FALSE(weakFirst.alive());
    EXPECT_EQ(store().find("friend_42"), second);
    EXPECT_EQ(store().count(), 1u);
    EXPECT_EQ(second->image()->rgba[0], 20);

    Image bad = Solid(4, 4, 0);
    // A 4 x 4 picture needs 4 * 4 * 4 = 64 bytes and now has 10, so the store refuses it.
    // Accepting it would let readers run past the end of the buffer.
    bad.rgba.resize(10);
    EXPECT_EQ(store().addImage(bad, "friend_43"), nullptr);
    EXPECT_EQ(store().addImage(Image(), "friend_44"), nullptr);
    // The refused pictures created no entries, and the existing one is untouched.
    EXPECT_EQ(store().count(), 1u);
    EXPECT_EQ(store().find("friend_42"), second);

    // A sprite showing a dropped picture stops drawing; it never touches the freed texture.
    eng::Sprite* s = eng::Sprite::withTexture(second);
    EXPECT_EQ(s->contentSize(), eng::Size(3, 1));
    test::Recording_Renderer r;
    r.draw(*s);
    EXPECT_EQ(r.quads.size(), 1u);
    // The sprite holds no reference that keeps the texture alive, so removing the key frees it and
    // texture() turns null.
    store().remove("friend_42");
    EXPECT_EQ(store().find("friend_42"), nullptr);
    EXPECT_EQ(s->texture(), nullptr);
    r.draw(*s);
    EXPECT_TRUE(r.quads.empty());
    // Removing a key that is no longer there does nothing.
    store().remove("friend_42");

    store().addImage(Solid(1, 1, 1), "a");
    store().load("atlas.png");
    EXPECT_EQ(store().count(), 2u);
    // Drops added pictures and loaded files alike.
    store().clear();
    EXPECT_EQ(store().count(), 0u);
    EXPECT_EQ(store().find("atlas.png"), nullptr);
}

}  // namespace
