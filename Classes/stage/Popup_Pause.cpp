/*
 * Holds a running stage behind a small menu, then either hands it back or ends it. The nodes are
 * built once at init and kept hidden; an opening hides the stage, pauses the music and redraws the
 * two toggle icons from the stored options, and a closing undoes the first two. Process runs down
 * the guard that Touch_Down checks before it closes the popup. Exit goes through the same closing
 * path first and only then halts the board and hands over to the event or the failed result.
 */
#include "Popup_Pause.h"

#include "CResource.h"
#include "GAME_TEXT.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Popup_Util.h"
#include "Stage.h"
#include "Stage_Scene_Host.h"
#include "Stage_UI.h"
#include "engine/runtime.h"

namespace {

// One frame serves all three button states. iconOut hands back the picture so a toggle can swap
// its frame later; exit passes null because its picture stays the same.
eng::SpriteItem* Circle_Button(const char* icon, eng::Sprite** iconOut, eng::MenuItem::Callback cb) {
    eng::SpriteItem* item =
        eng::SpriteItem::make(eng::Sprite::withFrame("btn_circle_yellow.png"), eng::Sprite::withFrame("btn_circle_yellow.png"),
                              eng::Sprite::withFrame("btn_circle_yellow.png"), std::move(cb));
    eng::Sprite* s = eng::Sprite::withFrame(icon);
    s->setAnchor(0.5f, 0.5f);
    s->setPosition(44.5f, 46);
    item->addChild(s);
    if (iconOut) *iconOut = s;
    return item;
}

}  // namespace

Popup_Pause::Popup_Pause() = default;

Popup_Pause::~Popup_Pause() = default;

// A repeated call replaces the scene pointer but keeps the root already built, under the layer it
// was added to.
void Popup_Pause::Init_Popup_Pause(Stage_Scene_Host* scene) {
    m_pFrame_Cache = &eng::rt().frames();
    m_pScene = scene;
    // Made while the stage loads, hidden: opening it in play makes nothing.
    if (!m_pRoot) {
        Build();
        m_pRoot->setVisible(false);
        m_pMenu->setVisible(false);
        m_pMenu->setEnabled(false);
        m_bAhead = true;
    }
}

void Popup_Pause::Build() {
    eng::Node* host = m_pScene ? m_pScene->Get_Popup_Layer() : nullptr;
    m_pRoot = eng::Sprite::make();
    // Centred on (240, 400), this rectangle covers x 0 to 480 and y 0 to 800.
    m_pRoot->setTextureRect(eng::Rect(0, 0, 480, 800));
    m_pRoot->setOpacity(0);
    m_pRoot->setAnchor(0.5f, 0.5f);
    m_pRoot->setPosition(240, 400);
    if (host) host->addChild(m_pRoot, 102);

    const char* title = g_TEXT.Get_Text(27);
    m_pTitle = eng::Label::make(title ? title : "", "Arial", 48);
    m_pTitle->setColor(eng::Color3::white());
    m_pTitle->setAnchor(0.5f, 0.5f);
    m_pTitle->setPosition(240, 650);
    m_pRoot->addChild(m_pTitle);

    // Only a picture, not a menu item: a touch on it reaches Touch_Down like one beside the
    // buttons, and that closes the popup.
    eng::Sprite* close = eng::Sprite::withFrame("icon_close.png");
    close->setAnchor(0.5f, 0.5f);
    close->setPosition(445, 765);
    m_pRoot->addChild(close);

    Popup_Pause* self = this;
    m_pMusic = Circle_Button("icon_music_off.png", &m_pMusic_Icon, [self](eng::Node* s) { self->Callback_Music(s); });
    m_pMusic->setPosition(130, 400);
    m_pSound = Circle_Button("icon_sound_off.png", &m_pSound_Icon, [self](eng::Node* s) { self->Callback_Sound(s); });
    m_pSound->setPosition(240, 400);
    m_pExit = Circle_Button("icon_exit.png", nullptr, [self](eng::Node* s) { self->Callback_Exit(s); });
    m_pExit->setPosition(350, 400);
    m_pMenu = Menu_Ex::createWithArray({m_pMusic, m_pSound, m_pExit});
    m_pMenu->setAnchor(0, 0);
    m_pMenu->setPosition(0, 0);
    m_pRoot->addChild(m_pMenu, 0);
}

