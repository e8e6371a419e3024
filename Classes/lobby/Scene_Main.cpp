/*
 * Builds the world map scene: one chapter's scrolling map with its stage buttons, portals and
 * player markers, the fixed bars and buttons above it, and the lobby popups. init runs the steps
 * in a fixed order. Decide_Focus turns the saved progress and the last result into a Map_Focus,
 * and the later steps take the chapter, the scroll position and the marker's walk from it. Stage
 * indexes count from 0 through the whole game; subtracting the chapter's base gives the index into
 * the position tables. Map nodes hang under m_pMap_Layer and scroll with it, while the bars are
 * children of the scene layer and stay put.
 */
#include "Scene_Main.h"

#include <cstdio>

#include "CResource.h"
#include "Global_Func.h"
#include "Host_Call.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Popup_Util.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/runtime.h"

// Lives outside the scene, so it keeps its value when the lobby is built again and Ask_Social
// sends the achievements once per run of the game.
int g_Google_Once = 0;

namespace {
// The road's sideways swing repeats every ten stages, so ten x values serve the whole chapter
// through i % 10. The heights are listed one by one, and ten stages climb about 800 units, the
// step between two map tiles.
const float kStage_X[10] = {232, 313, 373, 390, 348, 253, 155, 93, 99, 158};
const float kStage_Y[Scene_Main::CHAPTER_STAGES] = {
    390,  466,  551,  637,  722,  790,  852,  936,  1034, 1119, 1189, 1265, 1350, 1436, 1521, 1589, 1651, 1735, 1833, 1918,
    1989, 2065, 2150, 2236, 2321, 2389, 2451, 2535, 2633, 2718, 2788, 2864, 2949, 3035, 3120, 3188, 3250, 3334, 3432, 3517,
    3587, 3663, 3748, 3834, 3919, 3987, 4049, 4133, 4231, 4316, 4386, 4462, 4547, 4633, 4718, 4786, 4849, 4932, 5030, 5115,
};
const eng::Vec2 kPortal_Bottom(158, 314);
const eng::Vec2 kPortal_Top(272, 5229);

eng::Sprite* Map_Sprite(const char* frame, eng::Vec2 anchor, eng::Vec2 at) {
    eng::Sprite* s = eng::Sprite::withFrame(frame);
    s->setAnchor(anchor);
    s->setPosition(at);
    return s;
}

// A looping glow with screen blending. It starts hidden because it has no position yet; the caller
// places it and then shows it.
eng::Skeleton* Make_Effect(const char* animation) {
    eng::Skeleton* eff = eng::Skeleton::make("common_ui.json", "common_ui.atlas", 1.0f);
    eff->setAnchor(0.5f, 0.5f);
    eff->setAnimation(0, animation, true);
    eff->setBlend(eng::Blend::screen());
    eff->setVisible(false);
    return eff;
}

// The frame is centred on a point in the parent's own coordinates. A tag is passed just for
// sprites that must be told apart later, such as the plus marks; the default is -1.
eng::Sprite* Child_Sprite(eng::Node* parent, const char* frame, eng::Vec2 at, float scale = 1.0f, int tag = -1) {
    eng::Sprite* s = eng::Sprite::withFrame(frame);
    s->setAnchor(0.5f, 0.5f);
    s->setPosition(at);
    s->setScale(scale);
    parent->addChild(s, 0, tag);
    return s;
}

eng::Label* Countdown_Label(eng::Node* parent, const char* text, float size, eng::Vec2 at) {
    return Popup_Util::Make_Label(parent, text, size, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), at);
}
}  // namespace

Scene_Main* Scene_Main::create() { return eng::create<Scene_Main>(); }

eng::Scene* Scene_Main::createScene() {
    eng::Scene* scene = eng::create<eng::Scene>();
    if (Scene_Main* layer = Scene_Main::create()) scene->addChild(layer);
    return scene;
}

Scene_Main::Scene_Main() = default;

Scene_Main::~Scene_Main() = default;

// Brings a saved stage into 0 to STAGE_LAST, so the chapter and table indexes worked out from it
// stay in range.
int Scene_Main::Clamp_Stage(int32_t stage) {
    if (stage < 0) return 0;
    if (stage > STAGE_LAST) return STAGE_LAST;
    return stage;
}

