/*
 * Checks the events that the factories build from crystal spends, resource changes and running
 * processes. Each list of events is flattened by lines into short texts and compared whole, so an
 * extra, absent or reordered event fails the test.
 */
#include <gmock/gmock.h>

#include "logic/analytics/UpsightDiamSpend.h"
#include "logic/analytics/UpsightEvent.h"
#include "logic/analytics/UpsightResourceDelta.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/army/Army.h"
#include "support/LogicTest.h"

namespace {

using EventFactoriesTest = LogicTest;
using testing::ElementsAre;

// The form is st1/st2/st3/name=value, followed directly by the data. An empty field leaves its
// slashes side by side, as in "building/upgrade//9".
std::vector<std::string> lines(const UpsightEvent::List& events) {
    std::vector<std::string> result;
    for (const UpsightEvent& event : events) {
        result.push_back(event.st1 + '/' + event.st2 + '/' + event.st3 + '/' + event.name + '=' +
                         std::to_string(event.value) + event.getData());
    }
    return result;
}

// The diamonds include the free ones. The total falls from 500 to 400, so 100 are spent; the free
// ones fall from 50 to 20, so 30 of these are bonus and the other 70 paid.
TEST_F(EventFactoriesTest, ASpendIsSplitIntoPaidAndBonusCrystals) {
    go::User before;
    before.set_diamonds(500);
    before.set_freediamonds(50);
    proto::Update update;
    update.mutable_user()->set_diamonds(400);
    update.mutable_user()->set_freediamonds(20);

    EXPECT_THAT(lines(UpsightEvent::createBuildingUpgrade(9, 2, UpsightDiamSpend::create(before, update), false)),
                ElementsAre(R"(building/upgrade//9=-1{"level":2})", R"(buying/crystal/upgrade/9=70{"level":2})",
                            R"(buying/bonus_crystal/upgrade/9=30{"level":2})"));
    // With 80 passed as the third argument, a single bonus line of 80 is expected in place of the
    // split into 70 and 30.
    EXPECT_THAT(lines(UpsightEvent::createSpy(UpsightDiamSpend::create(before, update, 80), false)),
                ElementsAre("buying/bonus_crystal/misc/spying=80"));
    // A null spend adds no crystal lines; the search event still comes.
    EXPECT_THAT(lines(UpsightEvent::createThiefNext("next", nullptr, false)),
                ElementsAre(R"(search/search/thief/next=-1{"v":0})"));
}

TEST_F(EventFactoriesTest, ADeltaAddsUpItsCitiesAndIsNegatedWhenSpent) {
    proto::Update update;
    update.mutable_user()->set_diamonds(9);
    // Two cities with 10 and 5 wood add up to one change of 15. The 9 diamonds set above must not
    // appear in any event.
    for (const int count : {10, 5}) {
        cm::Account& account = *update.add_cities()->mutable_city()->add_accounts();
        account.set_resource(cm::WOOD);
        account.set_count(count);
    }
    const auto* delta =
        UpsightResourceDelta::createWithoutDiamonds(Client::sharedInstance()->getRealModelsPack(), update);
    mclient::TargetData invader;
    invader.targetType = cm::TT_INVADER;

    // The attack reports the change as -15. The same delta then serves the next two factories,
    // which expect +15, so the sign must be turned in the event and not in the shared delta.
    EXPECT_THAT(lines(UpsightEvent::createArmyAttack(delta, &invader, false)),
                ElementsAre("resource_spent/4/fight_send/?12?=-15"));
    EXPECT_THAT(lines(UpsightEvent::createBuy(delta, 0, false)), ElementsAre("resource_receive/4/buy/0=15"));
    EXPECT_THAT(lines(UpsightEvent::createTechnologyUpgrageRes(delta, 1, true)),
                ElementsAre("resource_receive/4/unknown/source of change (need set)=15"));
}

TEST_F(EventFactoriesTest, ASpeedUpOfAMissingBuildingKeepsTheErrorName) {
    pb::process::Process process;
    process.set_ftid("p");
    process.set_buildingstate(pb::process::BUILDINGUPGRADE);
    // The time is reported in whole seconds: 90,900 ms gives 90. The spare 900 ms keep that result
    // even if the clock moves on a little before the event is made.
    process.set_finishtimems(ProcessCenter::now() + 90'900);
    // No building in the model runs process "p", so the name falls back to the error text.
    EXPECT_THAT(lines({UpsightEvent::createSpeedUpSingle(process, "crystal")}),
                ElementsAre(R"(buying/crystal/speedup_upgrade/ERROR_STATISTIC_COLLECTING=-1{"time":90})"));
}

}  // namespace
