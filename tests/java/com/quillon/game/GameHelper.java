package com.quillon.game;

/** The host's game-service helper: two of the game's callbacks live here. */
public class GameHelper {
    static {
        System.loadLibrary("quillon_jni");
    }

    public static native void GooglePlayConnectFinish(int result);
    public static native void GooglePlayDisconnectFinish(int result);
}
