#include "Save_File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "Atomic_File.h"
#include "Byte_Codec.h"
#include "Global_Func.h"
#include "engine/log.h"

bool Save_File_Read(const char* name, size_t size, std::vector<uint8_t>& data) {
    data.clear();
    FILE* f = std::fopen(g_Get_File_Path(name).c_str(), "rb");
    if (!f) return false;
    // One byte past the layout tells an oversized file from a whole one.
    data.resize(size + 1);
    size_t got = std::fread(data.data(), 1, data.size(), f);
    std::fclose(f);
    data.resize(got < size ? got : size);
    if (got > size) {
        eng::log("===>> %s : longer than %zu bytes, the rest is ignored", name, size);
    } else if (got < size) {
        eng::log("===>> %s : %zu of %zu bytes, the rest keeps its values", name, got, size);
    }
    return true;
}

bool Save_File_Write(const char* name, const Byte_Writer& bytes, int tries) {
    const std::string path = g_Get_File_Path(name);
    std::string error;
    for (int i = 0; i < tries; ++i) {
        if (Atomic_Write_File(path, bytes.Data().data(), bytes.Size(), &error)) return true;
    }
    eng::log("===>> %s : not saved (%s)", name, error.c_str());
    return false;
}

// ---- kept files ----

namespace {

const char kSum[] = ".sum";
const char kPrev[] = ".prev";
const char kSum_Magic[4] = {'Q', 'S', 'U', 'M'};
constexpr int kSum_Entries = 3;  // the new content, the one it replaces, the previous version
constexpr size_t kSum_Size = 4 + kSum_Entries * 16 + 4;
constexpr size_t kRead_Max = 64 * 1024;  // no save file comes near it

enum class Raw { Missing, Not_A_File, Read };

// The whole file, whatever its size (up to a bound that no save file reaches).
Raw Read_Raw(const std::string& path, std::vector<uint8_t>& out) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? Raw::Missing : Raw::Not_A_File;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Raw::Not_A_File;
    }
    uint8_t buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return Raw::Not_A_File;
        }
        if (n == 0) break;
        out.insert(out.end(), buf, buf + n);
        if (out.size() > kRead_Max) break;
    }
    ::close(fd);
    return Raw::Read;
}

struct Sum_Entry {
    bool used = false;
    uint32_t size = 0, crc = 0;
    Save_Mark mark;
};

struct Sums {
    bool valid = false;
    Sum_Entry entry[kSum_Entries];

    // The mark of the entry that describes these bytes; false when none does.
    bool Find(const std::vector<uint8_t>& bytes, Save_Mark* mark) const {
        const uint32_t crc = Crc32(bytes.data(), bytes.size());
        for (const Sum_Entry& e : entry) {
            if (e.used && e.size == bytes.size() && e.crc == crc) {
                if (mark) *mark = e.mark;
                return true;
            }
        }
        return false;
    }
};

Sums Read_Sums(const char* name) {
    Sums s;
    std::vector<uint8_t> data;
    const Raw raw = Read_Raw(g_Get_File_Path(name) + kSum, data);
    if (raw == Raw::Missing) return s;
    Byte_Reader r(data);
    char magic[4] = {0, 0, 0, 0};
    r.Bytes(magic, 4);
    for (Sum_Entry& e : s.entry) {
        r.U32(e.size);
        r.U32(e.crc);
        r.U32(e.mark.purchase);
        r.U32(e.mark.daily_bonus);
        e.used = e.size != 0 || e.crc != 0;
    }
    uint32_t own = 0;
    r.U32(own);
    // A damaged checksum file proves nothing either way: the file is judged by its check alone.
    if (raw != Raw::Read || data.size() != kSum_Size || std::memcmp(magic, kSum_Magic, 4) != 0 ||
        own != Crc32(data.data(), kSum_Size - 4)) {
        eng::log("===>> %s%s : damaged, not used", name, kSum);
        return Sums();
    }
    s.valid = true;
    return s;
}

void Put_Entry(Byte_Writer& w, const std::vector<uint8_t>* bytes, const Save_Mark& mark) {
    w.U32(bytes ? static_cast<uint32_t>(bytes->size()) : 0);
    w.U32(bytes ? Crc32(bytes->data(), bytes->size()) : 0);
    w.U32(bytes ? mark.purchase : 0);
    w.U32(bytes ? mark.daily_bonus : 0);
}

// Renames a damaged file (or whatever stands in its place) out of the way, keeping it.
void Move_Aside(const char* name, const std::string& path, const char* why) {
    for (int n = 1; n < 10000; ++n) {
        const std::string aside = path + ".bad-" + std::to_string(n);
        struct stat st;
        if (::lstat(aside.c_str(), &st) == 0) continue;
        if (std::rename(path.c_str(), aside.c_str()) == 0) {
            eng::log("===>> %s : %s, moved aside as %s", name, why, aside.substr(aside.rfind('/') + 1).c_str());
        } else {
            eng::log("===>> %s : %s, and it cannot be moved aside", name, why);
        }
        return;
    }
}

