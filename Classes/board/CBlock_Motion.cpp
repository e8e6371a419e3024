// How pieces move: swaps, falls along each cell's gravity, diagonal slides, travel through links
// between areas, the fall-in of new pieces, the flight into a new special and the landing squash.
#include <cmath>

#include "Area.h"
#include "CBlock.h"
#include "CResource.h"
#include "Piece_Actions.h"
#include "Slot.h"
#include "Stage.h"
#include "Stage_Host.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/sprite.h"

namespace {

// Speeds are position units per second. From kStartSpeed a fall reaches the cap of 1000 after
// (1000 - 700) / 2000 = 0.15 s, from a standstill after 0.5 s.
const float kStartSpeed = 700.0f;
const float kFallAcceleration = 2000.0f;
const float kFallSpeedMax = 1000.0f;
const float kSwapAcceleration = 3000.0f;
const float kFlyAcceleration = 3500.0f;
const float kTwinklePeriod = 0.03f;

// A motion whose start is its end has no direction: it arrives at once.
void Unit(float dx, float dy, float* ux, float* uy) {
    // For dx = 3 and dy = 4 the result is 0.6 and 0.8. A zero dx or dy gives an exact 0, which the
    // movers rely on when they compare m_Move_X and m_Move_Y with 0 to tell straight trips from
    // slanted ones.
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0.0f) {
        *ux = *uy = 0.0f;
        return;
    }
    *ux = dx / len;
    *uy = dy / len;
}

// Where a piece one cell behind `other` stands, on the gravity axis of `direction`.
bool Behind(uint8_t direction, const eng::Vec2& other, float* x, float* y) {
    // Only the coordinate on the gravity axis is written, so a piece is pulled back along its lane
    // and not sideways. Falling down behind a piece at y = 200, it gets y = 200 + SLOT_SIZE.
    // Without a gravity direction both values stay as they were.
    switch (direction) {
        case SLOT_DIRECTION_LEFT: *x = other.x + SLOT_SIZE; return true;
        case SLOT_DIRECTION_RIGHT: *x = other.x - SLOT_SIZE; return true;
        case SLOT_DIRECTION_UP: *y = other.y - SLOT_SIZE; return true;
        case SLOT_DIRECTION_DOWN: *y = other.y + SLOT_SIZE; return true;
        default: return false;
    }
}

}  // namespace

// Runs one frame of the current state. Delays count upwards: m_Time starts below zero and the
// state ends on the frame that brings it to zero or above, so the -0.1 set in Process_Rest holds
// BOOM for 0.1 s. A piece without area or cell is skipped, because Process_Change and Process_Fall
// read m_Slot without testing it.
void CBlock::Process(float dt) {
    if (!m_Area || !m_Slot) return;
    switch (m_State) {
        case BLOCK_STATE_NONE: Process_Rest(dt); break;
        case BLOCK_STATE_CHANGE: Process_Change(dt); break;
        case BLOCK_STATE_MOVE: Process_Fall(dt); break;
        case BLOCK_STATE_CONNECT: Process_Connect(dt); break;
        case BLOCK_STATE_MAKE_BOMB:
            m_Time += dt;
            if (m_Time >= 0.0f) {
                m_Time = 0.0f;
                Make_Bomb_End();
            }
            break;
        case BLOCK_STATE_BOOM:
            m_Time += dt;
            if (m_Time >= 0.0f) {
                m_Time = 0.0f;
                Boom_End();
            }
            break;
        case BLOCK_STATE_CORE: Process_Core(dt); break;
        case BLOCK_STATE_DEL: Process_Del(dt); break;
        case BLOCK_STATE_DELAY:
            m_Time += dt;
            if (m_Time >= 0.0f) {
                m_Time = 0.0f;
                Set_Match(BLOCK_MATCH_STATE_DEL);
            }
            break;
        default: break;
    }
}

// Keeps the direction but not the distance, measured from where the piece stands now, so it has to
// follow any change of position.
void CBlock::Move_Toward(Slot* cell) { Unit(cell->Get_Pos_X() - m_Pos_X, cell->Get_Pos_Y() - m_Pos_Y, &m_Move_X, &m_Move_Y); }

