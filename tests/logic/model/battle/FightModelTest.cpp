/*
 * Follows a fight log from its address through download and parsing, then plays packs and hits
 * into an ArmyResultColumn. The column keeps hit points, counts and deaths and passes what should
 * be shown to a tile; the tile here writes each call down as text. A test sets the fight column
 * first, since hits find their stack or cannon by the pack ids given there, and then checks both
 * the column's state and the lines. Several tests feed values that a damaged log could hold, such
 * as zero, NaN or huge numbers.
 */
#include <cmath>
#include <limits>

#include <gmock/gmock.h>

#include "static.pb.h"

#include "logic/model/Client.h"
#include "logic/model/battle/ArmyResultColumn.h"
#include "logic/model/battle/FightColumnTile.h"
#include "logic/model/battle/FightLog.h"
#include "logic/rules/StaticData.h"
#include "sandbox/Sandbox.h"
#include "support/LogicTest.h"
#include "support/UnitGroups.h"

using testing::ElementsAre;

namespace {

/// What a column told its tile, one line per call that shows something.
class RecordingTile : public FightColumnTile {
public:
    void clear() override { lines.push_back("clear"); }
    void setUnit(int64_t typeId, int64_t count, int level) override {
        lines.push_back("unit " + std::to_string(typeId) + " " + std::to_string(count) + " " + std::to_string(level));
    }
    void setCount(int64_t count) override { lines.push_back("count " + std::to_string(count)); }
    // The flag is not recorded: a line says that the call came, not which value it had.
    void setDeathVisible(bool) override { lines.push_back("dead"); }
    void flashHit() override { lines.push_back("flash"); }
    void setCannon(int index, int64_t typeId, int) override {
        lines.push_back("cannon " + std::to_string(index) + " " + std::to_string(typeId));
    }
    void setCannonHealth(int index, float rate) override {
        // Cut to a whole percent, so a rate of 0.745 reads as 74.
        lines.push_back("health " + std::to_string(index) + " " + std::to_string(static_cast<int>(rate * 100)));
    }
    void setCannonDeath(int index) override { lines.push_back("ruined " + std::to_string(index)); }
    void setCannonsVisible(bool visible) override { lines.push_back(visible ? "cannons" : "no cannons"); }
    void setBonusMulti(const std::string& text) override { lines.push_back("multi " + text); }
    void setBonusPlus(const std::string& text) override { lines.push_back("plus " + text); }
    void setFloatingDamage(const std::string& text) override { lines.push_back("damage " + text); }
    void setFloatingDamageBonus(const std::string& text) override { lines.push_back("bonus " + text); }

    // Hands over the lines and leaves the list empty, so the next check sees just what came after
    // this one.
    std::vector<std::string> take() { return std::exchange(lines, {}); }
    std::vector<std::string> lines;
};

// The value hp is for the whole stack and hp1 for one unit: ten units of 10 make 100.
pb::fight::FightPack unitPack(int64_t id, int count, double hp, double hp1, int64_t typeId = 501) {
    pb::fight::FightPack pack;
    pack.set_id(id);
    pack.set_count(count);
    pack.set_hp(hp);
    pack.set_hp1(hp1);
    pack.set_typeid_(typeId);
    pack.set_level(3);
    return pack;
}

// A cannon has neither a count nor hit points per unit; it is one object with a single health
// value.
pb::fight::FightPack cannonPack(int64_t id, double hp, int64_t typeId = 1701) {
    pb::fight::FightPack pack;
    pack.set_id(id);
    pack.set_iscannon(true);
    pack.set_hp(hp);
    pack.set_typeid_(typeId);
    pack.set_level(2);
    return pack;
}

pb::fight::FightColumn column(std::initializer_list<pb::fight::FightPack> packs) {
    pb::fight::FightColumn result;
    result.set_id("DEFENDER_1");
    // Puts each pack on a line of its own.
    for (const auto& pack : packs) {
        *result.add_lines()->add_packs() = pack;
    }
    return result;
}

pb::fight::HitPack hit(int64_t targetPack, double damage) {
    pb::fight::HitPack result;
    result.set_targetfightpackid(targetPack);
    result.set_damage(damage);
    return result;
}

std::vector<char> bytesOf(const pb::fight::FightAnimationData& log) {
    const std::string text = log.SerializeAsString();
    return {text.begin(), text.end()};
}

class FightModelTest : public LogicTest {};

}  // namespace

