/*
 * Keeps the clans of a simulated realm, carries out the player's clan commands and, on ticks,
 * plays the people around him: heads who admit and promote him, strangers who ask to join.
 * Nobody's membership is stored apart from the clans' member lists, so the player's clan is found
 * by scanning them. Commands check role and conditions first and throw a Refusal before changing
 * the clan. addMember is the way into a clan, and it starts the standing that the timed promotions
 * and seekers read later. Changes that a tick makes to a clan reach the client through announce.
 */
#include "sandbox/features/Clan.h"

#include <algorithm>
#include <cctype>

#include "guild_command.pb.h"
#include "static.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Items.h"
#include "sandbox/features/People.h"

namespace sandbox {
namespace {

constexpr std::int64_t kSeasonMs = 7 * kDayMs;
// An icon carries exactly one sign for each zone, and zones are numbered from 1.
constexpr int kZones = 5;
// Compared with std::string::size, so it counts bytes: a letter that takes two bytes in UTF-8
// counts as two of the 17.
constexpr std::size_t kLongestTitle = 17;
// When the list first reaches this size, addMember stamps the opening time. Later losses do not
// take the stamp away.
constexpr int kMembersToOpen = 5;
constexpr std::int64_t kPurpleCrystals = 20;
/// How long a clan takes to look at the player's request, and a stranger to ask to join the player's clan.
constexpr std::int64_t kAnswerMs = 20'000;
// Serves twice in seekPlayersClan: as the wait after the player joins, and as the least gap after
// a request that is still unanswered.
constexpr std::int64_t kAskMs = 30'000;
/// After joining, when the head makes the player a general, and then his helper.
constexpr std::int64_t kGeneralAfterMs = 60'000;
// Counted from joining, like the one above, not from the first promotion: helper comes at 180 s,
// not at 60 + 180 = 240 s.
constexpr std::int64_t kHelperAfterMs = 180'000;

/// The player's standing in his clan: `guildId`, `joinTimeMs` and, in `buffsSend`, the promotions he has had.
pb::guild::GuildMember& standing(Realm& realm) {
    // There is one such record, for the player alone. addMember refills it and removeFromClan
    // clears it; while its clan id differs from the player's present clan, promotePlayer and
    // seekPlayersClan do nothing.
    return realm.record<pb::guild::GuildMember>("clanStanding");
}

/// The clans that the player has walked out of. Their heads trust him no more: back in, he stays a plain member.
google::protobuf::RepeatedField<std::int64_t>& clansLeft(Realm& realm) {
    return *realm.record<cm::ArrayList>("clansLeft").mutable_values();
}

bool hasLeft(Realm& realm, std::int64_t clanId) {
    const auto& left = clansLeft(realm);
    return std::find(left.begin(), left.end(), clanId) != left.end();
}

// Holds one list per clan id, each with the requests made to that clan. requestsTo adds lists on
// demand, so an empty list is normal.
pb::guild::GuildProposalList& requests(Realm& realm) {
    return realm.record<pb::guild::GuildProposalList>("clanRequests");
}

// Null means that the game data has no such level. upgradeLevel takes that as the top being
// reached.
const pb::guild::GuildLevel* levelOf(Realm& realm, int level) {
    for (const pb::guild::GuildLevel& record : realm.world().data.guildlevels()) {
        if (record.level() == level) {
            return &record;
        }
    }
    return nullptr;
}

// The level's record decides; the clan's own maximum counts only when its level is not in the
// data.
int capacityOf(Realm& realm, const pb::guild::Guild& clan) {
    const pb::guild::GuildLevel* level = levelOf(realm, clan.guildlevel());
    return level ? level->guildcapacity() : clan.maxclanmembers();
}

// The reference points into the stored clan list, so changes through it last, and it must not be
// used once the clan is erased.
pb::guild::Guild& playerClan(Realm& realm) {
    pb::guild::Guild* clan = clanRecord(realm, playerClanId(realm));
    if (!clan) {
        throw Refusal{cm::NOT_IN_GUILD};
    }
    return *clan;
}

pb::guild::GuildMember* memberOf(pb::guild::Guild& clan, std::int64_t userId) {
    return findById(*clan.mutable_members_(), userId);
}

/// A member's rank for who may act on whom: the smaller, the higher.
int rankOf(pb::guild::GuildRole role) {
    switch (role) {
    case pb::guild::HEAD:
        return 0;
    case pb::guild::HEAD_HELPER:
        return 1;
    case pb::guild::GENERAL:
        return 2;
    // Plain members land here, but so would NOTINGUILD, so callers must rule out strangers before
    // comparing ranks.
    default:
        return 3;
    }
}

// Goes through every clan's list, because a person may have asked several clans but can join only
// one.
void removeRequestsOf(Realm& realm, std::int64_t userId) {
    for (pb::guild::GuildUserProposals& list : *requests(realm).mutable_proposals()) {
        auto& each = *list.mutable_proposals();
        each.erase(
            std::remove_if(each.begin(), each.end(), [&](const auto& request) { return request.id() == userId; }),
            each.end());
    }
}

/// Tells the client that its clan has changed, so that it reads it again.
void announce(Realm& realm, const pb::guild::Guild& clan) {
    // clanOf provides the clan as the client is to see it; the bare record stands in when it
    // yields nothing.
    proto::GUpdate_task task;
    *task.mutable_guild() = clanOf(realm, clan.id()).value_or(clan);
    realm.push(proto::GUpdate, task);
}

// Checks neither room nor other memberships: callers do that first. It also erases the newcomer's
// requests, so a caller that is looping over requests must stop right after the call.
void addMember(Realm& realm, pb::guild::Guild& clan, std::int64_t userId, pb::guild::GuildRole role) {
    pb::guild::GuildMember& member = *clan.add_members_();
    member.set_id(userId);
    member.set_guildid(clan.id());
    member.set_role(role);
    member.set_jointimems(realm.nowMs());
    removeRequestsOf(realm, userId);
    // Only the player has a standing. Clearing it first sets the count of promotions back to zero,
    // so that promotePlayer starts afresh in the new clan.
    if (userId == realm.user().id()) {
        standing(realm).Clear();
        standing(realm).set_id(userId);
        standing(realm).set_guildid(clan.id());
        standing(realm).set_jointimems(realm.nowMs());
    }
    // The stamp is set once. Going from 4 members to 5 sets it; dropping to 4 and returning to 5
    // keeps the first time. It decides the price of joining and whether a clan with members can be
    // deleted.
    if (clan.opentime() == 0 && clan.members__size() >= kMembersToOpen) {
        clan.set_opentime(realm.nowMs());
    }
}

// Does nothing for someone who is not a member, and leaves the player's standing to the caller.
void removeMember(pb::guild::Guild& clan, std::int64_t userId) {
    auto& members = *clan.mutable_members_();
    members.erase(std::remove_if(members.begin(), members.end(), [&](const auto& each) { return each.id() == userId; }),
                  members.end());
}

/// The player's own request, as the clan that he asked sees it.
pb::guild::GuildMemberProposal requestOfPlayer(Realm& realm, std::int64_t clanId) {
    pb::guild::GuildMemberProposal request;
    request.set_id(realm.user().id());
    request.set_guildid(clanId);
    request.set_placedat(realm.nowMs());
    *request.mutable_sud_() = *profileOf(realm, realm.user().id());
    request.set_strenght_(static_cast<int>(realm.user().strength()));
    return request;
}

// Looks through the member lists of all clans, so it works for anyone and not just the player.
bool isInAnyClan(Realm& realm, std::int64_t userId) {
    const auto& all = clans(realm).guilds();
    return std::any_of(all.begin(), all.end(),
                       [&](const auto& clan) { return roleIn(clan, userId) != pb::guild::NOTINGUILD; });
}

// Goes through requestsTo, so asking about a clan without a list creates an empty one.
bool isRequestedBy(Realm& realm, std::int64_t clanId, std::int64_t userId) {
    const auto& list = requestsTo(realm, clanId);
    return std::any_of(list.begin(), list.end(), [&](const auto& request) { return request.id() == userId; });
}

/// Whether `text` holds `part`, ignoring the case of Latin letters.
bool holds(const std::string& text, const std::string& part) {
    // std::tolower takes only values of unsigned char or EOF. Without the casts, bytes above 127
    // could arrive negative, which is undefined behavior.
    const auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    // An empty part is found in any non-empty text, but not in an empty one, where the begin that
    // std::search returns is also the end.
    return std::search(text.begin(), text.end(), part.begin(), part.end(), same) != text.end();
}

// With equal lengths, one can hold the other only by matching it whole. Two empty names do not
// count as the same, since holds finds nothing in an empty text.
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && holds(a, b);
}

void getSeasonEnd(Realm& realm, const proto::GuildGetSeasonEndTime_in&, proto::GuildGetSeasonEndTime_out& reply) {
    // Seasons are whole seven-day blocks of the clock, and the division drops the part already
    // gone. On day 10 this gives (10 / 7 + 1) * 7 = day 14; exactly on day 14 it gives day 21, so
    // the end always lies ahead.
    reply.set_endsatmillis((realm.nowMs() / kSeasonMs + 1) * kSeasonMs);
}

/// The player's clan with its requests; without one, his own requests and the clans they went to.
void myClan(Realm& realm, const proto::GMyGuild_in&, proto::GMyGuild_out& reply) {
    if (const auto clan = clanOf(realm, playerClanId(realm))) {
        *reply.mutable_guild() = *clan;
        // Each request is copied, so the profile filled in below goes into the reply and not into
        // the stored record. A request whose sender has no profile is still listed.
        for (pb::guild::GuildMemberProposal request : requestsTo(realm, clan->id())) {
            if (const auto profile = profileOf(realm, request.id())) {
                *request.mutable_sud_() = *profile;
            }
            *reply.add_proposals() = request;
        }
        return;
    }
    for (const pb::guild::GuildUserProposals& list : requests(realm).proposals()) {
        // The id comes from the list at hand, so requestsTo finds it and adds no new list to the
        // field being looped over.
        if (isRequestedBy(realm, list.id(), realm.user().id())) {
            *reply.add_proposals() = requestOfPlayer(realm, list.id());
            if (const auto clan = clanOf(realm, list.id())) {
                *reply.add_guilds() = *clan;
            }
        }
    }
}

/// By id, the clan itself; by ids, each that exists; by title, every clan whose name or tag holds the text.
void findClans(Realm& realm, const proto::GFind_in& request, proto::GFind_out& reply) {
    // The three ways to search are independent and may come in one request. An unknown single id
    // is refused, while unknown entries among several ids are passed over.
    if (request.has_id()) {
        const auto clan = clanOf(realm, request.id());
        if (!clan) {
            throw Refusal{cm::GUILDNOTFIND};
        }
        *reply.mutable_guilds() = *clan;
    }
    for (const std::int64_t id : request.ids()) {
        if (const auto clan = clanOf(realm, id)) {
            *reply.add_glist() = *clan;
        }
    }
    if (request.has_title()) {
        for (const pb::guild::Guild& record : clans(realm).guilds()) {
            if (holds(record.realtitle(), request.title()) || holds(record.title(), request.title())) {
                *reply.add_glist() = *clanOf(realm, record.id());
            }
        }
    }
}

/// The clans from `from` to `to`: with `notComplete` only those that still take members.
void listClans(Realm& realm, const proto::GGetList_in& request, proto::GGetList_out& reply) {
    // Counts only the clans that pass the filter, so the range and the total both refer to the
    // filtered list. Asking from 0 to 20 when 35 pass adds those numbered 0 to 19 and reports 35.
    int index = 0;
    for (const pb::guild::Guild& record : clans(realm).guilds()) {
        if (request.notcomplete() && record.members__size() >= capacityOf(realm, record)) {
            continue;
        }
        if (index >= request.from() && index < request.to()) {
            *reply.add_guilds() = *clanOf(realm, record.id());
        }
        // The loop runs on past the end of the range, because the total needs every match.
        ++index;
    }
    reply.set_totalguilds(index);
}

// Validates the icon and adds the cost of its signs to the price, charging nothing itself. The
// caller pays afterwards, so a bad icon costs nothing.
void checkIcon(Realm& realm, const pb::guild::GuildIcon& icon, Price& price) {
    if (icon.zs_size() != kZones) {
        throw Refusal{cm::INCORRECTDATA};
    }
    const auto& data = realm.world().data;
    for (int zone = 1; zone <= kZones; ++zone) {
        const auto* sign = findById(data.guildsigns(), icon.zs(zone - 1));
        // Zones count from 1 but entries from 0: for zone 3, entry 2 must name a sign whose order
        // is 3. This keeps a sign from being put in another zone.
        if (!sign || sign->order() != zone) {
            throw Refusal{cm::INCORRECTDATA};
        }
        if (sign->price().count() > 0) {
            price[sign->price().resource()] += sign->price().count();
        }
    }
    if (!findById(data.colorscheme(), icon.colorid())) {
        throw Refusal{cm::INCORRECTDATA};
    }
}

void foundClan(Realm& realm, const proto::GUpdate_in& request, proto::GUpdate_out& reply) {
    if (playerClanId(realm) != 0) {
        throw Refusal{cm::GUILD_ALREADYIN};
    }
    if (request.title().empty() || request.title().size() > kLongestTitle || request.edge() < 0) {
        throw Refusal{cm::INCORRECTDATA};
    }
    // The wished name is compared with both names and tags, so "wolf" is refused when a clan has
    // the tag "WOLF".
    for (const pb::guild::Guild& clan : clans(realm).guilds()) {
        if (sameName(clan.realtitle(), request.title()) || sameName(clan.title(), request.title())) {
            throw Refusal{cm::SAME_GUILD};
        }
    }
    Price price{{cm::GOLD, constants(realm).guildcreatepricegold()}};
    checkIcon(realm, request.icon(), price);
    const std::int64_t signDiamonds = price[cm::DIAMOND];
    // The diamonds in the request include those for the signs, so only the rest is passed on, and
    // never less than zero: 50 with signs for 30 leaves 20, while 10 with signs for 30 leaves 0.
    // Paying comes before the clan is added, so a refusal thrown here leaves no clan behind.
    pay(realm, price, *reply.mutable_update(), std::max<std::int64_t>(0, request.diamonds() - signDiamonds));

    // The new id is one above the highest. Starting from 0 gives the first clan id 1 and keeps 0
    // free, which playerClanId returns for no clan.
    std::int64_t id = 0;
    for (const pb::guild::Guild& clan : clans(realm).guilds()) {
        id = std::max(id, clan.id());
    }
    pb::guild::Guild& clan = *clans(realm).add_guilds();
    clan.set_id(id + 1);
    // The tag is made of the first four letters or digits of the name in capitals: "Red Wolves 7"
    // becomes "REDW". A name without any gets "CLAN".
    std::string tag;
    for (const char c : request.title()) {
        if (std::isalnum(static_cast<unsigned char>(c)) && tag.size() < 4) {
            tag += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    clan.set_title(tag.empty() ? "CLAN" : tag);
    clan.set_realtitle(request.title());
    clan.set_description(request.decsription());
    clan.set_strengthedge(request.edge());
    clan.set_createtime(realm.nowMs());
    clan.set_guildlevel(1);
    clan.set_currentseasonscore(0);
    *clan.mutable_guildicon_() = request.icon();
    clan.mutable_guildicon_()->set_id(clan.id());
    // Besides making the founder head, this starts his standing and drops the requests he had with
    // other clans.
    addMember(realm, clan, realm.user().id(), pb::guild::HEAD);
    *reply.mutable_guild() = *clanOf(realm, clan.id());
}

// Changes the description, the message and the strength needed to join; name and icon stay as they
// were founded.
void editClan(Realm& realm, const proto::GUpdate_in& request, proto::GUpdate_out& reply) {
    pb::guild::Guild& clan = playerClan(realm);
    const pb::guild::GuildRole role = roleIn(clan, realm.user().id());
    if (clan.id() != request.id() || (role != pb::guild::HEAD && role != pb::guild::HEAD_HELPER)) {
        throw Refusal{cm::FORBIDEN};
    }
    if (request.edge() < 0) {
        throw Refusal{cm::INCORRECTDATA};
    }
    clan.set_description(request.decsription());
    clan.set_infomessage(request.infomessage());
    clan.set_strengthedge(request.edge());
    *reply.mutable_guild() = *clanOf(realm, clan.id());
}

void updateClan(Realm& realm, const proto::GUpdate_in& request, proto::GUpdate_out& reply) {
    // An id of -1 asks for a new clan; any other id must be that of the player's own clan, which
    // editClan checks.
    if (request.id() == -1) {
        foundClan(realm, request, reply);
    } else {
        editClan(realm, request, reply);
    }
}

void deleteClan(Realm& realm, const proto::GDelete_in&, proto::GDelete_out& reply) {
    pb::guild::Guild& clan = playerClan(realm);
    if (roleIn(clan, realm.user().id()) != pb::guild::HEAD) {
        throw Refusal{cm::FORBIDEN};
    }
    // Once opened, a clan can be deleted only when the head is alone in it. One that has not
    // opened may go together with its members.
    if (clan.opentime() != 0 && clan.members__size() > 1) {
        throw Refusal{cm::GUILD_HAS_MEMBERS};
    }
    *reply.mutable_guild() = clan;
    // The reply and the id are taken before the erase, because `clan` refers to an element of the
    // list being changed.
    const std::int64_t id = clan.id();
    auto& all = *clans(realm).mutable_guilds();
    all.erase(std::remove_if(all.begin(), all.end(), [&](const auto& each) { return each.id() == id; }), all.end());
    // A clan founded later may get this id again, as ids follow the highest one left, and would
    // otherwise inherit these requests.
    requestsTo(realm, id).Clear();
}

// Only files and pays for the request. The player becomes a member later, when answerPlayer finds
// that the wait is over and there is room.
void askToJoin(Realm& realm, const proto::GRequestPlace_in& request, proto::GRequestPlace_out& reply) {
    if (playerClanId(realm) != 0) {
        throw Refusal{cm::GUILD_ALREADYIN};
    }
    pb::guild::Guild* clan = clanRecord(realm, request.gid());
    if (!clan) {
        throw Refusal{cm::NOTFIND};
    }
    // One request per clan, though the player may have requests with several clans at once.
    if (isRequestedBy(realm, clan->id(), realm.user().id())) {
        throw Refusal{cm::GUILD_PROPSEND};
    }
    if (clan->members__size() >= capacityOf(realm, *clan)) {
        throw Refusal{cm::MAX_GUILD_MEMBERS};
    }
    // Strength equal to the clan's threshold is enough.
    if (realm.user().strength() < clan->strengthedge()) {
        throw Refusal{cm::FORBIDEN};
    }
    const auto price = clan->opentime() != 0 ? constants(realm).guildopenjoinpricegold()
                                             : constants(realm).guildnotopenjoinpricegold();
    pay(realm, {{cm::GOLD, price}}, *reply.mutable_update(), request.diamonds());
    *requestsTo(realm, clan->id()).Add() = requestOfPlayer(realm, clan->id());
    *reply.mutable_proposal() = requestOfPlayer(realm, clan->id());
}

// Withdrawing a request that was never made passes quietly, without a refusal.
void withdrawRequest(Realm& realm, const proto::GRequestRemove_in& request, proto::GRequestRemove_out&) {
    auto& list = requestsTo(realm, request.guildid());
    const std::int64_t player = realm.user().id();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& each) { return each.id() == player; }),
               list.end());
}

