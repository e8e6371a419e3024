// The JNI layer against a real JVM: a Java host class (tests/java/com/quillon/game) receives the
// game's calls, and its native methods are the game's callbacks in libquillon_jni.so, which
// holds the whole game. The JVM runs with -Xcheck:jni; the test fails on any JNI warning.
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CResource.h"
#include "Game_Settings.h"
#include "Global_Func.h"
#include "Host_Call.h"
#include "Info.h"
#include "Jni_Text.h"
#include "Purchase_Ledger.h"
#include "Status_Flags.h"
#include "engine/clock.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"

// The JVM's own allocations are never freed before exit, and it handles its own faults.
extern "C" const char* __asan_default_options() { return "detect_leaks=0:handle_segv=0:allow_user_segv_handler=1"; }

namespace {

JavaVM* g_jvm = nullptr;
// A JNIEnv is valid only on the thread it was made for, so the worker threads in these tests must
// not touch it.
JNIEnv* g_env = nullptr;  // the main thread's
jclass g_activity = nullptr;
jclass g_script = nullptr;

// Starts the JVM and loads the two Java classes before the tests run. Everything below works
// through the globals it fills.
class Jvm_Environment : public ::testing::Environment {
public:
    void SetUp() override {
        // The options hold bare pointers into these strings, so they are static to outlive this
        // function.
        static std::string classPath = std::string("-Djava.class.path=") + QUILLON_JAVA_CLASSES;
        static std::string libraryPath = std::string("-Djava.library.path=") + QUILLON_JNI_LIB_DIR;
        JavaVMOption options[3];
        options[0].optionString = const_cast<char*>(classPath.c_str());
        options[1].optionString = const_cast<char*>(libraryPath.c_str());
        options[2].optionString = const_cast<char*>("-Xcheck:jni");
        JavaVMInitArgs args;
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        // The JVM refuses to start on an option it does not know, so the JNI checking cannot be
        // dropped unnoticed.
        args.ignoreUnrecognized = JNI_FALSE;
        // The calling thread becomes the JVM's main thread, and g_env is its environment.
        ASSERT_EQ(JNI_CreateJavaVM(&g_jvm, reinterpret_cast<void**>(&g_env), &args), JNI_OK);
        // Loading the class runs its System.loadLibrary, and so JNI_OnLoad.
        jclass a = g_env->FindClass("com/quillon/game/AppActivity");
        ASSERT_FALSE(g_env->ExceptionCheck());
        ASSERT_NE(a, nullptr);
        // FindClass gives a local reference. The class is used by all later tests, so it needs a
        // global one, and the local is freed by hand because this thread never returns to Java,
        // which would free it.
        g_activity = static_cast<jclass>(g_env->NewGlobalRef(a));
        g_env->DeleteLocalRef(a);
        jclass s = g_env->FindClass("com/quillon/game/HostScript");
        ASSERT_FALSE(g_env->ExceptionCheck());
        g_script = static_cast<jclass>(g_env->NewGlobalRef(s));
        g_env->DeleteLocalRef(s);
    }
};

// The initialiser registers the environment before main runs. GoogleTest owns the object and
// deletes it.
const ::testing::Environment* const g_jvm_env = ::testing::AddGlobalTestEnvironment(new Jvm_Environment);

// Reads the UTF-16 units and converts them itself, since JNI's own UTF-8 calls use a modified form
// that writes an emoji as two three-byte halves. The extra unit keeps the buffer non-empty for an
// empty string.
std::string To_Utf8(JNIEnv* env, jstring s) {
    const jsize n = env->GetStringLength(s);
    std::vector<jchar> units(static_cast<size_t>(n) + 1);
    env->GetStringRegion(s, 0, n, units.data());
    return Utf16_To_Utf8(units.data(), static_cast<size_t>(n));
}

// Runs a static void method of a Java class; false (the exception described) when it threw.
template <class... A>
bool Run_Java(jclass cls, const char* name, const char* sig, A... args) {
    // A failed lookup leaves a Java exception pending. It must be cleared before further JNI
    // calls, or it would spoil the next test step.
    jmethodID m = g_env->GetStaticMethodID(cls, name, sig);
    if (g_env->ExceptionCheck() || !m) {
        g_env->ExceptionDescribe();
        g_env->ExceptionClear();
        return false;
    }
    // The arguments go through a C variadic call that does not check them against sig, so the
    // caller must match the signature in number and type.
    g_env->CallStaticVoidMethod(cls, m, args...);
    if (g_env->ExceptionCheck()) {
        g_env->ExceptionDescribe();
        g_env->ExceptionClear();
        return false;
    }
    return true;
}

// Fetches the calls the Java host has recorded. The tests rely on each fetch emptying the record,
// so that the next one holds only newer calls. A lookup or call that fails gives an empty list.
std::vector<std::string> Take_Calls() {
    std::vector<std::string> out;
    jmethodID m = g_env->GetStaticMethodID(g_activity, "takeCalls", "()[Ljava/lang/String;");
    if (g_env->ExceptionCheck()) return out;
    auto arr = static_cast<jobjectArray>(g_env->CallStaticObjectMethod(g_activity, m));
    if (g_env->ExceptionCheck() || !arr) return out;
    const jsize n = g_env->GetArrayLength(arr);
    for (jsize i = 0; i < n; ++i) {
        auto s = static_cast<jstring>(g_env->GetObjectArrayElement(arr, i));
        if (g_env->ExceptionCheck()) break;
        out.push_back(To_Utf8(g_env, s));
        // Freed in each round, so the number of live local references does not grow with the
        // array.
        g_env->DeleteLocalRef(s);
    }
    g_env->DeleteLocalRef(arr);
    return out;
}

// Sets what the host will answer: the number for GoogleIsSigned, the flags for isGSAvailable and
// IsFaceBook, and the name of one method that is to throw, with "" for none. The casts give the
// one-byte type that Z in the signature stands for.
void Script(int signedAnswer, bool gs, bool facebook, const char* thrower) {
    jstring t = g_env->NewStringUTF(thrower);
    ASSERT_FALSE(g_env->ExceptionCheck());
    EXPECT_TRUE(Run_Java(g_activity, "script", "(IZZLjava/lang/String;)V", signedAnswer, static_cast<jboolean>(gs),
                         static_cast<jboolean>(facebook), t));
    g_env->DeleteLocalRef(t);
}

// Answers true when the question itself fails. Callers expect false, so a broken lookup fails
// their test instead of passing it.
bool Thread_Alive(const char* name) {
    jmethodID m = g_env->GetStaticMethodID(g_script, "threadAlive", "(Ljava/lang/String;)Z");
    if (g_env->ExceptionCheck()) return true;
    jstring s = g_env->NewStringUTF(name);
    if (g_env->ExceptionCheck()) return true;
    const bool alive = g_env->CallStaticBooleanMethod(g_script, m, s);
    const bool threw = g_env->ExceptionCheck();
    g_env->DeleteLocalRef(s);
    return alive || threw;
}

// All tests share one process and one JVM, so SetUp puts the runtime, the game's globals and the
// Java host back to their start before each test.
class Jni_Test : public ::testing::Test {
protected:
    void SetUp() override {
        // Stops here when the JVM did not start; the JNI calls below would otherwise use a null
        // environment.
        ASSERT_NE(g_env, nullptr);
        eng::rt().reset();
        auto clock = std::make_unique<eng::FakeClock>();
        // The runtime owns the clock after the move. This pointer stays for Frame to advance it
        // and is valid until the runtime is reset.
        clock_ = clock.get();
        eng::rt().setClock(std::move(clock));
        // mkdtemp writes the directory's name over the X's, so this has to be a writable array.
        char dir[] = "/tmp/quillon_jni_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        eng::rt().files().setWritablePath(dir_ + "/");
        // The sink captures this fixture, so TearDown must remove it before the fixture is
        // destroyed.
        eng::setLogSink([this](const std::string& line) { logs_.push_back(line); });
        Reset_Globals();
        ASSERT_TRUE(Run_Java(g_activity, "reset", "()V"));
    }
    void TearDown() override {
        eng::setLogSink(nullptr);
        eng::rt().reset();
        std::string cmd = "rm -rf '" + dir_ + "'";
        if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", dir_.c_str());
    }
    // Moves the fake clock and the frame's delta by the same 16 ms. Callbacks queued by the host
    // take effect in here.
    void Frame() {
        clock_->advanceMillis(16);
        eng::rt().frame(0.016f);
    }
    int Log_Count(const std::string& part) const {
        int n = 0;
        // Adds the comparison's 0 or 1, so a line counts once however often it holds the text.
        for (const std::string& l : logs_) n += l.find(part) != std::string::npos;
        return n;
    }