// Starts a fall when a cell is open, else lets the piece rest. Get_Block_Next may itself switch
// the piece to BLOCK_STATE_CONNECT and still return null, which is why m_State is tested again
// further down.
void CBlock::Process_Rest(float dt) {
    if (m_Move == 0) {
        bool looked_at_free = false;
        Slot* next = Get_Block_Next(true, &looked_at_free);
        Stage_Host* host = Host();
        // During an explosion the piece stays put, but as next is set it is not sent to rest and
        // asks again on the next frame.
        if (next && !(host && host->Get_Explosion())) {
            Change_State(BLOCK_STATE_MOVE);
            // m_Slot is switched at the start of the trip, not at its end: from here on it is the
            // cell the piece heads for, and Process_Fall reads its target from it.
            Set_Slot(next, true);
            m_Move = 1;
            Move_Toward(next);
            return;
        }
        // Nowhere to go, from what lies in the cells around: the same until one of them
        // changes (a change wakes the pieces held by the cells around it, so the piece must
        // be its own cell's). An armed area bomb counts its time at rest, so it stays awake.
        const bool held = m_Slot && m_Slot->Get_Block() == this && m_Slot->Get_Area() == m_Area;
        // A free diagonal cell that was turned down keeps the piece awake too: the refusal came
        // from CHK_Drop or the fill mark, not from a piece lying there, so the piece goes on
        // asking each frame.
        if (!next && !looked_at_free && held && m_State == BLOCK_STATE_NONE && m_Bomb != BLOCK_BOMB_TIME_WAIT && m_Stage) {
            m_Stage->Rest_Block(m_Pool_Index, *m_Area);
        }
    }
    // An armed area bomb blasts a second time after a second at rest.
    if (m_State == BLOCK_STATE_NONE && m_Bomb == BLOCK_BOMB_TIME_WAIT) {
        m_Time_Bomb += dt;
        if (m_Time_Bomb >= 0.0f) {
            m_Time_Bomb = 0.0f;
            m_Time = -0.1f;
            Change_State(BLOCK_STATE_BOOM);
        }
    }
}

// With m_Move at 1 the piece travels with growing speed: a first frame of 0.02 s brings the speed
// to 60 and moves it 1.2, the second moves it 2.4. With m_Move at 0 the trip is over and
// m_Time_Change runs up to zero before the state ends.
void CBlock::Process_Change(float dt) {
    if (m_Move == 1) {
        m_Speed += kSwapAcceleration * dt;
        float nx = m_Pos_X + m_Move_X * m_Speed * dt;
        float ny = m_Pos_Y + m_Move_Y * m_Speed * dt;
        const float tx = m_Slot->Get_Pos_X(), ty = m_Slot->Get_Pos_Y();
        // The distance still to go, negative after an overshoot. A zero or slanted direction
        // matches no branch and counts as arrival, so a piece already on its cell is done in its
        // first frame.
        float d = 0.0f;
        bool along_axis = true;
        if (m_Move_X > 0 && m_Move_Y == 0) {
            d = tx - nx;
        } else if (m_Move_X < 0 && m_Move_Y == 0) {
            d = nx - tx;
        } else if (m_Move_Y > 0 && m_Move_X == 0) {
            d = ty - ny;
        } else if (m_Move_Y < 0 && m_Move_X == 0) {
            d = ny - ty;
        } else {
            along_axis = false;
        }
        const bool arrived = !along_axis || d <= 0.0f;

        // Layer 2 is the mark On_Change leaves on the raised piece. Over the last cell's length
        // its scale sinks with the distance: half a cell to go gives 1.15, none gives 1.0. The
        // arrival branch sets 1.0 again, since an overshoot would end below it.
        if (m_SPR && m_SPR->localZ() == 2) {
            const float s = d >= SLOT_SIZE ? 1.0f + 0.3f * (d - SLOT_SIZE) / SLOT_SIZE : 1.0f + 0.3f * d / SLOT_SIZE;
            m_SPR->setScale(s);
            m_Time_Twinkle += dt;
            // Keeps the rate at one twinkle per 0.03 s whatever the frame time: from -0.03 a frame
            // of 0.07 s gives 0.04, which sets off two and leaves -0.02.
            while (m_Time_Twinkle >= 0.0f) {
                m_Time_Twinkle -= kTwinklePeriod;
                const float ox = static_cast<float>(eng::lrand48() % 40) - 20.0f;
                const float oy = static_cast<float>(eng::lrand48() % 40) - 20.0f;
                if (Stage_Host* host = Host()) host->Set_Effect_Twinkle(nx + ox, ny + oy);
            }
            if (m_SPR_Effect) m_SPR_Effect->setPosition(nx, ny);
        }
        if (arrived) {
            // Speed, scale, layer and m_Move are settled before Change_Arrival, so a motion begun
            // there keeps its own values. If the piece is still in CHANGE with this 0 afterwards,
            // its next frame ends the state.
            m_Time_Change = 0.0f;
            nx = tx;
            ny = ty;
            m_Speed = 0.0f;
            if (m_SPR) {
                m_SPR->setScale(1.0f);
                m_SPR->setLocalZ(1);
            }
            m_Move = 0;
            if (m_SPR_Effect) {
                m_SPR_Effect->setPosition(tx, ty);
                m_SPR_Effect->setVisible(false);
            }
            Change_Arrival();
        }
        Set_Position(nx, ny);
    } else {
        m_Time_Change += dt;
        if (m_Time_Change >= 0.0f) {
            m_Time_Change = 0.0f;
            if (m_State == BLOCK_STATE_CHANGE) Change_State(BLOCK_STATE_NONE);
        }
    }
}

