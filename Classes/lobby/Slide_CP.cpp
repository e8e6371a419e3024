/*
 * Runs the sliding drawer of the world map with its two lists, characters and posts. Init_Slide_CP
 * builds every row once and must run before any touch; Set_Post later fills the post rows from the
 * stored posts. Touch_Down records what was pressed, Touch_Move drops a press that turns into a
 * drag, and Touch_Up acts only if the release still lies on the pressed control. m_bShow means
 * fully open and m_bMove means sliding; touches are refused while m_bMove is set, and the slide
 * callbacks clear it. The host's controls are hidden while the drawer is out.
 */
#include "Slide_CP.h"

#include <cstdio>
#include <cstring>

#include "CResource.h"
#include "GAME_TEXT.h"
#include "Global_Func.h"
#include "Host_Call.h"
#include "Info.h"
#include "Popup_Util.h"
#include "Scene_Main.h"
#include "Text_Copy.h"
#include "engine/actions.h"
#include "engine/runtime.h"

namespace {
using namespace Popup_Util;

constexpr int kText_Title_Char = 12;
constexpr int kText_Title_Post = 8;
constexpr int kText_No_Post = 9;
constexpr int kText_Heart_Sent = 153;
constexpr int kText_Heart_Asked = 154;
// The panel is anchored on its left edge and its tabs sit at x = -60 inside it, so they stand at
// 485 - 60 = 425 when closed and 138 - 60 = 78 when open.
const eng::Vec2 kPanel_Closed(485, 400);
const eng::Vec2 kPanel_Open(138, 400);
constexpr float kRow_Top = 685;

// The anchor picks which point of the picture lies on the given position; a left anchor lines up
// pictures of different widths on one edge.
eng::Sprite* Edge(eng::Node* parent, const char* frame, eng::Vec2 anchor, eng::Vec2 at) {
    eng::Sprite* s = Make_Sprite(parent, frame, at);
    s->setAnchor(anchor);
    return s;
}

// Builds a 315 by 732 window in the panel; whatever is added to the returned node is drawn only
// inside it, so rows scrolled past the ends don't cover the frame.
eng::ClipNode* List_Window(eng::Node* panel) {
    eng::Shape* stencil = eng::Shape::make();
    stencil->addRect(eng::Vec2(0, 0), eng::Vec2(315, 732), eng::Color4(255, 255, 255, 255));
    eng::ClipNode* clip = eng::ClipNode::make(stencil);
    clip->setInverted(false);
    clip->setAnchor(0, 0);
    clip->setPosition(12, 15);
    panel->addChild(clip);
    return clip;
}

void Scale_To(eng::Node* n, float seconds, float scale) {
    if (!n) return;
    n->runAction(eng::scaleTo(seconds, scale));
}

// Types 1 and 3 give the player a heart. Type 2 is answered with a reply in Accept_Post, and type
// 0 marks a slot with nothing to show.
bool Heart_Sent(int32_t type) { return type == 1 || type == 3; }

// One "%s" and no other conversion ("%%" is a plain percent sign).
bool Holds_One_Name(const char* text) {
    int names = 0;
    for (const char* p = std::strchr(text, '%'); p; p = std::strchr(p, '%')) {
        if (p[1] == '%') {
            // Steps over both signs; otherwise the second one in "%%s" would be taken for the
            // start of a "%s".
            p += 2;
            continue;
        }
        // A lone "%" at the end of the text also fails here, because the next character is the
        // terminator.
        if (p[1] != 's') return false;
        ++names;
        p += 2;
    }
    return names == 1;
}
}  // namespace

const char* Slide_CP::Name_Picture(int index) {
    static const char* const kNames[CHAR_COUNT] = {"text_hana.png",   "text_vupbill.png", "text_vupgirl.png", "text_vupjack.png",
                                                   "text_vuppet.png", "text_vupson.png",  "text_vupkong.png"};
    // An index out of range takes the last picture, so 7 or -1 gives "text_vupkong.png".
    return index >= 0 && index < CHAR_COUNT ? kNames[index] : kNames[CHAR_COUNT - 1];
}

