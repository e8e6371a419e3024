// The effects that clear cells: rocket pairs, blasts, the small and big crosses, colour-bomb
// cores with their lightning links, and the colour-explosion circle.
#include <cmath>

#include "Board_Globals.h"
#include "CBlock.h"
#include "CResource.h"
#include "Stage.h"
#include "Stage_Effects.h"
#include "engine/actions.h"
#include "engine/random.h"
#include "engine/sprite.h"

namespace {

// Distance per second: Steps_Arrow multiplies it by the frame time. kArrowStep is derived from it,
// so a change of speed keeps one hit test per 1/60 s frame.
const float kArrowSpeed = 800.0f;
// How far a rocket goes between two hit tests: one frame's travel at 60 frames a second. A
// longer frame is swept in steps of this size so that no cell on the way is skipped.
const float kArrowStep = kArrowSpeed / 60.0f + 0.001f;
// Scale gained per second, so a blast of full scale 2.0 needs about 0.2 s to open.
const float kBlastGrowth = 10.0f;
const float kLinkTime = -1.5f;

// Expects exactly the four angles Fire_Arrow sets; 0, like any value not listed, flies towards
// smaller x. Advance_Arrow, Arrow_Left and Steps_Arrow must agree on this mapping.
eng::Vec2 Arrow_Direction(float rotation) {
    const int r = static_cast<int>(rotation);
    switch (r) {
        case 90: return eng::Vec2(0, 1);
        case 180: return eng::Vec2(1, 0);
        case 270: return eng::Vec2(0, -1);
        default: return eng::Vec2(-1, 0);
    }
}

// The exact float comparison works because Big_Cross_Fire passes the same literal 0.9f. A scale
// reached by arithmetic could miss it.
bool Wide(float scale) { return scale == 0.9f; }

// A pooled sprite may still be running its last pulse; without the stop, two endless actions would
// fight over the scale.
void Show_Pulse(eng::Sprite* s, float t1, float s1, float t2, float s2) {
    s->stopAllActions();
    s->setVisible(true);
    s->runAction(eng::forever(eng::seq({eng::scaleTo(t1, s1), eng::scaleTo(t2, s2)})));
}

// The pulse never ends by itself, so hiding the sprite without stopping it would leave the action
// running.
void Hide_Pulse(eng::Sprite* s) {
    s->stopAllActions();
    s->setVisible(false);
}

}  // namespace

// ---------------------------------------------------------------- rockets

void Stage_Effects::Set_Effect_Arrow(float x, float y, CBlock* piece, float scale, uint8_t dir, int32_t team) {
    // A pair with no team of its own gets a new one; teams are never reused within a stage.
    const int32_t t = team >= 0 ? team : m_Team_Next++;
    // dir 1 forces a vertical pair and 0 follows the piece's own line bomb. Any other value, or 0
    // without a piece, gives a horizontal pair.
    const bool vertical = dir == 1 || (dir == 0 && piece && piece->Get_Bomb() == BLOCK_BOMB_LINE_COL);
    Fire_Arrow(x, y, piece, scale, vertical, t, piece ? piece->Get_Col() : -1, piece ? piece->Get_Row() : -1);
}

// Launches two rockets in opposite directions that share a team and one sugar code, settled here
// at launch, while each gets its own shot. The cell comes in separately from the piece because a
// big cross fires from the cell it saved earlier. A col or row of -1 skips the sugar lookup.
void Stage_Effects::Fire_Arrow(float x, float y, CBlock* piece, float scale, bool vertical, int32_t team, int col, int row) {
    uint8_t jam = 0;
    if (g_Resource.Get_Map_Target_Type(0) == TARGET_SUGAR && m_Stage && col >= 0 && row >= 0) {
        const Slot_Mgr* mgr = m_Stage->Get_Slot_Mgr();
        auto line = [&](int i) {
            return vertical ? mgr->CHK_Jam_Row(static_cast<uint8_t>(i)) : mgr->CHK_Jam_Col(static_cast<uint8_t>(i));
        };
        const int own = vertical ? row : col;
        bool found = line(own);
        // A wide rocket sweeps its neighbouring lines too.
        if (!found && Wide(scale)) found = line(own - 1) || line(own + 1);
        jam = found ? CODE_SUGAR : 0;
    }
    for (int k = 0; k < 2; ++k) {
        const int i = m_Arrow_Index;
        m_Arrow_Index = (m_Arrow_Index + 1) % ARROW_MAX;
        Arrow& a = m_Arrow[i];
        if (!a.SPR) continue;
        // Must come before the fields below are overwritten: the old rocket sweeps the rest of its
        // path with its own shot, source, sugar code and team.
        if (a.SPR->visible()) Finish_Arrow(a);
        a.Block = piece;
        // The piece can be gone before the rocket is, so the serial is kept beside the pointer and
        // Live is asked with both; it may answer null.
        a.Serial = piece ? piece->Get_Serial() : 0;
        a.Team = team;
        a.Jam = jam;
        // Shot rows are split by pool: rockets use their index 0 to 63, blasts 64 to 127 and the
        // colour-explosion circle 128. A larger pool moves the rows after it.
        a.Shot = Make_Shot(i);
        a.SPR->setPosition(x, y);
        a.SPR->setScale(scale * 2.0f);
        a.SPR->setRotation(vertical ? (k == 0 ? 90.0f : 270.0f) : (k == 0 ? 0.0f : 180.0f));
        a.SPR->setVisible(true);
        m_Arrow_Shown.Mark(i);
    }
}

