// The stage play scene's pooled effects and their per-frame step. Some only decorate (sparkles,
// rings, debris, score numbers); the others carry rules: rockets, blasts and crosses ask the
// board which pieces they reach, colour-bomb cores and their lightning resolve the pieces they
// strike, goal pieces and move pickups count when they land, ladybugs hit the cell they fly
// to, the colour-explosion circle clears the area and end-bonus sparks make specials. Nothing
// here draws: it moves, scales and shows pooled engine nodes, so the scene and headless tests
// play by the same code.
//
// The scene owns one, makes its pools in its loader (one Init_ call per loader step, or
// Init_All), forwards the board's effect calls to it and runs Step once per frame before the
// board's own step. What lands is counted by the owner (the goal records and moves).
//
// A pool never refuses an effect: the next entry in turn is taken, wrapping after the last.
// An entry still alive when it is taken first finishes what it carries: a rocket sweeps the
// rest of its path, a blast reaches its full size, a core or a link fires, a flight, courier
// or ladybug lands, a spark makes its special. So no count is lost and no piece is left struck.
#pragma once

#include <cstdint>
#include <vector>

#include "Effect_Shot.h"
#include "engine/types.h"

class CBlock;
class Slot;
class SPR_Number;
class Stage;

namespace eng {
class IntervalAction;
class Node;
class Skeleton;
class Sprite;
class Texture;
}  // namespace eng

// Frame counter that spaces the goal-star sound: set to 1 by a star burst, counted up by the
// frame step and back to 0 after 3.
extern int g_SOUND_TARGET_STAR;

// +1 when b lies clockwise from a, -1 counter-clockwise, 0 parallel.
int8_t Angle_Dir(eng::Vec2 a, eng::Vec2 b);
// The clockwise angle in degrees from unit vector a to unit vector b, in [0, 360).
float Angel(eng::Vec2 a, eng::Vec2 b);

// Which entries of an effect pool may be showing: marked wherever the pool shows one, unmarked
// when a scan finds it hidden, so that the frame's scans read only those sprites, not every
// pooled one (a memory line each). All start marked.
template <int N>
class Pool_Marks {
public:
    Pool_Marks() {
        for (int i = 0; i < N; ++i) Mark(i);
    }
    void Mark(int i) { m_Words[i / 64] |= uint64_t{1} << (i % 64); }
    void Unmark(int i) const { m_Words[i / 64] &= ~(uint64_t{1} << (i % 64)); }
    // The first marked entry from i on, N when none. Read afresh each time, so that an entry
    // marked during a scan further on is still reached, as in a scan of the whole pool.
    int Next(int i) const {
        for (int w = i / 64; w < kWords; ++w) {
            uint64_t bits = m_Words[w];
            if (w == i / 64) bits &= ~uint64_t{0} << (i % 64);
            if (bits) return w * 64 + __builtin_ctzll(bits);
        }
        return N;
    }

private:
    static constexpr int kWords = (N + 63) / 64;
    mutable uint64_t m_Words[kWords] = {};
};

// What the effects need of the scene that owns them: its goal records, its moves and where
// their numbers sit on the head-up display.
class Stage_Effects_Owner {
public:
    virtual ~Stage_Effects_Owner() = default;
    virtual void Set_Target_Count(int32_t amount, uint8_t kind) = 0;
    virtual void Set_Target_Real_Count(int32_t amount, uint8_t kind) = 0;
    virtual int32_t Get_Target_Real_Count() = 0;  // of goal 0
    virtual int32_t Get_Moves() = 0;
    virtual void Set_Moves(int32_t moves, bool flag) = 0;
    virtual int32_t Get_Moves_Pre() = 0;
    virtual void Set_Moves_Pre(int32_t moves) = 0;
    // Head-up display positions: the icon of goal record 0..2 and the moves number.
    virtual eng::Vec2 Get_Target_Icon_Position(int index) = 0;
    virtual eng::Vec2 Get_Moves_Position() = 0;
};