TEST_F(FightModelTest, OnlyPlainIdsOfFourCharactersOrMoreFormAnAddress) {
    // The last four characters give two folder names, so 1234567 lies under 45/67. An id of
    // exactly four characters, such as abcd, uses them all.
    EXPECT_EQ(fightLog::address("http://h/f", "1234567"), "http://h/f/45/67/1234567.log");
    EXPECT_EQ(fightLog::address("http://h/f", "abcd"), "http://h/f/ab/cd/abcd.log");
    // Besides ids that are too short, this refuses characters that would change the path or the
    // query of the address, and those outside ASCII. The address is then empty.
    for (const std::string id : {"", "123", "../../1234", "1234?x", "12#34", "12 34", "12/34", "1234\xc3\xa9"}) {
        EXPECT_FALSE(fightLog::isValidId(id)) << id;
        EXPECT_EQ(fightLog::address("http://h/f", id), "") << id;
    }
}

TEST_F(FightModelTest, ALogNeedsTwoRounds) {
    pb::fight::FightAnimationData log;
    log.add_rounds()->set_id(0);
    // A single round is refused, and so are empty bytes in the next line.
    EXPECT_FALSE(fightLog::parse(bytesOf(log)));
    EXPECT_FALSE(fightLog::parse({}));
    log.add_rounds()->set_id(1);
    ASSERT_TRUE(fightLog::parse(bytesOf(log)));
    EXPECT_EQ(fightLog::parse(bytesOf(log))->rounds(1).id(), 1);
}

TEST_F(FightModelTest, DownloadFetchesTheLogUnderTheConfiguredBaseOrNothing) {
    sandbox::Sandbox server;
    pb::fight::FightAnimationData log;
    log.add_rounds()->set_id(0);
    log.add_rounds()->set_id(1);
    int fetched = 0;
    server.onHttp("/fights/45/67/1234567.log", [&](sandbox::Realm&, const sandbox::HttpRequest&) {
        ++fetched;
        return sandbox::HttpReply{.body = log.SerializeAsString()};
    });
    go::StartUpInfo config;
    // The base address comes from the client's configuration, so it must be set before the first
    // download.
    config.set_fighturl(server.baseUrl() + "/fights");
    Client::sharedInstance()->setConfig(config);

    ASSERT_TRUE(fightLog::download("1234567"));
    EXPECT_EQ(fightLog::download("1234567")->rounds_size(), 2);
    // The server has no such log, so the result is empty.
    EXPECT_FALSE(fightLog::download("7654321"));
    EXPECT_FALSE(fightLog::download("../45/67/1234567"));
    // The two good calls each went to the server, so nothing is cached, and neither of the failed
    // ids reached this handler.
    EXPECT_EQ(fetched, 2);
}

