/*
 * Serves the rest of the program with sounds, listed textures, the loaded stage map and the social
 * lists, mostly by checking arguments and passing the work to the engine services behind
 * eng::rt(). Init_Resource fills the timer table and resource list first; the texture getter
 * depends on that list. A whole-map load replaces the area state that the map getters then read.
 * Friend pictures take three steps: Get_Texture reserves a slot and sends a request, the response
 * handler puts the decoded image into the texture cache under the id, and Http_Textur_Process
 * finds it there and frees the slot. The cache is the only link between the last two steps.
 */
#include "CResource.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "DATA_AREA.h"
#include "Game_Settings.h"
#include "Global_Func.h"
#include "Info.h"
#include "Stage_Map_Reader.h"
#include "Text_Copy.h"
#include "engine/audio.h"
#include "engine/files.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/sprite.h"

int g_MUSIC_TYPE = 0;

// Filled at start-up by Init_Resource; the values are also here so nothing reads zeros first.
uint8_t g_Block_Bomb[60] = {3, 5, 7, 8, 9, 10, 15, 18, 20, 23, 3, 5, 7, 8, 9, 10, 15, 18, 20, 23,
                            3, 5, 7, 8, 9, 10, 15, 18, 20, 23, 3, 5, 7, 8, 9, 10, 15, 18, 20, 23,
                            3, 5, 7, 8, 9, 10, 15, 18, 20, 23, 3, 5, 7, 8, 9, 10, 15, 18, 20, 23};

CResource g_Resource;

namespace {

// One run of ten countdowns, repeated for six groups in g_Block_Bomb. Map code 163 is entry 13,
// which takes value 13 % 10 = 3 of this run, so 8 moves.
const uint8_t kBombCountdown[10] = {3, 5, 7, 8, 9, 10, 15, 18, 20, 23};

const char* const kSoundPreload[] = {
    "SOUND_BLOCK_CHANGE_BOMB.wav",
    "SOUND_BLOCK_EXPLOSION_LINE_READY.wav",
    "SOUND_BLOCK_EXPLOSION_LINE.wav",
    "SOUND_BLOCK_EXPLOSION_BOMB.wav",
    "SOUND_BLOCK_EXPLOSION_COLOR.wav",
    "SOUND_BLOCK_EXPLOSION.wav",
    "SOUND_CAKE_BREAK.wav",
    "SOUND_CANDYBOX_BREAK.wav",
    "SOUND_CHIP_BREAK.wav",
    "SOUND_CRACKER_BREAK.wav",
    "SOUND_JAM.wav",
    "SOUND_RIBBON_BREAK.wav",
    "SOUND_WAFFLE_BREAK.wav",
    "SOUND_BLOCK_MOVE.wav",
    "SOUND_BLOCK_MOVE_BACK.wav",
    "SOUND_BLOCK_DOWN.wav",
    "SOUND_MOVES_GET.wav",
    "SOUND_BUTTON.wav",
    "SOUND_BLOCK_APPEAR.wav",
    "SOUND_BOX_GET.wav",
    "SOUND_TREASURE_GET.wav",
    "SOUND_STAGE_TIME.wav",
    "SOUND_SLIDE_POPUP.wav",
    "SOUND_STAGE_CLEAR.wav",
    "SOUND_STAGE_FINISH.wav",
    "SOUND_STAGE_LOSE.wav",
    "SOUND_STAGE_WIN.wav",
    "SOUND_HAMMER_SWING.wav",
    "SOUND_ITEM_REFREASH.wav",
    "SOUND_BROKEN.wav",
    "SOUND_TARGET.wav",
    "SOUND_BUG_FLY.wav",
    "SOUND_RESULT_STAR.wav",
    "SOUND_BUY.wav",
    "SOUND_CHAR_JEWEL.wav",
    "SOUND_GIFTBOX_OPEN.wav",
};

// Layout slots: three columns, two lines of 468-unit areas.
const float kSlotX[MAP_AREA_MAX] = {6, 474, 942, 6, 474, 942};
const float kSlotY[MAP_AREA_MAX] = {175, 175, 175, 643, 643, 643};
// Each camera offset is the slot's distance from slot 0, negated: slot 4 lies at x 474, and 6 -
// 474 = -468. Change these together with kSlotX and kSlotY.
const float kCameraX[MAP_AREA_MAX] = {0, -468, -936, 0, -468, -936};
const float kCameraY[MAP_AREA_MAX] = {0, 0, 0, -468, -468, -468};

bool Is_Slot(int slot) { return slot >= 0 && slot < MAP_AREA_MAX; }

void Fill_Block_Bomb() {
    for (int i = 0; i < 60; ++i) g_Block_Bomb[i] = kBombCountdown[i % 10];
}

// The save synchronisation asks here for the signed-in player's id.
const char* Player_Id() { return g_Resource.Get_Facebook_Info(0)->m_ID; }

// A texture name from the package may only name a file beside the others.
bool Is_Plain_Name(const char* name) { return name[0] != '/' && std::strstr(name, "..") == nullptr; }

// Keeps an absent file distinct from one that exists but is empty, so the map reader can tell them
// apart.
Map_Text Text_Of(const std::optional<std::vector<uint8_t>>& bytes) { return bytes ? Map_Text::Of(*bytes) : Map_Text::Missing(); }

}  // namespace

