// Images, textures, sprite frames from property-list atlases, and sprites.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/node.h"

namespace eng {

// Decoded pixels, RGBA 8 bits per channel, straight (not premultiplied) alpha, top row first.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // PNG or JPEG; nothing on garbage.
    static std::optional<Image> decode(const uint8_t* data, size_t size);
    // Decodes straight into out (width x height x 4 bytes), for callers that keep the pixels
    // in a buffer of their own; false on garbage or when the picture has another size.
    static bool decodeInto(const uint8_t* data, size_t size, int width, int height, uint8_t* out);
    // Decodes `band` rows at a time, each band handed to fn(rows, first row, row count) and
    // gone once it returns, so the whole picture is never held; false on garbage or another
    // size (after some bands, maybe: callers drop what they got).
    using BandFn = std::function<void(const uint8_t* rgba, int firstRow, int rows)>;
    static bool decodeBands(const uint8_t* data, size_t size, int width, int height, int band, const BandFn& fn);
    // Reads only the header (fast, for headless runs): false when it is not a PNG or JPEG.
    static bool peekSize(const uint8_t* data, size_t size, int& w, int& h);
};

class Texture : public Ref {
public:
    const std::string& key() const { return key_; }
    Size pixels() const { return pixels_; }
    // The pixels, decoded on first use (renderers call it; headless runs never do).
    // Null when the file is gone or does not decode to the size read at load.
    const Image* image() const;
    bool decoded() const { return image_.has_value(); }
    // The pixels into out (pixels().w x pixels().h x 4 bytes, straight RGBA) for a renderer that
    // keeps its own copy: decoded from the file without the texture keeping them, or copied
    // from the picture it holds. False when they cannot be had (as image() gives null).
    bool copyPixels(uint8_t* out) const;
    // The pixels `band` rows at a time, as Image::decodeBands gives them: for a renderer whose
    // copy is laid out otherwise, so that no whole picture is held beside it.
    bool readBands(int band, const Image::BandFn& fn) const;

    // The renderers' own copies of the pixels (a premultiplied bitmap, a GPU texture), each
    // under its renderer's key, so that two renderers can draw one texture and every copy goes
    // with the texture. Null when this key has none yet.
    std::shared_ptr<void> rendererData(const void* key) const {
        for (const auto& [k, data] : rendererData_) {
            if (k == key) return data;
        }
        return nullptr;
    }
    void setRendererData(const void* key, std::shared_ptr<void> data) const {
        for (auto& [k, old] : rendererData_) {
            if (k == key) {
                old = std::move(data);
                return;
            }
        }
        rendererData_.emplace_back(key, std::move(data));
    }

private:
    friend class TextureStore;
    bool decodeFile(uint8_t* out, int band = 0, const Image::BandFn* fn = nullptr) const;
    mutable std::vector<std::pair<const void*, std::shared_ptr<void>>> rendererData_;
    std::string key_;
    std::string path_;  // file to decode lazily, empty when built from an image
    Size pixels_;
    mutable std::optional<Image> image_;
    mutable bool decodeFailed_ = false;
};

// Textures by key (a file name or any key the game gives, such as a friend's id).
class TextureStore {
public:
    TextureStore() = default;
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;
    ~TextureStore();
    Texture* load(const std::string& file);  // through the search paths; null when missing
    Texture* find(const std::string& key) const;
    Texture* addImage(Image img, const std::string& key);  // replaces an existing key
    void remove(const std::string& key);
    void clear();
    size_t count() const;

private:
    std::unordered_map<std::string, Texture*> map_;  // each holds one reference
};

struct SpriteFrame {
    Texture* texture = nullptr;  // kept alive by the frame store while it holds the frame
    Rect rect;                   // in the texture, pixels; w x h is the frame's size as drawn
    bool rotated = false;        // stored turned 90 degrees clockwise in the atlas
    Vec2 offset;                 // trimmed centre offset
    Size original;               // untrimmed size; the sprite's content size
    std::string name;
};

class FrameStore {
public:
    FrameStore() = default;
    FrameStore(const FrameStore&) = delete;
    FrameStore& operator=(const FrameStore&) = delete;
    ~FrameStore();
    // Reads a property-list atlas (frames with frame, offset, rotated, sourceSize; formats 2 and 3)
    // and loads its texture. False, with one log line, when either is missing or malformed; then
    // no frame is added. Single frames that make no sense are skipped (one line for the atlas).
    bool addAtlas(const std::string& plistFile, const std::string& textureFile);
    bool hasAtlas(const std::string& plistFile) const;
    void addFrame(const std::string& name, const SpriteFrame& f);
    // Null when unknown (callers that need a node use Sprite::withFrame, which never fails).
    const SpriteFrame* find(const std::string& name) const;
    void clear();
    size_t count() const;

    // The store's own copy of a frame, null when unknown: find and share in one look-up.
    std::shared_ptr<const SpriteFrame> shared(const std::string& name) const;
    // A frame's data to keep: the store's own copy when f is one of its frames, else a copy of *f.
    // Holders keep a frame's data even after the store forgets it.
    std::shared_ptr<const SpriteFrame> share(const SpriteFrame* f) const;

private:
    void hold(Texture* t);

    std::unordered_map<std::string, std::shared_ptr<SpriteFrame>> frames_;
    std::vector<std::string> atlases_;
    std::vector<Texture*> held_;  // one reference per texture the frames use
};

class Sprite : public Node {
public:
    Sprite();
    // Untextured: a white quad of its texture rectangle, tinted by its colour.
    static Sprite* make();
    // A missing frame gives an empty sprite (0 x 0, draws nothing) and one log line.
    static Sprite* withFrame(const std::string& frameName);
    static Sprite* withTexture(Texture* t);  // the whole texture
    static Sprite* withTexture(Texture* t, Rect rect);

    void setFrame(const std::string& frameName);  // missing: keeps nothing, logs once
    void setFrame(const SpriteFrame* f);
    const SpriteFrame* frame() const { return frame_.get(); }
    std::string frameName() const { return frame_ ? frame_->name : std::string(); }
    void setTexture(Texture* t);  // keeps the current rectangle
    Texture* texture() const;
    void setTextureRect(Rect r);  // also sets the content size
    Rect textureRect() const { return rect_; }
    // Takes over another sprite's current picture (frame, or texture and rectangle).
    void copyLookFrom(const Sprite& other);
    void setBlend(Blend b) { blend_ = b; }
    Blend blend() const { return blend_; }
    void setFlipX(bool f) { flipX_ = f; }
    void setFlipY(bool f) { flipY_ = f; }

    void draw(Renderer& r, const Affine& world) const override;
    const char* typeName() const override { return "Sprite"; }
    std::string describe() const override;

private:
    void clearPicture();
    void useFrame(std::shared_ptr<const SpriteFrame> f);
    Rect quadRect() const;  // local space

    std::shared_ptr<const SpriteFrame> frame_;
    Weak<Texture> texture_;  // the picture's texture (also a frame's)
    bool textured_ = false;  // draws nothing once its texture is gone
    Rect rect_;
    bool rotated_ = false;
    Blend blend_;
    bool blank_ = false;  // made from a missing frame: never draws a white box
    bool flipX_ = false, flipY_ = false;
};

}  // namespace eng