/// A head or his helper answers the requests.
pb::guild::Guild& clanOfManager(Realm& realm) {
    pb::guild::Guild& clan = playerClan(realm);
    const pb::guild::GuildRole role = roleIn(clan, realm.user().id());
    if (role != pb::guild::HEAD && role != pb::guild::HEAD_HELPER) {
        throw Refusal{cm::FORBIDEN};
    }
    return clan;
}

void approve(Realm& realm, const proto::GRequestApprove_in& request, proto::GRequestApprove_out& reply) {
    pb::guild::Guild& clan = clanOfManager(realm);
    if (!isRequestedBy(realm, clan.id(), request.id())) {
        throw Refusal{cm::NOTFIND};
    }
    if (clan.members__size() >= capacityOf(realm, clan)) {
        throw Refusal{cm::MAX_GUILD_MEMBERS};
    }
    // The person may have joined another clan since asking. His requests are then dropped
    // everywhere before the refusal, so they do not keep coming up.
    if (isInAnyClan(realm, request.id())) {
        removeRequestsOf(realm, request.id());
        throw Refusal{cm::GUILD_ALREADYIN};
    }
    // Also takes the approved request off the list, through removeRequestsOf.
    addMember(realm, clan, request.id(), pb::guild::MEMBER);
    *reply.mutable_guild() = *clanOf(realm, clan.id());
}