TEST_F(FightModelTest, HitsRoundUpOnUnitsAndCountWhatIsLeft) {
    RecordingTile tile;
    ArmyResultColumn model(&tile);
    model.setFightColumn(column({unitPack(1, 10, 100, 10)}));
    EXPECT_THAT(tile.take(), ElementsAre("clear", "unit 501 10 3", "no cannons"));

    model.onHit(hit(1, 25.2), true);
    // The damage of 25.2 is rounded up to 26, leaving 74. Eight units are needed to hold 74 points
    // at 10 each, so two have fallen.
    EXPECT_EQ(model.getHP(), 74);
    EXPECT_EQ(model.getCount(), 8);
    EXPECT_EQ(model.getDeathCount(), 2);
    // The floating number shows the round's damage before that rounding: 25.2 appears as 25. Flash
    // and number come from passing true.
    EXPECT_THAT(tile.take(), ElementsAre("count 8", "flash", "damage 25"));

    model.onHit(hit(1, 0.5), true);
    EXPECT_EQ(model.getHP(), 73);
    // The label adds up the exact hits, 25.2 + 0.5 = 25.7, shown as 26, while the stack lost 26
    // and then 1 point.
    EXPECT_THAT(tile.take(), ElementsAre("count 8", "flash", "damage 26")) << "a hit flashes though no unit fell";

    model.onHit(hit(1, 10.00000001), false);  // rounded up as the double it is, not as a float of it
    // Rounding up gives 11 and leaves 62. A float would hold exactly 10 and leave 63.
    EXPECT_EQ(model.getHP(), 62);
    EXPECT_THAT(tile.take(), ElementsAre("count 7"));

    model.onHit(hit(2, 50), false);  // another stack: only the round's damage grows
    EXPECT_EQ(model.getHP(), 62);
    EXPECT_TRUE(tile.take().empty());

    model.onHit(hit(1, 500), false);
    // The 500 points exceed the 62 left; health stops at 0 and does not go negative.
    EXPECT_EQ(model.getHP(), 0);
    EXPECT_EQ(model.getCount(), 0);
    // Deaths add up over the hits since the last prepareToHits, so this is the whole stack and not
    // the seven of the last hit.
    EXPECT_EQ(model.getDeathCount(), 10);
    EXPECT_THAT(tile.take(), ElementsAre("count 0", "dead"));

    // Clears the damage and deaths of the round but brings no unit back; that takes reset, which
    // restores the starting count and health.
    model.prepareToHits();
    EXPECT_EQ(model.getDamage(), 0);
    EXPECT_EQ(model.getDeathCount(), 0);
    model.reset();
    EXPECT_EQ(model.getCount(), 10);
    EXPECT_EQ(model.getHP(), 100);
}

TEST_F(FightModelTest, ZeroHealthFromTheLogDividesNothing) {
    RecordingTile tile;
    ArmyResultColumn model(&tile);
    model.setFightColumn(column({unitPack(1, 10, 100, 0), cannonPack(2, 0)}));
    tile.take();
    model.onHit(hit(1, 30), false);
    // With no health per unit the count cannot be worked out from what is left, so it stays as it
    // was.
    EXPECT_EQ(model.getCount(), 10);
    EXPECT_EQ(model.getDeathCount(), 0);
    EXPECT_EQ(model.getCannons()[0].getHPRate(), 0.0f);
    // A hit on the units reports the cannons as well. The one that started with 0 points shows a
    // rate of 0, not a NaN, and counts as ruined.
    EXPECT_THAT(tile.take(), ElementsAre("count 10", "health 0 0", "ruined 0"));
}

TEST_F(FightModelTest, AbsurdNumbersFromTheLogStayCounts) {
    constexpr int64_t kMost = std::numeric_limits<int32_t>::max();
    // A hit of `damage`, then one that fells everything: the count after the first and the deaths of both.
    struct Case {
        int count;
        double hp, hp1, damage;
        int64_t left;
        int deaths;
    };
    // In the first row the count jumps from 10 to the int32 maximum, which counts as negative
    // deaths; felling them all adds the maximum back and leaves 10. In the fourth, the first step
    // would pass the smallest int and stops there, so the sum ends at -1. With NaN as health per
    // unit, no count can be derived and the 10 stay.
    for (const Case& c : {
             Case{10, 6.7e298, 1, 1, kMost, 10},
             Case{10, 100, 1e-300, 1, kMost, 10},
             Case{10, 100, 10, -1e300, kMost, 10},
             Case{std::numeric_limits<int32_t>::min(), 1e12, 1, 0, kMost, std::numeric_limits<int>::min() + kMost},
             Case{10, 100, std::nan(""), 1, 10, 0},
         }) {
        SCOPED_TRACE(testing::Message() << c.count << " units of " << c.hp << " hit points, " << c.hp1 << " each");
        RecordingTile tile;
        ArmyResultColumn model(&tile);
        model.setFightColumn(column({unitPack(1, c.count, c.hp, c.hp1)}));
        model.onHit(hit(1, c.damage), false);
        EXPECT_EQ(model.getCount(), c.left);
        model.onHit(hit(1, 1e300), false);
        // Zero expected deaths marks the NaN row, where even the felling hit leaves the count
        // alone.
        EXPECT_EQ(model.getCount(), c.deaths == 0 ? c.left : 0);
        EXPECT_EQ(model.getDeathCount(), c.deaths);
    }
}

