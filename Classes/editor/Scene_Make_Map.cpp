// The editor's map files: Save writes the document as the stage's three map files in the
// writable folder, Load reads them back (or, for a stage never saved there, the packaged
// stage that play reads). Both go through the game's own map writer and
// reader, so what the editor saves is exactly what play reads.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Global_Func.h"
#include "Make_Widgets.h"
#include "Scene_Make.h"
#include "Stage_Map.h"
#include "Stage_Map_Reader.h"
#include "Stage_Map_Set.h"
#include "Stage_Map_Writer.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace {

// A map file is a few kilobytes; anything far larger is not one.
const long kMap_File_Max = 1 << 20;

enum class Read_Result { Missing, Read, Failed };

// Reads a file of the writable folder whole (never the packaged assets).
Read_Result Read_Writable(const char* name, std::vector<uint8_t>* out) {
    const std::string path = g_Get_File_Path(name);
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return Read_Result::Missing;
    out->clear();
    uint8_t buf[4096];
    size_t n;
    bool ok = true;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        out->insert(out->end(), buf, buf + n);
        if (out->size() > static_cast<size_t>(kMap_File_Max)) {
            ok = false;
            break;
        }
    }
    if (std::ferror(f)) ok = false;
    std::fclose(f);
    if (!ok) {
        eng::log("===>> Scene_Make : %s could not be read whole", name);
        out->clear();
        return Read_Result::Failed;
    }
    return Read_Result::Read;
}

// The packaged copy of a stage's files (what play reads), when it has a main file.
bool Read_Packaged(const Stage_Map_Names& names, std::vector<uint8_t>* main, std::vector<uint8_t>* dir,
                   std::vector<uint8_t>* area, Read_Result* main_read, Read_Result* dir_read, Read_Result* area_read) {
    const std::string* files[3] = {&names.Main, &names.Direction, &names.Area};
    std::vector<uint8_t>* out[3] = {main, dir, area};
    Read_Result* result[3] = {main_read, dir_read, area_read};
    for (int i = 0; i < 3; ++i) {
        std::optional<std::vector<uint8_t>> bytes = eng::rt().files().readAll(*files[i]);
        *result[i] = bytes ? Read_Result::Read : Read_Result::Missing;
        if (bytes) *out[i] = std::move(*bytes);
    }
    return *main_read == Read_Result::Read;
}

Map_Text Text_Of(Read_Result r, const std::vector<uint8_t>& bytes) {
    return r == Read_Result::Read ? Map_Text::Of(bytes) : Map_Text::Missing();
}

// Copies an area into a record whose grids and lists are all allocated.
void Copy_Area(const DATA_AREA_INFO& from, DATA_AREA_INFO& to) {
    to.Make_All();
    to.Base = from.Base;
    if (from.Top) {
        *to.Top = *from.Top;
    } else {
        to.Top->Reset();
    }
    if (from.Bottom) {
        *to.Bottom = *from.Bottom;
    } else {
        to.Bottom->Reset();
    }
    if (from.Direction) {
        *to.Direction = *from.Direction;
    } else {
        to.Direction->Fill(MAP_DIRECTION_DOWN);
    }
    auto count = [](int32_t n, const void* list) { return !list || n < 0 ? 0 : (n > MAP_LIST_MAX ? MAP_LIST_MAX : n); };
    to.Mask_Count = count(from.Mask_Count, from.Mask_From && from.Mask_To ? from.Mask_From : nullptr);
    for (int i = 0; i < to.Mask_Count; ++i) {
        to.Mask_From[i] = from.Mask_From[i];
        to.Mask_To[i] = from.Mask_To[i];
    }
    to.Create_Count = count(from.Create_Count, from.Create);
    for (int i = 0; i < to.Create_Count; ++i) to.Create[i] = from.Create[i];
    to.Connect_Count = count(from.Connect_Count, from.Connect_From && from.Connect_To ? from.Connect_From : nullptr);
    for (int i = 0; i < to.Connect_Count; ++i) {
        to.Connect_From[i] = from.Connect_From[i];
        to.Connect_To[i] = from.Connect_To[i];
    }
    to.Box_Count = count(from.Box_Count, from.Box);
    for (int i = 0; i < to.Box_Count; ++i) to.Box[i] = from.Box[i];
}

// The map number and kind of an editor stage number: 1..420 the stages, 421..435 the event
// maps; a document whose stage was never chosen (0) is saved under 000. False outside 0..435.
bool Map_Number(int stage, int32_t* number, bool* event) {
    if (stage < 0 || stage > Scene_Make::kStage_Max) return false;
    *event = stage > Scene_Make::kEvent_Base;
    *number = *event ? stage - Scene_Make::kEvent_Base : stage;
    return true;
}

}  // namespace

void Scene_Make::Get_Stage_Map(Stage_Map* map) const {
    map->Reset();
    map->Header = m_Map_Info;
    map->Header.Time = 0;
    map->Area_Total = m_Area_Count < 0 ? 0 : (m_Area_Count > MAP_AREA_MAX ? MAP_AREA_MAX : m_Area_Count);
    for (int a = 0; a < map->Area_Total; ++a) {
        map->Area_Pos[a] = m_Area_Pos[a];
        if (const DATA_AREA_INFO* r = m_Data_Area.Get_Area_Info(a)) Copy_Area(*r, map->Area[a]);
    }
}

std::string Scene_Make::Document_Text() const {
    Stage_Map map;
    Get_Stage_Map(&map);
    const Stage_Map_Text text = Format_Stage_Map(map);
    return text.Main + text.Direction + text.Area;
}

