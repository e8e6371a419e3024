// Sounds and music by name, textures of the resource list, the timer-piece table, the stage
// map currently loaded (header, areas and their layout slots); one program-wide g_Resource.
// Friends, posts and friend pictures join this object later.
#pragma once

#include <cstdint>

#include "Map_Info.h"
#include "engine/ref.h"

namespace eng {
class Texture;
}

class DATA_AREA;

// Which background music plays: 0 none, 1 "MUSIC_LOBBY.mp3", 2 "MUSIC_PLAY.mp3".
extern int g_MUSIC_TYPE;

// Starting countdown (moves) of a timer piece by map code: code c (150..209) starts with
// g_Block_Bomb[c - 150].
extern uint8_t g_Block_Bomb[60];

// One entry of the resource list: a NUL-terminated file name, empty for "NONE".
struct File_Name {
    char Name[256];
    File_Name();
};

class CResource : public eng::Ref {
public:
    static const int TEXTURE_SLOTS = 3;  // list entries the game uses

    CResource();
    ~CResource() override;

    // One step of the title's loading thread: the timer table, "Resource.txt" and the sound
    // preloads.
    void Init_Resource();

    // Entry 0..2 of the resource list, loaded into the texture cache on first use; null for an
    // empty entry, a missing file or any other index.
    eng::Texture* Get_Texture(int index);
    // Drops the list's textures from the cache, then everything else in it.
    void Remove_All();

    // ---- sounds and music ----
    void Play_Sound_Preload(const char* file);
    void Play_Sound_Unload(const char* file);
    uint32_t Play_Sound(const char* file, bool loop = false);
    void Stop_Sound(uint32_t id);
    void Play_Music(const char* file, bool loop);
    // Stops the music; with a file name its data is released too (the name is not compared).
    void Stop_Music(const char* file);
    bool Is_Music(const char* file);
    void Pause_Music();
    void Resume_Music();

    // ---- stage map files ----
    // Header only: the three targets of the stage's main file into the caller's header,
    // which stays untouched when the file cannot be read (then false). The stage loaded for
    // play is not touched.
    bool Load_Map(int32_t index, Map_Info* header, bool event);
    // The whole map: the current stage's header, area count and slots, and the area records
    // handed to `map`. False when the stage has no area (a missing map), which the loader
    // reports and the stage scene must not play.
    bool Load_Map(int32_t index, DATA_AREA* map, bool event);

    // The map index of an event stage: event stage (0..4) + (event number - 1) x 5 when the
    // event number is above 0; -1 for an event number outside 0..3.
    static int32_t Get_Event_Map_Index(int32_t event_number, int32_t event_stage);

    // The current stage (filled by the last whole-map read); indexes outside range give 0.
    uint8_t Get_Map_Target_Type(uint8_t index) const;
    int32_t Get_Map_Target_Count(uint8_t index) const;
    int32_t Get_Map_Target_Moves() const { return m_Map_Info.Moves; }
    int32_t Get_Map_Target_Time() const { return m_Map_Info.Time; }
    uint8_t Get_Map_Block_Kind_Count() const { return m_Map_Info.Block_Kind_Count; }
    int32_t Get_Map_Grade_Score(uint8_t index) const;
    int32_t Get_Area_Total() const { return m_Area_Total; }
    int32_t Get_Area(int index) const;  // layout slot of area 0..5

    // Layout slots 0..5 in a 3 x 2 page: board origin and camera offset; 0 for any other slot.
    static float Get_Area_Pos_X(int slot);
    static float Get_Area_Pos_Y(int slot);
    static float Get_Area_Camera_X(int slot);
    static float Get_Area_Camera_Y(int slot);

private:
    void Read_Resource_List();

    File_Name* m_Texture_List;   // owned; m_Texture_List_Size entries
    int32_t m_Texture_List_Size;
    int32_t m_Texture_Count;     // entries announced by "Resource.txt"
    eng::Texture* m_Texture[TEXTURE_SLOTS];

    Map_Info m_Map_Info;
    int32_t m_Area_Total;
    int32_t m_Area_Pos[MAP_AREA_MAX];
};

extern CResource g_Resource;
