// The world map: one chapter of sixty stages on a vertical strip that the player scrolls, its
// heads-up display, the player's and the friends' markers, and every lobby popup, held by value.
// Set-up lives in Scene_Main.cpp, input and the frame loop in Scene_Main_Input.cpp, the popup
// queue and the host operations in Scene_Main_Host.cpp, the walk and the chapter change in
// Scene_Main_Walk.cpp.
#pragma once

#include <cstdint>

#include "CHAR_Info.h"
#include "Daily_Bonus.h"
#include "Info_Stage.h"
#include "Popup_Cafe.h"
#include "Popup_Facebook.h"
#include "Popup_Friend.h"
#include "Popup_Gift.h"
#include "Popup_Heart.h"
#include "Popup_Host.h"
#include "Popup_Invite.h"
#include "Popup_Jewel.h"
#include "Popup_New_CHAR.h"
#include "Popup_Option.h"
#include "Popup_Package.h"
#include "Popup_Play.h"
#include "Review.h"
#include "SLOT_SLID.h"
#include "SPR_Number.h"
#include "Slide_CP.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"

class Menu_Ex;

// Set to 1 the first time in a run that the world map finds the game service signed in.
extern int g_Google_Once;

class Scene_Main : public eng::Layer, public Main_Popup_Host {
public:
    static constexpr int CHAPTER_COUNT = 7;
    static constexpr int CHAPTER_STAGES = 60;
    static constexpr int STAGE_LAST = 419;
    static constexpr float MAP_LIMIT = -4600;  // the chapter's top in view
    static constexpr int QUEUE_SIZE = 5;
    static constexpr int FRIEND_COUNT = 64;
    static constexpr int HIDE_SHOW_TAG = 256;  // action tag of every hide and show animation
    static constexpr int WALK_TAG = 15;
    static constexpr float MARKER_RISE = 55;  // a marker stands this far above its button
    static constexpr float WALK_SECONDS = 1.15f;
    static constexpr int TAG_JEWEL_PLUS = 100;   // the jewel bar's plus mark
    static constexpr int TAG_HEART_PLUS = 1000;  // the heart bar's plus mark
    // The event and the sale are offered once the stage reached is past this one.
    static constexpr int OFFERS_AFTER_STAGE = 24;

    // Lobby popup queue entries.
    enum Queue_Entry { QUEUE_END = 0, QUEUE_DAILY = 1, QUEUE_CAFE = 2, QUEUE_PACKAGE = 3, QUEUE_FRIEND = 4, QUEUE_REVIEW = 5 };

    static Scene_Main* create();
    // Nothing in the game calls it: every caller builds its own scene around create().
    static eng::Scene* createScene();

    Scene_Main();
    ~Scene_Main() override;
    void onEnterDone() override;
    bool init() override;
    bool onTouchBegan(const eng::Touch& touch) override;
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onKeyReleased(eng::Key key) override;

    // A stage index read from the save, kept on the map (0..STAGE_LAST).
    static int Clamp_Stage(int32_t stage);
    // Centre of stage button i (0..59) of any chapter, in map-layer coordinates.
    static eng::Vec2 Get_Stage_Point(int i);

    // ---- frame loop and hearts ----
    void updateTime_Process(float dt);
    void Set_Heart(int hearts, bool restart) override;
    void Calu_Heart(bool afterResume);
    float Get_Heart_Time() override { return m_Heart_Time; }
    void Set_Heart_Time_Infinit(int seconds);

    // ---- popup queue and host operations ----
    void Popup_Show() override;
    void Set_Hide(int mode) override;
    void Set_Show(int mode) override;
    void Set_Jewel(int jewels) override;
    void CHK_Gift_Btn();
    void Refresh_Language() override;
    Popup_Play* Get_Popup_Play() override { return &m_Popup_Play; }
    Popup_Facebook* Get_Popup_Facebook() override { return &m_Popup_Facebook; }
    Popup_Heart* Get_Popup_Heart() override { return &m_Popup_Heart; }
    Popup_Cafe* Get_Popup_Cafe() { return &m_Popup_Cafe; }
    Popup_Invite* Get_Popup_Invite() { return &m_Popup_Invite; }
    void Callback_BG_Black(eng::Node* sender);

