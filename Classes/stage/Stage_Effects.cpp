// The pools, the frame's effect step, the flags the board waits on and the decoration.
// Rockets, blasts, crosses and lightning are in Stage_Effects_Blast.cpp; flights, couriers,
// ladybugs, animated explosions and bonus sparks in Stage_Effects_Flight.cpp.
#include "Stage_Effects.h"

#include <cmath>
#include <cstdio>

#include "Board_Globals.h"
#include "CBlock.h"
#include "CResource.h"
#include "Piece_Actions.h"
#include "Popup_Util.h"
#include "SPR_Number.h"
#include "Stage.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"

// Throttle for the star sound: 0 means a star may play. Set_Effect_Star sets it to 1, then Step
// counts 2, 3 and, on the third frame, passes 3 and returns it to 0. It is a global that outlives
// the stage, so Init clears it.
int g_SOUND_TARGET_STAR = 0;

// Tells on which side of a the vector b lies: 1 for clockwise with y pointing up, -1 for
// counter-clockwise, 0 when they are parallel or opposite. With a = (1, 0) and b = (0, 1), z is -1
// and the result is -1.
int8_t Angle_Dir(eng::Vec2 a, eng::Vec2 b) {
    // The z of a x b, dotted with (0, 0, -1).
    const float z = -(a.x * b.y - a.y * b.x);
    if (z > 0) return 1;
    if (z < 0) return -1;
    return 0;
}

// Clockwise angle in degrees from a to b, from 0 up to 360. Both vectors must have unit length, as
// the dot product is not divided by their lengths. acos alone covers only half a turn, so
// Angle_Dir picks the other half: from (1, 0) to (0, -1) is about 90, to (0, 1) about 270.
float Angel(eng::Vec2 a, eng::Vec2 b) {
    float dot = a.x * b.x + a.y * b.y;
    // Rounding can push the product of two unit vectors just past 1.
    if (dot > 1.0f) dot = 1.0f;
    if (dot < -1.0f) dot = -1.0f;
    float angle = std::acos(dot) * 180.0f / 3.1415f;
    if (Angle_Dir(a, b) == -1) angle = 360.0f - angle;
    // Nearly equal vectors can round to a dot of 1 while Angle_Dir still says -1, which gives 360
    // - 0 = 360; this brings such a result back to about 0.
    if (angle > 359.9999f) angle -= 360.0f;
    return angle;
}

// Makes no node: the pools stay null until their Init_ methods run, and the effect methods test
// for that. The big cross starts in phase 4, which the destructor reads as no cross under way.
Stage_Effects::Stage_Effects()
    : m_Stage(nullptr),
      m_Owner(nullptr),
      m_HUD(nullptr),
      m_Explosion_On(0),
      m_Arrow_On(0),
      m_Match_Ready_Wait(0),
      m_Effect_Block_SPR(nullptr),
      m_Twinkle_Index(0),
      m_Circle_Index(0),
      m_Combo_Ani(nullptr),
      m_Arrow_Index(0),
      m_Explosion_Index(0),
      m_Big_Cross_SPR(nullptr),
      m_Big_Cross_Block(nullptr),
      m_Big_Cross_Kind(0),
      m_Big_Cross_Col(0),
      m_Big_Cross_Row(0),
      m_Big_Cross_Phase(4),
      m_Lightning_Index(0),
      m_Lightning_Spark_Index(0),
      m_Spark_Frame_X(0),
      m_Spark_Frame_Y(0),
      m_Kind_Explosion_SPR(nullptr),
      m_Kind_Explosion_ANI(-1),
      m_Part_Index(0),
      m_Tresure_Index(0),
      m_ANI_Index(0),
      m_Number_Index(0),
      m_Bonus_Tail_Index(0),
      m_Bonus_Tail_Time(0),
      m_Box_Index(0),
      m_Candy_Index(0),
      m_Ginger_Index(0),
      m_Star_Ani(nullptr),
      m_Refresh_Ani(nullptr),
      m_Shot_Next(1),
      m_Team_Next(0),
      m_Seen_Words(0) {
    for (eng::Sprite*& s : m_Twinkle) s = nullptr;
    for (eng::Sprite*& s : m_Circle) s = nullptr;
    for (eng::Sprite*& s : m_Part) s = nullptr;
    for (eng::Sprite*& s : m_ANI) s = nullptr;
    for (SPR_Number*& n : m_Number) n = nullptr;
    for (eng::Sprite*& s : m_Bonus) s = nullptr;
    for (eng::Sprite*& s : m_Bonus_Tail) s = nullptr;
}

