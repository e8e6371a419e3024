/*
 * Runs the event map: lays out the road for the saved stage, takes taps on it and hosts the event
 * popups. init builds everything from the stage and win count, and onEnterDone then opens the
 * popup that the last result calls for. Popups call back through Set_Hide and Set_Show, which
 * shrink or restore the map and switch its input. A per-frame update drives the popups, the heart
 * countdown and late purchases. The stage is a 0-based index of the one to play next, and
 * STAGE_COUNT means the whole chain is won.
 */
#include "Scene_Event.h"

#include <cstdint>

#include "CResource.h"
#include "Event_Util.h"
#include "Global_Func.h"
#include "Host_Call.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Popup_Util.h"
#include "Purchase_Flow.h"
#include "engine/actions.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/skeleton.h"

namespace {
using namespace Popup_Util;

// Map elements that shrink away under a popup and grow back.
constexpr int kShow_Hide_Tag = 256;

// Indexed by stage in road order. Buttons, avatar and stage effect all take their places from this
// table, so moving a point moves all three.
const eng::Vec2 kStage_Point[Event_Util::STAGE_COUNT] = {
    eng::Vec2(221, 100), eng::Vec2(392, 159), eng::Vec2(333, 288), eng::Vec2(189, 338), eng::Vec2(262, 436),
};

struct Opponent {
    const char* Photo;
    const char* Name;
};
const Opponent kOpponent[7] = {
    {"photo_skull.png", "Scluesman"}, {"photo_vupbill.png", "Vupbill"}, {"photo_vupgirl.png", "Vupgirl"},
    {"photo_vupzack.png", "Vupzack"}, {"photo_vuppet.png", "Vuppet"},   {"photo_vupson.png", "Vupson"},
    {"photo_vupkong.png", "Vupkong"},
};

// Opponents repeat every seven wins: 8 wins give index 1, Vupbill. In C++ the remainder keeps the
// sign of the dividend, so -1 gives -1 and the added 7 turns it into 6, Vupkong.
const Opponent& Opponent_Of(int32_t wins) {
    int32_t i = wins % 7;
    if (i < 0) i += 7;
    return kOpponent[i];
}

// The In points are the resting places; Set_Hide slides to the Out points and Set_Show slides
// back.
const eng::Vec2 kBanner_In(0, 0);
const eng::Vec2 kBanner_Out(-200, 0);
const eng::Vec2 kCharacter_In(405, 370);
const eng::Vec2 kCharacter_Out(650, 370);

// Hide and show actions share one tag, and the old one is stopped first; otherwise a quick hide
// and show would leave two actions pulling at the same scale and opacity. Null is accepted because
// most marker slots stay empty.
void Shrink_Away(eng::Node* n) {
    if (!n) return;
    n->stopActionByTag(kShow_Hide_Tag);
    n->runAction(eng::par({eng::scaleTo(0.15f, 0), eng::fadeTo(0.15f, 0)}), kShow_Hide_Tag);
}

// Ends at scale 1 and opacity 255 whatever the node had before, so it suits only nodes that rest
// at those values. The opponent portrait, scaled to 0.7, is not among the nodes passed here.
void Grow_Back(eng::Node* n) {
    if (!n) return;
    n->stopActionByTag(kShow_Hide_Tag);
    n->runAction(eng::par({eng::elasticOut(eng::scaleTo(0.3f, 1.0f), 0.9f), eng::fadeTo(0.3f, 255)}), kShow_Hide_Tag);
}

void Move_Tagged(eng::Node* n, eng::IntervalAction* move) {
    if (!n) return;
    n->stopActionByTag(kShow_Hide_Tag);
    n->runAction(move, kShow_Hide_Tag);
}
}  // namespace

// The pointers have no initializers in the struct, and an unset star or button must read as null.
Scene_Event::Info_Stage::Info_Stage() : m_pButton(nullptr) {
    for (eng::Sprite*& star : m_pStar) star = nullptr;
}

Scene_Event::Info_Stage::~Info_Stage() = default;

Scene_Event* Scene_Event::create() { return eng::create<Scene_Event>(); }

eng::Scene* Scene_Event::createScene() {
    eng::Scene* scene = eng::create<eng::Scene>();
    if (Scene_Event* layer = Scene_Event::create()) scene->addChild(layer);
    return scene;
}

Scene_Event::Scene_Event() = default;

Scene_Event::~Scene_Event() = default;

eng::Vec2 Scene_Event::Get_Stage_Point(int i) {
    return kStage_Point[i < 0 ? 0 : i >= Event_Util::STAGE_COUNT ? Event_Util::STAGE_COUNT - 1 : i];
}