File_Name::File_Name() { std::memset(Name, 0, sizeof Name); }

Facebook_Info::Facebook_Info() { Reset(); }

// An empty record has the id "NONE", not an empty string, so a lookup by id for "NONE" returns the
// first empty record.
void Facebook_Info::Reset() {
    std::memset(m_Name, 0, sizeof m_Name);
    Copy_Text(m_ID, sizeof m_ID, "NONE");
    m_Stage = -1;
    for (int32_t& s : m_Score) s = 0;
}

Post_Info::Post_Info() { Reset(); }

void Post_Info::Reset() {
    std::memset(m_ID, 0, sizeof m_ID);
    m_Type = 0;
}

Texture_Info::Texture_Info() { std::memset(m_ID, 0, sizeof m_ID); }

// Clearing the id is what frees the slot, since In_Use looks at its first byte alone.
void Texture_Info::Reset() {
    m_Sprite.reset();
    std::memset(m_ID, 0, sizeof m_ID);
}

CResource::CResource()
    : m_Texture_List(nullptr),
      m_Texture_List_Size(0),
      m_Texture_Count(0),
      m_Area_Total(0),
      m_Post_Count(0),
      m_Post_Finish(false),
      m_Texture_Info_Next(0) {
    for (eng::Texture*& t : m_Texture) t = nullptr;
    for (int32_t& p : m_Area_Pos) p = 0;
}

// Runs at program exit: the engine may already be gone, so only our own memory is freed.
CResource::~CResource() { delete[] m_Texture_List; }

// May run again: the table and list are rebuilt from scratch. Texture handles are only forgotten
// here, not removed from the cache, and Get_Texture looks them up again by name.
void CResource::Init_Resource() {
    Fill_Block_Bomb();
    // Nothing on the main thread touches these during the title's loading.
    m_Texture_Info_Next = 0;
    m_Post_Count = 0;
    m_Post_Finish = false;
    for (eng::Texture*& t : m_Texture) t = nullptr;
    // Player_Id reads friend entry 0 at each call, so the id it gives is "NONE" until that entry
    // is filled.
    g_Info.Set_Player_Id_Source(Player_Id);
    Read_Resource_List();
    for (const char* sound : kSoundPreload) Play_Sound_Preload(sound);
}

