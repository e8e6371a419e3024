// What every popup shares: texts found again by tag at each opening, so a language change shows
// the next time a popup opens.
#include <gtest/gtest.h>

#include <functional>

#include "Popup_Fixture.h"

namespace popup_test {
namespace {

class Protocol_Test : public Popup_Test {};

TEST_F(Protocol_Test, ALanguageChangeShowsAtTheNextOpening) {
    struct Case {
        const char* name;
        std::function<void(Fake_Main&)> open;
        std::function<void(Fake_Main&)> close;
        std::function<eng::Node*(Fake_Main&)> holder;  // the node whose tag-1000 child is re-texted
        int text;
    };
    g_Info.Set_Heart(0);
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
        {"item shop", [](Fake_Main& m) { m.play_shop.Set_Visible(true, 4); }, [](Fake_Main& m) { m.play_shop.Set_Visible(false, 0); },
         [](Fake_Main& m) -> eng::Node* { return m.play_shop.Get_Buy(1); }, 37},
        {"invite list", [](Fake_Main& m) { m.invite.Set_Visible(true); }, [](Fake_Main& m) { m.invite.Set_Visible(false); },
         [](Fake_Main& m) -> eng::Node* { return m.invite.Get_Panel(); }, 7},
    };
    constexpr int kJapanese = 1;
    for (const Case& c : kCases) {
        g_TEXT.Set_Country(kEnglish);
        Fake_Main* map = Run_Host<Fake_Main>();
        c.open(*map);
        Settle();
        auto* label = dynamic_cast<eng::Label*>(c.holder(*map)->childByTag(1000));
        ASSERT_NE(nullptr, label) << c.name;
        const std::string english = g_TEXT.Get_Text(c.text);
        EXPECT_EQ(english, label->text()) << c.name;
        c.close(*map);
        Settle();

        g_TEXT.Set_Country(kJapanese);
        ASSERT_NE(english, g_TEXT.Get_Text(c.text)) << c.name;
        EXPECT_EQ(english, label->text()) << c.name << ": nothing changes while it is closed";
        c.open(*map);
        EXPECT_EQ(g_TEXT.Get_Text(c.text), label->text()) << c.name;
        c.close(*map);
        Settle();
    }
}

}  // namespace
}  // namespace popup_test
