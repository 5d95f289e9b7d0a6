/*
 * The clock drives the event: cycleAt turns the time into a cycle and a period, and infoOf works
 * out from them what the mates and the rival clans have done so far. Only the player's own deeds
 * are stored, in named records of the realm, and kept drops or refills stale ones before handing
 * them out. Request handlers check time, clan and place, change the stored entry, then answer with
 * a record that infoOf builds anew. For a march, fortressTarget checks it, feedFortressMarch
 * charges its provisions and fortressFought stores the outcome.
 */
#include "sandbox/features/Fortress.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "morwick_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Map.h"
#include "sandbox/features/People.h"

// The clan-fortress event. The player's clan mates buy the first watchtower when fighting opens and take a room of it
// every few minutes; two other clans fight for it more slowly. What the player does in a fortress is kept with the
// player, for the hour's cycle only.
namespace sandbox {
namespace {

using pb::morwick::ClanResult;
using pb::morwick::FightRoomResult;
using pb::morwick::MorwickInfo;
using pb::morwick::MorwickType;

constexpr std::int64_t kMinuteMs = 60'000;
constexpr std::int64_t kCycleMs = 60 * kMinuteMs;
/// Cycles start ten minutes past the hour.
constexpr std::int64_t kCycleOffsetMs = 10 * kMinuteMs;
// The 45 minutes split into three periods of 15 minutes, and the 15 minutes left of the hour are
// the single period of peace. Changing a length or a count shifts every period number derived
// below.
constexpr std::int64_t kFightMs = 45 * kMinuteMs;
constexpr int kFightPeriods = 3;
constexpr int kPeacePeriods = 1;
/// The mates take a room every this long while fighting is open.
constexpr std::int64_t kMateSlotMs = 5 * kMinuteMs;
constexpr int kMatesWhoFight = 3;
/// The other clans' influence for every slot of the mates'.
constexpr struct {
    // The id also serves as a small offset in milliseconds for the time the clan entered, so ids
    // must stay small and distinct.
    std::int64_t clanId;
    int perSlot;
} kRivals[] = {{12, 8}, {13, 5}};
// Keeps the power of two in provisionPrice bounded however often a player buys in one period.
constexpr int kMostDoublings = 30;

// One hour of the event in milliseconds of the realm's clock. The finish of one cycle is the start
// of the next, and the period counts from 0 again when peace begins.
struct Cycle {
    std::int64_t index;
    std::int64_t start;
    std::int64_t peace;
    std::int64_t finish;
    bool fighting;
    int period;
};

// At minute 95 the index is (95 - 10) / 60 = 1, so the cycle runs from minute 70 to 130 and peace
// starts at 115. Fighting is on, and its period is 25 / 15 = 1. At minute 120 it is peace, with
// period 5 / 15 = 0.
Cycle cycleAt(std::int64_t nowMs) {
    Cycle cycle;
    cycle.index = (nowMs - kCycleOffsetMs) / kCycleMs;
    cycle.start = cycle.index * kCycleMs + kCycleOffsetMs;
    cycle.peace = cycle.start + kFightMs;
    cycle.finish = cycle.start + kCycleMs;
    cycle.fighting = nowMs < cycle.peace;
    cycle.period = cycle.fighting ? static_cast<int>((nowMs - cycle.start) / (kFightMs / kFightPeriods))
                                  : static_cast<int>((nowMs - cycle.peace) / ((kCycleMs - kFightMs) / kPeacePeriods));
    return cycle;
}

/// The cycle of the first war: the one running when the world first met the player, if its fighting was still open,
/// else the next. Before it no war has taken place, so no clan has fought, bought or won anything.
std::int64_t firstWar(Realm& realm) {
    auto& first = realm.record<pb::morwick::TotalMorwickInfo>("fortressFirstWar");
    // The answer is fixed at the first call and never computed again, so that call must come
    // early. The tick in addFortress makes it, whether or not the player asks for anything.
    if (!first.has_id()) {
        const Cycle cycle = cycleAt(realm.nowMs());
        first.set_id(cycle.fighting ? cycle.index : cycle.index + 1);
    }
    return first.id();
}

bool warBegun(Realm& realm) {
    return cycleAt(realm.nowMs()).index >= firstWar(realm);
}

/// The fortresses of the world, as the map shows them, by location id. They keep their cells, so they are found once.
std::vector<cm::Location> fortresses(Realm& realm) {
    // The record's existence marks the search as done, so this test has to come before the record
    // is first asked for.
    if (!realm.hasRecord("fortressPlaces")) {
        auto& places = *realm.record<cm::LocationList>("fortressPlaces").mutable_locations();
        const auto map = realm.world().sample<proto::GetJarData_out>("map");
        for (const cm::Location& place : map.locations()) {
            if (place.targettype() != cm::TT_MORWICK) {
                continue;
            }
            const int cx = place.zonex() * kJarCells + place.inzonex();
            const int cy = place.zoney() * kJarCells + place.inzoney();
            // The sample only suggests where to look. A place is kept only if the realm's own map
            // shows a fortress on that cell too, and it is the map's version that is stored.
            if (const auto shown = locationAt(realm, cx, cy); shown && shown->targettype() == cm::TT_MORWICK) {
                *places.Add() = *shown;
            }
        }
        // The order by id makes the choice in matesFortress repeatable when several fortresses
        // share the lowest quality.
        std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.id() < b.id(); });
    }
    const auto& places = realm.record<cm::LocationList>("fortressPlaces").locations();
    // Callers get copies, so they may change a location without touching the stored list.
    return {places.begin(), places.end()};
}