class Stage_Effects {
public:
    static const int TWINKLE_MAX = 64;
    static const int CIRCLE_MAX = 82;
    static const int ARROW_MAX = 64;
    static const int EXPLOSION_MAX = 64;
    static const int LIGHTNING_MAX = 8;
    static const int SPARK_MAX = 82;
    static const int PART_MAX = 64;
    static const int TRESURE_MAX = 82;
    static const int ANI_MAX = 16;
    static const int NUMBER_MAX = 82;
    static const int BONUS_MAX = 90;
    static const int BONUS_TAIL_MAX = 256;
    static const int BOX_MAX = 24;
    static const int COURIER_MAX = 8;

    Stage_Effects();
    ~Stage_Effects();
    Stage_Effects(const Stage_Effects&) = delete;
    Stage_Effects& operator=(const Stage_Effects&) = delete;

    // The built board, the owner, and the head-up display node (screen coordinates). Pools on
    // the board go on its layers (Stage::Get_Layer, Stage::Get_Layer_Temp).
    void Init(Stage* stage, Stage_Effects_Owner* owner, eng::Node* hud);
    // One pool each, in the loader's order; Init_All makes every one.
    void Init_Effect_Block();
    void Init_Twinkle();
    void Init_Circle();
    void Init_Combo();
    void Init_Arrow();
    void Init_Explosion();
    void Init_Big_Cross();
    void Init_Lightning();
    void Init_Kind_Explosion();
    void Init_Part();
    void Init_Tresure();
    void Init_ANI();
    void Init_Number();
    void Init_Bonus();
    void Init_Bonus_Tail();
    void Init_Box();
    void Init_Candy();   // only on a stage whose first goal is candy
    void Init_Ginger();  // only on a stage whose first goal is gingerbread men
    void Init_Star();
    void Init_All();

    // The effect step, once per frame before the board's: moves rockets and blasts, runs the
    // cores and lightning, the colour-explosion circle and the bonus tails, and recomputes the
    // flags the board waits on.
    void Step(float dt);

    // ---- what the board waits on ----
    bool Get_Explosion() const { return m_Explosion_On != 0; }  // a big cross or colour explosion
    void Set_Explosion(bool on) { m_Explosion_On = on ? 1 : 0; }
    bool IsArrow() const { return m_Arrow_On != 0; }  // a rocket or a core is alive
    bool Get_Match_Ready_Wait() const { return m_Match_Ready_Wait != 0; }
    bool Is_Effect_Bomb() const;    // a rocket, blast or big cross shows
    bool CHK_Effect_Bonus() const;  // an end-bonus spark still flies
    bool CHK_Lightning() const;     // a core or an impact glow shows

    // ---- effects that carry rules (board coordinates unless said) ----
    void Set_Effect_Arrow(float x, float y, CBlock* piece, float scale, uint8_t dir, int32_t team);
    void Set_Effect_Explosion(float x, float y, CBlock* piece, float scale);
    void Set_Effect_Small_Cross(float x, float y, CBlock* piece, bool add);
    void Set_Effect_Big_Cross(float x, float y, CBlock* piece);
    uint8_t Set_Effect_Core(CBlock* piece);
    void Set_Effect_Lightning(float x, float y, CBlock* source, CBlock* target, uint8_t sugar);
    void Set_Effect_Tresure(uint8_t kind, float x, float y, uint8_t special);  // screen
    void Set_Effect_Candy(float x, float y);                                   // screen
    void Set_Effect_Ginger(float x, float y);                                  // screen
    void Set_Effect_Box(uint8_t kind, Slot* cell, float x, float y, uint8_t sugar);
    void Set_Effect_ANI(uint8_t type, float x, float y, float scale);  // types 0, 1 screen; 4 board
    void Set_Effect_Bonus(int32_t index, float x, float y);            // screen
    eng::Sprite* Get_Effect_KIND_EXPLOSION();

