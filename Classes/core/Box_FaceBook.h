// The title's progress box for a social sign-in the player started: a turning mark while the
// host signs in, then success or failure until the player closes it. Held by value by the
// title; built on its first opening.
#pragma once

#include "engine/label.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "engine/sprite.h"

class Menu_Ex;
class Scene_Title;

class Box_FaceBook : public eng::Layer {
public:
    static constexpr int STATE_WAIT = 0;
    static constexpr int STATE_FAIL = 1;
    static constexpr int STATE_SIGNED_IN = -1;

    Box_FaceBook();
    ~Box_FaceBook() override;

    void Init_SS_Box_FaceBook(Scene_Title* host);
    void Set_Visible(bool visible);
    bool Get_Visible() const;
    void Set_State(int state);
    int Get_State() const { return m_State; }
    void Callback_Ok(eng::Node* sender);
    void Callback_Close(eng::Node* sender);

    // Inspection (tests).
    eng::Sprite* Get_Panel() const { return m_pPanel; }
    eng::Sprite* Get_Progress() const { return m_pProgress; }
    eng::Sprite* Get_Board() const { return m_pBoard; }
    eng::Sprite* Get_Mark() const { return m_pMark; }
    eng::Label* Get_Text() const { return m_pText; }
    eng::MenuItem* Get_Ok() const { return m_pOk; }
    eng::MenuItem* Get_Close() const { return m_pClose; }

    const char* typeName() const override { return "Box_FaceBook"; }

private:
    void Build();

    Scene_Title* m_pHost = nullptr;
    eng::Sprite* m_pPanel = nullptr;
    eng::Label* m_pTitle = nullptr;
    eng::Sprite* m_pProgress = nullptr;
    eng::Sprite* m_pBoard = nullptr;
    eng::Sprite* m_pMark = nullptr;
    eng::Label* m_pText = nullptr;
    eng::MenuItem* m_pOk = nullptr;
    eng::MenuItem* m_pClose = nullptr;
    Menu_Ex* m_pMenu = nullptr;
    int m_State = STATE_WAIT;
};
