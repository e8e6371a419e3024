// Building the board: the map's checks, the layers and clip stencils, the areas, the piece
// pool, the first fill and the colour draw.
#include "Stage.h"

#include <algorithm>
#include <cstring>

#include "Board_Globals.h"
#include "Board_Sprites.h"
#include "CResource.h"
#include "Info.h"
#include "Map_Info.h"
#include "Stage_Host.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/shape.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"

namespace {

const int kMinColours = 3;  // fewer colours cannot fill or refill without endless runs
const std::string kPanel = "bg_panel.png";
// Colour-bomb animations a board keeps (the map's own colour bombs take from them too): the
// bot's 100 games of every shipped stage never had more than four alive at once, the pre-stage
// booster adds one, and one is spare. A freed colour bomb hands its animation back.
const int kSpecial_Stock = 6;

// The colour a scratch code counts as in the first fill's run tests.
int Code_Colour(int code) {
    // Plain colours 1 to 6 stand for themselves. Other codes go through Get_Bomb_Kind, so that a
    // piece placed by the map counts in a run with the plain colour it matches.
    if (code >= 1 && code <= 6) return code;
    return Get_Bomb_Kind(code);
}

bool Grid_In(int col, int row) { return col >= 0 && col < MAP_COLS && row >= 0 && row < MAP_ROWS; }

}  // namespace

Stage::Stage()
    : m_Scene(nullptr),
      m_Layer(nullptr),
      m_Layer_Temp(nullptr),
      m_Pos_X(0),
      m_Pos_Y(0),
      m_Areas(nullptr),
      m_Area_Total(0),
      m_Area_Index(0),
      m_Area_Move_Back(0),
      m_Area_Move_Speed(0),
      m_Area_Move_Direction_X(0),
      m_Area_Move_Direction_Y(0),
      m_Area_Move_Pos_X(0),
      m_Area_Move_Pos_Y(0),
      m_Area_Move_Index(0),
      m_Area_Move_Step(0),
      m_Area_Move_Wait(-1.0f),
      m_Time(0),
      m_State(STAGE_STATE_NONE),
      m_Run(0),
      m_Clipper(nullptr),
      m_Stencil(nullptr),
      m_Stencil_Strip(nullptr),
      m_Outer(nullptr),
      m_Camera_X(0),
      m_Camera_Y(0),
      m_Camera_Z(0),
      m_Camera_Temp_X(0),
      m_Camera_Temp_Y(0),
      m_Camera_Temp_Z(0),
      m_Shake_Time(0),
      m_Item_Fly(0),
      m_Item_Block(nullptr),
      m_Item_Count(0),
      m_Block_Total(0),
      m_Block_Index(0),
      m_Block_Kind_Count(0),
      m_Touch_Slot(nullptr),
      m_Change_Slot(nullptr),
      m_Touch_Ready(0),
      m_Find_Match_CHK(0),
      m_Find_Match_Show(0),
      m_Find_Match_Time(0),
      m_Hint_Count(-3),
      m_Turn_Start(0),
      m_Combo_Effect(0),
      m_Step_Time(0),
      m_Rock_Match(0),
      m_Rock_Col(0),
      m_Rock_Row(0),
      m_Refresh_Restart(0),
      m_Delay_Match_Run(0),
      m_Assist(0),
      m_Bonus_End(0),
      m_Bonus_Count(0),
      m_Bonus_Index(0),
      m_Sound_Time_Dance(0),
      m_Refresh_Count(0),
      m_Match_Running(false),
      m_Match_Again(false),
      m_Match_Quiet_Area(-1),
      m_Empty_Still_Area(-1),
      m_Empty_Still_At(0),
      m_Empty_Moved(false) {
    for (int i = 0; i < AREA_MAX; ++i) {
        // -1 stands for no area or no moment in these lists, since 0 is a valid area index.
        m_Area_Rest_At[i] = -1;
        m_Area_Move_List[i] = -1;
        m_Panel[i] = nullptr;
    }
    for (int i = 0; i < MAP_CELLS; ++i) {
        m_Item_List[i] = nullptr;
        m_Mini_Empty[i] = 0;
        m_Mini_Board[i] = 0;
    }
    for (int i = 0; i < 6; ++i) m_Block_Kind[i] = 0;
    for (int i = 0; i < HINT_MAX; ++i) {
        m_Hint_Block[i] = nullptr;
        m_Hint_Mark[i] = nullptr;
    }
    for (int i = 0; i < BONUS_MAX; ++i) m_Bonus_List[i] = nullptr;
}

Stage::~Stage() {
    // The pieces' action callbacks point at this board: stop everything that could still call.
    for (eng::Weak<eng::Node>& w : m_Item_Sprite) {
        // The list holds weak references, so a sprite that is already gone gives null here and is
        // skipped.
        if (eng::Node* n = w.get()) n->stopAllActions();
    }
    // The sprites the next board can use again are held before the tree goes.
    for (int a = 0; m_Areas && a < m_Area_Total; ++a) m_Areas[a].Keep_Sprites();
    for (eng::Sprite* s : m_Hint_Mark) Board_Sprites::Keep(s);
    for (eng::Sprite* s : m_Panel) Board_Sprites::Keep(s);
    for (eng::Skeleton* s : m_Special_Stock) CBlock::Keep_Special_Animation(s);
    m_Special_Stock.clear();
    if (m_Outer) {
        // Init_Stage retained the outer node, so taking it from its parent does not free it; the
        // release after that gives up the board's own reference and lets the tree go.
        m_Outer->removeFromParent(true);
        m_Outer->release();
        m_Outer = nullptr;
    }
    delete[] m_Areas;
    // The pieces come last, after the tree is gone and the areas whose cells pointed at them are
    // deleted.
    for (CBlock* b : m_Blocks) CBlock::Keep(b);
}