    // ---- decoration ----
    void Set_Effect_Part(uint8_t kind, float x, float y, uint8_t level);
    void Set_Effect_Number(float x, float y, int32_t score);  // given with the camera added
    void Set_Effect_Circle(float x, float y, float scale, float time);
    void Set_Effect_Twinkle(float x, float y);
    void Set_Effect_Twinkle(float x, float y, int32_t n);
    void Set_Effect_Match(float x, float y, uint8_t kind);
    void Set_Effect_Combo(int32_t n);
    void Set_Effect_Star(float x, float y);  // screen
    void Set_Effect_Bonus_Tail(float x, float y);
    eng::Sprite* Get_Effect_Block(CBlock* piece, uint8_t kind, uint8_t bomb);
    void Set_Block_Refresh();

    // ---- landings and action ends (the engine calls them with the node whose action ended) ----
    void Callback_Box_End(eng::Node* node);
    void Callback_Kind_Explosion_End(eng::Node* node);
    void Callback_Effect_Bonus_End(eng::Node* node);
    void Callback_Big_Cross_Arrow_0(eng::Node* node);
    void Callback_Big_Cross_End_0(eng::Node* node);
    void Callback_Big_Cross_Arrow_1(eng::Node* node);
    void Callback_Big_Cross_End_1(eng::Node* node);
    void Callback_SPR_End(eng::Node* node);

