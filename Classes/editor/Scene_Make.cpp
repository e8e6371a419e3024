// The editor scene: set-up, the document's set-up and clearing, steps, areas, the modal run
// flag and the interface callbacks. Touch editing, Apply and Box_Result are in
// Scene_Make_Edit.cpp; loading and saving in Scene_Make_Map.cpp.
#include "Scene_Make.h"
#include "Stage_Map_Validator.h"

#include <cstdio>
#include <new>

#include "Board_Codes.h"
#include "CResource.h"
#include "Global_Func.h"
#include "Make_Widgets.h"
#include "Menu_Ex.h"
#include "Scene_Title.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/sprite.h"

namespace {

// Indexed by the STEP_ values, so the order here must follow that enum; Make_Title picks the name
// by m_Step.
const char* const kStep_Names[Scene_Make::STEP_COUNT] = {"맵 구조", "맵 방향", "맵 블록"};

// Reads the global flag at each call, so the button's text has to be set again after the flag
// changes, as Callback_Match_Mode does.
const char* Match_Text() { return g_Match_Move_DEV == 1 ? "매칭 개발자" : "매칭 일반"; }

}  // namespace

// If the layer can't be made, the caller still gets a scene, but an empty one rather than null.
eng::Scene* Scene_Make::scene() {
    eng::Scene* s = eng::create<eng::Scene>();
    if (Scene_Make* layer = create()) s->addChild(layer);
    return s;
}

