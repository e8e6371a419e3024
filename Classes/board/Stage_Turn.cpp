// The board's frame step, its turn states, the touch handlers and the pre-play boosters.
#include "Board_Globals.h"
#include "CResource.h"
#include "Global_Func.h"
#include "Info.h"
#include "Stage.h"
#include "Stage_Host.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"

namespace {

// Target types for which Step_Play asks CHK_Area_Move whether the current area still holds the
// player. Once that answer is false, play turns to STAGE_STATE_AREA_CLEAR.
bool Is_Area_Goal(uint8_t t) {
    return t == 20 || t == 140 || t == 40 || t == 100 || t == 90 || t == 91 || t == TARGET_SUGAR || t == 30;
}

}  // namespace

// One frame runs in a fixed order: pieces, areas, refill and its marks, the step of the current
// state, then the slot manager, sounds and shake. Pieces move before the state step, so Match and
// CHK_Match_Ready judge the positions of this frame.
void Stage::Process(float dt) {
    if (m_Run != 1 || !m_Scene || !m_Areas) return;

    // While g_bBIG_CROSS is set the pieces do not step, and the test for fills below also fails,
    // so nothing new drops in. The areas and the state step still run.
    if (!g_bBIG_CROSS) {
        // Free pieces have nothing to do, and pieces at rest nothing new to find while their
        // area stays as it was. A piece woken by an earlier one's step runs in this frame.
        for (int i = Next_Awake(0); i >= 0; i = Next_Awake(i + 1)) m_Blocks[i]->Process(dt);
    }
    for (int a = 0; a < m_Area_Total; ++a) m_Areas[a].Process(dt);
    // The swap states are left out, so no new piece enters while two pieces change places or go
    // back. Fire_Idle_Special and Match work in the bonus states listed here, which therefore need
    // refills too.
    const bool fills = !m_Scene->Get_Explosion() && !g_bBIG_CROSS &&
                       (m_State == STAGE_STATE_PLAY || m_State == STAGE_STATE_MATCH || m_State == STAGE_STATE_BONUS_BOMB ||
                        m_State == STAGE_STATE_BONUS_END);
    // The refill marks of the last frame are gone whether or not this frame sets new ones (only
    // the generators' ways ever carry one), unless this frame would set them all again the same:
    // nothing in any cell changed since, and the back links stay as they are.
    if (!(fills && Fill_Current())) {
        if (m_Fill_Marked) {
            for (Slot* s : m_Chain_Cells) s->Set_CHK_Fill(0);
        }
        m_Fill_Marked = false;
        m_Fill_Held = false;
    }
    // Refill comes first because it may place pieces. Fill_Current is then asked again, and the
    // change count is stored after the marks are set, so it describes the board those marks belong
    // to.
    if (fills) {
        Refill();
        if (!Fill_Current()) {
            Fill_Chains();
            m_Fill_Marked = true;
            m_Fill_Held = true;
            m_Fill_At = Board_Changes();
        }
    }

    // Kept because the step may change m_State. On the frame in which Step_Match closes the turn,
    // the target call below still runs, and it runs after Close_Turn has asked Target_Complete.
    const uint8_t frame_state = m_State;
    switch (m_State) {
        case STAGE_STATE_PLAY:
            if (Match()) {
                Set_State(STAGE_STATE_MATCH);
                return;  // a found run ends the frame
            }
            Step_Play(dt);
            break;
        case STAGE_STATE_CHANGE: Step_Change(); break;
        case STAGE_STATE_CHANGE_BACK: Step_Change_Back(); break;
        case STAGE_STATE_MATCH: Step_Match(dt); break;
        case STAGE_STATE_BONUS_BOMB: Step_Bonus_Bomb(dt); break;
        case STAGE_STATE_BONUS_MOVE: Step_Bonus_Move(dt); break;
        case STAGE_STATE_BONUS_END: Step_Bonus_End(dt); break;
        case STAGE_STATE_AREA_MOVE: Step_Area_Move(dt); break;
        case STAGE_STATE_AREA_CLEAR: Step_Area_Clear(dt); break;
        default: break;
    }
    if (frame_state == STAGE_STATE_MATCH) {
        const uint8_t t = g_Resource.Get_Map_Target_Type(0);
        if (t == 40 || t == 90 || t == 91) m_Scene->Set_Target_Count(0, 0);
    }

    m_Slot_Mgr.Process(dt);
    // Counts up from a negative value and is clamped to exactly 0, because Step_Bonus_End compares
    // it with 0 before it opens the result.
    if (m_Sound_Time_Dance < 0) {
        m_Sound_Time_Dance += dt;
        if (m_Sound_Time_Dance >= 0) m_Sound_Time_Dance = 0;
    }
    if (m_State > STAGE_STATE_READY) Play_Break_Sound();
    Shake(dt);
}

