// Every popup the player can open on the world map, in a stage and on the event map, and from
// each of them every button a touch can reach and the back key: afterwards the popups on screen
// still stack as the player expects. One popup on top, its parts only with it, nothing live
// under it, and the scene's own input live exactly when nothing covers it; pressing the back key
// from there always leads back to the bare scene (or out of it).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Popup_Coupon.h"
#include "Scene_Event.h"
#include "Scene_Stage.h"
#include "lobby/Lobby_Fixture.h"
#include "support/Popup_Stack.h"

namespace {

using test::Stack_Part;
using test::Stack_Popup;
using test::Stack_Scene;

template <class F>
std::function<eng::Node*()> Node_Of(F f) {
    return [f]() -> eng::Node* { return f(); };
}

Stack_Part Part(std::function<eng::Node*()> node, std::vector<std::string> alsoUnder = {}) {
    Stack_Part p;
    p.node = std::move(node);
    p.also_under = std::move(alsoUnder);
    return p;
}

Stack_Popup Popup(const char* name, std::function<eng::Node*()> panel, std::vector<Stack_Part> parts = {},
                  bool needsMenu = true) {
    Stack_Popup p;
    p.name = name;
    p.panel = std::move(panel);
    p.parts = std::move(parts);
    p.needs_menu = needsMenu;
    return p;
}

// A scene's dimmer darkens what is under it.
bool Dims(const eng::Node* dimmer) { return test::Shows_On_Screen(dimmer) && dimmer->opacity() > 0; }

// The ranking strip belongs to the popup that holds it and shows only with it on top.
std::vector<Stack_Part> Strip_Of(Popup_Rank* rank) {
    return {Part(Node_Of([rank] { return rank->Get_Connect_Bar(); })), Part(Node_Of([rank] { return rank->Get_Rank_Bar(); }))};
}

Stack_Scene Map_Stack(Scene_Main* m) {
    Popup_Play* play = m->Get_Popup_Play();
    Popup_Item_Shop* shop = play->Get_Popup_Item_Shop();
    Popup_Heart* heart = m->Get_Popup_Heart();
    Popup_Option* option = m->Get_Popup_Option();
    std::vector<Stack_Part> playParts = Strip_Of(play->Get_Popup_Rank());
    playParts.push_back(Part(Node_Of([play] { return play->Get_Hint(); })));
    playParts.push_back(Part(Node_Of([play] { return play->Get_Hint_Body(); })));
    Stack_Scene s;
    s.popups = {
        Popup("jewel store", Node_Of([m] { return m->Get_Popup_Jewel()->Get_Panel(); })),
        Popup("hearts", Node_Of([heart] { return heart->Get_Panel(); })),
        Popup("hearts' quick offer", Node_Of([heart] { return heart->Get_Popup_Jewel_Quick()->Get_Panel(); })),
        Popup("invite list", Node_Of([m] { return m->Get_Popup_Invite()->Get_Panel(); })),
        Popup("friends", Node_Of([m] { return m->Get_Popup_Friend()->Get_Panel(); })),
        Popup("event entry", Node_Of([m] { return m->Get_Popup_Cafe()->Get_Panel(); })),
        Popup("options", Node_Of([option] { return option->Get_Panel(); })),
        Popup("language", Node_Of([option] { return option->Get_Popup_Language()->Get_Panel(); })),
        Popup("coupon", Node_Of([option] { return option->Get_Popup_Coupon()->Get_Panel(); })),
        Popup("reward request", Node_Of([option] { return option->Get_Popup_CS()->Get_Panel(); })),
        Popup("sale packages", Node_Of([m] { return m->Get_Popup_Package()->Get_Panel(); })),
        // Its box opens at a touch; the button comes with the gift.
        Popup("gift", Node_Of([m] { return m->Get_Popup_Gift()->Get_Panel(); }), {}, false),
        Popup("stage entry", Node_Of([play] { return play->Get_Board(); }), playParts),
        Popup("item shop", Node_Of([shop] { return shop->Get_Panel(); }),
              {Part(Node_Of([shop] { return shop->Get_Jewel_Bar(); }), {"item shop's quick offer"})}),
        Popup("item shop's quick offer", Node_Of([shop] { return shop->Get_Popup_Jewel_Quick()->Get_Panel(); })),
        Popup("review", Node_Of([m] { return m->Get_Review()->Get_Panel(); })),
        Popup("daily bonus", Node_Of([m] { return m->Get_Daily_Bonus()->Get_Board(); })),
        Popup("login prompt", Node_Of([m] { return m->Get_Popup_Facebook()->Get_Panel(); })),
        Popup("new character", Node_Of([m] { return m->Get_Popup_New_CHAR()->Get_Panel(); })),
    };
    // It shows during the walk, which takes no back key.
    s.popups.back().back_closes = false;
    s.input_live = [m] { return m->Get_Map_Input() || m->Get_HUD_Menu()->isEnabled(); };
    s.covered = [m] { return Dims(m->Get_Dimmer()); };
    s.expect_live = [m] { return m->Get_Walking() == 0 && m->Get_Leaving() == 0; };
    return s;
}

Stack_Scene Stage_Stack(Scene_Stage* st) {
    Popup_Fail* fail = st->Get_Popup_Fail();
    Popup_Result_Fail* lost = st->Get_Popup_Result_Fail();
    Popup_Result_Success* won = st->Get_Popup_Result_Success();
    Popup_Item_Shop* lostShop = lost->Get_Popup_Item_Shop();
    Popup_Item_Shop* barShop = st->Get_UI_Item()->Get_Popup_Item_Shop();
    Popup_Heart* heart = st->Get_Popup_Heart();
    Stack_Scene s;
    s.popups = {
        Popup("pause", Node_Of([st] { return st->Get_Pause()->Get_Root(); })),
        Popup("continue offer", Node_Of([fail] { return fail->Get_Panel(); }),
              {Part(Node_Of([fail] { return fail->Get_Jewel_Bar(); }), {"continue offer's quick offer"})}),
        Popup("continue offer's quick offer", Node_Of([fail] { return fail->Get_Popup_Jewel_Quick()->Get_Panel(); })),
        Popup("won result", Node_Of([won] { return won->Get_Panel(); }), Strip_Of(won->Get_Popup_Rank())),
        Popup("failed result", Node_Of([lost] { return lost->Get_Panel(); }), Strip_Of(lost->Get_Popup_Rank())),
        Popup("failed result's item shop", Node_Of([lostShop] { return lostShop->Get_Panel(); }),
              {Part(Node_Of([lostShop] { return lostShop->Get_Jewel_Bar(); }), {"its quick offer"})}),
        Popup("its quick offer", Node_Of([lostShop] { return lostShop->Get_Popup_Jewel_Quick()->Get_Panel(); })),
        Popup("item bar's item shop", Node_Of([barShop] { return barShop->Get_Panel(); }),
              {Part(Node_Of([barShop] { return barShop->Get_Jewel_Bar(); }), {"item bar shop's quick offer"})}),
        Popup("item bar shop's quick offer", Node_Of([barShop] { return barShop->Get_Popup_Jewel_Quick()->Get_Panel(); })),
        Popup("hearts", Node_Of([heart] { return heart->Get_Panel(); }),
              // The login prompt blanks the hearts' panel and leaves its jewel bar.
              {Part(Node_Of([heart] { return heart->Get_Jewel_Bar(); }), {"hearts' quick offer", "login prompt"})}),
        Popup("hearts' quick offer", Node_Of([heart] { return heart->Get_Popup_Jewel_Quick()->Get_Panel(); })),
        Popup("login prompt", Node_Of([st] { return st->Get_Popup_Facebook()->Get_Panel(); })),
        Popup("friends", Node_Of([st] { return st->Get_Popup_Friend()->Get_Panel(); })),
    };
    // In a stage the back key passes the friends popup by.
    s.popups.back().back_closes = false;
    // Touches reach the board while play runs and no popup of the scene's own shows.
    s.input_live = [st] { return st->Get_Run() && !st->Is_Popup_Visible(); };
    // The result popups put the board away instead of dimming it.
    s.covered = [st] { return Dims(st->Get_BG_Black()) || !st->Get_Stage()->Get_Layer()->visibleInTree(); };
    s.expect_live = [st] { return st->Get_Stage()->Get_State() == STAGE_STATE_PLAY; };
    return s;
}

Stack_Scene Event_Stack(Scene_Event* ev) {
    Popup_Event_Play* play = ev->Get_Popup_Event_Play();
    Popup_Item_Shop* shop = play->Get_Popup_Item_Shop();
    Popup_Heart* heart = ev->Get_Popup_Heart();
    Stack_Scene s;
    s.popups = {
        Popup("event stage entry", Node_Of([play] { return play->Get_Board(); })),
        Popup("item shop", Node_Of([shop] { return shop->Get_Panel(); }),
              {Part(Node_Of([shop] { return shop->Get_Jewel_Bar(); }), {"item shop's quick offer"})}),
        Popup("item shop's quick offer", Node_Of([shop] { return shop->Get_Popup_Jewel_Quick()->Get_Panel(); })),
        Popup("event reward", Node_Of([ev] { return ev->Get_Popup_Event_Reward()->Get_Board(); })),
        Popup("event fail", Node_Of([ev] { return ev->Get_Popup_Event_Fail()->Get_Board(); })),
        Popup("event success", Node_Of([ev] { return ev->Get_Popup_Event_Success()->Get_Board(); })),
        Popup("hearts", Node_Of([heart] { return heart->Get_Panel(); }),
              {Part(Node_Of([heart] { return heart->Get_Jewel_Bar(); }), {"hearts' quick offer"})}),
        Popup("hearts' quick offer", Node_Of([heart] { return heart->Get_Popup_Jewel_Quick()->Get_Panel(); })),
    };
    s.input_live = [ev] { return ev->Get_Map_Input() || ev->Get_Menu()->isEnabled(); };
    s.covered = [ev] { return Dims(ev->Get_Dimmer()); };
    s.expect_live = [ev] { return ev->Get_Leaving() == 0; };
    return s;
}

enum class Where { Map, Stage, Event };

// The world map's fixture (atlases, texts, a recording host) with a player well into the game:
// signed out, full hearts, jewels to spend, an event running with its chain at stage 2, on a
// later visit of the map in this run (no lobby queue).
class Stack_Test : public lobby_test::Lobby_Test {
public:
    void SetUp() override {
        Lobby_Test::SetUp();
        g_Info.Set_Jewel(200);
        g_Info.Set_Stage(100);
        g_Info.Set_Stage_Select(39);
        g_Info.Set_Review(1);
        g_Info.Set_CHK_Bonus_Item_Color(1);
        g_Info.Set_CHK_Bonus_Item_Move(1);
        g_Info.Set_Cafe(1);
        g_Info.Set_Event_Stage(1);
        scene_.reset();
    }

