/*
 * Each test takes the player off a screen by something other than its close button, a refused
 * request or a restart of the game, then sends one event that a leftover of that screen could also
 * answer. What the player then sees shows whether it did.
 */
#include "map_command.pb.h"

#include "journeys/MapWays.h"
#include "logic/model/window/WindowManagerOld.h"
#include "screens/map/MapView.h"
#include "screens/map/teleport/MapTeleportView.h"
#include "support/JourneyTest.h"

namespace {

/// What a screen that the game has moved on from leaves behind: nothing that goes on answering the player.
class LeftBehindJourney : public JourneyTest {};

TEST_F(LeftBehindJourney, AMapWhoseJarWasRefusedAnswersNothingOnceTheNextMapIsOpen) {
    enterCity();
    // Set before the tap, so that the refusal meets the first map while it opens and the player
    // lands back in the city.
    server().refuse(proto::GetJarData, cm::WRONG_TARGET_LOCATION);
    driver_.tap("mapButton");
    awaitCity();

    mapWays::openMap(game_);
    server().refuse(proto::Teleport, cm::LOW_MONEY);
    mapWays::tapNode(driver_, *MapView::current()->getTeleportViews().front());
    driver_.tap("buildingMenu/Teleport");
    driver_.tap("AlertBox/Yes");
    settle();
    // A first map still listening would add its own alert for the same refusal, making 2.
    EXPECT_EQ(WindowManagerOld::current().openAlerts().size(), 1u) << "the refusal is told more than once";
    driver_.tap("AlertBox/closeButton");
    settle();
    EXPECT_FALSE(driver_.shows("AlertBox"));
}

TEST_F(LeftBehindJourney, ALetterBeingWrittenWhenTheGameStartsAgainLeavesTheBackKeyToTheCity) {
    enterCity();
    driver_.tap("postButton");
    driver_.wait("PostView");
    settle();
    driver_.tap("AdvancedWindow/Letters");
    settle();
    driver_.tap("newLetterButton");
    driver_.wait("NewLetterView");
    dropAndAwaitCity();
    ASSERT_FALSE(driver_.shows("NewLetterView"));
    // The view being off the screen does not settle this: the manager keeps its own account of
    // open windows.
    EXPECT_FALSE(WindowManagerOld::current().hasOpenWindow()) << "the letter's window is held open";
    driver_.back();
    settle();
    EXPECT_TRUE(driver_.shows("AlertBox")) << "the back key asks whether to leave the game";
}

}  // namespace
