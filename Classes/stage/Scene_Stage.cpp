#include "Scene_Stage.h"

Scene_Stage* g_pScene_Stage = nullptr;

void Scene_Stage::On_Pause() {}

Scene_Stage* Scene_Stage::create() { return eng::create<Scene_Stage>(); }

bool Scene_Stage::init() {
    if (!eng::Layer::init()) return false;
    setName("Scene_Stage");
    return true;
}