// Moves the piece one frame and, on arrival, sends it on to the next cell within the same call.
// m_Speed is carried from cell to cell, so a long drop gathers speed up to the cap instead of
// starting afresh at each cell.
void CBlock::Process_Fall(float dt) {
    Stage_Host* host = Host();
    if (m_Move != 1 || (host && host->Get_Explosion())) {
        eng::logOnce("fall-wait", "===>> CBlock : a falling piece waits (no move or an explosion runs)");
        return;
    }
    m_Speed += kFallAcceleration * dt;
    if (m_Speed > kFallSpeedMax) m_Speed = kFallSpeedMax;
    float nx = m_Pos_X + m_Move_X * m_Speed * dt;
    float ny = m_Pos_Y + m_Move_Y * m_Speed * dt;
    const float tx = m_Slot->Get_Pos_X(), ty = m_Slot->Get_Pos_Y();
    bool arrived = true;
    // Each axis stops at its target on its own, and the piece has arrived only when both are
    // there. An axis without motion counts as there already.
    if (m_Move_X != 0) {
        if (m_Move_X > 0 ? nx < tx : nx > tx) {
            arrived = false;
        } else {
            nx = tx;
        }
    }
    if (m_Move_Y != 0) {
        if (m_Move_Y > 0 ? ny < ty : ny > ty) {
            arrived = false;
        } else {
            ny = ty;
        }
    }
    const uint8_t diagonal = (m_Move_X != 0 && m_Move_Y != 0) ? 1 : 0;
    // Turning from straight to slanted or back costs the speed. nx and ny were worked out before
    // the reset, so this frame's step still counts.
    if (diagonal != m_Move_Diagonal) {
        m_Speed = 0.0f;
        Refresh_Position();
        m_Move_Diagonal = diagonal;
    }
    m_Pos_X = nx;
    m_Pos_Y = ny;

    // An artifact for which CHK_Artifact_To_Box answers true neither looks for a next cell nor
    // lands here.
    if (arrived && !(m_Kind == BLOCK_KIND_ARTIFACT && CHK_Artifact_To_Box())) {
        // A falling piece asks for the straight way only; slides start from Process_Rest or
        // Process_Core. A null answer can also mean that a link trip has begun, so landing needs
        // the state to be MOVE still.
        Slot* next = Get_Block_Next(false);
        if (next) {
            Set_Slot(next, true);
            m_Move = 1;
            Move_Toward(next);
        } else if (m_State == BLOCK_STATE_MOVE) {
            m_Pos_X = m_Slot->Get_Pos_X();
            m_Pos_Y = m_Slot->Get_Pos_Y();
            m_Move = 0;
            Change_State(BLOCK_STATE_NONE);
            m_Speed = 0.0f;
            // m_Move_Diagonal still tells how the last leg ran: a piece that slid into its resting
            // cell gets no squash.
            if (m_Move_Diagonal == 0) Land_Squash(m_Slot->Get_Direction());
            On_Area();
        }
    }

    // Catch up: never closer than one cell behind the piece ahead on the same chain.
    if (m_State == BLOCK_STATE_MOVE && m_Slot) {
        Slot* ahead = m_Slot->Get_Next();
        CBlock* other = ahead ? ahead->Get_Block() : nullptr;
        Slot* back = m_Area->Get_Slot(m_Slot->Get_Back_Slot_Col(), m_Slot->Get_Back_Slot_Row(), false);
        // The cell behind must pull the same way, since Behind shifts along one axis and would not
        // fit a bend in the chain. The other piece's sprite is measured, not its cell, because a
        // moving piece's m_Slot is already the cell it has yet to reach.
        if (other && other != this && other->Get_SPR() && CHK_Collision(other->Get_SPR()) && back &&
            back->Get_Direction() == m_Slot->Get_Direction()) {
            if (Behind(m_Slot->Get_Direction(), other->Get_SPR()->position(), &m_Pos_X, &m_Pos_Y)) m_Speed = 0.0f;
        }
    }
    Set_Position(m_Pos_X, m_Pos_Y);
}