void decline(Realm& realm, const proto::GRequestDecline_in& request, proto::GRequestDecline_out& reply) {
    pb::guild::Guild& clan = clanOfManager(realm);
    auto& list = requestsTo(realm, clan.id());
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const auto& each) { return each.id() == request.id(); });
    if (found == list.end()) {
        throw Refusal{cm::NOTFIND};
    }
    *reply.mutable_proposals() = *found;
    // The reply got its copy first, because erasing ends the life of what `found` points to.
    list.erase(found);
}

/// The player leaves with his own id; a head or his helper sends away one of lower rank.
void removeFromClan(Realm& realm, const proto::GMemberDelete_in& request, proto::GMemberDelete_out& reply) {
    pb::guild::Guild& clan = playerClan(realm);
    const std::int64_t player = realm.user().id();
    const pb::guild::GuildRole own = roleIn(clan, player);
    if (request.id() == player) {
        // A head may leave only as the last member; otherwise he must first hand over the role
        // through changeRole.
        if (own == pb::guild::HEAD && clan.members__size() > 1) {
            throw Refusal{cm::GUILD_HAS_MEMBERS};
        }
    } else {
        const pb::guild::GuildRole theirs = roleIn(clan, request.id());
        if (theirs == pb::guild::NOTINGUILD) {
            throw Refusal{cm::USER_NOT_THIS_GUILD_MEMBER};
        }
        // The target must rank strictly lower. A helper (1) may send away a general (2) or a plain
        // member (3), but not another helper, since 1 <= 1, nor the head (0).
        if ((own != pb::guild::HEAD && own != pb::guild::HEAD_HELPER) || rankOf(theirs) <= rankOf(own)) {
            throw Refusal{cm::FORBIDEN};
        }
    }
    removeMember(clan, request.id());
    if (request.id() == player) {
        // Nothing of his standing in it stays behind.
        standing(realm).Clear();
        // Each clan is noted once, however often the player joins and leaves it. From then on
        // promotePlayer passes over him there.
        if (!hasLeft(realm, clan.id())) {
            clansLeft(realm).Add(clan.id());
        }
    }
    *reply.mutable_guild() = *clanOf(realm, clan.id());
    // The clan goes with its last member. This comes after the reply is filled, which still needs
    // the clan in the list.
    if (clan.members_().empty()) {
        const std::int64_t id = clan.id();
        auto& all = *clans(realm).mutable_guilds();
        all.erase(std::remove_if(all.begin(), all.end(), [&](const auto& each) { return each.id() == id; }), all.end());
    }
}

