/*
 * Draws the game's quads, texts and polygons with OpenGL ES 2 into an offscreen texture, which is
 * then shown in the window or read back. A frame runs from beginFrame to endFrame; shapes between
 * them become vertices in one pending batch, and flush sends it when the texture, blend, clip or
 * size forces a break. Clips are kept as pixel rectangles and reach GL only when something is
 * drawn under them. Members such as boundTexture_, glBlend_ and shown_ record GL state to save
 * calls, so code that changes that state must update them too. The context must be current for
 * these calls and for the destructor.
 */
#include "engine/gles/gles_renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <set>

#include "engine/log.h"
#include "engine/sdl/soft_renderer.h"
#include "engine/sdl/text_raster.h"

namespace eng::gles {

namespace {

// Texel coordinates need more than mediump's ten bits on atlases of a thousand texels and more.
const char* const kVertexShader = R"(#version 100
uniform vec4 u_projection;
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_clamp;
attribute vec4 a_color;
attribute float a_textured;
varying vec2 v_uv;
varying vec4 v_clamp;
varying vec4 v_color;
varying float v_textured;
void main() {
    v_uv = a_uv;
    v_clamp = a_clamp;
    v_color = a_color;
    v_textured = a_textured;
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
}
)";

// Premultiplied texel times premultiplied tint; the sample stays inside the frame's own texels.
const char* const kFragmentShader = R"(#version 100
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_clamp;
varying vec4 v_color;
varying float v_textured;
void main() {
    vec4 texel = texture2D(u_texture, clamp(v_uv, v_clamp.xy, v_clamp.zw));
    gl_FragColor = mix(vec4(1.0), texel, v_textured) * v_color;
}
)";

// Maps clip space to texture space: -1 becomes 0 and 1 becomes 1, so the frame's texture fills the
// viewport without a projection.
const char* const kPresentVertexShader = R"(#version 100
attribute vec2 a_position;
varying vec2 v_uv;
void main() {
    v_uv = a_position * 0.5 + 0.5;
    gl_Position = vec4(a_position, 0.0, 1.0);
}
)";

// Alpha is forced to 1 so that a frame with translucent pixels does not let the desktop show
// through the window.
const char* const kPresentFragmentShader = R"(#version 100
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
void main() {
    gl_FragColor = vec4(texture2D(u_texture, v_uv).rgb, 1.0);
}
)";

// These numbers are fixed by link before linking and used again by bindTarget and presentTo, so
// both programs take positions at attribute 0.
enum Attribute : GLuint { kPosition = 0, kUv, kClamp, kColor, kTextured };

// Divisible by four: 16383 quads fill it exactly and the highest index is 65531, which fits in a
// uint16_t.
constexpr size_t kMaxBatchVertices = 65532;  // 16-bit indices

