// Specials on the piece's side: their look, the special-making marks, the damage a piece does to
// the obstacles beside it, and the piece tests that matching, hint, shuffle and items use.
//
// Three steps are where specials take effect: Make_Bomb_End (a run's base becomes its special),
// Boom_End (a special goes off) and Change_Arrival (a special swapped into place). What a special
// clears is decided by the host's effects, which call back into the hit tests below.
#include "Area.h"
#include "Board_Globals.h"
#include "Board_Sprites.h"
#include "CBlock.h"
#include "CResource.h"
#include "Slot.h"
#include "Stage.h"
#include "Stage_Host.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"

namespace {

const std::string kSpecial_Json = "game_ui.json", kSpecial_Atlas = "game_ui.atlas";

}  // namespace

// The returned skeleton carries one reference that belongs to the caller, who must release it once
// something else holds it. Make_Bomb does so after adding it to m_SPR.
eng::Skeleton* CBlock::Make_Special_Animation() {
    eng::Skeleton* s = Board_Sprites::Make_Skeleton(kSpecial_Json, kSpecial_Atlas);
    s->retain();
    return s;
}

// The same two file names go in as in Make_Special_Animation, so a skeleton is kept under the
// files it was made from.
void CBlock::Keep_Special_Animation(eng::Skeleton* animation) {
    Board_Sprites::Keep_Skeleton(animation, kSpecial_Json, kSpecial_Atlas);
}

// Changes what the piece is, while Make_Bomb changes how it looks, so a special needs both. The
// cell is told only when the value really differs, but the match pass is told on every call.
void CBlock::Set_Bomb(uint8_t special) {
    if (m_Bomb != special && m_Slot) m_Slot->Changed();
    m_Bomb = special;
    Look_Changed();
    // A timer piece stops being one as soon as a special is set on it: it takes the plain kind
    // that Get_Kind_Ex gives for its colour.
    if (Is_Timer_Kind(m_Kind)) {
        eng::log("Set_Bomb : BLOCK_KIND_BOMB");
        Set_Kind(Get_Kind_Ex());
    }
}

// Draws the special already stored in m_Bomb, so Set_Bomb has to come first. Without a main
// picture it does nothing.
void CBlock::Make_Bomb() {
    if (!m_SPR) return;
    m_SPR->setRotation(0);
    if (m_Bomb == BLOCK_BOMB_KIND) {
        eng::log("종류폭탄 효과 [%d, %d]", m_Kind, m_Bomb);
        // The skeleton is attached once and then stays with the picture. Later calls skip this
        // block and only restart the animation and show it, so the child is never added twice.
        if (!m_ANI_Special) {
            m_ANI_Special = m_Stage ? m_Stage->Take_Special_Animation() : Make_Special_Animation();
            m_ANI_Special->setPosition(26, 26);
            m_SPR->addChild(m_ANI_Special);
            m_ANI_Special->release();  // the piece's picture holds it now
        }
        m_ANI_Special->setAnimation(0, "jellyspecial", true);
        m_ANI_Special->setVisible(true);
    }
    if (m_Label_Count) m_Label_Count->setVisible(false);
    // The frame is looked up by plain colour, so a piece whose kind is still a timer is translated
    // first.
    const int colour = Is_Timer_Kind(m_Kind) ? Get_Kind_Ex() : m_Kind;
    static const std::string special = "block_jelly_special.png";
    const std::string* picture = nullptr;
    switch (m_Bomb) {
        case BLOCK_BOMB_LINE_COL: picture = Colour_Frame_Name(colour, LOOK_VER); break;
        case BLOCK_BOMB_LINE_ROW: picture = Colour_Frame_Name(colour, LOOK_HORI); break;
        case BLOCK_BOMB_TIME: picture = Colour_Frame_Name(colour, LOOK_CIRCLE); break;
        case BLOCK_BOMB_KIND: picture = &special; break;
        default: break;
    }
    // Specials outside the switch leave picture null and the piece keeps the frame it had.
    if (picture) m_SPR->setFrame(*picture);
    // The copy has to follow setFrame, or m_SPR_ANI would go on showing the look from before the
    // special.
    m_SPR_ANI->copyLookFrom(*m_SPR);
    Make_Blank(1.0f);
}

