// The host activity's answers, as plain C++ entry points: the JNI exports on the phone and the
// desktop stand-in host both call these, from any thread.
//
// Each copies its arguments at once, on the calling thread (texts cut to their bounds on a
// character boundary, arrays up to 420 elements with the missing ones 0), then hands one record
// to the main thread, which applies it before its next per-frame updates, in arrival order.
// LanguageMy, StorageDirectory and ContryKr store their value at once, under the lock that the
// readers of those values take.
//
// Texts are NUL-terminated UTF-8; null is an empty text. Arrays may be null.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Native_Callback {

const size_t ARRAY_MAX = 420;
const size_t USER_TEXT_MAX = 63;  // friend names and user ids
const size_t PRICE_MAX = 15;
const size_t SAVE_TEXT_MAX = 15;
const size_t CLIPBOARD_MAX = 63;  // longer clipboard texts arrive as an empty text

// On the host's game-service helper class.
void GooglePlayConnectFinish(int32_t result);
void GooglePlayDisconnectFinish(int32_t result);

void InAppBillingResult(int32_t result);
void ContryKr(int32_t kind);
void LanguageMy(const char* code);
void StorageDirectory(const char* path);
void cppPriceSet(const char* pack0, const char* pack1, const char* pack2, const char* pack3, const char* pack4,
                 const char* special, const char* premium);
void SetPlayer(int32_t index, const char* name, const char* userId, int32_t stage, const int32_t* scores, size_t scoreCount);
void cppfacebooksignresult(int32_t result);
void cppfacebookOutresult(int32_t result);
void LoadJNI(int32_t stage, int32_t booster1, int32_t booster2, int32_t booster3, int32_t item1, int32_t item2, int32_t item3,
             int32_t item4, int32_t jewels, int32_t hearts, const char* text1, const char* text2, const int32_t* ranks,
             size_t rankCount, const int32_t* scores, size_t scoreCount);
void RecvEvent(int32_t result);
void SetPost(int32_t index, const char* userId, int32_t type);
void cppPast(const char* text);

// Exported for the host's sake; they do nothing.
void TestSignIn();
void UIWaitingRoom();
void MultiStart();
void Recv();
void recvGameOut();
void OtherName();
void ContryMy();
void InterstitialAdClose();
void cppOKtoGiveV4VCReward();

}  // namespace Native_Callback
