/*
 * Turns game requests into a Java method name, a JNI signature and an argument list, and passes
 * them to the installed Host_Activity. Most go through the local Call and discard what comes back;
 * the yes-or-no queries look at both found and value. Login and purchase first check that the
 * method exists, because they change shared state that a later answer is expected to settle.
 */
#include "Host_Call.h"

#include <vector>

#include "Host_Activity.h"
#include "Info.h"
#include "Purchase_Ledger.h"
#include "Status_Flags.h"
#include "engine/log.h"

namespace {

using Kind = Host_Activity::Call_Kind;
// gsSaveJNI reads this many entries from the arrays Info::Push_Save sizes by STAGE_COUNT, so this
// must not be the larger of the two.
constexpr int kStages = 420;

// With no host the result has found false and value 0, just as for a method that could not be
// found, so callers need only one test.
Host_Return Call(Kind kind, const char* method, const char* sig, const std::vector<Host_Arg>& args = {}) {
    Host_Activity* host = Get_Host_Activity();
    if (!host) return {};
    return host->Call(kind, method, sig, args);
}

void Static_Void(const char* method) { Call(Kind::Static, method, "()V"); }
void Instance_Void(const char* method) { Call(Kind::Instance, method, "()V"); }
// A null text reaches the host as an empty string, because Host_Arg::Text replaces it.
void Static_Text(const char* method, const char* text) {
    Call(Kind::Static, method, "(Ljava/lang/String;)V", {Host_Arg::Text(text)});
}

}  // namespace

void Call_Google_Home() { Static_Void("CallGoogleHome"); }
void Call_Shop_View() { Static_Void("CallShopView"); }
void Fan_Page_View() { Static_Void("FanPageView"); }
void Share_View() { Static_Void("ShareView"); }
void Review_View() { Static_Void("ReviewView"); }
void Toast(const char* text) { Static_Text("MessageShow", text); }
void Get_ClipBoard() { Instance_Void("GetText"); }

void Google_Init() { Static_Void("GoogleInit"); }
void Google_AutoLogIn() { Instance_Void("GoogleAutoLogIn"); }

bool Google_Is_Signed() {
    // Only exactly 1 counts as signed in; with no host or no such method the answer is no.
    Host_Return r = Call(Kind::Static, "GoogleIsSigned", "()I");
    return r.found && r.value == 1;
}

void Google_LogIn() { Static_Void("GoogleLogIn"); }
void Google_LogOut() { Static_Void("GoogleLogOut"); }
void ReaderBoard_Send_Stage(const char* stage) { Static_Text("SendReaderBoardStage", stage); }
void ReaderBoard_Send_Score(const char* score) { Static_Text("SendReaderBoardScore", score); }
void ReaderBoard_Show() { Instance_Void("ShowReaderBoard"); }

void Achievement_Send_ID(const char* id) {
    // The identifier is a setting; the log only says that one was sent.
    eng::log("===>> Achievement_Send_ID");
    Static_Text("SendAchievementBoardID", id);
}

void Achievement_Show() { Instance_Void("ShowAchievementBoard"); }

bool isGSAvailableJNI() {
    Host_Return r = Call(Kind::Static, "isGSAvailable", "()Z");
    return r.found && r.value != 0;
}

void gsCloudSyncJNI() { Static_Void("gsCloudSync"); }

void gsSaveJNI(int stage, int booster1, int booster2, int booster3, int item1, int item2, int item3, int item4, int jewels,
               int hearts, const char* text1, const char* text2, const int32_t* ranks, const int32_t* scores) {
    std::vector<Host_Arg> args = {
        Host_Arg::Int(stage),  Host_Arg::Int(booster1), Host_Arg::Int(booster2), Host_Arg::Int(booster3),
        Host_Arg::Int(item1),  Host_Arg::Int(item2),    Host_Arg::Int(item3),    Host_Arg::Int(item4),
        Host_Arg::Int(jewels), Host_Arg::Int(hearts),   Host_Arg::Text(text1),   Host_Arg::Text(text2),
    };
    // Always exactly 420 of each, zeros where the caller gave nothing.
    std::vector<int32_t> r(kStages, 0), s(kStages, 0);
    // A pointer that is not null must have 420 readable entries; nothing here can check its
    // length.
    if (ranks) r.assign(ranks, ranks + kStages);
    if (scores) s.assign(scores, scores + kStages);
    // Host_Arg::Ints copies the values, so the caller's arrays need not outlive this function.
    args.push_back(Host_Arg::Ints(r.data(), kStages));
    args.push_back(Host_Arg::Ints(s.data(), kStages));
    // The order of args has to follow this signature: ten ints, two strings, two int arrays. A
    // change to one needs the same change to the other.
    Call(Kind::Static, "SaveJNI", "(IIIIIIIIIILjava/lang/String;Ljava/lang/String;[I[I)V", args);
}

void gsMsgGetListJNI() { Static_Void("gsMsgGetList"); }
void gsMsgSendHeartJNI(const char* userId) { Static_Text("gsMsgSendHeart", userId); }
void gsMsgSendRequestJNI(const char* userId) { Static_Text("gsMsgSendRequest", userId); }
void gsMsgReplyRequestJNI(const char* userId) { Static_Text("gsMsgReplyRequest", userId); }

void gsMsgRemoveJNI(const char* postId, int type) {
    Call(Kind::Static, "gsMsgRemove", "(Ljava/lang/String;I)V", {Host_Arg::Text(postId), Host_Arg::Int(type)});
}

void gsFBLoginJNI() {
    Host_Activity* host = Get_Host_Activity();
    if (!host || !host->Has_Method(Kind::Static, "initFacebook", "()V")) return;
    // Cleared before the call, so an answer that comes in during it is not wiped. Without the
    // method the flag keeps its value, since no answer would follow.
    g_GameSparks_Finish = 0;
    host->Call(Kind::Static, "initFacebook", "()V", {});
}

void fbLogoutJNI() { Static_Void("fbLogout"); }

bool IsFaceBook() {
    Host_Return r = Call(Kind::Static, "IsFaceBook", "()Z");
    // A host without the method counts as signed in.
    bool signedIn = !r.found || r.value != 0;
    eng::log("===>> IsFaceBook : %d", signedIn ? 1 : 0);
    // Info::Save depends on this answer: while it is true, the push to the backend waits until the
    // copies have been compared.
    return signedIn;
}

void fbInviteJNI() { Static_Void("fbInvite"); }

void initGame() {
    eng::log("===>> initGame");
    Instance_Void("initGame");
}

void InAppBuyItem(int product) {
    Host_Activity* host = Get_Host_Activity();
    // The result names no product: remember which one was asked for, but only when someone
    // can answer.
    if (!host || !host->Has_Method(Kind::Instance, "purchaseIAB", "(I)V")) return;
    // A refused request ends here, before the store is asked. Recording comes before the call, so
    // a result that arrives during it already finds its product.
    if (!g_Purchase_Ledger.Request(product)) return;
    host->Call(Kind::Instance, "purchaseIAB", "(I)V", {Host_Arg::Int(product)});
}

void Send_EventID(const char* code) { Call(Kind::Instance, "SendEventID", "(Ljava/lang/String;)V", {Host_Arg::Text(code)}); }

// Unlike the functions above, this one calls no host: it reads the stage from the saved state.
int cppGetCurrentStageNumber() {
    int stage = g_Info.Get_Stage();
    eng::log("===>> cppGetCurrentStageNumber : %d", stage);
    return stage;
}
