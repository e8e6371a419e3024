// The short scene between a failed play and a fresh play of the same stage: it shows the stage's
// background and, in the first frame after its entry has finished, replaces itself with a new
// stage play scene, without a transition.
#pragma once

#include <cstdint>

#include "engine/node.h"

namespace eng {
class FrameStore;
}

class Scene_Restart : public eng::Layer {
public:
    static Scene_Restart* create();
    // Nothing in the game calls it: the failed result popup builds its own scene around create().
    static eng::Scene* createScene();

    Scene_Restart();
    ~Scene_Restart() override;
    bool init() override;
    void onEnterDone() override;
    void updateTime_Process(float dt);
    bool onTouchBegan(const eng::Touch&) override { return false; }
    void onTouchMoved(const eng::Touch&) override {}
    void onTouchEnded(const eng::Touch&) override {}

    int32_t Get_Entered() const { return m_Entered; }
    const char* typeName() const override { return "Scene_Restart"; }

private:
    int32_t m_Entered = 0;
    eng::FrameStore* m_pCache = nullptr;
};