eng::Skeleton* Stage::Take_Special_Animation() {
    // Either way the caller gets a reference of its own to release. The stock holds bare pointers
    // whose reference is the layer's, so retain must come before removeFromParent, or the removal
    // could free the animation.
    if (m_Special_Stock.empty()) return CBlock::Make_Special_Animation();
    eng::Skeleton* s = m_Special_Stock.back();
    m_Special_Stock.pop_back();
    s->retain();
    s->removeFromParent(true);
    return s;
}

// A piece back in the pool hands its animation on: only the colour bombs on the board hold one.
void Stage::Return_Special_Animation(eng::Skeleton* animation) {
    // The extra reference keeps the animation alive between its old parent and the board layer.
    // Once the layer holds it, the extra one is released and the stock keeps a bare pointer, as
    // Take_Special_Animation expects.
    animation->retain();
    animation->removeFromParent(true);
    animation->setVisible(false);
    m_Layer->addChild(animation);
    animation->release();
    m_Special_Stock.push_back(animation);
}

bool Stage::Load() {
    int32_t index = g_Info.Get_Stage_Select();
    const bool event = g_Info.Get_Event_Play();
    if (event) {
        index = g_Info.Get_Event_Stage();
        // Each cafe after the first moves the index on by five stages: cafe 3 adds (3 - 1) * 5 =
        // 10.
        if (g_Info.Get_Cafe() > 0) index += (g_Info.Get_Cafe() - 1) * 5;
    }
    return g_Resource.Load_Map(index, &m_Map, event);
}

// What the cells know of each other once every area is built: where each leads, which links
// lead into them, and the cells of the generators' ways (the refill marks live there).
void Stage::Link_Cells() {
    for (int a = 0; a < m_Area_Total; ++a) {
        for (int i = 0; i < Area::CELLS; ++i) {
            Slot* s = m_Areas[a].Get_Slot_Index(i);
            // Must run after every Init_Area, as a link can lead into an area with a higher index.
            // Later changes of direction or link are not seen through Get_Next unless this is
            // called again.
            s->Cache_Next();
            if (s->Get_Use() != 1 || s->Get_Connected_Area() == SLOT_NONE) continue;
            const Area* linked = Get_Area(s->Get_Connected_Area());
            Slot* far = linked ? linked->Get_Slot(s->Get_Connected_Col(), s->Get_Connected_Row(), false) : nullptr;
            // The far cell remembers area a as one bit, so that Slot::Changed can wake pieces that
            // wait at a link in that area.
            if (far) far->Add_Link_Source(a);
        }
    }
    m_Chain_Cells.clear();
    for (int a = 0; a < m_Area_Total; ++a) {
        for (int g = 0; g < m_Areas[a].Get_Generator_Count(); ++g) {
            Slot* cur = m_Areas[a].Get_Generator(g);
            // Follows each generator's way down and stops after CHAIN_MAX + 1 cells at the latest.
            // Where two ways join, the shared cells are listed once for each generator.
            for (int steps = 0; cur && steps <= CHAIN_MAX; ++steps, cur = cur->Get_Next()) m_Chain_Cells.push_back(cur);
        }
    }
    m_Fill_Held = false;
    m_Fill_Marked = true;
    m_Backs_Settled = false;
    Save_Backs(&m_Backs_Before);
    Save_Backs(&m_Backs_After);
}

void Stage::Rest_Block(int pool_index, const Area& area) {
    if (pool_index < 0 || pool_index >= m_Block_Total) return;
    // A piece's state is one bit: index 70 is word 1, bit 6. m_Resting holds a block of
    // m_Pool_Words words for each area, so with 4 words, word 1 of area 2 is at 2 * 4 + 1 = 9.
    const size_t w = static_cast<size_t>(pool_index) / 64;
    const uint64_t bit = uint64_t{1} << (pool_index % 64);
    // A piece is awake or resting, not both; clearing one bit and setting the other keeps the two
    // sets apart.
    m_Awake[w] &= ~bit;
    m_Resting[static_cast<size_t>(area.Get_Area_Index()) * m_Pool_Words + w] |= bit;
}

void Stage::Wake_Block(int pool_index, bool free) {
    if (pool_index < 0 || pool_index >= m_Block_Total) return;
    const size_t w = static_cast<size_t>(pool_index) / 64;
    const uint64_t bit = uint64_t{1} << (pool_index % 64);
    // A freed piece leaves both sets, so Next_Awake passes over it until it is woken again with
    // free false.
    if (free) {
        m_Awake[w] &= ~bit;
    } else {
        m_Awake[w] |= bit;
    }
    // The bit is cleared in every area, as the caller does not say in which area the piece was put
    // to rest.
    for (int a = 0; a < m_Area_Total; ++a) m_Resting[static_cast<size_t>(a) * m_Pool_Words + w] &= ~bit;
}