    // ---- HUD handlers ----
    void Callback_Shop_Jewel(eng::Node* sender);
    void Callback_Shop_Heart(eng::Node* sender);
    void Callback_Option(eng::Node* sender);
    void Callback_Cafe(eng::Node* sender);
    void Callback_Sale(eng::Node* sender);
    void Callback_Gift(eng::Node* sender);
    void Callback_Invite(eng::Node* sender);
    void Callback_Character(eng::Node* sender);
    void Callback_Post(eng::Node* sender);

    // ---- walk and chapter change ----
    void Callback_CHAR_Move_Potal(eng::Node* sender);
    void Callback_CHAR_Move_New();
    void Callback_CHAR_Move_End(eng::Node* sender);
    void Set_Character(int chapter, int where);

    // ---- inspection (tests) ----
    int Get_Chapter() const { return m_Chapter; }
    eng::Node* Get_Map_Layer() const { return m_pMap_Layer; }
    SLOT_SLID* Get_Map_Slid() { return &m_Map_Slid; }
    bool Get_Map_Input() const { return m_bMap_Input; }
    int Get_Leaving() const { return m_Leaving; }
    int Get_Walking() const { return m_Walking; }
    const uint8_t* Get_Queue() const { return m_Popup_Queue; }
    int Get_Queue_Pos() const { return m_Queue_Pos; }
    const Info_Stage& Get_Stage_Btn(int i) const { return m_Stage[i]; }
    eng::Sprite* Get_Portal(int top) const { return top ? m_pPortal_Top : m_pPortal_Bottom; }
    eng::Skeleton* Get_Portal_Effect(int top) const { return m_pPortal_Eff[top ? 1 : 0]; }
    eng::Skeleton* Get_Stage_Effect() const { return m_pStage_Eff; }
    eng::Sprite* Get_Dimmer() const { return m_pBG_Black; }
    const CHAR_Info& Get_Marker(int i) const { return m_CHAR[i]; }
    eng::Vec2 Get_Marker_Start() const { return m_CHAR_Start; }
    eng::Vec2 Get_Walk_Target() const { return m_CHAR_Target; }
    Menu_Ex* Get_HUD_Menu() const { return m_pMenu; }
    // 0 jewel, 1 heart, 2 options, 3 event, 4 sale, 5 gift.
    eng::MenuItem* Get_HUD_Item(int i) const;
    SPR_Number* Get_Jewel_Count() { return &m_Jewel_Count; }
    SPR_Number* Get_Heart_Count() { return &m_Heart_Count; }
    eng::Sprite* Get_Sale_Mark() const { return m_pSale_Mark; }
    eng::Sprite* Get_Infinity_Icon() const { return m_pHeart_Infinity; }
    eng::Sprite* Get_Full_Sign() const { return m_pHeart_Full; }
    eng::Label* Get_Heart_Label() const { return m_pHeart_Time; }
    eng::Label* Get_Period_Label(int i) const { return m_pPeriod_Time[i]; }
    Slide_CP* Get_Slide_CP() { return &m_Slide_CP; }
    Popup_Jewel* Get_Popup_Jewel() { return &m_Popup_Jewel; }
    Popup_Friend* Get_Popup_Friend() { return &m_Popup_Friend; }
    Popup_Option* Get_Popup_Option() { return &m_Popup_Option; }
    Popup_Package* Get_Popup_Package() { return &m_Popup_Package; }
    Popup_Gift* Get_Popup_Gift() { return &m_Popup_Gift; }
    Review* Get_Review() { return &m_Review; }
    Daily_Bonus* Get_Daily_Bonus() { return &m_Daily_Bonus; }
    Popup_New_CHAR* Get_Popup_New_CHAR() { return &m_Popup_New_CHAR; }