    eng::FakeClock* clock_ = nullptr;
    std::string dir_;
    std::vector<std::string> logs_;
};

// ---- calls to the host ----

TEST_F(Jni_Test, EveryCallReachesTheHostWithItsMethodSignatureAndArguments) {
    Script(1, true, true, "");
    std::vector<int32_t> ranks(420), scores(420);
    // The values let the expected row check whole arrays by their sums: 105 rounds of 0+1+2+3 make
    // 630, and ten times the sum of 0 to 419 makes 879900.
    for (int i = 0; i < 420; ++i) ranks[i] = i % 4, scores[i] = i * 10;
    // The lambdas capture nothing, so they convert to plain function pointers. That is why every
    // row takes the two arrays, though only gsSaveJNI uses them. An expected text is the method's
    // name, its signature and its arguments, with a string followed by # and its length in
    // characters.
    const struct {
        void (*call)(const int32_t*, const int32_t*);
        const char* expected;
    } rows[] = {
        {[](const int32_t*, const int32_t*) { Call_Google_Home(); }, "CallGoogleHome ()V"},
        {[](const int32_t*, const int32_t*) { Call_Shop_View(); }, "CallShopView ()V"},
        {[](const int32_t*, const int32_t*) { Fan_Page_View(); }, "FanPageView ()V"},
        {[](const int32_t*, const int32_t*) { Share_View(); }, "ShareView ()V"},
        {[](const int32_t*, const int32_t*) { Review_View(); }, "ReviewView ()V"},
        {[](const int32_t*, const int32_t*) { Toast("Hello"); }, "MessageShow (Ljava/lang/String;)V \"Hello\"#5"},
        {[](const int32_t*, const int32_t*) { Get_ClipBoard(); }, "GetText ()V"},
        {[](const int32_t*, const int32_t*) { Google_Init(); }, "GoogleInit ()V"},
        {[](const int32_t*, const int32_t*) { Google_AutoLogIn(); }, "GoogleAutoLogIn ()V"},
        {[](const int32_t*, const int32_t*) { EXPECT_TRUE(Google_Is_Signed()); }, "GoogleIsSigned ()I"},
        {[](const int32_t*, const int32_t*) { Google_LogIn(); }, "GoogleLogIn ()V"},
        {[](const int32_t*, const int32_t*) { Google_LogOut(); }, "GoogleLogOut ()V"},
        {[](const int32_t*, const int32_t*) { ReaderBoard_Send_Stage("37"); },
         "SendReaderBoardStage (Ljava/lang/String;)V \"37\"#2"},
        {[](const int32_t*, const int32_t*) { ReaderBoard_Send_Score("123456"); },
         "SendReaderBoardScore (Ljava/lang/String;)V \"123456\"#6"},
        {[](const int32_t*, const int32_t*) { ReaderBoard_Show(); }, "ShowReaderBoard ()V"},
        {[](const int32_t*, const int32_t*) { Achievement_Send_ID("CgkIach05"); },
         "SendAchievementBoardID (Ljava/lang/String;)V \"CgkIach05\"#9"},
        {[](const int32_t*, const int32_t*) { Achievement_Show(); }, "ShowAchievementBoard ()V"},
        {[](const int32_t*, const int32_t*) { EXPECT_TRUE(isGSAvailableJNI()); }, "isGSAvailable ()Z"},
        {[](const int32_t*, const int32_t*) { gsCloudSyncJNI(); }, "gsCloudSync ()V"},
        {[](const int32_t* r, const int32_t* s) { gsSaveJNI(40, 1, 2, 3, 4, 5, 6, 7, 880, 5, "(2024.3.1)", "GIFT", r, s); },
         "SaveJNI (IIIIIIIIIILjava/lang/String;Ljava/lang/String;[I[I)V 40 1 2 3 4 5 6 7 880 5 "
         "\"(2024.3.1)\"#10 \"GIFT\"#4 int[420] 0..3 sum 630 int[420] 0..4190 sum 879900"},
        {[](const int32_t*, const int32_t*) { gsMsgGetListJNI(); }, "gsMsgGetList ()V"},
        {[](const int32_t*, const int32_t*) { gsMsgSendHeartJNI("1001"); }, "gsMsgSendHeart (Ljava/lang/String;)V \"1001\"#4"},
        {[](const int32_t*, const int32_t*) { gsMsgSendRequestJNI("1002"); },
         "gsMsgSendRequest (Ljava/lang/String;)V \"1002\"#4"},
        {[](const int32_t*, const int32_t*) { gsMsgReplyRequestJNI("1003"); },
         "gsMsgReplyRequest (Ljava/lang/String;)V \"1003\"#4"},
        {[](const int32_t*, const int32_t*) { gsMsgRemoveJNI("post-9", 2); },
         "gsMsgRemove (Ljava/lang/String;I)V \"post-9\"#6 2"},
        {[](const int32_t*, const int32_t*) { gsFBLoginJNI(); }, "initFacebook ()V"},
        {[](const int32_t*, const int32_t*) { fbLogoutJNI(); }, "fbLogout ()V"},
        {[](const int32_t*, const int32_t*) { EXPECT_TRUE(IsFaceBook()); }, "IsFaceBook ()Z"},
        {[](const int32_t*, const int32_t*) { fbInviteJNI(); }, "fbInvite ()V"},
        {[](const int32_t*, const int32_t*) { initGame(); }, "initGame ()V \"thread main\"#11"},
        {[](const int32_t*, const int32_t*) { InAppBuyItem(4); }, "purchaseIAB (I)V 4"},
        {[](const int32_t*, const int32_t*) { Send_EventID("COUPON7"); }, "SendEventID (Ljava/lang/String;)V \"COUPON7\"#7"},
    };
    for (const auto& row : rows) {
        row.call(ranks.data(), scores.data());
        const std::vector<std::string> calls = Take_Calls();
        // Exactly one call per row: a helper that calls the host twice, or not at all, stops the
        // table here and names the row.
        ASSERT_EQ(calls.size(), 1u) << row.expected;
        EXPECT_EQ(calls[0], row.expected);
    }
    EXPECT_EQ(g_GameSparks_Finish, 0);  // gsFBLoginJNI found the method and marked the wait
    EXPECT_EQ(Log_Count("JNI :"), 0);
}

TEST_F(Jni_Test, AnswersComeBackAsTheHostGaveThem) {
    // 2 is neither 1 nor 0, so code that took every non-zero answer for yes would fail here.
    Script(2, false, false, "");
    EXPECT_FALSE(Google_Is_Signed());  // only 1 means signed in
    EXPECT_FALSE(isGSAvailableJNI());
    EXPECT_FALSE(IsFaceBook());
    Script(1, true, true, "");
    EXPECT_TRUE(Google_Is_Signed());
    EXPECT_TRUE(isGSAvailableJNI());
    EXPECT_TRUE(IsFaceBook());
}

TEST_F(Jni_Test, MissingMethodsOrClassGiveTheDefaults) {
    static int run = 0;  // a class never asked for before, also under --gtest_repeat
    const std::string missing = "com/quillon/game/NoSuchActivity" + std::to_string(++run);
    // The first class exists but lacks the methods, the second does not exist at all. Both must
    // end in the same defaults.
    for (const char* cls : {"com/quillon/game/EmptyActivity", missing.c_str()}) {
        Get_Game_Settings().Host_Activity_Class = cls;
        g_GameSparks_Finish = 1;
        EXPECT_FALSE(Google_Is_Signed()) << cls;
        EXPECT_FALSE(isGSAvailableJNI()) << cls;
        // The default here is true, unlike the two above.
        EXPECT_TRUE(IsFaceBook()) << cls;
        gsFBLoginJNI();
        // Had the method been found, this would be 0 and the game would wait for a result. It
        // stays 1 because no host is there to send one.
        EXPECT_EQ(g_GameSparks_Finish, 1) << cls;
        Toast("x");
        Get_ClipBoard();
        initGame();
        InAppBuyItem(1);
        // With no host to sell anything, the purchase must not stay open, or a later result could
        // be credited to it.
        EXPECT_EQ(g_Purchase_Ledger.Outstanding(), Purchase_Ledger::NONE) << cls;
        // Null arrays are passed on purpose; with no method to call, this must still return.
        gsSaveJNI(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, "", "", nullptr, nullptr);
    }
    // The recording host is another class, so nothing may have reached it.
    EXPECT_TRUE(Take_Calls().empty());
    // Each failed lookup is reported once a run.
    EXPECT_LE(Log_Count("no method IsFaceBook ()Z"), 1);
    // This name is new on each repeat, so its report must appear exactly once. The name of the
    // empty class stays the same, so a repeat may find its report already made, hence the "at
    // most" above.
    EXPECT_EQ(Log_Count("no class " + missing), 1);
}

TEST_F(Jni_Test, AMethodThatThrowsIsSurvivedAndTheNextCallWorks) {
    Script(1, true, false, "fbInvite");
    fbInviteJNI();
    // The script answers false for IsFaceBook as well as making it throw, so the true expected
    // below can only be the default.
    Script(1, true, false, "IsFaceBook");
    EXPECT_TRUE(IsFaceBook());  // a failed call gives the default
    Share_View();
    const std::vector<std::string> calls = Take_Calls();
    // The host records a call before it throws, so both failed calls are in the list ahead of
    // ShareView.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2], "ShareView ()V");
    EXPECT_EQ(Log_Count("exception in fbInvite, cleared"), 1);
}

TEST_F(Jni_Test, TextsReachJavaIntactOrMadeSafe) {
    Toast("쿠폰 \xF0\x9F\x98\x80!");         // Korean, an emoji (4 bytes in UTF-8, a pair in Java)
    Toast("bad \xFF\xC0\x80 cut \xE2\x82");  // not UTF-8: each bad byte becomes U+FFFD
    Toast(nullptr);
    const std::vector<std::string> calls = Take_Calls();
    ASSERT_EQ(calls.size(), 3u);
    // The length counts characters: two Korean, a space, the emoji and the exclamation mark make
    // 5, though Java holds the emoji as two units.
    EXPECT_EQ(calls[0], "MessageShow (Ljava/lang/String;)V \"쿠폰 \xF0\x9F\x98\x80!\"#5");
    // FF, C0 and 80 are replaced one by one, and so are the two bytes left of a cut three-byte
    // character: 4 + 3 + 5 + 2 = 14 characters.
    EXPECT_EQ(calls[1],
              "MessageShow (Ljava/lang/String;)V \"bad \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD cut "
              "\xEF\xBF\xBD\xEF\xBF\xBD\"#14");
    // A null text arrives in Java as an empty string, not as null.
    EXPECT_EQ(calls[2], "MessageShow (Ljava/lang/String;)V \"\"#0");
}

TEST_F(Jni_Test, WorkerThreadIsAttachedForItsCallAndDetachedWhenItEnds) {
    // initGame is used because the host records the calling thread's name with it. On the main
    // thread that was "main"; here it is the name given when the thread was attached.
    std::thread worker([] { initGame(); });
    worker.join();
    const std::vector<std::string> calls = Take_Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], "initGame ()V \"thread quillon-native\"#21");
    // join has returned, so the native thread is over. A Java thread still alive under that name
    // would mean it was never detached.
    EXPECT_FALSE(Thread_Alive("quillon-native"));

    // Many threads at once, each attached and detached.
    std::vector<std::thread> many;
    for (int i = 0; i < 8; ++i) many.emplace_back([] { Share_View(); });
    for (std::thread& t : many) t.join();
    EXPECT_EQ(Take_Calls().size(), 8u);
    EXPECT_FALSE(Thread_Alive("quillon-native"));
}

