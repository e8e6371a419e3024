// Small fake holders for the shop, social and settings popups, each recording the calls the
// popups make on it, and a fixture that runs one of them as the running scene's layer with the
// generated atlases loaded, the English texts and a recording host activity.
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "CResource.h"
#include "GAME_TEXT.h"
#include "Game_Settings.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Native_Callback.h"
#include "Popup_CS.h"
#include "Popup_Coupon.h"
#include "Popup_Facebook.h"
#include "Popup_Friend.h"
#include "Popup_Heart.h"
#include "Popup_Host.h"
#include "Popup_Invite.h"
#include "Popup_Item_Shop.h"
#include "Popup_Jewel.h"
#include "Popup_Jewel_Quick.h"
#include "Popup_Option.h"
#include "Popup_Package.h"
#include "Popup_Rank.h"
#include "Purchase_Flow.h"
#include "Purchase_Ledger.h"
#include "Status_Flags.h"
#include "engine/audio.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/runtime.h"
#include "engine/sprite.h"
#include "support/Harness.h"

namespace popup_test {

// The calls the popups made on the fakes, one line each ("Main.Set_Hide 2").
struct Call_Log {
    // In call order, so a test can check the sequence as well as the number of calls.
    std::vector<std::string> lines;

    // The format is argument 2 for the attribute because the hidden this pointer is argument 1. A
    // line longer than 127 characters is cut, not overrun.
    void add(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
        char text[128];
        va_list ap;
        va_start(ap, fmt);
        std::vsnprintf(text, sizeof text, fmt, ap);
        va_end(ap);
        lines.emplace_back(text);
    }
    // Compares whole lines, arguments included: "Main.Set_Hide 2" does not count "Main.Set_Hide
    // 1".
    int count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : lines) n += l == line;
        return n;
    }
    std::string joined() const {
        std::string out;
        for (const std::string& l : lines) out += (out.empty() ? "" : ", ") + l;
        return out;
    }
    void clear() { lines.clear(); }
};

// A holder of a shared popup over a scene's layer, by name ("Play.Popup_Opened").
class Fake_Holder : public Popup_Holder {
public:
    // Keeps the two pointers as they are: the log must outlive the holder, and the name should be
    // a string literal.
    Fake_Holder(Call_Log* log, const char* name, Popup_Scene scene) : log_(log), name_(name), scene_(scene) {}
    eng::Node* Get_Popup_Layer() override { return layer; }
    Popup_Scene Get_Popup_Scene() const override { return scene_; }
    void Popup_Opened() override { log_->add("%s.Popup_Opened", name_); }
    void Popup_Closed() override { log_->add("%s.Popup_Closed", name_); }
    void Jewels_Changed(int jewels) override { log_->add("%s.Jewels_Changed %d", name_, jewels); }
    // Null until the owning layer's init sets it, which happens before the holder is handed to a
    // popup's Init call.
    eng::Node* layer = nullptr;

protected:
    // Protected because the derived fakes write their own lines to the same log.
    Call_Log* log_;

private:
    const char* name_;
    Popup_Scene scene_;
};

class Fake_Play : public Fake_Holder, public Play_Popup_Host {
public:
    explicit Fake_Play(Call_Log* log) : Fake_Holder(log, "Play", Popup_Scene::World_Map) {}
    bool Get_Visible() const override { return visible; }
    // Logs every call, even one that changes nothing, so a popup that opens it twice shows up as
    // two lines.
    void Set_Visible(bool open, int stage) override {
        visible = open;
        log_->add("Play.Set_Visible %d %d", open ? 1 : 0, stage);
    }
    bool visible = false;
};

class Fake_Result_Fail : public Fake_Holder, public Result_Fail_Popup_Host {
public:
    explicit Fake_Result_Fail(Call_Log* log) : Fake_Holder(log, "Result_Fail", Popup_Scene::Stage) {}
    void Set_Visible(bool show) override {
        visible = show;
        log_->add("Result_Fail.Set_Visible %d", show ? 1 : 0);
    }
    // Being open and being blanked are separate states. Set_Blank(false) hides an open popup and
    // Set_Blank(true) brings it back, while Set_Visible(true) on a blanked popup still reads as
    // not visible.
    bool Get_Visible() const override { return visible && !blank; }
    void Set_Blank(bool show) override {
        blank = !show;
        log_->add("Result_Fail.Set_Blank %d", show ? 1 : 0);
    }
    bool visible = false;
    bool blank = false;
};

