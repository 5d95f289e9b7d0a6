/*
 * Looks players up by id or by nickname, over the finished profiles that profileOf and everyone
 * return. An id that names nobody is left out of the reply, so a reply may be shorter than its
 * request, while one unknown nickname refuses the whole request.
 */
#include <algorithm>
#include <vector>

#include "sandbox/Handlers.h"
#include "sandbox/features/People.h"

namespace sandbox {
namespace {

/// Nicknames match whatever the case of their Latin letters.
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

void getProfiles(Realm& realm, const proto::GetSUDbyIds_in& request, proto::GetSUDbyIds_out& reply) {
    for (const auto id : request.ids()) {
        if (const auto person = profileOf(realm, id)) {
            *reply.add_suds() = *person;
        }
    }
}

void getNicknames(Realm& realm, const proto::IdToNic_in& request, proto::IdToNic_out& reply) {
    for (const auto id : request.ids()) {
        if (const auto person = profileOf(realm, id)) {
            go::UserInfo& info = *reply.add_userinfo();
            info.set_id(id);
            info.set_nick(person->nickname());
            info.set_thlevel(person->thlevel());
            info.set_guildid(person->guildid());
            info.set_rank(person->rank());
            info.set_strength(person->strength());
        }
    }
}

void getIds(Realm& realm, const proto::NicToId_in& request, proto::NicToId_out& reply) {
    // Taken once, because each call copies every profile. The player comes last, so another person
    // with the same nickname is found first.
    const auto people = everyone(realm);
    for (const auto& nickname : request.nicks()) {
        const auto person = std::ranges::find_if(people, [&](const cm::ShortUserData& each) {
            // Both names are lowered byte by byte, so "ANNA" finds "Anna", while letters outside
            // ASCII must match exactly.
            return std::ranges::equal(each.nickname(), nickname, {}, lowerAscii, lowerAscii);
        });
        if (person == people.end()) {
            throw Refusal{cm::NOTFIND};
        }
        reply.add_ids(person->id());
    }
}

}  // namespace

void addPlayers(Handlers& handlers) {
    handlers.on(getProfiles);
    handlers.on(getNicknames);
    handlers.on(getIds);
}

}  // namespace sandbox