// Takes an index within the chapter, not a game-wide stage. Index 23 gives x from kStage_X[3] and
// y from kStage_Y[23], the point (390, 2236). An index outside the chapter gives a default point
// instead of reading past the tables.
eng::Vec2 Scene_Main::Get_Stage_Point(int i) {
    if (i < 0 || i >= CHAPTER_STAGES) return eng::Vec2();
    return eng::Vec2(kStage_X[i % 10], kStage_Y[i]);
}

// The order matches the one in which Build_HUD hands the items to the menu. An index outside 0 to
// 5 gives null.
eng::MenuItem* Scene_Main::Get_HUD_Item(int i) const {
    eng::MenuItem* items[6] = {m_pJewel_Bar, m_pHeart_Bar, m_pOption_Btn, m_pCafe_Btn, m_pSale_Btn, m_pGift_Btn};
    return i >= 0 && i < 6 ? items[i] : nullptr;
}

void Scene_Main::Refresh_Language() { m_Slide_CP.Refresh_Language(); }

// The order matters. Build_HUD must run before Show_Period_Buttons, which touches its buttons;
// m_Chapter must be set before Init_Popups, which passes it on; and Place_Marker must run before
// Build_Markers, which puts the player's photo at m_CHAR_Start.
bool Scene_Main::init() {
    g_Info.Make_Timer();
    if (!eng::Layer::init()) return false;
    setName("Scene_Main");
    m_pFrame_Cache = &eng::rt().frames();

    // Music type 1 stands for the lobby track. Coming back while it is already set leaves the
    // music playing instead of starting it over.
    if (g_MUSIC_TYPE != 1) {
        g_MUSIC_TYPE = 1;
        g_Resource.Play_Music("MUSIC_LOBBY.mp3", true);
    }

    // The map is built from the state as it is now.
    g_Info.Take_Save_Replaced();

    Build_Dimmer();
    const Map_Focus at = Decide_Focus();
    m_Chapter = at.chapter;
    Build_Map(at);
    Build_HUD();
    Calu_Heart(false);
    Show_Period_Buttons(at.reached);
    Init_Popups();
    Place_Marker(at);
    Ask_Social();
    Build_Markers(at.base);
    m_Popup_New_CHAR.Init_Popup_New_CHAR(this);
    Fill_Queue();

    // Registered last, so the first update finds the map, bars and popups in place.
    schedule("updateTime_Process", [this](float dt) { updateTime_Process(dt); });
    return true;
}

// A plain black 480 by 800 sprite centred at (240, 400), so it covers the whole screen area. It is
// made once and kept hidden until something needs the map darkened.
void Scene_Main::Build_Dimmer() {
    m_pBG_Black = eng::Sprite::make();
    m_pBG_Black->setColor(eng::Color3::black());
    m_pBG_Black->setTextureRect(eng::Rect(0, 0, 480, 800));
    m_pBG_Black->setAnchor(0.5f, 0.5f);
    m_pBG_Black->setPosition(240, 400);
    m_pBG_Black->setVisible(false);
    addChild(m_pBG_Black, 9);
}

// A stage just opened after a win is shown from the one just cleared. Stages from the save are
// kept within the map before they index a table.
Scene_Main::Map_Focus Scene_Main::Decide_Focus() {
    Map_Focus at;
    at.reached = Clamp_Stage(g_Info.Get_Stage());
    at.focus = Clamp_Stage(g_Info.Get_Stage_Select());
    at.goal = at.focus;
    if (g_Info.Get_Result_Last() == GAME_RESULT_TYPE_SUCCESS && g_Info.Get_New_Stage()) {
        // After a win on stage index 11 that opened 12, goal is 12 and focus is 11. After index
        // 59, goal is 60 but focus stays 59, so the chapter shown is still the first and the
        // marker can be seen leaving it.
        at.goal = at.reached;
        at.focus = at.goal > 0 ? at.goal - 1 : 0;
    }
    at.chapter = at.focus / CHAPTER_STAGES;
    at.base = at.chapter * CHAPTER_STAGES;
    return at;
}

