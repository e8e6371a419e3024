// The stage map reader and validator on arbitrary bytes. The input is the main, direction
// and area file separated by a 0x1E byte; a file left out is a missing file.
//
// Checked after every input: the reader stays within its bounds, the validator finishes,
// and what was read survives a write and a read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Stage_Map_Reader.h"
#include "Stage_Map_Validator.h"
#include "Stage_Map_Writer.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void Check_Bounds(const Stage_Map& m) {
    Check(m.Area_Total >= 0 && m.Area_Total <= MAP_AREA_MAX);
    for (int a = 0; a < MAP_AREA_MAX; ++a) {
        const DATA_AREA_INFO& info = m.Area[a];
        if (a >= m.Area_Total) {
            Check(!info.Top && !info.Bottom && !info.Direction && info.Mask_Count == 0 && info.Connect_Count == 0);
            continue;
        }
        const int32_t counts[] = {info.Mask_Count, info.Create_Count, info.Connect_Count, info.Box_Count};
        for (int32_t c : counts) Check(c >= 0 && c <= MAP_LIST_MAX);
        Check(info.Mask_Count == 0 || (info.Mask_From && info.Mask_To));
        Check(info.Create_Count == 0 || info.Create);
        Check(info.Connect_Count == 0 || (info.Connect_From && info.Connect_To));
        Check(info.Box_Count == 0 || info.Box);
        for (int i = 0; i < info.Mask_Count; ++i) {
            Check(info.Mask_From[i].Col <= 8 && info.Mask_From[i].Row <= 8 && info.Mask_To[i].Col <= 8 &&
                  info.Mask_To[i].Row <= 8);
        }
        for (int i = 0; i < info.Create_Count; ++i) Check(info.Create[i].Col <= 8 && info.Create[i].Row <= 8);
        for (int i = 0; i < info.Box_Count; ++i) Check(info.Box[i].Col <= 8 && info.Box[i].Row <= 8);
        for (int i = 0; i < info.Connect_Count; ++i) {
            Check(info.Connect_To[i].Area < m.Area_Total && info.Connect_To[i].Col <= 8 && info.Connect_To[i].Row <= 8);
            Check(info.Connect_From[i].Col <= 8 && info.Connect_From[i].Row <= 8);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string parts[3];
    bool present[3] = {true, false, false};
    int part = 0;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0x1E && part < 2) {
            present[++part] = true;
            continue;
        }
        parts[part] += static_cast<char>(data[i]);
    }
    Map_Text text[3];
    for (int i = 0; i < 3; ++i) text[i] = present[i] ? Map_Text::Of(parts[i]) : Map_Text::Missing();

    Stage_Map map;
    Map_Problems problems;
    bool has_area = Read_Stage_Map(text[0], text[1], text[2], &map, &problems);
    Check(has_area == (map.Area_Total > 0));
    Check_Bounds(map);
    for (const Map_Problem& p : problems) Check(!p.Text.empty() && !p.Describe().empty());

    Map_Info header;
    Read_Stage_Map_Targets(text[0], &header);

    Map_Problems checked = Validate_Stage_Map(map);
    for (const Map_Problem& p : checked) Check(!p.Describe().empty());
    Validate_Stage_Texts(text[0], text[1], text[2]);

    // The writer always writes both layers and the direction grid.
    for (int a = 0; a < map.Area_Total; ++a) map.Area[a].Make_All();
    Stage_Map_Text written = Format_Stage_Map(map);
    Stage_Map back;
    Map_Problems again;
    Read_Stage_Map(Map_Text::Of(written.Main), Map_Text::Of(written.Direction), Map_Text::Of(written.Area), &back, &again);
    Check(Count_Errors(again) == 0 || map.Area_Total == 0);
    Check(back == map);
    Stage_Map_Text rewritten = Format_Stage_Map(back);
    Check(rewritten.Main == written.Main && rewritten.Direction == written.Direction && rewritten.Area == written.Area);
    return 0;
}
