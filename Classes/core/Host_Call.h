// The game's calls to its host activity. Each returns at once; answers arrive later through
// the native callbacks and the status flags (Status_Flags.h).
#pragma once

#include <cstdint>

// Store pages, sharing, reviews, messages, clipboard
void Call_Google_Home();
void Call_Shop_View();
void Fan_Page_View();
void Share_View();
void Review_View();
void Toast(const char* text);
void Get_ClipBoard();

// Platform game service
void Google_Init();
void Google_AutoLogIn();
bool Google_Is_Signed();
void Google_LogIn();
void Google_LogOut();
void ReaderBoard_Send_Stage(const char* stage);
void ReaderBoard_Send_Score(const char* score);
void ReaderBoard_Show();
void Achievement_Send_ID(const char* id);
void Achievement_Show();

// Game backend
bool isGSAvailableJNI();
void gsCloudSyncJNI();
void gsSaveJNI(int stage, int booster1, int booster2, int booster3, int item1, int item2, int item3, int item4, int jewels,
               int hearts, const char* text1, const char* text2, const int32_t* ranks /*420*/, const int32_t* scores /*420*/);
void gsMsgGetListJNI();
void gsMsgSendHeartJNI(const char* userId);
void gsMsgSendRequestJNI(const char* userId);
void gsMsgReplyRequestJNI(const char* userId);
void gsMsgRemoveJNI(const char* postId, int type);

// Social network
void gsFBLoginJNI();
void fbLogoutJNI();
bool IsFaceBook();
void fbInviteJNI();

// Game start, purchases, coupons
void initGame();
void InAppBuyItem(int product);
void Send_EventID(const char* code);

int cppGetCurrentStageNumber();