bool Scene_Make::Has_Unsaved_Edits() const { return Document_Text() != m_Saved_Text; }

void Scene_Make::Save() {
    int32_t number = 0;
    bool event = false;
    if (!Map_Number(m_Stage, &number, &event)) {
        std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "저장하지 못했습니다: 스테이지 %d 은(는) 0..%d 가 아닙니다", m_Stage,
                      kStage_Max);
        Show_Message(g_STR_TEMP);
        return;
    }
    Stage_Map map;
    Get_Stage_Map(&map);
    const Stage_Map_Names names = Stage_Map_File_Names(number, event);
    std::string error;
    // The three files are replaced as one set: a save cut short leaves the old set or the new.
    if (!Write_Stage_Map_Set(map, g_Get_File_Path(""), number, event, &error)) {
        eng::log("===>> Scene_Make::Save : stage %d failed: %s", m_Stage, error.c_str());
        std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "저장하지 못했습니다: %s", error.c_str());
        Show_Message(g_STR_TEMP);
        return;
    }
    m_Saved_Text = Document_Text();
    eng::log("===>> Scene_Make::Save : %s, %s, %s", names.Main.c_str(), names.Direction.c_str(), names.Area.c_str());
    std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "저장했습니다:\n%s\n%s\n%s", names.Main.c_str(), names.Direction.c_str(),
                  names.Area.c_str());
    Show_Message(g_STR_TEMP);
}

void Scene_Make::Load(int stage) {
    m_Area_Current = 0;
    for (int32_t& p : m_Area_Pos) p = -1;
    m_Stage = stage;
    Reset();
    // Nothing half-drawn from the stage shown before carries over.
    for (int32_t& v : m_Slot_Anchor) v = -1;
    for (int32_t& v : m_Connect_Start) v = -1;

    int32_t number = 0;
    bool event = false;
    if (!Map_Number(stage, &number, &event)) {
        eng::log("===>> Scene_Make::Load : stage %d is not one of 0..%d", stage, kStage_Max);
        return;
    }
    const Stage_Map_Names names = Stage_Map_File_Names(number, event);
    std::string mixed;
    const Map_Set_State set = Check_Stage_Map_Set(g_Get_File_Path(""), number, event, &mixed);
    if (set == Map_Set_State::Finished)
        eng::log("===>> Scene_Make::Load : %s: a save cut short was finished", names.Main.c_str());
    std::vector<uint8_t> main_bytes, dir_bytes, area_bytes;
    Read_Result main_read = Read_Writable(names.Main.c_str(), &main_bytes);
    Read_Result dir_read = Read_Result::Missing, area_read = Read_Result::Missing;
    if (main_read == Read_Result::Missing) {
        // Never saved here: the packaged stage, as play has it, or a new stage.
        if (!Read_Packaged(names, &main_bytes, &dir_bytes, &area_bytes, &main_read, &dir_read, &area_read)) {
            eng::log("===>> Scene_Make::Load : %s not found, new stage", names.Main.c_str());
            m_Saved_Text = Document_Text();
            return;
        }
        eng::log("===>> Scene_Make::Load : %s from the package", names.Main.c_str());
    } else {
        dir_read = Read_Writable(names.Direction.c_str(), &dir_bytes);
        area_read = Read_Writable(names.Area.c_str(), &area_bytes);
    }

    Stage_Map map;
    Map_Problems problems;
    Read_Stage_Map(Text_Of(main_read, main_bytes), Text_Of(dir_read, dir_bytes), Text_Of(area_read, area_bytes), &map, &problems);
    int errors = Count_Errors(problems);
    for (Read_Result r : {main_read, dir_read, area_read}) {
        if (r == Read_Result::Failed) ++errors;
    }

    m_Map_Info = map.Header;
    m_Map_Info.Time = 0;
    if (map.Area_Total >= 1) m_Area_Count = map.Area_Total;
    // Each area needs its own layout position 0..5, or the area panel cannot show it.
    bool taken[MAP_AREA_MAX] = {};
    for (int a = 0; a < m_Area_Count; ++a) {
        const int32_t p = a < map.Area_Total ? map.Area_Pos[a] : 0;
        if (p >= 0 && p < MAP_AREA_MAX && !taken[p]) {
            m_Area_Pos[a] = p;
        } else {
            int free_pos = 0;
            while (taken[free_pos]) ++free_pos;
            eng::log("===>> Scene_Make::Load : area %d has layout position %d; it takes %d", a, p, free_pos);
            m_Area_Pos[a] = free_pos;
            ++errors;
        }
        taken[m_Area_Pos[a]] = true;
        if (a < map.Area_Total) Copy_Area(map.Area[a], *Get_Record(a));
    }

    m_Saved_Text = Document_Text();
    for (const Map_Problem& p : problems) eng::log("===>> Scene_Make::Load : %s", p.Describe(&names).c_str());
    if (set == Map_Set_State::Mixed) {
        std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP,
                      "%s: 세 파일이 한 번에 저장된 것이 아닙니다 (%s). 다른 저장의 파일이 섞여 있습니다.", names.Main.c_str(),
                      mixed.c_str());
        Show_Message(g_STR_TEMP);
    } else if (errors > 0) {
        std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "%s 파일에 문제가 %d개 있습니다. 읽을 수 있는 부분만 불러왔습니다.",
                      names.Main.c_str(), errors);
        Show_Message(g_STR_TEMP);
    }
}
