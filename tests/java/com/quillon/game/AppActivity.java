package com.quillon.game;

import java.util.ArrayList;
import java.util.List;

/**
 * The host activity as the JNI test sees it: every method the game calls records its name, its
 * signature and what it received; the native methods are the game's callbacks.
 */
public class AppActivity {
    static {
        System.loadLibrary("quillon_jni");
    }

    private static final List<String> calls = new ArrayList<>();
    private static final AppActivity activity = new AppActivity();

    // Scripted answers.
    static int signedAnswer = 1;
    static boolean gsAvailable = true;
    static boolean facebook = false;
    static String throwIn = "";

    public static Object getActivity() {
        return activity;
    }

    public static synchronized void reset() {
        calls.clear();
        signedAnswer = 1;
        gsAvailable = true;
        facebook = false;
        throwIn = "";
    }

    public static synchronized void script(int signed, boolean gs, boolean fb, String thrower) {
        signedAnswer = signed;
        gsAvailable = gs;
        facebook = fb;
        throwIn = thrower;
    }

    public static synchronized String[] takeCalls() {
        String[] out = calls.toArray(new String[0]);
        calls.clear();
        return out;
    }

    static String describe(Object a) {
        if (a == null) return "null";
        if (a instanceof String) {
            String s = (String) a;
            return "\"" + s + "\"#" + s.codePointCount(0, s.length());
        }
        if (a instanceof int[]) {
            int[] v = (int[]) a;
            long sum = 0;
            for (int x : v) sum += x;
            String ends = v.length == 0 ? "" : " " + v[0] + ".." + v[v.length - 1];
            return "int[" + v.length + "]" + ends + " sum " + sum;
        }
        return String.valueOf(a);
    }

    static synchronized void record(String method, String signature, Object... args) {
        StringBuilder b = new StringBuilder(method).append(' ').append(signature);
        for (Object a : args) b.append(' ').append(describe(a));
        calls.add(b.toString());
        if (method.equals(throwIn)) {
            throwIn = "";
            throw new IllegalStateException("the host failed");
        }
    }

    // ---- static, no arguments ----
    public static void CallGoogleHome() { record("CallGoogleHome", "()V"); }
    public static void CallShopView() { record("CallShopView", "()V"); }
    public static void FanPageView() { record("FanPageView", "()V"); }
    public static void ShareView() { record("ShareView", "()V"); }
    public static void ReviewView() { record("ReviewView", "()V"); }
    public static void GoogleInit() { record("GoogleInit", "()V"); }
    public static void GoogleLogIn() { record("GoogleLogIn", "()V"); }
    public static void GoogleLogOut() { record("GoogleLogOut", "()V"); }
    public static void gsCloudSync() { record("gsCloudSync", "()V"); }
    public static void gsMsgGetList() { record("gsMsgGetList", "()V"); }
    public static void initFacebook() { record("initFacebook", "()V"); }
    public static void fbLogout() { record("fbLogout", "()V"); }
    public static void fbInvite() { record("fbInvite", "()V"); }

    // ---- static, with a text ----
    public static void MessageShow(String s) { record("MessageShow", "(Ljava/lang/String;)V", s); }
    public static void SendReaderBoardStage(String s) { record("SendReaderBoardStage", "(Ljava/lang/String;)V", s); }
    public static void SendReaderBoardScore(String s) { record("SendReaderBoardScore", "(Ljava/lang/String;)V", s); }
    public static void SendAchievementBoardID(String s) { record("SendAchievementBoardID", "(Ljava/lang/String;)V", s); }
    public static void gsMsgSendHeart(String s) { record("gsMsgSendHeart", "(Ljava/lang/String;)V", s); }
    public static void gsMsgSendRequest(String s) { record("gsMsgSendRequest", "(Ljava/lang/String;)V", s); }
    public static void gsMsgReplyRequest(String s) { record("gsMsgReplyRequest", "(Ljava/lang/String;)V", s); }
    public static void gsMsgRemove(String s, int type) { record("gsMsgRemove", "(Ljava/lang/String;I)V", s, type); }

    // ---- static, with an answer ----
    public static int GoogleIsSigned() {
        record("GoogleIsSigned", "()I");
        return signedAnswer;
    }

    public static boolean isGSAvailable() {
        record("isGSAvailable", "()Z");
        return gsAvailable;
    }

    public static boolean IsFaceBook() {
        record("IsFaceBook", "()Z");
        return facebook;
    }

    public static void SaveJNI(int stage, int b1, int b2, int b3, int i1, int i2, int i3, int i4, int jewels,
                               int hearts, String text1, String text2, int[] ranks, int[] scores) {
        record("SaveJNI", "(IIIIIIIIIILjava/lang/String;Ljava/lang/String;[I[I)V", stage, b1, b2, b3, i1, i2, i3, i4,
               jewels, hearts, text1, text2, ranks, scores);
    }

    // ---- on the running activity ----
    public void GetText() { record("GetText", "()V"); }
    public void GoogleAutoLogIn() { record("GoogleAutoLogIn", "()V"); }
    public void ShowReaderBoard() { record("ShowReaderBoard", "()V"); }
    public void ShowAchievementBoard() { record("ShowAchievementBoard", "()V"); }
    public void initGame() { record("initGame", "()V", "thread " + Thread.currentThread().getName()); }
    public void purchaseIAB(int product) { record("purchaseIAB", "(I)V", product); }
    public void SendEventID(String code) { record("SendEventID", "(Ljava/lang/String;)V", code); }

    // ---- the game's callbacks ----
    public static native void InAppBillingResult(int result);
    public static native void ContryKr(int kind);
    public static native void LanguageMy(String code);
    public static native void StorageDirectory(String path);
    public static native void cppPriceSet(String p0, String p1, String p2, String p3, String p4, String special,
                                          String premium);
    public static native void SetPlayer(int index, String name, String userId, int stage, int[] scores);
    public static native void cppfacebooksignresult(int result);
    public static native void cppfacebookOutresult(int result);
    public static native void LoadJNI(int stage, int b1, int b2, int b3, int i1, int i2, int i3, int i4, int jewels,
                                      int hearts, String text1, String text2, int[] ranks, int[] scores);
    public static native void RecvEvent(int result);
    public static native void SetPost(int index, String userId, int type);
    public static native void cppPast(String text);
    public static native void TestSignIn();
    public static native void UIWaitingRoom();
    public static native void MultiStart();
    public native void Recv(byte[] data);  // what the host passes is not read
    public static native void recvGameOut();
    public static native void OtherName(String name);
    public static native void ContryMy();
    public static native void InterstitialAdClose();
    public static native void cppOKtoGiveV4VCReward(int amount);

    static void runEmpty() {
        TestSignIn();
        UIWaitingRoom();
        MultiStart();
        activity.Recv(new byte[] {1, 2, 3});
        recvGameOut();
        OtherName("x");
        ContryMy();
        InterstitialAdClose();
        cppOKtoGiveV4VCReward(5);
    }
}
