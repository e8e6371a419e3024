// The world map's touches, back key, per-frame function and hearts clock.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CResource.h"
#include "Global_Func.h"
#include "Host_Call.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Popup_Util.h"
#include "Purchase_Flow.h"
#include "Scene_Main.h"
#include "Status_Flags.h"
#include "engine/log.h"
#include "engine/clock.h"
#include "engine/runtime.h"

namespace {
constexpr float kPick_Slop = 10;  // a finger that strays further cancels its pick

// Writes into the shared g_STR_TEMP, so the caller must use the text before anything else formats
// there. 3725 seconds gives 01:02:05 with hours and 62:05 without, as minutes are not wrapped at
// 60. Negative values show as zero.
void Format_Clock(int64_t seconds, bool hours) {
    if (seconds < 0) seconds = 0;
    if (hours) {
        const int64_t minutes = seconds / 60;
        std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "%02lld:%02lld:%02lld", static_cast<long long>(minutes / 60),
                      static_cast<long long>(minutes % 60), static_cast<long long>(seconds % 60));
    } else {
        std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "%02lld:%02lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60));
    }
}
}  // namespace

// While one of these two is up, the touch handlers swallow the gesture and pass it to nothing
// beneath.
bool Scene_Main::Blocking_Popup_Visible() const { return m_Popup_Jewel.Get_Visible() || m_Popup_Heart.Get_Visible(); }

// Hands the touch to the side panel first, then to the first visible popup in a fixed order, and
// to the map only if none is up. The moved and ended handlers test in the same order, so that one
// gesture stays with one receiver; keep the three in step.
bool Scene_Main::onTouchBegan(const eng::Touch& touch) {
    // Refuses the touch outright while the scene is being left, while the billing result is
    // anything but -1, or during the walk.
    if (m_Leaving == 1 || g_InApp_Billing_Result != -1 || m_Walking == 1) return false;
    const eng::Vec2 p = touch.location;
    if (m_Slide_CP.Touch_Down(p) || Blocking_Popup_Visible()) return true;

    if (m_Popup_Invite.Get_Visible()) {
        m_Popup_Invite.Touch_Down(p);
    } else if (m_Popup_Friend.Get_Visible()) {
        m_Popup_Friend.Touch_Down(p);
    } else if (m_Popup_Cafe.Get_Visible()) {
    } else if (m_Popup_Option.Get_Visible()) {
        m_Popup_Option.Touch_Down(p);
    } else if (m_Popup_Package.Get_Visible() || m_Popup_Gift.Get_Visible()) {
    } else if (m_Popup_Play.Get_Visible()) {
        m_Popup_Play.Touch_Down(p);
    } else if (m_bMap_Input) {
        // Forgets the previous pick. For the stage, 0 is none, 1 to 60 is a button and -1 is a
        // cancelled pick; for the portal, -1 is none, 0 the bottom and 1 the top.
        m_Touch_Stage = 0;
        m_Touch_Portal = -1;
        // The map layer scrolls, so the point is converted into its space before it is compared
        // with the boxes of the buttons and portals.
        const eng::Vec2 q = m_pMap_Layer->toNodeSpace(p);
        if (m_pPortal_Bottom->boundingBox().contains(q) && m_pPortal_Bottom->visible()) {
            m_Touch_Portal = 0;
        } else if (m_pPortal_Top->boundingBox().contains(q) && m_pPortal_Top->tag() == 1) {
            m_Touch_Portal = 1;
        } else {
            const int base = m_Chapter * CHAPTER_STAGES;
            for (int i = 0; i < CHAPTER_STAGES; ++i) {
                // Only stages up to the one reached can be picked, unless the development switch
                // opens them all. In chapter 1 the base is 60, so with stage 72 reached the
                // buttons 0 to 12 respond.
                const bool reached = g_Info.Get_Stage() >= base + i || g_Match_Stage_DEV == 1;
                if (reached && m_Stage[i].m_pBtn->boundingBox().contains(q)) {
                    // Stored one higher than the index, because 0 stands for no pick.
                    m_Touch_Stage = i + 1;
                    break;
                }
            }
        }
        m_Touch_Down = p;
        // The slider gets the touch even when something was picked, since the same finger may
        // still turn into a scroll.
        m_Map_Slid.Touch_Down(p);
    }
    return true;
}

