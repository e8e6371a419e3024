// The player's marker walking to a newly opened stage (through the top portal into the next
// chapter when the cleared stage was a chapter's last), and the change of the chapter shown.
#include <cstdio>

#include "CResource.h"
#include "Global_Func.h"
#include "Host_Call.h"
#include "Info.h"
#include "Scene_Main.h"
#include "engine/actions.h"

// Moves the player's marker over the world map and redraws the map when the chapter changes.
// Start_Walk ends in Callback_CHAR_Move_End for a stage inside the chapter, but in
// Callback_CHAR_Move_Potal when the stage number is a multiple of CHAPTER_STAGES, which is a
// chapter's first stage as numbers count from 0. The portal step shows the next chapter through
// Set_Character, and Callback_CHAR_Move_New walks the marker on to that chapter's first stage.
// m_CHAR_Start and m_CHAR_Target must be set before Start_Walk.
void Scene_Main::Start_Walk() {
    eng::Sprite* me = m_CHAR[0].m_pPhoto;
    if (!me) return;
    me->setVisible(true);
    me->stopActionByTag(WALK_TAG);
    me->setPosition(m_CHAR_Start);
    Scene_Main* self = this;
    if (g_Info.Get_Stage() % CHAPTER_STAGES != 0) {
        me->runAction(eng::seq({eng::moveTo(WALK_SECONDS, m_CHAR_Target), eng::wait(0.3f),
                                eng::callN([self](eng::Node* n) { self->Callback_CHAR_Move_End(n); })}),
                      WALK_TAG);
    } else {
        me->runAction(eng::seq({eng::moveTo(WALK_SECONDS, m_CHAR_Target),
                                eng::callN([self](eng::Node* n) { self->Callback_CHAR_Move_Potal(n); })}),
                      WALK_TAG);
    }
}

void Scene_Main::Callback_CHAR_Move_Potal(eng::Node*) {
    const int chapter = m_Chapter + 1 < CHAPTER_COUNT ? m_Chapter + 1 : CHAPTER_COUNT - 1;
    // Set_Character puts the marker on its stage and updates m_Chapter, so the move to the portal
    // and the popup call must both come after it.
    Set_Character(chapter, 0);
    if (m_CHAR[0].m_pPhoto) m_CHAR[0].m_pPhoto->setPosition(m_Portal_Point[0] + eng::Vec2(0, MARKER_RISE));
    m_Popup_New_CHAR.Set_CHAR(m_Chapter);
}

void Scene_Main::Callback_CHAR_Move_New() {
    m_CHAR_Target = m_Stage_Point[0] + eng::Vec2(0, MARKER_RISE);
    eng::Sprite* me = m_CHAR[0].m_pPhoto;
    if (!me) return;
    Scene_Main* self = this;
    me->runAction(eng::seq({eng::moveTo(WALK_SECONDS, m_CHAR_Target), eng::wait(0.1f),
                            eng::callN([self](eng::Node* n) { self->Callback_CHAR_Move_End(n); })}));
}

void Scene_Main::Callback_CHAR_Move_End(eng::Node*) {
    m_Walking = 0;
    // The flag works once: it is cleared here, so the play popup opens after one walk and later
    // walks bring the map controls back instead.
    if (g_Info.Get_On_Popup_Play()) {
        g_Info.Set_On_Popup_Play(false);
        Set_Hide(0);
        m_Popup_Play.Set_Visible(true, g_Info.Get_Stage());
    } else {
        Set_Show(0);
    }
    g_Info.Set_New_Stage(false);
    g_Info.Set_Stage_Select(g_Info.Get_Stage());
}

void Scene_Main::Set_Character(int chapter, int where) {
    if (chapter < 0) chapter = 0;
    if (chapter > CHAPTER_COUNT - 1) chapter = CHAPTER_COUNT - 1;
    m_Chapter = chapter;
    // Picture names count chapters from 1 while the code counts from 0, so chapter 0 loads
    // "ch_01_map_tile.png".
    const int art = chapter + 1;
    const int base = chapter * CHAPTER_STAGES;
    m_Slide_CP.Set_Character_Btn(chapter);

    if (where == 0) m_Map_Slid.Set_Pos_Y(0);
    if (where == 1) m_Map_Slid.Set_Pos_Y(MAP_LIMIT);

    Apply_Stage_Look(base, art);
    Apply_Portals(chapter, base);

    // Position of the selected stage within this chapter; a negative value or one past the end
    // belongs to another chapter, and the effect is hidden.
    const int e = g_Info.Get_Stage_Select() - base;
    if (e >= 0 && e < CHAPTER_STAGES) {
        m_pStage_Eff->setPosition(m_Stage_Point[e] - eng::Vec2(0, 7));
        m_pStage_Eff->setVisible(true);
    } else {
        m_pStage_Eff->setVisible(false);
    }

    const int r = g_Info.Get_Stage() - base;
    if (eng::Sprite* me = m_CHAR[0].m_pPhoto) {
        if (r >= 0 && r < CHAPTER_STAGES) {
            me->setPosition(m_Stage_Point[r] + eng::Vec2(0, MARKER_RISE));
            me->setVisible(true);
        } else {
            me->setVisible(false);
        }
    }

    if (IsFaceBook()) {
        // Slot 0 is the player's own marker, so friends start at 1. A friend's marker is made the
        // first time their stage falls in the chapter shown, then hidden or shown again.
        for (int k = 1; k < FRIEND_COUNT; ++k) {
            const Facebook_Info* f = g_Resource.Get_Facebook_Info(k);
            const int t = f ? f->m_Stage : -1;
            CHAR_Info& marker = m_CHAR[k];
            if (f && t >= base && t < base + CHAPTER_STAGES) {
                if (!marker.m_pPhoto) {
                    marker.m_pPhoto = Make_Friend_Marker(t % CHAPTER_STAGES, f->m_ID);
                    marker.m_pFrame = eng::Sprite::withFrame("frame_photo.png");
                    marker.m_pFrame->setAnchor(0.5f, 0.5f);
                    marker.m_pFrame->setPosition(25, 25);
                    marker.m_pPhoto->addChild(marker.m_pFrame);
                } else {
                    g_Resource.Get_Texture(marker.m_pPhoto, f->m_ID);
                }
                marker.m_pPhoto->setVisible(true);
            } else if (marker.m_pPhoto) {
                marker.m_pPhoto->setVisible(false);
            }
        }
    }

    for (int i = 0; i < 7; ++i) {
        std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "ch_%02d_map_tile.png", art);
        if (auto* tile = dynamic_cast<eng::Sprite*>(m_pMap_Layer->childByTag(5000 + i))) tile->setFrame(g_STR_TEMP);
    }
    for (int i = 0; i < 14; ++i) {
        // Odd tags take object 01 and even tags 02: in chapter 0, i = 3 gives
        // "ch_01_map_object_01.png". A missing child casts to null and is skipped.
        std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "ch_%02d_map_object_%02d.png", art, i % 2 == 1 ? 1 : 2);
        if (auto* side = dynamic_cast<eng::Sprite*>(m_pMap_Layer->childByTag(6000 + i))) side->setFrame(g_STR_TEMP);
    }
}
