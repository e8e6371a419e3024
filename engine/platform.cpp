/*
 * Logs message boxes and keeps them in a mutex-guarded list, handed out by copy; the keyboard is
 * just a remembered field.
 */
#include "engine/platform.h"

#include "engine/log.h"

namespace eng {

void Platform::messageBox(const std::string& text, const std::string& title) {
    {
        std::lock_guard<std::mutex> lock(m_);
        // Message holds title before text, the reverse of the parameters.
        messages_.push_back({title, text});
    }
    logLine("===>> [message box] " + title + ": " + text);
}

std::vector<Platform::Message> Platform::messages() const {
    std::lock_guard<std::mutex> lock(m_);
    return messages_;
}

void Platform::clearMessages() {
    std::lock_guard<std::mutex> lock(m_);
    messages_.clear();
}

void Platform::openKeyboard(TextField* field) { keyboard_ = field; }
void Platform::closeKeyboard() { keyboard_ = nullptr; }

}  // namespace eng
