// The clear celebration: the clear banner plays over the dimmed board, then the chapter's
// character jumps in and dances to "MUSIC_DANCE.mp3" while the board turns the moves left into
// specials. The end bonus (board state 11) starts when the jump has finished. Held by value by
// the stage play scene, shown 0.75 s after the goals are met.
#pragma once

#include <cstdint>

#include "engine/skeleton.h"
#include "engine/sprite.h"

class Stage_Scene_Host;

class Popup_Success : public eng::Layer {
public:
    Popup_Success();
    ~Popup_Success() override;

    void Init_Popup_Success(Stage_Scene_Host* scene);
    // true builds both skeletons once and starts the banner; false hides both.
    void Set_Visible(bool show);
    // True while the banner shows (touches reach the board again from the jump on).
    bool Get_Visible() const;
    void Callback_Success_End(eng::Node* node);
    void Callback_End(eng::Node* node);

    // Inspection (tests).
    eng::Skeleton* Get_Banner() const { return m_pBanner; }
    eng::Skeleton* Get_Character() const { return m_pCharacter; }
    int32_t Get_Complete_Count() const { return m_Complete_Count; }

    const char* typeName() const override { return "Popup_Success"; }

private:
    void Build();
    void Banner_Complete();
    void Character_Complete();

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Stage_Scene_Host* m_pScene = nullptr;
    eng::Skeleton* m_pBanner = nullptr;
    eng::Skeleton* m_pCharacter = nullptr;
    int32_t m_Complete_Count = 0;
    bool m_bDimmed = false;         // the host is dimmed by the banner
    bool m_bBanner_Done = false;    // the banner's end ran
    bool m_bBonus_Started = false;  // board state 11 was asked for
};
