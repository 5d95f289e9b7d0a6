#include "sandbox/features/Armies.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "army_command.pb.h"
#include "guild_command.pb.h"
#include "map_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Fights.h"
#include "sandbox/features/Fortress.h"
#include "sandbox/features/Mail.h"
#include "sandbox/features/Map.h"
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
constexpr int kMaxBoosters = 2;
/// The group of the boosters that a garrison may carry.
constexpr std::int64_t kGarrisonBoosters = 43829041;
constexpr int kHoursPerOrder = 24;
/// A person keeps this many units of each column for each level of their hall.
constexpr int kGarrisonPerLevel[kColumns] = {3, 4, 1, 1};
/// And from these levels on.
constexpr int kGarrisonFromLevel[kColumns] = {1, 1, 3, 5};
constexpr std::int64_t kGarrisonTypes[kColumns] = {5008, 4993, 5007, 4920};
constexpr std::int64_t kStoredPerLevel = 500;
/// The altar of every captured camp.
constexpr std::int64_t kCampAltarType = 12584;
/// Whoever has been robbed keeps a shield this long.
constexpr std::int64_t kShieldAfterRaidMs = 3'600'000;
/// How long a spot in another player's city is held.
constexpr std::int64_t kSpotHeldMs = 86'400'000;
/// How far from the city a patrol looks for a camp.
constexpr int kPatrolRadius = 12;

const pb::constants::GlobalConstants& constants(Realm& realm) {
    return realm.world().data.globalconstants(0);
}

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

/// A garrison of a held camp, which stands there for as long as the camp is held.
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

// The modifiers of boosters, applied as the client applies them.

struct Modifier {
    float base = 0;
    float absolute = 0;
    float relative = 1;
};

Modifier modifierOf(Realm& realm, const Army& army, StatName name) {
    Modifier modifier;
    for (const pb::army::ArmyInventoryItem& booster : army.inventory_items()) {
        const go::ItemType* type = findById(realm.world().data.itemtypes(), booster.item_type_id());
        if (!type) {
            continue;
        }
        for (const pb::statvalue::ModValue& mod : type->mods()) {
            const pb::statvalue::StatValue& stat = mod.value();
            if (stat.statname() != name || mod.filrer().empty() || stat.valuedivider() == 0) {
                continue;
            }
            const auto value = static_cast<float>(static_cast<double>(stat.value()) / stat.valuedivider());
            if (stat.valuetype() == cm::RELATIVE) {
                modifier.relative *= static_cast<float>(stat.value()) / 100 + 1;
            } else if (stat.valuetype() == cm::ABSOLUTE) {
                modifier.absolute += value;
            } else if (stat.valuetype() == cm::BASE) {
                modifier.base += value;
            }
        }
    }
    return modifier;
}

float applied(float value, const Modifier& modifier) {
    return (value + modifier.base) * (modifier.absolute / 100 + 1) * modifier.relative;
}

