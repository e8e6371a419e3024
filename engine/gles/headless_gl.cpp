/*
 * Brings up an OpenGL ES 2 context through EGL with no surface, checking for the extensions it
 * needs before relying on them. Control runs from client extensions to display, API, config,
 * context and binding, each step needing the one before, and a failed step returns null with a
 * reason. The object owns its context but not the display, so its end unbinds and destroys the
 * context alone.
 */
#include "engine/gles/headless_gl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

namespace eng::gles {

namespace {

// Reading the EGL error also resets it, so call this before any other EGL call on the thread.
std::string eglError(const char* what) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04x)", what, static_cast<unsigned>(eglGetError()));
    return buf;
}

// Matches whole names in a space-separated list, as one name can begin another. Looking for
// EGL_KHR_image in "EGL_KHR_image_base EGL_KHR_image", the first hit is followed by an underscore
// and skipped; the second ends the list and counts.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<HeadlessGl> HeadlessGl::open(std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return nullptr;
    };
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(client, "EGL_MESA_platform_surfaceless")) {
        return fail("EGL has no surfaceless platform (packages libegl-mesa0 and libgl1-mesa-dri)");
    }
    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getDisplay) return fail("EGL has no eglGetPlatformDisplayEXT");
    EGLDisplay display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) return fail(eglError("eglInitialize"));
    std::unique_ptr<HeadlessGl> gl(new HeadlessGl());
    // From here on a failed return runs the destructor, which needs display_ to clean up.
    gl->display_ = display;
    if (!hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        return fail("EGL cannot make a context current without a surface");
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail(eglError("eglBindAPI"));
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // EGL_SURFACE_TYPE defaults to window, which a surfaceless display may not offer, so finding
    // no config is not an error.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &configs) || configs < 1) {
        config = nullptr;  // EGL_NO_CONFIG_KHR: the context only ever draws offscreen
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    gl->context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (gl->context_ == EGL_NO_CONTEXT) return fail(eglError("eglCreateContext"));
    if (!gl->makeCurrent()) return fail(eglError("eglMakeCurrent"));
    return gl;
}

bool HeadlessGl::makeCurrent() { return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE; }

void HeadlessGl::release() { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); }

HeadlessGl::~HeadlessGl() {
    if (!display_) return;
    // EGL puts off destroying a context that is still current, so it is unbound first.
    release();
    if (context_) eglDestroyContext(display_, context_);
    // The display stays initialised: EGL keeps one per platform for the whole process, and
    // another context of ours may still be drawing on it.
}

}  // namespace eng::gles
