#include "army_command.pb.h"

#include "journeys/MapWays.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "screens/army/ArmyViewTable.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/army/attack/ArmyViewColumnCell2.h"
#include "screens/map/MapView.h"
#include "support/JourneyTest.h"

namespace {

/// A new player who finds a camp on the map and opens the attack window against it.
class ArmyAttackJourney : public JourneyTest {
protected:
    /// From the city, the attack window over the capturable camp at (45, 15), as the map's menu opens it.
    ArmyAttackView& openCampAtFortyFiveFifteen() {
        mapWays::openCampAttack(game_);
        return driver_.wait<ArmyAttackView>("ArmyAttackView");
    }
};

TEST_F(ArmyAttackJourney, ACampsCaptureOpensTheAttackWindowAndADropEndsInACityThatTakesTouches) {
    enterCity();
    ArmyAttackView& window = openCampAtFortyFiveFifteen();
    EXPECT_TRUE(driver_.shows("ArmyAttackView/X: 0045 Y: 0015"));
    EXPECT_FALSE(window.getTable()->getCellsInfos().empty());
    shot("army-attack-from-map");

    dropAndAwaitCity();
    EXPECT_TRUE(cityTakesTouches());
}

TEST_F(ArmyAttackJourney, ACampIsCapturedByAnArmySentFromTheMap) {
    enterCity();
    ArmyAttackView& window = openCampAtFortyFiveFifteen();
    for (int column = 1; column <= 3; ++column) {
        mapWays::fillColumn(driver_, window, column, 3);
    }
    // The camps' guards are a single pikeman by the time of the fight, so that it is won.
    server().with(mapWays::guardCampsWithOnePikeman);
    driver_.tap("actionButton");
    settle();
    const auto sent = server().received<proto::ArmyEdit_in>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].army().targetdata().attacktype(), cm::AT_RESOURCES) << "the map attacks a camp to take it";
    EXPECT_FALSE(driver_.shows("ArmyAttackView"));

    const int64_t campId = 45 + 15 * 65536;
    driver_.waitUntil([&] {
        driver_.advance(5);
        return Client::sharedInstance()->getCurCity()->getCampList().contains(campId);
    });
    EXPECT_TRUE(MapView::current()->isRunning());
}

}  // namespace
