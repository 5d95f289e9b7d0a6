/*
 * Builds what others see of the world's people, clans and cities from two saved records, and moves
 * the people on with each tick. The records stay raw: a person's avatar is a bare file name, and
 * membership is read from the clans' member lists. Reads copy a record and fill in the clan, the
 * avatar address and the sums on the copy, so a change to a result is not saved. To change the
 * world, write through the references that people() and clans() return.
 */
#include "sandbox/features/People.h"

#include <utility>

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Map.h"
#include "sandbox/features/Profile.h"

namespace sandbox {
namespace {

// Scans clan by clan, and the first that lists the user wins. The pointer leads into the saved
// record, so use it before the clans change.
const pb::guild::Guild* clanWith(Realm& realm, std::int64_t userId) {
    for (const pb::guild::Guild& clan : clans(realm).guilds()) {
        for (const pb::guild::GuildMember& member : clan.members_()) {
            if (member.id() == userId) {
                return &clan;
            }
        }
    }
    return nullptr;
}

// Sets or clears the clan fields, so a clan left over in the stored profile does not outlive the
// membership.
cm::ShortUserData withClan(Realm& realm, cm::ShortUserData profile) {
    if (const pb::guild::Guild* clan = clanWith(realm, profile.id())) {
        profile.set_guildid(clan->id());
        profile.set_guildname(clan->realtitle());
    } else {
        profile.clear_guildid();
        profile.clear_guildname();
    }
    return profile;
}

// Takes the stored person: a profile that already went through here would get the folder put
// before its address a second time.
cm::ShortUserData profileOfPerson(Realm& realm, const cm::Location& person) {
    cm::ShortUserData profile = person.sud_();
    profile.set_avatarurl(avatarAddress(realm, profile.avatarurl()));
    return withClan(realm, std::move(profile));
}

/// A city as the map shows it, on its cell of `city`, which already holds the rest.
cm::Location cityOn(Realm& realm, cm::Location city, int cx, int cy, cm::ShortUserData owner) {
    city.set_id(cellId(cx, cy));
    city.set_userid(owner.id());
    city.set_targettype(cm::TT_CITY);
    city.set_citytypeid(realm.city().citytypeid());
    // Cell 37 gives zone 3 and place 7 in it, whose centre is 7 * 400 + 200 = 3000 pixels. This
    // holds for cells from 0 up, as a negative one can leave a negative remainder.
    city.set_zonex(cx / kJarCells);
    city.set_zoney(cy / kJarCells);
    city.set_inzonex(cx % kJarCells);
    city.set_inzoney(cy % kJarCells);
    city.set_xpx(city.inzonex() * kCellPixels + kCellPixels / 2);
    city.set_ypx(city.inzoney() * kCellPixels + kCellPixels / 2);
    city.set_level(owner.thlevel());
    city.set_nick(owner.nickname());
    if (owner.has_guildid()) {
        city.set_guildid(owner.guildid());
    }
    // The map draws a shield whenever there is a time, so only a shield that is up has one.
    if (city.cooldowntill() <= realm.nowMs()) {
        city.clear_cooldowntill();
    }
    *city.mutable_sud_() = std::move(owner);
    return city;
}

/// Whoever keeps a shield raises a new one as soon as the old one has run out.
void keepShieldUp(Realm& realm, cm::Location& person) {
    // The new shield counts from now, not from the old one's end: 3600 seconds put its end
    // 3,600,000 ms ahead.
    if (person.has_cooldowntimesec() && person.cooldowntill() <= realm.nowMs()) {
        person.set_cooldowntill(realm.nowMs() + person.cooldowntimesec() * 1000);
    }
}

/// People play every hour, but for those whom the sample keeps away with a last login of 0.
void comeBack(Realm& realm, cm::Location& person) {
    cm::ShortUserData& profile = *person.mutable_sud_();
    // This check must come first, or the 0 would look like an old login and be replaced by a
    // recent one.
    if (staysAway(profile)) {
        return;
    }
    // Id 125 is set back by 125 % 60 = 5 minutes; the most is 59, which is still under the hour
    // that triggers this.
    if (profile.lastlogintimems() + kHourMs <= realm.nowMs()) {
        // Not all at the same moment.
        profile.set_lastlogintimems(realm.nowMs() - profile.id() % 60 * 60'000);
    }
}

}  // namespace

cm::LocationList& people(Realm& realm) {
    return realm.record<cm::LocationList>("people");
}

pb::guild::GuildList& clans(Realm& realm) {
    return realm.record<pb::guild::GuildList>("clans");
}

std::optional<cm::ShortUserData> profileOf(Realm& realm, std::int64_t userId) {
    if (userId == realm.user().id()) {
        return withClan(realm, realm.profile());
    }
    for (const cm::Location& person : people(realm).locations()) {
        if (person.sud_().id() == userId) {
            return profileOfPerson(realm, person);
        }
    }
    return std::nullopt;
}

std::int64_t clanIdOf(Realm& realm, std::int64_t userId) {
    const pb::guild::Guild* clan = clanWith(realm, userId);
    return clan ? clan->id() : 0;
}

// Each profile costs a scan of the clans, so take the list once for several lookups.
std::vector<cm::ShortUserData> everyone(Realm& realm) {
    std::vector<cm::ShortUserData> profiles;
    for (const cm::Location& person : people(realm).locations()) {
        profiles.push_back(profileOfPerson(realm, person));
    }
    profiles.push_back(withClan(realm, realm.profile()));
    return profiles;
}

std::optional<pb::guild::Guild> clanOf(Realm& realm, std::int64_t clanId) {
    const pb::guild::Guild* record = findById(clans(realm).guilds(), clanId);
    if (!record) {
        return std::nullopt;
    }
    pb::guild::Guild clan = *record;
    std::int64_t strength = 0;
    // A member whose id names nobody keeps the strength on record and still counts in the sum.
    for (pb::guild::GuildMember& member : *clan.mutable_members_()) {
        member.set_guildid(clanId);
        if (const auto profile = profileOf(realm, member.id())) {
            *member.mutable_sud_() = *profile;
            member.set_strength(static_cast<int>(profile->strength()));
        }
        strength += member.strength();
        if (member.role() == pb::guild::HEAD) {
            clan.set_headuserid(member.id());
        }
    }
    clan.set_strength(strength);
    clan.set_memscount_(clan.members__size());
    return clan;
}

std::vector<cm::Location> citiesInJar(Realm& realm, int jarX, int jarY) {
    const auto isInJar = [&](int cx, int cy) { return cx / kJarCells == jarX && cy / kJarCells == jarY; };
    std::vector<cm::Location> cities;
    for (const cm::Location& person : people(realm).locations()) {
        const int cx = person.zonex() * kJarCells + person.inzonex();
        const int cy = person.zoney() * kJarCells + person.inzoney();
        if (isInJar(cx, cy)) {
            cities.push_back(cityOn(realm, person, cx, cy, profileOfPerson(realm, person)));
        }
    }
    const go::City& own = realm.city();
    // The player's city comes from the realm rather than from people(), so it starts as an empty
    // location that holds at most a shield time.
    if (isInJar(own.x(), own.y())) {
        cm::Location city;
        if (own.colldowntill() > 0) {
            city.set_cooldowntill(own.colldowntill());
        }
        cities.push_back(cityOn(realm, city, own.x(), own.y(), withClan(realm, realm.profile())));
    }
    return cities;
}

// The act gets the stored person and may edit it, but must not add or remove people, since the
// loop is walking that list.
void addAct(Handlers& handlers, Act act) {
    handlers.onTick([act = std::move(act)](Realm& realm) {
        for (cm::Location& person : *people(realm).mutable_locations()) {
            act(realm, person);
        }
    });
}

void addPeople(Handlers& handlers) {
    addAct(handlers, keepShieldUp);
    addAct(handlers, comeBack);
}

}  // namespace sandbox
