// What the stage play scene's own popups and widgets ask of the scene: the start banner
// (UI_Ready), the clear celebration (Popup_Success), the item bar (UI_Item), the tutorial
// (SS_Tutorial), the continue offer (Popup_Fail), the two result popups (Popup_Result_Success,
// Popup_Result_Fail) and the pause popup (Popup_Pause).
//
// Scene_Stage derives it publicly next to the board's host:
//     class Scene_Stage : public Stage_Host, public Stage_Scene_Host { ... };
// and passes `this` to every Init_ of the classes above. One override serves both bases where
// the board's host declares the same operation (Set_Moves, Set_Item_Used, Set_Effect_Small_Cross,
// Set_Effect_Core). Because it derives the shop popups' Stage_Popup_Host, the same pointer also
// goes to the hearts popup, the friends list, the login prompt and the rank strips.
//
// Everything is called on the main thread, from a button handler, a touch the scene passed on,
// a per-frame function or the end of an action or skeleton animation. A scene change asked for
// from inside one of these calls takes effect at the end of the frame (the engine defers it).
#pragma once

#include <cstdint>

#include "Popup_Host.h"

namespace eng {
class Node;
}

class CBlock;
class Menu_Ex;
class Stage;

class Stage_Scene_Host : public Stage_Popup_Host {
public:
    // From Stage_Popup_Host, with what the scene must do in each:
    //   Get_Popup_Layer()  the scene layer itself (the default); the popups add their nodes there
    //                      (the banner and the pause popup at z 102, the celebration at 103, the
    //                      result panels at 100, the item bar at 10, the strikes at 11).
    //   Get_Heart_Time()   seconds until the next heart, 0 when the clock is stopped.
    //   Get_Popup_Facebook(), Get_Popup_Heart()              the scene's members.
    //   Get_Popup_Result_Success(), Get_Popup_Result_Fail()  the scene's Popup_Result_Success and
    //                      Popup_Result_Fail members (the pause popup's exit and the continue
    //                      offer's decline open the failed one through this).

    // The board the scene holds by value (never null once the scene exists).
    virtual Stage* Get_Stage() = 0;

    // The dim layer shows at opacity 0 and fades to 80 in 0.3 s; Set_Run(false); the item
    // bar's Set_Run(false).
    virtual void Set_Hide() = 0;
    // The dim layer fades to 0 in 0.3 s and then hides; unless the tutorial shows, Set_Run(true)
    // and the item bar's Set_Run(true). The popups call Set_Hide and Set_Show in pairs: every
    // Set_Hide one of them makes is matched by exactly one Set_Show.
    virtual void Set_Show() = 0;

    // The head-up frame and the star gauge slide away (false: to (240, 500) and (40, 880), eased
    // in) or back (true: (240, 400) and (40, 780), eased out), in 0.15 s; with `board` true the
    // board's Stage::Set_Visible follows at once. The result popups hide both with (false, true).
    virtual void Set_UI_Top(bool show, bool board) = 0;
    // The pause button's menu slides to (0, -100) and the item bar's Set_Hide runs (false), or
    // the menu slides back to (0, 0) and the item bar's Set_Show runs (true); 0.15 s. Called by
    // the celebration, the continue offer and the pause popup.
    virtual void Set_UI_Bottom(bool show) = 0;
    // Play input: the scene's run flag, its main menu enabled or not, and the item bar's Set_Run.
    virtual void Set_Run(bool run) = 0;
    // Only the main menu enabled or not (the tutorial's pages).
    virtual void Set_Run_Tutorial(bool run) = 0;
    // The banner has gone: Set_Run(true); "MUSIC_PLAY.mp3" looping unless g_MUSIC_TYPE is already
    // 2 (it becomes 2); outside event play the tutorial's Init_SS_Tutorial with the scene, the
    // board, the head-up frame and the selected stage; when it has a page, Set_Run(false) and
    // Stage::Set_Run(0); otherwise Stage::Set_State(STAGE_STATE_PLAY).
    virtual void On_Ready_End() = 0;
    // True while the banner, the pause popup, the celebration, the continue offer, either result
    // popup or the heart shop shows. The item bar refuses its buttons meanwhile.
    virtual bool Is_Popup_Visible() = 0;
    // The menu holding the pause button; the item bar hides it while the player aims.
    virtual Menu_Ex* Get_Main_Menu() = 0;
    // The moves left become `moves` and the moves number shows them (the continue sets 5).
    virtual void Set_Moves(int32_t moves, bool flag) = 0;
    // 1 after an item acted: the board's next settled cascade costs no move.
    virtual void Set_Item_Used(int32_t used) = 0;
    // The cross hammer's rockets from a board point, and the colour hammer's colour-bomb core.
    virtual void Set_Effect_Small_Cross(float x, float y, CBlock* piece, bool add) = 0;
    virtual uint8_t Set_Effect_Core(CBlock* piece) = 0;
    // "SOUND_BUTTON.wav", then the heart shop opens (Popup_Heart::Set_Visible with true and
    // Popup_Heart::Type_Of_Hearts of the hearts held). The failed result popup's retry calls it
    // when no heart is left, after hiding itself; the heart shop reopens it when it closes.
    virtual void Callback_Shop_Heart(eng::Node* sender) = 0;
};
