/*
 * Holds the program's shared status values and gives the three environment values locked
 * accessors. The setters and getters copy whole texts under one mutex, so a reader on another
 * thread gets the old text or the new one and no mixture. The remaining flags have no lock and
 * depend on being touched from a single thread.
 */
#include "Status_Flags.h"

#include <cstring>
#include <mutex>

#include "Text_Copy.h"

int g_InApp_Billing_Result = -1;
int g_GooglePlay_Connecting = -10;
int g_GooglePlay_DisConnecting = -10;
int g_Facebook_Connecting = -10;
int g_Facebook_DisConnecting = -10;
int g_GameSparks_Finish = 0;
int g_GameSparks_Wait_Count = 0;
int g_Coupon_Result = -10;
int g_CHK_Coupon = 0;
char g_Text_Coupon[64] = {0};
int g_Contry_KR = 1;
char g_Language_My[32] = {0};
char g_Storage_Path[256] = {0};

namespace {
// Built on first use, so a call made during static initialisation still finds a constructed mutex.
std::mutex& Env_Mutex() {
    static std::mutex m;
    return m;
}
}  // namespace

void Env_Set_Language_My(const char* code) {
    std::lock_guard<std::mutex> lock(Env_Mutex());
    Copy_Text(g_Language_My, sizeof g_Language_My, code);
}

void Env_Get_Language_My(char* out, size_t size) {
    std::lock_guard<std::mutex> lock(Env_Mutex());
    Copy_Text(out, size, g_Language_My, sizeof g_Language_My);
}

void Env_Set_Storage_Path(const char* path) {
    std::lock_guard<std::mutex> lock(Env_Mutex());
    Copy_Text(g_Storage_Path, sizeof g_Storage_Path, path);
}

void Env_Get_Storage_Path(char* out, size_t size) {
    std::lock_guard<std::mutex> lock(Env_Mutex());
    Copy_Text(out, size, g_Storage_Path, sizeof g_Storage_Path);
}

void Env_Set_Contry_KR(int kind) {
    std::lock_guard<std::mutex> lock(Env_Mutex());
    g_Contry_KR = kind;
}

int Env_Get_Contry_KR() {
    std::lock_guard<std::mutex> lock(Env_Mutex());
    return g_Contry_KR;
}

void Reset_Status_Flags() {
    g_InApp_Billing_Result = -1;
    g_GooglePlay_Connecting = g_GooglePlay_DisConnecting = -10;
    g_Facebook_Connecting = g_Facebook_DisConnecting = -10;
    g_GameSparks_Finish = 0;
    g_GameSparks_Wait_Count = 0;
    g_Coupon_Result = -10;
    g_CHK_Coupon = 0;
    std::memset(g_Text_Coupon, 0, sizeof g_Text_Coupon);
    // Taken after the unlocked flags are done. The mutex is not recursive, so the values below are
    // written directly; calling an Env_Set function here would deadlock.
    std::lock_guard<std::mutex> lock(Env_Mutex());
    g_Contry_KR = 1;
    std::memset(g_Language_My, 0, sizeof g_Language_My);
    std::memset(g_Storage_Path, 0, sizeof g_Storage_Path);
}
