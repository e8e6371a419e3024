// An animated bar: its width runs toward a new value in steps, and type 1 cycles through nine
// pictures stacked in its strip. No screen uses it.
#pragma once

#include <cstdint>

#include "engine/sprite.h"

class Util_Ani_Gage : public eng::Layer {
public:
    static Util_Ani_Gage* create();
    Util_Ani_Gage();
    ~Util_Ani_Gage() override;

    // type 0 a plain bar, 1 a strip of nine pictures stacked vertically.
    void Init(const char* file, float rate, float total, float width, float height, float scaleX, float scaleY, float scale,
              int type);
    void setPos(eng::Vec2 p);
    void setRate(float rate);
    void setPercent(float fraction);
    void setNew(float value);
    void setRate_Total(float value);
    void setTexture(eng::Texture* texture);
    void Set_Run(float factor);
    // Shows or hides the bar; the gauge itself keeps its visibility.
    void setVisible(bool visible) override;
    // Every 0.01 s; the step is per tick.
    void updateTime_Process(float seconds);

    eng::Sprite* Get_Bar() const { return m_pBar; }
    float Get_Rate() const { return m_Rate; }
    const char* typeName() const override { return "Util_Ani_Gage"; }

private:
    float Shown_Width() const;
    void Set_Frames_Width(float width);

    uint8_t m_Run;
    float m_Rate;
    float m_Target;
    float m_Total;
    float m_Step;
    float m_Width;
    float m_Height;
    eng::Sprite* m_pBar;
    int m_Type;
    eng::Rect m_Frame[9];
    float m_Frame_Time;
    int m_Frame_Index;
};
