// The daily bonus: the reward of the day of a seven-day cycle, credited when the popup closes
// by either of its buttons; then the map returns and the next queued lobby popup opens.
#pragma once

#include <cstdint>

#include "Popup_Panel.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"

class Scene_Main;
class Menu_Ex;

class Daily_Bonus : public eng::Layer {
public:
    static constexpr int DAYS = 7;
    enum Reward { REWARD_NONE, REWARD_JEWEL, REWARD_HAMMER, REWARD_COLOR, REWARD_MOVE, REWARD_HAMMER_CROSS };
    struct Day_Reward {
        Reward reward;
        int32_t amount;
        const char* icon;
    };
    // Day 1..7; any other day gives nothing.
    static Day_Reward Reward_Of_Day(int day);

    Daily_Bonus();
    ~Daily_Bonus() override;

    void Init(Scene_Main* host);
    void Set_Visible(bool show);
    bool Get_Visible() const;
    void Callback_Close(eng::Node* sender);
    void Callback_Ok(eng::Node* sender);

    int Get_Day() const { return m_Day; }
    int32_t Get_Amount() const { return m_Amount; }
    eng::Sprite* Get_Board() const { return m_Panel.Get_Panel(); }
    eng::Sprite* Get_Icon() const { return m_pIcon; }
    eng::Label* Get_Amount_Label() const { return m_pAmount; }
    Menu_Ex* Get_Menu() const { return m_Panel.Get_Menu(); }
    eng::MenuItem* Get_Ok() const { return m_pOk; }
    eng::MenuItem* Get_Close() const { return m_pClose; }
    const char* typeName() const override { return "Daily_Bonus"; }

private:
    void Build();
    void Show_Day();
    void Credit();

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Scene_Main* m_pHost = nullptr;
    Popup_Panel m_Panel;
    int m_Day = 0;
    eng::Sprite* m_pIcon = nullptr;
    int32_t m_Amount = 0;
    eng::Label* m_pAmount = nullptr;
    eng::MenuItem* m_pOk = nullptr;
    eng::MenuItem* m_pClose = nullptr;
};