// Fills m_pMap_Layer from the bottom up: art, glows, portals, then stage buttons. Frame names
// number the chapters from 1, hence art is chapter + 1.
void Scene_Main::Build_Map(const Map_Focus& at) {
    const int art = at.chapter + 1;
    m_pMap_Layer = eng::create<eng::Layer>();
    addChild(m_pMap_Layer, 0);
    m_Map_Slid.Init_SLOT_SLID(m_pMap_Layer, 0, MAP_LIMIT);

    Build_Map_Art(art);
    // Has to be filled before Build_Stage_Buttons, which reads its positions from here.
    for (int i = 0; i < CHAPTER_STAGES; ++i) m_Stage_Point[i] = Get_Stage_Point(i);
    m_Portal_Point[0] = kPortal_Bottom;
    m_Portal_Point[1] = kPortal_Top;

    m_pStage_Eff = Make_Effect("stageeff");
    m_pMap_Layer->addChild(m_pStage_Eff, 1);
    for (eng::Skeleton*& eff : m_pPortal_Eff) {
        eff = Make_Effect("portaleff");
        m_pMap_Layer->addChild(eff, 3);
    }

    // The stage to walk to, or the one in focus, at mid-height of the screen.
    int shown = at.goal - at.base;
    // With goal 60 and base 0 the index would be 60, one past the table, so the view falls back to
    // the stage just cleared, 59.
    if (shown < 0 || shown >= CHAPTER_STAGES) shown = at.focus - at.base;
    // The layer moves down by the stage's height less half the screen: for index 10, at 1189, it
    // is set to -789, which brings the stage to 400.
    m_Map_Slid.Set_Pos_Y(-(kStage_Y[shown] - 400));

    // The glow marks the furthest stage reached, which need not be the one in focus. It stays
    // hidden when that stage belongs to another chapter.
    const int r = at.reached - at.base;
    if (r >= 0 && r < CHAPTER_STAGES) {
        m_pStage_Eff->setPosition(kStage_X[r % 10], kStage_Y[r] - 7);
        m_pStage_Eff->setVisible(true);
    }

    // Made open; Apply_Portals locks the top one by the stage reached, here and at each
    // chapter change.
    m_pPortal_Bottom = Map_Sprite("btn_portal.png", eng::Vec2(0.5f, 0.5f), kPortal_Bottom);
    m_pMap_Layer->addChild(m_pPortal_Bottom, 2);
    m_pPortal_Top = Map_Sprite("btn_portal.png", eng::Vec2(0.5f, 0.5f), kPortal_Top);
    m_pMap_Layer->addChild(m_pPortal_Top, 2);
    Apply_Portals(at.chapter, at.base);

    Build_Stage_Buttons(at.base, art);
}

// The event and the sale are offered only past the first stages, each while its period runs; the
// gift while its offer runs, until it is taken.
void Scene_Main::Show_Period_Buttons(int reached) {
    // The stage index must be greater than OFFERS_AFTER_STAGE; being equal is not enough. The gift
    // button does not depend on this test.
    const bool offered = reached > OFFERS_AFTER_STAGE;
    m_pCafe_Btn->setVisible(offered && g_Info.Get_Cafe_Time() != 0 && g_Info.Get_Cafe() != 0);
    m_pSale_Btn->setVisible(offered && g_Info.Get_Package_Time() != 0 && g_Info.Get_Package() != 0);
    m_pGift_Btn->setVisible(g_Info.Get_Gift_Time() != 0 && g_Info.Get_Gift() != 0 && !g_Info.CHK_Gift());
}

// None of them builds a node before it is first shown.
void Scene_Main::Init_Popups() {
    m_Slide_CP.Init_Slide_CP(this);
    // Relies on m_Chapter, which init sets before the map is built.
    m_Slide_CP.Set_Character_Btn(m_Chapter);
    m_Popup_Jewel.Init_Popup_Jewel(this);
    m_Popup_Heart.Init_Popup_Heart(this, nullptr, nullptr);
    // The heart popup gets the address of a member of this scene, so it may be passed before the
    // friend popup has had its own Init call below.
    m_Popup_Heart.Set_Popup_Friend(&m_Popup_Friend);
    m_Popup_Invite.Init_Popup_Invite(this);
    m_Popup_Friend.Init_Popup_Friend(this, nullptr);
    m_Popup_Cafe.Init_Popup_Cafe(this);
    m_Popup_Option.Init_Popup_Option(this);
    m_Popup_Package.Init_Popup_Package(this);
    m_Popup_Gift.Init_Popup_Gift(this);
    m_Popup_Play.Init_Popup_Play(this);
    m_Review.Init(this);
    m_Daily_Bonus.Init(this);
    m_Popup_Facebook.Init_Popup_Facebook(this, nullptr);
}

