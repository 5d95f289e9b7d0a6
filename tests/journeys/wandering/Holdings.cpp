/*
 * Takes a snapshot of the player's possessions from the sandbox's save and works out what changed
 * between two of them. holdingsIn fills the ledger, naming its counts through the same scheme as
 * holdingOf, so that figures from different sources meet under one key. The remaining functions
 * compare two such ledgers; fallenBetween also goes back to the inbox, because a ledger keeps only
 * the ids of letters.
 */
#include "journeys/wandering/Holdings.h"

#include "sandbox/Realm.h"
#include "sandbox/features/Clan.h"
#include "sandbox/features/Mail.h"

namespace wandering {

std::string holdingOf(cm::ObjectType type, int64_t spec) {
    switch (type) {
    case cm::OT_RESOURCE:
        return spec == cm::DIAMOND ? "diamonds" : cm::Resource_Name(static_cast<cm::Resource>(spec));
    case cm::OT_ITEM:
        return "item " + std::to_string(spec);
    case cm::OT_UNIT:
        return "troops " + std::to_string(spec);
    default:
        return "";
    }
}

Holdings holdingsIn(sandbox::Realm& realm) {
    Holdings held;
    // The stores, and the runes and crystals that no store limits.
    for (const cm::Account& account : realm.city().accounts()) {
        held.counts[holdingOf(cm::OT_RESOURCE, account.resource())] += account.count();
    }
    // Set outright and after the accounts, so the user's own balance stands, whatever the loop
    // above put under this name.
    held.counts["diamonds"] = realm.user().diamonds();
    for (const go::Item& item : realm.user().items()) {
        // Stacks of one type add up: 3 and 4 of type 5 make "item 5" 7, while itemTypes still
        // knows each stack by its id.
        held.counts["item " + std::to_string(item.itemtypeid())] += item.count();
        held.itemTypes[item.id()] = item.itemtypeid();
    }
    for (const go::UpdateObject& levelUp : realm.user().updates()) {
        held.levelUps[levelUp.id()] = levelUp;
    }
    const auto addTroops = [&](const sandbox::Troops& troops) {
        for (const auto& [type, count] : troops) {
            held.counts["troops " + std::to_string(type)] += count;
        }
    };
    for (const pb::unit::Unit& stack : realm.city().reserve()) {
        held.reserve[stack.unittypeid()] += stack.count();
    }
    // Reserve, garrison and armies go into the same count, so moving troops changes nothing: of
    // 100 in the reserve, 40 sent out with an army still leave 100.
    addTroops(held.reserve);
    addTroops(sandbox::troopsOf(realm.city().defencearmy()));
    for (const pb::army::Army& army : realm.city().attackarmies()) {
        held.armies[army.id()] = sandbox::troopsOf(army);
        if (army.back()) {
            held.armiesHome.insert(army.id());
        }
        for (const cm::RobData& carried : army.loot()) {
            if (carried.type() == cm::OT_DROPBOX) {
                // Chests count by the piece, resources by their amount. What an army carries stays
                // out of the counts.
                held.loot[army.id()]["chest " + std::to_string(carried.spec())] += 1;
                held.chests[{army.id(), carried.index()}] = carried.spec();
            } else if (carried.type() == cm::OT_RESOURCE && carried.stealvalue() > 0) {
                held.loot[army.id()][holdingOf(cm::OT_RESOURCE, carried.spec())] += carried.stealvalue();
            }
        }
        addTroops(held.armies[army.id()]);
    }
    for (const go::Letter& letter : sandbox::inbox(realm)) {
        held.letters.insert(letter.id());
    }
    held.rank = realm.user().rank();
    // Points show only once a drop id is set; until then the figure stays 0.
    held.dailyChestKeys = realm.user().taskdata().randomdropid() != 0 ? realm.user().taskdata().points() : 0;
    held.ranksUntold = realm.user().nextrankreceived();
    held.clan = sandbox::playerClanId(realm);
    // Without a clan record the role keeps its default, NOTINGUILD.
    if (const pb::guild::Guild* clan = sandbox::clanRecord(realm, held.clan)) {
        held.role = sandbox::roleIn(*clan, realm.user().id());
    }
    return held;
}

// A name missing from a ledger counts as 0, so 5 that appear give 5 and 5 that vanish give -5.
int64_t gainIn(const std::map<std::string, int64_t>& before, const std::map<std::string, int64_t>& after,
               const std::string& name) {
    const auto had = before.find(name);
    const auto has = after.find(name);
    return (has == after.end() ? 0 : has->second) - (had == before.end() ? 0 : had->second);
}

// Looks only for ids that are new, of any kind of letter; a deleted letter does not count.
bool foughtBetween(const Holdings& before, const Holdings& after) {
    return std::ranges::any_of(after.letters, [&](int64_t id) { return !before.letters.contains(id); });
}

std::map<std::string, int64_t> fallenBetween(sandbox::Realm& realm, const Holdings& before, const Holdings& after) {
    std::map<std::string, int64_t> fallen;
    for (const go::Letter& letter : sandbox::inbox(realm)) {
        proto::FightEnd_ntfc_task report;
        // The inbox is read now, perhaps later than the second look, so a letter must be absent
        // from the first ledger and present in the second.
        if (before.letters.contains(letter.id()) || !after.letters.contains(letter.id()) ||
            letter.lettertype() != go::BATTLE || !report.ParseFromString(letter.data())) {
            continue;
        }
        for (const pb::unit::Unit& unit : report.mysidebefore()) {
            fallen[holdingOf(cm::OT_UNIT, unit.unittypeid())] += unit.count();
        }
        for (const pb::unit::Unit& unit : report.mysideafter()) {
            // Several reports add up, and a type without losses stays listed with 0.
            fallen[holdingOf(cm::OT_UNIT, unit.unittypeid())] -= unit.count();
        }
    }
    return fallen;
}

}  // namespace wandering
