#pragma once

#include <string>

#include "desktop/java/JavaSide.h"
#include "logic/platform/JavaClasses.h"

/// One function per Java class, which puts that class's methods into the table. State lives in the captures of the
/// answers. A class calls back as Java would, through the functions of app/native/.
namespace desktop::java {

using DefineClass = void(engine::JavaTable& table, const JavaSideOptions& options);

/// What an address that no browser opens says.
inline constexpr const char* kNoBrowserText = "No web browser can open the page on this desktop";

/// What a sign-in with the network says, in the same words for each, since the desktop has no social network.
inline std::string noSignInText(const std::string& network) {
    return "Signing in with " + network + " is not available on the desktop";
}

DefineClass defineAdPlatformController;
DefineClass defineAmazonUtilNative;
DefineClass defineAppUtil;
DefineClass defineCredentialStore;
DefineClass defineFacebookSdkAdapter;
DefineClass defineGameAnalyticsAdapter;
DefineClass defineLocalNotificationHelper;
DefineClass defineLocale;
DefineClass defineNativeString;
DefineClass definePaymentHelper;
DefineClass definePlayUtils;
DefineClass defineSystemData;
DefineClass defineVorn;
DefineClass defineWebViewHelper;
DefineClass defineZendeskSdkAdapter;

inline constexpr DefineClass* kClasses[] = {
    defineAdPlatformController,
    defineAmazonUtilNative,
    defineAppUtil,
    defineCredentialStore,
    defineFacebookSdkAdapter,
    defineGameAnalyticsAdapter,
    defineLocalNotificationHelper,
    defineLocale,
    defineNativeString,
    definePaymentHelper,
    definePlayUtils,
    defineSystemData,
    defineVorn,
    defineWebViewHelper,
    defineZendeskSdkAdapter,
};

/// The path of a file that belongs to the Java side. Its folder is apart from the game's files and closed to other
/// users.
std::string privateFile(const std::string& name);

}  // namespace desktop::java