// Compares global cells: a place in zone 2 at inner cell 5 lies on 2 * kJarCells + 5. A cell
// without a fortress gives an empty result, which fortressOrRefuse turns into a refusal.
std::optional<cm::Location> fortressAt(Realm& realm, int x, int y) {
    for (const cm::Location& fortress : fortresses(realm)) {
        if (fortress.zonex() * kJarCells + fortress.inzonex() == x &&
            fortress.zoney() * kJarCells + fortress.inzoney() == y) {
            return fortress;
        }
    }
    return std::nullopt;
}

// The type is two steps away, through the camp type that the location names. Either lookup can
// fail, so callers must expect null.
const MorwickType* typeOf(Realm& realm, const cm::Location& fortress) {
    const go::TowerType* camp = findById(realm.world().data.towertype(), fortress.citytypeid());
    return camp ? findById(realm.world().data.morwicktypes(), camp->morwicktypeid()) : nullptr;
}

// Returns 0 for a player without a profile or a clan, and the callers read 0 as clanless.
std::int64_t clanIdOf(Realm& realm) {
    const auto me = profileOf(realm, realm.user().id());
    return me && me->has_guildid() ? me->guildid() : 0;
}

// Searches every clan's member list instead of the profile's clan id, so buy asks for both. A
// member whose role is not set counts as a plain member.
pb::guild::GuildRole roleOf(Realm& realm) {
    for (const pb::guild::Guild& clan : clans(realm).guilds()) {
        for (const pb::guild::GuildMember& member : clan.members_()) {
            if (member.id() == realm.user().id()) {
                return member.has_role() ? member.role() : pb::guild::MEMBER;
            }
        }
    }
    return pb::guild::NOTINGUILD;
}

// Takes the first members in the clan's own order, the player left out. The order must hold still
// through a cycle, since infoOf assigns past fights to mates by their position here.
std::vector<std::int64_t> matesOf(Realm& realm) {
    std::vector<std::int64_t> mates;
    if (const pb::guild::Guild* clan = findById(clans(realm).guilds(), clanIdOf(realm))) {
        for (const pb::guild::GuildMember& member : clan->members_()) {
            if (member.id() != realm.user().id() && static_cast<int>(mates.size()) < kMatesWhoFight) {
                mates.push_back(member.id());
            }
        }
    }
    return mates;
}

/// What the player keeps of this cycle: one record per fortress entered, with the player's provisions, fights and
/// awards. A new cycle starts them afresh, and each period of the fighting fills the provisions again, as the client
/// resupplies its fortresses when it sees the period change, and starts the price of fresh provisions, the player's
/// and his mates', from its first step again.
google::protobuf::RepeatedPtrField<MorwickInfo>& kept(Realm& realm) {
    // Each access to the player's stored entries should pass through here, because resets happen
    // on access and not on a timer. Whoever reads the records directly may see the last cycle's
    // data.
    const Cycle now = cycleAt(realm.nowMs());
    auto& cycle = realm.record<pb::morwick::TotalMorwickInfo>("fortressCycle");
    auto& infos = *realm.record<proto::MorGetMyList_out>("fortress").mutable_info();
    if (cycle.id() != now.index) {
        cycle.set_id(now.index);
        infos.Clear();
        realm.record<pb::morwick::MorwickModuleCoreData1>("fortressComrades").Clear();
    }
    auto& filled = realm.record<pb::morwick::TotalMorwickInfo>("fortressFilledPeriod");
    // The key is unique across cycles: period 2 of cycle 10 gives 32 and period 0 of cycle 11
    // gives 33. Nothing is refilled in peace, when the period number would be mistaken for the
    // first one of the fighting.
    if (const std::int64_t period = now.index * kFightPeriods + now.period; now.fighting && filled.id() != period) {
        filled.set_id(period);
        for (MorwickInfo& info : infos) {
            // Only a fortress the player has paid to enter has its provision set, so presence of
            // the field, not a value above zero, is the mark of entry.
            if (const MorwickType* type = typeOf(realm, info.location()); type && info.has_provision()) {
                info.set_provision(type->provisions());
                info.set_buycounter(0);
            }
        }
        for (pb::morwick::BuyCounter& counter :
             *realm.record<pb::morwick::MorwickModuleCoreData1>("fortressComrades").mutable_buycounters()) {
            counter.set_counter(0);
        }
    }
    return infos;
}

