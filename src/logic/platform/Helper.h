#pragma once

#include <list>
#include <map>
#include <string>

#include <jni.h>

/// Conversions between native and Java values, for code that has a `JNIEnv` in its hands.
/// A returned Java object is a local reference of the caller; it is null when Java has thrown.
class Helper {
public:
    Helper() = delete;

    static jstring string2jString(JNIEnv* env, const std::string& text);
    /// A null string gives "".
    static std::string jString2String(JNIEnv* env, jstring text);
    static jobjectArray stringList2jStringArray(JNIEnv* env, const std::list<std::string>& texts);
    /// A null array gives an empty list.
    static std::list<std::string> jStringArray2StringList(JNIEnv* env, jobjectArray texts);
    static jobject stringMap2jBundle(JNIEnv* env, const std::map<std::string, std::string>& entries);
};
