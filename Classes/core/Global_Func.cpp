/*
 * Holds shared globals and the small helpers around them. The two frame clocks run through one
 * routine, Delta, with a previous reading of their own each, and both obey the common g_Resume
 * flag. Reset_Globals puts back the values defined here and asks the other subsystems to drop
 * theirs. Make_Popup decorates a panel and Vec2Angle is plain arithmetic, while the purchase and
 * sign-in functions lead on to the host calls and the status flags.
 */
#include "Global_Func.h"

#include <cmath>
#include <cstring>

#include "Atomic_File.h"
#include "Board_Globals.h"
#include "CResource.h"
#include "GAME_TEXT.h"
#include "Game_Settings.h"
#include "Host_Call.h"
#include "Info.h"
#include "Popup_Coupon.h"
#include "Purchase_Flow.h"
#include "Purchase_Ledger.h"
#include "Scene_Main.h"
#include "Scene_Stage.h"
#include "Stage_Effects.h"
#include "Status_Flags.h"
#include "UUID.h"
#include "engine/clock.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/sprite.h"

// The saved state exists before launch; this file's static initialiser builds it.
Info g_Info;

char g_STR_TEMP[256];

bool g_Music = false;
bool g_Resume = false;
bool g_Resume_Heart = false;

int g_Match_Move_DEV = 0;
int g_Match_Stage_DEV = 0;

namespace {
uint32_t g_Tic_Time_Old = 0;
uint32_t g_Slide_Tic_Time_Old = 0;
bool g_Tic_Started = false;
bool g_Slide_Tic_Started = false;

// Frame time comes from the monotonic clock, so moving the device clock never gives a
// negative or a huge frame; 32-bit millisecond readings wrap and only differences count.
uint32_t Millis() { return static_cast<uint32_t>(static_cast<uint64_t>(eng::rt().clock().monotonicMicros() / 1000)); }

// Gives the seconds since the reading kept in old, then replaces that reading. The first call
// after a start or a reset has nothing to compare with and gives 0.
float Delta(uint32_t& old, bool& started) {
    uint32_t now = Millis();
    float result = 0;
    // Unsigned subtraction survives the wrap: from 4294967290 to 10 is 16 ms, so the result is
    // 0.016.
    if (started) result = static_cast<float>(static_cast<uint32_t>(now - old)) * 0.001f;
    old = now;
    started = true;
    // old already holds the new reading, so the time spent away does not turn up in this clock's
    // next call either.
    if (g_Resume) {
        result = 0;
        g_Resume = false;
    }
    return result;
}
}  // namespace

// A blank line and the end of the text both give an empty output; comparing *pos with length tells
// them apart. For "ab\r\ncd" the first call gives "ab" and moves *pos to 4.
void g_Get_Line(const char* text, size_t length, size_t* pos, char* out, size_t outSize) {
    if (!out || outSize == 0) return;
    std::memset(out, 0, outSize);
    if (!text || !pos || *pos >= length) return;
    size_t p = *pos;
    size_t n = 0;
    while (p < length && text[p] != '\r') {
        // One byte is held back for the terminator that memset already wrote: with outSize 4,
        // "abcdef" gives "abc".
        if (n + 1 < outSize) out[n++] = text[p];
        ++p;
    }
    if (p < length && text[p] == '\r') {
        ++p;
        if (p < length && text[p] == '\n') ++p;
    }
    *pos = p;
}

// As with strtok_r, pass the line first and null afterwards, with the same save; the tabs that end
// fields are overwritten.
char* g_Next_Field(char* line, char** save) { return strtok_r(line, "\t", save); }

const char g_Legal_Notice[] = "(C) Quorvan. All rights reserved.";

std::string g_Get_File_Path(const char* name) { return eng::rt().files().writablePath() + (name ? name : ""); }

std::string g_Get_Storage_Path(const char* name) {
    char path[sizeof g_Storage_Path];
    Env_Get_Storage_Path(path, sizeof path);
    return std::string(path) + (name ? name : "");
}

float Get_Time_Delta() { return Delta(g_Tic_Time_Old, g_Tic_Started); }

