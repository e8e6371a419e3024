package com.quillon.game;

/** A host activity that has none of the game's methods. */
public class EmptyActivity {
    private static final EmptyActivity activity = new EmptyActivity();

    public static Object getActivity() {
        return activity;
    }
}
