/*
 * Parses the three texts of a stage into a Stage_Map and collects what is wrong with them on the
 * way. Map_Lines hands out one line at a time, splits it into fields and files the reports; the
 * Read_ functions ask it for lines in the fixed order of each file. The main file has to come
 * first, because its area count drives the loops over the other two. Bad input does not stop the
 * reading: a substitute value is stored and the next line is taken. After a misplaced line the
 * reading still goes on, but further reports for that file are dropped.
 */
#include "Stage_Map_Reader.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Global_Func.h"

// Stores a value even when the field is bad; the result only says whether the text was a plain
// number. "12x" stores 12 and " 7" stores 7, both returning false; an empty or null field stores 0
// and returns false. A leading plus or minus sign is accepted.
bool Read_Decimal(const char* field, int32_t* value) {
    int64_t v = 0;
    bool clean = true;
    const char* p = field ? field : "";
    while (*p && std::isspace(static_cast<unsigned char>(*p))) {
        ++p;
        clean = false;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    const char* digits = p;
    while (*p >= '0' && *p <= '9') {
        // Stop growing once past the 32-bit range; the value saturates below.
        if (v <= 0x80000000LL) v = v * 10 + (*p - '0');
        ++p;
    }
    if (p == digits || *p) clean = false;
    // The sign goes on before the range checks, so -2147483648 is still accepted while 2147483648
    // saturates to 2147483647 and counts as not clean.
    if (negative) v = -v;
    if (v > INT32_MAX) {
        v = INT32_MAX;
        clean = false;
    }
    if (v < INT32_MIN) {
        v = INT32_MIN;
        clean = false;
    }
    if (value) *value = static_cast<int32_t>(v);
    return clean;
}

namespace {

// The buffer size includes the closing zero, so a line keeps at most 1023 bytes.
const size_t kLineSize = 1024;
const int kFieldSlots = 16;
const int kProblemsPerFile = 40;

const char* const kTargetLabels = "Target_Type_0\tTarget_Count_0\tTarget_Type_1\tTarget_Count_1\tTarget_Type_2\tTarget_Count_2";
const char* const kHeaderLabels = "Block_Kind_Count\tMove_Count\tRank_Score_1\tRank_Score_2\tRank_Score_3";

// One file read line by line, with the problems found in it.
class Map_Lines {
public:
    // The line ends are checked before any line is read, so a bare line feed mutes the file before
    // the readers can report its consequences.
    Map_Lines(const Map_Text& text, Map_File file, Map_Problems* problems) : text_(text), file_(file), problems_(problems) {
        line_[0] = 0;
        Check_Line_Ends();
    }

    // The next line; false (and an empty line) once past the end of the file.
    bool Next() {
        // Counts on even past the end, so a report about a file that stops early names the line
        // where the missing text should have been.
        ++no_;
        // Has to be settled before the read, which moves pos_. An empty line inside the file still
        // counts as present.
        present_ = text_.Present && pos_ < text_.Size;
        size_t before = pos_;
        g_Get_Line(text_.Data, text_.Size, &pos_, line_, sizeof line_);
        // A full buffer alone does not prove a cut, since a line of exactly 1023 bytes fills it
        // too. The length in the file decides: 1023 bytes pass, 1024 are reported.
        if (present_ && std::strlen(line_) == sizeof line_ - 1 && Content_Length(before) > sizeof line_ - 1) {
            Report(Map_Severity::Warning, -1, -1, -1, "the line is longer than %d bytes and is cut there. Shorten the line.",
                   int(sizeof line_ - 1));
        }
        // Marks the split of the previous line as stale; without this Fields() would go on
        // returning the old fields.
        nf_ = -1;
        return present_;
    }

    // Next(), and one report when the file ends where a line is still needed.
    bool Expect(int area, const char* where) {
        if (Next()) return true;
        // Readers keep asking for lines after the end, so only the first failure is reported.
        if (!ended_) {
            ended_ = true;
            const char* effect = file_ == Map_File::Direction ? "the cells it does not cover fall down (204)"
                                 : file_ == Map_File::Area    ? "the entries and lists it does not reach are empty"
                                                              : "everything missing reads as empty lines (zeros)";
            Report(Map_Severity::Error, area, -1, -1, "the file ends inside %s; %s. Write the file again completely.", where,
                   effect);
        }
        return false;
    }

    // Splits the current line on first use and keeps the result until Next(). The count includes
    // fields beyond the kFieldSlots that are stored, so Want_Fields can name the true number.
    int Fields() {
        if (nf_ >= 0) return nf_;
        // The split works on a copy, because Line(), Want_Line and the search for spaces need the
        // line as it was read.
        std::memcpy(split_, line_, sizeof split_);
        nf_ = 0;
        char* save = nullptr;
        for (char* f = g_Next_Field(split_, &save); f; f = g_Next_Field(nullptr, &save)) {
            if (nf_ < kFieldSlots) field_[nf_] = f;
            ++nf_;
        }
        return nf_;
    }

    // Gives an empty string rather than null for a field that is missing or beyond the stored
    // slots, so callers can compare it without a check.
    const char* Field(int i) { return i < Fields() && i < kFieldSlots ? field_[i] : ""; }

    // Field i as a number: missing reads 0, and a field that is not a number is reported.
    int32_t Int(int i, int area, int col = -1, int row = -1) {
        int32_t v = 0;
        // A missing field is not reported here; the wrong number of fields is reported by
        // Want_Fields or Read_Grid.
        if (i >= Fields()) return 0;
        if (!Read_Decimal(Field(i), &v)) {
            Report(Map_Severity::Error, area, col, row,
                   "field %d \"%s\" is not a plain number and reads as %d. Write a decimal number%s.", i + 1,
                   Short(Field(i)).c_str(), v, Has_Space(Field(i)) ? " (fields are separated by TAB, not spaces)" : "");
        }
        return v;
    }

    // A map code or list byte: the low 8 bits of the number.
    uint8_t Byte(int i, int area, int col, int row, const char* what) {
        // The value wraps and is not clamped: 260 is stored as 4 and -1 as 255, each with a
        // report.
        int32_t v = Int(i, area, col, row);
        if (v < 0 || v > 255) {
            Report(Map_Severity::Error, area, col, row, "%s %d is outside 0..255 and reads as %d. Write a value from 0 to 255.",
                   what, v, int(uint8_t(v)));
        }
        return static_cast<uint8_t>(v);
    }

    // A cell coordinate: its low 8 bits, kept to 0..8.
    uint8_t Cell(int i, int area, const char* what) {
        int32_t v = Int(i, area);
        if (v >= 0 && v <= 8) return static_cast<uint8_t>(v);
        // Wraps first and clamps second, and the order shows in the result: 9 becomes 8, 256
        // becomes 0, and -1 becomes 255 and then 8.
        uint8_t low = static_cast<uint8_t>(v);
        uint8_t read = low > 8 ? 8 : low;
        Report(Map_Severity::Error, area, -1, -1, "%s %d is outside 0..8 and is read as %d. Use 0 to 8.", what, v, int(read));
        return read;
    }

    // Silent for a line past the end, which Expect has already reported. It changes nothing: the
    // reader goes on with whatever fields there are.
    void Want_Fields(int want, int area, const char* what) {
        if (!present_ || Fields() == want) return;
        Report(Map_Severity::Error, area, -1, -1, "%s holds %d fields but has %d%s. Write %d fields separated by one TAB.", what,
               want, Fields(), Has_Space(line_) ? " (spaces do not separate fields)" : "", want);
    }

    // Tells a bad separator from a wrong line. With the label "Area", the text "Area 3" written
    // with a space is still the right line, so later reports stay on. "Area_Mask_Total" has an
    // underscore at that position, so the lines have shifted and the rest of the file is muted.
    void Want_Label(const char* label, int area) {
        if (!present_ || std::strcmp(Field(0), label) == 0) return;
        size_t len = std::strlen(label);
        if (std::strncmp(Field(0), label, len) == 0 && Field(0)[len] == ' ') {
            Report(Map_Severity::Error, area, -1, -1,
                   "\"%s\" is followed by a space, but spaces do not separate fields: the game splits fields at TAB "
                   "only, so its value is not read. Write a TAB after \"%s\".",
                   label, label);
            return;
        }
        Report(Map_Severity::Error, area, -1, -1,
               "expected the label \"%s\" but found \"%s\"; the lines of the file are out of place from here. "
               "Write \"%s\", a TAB and its value.",
               label, Short(Field(0)).c_str(), label);
        Out_Of_Place();
    }

    // Everything after a misplaced line would only repeat it.
    void Out_Of_Place() {
        // Call it straight after the Report it refers to: the flag goes on the last problem in the
        // list. The check on muted_ keeps a second misplaced line from flagging anything, as its
        // own report was dropped.
        if (problems_ && !muted_ && !problems_->empty() && problems_->back().File == file_) {
            problems_->back().Out_Of_Place = true;
        }
        muted_ = true;
    }

    // Compares the whole line, tabs included. A mismatch is reported but does not count as out of
    // place, so the next line is read as if this one had matched.
    void Want_Line(const char* exact, int area, const char* what) {
        if (!present_ || std::strcmp(line_, exact) == 0) return;
        Report(Map_Severity::Error, area, -1, -1, "the line should be %s. Write it exactly, with one TAB between labels.", what);
    }

    // Counts what is left after the last area; those lines are not read.
    void Check_Left_Over() {
        int extra = 0, first = 0;
        // Blank lines are not counted, but the loop goes on past them because text may still
        // follow.
        while (Next()) {
            if (line_[0]) {
                if (!first) first = no_;
                ++extra;
            }
        }
        if (extra) {
            // Reports carry no_ as their line, so it is set back to the first leftover line. This
            // has to be the last use of the object, since the line count no longer fits pos_
            // afterwards.
            no_ = first;
            Report(Map_Severity::Warning, -1, -1, -1,
                   "%d more line%s after the last area %s not read. Remove them, or raise the area count if an area is missing.",
                   extra, extra == 1 ? "" : "s", extra == 1 ? "is" : "are");
        }
    }

    // Lists up to kProblemsPerFile problems. With 40 listed, the 41st is replaced by a note that
    // takes its severity, and later ones can only raise the note to an error. The format attribute
    // counts the hidden this pointer, which makes fmt argument 6.
    void Report(Map_Severity severity, int area, int col, int row, const char* fmt, ...) __attribute__((format(printf, 6, 7))) {
        // A null list means reading without reporting; the values read are the same either way.
        if (!problems_ || muted_) return;
        if (reported_ == kProblemsPerFile) {
            ++reported_;
            Add(severity, -1, -1, -1, "more problems in this file are not listed. Fix the ones above first.");
            // Kept as an index because a pointer into the vector would go stale when it grows.
            note_ = problems_->size() - 1;
            return;
        }
        if (reported_ > kProblemsPerFile) {
            // The note stands for what it hides: an error among them makes it an error.
            if (severity == Map_Severity::Error) (*problems_)[note_].Severity = Map_Severity::Error;
            return;
        }
        ++reported_;
        char buf[512];
        va_list ap;
        va_start(ap, fmt);
        // Text beyond 511 characters is cut, not overrun.
        std::vsnprintf(buf, sizeof buf, fmt, ap);
        va_end(ap);
        Add(severity, area, col, row, buf);
    }

    const char* Line() const { return line_; }
    int Line_No() const { return no_; }
    bool Present() const { return present_; }

private:
    void Add(Map_Severity severity, int area, int col, int row, const char* text) {
        Map_Problem p;
        p.Severity = severity;
        p.File = file_;
        p.Line = no_;
        p.Area = area;
        p.Col = col;
        p.Row = row;
        p.Text = text;
        problems_->push_back(p);
    }

    // A line feed without its CR makes the rest of the file one line; reported once, and
    // the rest of that file's problems would only repeat it, so they are left out.
    void Check_Line_Ends() {
        if (!text_.Present) return;
        int line = 1;
        bool lone_cr = false;
        for (size_t i = 0; i < text_.Size; ++i) {
            char c = text_.Data[i];
            if (c == '\r') {
                if (i + 1 < text_.Size && text_.Data[i + 1] == '\n') {
                    // Steps over the LF of a CR LF pair, which would otherwise be taken for a bare
                    // line feed on the next turn.
                    ++i;
                } else if (!lone_cr) {
                    lone_cr = true;
                    no_ = line;
                    Report(Map_Severity::Warning, -1, -1, -1,
                           "the line ends with CR alone; the game accepts it, but write CR LF line ends.");
                }
                ++line;
            } else if (c == '\n') {
                no_ = line;
                Report(Map_Severity::Error, -1, -1, -1,
                       "a line feed without a carriage return: the game ends lines only at CR, so the text up to the next "
                       "CR reads as one line. Save the file with CR LF line ends (and keep it binary in git).");
                Out_Of_Place();
                break;
            }
        }
        no_ = 0;
    }

    // Length of the line between before and pos_ without its line end. LF is taken off ahead of CR
    // because it comes last, and the comparisons with before keep an empty line from running into
    // the one in front of it.
    size_t Content_Length(size_t before) const {
        size_t end = pos_;
        if (end > before && text_.Data[end - 1] == '\n') --end;
        if (end > before && text_.Data[end - 1] == '\r') --end;
        return end - before;
    }

    static bool Has_Space(const char* s) { return std::strchr(s, ' ') != nullptr; }

    // Makes file text fit for a message: at most 24 bytes, control characters shown as a question
    // mark. One byte goes out for each byte read, so a source longer than the result was cut and
    // gets dots.
    static std::string Short(const char* s) {
        std::string out;
        for (const char* p = s; *p && out.size() < 24; ++p) {
            unsigned char c = static_cast<unsigned char>(*p);
            out += (c < 32 || c == 127) ? '?' : static_cast<char>(c);
        }
        if (std::strlen(s) > out.size()) out += "...";
        return out;
    }

    Map_Text text_;
    Map_File file_;
    // May be null, in which case nothing is reported.
    Map_Problems* problems_;
    // Offset in the text at which the next line starts.
    size_t pos_ = 0;
    int no_ = 0;
    bool present_ = false;
    bool ended_ = false;
    bool muted_ = false;
    int reported_ = 0;
    size_t note_ = 0;
    char line_[kLineSize];
    char split_[kLineSize];
    // Pointers into split_, so they hold only until the next line is split.
    char* field_[kFieldSlots] = {};
    // -1 while the current line has not been split; 0 is a real result for a line without fields.
    int nf_ = -1;
};

void Area_Where(char* buf, size_t size, int area) { std::snprintf(buf, size, "area %d", area); }

// Nine lines, the top line (col 8) first; fields from row 0. Missing fields keep the grid's
// current code.
void Read_Grid(Map_Lines& in, Data_SLOT_Info* grid, int area, const char* what, int missing_code) {
    char where[32];
    Area_Where(where, sizeof where, area);
    for (int k = 0; k < MAP_COLS; ++k) {
        // The file runs from the top down, so with nine columns k = 0 fills col 8 and k = 8 fills
        // col 0.
        int col = MAP_COLS - 1 - k;
        // After the end of the file the remaining turns change no cell, and Expect stays quiet
        // after its first report.
        if (!in.Expect(area, where)) continue;
        int n = in.Fields();
        if (n != MAP_ROWS) {
            char effect[48];
            if (n < MAP_ROWS) {
                // missing_code goes into this message only and is not written to the grid, so
                // callers have to pass the code that an untouched cell already holds.
                std::snprintf(effect, sizeof effect, "the missing cells read as %d", missing_code);
            } else {
                std::snprintf(effect, sizeof effect, "the codes after the ninth are ignored");
            }
            in.Report(Map_Severity::Error, area, -1, -1,
                      "the %s line of col %d holds %d code%s and %s. Write 9 codes separated by one TAB%s.", what, col, n,
                      n == 1 ? "" : "s", effect, std::strchr(in.Line(), ' ') ? " (spaces do not separate fields)" : "");
        }
        // Both bounds are needed: a line of 7 codes sets rows 0 to 6 and leaves the rest alone,
        // and a line of 11 must not write past the last row.
        for (int row = 0; row < MAP_ROWS && row < n; ++row) grid->Set(col, row, in.Byte(row, area, col, row, "the code"));
    }
}

void Read_Area_Line(Map_Lines& in, int area, const Stage_Map& map) {
    char where[32];
    Area_Where(where, sizeof where, area);
    if (!in.Expect(area, where)) return;
    in.Want_Label("Area", area);
    in.Want_Fields(2, area, "the area line");
    int32_t slot = in.Int(1, area);
    // Compares with the slot taken from the main file, so that file must have been read already.
    // The value is checked and not stored.
    if (in.Present() && slot != map.Area_Pos[area]) {
        in.Report(Map_Severity::Warning, area, -1, -1,
                  "the area line gives slot %d but the main file puts area %d in slot %d; the game takes the files' areas "
                  "in order and ignores this value. Check that the files belong together and write slot %d.",
                  slot, area, map.Area_Pos[area], map.Area_Pos[area]);
    }
}

// Consumes a line whether or not it matches. On false the caller skips both the creation of the
// layer and its grid lines, so the next read starts right after the line that failed.
bool Read_Marker(Map_Lines& in, int area, const char* marker) {
    char where[32];
    Area_Where(where, sizeof where, area);
    if (!in.Expect(area, where)) return false;
    if (std::strcmp(in.Field(0), marker) == 0) return true;
    in.Report(Map_Severity::Error, area, -1, -1,
              "expected the line %s but found \"%.24s\": that layer is taken as absent and the lines after it are read "
              "out of place. Write %s followed by its nine grid lines.",
              marker, in.Field(0), marker);
    in.Out_Of_Place();
    return false;
}

void Read_Main(Map_Lines& in, Stage_Map* map) {
    Map_Info& h = map->Header;
    // The result is ignored throughout the header: a line past the end is empty, and its fields
    // read as 0.
    in.Expect(-1, "the header");
    in.Want_Line(kTargetLabels, -1, "the six target labels");
    in.Expect(-1, "the header");
    in.Want_Fields(6, -1, "the target line");
    for (int t = 0; t < MAP_TARGET_MAX; ++t) {
        // Type and count alternate on the line: target 0 uses fields 0 and 1, target 2 uses fields
        // 4 and 5.
        h.Target[t].Type = in.Byte(t * 2, -1, -1, -1, "the target type");
        h.Target[t].Count = in.Int(t * 2 + 1, -1);
    }
    in.Expect(-1, "the header");
    in.Want_Line(kHeaderLabels, -1, "the five header labels");
    in.Expect(-1, "the header");
    in.Want_Fields(5, -1, "the header line");
    h.Block_Kind_Count = in.Byte(0, -1, -1, -1, "the colour count");
    h.Moves = in.Int(1, -1);
    for (int i = 0; i < 3; ++i) h.Grade_Score[i] = in.Int(2 + i, -1);

    in.Expect(-1, "the header");
    in.Want_Label("Area_Total", -1);
    in.Want_Fields(2, -1, "the area count line");
    int32_t n = in.Int(1, -1);
    // n is brought into 0 to MAP_AREA_MAX before it is stored, because this reader and the two
    // after it index the area arrays with it.
    if (n > MAP_AREA_MAX) {
        in.Report(Map_Severity::Error, -1, -1, -1,
                  "Area_Total is %d but a stage has at most 6 areas (one per layout slot); only the first 6 are read. "
                  "Remove the extra areas.",
                  n);
        n = MAP_AREA_MAX;
    } else if (n < 1) {
        in.Report(Map_Severity::Error, -1, -1, -1,
                  "Area_Total is %d: the stage has no area, and the game treats it as a missing map. "
                  "Give the stage 1 to 6 areas.",
                  n);
        n = 0;
    }
    map->Area_Total = n;

    for (int a = 0; a < n; ++a) {
        char where[32];
        Area_Where(where, sizeof where, a);
        // Without an area line the slot keeps the 0 that Reset gave it.
        if (in.Expect(a, where)) {
            in.Want_Label("Area", a);
            in.Want_Fields(2, a, "the area line");
            map->Area_Pos[a] = in.Int(1, a);
        }
        DATA_AREA_INFO& info = map->Area[a];
        Read_Grid(in, &info.Base, a, "main grid", 0);
        // The marker is tested first, so a layer is made only when its line is there. [Bottom] has
        // to come before [Top], each followed by its own grid.
        if (Read_Marker(in, a, "[Bottom]")) Read_Grid(in, info.Make_Bottom(), a, "bottom grid", 0);
        if (Read_Marker(in, a, "[Top]")) Read_Grid(in, info.Make_Top(), a, "top grid", 0);
    }
    in.Check_Left_Over();
}

void Read_Direction(Map_Lines& in, Stage_Map* map) {
    for (int a = 0; a < map->Area_Total; ++a) {
        Read_Area_Line(in, a, *map);
        Read_Grid(in, map->Area[a].Make_Direction(), a, "direction grid", MAP_DIRECTION_DOWN);
    }
    // Without an area the main file has said all there is to say.
    if (map->Area_Total > 0) in.Check_Left_Over();
}

// The count line of one list; a negative count reads as an empty list.
int32_t Read_Count(Map_Lines& in, int area, const char* label) {
    char where[32];
    Area_Where(where, sizeof where, area);
    if (!in.Expect(area, where)) return 0;
    in.Want_Label(label, area);
    in.Want_Fields(2, area, "the count line");
    int32_t n = in.Int(1, area);
    if (n < 0) {
        in.Report(Map_Severity::Error, area, -1, -1, "%s is %d; a count below 0 reads as an empty list. Write 0.", label, n);
        return 0;
    }
    // The count is reported but returned uncut, because Read_Entries must still consume the
    // surplus lines. With 70 announced and a limit of 64, cutting it here would leave 6 entry
    // lines to be taken for the next list's count line.
    if (n > MAP_LIST_MAX) {
        in.Report(Map_Severity::Error, area, -1, -1,
                  "%s announces %d entries but a list holds at most %d: the first %d are kept and the rest are skipped. "
                  "Remove entries until at most %d are left.",
                  label, n, MAP_LIST_MAX, MAP_LIST_MAX, MAP_LIST_MAX);
    }
    return n;
}

// Takes the `count` entry lines of a list; entries past the 64th are consumed and dropped,
// and nothing past the end of the file becomes an entry.
template <class Entry_Fn>
void Read_Entries(Map_Lines& in, int area, int32_t count, int fields, const char* what, Entry_Fn entry) {
    char where[32];
    Area_Where(where, sizeof where, area);
    for (int32_t i = 0; i < count; ++i) {
        // Leaving at the end of the file also bounds the loop when the announced count is huge.
        if (!in.Expect(area, where)) break;
        if (i >= MAP_LIST_MAX) continue;
        in.Want_Fields(fields, area, what);
        // The callback reads the fields of the line that in currently stands on, so it must not
        // ask for another line.
        entry();
    }
}

void Read_Area(Map_Lines& in, Stage_Map* map) {
    // The stage's total number of areas, needed below to judge link targets as well as to end the
    // loop.
    const int n = map->Area_Total;
    for (int a = 0; a < n; ++a) {
        DATA_AREA_INFO& info = map->Area[a];
        Read_Area_Line(in, a, *map);

        int32_t count = Read_Count(in, a, "Area_Mask_Total");
        // Field 0 of an entry is its index. It counts towards the expected number of fields, but
        // its value is not used; entries are added in file order. The same holds for the other
        // three lists.
        Read_Entries(in, a, count, 5, "a use-rectangle line (index, col, row, col, row)", [&] {
            Data_Block_Info from(in.Cell(1, a, "the first corner's col"), in.Cell(2, a, "the first corner's row"));
            Data_Block_Info to(in.Cell(3, a, "the second corner's col"), in.Cell(4, a, "the second corner's row"));
            info.Add_Mask(from, to);
        });

        count = Read_Count(in, a, "Area_Block_Create_Total");
        Read_Entries(in, a, count, 3, "a spawner line (index, col, row)", [&] {
            info.Add_Create(Data_Block_Info(in.Cell(1, a, "the spawner's col"), in.Cell(2, a, "the spawner's row")));
        });

        count = Read_Count(in, a, "Area_Block_Connect_Total");
        Read_Entries(in, a, count, 7, "a link line (index, area, col, row, area, col, row)", [&] {
            Data_Connect_Info from(in.Byte(1, a, -1, -1, "the link's source area"), in.Cell(2, a, "the link's source col"),
                                   in.Cell(3, a, "the link's source row"));
            Data_Connect_Info to(in.Byte(4, a, -1, -1, "the link's target area"), in.Cell(5, a, "the link's target col"),
                                 in.Cell(6, a, "the link's target row"));
            // Areas run from 0 to n - 1, so in a stage of 3 areas a link to area 3 is dropped. The
            // return leaves only this callback, and the next link line is still read.
            if (to.Area >= n) {
                in.Report(Map_Severity::Error, a, from.Col, from.Row,
                          "the link leads to area %d, which the stage does not have (it has %d); it is no link. "
                          "Point it at an existing area or remove it.",
                          int(to.Area), n);
                return;
            }
            // Only a warning: the link is added all the same.
            if (from.Area != a) {
                in.Report(Map_Severity::Warning, a, from.Col, from.Row,
                          "the link's source names area %d but it is listed under area %d, which the game takes as its "
                          "area. Write %d as the source area.",
                          int(from.Area), a, a);
            }
            info.Add_Connect(from, to);
        });

        count = Read_Count(in, a, "Area_Block_Box_Total");
        Read_Entries(in, a, count, 3, "a box line (index, col, row)",
                     [&] { info.Add_Box(Data_Block_Info(in.Cell(1, a, "the box's col"), in.Cell(2, a, "the box's row"))); });
    }
    if (n > 0) in.Check_Left_Over();
}

// For a file that is absent there is no Map_Lines to report through. Line stays 0, so Describe
// names the file without a line number.
void Report_Missing(Map_Problems* problems, Map_File file, Map_Severity severity, const char* text) {
    if (!problems) return;
    Map_Problem p;
    p.Severity = severity;
    p.File = file;
    p.Text = text;
    problems->push_back(p);
}

}  // namespace

// Takes just the targets, without touching a Stage_Map and without reporting anything. The result
// says only that there was a text: if the target line is missing, the call returns true with types
// and counts of 0.
bool Read_Stage_Map_Targets(const Map_Text& main, Map_Info* header) {
    if (!main.Present || !header) return false;
    Map_Lines in(main, Map_File::Main, nullptr);
    in.Next();
    // The second call moves from the label line to the target line, which the loop then reads.
    in.Next();
    for (int t = 0; t < MAP_TARGET_MAX; ++t) {
        header->Target[t].Type = in.Byte(t * 2, -1, -1, -1, "");
        header->Target[t].Count = in.Int(t * 2 + 1, -1);
    }
    return true;
}

// The result says whether the stage has at least one area, not whether it is free of problems: a
// missing area file is an error in the list and still returns true. Callers that care about errors
// have to look at problems.
bool Read_Stage_Map(const Map_Text& main, const Map_Text& direction, const Map_Text& area, Stage_Map* map,
                    Map_Problems* problems) {
    if (!map) return false;
    // Clears earlier content first, since fields and grids that the files do not cover are left as
    // they are.
    map->Reset();
    if (!main.Present) {
        Report_Missing(problems, Map_File::Main, Map_Severity::Error,
                       "the main file is missing, so the stage has no area and the game treats it as a missing map. "
                       "Write the stage's three files.");
        return false;
    }
    // Each file gets its own Map_Lines, so the limit on reports and the muting after a misplaced
    // line do not carry over to the next file.
    Map_Lines main_in(main, Map_File::Main, problems);
    Read_Main(main_in, map);

    if (direction.Present) {
        Map_Lines in(direction, Map_File::Direction, problems);
        Read_Direction(in, map);
    } else {
        Report_Missing(problems, Map_File::Direction, Map_Severity::Warning,
                       "the direction file is missing, so every cell falls down (204). Write the direction file "
                       "if the stage needs other directions.");
    }

    if (area.Present) {
        Map_Lines in(area, Map_File::Area, problems);
        Read_Area(in, map);
    } else {
        Report_Missing(problems, Map_File::Area, Map_Severity::Error,
                       "the area file is missing, so no cell is in use and nothing spawns. Write the area file with the "
                       "use rectangles and spawners of every area.");
    }
    return map->Area_Total > 0;
}