Scene_Make* Scene_Make::create() {
    Scene_Make* p = new (std::nothrow) Scene_Make();
    if (!p) return nullptr;
    // A failed init is undone with a plain delete, because the object has not been handed to the
    // autorelease pool yet. Once autorelease has run, the pool holds that reference, so the caller
    // must attach the layer to a parent to keep it.
    if (!p->init()) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

Scene_Make::Scene_Make() {
    // -1 marks an area position that is not in use; the area arrows stop at such a position.
    for (int32_t& p : m_Area_Pos) p = -1;
}

Scene_Make::~Scene_Make() = default;

// The order of the steps matters. New makes the area records first, Build_Interface then creates
// the labels, layers and menus, and only after that can Set_Area and Set_Step run, since both
// write to those nodes without a null check.
bool Scene_Make::init() {
    if (!eng::Layer::init()) return false;
    setTouchEnabled(true);
    setKeysEnabled(true);

    eng::Sprite* bg = eng::Sprite::withFrame("bg_panel.png");
    bg->setAnchor(0, 0);
    bg->setScale(2.0f);
    bg->setPosition(8, 115);
    addChild(bg, 0);
    m_pPage = eng::create<eng::Layer>();
    addChild(m_pPage, 0);

    New();

    for (int i = 0; i < MAP_AREA_MAX; ++i) {
        m_Make_Area[i].Init_Make_Area(this, m_pPage, i, CResource::Get_Area_Pos_X(i), CResource::Get_Area_Pos_Y(i));
    }
    Build_Interface();

    schedule("updateTime_Process", [this](float dt) { updateTime_Process(dt); });
    Set_Area(0);
    Set_Step(STEP_STRUCTURE);

    m_Box.Init_Make_Box_Stage(this);
    m_Box_Stage.Init_Make_Box_Stage(this, this);
    m_Box_Area.Init_Make_Box_Area(this, this);
    m_Box_Slot.Init_Make_Box_Slot(this, this);
    m_Box_Set.Init_Make_Box_Set(this, this);
    m_Box_Block.Init_Make_Box_Block(this, this);
    // Taken last, when the set-up is complete, so that a fresh document does not count as edited.
    m_Saved_Text = Document_Text();
    return true;
}

// Everything hangs under one fully transparent 480 x 800 sprite. Its centre is at (240, 400),
// which puts its lower left corner at the page's origin, so children placed in it use page
// coordinates.
void Scene_Make::Build_Interface() {
    m_pInterface = make_ui::Rect_Sprite(480, 800, eng::Color3::white());
    m_pInterface->setOpacity(0);
    m_pInterface->setPosition(240, 400);
    m_pPage->addChild(m_pInterface, 100);

    eng::Sprite* bar = make_ui::Rect_Sprite(200, 20, eng::Color3::black());
    bar->setPosition(240, 790);
    m_pInterface->addChild(bar);
    m_pTitle = eng::Label::make("", "Arial", 22);
    m_pTitle->setColor(eng::Color3::white());
    // The middle of the 200 x 20 bar, in the bar's own coordinates.
    m_pTitle->setPosition(100, 10);
    bar->addChild(m_pTitle, 0);

    // The step layers have to exist before the three Build_..._Step calls at the end, which fill
    // them.
    for (int i = 0; i < STEP_COUNT; ++i) {
        m_pStep_Layer[i] = eng::create<eng::Layer>();
        m_pInterface->addChild(m_pStep_Layer[i], 0);
    }

    const eng::Color3 white = eng::Color3::white();
    m_pMatch_Item = make_ui::Text_Item(Match_Text(), 22, white, 0, 800, [this](eng::Node* s) { Callback_Match_Mode(s); });
    // With the top left corner as anchor, the position (0, 800) puts the text flush into the
    // page's top left corner, and it grows to the right when its text changes.
    m_pMatch_Item->setAnchor(0, 1);
    eng::LabelItem* exit = make_ui::Text_Item("나가기", 22, white, 70, 60, [this](eng::Node* s) { Callback_Close(s); });
    eng::LabelItem* load = make_ui::Text_Item("스테이지_선택", 22, white, 200, 60, [this](eng::Node* s) { Callback_Load(s); });
    eng::LabelItem* save = make_ui::Text_Item("스테이지_저장", 22, white, 360, 60, [this](eng::Node* s) { Callback_Save(s); });
    m_pArea_Item = make_ui::Text_Item("Area(1/1)", 22, white, 240, 30, [this](eng::Node* s) { Callback_Area(s); });
    eng::LabelItem* area_left = make_ui::Text_Item("<", 54, white, 20, 30, [this](eng::Node* s) { Callback_Area_Left(s); });
    eng::LabelItem* area_right = make_ui::Text_Item(">", 54, white, 460, 30, [this](eng::Node* s) { Callback_Area_Right(s); });
    eng::LabelItem* step_left = make_ui::Text_Item("<", 54, white, 120, 785, [this](eng::Node* s) { Callback_Step_Left(s); });
    eng::LabelItem* step_right = make_ui::Text_Item(">", 54, white, 360, 785, [this](eng::Node* s) { Callback_Step_Right(s); });
    // The closing nullptr ends the variable argument list; an item added after it would not be
    // seen.
    m_pMain_Menu =
        Menu_Ex::create(m_pMatch_Item, exit, load, save, m_pArea_Item, area_left, area_right, step_left, step_right, nullptr);
    m_pMain_Menu->setAnchor(0, 0);
    m_pMain_Menu->setPosition(0, 0);
    m_pInterface->addChild(m_pMain_Menu, 0);

    Build_Structure_Step(m_pStep_Layer[STEP_STRUCTURE]);
    Build_Direction_Step(m_pStep_Layer[STEP_DIRECTION]);
    Build_Pieces_Step(m_pStep_Layer[STEP_PIECES]);
}

void Scene_Make::Build_Structure_Step(eng::Node* layer) {
    const eng::Color3 white = eng::Color3::white();
    eng::SpriteItem* close = make_ui::Close_Item(450, 750, [this](eng::Node* s) { Callback_Close(s); });
    eng::LabelItem* box = make_ui::Text_Item("보물상자", 22, white, 50, 730, [this](eng::Node* s) { Callback_Shape_Box(s); });
    eng::LabelItem* slot = make_ui::Text_Item("사용슬롯", 22, white, 140, 730, [this](eng::Node* s) { Callback_Shape_Slot(s); });
    eng::LabelItem* block =
        make_ui::Text_Item("블록생성", 22, white, 240, 730, [this](eng::Node* s) { Callback_Shape_Block(s); });
    eng::LabelItem* connect =
        make_ui::Text_Item("블록연결", 22, white, 340, 730, [this](eng::Node* s) { Callback_Shape_Connect(s); });
    // The arrays are indexed by the SHAPE_ value less one, not by place on the screen: the
    // goal-box button stands leftmost but is SHAPE_BOX = 4 and so goes to index 3. Select_Shape
    // and the getters rely on this.
    m_pShape_Item[SHAPE_SLOT - 1] = slot;
    m_pShape_Item[SHAPE_BLOCK - 1] = block;
    m_pShape_Item[SHAPE_CONNECT - 1] = connect;
    m_pShape_Item[SHAPE_BOX - 1] = box;
    // Each count sits 50 below its shape's button and uses the same index. They start at zero and
    // are kept as members so that their text can be changed later.
    m_pCount_Item[SHAPE_BOX - 1] =
        make_ui::Text_Item("(0)", 22, white, 50, 680, [this](eng::Node* s) { Callback_Shape_Box_Count(s); });
    m_pCount_Item[SHAPE_SLOT - 1] =
        make_ui::Text_Item("(0)", 22, white, 140, 680, [this](eng::Node* s) { Callback_Shape_Slot_Count(s); });
    m_pCount_Item[SHAPE_BLOCK - 1] =
        make_ui::Text_Item("(0)", 22, white, 240, 680, [this](eng::Node* s) { Callback_Shape_Block_Count(s); });
    m_pCount_Item[SHAPE_CONNECT - 1] =
        make_ui::Text_Item("(0)", 22, white, 340, 680, [this](eng::Node* s) { Callback_Shape_Connect_Count(s); });
    m_pStep_Menu[STEP_STRUCTURE] =
        Menu_Ex::create(close, box, slot, block, connect, m_pCount_Item[SHAPE_BOX - 1], m_pCount_Item[SHAPE_SLOT - 1],
                        m_pCount_Item[SHAPE_BLOCK - 1], m_pCount_Item[SHAPE_CONNECT - 1], nullptr);
    m_pStep_Menu[STEP_STRUCTURE]->setAnchor(0, 0);
    m_pStep_Menu[STEP_STRUCTURE]->setPosition(0, 0);
    layer->addChild(m_pStep_Menu[STEP_STRUCTURE], 0);
}

void Scene_Make::Build_Direction_Step(eng::Node* layer) {
    const eng::Color3 white = eng::Color3::white();
    eng::SpriteItem* close = make_ui::Close_Item(450, 750, [this](eng::Node* s) { Callback_Close(s); });
    // Index 0 to 3 is left, right, up, down, matching the modes 1 to 4 that the callbacks pass to
    // Select_Direction, less one.
    m_pDirection_Item[0] = make_ui::Text_Item("왼쪽", 22, white, 90, 690, [this](eng::Node* s) { Callback_Direction_Left(s); });
    m_pDirection_Item[1] =
        make_ui::Text_Item("오른쪽", 22, white, 190, 690, [this](eng::Node* s) { Callback_Direction_Right(s); });
    m_pDirection_Item[2] = make_ui::Text_Item("위쪽", 22, white, 290, 690, [this](eng::Node* s) { Callback_Direction_Up(s); });
    m_pDirection_Item[3] =
        make_ui::Text_Item("아래쪽", 22, white, 390, 690, [this](eng::Node* s) { Callback_Direction_Down(s); });
    m_pStep_Menu[STEP_DIRECTION] =
        Menu_Ex::create(close, m_pDirection_Item[0], m_pDirection_Item[1], m_pDirection_Item[2], m_pDirection_Item[3], nullptr);
    m_pStep_Menu[STEP_DIRECTION]->setAnchor(0, 0);
    m_pStep_Menu[STEP_DIRECTION]->setPosition(0, 0);
    layer->addChild(m_pStep_Menu[STEP_DIRECTION], 0);
}

void Scene_Make::Build_Pieces_Step(eng::Node* layer) {
    // The index is the palette cell's number. Entry 0 has no frame because that cell is drawn as a
    // plain green square, and it must not reach withFrame. The list has to keep kPalette_Count
    // entries.
    static const char* const kPalette_Frames[kPalette_Count] = {nullptr,
                                                                "block_jelly_blue.png",
                                                                "block_jelly_blue_hori.png",
                                                                "block_jelly_blue_ver.png",
                                                                "block_jelly_blue_circle.png",
                                                                "block_jelly_special.png",
                                                                "block_cake_01.png",
                                                                "block_ribbon.png",
                                                                "block_box_01.png",
                                                                "block_cookie_01.png",
                                                                "block_moves_01.png",
                                                                "block_jelly_blue_timer.png",
                                                                "link_15.png",
                                                                "link_15.png"};

    m_pPalette_Frame = make_ui::Rect_Sprite(55, 55, eng::Color3(255, 0, 0));
    // Parked left of the page: the centre is at -100 and half the width is 27.5, so the right edge
    // ends at -72.5. It is added before the cells, so that they are drawn over it and a 52 wide
    // cell leaves a red rim of 1.5 on each side.
    m_pPalette_Frame->setPosition(-100, 100);
    layer->addChild(m_pPalette_Frame, 0);
    for (int j = 0; j < kPalette_Count; ++j) {
        eng::Sprite* cell = j == 0 ? make_ui::Rect_Sprite(52, 52, make_ui::kGreen) : eng::Sprite::withFrame(kPalette_Frames[j]);
        // Eight cells fill the upper row and the other six the lower one, 57 apart. Cell 7 lands
        // at x = 35 + 57 * 7 = 434; cell 8 starts again at x = 35 with y = 620, and cell 13 ends
        // at x = 320.
        if (j < 8) {
            cell->setPosition(35 + 57 * static_cast<float>(j), 680);
        } else {
            cell->setPosition(35 + 57 * static_cast<float>(j - 8), 620);
        }
        layer->addChild(cell, 0);
        m_pPalette[j] = cell;
    }
    std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "%d", g_Block_Bomb[0]);
    m_pPalette_Countdown = eng::Label::make(g_STR_TEMP, "Arial", 34);
    m_pPalette_Countdown->setColor(eng::Color3::white());
    m_pPalette_Countdown->setOutline(eng::Color4(255, 255, 255, 255), 2);
    m_pPalette_Countdown->setPosition(26, 26);
    m_pPalette_Countdown->setVisible(false);
    // Attached to cell 11, the timer piece, so the number moves and is drawn with that cell. It
    // stays hidden until other code shows it.
    m_pPalette[11]->addChild(m_pPalette_Countdown);

    const eng::Color3 white = eng::Color3::white();
    m_pInfo_Item[0] = make_ui::Text_Item("", 20, white, 20, 755, [this](eng::Node* s) { Callback_Set_Info(s); });
    m_pInfo_Item[0]->setAnchor(0, 0.5f);
    m_pInfo_Item[1] = make_ui::Text_Item("", 20, white, 20, 725, [this](eng::Node* s) { Callback_Set_Info(s); });
    m_pInfo_Item[1]->setAnchor(0, 0.5f);
    eng::SpriteItem* close = make_ui::Close_Item(450, 750, [this](eng::Node* s) { Callback_Close(s); });
    m_pStep_Menu[STEP_PIECES] = Menu_Ex::create(m_pInfo_Item[0], m_pInfo_Item[1], close, nullptr);
    m_pStep_Menu[STEP_PIECES]->setAnchor(0, 0);
    m_pStep_Menu[STEP_PIECES]->setPosition(0, 0);
    layer->addChild(m_pStep_Menu[STEP_PIECES], 0);
    Show_Info_Items();
}

