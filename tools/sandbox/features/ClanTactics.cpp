#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "army_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Armies.h"
#include "sandbox/features/Fights.h"
#include "sandbox/features/People.h"

// What a general of the clan is told: the marches under way between the clan's mates and other players, and the
// fights of the last hour. The mates and their rivals set out on a timetable of their own; a general may speed up a
// mate's march for diamonds, or look at an attacker's army for the clan's rubies.
namespace sandbox {
namespace {

constexpr std::int64_t kMinuteMs = 60'000;
/// A mate and a rival each set out every this long, and are on their way this long.
constexpr std::int64_t kSetOutMs = 4 * kMinuteMs;
constexpr std::int64_t kMarchMs = 7 * kMinuteMs;
/// Fights of the last this many departures are in the log.
constexpr int kLoggedFights = 12;
constexpr int kMarchIdBase = 100000;
constexpr std::int64_t kFightIdBase = 7'000'000;
/// A march brings from eight to twelve tenths of each troop of the target's garrison.
constexpr std::int64_t kLeastMarchShare = 8;
constexpr std::int64_t kMarchShares = 5;

std::int64_t clanIdOf(Realm& realm) {
    const auto me = profileOf(realm, realm.user().id());
    return me && me->has_guildid() ? me->guildid() : 0;
}

bool isGeneral(Realm& realm) {
    if (const pb::guild::Guild* clan = findById(clans(realm).guilds(), clanIdOf(realm))) {
        for (const pb::guild::GuildMember& member : clan->members_()) {
            if (member.id() == realm.user().id()) {
                return member.role() == pb::guild::GENERAL;
            }
        }
    }
    return false;
}

bool isOwnAttackUnderWay(Realm& realm, const pb::army::Army& army) {
    return !army.back() && army.returnftid().empty() && !army.attackftid().empty() &&
           army.targetdata().targettype() == cm::TT_CITY && army.attacktime() > realm.nowMs();
}

std::int64_t hurryPrice(Realm& realm, const pb::army::Army& army) {
    return speedUpPrice(realm, army.attacktime() - realm.nowMs());
}

struct Sides {
    std::vector<cm::ShortUserData> mates;
    std::vector<cm::ShortUserData> rivals;
};

Sides sidesOf(Realm& realm) {
    Sides sides;
    const std::int64_t clanId = clanIdOf(realm);
    for (const cm::ShortUserData& profile : everyone(realm)) {
        if (profile.id() == realm.user().id()) {
            continue;
        }
        (profile.has_guildid() && profile.guildid() == clanId ? sides.mates : sides.rivals).push_back(profile);
    }
    return sides;
}

/// The records of the marches that have been sped up: their ids, and the time at which they struck.
cm::ArrayList& spedUp(Realm& realm) {
    return realm.record<cm::ArrayList>("tacticsSpedUp");
}

const cm::Location* personOf(Realm& realm, std::int64_t userId) {
    for (const cm::Location& person : people(realm).locations()) {
        if (person.sud_().id() == userId) {
            return &person;
        }
    }
    return nullptr;
}

/// The march of departure `k`, a mate's when `ours`, else a rival's on a mate. The units of a rival's march are
/// left out unless `withUnits`.
pb::army::Army marchOf(Realm& realm, const Sides& sides, std::int64_t k, bool ours, bool withUnits = false) {
    const cm::ShortUserData& mate = sides.mates[static_cast<size_t>(k) % sides.mates.size()];
    const cm::ShortUserData& rival = sides.rivals[static_cast<size_t>(k * 7 + 3) % sides.rivals.size()];
    const cm::ShortUserData& attacker = ours ? mate : rival;
    const cm::ShortUserData& target = ours ? rival : mate;
    pb::army::Army army;
    army.set_id(static_cast<int>(kMarchIdBase + (k % 10000) * 2 + (ours ? 0 : 1)));
    army.set_cityid(0);
    army.set_userid(attacker.id());
    army.set_starttime(k * kSetOutMs);
    army.set_pathtime(kMarchMs);
    army.set_attacktime(army.starttime() + kMarchMs);
    army.set_blocktime(army.attacktime() - kMarchMs / 4);
    army.set_attackftid("march:" + std::to_string(army.id()));
    const auto& ids = spedUp(realm).values();
    if (std::find(ids.begin(), ids.end(), army.id()) != ids.end()) {
        army.set_attacktime(std::min(army.attacktime(), realm.nowMs()));
    }
    pb::army::TargetData& aim = *army.mutable_targetdata();
    aim.set_targettype(cm::TT_CITY);
    aim.set_attacktype(cm::AT_RESOURCES);
    aim.set_userid(target.id());
    *aim.mutable_sud() = target;
    // An attacker comes with about as many of each troop as the target's garrison holds, so that a fight lasts.
    const cm::Location* defender = personOf(realm, target.id());
    const pb::army::Army garrison = defender ? garrisonOf(*defender) : pb::army::Army();
    for (const pb::army::Column& held : garrison.columns()) {
        pb::army::Column& made = *army.add_columns();
        made.set_id(held.id());
        // The units of a rival stay hidden until a general pays to look.
        if ((ours || withUnits) && held.unit_size() > 0) {
            pb::unit::Unit& unit = *made.add_unit();
            unit = held.unit(0);
            unit.set_count(
                std::max<std::int64_t>(1, held.unit(0).count() * (kLeastMarchShare + k % kMarchShares) / 10));
        }
    }
    return army;
}

std::vector<pb::army::Army> marchesUnderWay(Realm& realm, const Sides& sides, bool ours) {
    std::vector<pb::army::Army> armies;
    const std::int64_t now = realm.nowMs();
    for (std::int64_t k = (now - kMarchMs) / kSetOutMs; k <= now / kSetOutMs; ++k) {
        if (pb::army::Army army = marchOf(realm, sides, k, ours); army.starttime() <= now && now < army.attacktime()) {
            armies.push_back(std::move(army));
        }
    }
    return armies;
}

/// The fight in which the march of departure `k` struck, fought once from the march's units against the target's
/// garrison and walls, as live fights are, and kept under `ftId` so that its replay opens.
const pb::fight::FightAnimationData* fightOf(Realm& realm, const Sides& sides, std::int64_t k, bool ours,
                                             const std::string& ftId) {
    if (const auto* kept = foughtLog(realm, ftId)) {
        return kept;
    }
    const pb::army::Army army = marchOf(realm, sides, k, ours, true);
    const cm::Location* target = personOf(realm, army.targetdata().userid());
    const auto attackerSud = profileOf(realm, army.userid());
    const auto defenderSud = profileOf(realm, army.targetdata().userid());
    if (!target || !attackerSud || !defenderSud) {
        return nullptr;
    }
    FightSides fight;
    fight.attacker = army;
    fight.defender = garrisonOf(*target);
    fight.attackerSud = *attackerSud;
    fight.defenderSud = *defenderSud;
    fight.target = army.targetdata();
    fight.target.set_wx(target->zonex() * kJarCells + target->inzonex());
    fight.target.set_wy(target->zoney() * kJarCells + target->inzoney());
    for (const cm::Resource resource : {cm::GOLD, cm::ORE, cm::WOOD}) {
        cm::RobData& store = fight.town.emplace_back();
        store.set_spec(resource);
        store.set_initvalue(storedBy(*target, resource));
    }
    fight.robPercent = realm.world().data.globalconstants(0).armyrobpst();
    fight.wallDefence = wallDefenceOf(realm, guestCityOf(realm, *target).buildings());
    fight.ftId = ftId;
    recordFight(realm, fight);
    return foughtLog(realm, ftId);
}

/// The logs of the fights that have left the clan's log make way.
void forgetOldFights(Realm& realm, std::int64_t firstLogged) {
    for (std::int64_t k = firstLogged - kLoggedFights; k < firstLogged; ++k) {
        for (const int side : {0, 1}) {
            realm.dropRecord("fight." + std::to_string(kFightIdBase + k * 2 + side));
        }
    }
}

void giveReport(Realm& realm, const proto::GTactikReport_in&, proto::GTactikReport_out& reply) {
    if (!isGeneral(realm)) {
        throw Refusal{cm::GUILD_LOW_ACTIVE_MEMBERS_COUNT};
    }
    const Sides sides = sidesOf(realm);
    if (sides.mates.empty() || sides.rivals.empty()) {
        return;
    }
    for (const bool ours : {true, false}) {
        for (const pb::army::Army& army : marchesUnderWay(realm, sides, ours)) {
            *(ours ? reply.add_attackers() : reply.add_defender()) = army;
        }
    }
    // The general's own attacks on other players are the clan's too.
    for (pb::army::Army army : realm.city().attackarmies()) {
        if (isOwnAttackUnderWay(realm, army)) {
            army.set_userid(realm.user().id());
            *reply.add_attackers() = army;
        }
    }
    const std::int64_t now = realm.nowMs();
    forgetOldFights(realm, now / kSetOutMs - kLoggedFights);
    // Oldest first: the log's table fills from the bottom, so the newest fight stands on top.
    for (std::int64_t k = now / kSetOutMs - kLoggedFights; k < now / kSetOutMs; ++k) {
        for (const bool ours : {true, false}) {
            const pb::army::Army army = marchOf(realm, sides, k, ours);
            if (army.attacktime() > now) {
                continue;
            }
            go::FightResult& fight = *reply.add_results();
            fight.set_id(kFightIdBase + k * 2 + (ours ? 0 : 1));
            fight.set_fightid(fight.id());
            fight.set_attackerid(army.userid());
            fight.set_defenderid(army.targetdata().userid());
            fight.set_fighttimems(army.attacktime());
            const pb::fight::FightAnimationData* log = fightOf(realm, sides, k, ours, std::to_string(fight.id()));
            if (!log || log->rounds().empty()) {
                continue;
            }
            // The row tells what the replay shows: the attacker's outcome, valor, souls and loot.
            const pb::fight::FightSettings& settings = log->settings();
            fight.set_status(settings.winneruserid() == army.userid() ? cm::WINNER : cm::LOOSER);
            fight.set_strength(settings.deltaattackerstrength());
            fight.set_spirits(static_cast<int>(settings.attackerspirits()));
            for (const cm::RobData& taken : log->rounds(log->rounds_size() - 1).townresources()) {
                cm::RobData& loot = *fight.add_loot();
                loot.set_type(cm::OT_RESOURCE);
                loot.set_spec(taken.spec());
                loot.set_stealvalue(taken.stealvalue());
            }
        }
    }
    std::vector<std::int64_t> named;
    for (const auto& list : {reply.attackers(), reply.defender()}) {
        for (const pb::army::Army& army : list) {
            named.push_back(army.userid());
            named.push_back(army.targetdata().userid());
        }
    }
    for (const go::FightResult& fight : reply.results()) {
        named.push_back(fight.attackerid());
        named.push_back(fight.defenderid());
    }
    std::sort(named.begin(), named.end());
    named.erase(std::unique(named.begin(), named.end()), named.end());
    for (const std::int64_t id : named) {
        if (const auto profile = profileOf(realm, id)) {
            *reply.add_suds() = *profile;
        }
    }
}

std::optional<pb::army::Army> marchById(Realm& realm, bool ours, auto matches) {
    const Sides sides = sidesOf(realm);
    if (sides.mates.empty() || sides.rivals.empty()) {
        return std::nullopt;
    }
    for (const pb::army::Army& army : marchesUnderWay(realm, sides, ours)) {
        if (matches(army)) {
            return army;
        }
    }
    return std::nullopt;
}

/// A general hurries a mate's march on; the last quarter of it cannot be hurried.
void speedUp(Realm& realm, const proto::GArmySpeedUp_in& request, proto::GArmySpeedUp_out& reply) {
    if (!isGeneral(realm)) {
        throw Refusal{cm::NOT_IN_GUILD};
    }
    const auto army = marchById(realm, true, [&](const pb::army::Army& each) {
        return each.id() == request.armyid() && each.userid() == request.userid();
    });
    if (!army) {
        throw Refusal{cm::ARMY_WRONG_ID};
    }
    if (army->blocktime() < realm.nowMs()) {
        throw Refusal{cm::ARMY_SPEEDUP_FORBIDEN};
    }
    const std::int64_t price = hurryPrice(realm, *army);
    if (request.diamonds() < price) {
        throw Refusal{cm::LOWDIAMONDS};
    }
    pay(realm, {{cm::DIAMOND, price}}, *reply.mutable_update());
    spedUp(realm).add_values(army->id());
}

/// A march of the player's own, hurried on from the clan's activity: it strikes at once, for the diamonds of the time
/// saved. The last quarter of it cannot be hurried.
void speedUpOwn(Realm& realm, const proto::ArmySpeedUp_in& request, proto::ArmySpeedUp_out& reply) {
    auto& armies = *realm.city().mutable_attackarmies();
    const auto army = std::find_if(armies.begin(), armies.end(), [&](const pb::army::Army& each) {
        return each.id() == request.armyid() && each.cityid() == request.cityid();
    });
    if (army == armies.end() || !isOwnAttackUnderWay(realm, *army)) {
        throw Refusal{cm::ARMY_WRONG_ID};
    }
    if (army->blocktime() < realm.nowMs()) {
        throw Refusal{cm::ARMY_SPEEDUP_FORBIDEN};
    }
    pay(realm, {{cm::DIAMOND, hurryPrice(realm, *army)}}, *reply.mutable_update());
    army->set_pathtime(realm.nowMs() - army->starttime());
    army->set_attacktime(realm.nowMs());
    army->set_blocktime(realm.nowMs());
    go::UpdateArmy& record = *reply.mutable_update()->add_armies();
    record.set_type(cm::CHANGE);
    *record.add_army() = *army;
}

/// A general looks at a rival's army on its way to a mate, for the clan's rubies.
void look(Realm& realm, const proto::GArmyShow_in& request, proto::GArmyShow_out& reply) {
    if (!isGeneral(realm)) {
        throw Refusal{cm::NOT_IN_GUILD};
    }
    auto army =
        marchById(realm, false, [&](const pb::army::Army& each) { return each.attackftid() == request.attackftid(); });
    if (!army) {
        throw Refusal{cm::ARMY_WRONG_ID};
    }
    const auto price = realm.world().data.globalconstants(0).generalintelligencepricepink();
    if (amountOf(realm, cm::pink_cryst) < price) {
        throw Refusal{cm::LOW_MONEY};
    }
    pay(realm, {{cm::pink_cryst, price}}, *reply.mutable_update());
    std::int64_t k = (army->starttime() / kSetOutMs);
    for (pb::army::Column& column : *army->mutable_columns()) {
        pb::unit::Unit& unit = *column.add_unit();
        unit.set_unittypeid(column.id() == 0 ? 4993 : column.id() == 1 ? 5008 : 5007);
        unit.set_count(15 + (k * (column.id() + 5)) % 50);
        unit.set_level(1);
        unit.set_columnid(column.id());
    }
    *reply.mutable_army() = *army;
}

}  // namespace

void addClanTactics(Handlers& handlers) {
    handlers.on(giveReport);
    handlers.on(speedUp);
    handlers.on(speedUpOwn);
    handlers.on(look);
}

}  // namespace sandbox