class Fake_Result_Success : public Result_Success_Popup_Host {
public:
    explicit Fake_Result_Success(Call_Log* log) : log_(log) {}
    bool Get_Visible() const override { return visible && !blank; }
    void Set_Blank(bool show) override {
        blank = !show;
        log_->add("Result_Success.Set_Blank %d", show ? 1 : 0);
    }
    // Has no setter in the interface, so a test sets it directly to stand for an open result.
    bool visible = false;
    bool blank = false;

private:
    Call_Log* log_;
};

// The world map's part: its own popups, the stage-entry popup's item shop and rank strip, the
// frame order, the touch routing and the back key as the world map runs them.
class Fake_Main : public eng::Layer, public Main_Popup_Host {
public:
    explicit Fake_Main(Call_Log* log) : play(log), log_(log) {}

    // play.layer is set before play_shop receives play as its holder. Popups that can live in
    // several scenes take one pointer for each kind of host, and here just the main one is filled.
    // The heart popup gets the address of friends before friends is set up, so that call should do
    // no more than keep it.
    bool init() override {
        setTouchEnabled(true);
        setKeysEnabled(true);
        play.layer = this;
        jewel.Init_Popup_Jewel(this);
        heart.Init_Popup_Heart(this, nullptr, nullptr);
        heart.Set_Popup_Friend(&friends);
        invite.Init_Popup_Invite(this);
        friends.Init_Popup_Friend(this, nullptr);
        option.Init_Popup_Option(this);
        package.Init_Popup_Package(this);
        facebook.Init_Popup_Facebook(this, nullptr);
        play_shop.Init_Popup_Item_Shop(&play);
        rank.Init_Popup_Rank(this, this, nullptr);
        schedule("update", [this](float dt) { Frame(dt); });
        return true;
    }

    // The order matters: every popup runs first and may take a purchase result in its own Process,
    // and only then is Purchase_Flow told whether one of them still owns a purchase. Asking
    // earlier would use last frame's ownership. When End_Of_Frame returns true, the jewel count is
    // sent again from g_Info.
    void Frame(float dt) {
        heart.Process(dt);
        invite.Process(dt);
        friends.Process(dt);
        option.Process(dt);
        jewel.Process(dt);
        package.Process(dt);
        play_shop.Process(dt);
        rank.Process(dt);
        // Four places can own a purchase: the jewel store, the package popup, and the quick offers
        // inside the heart popup and the item shop. A new popup that sells must be added here, or
        // its purchase counts as nobody's.
        const bool owned = jewel.Owns_Purchase() || package.Owns_Purchase() || heart.Get_Popup_Jewel_Quick()->Owns_Purchase() ||
                           play_shop.Get_Popup_Jewel_Quick()->Owns_Purchase();
        if (Purchase_Flow::End_Of_Frame(owned)) Set_Jewel(g_Info.Get_Jewel());
    }