// ---------------------------------------------------------------- the document

void Scene_Make::New() {
    // Used for the first set-up: only position 0 is written, and the others keep the -1 from the
    // constructor. Reset is the one that puts every position back. If Make returns null, the loop
    // is skipped and the document has no records.
    DATA_AREA_INFO* records = m_Data_Area.Make(MAP_AREA_MAX);
    m_Area_Count = 1;
    m_Area_Pos[0] = 0;
    for (int a = 0; a < MAP_AREA_MAX && records; ++a) {
        DATA_AREA_INFO& r = records[a];
        r.Mask_Count = r.Create_Count = r.Connect_Count = r.Box_Count = 0;
        r.Make_All();
    }
}

// Returns header and areas to an empty document in place, reusing the records New made. m_Stage,
// the step and the current area keep their values, and the page is not redrawn from here, so the
// caller has to do that.
void Scene_Make::Reset() {
    m_Area_Count = 1;
    for (int32_t& p : m_Area_Pos) p = -1;
    m_Area_Pos[0] = 0;
    m_Map_Info.Reset();
    for (int a = 0; a < MAP_AREA_MAX; ++a) {
        DATA_AREA_INFO* r = Get_Record(a);
        if (!r) continue;
        // Top, Bottom and Direction are followed further down without a null check, so they must
        // exist once this call has returned.
        r->Make_All();
        r->Mask_Count = r->Create_Count = r->Connect_Count = r->Box_Count = 0;
        // Clears the whole length of the lists and not just the entries in use, so no old
        // rectangle or connection is left behind a count of zero.
        for (int i = 0; i < MAP_LIST_MAX; ++i) {
            r->Mask_From[i] = r->Mask_To[i] = r->Create[i] = r->Box[i] = Data_Block_Info();
            r->Connect_From[i] = r->Connect_To[i] = Data_Connect_Info();
        }
        // A stage read after this one must not show, and later save, this stage's pieces.
        r->Base.Reset();
        r->Top->Reset();
        r->Bottom->Reset();
        r->Direction->Fill(MAP_DIRECTION_DOWN);
    }
}