// Works in two passes: every kept node is stopped and detached while the references from Keep
// still hold all of them alive, and only then are those references dropped.
Stage_Effects::~Stage_Effects() {
    // Pending action callbacks point at this object: none may run once it is gone.
    for (eng::Node* n : m_Kept) {
        n->stopAllActions();
        n->removeFromParent(true);
    }
    for (eng::Node* n : m_Kept) n->release();
    m_Kept.clear();
    // These animations are not nodes, so m_Kept does not cover them; ANI_Animation took one
    // reference for each, given back here. A slot that was never built is null.
    for (auto& plays : m_ANI_Play) {
        for (ANI_Play& p : plays) {
            if (p.Action) p.Action->release();
        }
    }
    // The flag is global, so a cross cut short by leaving the stage would otherwise keep it raised
    // after this object is gone.
    if (m_Big_Cross_Phase < 4) g_bBIG_CROSS = false;
}

// ---------------------------------------------------------------- set-up

void Stage_Effects::Init(Stage* stage, Stage_Effects_Owner* owner, eng::Node* hud) {
    // Must run before the Init_ methods, because they hang their nodes on the stage's layers and
    // on the HUD found through these pointers.
    m_Stage = stage;
    m_Owner = owner;
    m_HUD = hud;
    // Number of 64-bit words that give each board block one bit, rounded up: 64 blocks need 127 /
    // 64 = 1 word, 81 blocks need 144 / 64 = 2.
    m_Seen_Words = stage ? (stage->Get_Block_Total() + 63) / 64 : 0;
    // One row of words for each rocket slot, one for each blast slot and one more. Make_Shot hands
    // out raw pointers into this vector, so it must not be resized while a shot is in use.
    m_Seen.assign(static_cast<size_t>((ARROW_MAX + EXPLOSION_MAX + 1) * m_Seen_Words), 0);
    g_SOUND_TARGET_STAR = 0;
    // A new stage starts unfrozen, whatever a cross of the last one left behind.
    g_bBIG_CROSS = false;
}

// Without a stage the layers are null and the camera is at 0; Pooled then leaves its node without
// a parent, and only the reference from Keep holds it.
eng::Node* Stage_Effects::Layer_Temp() const { return m_Stage ? m_Stage->Get_Layer_Temp() : nullptr; }
eng::Node* Stage_Effects::Layer() const { return m_Stage ? m_Stage->Get_Layer() : nullptr; }
float Stage_Effects::Camera_X() const { return m_Stage ? m_Stage->Get_Camera_X() : 0.0f; }
float Stage_Effects::Camera_Y() const { return m_Stage ? m_Stage->Get_Camera_Y() : 0.0f; }

// Takes a reference of our own, so a pooled node stays valid even if its parent drops it. Each
// call is matched by one release in the destructor, so a node made for a pool has to pass through
// here.
void Stage_Effects::Keep(eng::Node* node) {
    if (!node) return;
    node->retain();
    m_Kept.push_back(node);
}

// Checks a remembered piece pointer before it is used again: the piece must still carry the serial
// noted with the pointer and must not be free. Otherwise the caller gets null and has to drop the
// target.
CBlock* Stage_Effects::Live(CBlock* piece, uint32_t serial) const {
    return piece && piece->Get_Serial() == serial && piece->Get_State() != BLOCK_STATE_FREE ? piece : nullptr;
}

// Hands out shot numbers in rising order and never returns 0, also when the counter comes round to
// it.
uint32_t Stage_Effects::Next_Shot() {
    if (m_Shot_Next == 0) m_Shot_Next = 1;
    return m_Shot_Next++;
}

// Starts a new shot on the given row of m_Seen, with its bits cleared so that it has met no block
// yet. With 2 words a row, row 3 owns words 6 and 7. Starting another shot on the same row wipes
// the earlier one's record, so two live shots must not share a row.
Effect_Shot Stage_Effects::Make_Shot(int row) {
    Effect_Shot s;
    s.id = Next_Shot();
    s.words = m_Seen_Words;
    if (m_Seen_Words > 0) {
        s.seen = &m_Seen[static_cast<size_t>(row * m_Seen_Words)];
        for (int i = 0; i < m_Seen_Words; ++i) s.seen[i] = 0;
    }
    return s;
}

namespace {

// Makes one hidden pool sprite; a null frame gives a sprite without a picture, to be dressed when
// it is used. It does not call Keep, so the caller must.
eng::Sprite* Pooled(const char* frame, eng::Node* parent, int z) {
    eng::Sprite* s = frame ? eng::Sprite::withFrame(frame) : eng::Sprite::make();
    if (parent) parent->addChild(s, z);
    s->setVisible(false);
    return s;
}

eng::Skeleton* Pooled_Skeleton(const char* name, eng::Node* parent, int z) {
    // The buffers hold names of up to 57 characters with the longer ending; snprintf would cut
    // anything beyond that, and the files would not be found under the cut name.
    char json[64], atlas[64];
    std::snprintf(json, sizeof json, "%s.json", name);
    std::snprintf(atlas, sizeof atlas, "%s.atlas", name);
    eng::Skeleton* k = eng::Skeleton::make(json, atlas, 1.0f);
    if (parent) parent->addChild(k, z);
    k->setVisible(false);
    return k;
}

}  // namespace

