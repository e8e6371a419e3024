/*
 * Holds the one generator behind srand48 and lrand48, built on first use.
 */
#include "engine/random.h"

namespace eng {

Rand48& random() {
    static Rand48 r;
    return r;
}

}  // namespace eng