// Puts a new piece in each free generator cell. The row index runs across and the column index
// runs up, so a LEFT generator feeds row - 1 and a DOWN generator feeds col - 1.
void Stage::Refill() {
    for (int a = 0; a < m_Area_Total; ++a) {
        Area& area = m_Areas[a];
        for (int g = 0; g < area.Get_Generator_Count(); ++g) {
            Slot* cell = area.Get_Generator(g);
            if (!cell->Is_Free()) continue;
            const int col = cell->Get_Col(), row = cell->Get_Row();
            const uint8_t colour = static_cast<uint8_t>(Get_Random_Block(1));
            float x = cell->Get_Pos_X(), y = cell->Get_Pos_Y();
            // If there is a cell ahead, the piece starts one SLOT_SIZE behind the generator and
            // slides in against no gap: LEFT starts at x + SLOT_SIZE, DOWN at y + SLOT_SIZE. With
            // no cell ahead it starts on the generator itself.
            switch (cell->Get_Direction()) {
                case SLOT_DIRECTION_LEFT:
                    if (area.Get_Slot(static_cast<uint8_t>(col), static_cast<uint8_t>(row - 1), false)) x += SLOT_SIZE;
                    break;
                case SLOT_DIRECTION_RIGHT:
                    if (area.Get_Slot(static_cast<uint8_t>(col), static_cast<uint8_t>(row + 1), false)) x -= SLOT_SIZE;
                    break;
                case SLOT_DIRECTION_UP:
                    if (area.Get_Slot(static_cast<uint8_t>(col + 1), static_cast<uint8_t>(row), false)) y -= SLOT_SIZE;
                    break;
                case SLOT_DIRECTION_DOWN:
                    if (area.Get_Slot(static_cast<uint8_t>(col - 1), static_cast<uint8_t>(row), false)) y += SLOT_SIZE;
                    break;
                default: break;
            }
            CBlock* b = Block_Add(&area, cell, colour, 0, 0, 1, x, y, true);
            // Generators of all areas are fed, but pieces outside the current area stay hidden.
            if (b && a != m_Area_Index) b->Set_Visible(false, false);
        }
    }
}

// Marks can be kept only if they were set, the back links have stopped changing, and the change
// sum still matches. While links are unsettled another pass could write different ones, so the
// work may not be skipped.
bool Stage::Fill_Current() const { return m_Fill_Held && m_Backs_Settled && m_Fill_At == Board_Changes(); }

// The sum is only compared for equality with m_Fill_At, so unsigned wrap-around does no harm.
uint32_t Stage::Board_Changes() const {
    uint32_t sum = 0;
    for (int a = 0; a < m_Area_Total; ++a) sum += m_Areas[a].Get_Changes();
    return sum;
}

// Works in two stages for an area: cells without a back link of their own write themselves into
// the cell they lead to, then the walk from each generator overwrites the links along its way and
// sets the refill marks.
void Stage::Fill_Chains() {
    // The back links depend on nothing but the map and themselves: once a pass leaves them as
    // it found them, every later pass does too, and only the refill marks are left to set.
    const bool link = !m_Backs_Settled;
    if (link) Save_Backs(&m_Backs_Before);
    for (int a = 0; a < m_Area_Total; ++a) {
        Area& area = m_Areas[a];
        for (int i = 0; i < Area::CELLS && link; ++i) {
            Slot* cell = area.Get_Slot_Index(i);
            // The test reads links that this same loop writes, so the outcome depends on cell
            // order and on the previous pass. That is why one pass may not be enough to settle
            // them.
            if (cell->Get_Use() != 1 || cell->Get_Back_Slot_Col() != SLOT_NONE) continue;
            if (Slot* next = cell->Get_Next()) {
                next->Set_Back_Slot_Area(static_cast<uint8_t>(a));
                next->Set_Back_Slot_Col(cell->Get_Col());
                next->Set_Back_Slot_Row(cell->Get_Row());
            }
        }
        for (int g = 0; g < area.Get_Generator_Count(); ++g) {
            Slot* gen = area.Get_Generator(g);
            // The mark says whether a refill can get through. A fixed piece turns it to 0, and it
            // stays 0 over empty cells until a loose piece turns it back to 1. From an open
            // generator, the cells empty, fixed, empty, loose get 1, 0, 0, 1.
            uint8_t fill = gen->Get_Block() && gen->Get_Block()->Get_Fix() == 1 ? 0 : 1;
            Slot* cur = gen->Get_Next();
            if (!cur) continue;
            gen->Set_CHK_Fill(fill);
            if (link) {
                // The generator heads its way, so a link that the loop above may have written into
                // it is cleared.
                gen->Set_Back_Slot_Area(SLOT_NONE);
                gen->Set_Back_Slot_Col(SLOT_NONE);
                gen->Set_Back_Slot_Row(SLOT_NONE);
            }
            Slot* prev = gen;
            // CHAIN_MAX ends the walk if the next links form a ring. Where the ways of two
            // generators share cells, the later generator's marks and links replace the earlier
            // ones.
            for (int steps = 0; cur && steps < CHAIN_MAX; ++steps) {
                CBlock* b = cur->Get_Block();
                if (fill == 1 && b && b->Get_Fix() == 1) {
                    fill = 0;
                } else if (fill == 0 && b && b->Get_Fix() != 1) {
                    fill = 1;
                }
                cur->Set_CHK_Fill(fill);
                if (link) {
                    // The area comes from prev rather than from the loop index, so the link is
                    // also right where a way runs on into another area.
                    cur->Set_Back_Slot_Area(static_cast<uint8_t>(prev->Get_Area()->Get_Area_Index()));
                    cur->Set_Back_Slot_Col(prev->Get_Col());
                    cur->Set_Back_Slot_Row(prev->Get_Row());
                }
                prev = cur;
                cur = cur->Get_Next();
            }
        }
    }
    // Equal snapshots mean this pass changed no link. From then on link is false, and later calls
    // set marks only.
    if (link) {
        Save_Backs(&m_Backs_After);
        m_Backs_Settled = m_Backs_After == m_Backs_Before;
    }
}