// Null means that the player has not entered this fortress in the current cycle. The pointer leads
// into the stored record, so writes through it last, but a new cycle clears what it points to.
MorwickInfo* keptAt(Realm& realm, std::int64_t locationId) {
    for (MorwickInfo& info : kept(realm)) {
        if (info.location().id() == locationId) {
            return &info;
        }
    }
    return nullptr;
}

/// The mates buy the first fortress of the cheapest type once fighting opens.
std::optional<std::int64_t> matesFortress(Realm& realm) {
    // Without a clan, or before the first war, no mate has bought anything.
    if (clanIdOf(realm) == 0 || !warBegun(realm)) {
        return std::nullopt;
    }
    const auto all = fortresses(realm);
    // On equal quality the first one wins, which is the one with the lowest id. A fortress whose
    // type is not found counts as quality 0.
    const auto cheapest = std::min_element(all.begin(), all.end(), [&](const auto& a, const auto& b) {
        const MorwickType* typeA = typeOf(realm, a);
        const MorwickType* typeB = typeOf(realm, b);
        return (typeA ? typeA->quality() : 0) < (typeB ? typeB->quality() : 0);
    });
    return cheapest == all.end() ? std::nullopt : std::optional(cheapest->id());
}

// The first slot counts from the moment fighting opens, hence the added one: 12 minutes in, 12 / 5
// + 1 = 3 slots. Capping the time at the start of peace freezes the count afterwards.
int slotsPlayed(std::int64_t nowMs) {
    const Cycle cycle = cycleAt(nowMs);
    return static_cast<int>((std::min(nowMs, cycle.peace) - cycle.start) / kMateSlotMs) + 1;
}

bool heldByClan(Realm& realm, std::int64_t locationId) {
    // An empty result from matesFortress equals no id, so a clanless player holds only what is in
    // the stored entries.
    return keptAt(realm, locationId) || matesFortress(realm) == locationId;
}

