#include "synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace artgen {

namespace {

constexpr double kTwoPi = 6.283185307179586;

double oscillator(const std::string& wave, double phase, uint32_t& noise, double& lowpass, double hz, int rate) {
    double f = phase - std::floor(phase);
    if (wave == "sine") return std::sin(kTwoPi * f);
    if (wave == "square") return f < 0.5 ? 0.8 : -0.8;
    if (wave == "triangle") return 4 * std::fabs(f - 0.5) - 1;
    if (wave == "saw") return 2 * f - 1;
    // Noise through a one-pole low-pass whose corner follows the "frequency".
    noise = noise * 1664525u + 1013904223u;
    double white = static_cast<double>(noise >> 8) / (1 << 24) * 2 - 1;
    double k = 1 - std::exp(-kTwoPi * hz / rate);
    lowpass += k * (white - lowpass);
    return std::clamp(lowpass * 2.5, -1.0, 1.0);
}

double envelope(const std::string& env, double t, double length) {
    const double attack = 0.004;
    double a = std::min(1.0, t / attack);
    if (env == "click") return a * std::exp(-t * 55);
    if (env == "pluck") return a * std::exp(-t * 9);
    if (env == "swell") {
        double peak = length * 0.6;
        return t < peak ? t / peak : std::max(0.0, (length - t) / (length - peak));
    }
    if (env == "flat") return a * std::min(1.0, (length - t) / 0.02);
    if (env == "beeps") return a * (std::fmod(t * 8, 1.0) < 0.55 ? 1.0 : 0.0);
    return a * std::pow(std::max(0.0, 1 - t / length), 1.5);  // decay
}

// ---- MPEG-1 audio, layer I, mono ----

constexpr int kSubbands = 32;
constexpr int kSlots = 12;                                 // subband samples per frame
constexpr int kBitrateIndex = 6;                           // 192 kbit/s
constexpr int kFrameBytes = 12 * 192000 / kMusicRate * 4;  // 192
constexpr double kBand = kMusicRate / 64.0;                // 750 Hz per subband
constexpr double kSlotRate = kMusicRate / 32.0;            // 1500 subband samples per second
constexpr int kBits = 12;                                  // bits per coded sample
constexpr int kMaxBands = (kFrameBytes * 8 - 32 - 4 * kSubbands) / (6 + kSlots * kBits);

class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void put(uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            acc_ = static_cast<uint8_t>((acc_ << 1) | ((value >> i) & 1));
            if (++used_ == 8) {
                out_.push_back(acc_);
                acc_ = 0;
                used_ = 0;
            }
        }
    }

private:
    std::vector<uint8_t>& out_;
    uint8_t acc_ = 0;
    int used_ = 0;
};

// Harmonic amplitudes of each wave (the first is the fundamental).
std::vector<double> harmonics(const std::string& wave) {
    if (wave == "square") return {1, 0, 1.0 / 3, 0, 1.0 / 5};
    if (wave == "triangle") return {1, 0, 1.0 / 9};
    if (wave == "saw") return {1, 0.5, 1.0 / 3, 0.25};
    return {1};
}

// The decoder's synthesis puts a tone of frequency f carried in subband k at k * band + f for
// even k and at (k + 1) * band - f for odd k, so music is written straight into the subbands:
// no analysis filter is needed. Tones too close to a band edge would alias, and are left out.
void addTone(std::vector<std::array<double, kSubbands>>& bands, double hz, double amplitude, size_t first, size_t count,
             double phase0) {
    if (hz <= 0) return;
    const int k = static_cast<int>(hz / kBand);
    if (k >= kMaxBands) return;
    const double inBand = hz - k * kBand;
    if (std::min(inBand, kBand - inBand) < 45 && !(k == 0 && inBand < 45)) return;
    const double f = k % 2 == 0 ? inBand : kBand - inBand;
    for (size_t n = 0; n < count && first + n < bands.size(); ++n) {
        bands[first + n][k] += amplitude * std::cos(kTwoPi * f * n / kSlotRate + phase0);
    }
}

// An ID3v2.3 tag holding the title. Mixers that pick a decoder by the first bytes know an MP3
// by its tag or by a layer III frame; without the tag these layer I frames would go unrecognised.
std::vector<uint8_t> id3Tag(const std::string& name) {
    const std::string title = name.substr(0, name.rfind('.'));
    const uint32_t frameSize = static_cast<uint32_t>(1 + title.size());  // encoding byte + text
    const uint32_t tagSize = 10 + frameSize;
    std::vector<uint8_t> t = {'I', 'D', '3', 3, 0, 0};
    for (int shift : {21, 14, 7, 0}) t.push_back(static_cast<uint8_t>((tagSize >> shift) & 0x7F));  // synchsafe
    t.insert(t.end(), {'T', 'I', 'T', '2'});
    for (int shift : {24, 16, 8, 0}) t.push_back(static_cast<uint8_t>(frameSize >> shift));
    t.insert(t.end(), {0, 0, 0});  // frame flags, ISO-8859-1
    t.insert(t.end(), title.begin(), title.end());
    return t;
}

}  // namespace

