// The teaching pages of the tutorial stages: a dimmed screen, a looping demonstration, a line of
// text and one button that turns the page or closes the tutorial. While a page shows, the board
// waits in STAGE_STATE_TUTORIAL with its run flag 0. Held by value by the stage play scene and
// started after the start banner, outside event play only.
#pragma once

#include <cstdint>

#include "engine/label.h"
#include "engine/menu.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"

class Menu_Ex;
class Stage;
class Stage_Scene_Host;

class SS_Tutorial : public eng::Layer {
public:
    SS_Tutorial();
    ~SS_Tutorial() override;

    // Makes the pages of the played stage `stage` (an index) on `parent`, hidden, while the
    // stage loads; a later Init_SS_Tutorial for the same parent and stage shows them.
    void Prepare_SS_Tutorial(eng::Node* parent, int32_t stage);
    // `parent` receives every node, in its coordinates; `stage` is the played stage index.
    void Init_SS_Tutorial(Stage_Scene_Host* scene, Stage* board, eng::Node* parent, int32_t stage);
    // Shows the next page; false when there is none.
    bool Next_Page();
    bool Is_Tutorial() const { return m_Page != 0; }
    // The button; also the scene's back key (with no sender).
    void Callback_Close(eng::Node* sender);
    void Set_Tutorial_Page(int32_t page) { m_Page = page; }
    int32_t Get_Tutorial_Page() const { return m_Page; }

    // Pages of a stage number: 0 (no tutorial), 1 or 2.
    static int Page_Count(int32_t stageNumber);

    // Inspection (tests).
    eng::Sprite* Get_Dim() const { return m_pDim; }
    eng::Skeleton* Get_Ani() const { return m_pAni; }
    eng::Skeleton* Get_Point() const { return m_pPoint; }
    eng::Label* Get_Label() const { return m_pLabel; }
    eng::Sprite* Get_Icon() const { return m_pIcon; }
    eng::MenuItem* Get_Button() const { return m_pButton; }
    Menu_Ex* Get_Menu() const { return m_pMenu; }
    int32_t Get_Stage_Number() const { return m_Stage_Number; }

    const char* typeName() const override { return "SS_Tutorial"; }

private:
    struct Row;
    static const Row* Find_Row(int32_t stageNumber);
    void Make_Nodes(const Row& row);
    void Build();
    void Show_Page(const char* animation, bool rebuild, int32_t text);

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Stage_Scene_Host* m_pScene = nullptr;
    Stage* m_pStage = nullptr;
    eng::Node* m_pParent = nullptr;
    int32_t m_Stage_Number = 0;
    int32_t m_Page = 0;
    eng::Sprite* m_pDim = nullptr;
    eng::Skeleton* m_pAni = nullptr;
    Menu_Ex* m_pMenu = nullptr;
    eng::MenuItem* m_pButton = nullptr;
    eng::Sprite* m_pIcon = nullptr;
    eng::Label* m_pLabel = nullptr;
    eng::Skeleton* m_pPoint = nullptr;
    eng::Skeleton* m_pSpare[2] = {};  // the demonstrations that replace m_pAni, in page order
    int m_Spares_Used = 0;
};