void Stage_Effects::Init_Effect_Block() {
    m_Effect_Block_SPR = Pooled(nullptr, Layer(), 1000);
    Keep(m_Effect_Block_SPR);
}

void Stage_Effects::Init_Twinkle() {
    for (eng::Sprite*& s : m_Twinkle) {
        s = Pooled("eff_twinkle(41x41).png", Layer_Temp(), 100);
        s->setPosition(240, 400);
        s->setBlend(eng::Blend::screen());
        Keep(s);
    }
    m_Twinkle_Index = 0;
}

void Stage_Effects::Init_Circle() {
    for (eng::Sprite*& s : m_Circle) {
        s = Pooled("eff_circle(90x90).png", Layer_Temp(), 100);
        s->setPosition(240, 400);
        Keep(s);
    }
    m_Circle_Index = 0;
}

void Stage_Effects::Init_Combo() {
    m_Combo_Ani = Pooled_Skeleton("game_ui", m_HUD, 999);
    m_Combo_Ani->setAnchor(0.5f, 0.5f);
    m_Combo_Ani->setPosition(0, 0);
    // The listener captures the skeleton itself and not this object, so it needs nothing that
    // could go away before the skeleton does.
    eng::Skeleton* combo = m_Combo_Ani;
    m_Combo_Ani->setCompleteListener([combo](int, int) { combo->setVisible(false); });
    Keep(m_Combo_Ani);
}

void Stage_Effects::Init_Arrow() {
    for (int i = 0; i < ARROW_MAX; ++i) {
        Arrow& a = m_Arrow[i];
        a.SPR = Pooled("eff_rocket.png", Layer_Temp(), 100);
        // The rocket turns and scales about a point a fifth of the way along its picture, not
        // about its centre.
        a.SPR->setAnchor(0.2f, 0.5f);
        a.SPR->setScale(2.0f);
        a.SPR->setBlend(eng::Blend::screen());
        a.SPR->setTag(i);
        a.Jam = 0;
        a.Team = 0;
        Keep(a.SPR);
    }
    m_Arrow_Index = 0;
}

void Stage_Effects::Init_Explosion() {
    for (Blast& b : m_Blast) {
        b.SPR = Pooled("eff_circle(90x90).png", Layer_Temp(), 100);
        b.SPR->setPosition(240, 400);
        b.Scale = 0;
        b.Jam = 0;
        Keep(b.SPR);
    }
    m_Explosion_Index = 0;
}

void Stage_Effects::Init_Big_Cross() {
    m_Big_Cross_SPR = Pooled(nullptr, Layer_Temp(), 99);
    m_Big_Cross_SPR->setPosition(240, 400);
    m_Big_Cross_SPR->setScale(2.0f);
    Keep(m_Big_Cross_SPR);
}

void Stage_Effects::Init_Lightning() {
    // The cores and glows pulse while they show (Show_Pulse); hidden ones cost nothing.
    for (Core& c : m_Core) {
        c.SPR = Pooled("eff_spark_core(42x42).png", Layer_Temp(), 100);
        Keep(c.SPR);
    }
    // Remembers where the spark picture starts in its texture, because setTextureRect below takes
    // texture coordinates. If the frame is not found, both offsets stay as they were, 0 at first.
    if (const eng::SpriteFrame* f = eng::rt().frames().find("eff_spark(64x64).png")) {
        m_Spark_Frame_X = f->rect.x;
        m_Spark_Frame_Y = f->rect.y;
    }
    for (Link& l : m_Link) {
        l.SPR = Pooled("eff_spark(64x64).png", Layer_Temp(), 99);
        l.SPR->setTextureRect(eng::Rect(m_Spark_Frame_X, m_Spark_Frame_Y, 64, 64));
        // Anchored at the middle of its left edge, a link is positioned by its starting point, and
        // turning or stretching it leaves that point in place.
        l.SPR->setAnchor(0.0f, 0.5f);
        l.SPR->setScaleY(0.5f);
        Keep(l.SPR);
        l.SPR_End = Pooled("eff_spark_core(42x42).png", Layer_Temp(), 100);
        Keep(l.SPR_End);
    }
    m_Lightning_Index = 0;
    m_Lightning_Spark_Index = 0;
}

void Stage_Effects::Init_Kind_Explosion() {
    m_Kind_Explosion_SPR = Pooled("eff_circle(90x90).png", Layer_Temp(), 100);
    m_Kind_Explosion_SPR->setPosition(240, 400);
    Keep(m_Kind_Explosion_SPR);
}