std::vector<int16_t> synthEffect(const SoundEntry& s) {
    const int n = static_cast<int>(s.seconds * kEffectRate);
    std::vector<int16_t> out(static_cast<size_t>(n));
    double phase = 0, lowpass = 0;
    uint32_t noise = 12345;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kEffectRate;
        double f = s.hz;
        if (!s.notes.empty()) {
            size_t step = std::min(s.notes.size() - 1, static_cast<size_t>(t / s.seconds * s.notes.size()));
            f = s.notes[step];
        } else if (s.toHz > 0) {
            f = s.hz * std::pow(s.toHz / s.hz, t / s.seconds);
        }
        if (s.vibrato > 0) f *= 1 + 0.03 * std::sin(kTwoPi * s.vibrato * t);
        phase += f / kEffectRate;
        double v = oscillator(s.wave, phase, noise, lowpass, f, kEffectRate) * envelope(s.env, t, s.seconds);
        double tail = std::min(1.0, (s.seconds - t) / 0.005);  // no click at the end
        out[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(std::clamp(v * s.gain * tail, -1.0, 1.0) * 32000));
    }
    return out;
}

std::vector<uint8_t> wavBytes(const std::vector<int16_t>& samples, int rate) {
    std::vector<uint8_t> b;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    u32(36 + data);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * 2));
    u16(2);
    u16(16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(data);
    for (int16_t s : samples) u16(static_cast<uint16_t>(s));
    return b;
}

std::vector<uint8_t> musicBytes(const MusicEntry& m) {
    const double beat = 60.0 / m.bpm;
    const double seconds = m.beats() * beat;
    const size_t frames = static_cast<size_t>(std::ceil(seconds * kSlotRate / kSlots));
    std::vector<std::array<double, kSubbands>> bands(frames * kSlots);
    for (auto& slot : bands) slot.fill(0);

    for (const VoiceEntry& v : m.voices) {
        const std::vector<double> partials = harmonics(v.wave);
        double at = 0;
        for (const NoteEntry& note : v.notes) {
            const double length = note.beats * beat;
            if (note.hz > 0) {
                const size_t first = static_cast<size_t>(at * kSlotRate);
                const size_t count = static_cast<size_t>(length * kSlotRate);
                // A short attack, a fall to a held level, and a release before the next note.
                std::vector<double> env(count);
                for (size_t n = 0; n < count; ++n) {
                    double t = n / kSlotRate;
                    double a = std::min(1.0, t / 0.01) * (0.65 + 0.35 * std::exp(-t * 10));
                    env[n] = a * std::clamp((length - t) / 0.04, 0.0, 1.0);
                }
                for (size_t h = 0; h < partials.size(); ++h) {
                    if (partials[h] == 0) continue;
                    std::vector<std::array<double, kSubbands>> one(count);
                    for (auto& slot : one) slot.fill(0);
                    addTone(one, note.hz * (h + 1), v.gain * partials[h], 0, count, 0);
                    for (size_t n = 0; n < count && first + n < bands.size(); ++n) {
                        for (int k = 0; k < kSubbands; ++k) bands[first + n][k] += one[n][k] * env[n];
                    }
                }
            }
            at += length;
        }
    }

    // Scale factors 2^(1 - i/3), i = 0..62, as the decoder reads them.
    double scale[63];
    for (int i = 0; i < 63; ++i) scale[i] = std::pow(2.0, 1.0 - i / 3.0);

    std::vector<uint8_t> out = id3Tag(m.name);
    out.reserve(out.size() + frames * kFrameBytes);
    for (size_t fr = 0; fr < frames; ++fr) {
        const size_t start = out.size();
        BitWriter w(out);
        w.put(0xFFF, 12);
        w.put(1, 1);  // MPEG-1
        w.put(3, 2);  // layer I
        w.put(1, 1);  // no CRC
        w.put(kBitrateIndex, 4);
        w.put(1, 2);  // 48 kHz
        w.put(0, 1);  // no padding
        w.put(0, 1);
        w.put(3, 2);  // single channel
        w.put(0, 2);
        w.put(0, 1);
        w.put(1, 1);  // original
        w.put(0, 2);

        int factor[kSubbands];
        for (int k = 0; k < kSubbands; ++k) {
            double peak = 0;
            for (int s = 0; s < kSlots; ++s) peak = std::max(peak, std::fabs(bands[fr * kSlots + s][k]));
            factor[k] = -1;
            if (peak < 1e-5 || k >= kMaxBands) continue;
            int i = 0;
            while (i < 62 && scale[i + 1] >= peak) ++i;
            factor[k] = i;
        }
        for (int k = 0; k < kSubbands; ++k) w.put(factor[k] < 0 ? 0 : kBits - 1, 4);
        for (int k = 0; k < kSubbands; ++k) {
            if (factor[k] >= 0) w.put(static_cast<uint32_t>(factor[k]), 6);
        }
        const int levels = (1 << kBits) - 1;  // the all-ones code is not allowed
        for (int s = 0; s < kSlots; ++s) {
            for (int k = 0; k < kSubbands; ++k) {
                if (factor[k] < 0) continue;
                double y = std::clamp(bands[fr * kSlots + s][k] / scale[factor[k]], -1.0, 1.0);
                // Inverse of value = 2 (code + 1 - 2^(bits-1)) / (2^bits - 1).
                long code = std::lround(y * levels / 2.0 + (1 << (kBits - 1)) - 1);
                code = std::clamp(code, 0L, static_cast<long>(levels) - 1);
                w.put(static_cast<uint32_t>(code), kBits);
            }
        }
        while (out.size() < start + kFrameBytes) w.put(0, 8);
    }
    return out;
}

}  // namespace artgen