// Records the piece's part in forming a special. While the direction is anything but
// BOMB_MAKE_STAY, CHK_Box_Match refuses the piece.
void CBlock::Set_Bomb_Make_Direction(uint8_t direction, float target, bool automatic) {
    Refresh_Position();
    m_Bomb_Make_Direction = direction;
    Look_Changed();
    m_Bomb_Make_Target = target;
    m_Auto_Move = automatic ? 1 : 0;
}

// ---------------------------------------------------------------- where specials take effect

namespace {

// Points for forming a special, used both for the score and, on target type 10, for the target
// count. Anything not listed is worth 10.
int Special_Bonus(uint8_t special) {
    switch (special) {
        case BLOCK_BOMB_LINE_COL:
        case BLOCK_BOMB_LINE_ROW: return 50;
        case BLOCK_BOMB_TIME: return 100;
        case BLOCK_BOMB_KIND: return 200;
        default: return 10;
    }
}

}  // namespace

// Turns the run's base piece into the special stored in m_Bomb and puts it back to rest. For a row
// rocket, Special_Bonus gives 50: the score rises by 50, the number 50 is shown at the piece, and
// on target type 10 the target count also gets 50.
void CBlock::Make_Bomb_End() {
    Set_Slot_Match();
    m_Time = 0.0f;
    Make_Bomb();
    Change_State(BLOCK_STATE_NONE);
    g_Resource.Play_Sound("SOUND_BLOCK_CHANGE_BOMB.wav");
    Stage_Host* host = Host();
    const float cx = m_Stage ? m_Stage->Get_Camera_X() : 0.0f;
    const float cy = m_Stage ? m_Stage->Get_Camera_Y() : 0.0f;
    if (host) {
        host->Set_Effect_Circle(m_Pos_X, m_Pos_Y, 1.0f, 0.25f);
        host->Set_Effect_Twinkle(m_Pos_X, m_Pos_Y, 5);
        // The animation is given the position shifted by the camera, while the circle and the
        // twinkle above take the board position as it is. With no stage the shift is zero.
        host->Set_Effect_ANI(0, m_Pos_X + cx, m_Pos_Y + cy, 1.0f);
    }
    const int32_t bonus = Special_Bonus(m_Bomb);
    Report_Score(bonus);
    Show_Score_Number(m_Pos_X, m_Pos_Y, bonus);
    const uint8_t t = g_Resource.Get_Map_Target_Type(0);
    if (t == 10 && host) host->Set_Target_Count(bonus, m_Kind);
    // The bonus is what a new special is worth on a score stage; the report below adds nothing
    // more (a pooled piece's last removal score is no part of this one).
    m_Score_Del = 0;
    if (t == 10 || Is_Colour_Kind(t)) CHK_Block_Fly(true, false);
    // Forming a special uses up the ribbon cage: the piece is no longer fixed and its cover goes.
    // The sound is only flagged here, not played.
    if (m_Overlap_Kind == BLOCK_KIND_CAGE) {
        if (host) host->Set_Effect_Part(120, m_Pos_X, m_Pos_Y, 1);
        Change_Fix(0);
        Set_Overlap_Kind(0);
        g_SOUND_RIBBON_BREAK = 1;
    }
}

