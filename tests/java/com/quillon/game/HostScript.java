package com.quillon.game;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/** What a host sends the game, normal and hostile; the JNI test runs these and checks the game. */
public class HostScript {
    static int[] ramp(int n, int base) {
        int[] v = new int[n];
        for (int i = 0; i < n; ++i) v[i] = base + i;
        return v;
    }

    static String repeat(char c, int n) {
        char[] v = new char[n];
        Arrays.fill(v, c);
        return new String(v);
    }

    /** One of every callback, with the values a host sends. */
    public static void everyCallback() {
        GameHelper.GooglePlayConnectFinish(1);
        GameHelper.GooglePlayDisconnectFinish(0);
        AppActivity.InAppBillingResult(1);
        AppActivity.ContryKr(0);
        AppActivity.LanguageMy("zh-rTW");
        AppActivity.StorageDirectory("/storage/emulated/0");
        AppActivity.cppPriceSet("$0.99", "$1.99", "$2.99", "$3.99", "$4.99", "₩5,500", "₩11,000");
        AppActivity.SetPlayer(3, "친구 셋", "100003", 42, ramp(420, 1000));
        AppActivity.SetPlayer(0, "Me 😀", "100000", 12, ramp(420, 0));
        AppActivity.cppfacebooksignresult(100);
        AppActivity.cppfacebookOutresult(-1);
        AppActivity.LoadJNI(77, 1, 2, 3, 4, 5, 6, 7, 880, 4, "COUPON", "GIFT", ramp(420, 0), ramp(420, 5000));
        AppActivity.RecvEvent(1);
        AppActivity.SetPost(0, "100003", 2);
        AppActivity.SetPost(-1, "", 0);
        AppActivity.cppPast("CODE-1234");
        AppActivity.runEmpty();
    }

    /** Nulls wherever the host could pass one. */
    public static void nulls() {
        AppActivity.LanguageMy(null);
        AppActivity.StorageDirectory(null);
        AppActivity.cppPriceSet(null, null, null, null, null, null, null);
        AppActivity.SetPlayer(4, null, null, 5, null);
        AppActivity.LoadJNI(3, 0, 0, 0, 0, 0, 0, 0, 0, 0, null, null, null, null);
        AppActivity.SetPost(2, null, 1);
        AppActivity.cppPast(null);
    }

    /** Texts far past their bounds, one with a character across the bound. */
    public static void overLong() {
        String huge = repeat('x', 100000);
        AppActivity.LanguageMy(huge);
        AppActivity.StorageDirectory(repeat('p', 254) + "€");
        AppActivity.cppPriceSet(huge, huge, huge, huge, huge, huge, huge);
        AppActivity.SetPlayer(6, repeat('n', 62) + "😀", huge, 1, ramp(3, 1));
        AppActivity.LoadJNI(3, 0, 0, 0, 0, 0, 0, 0, 0, 0, huge, repeat('t', 14) + "한", null, null);
        AppActivity.SetPost(5, huge, 3);
        AppActivity.cppPast(repeat('c', 64));
    }

    public static void arrays(int n) {
        AppActivity.SetPlayer(7, "Arr", "100007", 8, ramp(n, 1));
        AppActivity.LoadJNI(9, 0, 0, 0, 0, 0, 0, 0, 0, 0, "", "", ramp(n, 1), ramp(n, 100));
    }

    /** Each thread sends its coupon answers numbered t * 1000 + i, in order. */
    public static void fromThreads(int threads, int each) throws InterruptedException {
        List<Thread> all = new ArrayList<>();
        for (int t = 0; t < threads; ++t) {
            final int id = t;
            Thread th = new Thread(() -> {
                for (int i = 0; i < each; ++i) {
                    AppActivity.RecvEvent(id * 1000 + i);
                    AppActivity.SetPlayer(1 + id, "T" + id, "2000" + id, i % 420, ramp(420, i));
                    AppActivity.LanguageMy(id % 2 == 0 ? "ko" : "ja");
                }
            });
            all.add(th);
            th.start();
        }
        for (Thread th : all) th.join();
    }

    public static boolean threadAlive(String name) {
        for (Thread t : Thread.getAllStackTraces().keySet()) {
            if (t.getName().equals(name)) return true;
        }
        return false;
    }
}
