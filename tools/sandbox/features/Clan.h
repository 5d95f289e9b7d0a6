#pragma once

#include <cstdint>

#include "guild.pb.h"

#include "sandbox/Realm.h"

namespace sandbox {

/// The id of the player's clan, or 0.
std::int64_t playerClanId(Realm& realm);
/// Whether someone else is a member of the player's clan: nobody attacks a clan mate.
bool isClanMate(Realm& realm, std::int64_t userId);
/// The clan's own record in the world, to change it; null for an unknown id.
pb::guild::Guild* clanRecord(Realm& realm, std::int64_t clanId);
/// The role of a member, or `NOTINGUILD` for anyone else.
pb::guild::GuildRole roleIn(const pb::guild::Guild& clan, std::int64_t userId);
/// The join requests that a clan has received.
google::protobuf::RepeatedPtrField<pb::guild::GuildMemberProposal>& requestsTo(Realm& realm, std::int64_t clanId);
/// The player's clan gifts of the day, and when the day ends: one that has run out begins anew, given to nobody yet.
pb::guild::GuidGiftSendData& giftDay(Realm& realm);
/// Counts one of the day's requests for help that the level of the player's clan allows, and tells the client; refuses
/// one over the limit.
void useHelpRequest(Realm& realm);
/// Takes the player out of every clan, as the tests of a player without one need.
void leaveClans(Realm& realm);

}  // namespace sandbox
