#include "Alloc_Count.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Renderers allocate on their own threads too.
std::atomic<uint64_t> g_Allocs{0};
}  // namespace

void* operator new(std::size_t n) {
    g_Allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Temporary buffers (stable sorts) come from here, and go back through the plain delete.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    g_Allocs.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
// GCC takes the free() of what this operator new returned for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace bench {

uint64_t Allocs() { return g_Allocs.load(std::memory_order_relaxed); }

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

}  // namespace bench
