// Our OpenGL ES 2.0 renderer: draws the game with GLSL ES 1.00 shaders into a framebuffer of the
// design size, one pixel per design unit, in whatever OpenGL ES 2 context is current (the
// window's, or a headless one from HeadlessGl). It draws what the software renderer draws, the
// same way: premultiplied texels times the premultiplied tint, the blend pair as GL factors,
// bilinear sampling kept inside the frame's own rectangle, a pixel covered when its centre is
// inside the shape. Each atlas is uploaded once; quads go out in as few draw calls as the
// changes of texture, blend pair and clip allow.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/renderer.h"
#include "engine/sdl/window.h"
#include "engine/sprite.h"

namespace eng::sdl {
class TextRaster;
struct Bitmap;
}  // namespace eng::sdl

namespace eng::gles {

class GlesRenderer : public Renderer, public sdl::Window::GlFrame {
public:
    // Needs a current OpenGL ES 2 context, which must outlive the renderer. Null (with the
    // reason) when the context lacks what we draw with. text: the fonts; null makes its own.
    static std::unique_ptr<GlesRenderer> create(int width, int height, std::shared_ptr<sdl::TextRaster> text,
                                                std::string* error = nullptr);
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    void beginFrame(Color4 clear) override;
    void drawQuad(const DrawQuad& q) override;
    void drawText(const DrawText& t) override;
    void drawPolygon(const DrawPolygon& p) override;
    void pushClip(const std::vector<Rect>& worldRects) override;
    void popClip() override;
    void endFrame() override;
    void drawOverlay(Color4 c) override;

    // The window's side: the finished frame stretched to its framebuffer (x and y apart).
    void presentTo(int width, int height) override;
    std::optional<Image> readWindow(int width, int height) override;

    int width() const { return width_; }
    int height() const { return height_; }
    // The frame as a picture, top row first; the screen is opaque, so alpha is 255 everywhere.
    Image snapshot();
    int clipDepth() const { return static_cast<int>(clips_.size()); }

    struct Stats {
        int drawCalls = 0;  // glDrawElements calls, stencil marks included
        int shapes = 0;     // quads and polygons drawn
        int uploads = 0;    // textures uploaded (atlases and texts)
        int textures = 0;   // textures held in GL at the frame's end
    };
    // The last finished frame's figures; uploads count since the renderer was made.
    const Stats& lastFrame() const { return last_; }
    // Our uploads of textures, held to a budget of bytes.
    TextureCopies& copies() { return copies_; }
    const std::string& description() const { return description_; }  // GL renderer and version

private:
    GlesRenderer(int width, int height, std::shared_ptr<sdl::TextRaster> text);
    bool init(std::string* error);

    struct Vertex;
    struct GlTexture;
    struct Shared;
    struct TextTexture;
    struct PixRect {
        int x0, y0, x1, y1;  // image pixels, top row 0, [x0, x1) x [y0, y1)
        bool operator==(const PixRect& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
    };
    using Region = std::vector<PixRect>;

    unsigned textureOf(const Texture* t, int& w, int& h);
    unsigned textTexture(const std::shared_ptr<const sdl::Bitmap>& b);
    unsigned upload(const uint32_t* pixels, int w, int h);
    void deleteRetired();
    void quad(unsigned tex, int texW, int texH, Rect texRect, bool rotated, const Vec2 corners[4], Color4 color, Blend blend);
    void batchFor(unsigned tex, Blend blend);
    void flush();
    void applyClip();
    void bindTarget();

    int width_, height_;
    std::shared_ptr<sdl::TextRaster> text_;
    std::shared_ptr<Shared> shared_;  // what our textures held by Texture objects share with us
    TextureCopies copies_;            // our uploads, under shared_'s address
    std::string description_;

    unsigned program_ = 0, presentProgram_ = 0;
    int uProjection_ = -1, uSampler_ = -1, uPresentSampler_ = -1;
    unsigned vbo_ = 0, ibo_ = 0;
    unsigned fbo_ = 0, colour_ = 0, stencil_ = 0;
    int maxTextureSize_ = 0;
    unsigned white_ = 0;  // one white texel, for batches of untextured quads
    unsigned boundTexture_ = 0;

    // The batch being filled.
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    unsigned batchTexture_ = 0;  // 0: nothing textured in it yet
    Blend batchBlend_;
    bool haveBatch_ = false;
    Blend glBlend_;
    bool glBlendSet_ = false;

    // Clips: each level's region in pixels, already cut by the levels around it. GL is set
    // for a clip only once something is drawn in it.
    std::vector<Region> clips_;
    bool clipChanged_ = false;     // pushed or popped since GL was last set
    std::optional<Region> shown_;  // the clip GL is set for; none: no clip
    bool shownKnown_ = false;      // false: GL was set for something else since

    std::unordered_map<const sdl::Bitmap*, TextTexture> texts_;
    Stats frame_, last_;
    int uploads_ = 0;
};

}  // namespace eng::gles
