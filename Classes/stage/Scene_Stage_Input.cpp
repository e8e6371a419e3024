// Who gets a touch or the back key: the start banner, the item bar while it aims, the popup on
// top, or the board; and the pause from the button, the back key and the background.
#include "CResource.h"
#include "Info.h"
#include "Scene_Stage.h"
#include "Status_Flags.h"

// The return value decides whether this touch's moves and end are delivered. Returning true
// therefore also claims touches that nothing reacts to, which keeps them from reaching anything
// beneath the scene.
bool Scene_Stage::onTouchBegan(const eng::Touch& touch) {
    if (m_Loading_Step != LOADING_DONE || m_Map_Missing) return false;
    const eng::Vec2 p = touch.location;
    // The banner comes before everything else, so no touch reaches the board or a popup while it
    // shows.
    if (m_UI_Ready.Get_Visible()) {
        m_UI_Ready.Touch_Down(p);
        return true;
    }
    const int item = m_UI_Item.Get_State();
    if (item == ITEM_STATE_NONE) {
        if (m_Popup_Pause.Get_Visible()) {
            // Refused: the pause popup never sees this touch's move or end.
            m_Popup_Pause.Touch_Down(p);
            return false;
        }
        // While the success, fail or heart popup is visible the touch is claimed but passed to
        // nobody, so the board cannot be played behind it.
        if (!m_Popup_Success.Get_Visible() && !m_Popup_Fail.Get_Visible()) {
            if (m_Popup_Result_Success.Get_Visible()) {
                m_Popup_Result_Success.Touch_Down(p);
            } else if (m_Popup_Result_Fail.Get_Visible()) {
                m_Popup_Result_Fail.Touch_Down(p);
            } else if (m_Popup_Heart.Get_Visible()) {
            } else if (m_Popup_Friend.Get_Visible()) {
                m_Popup_Friend.Touch_Down(p);
            } else {
                m_pTouch_Down_Slot = m_Stage.Touch_Down(p);
            }
        }
        return true;
    }
    // While an item aims, the board only finds the touched cell and the item bar decides what to
    // do with it. In the other item states the touch is swallowed.
    if (item == ITEM_STATE_SELECT) {
        m_pTouch_Down_Slot = m_Stage.Touch_Down(p);
        m_UI_Item.Touch_Cell(m_pTouch_Down_Slot);
    }
    return true;
}

void Scene_Stage::onTouchMoved(const eng::Touch& touch) {
    const eng::Vec2 p = touch.location;
    // The result popups are served before the general popup test below, which may return early.
    if (m_Popup_Result_Success.Get_Visible()) {
        m_Popup_Result_Success.Touch_Move(p);
    } else if (m_Popup_Result_Fail.Get_Visible()) {
        m_Popup_Result_Fail.Touch_Move(p);
    }
    // Ignoring moves while an item is in use keeps an aiming touch from also dragging a piece.
    if (Is_Popup_Visible() || m_UI_Item.Get_State() != ITEM_STATE_NONE) return;
    // The friends list shows only once play is over: it takes its touches without the run flag.
    if (m_Popup_Friend.Get_Visible()) {
        m_Popup_Friend.Touch_Move(p);
    } else if (m_Run_Flag) {
        m_Stage.Touch_Move(p);
    }
}

// Visibility is read afresh, not remembered from onTouchBegan, so a result popup that opened
// during the touch receives its end.
void Scene_Stage::onTouchEnded(const eng::Touch& touch) {
    const eng::Vec2 p = touch.location;
    if (m_Popup_Result_Success.Get_Visible()) {
        m_Popup_Result_Success.Touch_Up(p);
    } else if (m_Popup_Result_Fail.Get_Visible()) {
        m_Popup_Result_Fail.Touch_Up(p);
    }
    if (Is_Popup_Visible() || m_UI_Item.Get_State() != ITEM_STATE_NONE) return;
    if (m_Popup_Friend.Get_Visible()) {
        m_Popup_Friend.Touch_Up(p);
    } else if (m_Run_Flag) {
        m_Stage.Touch_Up(p);
    }
}

// Each press acts on one thing only, the first match in this order, and opens the pause when
// nothing else claims it. A new popup needs its place in the chain, or the key would try to pause
// behind it.
void Scene_Stage::onKeyReleased(eng::Key key) {
    // A pending purchase keeps the key, so its result reaches the popup that asked for it.
    if (key != eng::Key::Back || g_InApp_Billing_Result != -1 || m_Map_Missing) return;
    if (m_SS_Tutorial.Is_Tutorial()) {
        g_Resource.Play_Sound("SOUND_BUTTON.wav");
        m_SS_Tutorial.Callback_Close(nullptr);
    } else if (m_Popup_Pause.Get_Visible()) {
        g_Resource.Play_Sound("SOUND_BUTTON.wav");
        m_Popup_Pause.Set_Visible(false);
    } else if (m_Popup_Result_Success.Get_Visible()) {
        m_Popup_Result_Success.Callback_Close(nullptr);
    } else if (m_Popup_Result_Fail.Get_Visible()) {
        m_Popup_Result_Fail.Callback_Close(nullptr);
    } else if (m_Popup_Fail.Get_Visible()) {
        m_Popup_Fail.Callback_Close(nullptr);
    } else if (m_UI_Item.CHK_BackKey()) {
        m_UI_Item.Callback_Close(nullptr);
    } else if (m_Popup_Heart.Get_Visible()) {
        m_Popup_Heart.Callback_Close(nullptr);
    } else if (m_Popup_Facebook.Get_Visible()) {
        m_Popup_Facebook.Set_Visible(false);
    } else if (!m_Popup_Pause.Get_Visible()) {
        Callback_Pause(nullptr);
    }
}

void Scene_Stage::Callback_Pause(eng::Node*) {
    // Outside play the request is dropped without a sound, whether it came from the button, the
    // back key or the background.
    if (!m_Stage.IsPlay()) return;
    g_Resource.Play_Sound("SOUND_BUTTON.wav");
    // The pause popup does not stop the board here by itself; clearing the run flag does.
    Set_Run(false);
    m_Popup_Pause.Set_Visible(true);
}

void Scene_Stage::On_Pause() {
    // Set before the checks, so the hearts are recounted even when no pause popup opens.
    m_Heart_Recount = true;
    // The checks from here on leave the screen as it is if play is already stopped or something
    // else is in front, so that the pause popup does not open over it.
    if (!m_Run_Flag || m_SS_Tutorial.Is_Tutorial()) return;
    if (m_Popup_Result_Success.Get_Visible() || m_Popup_Result_Fail.Get_Visible() || m_Popup_Fail.Get_Visible()) return;
    if (m_UI_Item.Get_State() != ITEM_STATE_NONE || m_Popup_Heart.Get_Visible()) return;
    // m_Popup_Pending starts at 0, so this blocks the pause until it has been set to -1.
    if (g_InApp_Billing_Result != -1 || m_Popup_Pause.Get_Visible() || m_Popup_Pending != -1) return;
    const uint8_t s = m_Stage.Get_State();
    // Passing this list is not enough: Callback_Pause still asks the board through IsPlay.
    if (s != STAGE_STATE_PLAY && s != STAGE_STATE_CHANGE && s != STAGE_STATE_CHANGE_BACK && s != STAGE_STATE_MATCH) return;
    Callback_Pause(nullptr);
}
