/*
 * Finds files by trying the roots and search paths in order, and reads them whole. exists and
 * readAll both go through fullPath, so they agree on which file a name means. One mutex guards the
 * roots, search paths and writable folder; each change to the roots or search paths also publishes
 * a new generation number, which tells callers to drop paths they kept.
 */
#include "engine/files.h"

#include <sys/stat.h>

#include <cstdio>

namespace eng {

namespace {
bool isFile(const std::string& p) {
    struct stat st {};
    return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
std::string join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (a.back() == '/') return a + b;
    return a + "/" + b;
}
}  // namespace

uint64_t Files::next() {
    // One counter serves all Files objects, so two of them do not publish the same number. The
    // first is 1, which leaves 0 free to mean "not looked up".
    static std::atomic<uint64_t> last{0};
    return ++last;
}

void Files::changed() { generation_.store(next(), std::memory_order_release); }

void Files::setAssetRoot(const std::string& dir) {
    std::lock_guard<std::mutex> lock(m_);
    // An empty dir becomes ".", so roots_ keeps at least one entry, which assetRoot's front()
    // needs.
    roots_.assign(1, dir.empty() ? "." : dir);
    changed();
}

std::string Files::assetRoot() const {
    std::lock_guard<std::mutex> lock(m_);
    return roots_.front();
}

void Files::addAssetRoot(const std::string& dir) {
    std::lock_guard<std::mutex> lock(m_);
    if (!dir.empty()) roots_.push_back(dir);
    changed();
}

std::vector<std::string> Files::assetRoots() const {
    std::lock_guard<std::mutex> lock(m_);
    return roots_;
}

void Files::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(m_);
    search_ = paths;
    changed();
}

std::vector<std::string> Files::searchPaths() const {
    std::lock_guard<std::mutex> lock(m_);
    return search_;
}

void Files::setWritablePath(const std::string& dir) {
    std::lock_guard<std::mutex> lock(m_);
    writable_ = dir;
    if (writable_.empty() || writable_.back() != '/') writable_ += '/';
}

std::string Files::writablePath() const {
    std::lock_guard<std::mutex> lock(m_);
    return writable_;
}

std::string Files::fullPath(const std::string& name) const {
    if (name.empty()) return {};
    if (name[0] == '/') return isFile(name) ? name : std::string();
    std::lock_guard<std::mutex> lock(m_);
    for (const std::string& root : roots_) {
        for (const std::string& sp : search_) {
            // With roots a and b, search path hd and name x.png the order is a/hd/x.png, a/x.png,
            // b/hd/x.png, b/x.png.
            std::string p = join(join(root, sp), name);
            if (isFile(p)) return p;
        }
        std::string p = join(root, name);
        if (isFile(p)) return p;
    }
    return {};
}

bool Files::exists(const std::string& nameOrPath) const { return !fullPath(nameOrPath).empty(); }

std::optional<std::vector<uint8_t>> Files::readAll(const std::string& nameOrPath) const {
    std::string p = fullPath(nameOrPath);
    if (p.empty()) return std::nullopt;
    FILE* f = std::fopen(p.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<uint8_t> out;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    // fread returns 0 at the end and on an error alike. An error drops the partial data, while an
    // empty file gives an empty vector.
    bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) return std::nullopt;
    return out;
}

}  // namespace eng