void Stage::Area_Changed(int area) {
    Look_Changed();
    // m_Resting is sized only after the areas are built and linked, so a change reported while
    // they are being built ends here.
    if (area < 0 || area >= m_Area_Total || m_Resting.empty()) return;
    uint64_t* resting = &m_Resting[static_cast<size_t>(area) * m_Pool_Words];
    for (size_t w = 0; w < m_Pool_Words; ++w) {
        // Whole words are moved at once: all pieces resting in the area become awake and its
        // resting set becomes empty.
        m_Awake[w] |= resting[w];
        resting[w] = 0;
    }
}

void Stage::Cell_Changed(int area, int col, int row) {
    Look_Changed();
    if (area < 0 || area >= m_Area_Total || m_Resting.empty()) return;
    uint64_t* resting = &m_Resting[static_cast<size_t>(area) * m_Pool_Words];
    uint64_t any = 0;
    // Most of the cost is in the search around the cell, so an area with no resting piece leaves
    // early.
    for (size_t w = 0; w < m_Pool_Words; ++w) any |= resting[w];
    if (!any) return;
    const Area& cells = m_Areas[area];
    // Only the cell and its eight neighbours are woken, cut off at the grid's edges: a change at
    // col 0, row 0 looks at four cells.
    for (int c = std::max(col - 1, 0); c <= std::min(col + 1, MAP_COLS - 1); ++c) {
        for (int r = std::max(row - 1, 0); r <= std::min(row + 1, MAP_ROWS - 1); ++r) {
            const Slot* s = cells.Get_Slot_Index(Cell_Index(c, r));
            const CBlock* b = s ? s->Get_Block() : nullptr;
            const int i = b ? b->Get_Pool_Index() : -1;
            if (i < 0 || i >= m_Block_Total) continue;
            const size_t w = static_cast<size_t>(i) / 64;
            const uint64_t bit = uint64_t{1} << (i % 64);
            // A piece that is not resting in this area is left as it is, so a freed one is not
            // woken by its neighbour's change.
            if (!(resting[w] & bit)) continue;
            resting[w] &= ~bit;
            m_Awake[w] |= bit;
        }
    }
}

int Stage::Next_Awake(int from) const {
    // Gives the lowest awake index that is not below from, or -1. For from = 70 it starts in word
    // 1 with bits 0 to 5 masked off, then takes whole words. from must not be negative.
    size_t w = static_cast<size_t>(from) / 64;
    if (w >= m_Pool_Words) return -1;
    uint64_t bits = m_Awake[w] & (~uint64_t{0} << (from % 64));
    while (!bits) {
        if (++w >= m_Pool_Words) return -1;
        bits = m_Awake[w];
    }
    // The loop ends only with a bit set, which __builtin_ctzll needs, as its result for 0 is
    // undefined. Word 1 with lowest bit 9 gives 64 + 9 = 73.
    return static_cast<int>(w * 64) + __builtin_ctzll(bits);
}

void Stage::Holds_Changed() {
    for (int a = 0; a < m_Area_Total && m_Areas; ++a) m_Areas[a].Hold_Changed();
}

void Stage::Mark_Changed(uint8_t areas) {
    for (int a = 0; a < m_Area_Total; ++a) {
        // The shift binds before the &, so this tests bit a: areas = 5 marks areas 0 and 2.
        if (areas >> a & 1) m_Areas[a].Mark_Changed();
    }
}

Area* Stage::Get_Area(int index) const {
    if (!m_Areas || index < 0 || index >= m_Area_Total) return nullptr;
    return &m_Areas[index];
}

bool Stage::Refuse(const std::string& why) {
    // Keeps the reason for later reading, and returns false so that a check can report and leave
    // in one statement.
    m_Refusal = why;
    eng::log("===>> Stage : the map cannot be played: %s", why.c_str());
    return false;
}

bool Stage::Check_Map() {
    const int total = g_Resource.Get_Area_Total();
    if (total <= 0) return Refuse("the stage has no area");
    // The upper bound must be checked before the loop below and before Check_Cycles, whose arrays
    // have room for AREA_MAX areas.
    if (total > AREA_MAX) return Refuse("the stage has more than six areas");
    if (m_Map.Get_Area_Count() < total) return Refuse("the map holds fewer area records than the stage announces");
    bool taken[AREA_MAX] = {false, false, false, false, false, false};
    for (int i = 0; i < total; ++i) {
        const int slot = g_Resource.Get_Area(i);
        if (slot < 0 || slot >= AREA_MAX) return Refuse("area " + std::to_string(i) + " has no layout slot 0..5");
        // The layout slot gives an area its position and camera, so two areas with the same slot
        // would lie on top of each other.
        if (taken[slot]) return Refuse("two areas share layout slot " + std::to_string(slot));
        taken[slot] = true;
    }
    // The jam table has MAP_CELLS entries found by col and row without the area, enough for a
    // single area.
    if (g_Resource.Get_Map_Target_Type(0) == TARGET_SUGAR && total > 1) return Refuse("a sugar stage has more than one area");
    return Check_Cycles();
}

