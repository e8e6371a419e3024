/*
 * Walks the player through the one or two pages that a fixed table holds for a stage number.
 * Prepare_SS_Tutorial can make the nodes early and hidden; Init_SS_Tutorial reuses them or has
 * Build make them, puts the board into its tutorial state and shows the first page. From then on
 * each button press goes through Callback_Close to Next_Page, and when that returns false the
 * nodes are hidden and scene and board run again. m_Page ties this together: 0 means that no
 * tutorial is active, other values say which step comes next.
 */
#include "SS_Tutorial.h"

#include "Board_Codes.h"
#include "CResource.h"
#include "GAME_TEXT.h"
#include "Menu_Ex.h"
#include "Popup_Util.h"
#include "Stage.h"
#include "Stage_Scene_Host.h"
#include "engine/log.h"
#include "engine/runtime.h"

// One stage's pages. A rebuild flag makes the page swap in an unused skeleton from m_pSpare
// instead of changing the animation on the current one: stage 8 has both flags set, so it gets
// three skeletons and replaces the first before page 1 appears.
struct SS_Tutorial::Row {
    int32_t number;
    const char* ani1;  // page 1
    bool rebuild1;
    int32_t text1;
    const char* ani2;  // page 2: null keeps page 1's animation running
    bool rebuild2;
    int32_t text2;  // 0: a one-page tutorial
};

const SS_Tutorial::Row* SS_Tutorial::Find_Row(int32_t stageNumber) {
    static const Row kRows[] = {
        {1, "tuto01", false, 119, nullptr, false, 120}, {2, "tuto01", false, 121, nullptr, false, 122},
        {3, "tuto15", false, 136, nullptr, false, 0},   {4, "tuto15", false, 136, nullptr, false, 0},
        {6, "tuto06", false, 127, nullptr, false, 0},   {7, "tuto02", false, 123, "tuto03", true, 124},
        {8, "tuto04", true, 125, "tuto05", true, 126},  {9, "tuto07", false, 128, nullptr, false, 0},
        {11, "tuto16", false, 137, nullptr, false, 0},  {15, "tuto08", false, 129, "tuto09", true, 130},
        {24, "tuto10", false, 131, nullptr, false, 0},  {25, "tuto17", false, 138, nullptr, false, 0},
        {27, "tuto11", false, 132, nullptr, false, 0},  {31, "tuto12", false, 133, nullptr, false, 0},
        {36, "tuto13", false, 134, nullptr, false, 0},  {45, "tuto14", false, 135, nullptr, false, 0},
        {50, "tuto18", false, 139, nullptr, false, 0},  {170, "tuto19", false, 140, nullptr, false, 0},
    };
    for (const Row& r : kRows) {
        if (r.number == stageNumber) return &r;
    }
    return nullptr;
}

// A null row gives 0. Stage 5 has no row and gives 0, stage 6 has text2 0 and gives 1, stage 7 has
// text 124 and gives 2.
int SS_Tutorial::Page_Count(int32_t stageNumber) {
    const Row* r = Find_Row(stageNumber);
    return !r ? 0 : r->text2 ? 2 : 1;
}

SS_Tutorial::SS_Tutorial() = default;

SS_Tutorial::~SS_Tutorial() = default;

void SS_Tutorial::Prepare_SS_Tutorial(eng::Node* parent, int32_t stage) {
    m_pFrame_Cache = &eng::rt().frames();
    m_pParent = parent;
    m_Stage_Number = stage + 1;
    const Row* row = Find_Row(m_Stage_Number);
    // m_pDim doubles as the sign that the nodes exist, so a second call makes none. m_Page stays
    // untouched, so preparing alone does not start the tutorial.
    if (row && m_pParent && !m_pDim) Make_Nodes(*row);
}

void SS_Tutorial::Init_SS_Tutorial(Stage_Scene_Host* scene, Stage* board, eng::Node* parent, int32_t stage) {
    // Nodes are reused only for the same parent and stage; otherwise the pointers are cleared, and
    // the null m_pDim makes Build create new ones.
    const bool prepared = m_pDim && parent == m_pParent && stage + 1 == m_Stage_Number;
    m_pFrame_Cache = &eng::rt().frames();
    m_pScene = scene;
    m_pStage = board;
    m_pParent = parent;
    m_Stage_Number = stage + 1;
    m_Page = 0;
    if (!prepared) {
        m_pLabel = nullptr;
        m_pAni = nullptr;
        m_pDim = nullptr;
        m_pPoint = nullptr;
        m_pSpare[0] = m_pSpare[1] = nullptr;
    }
    m_Spares_Used = 0;
    // Without a row m_Page stays 0 and the board's state is left alone, so the caller can go
    // straight on to play.
    if (!Find_Row(m_Stage_Number) || !m_pParent) return;
    m_Page = 1;
    if (m_pStage) m_pStage->Set_State(STAGE_STATE_TUTORIAL);
    Build();
}

namespace {

eng::Skeleton* Demonstration(eng::Node* parent) {
    eng::Skeleton* ani = eng::Skeleton::make("game_ui.json", "game_ui.atlas", 1.0f);
    ani->setPosition(240, 400);
    parent->addChild(ani, 2000);
    return ani;
}

}  // namespace