// Where the player's marker starts and where it walks to: from the stage just cleared to the one
// it opened, or into the top portal after a chapter's last stage. Without a walk it stands on
// the stage reached, when that is in the chapter shown.
void Scene_Main::Place_Marker(const Map_Focus& at) {
    const eng::Vec2 rise(0, MARKER_RISE);
    if (g_Info.Get_New_Stage()) {
        const int i = at.focus - at.base;
        // With focus 11 and goal 12 in the first chapter the walk runs from (313, 1265) to (373,
        // 1350), both raised by MARKER_RISE so that the marker stands above the button.
        m_CHAR_Start = Get_Stage_Point(i) + rise;
        const int j = at.goal - at.base;
        // True for the chapter's last index: (59 + 1) % 60 is 0. The opened stage is then in the
        // next chapter and has no point on this map, so the target is the top portal.
        const bool last = (i + 1) % CHAPTER_STAGES == 0;
        m_CHAR_Target = !last && j >= 0 && j < CHAPTER_STAGES ? Get_Stage_Point(j) + rise : kPortal_Top + rise;
        return;
    }
    const int r = at.reached - at.base;
    if (r >= 0 && r < CHAPTER_STAGES) m_CHAR_Start = Get_Stage_Point(r) + rise;
}

void Scene_Main::Ask_Social() {
    if (IsFaceBook()) {
        // The old posts are dropped and the request is noted before the new list is asked for.
        g_Resource.Reset_Post();
        m_Post_Requested = 1;
        gsMsgGetListJNI();
    }
    if (Google_Is_Signed() && g_Google_Once == 0) {
        // Set before the call, so a later visit to the lobby in the same run skips it.
        g_Google_Once = 1;
        g_Info.Achievement();
    }
}

// Lays seven ground tiles with centres 800 apart from y 400 to 5200, six road pieces centred on
// the seams between them, and fourteen side objects 400 apart. The tiles and side objects carry
// the tags 5000 + i and 6000 + i and take the chapter's art; the road uses the first chapter's art
// everywhere.
void Scene_Main::Build_Map_Art(int art) {
    for (int i = 0; i < 7; ++i) {
        std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "ch_%02d_map_tile.png", art);
        eng::Sprite* tile = Map_Sprite(g_STR_TEMP, eng::Vec2(0.5f, 0.5f), eng::Vec2(240, 800.0f * i + 400));
        tile->setScale(2.0f);
        m_pMap_Layer->addChild(tile, 0, 5000 + i);
    }
    for (int i = 0; i < 6; ++i) {
        eng::Sprite* road = Map_Sprite("ch_01_map_road.png", eng::Vec2(0.5f, 0.5f), eng::Vec2(240, 800.0f * i + 800));
        road->setScale(2.0f);
        m_pMap_Layer->addChild(road, 1);
    }
    for (int i = 0; i < 14; ++i) {
        // Odd pieces stand on the left and even ones on the right. Each is anchored at its outer
        // edge and set 3 units past the 480-wide screen, so no gap shows at the border.
        const bool left = i % 2 == 1;
        std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "ch_%02d_map_object_%02d.png", art, left ? 1 : 2);
        eng::Sprite* side = left ? Map_Sprite(g_STR_TEMP, eng::Vec2(0, 0.5f), eng::Vec2(-3, 400.0f * i + 200))
                                 : Map_Sprite(g_STR_TEMP, eng::Vec2(1, 0.5f), eng::Vec2(483, 400.0f * i + 200));
        m_pMap_Layer->addChild(side, 1, 6000 + i);
    }
}

