package com.talvorin.vorn;

/** Just enough of the activity for JvmTest. It has no getBuild. */
public class Vorn {
    private static String clipboard;

    public static String getWritablePath() { return System.getProperty("vorn.data"); }
    public static String getVersion() { return "\u0416 \ud83d\udc09 \ud83d"; }
    public static String getDeviceId() { return null; }
    public static int getTimeZoneInMin() { return -90; }
    public static void gotoPlay() { throw new IllegalStateException(); }
    public static void copyToClipboard(String text) { clipboard = text; }
    public static int getOwnUserIntegerForKey(String key, int fallback) { return key.length() + fallback; }

    public static String clipboard() { return clipboard; }
    public static boolean clipboardHasLength(int units) { return clipboard.length() == units; }
}
