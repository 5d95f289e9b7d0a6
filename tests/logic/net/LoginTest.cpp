/*
 * Checks that a login is complete only once both Login and GetABTests have been answered, and what
 * the client knows from then on: the user, the time and the timetable of the fortress event.
 */
#include <gmock/gmock.h>

#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/fortress/MorwickWorldModel.h"
#include "support/OnlineTest.h"

using namespace testing;
using LoginTest = OnlineTest;

TEST_F(LoginTest, GoesOnlineOnceAfterTheSecondReply) {
    Client* client = Client::sharedInstance();
    // Stops the login halfway: Login is answered and GetABTests is not, so the client must still
    // hold no user and not count as online.
    server().withhold(proto::GetABTests);
    link_.connect();
    settle();
    EXPECT_THAT(server().receivedIds(), ElementsAre(proto::Login, proto::GetABTests));
    const auto login = server().received<proto::Login_in>().at(0);
    EXPECT_EQ(login.reqnum(), 100);
    EXPECT_EQ(login.platform(), 4);
    EXPECT_EQ(server().received<proto::GetABTests_in>().at(0).reqnum(), 101);
    EXPECT_EQ(link_.onlineCount(), 0);
    EXPECT_FALSE(client->getUser().has_id());
    EXPECT_FALSE(router().isIdle());

    server().release();
    settle();
    EXPECT_EQ(link_.onlineCount(), 1);
    EXPECT_TRUE(router().isIdle());
    const auto user = server().with([](sandbox::Realm& realm) { return realm.user(); });
    EXPECT_EQ(client->getUser().id(), user.id());
    EXPECT_EQ(client->getRealUser().id(), user.id());
    EXPECT_EQ(client->getNickname(), user.nickname());
    // The client's clock must not lag behind the login time that the server has on record.
    EXPECT_GE(ProcessCenter::now(), user.lastlogintimems());
}

TEST_F(LoginTest, BringsTheTimetableOfTheFortressEvent) {
    logIn();
    const MorwickWorldModel& fortresses = *Client::sharedInstance()->getMorwickWorldModel();
    EXPECT_NE(fortresses.getPhase(), MorwickWorldModel::NO_PHASE);
    EXPECT_GE(fortresses.getPeriodIndex(), 0);
    EXPECT_GT(fortresses.getNextTime(), ProcessCenter::now());
    EXPECT_THAT(console(), Not(HasSubstr("not inited")));
}