// Moves the rocket in equal sub-steps with a hit test after each. A 0.05 s frame covers 40 units,
// and 40 / 13.334 rounds up to 3 steps of 13.33. Each position is worked out from the starting
// point, so rounding does not build up.
void Stage_Effects::Advance_Arrow(Arrow& a, float distance) {
    const eng::Vec2 dir = Arrow_Direction(a.SPR->rotation());
    const eng::Vec2 from = a.SPR->position();
    int steps = 1;
    if (distance > kArrowStep) steps = static_cast<int>(std::ceil(distance / kArrowStep));
    CBlock* source = Live(a.Block, a.Serial);
    for (int k = 1; k <= steps; ++k) {
        const float d = distance * static_cast<float>(k) / static_cast<float>(steps);
        a.SPR->setPosition(from.x + dir.x * d, from.y + dir.y * d);
        // The hit area is the sprite's own box at the new position, so the rocket's scale also
        // sets how broad a strip it sweeps.
        a.Shot.box = a.SPR->boundingBox();
        m_Stage->Bomb_Collision_Rect(a.Shot, source, a.Jam, a.Team);
    }
}

// Distance still to go before the rocket leaves the view (it is hidden once past the edge).
float Stage_Effects::Arrow_Left(const Arrow& a) const {
    // The view is 500 by 800 on screen, and board position plus camera gives screen position. With
    // Camera_Y at 100, a rocket at y 300 flying towards larger y has 800 - 100 - 300 = 400 to go.
    const eng::Vec2 p = a.SPR->position();
    float left = 0;
    switch (static_cast<int>(a.SPR->rotation())) {
        case 90: left = (800.0f - Camera_Y()) - p.y; break;
        case 180: left = (500.0f - Camera_X()) - p.x; break;
        case 270: left = p.y - (0.0f - Camera_Y()); break;
        default: left = p.x - (0.0f - Camera_X()); break;
    }
    // A rocket already past the edge gets 0, so Finish_Arrow never sweeps it backwards.
    return left > 0 ? left : 0;
}

void Stage_Effects::Finish_Arrow(Arrow& a) {
    // The extra unit carries the rocket just over the edge, and the sub-steps test the whole
    // remaining path within this call.
    Advance_Arrow(a, Arrow_Left(a) + 1.0f);
    a.SPR->setVisible(false);
}

void Stage_Effects::Steps_Arrow(float dt) {
    for (int i = m_Arrow_Shown.Next(0); i < ARROW_MAX; i = m_Arrow_Shown.Next(i + 1)) {
        Arrow& a = m_Arrow[i];
        if (!a.SPR || !a.SPR->visible()) {
            // Finish_Arrow and the edge test below hide a rocket without touching its mark; the
            // mark is cleared here on the next scan.
            m_Arrow_Shown.Unmark(i);
            continue;
        }
        Advance_Arrow(a, kArrowSpeed * dt);
        const eng::Vec2 p = a.SPR->position();
        // The edge is checked after the move and its hit tests, so the last stretch still counts.
        // These limits must match those in Arrow_Left.
        bool gone = false;
        switch (static_cast<int>(a.SPR->rotation())) {
            case 90: gone = p.y > 800.0f - Camera_Y(); break;
            case 180: gone = p.x > 500.0f - Camera_X(); break;
            case 270: gone = p.y < 0.0f - Camera_Y(); break;
            default: gone = p.x < 0.0f - Camera_X(); break;
        }
        if (gone) a.SPR->setVisible(false);
        // Also raised on the frame in which the rocket leaves the view.
        m_Arrow_On = 1;
    }
}

