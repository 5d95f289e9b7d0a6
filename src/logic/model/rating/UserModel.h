/*
 * Declares the profile struct, its converter and the model that holds the player's own server id
 * and the profiles listed by rank. Converted lists enter through
 * `updateServerUsersDataWithRankId`, which fires the signal, and leave through the getter.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common.pb.h"

#include "engine/base/Signal.h"

/// Another player's short profile.
struct ServerUserData {
    int64_t id = 0;
    std::string nickName;
    int thLevel = 0;
    int64_t rank = 0;
    int64_t guildId = 0;
    int64_t strength = 0;
    std::string avatarUrl;
    int64_t lastLoginTimeMs = 0;
    std::string guildName;
    int inTheHeaven = 0;
    std::string socialId;
    std::string socialAvatarUrlOld;
    int64_t status = 0;
    int64_t banChatTill = 0;
    std::string isoCode;
    bool needHelp = false;
    int lastServerId = 0;
    bool joinCtfEvent = false;
};

using ServerUsers = std::vector<std::shared_ptr<ServerUserData>>;

// Stateless translation between `cm::ShortUserData` and `ServerUserData`.
class UserDataConverter {
public:
    static std::shared_ptr<ServerUserData> convertItem(const cm::ShortUserData& record);
    static ServerUsers convertVector(const google::protobuf::RepeatedPtrField<cm::ShortUserData>& records);
    static cm::ShortUserData invertItem(const std::shared_ptr<ServerUserData>& user);
};

/// The player's id, and the players that the server names for each rank.
class UserModel {
public:
    /// With the rank's id.
    engine::Signal<int64_t> rankFriendsUpdated;

    /// 0 before the login.
    int64_t getUserServerId() const { return userServerId_; }
    // Emits no signal. The rating delegate puts this id into its participant address, so it has to
    // be set before that request is made.
    void setUserServerId(int64_t id) { userServerId_ = id; }

    ServerUsers getServerUserDataVectorForRank(int64_t rankId) const;
    void updateServerUsersDataWithRankId(int64_t rankId, ServerUsers users);

private:
    // One list per rank id, replaced as a whole by each update.
    std::map<int64_t, ServerUsers> serverUsersByRankId_;
    int64_t userServerId_ = 0;
};