// Fires the special in m_Bomb. The position is copied first and the effects are started before the
// state changes, so they are handed the piece while it is still the one that fired. A round bomb
// and a colour bomb stay on the board after this call; the other listed specials go free at once.
void CBlock::Boom_End() {
    Set_Slot_Match();
    Stage_Host* host = Host();
    const float x = m_Pos_X, y = m_Pos_Y;
    const float sx = x + (m_Stage ? m_Stage->Get_Camera_X() : 0.0f);
    const float sy = y + (m_Stage ? m_Stage->Get_Camera_Y() : 0.0f);
    switch (m_Bomb) {
        case BLOCK_BOMB_LINE_COL:
        case BLOCK_BOMB_LINE_ROW:
            if (host) {
                host->Set_Effect_Circle(x, y, 1.0f, 0.25f);
                host->Set_Effect_Arrow(x, y, this, 0.4f, 0, -1);
            }
            Set_State(BLOCK_STATE_FREE);
            g_Resource.Play_Sound("SOUND_BLOCK_EXPLOSION_LINE.wav");
            break;
        case BLOCK_BOMB_TIME:
            if (m_SPR) {
                // The picture swells to 1.1, shrinks to nothing, waits and returns to full size,
                // 0.5 seconds in all, because the piece survives this first blast.
                m_SPR->runAction(
                    eng::seq({eng::scaleTo(0.1f, 1.1f), eng::scaleTo(0.1f, 0.0f), eng::wait(0.2f), eng::scaleTo(0.1f, 1.0f)}));
            }
            Make_Blank(0.15f);
            if (host) {
                host->Set_Effect_Circle(x, y, 1.0f, 0.25f);
                // m_Bomb_Time_Big widens the blast. At 0 the explosion gets 2.0 and the animation
                // 1.5; after a BLOCK_BOMB_TIME_BIG swap has set it to 1, they get 3.0 and 2.5.
                host->Set_Effect_Explosion(x, y, this, m_Bomb_Time_Big + 2.0f);
                host->Set_Effect_ANI(1, sx, sy, m_Bomb_Time_Big + 1.5f);
            }
            g_Resource.Play_Sound("SOUND_BLOCK_EXPLOSION_BOMB.wav");
            m_Time_Bomb = -1.0f;
            // From here CHK_Match, CHK_Matching, CHK_Explosion, CHK_Lightning and CHK_Box_Match
            // all refuse the piece, so it neither joins a run nor passes as an ordinary target
            // while armed.
            Set_Bomb(BLOCK_BOMB_TIME_WAIT);
            // Armed: it keeps falling or rests, and blasts again after a second at rest.
            Change_State(m_Move == 1 ? BLOCK_STATE_MOVE : BLOCK_STATE_NONE);
            break;
        // The second blast of a round bomb. m_Bomb_Time_Big was not reset after the first, so both
        // have the same size; this time the piece goes free.
        case BLOCK_BOMB_TIME_WAIT:
            if (host) {
                host->Set_Effect_Circle(x, y, 1.0f, 0.25f);
                host->Set_Effect_Explosion(x, y, this, m_Bomb_Time_Big + 2.0f);
                host->Set_Effect_ANI(1, sx, sy, m_Bomb_Time_Big + 1.5f);
            }
            Set_State(BLOCK_STATE_FREE);
            g_Resource.Play_Sound("SOUND_BLOCK_EXPLOSION_BOMB.wav");
            break;
        // The colour bomb is not freed here. It enters the core state and stays on the board while
        // its effect runs.
        case BLOCK_BOMB_KIND:
            if (host) host->Set_Effect_Core(this);
            Change_State(BLOCK_STATE_CORE);
            g_Resource.Play_Sound("SOUND_BLOCK_EXPLOSION_COLOR.wav");
            break;
        case BLOCK_BOMB_SMALL_CROSS:
            if (host) host->Set_Effect_Small_Cross(x, y, this, false);
            Set_State(BLOCK_STATE_FREE);
            g_Resource.Play_Sound("SOUND_BLOCK_EXPLOSION_LINE.wav");
            break;
        case BLOCK_BOMB_BIG_CROSS:
            // The special is changed before the effect receives the piece, so an effect that asks
            // Get_Bomb finds BLOCK_BOMB_TIME and not the cross.
            Set_Bomb(BLOCK_BOMB_TIME);
            if (host) host->Set_Effect_Big_Cross(x, y, this);
            Set_State(BLOCK_STATE_FREE);
            break;
        case BLOCK_BOMB_KIND_EXPLOSION:
            if (host) host->Set_Effect_ANI(4, x, y, 1.0f);
            Set_State(BLOCK_STATE_FREE);
            g_Resource.Play_Sound("SOUND_BLOCK_EXPLOSION_COLOR.wav");
            break;
        default:
            // A piece set to fire with nothing to fire would wait for ever: it leaves as a plain one.
            eng::log("===>> CBlock : special %d fired with no effect; removed as a plain piece", m_Bomb);
            m_Bomb = BLOCK_BOMB_NONE;
            Look_Changed();
            Set_State(BLOCK_STATE_DEL);
            break;
    }
}

