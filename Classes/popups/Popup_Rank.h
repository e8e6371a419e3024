// The strip along the bottom of the screen that ranks the player and the friends by their best
// score on one stage (signed in), or offers the social login (signed out). Held by value by the
// stage-entry popup and the two result popups.
#pragma once

#include <cstdint>

#include "LINE_SLID.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"

class Main_Popup_Host;
class Scene_Popup_Host;
class Stage_Popup_Host;

// One card of the ranking.
struct Info_Rank_Play {
    eng::Sprite* m_pCard = nullptr;
    eng::Sprite* m_pFrame = nullptr;
    eng::Sprite* m_pMedal = nullptr;
    eng::Label* m_pPlace = nullptr;
    eng::Label* m_pName = nullptr;
    eng::Label* m_pScore = nullptr;
};

// A friend's place in the ranking: friend-list index and score.
struct Player_Sort {
    int32_t m_Index = 0;
    int32_t m_Score = 0;
};

// For the C library's sort: higher scores first.
int compareRank(const void* a, const void* b);

class Popup_Rank : public eng::Layer {
public:
    static constexpr int CARD_COUNT = 64;
    static constexpr float CARD_STEP = 160;
    static constexpr int TITLE_TAG = 615;

    Popup_Rank();
    ~Popup_Rank() override;

    // `parent` receives the bars and the scroll layer; one owner set, the other null.
    void Init_Popup_Rank(eng::Node* parent, Main_Popup_Host* map, Stage_Popup_Host* stage);
    // Makes both bars now, hidden, for an owner that makes nothing once it shows; either bar
    // still takes its place among its parent's children when it first shows.
    void Prepare();
    // Takes effect at the next Set_Visible(true).
    void Set_Stage(int32_t stage);
    void Set_Visible(bool show);
    // While a popup the owner opened covers the owner, the strip goes (true) and comes back
    // afterwards (false), ranked anew, when it was showing.
    void Set_Covered(bool covered);
    void Set_Rank(bool signedIn);
    bool Get_Visible() const;
    void Touch_Down(eng::Vec2 point);
    void Touch_Move(eng::Vec2 point);
    void Touch_Up(eng::Vec2 point);
    void Process(float dt);
    void Callback_Connect(eng::Node* sender);

    // Inspection (tests).
    eng::Sprite* Get_Rank_Bar() const { return m_pRank_Bar; }
    eng::Sprite* Get_Connect_Bar() const { return m_pConnect_Bar; }
    eng::Node* Get_Scroll_Layer() const { return m_pScroll_Layer; }
    const Info_Rank_Play& Get_Card(int p) const { return m_Rank[p < 0 ? 0 : p % CARD_COUNT]; }
    int32_t Get_Stage() const { return m_Stage; }
    int32_t Get_Count() const { return m_Count; }
    const LINE_SLID& Get_Slid() const { return m_Slid; }
    eng::MenuItem* Get_Connect() const { return m_pConnect; }

    const char* typeName() const override { return "Popup_Rank"; }

private:
    void Build_Rank_Bar();
    void Build_Connect_Bar();
    void Show_Bar(eng::Sprite*& bar, bool& placed, void (Popup_Rank::*build)());

    eng::FrameStore* m_pFrame_Cache = nullptr;
    eng::Node* m_pParent = nullptr;
    eng::Sprite* m_pRank_Bar = nullptr;
    eng::Sprite* m_pConnect_Bar = nullptr;
    Info_Rank_Play m_Rank[CARD_COUNT];
    int32_t m_Stage = 0;
    Scene_Popup_Host* m_pHost = nullptr;  // the scene that holds the strip's popup
    LINE_SLID m_Slid;
    eng::Node* m_pScroll_Layer = nullptr;

    eng::MenuItem* m_pConnect = nullptr;
    int32_t m_Count = 0;
    bool m_bCovered = false;        // hidden by Set_Covered, to show again when uncovered
    bool m_Rank_Placed = false;     // the ranking bar has shown
    bool m_Connect_Placed = false;  // the connect bar has shown
};
