// One pooled piece of the board: a plain jelly, a special, a timer piece or an obstacle, maybe
// under a glass box or a ribbon cage. Its pictures are sprites on the board layer; the piece
// itself is never in the scene. Looks, cell and state entry actions live in CBlock.cpp, motion in
// CBlock_Motion.cpp, specials and the piece tests in CBlock_Bomb.cpp.
#pragma once

#include <cstdint>

#include "Board_Codes.h"
#include "Effect_Shot.h"
#include "engine/node.h"

namespace eng {
class Label;
class Skeleton;
class Sprite;
}  // namespace eng

class Area;
class Slot;
class Stage;
class Stage_Host;

// What a piece holds besides the pictures it keeps (its main picture stands here only to share
// the first memory line), as it is before its first use: a piece kept for another board starts
// from it again.
struct alignas(64) CBlock_Fields {
    static const int TEMP_MAX = 8;

    // What the frame step, the match pass and the settle and hit tests read of every piece,
    // first and in one memory line.
    uint8_t m_Kind = 0;
    uint8_t m_State = BLOCK_STATE_FREE;
    uint8_t m_Move = 0;
    uint8_t m_Match = 0;
    uint8_t m_Hidden = 0;
    uint8_t m_Fix = 0;
    uint8_t m_Bomb = 0;
    uint8_t m_Overlap_Kind = 0;
    uint8_t m_Bomb_Make_Create = 0;
    uint8_t m_Bomb_Make_Base = 0;
    uint8_t m_Bomb_Make_Direction = 0;
    uint8_t m_Bomb_Make_Count = 0;
    uint8_t m_Effect_Lightning = 0;
    uint8_t m_Move_Diagonal = 0;
    uint8_t m_Col = 0, m_Row = 0;
    Slot* m_Slot = nullptr;
    Area* m_Area = nullptr;
    float m_Pos_X = 0, m_Pos_Y = 0;
    float m_Move_X = 0, m_Move_Y = 0;  // Vec2_Move
    float m_Speed = 0;
    int m_Pool_Index = -1;  // bookkeeping of our own
    eng::Sprite* m_SPR = nullptr;

    Stage* m_Stage = nullptr;
    float m_Time = 0;
    int32_t m_Life = 0;
    eng::Sprite* m_SPR_Overlap = nullptr;
    eng::Sprite* m_SPR_Effect = nullptr;
    eng::Skeleton* m_ANI_Special = nullptr;
    uint32_t m_SPR_Bomb = 0;
    int32_t m_Team = -1;
    uint32_t m_SPR_Temp[TEMP_MAX] = {};
    int32_t m_Team_Temp[TEMP_MAX] = {-1, -1, -1, -1, -1, -1, -1, -1};
    uint8_t m_SPR_Temp_Index = 0, m_Team_Temp_Index = 0;
    uint8_t m_SPR_Temp_Count = 0, m_Team_Temp_Count = 0;
    uint8_t m_Boom_Effect = 0;
    float m_Bomb_Make_Target = 0;
    uint8_t m_Target_Bomb = 0;
    float m_Bomb_Time_Big = 0;
    int32_t m_Score = 0;
    int32_t m_Life_Origin = 0;
    int32_t m_Score_Del = 0;
    float m_Scale = 1.0f;
    float m_Opacity = 255.0f;
    float m_Connect_X = 0, m_Connect_Y = 0;
    float m_Time_Change = 0;
    float m_Time_Bomb = 0;
    float m_Time_Twinkle = 0;
    eng::Label* m_Label_Count = nullptr;
    float m_Center_X = 0, m_Center_Y = 0;  // Vec2_Center
    uint8_t m_Auto_Move = 0;
    uint8_t m_CHK_Visible = 0;
    uint8_t m_CHK_Color_Bomb = 0;
    uint8_t m_Box_Pending = 0;  // the square's launcher is on its way to the gathering point
};

class CBlock : public eng::Layer, private CBlock_Fields {
public:
    static const int TEMP_MAX = CBlock_Fields::TEMP_MAX;

    CBlock();
    ~CBlock() override;