    // Returns true in every case so that the moves and the release of the same touch arrive too.
    // The jewel and heart popups get no touch from here, but they keep it from whatever lies under
    // them.
    bool onTouchBegan(const eng::Touch& t) override {
        if (jewel.Get_Visible() || heart.Get_Visible()) return true;
        if (invite.Get_Visible()) {
            invite.Touch_Down(t.location);
        } else if (friends.Get_Visible()) {
            friends.Touch_Down(t.location);
        } else if (option.Get_Visible()) {
            option.Touch_Down(t.location);
        } else {
            rank.Touch_Down(t.location);
        }
        return true;
    }
    // Uses the same order of popups as the press and the release; all three must be changed
    // together. Visibility is read anew for each event, so if a popup closes in mid-drag, the rest
    // of the drag goes to the next one in line.
    void onTouchMoved(const eng::Touch& t) override {
        if (jewel.Get_Visible() || heart.Get_Visible()) return;
        if (invite.Get_Visible()) {
            invite.Touch_Move(t.location);
        } else if (friends.Get_Visible()) {
            friends.Touch_Move(t.location);
        } else if (option.Get_Visible()) {
            option.Touch_Move(t.location);
        } else {
            rank.Touch_Move(t.location);
        }
    }
    // The last branch is the rank strip, which gets the release when none of the popups above it
    // is open.
    void onTouchEnded(const eng::Touch& t) override {
        if (jewel.Get_Visible() || heart.Get_Visible()) return;
        if (invite.Get_Visible()) {
            invite.Touch_Up(t.location);
        } else if (friends.Get_Visible()) {
            friends.Touch_Up(t.location);
        } else if (option.Get_Visible()) {
            option.Touch_Up(t.location);
        } else {
            rank.Touch_Up(t.location);
        }
    }
    void onKeyReleased(eng::Key key) override {
        // A billing result of -1 means that no purchase is running. With any other value the key
        // is refused, so a popup cannot be closed while it waits for the host.
        if (key != eng::Key::Back || g_InApp_Billing_Result != -1) return;
        // One press closes one popup, the first visible one in this order. With the login popup
        // open over the friends popup, the first press closes the login and the second the
        // friends.
        if (facebook.Get_Visible()) {
            facebook.Set_Visible(false);
        } else if (jewel.Get_Visible()) {
            jewel.Callback_Close(nullptr);
        } else if (heart.Get_Visible()) {
            heart.Callback_Close(nullptr);
        } else if (invite.Get_Visible()) {
            invite.Callback_Close(nullptr);
        } else if (friends.Get_Visible()) {
            friends.Callback_Close(nullptr);
        } else if (option.Get_Visible()) {
            option.Callback_Close(nullptr);
        } else if (package.Get_Visible()) {
            package.Callback_Close(nullptr);
        } else if (play_shop.Get_Visible()) {
            play_shop.Callback_Close(nullptr);
        }
    }

    // ---- Main_Popup_Host ----
    void Set_Hide(int mode) override { log_->add("Main.Set_Hide %d", mode); }
    void Set_Show(int mode) override { log_->add("Main.Set_Show %d", mode); }
    void Set_Jewel(int jewels) override { log_->add("Main.Set_Jewel %d", jewels); }
    void Popup_Show() override { log_->add("Main.Popup_Show"); }
    // Unlike the other calls, this one also changes the game state, so popups that read the hearts
    // from g_Info afterwards see the new count. The count and the restarted time are set before
    // Save, so that the save includes both.
    void Set_Heart(int hearts, bool restart) override {
        log_->add("Main.Set_Heart %d %d", hearts, restart ? 1 : 0);
        g_Info.Set_Heart(hearts);
        if (restart) g_Info.Save_Heart(0);
        g_Info.Save();
    }
    // Returns whatever the test put in heart_time; no clock runs behind it.
    float Get_Heart_Time() override { return heart_time; }
    void Refresh_Language() override { log_->add("Main.Refresh_Language"); }
    // This getter and the two after it hand out members of this layer, so the pointers are good
    // for as long as the layer lives.
    Popup_Facebook* Get_Popup_Facebook() override { return &facebook; }
    Popup_Heart* Get_Popup_Heart() override { return &heart; }
    Play_Popup_Host* Get_Popup_Play() override { return &play; }

    const char* typeName() const override { return "Fake_Main"; }

    Popup_Jewel jewel;
    Popup_Package package;
    Popup_Heart heart;
    Popup_Friend friends;
    Popup_Invite invite;
    Popup_Option option;
    Popup_Facebook facebook;
    Fake_Play play;
    Popup_Item_Shop play_shop;
    Popup_Rank rank;
    float heart_time = 0;

private:
    Call_Log* log_;
};

// The stage play scene's part: its hearts, friends and login popups, the item bar's and the
// failed result's item shops, the continue offer's quick offer and a result popup's rank strip.
class Fake_Stage : public eng::Layer, public Stage_Popup_Host {
public:
    // The names become the prefixes in the log. The continue offer logs as "Fail" and the failed
    // result as "Result_Fail", so their lines stay apart.
    explicit Fake_Stage(Call_Log* log)
        : result_fail(log),
          result_success(log),
          bar(log, "Item_Bar", Popup_Scene::Stage),
          cont(log, "Fail", Popup_Scene::Stage),
          log_(log) {}

