/*
 * Translates player profiles between the protobuf message and the model's own struct, and keeps
 * the lists of players by rank. A new list replaces the old one for its rank, after which the
 * signal carries the rank id and listeners fetch the list themselves.
 */
#include "logic/model/rating/UserModel.h"

// Designated initializers must stay in the order in which `ServerUserData` declares its members.
std::shared_ptr<ServerUserData> UserDataConverter::convertItem(const cm::ShortUserData& record) {
    return std::make_shared<ServerUserData>(ServerUserData{
        .id = record.id(),
        .nickName = record.nickname(),
        .thLevel = record.thlevel(),
        .rank = record.rank(),
        .guildId = record.guildid(),
        .strength = record.strength(),
        .avatarUrl = record.avatarurl(),
        .lastLoginTimeMs = record.lastlogintimems(),
        .guildName = record.guildname(),
        .inTheHeaven = record.intheheaven(),
        .socialId = record.socialid(),
        .socialAvatarUrlOld = record.socialavatarurlold(),
        .status = record.status(),
        .banChatTill = record.banchattill(),
        .isoCode = record.isocode(),
        .needHelp = record.needhelp(),
        .lastServerId = record.lastserverid(),
        .joinCtfEvent = record.joinctfevent(),
    });
}

ServerUsers UserDataConverter::convertVector(const google::protobuf::RepeatedPtrField<cm::ShortUserData>& records) {
    ServerUsers users;
    for (const cm::ShortUserData& record : records) {
        users.push_back(convertItem(record));
    }
    return users;
}

// The reverse of `convertItem`, so a new profile field has to be added to both. `user` must not be
// null.
cm::ShortUserData UserDataConverter::invertItem(const std::shared_ptr<ServerUserData>& user) {
    cm::ShortUserData record;
    record.set_id(user->id);
    record.set_nickname(user->nickName);
    record.set_thlevel(user->thLevel);
    // The struct holds 64 bits but the message is given 32, so the rank has to fit into an
    // `int32_t`.
    record.set_rank(static_cast<int32_t>(user->rank));
    record.set_guildid(user->guildId);
    record.set_strength(user->strength);
    record.set_avatarurl(user->avatarUrl);
    record.set_lastlogintimems(user->lastLoginTimeMs);
    record.set_guildname(user->guildName);
    record.set_intheheaven(user->inTheHeaven);
    record.set_socialid(user->socialId);
    record.set_socialavatarurlold(user->socialAvatarUrlOld);
    record.set_status(user->status);
    record.set_banchattill(user->banChatTill);
    record.set_isocode(user->isoCode);
    record.set_needhelp(user->needHelp);
    record.set_lastserverid(user->lastServerId);
    record.set_joinctfevent(user->joinCtfEvent);
    return record;
}

// An unknown rank and a rank without players both give an empty list. The vector is a copy, but
// its profiles are shared with the model.
ServerUsers UserModel::getServerUserDataVectorForRank(int64_t rankId) const {
    const auto found = serverUsersByRankId_.find(rankId);
    return found == serverUsersByRankId_.end() ? ServerUsers() : found->second;
}

void UserModel::updateServerUsersDataWithRankId(int64_t rankId, ServerUsers users) {
    // Stored before the signal, because listeners receive just the id and read the list back.
    serverUsersByRankId_[rankId] = std::move(users);
    rankFriendsUpdated.emit(rankId);
}