// ---------------------------------------------------------------- blasts

void Stage_Effects::Set_Effect_Explosion(float x, float y, CBlock* piece, float scale) {
    const int i = m_Explosion_Index;
    m_Explosion_Index = (m_Explosion_Index + 1) % EXPLOSION_MAX;
    Blast& b = m_Blast[i];
    if (!b.SPR) return;
    // The old blast must finish before its scale, source and shot are replaced, since its last
    // test uses them.
    if (b.SPR->visible()) Finish_Blast(b);
    b.Block = piece;
    b.Serial = piece ? piece->Get_Serial() : 0;
    b.Scale = scale;
    b.Shot = Make_Shot(ARROW_MAX + i);
    b.SPR->setBlend(eng::Blend::screen());
    b.SPR->setPosition(x, y);
    // Starts with no size and makes no hit test here; the first one comes when Steps_Blast has
    // grown it.
    b.SPR->setScale(0.0f);
    b.SPR->setColor(eng::Color3::white());
    b.SPR->setVisible(true);
    m_Blast_Shown.Mark(i);
    b.Jam = 0;
    if (g_Resource.Get_Map_Target_Type(0) == TARGET_SUGAR && m_Stage && piece) {
        // The square asked about is not centred on the bomb: it starts one (or two) cells below
        // and left of it, so a bomb on the bottom line or the left column never finds sugar.
        const int col = piece->Get_Col(), row = piece->Get_Row();
        // Exact comparison: the caller must pass 2.0 itself to get the small square, and any other
        // scale takes the large one.
        const bool small = scale == 2.0f;
        const int c0 = small ? col - 1 : col - 2, r0 = small ? row - 1 : row - 2, n = small ? 2 : 4;
        if (m_Stage->Get_Slot_Mgr()->CHK_Jam_Rect(static_cast<uint8_t>(c0), static_cast<uint8_t>(r0), n, n)) b.Jam = CODE_SUGAR;
    }
}

// One blast keeps the same shot through all its tests; only the box is refreshed as the sprite
// grows.
void Stage_Effects::Test_Blast(Blast& b) {
    b.Shot.box = b.SPR->boundingBox();
    m_Stage->Bomb_Collision_Point(b.Shot, Live(b.Block, b.Serial), b.Jam);
}

// Skips the remaining growth: a single test at full size stands in for the steps not yet played.
void Stage_Effects::Finish_Blast(Blast& b) {
    b.SPR->setScale(b.Scale);
    Test_Blast(b);
    b.SPR->setVisible(false);
}

void Stage_Effects::Steps_Blast(float dt) {
    for (int i = m_Blast_Shown.Next(0); i < EXPLOSION_MAX; i = m_Blast_Shown.Next(i + 1)) {
        Blast& b = m_Blast[i];
        if (!b.SPR || !b.SPR->visible()) {
            m_Blast_Shown.Unmark(i);
            continue;
        }
        float s = b.SPR->scale() + kBlastGrowth * dt;
        // The sprite is hidden here, yet the scale and the test below still run, so the outermost
        // ring is hit at exactly full size. With a full scale of 2.0, a step from 1.9 to 2.07 is
        // cut back to 2.0.
        if (s > b.Scale) {
            s = b.Scale;
            b.SPR->setVisible(false);
        }
        b.SPR->setScale(s);
        Test_Blast(b);
    }
}

// ---------------------------------------------------------------- crosses

void Stage_Effects::Set_Effect_Small_Cross(float x, float y, CBlock* piece, bool add) {
    // All four rockets of a small cross share this one team, whereas a big cross takes a new team
    // for each of its two pairs.
    const int32_t team = m_Team_Next++;
    if (add && piece) piece->Add_Team_Temp(team);
    const int col = piece ? piece->Get_Col() : -1, row = piece ? piece->Get_Row() : -1;
    Fire_Arrow(x, y, piece, 0.4f, true, team, col, row);
    Fire_Arrow(x, y, piece, 0.4f, false, team, col, row);
}