// Returns 0 and fills error when the source does not compile. The failed shader is deleted here,
// so the caller has nothing to free.
GLuint compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
        error = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint link(const char* vs, const char* fs, std::string& error) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    // Locations take effect only at the next link, so they are bound before glLinkProgram. GL
    // accepts names the shaders lack, which lets the present program share this function although
    // it has a_position alone.
    glBindAttribLocation(p, kPosition, "a_position");
    glBindAttribLocation(p, kUv, "a_uv");
    glBindAttribLocation(p, kClamp, "a_clamp");
    glBindAttribLocation(p, kColor, "a_color");
    glBindAttribLocation(p, kTextured, "a_textured");
    glLinkProgram(p);
    // A deleted shader stays alive while a program has it attached, so both can be let go here
    // whether or not the link worked; deleting the program later frees them.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log - 1, nullptr, log);
        error = std::string("program: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Pixels top row first, as our pictures keep them; GL reads bottom row first.
Image readPixels(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    // A row is w * 4 bytes, already a multiple of four, so GL adds no padding and the rows lie end
    // to end in the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in through tmp. With h = 5 rows 0 and 4, then 1 and 3 change
    // places, and row 2 stays.
    for (int y = 0; y < h / 2; ++y) {
        uint8_t* a = img.rgba.data() + row * y;
        uint8_t* b = img.rgba.data() + row * (h - 1 - y);
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.begin(), tmp.end(), b);
    }
    // The target's alpha is left over from blending; the picture is given out opaque.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Ear clipping of a simple polygon: triangles as index triples into `pts`. A polygon that
// crosses itself falls back to a fan over what is left.
std::vector<uint16_t> triangulate(const std::vector<Vec2>& pts) {
    std::vector<uint16_t> out;
    const size_t n = pts.size();
    if (n < 3) return out;
    float area = 0;
    // Twice the signed area, by the shoelace formula. The unit square (0,0), (1,0), (1,1), (0,1)
    // gives 2, so turn is 1; listed the other way round it gives -2 and turn is -1. Multiplying
    // the cross products by turn lets the tests below treat both windings alike.
    for (size_t i = 0, j = n - 1; i < n; j = i++) area += pts[j].x * pts[i].y - pts[i].x * pts[j].y;
    const float turn = area >= 0 ? 1.0f : -1.0f;  // counter-clockwise: ears turn left
    std::vector<uint16_t> left(n);
    for (size_t i = 0; i < n; ++i) left[i] = static_cast<uint16_t>(i);
    size_t guard = 0;
    while (left.size() > 3 && guard < left.size()) {
        bool clipped = false;
        for (size_t k = 0; k < left.size(); ++k) {
            const uint16_t a = left[(k + left.size() - 1) % left.size()], b = left[k], c = left[(k + 1) % left.size()];
            if (cross(pts[a], pts[b], pts[c]) * turn <= 0) continue;  // reflex or flat
            bool inside = false;
            for (uint16_t o : left) {
                if (o == a || o == b || o == c) continue;
                // A point on the triangle's edge counts as inside too, so an ear is not cut off
                // when another vertex touches it.
                if (cross(pts[a], pts[b], pts[o]) * turn >= 0 && cross(pts[b], pts[c], pts[o]) * turn >= 0 &&
                    cross(pts[c], pts[a], pts[o]) * turn >= 0) {
                    inside = true;
                    break;
                }
            }
            if (inside) continue;
            out.insert(out.end(), {a, b, c});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
            clipped = true;
            break;
        }
        guard = clipped ? 0 : guard + 1;
        if (!clipped) break;
    }
    // Normally three corners are left and this adds the last triangle; if no ear was found it fans
    // out what remains. Either way n points give n - 2 triangles: the unit square yields {3, 0, 1}
    // from the loop and {1, 2, 3} here.
    for (size_t k = 1; k + 1 < left.size(); ++k) out.insert(out.end(), {left[0], left[k], left[k + 1]});
    return out;
}

}  // namespace

// The layout is read in two ways that must stay in step: bindTarget gives GL the offsets of x, u,
// minU, textured and r, and the drawing code fills the fields by position in braces. Fields that
// share an attribute, such as minU to maxV, have to stay next to each other.
struct GlesRenderer::Vertex {
    float x, y;                    // design units, y up
    float u, v;                    // texture, 0..1
    float minU, minV, maxU, maxV;  // the frame's outermost texel centres
    float textured;
    uint8_t r, g, b, a;  // premultiplied tint
};

// What our GPU textures share with the renderer, which may go before the textures' owners do.
struct GlesRenderer::Shared {
    bool alive = true;
    std::set<GLuint> live;
    std::vector<GLuint> retired;  // deleted once the context is ours again
};

// Our upload of an engine texture, kept with the texture under our key.
struct GlesRenderer::GlTexture {
    GLuint id = 0;
    int w = 0, h = 0;
    std::shared_ptr<Shared> shared;
    // Makes no GL call, since the last owner may let go when another context is current. The id
    // moves from live to retired, and deleteRetired frees it later. Once the renderer is gone its
    // destructor has already deleted the id, so nothing is left to do.
    ~GlTexture() {
        if (!shared->alive) return;
        shared->live.erase(id);
        shared->retired.push_back(id);
    }
};

// The bitmap is held weakly so that this cache does not keep old texts in memory. endFrame deletes
// the GL texture once the bitmap has expired.
struct GlesRenderer::TextTexture {
    std::weak_ptr<const sdl::Bitmap> bitmap;
    GLuint id = 0;
};

