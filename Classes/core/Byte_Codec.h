// Little-endian packing of the binary save files, field by field (never a struct dump), and
// the checksum kept beside some of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Packs numbers, raw bytes and fixed-width text into a growing byte vector, and unpacks them from
// a borrowed buffer. Both sides shift bytes explicitly, so the stored order doesn't depend on the
// host. Fields carry no tags or lengths, so a reader must ask for the same types and widths in the
// order they were written. Signed and floating values travel as the bits of the unsigned type of
// equal width.
class Byte_Writer {
public:
    void U8(uint8_t v) { out_.push_back(v); }
    void U16(uint16_t v) {
        for (int i = 0; i < 2; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        U32(u);
    }
    void F64(double v) {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i) out_.push_back(static_cast<uint8_t>(u >> (8 * i)));
    }
    void Bytes(const void* p, size_t n) {
        // Lets Text pass a null pointer with length 0 without reaching memcpy.
        if (n == 0) return;
        const size_t at = out_.size();
        out_.resize(at + n);
        std::memcpy(out_.data() + at, p, n);
    }
    // A fixed-size text field: the text cut to n bytes, padded with zeros.
    void Text(const char* s, size_t n) {
        // "abc" in a 5-byte field gives three letters and two zeros; a text of n bytes or more
        // fills the field with no NUL, which Byte_Reader::Text adds back.
        size_t len = s ? strnlen(s, n) : 0;
        Bytes(s, len);
        out_.insert(out_.end(), n - len, 0);
    }
    const std::vector<uint8_t>& Data() const { return out_; }
    size_t Size() const { return out_.size(); }

private:
    std::vector<uint8_t> out_;
};

// Reads stop at the end of the data: a short read leaves the target untouched and clears Ok().
class Byte_Reader {
public:
    Byte_Reader(const uint8_t* data, size_t size) : p_(data), n_(size) {}
    explicit Byte_Reader(const std::vector<uint8_t>& v) : p_(v.data()), n_(v.size()) {}

    // The comma expression yields true even when the byte read is 0.
    bool U8(uint8_t& v) { return Take(1) && (v = p_[pos_ - 1], true); }
    bool U16(uint16_t& v) {
        if (!Take(2)) return false;
        v = static_cast<uint16_t>(p_[pos_ - 2] | (p_[pos_ - 1] << 8));
        return true;
    }
    bool I16(int16_t& v) {
        uint16_t u;
        if (!U16(u)) return false;
        v = static_cast<int16_t>(u);
        return true;
    }
    bool U32(uint32_t& v) {
        if (!Take(4)) return false;
        const uint8_t* b = p_ + pos_ - 4;
        v = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
            (static_cast<uint32_t>(b[3]) << 24);
        return true;
    }
    bool I32(int32_t& v) {
        uint32_t u;
        if (!U32(u)) return false;
        v = static_cast<int32_t>(u);
        return true;
    }
    bool F32(float& v) {
        uint32_t u;
        if (!U32(u)) return false;
        std::memcpy(&v, &u, 4);
        return true;
    }
    bool F64(double& v) {
        if (!Take(8)) return false;
        uint64_t u = 0;
        // Goes from the highest byte down, so the first stored byte ends up lowest.
        for (int i = 7; i >= 0; --i) u = (u << 8) | p_[pos_ - 8 + i];
        std::memcpy(&v, &u, 8);
        return true;
    }
    bool Bytes(void* out, size_t n) {
        if (!Take(n)) return false;
        std::memcpy(out, p_ + pos_ - n, n);
        return true;
    }
    // A fixed-size text field into a buffer of at least n + 1 bytes; always NUL-terminated.
    bool Text(char* out, size_t n) {
        if (!Take(n)) return false;
        std::memcpy(out, p_ + pos_ - n, n);
        out[n] = 0;
        return true;
    }
    bool Skip(size_t n) { return Take(n); }
    bool Ok() const { return ok_; }
    size_t Pos() const { return pos_; }
    size_t Remaining() const { return n_ - pos_; }

private:
    // Each read passes through here. pos_ never exceeds n_, so the subtraction can't wrap even for
    // a huge k. Failure is sticky: after one short read even a smaller one fails, so a caller may
    // check Ok() once at the end.
    bool Take(size_t k) {
        if (!ok_ || n_ - pos_ < k) {
            ok_ = false;
            return false;
        }
        pos_ += k;
        return true;
    }
    const uint8_t* p_;
    size_t n_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// CRC-32 (the zlib polynomial, reflected, 0xEDB88320).
inline uint32_t Crc32(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        c ^= p[i];
        // The mask is all ones when the low bit is set and zero otherwise, which applies the
        // polynomial without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}