    // Pieces of boards gone wait here with their pictures, for the next board to take: a board
    // makes only the pieces no board before it made. Keep takes the piece out of its board.
    static CBlock* Take();
    static void Keep(CBlock* piece);
    static int Kept_Count();
    // The colour bomb's animation, kept from board to board as the pieces are (retained for
    // the caller). A board makes a few with its pieces, so that a colour bomb formed in play
    // makes no node.
    static eng::Skeleton* Make_Special_Animation();
    static void Keep_Special_Animation(eng::Skeleton* animation);

    // `like`, when given, is a piece of the same pool made before: its picture is taken over.
    void Init_Block(Stage* stage, eng::Node* layer, eng::Node* layer_upper, const CBlock* like = nullptr);

    // ---- looks ----
    void Set_Kind(uint8_t kind);
    void Set_Overlap_Kind(uint8_t cover);
    uint8_t Get_Overlap_Kind() const { return m_Overlap_Kind; }
    void Set_Life(int32_t lives, bool flag = false);
    void Make_Blank(float period);
    void Reset_Blank();
    void Set_Scale(float s);
    void Set_Opacity(float o);
    void Set_Rotation(float r);
    float Get_Rotation() const;
    void Set_Position(float x, float y);
    void Refresh_Position();
    void Set_Visible(bool show, bool animate);
    bool Get_Visible() const;
    void Set_CHK_Visible(bool v);
    void On_Area();
    void Reset_SPR();
    void Reset_SPR_ANI();

    // ---- cell and board ----
    void Set_Slot(Slot* cell, bool empty_old);
    Slot* Get_Slot() const { return m_Slot; }
    void Set_Area(Area* area) { m_Area = area; }
    Area* Get_Area() const { return m_Area; }
    void Set_Slot_Match();

    // ---- hit record ----
    // Explosions are known by their shot (Effect_Shot::id), not by the pooled sprite that
    // draws them: a sprite reused for a new effect is a new shot.
    void Set_SPR_Bomb(uint32_t shot) { m_SPR_Bomb = shot; }
    uint32_t Get_SPR_Bomb() const { return m_SPR_Bomb; }
    void Set_Team(int32_t team) { m_Team = team; }
    int32_t Get_Team() const { return m_Team; }
    bool Add_SPR_Temp(uint32_t shot);
    bool Add_Team_Temp(int32_t team);
    // The piece's place in the board's pool, and how many times it was taken from the pool:
    // effects that hold a piece for a while check the count to know it is still the same one.
    void Set_Pool_Index(int i) { m_Pool_Index = i; }
    int Get_Pool_Index() const { return m_Pool_Index; }
    uint32_t Get_Serial() const { return m_Serial; }

    void Touch_Down(eng::Vec2) {}
    void Touch_Move(eng::Vec2) {}
    void Touch_Up(eng::Vec2) {}

    // ---- state ----
    void Set_State(uint8_t state, float delay = 0.0f);
    uint8_t Get_State() const { return m_State; }
    void Process(float dt);

    // ---- motion ----
    void On_Move();
    void On_Change(int raise);
    // Where the piece moves next, if anywhere. `looked_at_free`, when given, tells whether the
    // answer depended on a free cell beside the way (whose refill marks change every frame).
    Slot* Get_Block_Next(bool diagonal, bool* looked_at_free = nullptr);
    void CHK_Block_Fly(bool first, bool special);

    // ---- specials ----
    void Set_Bomb(uint8_t special);
    uint8_t Get_Bomb() const { return m_Bomb; }
    void Make_Bomb();
    void Set_Bomb_Make_Direction(uint8_t direction, float target, bool automatic);
    void CHK_Slot();
    void CHK_Slot_Match(CBlock* obstacle);
    bool CHK_Artifact_To_Box();
    // The hit tests of explosions (board coordinates): a rocket's box meets the piece's picture;
    // a blast's box holds the piece's centre. True when they touch, whether or not it counted.
    bool CHK_Collision_Rect(const Effect_Shot& shot, uint8_t effect, int32_t team);
    bool CHK_Collision_Point(const Effect_Shot& shot, uint8_t effect);
    // One hit of an explosion or a ladybug: obstacles lose a life, anything else is marked.
    void Hit();
    eng::Sprite* CHK_Collision(eng::Sprite* other) const;