// The first chapter has no way down and the last no way up, so that portal and its glow are
// hidden. The glow follows the portal's presence, not its lock, so a locked top portal glows too.
void Scene_Main::Apply_Portals(int chapter, int base) {
    const bool bottom = chapter > 0;
    const bool top = chapter < CHAPTER_COUNT - 1;
    m_pPortal_Bottom->setVisible(bottom);
    m_pPortal_Top->setVisible(top);
    m_pPortal_Eff[0]->setPosition(kPortal_Bottom);
    m_pPortal_Eff[0]->setVisible(bottom);
    m_pPortal_Eff[1]->setPosition(kPortal_Top);
    m_pPortal_Eff[1]->setVisible(top);
    // The top portal opens once the chapter's last stage is reached, not when it is cleared: in
    // the first chapter, at saved stage 59. The tag keeps the answer on the sprite, 1 for open and
    // 0 for locked.
    const bool open = g_Info.Get_Stage() >= base + CHAPTER_STAGES - 1;
    m_pPortal_Top->setFrame(open ? "btn_portal.png" : "btn_portal_off.png");
    m_pPortal_Top->setTag(open ? 1 : 0);
}

// Creates the nodes without any stage data; the button sprites have no frame until
// Apply_Stage_Look gives them one. Each number and its three stars are children of their button
// and move with it.
void Scene_Main::Build_Stage_Buttons(int base, int art) {
    for (int i = 0; i < CHAPTER_STAGES; ++i) {
        Info_Stage& s = m_Stage[i];
        s.m_pBtn = eng::Sprite::make();
        s.m_pBtn->setAnchor(0.5f, 0.5f);
        s.m_pBtn->setPosition(m_Stage_Point[i]);
        m_pMap_Layer->addChild(s.m_pBtn, 2);
        s.m_Level.Init_SPR_Number(s.m_pBtn, 3);
        s.m_Level.Set_Position(eng::Vec2(45, 42));
        for (eng::Sprite*& star : s.m_pStar) {
            star = eng::Sprite::withFrame("icon_star_small.png");
            star->setAnchor(0.5f, 0.5f);
            s.m_pBtn->addChild(star);
        }
    }
    // Hides every number and star before showing what the stage earned.
    Apply_Stage_Look(base, art);
}

// Redraws the existing buttons for the chapter that starts at base and creates nothing. Numbers
// and stars are hidden first, so a stage that is still locked keeps none from an earlier look.
void Scene_Main::Apply_Stage_Look(int base, int art) {
    const int reached = g_Info.Get_Stage();
    for (int i = 0; i < CHAPTER_STAGES; ++i) {
        Info_Stage& s = m_Stage[i];
        s.m_Level.Set_Visible(false);
        for (eng::Sprite* star : s.m_pStar) star->setVisible(false);
        // The stage reached is itself open. With reached 12 and base 0, indexes 0 to 12 are drawn
        // open and 13 onward locked.
        if (reached < base + i) {
            std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "ch_%02d_btn_stage_off.png", art);
            s.m_pBtn->setFrame(g_STR_TEMP);
            continue;
        }
        std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "ch_%02d_btn_stage.png", art);
        s.m_pBtn->setFrame(g_STR_TEMP);
        // Stages are shown counting from 1, so index 0 reads 1 and the second chapter begins at
        // 61.
        std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "%d", base + i + 1);
        s.m_Level.Set_Num(g_STR_TEMP);
        int stars = g_Info.Get_Map_Rank(static_cast<uint16_t>(base + i));
        // There are only three star sprites, so a higher stored rank must not index past them.
        if (stars > 3) stars = 3;
        for (int j = 0; j < stars; ++j) {
            // Keeps the row centred on x 48 with 20 between stars: one star sits at 48, two at 38
            // and 58, three at 28, 48 and 68.
            s.m_pStar[j]->setPosition(48 - 10.0f * (stars - 1) + 20.0f * j, 5);
            s.m_pStar[j]->setVisible(true);
        }
    }
}

