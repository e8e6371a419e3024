// What the world map does on entry: the last-result dispatch, the lobby popup queue, the
// character's walk to a newly opened stage and through a portal.
#include <cstdio>
#include <vector>

#include "Lobby_Fixture.h"

namespace lobby_test {
namespace {

using eng::Vec2;

// Tests of what the map does once it is entered. The outcome of a play is left in g_Info, and
// Run_Map brings the map to the point where that outcome has been acted on.
class Map_Flow_Test : public Lobby_Test {
protected:
    // The state a stage play leaves for the world map.
    void After_Play(int reached, int select, int result, bool fresh, bool next, int finish = 0) {
        // Call this before Run_Map and after any reset of g_Info, since a reset would wipe these
        // values. A result of 1 is a win, 2 a loss, 3 a quit from pause, and 0 means no play came
        // before.
        g_Info.Set_Stage(reached);
        g_Info.Set_Stage_Select(select);
        g_Info.Set_Result_Last(result);
        g_Info.Set_New_Stage(fresh);
        g_Info.Set_On_Popup_Play(next);
        g_Info.Set_Finish(finish);
    }
};

TEST_F(Map_Flow_Test, LastResultDispatch) {
    enum Action { NOTHING, REVIEW, QUEUE, WALK, NEXT_POPUP };
    // The rows fix the precedence. An unreviewed stage index 10 shows the review whatever the
    // result. Otherwise a loss, a quit or no play starts the queue. A win with the finish flag
    // does nothing, a fresh win walks even if the next stage was asked for, and a replayed win
    // opens the next stage's popup only when asked: selected 20 gives popup stage 21.
    const struct {
        const char* name;
        int reached, select, result;
        bool fresh, next;
        int finish, review;
        Action action;
        int popupStage;
    } kCases[] = {
        {"from the title", 30, 20, 0, false, false, 0, 1, QUEUE, 0},
        {"after a loss", 30, 20, 2, false, false, 0, 1, QUEUE, 0},
        {"quit from pause", 30, 20, 3, false, true, 0, 1, QUEUE, 0},
        {"won the furthest stage", 31, 30, 1, true, false, 0, 1, WALK, 0},
        {"won the furthest stage, next asked", 31, 30, 1, true, true, 0, 1, WALK, 0},
        {"won a replayed stage, next asked", 40, 20, 1, false, true, 0, 1, NEXT_POPUP, 21},
        {"won a replayed stage", 40, 20, 1, false, false, 0, 1, NOTHING, 0},
        {"won the last stage", 419, 419, 1, true, true, 1, 1, NOTHING, 0},
        {"won with the finish flag", 200, 150, 1, true, false, 1, 1, NOTHING, 0},
        {"stage index 10, never reviewed, won", 11, 10, 1, true, false, 0, 0, REVIEW, 0},
        {"stage index 10, never reviewed, lost", 11, 10, 2, false, false, 0, 0, REVIEW, 0},
        {"stage index 10, reviewed", 11, 10, 2, false, false, 0, 1, QUEUE, 0},
    };
    for (const auto& c : kCases) {
        // Each case starts from a fresh Info so that flags consumed by the previous map cannot
        // decide this one. Hearts and the main flag are then set again.
        g_Info = Info();
        g_Info.Set_Heart(5);
        g_Info.Set_Main(false);
        g_Info.Set_Review(c.review);
        After_Play(c.reached, c.select, c.result, c.fresh, c.next, c.finish);
        Scene_Main* map = Run_Map();
        // Each check compares both ways, so a case fails if its action is absent and also if a
        // different one runs beside it.
        EXPECT_EQ(c.action == REVIEW, map->Get_Review()->Get_Visible()) << c.name;
        EXPECT_EQ(c.action == WALK, map->Get_Walking() == 1) << c.name;
        EXPECT_EQ(c.action == NEXT_POPUP, map->Get_Popup_Play()->Get_Visible()) << c.name;
        if (c.action == NEXT_POPUP) { EXPECT_EQ(c.popupStage, map->Get_Popup_Play()->Get_Stage()) << c.name; }
        // Starting the queue moves its position to 1 even when nothing is due, so the position
        // tells a started queue from an untouched one.
        EXPECT_EQ(c.action == QUEUE ? 1 : 0, map->Get_Queue_Pos()) << c.name;
        if (c.action == REVIEW) {
            // The review's close reacts to the result itself.
            EXPECT_EQ(c.result, g_Info.Get_Result_Last()) << c.name;
            // The review is marked as done when it is shown, not when it is closed, so it does not
            // come up again on a later map.
            EXPECT_EQ(1, g_Info.Get_Review());
        } else {
            // The result and the finish flag are cleared once handled; left set, they would make
            // the next map act on the same play again.
            EXPECT_EQ(0, g_Info.Get_Result_Last()) << c.name;
            EXPECT_EQ(0, g_Info.Get_Finish()) << c.name;
        }
    }
}

TEST_F(Map_Flow_Test, HudButtonsStayDeadUntilTheEntryHasBeenHandled) {
    After_Play(40, 20, 2, false, false);
    g_Info.Set_Review(1);
    // The scene is put together by hand instead of through Run_Map, so the callbacks can be called
    // before the entry has been handled.
    Scene_Main* map = Scene_Main::create();
    eng::Scene* scene = eng::create<eng::Scene>();
    scene->addChild(map);
    // During the fade in the last result is still set.
    map->Callback_Shop_Jewel(nullptr);
    map->Callback_Gift(nullptr);
    EXPECT_FALSE(map->Get_Popup_Jewel()->Get_Visible());
    map->Callback_Sale(nullptr);
    // The count of 1 also proves that the two guarded callbacks before it made no sound.
    EXPECT_EQ(1, Sounds("SOUND_BUTTON.wav")) << "the sale button has no guard";
    eng::rt().runWithScene(scene);
    // The first step of the running scene handles the entry and clears the last result, and from
    // then on the jewel button works.
    step(1, 10);
    map->Callback_Shop_Jewel(nullptr);
    Settle();
    EXPECT_TRUE(map->Get_Popup_Jewel()->Get_Visible());
}

TEST_F(Map_Flow_Test, QueueShowsTheDailyPopupsOneAfterAnother) {
    // Queue numbers are 1 for the daily bonus, 2 for the event, 3 for the sale and 4 for friends,
    // always in that order. Event and sale need stage index 25, so at 24 just the bonus is left,
    // while the friends popup is queued even at stage 0.
    const struct {
        const char* name;
        bool bonus, cafe, package, social;
        int stage;
        std::vector<int> queue;
    } kCases[] = {
        {"everything at stage index 25", true, true, true, true, 25, {1, 2, 3, 4}},
        {"stage index 24: no event, no sale", true, true, true, false, 24, {1}},
        {"event only", false, true, false, false, 30, {2}},
        {"friends only", false, false, false, true, 0, {4}},
        {"nothing due", false, false, false, false, 100, {}},
    };
    for (const auto& c : kCases) {
        g_Info = Info();
        g_Info.Set_Heart(5);
        g_Info.Set_Main(false);
        g_Info.Set_Stage(c.stage);
        g_Info.Set_Stage_Select(c.stage);
        g_Info.Set_Review(1);
        host().Answer("IsFaceBook", c.social ? 1 : 0);
        Config config;
        config.cafe = c.cafe ? 1 : 0;
        config.cafeLeft = 3600;
        config.package = c.package ? 1 : 0;
        config.packageLeft = 3600;
        config.bonusDue = c.bonus;
        // The files outlive the reset of g_Info. The bonus file goes before Configure, which makes
        // the bonus due, and the day file before Get_Daily_CHK, which sets the daily marks; in
        // another order an earlier case could suppress this one's popups.
        std::remove((writable() + "Bonus.txt").c_str());
        Configure(config);
        std::remove((writable() + "Day.txt").c_str());
        g_Info.Get_Daily_CHK();
        Scene_Main* map = Run_Map();
        std::vector<int> queue;
        // A 0 ends the queue early, and the size limit stops the loop when every slot is filled.
        for (int i = 0; i < Scene_Main::QUEUE_SIZE && map->Get_Queue()[i]; ++i) queue.push_back(map->Get_Queue()[i]);
        EXPECT_EQ(c.queue, queue) << c.name;
        // The map sets the main flag itself, which is why a later map in the same run builds no
        // queue.
        EXPECT_TRUE(g_Info.Get_Main());
        // Every daily mark was asked for, so none is left for a later map.
        EXPECT_FALSE(g_Info.Get_Daily_Event()) << c.name;
        EXPECT_FALSE(g_Info.Get_Daily_Package()) << c.name;
        EXPECT_FALSE(g_Info.Get_Daily_Friend()) << c.name;
    }
}

// All four popups are due, so the queue is 1, 2, 3, 4. Entry opens the first and moves the
// position to 1, and each close opens the next: 2, 3, 4, then 5 when the queue has run out.
TEST_F(Map_Flow_Test, ClosingEachQueuedPopupOpensTheNext) {
    g_Info.Set_Main(false);
    g_Info.Set_Stage(25);
    g_Info.Set_Stage_Select(25);
    g_Info.Set_Review(1);
    host().Answer("IsFaceBook", 1);
    Config config;
    config.cafe = 1;
    config.cafeLeft = 3600;
    config.package = 1;
    config.packageLeft = 3600;
    config.bonusDue = true;
    Configure(config);  // the server time makes the day's bonus due
    g_Info.Get_Daily_CHK();
    Scene_Main* map = Run_Map();

    ASSERT_TRUE(map->Get_Daily_Bonus()->Get_Visible());
    Settle();
    // The bonus popup closes at once, so the event popup is already open on the next line, unlike
    // the later ones, which wait for a slide.
    Press(map->Get_Daily_Bonus()->Get_Ok());
    EXPECT_FALSE(map->Get_Daily_Bonus()->Get_Visible());
    ASSERT_TRUE(map->Get_Popup_Cafe()->Get_Visible());
    Settle();
    back();  // the event popup slides out; the next one opens only after the slide
    // The second back press falls within the slide. It must not close the popup twice, which would
    // skip an entry of the queue.
    back();
    EXPECT_FALSE(map->Get_Popup_Package()->Get_Visible());
    Settle();
    EXPECT_FALSE(map->Get_Popup_Cafe()->Get_Visible());
    ASSERT_TRUE(map->Get_Popup_Package()->Get_Visible());
    map->Get_Popup_Package()->Callback_Close(nullptr);
    Settle();
    ASSERT_TRUE(map->Get_Popup_Friend()->Get_Visible());
    map->Get_Popup_Friend()->Callback_Close(nullptr);
    Settle();
    EXPECT_FALSE(map->Get_Popup_Friend()->Get_Visible());
    EXPECT_EQ(5, map->Get_Queue_Pos());
    // Input returns after the last popup, when nothing is left to show.
    EXPECT_TRUE(map->Get_Map_Input());
    EXPECT_TRUE(map->Get_HUD_Menu()->isEnabled());
    // Asking again past the end changes nothing: the position stays at 5 and does not run beyond
    // the queue.
    map->Popup_Show();
    EXPECT_EQ(5, map->Get_Queue_Pos());

    // A later world map of the same run has no queue.
    Scene_Main* later = Run_Map();
    EXPECT_EQ(0, later->Get_Queue()[0]);
}

TEST_F(Map_Flow_Test, SetHideAndSetShowModes) {
    g_Info.Set_Stage(30);
    g_Info.Set_Stage_Select(30);
    Scene_Main* map = Run_Map();
    // The plus is a child of the jewel item, so hiding the item hides it too while its own scale
    // stays 1. Mode 2 keeps the jewel item and shrinks just the plus.
    eng::Node* plus = map->Get_HUD_Item(0)->childByTag(Scene_Main::TAG_JEWEL_PLUS);
    const struct {
        int mode;
        float jewelScale;
        float plusScale;
        float tabScale;
    } kCases[] = {{0, 0, 1, 0}, {1, 0, 1, 1}, {2, 1, 0, 0}};
    for (const auto& c : kCases) {
        map->Set_Hide(c.mode);
        map->Set_Hide(c.mode);  // a second call restarts the animations without stacking
        // The steps of 0.2 and 0.4 seconds must outlast the hide and show animations, since the
        // scales are compared at their end values.
        stepSeconds(0.2);
        EXPECT_FLOAT_EQ(0, map->Get_Stage_Btn(3).m_pBtn->scale()) << c.mode;
        EXPECT_FLOAT_EQ(c.jewelScale, map->Get_HUD_Item(0)->scale()) << c.mode;
        EXPECT_FLOAT_EQ(c.plusScale, plus->scale()) << c.mode;
        EXPECT_FLOAT_EQ(0, map->Get_HUD_Item(1)->scale()) << c.mode;
        EXPECT_FLOAT_EQ(c.tabScale, map->Get_Slide_CP()->Get_Char_Tab()->scale()) << c.mode;
        EXPECT_TRUE(map->Get_Dimmer()->visible());
        EXPECT_EQ(80, map->Get_Dimmer()->opacity());
        EXPECT_FALSE(map->Get_Map_Input());
        EXPECT_FALSE(map->Get_HUD_Menu()->isEnabled());
        // Show gets the same mode as hide, and every part must return to scale 1 whichever parts
        // that mode had left in place.
        map->Set_Show(c.mode);
        stepSeconds(0.4);
        EXPECT_FLOAT_EQ(1, map->Get_Stage_Btn(3).m_pBtn->scale()) << c.mode;
        EXPECT_FLOAT_EQ(1, map->Get_HUD_Item(0)->scale()) << c.mode;
        EXPECT_FLOAT_EQ(1, plus->scale()) << c.mode;
        EXPECT_FLOAT_EQ(1, map->Get_Slide_CP()->Get_Char_Tab()->scale()) << c.mode;
        EXPECT_FALSE(map->Get_Dimmer()->visible());
        EXPECT_TRUE(map->Get_Map_Input());
        EXPECT_TRUE(map->Get_HUD_Menu()->isEnabled());
    }
}

TEST_F(Map_Flow_Test, WalkToTheNextStage) {
    // Stage 0 was just won for the first time, so stage 1 is reached while 0 is still selected.
    // The marker starts at the selected stage and walks to the reached one, 55 above each point.
    After_Play(1, 0, 1, true, false);
    Scene_Main* map = Run_Map();
    const eng::Sprite* me = map->Get_Marker(0).m_pPhoto;
    ASSERT_EQ(1, map->Get_Walking());
    EXPECT_EQ(Scene_Main::Get_Stage_Point(0) + Vec2(0, 55), map->Get_Marker_Start());
    EXPECT_EQ(Scene_Main::Get_Stage_Point(1) + Vec2(0, 55), map->Get_Walk_Target());
    EXPECT_FALSE(map->Get_HUD_Menu()->isEnabled());
    Tap_Stage(map, 1);
    EXPECT_FALSE(map->Get_Popup_Play()->Get_Visible()) << "no touches while walking";
    back();
    EXPECT_EQ(0, map->Get_Leaving());
    stepSeconds(1.2);
    // Arrival comes before the end of the walk. At 1.2 seconds the marker is in place but the
    // walking flag is still 1; by 1.5 seconds the walk has ended, the selected stage has moved to
    // 1 and input is back.
    EXPECT_EQ(map->Get_Walk_Target(), me->position());
    EXPECT_EQ(1, map->Get_Walking());
    stepSeconds(0.3);
    EXPECT_EQ(0, map->Get_Walking());
    EXPECT_EQ(1, g_Info.Get_Stage_Select());
    EXPECT_FALSE(g_Info.Get_New_Stage());
    EXPECT_TRUE(map->Get_HUD_Menu()->isEnabled());
    EXPECT_FALSE(map->Get_Popup_Play()->Get_Visible());
}

TEST_F(Map_Flow_Test, WalkThroughThePortalIntoTheNextChapter) {
    for (bool next : {false, true}) {
        // Stage 59 ends chapter 0 and stage 60 opens chapter 1, so the walk has two legs with the
        // portal between them. After_Play rewrites the state the first pass changed, so the second
        // pass needs no fresh Info.
        After_Play(60, 59, 1, true, next);
        Scene_Main* map = Run_Map();
        const eng::Sprite* me = map->Get_Marker(0).m_pPhoto;
        EXPECT_EQ(0, map->Get_Chapter());
        EXPECT_EQ(1, map->Get_Portal(1)->tag());
        // The target is the top portal at (272, 5229) raised by the marker's 55, which gives y
        // 5284.
        EXPECT_EQ(Vec2(272, 5284), map->Get_Walk_Target());
        // The marker belongs to reached stage 60, in chapter 1, and would normally be hidden while
        // chapter 0 is on screen.
        EXPECT_TRUE(me->visible()) << "shown for the walk";
        stepSeconds(1.2);
        EXPECT_EQ(1, map->Get_Chapter());
        EXPECT_EQ(1, map->Get_Walking());
        // The marker comes out at the bottom portal of chapter 1: (158, 314) plus 55 gives y 369.
        // The walking flag stays 1 because the second leg waits for the intro to close.
        EXPECT_EQ(Vec2(158, 369), me->position());
        EXPECT_EQ("ch_02_map_tile.png", static_cast<eng::Sprite*>(map->Get_Map_Layer()->childByTag(5000))->frameName());
        Popup_New_CHAR* intro = map->Get_Popup_New_CHAR();
        ASSERT_TRUE(intro->Get_Visible());
        EXPECT_EQ("btn_vupbill.png", intro->Get_Picture()->frameName());
        EXPECT_EQ(g_TEXT.Get_Text(102), intro->Get_Title()->text());
        EXPECT_EQ(99999, intro->Get_Panel()->localZ());
        back();
        EXPECT_TRUE(intro->Get_Visible()) << "the back key is ignored while the intro shows";
        Settle(0.6);
        Press(intro->Get_Ok());
        EXPECT_FALSE(intro->Get_Visible());
        stepSeconds(1.3);
        EXPECT_EQ(0, map->Get_Walking()) << next;
        // The second leg ends above the chapter's first stage, which becomes the selected one.
        EXPECT_EQ(Vec2(232, 445), me->position());
        EXPECT_EQ(60, g_Info.Get_Stage_Select());
        EXPECT_EQ(next, map->Get_Popup_Play()->Get_Visible()) << next;
        if (next) {
            EXPECT_EQ(60, map->Get_Popup_Play()->Get_Stage());
            // The request for the next stage is used up when the popup opens, so a later map does
            // not open it again.
            EXPECT_FALSE(g_Info.Get_On_Popup_Play());
        }
    }
}

TEST_F(Map_Flow_Test, ReviewCloseCarriesOnWithTheWalkOrTheQueue) {
    // The selected stage is 10 in each row and the review is unset after the reset, so the review
    // always opens first. Closing it then does what the result asks for: walk, popup for stage 11,
    // nothing, or the queue.
    const struct {
        const char* name;
        int reached, result;
        bool fresh, next;
        bool walks, popup;
        int queuePos;
    } kCases[] = {
        {"won stage 10 first time", 11, 1, true, false, true, false, 0},
        {"won stage 10 again, next asked", 30, 1, false, true, false, true, 0},
        {"won stage 10 again", 30, 1, false, false, false, false, 0},
        {"lost stage 10", 11, 2, false, false, false, false, 1},
    };
    // Rating and closing must carry on in the same way; rating adds one message and the review
    // page.
    for (bool rate : {false, true}) {
        for (const auto& c : kCases) {
            g_Info = Info();
            g_Info.Set_Heart(5);
            g_Info.Set_Main(true);
            After_Play(c.reached, 10, c.result, c.fresh, c.next);
            Scene_Main* map = Run_Map();
            Review* review = map->Get_Review();
            ASSERT_TRUE(review->Get_Visible()) << c.name;
            Settle(0.6);
            // The host's counts run on across cases, so the check below uses the difference from
            // this value.
            const int toasts = host().Count("MessageShow");
            Press(rate ? review->Get_Rate() : review->Get_Close());
            EXPECT_FALSE(review->Get_Visible());
            EXPECT_EQ(c.walks, map->Get_Walking() == 1) << c.name;
            EXPECT_EQ(c.popup, map->Get_Popup_Play()->Get_Visible()) << c.name;
            if (c.popup) { EXPECT_EQ(11, map->Get_Popup_Play()->Get_Stage()); }
            EXPECT_EQ(c.queuePos, map->Get_Queue_Pos()) << c.name;
            EXPECT_EQ(0, g_Info.Get_Result_Last());
            EXPECT_EQ(rate ? 1 : 0, host().Count("MessageShow") - toasts) << c.name;
            // Gives a walk started by this case time to finish before the next case replaces the
            // map.
            Settle(2.0);
        }
    }
    // Four cases ran with rate set and each opened the page once; the four plain closes added
    // none.
    EXPECT_EQ(4, host().Count("ReviewView"));
}

}  // namespace
}  // namespace lobby_test