// The next-cell graph (gravity, then links where gravity leaves the play field) has one way out
// of every cell, so a walk either ends or runs into a loop.
bool Stage::Check_Cycles() {
    const int total = g_Resource.Get_Area_Total();
    bool used[AREA_MAX][MAP_CELLS];
    for (int a = 0; a < total; ++a) {
        const DATA_AREA_INFO* info = m_Map.Get_Area_Info(a);
        // A missing area record marks all its cells unused, so next_of, which reads info without a
        // test, is not started from them.
        for (int i = 0; i < MAP_CELLS; ++i) used[a][i] = info && info->Is_Used(i / MAP_ROWS, i % MAP_ROWS);
    }
    auto next_of = [&](int node) -> int {
        // A node number holds area, col and row in one int: area * MAP_CELLS + col * MAP_ROWS +
        // row. The divisions here take it apart again.
        const int a = node / MAP_CELLS, i = node % MAP_CELLS, col = i / MAP_ROWS, row = i % MAP_ROWS;
        const DATA_AREA_INFO* info = m_Map.Get_Area_Info(a);
        int c = col, r = row;
        switch (info->Get_Direction(col, row)) {
            case SLOT_DIRECTION_LEFT: r -= 1; break;
            case SLOT_DIRECTION_RIGHT: r += 1; break;
            case SLOT_DIRECTION_UP: c += 1; break;
            case SLOT_DIRECTION_DOWN: c -= 1; break;
            // A cell without a direction gets col -1, which Grid_In refuses, so only a link can
            // lead out of it.
            default: c = -1; break;
        }
        // Gravity wins over a link whenever its cell is in use, as in Slot::Find_Next. The two
        // must stay alike, or loops could pass this check and hang on the board.
        if (Grid_In(c, r) && used[a][Cell_Index(c, r)]) return a * MAP_CELLS + Cell_Index(c, r);
        int link = -1;
        const int n = info->Connect_From && info->Connect_To ? std::min<int>(info->Connect_Count, MAP_LIST_MAX) : 0;
        for (int k = 0; k < n; ++k) {
            const Data_Connect_Info& f = info->Connect_From[k];
            const Data_Connect_Info& t = info->Connect_To[k];
            if (f.Col == col && f.Row == row && t.Area < total && Grid_In(t.Col, t.Row) &&
                used[t.Area][Cell_Index(t.Col, t.Row)]) {
                // There is no break, so when several links start at one cell the last valid one
                // counts.
                link = t.Area * MAP_CELLS + Cell_Index(t.Col, t.Row);
            }
        }
        return link;
    };
    // 0 is not visited, 1 is on the present walk and 2 belongs to a finished walk known to end.
    uint8_t mark[AREA_MAX * MAP_CELLS];
    std::memset(mark, 0, sizeof mark);
    for (int start = 0; start < total * MAP_CELLS; ++start) {
        if (!used[start / MAP_CELLS][start % MAP_CELLS] || mark[start]) continue;
        int node = start;
        while (node >= 0 && mark[node] == 0) {
            mark[node] = 1;
            node = next_of(node);
        }
        // A walk that stops on a 1 has met itself, which is a loop. Stopping on a 2 means it has
        // joined a way already shown to end, and a negative node means the way ends here.
        if (node >= 0 && mark[node] == 1) {
            const int i = node % MAP_CELLS;
            return Refuse("the gravity and links of area " + std::to_string(node / MAP_CELLS) +
                          " make a loop through cell (col " + std::to_string(i / MAP_ROWS) + ", row " +
                          std::to_string(i % MAP_ROWS) + ")");
        }
        // Walks the same way once more and turns its 1s into 2s. Without this, a later walk
        // joining it would find a 1 and be refused as a loop. Each cell is walked at most twice,
        // so the check stays linear.
        for (node = start; node >= 0 && mark[node] == 1; node = next_of(node)) mark[node] = 2;
    }
    return true;
}

