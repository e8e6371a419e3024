// The least a headless OpenGL ES run can take: our headless context, one texture, one draw and
// one read-back, with nothing of the game, SDL or fonts loaded. Run it under /usr/bin/time (or
// tools/memory_map.sh for what each mapping holds): its peak is the floor that Mesa's EGL and
// driver set on this machine, below which no gles run of ours can go.
//
//   egl_floor [--hold MS]   prints the GL renderer, then its peak and resident memory in kB;
//                           --hold waits MS milliseconds before it ends, for a sampler
#include <GLES2/gl2.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/gles/headless_gl.h"

namespace {

constexpr int kW = 480, kH = 800;  // the game's frame
constexpr int kTexture = 256;

GLuint Compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

long Status_KB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(in, line)) {
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') return std::stol(line.substr(n + 1));
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    int holdMs = 0;
    if (argc == 3 && std::strcmp(argv[1], "--hold") == 0) {
        holdMs = std::atoi(argv[2]);
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: egl_floor [--hold MS]\n");
        return 2;
    }
    std::string error;
    auto gl = eng::gles::HeadlessGl::open(&error);
    if (!gl) {
        std::fprintf(stderr, "egl_floor: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    const char* vs =
        "attribute vec2 a_position; varying vec2 v_uv;"
        "void main() { v_uv = a_position * 0.5 + 0.5; gl_Position = vec4(a_position, 0.0, 1.0); }";
    const char* fs =
        "precision mediump float; uniform sampler2D u_texture; varying vec2 v_uv;"
        "void main() { gl_FragColor = texture2D(u_texture, v_uv); }";
    GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, vs));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, fs));
    glBindAttribLocation(program, 0, "a_position");
    glLinkProgram(program);
    glUseProgram(program);

    GLuint target = 0, fbo = 0;
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kW, kH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    glViewport(0, 0, kW, kH);

    const uint32_t texel = 0xFF336699u;  // R 0x99, G 0x66, B 0x33, A 0xFF from the low byte up
    std::vector<uint32_t> pixels(kTexture * kTexture, texel);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTexture, kTexture, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    GLuint vbo = 0;
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, 6);

    std::vector<uint32_t> frame(static_cast<size_t>(kW) * kH);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    // A floor measured on a frame that was not drawn would be no floor.
    if (glGetError() != GL_NO_ERROR || frame[frame.size() / 2] != texel) {
        std::fprintf(stderr, "egl_floor: the frame was not drawn (0x%08x)\n", static_cast<unsigned>(frame[frame.size() / 2]));
        return 1;
    }
    std::printf("peak %ld kB, resident %ld kB, threads %ld\n", Status_KB("VmHWM"), Status_KB("VmRSS"), Status_KB("Threads"));
    std::fflush(stdout);
    if (holdMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
    return 0;
}
