// Runs the real stage play scene on the fixture map of Stage_Test: entered through a fade from
// an empty scene, as the world map does, with the generated art and the English texts.
#pragma once

#include <string>
#include <vector>

#include "Scene_Stage.h"
#include "Stage_Fixture.h"

namespace stage_test {

class Scene_Stage_Test : public Stage_Test {
protected:
    void TearDown() override;

    // Writes the fixture map as stage `stage` and fades into a new play scene for it.
    Scene_Stage* Enter(int32_t stage = 4, const std::vector<std::pair<int, int>>& goals = {}, float fade = 0.3f,
                       const std::function<void(Stage_Map&)>& edit = {});
    // The scene entered last; it must still be the running one.
    Scene_Stage& play();
    // Frames until the loader is done and the fade is over (entering the fixture stage first
    // when nothing was entered).
    void Load();
    // Loaded, the start banner skipped by a touch, the board waiting for a swap.
    void To_Play();
    // A swap that makes a run on the board in play, made with touches: down on the cell, a drag
    // into its neighbour, up.
    void Play_A_Swap();
    bool Board_Waits() const;

    // The digits an SPR_Number shows, as text ("" when it shows none).
    static std::string Digits(const SPR_Number& n);
    const Stage* Played_Board() const override { return play_ ? play_->Get_Stage() : nullptr; }

    Scene_Stage* play_ = nullptr;
};

}  // namespace stage_test
