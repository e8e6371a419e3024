// The board of one stage: its map, its one to six areas, the underlays, a pool of pieces and the
// turn state machine run once per frame. The stage play scene holds it by value and is its host.
//
// The work is spread over several files: Stage.cpp (building and the first fill),
// Stage_Turn.cpp (the frame step, states and touches), Stage_Match.cpp (matching and the settle
// test), Stage_Hint.cpp (hint and shuffle), Stage_Area.cpp (camera and pans between areas) and
// Stage_Items.cpp (boosters, timers, goal reports and the end-bonus pieces).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Area.h"
#include "Board_Codes.h"
#include "CBlock.h"
#include "DATA_AREA.h"
#include "Slot_Mgr.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "engine/shape.h"

namespace eng {
class ClipNode;
class Shape;
class Skeleton;
class Sprite;
}  // namespace eng

class Stage_Host;

class Stage : public eng::Layer {
public:
    static constexpr int HINT_MAX = 10;
    static constexpr int AREA_MAX = 6;
    static constexpr int BONUS_MAX = 90;
    // A chain of cells is never longer than every cell of the stage; walks stop there whatever the map.
    static constexpr int CHAIN_MAX = AREA_MAX * MAP_CELLS;
    // Shuffles in a row that leave no move before the board gives the stage up as failed.
    static constexpr int REFRESH_LIMIT = 3;

    Stage();
    ~Stage() override;

    // ---- building ----
    // Reads the selected stage's map (the event map in event play). False for a missing map.
    bool Load();
    // Builds the board from the loaded map. False, with the reason in Get_Refusal and a log
    // line, for a map the board cannot play (no area, areas sharing a layout slot, a gravity or
    // link cycle, a sugar stage of several areas); nothing is built then.
    bool Init_Stage(Stage_Host* host);
    void Make();
    // The first fill's codes for one area (colours drawn for the random cells, specials as their
    // colour) without placing pieces; Make places them.
    void Fill_Codes(int area, uint8_t* scratch81);
    CBlock* Block_Add(Area* area, Slot* cell, uint8_t kind, uint8_t fix, uint8_t bomb, int32_t life, float x, float y, bool move);
    int32_t Get_Random_Block(int32_t mode);
    void Init_Continue();
    void Game_Start() { m_Area_Move_Index = 0; }

    // ---- the turn ----
    void Process(float dt);
    void Set_State(uint8_t state);
    void Make_Boosters();  // by the loader: what the armed boosters show as play starts
    uint8_t Get_State() const { return m_State; }
    bool IsPlay() const { return m_State == STAGE_STATE_PLAY; }
    void Set_Run(uint8_t run) { m_Run = run; }
    Slot* Touch_Down(eng::Vec2 point);
    void Touch_Move(eng::Vec2 point);
    void Touch_Up(eng::Vec2 point);
    void ReStart();

    // ---- matching ----
    bool Match();
    bool CHK_Match_Ready();
    // `cell` is the cell at (col, row) of `area`.
    void Calc_Empty_Slot(uint8_t col, uint8_t row, Slot* cell, Area* area);
    // Whether anything can still arrive in an empty cell: up its chain of back links, a movable
    // piece or a generator comes before any fixed piece.
    bool Can_Refill(const Slot* cell) const;
    // Whether a piece beside an empty cell could slide into it diagonally.
    bool Diagonal_Feed(const Area* area, const Slot* cell) const;
    void Bomb_Base_Reset();
    bool CHK_Change_Ready() const;
    void Set_Delay_Match_Run(float seconds) { m_Delay_Match_Run = -seconds; }
    // A run absorbed a piece that already carries a line or area special: it goes off at once.
    bool Bomb_Explosion(CBlock* piece);

    // ---- explosions: the host's effects ask which pieces of the area being played they reach ----
    bool Bomb_Collision_Rect(const Effect_Shot& shot, CBlock* source, uint8_t effect, int32_t team);
    bool Bomb_Collision_Point(const Effect_Shot& shot, CBlock* source, uint8_t effect);
    // Starts one lightning link per piece of the source's colour; CODE_SUGAR when on a sugar stage one
    // of them stands on sugar, else 0.
    uint8_t Bomb_Collision_Spark(float x, float y, CBlock* source);

