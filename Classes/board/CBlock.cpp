/*
 * Runs one board piece: its pictures, its place in a cell, the hits it remembers, its score and
 * its states. The piece is a small tree, with m_SPR as the root and the other pictures and the
 * count label as children, so moving, scaling or hiding the root carries them along. Pieces are
 * recycled: Take hands one out, Init_Block must run before play, and Keep strips it for the next
 * board. In play, Set_State drives everything: it records the state through Change_State, which
 * tells the stage and the cell, then runs the entry work for that state. Some of that work ends
 * later, in callbacks at the end of sprite actions, so stopping a piece's actions also cancels
 * them.
 */
#include "CBlock.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Area.h"
#include "Board_Globals.h"
#include "Board_Sprites.h"
#include "CResource.h"
#include "Piece_Actions.h"
#include "Slot.h"
#include "Stage.h"
#include "Stage_Host.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"

namespace {

// Picture names made once: a piece changes its picture on every refill, and a name given as text
// would be a string built each time.
const std::string kCakePictures[4] = {"block_cake_01.png", "block_cake_02.png", "block_cake_03.png", "block_cake_04.png"};
// Indexed by lives - 1, like the cakes and boxes: 3 lives show block_cookie_03.png. The bounds
// tested in Set_Life must match these array sizes.
const std::string kCookiePictures[3] = {"block_cookie_01.png", "block_cookie_02.png", "block_cookie_03.png"};
const std::string kBoxPictures[4] = {"block_box_01.png", "block_box_02.png", "block_box_03.png", "block_box_04.png"};
const std::string kMoves1 = "block_moves_01.png", kMoves2 = "block_moves_02.png";
const std::string kGinger = "block_ginger.png", kCandy = "block_candy.png", kRibbon = "block_ribbon.png";
const std::string kWaffle1 = "block_waffle_01.png", kWaffle2 = "block_waffle_02.png";

}  // namespace

CBlock::CBlock() = default;

// Only the root carries a reference of the piece's own, taken in Init_Block; the other pictures
// are held as its children.
CBlock::~CBlock() {
    if (m_SPR) m_SPR->release();
}

namespace {

// As many as the largest board's pool: six areas and a spare one.
const size_t kKeptMax = 7 * 81;

std::vector<CBlock*>& Kept() {
    static std::vector<CBlock*>* kept = new std::vector<CBlock*>();  // lives to the end of the process
    return *kept;
}

const std::string kPink = "block_jelly_pink.png";

}  // namespace

// The last piece kept is the first one out. Either way the caller gets one reference: a new
// piece's own, or the one that was handed to Keep.
CBlock* CBlock::Take() {
    std::vector<CBlock*>& kept = Kept();
    if (kept.empty()) return new CBlock();
    CBlock* b = kept.back();
    kept.pop_back();
    return b;
}

// Takes over the caller's reference: it either stays with the kept piece or is released here, so
// the caller must not use b afterwards.
void CBlock::Keep(CBlock* b) {
    if (!b) return;
    // What only some pieces make (covers, countdowns, colour-bomb animations) goes, so that a
    // kept piece is as a new one; the animations are kept apart.
    for (eng::Node* made : {static_cast<eng::Node*>(b->m_SPR_Overlap), static_cast<eng::Node*>(b->m_Label_Count)}) {
        if (made) made->removeFromParent(true);
    }
    // Must come before the fields are reset, which would lose the pointer.
    if (b->m_ANI_Special) Keep_Special_Animation(b->m_ANI_Special);
    if (b->m_SPR) {
        // The root outlives its removal from the layer because the piece retains it. Stopping the
        // actions matters as some of their callbacks capture the piece, and none may fire while it
        // waits or serves another board.
        b->m_SPR->removeFromParent(true);
        for (eng::Sprite* s : {b->m_SPR, b->m_SPR_ANI, b->m_SPR_Blank}) s->stopAllActions();
    }
    eng::Sprite* const picture = b->m_SPR;
    // Assigning a default base object resets all its fields at once, so a field added to
    // CBlock_Fields is covered without a change here. The root is saved around it, or its retained
    // reference would be lost.
    static_cast<CBlock_Fields&>(*b) = CBlock_Fields();
    b->m_SPR = picture;
    std::vector<CBlock*>& kept = Kept();
    // A piece without a root never went through Init_Block and has nothing worth keeping. The root
    // is put back before this test so that the destructor can release it when the store is full.
    if (kept.size() >= kKeptMax || !b->m_SPR) {
        b->release();
        return;
    }
    kept.push_back(b);
}

