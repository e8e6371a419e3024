/*
 * Keeps the typed text as UTF-8 bytes and shows it, or the placeholder, through one child label.
 * Each change of text or colour ends in refresh, which brings the label and the field's size into
 * line. The platform holds one keyboard target, and beginInput and endInput keep editing_ in step
 * with it.
 */
#include "engine/textfield.h"

#include "engine/label.h"
#include "engine/platform.h"
#include "engine/runtime.h"

namespace eng {

namespace {
// UTF-8 bytes after a character's first have the form 10xxxxxx.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The longest prefix of s of at most `limit` bytes that ends on a character boundary.
size_t cutPoint(const std::string& s, size_t limit) {
    if (s.size() <= limit) return s.size();
    // s[limit] exists because s is longer than limit. If that byte continues a character, the cut
    // moves back to its start: "aé" (3 bytes) with limit 2 gives 1.
    size_t c = limit;
    while (c > 0 && continuation(s[c])) --c;
    return c;
}
}  // namespace

TextField::TextField() { setAnchor(0.5f, 0.5f); }

// The alive check comes first because a field may outlive the runtime. A keyboard that serves
// another field stays open.
TextField::~TextField() {
    // The platform keeps a plain pointer to the field it types into.
    if (Runtime::alive() && rt().platform().keyboardTarget() == this) rt().platform().closeKeyboard();
}

TextField* TextField::make(const std::string& placeholder, const std::string& font, float size) {
    TextField* f = create<TextField>();
    f->placeholder_ = placeholder;
    f->label_ = Label::make(placeholder, font, size);
    f->addChild(f->label_);
    f->refresh();
    return f;
}

void TextField::setPlaceholderColor(Color4 c) {
    placeholderColor_ = c;
    refresh();
}

void TextField::setTextColor(Color4 c) {
    textColor_ = c;
    refresh();
}

void TextField::setText(const std::string& t) {
    text_ = t.substr(0, cutPoint(t, maxLength_));
    refresh();
}

void TextField::beginInput() {
    Platform& p = rt().platform();
    TextField* previous = p.keyboardTarget();
    // Clears the flag directly, since endInput would also close the keyboard that is about to be
    // reused.
    if (previous && previous != this) previous->editing_ = false;
    editing_ = true;
    p.openKeyboard(this);
}

void TextField::endInput() {
    editing_ = false;
    Platform& p = rt().platform();
    if (p.keyboardTarget() == this) p.closeKeyboard();
}

void TextField::insertText(const std::string& s) {
    std::string typed;
    for (char c : s) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the test, losing all
        // non-ASCII text.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F) typed += c;
    }
    // The text can be longer than a limit lowered later; the unsigned subtraction would then wrap
    // to a huge room.
    const size_t room = maxLength_ > text_.size() ? maxLength_ - text_.size() : 0;
    // A character that does not fit whole is left out: "€" takes 3 bytes, so with room for 2
    // nothing is added.
    typed.resize(cutPoint(typed, room));
    if (typed.empty()) return;
    text_ += typed;
    refresh();
}

void TextField::deleteBackward() {
    if (text_.empty()) return;
    size_t at = text_.size() - 1;
    while (at > 0 && continuation(text_[at])) --at;
    text_.erase(at);
    refresh();
}

void TextField::refresh() {
    if (!label_) return;
    const bool empty = text_.empty();
    label_->setText(empty ? placeholder_ : text_);
    const Color4 c = empty ? placeholderColor_ : textColor_;
    label_->setColor(Color3(c.r, c.g, c.b));
    label_->setOpacity(c.a);
    // Measured after setText, because the size follows the text shown.
    const Size s = label_->contentSize();
    setContentSize(s);
    label_->setPosition(s.w * 0.5f, s.h * 0.5f);
}

}  // namespace eng