// Takes the piece out to the edge point Get_Block_Next set one SLOT_SIZE past its cell, and only
// there exchanges area and cell. The trip runs along one axis, so the other is not compared.
void CBlock::Process_Connect(float dt) {
    Stage_Host* host = Host();
    if (m_Move != 1 || (host && host->Get_Explosion())) return;
    m_Speed += kFallAcceleration * dt;
    if (m_Speed > kFallSpeedMax) m_Speed = kFallSpeedMax;
    const float nx = m_Pos_X + m_Move_X * m_Speed * dt;
    const float ny = m_Pos_Y + m_Move_Y * m_Speed * dt;
    bool arrived;
    if (m_Move_X != 0) {
        arrived = m_Move_X > 0 ? nx >= m_Connect_X : nx <= m_Connect_X;
    } else {
        arrived = m_Move_Y > 0 ? ny >= m_Connect_Y : ny <= m_Connect_Y;
    }
    if (!arrived) {
        Set_Position(nx, ny);
        return;
    }
    Stage* stage = m_Stage;
    Area* linked = stage ? stage->Get_Area(m_Slot->Get_Connected_Area()) : nullptr;
    Slot* cell = linked ? linked->Get_Slot(m_Slot->Get_Connected_Col(), m_Slot->Get_Connected_Row(), false) : nullptr;
    // The far cell was held for this trip; should anything have filled it all the same, wait at
    // the edge rather than share it.
    if (!cell || (cell->Get_Block() && cell->Get_Block() != this)) {
        // State and m_Move stay as they are, so the following frames step out again, test the far
        // cell anew and return here until it is open.
        Set_Position(m_Connect_X, m_Connect_Y);
        m_Speed = 0.0f;
        return;
    }
    float x = m_Connect_X, y = m_Connect_Y;
    // These must be read before Set_Area and Set_Slot, after which m_Area and m_Slot are the far
    // ones.
    const int old_col = m_Slot->Get_Col(), old_row = m_Slot->Get_Row();
    const int link_col = m_Slot->Get_Connected_Col(), link_row = m_Slot->Get_Connected_Row();
    const int old_layout = g_Resource.Get_Area(m_Area->Get_Area_Index());
    Set_Area(linked);
    Set_Slot(cell, true);
    // The hold is dropped once the piece has the cell. Left in place, it would make Get_Block_Next
    // take the cell for held even after the piece had moved on.
    cell->Set_Link_Block(nullptr);
    const int new_layout = g_Resource.Get_Area(linked->Get_Area_Index());

    // Layouts form two rows, 3 4 5 above 0 1 2, with col counting upwards and row to the right.
    // Where two cells meet across a border, the piece keeps its edge position and glides on. Going
    // down from layout 3, col 0, row 2 to layout 0, col MAP_COLS - 1, row 2 does so; with row 3 as
    // the goal, the piece starts 26 above the far cell instead.
    bool seamless = false;
    switch (cell->Get_Direction()) {
        case SLOT_DIRECTION_DOWN:
            seamless = ((old_layout == 3 && new_layout == 0) || (old_layout == 4 && new_layout == 1) ||
                        (old_layout == 5 && new_layout == 2)) &&
                       old_col == 0 && link_col == MAP_COLS - 1 && old_row == link_row;
            if (!seamless) x = cell->Get_Pos_X(), y = cell->Get_Pos_Y() + 26;
            break;
        case SLOT_DIRECTION_UP:
            seamless = ((old_layout == 0 && new_layout == 3) || (old_layout == 1 && new_layout == 4) ||
                        (old_layout == 2 && new_layout == 5)) &&
                       old_col == MAP_COLS - 1 && link_col == 0 && old_row == link_row;
            if (!seamless) x = cell->Get_Pos_X(), y = cell->Get_Pos_Y() - 26;
            break;
        case SLOT_DIRECTION_RIGHT:
            seamless = ((old_layout == 3 && new_layout == 4) || (old_layout == 4 && new_layout == 5) ||
                        (old_layout == 0 && new_layout == 1) || (old_layout == 1 && new_layout == 2)) &&
                       old_row == MAP_ROWS - 1 && link_row == 0 && old_col == link_col;
            if (!seamless) x = cell->Get_Pos_X() - 26, y = cell->Get_Pos_Y();
            break;
        case SLOT_DIRECTION_LEFT:
            seamless = ((old_layout == 4 && new_layout == 3) || (old_layout == 5 && new_layout == 4) ||
                        (old_layout == 1 && new_layout == 0) || (old_layout == 2 && new_layout == 1)) &&
                       old_row == 0 && link_row == MAP_ROWS - 1 && old_col == link_col;
            if (!seamless) x = cell->Get_Pos_X() + 26, y = cell->Get_Pos_Y();
            break;
        default: break;
    }
    Set_Position(x, y);
    Change_State(BLOCK_STATE_MOVE);
    // Comes after Set_Position because the direction is measured from the new place. The speed of
    // the trip is carried over.
    Move_Toward(cell);
}