// An area outside the range gives the same -1 as an unused one, so callers need a single test.
int Scene_Make::Get_Area(int area) const { return area >= 0 && area < MAP_AREA_MAX ? m_Area_Pos[area] : -1; }

// ---------------------------------------------------------------- steps, areas, run flag

void Scene_Make::Make_Title(char* out, size_t size) const {
    // A step outside the table falls back to the first name instead of reading past the array.
    const char* name = kStep_Names[m_Step < STEP_COUNT ? m_Step : static_cast<int>(STEP_STRUCTURE)];
    // Event maps are numbered from 1 after the ordinary stages: stage 420 reads "420 STAGE", while
    // 421 reads "E_1 STAGE" and 435 reads "E_15 STAGE".
    if (m_Stage > kEvent_Base) {
        std::snprintf(out, size, "E_%d STAGE %s", m_Stage - kEvent_Base, name);
    } else {
        std::snprintf(out, size, "%d STAGE %s", m_Stage, name);
    }
}

// Switches the visible layer and the enabled menu together, so a hidden step's buttons can't be
// pressed. An unknown step is ignored and the present one stays.
void Scene_Make::Set_Step(unsigned char step) {
    if (step >= STEP_COUNT) return;
    m_Step = step;
    for (int i = 0; i < STEP_COUNT; ++i) {
        m_pStep_Layer[i]->setVisible(i == step);
        m_pStep_Menu[i]->setEnabled(i == step);
    }
    // The title waits in the shared buffer g_STR_TEMP until setText below, so the calls in between
    // must not write to that buffer.
    Make_Title(g_STR_TEMP, sizeof g_STR_TEMP);
    // The goal may have been changed since this step was last shown, so whether goal boxes can be
    // chosen is worked out again on each entry.
    if (step == STEP_STRUCTURE) Enable_Box_Shape();
    if (step == STEP_DIRECTION) m_Make_Area[m_Area_Current].Set_Visible(true);
    m_pTitle->setText(g_STR_TEMP);
    // A new step starts with no shape, direction or piece chosen, so a choice made in an earlier
    // step can't act on the next touch.
    m_Shape_Mode = SHAPE_NONE;
    m_Direction_Mode = -1;
    m_Piece_Select = -1;
}