void Stage_Effects::Init_Part() {
    for (eng::Sprite*& s : m_Part) {
        s = Pooled(nullptr, Layer_Temp(), 100);
        Keep(s);
    }
    m_Part_Index = 0;
}

void Stage_Effects::Init_Tresure() {
    for (Tresure& t : m_Tresure) {
        t.SPR = Pooled(nullptr, m_HUD, 1000);
        t.SPR->setAnchor(0.5f, 0.5f);
        t.SPR->setPosition(240, 400);
        Keep(t.SPR);
    }
    m_Tresure_Index = 0;
}

void Stage_Effects::Init_ANI() {
    for (int i = 0; i < ANI_MAX; ++i) {
        m_ANI[i] = Pooled(nullptr, m_HUD, 1000);
        Keep(m_ANI[i]);
        // Builds both animations for every slot now, so that a later play finds them in the cache.
        for (int sheet = 0; sheet < 2; ++sheet) ANI_Animation(i, sheet);
    }
    m_ANI_Index = 0;
}

// Returns the cached animation for one slot and sheet, building it only on first use or when the
// sheet's texture has changed. The cache owns the result, so callers must not release it. Sheet 0
// runs 3 rows of 4 frames at 0.025 s, 0.3 s in all; sheet 1 runs 2 rows at 0.05 s, 0.4 s.
eng::IntervalAction* Stage_Effects::ANI_Animation(int index, int sheet) {
    eng::Texture* tex = g_Resource.Get_Texture(sheet == 1 ? 2 : 1);
    ANI_Play& p = m_ANI_Play[index][sheet];
    if (p.Action && p.Texture == tex) return p.Action;
    if (p.Action) p.Action->release();
    const int rows = sheet == 1 ? 2 : 3;
    const float per = sheet == 1 ? 0.05f : 0.025f;
    // Without the picture the animation still takes its time: rules wait on its end.
    if (!tex) {
        p.Action = eng::wait(static_cast<float>(rows * 4) * per);
    } else {
        std::vector<eng::AnimFrame> frames;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < 4; ++c) {
                eng::AnimFrame f;
                f.texture = tex;
                f.rect = eng::Rect(static_cast<float>(c * 64), static_cast<float>(r * 64), 64, 64);
                frames.push_back(f);
            }
        }
        p.Action = eng::animate(frames, per);
    }
    p.Action->retain();
    p.Texture = tex;
    return p.Action;
}

void Stage_Effects::Init_Number() {
    for (SPR_Number*& n : m_Number) {
        n = eng::create<SPR_Number>();
        Keep(n);
        n->Init_SPR_Number(m_HUD, 0);
        n->Make_Digits(SPR_Number::kInt_Digits);
        n->Set_ZOrder(1000);
        n->Set_Visible(false);
        // The container is a node of its own, so it is kept as well; that way the destructor also
        // stops its actions and detaches it.
        if (eng::Sprite* bg = n->Get_Container()) Keep(bg);
    }
    m_Number_Index = 0;
}

void Stage_Effects::Init_Bonus() {
    for (int i = 0; i < BONUS_MAX; ++i) {
        m_Bonus[i] = Pooled("eff_spark_core(42x42).png", m_HUD, 1000);
        m_Bonus[i]->setTag(i);
        m_Bonus[i]->setBlend(eng::Blend::screen());
        Keep(m_Bonus[i]);
    }
}

void Stage_Effects::Init_Bonus_Tail() {
    for (int i = 0; i < BONUS_TAIL_MAX; ++i) {
        m_Bonus_Tail[i] = Pooled("eff_spark_core(42x42).png", m_HUD, 1000);
        m_Bonus_Tail[i]->setTag(i);
        m_Bonus_Tail[i]->setBlend(eng::Blend::screen());
        Keep(m_Bonus_Tail[i]);
    }
    m_Bonus_Tail_Index = 0;
    m_Bonus_Tail_Time = 0;
}

void Stage_Effects::Init_Box() {
    for (int i = 0; i < BOX_MAX; ++i) {
        Box& b = m_Box[i];
        b.Ani = Pooled_Skeleton("game_ui", Layer_Temp(), 999);
        b.Ani->setTag(3000 + i);
        b.Cell = nullptr;
        b.Jam = 0;
        Keep(b.Ani);
    }
    m_Box_Index = 0;
}

void Stage_Effects::Init_Candy() {
    // Reset ahead of the early return, so the index is valid in either case. The skeletons are
    // made only when the map's first target is type 100; on other maps this pool stays empty.
    m_Candy_Index = 0;
    if (g_Resource.Get_Map_Target_Type(0) != 100) return;
    for (Courier& c : m_Candy) {
        c.Ani = Pooled_Skeleton("game_ui", m_HUD, 1000);
        c.Ginger = false;
        Keep(c.Ani);
    }
}