// Handles specials that act merely by arriving after a swap. Except for the colour bomb, which
// enters its core state directly, they are marked for removal; the stage is then put in its match
// state with a 0.05 delay. Specials not listed, such as a lone rocket, do nothing here.
void CBlock::Change_Arrival() {
    Stage* stage = m_Stage;
    if (!stage) return;
    switch (m_Bomb) {
        case BLOCK_BOMB_SMALL_CROSS:
        case BLOCK_BOMB_BIG_CROSS:
            Set_Match(BLOCK_MATCH_STATE_DEL);
            stage->Set_State(STAGE_STATE_MATCH);
            stage->Set_Delay_Match_Run(0.05f);
            break;
        case BLOCK_BOMB_KIND:
            // The flag holds back a single arrival: it is cleared and the colour bomb does not
            // fire. The next arrival without the flag does.
            if (m_CHK_Color_Bomb == 1) {
                m_CHK_Color_Bomb = 0;
                break;
            }
            if (Stage_Host* host = Host()) host->Set_Effect_Core(this);
            Set_State(BLOCK_STATE_CORE);
            g_Resource.Play_Sound("SOUND_BLOCK_EXPLOSION_COLOR.wav");
            stage->Set_State(STAGE_STATE_MATCH);
            stage->Set_Delay_Match_Run(0.05f);
            break;
        case BLOCK_BOMB_TIME_BIG:
            // The big bomb becomes an ordinary round bomb with one extra unit of size, which
            // Boom_End adds to its blast: 3.0 in place of 2.0.
            m_Bomb_Time_Big = 1.0f;
            Set_Bomb(BLOCK_BOMB_TIME);
            Set_Match(BLOCK_MATCH_STATE_DEL);
            stage->Set_State(STAGE_STATE_MATCH);
            stage->Set_Delay_Match_Run(0.05f);
            break;
        case BLOCK_BOMB_KIND_EXPLOSION: {
            const uint8_t t = g_Resource.Get_Map_Target_Type(0);
            if (t >= 50 && t <= 59) {
                CHK_Block_Fly(false, true);
                CHK_Block_Fly(false, true);
            }
            Set_Match(BLOCK_MATCH_STATE_DEL);
            stage->Set_State(STAGE_STATE_MATCH);
            stage->Set_Delay_Match_Run(0.05f);
            break;
        }
        default: break;
    }
}

// Runs when the square has gathered, and sends the launcher from the gathering point to a target
// cell chosen by the stage.
void CBlock::Callback_Box_Match(eng::Node* /*node*/) {
    // Cleared before the early returns, so that the piece does not stay pending when there is no
    // host or no target to fly to.
    m_Box_Pending = 0;
    Stage* stage = m_Stage;
    Stage_Host* host = Host();
    if (!stage || !host) return;
    CBlock* target = stage->Find_Item_Block(this);
    if (!target || !target->Get_Slot()) return;
    host->Set_Effect_Box(m_Kind, target->Get_Slot(), m_Center_X, m_Center_Y, m_Boom_Effect);
    Report_Score(70);
    Show_Score_Number(m_Center_X, m_Center_Y, 70);
    const uint8_t t = g_Resource.Get_Map_Target_Type(0);
    // The two target types count differently: type 10 counts the 70 points, type 140 counts one
    // for the launch itself.
    if (t == 10) host->Set_Target_Count(70, m_Kind);
    if (t == 140) host->Set_Target_Count(1, m_Kind);
}

