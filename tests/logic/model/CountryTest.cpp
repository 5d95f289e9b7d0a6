/*
 * Builds one small city from rules and a country written as protobuf text, then sends it deltas
 * and moves the server time. Buildings, processes, buffs and the hall together decide capacities,
 * workers, speeds and production, so most tests change one record and read a derived number. Time
 * moves only through the process centre, which makes each amount a matter of simple arithmetic.
 * Damaged records, unknown types and extreme numbers are covered as well.
 */
#include "map_command.pb.h"

#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/stat/Bufs.h"
#include "logic/rules/StaticData.h"
#include "support/LogicTest.h"
#include "support/Messages.h"

namespace {

namespace stat = pb::statvalue;

constexpr int64_t kMinuteMs = 60'000;
constexpr int64_t kUnitType = 50;

/// Types: 1 hall, 2 gold works, 3 store, 4 mine, 12974 wall. Groups: 1 halls, 2 units, 3 stores.
constexpr const char* kRules = R"(
    buildingTypes { id: 1 function: TOWNHALL
        levelSteps { level: 1
            stats { statName: GOLD_CAPACITY valueType: BASE value: 4000 }
            stats { statName: WORKER_COUNT valueType: BASE value: 2 }
            mods { value { statName: BTCOUNT valueType: BASE value: 2 } filrer { whereId: 3 } } }
        levelSteps { level: 2
            stats { statName: WORKER_COUNT valueType: BASE value: 3 }
            mods { value { statName: BTCOUNT valueType: BASE value: 3 } filrer { whereId: 3 } } } }
    buildingTypes { id: 2 function: RESOURCE_PRODUCTION
        levelSteps { level: 1 stats { statName: PRODUCTIVITY valueType: BASE value: 360 } } }
    buildingTypes { id: 3 function: STORAGE forSale: true groupId: 1
        levelSteps { level: 1 mods { value { statName: GOLD_CAPACITY valueType: BASE value: 1000 } filrer { whereId: 1 } } } }
    buildingTypes { id: 4 function: MINE
        levelSteps { level: 1 stats { statName: PRODUCTIVITY valueType: BASE value: 600 } } }
    buildingTypes { id: 12974 function: WALL }
    unitTypes { id: 50 levelSteps { level: 0 stats { statName: UNIT_SPEED valueType: BASE value: 100 } } }
    bufTypes { id: 60
        levelSteps { mods { value { statName: UNIT_SPEED valueType: RELATIVE value: 50 } filrer { whereId: 2 } } } }
    groupLinks { groupId: 1 objectType: OT_BUILDING spec: 1 }
    groupLinks { groupId: 2 objectType: OT_UNIT spec: 50 }
    groupLinks { groupId: 3 objectType: OT_BUILDING spec: 3 })";

// The store is still being built and so occupies a worker, but it already counts for the capacity.
// The wall belongs to column 2 of the defence army, which is why army 0 comes with that column.
constexpr const char* kCountry = R"(
    cities { id: 7 accounts { resource: GOLD count: 1000 } reserve { unitTypeId: 50 count: 5 }
        defenceArmy { id: 0 columns { id: 2 } }
        building { id: 0 cityId: 7 buildingTypeId: 1 level: 1 }
        building { id: 1 cityId: 7 buildingTypeId: 2 level: 1 processes { id: "p" processType: RESOURCE_PRODUCTING spec: 2 } }
        building { id: 2 cityId: 7 buildingTypeId: 3 level: 1 processes { id: "b" buildingState: BUILDING } }
        building { id: 3 cityId: 7 buildingTypeId: 4 level: 1
            processes { id: "m" processType: MINING spec: 2 startTimeMs: 1700000000000 startValue: 100 speed: 600
                maxCapacity: 1000 } }
        building { id: 4 cityId: 7 buildingTypeId: 12974 level: 1 } }
    caveArmyGenerated {} spells { id: 1 } guildGiftData { users: 9 } achievementCounters { achievementid: 1 })";

class CountryTest : public LogicTest {
protected:
    CountryTest() {
        // The rules have to be in place before the country is built, because buildings look up
        // their types there, and the clock has to be set because the mine is reckoned against it.
        StaticData::current().set(message<go::VersionData>(kRules));
        setTime(0);
        client_->initCountry(message<go::Country>(kCountry));
    }

