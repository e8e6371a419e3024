/*
 * Loads a text into one to three stacked labels and scrolls them inside a clipped window by moving
 * their common parent, m_pContent. Init_SS_Box_Shop builds everything once and guesses the scroll
 * limit from the line count; Set_Height can then replace that guess. A touch passes through
 * Touch_Down, Touch_Move and Touch_Up, which leaves a speed that Process wears down on later
 * calls. Drag and fling both go through Clamp, so the content's y stays between 0 and m_Limit.
 */
#include "Box_Terms.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "CResource.h"
#include "GAME_TEXT.h"
#include "Global_Func.h"
#include "Menu_Ex.h"
#include "engine/clock.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/runtime.h"
#include "engine/shape.h"

namespace {
const eng::Color3 kPanel_Color(244, 237, 200);
const eng::Color3 kButton_Text(68, 24, 0);
constexpr float kLine_Height = 13;  // the first guess of the scroll limit, per line
// The area where a drag may begin, measured from the panel's position. For a panel at (240, 400)
// it spans x 30 to 450 and y 250 to 520, edges excluded, which keeps the title strip out.
constexpr float kBand_Half_Width = 210;
constexpr float kBand_Below = 150;
constexpr float kBand_Above = 120;
// Negative because the distance is taken as down minus up: a finger moving up must give a positive
// speed, which raises the content.
constexpr float kFling_Factor = -0.05f;
// Share of the speed lost per second: at dt = 1/60 a call removes 5/60, so a speed of 24 becomes
// 22.
constexpr float kFling_Decay = 5;
// Below this a fling moves nothing anyone could see; without it the decay would crawl in
// denormals for ever instead of stopping.
constexpr float kFling_Rest = 0.01f;

// The cut to 32 bits wraps after about 49.7 days. Differences stay right across the wrap because
// the subtraction is unsigned: 10 minus 4294967290 gives 16.
uint32_t Now_Millis() { return static_cast<uint32_t>(static_cast<uint64_t>(eng::rt().clock().monotonicMicros() / 1000)); }

std::string Text_Or_Empty(int id) {
    const char* t = g_TEXT.Get_Text(id);
    return t ? t : "";
}
}  // namespace

Box_Terms::Box_Terms() = default;

Box_Terms::~Box_Terms() = default;

// Null for an index outside 0 to 2, and for a label the text was too short to need.
eng::Label* Box_Terms::Get_Text_Label(int index) const { return index >= 0 && index < 3 ? m_pText[index] : nullptr; }