    // ---- piece tests ----
    bool CHK_Match(uint8_t kind) const;
    bool CHK_Matching(uint8_t kind) const;
    bool CHK_Match_Kind_Bomb() const;
    bool CHK_Match_Boom() const;
    bool CHK_Change() const;
    bool CHK_Refresh() const;
    bool CHK_Explosion() const;
    bool CHK_Lightning() const;
    bool CHK_Box_Match(uint8_t kind) const;
    bool CHK_Able_Rock() const;
    bool CHK_Item_Make() const;
    bool CHK_Item() const;
    bool CHK_Item_02() const;
    bool CHK_Item_01() const;

    // ---- accessors ----
    uint8_t Get_Kind() const { return m_Kind; }
    uint8_t Get_Kind_Ex() const { return static_cast<uint8_t>(Get_Bomb_Kind(m_Kind)); }
    uint8_t Get_Move() const { return m_Move; }
    void Set_Move(uint8_t v) { m_Move = v; }
    uint8_t Get_Match() const { return m_Match; }
    void Set_Match(uint8_t v) {
        m_Match = v;
        if (v != BLOCK_MATCH_STATE_NONE) Look_Changed();
    }
    uint8_t Get_Fix() const { return m_Fix; }
    void Set_Fix(uint8_t v) { Change_Fix(v); }
    int32_t Get_Score() const { return m_Score; }
    void Set_Score(int32_t v) { m_Score = v; }
    int32_t Get_Life() const { return m_Life; }
    int32_t Get_Life_Origin() const { return m_Life_Origin; }
    void Set_Life_Origin(int32_t v) { m_Life_Origin = v; }
    float Get_Pos_X() const { return m_Pos_X; }
    float Get_Pos_Y() const { return m_Pos_Y; }
    float Get_Speed() const { return m_Speed; }
    void Set_Speed(float v) { m_Speed = v; }
    float Get_Scale() const { return m_Scale; }
    float Get_Opacity() const { return m_Opacity; }
    uint8_t Get_Col() const { return m_Col; }
    void Set_Col(uint8_t v) { m_Col = v; }
    uint8_t Get_Row() const { return m_Row; }
    void Set_Row(uint8_t v) { m_Row = v; }
    eng::Sprite* Get_SPR() const { return m_SPR; }
    eng::Sprite* Get_SPR_ANI() const { return m_SPR_ANI; }
    eng::Sprite* Get_SPR_Overlap() const { return m_SPR_Overlap; }
    eng::Sprite* Get_SPR_Blank() const { return m_SPR_Blank; }
    eng::Label* Get_Label_Count() const { return m_Label_Count; }
    eng::Skeleton* Get_ANI_Special() const { return m_ANI_Special; }
    void Set_Vec2_Center(float x, float y) { m_Center_X = x, m_Center_Y = y; }
    float Get_Center_X() const { return m_Center_X; }
    float Get_Center_Y() const { return m_Center_Y; }
    void Set_CHK_Color_Bomb(bool v) { m_CHK_Color_Bomb = v ? 1 : 0; }
    uint8_t Get_CHK_Color_Bomb() const { return m_CHK_Color_Bomb; }
    void Set_Auto_Move(bool v) { m_Auto_Move = v ? 1 : 0; }
    uint8_t Get_Auto_Move() const { return m_Auto_Move; }
    uint8_t Get_Hidden() const { return m_Hidden; }
    float Get_Time() const { return m_Time; }
    float Get_Time_Bomb() const { return m_Time_Bomb; }
    void Set_Time_Bomb(float v) { m_Time_Bomb = v; }
    uint8_t Get_Move_Diagonal() const { return m_Move_Diagonal; }
    int32_t Get_Score_Del() const { return m_Score_Del; }