// ---------------------------------------------------------------- obstacle damage

void CBlock::CHK_Slot() {
    // Obstacles do not pass damage on to their neighbours, and neither do pieces under glass or in
    // a cage, tested next. Otherwise one broken obstacle could start a chain through those beside
    // it.
    if (m_Kind == BLOCK_KIND_STATIC || m_Kind == BLOCK_KIND_ROCK || m_Kind == BLOCK_KIND_COOKIE || m_Kind == 145 || m_Kind == 146)
        return;
    if (m_Overlap_Kind == BLOCK_KIND_CAGE || Is_Glass_Cover(m_Overlap_Kind) || !m_Slot || !m_Area) return;
    const int col = m_Slot->Get_Col(), row = m_Slot->Get_Row();
    const int dc[4] = {0, 0, 1, -1}, dr[4] = {-1, 1, 0, 0};
    for (int k = 0; k < 4; ++k) {
        // At column or row 0 the neighbour's -1 becomes 255 in a uint8_t, so this relies on
        // Get_Slot answering null for a cell outside the board.
        Slot* s = m_Area->Get_Slot(static_cast<uint8_t>(col + dc[k]), static_cast<uint8_t>(row + dr[k]), false);
        CBlock* b = s ? s->Get_Block() : nullptr;
        if (!b) continue;
        const uint8_t k2 = b->m_Kind;
        const bool obstacle = k2 == BLOCK_KIND_STATIC || k2 == BLOCK_KIND_COOKIE || k2 == BLOCK_KIND_ROCK || k2 == 145 ||
                              k2 == 146 || Is_Glass_Cover(b->m_Overlap_Kind);
        // Both records must take the entry as new before the hit counts. A cookie touching two
        // pieces cleared by the same shot therefore loses one life, not two. The team is recorded
        // only when the shot was new.
        if (obstacle && b->Add_SPR_Temp(m_SPR_Bomb) && b->Add_Team_Temp(m_Team)) CHK_Slot_Match(b);
    }
}

