// Program-wide status flags: a scene sets a pending value and calls the host; a native
// callback stores the answer on the main thread; the scene polls it each frame.
#pragma once

#include <cstddef>
#include <cstdint>

extern int g_InApp_Billing_Result;      // -1 idle, 0 requested, 1 success, 2 failure
extern int g_GooglePlay_Connecting;     // -10 idle, -1 requested, >= 0 answer (1 signed in)
extern int g_GooglePlay_DisConnecting;  // -10 idle, -1 requested, >= 0 answer
extern int g_Facebook_Connecting;       // -10 idle, -1 signed in, 100 backend not ready, other: failed
extern int g_Facebook_DisConnecting;    // -10 idle, -1 signed out, other: failed
extern int g_GameSparks_Finish;         // 0 sign-in pending, 1 finished or given up
extern int g_GameSparks_Wait_Count;     // backend readiness retries
extern int g_Coupon_Result;             // -10 idle, -1 requested, 1 accepted, 0 rejected
extern int g_CHK_Coupon;                // 0 idle, 1 field tapped, 2 clipboard arrived
extern char g_Text_Coupon[64];
extern int g_Contry_KR;         // 1 Korea
extern char g_Language_My[32];  // device language code, e.g. "ko", "zh-rTW"
extern char g_Storage_Path[256];

// The three environment values arrive on the host's own thread, possibly before launch;
// everyone reads and writes them through these, under one lock.
void Env_Set_Language_My(const char* code);
void Env_Get_Language_My(char* out, size_t size);
void Env_Set_Storage_Path(const char* path);
void Env_Get_Storage_Path(char* out, size_t size);
void Env_Set_Contry_KR(int kind);
int Env_Get_Contry_KR();

// Every flag and environment value above back to its start value.
void Reset_Status_Flags();
