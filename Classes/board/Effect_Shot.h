// What one effect sprite reaches in a frame, as the board's hit tests see it: the box it covers
// (a rocket's whole path since the last frame, a blast's circle), in board coordinates, and who
// it is. A pooled sprite starts a new shot each time it is reused, so the pieces an earlier use
// hit never shield themselves from the next one; and every shot remembers which pieces it has
// reached, so however many other shots hit a piece meanwhile, this one counts on it once.
#pragma once

#include <cstdint>

#include "engine/types.h"

struct Effect_Shot {
    eng::Rect box;
    uint32_t id = 0;           // 0: no shot (a plain match)
    uint64_t* seen = nullptr;  // one bit per pool piece; may be null
    int words = 0;

    bool Seen(int piece) const {
        return seen && piece >= 0 && (piece >> 6) < words && ((seen[piece >> 6] >> (piece & 63)) & 1ULL) != 0;
    }
    void Mark(int piece) const {
        if (seen && piece >= 0 && (piece >> 6) < words) seen[piece >> 6] |= 1ULL << (piece & 63);
    }
};
