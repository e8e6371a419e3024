// What the operating system offers beside files: message boxes and the on-screen keyboard.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace eng {

class TextField;

class Platform {
public:
    virtual ~Platform() = default;
    struct Message {
        std::string title, text;
    };
    // Any thread. The default logs the box and records it.
    virtual void messageBox(const std::string& text, const std::string& title);
    std::vector<Message> messages() const;
    void clearMessages();

    // The system keyboard for a text field; the desktop types into it from key events.
    virtual void openKeyboard(TextField* field);
    virtual void closeKeyboard();
    TextField* keyboardTarget() const { return keyboard_; }

private:
    mutable std::mutex m_;
    std::vector<Message> messages_;
    TextField* keyboard_ = nullptr;
};

}  // namespace eng
