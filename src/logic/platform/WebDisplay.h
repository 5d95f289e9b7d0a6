#pragma once

#include <string>

#include "logic/platform/JavaClasses.h"
#include "logic/platform/LoggedJavaCall.h"

/// Opens addresses in the device's own browser.
class WebDisplay {
public:
    void showWebPage(const std::string& url) const { callJavaLogged(javaClass::kActivity, "openUrl", url); }
};
