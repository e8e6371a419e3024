#include "Tour.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "Board_Moves.h"
#include "CResource.h"
#include "Event_Util.h"
#include "Host_Call.h"
#include "Info.h"
#include "Make_Slot.h"
#include "Map_Info.h"
#include "Option.h"
#include "Popup_Cafe.h"
#include "Popup_Event_Fail.h"
#include "Popup_Event_Play.h"
#include "Popup_Event_Reward.h"
#include "Popup_Event_Success.h"
#include "Popup_Fail.h"
#include "Popup_Gift.h"
#include "Popup_Heart.h"
#include "Popup_Item_Shop.h"
#include "Popup_Jewel_Quick.h"
#include "Popup_Option.h"
#include "Popup_Pause.h"
#include "Popup_Play.h"
#include "Popup_Result_Fail.h"
#include "Popup_Result_Success.h"
#include "Popup_Success.h"
#include "Scene_Event.h"
#include "Scene_Main.h"
#include "Scene_Make.h"
#include "Scene_Stage.h"
#include "Scene_Title.h"
#include "UI_Item.h"
#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/sprite.h"

namespace {

constexpr int64_t kFrame_Micros = 1000000 / 60;

// The editor's controls, in screen units.
const eng::Vec2 kMake_Load(200, 60), kMake_Save(360, 60), kMake_Area(240, 30), kMake_Step_Right(360, 785);
const eng::Vec2 kMake_Area_Left(20, 30), kMake_Area_Right(460, 30);
const eng::Vec2 kMake_Count_Slot(140, 680), kMake_Goals(40, 755), kMake_Yes(190, 320), kMake_OK(240, 320);
const eng::Vec2 kMake_Area_Cancel(100, 70), kMake_Slot_OK(50, 150), kMake_Set_Cancel(100, 20);
const eng::Vec2 kMake_Block_Cancel(100, 20);
eng::Vec2 Make_Palette(int j) { return j < 8 ? eng::Vec2(35 + 57.0f * j, 680) : eng::Vec2(35 + 57.0f * (j - 8), 620); }

std::string Layer_Name(eng::Scene* s) { return s && !s->children().empty() ? s->children().front()->typeName() : std::string(); }

template <class T>
T* Running_Layer() {
    eng::Scene* s = eng::rt().runningScene();
    return s && !s->children().empty() ? dynamic_cast<T*>(s->children().front()) : nullptr;
}

eng::Node* Find_Type(eng::Node* n, const std::string& type) {
    if (!n) return nullptr;
    if (type == n->typeName()) return n;
    for (eng::Node* c : n->children()) {
        if (eng::Node* f = Find_Type(c, type)) return f;
    }
    return nullptr;
}

eng::Rect World_Box(const eng::Node* n) {
    const eng::Size s = n->contentSize();
    const eng::Vec2 corners[4] = {n->toWorldSpace(eng::Vec2(0, 0)), n->toWorldSpace(eng::Vec2(s.w, 0)),
                                  n->toWorldSpace(eng::Vec2(0, s.h)), n->toWorldSpace(eng::Vec2(s.w, s.h))};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const eng::Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return eng::Rect(x0, y0, x1 - x0, y1 - y0);
}

void Tree_Line(const eng::Node* n, int depth, std::string& out) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += n->typeName();
    if (!n->name().empty()) out += " #" + n->name();
    if (const auto* sprite = dynamic_cast<const eng::Sprite*>(n)) {
        if (!sprite->frameName().empty()) out += " frame=" + sprite->frameName();
    }
    if (const auto* label = dynamic_cast<const eng::Label*>(n)) {
        out += " text=\"";
        for (char c : label->text()) out += c == '\n' ? std::string("\\n") : c == '"' ? std::string("\\\"") : std::string(1, c);
        out += "\"";
    }
    const eng::Rect b = World_Box(n);
    char buf[96];
    std::snprintf(buf, sizeof buf, " box=(%.0f,%.0f %.0fx%.0f)", b.x, b.y, b.w, b.h);
    out += buf;
    if (!n->visibleInTree()) out += " hidden";
    out += '\n';
    for (const eng::Node* c : n->sortedChildren()) Tree_Line(c, depth + 1, out);
}

// The entries of `all` from `*seen` on, added to `out`; `*seen` then counts them all.
void Take_New(const std::vector<std::string>& all, size_t* seen, std::vector<std::string>& out) {
    for (size_t i = std::min(*seen, all.size()); i < all.size(); ++i) out.push_back(all[i]);
    *seen = all.size();
}

// One tour: steps the game, injects input and records each screen.
class Tour {
public:
    Tour(eng::FakeClock* clock, const Tour_Hooks& hooks)
        : clock_(clock),
          hooks_(hooks),
          missingSeen_(eng::missing::names().size()),
          soundsSeen_(eng::rt().audio().failures().size()) {}

    std::vector<Tour_Screen_Result> results;

    void Frames(int n) {
        for (int i = 0; i < n && !eng::rt().quitRequested(); ++i) {
            clock_->advanceMicros(kFrame_Micros);
            eng::rt().frame(static_cast<float>(kFrame_Micros) / 1e6f);
            ++frame_;
            if (hooks_.after_frame) hooks_.after_frame(frame_);
        }
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    template <class Pred>
    bool Until(Pred pred, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (pred()) return true;
            Frames(1);
        }
        return pred();
    }
    bool Scene_Shown(const std::string& layer, double seconds) {
        return Until([&] { return Layer_Name(eng::rt().runningScene()) == layer && !eng::rt().inTransition(); }, seconds);
    }