// Begins a fall as Process_Rest does, but never calls Rest_Block, so the piece asks on each frame.
void CBlock::Process_Core(float /*dt*/) {
    Slot* next = Get_Block_Next(true);
    Stage_Host* host = Host();
    if (next && !(host && host->Get_Explosion())) {
        Change_State(BLOCK_STATE_MOVE);
        Set_Slot(next, true);
        m_Move = 1;
        Move_Toward(next);
    }
}

void CBlock::Process_Del(float dt) {
    // The range test needs the BOMB_MAKE values from LEFT to DOWN to stay in one unbroken run.
    // m_Bomb_Make_Target is an x for left and right and a y for up and down; each case stops there
    // rather than overshoot.
    if (m_Bomb == BLOCK_BOMB_NONE && m_Bomb_Make_Direction >= BOMB_MAKE_LEFT && m_Bomb_Make_Direction <= BOMB_MAKE_DOWN) {
        m_Speed += kFlyAcceleration * dt;
        const float step = m_Speed * dt;
        float x = m_Pos_X, y = m_Pos_Y;
        switch (m_Bomb_Make_Direction) {
            case BOMB_MAKE_LEFT:
                x -= step;
                if (x <= m_Bomb_Make_Target) x = m_Bomb_Make_Target;
                break;
            case BOMB_MAKE_RIGHT:
                x += step;
                if (x >= m_Bomb_Make_Target) x = m_Bomb_Make_Target;
                break;
            case BOMB_MAKE_UP:
                y += step;
                if (y >= m_Bomb_Make_Target) y = m_Bomb_Make_Target;
                break;
            default:
                y -= step;
                if (y <= m_Bomb_Make_Target) y = m_Bomb_Make_Target;
                break;
        }
        Set_Position(x, y);
    }
    // The timer alone frees the piece, whether or not the flight has reached its target.
    m_Time += dt;
    if (m_Time >= 0.0f) {
        m_Time = 0.0f;
        Set_State(BLOCK_STATE_FREE);
    }
}

