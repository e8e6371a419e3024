/*
 * Draws a bar as wide as m_Rate / m_Total of its full width and moves it toward m_Target on a
 * timer. Set_Run derives its step from the target, so setNew has to be called before it. The timer
 * then adds the step, clamps at the target and redraws, while setRate and setPercent jump to a
 * value and stop a run.
 */
#include "Util_Ani_Gage.h"

#include "Picture.h"

Util_Ani_Gage* Util_Ani_Gage::create() { return eng::create<Util_Ani_Gage>(); }

Util_Ani_Gage::Util_Ani_Gage()
    : m_Run(0),
      m_Rate(0),
      m_Target(0),
      m_Total(0),
      m_Step(0),
      m_Width(0),
      m_Height(0),
      m_pBar(nullptr),
      m_Type(0),
      m_Frame_Time(0),
      m_Frame_Index(0) {}

Util_Ani_Gage::~Util_Ani_Gage() = default;

// Clamped to 0..m_Width: a rate of 150 out of 100 on a width of 200 gives 200. A total of 0 or
// less gives 0 without dividing.
float Util_Ani_Gage::Shown_Width() const {
    if (m_Total <= 0) return 0;
    float w = m_Rate / m_Total * m_Width;
    if (w > m_Width) w = m_Width;
    return w < 0 ? 0 : w;
}

void Util_Ani_Gage::Set_Frames_Width(float width) {
    // Picture k starts k heights down the strip: with a height of 20, picture 3 covers y 60 to 80.
    for (int k = 0; k < 9; ++k) m_Frame[k] = eng::Rect(0, static_cast<float>(k) * m_Height, width, m_Height);
}

void Util_Ani_Gage::Init(const char* file, float rate, float total, float width, float height, float scaleX, float scaleY,
                         float scale, int type) {
    m_Run = 0;
    m_Rate = m_Target = rate;
    m_Total = total;
    m_Width = width;
    m_Height = height;
    m_Type = type;
    m_Frame_Time = 0;
    m_Frame_Index = 0;
    // A repeated Init replaces the bar, so the old one must leave the layer first.
    if (m_pBar) m_pBar->removeFromParent();
    m_pBar = Make_Picture(file ? file : "");
    Set_Picture_Rect(m_pBar, 19, 18);
    m_pBar->setAnchor(0, 0.5f);
    m_pBar->setScale(scaleX * scale, scaleY * scale);
    addChild(m_pBar, 0);
    Set_Picture_Rect(m_pBar, Shown_Width(), m_Height);
    schedule(
        "updateTime_Process", [this](float dt) { updateTime_Process(dt); }, 0.01f);
    Set_Frames_Width(Shown_Width());
}

void Util_Ani_Gage::setPos(eng::Vec2 p) {
    if (m_pBar) m_pBar->setPosition(p);
}

void Util_Ani_Gage::setRate(float rate) {
    m_Rate = m_Target = rate;
    Set_Picture_Rect(m_pBar, Shown_Width(), m_Height);
    m_Run = 0;
}

void Util_Ani_Gage::setPercent(float fraction) {
    m_Rate = m_Target = m_Total * fraction;
    const float shown = fraction * m_Width;
    if (m_Type == 0) {
        Set_Picture_Rect(m_pBar, shown, m_Height);
    } else {
        Set_Frames_Width(shown);
    }
    m_Run = 0;
}

void Util_Ani_Gage::setNew(float value) { m_Target = value; }

void Util_Ani_Gage::setRate_Total(float value) { m_Total = value; }

void Util_Ani_Gage::setTexture(eng::Texture* texture) {
    if (m_pBar && texture) m_pBar->setTexture(texture);
}

void Util_Ani_Gage::Set_Run(float factor) {
    m_Run = 1;
    // Fixed for the whole run: from 20 to 80 with a factor of 0.1 the step is 6, about ten ticks.
    m_Step = (m_Target - m_Rate) * factor;
}

void Util_Ani_Gage::setVisible(bool visible) {
    if (m_pBar) m_pBar->setVisible(visible);
}

void Util_Ani_Gage::updateTime_Process(float) {
    if (!m_pBar) return;
    if (m_Type == 1) {
        m_Frame_Time += 0.01f;
        if (m_Frame_Time >= 0) {
            // Starting below zero makes the next picture wait about five ticks, 0.05 s. The first
            // one is due on the first tick, as Init leaves the time at 0.
            m_Frame_Time = -0.05f;
            if (m_pBar->texture()) m_pBar->setTextureRect(m_Frame[m_Frame_Index]);
            m_Frame_Index = (m_Frame_Index + 1) % 9;
        }
    }
    if (!m_Run) return;
    // The clamps below assign the target itself, so this exact comparison ends the run on the tick
    // after arrival.
    if (m_Rate == m_Target) {
        m_Run = 0;
    } else if (m_Step >= 0 && m_Rate < m_Target) {
        m_Rate += m_Step;
        if (m_Rate > m_Target) m_Rate = m_Target;
    } else if (m_Step < 0 && m_Rate > m_Target) {
        m_Rate += m_Step;
        if (m_Rate < m_Target) m_Rate = m_Target;
    }
    const float shown = Shown_Width();
    if (m_Type == 0) {
        Set_Picture_Rect(m_pBar, shown, m_Height);
    } else {
        Set_Frames_Width(shown);
        if (m_pBar->texture()) m_pBar->setTextureRect(m_Frame[m_Frame_Index]);
    }
}