// Everything hidden; Build shows it.
void SS_Tutorial::Make_Nodes(const Row& row) {
    if (m_Stage_Number == 2) {
        m_pDim = eng::Sprite::withFrame("bg_tuto_moves.png");
        m_pDim->setScale(4.0f);
        m_pPoint = eng::Skeleton::make("game_ui.json", "game_ui.atlas", 1.0f);
        m_pPoint->setPosition(423, 755);
        m_pParent->addChild(m_pPoint, 2000);
    } else {
        m_pDim = eng::Sprite::make();
        m_pDim->setTextureRect(eng::Rect(0, 0, 480, 1000));
        m_pDim->setColor(eng::Color3::black());
    }
    m_pDim->setOpacity(150);
    m_pDim->setPosition(240, 400);
    m_pParent->addChild(m_pDim, 1999);

    m_pLabel = eng::Label::make("", "Arial", 24, eng::Size(), eng::HAlign::Center, eng::VAlign::Top);
    m_pLabel->setAnchor(0.5f, 0.5f);
    m_pLabel->setColor(eng::Color3(255, 255, 0));
    m_pLabel->setPosition(240, 630);
    m_pParent->addChild(m_pLabel, 2000);

    m_pAni = Demonstration(m_pParent);
    int spares = 0;
    for (bool rebuild : {row.rebuild1, row.rebuild2}) {
        // Spares fill from index 0 whichever page wants them: stage 7 rebuilds only page 2 and
        // finds its skeleton in m_pSpare[0].
        if (rebuild) m_pSpare[spares++] = Demonstration(m_pParent);
    }

    SS_Tutorial* self = this;
    m_pButton = eng::SpriteItem::make(eng::Sprite::withFrame("btn_yellow.png"), eng::Sprite::withFrame("btn_yellow.png"),
                                      eng::Sprite::withFrame("btn_yellow.png"),
                                      [self](eng::Node* sender) { self->Callback_Close(sender); });
    m_pButton->setPosition(240, 215);
    m_pIcon = eng::Sprite::withFrame("icon_btn_next.png");
    m_pIcon->setPosition(90, 35);
    m_pButton->addChild(m_pIcon);
    m_pMenu = Menu_Ex::createWithArray({m_pButton});
    m_pMenu->setPosition(0, 0);
    m_pParent->addChild(m_pMenu, 2001);

    eng::Node* const made[] = {m_pPoint, m_pDim, m_pLabel, m_pAni, m_pMenu, m_pSpare[0], m_pSpare[1]};
    for (eng::Node* n : made) {
        if (n) n->setVisible(false);
    }
    m_pMenu->setEnabled(false);
}

void SS_Tutorial::Build() {
    if (m_pScene) m_pScene->Set_Run_Tutorial(false);
    const Row* row = Find_Row(m_Stage_Number);
    // The row cannot be null here, since Init_SS_Tutorial returns early for a stage without one.
    if (!m_pDim) Make_Nodes(*row);
    // Shown in the order, and so drawn in the order, of nodes made now.
    eng::Node* const shown[] = {m_pPoint, m_pDim, m_pLabel, m_pAni, m_pMenu};
    for (eng::Node* n : shown) {
        if (!n) continue;
        Popup_Util::Place_Last(n);
        n->setVisible(true);
    }
    m_pMenu->setEnabled(true);
    if (m_pPoint) m_pPoint->setAnimation(0, "tuto_point", true);

    Next_Page();
}

void SS_Tutorial::Show_Page(const char* animation, bool rebuild, int32_t text) {
    if (animation) {
        // With no spare left, the current skeleton simply plays the new animation.
        if (rebuild && m_Spares_Used < 2 && m_pSpare[m_Spares_Used]) {
            if (m_pAni) m_pAni->removeFromParent(true);
            m_pAni = m_pSpare[m_Spares_Used++];
            Popup_Util::Place_Last(m_pAni);
            m_pAni->setVisible(true);
        }
        m_pAni->setAnimation(0, animation, true);
    }
    const char* t = g_TEXT.Get_Text(text);
    m_pLabel->setText(t ? t : "");
}

// m_Page names the step to come, not the page on screen. For stage 7 Build's call goes from 1 to 2
// and shows text 123, the first press goes from 2 to 3 and shows 124, the second goes from 3 to 4
// and returns false. For a one-page stage the first press already returns false.
bool SS_Tutorial::Next_Page() {
    if (m_Page == 0 || !m_pDim) return false;
    const Row* row = Find_Row(m_Stage_Number);
    if (!row) return false;
    const bool twoPages = row->text2 != 0;
    switch (m_Page) {
        case 1:
            m_Page = 2;
            if (m_Stage_Number == 15) m_pLabel->setFontSize(18);
            Show_Page(row->ani1, row->rebuild1, row->text1);
            return true;
        case 2:
            m_Page = 3;
            if (!twoPages) return false;
            Show_Page(row->ani2, row->rebuild2, row->text2);
            m_pIcon->setFrame("icon_btn_check.png");
            return true;
        case 3:
            if (!twoPages) return true;
            m_Page = 4;
            return false;
        default: return true;
    }
}

void SS_Tutorial::Callback_Close(eng::Node*) {
    if (m_Page == 0) return;  // a late press after the close
    g_Resource.Play_Sound("SOUND_BUTTON.wav");
    if (Next_Page()) return;
    m_pDim->setVisible(false);
    if (m_pAni) m_pAni->setVisible(false);
    m_pMenu->setVisible(false);
    m_pMenu->setEnabled(false);
    m_pLabel->setVisible(false);
    if (m_pPoint) m_pPoint->setVisible(false);
    m_Page = 0;
    eng::log("===>> SS_Tutorial : closed, board state %d", m_pStage ? m_pStage->Get_State() : -1);
    if (m_pScene) m_pScene->Set_Run(true);
    if (m_pStage) {
        m_pStage->Set_Run(1);
        // Only the tutorial's own state is turned into play; a state that was set meanwhile is
        // kept.
        if (m_pStage->Get_State() == STAGE_STATE_TUTORIAL) m_pStage->Set_State(STAGE_STATE_PLAY);
    }
}