// Same pattern as the candy pool, for a first target of type 30. Both pools use Courier, so the
// Ginger flag tells them apart, and z 1010 draws these above the candies at 1000.
void Stage_Effects::Init_Ginger() {
    m_Ginger_Index = 0;
    if (g_Resource.Get_Map_Target_Type(0) != 30) return;
    for (Courier& c : m_Ginger) {
        c.Ani = Pooled_Skeleton("game_ui", m_HUD, 1010);
        c.Ginger = true;
        Keep(c.Ani);
    }
}

void Stage_Effects::Init_Star() {
    m_Star_Ani = Pooled_Skeleton("common_ui", m_HUD, 1010);
    // Unlike the banner's listener below, this one does not hide its skeleton when the animation
    // ends.
    m_Star_Ani->setCompleteListener([](int, int) {});
    Keep(m_Star_Ani);
    // The shuffle banner, made here so that a shuffle makes nothing.
    m_Refresh_Ani = Pooled_Skeleton("game_ui", m_HUD, 1000);
    m_Refresh_Ani->setAnchor(0.5f, 0.5f);
    m_Refresh_Ani->setPosition(0, 0);
    eng::Skeleton* banner = m_Refresh_Ani;
    m_Refresh_Ani->setCompleteListener([banner](int, int) { banner->setVisible(false); });
    Keep(m_Refresh_Ani);
}

// Runs in one call the steps the loader spreads over frames, in the same order. Init has to come
// first. Use one way or the other: a second run would make new nodes while the old ones stay in
// m_Kept until the end.
void Stage_Effects::Init_All() {
    Init_Effect_Block();
    Init_Twinkle();
    Init_Circle();
    Init_Combo();
    Init_Arrow();
    Init_Explosion();
    Init_Big_Cross();
    Init_Lightning();
    Init_Kind_Explosion();
    Init_Part();
    Init_Tresure();
    Init_ANI();
    Init_Number();
    Init_Bonus();
    Init_Bonus_Tail();
    Init_Box();
    Init_Candy();
    Init_Ginger();
    Init_Star();
}

// ---------------------------------------------------------------- the effect step

void Stage_Effects::Step(float dt) {
    if (!m_Stage) return;
    // Cleared before the effects move, so that a value from the last frame cannot hold the board
    // back.
    m_Arrow_On = 0;
    m_Match_Ready_Wait = 0;
    Steps_Arrow(dt);
    Steps_Blast(dt);
    // The explosion flag starts from the big cross as it stands after rockets and blasts have
    // moved; a visible kind explosion can still raise it below, and the member is written once at
    // the end.
    bool explosion = m_Big_Cross_SPR && m_Big_Cross_SPR->visible();
    Steps_Lightning(dt);
    Steps_Flights(dt);
    if (m_Kind_Explosion_SPR && m_Kind_Explosion_SPR->visible()) {
        explosion = true;
        // The hit box is taken again on each frame, so it follows the sprite's present size, while
        // the shot itself stays the same from frame to frame.
        m_Kind_Explosion_Shot.box = m_Kind_Explosion_SPR->boundingBox();
        m_Stage->Bomb_Collision_Point(m_Kind_Explosion_Shot, nullptr, 0);
    }
    m_Explosion_On = explosion ? 1 : 0;
    // Landings in a row within three frames share one star sound.
    if (g_SOUND_TARGET_STAR > 0 && ++g_SOUND_TARGET_STAR > 3) g_SOUND_TARGET_STAR = 0;
}

bool Stage_Effects::Is_Effect_Bomb() const {
    // The marks only narrow the search; visibility decides. A marked slot found hidden is unmarked
    // on the way: with 2 and 5 marked and only 5 showing, 2 is dropped and 5 gives true. Code that
    // shows a rocket or blast must mark its slot, or it is missed here.
    for (int i = m_Arrow_Shown.Next(0); i < ARROW_MAX; i = m_Arrow_Shown.Next(i + 1)) {
        if (m_Arrow[i].SPR && m_Arrow[i].SPR->visible()) return true;
        m_Arrow_Shown.Unmark(i);
    }
    for (int i = m_Blast_Shown.Next(0); i < EXPLOSION_MAX; i = m_Blast_Shown.Next(i + 1)) {
        if (m_Blast[i].SPR && m_Blast[i].SPR->visible()) return true;
        m_Blast_Shown.Unmark(i);
    }
    return m_Big_Cross_SPR && m_Big_Cross_SPR->visible();
}

bool Stage_Effects::CHK_Effect_Bonus() const {
    // Only the bonus sparks count; their tails are decoration and hold nothing up.
    for (eng::Sprite* s : m_Bonus) {
        if (s && s->visible()) return true;
    }
    return false;
}