/// Who may give which role to whom, as the member menu offers it.
bool mayGiveRole(pb::guild::GuildRole own, pb::guild::GuildRole theirs, pb::guild::GuildRole role) {
    if (theirs == pb::guild::NOTINGUILD || theirs == pb::guild::HEAD) {
        return false;
    }
    switch (own) {
    case pb::guild::HEAD:
        return role == pb::guild::HEAD || role == pb::guild::HEAD_HELPER || role == pb::guild::GENERAL;
    case pb::guild::HEAD_HELPER:
        return (role == pb::guild::HEAD_HELPER || role == pb::guild::GENERAL) && theirs != pb::guild::HEAD_HELPER;
    case pb::guild::GENERAL:
        return role == pb::guild::GENERAL && theirs != pb::guild::GENERAL;
    default:
        return false;
    }
}

void changeRole(Realm& realm, const proto::GMemberUpdate_in& request, proto::GMemberUpdate_out& reply) {
    pb::guild::Guild& clan = playerClan(realm);
    const std::int64_t player = realm.user().id();
    const pb::guild::GuildRole own = roleIn(clan, player);
    const pb::guild::GuildRole theirs = roleIn(clan, request.memberid());
    if (request.memberid() == player || !mayGiveRole(own, theirs, request.newrole())) {
        throw Refusal{cm::FORBIDEN};
    }
    // The clan must have more members than the minimum: if that were 10, roles could change from
    // 11 on.
    if (clan.members__size() <= constants(realm).minactivemembersinguild()) {
        throw Refusal{cm::GUILD_LOW_ACTIVE_MEMBERS_COUNT};
    }
    // The old head steps down to helper in the same step, so the clan keeps a single head.
    // memberOf finds both people here, as their roles were just read from this clan.
    if (request.newrole() == pb::guild::HEAD) {
        memberOf(clan, player)->set_role(pb::guild::HEAD_HELPER);
    }
    memberOf(clan, request.memberid())->set_role(request.newrole());
    *reply.mutable_guild() = *clanOf(realm, clan.id());
}

}  // namespace

