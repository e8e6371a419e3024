// The native callbacks, exported under the JNI names of the host activity class and of its
// game-service helper (both fixed at build time). Each reads its Java arguments with their
// bounds and passes them to the plain entry points of Native_Callback.h.
#include <jni.h>

#include <string>
#include <vector>

#include "Jni_Host.h"
#include "Jni_Text.h"
#include "Native_Callback.h"

#ifndef QUILLON_JNI_ACTIVITY
#error "QUILLON_JNI_ACTIVITY must name the JNI prefix of the host activity class"
#endif
#ifndef QUILLON_JNI_HELPER
#error "QUILLON_JNI_HELPER must name the JNI prefix of the game-service helper class"
#endif

// Pasting with ## does not expand its operands, so the second macro is needed to turn the prefix
// macro into its value first. With a prefix of Java_a_B, ACTIVITY(SetPost) becomes
// Java_a_B_SetPost.
#define QUILLON_JNI_JOIN2(prefix, name) prefix##_##name
#define QUILLON_JNI_JOIN(prefix, name) QUILLON_JNI_JOIN2(prefix, name)
#define ACTIVITY(name) QUILLON_JNI_JOIN(QUILLON_JNI_ACTIVITY, name)
#define HELPER(name) QUILLON_JNI_JOIN(QUILLON_JNI_HELPER, name)

namespace {

// Enough of any string to tell whether it passes the longest bound (255 bytes).
const jsize kTextUnits = 1024;

// Keeps a Java null apart from an empty string: c_str() returns nullptr for the first and "" for
// the second. The pointer belongs to `text` and is valid only while this object lives.
struct Text_Arg {
    bool null = true;
    std::string text;
    const char* c_str() const { return null ? nullptr : text.c_str(); }
};

// Copies the UTF-16 units into a local buffer and converts them, so there is no Java memory to
// release. GetStringUTFChars would give modified UTF-8, which writes characters above U+FFFF as
// two three-byte halves. A failed read returns an empty text that is not null.
Text_Arg Read_Text(JNIEnv* env, jstring s) {
    Text_Arg out;
    if (!s) return out;
    out.null = false;
    const jsize n = env->GetStringLength(s);
    // Of 1500 units 1024 are read; if the last of those is 0xD83D, the first half of a pair, only
    // 1023 are converted.
    jsize take = n < kTextUnits ? n : kTextUnits;
    // The extra unit keeps the vector from being empty when the string is.
    std::vector<jchar> units(static_cast<size_t>(take) + 1);
    if (take > 0) env->GetStringRegion(s, 0, take, units.data());
    // Few JNI functions may be called while an exception is pending, so it is cleared before the
    // caller reads its next argument.
    if (Jni_Clear_Exception(env, "reading a string")) return out;
    // A pair cut by the read limit would become U+FFFD; leave its first half out instead.
    if (take < n && take > 0 && units[take - 1] >= 0xD800 && units[take - 1] <= 0xDBFF) --take;
    out.text = Utf16_To_Utf8(units.data(), static_cast<size_t>(take));
    return out;
}

// Copies at most ARRAY_MAX elements. A null array, an empty one and a failed read all come back as
// an empty vector, so the receiver sees a count of 0 for each.
std::vector<int32_t> Read_Ints(JNIEnv* env, jintArray a) {
    std::vector<int32_t> out;
    if (!a) return out;
    const jsize n = env->GetArrayLength(a);
    const jsize max = static_cast<jsize>(Native_Callback::ARRAY_MAX);
    const jsize take = n < max ? n : max;
    out.resize(static_cast<size_t>(take));
    if (take > 0) env->GetIntArrayRegion(a, 0, take, reinterpret_cast<jint*>(out.data()));
    // Drops the zeros that resize put in, which would otherwise pass for values from the host.
    if (Jni_Clear_Exception(env, "reading an int array")) out.clear();
    return out;
}

}  // namespace

namespace nc = Native_Callback;