bool Stage::Init_Stage(Stage_Host* host) {
    m_Refusal.clear();
    // A second build would overwrite m_Areas and the node pointers while the first tree is still
    // in the scene.
    if (m_Areas) return Refuse("the board is already built");
    if (!host) return Refuse("no host scene");
    // Nothing has been made up to here, so a refused map leaves no half-built board behind.
    if (!Check_Map()) return false;

    m_Scene = host;
    m_Layer = eng::create<eng::Layer>();
    m_Layer_Temp = eng::create<eng::Layer>();
    m_Pos_X = 8;
    m_Pos_Y = 115;
    m_Combo_Effect = 0;
    m_Area_Total = g_Resource.Get_Area_Total();
    m_Areas = new Area[m_Area_Total];

    m_Stencil = eng::Shape::make();
    m_Clipper = eng::ClipNode::make(m_Stencil);
    m_Clipper->setInverted(false);
    m_Clipper->setPosition(0, 0);
    m_Stencil_Strip = eng::Shape::make();
    m_Outer = eng::ClipNode::make(m_Stencil_Strip);
    m_Outer->setInverted(false);
    m_Outer->setPosition(0, 0);
    // The board's own reference, given back in the destructor; it keeps the tree alive even if the
    // host drops its children first.
    m_Outer->retain();
    const float y0 = CResource::Get_Area_Pos_Y(0);
    // The strip is 480 wide and reaches 15 beyond a height of 468 at both ends, measured from
    // layout slot 0.
    m_Stencil_Strip->addRect(eng::Vec2(0, y0 - 15), eng::Vec2(480, y0 + 468 + 15), eng::Color4(255, 255, 255, 255));
    // The layers are clipped differently: m_Layer sits under both the mask stencil and the strip,
    // while m_Layer_Temp is cut by the strip alone, so its contents may cross the mask's edges.
    m_Outer->addChild(m_Clipper, 0);
    m_Outer->addChild(m_Layer_Temp, 1);
    host->addChild(m_Outer, 0);
    m_Clipper->addChild(m_Layer, 0);

    for (int i = 0; i < m_Area_Total; ++i) {
        const int slot = g_Resource.Get_Area(i);
        m_Pos_X = CResource::Get_Area_Pos_X(slot);
        m_Pos_Y = CResource::Get_Area_Pos_Y(slot);
        m_Panel[i] = Board_Sprites::With_Frame(kPanel);
        m_Panel[i]->setAnchor(0, 0);
        m_Panel[i]->setScale(2.0f);
        m_Panel[i]->setPosition(m_Pos_X, m_Pos_Y);
        m_Layer->addChild(m_Panel[i]);
        const DATA_AREA_INFO* info = m_Map.Get_Area_Info(i);
        const int rects = info->Mask_From && info->Mask_To ? std::min<int>(info->Mask_Count, MAP_LIST_MAX) : 0;
        for (int k = 0; k < rects; ++k) {
            const Data_Block_Info& f = info->Mask_From[k];
            const Data_Block_Info& t = info->Mask_To[k];
            // A rectangle that starts outside the grid is dropped, while one that only ends
            // outside is cut to the last col and row below.
            if (f.Col >= MAP_COLS || f.Row >= MAP_ROWS) continue;
            const float x = m_Pos_X + f.Row * SLOT_SIZE, y = m_Pos_Y + f.Col * SLOT_SIZE;
            // Both corners belong to the rectangle, hence the + 1: from col 0, row 0 to col 2, row
            // 3 is 3 cols and 4 rows, so 4 cells wide and 3 high. Reversed corners give 0 or less
            // and are skipped.
            const int cols = std::min<int>(t.Col, MAP_COLS - 1) - f.Col + 1,
                      rows = std::min<int>(t.Row, MAP_ROWS - 1) - f.Row + 1;
            if (cols <= 0 || rows <= 0) continue;
            m_Stencil->addRect(eng::Vec2(x, y), eng::Vec2(x + rows * SLOT_SIZE, y + cols * SLOT_SIZE),
                               eng::Color4(255, 255, 255, 255));
        }
    }

    m_Item_Fly = 0;
    m_Item_Block = nullptr;

    // The underlay table must exist before Init_Area gets the manager, since the Add calls return
    // null without one. Other goals have no table.
    switch (g_Resource.Get_Map_Target_Type(0)) {
        case 20: m_Slot_Mgr.Init_Slot_Mgr_Slate(this, m_Layer, g_Resource.Get_Map_Target_Count(0)); break;
        case 40: m_Slot_Mgr.Init_Slot_Mgr_Ice(this, m_Layer); break;
        case TARGET_SUGAR: m_Slot_Mgr.Init_Slot_Mgr_Jam(this, m_Layer); break;
        default: break;
    }

    for (int i = 0; i < m_Area_Total; ++i) {
        const int slot = g_Resource.Get_Area(i);
        m_Pos_X = CResource::Get_Area_Pos_X(slot);
        m_Pos_Y = CResource::Get_Area_Pos_Y(slot);
        m_Areas[i].Init_Area(this, m_Layer, i, &m_Slot_Mgr, m_Map.Get_Area_Info(i), m_Pos_X, m_Pos_Y, m_Layer_Temp);
    }
    // Needs all areas finished, since links are resolved to cells in other areas.
    Link_Cells();

    m_Camera_X = m_Clipper->positionX();
    m_Camera_Y = m_Clipper->positionY();
    m_Camera_Temp_X = m_Layer_Temp->positionX();
    m_Camera_Temp_Y = m_Layer_Temp->positionY();

    // One grid more than the areas can hold, so that new pieces can be made while old ones are not
    // yet free.
    m_Block_Total = (m_Area_Total + 1) * MAP_CELLS;
    // Rounds up to whole words: 130 pieces need (130 + 63) / 64 = 3 words.
    m_Pool_Words = static_cast<size_t>(m_Block_Total + 63) / 64;
    m_Awake.assign(m_Pool_Words, 0);
    m_Resting.assign(m_Pool_Words * static_cast<size_t>(m_Area_Total), 0);
    m_Blocks.resize(static_cast<size_t>(m_Block_Total));
    for (int i = 0; i < m_Block_Total; ++i) {
        m_Blocks[i] = CBlock::Take();
        m_Blocks[i]->Set_Pool_Index(i);
        // The first piece is passed to all the others, and itself gets null, so piece 0 must be
        // set up before the rest.
        m_Blocks[i]->Init_Block(this, m_Layer, m_Layer_Temp, i > 0 ? m_Blocks[0] : nullptr);
    }

    // Hidden in the board layer until a piece takes one.
    for (int i = 0; i < kSpecial_Stock; ++i) {
        eng::Skeleton* s = CBlock::Make_Special_Animation();
        s->setVisible(false);
        m_Layer->addChild(s);
        // From here the layer holds the only reference, the state in which Take_Special_Animation
        // expects stocked ones.
        s->release();
        m_Special_Stock.push_back(s);
    }

    Set_Run(1);
    // The first fill takes pieces from the pool and animations from the stock, so both must be
    // ready by now.
    Make();

    for (int i = 0; i < HINT_MAX; ++i) {
        m_Hint_Block[i] = nullptr;
        m_Hint_Mark[i] = Board_Sprites::Make();
        m_Hint_Mark[i]->setAnchor(0.5f, 0.5f);
        m_Hint_Mark[i]->setVisible(false);
        m_Layer_Temp->addChild(m_Hint_Mark[i], 9);
    }

    // A single area is shown and made ready at once. With several, the camera starts on the last
    // one and the ready state is not set here.
    if (m_Area_Total == 1) {
        const int slot = g_Resource.Get_Area(0);
        Camera_Move(CResource::Get_Area_Camera_X(slot), CResource::Get_Area_Camera_Y(slot));
        Set_State(STAGE_STATE_READY);
        Set_Area_Index(0);
    } else {
        const int slot = g_Resource.Get_Area(m_Area_Total - 1);
        Camera_Move(CResource::Get_Area_Camera_X(slot), CResource::Get_Area_Camera_Y(slot));
        Set_Area_Index(m_Area_Total - 1);
    }

    m_Assist = 0;
    const int32_t stage = g_Info.Get_Stage_Select();
    if (stage >= 0 && stage < Info::STAGE_COUNT) {
        const uint16_t s = static_cast<uint16_t>(stage);
        // From a count of 350 the board gets the uneven colour draw of Get_Random_Block, and the
        // count starts again from 0. This comes after Make, so the first fill is still drawn
        // without it.
        if (g_Info.Get_Map_Move_Count(s) > 349) {
            m_Assist = 1;
            g_Info.Set_Map_Move_Count(s, 0);
        }
    }

    m_Bonus_End = 0;
    for (CBlock*& b : m_Bonus_List) b = nullptr;
    m_Bonus_Count = m_Bonus_Index = 0;
    return true;
}

