/*
 * Loads the saved state before anything is shown in words, since the text table needs the language
 * stored in the options. The second logo then carries a 1.0 s wait whose end calls GoCallback,
 * which wraps a new title layer in a scene and fades over to it in 0.3 s.
 */
#include "Scene_Splash.h"

#include "GAME_TEXT.h"
#include "Info.h"
#include "Scene_Title.h"
#include "engine/actions.h"
#include "engine/runtime.h"
#include "engine/sprite.h"

eng::Scene* Scene_Splash::scene() {
    eng::Scene* scene = eng::create<eng::Scene>();
    Scene_Splash* layer = Scene_Splash::create();
    if (layer) scene->addChild(layer);
    return scene;
}

Scene_Splash* Scene_Splash::create() { return eng::create<Scene_Splash>(); }

bool Scene_Splash::init() {
    if (!eng::Layer::init()) return false;
    setName("Scene_Splash");

    addChild(eng::ColorLayer::make(eng::Color4(255, 255, 255, 255)), 0);

    // Must come before Set_Country, which takes its language from the options loaded here.
    g_Info.Load();
    g_TEXT.Set_Country(static_cast<uint8_t>(g_Info.Get_Option()->Get_Language()));

    eng::Sprite* pub = eng::Sprite::withFrame("ci_pub.png");
    pub->setPosition(240, 500);
    addChild(pub, 1);

    eng::Sprite* dev = eng::Sprite::withFrame("ci_dev.png");
    dev->setPosition(240, 300);
    addChild(dev, 1);

    dev->runAction(eng::seq({eng::wait(1.0f), eng::call([this]() { GoCallback(); })}));
    return true;
}

void Scene_Splash::GoCallback() {
    eng::Scene* scene = eng::create<eng::Scene>();
    Scene_Title* title = Scene_Title::create();
    if (title) scene->addChild(title);
    eng::rt().replaceScene(scene, eng::Transition::fade(0.3f));
}

void Scene_Splash::menuCloseCallback(eng::Node*) { eng::rt().end(); }
