// A headless OpenGL ES 2 context: EGL on Mesa's surfaceless platform, whose llvmpipe software
// driver draws with no display and no GPU (screenshots, tests, benchmarks). Draw into a
// framebuffer object: the context has no surface of its own. Mesa's defaults stay: fewer
// llvmpipe threads lower no run's peak, and softpipe or no shader disk cache raise it
// (tools/memory_map.sh, bench/egl_floor).
#pragma once

#include <memory>
#include <string>

namespace eng::gles {

class HeadlessGl {
public:
    // Made current on this thread; null (with the reason) when EGL cannot give one.
    static std::unique_ptr<HeadlessGl> open(std::string* error = nullptr);
    ~HeadlessGl();
    HeadlessGl(const HeadlessGl&) = delete;
    HeadlessGl& operator=(const HeadlessGl&) = delete;
    bool makeCurrent();
    // Leaves the thread with no current context: a window's context through GLX cannot be made
    // current on a thread that holds an EGL one.
    void release();

private:
    HeadlessGl() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace eng::gles