// The day is not a calendar day: it runs for kDayMs from the first call after the last one ended.
// That call empties the list of receivers, so it must be read through here rather than directly.
pb::guild::GuidGiftSendData& giftDay(Realm& realm) {
    pb::guild::GuidGiftSendData& given = *realm.country().mutable_guildgiftdata();
    if (given.refreshat() <= realm.nowMs()) {
        given.clear_users();
        given.set_refreshat(realm.nowMs() + kDayMs);
    }
    return given;
}

namespace {

/// A gift to a clan mate, one a day for each: the account remembers whom the player gave to until the day is over,
/// and the reply tells the client so.
void giveGift(Realm& realm, std::int64_t userId, proto::Update& update) {
    const pb::guild::Guild& clan = playerClan(realm);
    if (userId == realm.user().id() || roleIn(clan, userId) == pb::guild::NOTINGUILD) {
        throw Refusal{cm::GUILD_NOT_SAME};
    }
    // Fetched before the search, so that names from a day that is over are gone and do not cause a
    // refusal.
    pb::guild::GuidGiftSendData& given = giftDay(realm);
    if (std::find(given.users().begin(), given.users().end(), userId) != given.users().end()) {
        throw Refusal{cm::GUILD_ALREADY_SENT_GIFT};
    }
    given.add_users(userId);
    // The update carries only the country's id and its gift data, not the whole country.
    update.mutable_country()->set_id(realm.country().id());
    *update.mutable_country()->mutable_guildgiftdata() = given;
}

void sendGift(Realm& realm, const proto::GSendGift_in& request, proto::GSendGift_out& reply) {
    giveGift(realm, request.userid(), *reply.mutable_update());
}

void sendSpecialGift(Realm& realm, const proto::GuildSendSpecialGift_in& request,
                     proto::GuildSendSpecialGift_out& reply) {
    pb::guild::Guild& clan = playerClan(realm);
    // Only a helper may send it; even the head is refused.
    if (roleIn(clan, realm.user().id()) != pb::guild::HEAD_HELPER) {
        throw Refusal{cm::GUILD_NOT_HEAD_HELPER};
    }
    if (clan.specialgiftsent()) {
        throw Refusal{cm::GUILD_ALREADY_SENT_GIFT};
    }
    // A special gift also counts as the day's gift to that person, so someone who already got one
    // today is refused. The clan's flag is set only afterwards, so that a refusal does not use it
    // up.
    giveGift(realm, request.touser(), *reply.mutable_update());
    clan.set_specialgiftsent(true);
}

/// A head or his helper raises the clan a level for the purple crystals that the level asks.
void upgradeLevel(Realm& realm, const proto::GuildUpgradeLevel_in& request, proto::GuildUpgradeLevel_out& reply) {
    pb::guild::Guild& clan = clanOfManager(realm);
    const pb::guild::GuildLevel* next = levelOf(realm, clan.guildlevel() + 1);
    if (!next) {
        throw Refusal{cm::GUILD_NO_LEVEL_FOR_UPGRADE};
    }
    if (clan.currentseasonscore() < next->scorestoupgrade()) {
        throw Refusal{cm::GUILD_LOW_SCORE_FOR_UPGRADE};
    }
    // The client sends the price it showed. If it differs from the game data, the upgrade is
    // refused rather than charged at another price.
    if (request.price().resource() != next->purplecrystals().resource() ||
        request.price().count() != next->purplecrystals().count()) {
        throw Refusal{cm::INCORRECTDATA};
    }
    Spending spending(realm);
    spending.spendOfType(kPurpleCrystals, next->purplecrystals().count(), cm::LOW_MONEY);
    // The level rises only after the payment is committed, so a refusal while spending leaves the
    // clan as it was. The reply carries just the payment; the raised clan is pushed by announce.
    spending.commit(*reply.mutable_update());
    clan.set_guildlevel(clan.guildlevel() + 1);
    announce(realm, clan);
}

/// A clan with room takes the player's request once it has had time to look at it.
void answerPlayer(Realm& realm) {
    if (playerClanId(realm) != 0) {
        return;
    }
    for (pb::guild::GuildUserProposals& list : *requests(realm).mutable_proposals()) {
        pb::guild::Guild* clan = clanRecord(realm, list.id());
        for (const pb::guild::GuildMemberProposal& request : list.proposals()) {
            // A request placed at 100 000 ms can be taken from 120 000 ms on. A full clan does not
            // turn the player down: the request stays and is looked at again on later ticks.
            if (clan && request.id() == realm.user().id() && request.placedat() + kAnswerMs <= realm.nowMs() &&
                clan->members__size() < capacityOf(realm, *clan)) {
                addMember(realm, *clan, realm.user().id(), pb::guild::MEMBER);
                announce(realm, *clan);
                // The loop cannot go on, since addMember has just erased the player's requests
                // from the lists it walks. If several clans are ready, the first in the list gets
                // him.
                return;
            }
        }
    }
}

/// The ids of the player's armies since he last asked his clan for help.
google::protobuf::RepeatedField<std::int64_t>& armiesAtRequest(Realm& realm) {
    return *realm.record<cm::ArrayList>("clanHelpArmies").mutable_values();
}

void rememberArmies(Realm& realm) {
    armiesAtRequest(realm).Clear();
    for (const pb::army::Army& army : realm.city().attackarmies()) {
        armiesAtRequest(realm).Add(army.id());
    }
}

/// A request for help stands, in the profile that the clan shows, until one of the armies that the player had then
/// leaves him, as the game forgets it then.
void closeHelpRequest(Realm& realm, const Message*) {
    if (!realm.user().sud_().needhelp()) {
        return;
    }
    const auto& now = realm.city().attackarmies();
    // One missing army is enough to close the request, even if the others are still there.
    for (const std::int64_t id : armiesAtRequest(realm)) {
        if (!findById(now, id)) {
            realm.user().mutable_sud_()->set_needhelp(false);
            if (pb::guild::Guild* clan = clanRecord(realm, playerClanId(realm))) {
                announce(realm, *clan);
            }
            return;
        }
    }
    // Reached only when no remembered army is gone. Armies added since are taken in here, so their
    // leaving closes the request too.
    rememberArmies(realm);
}

/// The day, counted from 1970, for which the player's requests for help are counted.
std::int64_t& helpDay(Realm& realm) {
    auto& values = *realm.record<cm::ArrayList>("clanHelpDay").mutable_values();
    // The first call stores the current day, so renewHelpRequests does not take it for a new one.
    if (values.empty()) {
        values.Add(realm.nowMs() / kDayMs);
    }
    return *values.Mutable(0);
}

/// A new day gives the player the requests for help that his clan's level allows, and the clan window shows it.
void renewHelpRequests(Realm& realm) {
    std::int64_t& day = helpDay(realm);
    if (day == realm.nowMs() / kDayMs) {
        return;
    }
    // `day` refers to the stored value, so this saves it. It happens before the clan is looked up,
    // so the change of day is used up even if the player has no clan.
    day = realm.nowMs() / kDayMs;
    pb::guild::Guild* clan = clanRecord(realm, playerClanId(realm));
    pb::guild::GuildMember* member = clan ? memberOf(*clan, realm.user().id()) : nullptr;
    // With nothing to reset there is nothing to show, so the client is not told.
    if (member && member->buffsasked() > 0) {
        member->set_buffsasked(0);
        announce(realm, *clan);
    }
}

/// The head of a large clan trusts a newcomer in time: first as a general, later as his helper.
void promotePlayer(Realm& realm) {
    pb::guild::Guild* clan = clanRecord(realm, playerClanId(realm));
    if (!clan) {
        return;
    }
    // Only a clan that the player has joined or founded here: the sample's membership stays as it is.
    pb::guild::GuildMember& mine = standing(realm);
    if (mine.guildid() != clan->id() || hasLeft(realm, clan->id())) {
        return;
    }
    pb::guild::GuildMember* member = memberOf(*clan, realm.user().id());
    if (!member || clan->members__size() <= constants(realm).minactivemembersinguild()) {
        return;
    }
    const std::int64_t since = realm.nowMs() - mine.jointimems();
    // `buffssend` goes from 0 to 1 to 2, so each promotion comes once, and one taken back is not
    // given again. Each tick makes at most one step: if the clan grows large enough only 200 s
    // after he joined, he becomes general on one tick and helper on the next. A founder, being
    // head, outranks both conditions.
    if (mine.buffssend() == 0 && since >= kGeneralAfterMs && rankOf(member->role()) > rankOf(pb::guild::GENERAL)) {
        member->set_role(pb::guild::GENERAL);
        mine.set_buffssend(1);
        announce(realm, *clan);
    } else if (mine.buffssend() == 1 && since >= kHelperAfterMs && member->role() == pb::guild::GENERAL) {
        member->set_role(pb::guild::HEAD_HELPER);
        mine.set_buffssend(2);
        announce(realm, *clan);
    }
}

/// Those without a clan who ask to join the player's, one by one, once he has been a while in a clan that he joined
/// or founded here. Who they are is the sample's "clanSeekers"; each asks once.
void seekPlayersClan(Realm& realm) {
    const std::int64_t clanId = playerClanId(realm);
    auto& seekers = *realm.record<pb::guild::GuildUserProposals>("clanSeekers").mutable_proposals();
    // The test for 0 is needed in its own right: a cleared standing also has clan id 0, and the
    // two would match.
    if (clanId == 0 || standing(realm).guildid() != clanId || seekers.empty() ||
        standing(realm).jointimems() + kAskMs > realm.nowMs()) {
        return;
    }
    // One at a time.
    for (const pb::guild::GuildMemberProposal& request : requestsTo(realm, clanId)) {
        if (request.placedat() + kAskMs > realm.nowMs()) {
            return;
        }
    }
    // A copy, because the element is deleted on the next line. Deleting it before the checks means
    // that an unsuitable seeker is dropped for good and does not block those behind him.
    const pb::guild::GuildMemberProposal seeker = seekers.Get(0);
    seekers.DeleteSubrange(0, 1);
    const auto profile = profileOf(realm, seeker.id());
    if (!profile || isInAnyClan(realm, seeker.id()) || isRequestedBy(realm, clanId, seeker.id())) {
        return;
    }
    pb::guild::GuildMemberProposal& request = *requestsTo(realm, clanId).Add();
    request.set_id(seeker.id());
    request.set_guildid(clanId);
    // The request dates from now, which starts both the gap before the next seeker and its place
    // in time for the clan. The profile is not stored; myClan adds it when the list is read.
    request.set_placedat(realm.nowMs());
    request.set_strenght_(static_cast<int>(profile->strength()));
    announce(realm, *clanRecord(realm, clanId));
}

}  // namespace

