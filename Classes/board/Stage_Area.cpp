// The camera, which areas show and which one is played, the intro tour from the last area back
// to the first, and the pan on to the next area once an area's goal is met.
#include <cmath>

#include "CResource.h"
#include "Stage.h"
#include "Stage_Host.h"
#include "engine/log.h"
#include "engine/shape.h"
#include "engine/sprite.h"

namespace {

// Distance covered per unit of dt along the pan's unit direction, so a diagonal leg runs no faster
// than a straight one.
const float kPanSpeed = 500.0f;

// Turns a leg's offset into a direction of length 1; an offset of (300, 400) gives (0.6, 0.8).
void Normalise(float dx, float dy, float* x, float* y) {
    const float len = std::sqrt(dx * dx + dy * dy);
    // Two legs between one place make no direction; such a leg is done at once.
    if (len <= 0) {
        *x = *y = 0;
        return;
    }
    *x = dx / len;
    *y = dy / len;
}

}  // namespace

// Turns a place in the play order into the layout number that the camera lookups take.
// m_Area_Move_List holds layout numbers, while m_Area_Index and m_Area_Move_Index are places in
// the play order; the two must not be mixed.
int Stage::Layout_Of(int area) const { return g_Resource.Get_Area(area); }

// Keeps the clipper, the temporary layer and both stored camera positions on the same point.
// Either node may be absent, but the stored positions are updated regardless.
void Stage::Camera_Move(float x, float y) {
    m_Camera_X = x;
    m_Camera_Y = y;
    if (m_Clipper) m_Clipper->setPosition(x, y);
    m_Camera_Temp_X = x;
    m_Camera_Temp_Y = y;
    if (m_Layer_Temp) m_Layer_Temp->setPosition(x, y);
}

// Settles on one area: this form alone writes m_Area_Index, so it runs when a pan ends. The slot
// manager gets 255 where the two-area form passes its second area.
void Stage::Set_Area_Index(int index) {
    m_Area_Index = index;
    for (int i = 0; i < m_Area_Total; ++i) {
        if (m_Panel[i]) m_Panel[i]->setVisible(true);
        m_Areas[i].Set_Visible(true);
    }
    m_Slot_Mgr.Set_Visible(true, static_cast<uint8_t>(index), 255);
}

// Used while a pan is under way, when both ends of the leg are in view. m_Area_Index keeps its old
// value until the pan ends and the one-area form runs.
void Stage::Set_Area_Index(int a, int b) {
    for (int i = 0; i < m_Area_Total; ++i) {
        if (m_Panel[i]) m_Panel[i]->setVisible(true);
        m_Areas[i].Set_Visible(true);
    }
    if (Area* area = Get_Area(a)) area->On_Area();
    if (Area* area = Get_Area(b)) area->On_Area();
    m_Slot_Mgr.Set_Visible(true, static_cast<uint8_t>(a), static_cast<uint8_t>(b));
}

// Moves one entry along the list and aims at it, so afterwards m_Area_Move_Step names the target.
// The entry after the current step must be a real layout, which callers make sure of first.
// Starting from the exact camera place of the entry just reached keeps rounding from building up
// over several legs.
void Stage::Start_Pan_Leg() {
    const int from = m_Area_Move_List[m_Area_Move_Step];
    ++m_Area_Move_Step;
    const int to = m_Area_Move_List[m_Area_Move_Step];
    const float fx = CResource::Get_Area_Camera_X(from), fy = CResource::Get_Area_Camera_Y(from);
    const float tx = CResource::Get_Area_Camera_X(to), ty = CResource::Get_Area_Camera_Y(to);
    Normalise(tx - fx, ty - fy, &m_Area_Move_Direction_X, &m_Area_Move_Direction_Y);
    m_Area_Move_Pos_X = fx;
    m_Area_Move_Pos_Y = fy;
}

// Starts the intro tour. With three areas the list becomes the layouts of 2, 1, 0, then -1 as the
// end mark, and the first leg shows areas 1 and 2. With one area or none nothing is changed and
// the result is false.
bool Stage::Prev_Area() {
    if (m_Area_Total <= 1) return false;
    m_Area_Move_Back = 1;
    m_Area_Move_Speed = kPanSpeed;
    m_Area_Move_Step = 0;
    m_Area_Move_Index = 0;
    for (int32_t& p : m_Area_Move_List) p = -1;
    for (int i = 0; i < m_Area_Total; ++i) m_Area_Move_List[i] = Layout_Of(m_Area_Total - 1 - i);
    m_Area_Move_Index = m_Area_Total - 1;
    m_State = STAGE_STATE_AREA_MOVE;
    Start_Pan_Leg();
    eng::log("===> [A] Area_Move_Pos[%f][%f], Area_Move_Direction[%f][%f]", m_Area_Move_Pos_X, m_Area_Move_Pos_Y,
             m_Area_Move_Direction_X, m_Area_Move_Direction_Y);
    Set_Area_Index(m_Area_Move_Index - 1, m_Area_Move_Index);
    return true;
}

