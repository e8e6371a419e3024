/*
 * Shows the progress and result of a sign-in as a panel over the title scene. Opening it through
 * Set_Visible builds the nodes once, resets the view to waiting, and stops and hides the host;
 * closing it sets the host running and shows it again. Set_State then switches the same few nodes
 * between the waiting, failed and signed-in layouts. The two buttons both lead back to
 * Set_Visible(false), so the host is restored whichever one is pressed.
 */
#include "Box_FaceBook.h"

#include "CResource.h"
#include "GAME_TEXT.h"
#include "Global_Func.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Scene_Title.h"
#include "engine/actions.h"

namespace {
const eng::Color3 kPanel_Color(244, 237, 200);
const eng::Color3 kBoard_Text(68, 24, 0);

// Turns a null text into an empty string, since building a std::string from a null pointer is
// undefined.
std::string Text_Or_Empty(int id) {
    const char* t = g_TEXT.Get_Text(id);
    return t ? t : "";
}

// The same sprite is passed for all three images of the item, so the button has one look.
eng::SpriteItem* Frame_Item(const char* frame, eng::MenuItem::Callback cb) {
    eng::Sprite* image = eng::Sprite::withFrame(frame);
    return eng::SpriteItem::make(image, image, image, std::move(cb));
}
}  // namespace

Box_FaceBook::Box_FaceBook() = default;

Box_FaceBook::~Box_FaceBook() = default;

// Needed before the first opening: Build attaches the panel to the host known at that moment, and
// a later call does not move a panel already built.
void Box_FaceBook::Init_SS_Box_FaceBook(Scene_Title* host) { m_pHost = host; }

// Creates every node that Set_State touches, which is why Set_State can check m_pPanel alone.
// Child positions are relative to the 420 x 320 panel, so x = 210 is its middle.
void Box_FaceBook::Build() {
    m_pPanel = eng::Sprite::make();
    m_pPanel->setAnchor(0.5f, 0.5f);
    m_pPanel->setPosition(240, 400);
    m_pPanel->setColor(kPanel_Color);
    m_pPanel->setTextureRect(eng::Rect(0, 0, 420, 320));
    if (m_pHost) m_pHost->addChild(m_pPanel, 100);
    Make_Popup(m_pPanel, 0);

    m_pTitle = eng::Label::make("FACEBOOK", "Arial", 20);
    m_pTitle->setAnchor(0.5f, 0.5f);
    m_pTitle->setColor(eng::Color3::white());
    m_pTitle->setPosition(210, 312);
    m_pPanel->addChild(m_pTitle, 0);

    m_pProgress = eng::Sprite::withFrame("wifi_base.png");
    m_pProgress->setPosition(210, 190);
    m_pPanel->addChild(m_pProgress);
    eng::Sprite* turning = eng::Sprite::withFrame("wifi_loading.png");
    turning->setPosition(68, 68);
    turning->runAction(eng::forever(eng::rotateBy(1.0f, -90)));
    m_pProgress->addChild(turning, 0);
    eng::Sprite* top = eng::Sprite::withFrame("wifi_top.png");
    top->setPosition(68, 68);
    m_pProgress->addChild(top, 1);

    // This position and the text below are only starting values; the Set_State call that follows
    // the build in Set_Visible sets them for the waiting view.
    m_pBoard = eng::Sprite::withFrame("board_text.png");
    m_pBoard->setPosition(210, 100);
    m_pPanel->addChild(m_pBoard);
    eng::Sprite* photo = eng::Sprite::withFrame("frame_facebook.png");
    photo->setPosition(44, 45);
    m_pBoard->addChild(photo);
    m_pMark = eng::Sprite::withFrame("mark_check.png");
    m_pMark->setPosition(100, 44);
    m_pBoard->addChild(m_pMark);
    m_pText = eng::Label::make(Text_Or_Empty(145), "Arial", 20);
    // Anchored at its right edge, so a longer text grows to the left, towards the mark, and its
    // end stays at x = 360.
    m_pText->setAnchor(1, 0.5f);
    m_pText->setColor(kBoard_Text);
    m_pText->setPosition(360, 44);
    m_pBoard->addChild(m_pText);

    // The callbacks keep a bare pointer to this box, so it must outlive the menu items.
    Box_FaceBook* self = this;
    m_pOk = Frame_Item("btn_yellow.png", [self](eng::Node* sender) { self->Callback_Ok(sender); });
    eng::Sprite* icon = eng::Sprite::withFrame("icon_btn_check.png");
    icon->setPosition(90, 35);
    m_pOk->addChild(icon);
    m_pOk->setPosition(210, 70);

    m_pClose = Frame_Item("btn_x.png", [self](eng::Node* sender) { self->Callback_Close(sender); });
    m_pClose->setPosition(410, 310);

    m_pMenu = Menu_Ex::create(m_pOk, m_pClose, nullptr);
    m_pMenu->setAnchor(0, 0);
    m_pMenu->setPosition(0, 0);
    m_pPanel->addChild(m_pMenu, 1);
}

