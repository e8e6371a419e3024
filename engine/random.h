// The C library's 48-bit linear congruential generator, written out so that every platform
// and every test gets the same sequence: x' = (0x5DEECE66D x + 0xB) mod 2^48.
#pragma once

#include <cstdint>

namespace eng {

class Rand48 {
public:
    void seed(long s) { x_ = (static_cast<uint64_t>(static_cast<uint32_t>(s)) << 16) | 0x330E; }
    // Non-negative 31-bit value, as lrand48.
    long next() {
        x_ = (0x5DEECE66DULL * x_ + 0xBULL) & ((1ULL << 48) - 1);
        return static_cast<long>(x_ >> 17);
    }
    // [0, 1), as drand48.
    double nextDouble() {
        x_ = (0x5DEECE66DULL * x_ + 0xBULL) & ((1ULL << 48) - 1);
        return static_cast<double>(x_) / static_cast<double>(1ULL << 48);
    }
    uint64_t state() const { return x_; }

private:
    uint64_t x_ = 0x1234ABCD330EULL;  // the C library's state before any seeding
};

// The program-wide generator (main thread).
Rand48& random();
inline void srand48(long s) { random().seed(s); }
inline long lrand48() { return random().next(); }

}  // namespace eng
