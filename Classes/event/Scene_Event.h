// The event scene: the chain of five event stages and its popups.
#pragma once

#include "engine/node.h"

class Scene_Event : public eng::Layer {
public:
    static Scene_Event* create();
    bool init() override;
    const char* typeName() const override { return "Scene_Event"; }
};
