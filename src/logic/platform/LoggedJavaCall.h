#pragma once

#include "engine/platform/Java.h"
#include "logic/core/Logger.h"

/// Where a call was made, for its log line.
struct JavaCallSite {
    JavaCallSite(const char* className, const char* file = __builtin_FILE(),
                 const char* function = __builtin_FUNCTION(), int line = __builtin_LINE())
        : className(className), file(file), function(function), line(line) {}

    void log(const char* method, bool found) const;

    const char* className;
    const char* file;
    const char* function;
    int line;
};

/// `Java::callStatic` with a log line: at DEBUG for a call, at ERROR for a missing method. Arguments are not logged.
///
///     callJavaLogged(javaClass::kHelpDesk, "showFaq");
template <class Result = void, class... Args>
engine::Java::Outcome<Result> callJavaLogged(JavaCallSite site, const char* method, const Args&... args) {
    auto outcome = engine::Java::callStatic<Result>(site.className, method, args...);
    site.log(method, static_cast<bool>(outcome));
    return outcome;
}
