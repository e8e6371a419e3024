// The stage play scene.
#pragma once

#include "Popup_Pause.h"
#include "engine/node.h"

class Scene_Stage : public eng::Layer {
public:
    static Scene_Stage* create();
    bool init() override;

    // The app went to the background: opens the pause popup when play allows it.
    void On_Pause();
    Popup_Pause* Get_Pause() { return &m_Popup_Pause; }
    const char* typeName() const override { return "Scene_Stage"; }

private:
    Popup_Pause m_Popup_Pause;
};

// The stage play scene while one exists.
extern Scene_Stage* g_pScene_Stage;