void Stage_Effects::Set_Effect_Big_Cross(float x, float y, CBlock* piece) {
    if (!m_Big_Cross_SPR) return;
    // One sprite: a cross still playing finishes at once, so its rockets all fly and the
    // freeze ends only with the newest cross.
    if (m_Big_Cross_Phase < 4) Finish_Big_Cross();
    g_bBIG_CROSS = true;
    // Kind and cell are copied as well because the pairs fire long after this call, when the piece
    // may no longer hold them.
    m_Big_Cross_Block = piece;
    m_Big_Cross_Kind = piece ? piece->Get_Kind() : 0;
    m_Big_Cross_Col = piece ? piece->Get_Col() : 0;
    m_Big_Cross_Row = piece ? piece->Get_Row() : 0;
    m_Big_Cross_Phase = 0;
    if (const char* pic = Colour_Picture(m_Big_Cross_Kind, LOOK_HORI)) m_Big_Cross_SPR->setFrame(pic);
    m_Big_Cross_SPR->stopAllActions();
    m_Big_Cross_SPR->setPosition(x, y);
    m_Big_Cross_SPR->setScale(0.0f);
    m_Big_Cross_SPR->setOpacity(255);
    m_Big_Cross_SPR->setVisible(true);
    // The horizontal pair leaves after 0.4 + 0.1 + 0.1 + 0.2 = 0.8 s and the fade ends at 0.95 s.
    // The second sequence takes as long again, so the vertical pair leaves at 1.75 s and the cross
    // ends at 1.9 s.
    m_Big_Cross_SPR->runAction(
        eng::seq({eng::easeIn(eng::scaleTo(0.4f, 2.1f), 3.0f), eng::scaleTo(0.1f, 1.9f), eng::scaleTo(0.1f, 2.0f),
                  eng::wait(0.2f), eng::callN([this](eng::Node* n) { Callback_Big_Cross_Arrow_0(n); }), eng::fadeTo(0.15f, 0),
                  eng::callN([this](eng::Node* n) { Callback_Big_Cross_End_0(n); })}));
}

void Stage_Effects::Big_Cross_Fire(bool vertical) {
    g_Resource.Play_Sound("SOUND_BLOCK_EXPLOSION_LINE.wav");
    const eng::Vec2 p = m_Big_Cross_SPR->position();
    // 0.9 is the value Wide looks for, so changing it here alone would lose the wide sugar lookup.
    Fire_Arrow(p.x, p.y, m_Big_Cross_Block, 0.9f, vertical, m_Team_Next++, m_Big_Cross_Col, m_Big_Cross_Row);
}

void Stage_Effects::Callback_Big_Cross_Arrow_0(eng::Node* /*node*/) {
    // Each of the four callbacks acts in its own phase and then moves the phase on, so one that
    // arrives twice or out of turn does nothing.
    if (m_Big_Cross_Phase != 0) return;
    m_Big_Cross_Phase = 1;
    Big_Cross_Fire(false);
}

void Stage_Effects::Callback_Big_Cross_End_0(eng::Node* /*node*/) {
    if (m_Big_Cross_Phase != 1) return;
    m_Big_Cross_Phase = 2;
    if (const char* pic = Colour_Picture(m_Big_Cross_Kind, LOOK_VER)) m_Big_Cross_SPR->setFrame(pic);
    m_Big_Cross_SPR->setScale(0.0f);
    // The first sequence ended faded to 0; without this the second picture would grow unseen.
    m_Big_Cross_SPR->setOpacity(255);
    m_Big_Cross_SPR->setVisible(true);
    m_Big_Cross_SPR->runAction(
        eng::seq({eng::easeIn(eng::scaleTo(0.4f, 2.0f), 3.0f), eng::scaleTo(0.1f, 1.9f), eng::scaleTo(0.1f, 2.0f),
                  eng::wait(0.2f), eng::callN([this](eng::Node* n) { Callback_Big_Cross_Arrow_1(n); }), eng::fadeTo(0.15f, 0),
                  eng::callN([this](eng::Node* n) { Callback_Big_Cross_End_1(n); })}));
}

void Stage_Effects::Callback_Big_Cross_Arrow_1(eng::Node* /*node*/) {
    if (m_Big_Cross_Phase != 2) return;
    m_Big_Cross_Phase = 3;
    Big_Cross_Fire(true);
}