// Returns null when init fails and puts the reason in error if the caller gave one. The half-built
// renderer is then destroyed, and its destructor frees what init had made by that point.
std::unique_ptr<GlesRenderer> GlesRenderer::create(int width, int height, std::shared_ptr<sdl::TextRaster> text,
                                                   std::string* error) {
    std::unique_ptr<GlesRenderer> r(new GlesRenderer(width, height, std::move(text)));
    std::string why;
    if (!r->init(&why)) {
        if (error) *error = why;
        return nullptr;
    }
    return r;
}

// Sizes below 1 become 1, so the projection in bindTarget does not divide by zero. The address of
// shared_ is this renderer's key in copies_, so shared_ has to be declared before copies_ in the
// class.
GlesRenderer::GlesRenderer(int width, int height, std::shared_ptr<sdl::TextRaster> text)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      text_(std::move(text)),
      shared_(std::make_shared<Shared>()),
      copies_(shared_.get()) {
    if (!text_) text_ = std::make_shared<sdl::TextRaster>();
}

// The order matters: the context is checked first, then the size limit, the programs, the buffers,
// and last the framebuffer, which needs its texture and stencil buffer made. error must not be
// null.
bool GlesRenderer::init(std::string* error) {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!renderer || !version) {
        *error = "no current OpenGL ES context";
        return false;
    }
    description_ = std::string(renderer) + ", " + version;
    // The text after the prefix starts with the major version, so "OpenGL ES 3.0" passes on its
    // '3'. ES 1 contexts report "OpenGL ES-CM" or similar and fail on the prefix.
    if (std::strncmp(version, "OpenGL ES ", 10) != 0 || version[10] < '2') {
        *error = "not an OpenGL ES 2 context: " + description_;
        return false;
    }
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    if (maxTextureSize_ < std::max(width_, height_)) {
        *error = "textures of " + std::to_string(maxTextureSize_) + " pixels cannot hold the frame";
        return false;
    }
    program_ = link(kVertexShader, kFragmentShader, *error);
    presentProgram_ = program_ ? link(kPresentVertexShader, kPresentFragmentShader, *error) : 0;
    if (!program_ || !presentProgram_) return false;
    uProjection_ = glGetUniformLocation(program_, "u_projection");
    uSampler_ = glGetUniformLocation(program_, "u_texture");
    uPresentSampler_ = glGetUniformLocation(presentProgram_, "u_texture");
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);

    // One opaque white texel stands in for the texture of batches with untextured quads only.
    const uint32_t white = 0xFFFFFFFFu;
    white_ = upload(&white, 1, 1);
    // Takes back the count upload just made, so the white texel does not show in the statistics.
    --uploads_;

    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    // There are no mipmaps, so the default minifying filter would leave the texture incomplete. ES
    // 2 also needs GL_CLAMP_TO_EDGE when a side is not a power of two, as a frame's size often is
    // not.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenRenderbuffers(1, &stencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, stencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width_, height_);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "the frame's framebuffer is incomplete (0x%04x)", status);
        *error = buf;
        return false;
    }
    bindTarget();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // GL keeps an error until it is asked for, so this one test also catches failures of the
    // earlier calls, such as running out of memory for the frame's texture.
    if (glGetError() != GL_NO_ERROR) {
        *error = "OpenGL ES refused to set up the frame";
        return false;
    }
    return true;
}

GlesRenderer::~GlesRenderer() {
    // Set before anything is deleted: GlTextures can outlive the renderer in the hands of their
    // owners, and this stops them from queueing ids nobody would free. Shared itself lives on
    // through their pointers to it.
    shared_->alive = false;
    for (GLuint id : shared_->live) glDeleteTextures(1, &id);
    for (GLuint id : shared_->retired) glDeleteTextures(1, &id);
    for (auto& [bitmap, t] : texts_) glDeleteTextures(1, &t.id);
    if (white_) glDeleteTextures(1, &white_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (stencil_) glDeleteRenderbuffers(1, &stencil_);
    if (colour_) glDeleteTextures(1, &colour_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (program_) glDeleteProgram(program_);
    if (presentProgram_) glDeleteProgram(presentProgram_);
}

// Everything a frame draws with, set afresh: the window's presentation changes some of it.
void GlesRenderer::bindTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
    glUseProgram(program_);
    // Maps design units to clip space, scale in xy and offset in zw. At a width of 800, x = 0
    // gives -1, 400 gives 0 and 800 gives 1. Y points up in both, so nothing is flipped.
    glUniform4f(uProjection_, 2.0f / static_cast<float>(width_), 2.0f / static_cast<float>(height_), -1.0f, -1.0f);
    glUniform1i(uSampler_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(kClamp);
    glVertexAttribPointer(kClamp, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, minU)));
    glEnableVertexAttribArray(kTextured);
    glVertexAttribPointer(kTextured, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, textured)));
    glEnableVertexAttribArray(kColor);
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glEnable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBlendEquation(GL_FUNC_ADD);
    // Sets the factors glBlend_ records, so flush can rely on it when it skips an unchanged blend.
    glBlendFunc(glBlend_.src, glBlend_.dst);
    glStencilMask(0xFF);
    // The scissor and stencil may have been changed by presentation, so the next clip change is
    // applied without comparing it with shown_.
    shownKnown_ = false;
}