// ---- callbacks from the host ----

TEST_F(Jni_Test, EveryCallbackSetsWhatItShouldOnTheMainThreadAtTheNextFrame) {
    // Opens a purchase of item 2, so the billing result sent by the host has something to be
    // credited to.
    g_Purchase_Ledger.Request(2);
    ASSERT_TRUE(Run_Java(g_script, "everyCallback", "()V"));
    // The environment is there at once ...
    char buf[256];
    // Language and storage path are read before any Frame, which shows they do not go through the
    // queue.
    Env_Get_Language_My(buf, sizeof buf);
    EXPECT_STREQ(buf, "zh-rTW");
    Env_Get_Storage_Path(buf, sizeof buf);
    EXPECT_STREQ(buf, "/storage/emulated/0");
    EXPECT_EQ(Env_Get_Contry_KR(), 0);
    // ... the rest waits for the main thread.
    EXPECT_EQ(g_GooglePlay_Connecting, -10);
    // These are still the values from the reset. A callback that changed game state straight away
    // would be caught here, before Frame.
    EXPECT_EQ(g_InApp_Billing_Result, -1);
    EXPECT_FALSE(g_Info.Is_SAVE_SERVER_INFO());
    EXPECT_STREQ(g_Resource.Get_Facebook_Info(3)->m_ID, "NONE");

    Frame();
    EXPECT_EQ(g_GooglePlay_Connecting, 1);
    EXPECT_EQ(g_GooglePlay_DisConnecting, 0);
    EXPECT_EQ(g_InApp_Billing_Result, 1);
    // The result carries no item number; the ledger supplies the 2 requested above.
    EXPECT_EQ(g_Purchase_Ledger.Take_Success(), 2);
    EXPECT_STREQ(g_Info.Get_Price_Item(0), "$0.99");
    EXPECT_STREQ(g_Info.Get_Price_Premium(), "₩11,000");
    const Facebook_Info* f3 = g_Resource.Get_Facebook_Info(3);
    EXPECT_STREQ(f3->m_Name, "친구 셋");
    EXPECT_STREQ(f3->m_ID, "100003");
    EXPECT_EQ(f3->m_Stage, 42);
    // 419 is the last index of the 420 stages, so a copy that stops early would show.
    EXPECT_EQ(f3->m_Score[419], 1419);
    EXPECT_STREQ(g_Resource.Get_Facebook_Info(0)->m_Name, "Me \xF0\x9F\x98\x80");
    // SetPlayer 0 signed in (-1), then the sign-in result 100 arrived after it.
    EXPECT_EQ(g_Facebook_Connecting, 100);
    EXPECT_EQ(g_GameSparks_Finish, 1);
    EXPECT_EQ(g_Facebook_DisConnecting, -1);
    ASSERT_TRUE(g_Info.Is_SAVE_SERVER_INFO());
    const Save_Server_Info& s = g_Info.Get_SAVE_SERVER_INFO();
    EXPECT_EQ(s.m_Stage, 77);
    EXPECT_EQ(s.m_Item_Special, 3);
    EXPECT_EQ(s.m_Item_Tong, 7);
    EXPECT_EQ(s.m_Jewel, 880);
    EXPECT_EQ(s.m_Heart, 4);
    EXPECT_STREQ(s.m_Text_1, "COUPON");
    EXPECT_STREQ(s.m_Text_2, "GIFT");
    EXPECT_EQ(s.m_Rank[2], 2);
    EXPECT_EQ(s.m_Rank[5], 3);  // clamped to 0..3
    EXPECT_EQ(s.m_Score[419], 5419);
    EXPECT_EQ(g_Coupon_Result, 1);
    EXPECT_EQ(g_Resource.Get_Post_Info(0)->m_Type, 2);
    EXPECT_STREQ(g_Resource.Get_Post_Info(0)->m_ID, "100003");
    EXPECT_TRUE(g_Resource.IsFinish_Post());
    EXPECT_STREQ(g_Text_Coupon, "CODE-1234");
    EXPECT_EQ(g_CHK_Coupon, 2);
}