    // ---- hint and shuffle ----
    bool Find_Match(bool show);
    void Find_Match_Reset();
    void Refresh(uint8_t restart);
    void Callback_Refresh_Change(eng::Node* node);
    void Callback_Refresh_End(eng::Node* node);

    // ---- areas and camera ----
    void Camera_Move(float x, float y);
    float Get_Camera_X() const { return m_Camera_X; }
    float Get_Camera_Y() const { return m_Camera_Y; }
    void Camera_Shake(float seconds) { m_Shake_Time = seconds; }
    void Set_Area_Index(int index);
    void Set_Area_Index(int a, int b);
    bool Prev_Area();
    bool Next_Area();
    bool CHK_Area_Move(uint8_t goal);
    bool Move_Slot(int, int) const { return m_Area_Total > 1; }

    // ---- board-wide services ----
    // Waffles spread by one piece at the end of a turn in which none was hit.
    void Make_Rock();
    bool Find_Rock(uint8_t col, uint8_t row);
    int Get_Count_Rock() const;
    void Set_Rock_Match(uint8_t v) { m_Rock_Match = v; }
    bool CHK_Bomb_Time(bool spent);
    void Reset_Bomb_Time();
    bool CHK_Target_Bomb(CBlock* piece, uint8_t special);
    int Get_Bomb_Count() const;
    CBlock* Find_Item_Make();
    CBlock* Find_Item_Make_CHK(Slot* cell);
    // Where a square's ladybug goes: a piece that helps the stage's goal, else any piece.
    CBlock* Find_Item_Block(CBlock* source);
    CBlock* Find_Item_Block_CHK(Slot* cell, CBlock* source);
    void Callback_Effect_Item_Create(eng::Node* node);
    void Make_Bonus_Bomb(int index);
    void Set_Sound_Time_Dance(float seconds) { m_Sound_Time_Dance = seconds; }
    void Set_Visible(bool visible);
    void Multi_Score_Send();
    void Set_Mini_Empty(int a, int b);

    // ---- getters ----
    Stage_Host* Get_Scene_Stage() const { return m_Scene; }
    eng::Node* Get_Layer() const { return m_Layer; }
    eng::Node* Get_Layer_Temp() const { return m_Layer_Temp; }
    eng::ClipNode* Get_Clipper() const { return m_Clipper; }
    Slot_Mgr* Get_Slot_Mgr() { return &m_Slot_Mgr; }
    const Slot_Mgr* Get_Slot_Mgr() const { return &m_Slot_Mgr; }
    int Get_Area_Index() const { return m_Area_Index; }
    int Get_Area_Total() const { return m_Area_Total; }
    Area* Get_Area() const { return Get_Area(m_Area_Index); }
    Area* Get_Area(int index) const;
    // Area::Mark_Changed for each area of the bit mask.
    void Mark_Changed(uint8_t areas);
    // A piece of the pool at rest with nowhere to go: the frame step passes it by until
    // something in its area changes. Wake_Block: it is to be stepped again (or is free).
    void Rest_Block(int pool_index, const Area& area);
    void Wake_Block(int pool_index, bool free);
    // Something in the area's cells changed: the pieces at rest there look again.
    void Area_Changed(int area);
    // The cell (col, row) of the area changed: the pieces at rest on it and around it look again.
    void Cell_Changed(int area, int col, int row);
    // Something the match pass reads changed: a piece's look (Match_Cell), its mark, or the
    // piece a cell holds. While nothing does, a pass that found nothing would find it again.
    void Look_Changed() { ++m_Look_Changes; }
    // Area::Hold_Changed for every area.
    void Holds_Changed();
    int Get_Block_Total() const { return m_Block_Total; }
    // A colour bomb's animation for a piece: one the board made as it was built while there are
    // any (retained for the caller).
    eng::Skeleton* Take_Special_Animation();
    void Return_Special_Animation(eng::Skeleton* animation);
    int Get_Special_Stock() const { return static_cast<int>(m_Special_Stock.size()); }

