/*
 * Stages the three texts of a map as new files, stores a record of their sizes and hashes, then
 * moves them over the old ones; the check reads that record back and completes or discards what it
 * finds. Both entry points take their file names from Stage_Map_File_Names and share one record
 * per stage. Saving runs the check first, and the order new files, record, renames must hold,
 * because the check judges by the record alone which files belong together.
 */
#include "Stage_Map_Set.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "Atomic_File.h"
#include "Stage_Map_Writer.h"

namespace {

const char kNew[] = ".new";

struct File_Mark {
    std::string name;
    size_t size = 0;
    uint64_t hash = 0;
};

// An empty file hashes to the start value, so it still has a definite mark to compare.
uint64_t Hash(const std::string& bytes) {
    uint64_t h = 1469598103934665603ULL;  // FNV-1a
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

// A file that cannot be opened or fails midway gives nothing, while an empty file gives an empty
// string. Check_Stage_Map_Set needs the difference: no record means Whole, an empty record means
// Mixed.
std::optional<std::string> Read_File(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    // A read error ends the loop just as the end of the file does, so the flag is taken before the
    // stream is closed.
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) return std::nullopt;
    return out;
}

std::string Set_Name(const Stage_Map_Names& names) {
    std::string stem = names.Main;
    // The suffix is cut only when something stands before it: "a.txt" gives "a.set", but ".txt"
    // alone gives ".txt.set".
    if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".txt") == 0) stem.resize(stem.size() - 4);
    return stem + ".set";
}

std::string Record_Of(const std::vector<File_Mark>& marks) {
    std::string out;
    // A name of 255 characters, a size of 20 digits, 16 hash digits, two tabs and CR LF make 295
    // characters, so the longest line Parse_Record accepts fits.
    char line[320];
    for (const File_Mark& m : marks) {
        std::snprintf(line, sizeof line, "%s\t%zu\t%016llx\r\n", m.name.c_str(), m.size, static_cast<unsigned long long>(m.hash));
        out += line;
    }
    return out;
}

// The record's three lines; nothing when it is missing or not one.
std::optional<std::vector<File_Mark>> Parse_Record(const std::string& text) {
    std::vector<File_Mark> marks;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find("\r\n", pos);
        // A last line without its CR LF is taken as a cut record and the whole text is refused.
        if (end == std::string::npos) return std::nullopt;
        const std::string line = text.substr(pos, end - pos);
        pos = end + 2;
        char name[256];
        size_t size = 0;
        unsigned long long hash = 0;
        if (std::sscanf(line.c_str(), "%255[^\t]\t%zu\t%llx", name, &size, &hash) != 3) return std::nullopt;
        marks.push_back({name, size, static_cast<uint64_t>(hash)});
    }
    if (marks.size() != 3) return std::nullopt;
    return marks;
}

// The size is compared first, so only a file of the right length is hashed.
bool Matches(const std::optional<std::string>& bytes, const File_Mark& mark) {
    return bytes && bytes->size() == mark.size && Hash(*bytes) == mark.hash;
}

// The record itself stays. Files that are not there make remove fail, which is ignored.
void Remove_Leftovers(const std::string& folder, const Stage_Map_Names& names) {
    for (const std::string* n : {&names.Main, &names.Direction, &names.Area}) {
        std::remove((folder + *n + kNew).c_str());
        std::remove((folder + *n + kNew + ".tmp").c_str());
    }
    std::remove((folder + Set_Name(names) + ".tmp").c_str());
}

void Append(std::string* error, const std::string& what) {
    if (!error) return;
    if (!error->empty()) *error += "; ";
    *error += what;
}

}  // namespace

Map_Set_State Check_Stage_Map_Set(const std::string& folder, int32_t number, bool event, std::string* detail) {
    if (detail) detail->clear();
    const Stage_Map_Names names = Stage_Map_File_Names(number, event);
    const std::optional<std::string> record_text = Read_File(folder + Set_Name(names));
    const std::optional<std::vector<File_Mark>> record =
        record_text ? Parse_Record(*record_text) : std::optional<std::vector<File_Mark>>();
    if (!record) {
        if (record_text) Append(detail, Set_Name(names) + " is not a set record");
        Remove_Leftovers(folder, names);
        return record_text ? Map_Set_State::Mixed : Map_Set_State::Whole;
    }
    bool finished = false, mixed = false;
    for (const File_Mark& m : *record) {
        const std::string path = folder + m.name;
        // A file already in place is tested before its new copy, so a rename done before the cut
        // counts as done.
        if (Matches(Read_File(path), m)) continue;
        if (Matches(Read_File(path + kNew), m) && Atomic_File_Rename(path + kNew, path)) {
            finished = true;
            continue;
        }
        // The loop goes on so that `detail` names the other strays too; one of them outweighs any
        // finished rename.
        mixed = true;
        Append(detail, m.name);
    }
    Remove_Leftovers(folder, names);
    return mixed ? Map_Set_State::Mixed : finished ? Map_Set_State::Finished : Map_Set_State::Whole;
}

bool Write_Stage_Map_Set(const Stage_Map& map, const std::string& folder, int32_t number, bool event, std::string* error) {
    if (error) error->clear();
    // What an earlier save left half done is settled first, so its new files are not taken
    // for this one's.
    Check_Stage_Map_Set(folder, number, event);
    const Stage_Map_Text text = Format_Stage_Map(map);
    const Stage_Map_Names names = Stage_Map_File_Names(number, event);
    const std::string* bodies[3] = {&text.Main, &text.Direction, &text.Area};
    const std::string* files[3] = {&names.Main, &names.Direction, &names.Area};
    std::vector<File_Mark> marks;
    for (int i = 0; i < 3; ++i) {
        std::string why;
        if (!Atomic_Write_File(folder + *files[i] + kNew, bodies[i]->data(), bodies[i]->size(), &why)) {
            Append(error, *files[i] + ": " + why);
            Remove_Leftovers(folder, names);
            return false;
        }
        marks.push_back({*files[i], bodies[i]->size(), Hash(*bodies[i])});
    }
    const std::string record = Record_Of(marks);
    std::string why;
    if (!Atomic_Write_File(folder + Set_Name(names), record.data(), record.size(), &why)) {
        Append(error, Set_Name(names) + ": " + why);
        Remove_Leftovers(folder, names);
        return false;
    }
    bool ok = true;
    for (const std::string* n : files) {
        // A failed rename keeps its new file and the loop goes on, because the next check needs
        // that file to finish the save.
        if (!Atomic_File_Rename(folder + *n + kNew, folder + *n, &why)) {
            Append(error, *n + ": " + why + " (the save is finished when the stage is next opened)");
            ok = false;
        }
    }
    return ok;
}
