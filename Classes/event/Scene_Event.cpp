#include "Scene_Event.h"

Scene_Event* Scene_Event::create() { return eng::create<Scene_Event>(); }

bool Scene_Event::init() {
    if (!eng::Layer::init()) return false;
    setName("Scene_Event");
    return true;
}
