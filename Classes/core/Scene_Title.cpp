#include "Scene_Title.h"

Scene_Title* Scene_Title::create() { return eng::create<Scene_Title>(); }

bool Scene_Title::init() {
    if (!eng::Layer::init()) return false;
    setName("Scene_Title");
    return true;
}