/// The march of one way, in seconds, as the attack window reckons it.
std::int64_t journeySeconds(Realm& realm, const Army& army, int x, int y) {
    float speed = 1;
    if (const std::int64_t hallSpeed = hallStatOf(realm, pb::statvalue::UNIT_SPEED); hallSpeed != 0) {
        speed = static_cast<float>(hallSpeed);
    }
    speed = applied(speed, modifierOf(realm, army, pb::statvalue::UNIT_SPEED));
    const auto dx = static_cast<float>(realm.city().x() - x);
    const auto dy = static_cast<float>(realm.city().y() - y);
    const float distance = std::sqrt(dx * dx + dy * dy);
    const auto perCell = static_cast<float>(speed / constants(realm).secondsacrossposition());
    float seconds = distance / perCell;
    seconds = std::max(seconds, static_cast<float>(constants(realm).minattacktimesec()));
    return static_cast<std::int64_t>(seconds);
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

/// Whether a group link puts the item type into one of the groups.
bool isInGroups(Realm& realm, std::int64_t itemTypeId, const std::set<std::int64_t>& groups) {
    const auto& links = realm.world().data.grouplinks();
    return std::any_of(links.begin(), links.end(), [&](const go::GroupLink& link) {
        return link.objecttype() == cm::OT_ITEM && link.spec() == itemTypeId && groups.contains(link.groupid());
    });
}

/// The boosters of an order, refused unless the player holds them, the target allows them, each keeps to its
/// maximum and no two share a conflict group. They are spent when the army goes.
std::vector<pb::army::ArmyInventoryItem> boostersOf(Realm& realm, const Army& order,
                                                    const std::set<std::int64_t>& groups) {
    std::vector<pb::army::ArmyInventoryItem> boosters;
    std::set<std::int64_t> conflictGroups;
    for (const pb::army::ArmyInventoryItem& booster : order.inventory_items()) {
        if (booster.count() <= 0) {
            continue;
        }
        const go::ItemType* type = findById(realm.world().data.itemtypes(), booster.item_type_id());
        std::int64_t held = 0;
        for (const go::Item& item : realm.user().items()) {
            held += item.itemtypeid() == booster.item_type_id() ? item.count() : 0;
        }
        if (!type || type->mods().empty() || !isInGroups(realm, type->id(), groups) || booster.count() > held ||
            (type->max_count_in_army() > 0 && booster.count() > type->max_count_in_army()) ||
            !conflictGroups.insert(type->conflict_items_group_id()).second) {
            throw Refusal{cm::LOW_ITEMS};
        }
        boosters.push_back(booster);
    }
    if (boosters.size() > kMaxBoosters) {
        throw Refusal{cm::LOW_ITEMS};
    }
    return boosters;
}

void spendBoosters(Realm& realm, const std::vector<pb::army::ArmyInventoryItem>& boosters, proto::Update& update) {
    auto& items = *realm.user().mutable_items();
    for (const pb::army::ArmyInventoryItem& booster : boosters) {
        int left = booster.count();
        for (go::Item& item : items) {
            if (left > 0 && item.itemtypeid() == booster.item_type_id() && item.count() > 0) {
                const int taken = std::min(left, item.count());
                item.set_count(item.count() - taken);
                left -= taken;
                go::UpdateItem& record = *update.add_items();
                record.set_type(item.count() > 0 ? cm::CHANGE : cm::REMOVE);
                *record.mutable_item() = item;
            }
        }
    }
    items.erase(std::remove_if(items.begin(), items.end(), [](const go::Item& item) { return item.count() <= 0; }),
                items.end());
}

/// The price of the troops, at least 1 for each type: the stat of their knowledge at the player's level, for each
/// unit.
std::int64_t priceOf(Realm& realm, const Troops& troops, StatName stat) {
    std::int64_t price = 0;
    for (const auto& [typeId, count] : troops) {
        const pb::unit::UnitType& type = troopTypeOf(realm, typeId);
        price += std::max<std::int64_t>(troopStatOf(realm, type, troopLevelOf(realm, type), stat) * count, 1);
    }
    return price;
}

/// The hall's limit with the boosters' modifiers; none when it is not positive.
void checkLimit(Realm& realm, const Army& army, StatName limitStat, std::int64_t price) {
    const auto limit = static_cast<std::int64_t>(
        applied(static_cast<float>(hallStatOf(realm, limitStat)), modifierOf(realm, army, limitStat)));
    if (limit > 0 && price > limit) {
        throw Refusal{cm::LIMIT_COST};
    }
}

// Targets.

const go::TowerType* campAt(Realm& realm, int x, int y) {
    const std::optional<cm::Location> place = locationAt(realm, x, y);
    if (!place || place->targettype() != cm::TT_EXT) {
        return nullptr;
    }
    return findById(realm.world().data.towertype(), place->citytypeid());
}

/// Whatever the window sent of the target, the sandbox says who or what stands there: another player's city, with
/// tower type 0 and their profile, or a camp, with its type.
pb::army::TargetData targetOf(Realm& realm, const pb::army::TargetData& asked, std::set<std::int64_t>& boosterGroups) {
    pb::army::TargetData target;
    target.set_wx(asked.wx());
    target.set_wy(asked.wy());
    target.set_attacktype(asked.attacktype());
    if (asked.viathief()) {
        target.set_viathief(true);
    }
    if (asked.targettype() == cm::TT_MORWICK) {
        return fortressTarget(realm, asked);
    }
    if (const cm::Location* person = personAt(realm, asked.wx(), asked.wy())) {
        if (person->cooldowntill() > realm.nowMs()) {
            throw Refusal{cm::UNDER_SHIELD};
        }
        target.set_targettype(cm::TT_CITY);
        target.set_towertypeid(0);
        target.set_userid(person->sud_().id());
        *target.mutable_sud() = *profileOf(realm, person->sud_().id());
        boosterGroups.insert(constants(realm).pvp_items_group_id());
        return target;
    }
    const go::TowerType* camp = campAt(realm, asked.wx(), asked.wy());
    if (!camp || (asked.attacktype() == cm::AT_CAPTURE && !camp->canbecaptured())) {
        throw Refusal{cm::WRONG_TARGET_LOCATION};
    }
    target.set_targettype(cm::TT_EXT);
    target.set_towertypeid(camp->id());
    boosterGroups.insert(camp->allowed_carry_items_groups().begin(), camp->allowed_carry_items_groups().end());
    return target;
}

int freeArmyId(Realm& realm) {
    int id = 1;
    while (armyOf(realm, id)) {
        ++id;
    }
    return id;
}

std::string ftIdFor(Realm& realm, const std::string& kind) {
    return kind + ":" + std::to_string(nextId(realm));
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
    const auto& marches = realm.city().attackarmies();
    if (std::count_if(marches.begin(), marches.end(), [](const Army& march) {
            return march.targetdata().targettype() != cm::TT_EXPEDITION && !isCampGarrison(march);
        }) >= hallStatOf(realm, pb::statvalue::MAX_ATTACK)) {
        throw Refusal{cm::MAX_ARMY};
    }
    const auto boosters = boostersOf(realm, request.army(), boosterGroups);
    for (const auto& booster : boosters) {
        *army.add_inventory_items() = booster;
    }
    checkAvailable(realm, troops);
    if (againstPlayer) {
        checkLimit(realm, army, pb::statvalue::LIMIT_ATTACK_ARMY_COST,
                   priceOf(realm, troops, pb::statvalue::ATTACK1000));
    }
    if (army.targetdata().targettype() == cm::TT_MORWICK) {
        // Last, since it spends: in a fortress an army lives on the provisions that its troops eat.
        feedFortressMarch(realm, army.targetdata(), priceOf(realm, troops, pb::statvalue::UNIT_PRICE_BREAD), update);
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
    *realm.city().add_attackarmies() = army;
    report(update, cm::ADD, army);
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

/// The garrison takes the place of the one before, whose units go back to the reserve first. It costs the ore of its
/// troops for the hours ordered, which must stay within the hall's limit. The city's garrison is army 0; a held camp's
/// stands there as an army of its own that names the camp.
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
    Army garrison = composed(realm, request.army());
    const Troops troops = troopsOf(garrison);
    const Troops freed = before ? troopsOf(*before) : Troops{};
    const auto boosters = boostersOf(realm, request.army(), {kGarrisonBoosters});
    for (const auto& booster : boosters) {
        *garrison.add_inventory_items() = booster;
    }
    const std::int64_t price = troops.empty() ? 0
                                              : priceOf(realm, troops, pb::statvalue::DEFENCE_PRICE_PER_HOUR_1000) *
                                                    request.intervalinhours() / kHoursPerOrder;
    checkLimit(realm, garrison, pb::statvalue::LIMIT_DEFENCE_ARMY_COST, price);
    checkAvailable(realm, troops, freed);

    pay(realm, {{cm::ORE, price}}, update);
    spendBoosters(realm, boosters, update);
    changeReserve(realm, freed, 1, update);
    changeReserve(realm, troops, -1, update);
    garrison.set_cityid(realm.city().id());
    pb::army::DefencePrice& paid = *garrison.mutable_defenceprice();
    paid.set_starttime(realm.nowMs());
    paid.set_interval(request.intervalinhours());
    paid.set_summ(price);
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
    target.set_wx(static_cast<int>(camp->id() % 65536));
    target.set_wy(static_cast<int>(camp->id() / 65536));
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
    Army gone;
    gone.set_id(army.id());
    gone.set_cityid(army.cityid());
    report(update, cm::REMOVE, gone);
}

/// Opens the drop box at that place of the loot: its lines join the loot as resources.
void openDropBox(Realm& realm, const proto::ArmyGetDropItem_in& request, proto::ArmyGetDropItem_out& reply) {
    Army& army = marchOf(realm, request.cityid(), request.armyid());
    auto& loot = *army.mutable_loot();
    const auto box = std::find_if(loot.begin(), loot.end(), [&](const cm::RobData& entry) {
        return entry.index() == request.index() && entry.type() == cm::OT_DROPBOX;
    });
    if (!army.back() || box == loot.end()) {
        throw Refusal{cm::NOTABOX};
    }
    const go::Drop* drop = findById(realm.world().data.drop(), box->spec());
    const go::Drop contents = drop ? *drop : go::Drop();
    loot.erase(box);
    for (const go::DropLine& line : contents.lines()) {
        if (line.droptype() != cm::OT_RESOURCE) {
            continue;
        }
        const std::int64_t amount = (line.mindropvalue() + line.maxdropvalue()) / 2;
        cm::RobData& found = *reply.add_robdata();
        found.set_type(cm::OT_RESOURCE);
        found.set_spec(line.dropspec());
        found.set_stealvalue(amount);
        const auto same = std::find_if(loot.begin(), loot.end(), [&](const cm::RobData& entry) {
            return entry.type() == cm::OT_RESOURCE && entry.spec() == line.dropspec();
        });
        if (same == loot.end()) {
            *loot.Add() = found;
        } else {
            same->set_stealvalue(same->stealvalue() + amount);
        }
    }
    for (int index = 0; index < loot.size(); ++index) {
        loot.Mutable(index)->set_index(index);
    }
    report(*reply.mutable_update(), cm::CHANGE, army);
}

/// Only a member of a clan may ask it for help.
void askClanHelp(Realm& realm, const proto::GuildGetArmyHelp_in&, proto::GuildGetArmyHelp_out&) {
    if (!profileOf(realm, realm.user().id())->has_guildid()) {
        throw Refusal{cm::NOT_IN_GUILD};
    }
}

void giveTowers(Realm& realm, const proto::GetTowersInfo_in&, proto::GetTowersInfo_out& reply) {
    for (const go::Tower& tower : realm.city().owned()) {
        if (tower.releaseatms() > realm.nowMs()) {
            *reply.add_towers() = tower;
        }
    }
    *reply.mutable_spots() = realm.city().spots();
}

// Fights.

void addLoot(Army& army, cm::ObjectType type, std::int64_t spec, std::int64_t amount) {
    if (amount <= 0) {
        return;
    }
    cm::RobData& entry = *army.add_loot();
    entry.set_type(type);
    entry.set_spec(spec);
    entry.set_stealvalue(amount);
    entry.set_initvalue(amount);
    entry.set_index(army.loot_size() - 1);
}

/// What a won fight brings: a camp's capture while the hall allows one more, or else its drop box; a share of a city's
/// stores, or, asked for, a spot in it while the hall allows one more.
cm::FightStatus winAt(Realm& realm, Army& army, proto::Update& update) {
    const pb::army::TargetData& target = army.targetdata();
    const bool captures = target.attacktype() == cm::AT_CAPTURE;
    if (target.targettype() == cm::TT_CITY) {
        cm::Location* person = personAt(realm, target.wx(), target.wy());
        if (!person) {
            return cm::NOFIGHT_USER_NOT_FIND;
        }
        const auto& spots = realm.city().spots();
        const bool held = std::any_of(spots.begin(), spots.end(), [&](const go::SpotInfo& spot) {
            return spot.owner().userid() == person->sud_().id();
        });
        if (captures && !held && spots.size() < hallStatOf(realm, pb::statvalue::CAMP_VAMPIRE)) {
            go::SpotInfo& spot = *realm.city().add_spots();
            spot.set_id(nextId(realm));
            for (const cm::Location& city : citiesInJar(realm, person->zonex(), person->zoney())) {
                if (city.userid() == person->sud_().id()) {
                    *spot.mutable_owner() = city;
                    *spot.mutable_spot() = city;
                }
            }
            // The spot's own record says until when it is held.
            spot.mutable_spot()->set_cooldowntill(realm.nowMs() + kSpotHeldMs);
            go::UpdateSpot& record = *update.add_spots();
            record.set_type(cm::ADD);
            *record.mutable_spot() = spot;
            return cm::WINNER_SPOT_MADE;
        }
        for (const cm::Resource resource : {cm::GOLD, cm::ORE, cm::WOOD}) {
            addLoot(army, cm::OT_RESOURCE, resource, storedBy(*person, resource) * constants(realm).armyrobpst() / 100);
        }
        person->set_cooldowntill(realm.nowMs() + kShieldAfterRaidMs);
        return cm::WINNER;
    }
    const go::TowerType* camp = findById(realm.world().data.towertype(), target.towertypeid());
    if (!camp) {
        return cm::NOFIGHT_SYSTEM;
    }
    // The map sends a plain attack at a camp: one that can be captured is taken by any win.
    const auto& towers = realm.city().owned();
    const std::int64_t campId = target.wx() + std::int64_t{target.wy()} * 65536;
    if (camp->canbecaptured() && !findById(towers, campId) &&
        towers.size() < hallStatOf(realm, pb::statvalue::CAMP_CAPTURE)) {
        go::Tower& tower = *realm.city().add_owned();
        tower.set_id(campId);
        tower.set_towertypeid(camp->id());
        tower.set_releaseatms(realm.nowMs() + camp->ownedtimesec() * 1000);
        // The camp's altar stands on the camp's cell, which is where the army windows find the camp.
        go::Building& altar = *tower.mutable_altar();
        altar.set_id(nextId(realm));
        altar.set_cityid(realm.city().id());
        altar.set_buildingtypeid(kCampAltarType);
        altar.set_level(1);
        altar.set_x(target.wx());
        altar.set_y(target.wy());
        go::UpdateTower& record = *update.add_towers();
        record.set_type(cm::ADD);
        *record.mutable_tower() = tower;
        return cm::WINNER_CAMP_CAPTURED;
    }
    if (camp->has_dropid()) {
        addLoot(army, cm::OT_DROPBOX, camp->dropid(), 1);
    }
    return cm::WINNER;
}

/// The defenders of the target: a camp's guards, or a person's garrison.
Army defendersOf(Realm& realm, const pb::army::TargetData& target) {
    if (target.targettype() == cm::TT_MORWICK) {
        return fortressGuards(realm, target);
    }
    if (target.targettype() == cm::TT_CITY) {
        const cm::Location* person = personAt(realm, target.wx(), target.wy());
        return person ? garrisonOf(*person) : Army();
    }
    const go::TowerType* camp = findById(realm.world().data.towertype(), target.towertypeid());
    return camp ? camp->mobs() : Army();
}

std::vector<pb::unit::Unit> unitsOf(const Army& army) {
    std::vector<pb::unit::Unit> units;
    for (const pb::army::Column& column : army.columns()) {
        units.insert(units.end(), column.unit().begin(), column.unit().end());
    }
    return units;
}

/// At its attack time the army fights in rounds, and turns home with what is left of it and its loot; an army that
/// has fallen to the last unit is gone. The battle report and the replay show the same fight.
void fightAtTarget(Realm& realm, Army& army) {
    const Army before = army;
    FightSides sides;
    sides.attacker = army;
    sides.defender = defendersOf(realm, army.targetdata());
    sides.attackerSud = realm.profile();
    sides.defenderSud = army.targetdata().sud();
    sides.target = army.targetdata();
    if (const cm::Location* person = army.targetdata().targettype() == cm::TT_CITY
                                         ? personAt(realm, army.targetdata().wx(), army.targetdata().wy())
                                         : nullptr) {
        for (const cm::Resource resource : {cm::GOLD, cm::ORE, cm::WOOD}) {
            cm::RobData& store = sides.town.emplace_back();
            store.set_spec(resource);
            store.set_initvalue(storedBy(*person, resource));
        }
        sides.wallDefence = wallDefenceOf(realm, guestCityOf(realm, *person).buildings());
    }
    const FoughtFight battle = recordFight(realm, sides);
    const Army& defendersBefore = sides.defender;
    const Army defenders = battle.defenderLeft;
    *army.mutable_columns() = battle.attackerLeft.columns();

    proto::Update update;
    proto::FightEnd_ntfc_task task;
    task.set_status(cm::LOOSER);
    army.set_fightid(std::stoll(battle.ftId));
    if (army.targetdata().targettype() == cm::TT_MORWICK) {
        task.set_status(fortressFought(realm, army, battle.attackerWins, update));
    } else if (battle.attackerWins) {
        task.set_status(winAt(realm, army, update));
    }
    recordLoot(realm, battle.ftId, army.loot());
    task.set_deltaattackerstrength(static_cast<std::int32_t>(battle.attackerValor));
    task.set_deltadefenderstrength(static_cast<std::int32_t>(battle.defenderValor));
    task.set_attackerspirits(static_cast<std::int32_t>(battle.attackerSouls));
    task.set_defenderspirits(static_cast<std::int32_t>(battle.defenderSouls));
    earnValor(realm, battle.attackerValor, update);
    gatherSouls(realm, battle.attackerSouls, update);
    if (cm::Location* person = personAt(realm, army.targetdata().wx(), army.targetdata().wy());
        person && army.targetdata().targettype() == cm::TT_CITY) {
        person->mutable_sud_()->set_strength(
            std::max<std::int64_t>(0, person->sud_().strength() + battle.defenderValor));
    }
    army.set_returnftid(ftIdFor(realm, "return"));
    *army.mutable_columns() = withFourColumns(army).columns();

    task.set_role(pb::fight::ATTACKER);
    task.set_ftid(army.returnftid());
    task.set_arrivetime(returnTimeOf(army));
    task.set_fightid(army.fightid());
    // The letter offers the replay of a report that names its log.
    task.set_dllog("fight_" + std::to_string(army.fightid()));
    task.set_attackerid(realm.user().id());
    *task.mutable_attacker() = realm.profile();
    task.set_targettype(army.targetdata().targettype());
    task.set_towertypeid(army.targetdata().towertypeid());
    *task.mutable_targetdata() = army.targetdata();
    if (army.targetdata().has_sud()) {
        *task.mutable_defender() = army.targetdata().sud();
        task.set_defenderid(army.targetdata().sud().id());
    }
    *task.mutable_loot() = army.loot();
    for (const auto& unit : unitsOf(before)) {
        *task.add_mysidebefore() = unit;
    }
    for (const auto& unit : unitsOf(army)) {
        *task.add_mysideafter() = unit;
    }
    for (const auto& unit : unitsOf(defendersBefore)) {
        *task.add_opositesidebefore() = unit;
    }
    for (const auto& unit : unitsOf(defenders)) {
        *task.add_opositesideafter() = unit;
    }
    proto::Fight_ntfc_task& fought = *task.mutable_task();
    fought.set_id(army.fightid());
    fought.set_userid(realm.user().id());
    fought.set_armyid(army.id());
    fought.set_cityid(army.cityid());
    fought.set_attacktime(army.attacktime());
    fought.set_ftid(army.attackftid());

    if (isManned(army)) {
        report(update, cm::CHANGE, army);
    } else {
        Army gone;
        gone.set_id(army.id());
        gone.set_cityid(army.cityid());
        report(update, cm::REMOVE, gone);
        army.clear_id();
    }
    realm.push(proto::FightEnd_ntfc, task, update);
    postBattleReport(realm, task);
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
                if (const go::TowerType* camp = x >= 0 && y >= 0 ? campAt(realm, x, y) : nullptr) {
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
            Army gone;
            gone.set_id(garrison->id());
            gone.set_cityid(garrison->cityid());
            report(update, cm::REMOVE, gone);
            auto& armies = *realm.city().mutable_attackarmies();
            armies.erase(std::remove_if(armies.begin(), armies.end(),
                                        [&](const Army& army) { return army.towerid() == tower.id(); }),
                         armies.end());
        }
    }
    towers.erase(std::remove_if(towers.begin(), towers.end(), isOver), towers.end());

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
            fightAtTarget(realm, army);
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
    pay(realm, {{cm::DIAMOND, isFree ? 0 : request.diamonds()}}, update);

    auto& items = *realm.user().mutable_items();
    for (const auto& [id, count] : used) {
        go::Item& item = *findById(items, id);
        item.set_count(item.count() - count);
        go::UpdateItem& record = *update.add_items();
        record.set_type(item.count() > 0 ? cm::CHANGE : cm::REMOVE);
        *record.mutable_item() = item;
    }
    items.erase(std::remove_if(items.begin(), items.end(), [](const go::Item& item) { return item.count() <= 0; }),
                items.end());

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