const char* Slide_CP::Button_Picture(int index) {
    static const char* const kButtons[CHAR_COUNT] = {"btn_hana.png",   "btn_vupbill.png", "btn_vupgirl.png", "btn_vupjack.png",
                                                     "btn_vuppet.png", "btn_vupson.png",  "btn_vupkong.png"};
    return index >= 0 && index < CHAR_COUNT ? kButtons[index] : kButtons[CHAR_COUNT - 1];
}

// Fills in the name by hand instead of using the text as a format string. With the name "Ann",
// "%s: 100%%" becomes "Ann: 100%", while a text without "%s", such as "Hi", becomes "Hi Ann". The
// name is copied straight to the output, so a percent sign in it is never read as a conversion.
std::string Slide_CP::Post_Text(int32_t type, const char* name) {
    const std::string text = Text(Heart_Sent(type) ? kText_Heart_Sent : kText_Heart_Asked);
    const std::string who = name ? name : "";
    if (!Holds_One_Name(text.c_str())) return who.empty() ? text : text + " " + who;
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            // Holds_One_Name has let through only "%s" and "%%", so whatever is not "s" here is
            // the second percent sign.
            out += text[i + 1] == 's' ? who : "%";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

Slide_CP::Slide_CP() = default;

Slide_CP::~Slide_CP() = default;

void Slide_CP::Init_Slide_CP(Scene_Main* host) {
    m_pHost = host;
    m_pFrame_Cache = &eng::rt().frames();
    m_Touch_Point = eng::Vec2();

    m_pPanel = eng::Sprite::make();
    m_pPanel->setTextureRect(eng::Rect(0, 0, 340, 800));
    m_pPanel->setColor(kPanel_Color);
    m_pPanel->setAnchor(0, 0.5f);
    m_pPanel->setPosition(kPanel_Closed);
    host->addChild(m_pPanel, 10);
    Edge(m_pPanel, "window_side_left.png", eng::Vec2(0, 0.5f), eng::Vec2(-2, 382))->setScaleY(2.1f);
    Edge(m_pPanel, "window_side_right.png", eng::Vec2(1, 0.5f), eng::Vec2(342, 382))->setScaleY(2.1f);
    Edge(m_pPanel, "window_side_top.png", eng::Vec2(0.5f, 1), eng::Vec2(170, 800));
    Edge(m_pPanel, "window_side_bottom.png", eng::Vec2(0.5f, 0), eng::Vec2(170, 0));
    m_pTitle = Make_Label(m_pPanel, Text(kText_Title_Char), 20, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(170, 782));

    eng::ClipNode* charWindow = List_Window(m_pPanel);
    m_pChar_Layer = eng::create<eng::Layer>();
    m_pChar_Layer->setVisible(false);
    charWindow->addChild(m_pChar_Layer, 0);
    m_Char_Slid.Init_SLOT_SLID(m_pChar_Layer, 0, -80);
    // Whole division turns the stage into a chapter. It can go past the last character once every
    // chapter is done, and Button_Picture then falls back to the last picture.
    const int reachedChapter = g_Info.Get_Stage() / Scene_Main::CHAPTER_STAGES;
    for (int i = 0; i < CHAR_COUNT; ++i) {
        Info_CHAR_Slot& c = m_Char[i];
        // Rows climb from y = 60 in steps of 115, so the seventh sits at 60 + 6 * 115 = 750, above
        // the 732 high window, and the list has to scroll.
        c.m_pBoard = Make_Sprite(m_pChar_Layer, "board_character.png", eng::Vec2(162, 60 + 115.0f * i));
        c.m_pName = Edge(c.m_pBoard, Name_Picture(i), eng::Vec2(0, 0.5f), eng::Vec2(20, 75));
        c.m_pBtn = Edge(c.m_pBoard, Button_Picture(i), eng::Vec2(0, 0.5f), eng::Vec2(185, 60));
        c.m_pStar = Make_Sprite(c.m_pBoard, "icon_star.png", eng::Vec2(39, 37));
        c.m_pStar->setScale(0.4f);
        c.m_pStar_Label = Make_Label(c.m_pBoard, "0/180", 18, kText_Brown, eng::Vec2(0, 0.5f), eng::Vec2(60, 37));
        c.m_bUnlock = i <= reachedChapter;
        c.m_pBtn->setVisible(c.m_bUnlock);
    }

    eng::ClipNode* postWindow = List_Window(m_pPanel);
    m_pPost_Layer = eng::create<eng::Layer>();
    m_pPost_Layer->setVisible(false);
    postWindow->addChild(m_pPost_Layer, 0);
    m_Post_Slid.Init_SLOT_SLID(m_pPost_Layer, 1, 800);
    // All 64 rows are made hidden at the start. The heart icon and photo frame are left null and
    // added by Set_Post when a row first needs them.
    for (int j = 0; j < POST_COUNT; ++j) {
        Info_Post_Slot& p = m_Post[j];
        p.m_pRow = eng::Sprite::make();
        p.m_pRow->setTextureRect(eng::Rect(0, 0, 300, 88));
        p.m_pRow->setOpacity(0);
        p.m_pRow->setVisible(false);
        // Rows go down from the top: row 0 at 685, row 1 at 595. At 88 high and 90 apart they
        // leave a gap of 2.
        p.m_pRow->setPosition(157, kRow_Top - POST_STEP * j);
        m_pPost_Layer->addChild(p.m_pRow);
        eng::Sprite* plate = Make_Sprite(p.m_pRow, "board_text.png", eng::Vec2(150, 44));
        plate->setScaleX(0.8f);
        plate->setTag(1);
        p.m_pPhoto = Make_Sprite(p.m_pRow, "no_photo.png", eng::Vec2(37, 44));
        p.m_pCheck = Make_Sprite(p.m_pRow, "btn_square_check.png", eng::Vec2(260, 44));
        p.m_pText = Make_Label(p.m_pRow, "", 14, kText_Brown, eng::Vec2(0, 0.5f), eng::Vec2(75, 42));
        // Anchored on its left, so a two-line post reads from one left edge.
        p.m_pText->setAlignment(eng::HAlign::Left);
    }

    m_pNo_Post = Make_Sprite(m_pPanel, "img_no_message.png", eng::Vec2(170, 115));
    m_pNo_Post->setVisible(false);
    m_pNo_Post_Label =
        Make_Label(m_pNo_Post, Text(kText_No_Post), 20, kText_Brown, eng::Vec2(0.5f, 0.5f), eng::Vec2(118.5f, 404));

    m_pChar_Tab = Make_Sprite(m_pPanel, Button_Picture(reachedChapter), eng::Vec2(-60, 720));
    m_pPost_Tab = Make_Sprite(m_pPanel, "btn_message.png", eng::Vec2(-60, 615));
    // Touch_Down and Touch_Up test this visibility, so without Facebook the posts tab can't be
    // pressed.
    m_pPost_Tab->setVisible(IsFaceBook());
    m_pPost_Badge = Make_Sprite(m_pPost_Tab, "mark_count.png", eng::Vec2(80, 80));
    m_Post_Num.Init_SPR_Number(m_pPost_Badge, 1);
    m_Post_Num.Set_Position(eng::Vec2(23, 23));
    m_Post_Num.Set_Scale(0.7f);
    m_Post_Num.Set_Num("0");
}

void Slide_CP::Set_Character_Btn(int index) {
    if (m_pChar_Tab) m_pChar_Tab->setFrame(Button_Picture(index >= 0 && index < 6 ? index : 6));
}

// The drawer may not open while one of these four popups is up or the last game's result is still
// set.
bool Slide_CP::Blocked() const {
    return m_pHost->Get_Popup_Play()->Get_Visible() || m_pHost->Get_Popup_Heart()->Get_Visible() ||
           m_pHost->Get_Popup_Cafe()->Get_Visible() || m_pHost->Get_Popup_Invite()->Get_Visible() ||
           g_Info.Get_Result_Last() != GAME_RESULT_TYPE_NONE;
}

// Shows the character list and refreshes its star counts. The slide starts only from the closed
// state; with the drawer already open, the early return means that changing tabs just swaps the
// layers and title.
void Slide_CP::Touch_Charater() {
    if (Blocked()) return;
    m_pChar_Layer->setVisible(true);
    m_pPost_Layer->setVisible(false);
    m_pTitle->setText(Text(kText_Title_Char));
    m_pNo_Post->setVisible(false);
    for (int i = 0; i < CHAR_COUNT; ++i) {
        std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "%d/180", g_Info.Get_Star_CHAR(i));
        m_Char[i].m_pStar_Label->setText(g_STR_TEMP);
    }
    if (m_bShow) return;
    Slide_CP* self = this;
    m_pPanel->stopAllActions();
    m_pPanel->runAction(eng::seq({eng::wait(0.2f), eng::easeOut(eng::moveTo(0.25f, kPanel_Open), 2.5f),
                                  eng::callN([self](eng::Node* n) { self->Callback_Slide_Left_End(n); })}));
    m_pHost->Set_Hide(1);
    // Blocks touches through the 0.2 second wait and the 0.25 second slide, until
    // Callback_Slide_Left_End sets m_bShow.
    m_bMove = true;
}