// One hit on b, which is the neighbour when called from CHK_Slot and this same piece when called
// from Hit. Where lives count, a hit above the last takes one off and the last one marks the
// piece: a rock with 2 lives drops to 1, then is marked for removal.
void CBlock::CHK_Slot_Match(CBlock* b) {
    if (!b) return;
    const uint8_t st = b->m_State;
    // Hits in other states, such as during a swap or a delay, are ignored and cost no life.
    if (st != BLOCK_STATE_NONE && st != BLOCK_STATE_MOVE && st != BLOCK_STATE_BOOM && st != BLOCK_STATE_DEL) return;
    Stage_Host* host = Host();
    // Called before the life is lowered, so the effect gets the count from before the hit: a piece
    // going from 3 to 2 sends 3.
    auto debris = [&](uint8_t kind) {
        if (host) host->Set_Effect_Part(kind, b->m_Pos_X, b->m_Pos_Y, static_cast<uint8_t>(b->m_Life));
    };
    // A piece that survived must not stay in its boom or removal state, so it returns to rest. A
    // moving one is left alone, or it would stop between cells.
    auto back_to_rest = [&]() {
        if (b->m_State != BLOCK_STATE_MOVE) b->Set_State(BLOCK_STATE_NONE);
    };
    if (b->m_Kind == BLOCK_KIND_STATIC) {
        g_SOUND_CAKE_BREAK = 1;
        debris(BLOCK_KIND_STATIC);
        if (b->m_Life <= 1) {
            b->Set_Match(BLOCK_MATCH_STATE_DEL);
        } else {
            b->Set_Life(b->m_Life - 1);
            back_to_rest();
        }
    } else if (b->m_Kind == BLOCK_KIND_COOKIE) {
        g_SOUND_CHIP_BREAK = 1;
        debris(BLOCK_KIND_COOKIE);
        if (b->m_Life <= 1) {
            b->Set_Match(BLOCK_MATCH_STATE_DEL);
            b->Set_CHK_Visible(false);
        } else {
            b->Set_Life(b->m_Life - 1);
            back_to_rest();
        }
    } else if (b->m_Kind >= 145 && b->m_Kind <= 147) {
        // These kinds have no lives to count: a single hit marks them.
        b->Set_Match(BLOCK_MATCH_STATE_DEL);
    } else if (b->m_Kind == BLOCK_KIND_ROCK) {
        debris(BLOCK_KIND_ROCK);
        if (b->m_Life > 1) {
            b->Set_Life(b->m_Life - 1);
            back_to_rest();
            g_SOUND_WAFFLE_BREAK = 1;
            if (m_Stage) m_Stage->Set_Rock_Match(1);
        } else {
            b->Set_Match(BLOCK_MATCH_STATE_DEL);
        }
    } else if (Is_Glass_Cover(b->m_Overlap_Kind)) {
        g_SOUND_GLASS_CAP_BREAK = 1;
        debris(BLOCK_KIND_GLASS);
        if (b->m_Life <= 1) {
            // Under glass, m_Life counts the glass. When it breaks, the piece beneath is uncovered
            // and its removal mark cleared, so it outlives the hit that freed it. Candy is the
            // exception: it is marked at once and the stage matches straight away.
            b->Set_Overlap_Kind(0);
            b->Set_State(BLOCK_STATE_NONE);
            if (b->m_Kind == BLOCK_KIND_CANDY) {
                b->Set_Match(BLOCK_MATCH_STATE_DEL);
                if (m_Stage) m_Stage->Match();
            } else {
                b->Set_Match(BLOCK_MATCH_STATE_NONE);
            }
        } else {
            b->Set_Life(b->m_Life - 1);
            back_to_rest();
        }
    }
}

// An artifact leaves when it stands on a cell with a box. Testing for an empty match mark makes
// this answer true once and not again while the mark stands.
bool CBlock::CHK_Artifact_To_Box() {
    if (m_Kind != BLOCK_KIND_ARTIFACT || !m_Slot || !m_Slot->Get_Box() || m_Match != BLOCK_MATCH_STATE_NONE) return false;
    Set_Match(BLOCK_MATCH_STATE_DEL);
    return true;
}

bool CBlock::CHK_Collision_Rect(const Effect_Shot& shot, uint8_t effect, int32_t team) {
    if (!m_SPR || !m_SPR->boundingBox().intersects(shot.box)) return false;
    // The effect, shot and team are noted even if the hit turns out not to count. CHK_Slot later
    // uses the shot and team to hit the obstacles beside this piece.
    m_Boom_Effect = effect;
    m_SPR_Bomb = shot.id;
    m_Team = team;
    // Seen must be asked before Mark, or no hit would ever be fresh. A rocket of team 3 that
    // overlaps the piece for several frames hits once; another shot of team 3 still returns true,
    // but does not hit while that team is in the record.
    const bool fresh = !shot.Seen(m_Pool_Index) && Add_SPR_Temp(shot.id);
    shot.Mark(m_Pool_Index);
    if (fresh && Add_Team_Temp(team)) Hit();
    return true;
}

// Unlike the rocket test it knows no team: m_Team keeps its earlier value and each new shot may
// hit.
bool CBlock::CHK_Collision_Point(const Effect_Shot& shot, uint8_t effect) {
    if (!m_SPR || !shot.box.contains(m_SPR->position())) return false;
    m_Boom_Effect = effect;
    m_SPR_Bomb = shot.id;
    const bool fresh = !shot.Seen(m_Pool_Index) && Add_SPR_Temp(shot.id);
    shot.Mark(m_Pool_Index);
    if (fresh) Hit();
    return true;
}