// Builds once: a second call, or one without a host, changes nothing. The other methods that use
// the nodes rely on m_pPanel being set here.
void Box_Terms::Init_SS_Box_Shop(eng::Node* host, int kind, const char* title, const char* file, float x, float y, int z) {
    if (m_pPanel || !host) return;

    m_pPanel = eng::Sprite::make();
    m_pPanel->setAnchor(0.5f, 0.5f);
    m_pPanel->setPosition(x, y);
    m_pPanel->setColor(kPanel_Color);
    m_pPanel->setTextureRect(eng::Rect(0, 0, 420, 320));
    host->addChild(m_pPanel, z);
    Make_Popup(m_pPanel, 0);

    m_Kind = kind;

    m_pTitle = eng::Label::make(title ? title : "", "Arial", 20);
    m_pTitle->setAnchor(0.5f, 0.5f);
    m_pTitle->setColor(eng::Color3::white());
    m_pTitle->setPosition(210, 312);
    m_pPanel->addChild(m_pTitle, 0);

    m_pContent = eng::create<eng::Layer>();

    eng::Shape* stencil = eng::Shape::make();
    // With the clip node placed at y = 10, the visible window covers y 20 to 260 of the panel. The
    // first label's top, 225 in the content, starts at 235 in the panel, a little below the
    // window's upper edge.
    stencil->addPolygon({{0, 10}, {430, 10}, {430, 250}, {0, 250}}, eng::Color4(0, 0, 0, 0), 0, eng::Color4());
    eng::ClipNode* clip = eng::ClipNode::make(stencil);
    clip->setInverted(false);
    clip->setAnchor(0, 0);
    clip->setPosition(0, 10);
    clip->addChild(m_pContent, 0);
    m_pPanel->addChild(clip);

    // The text, cut at its "[END]" line; a missing file leaves the box empty but usable.
    std::string buffers[3];
    int lines = 0;
    std::optional<std::vector<uint8_t>> data;
    if (file) data = eng::rt().files().readAll(file);
    if (!data) eng::log("===>> Box_Terms : no terms file \"%s\"", file ? file : "");
    if (data) {
        std::vector<char> line(LINE_BUFFER_SIZE);
        const char* text = reinterpret_cast<const char*>(data->data());
        size_t pos = 0;
        // Ends only because g_Get_Line moves pos forward; it must do so for empty lines as well.
        while (pos < data->size()) {
            g_Get_Line(text, data->size(), &pos, line.data(), line.size());
            if (std::strcmp(line.data(), "[END]") == 0) break;
            int slot = 0;
            if (kind == KIND_SPLIT) slot = lines < LINES_PER_LABEL ? 0 : (lines < 2 * LINES_PER_LABEL ? 1 : 2);
            size_t length = std::strlen(line.data());
            // The extra 1 is the newline. A line that would take the slot past 19023 bytes is left
            // out whole, yet still counts in lines, and a shorter one after it may still fit.
            if (buffers[slot].size() + length + 1 <= static_cast<size_t>(TEXT_BUFFER_SIZE)) {
                buffers[slot].append(line.data(), length);
                buffers[slot] += '\n';
            }
            eng::log("===>> Terms %d : %zu bytes", lines, length);
            ++lines;
        }
    }
    m_Line_Count = lines;
    eng::log("===>> Terms lines : %d", lines);

    // Each label is as tall as its text (at most 4,000), so the three stack without gaps.
    auto make_text = [this](const std::string& body, float top) {
        eng::Label* label = eng::Label::make(body, "Arial", 16, eng::Size(380, 0), eng::HAlign::Left, eng::VAlign::Top);
        if (label->contentSize().h > 4000) label->setBox(eng::Size(380, 4000));
        // Anchored at the top edge, so the position is where the text starts and its height
        // extends downwards.
        label->setAnchor(0.5f, 1);
        label->setColor(eng::Color3::black());
        label->setPosition(210, top);
        m_pContent->addChild(label);
        return label;
    };
    m_pText[0] = make_text(buffers[0], 225);
    // True from 80 lines on. The third label needs 160, so the second one exists whenever its
    // height is read below.
    if (kind == KIND_SPLIT && lines > LINES_PER_LABEL - 1) {
        m_pText[1] = make_text(buffers[1], 225 - m_pText[0]->contentSize().h);
    }
    if (kind == KIND_SPLIT && lines > 2 * LINES_PER_LABEL - 1) {
        m_pText[2] = make_text(buffers[2], 225 - m_pText[0]->contentSize().h - m_pText[1]->contentSize().h);
    }

    eng::Sprite* image = eng::Sprite::withFrame("btn_long_yellow.png");
    // The callback holds a bare pointer to this box, which must therefore outlive the button.
    Box_Terms* self = this;
    m_pButton = eng::SpriteItem::make(image, image, image, [self](eng::Node* sender) { self->Callback_Button(sender); });
    eng::Label* agree = eng::Label::make(Text_Or_Empty(5), "Arial", 24);
    agree->setAnchor(1, 0.5f);
    agree->setColor(kButton_Text);
    agree->setOutline(eng::Color4(kButton_Text, 0), 2);
    agree->setPosition(230, 35);
    m_pButton->addChild(agree, 0);
    m_pCheck = eng::Sprite::withFrame("checkbox_off.png");
    m_pCheck->setPosition(40, 35);
    m_pButton->addChild(m_pCheck);
    m_pButton->setPosition(225, 0);

    m_pMenu = Menu_Ex::create(m_pButton, nullptr);
    m_pMenu->setAnchor(0, 0);
    m_pMenu->setPosition(0, 0);
    m_pPanel->addChild(m_pMenu, 1);

    // 100 lines give a limit of 1300. Wrapped lines take more room than this guess allows for,
    // which is what Set_Height is for.
    m_Limit = static_cast<float>(lines) * kLine_Height;
}