/// The clan's record of a fortress as the server would tell it.
MorwickInfo infoOf(Realm& realm, const cm::Location& fortress) {
    const Cycle cycle = cycleAt(realm.nowMs());
    const MorwickType* type = typeOf(realm, fortress);
    MorwickInfo info;
    // Works on a copy: the mates' fights and the rivals' scores added below never reach the stored
    // entry, and so are not added twice on the next call.
    if (const MorwickInfo* mine = keptAt(realm, fortress.id())) {
        info = *mine;
    }
    *info.mutable_location() = fortress;
    // The owner is left empty until the win is decided at the end, whatever the stored location
    // says.
    info.mutable_location()->set_guildid(0);
    ClanResult& own = *info.mutable_myclanresults();
    own.set_gid(clanIdOf(realm));
    own.set_entertimems(cycle.start);
    int rivalSlots = 0;
    // Only the fortress that the mates picked gets their fights. In any other one rivalSlots stays
    // 0, so the rivals score nothing there.
    if (matesFortress(realm) == fortress.id() && type && type->roomids_size() > 0) {
        const std::vector<std::int64_t> mates = matesOf(realm);
        rivalSlots = slotsPlayed(realm.nowMs());
        for (int slot = 0; slot < rivalSlots && !mates.empty(); ++slot) {
            // Rooms and mates both go round in turn. With three mates and four rooms, slot 4 is
            // the second mate in the first room.
            const std::int64_t roomId = type->roomids(slot % type->roomids_size());
            const auto* room = findById(realm.world().data.morwickroomtypes(), roomId);
            FightRoomResult& fought = *own.add_results();
            fought.set_userid(mates[slot % mates.size()]);
            fought.set_roomid(roomId);
            fought.set_score(room ? room->score() : 0);
            // Puts a slot into the period it fell in: slot 4 starts at minute 20, and 20 / 15
            // gives period 1.
            fought.set_phase(static_cast<int>(slot * kMateSlotMs / (kFightMs / kFightPeriods)));
            fought.set_locid(fortress.id());
            fought.set_gid(own.gid());
            fought.set_status(cm::WINNER);
        }
    }
    // The sum covers the player's stored fights as well as the mates' derived ones, so it must
    // follow the loop above.
    int score = 0;
    for (const FightRoomResult& fought : own.results()) {
        score += fought.score();
    }
    own.set_score(score);
    int best = 0;
    if (heldByClan(realm, fortress.id())) {
        // Rivals appear only where the clan is present. After three slots the first has 24 points
        // and the second 15, so 24 is the score to beat.
        for (const auto& rival : kRivals) {
            ClanResult& other = *info.add_otherclanresults();
            other.set_gid(rival.clanId);
            other.set_score(rival.perSlot * rivalSlots);
            other.set_entertimems(cycle.start + rival.clanId);
            best = std::max(best, other.score());
        }
    }
    // There is no winner while fighting lasts, and a tie with the best rival is not a win. A
    // fortress where nobody scored is therefore never won, as 0 is not above 0.
    info.set_win(!cycle.fighting && score > best);
    if (info.win()) {
        info.mutable_location()->set_guildid(own.gid());
    }
    return info;
}

/// The clan's records of the fortresses it holds.
google::protobuf::RepeatedPtrField<MorwickInfo> clanInfos(Realm& realm) {
    google::protobuf::RepeatedPtrField<MorwickInfo> infos;
    for (const cm::Location& fortress : fortresses(realm)) {
        if (heldByClan(realm, fortress.id())) {
            *infos.Add() = infoOf(realm, fortress);
        }
    }
    return infos;
}

// Takes a snapshot, so call it after the stored entry has been changed, or the client gets the old
// state.
void reportFortress(Realm& realm, const cm::Location& fortress, proto::Update& update) {
    go::UpdateMorwickInfo& record = *update.add_mors();
    record.set_type(cm::CHANGE);
    *record.mutable_item() = infoOf(realm, fortress);
}

cm::Location fortressOrRefuse(Realm& realm, int x, int y) {
    const auto fortress = fortressAt(realm, x, y);
    if (!fortress) {
        throw Refusal{cm::WRONG_TARGET_LOCATION};
    }
    return *fortress;
}

int provisionPrice(Realm& realm, int buyCounter) {
    const auto& values = constants(realm);
    const int step = values.morwickbuyprovisionstep();
    // With a step of 3 and a start price of 10, counters 0 and 1 cost 10, counters 2 to 4 cost 20
    // and counter 5 costs 40. A step of 0 means a constant price and avoids the division.
    const int doublings = step == 0 ? 0 : std::min((buyCounter + 1) / step, kMostDoublings);
    // The price is worked out as a double and capped at a thousand million, so the cast back to
    // int cannot overflow.
    return static_cast<int>(std::min<double>(values.morwickbuyprovisionstartprice() * std::exp2(doublings), 1e9));
}

/// The client fills its fortresses' provisions by itself when a period of the fighting begins, but learns the price of
/// the next provisions from the fortress's record: each held fortress's record goes to it once a period.
void tellPeriod(Realm& realm) {
    const Cycle now = cycleAt(realm.nowMs());
    // The mark is separate from the one in kept. A request may already have caused the refill in
    // this period, and the client must still be told.
    auto& told = realm.record<pb::morwick::TotalMorwickInfo>("fortressToldPeriod");
    const std::int64_t period = now.index * kFightPeriods + now.period;
    if (!now.fighting || told.id() == period) {
        return;
    }
    // Marked even if there is nothing to send. A fortress entered later in the period is reported
    // by the reply to its purchase.
    told.set_id(period);
    proto::Update update;
    // Calling kept here also refills the provisions and resets the counters, so the records sent
    // carry the new period's price step.
    for (const MorwickInfo& info : kept(realm)) {
        if (info.has_provision()) {
            reportFortress(realm, info.location(), update);
        }
    }
    if (update.mors_size() > 0) {
        realm.pushUpdate(update);
    }
}

// Requests.