void Scene_Main::onTouchMoved(const eng::Touch& touch) {
    const eng::Vec2 p = touch.location;
    if (m_Slide_CP.Touch_Move(p) || Blocking_Popup_Visible()) return;
    if (m_Popup_Invite.Get_Visible()) {
        m_Popup_Invite.Touch_Move(p);
    } else if (m_Popup_Friend.Get_Visible()) {
        m_Popup_Friend.Touch_Move(p);
    } else if (m_Popup_Cafe.Get_Visible()) {
    } else if (m_Popup_Option.Get_Visible()) {
        m_Popup_Option.Touch_Move(p);
    } else if (m_Popup_Package.Get_Visible() || m_Popup_Gift.Get_Visible()) {
    } else if (m_Popup_Play.Get_Visible()) {
        m_Popup_Play.Touch_Move(p);
    } else if (m_bMap_Input) {
        const bool picked = (m_Touch_Stage >= 1 && m_Touch_Stage <= Info::STAGE_COUNT) || m_Touch_Portal >= 0;
        // Measured from where the finger went down, on each axis separately. A press at x 100
        // survives a move to 110 and is cancelled at 111; coming back does not restore it.
        if (picked && (std::abs(p.x - m_Touch_Down.x) > kPick_Slop || std::abs(p.y - m_Touch_Down.y) > kPick_Slop)) {
            m_Touch_Stage = -1;
            m_Touch_Portal = -1;
        }
        m_Map_Slid.Touch_Move(p);
    }
}

// Completes the pick made in onTouchBegan, provided the finger lifts over the same portal or
// button. A pick cancelled by a drag falls through, and only the slider acts.
void Scene_Main::onTouchEnded(const eng::Touch& touch) {
    const eng::Vec2 p = touch.location;
    if (m_Slide_CP.Touch_Up(p) || Blocking_Popup_Visible()) return;
    if (m_Popup_Invite.Get_Visible()) {
        m_Popup_Invite.Touch_Up(p);
    } else if (m_Popup_Friend.Get_Visible()) {
        m_Popup_Friend.Touch_Up(p);
    } else if (m_Popup_Cafe.Get_Visible()) {
    } else if (m_Popup_Option.Get_Visible()) {
        m_Popup_Option.Touch_Up(p);
    } else if (m_Popup_Package.Get_Visible()) {
    } else if (m_Popup_Gift.Get_Visible()) {
        m_Popup_Gift.Touch_Up(p);
    } else if (m_Popup_Play.Get_Visible()) {
        m_Popup_Play.Touch_Up(p);
    } else if (m_bMap_Input) {
        const eng::Vec2 q = m_pMap_Layer->toNodeSpace(p);
        if (m_Touch_Portal == 0 && m_pPortal_Bottom->boundingBox().contains(q) && m_pPortal_Bottom->visible()) {
            // The bottom portal leads one chapter down and passes 1 as the arrival side; the top
            // portal leads one up and passes 0. The clamps keep the chapter within 0 to 6.
            Set_Character(std::max(m_Chapter - 1, 0), 1);
            Popup_Util::Play_Button();
        } else if (m_Touch_Portal == 1 && m_pPortal_Top->boundingBox().contains(q) && m_pPortal_Top->tag() == 1) {
            Set_Character(std::min(m_Chapter + 1, CHAPTER_COUNT - 1), 0);
            Popup_Util::Play_Button();
        } else if (m_Touch_Portal >= 0) {
            m_Touch_Portal = -1;
        } else if (m_Touch_Stage >= 1 && m_Touch_Stage <= CHAPTER_STAGES) {
            if (m_Stage[m_Touch_Stage - 1].m_pBtn->boundingBox().contains(q)) {
                // Turns the one-based pick back into a stage index over all chapters: chapter 2
                // with pick 5 gives 120 + 5 - 1 = 124.
                m_Popup_Play.Set_Visible(true, m_Chapter * CHAPTER_STAGES + m_Touch_Stage - 1);
                Popup_Util::Play_Button();
            } else {
                m_Touch_Stage = -1;
            }
        }
        // Runs after a pick as well, so each drag the slider saw begin on the map is also ended.
        m_Map_Slid.Touch_Up(p);
    }
}