TEST_F(FightModelTest, CannonsDrainUnroundedAndOnlyThreeHavePlaces) {
    RecordingTile tile;
    ArmyResultColumn model(&tile);
    model.setFightColumn(column(
        {cannonPack(1, 100), cannonPack(2, 100), cannonPack(3, 100, 0), cannonPack(4, 100), unitPack(9, 5, 50, 10)}));
    EXPECT_THAT(tile.take(),
                ElementsAre("clear", "cannon 0 1701", "cannon 1 1701", "cannon 2 0", "unit 501 5 3", "cannons"));
    // Three placed cannons of 100 and the units' 50 make 350; the fourth cannon is not included.
    EXPECT_EQ(model.getSumHP(), 350);

    model.onHit(hit(1, 25.5), false);
    // Unlike units, a cannon loses the exact 25.5.
    EXPECT_EQ(model.getCannons()[0].getHP(), 74.5);
    EXPECT_THAT(tile.take(), ElementsAre("health 0 74", "health 1 100", "health 2 100"));

    model.onHit(hit(1, 74.5), false);
    model.onHit(hit(3, 100), false);
    EXPECT_TRUE(model.getCannons()[0].isDeath());
    EXPECT_FALSE(model.getCannons()[2].isDeath());  // a pack without a type is never dead
    model.onHit(hit(4, 100), false);                // the fourth cannon has no place
    // Cannons 1 and 3 are down to 0, which leaves 100 for the second and 50 for the units. The hit
    // on the fourth changes nothing.
    EXPECT_EQ(model.getSumHP(), 150);
}

TEST_F(FightModelTest, LabelsShowOnlyRealMultipliersAndGains) {
    RecordingTile tile;
    ArmyResultColumn model(&tile);
    // A factor of 1.005 is close enough to 1 to leave the label blank, while 0.98 is shown and
    // rounds to x1.
    for (const double kf : {1.0, 1.005, 2.0, 0.98}) {
        pb::fight::HitPack pack;
        pack.set_kf(kf);
        model.prepareAttack(pack);
    }
    // The label gives the distance from 1 in percent: 1.25 is +25% and 0.8 is -20%. Zero and
    // negative factors clear it, but exactly 1 still shows +0%.
    for (const double kr : {1.25, 0.0, -1.0, 1.0, 0.8}) {
        model.setAdditionalDamage(kr);
    }
    EXPECT_THAT(tile.take(), ElementsAre("multi ", "multi ", "multi x2", "multi x1", "plus +25%", "plus ", "plus ",
                                         "plus +0%", "plus -20%"));
}

TEST_F(FightModelTest, AdvantagesCountOnlyWhereTheSourceBeatsTheTarget) {
    // Each link ties a group id to a unit, here 70 to the cavalry and 71 to the infantry. The
    // column finds the source of a bonus through these ids.
    UnitGroups()
        .unit(501, pb::unit::ARCHERS, pb::unit::EMPIRES)
        .unit(502, pb::unit::CAVALRY, pb::unit::BARABARIANS)
        .unit(503, pb::unit::INFANTRY, pb::unit::BARABARIANS)
        .link(1, 70, 502)
        .link(2, 71, 503)
        .add();

    auto bonusFrom = [](int64_t group, int64_t value) {
        pb::fight::HitPack pack = hit(1, 10);
        pb::statvalue::StatValue& stat = *pack.add_bonuses()->add_values();
        stat.set_statname(pb::statvalue::ANTI_DAMAGE);
        stat.set_value(value);
        // The filter carries the group the bonus comes from, which is what the column looks up.
        stat.mutable_filter()->set_whereid(group);
        return pack;
    };
    RecordingTile tile;
    ArmyResultColumn archers(&tile);
    archers.setFightColumn(column({unitPack(1, 10, 100, 10, 501)}));
    tile.take();
    archers.onHitBonus(bonusFrom(70, 20));  // barbarian cavalry beats imperial archers twice
    archers.onHitBonus(bonusFrom(71, 15));  // barbarian infantry only by fraction
    archers.onHitBonus(bonusFrom(99, 15));  // an unknown group is no one
    // Two advantages, by unit type and by fraction, count the 20 twice, giving 40. One advantage
    // leaves the 15 as it is, and the unknown group 99 writes no line.
    EXPECT_THAT(tile.take(), ElementsAre("bonus +40%", "bonus +15%"));
}