// Leaves the new texture bound and records it in boundTexture_. An upload can come while a batch
// for another texture is still pending; flush then sees the difference and binds the batch's own
// texture again.
GLuint GlesRenderer::upload(const uint32_t* pixels, int w, int h) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Each pixel holds R, G, B, A from its low byte up: the bytes GL_RGBA reads, in order.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    boundTexture_ = id;
    ++uploads_;
    return id;
}

// Returns the GL texture for t, uploading it on first use, and sets w and h to its size. 0 means
// it cannot be drawn, and w and h are then left as they were. Failures are not cached, so a later
// call tries again, but each is logged once per key.
GLuint GlesRenderer::textureOf(const Texture* t, int& w, int& h) {
    std::shared_ptr<void> data = copies_.find(t);
    if (!data) {
        if (t->pixels().w > maxTextureSize_ || t->pixels().h > maxTextureSize_) {
            logOnce("gles-too-big:" + t->key(), "===>> render: the texture " + t->key() + " is larger than " +
                                                    std::to_string(maxTextureSize_) + " pixels; not drawn");
            return 0;
        }
        // Room is made before decoding, so that old uploads can go before the new one needs
        // memory. Those given up land in retired through ~GlTexture and are deleted by the next
        // call.
        copies_.makeRoom(sdl::textureBytes(*t));
        // Nothing of this frame draws from the uploads that made room, and the context is ours.
        deleteRetired();
        // The pixels live only until they are uploaded; the driver keeps its own copy.
        sdl::Bitmap b;
        if (!sdl::premultipliedPixels(*t, b)) {
            logOnce("gles-undecodable:" + t->key(), "===>> render: cannot decode the texture " + t->key());
            return 0;
        }
        auto g = std::make_shared<GlTexture>();
        g->shared = shared_;
        g->w = b.width;
        g->h = b.height;
        g->id = upload(b.pixels.data(), b.width, b.height);
        shared_->live.insert(g->id);
        // Charged at four bytes a pixel, so a 256 x 256 texture counts as 262144 bytes.
        copies_.add(t, g, b.pixels.size() * sizeof(uint32_t));
        data = g;
    }
    const auto* g = static_cast<const GlTexture*>(data.get());
    w = g->w;
    h = g->h;
    return g->id;
}

void GlesRenderer::deleteRetired() {
    for (GLuint id : shared_->retired) glDeleteTextures(1, &id);
    // GL unbinds a texture when it is deleted and may give its number to a new one. Forgetting the
    // binding makes the next flush bind again instead of trusting an old number.
    if (!shared_->retired.empty()) boundTexture_ = 0;
    shared_->retired.clear();
}

// Finds or makes the GL texture for a text's bitmap, keyed by the bitmap's address. Returns 0 when
// it is too large, and drawText then draws nothing.
GLuint GlesRenderer::textTexture(const std::shared_ptr<const sdl::Bitmap>& b) {
    auto it = texts_.find(b.get());
    if (it != texts_.end()) {
        // The same address may be a newer bitmap once the old one is gone.
        if (it->second.bitmap.lock() == b) return it->second.id;
        glDeleteTextures(1, &it->second.id);
        if (boundTexture_ == it->second.id) boundTexture_ = 0;
        texts_.erase(it);
    }
    if (b->width > maxTextureSize_ || b->height > maxTextureSize_) {
        logOnce("gles-text-too-big", "===>> render: a text is larger than the largest texture; not drawn");
        return 0;
    }
    TextTexture t;
    t.bitmap = b;
    t.id = upload(b->pixels.data(), b->width, b->height);
    texts_.emplace(b.get(), t);
    return t.id;
}

