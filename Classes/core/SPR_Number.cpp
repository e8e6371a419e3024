/*
 * Lays a text out as a row of digit sprites inside one container and runs the timed shows of that
 * row. Init_SPR_Number has to come first: until the container exists the setters and runners do
 * nothing. Set_Num then packs the accepted characters into the sprites from index 0 without gaps,
 * and Shown_Digits, Set_Opacity and both fades rely on that by working from the first sprite
 * onward. Sprites are made once and reused, so a shorter number hides the spare ones. The actions
 * run on the container but change the digits' opacity directly.
 */
#include "SPR_Number.h"

#include <algorithm>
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
    // The first count pointers must be non-null and count at most kMax_Digit, as the arrays are
    // fixed. Each sprite is retained here and released in the destructor, so it outlives the
    // action even if the number goes first.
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
    eng::Sprite* const* Digits() const { return digits_; }
    int Count() const { return count_; }

private:
    eng::Sprite* digits_[SPR_Number::kMax_Digit];
    uint8_t from_[SPR_Number::kMax_Digit] = {};
    uint8_t to_;
    int count_;
};

constexpr float kDigit_Wait = 0.3f;
constexpr float kDigit_Fade = 0.7f;

// One step of a chain, timed as a sequence times its steps.
struct Step_Clock {
    float length = 0;
    double elapsed = 0;

    // The fraction of the way after dt more, 1 once ended (`left` then holds the time past it).
    float Add(float dt, bool* ended, float* left) {
        // dt is a copy, so callers may pass the same variable as dt and as left.
        float t = 0;
        *ended = eng::IntervalAction::advance(&elapsed, length, dt, &t, left);
        return t;
    }
};

// A score number's whole show as one action on its container: the container grows, settles,
// holds and rises while the shown digits wait and fade out together. Frame for frame as a
// sequence of those steps on the container beside a wait and a fade of the digits would run
// it, with one action a number where that took two sequences and their steps.
class Number_Pop : public eng::IntervalAction {
public:
    // The duration is the longer of the two tracks: moves adding up to 0.8 s still give 1.0 s,
    // because the digits need 0.3 + 0.7.
    Number_Pop(const SPR_Number::Pop& pop, eng::Sprite* const* digits, int count)
        : IntervalAction(std::max(pop.grow_time + pop.settle_time + pop.hold_time + pop.rise_time, kDigit_Wait + kDigit_Fade)),
          pop_(pop),
          fade_(kDigit_Fade, 0, digits, count) {}
    // Resets both tracks, so the action can run again. With no digits the fade track begins at 2,
    // already done, and only the container's moves decide the end.
    void start(eng::Node* target) override {
        IntervalAction::start(target);
        const float lengths[kSteps] = {pop_.grow_time, pop_.settle_time, pop_.hold_time, pop_.rise_time};
        for (int i = 0; i < kSteps; ++i) move_[i] = Step_Clock{lengths[i] > 0 ? lengths[i] : 0, 0};
        wait_ = Step_Clock{kDigit_Wait, 0};
        fading_ = Step_Clock{kDigit_Fade, 0};
        at_ = 0;
        digits_at_ = fade_.Count() > 0 ? 0 : 2;
        Start_Move();
    }
    // fade_ is driven by hand and the container never sees it, so it is stopped here, and only
    // while it is running.
    void stop() override {
        if (digits_at_ == 1) fade_.stop();
        IntervalAction::stop();
    }
    float step(float dt) override {
        if (done_) return dt;
        elapsed_ += dt;
        Step_Move(dt);
        Step_Digits(dt);
        // The end comes when both tracks have finished, not when elapsed_ reaches the duration.
        done_ = at_ == kSteps && digits_at_ == 2;
        return 0;
    }
    // For a caller that sets a fraction rather than a time step: the fraction becomes a time, and
    // only the part not yet played is stepped. A fraction that goes back changes nothing.
    void update(float t) override {
        const double want = static_cast<double>(t) * duration_;
        if (!done_ && want > elapsed_) step(static_cast<float>(want - elapsed_));
    }
    IntervalAction* clone() const override {
        auto* a = new Number_Pop(pop_, fade_.Digits(), fade_.Count());
        a->autorelease();
        return a;
    }

private:
    enum { kGrow, kSettle, kHold, kRise, kSteps };