void Slide_CP::Touch_Post() {
    if (Blocked()) return;
    m_pChar_Layer->setVisible(false);
    m_pPost_Layer->setVisible(true);
    m_pTitle->setText(Text(kText_Title_Post));
    m_pNo_Post->setVisible(g_Resource.Get_Post_Count() == 0);
    if (m_bShow) return;
    Slide_CP* self = this;
    m_pPanel->stopAllActions();
    m_pPanel->runAction(eng::seq({eng::wait(0.2f), eng::easeOut(eng::moveTo(0.25f, kPanel_Open), 2.5f),
                                  eng::callN([self](eng::Node* n) { self->Callback_Slide_Left_End(n); })}));
    m_pHost->Set_Hide(1);
    m_bMove = true;
}

void Slide_CP::Callback_Slide_Left_End(eng::Node*) {
    m_bShow = true;
    m_bMove = false;
}

void Slide_CP::Touch_Close() {
    if (m_pPanel->visible()) {
        m_bMove = true;
        Slide_CP* self = this;
        m_pPanel->stopAllActions();
        m_pPanel->runAction(eng::seq({eng::easeIn(eng::moveTo(0.15f, kPanel_Closed), 2.0f),
                                      eng::callN([self](eng::Node* n) { self->Callback_Slide_Right_End(n); })}));
        for (eng::Sprite* tab : {m_pChar_Tab, m_pPost_Tab}) {
            // Touch_Up may have just started scaling the tabs through Tab_Look; those actions must
            // stop first, or they would compete with the return to full size.
            tab->stopAllActions();
            tab->runAction(eng::scaleTo(0.15f, 1.0f));
        }
    }
    // m_bShow drops at once, while m_bMove stays set until the slide is over.
    m_bShow = false;
    m_Tab = TAB_NONE;
}