// Writes three bytes a cell, by area and then by cell index, so two snapshots can be compared as
// plain vectors. Cell 1 of area 1 starts at byte (CELLS + 1) * 3.
void Stage::Save_Backs(std::vector<uint8_t>* out) const {
    out->resize(static_cast<size_t>(m_Area_Total) * Area::CELLS * 3);
    size_t k = 0;
    for (int a = 0; a < m_Area_Total; ++a) {
        for (int i = 0; i < Area::CELLS; ++i) {
            const Slot* s = m_Areas[a].Get_Slot_Index(i);
            (*out)[k++] = s->Get_Back_Slot_Area();
            (*out)[k++] = s->Get_Back_Slot_Col();
            (*out)[k++] = s->Get_Back_Slot_Row();
        }
    }
}

// Plays at most one sound a call, the first raised flag in table order. The rest stay raised: if
// jam and cake break together, jam sounds in this frame and cake in the next, unless an entry
// ahead of it is raised again.
void Stage::Play_Break_Sound() {
    struct Flag {
        int* flag;
        const char* sound;
    };
    const Flag flags[] = {
        {&g_SOUND_JAM_BREAK, "SOUND_JAM.wav"},
        {&g_SOUND_CRACKER_BREAK, "SOUND_CRACKER_BREAK.wav"},
        {&g_SOUND_GLASS_CAP_BREAK, "SOUND_CANDYBOX_BREAK.wav"},
        {&g_SOUND_WAFFLE_BREAK, "SOUND_WAFFLE_BREAK.wav"},
        {&g_SOUND_CAKE_BREAK, "SOUND_CAKE_BREAK.wav"},
        {&g_SOUND_CHIP_BREAK, "SOUND_CHIP_BREAK.wav"},
        {&g_SOUND_RIBBON_BREAK, "SOUND_RIBBON_BREAK.wav"},
    };
    for (const Flag& f : flags) {
        if (*f.flag) {
            *f.flag = 0;
            g_Resource.Play_Sound(f.sound);
            return;
        }
    }
    // Reached only when no flag in the table is up. While a bomb effect runs the flag is left
    // standing, so this sound is delayed and not lost.
    if (g_SOUND_BLOCK_EXPLOSION && !m_Scene->Is_Effect_Bomb()) {
        g_SOUND_BLOCK_EXPLOSION = 0;
        g_Resource.Play_Sound("SOUND_BLOCK_EXPLOSION.wav");
    }
}

// m_Shake_Time is negative while shaking and counts up to 0. Each axis gets a whole offset from -2
// to 2, with an even chance of either sign, and the frame that reaches 0 puts the layer back in
// place.
void Stage::Shake(float dt) {
    float dx = 0, dy = 0;
    if (m_Shake_Time != 0) {
        dx = static_cast<float>(eng::lrand48() % 3);
        if (eng::lrand48() % 10 <= 4) dx = -dx;
        dy = static_cast<float>(eng::lrand48() % 3);
        if (eng::lrand48() % 10 <= 4) dy = -dy;
        m_Shake_Time += dt;
        if (m_Shake_Time >= 0) {
            m_Shake_Time = 0;
            dx = dy = 0;
        }
    }
    // The offset is added to the stored camera position and not to the layer's present one, so the
    // jitter cannot add up into a drift.
    if (m_Layer_Temp) m_Layer_Temp->setPosition(m_Camera_Temp_X + dx, m_Camera_Temp_Y + dy);
}

// ---------------------------------------------------------------- states

void Stage::Set_State(uint8_t state) {
    // Stored before the switch because Start_Boosters may replace PLAY with STAGE_STATE_ITEM. A
    // caller must therefore not assume that the state it passed is the one in force afterwards.
    m_State = state;
    switch (state) {
        case STAGE_STATE_PLAY: Start_Boosters(); break;
        case STAGE_STATE_SUCCESS:
        case STAGE_STATE_RESULT:
        case STAGE_STATE_FAIL:
        case STAGE_STATE_STOP:
            // The four end states map to the scene's UI number by subtracting 6, so their values
            // in the enum must keep this distance.
            if (m_Scene) m_Scene->Set_UI(static_cast<uint8_t>(state - 6));
            break;
        case STAGE_STATE_BONUS_BOMB:
        case STAGE_STATE_BONUS_MOVE:
        // Step timers start below zero and fire on reaching it. With a dt of 0.1 the timer goes
        // -0.15, -0.05, 0.05, so the first action comes on the second frame.
        case STAGE_STATE_BONUS_END: m_Step_Time = -0.15f; break;
        default: break;
    }
}

// Writes m_State directly so that Start_Boosters does not run again in the middle of a stage.
// Clearing the search flags makes Step_Play look for a move afresh, and clearing m_Turn_Start
// renews the per-turn resets.
void Stage::Return_To_Play() {
    m_State = STAGE_STATE_PLAY;
    Find_Match_Reset();
    m_Find_Match_Show = 0;
    m_Find_Match_CHK = 0;
    m_Turn_Start = 0;
}

