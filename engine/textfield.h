// A single-line text entry field with a placeholder; the platform keyboard types into it.
#pragma once

#include <string>

#include "engine/node.h"

namespace eng {

class Label;

class TextField : public Node {
public:
    TextField();
    // Closes the keyboard when it still types into this field.
    ~TextField() override;
    static TextField* make(const std::string& placeholder, const std::string& font, float size);
    void setPlaceholderColor(Color4 c);
    void setTextColor(Color4 c);
    void setText(const std::string& t);
    const std::string& text() const { return text_; }
    void setMaxLength(size_t n) { maxLength_ = n; }  // bytes; texts are cut on a character boundary
    void beginInput();                               // opens the system keyboard
    void endInput();
    bool editing() const { return editing_; }
    // What the keyboard delivers. Control characters are dropped: the field holds one line.
    void insertText(const std::string& s);
    void deleteBackward();  // the last character, however many bytes it has

    const char* typeName() const override { return "TextField"; }

private:
    void refresh();
    std::string text_, placeholder_;
    Label* label_ = nullptr;
    Color4 placeholderColor_{128, 128, 128, 255}, textColor_{255, 255, 255, 255};
    size_t maxLength_ = 255;
    bool editing_ = false;
};

}  // namespace eng