// Tries the straight cell, then the link, then the two diagonals. It does more than look: when the
// link is open it sets direction and edge point, switches the piece to CONNECT and returns null,
// so callers must check m_State after a null.
Slot* CBlock::Get_Block_Next(bool diagonal, bool* looked_at_free) {
    if (m_Fix == 1 || !m_Slot || !m_Area) return nullptr;
    const int col = m_Slot->Get_Col(), row = m_Slot->Get_Row();
    const uint8_t dir = m_Slot->Get_Direction();
    int sc = col, sr = row;
    switch (dir) {
        case SLOT_DIRECTION_LEFT: sr = row - 1; break;
        case SLOT_DIRECTION_RIGHT: sr = row + 1; break;
        case SLOT_DIRECTION_UP: sc = col + 1; break;
        case SLOT_DIRECTION_DOWN: sc = col - 1; break;
        default: return nullptr;  // no gravity: the piece stays
    }
    // At col or row 0 the step gives -1, which the cast turns into 255; the code counts on
    // Get_Slot to answer null for it.
    Slot* straight = m_Area->Get_Slot(static_cast<uint8_t>(sc), static_cast<uint8_t>(sr), false);
    uint8_t remembered = 0;
    if (straight && straight->Get_Block()) {
        remembered = straight->Get_Block()->Get_State();
    } else if (CBlock* coming = straight ? straight->Get_Link_Block() : nullptr) {
        remembered = coming->Get_State();  // as good as held by a piece still moving in
    } else if (straight) {
        return straight;
    }

    // Off the play field: the link into another area, when its cell is free.
    if (!straight && m_Slot->Get_Connected_Area() != SLOT_NONE && m_Stage) {
        Area* linked = m_Stage->Get_Area(m_Slot->Get_Connected_Area());
        Slot* cell = linked ? linked->Get_Slot(m_Slot->Get_Connected_Col(), m_Slot->Get_Connected_Row(), false) : nullptr;
        if (cell && cell->Is_Free()) {
            switch (dir) {
                case SLOT_DIRECTION_LEFT: m_Move_X = -1, m_Move_Y = 0; break;
                case SLOT_DIRECTION_RIGHT: m_Move_X = 1, m_Move_Y = 0; break;
                case SLOT_DIRECTION_UP: m_Move_X = 0, m_Move_Y = 1; break;
                default: m_Move_X = 0, m_Move_Y = -1; break;
            }
            m_Connect_X = m_Slot->Get_Pos_X() + m_Move_X * SLOT_SIZE;
            m_Connect_Y = m_Slot->Get_Pos_Y() + m_Move_Y * SLOT_SIZE;
            Change_State(BLOCK_STATE_CONNECT);
            m_Move = 1;
            // Holds the far cell for the whole trip, so that another piece looking at it meanwhile
            // finds it taken.
            cell->Set_Link_Block(this);
            return nullptr;
        }
    }

    // Sliding past is allowed only when the piece straight ahead is at rest. One in another state,
    // such as a fall, may yet clear the way, so this piece waits.
    if (!diagonal || remembered != BLOCK_STATE_NONE) return nullptr;
    int c1, r1, c2, r2;
    switch (dir) {
        // Both candidates lie one step along gravity and one to either side. For a piece pulled
        // down from col 4, row 3 they are (3, 4) and then (3, 2); the first acceptable one wins.
        case SLOT_DIRECTION_LEFT: c1 = col + 1, r1 = row - 1, c2 = col - 1, r2 = row - 1; break;
        case SLOT_DIRECTION_RIGHT: c1 = col + 1, r1 = row + 1, c2 = col - 1, r2 = row + 1; break;
        case SLOT_DIRECTION_UP: c1 = col + 1, r1 = row + 1, c2 = col + 1, r2 = row - 1; break;
        default: c1 = col - 1, r1 = row + 1, c2 = col - 1, r2 = row - 1; break;
    }
    auto acceptable = [this, looked_at_free](int c, int r) -> Slot* {
        Slot* s = m_Area->Get_Slot(static_cast<uint8_t>(c), static_cast<uint8_t>(r), false);
        // A held cell fails either way; testing it first spares most calls to CHK_Drop.
        if (!s || !s->Is_Free()) return nullptr;
        // Set before the two refusals below, so that Process_Rest learns of a free cell that was
        // turned down.
        if (looked_at_free) *looked_at_free = true;
        if (s->CHK_Drop() || s->Get_CHK_Fill() == 1) return nullptr;
        return s;
    };
    if (Slot* s = acceptable(c1, r1)) return s;
    return acceptable(c2, r2);
}