// The lists are hidden only now so that the panel doesn't slide away empty, and the host's
// controls return once it is gone.
void Slide_CP::Callback_Slide_Right_End(eng::Node*) {
    m_pChar_Layer->setVisible(false);
    m_pPost_Layer->setVisible(false);
    m_pHost->Set_Show(1);
    m_bMove = false;
}

void Slide_CP::Set_Hide() {
    for (eng::Sprite* tab : {m_pChar_Tab, m_pPost_Tab}) {
        // The shared tag lets a hide replace a show still running, and the reverse, so the two
        // never pull on the tabs together.
        tab->stopActionByTag(Scene_Main::HIDE_SHOW_TAG);
        tab->runAction(eng::par({eng::scaleTo(0.15f, 0), eng::fadeTo(0.15f, 0)}), Scene_Main::HIDE_SHOW_TAG);
    }
}

void Slide_CP::Set_Show() {
    for (eng::Sprite* tab : {m_pChar_Tab, m_pPost_Tab}) {
        tab->stopActionByTag(Scene_Main::HIDE_SHOW_TAG);
        tab->runAction(eng::par({eng::elasticOut(eng::scaleTo(0.3f, 1.0f), 0.9f), eng::fadeTo(0.3f, 255)}),
                       Scene_Main::HIDE_SHOW_TAG);
    }
}

