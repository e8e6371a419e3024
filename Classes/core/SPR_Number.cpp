#include "SPR_Number.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/actions.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace {
const char* const kStyle_Prefix[4] = {"no_w_", "no_wb_", "no_yb_", "no_wg_"};
constexpr float kHeight = 30;

// Fades a set of digits as one action on their container: the digits of a number fade
// together, and a score shows many numbers a frame, so one action a number rather than one a
// digit. Each digit fades from the opacity it has when the fade starts.
class Digit_Fade : public eng::IntervalAction {
public:
    Digit_Fade(float d, uint8_t to, eng::Sprite* const* digits, int count) : IntervalAction(d), to_(to), count_(count) {
        for (int i = 0; i < count_; ++i) {
            digits_[i] = digits[i];
            digits_[i]->retain();
        }
    }
    ~Digit_Fade() override {
        for (int i = 0; i < count_; ++i) digits_[i]->release();
    }
    void start(eng::Node* target) override {
        IntervalAction::start(target);
        for (int i = 0; i < count_; ++i) from_[i] = digits_[i]->opacity();
    }
    void update(float t) override {
        for (int i = 0; i < count_; ++i) digits_[i]->setOpacity(eng::lerpChannel(from_[i], to_, t));
    }
    IntervalAction* clone() const override {
        auto* a = new Digit_Fade(duration_, to_, digits_, count_);
        a->autorelease();
        return a;
    }

private:
    eng::Sprite* digits_[SPR_Number::kMax_Digit];
    uint8_t from_[SPR_Number::kMax_Digit] = {};
    uint8_t to_;
    int count_;
};
}  // namespace

SPR_Number::SPR_Number() : m_pFrame_Cache(nullptr), m_pParent(nullptr), m_Style(0), m_pBG(nullptr) {
    std::memset(m_pNum, 0, sizeof m_pNum);
    std::memset(m_Frame_Name, 0, sizeof m_Frame_Name);
}

SPR_Number::~SPR_Number() = default;

void SPR_Number::Init_SPR_Number(eng::Node* parent, uint8_t style) {
    m_pFrame_Cache = &eng::rt().frames();
    m_pParent = parent;
    m_Style = style < 4 ? style : 0;
    m_pBG = eng::Sprite::make();
    m_pBG->setOpacity(0);
    m_pBG->setVisible(false);
    if (m_pParent) m_pParent->addChild(m_pBG);
    std::memset(m_pNum, 0, sizeof m_pNum);
    std::memset(m_Frame_Name, 0, sizeof m_Frame_Name);
}

bool SPR_Number::Is_Digit_Frame(const std::string& frame) {
    for (const char* prefix : kStyle_Prefix) {
        const size_t n = std::strlen(prefix);
        if (frame.size() == n + 6 && frame.compare(0, n, prefix) == 0 && std::isdigit(static_cast<unsigned char>(frame[n])) &&
            std::isdigit(static_cast<unsigned char>(frame[n + 1])) && frame.compare(n + 2, 4, ".png") == 0)
            return true;
    }
    return false;
}

eng::Sprite* SPR_Number::Get_Digit(int index) const { return index >= 0 && index < kMax_Digit ? m_pNum[index] : nullptr; }

void SPR_Number::Make_Digits(int count) {
    if (!m_pBG) return;
    for (int i = 0; i < count && i < kMax_Digit; ++i) {
        if (m_pNum[i]) continue;
        m_pNum[i] = eng::Sprite::make();
        m_pNum[i]->setAnchor(0.5f, 0.5f);
        m_pNum[i]->setVisible(false);
        m_pBG->addChild(m_pNum[i]);
    }
}

void SPR_Number::Set_Num(const char* text) {
    if (!m_pBG) return;
    m_pBG->setVisible(true);
    if (!text) text = "";
    size_t length = std::strlen(text);
    if (length > kMax_Digit) length = kMax_Digit;

    int n = 0;
    float width = 0;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if ((c < '0' || c > '9') && c != ':') {
            const int code = static_cast<unsigned char>(c);
            eng::logOnce("SPR_Number:" + std::to_string(code),
                         "===>> SPR_Number : no digit frame for character code " + std::to_string(code));
            continue;
        }
        if (!m_pNum[n]) Make_Digits(n + 1);
        std::snprintf(m_Frame_Name, sizeof m_Frame_Name, "%s%02d.png", kStyle_Prefix[m_Style], c - '0');
        m_pNum[n]->setFrame(m_Frame_Name);
        width += m_pNum[n]->contentSize().w;
        ++n;
    }

    m_pBG->setTextureRect(eng::Rect(0, 0, width, kHeight));

    float x = 0;
    for (int i = 0; i < kMax_Digit; ++i) {
        eng::Sprite* digit = m_pNum[i];
        if (!digit) continue;
        if (i < n) {
            const float w = digit->contentSize().w;
            digit->setPosition(x + w / 2, kHeight / 2);
            digit->setVisible(true);
            x += w;
        } else {
            digit->setVisible(false);
        }
    }
}

void SPR_Number::Set_AnchorPoint(eng::Vec2 anchor) {
    if (m_pBG) m_pBG->setAnchor(anchor);
}

void SPR_Number::Set_Position(eng::Vec2 position) {
    if (m_pBG) m_pBG->setPosition(position);
}

void SPR_Number::Set_Scale(float scale) {
    if (m_pBG) m_pBG->setScale(scale);
}

void SPR_Number::Set_Visible(bool visible) {
    if (m_pBG) m_pBG->setVisible(visible);
}

void SPR_Number::Set_ZOrder(int32_t z) {
    if (m_pBG) m_pBG->setLocalZ(z);
}

bool SPR_Number::Get_Visible() const { return m_pBG && m_pBG->visible(); }

eng::Vec2 SPR_Number::Get_Position() const { return m_pBG ? m_pBG->position() : eng::Vec2(); }

eng::Size SPR_Number::Get_ContentSize() const { return m_pBG ? m_pBG->contentSize() : eng::Size(); }

void SPR_Number::Set_Opacity(uint8_t opacity) {
    for (eng::Sprite* digit : m_pNum) {
        if (!digit || !digit->visible()) break;
        digit->setOpacity(opacity);
    }
}

void SPR_Number::Run_Action_BG(eng::Action* action) {
    if (m_pBG && action) m_pBG->runAction(action);
}

void SPR_Number::Run_Action_Num() {
    if (!m_pBG) return;
    int shown = 0;
    while (shown < kMax_Digit && m_pNum[shown] && m_pNum[shown]->visible()) ++shown;
    if (shown == 0) return;
    auto* fade = new Digit_Fade(0.7f, 0, m_pNum, shown);
    fade->autorelease();
    m_pBG->runAction(eng::seq({eng::wait(0.3f), fade}));
}

void SPR_Number::Stop_Action() {
    if (m_pBG) m_pBG->stopAllActions();
}

void SPR_Number::Set_IMG(int32_t, const char*) {}