// Waits for the player. The checks go from leaving the area, through waiting for the board to
// rest, to making sure that a move exists, and a hint search follows after a delay.
void Stage::Step_Play(float dt) {
    if (!m_Turn_Start) {
        m_Turn_Start = 1;
        Bomb_Base_Reset();
        g_Seed_Rand = 0;
    }
    const uint8_t t = g_Resource.Get_Map_Target_Type(0);
    if (Is_Area_Goal(t) && !CHK_Area_Move(t)) {
        // Set here because Set_State starts no timer for the area-clear state.
        m_Step_Time = -0.1f;
        Set_State(STAGE_STATE_AREA_CLEAR);
        return;  // no hint or shuffle on the frame the area is left
    }
    if (!CHK_Match_Ready()) return;
    // The first search at rest runs once until m_Find_Match_CHK is cleared. A found move resets
    // the shuffle count; a failed one shuffles, until the count passes REFRESH_LIMIT. With a limit
    // of 3, the fourth failure in a row would end the stage.
    if (!m_Find_Match_CHK) {
        m_Find_Match_CHK = 1;
        if (Find_Match(false)) {
            m_Refresh_Count = 0;
        } else if (++m_Refresh_Count > REFRESH_LIMIT) {
            eng::log("===>> Stage : no move after %d shuffles in a row, the stage ends", REFRESH_LIMIT);
            m_Refresh_Count = 0;
            Set_State(STAGE_STATE_FAIL);
            g_MUSIC_TYPE = 0;
            g_Resource.Stop_Music("MUSIC_PLAY.mp3");
        } else {
            Refresh(0);
        }
    } else if (!m_Find_Match_Show) {
        // m_Find_Match_Time counts up to 0 as the pause before the second search, which is called
        // with true.
        m_Find_Match_Time += dt;
        if (m_Find_Match_Time >= 0) {
            m_Find_Match_Time = 0;
            if (Find_Match(true)) {
                m_Refresh_Count = 0;
            } else {
                Refresh(0);
            }
        }
    }
}

// Runs once both pieces have settled in their exchanged cells. A match leads to STAGE_STATE_MATCH,
// otherwise the swap is undone, or left standing without costing a move when g_Match_Move_DEV is
// 1.
void Stage::Step_Change() {
    if (!CHK_Match_Ready() || !m_Touch_Slot || !m_Change_Slot) return;
    CBlock* in_touch = m_Touch_Slot->Get_Block();
    CBlock* in_change = m_Change_Slot->Get_Block();
    // Both swapped pieces are marked before Match runs, so the mark is already there when it looks
    // at them.
    if (in_touch) in_touch->Set_Bomb_Make_Base(1);
    if (in_change) in_change->Set_Bomb_Make_Base(1);
    if (Match()) {
        m_State = STAGE_STATE_MATCH;
        // Only the advance figure changes here. With 12 moves left, 11 is passed now, and the
        // count itself drops to 11 in Close_Turn.
        m_Scene->Set_Moves_Pre(m_Scene->Get_Moves() - 1);
    } else if (g_Match_Move_DEV == 1) {
        Return_To_Play();
    } else {
        m_State = STAGE_STATE_CHANGE_BACK;
        // in_change is the piece the player first touched, since Touch_Move has already exchanged
        // the slots. It goes home to m_Touch_Slot and gets On_Change(1), the same argument it was
        // given on the way out.
        if (in_change) in_change->Set_Slot(m_Touch_Slot, false);
        if (in_touch) in_touch->Set_Slot(m_Change_Slot, false);
        if (in_change) in_change->On_Change(1);
        if (in_touch) in_touch->On_Change(0);
    }
}

// The undone swap ends here without passing through Close_Turn, so it costs no move.
void Stage::Step_Change_Back() {
    if (CHK_Match_Ready()) Return_To_Play();
}

// Match is called every frame so that pieces falling into new runs carry on the same turn. The
// turn closes only when the board is ready, the scene has no wait or explosion, and the short
// delay is over.
void Stage::Step_Match(float dt) {
    Match();
    if (!CHK_Match_Ready()) return;
    // Touch_Move raises this flag once per swap, so the combo effect appears once, when the board
    // first comes to rest.
    if (m_Combo_Effect) {
        m_Combo_Effect = 0;
        m_Scene->Set_Effect_Combo(g_SOUND_BLOCK_COMBO);
    }
    if (m_Scene->Get_Match_Ready_Wait() || m_Scene->Get_Explosion()) return;
    // Touch_Move starts this at -0.05, and only frames that pass the checks above count towards
    // it. The tutorial does not wait for it.
    m_Delay_Match_Run += dt;
    if (m_Delay_Match_Run >= 0 || m_Scene->Is_Tutorial()) Close_Turn();
}

// The order decides the outcome: ice or rock is added first, then the goal is checked, then the
// move is paid for, and only then can the stage fail.
void Stage::Close_Turn() {
    const uint8_t t = g_Resource.Get_Map_Target_Type(0);
    if (t == 40) m_Slot_Mgr.Make_ICE(static_cast<uint8_t>(m_Area_Index));
    if (t == 90 || t == 91) Make_Rock();
    if (m_Scene->Target_Complete()) {
        Set_State(STAGE_STATE_SUCCESS);
        if (g_MUSIC_TYPE == 2) {
            g_MUSIC_TYPE = 0;
            g_Resource.Stop_Music("MUSIC_PLAY.mp3");
        }
    }
    bool spent = false;
    // A turn made with an item costs no move. The flag is used up here, and spent stays false so
    // that CHK_Bomb_Time can tell the two cases apart.
    if (m_Scene->Get_Item_Used() == 1) {
        m_Scene->Set_Item_Used(0);
    } else {
        m_Scene->Set_Moves(m_Scene->Get_Moves() - 1, false);
        spent = true;
        const int32_t stage = g_Info.Get_Stage_Select();
        if (stage >= 0 && stage < Info::STAGE_COUNT) {
            const uint16_t s = static_cast<uint16_t>(stage);
            const uint16_t n = g_Info.Get_Map_Move_Count(s);
            // The per-stage counter stops at 65535 instead of wrapping to 0.
            if (n < 0xFFFF) g_Info.Set_Map_Move_Count(s, static_cast<uint16_t>(n + 1));
        }
    }
    // Success has already changed the state. Leaving here lets a goal reached with the last move
    // count as a win, although the move count is now 0.
    if (m_State != STAGE_STATE_MATCH) return;
    if (m_Scene->Get_Moves() <= 0 || CHK_Bomb_Time(spent)) {
        Set_State(STAGE_STATE_FAIL);
        g_MUSIC_TYPE = 0;
        g_Resource.Stop_Music("MUSIC_PLAY.mp3");
    } else {
        Return_To_Play();
    }
}