// Only the list on view gets time; the other slider stands still until its layer is shown.
void Slide_CP::Process(float dt) {
    if (m_pChar_Layer && m_pChar_Layer->visible()) {
        m_Char_Slid.Process(dt);
    } else if (m_pPost_Layer && m_pPost_Layer->visible()) {
        m_Post_Slid.Process(dt);
    }
}

bool Slide_CP::Touch_Down(eng::Vec2 point) {
    if (m_bMove) return false;
    m_Touch_Point = point;
    m_Touch_Control = CONTROL_NONE;
    const eng::Vec2 local = m_pPanel->toNodeSpace(point);
    // The tabs are children of the panel, so the point is tested in panel space. They must come
    // before the close strip: on the open drawer they stand around x = 78, which is also left of
    // CLOSE_EDGE_X (130).
    if (m_pChar_Tab->boundingBox().contains(local)) {
        m_Touch_Control = CONTROL_CHAR_TAB;
        Scale_To(m_pChar_Tab, 0.15f, 1.1f);
    } else if (m_pPost_Tab->visible() && m_pPost_Tab->boundingBox().contains(local)) {
        m_Touch_Control = CONTROL_POST_TAB;
        Scale_To(m_pPost_Tab, 0.15f, 1.1f);
    } else if (m_bShow && point.x < CLOSE_EDGE_X) {
        m_Touch_Control = CONTROL_MAP;
    }
    m_Touch_Char = -1;
    m_Touch_Post = -1;

    if (m_bShow && m_Touch_Control == CONTROL_NONE) {
        if (m_pChar_Layer->visible()) {
            m_Char_Slid.Touch_Down(point);
            const eng::Vec2 q = m_pChar_Layer->toNodeSpace(point);
            for (int i = 0; i < CHAR_COUNT; ++i) {
                // Locked characters ignore the press unless g_Match_Stage_DEV is 1.
                if ((m_Char[i].m_bUnlock || g_Match_Stage_DEV == 1) && m_Char[i].m_pBoard->boundingBox().contains(q)) {
                    m_Touch_Char = i;
                    Scale_To(m_Char[i].m_pBoard, 0.15f, 1.05f);
                    break;
                }
            }
        } else if (m_pPost_Layer->visible()) {
            m_Post_Slid.Touch_Down(point);
            for (int j = 0; j < POST_COUNT; ++j) {
                const Info_Post_Slot& p = m_Post[j];
                if (!p.m_pRow->visible()) continue;
                if (p.m_pCheck->boundingBox().contains(p.m_pRow->toNodeSpace(point))) {
                    m_Touch_Post = j;
                    Scale_To(p.m_pCheck, 0.1f, 1.1f);
                    break;
                }
            }
        }
    }
    // True tells the caller that the drawer has taken the touch; an open drawer takes every touch,
    // even one that hits no row.
    return m_Touch_Control == CONTROL_CHAR_TAB || m_Touch_Control == CONTROL_POST_TAB || m_bShow;
}

bool Slide_CP::Touch_Move(eng::Vec2 point) {
    if (m_bMove) return false;
    if (m_bShow && m_Touch_Control == CONTROL_NONE) {
        if (m_pChar_Layer->visible()) {
            // Once the slider's Touch_Move returns false, the pressed board shrinks back and is
            // forgotten, so letting go after a drag doesn't choose a character.
            if (!m_Char_Slid.Touch_Move(point) && m_Touch_Char >= 0) {
                Scale_To(m_Char[m_Touch_Char].m_pBoard, 0.15f, 1.0f);
                m_Touch_Char = -1;
            }
        } else if (m_pPost_Layer->visible()) {
            if (!m_Post_Slid.Touch_Move(point) && m_Touch_Post >= 0) {
                Scale_To(m_Post[m_Touch_Post].m_pCheck, 0.1f, 1.0f);
                m_Touch_Post = -1;
            }
        }
    }
    return m_bShow;
}