    // ---- read access for the scene and tests ----
    int32_t Get_Arrow_Index() const { return m_Arrow_Index; }
    eng::Sprite* Get_Arrow_SPR(int i) const { return i >= 0 && i < ARROW_MAX ? m_Arrow[i].SPR : nullptr; }
    int32_t Get_Arrow_Team(int i) const { return i >= 0 && i < ARROW_MAX ? m_Arrow[i].Team : -1; }
    uint8_t Get_Arrow_Jam(int i) const { return i >= 0 && i < ARROW_MAX ? m_Arrow[i].Jam : 0; }
    eng::Sprite* Get_Explosion_SPR(int i) const { return i >= 0 && i < EXPLOSION_MAX ? m_Blast[i].SPR : nullptr; }
    uint8_t Get_Explosion_Jam(int i) const { return i >= 0 && i < EXPLOSION_MAX ? m_Blast[i].Jam : 0; }
    eng::Sprite* Get_Big_Cross_SPR() const { return m_Big_Cross_SPR; }
    eng::Sprite* Get_Lightning_SPR(int i) const { return i >= 0 && i < LIGHTNING_MAX ? m_Core[i].SPR : nullptr; }
    eng::Sprite* Get_Lightning_Spark_SPR(int i) const { return i >= 0 && i < SPARK_MAX ? m_Link[i].SPR : nullptr; }
    eng::Sprite* Get_Tresure_SPR(int i) const { return i >= 0 && i < TRESURE_MAX ? m_Tresure[i].SPR : nullptr; }
    eng::Skeleton* Get_Box_Ani(int i) const { return i >= 0 && i < BOX_MAX ? m_Box[i].Ani : nullptr; }
    eng::Skeleton* Get_Candy_Ani(int i) const { return i >= 0 && i < COURIER_MAX ? m_Candy[i].Ani : nullptr; }
    eng::Skeleton* Get_Ginger_Ani(int i) const { return i >= 0 && i < COURIER_MAX ? m_Ginger[i].Ani : nullptr; }
    eng::Sprite* Get_Bonus_SPR(int i) const { return i >= 0 && i < BONUS_MAX ? m_Bonus[i] : nullptr; }
    eng::Sprite* Get_Kind_Explosion_SPR() const { return m_Kind_Explosion_SPR; }
    eng::Skeleton* Get_Combo_Ani() const { return m_Combo_Ani; }
    eng::Skeleton* Get_Star_Ani() const { return m_Star_Ani; }
    eng::Sprite* Get_Part_SPR(int i) const { return i >= 0 && i < PART_MAX ? m_Part[i] : nullptr; }
    int32_t Get_Part_Index() const { return m_Part_Index; }
    eng::Sprite* Get_Twinkle_SPR(int i) const { return i >= 0 && i < TWINKLE_MAX ? m_Twinkle[i] : nullptr; }
    eng::Sprite* Get_Circle_SPR(int i) const { return i >= 0 && i < CIRCLE_MAX ? m_Circle[i] : nullptr; }
    SPR_Number* Get_Number(int i) const { return i >= 0 && i < NUMBER_MAX ? m_Number[i] : nullptr; }
    int32_t Get_Lightning_Index() const { return m_Lightning_Index; }
    float Get_Lightning_Time(int i) const { return i >= 0 && i < LIGHTNING_MAX ? m_Core[i].Time : 0; }
    CBlock* Get_Lightning_Block(int i) const { return i >= 0 && i < LIGHTNING_MAX ? m_Core[i].Block : nullptr; }
    int32_t Get_Lightning_Spark_Index() const { return m_Lightning_Spark_Index; }
    bool Is_Ready() const { return m_Stage != nullptr; }

private:
    struct Arrow {
        eng::Sprite* SPR = nullptr;
        uint8_t Jam = 0;
        int32_t Team = -1;
        CBlock* Block = nullptr;
        uint32_t Serial = 0;
        Effect_Shot Shot;
    };
    struct Blast {
        eng::Sprite* SPR = nullptr;
        uint8_t Jam = 0;
        float Scale = 0;
        CBlock* Block = nullptr;
        uint32_t Serial = 0;
        Effect_Shot Shot;
    };
    struct Core {
        eng::Sprite* SPR = nullptr;
        float Time = 0;
        CBlock* Block = nullptr;
        uint32_t Serial = 0;
        uint8_t Jam = 0;
    };
    struct Link {
        eng::Sprite* SPR = nullptr;
        float Ani_Time = 0;
        uint8_t Ani_Frame = 0;
        eng::Sprite* SPR_End = nullptr;
        CBlock* Target = nullptr;
        uint32_t Target_Serial = 0;
        float Time = 0;
        CBlock* Source = nullptr;
        uint32_t Source_Serial = 0;
        uint8_t Target_Bomb = 0;  // what the colour bomb turns its targets into
        eng::Vec2 From;           // where the bolt starts once the colour bomb is gone
        uint8_t Jam = 0;
    };
    struct Tresure {
        eng::Sprite* SPR = nullptr;
        uint8_t Kind = 0;
        uint8_t Bomb = 0;
    };
    struct Courier {
        eng::Skeleton* Ani = nullptr;
        bool Ginger = false;
    };
    struct Box {
        eng::Skeleton* Ani = nullptr;
        Slot* Cell = nullptr;
        uint8_t Jam = 0;
    };

    eng::Node* Layer_Temp() const;
    eng::Node* Layer() const;
    float Camera_X() const;
    float Camera_Y() const;
    uint32_t Next_Shot();
    Effect_Shot Make_Shot(int row);
    void Keep(eng::Node* node);
    CBlock* Live(CBlock* piece, uint32_t serial) const;

    // Rule-carrying steps.
    void Fire_Arrow(float x, float y, CBlock* piece, float scale, bool vertical, int32_t team, int col, int row);
    void Advance_Arrow(Arrow& a, float distance);
    float Arrow_Left(const Arrow& a) const;
    void Finish_Arrow(Arrow& a);
    void Test_Blast(Blast& b);
    void Finish_Blast(Blast& b);
    void Fire_Core(Core& c);
    void Aim_Link(Link& l);
    void Fire_Link(Link& l, int* chain);
    void Finish_Big_Cross();
    void Big_Cross_Fire(bool vertical);
    void Land_Tresure(int i);
    void Land_Courier(Courier& c);
    void Land_Box(int i);
    void Finish_Kind_Explosion();
    void Start_Circle();
    void Steps_Arrow(float dt);
    void Steps_Blast(float dt);
    void Steps_Lightning(float dt);
    void Steps_Flights(float dt);
    void Set_Effect_Courier(Courier* pool, int32_t* index, float x, float y, bool ginger);

