/*
 * Empties and compares stage records, builds the names of a stage's three files, and turns a
 * problem record into one line of text. Describe works with the names that Stage_Map_File_Names
 * builds, or with generic ones when it gets none. Comparison stops at the area count, so two
 * stages can be equal while the records behind the count differ.
 */
#include "Stage_Map.h"

#include <cstdio>

Stage_Map::Stage_Map() : Area_Total(0) {
    for (int32_t& p : Area_Pos) p = 0;
}

void Stage_Map::Reset() {
    Header.Reset();
    Area_Total = 0;
    for (int i = 0; i < MAP_AREA_MAX; ++i) {
        Area_Pos[i] = 0;
        Area[i].Free();
    }
}

bool operator==(const Stage_Map& a, const Stage_Map& b) {
    if (a.Header != b.Header || a.Area_Total != b.Area_Total) return false;
    // The count is clamped before it serves as an index: -1 compares no record, and a count above
    // MAP_AREA_MAX stops at the end of the arrays.
    int n = a.Area_Total < 0 ? 0 : (a.Area_Total > MAP_AREA_MAX ? MAP_AREA_MAX : a.Area_Total);
    for (int i = 0; i < n; ++i) {
        if (a.Area_Pos[i] != b.Area_Pos[i] || a.Area[i] != b.Area[i]) return false;
    }
    return true;
}

Stage_Map_Names Stage_Map_File_Names(int32_t number, bool event) {
    const char* prefix = event ? "Event_Map_" : "Map_";
    char buf[64];
    Stage_Map_Names n;
    // The number is padded to three digits but not cut: 7 gives Map_007.txt, 1000 gives
    // Map_1000.txt.
    std::snprintf(buf, sizeof buf, "%s%03d.txt", prefix, number);
    n.Main = buf;
    std::snprintf(buf, sizeof buf, "%s%03d_D.txt", prefix, number);
    n.Direction = buf;
    std::snprintf(buf, sizeof buf, "%s%03d_A.txt", prefix, number);
    n.Area = buf;
    return n;
}

std::string Map_Problem::Describe(const Stage_Map_Names* names) const {
    std::string out = Severity == Map_Severity::Error ? "error: " : "warning: ";
    std::string where;
    switch (File) {
        case Map_File::Main: where = names ? names->Main : "main file"; break;
        case Map_File::Direction: where = names ? names->Direction : "direction file"; break;
        case Map_File::Area: where = names ? names->Area : "area file"; break;
        case Map_File::None: break;
    }
    char buf[96];
    if (Line > 0) {
        std::snprintf(buf, sizeof buf, " line %d", Line);
        where += buf;
    }
    // The place is built from the parts that are set, and a comma goes in only when something
    // already stands before it.
    if (Area >= 0) {
        std::snprintf(buf, sizeof buf, "%sarea %d", where.empty() ? "" : ", ", Area);
        where += buf;
    }
    if (Col >= 0 && Row >= 0) {
        std::snprintf(buf, sizeof buf, "%scell (col %d, row %d)", where.empty() ? "" : ", ", Col, Row);
        where += buf;
    }
    if (where.empty()) where = "stage";
    return out + where + ": " + Text;
}

int Count_Errors(const Map_Problems& problems) {
    int n = 0;
    for (const Map_Problem& p : problems) {
        if (p.Severity == Map_Severity::Error) ++n;
    }
    return n;
}