void giveEvent(Realm& realm, const proto::MorGetTotalList_in&, proto::MorGetTotalList_out& reply) {
    *reply.mutable_info() = fortressEvent(realm);
}

void giveMine(Realm& realm, const proto::MorGetMyList_in&, proto::MorGetMyList_out& reply) {
    *reply.mutable_info() = clanInfos(realm);
}

void giveInfo(Realm& realm, const proto::MorGetMorwickInfo_in& request, proto::MorGetMorwickInfo_out& reply) {
    *reply.mutable_info() = infoOf(realm, fortressOrRefuse(realm, request.x(), request.y()));
}

/// A member enters a fortress that the clan holds; only the head's helper opens a new one for the clan, and only
/// while the clan holds fewer types than it may.
void buy(Realm& realm, const proto::MorBuy_in& request, proto::MorBuy_out& reply) {
    if (!cycleAt(realm.nowMs()).fighting) {
        throw Refusal{cm::MORWICK_CANT_BUY};
    }
    if (clanIdOf(realm) == 0 || roleOf(realm) == pb::guild::NOTINGUILD) {
        throw Refusal{cm::NOT_IN_GUILD};
    }
    const cm::Location fortress = fortressOrRefuse(realm, request.x(), request.y());
    const MorwickType* type = typeOf(realm, fortress);
    if (!type) {
        throw Refusal{cm::MORWICK_ERROR};
    }
    // Null if the player has not been here in this cycle. The clan may still hold the fortress
    // through the mates, in which case any member may enter.
    MorwickInfo* mine = keptAt(realm, fortress.id());
    if (mine && mine->has_provision()) {
        throw Refusal{cm::MORWICK_CANT_BUY};
    }
    if (!heldByClan(realm, fortress.id())) {
        if (roleOf(realm) != pb::guild::HEAD_HELPER) {
            throw Refusal{cm::GUILD_NOT_HEAD_HELPER};
        }
        // The limit is on distinct types, not on fortresses: with two fortresses of one type the
        // clan holds one type, and a third of that type is not stopped by the limit.
        std::set<std::int64_t> types;
        for (const MorwickInfo& held : clanInfos(realm)) {
            if (const MorwickType* heldType = typeOf(realm, held.location())) {
                types.insert(heldType->id());
            }
        }
        if (!types.contains(type->id()) && static_cast<int>(types.size()) >= constants(realm).morwickunderattack()) {
            throw Refusal{cm::MORWICK_NO_FOR_GUILD};
        }
    }
    // Payment comes after every check and before the entry is made, so a refusal thrown while
    // paying leaves the player outside the fortress.
    pay(realm, {{cm::GOLD, type->priceingold()}}, *reply.mutable_update(), request.diamonds());
    if (!mine) {
        mine = kept(realm).Add();
        *mine->mutable_location() = fortress;
        mine->set_buycounter(0);
    }
    // Setting the field, to whatever amount, is what marks the player as having entered.
    mine->set_provision(type->provisions());
    reportFortress(realm, fortress, *reply.mutable_update());
}

/// Fresh provisions for diamonds, whose price doubles every few refills.
void buyFood(Realm& realm, const proto::MorBuyFood_in& request, proto::MorBuyFood_out& reply) {
    const cm::Location fortress = fortressOrRefuse(realm, request.x(), request.y());
    MorwickInfo* mine = keptAt(realm, fortress.id());
    const MorwickType* type = typeOf(realm, fortress);
    // Being in the clan that holds the fortress is not enough: the player needs an entry of his
    // own.
    if (!cycleAt(realm.nowMs()).fighting || !mine || !mine->has_provision() || !type) {
        throw Refusal{cm::MORWICK_CANT_BUY};
    }
    if (mine->provision() >= type->provisions()) {
        throw Refusal{cm::MORWICK_DONT_NEED_RESUPPLY};
    }
    // The price is taken from the counter before it goes up, so the first refill of a period is
    // charged at counter 0.
    pay(realm, {{cm::DIAMOND, provisionPrice(realm, mine->buycounter())}}, *reply.mutable_update());
    mine->set_provision(type->provisions());
    mine->set_buycounter(mine->buycounter() + 1);
    reportFortress(realm, fortress, *reply.mutable_update());
}

void giveRoomArmy(Realm& realm, const proto::MorGetRoomArmy_in& request, proto::MorGetRoomArmy_out& reply) {
    pb::army::TargetData asked;
    asked.set_wx(request.x());
    asked.set_wy(request.y());
    // Passing through fortressTarget puts scouting under the same conditions as a march: open
    // fighting, a room of this fortress, and provisions left.
    asked.set_roomid(request.roomid());
    *reply.mutable_army() = fortressGuards(realm, fortressTarget(realm, asked));
}

