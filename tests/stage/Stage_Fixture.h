// A small stand-in for the stage play scene around the real board and the scene's real popups
// and widgets: it does what Scene_Stage does for them (dimming, run flags, the bottom and top
// bars, the start of play, the heart shop, touch and back-key routing) and counts the calls.
// The fixture runs it as the running scene's layer with the generated atlases, the English
// texts and a board built from a small map written into the test's folder.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Board_Codes.h"
#include "CResource.h"
#include "GAME_TEXT.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Popup_Facebook.h"
#include "Popup_Fail.h"
#include "Popup_Friend.h"
#include "Popup_Heart.h"
#include "Popup_Pause.h"
#include "Popup_Result_Fail.h"
#include "Popup_Result_Success.h"
#include "Popup_Success.h"
#include "SS_Tutorial.h"
#include "Stage.h"
#include "Stage_Map.h"
#include "Stage_Scene_Host.h"
#include "UI_Item.h"
#include "UI_Ready.h"
#include "engine/audio.h"
#include "engine/sprite.h"
#include "support/Board_Host.h"
#include "support/Harness.h"

namespace stage_test {

class Fake_Scene : public test::Board_Host, public Stage_Scene_Host {
public:
    Fake_Scene();
    ~Fake_Scene() override;
    bool init() override;

    // Builds the board from the stage map already written for the selected stage.
    bool Build_Board();
    // The loader's set-up of the popups and widgets (steps 8 to 13 and 35 to 38, then 40).
    void Init_Widgets();
    void Frame(float dt);

    // ---- Stage_Scene_Host ----
    void Set_Hide() override;
    void Set_Show() override;
    float Get_Heart_Time() override { return 0; }
    Popup_Facebook* Get_Popup_Facebook() override { return &facebook; }
    Popup_Heart* Get_Popup_Heart() override { return &heart; }
    Result_Success_Popup_Host* Get_Popup_Result_Success() override { return &result_success; }
    Result_Fail_Popup_Host* Get_Popup_Result_Fail() override { return &result_fail; }
    Stage* Get_Stage() override { return &board; }
    void Set_UI_Top(bool show, bool withBoard) override;
    void Set_UI_Bottom(bool show) override;
    void Set_Run(bool run) override;
    void Set_Run_Tutorial(bool run) override;
    void On_Ready_End() override;
    bool Is_Popup_Visible() override;
    Menu_Ex* Get_Main_Menu() override { return main_menu; }
    void Set_Moves(int32_t moves, bool flag) override { Board_Host::Set_Moves(moves, flag); }
    void Set_Item_Used(int32_t used) override { Board_Host::Set_Item_Used(used); }
    void Set_Effect_Small_Cross(float x, float y, CBlock* piece, bool add) override {
        Board_Host::Set_Effect_Small_Cross(x, y, piece, add);
    }
    uint8_t Set_Effect_Core(CBlock* piece) override { return Board_Host::Set_Effect_Core(piece); }
    void Callback_Shop_Heart(eng::Node* sender) override;

    // ---- the board's host: the end states as the scene hands them on ----
    void Set_UI(uint8_t ui) override;
    bool Is_Tutorial() override { return tutorial.Is_Tutorial(); }

    // ---- routing ----
    bool onTouchBegan(const eng::Touch& t) override;
    void onTouchMoved(const eng::Touch& t) override;
    void onTouchEnded(const eng::Touch& t) override;
    void onKeyReleased(eng::Key key) override;

    const char* typeName() const override { return "Fake_Scene"; }

    Stage board;
    UI_Ready ready;
    UI_Item item;
    Popup_Pause pause;
    Popup_Success success;
    Popup_Fail fail;
    SS_Tutorial tutorial;
    Popup_Result_Success result_success;
    Popup_Result_Fail result_fail;
    Popup_Heart heart;
    Popup_Facebook facebook;
    Popup_Friend friends;
    eng::Sprite* ui_top = nullptr;
    Menu_Ex* main_menu = nullptr;

    // What the widgets asked of the scene.
    int hides = 0, shows = 0, ready_ends = 0, ui_bottom_hides = 0, ui_bottom_shows = 0, ui_top_hides = 0;
    int heart_shops = 0;
    bool run = true;
    bool built = false;
};

class Stage_Test : public test::Game_Harness {
protected:
    void SetUp() override;
    void TearDown() override;

    // The fixture map (a 5-colour 9 x 9 area with one swap, 20 moves, a score goal unless goals
    // are given) is written as stage index `stage`; the scene runs with its board built.
    Fake_Scene* Run_Scene(int32_t stage = 4, const std::vector<std::pair<int, int>>& goals = {});
    // Only the fixture map's files, for a scene that loads the stage itself; `edit` may change
    // the map before it is written.
    void Write_Map(int32_t stage = 4, const std::vector<std::pair<int, int>>& goals = {},
                   const std::function<void(Stage_Map&)>& edit = {});
    // The board's tour and the banner skipped: play waits for a swap.
    void Start_Play();
    Fake_Scene& scene() { return *scene_; }
    // A fresh start inside one test (a table of cases that each need their own scene).
    void Restart() {
        TearDown();
        SetUp();
    }

    // Taps the middle of a menu item and lets the menu fire it.
    void Press(const eng::Node* item);
    // The item's press, twice within one press animation's time, and a second one just after.
    void Double_Press(const eng::Node* item);
    // Sound effects played since the last Clear_Sounds, by name.
    int Sounds(const std::string& name) const;
    int Music_Ops(const std::string& op, const std::string& name = "") const;
    void Clear_Sounds();
    // The screen point of a board cell of the area in play.
    eng::Vec2 Cell_Point(int col, int row) const;
    // The board Cell_Point measures on.
    virtual const Stage* Played_Board() const { return scene_ ? &scene_->board : nullptr; }
    std::string File_Bytes(const std::string& name) const;
    static bool Shows(const eng::Node* n) { return n && n->visibleInTree(); }

    static constexpr int kEnglish = 13;
    std::string maps_;
    Fake_Scene* scene_ = nullptr;
};

}  // namespace stage_test
