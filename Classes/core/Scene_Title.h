// The title scene: atlas loading, the loading worker, the terms boxes, sign-in and the menu.
#pragma once

#include "engine/node.h"

class Scene_Title : public eng::Layer {
public:
    static Scene_Title* create();
    bool init() override;
    const char* typeName() const override { return "Scene_Title"; }
};