// Interleaves two kinds of callback. The values show that the later of each kind wins, 0 over 5
// and 3 over 100; the log shows that the order also holds between the kinds.
TEST_F(Jni_Test, CallbacksAreAppliedInTheOrderTheyArrived) {
    g_Purchase_Ledger.Request(1);
    ASSERT_TRUE(Run_Java(g_activity, "RecvEvent", "(I)V", 5));
    ASSERT_TRUE(Run_Java(g_activity, "cppfacebooksignresult", "(I)V", 100));
    ASSERT_TRUE(Run_Java(g_activity, "RecvEvent", "(I)V", 0));
    ASSERT_TRUE(Run_Java(g_activity, "cppfacebooksignresult", "(I)V", 3));
    Frame();
    EXPECT_EQ(g_Coupon_Result, 0);
    EXPECT_EQ(g_Facebook_Connecting, 3);
    std::vector<std::string> order;
    for (const std::string& l : logs_) {
        if (l.find("RecvEvent") != std::string::npos || l.find("cppfacebooksignresult") != std::string::npos) order.push_back(l);
    }
    const std::vector<std::string> want = {"===>> RecvEvent : 5", "===>> cppfacebooksignresult : 100", "===>> RecvEvent : 0",
                                           "===>> cppfacebooksignresult : 3"};
    EXPECT_EQ(order, want);
}