bool Stage_Effects::CHK_Lightning() const {
    for (const Core& c : m_Core) {
        if (c.SPR && c.SPR->visible()) return true;
    }
    for (const Link& l : m_Link) {
        // A link is judged by its end sprite, not by its beam.
        if (l.SPR_End && l.SPR_End->visible()) return true;
    }
    return false;
}

void Stage_Effects::Callback_SPR_End(eng::Node* node) {
    if (node) node->setVisible(false);
}

// ---------------------------------------------------------------- decoration

void Stage_Effects::Set_Effect_Twinkle(float x, float y) {
    eng::Sprite* s = m_Twinkle[m_Twinkle_Index];
    // The pool is a ring: the next slot is taken even if its twinkle is still playing. That is why
    // actions are stopped first and everything an earlier play may have changed is set again.
    m_Twinkle_Index = (m_Twinkle_Index + 1) % TWINKLE_MAX;
    if (!s) return;
    s->stopAllActions();
    s->setPosition(x, y);
    s->setScale(1.0f);
    s->setOpacity(255);
    s->setColor(eng::Color3::white());
    s->setVisible(true);
    // With screen blending black adds nothing to the picture behind, so tinting towards black
    // works as a fade-out.
    s->runAction(Make_Piece_Legs({Piece_Leg::Scale_Tint(0.55f, 0.0f, eng::Color3::black(), 1 / 3.0f), Piece_Leg::Hide()}));
}

void Stage_Effects::Set_Effect_Twinkle(float x, float y, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        eng::Sprite* s = m_Twinkle[m_Twinkle_Index];
        m_Twinkle_Index = (m_Twinkle_Index + 1) % TWINKLE_MAX;
        // The draws come first and always: decoration takes the same numbers from the one
        // generator in every build, so the rules downstream see the same sequence.
        const float d = static_cast<float>(eng::lrand48() % 50) * 0.01f + 0.3f;
        const long r1 = eng::lrand48() % 100;
        const long r2 = eng::lrand48() % 100;
        // Distances run from 10 to 49, and the travel time d from 0.3 to 0.79 s.
        const float dx = static_cast<float>(eng::lrand48() % 40 + 10);
        const float dy = static_cast<float>(eng::lrand48() % 40 + 10);
        if (!s) continue;
        s->stopAllActions();
        s->setPosition(x, y);
        s->setScale(0.0f);
        s->setOpacity(255);
        s->setColor(eng::Color3::white());
        s->setVisible(true);
        eng::Vec2 off;
        // Sparks take turns going left, right, towards positive y and towards negative y, while a
        // draw picks the sign on the other axis, so four in a row spread to all sides. Spark 0
        // with r1 = 70, dx = 20 and dy = 30 moves by (-20, -30).
        switch (i % 4) {
            case 0: off = eng::Vec2(-dx, r1 > 49 ? -dy : dy); break;
            case 1: off = eng::Vec2(dx, r1 > 49 ? -dy : dy); break;
            case 2: off = eng::Vec2(r2 > 49 ? -dx : dx, dy); break;
            default: off = eng::Vec2(r2 > 49 ? -dx : dx, -dy); break;
        }
        // The move lasts at least as long as the 0.3 s of growing and turning, so the fade begins
        // when the spark arrives; the whole life is d + 0.2 s.
        s->runAction(
            eng::seq({eng::par({eng::easeOut(eng::scaleTo(0.3f, 1.0f), 3.0f), eng::easeOut(eng::rotateBy(0.3f, 180.0f), 3.0f),
                                eng::easeOut(eng::moveBy(d, off), 3.0f)}),
                      eng::fadeTo(0.2f, 0), eng::hide()}));
    }
}

void Stage_Effects::Set_Effect_Circle(float x, float y, float scale, float time) {
    eng::Sprite* s = m_Circle[m_Circle_Index];
    m_Circle_Index = (m_Circle_Index + 1) % CIRCLE_MAX;
    if (!s) return;
    s->stopAllActions();
    // Init_Circle does not set the blend, so it is set here before the circle shows.
    s->setBlend(eng::Blend::screen());
    s->setPosition(x, y);
    s->setScale(0.0f);
    s->setColor(eng::Color3::white());
    s->setVisible(true);
    s->runAction(Make_Piece_Legs({Piece_Leg::Scale(time, scale, scale, 1 / 3.0f),
                                  Piece_Leg::Tint(time, eng::Color3::black(), 1 / 3.0f), Piece_Leg::Hide()}));
}

void Stage_Effects::Set_Effect_Match(float x, float y, uint8_t /*kind*/) { Set_Effect_Circle(x, y, 1.0f, 0.25f); }

