/*
 * Waits until the scene has fully entered, then swaps itself for a new Scene_Stage: onEnterDone
 * raises m_Entered, and the update scheduled by init acts on it. If the new stage cannot be made,
 * it leaves for the world map.
 */
#include "Scene_Restart.h"

#include "Info.h"
#include "Scene_Stage.h"
#include "Stage_UI.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/sprite.h"

Scene_Restart::Scene_Restart() = default;

Scene_Restart::~Scene_Restart() = default;

Scene_Restart* Scene_Restart::create() { return eng::create<Scene_Restart>(); }

eng::Scene* Scene_Restart::createScene() {
    eng::Scene* scene = eng::create<eng::Scene>();
    if (Scene_Restart* layer = create()) scene->addChild(layer);
    return scene;
}

bool Scene_Restart::init() {
    if (!eng::Layer::init()) return false;
    m_pCache = &eng::rt().frames();
    // Uses the same frame lookup, position and scale as Scene_Stage::init, so the background keeps
    // its place when the scenes change.
    eng::Sprite* bg = eng::Sprite::withFrame(Stage_UI::Background_Frame(g_Info.Get_Event_Play(), g_Info.Get_Stage_Select()));
    bg->setAnchor(0.5f, 0.5f);
    bg->setPosition(240, 400);
    bg->setScale(2.0f);
    addChild(bg);
    setTouchEnabled(true);
    schedule("updateTime_Process", [this](float dt) { updateTime_Process(dt); });
    return true;
}

void Scene_Restart::onEnterDone() {
    m_Entered = 1;
    eng::Layer::onEnterDone();
}

void Scene_Restart::updateTime_Process(float) {
    if (m_Entered != 1) return;
    // Cleared before the swap, so a further update of this scene cannot start a second stage.
    m_Entered = 0;
    eng::Scene* scene = eng::create<eng::Scene>();
    if (Scene_Stage* stage = Scene_Stage::create()) {
        scene->addChild(stage);
        eng::rt().replaceScene(scene);
        return;
    }
    eng::log("===>> Scene_Restart : the stage could not be made; back to the world map");
    Stage_UI::Leave_To_Map();
}