TEST_F(Jni_Test, NullStringsAndArraysAreEmptyTextsAndZeros) {
    // Set beforehand, so the empty text below proves that the null replaced a value.
    Env_Set_Language_My("ko");
    ASSERT_TRUE(Run_Java(g_script, "nulls", "()V"));
    Frame();
    char buf[256];
    Env_Get_Language_My(buf, sizeof buf);
    EXPECT_STREQ(buf, "");
    EXPECT_STREQ(g_Resource.Get_Facebook_Info(4)->m_Name, "");
    EXPECT_STREQ(g_Resource.Get_Facebook_Info(4)->m_ID, "");
    EXPECT_EQ(g_Resource.Get_Facebook_Info(4)->m_Stage, 5);
    EXPECT_EQ(g_Info.Get_SAVE_SERVER_INFO().m_Stage, 3);
    EXPECT_EQ(g_Info.Get_SAVE_SERVER_INFO().m_Score[0], 0);
    EXPECT_EQ(g_Resource.Get_Post_Info(2)->m_Type, 1);
    EXPECT_EQ(g_CHK_Coupon, 2);
    EXPECT_STREQ(g_Text_Coupon, "");
}

// Every text arrives longer than its field. Cuts fall between characters, so a result may end
// short of the limit: a multi-byte character that would straddle the end is dropped whole instead
// of leaving half of it.
TEST_F(Jni_Test, OverLongTextsAreCutOnACharacterAtTheirBounds) {
    ASSERT_TRUE(Run_Java(g_script, "overLong", "()V"));
    Frame();
    char buf[256];
    Env_Get_Language_My(buf, sizeof buf);
    EXPECT_EQ(std::string(buf), std::string(31, 'x'));
    Env_Get_Storage_Path(buf, sizeof buf);
    EXPECT_EQ(std::string(buf), std::string(254, 'p'));
    EXPECT_EQ(std::string(g_Info.Get_Price_Item(2)), std::string(15, 'x'));
    EXPECT_EQ(std::string(g_Resource.Get_Facebook_Info(6)->m_Name), std::string(62, 'n'));
    EXPECT_EQ(std::string(g_Resource.Get_Facebook_Info(6)->m_ID), std::string(63, 'x'));
    EXPECT_EQ(std::string(g_Info.Get_SAVE_SERVER_INFO().m_Text_1), std::string(15, 'x'));
    EXPECT_EQ(std::string(g_Info.Get_SAVE_SERVER_INFO().m_Text_2), std::string(14, 't'));
    EXPECT_EQ(std::string(g_Resource.Get_Post_Info(5)->m_ID), std::string(63, 'x'));
    EXPECT_STREQ(g_Text_Coupon, "");  // 64 bytes: too long for the clipboard field
    // The clipboard text is dropped, not cut, but the game is still told that the answer has come.
    EXPECT_EQ(g_CHK_Coupon, 2);
}