// ---------------- frame ----------------

void GlesRenderer::beginFrame(Color4 clear) {
    if (!clips_.empty()) logOnce("gles-clip-left", "===>> render: a frame began with clips still pushed");
    clips_.clear();
    // Shapes left in the batch from before are dropped, not drawn.
    vertices_.clear();
    indices_.clear();
    haveBatch_ = false;
    frame_ = Stats();
    bindTarget();
    // glClear obeys the scissor, so a clip left over from the last frame would leave part of the
    // target uncleared.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    // The target holds premultiplied colour, so the clear colour is premultiplied too: white at
    // alpha 128 clears to about 0.5 in each channel.
    const Color4 c = sdl::unpackRGBA(sdl::premultiplied(clear));
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // No rectangle in shown_ together with shownKnown_ means GL is known to draw unclipped, which
    // the two glDisable calls above have made true.
    shown_.reset();
    shownKnown_ = true;
    clipChanged_ = false;
}

void GlesRenderer::endFrame() {
    // Drawn first, because the pending batch may use textures that the steps below delete.
    flush();
    copies_.endFrame();
    deleteRetired();
    // Texts the font code has forgotten are drawn by nobody any more.
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.bitmap.expired()) {
            glDeleteTextures(1, &it->second.id);
            if (boundTexture_ == it->second.id) boundTexture_ = 0;
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    text_->endFrame();
    frame_.uploads = uploads_;
    frame_.textures = static_cast<int>(shared_->live.size() + texts_.size());
    last_ = frame_;
}

// Makes the pending batch fit for a shape with this texture and blend. It must run before the
// shape's vertices are added, since it may flush and so restart the indices at 0. tex 0 means
// untextured.
void GlesRenderer::batchFor(GLuint tex, Blend blend) {
    if (clipChanged_) {
        clipChanged_ = false;
        // A clip pushed and popped with nothing drawn, or one as large as the clip around it,
        // changes nothing.
        const Region* want = clips_.empty() ? nullptr : &clips_.back();
        const bool same = shownKnown_ && (want ? shown_ && *shown_ == *want : !shown_);
        if (!same) {
            // The pending shapes were added under the old clip, so they are drawn before the
            // scissor or stencil changes.
            flush();
            applyClip();
        }
    }
    const bool fits = vertices_.size() + 4 <= kMaxBatchVertices;
    // Untextured shapes ignore the texel and so can join a batch with any texture. A batch begun
    // without one takes the first texture that comes: shapes with textures 0, 7, 0, 7 make one
    // draw call, while 7, 8, 7 make three. Room is checked for four vertices; drawPolygon checks
    // again for its own number.
    if (haveBatch_ && fits && blend == batchBlend_ && (tex == 0 || batchTexture_ == 0 || tex == batchTexture_)) {
        if (tex) batchTexture_ = tex;
        return;
    }
    flush();
    haveBatch_ = true;
    batchTexture_ = tex;
    batchBlend_ = blend;
}

// Sends the pending batch as one draw call and empties it. Calling it with nothing pending does
// nothing. It draws under whatever clip GL has at that moment, which is why callers flush before
// they change the clip.
void GlesRenderer::flush() {
    if (!haveBatch_) return;
    haveBatch_ = false;
    if (indices_.empty()) return;
    if (batchBlend_ != glBlend_) {
        glBlend_ = batchBlend_;
        glBlendFunc(glBlend_.src, glBlend_.dst);
    }
    // The shader samples even for untextured shapes and then discards the texel, so a valid
    // texture is bound all the same.
    const GLuint tex = batchTexture_ ? batchTexture_ : white_;
    if (tex != boundTexture_) {
        glBindTexture(GL_TEXTURE_2D, tex);
        boundTexture_ = tex;
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint16_t)), indices_.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
    ++frame_.drawCalls;
    vertices_.clear();
    indices_.clear();
}

// ---------------- clipping ----------------

