#include "Status_Flags.h"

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