// Pieces with damage rules of their own go through CHK_Slot_Match with themselves as the target.
// For the rest only the mark is set, and the removal itself happens elsewhere.
void CBlock::Hit() {
    if (m_Kind == BLOCK_KIND_STATIC || m_Kind == BLOCK_KIND_COOKIE || m_Kind == BLOCK_KIND_ROCK || m_Kind == 145 ||
        m_Kind == 146 || Is_Glass_Cover(m_Overlap_Kind)) {
        CHK_Slot_Match(this);
    } else {
        Set_Match(BLOCK_MATCH_STATE_DEL);
    }
}

// The answer is this piece's own picture, not the other sprite; null means no touch or a picture
// that is absent.
eng::Sprite* CBlock::CHK_Collision(eng::Sprite* other) const {
    if (!m_SPR || !other) return nullptr;
    return m_SPR->boundingBox().intersects(other->boundingBox()) ? m_SPR : nullptr;
}

// ---------------------------------------------------------------- piece tests

bool CBlock::CHK_Match_Kind_Bomb() const {
    // Looks only at kind and special. State, cover and fixing are not tested, so a caller that
    // cares must check them itself.
    return m_Kind < 7 || Is_Timer_Kind(m_Kind) || m_Bomb == BLOCK_BOMB_LINE_COL || m_Bomb == BLOCK_BOMB_LINE_ROW ||
           m_Bomb == BLOCK_BOMB_TIME || m_Bomb == BLOCK_BOMB_KIND;
}

// Accepts the four basic specials at rest. Combined ones, such as the crosses, and an armed round
// bomb are refused.
bool CBlock::CHK_Match_Boom() const {
    if (Is_Glass_Cover(m_Overlap_Kind) || m_Effect_Lightning || Is_Obstacle_Kind(m_Kind) || m_Fix == 1) return false;
    if (m_State != BLOCK_STATE_NONE) return false;
    return m_Bomb == BLOCK_BOMB_LINE_COL || m_Bomb == BLOCK_BOMB_LINE_ROW || m_Bomb == BLOCK_BOMB_TIME ||
           m_Bomb == BLOCK_BOMB_KIND;
}

bool CBlock::CHK_Change() const {
    // Of the obstacles only rock and candy are refused by kind; others are held back from a swap
    // only if m_Fix is 1.
    return !Is_Glass_Cover(m_Overlap_Kind) && m_Kind != BLOCK_KIND_ROCK && m_Kind != BLOCK_KIND_CANDY &&
           m_State == BLOCK_STATE_NONE && m_Fix != 1;
}

bool CBlock::CHK_Refresh() const {
    // Specials, timers, obstacles and covered or caged pieces all fail, which leaves plain pieces
    // at rest.
    return !Is_Glass_Cover(m_Overlap_Kind) && m_Bomb == BLOCK_BOMB_NONE && !Is_Obstacle_Kind(m_Kind) && !Is_Timer_Kind(m_Kind) &&
           m_Overlap_Kind != BLOCK_KIND_CAGE && m_State == BLOCK_STATE_NONE && m_Fix != 1;
}

bool CBlock::CHK_Explosion() const {
    if (m_Bomb == BLOCK_BOMB_TIME_WAIT || (m_Bomb >= BLOCK_BOMB_SMALL_CROSS && m_Bomb <= BLOCK_BOMB_KIND_EXPLOSION)) return false;
    if (m_Kind == BLOCK_KIND_ARTIFACT) return false;
    // Candy can be hit only through its glass; once bare, explosions pass it by.
    if (m_Kind == BLOCK_KIND_CANDY && !Is_Glass_Cover(m_Overlap_Kind)) return false;
    return m_State == BLOCK_STATE_NONE || m_State == BLOCK_STATE_MOVE || m_State == BLOCK_STATE_DELAY;
}