void GlesRenderer::pushClip(const std::vector<Rect>& worldRects) {
    std::vector<PixRect> own;
    for (const Rect& r : worldRects) {
        const sdl::PixelRange xs = sdl::centresIn(r.minX(), r.maxX(), width_);
        const sdl::PixelRange ys = sdl::centresIn(height_ - r.maxY(), height_ - r.minY(), height_);
        if (xs.lo < xs.hi && ys.lo < ys.hi) own.push_back({xs.lo, ys.lo, xs.hi, ys.hi});
    }
    Region region;
    if (clips_.empty()) {
        region = std::move(own);
    } else {
        // (a1 + a2 + ...) cut by (b1 + b2 + ...) is the union of every ai cut by every bj.
        for (const PixRect& a : own) {
            for (const PixRect& b : clips_.back()) {
                const PixRect c{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
                if (c.x0 < c.x1 && c.y0 < c.y1) region.push_back(c);
            }
        }
    }
    clips_.push_back(std::move(region));
    // Only noted here; GL is changed by batchFor when the next shape comes, so pushes and pops
    // with nothing between them cost no draw call.
    clipChanged_ = true;
}

void GlesRenderer::popClip() {
    if (clips_.empty()) {
        logOnce("gles-clip-pop", "===>> render: popClip without a clip");
        return;
    }
    clips_.pop_back();
    clipChanged_ = true;
}

// One rectangle is a scissor; a union of several is marked in the stencil, inside the scissor
// around them all.
void GlesRenderer::applyClip() {
    shownKnown_ = true;
    if (clips_.empty()) {
        shown_.reset();
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
        return;
    }
    const Region& region = clips_.back();
    shown_ = region;
    // The scissor is left as it was; quad and drawPolygon return early under an empty clip, so
    // nothing is drawn with it.
    if (region.empty()) return;  // nothing is drawn inside it
    PixRect box = region.front();
    for (const PixRect& r : region) {
        box = {std::min(box.x0, r.x0), std::min(box.y0, r.y0), std::max(box.x1, r.x1), std::max(box.y1, r.y1)};
    }
    glEnable(GL_SCISSOR_TEST);
    // The region counts y from the top and glScissor from the bottom. At a height of 100, rows 10
    // to 30 give a y of 70 and a height of 20.
    glScissor(box.x0, height_ - box.y1, box.x1 - box.x0, box.y1 - box.y0);
    if (region.size() == 1) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    glClearStencil(0);
    // The clear is cut by the scissor set above, so only the box is reset, and nothing outside it
    // can be drawn anyway.
    glClear(GL_STENCIL_BUFFER_BIT);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    // Writes 1 wherever a rectangle is drawn. Replacing instead of counting means overlapping
    // rectangles still leave 1, the value the test below looks for. Colour writes are off, so the
    // rectangles stay invisible.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    haveBatch_ = true;
    batchTexture_ = 0;
    // Takes the blend already set, so flush does not switch factors just to mark the stencil.
    batchBlend_ = glBlend_;
    for (const PixRect& r : region) {
        const float x0 = static_cast<float>(r.x0), x1 = static_cast<float>(r.x1);
        const float y0 = static_cast<float>(height_ - r.y1), y1 = static_cast<float>(height_ - r.y0);
        const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        const uint16_t base = static_cast<uint16_t>(vertices_.size());
        for (const Vec2& c : corners) vertices_.push_back({c.x, c.y, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255});
        indices_.insert(indices_.end(),
                        {base, uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2), uint16_t(base + 3)});
    }
    flush();
    // From here on shapes show in colour again, pass only where the stencil is 1, and leave the
    // marks as they are.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

// ---------------- shapes ----------------

void GlesRenderer::quad(GLuint tex, int texW, int texH, Rect texRect, bool rotated, const Vec2 corners[4], Color4 color,
                        Blend blend) {
    for (int i = 0; i < 4; ++i) {
        if (!finite(corners[i])) return;
    }
    const Vec2 e1 = corners[1] - corners[0], e2 = corners[3] - corners[0];
    // Twice the area of the triangle at corner 0, so a quad squeezed flat is skipped. Written with
    // "not greater", it also rejects a NaN from overflowing corners.
    if (!(std::fabs(e1.x * e2.y - e1.y * e2.x) > 1e-6f)) return;
    if (!clips_.empty() && clips_.back().empty()) return;
    batchFor(tex, blend);
    const Color4 c = sdl::unpackRGBA(sdl::premultiplied(color));
    float u[4] = {0, 0, 0, 0}, v[4] = {0, 0, 0, 0};
    float minU = 0, minV = 0, maxU = 0, maxV = 0;
    if (tex) {
        const float x = texRect.x, y = texRect.y, w = texRect.w, h = texRect.h;
        const float storedW = rotated ? h : w, storedH = rotated ? w : h;
        // Where the upright picture's corners are stored; a turned frame is stored clockwise.
        const std::array<Vec2, 4> stored =
            rotated ? std::array<Vec2, 4>{Vec2(x, y), Vec2(x, y + w), Vec2(x + h, y + w), Vec2(x + h, y)}
                    : std::array<Vec2, 4>{Vec2(x, y + h), Vec2(x + w, y + h), Vec2(x + w, y), Vec2(x, y)};
        const float sw = static_cast<float>(texW), sh = static_cast<float>(texH);
        for (int i = 0; i < 4; ++i) {
            u[i] = stored[i].x / sw;
            v[i] = stored[i].y / sh;
        }
        // The outermost texel centres of the frame, as the software renderer clamps them.
        auto texel = [](float value, int lo, int hi) {
            return static_cast<int>(std::clamp(value, static_cast<float>(lo), static_cast<float>(hi)));
        };
        // The small slack keeps rounding from adding a texel. For x = 10 and w = 20 in a texture
        // 100 wide, x0 is 10 and x1 is 29, so u stays within 0.105 to 0.295 and linear filtering
        // cannot pick up the neighbouring frame.
        const int x0 = texel(std::floor(x + 1e-3f), 0, texW - 1);
        const int y0 = texel(std::floor(y + 1e-3f), 0, texH - 1);
        const int x1 = texel(std::ceil(x + storedW - 1e-3f) - 1, x0, texW - 1);
        const int y1 = texel(std::ceil(y + storedH - 1e-3f) - 1, y0, texH - 1);
        minU = (static_cast<float>(x0) + 0.5f) / sw;
        maxU = (static_cast<float>(x1) + 0.5f) / sw;
        minV = (static_cast<float>(y0) + 0.5f) / sh;
        maxV = (static_cast<float>(y1) + 0.5f) / sh;
    }
    // Taken after batchFor, because a flush there empties vertices_ and the indices must count
    // from the batch now open.
    const uint16_t base = static_cast<uint16_t>(vertices_.size());
    // The fourth corner completes the parallelogram, as the software renderer draws it.
    const Vec2 pos[4] = {corners[0], corners[1], corners[1] + e2, corners[3]};
    for (int i = 0; i < 4; ++i) {
        vertices_.push_back({pos[i].x, pos[i].y, u[i], v[i], minU, minV, maxU, maxV, tex ? 1.0f : 0.0f, c.r, c.g, c.b, c.a});
    }
    indices_.insert(indices_.end(), {base, uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2), uint16_t(base + 3)});
    ++frame_.shapes;
}