    // ---- read by the tests only: the board's inner state between frames ----
    const std::string& Get_Refusal() const { return m_Refusal; }
    uint8_t Get_Run() const { return m_Run; }
    float Get_Time() const { return m_Time; }
    eng::Node* Get_Board_Root() const { return m_Outer; }
    const DATA_AREA& Get_Map() const { return m_Map; }
    CBlock* Get_Block(int i) const { return i >= 0 && i < static_cast<int>(m_Blocks.size()) ? m_Blocks[i] : nullptr; }
    uint8_t Get_Block_Kind_Count() const { return m_Block_Kind_Count; }
    int32_t Get_Assist() const { return m_Assist; }
    uint8_t Get_Find_Match_CHK() const { return m_Find_Match_CHK; }
    uint8_t Get_Find_Match_Show() const { return m_Find_Match_Show; }
    float Get_Find_Match_Time() const { return m_Find_Match_Time; }
    int32_t Get_Hint_Count() const { return m_Hint_Count; }
    eng::Node* Get_Hint_Block(int i) const { return i >= 0 && i < HINT_MAX ? m_Hint_Block[i] : nullptr; }
    eng::Sprite* Get_Hint_Mark(int i) const { return i >= 0 && i < HINT_MAX ? m_Hint_Mark[i] : nullptr; }
    Slot* Get_Touch_Slot() const { return m_Touch_Slot; }
    uint8_t Get_Touch_Ready() const { return m_Touch_Ready; }
    int32_t Get_Area_Move_Index() const { return m_Area_Move_Index; }
    float Get_Area_Move_Wait() const { return m_Area_Move_Wait; }
    int32_t Get_Area_Move_List(int i) const { return i >= 0 && i < AREA_MAX ? m_Area_Move_List[i] : -1; }
    CBlock* Get_Item_Block() const { return m_Item_Block; }
    int Get_Refresh_Count() const { return m_Refresh_Count; }
    uint8_t Get_Rock_Match() const { return m_Rock_Match; }
    uint8_t Get_Rock_Col() const { return m_Rock_Col; }
    int32_t Get_Bonus_End() const { return m_Bonus_End; }
    int32_t Get_Bonus_Count() const { return m_Bonus_Count; }
    int32_t Get_Bonus_Index() const { return m_Bonus_Index; }
    CBlock* Get_Bonus_List(int i) const { return i >= 0 && i < m_Bonus_Count ? m_Bonus_List[i] : nullptr; }
    float Get_Sound_Time_Dance() const { return m_Sound_Time_Dance; }
    eng::Sprite* Get_Panel(int i) const { return i >= 0 && i < AREA_MAX ? m_Panel[i] : nullptr; }

    const char* typeName() const override { return "Stage"; }

private:
    friend class CBlock;

    bool Refuse(const std::string& why);
    bool Check_Map();
    bool Check_Cycles();
    void Fill_Area(int area);
    bool Fill_Refused(const uint8_t* grid, int col, int row, int colour, bool strict) const;
    void Place_Pieces(int area, const uint8_t* scratch);

    // The frame step's parts.
    void Refill();
    void Fill_Chains();
    // The refill marks and back links stand as the last Fill_Chains left them, and it would
    // leave them the same now.
    bool Fill_Current() const;
    // The sum of the areas' change counts.
    uint32_t Board_Changes() const;
    void Save_Backs(std::vector<uint8_t>* out) const;
    void Play_Break_Sound();
    void Shake(float dt);
    void Step_Play(float dt);
    void Step_Change();
    void Step_Change_Back();
    void Step_Match(float dt);
    void Close_Turn();
    bool Fire_Idle_Special(Area* area, bool free_only);
    CBlock* Refresh_Sweep(Area* area, float scale, float* last_delay);
    void Step_Bonus_Bomb(float dt);
    void Step_Bonus_Move(float dt);
    void Step_Bonus_End(float dt);
    void Step_Area_Move(float dt);
    void Step_Area_Clear(float dt);
    void Return_To_Play();
    void Start_Boosters();
    eng::Sprite* Booster_Sprite(int i);  // 0: the colour bomb, 1: five more moves

