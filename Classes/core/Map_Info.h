// The records of a stage map in memory: the header, and per area the 9 x 9 grids and the
// lists of the area file. Shared by the map reader, the board, the editor and the tools;
// no engine dependency.
//
// Cell index = Col * 9 + Row, Col the line counted from the bottom, Row the position counted
// from the left. Whoever fills an area record allocates each grid of 81 codes and each list
// of MAP_LIST_MAX entries (the Make_ helpers below do exactly that).
#pragma once

#include <cstdint>

static const int MAP_COLS = 9;
static const int MAP_ROWS = 9;
static const int MAP_CELLS = 81;
inline int Cell_Index(int col, int row) { return col * MAP_ROWS + row; }
static const int MAP_LIST_MAX = 64;   // entries of each list of an area
static const int MAP_AREA_MAX = 6;    // areas of a stage, one per layout slot
static const int MAP_TARGET_MAX = 3;  // targets of a stage

static const uint8_t MAP_DIRECTION_LEFT = 201;
static const uint8_t MAP_DIRECTION_RIGHT = 202;
static const uint8_t MAP_DIRECTION_UP = 203;
static const uint8_t MAP_DIRECTION_DOWN = 204;  // also what a cell without a direction grid gets

struct Target_Info {
    uint8_t Type;  // target type code, 0 = no target
    int32_t Count;

    Target_Info() : Type(0), Count(0) {}
};

struct Map_Info {
    Target_Info Target[MAP_TARGET_MAX];
    int32_t Time;              // no file field fills it
    uint8_t Block_Kind_Count;  // colours in play
    int32_t Moves;
    int32_t Grade_Score[3];  // scores for one, two and three stars

    Map_Info();
    void Reset();
};

bool operator==(const Map_Info& a, const Map_Info& b);
inline bool operator!=(const Map_Info& a, const Map_Info& b) { return !(a == b); }

// The game works the one- and two-star scores out of the three-star score (in single
// precision); the file's own first two scores are not used in play.
void Map_Derive_Grade_Scores(Map_Info* header);

struct Data_SLOT_Info {
    uint8_t Code[MAP_CELLS];

    Data_SLOT_Info();
    void Reset();
    void Fill(uint8_t code);
    static int Index(int col, int row) { return Cell_Index(col, row); }
    uint8_t Get(int col, int row) const { return Code[Index(col, row)]; }
    void Set(int col, int row, uint8_t code) { Code[Index(col, row)] = code; }
};

bool operator==(const Data_SLOT_Info& a, const Data_SLOT_Info& b);

struct Data_Block_Info {
    uint8_t Col;
    uint8_t Row;

    Data_Block_Info() : Col(0), Row(0) {}
    Data_Block_Info(uint8_t col, uint8_t row) : Col(col), Row(row) {}
};

struct Data_Connect_Info {
    uint8_t Area;  // index of the area in the stage, 0-based
    uint8_t Col;
    uint8_t Row;

    Data_Connect_Info() : Area(0), Col(0), Row(0) {}
    Data_Connect_Info(uint8_t area, uint8_t col, uint8_t row) : Area(area), Col(col), Row(row) {}
};

// One area of a stage. Owns its optional grids and its lists; not copyable (a copy would
// free twice), movable so a reader can hand finished records over.
class DATA_AREA_INFO {
public:
    Data_SLOT_Info Base;        // the main cell codes (pieces and fixed obstacles)
    Data_SLOT_Info* Top;        // covers above the pieces and link pictures; may be null
    Data_SLOT_Info* Bottom;     // underlays below the pieces; may be null
    Data_SLOT_Info* Direction;  // gravity of each cell; null means 204 everywhere

    Data_Block_Info* Mask_From;  // use rectangles: first corners
    Data_Block_Info* Mask_To;    // second corners; both corners included
    int32_t Mask_Count;

    Data_Block_Info* Create;  // spawner cells
    int32_t Create_Count;

    Data_Connect_Info* Connect_From;  // link sources (cells of this area)
    Data_Connect_Info* Connect_To;    // link targets (area, col, row)
    int32_t Connect_Count;

    Data_Block_Info* Box;  // box cells (the gingerbread men's dishes)
    int32_t Box_Count;

    DATA_AREA_INFO();
    ~DATA_AREA_INFO();
    DATA_AREA_INFO(const DATA_AREA_INFO&) = delete;
    DATA_AREA_INFO& operator=(const DATA_AREA_INFO&) = delete;
    DATA_AREA_INFO(DATA_AREA_INFO&& other) noexcept;
    DATA_AREA_INFO& operator=(DATA_AREA_INFO&& other) noexcept;

    // Frees every grid and list: back to an empty area (the base grid is zeroed too).
    void Free();

    // Each returns the owned grid, allocating it first when absent: top and bottom zeroed,
    // the direction grid filled with 204.
    Data_SLOT_Info* Make_Top();
    Data_SLOT_Info* Make_Bottom();
    Data_SLOT_Info* Make_Direction();
    // The six lists, MAP_LIST_MAX zeroed entries each, where absent (counts unchanged).
    void Make_Lists();
    // Every grid and every list, as the editor keeps a document.
    void Make_All();

    // Append one entry (allocating the list when needed); false when the list is full.
    bool Add_Mask(Data_Block_Info from, Data_Block_Info to);
    bool Add_Create(Data_Block_Info cell);
    bool Add_Connect(Data_Connect_Info from, Data_Connect_Info to);
    bool Add_Box(Data_Block_Info cell);

    // The direction of a cell as the board sees it (204 without a direction grid).
    uint8_t Get_Direction(int col, int row) const;
    // True when some use rectangle covers the cell.
    bool Is_Used(int col, int row) const;

private:
    void Take(DATA_AREA_INFO& other);
};

// Same content: grids compare by presence and codes, lists by count and the counted entries.
bool operator==(const DATA_AREA_INFO& a, const DATA_AREA_INFO& b);
inline bool operator!=(const DATA_AREA_INFO& a, const DATA_AREA_INFO& b) { return !(a == b); }