// Drops the old list before opening the file, so a missing file leaves an empty list and
// Get_Texture returns null for every index. The first line's second field is the number of
// entries; each later line holds one entry, with the name in its second field.
void CResource::Read_Resource_List() {
    delete[] m_Texture_List;
    m_Texture_List = nullptr;
    m_Texture_List_Size = 0;
    m_Texture_Count = 0;

    auto bytes = eng::rt().files().readAll("Resource.txt");
    if (!bytes) {
        std::vector<std::string> paths = eng::rt().files().searchPaths();
        std::string where = eng::rt().files().assetRoot() + "/";
        if (!paths.empty()) where += paths[0] + "/";
        eng::rt().platform().messageBox(where + "Resource.txt", "텍스쳐 정보 파일 없다");
        return;
    }
    const char* text = reinterpret_cast<const char*>(bytes->data());
    size_t size = bytes->size();
    size_t pos = 0;
    char line[1024];
    char* save = nullptr;

    g_Get_Line(text, size, &pos, line, sizeof line);
    g_Next_Field(line, &save);
    int32_t n = 0;
    Read_Decimal(g_Next_Field(nullptr, &save), &n);
    // Only a warning: n keeps its value and the allocation below is capped.
    if (n > TEXTURE_SLOTS) eng::rt().platform().messageBox("최대 리소스수 초과", "에러");
    if (n < 0) {
        eng::log("===>> Resource.txt : entry count %d, read as 0", n);
        n = 0;
    }
    m_Texture_Count = n;
    // Only the first entries are ever used; the rest of the announced lines are read and logged.
    m_Texture_List_Size = n < TEXTURE_SLOTS ? n : TEXTURE_SLOTS;
    m_Texture_List = m_Texture_List_Size > 0 ? new File_Name[m_Texture_List_Size] : nullptr;

    // The entry index is the line's position, not its first field. A line that is skipped still
    // uses up its index: the names A, NONE, B fill entries 0 and 2 and leave 1 empty.
    for (int32_t i = 0; i < n && pos < size; ++i) {
        g_Get_Line(text, size, &pos, line, sizeof line);
        // The tokenizer's saved position belongs to the previous line, whose buffer has just been
        // overwritten, so it starts afresh.
        save = nullptr;
        g_Next_Field(line, &save);
        const char* name = g_Next_Field(nullptr, &save);
        if (!name || std::strcmp(name, "NONE") == 0) continue;
        if (!Is_Plain_Name(name)) {
            eng::log("===>> Resource.txt : entry %d is not a plain file name, left empty", i);
            continue;
        }
        if (i < m_Texture_List_Size) Copy_Text(m_Texture_List[i].Name, sizeof m_Texture_List[i].Name, name);
        eng::log("===>> Resource %d : %s", i, name);
    }
}

// Looks in the cache by name first and loads only on a miss. The stored handle is never returned
// from an earlier call; it serves Remove_All as a mark that this entry was fetched.
eng::Texture* CResource::Get_Texture(int index) {
    if (index < 0 || index >= TEXTURE_SLOTS || index >= m_Texture_List_Size) return nullptr;
    const char* name = m_Texture_List[index].Name;
    if (!name[0]) return nullptr;
    // The cache may have been cleared since; look it up again rather than trust the handle.
    eng::TextureStore& store = eng::rt().textures();
    eng::Texture* t = store.find(name);
    if (!t) t = store.load(name);
    m_Texture[index] = t;
    return t;
}

// Nulls every handle before the cache is emptied, so none is left pointing at a dropped texture.
// The name list survives, and a later Get_Texture loads the file again.
void CResource::Remove_All() {
    eng::TextureStore& store = eng::rt().textures();
    for (int i = 0; i < TEXTURE_SLOTS; ++i) {
        if (m_Texture[i] && i < m_Texture_List_Size) store.remove(m_Texture_List[i].Name);
        m_Texture[i] = nullptr;
    }
    store.clear();
}

void CResource::Play_Sound_Preload(const char* file) {
    if (file) eng::rt().audio().preloadEffect(file);
}

void CResource::Play_Sound_Unload(const char* file) {
    if (file) eng::rt().audio().unloadEffect(file);
}

