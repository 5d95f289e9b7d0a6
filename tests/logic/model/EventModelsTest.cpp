/*
 * Drives the client's models against a test server and checks their getters and the requests that
 * the server received. A test usually logs in, feeds a model by a direct call, a pushed
 * notification or a canned HTTP reply, moves the clock and reads the outcome. The client, the game
 * and the static data are reached through static accessors and shared by the process, so state
 * left by one test can reach the next. Deadlines are built from ProcessCenter::now() so that they
 * stay relative to the server time the models go by.
 */
#include <gmock/gmock.h>

#include "map_command.pb.h"
#include "morwick_command.pb.h"

#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/event/DailyEventModel.h"
#include "logic/model/event/DailyEventServerDelegate.h"
#include "logic/model/fortress/MorwickWorldModel.h"
#include "logic/model/game/ExternalService.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/hospital/UnitServerDelegate.h"
#include "logic/model/map/MapJar.h"
#include "logic/model/offer/ContextActionModel.h"
#include "logic/model/rating/RatingServerDelegate.h"
#include "logic/net/Server.h"
#include "logic/platform/ServiceSettings.h"
#include "logic/rules/StaticData.h"
#include "support/Messages.h"
#include "support/OnlineTest.h"

using testing::ElementsAre;

namespace {

constexpr int64_t kHourMs = 3'600'000;

class EventModelsTest : public OnlineTest {
protected:
    static Client& client() { return *Client::sharedInstance(); }
    static std::shared_ptr<Server> service() { return Game::getExternalService()->getServer(); }