// Checks the range but not whether the area is in use; the arrow callbacks test m_Area_Pos before
// they call this.
void Scene_Make::Set_Area(int area) {
    if (area < 0 || area >= MAP_AREA_MAX) return;
    // Must be set before the loop, because Get_DATA_AREA_INFO hands out the record of
    // m_Area_Current.
    m_Area_Current = area;
    for (int i = 0; i < MAP_AREA_MAX; ++i) {
        // Every area view is emptied, but only the current one is drawn again, so the order is
        // Reset, then Apply, then show.
        m_Make_Area[i].Reset();
        if (i == m_Area_Current) {
            Apply();
            m_Make_Area[i].Set_Visible(true);
        } else {
            m_Make_Area[i].Set_Visible(false);
        }
    }
    // Shown counting from one: area 0 in a document with one area reads "Area(1/1)".
    std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "Area(%d/%d)", m_Area_Current + 1, m_Area_Count);
    m_pArea_Item->setText(g_STR_TEMP);
}

// Pauses or resumes the editor's own interface. The callbacks that open a panel pass false first,
// so the buttons beneath it don't react; the page then stays paused until something calls this
// with true. It acts on the layer and menu of the current step alone, leaving the other steps as
// Set_Step left them.
void Scene_Make::Set_Run(bool run) {
    m_bRun = run;
    m_pStep_Layer[m_Step]->setVisible(run);
    m_pStep_Menu[m_Step]->setEnabled(run);
    m_pMain_Menu->setEnabled(run);
}