// Java arrays may be shorter or longer than the 420 entries the game keeps; these are the two
// sides of that bound.
TEST_F(Jni_Test, ArraysOfTenAndOfAThousand) {
    ASSERT_TRUE(Run_Java(g_script, "arrays", "(I)V", 10));
    Frame();
    const Save_Server_Info& s = g_Info.Get_SAVE_SERVER_INFO();
    EXPECT_EQ(s.m_Score[9], 109);
    // Entries the short array does not reach must be zero, not left over from earlier data.
    for (int i = 10; i < 420; ++i) {
        ASSERT_EQ(s.m_Rank[i], 0) << i;
        ASSERT_EQ(s.m_Score[i], 0) << i;
    }
    EXPECT_EQ(g_Resource.Get_Facebook_Info(7)->m_Score[9], 10);
    EXPECT_EQ(g_Resource.Get_Facebook_Info(7)->m_Score[10], 0);

    ASSERT_TRUE(Run_Java(g_script, "arrays", "(I)V", 1000));
    Frame();
    // Only the first 420 of the thousand are taken: the last one kept is 100 + 419 = 519, and for
    // the friend 419 + 1 = 420.
    EXPECT_EQ(g_Info.Get_SAVE_SERVER_INFO().m_Score[419], 519);
    EXPECT_EQ(g_Resource.Get_Facebook_Info(7)->m_Score[419], 420);
}