int CBlock::Kept_Count() { return static_cast<int>(Kept().size()); }

void CBlock::Init_Block(Stage* stage, eng::Node* layer, eng::Node* /*layer_upper*/, const CBlock* like) {
    m_Stage = stage;
    // A root already there means the piece has been used before: its tree is reset rather than
    // built again, and the root is not retained a second time.
    if (!m_SPR) {
        m_SPR = eng::Sprite::make();
        m_SPR->retain();
        m_SPR_ANI = eng::Sprite::make();
        m_SPR->addChild(m_SPR_ANI, 0);
        m_SPR_Blank = eng::Sprite::make();
        m_SPR->addChild(m_SPR_Blank, 5);
    } else {
        Board_Sprites::Fresh_Look(m_SPR);
        Board_Sprites::Fresh_Look(m_SPR_ANI);
        Board_Sprites::Fresh_Look(m_SPR_Blank);
    }
    // The pool's first piece looks its picture up; the others take it from that one.
    if (like && like->m_SPR) {
        m_SPR->copyLookFrom(*like->m_SPR);
    } else {
        m_SPR->setFrame(kPink);
    }
    if (layer) layer->addChild(m_SPR, 1);
    // Copied only now, once the root has its picture, so both start out the same.
    m_SPR_ANI->copyLookFrom(*m_SPR);
    m_SPR_ANI->setVisible(false);
    m_SPR_Blank->setFrame(static_cast<const eng::SpriteFrame*>(nullptr));
    // Set on each use, because Fresh_Look has put a reused sprite back at 0, 0 with the plain
    // blend.
    m_SPR_Blank->setPosition(26, 26);
    m_SPR_Blank->setBlend(eng::Blend::screen());
    m_SPR_Blank->setVisible(false);
    // The piece starts hidden, with m_Hidden at 1; Set_Slot shows it when it enters a cell of the
    // area being played, and the CREATE state does too.
    Set_Visible(false, false);
}

// Null without a stage, so callers test the result before they use it.
Stage_Host* CBlock::Host() const { return m_Stage ? m_Stage->Get_Scene_Stage() : nullptr; }

// ---------------------------------------------------------------- looks

void CBlock::Set_Kind(uint8_t kind) {
    // BLOCK_KIND_STATIC and BLOCK_KIND_COOKIE have no branch below: their picture depends on the
    // lives and comes from Set_Life, which reads m_Kind and so must be called after this.
    m_Kind = kind;
    Look_Changed();
    // A piece that is a bomb keeps its bomb picture. The return also skips the countdown of a
    // timer and the fixing of a rock, so the order of setting m_Bomb and the kind matters.
    if (m_Bomb != BLOCK_BOMB_NONE || !m_SPR) return;
    if (Is_Colour_Kind(kind)) {
        m_SPR->setFrame(*Colour_Frame_Name(kind, LOOK_PLAIN));
    } else if (Is_Timer_Kind(kind)) {
        m_SPR->setFrame(*Colour_Frame_Name(Get_Kind_Ex(), LOOK_TIMER));
        // Made once and then reused. When the piece is no longer a timer, Set_Slot and Reset_SPR
        // hide the label rather than remove it.
        if (!m_Label_Count) {
            m_Label_Count = eng::Label::make("", "Arial", 18);
            m_Label_Count->setAnchor(0.5f, 0.5f);
            m_Label_Count->setColor(eng::Color3::white());
            m_Label_Count->setOutline(eng::Color4(255, 255, 255, 255), 1);
            m_Label_Count->setPosition(26, 23);
            m_SPR->addChild(m_Label_Count, 0);
        }
        // The timer kinds count from 150, so kind 152 starts at g_Block_Bomb[2].
        const int start = g_Block_Bomb[kind - 150];
        char text[16];
        std::snprintf(text, sizeof text, "%d", start);
        m_Label_Count->setText(text);
        m_Label_Count->setVisible(true);
        // Set before Set_Life, which takes lives equal to the origin as a fresh start and writes
        // the number without the pulse.
        m_Life_Origin = start;
        Set_Life(start);
    } else if (kind == 145) {
        m_SPR->setFrame(kMoves1);
    } else if (kind == 146) {
        m_SPR->setFrame(kMoves2);
    } else if (kind == BLOCK_KIND_ARTIFACT) {
        m_SPR->setFrame(kGinger);
    } else if (kind == BLOCK_KIND_ROCK) {
        m_SPR->setFrame(kWaffle1);
        // A rock is fixed from the start and grows from nothing in a tenth of a second; Enter_Del
        // lifts the fix again.
        Change_Fix(1);
        m_SPR->setScale(0.0f);
        m_SPR->runAction(eng::easeOut(eng::scaleTo(0.1f, 1.0f), 3.0f));
    } else if (kind == BLOCK_KIND_CANDY) {
        m_SPR->setFrame(kCandy);
    }
    m_SPR_ANI->copyLookFrom(*m_SPR);
}

