#include <utility>

#include "logic/analytics/AmazonManager.h"
#include "logic/model/Client.h"
#include "logic/model/chat/ChatModel.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/model/quest/TaskCenter.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/CommonUtils.h"
#include "logic/platform/CredentialStore.h"
#include "logic/platform/ServiceSettings.h"

namespace {

using Store = CommonUtils::OwnUserDefualt;

constexpr char kLoginKey[] = "login";
constexpr char kNicknameKey[] = "nickname";
constexpr char kUuidKey[] = "uuid";
constexpr char kFirstChatKey[] = "firstChatMessage";
constexpr char kStatusKey[] = "LoginStatus";

/// The login and the password live in two stores, which cannot be written in one step. Kept under its login, a
/// password never meets another login's after a crash between the two.
std::string passwordKeyOf(const std::string& login) {
    return std::string(CredentialStore::kPassword) + ':' + login;
}

}  // namespace

void Client::useDeviceAccount() {
    login_ = uuid_ = CommonUtils::getDeviceId();
    password_ = ServiceSettings::get().placeholderPassword;
    nickname_.clear();
}

// The login merges what its reply carries into what the client holds, which suits a relogin of the same account: for
// another one, the last account's souls, private chats and windows would otherwise stay as this one's.
void Client::forgetAccount() {
    realUser_.Clear();
    fakeUser_.Clear();
    userKeys_.clear();
    updateObjects_.clear();
    attacks_.clear();
    // Mends the last account's warning of a raid on its way that stood on as this one's.
    for (const auto& [raider, banner] : std::exchange(raidWarnings_, {})) {
        popupMessageCenter_->withdrawMessage(banner);
    }
    // Its cool-down is taken only when a record carries one.
    go::TaskData noTasks;
    noTasks.set_cooldownrefreshrandomtillms(0);
    taskCenter_->init(noTasks);
    windowManager_->forgetWaitingWindows();
    gameNotificationCenter_->forgetNotices();
    chatModel_->forgetAccount();
    // Mends the last account's finds standing in the finder as this one's: a search's reply keeps the targets of the
    // tabs that it leaves out, which only a relogin of the same account may keep.
    currentTargets_.clear();
    tabData_.clear();
    eventsFirstSearching_ = true;
}

void Client::loadUserInfo() {
    if (std::string uuid = Store::getStringForKey(kUuidKey); !uuid.empty()) {
        uuid_ = std::move(uuid);
    }
    login_ = Store::getStringForKey(kLoginKey);
    ApplicationMetrics::_firstRun = login_.empty();
    if (ApplicationMetrics::_firstRun) {
        login_ = uuid_;
        AmazonManager::sharedInstance()->sendInstall();
    }
    password_ = CredentialStore::getSecret(passwordKeyOf(login_));
    if (password_.empty()) {
        // Stored before passwords were kept under their logins.
        password_ = CredentialStore::getSecret(CredentialStore::kPassword);
    }
    if (password_.empty()) {
        password_ = ServiceSettings::get().placeholderPassword;
    }
    nickname_ = Store::getStringForKey(kNicknameKey);
    firstChat_ = Store::getIntegerForKey(kFirstChatKey) != 0;
    status_ = Store::getIntegerForKey(kStatusKey);
}

void Client::saveUserInfo(bool onlyIfLoginSet) {
    if (onlyIfLoginSet && login_.empty()) {
        return;
    }
    // Before the login, which is what chooses the password on the next start.
    CredentialStore::setSecret(passwordKeyOf(login_), password_);
    Store::setStringForKey(kLoginKey, login_);
    Store::setStringForKey(kNicknameKey, nickname_);
    Store::setIntegerForKey(kFirstChatKey, firstChat_ ? 1 : 0);
    Store::setIntegerForKey(kStatusKey, status_);
    Store::setStringForKey(kUuidKey, uuid_);
    Store::flush();
}

void Client::resetUserInfo() {
    useDeviceAccount();
    saveUserInfo(false);
}
