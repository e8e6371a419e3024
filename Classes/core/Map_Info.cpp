/*
 * Implements the in-memory records of a stage: resetting, comparing, and the ownership of an
 * area's optional grids and lists. Grids and lists are allocated on first need, by the Make_ or
 * Add_ methods, and stay with their area until Free, the destructor or a move takes them. Each
 * count tells how many entries of its list are in use, and paired lists share one count.
 */
#include "Map_Info.h"

#include <cstring>

Map_Info::Map_Info() { Reset(); }

void Map_Info::Reset() {
    for (Target_Info& t : Target) t = Target_Info();
    Time = 0;
    Block_Kind_Count = 0;
    Moves = 0;
    Grade_Score[0] = Grade_Score[1] = Grade_Score[2] = 0;
}

bool operator==(const Map_Info& a, const Map_Info& b) {
    for (int i = 0; i < MAP_TARGET_MAX; ++i) {
        if (a.Target[i].Type != b.Target[i].Type || a.Target[i].Count != b.Target[i].Count) return false;
    }
    return a.Time == b.Time && a.Block_Kind_Count == b.Block_Kind_Count && a.Moves == b.Moves &&
           a.Grade_Score[0] == b.Grade_Score[0] && a.Grade_Score[1] == b.Grade_Score[1] && a.Grade_Score[2] == b.Grade_Score[2];
}

void Map_Derive_Grade_Scores(Map_Info* header) {
    if (!header) return;
    // Both casts drop the fraction: a three-star score of 10000 gives 3333 and 6666.
    float s = static_cast<float>(header->Grade_Score[2]) / 3.0f;
    header->Grade_Score[0] = static_cast<int32_t>(s);
    header->Grade_Score[1] = static_cast<int32_t>(2 * s);
}

Data_SLOT_Info::Data_SLOT_Info() { Reset(); }

void Data_SLOT_Info::Reset() { Fill(0); }

void Data_SLOT_Info::Fill(uint8_t code) { std::memset(Code, code, sizeof Code); }

bool operator==(const Data_SLOT_Info& a, const Data_SLOT_Info& b) { return std::memcmp(a.Code, b.Code, sizeof a.Code) == 0; }

namespace {

template <class T>
T* New_List() {
    // The empty parentheses matter for plain types; with them every entry starts out zeroed.
    return new T[MAP_LIST_MAX]();
}

template <class T>
void Free_Ptr(T*& p) {
    delete p;
    // Free may run again on the same record, for instance in the destructor, so no pointer may
    // keep a deleted address.
    p = nullptr;
}

template <class T>
void Free_List(T*& p) {
    delete[] p;
    p = nullptr;
}

template <class T>
void Steal(T*& to, T*& from) {
    to = from;
    from = nullptr;
}

bool Same_Grid(const Data_SLOT_Info* a, const Data_SLOT_Info* b) {
    // Two absent grids are equal, but an absent one differs from a present one even if that is all
    // zero.
    if (!a || !b) return a == b;
    return *a == *b;
}

// The number of entries that may be read: 70 becomes 64, while a negative count or a null list
// gives 0.
int32_t Live_Count(int32_t count, const void* list) {
    if (!list || count < 0) return 0;
    return count > MAP_LIST_MAX ? MAP_LIST_MAX : count;
}

// Order matters: the same cells listed in another order compare as different.
bool Same_Blocks(const Data_Block_Info* a, int32_t na, const Data_Block_Info* b, int32_t nb) {
    na = Live_Count(na, a);
    nb = Live_Count(nb, b);
    if (na != nb) return false;
    for (int32_t i = 0; i < na; ++i) {
        if (a[i].Col != b[i].Col || a[i].Row != b[i].Row) return false;
    }
    return true;
}

bool Same_Connects(const Data_Connect_Info* a, int32_t na, const Data_Connect_Info* b, int32_t nb) {
    na = Live_Count(na, a);
    nb = Live_Count(nb, b);
    if (na != nb) return false;
    for (int32_t i = 0; i < na; ++i) {
        if (a[i].Area != b[i].Area || a[i].Col != b[i].Col || a[i].Row != b[i].Row) return false;
    }
    return true;
}

}  // namespace