// Closes one thing per press, the first in this order that is open, and leaves for the title only
// when nothing is. It is refused in the same states as a touch.
void Scene_Main::onKeyReleased(eng::Key key) {
    if (key != eng::Key::Back) return;
    if (m_Leaving == 1 || g_InApp_Billing_Result != -1 || m_Walking == 1) return;
    if (m_Slide_CP.Get_Show()) {
        Popup_Util::Play_Button();
        m_Slide_CP.Touch_Close();
    } else if (m_Review.Get_Visible()) {
        Popup_Util::Play_Button();
        m_Review.Set_Visible(false);
    } else if (m_Popup_Facebook.Get_Visible()) {
        Popup_Util::Play_Button();
        m_Popup_Facebook.Set_Visible(false);
    } else if (m_Popup_Jewel.Get_Visible()) {
        m_Popup_Jewel.Callback_Close(nullptr);
    } else if (m_Popup_Heart.Get_Visible()) {
        m_Popup_Heart.Callback_Close(nullptr);
    } else if (m_Popup_Invite.Get_Visible()) {
        m_Popup_Invite.Callback_Close(nullptr);
    } else if (m_Popup_Friend.Get_Visible()) {
        m_Popup_Friend.Callback_Close(nullptr);
    } else if (m_Popup_Cafe.Get_Visible()) {
        m_Popup_Cafe.Callback_Close(nullptr);
    } else if (m_Popup_Option.Get_Visible()) {
        m_Popup_Option.Callback_Close(nullptr);
    } else if (m_Popup_Package.Get_Visible()) {
        m_Popup_Package.Callback_Close(nullptr);
    } else if (m_Popup_Gift.Get_Visible()) {
        // This popup has its OK handler run by the key, where most others run their close handler.
        m_Popup_Gift.Callback_OK(nullptr);
    } else if (m_Daily_Bonus.Get_Visible()) {
        // The day's reward cannot be turned down: the key takes it as OK does.
        m_Daily_Bonus.Callback_Ok(nullptr);
    } else if (m_Popup_Play.Get_Visible()) {
        m_Popup_Play.Callback_Close(nullptr);
    } else {
        // Set before the scene change is asked for, so that further presses and touches are
        // refused meanwhile.
        m_Leaving = 1;
        Popup_Util::Play_Button();
        Popup_Util::Go_Title();
    }
}