void Stage_Effects::Set_Effect_Combo(int32_t n) {
    // Combos below 3 show nothing. From there 3 to 6 is nice, 7 to 9 very good, 10 to 14 great, 15
    // to 20 awesome, and 21 or more keeps the default. A new word replaces one still playing, as
    // there is a single skeleton.
    if (n < 3 || !m_Combo_Ani) return;
    const char* name = "text_fantastic";
    if (n <= 6) {
        name = "text_nice";
    } else if (n <= 9) {
        name = "text_verygood";
    } else if (n <= 14) {
        name = "text_great";
    } else if (n <= 20) {
        name = "text_awesome";
    }
    m_Combo_Ani->setVisible(true);
    m_Combo_Ani->setAnimation(0, name, false);
}

// Lends out the one shared highlight sprite, dressed as the given piece; a second call changes the
// look for whoever still shows it. Without a piece or its sprite the last look stays. Placing and
// hiding it is up to the caller.
eng::Sprite* Stage_Effects::Get_Effect_Block(CBlock* piece, uint8_t /*kind*/, uint8_t /*bomb*/) {
    if (!m_Effect_Block_SPR) return nullptr;
    if (piece && piece->Get_SPR()) m_Effect_Block_SPR->copyLookFrom(*piece->Get_SPR());
    m_Effect_Block_SPR->setBlend(eng::Blend::screen());
    m_Effect_Block_SPR->setVisible(true);
    return m_Effect_Block_SPR;
}

void Stage_Effects::Set_Effect_Star(float x, float y) {
    // While the throttle runs, the whole effect is skipped, not just the sound: a star landing a
    // frame after another leaves the running animation where it is.
    if (g_SOUND_TARGET_STAR != 0) return;
    g_SOUND_TARGET_STAR = 1;
    g_Resource.Play_Sound("SOUND_RESULT_STAR.wav");
    if (!m_Star_Ani) return;
    m_Star_Ani->setAnimation(0, "stareff", false);
    m_Star_Ani->setPosition(x, y);
    m_Star_Ani->setVisible(true);
}

void Stage_Effects::Set_Block_Refresh() {
    if (!m_Refresh_Ani) return;
    if (!m_Refresh_Placed) {
        // Above the HUD's other effects of its z, as when it was made at the first shuffle.
        m_Refresh_Placed = true;
        Popup_Util::Place_Last(m_Refresh_Ani);
    }
    m_Refresh_Ani->setVisible(true);
    m_Refresh_Ani->setAnimation(0, "nomoremove", false);
}

namespace {

// The count of flying pieces and their pictures. Entries not named in an initializer are null, and
// Set_Effect_Part then leaves the sprite's frame alone.
struct Debris {
    int pieces;
    const char* pictures[4];
};

// Picks the debris by block kind and level. Levels start at 1, with 0 treated the same, and levels
// past the last one listed use the final return of their kind. An unknown kind gives 0 pieces, so
// nothing flies and no random number is drawn.
Debris Debris_For(uint8_t kind, uint8_t level) {
    switch (kind) {
        case 10:
            if (level <= 1) return {3, {"block_cake_01_p1.png", "block_cake_01_p2.png", "block_cake_01_p3.png"}};
            if (level == 2) return {2, {"block_cake_02_p1.png", "block_cake_02_p2.png"}};
            if (level == 3)
                return {4, {"block_cake_03_p1.png", "block_cake_03_p2.png", "block_cake_03_p3.png", "block_cake_03_p4.png"}};
            return {level == 4 ? 3 : 4, {"block_cake_04_p1.png", "block_cake_04_p2.png", "block_cake_04_p3.png"}};
        case 140:
            if (level <= 1) return {3, {"block_cookie_01_p1.png", "block_cookie_01_p2.png", "block_cookie_01_p3.png"}};
            if (level == 2) return {3, {"block_cookie_02_p1.png", "block_cookie_02_p2.png", "block_cookie_02_p3.png"}};
            return {3, {"block_cookie_03_p1.png", "block_cookie_03_p2.png", "block_cookie_03_p3.png"}};
        case 90:
            if (level <= 1) return {2, {"block_waffle_01_p1.png", "block_waffle_01_p2.png"}};
            if (level == 2) return {3, {"block_waffle_02_p1.png", "block_waffle_02_p2.png", "block_waffle_02_p3.png"}};
            return {3, {nullptr}};
        case 20:
            if (level <= 1) return {2, {"block_cracker_01_p1.png", "block_cracker_01_p2.png"}};
            if (level == 2) return {2, {"block_cracker_02_p1.png", "block_cracker_02_p2.png"}};
            return {2, {"block_cracker_03_p1.png", "block_cracker_03_p2.png"}};
        case 110:
            if (level <= 1) return {2, {"block_box_01_p1.png", "block_box_01_p2.png"}};
            if (level == 2) return {2, {"block_box_02_p1.png", "block_box_02_p2.png"}};
            if (level == 3) return {2, {"block_box_03_p1.png", "block_box_03_p2.png"}};
            if (level == 4) return {1, {"block_box_04_p1.png"}};
            return {4, {"block_box_04_p1.png", "block_box_04_p1.png", "block_box_04_p1.png", "block_box_04_p1.png"}};
        case 120: return {3, {"block_ribbon_p3.png", "block_ribbon_p2.png", "block_ribbon_p1.png"}};
        default: return {0, {nullptr}};
    }
}

}  // namespace

