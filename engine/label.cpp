/*
 * Two text nodes that keep their content size in step with their text and draw through the
 * renderer. Label has its text measured by the runtime's text metrics whenever text, language,
 * font or box changes, and submits one text record per draw. AtlasLabel needs no metrics: it cuts
 * fixed-size cells out of a picture and submits one quad per drawable byte.
 */
#include "engine/label.h"

#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/sprite.h"

namespace eng {

// ---------------- Label ----------------

Label::Label() { setAnchor(0.5f, 0.5f); }

Label* Label::make(const std::string& text, const std::string& font, float size, Size box, HAlign h, VAlign v) {
    Label* l = create<Label>();
    l->text_ = text;
    l->font_ = font;
    l->size_ = size;
    l->box_ = box;
    l->h_ = h;
    l->v_ = v;
    l->language_ = rt().textLanguage();
    l->relayout();
    return l;
}

// A box with both sides sets the size outright; with a width only, the height is measured, so a
// 200 x 0 box around text measured 180 x 48 gives 200 x 48. Without a width the measured size is
// used, even if the box has a height.
void Label::relayout() {
    const Size measured = rt().textMetrics().measureIn(language_, text_, font_, size_, box_);
    if (box_.w > 0 && box_.h > 0) {
        setContentSize(box_);
    } else if (box_.w > 0) {
        setContentSize(Size(box_.w, measured.h));
    } else {
        setContentSize(measured);
    }
}

void Label::setText(const std::string& t) {
    // Until setLanguage() is called the label follows the runtime's language, so setting the same
    // text again after a language change still measures it anew.
    const std::string language = ownLanguage_ ? language_ : rt().textLanguage();
    if (t == text_ && language == language_) return;  // countdowns re-set the same text every frame
    text_ = t;
    language_ = language;
    relayout();
}

void Label::setLanguage(const std::string& tag) {
    // Set before the early return: naming the language already in use must still pin it.
    ownLanguage_ = true;
    if (tag == language_) return;
    language_ = tag;
    relayout();
}

void Label::setFontSize(float s) {
    size_ = s;
    relayout();
}

void Label::setFont(const std::string& f) {
    font_ = f;
    relayout();
}

void Label::setBox(Size box) {
    box_ = box;
    relayout();
}

// No relayout: alignment is not an input to the measuring.
void Label::setAlignment(HAlign h, VAlign v) {
    h_ = h;
    v_ = v;
}

void Label::setOutline(Color4 c, float width) {
    outline_ = true;
    outlineColor_ = c;
    outlineWidth_ = width;
}

void Label::clearOutline() {
    outline_ = false;
    outlineColor_ = Color4();
    outlineWidth_ = 0;
}

void Label::draw(Renderer& r, const Affine& world) const {
    if (opacity() == 0 || text_.empty()) return;
    // Assigned into the last frame's strings: their room is reused.
    DrawText& t = drawn_;
    // The record survives between frames, so each field must be assigned here or it keeps its old
    // value.
    t.text = text_;
    t.font = font_;
    t.size = size_;
    t.color = Color4(color(), opacity());
    t.world = world;
    t.contentSize = contentSize();
    t.box = box_;
    t.halign = h_;
    t.valign = v_;
    t.outline = outline_;
    t.outlineColor = outlineColor_;
    t.outlineWidth = outlineWidth_;
    t.language = language_;
    r.drawText(t);
}

// Only the length: labels show player and friend names, which stay out of logs.
std::string Label::describe() const { return Node::describe() + " text=" + std::to_string(text_.size()) + "B"; }

// ---------------- AtlasLabel ----------------

AtlasLabel* AtlasLabel::make(const std::string& text, const std::string& frameOrFile, int cellW, int cellH, int firstChar) {
    AtlasLabel* l = create<AtlasLabel>();
    l->picture_ = frameOrFile;
    l->cellW_ = cellW;
    l->cellH_ = cellH;
    l->first_ = firstChar;
    // A frame of this name wins over a file. The label shares the frame but holds the texture
    // weakly, and draw() skips the label once the texture is gone.
    if (const SpriteFrame* f = rt().frames().find(frameOrFile)) {
        l->frame_ = rt().frames().share(f);
        l->texture_ = Weak<Texture>(f->texture);
    } else if (rt().files().exists(frameOrFile)) {
        l->texture_ = Weak<Texture>(rt().textures().load(frameOrFile));
    } else {
        missing::report("frame", frameOrFile);
    }
    // Comes after the cell size is stored, as the content size is computed from it.
    l->setText(text);
    return l;
}

// Width counts bytes, not characters: "12:30" in 20 x 32 cells is 100 x 32.
void AtlasLabel::setText(const std::string& t) {
    text_ = t;
    if (cellW_ <= 0 || cellH_ <= 0) {
        setContentSize(Size());
        return;
    }
    setContentSize(Size(static_cast<float>(text_.size()) * cellW_, static_cast<float>(cellH_)));
}

void AtlasLabel::draw(Renderer& r, const Affine& world) const {
    const Texture* tex = texture_.get();
    if (opacity() == 0 || !tex || cellW_ <= 0 || cellH_ <= 0) return;
    // The picture as drawn; a turned frame is stored h columns by w rows.
    const Rect pic = frame_ ? frame_->rect : Rect(0, 0, tex->pixels().w, tex->pixels().h);
    const bool turned = frame_ && frame_->rotated;
    // Only whole cells count. A picture narrower than one cell gives no columns and so no cells,
    // and the range check below then skips every byte before the division by cols.
    const int cols = static_cast<int>(pic.w) / cellW_;
    const int cells = cols * (static_cast<int>(pic.h) / cellH_);
    const float cw = static_cast<float>(cellW_), ch = static_cast<float>(cellH_);
    for (size_t i = 0; i < text_.size(); ++i) {
        // With first_ 48 and ten columns of width 20, '7' (55) is cell 7, at cx 140 and cy 0. The
        // cast keeps bytes above 127 from turning negative.
        const int cell = static_cast<unsigned char>(text_[i]) - first_;
        // A byte without a cell draws nothing but keeps its space, since x0 comes from the index
        // i.
        if (cell < 0 || cell >= cells) continue;
        const float cx = static_cast<float>(cell % cols) * cw;
        const float cy = static_cast<float>(cell / cols) * ch;
        DrawQuad q;
        q.texture = tex;
        // Turning clockwise sends the drawn point (u, v) to the stored (h - v, u).
        q.texRect = turned ? Rect(pic.x + pic.h - cy - ch, pic.y + cx, cw, ch) : Rect(pic.x + cx, pic.y + cy, cw, ch);
        // The rectangle keeps its unturned size, so this flag must go with it. A turned 200 x 32
        // frame at (10, 20) has its 20 x 32 cell 7 at (10, 160).
        q.texRotated = turned;
        const float x0 = static_cast<float>(i) * cw;
        q.corners[0] = world.apply({x0, 0});
        q.corners[1] = world.apply({x0 + cw, 0});
        q.corners[2] = world.apply({x0 + cw, ch});
        q.corners[3] = world.apply({x0, ch});
        q.color = Color4(color(), opacity());
        r.drawQuad(q);
    }
}

}  // namespace eng
