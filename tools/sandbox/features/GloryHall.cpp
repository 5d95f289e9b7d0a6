/*
 * Keeps one stored hall per realm and hands it out through gloryHall, which renews the day's
 * invitations and recounts the glory on every call. The handlers check a request against that live
 * record, change it, and reply with answer, which goes through gloryHall again so that the glory
 * sent includes the change. Rewards are spent in useGloryReward, which other features can call
 * too.
 */
#include "sandbox/features/GloryHall.h"

#include <algorithm>

#include "city_command.pb.h"
#include "game.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/People.h"

// The glory hall: heroes bought for diamonds, friends invited for the day's invitations, and rewards that its glory
// opens. Every command answers with the whole hall.
namespace sandbox {
namespace {

// Must match the id in the building data, since both the type and the player's own building are
// found by it.
constexpr std::int64_t kGloryHallType = 40306999;
constexpr std::int64_t kMinuteMs = 60'000;
/// The hall's size and invitations before the player has built one.
constexpr int kBareSize = 4;
constexpr int kBareInvitations = 3;

const go::BuildingType* hallBuildingType(Realm& realm) {
    for (const go::BuildingType& type : realm.world().data.buildingtypes()) {
        if (type.id() == kGloryHallType) {
            return &type;
        }
    }
    return nullptr;
}

// Uses the highest level if the city has several such buildings. With none, with one still at
// level 0, or with no type in the data, the bare value applies.
std::int64_t hallStat(Realm& realm, pb::statvalue::StatName name, std::int64_t bare) {
    const go::BuildingType* type = hallBuildingType(realm);
    int level = 0;
    for (const go::Building& building : realm.city().building()) {
        if (building.buildingtypeid() == kGloryHallType) {
            level = std::max(level, building.level());
        }
    }
    return type && level > 0 ? statOf(*type, level, name) : bare;
}

int seats(Realm& realm) {
    return static_cast<int>(hallStat(realm, pb::statvalue::GLORYHALLSIZE, kBareSize));
}

const go::GloryBotType* botType(Realm& realm, std::int64_t id) {
    const auto& bots = realm.world().data.glorybottypes();
    const auto found = std::find_if(bots.begin(), bots.end(), [&](const auto& bot) { return bot.id() == id; });
    return found == bots.end() ? nullptr : &*found;
}

/// What a friend brings: more for a higher hall, and a loss for one who has stayed away too long.
int gloryOf(Realm& realm, const cm::ShortUserData& friendProfile) {
    const auto& constants = realm.world().data.globalconstants(0);
    const int level = friendProfile.thlevel();
    // Level 5 is in the first band, 6 to 9 in the second, and 10 and above in the third.
    const int glory = level < 6    ? constants.gloryvalue1_5()
                      : level < 10 ? constants.gloryvalue6_9()
                                   : constants.gloryvalue10_12();
    const bool active =
        realm.nowMs() - friendProfile.lastlogintimems() < std::int64_t{constants.becamearattimemins()} * kMinuteMs;
    // An absent friend costs as much as he would otherwise bring, so a friend worth 20 becomes -20
    // and the hall swings by 40.
    return active ? glory : -glory;
}

void countGlory(Realm& realm, go::GloryHall& hall) {
    int glory = 0;
    for (go::GloryPerson& person : *hall.mutable_persons()) {
        // A person with bot id 0 is a player and any other is a hero.
        if (person.botid() != 0) {
            const go::GloryBotType* bot = botType(realm, person.botid());
            glory += bot ? bot->gloryvalue() : 0;
        } else if (const auto profile = profileOf(realm, person.userid())) {
            *person.mutable_sud() = *profile;
            glory += gloryOf(realm, *profile);
        }
    }
    // Absent friends can outweigh the rest: a hero of 30 and a friend of -50 give 0, not -20.
    hall.set_gloryvalue(std::max(glory, 0));
}

// One past the highest id in use, so it is unique among those present. Callers add the person
// first, and its unset id of 0 does not disturb the result.
std::int64_t nextPersonId(const go::GloryHall& hall) {
    std::int64_t next = 1;
    for (const go::GloryPerson& person : hall.persons()) {
        next = std::max(next, person.id() + 1);
    }
    return next;
}

// Call before adding the person. It refuses when the seats are all taken, and also when there are
// more persons than seats.
void requireSeat(Realm& realm, const go::GloryHall& hall) {
    if (hall.persons_size() >= seats(realm)) {
        throw Refusal{cm::EXTLIMIT};
    }
}

go::GloryHall answer(Realm& realm) {
    go::GloryHall hall = gloryHall(realm);
    hall.set_id(realm.user().id());
    return hall;
}

void getHall(Realm& realm, const proto::GHGet_in&, proto::GHGet_out& reply) {
    *reply.mutable_hall() = answer(realm);
}

void buyBot(Realm& realm, const proto::GHBuyBot_in& request, proto::GHBuyBot_out& reply) {
    const go::GloryBotType* bot = botType(realm, request.glorybottypeid());
    if (!bot) {
        throw Refusal{cm::NOTFIND};
    }
    go::GloryHall& hall = gloryHall(realm);
    const auto& persons = hall.persons();
    // A hero can sit in the hall only once, even if already paid for.
    if (std::any_of(persons.begin(), persons.end(), [&](const auto& person) { return person.botid() == bot->id(); })) {
        throw Refusal{cm::INCORRECTDATA};
    }
    // Comes before the payment, so a full hall costs no diamonds.
    requireSeat(realm, hall);
    const auto& bought = hall.buyedglorybots();
    // A hero is paid for once. The list of bought ones outlives removal from the hall, so bringing
    // him back is free.
    if (std::find(bought.begin(), bought.end(), bot->id()) == bought.end()) {
        pay(realm, {{cm::DIAMOND, bot->price()}}, *reply.mutable_update());
        hall.add_buyedglorybots(bot->id());
    }
    go::GloryPerson& person = *hall.add_persons();
    person.set_id(nextPersonId(hall));
    person.set_botid(bot->id());
    *reply.mutable_hall() = answer(realm);
}

void addUser(Realm& realm, const proto::GHAddUser_in& request, proto::GHAddUser_out& reply) {
    const auto profile = profileOf(realm, request.userid());
    go::GloryHall& hall = gloryHall(realm);
    if (!profile || request.userid() == realm.user().id()) {
        throw Refusal{cm::NOTFIND};
    }
    const auto& persons = hall.persons();
    if (std::any_of(persons.begin(), persons.end(),
                    [&](const auto& person) { return person.botid() == 0 && person.userid() == request.userid(); })) {
        throw Refusal{cm::INCORRECTDATA};
    }
    if (hall.ops() < 1) {
        throw Refusal{cm::LOW_GLORY};
    }
    requireSeat(realm, hall);
    // Spent only after every check has passed, so a refused invitation is not lost.
    hall.set_ops(hall.ops() - 1);
    go::GloryPerson& person = *hall.add_persons();
    person.set_id(nextPersonId(hall));
    person.set_userid(request.userid());
    *person.mutable_sud() = *profile;
    *reply.mutable_hall() = answer(realm);
}

void removePerson(Realm& realm, const proto::GHRemovePerson_in& request, proto::GHRemovePerson_out& reply) {
    go::GloryHall& hall = gloryHall(realm);
    auto& persons = *hall.mutable_persons();
    const auto found =
        std::find_if(persons.begin(), persons.end(), [&](const auto& person) { return person.id() == request.id(); });
    if (found == persons.end()) {
        throw Refusal{cm::NOTFIND};
    }
    // Sending a player away takes one of the day's invitations; a hero leaves for free.
    if (found->botid() == 0) {
        if (hall.ops() < 1) {
            throw Refusal{cm::LOW_GLORY};
        }
        hall.set_ops(hall.ops() - 1);
    }
    persons.erase(found);
    *reply.mutable_hall() = answer(realm);
}

void refill(Realm& realm, const proto::RefillResources_in& request, proto::RefillResources_out& reply) {
    const auto& rewards = realm.world().data.gloryrewards();
    const auto reward = std::find_if(rewards.begin(), rewards.end(),
                                     [&](const auto& each) { return each.id() == request.gloryrewardid(); });
    if (reward == rewards.end() || reward->type() != go::GRT_RESOURCE) {
        throw Refusal{cm::NOTFIND};
    }
    *reply.mutable_hall() = useGloryReward(realm, go::GRT_RESOURCE);
    // The stores take what they can hold.
    earn(realm, reward->resource(), std::int64_t{1} << 40, *reply.mutable_update());
}

}  // namespace

go::GloryHall& gloryHall(Realm& realm) {
    go::GloryHall& hall = realm.record<go::GloryHall>("gloryHall");
    // A hall that has never been used has no refresh time and is set up here as well.
    if (!hall.has_refreshat() || hall.refreshat() <= realm.nowMs()) {
        // The next whole day of the realm's clock: halfway through day 5 this gives the start of
        // day 6. Invitations are set, not added, so unused ones do not carry over.
        hall.set_refreshat((realm.nowMs() / kDayMs + 1) * kDayMs);
        hall.set_ops(static_cast<int>(hallStat(realm, pb::statvalue::GLORYHALLOPT, kBareInvitations)));
    }
    hall.set_id(realm.user().id());
    countGlory(realm, hall);
    return hall;
}

go::GloryHall useGloryReward(Realm& realm, go::GloryRewardType type) {
    go::GloryHall& hall = gloryHall(realm);
    for (const go::GloryReward& reward : realm.world().data.gloryrewards()) {
        // The order of the rewards in the data matters: the first one of this type that the glory
        // reaches and that is not cooling down is used.
        if (reward.type() != type || hall.gloryvalue() < reward.minglory()) {
            continue;
        }
        auto& uses = *hall.mutable_gloryrewarddata();
        auto use = std::find_if(uses.begin(), uses.end(),
                                [&](const auto& each) { return each.gloryrewardid() == reward.id(); });
        if (use != uses.end() && use->cooldowntill() > realm.nowMs()) {
            // Goes on instead of refusing, so another reward of the same type can serve while this
            // one cools down.
            continue;
        }
        // Reuses the reward's old entry, which keeps one entry per reward.
        go::GloryRewardData& used = use != uses.end() ? *use : *hall.add_gloryrewarddata();
        used.set_gloryrewardid(reward.id());
        // The data gives seconds and the clock milliseconds, so a cooldown of 60 adds 60,000.
        used.set_cooldowntill(realm.nowMs() + reward.colldowntimesec() * 1000);
        return answer(realm);
    }
    // The same refusal covers too little glory and rewards that are all cooling down.
    throw Refusal{cm::LOW_GLORY};
}

void addGloryHall(Handlers& handlers) {
    handlers.on(getHall);
    handlers.on(buyBot);
    handlers.on(addUser);
    handlers.on(removePerson);
    handlers.on(refill);
}

}  // namespace sandbox