// The end bonus sets off one resting special a step, scanning from the top column down; before
// the moves are spent only free pieces (no fixed piece, no cover) go off. True when one went off.
bool Stage::Fire_Idle_Special(Area* area, bool free_only) {
    for (int col = MAP_COLS - 1; col >= 0; --col) {
        for (int row = 0; row < MAP_ROWS; ++row) {
            Slot* s = area->Get_Slot(static_cast<uint8_t>(col), static_cast<uint8_t>(row), false);
            CBlock* b = s ? s->Get_Block() : nullptr;
            if (!b || (free_only && (b->Get_Fix() == 1 || b->Get_Overlap_Kind() != 0))) continue;
            // Plain pieces and waiting timers are passed over, and the next test skips pieces
            // already matched or busy, so one special is not set off twice.
            if (b->Get_Bomb() == BLOCK_BOMB_NONE || b->Get_Bomb() == BLOCK_BOMB_TIME_WAIT) continue;
            if (b->Get_Match() != BLOCK_MATCH_STATE_NONE || b->Get_State() != BLOCK_STATE_NONE) continue;
            // Returning after one piece lets the caller's timer space the explosions out.
            b->Set_Match(BLOCK_MATCH_STATE_DEL);
            if (free_only) eng::log("pSlot->Get_Block()->Set_Match(BLOCK_MATCH_STATE_DEL) => %d", Cell_Index(col, row));
            return true;
        }
    }
    return false;
}

// Clears the free specials one by one, then waits for rest and prepares the list of pieces for the
// leftover moves. The timer restarts before the checks, so the test for rest is also made only
// once per interval.
void Stage::Step_Bonus_Bomb(float dt) {
    Match();
    m_Step_Time += dt;
    if (m_Step_Time < 0) return;
    m_Step_Time = -0.15f;
    Area* area = Get_Area();
    if (Fire_Idle_Special(area, true)) return;
    if (!CHK_Match_Ready()) return;
    Set_State(STAGE_STATE_BONUS_MOVE);
    // The list holds plain pointers that Step_Bonus_Move uses later. Neither Refill nor Match runs
    // in that state, so the board is not refilled or matched under the list.
    m_Bonus_Count = m_Bonus_Index = 0;
    for (int col = MAP_COLS - 1; col >= 0; --col) {
        for (int row = 0; row < MAP_ROWS; ++row) {
            Slot* s = area->Get_Slot(static_cast<uint8_t>(col), static_cast<uint8_t>(row), false);
            CBlock* b = s ? s->Get_Block() : nullptr;
            if (!b || b->Get_Fix() == 1 || b->Get_Overlap_Kind() != 0) continue;
            // Only colour pieces can become line specials; the goal pieces stay what they are.
            if (!Is_Colour_Kind(b->Get_Kind()) && !Is_Timer_Kind(b->Get_Kind())) continue;
            if (m_Bonus_Count < BONUS_MAX) m_Bonus_List[m_Bonus_Count++] = b;
        }
    }
    // Exchanges each entry with a random one so that the bonus does not follow the scan order. An
    // empty list skips the loop, and with it the division by zero.
    for (int m = 0; m < m_Bonus_Count; ++m) {
        const int j = static_cast<int>(eng::lrand48() % m_Bonus_Count);
        CBlock* t = m_Bonus_List[m];
        m_Bonus_List[m] = m_Bonus_List[j];
        m_Bonus_List[j] = t;
    }
}

// Spends one move per step of 0.1 and sends a bonus effect to the next listed piece. With 5 moves
// and 3 pieces, five steps run and the last two only lower the count. The state then waits for the
// effects to finish.
void Stage::Step_Bonus_Move(float dt) {
    m_Step_Time += dt;
    if (m_Step_Time < 0) return;
    m_Step_Time = -0.1f;
    if (m_Scene->Get_Moves() > 0) {
        m_Scene->Set_Moves(m_Scene->Get_Moves() - 1, false);
        if (m_Bonus_Index < m_Bonus_Count) {
            CBlock* b = m_Bonus_List[m_Bonus_Index];
            // The camera offset turns a board position into a scene position, the reverse of what
            // the touch handlers do.
            m_Scene->Set_Effect_Bonus(m_Bonus_Index, b->Get_Pos_X() + m_Camera_X, b->Get_Pos_Y() + m_Camera_Y);
            ++m_Bonus_Index;
        }
    } else if (!m_Scene->CHK_Effect_Bonus()) {
        Set_State(STAGE_STATE_BONUS_END);
    }
}

// Sets off the remaining specials, now including fixed and covered pieces, and continues through
// the runs that follow.
void Stage::Step_Bonus_End(float dt) {
    Match();
    m_Step_Time += dt;
    if (m_Step_Time < 0) return;
    m_Step_Time = -0.15f;
    if (Fire_Idle_Special(Get_Area(), false)) return;
    if (CHK_Match_Ready() && !m_Scene->Get_Match_Ready_Wait() && !m_Scene->Get_Explosion()) {
        // From here Touch_Down can skip the dance; otherwise the result waits until
        // m_Sound_Time_Dance is back at 0.
        m_Bonus_End = 1;
        if (m_Sound_Time_Dance == 0 && m_State != STAGE_STATE_RESULT) Set_State(STAGE_STATE_RESULT);
    } else {
        m_Bonus_End = 0;
    }
}