    // Matching passes.
    struct Run;
    struct Match_Grid;
    // What the run and square searches read of one cell's piece.
    struct Match_Cell {
        const CBlock* piece = nullptr;
        uint64_t look = 0;
        static Match_Cell Of(const CBlock& b) {
            return {&b, uint64_t{b.Get_Kind()} | uint64_t{b.Get_Overlap_Kind()} << 8 | uint64_t{b.Get_Bomb()} << 16 |
                            uint64_t{b.Get_Effect_Lightning()} << 24 | uint64_t{b.Get_State()} << 32 |
                            uint64_t{b.Get_Fix()} << 40 | uint64_t{b.Get_Bomb_Make_Direction()} << 48};
        }
        bool operator==(const Match_Cell& o) const { return piece == o.piece && look == o.look; }
    };
    // The run from (col, row) when it is `shortest` to `longest` pieces long and nothing on its
    // way may still lengthen it.
    bool Collect_Run(const Match_Grid& grid, int col, int row, bool vertical, int shortest, int longest, Run* run) const;
    void Match_Rows(Area* area, Match_Grid& grid);
    void Match_Cols(Area* area, Match_Grid& grid);
    void Match_Squares(const Match_Grid& grid);
    bool Square_Half(const Match_Grid& grid, int col, int row, const Run& pair, CBlock** q1, CBlock** q2) const;
    // Whether a run or a square starts in one of the lines (bit per Col) or columns (bit per Row).
    bool Match_Candidate(const Match_Grid& grid, uint16_t lines, uint16_t columns) const;
    // True when the pass can find no run and no square, so that it only has marks to hand out.
    bool Match_Quiet(const Match_Grid& grid);
    bool Match_States(Area* area);
    bool Match_Pass();

    // Hint searches.
    bool Gap(Area* area, int col, int row) const;
    bool K_Piece(Area* area, int col, int row, uint8_t k) const;
    int Count_K(Area* area, int col, int row, int dc, int dr, uint8_t k, CBlock** out, int n) const;
    void Show_Hint(CBlock** pieces, int n);
    bool Refresh_Colour(uint8_t* grid, int col, int row, int colour, bool strict) const;

    void Link_Cells();
    // The first piece of the pool from `from` on that the frame step runs; -1 for none.
    int Next_Awake(int from) const;
    void Start_Pan_Leg();
    int Layout_Of(int area) const;
    int Collect_Candidates();

