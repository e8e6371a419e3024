/*
 * Writes a small map to disk, loads it into a real board and runs that board together with the
 * real popups under a fake scene. Run_Scene writes the map, starts the scene, builds the board and
 * then the widgets; Start_Play takes the result on to the first swap. After that Frame drives the
 * board and the popups, while touches and the back key go to whichever of them is showing. The run
 * flag and Is_Popup_Visible together decide whether drags and releases reach the board.
 */
#include "Stage_Fixture.h"

#include <sys/stat.h>

#include "Board_Moves.h"
#include "Game_Settings.h"
#include "Stage_Map_Writer.h"
#include "engine/actions.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "support/Board_Corpus.h"
#include "support/Board_Frames.h"
#include "support/Board_Sim.h"
#include "support/Test_Env.h"

namespace stage_test {

// ---------------------------------------------------------------- the scene

Fake_Scene::Fake_Scene() = default;
Fake_Scene::~Fake_Scene() = default;

bool Fake_Scene::init() {
    if (!Board_Host::init()) return false;
    Set_Record(false);
    Set_Auto_Bonus(false);
    setTouchEnabled(true);
    setKeysEnabled(true);
    schedule("updateTime_Process", [this](float dt) { Frame(dt); });
    return true;
}

bool Fake_Scene::Build_Board() {
    // On either failure built stays false, and the frame, touch and key code then leaves the board
    // alone.
    if (!board.Load()) return false;
    Bind(&board);
    if (!board.Init_Stage(this)) return false;
    Bind(&board);
    built = true;
    return true;
}

void Fake_Scene::Init_Widgets() {
    ui_top = eng::Sprite::withFrame("ui_top.png");
    ui_top->setAnchor(0.5f, 0.5f);
    ui_top->setPosition(240, 400);
    addChild(ui_top, 11);
    eng::MenuItem* pause_button =
        eng::SpriteItem::make(eng::Sprite::withFrame("btn_pause.png"), eng::Sprite::withFrame("btn_pause.png"),
                              eng::Sprite::withFrame("btn_pause.png"), nullptr);
    pause_button->setPosition(40, 55);
    main_menu = Menu_Ex::createWithArray({pause_button});
    main_menu->setPosition(0, 0);
    addChild(main_menu, 10);

    item.Init_UI_Item(this, ui_top);
    item.Set_Visible(true);
    item.Set_Visible(false);
    pause.Init_Popup_Pause(this);
    result_success.Init_Popup_Result_Success(this);
    result_fail.Init_Popup_Result_Fail(this);
    facebook.Init_Popup_Facebook(nullptr, this);
    friends.Init_Popup_Friend(nullptr, this);
    ready.Init_UI_Ready(this);
    success.Init_Popup_Success(this);
    fail.Init_Popup_Fail(this);
    heart.Init_Popup_Heart(nullptr, nullptr, this);
    heart.Set_Popup_Friend(&friends);
    item.Set_Visible(true);
    if (built) board.Set_Visible(true);
}

// The board moves before the item bar and most of the popups, so these see the board's state of
// the same frame.
void Fake_Scene::Frame(float dt) {
    heart.Process(dt);
    Step(dt);
    if (built) board.Process(dt);
    item.Process(dt);
    pause.Process(dt);
    fail.Process(dt);
    result_success.Process(dt);
    result_fail.Process(dt);
    friends.Process(dt);
}

void Fake_Scene::Set_Hide() {
    ++hides;
    Set_Run(false);
    item.Set_Run(false);
}

void Fake_Scene::Set_Show() {
    ++shows;
    // While a tutorial is on, closing a popup must not set the scene running again. The call has
    // been counted by then.
    if (tutorial.Is_Tutorial()) return;
    Set_Run(true);
    item.Set_Run(true);
}

void Fake_Scene::Set_UI_Top(bool show, bool withBoard) {
    if (!show) ++ui_top_hides;
    if (withBoard && built) board.Set_Visible(show);
}

void Fake_Scene::Set_UI_Bottom(bool show) {
    if (show) {
        ++ui_bottom_shows;
        item.Set_Show();
    } else {
        ++ui_bottom_hides;
        item.Set_Hide();
    }
}

void Fake_Scene::Set_Run(bool on) {
    run = on;
    if (main_menu) main_menu->setEnabled(on);
    item.Set_Run(on);
}

// Switches the menu alone: the run flag and the item bar stay as they are, unlike with Set_Run.
void Fake_Scene::Set_Run_Tutorial(bool on) {
    if (main_menu) main_menu->setEnabled(on);
}

void Fake_Scene::On_Ready_End() {
    ++ready_ends;
    Set_Run(true);
    // Type 2 means that the play music is already on, so it is not started again from the
    // beginning.
    if (g_MUSIC_TYPE != 2) {
        g_MUSIC_TYPE = 2;
        g_Resource.Play_Music("MUSIC_PLAY.mp3", true);
    }
    if (!g_Info.Get_Event_Play()) {
        tutorial.Init_SS_Tutorial(this, &board, ui_top, g_Info.Get_Stage_Select());
        // A tutorial takes back the run flag set above, stops the board and returns early, so the
        // board does not enter the play state here. Event play skips the tutorial altogether.
        if (tutorial.Is_Tutorial()) {
            Set_Run(false);
            board.Set_Run(0);
            return;
        }
    }
    board.Set_State(STAGE_STATE_PLAY);
}

bool Fake_Scene::Is_Popup_Visible() {
    // The facebook and friend popups and the tutorial are not counted here.
    return ready.Get_Visible() || pause.Get_Visible() || success.Get_Visible() || fail.Get_Visible() ||
           result_success.Get_Visible() || result_fail.Get_Visible() || heart.Get_Visible();
}

void Fake_Scene::Callback_Shop_Heart(eng::Node*) {
    ++heart_shops;
    g_Resource.Play_Sound("SOUND_BUTTON.wav");
    heart.Set_Visible(true, Popup_Heart::Type_Of_Hearts(g_Info.Get_Heart()));
}

// The success and fail popups open 0.75 seconds after the board reports the end, the result popup
// at once in place of the success one. The run flag goes off immediately in each case, so the
// board gets no drags during the wait.
void Fake_Scene::Set_UI(uint8_t ui) {
    Board_Host::Set_UI(ui);
    if (ui == STAGE_UI_SUCCESS) {
        runAction(eng::seq({eng::wait(0.75f), eng::call([this] { success.Set_Visible(true); })}));
    } else if (ui == STAGE_UI_FAIL) {
        runAction(eng::seq({eng::wait(0.75f), eng::call([this] { fail.Set_Visible(true); })}));
    } else if (ui == STAGE_UI_RESULT) {
        g_Info.Set_Result_Last(GAME_RESULT_TYPE_SUCCESS);
        success.Set_Visible(false);
        result_success.Set_Visible(true);
    }
    Set_Run(false);
}

// The ready banner comes first, whatever the item bar is doing. With no item chosen, the first
// visible popup in this order gets the touch, and the board gets it when none of them shows. Under
// the success, fail and heart popups the touch is swallowed: nothing is called, yet true is
// returned.
bool Fake_Scene::onTouchBegan(const eng::Touch& t) {
    const eng::Vec2 p = t.location;
    if (ready.Get_Visible()) {
        ready.Touch_Down(p);
        return true;
    }
    if (item.Get_State() == ITEM_STATE_NONE) {
        if (pause.Get_Visible()) {
            pause.Touch_Down(p);
            return false;
        }
        if (!success.Get_Visible() && !fail.Get_Visible()) {
            if (result_success.Get_Visible()) {
                result_success.Touch_Down(p);
            } else if (result_fail.Get_Visible()) {
                result_fail.Touch_Down(p);
            } else if (heart.Get_Visible()) {
            } else if (friends.Get_Visible()) {
                friends.Touch_Down(p);
            } else if (built) {
                board.Touch_Down(p);
            }
        }
        return true;
    }
    // With an item chosen, the touch picks its target: what the board returns for the point is
    // handed to the item bar.
    if (item.Get_State() == ITEM_STATE_SELECT && built) item.Touch_Cell(board.Touch_Down(p));
    return true;
}

void Fake_Scene::onTouchMoved(const eng::Touch& t) {
    if (result_success.Get_Visible()) {
        result_success.Touch_Move(t.location);
    } else if (result_fail.Get_Visible()) {
        result_fail.Touch_Move(t.location);
    }
    if (run && !Is_Popup_Visible() && item.Get_State() == ITEM_STATE_NONE && built) board.Touch_Move(t.location);
}

void Fake_Scene::onTouchEnded(const eng::Touch& t) {
    if (result_success.Get_Visible()) {
        result_success.Touch_Up(t.location);
    } else if (result_fail.Get_Visible()) {
        result_fail.Touch_Up(t.location);
    }
    // The same conditions as for a drag. If a popup opens between the press and the release, the
    // board is not told of the release.
    if (run && !Is_Popup_Visible() && item.Get_State() == ITEM_STATE_NONE && built) board.Touch_Up(t.location);
}

// One press acts on one thing, the first match in this order. The board comes last, so the pause
// popup opens when none of those above is showing and the board is in play; the scene is stopped
// before it appears.
void Fake_Scene::onKeyReleased(eng::Key key) {
    if (key != eng::Key::Back) return;
    if (tutorial.Is_Tutorial()) {
        g_Resource.Play_Sound("SOUND_BUTTON.wav");
        tutorial.Callback_Close(nullptr);
    } else if (pause.Get_Visible()) {
        g_Resource.Play_Sound("SOUND_BUTTON.wav");
        pause.Set_Visible(false);
    } else if (result_success.Get_Visible()) {
        result_success.Callback_Close(nullptr);
    } else if (result_fail.Get_Visible()) {
        result_fail.Callback_Close(nullptr);
    } else if (fail.Get_Visible()) {
        fail.Callback_Close(nullptr);
    } else if (item.CHK_BackKey()) {
        item.Callback_Close(nullptr);
    } else if (heart.Get_Visible()) {
        heart.Callback_Close(nullptr);
    } else if (facebook.Get_Visible()) {
        facebook.Set_Visible(false);
    } else if (built && board.IsPlay()) {
        g_Resource.Play_Sound("SOUND_BUTTON.wav");
        Set_Run(false);
        pause.Set_Visible(true);
    }
}

// ---------------------------------------------------------------- the fixture

void Stage_Test::SetUp() {
    Game_Harness::SetUp();
    maps_ = writable() + "maps/";
    ::mkdir(maps_.c_str(), 0700);
    // The folder that Write_Map fills is the first asset root, ahead of the fixture's game files
    // and the assets of the source and build trees.
    eng::rt().files().setAssetRoot(maps_);
    eng::rt().files().addAssetRoot(test::Fixture_Path("game"));
    eng::rt().files().addAssetRoot(std::string(QUILLON_SOURCE_DIR) + "/assets");
    eng::rt().files().addAssetRoot(std::string(QUILLON_BINARY_DIR) + "/assets");
    eng::rt().files().setSearchPaths({"Images"});
    test::Board_Register_Frames();
    g_TEXT.Set_Country(kEnglish);
    g_Info.Get_Option()->Set_Language(kEnglish);
    g_Info.Set_Heart(5);
    g_Info.Set_Stage(30);
}

void Stage_Test::TearDown() {
    // Gives back the reference taken in Run_Scene. scene_ is null when a test wrote the map and
    // ran a scene of its own.
    if (scene_) {
        scene_->release();
        scene_ = nullptr;
    }
    Game_Harness::TearDown();
}

void Stage_Test::Write_Map(int32_t stage, const std::vector<std::pair<int, int>>& goals,
                           const std::function<void(Stage_Map&)>& edit) {
    g_Info.Set_Stage_Select(stage);
    Stage_Map map;
    // The default is one goal, type 10 with 500. Given goals fill the slots from the first, so
    // {{1, 8}} makes t = {1, 0, 0} and c = {8, 0, 0} and the default is gone. Goals after the
    // third are dropped.
    int t[3] = {10, 0, 0}, c[3] = {500, 0, 0};
    for (size_t i = 0; i < goals.size() && i < 3; ++i) {
        t[i] = goals[i].first;
        c[i] = goals[i].second;
    }
    test::Set_Header(&map, 5, 20, t[0], c[0], t[1], c[1], t[2], c[2]);
    test::Area_From_Text(test::Add_Area(&map, 0), test::Cascade_Lines());
    if (edit) edit(map);
    std::string error;
    // Stage indices start at 0 and the map files at 1: stage 4 is written as number 5.
    EXPECT_TRUE(Write_Stage_Map(map, maps_, stage + 1, false, &error)) << error;
    // A fixed seed, set last, makes the random draws that follow repeat from run to run.
    eng::srand48(7);
}

Fake_Scene* Stage_Test::Run_Scene(int32_t stage, const std::vector<std::pair<int, int>>& goals) {
    Write_Map(stage, goals);

    eng::Scene* s = eng::create<eng::Scene>();
    scene_ = eng::create<Fake_Scene>();
    // Keeps the scene and its counters readable after another scene has replaced it, until
    // TearDown releases it.
    scene_->retain();
    s->addChild(scene_);
    eng::rt().runWithScene(s);
    EXPECT_TRUE(scene_->Build_Board()) << scene_->board.Get_Refusal();
    // Comes after Build_Board, because the last step of Init_Widgets shows the board if it is
    // built.
    scene_->Init_Widgets();
    step(1, 10);
    return scene_;
}

void Stage_Test::Start_Play() {
    Stage& b = scene_->board;
    // Prev_Area starts the tour of the areas, and is left out if the board has already moved on
    // from the first state.
    if (b.Get_State() == STAGE_STATE_NONE) b.Prev_Area();
    ASSERT_TRUE(runUntil([&] { return b.Get_State() == STAGE_STATE_READY; }, 30));
    scene_->ready.Set_Visible(true);
    step(1, 10);
    scene_->ready.Touch_Down(eng::Vec2(240, 400));
    ASSERT_TRUE(runUntil([&] { return !scene_->ready.Get_Visible(); }, 2));
    ASSERT_TRUE(runUntil([&] { return b.Get_State() == STAGE_STATE_PLAY && b.Get_Run() == 1; }, 10));
    stepSeconds(0.5);
    Clear_Sounds();
}

void Stage_Test::Press(const eng::Node* item) {
    ASSERT_NE(nullptr, item);
    ASSERT_NE(nullptr, item->parent());
    // An item's position is relative to its parent, so the parent does the conversion to screen
    // coordinates.
    tap(item->parent()->toWorldSpace(item->position()));
    step(10, 10);
}

void Stage_Test::Double_Press(const eng::Node* item) {
    ASSERT_NE(nullptr, item);
    // Worked out once, before the first tap, so that all three taps land on the same spot even if
    // the popup begins to move.
    const eng::Vec2 p = item->parent()->toWorldSpace(item->position());
    tap(p);
    tap(p);
    step(10, 10);
    tap(p);
    step(10, 10);
}

int Stage_Test::Sounds(const std::string& name) const {
    int n = 0;
    for (const auto& e : const_cast<Stage_Test*>(this)->audio().events()) n += e.op == "effect" && e.name == name;
    return n;
}

int Stage_Test::Music_Ops(const std::string& op, const std::string& name) const {
    int n = 0;
    // An empty name counts the operation for any piece of music.
    for (const auto& e : const_cast<Stage_Test*>(this)->audio().events()) { n += e.op == op && (name.empty() || e.name == name); }
    return n;
}

void Stage_Test::Clear_Sounds() { audio().clearEvents(); }

eng::Vec2 Stage_Test::Cell_Point(int col, int row) const {
    // Asked through the virtual Played_Board, so a fixture that runs the real scene can supply its
    // own board. With no board the result is a default point, not an error.
    const Stage* board = Played_Board();
    if (!board) return eng::Vec2();
    return Board_Cell_Point(*board, board->Get_Area_Index(), col, row);
}

std::string Stage_Test::File_Bytes(const std::string& name) const { return test::Read_File(writable() + name); }

}  // namespace stage_test