const char* Scene_Event::Get_Opponent_Photo(int32_t wins) { return Opponent_Of(wins).Photo; }

const char* Scene_Event::Get_Opponent_Name(int32_t wins) { return Opponent_Of(wins).Name; }

bool Scene_Event::init() {
    if (!eng::Layer::init()) return false;
    setName("Scene_Event");
    m_pFrame_Cache = &eng::rt().frames();

    // Music type 1 may already be playing from the scene before; the track is started only on a
    // change, so it doesn't begin again at each visit.
    if (g_MUSIC_TYPE != 1) {
        g_MUSIC_TYPE = 1;
        g_Resource.Play_Music("MUSIC_LOBBY.mp3", true);
    }
    m_bMap_Input = true;

    // The saved progress is loaded before the stage is read, because the road, the avatar and the
    // effect are laid out for that stage.
    g_Info.Load_Event();
    g_Info.Set_Event_Play(false);
    const int32_t stage = Event_Util::Get_Event_Stage();

    Build_Map(stage);
    Catch_Up_Hearts();
    m_Popup_Heart.Init_Popup_Heart(nullptr, this, nullptr);
    // On a full chain Get_Stage_Point would clamp 5 to the last button, so the avatar is left out
    // and its marker stays null.
    if (stage != Event_Util::STAGE_COUNT) Make_Avatar(stage);
    Make_Animations();

    m_Popup_Event_Reward.Init_Popup_Event_Reward(this, &m_Popup_Event_Play);
    m_Popup_Event_Play.Init_Popup_Event_Play(this);
    m_Popup_Event_Fail.Init_Popup_Event_Fail(this);
    m_Popup_Event_Success.Init_Popup_Event_Success(this);

    schedule("updateTime_Process", [this](float dt) { updateTime_Process(dt); });
    return true;
}

void Scene_Event::Build_Map(int32_t stage) {
    m_pBG_Black = eng::Sprite::make();
    m_pBG_Black->setColor(eng::Color3::black());
    m_pBG_Black->setTextureRect(eng::Rect(0, 0, 480, 800));
    m_pBG_Black->setPosition(240, 400);
    m_pBG_Black->setVisible(false);
    addChild(m_pBG_Black, 9);

    Make_Sprite(this, "event_map.png", eng::Vec2(240, 400))->setScale(2.0f);
    Make_Sprite(this, "event_map_road.png", eng::Vec2(240, 400))->setScale(2.0f);

    const int32_t wins = g_Info.Get_Event_Win_Count();
    Make_Sprite(this, Get_Opponent_Photo(wins), eng::Vec2(240, 580))->setScale(0.7f);
    eng::Sprite* crown = Make_Sprite(this, "event_frame_crown.png", eng::Vec2(240, 590));
    Make_Label(crown, Get_Opponent_Name(wins), 18, kText_Brown, eng::Vec2(0.5f, 0.5f), eng::Vec2(70, 20));

    // At 5 no stage is next: the effect has nowhere to stand.
    m_pStage_Effect = eng::Skeleton::make("common_ui.json", "common_ui.atlas", 1.0f);
    m_pStage_Effect->setPosition(Get_Stage_Point(stage) - eng::Vec2(0, 7));
    m_pStage_Effect->setAnimation(0, "stageeff", true);
    m_pStage_Effect->setBlend(eng::Blend::screen());
    m_pStage_Effect->setVisible(stage < Event_Util::STAGE_COUNT);
    addChild(m_pStage_Effect, 1);

    for (int i = 0; i < Event_Util::STAGE_COUNT; ++i) {
        Info_Stage& button = m_Stage[i];
        // With stage 2, buttons 0 to 2 are lit and numbered 1 to 3, buttons 0 and 1 also get the
        // check mark, and 3 and 4 stay off without a number. With stage 5 all are lit and checked.
        const bool reached = i <= stage;
        button.m_pButton =
            Make_Sprite(this, reached ? "ch_event_btn_stage.png" : "ch_event_btn_stage_off.png", Get_Stage_Point(i), 2);
        button.m_Level.Init_SPR_Number(button.m_pButton, 3);
        button.m_Level.Set_Position(eng::Vec2(45, 42));
        button.m_Level.Set_Visible(false);
        if (reached) button.m_Level.Set_Num(Number(i + 1).c_str());
        if (i < stage) button.m_pStar[0] = Make_Sprite(button.m_pButton, "mark_check.png", eng::Vec2(45, 65));
    }

    Scene_Event* self = this;
    m_pQuit = Make_Item("btn_circle_yellow.png", [self](eng::Node* sender) { self->Callback_Quit(sender); });
    m_pQuit->setPosition(60, 80);
    Make_Sprite(m_pQuit, "icon_exit.png", eng::Vec2(44.5f, 46));
    m_pMenu = Menu_Ex::create(m_pQuit, nullptr);
    m_pMenu->setAnchor(0, 0);
    m_pMenu->setPosition(0, 0);
    addChild(m_pMenu, 9);
}

