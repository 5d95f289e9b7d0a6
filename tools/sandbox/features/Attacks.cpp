/*
 * Checks what an army may march on, and settles the fight when it gets there. targetOf turns the
 * request into a target built from the realm's own data, or throws a Refusal, and collects the
 * booster groups allowed there. Later fightAtTarget reads that target from the army, picks the
 * defenders by its type, has the fight recorded, and on a win outside a fortress lets winAt grant
 * loot, a spot or a camp. The army is changed in place throughout: its columns shrink, its loot
 * grows, and the closing notice and battle report are filled from it, so the steps depend on their
 * order.
 */
#include "sandbox/features/Attacks.h"

#include <algorithm>
#include <optional>

#include "map_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Armies.h"
#include "sandbox/features/Clan.h"
#include "sandbox/features/DailyQuests.h"
#include "sandbox/features/Expeditions.h"
#include "sandbox/features/Fights.h"
#include "sandbox/features/Fortress.h"
#include "sandbox/features/Mail.h"
#include "sandbox/features/Map.h"
#include "sandbox/features/Marches.h"
#include "sandbox/features/People.h"
#include "sandbox/features/Tasks.h"
#include "sandbox/features/Temple.h"
#include "sandbox/features/Troops.h"

namespace sandbox {
namespace {

using pb::army::Army;

/// The altar of every captured camp.
constexpr std::int64_t kCampAltarType = 12584;
/// Whoever has been robbed keeps a shield this long.
constexpr std::int64_t kShieldAfterRaidMs = 3'600'000;
/// How long a spot in another player's city is held.
constexpr std::int64_t kSpotHeldMs = 86'400'000;

// An amount of zero or less adds no entry, so an empty store or a share rounded down to nothing
// leaves no trace in the loot.
void addLoot(Army& army, cm::ObjectType type, std::int64_t spec, std::int64_t amount) {
    if (amount <= 0) {
        return;
    }
    cm::RobData& entry = *army.add_loot();
    entry.set_type(type);
    entry.set_spec(spec);
    entry.set_stealvalue(amount);
    entry.set_initvalue(amount);
    // The entry has already been added, so its index is the size less one: the first entry gets 0,
    // the second 1.
    entry.set_index(army.loot_size() - 1);
}

/// The room of the cave on global cell (x, y), or null.
const go::CaveRoom* caveRoomAt(Realm& realm, int x, int y, std::int64_t roomId) {
    const std::optional<cm::Location> place = locationAt(realm, x, y);
    if (!place || place->targettype() != cm::TT_CAVE) {
        return nullptr;
    }
    const go::TowerType* camp = findById(realm.world().data.towertype(), place->citytypeid());
    // Each lookup depends on the one before, so a place whose type has no cave entry ends as null
    // and not as a room.
    const go::CaveType* cave = camp ? findById(realm.world().data.cavetypes(), camp->cavetypeid()) : nullptr;
    return cave ? findById(cave->rooms(), roomId) : nullptr;
}

/// A won room gives the least of each resource that its drop lists.
void winInCave(Realm& realm, Army& army) {
    const pb::army::TargetData& target = army.targetdata();
    const go::CaveRoom* room = caveRoomAt(realm, target.wx(), target.wy(), target.roomid());
    const go::CaveDrop* drop = room ? findById(realm.world().data.cavedrops(), room->cavedropid()) : nullptr;
    // A room without a known drop is still won; the army just brings nothing from it.
    if (!drop) {
        return;
    }
    for (const go::CaveDropItem& item : drop->items()) {
        if (item.has_resource()) {
            addLoot(army, cm::OT_RESOURCE, item.resource(), item.countmin());
        }
    }
}

/// What a won fight brings: a camp's capture while the hall allows one more, or else its drop box; a share of a city's
/// stores, or, asked for, a spot in it while the hall allows one more.
cm::FightStatus winAt(Realm& realm, Army& army, proto::Update& update) {
    // Runs only after a won fight and fills the army's loot, the city's spots or towers, and the
    // update. The returned status goes into the fight's closing notice.
    const pb::army::TargetData& target = army.targetdata();
    const bool captures = target.attacktype() == cm::AT_CAPTURE;
    if (target.targettype() == cm::TT_CITY) {
        cm::Location* person = personAt(realm, target.wx(), target.wy());
        if (!person) {
            return cm::NOFIGHT_USER_NOT_FIND;
        }
        const auto& spots = realm.city().spots();
        // One person gives at most one spot: if theirs is held already, a capture order falls
        // through to the robbery below.
        const bool held = std::any_of(spots.begin(), spots.end(), [&](const go::SpotInfo& spot) {
            return spot.owner().userid() == person->sud_().id();
        });
        // The hall's limit is compared before adding: with a limit of 2, a second spot is made
        // while one is held, but with two held the win becomes a robbery.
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
            // The update takes a copy of the spot, so this has to come after its owner and its end
            // time are written.
            go::UpdateSpot& record = *update.add_spots();
            record.set_type(cm::ADD);
            *record.mutable_spot() = spot;
            // Making a spot ends here, so it brings no loot and gives the city no shield.
            return cm::WINNER_SPOT_MADE;
        }
        for (const cm::Resource resource : {cm::GOLD, cm::ORE, cm::WOOD}) {
            // Multiplying before dividing keeps the share exact until the last step, where
            // integers round down: 1,999 stored at 10 percent gives 19,990 / 100 = 199.
            addLoot(army, cm::OT_RESOURCE, resource, storedBy(*person, resource) * constants(realm).armyrobpst() / 100);
        }
        // targetOf compares this time with the clock and refuses further attacks on the city until
        // it has passed.
        person->set_cooldowntill(realm.nowMs() + kShieldAfterRaidMs);
        return cm::WINNER;
    }
    // A cave target also carries a tower type, so it has to leave here, before the camp lookup
    // below would pay it the camp's chest or capture it.
    if (target.targettype() == cm::TT_CAVE) {
        winInCave(realm, army);
        return cm::WINNER;
    }
    const go::TowerType* camp = findById(realm.world().data.towertype(), target.towertypeid());
    if (!camp) {
        return cm::NOFIGHT_SYSTEM;
    }
    // Counts for any win at a camp, whether or not it is then captured.
    completeDailyObject(realm, target.wx(), target.wy(), camp->id());
    // The loot names the chest, which holds the camp's drop: its capture reward, or what it leaves when it is not
    // taken.
    const auto& chests = realm.world().data.dropbox();
    const auto chest = std::find_if(chests.begin(), chests.end(),
                                    [&](const go::DropBox& box) { return box.dropid() == camp->dropid(); });
    // An unset drop id reads as its default value, which a box could match by chance, so the camp
    // must really have one before the chest is added.
    if (camp->has_dropid() && chest != chests.end()) {
        addLoot(army, cm::OT_DROPBOX, chest->id(), 1);
    }
    // The map sends a plain attack at a camp: one that can be captured is taken by any win.
    const auto& towers = realm.city().owned();
    // A tower's id is made from its cell, so the search by id below tells whether this very camp
    // is already owned.
    const std::int64_t campId = cellId(target.wx(), target.wy());
    // When the camp is already owned or the hall's limit is reached, the win stands as a plain one
    // and keeps the chest added above.
    if (camp->canbecaptured() && !findById(towers, campId) &&
        towers.size() < hallStatOf(realm, pb::statvalue::CAMP_CAPTURE)) {
        go::Tower& tower = *realm.city().add_owned();
        tower.set_id(campId);
        tower.set_towertypeid(camp->id());
        // The camp's holding time is in seconds and the clock in milliseconds: 3,600 seconds
        // become 3,600,000.
        tower.set_releaseatms(realm.nowMs() + camp->ownedtimesec() * 1000);
        // The camp's altar stands on the camp's cell, which is where the army windows find the camp.
        go::Building& altar = *tower.mutable_altar();
        altar.set_id(nextId(realm));
        altar.set_cityid(realm.city().id());
        altar.set_buildingtypeid(kCampAltarType);
        altar.set_level(1);
        altar.set_x(target.wx());
        altar.set_y(target.wy());
        // The tower is copied into the update, so the altar must be complete by now.
        go::UpdateTower& record = *update.add_towers();
        record.set_type(cm::ADD);
        *record.mutable_tower() = tower;
        tellPlaceChanged(realm, target.wx(), target.wy());
        return cm::WINNER_CAMP_CAPTURED;
    }
    return cm::WINNER;
}

/// The defenders of the target: a camp's guards, or a person's garrison.
Army defendersOf(Realm& realm, const pb::army::TargetData& target) {
    // Wherever the camp, room or person can't be found, the result is an empty army, so the fight
    // is still held, against nobody.
    if (target.targettype() == cm::TT_MORWICK) {
        return fortressGuards(realm, target);
    }
    if (target.targettype() == cm::TT_CITY) {
        const cm::Location* person = personAt(realm, target.wx(), target.wy());
        return person ? garrisonOf(*person) : Army();
    }
    if (target.targettype() == cm::TT_CAVE) {
        const go::CaveRoom* room = caveRoomAt(realm, target.wx(), target.wy(), target.roomid());
        return room && !room->army().empty() ? room->army(0) : Army();
    }
    const go::TowerType* camp = findById(realm.world().data.towertype(), target.towertypeid());
    return camp ? camp->mobs() : Army();
}

}  // namespace