    // A finger down and up, and the frames a menu item needs to fire after its press.
    void Tap(eng::Vec2 p) {
        eng::rt().input().touchBegan(p);
        Frames(1);
        eng::rt().input().touchEnded(p);
        Frames(8);
    }
    void Press(const eng::Node* item) {
        if (!item) {
            Check(false, "a button that is not there");
            return;
        }
        const eng::Rect b = World_Box(item);
        Tap(eng::Vec2(b.midX(), b.midY()));
    }
    void Back() {
        eng::rt().input().keyReleased(eng::Key::Back);
        Frames(1);
    }
    // A finger put down, moved over four frames and lifted, as a swap on the board is made.
    void Drag(eng::Vec2 from, eng::Vec2 to) {
        eng::rt().input().touchBegan(from);
        Frames(1);
        for (int i = 1; i <= 4; ++i) {
            eng::rt().input().touchMoved(from + (to - from) * (static_cast<float>(i) / 4));
            Frames(1);
        }
        eng::rt().input().touchEnded(to);
        Frames(1);
    }
    int Frame_Count() const { return frame_; }

    void Check(bool ok, const std::string& what) {
        if (!ok) failed_.push_back(what);
    }

    // Records the screen now showing; false (and the tour stops) when it was not reached.
    bool Screen(const std::string& name, bool reached = true) {
        if (reached) Seconds(0.2);  // one more frame after the last animation step
        Tour_Screen_Result r;
        r.screen = name;
        r.reached = reached;
        Take_New(eng::missing::names(), &missingSeen_, r.missing);
        r.failed.swap(failed_);
        Take_New(eng::rt().audio().failures(), &soundsSeen_, r.failed);
        if (!reached) r.failed.push_back("not reached; the running scene is " + Layer_Name(eng::rt().runningScene()));
        eng::log("===>> Tour : %s%s", name.c_str(), reached ? "" : " NOT REACHED");
        if (reached && hooks_.on_screen) hooks_.on_screen(name, eng::rt().runningScene());
        results.push_back(std::move(r));
        return reached;
    }

private:
    eng::FakeClock* clock_;
    const Tour_Hooks& hooks_;
    size_t missingSeen_;  // of eng::missing::names()
    size_t soundsSeen_;   // of the audio backend's failures
    int frame_ = 0;
    std::vector<std::string> failed_;
};

// ---------------------------------------------------------------- launch

// A Korean first run shows the two terms boxes before the title: both are agreed to, the way
// a player does, with their agree buttons.
bool Agree_To_Terms(Tour& t) {
    auto terms = [] {
        const Scene_Title* title = Running_Layer<Scene_Title>();
        return title && title->Get_Mode() == 1 && title->Get_Terms_Step() == 1;
    };
    t.Until([&] { return terms() || Find_Type(eng::rt().runningScene(), "Menu_Ex") != nullptr; }, 30);
    if (!terms()) return true;  // agreed to before: no terms on this run
    t.Seconds(0.5);
    if (!t.Screen("terms")) return false;
    Scene_Title* title = Running_Layer<Scene_Title>();
    for (int i = 0; i < 2; ++i) t.Press(title->Get_Box_Terms(i)->Get_Button());
    return true;
}

bool To_Title(Tour& t) {
    if (g_Info.Get_Option()->Get_Language() == 0 && !Agree_To_Terms(t)) return false;
    // Ready: the title's menu is built (the terms boxes have menus of their own).
    return t.Until(
               [] {
                   const Scene_Title* title = Running_Layer<Scene_Title>();
                   return title && !eng::rt().inTransition() && title->Get_Title_Step() == 3;
               },
               30) &&
           (t.Seconds(0.6), true);
}

bool To_World_Map(Tour& t) {
    if (!To_Title(t)) return false;
    t.Tap(eng::Vec2(240, 275));  // Start
    if (!t.Scene_Shown("Scene_Main", 5)) return false;
    t.Seconds(2.0);
    // Whatever the lobby opened by itself on arrival (the daily bonus, the event, a gift) is
    // closed the way the player closes it.
    for (int i = 0; i < 6; ++i) {
        Scene_Main* map = Running_Layer<Scene_Main>();
        if (!map) return false;
        if (map->Get_Daily_Bonus()->Get_Visible()) {
            map->Get_Daily_Bonus()->Callback_Ok(nullptr);
        } else if (map->Get_Popup_Cafe()->Get_Visible()) {
            t.Press(map->Get_Popup_Cafe()->Get_Close());
        } else if (map->Get_Popup_Gift()->Get_Visible()) {
            map->Get_Popup_Gift()->Set_Visible(false);
        } else if (map->Get_Popup_Friend()->Get_Visible()) {
            t.Press(map->Get_Popup_Friend()->Get_Close());
        } else {
            break;
        }
        t.Seconds(1.5);
    }
    return true;
}

struct Popup_Step {
    const char* name;
    std::function<void(Tour&, Scene_Main*)> open;
    std::function<bool(Scene_Main*)> shown;
    std::function<void(Tour&, Scene_Main*)> close;
};

void Back_Out(Tour& t, Scene_Main*) {
    t.Back();
    t.Seconds(1.0);
}

