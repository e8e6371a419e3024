// Sounds and music by name, textures of the resource list, the timer-piece table, the stage
// map currently loaded (header, areas and their layout slots), the friend list, the friends'
// posts and the friend-picture downloads; one program-wide g_Resource.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Map_Info.h"
#include "engine/ref.h"

namespace eng {
class Sprite;
class Texture;
struct HttpResponse;
}  // namespace eng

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

// A friend; entry 0 of the friend list is the player.
struct Facebook_Info {
    static constexpr int TEXT_SIZE = 64;
    static constexpr int STAGE_COUNT = 420;

    char m_Name[TEXT_SIZE];
    char m_ID[TEXT_SIZE];          // social user id, "NONE" for an empty record
    int32_t m_Stage;               // stage reached, -1 for an empty slot
    int32_t m_Score[STAGE_COUNT];  // best score by stage index

    Facebook_Info();
    void Reset();
};

// A message from a friend.
struct Post_Info {
    static constexpr int TEXT_SIZE = 64;

    char m_ID[TEXT_SIZE];  // the sender's id (also the backend message key)
    int32_t m_Type;        // 0 none or handled, 1 and 3 a heart sent, 2 a heart asked for

    Post_Info();
    void Reset();
};

// A friend picture waiting for its download. The sprite is held weakly: a picture is only put
// on a sprite that still exists.
struct Texture_Info {
    eng::Weak<eng::Sprite> m_Sprite;
    char m_ID[Facebook_Info::TEXT_SIZE];  // empty: the slot is free

    Texture_Info();
    void Reset();
    bool In_Use() const { return m_ID[0] != 0; }
};

class CResource : public eng::Ref {
public:
    static const int TEXTURE_SLOTS = 3;  // list entries the game uses
    static constexpr int FRIEND_COUNT = 64;
    static constexpr int POST_COUNT = 64;
    static constexpr int PICTURE_SLOTS = 128;
    // Largest picture body and size taken; anything bigger is no picture.
    static constexpr size_t PICTURE_MAX_BYTES = 1024 * 1024;
    static constexpr int PICTURE_MAX_PIXELS = 1024;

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

    // ---- friends and posts (filled by the host's callbacks, on the main thread) ----
    // Entry 0..63; any other index is ignored.
    void Set_Facebook_Info(int32_t index, const Facebook_Info& info);
    Facebook_Info* Get_Facebook_Info(int32_t index);   // null outside 0..63
    Facebook_Info* Get_Facebook_Info(const char* id);  // first record with that id, or null
    // Index 0..63 stores a post; index -1 with type 0 marks the list complete.
    void Set_Post_Info(int32_t index, const char* id, int32_t type);
    Post_Info* Get_Post_Info(int32_t index);  // null outside 0..63
    int32_t Get_Post_Count();                 // posts whose type is not 0
    void Reset_Post();
    bool IsFinish_Post() const { return m_Post_Finish; }
    // Friends, posts and picture slots as at start-up (tests, between cases).
    void Clear_Social();
    // Everything as at program start: the resource list, the stage map, the social lists and
    // the timer table.
    void Reset();

    // ---- friend pictures ----
    // Shows the friend's picture on the sprite: at once when it is in the texture cache, else
    // "no_photo.png" and a download that Http_Textur_Process puts on the sprite later.
    void Get_Texture(eng::Sprite* sprite, const char* id);
    // A finished picture download: a good image goes into the texture cache under its id.
    void onHttpRequestCompleted(const eng::HttpResponse& response);
    // Every frame (the world map): puts arrived pictures on their sprites, frees their slots.
    void Http_Textur_Process(float dt);
    // A social id that may go into a picture URL: 1..63 of [0-9A-Za-z_-].
    static bool Is_Picture_Id(const char* id);
    static std::string Picture_URL(const char* id);
    int32_t Get_Picture_Slot_Next() const { return m_Texture_Info_Next; }
    const Texture_Info& Get_Picture_Slot(int slot) const { return m_Texture_Info[slot & (PICTURE_SLOTS - 1)]; }

private:
    void Read_Resource_List();

    File_Name* m_Texture_List;  // owned; m_Texture_List_Size entries
    int32_t m_Texture_List_Size;
    int32_t m_Texture_Count;  // entries announced by "Resource.txt"
    eng::Texture* m_Texture[TEXTURE_SLOTS];

    Map_Info m_Map_Info;
    int32_t m_Area_Total;
    int32_t m_Area_Pos[MAP_AREA_MAX];

    Facebook_Info m_Facebook_Info[FRIEND_COUNT];
    Post_Info m_Post_Info[POST_COUNT];
    int32_t m_Post_Count;
    bool m_Post_Finish;
    Texture_Info m_Texture_Info[PICTURE_SLOTS];
    int32_t m_Texture_Info_Next;
};

extern CResource g_Resource;
