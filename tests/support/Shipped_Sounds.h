// The sounds and music the game ships, as the tests expect them: written here once, apart from
// the game's own list, so that a change to either side fails a test.
#pragma once
#include <string>
#include <vector>

namespace test {

// Every sound effect the title's loading step preloads, in its order.
inline const std::vector<std::string>& Shipped_Sounds() {
    static const std::vector<std::string> sounds = {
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
    return sounds;
}

inline const std::vector<std::string>& Shipped_Music() {
    static const std::vector<std::string> music = {"MUSIC_LOBBY.mp3", "MUSIC_PLAY.mp3", "MUSIC_DANCE.mp3"};
    return music;
}

}  // namespace test