float Get_Slide_Time_Delta() { return Delta(g_Slide_Tic_Time_Old, g_Slide_Tic_Started); }

void Reset_Time_Delta() {
    g_Tic_Time_Old = g_Slide_Tic_Time_Old = 0;
    g_Tic_Started = g_Slide_Tic_Started = false;
    g_Resume = false;
}

void Reset_Globals() {
    g_Info = Info();
    g_Resource.Reset();
    g_TEXT.Clear();
    g_Purchase_Ledger.Reset();
    Reset_Game_Settings();
    Reset_Status_Flags();
    Reset_Board_Globals();  // g_Match_Move_DEV and g_MUSIC_TYPE with them
    Reset_Time_Delta();     // g_Resume with the clocks
    std::memset(g_STR_TEMP, 0, sizeof g_STR_TEMP);
    g_Music = g_Resume_Heart = false;
    g_Match_Stage_DEV = 0;
    g_nSeed = 0;
    g_Google_Once = 0;
    g_pScene_Stage = nullptr;
    g_SOUND_TARGET_STAR = 0;
    Popup_Coupon::Forget_Request();
    Purchase_Flow::Forget_Wait();
    Atomic_File_Set_Fault_Hook(nullptr);
}

void Make_Popup(eng::Node* panel, int32_t type) {
    if (!panel) return;
    eng::Sprite* left = eng::Sprite::withFrame("window_left.png");
    eng::Sprite* right = eng::Sprite::withFrame("window_right.png");
    eng::Sprite* top = eng::Sprite::withFrame("window_top.png");
    eng::Sprite* bottom = eng::Sprite::withFrame("window_bottom.png");
    struct Layout {
        eng::Vec2 top, left, right, bottom;
        float sideScale;
    };
    static const Layout kLayouts[3] = {
        {{210, 337}, {-10, 140}, {430, 140}, {210, -15}, 1.0f},
        {{210, 540}, {-10, 245}, {430, 245}, {210, -15}, 1.8f},
        {{210, 435}, {-10, 188}, {430, 188}, {210, -20}, 1.4f},
    };
    // The type is also the index into the table, so this test has to come before the lookup. With
    // the sides anchored at their outer edges, x = -10 and x = 430 make the frame stand 10 units
    // beyond the panel left and right.
    if (type >= 0 && type <= 2) {
        const Layout& l = kLayouts[type];
        left->setAnchor(0, 0.5f);
        right->setAnchor(1, 0.5f);
        top->setAnchor(0.5f, 1);
        bottom->setAnchor(0.5f, 0);
        top->setPosition(l.top);
        left->setPosition(l.left);
        right->setPosition(l.right);
        bottom->setPosition(l.bottom);
        left->setScaleY(l.sideScale);
        right->setScaleY(l.sideScale);
    }
    panel->addChild(left);
    panel->addChild(right);
    panel->addChild(top);
    panel->addChild(bottom);
}

float Vec2Angle(eng::Vec2 a, eng::Vec2 b) {
    // Rounding can push the product of two unit vectors past 1; acos would give NaN.
    float dot = a.x * b.x + a.y * b.y;
    if (dot > 1) dot = 1;
    if (dot < -1) dot = -1;
    float angle = std::acos(dot) * 57.29578f;
    // acos cannot tell the side, the sign of the cross product can: from (1, 0) to (0, 1) turn is
    // -1 and the result 90; to (0, -1) turn is 1 and the result 360 - 90 = 270.
    float turn = -(a.x * b.y - a.y * b.x);
    eng::log("===>> Vec2Angle turn : %f, angle : %f", turn, angle);
    return turn > 0 ? 360.0f - angle : angle;
}

void InApp_Buy(int32_t product) {
    if (product < 0 || product > 6) {
        eng::log("===>> InApp_Buy : no such product %d", product);
        return;
    }
    InAppBuyItem(product);
}

void iosfacebooksignresult(int32_t result) {
    eng::log("===>> iosfacebooksignresult : %d", result);
    g_Facebook_Connecting = result;
    // Result 100 leaves the finish flag alone, so a login begun by gsFBLoginJNI still counts as
    // running; any other result ends it.
    if (result != 100) g_GameSparks_Finish = 1;
}