void Stage::Init_Continue() {
    m_Find_Match_Show = 0;
    m_Find_Match_Time = 0;
}

// ---------------------------------------------------------------- first fill

void Stage::Make() {
    int n = g_Resource.Get_Map_Block_Kind_Count();
    // The count is brought into kMinColours to COLOUR_COUNT, so 2 is played as 3; this also keeps
    // the n - 1 divisors in the draw above zero.
    if (n < kMinColours || n > COLOUR_COUNT) {
        const int kept = n < kMinColours ? kMinColours : COLOUR_COUNT;
        eng::log("===>> Stage : colour count %d played as %d", n, kept);
        n = kept;
    }
    m_Block_Kind_Count = static_cast<uint8_t>(n);
    for (int i = 0; i < n; ++i) m_Block_Kind[i] = static_cast<uint8_t>(i + 1);
    // Shuffles the colours 1 to n by swaps, so which colour has index 0, the one the assisted draw
    // makes rarer, changes from board to board.
    for (int i = 0; i < n; ++i) {
        const int j = static_cast<int>(eng::lrand48() % n);
        const uint8_t t = m_Block_Kind[i];
        m_Block_Kind[i] = m_Block_Kind[j];
        m_Block_Kind[j] = t;
    }
    for (int a = 0; a < m_Area_Total; ++a) Fill_Area(a);
}

// Strict: the fill's own rule (no equal horizontal neighbour, no vertical three). Relaxed, for
// a cell the strict rule leaves without a colour: no run of three either way.
bool Stage::Fill_Refused(const uint8_t* grid, int col, int row, int colour, bool strict) const {
    // left and right both count the cell itself, below and above do not. One equal neighbour on
    // the left gives 2 + 1 = 3, refused when strict, but 3 - 1 = 2 passes when relaxed. Two equal
    // cells below give 2 + 0 + 1 = 3, refused by both.
    int left = 1, right = 1, below = 0, above = 0;
    for (int r = row - 1; r >= 0 && Code_Colour(grid[Cell_Index(col, r)]) == colour; --r) ++left;
    for (int r = row + 1; r < MAP_ROWS && Code_Colour(grid[Cell_Index(col, r)]) == colour; ++r) ++right;
    // All four directions are searched, because cells the map has set are in the grid before the
    // fill reaches them.
    for (int c = col - 1; c >= 0 && Code_Colour(grid[Cell_Index(c, row)]) == colour; --c) ++below;
    for (int c = col + 1; c < MAP_COLS && Code_Colour(grid[Cell_Index(c, row)]) == colour; ++c) ++above;
    if (strict) return left + right > 2 || below + above + 1 >= 3;
    return left + right - 1 >= 3 || below + above + 1 >= 3;
}

void Stage::Fill_Area(int a) {
    uint8_t scratch[MAP_CELLS];
    Fill_Codes(a, scratch);
    Place_Pieces(a, scratch);
}