    uint8_t Get_Bomb_Make_Create() const { return m_Bomb_Make_Create; }
    void Set_Bomb_Make_Create(uint8_t v) { m_Bomb_Make_Create = v; }
    uint8_t Get_Bomb_Make_Base() const { return m_Bomb_Make_Base; }
    void Set_Bomb_Make_Base(uint8_t v) { m_Bomb_Make_Base = v; }
    uint8_t Get_Bomb_Make_Direction() const { return m_Bomb_Make_Direction; }
    float Get_Bomb_Make_Target() const { return m_Bomb_Make_Target; }
    uint8_t Get_Bomb_Make_Count() const { return m_Bomb_Make_Count; }
    void Set_Bomb_Make_Count(uint8_t v) { m_Bomb_Make_Count = v; }
    uint8_t Get_Target_Bomb() const { return m_Target_Bomb; }
    void Set_Target_Bomb(uint8_t v) { m_Target_Bomb = v; }
    uint8_t Get_Effect_Lightning() const { return m_Effect_Lightning; }
    void Set_Effect_Lightning(uint8_t v) {
        m_Effect_Lightning = v;
        Look_Changed();
    }
    float Get_Bomb_Time_Big() const { return m_Bomb_Time_Big; }
    void Set_Bomb_Time_Big(float v) { m_Bomb_Time_Big = v; }
    uint8_t Get_Boom_Effect() const { return m_Boom_Effect; }
    void Set_Boom_Effect(uint8_t v) { m_Boom_Effect = v; }

    const char* typeName() const override { return "CBlock"; }

private:
    friend class Stage;

    Stage_Host* Host() const;
    // The state and the fixing only change here, so that the cells' readers hear of it.
    void Change_State(uint8_t state);
    void Change_Fix(uint8_t fix);
    // The board's step looks at the piece again (it may move now, or it went back to the pool).
    void Wake();
    // What the match pass reads of the piece changed (Stage::Look_Changed).
    void Look_Changed();
    void Report_Score(int32_t amount);
    void Show_Score_Number(float x, float y, int32_t amount);
    void Enter_Boom();
    void Enter_Del();
    void Callback_Block_End(eng::Node* node);
    void Callback_Bomb_Life(eng::Node* node);
    void Callback_Block_Down_End(eng::Node* node);
    void Callback_Box_Match(eng::Node* node);
    void Gather_Square();
    void Callback_SPR_End(eng::Node* node);
    void Land_Squash(uint8_t direction);
    void Move_Toward(Slot* cell);

    // Per-state steps.
    void Process_Rest(float dt);
    void Process_Change(float dt);
    void Process_Fall(float dt);
    void Process_Connect(float dt);
    void Process_Core(float dt);
    void Process_Del(float dt);

    // Where a special forms, fires or arrives by a swap.
    void Make_Bomb_End();
    void Boom_End();
    void Change_Arrival();

    // Made once for the piece and kept with it from board to board, as m_SPR is (SPR_Blank is the overlay of
    // a special or timer piece, made with the piece so that no special makes a node in play).
    eng::Sprite* m_SPR_ANI = nullptr;
    eng::Sprite* m_SPR_Blank = nullptr;
    uint32_t m_Serial = 0;
};

// The match scans ask these of every cell, several times a frame: kept inline, and the kind is
// tested first since most neighbours are simply of another colour.
inline bool CBlock::CHK_Match(uint8_t kind) const {
    const bool same = kind == m_Kind;
    if (!same && kind != Get_Kind_Ex()) return false;
    if (Is_Glass_Cover(m_Overlap_Kind) || m_Bomb >= BLOCK_BOMB_TIME_WAIT || m_Effect_Lightning) return false;
    if (Is_Obstacle_Kind(m_Kind) || m_State != BLOCK_STATE_NONE) return false;
    return m_Fix != 1 || (m_Overlap_Kind == BLOCK_KIND_CAGE && same);
}

inline bool CBlock::CHK_Matching(uint8_t kind) const {
    if (kind != m_Kind && kind != Get_Kind_Ex()) return false;
    if (Is_Glass_Cover(m_Overlap_Kind) || m_Bomb >= BLOCK_BOMB_TIME_WAIT || m_Effect_Lightning) return false;
    return !Is_Obstacle_Kind(m_Kind) && m_Fix != 1 && m_State != BLOCK_STATE_NONE;
}