void GlesRenderer::drawQuad(const DrawQuad& q) {
    Blend blend = q.blend;
    const bool plain = blend == Blend::normal() || blend == Blend::screen() || blend == Blend::additive();
    // A zero alpha makes the premultiplied tint zero, which changes nothing under these three
    // blends. Other factors may still alter what lies beneath, so those quads go on.
    if (q.color.a == 0 && plain) return;
    if (!sdl::knownBlend(blend)) {
        logOnce("gles-blend:" + std::to_string(blend.src) + "," + std::to_string(blend.dst),
                "===>> render: unknown blend factors " + std::to_string(blend.src) + ", " + std::to_string(blend.dst) +
                    " drawn as normal alpha");
        blend = Blend::normal();
    }
    GLuint tex = 0;
    int w = 0, h = 0;
    if (q.texture) {
        tex = textureOf(q.texture, w, h);
        if (!tex) return;
        const Rect& r = q.texRect;
        // Comparisons with NaN are false, so the negated tests drop a NaN size as well as a zero
        // or negative one.
        if (!(r.w > 0) || !(r.h > 0) || !std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.w) ||
            !std::isfinite(r.h)) {
            return;
        }
    }
    quad(tex, w, h, q.texRect, q.texRotated, q.corners, q.color, blend);
}