// Either direction does nothing when the popup is already in that state, so hiding and showing the
// stage, and pausing and resuming the music, stay paired.
void Popup_Pause::Set_Visible(bool show) {
    if (!show) {
        if (!Get_Visible()) return;
        if (m_pScene) {
            m_pScene->Set_Show();
            m_pScene->Set_UI_Bottom(true);
        }
        g_Resource.Resume_Music();
        m_pRoot->setVisible(false);
        m_pMenu->setVisible(false);
        m_pMenu->setEnabled(false);
        return;
    }
    if (Get_Visible() || m_bExited) return;
    if (!m_pRoot) Build();
    if (m_bAhead) {
        m_bAhead = false;
        Popup_Util::Place_Last(m_pRoot);
    }
    if (m_pScene) {
        m_pScene->Set_Hide();
        m_pScene->Set_UI_Bottom(false);
    }
    g_Resource.Pause_Music();
    // Read at each opening, so the icons follow the present options and not the frames given in
    // Build.
    Option* option = g_Info.Get_Option();
    m_pMusic_Icon->setFrame(option->Get_Volume_Music() == 1 ? "icon_music.png" : "icon_music_off.png");
    m_pSound_Icon->setFrame(option->Get_Volume_Sound() == 1 ? "icon_sound.png" : "icon_sound_off.png");
    m_pRoot->setVisible(true);
    m_pMenu->setVisible(true);
    m_pMenu->setEnabled(true);
    // Counts up to 0 in Process. With steps of 0.2 s it goes -0.5, -0.3, -0.1, then 0.1, which is
    // cut to 0, so the third step lets touches close the popup.
    m_Guard = -0.5f;
}

bool Popup_Pause::Get_Visible() const { return m_pRoot && m_pRoot->visible(); }

void Popup_Pause::Process(float dt) {
    if (m_Guard < 0) {
        m_Guard += dt;
        // Touch_Down tests for exactly 0, so an overshoot left in place would block closing until
        // the next opening.
        if (m_Guard >= 0) m_Guard = 0;
    }
}

void Popup_Pause::Touch_Down(eng::Vec2) {
    if (!Get_Visible() || m_Guard != 0) return;
    // A touch the menu refused because one of its buttons is still firing: that button acts.
    if (m_pMenu->Get_Press_Pending()) return;
    g_Resource.Play_Sound("SOUND_BUTTON.wav");
    Set_Visible(false);
}

void Popup_Pause::Callback_Music(eng::Node*) {
    if (!Get_Visible()) return;
    Option* option = g_Info.Get_Option();
    // Anything but 1 from a damaged settings file counts as off.
    const bool on = option->Get_Volume_Music() == 1;
    option->Set_Volume_Music(on ? 0 : 1);
    m_pMusic_Icon->setFrame(on ? "icon_music_off.png" : "icon_music.png");
    option->Save();
    g_Resource.Play_Sound("SOUND_BUTTON.wav");
}

// The option is stored and saved before the click is requested, so Play_Sound already runs under
// the new setting.
void Popup_Pause::Callback_Sound(eng::Node*) {
    if (!Get_Visible()) return;
    Option* option = g_Info.Get_Option();
    const bool on = option->Get_Volume_Sound() == 1;
    option->Set_Volume_Sound(on ? 0 : 1);
    m_pSound_Icon->setFrame(on ? "icon_sound_off.png" : "icon_sound.png");
    option->Save();
    g_Resource.Play_Sound("SOUND_BUTTON.wav");
}

void Popup_Pause::Callback_Exit(eng::Node*) {
    if (m_bExited || !Get_Visible()) return;
    // Set before the closing below, so a second press returns at once and Set_Visible(true) is
    // refused from here on.
    m_bExited = true;
    g_Resource.Play_Sound("SOUND_BUTTON.wav");
    // Closing resumes the music and brings the bottom UI back, so it has to come before the code
    // below that stops the music and hides that UI again.
    Set_Visible(false);
    // The stage is given up: its board must neither play on nor win behind what comes next.
    if (m_pScene) {
        m_pScene->Set_Run(false);
        if (Stage* board = m_pScene->Get_Stage()) board->Set_Run(0);
    }
    // Must be set before the failed result shows: that popup picks its caption from this value at
    // its first show.
    g_Info.Set_Result_Last(GAME_RESULT_TYPE_EXIT);
    // An event stage gets no result popup: its stage is reset and saved, and the scene is left
    // directly.
    if (g_Info.Get_Event_Play()) {
        g_Info.Set_Event_Stage(0);
        g_Info.Save_Event();
        Stage_UI::Leave_To_Event();
        return;
    }
    g_MUSIC_TYPE = 0;
    g_Resource.Stop_Music("MUSIC_PLAY.mp3");
    if (m_pScene) {
        m_pScene->Set_UI_Bottom(false);
        if (Result_Fail_Popup_Host* result = m_pScene->Get_Popup_Result_Fail()) result->Set_Visible(true);
    }
}