void Stage::Fill_Codes(int a, uint8_t* scratch) {
    if (!Get_Area(a)) {
        for (int i = 0; i < MAP_CELLS; ++i) scratch[i] = 0;
        return;
    }
    Area& area = m_Areas[a];
    const DATA_AREA_INFO* info = area.Get_Info();
    int unknown = 0;
    for (int i = 0; i < MAP_CELLS; ++i) {
        const int code = info->Base.Code[i];
        int s = code;
        if (code >= 50 && code <= 59) {
            // Codes 50 to 55 carry colours 1 to 6, so 53 gives 4. Codes 56 to 59 give 0, which
            // leaves the colour to the fill below; the ranges at 60 and 70 work alike.
            s = code <= 55 ? code - 49 : 0;
        } else if (code >= 60 && code <= 69) {
            s = code <= 65 ? code - 59 : 0;
        } else if (code >= 70 && code <= 79) {
            s = code <= 75 ? code - 69 : 0;
        } else if (code == 80) {
            s = 0;
        } else if (!Is_Known_Main_Code(code)) {
            s = 0;
            // Only cells of the play field are counted, so that unknown codes outside it do not
            // reach the log.
            if (area.Get_Slot(static_cast<uint8_t>(i / MAP_ROWS), static_cast<uint8_t>(i % MAP_ROWS), false)) ++unknown;
        }
        scratch[i] = static_cast<uint8_t>(s);
    }
    if (unknown > 0) eng::log("===>> Stage : area %d has %d cells of unknown codes, filled with colours", a, unknown);

    const int n = m_Block_Kind_Count;
    int relaxed = 0, forced = 0;
    for (int col = MAP_COLS - 1; col >= 0; --col) {
        for (int row = 0; row < MAP_ROWS; ++row) {
            const int i = Cell_Index(col, row);
            // Scratch 0 means still without a colour; any other value came from the map and stays.
            if (!area.Get_Slot(static_cast<uint8_t>(col), static_cast<uint8_t>(row), false) || scratch[i] != 0) continue;
            const int k = Get_Random_Block(0);
            int chosen = 0;
            // Starts at a random place k in the colour list and goes round it once under the
            // strict rule, then once under the relaxed one. The first colour that fits is taken.
            for (int pass = 0; pass < 2 && !chosen; ++pass) {
                for (int t = 0; t < n; ++t) {
                    const int c = m_Block_Kind[(k + t) % n];
                    if (!Fill_Refused(scratch, col, row, c, pass == 0)) {
                        chosen = c;
                        if (pass == 1) ++relaxed;
                        break;
                    }
                }
            }
            if (!chosen) {
                // Both passes refused every colour, so the cell takes the last one tried and
                // completes a run: k = 2 with n = 5 gives index 6 % 5 = 1.
                chosen = m_Block_Kind[(k + n - 1) % n];
                ++forced;
            }
            // Stored at once, as the cells after this one are tested against it.
            scratch[i] = static_cast<uint8_t>(chosen);
        }
    }
    if (relaxed || forced) {
        eng::log("===>> Stage : area %d first fill: %d cells allow an equal neighbour, %d cells complete a run", a, relaxed,
                 forced);
    }
}

void Stage::Place_Pieces(int a, const uint8_t* scratch) {
    Area& area = m_Areas[a];
    const DATA_AREA_INFO* info = area.Get_Info();
    for (int col = 0; col < MAP_COLS; ++col) {
        for (int row = 0; row < MAP_ROWS; ++row) {
            Slot* cell = area.Get_Slot(static_cast<uint8_t>(col), static_cast<uint8_t>(row), false);
            if (!cell) continue;
            const int i = Cell_Index(col, row);
            // Two codes decide the piece: c is the scratch value, already turned into a colour for
            // bomb codes, and code is the map's own, which still tells which bomb it was. Bomb
            // codes have c from 1 to 6 here, so they fall through the tests on c.
            const int c = scratch[i];
            const int code = info->Base.Code[i];
            const float x = cell->Get_Pos_X(), y = cell->Get_Pos_Y();
            CBlock* b = nullptr;
            if (c >= 10 && c <= 19) {
                // The code's last digit sets the life: 10 gives 1 and 19 gives 10.
                b = Block_Add(&area, cell, BLOCK_KIND_STATIC, 1, 0, c - 9, x, y, false);
            } else if (c >= 140 && c <= 142) {
                b = Block_Add(&area, cell, BLOCK_KIND_COOKIE, 0, 0, c - 139, x, y, false);
            } else if (c >= 145 && c <= 147) {
                b = Block_Add(&area, cell, static_cast<uint8_t>(c), 0, 0, 1, x, y, false);
            } else if (c >= 150 && c <= 209) {
                // c - 150 runs from 0 to 59, so g_Block_Bomb needs at least 60 entries; the entry
                // becomes the piece's life.
                b = Block_Add(&area, cell, static_cast<uint8_t>(c), 0, 0, g_Block_Bomb[c - 150], x, y, false);
            } else if (code >= 50 && code <= 59) {
                b = Block_Add(&area, cell, static_cast<uint8_t>(c), 0, BLOCK_BOMB_LINE_COL, 1, x, y, false);
                // Block_Add gives null when no pooled piece is free, and the cell then stays
                // empty.
                if (b) b->Make_Bomb();
            } else if (code >= 60 && code <= 69) {
                b = Block_Add(&area, cell, static_cast<uint8_t>(c), 0, BLOCK_BOMB_LINE_ROW, 1, x, y, false);
                if (b) b->Make_Bomb();
            } else if (code >= 70 && code <= 79) {
                b = Block_Add(&area, cell, static_cast<uint8_t>(c), 0, BLOCK_BOMB_TIME, 1, x, y, false);
                if (b) b->Make_Bomb();
            } else if (code == 80) {
                const uint8_t colour = static_cast<uint8_t>(eng::lrand48() % 6 + 1);
                b = Block_Add(&area, cell, colour, 0, BLOCK_BOMB_KIND, 1, x, y, false);
                if (b) b->Make_Bomb();
            } else if (c >= 90 && c <= 94) {
                b = Block_Add(&area, cell, BLOCK_KIND_ROCK, 1, 0, c - 89, x, y, false);
            } else {
                b = Block_Add(&area, cell, static_cast<uint8_t>(c), 0, 0, 1, x, y, false);
            }
            (void)b;
        }
    }
    // The top codes come after all base pieces, because most of them change the piece already
    // lying in the cell.
    if (!info->Top) return;
    for (int i = 0; i < MAP_CELLS; ++i) {
        const int code = info->Top->Code[i];
        const uint8_t col = static_cast<uint8_t>(i / MAP_ROWS), row = static_cast<uint8_t>(i % MAP_ROWS);
        Slot* used = area.Get_Slot(col, row, false);
        CBlock* b = used ? used->Get_Block() : nullptr;
        if (code >= 110 && code <= 119) {
            if (b) {
                b->Set_Overlap_Kind(static_cast<uint8_t>(code));
                // Code 110 gives one life and 119 gives ten; this replaces the life set when the
                // piece was added.
                b->Set_Life(code - 109);
            }
        } else if (code == 120) {
            if (b) b->Set_Overlap_Kind(120);
        } else if (code > 239 && code != 255) {
            if (Slot* any = area.Get_Slot(col, row, true)) any->Set_Mask(static_cast<uint8_t>(code));
        }
    }
}

