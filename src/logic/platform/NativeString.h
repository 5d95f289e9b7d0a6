#pragma once

#include <string>

/// Text operations that need the Java side's knowledge of Unicode.
class NativeString {
public:
    /// "" when the Java side cannot answer.
    static std::string toLowerCase(std::string text);
};
