/*
 * Has the sandbox decide fights and checks both the result that it returns and the log that it
 * serves for the replay. A test fills in a FightSides, and fightAndFetch records the fight in the
 * realm and gets the log over HTTP, from the address built with the configured base and the
 * fight's id. The result and the log tell of the same fight, so several tests compare one with the
 * other. Effects on the player, such as a general's experience, are read back from the realm.
 */
#include <set>

#include <gmock/gmock.h>
#include <httplib.h>

#include "logic/model/battle/FightLog.h"
#include "sandbox/Sandbox.h"
#include "sandbox/features/Fights.h"

namespace sandbox {
namespace {

// Each count becomes a column with a single unit in it, numbered from 0: {60, 60, 60, 60} gives
// columns 0 to 3 and 240 men.
pb::army::Army armyOf(std::int64_t unitTypeId, std::initializer_list<int> counts) {
    pb::army::Army army;
    army.set_id(1);
    army.set_cityid(0);
    int id = 0;
    for (const int count : counts) {
        pb::unit::Unit& unit = *army.add_columns()->add_unit();
        army.mutable_columns(army.columns_size() - 1)->set_id(id++);
        unit.set_unittypeid(unitTypeId);
        unit.set_count(count);
        unit.set_level(1);
    }
    return army;
}

// Sums over the columns, so 0 means a side that was wiped out, whether or not its columns are
// still listed.
int countOf(const pb::army::Army& army) {
    int count = 0;
    for (const auto& column : army.columns()) {
        for (const auto& unit : column.unit()) {
            count += unit.count();
        }
    }
    return count;
}

class FightsTest : public testing::Test {
protected:
    /// Fights and fetches the log as the client does, through the configuration's address.
    std::pair<FoughtFight, std::string> fightAndFetch(const FightSides& sides) {
        // The base address is read in the same call that records the fight, and the log is fetched
        // after it.
        FoughtFight fought;
        std::string base;
        server.with([&](Realm& realm) {
            fought = recordFight(realm, sides);
            base = realm.config().fighturl();
        });
        const std::string address = fightLog::address(base, fought.ftId);
        httplib::Client client(server.baseUrl());
        // The HTTP client already has the host, so the base URL is cut off the front and only the
        // path is asked for. A failed request and a status other than 200 both give an empty body.
        const auto reply = client.Get(address.substr(server.baseUrl().size()));
        return {fought, reply && reply->status == 200 ? reply->body : std::string()};
    }

    // The first unit type of the world serves for both sides, so the numbers of men decide the
    // fights and not the kind of troops.
    std::int64_t unitType() {
        std::int64_t id = 0;
        server.with([&](Realm& realm) { id = realm.world().data.unittypes(0).id(); });
        return id;
    }

