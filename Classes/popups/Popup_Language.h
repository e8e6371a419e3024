// The language chooser of the options screen: sixteen rows, one per column of the text table.
// A tap on a row saves the language, reloads the texts and re-texts the world map at once.
#pragma once

#include <cstdint>

#include "SLOT_SLID.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"

class Main_Popup_Host;
class Popup_Option;
class Menu_Ex;

struct Info_Language_Slot {
    eng::Sprite* m_pRow = nullptr;
    eng::Sprite* m_pRadio = nullptr;
    eng::Label* m_pName = nullptr;
};

class Popup_Language : public eng::Layer {
public:
    static constexpr int LANGUAGE_COUNT = 16;
    static constexpr int32_t NAME_TEXT = 45;  // texts 45..60 name the languages in index order

    Popup_Language();
    ~Popup_Language() override;

    void Init_Popup_Language(Main_Popup_Host* host, Popup_Option* owner);
    void Set_Visible(bool show);
    bool Get_Visible() const;
    void Touch_Down(eng::Vec2 point);
    void Touch_Move(eng::Vec2 point);
    void Touch_Up(eng::Vec2 point);
    void Process(float dt);
    void Callback_Close(eng::Node* sender);

    // Inspection (tests).
    eng::Sprite* Get_Panel() const { return m_pPanel; }
    eng::Label* Get_Header() const { return m_pHeader; }
    const Info_Language_Slot& Get_Row(int i) const { return m_Slot[i < 0 ? 0 : i % LANGUAGE_COUNT]; }
    eng::Node* Get_List_Layer() const { return m_pList_Layer; }
    eng::MenuItem* Get_Close() const { return m_pClose; }

    const char* typeName() const override { return "Popup_Language"; }

private:
    void Build();
    void Choose(int language);

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Main_Popup_Host* m_pHost = nullptr;
    Popup_Option* m_pOwner = nullptr;
    eng::Sprite* m_pPanel = nullptr;
    eng::Label* m_pHeader = nullptr;
    Menu_Ex* m_pMenu = nullptr;
    int32_t m_Touch_Index = 0;
    SLOT_SLID m_Slid;
    eng::Node* m_pList_Layer = nullptr;
    Info_Language_Slot m_Slot[LANGUAGE_COUNT];

    eng::MenuItem* m_pClose = nullptr;
};