// Removes one obstacle per step from the area being left, then calls Next_Area once a full scan
// finds none. A null area skips the scan and moves on directly.
void Stage::Step_Area_Clear(float dt) {
    Match();
    m_Step_Time += dt;
    if (m_Step_Time < 0) return;
    m_Step_Time = -0.1f;
    Area* area = Get_Area(m_Area_Move_Index);
    for (int col = MAP_COLS - 1; col >= 0 && area; --col) {
        for (int row = 0; row < MAP_ROWS; ++row) {
            Slot* s = area->Get_Slot(static_cast<uint8_t>(col), static_cast<uint8_t>(row), false);
            CBlock* b = s ? s->Get_Block() : nullptr;
            if (!b) continue;
            // A cover is tested before the piece beneath it. A static piece under glass therefore
            // takes two steps: the first removes the glass, the second marks the piece for
            // deletion.
            if (Is_Glass_Cover(b->Get_Overlap_Kind())) {
                b->Set_Life(1);
                m_Scene->Set_Effect_Part(110, b->Get_Pos_X(), b->Get_Pos_Y(), static_cast<uint8_t>(b->Get_Life()));
                b->Set_Fix(0);
                b->Set_Overlap_Kind(0);
                g_SOUND_GLASS_CAP_BREAK = 1;
                return;
            }
            if (b->Get_Kind() == BLOCK_KIND_STATIC) {
                b->Set_Life(1);
                b->Set_Match(BLOCK_MATCH_STATE_DEL);
                return;
            }
            if (b->Get_Overlap_Kind() == BLOCK_KIND_CAGE) {
                m_Scene->Set_Effect_Part(120, b->Get_Pos_X(), b->Get_Pos_Y(), 1);
                b->Set_Fix(0);
                b->Set_Overlap_Kind(0);
                g_SOUND_RIBBON_BREAK = 1;
                return;
            }
        }
    }
    Next_Area();
}

// ---------------------------------------------------------------- boosters

namespace {

// Armed means chosen for this stage and still in stock; the count alone is not enough.
bool Color_Armed() { return g_Info.Get_Item_Color_CHK() && g_Info.Get_Item_Color_Count() > 0; }
bool Move_Armed() { return g_Info.Get_Item_Move_CHK() && g_Info.Get_Item_Move_Count() > 0; }
bool Special_Armed() { return g_Info.Get_Item_Special_CHK() && g_Info.Get_Item_Special_Count() > 0; }

// Index 0 is the colour booster and 1 the moves booster. Make_Boosters, m_Item_Sprite and
// m_Item_Star use the same numbering; the special booster has no picture here.
const char* const kBooster_Frame[2] = {"block_jelly_special.png", "icon_moves5.png"};

}  // namespace

// What an armed booster shows when play starts, made hidden while the stage loads.
void Stage::Make_Boosters() {
    const bool armed[2] = {Color_Armed(), Move_Armed()};
    for (int i = 0; i < 2; ++i) {
        if (armed[i]) Booster_Sprite(i)->setVisible(false);
    }
}

// Returns the existing sprite or builds it together with its hidden star. Start_Boosters can thus
// ask for a sprite even when Make_Boosters did not prepare one.
eng::Sprite* Stage::Booster_Sprite(int i) {
    if (auto* s = static_cast<eng::Sprite*>(m_Item_Sprite[i].get())) return s;
    eng::Sprite* s = eng::Sprite::withFrame(kBooster_Frame[i]);
    s->setAnchor(0.5f, 0.5f);
    m_Scene->addChild(s, 100, i + 1);
    m_Item_Sprite[i] = eng::Weak<eng::Node>(s);
    eng::Skeleton* star = eng::Skeleton::make("common_ui.json", "common_ui.atlas", 1.0f);
    star->setAnchor(0.5f, 0.5f);
    star->setVisible(false);
    m_Scene->addChild(star, 999);
    m_Item_Star[i] = eng::Weak<eng::Node>(star);
    return s;
}