// Goal boxes collect gingerbread men only.
void Scene_Make::Enable_Box_Shape() { m_pShape_Item[SHAPE_BOX - 1]->setEnabled(m_Map_Info.Target[0].Type == TARGET_GINGERBREAD); }

// The scheduler's own interval is ignored in favour of Get_Time_Delta, read once so that all five
// panels advance by the same time. The confirm box m_Box gets no call here.
void Scene_Make::updateTime_Process(float) {
    const float dt = Get_Time_Delta();
    m_Box_Stage.Process(dt);
    m_Box_Area.Process(dt);
    m_Box_Slot.Process(dt);
    m_Box_Set.Process(dt);
    m_Box_Block.Process(dt);
}

// ---------------------------------------------------------------- callbacks

void Scene_Make::Callback_Match_Mode(eng::Node*) {
    // Any value other than 1 counts as off and becomes 1. The flag is a global, so the choice
    // outlasts this scene.
    g_Match_Move_DEV = g_Match_Move_DEV == 1 ? 0 : 1;
    m_pMatch_Item->setText(Match_Text());
}

void Scene_Make::Callback_Close(eng::Node*) {
    if (m_bBack_Key) return;
    g_Resource.Play_Sound("SOUND_BUTTON.wav");
    Ask_Leave();
}

// With edits pending, this returns at once with the confirm box open and the page paused; whether
// Leave follows depends on the answer.
void Scene_Make::Ask_Leave() {
    if (!Has_Unsaved_Edits()) {
        Leave();
        return;
    }
    Set_Run(false);
    m_Box.Set_Visible(true);
    m_Box.Set_Type(Make_Box::TYPE_LEAVE, "저장하지 않은 변경이 있습니다. 저장하지 않고 나가시겠습니까?");
}

void Scene_Make::Show_Message(const char* text) {
    eng::log("===>> Scene_Make : %s", text);
    Set_Run(false);
    m_Box.Set_Visible(true);
    m_Box.Set_Type(Make_Box::TYPE_MESSAGE, text);
}

// Once leaving has started, neither a second press nor the back key leaves again.
void Scene_Make::Leave() {
    // The title is made before anything changes. If that fails, m_bBack_Key is still false, so the
    // editor goes on and leaving can be tried again.
    Scene_Title* title = Scene_Title::create();
    if (!title) {
        eng::log("===>> Scene_Make : the title scene could not be made; the editor stays");
        return;
    }
    m_bBack_Key = true;
    eng::Scene* s = eng::create<eng::Scene>();
    s->addChild(title);
    eng::rt().replaceScene(s);
}

void Scene_Make::Callback_Load(eng::Node*) {
    Set_Run(false);
    m_Box_Stage.Set_Visible(true);
}

void Scene_Make::Callback_Save(eng::Node*) {
    // The map's problems come first; the designer may still save (a stage in progress).
    Stage_Map map;
    Get_Stage_Map(&map);
    const Map_Problems problems = Validate_Stage_Map(map);
    std::string text;
    if (!problems.empty()) {
        char head[96];
        std::snprintf(head, sizeof head, "이 맵에 문제가 %zu개 있습니다:\n", problems.size());
        text = head;
        // Keeps the list to five lines. Five problems are all shown; with six, four are shown and
        // the last line counts the remaining 2, so that line never stands for a single problem.
        // The log gets all of them.
        const size_t shown = problems.size() < 5 ? problems.size() : 4;
        for (size_t i = 0; i < shown; ++i) text += "- " + problems[i].Describe() + "\n";
        if (shown < problems.size()) text += "(그 밖에 " + std::to_string(problems.size() - shown) + "개)\n";
        for (const Map_Problem& p : problems) eng::log("===>> Scene_Make : before saving: %s", p.Describe().c_str());
    }
    text += "저장하시겠습니까?";
    Set_Run(false);
    m_Box.Set_Visible(true);
    // The pointer is good only until this function returns, as text is a local string.
    m_Box.Set_Type(Make_Box::TYPE_SAVE, text.c_str());
}

void Scene_Make::Callback_Area(eng::Node*) {
    Set_Run(false);
    m_Box_Area.Set_Visible(true);
}