// Credits the hearts earned while no countdown ran here and sets the countdown for the next one.
// With 2 hearts and one and a half HEART_SECONDS gone, one heart is gained, the count becomes 3
// and half an interval is left to wait. Above 4 hearts nothing is due, and m_Heart_Time stays 0,
// which Tick_Hearts takes as stopped.
void Scene_Event::Catch_Up_Hearts() {
    m_Heart_Time = 0;
    int32_t hearts = g_Info.Get_Heart();
    if (hearts > 4) return;
    if (hearts < 0) hearts = 0;
    const int64_t now = eng::rt().clock().seconds();
    int64_t elapsed = now - static_cast<int64_t>(g_Info.Load_Heart());
    if (elapsed < 0) elapsed = 0;  // the device clock went back: nothing is taken away
    const int64_t gained = elapsed / Info::HEART_SECONDS;
    const int64_t left = elapsed % Info::HEART_SECONDS;
    // The 64-bit count is compared before it is narrowed, so a very long absence can't overflow
    // the cast.
    g_Info.Set_Heart(gained >= Info::HEART_MAX ? Info::HEART_MAX : hearts + static_cast<int32_t>(gained));
    if (g_Info.Get_Heart() < Info::HEART_MAX) {
        m_Heart_Time = static_cast<float>(Info::HEART_SECONDS - left);
        // The part of the interval already waited goes in as negative seconds, so that it still
        // counts toward the next heart.
        g_Info.Save_Heart(-static_cast<long>(left));
    } else {
        g_Info.Save_Heart(0);
    }
    if (gained > 0) g_Info.Save();
}

void Scene_Event::Make_Avatar(int32_t stage) {
    eng::Vec2 at = Get_Stage_Point(stage);
    // While New_Stage is set the avatar stands on the stage before: for stage 2 it takes point 1,
    // (392, 159), and with the 55 added below ends at (392, 214). Stage 0 has no earlier point.
    if (g_Info.Get_New_Stage() && stage >= 1) at = Get_Stage_Point(stage - 1);
    m_Avatar_Pos = at + eng::Vec2(0, 55);
    CHAR_Info& me = m_CHAR[0];
    if (IsFaceBook()) {
        me.m_pPhoto = eng::Sprite::make();
        me.m_pPhoto->setPosition(m_Avatar_Pos);
        addChild(me.m_pPhoto, 2);
        const Facebook_Info* player = g_Resource.Get_Facebook_Info(0);
        g_Resource.Get_Texture(me.m_pPhoto, player ? player->m_ID : "NONE");
        me.m_pFrame = Make_Sprite(me.m_pPhoto, "frame_photo.png", eng::Vec2(25, 25));
    } else {
        me.m_pPhoto = Make_Sprite(this, "frame_facebook.png", m_Avatar_Pos, 2);
    }
}

void Scene_Event::Make_Animations() {
    m_pBanner = eng::Skeleton::make("banner.json", "banner.atlas", 1.0f);
    m_pBanner->setPosition(kBanner_In);
    m_pBanner->setAnimation(0, "skell_event1", false);
    eng::Skeleton* banner = m_pBanner;
    // The opening animation plays once, and its completion starts the looping one. The listener
    // captures the skeleton itself, not the scene.
    m_pBanner->setCompleteListener([banner](int, int) { banner->setAnimation(0, "skell_event2", true); });
    addChild(m_pBanner, 3);

    m_pCharacter = eng::Skeleton::make("banner.json", "banner.atlas", 1.0f);
    m_pCharacter->setPosition(kCharacter_In);
    m_pCharacter->setAnimation(0, "vupbill", true);
    addChild(m_pCharacter, 1);
}

void Scene_Event::onEnterDone() {
    eng::Layer::onEnterDone();
    setTouchEnabled(true);
    setKeysEnabled(true);
    // The result has to be read before the next two lines clear it; they keep the same result from
    // opening a popup again at a later visit.
    Open_For_Last_Result();
    g_Info.Set_Finish(0);
    g_Info.Set_Result_Last(GAME_RESULT_TYPE_NONE);
}