const std::vector<Popup_Step>& World_Map_Popups() {
    static const std::vector<Popup_Step> steps = {
        {"stage_entry",
         [](Tour& t, Scene_Main* m) { t.Tap(m->Get_Map_Layer()->toWorldSpace(m->Get_Stage_Btn(0).m_pBtn->position())); },
         [](Scene_Main* m) { return m->Get_Popup_Play()->Get_Visible(); }, Back_Out},
        // Stage 20's booster gift: the screen is the hint once its texts show (after "booster01"),
        // and a touch then dismisses it.
        // Stage 5's goal is a score: its plate is the score picture, not a piece on a plate.
        {"stage_entry_score_goal", [](Tour&, Scene_Main* m) { m->Get_Popup_Play()->Set_Visible(true, 4); },
         [](Scene_Main* m) { return m->Get_Popup_Play()->Get_Visible(); }, Back_Out},
        {"stage_entry_booster_hint",
         [](Tour& t, Scene_Main* m) {
             m->Get_Popup_Play()->Set_Visible(true, 19);
             t.Until(
                 [m] {
                     const eng::Label* body = m->Get_Popup_Play()->Get_Hint_Body();
                     return body && body->visible();
                 },
                 5);
         },
         [](Scene_Main* m) {
             const eng::Label* body = m->Get_Popup_Play()->Get_Hint_Body();
             return m->Get_Popup_Play()->Get_Visible() && body && body->visible();
         },
         [](Tour& t, Scene_Main* m) {
             m->Get_Popup_Play()->Touch_Down(eng::Vec2(240, 400));
             t.Seconds(0.5);
             m->Get_Popup_Play()->Set_Visible(false, 0);
             t.Seconds(1.0);
         }},
        {"stage_entry_item_shop",
         [](Tour& t, Scene_Main* m) {
             m->Get_Popup_Play()->Set_Visible(true, 40);
             t.Seconds(1.0);
             m->Get_Popup_Play()->Get_Popup_Item_Shop()->Set_Visible(true, 1);
         },
         [](Scene_Main* m) { return m->Get_Popup_Play()->Get_Popup_Item_Shop()->Get_Visible(); },
         [](Tour& t, Scene_Main* m) {
             t.Back();
             t.Seconds(1.0);
             m->Get_Popup_Play()->Set_Visible(false, 0);
             t.Seconds(1.0);
         }},
        {"characters", [](Tour&, Scene_Main* m) { m->Get_Slide_CP()->Touch_Charater(); }, nullptr, Back_Out},
        {"posts", [](Tour&, Scene_Main* m) { m->Get_Slide_CP()->Touch_Post(); }, nullptr, Back_Out},
        {"daily_bonus", [](Tour&, Scene_Main* m) { m->Get_Daily_Bonus()->Set_Visible(true); },
         [](Scene_Main* m) { return m->Get_Daily_Bonus()->Get_Visible(); },
         [](Tour& t, Scene_Main* m) {
             m->Get_Daily_Bonus()->Callback_Ok(nullptr);
             t.Seconds(1.5);
         }},
        // The gift box once it has dropped in and its titles show.
        {"gift",
         [](Tour& t, Scene_Main* m) {
             m->Get_Popup_Gift()->Set_Visible(true);
             t.Until(
                 [m] {
                     const eng::Sprite* panel = m->Get_Popup_Gift()->Get_Panel();
                     const eng::Node* title = panel ? panel->childByTag(1000) : nullptr;
                     return title && title->visible();
                 },
                 5);
         },
         [](Scene_Main* m) { return m->Get_Popup_Gift()->Get_Visible(); }, Back_Out},
        {"review", [](Tour&, Scene_Main* m) { m->Get_Review()->Set_Visible(true); }, nullptr, Back_Out},
        {"event_entry", [](Tour&, Scene_Main* m) { m->Get_Popup_Cafe()->Set_Visible(true); },
         [](Scene_Main* m) { return m->Get_Popup_Cafe()->Get_Visible(); }, Back_Out},
        {"new_character", [](Tour&, Scene_Main* m) { m->Get_Popup_New_CHAR()->Set_CHAR(1); }, nullptr,
         [](Tour& t, Scene_Main* m) {
             m->Get_Popup_New_CHAR()->Callback_OK(nullptr);
             t.Seconds(1.0);
         }},
        {"hearts", [](Tour&, Scene_Main* m) { m->Get_Popup_Heart()->Set_Visible(true, 0); },
         [](Scene_Main* m) { return m->Get_Popup_Heart()->Get_Visible(); }, Back_Out},
        {"hearts_jewel_quick",
         [](Tour& t, Scene_Main* m) {
             m->Get_Popup_Heart()->Set_Visible(true, 0);
             t.Seconds(1.0);
             m->Get_Popup_Heart()->Get_Popup_Jewel_Quick()->Set_Visible(true, 10);
         },
         [](Scene_Main* m) { return m->Get_Popup_Heart()->Get_Popup_Jewel_Quick()->Get_Visible(); },
         [](Tour& t, Scene_Main* m) {
             Back_Out(t, m);
             Back_Out(t, m);
         }},
        {"jewels", [](Tour&, Scene_Main* m) { m->Get_Popup_Jewel()->Set_Visible(true); },
         [](Scene_Main* m) { return m->Get_Popup_Jewel()->Get_Visible(); }, Back_Out},
        {"friends", [](Tour&, Scene_Main* m) { m->Get_Popup_Friend()->Set_Visible(true); },
         [](Scene_Main* m) { return m->Get_Popup_Friend()->Get_Visible(); }, Back_Out},
        {"invite", [](Tour&, Scene_Main* m) { m->Get_Popup_Invite()->Set_Visible(true); },
         [](Scene_Main* m) { return m->Get_Popup_Invite()->Get_Visible(); }, Back_Out},
        {"package", [](Tour&, Scene_Main* m) { m->Get_Popup_Package()->Set_Visible(true); },
         [](Scene_Main* m) { return m->Get_Popup_Package()->Get_Visible(); }, Back_Out},
        {"social_login", [](Tour&, Scene_Main* m) { m->Get_Popup_Facebook()->Set_Visible(true); },
         [](Scene_Main* m) { return m->Get_Popup_Facebook()->Get_Visible(); }, Back_Out},
        {"options", [](Tour&, Scene_Main* m) { m->Get_Popup_Option()->Set_Visible(true); },
         [](Scene_Main* m) { return m->Get_Popup_Option()->Get_Visible(); }, nullptr},
        {"options_language", [](Tour&, Scene_Main* m) { m->Get_Popup_Option()->Get_Popup_Language()->Set_Visible(true); },
         [](Scene_Main* m) { return m->Get_Popup_Option()->Get_Popup_Language()->Get_Visible(); },
         [](Tour& t, Scene_Main* m) {
             m->Get_Popup_Option()->Get_Popup_Language()->Set_Visible(false);
             t.Seconds(1.0);
         }},
        {"options_coupon", [](Tour&, Scene_Main* m) { m->Get_Popup_Option()->Get_Popup_Coupon()->Set_Visible(true); },
         [](Scene_Main* m) { return m->Get_Popup_Option()->Get_Popup_Coupon()->Get_Visible(); },
         [](Tour& t, Scene_Main* m) {
             m->Get_Popup_Option()->Get_Popup_Coupon()->Set_Visible(false);
             t.Seconds(1.0);
         }},
        {"options_support", [](Tour&, Scene_Main* m) { m->Get_Popup_Option()->Get_Popup_CS()->Set_Visible(true); },
         [](Scene_Main* m) { return m->Get_Popup_Option()->Get_Popup_CS()->Get_Visible(); },
         [](Tour& t, Scene_Main* m) {
             m->Get_Popup_Option()->Get_Popup_CS()->Set_Visible(false);
             t.Seconds(1.0);
             m->Get_Popup_Option()->Set_Visible(false);
             t.Seconds(1.0);
         }},
        {"characters_of_every_chapter",
         [](Tour&, Scene_Main* m) {
             for (int chapter = 0; chapter < Scene_Main::CHAPTER_COUNT; ++chapter) m->Set_Character(chapter, chapter % 3);
         },
         nullptr, nullptr},
    };
    return steps;
}