// Takes the first clan that lists the player, so the answer follows any change of the member lists
// at once. 0 means that he has none.
std::int64_t playerClanId(Realm& realm) {
    for (const pb::guild::Guild& clan : clans(realm).guilds()) {
        if (roleIn(clan, realm.user().id()) != pb::guild::NOTINGUILD) {
            return clan.id();
        }
    }
    return 0;
}

// The player is not his own clan mate, and without a clan nobody is.
bool isClanMate(Realm& realm, std::int64_t userId) {
    const pb::guild::Guild* clan = clanRecord(realm, playerClanId(realm));
    return clan && userId != realm.user().id() && roleIn(*clan, userId) != pb::guild::NOTINGUILD;
}

pb::guild::Guild* clanRecord(Realm& realm, std::int64_t clanId) {
    return findById(*clans(realm).mutable_guilds(), clanId);
}

pb::guild::GuildRole roleIn(const pb::guild::Guild& clan, std::int64_t userId) {
    for (const pb::guild::GuildMember& member : clan.members_()) {
        if (member.id() == userId) {
            return member.role();
        }
    }
    return pb::guild::NOTINGUILD;
}

// Never returns a missing list: for an unknown id it adds an empty one. Code that loops over all
// lists must therefore pass only ids that are already there.
google::protobuf::RepeatedPtrField<pb::guild::GuildMemberProposal>& requestsTo(Realm& realm, std::int64_t clanId) {
    for (pb::guild::GuildUserProposals& list : *requests(realm).mutable_proposals()) {
        if (list.id() == clanId) {
            return *list.mutable_proposals();
        }
    }
    pb::guild::GuildUserProposals& list = *requests(realm).add_proposals();
    list.set_id(clanId);
    return *list.mutable_proposals();
}