    void TearDown() override {
        scene_.reset();
        Lobby_Test::TearDown();
    }

    // A fresh run of the game for each case: nothing left from the one before.
    void Fresh() {
        TearDown();
        host().Clear();
        host().Answer("IsFaceBook", 0);
        SetUp();
    }

    // Remote configuration with an event, a sale and a gift running for an hour.
    // The configuration with every offer on; today's daily bonus already taken unless it is due
    // (a bonus due shows on the map as soon as nothing else does).
    void Configure_Offers(bool bonusDue = false) {
        const int32_t end = static_cast<int32_t>(clock().seconds()) + 3600;
        const int32_t now = static_cast<int32_t>(clock().seconds());
        if (!bonusDue) {
            const eng::LocalDate d = clock().localDate(now);
            std::string taken;
            for (int32_t v : {d.year, d.month, d.day}) {
                for (int i = 0; i < 4; ++i) taken += static_cast<char>((v >> (8 * i)) & 0xFF);
            }
            test::Write_File(writable() + "Bonus.txt", taken + '\x01');
        }
        g_Info.GameSparks(now, "kr", "en", 0, 0, 0, 0, 0, 1, end, "GIFT0001", 1, 3, end, 1, end);
    }

    void Enter(Where where) {
        eng::rt().runWithScene(eng::create<eng::Scene>());
        step(1, 10);
        eng::Scene* scene = eng::create<eng::Scene>();
        eng::Layer* layer = nullptr;
        if (where == Where::Map) {
            Scene_Main* m = Scene_Main::create();
            layer = m;
            stack_ = Map_Stack(m);
        } else if (where == Where::Stage) {
            Scene_Stage* st = Scene_Stage::create();
            layer = st;
            stack_ = Stage_Stack(st);
        } else {
            g_Info.Save_Event();
            g_Info.Save_Heart(0);
            Scene_Event* ev = Scene_Event::create();
            layer = ev;
            stack_ = Event_Stack(ev);
        }
        ASSERT_NE(nullptr, layer);
        scene->addChild(layer);
        scene_ = eng::Weak<eng::Scene>(scene);
        eng::rt().replaceScene(scene, eng::Transition::fade(0.3f));
        ASSERT_TRUE(runUntil([&] { return eng::rt().runningScene() == scene && !eng::rt().inTransition(); }, 2.0));
        if (where == Where::Stage) To_Play(static_cast<Scene_Stage*>(layer));
        Settle();
    }