// Each popup of the world map, opened and closed as a player does; screens named prefix + name.
void Map_Popups(Tour& t, const std::string& prefix) {
    for (const Popup_Step& p : World_Map_Popups()) {
        Scene_Main* m = Running_Layer<Scene_Main>();
        if (!m) {
            t.Screen(prefix + p.name, false);
            return;
        }
        p.open(t, m);
        t.Seconds(1.0);
        if (p.shown) t.Check(p.shown(m), prefix + p.name + " does not show");
        t.Screen(prefix + p.name);
        if (p.close) p.close(t, m);
    }
}

void Launch_Tour(Tour& t) {
    t.Frames(1);
    if (!t.Screen("splash", Running_Layer<eng::Layer>() != nullptr)) return;
    if (!t.Screen("title", To_Title(t))) return;
    t.Back();
    t.Seconds(0.8);
    if (!t.Screen("title_quit_popup")) return;
    t.Back();
    t.Seconds(0.8);
    t.Tap(eng::Vec2(240, 275));
    const bool map = t.Scene_Shown("Scene_Main", 5);
    t.Seconds(2.0);
    if (!t.Screen("world_map", map)) return;
    Map_Popups(t, "");
}

// Signed in to the social network (the stand-in host's signed-in profile): the world map and
// its popups with friends, their ranking cards and their messages.
void Social_Tour(Tour& t) {
    if (!t.Screen("social_world_map", To_World_Map(t))) return;
    if (!IsFaceBook()) {
        t.Check(false, "not signed in: run with --host-profile signed-in");
        return;
    }
    Map_Popups(t, "social_");
}

// ---------------------------------------------------------------- stages

// The first shipped stage of every first-goal kind, by stage index.
std::map<int, int> Stage_Kinds() {
    std::map<int, int> first;
    for (int index = 0; index <= Scene_Main::STAGE_LAST; ++index) {
        Map_Info header;
        if (!g_Resource.Load_Map(index, &header, false)) continue;
        first.emplace(header.Target[0].Type, index);
    }
    return first;
}

std::string Stage_Screen(int index, int type) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "stage_%03d_goal_%d", index + 1, type);
    return buf;
}

// From the world map into stage `index`, through its entry popup's Start; true once the
// board takes swaps or the stage's tutorial page shows. With a `banner` name, the start banner
// is that screen once it has dropped in (it holds for 1.5 s).
bool Enter_Stage(Tour& t, int index, const std::string& banner = "") {
    Scene_Main* m = Running_Layer<Scene_Main>();
    if (!m) return false;
    g_Info.Set_Heart(5);
    m->Get_Popup_Play()->Set_Visible(true, index);
    t.Seconds(1.0);
    t.Press(m->Get_Popup_Play()->Get_Start());
    if (!t.Scene_Shown("Scene_Stage", 10)) return false;
    if (!banner.empty()) {
        auto shown = [] {
            Scene_Stage* s = Running_Layer<Scene_Stage>();
            return s && s->Get_UI_Ready()->Get_Visible();
        };
        const bool dropped = t.Until(shown, 20) && (t.Seconds(0.9), shown());
        t.Screen(banner, dropped);
    }
    const bool ready = t.Until(
        [] {
            Scene_Stage* s = Running_Layer<Scene_Stage>();
            return s && (s->Get_Stage()->IsPlay() || s->Get_SS_Tutorial()->Is_Tutorial());
        },
        20);
    t.Seconds(1.0);
    return ready;
}