void Stage_Effects::Set_Effect_Part(uint8_t kind, float x, float y, uint8_t level) {
    const Debris debris = Debris_For(kind, level);
    for (int j = 0; j < debris.pieces; ++j) {
        eng::Sprite* s = m_Part[m_Part_Index];
        m_Part_Index = (m_Part_Index + 1) % PART_MAX;
        // Flight time is 1.0 to 1.9 s, sideways travel 50 to 299 and jump height 300 to 399. These
        // draws come before the null test, so a missing sprite does not shift the random sequence.
        const float d = static_cast<float>(eng::lrand48() % 10) * 0.1f + 1.0f;
        const float dx = static_cast<float>(eng::lrand48() % 250 + 50);
        const float h = static_cast<float>(eng::lrand48() % 100 + 300);
        const long side = eng::lrand48() % 100;
        eng::Vec2 jump;
        // The first piece flies left, the second right, the third nearly straight with up to 29 of
        // drift, and the fourth to a drawn side. The third takes one draw more than the others, so
        // four pieces use 17 numbers. The drop of 900 is more than the 800 of the screen layout,
        // which takes pieces out of view.
        switch (j) {
            case 0: jump = eng::Vec2(-dx, -900); break;
            case 1: jump = eng::Vec2(dx, -900); break;
            case 2: {
                const float s2 = static_cast<float>(eng::lrand48() % 30);
                jump = eng::Vec2(side <= 49 ? -s2 : s2, -900);
                break;
            }
            default: jump = eng::Vec2(side <= 49 ? -dx : dx, -900); break;
        }
        if (!s) continue;
        if (j < 4 && debris.pictures[j]) s->setFrame(debris.pictures[j]);
        s->stopAllActions();
        s->setPosition(x, y);
        s->setVisible(true);
        s->runAction(eng::seq(
            {eng::par({eng::jumpBy(d, jump, h, 1), eng::easeOut(eng::rotateBy(d, side > 49 ? 1410.0f : -1410.0f), 9.0f)}),
             eng::hide()}));
    }
}

void Stage_Effects::Set_Effect_Number(float x, float y, int32_t score) {
    // A score of 0 is shown as 10.
    if (score == 0) score = 10;
    SPR_Number* n = m_Number[m_Number_Index];
    m_Number_Index = (m_Number_Index + 1) % NUMBER_MAX;
    if (!n) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", score);
    n->Stop_Action();
    n->Set_Num(text);
    // The numbers hang on the HUD, which does not move with the camera, so the board position is
    // shifted by it: x = 300 with the camera at 60 lands at 240.
    n->Set_Position(eng::Vec2(x - Camera_X(), y - Camera_Y()));
    n->Set_Opacity(255);
    n->Set_Scale(0.0f);
    n->Set_Visible(true);
    // Grows to 0.9 in 0.1 s (eased in, rate 3), settles to 0.7 in 0.1 s, holds 0.1 s, rises
    // 30 in 0.7 s (eased out, rate 3), while its digits wait 0.3 s and fade out in 0.7 s.
    n->Run_Action_Pop({0.1f, 0.9f, 3.0f, 0.1f, 0.7f, 0.1f, 0.7f, eng::Vec2(0, 30), 3.0f});
}

// Leaves one fading spark at a point given in HUD coordinates, with no camera shift. It shrinks to
// nothing and darkens within 0.3 s; when the ring comes round, the oldest spark is restarted at
// the new place.
void Stage_Effects::Set_Effect_Bonus_Tail(float x, float y) {
    eng::Sprite* s = m_Bonus_Tail[m_Bonus_Tail_Index];
    m_Bonus_Tail_Index = (m_Bonus_Tail_Index + 1) % BONUS_TAIL_MAX;
    if (!s) return;
    s->stopAllActions();
    s->setPosition(x, y);
    s->setScale(1.0f);
    s->setColor(eng::Color3::white());
    s->setVisible(true);
    s->runAction(Make_Piece_Legs({Piece_Leg::Scale_Tint(0.3f, 0.0f, eng::Color3::black()), Piece_Leg::Hide()}));
}
