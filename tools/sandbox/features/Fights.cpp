/*
 * Fights a battle between two armies round by round and stores the whole course as a log that can
 * be replayed over HTTP. recordFight turns each army into a Side, lets the columns strike until
 * one side has fallen or the rounds run out, and then works out winner, loot and survivors from
 * what the sides have become. The log is kept as a record under the fight's id; recordLoot can add
 * to it afterwards and foughtLog finds it again. Valor and souls are only computed in the fight,
 * and earnValor and gatherSouls apply them to the player.
 */
#include "sandbox/features/Fights.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/People.h"
#include "sandbox/features/Tavern.h"

namespace sandbox {
namespace {

constexpr int kFirstFightId = 100000;
/// Blows fall until one side has fallen, as every living column deals some damage in each round; this bound only keeps
/// a fight of two walls of hit points from running on.
constexpr int kMostRounds = 60;
// The cell tables below have one entry for each column, and closeRanks takes the first entry for
// the front cell and the fourth for the reserve behind it, so a change here has to carry through
// to both.
constexpr int kColumnsPerSide = 4;
constexpr int kCannonsPerColumn = 3;
// Both figures grow with the level: a tower of level 5 has 2000 hit points and deals 60 damage in
// a blow.
constexpr double kTowerHitPoints = 400;
constexpr double kTowerDamagePerLevel = 12;
constexpr std::int64_t kWinnersExperience = 120;
// Writing, amending and reading a log all build the key from this prefix, as in "fight.100001".
const std::string kRecordPrefix = "fight.";

/// Cells of the battlefield: the attackers on the left half, the defenders on the right, front first.
struct Cell {
    int x;
    int y;
};
// The order matters: a side's columns take these cells by index, and the fourth stands behind the
// first in the same row.
constexpr Cell kAttackerCells[kColumnsPerSide] = {{1, 1}, {0, 1}, {2, 1}, {1, 0}};
constexpr Cell kDefenderCells[kColumnsPerSide] = {{1, 2}, {0, 2}, {2, 2}, {1, 3}};

/// One stack or tower as the fight sees it.
struct Fighter {
    // Holds the figures at the start of the fight, as the log shows them; blows lower only `hp`.
    pb::fight::FightPack pack;
    double hp = 0;
    double damagePerUnit = 0;  ///< For a tower, its whole damage.
    bool alive() const { return hp > 0; }
    // A wounded unit still counts as a whole one: 120 hit points at 50 each are 3 units, which
    // also deal the damage of 3.
    int count() const { return pack.iscannon() ? 1 : static_cast<int>(std::ceil(hp / pack.hp1())); }
    double damage() const { return pack.iscannon() ? damagePerUnit : count() * damagePerUnit; }
};

// The three vectors share one index, so a column is added to all of them together. In each column
// the stack comes first and the towers follow, which strike and leftOf rely on. During the fight
// only hit points and cells change; a fallen column keeps its index.
struct Side {
    const char* role;
    std::vector<pb::fight::FightColumn> columns;
    std::vector<std::vector<Fighter>> fighters;  ///< By column.
    std::vector<Cell> cells;                     ///< By column, where it stands now.
    bool alive(size_t column) const {
        return std::any_of(fighters[column].begin(), fighters[column].end(),
                           [](const Fighter& f) { return f.alive(); });
    }
    bool anyAlive() const {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (alive(i)) {
                return true;
            }
        }
        return false;
    }
};

/// A unit's numbers are those of the knowledge that it names, at the stack's level.
std::int64_t unitStat(Realm& realm, std::int64_t unitTypeId, int level, pb::statvalue::StatName name) {
    const auto* type = findById(realm.world().data.unittypes(), unitTypeId);
    const auto* knowledge = type ? findById(realm.world().data.knowledges(), type->technologyid()) : nullptr;
    // At least 1, even for an unknown unit or a missing stat, so that a stack has hit points to
    // divide by and deals some damage.
    return std::max<std::int64_t>(1, knowledge ? statOf(*knowledge, level, name) : 0);
}

int nextFightNumber(Realm& realm) {
    auto& counter = realm.record<pb::fight::FightSettings>("fight-counter");
    // A counter below kFirstFightId is lifted to it first, so the first fight gets 100001 and the
    // next 100002.
    counter.set_fid(std::max<std::int64_t>(counter.fid(), kFirstFightId) + 1);
    return static_cast<int>(counter.fid());
}

/// A side's units, whose hit points their walls raise by `wallPercent`.
Side sideOf(Realm& realm, const pb::army::Army& army, const char* role, const Cell* cells, std::int64_t& packId,
            double wallPercent = 0) {
    Side side{role, {}, {}, {}};
    for (const pb::army::Column& column : army.columns()) {
        // Only the first stack with troops fights for its column. Other stacks in it take no part,
        // and leftOf leaves them as they were.
        const auto unit = std::find_if(column.unit().begin(), column.unit().end(),
                                       [](const pb::unit::Unit& u) { return u.count() > 0; });
        // Empty columns are skipped without leaving a gap, and columns beyond the fourth stay out
        // of the fight.
        if (unit == column.unit().end() || side.columns.size() == kColumnsPerSide) {
            continue;
        }
        const int level = std::max(1, unit->level());
        Fighter fighter;
        // The counter is shared by both sides and the towers, so a pack id names one pack in the
        // whole fight.
        fighter.pack.set_id(++packId);
        fighter.pack.set_typeid_(unit->unittypeid());
        fighter.pack.set_count(unit->count());
        fighter.pack.set_level(level);
        // With 100 hit points and a wall of 25 percent each unit has 125, and a stack of 30 starts
        // with 3750.
        fighter.pack.set_hp1(
            std::round(static_cast<double>(unitStat(realm, unit->unittypeid(), level, pb::statvalue::HITPOINTS)) *
                       (1 + wallPercent / 100)));
        fighter.pack.set_hp(fighter.pack.hp1() * unit->count());
        fighter.hp = fighter.pack.hp();
        fighter.damagePerUnit = static_cast<double>(unitStat(realm, unit->unittypeid(), level, pb::statvalue::DAMAGE));
        pb::fight::FightColumn fightColumn;
        // leftOf builds the same string from the army's column to find its way back, so both must
        // keep this form.
        fightColumn.set_id(std::string(role) + "_" + std::to_string(column.id()));
        *fightColumn.add_lines()->add_packs() = fighter.pack;
        side.columns.push_back(fightColumn);
        side.fighters.push_back({fighter});
        side.cells.push_back(cells[side.columns.size() - 1]);
    }
    return side;
}

/// Towers stand in the defending columns, front first, three to a column at most.
void addTowers(Side& side, const std::vector<FightTower>& towers, std::int64_t& packId) {
    size_t column = 0;
    for (const FightTower& tower : towers) {
        // A column already holds its stack, so more than three entries mean that its three places
        // for towers are taken.
        while (column < side.columns.size() && side.fighters[column].size() > kCannonsPerColumn) {
            ++column;
        }
        if (column == side.columns.size()) {
            // Towers beyond the last free place are left out, and without a defending column none
            // takes part.
            return;
        }
        Fighter fighter;
        fighter.pack.set_id(++packId);
        fighter.pack.set_iscannon(true);
        fighter.pack.set_typeid_(tower.buildingTypeId);
        fighter.pack.set_level(tower.level);
        fighter.pack.set_count(1);
        fighter.pack.set_hp(kTowerHitPoints * tower.level);
        fighter.pack.set_hp1(fighter.pack.hp());
        fighter.hp = fighter.pack.hp();
        fighter.damagePerUnit = kTowerDamagePerLevel * tower.level;
        *side.columns[column].add_lines()->add_packs() = fighter.pack;
        side.fighters[column].push_back(fighter);
    }
}

// Writes the cells as they are at this moment, so it has to run anew for each round to show a
// reserve that moved up.
void dispose(const Side& side, pb::fight::DispSide& disposition) {
    for (size_t i = 0; i < side.columns.size(); ++i) {
        pb::fight::ColumnInBattle& entry = *disposition.add_fightcolumn1();
        entry.set_x(side.cells[i].x);
        entry.set_y(side.cells[i].y);
        entry.set_fightcolumnid(side.columns[i].id());
    }
}

/// The column that an attacker at `from` strikes: the nearest living one, the same row first.
std::optional<size_t> targetFor(const Side& enemy, Cell from) {
    std::optional<size_t> best;
    int bestDistance = 0;
    for (size_t i = 0; i < enemy.columns.size(); ++i) {
        if (!enemy.alive(i)) {
            continue;
        }
        // A step across rows weighs 10, more than the whole depth of the field. From (1, 1) the
        // column at (1, 2) is 1 away, the reserve at (1, 3) is 2 and the neighbour at (0, 2) is
        // 11, so the reserve is struck before the neighbour.
        const int distance = std::abs(enemy.cells[i].x - from.x) * 10 + std::abs(enemy.cells[i].y - from.y);
        // On a tie the lower index stays, which makes the choice the same for the same line-up.
        if (!best || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

/// One column's blow: its units first take the stack, then the towers.
void strike(Side& own, size_t column, Side& enemy, pb::fight::Hit& hit, pb::fight::Round& round) {
    const std::optional<size_t> target = targetFor(enemy, own.cells[column]);
    // An earlier blow in this round may have felled the last enemy column; the hit then gets no
    // entry for this one.
    if (!target) {
        return;
    }
    double damage = 0;
    for (const Fighter& fighter : own.fighters[column]) {
        if (fighter.alive()) {
            damage += fighter.damage();
        }
    }
    auto& victims = enemy.fighters[*target];
    // targetFor returns only a column with someone alive, so a victim is found. The stack is first
    // in the list, which shields the towers behind it.
    const auto victim = std::find_if(victims.begin(), victims.end(), [](const Fighter& f) { return f.alive(); });
    pb::fight::HitPack& pack = *hit.add_hitpacks();
    pack.set_columnid(own.columns[column].id());
    pack.set_targetcolumnid(enemy.columns[*target].id());
    pack.set_targetfightpackid(victim->pack.id());
    pack.set_damage(damage);
    pack.set_kf(1);
    // Hit points stop at zero, which counts as fallen. What a blow has left over is lost: 200
    // damage on a stack with 120 hit points does nothing to the tower behind it.
    victim->hp = victim->pack.iscannon() ? std::max(0.0, victim->hp - damage)
                                         : std::max(0.0, victim->hp - std::ceil(static_cast<float>(damage)));
    // A column is dead only when its stack and its towers have all fallen, and since dead columns
    // are not targeted again, it is reported once.
    if (!enemy.alive(*target)) {
        round.add_deadcolumns(enemy.columns[*target].id());
    }
}

/// A reserve column steps into the front cell of its row when that cell's column has fallen.
void closeRanks(Side& side, const Cell* cells) {
    for (size_t front = 0; front < side.columns.size(); ++front) {
        if (side.alive(front) || side.cells[front].x != cells[0].x || side.cells[front].y != cells[0].y) {
            continue;
        }
        for (size_t reserve = 0; reserve < side.columns.size(); ++reserve) {
            if (side.alive(reserve) && side.cells[reserve].x == cells[3].x && side.cells[reserve].y == cells[3].y) {
                // The fallen column takes the reserve's cell in exchange, so no two columns share
                // one. The index stays, so the reserve still strikes in its old turn, but from the
                // new cell it may find another target.
                std::swap(side.cells[front], side.cells[reserve]);
            }
        }
    }
}

// Works on a copy, so the army that went into the fight is unchanged. Columns that did not fight
// match no id and keep their troops.
pb::army::Army leftOf(const pb::army::Army& army, const Side& side) {
    pb::army::Army left = army;
    for (pb::army::Column& column : *left.mutable_columns()) {
        for (size_t i = 0; i < side.columns.size(); ++i) {
            if (side.columns[i].id() != std::string(side.role) + "_" + std::to_string(column.id())) {
                continue;
            }
            // The first fighter is the stack; towers belong to the town and are not written back
            // to the army.
            const Fighter& stack = side.fighters[i].front();
            // The same test as in sideOf, so it finds the very stack that fought.
            const auto unit = std::find_if(column.mutable_unit()->begin(), column.mutable_unit()->end(),
                                           [](const pb::unit::Unit& u) { return u.count() > 0; });
            unit->set_count(stack.alive() ? stack.count() : 0);
        }
        // The stacks that fell are gone.
        auto& units = *column.mutable_unit();
        units.erase(std::remove_if(units.begin(), units.end(), [](const auto& unit) { return unit.count() <= 0; }),
                    units.end());
    }
    return left;
}

void fillSettings(pb::fight::FightSettings& settings, const FightSides& sides, const Side& attackers,
                  const Side& defenders, std::int64_t fightId) {
    settings.set_fid(fightId);
    settings.set_bfwidth(4);
    settings.set_bfheight(3);
    settings.set_attackerid(sides.attackerSud.id());
    settings.set_defenderid(sides.defenderSud.id());
    // A fortress's room is fought as a place, as a camp is: only the target tells that it is a fortress's.
    settings.set_type(sides.target.targettype() == cm::TT_MORWICK ? cm::TT_EXT : sides.target.targettype());
    settings.set_towertypeid(sides.target.towertypeid());
    *settings.mutable_targetdata() = sides.target;
    // An id of zero means that no player stands on that side, and its profile is then left unset.
    if (sides.attackerSud.id() != 0) {
        *settings.mutable_attackersud() = sides.attackerSud;
    }
    if (sides.defenderSud.id() != 0) {
        *settings.mutable_defendersud() = sides.defenderSud;
    }
    // finish gives experience only to a general that is set here, so this has to come before it.
    if (sides.attacker.generalid() > 0) {
        settings.mutable_attackergeneral()->set_id(sides.attacker.generalid());
    }
    if (sides.defender.generalid() > 0) {
        settings.mutable_defendergeneral()->set_id(sides.defender.generalid());
    }
    for (const auto& column : attackers.columns) {
        *settings.add_attackercolumns() = column;
    }
    for (const auto& column : defenders.columns) {
        *settings.add_defendercolumns() = column;
    }
}

void addBuffs(const FightSides& sides, pb::fight::Round& round) {
    for (const std::int64_t buff : sides.attackerBuffs) {
        round.add_attackerbuffs()->set_id(buff);
    }
    for (const std::int64_t buff : sides.defenderBuffs) {
        round.add_defenderbuffs()->set_id(buff);
    }
}

/// The winner gains valor and gathers souls for each hall level of the loser, and the loser loses valor for each
/// level of the winner; only cities fight for valor and souls.
void finish(pb::fight::FightSettings& settings, const FightSides& sides, FoughtFight& result) {
    const bool attackerWins = result.attackerWins;
    // When the attacker has not won, the defender is named the winner, also when the rounds ran
    // out with both sides standing.
    settings.set_winneruserid(attackerWins ? sides.attackerSud.id() : sides.defenderSud.id());
    if (sides.target.targettype() == cm::TT_CITY) {
        // A missing level counts as 1, so that the other side's valor and souls do not come to
        // zero.
        const std::int64_t attackerLevel = std::max(1, sides.attackerSud.thlevel());
        const std::int64_t defenderLevel = std::max(1, sides.defenderSud.thlevel());
        result.attackerValor = (attackerWins ? kValorWonPerLevel : kValorLostPerLevel) * defenderLevel;
        result.defenderValor = (attackerWins ? kValorLostPerLevel : kValorWonPerLevel) * attackerLevel;
        // Nobody loses more valor than they hold, so that the report tells what the player's figure lost.
        result.attackerValor = std::max(result.attackerValor, -sides.attackerSud.strength());
        // A defender who holds 30 valor and would lose 50 gets max(-50, -30) = -30.
        result.defenderValor = std::max(result.defenderValor, -sides.defenderSud.strength());
        (attackerWins ? result.attackerSouls : result.defenderSouls) =
            kSoulsWonPerLevel * (attackerWins ? defenderLevel : attackerLevel);
    }
    settings.set_attackerspirits(result.attackerSouls);
    settings.set_defenderspirits(result.defenderSouls);
    settings.set_deltaattackerstrength(static_cast<std::int32_t>(result.attackerValor));
    settings.set_deltadefenderstrength(static_cast<std::int32_t>(result.defenderValor));
    if (attackerWins ? settings.has_attackergeneral() : settings.has_defendergeneral()) {
        (attackerWins ? settings.mutable_attackergeneral() : settings.mutable_defendergeneral())
            ->set_experience(kWinnersExperience);
    }
}

}  // namespace

FoughtFight recordFight(Realm& realm, const FightSides& sides) {
    std::int64_t packId = 0;
    Side attackers = sideOf(realm, sides.attacker, "ATTACKER", kAttackerCells, packId);
    Side defenders = sideOf(realm, sides.defender, "DEFENDER", kDefenderCells, packId, sides.wallDefence);
    // Towers are added to columns that exist already, so the defending side has to be built first.
    addTowers(defenders, sides.towers, packId);

    FoughtFight result;
    result.ftId = sides.ftId.empty() ? std::to_string(nextFightNumber(realm)) : sides.ftId;
    pb::fight::FightAnimationData log;
    pb::fight::FightSettings& settings = *log.mutable_settings();
    // A caller's own ftId must be a number as well, since std::stoll throws on anything else.
    fillSettings(settings, sides, attackers, defenders, std::stoll(result.ftId));
    settings.set_walldefensestat(sides.wallDefence);
    for (const cm::RobData& store : sides.town) {
        cm::RobData& entry = *settings.add_townresources();
        entry.set_spec(store.spec());
        entry.set_type(cm::OT_RESOURCE);
        entry.set_initvalue(store.initvalue());
    }

    // The first round is the line-up, which the replay calls the battle's start: no blow falls in it, so that even a
    // fight that one exchange decides is seen as its own round.
    pb::fight::Round& lineUp = *log.add_rounds();
    lineUp.set_id(0);
    dispose(attackers, *lineUp.add_disposition());
    dispose(defenders, *lineUp.add_disposition());
    addBuffs(sides, lineUp);
    // If a side has no columns from the start, no round is fought and the line-up is followed
    // directly by the closing round.
    for (int i = 1; i <= kMostRounds && attackers.anyAlive() && defenders.anyAlive(); ++i) {
        pb::fight::Round& round = *log.add_rounds();
        round.set_id(i);
        dispose(attackers, *round.add_disposition());
        dispose(defenders, *round.add_disposition());
        addBuffs(sides, round);
        // Front columns exchange blows first; each hit holds one attacker's and one defender's blow.
        for (size_t front = 0; front < kColumnsPerSide; ++front) {
            pb::fight::Hit hit;
            // Here `front` is a column's index, not its cell. The attacker strikes first, and
            // whether the defending column still stands is asked only afterwards, so a column
            // felled by that blow does not answer it.
            if (front < attackers.columns.size() && attackers.alive(front)) {
                strike(attackers, front, defenders, hit, round);
            }
            if (front < defenders.columns.size() && defenders.alive(front)) {
                strike(defenders, front, attackers, hit, round);
            }
            // Indexes without a living column on either side leave no empty hit, so the last hit
            // of a round holds a blow.
            if (hit.hitpacks_size() > 0) {
                *round.add_hits() = hit;
            }
        }
        // Ranks close only after all blows of the round, and the next round's disposition shows
        // the move.
        closeRanks(attackers, kAttackerCells);
        closeRanks(defenders, kDefenderCells);
    }
    // Being the last one standing is required: a fight that ends with both sides alive, or with
    // neither, goes to the defender.
    result.attackerWins = attackers.anyAlive() && !defenders.anyAlive();
    finish(settings, sides, result);
    // The experience that the log gives the winner's general is the player's general's own when the player won.
    if ((result.attackerWins ? sides.attackerSud.id() : sides.defenderSud.id()) == realm.user().id()) {
        gainExperience(realm, result.attackerWins ? sides.attacker.generalid() : sides.defender.generalid(),
                       kWinnersExperience);
    }

    // The last round is never played: it holds the loot.
    pb::fight::Round& last = *log.add_rounds();
    last.set_id(log.rounds_size() - 1);
    dispose(attackers, *last.add_disposition());
    dispose(defenders, *last.add_disposition());
    pb::fight::Hit* finalHit = nullptr;
    // The round before the last is the last one fought, or the line-up if there was none. The
    // line-up has no hits, so the pointer then stays null and the loot is told only in the last
    // round.
    if (log.rounds_size() >= 2 && log.rounds(log.rounds_size() - 2).hits_size() > 0) {
        auto& played = *log.mutable_rounds(log.rounds_size() - 2);
        finalHit = played.mutable_hits(played.hits_size() - 1);
    }
    for (const cm::RobData& store : sides.town) {
        // Rounds down: 25 percent of 999 is 249. A beaten attacker takes nothing, but the row is
        // still written with what the town held.
        const std::int64_t stolen = result.attackerWins ? store.initvalue() * sides.robPercent / 100 : 0;
        cm::RobData& entry = *last.add_townresources();
        entry.set_spec(store.spec());
        entry.set_type(cm::OT_RESOURCE);
        entry.set_initvalue(store.initvalue());
        entry.set_stealvalue(stolen);
        // Nobody's mines or armies are robbed here: the report's rows of them say so rather than stand empty.
        for (auto* row : {last.add_mineresources(), last.add_armyresources()}) {
            row->set_spec(store.spec());
            row->set_type(cm::OT_RESOURCE);
            row->set_stealvalue(0);
        }
        if (stolen > 0) {
            result.loot.push_back(entry);
            if (finalHit != nullptr) {
                cm::Account& account = *finalHit->add_townstolen();
                account.set_resource(static_cast<cm::Resource>(store.spec()));
                account.set_count(stolen);
            }
        }
    }
    result.attackerLeft = leftOf(sides.attacker, attackers);
    result.defenderLeft = leftOf(sides.defender, defenders);
    // Stored only now that the log is complete; a fight with an ftId used before replaces the
    // earlier log.
    realm.record<pb::fight::FightAnimationData>(kRecordPrefix + result.ftId) = log;
    return result;
}

double wallDefenceOf(Realm& realm, const google::protobuf::RepeatedPtrField<go::Building>& buildings) {
    double percent = 0;
    for (const go::Building& building : buildings) {
        const go::BuildingType* type = findById(realm.world().data.buildingtypes(), building.buildingtypeid());
        if (!type) {
            continue;
        }
        for (const auto& step : type->levelsteps()) {
            for (const pb::statvalue::ModValue& mod : step.mods()) {
                const pb::statvalue::StatValue& stat = mod.value();
                // Only the step of the building's present level counts, not the sum of the steps
                // up to it.
                if (step.level() == building.level() && stat.statname() == pb::statvalue::HITPOINTS &&
                    stat.valuetype() == cm::ABSOLUTE) {
                    // The divider turns the stored whole number into percent: 250 with a divider
                    // of 10 adds 25. A divider below 1 is taken as 1.
                    percent += static_cast<double>(stat.value()) / std::max(1, stat.valuedivider());
                }
            }
        }
    }
    return percent;
}

void recordLoot(Realm& realm, const std::string& ftId, const google::protobuf::RepeatedPtrField<cm::RobData>& loot) {
    if (!realm.hasRecord(kRecordPrefix + ftId)) {
        return;
    }
    // A reference to the stored log, so the changes below need no saving.
    pb::fight::FightAnimationData& log = realm.record<pb::fight::FightAnimationData>(kRecordPrefix + ftId);
    if (log.rounds_size() < 2) {
        return;
    }
    pb::fight::Round& last = *log.mutable_rounds(log.rounds_size() - 1);
    pb::fight::Round& played = *log.mutable_rounds(log.rounds_size() - 2);
    pb::fight::Hit* finalHit = played.hits_size() > 0 ? played.mutable_hits(played.hits_size() - 1) : nullptr;
    for (const cm::RobData& taken : loot) {
        if (taken.type() == cm::OT_DROPBOX && taken.stealvalue() > 0) {
            // A camp's chest is what the army carries off: the report counts it among the totals.
            cm::RobData& chest = *last.add_armyresources();
            chest.set_type(cm::OT_DROPBOX);
            chest.set_spec(taken.spec());
            chest.set_stealvalue(taken.stealvalue());
            continue;
        }
        if (taken.type() != cm::OT_RESOURCE || taken.stealvalue() <= 0) {
            continue;
        }
        const auto same = [&](const cm::RobData& store) { return store.spec() == taken.spec(); };
        auto& stores = *log.mutable_settings()->mutable_townresources();
        // The town's list may lack a resource that was taken. It is then added with the taken
        // amount as its stock, which also makes sure that the lookup below finds an entry.
        if (std::none_of(stores.begin(), stores.end(), same)) {
            cm::RobData& store = *stores.Add();
            store.set_spec(taken.spec());
            store.set_type(cm::OT_RESOURCE);
            store.set_initvalue(taken.stealvalue());
        }
        auto& taking = *last.mutable_townresources();
        const auto entry = std::find_if(taking.begin(), taking.end(), same);
        // A row that the fight already wrote for this resource is used again and its figure
        // replaced, so the report shows each resource once.
        cm::RobData& kept = entry == taking.end() ? *taking.Add() : *entry;
        kept.set_spec(taken.spec());
        kept.set_type(cm::OT_RESOURCE);
        kept.set_initvalue(std::find_if(stores.begin(), stores.end(), same)->initvalue());
        kept.set_stealvalue(taken.stealvalue());
        if (finalHit != nullptr) {
            cm::Account& account = *finalHit->add_townstolen();
            account.set_resource(static_cast<cm::Resource>(taken.spec()));
            account.set_count(taken.stealvalue());
        }
    }
}

void earnValor(Realm& realm, std::int64_t valor, proto::Update& update) {
    if (valor == 0) {
        return;
    }
    // Valor may be negative here, and the player's total stops at zero: 30 with a loss of 50
    // becomes 0.
    realm.user().set_strength(std::max<std::int64_t>(0, realm.user().strength() + valor));
    *update.mutable_user() = realm.user();
}

void gatherSouls(Realm& realm, std::int64_t souls, proto::Update& update) {
    // Souls are only gained; zero or less leaves both the player and the update as they were.
    if (souls <= 0) {
        return;
    }
    realm.user().set_spirits(static_cast<std::int32_t>(realm.user().spirits() + souls));
    *update.mutable_user() = realm.user();
}

const pb::fight::FightAnimationData* foughtLog(Realm& realm, const std::string& ftId) {
    // Asks before reading, so that an unknown fight comes back as null and the handler below can
    // turn to the samples.
    if (!realm.hasRecord(kRecordPrefix + ftId)) {
        return nullptr;
    }
    return &realm.record<pb::fight::FightAnimationData>(kRecordPrefix + ftId);
}

void addFights(Handlers& handlers) {
    handlers.onHttp(R"(/fights/\w\w/\w\w/\w+\.log)", [](Realm& realm, const HttpRequest& request) {
        const size_t name = request.path.rfind('/') + 1;
        // Cuts off the folders and the four characters of ".log": "/fights/ab/cd/100001.log" gives
        // "100001".
        const std::string ftId = request.path.substr(name, request.path.size() - name - 4);
        if (const pb::fight::FightAnimationData* log = foughtLog(realm, ftId)) {
            return HttpReply{.body = log->SerializeAsString()};
        }
        // The fights of the sample letters.
        auto sample = realm.world().sample<pb::fight::FightAnimationData>("fight" + ftId);
        // A sample without rounds means that there is no such fight.
        if (sample.rounds().empty()) {
            return HttpReply{.status = 404};
        }
        // Its players as everyone else sees them, with their pictures.
        pb::fight::FightSettings& settings = *sample.mutable_settings();
        // The profiles go into this request's own copy of the sample, and a player who is not
        // found keeps the profile that the sample came with.
        if (const auto attacker = profileOf(realm, settings.attackerid())) {
            *settings.mutable_attackersud() = *attacker;
        }
        if (const auto defender = profileOf(realm, settings.defenderid())) {
            *settings.mutable_defendersud() = *defender;
        }
        return HttpReply{.body = sample.SerializeAsString()};
    });
}

}  // namespace sandbox