// Back to the world map: the pause popup's exit, or (on a tutorial page, where there is no
// pause) the world map made anew as the result popups make it.
bool Leave_Stage(Tour& t) {
    Scene_Stage* s = Running_Layer<Scene_Stage>();
    if (!s) return false;
    if (s->Get_Stage()->IsPlay() && !s->Get_SS_Tutorial()->Is_Tutorial()) {
        s->Callback_Pause(nullptr);
        t.Seconds(1.0);
        if (s->Get_Pause()->Get_Visible()) t.Press(s->Get_Pause()->Get_Exit());
    }
    if (!t.Scene_Shown("Scene_Main", 5) && Running_Layer<Scene_Stage>() && !eng::rt().inTransition()) {
        eng::Scene* scene = eng::create<eng::Scene>();
        scene->addChild(Scene_Main::create());
        eng::rt().replaceScene(scene, eng::Transition::fade(0.3f));
    }
    const bool back = t.Scene_Shown("Scene_Main", 10);
    t.Seconds(2.0);
    return back;
}

// Every popup of the stage scene, on stage `index` (one without a tutorial): pause, the item
// shop, the continue offer and the failure result, then the same stage won.
void Stage_Popups(Tour& t, int index) {
    if (!t.Screen("stage_play", Enter_Stage(t, index))) return;
    Scene_Stage* s = Running_Layer<Scene_Stage>();
    s->Callback_Pause(nullptr);
    t.Seconds(1.0);
    t.Check(s->Get_Pause()->Get_Visible(), "the pause popup does not show");
    t.Screen("stage_pause");
    t.Back();
    t.Seconds(1.0);
    s->Get_UI_Item()->Get_Popup_Item_Shop()->Set_Visible(true, 1);
    t.Seconds(1.0);
    t.Screen("stage_item_shop");
    t.Back();
    t.Seconds(1.0);
    // Aiming a hammer: the aim strip and its hint over the bottom of the board; the back key
    // puts the hammer away unused.
    g_Info.Set_Item_Hammer_Count(1);
    s->Get_UI_Item()->UpDate();
    t.Press(s->Get_UI_Item()->Get_Button(0));
    t.Seconds(1.0);
    t.Check(s->Get_UI_Item()->Get_State() == 1, "the hammer does not aim");
    t.Screen("stage_item_aim");
    t.Back();
    t.Seconds(1.0);
    // Out of moves: the continue offer, declined, then the failure result.
    s->Set_UI(3);
    t.Seconds(2.0);
    t.Check(s->Get_Popup_Fail()->Get_Visible(), "the continue popup does not show");
    t.Screen("stage_continue");
    t.Press(s->Get_Popup_Fail()->Get_Close());
    t.Seconds(2.0);
    t.Check(s->Get_Popup_Result_Fail()->Get_Visible(), "the failure result does not show");
    t.Screen("stage_result_fail");
    t.Press(s->Get_Popup_Result_Fail()->Get_Close());
    const bool map = t.Scene_Shown("Scene_Main", 10);
    t.Seconds(2.0);
    if (!t.Screen("world_map_after_failure", map)) return;
    // Won: the clear celebration, then the result (the board's own reports of a met goal).
    if (!t.Screen("stage_play_again", Enter_Stage(t, index))) return;
    s = Running_Layer<Scene_Stage>();
    s->Set_Score(100000, false);
    s->Set_UI(1);
    t.Seconds(1.5);
    t.Check(s->Get_Popup_Success()->Get_Visible(), "the clear celebration does not show");
    t.Screen("stage_clear");
    // The end bonus begins once the character has jumped; touches cut its dance short, and the
    // board reports the win itself when the bonus has settled.
    t.Until([s] { return !s->Get_Popup_Success()->Get_Visible(); }, 10);
    for (int i = 0; i < 60 && !s->Get_Popup_Result_Success()->Get_Visible(); ++i) {
        t.Tap(eng::Vec2(240, 400));
        t.Seconds(0.5);
    }
    t.Seconds(3.0);
    t.Check(s->Get_Popup_Result_Success()->Get_Visible(), "the success result does not show");
    t.Screen("stage_result_success");
    t.Press(s->Get_Popup_Result_Success()->Get_Close());
    const bool back = t.Scene_Shown("Scene_Main", 10);
    t.Seconds(2.0);
    t.Screen("world_map_after_win", back);
}

void Stages_Tour(Tour& t) {
    if (!t.Screen("world_map", To_World_Map(t))) return;
    for (const auto& k : Stage_Kinds()) {
        const std::string name = Stage_Screen(k.second, k.first);
        if (!t.Screen(name, Enter_Stage(t, k.second, name + "_banner"))) return;
        if (!Leave_Stage(t)) {
            t.Screen(name + "_left", false);
            return;
        }
    }
    Stage_Popups(t, 4);
}

// ---------------------------------------------------------------- a player

// How a played stage ended: the stage scene handed over after a win, the moves ran out (the
// continue offer is showing), or it went on past the time a stage may take.
enum class Outcome { Won, Out_Of_Moves, Stuck };

struct Played {
    int swaps = 0;
    int continues = 0;
    double seconds = 0;
};

constexpr int kContinue_Limit = 40;     // five moves each
constexpr double kStage_Seconds = 900;  // of game time

bool Board_Waits(Scene_Stage* s) {
    const Stage& b = *s->Get_Stage();
    return b.Get_State() == STAGE_STATE_PLAY && b.IsPlay() && s->Get_Run();
}

// The swap to make: the one worth most to the stage's goals, or, to lose, the one worth least;
// swaps the board gave back since the last move are not tried again. False when none is left.
bool Pick_Swap(const Stage& board, bool win, const std::set<Board_Swap>& bounced, Board_Swap* pick) {
    bool found = false;
    double best = 0;
    for (const Board_Swap& w : Board_List_Swaps(board)) {
        if (bounced.count(w)) continue;
        const double worth = Board_Swap_Worth(board, w);
        if (!found || (win ? worth > best : worth < best)) {
            *pick = w;
            best = worth;
            found = true;
        }
    }
    if (found) return true;
    // The board may see a move the scan does not: any other pair.
    for (const Board_Swap& w : Board_List_Pairs(board)) {
        if (bounced.count(w)) continue;
        *pick = w;
        return true;
    }
    return false;
}

