// System-font labels ("Arial" in the game; the desktop draws Liberation Sans) and the
// character-atlas label.
#pragma once

#include <memory>
#include <string>

#include "engine/node.h"
#include "engine/renderer.h"

namespace eng {

struct SpriteFrame;
class Texture;

class Label : public Node {
public:
    Label();
    // box 0 x 0: the label is as big as its text. Default anchor is the centre.
    static Label* make(const std::string& text, const std::string& font, float size, Size box = Size(), HAlign h = HAlign::Center,
                       VAlign v = VAlign::Top);

    void setText(const std::string& t);
    const std::string& text() const { return text_; }
    void setFontSize(float s);
    float fontSize() const { return size_; }
    void setFont(const std::string& f);
    const std::string& font() const { return font_; }
    void setBox(Size box);
    Size box() const { return box_; }
    void setAlignment(HAlign h, VAlign v = VAlign::Top);
    HAlign halign() const { return h_; }
    void setOutline(Color4 c, float width);
    void clearOutline();
    bool hasOutline() const { return outline_; }
    // The language of the text, which picks its font: the runtime's text language when the
    // text was set, unless one is given here (a list of languages names each in its own).
    void setLanguage(const std::string& tag);
    const std::string& language() const { return language_; }

    void draw(Renderer& r, const Affine& world) const override;
    const char* typeName() const override { return "Label"; }
    std::string describe() const override;

private:
    void relayout();
    std::string text_, font_, language_;
    bool ownLanguage_ = false;
    float size_ = 12;
    Size box_;
    HAlign h_ = HAlign::Center;
    VAlign v_ = VAlign::Top;
    bool outline_ = false;
    Color4 outlineColor_;
    float outlineWidth_ = 0;
    mutable DrawText drawn_;
};

// Fixed-width characters cut from one picture: cell w x h, first character code.
// Cells run left to right, then top to bottom. The picture is a frame name or a texture file.
// Every byte of the text takes one cell of width; those with no cell in the picture draw nothing.
class AtlasLabel : public Node {
public:
    static AtlasLabel* make(const std::string& text, const std::string& frameOrFile, int cellW, int cellH, int firstChar);
    void setText(const std::string& t);
    const std::string& text() const { return text_; }
    void draw(Renderer& r, const Affine& world) const override;
    const char* typeName() const override { return "AtlasLabel"; }

private:
    std::string text_, picture_;
    int cellW_ = 0, cellH_ = 0, first_ = 0;
    std::shared_ptr<const SpriteFrame> frame_;  // when the picture is a frame
    Weak<Texture> texture_;
};

}  // namespace eng
