// The event map: the chain of five event stages on a road, the opponent of this run, the
// player's avatar at the stage to play next, a quit button, and the event popups. Made anew at
// every visit (from the world map's event entry popup, and after every event stage); when its
// entering fade has finished it opens the popup the last play calls for.
#pragma once

#include <cstdint>

#include "Popup_Event_Fail.h"
#include "Popup_Event_Play.h"
#include "Popup_Event_Reward.h"
#include "Popup_Event_Success.h"
#include "Popup_Heart.h"
#include "Popup_Host.h"
#include "SPR_Number.h"
#include "engine/node.h"
#include "engine/sprite.h"

namespace eng {
class Skeleton;
}
class Menu_Ex;

class Scene_Event : public eng::Layer, public Event_Popup_Host {
public:
    static constexpr int MARKER_COUNT = 64;

    // One stage button of the road: the button, its number, and star slots of which the first
    // holds the check mark of a won stage.
    struct Info_Stage {
        eng::Sprite* m_pButton;
        SPR_Number m_Level;
        eng::Sprite* m_pStar[3];
        Info_Stage();
        ~Info_Stage();
    };
    // A marker on the map: the photo and its frame (only the player's avatar is ever made).
    struct CHAR_Info {
        eng::Sprite* m_pPhoto = nullptr;
        eng::Sprite* m_pFrame = nullptr;
    };

    static Scene_Event* create();
    // Nothing in the game calls it: every caller builds its own scene around create().
    static eng::Scene* createScene();

    Scene_Event();
    ~Scene_Event() override;
    void onEnterDone() override;
    bool init() override;
    bool onTouchBegan(const eng::Touch& touch) override;
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyReleased(eng::Key key) override;

    void updateTime_Process(float dt);

    // ---- Event_Popup_Host (the mode is ignored) ----
    void Set_Hide(int mode) override;
    void Set_Show(int mode) override;
    float Get_Heart_Time() override { return m_Heart_Time; }

    void Callback_Shop_Heart(eng::Node* sender);
    void Callback_Quit(eng::Node* sender);
    void Callback_BG_Black(eng::Node* node);
    void Callback_CHAR_Move_End(eng::Node* sender);

    // Centre of stage button 0..4 on the screen.
    static eng::Vec2 Get_Stage_Point(int i);
    // The opponent of a run by the chains completed: portrait frame and name.
    static const char* Get_Opponent_Photo(int32_t wins);
    static const char* Get_Opponent_Name(int32_t wins);

    Popup_Heart* Get_Popup_Heart() { return &m_Popup_Heart; }
    Popup_Event_Reward* Get_Popup_Event_Reward() { return &m_Popup_Event_Reward; }
    Popup_Event_Play* Get_Popup_Event_Play() { return &m_Popup_Event_Play; }
    Popup_Event_Fail* Get_Popup_Event_Fail() { return &m_Popup_Event_Fail; }
    Popup_Event_Success* Get_Popup_Event_Success() { return &m_Popup_Event_Success; }

    // Inspection (tests).
    bool Get_Map_Input() const { return m_bMap_Input; }
    int32_t Get_Leaving() const { return m_Leaving; }
    int32_t Get_Select_Stage() const { return m_Select_Stage; }
    const Info_Stage& Get_Stage_Button(int i) const { return m_Stage[i < 0 ? 0 : i > 4 ? 4 : i]; }
    const CHAR_Info& Get_Marker(int i) const { return m_CHAR[i < 0 ? 0 : i >= MARKER_COUNT ? MARKER_COUNT - 1 : i]; }
    eng::Vec2 Get_Avatar_Position() const { return m_Avatar_Pos; }
    eng::Sprite* Get_Dimmer() const { return m_pBG_Black; }
    eng::Skeleton* Get_Stage_Effect() const { return m_pStage_Effect; }
    eng::Skeleton* Get_Banner() const { return m_pBanner; }
    eng::Skeleton* Get_Character() const { return m_pCharacter; }
    eng::MenuItem* Get_Quit() const { return m_pQuit; }
    Menu_Ex* Get_Menu() const { return m_pMenu; }

    const char* typeName() const override { return "Scene_Event"; }

private:
    bool Any_Popup() const;
    void Build_Map(int32_t stage);
    void Catch_Up_Hearts();
    void Make_Avatar(int32_t stage);
    void Make_Animations();
    void Open_For_Last_Result();
    void Tick_Hearts(float dt);
    void Clean_Up_Purchases();

    eng::FrameStore* m_pFrame_Cache = nullptr;
    eng::Sprite* m_pBG_Black = nullptr;
    bool m_bMap_Input = false;
    int32_t m_Leaving = 0;
    Info_Stage m_Stage[5];
    int32_t m_Select_Stage = 0;
    eng::Skeleton* m_pStage_Effect = nullptr;
    eng::MenuItem* m_pQuit = nullptr;
    Menu_Ex* m_pMenu = nullptr;
    eng::Skeleton* m_pBanner = nullptr;
    eng::Skeleton* m_pCharacter = nullptr;
    Popup_Heart m_Popup_Heart;
    float m_Heart_Time = 0;
    CHAR_Info m_CHAR[MARKER_COUNT];
    eng::Vec2 m_Avatar_Pos;
    Popup_Event_Reward m_Popup_Event_Reward;
    Popup_Event_Play m_Popup_Event_Play;
    Popup_Event_Fail m_Popup_Event_Fail;
    Popup_Event_Success m_Popup_Event_Success;
};
