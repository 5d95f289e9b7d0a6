#include <gmock/gmock.h>

#include "support/JourneyTest.h"

namespace {

class StartupJourney : public JourneyTest {};

TEST_F(StartupJourney, MaintenanceShowsItsTextAndOpensNoConnection) {
    server().with([](sandbox::Realm& realm) { realm.config().set_statusid_google(31021577); });
    game_.launch();
    driver_.wait("labelMaintanence");
    driver_.advance(3);
    shot("maintenance");
    EXPECT_FALSE(driver_.shows("spriteProgressBack"));
    EXPECT_EQ(server().connectionCount(), 0);
}

}  // namespace
