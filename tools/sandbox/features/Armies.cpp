#include "sandbox/features/Armies.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "army_command.pb.h"
#include "guild_command.pb.h"
#include "map_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Attacks.h"
#include "sandbox/features/Boosters.h"
#include "sandbox/features/Clan.h"
#include "sandbox/features/DailyEvents.h"
#include "sandbox/features/Expeditions.h"
#include "sandbox/features/Fortress.h"
#include "sandbox/features/Items.h"
#include "sandbox/features/Map.h"
#include "sandbox/features/Marches.h"
#include "sandbox/features/People.h"
#include "sandbox/features/Quests.h"
#include "sandbox/features/Troops.h"

namespace sandbox {
namespace {

using pb::army::Army;
using pb::statvalue::StatName;

constexpr int kDefenceId = 0;
/// What the client sends for an army that is yet to be made.
constexpr int kNewArmyId = -1;
constexpr std::int64_t kNoCamp = -1;
/// The group of the boosters that a garrison may carry.
constexpr std::int64_t kGarrisonBoosters = 43829041;
constexpr int kHoursPerOrder = 24;
/// A person keeps this many units of each column for each level of their hall.
constexpr int kGarrisonPerLevel[kColumns] = {3, 4, 1, 1};
/// And from these levels on.
constexpr int kGarrisonFromLevel[kColumns] = {1, 1, 3, 5};
constexpr std::int64_t kGarrisonTypes[kColumns] = {5008, 4993, 5007, 4920};
constexpr std::int64_t kStoredPerLevel = 500;
/// How far from the city a patrol looks for a camp.
constexpr int kPatrolRadius = 12;

}  // namespace

Army* armyOf(Realm& realm, int armyId) {
    return findById(*realm.city().mutable_attackarmies(), armyId);
}

Army& marchOf(Realm& realm, int cityId, int armyId) {
    if (cityId != realm.city().id()) {
        throw Refusal{cm::CB_CITYNOTFIND};
    }
    Army* army = armyId == kDefenceId ? nullptr : armyOf(realm, armyId);
    if (!army) {
        throw Refusal{cm::ARMY_WRONG_ID};
    }
    return *army;
}

bool isMarchingThere(const Army& army) {
    return !army.back() && army.returnftid().empty() && !army.attackftid().empty();
}

bool isReturning(const Army& army) {
    return !army.back() && !army.returnftid().empty();
}

bool isCampGarrison(const Army& army) {
    return army.towerid() != 0;
}

std::int64_t returnTimeOf(const Army& army) {
    return army.attacktime() + army.pathtime();
}

void report(proto::Update& update, cm::ActionType type, const Army& army) {
    go::UpdateArmy& record = *update.add_armies();
    record.set_type(type);
    *record.add_army() = army;
}

void reportGone(proto::Update& update, const Army& army) {
    Army gone;
    gone.set_id(army.id());
    gone.set_cityid(army.cityid());
    report(update, cm::REMOVE, gone);
}

void reportMannedOrGone(proto::Update& update, const Army& army) {
    if (isManned(army)) {
        report(update, cm::CHANGE, army);
    } else {
        reportGone(update, army);
    }
}

std::string ftIdFor(Realm& realm, const std::string& kind) {
    return kind + ":" + std::to_string(nextId(realm));
}

std::int64_t marchSeconds(Realm& realm, int x, int y, const Modifier& boosters) {
    float speed = 1;
    if (const std::int64_t hallSpeed = hallStatOf(realm, pb::statvalue::UNIT_SPEED); hallSpeed != 0) {
        speed = static_cast<float>(hallSpeed);
    }
    speed = applied(speed, boosters);
    const auto dx = static_cast<float>(realm.city().x() - x);
    const auto dy = static_cast<float>(realm.city().y() - y);
    const float distance = std::sqrt(dx * dx + dy * dy);
    const auto perCell = static_cast<float>(speed / constants(realm).secondsacrossposition());
    float seconds = distance / perCell;
    seconds = std::max(seconds, static_cast<float>(constants(realm).minattacktimesec()));
    // Bounded: a cell that takes ages to cross makes a march whose seconds no integer holds, where a cast is undefined.
    return marchSecondsWithin(seconds);
}

std::int64_t marchSecondsWithin(double seconds) {
    return std::isnan(seconds) ? kLongestMarchSeconds
                               : std::clamp<std::int64_t>(truncated(seconds), 0, kLongestMarchSeconds);
}

std::vector<pb::unit::Unit> unitsOf(const Army& army) {
    std::vector<pb::unit::Unit> units;
    for (const pb::army::Column& column : army.columns()) {
        units.insert(units.end(), column.unit().begin(), column.unit().end());
    }
    return units;
}

namespace {

/// The march of one way, in seconds, as the attack window reckons it.
std::int64_t journeySeconds(Realm& realm, const Army& army, int x, int y) {
    return marchSeconds(realm, x, y, modifierOf(realm, army, pb::statvalue::UNIT_SPEED));
}

// Reading an order.

/// The columns of an order as they will stand: 0 to 3, each with at most one stack of a known troop at the player's
/// level. Refuses anything else, and counts beyond a troop's maximums.
Army composed(Realm& realm, const Army& order) {
    Army army;
    std::set<int> seen;
    for (const pb::army::Column& column : order.columns()) {
        if (column.id() < 0 || column.id() >= kColumns || !seen.insert(column.id()).second || column.unit_size() > 1) {
            throw Refusal{cm::INCORRECTUNITS};
        }
        pb::army::Column& kept = *army.add_columns();
        kept.set_id(column.id());
        for (const pb::unit::Unit& unit : column.unit()) {
            if (unit.count() < 0) {
                throw Refusal{cm::INCORRECTUNITS};
            }
            const pb::unit::UnitType& type = troopTypeOf(realm, unit.unittypeid());
            if (unit.count() == 0) {
                continue;
            }
            if (type.maxcountincolumn() >= 0 && unit.count() > type.maxcountincolumn()) {
                throw Refusal{cm::INCORRECTUNITS};
            }
            pb::unit::Unit& stack = *kept.add_unit();
            stack.set_unittypeid(type.id());
            stack.set_count(unit.count());
            stack.set_level(troopLevelOf(realm, type));
            stack.set_columnid(column.id());
        }
    }
    for (const auto& [typeId, count] : troopsOf(army)) {
        const pb::unit::UnitType& type = troopTypeOf(realm, typeId);
        if (type.maxcountinarmy() >= 0 && count > type.maxcountinarmy()) {
            throw Refusal{cm::INCORRECTUNITS};
        }
    }
    if (order.generalid() > 0) {
        // Only a general of the player's who is well may lead.
        const pb::general::GeneralEntity* general = findById(realm.player().generals(), order.generalid());
        if (!general || general->is_dead() || general->cooldown_till() > realm.nowMs()) {
            throw Refusal{cm::INCORRECTDATA};
        }
        army.set_generalid(order.generalid());
        army.set_generalexp(general->experience());
    }
    return withFourColumns(std::move(army));
}

/// Refuses troops beyond what the reserve, and the army that they replace, hold.
void checkAvailable(Realm& realm, const Troops& wanted, const Troops& freed = {}) {
    for (const auto& [typeId, count] : wanted) {
        std::int64_t available = freed.contains(typeId) ? freed.at(typeId) : 0;
        for (const pb::unit::Unit& stack : realm.city().reserve()) {
            if (stack.unittypeid() == typeId) {
                available += stack.count();
            }
        }
        if (count > available) {
            throw Refusal{cm::INCORRECTUNITS};
        }
    }
}

/// The hall's limit with the boosters' modifiers; none when it is not positive.
void checkLimit(Realm& realm, const Army& army, StatName limitStat, std::int64_t price) {
    // Bounded: a limit at the ends of the world's figures lies past what the type holds, where a cast is undefined.
    const std::int64_t limit =
        truncated(applied(static_cast<float>(hallStatOf(realm, limitStat)), modifierOf(realm, army, limitStat)));
    if (limit > 0 && price > limit) {
        throw Refusal{cm::LIMIT_COST};
    }
}

int freeArmyId(Realm& realm) {
    int id = 1;
    while (armyOf(realm, id)) {
        ++id;
    }
    return id;
}

/// Whether the booster's only effect is on the speed of a march.
bool onlyHastens(Realm& realm, const pb::army::ArmyInventoryItem& booster) {
    const go::ItemType* type = findById(realm.world().data.itemtypes(), booster.item_type_id());
    return type && std::all_of(type->mods().begin(), type->mods().end(), [](const pb::statvalue::ModValue& mod) {
               return mod.value().statname() == pb::statvalue::UNIT_SPEED;
           });
}

/// The boosters, less those that only hasten a march that is as short without them: those stay in the bag, since
/// they would buy nothing.
std::vector<pb::army::ArmyInventoryItem> hastening(Realm& realm, const Army& army,
                                                   std::vector<pb::army::ArmyInventoryItem> boosters) {
    const auto seconds = [&](const std::vector<pb::army::ArmyInventoryItem>& carried) {
        Army trial = army;
        trial.clear_inventory_items();
        for (const auto& booster : carried) {
            *trial.add_inventory_items() = booster;
        }
        return journeySeconds(realm, trial, army.targetdata().wx(), army.targetdata().wy());
    };
    for (auto booster = boosters.begin(); booster != boosters.end();) {
        std::vector<pb::army::ArmyInventoryItem> without = boosters;
        without.erase(without.begin() + (booster - boosters.begin()));
        if (onlyHastens(realm, *booster) && seconds(without) <= seconds(boosters)) {
            booster = boosters.erase(booster);
        } else {
            ++booster;
        }
    }
    return boosters;
}

// Orders.

/// Units from the reserve march on a player's city or a camp, at the speed that the window shows. The last quarter of
/// the march, and at least the last few seconds, cannot be sped up.
void sendArmy(Realm& realm, const proto::ArmyEdit_in& request, proto::Update& update) {
    if (request.army().id() != kNewArmyId) {
        throw Refusal{cm::ARMY_WRONG_ID};
    }
    Army army = composed(realm, request.army());
    const Troops troops = troopsOf(army);
    if (troops.empty()) {
        throw Refusal{cm::INCORRECTUNITS};
    }
    std::set<std::int64_t> boosterGroups;
    *army.mutable_targetdata() = targetOf(realm, request.army().targetdata(), boosterGroups);
    const bool againstPlayer = army.targetdata().targettype() == cm::TT_CITY;
    // Expeditions have slots of their own, apart from the armies'.
    const bool expedition = army.targetdata().targettype() == cm::TT_EXPEDITION;
    const auto& marches = realm.city().attackarmies();
    if (std::count_if(marches.begin(), marches.end(), [&](const Army& march) {
            return (march.targetdata().targettype() == cm::TT_EXPEDITION) == expedition && !isCampGarrison(march);
        }) >= hallStatOf(realm, expedition ? pb::statvalue::MAX_ATTACK_EXP : pb::statvalue::MAX_ATTACK)) {
        throw Refusal{cm::MAX_ARMY};
    }
    const auto boosters = hastening(realm, army, boostersOf(realm, request.army(), boosterGroups));
    for (const auto& booster : boosters) {
        *army.add_inventory_items() = booster;
    }
    checkAvailable(realm, troops);
    if (againstPlayer) {
        checkLimit(realm, army, pb::statvalue::LIMIT_ATTACK_ARMY_COST,
                   troopsStatOf(realm, troops, pb::statvalue::ATTACK1000));
    }
    if (army.targetdata().targettype() == cm::TT_MORWICK) {
        // Last, since it spends: in a fortress an army lives on the provisions that its troops eat.
        feedFortressMarch(realm, army.targetdata(), troopsStatOf(realm, troops, pb::statvalue::UNIT_PRICE_BREAD),
                          update);
    }

    const std::int64_t pathMs = journeySeconds(realm, army, army.targetdata().wx(), army.targetdata().wy()) * 1000;
    army.set_id(freeArmyId(realm));
    army.set_cityid(realm.city().id());
    army.set_starttime(realm.nowMs());
    army.set_pathtime(pathMs);
    army.set_attacktime(realm.nowMs() + pathMs);
    army.set_blocktime(army.attacktime() -
                       std::max<std::int64_t>(pathMs / 4, constants(realm).minblockbeforeattacksec() * 1000));
    army.set_attackftid(ftIdFor(realm, "march"));
    spendBoosters(realm, boosters, update);
    changeReserve(realm, troops, -1, update);
    if (againstPlayer && realm.city().colldowntill() > realm.nowMs()) {
        // An attack on a player ends the attacker's own shield.
        realm.city().set_colldowntill(0);
        cityChange(realm, update).set_colldowntill(0);
    }
    if (army.targetdata().targettype() == cm::TT_CAVE) {
        go::DailyCaves& caves = *realm.country().mutable_dailycaves();
        caves.set_caves(caves.caves() + 1);
        *update.mutable_country()->mutable_dailycaves() = caves;
    }
    if (army.targetdata().targettype() == cm::TT_EXT) {
        endDailyEventAt(realm, army.targetdata().wx(), army.targetdata().wy(), update);
    }
    *realm.city().add_attackarmies() = army;
    report(update, cm::ADD, army);
    if (expedition) {
        realm.push(proto::Expedition_ntfc, expeditionNotice(realm, army));
    }
}

/// The garrison of a camp that the player holds, if it has one.
Army* garrisonAt(Realm& realm, std::int64_t campId) {
    for (Army& army : *realm.city().mutable_attackarmies()) {
        if (isCampGarrison(army) && army.towerid() == campId) {
            return &army;
        }
    }
    return nullptr;
}

const go::Tower* heldCamp(Realm& realm, std::int64_t campId) {
    const go::Tower* camp = findById(realm.city().owned(), campId);
    return camp && camp->releaseatms() > realm.nowMs() ? camp : nullptr;
}

/// The stacks of each column, by column id.
std::map<int, std::vector<std::pair<std::int64_t, std::int64_t>>> stacksOf(const Army& army) {
    std::map<int, std::vector<std::pair<std::int64_t, std::int64_t>>> stacks;
    for (const pb::army::Column& column : army.columns()) {
        for (const pb::unit::Unit& unit : column.unit()) {
            if (unit.count() > 0) {
                stacks[column.id()].emplace_back(unit.unittypeid(), unit.count());
            }
        }
    }
    return stacks;
}

/// The time that a garrison's order has still to run, in milliseconds, as it ran them at its start.
std::int64_t msLeft(const pb::army::DefencePrice& order, std::int64_t nowMs) {
    const std::int64_t ordered = saturatedProduct(order.interval(), 3'600'000);
    const std::int64_t left = saturatedSum(saturatedSum(order.starttime(), ordered), -nowMs);
    return ordered > 0 && left > 0 ? std::min(left, ordered) : 0;
}

/// The ore of a garrison's order that its time still to run is worth: its sum for each whole minute left.
std::int64_t unusedOre(const pb::army::DefencePrice& order, std::int64_t nowMs) {
    const std::int64_t minutes = saturatedProduct(order.interval(), 60);
    return minutes > 0 ? scaled(order.summ(), msLeft(order, nowMs) / 60'000, minutes) : 0;
}

/// The time of other troops, of that price for those hours, that the time left of an order pays for, in
/// milliseconds: the same ore buys less of dearer troops.
std::int64_t msPaidFor(const pb::army::DefencePrice& order, std::int64_t nowMs, std::int64_t price,
                       std::int64_t hours) {
    return order.interval() > 0 && price > 0 ? scaled(saturatedProduct(msLeft(order, nowMs), hours), order.summ(),
                                                      saturatedProduct(order.interval(), price))
                                             : 0;
}

/// The garrison's order as the save leaves it: what it charges, and when and for how long, at what sum, it runs.
struct GarrisonOrder {
    std::int64_t charged = 0;
    std::int64_t startMs = 0;
    std::int64_t hours = 0;
    std::int64_t summ = 0;
};

/// The same troops again extend the running order from its end, at the price of the hours ordered. Other troops
/// start a new order, which the time left of the one before pays for as far as it goes: the difference is charged,
/// and what it pays beyond the hours ordered runs on after them, so that no paid minute is lost.
GarrisonOrder orderFor(const pb::army::DefencePrice* running, bool extends, std::int64_t price, std::int64_t hours,
                       std::int64_t nowMs) {
    if (!running) {
        return {price, nowMs, hours, price};
    }
    if (extends) {
        return {price, running->starttime(), saturatedSum(running->interval(), hours),
                saturatedSum(running->summ(), price)};
    }
    const std::int64_t ordered = saturatedProduct(hours, 3'600'000);
    const std::int64_t paid = msPaidFor(*running, nowMs, price, hours);
    if (paid < ordered) {
        return {std::max<std::int64_t>(0, price - unusedOre(*running, nowMs)), nowMs, hours, price};
    }
    // Whole orders' hours, so that the sum stays the price of each, and a start early enough to end where paid.
    const std::int64_t orders = paid / ordered + (paid % ordered != 0);
    return {0, saturatedSum(nowMs, paid - saturatedProduct(orders, ordered)), saturatedProduct(orders, hours),
            saturatedProduct(orders, price)};
}

/// The pieces of each booster that an order carries.
ItemCounts carriedBy(const Army& army) {
    ItemCounts carried;
    for (const pb::army::ArmyInventoryItem& booster : army.inventory_items()) {
        carried[booster.item_type_id()] += booster.count();
    }
    return carried;
}

/// The garrison takes the place of the one before, whose units go back to the reserve first. It costs the ore of its
/// troops for the hours ordered, which must stay within the hall's limit, less what the running order pays for
/// (`orderFor`). The boosters that the running order carries go on without being spent again. The city's garrison is
/// army 0; a held camp's stands there as an army of its own that names the camp.
void setGarrison(Realm& realm, const proto::ArmyEdit_in& request, proto::Update& update) {
    const bool atCamp = request.extid() != kNoCamp;
    const go::Tower* camp = atCamp ? heldCamp(realm, request.extid()) : nullptr;
    if (atCamp && !camp) {
        throw Refusal{cm::CB_TOWERNOTFIND};
    }
    if (request.intervalinhours() < 1) {
        throw Refusal{cm::INCORRECTDATA};
    }
    const Army* before = atCamp ? garrisonAt(realm, camp->id()) : &realm.city().defencearmy();
    const pb::army::DefencePrice* running =
        // Bounded: an order of more hours than milliseconds hold would make its end undefined.
        before && isManned(*before) && before->has_defenceprice() && msLeft(before->defenceprice(), realm.nowMs()) > 0
            ? &before->defenceprice()
            : nullptr;
    // A booster at work on the running order is paid for already; a save that keeps it must not spend it again.
    const ItemCounts carried = running ? carriedBy(*before) : ItemCounts{};
    Army garrison = composed(realm, request.army());
    const Troops troops = troopsOf(garrison);
    const Troops freed = before ? troopsOf(*before) : Troops{};
    const auto boosters = boostersOf(realm, request.army(), {kGarrisonBoosters}, carried);
    std::vector<pb::army::ArmyInventoryItem> spent;
    for (const auto& booster : boosters) {
        *garrison.add_inventory_items() = booster;
        const auto held = carried.find(booster.item_type_id());
        const std::int64_t more = booster.count() - (held == carried.end() ? 0 : held->second);
        if (more > 0) {
            spent.push_back(booster);
            spent.back().set_count(static_cast<std::int32_t>(more));
        }
    }
    const std::int64_t price =
        troops.empty() ? 0 : scaled(garrisonDayPrice(realm, troops), request.intervalinhours(), kHoursPerOrder);
    checkLimit(realm, garrison, pb::statvalue::LIMIT_DEFENCE_ARMY_COST, price);
    checkAvailable(realm, troops, freed);

    const bool extends = running && stacksOf(*before) == stacksOf(garrison);
    const GarrisonOrder order = orderFor(running, extends, price, request.intervalinhours(), realm.nowMs());
    pay(realm, {{cm::ORE, order.charged}}, update);
    spendBoosters(realm, spent, update);
    changeReserve(realm, freed, 1, update);
    changeReserve(realm, troops, -1, update);
    garrison.set_cityid(realm.city().id());
    pb::army::DefencePrice& paid = *garrison.mutable_defenceprice();
    paid.set_starttime(order.startMs);
    paid.set_interval(order.hours);
    paid.set_summ(order.summ);
    paid.set_contpay(request.contpay());
    if (!atCamp) {
        garrison.set_id(kDefenceId);
        *realm.city().mutable_defencearmy() = garrison;
        *cityChange(realm, update).mutable_defencearmy() = garrison;
        return;
    }
    garrison.set_id(before ? before->id() : freeArmyId(realm));
    garrison.set_towerid(camp->id());
    garrison.set_starttime(realm.nowMs());
    pb::army::TargetData& target = *garrison.mutable_targetdata();
    const auto [campX, campY] = cellOfId(camp->id());
    target.set_wx(campX);
    target.set_wy(campY);
    target.set_targettype(cm::TT_EXT);
    target.set_towertypeid(camp->towertypeid());
    if (Army* held = garrisonAt(realm, camp->id())) {
        *held = garrison;
        report(update, cm::CHANGE, garrison);
    } else {
        *realm.city().add_attackarmies() = garrison;
        report(update, cm::ADD, garrison);
    }
}

void editArmy(Realm& realm, const proto::ArmyEdit_in& request, proto::ArmyEdit_out& reply) {
    if (request.cityid() != realm.city().id()) {
        throw Refusal{cm::CB_CITYNOTFIND};
    }
    (request.army().id() == kDefenceId ? setGarrison : sendArmy)(realm, request, *reply.mutable_update());
    if (request.army().id() == kDefenceId) {
        // As the real server does: a defence save is followed by the player's quests.
        advanceQuests(realm);
    }
}

/// An army on its way turns round and takes as long to come home as it has marched.
void callBack(Realm& realm, const proto::ArmyBack_in& request, proto::ArmyBack_out& reply) {
    Army& army = marchOf(realm, request.cityid(), request.armyid());
    if (!isMarchingThere(army) || realm.nowMs() >= army.attacktime()) {
        throw Refusal{cm::ARMY_ON_THE_WAY};
    }
    army.set_pathtime(realm.nowMs() - army.starttime());
    army.set_attacktime(realm.nowMs());
    army.set_blocktime(realm.nowMs());
    army.set_returnftid(ftIdFor(realm, "return"));
    report(*reply.mutable_update(), cm::CHANGE, army);
    if (army.targetdata().targettype() == cm::TT_EXT) {
        leaveDailyTargetAt(realm, army.targetdata().wx(), army.targetdata().wy());
    }
}

/// The garrison's units go back to the reserve, a camp's as the city's. An army that is home brings its units and its
/// loot in; what the stores cannot hold is lost.
void release(Realm& realm, const proto::ArmyRelease_in& request, proto::ArmyRelease_out& reply) {
    proto::Update& update = *reply.mutable_update();
    if (request.armyid() == kDefenceId && request.cityid() == realm.city().id()) {
        changeReserve(realm, troopsOf(realm.city().defencearmy()), 1, update);
        Army empty = withFourColumns({});
        empty.set_id(kDefenceId);
        empty.set_cityid(realm.city().id());
        *realm.city().mutable_defencearmy() = empty;
        *cityChange(realm, update).mutable_defencearmy() = empty;
        return;
    }
    const Army army = marchOf(realm, request.cityid(), request.armyid());
    if (!army.back() && !isCampGarrison(army)) {
        throw Refusal{cm::ARMY_ON_THE_WAY};
    }
    const auto& loot = army.loot();
    if (std::any_of(loot.begin(), loot.end(),
                    [](const cm::RobData& entry) { return entry.type() == cm::OT_DROPBOX; })) {
        throw Refusal{cm::DROPBOX};
    }
    changeReserve(realm, troopsOf(army), 1, update);
    for (const cm::RobData& entry : loot) {
        if (entry.type() == cm::OT_RESOURCE && entry.stealvalue() > 0) {
            earn(realm, static_cast<cm::Resource>(entry.spec()), entry.stealvalue(), update);
        }
    }
    auto& armies = *realm.city().mutable_attackarmies();
    armies.erase(std::remove_if(armies.begin(), armies.end(), [&](const Army& kept) { return kept.id() == army.id(); }),
                 armies.end());
    reportGone(update, army);
}

/// Opens the chest at that place of the loot. What it holds goes to the stores at once, and the reply names what they
/// received; what they cannot hold stays in the army's loot, for the release to bring in or to warn of.
void openDropBox(Realm& realm, const proto::ArmyGetDropItem_in& request, proto::ArmyGetDropItem_out& reply) {
    Army& army = marchOf(realm, request.cityid(), request.armyid());
    auto& loot = *army.mutable_loot();
    const auto box = std::find_if(loot.begin(), loot.end(), [&](const cm::RobData& entry) {
        return entry.index() == request.index() && entry.type() == cm::OT_DROPBOX;
    });
    if (!army.back() || box == loot.end()) {
        throw Refusal{cm::NOTABOX};
    }
    const go::DropBox* chest = findById(realm.world().data.dropbox(), box->spec());
    const go::Drop* drop = chest ? findById(realm.world().data.drop(), chest->dropid()) : nullptr;
    const go::Drop contents = drop ? *drop : go::Drop();
    loot.erase(box);
    proto::Update& update = *reply.mutable_update();
    for (const go::DropLine& line : contents.lines()) {
        if (line.droptype() != cm::OT_RESOURCE || !cm::Resource_IsValid(static_cast<int>(line.dropspec()))) {
            continue;
        }
        const auto resource = static_cast<cm::Resource>(line.dropspec());
        const std::int64_t amount = (line.mindropvalue() + line.maxdropvalue()) / 2;
        const std::int64_t held = amountOf(realm, resource);
        earn(realm, resource, amount, update);
        const std::int64_t received = amountOf(realm, resource) - held;
        if (received > 0) {
            cm::RobData& found = *reply.add_robdata();
            found.set_type(cm::OT_RESOURCE);
            found.set_spec(line.dropspec());
            found.set_stealvalue(received);
        }
        if (const std::int64_t left = amount - received; left > 0) {
            const auto same = std::find_if(loot.begin(), loot.end(), [&](const cm::RobData& entry) {
                return entry.type() == cm::OT_RESOURCE && entry.spec() == line.dropspec();
            });
            if (same == loot.end()) {
                cm::RobData& kept = *loot.Add();
                kept.set_type(cm::OT_RESOURCE);
                kept.set_spec(line.dropspec());
                kept.set_stealvalue(left);
            } else {
                same->set_stealvalue(same->stealvalue() + left);
            }
        }
    }
    for (int index = 0; index < loot.size(); ++index) {
        loot.Mutable(index)->set_index(index);
    }
    report(update, cm::CHANGE, army);
}

/// Only a member of a clan may ask it for help, as often a day as its level allows.
void askClanHelp(Realm& realm, const proto::GuildGetArmyHelp_in&, proto::GuildGetArmyHelp_out&) {
    if (!profileOf(realm, realm.user().id())->has_guildid()) {
        throw Refusal{cm::NOT_IN_GUILD};
    }
    useHelpRequest(realm);
}

void giveTowers(Realm& realm, const proto::GetTowersInfo_in&, proto::GetTowersInfo_out& reply) {
    for (const go::Tower& tower : realm.city().owned()) {
        if (tower.releaseatms() > realm.nowMs()) {
            *reply.add_towers() = tower;
        }
    }
    *reply.mutable_spots() = realm.city().spots();
}

void comeHome(Realm& realm, Army& army) {
    army.set_back(true);
    proto::ArmyBack_ntfc_task task;
    task.set_armyid(army.id());
    task.set_cityid(army.cityid());
    task.set_afterfight(army.fightid() > 0);
    task.set_status(army.fightid() == 0 ? cm::NOFIGHT_SYSTEM : army.loot().empty() ? cm::LOOSER : cm::WINNER);
    for (const auto& unit : unitsOf(army)) {
        *task.add_remains() = unit;
    }
    *task.mutable_loot() = army.loot();
    proto::Update update;
    report(update, cm::CHANGE, army);
    if (army.targetdata().targettype() == cm::TT_EXPEDITION) {
        proto::Expedition_back_ntfc_task back;
        *back.mutable_task() = expeditionNotice(realm, army);
        *back.mutable_upate() = update;
        realm.push(proto::Expedition_back_ntfc, back, update);
        return;
    }
    realm.push(proto::ArmyBack_ntfc, task, update);
}

}  // namespace

void bringPatrolHome(Realm& realm, std::int64_t unitTypeId, std::int64_t count, proto::Update& update) {
    const auto& marches = realm.city().attackarmies();
    if (std::any_of(marches.begin(), marches.end(), [](const Army& army) { return army.back(); })) {
        return;
    }
    Army order;
    pb::unit::Unit& unit = *order.add_columns()->add_unit();
    unit.set_unittypeid(unitTypeId);
    unit.set_count(count);
    Army army = composed(realm, order);
    const Troops troops = troopsOf(army);
    if (troops.empty()) {
        return;
    }
    // It went out to the camp nearest the city.
    for (int radius = 1; radius <= kPatrolRadius && !army.has_targetdata(); ++radius) {
        for (int dx = -radius; dx <= radius && !army.has_targetdata(); ++dx) {
            for (int dy = -radius; dy <= radius && !army.has_targetdata(); ++dy) {
                const int x = realm.city().x() + dx;
                const int y = realm.city().y() + dy;
                if (const go::TowerType* camp = x >= 0 && y >= 0 ? campAt(realm, x, y) : nullptr;
                    camp && !isExpeditionSpot(*camp)) {
                    army.mutable_targetdata()->set_wx(x);
                    army.mutable_targetdata()->set_wy(y);
                    army.mutable_targetdata()->set_targettype(cm::TT_EXT);
                    army.mutable_targetdata()->set_towertypeid(camp->id());
                }
            }
        }
    }
    army.set_id(freeArmyId(realm));
    army.set_cityid(realm.city().id());
    army.set_starttime(realm.nowMs());
    army.set_attacktime(realm.nowMs());
    army.set_blocktime(realm.nowMs());
    army.set_attackftid(ftIdFor(realm, "patrol"));
    army.set_returnftid(ftIdFor(realm, "return"));
    army.set_back(true);
    *realm.city().add_attackarmies() = army;
    report(update, cm::ADD, army);
}

namespace {

/// Captured camps and spots are let go at their time; a camp's garrison comes straight back into the reserve.
void letGo(Realm& realm) {
    proto::Update update;
    auto& towers = *realm.city().mutable_owned();
    const auto isOver = [&](const go::Tower& tower) { return tower.releaseatms() <= realm.nowMs(); };
    for (const go::Tower& tower : towers) {
        if (!isOver(tower)) {
            continue;
        }
        go::UpdateTower& record = *update.add_towers();
        record.set_type(cm::REMOVE);
        *record.mutable_tower() = tower;
        if (const Army* garrison = garrisonAt(realm, tower.id())) {
            changeReserve(realm, troopsOf(*garrison), 1, update);
            reportGone(update, *garrison);
            auto& armies = *realm.city().mutable_attackarmies();
            armies.erase(std::remove_if(armies.begin(), armies.end(),
                                        [&](const Army& army) { return army.towerid() == tower.id(); }),
                         armies.end());
        }
    }
    std::vector<std::int64_t> released;
    for (const go::Tower& tower : towers) {
        if (isOver(tower)) {
            released.push_back(tower.id());
        }
    }
    towers.erase(std::remove_if(towers.begin(), towers.end(), isOver), towers.end());
    for (const std::int64_t id : released) {
        const auto [x, y] = cellOfId(id);
        tellPlaceChanged(realm, x, y);
    }

    auto& spots = *realm.city().mutable_spots();
    const auto isSpotOver = [&](const go::SpotInfo& spot) {
        return spot.spot().cooldowntill() > 0 && spot.spot().cooldowntill() <= realm.nowMs();
    };
    for (const go::SpotInfo& spot : spots) {
        if (isSpotOver(spot)) {
            go::UpdateSpot& record = *update.add_spots();
            record.set_type(cm::REMOVE);
            *record.mutable_spot() = spot;
        }
    }
    spots.erase(std::remove_if(spots.begin(), spots.end(), isSpotOver), spots.end());
    if (!update.towers().empty() || !update.spots().empty()) {
        realm.pushUpdate(update);
    }
}

/// Marches fight at their attack time and are home at their return time.
void march(Realm& realm) {
    auto& armies = *realm.city().mutable_attackarmies();
    for (Army& army : armies) {
        if (isMarchingThere(army) && realm.nowMs() >= army.attacktime()) {
            if (army.targetdata().targettype() == cm::TT_EXPEDITION) {
                exploreAtTarget(realm, army);
            } else {
                // A camp that held out stays on the map, where the player may try it again.
                if (fightAtTarget(realm, army) && army.targetdata().targettype() == cm::TT_EXT) {
                    leaveDailyTargetAt(realm, army.targetdata().wx(), army.targetdata().wy());
                }
            }
        }
        if (army.has_id() && isReturning(army) && realm.nowMs() >= returnTimeOf(army)) {
            comeHome(realm, army);
        }
    }
    armies.erase(std::remove_if(armies.begin(), armies.end(), [](const Army& army) { return !army.has_id(); }),
                 armies.end());

    letGo(realm);
}

/// Every type of the garrison keeps a reserve stack, if only an empty one, since the windows list only those; a
/// player saved before that rule gets theirs.
void keepGarrisonStacks(Realm& realm) {
    Troops missing = troopsOf(realm.city().defencearmy());
    for (const pb::unit::Unit& stack : realm.city().reserve()) {
        missing.erase(stack.unittypeid());
    }
    if (!missing.empty()) {
        proto::Update update;
        changeReserve(realm, missing, 0, update);
        realm.pushUpdate(update);
    }
}

std::int64_t secondsSavedBy(Realm& realm, int itemId) {
    const go::Item* item = findById(realm.user().items(), itemId);
    const go::ItemType* type = item ? findById(realm.world().data.itemtypes(), item->itemtypeid()) : nullptr;
    const go::ItemCommand* command =
        type ? findById(realm.world().data.itemcommands(), type->itemcommandid()) : nullptr;
    if (item && item->count() > 0 && command && command->commandid() == go::ICI_SPEEDUP &&
        command->subject() == cm::OT_ARMY) {
        for (const auto& parameter : command->params()) {
            if (parameter.key() == go::ICK_TIME_SEC) {
                return std::stoll(parameter.value());
            }
        }
    }
    throw Refusal{cm::LOW_ITEMS};
}

}  // namespace

cm::Location* personAt(Realm& realm, int x, int y) {
    for (cm::Location& person : *people(realm).mutable_locations()) {
        if (person.zonex() * kJarCells + person.inzonex() == x && person.zoney() * kJarCells + person.inzoney() == y) {
            return &person;
        }
    }
    return nullptr;
}

pb::army::Army garrisonOf(const cm::Location& person) {
    const int level = person.sud_().thlevel();
    Army garrison;
    for (int id = 0; id < kColumns; ++id) {
        pb::army::Column& column = *garrison.add_columns();
        column.set_id(id);
        if (level >= kGarrisonFromLevel[id]) {
            pb::unit::Unit& unit = *column.add_unit();
            unit.set_unittypeid(kGarrisonTypes[id]);
            unit.set_count(kGarrisonPerLevel[id] * level);
            unit.set_level(1);
            unit.set_columnid(id);
        }
    }
    return garrison;
}

std::int64_t storedBy(const cm::Location& person, cm::Resource resource) {
    return kStoredPerLevel * person.sud_().thlevel() + (person.sud_().id() * 37 + resource * 11) % 300;
}

void speedUpMarch(Realm& realm, const proto::ItemsUse_in& request, proto::Update& update) {
    Army& army = marchOf(realm, realm.city().id(), static_cast<int>(request.spec()));
    const bool there = isMarchingThere(army);
    if (!there && !isReturning(army)) {
        throw Refusal{cm::ARMY_ON_THE_WAY};
    }
    if (there && army.blocktime() < realm.nowMs()) {
        throw Refusal{cm::ARMY_SPEEDUP_FORBIDEN};
    }
    std::int64_t savedMs = 0;
    std::map<int, int> used;
    for (const int id : request.items()) {
        savedMs += secondsSavedBy(realm, id) * 1000;
        if (++used[id] > findById(realm.user().items(), id)->count()) {
            throw Refusal{cm::LOW_ITEMS};
        }
    }
    const std::int64_t leftMs = (there ? army.attacktime() : returnTimeOf(army)) - realm.nowMs();
    const bool isFree = leftMs - savedMs <= constants(realm).freetimesec() * 1000;
    Spending items(realm);
    for (const auto& [id, count] : used) {
        items.spend(id, count);
    }
    pay(realm, {{cm::DIAMOND, isFree ? 0 : request.diamonds()}}, update);
    items.commit(update);

    const std::int64_t shiftMs = request.diamonds() > 0 || isFree ? leftMs : std::min(savedMs, leftMs);
    army.set_attacktime(army.attacktime() - shiftMs);
    if (there) {
        army.set_starttime(army.starttime() - shiftMs);
        army.set_blocktime(army.blocktime() - shiftMs);
    }
    report(update, cm::CHANGE, army);
}

void addArmies(Handlers& handlers) {
    handlers.on(editArmy);
    handlers.on(callBack);
    handlers.on(release);
    handlers.on(openDropBox);
    handlers.on(giveTowers);
    handlers.on(askClanHelp);
    handlers.onTick(march);
    handlers.onTick(keepGarrisonStacks);
}

}  // namespace sandbox