void Stage_Effects::Callback_Big_Cross_End_1(eng::Node* /*node*/) {
    if (m_Big_Cross_Phase != 3) return;
    m_Big_Cross_Phase = 4;
    m_Big_Cross_SPR->setVisible(false);
    // Ends the freeze that Set_Effect_Big_Cross began. The phase check above keeps this from
    // happening before the second pair has been fired.
    g_bBIG_CROSS = false;
}

// Runs whatever the cross still owes, in order. From phase 0 it fires the horizontal pair, then
// the vertical one, then ends; from phase 3 it just ends.
void Stage_Effects::Finish_Big_Cross() {
    m_Big_Cross_SPR->stopAllActions();
    if (m_Big_Cross_Phase == 0) Callback_Big_Cross_Arrow_0(m_Big_Cross_SPR);
    // The phase is moved on by hand because Callback_Big_Cross_End_0 would start the second
    // animation instead of finishing at once.
    if (m_Big_Cross_Phase == 1) m_Big_Cross_Phase = 2;
    if (m_Big_Cross_Phase == 2) Callback_Big_Cross_Arrow_1(m_Big_Cross_SPR);
    Callback_Big_Cross_End_1(m_Big_Cross_SPR);
}

// ---------------------------------------------------------------- colour-bomb cores and lightning

uint8_t Stage_Effects::Set_Effect_Core(CBlock* piece) {
    if (!piece || !m_Stage) return 0;
    piece->Set_Effect_Lightning(1);
    Core& c = m_Core[m_Lightning_Index];
    m_Lightning_Index = (m_Lightning_Index + 1) % LIGHTNING_MAX;
    // The pool has 8 cores; one still waiting fires now, before its piece and sugar code are
    // overwritten.
    if (c.SPR && c.SPR->visible()) Fire_Core(c);
    if (c.SPR) {
        c.SPR->setPosition(piece->Get_Pos_X(), piece->Get_Pos_Y());
        c.SPR->setBlend(eng::Blend::screen());
        Show_Pulse(c.SPR, 0.2f, 1.3f, 0.13f, 1.1f);
    }
    const uint8_t jam = m_Stage->Bomb_Collision_Spark(piece->Get_Pos_X(), piece->Get_Pos_Y(), piece);
    c.Block = piece;
    c.Serial = piece->Get_Serial();
    c.Time = kLinkTime;
    // The sugar code is returned to the caller and also kept, because Fire_Core hands it to the
    // piece when the delay is over.
    c.Jam = jam;
    return jam;
}

void Stage_Effects::Fire_Core(Core& c) {
    c.Time = 0;
    // The piece is looked up before the core lets go of it. If it is gone, the core is just hidden
    // and nothing explodes.
    CBlock* p = Live(c.Block, c.Serial);
    c.Block = nullptr;
    // Runs before the piece is set to its deleted state, and is skipped when the piece no longer
    // carries a bomb.
    if (p && p->Get_Bomb() != BLOCK_BOMB_NONE) m_Stage->Bomb_Explosion(p);
    if (c.SPR) Hide_Pulse(c.SPR);
    if (!p) return;
    // Something else may have taken the bomb away meanwhile; it is removed once.
    if (p->Get_State() != BLOCK_STATE_DEL) p->Set_State(BLOCK_STATE_DEL);
    p->Set_Effect_Lightning(0);
    p->Set_Boom_Effect(c.Jam);
}

void Stage_Effects::Set_Effect_Lightning(float x, float y, CBlock* source, CBlock* target, uint8_t sugar) {
    if (!target) return;
    target->Set_Effect_Lightning(1);
    Link& l = m_Link[m_Lightning_Spark_Index];
    m_Lightning_Spark_Index = (m_Lightning_Spark_Index + 1) % SPARK_MAX;
    if (!l.SPR) return;
    if (l.SPR->visible()) {
        // A link fired early has its own count, so it does not lengthen the delays of the links
        // that fire together in Steps_Lightning.
        int chain = 0;
        Fire_Link(l, &chain);
    }
    l.Source = source;
    l.Source_Serial = source ? source->Get_Serial() : 0;
    l.Target = target;
    l.Target_Serial = target->Get_Serial();
    // Copied now because the colour bomb may be gone by the time the link fires.
    l.Target_Bomb = source ? source->Get_Target_Bomb() : 0;
    l.From = eng::Vec2(x, y);
    l.Time = kLinkTime;
    l.Jam = sugar;
    l.Ani_Time = 0;
    l.Ani_Frame = 0;
    l.SPR->setTextureRect(eng::Rect(m_Spark_Frame_X, m_Spark_Frame_Y, 64, 64));
    l.SPR->setBlend(eng::Blend::screen());
    l.SPR->setVisible(true);
    // m_Lightning_Spark_Index has already moved on, so the entry's index is taken from its address
    // in the pool.
    m_Link_Shown.Mark(static_cast<int>(&l - m_Link));
    l.SPR_End->setBlend(eng::Blend::screen());
    Show_Pulse(l.SPR_End, 0.25f, 1.1f, 0.15f, 0.9f);
    Aim_Link(l);
    l.SPR->setPosition(x, y);
}