// A stand-in player on the stage scene now running: whenever the board waits for a swap it
// drags one with the touch input (Pick_Swap). Out of moves, a winner buys five more with the
// continue offer (the jewels it needs are the caller's); a loser stops there, with the offer
// showing. A win ends when the stage scene has handed over.
Outcome Play_Stage(Tour& t, bool win, Played* played) {
    Scene_Stage* s = Running_Layer<Scene_Stage>();
    const int start = t.Frame_Count();
    std::set<Board_Swap> bounced;
    int moves = -1;
    Outcome outcome = Outcome::Stuck;
    while (t.Frame_Count() - start < kStage_Seconds * 60) {
        if (!s || Running_Layer<Scene_Stage>() != s) {
            outcome = g_Info.Get_Result_Last() == GAME_RESULT_TYPE_SUCCESS ? Outcome::Won : Outcome::Stuck;
            break;
        }
        Popup_Fail* offer = s->Get_Popup_Fail();
        if (offer->Get_Visible() && !offer->Get_Closing()) {
            t.Seconds(1.0);  // it slides in
            if (!win || played->continues >= kContinue_Limit) {
                outcome = Outcome::Out_Of_Moves;
                break;
            }
            t.Press(offer->Get_Continue());
            ++played->continues;
            continue;
        }
        if (!Board_Waits(s)) {
            t.Frames(1);
            continue;
        }
        if (s->Get_Moves() != moves) {
            bounced.clear();
            moves = s->Get_Moves();
        }
        const Stage& board = *s->Get_Stage();
        Board_Swap w{};
        if (!Pick_Swap(board, win, bounced, &w)) {
            t.Frames(1);
            continue;
        }
        bounced.insert(w);
        const int area = board.Get_Area_Index();
        t.Drag(Board_Cell_Point(board, area, w.col, w.row), Board_Cell_Point(board, area, w.col + w.dcol, w.row + w.drow));
        ++played->swaps;
    }
    played->seconds = (t.Frame_Count() - start) / 60.0;
    eng::log("===>> Tour : played to %s in %d swaps, %d continues, %.1f s", win ? "win" : "lose", played->swaps,
             played->continues, played->seconds);
    return outcome;
}

std::string Played_Text(Outcome o, const Played& p) {
    const char* how = o == Outcome::Won ? "won" : o == Outcome::Out_Of_Moves ? "out of moves" : "not ended";
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s after %d swaps, %d continues, %.0f s", how, p.swaps, p.continues, p.seconds);
    return buf;
}

// ---------------------------------------------------------------- event

Scene_Event* Event_Map_Shown(Tour& t) {
    t.Scene_Shown("Scene_Event", 10);
    t.Seconds(1.5);
    return Running_Layer<Scene_Event>();
}

// Stage E of the chain from its entry popup: Start, and the stage in play.
bool Event_Stage_Start(Tour& t, Scene_Event* e) {
    t.Press(e->Get_Popup_Event_Play()->Get_Start());
    if (!t.Scene_Shown("Scene_Stage", 10)) return false;
    t.Seconds(6.0);
    return true;
}

