package com.talvorin.vorn;

public class VornApp {
    public native void nativeClearCache();

    public static void load(String library) { System.load(library); }
    public static void warnOfLowMemory() { new VornApp().nativeClearCache(); }
}