// A success opens the final prize on a full chain, otherwise the entry popup of the next stage.
// Every other result except NONE counts as a failure. With no result and an unfinished chain the
// map stays open without a popup.
void Scene_Event::Open_For_Last_Result() {
    const int32_t result = g_Info.Get_Result_Last();
    const int32_t stage = Event_Util::Get_Event_Stage();
    if (result == GAME_RESULT_TYPE_SUCCESS) {
        if (stage == Event_Util::STAGE_COUNT) {
            m_Popup_Event_Success.Set_Visible(true);
        } else {
            m_Popup_Event_Play.Set_Visible(true, stage);
        }
    } else if (result != GAME_RESULT_TYPE_NONE) {
        m_Popup_Event_Fail.Set_Visible(true);
    } else if (stage == Event_Util::STAGE_COUNT) {
        // A won chain whose prize was never collected (the app closed on the success popup):
        // the prize is still owed, and nothing else can be done on a full chain.
        eng::log("===>> Scene_Event : chain won, prize not collected yet");
        m_Popup_Event_Success.Set_Visible(true);
    }
}

bool Scene_Event::Any_Popup() const {
    return m_Popup_Event_Reward.Get_Visible() || m_Popup_Event_Play.Get_Visible() || m_Popup_Event_Fail.Get_Visible() ||
           m_Popup_Event_Success.Get_Visible() || m_Popup_Heart.Get_Visible();
}

// Only the button of the stage to play next can be selected; won and later stages don't react. The
// touch is claimed in each case.
bool Scene_Event::onTouchBegan(const eng::Touch& touch) {
    if (Any_Popup() || !m_bMap_Input) return true;
    const int32_t stage = g_Info.Get_Event_Stage();
    if (stage < 0 || stage >= Event_Util::STAGE_COUNT) return true;
    const eng::Vec2 p = toNodeSpace(touch.location);
    // The selection is 1-based: stage index 2 is kept as 3, while 0 and -1 mean none. The box is
    // in this layer's coordinates, hence the converted touch point.
    if (m_Stage[stage].m_pButton && m_Stage[stage].m_pButton->boundingBox().contains(p)) m_Select_Stage = stage + 1;
    return true;
}

void Scene_Event::onTouchMoved(const eng::Touch&) {}

void Scene_Event::onTouchEnded(const eng::Touch& touch) {
    if (Any_Popup() || !m_bMap_Input) return;
    if (m_Select_Stage < 1 || m_Select_Stage > Event_Util::STAGE_COUNT) return;
    const eng::Sprite* button = m_Stage[m_Select_Stage - 1].m_pButton;
    // Lifting the finger off the button cancels the tap.
    if (!button || !button->boundingBox().contains(toNodeSpace(touch.location))) {
        m_Select_Stage = -1;
        return;
    }
    if (m_Select_Stage == 1) {
        m_Popup_Event_Reward.Set_Visible(true, 0);
    } else {
        m_Popup_Event_Play.Set_Visible(true, m_Select_Stage - 1);
    }
    Play_Button();
}

// One press acts on one popup, the first visible in this order, and leaves the map only when none
// shows. On the success popup it collects the prize.
void Scene_Event::onKeyReleased(eng::Key key) {
    if (key != eng::Key::Back) return;
    if (m_Popup_Event_Reward.Get_Visible()) {
        m_Popup_Event_Reward.Callback_Close(nullptr);
    } else if (m_Popup_Event_Play.Get_Visible()) {
        m_Popup_Event_Play.Callback_Close(nullptr);
    } else if (m_Popup_Event_Fail.Get_Visible()) {
        m_Popup_Event_Fail.Callback_Close(nullptr);
    } else if (m_Popup_Event_Success.Get_Visible()) {
        m_Popup_Event_Success.Callback_Reward(nullptr);
    } else if (m_Popup_Heart.Get_Visible()) {
        m_Popup_Heart.Callback_Close(nullptr);
    } else {
        Callback_Quit(nullptr);
    }
}

void Scene_Event::Callback_Quit(eng::Node*) {
    // The back key gets here without the menu, so disabling the menu alone would not stop a second
    // scene change.
    if (m_Leaving) return;
    Play_Button();
    m_Leaving = 1;
    m_pMenu->setEnabled(false);
    Event_Util::Go_World_Map();
}

void Scene_Event::Callback_Shop_Heart(eng::Node*) {
    Play_Button();
    m_Popup_Heart.Set_Visible(true, Popup_Heart::Type_Of_Hearts(g_Info.Get_Heart()));
}