void Event_Tour(Tour& t) {
    if (!t.Screen("world_map", To_World_Map(t))) return;
    Scene_Main* m = Running_Layer<Scene_Main>();
    if (!t.Screen("event_running", g_Info.Get_Cafe() > 0)) return;
    m->Get_Popup_Cafe()->Set_Visible(true);
    t.Seconds(1.0);
    t.Check(m->Get_Popup_Cafe()->Get_Visible(), "the event entry popup does not show");
    t.Screen("event_entry");
    t.Press(m->Get_Popup_Cafe()->Get_Start());
    Scene_Event* e = Event_Map_Shown(t);
    if (!t.Screen("event_map", e != nullptr)) return;
    t.Tap(e->Get_Stage_Button(0).m_pButton->position());
    t.Seconds(1.0);
    t.Check(e->Get_Popup_Event_Reward()->Get_Visible(), "the prize preview does not show");
    t.Screen("event_reward");
    t.Press(e->Get_Popup_Event_Reward()->Get_Continue());
    t.Seconds(1.0);
    t.Check(e->Get_Popup_Event_Play()->Get_Visible(), "the stage-entry popup does not show");
    t.Screen("event_stage_entry");
    e->Get_Popup_Event_Play()->Get_Popup_Item_Shop()->Set_Visible(true, 1);
    t.Seconds(1.0);
    t.Check(e->Get_Popup_Event_Play()->Get_Popup_Item_Shop()->Get_Visible(), "the booster shop does not show");
    t.Screen("event_stage_entry_item_shop");
    t.Back();
    t.Seconds(1.0);
    t.Check(e->Get_Popup_Event_Play()->Get_Visible(), "the back key closes the shop alone");

    // The first stage lost: played with the least useful swaps until the moves run out, the
    // continue offer declined, the event map's fail popup.
    if (!t.Screen("event_stage_1", Event_Stage_Start(t, e))) return;
    Scene_Stage* s = Running_Layer<Scene_Stage>();
    Played lost;
    const Outcome lost_outcome = Play_Stage(t, false, &lost);
    t.Check(lost_outcome == Outcome::Out_Of_Moves, "the first stage was played to a loss: " + Played_Text(lost_outcome, lost));
    t.Check(s->Get_Popup_Fail()->Get_Visible(), "the continue popup does not show");
    t.Screen("event_stage_continue");
    t.Press(s->Get_Popup_Fail()->Get_Close());
    e = Event_Map_Shown(t);
    if (!t.Screen("event_fail", e && e->Get_Popup_Event_Fail()->Get_Visible())) return;
    t.Check(g_Info.Get_Event_Stage() == 0, "a lost stage leaves the chain at its start");

    // Restart, then five stages won in a row, each played with the most useful swaps. Where the
    // moves run out the player buys five more with the continue offer.
    t.Press(e->Get_Popup_Event_Fail()->Get_Restart());
    if (!t.Scene_Shown("Scene_Stage", 10)) {
        t.Screen("event_restart", false);
        return;
    }
    t.Seconds(6.0);
    g_Info.Set_Jewel(std::max(g_Info.Get_Jewel(), 9 + 6 * kContinue_Limit));
    for (int won = 1; won <= 5; ++won) {
        Played play;
        const Outcome outcome = Play_Stage(t, true, &play);
        t.Check(outcome == Outcome::Won, "stage " + std::to_string(won) + " was played to a win: " + Played_Text(outcome, play));
        if (outcome != Outcome::Won) {
            t.Screen("event_stage_" + std::to_string(won) + "_played", false);
            return;
        }
        e = Event_Map_Shown(t);
        if (!e) {
            t.Screen("event_map_after_win_" + std::to_string(won), false);
            return;
        }
        t.Check(g_Info.Get_Event_Stage() == won, "win " + std::to_string(won) + " moves the chain on");
        if (won < 5) {
            t.Check(e->Get_Popup_Event_Play()->Get_Visible(), "the next stage's entry popup does not show");
            t.Screen("event_map_after_win_" + std::to_string(won));
            if (!t.Screen("event_stage_" + std::to_string(won + 1), Event_Stage_Start(t, e))) return;
        }
    }
    t.Check(e->Get_Popup_Event_Success()->Get_Visible(), "the success popup does not show after the fifth win");
    t.Screen("event_success");
    // Collected twice as fast as a finger can: the prize comes once.
    const Event_Util::Event_Prize* prize = Event_Util::Get_Prize(g_Info.Get_Cafe());
    const int32_t owned = prize ? (g_Info.*prize->Get_Count)() : 0;
    t.Press(e->Get_Popup_Event_Success()->Get_Reward());
    t.Press(e->Get_Popup_Event_Success()->Get_Reward());
    const bool map = t.Scene_Shown("Scene_Main", 10);
    t.Seconds(2.0);
    if (prize) {
        t.Check((g_Info.*prize->Get_Count)() == owned + prize->Amount,
                "the prize is paid once: " + std::to_string((g_Info.*prize->Get_Count)() - owned) + " items, not " +
                    std::to_string(prize->Amount));
    }
    t.Check(g_Info.Get_Event_Stage() == 0, "a collected prize starts the chain again");
    t.Screen("world_map_after_event", map);
}

// ---------------------------------------------------------------- editor

// A touch the editor itself takes (its cells, palette and panels' own touches).
void Make_Touch(Tour& t, eng::Vec2 p) {
    eng::rt().input().touchBegan(p);
    eng::rt().input().touchEnded(p);
    t.Frames(8);
}

// The edit the editor tour saves and the edited tour looks for on the board: a green piece
// under a cage on one cell of shipped stage 67 (two areas, gingerbread men and their dishes).
struct Stage_Edit {
    int stage, area, col, row;
    uint8_t kind, cover;
};
constexpr Stage_Edit kEdit = {67, 0, 5, 4, 2, BLOCK_KIND_CAGE};

// Where the editor draws cell (col, row) of an area.
eng::Vec2 Make_Cell(Scene_Make* make, int area, int col, int row) {
    const Make_Slot* cell = make->Get_Make_Area(area).Get_Slot(col, row);
    return cell ? eng::Vec2(cell->Get_X(), cell->Get_Y()) : eng::Vec2(-1000, -1000);
}

