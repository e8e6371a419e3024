/*
 * Takes the real play scene from a map on disk to a board in play. Enter writes the map and
 * replaces an empty scene with the new one, Load runs frames until the loader and the fade are
 * done, and To_Play goes on past the start banner. Load and To_Play enter the default stage
 * themselves when no scene was entered. play_ is not retained here, so use it while that scene is
 * the running one.
 */
#include "Scene_Stage_Fixture.h"

#include "engine/input.h"
#include "engine/runtime.h"
#include "support/Board_Bot.h"

namespace stage_test {

void Scene_Stage_Test::TearDown() {
    play_ = nullptr;
    Stage_Test::TearDown();
}

Scene_Stage* Scene_Stage_Test::Enter(int32_t stage, const std::vector<std::pair<int, int>>& goals, float fade,
                                     const std::function<void(Stage_Map&)>& edit) {
    Write_Map(stage, goals, edit);
    eng::rt().runWithScene(eng::create<eng::Scene>());
    step(1, 10);
    eng::Scene* s = eng::create<eng::Scene>();
    play_ = Scene_Stage::create();
    if (!play_) return nullptr;
    s->addChild(play_);
    eng::rt().replaceScene(s, fade > 0 ? eng::Transition::fade(fade) : eng::Transition::none());
    step(1, 10);
    return play_;
}

Scene_Stage& Scene_Stage_Test::play() {
    EXPECT_EQ("Scene_Stage", sceneName());
    return *play_;
}

void Scene_Stage_Test::Load() {
    if (!play_) { ASSERT_NE(nullptr, Enter()); }
    ASSERT_TRUE(runUntil([&] { return play_->Get_Loading_Step() == Scene_Stage::LOADING_DONE && !eng::rt().inTransition(); }, 3))
        << dumpTree();
}

void Scene_Stage_Test::To_Play() {
    if (!play_) { ASSERT_NE(nullptr, Enter()); }
    Load();
    Stage& b = *play_->Get_Stage();
    ASSERT_TRUE(runUntil([&] { return play_->Get_UI_Ready()->Get_Visible(); }, 30));
    step(10, 10);
    tap(eng::Vec2(240, 400));
    ASSERT_TRUE(runUntil([&] { return b.Get_State() == STAGE_STATE_PLAY && b.Get_Run() == 1 && play_->Get_Run(); }, 10));
    ASSERT_TRUE(runUntil([&] { return Board_Waits(); }, 10));
    Clear_Sounds();
}

bool Scene_Stage_Test::Board_Waits() const {
    const Stage& b = *play_->Get_Stage();
    return b.Get_State() == STAGE_STATE_PLAY && b.IsPlay() && play_->Get_Run();
}

void Scene_Stage_Test::Play_A_Swap() {
    const Stage& b = *play_->Get_Stage();
    const std::vector<test::Board_Swap> swaps = Board_List_Swaps(b);
    ASSERT_FALSE(swaps.empty());
    // The list is read from the board as it stands and its first entry is used: the cell plus the
    // step (dcol, drow) is the neighbour to drag into.
    const test::Board_Swap& s = swaps.front();
    const eng::Vec2 from = Cell_Point(s.col, s.row);
    const eng::Vec2 to = Cell_Point(s.col + s.dcol, s.row + s.drow);
    drag(from, to, 4);
    step(1, 10);
}

std::string Scene_Stage_Test::Digits(const SPR_Number& n) {
    std::string out;
    if (!n.Get_Visible()) return out;
    for (int i = 0; i < SPR_Number::kMax_Digit; ++i) {
        eng::Sprite* d = n.Get_Digit(i);
        if (!d || !d->visible()) continue;
        const std::string& f = d->frameName();  // "<prefix>NN.png"
        // The digit is the two characters before ".png": "x07.png" has 7 characters, so substr(1,
        // 2) gives "07". Frame 10 is the colon. With a name under six characters the start index
        // would wrap round.
        if (f.size() < 6) continue;
        const int v = std::atoi(f.substr(f.size() - 6, 2).c_str());
        out += v == 10 ? ':' : static_cast<char>('0' + v);
    }
    return out;
}

}  // namespace stage_test
