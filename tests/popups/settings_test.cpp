// The options screen and its language, coupon and reward sub-popups.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "Global_Func.h"
#include "Popup_Fixture.h"
#include "engine/textfield.h"

namespace popup_test {
namespace {

using eng::Vec2;

// Also the base of the coupon and reward tests, which reach their popups through the options
// screen just as a player does.
class Settings_Test : public Popup_Test {
protected:
    // The language is set before the host is built and the screen opened. Settling for 0.4 s
    // passes the opening delay, as the panel is still hidden after 0.2 s, and clearing the log
    // drops the map's Set_Hide from the opening.
    Fake_Main* Open_Options(int language = kEnglish) {
        g_Info.Get_Option()->Set_Language(language);
        Fake_Main* map = Run_Host<Fake_Main>();
        map->option.Set_Visible(true);
        Settle(0.4);
        calls.clear();
        return map;
    }
    // Reads the file anew at each call. The tests delete it before a press, so whatever is found
    // afterwards was written by that press.
    std::string Option_File() const { return test::Read_File(writable() + "Option.txt"); }
    // A node's position is given in its parent's space, so the parent does the conversion. The
    // node must therefore have a parent.
    static Vec2 Screen_Of(const eng::Node* n) { return n->parent()->toWorldSpace(n->position()); }
    // Press down on one point, release on another (a touch that is no tap, or one that moved).
    void Touch(Vec2 down, Vec2 up) {
        // A frame runs after the press and after the move, so the popup sees each phase on its
        // own. The last 200 ms leave time for whatever the release sets off.
        eng::rt().input().touchBegan(down);
        step(1, 10);
        eng::rt().input().touchMoved(up);
        step(1, 10);
        eng::rt().input().touchEnded(up);
        step(20, 10);
    }
};

TEST_F(Settings_Test, OptionsOpenAfterADelayWithEightButtons) {
    g_Info.Get_Option()->Set_Language(kEnglish);
    Fake_Main* map = Run_Host<Fake_Main>();
    map->option.Set_Visible(true);
    EXPECT_EQ("Main.Set_Hide 0", calls.joined());
    EXPECT_FALSE(map->option.Get_Panel()->visible());
    // The two waits enclose the delay: the panel is hidden at 0.2 s and visible at 0.4 s.
    Settle(0.2);
    EXPECT_FALSE(map->option.Get_Panel()->visible());
    Settle(0.2);
    EXPECT_TRUE(map->option.Get_Panel()->visible());
    // Visible but still fully transparent, so a check of visible() alone does not mean that the
    // player can see the panel yet.
    EXPECT_EQ(0, map->option.Get_Panel()->opacity());

    EXPECT_EQ(nullptr, map->option.Get_Button(3)) << "the middle row's left cell stays empty";
    // The cell index is row * 3 + column, with columns at x = 120, 240, 360 and rows at y = 530,
    // 410, 290. Index 5 is row 1, column 2, thus (360, 410). The empty entry stands for index 3.
    const Vec2 cells[9] = {{120, 530}, {240, 530}, {360, 530}, {}, {240, 410}, {360, 410}, {120, 290}, {240, 290}, {360, 290}};
    for (int i = 0; i < 9; ++i) {
        if (i == 3) continue;
        ASSERT_NE(nullptr, map->option.Get_Button(i)) << i;
        EXPECT_EQ(cells[i], map->option.Get_Button(i)->position()) << i;
        EXPECT_EQ(i, map->option.Get_Button(i)->tag());
    }
    EXPECT_EQ("icon_music.png", map->option.Get_Music_Icon()->frameName());
    EXPECT_EQ("icon_sound.png", map->option.Get_Sound_Icon()->frameName());
    EXPECT_EQ("icon_google_off.png", map->option.Get_Google_Icon()->frameName());
    EXPECT_FALSE(map->option.Get_Coupon_Item()->visible()) << "coupons only in Korean";
    const std::string id = map->option.Get_User_Id()->text();
    // rfind with start position 0 can only match at the very beginning, so this tests the prefix.
    EXPECT_EQ(0u, id.rfind("User ID : ", 0));
    // The prefix has 10 characters and the id 12.
    EXPECT_EQ(10u + 12u, id.size());
    // substr(10) leaves the bare id, so a log line that holds it under another heading is found
    // too.
    for (const std::string& line : logs()) EXPECT_EQ(std::string::npos, line.find(id.substr(10))) << "never logged";
    EXPECT_NE(nullptr, test::Find_Node(map->option.Get_Panel(), std::string("text:") + g_Legal_Notice)) << "the title's notice";

    // Korean shows the coupon button.
    map->option.Set_Visible(false);
    // Language 0 is Korean. The coupon button is decided at each opening, hence the close and
    // reopen around this change.
    g_Info.Get_Option()->Set_Language(0);
    map->option.Set_Visible(true);
    EXPECT_TRUE(map->option.Get_Coupon_Item()->visible());
}

// Runs in Korean because the coupon button is hidden in other languages and could not be pressed.
TEST_F(Settings_Test, EveryButtonDoesItsThingAndRewritesTheSettings) {
    Fake_Main* map = Open_Options(0);
    Popup_Option& option = map->option;

    // Without the deletion, a file left from an earlier save could satisfy the check below.
    std::remove((writable() + "Option.txt").c_str());
    Press(option.Get_Button(Popup_Option::BTN_MUSIC));
    EXPECT_EQ(0, g_Info.Get_Option()->Get_Volume_Music());
    EXPECT_EQ("icon_music_off.png", option.Get_Music_Icon()->frameName());
    // The length 6 is passed because the text begins with a zero byte, which would otherwise end
    // it at once. Music off clears the fifth byte, while the sixth, for the sound, stays 1.
    EXPECT_EQ(std::string("\0\0\0\0\0\1", 6), Option_File());
    Press(option.Get_Button(Popup_Option::BTN_MUSIC));
    EXPECT_EQ(1, g_Info.Get_Option()->Get_Volume_Music());
    EXPECT_EQ("icon_music.png", option.Get_Music_Icon()->frameName());

    std::remove((writable() + "Option.txt").c_str());
    Press(option.Get_Button(Popup_Option::BTN_SOUND));
    EXPECT_EQ(0, g_Info.Get_Option()->Get_Volume_Sound());
    EXPECT_EQ("icon_sound_off.png", option.Get_Sound_Icon()->frameName());
    // Music has been switched on again above, so only the sound's byte is 0 here.
    EXPECT_EQ(std::string("\0\0\0\0\1\0", 6), Option_File());

    std::remove((writable() + "Option.txt").c_str());
    Press(option.Get_Button(Popup_Option::BTN_FAN_PAGE));
    EXPECT_EQ(1, host().Count("FanPageView"));
    EXPECT_FALSE(Option_File().empty());

    struct Sub_Case {
        int button;
        std::function<bool()> shows;
        std::function<void()> close;
    };
    // The language and coupon popups are closed with the back key, the reward popup by a tap
    // outside its buttons. In each case only the topmost popup may close.
    const Sub_Case kSubs[] = {
        {Popup_Option::BTN_LANGUAGE, [&] { return option.Get_Popup_Language()->Get_Visible(); }, [&] { back(); }},
        {Popup_Option::BTN_COUPON, [&] { return option.Get_Popup_Coupon()->Get_Visible(); }, [&] { back(); }},
        {Popup_Option::BTN_REWARD, [&] { return option.Get_Popup_CS()->Get_Visible(); }, [&] { tap(Vec2(20, 700)); }},
    };
    for (const Sub_Case& s : kSubs) {
        std::remove((writable() + "Option.txt").c_str());
        Press(option.Get_Button(s.button));
        EXPECT_TRUE(s.shows()) << s.button;
        EXPECT_FALSE(option.Get_Panel()->visible()) << "the options screen hides under it";
        EXPECT_TRUE(option.Get_Visible());
        EXPECT_FALSE(Option_File().empty());
        s.close();
        step(5, 10);
        EXPECT_FALSE(s.shows()) << s.button;
        EXPECT_TRUE(option.Get_Panel()->visible()) << "topmost closed first";
    }
    // Opening and closing sub-popups is a matter of the options screen alone; the map hears
    // nothing until the options close.
    EXPECT_TRUE(calls.lines.empty()) << calls.joined();

    // A release outside the buttons closes the options screen itself.
    tap(Vec2(20, 700));
    step(2, 10);
    EXPECT_FALSE(option.Get_Visible());
    EXPECT_EQ("Main.Set_Show 0", calls.joined());
}

TEST_F(Settings_Test, TheWayBackToTheTitleIsTakenOnce) {
    int scenes = 0;
    Fake_Main* map = Open_Options();
    // The observer counts scene changes in a local variable held by reference, so it has to be
    // removed before the test returns. Only EXPECT checks stand in between, and these do not leave
    // the test early.
    eng::rt().setSceneObserver([&scenes](eng::Scene*) { ++scenes; });
    std::remove((writable() + "Option.txt").c_str());
    Press(map->option.Get_Button(Popup_Option::BTN_EXIT));
    // Calls the handler directly rather than through a touch, so the second request arrives even
    // if the menu no longer takes touches.
    map->option.Callback_Btn(map->option.Get_Button(Popup_Option::BTN_EXIT));
    stepSeconds(0.5);
    EXPECT_EQ(1, scenes);
    EXPECT_EQ("Scene_Title", sceneName());
    EXPECT_FALSE(Option_File().empty());
    eng::rt().setSceneObserver(nullptr);
}

// Only the answer 1 counts as signed in. The 7 shows that any other non-zero number is treated
// like a refusal.
TEST_F(Settings_Test, GameServiceAnswersSwitchTheIconAndSendAchievementsOnce) {
    struct Case {
        int answer;
        const char* icon;
        uint8_t signedIn;
        bool achievements;
    };
    const Case kCases[] = {
        {1, "icon_google.png", 1, true}, {0, "icon_google_off.png", 0, false}, {7, "icon_google_off.png", 0, false}};
    for (const Case& c : kCases) {
        // Drops the host calls of the previous round, as the counts below start from zero.
        host().Clear();
        Fake_Main* map = Open_Options();
        Popup_Option& option = map->option;
        Press(option.Get_Button(Popup_Option::BTN_GOOGLE));
        EXPECT_EQ(1, host().Count("GoogleLogIn"));
        // The status is -1 while the request is out and -10 when its answer has been used. The
        // menu stays disabled for the same stretch of time.
        EXPECT_EQ(-1, g_GooglePlay_Connecting);
        EXPECT_FALSE(option.Get_Menu()->isEnabled());
        Native_Callback::GooglePlayConnectFinish(c.answer);
        // The callback only delivers the answer; frames have to run before the icon, the menu and
        // the status are checked.
        step(2, 10);
        EXPECT_TRUE(option.Get_Menu()->isEnabled()) << c.answer;
        EXPECT_EQ(c.icon, option.Get_Google_Icon()->frameName()) << c.answer;
        EXPECT_EQ(c.signedIn, option.Get_Google_Signed());
        EXPECT_EQ(-10, g_GooglePlay_Connecting);
        EXPECT_EQ(c.achievements, host().Count("SendAchievementBoardID") > 0) << c.answer;
    }

    // Signed in: the button signs out, whatever the answer.
    host().Clear();
    // Has to come after Clear and before the opening, because the icon already shows the signed-in
    // state when the screen opens.
    host().Answer("GoogleIsSigned", 1);
    Fake_Main* map = Open_Options();
    EXPECT_EQ("icon_google.png", map->option.Get_Google_Icon()->frameName());
    Press(map->option.Get_Button(Popup_Option::BTN_GOOGLE));
    EXPECT_EQ(1, host().Count("GoogleLogOut"));
    // The answer 0 meant failure when signing in; here the result is signed out all the same.
    Native_Callback::GooglePlayDisconnectFinish(0);
    step(2, 10);
    EXPECT_EQ("icon_google_off.png", map->option.Get_Google_Icon()->frameName());
    EXPECT_EQ(0, map->option.Get_Google_Signed());
    EXPECT_EQ(-10, g_GooglePlay_DisConnecting);
}

TEST_F(Settings_Test, ASecondTapWhileSigningInAsksOnceAndClosesTheScreen) {
    Fake_Main* map = Open_Options();
    Popup_Option& option = map->option;
    Press(option.Get_Button(Popup_Option::BTN_GOOGLE));
    // The first press disabled the menu, so this touch meets no button. It sends no second
    // request, but its release still closes the screen.
    Press(option.Get_Button(Popup_Option::BTN_GOOGLE));
    EXPECT_EQ(1, host().Count("GoogleLogIn"));
    EXPECT_FALSE(option.Get_Visible()) << "the refused tap counts as one outside the buttons";
    // Reopened while the answer is on its way: the request keeps its status and is taken up.
    option.Set_Visible(true);
    // Reopening must leave the status at -1. Were it set back to idle, the answer that arrives
    // next would find no request to belong to.
    Settle(0.4);
    EXPECT_EQ(-1, g_GooglePlay_Connecting);
    Native_Callback::GooglePlayConnectFinish(1);
    step(2, 10);
    EXPECT_EQ("icon_google.png", option.Get_Google_Icon()->frameName());
    EXPECT_TRUE(option.Get_Menu()->isEnabled());
}

// ---- language ----

TEST_F(Settings_Test, OnlyATapReleasedOnTheSameRowChoosesALanguage) {
    Fake_Main* map = Open_Options();
    Press(map->option.Get_Button(Popup_Option::BTN_LANGUAGE));
    Popup_Language* language = map->option.Get_Popup_Language();
    ASSERT_TRUE(language->Get_Visible());
    EXPECT_EQ(101, language->Get_Panel()->localZ());
    EXPECT_EQ(g_TEXT.Get_Text(44), language->Get_Header()->text());
    EXPECT_EQ("radiobtn_on.png", language->Get_Row(kEnglish).m_pRadio->frameName());
    EXPECT_EQ("radiobtn_off.png", language->Get_Row(0).m_pRadio->frameName());

    // Screen positions taken once can serve every touch below, since the list does not scroll.
    const Vec2 row5 = Screen_Of(language->Get_Row(5).m_pRow);
    const Vec2 row7 = Screen_Of(language->Get_Row(7).m_pRow);
    Touch(row5, row7);
    EXPECT_EQ(kEnglish, g_Info.Get_Option()->Get_Language()) << "pressed on 5, released on 7";
    // Whatever a press does to the row's size, a release that chooses nothing has to put it back
    // to 1.
    EXPECT_FLOAT_EQ(1.0f, language->Get_Row(5).m_pRow->scale());
    Touch(row5, row5 + Vec2(0, -6));
    EXPECT_EQ(kEnglish, g_Info.Get_Option()->Get_Language()) << "moved 6 down: no tap";
    EXPECT_FLOAT_EQ(0, language->Get_List_Layer()->positionY()) << "the list never scrolls";
    EXPECT_TRUE(calls.lines.empty());
    // 30 to the side is accepted while 6 downwards was not, so only the vertical distance decides
    // whether a touch is a tap. The point is still on row 5.
    Touch(row5, row5 + Vec2(30, 0));
    EXPECT_EQ(5, g_Info.Get_Option()->Get_Language()) << "a sideways move still taps";
}

// One tap on a row must reach the option value, the file, the text table, the engine's text
// language, the map and the radio buttons, with the chooser still open.
TEST_F(Settings_Test, ChoosingALanguageSavesReloadsAndRetextsAtOnce) {
    Fake_Main* map = Open_Options();
    Popup_Option& option = map->option;
    Press(option.Get_Button(Popup_Option::BTN_LANGUAGE));
    Popup_Language* language = option.Get_Popup_Language();
    // The old title is kept because the reload replaces the text behind index 20.
    const std::string englishTitle = g_TEXT.Get_Text(20);
    tap(Screen_Of(language->Get_Row(3).m_pRow));
    step(20, 10);
    EXPECT_EQ(3, g_Info.Get_Option()->Get_Language());
    // The first byte is the chosen language, 3. The last two are music and sound, both still on.
    EXPECT_EQ(std::string("\3\0\0\0\1\1", 6), Option_File());
    EXPECT_EQ(g_TEXT.Get_Text(48), language->Get_Header()->text()) << "the chosen language's name, in it";
    EXPECT_EQ("ru", eng::rt().textLanguage()) << "texts from now on are drawn in Russian's font";
    EXPECT_EQ("ru", language->Get_Header()->language());
    // The engine's text language is ru by now. Rows that were re-texted with it, instead of their
    // own tag, would fail here.
    for (int i = 0; i < Popup_Language::LANGUAGE_COUNT; ++i) {
        EXPECT_EQ(Option::Language_Tag(i), language->Get_Row(i).m_pName->language()) << "each name in its own font";
    }
    EXPECT_NE(englishTitle, g_TEXT.Get_Text(20)) << "the texts were reloaded";
    EXPECT_EQ("Main.Refresh_Language", calls.joined());
    for (int i = 0; i < Popup_Language::LANGUAGE_COUNT; ++i) {
        // Checks all rows, so a previous choice that keeps its mark is found as well.
        EXPECT_EQ(i == 3 ? "radiobtn_on.png" : "radiobtn_off.png", language->Get_Row(i).m_pRadio->frameName()) << i;
    }
    EXPECT_TRUE(language->Get_Visible()) << "the chooser stays open";

    Press(language->Get_Close());
    // The options screen was opened in English and hidden under the chooser. It gets its new title
    // on the way back, without being opened again.
    EXPECT_EQ(g_TEXT.Get_Text(20), option.Get_Title()->text()) << "the options title in the new language";
    EXPECT_EQ("ru", option.Get_Title()->language());
    EXPECT_FALSE(option.Get_Coupon_Item()->visible());

    // Korean brings the coupon button back without reopening the options.
    Press(option.Get_Button(Popup_Option::BTN_LANGUAGE));
    tap(Screen_Of(language->Get_Row(0).m_pRow));
    step(20, 10);
    back();
    step(2, 10);
    EXPECT_TRUE(option.Get_Coupon_Item()->visible());
}

// ---- coupon ----

class Coupon_Test : public Settings_Test {
protected:
    // Opens in language 0, as the coupon button only shows in Korean. Each call builds a new host,
    // so a popup pointer from an earlier call has to be replaced by the one returned here.
    Popup_Coupon* Open_Coupon(Fake_Main** mapOut = nullptr) {
        Fake_Main* map = Open_Options(0);
        Press(map->option.Get_Button(Popup_Option::BTN_COUPON));
        calls.clear();
        if (mapOut) *mapOut = map;
        return map->option.Get_Popup_Coupon();
    }
    // Gathers the first argument of each SendEventID call, oldest first. The list covers
    // everything since the host was last cleared.
    std::vector<std::string> Codes_Sent() {
        std::vector<std::string> out;
        for (const auto& c : host().Calls_To("SendEventID")) out.push_back(c.args.at(0).text);
        return out;
    }
};

TEST_F(Coupon_Test, OpensWithTheNoticeOfTheCountryAndTheCodeHint) {
    // The configuration carries a Korean and an English notice.
    g_Info.GameSparks(0, "쿠폰 안내", "Coupon notice", 0, 0, 0, 0, 0, 0, 0, "", 0, 0, 0, 0, 0);
    // The country flag, not the chosen language, picks the notice: with 0 the English one appears
    // although the options run in Korean. It has to be set before the popup opens.
    Env_Set_Contry_KR(0);
    Popup_Coupon* coupon = Open_Coupon();
    EXPECT_EQ(101, coupon->Get_Panel()->localZ());
    EXPECT_EQ("Coupon notice", coupon->Get_Notice()->text());
    // The hint is the field's actual text, not a mere placeholder, so it is what gets sent if the
    // player types nothing.
    EXPECT_EQ(g_TEXT.Get_Text(162), coupon->Get_Text_Field()->text());
    EXPECT_TRUE(coupon->Get_Paste()->isEnabled());
    coupon->Set_Visible(false);
    // The paste button has to be switched off separately when the popup closes, or it could still
    // take touches while hidden.
    EXPECT_FALSE(coupon->Get_Paste()->isEnabled());
    Env_Set_Contry_KR(1);
    // A fresh Info has no notices. The popup must then show NONE, even though it showed a notice
    // at its last opening.
    g_Info = Info();
    coupon->Set_Visible(true);
    EXPECT_EQ("NONE", coupon->Get_Notice()->text()) << "before the configuration arrives";
}

// An answer counts only while a code is out. 1 credits 100 jewels, saves and tells the map; any
// other number gives a refusal toast and leaves the jewels alone.
TEST_F(Coupon_Test, AnswersAreTakenOnlyForACodeSent) {
    struct Case {
        const char* name;
        bool send;
        int answer;
        // toast is the text index of the message, or -1 when none may appear.
        int jewels, toast;
    };
    const Case kCases[] = {
        {"accepted", true, 1, 100, 41},        {"rejected", true, 0, 0, 150}, {"odd answer", true, 2, 0, 150},
        {"negative answer", true, -5, 0, 150}, {"unasked", false, 1, 0, -1},
    };
    Fake_Main* map = nullptr;
    Popup_Coupon* coupon = Open_Coupon(&map);
    for (const Case& c : kCases) {
        g_Info.Set_Jewel(0);
        host().Clear();
        calls.clear();
        if (c.send) {
            Press(coupon->Get_OK());
            // An assertion, because with no code out the answer below would be ignored and the
            // rest of the round would fail for the wrong reason.
            ASSERT_EQ(-1, g_Coupon_Result) << c.name;
        }
        Native_Callback::RecvEvent(c.answer);
        step(2, 10);
        EXPECT_EQ(c.jewels, g_Info.Get_Jewel()) << c.name;
        // Holds for the unasked answer too. If it were left standing, it could be taken as the
        // reply to the next code.
        EXPECT_EQ(-10, g_Coupon_Result) << c.name;
        // Counts messages of any text first, then the expected one, so an extra message with
        // another text is also found.
        EXPECT_EQ(c.toast >= 0 ? 1 : 0, host().Count("MessageShow")) << c.name;
        if (c.toast >= 0) { EXPECT_EQ(1, Toasts(c.toast)) << c.name; }
        EXPECT_EQ(c.jewels ? 1 : 0, host().Count("SaveJNI")) << c.name;
        EXPECT_EQ(c.jewels ? 1 : 0, calls.count("Main.Set_Jewel 100")) << c.name;
    }
    // The same "accepted" twice credits once.
    g_Info.Set_Jewel(0);
    Press(coupon->Get_OK());
    Native_Callback::RecvEvent(1);
    step(2, 10);
    // No code has been sent since the first answer, so a second credit, which would make 200, must
    // not happen.
    Native_Callback::RecvEvent(1);
    step(2, 10);
    EXPECT_EQ(100, g_Info.Get_Jewel());
}

TEST_F(Coupon_Test, OkAndTypingAreRefusedWhileACodeIsOut) {
    Popup_Coupon* coupon = Open_Coupon();
    Press(coupon->Get_OK());
    Press(coupon->Get_OK());
    // One entry although OK was pressed twice: the second press was refused while the first code
    // was still out.
    EXPECT_EQ((std::vector<std::string>{g_TEXT.Get_Text(162)}), Codes_Sent()) << "the untouched field sends its hint";
    tap(Screen_Of(coupon->Get_Code_Box()));
    step(2, 10);
    // The tap on the code box must not start typing either; g_CHK_Coupon stays 0 for the same
    // reason and becomes 1 only when editing starts.
    EXPECT_FALSE(coupon->Get_Text_Field()->editing());
    EXPECT_EQ(0, g_CHK_Coupon);

    // Closed before the answer: it is still credited.
    back();
    step(2, 10);
    ASSERT_FALSE(coupon->Get_Visible());
    g_Info.Set_Jewel(5);
    // The closed popup still has to take up the answer: 5 + 100 = 105. Ending its updates when it
    // closes would lose the player's jewels.
    Native_Callback::RecvEvent(1);
    step(2, 10);
    EXPECT_EQ(105, g_Info.Get_Jewel());

    // Idle again: typing starts on the code box.
    Fake_Main* map = nullptr;
    coupon = Open_Coupon(&map);
    tap(Screen_Of(coupon->Get_Code_Box()));
    step(2, 10);
    EXPECT_TRUE(coupon->Get_Text_Field()->editing());
    // The hint is removed when typing starts; otherwise the code would be appended to it.
    EXPECT_EQ("", coupon->Get_Text_Field()->text());
    EXPECT_EQ(1, g_CHK_Coupon);
    coupon->Get_Text_Field()->insertText("QR-2026");
    Press(coupon->Get_OK());
    // OK ends the typing as well as sending the code.
    EXPECT_FALSE(coupon->Get_Text_Field()->editing());
    // back() is needed because the hint sent earlier in this test is still the first entry.
    EXPECT_EQ("QR-2026", Codes_Sent().back());
}

TEST_F(Coupon_Test, PastingPutsTheClipboardIntoTheField) {
    Popup_Coupon* coupon = Open_Coupon();
    struct Case {
        std::string clipboard;
        std::string field;
    };
    const std::string max(63, 'A');
    // 63 characters are the most the field takes. A longer text is refused whole rather than cut,
    // so after the 64 B's the field still holds the A's of the row before, and an empty clipboard
    // leaves them as well. The rows depend on this order.
    const Case kCases[] = {{"CODE-1", "CODE-1"}, {max, max}, {std::string(64, 'B'), max}, {"", max}};
    for (const Case& c : kCases) {
        Press(coupon->Get_Paste());
        // The press only asks the platform for the clipboard; its text comes back through this
        // callback.
        Native_Callback::cppPast(c.clipboard.c_str());
        step(2, 10);
        EXPECT_EQ(c.field, coupon->Get_Text_Field()->text()) << c.clipboard.size();
        // Pasting fills the field without starting the editing.
        EXPECT_EQ(0, g_CHK_Coupon);
    }
    EXPECT_EQ(4, host().Count("GetText"));
}

TEST_F(Coupon_Test, TheKeypadHandlerKeepsEightDigitsAtMost) {
    Popup_Coupon* coupon = Open_Coupon();
    // The handler goes by the sender's tag alone, so a bare node can stand in for the keypad's
    // buttons.
    eng::Node key;
    for (int i = 0; i < 10; ++i) {
        // The tags run 1 to 8 and then 1, 2 again. The ninth and tenth digits must be dropped, not
        // push out earlier ones.
        key.setTag(1 + i % 8);
        coupon->Callback_Btn(&key);
    }
    EXPECT_STREQ("12345678", coupon->Get_Keypad_Code());
    // Tag 200 removes the last digit, and tag 100 below clears the whole code.
    key.setTag(200);
    coupon->Callback_Btn(&key);
    EXPECT_STREQ("1234567", coupon->Get_Keypad_Code());
    key.setTag(100);
    coupon->Callback_Btn(&key);
    EXPECT_STREQ("", coupon->Get_Keypad_Code());
}

// ---- reward request ----

class Reward_Test : public Settings_Test {
protected:
    // The reward popup needs the same 0.4 s to open as the options screen before its buttons are
    // pressed.
    Popup_CS* Open_Reward(Fake_Main** mapOut = nullptr) {
        Fake_Main* map = Open_Options();
        Press(map->option.Get_Button(Popup_Option::BTN_REWARD));
        Settle(0.4);
        calls.clear();
        if (mapOut) *mapOut = map;
        return map->option.Get_Popup_CS();
    }
};

TEST_F(Reward_Test, PostsTheDeviceIdAndTheGameIdInTheServersForm) {
    Popup_CS* cs = Open_Reward();
    EXPECT_EQ(g_TEXT.Get_Text(156), cs->Get_Title()->text());
    EXPECT_EQ(g_TEXT.Get_Text(157), cs->Get_Body()->text());
    Press(cs->Get_OK());
    // The second OK, the close button and the back key all come while the request is out. None of
    // them may send again or close the popup.
    Press(cs->Get_OK());
    Press(cs->Get_Close());
    back();
    step(2, 10);
    ASSERT_EQ(1u, http().requests().size()) << "one request however often OK is pressed";
    const eng::HttpRequest r = http().requests().front();
    EXPECT_EQ(eng::HttpRequest::Method::Post, r.method);
    EXPECT_EQ("http://gamedata.quorvan.com:33364/QuorvanGameData/GameReward.aspx", r.url);
    EXPECT_EQ(std::string("idx=") + g_Info.Get_UUID() + "&gameid=1027", r.body);
    // "idx=" has 4 characters, the device id 12, "&gameid=" 8 and the game id 4, which makes 28.
    EXPECT_EQ(4u + 12u + 8u + 4u, r.body.size());
    EXPECT_TRUE(r.headers.empty());
    EXPECT_EQ("PST", r.tag);
    EXPECT_TRUE(cs->Get_Visible()) << "nothing closes while the request is out";
    EXPECT_TRUE(cs->Get_Request_Out());

    std::string url, body;
    // Make_Request returns false for an id of the wrong form, here lower-case letters and then one
    // of only 11 characters.
    EXPECT_FALSE(Popup_CS::Make_Request("abcdef012345", &url, &body)) << "not an upper-case device id";
    EXPECT_FALSE(Popup_CS::Make_Request("ABCDEF01234", &url, &body));
    Get_Game_Settings().Reward_Game_Id = "12&x=1";
    // The device id is well formed this time, so only the game id can be the cause. Its & would
    // otherwise start another field in the posted form.
    EXPECT_FALSE(Popup_CS::Make_Request("ABCDEF012345", &url, &body)) << "the game id is digits";
}

// One popup runs through all rows and is closed and reopened after each, so a result left over
// from one row would show in the next.
TEST_F(Reward_Test, TheReplyIsCreditedOrShownAsNoReward) {
    struct Case {
        long status;
        const char* body;
        int jewelsBefore, jewelsAfter;
        // The amount as the label shows it, which is the number the reply asked for and not always
        // the change in jewels.
        const char* shown;  // null: the failure text
    };
    // The number is read from the front: a leading space or plus sign and trailing letters are
    // accepted, so "12abc" gives 12. A negative amount stops at no jewels, 30 - 40 giving 0. Zero,
    // no digits, a number too large for an int and any status but 200 count as no reward. 2800 is
    // the limit both ways, and an amount beyond it is refused whole, not reduced. The smallest int
    // is included because its sign cannot be reversed within an int.
    const Case kCases[] = {
        {200, "25", 10, 35, "25"},
        {200, " 7", 0, 7, "7"},
        {200, "+7", 0, 7, "7"},
        {200, "12abc", 0, 12, "12"},
        {200, "-40", 30, 0, "-40"},
        {200, "0", 5, 5, nullptr},
        {200, "", 5, 5, nullptr},
        {200, "abc", 5, 5, nullptr},
        {200, "99999999999", 5, 5, nullptr},
        {500, "25", 5, 5, nullptr},
        {404, "", 5, 5, nullptr},
        {0, nullptr, 5, 5, nullptr},
        // No more than one store purchase can credit, either way, from a reply with no credential.
        {200, "2800", 0, 2800, "2800"},
        {200, "-2800", 3000, 200, "-2800"},
        {200, "2801", 5, 5, nullptr},
        {200, "-2801", 5000, 5000, nullptr},
        {200, "2147483647", 5, 5, nullptr},
        {200, "-2147483648", 5, 5, nullptr},
    };
    Fake_Main* map = nullptr;
    Popup_CS* cs = Open_Reward(&map);
    for (const Case& c : kCases) {
        // The null body of the last kind of failure must not reach the std::string constructor.
        const std::string name = c.body ? c.body : "no answer";
        g_Info.Set_Jewel(c.jewelsBefore);
        calls.clear();
        const int saves = Saves();
        Press(cs->Get_OK());
        ASSERT_TRUE(cs->Get_Request_Out()) << name;
        if (c.body) {
            http().reply("GameReward", c.status, c.body);
        } else {
            // No reply at all, as opposed to one with an error status. The popup has to free
            // itself from the waiting state in both cases.
            http().fail("GameReward");
        }
        step(2, 10);
        EXPECT_FALSE(cs->Get_Request_Out()) << name;
        EXPECT_EQ(c.jewelsAfter, g_Info.Get_Jewel()) << name;
        if (c.shown) {
            EXPECT_EQ(Popup_CS::STAGE_REWARD, cs->Get_Stage()) << name;
            EXPECT_TRUE(cs->Get_Jewel_Icon()->visible());
            // For "-40" the label shows -40 although only 30 jewels were there to take.
            EXPECT_EQ(c.shown, cs->Get_Amount_Label()->text()) << name;
            EXPECT_FALSE(cs->Get_Body()->visible());
            // A credited reply saves exactly once, while a failed one does not save at all.
            EXPECT_EQ(saves + 1, Saves()) << name;
            EXPECT_EQ(1, calls.count("Main.Set_Jewel " + std::to_string(c.jewelsAfter))) << name;
        } else {
            // A failure uses the body text that asked the question before, which is why the next
            // opening has to set that text again.
            EXPECT_EQ(Popup_CS::STAGE_FAIL, cs->Get_Stage()) << name;
            EXPECT_EQ(g_TEXT.Get_Text(158), cs->Get_Body()->text()) << name;
            EXPECT_EQ(saves, Saves()) << name;
        }
        // OK on a result closes; the next opening asks again with the jewel icon hidden.
        Press(cs->Get_OK());
        EXPECT_FALSE(cs->Get_Visible()) << name;
        // Reopens through the options screen's handler, so the next row starts from the question
        // and not from this result.
        map->option.Callback_Btn(map->option.Get_Button(Popup_Option::BTN_REWARD));
        EXPECT_EQ(g_TEXT.Get_Text(157), cs->Get_Body()->text());
        // The icon may not exist yet, so null is accepted here; once there, it must be hidden
        // again.
        if (cs->Get_Jewel_Icon()) { EXPECT_FALSE(cs->Get_Jewel_Icon()->visible()); }
        Settle(0.4);
    }
}

// The request outlives the popup that sent it. Its reply must be recognised as ownerless, without
// touching the popup or the jewels.
TEST_F(Reward_Test, AReplyAfterTheMapHasGoneIsDropped) {
    g_Info.Set_Jewel(3);
    Popup_CS* cs = Open_Reward();
    Press(cs->Get_OK());
    // Makes sure the request is really out; otherwise there would be nothing left to answer after
    // the scene change.
    ASSERT_EQ(1u, http().pendingCount());
    // The world map (and the popup with it) is replaced.
    eng::Scene* next = eng::create<eng::Scene>();
    // The popup goes away with the old scene, so cs must not be used from here on.
    eng::rt().replaceScene(next);
    step(2, 10);
    // The new scene has no name, which proves that the map has been replaced before the reply
    // arrives.
    ASSERT_EQ("", sceneName());
    // 500 lies within the accepted amounts. Had the reply been used, the balance would be 503 and
    // not 3.
    http().reply("GameReward", 200, "500");
    step(2, 10);
    EXPECT_EQ(3, g_Info.Get_Jewel());
    EXPECT_TRUE(logged("reward reply after the popup had gone"));
}

}  // namespace
}  // namespace popup_test