// With a tab open, that tab is full size and the other 0.7. With none open, only the tab that was
// pressed is brought back from its enlarged size.
void Slide_CP::Tab_Look(int tab, int pressed) {
    if (tab == TAB_CHAR) {
        Scale_To(m_pChar_Tab, 0.15f, 1.0f);
        Scale_To(m_pPost_Tab, 0.15f, 0.7f);
    } else if (tab == TAB_POST) {
        Scale_To(m_pChar_Tab, 0.15f, 0.7f);
        Scale_To(m_pPost_Tab, 0.15f, 1.0f);
    } else if (pressed == CONTROL_CHAR_TAB) {
        Scale_To(m_pChar_Tab, 0.15f, 1.0f);
    } else if (pressed == CONTROL_POST_TAB) {
        Scale_To(m_pPost_Tab, 0.15f, 1.0f);
    }
}

bool Slide_CP::Touch_Up(eng::Vec2 point) {
    if (m_bMove) return false;
    // Kept from before the branches below, which change m_Tab.
    const int tabBefore = m_Tab;
    const eng::Vec2 local = m_pPanel->toNodeSpace(point);
    if (m_pChar_Tab->boundingBox().contains(local) && m_Touch_Control == CONTROL_CHAR_TAB) {
        // CONTROL_HANDLED is below the range tested further down, so the sizes just set by
        // Tab_Look aren't overwritten with those of the old tab.
        m_Touch_Control = CONTROL_HANDLED;
        Touch_Charater();
        Tab_Look(TAB_CHAR, CONTROL_NONE);
        Play_Button();
        m_Tab = TAB_CHAR;
    } else if (m_pPost_Tab->visible() && m_pPost_Tab->boundingBox().contains(local) && m_Touch_Control == CONTROL_POST_TAB) {
        m_Touch_Control = CONTROL_HANDLED;
        Touch_Post();
        Tab_Look(TAB_POST, CONTROL_NONE);
        Play_Button();
        m_Tab = TAB_POST;
    } else if (m_bShow && point.x < CLOSE_EDGE_X && m_Touch_Control == CONTROL_MAP) {
        Touch_Close();
    }
    // Reached with a tab control when the finger left the tab before release: the old tab's look
    // is restored. CONTROL_MAP is outside the range because Touch_Close resets the tabs itself.
    if (m_Touch_Control >= CONTROL_NONE && m_Touch_Control <= CONTROL_POST_TAB) Tab_Look(tabBefore, m_Touch_Control);

    if (m_bShow && m_Touch_Control == CONTROL_NONE) {
        if (m_pChar_Layer->visible()) {
            const bool tap = m_Char_Slid.Touch_Up(point);
            const int i = m_Touch_Char;
            // Needs a tap by the slider's account, a board still remembered from Touch_Down, and a
            // release on that same board.
            if (tap && i >= 0 && (m_Char[i].m_bUnlock || g_Match_Stage_DEV == 1) &&
                m_Char[i].m_pBoard->boundingBox().contains(m_pChar_Layer->toNodeSpace(point))) {
                Play_Button();
                Set_Character_Btn(i);
                m_pHost->Set_Character(i, 0);
                Touch_Close();
            }
            if (i >= 0) Scale_To(m_Char[i].m_pBoard, 0.15f, 1.0f);
        } else if (m_pPost_Layer->visible()) {
            const bool tap = m_Post_Slid.Touch_Up(point);
            const int j = m_Touch_Post;
            if (tap && j >= 0 && m_Post[j].m_pCheck->boundingBox().contains(m_Post[j].m_pRow->toNodeSpace(point))) {
                Accept_Post(j);
            }
            if (j >= 0) Scale_To(m_Post[j].m_pCheck, 0.1f, 1.0f);
        }
    }
    // m_bMove counts too: a release that has just closed the drawer has already cleared m_bShow
    // but still belongs to the drawer.
    return m_bMove || m_bShow;
}

