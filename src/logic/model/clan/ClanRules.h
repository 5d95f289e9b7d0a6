#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "guild.pb.h"

/// What the clan screens decide alike about clans and their members, without a screen.
namespace clanRules {

/// A valor requirement as the player types it: digits alone, and no more than the request carries. Nothing otherwise.
std::optional<int> parseValorRequirement(const std::string& text);

/// How long a player may stay away before the clan lists him as inactive (`becameARatTimeMins`).
int64_t inactiveAfterMs();
/// How many members a clan needs before its head may give roles (`minActiveMembersInGuild`).
int minMembersForRoles();
/// Whether the player of `profile` has been seen within `inactiveAfterMs` of `nowMs`.
bool isActive(const cm::ShortUserData& profile, int64_t nowMs);

/// The place of a role in a member list: head, head helper, general, then veterans and members without a role,
/// members, and last those not in the clan.
int roleRank(const pb::guild::GuildMember& member);

/// The order of a clan's member list at server time `nowMs`: by role, and below the generals the active before the
/// inactive, then by valor. A strict weak order.
bool memberGoesFirst(const pb::guild::GuildMember& a, const pb::guild::GuildMember& b, int64_t nowMs);
/// Join requests by valor, highest first.
bool proposalGoesFirst(const pb::guild::GuildMemberProposal& a, const pb::guild::GuildMemberProposal& b);

/// Whether a member of `role` may raise the clan's level: the head and his helpers only, as the server holds.
bool mayRaiseLevel(pb::guild::GuildRole role);

/// The gold that joining `clan` costs: more for a clan that has opened.
int64_t joinPriceGold(const pb::guild::Guild& clan);

}  // namespace clanRules