void Scene_Event::Set_Hide(int) {
    for (CHAR_Info& marker : m_CHAR) Shrink_Away(marker.m_pPhoto);
    for (Info_Stage& button : m_Stage) Shrink_Away(button.m_pButton);
    Shrink_Away(m_pStage_Effect);
    Shrink_Away(m_pQuit);

    // Stopping the tagged action also cancels a fade-out begun by Set_Show, whose last step would
    // otherwise hide the dimmer under the new popup.
    m_pBG_Black->stopActionByTag(kShow_Hide_Tag);
    m_pBG_Black->setVisible(true);
    m_pBG_Black->setOpacity(0);
    m_pBG_Black->runAction(eng::fadeTo(0.15f, 80), kShow_Hide_Tag);

    Move_Tagged(m_pBanner, eng::easeIn(eng::moveTo(0.15f, kBanner_Out), 2.0f));
    Move_Tagged(m_pCharacter, eng::easeIn(eng::moveTo(0.15f, kCharacter_Out), 2.0f));

    m_pMenu->setEnabled(false);
    m_bMap_Input = false;
}

void Scene_Event::Set_Show(int) {
    for (CHAR_Info& marker : m_CHAR) Grow_Back(marker.m_pPhoto);
    for (Info_Stage& button : m_Stage) Grow_Back(button.m_pButton);
    Grow_Back(m_pStage_Effect);
    Grow_Back(m_pQuit);

    Scene_Event* self = this;
    m_pBG_Black->stopActionByTag(kShow_Hide_Tag);
    // The dimmer is hidden only after its fade, through the callback at the end of the sequence.
    // Map input returns at once, while the elements are still growing.
    m_pBG_Black->runAction(eng::seq({eng::fadeTo(0.3f, 0), eng::callN([self](eng::Node* n) { self->Callback_BG_Black(n); })}),
                           kShow_Hide_Tag);

    Move_Tagged(m_pBanner, eng::easeOut(eng::moveTo(0.15f, kBanner_In), 2.5f));
    Move_Tagged(m_pCharacter, eng::easeOut(eng::moveTo(0.15f, kCharacter_In), 2.5f));

    // Leaving keeps the quit button dead through the fade.
    m_pMenu->setEnabled(!m_Leaving);
    m_bMap_Input = true;
}

void Scene_Event::Callback_BG_Black(eng::Node*) { m_pBG_Black->setVisible(false); }

void Scene_Event::Callback_CHAR_Move_End(eng::Node*) {
    Set_Hide(0);
    Set_Show(0);
    g_Info.Set_New_Stage(false);
}

void Scene_Event::updateTime_Process(float) {
    // The scheduler's own step is ignored; one Get_Time_Delta value serves the popups and the
    // hearts. Purchases come last, after the popups have had their turn in this frame.
    const float dt = Get_Time_Delta();
    m_Popup_Heart.Process(dt);
    m_Popup_Event_Play.Process(dt);
    Tick_Hearts(dt);
    Clean_Up_Purchases();
}

// When the countdown runs out one heart is added, or a negative count becomes 1. Going from 3 to 4
// starts a full interval again; going from 4 to 5 stops the countdown at 0. If the count rose
// above 4 in the meantime, nothing is added and it stops too.
void Scene_Event::Tick_Hearts(float dt) {
    if (m_Heart_Time <= 0) return;
    m_Heart_Time -= dt;
    if (m_Heart_Time > 0) return;
    const int32_t hearts = g_Info.Get_Heart();
    if (hearts <= 4) {
        g_Info.Set_Heart(hearts < 0 ? 1 : hearts + 1);
        g_Info.Save();
    }
    m_Heart_Time = g_Info.Get_Heart() > 4 ? 0 : static_cast<float>(Info::HEART_SECONDS);
    g_Info.Save_Heart(0);
}

// A purchase answered after the popup that asked for it has gone is credited here, and a
// result nobody owns does not block the next purchase.
void Scene_Event::Clean_Up_Purchases() {
    Popup_Item_Shop* shop = m_Popup_Event_Play.Get_Popup_Item_Shop();
    // Either popup's quick jewel purchase may still be waiting for its answer, and then the result
    // belongs to that popup.
    const bool owned = m_Popup_Heart.Get_Popup_Jewel_Quick()->Owns_Purchase() || shop->Get_Popup_Jewel_Quick()->Owns_Purchase();
    if (!Purchase_Flow::End_Of_Frame(owned)) return;
    // Both popups are given the current jewel count, since either may be showing an older one.
    m_Popup_Heart.Set_Jewel(g_Info.Get_Jewel());
    shop->Set_Jewel(g_Info.Get_Jewel());
}