// Cells of any type other than TT_EXT give null, cities and caves among them. targetOf finds
// expedition spots through here too, so they must stand on the map as TT_EXT.
const go::TowerType* campAt(Realm& realm, int x, int y) {
    const std::optional<cm::Location> place = locationAt(realm, x, y);
    if (!place || place->targettype() != cm::TT_EXT) {
        return nullptr;
    }
    return findById(realm.world().data.towertype(), place->citytypeid());
}

pb::army::TargetData targetOf(Realm& realm, const pb::army::TargetData& asked, std::set<std::int64_t>& boosterGroups) {
    pb::army::TargetData target;
    // The cell, the attack type and the thief flag are copied from the request; the tower type,
    // the user and the profile are looked up, so what the request claims about them has no effect
    // here.
    target.set_wx(asked.wx());
    target.set_wy(asked.wy());
    target.set_attacktype(asked.attacktype());
    if (asked.viathief()) {
        target.set_viathief(true);
    }
    if (asked.targettype() == cm::TT_MORWICK) {
        // A fortress has no camp type, so the attack window offers the boosters against players there: refusing them
        // turned a march that the window had let go into one that went nowhere.
        boosterGroups.insert(constants(realm).pvp_items_group_id());
        return fortressTarget(realm, asked);
    }
    if (asked.targettype() == cm::TT_CAVE) {
        // A room of the cave on that cell, while the day has caves left.
        const go::CaveRoom* room = caveRoomAt(realm, asked.wx(), asked.wy(), asked.roomid());
        if (!room || room->army().empty()) {
            throw Refusal{cm::WRONG_CAVE};
        }
        // The limit is reached, not passed, when the refusal comes: with 5 caves allowed, the
        // sixth is refused.
        if (realm.country().dailycaves().caves() >= hallStatOf(realm, pb::statvalue::MAX_DAILY_CAVES)) {
            throw Refusal{cm::DAILY_CAVES_EXCEEDED};
        }
        target.set_targettype(cm::TT_CAVE);
        // caveRoomAt has just found a room on this cell, so the location exists and the optional
        // holds a value.
        target.set_towertypeid(locationAt(realm, asked.wx(), asked.wy())->citytypeid());
        target.set_roomid(room->id());
        if (const go::TowerType* camp = findById(realm.world().data.towertype(), target.towertypeid())) {
            boosterGroups.insert(camp->allowed_carry_items_groups().begin(), camp->allowed_carry_items_groups().end());
        }
        return target;
    }
    // A person on the cell decides the target whatever camp or expedition type was asked, and this
    // branch comes before the camp lookup, which knows only camps.
    if (const cm::Location* person = personAt(realm, asked.wx(), asked.wy())) {
        if (isClanMate(realm, person->sud_().id())) {
            throw Refusal{cm::SAME_GUILD};
        }
        // A shield that ends at this very moment no longer protects, since only a later time
        // refuses.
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
    // A capture order needs a camp that can be captured, while a plain attack passes here for any
    // camp.
    if (!camp || (asked.attacktype() == cm::AT_CAPTURE && !camp->canbecaptured())) {
        throw Refusal{cm::WRONG_TARGET_LOCATION};
    }
    // An expedition spot is explored and nothing else; any other camp is no place for an expedition.
    const bool expedition = asked.targettype() == cm::TT_EXPEDITION;
    if (expedition != isExpeditionSpot(*camp)) {
        throw Refusal{cm::WRONG_TARGET_LOCATION};
    }
    target.set_targettype(expedition ? cm::TT_EXPEDITION : cm::TT_EXT);
    target.set_towertypeid(camp->id());
    boosterGroups.insert(camp->allowed_carry_items_groups().begin(), camp->allowed_carry_items_groups().end());
    return target;
}

// Expects the army to carry a target as targetOf builds it, since the defenders, the rewards and
// the notice are all chosen from that.
bool fightAtTarget(Realm& realm, Army& army) {
    // The army's columns are overwritten after the fight, so the notice needs this copy to list
    // the units that set out.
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
    // The wounded come from comparing the columns that went in with those left, and sides.attacker
    // still holds the former.
    woundInFight(realm, sides.attacker, battle.attackerLeft);
    const Army& defendersBefore = sides.defender;
    const Army defenders = battle.defenderLeft;
    *army.mutable_columns() = battle.attackerLeft.columns();

    proto::Update update;
    proto::FightEnd_ntfc_task task;
    // A lost fight keeps this status; a win, or a fortress fight of either outcome, replaces it.
    task.set_status(cm::LOOSER);
    // The fight's id must start with a decimal number, since std::stoll throws on anything else.
    army.set_fightid(std::stoll(battle.ftId));
    // A fortress settles wins and losses alike, so it is asked before the winner is looked at, and
    // winAt is left out.
    if (army.targetdata().targettype() == cm::TT_MORWICK) {
        task.set_status(fortressFought(realm, army, battle.attackerWins, update));
    } else if (battle.attackerWins) {
        task.set_status(winAt(realm, army, update));
        if (army.targetdata().targettype() == cm::TT_CITY) {
            advanceTasks(realm, go::TASK_KILL_PVP, 1, update);
        }
    }
    // The loot is recorded only now because winAt has just put it into the army.
    recordLoot(realm, battle.ftId, army.loot());
    task.set_deltaattackerstrength(static_cast<std::int32_t>(battle.attackerValor));
    task.set_deltadefenderstrength(static_cast<std::int32_t>(battle.defenderValor));
    task.set_attackerspirits(static_cast<std::int32_t>(battle.attackerSouls));
    task.set_defenderspirits(static_cast<std::int32_t>(battle.defenderSouls));
    earnValor(realm, battle.attackerValor, update);
    gatherSouls(realm, battle.attackerSouls, update);
    // The city's strength moves whoever won, and stops at zero: a strength of 50 with a change of
    // -80 becomes 0, not -30.
    if (cm::Location* person = personAt(realm, army.targetdata().wx(), army.targetdata().wy());
        person && army.targetdata().targettype() == cm::TT_CITY) {
        person->mutable_sud_()->set_strength(
            std::max<std::int64_t>(0, person->sud_().strength() + battle.defenderValor));
    }
    // The return gets an id of its own, which the notice sends, while the id of the outward march
    // goes into the nested task further down.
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
    // Camp and cave targets get no profile in targetOf, so their notices leave the defender unset.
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

    reportMannedOrGone(update, army);
    // The id is cleared only after the notice has copied it and the update has been told. An army
    // without units thus leaves this method with no id.
    if (!isManned(army)) {
        army.clear_id();
    }
    realm.push(proto::FightEnd_ntfc, task, update);
    postBattleReport(realm, task);
    return battle.attackerWins;
}

}  // namespace sandbox