// Covers also decide whether the piece is fixed: glass and cage fix it, 0 frees it. Another value
// is stored but leaves the picture and the fix as they were.
void CBlock::Set_Overlap_Kind(uint8_t cover) {
    m_Overlap_Kind = cover;
    Look_Changed();
    if (!m_SPR) return;
    if (!m_SPR_Overlap) {
        m_SPR_Overlap = eng::Sprite::make();
        m_SPR_Overlap->setAnchor(0.5f, 0.5f);
        m_SPR_Overlap->setPosition(26, 26);
        m_SPR->addChild(m_SPR_Overlap, 10);
    }
    if (Is_Glass_Cover(cover)) {
        // Glass begins with the one-life picture. For more lives call Set_Life afterwards, as it
        // looks at m_Overlap_Kind to find the box picture.
        m_SPR_Overlap->setFrame(kBoxPictures[0]);
        m_SPR_Overlap->setVisible(true);
        Change_Fix(1);
    } else if (cover == BLOCK_KIND_CAGE) {
        m_SPR_Overlap->setFrame(kRibbon);
        m_SPR_Overlap->setVisible(true);
        Change_Fix(1);
    } else if (cover == 0) {
        m_SPR_Overlap->setVisible(false);
        Change_Fix(0);
    }
}

// The piece's kind is tested before its cover, so one life count serves both: only a kind without
// an earlier branch passes its lives on to the glass. Lives outside a picture table are stored but
// leave the last picture standing.
void CBlock::Set_Life(int32_t lives, bool /*flag*/) {
    m_Life = lives;
    if (!m_SPR) return;
    if (m_Kind == BLOCK_KIND_STATIC) {
        if (lives >= 1 && lives <= 4) m_SPR->setFrame(kCakePictures[lives - 1]);
    } else if (m_Kind == BLOCK_KIND_COOKIE) {
        if (lives >= 1 && lives <= 3) m_SPR->setFrame(kCookiePictures[lives - 1]);
    } else if (Is_Timer_Kind(m_Kind)) {
        if (lives == m_Life_Origin) {
            if (m_Label_Count) {
                char text[16];
                std::snprintf(text, sizeof text, "%d", lives);
                m_Label_Count->setText(text);
            }
        } else {
            // The number changes at the top of the pulse, 0.1 seconds in, and not at once. The
            // callback reads m_Life when it runs, so it shows the newest count.
            m_SPR->runAction(eng::seq({eng::scaleTo(0.1f, 1.2f), eng::callN([this](eng::Node* n) { Callback_Bomb_Life(n); }),
                                       eng::scaleTo(0.15f, 0.9f), eng::scaleTo(0.1f, 1.0f)}));
        }
        // The blink period shrinks with the count: 5 lives give 0.5 seconds, 1 life gives 0.1.
        Make_Blank(static_cast<float>(lives) * 0.1f);
        // Only the sound, the shake and the effects of running out happen here; the piece's state
        // is not changed.
        if (lives == 0) {
            g_Resource.Play_Sound("SOUND_BLOCK_EXPLOSION_BOMB.wav");
            if (m_Stage) m_Stage->Camera_Shake(-0.3f);
            if (Stage_Host* host = Host()) {
                host->Set_Effect_Circle(m_Pos_X, m_Pos_Y, 3, 0.25f);
                host->Set_Effect_Twinkle(m_Pos_X, m_Pos_Y, 5);
            }
        }
    } else if (m_Kind == BLOCK_KIND_ARTIFACT) {
        m_SPR->setFrame(kGinger);
    } else if (Is_Glass_Cover(m_Overlap_Kind)) {
        if (m_SPR_Overlap && lives >= 1 && lives <= 4) m_SPR_Overlap->setFrame(kBoxPictures[lives - 1]);
    } else if (m_Kind == BLOCK_KIND_ROCK) {
        if (lives == 1) m_SPR->setFrame(kWaffle1);
        if (lives == 2) m_SPR->setFrame(kWaffle2);
    }
    m_SPR_ANI->copyLookFrom(*m_SPR);
}