// Lists just two places, here and the next area, so the pan ends after one leg. The index is
// advanced before the pan: going from area 0 it becomes 1, and index - 1 and index are then the
// two ends in view.
bool Stage::Next_Area() {
    if (m_Area_Move_Index + 1 >= m_Area_Total) {
        // No area follows (the sweep only starts when one does): back to play where we are.
        eng::log("===>> Stage : no area after area %d", m_Area_Move_Index);
        Return_To_Play();
        return false;
    }
    m_Area_Move_Back = 0;
    m_Area_Move_Speed = kPanSpeed;
    m_Area_Move_Step = 0;
    for (int32_t& p : m_Area_Move_List) p = -1;
    m_Area_Move_List[0] = Layout_Of(m_Area_Move_Index);
    m_Area_Move_List[1] = Layout_Of(m_Area_Move_Index + 1);
    m_Area_Move_Index += 1;
    m_State = STAGE_STATE_AREA_MOVE;
    Start_Pan_Leg();
    eng::log("===> [A] Area_Move_Pos[%f][%f], Area_Move_Direction[%f][%f]", m_Area_Move_Pos_X, m_Area_Move_Pos_Y,
             m_Area_Move_Direction_X, m_Area_Move_Direction_Y);
    Set_Area_Index(m_Area_Move_Index - 1, m_Area_Move_Index);
    return true;
}

void Stage::Step_Area_Move(float dt) {
    m_Area_Move_Wait += dt;
    // A negative wait holds the camera still until the added dt brings it up to zero.
    if (m_Area_Move_Wait < 0) return;
    m_Area_Move_Wait = 0;
    m_Area_Move_Pos_X += m_Area_Move_Direction_X * m_Area_Move_Speed * dt;
    m_Area_Move_Pos_Y += m_Area_Move_Direction_Y * m_Area_Move_Speed * dt;
    const int target = m_Area_Move_List[m_Area_Move_Step];
    const float tx = CResource::Get_Area_Camera_X(target), ty = CResource::Get_Area_Camera_Y(target);
    // Each axis is judged by itself and in its own direction of travel; an axis that doesn't move
    // counts as done from the start.
    bool done_x = true, done_y = true;
    if (m_Area_Move_Direction_X > 0) {
        done_x = m_Area_Move_Pos_X >= tx;
    } else if (m_Area_Move_Direction_X < 0) {
        done_x = m_Area_Move_Pos_X <= tx;
    }
    // Pins an axis that has reached or passed its target, so a long dt can't overshoot while the
    // other axis is still on its way.
    if (done_x && m_Area_Move_Direction_X != 0) m_Area_Move_Pos_X = tx;
    if (m_Area_Move_Direction_Y > 0) {
        done_y = m_Area_Move_Pos_Y >= ty;
    } else if (m_Area_Move_Direction_Y < 0) {
        done_y = m_Area_Move_Pos_Y <= ty;
    }
    if (done_y && m_Area_Move_Direction_Y != 0) m_Area_Move_Pos_Y = ty;
    Camera_Move(m_Area_Move_Pos_X, m_Area_Move_Pos_Y);
    if (!done_x || !done_y) return;

    // The list holds at most six places: the tour ends at its last entry.
    if (m_Area_Move_Step + 1 >= AREA_MAX || m_Area_Move_List[m_Area_Move_Step + 1] == -1) {
        // On the way back the index names the area being left, so it is still 1 on reaching the
        // first area and has to be set to 0. A forward pan already had its index advanced by
        // Next_Area.
        if (m_Area_Move_Back == 1) {
            m_Area_Move_Index = 0;
            Set_State(STAGE_STATE_READY);
        } else {
            Set_State(STAGE_STATE_PLAY);
        }
        Set_Area_Index(m_Area_Move_Index);
        return;
    }
    Start_Pan_Leg();
    m_Area_Move_Index += m_Area_Move_Back == 1 ? -1 : 1;
    Set_Area_Index(m_Area_Move_Index - 1, m_Area_Move_Index);
}

// True means stay: the area still holds something the goal needs, or no later area exists to pan
// to. A goal not listed here never holds the area back.
bool Stage::CHK_Area_Move(uint8_t goal) {
    if (m_Area_Index >= m_Area_Total - 1) return true;
    Area* area = Get_Area();
    if (!area) return true;
    auto any_kind = [area](uint8_t kind) {
        for (int i = 0; i < Area::CELLS; ++i) {
            Slot* s = area->Get_Slot_Index(i);
            if (s->Get_Use() == 1 && s->Get_Block() && s->Get_Block()->Get_Kind() == kind) return true;
        }
        return false;
    };
    const uint8_t index = static_cast<uint8_t>(m_Area_Index);
    switch (goal) {
        case 20: return m_Slot_Mgr.Get_Count_SLATE(index) != 0;
        case 30: return any_kind(BLOCK_KIND_ARTIFACT);
        case 40: return m_Slot_Mgr.Get_Count_ICE(index) != 0;
        case 90:
        case 91:
        case 92:
        case 93:
        case 94: return any_kind(BLOCK_KIND_ROCK);
        case 100: return any_kind(BLOCK_KIND_CANDY);
        case TARGET_SUGAR: return true;
        case 140:
            // Ladybug goals exist for the first three areas only; later areas have nothing to collect.
            if (m_Area_Index >= 3 || !m_Scene) return false;
            return m_Scene->Get_TARGET_TEXT_Count(m_Area_Index) != g_Resource.Get_Map_Target_Count(index);
        default: return false;
    }
}