uint32_t CResource::Play_Sound(const char* file, bool loop) {
    if (!file) return 0;
    return eng::rt().audio().playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

void CResource::Stop_Sound(uint32_t id) { eng::rt().audio().stopEffect(id); }

void CResource::Play_Music(const char* file, bool loop) {
    if (file) eng::rt().audio().playMusic(file, loop);
}

// The name counts only as a flag: non-null passes true to the engine, null passes false.
void CResource::Stop_Music(const char* file) { eng::rt().audio().stopMusic(file != nullptr); }

bool CResource::Is_Music(const char* /*file*/) { return eng::rt().audio().willPlayMusic(); }

void CResource::Pause_Music() { eng::rt().audio().pauseMusic(); }

void CResource::Resume_Music() { eng::rt().audio().resumeMusic(); }

// Out-of-range stages are clamped to 0..4, while a bad event number gives -1. Event 2, stage 3
// gives 3 + (2 - 1) * 5 = 8. Events 0 and 1 both map to 0..4.
int32_t CResource::Get_Event_Map_Index(int32_t event_number, int32_t event_stage) {
    if (event_number < 0 || event_number > 3) return -1;
    if (event_stage < 0) event_stage = 0;
    if (event_stage > 4) event_stage = 4;
    return event_number > 0 ? event_stage + (event_number - 1) * 5 : event_stage;
}

namespace {

// The map's file names in g_STR_TEMP's manner; false for an index no file can carry.
bool Map_Names(int32_t index, bool event, Stage_Map_Names* names) {
    // Indexes count from 0 but file numbers from 1, so 998 stands for number 999, the highest
    // accepted.
    if (index < 0 || index > 998) {
        eng::log("===>> Load_Map : no map for index %d", index);
        return false;
    }
    *names = Stage_Map_File_Names(index + 1, event);
    // Overwrites the shared g_STR_TEMP buffer on each load, so a caller must not keep text of its
    // own there across Load_Map.
    std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "%s", names->Main.c_str());
    eng::log("===>> Load_Map : %s", g_STR_TEMP);
    return true;
}

}  // namespace

// Reads only the main file and writes nothing to m_Map_Info or the area members, so it can be
// called while a stage is loaded.
bool CResource::Load_Map(int32_t index, Map_Info* header, bool event) {
    Stage_Map_Names names;
    if (!header || !Map_Names(index, event, &names)) return false;
    auto main = eng::rt().files().readAll(names.Main);
    if (!main) return false;
    return Read_Stage_Map_Targets(Map_Text::Of(*main), header);
}

// Clears the area state and the caller's map before any check, so each failing path leaves an area
// total of 0 rather than the previous stage's. m_Map_Info is replaced only when the main file was
// read, and that happens before the area check, so a false result may still come with a new
// header.
bool CResource::Load_Map(int32_t index, DATA_AREA* map, bool event) {
    m_Area_Total = 0;
    for (int32_t& p : m_Area_Pos) p = 0;
    if (map) map->Clear();

    Stage_Map_Names names;
    if (!map || !Map_Names(index, event, &names)) return false;
    eng::Files& files = eng::rt().files();
    auto main = files.readAll(names.Main);
    auto direction = files.readAll(names.Direction);
    auto area = files.readAll(names.Area);

    Stage_Map stage;
    Map_Problems problems;
    // Problems found in the texts are collected and logged; they don't stop the load by
    // themselves. What decides the result is whether any area came out.
    Read_Stage_Map(Text_Of(main), Text_Of(direction), Text_Of(area), &stage, &problems);
    for (const Map_Problem& p : problems) eng::log("===>> Load_Map : %s", p.Describe(&names).c_str());

    if (main) {
        m_Map_Info = stage.Header;
        Map_Derive_Grade_Scores(&m_Map_Info);
        // The board divides by the colour count and keeps six colours.
        uint8_t k = m_Map_Info.Block_Kind_Count;
        // A count of 0 becomes 1, which avoids a division by zero, and 9 becomes 6.
        if (k < 1 || k > 6) {
            m_Map_Info.Block_Kind_Count = k < 1 ? 1 : 6;
            eng::log("===>> Load_Map : colour count %d read as %d", k, m_Map_Info.Block_Kind_Count);
        }
    }

    m_Area_Total = stage.Area_Total;
    if (m_Area_Total <= 0) {
        eng::log("===>> Load_Map : %s has no area, the stage cannot be played", names.Main.c_str());
        return false;
    }
    // The array isn't freed here: it is handed to the map with its length. The loop relies on the
    // area total staying within MAP_AREA_MAX, the size of m_Area_Pos.
    DATA_AREA_INFO* records = new DATA_AREA_INFO[m_Area_Total];
    for (int32_t a = 0; a < m_Area_Total; ++a) {
        m_Area_Pos[a] = stage.Area_Pos[a];
        records[a] = std::move(stage.Area[a]);
    }
    map->Set_Area_Info(records, m_Area_Total);
    return true;
}