    // The stage loaded, its banner skipped, the board waiting for a swap.
    void To_Play(Scene_Stage* st) {
        ASSERT_TRUE(runUntil([&] { return st->Get_Loading_Step() == Scene_Stage::LOADING_DONE; }, 3.0));
        ASSERT_TRUE(runUntil([&] { return st->Get_UI_Ready()->Get_Visible(); }, 30));
        step(10, 10);
        tap(eng::Vec2(240, 400));
        ASSERT_TRUE(runUntil([&] { return st->Get_Stage()->Get_State() == STAGE_STATE_PLAY && st->Get_Run(); }, 10));
    }

    // The scene entered last is still the one running, with no fade to another.
    // The scene entered is held weakly: once gone it is gone, whatever new scene takes its place
    // in memory.
    bool Still_Here() const { return scene_ && eng::rt().runningScene() == scene_.get() && !eng::rt().inTransition(); }

    Scene_Main* Map() const { return static_cast<Scene_Main*>(scene_->children().front()); }
    Scene_Stage* Play() const { return static_cast<Scene_Stage*>(scene_->children().front()); }
    Scene_Event* Event() const { return static_cast<Scene_Event*>(scene_->children().front()); }

    // Lets slides, pop-ins and the scene's own hide and show end. What the press asked of the
    // host or a server is answered, as they would: a purchase goes through, a sign-in to the
    // game service, a coupon check and a reward request fail.
    void Settle() {
        stepSeconds(0.8, 40);
        bool asked = false;
        if (g_InApp_Billing_Result == 0) {
            Native_Callback::InAppBillingResult(1);
            asked = true;
        }
        if (g_GooglePlay_Connecting == -1) {
            Native_Callback::GooglePlayConnectFinish(0);
            asked = true;
        }
        if (g_GooglePlay_DisConnecting == -1) {
            Native_Callback::GooglePlayDisconnectFinish(1);
            asked = true;
        }
        if (g_Coupon_Result == -1) {
            Native_Callback::RecvEvent(0);
            asked = true;
        }
        if (g_CHK_Coupon == 1) {
            Native_Callback::cppPast("");
            asked = true;
        }
        while (http().fail("")) asked = true;
        if (asked) stepSeconds(0.8, 40);
    }