// Hiding a box that was not yet built does nothing, not even to the host. Each opening starts
// again from STATE_WAIT, whatever the last result was.
void Box_FaceBook::Set_Visible(bool visible) {
    if (visible && !m_pPanel) Build();
    if (!m_pPanel) return;
    m_pPanel->setVisible(visible);
    if (visible) {
        Set_State(STATE_WAIT);
        if (m_pHost) {
            m_pHost->Set_Run(false);
            m_pHost->Set_Hide();
        }
    } else if (m_pHost) {
        m_pHost->Set_Run(true);
        m_pHost->Set_Show();
    }
}

bool Box_FaceBook::Get_Visible() const { return m_pPanel && m_pPanel->visible(); }

// Before the first opening the call is dropped and m_State keeps its value, so a result must
// arrive after the box is shown. An unknown state is stored but leaves the view as it was.
void Box_FaceBook::Set_State(int state) {
    if (!m_pPanel) return;
    m_State = state;
    switch (state) {
        case STATE_WAIT:
            m_pProgress->setVisible(true);
            m_pBoard->setVisible(true);
            // Sits low to leave room for the turning mark at y = 190. In the two result states
            // that mark is hidden and the board moves up to 180, clear of the OK button at 70.
            m_pBoard->setPosition(210, 65);
            m_pMark->setVisible(false);
            m_pOk->setVisible(false);
            m_pClose->setVisible(true);
            m_pText->setText(Text_Or_Empty(145));
            break;
        case STATE_FAIL:
            m_pProgress->setVisible(false);
            m_pBoard->setVisible(true);
            m_pBoard->setPosition(210, 180);
            // One sprite serves both results, so each result state sets its own frame; a failure
            // followed by a success would otherwise keep the cross.
            m_pMark->setFrame("mark_x.png");
            m_pMark->setVisible(true);
            m_pOk->setVisible(true);
            m_pClose->setVisible(false);
            m_pText->setText(Text_Or_Empty(147));
            break;
        case STATE_SIGNED_IN:
            m_pProgress->setVisible(false);
            m_pBoard->setVisible(true);
            m_pBoard->setPosition(210, 180);
            m_pMark->setFrame("mark_check.png");
            m_pMark->setVisible(true);
            m_pOk->setVisible(true);
            m_pClose->setVisible(false);
            m_pText->setText(Text_Or_Empty(146));
            // The account now signed in gets its own reconciliation at the next Start.
            g_Info.CHK_SAVE_ONCE();
            break;
        default: break;
    }
}

// Closes the box after a result. m_State keeps that result until the next opening.
void Box_FaceBook::Callback_Ok(eng::Node*) {
    g_Resource.Play_Sound("SOUND_BUTTON.wav");
    Set_Visible(false);
}

void Box_FaceBook::Callback_Close(eng::Node*) {
    g_Resource.Play_Sound("SOUND_BUTTON.wav");
    Set_Visible(false);
}