// Frame step: advances the slider and popups, then the heart and offer clocks, then picks up what
// arrived from outside, such as posts, a replaced save or a purchase. The step comes from
// Get_Time_Delta; the argument is not used.
void Scene_Main::updateTime_Process(float) {
    const float dt = Get_Time_Delta();

    m_Map_Slid.Process(dt);
    m_Slide_CP.Process(dt);
    m_Popup_Heart.Process(dt);
    m_Popup_Invite.Process(dt);
    m_Popup_Friend.Process(dt);
    m_Popup_Cafe.Process(dt);
    m_Popup_Option.Process(dt);
    m_Popup_Jewel.Process(dt);
    m_Popup_Package.Process(dt);
    m_Popup_Play.Process(dt);

    // The flag is lowered first, so one resume recounts the hearts once. The recount works from
    // the saved start time and so covers the time spent away.
    if (g_Resume_Heart) {
        g_Resume_Heart = false;
        Calu_Heart(true);
    }

    if (g_Info.Is_HI() && g_Info.Get_Heart_Infinity_Time() > 0) {
        // A period that began since the bar was drawn (a package bought, whoever credited
        // it) shows from this frame on.
        if (!m_bHeart_Infinity) Show_Unlimited_Hearts();
        // The unlimited period is counted down here frame by frame. The ordinary refill clock
        // below keeps running beside it but leaves the label alone.
        const float left = g_Info.Get_Heart_Infinity_Time() - dt;
        g_Info.Set_Heart_Infinity_Time(left);
        if (left <= 0) {
            // The period has run out: the overshoot is cut to zero and everything
            // Show_Unlimited_Hearts changed is put back, including the label's place.
            g_Info.Set_Heart_Infinity_Time(0);
            m_bHeart_Infinity = false;
            m_pHeart_Bar->setEnabled(true);
            if (eng::Node* plus = m_pHeart_Bar->childByTag(TAG_HEART_PLUS)) plus->setVisible(true);
            m_pHeart_Time->setPosition(80, 30);
            // The full sign and the refill clock share the bar, so exactly one of them is shown.
            const bool full = g_Info.Get_Heart() >= Info::HEART_MAX;
            m_pHeart_Full->setVisible(full);
            m_pHeart_Time->setVisible(!full);
            m_Heart_Count.Set_Visible(true);
            m_pHeart_Infinity->setVisible(false);
        } else {
            Format_Clock(static_cast<int64_t>(left), true);
            m_pHeart_Time->setText(g_STR_TEMP);
        }
    }

    // Above zero means a refill is running; zero means the clock is stopped, as it is with full
    // hearts.
    if (m_Heart_Time > 0) {
        m_Heart_Time -= dt;
        if (m_Heart_Time <= 0) {
            // Hearts may have been topped up while the clock ran, so the count is tested again and
            // a refill never lifts it above the maximum.
            if (g_Info.Get_Heart() <= Info::HEART_MAX - 1) {
                g_Info.Set_Heart(g_Info.Get_Heart() + 1);
                g_Info.Save();
            }
            // Starts the next period if hearts are still missing, otherwise stops the clock.
            // Saving the new start right after keeps the stored time in line with the one on
            // screen.
            m_Heart_Time = g_Info.Get_Heart() <= Info::HEART_MAX - 1 ? Info::HEART_SECONDS : 0;
            g_Info.Save_Heart(0);
            m_Heart_Count.Set_Num(Popup_Util::Number(g_Info.Get_Heart()).c_str());
            if (g_Info.Get_Heart() > Info::HEART_MAX - 1 && !g_Info.Is_HI()) {
                m_pHeart_Full->setVisible(true);
                m_pHeart_Time->setVisible(false);
            }
        }
        // One label serves both clocks, so the refill time is not written while unlimited hearts
        // are counting down on it.
        if (!g_Info.Is_HI()) Show_Heart_Clock(m_Heart_Time);
    }

    // Event, sale and gift, in the same order as the buttons below and the labels in
    // m_pPeriod_Time; the shared index depends on it.
    double times[3] = {g_Info.Get_Cafe_Time(), g_Info.Get_Package_Time(), g_Info.Get_Gift_Time()};
    eng::MenuItem* buttons[3] = {m_pCafe_Btn, m_pSale_Btn, m_pGift_Btn};
    for (int i = 0; i < 3; ++i) {
        if (times[i] <= 0) continue;
        times[i] -= dt;
        // Reached once per period: the time is cut to zero and the button hidden, and from the
        // next frame the test above skips the entry.
        if (times[i] <= 0) {
            times[i] = 0;
            buttons[i]->setVisible(false);
        }
        Show_Period(i, times[i]);
    }
    // The times were counted down in a local copy, so they must be written back or the periods
    // would never end.
    g_Info.Set_Cafe_Time(times[0]);
    g_Info.Set_Package_Time(times[1]);
    g_Info.Set_Gift_Time(times[2]);

    g_Resource.Http_Textur_Process(dt);

    // The request is cleared before the panel is filled, so one finished download fills it once.
    if (m_Post_Requested == 1 && g_Resource.IsFinish_Post()) {
        m_Post_Requested = 0;
        m_Slide_CP.Set_Post();
    }

    // The comparison with a backend copy that came after Start replaced what the map shows.
    if (g_Info.Take_Save_Replaced()) Show_Save();
    Show_Late_Daily_Bonus();

    // A purchase answered after the popup that asked has gone is credited here, once.
    const bool owned = m_Popup_Jewel.Owns_Purchase() || m_Popup_Package.Owns_Purchase() ||
                       m_Popup_Heart.Get_Popup_Jewel_Quick()->Owns_Purchase() ||
                       m_Popup_Play.Get_Popup_Item_Shop()->Get_Popup_Jewel_Quick()->Owns_Purchase();
    // While a popup still owns the purchase, that popup deals with the answer. The jewel count is
    // redrawn only when End_Of_Frame returns true.
    if (Purchase_Flow::End_Of_Frame(owned)) Set_Jewel(g_Info.Get_Jewel());
}

