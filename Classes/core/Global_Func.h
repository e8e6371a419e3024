// Free helpers every subsystem uses: the line reader, save paths, the two frame clocks, the
// reset of every global, the popup frame, the angle between two directions and the purchase call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/types.h"

namespace eng {
class Node;
}

// A shared buffer for formatted file names, URLs and labels; write it with snprintf only.
extern char g_STR_TEMP[256];

// Life-cycle flags (set on return to the foreground).
extern bool g_Music;
extern bool g_Resume;
extern bool g_Resume_Heart;

// Developer switches, cleared at launch.
extern int g_Match_Move_DEV;
extern int g_Match_Stage_DEV;

// Takes the next line out of text held in memory: only CR ends a line (CR LF is one end),
// a lone LF is an ordinary character. The output is zero-filled and always NUL-terminated;
// the rest of a line too long for it is skipped. At the end the output is empty.
void g_Get_Line(const char* text, size_t length, size_t* pos, char* out, size_t outSize);

// Fields of a line split at runs of TAB (an empty field between two TABs does not exist).
// Works like strtok_r on the line in place.
char* g_Next_Field(char* line, char** save);

// The one-line legal notice under the title and in the options popup, in the publisher's name.
extern const char g_Legal_Notice[];

std::string g_Get_File_Path(const char* name);     // writable folder + name
std::string g_Get_Storage_Path(const char* name);  // external storage + name

// Seconds since the previous call: 0 on the first call, and for whichever of the two clocks
// is read first after a return to the foreground. Never negative.
float Get_Time_Delta();
float Get_Slide_Time_Delta();
void Reset_Time_Delta();  // forget the previous readings (tests, a new run)

// Every program-wide value of the game back to what it holds at program start: the saved state,
// the resources and texts, the purchase record, the settings, the flags of every subsystem, the
// clocks and the test hooks. What a new run starts from (tests, between cases). Two things stay:
// the host activity, which the platform installs, and the count of loading workers still
// running, which only they may change.
void Reset_Globals();

// The four frame edges of a 420-wide popup panel, for frame type 0, 1 or 2.
void Make_Popup(eng::Node* panel, int32_t type);

// Counter-clockwise angle in degrees [0, 360] from unit direction a to unit direction b.
float Vec2Angle(eng::Vec2 a, eng::Vec2 b);

// Starts a store purchase of product 0..6; the outcome arrives in g_InApp_Billing_Result.
void InApp_Buy(int32_t product);

void iosfacebooksignresult(int32_t result);
