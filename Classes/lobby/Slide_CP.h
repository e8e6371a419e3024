// The world map's side drawer: the character tab lists the seven chapter characters and moves
// the map to the chapter chosen; the posts tab lists the hearts friends sent or asked for and
// lets the player accept each one. It lies off the right edge with its two tabs sticking out.
#pragma once

#include <cstdint>
#include <string>

#include "SLOT_SLID.h"
#include "SPR_Number.h"
#include "engine/label.h"
#include "engine/shape.h"
#include "engine/sprite.h"

class Scene_Main;

struct Info_CHAR_Slot {
    eng::Sprite* m_pBoard;
    eng::Sprite* m_pName;
    eng::Sprite* m_pStar;
    eng::Sprite* m_pBtn;
    eng::Label* m_pStar_Label;
    bool m_bUnlock;

    Info_CHAR_Slot()
        : m_pBoard(nullptr), m_pName(nullptr), m_pStar(nullptr), m_pBtn(nullptr), m_pStar_Label(nullptr), m_bUnlock(false) {}
};

struct Info_Post_Slot {
    static constexpr int NAME_SIZE = 64;

    int32_t m_Type;
    char m_Name[NAME_SIZE];
    eng::Sprite* m_pRow;
    eng::Sprite* m_pPhoto;
    eng::Sprite* m_pPhoto_Frame;
    eng::Label* m_pText;
    eng::Sprite* m_pCheck;
    eng::Sprite* m_pHeart;

    Info_Post_Slot()
        : m_Type(0),
          m_Name{},
          m_pRow(nullptr),
          m_pPhoto(nullptr),
          m_pPhoto_Frame(nullptr),
          m_pText(nullptr),
          m_pCheck(nullptr),
          m_pHeart(nullptr) {}
};

class Slide_CP : public eng::Layer {
public:
    static constexpr int CHAR_COUNT = 7;
    static constexpr int POST_COUNT = 64;
    static constexpr float POST_STEP = 90;
    static constexpr float CLOSE_EDGE_X = 130;  // a release left of this closes the open drawer
    enum Tab { TAB_NONE = -1, TAB_CHAR = 1, TAB_POST = 2 };
    enum Control { CONTROL_HANDLED = -1, CONTROL_NONE = 0, CONTROL_CHAR_TAB = 1, CONTROL_POST_TAB = 2, CONTROL_MAP = 3 };

    static const char* Name_Picture(int index);
    static const char* Button_Picture(int index);
    // The row text of a post: text 153 (a heart sent) or 154 (a heart asked for) with the
    // sender's name in its one "%s"; a text that holds anything else gets the name beside it.
    static std::string Post_Text(int32_t type, const char* name);

    Slide_CP();
    ~Slide_CP() override;

    void Init_Slide_CP(Scene_Main* host);
    bool Touch_Down(eng::Vec2 point);
    bool Touch_Move(eng::Vec2 point);
    bool Touch_Up(eng::Vec2 point);
    void Process(float dt);
    bool Get_Show() const { return m_bShow; }
    bool Get_IsMove() const { return m_bMove; }
    void Set_Hide();
    void Set_Show();
    void Set_Character_Btn(int index);
    void Touch_Charater();
    void Touch_Post();
    void Touch_Close();
    void Callback_Slide_Left_End(eng::Node* node);
    void Callback_Slide_Right_End(eng::Node* node);
    void Set_Post();
    void Refresh_Post();
    void Refresh_Language();

    // ---- inspection (tests) ----
    int Get_Tab() const { return m_Tab; }
    eng::Sprite* Get_Panel() const { return m_pPanel; }
    eng::Sprite* Get_Char_Tab() const { return m_pChar_Tab; }
    eng::Sprite* Get_Post_Tab() const { return m_pPost_Tab; }
    eng::Node* Get_Char_Layer() const { return m_pChar_Layer; }
    eng::Node* Get_Post_Layer() const { return m_pPost_Layer; }
    SLOT_SLID* Get_Post_Slid() { return &m_Post_Slid; }
    const Info_CHAR_Slot& Get_Char_Slot(int i) const { return m_Char[i]; }
    const Info_Post_Slot& Get_Post_Slot(int i) const { return m_Post[i]; }
    eng::Sprite* Get_No_Post() const { return m_pNo_Post; }
    SPR_Number* Get_Post_Count() { return &m_Post_Num; }
    eng::Label* Get_Title() const { return m_pTitle; }
    const char* typeName() const override { return "Slide_CP"; }

private:
    bool Blocked() const;
    void Accept_Post(int index);
    void Tab_Look(int tab, int pressed);

    eng::FrameStore* m_pFrame_Cache = nullptr;
    bool m_bShow = false;
    bool m_bMove = false;
    int m_Tab = TAB_NONE;
    int m_Touch_Control = CONTROL_NONE;
    eng::Vec2 m_Touch_Point;
    Scene_Main* m_pHost = nullptr;
    eng::Sprite* m_pPanel = nullptr;
    SLOT_SLID m_Char_Slid;
    SLOT_SLID m_Post_Slid;
    eng::Node* m_pChar_Layer = nullptr;
    eng::Node* m_pPost_Layer = nullptr;
    eng::Label* m_pTitle = nullptr;
    eng::Sprite* m_pChar_Tab = nullptr;
    eng::Sprite* m_pPost_Tab = nullptr;
    eng::Sprite* m_pPost_Badge = nullptr;
    SPR_Number m_Post_Num;
    Info_CHAR_Slot m_Char[CHAR_COUNT];
    int m_Touch_Char = -1;
    Info_Post_Slot m_Post[POST_COUNT];
    int m_Touch_Post = -1;
    eng::Sprite* m_pNo_Post = nullptr;
    eng::Label* m_pNo_Post_Label = nullptr;
};
