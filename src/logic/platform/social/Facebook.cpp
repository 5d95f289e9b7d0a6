/*
 * Keeps the Facebook session and a cache of user profiles, both fed by the adapter's signals.
 * Login stores the token and user id; logout clears them and the friend ids but leaves the cached
 * profiles. A profile that arrives as JSON is parsed into a temporary object and then copied into
 * the shared record of its id, so whoever holds that record hears of the change through its
 * signal. Errors of graph requests go to tracking.
 */
#include "logic/platform/social/Facebook.h"

#include <algorithm>
#include <optional>

#include "engine/base/Log.h"
#include "engine/platform/Json.h"
#include "logic/core/Tracking.h"
#include "logic/platform/ServiceSettings.h"

namespace FB {
namespace {

// Walks down nested objects one name at a time. A step that is not an object, a missing name or a
// last value that is not a string gives nullopt, so callers need no type checks of their own.
std::optional<std::string> stringAt(const rapidjson::Value& root, std::initializer_list<const char*> path) {
    const rapidjson::Value* value = &root;
    for (const char* name : path) {
        if (!value->IsObject() || !value->HasMember(name)) {
            return std::nullopt;
        }
        value = &value->FindMember(name)->value;
    }
    return value->IsString() ? std::optional<std::string>(value->GetString()) : std::nullopt;
}

}  // namespace

bool UserObject::parse(const std::string& json) {
    rapidjson::Document document;
    // The iterative parser keeps deeply nested text from using up the call stack.
    document.Parse<rapidjson::kParseIterativeFlag>(json.c_str());
    const auto name = stringAt(document, {"name"});
    const auto id = stringAt(document, {"id"});
    if (document.HasParseError() || !name || !id) {
        engine::trace("User info parse error");
        return false;
    }
    name_ = *name;
    id_ = *id;
    // Without a picture in the answer the address is built from the id, which must therefore be
    // set by now: id 42 gives the graph host followed by "/42/picture?type=large".
    picture_ = stringAt(document, {"picture", "data", "url"})
                   .value_or(ServiceSettings::get().facebookGraphHost + '/' + id_ + "/picture?type=large");
    changeSignal.emit();
    return true;
}

// Copies the fields instead of replacing the object, so that pointers handed out earlier stay
// current. The signal goes out even when nothing differs.
void UserObject::update(const std::shared_ptr<UserObject>& other) {
    name_ = other->getName();
    id_ = other->getUserId();
    picture_ = other->getPicture();
    changeSignal.emit();
}

void UserObject::printDebug() const {
    engine::trace("User info: name = %s, id = %s, picture = %s", name_.c_str(), id_.c_str(), picture_.c_str());
}

Facebook* Facebook::getInstance() {
    static Facebook instance;
    return &instance;
}

Facebook::Facebook() {
    adapter_.loginCommitSignal.connect(this, &Facebook::receiptLoginResponse);
    adapter_.logoutCommitSignal.connect(this, &Facebook::receiptLogoutResponse);
    adapter_.userProfileSignal.connect(this, &Facebook::receiptUserProfile);
    adapter_.friendProfileSignal.connect(this, &Facebook::receiptFriendProfile);
    adapter_.friendProfilesCompleteSignal.connect(this, &Facebook::receiptFriendProfilesComplete);
    adapter_.graphResponseErrorSignal.connect(this, &Facebook::trackGraphRequestError);
}

Facebook::Profile Facebook::getProfile(const std::string& id) {
    // For an unknown id this inserts a null pointer, which is filled at once, so merely asking for
    // a profile adds it to the cache.
    Profile& profile = profiles_[id];
    if (!profile) {
        profile = std::make_shared<UserObject>();
    }
    return profile;
}

std::vector<Facebook::Profile> Facebook::getAppFriendProfiles() {
    std::vector<Profile> friends;
    for (const std::string& id : appFriendIds_) {
        friends.push_back(getProfile(id));
    }
    return friends;
}

Facebook::Profile Facebook::updateProfile(const std::string& json) {
    auto parsed = std::make_shared<UserObject>();
    if (!parsed->parse(json)) {
        return nullptr;
    }
    parsed->printDebug();
    // The parsed object only carries the values. Listeners belong on the record from getProfile(),
    // since the returned object is not the one in the cache.
    getProfile(parsed->getUserId())->update(parsed);
    return parsed;
}

void Facebook::receiptLoginResponse(const std::string& accessToken, const std::string& userId) {
    // Stored before the signal, so that listeners already read the new session.
    accessToken_ = accessToken;
    userId_ = userId;
    loginSignal.emit();
}

void Facebook::receiptLogoutResponse() {
    accessToken_.clear();
    userId_.clear();
    appFriendIds_.clear();
    logoutSignal.emit();
}

void Facebook::receiptUserProfile(const std::string& json) {
    // A malformed profile changes nothing and emits no signal.
    if (updateProfile(json)) {
        userProfileSignal.emit();
    }
}

void Facebook::receiptFriendProfile(const std::string& json) {
    const Profile profile = updateProfile(json);
    // A friend whose profile comes again has the record updated but is listed once.
    if (profile && std::count(appFriendIds_.begin(), appFriendIds_.end(), profile->getUserId()) == 0) {
        appFriendIds_.push_back(profile->getUserId());
    }
}

void Facebook::trackGraphRequestError(int errorCode, int errorSubcode, const std::string& errorType,
                                      const std::string& errorMessage, const std::string& errorRecoveryMessage) {
    Tracking::get().event({
        .st1 = "technical_metrics",
        .st2 = "social",
        .st3 = "facebook",
        .name = "error",
        .value = errorCode,
        .data = {{"error_subcode", std::to_string(errorSubcode)},
                 {"error_type", errorType},
                 {"error_message", errorMessage},
                 {"error_recovery_message", errorRecoveryMessage}},
    });
}

}  // namespace FB
