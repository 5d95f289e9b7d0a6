#pragma once

#include <string>

/// What the Java side can ask of the library, in plain C++. Each function may be called on any thread and only posts
/// its effect to the main thread. The exported JNI functions convert their arguments and call these; the desktop's Java
/// side calls them directly.
namespace native {

/// The device is short of memory.
void clearCache();

/// The web view has loaded a page.
void pageFinish();

// Notifications.

void sendServerPushRegistrationId(const std::string& id);
void sendPushNotificationIntent(const std::string& text);

// The store.

void addProductsInfo(const std::string& productId, const std::string& currency, const std::string& priceText,
                     const std::string& priceMicros);
void saveProductsInfo();
void sendStoreToken(const std::string& productId, const std::string& payload, const std::string& paymentData,
                    const std::string& orderId, const std::string& storeUserId);

// Ads.

void startShowingAd();
void completeShowingAd();
void closeAd();
void retrievedGaid(const std::string& advertisingId, bool flag);

// VK and the game services.

void setVKDisconnected();
void setVKUserId(const std::string& userId, const std::string& accessToken);
void clearVKFriends();
void addVKFriend(const std::string& id, const std::string& name, const std::string& surname,
                 const std::string& avatarUrl, bool isPlayer);
void finaliseVKFriends();
void inviteVKFriendFinished(bool success);
void setVKClubMember(bool member);
void signInSucceeded();
void signInFailed();
void tokenReceived(const std::string& id, const std::string& token);
void tokenFailed();
void friendListStart(int failed);
void friendListEntry(const std::string& id, const std::string& name, const std::string& extra);
void friendListEnd();

// Facebook.

void facebookLogin(const std::string& accessToken, const std::string& userId);
void facebookLogout();
void facebookUserProfile(const std::string& json);
void facebookFriendProfile(const std::string& json);
void facebookFriendProfilesComplete();
void facebookRequestComplete(int first, int second, const std::string& third, const std::string& fourth);
void facebookRequestError(int code, int subcode, const std::string& type, const std::string& message,
                          const std::string& recoveryMessage);

}  // namespace native