    // The three holders get their layer before the shops and the quick offer are set up on them.
    // Popups shared with the other scenes receive this layer in their stage argument and null in
    // the rest. The scheduled update runs each Process and does not call
    // Purchase_Flow::End_Of_Frame, unlike Fake_Main.
    bool init() override {
        setTouchEnabled(true);
        result_fail.layer = bar.layer = cont.layer = this;
        facebook.Init_Popup_Facebook(nullptr, this);
        friends.Init_Popup_Friend(nullptr, this);
        heart.Init_Popup_Heart(nullptr, nullptr, this);
        heart.Set_Popup_Friend(&friends);
        bar_shop.Init_Popup_Item_Shop(&bar);
        fail_shop.Init_Popup_Item_Shop(&result_fail);
        cont_quick.Init_Popup_Jewel_Quick(&cont);
        rank.Init_Popup_Rank(this, nullptr, this);
        schedule("update", [this](float dt) {
            heart.Process(dt);
            friends.Process(dt);
            bar_shop.Process(dt);
            cont_quick.Process(dt);
            fail_shop.Process(dt);
            rank.Process(dt);
        });
        return true;
    }

    // The same routing as on the map with fewer popups: the heart popup swallows the touch, then
    // friends, then the rank strip. The move and release handlers must keep this order.
    bool onTouchBegan(const eng::Touch& t) override {
        if (heart.Get_Visible()) return true;
        if (friends.Get_Visible()) {
            friends.Touch_Down(t.location);
        } else {
            rank.Touch_Down(t.location);
        }
        return true;
    }
    void onTouchMoved(const eng::Touch& t) override {
        if (heart.Get_Visible()) return;
        if (friends.Get_Visible()) {
            friends.Touch_Move(t.location);
        } else {
            rank.Touch_Move(t.location);
        }
    }
    void onTouchEnded(const eng::Touch& t) override {
        if (heart.Get_Visible()) return;
        if (friends.Get_Visible()) {
            friends.Touch_Up(t.location);
        } else {
            rank.Touch_Up(t.location);
        }
    }

    // ---- Stage_Popup_Host ----
    float Get_Heart_Time() override { return heart_time; }
    Popup_Facebook* Get_Popup_Facebook() override { return &facebook; }
    Popup_Heart* Get_Popup_Heart() override { return &heart; }
    Result_Success_Popup_Host* Get_Popup_Result_Success() override { return &result_success; }
    Result_Fail_Popup_Host* Get_Popup_Result_Fail() override { return &result_fail; }

    const char* typeName() const override { return "Fake_Stage"; }

    Popup_Facebook facebook;
    Popup_Friend friends;
    Popup_Heart heart;
    Fake_Result_Fail result_fail;
    Fake_Result_Success result_success;
    Fake_Holder bar;
    Popup_Item_Shop bar_shop;
    Popup_Item_Shop fail_shop;
    Fake_Holder cont;
    Popup_Jewel_Quick cont_quick;
    Popup_Rank rank;
    float heart_time = 0;

private:
    Call_Log* log_;
};

// The event map's part: its hearts popup and the event stage-entry popup's item shop.
class Fake_Event : public eng::Layer, public Event_Popup_Host {
public:
    explicit Fake_Event(Call_Log* log) : event_play(log, "Event_Play", Popup_Scene::Event_Map), log_(log) {}

    // Enables neither touches nor keys, as the popups here are given none by this layer. The heart
    // popup gets the layer in its event argument, the second of three.
    bool init() override {
        event_play.layer = this;
        heart.Init_Popup_Heart(nullptr, this, nullptr);
        event_shop.Init_Popup_Item_Shop(&event_play);
        schedule("update", [this](float dt) {
            heart.Process(dt);
            event_shop.Process(dt);
        });
        return true;
    }

    void Set_Hide(int mode) override { log_->add("Event.Set_Hide %d", mode); }
    void Set_Show(int mode) override { log_->add("Event.Set_Show %d", mode); }
    float Get_Heart_Time() override { return heart_time; }

    const char* typeName() const override { return "Fake_Event"; }

    Popup_Heart heart;
    Fake_Holder event_play;
    Popup_Item_Shop event_shop;
    float heart_time = 0;

private:
    Call_Log* log_;
};

