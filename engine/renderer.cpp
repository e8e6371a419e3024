#include "engine/renderer.h"

#include <algorithm>

#include "engine/sprite.h"

namespace eng {

namespace {
// Counts UTF-8 code points (continuation bytes are not counted).
size_t codePoints(const std::string& s, size_t from, size_t to) {
    size_t n = 0;
    for (size_t i = from; i < to; ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++n;
    }
    return n;
}
constexpr float kCharWidth = 0.55f;
constexpr float kLineHeight = 1.25f;
}  // namespace

std::vector<std::string> HeadlessTextMetrics::wrapLines(const std::string& text, float size, float boxWidth) {
    std::vector<std::string> out;
    size_t start = 0;
    const float cw = kCharWidth * size;
    const size_t perLine = boxWidth > 0 && cw > 0 ? std::max<size_t>(1, static_cast<size_t>(boxWidth / cw)) : 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (perLine == 0 || codePoints(para, 0, para.size()) <= perLine) {
            out.push_back(para);
        } else {
            // Greedy word wrap; a word longer than the line is cut by code points.
            std::string line;
            size_t i = 0;
            while (i < para.size()) {
                size_t sp = para.find(' ', i);
                std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                i = sp == std::string::npos ? para.size() : sp + 1;
                std::string candidate = line.empty() ? word : line + " " + word;
                if (codePoints(candidate, 0, candidate.size()) <= perLine) {
                    line = candidate;
                    continue;
                }
                if (!line.empty()) out.push_back(line);
                line.clear();
                while (codePoints(word, 0, word.size()) > perLine) {
                    size_t cut = 0, cps = 0;
                    while (cut < word.size() && cps < perLine) {
                        ++cut;
                        while (cut < word.size() && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) ++cut;
                        ++cps;
                    }
                    out.push_back(word.substr(0, cut));
                    word = word.substr(cut);
                }
                line = word;
            }
            out.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

Size HeadlessTextMetrics::measure(const std::string& text, const std::string&, float size, Size box) const {
    if (!(box.w > 0 && kCharWidth * size > 0)) {
        // Lines only at line breaks: counted in place, as labels measure a new text each frame.
        size_t widest = 0, lines = 1, start = 0;
        for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1, ++lines) {
            widest = std::max(widest, codePoints(text, start, nl));
        }
        widest = std::max(widest, codePoints(text, start, text.size()));
        return {static_cast<float>(widest) * kCharWidth * size, static_cast<float>(lines) * kLineHeight * size};
    }
    std::vector<std::string> lines = wrapLines(text, size, box.w);
    size_t widest = 0;
    for (const std::string& l : lines) widest = std::max(widest, codePoints(l, 0, l.size()));
    return {static_cast<float>(widest) * kCharWidth * size, static_cast<float>(lines.size()) * kLineHeight * size};
}

// ---------------- TextureCopies ----------------

std::shared_ptr<void> TextureCopies::find(const Texture* t) {
    std::shared_ptr<void> copy = t->rendererData(key_);
    if (!copy) return nullptr;
    auto it = entries_.find(t);
    if (it != entries_.end() && it->second.texture.alive()) it->second.used = frame_;
    return copy;
}

void TextureCopies::add(const Texture* t, std::shared_ptr<void> copy, size_t bytes) {
    auto it = entries_.find(t);
    if (it != entries_.end()) forget(it);  // a texture that went, whose address came back
    t->setRendererData(key_, std::move(copy));
    entries_[t] = Entry{Weak<const Texture>(t), bytes, frame_};
    bytes_ += bytes;
}

void TextureCopies::forget(std::unordered_map<const Texture*, Entry>::iterator it) {
    if (const Texture* t = it->second.texture.get()) t->setRendererData(key_, nullptr);
    bytes_ -= it->second.bytes;
    entries_.erase(it);
}

void TextureCopies::makeRoom(size_t bytes) {
    // Copies of textures that went have gone with them.
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.texture.alive()) {
            ++it;
        } else {
            bytes_ -= it->second.bytes;
            it = entries_.erase(it);
        }
    }
    if (bytes_ + bytes <= budget_) return;
    // Oldest first, then by key, so every run of a script keeps the same copies.
    std::vector<std::pair<uint64_t, const Texture*>> idle;
    for (const auto& [t, e] : entries_) {
        if (e.used < frame_) idle.emplace_back(e.used, t);
    }
    std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->key() < b.second->key();
    });
    for (const auto& [used, t] : idle) {
        if (bytes_ + bytes <= budget_) break;
        forget(entries_.find(t));
    }
}

void TextureCopies::endFrame() {
    // Nothing goes here but when room is made: a check that draws a screen's nodes one per
    // frame must not drop, frame after frame, the copies the next node draws from.
    ++frame_;
}

}  // namespace eng