void CBlock::Callback_Bomb_Life(eng::Node* /*node*/) {
    if (!m_Label_Count) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_Life);
    m_Label_Count->setText(text);
}

// Only bombs and timers blink. The old blink is stopped first, or each new count would add another
// one on top of it.
void CBlock::Make_Blank(float period) {
    if (!m_SPR || (m_Bomb == BLOCK_BOMB_NONE && !Is_Timer_Kind(m_Kind))) return;
    m_SPR_Blank->copyLookFrom(*m_SPR);
    m_SPR_Blank->setVisible(true);
    m_SPR_Blank->stopAllActions();
    m_SPR_Blank->runAction(Make_Blink(period));
}

void CBlock::Reset_Blank() {
    if (!m_SPR_Blank) return;
    m_SPR_Blank->setVisible(false);
    m_SPR_Blank->stopAllActions();
}

void CBlock::Set_Scale(float s) {
    m_Scale = s;
    if (m_SPR) m_SPR->setScale(s);
}

// The value must lie within 0 to 255, as it is cut to a byte: 127.9 is drawn as 127, while
// m_Opacity keeps the fraction.
void CBlock::Set_Opacity(float o) {
    m_Opacity = o;
    if (m_SPR) m_SPR->setOpacity(static_cast<uint8_t>(o));
}

void CBlock::Set_Rotation(float r) {
    if (m_SPR) m_SPR->setRotation(r);
}

float CBlock::Get_Rotation() const { return m_SPR ? m_SPR->rotation() : 0.0f; }

void CBlock::Set_Position(float x, float y) {
    m_Pos_X = x;
    m_Pos_Y = y;
    if (m_SPR) m_SPR->setPosition(x, y);
}

// Moves nothing on the board: it makes the root opaque and puts the second picture back in place,
// still and hidden, so that a new state does not inherit a half-finished look.
void CBlock::Refresh_Position() {
    if (!m_SPR) return;
    m_SPR->setOpacity(255);
    m_SPR_ANI->stopAllActions();
    m_SPR_ANI->setAnchor(0.5f, 0.5f);
    m_SPR_ANI->setPosition(26, 26);
    m_SPR_ANI->setVisible(false);
}