    const char* typeName() const override { return "Scene_Main"; }

private:
    // The stages set-up opens the map on, decided once from the save.
    struct Map_Focus {
        int reached = 0;  // the stage reached
        int focus = 0;    // the stage in view: after a win that opened a stage, the one just cleared
        int goal = 0;     // where the marker walks to: the stage opened, else the focus
        int chapter = 0;  // the chapter of the focus
        int base = 0;     // the chapter's first stage
    };
    static Map_Focus Decide_Focus();
    void Build_Dimmer();
    void Build_Map(const Map_Focus& at);
    void Show_Period_Buttons(int reached);
    void Init_Popups();
    void Place_Marker(const Map_Focus& at);
    void Ask_Social();
    void Build_Map_Art(int art);
    void Build_Stage_Buttons(int base, int art);
    void Apply_Stage_Look(int base, int art);
    void Apply_Portals(int chapter, int base);
    void Build_HUD();
    void Build_Markers(int base);
    eng::Sprite* Make_Friend_Marker(int stageInChapter, const char* id);
    void Fill_Queue();
    void Show_Unlimited_Hearts();
    void Show_Late_Daily_Bonus();
    void Show_Save();
    void Show_Heart_Clock(float seconds);
    void Show_Period(int i, double seconds);
    bool Blocking_Popup_Visible() const;
    bool Panel_Or_Result_Busy() const;
    void Start_Walk();

    eng::FrameStore* m_pFrame_Cache = nullptr;
    eng::Sprite* m_pBG_Black = nullptr;
    bool m_bMap_Input = true;
    bool m_bEntered = false;
    int m_Leaving = 0;
    uint8_t m_Popup_Queue[QUEUE_SIZE] = {};  // QUEUE_END throughout
    uint8_t m_Queue_Pos = 0;
    int m_Walking = 0;
    int m_Chapter = 0;
    SLOT_SLID m_Map_Slid;
    eng::Node* m_pMap_Layer = nullptr;
    Info_Stage m_Stage[CHAPTER_STAGES];
    int m_Touch_Stage = 0;
    eng::Vec2 m_Touch_Down;
    eng::Sprite* m_pPortal_Bottom = nullptr;
    eng::Sprite* m_pPortal_Top = nullptr;
    int m_Touch_Portal = -1;
    eng::Vec2 m_Portal_Point[2];
    eng::Skeleton* m_pStage_Eff = nullptr;
    eng::Skeleton* m_pPortal_Eff[2] = {nullptr, nullptr};
    eng::Vec2 m_Stage_Point[CHAPTER_STAGES];
    eng::MenuItem* m_pJewel_Bar = nullptr;
    eng::MenuItem* m_pHeart_Bar = nullptr;
    eng::MenuItem* m_pOption_Btn = nullptr;
    eng::MenuItem* m_pCafe_Btn = nullptr;
    eng::MenuItem* m_pSale_Btn = nullptr;
    eng::MenuItem* m_pGift_Btn = nullptr;
    Menu_Ex* m_pMenu = nullptr;
    SPR_Number m_Jewel_Count;
    eng::Sprite* m_pSale_Mark = nullptr;
    SPR_Number m_Heart_Count;
    eng::Sprite* m_pHeart_Infinity = nullptr;
    bool m_bHeart_Infinity = false;  // the heart bar shows an unlimited period
    eng::Sprite* m_pHeart_Full = nullptr;
    eng::Label* m_pHeart_Time = nullptr;
    float m_Heart_Time = 0;
    eng::Label* m_pPeriod_Time[3] = {nullptr, nullptr, nullptr};  // event, sale, gift
    Slide_CP m_Slide_CP;
    int m_Post_Requested = 0;
    Popup_Jewel m_Popup_Jewel;
    Popup_Heart m_Popup_Heart;
    Popup_Invite m_Popup_Invite;
    Popup_Friend m_Popup_Friend;
    Popup_Cafe m_Popup_Cafe;
    Popup_Option m_Popup_Option;
    Popup_Package m_Popup_Package;
    Popup_Gift m_Popup_Gift;
    Popup_Play m_Popup_Play;
    Review m_Review;
    Daily_Bonus m_Daily_Bonus;
    Popup_Facebook m_Popup_Facebook;
    CHAR_Info m_CHAR[FRIEND_COUNT];
    eng::Vec2 m_CHAR_Start;
    eng::Vec2 m_CHAR_Target;
    Popup_New_CHAR m_Popup_New_CHAR;
};