uint8_t CResource::Get_Map_Target_Type(uint8_t index) const { return index < MAP_TARGET_MAX ? m_Map_Info.Target[index].Type : 0; }

int32_t CResource::Get_Map_Target_Count(uint8_t index) const {
    return index < MAP_TARGET_MAX ? m_Map_Info.Target[index].Count : 0;
}

int32_t CResource::Get_Map_Grade_Score(uint8_t index) const { return index < 3 ? m_Map_Info.Grade_Score[index] : 0; }

int32_t CResource::Get_Area(int index) const { return index >= 0 && index < MAP_AREA_MAX ? m_Area_Pos[index] : 0; }

float CResource::Get_Area_Pos_X(int slot) { return Is_Slot(slot) ? kSlotX[slot] : 0; }

float CResource::Get_Area_Pos_Y(int slot) { return Is_Slot(slot) ? kSlotY[slot] : 0; }

float CResource::Get_Area_Camera_X(int slot) { return Is_Slot(slot) ? kCameraX[slot] : 0; }

float CResource::Get_Area_Camera_Y(int slot) { return Is_Slot(slot) ? kCameraY[slot] : 0; }

// ---- friends and posts ----

void CResource::Set_Facebook_Info(int32_t index, const Facebook_Info& info) {
    if (index < 0 || index >= FRIEND_COUNT) {
        eng::log("===>> Set_Facebook_Info : index %d ignored", index);
        return;
    }
    Facebook_Info& f = m_Facebook_Info[index];
    f = info;
    // The struct copy brings the text arrays over as they are. They are copied again with the
    // source size given, because strlen below and strcmp in the lookup by id need terminated text.
    Copy_Text(f.m_Name, sizeof f.m_Name, info.m_Name, sizeof info.m_Name);
    Copy_Text(f.m_ID, sizeof f.m_ID, info.m_ID, sizeof info.m_ID);
    int bad = 0;
    // Stage 420 becomes 419 and -7 becomes -1; in the loop below negative scores become 0. The
    // record is kept with the corrected values rather than refused.
    if (f.m_Stage < -1 || f.m_Stage >= Facebook_Info::STAGE_COUNT) {
        f.m_Stage = f.m_Stage < -1 ? -1 : Facebook_Info::STAGE_COUNT - 1;
        ++bad;
    }
    for (int32_t& s : f.m_Score) {
        if (s < 0) {
            s = 0;
            ++bad;
        }
    }
    if (bad) eng::log("===>> Set_Facebook_Info %d : %d values out of range, clamped", index, bad);
    // Names and ids stay out of the log.
    eng::log("===>> Set_Facebook_Info %d : name %zu bytes, id %zu bytes, stage %d", index, std::strlen(f.m_Name),
             std::strlen(f.m_ID), f.m_Stage);
    g_Info.Set_Player_Id_Source(Player_Id);
}

Facebook_Info* CResource::Get_Facebook_Info(int32_t index) {
    return index >= 0 && index < FRIEND_COUNT ? &m_Facebook_Info[index] : nullptr;
}