// While m_CHK_Visible is 1, the root's own visibility is left alone and only m_Hidden and the
// scale follow.
void CBlock::Set_Visible(bool show, bool animate) {
    if (!m_SPR) return;
    if (show) {
        m_Hidden = 0;
        // A finished shrink leaves the scale at 0, so showing must restore it.
        m_SPR->setScale(1.0f);
        if (m_CHK_Visible != 1) m_SPR->setVisible(true);
    } else {
        // A second hide does nothing, so a shrink under way is not started again and its callback
        // does not run twice.
        if (m_Hidden == 1) return;
        m_Hidden = 1;
        if (animate) {
            // This is more than a fade: Callback_Block_End reports the match to the cell once the
            // shrink is over, so an animated hide also carries the end of a deletion.
            m_SPR->runAction(eng::seq({eng::scaleTo(0.1f, 0.0f), eng::callN([this](eng::Node* n) { Callback_Block_End(n); })}));
        } else if (m_CHK_Visible != 1) {
            m_SPR->setVisible(false);
        }
    }
    if (!show && m_ANI_Special) m_ANI_Special->setVisible(false);
}

// A piece without a cell counts as not visible, whatever its sprite says; Set_Slot relies on this
// when it decides whether to show the piece.
bool CBlock::Get_Visible() const { return m_Slot && m_SPR && m_SPR->visible(); }

void CBlock::Set_CHK_Visible(bool v) {
    m_CHK_Visible = v ? 1 : 0;
    if (m_SPR) m_SPR->setVisible(false);
}

// Set_Visible hides the special animation with the piece but does not bring it back; this does,
// for the two bomb kinds tested.
void CBlock::On_Area() {
    if (m_ANI_Special && !m_ANI_Special->visible() && (m_Bomb == BLOCK_BOMB_TIME_WAIT || m_Bomb == BLOCK_BOMB_KIND)) {
        m_ANI_Special->setVisible(true);
    }
}

// With both counts at 0 the old hits are forgotten, so the same sprite or team can hit the piece
// again. For teams the empty value is -1, as Add_Team_Temp takes it for no team.
void CBlock::Reset_SPR() {
    m_SPR_Bomb = 0;
    m_Team = -1;
    for (int i = 0; i < TEMP_MAX; ++i) {
        m_SPR_Temp[i] = 0;
        m_Team_Temp[i] = -1;
    }
    m_SPR_Temp_Index = m_Team_Temp_Index = 0;
    m_SPR_Temp_Count = m_Team_Temp_Count = 0;
    m_Boom_Effect = 0;
    if (m_Label_Count && !Is_Timer_Kind(m_Kind)) m_Label_Count->setVisible(false);
}

void CBlock::Reset_SPR_ANI() {
    m_CHK_Visible = 0;
    m_CHK_Color_Bomb = 0;
    if (m_SPR_ANI) m_SPR_ANI->setVisible(false);
}

// ---------------------------------------------------------------- cell and board

void CBlock::Set_Slot(Slot* cell, bool empty_old) {
    // The old cell is emptied only if it still points here: during a fall another piece may have
    // moved in already, and clearing the cell would lose that one.
    if (m_Slot && empty_old && m_Slot->Get_Block() == this) m_Slot->Set_Block(nullptr);
    m_Slot = cell;
    Wake();
    if (m_Label_Count && !Is_Timer_Kind(m_Kind)) m_Label_Count->setVisible(false);
    // A piece taken off the board keeps its last m_Col and m_Row, so they mean something only
    // while m_Slot is set.
    if (!cell) return;
    cell->Set_Block(this);
    m_Col = cell->Get_Col();
    m_Row = cell->Get_Row();
    Area* area = cell->Get_Area();
    // Pieces in areas not being played stay hidden when they are placed.
    if (!Get_Visible() && area && m_Stage && area->Get_Area_Index() == m_Stage->Get_Area_Index()) { Set_Visible(true, false); }
}

void CBlock::Set_Slot_Match() {
    if (m_Slot) m_Slot->Set_Match(m_Boom_Effect);
}

// A ring of the last eight sprites (and teams) that hit the piece: every filled entry counts,
// so a sprite is known again also once the write position has wrapped.
bool CBlock::Add_SPR_Temp(uint32_t s) {
    // True means the hit is new and counts. Sprite 0 stands for no sprite: it is never stored and
    // so counts each time.
    if (s == 0) return true;
    for (int i = 0; i < m_SPR_Temp_Count; ++i) {
        if (m_SPR_Temp[i] == s) return false;
    }
    m_SPR_Temp[m_SPR_Temp_Index] = s;
    m_SPR_Temp_Index = static_cast<uint8_t>((m_SPR_Temp_Index + 1) % TEMP_MAX);
    // The count stops at TEMP_MAX while the index goes round: with eight places, the ninth sprite
    // overwrites the first, and the first would then count as new again.
    if (m_SPR_Temp_Count < TEMP_MAX) ++m_SPR_Temp_Count;
    return true;
}