extern "C" {

// C linkage keeps the name unmangled, so the VM can find the function by it. This callback and the
// next belong to the helper class and take its prefix.
JNIEXPORT void JNICALL HELPER(GooglePlayConnectFinish)(JNIEnv*, jobject, jint result) { nc::GooglePlayConnectFinish(result); }

JNIEXPORT void JNICALL HELPER(GooglePlayDisconnectFinish)(JNIEnv*, jobject, jint result) {
    nc::GooglePlayDisconnectFinish(result);
}

JNIEXPORT void JNICALL ACTIVITY(InAppBillingResult)(JNIEnv*, jobject, jint result) { nc::InAppBillingResult(result); }

JNIEXPORT void JNICALL ACTIVITY(ContryKr)(JNIEnv*, jobject, jint kind) { nc::ContryKr(kind); }

// The temporary lives until the end of the full expression, so the pointer holds during the call
// and dangles afterwards; a receiver that keeps the text has to copy it.
JNIEXPORT void JNICALL ACTIVITY(LanguageMy)(JNIEnv* env, jobject, jstring code) { nc::LanguageMy(Read_Text(env, code).c_str()); }

JNIEXPORT void JNICALL ACTIVITY(StorageDirectory)(JNIEnv* env, jobject, jstring path) {
    nc::StorageDirectory(Read_Text(env, path).c_str());
}

JNIEXPORT void JNICALL ACTIVITY(cppPriceSet)(JNIEnv* env, jobject, jstring p0, jstring p1, jstring p2, jstring p3, jstring p4,
                                             jstring special, jstring premium) {
    // The array keeps all seven texts alive through the call below. Its order must match the
    // parameters: 0 to 4 are the numbered prices, 5 is special and 6 is premium.
    const Text_Arg t[7] = {Read_Text(env, p0), Read_Text(env, p1),      Read_Text(env, p2),     Read_Text(env, p3),
                           Read_Text(env, p4), Read_Text(env, special), Read_Text(env, premium)};
    nc::cppPriceSet(t[0].c_str(), t[1].c_str(), t[2].c_str(), t[3].c_str(), t[4].c_str(), t[5].c_str(), t[6].c_str());
}

JNIEXPORT void JNICALL ACTIVITY(SetPlayer)(JNIEnv* env, jobject, jint index, jstring name, jstring userId, jint stage,
                                           jintArray scores) {
    const Text_Arg n = Read_Text(env, name), id = Read_Text(env, userId);
    const std::vector<int32_t> s = Read_Ints(env, scores);
    // data() may be null for an empty vector, so the count passed with it has to decide whether
    // anything is read.
    nc::SetPlayer(index, n.c_str(), id.c_str(), stage, s.data(), s.size());
}

JNIEXPORT void JNICALL ACTIVITY(cppfacebooksignresult)(JNIEnv*, jobject, jint result) { nc::cppfacebooksignresult(result); }

JNIEXPORT void JNICALL ACTIVITY(cppfacebookOutresult)(JNIEnv*, jobject, jint result) { nc::cppfacebookOutresult(result); }

JNIEXPORT void JNICALL ACTIVITY(LoadJNI)(JNIEnv* env, jobject, jint stage, jint booster1, jint booster2, jint booster3,
                                         jint item1, jint item2, jint item3, jint item4, jint jewels, jint hearts, jstring text1,
                                         jstring text2, jintArray ranks, jintArray scores) {
    const Text_Arg t1 = Read_Text(env, text1), t2 = Read_Text(env, text2);
    // Each array is read and bounded by itself, so the two lengths can differ and each goes on
    // with its own count.
    const std::vector<int32_t> r = Read_Ints(env, ranks), s = Read_Ints(env, scores);
    nc::LoadJNI(stage, booster1, booster2, booster3, item1, item2, item3, item4, jewels, hearts, t1.c_str(), t2.c_str(), r.data(),
                r.size(), s.data(), s.size());
}

JNIEXPORT void JNICALL ACTIVITY(RecvEvent)(JNIEnv*, jobject, jint result) { nc::RecvEvent(result); }

JNIEXPORT void JNICALL ACTIVITY(SetPost)(JNIEnv* env, jobject, jint index, jstring userId, jint type) {
    nc::SetPost(index, Read_Text(env, userId).c_str(), type);
}

// A null from the host reaches the receiver as nullptr, distinct from an empty text.
JNIEXPORT void JNICALL ACTIVITY(cppPast)(JNIEnv* env, jobject, jstring text) { nc::cppPast(Read_Text(env, text).c_str()); }

// The host declares these; whatever it passes is not read.
JNIEXPORT void JNICALL ACTIVITY(TestSignIn)(JNIEnv*, jobject) { nc::TestSignIn(); }
// The short JNI name carries no argument types, so the VM can bind these by name whatever
// parameters the host declares.
JNIEXPORT void JNICALL ACTIVITY(UIWaitingRoom)(JNIEnv*, jobject) { nc::UIWaitingRoom(); }
JNIEXPORT void JNICALL ACTIVITY(MultiStart)(JNIEnv*, jobject) { nc::MultiStart(); }
JNIEXPORT void JNICALL ACTIVITY(Recv)(JNIEnv*, jobject) { nc::Recv(); }
JNIEXPORT void JNICALL ACTIVITY(recvGameOut)(JNIEnv*, jobject) { nc::recvGameOut(); }
JNIEXPORT void JNICALL ACTIVITY(OtherName)(JNIEnv*, jobject) { nc::OtherName(); }
JNIEXPORT void JNICALL ACTIVITY(ContryMy)(JNIEnv*, jobject) { nc::ContryMy(); }
JNIEXPORT void JNICALL ACTIVITY(InterstitialAdClose)(JNIEnv*, jobject) { nc::InterstitialAdClose(); }
JNIEXPORT void JNICALL ACTIVITY(cppOKtoGiveV4VCReward)(JNIEnv*, jobject) { nc::cppOKtoGiveV4VCReward(); }

}  // extern "C"
