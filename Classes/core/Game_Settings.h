// The one place for keys, hosts, ports and service identifiers. The defaults below are the
// shipped values; a test or a build may replace them. None of these is ever logged.
#pragma once

#include <cstdint>
#include <string>

struct Game_Settings {
    // Configuration server (plain HTTP, as the server speaks it).
    std::string Config_Host;
    int Config_Port;

    // 64 printable characters shared with the configuration server; the request text is
    // "cfg=" followed by the access key.
    std::string Codec_Key;
    std::string Access_Key;

    // One byte XOR-ed into the jewel count in memory and in "root.txt".
    uint8_t Jewel_Mask;

    // The host activity's Java class ("package/Class", slashes) and the class of its game-service
    // helper. The native callbacks are exported under the same names at build time, so these
    // follow the build's QUILLON_HOST_ACTIVITY_CLASS and QUILLON_GAME_HELPER_CLASS.
    std::string Host_Activity_Class;
    std::string Game_Helper_Class;

    // Friend pictures: "<Picture_Host>/<id>/picture?type=square"; scheme included.
    std::string Picture_Host;

    // The publisher's reward server (plain HTTP, as the server speaks it): its host name, its
    // port and this game's identifier there (decimal digits).
    std::string Reward_Host;
    int Reward_Port;
    std::string Reward_Game_Id;

    // Platform game-service achievements.
    std::string Achievement_Event_1;   // first event run completed
    std::string Achievement_Event_5;   // five event runs completed
    std::string Achievement_Star[7];   // 180, 360, 540, 720, 900, 1080, 1260 stars
    std::string Achievement_Stage[8];  // stage milestones, in order
    std::string Achievement_Invite;    // invited friends from the world map

    Game_Settings();
};

// The settings in use (main thread; changed only at start-up and by tests).
Game_Settings& Get_Game_Settings();
// Back to the shipped defaults.
void Reset_Game_Settings();