// Makes the six buttons, then the one menu that holds them. The callbacks capture the scene as a
// plain pointer, so the buttons must not outlive it.
void Scene_Main::Build_HUD() {
    using Popup_Util::Make_Item;
    Scene_Main* self = this;

    m_pJewel_Bar = Make_Item("btn_bar.png", [self](eng::Node* s) { self->Callback_Shop_Jewel(s); });
    m_pJewel_Bar->setAnchor(0.5f, 0.5f);
    m_pJewel_Bar->setPosition(100, 740);
    eng::Sprite* jewel = Child_Sprite(m_pJewel_Bar, "icon_jewel.png", eng::Vec2(15, 35));
    eng::Skeleton* sparkle = eng::Skeleton::make("common_ui.json", "common_ui.atlas", 1.0f);
    sparkle->setPosition(52.5f, 47.5f);
    sparkle->setAnimation(0, "jewbl", true);
    jewel->addChild(sparkle);
    Child_Sprite(m_pJewel_Bar, "mark_plus.png", eng::Vec2(120, 50), 1.0f, TAG_JEWEL_PLUS);
    m_Jewel_Count.Init_SPR_Number(m_pJewel_Bar, 1);
    m_Jewel_Count.Set_Position(eng::Vec2(80, 32));
    Set_Jewel(g_Info.Get_Jewel());
    m_pSale_Mark = Child_Sprite(m_pJewel_Bar, "mark_sale.png", eng::Vec2(80, 0));
    bool bonus = false;
    // One jewel slot with a bonus percent other than 0 is enough to show the sale mark, which then
    // bobs between y 7 and -2 for as long as it exists.
    for (int slot = 0; slot < 5; ++slot) bonus = bonus || g_Info.GS_Jewel_Percent(slot) != 0;
    m_pSale_Mark->setVisible(bonus);
    if (bonus) {
        m_pSale_Mark->runAction(
            eng::forever(eng::seq({eng::moveTo(0.5f, eng::Vec2(80, 7)), eng::moveTo(0.7f, eng::Vec2(80, -2))})));
    }

    m_pHeart_Bar = Make_Item("btn_bar.png", [self](eng::Node* s) { self->Callback_Shop_Heart(s); });
    m_pHeart_Bar->setAnchor(0.5f, 0.5f);
    m_pHeart_Bar->setPosition(275, 740);
    Child_Sprite(m_pHeart_Bar, "icon_heart.png", eng::Vec2(15, 32), 0.7f);
    Child_Sprite(m_pHeart_Bar, "mark_plus.png", eng::Vec2(120, 50), 1.0f, TAG_HEART_PLUS);
    m_Heart_Count.Init_SPR_Number(m_pHeart_Bar, 1);
    m_Heart_Count.Set_Position(eng::Vec2(13, 32));
    m_Heart_Count.Set_Scale(1.4f);
    m_Heart_Count.Set_Num(Popup_Util::Number(g_Info.Get_Heart()).c_str());
    m_pHeart_Infinity = Child_Sprite(m_pHeart_Bar, "icon_infinity.png", eng::Vec2(16, 32), 0.6f);
    m_pHeart_Infinity->setVisible(false);
    m_pHeart_Full = Child_Sprite(m_pHeart_Bar, "text_full.png", eng::Vec2(80, 30));
    // The countdown shares its spot with the full text made just above, so the two are meant to
    // take turns rather than show together.
    m_pHeart_Time = Countdown_Label(m_pHeart_Bar, "00:00", 20, eng::Vec2(80, 30));

    m_pOption_Btn = Make_Item("btn_circle_yellow.png", [self](eng::Node* s) { self->Callback_Option(s); });
    m_pOption_Btn->setAnchor(0.5f, 0.5f);
    m_pOption_Btn->setPosition(60, 60);
    Child_Sprite(m_pOption_Btn, "icon_option.png", eng::Vec2(44.5f, 46));

    struct Period_Button {
        const char* frame;
        eng::Vec2 at;
        const char* object;
        float objectScale;
        const char* patch;
    };
    // The rows of this table, the handlers and m_pPeriod_Time share one order: cafe, sale, gift.
    // Changing one means changing the others and the three assignments after the loop.
    const Period_Button kPeriods[3] = {
        {"btn_cafe.png", eng::Vec2(60, 540), "btn_event_object_cafe.png", 1.0f, "mark_patch_open.png"},
        {"btn_event.png", eng::Vec2(420, 70), "btn_event_object_sale.png", 1.0f, "mark_patch_sale.png"},
        {"btn_event.png", eng::Vec2(420, 180), "icon_giftbox.png", 0.3f, "mark_patch_gift.png"},
    };
    eng::MenuItem::Callback handlers[3] = {
        [self](eng::Node* s) { self->Callback_Cafe(s); },
        [self](eng::Node* s) { self->Callback_Sale(s); },
        [self](eng::Node* s) { self->Callback_Gift(s); },
    };
    eng::MenuItem* buttons[3];
    for (int i = 0; i < 3; ++i) {
        buttons[i] = Make_Item(kPeriods[i].frame, handlers[i]);
        buttons[i]->setAnchor(0.5f, 0.5f);
        buttons[i]->setPosition(kPeriods[i].at);
        Child_Sprite(buttons[i], kPeriods[i].object, eng::Vec2(51.5f, 51.5f), kPeriods[i].objectScale);
        Child_Sprite(buttons[i], kPeriods[i].patch, eng::Vec2(51.5f, 50));
        m_pPeriod_Time[i] = Countdown_Label(buttons[i], "00:00:00", 16, eng::Vec2(51.5f, 17));
    }
    m_pCafe_Btn = buttons[0];
    m_pSale_Btn = buttons[1];
    m_pGift_Btn = buttons[2];

    m_pMenu = Menu_Ex::create(m_pJewel_Bar, m_pHeart_Bar, m_pOption_Btn, m_pCafe_Btn, m_pSale_Btn, m_pGift_Btn, nullptr);
    m_pMenu->setAnchor(0, 0);
    m_pMenu->setPosition(0, 0);
    addChild(m_pMenu, 9);
}