// Takes the post at this row: a sent heart is added to the player's hearts, and with Facebook the
// request is removed or, for type 2, answered. Row and post share one index, which Refresh_Post
// keeps by moving rows on screen without renumbering them.
void Slide_CP::Accept_Post(int index) {
    Post_Info* post = g_Resource.Get_Post_Info(index);
    if (!post || post->m_Type == 0) return;
    const int32_t type = post->m_Type;
    if (Heart_Sent(type)) {
        const int h = g_Info.Get_Heart();
        // True when the new count would reach HEART_MAX or more. From HEART_MAX - 1 the count is
        // set to HEART_MAX with true; lower counts just go up by one with false.
        if (h + 1 > Info::HEART_MAX - 1) {
            m_pHost->Set_Heart(Info::HEART_MAX, true);
        } else {
            m_pHost->Set_Heart(h + 1, false);
        }
    }
    if (IsFaceBook()) {
        if (Heart_Sent(type)) {
            gsMsgRemoveJNI(post->m_ID, type);
        } else if (type == 2) {
            gsMsgReplyRequestJNI(post->m_ID);
        }
    }
    Play_Button();
    // Type 0 marks the post as taken: another call for it returns at the top, and Set_Post hides a
    // row whose post has this type.
    post->m_Type = 0;
    m_Post[index].m_pRow->setVisible(false);
    Refresh_Post();
}

void Slide_CP::Set_Post() {
    const int n = g_Resource.Get_Post_Count();
    m_pNo_Post->setVisible(n == 0);
    m_Post_Num.Set_Num(Number(n).c_str());
    // Ten posts give 10 * 90 - 730 = 170; with eight or fewer the value is negative, as the rows
    // fit in the window.
    m_Post_Slid.Set_Hight_Sliding(n * POST_STEP - 730);
    for (int j = 0; j < POST_COUNT; ++j) {
        Info_Post_Slot& slot = m_Post[j];
        const Post_Info* post = g_Resource.Get_Post_Info(j);
        if (!post || post->m_Type == 0) {
            slot.m_pRow->setVisible(false);
            continue;
        }
        g_Resource.Get_Texture(slot.m_pPhoto, post->m_ID);
        const Facebook_Info* sender = g_Resource.Get_Facebook_Info(post->m_ID);
        // An unknown sender leaves an empty name. The name is kept in the slot so that
        // Refresh_Language can rebuild the text without looking the sender up again.
        Copy_Text(slot.m_Name, sizeof slot.m_Name, sender ? sender->m_Name : "");
        slot.m_Type = post->m_Type;
        slot.m_pRow->setVisible(true);
        slot.m_pText->setText(Post_Text(slot.m_Type, slot.m_Name));
        if (Heart_Sent(slot.m_Type)) {
            // Made once per row and then only shown or hidden, so its endless pulse isn't started
            // again at each refresh.
            if (!slot.m_pHeart) {
                slot.m_pHeart = Make_Sprite(slot.m_pCheck, "icon_heart.png", eng::Vec2(25, 50));
                slot.m_pHeart->runAction(eng::forever(eng::seq({eng::scaleTo(0.7f, 0.35f), eng::scaleTo(0.5f, 0.3f)})));
            }
            slot.m_pHeart->setVisible(true);
        } else if (slot.m_pHeart) {
            slot.m_pHeart->setVisible(false);
        }
        if (!slot.m_pPhoto_Frame) slot.m_pPhoto_Frame = Make_Sprite(slot.m_pPhoto, "frame_photo.png", eng::Vec2(25, 25));
    }
}

// Closes the gaps left by accepted posts. If row 1 of rows 0 to 2 is hidden, row 2 gets k = 1 and
// moves up from 505 to 595.
void Slide_CP::Refresh_Post() {
    int k = 0;
    for (Info_Post_Slot& slot : m_Post) {
        if (!slot.m_pRow->visible()) continue;
        slot.m_pRow->setPosition(157, kRow_Top - POST_STEP * k);
        ++k;
    }
    const int n = g_Resource.Get_Post_Count();
    m_pNo_Post->setVisible(n == 0);
    m_Post_Num.Set_Num(Number(n).c_str());
    m_Post_Slid.Set_Hight_Sliding(n * POST_STEP - 730);
    m_Post_Slid.Set_Pos_Y(m_pPost_Layer->positionY());
}

void Slide_CP::Refresh_Language() {
    for (Info_Post_Slot& slot : m_Post) {
        // Hidden rows are skipped, since Set_Post writes their text when it shows them.
        if (slot.m_pRow && slot.m_pRow->visible()) slot.m_pText->setText(Post_Text(slot.m_Type, slot.m_Name));
    }
    if (m_pNo_Post_Label) m_pNo_Post_Label->setText(Text(kText_No_Post));
}