// Sends the piece to the cell it already holds, at 700 rather than from a standstill. Cell and
// position must be set beforehand. If its sprite touches the piece ahead, it is put one cell
// behind that one and starts from speed 0.
void CBlock::On_Move() {
    Change_State(BLOCK_STATE_MOVE);
    m_Move = 1;
    if (m_Slot) Move_Toward(m_Slot);
    m_Speed = kStartSpeed;
    Slot* ahead = m_Slot ? m_Slot->Get_Next() : nullptr;
    CBlock* other = ahead ? ahead->Get_Block() : nullptr;
    if (other && other != this && other->Get_SPR() && CHK_Collision(other->Get_SPR())) {
        m_Speed = 0.0f;
        Behind(m_Slot->Get_Direction(), other->Get_SPR()->position(), &m_Pos_X, &m_Pos_Y);
    }
    if (ahead && m_Slot) {
        const uint8_t dir = m_Slot->Get_Direction();
        Area* area = ahead->Get_Area();
        // Looks at the two cells beside the one ahead, across gravity. Touching a piece there
        // takes away the speed but leaves the position alone.
        for (int side = -1; side <= 1; side += 2) {
            int c = ahead->Get_Col(), r = ahead->Get_Row();
            if (dir == SLOT_DIRECTION_LEFT || dir == SLOT_DIRECTION_RIGHT) {
                c += side;
            } else {
                r += side;
            }
            Slot* s = area ? area->Get_Slot(static_cast<uint8_t>(c), static_cast<uint8_t>(r), false) : nullptr;
            CBlock* b = s ? s->Get_Block() : nullptr;
            if (b && b != this && b->Get_SPR() && CHK_Collision(b->Get_SPR())) m_Speed = 0.0f;
        }
    }
    Set_Position(m_Pos_X, m_Pos_Y);
}

// A raise of 1 puts the sprite on layer 2, which Process_Change reads as the sign to scale it and
// scatter twinkles; 0 puts it on layer 1 and leaves m_SPR_Effect null.
void CBlock::On_Change(int raise) {
    Change_State(BLOCK_STATE_CHANGE);
    m_Move = 1;
    if (m_Slot) Move_Toward(m_Slot);
    m_Speed = 0.0f;
    Stage_Host* host = Host();
    m_SPR_Effect = (raise == 1 && host) ? host->Get_Effect_Block(this, m_Kind, m_Bomb) : nullptr;
    if (m_SPR) m_SPR->setLocalZ(raise + 1);
}

