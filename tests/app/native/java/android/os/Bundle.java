package android.os;

public class Bundle {
    private final StringBuilder entries = new StringBuilder();

    public void putString(String key, String value) { entries.append(key + "=" + value + ";"); }

    @Override
    public String toString() { return entries.toString(); }
}