    std::string m_Refusal;
    Stage_Host* m_Scene;
    eng::Node* m_Layer;
    eng::Node* m_Layer_Temp;
    float m_Pos_X, m_Pos_Y;
    Area* m_Areas;
    int32_t m_Area_Total;
    int32_t m_Area_Index;
    int32_t m_Area_Move_Back;
    float m_Area_Move_Speed;
    float m_Area_Move_Direction_X, m_Area_Move_Direction_Y;
    float m_Area_Move_Pos_X, m_Area_Move_Pos_Y;
    int32_t m_Area_Move_List[AREA_MAX];
    int32_t m_Area_Move_Index;
    int32_t m_Area_Move_Step;
    float m_Area_Move_Wait;
    float m_Time;
    uint8_t m_State;
    uint8_t m_Run;
    eng::Sprite* m_Panel[AREA_MAX];
    eng::ClipNode* m_Clipper;
    eng::Shape* m_Stencil;
    eng::Shape* m_Stencil_Strip;
    eng::ClipNode* m_Outer;
    DATA_AREA m_Map;
    float m_Camera_X, m_Camera_Y, m_Camera_Z;
    float m_Camera_Temp_X, m_Camera_Temp_Y, m_Camera_Temp_Z;
    float m_Shake_Time;
    uint8_t m_Item_Fly;
    CBlock* m_Item_Block;
    Slot_Mgr m_Slot_Mgr;
    Slot* m_Item_List[MAP_CELLS];
    int32_t m_Item_Count;
    std::vector<CBlock*> m_Blocks;                // taken from the kept pieces, given back when the board goes
    std::vector<eng::Skeleton*> m_Special_Stock;  // hidden children of the board layer
    int32_t m_Block_Total;
    int32_t m_Block_Index;
    uint8_t m_Block_Kind_Count;
    uint8_t m_Block_Kind[6];
    Slot* m_Touch_Slot;
    Slot* m_Change_Slot;
    uint8_t m_Touch_Ready;
    uint8_t m_Find_Match_CHK;
    uint8_t m_Find_Match_Show;
    float m_Find_Match_Time;
    eng::Node* m_Hint_Block[HINT_MAX];
    int32_t m_Hint_Count;
    eng::Sprite* m_Hint_Mark[HINT_MAX];
    uint8_t m_Turn_Start;
    uint8_t m_Combo_Effect;
    float m_Step_Time;
    uint8_t m_Rock_Match;
    uint8_t m_Rock_Col, m_Rock_Row;
    uint8_t m_Refresh_Restart;
    float m_Delay_Match_Run;
    int32_t m_Assist;
    int32_t m_Bonus_End;
    uint8_t m_Mini_Empty[MAP_CELLS];
    uint8_t m_Mini_Board[MAP_CELLS];
    CBlock* m_Bonus_List[BONUS_MAX];
    int32_t m_Bonus_Count;
    int32_t m_Bonus_Index;
    float m_Sound_Time_Dance;

    // Bookkeeping of our own.
    int m_Refresh_Count;   // shuffles in a row that left no move
    bool m_Match_Running;  // a match pass is under way (an obstacle hit may ask for another)
    bool m_Match_Again;
    uint32_t m_Match_Runs = 0;              // match calls that ran passes: a hit test knows when one ran under it
    Match_Cell m_Match_Quiet[Area::CELLS];  // the area as the last pass that found nothing read it
    int m_Match_Quiet_Area;                 // that pass's area; -1 for none
    uint64_t m_Look_Changes = 0;            // Look_Changed calls
    bool m_Match_Still = false;             // that pass found no marks either...
    uint64_t m_Match_Still_At = 0;          // ...at this count of Look_Changed
    mutable int m_Rock_Count = -1;          // Get_Count_Rock at m_Rock_Count_At; -1 for none
    mutable uint64_t m_Rock_Count_At = 0;
    eng::Weak<eng::Node> m_Item_Sprite[2];
    eng::Weak<eng::Node> m_Item_Star[2];  // the spark each shows where it lands
    std::vector<Slot*> m_Chain_Cells;     // the generators' ways, generator first
    bool m_Fill_Held = false;             // the refill marks are those of the last Fill_Chains
    bool m_Fill_Marked = true;            // a generator's way may carry a mark (none once cleared)
    uint32_t m_Fill_At = 0;               // Board_Changes when it ran
    bool m_Backs_Settled = false;         // a Fill_Chains left the back links as it found them
    std::vector<uint8_t> m_Backs_Before, m_Backs_After;
    // The pieces of the pool that the frame step runs (bit per pool index), and per area those
    // at rest there with nowhere to go, which wake when something in the area changes.
    size_t m_Pool_Words = 0;
    std::vector<uint64_t> m_Awake;
    std::vector<uint64_t> m_Resting;   // m_Pool_Words per area
    int64_t m_Area_Rest_At[AREA_MAX];  // the change count at which each area was last found at rest
    // The last scan of the empty marks that moved none: its area (-1 for none) and change count.
    int m_Empty_Still_Area;
    uint32_t m_Empty_Still_At;
    bool m_Empty_Moved;
};
