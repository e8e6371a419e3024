// Sound effects as 16-bit mono WAV, and music as MPEG-1 audio (layer I) behind an ID3 tag that
// the desktop mixer's MP3 decoder plays, so the ".mp3" names the game uses hold what their name says.
#pragma once

#include <cstdint>
#include <vector>

#include "manifest.h"

namespace artgen {

constexpr int kEffectRate = 22050;
constexpr int kMusicRate = 48000;

std::vector<int16_t> synthEffect(const SoundEntry& s);
std::vector<uint8_t> wavBytes(const std::vector<int16_t>& samples, int rate);

// The tag, then the whole piece once; its length is a whole number of frames, so it loops
// without a gap.
std::vector<uint8_t> musicBytes(const MusicEntry& m);

}  // namespace artgen
