// The application object the engine drives: launch, background, foreground.
#pragma once

#include "engine/runtime.h"

class AppDelegate : public eng::Application {
public:
    AppDelegate();
    ~AppDelegate() override;
    bool onLaunch() override;
    void onBackground() override;
    void onForeground() override;
    GLAttributes glAttributes() const override;
};

// Called once when the host loads the library: makes the application object and hands it to
// the engine.
void Game_Entry_Hook();