// Runs on each Set_State to PLAY, but clearing the armed flags makes later calls do nothing more
// than reset m_Item_Fly.
void Stage::Start_Boosters() {
    const bool color = Color_Armed();
    const bool move = Move_Armed();
    const bool special = Special_Armed();
    const int n = (color ? 1 : 0) + (move ? 1 : 0) + (special ? 1 : 0);
    // Moves the start 35 to the left per armed booster, the special one included: 205 for one, 170
    // for two, 135 for three.
    const float x0 = 240.0f - n * 35.0f;
    m_Item_Fly = 0;
    int k = 0;
    bool flying = false;
    auto landing = [this](eng::Node* node) { Callback_Effect_Item_Create(node); };
    if (color) {
        g_Info.Set_Item_Color_CHK(false);
        g_Info.Set_Item_Color_Count(g_Info.Get_Item_Color_Count() - 1);
        m_Item_Block = Find_Item_Make();
        if (m_Item_Block) {
            eng::Sprite* s = Booster_Sprite(0);
            s->setVisible(true);
            s->setPosition(x0, 400);
            s->setScale(3.7f);
            // The flight ends in scene coordinates, so the camera offset is added to the piece's
            // board position.
            const eng::Vec2 to(m_Item_Block->Get_Pos_X() + m_Camera_X, m_Item_Block->Get_Pos_Y() + m_Camera_Y);
            s->runAction(
                eng::seq({eng::par({eng::easeIn(eng::scaleTo(0.7f, 1.0f), 0.5f), eng::easeIn(eng::moveTo(0.7f, to), 0.5f)}),
                          eng::callN(landing)}));
            ++k;
            flying = true;
        }
    }
    if (move) {
        g_Info.Set_Item_Move_CHK(false);
        g_Info.Set_Item_Move_Count(g_Info.Get_Item_Move_Count() - 1);
        eng::Sprite* s = Booster_Sprite(1);
        s->setVisible(true);
        s->setPosition(x0, 400);
        // Scale 0 keeps the icon unseen until its turn. If the colour booster is flying, k is 1
        // and this one waits 0.5; alone it starts at once.
        s->setScale(0.0f);
        s->runAction(eng::seq(
            {eng::wait(k * 0.5f), eng::scaleTo(0.01f, 3.7f),
             eng::par({eng::easeIn(eng::scaleTo(0.7f, 1.0f), 0.5f), eng::easeIn(eng::moveTo(0.7f, eng::Vec2(423, 755)), 0.5f)}),
             eng::callN(landing)}));
        ++k;
        flying = true;
    }
    if (special) {
        g_Info.Set_Item_Special_CHK(false);
        g_Info.Set_Item_Special_Count(g_Info.Get_Item_Special_Count() - 1);
    }
    if (n > 0) g_Info.Save();
    // The turn steps pause in STAGE_STATE_ITEM while something flies. If only the special booster
    // was armed, nothing flies and the state stays PLAY.
    if (flying) {
        m_State = STAGE_STATE_ITEM;
        m_Item_Fly = 1;
    }
}

// ---------------------------------------------------------------- touches

Slot* Stage::Touch_Down(eng::Vec2 point) {
    // A touch during the closing dance jumps to the result. The state is then no longer PLAY, so
    // the same touch goes no further and returns null.
    if (m_Bonus_End == 1 && m_State != STAGE_STATE_RESULT) {
        g_Resource.Stop_Music("MUSIC_DANCE.mp3");
        Set_State(STAGE_STATE_RESULT);
    }
    if (m_Run != 1 || m_State != STAGE_STATE_PLAY || !m_Scene) return nullptr;
    g_Score_Combo = 0;
    g_SOUND_BLOCK_COMBO = 0;
    // Turns the scene point into board coordinates. With the camera at (100, 50), a touch at (340,
    // 450) becomes (240, 400).
    point = point - eng::Vec2(m_Camera_X, m_Camera_Y);
    m_Touch_Slot = m_Change_Slot = nullptr;
    m_Touch_Ready = 0;
    Slot* found = nullptr;
    Area* area = Get_Area();
    if (m_Scene->Get_Moves() > 0 && area) {
        area->Touch_Down(point);
        found = area->Collision_Slot(point);
        // The hit cell is returned even if its piece cannot be swapped; only a movable piece arms
        // m_Touch_Ready for Touch_Move.
        if (found) {
            m_Scene->Effect_Direction_Reset();
            m_Scene->Set_Item_Used(0);
            if (found->Get_Block() && found->Get_Block()->CHK_Change()) {
                m_Touch_Slot = found;
                m_Touch_Ready = 1;
                area->Reset_Slot_Empty();
                Find_Match_Reset();
            }
        }
    }
    for (int i = 0; i < m_Block_Total; ++i) {
        if (m_Blocks[i]->Get_State() == BLOCK_STATE_NONE) m_Blocks[i]->Touch_Down(point);
    }
    return found;
}