bool CBlock::CHK_Lightning() const {
    if (m_Bomb >= BLOCK_BOMB_TIME_WAIT || m_Effect_Lightning) return false;
    // Wider than CHK_Explosion: a piece in the middle of a swap is accepted too.
    return m_State == BLOCK_STATE_NONE || m_State == BLOCK_STATE_CHANGE || m_State == BLOCK_STATE_MOVE ||
           m_State == BLOCK_STATE_DELAY;
}

bool CBlock::CHK_Box_Match(uint8_t kind) const {
    // The kind is compared with m_Kind itself, without the Get_Kind_Ex fallback of CHK_Match, so a
    // timer piece of the same colour does not complete a square. A caged piece does.
    if (m_Bomb >= BLOCK_BOMB_TIME_WAIT || m_Effect_Lightning || !Is_Colour_Kind(m_Kind) || m_Kind != kind) return false;
    return m_State == BLOCK_STATE_NONE && m_Bomb_Make_Direction == BOMB_MAKE_STAY &&
           (m_Overlap_Kind == 0 || m_Overlap_Kind == BLOCK_KIND_CAGE);
}

bool CBlock::CHK_Able_Rock() const {
    if (!m_Slot || m_Slot->Get_Create() == 1 || m_Overlap_Kind != 0 || m_Bomb != BLOCK_BOMB_NONE) return false;
    // Where the first target type is 91, a rock down to its last life counts along with the plain
    // colours. It may also be fixed, which the last line forbids to a colour piece.
    const bool one_life_waffle = g_Resource.Get_Map_Target_Type(0) == 91 && m_Kind == BLOCK_KIND_ROCK && m_Life == 1;
    if (!Is_Colour_Kind(m_Kind) && !one_life_waffle) return false;
    if (m_State != BLOCK_STATE_NONE) return false;
    return m_Fix != 1 || (m_Kind == BLOCK_KIND_ROCK && m_Life == 1);
}

bool CBlock::CHK_Item_Make() const { return m_Kind != BLOCK_KIND_ARTIFACT && m_State == BLOCK_STATE_NONE; }

// The strict item test: a plain colour piece at rest, with no special, cover, cage or fixing.
// CHK_Item_02 asks for the colour alone.
bool CBlock::CHK_Item() const {
    return !Is_Glass_Cover(m_Overlap_Kind) && m_Kind != BLOCK_KIND_ROCK && m_Kind != BLOCK_KIND_CANDY &&
           m_Kind != BLOCK_KIND_ARTIFACT && m_Overlap_Kind != BLOCK_KIND_CAGE && m_State == BLOCK_STATE_NONE && m_Fix != 1 &&
           m_Bomb == BLOCK_BOMB_NONE && Is_Colour_Kind(m_Kind);
}

bool CBlock::CHK_Item_02() const { return Is_Colour_Kind(m_Kind); }

// True if any one test passes, whatever the state or fixing. The order only decides which line is
// logged: a caged colour piece is logged as normal, not as caged.
bool CBlock::CHK_Item_01() const {
    if (m_Bomb != BLOCK_BOMB_NONE) {
        eng::log("if(Get_Bomb() != BLOCK_BOMB_NONE)");
        return true;
    }
    if (Is_Colour_Kind(m_Kind)) {
        eng::log("BLOCK_KIND_NORMAL");
        return true;
    }
    if (m_Overlap_Kind == BLOCK_KIND_CAGE) {
        eng::log("BLOCK_KIND_CAGE");
        return true;
    }
    if (m_Kind == BLOCK_KIND_COOKIE) {
        eng::log("BLOCK_KIND_COOKIE");
        return true;
    }
    if (m_Kind >= 145 && m_Kind <= 147) {
        eng::log("BLOCK_KIND_MOVE");
        return true;
    }
    if (Is_Glass_Cover(m_Overlap_Kind)) {
        eng::log("BLOCK_KIND_GLASS");
        return true;
    }
    if (m_Kind == BLOCK_KIND_STATIC || m_Kind == BLOCK_KIND_ROCK) {
        eng::log("BLOCK_KIND_STATIC, BLOCK_KIND_ROCK");
        return true;
    }
    return false;
}
