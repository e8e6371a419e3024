// The world map: one chapter of sixty stages on a vertical strip that the player scrolls.
#pragma once

#include <cstdint>

#include "SLOT_SLID.h"
#include "engine/node.h"
#include "engine/sprite.h"

class Scene_Main : public eng::Layer {
public:
    static constexpr int CHAPTER_COUNT = 7;
    static constexpr int CHAPTER_STAGES = 60;
    static constexpr float MAP_LIMIT = -4600;  // the chapter's top in view

    static Scene_Main* create();
    // Nothing in the game calls it: every caller builds its own scene around create().
    static eng::Scene* createScene();

    Scene_Main();
    ~Scene_Main() override;
    bool init() override;

    // Centre of stage button i (0..59) of any chapter, in map-layer coordinates.
    static eng::Vec2 Get_Stage_Point(int i);

    int Get_Chapter() const { return m_Chapter; }
    eng::Node* Get_Map_Layer() const { return m_pMap_Layer; }

    const char* typeName() const override { return "Scene_Main"; }

private:
    eng::FrameStore* m_pFrame_Cache;
    bool m_bMap_Input;
    int m_Leaving;
    int m_Walking;
    int m_Chapter;
    SLOT_SLID m_Map_Slid;
    eng::Node* m_pMap_Layer;
    eng::Vec2 m_Stage_Point[CHAPTER_STAGES];
};