// ---------------------------------------------------------------- pool and colours

CBlock* Stage::Block_Add(Area* area, Slot* cell, uint8_t kind, uint8_t fix, uint8_t bomb, int32_t life, float x, float y,
                         bool move) {
    if (m_Blocks.empty() || m_Block_Total <= 0) return nullptr;
    int visited = 0;
    // Searches round the pool from where the last search ended. The index stays on the piece
    // found, which is no longer free after this call, so the next call moves on by itself.
    while (m_Blocks[m_Block_Index]->Get_State() != BLOCK_STATE_FREE) {
        // visited reaches the total only after each piece was looked at once, so a full pool ends
        // the loop with null.
        if (++visited >= m_Block_Total) {
            eng::logOnce("pool-full", "===>> Stage : every pooled piece is in use; the cell waits for a free one");
            return nullptr;
        }
        m_Block_Index = (m_Block_Index + 1) % m_Block_Total;
    }
    CBlock* b = m_Blocks[m_Block_Index];
    ++b->m_Serial;
    b->m_Box_Pending = 0;
    b->Reset_Blank();
    // A pooled piece comes back with the marks of its last use, so everything from here on is set
    // again, whatever its old value.
    if (b->Get_Overlap_Kind() != 0) b->Set_Overlap_Kind(0);
    b->Set_Area(area);
    b->Set_Slot(cell, true);
    b->m_Bomb = bomb;
    Look_Changed();
    b->Set_Kind(kind);
    b->Set_Move(0);
    b->Set_Match(BLOCK_MATCH_STATE_NONE);
    b->Set_Fix(fix);
    b->Set_Bomb_Make_Create(0);
    b->Set_Bomb_Make_Base(1);
    b->Set_Bomb_Make_Direction(BOMB_MAKE_STAY, 0, false);
    b->Set_Bomb_Make_Count(0);
    b->Set_Target_Bomb(0);
    b->Set_Bomb_Time_Big(0);
    b->Set_Boom_Effect(0);
    b->Set_Score(10);
    b->Set_Life(life);
    b->Set_Position(x, y);
    b->Set_Scale(1.0f);
    b->Set_Opacity(255.0f);
    b->Set_Rotation(0);
    b->Set_Speed(0);
    if (cell) {
        b->Set_Col(cell->Get_Col());
        b->Set_Row(cell->Get_Row());
    }
    // Takes the piece out of the free state; until here a search of the pool would still find it.
    b->Set_State(BLOCK_STATE_CREATE);
    b->Set_Effect_Lightning(0);
    b->Set_Auto_Move(false);
    b->Reset_SPR();
    b->Reset_SPR_ANI();
    if (move) b->On_Move();
    return b;
}

int32_t Stage::Get_Random_Block(int32_t mode) {
    const int n = m_Block_Kind_Count > 0 ? m_Block_Kind_Count : 1;
    // Mode 0 gives an index from 0 to n - 1 into m_Block_Kind, other modes a number from 1 to n.
    const long r = eng::lrand48();
    // With fewer than two colours the assisted draw would divide by n - 1 = 0, so the plain draw
    // is used.
    if (!m_Assist || n < 2) return mode == 0 ? static_cast<int32_t>(r % n) : static_cast<int32_t>(r % n + 1);
    const long b = r % 100;
    if (mode == 0) {
        // The first index comes up less often than an even share: b from 0 to 18 is 19 in 100 for
        // four colours, 12 for five and 10 otherwise. The second draw spreads the rest evenly, so
        // four colours give about 27 in 100 to each of the other three.
        if ((n == 4 && b <= 18) || (n == 5 && b <= 11) || (n != 4 && n != 5 && b <= 9)) return 0;
        return static_cast<int32_t>(eng::lrand48() % (n - 1) + 1);
    }
    if ((n == 4 && b <= 18) || (n == 5 && b <= 11) || (n == 6 && b <= 9)) return 1;
    return static_cast<int32_t>(eng::lrand48() % (n - 1) + 2);
}

void Stage::Set_Visible(bool visible) {
    // Both layers must change together, as the hint marks lie in m_Layer_Temp and the panels in
    // m_Layer.
    if (m_Layer) m_Layer->setVisible(visible);
    if (m_Layer_Temp) m_Layer_Temp->setVisible(visible);
}
