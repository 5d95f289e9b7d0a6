/*
 * Answers requests that tie social ids to the people of the world, and stamps the time when dragon
 * blood was sent. Logging in and matching friends resolve an id by the same walk over the people's
 * locations, so they agree on who owns it. Only the blood request writes to the player's user
 * record.
 */
#include <optional>

#include "sandbox/Handlers.h"
#include "sandbox/features/People.h"

namespace sandbox {
namespace {

/// The one of the world's other people who has that social id, on every network.
std::optional<cm::ShortUserData> ownerOf(Realm& realm, const std::string& socialId) {
    for (const auto& person : people(realm).locations()) {
        if (person.sud_().has_socialid() && person.sud_().socialid() == socialId) {
            return profileOf(realm, person.sud_().id());
        }
    }
    return std::nullopt;
}

/// Only the credentials change hands: the next login gets the one player, as ever.
void logInAs(Realm& realm, const proto::LoginAs_in& request, proto::LoginAs_out& reply) {
    const auto owner = ownerOf(realm, request.s2());
    // An empty id is refused whatever is asked; an unknown owner is refused only when his account
    // is the one to keep, so `owner` can be read below.
    if (request.s2().empty() || (request.todo() == go::WTD_KEEP_REMOTE && !owner)) {
        throw Refusal{cm::NOTFIND};
    }
    if (request.todo() != go::WTD_ASK) {
        reply.set_userid(request.todo() == go::WTD_KEEP_REMOTE ? owner->id() : realm.user().id());
        // Both strings follow from the user id alone: id 7 gives player-7 and watchword-7.
        reply.set_login("player-" + std::to_string(reply.userid()));
        reply.set_password("watchword-" + std::to_string(reply.userid()));
    } else if (owner) {
        reply.set_userid(owner->id());
        reply.set_remotenickname(owner->nickname());
        reply.set_remoterank(owner->rank());
        reply.set_remotethlevel(owner->thlevel());
    }
}

void matchFriends(Realm& realm, const proto::GetSUDbySocialIds_in& request, proto::GetSUDbySocialIds_out& reply) {
    for (const auto& socialId : request.socialidlist()) {
        // An id without an owner adds nothing, so the reply can be shorter than the list asked
        // for.
        if (const auto owner = ownerOf(realm, socialId)) {
            *reply.add_suds() = *owner;
        }
    }
}

void sendDragonBlood(Realm& realm, const proto::SendDragonBlood_in&, proto::SendDragonBlood_out& reply) {
    realm.user().set_dragonbloodsentat(realm.nowMs());
    *reply.mutable_update()->mutable_user() = realm.user();
}

}  // namespace

void addSocial(Handlers& handlers) {
    handlers.on(logInAs);
    handlers.on(matchFriends);
    handlers.on(sendDragonBlood);
}

}  // namespace sandbox
