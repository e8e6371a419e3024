/*
 * Lets the user choose which layout positions become areas, and in what order, by tapping tiles
 * between a page grid and a list column. m_Home and m_List hold the state together: a tile is
 * either at home or in one list slot. Opening the panel rebuilds both from the scene, taps change
 * them, and the scene can read the result through Get_Select once OK has reported.
 * Init_Make_Box_Area must run before the panel is shown or touched.
 */
#include "Make_Box_Area.h"

#include <cstdio>

#include "Global_Func.h"
#include "Make_Widgets.h"
#include "Menu_Ex.h"
#include "Scene_Make.h"
#include "engine/label.h"

namespace {
// Indexed by layout position: 0 to 2 are the row at y 600, 3 to 5 the row at y 700.
const eng::Vec2 kPage_Pos[MAP_AREA_MAX] = {{140, 600}, {240, 600}, {340, 600}, {140, 700}, {240, 700}, {340, 700}};
const eng::Color3 kBlue(0, 0, 255);
}  // namespace

Make_Box_Area::Make_Box_Area() {
    for (int k = 0; k < MAP_AREA_MAX; ++k) {
        m_Home[k] = k;
        m_List[k] = -1;
    }
}

Make_Box_Area::~Make_Box_Area() = default;

void Make_Box_Area::Init_Make_Box_Area(eng::Node* host, Scene_Make* owner) {
    m_pOwner = owner;
    m_pBackdrop = make_ui::Backdrop(host);
    m_pPanel = eng::create<eng::Layer>();
    // The panel and backdrop hang on the host, not on this layer, so Set_Visible has to switch
    // both itself.
    host->addChild(m_pPanel, 1000);

    for (int k = 0; k < MAP_AREA_MAX; ++k) {
        m_pPage[k] = make_ui::Rect_Sprite(52, 52, make_ui::kGreen);
        m_pPage[k]->setPosition(kPage_Pos[k]);
        m_pPanel->addChild(m_pPage[k], 0);
    }
    for (int j = 0; j < MAP_AREA_MAX; ++j) {
        m_pList_Slot[j] = make_ui::Rect_Sprite(52, 52, kBlue);
        // List slot 0 is at y 400 and slot 5 at y 50.
        m_pList_Slot[j]->setPosition(240, 400 - 70 * static_cast<float>(j));
        m_pPanel->addChild(m_pList_Slot[j], 0);
    }
    for (int k = 0; k < MAP_AREA_MAX; ++k) {
        m_Tile[k].Sprite = make_ui::Rect_Sprite(52, 52, make_ui::kGreen);
        m_pPanel->addChild(m_Tile[k].Sprite, 0);
        std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "%d\nAREA", k);
        m_Tile[k].Label = eng::Label::make(g_STR_TEMP, "Arial", 18, eng::Size(), eng::HAlign::Center, eng::VAlign::Center);
        m_Tile[k].Label->setColor(eng::Color3::black());
        m_Tile[k].Label->setPosition(26, 26);
        m_Tile[k].Sprite->addChild(m_Tile[k].Label);
        Go_Home(k);
    }

    eng::LabelItem* yes =
        make_ui::Text_Item("확인", 22, eng::Color3::white(), 100, 150, [this](eng::Node* s) { Callback_Yes(s); });
    eng::LabelItem* no = make_ui::Text_Item("취소", 22, eng::Color3::white(), 100, 70, [this](eng::Node* s) { Callback_No(s); });
    m_pMenu = Menu_Ex::create(yes, no, nullptr);
    m_pMenu->setAnchor(0, 0);
    m_pMenu->setPosition(0, 0);
    m_pPanel->addChild(m_pMenu, 0);

    Set_Visible(false);
}

void Make_Box_Area::Go_Home(int k) {
    // m_Home[k] is k while the tile is on the page and -1 while it is listed. The list slot it
    // came from is not cleared here; the caller does that.
    m_Home[k] = k;
    m_Tile[k].Sprite->setPosition(m_pPage[k]->position());
}

void Make_Box_Area::Go_List(int k, int j) {
    m_Home[k] = -1;
    // Overwrites the slot without looking, so callers pick an empty one.
    m_List[j] = k;
    m_Tile[k].Sprite->setPosition(m_pList_Slot[j]->position());
}

void Make_Box_Area::Set_Visible(bool visible) {
    Set_Run(visible);
    m_pPanel->setVisible(visible);
    m_pBackdrop->setVisible(visible);
    // Hiding leaves m_List alone: Callback_Yes hides the panel before it reports, and the choice
    // must still be readable then.
    if (!visible) return;
    for (int k = 0; k < MAP_AREA_MAX; ++k) {
        m_List[k] = -1;
        Go_Home(k);
    }
    for (int j = 0; j < MAP_AREA_MAX; ++j) {
        const int a = m_pOwner->Get_Area(j);
        // The scene keeps its layout within 0..5 and distinct; a stray value stays at home.
        if (a >= 0 && a < MAP_AREA_MAX && m_Home[a] >= 0) Go_List(a, j);
    }
}

bool Make_Box_Area::Get_Visible() const { return m_pPanel && m_pPanel->visible(); }

void Make_Box_Area::Set_Run(bool run) {
    m_bRun = run;
    if (m_pMenu) m_pMenu->setEnabled(run);
}

void Make_Box_Area::Touch_Down(eng::Vec2 point) {
    if (!m_bRun) return;
    for (int k = 0; k < MAP_AREA_MAX; ++k) {
        if (!m_pPage[k]->boundingBox().contains(point)) continue;
        if (m_Home[k] >= 0) {
            for (int j = 0; j < MAP_AREA_MAX; ++j) {
                // The first empty slot is taken, so a gap left by a removed tile is filled before
                // the list grows. With six slots for six tiles, a tile at home finds one free.
                if (m_List[j] < 0) {
                    Go_List(k, j);
                    break;
                }
            }
        }
        break;
    }
    // Still reached after a page tap, but the list squares lie well below the page squares, so a
    // tile just listed is not sent back by the same tap.
    for (int j = 0; j < MAP_AREA_MAX; ++j) {
        if (!m_pList_Slot[j]->boundingBox().contains(point)) continue;
        const int t = m_List[j];
        if (t < 0) return;
        Go_Home(t);
        m_List[j] = -1;
        return;
    }
}

int Make_Box_Area::Get_Select(int j) const { return j >= 0 && j < MAP_AREA_MAX ? m_List[j] : -1; }

void Make_Box_Area::Callback_Yes(eng::Node*) {
    // n is the length of the unbroken run from slot 0. With slots 3, -1, 4 it is 1, and the loop
    // below refuses because slot 2 is filled. A refusal leaves the panel open with the tiles where
    // they are.
    int n = 0;
    while (n < MAP_AREA_MAX && m_List[n] >= 0) ++n;
    if (n == 0) {
        make_ui::Message("최소 1 AREA는 있어야함.");
        return;
    }
    for (int j = n; j < MAP_AREA_MAX; ++j) {
        if (m_List[j] >= 0) {
            make_ui::Message("AREA 사이에 빈 슬롯은 안됨.");
            return;
        }
    }
    Set_Visible(false);
    m_pOwner->Box_Result(Scene_Make::BOX_RESULT_AREA);
}

void Make_Box_Area::Callback_No(eng::Node*) {
    Set_Visible(false);
    m_pOwner->Box_Result(Scene_Make::BOX_RESULT_CANCEL);
}