// A daily bonus that became due after the queue was filled (the configuration came late, or
// on a later visit of the map) shows once nothing else does.
void Scene_Main::Show_Late_Daily_Bonus() {
    if (g_Info.Get_Daily_Bonus() == 0 || !m_bEntered || m_Daily_Bonus.Get_Visible()) return;
    // Waits until the map takes input again, which Set_Hide turns off for a popup, and until no
    // walk, departure, purchase or open panel is in the way.
    if (!m_bMap_Input || m_Walking == 1 || m_Leaving == 1 || g_InApp_Billing_Result != -1 || m_Slide_CP.Get_Show()) { return; }
    // Looks only at slots not yet shown. With the daily and package entries queued, position 1
    // still finds the package and waits; position 2 finds only empty slots.
    for (int i = m_Queue_Pos; i < QUEUE_SIZE; ++i) {
        if (m_Popup_Queue[i] != QUEUE_END) return;  // the queue still runs, and may hold it
    }
    m_Daily_Bonus.Set_Visible(true);
}

// Redraws the current chapter's stages and portals and both counters from the save. The chapter in
// view and the scroll position stay as they are.
void Scene_Main::Show_Save() {
    const int base = m_Chapter * CHAPTER_STAGES;
    // The art number is one higher than the chapter index.
    Apply_Stage_Look(base, m_Chapter + 1);
    Apply_Portals(m_Chapter, base);
    Set_Jewel(g_Info.Get_Jewel());
    m_Heart_Count.Set_Num(Popup_Util::Number(g_Info.Get_Heart()).c_str());
}

void Scene_Main::Show_Heart_Clock(float seconds) {
    Format_Clock(static_cast<int64_t>(seconds), false);
    m_pHeart_Time->setText(g_STR_TEMP);
}

void Scene_Main::Show_Period(int i, double seconds) {
    Format_Clock(static_cast<int64_t>(seconds), true);
    m_pPeriod_Time[i]->setText(g_STR_TEMP);
}

// Stores a new heart count, with negatives taken as 0, and brings the bar in line with it. With
// restart the saved refill start is renewed whatever the count.
void Scene_Main::Set_Heart(int hearts, bool restart) {
    g_Info.Set_Heart(std::max(hearts, 0));
    if (restart) g_Info.Save_Heart(0);
    g_Info.Save();
    m_Heart_Count.Set_Num(Popup_Util::Number(g_Info.Get_Heart()).c_str());
    if (g_Info.Get_Heart() > Info::HEART_MAX - 1) {
        m_pHeart_Full->setVisible(true);
        m_pHeart_Time->setVisible(false);
        // Full hearts need no refill; zero keeps the frame loop from counting one.
        m_Heart_Time = 0;
        return;
    }
    m_pHeart_Full->setVisible(false);
    m_pHeart_Time->setVisible(true);
    // Below five with no clock running: a refill period starts now.
    if (m_Heart_Time <= 0) {
        m_Heart_Time = Info::HEART_SECONDS;
        // With restart the start time was already saved above, so it is saved here only in the
        // other case.
        if (!restart) g_Info.Save_Heart(0);
        if (!g_Info.Is_HI()) Show_Heart_Clock(m_Heart_Time);
    }
}