/// A member of the clan that won a fortress, who scored in it, takes its drop once a period of peace.
void rob(Realm& realm, const proto::MorRob_in&, proto::MorRob_out& reply) {
    const Cycle cycle = cycleAt(realm.nowMs());
    if (cycle.fighting) {
        throw Refusal{cm::MORWICK_CANT_ROB};
    }
    // One call robs at most one fortress, the first by id that qualifies. The next call skips it
    // because of its robbery record and moves on.
    for (const cm::Location& fortress : fortresses(realm)) {
        MorwickInfo* mine = keptAt(realm, fortress.id());
        const MorwickInfo info = infoOf(realm, fortress);
        const bool scored = std::any_of(
            info.myclanresults().results().begin(), info.myclanresults().results().end(),
            [&](const FightRoomResult& fought) { return fought.userid() == realm.user().id() && fought.score() > 0; });
        // A robbery is known by its period of peace alone. That is enough because the stored
        // entries, robberies included, are cleared when the next cycle starts.
        const bool robbed = std::any_of(
            info.robberies().begin(), info.robberies().end(),
            [&](const cm::RobResult& rob) { return rob.userid() == realm.user().id() && rob.phase() == cycle.period; });
        if (!info.win() || !scored || robbed || !mine) {
            continue;
        }
        const MorwickType* type = typeOf(realm, fortress);
        if (const go::Drop* drop = type ? findById(realm.world().data.drop(), type->dropid()) : nullptr) {
            for (const go::DropLine& line : drop->lines()) {
                // The reply names what the stores took; what they could not hold is lost.
                const std::int64_t amount = (line.mindropvalue() + line.maxdropvalue()) / 2;
                const std::int64_t taken =
                    earn(realm, static_cast<cm::Resource>(line.dropspec()), amount, *reply.mutable_update());
                const std::int64_t received = line.droptype() == cm::OT_RESOURCE ? taken : amount;
                if (received <= 0) {
                    continue;
                }
                cm::RobData& got = *reply.add_robdata();
                got.set_type(line.droptype());
                got.set_spec(line.dropspec());
                got.set_stealvalue(received);
            }
        }
        // The robbery goes into the stored entry before the record is built for the reply and the
        // update, so both already show it. It is written even when the type has no drop to give.
        cm::RobResult& taken = *mine->add_robberies();
        taken.set_userid(realm.user().id());
        taken.set_phase(cycle.period);
        *reply.mutable_info() = infoOf(realm, fortress);
        reportFortress(realm, fortress, *reply.mutable_update());
        return;
    }
    // Reached when no fortress was won, the player scored in none of those won, or all of them
    // have been robbed already.
    throw Refusal{cm::MORWICK_NOT_WINNER};
}

pb::morwick::BuyCounter& comradeCounter(Realm& realm, std::int64_t comradeId) {
    // Called for its side effect: it clears or zeroes the counters if the cycle or period has
    // changed. Without it, a mate's price could be the last period's.
    kept(realm);
    auto& comrades = realm.record<pb::morwick::MorwickModuleCoreData1>("fortressComrades");
    // Set on each call, since clearing the record at a new cycle wipes the id as well.
    comrades.set_id(1);
    for (pb::morwick::BuyCounter& counter : *comrades.mutable_buycounters()) {
        if (counter.userid() == comradeId) {
            return counter;
        }
    }
    pb::morwick::BuyCounter& added = *comrades.add_buycounters();
    added.set_userid(comradeId);
    added.set_counter(0);
    return added;
}

// Any other member of the player's clan passes, also one beyond the few who fight. Membership is
// checked before the time, so a stranger gets the clan refusal even in peace.
void checkComrade(Realm& realm, std::int64_t comradeId) {
    const std::vector<std::int64_t> mates = matesOf(realm);
    const pb::guild::Guild* clan = findById(clans(realm).guilds(), clanIdOf(realm));
    const bool mate = clan && std::any_of(clan->members_().begin(), clan->members_().end(),
                                          [&](const auto& member) { return member.id() == comradeId; });
    if (!mate || comradeId == realm.user().id()) {
        throw Refusal{cm::GUILD_NOT_SAME};
    }
    if (!cycleAt(realm.nowMs()).fighting) {
        throw Refusal{cm::MORWICK_CANT_BUY};
    }
}