// Call it after Init_SS_Box_Shop, which overwrites the limit. The content is not moved here; the
// new limit applies from the next drag or fling step.
void Box_Terms::Set_Height(float limit) { m_Limit = limit; }

// The lower bound is checked last, so a zero or negative limit pins the content at 0.
float Box_Terms::Clamp(float y) const {
    if (y > m_Limit) y = m_Limit;
    if (y < 0) y = 0;
    return y;
}

void Box_Terms::Touch_Down(eng::Vec2 point) {
    if (!m_pPanel) return;
    // The point is compared with the panel's own position, so it must be in the coordinates of the
    // panel's parent.
    const eng::Vec2 c = m_pPanel->position();
    if (!(point.x > c.x - kBand_Half_Width && point.x < c.x + kBand_Half_Width && point.y > c.y - kBand_Below &&
          point.y < c.y + kBand_Above)) {
        return;
    }
    m_bDrag = true;
    // Keeps the gap between finger and content so the text does not jump: with the content at 100
    // and the finger at 300 the offset is -200, and moving to 340 puts the content at 140.
    m_Drag_Offset = m_pContent->positionY() - point.y;
    // Touching the text stops a fling still under way.
    m_Speed = 0;
    m_Down_Time = Now_Millis();
    m_Down_Y = point.y;
}

// The band is checked only when the drag starts, so the finger may leave it and keep scrolling.
void Box_Terms::Touch_Move(eng::Vec2 point) {
    if (!m_bDrag) return;
    m_pContent->setPositionY(Clamp(point.y + m_Drag_Offset));
}

void Box_Terms::Touch_Up(eng::Vec2 point) {
    if (!m_bDrag) return;
    float duration = static_cast<float>(Now_Millis() - m_Down_Time) / 1000.0f;
    // A touch shorter than one millisecond measures as 0 and would divide by zero below.
    if (duration <= 0) duration = 0.1f;
    const float distance = m_Down_Y - point.y;
    // The average over the whole touch: 100 units upwards in 0.2 s is -100 / 0.2 * -0.05, a speed
    // of 25. Holding still before letting go lowers it.
    m_Speed = distance / duration * kFling_Factor;
    m_bDrag = false;
}

// Meant to be called steadily while the box is in use. The speed is a distance per call; dt
// affects only how fast it fades.
void Box_Terms::Process(float dt) {
    if (!m_pPanel || m_Speed == 0) return;
    float speed = m_Speed - m_Speed * kFling_Decay * dt;
    // A dt above 0.2 s would turn the speed round, since more than all of it is taken away; a
    // change of sign therefore counts as stopped.
    if ((m_Speed > 0 && speed < 0) || (m_Speed < 0 && speed > 0) || std::fabs(speed) < kFling_Rest) speed = 0;
    m_Speed = speed;
    m_pContent->setPositionY(Clamp(m_pContent->positionY() + speed));
}

void Box_Terms::Set_Visible(bool visible) {
    if (m_pPanel) m_pPanel->setVisible(visible);
}

bool Box_Terms::Get_Visible() const { return m_pPanel && m_pPanel->visible(); }

// The frame is chosen from the old value, before the flip, so the box shows the state that
// Get_Agree returns afterwards.
void Box_Terms::Callback_Button(eng::Node*) {
    g_Resource.Play_Sound("SOUND_BUTTON.wav");
    m_pCheck->setFrame(m_bAgree ? "checkbox_off.png" : "checkbox_on.png");
    m_bAgree = !m_bAgree;
}