    void setTime(int64_t sinceStartMs) {
        client_->getProcessCenter()->setServerTime(kStartTimeMs + sinceStartMs);
        // Setting the time alone does not tick the processes; mines, buffs and the like are
        // brought up to date here.
        client_->getProcessCenter()->update();
    }
    void apply(const std::string& delta) { client_->getCountry()->update(message<proto::Update>(delta)); }
    // Looks the city up on each call, since initCountry may have replaced the one from before.
    City& city() { return *client_->getCurCity(); }
    int64_t gold() { return city().getCurrentAmount(cm::OT_RESOURCE, cm::GOLD); }

    Client* client_ = Client::sharedInstance();
};

TEST(SingleEffectiveStatTest, CombinesItsParts) {
    SingleEffectiveStat value;
    value.add(cm::BASE, 100, stat::CAPACITY, 1);
    value.add(cm::BASE, 50, stat::CAPACITY, 0);
    value.add(cm::ABSOLUTE, 100, stat::CAPACITY, 10);
    value.add(cm::RELATIVE, 20, stat::CAPACITY, 10);
    value.add(cm::RELATIVE, -50, stat::CAPACITY, 1);
    EXPECT_DOUBLE_EQ(value.total(), 99);

    SingleEffectiveStat discount;
    discount.add(cm::BASE, 40, stat::UNIT_DELIVERY_TIME_DISCOUNT, 1);
    discount.add(cm::ABSOLUTE, -20, stat::UNIT_DELIVERY_TIME_DISCOUNT, 1);
    // For a discount the total is the share that is left: 40 - 20 = 20 percent off gives 0.8.
    EXPECT_DOUBLE_EQ(discount.total(), 0.8);
}

TEST_F(CountryTest, OnlyTheNewestDropsWaitToBeShown) {
    Country& country = *client_->getCountry();
    for (int i = 0; i < 100; ++i) {
        cm::RobData drop;
        drop.set_initvalue(i);
        country.addRareDropNotif(drop);
    }
    std::vector<int64_t> shown;
    // Each call hands out one drop and removes it, until false ends the loop.
    for (cm::RobData drop; country.getNextRareDropData(drop);) {
        shown.push_back(drop.initvalue());
    }
    ASSERT_EQ(shown.size(), 32u);
    // Of 100 drops the last 32 are kept, so the oldest one left is 100 - 32 = 68, and it is shown
    // first.
    EXPECT_EQ(shown.front(), 68);
    EXPECT_EQ(shown.back(), 99);
}

TEST_F(CountryTest, AGiftInADeltaKeepsTheTimeWhenTheNextIsReady) {
    apply("country { id: 1 guildGiftData { refreshAt: 86400000 users: 110 } }");
    EXPECT_EQ(client_->getCountry()->getGuildGiftData().refreshat(), 86'400'000);
}

TEST_F(CountryTest, ResourcesAndMinesFillUpToTheirCapacity) {
    setTime(30 * kMinuteMs);
    // Half an hour at 360 an hour adds 180 to the 1000 in the account. The mine starts from 100
    // and digs 300.
    EXPECT_EQ(gold(), 1180);
    EXPECT_EQ(city().getBuildingByID(3)->getMineAmount(), 400);
    setTime(20 * 60 * kMinuteMs);
    // 20 hours would give 7200 gold and 12000 in the mine, so both stop at their limits: 4000 +
    // 1000 for the city and 1000 for the mine.
    EXPECT_EQ(gold(), 5000);
    EXPECT_EQ(city().getBuildingByID(3)->getMineAmount(), 1000);

    client_->getCountry()->updateIncremental(
        message<proto::Update>("cities { city { id: 7 accounts { resource: GOLD count: -300 } } }"));
    // The change is taken from the full 5000 and not from the 1000 of the last record, so what was
    // produced is not lost.
    EXPECT_EQ(gold(), 4700);
}