TEST_F(Jni_Test, CallbacksFromManyJavaThreadsAtOnce) {
    ASSERT_TRUE(Run_Java(g_script, "fromThreads", "(II)V", 6, 150));
    Frame();
    // Starts at -1 so that the first number expected from each thread is 0.
    std::vector<int> last(6, -1);
    int seen = 0;
    for (const std::string& l : logs_) {
        int v = 0;
        if (std::sscanf(l.c_str(), "===>> RecvEvent : %d", &v) != 1) continue;
        // Each number is thread * 1000 + count: 3007 is thread 3's eighth callback and must follow
        // its 3006. The order is checked within a thread only, as the threads may mix freely.
        EXPECT_EQ(v % 1000, last[v / 1000] + 1);
        last[v / 1000] = v % 1000;
        ++seen;
    }
    // Together with the check above, this shows that no callback was lost or applied twice.
    EXPECT_EQ(seen, 6 * 150);
    for (int t = 0; t < 6; ++t) {
        // Each thread writes its own friend slot, from 1 to 6, so the last of its 150 callbacks
        // must be the one left.
        const Facebook_Info* f = g_Resource.Get_Facebook_Info(1 + t);
        EXPECT_EQ(f->m_Stage, 149) << t;
        EXPECT_EQ(f->m_Score[0], 149) << t;
    }
    char buf[32];
    Env_Get_Language_My(buf, sizeof buf);
    // Either thread's text may come last, but a mixture of the two would mean that a write was
    // seen half done.
    EXPECT_TRUE(std::string(buf) == "ko" || std::string(buf) == "ja") << buf;
}

