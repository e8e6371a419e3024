// The splash: loads the saved state and the texts, shows the two logos for 1.0 s, then fades
// to the title.
#pragma once

#include "engine/node.h"

class Scene_Splash : public eng::Layer {
public:
    static eng::Scene* scene();
    static Scene_Splash* create();

    bool init() override;
    void GoCallback();
    void menuCloseCallback(eng::Node* sender);
    const char* typeName() const override { return "Scene_Splash"; }
};