void Editor_Tour(Tour& t) {
    eng::rt().replaceScene(Tour_Editor_Scene());
    t.Frames(2);
    Scene_Make* make = Running_Layer<Scene_Make>();
    if (!t.Screen("editor_step_0_new", make != nullptr)) return;
    t.Tap(kMake_Load);
    t.Seconds(0.5);
    t.Check(make->Get_Box_Stage().Get_Visible(), "the stage picker does not show");
    t.Screen("editor_stage_picker");
    // A shipped stage of two areas, gingerbread men and their goal boxes: the picker scrolled
    // to its row, then touched.
    const int i = kEdit.stage - 1;
    make->Get_Box_Stage().Get_Panel()->setPositionY(400 - (780 - 40.0f * static_cast<float>(i / 4)));
    t.Frames(1);
    Make_Touch(t, eng::Vec2(60 + 120.0f * static_cast<float>(i % 4), 400));
    t.Seconds(0.5);
    t.Check(make->Get_Stage() == kEdit.stage && make->Get_Area_Count() == 2,
            "the picker loads shipped stage " + std::to_string(kEdit.stage));
    t.Screen("editor_step_0");
    t.Tap(kMake_Area_Right);
    t.Seconds(0.3);
    t.Check(make->Get_Area_Current() == 1, "the area arrow shows the second area");
    t.Screen("editor_step_0_area_2");
    t.Tap(kMake_Area_Left);
    t.Tap(kMake_Count_Slot);
    t.Seconds(0.5);
    t.Check(make->Get_Box_Slot().Get_Visible(), "the rectangle list does not show");
    t.Screen("editor_rectangle_list");
    t.Tap(kMake_Slot_OK);
    t.Tap(kMake_Area);
    t.Seconds(0.5);
    t.Check(make->Get_Box_Area().Get_Visible(), "the area panel does not show");
    t.Screen("editor_area_panel");
    t.Tap(kMake_Area_Cancel);
    t.Tap(kMake_Step_Right);
    t.Seconds(0.5);
    t.Check(make->Get_Step() == Scene_Make::STEP_DIRECTION, "the step arrow goes to step 1");
    t.Screen("editor_step_1");
    t.Tap(kMake_Step_Right);
    t.Seconds(0.5);
    t.Check(make->Get_Step() == Scene_Make::STEP_PIECES, "the step arrow goes to step 2");
    t.Screen("editor_step_2");
    t.Tap(kMake_Goals);
    t.Seconds(0.5);
    t.Check(make->Get_Box_Set().Get_Visible(), "the settings panel does not show");
    t.Screen("editor_settings");
    t.Tap(kMake_Set_Cancel);
    // Every family of the piece chooser.
    for (int cell : {1, 2, 3, 4, 6, 8, 9, 10, 11, 12}) {
        Make_Touch(t, Make_Palette(cell));
        t.Seconds(0.3);
        t.Check(make->Get_Box_Block().Get_Visible(), "the piece chooser opens from palette cell " + std::to_string(cell));
        t.Screen("editor_piece_chooser_" + std::to_string(cell));
        Make_Touch(t, kMake_Block_Cancel);
    }
    // Paint: a green piece (the colour chooser's second cell) and a cage over it.
    const eng::Vec2 edited = Make_Cell(make, kEdit.area, kEdit.col, kEdit.row);
    Make_Touch(t, Make_Palette(1));
    Make_Touch(t, eng::Vec2(120, 400));
    Make_Touch(t, edited);
    Make_Touch(t, Make_Palette(7));
    Make_Touch(t, edited);
    t.Seconds(0.3);
    t.Check(make->Has_Unsaved_Edits(), "painting a piece and a cage changes the document");
    t.Screen("editor_painted");
    t.Tap(kMake_Save);
    t.Seconds(0.5);
    t.Check(make->Get_Box().Get_Visible() && make->Get_Box().Get_Type() == Make_Box::TYPE_SAVE,
            "the save question does not show");
    t.Screen("editor_save_question");
    t.Tap(kMake_Yes);
    t.Seconds(0.5);
    t.Check(make->Get_Box().Get_Type() == Make_Box::TYPE_MESSAGE && !make->Has_Unsaved_Edits(), "the save says what it did");
    t.Screen("editor_saved");
    t.Tap(kMake_OK);
    // An edit left unsaved: the back key asks first.
    Make_Touch(t, Make_Palette(0));
    Make_Touch(t, edited);
    t.Back();
    t.Seconds(0.5);
    t.Check(make->Get_Box().Get_Visible() && make->Get_Box().Get_Type() == Make_Box::TYPE_LEAVE,
            "the back key with unsaved edits does not ask");
    t.Screen("editor_leave_question");
    t.Tap(kMake_Yes);
    t.Seconds(1.0);
    t.Screen("editor_left", Running_Layer<Scene_Title>() != nullptr);
}

// ---------------------------------------------------------------- edited

// The stage the editor tour saved, played: on that tour's save folder, with --edited-maps (play
// reads the maps there before the packaged ones), the board shows the edit.
void Edited_Tour(Tour& t) {
    if (!t.Screen("world_map", To_World_Map(t))) return;
    const bool entered = Enter_Stage(t, kEdit.stage - 1);
    if (entered) {
        const Stage& board = *Running_Layer<Scene_Stage>()->Get_Stage();
        const Area* area = board.Get_Area(kEdit.area);
        const Slot* cell =
            area ? area->Get_Slot(static_cast<uint8_t>(kEdit.col), static_cast<uint8_t>(kEdit.row), false) : nullptr;
        const CBlock* piece = cell ? cell->Get_Block() : nullptr;
        char what[256];
        std::snprintf(what, sizeof what,
                      "the board shows the saved edit, kind %d under cover %d at area %d col %d row %d (it has kind %d, "
                      "cover %d; the editor tour saves it, and play reads it with --edited-maps)",
                      kEdit.kind, kEdit.cover, kEdit.area, kEdit.col, kEdit.row, piece ? piece->Get_Kind() : -1,
                      piece ? piece->Get_Overlap_Kind() : -1);
        t.Check(board.Get_Area_Index() == kEdit.area && piece && piece->Get_Kind() == kEdit.kind &&
                    piece->Get_Overlap_Kind() == kEdit.cover,
                what);
    }
    char name[48];
    std::snprintf(name, sizeof name, "edited_stage_%03d", kEdit.stage);
    t.Screen(name, entered);
}

struct Entry {
    const char* name;
    void (*run)(Tour&);
};
const Entry kEntries[] = {
    {"launch", Launch_Tour}, {"social", Social_Tour}, {"stages", Stages_Tour},
    {"event", Event_Tour},   {"editor", Editor_Tour}, {"edited", Edited_Tour},
};

}  // namespace

const std::vector<std::string>& Tour_Entries() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Entry& e : kEntries) out.push_back(e.name);
        return out;
    }();
    return names;
}

std::vector<Tour_Screen_Result> Run_Tour(const std::string& entry, eng::FakeClock* clock, const Tour_Hooks& hooks) {
    Tour tour(clock, hooks);
    for (const Entry& e : kEntries) {
        if (entry == e.name) e.run(tour);
    }
    return tour.results;
}

std::string Tour_Tree(const eng::Node* root) {
    std::string out;
    if (root) Tree_Line(root, 0, out);
    return out;
}

eng::Scene* Tour_Editor_Scene() {
    Scene_Title::Load_All_Atlases();
    g_Resource.Init_Resource();
    return Scene_Make::scene();
}
