/*
 * Replaces files by way of a temporary sibling, so a reader of the target path finds either the
 * old bytes or the new ones. Atomic_Write_File runs open, write, sync, close and rename in that
 * order, and each failure up to the rename goes through Fail, which deletes the temporary file.
 * Both the write and the plain rename end in Synced, which makes the new folder entry durable. The
 * state shared between calls is the fault hook, asked through Faulted before each step.
 */
#include "Atomic_File.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// Guards g_hook. It stays locked while the hook runs, so a hook must not write files through these
// functions or replace itself: the mutex is not recursive.
std::mutex g_hookMutex;
Atomic_File_Fault_Hook g_hook;

bool Faulted(Atomic_File_Step step, size_t offset) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    return g_hook && g_hook(step, offset);
}

// Takes the error code by value, because close and unlink below may overwrite errno. An fd of -1
// means there is no descriptor to close, and an err of 0 gives the plain text "failed".
bool Fail(std::string* error, const char* step, int err, int fd, const std::string& tmp) {
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    if (error) *error = std::string(step) + ": " + (err ? std::strerror(err) : "failed");
    return false;
}

// Writes in chunks so a fault can be injected part-way through a file.
constexpr size_t kChunk = 512;

const char kTmp[] = ".tmp";

// "save/a.dat" gives "save", "a.dat" gives "." and "/a.dat" gives "/", so the result can be opened
// as a folder in each case.
std::string Folder_Of(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A renamed file is only durable once its folder's entry is on disk.
bool Sync_Folder(const std::string& folder, int* err) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        *err = errno;
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    *err = ok ? 0 : errno;
    // A file system that cannot sync a folder gives nothing more to wait for.
    if (!ok && (*err == EINVAL || *err == ENOTSUP)) ok = true;
    ::close(fd);
    return ok;
}

// The folder of a file just renamed into place, synced.
bool Synced(const std::string& path, size_t offset, std::string* error) {
    // Stays 0 when the hook fails the step, and the message then reads "folder sync: failed".
    int err = 0;
    if (Faulted(Atomic_File_Step::Sync_Folder, offset) || !Sync_Folder(Folder_Of(path), &err)) {
        // The new bytes are in place but may not outlive a power cut: still a failure.
        if (error) *error = std::string("folder sync: ") + (err ? std::strerror(err) : "failed");
        return false;
    }
    return true;
}

}  // namespace

void Atomic_File_Set_Fault_Hook(Atomic_File_Fault_Hook hook) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_hook = std::move(hook);
}

// A size of 0 skips the loop and produces an empty file. Two writes to the same path must not
// overlap, since they would share one temporary file.
bool Atomic_Write_File(const std::string& path, const void* data, size_t size, std::string* error) {
    const std::string tmp = path + kTmp;
    if (Faulted(Atomic_File_Step::Open, 0)) return Fail(error, "open", EIO, -1, tmp);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, "open", errno, -1, tmp);

    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t done = 0;
    while (done < size) {
        if (Faulted(Atomic_File_Step::Write, done)) return Fail(error, "write", EIO, fd, tmp);
        // 1200 bytes go out as 512, 512 and 176, with the hook asked at offsets 0, 512 and 1024.
        // After a short write the next chunk starts where that one stopped.
        size_t want = size - done < kChunk ? size - done : kChunk;
        ssize_t n = ::write(fd, bytes + done, want);
        if (n < 0 && errno == EINTR) continue;
        // A result of zero counts as an I/O error; carrying on would repeat the same write without
        // progress.
        if (n <= 0) return Fail(error, "write", n < 0 ? errno : EIO, fd, tmp);
        done += static_cast<size_t>(n);
    }
    // The bytes went out through write itself, with no user-space buffer to empty, so this step
    // exists for the hook alone.
    if (Faulted(Atomic_File_Step::Flush, size)) return Fail(error, "flush", EIO, fd, tmp);
    if (Faulted(Atomic_File_Step::Sync, size) || ::fsync(fd) != 0) return Fail(error, "sync", errno, fd, tmp);
    if (Faulted(Atomic_File_Step::Close, size)) return Fail(error, "close", EIO, fd, tmp);
    // Passes -1 because the descriptor was already given to close; closing the number again could
    // hit a file another thread has just opened.
    if (::close(fd) != 0) return Fail(error, "close", errno, -1, tmp);
    if (Faulted(Atomic_File_Step::Rename, size) || std::rename(tmp.c_str(), path.c_str()) != 0) {
        return Fail(error, "rename", errno, -1, tmp);
    }
    return Synced(path, size, error);
}

// Unlike a failed write, a failed rename leaves the source file where it is, so the caller can try
// again.
bool Atomic_File_Rename(const std::string& from, const std::string& to, std::string* error) {
    errno = 0;
    if (Faulted(Atomic_File_Step::Rename, 0) || std::rename(from.c_str(), to.c_str()) != 0) {
        if (error) *error = std::string("rename: ") + (errno ? std::strerror(errno) : "failed");
        return false;
    }
    return Synced(to, 0, error);
}

int Atomic_File_Remove_Leftovers(const std::string& folder) {
    // No folder named: nothing of ours to look at.
    if (folder.empty()) return 0;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    std::string base = folder;
    if (!base.empty() && base.back() != '/') base += '/';
    // sizeof counts the terminating zero, so n is 4. A file called just ".tmp" is skipped below,
    // while "a.tmp" matches.
    const size_t n = sizeof kTmp - 1;
    int removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.size() <= n || name.compare(name.size() - n, n, kTmp) != 0) continue;
        struct stat st;
        const std::string path = base + name;
        // lstat does not follow links, so symbolic links and folders whose names end in ".tmp" are
        // left alone.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}