void comradeInfo(Realm& realm, const proto::MorComradeInfo_in& request, proto::MorComradeInfo_out& reply) {
    checkComrade(realm, request.comradeid());
    fortressOrRefuse(realm, request.x(), request.y());
    reply.set_morbuycounter(comradeCounter(realm, request.comradeid()).counter());
}

/// A mate who has not fought in this period still has provisions.
void refreshComrade(Realm& realm, const proto::MorComradeRefresh_in& request, proto::MorComradeRefresh_out& reply) {
    checkComrade(realm, request.comradeid());
    const cm::Location fortress = fortressOrRefuse(realm, request.x(), request.y());
    const Cycle cycle = cycleAt(realm.nowMs());
    const MorwickInfo info = infoOf(realm, fortress);
    // The mates' fights exist only in the record that infoOf derives, so the check has to read
    // that and not the stored entry.
    const bool fought = std::any_of(info.myclanresults().results().begin(), info.myclanresults().results().end(),
                                    [&](const FightRoomResult& result) {
                                        return result.userid() == request.comradeid() && result.phase() == cycle.period;
                                    });
    if (!fought) {
        throw Refusal{cm::MORWICK_DONT_NEED_RESUPPLY};
    }
    pb::morwick::BuyCounter& counter = comradeCounter(realm, request.comradeid());
    const int price = provisionPrice(realm, counter.counter());
    // The client sends what it expects to pay. An amount below the current price is refused before
    // anything is charged.
    if (request.diamonds() < price) {
        throw Refusal{cm::LOWDIAMONDS};
    }
    pay(realm, {{cm::DIAMOND, price}}, *reply.mutable_update());
    counter.set_counter(counter.counter() + 1);
}

}  // namespace

pb::morwick::TotalMorwickInfo fortressEvent(Realm& realm) {
    const Cycle cycle = cycleAt(realm.nowMs());
    pb::morwick::TotalMorwickInfo event;
    event.set_id(cycle.index);
    event.set_startfighttimems(cycle.start);
    event.set_startpeacetimems(cycle.peace);
    event.set_finishtimems(cycle.finish);
    event.set_fightdivider(kFightPeriods);
    event.set_peacedivider(kPeacePeriods);
    for (cm::Location fortress : fortresses(realm)) {
        // A held fortress shows the player's clan plus the two rivals, 3 in all, and any other
        // shows 0.
        fortress.set_clanscount_(heldByClan(realm, fortress.id()) ? 1 + std::size(kRivals) : 0);
        *event.add_morwicks() = fortress;
    }
    return event;
}

void fillFortressLogin(Realm& realm, proto::Login_out& reply) {
    *reply.mutable_totalmorwickinfo() = fortressEvent(realm);
    *reply.mutable_mymorwickinfo() = clanInfos(realm);
}

pb::army::TargetData fortressTarget(Realm& realm, const pb::army::TargetData& asked) {
    if (!cycleAt(realm.nowMs()).fighting) {
        throw Refusal{cm::MORWICK_PAUSED};
    }
    const cm::Location fortress = fortressOrRefuse(realm, asked.wx(), asked.wy());
    const MorwickType* type = typeOf(realm, fortress);
    const MorwickInfo* mine = keptAt(realm, fortress.id());
    // The room must belong to this fortress's type, not merely exist in the data.
    if (!type || std::count(type->roomids().begin(), type->roomids().end(), asked.roomid()) == 0) {
        throw Refusal{cm::WRONG_TARGET_LOCATION};
    }
    // The player may have entered and still be refused here, once the provisions have run down to
    // 0. Buying food opens the way again.
    if (!mine || !mine->has_provision() || mine->provision() <= 0) {
        throw Refusal{cm::MORWICK_CANT_BUY};
    }
    // The target is built afresh from checked values, so nothing else the client put into its
    // request is carried along.
    pb::army::TargetData target;
    target.set_wx(asked.wx());
    target.set_wy(asked.wy());
    target.set_attacktype(cm::AT_RESOURCES);
    target.set_targettype(cm::TT_MORWICK);
    target.set_towertypeid(fortress.citytypeid());
    target.set_roomid(asked.roomid());
    return target;
}