class Popup_Test : public test::Game_Harness {
protected:
    // The base set-up comes first, since it provides the runtime used below. The search path must
    // be set before the atlases are loaded by bare name. An atlas that fails to load is a fatal
    // failure, and the test body is then skipped.
    void SetUp() override {
        Game_Harness::SetUp();
        eng::rt().files().setSearchPaths({"Images"});
        for (const char* atlas : {"IMG_Popup", "IMG_Main_UI", "IMG_Title", "IMG_Quorvan", "IMG_Game"}) {
            const std::string name(atlas);
            ASSERT_TRUE(eng::rt().frames().addAtlas(name + ".plist", name + ".png")) << name;
        }
        // The language is set in the text table and in the player's options, so that both agree on
        // English when a popup reads either.
        g_TEXT.Set_Country(kEnglish);
        g_Info.Get_Option()->Set_Language(kEnglish);
        // Five hearts are a full count; tests that need room for more lower it themselves.
        g_Info.Set_Heart(5);
    }

    // The holder as the running scene's one layer; its frames run from here.
    template <class Host>
    Host* Run_Host() {
        // The holder is given the address of the fixture's log and added to the scene before the
        // scene starts. The one step then runs a first frame, so tests begin with a holder that is
        // already live.
        eng::Scene* scene = eng::create<eng::Scene>();
        Host* host = eng::create<Host>(&calls);
        scene->addChild(host);
        eng::rt().runWithScene(scene);
        step(1, 10);
        return host;
    }

    // Taps the middle of a menu item and lets the menu's press animation fire it.
    void Press(const eng::Node* item) {
        // These checks leave Press alone and not the calling test, which goes on with the failure
        // recorded.
        ASSERT_NE(nullptr, item);
        ASSERT_NE(nullptr, item->parent());
        // An item's position is given in its parent's space, so the parent has to convert it to
        // the screen.
        tap(item->parent()->toWorldSpace(item->position()));
        step(10, 10);
    }

    // Lets slides and pop-ins end.
    void Settle(double seconds = 0.7) { stepSeconds(seconds); }

    // The host's purchase result, as the native callback delivers it, and the frame that polls it.
    void Purchase_Result(int result) {
        Native_Callback::InAppBillingResult(result);
        step(1, 10);
    }

    // host() is not const, hence the cast, which lets tests call these counters in any check.
    int Purchases_Asked() const { return const_cast<Popup_Test*>(this)->host().Count("purchaseIAB"); }
    // n counts from 0 and -1 stands for a purchase that was not asked: after one purchase,
    // Product_Asked(0) is its product and Product_Asked(1) is -1.
    int Product_Asked(int n) const {
        auto calls_to = const_cast<Popup_Test*>(this)->host().Calls_To("purchaseIAB");
        return n < static_cast<int>(calls_to.size()) ? calls_to[n].args.at(0).value : -1;
    }
    // Compares the text shown, not its number, so two text numbers with the same wording count as
    // one message.
    int Toasts(int textId) const {
        int n = 0;
        const std::string text = g_TEXT.Get_Text(textId);
        for (const auto& c : const_cast<Popup_Test*>(this)->host().Calls_To("MessageShow")) n += c.args.at(0).text == text;
        return n;
    }
    int Saves() const { return const_cast<Popup_Test*>(this)->host().Count("SaveJNI"); }

    // Remote bonus percentages by slot (10, 50, 110, 360 and 1,400 jewels).
    static void Set_Percent(int p0, int p1, int p2, int p3, int p4) {
        // All five percentages are passed on every call, so a test of one slot gives 0 for the
        // others.
        g_Info.GameSparks(0, "kr", "en", p0, p1, p2, p3, p4, 0, 0, "", 0, 0, 0, 0, 0);
    }

    // A null node counts as not shown, so tests can ask about parts that were not built. The whole
    // tree is asked because a node under a hidden parent is not on screen.
    static bool Shows(const eng::Node* n) { return n && n->visibleInTree(); }

    static constexpr int kEnglish = 13;
    // Not emptied by Run_Host: lines of a second holder in the same test follow those of the first
    // until clear() is called.
    Call_Log calls;
};

}  // namespace popup_test