// Starts the swap when the finger enters a neighbouring cell, and settles at once what two
// specials make together. Step_Change takes over when the pieces have arrived.
void Stage::Touch_Move(eng::Vec2 point) {
    if (m_Run != 1 || m_State != STAGE_STATE_PLAY || !m_Scene) return;
    point = point - eng::Vec2(m_Camera_X, m_Camera_Y);
    Area* area = Get_Area();
    if (!area) return;
    area->Touch_Move(point);
    // Only a neighbour entered by this move starts a swap; the cells of an earlier swap do not.
    bool entered = false;
    if (m_Scene->Get_Moves() > 0 && m_Touch_Slot && m_Touch_Ready == 1) {
        const int col = m_Touch_Slot->Get_Col(), row = m_Touch_Slot->Get_Row();
        // The four offsets are the direct neighbours, so a diagonal drag starts nothing until it
        // enters one of them.
        const int dc[4] = {0, 0, 1, -1}, dr[4] = {-1, 1, 0, 0};
        m_Change_Slot = nullptr;
        for (int k = 0; k < 4; ++k) {
            Slot* s = area->Get_Slot(static_cast<uint8_t>(col + dc[k]), static_cast<uint8_t>(row + dr[k]), false);
            if (s && s->Get_Block() && s->Get_Block()->CHK_Change() && s->Collision(point)) {
                m_Change_Slot = s;
                entered = true;
                break;
            }
        }
    }
    if (entered && m_Change_Slot->Get_Block() && m_Touch_Slot->Get_Block()) {
        m_Scene->Effect_Direction_Reset();
        // Disarms the touch, so one press gives one swap however far the finger travels.
        m_Touch_Ready = 0;
        m_State = STAGE_STATE_CHANGE;
        m_Delay_Match_Run = -0.05f;
        m_Combo_Effect = 1;
        for (int i = 0; i < MAP_CELLS; ++i) {
            m_Mini_Empty[i] = 1;
            m_Mini_Board[i] = 0;
        }
        // A is the neighbour's piece and B the one the player touched. After the next two calls B
        // stands in the cell it was dragged to, which is where combined effects are placed.
        CBlock* A = m_Change_Slot->Get_Block();
        CBlock* B = m_Touch_Slot->Get_Block();
        A->Set_Slot(m_Touch_Slot, false);
        B->Set_Slot(m_Change_Slot, false);
        // Read before the branches below, which overwrite the bombs of A and B.
        const uint8_t a = A->Get_Bomb(), b = B->Get_Bomb();
        const bool a_line = a == BLOCK_BOMB_LINE_COL || a == BLOCK_BOMB_LINE_ROW;
        const bool b_line = b == BLOCK_BOMB_LINE_COL || b == BLOCK_BOMB_LINE_ROW;
        if (a == BLOCK_BOMB_KIND && b == BLOCK_BOMB_KIND) {
            A->Set_Bomb(BLOCK_BOMB_NONE);
            B->Set_Bomb(BLOCK_BOMB_KIND_EXPLOSION);
            A->On_Change(0);
            B->On_Change(1);
            A->Set_Match(BLOCK_MATCH_STATE_DEL);
            B->Set_Match(BLOCK_MATCH_STATE_DEL);
        } else if (a == BLOCK_BOMB_KIND) {
            // The kind bomb takes on its partner's kind and remembers the partner's bomb as its
            // target. Swapped with a row-line piece, it gets that piece's kind and
            // BLOCK_BOMB_LINE_ROW. A partner that fails the check sets the colour-bomb flag
            // instead.
            if (B->CHK_Match_Kind_Bomb()) {
                A->Set_Kind(B->Get_Kind());
                A->Set_Target_Bomb(B->Get_Bomb());
            } else {
                A->Set_CHK_Color_Bomb(true);
            }
            A->On_Change(0);
            B->On_Change(1);
            eng::log("pBlock_A->Get_Bomb() == BLOCK_BOMB_KIND");
        } else if (b == BLOCK_BOMB_KIND) {
            if (A->CHK_Match_Kind_Bomb()) {
                B->Set_Kind(A->Get_Kind());
                B->Set_Target_Bomb(A->Get_Bomb());
            } else {
                B->Set_CHK_Color_Bomb(true);
            }
            A->On_Change(0);
            B->On_Change(1);
            eng::log("pBlock_B->Get_Bomb() == BLOCK_BOMB_KIND");
        } else if (a != BLOCK_BOMB_NONE && b != BLOCK_BOMB_NONE &&
                   ((a_line && b_line) || (a_line && b == BLOCK_BOMB_TIME) || (a == BLOCK_BOMB_TIME && b_line) ||
                    (a == BLOCK_BOMB_TIME && b == BLOCK_BOMB_TIME))) {
            uint8_t combined;
            // Two lines give the small cross, two timers the big timer, and a line with a timer
            // the big cross, whichever of the two was dragged.
            if (a_line && b_line) {
                combined = BLOCK_BOMB_SMALL_CROSS;
            } else if (a == BLOCK_BOMB_TIME && b == BLOCK_BOMB_TIME) {
                combined = BLOCK_BOMB_TIME_BIG;
            } else {
                combined = BLOCK_BOMB_BIG_CROSS;
            }
            // These calls must come before A's bomb is cleared and B's replaced. For two timers
            // only B is reported.
            if (combined == BLOCK_BOMB_TIME_BIG) {
                CHK_Target_Bomb(B, b);
            } else {
                CHK_Target_Bomb(A, a);
                CHK_Target_Bomb(B, b);
            }
            // A gives up its bomb and is deleted, so the pair leaves a single combined bomb on B.
            A->Set_Bomb(BLOCK_BOMB_NONE);
            A->Set_Match(BLOCK_MATCH_STATE_DEL);
            B->Set_Bomb(combined);
            A->On_Change(0);
            B->On_Change(1);
        } else {
            A->On_Change(0);
            B->On_Change(1);
        }
    }
    for (int i = 0; i < m_Block_Total; ++i) {
        if (m_Blocks[i]->Get_State() == BLOCK_STATE_NONE) m_Blocks[i]->Touch_Move(point);
    }
}

// Lets Step_Play search for a move again after a press that started no swap. Once a swap has begun
// the state is no longer PLAY, and the release is ignored.
void Stage::Touch_Up(eng::Vec2 point) {
    if (m_Run != 1 || m_State != STAGE_STATE_PLAY) return;
    point = point - eng::Vec2(m_Camera_X, m_Camera_Y);
    m_Find_Match_Show = 0;
    m_Find_Match_CHK = 0;
    if (Area* area = Get_Area()) area->Touch_Up(point);
    for (int i = 0; i < m_Block_Total; ++i) {
        if (m_Blocks[i]->Get_State() == BLOCK_STATE_NONE) m_Blocks[i]->Touch_Up(point);
    }
}

// Refreshes the board and clears the touch and hint state. With STAGE_STATE_NONE, Process still
// steps the pieces but runs no turn step and no refill until another state is set.
void Stage::ReStart() {
    Refresh(1);
    m_State = STAGE_STATE_NONE;
    m_Run = 1;
    m_Time = 60.0f;
    m_Touch_Slot = m_Change_Slot = nullptr;
    m_Find_Match_CHK = 0;
    m_Find_Match_Show = 0;
    m_Find_Match_Time = 0;
    m_Hint_Count = -3;
    for (int i = 0; i < MAP_CELLS; ++i) {
        m_Mini_Empty[i] = 1;
        m_Mini_Board[i] = 0;
    }
}
