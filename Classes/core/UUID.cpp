/*
 * Builds an identifier from the clock and 14 random bytes. M_Create_UUID takes the time from
 * get_system_time and the bytes from get_random, which asks the kernel first and falls back to
 * _rand. Bytes 0 to 5 become the node and bytes 12 and 13 the clock sequence.
 */
#include "UUID.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/runtime.h"

uint32_t g_nSeed = 0;

namespace {
// 100 ns intervals from 1582-10-15 to 1970-01-01.
constexpr uint64_t kGregorianOffset = 122192928000000000ULL;
constexpr int kRandomBytes = 14;

bool Os_Random(unsigned char* out, size_t n) {
    size_t got = 0;
    while (got < n) {
        ssize_t r = getrandom(out + got, n - got, 0);
        // A signal may interrupt the call; that is retried, while any other error or a zero ends
        // the loop.
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    if (got == n) return true;
    int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // The count carries over, so the device supplies only the bytes still missing.
    while (got < n) {
        ssize_t r = ::read(fd, out + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    ::close(fd);
    return got == n;
}
}  // namespace

int _rand() {
    // Relies on unsigned wraparound. From seed 0 the state becomes 2531011, and the result is
    // 2531011 >> 16 = 38.
    g_nSeed = g_nSeed * 214013u + 2531011u;
    return static_cast<int>((g_nSeed >> 16) & 0x7FFF);
}

void get_system_time(uint64_t* time) {
    if (!time) return;
    int64_t us = eng::rt().clock().micros();
    // 1.5 s gives 1 * 10000000 + 500000 * 10 = 15000000 intervals before the offset is added.
    uint64_t s = static_cast<uint64_t>(us / 1000000);
    uint64_t u = static_cast<uint64_t>(us % 1000000);
    *time = s * 10000000ULL + u * 10ULL + kGregorianOffset;
}

void get_random(unsigned char* buffer) {
    if (!buffer) return;
    if (!Os_Random(buffer, kRandomBytes)) {
        // No OS source at all: the clock-seeded generator is all that is left.
        eng::log("===>> UUID : no OS random source, using the clock");
        g_nSeed = static_cast<uint32_t>(eng::rt().clock().seconds());
        for (int i = 0; i < kRandomBytes; i += 2) {
            int v = _rand();
            buffer[i] = static_cast<unsigned char>(v & 0xFF);
            buffer[i + 1] = static_cast<unsigned char>(v >> 8);
        }
    }
    // The fallback's 15-bit values leave this bit clear already; OS bytes are brought to the same
    // range.
    for (int i = 1; i < kRandomBytes; i += 2) buffer[i] &= 0x7F;
}

int M_Create_UUID(char* out) {
    if (!out) return 0;
    uint64_t t = 0;
    get_system_time(&t);
    unsigned char r[kRandomBytes];
    get_random(r);
    r[0] |= 0x01;  // multicast bit: the node is not a network address
    // The clock sequence takes two random bytes the node does not use.
    unsigned c = static_cast<unsigned>(r[12]) | (static_cast<unsigned>(r[13]) << 8);

    unsigned timeLow = static_cast<unsigned>(t & 0xFFFFFFFFu);
    unsigned timeMid = static_cast<unsigned>((t >> 32) & 0xFFFF);
    // The version replaces the top four bits: 0x01EF becomes 0x11EF.
    unsigned timeHigh = static_cast<unsigned>((t >> 48) & 0x0FFF) | 0x1000;
    // The top two bits become the variant 10, so this byte lies in 0x80..0xBF.
    unsigned seqHigh = ((c >> 8) & 0x3F) | 0x80;
    unsigned seqLow = c & 0xFF;
    std::snprintf(out, 37, "%8.8X-%4.4X-%4.4X-%2.2X%2.2X-%2.2X%2.2X%2.2X%2.2X%2.2X%2.2X", timeLow, timeMid, timeHigh, seqHigh,
                  seqLow, r[0], r[1], r[2], r[3], r[4], r[5]);
    return 1;
}