// Returns a pointer into the member array, so the caller edits the stored record itself. With
// duplicate ids the lowest index wins.
Facebook_Info* CResource::Get_Facebook_Info(const char* id) {
    if (!id) return nullptr;
    for (Facebook_Info& f : m_Facebook_Info) {
        if (std::strcmp(f.m_ID, id) == 0) return &f;
    }
    return nullptr;
}

void CResource::Set_Post_Info(int32_t index, const char* id, int32_t type) {
    // The end marker stores no post. It must be tested before the range check, which would
    // otherwise discard index -1.
    if (index == -1 && type == 0) {
        m_Post_Finish = true;
        eng::log("===>> Set_Post_Info : list complete, %d posts", Get_Post_Count());
        return;
    }
    if (index < 0 || index >= POST_COUNT) {
        eng::log("===>> Set_Post_Info : index %d ignored", index);
        return;
    }
    // An unknown type is stored as 0, so the entry is overwritten but Get_Post_Count leaves it
    // out.
    if (type < 0 || type > 3) {
        eng::log("===>> Set_Post_Info %d : type %d unknown, no post", index, type);
        type = 0;
    }
    Post_Info& p = m_Post_Info[index];
    Copy_Text(p.m_ID, sizeof p.m_ID, id);
    p.m_Type = type;
    eng::log("===>> Set_Post_Info %d : id %zu bytes, type %d", index, std::strlen(p.m_ID), type);
}

Post_Info* CResource::Get_Post_Info(int32_t index) { return index >= 0 && index < POST_COUNT ? &m_Post_Info[index] : nullptr; }

// Counts afresh on each call, because Get_Post_Info hands out writable records and a caller can
// set a type to 0 without going through this class.
int32_t CResource::Get_Post_Count() {
    int32_t n = 0;
    for (const Post_Info& p : m_Post_Info) n += p.m_Type != 0;
    m_Post_Count = n;
    return n;
}

void CResource::Reset_Post() {
    for (Post_Info& p : m_Post_Info) p.Reset();
    m_Post_Count = 0;
    m_Post_Finish = false;
}

// Doesn't cancel downloads under way. Their pictures can still enter the texture cache, but with
// the slots cleared no sprite is waiting for them.
void CResource::Clear_Social() {
    for (Facebook_Info& f : m_Facebook_Info) f.Reset();
    Reset_Post();
    for (Texture_Info& t : m_Texture_Info) t.Reset();
    m_Texture_Info_Next = 0;
}

// Forgets the texture handles without touching the engine's cache; Remove_All is the call that
// empties it.
void CResource::Reset() {
    delete[] m_Texture_List;
    m_Texture_List = nullptr;
    m_Texture_List_Size = 0;
    m_Texture_Count = 0;
    for (eng::Texture*& t : m_Texture) t = nullptr;
    m_Map_Info.Reset();
    m_Area_Total = 0;
    for (int32_t& p : m_Area_Pos) p = 0;
    Clear_Social();
    Fill_Block_Bomb();
}

// ---- friend pictures ----

namespace {

// The rectangle must be set along with the texture, so that the sprite shows the whole picture and
// not the area of an earlier frame.
void Show_Whole(eng::Sprite* sprite, eng::Texture* t) {
    sprite->setTexture(t);
    sprite->setTextureRect(eng::Rect(0, 0, t->pixels().w, t->pixels().h));
}

}  // namespace

// The length limit leaves room for the NUL in Texture_Info::m_ID: 63 characters pass, and a 64th,
// at n = 63, is refused. Without it a cut id in the slot would never match the full id used as
// cache key.
bool CResource::Is_Picture_Id(const char* id) {
    if (!id || !id[0]) return false;
    size_t n = 0;
    for (; id[n]; ++n) {
        const char c = id[n];
        const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
        if (!plain || n >= Facebook_Info::TEXT_SIZE - 1) return false;
    }
    return true;
}

// Inserts the id unescaped, so it must have passed Is_Picture_Id, as Get_Texture makes sure.
std::string CResource::Picture_URL(const char* id) {
    return Get_Game_Settings().Picture_Host + "/" + id + "/picture?type=square";
}

