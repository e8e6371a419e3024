// A strip hanging from the top of the event map that ranks four players of the event. Two
// faces: a connect strip (icon, message, connect button) and the ranking strip with four
// placeholder lines, since no ranking source exists. Nothing in the game makes one yet.
#pragma once

#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"

class Scene_Event;
class Menu_Ex;

class Popup_Event_Rank : public eng::Layer {
public:
    static constexpr int ROW_COUNT = 4;

    struct Row {
        eng::Sprite* m_pFrame = nullptr;
        eng::Sprite* m_pCrown = nullptr;
        eng::Label* m_pName = nullptr;
    };

    Popup_Event_Rank();
    ~Popup_Event_Rank() override;

    void Init_Popup_Event_Rank(Scene_Event* host);
    // true shows the connect strip; false hides whichever strips exist.
    void Set_Visible(bool show);
    bool Get_Visible() const;
    // true the ranking strip, false the connect strip; the other one hides.
    void Set_Rank(bool rank);
    void Callback_Connect(eng::Node* sender);
    void Process(float dt);

    // Inspection (tests).
    eng::Sprite* Get_Rank_Strip() const { return m_pRank; }
    eng::Sprite* Get_Connect_Strip() const { return m_pConnect; }
    const Row& Get_Row(int i) const { return m_Row[i < 0 ? 0 : i >= ROW_COUNT ? ROW_COUNT - 1 : i]; }
    eng::MenuItem* Get_Connect() const { return m_pConnect_Item; }

    const char* typeName() const override { return "Popup_Event_Rank"; }

private:
    eng::Sprite* Make_Strip();

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Scene_Event* m_pHost = nullptr;
    eng::Sprite* m_pRank = nullptr;
    eng::Sprite* m_pConnect = nullptr;
    Row m_Row[ROW_COUNT];

    eng::MenuItem* m_pConnect_Item = nullptr;
};