// The squash plays on m_SPR_ANI while m_SPR is made transparent; Callback_Block_Down_End swaps
// them back. The anchor sits on the side the piece fell towards, so that edge stays still while
// the rest gives way.
void CBlock::Land_Squash(uint8_t direction) {
    if (!m_SPR) return;
    m_SPR->setOpacity(0);
    m_SPR_ANI->copyLookFrom(*m_SPR);
    m_SPR_ANI->setVisible(true);
    m_SPR_ANI->stopAllActions();
    float a = 0.88f, b = 1.05f, c = 1.04f, d = 0.95f;
    switch (direction) {
        case SLOT_DIRECTION_LEFT: m_SPR_ANI->setAnchor(0.0f, 0.5f), m_SPR_ANI->setPosition(0, 26); break;
        case SLOT_DIRECTION_RIGHT: m_SPR_ANI->setAnchor(1.0f, 0.5f), m_SPR_ANI->setPosition(52, 26); break;
        case SLOT_DIRECTION_UP: m_SPR_ANI->setAnchor(0.5f, 1.0f), m_SPR_ANI->setPosition(26, 52); break;
        default: m_SPR_ANI->setAnchor(0.5f, 0.0f), m_SPR_ANI->setPosition(26, 0); break;
    }
    // The values are x and y scales for two legs. A sideways landing first narrows x to 0.88 and
    // widens y to 1.05; a vertical one exchanges the axes.
    if (direction != SLOT_DIRECTION_LEFT && direction != SLOT_DIRECTION_RIGHT) { a = 1.05f, b = 0.88f, c = 0.95f, d = 1.04f; }
    // The end call holds this, so the piece must outlive the action or have it stopped first.
    m_SPR_ANI->runAction(Make_Land_Squash(a, b, c, d, [this](eng::Node* n) { Callback_Block_Down_End(n); }));
}

void CBlock::Callback_Block_Down_End(eng::Node* /*node*/) {
    if (!m_SPR) return;
    if (m_Slot) {
        m_SPR_ANI->setAnchor(0.5f, 0.5f);
        m_SPR_ANI->setPosition(26, 26);
    }
    m_SPR->setOpacity(255);
    m_SPR_ANI->setVisible(false);
}

// Sends a removed piece flying to the first of three targets it matches, as long as that target's
// shown count is below its goal: with a goal of 10, a count of 9 lets it fly and 10 does not.
void CBlock::CHK_Block_Fly(bool /*first*/, bool special) {
    Stage_Host* host = Host();
    if (!host) return;
    int found = -1;
    if (special) {
        // Stays 0 for a special without a target type, and the t != 0 test keeps that from
        // matching an empty target.
        uint8_t want = 0;
        if (m_Bomb == BLOCK_BOMB_LINE_COL) want = 50;
        else if (m_Bomb == BLOCK_BOMB_LINE_ROW) want = 51;
        else if (m_Bomb == BLOCK_BOMB_TIME) want = 52;
        else if (m_Bomb == BLOCK_BOMB_KIND || m_Bomb == BLOCK_BOMB_KIND_EXPLOSION) want = 53;
        for (int i = 0; i < 3 && found < 0; ++i) {
            const uint8_t t = g_Resource.Get_Map_Target_Type(static_cast<uint8_t>(i));
            if (t != 0 && t == want) found = i;
        }
    } else {
        const uint8_t colour = Get_Kind_Ex();
        for (int i = 0; i < 3 && found < 0; ++i) {
            const uint8_t t = g_Resource.Get_Map_Target_Type(static_cast<uint8_t>(i));
            if (t != 0 && (t == m_Kind || t == colour)) found = i;
        }
    }
    const bool counts =
        found >= 0 && host->Get_TARGET_TEXT_Count(found) < g_Resource.Get_Map_Target_Count(static_cast<uint8_t>(found));
    if (!counts) {
        host->Set_Target_Count(m_Score_Del, m_Kind);
        return;
    }
    const float cx = m_Stage ? m_Stage->Get_Camera_X() : 0.0f;
    const float cy = m_Stage ? m_Stage->Get_Camera_Y() : 0.0f;
    host->Set_Effect_Tresure(m_Kind, m_Pos_X + cx, m_Pos_Y + cy, special ? m_Bomb : 0);
}