TEST_F(Jni_Test, PurchaseResultsThroughTheHostAreCreditedAsAsked) {
    g_InApp_Billing_Result = 0;
    // Unlike the direct InAppBuyItem, this takes the game's own way to buy, which must both open
    // the purchase in the ledger and reach the host.
    InApp_Buy(6);
    EXPECT_EQ(Take_Calls(), std::vector<std::string>{"purchaseIAB (I)V 6"});
    ASSERT_TRUE(Run_Java(g_activity, "InAppBillingResult", "(I)V", 1));
    ASSERT_TRUE(Run_Java(g_activity, "InAppBillingResult", "(I)V", 1));  // sent twice
    Frame();
    EXPECT_EQ(g_InApp_Billing_Result, 1);
    EXPECT_EQ(g_Purchase_Ledger.Take_Success(), 6);
    // The first take used up the only credit. The repeated result found no open purchase, so it
    // was logged and dropped and item 6 is not given twice.
    EXPECT_EQ(g_Purchase_Ledger.Take_Success(), Purchase_Ledger::NONE);
    EXPECT_EQ(Log_Count("with no purchase outstanding, dropped"), 1);
}

TEST_F(Jni_Test, EmptyCallbacksAreExportedAndDoNothing) {
    // A native method absent from the library would throw when Java calls it, and Run_Java would
    // return false.
    ASSERT_TRUE(Run_Java(g_activity, "runEmpty", "()V"));
    Frame();
    // Both values are still those of the reset, so the empty callbacks queued no change for the
    // frame.
    EXPECT_EQ(g_Coupon_Result, -10);
    EXPECT_EQ(g_InApp_Billing_Result, -1);
}

}  // namespace
