#include "Scene_Main.h"

#include <cstdio>

#include "Global_Func.h"
#include "Info.h"
#include "engine/runtime.h"

namespace {
const float kStage_X[10] = {232, 313, 373, 390, 348, 253, 155, 93, 99, 158};
const float kStage_Y[Scene_Main::CHAPTER_STAGES] = {
    390,  466,  551,  637,  722,  790,  852,  936,  1034, 1119, 1189, 1265, 1350, 1436, 1521,
    1589, 1651, 1735, 1833, 1918, 1989, 2065, 2150, 2236, 2321, 2389, 2451, 2535, 2633, 2718,
    2788, 2864, 2949, 3035, 3120, 3188, 3250, 3334, 3432, 3517, 3587, 3663, 3748, 3834, 3919,
    3987, 4049, 4133, 4231, 4316, 4386, 4462, 4547, 4633, 4718, 4786, 4849, 4932, 5030, 5115,
};

eng::Sprite* Map_Sprite(const char* frame, eng::Vec2 anchor, eng::Vec2 at) {
    eng::Sprite* s = eng::Sprite::withFrame(frame);
    s->setAnchor(anchor);
    s->setPosition(at);
    return s;
}
}  // namespace

Scene_Main* Scene_Main::create() { return eng::create<Scene_Main>(); }

eng::Scene* Scene_Main::createScene() {
    eng::Scene* scene = eng::create<eng::Scene>();
    if (Scene_Main* layer = Scene_Main::create()) scene->addChild(layer);
    return scene;
}

Scene_Main::Scene_Main()
    : m_pFrame_Cache(nullptr), m_bMap_Input(true), m_Leaving(0), m_Walking(0), m_Chapter(0), m_pMap_Layer(nullptr) {}

Scene_Main::~Scene_Main() = default;

eng::Vec2 Scene_Main::Get_Stage_Point(int i) {
    if (i < 0 || i >= CHAPTER_STAGES) return eng::Vec2();
    return eng::Vec2(kStage_X[i % 10], kStage_Y[i]);
}

bool Scene_Main::init() {
    g_Info.Make_Timer();
    if (!eng::Layer::init()) return false;
    setName("Scene_Main");
    m_pFrame_Cache = &eng::rt().frames();

    m_Leaving = 0;
    m_Walking = 0;
    m_Chapter = 0;
    m_bMap_Input = true;

    m_pMap_Layer = eng::create<eng::Layer>();
    addChild(m_pMap_Layer, 0);
    m_Map_Slid.Init_SLOT_SLID(m_pMap_Layer, 0, MAP_LIMIT);

    // A stage just opened after a win is shown from the one just cleared.
    int32_t select = g_Info.Get_Stage_Select();
    int32_t focus = select;
    int32_t goal = select;
    if (g_Info.Get_Result_Last() == GAME_RESULT_TYPE_SUCCESS && g_Info.Get_New_Stage()) {
        goal = g_Info.Get_Stage();
        focus = goal - 1;
    }
    m_Chapter = focus / CHAPTER_STAGES;
    if (m_Chapter < 0) m_Chapter = 0;
    if (m_Chapter > CHAPTER_COUNT - 1) m_Chapter = CHAPTER_COUNT - 1;
    const int base = m_Chapter * CHAPTER_STAGES;
    const int art = m_Chapter + 1;

    for (int i = 0; i < 7; ++i) {
        std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "ch_%02d_map_tile.png", art);
        eng::Sprite* tile = Map_Sprite(g_STR_TEMP, eng::Vec2(0.5f, 0.5f), eng::Vec2(240, 800.0f * i + 400));
        tile->setScale(2.0f);
        m_pMap_Layer->addChild(tile, 0, 5000 + i);
    }
    for (int i = 0; i < 6; ++i) {
        eng::Sprite* road = Map_Sprite("ch_01_map_road.png", eng::Vec2(0.5f, 0.5f), eng::Vec2(240, 800.0f * i + 800));
        road->setScale(2.0f);
        m_pMap_Layer->addChild(road, 1);
    }
    for (int i = 0; i < 14; ++i) {
        const bool left = i % 2 == 1;
        std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "ch_%02d_map_object_%02d.png", art, left ? 1 : 2);
        eng::Sprite* side = left ? Map_Sprite(g_STR_TEMP, eng::Vec2(0, 0.5f), eng::Vec2(-3, 400.0f * i + 200))
                                 : Map_Sprite(g_STR_TEMP, eng::Vec2(1, 0.5f), eng::Vec2(483, 400.0f * i + 200));
        m_pMap_Layer->addChild(side, 1, 6000 + i);
    }

    for (int i = 0; i < CHAPTER_STAGES; ++i) m_Stage_Point[i] = Get_Stage_Point(i);

    // The stage to walk to, or the one in focus, at mid-height of the screen.
    int shown = goal - base;
    if (shown < 0 || shown >= CHAPTER_STAGES) shown = focus - base;
    if (shown < 0 || shown >= CHAPTER_STAGES) shown = 0;
    m_Map_Slid.Set_Pos_Y(-(kStage_Y[shown] - 400));
    return true;
}
