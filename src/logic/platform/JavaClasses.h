#pragma once

/// The classes of the app's Java side, as JNI names them.
namespace javaClass {

inline constexpr const char* kActivity = "com/talvorin/vorn/Vorn";
inline constexpr const char* kAmazonUtil = "com/talvorin/amazon/AmazonUtilNative";
inline constexpr const char* kAppUtil = "com/talvorin/util/AppUtil";
inline constexpr const char* kCredentialStore = "com/talvorin/util/CredentialStore";
inline constexpr const char* kGameAnalytics = "com/talvorin/gameanalytics/GameAnalyticsAdapter";
inline constexpr const char* kHelpDesk = "com/talvorin/zendesk/ZendeskSdkAdapter";
inline constexpr const char* kNativeString = "com/talvorin/NativeString";
inline constexpr const char* kSystemData = "com/talvorin/util/SystemData";

}  // namespace javaClass
