// A number drawn with digit sprites ("%s%02d.png": the digits give frames 00 to 09, the colon
// of clock texts 10), up to 16 of them in one invisible container, so the whole number is
// placed, anchored, scaled, faded and animated as one node. Held by value; its own layer is
// never shown, the container lives under the parent given to Init_SPR_Number.
#pragma once

#include <cstdint>
#include <string>

#include "engine/sprite.h"

class SPR_Number : public eng::Layer {
public:
    static constexpr int kMax_Digit = 16;
    // Enough for any int32 shown with "%d" (the sign has no frame).
    static constexpr int kInt_Digits = 10;

    SPR_Number();
    ~SPR_Number() override;

    // style 0 "no_w_", 1 "no_wb_", 2 "no_yb_", 3 "no_wg_".
    void Init_SPR_Number(eng::Node* parent, uint8_t style);
    // Makes the first `count` digit sprites now, hidden, rather than on first use: numbers
    // shown during play are made whole while their screen loads, so play makes no node.
    void Make_Digits(int count);
    // Only digits and ':' have frames; any other character is left out.
    void Set_Num(const char* text);

    void Set_AnchorPoint(eng::Vec2 anchor);
    void Set_Position(eng::Vec2 position);
    void Set_Scale(float scale);
    void Set_Visible(bool visible);
    void Set_ZOrder(int32_t z);
    bool Get_Visible() const;
    eng::Vec2 Get_Position() const;
    eng::Size Get_ContentSize() const;
    void Set_Opacity(uint8_t opacity);
    void Run_Action_BG(eng::Action* action);
    // Each shown digit waits 0.3 s, then fades out over 0.7 s (one action on the container).
    void Run_Action_Num();
    // A score number's show: the container scales to grow_scale (eased in), then to
    // settle_scale, holds, and moves by `rise` (eased out), one step after the other, while
    // the digits fade as Run_Action_Num has them; the same frames as those as separate
    // actions, run as one.
    struct Pop {
        float grow_time, grow_scale, grow_rate;
        float settle_time, settle_scale;
        float hold_time;
        float rise_time;
        eng::Vec2 rise;
        float rise_rate;
    };
    void Run_Action_Pop(const Pop& pop);
    // Stops the container's actions, the digits' fade among them.
    void Stop_Action();
    void Set_IMG(int32_t kind, const char* text);

    eng::Sprite* Get_Container() const { return m_pBG; }
    // True for the frame of a digit or colon of any style ("no_wb_07.png").
    static bool Is_Digit_Frame(const std::string& frame);
    eng::Sprite* Get_Digit(int index) const;
    const char* typeName() const override { return "SPR_Number"; }

private:
    int Shown_Digits() const;  // the visible digits from the first

    eng::FrameStore* m_pFrame_Cache;
    eng::Node* m_pParent;
    uint8_t m_Style;
    eng::Sprite* m_pBG;
    eng::Sprite* m_pNum[kMax_Digit];
    char m_Frame_Name[16];
};
