/*
 * Shows a picture, or a plain coloured rectangle, as one quad in the node's content box. The
 * setters reduce a frame or a texture with a rectangle to the same few fields, which draw turns
 * into corners through quadRect. A frame's data is shared and kept, but its texture is only
 * watched through a weak pointer, so draw has to check it each time. Setting a texture or a
 * rectangle drops the frame, and with it the trim offset.
 */
#include "engine/sprite.h"

#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/runtime.h"

namespace eng {

Sprite::Sprite() { setAnchor(0.5f, 0.5f); }

Sprite* Sprite::make() { return create<Sprite>(); }

Sprite* Sprite::withFrame(const std::string& frameName) {
    Sprite* s = make();
    s->setFrame(frameName);
    return s;
}

Sprite* Sprite::withTexture(Texture* t) {
    // A null texture gives a 0 x 0 sprite that is not marked blank, so a rectangle set later shows
    // as a plain coloured box.
    if (!t) return make();
    return withTexture(t, Rect(0, 0, t->pixels().w, t->pixels().h));
}

Sprite* Sprite::withTexture(Texture* t, Rect rect) {
    Sprite* s = make();
    if (t) {
        s->setTexture(t);
        s->setTextureRect(rect);
    }
    return s;
}

// Leaves blank_ alone: only the caller knows whether the picture was missing or cleared on
// purpose.
void Sprite::clearPicture() {
    frame_.reset();
    texture_.reset();
    textured_ = false;
    rect_ = Rect();
    rotated_ = false;
    setContentSize(Size());
}

void Sprite::setFrame(const std::string& frameName) {
    std::shared_ptr<const SpriteFrame> f = rt().frames().shared(frameName);
    if (!f) {
        missing::report("frame", frameName);
        clearPicture();
        blank_ = true;  // stays invisible, even if the caller cuts a rectangle from it
        return;
    }
    useFrame(std::move(f));
}

void Sprite::setFrame(const SpriteFrame* f) {
    if (!f) {
        clearPicture();
        return;
    }
    useFrame(rt().frames().share(f));
}

// f must not be null. The content size is the untrimmed size, so trimming in the atlas does not
// shift the layout.
void Sprite::useFrame(std::shared_ptr<const SpriteFrame> f) {
    blank_ = false;
    frame_ = std::move(f);
    texture_ = Weak<Texture>(frame_->texture);
    // Remembers that there was a texture, so draw can tell a lost one from a sprite that never had
    // any.
    textured_ = frame_->texture != nullptr;
    rect_ = frame_->rect;
    rotated_ = frame_->rotated;
    setContentSize(frame_->original);
}

// Neither the rectangle nor the content size changes here; call setTextureRect when the new
// texture needs another cut.
void Sprite::setTexture(Texture* t) {
    frame_.reset();
    texture_ = Weak<Texture>(t);
    textured_ = t != nullptr;
    if (t) blank_ = false;
    rotated_ = false;
}

Texture* Sprite::texture() const { return texture_.get(); }

void Sprite::setTextureRect(Rect r) {
    // Same texture, new cut: a gauge shortens its frame this way, so a turned frame stays turned.
    frame_.reset();
    rect_ = r;
    setContentSize(r.size());
}

// Copies the picture only: colour, opacity, blend and flips stay this sprite's own.
void Sprite::copyLookFrom(const Sprite& other) {
    if (&other == this) return;
    frame_ = other.frame_;
    texture_ = other.texture_;
    textured_ = other.textured_;
    rect_ = other.rect_;
    rotated_ = other.rotated_;
    blank_ = other.blank_;
    setContentSize(frame_ ? frame_->original : rect_.size());
}

Rect Sprite::quadRect() const {
    if (!frame_) return Rect(0, 0, rect_.w, rect_.h);
    // A trimmed frame sits inside its untrimmed box, moved by its offset (y up).
    const Size o = frame_->original;
    // An original of 100 x 80 with a 60 x 40 cut and offset (5, -10) gives x = 20 + 5 and y = 20 -
    // 10, so (25, 10, 60, 40).
    return Rect((o.w - rect_.w) * 0.5f + frame_->offset.x, (o.h - rect_.h) * 0.5f + frame_->offset.y, rect_.w, rect_.h);
}

void Sprite::draw(Renderer& r, const Affine& world) const {
    if (opacity() == 0 || (blank_ && !textured_)) return;
    const Texture* tex = texture_.get();
    // Without this, a sprite whose texture is gone would turn into a plain coloured box.
    if (textured_ && !tex) return;
    const Rect q = quadRect();
    if (q.w <= 0 || q.h <= 0) return;
    float x0 = q.minX(), x1 = q.maxX(), y0 = q.minY(), y1 = q.maxY();
    // Flipping mirrors inside the content box; the corners say where each picture corner lands.
    if (flipX_) {
        // In a box 100 wide, edges 25 and 85 become 75 and 15. x0 now exceeds x1, which is what
        // mirrors the picture, and an off-centre trim moves to the other side.
        x0 = contentSize().w - x0;
        x1 = contentSize().w - x1;
    }
    if (flipY_) {
        y0 = contentSize().h - y0;
        y1 = contentSize().h - y1;
    }
    DrawQuad d;
    d.texture = tex;
    d.texRect = rect_;
    d.texRotated = rotated_;
    d.corners[0] = world.apply({x0, y0});
    d.corners[1] = world.apply({x1, y0});
    d.corners[2] = world.apply({x1, y1});
    d.corners[3] = world.apply({x0, y1});
    d.color = Color4(color(), opacity());
    d.blend = blend_;
    r.drawQuad(d);
}

std::string Sprite::describe() const {
    std::string s = Node::describe();
    if (frame_) {
        s += " frame=" + frame_->name;
    } else if (const Texture* t = texture_.get()) {
        s += " texture=" + t->key();
    }
    return s;
}

}  // namespace eng
