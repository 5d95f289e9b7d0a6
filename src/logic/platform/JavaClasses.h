/*
 * Gives each Java class used from native code one constant, which callers pass as the class of a
 * static call. The names are plain text with slashes between packages, so the compiler cannot
 * check them: a class renamed or moved in Java must be changed here too, or its calls fail at run
 * time.
 */
#pragma once

/// The classes of the app's Java side, as JNI names them.
namespace javaClass {

// ApplicationMetrics and CommonUtils send most of their calls here.
inline constexpr const char* kActivity = "com/talvorin/vorn/Vorn";
inline constexpr const char* kAdPlatform = "com/talvorin/ad/AdPlatformController";
inline constexpr const char* kAmazonUtil = "com/talvorin/amazon/AmazonUtilNative";
// Answers for the debug mode, the device name and the certificate path.
inline constexpr const char* kAppUtil = "com/talvorin/util/AppUtil";
inline constexpr const char* kCredentialStore = "com/talvorin/util/CredentialStore";
inline constexpr const char* kFacebook = "com/talvorin/facebook/FacebookSdkAdapter";
inline constexpr const char* kGameAnalytics = "com/talvorin/gameanalytics/GameAnalyticsAdapter";
inline constexpr const char* kHelpDesk = "com/talvorin/zendesk/ZendeskSdkAdapter";
inline constexpr const char* kInstallTracker = "com/mobileapptracker/MobileAppTracker";
inline constexpr const char* kLocalNotifications = "com/talvorin/LocalNotificationHelper";
inline constexpr const char* kNativeString = "com/talvorin/NativeString";
inline constexpr const char* kPayment = "com/talvorin/PaymentHelper";
inline constexpr const char* kPlayUtils = "com/talvorin/PlayUtils";
inline constexpr const char* kServerPush = "com/talvorin/ServerPushHelper";
inline constexpr const char* kSystemData = "com/talvorin/util/SystemData";
inline constexpr const char* kWebViewHelper = "com/talvorin/WebViewHelper";

}  // namespace javaClass
