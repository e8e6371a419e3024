#include "Scene_Stage.h"

Scene_Stage* g_pScene_Stage = nullptr;

void Scene_Stage::On_Pause() {}