void GlesRenderer::drawText(const DrawText& t) {
    Vec2 corners[4];
    const sdl::TextRaster::Block* block = text_->place(t, corners);
    if (!block) return;
    const GLuint tex = textTexture(block->bitmap);
    if (!tex) return;
    const int w = block->bitmap->width, h = block->bitmap->height;
    // Only the alpha of the text's colour is used as tint; with white the bitmap's own colours
    // come through unchanged.
    quad(tex, w, h, Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), false, corners, Color4(255, 255, 255, t.color.a),
         Blend::normal());
}

void GlesRenderer::drawPolygon(const DrawPolygon& p) {
    // The fill is skipped for fewer than three points, a point that is not finite, or an empty
    // clip. The size limit keeps the 16-bit indices of triangulate in range. The border is handled
    // separately below, so an outline can be drawn without a fill.
    if (p.fill.a > 0 && p.points.size() >= 3 && std::all_of(p.points.begin(), p.points.end(), finite) &&
        p.points.size() <= kMaxBatchVertices && !(!clips_.empty() && clips_.back().empty())) {
        const std::vector<uint16_t> tris = triangulate(p.points);
        batchFor(0, Blend::normal());
        // batchFor only made room for four vertices. A polygon of 100 points on top of 65500
        // vertices would pass the limit, so it starts a new batch.
        if (vertices_.size() + p.points.size() > kMaxBatchVertices) {
            flush();
            batchFor(0, Blend::normal());
        }
        const Color4 c = sdl::unpackRGBA(sdl::premultiplied(p.fill));
        const uint16_t base = static_cast<uint16_t>(vertices_.size());
        for (const Vec2& v : p.points) vertices_.push_back({v.x, v.y, 0, 0, 0, 0, 0, 0, 0, c.r, c.g, c.b, c.a});
        for (uint16_t i : tris) indices_.push_back(static_cast<uint16_t>(base + i));
        ++frame_.shapes;
    }
    sdl::forEachBorderBand(p,
                           [&](const Vec2 corners[4]) { quad(0, 0, 0, Rect(), false, corners, p.borderColor, Blend::normal()); });
}

void GlesRenderer::drawOverlay(Color4 c) {
    if (c.a == 0) return;
    // The fade covers the whole screen, whatever clip is in force.
    flush();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    shown_.reset();
    shownKnown_ = true;
    std::vector<Region> clips;
    // The clips are set aside while the quad is made, as quad would draw nothing under an empty
    // one. They come back afterwards, and clipChanged_ makes the next shape apply them again.
    clips.swap(clips_);
    clipChanged_ = false;
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    quad(0, 0, 0, Rect(), false, corners, c, Blend::normal());
    flush();
    clips_.swap(clips);
    clipChanged_ = true;
}

// ---------------- reading and showing ----------------

Image GlesRenderer::snapshot() {
    // Shapes still waiting in the batch belong in the picture, so they are drawn before the pixels
    // are read.
    flush();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return readPixels(width_, height_);
}

// Draws the finished frame over the window's framebuffer, stretched to width by height. It does
// not swap buffers. It leaves the present program and framebuffer 0 in use, so beginFrame must run
// before more shapes are drawn.
void GlesRenderer::presentTo(int width, int height) {
    flush();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    // The frame replaces what the window held, so blending is off.
    glDisable(GL_BLEND);
    glUseProgram(presentProgram_);
    glUniform1i(uPresentSampler_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colour_);
    // Recorded so that the next flush sees a different texture and binds its own, instead of
    // sampling the frame it is drawing into.
    boundTexture_ = colour_;
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STREAM_DRAW);
    // These arrays would still point into the shared buffer, which now holds just the six corners;
    // bindTarget enables them again.
    for (GLuint a : {kUv, kClamp, kColor, kTextured}) glDisableVertexAttribArray(a);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    // The next frame sets up its own state again.
    glEnable(GL_BLEND);
    shownKnown_ = false;
}

std::optional<Image> GlesRenderer::readWindow(int width, int height) {
    presentTo(width, height);
    // presentTo leaves framebuffer 0 bound, so this reads what was just drawn for the window,
    // before a swap can change it.
    return readPixels(width, height);
}

}  // namespace eng::gles
