/*
 * Holds the clan rules as free functions without state of their own: reading a typed requirement,
 * judging activity, ordering lists and pricing entry. The tunable numbers come from the global
 * constants at each call, some with a fallback through constantOr. memberGoesFirst builds on
 * roleRank and isActive, so a change to either also reorders the member list.
 */
#include "logic/model/clan/ClanRules.h"

#include <algorithm>
#include <limits>

#include "constants.pb.h"

#include "logic/core/Numbers.h"
#include "logic/rules/StaticData.h"

namespace clanRules {
namespace {

using Constants = pb::constants::GlobalConstants;

// 5760 minutes are four days, or 345,600,000 ms once inactiveAfterMs has multiplied them.
constexpr int64_t kDefaultInactiveMinutes = 5760;
constexpr int kDefaultMinMembers = 10;
constexpr int64_t kMinuteMs = 60'000;

int64_t constantOr(int key, int64_t fallback) {
    const int64_t value = StaticData::current().getGlobalIntByKey(key);
    // Zero and negative values count as not set.
    return value > 0 ? value : fallback;
}

}  // namespace

std::optional<int> parseValorRequirement(const std::string& text) {
    // all_of is true for an empty text, so that case needs its own test.
    if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (const char digit : text) {
        value = value * 10 + (digit - '0');
        // Checking after each digit stops long input before the 64-bit value can overflow.
        // "2147483647" passes, "2147483648" gives nothing, and "007" gives 7.
        if (value > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
    }
    return static_cast<int>(value);
}

int64_t inactiveAfterMs() {
    return constantOr(Constants::kBecameARatTimeMinsFieldNumber, kDefaultInactiveMinutes) * kMinuteMs;
}

int minMembersForRoles() {
    return static_cast<int>(constantOr(Constants::kMinActiveMembersInGuildFieldNumber, kDefaultMinMembers));
}

bool isActive(const cm::ShortUserData& profile, int64_t nowMs) {
    // The limit itself is already too long: exactly four days away, under the default, counts as
    // inactive.
    return saturatedDifference(nowMs, profile.lastlogintimems()) < inactiveAfterMs();
}

int roleRank(const pb::guild::GuildMember& member) {
    if (!member.has_role()) {
        return 3;
    }
    switch (member.role()) {
    case pb::guild::HEAD:
        return 0;
    case pb::guild::HEAD_HELPER:
        return 1;
    case pb::guild::GENERAL:
        return 2;
    case pb::guild::VETERAN:
        return 3;
    case pb::guild::MEMBER:
        return 4;
    case pb::guild::NOTINGUILD:
        return 5;
    }
    // Reached only by a value outside the listed roles, which ranks like a veteran or a member
    // without a role.
    return 3;
}

// `nowMs` must stay the same throughout one sort; otherwise a member could turn inactive halfway
// and the comparisons would contradict each other.
bool memberGoesFirst(const pb::guild::GuildMember& a, const pb::guild::GuildMember& b, int64_t nowMs) {
    const int rankA = roleRank(a);
    const int rankB = roleRank(b);
    if (rankA != rankB) {
        return rankA < rankB;
    }
    // Heads, helpers and generals keep the clan's order among themselves.
    if (rankA < 3) {
        // False both ways makes the two equal, so their order survives only in a stable sort.
        return false;
    }
    const bool activeA = isActive(a.sud_(), nowMs);
    const bool activeB = isActive(b.sud_(), nowMs);
    if (activeA != activeB) {
        return activeA;
    }
    // The comparison must stay strict, since a sort needs false for equal members.
    return a.strength() > b.strength();
}

bool proposalGoesFirst(const pb::guild::GuildMemberProposal& a, const pb::guild::GuildMemberProposal& b) {
    return a.strenght_() > b.strenght_();
}

int64_t joinPriceGold(const pb::guild::Guild& clan) {
    // No fallback applies here, unlike in constantOr: the constant is returned as it stands.
    return StaticData::current().getGlobalIntByKey(clan.opentime() != 0
                                                       ? Constants::kGuildOpenJoinPriceGoldFieldNumber
                                                       : Constants::kGuildNotOpenJoinPriceGoldFieldNumber);
}

bool mayRaiseLevel(pb::guild::GuildRole role) {
    return role == pb::guild::HEAD || role == pb::guild::HEAD_HELPER;
}

}  // namespace clanRules