void CResource::Get_Texture(eng::Sprite* sprite, const char* id) {
    if (!sprite) return;
    const bool good = Is_Picture_Id(id);
    eng::log("===>> Get_Texture : id %zu bytes%s", id ? std::strlen(id) : 0, good ? "" : ", not a picture id");
    // A sprite reused for another friend must not get the earlier friend's picture later.
    for (Texture_Info& t : m_Texture_Info) {
        if (t.In_Use() && t.m_Sprite.get() == sprite) t.Reset();
    }
    if (!good) {
        // Never part of a URL, never a cache key.
        sprite->setFrame("no_photo.png");
        return;
    }
    // A cached picture needs neither a slot nor a request.
    if (eng::Texture* t = eng::rt().textures().find(id)) {
        Show_Whole(sprite, t);
        return;
    }
    int slot = -1;
    for (int i = 0; i < PICTURE_SLOTS && slot < 0; ++i) {
        // Searches as a ring from the slot after the last one taken: with the next index at 127 it
        // tries 127, then 0, 1 and so on, each slot once.
        const int s = (m_Texture_Info_Next + i) % PICTURE_SLOTS;
        if (!m_Texture_Info[s].In_Use()) slot = s;
    }
    if (slot < 0) {
        eng::log("===>> Get_Texture : every picture slot is taken, request dropped");
        return;
    }
    Texture_Info& info = m_Texture_Info[slot];
    // The slot is filled before the request goes out, so it is already waiting whenever the answer
    // comes.
    info.m_Sprite = eng::Weak<eng::Sprite>(sprite);
    Copy_Text(info.m_ID, sizeof info.m_ID, id);
    m_Texture_Info_Next = (slot + 1) % PICTURE_SLOTS;

    sprite->setFrame("no_photo.png");
    eng::HttpRequest req;
    req.method = eng::HttpRequest::Method::Get;
    req.url = Picture_URL(id);
    // The tag brings the id back with the response; the handler uses it as cache key and needs no
    // slot number.
    req.tag = id;
    eng::rt().http().send(req, [](const eng::HttpResponse& r) { g_Resource.onHttpRequestCompleted(r); });
}

// Touches no sprite and no slot, only the cache, so it works even if the sprite has gone. The tag
// is checked again because it becomes the cache key.
void CResource::onHttpRequestCompleted(const eng::HttpResponse& response) {
    if (!response.exists || !Is_Picture_Id(response.tag.c_str())) return;
    const std::vector<uint8_t>& body = response.body;
    if (response.status != 200 || body.empty() || body.size() > PICTURE_MAX_BYTES) {
        eng::log("===>> Picture : status %ld, %zu bytes, not used", response.status, body.size());
        return;
    }
    // The size is read first, so a huge picture is never decoded.
    int w = 0, h = 0;
    if (!eng::Image::peekSize(body.data(), body.size(), w, h) || w <= 0 || h <= 0 || w > PICTURE_MAX_PIXELS ||
        h > PICTURE_MAX_PIXELS) {
        eng::log("===>> Picture : not a picture of a usable size");
        return;
    }
    std::optional<eng::Image> image = eng::Image::decode(body.data(), body.size());
    if (!image) {
        eng::log("===>> Picture : does not decode");
        return;
    }
    eng::rt().textures().addImage(std::move(*image), response.tag);
}

// Polls the cache for each waiting slot. Several sprites may wait for the same id, and each gets
// the picture from its own slot. A slot whose picture hasn't arrived stays as it is until a later
// call.
void CResource::Http_Textur_Process(float) {
    eng::TextureStore& store = eng::rt().textures();
    for (Texture_Info& info : m_Texture_Info) {
        if (!info.In_Use()) continue;
        eng::Sprite* sprite = info.m_Sprite.get();
        if (!sprite) {
            info.Reset();  // its scene or popup went away meanwhile
            continue;
        }
        if (eng::Texture* t = store.find(info.m_ID)) {
            Show_Whole(sprite, t);
            info.Reset();
        }
    }
}
