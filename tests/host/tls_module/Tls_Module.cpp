// A library loaded after start whose thread-local block glibc makes with malloc on each
// thread's first use, as Mesa's shader compiler's.
#include <cstdint>

namespace {
thread_local char g_Block[48];
}  // namespace

extern "C" uintptr_t Tls_Module_Block() { return reinterpret_cast<uintptr_t>(g_Block); }