// Stretches the bolt between its ends. The start follows the source while it lives and then stays
// at its last position; without a live target, the end stays where the impact glow is.
void Stage_Effects::Aim_Link(Link& l) {
    if (CBlock* s = Live(l.Source, l.Source_Serial)) l.From = eng::Vec2(s->Get_Pos_X(), s->Get_Pos_Y());
    CBlock* t = Live(l.Target, l.Target_Serial);
    const eng::Vec2 to = t ? eng::Vec2(t->Get_Pos_X(), t->Get_Pos_Y()) : l.SPR_End->position();
    const float dx = to.x - l.From.x, dy = to.y - l.From.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    l.SPR->setPosition(l.From);
    if (len > 0) {
        // The bolt picture lies along x, hence the 90 degrees taken off. A target 128 to the right
        // gives 90 - 90 = 0 degrees and a scale of 128 / 64 = 2. The length check above avoids a
        // division by zero when both ends meet.
        l.SPR->setRotation(Angel(eng::Vec2(0, 1), eng::Vec2(dx / len, dy / len)) - 90.0f);
        l.SPR->setScaleX(len / 64.0f);
    } else {
        l.SPR->setScaleX(0.0f);
    }
    l.SPR_End->setPosition(to);
}

// Resolves the struck piece: removed if plain, delayed if it is a bomb, or turned into the special
// the colour bomb carries. chain counts the pieces delayed so far in the same pass, which spaces
// their explosions 0.3 s apart.
void Stage_Effects::Fire_Link(Link& l, int* chain) {
    l.Time = 0;
    l.SPR->setVisible(false);
    Hide_Pulse(l.SPR_End);
    CBlock* t = Live(l.Target, l.Target_Serial);
    l.Target = nullptr;
    if (!t) return;
    // The link lets go of its piece in every case, so no piece stays struck and out of play.
    t->Set_Effect_Lightning(0);
    if (!t->CHK_Explosion()) return;
    t->Set_Boom_Effect(l.Jam);
    uint8_t special = l.Target_Bomb;
    if (special == BLOCK_BOMB_NONE) {
        if (t->Get_Bomb() != BLOCK_BOMB_NONE) {
            *chain += 1;
            // The count is raised first, so the bombs struck in one pass wait 0.3, 0.6 and 0.9 s.
            t->Set_State(BLOCK_STATE_DELAY, static_cast<float>(*chain) * 0.3f);
        } else {
            t->Set_State(BLOCK_STATE_DEL);
        }
        return;
    }
    if (special == BLOCK_BOMB_LINE_COL || special == BLOCK_BOMB_LINE_ROW) {
        // A line special picks its direction afresh for each target: remainders 5 to 9 give a row
        // and 0 to 4 a column, an even chance.
        special = eng::lrand48() % 10 > 4 ? BLOCK_BOMB_LINE_ROW : BLOCK_BOMB_LINE_COL;
    }
    // A piece that already has a bomb keeps it and merely joins the delayed chain.
    if (t->Get_Bomb() == BLOCK_BOMB_NONE) {
        t->Set_Bomb(special);
        t->Make_Bomb();
    }
    // Here the count is raised afterwards, so the first piece goes with no delay and the next ones
    // after 0.3 and 0.6 s.
    t->Set_State(BLOCK_STATE_DELAY, static_cast<float>(*chain) * 0.3f);
    *chain += 1;
}