    void Press(const eng::Node* item) {
        ASSERT_NE(nullptr, item);
        ASSERT_TRUE(item->parent());
        tap(item->parent()->toWorldSpace(item->position()));
        step(10, 10);
        Settle();
    }
    void Press_At(eng::Vec2 p) {
        tap(p);
        step(10, 10);
        Settle();
    }
    void Back() {
        back();
        step(1, 10);
        Settle();
    }

    std::string Top_Name() const {
        if (!Still_Here()) return "the scene left";
        const Stack_Popup* top = test::Top_Popup(stack_);
        return top ? top->name : "nothing";
    }

    // Faults now, or that the scene has been left (which is always consistent).
    std::vector<std::string> Faults() const {
        if (!Still_Here()) return {};
        return test::Stack_Faults(stack_, scene_.get());
    }

    // The buttons a touch can reach now, in tree order: in a consistent stack, those of the
    // popup on top.
    std::vector<eng::MenuItem*> Buttons() const { return test::Live_Items(scene_.get()); }

    using Game_Harness::host;
    using Game_Harness::runUntil;

    eng::Weak<eng::Scene> scene_;
    Stack_Scene stack_;
};

struct Route {
    const char* name;
    Where where;
    const char* top;                          // the popup the route ends with on top
    std::function<void(Stack_Test&)> before;  // the player's state before the scene opens
    std::function<void(Stack_Test&)> open;    // the presses that open the popup
};

// Each route from a fresh scene to one popup on top; every popup that can be open is on top at
// the end of one of them.
std::vector<Route> Routes() {
    auto none = [](Stack_Test&) {};
    auto hud = [](int i) { return [i](Stack_Test& t) { t.Press(t.Map()->Get_HUD_Item(i)); }; };
    auto stage39 = [](Stack_Test& t) {
        Scene_Main* m = t.Map();
        t.Press_At(m->Get_Map_Layer()->toWorldSpace(m->Get_Stage_Btn(39).m_pBtn->position()));
    };
    auto poor = [](Stack_Test&) { g_Info.Set_Jewel(0); };
    auto broke = [](Stack_Test&) {
        g_Info.Set_Jewel(0);
        g_Info.Set_Heart(0);
        g_Info.Save_Heart(0);
    };
    auto signedIn = [](Stack_Test& t) { t.host().Answer("IsFaceBook", 1); };
    // The heart the stage takes on entry is the last one; the refill period starts now.
    auto last_heart = [](Stack_Test&) {
        g_Info.Set_Heart(1);
        g_Info.Save_Heart(0);
    };
    auto item_shop = [](Stack_Test& t) { t.Press(t.Play()->Get_UI_Item()->Get_Button(0)); };
    auto out_of_moves = [](Stack_Test& t) {
        t.Play()->Get_Stage()->Set_State(STAGE_STATE_FAIL);
        t.Settle();
        t.Settle();
    };
    auto lost = [=](Stack_Test& t) {
        out_of_moves(t);
        t.Press(t.Play()->Get_Popup_Fail()->Get_Close());
    };
    auto stage_hearts = [=](Stack_Test& t) {
        lost(t);
        t.Press(t.Play()->Get_Popup_Result_Fail()->Get_Retry());
    };
    auto won = [](Stack_Test& t) {
        t.Play()->Get_Stage()->Set_State(STAGE_STATE_RESULT);
        t.Settle();
        t.Settle();
    };
    auto event_stage = [](Stack_Test& t) {
        const eng::Node* b = t.Event()->Get_Stage_Button(1).m_pButton;
        t.Press_At(b->parent()->toWorldSpace(b->position()));
    };
    return {
        // ---- the world map ----
        {"jewel store", Where::Map, "jewel store", none, hud(0)},
        {"hearts, full", Where::Map, "hearts", none, hud(1)},
        {"hearts, none left", Where::Map, "hearts", broke, hud(1)},
        {"hearts' quick offer", Where::Map, "hearts' quick offer", broke,
         [=](Stack_Test& t) {
             hud(1)(t);
             t.Press(t.Map()->Get_Popup_Heart()->Get_Refill());
         }},
        {"login prompt from the hearts", Where::Map, "login prompt", none,
         [=](Stack_Test& t) {
             hud(1)(t);
             t.Press(t.Map()->Get_Popup_Heart()->Get_Ask());
         }},
        {"friends from the hearts", Where::Map, "friends", signedIn,
         [=](Stack_Test& t) {
             hud(1)(t);
             t.Press(t.Map()->Get_Popup_Heart()->Get_Ask());
         }},
        {"options", Where::Map, "options", none, hud(2)},
        {"language", Where::Map, "language", none,
         [=](Stack_Test& t) {
             hud(2)(t);
             t.Press(t.Map()->Get_Popup_Option()->Get_Button(Popup_Option::BTN_LANGUAGE));
         }},
        {"coupon", Where::Map, "coupon", [](Stack_Test&) { g_Info.Get_Option()->Set_Language(0); },
         [=](Stack_Test& t) {
             hud(2)(t);
             t.Press(t.Map()->Get_Popup_Option()->Get_Button(Popup_Option::BTN_COUPON));
         }},
        {"reward request", Where::Map, "reward request", none,
         [=](Stack_Test& t) {
             hud(2)(t);
             t.Press(t.Map()->Get_Popup_Option()->Get_Button(Popup_Option::BTN_REWARD));
         }},
        {"event entry", Where::Map, "event entry", [](Stack_Test& t) { t.Configure_Offers(); }, hud(3)},
        {"sale packages", Where::Map, "sale packages", [](Stack_Test& t) { t.Configure_Offers(); }, hud(4)},
        {"gift", Where::Map, "gift", [](Stack_Test& t) { t.Configure_Offers(); }, hud(5)},
        {"gift, its box opened", Where::Map, "gift", [](Stack_Test& t) { t.Configure_Offers(); },
         [=](Stack_Test& t) {
             hud(5)(t);
             const eng::Node* box = t.Map()->Get_Popup_Gift()->Get_Box();
             t.Press_At(box->parent()->toWorldSpace(box->position()));
         }},
        {"daily bonus", Where::Map, "daily bonus",
         [](Stack_Test& t) {
             g_Info.Set_Main(false);
             t.Configure_Offers(true);
         },
         none},
        {"the day's lobby queue", Where::Map, "daily bonus",
         [](Stack_Test& t) {
             g_Info.Set_Main(false);
             t.host().Answer("IsFaceBook", 1);
             t.Configure_Offers(true);
             g_Info.Get_Daily_CHK();
         },
         none},
        {"new character after the walk through the portal", Where::Map, "new character",
         [](Stack_Test&) {
             g_Info.Set_Stage(60);
             g_Info.Set_Stage_Select(59);
             g_Info.Set_Result_Last(GAME_RESULT_TYPE_SUCCESS);
             g_Info.Set_New_Stage(true);
         },
         [](Stack_Test& t) {
             t.runUntil([&] { return t.Map()->Get_Popup_New_CHAR()->Get_Visible(); }, 3.0);
             t.Settle();
         }},
        {"review", Where::Map, "review",
         [](Stack_Test&) {
             g_Info.Set_Stage_Select(10);
             g_Info.Set_Review(0);
         },
         none},
        {"stage entry", Where::Map, "stage entry", none, stage39},
        {"login prompt from the stage entry", Where::Map, "login prompt", none,
         [=](Stack_Test& t) {
             stage39(t);
             t.Press(t.Map()->Get_Popup_Play()->Get_Popup_Rank()->Get_Connect());
         }},
        {"stage entry's item shop", Where::Map, "item shop", none,
         [=](Stack_Test& t) {
             stage39(t);
             t.Press(t.Map()->Get_Popup_Play()->Get_Booster(0));
         }},
        {"item shop's quick offer", Where::Map, "item shop's quick offer", poor,
         [=](Stack_Test& t) {
             stage39(t);
             t.Press(t.Map()->Get_Popup_Play()->Get_Booster(0));
             t.Press(t.Map()->Get_Popup_Play()->Get_Popup_Item_Shop()->Get_Buy(0));
         }},

        // ---- a stage (index 39, no tutorial) in play ----
        {"pause", Where::Stage, "pause", none, [](Stack_Test& t) { t.Back(); }},
        {"item bar's item shop", Where::Stage, "item bar's item shop", none, item_shop},
        {"item bar shop's quick offer", Where::Stage, "item bar shop's quick offer", poor,
         [=](Stack_Test& t) {
             item_shop(t);
             t.Press(t.Play()->Get_UI_Item()->Get_Popup_Item_Shop()->Get_Buy(0));
         }},
        {"continue offer", Where::Stage, "continue offer", none, out_of_moves},
        {"continue offer's quick offer", Where::Stage, "continue offer's quick offer", poor,
         [=](Stack_Test& t) {
             out_of_moves(t);
             t.Press(t.Play()->Get_Popup_Fail()->Get_Continue());
         }},
        {"failed result", Where::Stage, "failed result", none, lost},
        {"failed result's item shop", Where::Stage, "failed result's item shop", none,
         [=](Stack_Test& t) {
             lost(t);
             t.Press(t.Play()->Get_Popup_Result_Fail()->Get_Booster(0));
         }},
        {"failed result shop's quick offer", Where::Stage, "its quick offer", poor,
         [=](Stack_Test& t) {
             lost(t);
             t.Press(t.Play()->Get_Popup_Result_Fail()->Get_Booster(0));
             t.Press(t.Play()->Get_Popup_Result_Fail()->Get_Popup_Item_Shop()->Get_Buy(0));
         }},
        {"login prompt from the failed result", Where::Stage, "login prompt", none,
         [=](Stack_Test& t) {
             lost(t);
             t.Press(t.Play()->Get_Popup_Result_Fail()->Get_Popup_Rank()->Get_Connect());
         }},
        {"hearts at a retry with none left", Where::Stage, "hearts", last_heart, stage_hearts},
        {"hearts' quick offer at a retry", Where::Stage, "hearts' quick offer",
         [=](Stack_Test& t) {
             last_heart(t);
             g_Info.Set_Jewel(0);
         },
         [=](Stack_Test& t) {
             stage_hearts(t);
             t.Press(t.Play()->Get_Popup_Heart()->Get_Refill());
         }},
        {"login prompt from the hearts at a retry", Where::Stage, "login prompt", last_heart,
         [=](Stack_Test& t) {
             stage_hearts(t);
             t.Press(t.Play()->Get_Popup_Heart()->Get_Ask());
         }},
        {"friends from the hearts at a retry", Where::Stage, "friends",
         [=](Stack_Test& t) {
             last_heart(t);
             t.host().Answer("IsFaceBook", 1);
         },
         [=](Stack_Test& t) {
             stage_hearts(t);
             t.Press(t.Play()->Get_Popup_Heart()->Get_Ask());
         }},
        {"won result", Where::Stage, "won result", none, won},
        {"login prompt from the won result", Where::Stage, "login prompt", none,
         [=](Stack_Test& t) {
             won(t);
             t.Press(t.Play()->Get_Popup_Result_Success()->Get_Popup_Rank()->Get_Connect());
         }},

        // ---- the event map, its chain at stage 2 ----
        {"event stage entry", Where::Event, "event stage entry", none, event_stage},
        {"event stage entry's item shop", Where::Event, "item shop", none,
         [=](Stack_Test& t) {
             event_stage(t);
             t.Press(t.Event()->Get_Popup_Event_Play()->Get_Booster(0));
         }},
        {"event item shop's quick offer", Where::Event, "item shop's quick offer", poor,
         [=](Stack_Test& t) {
             event_stage(t);
             t.Press(t.Event()->Get_Popup_Event_Play()->Get_Booster(0));
             t.Press(t.Event()->Get_Popup_Event_Play()->Get_Popup_Item_Shop()->Get_Buy(0));
         }},
        {"hearts at an event start with none left", Where::Event, "hearts", broke,
         [=](Stack_Test& t) {
             event_stage(t);
             t.Press(t.Event()->Get_Popup_Event_Play()->Get_Start());
         }},
        {"hearts' quick offer at an event start", Where::Event, "hearts' quick offer", broke,
         [=](Stack_Test& t) {
             event_stage(t);
             t.Press(t.Event()->Get_Popup_Event_Play()->Get_Start());
             t.Press(t.Event()->Get_Popup_Heart()->Get_Refill());
         }},
        {"event reward of the first stage", Where::Event, "event reward", [](Stack_Test&) { g_Info.Set_Event_Stage(0); },
         [](Stack_Test& t) {
             const eng::Node* b = t.Event()->Get_Stage_Button(0).m_pButton;
             t.Press_At(b->parent()->toWorldSpace(b->position()));
         }},
        {"event fail", Where::Event, "event fail", [](Stack_Test&) { g_Info.Set_Result_Last(GAME_RESULT_TYPE_FAIL); }, none},
        {"event success", Where::Event, "event success",
         [](Stack_Test&) {
             g_Info.Set_Event_Stage(5);
             g_Info.Set_Result_Last(GAME_RESULT_TYPE_SUCCESS);
         },
         none},
    };
}

TEST_F(Stack_Test, EveryButtonAndTheBackKeyLeaveAConsistentStack) {
    for (const Route& route : Routes()) {
        // How many buttons the popup on top offers at the end of the route.
        Fresh();
        route.before(*this);
        Enter(route.where);
        route.open(*this);
        ASSERT_EQ(route.top, Top_Name()) << route.name;
        for (const std::string& f : Faults()) ADD_FAILURE() << route.name << ", opened: " << f;
        const size_t buttons = Buttons().size();

        for (size_t b = 0; b <= buttons; ++b) {
            Fresh();
            route.before(*this);
            Enter(route.where);
            route.open(*this);
            std::string what = "the back key";
            if (b < buttons) {
                const std::vector<eng::MenuItem*> items = Buttons();
                ASSERT_EQ(buttons, items.size()) << route.name;
                what = test::Item_Name(items[b]);
                Press_At(test::Item_Centre(items[b]));
            } else {
                Back();
            }
            const std::string label = route.name + std::string(", then ") + what;
            for (const std::string& f : Faults()) ADD_FAILURE() << label << ": " << f;
            // The back key leads back to the bare scene, or out of it.
            for (int i = 0; i < 6 && Still_Here() && test::Top_Popup(stack_); ++i) {
                const Stack_Popup* top = test::Top_Popup(stack_);
                const std::vector<eng::MenuItem*> items = Buttons();
                if (top->back_closes || items.empty()) {
                    Back();
                } else {
                    Press_At(test::Item_Centre(items.front()));
                }
                for (const std::string& f : Faults()) ADD_FAILURE() << label << ", back " << i + 1 << ": " << f;
            }
            if (Still_Here()) { EXPECT_EQ("nothing", Top_Name()) << label << ": the back key never gets there"; }
        }
    }
}

}  // namespace