// The arrows do not wrap around: at area 0, or next to an unused position, a press does nothing.
void Scene_Make::Callback_Area_Left(eng::Node*) {
    const int area = m_Area_Current - 1;
    if (area >= 0 && m_Area_Pos[area] >= 0) Set_Area(area);
}

void Scene_Make::Callback_Area_Right(eng::Node*) {
    const int area = m_Area_Current + 1;
    // The bound is tested first, so the last area does not read past m_Area_Pos. In a new document
    // position 1 holds -1, so the press is ignored.
    if (area < MAP_AREA_MAX && m_Area_Pos[area] >= 0) Set_Area(area);
}

void Scene_Make::Callback_Step_Left(eng::Node*) {
    if (m_Step > STEP_STRUCTURE) Set_Step(static_cast<unsigned char>(m_Step - 1));
}

void Scene_Make::Callback_Step_Right(eng::Node*) {
    // The sum is an int, so it can be compared with STEP_COUNT before being narrowed; from the
    // last step, 2 + 1 is not below 3 and nothing happens.
    if (m_Step + 1 < STEP_COUNT) Set_Step(static_cast<unsigned char>(m_Step + 1));
}

// Exactly one button turns white for shapes 1 to 4, the rest grey. Pressing the chosen one again
// keeps it chosen; Set_Step is what clears the mode.
void Scene_Make::Select_Shape(int shape) {
    m_Shape_Mode = shape;
    for (int i = 0; i < 4; ++i) { m_pShape_Item[i]->setColor(i == shape - 1 ? eng::Color3::white() : make_ui::kGrey); }
}

void Scene_Make::Callback_Shape_Slot(eng::Node*) { Select_Shape(SHAPE_SLOT); }
void Scene_Make::Callback_Shape_Block(eng::Node*) { Select_Shape(SHAPE_BLOCK); }
void Scene_Make::Callback_Shape_Connect(eng::Node*) { Select_Shape(SHAPE_CONNECT); }
void Scene_Make::Callback_Shape_Box(eng::Node*) { Select_Shape(SHAPE_BOX); }

void Scene_Make::Callback_Shape_Slot_Count(eng::Node*) {
    Set_Run(false);
    m_Box_Slot.Set_Visible(true);
}

// These three counts are made as menu buttons like the slot count, which needs a callback, but a
// press on them opens no panel.
void Scene_Make::Callback_Shape_Block_Count(eng::Node*) {}
void Scene_Make::Callback_Shape_Connect_Count(eng::Node*) {}
void Scene_Make::Callback_Shape_Box_Count(eng::Node*) {}

// Works like Select_Shape, with modes 1 to 4 for the buttons at index 0 to 3; for example mode 3,
// up, whitens index 2.
void Scene_Make::Select_Direction(int mode) {
    m_Direction_Mode = mode;
    for (int i = 0; i < 4; ++i) { m_pDirection_Item[i]->setColor(i == mode - 1 ? eng::Color3::white() : make_ui::kGrey); }
}

void Scene_Make::Callback_Direction_Left(eng::Node*) { Select_Direction(1); }
void Scene_Make::Callback_Direction_Right(eng::Node*) { Select_Direction(2); }
void Scene_Make::Callback_Direction_Up(eng::Node*) { Select_Direction(3); }
void Scene_Make::Callback_Direction_Down(eng::Node*) { Select_Direction(4); }

// Both text items of the pieces step lead here, so goal and header are set in the same panel.
void Scene_Make::Callback_Set_Info(eng::Node*) {
    Set_Run(false);
    m_Box_Set.Set_Visible(true);
}

// SHAPE_NONE and other values outside 1 to 4 give null, which keeps the index shape - 1 within the
// four entries.
eng::LabelItem* Scene_Make::Get_Shape_Item(int shape) const {
    return shape >= SHAPE_SLOT && shape <= SHAPE_BOX ? m_pShape_Item[shape - 1] : nullptr;
}

eng::LabelItem* Scene_Make::Get_Count_Item(int shape) const {
    return shape >= SHAPE_SLOT && shape <= SHAPE_BOX ? m_pCount_Item[shape - 1] : nullptr;
}

// Takes the same 1 to 4 as Select_Direction; the -1 that stands for no direction gives null.
eng::LabelItem* Scene_Make::Get_Direction_Item(int mode) const {
    return mode >= 1 && mode <= 4 ? m_pDirection_Item[mode - 1] : nullptr;
}