    Stage* m_Stage;
    Stage_Effects_Owner* m_Owner;
    eng::Node* m_HUD;
    std::vector<eng::Node*> m_Kept;  // every pooled node, held until the effects go

    uint8_t m_Explosion_On;
    uint8_t m_Arrow_On;
    uint8_t m_Match_Ready_Wait;

    eng::Sprite* m_Effect_Block_SPR;
    eng::Sprite* m_Twinkle[TWINKLE_MAX];
    int32_t m_Twinkle_Index;
    eng::Sprite* m_Circle[CIRCLE_MAX];
    int32_t m_Circle_Index;
    eng::Skeleton* m_Combo_Ani;

    Arrow m_Arrow[ARROW_MAX];
    Pool_Marks<ARROW_MAX> m_Arrow_Shown;
    int32_t m_Arrow_Index;
    Blast m_Blast[EXPLOSION_MAX];
    Pool_Marks<EXPLOSION_MAX> m_Blast_Shown;
    int32_t m_Explosion_Index;
    eng::Sprite* m_Big_Cross_SPR;
    CBlock* m_Big_Cross_Block;
    uint8_t m_Big_Cross_Kind;
    uint8_t m_Big_Cross_Col, m_Big_Cross_Row;
    int m_Big_Cross_Phase;  // callbacks of the running cross already done, 0..4

    Core m_Core[LIGHTNING_MAX];
    int32_t m_Lightning_Index;
    Link m_Link[SPARK_MAX];
    Pool_Marks<SPARK_MAX> m_Link_Shown;
    int32_t m_Lightning_Spark_Index;
    float m_Spark_Frame_X, m_Spark_Frame_Y;  // the bolt sheet's corner in its texture

    eng::Sprite* m_Kind_Explosion_SPR;
    Effect_Shot m_Kind_Explosion_Shot;
    int m_Kind_Explosion_ANI;  // the animation whose end starts the circle's growth, -1 none

    eng::Sprite* m_Part[PART_MAX];
    int32_t m_Part_Index;
    Tresure m_Tresure[TRESURE_MAX];
    Pool_Marks<TRESURE_MAX> m_Tresure_Shown;
    int32_t m_Tresure_Index;
    eng::Sprite* m_ANI[ANI_MAX];
    int32_t m_ANI_Index;
    // Each animated explosion's two animations (sheet 0: texture 1, three rows; sheet 1:
    // texture 2, two rows), made with the pool and run again each time.
    struct ANI_Play {
        eng::IntervalAction* Action = nullptr;
        eng::Texture* Texture = nullptr;  // the sheet it was cut from, null: a wait as long
    };
    ANI_Play m_ANI_Play[ANI_MAX][2];
    eng::IntervalAction* ANI_Animation(int index, int sheet);
    SPR_Number* m_Number[NUMBER_MAX];
    int32_t m_Number_Index;
    eng::Sprite* m_Bonus[BONUS_MAX];
    eng::Sprite* m_Bonus_Tail[BONUS_TAIL_MAX];
    int32_t m_Bonus_Tail_Index;
    float m_Bonus_Tail_Time;
    Box m_Box[BOX_MAX];
    Pool_Marks<BOX_MAX> m_Box_Shown;
    int32_t m_Box_Index;
    Courier m_Candy[COURIER_MAX];
    int32_t m_Candy_Index;
    Courier m_Ginger[COURIER_MAX];
    int32_t m_Ginger_Index;
    eng::Skeleton* m_Star_Ani;
    eng::Skeleton* m_Refresh_Ani;
    bool m_Refresh_Placed = false;  // the shuffle banner has shown

    // Shots and teams are never reused within a stage.
    uint32_t m_Shot_Next;
    int32_t m_Team_Next;
    std::vector<uint64_t> m_Seen;  // per shot entry, one bit per pool piece
    int m_Seen_Words;
};