// Takes the player out without noting the clans in clansLeft, so he does not count as having
// walked out of them.
void leaveClans(Realm& realm) {
    for (pb::guild::Guild& clan : *clans(realm).mutable_guilds()) {
        removeMember(clan, realm.user().id());
    }
}

/// The clan lists its members' valor, the player's among them: when a fight changes it, the client is told to read
/// the clan again, as it is for any other change of the clan.
void tellOfValor(Realm& realm) {
    go::UserInfo& told = realm.record<go::UserInfo>("clanValorTold");
    const std::int64_t valor = realm.user().strength();
    if (told.has_strength() && told.strength() == valor) {
        return;
    }
    // Read before the value is stored. The first call only takes note of the strength, since there
    // is nothing earlier that it could have changed from.
    const bool known = told.has_strength();
    // Stored even when the player has no clan, so a change made meanwhile is not announced after
    // he joins one.
    told.set_strength(valor);
    if (const pb::guild::Guild* clan = clanRecord(realm, playerClanId(realm)); clan && known) {
        announce(realm, *clan);
    }
}

void useHelpRequest(Realm& realm) {
    // Done here as well as on the tick, so that a request made just after the day changes is not
    // measured against yesterday's count.
    renewHelpRequests(realm);
    pb::guild::Guild& clan = playerClan(realm);
    pb::guild::GuildMember* member = memberOf(clan, realm.user().id());
    if (!member) {
        throw Refusal{cm::NOT_IN_GUILD};
    }
    if (realm.user().sud_().needhelp()) {
        throw Refusal{cm::GUILD_ALREADY_SEND_BUFF};
    }
    const pb::guild::GuildLevel* level = levelOf(realm, clan.guildlevel());
    // A limit of 3 lets the count go from 0 to 3 and refuses the fourth request. A level that is
    // not in the data, or has no limit set, allows any number.
    if (level && level->has_buffslimit() && member->buffsasked() >= level->buffslimit()) {
        throw Refusal{cm::GUILD_ASK_BUFF_OVER};
    }
    member->set_buffsasked(member->buffsasked() + 1);
    realm.user().mutable_sud_()->set_id(realm.user().id());
    realm.user().mutable_sud_()->set_needhelp(true);
    // Needed at this moment: closeHelpRequest would compare against an older list otherwise, and
    // an army long gone would close the new request at once.
    rememberArmies(realm);
    announce(realm, clan);
}

void addClan(Handlers& handlers) {
    handlers.on(getSeasonEnd);
    handlers.on(myClan);
    handlers.on(findClans);
    handlers.on(listClans);
    // Registered once for both founding and editing, as the two share the same request type and
    // updateClan tells them apart.
    handlers.on(updateClan);
    handlers.on(deleteClan);
    handlers.on(askToJoin);
    handlers.on(withdrawRequest);
    handlers.on(approve);
    handlers.on(decline);
    handlers.on(removeFromClan);
    handlers.on(changeRole);
    handlers.on(sendGift);
    handlers.on(sendSpecialGift);
    handlers.on(upgradeLevel);
    handlers.onTick(answerPlayer);
    handlers.onTick(promotePlayer);
    handlers.onTick(renewHelpRequests);
    handlers.onTick(seekPlayersClan);
    handlers.onTick(tellOfValor);
    handlers.onSettled(closeHelpRequest);
}

}  // namespace sandbox