TEST_F(CountryTest, AMineKeepsWhatItDugWhileThePlayerWasAway) {
    // The building of a login starts its mine again at its productivity, before any tick has reckoned the mine.
    const auto logInWithMineStarted = [&](int64_t agoMs) {
        std::string country = kCountry;
        const std::string started = "startTimeMs: " + std::to_string(kStartTimeMs);
        // Relies on kCountry spelling out kStartTimeMs: if the text were not found, replace would
        // throw for the position npos.
        country.replace(country.find(started), started.size(), "startTimeMs: " + std::to_string(kStartTimeMs - agoMs));
        client_->initCountry(message<go::Country>(country));
        return city().getBuildingByID(3)->getMineAmount();
    };
    EXPECT_EQ(logInWithMineStarted(30 * kMinuteMs), 400);
    setTime(30 * kMinuteMs);
    // The mine has now run for a whole hour, so 100 + 600; the login half way through must not
    // have restarted it.
    EXPECT_EQ(city().getBuildingByID(3)->getMineAmount(), 700);
    setTime(0);
    // A start that lies half an hour ahead gives the starting value and no negative yield.
    EXPECT_EQ(logInWithMineStarted(-30 * kMinuteMs), 100);
    EXPECT_EQ(logInWithMineStarted(20 * 60 * kMinuteMs), 1000);
}

TEST_F(CountryTest, MineStartedAtEitherEndOfTimeIsFullOrNotStarted) {
    const auto startMine = [&](const char* startTimeMs) {
        apply(std::string(R"(processes { type: CHANGE process { id: "m" cityId: 7 buildingId: 3 startTimeMs: )") +
              startTimeMs + " } }");
        setTime(0);
        return city().getBuildingByID(3)->getMineAmount();
    };
    // The distance from the smallest int64_t to the present does not fit into int64_t; a plain
    // subtraction would overflow instead of filling the mine.
    EXPECT_EQ(startMine("-9223372036854775808"), 1000);
    EXPECT_EQ(startMine("9223372036854775807"), 100);
}

TEST_F(CountryTest, ProductionSaturatesForAServerTimeAtEitherEnd) {
    // There is no tick here, so the amount has to follow from the server time at the moment it is
    // asked for.
    client_->getProcessCenter()->setServerTime(INT64_MAX);
    EXPECT_EQ(gold(), 5000);
    client_->getProcessCenter()->setServerTime(INT64_MIN + 3600);
    // Time before the start counts backwards, and the amount falls below the account instead of
    // wrapping round to a full store.
    EXPECT_LT(gold(), 1000);
}

TEST_F(CountryTest, WorkersFollowTheHallAndTheProcesses) {
    EXPECT_EQ(city().getFreeWorkersCount(), 1);
    apply(R"(processes { type: CHANGE process { id: "b" cityId: 7 buildingId: 2 finishTimeMs: 5 } })");
    // The finish time is long past, yet the worker stays busy until the server removes the
    // process.
    EXPECT_EQ(city().getFreeWorkersCount(), 1);
    apply(R"(processes { type: REMOVE process { id: "b" cityId: 7 buildingId: 2 } })");
    EXPECT_EQ(city().getFreeWorkersCount(), 2);
    apply("buildings { type: CHANGE building { id: 0 cityId: 7 level: 2 } }");
    EXPECT_EQ(city().getFreeWorkersCount(), 3);
}

TEST_F(CountryTest, ARecordOfAnotherTypeGivesTheBuildingThatType) {
    const Building& building = *city().getBuildingByID(1);
    apply("buildings { type: CHANGE building { id: 1 cityId: 7 buildingTypeId: 3 } }");
    EXPECT_EQ(building.getTypeID(), 3);
    EXPECT_EQ(building.getBuildingType().id(), 3);
    EXPECT_TRUE(building.getBuildingType().forsale());
    EXPECT_EQ(building.getFunctionType(), go::STORAGE);
    // The hall's 4000 and now two stores. The reference taken above stays valid because the
    // building is changed in place.
    EXPECT_EQ(city().getResourceCapacity(cm::GOLD), 6000);

    // A record that names its type again, or names none, keeps it.
    apply("buildings { type: CHANGE building { id: 1 cityId: 7 buildingTypeId: 3 level: 1 } }");
    apply("buildings { type: CHANGE building { id: 1 cityId: 7 x: 4 } }");
    EXPECT_EQ(building.getBuildingType().id(), 3);
    EXPECT_EQ(building.getFunctionType(), go::STORAGE);

    // A type that the static data lacks leaves the building none, rather than the one it had.
    apply("buildings { type: CHANGE building { id: 1 cityId: 7 buildingTypeId: 999 } }");
    EXPECT_EQ(building.getTypeID(), 999);
    EXPECT_FALSE(building.getBuildingType().has_id());
    // The building no longer counts as a store, so its 1000 is gone, while the building itself
    // remains.
    EXPECT_EQ(city().getResourceCapacity(cm::GOLD), 5000);
}

