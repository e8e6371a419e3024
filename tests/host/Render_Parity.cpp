/*
 * Measures how closely two RGBA pictures match and draws the result for a person. Comparison and
 * drawing share one per-pixel measure, the largest difference of a colour channel, so a pixel
 * counted as outside the tolerance is also the one painted red.
 */
#include "host/Render_Parity.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/sdl/soft_renderer.h"

namespace test {

std::string Picture_Difference::describe() const {
    if (!sameSize) return "the pictures differ in size";
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.3f %% within %d, worst %d", share() * 100, kParityTolerance, worst);
    return buf;
}

namespace {
// Only the first three bytes count, so pixels that differ in alpha alone are equal.
int Channel_Difference(const uint8_t* p, const uint8_t* q) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(p[c]) - int(q[c])));
    return d;
}
}  // namespace

Picture_Difference Compare_Pictures(const eng::Image& a, const eng::Image& b, int tolerance) {
    Picture_Difference d;
    const size_t n = static_cast<size_t>(a.width) * a.height;
    // A buffer too short for its stated size is reported as a size mismatch, which keeps the loop
    // below within both buffers.
    if (a.width != b.width || a.height != b.height || a.rgba.size() < n * 4 || b.rgba.size() < n * 4) {
        d.sameSize = false;
        return d;
    }
    d.pixels = static_cast<int>(n);
    for (size_t i = 0; i < n; ++i) {
        const int diff = Channel_Difference(&a.rgba[i * 4], &b.rgba[i * 4]);
        d.worst = std::max(d.worst, diff);
        // The limit is inclusive: with a tolerance of 8, a difference of 8 counts and 9 does not.
        if (diff <= tolerance) ++d.within;
    }
    return d;
}

bool Write_Comparison(const eng::Image& a, const eng::Image& b, const std::string& path, int tolerance) {
    if (a.width != b.width || a.height != b.height) return false;
    const int w = a.width, h = a.height, gap = 4;
    eng::Image out;
    // For pictures 480 wide this gives 1448, with the panels starting at columns 0, 484 and 968.
    out.width = w * 3 + gap * 2;
    out.height = h;
    // Filling with 255 leaves the gaps white and every pixel opaque, as the loop writes only
    // colour bytes.
    out.rgba.assign(static_cast<size_t>(out.width) * h * 4, 255);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &a.rgba[(static_cast<size_t>(y) * w + x) * 4];
            const uint8_t* q = &b.rgba[(static_cast<size_t>(y) * w + x) * 4];
            uint8_t* row = &out.rgba[static_cast<size_t>(y) * out.width * 4];
            std::copy(p, p + 3, row + x * 4);
            std::copy(q, q + 3, row + (w + gap + x) * 4);
            const int diff = Channel_Difference(p, q);
            uint8_t* m = row + (2 * (w + gap) + x) * 4;
            const uint8_t grey = diff == 0 ? 0 : 96;
            m[0] = diff > tolerance ? 255 : grey;
            m[1] = m[2] = diff > tolerance ? 0 : grey;
        }
    }
    return eng::sdl::savePng(out, path);
}

std::string Parity_Dir() {
    // The result is ignored because the directory usually exists after the first call.
    const std::string dir = std::string(QUILLON_BINARY_DIR) + "/render-parity/";
    ::mkdir(dir.c_str(), 0755);
    return dir;
}

}  // namespace test