void Stage_Effects::Steps_Lightning(float dt) {
    for (Core& c : m_Core) {
        if (!c.SPR || !c.SPR->visible()) continue;
        m_Arrow_On = 1;
        // Read before Fire_Core, which clears c.Block.
        CBlock* p = Live(c.Block, c.Serial);
        c.Time += dt;
        if (c.Time >= 0) Fire_Core(c);
        if (p) c.SPR->setPosition(p->Get_Pos_X(), p->Get_Pos_Y());
    }
    // Starts from zero each frame, so delays add up just among links that fire in the same step.
    int chain = 0;
    for (int i = m_Link_Shown.Next(0); i < SPARK_MAX; i = m_Link_Shown.Next(i + 1)) {
        Link& l = m_Link[i];
        if (!l.SPR || !l.SPR->visible()) {
            m_Link_Shown.Unmark(i);
            continue;
        }
        Aim_Link(l);
        CBlock* t = Live(l.Target, l.Target_Serial);
        if (!t || !t->Get_Visible()) {
            // The link does not end here: with Time at 0, adding dt passes the test below, and
            // Fire_Link then clears the struck mark if the target is still live.
            l.Time = 0;
            l.SPR->setVisible(false);
            Hide_Pulse(l.SPR_End);
        }
        l.Time += dt;
        if (l.Time >= 0) {
            Fire_Link(l, &chain);
            continue;
        }
        l.Ani_Time += dt;
        // Moves on at most one picture per step, however long the frame; at ordinary frame rates
        // that averages one every 0.05 s.
        if (l.Ani_Time >= 0) {
            l.Ani_Time -= 0.05f;
            l.Ani_Frame = static_cast<uint8_t>((l.Ani_Frame + 1) % 4);
            static const float kFrame[4][2] = {{0, 0}, {0, 64}, {64, 64}, {64, 0}};
            l.SPR->setTextureRect(
                eng::Rect(m_Spark_Frame_X + kFrame[l.Ani_Frame][0], m_Spark_Frame_Y + kFrame[l.Ani_Frame][1], 64, 64));
        }
    }
}

// ---------------------------------------------------------------- the colour-explosion circle

eng::Sprite* Stage_Effects::Get_Effect_KIND_EXPLOSION() {
    if (!m_Kind_Explosion_SPR) return nullptr;
    m_Kind_Explosion_SPR->stopAllActions();
    m_Kind_Explosion_SPR->setBlend(eng::Blend::screen());
    m_Kind_Explosion_SPR->setVisible(true);
    // Position and starting scale are left as they stand and the sprite is returned, so the growth
    // to 10 begins from whatever scale it has.
    m_Kind_Explosion_SPR->runAction(eng::seq({eng::scaleTo(0.5f, 10.0f), eng::hide()}));
    return m_Kind_Explosion_SPR;
}

void Stage_Effects::Start_Circle() {
    if (!m_Kind_Explosion_SPR) return;
    // A circle still showing makes its final test with the old shot, so this must come before the
    // new one is made.
    if (m_Kind_Explosion_SPR->visible()) Finish_Kind_Explosion();
    m_Kind_Explosion_Shot = Make_Shot(ARROW_MAX + EXPLOSION_MAX);
}

void Stage_Effects::Finish_Kind_Explosion() {
    // Stopping the animation that leads into the circle keeps its end callback from starting the
    // growth again later.
    if (m_Kind_Explosion_ANI >= 0) {
        eng::Sprite* a = m_ANI[m_Kind_Explosion_ANI];
        m_Kind_Explosion_ANI = -1;
        if (a) {
            a->stopAllActions();
            a->setVisible(false);
        }
    }
    if (!m_Kind_Explosion_SPR || !m_Kind_Explosion_SPR->visible()) return;
    m_Kind_Explosion_SPR->stopAllActions();
    m_Kind_Explosion_SPR->setScale(10.0f);
    m_Kind_Explosion_Shot.box = m_Kind_Explosion_SPR->boundingBox();
    // One test at full size replaces the rest of the growth; the circle has no source piece and
    // carries no sugar.
    m_Stage->Bomb_Collision_Point(m_Kind_Explosion_Shot, nullptr, 0);
    m_Kind_Explosion_SPR->setVisible(false);
}

void Stage_Effects::Callback_Kind_Explosion_End(eng::Node* node) {
    if (node) node->setVisible(false);
    // Cleared because the lead-in is over; otherwise a later Finish_Kind_Explosion would stop and
    // hide a pooled sprite that may by then be showing another effect.
    m_Kind_Explosion_ANI = -1;
    Get_Effect_KIND_EXPLOSION();
    g_Resource.Play_Sound("SOUND_BLOCK_EXPLOSION_BOMB.wav");
}
