// The sanitizers' defaults of the programs that draw with OpenGL ES (the host and this one).
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "Sanitizer_Defaults.h"

#ifdef QUILLON_TLS_MODULE
#include <dlfcn.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace {

#ifdef QUILLON_TLS_MODULE
// A loaded library's thread-local block that starts 16 bytes into a page, as the heap may put
// Mesa's, once made the leak check die. New threads are tried until one's block lies there.
TEST(Sanitizer_Defaults, LeakCheckSurvivesALoadedLibrarysThreadBlockAtSixteenBytesIntoAPage) {
    void* lib = dlopen(QUILLON_TLS_MODULE, RTLD_NOW);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto block = reinterpret_cast<uintptr_t (*)()>(dlsym(lib, "Tls_Module_Block"));
    ASSERT_NE(block, nullptr);
    std::mutex m;
    std::condition_variable cv;
    bool answered = false, placed = false, checked = false;
    int tries = 0;
    for (; tries < 20000 && !placed; ++tries) {
        answered = false;
        std::thread t([&] {
            const bool there = block() % 4096 == 16;
            std::unique_lock<std::mutex> lock(m);
            answered = true;
            placed = there;
            cv.notify_all();
            // The block lives as long as its thread.
            if (there) cv.wait(lock, [&] { return checked; });
        });
        {
            std::unique_lock<std::mutex> lock(m);
            cv.wait(lock, [&] { return answered; });
        }
        if (placed) {
            // Dies here, the whole program with it, when the check reads a made-up range.
            EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
            std::lock_guard<std::mutex> lock(m);
            checked = true;
            cv.notify_all();
        }
        t.join();
    }
    ASSERT_TRUE(placed) << "no thread's block started 16 bytes into a page in " << tries << " threads";
}
#endif

}  // namespace
