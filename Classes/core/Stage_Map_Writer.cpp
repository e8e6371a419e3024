/*
 * Turns a stage record into three tab-separated texts (main, direction, area) and saves them as
 * the files of one map number. Formatting does no disk work and is finished before the first file
 * is written. Area totals and list counts are clamped on the way out, so a number written ahead of
 * a block or list matches the entries that follow it.
 */
#include "Stage_Map_Writer.h"

#include <cstdarg>
#include <cstdio>

#include "Atomic_File.h"

namespace {

void Line(std::string& out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Appends one formatted line ending in CR LF. vsnprintf returns the length the full text needs,
// not what fitted, so a result of 300 appends only the 255 characters held in buf. An empty or
// failed format still adds the line end.
void Line(std::string& out, const char* fmt, ...) {
    char buf[256];
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (n > 0) out.append(buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1);
    out += "\r\n";
}

// Each text line is one column with its rows left to right, and the highest column comes first.
// The format spells out nine values, so it must change together with MAP_ROWS. A null grid writes
// `absent` in every cell.
void Grid(std::string& out, const Data_SLOT_Info* grid, uint8_t absent) {
    for (int col = MAP_COLS - 1; col >= 0; --col) {
        int c[MAP_ROWS];
        for (int row = 0; row < MAP_ROWS; ++row) c[row] = grid ? grid->Get(col, row) : absent;
        Line(out, "%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d", c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]);
    }
}

int Areas(const Stage_Map& map) {
    if (map.Area_Total < 0) return 0;
    return map.Area_Total > MAP_AREA_MAX ? MAP_AREA_MAX : map.Area_Total;
}

// The list is only tested for null, so a missing list counts as 0 whatever its stored count says.
int32_t Count(int32_t count, const void* list) {
    if (!list || count < 0) return 0;
    return count > MAP_LIST_MAX ? MAP_LIST_MAX : count;
}

}  // namespace

Stage_Map_Text Format_Stage_Map(const Stage_Map& map) {
    Stage_Map_Text t;
    const Map_Info& h = map.Header;
    const int n = Areas(map);

    Line(t.Main, "Target_Type_0\tTarget_Count_0\tTarget_Type_1\tTarget_Count_1\tTarget_Type_2\tTarget_Count_2");
    Line(t.Main, "%d\t%d\t%d\t%d\t%d\t%d", h.Target[0].Type, h.Target[0].Count, h.Target[1].Type, h.Target[1].Count,
         h.Target[2].Type, h.Target[2].Count);
    Line(t.Main, "Block_Kind_Count\tMove_Count\tRank_Score_1\tRank_Score_2\tRank_Score_3");
    Line(t.Main, "%d\t%d\t%d\t%d\t%d", h.Block_Kind_Count, h.Moves, h.Grade_Score[0], h.Grade_Score[1], h.Grade_Score[2]);
    Line(t.Main, "Area_Total\t%d", n);

    for (int a = 0; a < n; ++a) {
        const DATA_AREA_INFO& info = map.Area[a];
        Line(t.Main, "Area\t%d", map.Area_Pos[a]);
        Grid(t.Main, &info.Base, 0);
        Line(t.Main, "[Bottom]");
        Grid(t.Main, info.Bottom, 0);
        Line(t.Main, "[Top]");
        Grid(t.Main, info.Top, 0);

        Line(t.Direction, "Area\t%d", map.Area_Pos[a]);
        Grid(t.Direction, info.Direction, MAP_DIRECTION_DOWN);

        Line(t.Area, "Area\t%d", map.Area_Pos[a]);
        // Masks need both ends: if either array is null, null is passed on, the count becomes 0
        // and the loop reads neither.
        int32_t k = Count(info.Mask_Count, info.Mask_From && info.Mask_To ? info.Mask_From : nullptr);
        Line(t.Area, "Area_Mask_Total\t%d", k);
        for (int32_t i = 0; i < k; ++i) {
            Line(t.Area, "%d\t%d\t%d\t%d\t%d", i, info.Mask_From[i].Col, info.Mask_From[i].Row, info.Mask_To[i].Col,
                 info.Mask_To[i].Row);
        }
        k = Count(info.Create_Count, info.Create);
        Line(t.Area, "Area_Block_Create_Total\t%d", k);
        for (int32_t i = 0; i < k; ++i) Line(t.Area, "%d\t%d\t%d", i, info.Create[i].Col, info.Create[i].Row);
        k = Count(info.Connect_Count, info.Connect_From && info.Connect_To ? info.Connect_From : nullptr);
        Line(t.Area, "Area_Block_Connect_Total\t%d", k);
        for (int32_t i = 0; i < k; ++i) {
            const Data_Connect_Info& f = info.Connect_From[i];
            const Data_Connect_Info& to = info.Connect_To[i];
            Line(t.Area, "%d\t%d\t%d\t%d\t%d\t%d\t%d", i, f.Area, f.Col, f.Row, to.Area, to.Col, to.Row);
        }
        k = Count(info.Box_Count, info.Box);
        Line(t.Area, "Area_Block_Box_Total\t%d", k);
        for (int32_t i = 0; i < k; ++i) Line(t.Area, "%d\t%d\t%d", i, info.Box[i].Col, info.Box[i].Row);
    }
    return t;
}

// A failed file does not stop the remaining ones, so false can mean that some were written.
// `folder` is joined to the names as it stands and needs its trailing separator. `error` may be
// null; otherwise it is cleared first and gathers each failure, separated by "; ".
bool Write_Stage_Map(const Stage_Map& map, const std::string& folder, int32_t number, bool event, std::string* error) {
    const Stage_Map_Text text = Format_Stage_Map(map);
    const Stage_Map_Names names = Stage_Map_File_Names(number, event);
    const std::string* bodies[3] = {&text.Main, &text.Direction, &text.Area};
    const std::string* files[3] = {&names.Main, &names.Direction, &names.Area};
    bool ok = true;
    if (error) error->clear();
    for (int i = 0; i < 3; ++i) {
        std::string why;
        if (!Atomic_Write_File(folder + *files[i], bodies[i]->data(), bodies[i]->size(), &why)) {
            ok = false;
            if (error) {
                if (!error->empty()) *error += "; ";
                *error += *files[i] + ": " + why;
            }
        }
    }
    return ok;
}