    // Start values are read as each step begins, so settling starts from the scale that growing
    // reached, and the rise from wherever the container is by then.
    void Start_Move() {
        switch (at_) {
            case kGrow:
            case kSettle: from_scale_ = eng::Vec2(target_->scaleX(), target_->scaleY()); break;
            case kRise:
                from_ = target_->position();
                to_ = from_ + pop_.rise;
                break;
            default: break;
        }
    }
    void Move(float t) {
        switch (at_) {
            case kGrow: Scale_To(pop_.grow_scale, eng::easing::in(t, pop_.grow_rate)); break;
            case kSettle: Scale_To(pop_.settle_scale, t); break;
            case kRise: target_->setPosition(eng::lerpValue(from_, to_, eng::easing::out(t, pop_.rise_rate))); break;
            default: break;
        }
    }
    void Scale_To(float scale, float t) {
        target_->setScale(eng::lerpValue(from_scale_.x, scale, t), eng::lerpValue(from_scale_.y, scale, t));
    }
    // Time left over from one step goes into the next within the same frame. With grow and settle
    // of 0.1 s each, a dt of 0.15 finishes the growth at 1 and puts settling at 0.5. Move runs
    // before the ended test so that each step lands exactly on its end value.
    void Step_Move(float dt) {
        float left = dt;
        bool ended = false;
        while (at_ < kSteps) {
            const float t = move_[at_].Add(left, &ended, &left);
            Move(t);
            if (!ended) return;
            if (++at_ < kSteps) Start_Move();
        }
    }
    void Step_Digits(float dt) {
        float left = dt;
        bool ended = false;
        if (digits_at_ == 0) {
            wait_.Add(left, &ended, &left);
            if (!ended) return;
            digits_at_ = 1;
            // The fade starts only now, so it takes the opacity the digits have after the wait. A
            // dt of 0.4 on the first frame leaves 0.1 s for it, a seventh of the way.
            fade_.start(target_);
        }
        if (digits_at_ == 1) {
            fade_.update(fading_.Add(left, &ended, &left));
            if (!ended) return;
            fade_.stop();
            digits_at_ = 2;
        }
    }

    SPR_Number::Pop pop_;
    Digit_Fade fade_;
    Step_Clock move_[kSteps];
    Step_Clock wait_, fading_;
    int at_ = 0;         // the container's step
    int digits_at_ = 0;  // 0 waiting, 1 fading, 2 done
    eng::Vec2 from_scale_, from_, to_;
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
    // The container's own rectangle must not show; it only carries position, scale and size, while
    // the digits keep their own opacity.
    m_pBG->setOpacity(0);
    m_pBG->setVisible(false);
    if (m_pParent) m_pParent->addChild(m_pBG);
    std::memset(m_pNum, 0, sizeof m_pNum);
    std::memset(m_Frame_Name, 0, sizeof m_Frame_Name);
}

bool SPR_Number::Is_Digit_Frame(const std::string& frame) {
    for (const char* prefix : kStyle_Prefix) {
        const size_t n = std::strlen(prefix);
        // The length test keeps the fixed offsets in range: "no_wb_07.png" is 6 + 6 characters.
        // Any two digits pass, not just 00 to 10.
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
    // The cut comes before the filtering, so left-out characters count toward the 16 too. Null
    // acts as an empty text: width 0 and all digits hidden.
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
        // ':' follows '9' in ASCII, so ':' - '0' is 10 and gives the colon's frame without a
        // special case.
        std::snprintf(m_Frame_Name, sizeof m_Frame_Name, "%s%02d.png", kStyle_Prefix[m_Style], c - '0');
        m_pNum[n]->setFrame(m_Frame_Name);
        width += m_pNum[n]->contentSize().w;
        ++n;
    }

    // Gives the container the row's width, which its anchor and Get_ContentSize go by.
    m_pBG->setTextureRect(eng::Rect(0, 0, width, kHeight));

    float x = 0;
    for (int i = 0; i < kMax_Digit; ++i) {
        eng::Sprite* digit = m_pNum[i];
        if (!digit) continue;
        if (i < n) {
            const float w = digit->contentSize().w;
            // Digits are anchored at their centre: widths 20 and 10 put them at x 10 and 25.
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

// Reaches only the shown digits. Set_Num leaves opacity alone, so to reuse a faded number, set the
// text first and then the opacity.
void SPR_Number::Set_Opacity(uint8_t opacity) {
    for (eng::Sprite* digit : m_pNum) {
        if (!digit || !digit->visible()) break;
        digit->setOpacity(opacity);
    }
}

void SPR_Number::Run_Action_BG(eng::Action* action) {
    if (m_pBG && action) m_pBG->runAction(action);
}

int SPR_Number::Shown_Digits() const {
    int shown = 0;
    while (shown < kMax_Digit && m_pNum[shown] && m_pNum[shown]->visible()) ++shown;
    return shown;
}

void SPR_Number::Run_Action_Num() {
    if (!m_pBG) return;
    // The digits to fade are fixed at this call; ones shown by a later Set_Num are not part of it.
    const int shown = Shown_Digits();
    if (shown == 0) return;
    auto* fade = new Digit_Fade(kDigit_Fade, 0, m_pNum, shown);
    fade->autorelease();
    m_pBG->runAction(eng::seq({eng::wait(kDigit_Wait), fade}));
}

void SPR_Number::Run_Action_Pop(const Pop& pop) {
    if (!m_pBG) return;
    auto* a = new Number_Pop(pop, m_pNum, Shown_Digits());
    a->autorelease();
    m_pBG->runAction(a);
}

void SPR_Number::Stop_Action() {
    if (m_pBG) m_pBG->stopAllActions();
}

void SPR_Number::Set_IMG(int32_t, const char*) {}