TEST_F(CountryTest, BuffBoostsUnitsUntilItExpires) {
    auto used = message<pb::buf::BufUsed>("id: 60");
    used.set_expiretime(kStartTimeMs + kMinuteMs);
    client_->getBufs()->addBuf(used);
    // The army arrives after the buff, so the units checked below cover both one that was there
    // before it and one that came later.
    apply("armies { type: ADD army { id: 1 cityId: 7 columns { id: 0 unit { unitTypeId: 50 count: 1 } } } }");

    const mclient::Unit* units[] = {city().UnitByID(kUnitType), city().getArmyById(1)->getColumn(0)->getUnits().at(0)};
    for (const mclient::Unit* unit : units) {
        // 100 raised by 50 percent; one millisecond after the expiry the plain 100 is back.
        EXPECT_EQ(unit->getStat(stat::UNIT_SPEED), 150);
    }
    setTime(kMinuteMs + 1);
    for (const mclient::Unit* unit : units) {
        EXPECT_EQ(unit->getStat(stat::UNIT_SPEED), 100);
    }
}

TEST_F(CountryTest, RemovedBuildingStopsActing) {
    const mclient::Column* column = city().getArmyById(0)->getColumn(2);
    EXPECT_EQ(city().getBuildingByID(4)->getParent(), column);
    apply(R"(buildings { type: REMOVE building { id: 2 cityId: 7 } }
             buildings { type: REMOVE building { id: 4 cityId: 7 } })");
    EXPECT_EQ(city().getResourceCapacity(cm::GOLD), 4000);
    // The building process goes away with its store and frees the second worker.
    EXPECT_EQ(city().getFreeWorkersCount(), 2);
    // The column must let go of the wall, or it would keep a pointer to a removed building.
    EXPECT_TRUE(column->getChildren().empty());
}

TEST_F(CountryTest, ABuildingThatChangesItsTypeChangesItsDefencePost) {
    const mclient::Column* column = city().getArmyById(0)->getColumn(2);
    apply(R"(buildings { type: CHANGE building { id: 4 cityId: 7 buildingTypeId: 3 } })");
    // Only walls stand in the column; with any other type used here the building hangs on the city
    // itself.
    EXPECT_EQ(city().getBuildingByID(4)->getParent(), &city());
    EXPECT_TRUE(column->getChildren().empty());

    apply(R"(buildings { type: CHANGE building { id: 2 cityId: 7 buildingTypeId: 12974 } })");
    EXPECT_EQ(city().getBuildingByID(2)->getParent(), column);
    EXPECT_EQ(column->getChildren().size(), 1u);
    // Moving between the city and the column neither loses a building nor lists one twice.
    EXPECT_EQ(city().getBuildings().size(), 5u);

    // A change that keeps the type keeps the post.
    apply(R"(buildings { type: CHANGE building { id: 2 cityId: 7 x: 3 } })");
    EXPECT_EQ(city().getBuildingByID(2)->getParent(), column);
}

TEST_F(CountryTest, BadRecordsAreSkippedAndTheRestApplied) {
    apply(R"(buildings { type: ADD building { id: 0 cityId: 7 } }
             buildings { type: CHANGE building { id: 99 cityId: 7 } }
             buildings { type: ADD building { id: 8 cityId: 7 buildingTypeId: 999 level: 1 } }
             buildings { type: ADD building { id: 9 cityId: 7 buildingTypeId: 3 level: 40 } }
             buildings { type: ADD building { id: 10 cityId: 8 buildingTypeId: 3 level: 1 } }
             knowledges { type: REMOVE knowledge { id: 5 } }
             armies { type: CHANGE army { id: 5 cityId: 7 } })");
    // Five from the fixture plus 8 and 9: an unknown type or level is reported or tolerated, but
    // the building is kept. The repeated id 0, the absent 99 and the one for city 8 add nothing.
    EXPECT_EQ(city().getBuildings().size(), 7u);
    for (const char* line : {"[BUILDING ADD ERROR]", "[BUILDING CHANGE ERROR]", "[TECH REMOVE ERROR]",
                             "[ARMY CHANGE ERROR]", "Undefined building type 999"}) {
        EXPECT_NE(console().find(line), std::string::npos) << line;
    }
}

