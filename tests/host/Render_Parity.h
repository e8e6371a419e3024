// Comparing what two renderers drew: how many pixels agree within a tolerance, and a picture of
// both side by side with where they differ, for a person to look at.
#pragma once

#include <string>

#include "engine/sprite.h"

namespace test {

// Renderers agree on a screen when this share of its pixels is within kParityTolerance levels
// on every colour channel.
constexpr double kParityShare = 0.995;
constexpr int kParityTolerance = 8;

struct Picture_Difference {
    int pixels = 0;  // compared
    int within = 0;  // every channel within the tolerance
    int worst = 0;   // the largest difference of one channel
    bool sameSize = true;
    double share() const { return pixels > 0 ? static_cast<double>(within) / pixels : 0.0; }
    bool agree() const { return sameSize && share() >= kParityShare; }
    std::string describe() const;  // "99.87 % within 8, worst 40"
};

Picture_Difference Compare_Pictures(const eng::Image& a, const eng::Image& b, int tolerance = kParityTolerance);

// a, b and a map of their differences side by side (black: equal, grey: within the tolerance,
// red: beyond it), written as PNG. False when it cannot be written.
bool Write_Comparison(const eng::Image& a, const eng::Image& b, const std::string& path, int tolerance = kParityTolerance);

// Where screens whose renderers disagree are written: <build>/render-parity/, made on demand.
std::string Parity_Dir();

}  // namespace test
