// Introduces the character of a chapter the player's marker just walked into; its OK lets the
// marker walk on to the chapter's first stage.
#pragma once

#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"

class Scene_Main;
class Menu_Ex;

class Popup_New_CHAR : public eng::Layer {
public:
    // The character's picture by chapter 0..6 (any other index: the last character).
    static const char* Picture(int index);

    Popup_New_CHAR();
    ~Popup_New_CHAR() override;

    void Init_Popup_New_CHAR(Scene_Main* host);
    void Set_CHAR(int index);
    void Callback_OK(eng::Node* sender);
    void Callback_End(eng::Node* sender);
    // Valid once the panel exists; false before.
    bool Get_Visible() const;

    eng::Sprite* Get_Panel() const { return m_pPanel; }
    eng::Label* Get_Title() const { return m_pTitle; }
    eng::Sprite* Get_Picture() const { return m_pPicture; }
    eng::MenuItem* Get_Ok() const { return m_pOk; }
    Menu_Ex* Get_Menu() const { return m_pMenu; }
    const char* typeName() const override { return "Popup_New_CHAR"; }

private:
    void Build(int index);

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Scene_Main* m_pHost = nullptr;
    eng::Sprite* m_pPanel = nullptr;
    eng::Label* m_pTitle = nullptr;
    eng::Sprite* m_pPicture = nullptr;
    Menu_Ex* m_pMenu = nullptr;
    eng::MenuItem* m_pOk = nullptr;
};