// Strength follows the room's sorter: 2 gives two columns of 8 units, and 5 gives three columns of
// 20. An unknown room is treated as sorter 1, one column of 4.
pb::army::Army fortressGuards(Realm& realm, const pb::army::TargetData& target) {
    const auto* room = findById(realm.world().data.morwickroomtypes(), target.roomid());
    const int sorter = room ? static_cast<int>(room->sorter()) : 1;
    constexpr std::int64_t kGuardTypes[] = {4993, 5008, 5007};
    pb::army::Army guards;
    guards.set_id(-1);
    guards.set_cityid(-1);
    // The limit of three matches the size of kGuardTypes, which is indexed by column. Raise both
    // together.
    for (int column = 0; column < std::min(sorter, 3); ++column) {
        pb::army::Column& made = *guards.add_columns();
        made.set_id(column);
        pb::unit::Unit& unit = *made.add_unit();
        unit.set_unittypeid(kGuardTypes[column]);
        unit.set_count(4 * sorter);
        // The guards are known to the last man: the top of the range that the attack window shows is the count.
        unit.set_columnid(unit.count());
    }
    return guards;
}

void feedFortressMarch(Realm& realm, const pb::army::TargetData& target, std::int64_t provisions,
                       proto::Update& update) {
    const cm::Location fortress = fortressOrRefuse(realm, target.wx(), target.wy());
    MorwickInfo* mine = keptAt(realm, fortress.id());
    // A march may take exactly what is left, which brings the provisions to 0 but keeps the field
    // set, so the player still counts as having entered.
    if (!mine || !mine->has_provision() || provisions > mine->provision()) {
        throw Refusal{cm::MORWICK_CANT_BUY};
    }
    mine->set_provision(static_cast<int>(mine->provision() - provisions));
    reportFortress(realm, fortress, update);
}

cm::FightStatus fortressFought(Realm& realm, pb::army::Army& army, bool won, proto::Update& update) {
    const auto& target = army.targetdata();
    const auto fortress = fortressAt(realm, target.wx(), target.wy());
    MorwickInfo* mine = fortress ? keptAt(realm, fortress->id()) : nullptr;
    // Does not refuse, unlike the request handlers. The entry can be gone if a new cycle began
    // after the march set out, and then the fight simply does not count.
    if (!fortress || !mine) {
        return cm::NOFIGHT_SYSTEM;
    }
    const auto* room = findById(realm.world().data.morwickroomtypes(), target.roomid());
    // Stored among the clan's results of the player's entry. From there infoOf adds it to the
    // mates' fights, and rob finds that the player has scored.
    FightRoomResult& fought = *mine->mutable_myclanresults()->add_results();
    fought.set_userid(realm.user().id());
    fought.set_roomid(target.roomid());
    // A lost fight is recorded as well, with score 0, so it adds nothing to the clan's total and
    // gives no right to rob.
    fought.set_score(won && room ? room->score() : 0);
    fought.set_phase(cycleAt(realm.nowMs()).period);
    fought.set_locid(fortress->id());
    fought.set_gid(clanIdOf(realm));
    fought.set_status(won ? cm::WINNER : cm::LOOSER);
    fought.set_buycounter(mine->buycounter());
    // A won room gives up its drop, which the march brings home and its report names.
    if (const go::Drop* drop = won && room ? findById(realm.world().data.drop(), room->dropid()) : nullptr) {
        for (const go::DropLine& line : drop->lines()) {
            // The drop is the middle of its range, rounded down: 10 to 25 gives 17.
            const std::int64_t amount = (line.mindropvalue() + line.maxdropvalue()) / 2;
            if (line.droptype() != cm::OT_RESOURCE || amount <= 0) {
                continue;
            }
            cm::RobData& got = *army.add_loot();
            got.set_type(cm::OT_RESOURCE);
            got.set_spec(line.dropspec());
            got.set_stealvalue(amount);
            got.set_initvalue(amount);
            // Taken after the item was added, so the index is its own position, following any loot
            // the army already carried.
            got.set_index(army.loot_size() - 1);
        }
    }
    reportFortress(realm, *fortress, update);
    return won ? cm::WINNER : cm::LOOSER;
}

void addFortress(Handlers& handlers) {
    handlers.onTick([](Realm& realm) {
        // Comes first, so that the first war is settled on the world's first tick.
        firstWar(realm);
        tellPeriod(realm);
    });
    handlers.on(giveEvent);
    handlers.on(giveMine);
    handlers.on(giveInfo);
    handlers.on(buy);
    handlers.on(buyFood);
    handlers.on(giveRoomArmy);
    handlers.on(rob);
    handlers.on(comradeInfo);
    handlers.on(refreshComrade);
}

}  // namespace sandbox