bool CBlock::Add_Team_Temp(int32_t team) {
    // Team 0 is a real team here, so -1 plays the part that 0 plays for sprites.
    if (team == -1) return true;
    for (int i = 0; i < m_Team_Temp_Count; ++i) {
        if (m_Team_Temp[i] == team) return false;
    }
    m_Team_Temp[m_Team_Temp_Index] = team;
    m_Team_Temp_Index = static_cast<uint8_t>((m_Team_Temp_Index + 1) % TEMP_MAX);
    if (m_Team_Temp_Count < TEMP_MAX) ++m_Team_Temp_Count;
    return true;
}

void CBlock::Callback_SPR_End(eng::Node* node) {
    if (node) node->setVisible(false);
}

// ---------------------------------------------------------------- score

void CBlock::Report_Score(int32_t amount) {
    Stage_Host* host = Host();
    if (!host) return;
    // With target type 10 the piece adds nothing to the score unless g_CHK_Score_Change is 1.
    if (g_Resource.Get_Map_Target_Type(0) != 10 || g_CHK_Score_Change == 1) host->Set_Score(host->Get_Score() + amount, true);
}

void CBlock::Show_Score_Number(float x, float y, int32_t amount) {
    Stage_Host* host = Host();
    if (!host || !m_Stage) return;
    host->Set_Effect_Number(x + 2 * m_Stage->Get_Camera_X(), y + 2 * m_Stage->Get_Camera_Y(), amount);
}

// ---------------------------------------------------------------- states

void CBlock::Change_State(uint8_t state) {
    if (m_State == state) return;
    // A piece on its way through a link holds its far cell: a change to or from that trip is a
    // change of the far cell too.
    Slot* far = nullptr;
    // Looked up before m_State is overwritten, since leaving the link can only be seen from the
    // old state.
    if ((m_State == BLOCK_STATE_CONNECT || state == BLOCK_STATE_CONNECT) && m_Slot && m_Stage) {
        const Area* linked = m_Stage->Get_Area(m_Slot->Get_Connected_Area());
        far = linked ? linked->Get_Slot(m_Slot->Get_Connected_Col(), m_Slot->Get_Connected_Row(), false) : nullptr;
    }
    // Stored before the calls below, because Wake tells the stage whether the piece is now free.
    m_State = state;
    Wake();
    Look_Changed();
    if (m_Slot) m_Slot->Changed();
    if (far) far->Changed();
}

void CBlock::Change_Fix(uint8_t fix) {
    // Setting the same value again costs nothing, which lets Enter_Del and Set_Overlap_Kind both
    // lift a fix without a second count by the stage.
    if (m_Fix == fix) return;
    m_Fix = fix;
    Wake();
    Look_Changed();
    // A fixed piece stops the empty marks: counted in every area, as the change is rare.
    if (m_Stage) m_Stage->Holds_Changed();
    if (m_Slot) m_Slot->Changed();
}

void CBlock::Wake() {
    if (m_Stage) m_Stage->Wake_Block(m_Pool_Index, m_State == BLOCK_STATE_FREE);
}

void CBlock::Look_Changed() {
    if (m_Stage) m_Stage->Look_Changed();
}