DATA_AREA_INFO::DATA_AREA_INFO()
    : Top(nullptr),
      Bottom(nullptr),
      Direction(nullptr),
      Mask_From(nullptr),
      Mask_To(nullptr),
      Mask_Count(0),
      Create(nullptr),
      Create_Count(0),
      Connect_From(nullptr),
      Connect_To(nullptr),
      Connect_Count(0),
      Box(nullptr),
      Box_Count(0) {}

DATA_AREA_INFO::~DATA_AREA_INFO() { Free(); }

// The default constructor runs first, so the new record holds nulls and zero counts before it
// takes over the contents.
DATA_AREA_INFO::DATA_AREA_INFO(DATA_AREA_INFO&& other) noexcept : DATA_AREA_INFO() { Take(other); }

DATA_AREA_INFO& DATA_AREA_INFO::operator=(DATA_AREA_INFO&& other) noexcept {
    // Moving a record onto itself must not reach Free, which would delete the very contents to be
    // kept.
    if (this != &other) {
        Free();
        Take(other);
    }
    return *this;
}

// Overwrites this record's pointers without deleting them, so the caller must have emptied it
// first. The other record ends up empty and can be filled again.
void DATA_AREA_INFO::Take(DATA_AREA_INFO& other) {
    Base = other.Base;
    other.Base.Reset();
    Steal(Top, other.Top);
    Steal(Bottom, other.Bottom);
    Steal(Direction, other.Direction);
    Steal(Mask_From, other.Mask_From);
    Steal(Mask_To, other.Mask_To);
    Steal(Create, other.Create);
    Steal(Connect_From, other.Connect_From);
    Steal(Connect_To, other.Connect_To);
    Steal(Box, other.Box);
    Mask_Count = other.Mask_Count;
    Create_Count = other.Create_Count;
    Connect_Count = other.Connect_Count;
    Box_Count = other.Box_Count;
    other.Mask_Count = other.Create_Count = other.Connect_Count = other.Box_Count = 0;
}

void DATA_AREA_INFO::Free() {
    Base.Reset();
    Free_Ptr(Top);
    Free_Ptr(Bottom);
    Free_Ptr(Direction);
    Free_List(Mask_From);
    Free_List(Mask_To);
    Free_List(Create);
    Free_List(Connect_From);
    Free_List(Connect_To);
    Free_List(Box);
    Mask_Count = Create_Count = Connect_Count = Box_Count = 0;
}

// The area keeps ownership: callers must not delete the grid, and the pointer goes stale after
// Free.
Data_SLOT_Info* DATA_AREA_INFO::Make_Top() {
    if (!Top) Top = new Data_SLOT_Info();
    return Top;
}

Data_SLOT_Info* DATA_AREA_INFO::Make_Bottom() {
    if (!Bottom) Bottom = new Data_SLOT_Info();
    return Bottom;
}

Data_SLOT_Info* DATA_AREA_INFO::Make_Direction() {
    if (!Direction) {
        Direction = new Data_SLOT_Info();
        // A new grid is all zero, while a missing one means down everywhere. Filling it keeps
        // Get_Direction's answers unchanged when the grid first appears.
        Direction->Fill(MAP_DIRECTION_DOWN);
    }
    return Direction;
}

void DATA_AREA_INFO::Make_Lists() {
    if (!Mask_From) Mask_From = New_List<Data_Block_Info>();
    if (!Mask_To) Mask_To = New_List<Data_Block_Info>();
    if (!Create) Create = New_List<Data_Block_Info>();
    if (!Connect_From) Connect_From = New_List<Data_Connect_Info>();
    if (!Connect_To) Connect_To = New_List<Data_Connect_Info>();
    if (!Box) Box = New_List<Data_Block_Info>();
}

void DATA_AREA_INFO::Make_All() {
    Make_Top();
    Make_Bottom();
    Make_Direction();
    Make_Lists();
}