    // The 1.5 seconds after the change of clock give the models a chance to notice it. Time then
    // stands a little past serverTimeMs, inside the period that begins there rather than on its
    // edge.
    void jumpTo(int64_t serverTimeMs) {
        client().getProcessCenter()->setServerTime(serverTimeMs);
        advance(1.5);
    }
};

TEST_F(EventModelsTest, TheFortressTimetableRollsForwardAndResuppliesEachPeriod) {
    logIn();
    MorwickWorldModel& world = *client().getMorwickWorldModel();
    // A cycle is 3 hours of fight and 2 of peace. The data sent is three cycles old (3 * 5 = 15
    // hours) and now lies half an hour into the current one, so rolling forward by whole cycles
    // must land exactly on start.
    const int64_t start = ProcessCenter::now() - kHourMs / 2;
    const int64_t longAgo = start - 3 * 5 * kHourMs;
    auto total = message<pb::morwick::TotalMorwickInfo>("fightDivider: 3 peaceDivider: 2 morwicks { id: 7 }");
    total.set_startfighttimems(longAgo);
    total.set_startpeacetimems(longAgo + 3 * kHourMs);
    total.set_finishtimems(longAgo + 5 * kHourMs);
    world.updateWithTotalMorwickInfo(total);
    EXPECT_EQ(world.getStartFightTimeMs(), start);
    // At first the next time is the end of the whole fight, start + 3 h. After the jump below it
    // is the end of period 1, start + 2 h, as the divider 3 cuts the fight into hours.
    EXPECT_EQ(world.getNextTime(), start + 3 * kHourMs);

    // A win does not make the fortress purchased at once; that waits for the next period, which
    // begins at start + 1 h.
    world.updateWithMorwickInfo(message<pb::morwick::MorwickInfo>("location { id: 7 } win: true"));
    EXPECT_FALSE(world.getMorwickById(7)->isPurchased());
    jumpTo(start + kHourMs);
    EXPECT_EQ(world.getPeriodIndex(), 1);
    EXPECT_TRUE(world.getMorwickById(7)->isPurchased());
    EXPECT_EQ(world.getNextTime(), start + 2 * kHourMs);
    advance(1);
    settle();
    // The server has kept what it received so far, so a count of one also shows that the ticks
    // after the change of period did not ask again.
    EXPECT_EQ(server().received<proto::MorGetTotalList_in>().size(), 1u);
    EXPECT_EQ(server().received<proto::MorGetMyList_in>().size(), 1u);

    // A timetable without length neither hangs nor divides by zero.
    world.updateWithTotalMorwickInfo(
        message<pb::morwick::TotalMorwickInfo>("startFightTimeMs: 5 startPeaceTimeMs: 5 finishTimeMs: 5"));
    EXPECT_EQ(world.getPhase(), MorwickWorldModel::PEACE);
    EXPECT_EQ(world.getPeriodIndex(), 0);
}

TEST_F(EventModelsTest, AFortressTimetableAtTheEndsOfTimeStaysDefined) {
    MorwickWorldModel& world = *client().getMorwickWorldModel();
    client().getProcessCenter()->setServerTime(kStartTimeMs);
    // These timetables strain 64-bit arithmetic. In the first, finish minus start is
    // 9223372036854775807 + 1, one more than int64_t holds, and the divider is negative. In the
    // third, peace starts at the largest value, so the fight is still on.
    const struct {
        const char* timetable;
        MorwickWorldModel::Phase phase;
    } cases[] = {
        {"startFightTimeMs: -1 startPeaceTimeMs: 5 finishTimeMs: 9223372036854775807 fightDivider: -1", world.PEACE},
        // Rolled forward by a whole cycle, which saturates.
        {"startFightTimeMs: -9223372036854775808 startPeaceTimeMs: 0 finishTimeMs: 1 peaceDivider: 3", world.FIGHT},
        {"startFightTimeMs: 1 startPeaceTimeMs: 9223372036854775807 finishTimeMs: 9223372036854775807 "
         "fightDivider: 2",
         world.FIGHT},
    };
    for (const auto& [timetable, phase] : cases) {
        world.updateWithTotalMorwickInfo(message<pb::morwick::TotalMorwickInfo>(timetable));
        EXPECT_EQ(world.getPhase(), phase) << timetable;
    }
}

TEST_F(EventModelsTest, TheJarTakesOnlyItsOwnLocations) {
    logIn();
    // The jar must know its place before the pushes arrive. Location 5 has the jar's coordinates 1
    // and 2 and is recorded; location 6 differs in zoneX and must leave no trace.
    client().getMapJar()->init(message<proto::GetJarData_out>("inData { x: 1 y: 2 }"));
    server().push(proto::MapLevel2Change_ntfc,
                  message<proto::MapLevel2Change_ntfc_task>("location { id: 5 zoneX: 1 zoneY: 2 }"));
    server().push(proto::MapLevel2Change_ntfc,
                  message<proto::MapLevel2Change_ntfc_task>("location { id: 6 zoneX: 2 zoneY: 2 }"));
    settle();
    EXPECT_EQ(client().getLocationTypeByID(5), Client::LOCATION_CITY);
    EXPECT_EQ(client().getLocationTypeByID(6), Client::LOCATION_UNKNOWN);
}

TEST_F(EventModelsTest, OffersAreListedByTheirEndAndBoughtAtTheStoresPrice) {
    logIn();
    StaticData::current().add(
        message<go::VersionData>("contextActions { id: 1 productId: 'a' platform: GOOGLE } contextActions { id: 2 "
                                 "productId: 'b' platform: GOOGLE }"));
    ContextActionModel& offers = *client().getContextActionModel();
    auto open = message<pb::contextaction::UserContextActions>("actions { id: 1 } actions { id: 2 }");
    // Action 1 comes first in the message but ends in an hour, action 2 in one second, so ordering
    // by the end puts 2 in front. The advance of two seconds then takes 2 off the list.
    open.mutable_actions(0)->set_activetill(ProcessCenter::now() + kHourMs);
    open.mutable_actions(1)->set_activetill(ProcessCenter::now() + 1000);
    offers.updateActionVector(open);
    ASSERT_EQ(offers.getActionVector().size(), 2u);
    EXPECT_EQ(offers.getActionVector()[0]->getId(), 2);
    advance(2);
    ASSERT_EQ(offers.getActionVector().size(), 1u);

    // The store's price arrives after the offer was listed, so the label must not be fixed at the
    // time of listing.
    StaticData::current().updateSkuDetail("a", "EUR", "1,99", "1990000");
    EXPECT_EQ(offers.getActionVector()[0]->getlabelPrice(), "1,99");
    // Offer 2 has run out and buying it must send nothing; the single request belongs to offer 1.
    // Its payment info is compared as serialized bytes, with 1990000 micros for the label's 1,99.
    offers.buyAction(2);
    offers.buyAction(1);
    settle();
    const auto requests = server().received<proto::PurchaseInit_in>();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].clientpaymentinfo(),
              message<go::AndroidPaymentInfo>("priceMicros: 1990000 currency: 'EUR'").SerializeAsString());
}

TEST_F(EventModelsTest, TheWoundedSurviveADamagedListButNotTheirDeadline) {
    logIn();
    const auto hospital = Game::getModel()->getUnitModel();
    // Emits a hand-built frame on the transceiver's signal, as if it had come from the network.
    // The server's push() is given a message object elsewhere, which could not carry a payload
    // that fails to parse.
    const auto push = [&](const std::string& bytes) {
        proto::Notification_out envelope;
        envelope.set_message(proto::UpdateHospitalInfo_ntfc);
        envelope.set_data(bytes);
        const std::string frame = envelope.SerializeAsString();
        service()->getTransceiver()->dataReceived.emit({frame.begin(), frame.end()}, proto::Notification);
    };
    auto list =
        message<proto::UpdateHospitalInfo_ntfc_task>("units { unit { count: 3 } } units { available_until: 1 }");
    list.mutable_units(0)->set_available_until(ProcessCenter::now() + kHourMs);
    // The second entry has no unit, hence the partial serialization, which skips the check for
    // required fields. Its deadline of 1 is long past, so one of the two entries remains.
    push(list.SerializePartialAsString());
    // This payload is not a complete list. It must be dropped as a whole, leaving the packs of the
    // push before it, and not be taken for an empty hospital.
    push("\x0a\x7f");
    const auto packs = hospital->retrieveHospitalUnits();
    ASSERT_EQ(packs.size(), 1u);

    service()->getUnitServerDelegate()->healUnit(packs[0], 40);
    settle();
    const proto::HealUnits_in request = server().received<proto::HealUnits_in>().at(0);
    EXPECT_EQ(request.units(0).unit().count(), 3);
    EXPECT_EQ(request.expected_price(), 40);
}

