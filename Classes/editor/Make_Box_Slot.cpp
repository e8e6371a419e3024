/*
 * Binds a fixed pool of MAP_LIST_MAX rows to the mask rectangles of the owner's current area.
 * Label_Rows writes the texts when the list opens and after a delete, while Show_Rows runs on each
 * active Process call because scrolling changes which rows are near the screen. Row i always
 * stands for rectangle i, and its delete button carries i as its tag. The record is fetched from
 * the owner anew each time and no copy is kept.
 */
#include "Make_Box_Slot.h"

#include <cstdio>

#include "Global_Func.h"
#include "Make_Widgets.h"
#include "Menu_Ex.h"
#include "Scene_Make.h"
#include "engine/label.h"

Make_Box_Slot::Make_Box_Slot() = default;

Make_Box_Slot::~Make_Box_Slot() = default;

void Make_Box_Slot::Init_Make_Box_Slot(eng::Node* host, Scene_Make* owner) {
    m_pOwner = owner;
    m_pBackdrop = make_ui::Backdrop(host);
    m_pPanel = eng::create<eng::Layer>();
    host->addChild(m_pPanel, 1000);

    for (int i = 0; i < MAP_LIST_MAX; ++i) {
        Make_Slot_Info& row = m_Row[i];
        row.Sprite = make_ui::Rect_Sprite(480, 30, make_ui::kGreen);
        // Rows are 40 apart going down: row 0 is at y 780, row 19 at y 20, and later rows start
        // below the screen.
        row.Sprite->setPosition(240, 780 - 40 * static_cast<float>(i));
        m_pPanel->addChild(row.Sprite, 0);
        row.Label = eng::Label::make("", "Arial", 18);
        row.Label->setColor(eng::Color3::black());
        row.Label->setPosition(240, 15);
        row.Sprite->addChild(row.Label);
        eng::LabelItem* del =
            make_ui::Text_Item("삭제", 22, eng::Color3::black(), 460, 15, [this](eng::Node* s) { Callback_Del(s); });
        // Callback_Del learns from this tag which rectangle to remove.
        del->setTag(i);
        row.Menu = Menu_Ex::create(del, nullptr);
        row.Menu->setAnchor(0, 0);
        row.Menu->setPosition(0, 0);
        row.Sprite->addChild(row.Menu, 1001);
    }

    eng::LabelItem* yes =
        make_ui::Text_Item("확인", 32, eng::Color3::black(), 50, 150, [this](eng::Node* s) { Callback_Yes(s); });
    m_pMenu = Menu_Ex::create(yes, nullptr);
    m_pMenu->setAnchor(0, 0);
    m_pMenu->setPosition(0, 0);
    m_pPanel->addChild(m_pMenu, 1001);

    m_Slide.Init_SLOT_SLID(m_pPanel, 1, kScroll_Limit);
    Set_Visible(false);
}

void Make_Box_Slot::Label_Rows() {
    const DATA_AREA_INFO* rec = m_pOwner->Get_DATA_AREA_INFO();
    // Without a record the count is 0, which blanks all rows.
    const int count = rec ? rec->Mask_Count : 0;
    for (int i = 0; i < MAP_LIST_MAX; ++i) {
        if (i < count) {
            std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "%d. [%d] %d,%d ~ %d,%d", i, m_pOwner->Get_Area_Current(),
                          rec->Mask_From[i].Col, rec->Mask_From[i].Row, rec->Mask_To[i].Col, rec->Mask_To[i].Row);
            m_Row[i].Label->setText(g_STR_TEMP);
        } else {
            m_Row[i].Label->setText("");
        }
    }
}

// Rows near the screen show; a row's delete button only while it holds a rectangle.
void Make_Box_Slot::Show_Rows() {
    const DATA_AREA_INFO* rec = m_pOwner->Get_DATA_AREA_INFO();
    const int count = rec ? rec->Mask_Count : 0;
    const float y = m_pPanel->positionY();
    for (int i = 0; i < MAP_LIST_MAX; ++i) {
        // The sprite's position is relative to the panel, so the panel's scroll is added. With the
        // panel at 0, row 20 lies at -20 and still shows, while row 21 at -60 does not.
        const float at = m_Row[i].Sprite->positionY() + y;
        const bool shown = at >= -20 && at <= 820;
        m_Row[i].Sprite->setVisible(shown);
        const bool live = shown && i < count;
        m_Row[i].Menu->setVisible(live);
        // The button is disabled as well as hidden, so a row without a rectangle offers no delete.
        m_Row[i].Menu->setEnabled(live);
    }
}

void Make_Box_Slot::Set_Visible(bool visible) {
    Set_Run(visible);
    m_pPanel->setVisible(visible);
    m_pBackdrop->setVisible(visible);
    if (!visible) return;
    // The area may have changed since the last opening, so texts are rewritten before the rows are
    // shown.
    Label_Rows();
    Show_Rows();
}

bool Make_Box_Slot::Get_Visible() const { return m_pPanel && m_pPanel->visible(); }

void Make_Box_Slot::Set_Run(bool run) {
    m_bRun = run;
    // This reaches the OK menu only; the delete menus of the rows are switched by Show_Rows.
    if (m_pMenu) m_pMenu->setEnabled(run);
}

void Make_Box_Slot::Process(float dt) {
    if (!m_bRun) return;
    m_Slide.Process(dt);
    Show_Rows();
}

// The rows only scroll: a tap on a row selects nothing (rows are rectangles, not stages, and
// loading a stage from here would drop the edits in progress).
void Make_Box_Slot::Touch_Down(eng::Vec2 point) {
    if (m_bRun) m_Slide.Touch_Down(point);
}

void Make_Box_Slot::Touch_Move(eng::Vec2 point) {
    if (m_bRun) m_Slide.Touch_Move(point);
}

void Make_Box_Slot::Touch_Up(eng::Vec2 point) {
    if (m_bRun) m_Slide.Touch_Up(point);
}

void Make_Box_Slot::Callback_Del(eng::Node* sender) {
    DATA_AREA_INFO* rec = m_pOwner->Get_DATA_AREA_INFO();
    if (!sender || !rec || !rec->Mask_From || !rec->Mask_To) return;
    const int k = sender->tag();
    // Rejects a tag beyond the live rectangles, so the count cannot drop below 0.
    if (k < 0 || k >= rec->Mask_Count || k >= MAP_LIST_MAX) return;
    --rec->Mask_Count;
    // Closes the gap so that the live entries stay at the front in order. With three rectangles,
    // deleting 1 moves 2 into its place and leaves a count of 2. The loop stops one short of the
    // end because it reads i + 1.
    for (int i = k; i < MAP_LIST_MAX - 1; ++i) {
        rec->Mask_From[i] = rec->Mask_From[i + 1];
        rec->Mask_To[i] = rec->Mask_To[i + 1];
    }
    Label_Rows();
    Show_Rows();
}

void Make_Box_Slot::Callback_Yes(eng::Node*) {
    // There is nothing to save here, as each delete has already changed the record.
    Set_Visible(false);
    m_pOwner->Box_Result(Scene_Make::BOX_RESULT_SLOT);
}

void Make_Box_Slot::Callback_No(eng::Node*) {
    Set_Visible(false);
    m_pOwner->Box_Result(Scene_Make::BOX_RESULT_CANCEL);
}