bool DATA_AREA_INFO::Add_Mask(Data_Block_Info from, Data_Block_Info to) {
    // Valid slots are 0 to 63. A negative count is refused as well, since it would index before
    // the list.
    if (Mask_Count < 0 || Mask_Count >= MAP_LIST_MAX) return false;
    if (!Mask_From) Mask_From = New_List<Data_Block_Info>();
    if (!Mask_To) Mask_To = New_List<Data_Block_Info>();
    Mask_From[Mask_Count] = from;
    Mask_To[Mask_Count] = to;
    // Raised once for both lists, after both corners are stored, so each index holds a matching
    // pair.
    ++Mask_Count;
    return true;
}

bool DATA_AREA_INFO::Add_Create(Data_Block_Info cell) {
    if (Create_Count < 0 || Create_Count >= MAP_LIST_MAX) return false;
    if (!Create) Create = New_List<Data_Block_Info>();
    Create[Create_Count++] = cell;
    return true;
}

bool DATA_AREA_INFO::Add_Connect(Data_Connect_Info from, Data_Connect_Info to) {
    // A link takes the same slot in both lists; when full, neither is changed.
    if (Connect_Count < 0 || Connect_Count >= MAP_LIST_MAX) return false;
    if (!Connect_From) Connect_From = New_List<Data_Connect_Info>();
    if (!Connect_To) Connect_To = New_List<Data_Connect_Info>();
    Connect_From[Connect_Count] = from;
    Connect_To[Connect_Count] = to;
    ++Connect_Count;
    return true;
}

bool DATA_AREA_INFO::Add_Box(Data_Block_Info cell) {
    if (Box_Count < 0 || Box_Count >= MAP_LIST_MAX) return false;
    if (!Box) Box = New_List<Data_Block_Info>();
    Box[Box_Count++] = cell;
    return true;
}

uint8_t DATA_AREA_INFO::Get_Direction(int col, int row) const {
    // Cells off the board get 0, which is none of the four direction codes.
    if (col < 0 || col >= MAP_COLS || row < 0 || row >= MAP_ROWS) return 0;
    return Direction ? Direction->Get(col, row) : MAP_DIRECTION_DOWN;
}

bool DATA_AREA_INFO::Is_Used(int col, int row) const {
    if (col < 0 || col >= MAP_COLS || row < 0 || row >= MAP_ROWS) return false;
    // If either corner list is missing the count becomes 0, so no half rectangle is read.
    int32_t n = Live_Count(Mask_Count, Mask_From && Mask_To ? Mask_From : nullptr);
    for (int32_t i = 0; i < n; ++i) {
        // The first corner must hold the smaller values: from (2,3) to (4,3) covers three cells,
        // but the reverse covers none.
        if (col >= Mask_From[i].Col && col <= Mask_To[i].Col && row >= Mask_From[i].Row && row <= Mask_To[i].Row) { return true; }
    }
    return false;
}

bool operator==(const DATA_AREA_INFO& a, const DATA_AREA_INFO& b) {
    // A missing direction grid and one filled with 204 count as different here, although
    // Get_Direction answers alike for both.
    return a.Base == b.Base && Same_Grid(a.Top, b.Top) && Same_Grid(a.Bottom, b.Bottom) && Same_Grid(a.Direction, b.Direction) &&
           Same_Blocks(a.Mask_From, a.Mask_Count, b.Mask_From, b.Mask_Count) &&
           Same_Blocks(a.Mask_To, a.Mask_Count, b.Mask_To, b.Mask_Count) &&
           Same_Blocks(a.Create, a.Create_Count, b.Create, b.Create_Count) &&
           Same_Connects(a.Connect_From, a.Connect_Count, b.Connect_From, b.Connect_Count) &&
           Same_Connects(a.Connect_To, a.Connect_Count, b.Connect_To, b.Connect_Count) &&
           Same_Blocks(a.Box, a.Box_Count, b.Box, b.Box_Count);
}
