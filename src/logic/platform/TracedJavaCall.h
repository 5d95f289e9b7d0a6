#pragma once

#include "engine/base/Log.h"
#include "engine/platform/Java.h"

/// `Java::callStatic` for the services that an app may lack: a missing method is only traced.
template <class Result = void, class... Args>
engine::Java::Outcome<Result> callJavaTraced(const char* className, const char* method, const Args&... args) {
    auto outcome = engine::Java::callStatic<Result>(className, method, args...);
    if (!outcome) {
        engine::trace("%s %s: error to get methodInfo", className, method);
    }
    return outcome;
}