// stageInChapter indexes the position tables with no range check, so the caller must pass 0 to
// CHAPTER_STAGES - 1. The sprite starts without a picture, and Get_Texture is asked to supply one
// by id.
eng::Sprite* Scene_Main::Make_Friend_Marker(int stageInChapter, const char* id) {
    eng::Sprite* photo = eng::Sprite::make();
    photo->setAnchor(0.5f, 0.5f);
    photo->setPosition(kStage_X[stageInChapter % 10], kStage_Y[stageInChapter] + MARKER_RISE);
    m_pMap_Layer->addChild(photo, 2);
    g_Resource.Get_Texture(photo, id);
    return photo;
}

// Slot 0 of m_CHAR is the player and the slots from 1 are friends. Without a Facebook login the
// player gets a stock frame and no friends are drawn.
void Scene_Main::Build_Markers(int base) {
    const bool social = IsFaceBook();
    CHAR_Info& me = m_CHAR[0];
    if (social) {
        me.m_pPhoto = eng::Sprite::make();
        me.m_pPhoto->setAnchor(0.5f, 0.5f);
        const Facebook_Info* player = g_Resource.Get_Facebook_Info(0);
        // The player's entry can be null, and the id "NONE" is passed in its place.
        g_Resource.Get_Texture(me.m_pPhoto, player ? player->m_ID : "NONE");
        me.m_pFrame = Child_Sprite(me.m_pPhoto, "frame_photo.png", eng::Vec2(25, 25));
    } else {
        me.m_pPhoto = eng::Sprite::withFrame("frame_my.png");
        me.m_pPhoto->setAnchor(0.5f, 0.5f);
    }
    me.m_pPhoto->setPosition(m_CHAR_Start);
    const int reached = g_Info.Get_Stage();
    // The player's marker is hidden when the stage reached lies outside the chapter shown.
    me.m_pPhoto->setVisible(reached >= base && reached < base + CHAPTER_STAGES);
    m_pMap_Layer->addChild(me.m_pPhoto, 2);

    if (!social) return;
    for (int k = 1; k < FRIEND_COUNT; ++k) {
        const Facebook_Info* f = g_Resource.Get_Facebook_Info(k);
        // The first empty entry, or one with a negative stage, ends the list, so entries after it
        // are not looked at. A friend in another chapter is merely skipped, and that slot gets no
        // photo here.
        if (!f || f->m_Stage < 0) break;
        const int t = f->m_Stage;
        if (t < base || t >= base + CHAPTER_STAGES) continue;
        // t is a game-wide index. In the second chapter a friend at 75 stands on point 15.
        m_CHAR[k].m_pPhoto = Make_Friend_Marker(t % CHAPTER_STAGES, f->m_ID);
        m_CHAR[k].m_pFrame = Child_Sprite(m_CHAR[k].m_pPhoto, "frame_photo.png", eng::Vec2(25, 25));
    }
}
