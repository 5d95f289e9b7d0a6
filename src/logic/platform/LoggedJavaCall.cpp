/*
 * Writes the log line of a Java call, at a level chosen by whether the method was found.
 */
#include "logic/platform/LoggedJavaCall.h"

#include <filesystem>

void JavaCallSite::log(const char* method, bool found) const {
    // Just the stem is logged: "a/b/Helper.cpp" gives "Helper".
    const std::string source = std::filesystem::path(file).stem();
    if (found) {
        Logger::getInstance().log(source.c_str(), function, line, Logger::LogLevel::DEBUG,
                                  "Call native method (methodName = %s)", method);
    } else {
        Logger::getInstance().log(source.c_str(), function, line, Logger::LogLevel::ERROR,
                                  "Error to get method info (methodName = %s)", method);
    }
}