// Change_State ignores a state the piece is already in, but the switch still runs: setting
// BLOCK_STATE_BOOM twice would score the piece twice.
void CBlock::Set_State(uint8_t state, float delay) {
    Change_State(state);
    switch (state) {
        case BLOCK_STATE_MAKE_BOMB:
            Refresh_Position();
            m_Time = -0.3f;
            CHK_Slot();
            break;
        case BLOCK_STATE_BOOM: Enter_Boom(); break;
        case BLOCK_STATE_DEL: Enter_Del(); break;
        // A wait is stored as a negative time: a delay of 0.5 gives -0.5. The -0.3 and -0.1 in the
        // other states have the same form.
        case BLOCK_STATE_DELAY: m_Time = -delay; break;
        case BLOCK_STATE_FREE:
            // A square's launcher freed before it reached the gathering point still sends its
            // ladybug: the launch is the square's reward, not part of the picture's motion.
            if (m_Box_Pending) Callback_Box_Match(nullptr);
            // A piece back in the pool keeps no running picture action (a pulse, a squash), and
            // shows nothing even if a shrink it started never got to hide it.
            if (m_SPR) m_SPR->stopAllActions();
            // Empties the cell as well, so that it no longer points to a piece that may be dealt
            // out again.
            Set_Slot(nullptr, true);
            Set_Visible(false, false);
            if (m_SPR) m_SPR->setVisible(false);
            if (m_ANI_Special && m_Stage) {
                m_Stage->Return_Special_Animation(m_ANI_Special);
                // Cleared once the stage has the animation back, or Keep would hand the same one
                // over a second time.
                m_ANI_Special = nullptr;
            }
            break;
        case BLOCK_STATE_CREATE:
            // CREATE lasts only for this call: the piece is shown and goes straight on to NONE.
            Set_Visible(true, false);
            Set_State(BLOCK_STATE_NONE);
            break;
        default: break;
    }
}

void CBlock::Enter_Boom() {
    Refresh_Position();
    m_Time = -0.1f;
    CHK_Slot();
    m_Score_Del = m_Score + g_Score_Combo;
    // A piece is worth at least something: a score of 0 with no combo becomes 10, while 20 with a
    // combo of 30 stays 50. The sum is kept in m_Score_Del for Callback_Block_End.
    if (m_Score_Del == 0) m_Score_Del = 10;
    Report_Score(m_Score_Del);
    Show_Score_Number(m_Pos_X, m_Pos_Y, m_Score_Del);
    const uint8_t t = g_Resource.Get_Map_Target_Type(0);
    if (t == 10 || Is_Colour_Kind(t)) {
        CHK_Block_Fly(true, false);
    } else if (t >= 50 && t <= 59 &&
               (m_Bomb == BLOCK_BOMB_LINE_COL || m_Bomb == BLOCK_BOMB_LINE_ROW || m_Bomb == BLOCK_BOMB_TIME ||
                m_Bomb == BLOCK_BOMB_KIND)) {
        if (m_Stage) m_Stage->CHK_Target_Bomb(this, m_Bomb);
    }
    if (m_Bomb_Make_Direction == BOMB_MAKE_SQUARE) Gather_Square();
}

