/*
 * Supplies the one settings object the game reads. The constructor fills in the defaults,
 * Get_Game_Settings hands out a shared instance by reference, and Reset_Game_Settings copies a
 * freshly built one over it.
 */
#include "Game_Settings.h"

// The build passes the class names it exports the native callbacks for.
#ifndef QUILLON_HOST_ACTIVITY_CLASS
#define QUILLON_HOST_ACTIVITY_CLASS "com/quillon/game/AppActivity"
#endif
#ifndef QUILLON_GAME_HELPER_CLASS
#define QUILLON_GAME_HELPER_CLASS "com/quillon/game/GameHelper"
#endif

namespace {
// Achievement identifiers share one prefix and differ in their last two characters.
const char kAchievementPrefix[] = "CgkIo7XQ4vQWEAIQ";

// n has to stay within 0..99 to give two digits: 3 gives "03" and 18 gives "18".
std::string Achievement_Id(int n) {
    char suffix[3] = {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10), 0};
    return std::string(kAchievementPrefix) + suffix;
}
}  // namespace

Game_Settings::Game_Settings()
    : Config_Host("cfg.quillon-games.com"),
      Config_Port(80),
      Codec_Key("Qv7#Lp2@Zx9!Tm4$Rb8%Wn3^Kd6&Hs1*Gf5(Jc0)Ye7-Ua2+Io9=Pl4[Mk8]Nq{V"),
      Access_Key("fb913c580_e6150bf71"),
      Jewel_Mask(0x5A),
      Host_Activity_Class(QUILLON_HOST_ACTIVITY_CLASS),
      Game_Helper_Class(QUILLON_GAME_HELPER_CLASS),
      Picture_Host("https://graph.facebook.com"),
      Reward_Host("gamedata.quorvan.com"),
      Reward_Port(33364),
      Reward_Game_Id("1027"),
      Achievement_Event_1(Achievement_Id(1)),
      Achievement_Event_5(Achievement_Id(2)),
      Achievement_Invite(Achievement_Id(18)) {
    // Stars use 3..9 and stages 10..17, between the events (1, 2) and the invitation (18).
    for (int i = 0; i < 7; ++i) Achievement_Star[i] = Achievement_Id(3 + i);
    for (int i = 0; i < 8; ++i) Achievement_Stage[i] = Achievement_Id(10 + i);
}

Game_Settings& Get_Game_Settings() {
    // Built on first use, so g_Info's static initialiser can already read the jewel mask.
    static Game_Settings settings;
    return settings;
}

void Reset_Game_Settings() { Get_Game_Settings() = Game_Settings(); }