TEST_F(EventModelsTest, DailyEventsAreAskedForAtTheirTimesAndAgainAfterARestart) {
    // As a fresh launch's: an earlier login of this process has asked for its daily events already.
    Game::getModel()->resetModel();
    logIn();
    const auto model = Game::getModel()->getDailyEventModel();
    const int64_t start = ProcessCenter::now() - 3 * kHourMs / 2;
    const auto generate = [&](const std::string& speed) {
        client().getCurCity()->getHall()->update(
            message<go::Building>("processes { id: '0' processType: GENERATION processOutput: TO_EVENT maxCapacity: 5 "
                                  "startValue: 2 startTimeMs: " +
                                  std::to_string(start) + speed + " }"),
            true);
        settle();
    };
    // Without a positive, finite speed there is no creation time to compute. The result is a zero
    // for each of the five slots of maxCapacity, not a value born of a division by zero or a NaN.
    for (const char* unusable : {"", " futureSpeed { speedFloat: 0 }", " futureSpeed { speedFloat: nan }"}) {
        generate(unusable);
        EXPECT_THAT(model->getCreationDailyEventTimeVector(), ElementsAre(0, 0, 0, 0, 0));
    }
    generate(" futureSpeed { speedFloat: 1 }");
    // Two events exist at the start and one is added per hour. The third was due at start + 1 h,
    // already past at start + 1.5 h, so it is 0 like the first two; the fourth and fifth are still
    // ahead.
    EXPECT_THAT(model->getCreationDailyEventTimeVector(),
                ElementsAre(0, 0, 0, start + 2 * kHourMs, start + 3 * kHourMs));
    // Four updates of the building have led to one request: the model remembers that it has asked.
    EXPECT_EQ(server().received<proto::GetDailyEvents_in>().size(), 1u);

    jumpTo(start + 2 * kHourMs);
    advance(3);
    EXPECT_EQ(server().received<proto::RequestNewDailyEvents_in>().size(), 1u);

    // The reset drops that memory, so the next update asks again even though it has no usable
    // speed. The count of 2 covers the whole test.
    Game::getModel()->resetModel();
    generate("");
    EXPECT_EQ(server().received<proto::GetDailyEvents_in>().size(), 2u);
}

TEST_F(EventModelsTest, RatingsComeFromTheWebServiceUnderThePlayersId) {
    using pb::ratings::PT_CLAN, pb::ratings::RT_VALOR, pb::ratings::RatingTable;
    ServiceSettings::useServer(server().configUrl());
    logIn();
    sandbox::HttpReply standing, table;
    standing.body = message<pb::ratings::RatingParticipant>("groups: 4 current_group: 4").SerializeAsString();
    table.body =
        message<RatingTable>("records { value: 9 participant { participant_name: 'Ann' } }").SerializeAsString();
    // The path needs the id of the logged-in user, even though the rating asked for is a clan's,
    // so it cannot be built before the login. Both replies must be in place before the requests go
    // out.
    server().onHttp("/rating/participant/2/" + std::to_string(client().getUser().id()) + "/1", standing);
    server().onHttp("/rating/table/1/2/4/5", table);

    const auto model = Game::getModel()->getRatingModel();
    service()->getRatingServerDelegate()->sendUserDataRequest(RT_VALOR, PT_CLAN);
    service()->getRatingServerDelegate()->sendRatingTableDataRequest(RT_VALOR, PT_CLAN, 4, 5);
    // The two replies arrive on their own time, so the wait covers both. Until then the user data
    // is null and the record list empty, and the reads below would have nothing to look at.
    ASSERT_TRUE(runUntil([&] {
        return model->getUserData(RT_VALOR, PT_CLAN) && !model->getRatingRecords(RT_VALOR, PT_CLAN, 4, 5).empty();
    }));
    EXPECT_EQ(model->getUserData(RT_VALOR, PT_CLAN)->currentGroup, 4);
    EXPECT_EQ(model->getRatingRecords(RT_VALOR, PT_CLAN, 4, 5)[0]->participantName, "Ann");
}

}  // namespace