void CBlock::Enter_Del() {
    Refresh_Position();
    Stage_Host* host = Host();
    const float cx = m_Stage ? m_Stage->Get_Camera_X() : 0.0f;
    const float cy = m_Stage ? m_Stage->Get_Camera_Y() : 0.0f;
    const uint8_t t = g_Resource.Get_Map_Target_Type(0);

    // The order of these tests decides what a hit uses up. The cage comes first: it breaks, the
    // piece below survives, and its state returns to NONE so that it plays on.
    if (m_Overlap_Kind == BLOCK_KIND_CAGE) {
        if (host) host->Set_Effect_Part(120, m_Pos_X, m_Pos_Y, 1);
        Change_Fix(0);
        Set_Overlap_Kind(0);
        Change_State(BLOCK_STATE_NONE);
        // The breaking sounds are flags, not calls, so several pieces breaking together set the
        // same one.
        g_SOUND_RIBBON_BREAK = 1;
        return;
    }
    if (m_Kind == BLOCK_KIND_STATIC && m_Fix == 1) {
        g_SOUND_CAKE_BREAK = 1;
        return;
    }
    if (m_Kind == BLOCK_KIND_COOKIE) {
        g_SOUND_CHIP_BREAK = 1;
        m_Time = -0.3f;
        return;
    }
    if (m_Kind >= 145 && m_Kind <= 147) {
        Set_Visible(false, false);
        if (host) {
            host->Set_Effect_Match(m_Pos_X, m_Pos_Y, m_Kind);
            host->Set_Effect_Tresure(m_Kind, m_Pos_X + cx, m_Pos_Y + cy, 0);
        }
        m_Time = -0.3f;
        return;
    }
    if (m_Kind == BLOCK_KIND_ROCK) {
        Change_Fix(0);
        g_SOUND_WAFFLE_BREAK = 1;
        if (m_Stage) m_Stage->Set_Rock_Match(1);
        return;
    }
    if (Is_Glass_Cover(m_Overlap_Kind)) {
        CHK_Slot_Match(this);
        g_SOUND_GLASS_CAP_BREAK = 1;
        return;
    }
    if (m_Kind == BLOCK_KIND_CANDY) {
        Set_Visible(false, false);
        if (host) {
            host->Set_Effect_Match(m_Pos_X, m_Pos_Y, m_Kind);
            host->Set_Effect_Candy(m_Pos_X + cx, m_Pos_Y + cy);
        }
        m_Time = -0.3f;
        return;
    }
    if (m_Kind == BLOCK_KIND_ARTIFACT) {
        Set_Visible(false, false);
        if (host) {
            host->Set_Effect_Match(m_Pos_X, m_Pos_Y, m_Kind);
            host->Set_Effect_Ginger(m_Pos_X + cx, m_Pos_Y + cy);
        }
        // No wait here, unlike the 0.3 seconds that the treasure and candy pieces get.
        m_Time = 0.0f;
        return;
    }

    m_Time = -0.3f;
    // The cell is not told yet: the shrink started here does that through Callback_Block_End, so
    // the return must skip the calls below. The score is added now and its number appears when the
    // shrink ends.
    if (m_Bomb_Make_Direction == BOMB_MAKE_STAY) {
        Set_Visible(false, true);
        g_SOUND_BLOCK_EXPLOSION = 1;
        m_Score_Del = m_Score + g_Score_Combo;
        Report_Score(m_Score_Del);
        if (t == 10 || Is_Colour_Kind(t)) CHK_Block_Fly(false, false);
        return;
    }
    if (m_Bomb_Make_Direction == BOMB_MAKE_SQUARE) Gather_Square();
    // Without a shrink there is no callback, so the cell checks are made at once.
    if ((m_Kind >= 1 && m_Kind <= 9) || m_Bomb != BLOCK_BOMB_NONE) CHK_Slot();
    Set_Slot_Match();
    if (Is_Colour_Kind(t)) CHK_Block_Fly(false, false);
}

// Does for a shrinking piece what the last lines of Enter_Del do for the others. Freeing the piece
// before the shrink ends stops the action and drops this call; the 0.3 second wait set in
// Enter_Del is longer than the shrink's 0.1.
void CBlock::Callback_Block_End(eng::Node* node) {
    if ((m_Kind >= 1 && m_Kind <= 9) || m_Bomb != BLOCK_BOMB_NONE) CHK_Slot();
    Set_Slot_Match();
    if (node) node->setVisible(false);
    if (Stage_Host* host = Host()) host->Set_Effect_Match(m_Pos_X, m_Pos_Y, m_Kind);
    if (m_Score_Del == 0) m_Score_Del = 10;
    Show_Score_Number(m_Pos_X, m_Pos_Y, m_Score_Del);
}

// Each piece of the square slides to the shared centre, but only one with m_Auto_Move at 1
// launches the reward on arrival.
void CBlock::Gather_Square() {
    if (!m_SPR) return;
    if (m_Auto_Move == 1) {
        // Marks the launch as owed, so that Set_State can still make it if the piece is freed
        // during the 0.2 second slide.
        m_Box_Pending = 1;
        m_SPR->runAction(eng::seq(
            {eng::moveTo(0.2f, eng::Vec2(m_Center_X, m_Center_Y)), eng::callN([this](eng::Node* n) { Callback_Box_Match(n); })}));
    } else {
        m_SPR->runAction(eng::moveTo(0.2f, eng::Vec2(m_Center_X, m_Center_Y)));
    }
}
