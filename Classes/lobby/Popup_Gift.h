// The gift the remote configuration offers: a box that opens on a touch and hands out its items
// once per gift code ("FT.txt" keeps the code taken).
#pragma once

#include <cstdint>

#include "engine/label.h"
#include "engine/menu.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"

class Scene_Main;
class Menu_Ex;

class Popup_Gift : public eng::Layer {
public:
    enum State { STATE_CLOSED = 0, STATE_OPENING = 1, STATE_GIVEN = 2 };
    static constexpr int TAG_TITLE = 1000;
    static constexpr int TAG_SUBTITLE = 1001;
    static constexpr int TAG_OK = 2000;
    // The reward picture of gift type 1..8; null for any other type.
    static const char* Reward_Icon(int32_t type);

    Popup_Gift();
    ~Popup_Gift() override;

    void Init_Popup_Gift(Scene_Main* host);
    void Set_Visible(bool show);
    bool Get_Visible() const;
    void Touch_Up(eng::Vec2 point);
    void Callback_Show(eng::Node* node);
    void Callback_Show_Reward(eng::Node* node);
    void Callback_OK(eng::Node* sender);
    void Process(float dt);

    int Get_State() const { return m_State; }
    eng::Sprite* Get_Panel() const { return m_pPanel; }
    eng::Skeleton* Get_Box() const { return m_pBox; }
    eng::Skeleton* Get_Opening() const { return m_pBox_Open; }
    eng::Sprite* Get_Reward_Icon() const { return m_pIcon; }
    eng::Label* Get_Count_Label() const { return m_pCount; }
    eng::Skeleton* Get_Sparkle() const { return m_pSparkle; }
    Menu_Ex* Get_Menu() const { return m_pMenu; }
    eng::MenuItem* Get_Ok() const { return m_pOk; }
    const char* typeName() const override { return "Popup_Gift"; }

private:
    void Build();
    void Give_Reward();

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Scene_Main* m_pHost = nullptr;
    eng::Sprite* m_pPanel = nullptr;
    int m_State = STATE_CLOSED;
    eng::Sprite* m_pIcon = nullptr;
    eng::Label* m_pCount = nullptr;
    eng::Skeleton* m_pBox = nullptr;
    eng::Skeleton* m_pBox_Open = nullptr;
    eng::Skeleton* m_pSparkle = nullptr;
    Menu_Ex* m_pMenu = nullptr;
    eng::MenuItem* m_pOk = nullptr;
    bool m_bOpen = false;
};
