// Files: the package's assets through search paths, and the app's writable folder.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Files {
public:
    virtual ~Files() = default;

    void setAssetRoot(const std::string& dir);  // replaces every root
    std::string assetRoot() const;              // the first root
    // Further roots, searched after the first in order (the packaged texts live in the source
    // tree, the generated art in the build tree).
    void addAssetRoot(const std::string& dir);
    std::vector<std::string> assetRoots() const;
    void setSearchPaths(const std::vector<std::string>& paths);  // relative to the asset root
    std::vector<std::string> searchPaths() const;
    void setWritablePath(const std::string& dir);  // stored with a trailing '/'
    std::string writablePath() const;

    // An absolute path is taken as it is; a name is looked up, for each root, in each search
    // path and then in the root itself.
    // Empty when nothing exists.
    std::string fullPath(const std::string& name) const;
    bool exists(const std::string& nameOrPath) const;
    std::optional<std::vector<uint8_t>> readAll(const std::string& nameOrPath) const;
    // Changes whenever the roots or search paths do (and differs between Files objects), so
    // a path found can be kept while it stays.
    uint64_t generation() const { return generation_.load(std::memory_order_acquire); }

private:
    void changed();
    std::atomic<uint64_t> generation_{next()};
    static uint64_t next();
    mutable std::mutex m_;
    std::vector<std::string> roots_{"."};
    std::vector<std::string> search_;
    std::string writable_ = "./";
};

}  // namespace eng
