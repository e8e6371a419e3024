/*
 * Shows stages and event maps as one grid that scrolls by moving the panel. A touch goes both to
 * the slide and to the tap logic: Touch_Down remembers the entry under the finger, Touch_Move
 * drops it once the finger has travelled too far, and Touch_Up accepts it if the finger is still
 * on it. Indices run through the stages and on into the event maps, and the stage number is the
 * index plus 1. A pick is passed on by Set_Stage first and Box_Result after.
 */
#include "Make_Box_Stage.h"

#include <cmath>
#include <cstdio>

#include "Global_Func.h"
#include "Make_Widgets.h"
#include "Menu_Ex.h"
#include "Scene_Make.h"
#include "engine/label.h"

namespace {

void Make_Entry(Make_Slot_Info& entry, eng::Node* panel, int i, const char* text) {
    entry.Sprite = make_ui::Rect_Sprite(110, 30, make_ui::kGreen);
    entry.Sprite->setPosition(60 + 120 * static_cast<float>(i % 4), 780 - 40 * static_cast<float>(i / 4));
    panel->addChild(entry.Sprite, 0);
    entry.Label = eng::Label::make(text, "Arial", 20);
    entry.Label->setColor(eng::Color3::black());
    entry.Label->setPosition(55, 15);
    entry.Sprite->addChild(entry.Label);
}

bool Holds(const Make_Slot_Info& entry, eng::Vec2 p) {
    // Hidden entries never match, so stages culled by Cull cannot be tapped.
    return entry.Sprite && entry.Sprite->visible() && entry.Sprite->boundingBox().contains(p);
}

}  // namespace

Make_Box_Stage::Make_Box_Stage() = default;

Make_Box_Stage::~Make_Box_Stage() = default;

void Make_Box_Stage::Init_Make_Box_Stage(eng::Node* host, Scene_Make* owner) {
    m_pOwner = owner;
    m_pBackdrop = make_ui::Backdrop(host);
    m_pPanel = eng::create<eng::Layer>();
    host->addChild(m_pPanel, 1000);

    for (int i = 0; i < kStage_Count; ++i) {
        std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "%d", i + 1);
        Make_Entry(m_Stage[i], m_pPanel, i, g_STR_TEMP);
    }
    for (int k = 0; k < kEvent_Count; ++k) {
        std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "E_%d", k + 1);
        Make_Entry(m_Event[k], m_pPanel, kStage_Count + k, g_STR_TEMP);
    }

    eng::LabelItem* cancel =
        make_ui::Text_Item("취소", 22, eng::Color3::white(), 100, 70, [this](eng::Node* s) { Callback_Cancle(s); });
    m_pMenu = Menu_Ex::create(cancel, nullptr);
    m_pMenu->setAnchor(0, 0);
    m_pMenu->setPosition(0, 0);
    // The menu hangs on the host, not on the panel, so it stays in place while the list scrolls.
    // Set_Visible must therefore switch it separately.
    host->addChild(m_pMenu, 1100);

    m_Slide.Init_SLOT_SLID(m_pPanel, 1, kScroll_Limit);
    Set_Visible(false);
}

// Only stage entries near the screen take part; the event entries are never culled.
void Make_Box_Stage::Cull() {
    const float y = m_pPanel->positionY();
    for (Make_Slot_Info& e : m_Stage) {
        const float at = e.Sprite->positionY() + y;
        // The range is the screen band plus a margin: an entry at y -3420 shows once the panel has
        // risen by at least 3400.
        e.Sprite->setVisible(at >= -20 && at <= 820);
    }
}

void Make_Box_Stage::Process(float dt) {
    if (!m_bRun) return;
    m_Slide.Process(dt);
    Cull();
}

int Make_Box_Stage::Hit(eng::Vec2 p) const {
    int hit = -1;
    for (int i = 0; i < kStage_Count; ++i) {
        if (Holds(m_Stage[i], p)) {
            hit = i;
            break;
        }
    }
    for (int k = 0; k < kEvent_Count; ++k) {
        if (Holds(m_Event[k], p)) {
            // Event hits are offset past the stages, so E_1 gives 420.
            hit = kStage_Count + k;
            break;
        }
    }
    return hit;
}

void Make_Box_Stage::Touch_Down(eng::Vec2 point) {
    if (!m_bRun) return;
    m_Touch_Y = point.y;
    m_Pressed = -1;
    m_Slide.Touch_Down(point);
    // Entries are placed in panel coordinates, so the scroll is taken off: with the panel at 400,
    // a touch at y 300 looks at -100.
    m_Pressed = Hit(eng::Vec2(point.x, point.y - m_pPanel->positionY()));
}

void Make_Box_Stage::Touch_Move(eng::Vec2 point) {
    if (!m_bRun) return;
    // Travel is measured from the start of the touch. From y 500, a move to 510 keeps the entry
    // and 511 drops it; moving back does not restore it.
    if (std::fabs(point.y - m_Touch_Y) > kTap_Slop) m_Pressed = -1;
    m_Slide.Touch_Move(point);
}

void Make_Box_Stage::Touch_Up(eng::Vec2 point) {
    if (!m_bRun) return;
    m_Slide.Touch_Up(point);
    if (m_Pressed < 0) return;
    // The scroll is read again after the slide has handled the release, so the test uses where the
    // entry is now.
    const eng::Vec2 p(point.x, point.y - m_pPanel->positionY());
    const Make_Slot_Info& entry = m_Pressed < kStage_Count ? m_Stage[m_Pressed] : m_Event[m_Pressed - kStage_Count];
    if (!Holds(entry, p)) return;
    const int stage = m_Pressed + 1;
    Set_Visible(false);
    m_pOwner->Set_Stage(stage);
    m_pOwner->Box_Result(Scene_Make::BOX_RESULT_STAGE);
}

void Make_Box_Stage::Set_Visible(bool visible) {
    Set_Run(visible);
    m_pPanel->setVisible(visible);
    m_pBackdrop->setVisible(visible);
    m_pMenu->setVisible(visible);
    // Without this the entries would keep their old visibility until the next Process.
    if (visible) Cull();
}

bool Make_Box_Stage::Get_Visible() const { return m_pPanel && m_pPanel->visible(); }

void Make_Box_Stage::Callback_Cancle(eng::Node*) {
    Set_Visible(false);
    m_pOwner->Box_Result(Scene_Make::BOX_RESULT_CANCEL);
}

eng::Sprite* Make_Box_Stage::Get_Entry(int index) const {
    if (index >= 0 && index < kStage_Count) return m_Stage[index].Sprite;
    if (index >= kStage_Count && index < kStage_Count + kEvent_Count) return m_Event[index - kStage_Count].Sprite;
    return nullptr;
}
