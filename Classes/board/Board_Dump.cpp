/*
 * Writes the state of a board as text, either in full detail per cell or as a compact grid of
 * kinds. Board_Dump puts a head line with turn state, area and camera before the lines that
 * Board_Dump_Cell makes. Nothing on the board is changed, so a dump can be taken in the middle of
 * a turn.
 */
#include "Board_Dump.h"

#include <cstdio>

#include "Area.h"
#include "CBlock.h"
#include "ICE.h"
#include "JAM.h"
#include "SLATE.h"
#include "Slot.h"
#include "Stage.h"

std::string Board_Dump_Cell(const Slot& s) {
    char link[24] = "--";
    if (s.Get_Connected_Area() != SLOT_NONE) {
        std::snprintf(link, sizeof link, "%d:%d,%d", s.Get_Connected_Area(), s.Get_Connected_Col(), s.Get_Connected_Row());
    }
    std::string under;
    if (const SLATE* c = s.Get_SLATE()) under += "cracker" + std::to_string(c->Get_Life());
    // The "+" goes in only after an earlier entry, which gives "cracker2+jam1" for both and "jam1"
    // alone.
    if (const ICE* j = s.Get_ICE()) under += std::string(under.empty() ? "" : "+") + "jam" + std::to_string(j->Get_Life());
    if (const JAM* g = s.Get_JAM()) under += std::string(under.empty() ? "" : "+") + (g->Get_CHK() == 1 ? "sugar1" : "sugar0");
    if (under.empty()) under = "-";
    char piece[96] = "kind=- col=- sp=- cov=- life=- st=-";
    if (const CBlock* b = s.Get_Block()) {
        // The colour is the extra kind for timer pieces, the kind itself for plain colours and 0
        // for the rest, so a waffle shows kind=90 col=0.
        std::snprintf(piece, sizeof piece, "kind=%d col=%d sp=%d cov=%d life=%d st=%d", b->Get_Kind(),
                      Is_Timer_Kind(b->Get_Kind()) ? b->Get_Kind_Ex() : (Is_Colour_Kind(b->Get_Kind()) ? b->Get_Kind() : 0),
                      b->Get_Bomb(), b->Get_Overlap_Kind(), b->Get_Life(), b->Get_State());
    }
    const int area = s.Get_Area() ? s.Get_Area()->Get_Area_Index() : -1;
    char line[256];
    std::snprintf(line, sizeof line, "a%d c%d r%d use=%d dir=%d gen=%d box=%d link=%s %s under=%s", area, s.Get_Col(),
                  s.Get_Row(), s.Get_Use(), s.Get_Direction(), s.Get_Create(), s.Get_Box_Flag(), link, piece, under.c_str());
    return line;
}

std::string Board_Dump(const Stage& stage) {
    std::string out;
    char head[128];
    std::snprintf(head, sizeof head, "state=%d area=%d/%d camera=(%g,%g)\n", stage.Get_State(), stage.Get_Area_Index(),
                  stage.Get_Area_Total(), stage.Get_Camera_X(), stage.Get_Camera_Y());
    out += head;
    for (int a = 0; a < stage.Get_Area_Total(); ++a) {
        const Area* area = stage.Get_Area(a);
        // Col counts upward, so going down from the highest prints the top line first.
        for (int col = MAP_COLS - 1; col >= 0; --col) {
            for (int row = 0; row < MAP_ROWS; ++row) {
                // Asks for unused cells too, since a link can sit on one and would otherwise be
                // lost from the dump.
                const Slot* s = area->Get_Slot(static_cast<uint8_t>(col), static_cast<uint8_t>(row), true);
                if (s->Get_Use() != 1 && s->Get_Connected_Area() == SLOT_NONE) continue;
                out += Board_Dump_Cell(*s);
                out += '\n';
            }
        }
    }
    return out;
}

// An area the stage does not have gives an empty string.
std::string Board_Dump_Kinds(const Stage& stage, int a) {
    std::string out;
    const Area* area = stage.Get_Area(a);
    if (!area) return out;
    for (int col = MAP_COLS - 1; col >= 0; --col) {
        for (int row = 0; row < MAP_ROWS; ++row) {
            const Slot* s = area->Get_Slot(static_cast<uint8_t>(col), static_cast<uint8_t>(row), true);
            char cell[8];
            if (s->Get_Use() != 1) {
                // Each entry is padded to four characters, so the columns line up for kinds of one
                // to three digits.
                std::snprintf(cell, sizeof cell, "%4s", ".");
            } else if (!s->Get_Block()) {
                std::snprintf(cell, sizeof cell, "%4s", "_");
            } else {
                std::snprintf(cell, sizeof cell, "%4d", s->Get_Block()->Get_Kind());
            }
            out += cell;
        }
        out += '\n';
    }
    return out;
}