// Works out the hearts earned since the saved start time, including time when the game was not
// running, and sets the clock to what is left of the current period.
void Scene_Main::Calu_Heart(bool afterResume) {
    if (afterResume) g_Info.Make_Timer();
    const int64_t start = g_Info.Load_Heart();
    int hearts = g_Info.Get_Heart();
    if (hearts < 0) {
        eng::log("===>> Scene_Main : heart count %d below 0, counting from 0", hearts);
        hearts = 0;
        g_Info.Set_Heart(0);
    }
    if (hearts < Info::HEART_MAX) {
        m_pHeart_Full->setVisible(false);
        m_pHeart_Time->setVisible(true);
        // A clock set back never takes hearts away.
        int64_t elapsed = eng::rt().clock().seconds() - start;
        if (elapsed < 0) elapsed = 0;
        // Whole periods become hearts and the rest stays on the clock. With 2 hearts and two
        // periods plus 40 seconds gone by, the count becomes 4 and the clock starts at
        // HEART_SECONDS - 40.
        const int64_t gained = elapsed / Info::HEART_SECONDS;
        const int64_t into = elapsed % Info::HEART_SECONDS;
        // The cap is applied in 64 bits before narrowing, so even a very long absence cannot
        // overflow the count.
        g_Info.Set_Heart(static_cast<int32_t>(std::min<int64_t>(hearts + gained, Info::HEART_MAX)));
        if (g_Info.Get_Heart() < Info::HEART_MAX) {
            m_Heart_Time = static_cast<float>(Info::HEART_SECONDS - into);
            Show_Heart_Clock(m_Heart_Time);
            // Passes the seconds already run in this period as a negative offset, where the other
            // calls pass 0 for a fresh start.
            g_Info.Save_Heart(-static_cast<long>(into));
        } else {
            m_pHeart_Full->setVisible(true);
            m_pHeart_Time->setVisible(false);
            m_Heart_Time = 0;
            g_Info.Save_Heart(0);
        }
        // The count is redrawn and the save written only if at least one heart was earned.
        if (gained > 0) {
            m_Heart_Count.Set_Num(Popup_Util::Number(g_Info.Get_Heart()).c_str());
            g_Info.Save();
        }
    } else {
        m_pHeart_Full->setVisible(true);
        m_pHeart_Time->setVisible(false);
    }
    // Done last, because the unlimited display has to override the full sign or refill clock set
    // above.
    g_Info.Load_HI();
    if (g_Info.Is_HI()) Show_Unlimited_Hearts();
}

// Swaps the count for the infinity icon, turns the label into the period's clock and disables the
// bar. The flag tells the frame loop that this is done, so it is not repeated each frame.
void Scene_Main::Show_Unlimited_Hearts() {
    m_bHeart_Infinity = true;
    m_Heart_Count.Set_Visible(false);
    m_pHeart_Infinity->setVisible(true);
    m_pHeart_Full->setVisible(false);
    m_pHeart_Time->setPosition(88, 30);
    m_pHeart_Time->setVisible(true);
    m_pHeart_Bar->setEnabled(false);
    if (eng::Node* plus = m_pHeart_Bar->childByTag(TAG_HEART_PLUS)) plus->setVisible(false);
}

// Saves a new unlimited period first and then asks whether one is in force, so the bar changes
// only if it is.
void Scene_Main::Set_Heart_Time_Infinit(int seconds) {
    g_Info.Save_HI(seconds);
    if (g_Info.Is_HI()) Show_Unlimited_Hearts();
}