    Sandbox server;
};

}  // namespace

TEST_F(FightsTest, AStrongerArmyWinsAndTheServedLogIsOneTheReplayPlays) {
    const std::int64_t type = unitType();
    ASSERT_NE(type, 0);
    FightSides sides;
    sides.attacker = armyOf(type, {60, 60, 60, 60});
    sides.defender = armyOf(type, {5, 5, 5, 5});
    // Two towers, which must turn up in the log as the two packs marked as cannons.
    sides.towers = {{1701, 1}, {18435, 2}};
    sides.attackerSud.set_id(7);
    sides.defenderSud.set_id(8);
    sides.target.set_targettype(cm::TT_CITY);
    cm::RobData gold;
    gold.set_spec(cm::GOLD);
    gold.set_initvalue(10000);
    sides.town = {gold};
    sides.robPercent = 10;

    const auto [fought, body] = fightAndFetch(sides);
    EXPECT_TRUE(fought.attackerWins);
    EXPECT_EQ(countOf(fought.defenderLeft), 0);
    EXPECT_LT(countOf(fought.attackerLeft), 240);
    EXPECT_GT(countOf(fought.attackerLeft), 0);
    ASSERT_EQ(fought.loot.size(), 1u);
    // 10 percent of the town's 10000 gold.
    EXPECT_EQ(fought.loot[0].stealvalue(), 1000);

    const auto log = fightLog::parse({body.begin(), body.end()});
    ASSERT_TRUE(log);
    const auto& settings = log->settings();
    EXPECT_EQ(settings.winneruserid(), 7);
    EXPECT_EQ(settings.attackercolumns_size(), 4);
    EXPECT_EQ(settings.defendercolumns_size(), 4);
    // The column ids of both sides, gathered from the settings, so that the rounds can be checked
    // to place no column that the settings do not introduce.
    std::set<std::string> ids;
    int cannons = 0;
    for (const auto* columns : {&settings.attackercolumns(), &settings.defendercolumns()}) {
        for (const auto& column : *columns) {
            ids.insert(column.id());
            for (const auto& line : column.lines()) {
                for (const auto& pack : line.packs()) {
                    EXPECT_GT(pack.hp1(), 0);
                    cannons += pack.iscannon();
                }
            }
        }
    }
    EXPECT_EQ(cannons, 2);
    for (int i = 0; i < log->rounds_size(); ++i) {
        const auto& round = log->rounds(i);
        // Rounds are numbered by their position, starting at 0.
        EXPECT_EQ(round.id(), i);
        for (const auto& side : round.disposition()) {
            for (const auto& cell : side.fightcolumn1()) {
                EXPECT_TRUE(ids.contains(cell.fightcolumnid()));
                // The field is 3 cells wide and 4 deep, and its four corners stay empty: x of 0 or
                // 2 is not allowed in rows 0 and 3. That leaves 12 - 4 = 8 cells.
                EXPECT_TRUE(cell.x() >= 0 && cell.x() <= 2 && cell.y() >= 0 && cell.y() <= 3);
                EXPECT_FALSE(cell.x() != 1 && (cell.y() == 0 || cell.y() == 3)) << cell.ShortDebugString();
            }
        }
    }
    // The closing round has no blows; it carries the result, with the loot.
    EXPECT_EQ(log->rounds(log->rounds_size() - 1).hits_size(), 0);
    const auto& last = log->rounds(log->rounds_size() - 1);
    EXPECT_EQ(last.townresources(0).stealvalue(), 1000);
    // Each row of the report's loot table has its figure, if only a 0.
    for (const auto* row : {&last.mineresources(), &last.armyresources()}) {
        ASSERT_EQ(row->size(), 1);
        EXPECT_EQ(row->Get(0).spec(), cm::GOLD);
        EXPECT_EQ(row->Get(0).stealvalue(), 0);
    }
}

TEST_F(FightsTest, TheLineUpComesFirstSoThatAFightOfOneExchangeIsSeenAsItsRound) {
    const std::int64_t type = unitType();
    FightSides sides;
    sides.attacker = armyOf(type, {1, 1});
    // 160 men against 2, so that the first exchange ends the fight.
    sides.defender = armyOf(type, {80, 80});
    sides.target.set_targettype(cm::TT_EXT);
    const auto [fought, body] = fightAndFetch(sides);
    ASSERT_FALSE(fought.attackerWins);
    ASSERT_EQ(countOf(fought.attackerLeft), 0) << "one exchange decides it";
    pb::fight::FightAnimationData log;
    ASSERT_TRUE(log.ParseFromString(body));
    ASSERT_EQ(log.rounds_size(), 3) << "the line-up, the exchange and the result";
    EXPECT_EQ(log.rounds(0).hits_size(), 0) << "the battle's start shows the armies";
    EXPECT_EQ(log.rounds(0).disposition_size(), 2);
    EXPECT_GT(log.rounds(1).hits_size(), 0);
    EXPECT_EQ(log.rounds(2).hits_size(), 0);
}

TEST_F(FightsTest, TheWinnersGeneralGainsTheExperienceThatTheLogGivesHimAndALosersNone) {
    const std::int64_t type = unitType();
    // The general is put in the player's list and at the head of an army in the city, since his
    // experience is kept in both places and both are checked.
    constexpr std::int64_t kGeneral = 77;
    std::int64_t me = 0;
    server.with([&](Realm& realm) {
        me = realm.user().id();
        pb::general::GeneralEntity& general = *realm.player().add_generals();
        general.set_id(kGeneral);
        general.set_level(1);
        general.set_experience(30);
        pb::army::Army& led = *realm.city().add_attackarmies();
        led.set_id(5);
        led.set_cityid(0);
        led.set_generalid(kGeneral);
    });
    const auto experience = [&] {
        return server.with([&](Realm& realm) { return findById(realm.player().generals(), kGeneral)->experience(); });
    };
    struct Case {
        std::initializer_list<int> mine;
        std::initializer_list<int> theirs;
        std::int64_t after;
    };
    // The cases build on each other: the win takes 30 to 30 + 120 = 150, and the defeat that
    // follows must leave it at 150.
    for (const Case& test : {Case{{60, 60}, {1}, 150}, Case{{1}, {60, 60}, 150}}) {
        FightSides sides;
        sides.attacker = armyOf(type, test.mine);
        sides.attacker.set_generalid(kGeneral);
        sides.defender = armyOf(type, test.theirs);
        sides.target.set_targettype(cm::TT_CAVE);
        // The attacker carries the player's own id, so that the fight is one of the player's and
        // his general can gain by it.
        sides.attackerSud.set_id(me);
        const auto [fought, body] = fightAndFetch(sides);
        const auto log = fightLog::parse({body.begin(), body.end()});
        ASSERT_TRUE(log);
        // The log gives the gain of this fight, 120 or 0, and not the total of 150.
        EXPECT_EQ(log->settings().attackergeneral().experience(), fought.attackerWins ? 120 : 0);
        EXPECT_EQ(experience(), test.after) << (fought.attackerWins ? "a win" : "a defeat");
        EXPECT_EQ(server.with([](Realm& realm) { return realm.city().attackarmies(0).generalexp(); }), test.after)
            << "the army that he leads carries his experience";
    }
}

// A win that takes a general to what his next level takes raises him, more than once when it reaches further, and
// never past his last level; the level goes to the player with his experience.
TEST_F(FightsTest, AGeneralWhoseExperienceReachesHisNextLevelRisesUpToHisLast) {
    const std::int64_t type = unitType();
    // By this rule level 2 takes 1100 (1000 ln 3 is about 1099), level 3 takes 1400 and level 4
    // takes 1600, as totals that are not used up by rising.
    constexpr std::int64_t kKael = 1006;  // levels 1 to 5; the next level after L takes 1000 ln(L + 2), to hundreds
    struct Case {
        int level;
        std::int64_t experience;
        int after;
    };
    // With the 120 of a win, 900 makes 1020 and stays below 1100, while 980 makes exactly 1100 and
    // rises. 1300 makes 1420, which passes 1100 and 1400 at once but not 1600. At level 5 even
    // 2620 changes nothing.
    for (const Case& test : {Case{1, 900, 1}, Case{1, 980, 2}, Case{1, 1300, 3}, Case{5, 2500, 5}}) {
        std::int64_t me = 0;
        server.with([&](Realm& realm) {
            me = realm.user().id();
            // The general of the case before has the same id, and the search by id could find him
            // instead of the new one.
            realm.player().clear_generals();
            pb::general::GeneralEntity& general = *realm.player().add_generals();
            general.set_id(kKael);
            general.set_level(test.level);
            general.set_experience(test.experience);
        });
        FightSides sides;
        sides.attacker = armyOf(type, {60, 60});
        sides.attacker.set_generalid(kKael);
        sides.defender = armyOf(type, {1});
        sides.target.set_targettype(cm::TT_CAVE);
        sides.attackerSud.set_id(me);
        ASSERT_TRUE(fightAndFetch(sides).first.attackerWins);
        EXPECT_EQ(server.with([&](Realm& realm) { return findById(realm.player().generals(), kKael)->level(); }),
                  test.after)
            << test.experience << " + 120 at level " << test.level;
    }
}

TEST_F(FightsTest, TheLoserLosesNoMoreValorThanHeHolds) {
    const std::int64_t type = unitType();
    FightSides sides;
    sides.attacker = armyOf(type, {60, 60});
    sides.defender = armyOf(type, {1});
    sides.target.set_targettype(cm::TT_CITY);
    sides.attackerSud.set_id(7);
    // The halls differ so that the two sides' figures can be told apart: the winner's gain follows
    // the loser's hall, 3, and the loser's loss the winner's hall, 4.
    sides.attackerSud.set_thlevel(4);
    sides.defenderSud.set_id(8);
    sides.defenderSud.set_thlevel(3);
    sides.defenderSud.set_strength(10);
    const auto [fought, body] = fightAndFetch(sides);
    ASSERT_TRUE(fought.attackerWins);
    // The cap on the loser's side does not reduce what the winner gets.
    EXPECT_EQ(fought.attackerValor, kValorWonPerLevel * 3);
    EXPECT_EQ(fought.defenderValor, -10) << "of the 12 that hall 4 takes";
    pb::fight::FightAnimationData log;
    ASSERT_TRUE(log.ParseFromString(body));
    EXPECT_EQ(log.settings().deltadefenderstrength(), -10) << "the replay says the same";
}

TEST_F(FightsTest, LogsAreKeptUnderTheirOwnIdsAndOthersAreNotFound) {
    const std::int64_t type = unitType();
    FightSides sides;
    sides.attacker = armyOf(type, {1});
    sides.defender = armyOf(type, {50});
    sides.attackerSud.set_id(7);
    const auto [first, firstBody] = fightAndFetch(sides);
    // The same sides again, so that only a new id can keep the second log apart from the first.
    const auto [second, secondBody] = fightAndFetch(sides);
    EXPECT_FALSE(first.attackerWins);
    EXPECT_NE(first.ftId, second.ftId);
    EXPECT_TRUE(fightLog::isValidId(first.ftId));
    EXPECT_FALSE(firstBody.empty());
    EXPECT_TRUE(first.loot.empty());

    httplib::Client client(server.baseUrl());
    const auto missing = client.Get("/fights/99/99/9999.log");
    // A reply has to arrive at all before its status means anything; a failed connection would
    // stop the test here.
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

}  // namespace sandbox
