// Shared by the benchmarks that count heap allocations: linking Alloc_Count.cpp replaces the
// process's operator new with one that counts.
#pragma once

#include <cstdint>
#include <vector>

namespace bench {

// Allocations through operator new since the process started.
uint64_t Allocs();

// The value at fraction p (0 to 1) of the sorted values; 0 for none.
double Percentile(std::vector<double> v, double p);

}  // namespace bench