TEST_F(CountryTest, RebuildForgetsTheFormerAccount) {
    client_->initCountry(message<go::Country>("caveArmyGenerated {}"));
    const Country& country = *client_->getCountry();
    // One and not two: the cave army of the first country must not be carried over.
    EXPECT_EQ(country.getCaveArmyGeneratedMap().size(), 1u);
    EXPECT_TRUE(country.getSpellsMap().empty());
    EXPECT_TRUE(country.getUsersWithGifts().empty());
    EXPECT_TRUE(country.getAchievementCounters().empty());
    // Without cities the current city is a shared empty object and not null, so city() can still
    // be dereferenced.
    EXPECT_EQ(&city(), City::emptyCity);
}

TEST_F(CountryTest, HallLimitsWhatMayBeBuilt) {
    apply("");
    // Hall level 1 allows two stores and one stands, so one more may be built. Level 2 raises the
    // limit from two to three, again one more.
    EXPECT_EQ(city().getAvaliableBuildings().at(1), (City::BuildingCounts{{3, 1}}));
    EXPECT_EQ(city().getNextCityHallBuildingList(), (City::BuildingCounts{{3, 1}}));
    EXPECT_EQ(city().getNextAvalibleBuildingType(3, 2), 2);
    // -1 means that there is none: the rules know neither a third hall level nor a count above
    // three.
    EXPECT_EQ(city().getNextAvalibleBuildingType(3, 3), -1);
}

TEST_F(CountryTest, TowersReplyReplacesCampsAndTheirAltars) {
    city().updateTowersInfo(message<proto::GetTowersInfo_out>("towers { id: 9 } towers { id: 12 altar { id: 20 } }"));
    EXPECT_NE(city().getBuildingByID(20), nullptr);
    city().updateTowersInfo(
        message<proto::GetTowersInfo_out>("towers { id: 7 altar { id: 21 processes { buildingState: PRODUCING "
                                          "processOutput: TO_CRAFT spec: 3 } } } spots { id: 1 }"));
    // The second reply names only tower 7, so 9 and 12 go, and altar 20 with them. Altars count as
    // buildings of the city, which makes 5 + 1 below.
    EXPECT_EQ(city().getCampList().size(), 1u);
    EXPECT_EQ(city().getBuildingByID(20), nullptr);
    EXPECT_EQ(city().getBuildings().size(), 6u);
    EXPECT_EQ(city().getFinishedCamps(), 1);
}

}  // namespace

TEST_F(CountryTest, StatsBeyondTheIntegersSaturate) {
    // Replaces the fixture's rules, so the country has to be built again for the new numbers to
    // count.
    StaticData::current().set(message<go::VersionData>(R"(
        buildingTypes { id: 1 function: TOWNHALL
            levelSteps { level: 1
                stats { statName: GOLD_CAPACITY valueType: BASE value: 9223372036854775807 }
                stats { statName: WOOD_CAPACITY valueType: BASE value: -9223372036854775807 }
                stats { statName: MAX_ATTACK_EXP valueType: BASE value: 3000000000 } } })"));
    client_->initCountry(
        message<go::Country>("cities { id: 7 building { id: 0 cityId: 7 buildingTypeId: 1 level: 1 } }"));

    EXPECT_EQ(city().getResourceCapacity(cm::GOLD), INT64_MAX);
    // As a double, -9223372036854775807 rounds to -2^63, which is INT64_MIN. The gold value rounds
    // up to 2^63, one more than int64_t can hold, so it has to be limited before the conversion.
    EXPECT_EQ(city().getResourceCapacity(cm::WOOD), INT64_MIN);
    EXPECT_EQ(city().getMaxAttackArmyExp(), INT32_MAX);
}