// Why these bytes cannot be used; null when they can.
const char* Judge(const std::vector<uint8_t>& bytes, size_t size, Kept_Check check, const Sums& sums, Save_Mark* mark) {
    if (bytes.size() != size) return "wrong size";
    if (sums.valid && !sums.Find(bytes, mark)) return "checksum does not match";
    if (check && !check(bytes)) return "value out of range";
    return nullptr;
}

}  // namespace

Kept_Source Kept_File_Read(const char* name, size_t size, Kept_Check check, std::vector<uint8_t>& data, Save_Mark* mark,
                           bool usePrevious) {
    data.clear();
    Save_Mark found;
    const Sums sums = Read_Sums(name);
    const std::string path = g_Get_File_Path(name);

    std::vector<uint8_t> bytes;
    const Raw raw = Read_Raw(path, bytes);
    bool lost = false;
    if (raw != Raw::Missing) {
        const char* why = raw == Raw::Not_A_File ? "not a readable file" : Judge(bytes, size, check, sums, &found);
        if (!why) {
            data = bytes;
            if (mark) *mark = found;
            return Kept_Source::Current;
        }
        Move_Aside(name, path, why);
        lost = true;
    }
    if (!usePrevious) return lost ? Kept_Source::Lost : Kept_Source::None;

    const std::string prevPath = path + kPrev;
    const Raw prevRaw = Read_Raw(prevPath, bytes);
    if (prevRaw == Raw::Missing) return lost ? Kept_Source::Lost : Kept_Source::None;
    const std::string prevName = std::string(name) + kPrev;
    const char* why = prevRaw == Raw::Not_A_File ? "not a readable file" : nullptr;
    if (!why && bytes.size() != size) why = "wrong size";
    if (!why && check && !check(bytes)) why = "value out of range";
    if (why) {
        Move_Aside(prevName.c_str(), prevPath, why);
        return Kept_Source::Lost;
    }
    // A previous version that no checksum describes was written by no completed save that
    // this one knows of: it holds nothing marked.
    if (!sums.valid || !sums.Find(bytes, &found)) found = Save_Mark();
    eng::log("===>> %s : the previous good version is loaded", name);
    data = bytes;
    if (mark) *mark = found;
    return Kept_Source::Previous;
}

bool Kept_File_Write(const char* name, const Byte_Writer& bytes, const Save_Mark& mark, int tries) {
    const std::string path = g_Get_File_Path(name);
    const std::string prevPath = path + kPrev;
    const std::vector<uint8_t>& next = bytes.Data();
    std::string error;
    for (int attempt = 0; attempt < tries; ++attempt) {
        const Sums sums = Read_Sums(name);
        // What the file holds now, when it is good, becomes the previous version.
        std::vector<uint8_t> now;
        Save_Mark nowMark;
        const Raw nowRaw = Read_Raw(path, now);
        if (nowRaw == Raw::Not_A_File) Move_Aside(name, path, "not a readable file");
        // Without checksums only a file of the layout's size counts as good.
        const bool haveNow = nowRaw == Raw::Read && (sums.valid ? sums.Find(now, &nowMark) : now.size() == next.size());

        std::vector<uint8_t> prev;
        bool havePrev = Read_Raw(prevPath, prev) == Raw::Read;
        if (haveNow && (!havePrev || prev != now)) {
            if (Atomic_Write_File(prevPath, now.data(), now.size(), &error)) {
                prev = now;
                havePrev = true;
            } else {
                eng::log("===>> %s%s : not saved (%s)", name, kPrev, error.c_str());
                havePrev = Read_Raw(prevPath, prev) == Raw::Read;
            }
        }
        Save_Mark prevMark;
        if (haveNow && havePrev && prev == now) {
            prevMark = nowMark;
        } else if (havePrev && !(sums.valid && sums.Find(prev, &prevMark))) {
            prevMark = Save_Mark();
        }

        Byte_Writer w;
        w.Bytes(kSum_Magic, 4);
        Put_Entry(w, &next, mark);
        Put_Entry(w, haveNow ? &now : nullptr, nowMark);
        Put_Entry(w, havePrev ? &prev : nullptr, prevMark);
        w.U32(Crc32(w.Data().data(), w.Size()));
        // The checksums go first: while the new bytes are not in place, the old ones still match.
        if (!Atomic_Write_File(path + kSum, w.Data().data(), w.Size(), &error)) {
            error = std::string(kSum + 1) + " " + error;
            continue;
        }
        if (Atomic_Write_File(path, next.data(), next.size(), &error)) return true;
    }
    eng::log("===>> %s : not saved (%s)", name, error.c_str());
    return false;
}
