// What every popup shares: texts found again by tag at each opening, so a language change shows
// the next time a popup opens; one close per opening, however many are asked for.
#include <gtest/gtest.h>

#include <functional>

#include "Popup_Fixture.h"

namespace popup_test {
namespace {

// Adds nothing to the fixture. It groups the tests that run one set of checks over a table of
// popups.
class Protocol_Test : public Popup_Test {};

// Where a sliding panel stands when its slide in has ended. It is compared exactly, so a slide
// that stops part of the way is noticed.
const eng::Vec2 kSlide_Rest_Point(240, 380);

// Each popup is opened in English, closed, and opened again in a second language. The label must
// keep its old text while closed and have the new one as soon as Set_Visible returns.
TEST_F(Protocol_Test, ALanguageChangeShowsAtTheNextOpening) {
    struct Case {
        const char* name;
        // The function objects hide that the popups' Set_Visible methods take different arguments,
        // so one loop can drive them all.
        std::function<void(Fake_Main&)> open;
        std::function<void(Fake_Main&)> close;
        std::function<eng::Node*(Fake_Main&)> holder;  // the node whose tag-1000 child is re-texted
        int text;
    };
    g_Info.Set_Heart(0);
    // Three rows open the same hearts popup, because its title, refill and ask button each hold a
    // tag-1000 label of their own. The quick offer is opened directly, without showing the hearts
    // popup that owns it.
    const Case kCases[] = {
        {"jewel store", [](Fake_Main& m) { m.jewel.Set_Visible(true); }, [](Fake_Main& m) { m.jewel.Set_Visible(false); },
         [](Fake_Main& m) -> eng::Node* { return m.jewel.Get_Panel(); }, 18},
        {"hearts title", [](Fake_Main& m) { m.heart.Set_Visible(true, 0); }, [](Fake_Main& m) { m.heart.Set_Visible(false, 0); },
         [](Fake_Main& m) -> eng::Node* { return m.heart.Get_Panel(); }, 13},
        {"hearts refill", [](Fake_Main& m) { m.heart.Set_Visible(true, 0); }, [](Fake_Main& m) { m.heart.Set_Visible(false, 0); },
         [](Fake_Main& m) -> eng::Node* { return m.heart.Get_Refill(); }, 16},
        {"hearts ask", [](Fake_Main& m) { m.heart.Set_Visible(true, 0); }, [](Fake_Main& m) { m.heart.Set_Visible(false, 0); },
         [](Fake_Main& m) -> eng::Node* { return m.heart.Get_Ask(); }, 17},
        {"friends title", [](Fake_Main& m) { m.friends.Set_Visible(true); }, [](Fake_Main& m) { m.friends.Set_Visible(false); },
         [](Fake_Main& m) -> eng::Node* { return m.friends.Get_Panel(); }, 151},
        {"friends send", [](Fake_Main& m) { m.friends.Set_Visible(true); }, [](Fake_Main& m) { m.friends.Set_Visible(false); },
         [](Fake_Main& m) -> eng::Node* { return m.friends.Get_Send(); }, 10},
        {"quick offer", [](Fake_Main& m) { m.heart.Get_Popup_Jewel_Quick()->Set_Visible(true, 9); },
         [](Fake_Main& m) { m.heart.Get_Popup_Jewel_Quick()->Set_Visible(false, 0); },
         [](Fake_Main& m) -> eng::Node* { return m.heart.Get_Popup_Jewel_Quick()->Get_Panel(); }, 19},
        {"item shop", [](Fake_Main& m) { m.play_shop.Set_Visible(true, 4); },
         [](Fake_Main& m) { m.play_shop.Set_Visible(false, 0); },
         [](Fake_Main& m) -> eng::Node* { return m.play_shop.Get_Buy(1); }, 37},
        {"invite list", [](Fake_Main& m) { m.invite.Set_Visible(true); }, [](Fake_Main& m) { m.invite.Set_Visible(false); },
         [](Fake_Main& m) -> eng::Node* { return m.invite.Get_Panel(); }, 7},
    };
    constexpr int kJapanese = 1;
    for (const Case& c : kCases) {
        // The previous round left the second language set, so English has to come back before the
        // next host is built.
        g_TEXT.Set_Country(kEnglish);
        Fake_Main* map = Run_Host<Fake_Main>();
        c.open(*map);
        Settle();
        // The pointer is fetched once and used for the whole round. The popup must therefore
        // re-text this very node; a new label put in its place would leave the checks reading the
        // old one.
        auto* label = dynamic_cast<eng::Label*>(c.holder(*map)->childByTag(1000));
        ASSERT_NE(nullptr, label) << c.name;
        // Kept as a copy, since the same index yields another text after the language changes.
        const std::string english = g_TEXT.Get_Text(c.text);
        EXPECT_EQ(english, label->text()) << c.name;
        c.close(*map);
        Settle();

        g_TEXT.Set_Country(kJapanese);
        // Guards the test itself: if both languages had the same text, the checks below would pass
        // without any re-texting.
        ASSERT_NE(english, g_TEXT.Get_Text(c.text)) << c.name;
        EXPECT_EQ(english, label->text()) << c.name << ": nothing changes while it is closed";
        c.open(*map);
        // No frame runs between the opening and this check, so a text set only by a later update
        // would fail here.
        EXPECT_EQ(g_TEXT.Get_Text(c.text), label->text()) << c.name;
        c.close(*map);
        Settle();
    }
}

// Counts how often the world map is given back. Each opening must end in exactly one restore,
// whether the close is asked for once, twice, or again when the popup is already closed.
TEST_F(Protocol_Test, EveryOpeningOfASlidingPopupClosesOnceAndAReopeningKeepsItOpen) {
    struct Case {
        const char* name;
        std::function<void(Fake_Main&, bool)> show;
        std::function<bool(Fake_Main&)> visible;
        std::function<eng::Node*(Fake_Main&)> panel;
        const char* restore;  // the world map's call when the slide has ended
    };
    // The jewel store gives the map back with 2, the others with 0. Hearts are opened as TYPE_FULL
    // for this reason, since the hearts tests expect 2 after the empty type.
    const Case kCases[] = {
        {"jewel store", [](Fake_Main& m, bool on) { m.jewel.Set_Visible(on); },
         [](Fake_Main& m) { return m.jewel.Get_Visible(); }, [](Fake_Main& m) -> eng::Node* { return m.jewel.Get_Panel(); },
         "Main.Set_Show 2"},
        {"sale package", [](Fake_Main& m, bool on) { m.package.Set_Visible(on); },
         [](Fake_Main& m) { return m.package.Get_Visible(); }, [](Fake_Main& m) -> eng::Node* { return m.package.Get_Panel(); },
         "Main.Set_Show 0"},
        {"hearts", [](Fake_Main& m, bool on) { m.heart.Set_Visible(on, Popup_Heart::TYPE_FULL); },
         [](Fake_Main& m) { return m.heart.Get_Visible(); }, [](Fake_Main& m) -> eng::Node* { return m.heart.Get_Panel(); },
         "Main.Set_Show 0"},
        {"friends", [](Fake_Main& m, bool on) { m.friends.Set_Visible(on); },
         [](Fake_Main& m) { return m.friends.Get_Visible(); }, [](Fake_Main& m) -> eng::Node* { return m.friends.Get_Panel(); },
         "Main.Set_Show 0"},
        {"invite list", [](Fake_Main& m, bool on) { m.invite.Set_Visible(on); },
         [](Fake_Main& m) { return m.invite.Get_Visible(); }, [](Fake_Main& m) -> eng::Node* { return m.invite.Get_Panel(); },
         "Main.Set_Show 0"},
    };
    for (const Case& c : kCases) {
        Fake_Main* map = Run_Host<Fake_Main>();
        c.show(*map, true);
        Settle();
        calls.clear();
        // The close button, then the back key during the slide: the one slide of 0.3 s goes on
        // and ends in one restore.
        c.show(*map, false);
        // 20 steps of 10 ms make 200 ms, which is still inside the 300 ms slide.
        step(20, 10);
        EXPECT_TRUE(c.visible(*map)) << c.name << ": still visible while it slides out";
        c.show(*map, false);
        // Another 120 ms make 320 ms, just past the end of the first slide. Had the second request
        // restarted the slide, it would last until 500 ms and the popup would still be visible.
        step(12, 10);
        EXPECT_FALSE(c.visible(*map)) << c.name;
        Settle();
        EXPECT_EQ(1, calls.count(c.restore)) << c.name << ": " << calls.joined();
        c.show(*map, false);
        Settle();
        EXPECT_EQ(1, calls.count(c.restore)) << c.name << ": closing a closed popup gives nothing back";

        // Opened again during its slide out, it stays open and the stale end restores nothing.
        c.show(*map, true);
        Settle();
        calls.clear();
        c.show(*map, false);
        // 50 ms into the slide out, the panel is on its way and the end of the slide is still to
        // come. The reopening has to cancel that end as well as bring the panel back.
        step(5, 10);
        c.show(*map, true);
        Settle();
        EXPECT_TRUE(c.visible(*map)) << c.name;
        EXPECT_EQ(kSlide_Rest_Point, c.panel(*map)->position()) << c.name;
        EXPECT_EQ(0, calls.count(c.restore)) << c.name << ": " << calls.joined();
        // The cancelled close must not use up the restore: an ordinary close afterwards still
        // gives the map back once.
        c.show(*map, false);
        Settle();
        EXPECT_EQ(1, calls.count(c.restore)) << c.name;
    }
}

}  // namespace
}  // namespace popup_test
